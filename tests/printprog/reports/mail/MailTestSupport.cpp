/*
 * Gives the mail tests their outside helpers: an SMTP sink run as a child process, an openssl
 * certificate, a capture of the log and a message parser run in Python. A test starts a sink,
 * points a client at its port and afterwards reads what was recorded. The sink process and this
 * code meet in files of one temporary directory, which the reading methods open anew at each call.
 * Failures to start a helper are reported as test failures here, not as exceptions.
 */
#include "MailTestSupport.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QThread>

namespace mailtest {

const TCertificate& Certificate()
{
    // Function statics are built on the first call and kept until the program ends, so the paths
    // in the returned reference stay good. The directory is declared before the certificate
    // because the lambda already needs it for both file names.
    static QTemporaryDir dir;
    static const TCertificate cert = [] {
        TCertificate c{dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem"))};
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 c.Key, "-out", c.Cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return c;
    }();
    return cert;
}

TSmtpSink::TSmtpSink(const QStringList& AArgs)
{
    // The directory must exist before the sink starts, as its path is passed in the switches.
    QDir(FDir.path()).mkdir(QStringLiteral("messages"));
    QStringList args{QStringLiteral(SMTP_SINK_PATH), "--record", FDir.filePath(QStringLiteral("record.txt")),
                     "--messages", FDir.filePath(QStringLiteral("messages")), "--max-seconds", "60"};
    FProcess.start(QStringLiteral("/usr/bin/python3"), args + AArgs);
    if (!FProcess.waitForStarted(10000)) {
        ADD_FAILURE() << "the sink did not start";
        return;
    }
    // Output may come in pieces, so wait until a whole line is there. waitForReadyRead returns
    // false on a timeout or when the process ends, which leaves the loop with no full line.
    while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
    }
    const QByteArray line = FProcess.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        ADD_FAILURE() << "the sink did not tell its port: " << line.toStdString()
                      << FProcess.readAllStandardError().toStdString();
        return;
    }
    // The text after the five characters of "PORT " is the number: "PORT 40123" gives 40123. After
    // a failed start FPort stays 0.
    FPort = line.mid(5).toInt();
}

TSmtpSink::~TSmtpSink()
{
    FProcess.kill();
    FProcess.waitForFinished(5000);
}

QStringList TSmtpSink::Dialogue() const
{
    // the sink writes a line as it goes; give the last one a moment
    QFile f(FDir.filePath(QStringLiteral("record.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList TSmtpSink::Commands() const
{
    QStringList out;
    // The three characters "C: " are cut off, so "C: DATA" comes out as "DATA".
    for (const QString& l : Dialogue())
        if (l.startsWith(QLatin1String("C: ")))
            out << l.mid(3);
    return out;
}

QByteArray TSmtpSink::Message(int ANumber) const
{
    QFile f(FDir.filePath(QStringLiteral("messages/%1.eml").arg(ANumber)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int TSmtpSink::MessageCount() const
{
    return int(QDir(FDir.filePath(QStringLiteral("messages"))).entryList(QDir::Files).size());
}

QStringList TSmtpSink::StartTlsWithAuth(const QString& APassword)
{
    return {"--starttls", Certificate().Cert, Certificate().Key, "--user", "jan", "--password", APassword};
}

TLogCapture::TLogCapture()
{
    // The sink captures this object, so the destructor has to take it out again. Only the latest
    // capture receives lines, and the end of any capture removes the sink.
    TSynLog::Family().SetSink([this](TSynLogInfo level, const RawUTF8& text) {
        std::lock_guard l(FLock);
        FLines.append({level, QString::fromUtf8(text)});
    });
}

TLogCapture::~TLogCapture() { TSynLog::Family().SetSink(nullptr); }

QStringList TLogCapture::Lines() const
{
    std::lock_guard l(FLock);
    QStringList out;
    for (const auto& [level, text] : FLines)
        out << SynLogLevelName(level) + ' ' + text;
    return out;
}

QStringList TLogCapture::At(TSynLogInfo ALevel) const
{
    // FLock guards the list because a log line may be written by another thread than the one
    // reading here.
    std::lock_guard l(FLock);
    QStringList out;
    for (const auto& [level, text] : FLines)
        if (level == ALevel)
            out << text;
    return out;
}

QJsonObject ParseWithPython(const QByteArray& AMessage)
{
    static const char* script = R"PY(
import base64, email, email.policy, json, sys
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
def h(name):
    v = m[name]
    return None if v is None else str(v)
out = {k: h(k) for k in ("subject", "from", "to", "cc", "bcc", "sender", "reply-to", "date", "message-id")}
out["defects"] = [type(d).__name__ for d in m.defects]
body = m.get_body(preferencelist=("plain", "html"))
out["text"] = None if body is None else body.get_content()
out["text_type"] = None if body is None else body.get_content_type()
out["attachments"] = []
for part in m.iter_attachments():
    out["defects"] += [type(d).__name__ for d in part.defects]
    out["attachments"].append({"filename": part.get_filename(), "content_type": part.get_content_type(),
                               "data": base64.b64encode(part.get_payload(decode=True)).decode()})
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    p.waitForStarted(10000);
    p.write(AMessage);
    // The script reads its standard input to the end before parsing. Without this close it would
    // go on waiting and print nothing.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // If the output is not valid JSON, the result is an empty object, and lookups in it give null
    // values.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace mailtest
