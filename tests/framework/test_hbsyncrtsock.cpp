// Proxy text encoding, request error decoding, the HTTP client's proxy
// authentication against a local proxy that needs Basic credentials, and its
// per-operation timeouts against a local slow server.
#include "framework/HbSynCrtSock.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Starts a fixture script that prints "PORT <n>" first; answers the port, 0
// when it did not start.
int StartFixtureServer(QProcess* proc, const QString& script, const QProcessEnvironment& env)
{
    proc->setProcessEnvironment(env);
    proc->start(QStringLiteral("python3"), {script});
    QElapsedTimer t;
    t.start();
    QByteArray line;
    while (t.elapsed() < 20000 && !line.contains('\n')) {
        proc->waitForReadyRead(200);
        line += proc->readAllStandardOutput();
    }
    return line.startsWith("PORT ") ? line.mid(5).trimmed().toInt() : 0;
}

const QString ProxyPassword = QStringLiteral("tajne:hasło€");

// The fixture proxy, started once for the suite on a free port of 127.0.0.1.
class ProxyAuth : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        proc = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PROXY_USER"), QStringLiteral("jan"));
        env.insert(QStringLiteral("PROXY_PASSWORD"), ProxyPassword);
        port = StartFixtureServer(proc, QStringLiteral(CARV_FIXTURES_DIR "/framework/auth_proxy.py"), env);
    }
    static void TearDownTestSuite()
    {
        proc->kill();
        proc->waitForFinished(5000);
        delete proc;
        proc = nullptr;
    }
    void SetUp() override { ASSERT_GT(port, 0) << "the test proxy did not start"; }

    static RawUTF8 Proxy(const RawUTF8& user, const QString& password)
    {
        return ProxyNameEncode("127.0.0.1", RawUTF8::number(port), user, password.toUtf8());
    }

    static inline QProcess* proc = nullptr;
    static inline int port = 0;
};

// The slow fixture server, started once for the suite.
class SlowServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        proc = new QProcess;
        port = StartFixtureServer(proc, QStringLiteral(CARV_FIXTURES_DIR "/framework/slow_server.py"),
                                  QProcessEnvironment::systemEnvironment());
    }
    static void TearDownTestSuite()
    {
        proc->kill();
        proc->waitForFinished(5000);
        delete proc;
        proc = nullptr;
    }
    void SetUp() override { ASSERT_GT(port, 0) << "the test server did not start"; }

    static inline QProcess* proc = nullptr;
    static inline int port = 0;
};

} // namespace

TEST(ProxyName, Encode)
{
    struct Case {
        const char *host, *port, *user, *password, *expected;
    } cases[] = {
        {"host", "8080", "", "", "host:8080"},
        {"host", "8080", "u", "p", "u:p@host:8080"},
        {"   ", "8080", "u", "p", ""},
        {"", "", "u", "p", ""},
        {"host", "", "u", "", "u:@host"},
        {"host", "", "", "p", ":p@host"},
        {" host ", "1", "", "", " host :1"},  // the host is kept as given
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyNameEncode(c.host, c.port, c.user, c.password), RawUTF8(c.expected)) << c.host << c.user;
}

TEST(ProxyName, Decode)
{
    struct Case {
        const char *text, *host, *user, *password;
        bool result;
    } cases[] = {
        {"u:p@h:1", "h:1", "u", "p", true},
        {"h:1", "h:1", "", "", true},
        {"u@h", "h", "u", "", true},
        {"u:@h", "h", "u", "", true},
        {"u:p:q@h@x", "h@x", "u", "p:q", true},
        {"", "", "", "", false},
    };
    for (const auto& c : cases) {
        RawUTF8 host = "x", user = "x", password = "x";
        EXPECT_EQ(ProxyNameDecode(c.text, host, user, password), c.result) << c.text;
        EXPECT_EQ(host, RawUTF8(c.host)) << c.text;
        EXPECT_EQ(user, RawUTF8(c.user)) << c.text;
        EXPECT_EQ(password, RawUTF8(c.password)) << c.text;
    }
}

TEST(RequestErrorMessage, Parse)
{
    struct Case {
        QString text;
        bool ok;
        int code;
        QString message;
    } cases[] = {
        {QStringLiteral("x error 5 (Access denied)"), true, 5, QStringLiteral("Access denied")},
        {QStringLiteral("x error 5 (y"), true, 5, QStringLiteral("y")},
        {QStringLiteral("WinHTTP error 12029 (Brak połączenia)"), true, 12029, QStringLiteral("Brak połączenia")},
        {QStringLiteral("libcurl  error  7  (Couldn't connect to server)"), true, 7,
         QStringLiteral("Couldn't connect to server")},
        {QStringLiteral("x error 5 ("), true, 5, QStringLiteral("(")},
        {QStringLiteral("error 5 (a) b"), false, 0, QString()},  // the first word is the module
        {QStringLiteral("x Error 5 (a)"), false, 0, QString()},  // the keyword is case-sensitive
        {QStringLiteral("x error five (a)"), false, 0, QString()},
        {QStringLiteral("x error 5 a"), false, 5, QString()},    // the code tried stays
        {QStringLiteral("x error 5"), false, 0, QString()},
        {QStringLiteral("a error x error 9 (b c)"), true, 9, QStringLiteral("b c")},
    };
    for (const auto& c : cases) {
        int code = -1;
        QString message = QStringLiteral("?");
        EXPECT_EQ(ParseRequestErrorMessage(c.text, code, message), c.ok) << c.text.toStdString();
        EXPECT_EQ(code, c.code) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(message, c.message) << c.text.toStdString();
        }
    }
}

TEST_F(ProxyAuth, RightCredentialsPassWrongOnesGet407)
{
    struct Case {
        RawUTF8 user;
        QString password;
        int status;
    } cases[] = {
        {"jan", ProxyPassword, 200},
        {"jan", QStringLiteral("złe"), 407},
        {"jan", QString(), 407},
        {"", ProxyPassword, 407},  // no password is sent without a user name
        {"", QString(), 407},
    };
    for (const auto& c : cases) {
        TWinHTTPWithProxyAuth http("carrier.invalid", 80, false, Proxy(c.user, c.password));
        RawUTF8 header, body;
        EXPECT_EQ(http.Request("/api/wersja", "GET", RawUTF8(), RawUTF8(), RawUTF8(), header, body), c.status)
            << c.user.constData() << " " << c.password.toStdString();
    }
}

TEST_F(ProxyAuth, CredentialsGoToTheProxyOnlyAndStayForTheNextRequest)
{
    const RawUTF8 proxy = Proxy("jan", ProxyPassword);
    TWinHTTPWithProxyAuth http("carrier.invalid", 8443, false, proxy);
    for (int i = 0; i < 2; ++i) {
        RawUTF8 header, body;
        ASSERT_EQ(http.Request("/api/x?a=1", "POST", "X-Test: 1", "{\"k\":1}", "application/json", header, body), 200);
        QString text = QString::fromUtf8(body);
        // the request line names the target server alone
        EXPECT_TRUE(text.startsWith(QStringLiteral("POST http://carrier.invalid:8443/api/x?a=1\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Proxy-Authorization: Basic")));
        EXPECT_FALSE(text.contains(ProxyPassword));
        EXPECT_TRUE(text.endsWith(QStringLiteral("{\"k\":1}")));
        EXPECT_TRUE(header.startsWith("HTTP/1.1 200")) << header.constData();
        EXPECT_FALSE(header.contains("407"));
        EXPECT_EQ(http.ProxyName(), proxy);
    }
}

TEST_F(ProxyAuth, FailuresNameNoPassword)
{
    // nothing listens on port 1
    TWinHTTPWithProxyAuth http("carrier.invalid", 80, false,
                               ProxyNameEncode("127.0.0.1", "1", "jan", ProxyPassword.toUtf8()));
    RawUTF8 header, body;
    try {
        http.Request("/", "GET", RawUTF8(), RawUTF8(), RawUTF8(), header, body);
        FAIL();
    } catch (const EWinHTTP& e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("hasło")));
        EXPECT_FALSE(e.Message().contains(QStringLiteral("tajne")));
        int code = 0;
        QString message;
        ASSERT_TRUE(ParseRequestErrorMessage(e.Message(), code, message)) << e.Message().toStdString();
        EXPECT_EQ(code, 7);
        EXPECT_FALSE(message.isEmpty());
    }
    EXPECT_EQ(http.ProxyName(), ProxyNameEncode("127.0.0.1", "1", "jan", ProxyPassword.toUtf8()));
}

// Each operation has its own limit and a transfer is cut only when no data
// moves for that long: a body that keeps coming, slowly, for longer than all
// the limits together (here 3 s each, the body takes about 10 s; in use the
// limits are 30-60 s and a download may take minutes) arrives whole. The
// limits leave room for a loaded machine: a chunk comes every 250 ms.
TEST_F(SlowServer, ASlowButSteadyBodyLongerThanEveryLimitCompletes)
{
    TWinHTTP http("127.0.0.1", port, false, RawUTF8(), RawUTF8(), 3000, 3000, 3000);
    RawUTF8 header, body;
    ASSERT_EQ(http.Request("/steady?chunks=40&ms=250", "GET", RawUTF8(), RawUTF8(), RawUTF8(), header, body), 200);
    EXPECT_EQ(body, RawUTF8(40, 'x'));
}

// A server that stops sending in the middle of a body is cut once nothing has
// moved for the receive limit (the server itself would hold on for minutes).
TEST_F(SlowServer, AServerThatStopsSendingIsCut)
{
    TWinHTTP http("127.0.0.1", port, false, RawUTF8(), RawUTF8(), 3000, 3000, 3000);
    RawUTF8 header, body;
    try {
        http.Request("/stall", "GET", RawUTF8(), RawUTF8(), RawUTF8(), header, body);
        FAIL() << "a stalled transfer completed";
    } catch (const EWinHTTP& e) {
        int code = 0;
        QString message;
        ASSERT_TRUE(ParseRequestErrorMessage(e.Message(), code, message)) << e.Message().toStdString();
        EXPECT_EQ(code, 28) << e.Message().toStdString();  // the library's "timeout reached"
    }
}
