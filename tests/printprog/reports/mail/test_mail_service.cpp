// Sending over SMTP against the test sink: the dialogue and its log, the
// message as an independent reader sees it, the failures and what is left
// behind.

#include "MailTestSupport.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "platform/os/SmtpCli.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace mailtest;

namespace {

// The space and the letter ł make the encoding matter: the UTF-8 bytes differ from Latin-1, so the
// tests search logs and messages for the text and for its encoded bytes.
const QString Password = QStringLiteral("tajne hasło 7");

// Each test runs a real service against a sink of its own on the local machine. Settings makes the
// client side, File and AllBytes make attachments, and Verbs reduces the sink's record to a list
// that can be compared in one step. The step timeout is set through a free function and not on a
// service, so it outlives the service and is put back both before and after a test.
class MailService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPrintprogReportsMailTypes(); }
    void SetUp() override { SetSmtpStepTimeoutMs(15000); }
    void TearDown() override { SetSmtpStepTimeoutMs(15000); }

    // Settings for the sink: STARTTLS with the test's authority, the account.
    static THbSendMailClientOptions* Settings(int APort, TSmtpAuthType AAuth = smtpAuthAutoSelect,
                                              TSmtpSecurity ASecurity = smtpSecStartTls)
    {
        // The pointer goes to the service's constructor and no test deletes it. A test that needs
        // other values changes them before it makes the service.
        auto* o = new THbSendMailClientOptions;
        o->SetHost(QStringLiteral("127.0.0.1"));
        o->SetPort(QString::number(APort));
        o->SetSecurity(ASecurity);
        // The client trusts exactly the certificate the sink presents. With an empty CA file the
        // same connection fails, which the table of failures relies on.
        o->SetCAFile(Certificate().Cert);
        o->SetAuthType(AAuth);
        o->SetHdrFrom(QStringLiteral("jan@x.test"));
        // Without authentication the account stays unset, so such a test cannot pass by quietly
        // logging in.
        if (AAuth != smtpAuthNone) {
            o->SetUserName(QStringLiteral("jan"));
            o->SetUserPassword(Password);
        }
        return o;
    }

    // Writes a file into the test's own directory and returns its full path. The QFile closes when
    // the method returns, so the bytes are on disk before the path is used. An existing file of
    // that name is overwritten. A failed open is reported, but the path is returned all the same.
    QString File(const QString& AName, const QByteArray& AData)
    {
        const QString path = FFiles.filePath(AName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AData);
        return path;
    }

    static QByteArray AllBytes()
    {
        // 7 × 256 = 1792 bytes, with NUL, CR and LF among them. 1792 = 3 × 597 + 1, so in base64
        // the last group is incomplete and needs padding.
        QByteArray b;
        for (int r = 0; r < 7; ++r)
            for (int i = 0; i < 256; ++i)
                b.append(char(i));
        return b;
    }

    // The verbs the client sent, the message and AUTH answers left out.
    static QStringList Verbs(const TSmtpSink& ASink)
    {
        QStringList out;
        for (const QString& c : ASink.Commands()) {
            // Entries that begin with "<" are the sink's own markers and not commands. Base64
            // answers to AUTH fall out further down, because they are not in the list of verbs.
            if (c.startsWith('<'))
                continue;
            const QString v = c.section(' ', 0, 0).section(':', 0, 0).toUpper();
            static const QStringList verbs{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"};
            // AUTH keeps its second word, so the mechanism can be compared, while credentials that
            // might follow on the same line are dropped.
            if (verbs.contains(v))
                out << (v == QLatin1String("AUTH") ? c.section(' ', 0, 1) : v);
        }
        return out;
    }

    // The directory and what is left in it go away with the fixture. As gtest makes a new fixture
    // for each test, no file carries over to the next one.
    QTemporaryDir FFiles;
};

// One message with every kind of recipient, a reply address, a long text and two attachments is
// followed to three places: the sink's record, the saved copy and Python's mail parser. The first
// two must agree byte for byte. The parser then shows that the bytes also mean what was put in.
TEST_F(MailService, EveryListAndAttachmentGoOverStartTlsAndAnIndependentReaderAgrees)
{
    TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password));
    TLogCapture log;
    auto* settings = Settings(sink.Port());
    settings->SetSenderName(QStringLiteral("Jan Kowalski"));
    // The plain pointer is kept beside the interface to reach MessageBytes(). The IPtr holds the
    // object, so svc is good only as long as service lives and must not be deleted.
    auto* svc = new THbSendMailServiceIcsSync(settings);
    IPtr<IHbSendMailService> service(svc);
    IPtr<IHbSendMailServiceOptions> o = service->GetOptions();
    EXPECT_EQ(o->GetSenderName(), "Jan Kowalski");

    const QByteArray pdf = AllBytes();
    // In SMTP a line with a single dot ends the message. Such a line must therefore be encoded or
    // have its dot doubled on the way, or the rest would be lost. The text below holds one as
    // well.
    const QByteArray longNamed = QByteArrayLiteral("second file\r\n.\r\nwith a lone dot line\r\n");
    // More than 80 characters with Polish letters and a dash: the name needs encoding and cannot
    // fit on one line of 76, so the header has to split it and the reader has to join it again.
    const QString longName =
        QStringLiteral("Zażółć gęślą jaźń – wykaz wagonów do listu przewozowego nr 123456 z dnia 18.12.2026.txt");
    o->RecipientNameAdd(QStringLiteral("a@x.test"), smrpTo);
    o->RecipientNameAdd(QStringLiteral("Beata Nowak <b@x.test>"), smrpTo);
    o->RecipientNameAdd(QStringLiteral("c@x.test"), smrpCC);
    o->RecipientNameAdd(QStringLiteral("ukryty@x.test"), smrpBCC);
    o->SetMailSubject(QStringLiteral("List przewozowy – Łódź"));
    // The second line has 30 + 90 = 120 characters, so it must be broken for transport and still
    // read back as one line.
    const QString text = QStringLiteral("Dzień dobry,\nw załączeniu list przewozowy. ") + QString(90, 'x')
                         + QStringLiteral("\n.\nPozdrawiam");
    o->SetMailMessage(text);
    o->SetReplyTo(QStringLiteral("biuro@x.test"));
    o->AttachmentFileAdd(File(QStringLiteral("lp_Łódź.pdf"), pdf));
    o->AttachmentFileAdd(File(longName, longNamed));
    const QString copy = FFiles.filePath(QStringLiteral("copy.eml"));
    // The flag and the name are both needed: the flag with an empty name writes nothing, as
    // CopyAndDeletionFollowTheOutcome shows.
    o->SetSaveCopyToFile(true);
    o->SetSaveCopyToFileName(copy);
    ASSERT_NO_THROW(service->Send());

    // The dialogue: STARTTLS before the account, four recipients in order.
    EXPECT_EQ(Verbs(sink), QStringList({"EHLO", "STARTTLS", "EHLO", "AUTH CRAM-MD5", "MAIL", "RCPT", "RCPT", "RCPT",
                                        "RCPT", "DATA", "QUIT"}));
    // SIZE gives the length of the finished message, so the message has to be fully built before
    // MAIL FROM is sent.
    const QStringList commands = sink.Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("MAIL FROM:<jan@x.test> SIZE=%1").arg(svc->MessageBytes().size())))
        << commands.join('\n').toStdString();
    QStringList rcpt;
    for (const QString& c : commands)
        if (c.startsWith(QLatin1String("RCPT TO:")))
            rcpt << c;
    EXPECT_EQ(rcpt, QStringList({"RCPT TO:<a@x.test>", "RCPT TO:<b@x.test>", "RCPT TO:<c@x.test>", "RCPT TO:<ukryty@x.test>"}));

    // The log: each step as the server accepted it, then the copy.
    EXPECT_EQ(log.At(sllDebug),
              QStringList({"Wykonano preparację instancji klienta protokołu SMTP.",
                           "Wykonano preparację opcji wysyłki.",
                           "Nawiązano połączenie z serwerem SMTP.",
                           "Komunikacja z serwerem SMTP: Wysłano EHLO.",
                           "Komunikacja z serwerem SMTP: Rozpoczęto szyfrowanie połączenia (STARTTLS).",
                           "Komunikacja z serwerem SMTP: Wysłano EHLO.",
                           "Komunikacja z serwerem SMTP: Wykonano autentykację.",
                           "Komunikacja z serwerem SMTP: Komunikat mail from.",
                           "Komunikacja z serwerem SMTP: Komunikat recipient to.",
                           "Komunikacja z serwerem SMTP: Komunikat recipient to.",
                           "Komunikacja z serwerem SMTP: Komunikat recipient to.",
                           "Komunikacja z serwerem SMTP: Komunikat recipient to.",
                           "Komunikacja z serwerem SMTP: Wysłano dane wiadomości.",
                           "Komunikacja z serwerem SMTP: Zakończono komunikację.",
                           "Zapis kopii przesyłki do pliku: " + copy,
                           "Wykonano zapis kopii przesyłki e-mail do pliku: " + copy}));
    // Only the To recipients are listed, written as they were added and joined by a semicolon. The
    // CC and BCC addresses stay out of this line.
    EXPECT_EQ(log.At(sllInfo), QStringList({"Wysłano przesyłkę na adres: a@x.test;Beata Nowak <b@x.test>"}));
    EXPECT_EQ(log.At(sllEnter), QStringList({"THbSendMailServiceIcsSync.Send"}));
    EXPECT_EQ(log.At(sllLeave), QStringList({"THbSendMailServiceIcsSync.Send"}));

    // What arrived is what was sent is what the copy holds, byte for byte.
    const QByteArray arrived = sink.Message();
    EXPECT_EQ(arrived, svc->MessageBytes());
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), arrived);

    // The password is nowhere but in the dialogue with the server.
    EXPECT_FALSE(log.Text().contains(Password));
    EXPECT_FALSE(arrived.contains(Password.toUtf8()));

    // The line break in front ties the match to the start of a header line; without it the end of
    // a "Reply-To: " header could match too. The semicolon pins the separator between the
    // addresses.
    EXPECT_TRUE(arrived.contains("\r\nTo: a@x.test;"));
    for (const QByteArray& line : arrived.split('\n'))
        EXPECT_LE(line.size(), 77) << line.toStdString();  // 76 and the CR
    const QJsonObject m = ParseWithPython(arrived);
    EXPECT_EQ(m["subject"].toString(), "List przewozowy – Łódź");
    EXPECT_EQ(m["from"].toString(), "Jan Kowalski <jan@x.test>");
    EXPECT_EQ(m["sender"].toString(), "Jan Kowalski <jan@x.test>");
    EXPECT_EQ(m["cc"].toString(), "c@x.test");
    EXPECT_EQ(m["reply-to"].toString(), "biuro@x.test");
    EXPECT_TRUE(m["bcc"].isNull());
    // A missing Bcc header is not enough, since the address could show up in another header or in
    // the text. fromLatin1 turns each byte into one character, so the whole message is searched.
    EXPECT_FALSE(QString::fromLatin1(arrived).contains(QLatin1String("ukryty@x.test")));
    // The text was set with bare LF, while lines in a mail end in CR LF. The line ends are made
    // equal first, so only a change in the content can fail the comparison.
    EXPECT_EQ(m["text"].toString().replace(QLatin1String("\r\n"), QLatin1String("\n")).toStdString(),
              text.toStdString());
    const QJsonArray att = m["attachments"].toArray();
    // This one is an ASSERT because the lines below index both attachments.
    ASSERT_EQ(att.size(), 2);
    EXPECT_EQ(att[0]["filename"].toString(), "lp_Łódź.pdf");
    EXPECT_EQ(att[0]["content_type"].toString(), "application/pdf");
    EXPECT_EQ(QByteArray::fromBase64(att[0]["data"].toString().toLatin1()), pdf);
    EXPECT_EQ(att[1]["filename"].toString(), longName);
    EXPECT_EQ(QByteArray::fromBase64(att[1]["data"].toString().toLatin1()), longNamed);
    // The parser lists here what it found malformed but could still read, so an empty list says
    // more than the matching fields above.
    EXPECT_TRUE(m["defects"].toArray().isEmpty()) << QJsonDocument(m["defects"].toArray()).toJson().toStdString();
}

// A kind that was chosen outright is used even when others are offered. With automatic choice
// CRAM-MD5 wins when all three are offered, while LOGIN or PLAIN is taken when it stands alone.
TEST_F(MailService, AuthenticationKindsAsTheServerOffersThem)
{
    struct Case {
        TSmtpAuthType auth;
        const char* offered;
        const char* sent;
        const char* shown;  // our trace of the AUTH line
    } cases[] = {
        {smtpAuthPlain, "PLAIN LOGIN CRAM-MD5", "AUTH PLAIN", "> AUTH PLAIN"},
        {smtpAuthLogin, "PLAIN LOGIN CRAM-MD5", "AUTH LOGIN", "> AUTH LOGIN"},
        {smtpAuthCramMD5, "PLAIN LOGIN CRAM-MD5", "AUTH CRAM-MD5", "> AUTH CRAM-MD5"},
        {smtpAuthAutoSelect, "PLAIN LOGIN CRAM-MD5", "AUTH CRAM-MD5", "> AUTH CRAM-MD5"},
        {smtpAuthAutoSelect, "LOGIN", "AUTH LOGIN", "> AUTH LOGIN"},
        {smtpAuthAutoSelect, "PLAIN", "AUTH PLAIN", "> AUTH PLAIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sent) + " offered " + c.offered);
        // The offered mechanisms are start arguments of the sink, so each case needs a new one.
        TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password) << "--mechanisms" << c.offered);
        TLogCapture log;
        IPtr<IHbSendMailService> service(new THbSendMailServiceIcsSync(Settings(sink.Port(), c.auth)));
        service->GetOptions()->RecipientNameAdd(QStringLiteral("b@x.test"), smrpTo);
        ASSERT_NO_THROW(service->Send());
        EXPECT_TRUE(Verbs(sink).contains(QString::fromLatin1(c.sent))) << Verbs(sink).join(',').toStdString();
        EXPECT_TRUE(log.At(sllTrace).contains(QString::fromLatin1(c.shown))) << log.Text().toStdString();
        EXPECT_EQ(sink.MessageCount(), 1);
        // In every case at least one answer must appear in the trace as stars. The line shows that
        // something was sent without showing what it was.
        EXPECT_TRUE(log.At(sllTrace).contains(QStringLiteral("> ***")));
        // the answers to the challenges are hidden; the password is nowhere
        EXPECT_FALSE(log.Text().contains(Password));
        // LOGIN sends the password as base64 on its own, so a leak in the trace would have this
        // form and the search for the plain text would miss it.
        EXPECT_FALSE(log.Text().contains(QString::fromLatin1(Password.toUtf8().toBase64())));
        for (const QString& l : log.At(sllTrace))
            if (l.startsWith(QLatin1String("> ")) && !l.startsWith(QLatin1String("> AUTH"))) {
                // PLAIN packs NUL, user, NUL and password into one block. The five bytes in front
                // shift the password's base64, so the search above would not find it. The start of
                // the block is fixed instead: the bytes 00 6A 61 always encode to "AGph".
                EXPECT_FALSE(l.contains(QLatin1String("AGph"))) << l.toStdString();  // "\0jan" in base64
            }
    }
}

// A server that refuses EHLO is greeted again with HELO, and the mail still goes out. The log has
// to name the greeting that was accepted and must not speak of a login that never took place.
TEST_F(MailService, WithoutAuthenticationTheDialogueSaysWhatItSent)
{
    struct Case {
        const char* name;
        QStringList sinkArgs;
        // The whole dialogue in order. As it is compared for equality, an extra AUTH or STARTTLS
        // fails the case too.
        QStringList verbs;
        const char* greeting;
    } cases[] = {
        {"EHLO", {}, {"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}, "Komunikacja z serwerem SMTP: Wysłano EHLO."},
        {"HELO when EHLO is refused", {"--refuse-ehlo"}, {"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT"},
         "Komunikacja z serwerem SMTP: Wysłano HELO."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSmtpSink sink(c.sinkArgs);
        TLogCapture log;
        IPtr<IHbSendMailService> service(
            new THbSendMailServiceIcsSync(Settings(sink.Port(), smtpAuthNone, smtpSecNone)));
        service->GetOptions()->RecipientNameAdd(QStringLiteral("b@x.test"), smrpTo);
        ASSERT_NO_THROW(service->Send());
        EXPECT_EQ(Verbs(sink), c.verbs);
        const QStringList debug = log.At(sllDebug);
        EXPECT_TRUE(debug.contains(QString::fromUtf8(c.greeting))) << debug.join('\n').toStdString();
        for (const QString& l : debug)
            EXPECT_FALSE(l.contains(QStringLiteral("autentykację")));
    }
}

// Encryption is in place before the first command, so there is no STARTTLS and only one EHLO. The
// STARTTLS dialogue has two, because the client must greet again once the line is encrypted.
TEST_F(MailService, ImplicitTlsSpeaksTlsFromTheFirstByte)
{
    TSmtpSink sink({"--implicit-tls", Certificate().Cert, Certificate().Key, "--user", "jan", "--password", Password});
    IPtr<IHbSendMailService> service(
        new THbSendMailServiceIcsSync(Settings(sink.Port(), smtpAuthPlain, smtpSecImplicitTls)));
    service->GetOptions()->RecipientNameAdd(QStringLiteral("b@x.test"), smrpTo);
    ASSERT_NO_THROW(service->Send());
    EXPECT_EQ(Verbs(sink), QStringList({"EHLO", "AUTH PLAIN", "MAIL", "RCPT", "DATA", "QUIT"}));
}

// Each case breaks one step, from reaching the server to naming the recipient. It then checks the
// error given to the caller, that the dialogue stopped there, and that no message was stored or
// reported as sent.
TEST_F(MailService, FailedStepsGiveTheirCodeAndSendNothingFurther)
{
    struct Case {
        const char* name;
        QStringList sinkArgs;
        // Runs after the standard settings are made and before the service is. It may change the
        // options or the global timeout; nullptr leaves both alone.
        std::function<void(THbSendMailClientOptions&)> settings;
        // The server's reply code, 426 when a step ran out of time, or 0 when no reply code
        // describes the failure.
        int code;
        // With a code the text holds the code and then the whole reply, so the number stands there
        // twice: "535: 535 5.7.8 ...". With code 0 it is a general sentence, except for the
        // unsupported kind of authentication, which is named.
        const char* message;
        // Compared as a prefix with each entry of the sink, markers included, so "<connect>"
        // demands that no connection was recorded. For the silent server it is EHLO, since the
        // client has to wait for the greeting before it speaks.
        const char* notSent;  // a verb the server must not see
    } cases[] = {
        {"login refused", TSmtpSink::StartTlsWithAuth(QStringLiteral("other")), nullptr, 535,
         "Wystąpił błąd: 535: 535 5.7.8 Authentication credentials invalid", "MAIL"},
        {"recipient refused", TSmtpSink::StartTlsWithAuth(Password) << "--refuse-rcpt" << "b@x.test", nullptr, 550,
         "Wystąpił błąd: 550: 550 5.1.1 No such user here", "DATA"},
        {"silent server", {"--silent"}, [](THbSendMailClientOptions&) { SetSmtpStepTimeoutMs(700); }, 426,
         "Wystąpił błąd: 426: 426 Timeout", "EHLO"},
        {"no STARTTLS offered", {"--user", "jan", "--password", Password}, nullptr, 0,
         "Wystąpił błąd podczas wysyłki wiadomości.", "AUTH"},
        {"certificate not trusted", TSmtpSink::StartTlsWithAuth(Password),
         [](THbSendMailClientOptions& o) { o.SetCAFile(QString()); }, 0,
         "Wystąpił błąd podczas wysyłki wiadomości.", "AUTH"},
        {"no authentication offered", TSmtpSink::StartTlsWithAuth(Password) << "--mechanisms" << "", nullptr, 0,
         "Wystąpił błąd podczas wysyłki wiadomości.", "<message"},
        {"Cram SHA1", TSmtpSink::StartTlsWithAuth(Password),
         [](THbSendMailClientOptions& o) { o.SetAuthType(smtpAuthCramSha1); }, 0,
         "Rodzaj uwierzytelniania Cram SHA1 nie jest obsługiwany. Wybierz inny rodzaj uwierzytelniania.", "<connect>"},
        {"no server", {}, [](THbSendMailClientOptions& o) { o.SetPort(QStringLiteral("1")); }, 0,
         "Wystąpił błąd podczas wysyłki wiadomości.", "<connect>"},
        {"host that is no host name", {}, [](THbSendMailClientOptions& o) { o.SetHost(QStringLiteral("a/b@c")); }, 0,
         "Wystąpił błąd podczas wysyłki wiadomości.", "<connect>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSmtpSink sink(c.sinkArgs);
        TLogCapture log;
        auto* settings = Settings(sink.Port());
        // Calling an empty std::function throws, so the cases with nullptr must be passed over
        // here.
        if (c.settings)
            c.settings(*settings);
        IPtr<IHbSendMailService> service(new THbSendMailServiceIcsSync(settings));
        service->GetOptions()->RecipientNameAdd(QStringLiteral("b@x.test"), smrpTo);
        // The exception is caught by hand, because its code and text are checked and not just its
        // type. Without the failure after Send(), a case that raised no error would pass
        // unnoticed.
        try {
            service->Send();
            ADD_FAILURE() << "no error";
        } catch (const ESendMailError& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
            EXPECT_FALSE(e.Message().contains(Password));
        }
        // Put back inside the loop: TearDown runs only after the last case, so the 700 ms of the
        // silent server would otherwise hold for all cases after it.
        SetSmtpStepTimeoutMs(15000);
        EXPECT_EQ(sink.MessageCount(), 0);
        for (const QString& command : sink.Commands())
            EXPECT_FALSE(command.startsWith(QString::fromLatin1(c.notSent))) << command.toStdString();
        EXPECT_FALSE(log.Text().contains(Password));
        // The line that reports a sent mail is the only one expected at this level, so a failed
        // sending must leave it empty.
        EXPECT_TRUE(log.At(sllInfo).isEmpty());
    }
}

// Attachments are deleted only once the mail has been accepted. After a refusal they must stay, as
// the user may have no other copy, and no copy of the mail may be written for something that was
// not sent.
TEST_F(MailService, CopyAndDeletionFollowTheOutcome)
{
    struct Case {
        const char* name;
        bool refuse;
        bool copy;
        QString copyName;
        bool filesRemain;
    } cases[] = {
        {"copy flag without a name", false, true, QString(), false},
        {"sent: files deleted", false, false, QString(), false},
        {"refused: files kept, no copy", true, true, QStringLiteral("copy.eml"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password) << "--refuse-rcpt" << "nobody@x.test");
        TLogCapture log;
        IPtr<IHbSendMailService> service(new THbSendMailServiceIcsSync(Settings(sink.Port())));
        IPtr<IHbSendMailServiceOptions> o = service->GetOptions();
        o->RecipientNameAdd(QString::fromLatin1(c.refuse ? "nobody@x.test" : "b@x.test"), smrpTo);
        // Written anew for each case, because the case before may have deleted them.
        const QStringList files{File(QStringLiteral("a.pdf"), "a"), File(QStringLiteral("b.pdf"), "b")};
        for (const QString& f : files)
            o->AttachmentFileAdd(f);
        o->SetAttachmentFilesDeleteAfterSend(true);
        o->SetSaveCopyToFile(c.copy);
        // An empty name is passed on as empty. Joined to the directory it would become a real
        // path, and the case of a flag without a name would not be tested.
        o->SetSaveCopyToFileName(c.copyName.isEmpty() ? QString() : FFiles.filePath(c.copyName));
        if (c.refuse)
            EXPECT_THROW(service->Send(), ESendMailError);
        else
            EXPECT_NO_THROW(service->Send());
        for (const QString& f : files)
            EXPECT_EQ(QFile::exists(f), c.filesRemain) << f.toStdString();
        // Holds in all three cases for different reasons: no name, no flag, and a refused
        // recipient.
        EXPECT_FALSE(QFile::exists(FFiles.filePath(QStringLiteral("copy.eml"))));
        for (const QString& l : log.Lines())
            EXPECT_FALSE(l.contains(QLatin1String("kopii"))) << l.toStdString();
        if (!c.filesRemain) {
            // The second file is looked up, which shows that the deletion goes on past the first
            // one.
            EXPECT_TRUE(log.At(sllDebug).contains("Usunięto plik załącznika: " + files[1]));
            // Deleting the attachments is the last thing Send() traces, after the dialogue with
            // the server is over.
            EXPECT_EQ(log.At(sllTrace).last(), "Zakończono usuwanie plików załączników.");
        }
    }
}

// Attachments are read before the connection is opened, so a missing file costs no dialogue and
// cannot leave a mail half sent.
TEST_F(MailService, AttachmentThatCannotBeReadStopsBeforeConnecting)
{
    TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password));
    TLogCapture log;
    IPtr<IHbSendMailService> service(new THbSendMailServiceIcsSync(Settings(sink.Port())));
    service->GetOptions()->RecipientNameAdd(QStringLiteral("b@x.test"), smrpTo);
    service->GetOptions()->AttachmentFileAdd(FFiles.filePath(QStringLiteral("missing.pdf")));
    try {
        service->Send();
        ADD_FAILURE() << "no error";
    } catch (const ESendMailError& e) {
        // No server was involved, so there is no reply code to pass on.
        EXPECT_EQ(e.Code(), 0);
    }
    EXPECT_TRUE(sink.Commands().isEmpty());
    // The file's name must be in the error log, since code 0 alone does not tell which attachment
    // failed.
    EXPECT_TRUE(log.At(sllError).join(' ').contains(QLatin1String("missing.pdf"))) << log.Text().toStdString();
}

// The sender's name is added only to a bare address. An address that brings its own name keeps it,
// so "Biuro" wins over "Jan Kowalski", and a name of blanks counts as none.
TEST_F(MailService, FromHeaderTakesTheSenderName)
{
    struct Case {
        const char* from;
        const char* name;
        const char* header;
    } cases[] = {
        {"jan@x.test", "Jan Kowalski", "\"Jan Kowalski\" <jan@x.test>"},
        {"\"Biuro\" <jan@x.test>", "Jan Kowalski", "\"Biuro\" <jan@x.test>"},
        {"jan@x.test", "   ", "jan@x.test"},
        {"jan@x.test", "", "jan@x.test"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMailFromHeader(QString::fromUtf8(c.from), QString::fromUtf8(c.name)), QString::fromUtf8(c.header))
            << c.from << " / " << c.name;
}

} // namespace
