/*
 * Runs a Python web server as a child process for as long as one object lives and learns its port
 * from the line it prints at start. Tests point a client at Url(), steer the server with Config,
 * Answer and Reset, and then look at what arrived through Requests and the static readers of a
 * single request. Steering and reading back share one route, Control, which talks to the same port
 * under /_fake/. A failed start throws nothing and leaves the port at 0, so check Running() before
 * the other calls.
 */
#pragma once
// Starts the loopback fake carrier (tests/fixtures/enote/service/fake_carrier.py)
// on 127.0.0.1 with a free port, bounded in run time, and reads back what it
// received. Usable from any test of the e-note folders.

#include "framework/MsgHttp.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable test failures.
#ifndef CARV_QSTRING_PRINTTO
#define CARV_QSTRING_PRINTTO
// GoogleTest finds this overload by the argument's type and prints the text instead of raw bytes.
// The macro guard lets another header carry the same definition.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

class TFakeCarrier {
public:
    static QString FixturesDir() { return QStringLiteral(CARV_FIXTURES_DIR "/enote/service"); }

    // extraArgs: e.g. {"--cert", pem, "--key", pem} for https.
    explicit TFakeCarrier(const QStringList& extraArgs = {}, const QString& caFile = QString(), int lifetime = 300)
        : FHttps(extraArgs.contains(QStringLiteral("--cert"))), FCAFile(caFile)
    {
        FProc = std::make_unique<QProcess>();
        // Keeps error output out of the stream in which the port line is searched.
        FProc->setProcessChannelMode(QProcess::SeparateChannels);
        QStringList args{FixturesDir() + QStringLiteral("/fake_carrier.py"), QStringLiteral("--lifetime"),
                         QString::number(lifetime)};
        args += extraArgs;
        FProc->start(QStringLiteral("python3"), args);
        QElapsedTimer t;
        t.start();
        QByteArray line;
        // Ends at a whole line, at the process's exit or after 20 seconds. Output may come in
        // pieces, so it is collected; the short waits let the other two conditions be looked at
        // again.
        while (t.elapsed() < 20000 && !line.contains('\n') && FProc->state() != QProcess::NotRunning) {
            FProc->waitForReadyRead(200);
            line += FProc->readAllStandardOutput();
        }
        // "PORT 40123" and a line end give 40123; any other output leaves FPort at 0.
        if (line.startsWith("PORT "))
            FPort = line.mid(5).trimmed().toInt();
    }
    ~TFakeCarrier()
    {
        FProc->kill();
        FProc->waitForFinished(5000);
    }

    int Port() const { return FPort; }
    bool Running() const { return FPort > 0; }
    QString Url(const QString& path = QString()) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(FHttps ? "https" : "http").arg(FPort).arg(path);
    }

    // The requests received since the start or the last Reset.
    QJsonArray Requests() { return QJsonDocument::fromJson(Control("GET", "requests", QByteArray())).array(); }
    QJsonObject LastRequest()
    {
        const QJsonArray all = Requests();
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }
    void Config(const QJsonObject& config) { Control("POST", "config", QJsonDocument(config).toJson()); }
    // One answer given instead of the API's for the next matching request:
    // the body repeated `repeat` times, with extra header lines.
    void Answer(const QString& method, const QString& path, int status, const QByteArray& body,
                const QString& contentType = QStringLiteral("application/json"), int repeat = 1,
                const QList<QPair<QString, QString>>& headers = {})
    {
        // Pairs in an array, not an object's members, so a header name can occur twice and the
        // order stays.
        QJsonArray lines;
        for (const auto& h : headers)
            lines.append(QJsonArray{h.first, h.second});
        // The body travels as JSON text, so it has to be valid UTF-8 to arrive unchanged.
        QJsonObject a{{"method", method}, {"path", path}, {"status", status}, {"body", QString::fromUtf8(body)},
                      {"contentType", contentType}, {"repeat", repeat}, {"headers", lines}};
        Config(QJsonObject{{"answers", QJsonArray{a}}});
    }
    void Reset() { Control("POST", "reset", QByteArray()); }

    // Gives the first match. A missing header and an empty one both return empty bytes; HasHeader
    // tells them apart.
    static QByteArray Header(const QJsonObject& request, const QString& name)
    {
        for (const QJsonValue& h : request.value(QStringLiteral("headers")).toArray()) {
            const QJsonArray pair = h.toArray();
            if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return pair.at(1).toString().toUtf8();
        }
        return QByteArray();
    }
    static bool HasHeader(const QJsonObject& request, const QString& name)
    {
        for (const QJsonValue& h : request.value(QStringLiteral("headers")).toArray())
            if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Bodies are listed in base64 because JSON text cannot hold arbitrary bytes.
    static QByteArray Body(const QJsonObject& request)
    {
        return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
    }

private:
    QByteArray Control(const char* method, const char* what, const QByteArray& body)
    {
        TWinHTTP http("127.0.0.1", FPort, FHttps, RawUTF8(), RawUTF8(), 10000, 10000, 10000);
        http.SetExtraCAFile(FCAFile.toUtf8());
        RawUTF8 header, data;
        http.Request(RawUTF8("/_fake/") + what, method, RawUTF8(), body, "application/json", header, data);
        return data;
    }

    std::unique_ptr<QProcess> FProc;
    int FPort = 0;
    bool FHttps = false;
    QString FCAFile;
};
