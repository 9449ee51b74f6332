// The client's transport: through a local proxy that wants Basic
// credentials, and over HTTPS with a certificate made for the test and
// trusted through the extra-CA setting.
#include "FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The & and = would split a form or query if sent unescaped, and the password below adds a space
// and a Polish letter, so a successful login also proves the encoding.
const QString User = QStringLiteral("jan&=kowalski");
const QString Password = QStringLiteral("Tajne hasło&=1");
const QString ProxyUser = QStringLiteral("jan");
const QString ProxyPassword = QStringLiteral("Proxy-hasło!");

// A file that cannot be opened gives an empty array and no error, so a missing fixture shows up
// only in the checks that use its content.
QByteArray ReadFixture(const QString& name)
{
    QFile f(TFakeCarrier::FixturesDir() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The forwarding proxy of the fixtures, started for one test.
class TTestProxy {
public:
    // Credentials reach the script through its environment. The constructor then waits for the
    // script's first line, which tells the port it listens on, so a test can connect as soon as
    // the object exists.
    TTestProxy()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PROXY_USER"), ProxyUser);
        env.insert(QStringLiteral("PROXY_PASSWORD"), ProxyPassword);
        FProc.setProcessEnvironment(env);
        FProc.start(QStringLiteral("python3"),
                    {TFakeCarrier::FixturesDir() + QStringLiteral("/forward_proxy.py"), QStringLiteral("--lifetime"),
                     QStringLiteral("300")});
        QElapsedTimer t;
        t.start();
        QByteArray line;
        // Output may come in pieces, so it is gathered until a line end. The wait lasts about 20
        // seconds at most and stops early if the script has exited, for instance when it could not
        // start.
        while (t.elapsed() < 20000 && !line.contains('\n') && FProc.state() != QProcess::NotRunning) {
            FProc.waitForReadyRead(200);
            line += FProc.readAllStandardOutput();
        }
        // "PORT 40123" gives 40123. Anything else leaves FPort at 0, which is why the tests check
        // Port() before they use the proxy.
        if (line.startsWith("PORT "))
            FPort = line.mid(5).trimmed().toInt();
    }
    ~TTestProxy()
    {
        // The process is ended and waited for before the FProc member is destroyed.
        FProc.kill();
        FProc.waitForFinished(5000);
    }
    int Port() const { return FPort; }

private:
    QProcess FProc;
    int FPort = 0;
};

// Upload with two attachments, status, PDF, delete, dictionary 82.
void RoundTrip(const IPtr<IELPB2BConnection>& conn)
{
    // The token is expected before any call is made here, so Produce must already have logged in.
    // If it is empty, the last call's error text explains why.
    ASSERT_FALSE(conn->CurrentToken().isEmpty()) << conn->LastCallResult().ErrorMessage().toStdString();
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    TMemoryStream xml(ReadFixture("shipment.xml"));
    RawUTF8 id;
    // Upload fills in id, and every later shipment call depends on it. One attachment has a Polish
    // letter in its name, so file names outside ASCII are covered as well.
    ASSERT_EQ(shipment->Upload(id, xml,
                               {TFakeCarrier::FixturesDir() + QStringLiteral("/zalacznik_świadectwo.txt"),
                                TFakeCarrier::FixturesDir() + QStringLiteral("/wagony.csv")}),
              crsOk);
    TELPShipmentStatus status;
    ASSERT_EQ(shipment->Status(id, status), crsOk);
    EXPECT_EQ(status.ohptStatus, QStringLiteral("Zarejestrowana"));
    RawUTF8 pdf;
    ASSERT_EQ(shipment->PDF(id, pdf, ptOriginal), crsOk);
    EXPECT_EQ(pdf, ReadFixture("shipment.pdf"));
    QList<TELPShipmentAttachmentItem> items;
    ASSERT_EQ(shipment->Attachments(id, items), crsOk);
    EXPECT_EQ(items.size(), 2);
    // Delete comes after the other shipment calls because they need the shipment to exist.
    ASSERT_EQ(shipment->Delete(id), crsOk);
    QList<TELPDictionaryGeneralItem> countries;
    ASSERT_EQ(conn->Dictionaries()->DictionaryData(ELPDictionaryBaseDate(), dgCountries, countries), crsOk);
    EXPECT_EQ(countries.size(), 3);
}

// A self-signed certificate for 127.0.0.1 that may act as its own authority.
bool MakeCertificate(const QString& dir, QString& cert, QString& key)
{
    cert = dir + QStringLiteral("/cert.pem");
    key = dir + QStringLiteral("/key.pem");
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The address
    // is given as an IP alternative name, against which a client connecting by address checks it,
    // and CA:TRUE lets the certificate serve as its own trust anchor.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-addext",
                   "basicConstraints=critical,CA:TRUE"});
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0 &&
           QFile::exists(cert);
}

} // namespace

TEST(CarrierProxy, EndToEndThroughAProxyWithBasicAuthentication)
{
    TFakeCarrier fake;
    TTestProxy proxy;
    ASSERT_TRUE(fake.Running());
    ASSERT_GT(proxy.Port(), 0);
    TELPB2BConnectionFactory factory;
    IPtr<IELPB2BConnection> conn = factory.Produce(fake.Url(), User, Password, edLOC, 10000,
                                                   QStringLiteral("127.0.0.1"), QString::number(proxy.Port()),
                                                   ProxyUser, ProxyPassword);
    RoundTrip(conn);
    // every request came through the proxy, which kept its credentials to itself
    const QJsonArray requests = fake.Requests();
    // RoundTrip makes six calls, and the login before it needs at least one more. The check also
    // keeps the loop below from passing on an empty list.
    ASSERT_GE(requests.size(), 7);
    for (const QJsonValue& r : requests) {
        // The Via header is the proof of the route, since a request sent directly to the carrier
        // would lack it.
        EXPECT_EQ(TFakeCarrier::Header(r.toObject(), "Via"), QByteArray("1.1 test-proxy"));
        EXPECT_FALSE(TFakeCarrier::HasHeader(r.toObject(), "Proxy-Authorization"));
    }
}

TEST(CarrierProxy, WrongProxyPasswordIsATransportError)
{
    TFakeCarrier fake;
    TTestProxy proxy;
    ASSERT_TRUE(fake.Running());
    ASSERT_GT(proxy.Port(), 0);
    // A wrong password and an empty one must end alike, with the proxy's HTTP status 407 in the
    // message. Produce itself raises, because it already talks to the server.
    for (const QString& password : {QStringLiteral("złe-hasło"), QString()}) {
        TELPB2BConnectionFactory factory;
        try {
            factory.Produce(fake.Url(), User, Password, edLOC, 10000, QStringLiteral("127.0.0.1"),
                            QString::number(proxy.Port()), ProxyUser, password);
            ADD_FAILURE() << "no transport error";
        } catch (const HbException& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd kod: 407:")))
                << e.Message().toStdString();
            // The message may reach logs or the user, so neither the proxy's password nor the
            // carrier's may appear in it.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("złe-hasło")));
            EXPECT_FALSE(e.Message().contains(Password));
        }
    }
    // The proxy turned the calls away, so nothing may have reached the carrier.
    EXPECT_TRUE(fake.Requests().isEmpty());
}

TEST(CarrierHttps, ExtraCATrustsTheTestCertificate)
{
    // Declared first so that it is destroyed last: the folder with the certificate and key must
    // outlive the server and factories that use them.
    QTemporaryDir dir;
    QString cert, key;
    ASSERT_TRUE(MakeCertificate(dir.path(), cert, key)) << "openssl could not make the test certificate";
    TFakeCarrier fake({QStringLiteral("--cert"), cert, QStringLiteral("--key"), key}, cert);
    ASSERT_TRUE(fake.Running());
    ASSERT_TRUE(fake.Url().startsWith(QStringLiteral("https://")));

    // certificate checking is on: without the extra authority the server is refused
    {
        TELPB2BConnectionFactory factory;
        try {
            factory.Produce(fake.Url(), User, Password, edCLT, 10000, QString(), QString(), QString(), QString());
            ADD_FAILURE() << "an unknown certificate was accepted";
        } catch (const HbException& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd kod: 60:")))
                << e.Message().toStdString();
        }
    }
    // a missing CA file is named in the error
    {
        TELPB2BConnectionFactory factory(dir.path() + QStringLiteral("/brak.pem"));
        // The factory accepts the path without complaint; the error comes only when a connection
        // is produced.
        EXPECT_THROW(factory.Produce(fake.Url(), User, Password, edCLT, 10000, QString(), QString(), QString(), QString()),
                     HbException);
    }
    TELPB2BConnectionFactory factory(cert);
    RoundTrip(factory.Produce(fake.Url(), User, Password, edCLT, 10000, QString(), QString(), QString(), QString()));

    // and through the proxy, tunnelled
    TTestProxy proxy;
    ASSERT_GT(proxy.Port(), 0);
    // The same factory serves the direct and the proxied connection, so the extra authority must
    // apply to both routes.
    RoundTrip(factory.Produce(fake.Url(), User, Password, edCLT, 10000, QStringLiteral("127.0.0.1"),
                              QString::number(proxy.Port()), ProxyUser, ProxyPassword));
}

TEST(CarrierTimeOut, APdfStillArrivingIsNotCutOff)
{
    TFakeCarrier fake;
    ASSERT_TRUE(fake.Running());
    TELPB2BConnectionFactory factory;
    // three seconds without data moving would fail the transfer; this PDF keeps
    // moving for longer. A chunk every 400 ms leaves room for a loaded machine.
    IPtr<IELPB2BConnection> conn =
        factory.Produce(fake.Url(), User, Password, edLOC, 3000, QString(), QString(), QString(), QString());
    ASSERT_FALSE(conn->CurrentToken().isEmpty());
    TMemoryStream xml(ReadFixture("shipment.xml"));
    RawUTF8 id;
    ASSERT_EQ(conn->Shipment()->Upload(id, xml, {}), crsOk);
    // Set only after login and upload, so just the PDF is slowed. Ten chunks 400 ms apart take
    // some 3.6 to 4 seconds, longer than the limit, while each pause stays far below it.
    fake.Config(QJsonObject{{"pdfChunks", 10}, {"pdfChunkDelayMs", 400}});
    QElapsedTimer t;
    t.start();
    RawUTF8 pdf;
    ASSERT_EQ(conn->Shipment()->PDF(id, pdf, ptOriginal), crsOk);
    // Without this lower bound a fast transfer would pass and prove nothing about the limit.
    EXPECT_GT(t.elapsed(), 3000) << "the whole transfer outlasts the limit";
    EXPECT_EQ(pdf, ReadFixture("shipment.pdf"));
}
