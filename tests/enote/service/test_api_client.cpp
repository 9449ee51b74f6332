// The carrier API client against the loopback fake carrier: token forms,
// headers, queries, the multipart upload, every operation and its result.
#include "FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Both credentials hold characters that mean something in a query or a form, and the password adds
// a blank and a letter outside ASCII, so a missing encoding step shows up in the requests compared
// below.
const QString User = QStringLiteral("jan&=kowalski");
const QString Password = QStringLiteral("Tajne hasło&=1");

// A file that cannot be opened gives empty bytes, not a test failure of its own.
QByteArray ReadFixture(const QString& name)
{
    QFile f(TFakeCarrier::FixturesDir() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One server process serves the whole suite, since starting it is the slow part. SetUp clears it
// before each test, and the tests that change the reported version put 3.5.0 back at their end,
// because the ones after them log in to the same server.
class CarrierClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fake = new TFakeCarrier; }
    static void TearDownTestSuite()
    {
        delete fake;
        fake = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test talks to port 0.
        ASSERT_TRUE(fake->Running()) << "the fake carrier did not start";
        fake->Reset();
    }

    // Returns a connection that is already logged in, with the server's request list emptied.
    // Whatever a test then reads through Target() or LastRequest() comes from its own calls. An
    // empty address means the fake's own.
    static IPtr<IELPB2BConnection> Connect(TELPDomain domain = edCLT, const QString& address = QString())
    {
        TELPB2BConnectionFactory factory;
        IPtr<IELPB2BConnection> c = factory.Produce(address.isEmpty() ? fake->Url() : address, User, Password, domain,
                                                    10000, QString(), QString(), QString(), QString());
        // A non-fatal check, because GoogleTest's ASSERT macros return without a value and this
        // function has to return the connection.
        EXPECT_FALSE(c->CurrentToken().isEmpty()) << c->LastCallResult().ErrorMessage().toStdString();
        fake->Reset();  // the version and token requests are not what the tests look at
        return c;
    }

    // The path and query of the latest request, still percent-encoded, so that tests can compare
    // the encoding itself.
    static QString Target() { return fake->LastRequest().value("target").toString(); }

    static inline TFakeCarrier* fake = nullptr;
};

} // namespace

TEST_F(CarrierClient, TokenFormChosenByServerVersion)
{
    struct Case {
        const char* version;
        bool form;
    } cases[] = {{"3.5", true},  {"3.5.beta", true}, {"3.5.0 extra", true},
                 {"3.4.9", false}, {"3.5.0.12", false}, {"2.0", false}};
    for (const auto& c : cases) {
        // Clears the list before the login, so the count of two below covers this case alone.
        fake->Reset();
        fake->Config(QJsonObject{{"version", c.version}});
        TELPB2BConnectionFactory factory;
        IPtr<IELPB2BConnection> conn = factory.Produce(fake->Url(), User, Password, edCLT, 10000, QString(), QString(),
                                                       QString(), QString());
        EXPECT_FALSE(conn->CurrentToken().isEmpty()) << c.version;
        const QJsonArray requests = fake->Requests();
        // Fatal, because the two elements are indexed right after it. The two are the version
        // request and then the token request.
        ASSERT_EQ(requests.size(), 2) << c.version;
        const QJsonObject version = requests[0].toObject();
        EXPECT_EQ(version["target"].toString(), QStringLiteral("/api/b2b/admin/env/version"));
        // There is no token yet when the version is asked for, so no Authorization header may be
        // sent.
        EXPECT_FALSE(TFakeCarrier::HasHeader(version, "Authorization")) << c.version;
        const QJsonObject token = requests[1].toObject();
        if (c.form) {
            EXPECT_EQ(token["method"].toString(), QStringLiteral("POST")) << c.version;
            EXPECT_EQ(token["target"].toString(), QStringLiteral("/api/b2b/user/token?domain=CLT2"));
            // The ampersand becomes %26, the equals sign %3D, the blank %20 and not a plus, and
            // the Polish letter its two UTF-8 bytes %C5%82. The domain is not in the form; it
            // stays in the query.
            EXPECT_EQ(TFakeCarrier::Body(token), QByteArray("username=jan%26%3Dkowalski&password=Tajne%20has%C5%82o%26%3D1"));
            EXPECT_EQ(TFakeCarrier::Header(token, "Content-Type"), QByteArray("application/x-www-form-urlencoded"));
            EXPECT_EQ(TFakeCarrier::Header(token, "accept"), QByteArray("application/json"));
        } else {
            // The other shape carries the same encoded credentials in the query, ahead of the
            // domain, and has an empty body.
            EXPECT_EQ(token["method"].toString(), QStringLiteral("GET")) << c.version;
            EXPECT_EQ(token["target"].toString(),
                      QStringLiteral("/api/b2b/user/token?username=jan%26%3Dkowalski&password=Tajne%20has%C5%82o%26%3D1"
                                     "&domain=CLT2"));
            EXPECT_TRUE(TFakeCarrier::Body(token).isEmpty());
        }
    }
    fake->Config(QJsonObject{{"version", "3.5.0"}});
}

// A null version in the server's answer must not stop the login: the client falls back to the
// posted form. The connection is built directly instead of by the factory, so the ReadToken call
// here is the login being tested.
TEST_F(CarrierClient, NoVersionMeansTheFormPostedRequest)
{
    fake->Config(QJsonObject{{"version", QJsonValue::Null}});
    IPtr<IELPB2BConnection> conn(new TELPB2BConnection_340(fake->Url().toUtf8(), 10000, "", "", "", ""));
    EXPECT_EQ(conn->ReadToken(User.toUtf8(), Password.toUtf8(), edCLT), crsOk);
    EXPECT_EQ(fake->LastRequest()["method"].toString(), QStringLiteral("POST"));
    fake->Config(QJsonObject{{"version", "3.5.0"}});
}

// Without a user name the factory still returns a usable object that knows its domain, but it
// sends neither the version request nor the token request.
TEST_F(CarrierClient, EmptyUserNameSendsNothing)
{
    TELPB2BConnectionFactory factory;
    IPtr<IELPB2BConnection> conn =
        factory.Produce(fake->Url(), QString(), Password, edCLT, 10000, QString(), QString(), QString(), QString());
    EXPECT_TRUE(conn->CurrentToken().isEmpty());
    EXPECT_EQ(conn->CurrentDomain(), edCLT);
    EXPECT_TRUE(fake->Requests().isEmpty());
}

TEST_F(CarrierClient, DomainAndAuthorizationHeaders)
{
    // Both domains go through the same steps, as they differ in one header: X-Domain is sent for
    // edLOC and must be absent for edCLT.
    for (TELPDomain domain : {edCLT, edLOC}) {
        IPtr<IELPB2BConnection> conn = Connect(domain);
        EXPECT_EQ(conn->CurrentDomain(), domain);
        // Connect emptied the list, so the request examined next is the one Version() sends. It
        // goes out after the login and therefore carries the token.
        EXPECT_EQ(conn->Version(), RawUTF8("3.5.0"));
        const QJsonObject r = fake->LastRequest();
        EXPECT_EQ(TFakeCarrier::Header(r, "Authorization"), "Bearer " + conn->CurrentToken());
        if (domain == edLOC)
            EXPECT_EQ(TFakeCarrier::Header(r, "X-Domain"), QByteArray("LOC2"));
        else
            EXPECT_FALSE(TFakeCarrier::HasHeader(r, "X-Domain"));
        // the token request of a logged-in connection carries the earlier token
        ASSERT_EQ(conn->ReadToken(User.toUtf8(), Password.toUtf8(), domain), crsOk);
        EXPECT_TRUE(TFakeCarrier::HasHeader(fake->LastRequest(), "Authorization"));
    }
}

// The second login differs in both password and domain. When it is refused, neither may change: a
// connection that kept its old token but took the new domain would send headers that do not belong
// together.
TEST_F(CarrierClient, RefusedTokenKeepsTheEarlierOne)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    const RawUTF8 token = conn->CurrentToken();
    // A refusal the server explains in its answer is returned as crsError, not thrown. The
    // exceptions in the next test are for answers that cannot be read.
    EXPECT_EQ(conn->ReadToken(User.toUtf8(), "złe", edCLT), crsError);
    EXPECT_EQ(conn->CurrentToken(), token);
    EXPECT_EQ(conn->CurrentDomain(), edLOC);
    EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło"));
}

// A token answer that is an HTML page raises an exception whose class and text depend on the
// request's shape. The posted form gives an HbException that names the server and hints at http
// used in place of https; the query form gives a plain ESynException.
TEST_F(CarrierClient, UnreadableTokenAnswer)
{
    struct Case {
        bool form;
        QString address;
        QString expected;
    } cases[] = {
        {true, fake->Url(),
         QStringLiteral("Podczas łączenia z serwerem: %1 wystąpił błąd:\rBłąd podczas deserializacji danych: "
                        "<html>500</html>\r\rWykryto próbę użycia protokołu: http zamiast oczekiwanego protokołu: "
                        "https.\rSprawdź czy ustawienia połączenia z systemem ELP są poprawne.")
             .arg(fake->Url())},
        {false, fake->Url(), QStringLiteral("Error while deserializing data: <html>500</html>")},
    };
    for (const auto& c : cases) {
        fake->Config(QJsonObject{{"version", c.form ? "3.5.0" : "3.4.0"}});
        // The prepared answer waits for the token path, so the version request that goes first
        // does not use it up.
        fake->Answer(c.form ? "POST" : "GET", "api/b2b/user/token", 500, "<html>500</html>", "text/html");
        // Built without the factory, so that the login takes place inside the try block.
        IPtr<IELPB2BConnection> conn(new TELPB2BConnection_340(c.address.toUtf8(), 10000, "", "", "", ""));
        try {
            conn->ReadToken(User.toUtf8(), Password.toUtf8(), edCLT);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The whole text is compared, including the carriage returns that separate its lines.
            EXPECT_EQ(e.Message(), c.expected);
            EXPECT_EQ(QString::fromUtf8(e.ClassName()), c.form ? QStringLiteral("HbException") : QStringLiteral("ESynException"));
            // An error text can end up on screen or in a log, so the plain password must not be in
            // it.
            EXPECT_FALSE(e.Message().contains(Password));
        }
    }
    fake->Config(QJsonObject{{"version", "3.5.0"}});
}

// The client appends its path to the address as given. "/elp/" followed by "/api/..." therefore
// gives a double slash, and this test pins that down so that tidying the address does not go
// unnoticed.
TEST_F(CarrierClient, TrailingSlashOfTheAddressIsKept)
{
    IPtr<IELPB2BConnection> conn(new TELPB2BConnection_340(fake->Url("/elp/").toUtf8(), 10000, "", "", "", ""));
    EXPECT_EQ(conn->Version(), RawUTF8("3.5.0"));
    EXPECT_EQ(Target(), QStringLiteral("/elp//api/b2b/admin/env/version"));
}

// Who the call is made for comes from the argument if there is one, whatever the domain. Without
// it, edCLT falls back to the value set on the connection and edLOC leaves the parameter out.
TEST_F(CarrierClient, DeleteQueryByDomainAndBehalfOf)
{
    struct Case {
        TELPDomain domain;
        const char* behalfOf;
        const char* expected;
    } cases[] = {
        {edLOC, "", "/api/b2b/shipment/delete?shipmentId=123"},
        {edCLT, "", "/api/b2b/shipment/delete?shipmentId=123&behalfOf=PL%2C12345678900000%2C3"},
        {edLOC, "PL,98765432100000,1", "/api/b2b/shipment/delete?shipmentId=123&behalfOf=PL%2C98765432100000%2C1"},
        {edCLT, "PL,98765432100000,1", "/api/b2b/shipment/delete?shipmentId=123&behalfOf=PL%2C98765432100000%2C1"},
    };
    for (const auto& c : cases) {
        IPtr<IELPB2BConnection> conn = Connect(c.domain);
        // The nine-digit number is filled up with zeros to fourteen, so the default reads
        // PL,12345678900000,3, with its commas sent as %2C.
        conn->SetBehalfOf("PL", "123456789", 3);
        IPtr<IELPB2BShipment> shipment = conn->Shipment();
        // The refusal does no harm here: the query is complete by then, and the same call shows
        // how a refused deletion is reported.
        EXPECT_EQ(shipment->Delete("123", c.behalfOf), crsError);  // the fake knows no 123
        EXPECT_EQ(Target(), QString::fromUtf8(c.expected));
        EXPECT_EQ(fake->LastRequest()["method"].toString(), QStringLiteral("DELETE"));
        EXPECT_EQ(shipment->LastCallResult().resultCode, 404u);
        // The connection and the shipment object both report the call just made, so the status is
        // read from one and the message from the other.
        EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("Nie znaleziono przesyłki"));
    }
    // ids are encoded
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    // Left as it is, this id would end at the ampersand and add a parameter x to the query.
    conn->Shipment()->Delete("1&x=2");
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/delete?shipmentId=1%26x%3D2"));
}

// A key that is empty and a date of zero are left out of the query instead of being sent blank.
// Only the addresses are looked at; the results of these calls are not.
TEST_F(CarrierClient, StatusKeysAndReadQueries)
{
    IPtr<IELPB2BConnection> conn = Connect(edCLT);
    conn->SetBehalfOf("PL", "123456789", 0);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    TELPShipmentStatus status;
    shipment->Status(TELPShipmentKeys{"51", "123456", "77", TDateTime(0)}, status);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/status?keyAdministration=51&keyStation=123456"
                                       "&keySendNumber=77&behalfOf=PL%2C12345678900000%2C0"));
    // With a real date the same keys gain keySendDate, written as year, month and day, placed
    // before behalfOf.
    shipment->Status(TELPShipmentKeys{"51", "123456", "77", EncodeDate(2024, 3, 7)}, status);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/status?keyAdministration=51&keyStation=123456"
                                       "&keySendNumber=77&keySendDate=2024-03-07&behalfOf=PL%2C12345678900000%2C0"));

    IPtr<IELPB2BConnection> loc = Connect(edLOC);
    RawUTF8 data;
    // With no key at all, just the type remains. The edLOC connection adds no behalfOf either.
    loc->Shipment()->Read(TELPShipmentKeys{}, TELPDataType::dtXML, data);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/read?type=xml"));
    // One key given and two empty ones: the gaps leave no trace. ptCopy is sent as duplicate=D;
    // ptOriginal is sent as O further down.
    loc->Shipment()->PDF(TELPShipmentKeys{"51", "", "", TDateTime(0)}, data, ptCopy);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/read/pdf?keyAdministration=51&duplicate=D"));
}

// The id passed to Upload is both input and output: it names the note to replace and receives the
// server's id. The steps cover warnings, a new note, a refusal and an answer without an id, and
// check each time what is left in the variable.
TEST_F(CarrierClient, UploadAnswers)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    const QString missing = QDir::tempPath() + QStringLiteral("/brak-pliku.pdf");

    // only warnings: still a success, and the id is the server's
    TMemoryStream xml(QByteArray("<shipment><!--ELP-WARN:Sprawdź masę--></shipment>"));
    RawUTF8 id = "old id";
    // Warnings have a result of their own, crsOkWithWarning, so a caller that compares with crsOk
    // alone would take this upload for a failure.
    EXPECT_EQ(shipment->Upload(id, xml, {TFakeCarrier::FixturesDir() + "/wagony.csv", missing}), crsOkWithWarning);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/upload?shipmentId=old%20id"));
    EXPECT_EQ(id, RawUTF8("old id"));
    EXPECT_EQ(conn->LastCallResult().warnings.value(0).message, RawUTF8("Sprawdź masę"));
    EXPECT_EQ(conn->LastCallResult().resultCode, 200u);

    // a new note gets its id; the missing attachment is left out, the others go
    TMemoryStream xml2(ReadFixture("shipment.xml"));
    RawUTF8 newId;
    // An empty id means a new note. The parameter is then dropped, but the question mark stays at
    // the end of the address.
    EXPECT_EQ(shipment->Upload(newId, xml2, {missing, TFakeCarrier::FixturesDir() + "/wagony.csv"}), crsOk);
    EXPECT_FALSE(newId.isEmpty());
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/shipment/upload?"));
    QList<TELPShipmentAttachmentItem> items;
    EXPECT_EQ(shipment->Attachments(newId, items), crsOk);
    // Fatal, as the first item is read next. The absent file came first in the list, so this also
    // shows that it does not stop the ones behind it.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].attachment, QStringLiteral("wagony.csv"));

    // a refusal: crsError, the server's errors, the id unchanged
    TMemoryStream notXml(QByteArray("to nie jest XML"));
    RawUTF8 keep = "5";
    EXPECT_EQ(shipment->Upload(keep, notXml, {}), crsError);
    // The caller's id must survive a refusal, or the next attempt would go out for the wrong note.
    EXPECT_EQ(keep, RawUTF8("5"));
    EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("Niepoprawny dokument XML"));
    EXPECT_EQ(conn->LastCallResult().resultCode, 400u);

    // an answer without an id keeps the caller's, whether the key is absent or empty
    for (const QByteArray& body : {QByteArray(R"({"errors":[],"warnings":[]})"), QByteArray(R"({"shipmentId":""})")}) {
        // An upload reads from the stream's position on, so each pass gets a new stream.
        TMemoryStream again(ReadFixture("shipment.xml"));
        RawUTF8 known = "77";
        fake->Answer("POST", "api/b2b/shipment/upload", 200, body);
        EXPECT_EQ(shipment->Upload(known, again, {}), crsOk) << body.constData();
        EXPECT_EQ(known, RawUTF8("77")) << body.constData();
    }
}

// Compares the whole upload body byte for byte, because multipart readers depend on exact line
// ends and boundaries. A second part checks how odd file names are written into a part's header.
TEST_F(CarrierClient, MultipartBody)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    const QByteArray xmlText = ReadFixture("shipment.xml");
    // The seven bytes of "skipped" lie before the position set below and must not show up in the
    // body.
    TMemoryStream xml(QByteArray("skipped") + xmlText);
    xml.SetPosition(7);  // from the stream's position on
    RawUTF8 id;
    const QString txt = TFakeCarrier::FixturesDir() + QStringLiteral("/zalacznik_świadectwo.txt");
    ASSERT_EQ(conn->Shipment()->Upload(id, xml, {txt, TFakeCarrier::FixturesDir() + "/wagony.csv"}), crsOk);
    const QJsonObject r = fake->LastRequest();
    const QByteArray body = TFakeCarrier::Body(r);
    const QByteArray type = TFakeCarrier::Header(r, "Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.constData();
    // The text up to and including "boundary=" is 30 characters long, so the rest is the boundary
    // itself.
    const QByteArray boundary = type.mid(30);
    EXPECT_EQ(boundary.size(), 16);
    // A slash in a boundary would oblige the header to put the value in quotes, and the client
    // sends it bare.
    EXPECT_FALSE(boundary.contains('/'));
    // the client sends one Content-Length, the body's
    int lengths = 0;
    // Header() stops at the first match and could not reveal a second Content-Length, so the raw
    // list is counted.
    for (const QJsonValue& h : r["headers"].toArray())
        if (h.toArray().at(0).toString().compare("Content-Length", Qt::CaseInsensitive) == 0)
            ++lengths;
    EXPECT_EQ(lengths, 1);
    // The length has to count bytes, not letters, as the file name and contents may hold letters
    // that take two bytes in UTF-8.
    EXPECT_EQ(TFakeCarrier::Header(r, "Content-Length").toInt(), body.size());

    // The note comes first under the name "shipment", then the attachments in the order given, all
    // under the one name "attachments". Each content type follows the file's extension. The line
    // end after a part's content belongs to the boundary, and the last boundary has two more
    // dashes.
    const QByteArray expected =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"shipment\"; filename=\"shipment.xml\"\r\n"
        "Content-Type: text/xml\r\n\r\n" + xmlText + "\r\n" +
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"attachments\"; filename=\"" +
        QStringLiteral("zalacznik_świadectwo.txt").toUtf8() + "\"\r\nContent-Type: text/plain\r\n\r\n" +
        ReadFixture(QStringLiteral("zalacznik_świadectwo.txt")) + "\r\n" +
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"attachments\"; filename=\"wagony.csv\"\r\n"
        "Content-Type: text/csv\r\n\r\n" + ReadFixture("wagony.csv") + "\r\n" +
        "--" + boundary + "--\r\n";
    EXPECT_EQ(body, expected);

    // file names that would break the part's header are escaped
    RawUTF8 b, t;
    QTemporaryDir dir;
    // The quote would end the file name early, and the line end would start a header line of its
    // own. They are expected as %22, %0D and %0A.
    const QString odd = dir.path() + QStringLiteral("/a\"b\r\nX-Evil: 1.txt");
    QFile f(odd);
    // The file has to exist, since an attachment that is missing is left out of the upload.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // Called directly, as only the encoded text matters here and no server is needed.
    TELPB2BShipmentPackage::EncodeMultipart("<x/>", {odd}, b, t);
    EXPECT_TRUE(b.contains("filename=\"a%22b%0D%0AX-Evil: 1.txt\"")) << b.constData();
}

// Follows one note through its life: upload, status, print, reading by keys, attachments and
// deletion. Each step uses what an earlier one returned, so the steps up to the deletion are fatal
// checks.
TEST_F(CarrierClient, EndToEnd)
{
    IPtr<IELPB2BConnection> conn = Connect(edCLT);
    conn->SetBehalfOf("PL", "123456789", 0);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    TMemoryStream xml(ReadFixture("shipment.xml"));
    RawUTF8 id;
    const QString txt = TFakeCarrier::FixturesDir() + QStringLiteral("/zalacznik_świadectwo.txt");
    ASSERT_EQ(shipment->Upload(id, xml, {txt, TFakeCarrier::FixturesDir() + "/wagony.csv"}), crsOk);

    TELPShipmentStatus status;
    ASSERT_EQ(shipment->Status(id, status), crsOk);
    EXPECT_EQ(status.ohptStatus, QStringLiteral("Zarejestrowana"));
    EXPECT_EQ(status.keySendNumber, QString::fromUtf8(id));
    EXPECT_EQ(shipment->LastCallResult().resultCode, 200u);

    RawUTF8 pdf;
    ASSERT_EQ(shipment->PDF(id, pdf, ptOriginal), crsOk);
    // The print is raw bytes rather than JSON and must come through unaltered.
    EXPECT_EQ(pdf, ReadFixture("shipment.pdf"));
    EXPECT_TRUE(Target().contains(QStringLiteral("duplicate=O&behalfOf=")));

    // by keys as the status gave them
    const TELPShipmentKeys keys{status.keyAdministration.toUtf8(), status.keyStation.toUtf8(),
                                status.keySendNumber.toUtf8(), ELPStrToDate(status.keySendDate)};
    RawUTF8 read;
    // The status gives the send date as text, which is turned into a date for the keys and back
    // into text for the query. A slip in either direction would make the note impossible to find.
    ASSERT_EQ(shipment->Read(keys, TELPDataType::dtXML, read), crsOk);
    EXPECT_EQ(read, ReadFixture("shipment.xml"));
    QList<TELPShipmentAttachmentItem> items;
    ASSERT_EQ(shipment->Attachments(keys, items), crsOk);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].attachment, QStringLiteral("zalacznik_świadectwo.txt"));
    // Order numbers start at 1, so the item at index 1 has number 2. That number, not the index,
    // is what the Attachment call below takes.
    EXPECT_EQ(items[1].orderNumber, 2);
    RawUTF8 content;
    ASSERT_EQ(shipment->Attachment(id, 2, content), crsOk);
    EXPECT_EQ(content, ReadFixture("wagony.csv"));

    ASSERT_EQ(shipment->Delete(id), crsOk);
    // A later status request must fail, which shows that the deletion reached the server and was
    // not just reported as done.
    EXPECT_EQ(shipment->Status(id, status), crsError);
    // raw operations refused with a JSON error
    EXPECT_EQ(shipment->PDF(id, pdf, ptOriginal), crsError);
    EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("Nie znaleziono przesyłki"));

    QList<TELPDictionaryGeneralItem> countries;
    // The country dictionary has number 82 in the address, and the base date is sent as
    // 1950-01-01.
    ASSERT_EQ(conn->Dictionaries()->DictionaryData(ELPDictionaryBaseDate(), dgCountries, countries), crsOk);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/dictionary/82?date=1950-01-01"));
    ASSERT_EQ(countries.size(), 3);
    EXPECT_EQ(countries[0].name, QStringLiteral("Polska (PL)").toUtf8());
    EXPECT_EQ(countries[1].codeCountry, RawUTF8("D"));
}

// An answer with an error status is treated by its body. An empty one gives crsError and the
// status as message, while text that is not JSON raises an exception. The variable for the data
// starts with a known value so that any write to it would show.
TEST_F(CarrierClient, RawAnswersThatAreNotOk)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    RawUTF8 data = "unchanged";
    fake->Answer("GET", "api/b2b/shipment/read/pdf", 503, "");
    EXPECT_EQ(shipment->PDF("1", data, ptOriginal), crsError);
    EXPECT_EQ(data, RawUTF8("unchanged"));
    EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("HTTP 503"));
    fake->Answer("GET", "api/b2b/shipment/read/pdf", 502, "<html>Bad gateway</html>", "text/html");
    // The HTML page cannot be read as a JSON error, so this call throws where the one before it
    // returned crsError.
    EXPECT_THROW(shipment->PDF("1", data, ptOriginal), ESynException);
    // a JSON operation answered 500 with an empty body
    TELPShipmentStatus status;
    fake->Answer("GET", "api/b2b/shipment/status", 500, "");
    EXPECT_EQ(shipment->Status("1", status), crsError);
    EXPECT_EQ(conn->LastCallResult().ErrorMessage(), QStringLiteral("HTTP 500"));
    EXPECT_EQ(conn->LastCallResult().resultCode, 500u);
}

// Failures that come without a reason say "HTTP <status>"; raw operations
// keep the status in the result code as the JSON ones do.
TEST_F(CarrierClient, FailuresWithoutAReasonNameTheStatus)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    const QList<QPair<QString, QString>> challenge{{"WWW-Authenticate", "Bearer realm=\"elp\""}};
    // The host is under the reserved .invalid name and never resolves. If the client followed the
    // redirect, the result would be a connection failure instead of status 302.
    const QList<QPair<QString, QString>> elsewhere{{"Location", "https://example.invalid/api/b2b/shipment"}};
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QList<QPair<QString, QString>> headers;
        QString message;
    } cases[] = {
        {"503, no body", 503, "", {}, QStringLiteral("HTTP 503")},
        {"401 with only a challenge", 401, "", challenge, QStringLiteral("HTTP 401")},
        {"302 to another host", 302, "", elsewhere, QStringLiteral("HTTP 302")},
        {"500 with warnings only", 500, R"({"warnings":[{"message":"Uwaga"}]})", {}, QStringLiteral("HTTP 500")},
        {"409 with the server's reason", 409, R"({"errors":[{"message":"Konflikt"}]})", {}, QStringLiteral("Konflikt")},
    };
    // Each case goes through four kinds of call: a JSON operation, a raw one, a dictionary and the
    // login. A prepared answer serves one request, so it is set again before each of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TELPShipmentStatus status;
        fake->Answer("GET", "api/b2b/shipment/status", c.status, c.body, "application/json", 1, c.headers);
        EXPECT_EQ(shipment->Status("1", status), crsError);
        // A reason counts only if it is among the errors: the case with a warning alone still
        // reports "HTTP 500", while the 409 reports the server's "Konflikt".
        EXPECT_EQ(conn->LastCallResult().ErrorMessage(), c.message);
        EXPECT_EQ(conn->LastCallResult().resultCode, uint32_t(c.status));

        RawUTF8 pdf = "unchanged";
        fake->Answer("GET", "api/b2b/shipment/read/pdf", c.status, c.body, "application/json", 1, c.headers);
        EXPECT_EQ(shipment->PDF("1", pdf, ptOriginal), crsError);
        EXPECT_EQ(pdf, RawUTF8("unchanged"));
        EXPECT_EQ(shipment->LastCallResult().ErrorMessage(), c.message);
        EXPECT_EQ(shipment->LastCallResult().resultCode, uint32_t(c.status));

        QList<TELPDictionaryGeneralItem> items;
        fake->Answer("GET", "api/b2b/dictionary/82", c.status, c.body, "application/json", 1, c.headers);
        EXPECT_EQ(conn->Dictionaries()->DictionaryData(ELPDictionaryBaseDate(), dgCountries, items), crsError);
        EXPECT_EQ(conn->LastCallResult().ErrorMessage(), c.message);

        // the token request alike (the earlier token stays)
        const RawUTF8 token = conn->CurrentToken();
        fake->Answer("POST", "api/b2b/user/token", c.status, c.body, "application/json", 1, c.headers);
        // The login follows the same rule for its message, and its failure must not cost the
        // connection the token it already has.
        EXPECT_EQ(conn->ReadToken(User.toUtf8(), Password.toUtf8(), edLOC), crsError);
        EXPECT_EQ(conn->LastCallResult().ErrorMessage(), c.message);
        EXPECT_EQ(conn->CurrentToken(), token);
    }
    // a raw operation that succeeds keeps its status too
    TMemoryStream xml(ReadFixture("shipment.xml"));
    RawUTF8 id;
    ASSERT_EQ(shipment->Upload(id, xml, {}), crsOk);
    RawUTF8 pdf;
    ASSERT_EQ(shipment->PDF(id, pdf, ptOriginal), crsOk);
    EXPECT_EQ(shipment->LastCallResult().resultCode, 200u);
    // After the failures above, a successful call must leave no errors behind in the last result.
    EXPECT_TRUE(shipment->LastCallResult().errors.isEmpty());
}

// A token answer goes into a header line of every later request: only
// printable ASCII of at most 8 KB is taken, so no answer can add header lines.
TEST_F(CarrierClient, TokenMustBePrintableAsciiOfBoundedLength)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool taken;
    } cases[] = {
        {"CR LF and a header", "tok1\r\nX-Injected: yes", false},
        {"LF alone", "tok1\nX-Injected: yes", false},
        {"trailing CR LF", "tok1\r\n", false},
        {"a control character", "tok\x01", false},
        {"DEL", "tok\x7F", false},
        {"a letter outside ASCII", "tok\xC5\xBC", false},
        {"empty", "", false},
        {"8 KB and one byte", QByteArray(8193, 'a'), false},
        {"8 KB", QByteArray(8192, 'a'), true},
        {"printable punctuation and a blank", "eyJ.abc-_~+/= x", true},
    };
    for (const Case& c : cases) {
        // Both shapes of the token request have to apply the same check to the answer.
        for (bool form : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (form ? " (form)" : " (query)"));
            // Set before Connect, because the version read at login decides which shape is used.
            fake->Config(QJsonObject{{"version", form ? "3.5.0" : "3.4.0"}});
            // This first login succeeds and provides the earlier token that has to survive the
            // refusal.
            IPtr<IELPB2BConnection> conn = Connect(edLOC);
            const RawUTF8 token = conn->CurrentToken();
            // Prepared after Connect, whose own login would otherwise have used it up.
            fake->Answer(form ? "POST" : "GET", "api/b2b/user/token", 200, c.body, "text/plain");
            if (c.taken) {
                EXPECT_EQ(conn->ReadToken(User.toUtf8(), Password.toUtf8(), edLOC), crsOk);
                // An accepted token is kept exactly as it came, blank included, with nothing
                // trimmed off.
                EXPECT_EQ(conn->CurrentToken(), c.body);
                continue;
            }
            try {
                conn->ReadToken(User.toUtf8(), Password.toUtf8(), edLOC);
                ADD_FAILURE() << "taken";
            } catch (const HbException& e) {
                // The message gives the number of bytes and not the token itself. It counts bytes,
                // not letters: "tok" with one letter outside ASCII gives 5, and "tok1" with its
                // line end gives 6.
                EXPECT_EQ(e.Message(), QStringLiteral("Podczas łączenia z serwerem: %1 wystąpił błąd:\r"
                                                      "Serwer zwrócił nieprawidłowy token (%2 bajtów).")
                                           .arg(fake->Url())
                                           .arg(c.body.size()));
            }
            EXPECT_EQ(conn->CurrentToken(), token);
            // later requests carry the earlier token and nothing else
            fake->Reset();
            TELPShipmentStatus status;
            // The result does not matter; the call is made for the headers it sends.
            conn->Shipment()->Status("1", status);
            const QJsonObject sent = fake->LastRequest();
            EXPECT_FALSE(TFakeCarrier::HasHeader(sent, "X-Injected"));
            // Compares the complete value, so a part of the refused answer attached to the earlier
            // token would be noticed.
            EXPECT_EQ(TFakeCarrier::Header(sent, "Authorization"), "Bearer " + token);
        }
    }
    fake->Config(QJsonObject{{"version", "3.5.0"}});
}

// A 20 MB error page is quoted by its first 2 KB and its length, by the
// operations and by the token request alike.
TEST_F(CarrierClient, HugeErrorPagesAreQuotedShort)
{
    const QByteArray chunk = "<p>Błąd serwera</p>";  // 20 bytes
    const int repeat = 20 * 1024 * 1024 / 20;
    // The length expected in the message is taken from the size in bytes, where two of the Polish
    // letters count double: 21 bytes repeated 1048576 times make 22020096.
    const QString tail = QStringLiteral("…(%1 bytes)").arg(qsizetype(chunk.size()) * repeat);
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    // A raw operation, a JSON operation and the login, each with its oversized page prepared
    // first. All three must throw, since the page is not JSON.
    const std::function<void()> calls[] = {
        [&] {
            fake->Answer("GET", "api/b2b/shipment/read/pdf", 502, chunk, "text/html", repeat);
            RawUTF8 pdf;
            conn->Shipment()->PDF("1", pdf, ptOriginal);
        },
        [&] {
            fake->Answer("GET", "api/b2b/shipment/status", 500, chunk, "text/html", repeat);
            TELPShipmentStatus status;
            conn->Shipment()->Status("1", status);
        },
        [&] {
            fake->Answer("POST", "api/b2b/user/token", 500, chunk, "text/html", repeat);
            conn->ReadToken(User.toUtf8(), Password.toUtf8(), edLOC);
        },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // The limit leaves about 1 KB for the words around the quoted 2 KB. It is measured in
            // UTF-8 bytes, as a count of letters would come out lower.
            EXPECT_LT(e.Message().toUtf8().size(), 3 * 1024);
            // The start of a second repeat shows that the quote really begins the page and is not
            // cut after a few words.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("<p>Błąd serwera</p><p>")));
            // On failure just the end of the text is printed, where the length should be.
            EXPECT_TRUE(e.Message().contains(tail)) << e.Message().right(300).toStdString();
        }
    }
}

// Covers the operations that send a JSON body. The body is read back from the fake, because the
// formats of dates and lists inside it are the client's work and do not show in the result.
TEST_F(CarrierClient, ReceiptAcceptanceAndGroups)
{
    IPtr<IELPB2BConnection> conn = Connect(edLOC);
    IPtr<IELPB2BShipment> shipment = conn->Shipment();
    const TELPShipmentKeys keys{"51", "123456", "77", EncodeDate(2024, 3, 7)};
    TELPShipmentReceiptItem item;
    ASSERT_EQ(shipment->Receipt(keys, EncodeDateTime(2024, 3, 8, 10, 30, 0, 0), item, QStringLiteral("Jan Ęą")), crsOk);
    EXPECT_EQ(item.message, QStringLiteral("Potwierdzono odbiór"));
    QJsonObject r = fake->LastRequest();
    EXPECT_EQ(r["target"].toString(), QStringLiteral("/api/b2b/shipment/save/receipt?"));
    QJsonObject body = QJsonDocument::fromJson(TFakeCarrier::Body(r)).object();
    // An exact count, so that a member added to the receipt by mistake is caught as well.
    EXPECT_EQ(body.keys().size(), 7);
    // The time of day is dropped here: 10:30 on 8 March is sent as the date alone.
    EXPECT_EQ(body["issueDate"].toString(), QStringLiteral("2024-03-08"));
    EXPECT_EQ(body["keySendDate"].toString(), QStringLiteral("2024-03-07"));
    EXPECT_EQ(body["name"].toString(), QStringLiteral("Jan Ęą"));
    // No correlation id was passed, so the client makes one up: a GUID in capitals, with its
    // braces.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F-]{36}\\}$").match(body["correlationId"].toString()).hasMatch());

    ASSERT_EQ(shipment->Acceptance(keys, EncodeDateTime(2024, 3, 8, 10, 30, 45, 0), "{C}"), crsOk);
    body = QJsonDocument::fromJson(TFakeCarrier::Body(fake->LastRequest())).object();
    // Acceptance keeps the time but cuts it to the minute, so 10:30:45 becomes 10:30.
    EXPECT_EQ(body["date"].toString(), QStringLiteral("2024-03-08 10:30"));
    // An id given by the caller is sent as it is, without being checked for the form of a GUID.
    EXPECT_EQ(body["correlationId"].toString(), QStringLiteral("{C}"));

    IPtr<IELPB2BShipmentGroups> groups = conn->ShipmentGroups();
    RawUTF8 group;
    ASSERT_EQ(groups->Save(EncodeDateTime(2024, 3, 8, 10, 30, 0, 0), "51", "123456", {"1", "2"}, group), crsOk);
    EXPECT_EQ(group, RawUTF8("G1"));
    body = QJsonDocument::fromJson(TFakeCarrier::Body(fake->LastRequest())).object();
    // The list of notes is sent as one text joined by semicolons, not as a JSON array.
    EXPECT_EQ(body["portalShipmentIds"].toString(), QStringLiteral("1;2"));
    EXPECT_EQ(body["placeCreateGroupPar1"].toString(), QStringLiteral("51"));
    TELPGroupStatusItem gs;
    // The group id the server returned is used for the status, the print and the deletion.
    ASSERT_EQ(groups->Status(group, gs), crsOk);
    EXPECT_EQ(gs.status, QStringLiteral("Utworzona"));
    RawUTF8 pdf;
    ASSERT_EQ(groups->PDF(group, pdf), crsOk);
    EXPECT_EQ(pdf, ReadFixture("shipment.pdf"));
    ASSERT_EQ(groups->Delete(group, "PL,1,0"), crsOk);
    // An explicit behalfOf is only encoded: the 1 is not filled up to fourteen digits, unlike the
    // number set on the connection.
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/group?groupId=G1&behalfOf=PL%2C1%2C0"));
    EXPECT_EQ(groups->LastCallResult().resultCode, 200u);
}

// Runs the searches and the dictionary requests, checking for each the address it builds and one
// or two values of the parsed rows. The searches differ in the type they send and in the kind of
// row they return.
TEST_F(CarrierClient, SearchesAndDictionaries)
{
    IPtr<IELPB2BConnection> conn = Connect(edCLT);
    conn->SetBehalfOf("PL", "123456789", 0);
    IPtr<IELPB2BReports> reports = conn->ShipmentsReports();
    QList<TELPShipmentRegItem> reg;
    ASSERT_EQ(reports->ShipmentsAwaiting(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), reg), crsOk);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/search/shipment?registerStartDate=2024-03-01"
                                       "&registerEndDate=2024-03-31&type=reg&behalfOf=PL%2C12345678900000%2C0"));
    ASSERT_EQ(reg.size(), 1);
    EXPECT_EQ(reg[0].destinationStationName, QStringLiteral("Gdańsk Port"));
    // The registration time is parsed into a date value, whereas the train's creation date below
    // stays the text the server sent.
    EXPECT_EQ(reg[0].registeredDate, EncodeDateTime(2024, 3, 7, 14, 5, 0, 0));
    QList<TELPShipmentInItem> in;
    ASSERT_EQ(reports->ShipmentsSent(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), in), crsOk);
    // value(0) returns a default row if the list is empty, so the comparison fails without reading
    // past the end.
    EXPECT_EQ(in.value(0).trainCreationDate, QStringLiteral("2024-03-08 09:15"));
    IPtr<IELPB2BConnection> loc = Connect(edLOC);
    QList<TELPShipmentAdviceItem> advice;
    ASSERT_EQ(loc->ShipmentsReports()->ShipmentsNotified(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), advice),
              crsOk);
    // Nothing may follow the type: this connection is for edLOC and so adds no behalfOf.
    EXPECT_TRUE(Target().endsWith(QStringLiteral("&type=advice")));
    ASSERT_EQ(advice.size(), 1);
    EXPECT_TRUE(advice[0].initialAcceptance);
    EXPECT_EQ(advice[0].senderName, QStringLiteral("Kopalnia Ś.A."));

    IPtr<IELPB2BDictionaries> dictionaries = loc->Dictionaries();
    QStringList codes;
    ASSERT_EQ(dictionaries->DictionariesChanged(EncodeDate(2024, 1, 2), codes), crsOk);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/dictionary?date=2024-01-02"));
    // The server names changed dictionaries by number; 82 is the one the country request uses in
    // its address.
    EXPECT_EQ(codes, (QStringList{"24", "82", "102"}));
    QList<TELPDictionaryUTILengthCodeItem> lengths;
    ASSERT_EQ(dictionaries->DictionaryDataUTILengthCodes(ELPDictionaryBaseDate(), lengths), crsOk);
    EXPECT_EQ(lengths.value(0).name, QStringLiteral("20 stóp"));
    QList<TELPDictionaryBorderPointItem> points;
    ASSERT_EQ(dictionaries->DictionaryDataBorderPoints(ELPDictionaryBaseDate(), points), crsOk);
    EXPECT_EQ(points.value(0).administrationOut, 80);
    QList<TELPDictionaryTariffItem> tariffs;
    // The fake does not know dictionary 104. The refusal must reach the caller as crsError with
    // the server's text, not as an empty list that looks like success.
    EXPECT_EQ(dictionaries->DictionaryDataTariffs(ELPDictionaryBaseDate(), tariffs), crsError);
    EXPECT_EQ(Target(), QStringLiteral("/api/b2b/dictionary/104?date=1950-01-01"));
    EXPECT_EQ(dictionaries->LastCallResult().ErrorMessage(), QStringLiteral("Nieznany słownik"));
}

// A plain test outside the fixture, as it needs an address where no server answers. A failed
// connection has no status to report, so it is thrown and not returned as crsError.
TEST(CarrierTransport, FailuresInTheSystemsWords)
{
    // nothing listens on port 1 of the loopback
    IPtr<IELPB2BConnection> conn(new TELPB2BConnection_340("http://127.0.0.1:1", 5000, "", "", "", ""));
    try {
        conn->ReadToken("jan", "tajne-hasło", edCLT);
        // Reached only if ReadToken returns, which would mean that the failure went unreported.
        FAIL();
    } catch (const HbException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas komunikacji z systemem ELP wystąpił błąd kod: 7:\r\n\r\n")))
            << e.Message().toStdString();
        // The beginning of the password is enough to search for, and being plain ASCII it would be
        // found whatever encoding the rest had gone through.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("tajne")));
    }
}
