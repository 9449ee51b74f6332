// The developers' command-line client against the fake carrier: the
// password comes through standard input, the commands do what they say.
#include "FakeCarrier.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Code stays at -1 when the client didn't finish in time or crashed. No test expects -1, so such a
// run can't pass for a result.
struct TRun {
    int Code = -1;
    QString Out, Err;
};

// Runs the client once, to its end, and returns its exit code and both output channels decoded as
// UTF-8.
TRun Client(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(ELPCLIENT), args);
    p.write(input);
    // Closing the channel matters even with empty input: a client that reads a password then meets
    // the end of input instead of waiting until the timeout.
    p.closeWriteChannel();
    TRun r;
    if (!p.waitForFinished(60000)) {
        // After the kill the process is given up to five seconds to disappear, so that it isn't
        // still running when the QProcess object is destroyed.
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    // An exit code means something only after a normal exit; after a crash it is replaced by -1.
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(ElpClient, Help)
{
    const TRun r = Client({QStringLiteral("--help")});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Usage: elpclient --server URL")));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("never taken from the command line")));
    const TRun bad = Client({QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:1"),
                             QStringLiteral("--password"), QStringLiteral("x"), QStringLiteral("version")});
    // Exit code 2 shows that the command line was refused before any connection was tried, because
    // an unreachable server gives 3, as the end of the next test shows.
    EXPECT_EQ(bad.Code, 2);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("unknown option --password"))) << bad.Err.toStdString();
}

TEST(ElpClient, UploadStatusPdfDeleteAndDictionary)
{
    TFakeCarrier fake;
    ASSERT_TRUE(fake.Running());
    QTemporaryDir dir;
    // The user name and the password contain & and =, the separators of a form, and the password a
    // non-ASCII letter too. The login works only if they are encoded properly.
    const QStringList common{QStringLiteral("--server"), fake.Url(), QStringLiteral("--user"),
                             QStringLiteral("jan&=kowalski"), QStringLiteral("--domain"), QStringLiteral("LOC")};
    const QByteArray password = QStringLiteral("Tajne hasło&=1\n").toUtf8();
    const QString fixtures = TFakeCarrier::FixturesDir();

    TRun r = Client(common + QStringList{"upload", fixtures + "/shipment.xml", fixtures + "/wagony.csv",
                                          fixtures + QStringLiteral("/zalacznik_świadectwo.txt")},
                    password);
    // Asserted, not expected, because the commands that follow need the identifier printed by this
    // upload.
    ASSERT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    const qsizetype at = r.Out.indexOf(QStringLiteral("shipmentId: "));
    ASSERT_GE(at, 0) << r.Out.toStdString();
    // The label with its colon and space is 12 characters long, so the identifier starts at at +
    // 12 and runs to the end of the line; trimmed() drops a carriage return if there is one.
    const QString id = r.Out.mid(at + 12).section(u'\n', 0, 0).trimmed();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("result: ok")));

    // Every command is a new client process that gets the password again; the shipment lives on in
    // the fake carrier between the runs.
    r = Client(common + QStringList{"status", id}, password);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\"ohptStatus\":\"Zarejestrowana\""))) << r.Out.toStdString();

    const QString pdf = dir.path() + QStringLiteral("/list.pdf");
    r = Client(common + QStringList{"pdf", id, pdf, "--print", "D"}, password);
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    QFile got(pdf), want(fixtures + "/shipment.pdf");
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), want.readAll());

    r = Client(common + QStringList{"delete", id}, password);
    EXPECT_EQ(r.Code, 0);
    // The same delete a second time: the shipment is gone, so the service's refusal gives exit
    // code 1 and its message is printed.
    r = Client(common + QStringList{"delete", id}, password);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("error: Nie znaleziono przesyłki"))) << r.Out.toStdString();

    r = Client(common + QStringList{"dictionary", "82"}, password);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\"name\": \"Polska (PL)\""))) << r.Out.toStdString();
    EXPECT_TRUE(fake.LastRequest()["target"].toString().startsWith(QStringLiteral("/api/b2b/dictionary/82?date=1950-01-01")));

    // the password went to the server in the form, nowhere else
    for (const QJsonValue& v : fake.Requests()) {
        const QJsonObject req = v.toObject();
        if (!req["target"].toString().startsWith(QStringLiteral("/api/b2b/user/token"))) {
            // The search is for the first word of the password, plain ASCII letters that form
            // encoding leaves as they are, so it would be found in a body whether encoded or not.
            EXPECT_FALSE(TFakeCarrier::Body(req).contains("Tajne"));
        }
    }

    // a wrong password: refused, nothing done
    r = Client(common + QStringList{"delete", "1"}, QByteArray("złe\n"));
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("login refused")));
    EXPECT_FALSE(r.Out.contains(QStringLiteral("złe")));
    // no server: a connection failure
    r = Client({QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:1"), QStringLiteral("version")});
    // A failed connection has its own code, 3, apart from 1 for the refusals above and 2 for a
    // wrong command line.
    EXPECT_EQ(r.Code, 3);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd"))) << r.Err.toStdString();
}

// Hostile answers as a user of the client meets them: a reasonless failure
// names its status, a token that would add header lines is refused, and a
// huge error page is quoted short.
TEST(ElpClient, HostileAnswers)
{
    TFakeCarrier fake;
    ASSERT_TRUE(fake.Running());
    QTemporaryDir dir;
    const QStringList common{QStringLiteral("--server"), fake.Url(), QStringLiteral("--user"),
                             QStringLiteral("jan&=kowalski"), QStringLiteral("--domain"), QStringLiteral("LOC")};
    const QByteArray password = QStringLiteral("Tajne hasło&=1\n").toUtf8();

    // The body is empty, so there is no message to quote and the client has to fall back on the
    // status number.
    fake.Answer("GET", "api/b2b/shipment/read/pdf", 503, "");
    TRun r = Client(common + QStringList{"pdf", "1", dir.filePath("a.pdf")}, password);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("error: HTTP 503"))) << r.Out.toStdString();

    fake.Reset();
    fake.Answer("POST", "api/b2b/user/token", 200, "tok1\r\nX-Injected: yes", "text/plain");
    r = Client(common + QStringList{"status", "1"}, password);
    EXPECT_EQ(r.Code, 3);
    // The token has 4 + 2 + 15 = 21 bytes: tok1, the line break and the added header. The message
    // gives the length and not the text.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Serwer zwrócił nieprawidłowy token (21 bajtów)."))) << r.Err.toStdString();
    // The token has to be refused before it is put into a request, so no status call may have
    // reached the server.
    for (const QJsonValue& v : fake.Requests())
        EXPECT_FALSE(v.toObject()["target"].toString().contains(QStringLiteral("shipment/status")));

    fake.Answer("GET", "api/b2b/shipment/status", 502, "<html>Bad gateway</html>", "text/html", 1024 * 1024);
    r = Client(common + QStringList{"status", "1"}, password);
    EXPECT_EQ(r.Code, 3);
    // The 24-byte page is repeated 1024 * 1024 times, which makes 25165824 bytes. The client must
    // print less than 3072 bytes in all, with the full size named after the shortened quote.
    EXPECT_LT(r.Err.toUtf8().size(), 3 * 1024);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("…(%1 bytes)").arg(24 * 1024 * 1024))) << r.Err.right(200).toStdString();
}
