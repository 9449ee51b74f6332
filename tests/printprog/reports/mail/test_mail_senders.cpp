// The message options, the print program's senders and their factory, the
// desktop hand-off and the mailsend tool as a user runs it.

#include "MailTestSupport.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "printprog/reports/mail/HbMailService.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "platform/os/SmtpCli.h"
#include "printprog/reports/mail/uMailSender.h"
#include "framework/uMailSenderMapi.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mailtest;

namespace {

// The letters outside ASCII make a login succeed only if the tool, the sender and the sink turn
// the text into the same bytes.
const QString Password = QStringLiteral("hasło-Ź-9");

// Settings the tests can change directly while the container and the factory hold the object. Kind
// and Smtp are read at the time of each call, so a change made between two calls is seen by the
// second.
class TTestMailOptions : public TInterfacedObject, public virtual IQDSendMailOptions {
public:
    TQDMailKind Kind = mkMAPI;
    THbSendMailClientOptions Smtp;
    // The three interface methods are passed on to TInterfacedObject, so a reference taken through
    // either base counts on the same counter.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDMailKind GetKind() override { return Kind; }
    // Points at the member, so the caller must not delete it and may use it only while this object
    // lives.
    THbSendMailClientOptions* GetSmtpOptions() override { return &Smtp; }
};

// Copies the list into a value that can be compared; the pointer must not be null.
QStringList Lines(const TStrings* AList) { return AList->ToStringList(); }

// ---------------------------------------------------------------- message options

TEST(MailMessageOptions, RecipientsAttachmentsAndMacros)
{
    IPtr<IHbSendMailServiceOptions> o(new THbSendMailOptions);
    EXPECT_TRUE(Lines(o->GetRecipientNameTo()).isEmpty() && Lines(o->GetRecipientNameCc()).isEmpty()
                && Lines(o->GetRecipientNameBcc()).isEmpty() && Lines(o->GetAttachmentFileNames()).isEmpty());
    EXPECT_TRUE(o->GetMailSubject().isEmpty() && o->GetMailMessage().isEmpty() && o->GetReplyTo().isEmpty()
                && o->GetSenderName().isEmpty() && o->GetSaveCopyToFileName().isEmpty());
    EXPECT_FALSE(o->GetSaveCopyToFile() || o->GetAttachmentFilesDeleteAfterSend());

    // one address: blank dropped, others kept with their blanks
    o->RecipientNameAdd(QStringLiteral("   "), smrpTo);
    o->RecipientNameAdd(QString(), smrpTo);
    EXPECT_TRUE(Lines(o->GetRecipientNameTo()).isEmpty());
    o->RecipientNameAdd(QStringLiteral(" a@x.test "), smrpTo);
    o->RecipientNameAdd(QStringLiteral("c@x.test"), smrpCC);
    o->RecipientNameAdd(QStringLiteral("d@x.test"), smrpBCC);
    EXPECT_EQ(Lines(o->GetRecipientNameTo()), QStringList({" a@x.test "}));
    EXPECT_EQ(Lines(o->GetRecipientNameCc()), QStringList({"c@x.test"}));
    EXPECT_EQ(Lines(o->GetRecipientNameBcc()), QStringList({"d@x.test"}));

    // three texts: only the non-empty ones, unchanged
    IPtr<IHbSendMailServiceOptions> three(new THbSendMailOptions);
    // The texts come in the order To, Cc, Bcc, so the middle one must end up in the Cc list alone.
    three->RecipientNameAdd(QString(), QStringLiteral("cc@x.test"), QString());
    EXPECT_TRUE(Lines(three->GetRecipientNameTo()).isEmpty());
    EXPECT_EQ(Lines(three->GetRecipientNameCc()), QStringList({"cc@x.test"}));
    EXPECT_TRUE(Lines(three->GetRecipientNameBcc()).isEmpty());

    // list setters: nil empties, the list itself changes nothing, another list is copied
    o->SetRecipientNameTo(o->GetRecipientNameTo());
    // The getter hands out the object's own list. A setter that cleared the target before copying
    // would have emptied its source too, and the address would be gone.
    EXPECT_EQ(Lines(o->GetRecipientNameTo()), QStringList({" a@x.test "}));
    TStringList two;
    two.Add(QStringLiteral("x@x.test"));
    two.Add(QStringLiteral("y@x.test"));
    o->SetRecipientNameCc(&two);
    EXPECT_EQ(Lines(o->GetRecipientNameCc()), QStringList({"x@x.test", "y@x.test"}));
    o->SetRecipientNameTo(nullptr);
    EXPECT_TRUE(Lines(o->GetRecipientNameTo()).isEmpty());

    // attachments: empty names dropped, others as given
    o->AttachmentFileAdd(QString());
    o->AttachmentFileAdd(QStringLiteral(" /tmp/none.pdf"));
    EXPECT_EQ(Lines(o->GetAttachmentFileNames()), QStringList({" /tmp/none.pdf"}));

    // macros: expanded in the subject, kept in the reply address
    o->SetMailSubject(QStringLiteral("LP %DATE%"));
    EXPECT_FALSE(o->GetMailSubject().contains(QLatin1String("%DATE%")));
    // The expected text is made by the resolver itself, so the test does not depend on today's
    // date or on its format.
    EXPECT_EQ(o->GetMailSubject(), THbFileNameMacroResolver().ExpandNameValue(QStringLiteral("LP %DATE%")));
    o->SetReplyTo(QStringLiteral("%TEMP%"));
    EXPECT_EQ(o->GetReplyTo(), "%TEMP%");
    o->SetSaveCopyToFileName(QStringLiteral("%TEMP%/copy.eml"));
    // Only the start is checked, since the folder that replaces the macro differs from one machine
    // to another.
    EXPECT_FALSE(o->GetSaveCopyToFileName().startsWith(QLatin1String("%TEMP%")));
}

// ---------------------------------------------------------------- senders

class MailSenders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPrintprogReportsMailTypes(); }
    // Google Test makes a new fixture for each test, so FOptions is a new object each time. It has
    // to be registered again, or the container would go on serving the settings of the test
    // before.
    void SetUp() override
    {
        GlobalContainer().RegisterInstance<IQDSendMailOptions>(IPtr<IQDSendMailOptions>(FOptions.get()));
        PrepareMailSenders();
    }
    // Both values are kept outside the fixture and would otherwise carry over into the next test.
    void TearDown() override
    {
        SetMailHandOffProgram(QString());
        SetSmtpStepTimeoutMs(15000);
    }

    void SmtpTo(int APort)
    {
        THbSendMailClientOptions& s = FOptions->Smtp;
        s.SetHost(QStringLiteral("127.0.0.1"));
        s.SetPort(QString::number(APort));
        s.SetCAFile(Certificate().Cert);
        s.SetHdrFrom(QStringLiteral("jan@x.test"));
        s.SetUserName(QStringLiteral("jan"));
        s.SetUserPassword(Password);
        FOptions->Kind = mkSMTP;
    }

    // Held by reference count: the container takes a second reference in SetUp, so the object
    // outlives whichever of the two lets go first.
    IPtr<TTestMailOptions> FOptions{new TTestMailOptions};
    QTemporaryDir FDir;
};

TEST_F(MailSenders, FactoryReadsTheKindAtEveryProduce)
{
    // The factory is resolved once and used for each step below. The change of Kind between the
    // calls must therefore be noticed by Produce itself, not when the factory is made.
    IPtr<IQDSendMailFactory> factory = GlobalContainer().Resolve<IQDSendMailFactory>();
    FOptions->Kind = mkMAPI;
    IPtr<IQDSendMail> first = factory->Produce();
    FOptions->Kind = mkSMTP;
    IPtr<IQDSendMail> second = factory->Produce();
    EXPECT_TRUE(dynamic_cast<TQDMailSenderMapi*>(first.get()));
    EXPECT_TRUE(dynamic_cast<TQDMailSenderSmtp*>(second.get()));
    // The text of the hand-off sender is set by the factory; it has two lines, parted by CRLF.
    EXPECT_EQ(dynamic_cast<TQDMailSenderMapi*>(first.get())->MsgMapiNotFound(),
              "W systemie nie znaleziono modułu obsługującego interfejs MAPI.\r\n"
              "Ustaw inną metodę wysyłki wiadomości e-mail w ustawieniach aplikacji.");
    // the default sender is the hand-off
    EXPECT_TRUE(dynamic_cast<TQDMailSenderMapi*>(GlobalContainer().Resolve<IQDSendMail>().get()));

    // The value 7 matches no kind the factory can produce. The error has to show the number, as
    // there is no name for it.
    FOptions->Kind = TQDMailKind(7);
    try {
        factory->Produce();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Nie znaleziono rodzaju wysyłki wiadomości e-mail ustawionego w opcjach aplikacji: 7");
    }
}

TEST_F(MailSenders, SmtpSenderSendsOneMessageToWhatWasTyped)
{
    // The sink comes first because its port is known only after it has started.
    TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password));
    SmtpTo(sink.Port());
    // Capturing begins before the sender is made, so the check for the password at the end covers
    // the lines of the whole sending.
    TLogCapture log;
    IPtr<IQDSendMail> sender = GlobalContainer().Resolve<IQDSendMailFactory>()->Produce();
    // later changes of the options do not reach a sender already made
    FOptions->Smtp.SetHost(QStringLiteral("elsewhere.invalid"));
    QFile f(FDir.filePath(QStringLiteral("lp.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 test");
    f.close();
    // The receiver is a single text with two addresses, and the subject still has its macro.
    ASSERT_NO_THROW(sender->Send(QStringLiteral("LP %DATE%"), {f.fileName()}, QStringLiteral("a@x.test,b@x.test")));

    QStringList rcpt;
    for (const QString& c : sink.Commands())
        if (c.startsWith(QLatin1String("RCPT")))
            rcpt << c;
    // The typed text is split for the envelope: one message, with a RCPT command for each address.
    EXPECT_EQ(rcpt, QStringList({"RCPT TO:<a@x.test>", "RCPT TO:<b@x.test>"}));
    const QJsonObject m = ParseWithPython(sink.Message());
    // The header keeps the text as it was typed, comma included, though the envelope has the
    // addresses apart.
    EXPECT_TRUE(sink.Message().contains("\r\nTo: a@x.test,b@x.test\r\n"));
    EXPECT_EQ(m["subject"].toString(), THbFileNameMacroResolver().ExpandNameValue(QStringLiteral("LP %DATE%")));
    EXPECT_EQ(m["attachments"].toArray().size(), 1);
    // the message has no text of its own, no reply address and no copy
    EXPECT_TRUE(m["text"].toString().isEmpty());
    // Null stands for a header that is absent; one present without a value would be an empty
    // string.
    EXPECT_TRUE(m["reply-to"].isNull());
    // The sender must leave the caller's file where it is.
    EXPECT_TRUE(QFile::exists(f.fileName()));
    EXPECT_FALSE(log.Text().contains(Password));
}

TEST_F(MailSenders, SmtpSenderTellsTheUserWhatWentWrong)
{
    // The rows differ in whether the server gave a status code. With one, the message carries the
    // code and the server's own line, so 535 appears twice, and the original error is kept inside.
    // Without one, as with a refused connection or no receiver, the user is sent to the settings.
    // The second row gets its refusal from a sink that expects the password "other".
    struct Case {
        const char* name;
        QStringList sinkArgs;
        const char* receiver;
        const char* message;
        int innerCode;  // -1: no inner exception
    } cases[] = {
        {"no status code: check the settings", {}, "b@x.test",
         "Podczas wysyłki wystąpił błąd: Wystąpił błąd podczas wysyłki wiadomości.\r\rSprawdź ustawienia wysyłki "
         "wiadomości e-mail.",
         -1},
        {"login refused", TSmtpSink::StartTlsWithAuth(QStringLiteral("other")), "b@x.test",
         "Podczas wysyłki wystąpił błąd: Wystąpił błąd: 535: 535 5.7.8 Authentication credentials invalid", 535},
        {"blank receiver", TSmtpSink::StartTlsWithAuth(Password), "   ",
         "Podczas wysyłki wystąpił błąd: Wystąpił błąd podczas wysyłki wiadomości.\r\rSprawdź ustawienia wysyłki "
         "wiadomości e-mail.",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSmtpSink sink(c.sinkArgs);
        SmtpTo(sink.Port());
        // A row without switches is the one with no connection. Its sink still runs, but the port
        // is changed so that the client does not reach it.
        if (c.sinkArgs.isEmpty())
            FOptions->Smtp.SetPort(QStringLiteral("1"));  // nobody listens
        // Made after the port was changed, because a sender does not see later changes of the
        // options.
        IPtr<IQDSendMail> sender = GlobalContainer().Resolve<IQDSendMailFactory>()->Produce();
        try {
            sender->Send(QStringLiteral("LP"), {}, QString::fromUtf8(c.receiver));
            ADD_FAILURE() << "no error";
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
            if (c.innerCode < 0) {
                EXPECT_FALSE(e.InnerException());
            } else {
                // The inner exception is kept through a pointer to its base, so the cast both
                // proves its class and gives access to the code.
                auto* inner = dynamic_cast<ESendMailError*>(e.InnerException().get());
                ASSERT_TRUE(inner);
                EXPECT_EQ(inner->Code(), c.innerCode);
            }
            EXPECT_FALSE(e.Message().contains(Password));
        }
        // Whatever the reason of the failure, no message may have been stored by the sink.
        EXPECT_EQ(sink.MessageCount(), 0);
    }
}

// ---------------------------------------------------------------- desktop hand-off

class MailHandOff : public ::testing::Test {
protected:
    // The script must be on disk before its path is set. It ends with 0 here, and a test that
    // needs another result writes it again.
    void SetUp() override
    {
        // a stand-in for xdg-email that writes each argument on a line
        FProgram = FDir.filePath(QStringLiteral("fake-xdg-email"));
        FArgs = FDir.filePath(QStringLiteral("args.txt"));
        Script(0);
        SetMailHandOffProgram(FProgram);
    }
    void TearDown() override { SetMailHandOffProgram(QString()); }
    // Writes the program anew with the given exit code, under the same path, so the setting made
    // in SetUp stays good.
    void Script(int AExitCode)
    {
        QFile f(FProgram);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only %1 and %2 are replaced by arg; the %s is left for the shell's printf. Quoting "$@"
        // keeps an argument with blanks, such as "/tmp/a b.pdf", on one line. The redirection
        // empties the file first, so it holds the last run alone.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(FArgs)
                    .arg(AExitCode)
                    .toUtf8());
        // Closed before it is used, since Linux refuses to run a file that is still open for
        // writing. The permission to execute has to be set by hand, as a new file does not have
        // it.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList Args() const
    {
        QFile f(FArgs);
        // A missing file means the program was not run, and gives the same empty list as no
        // arguments.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir FDir;
    QString FProgram;
    QString FArgs;
};

TEST_F(MailHandOff, ComposeWindowGetsSubjectFilesAndReceiver)
{
    struct Case {
        const char* name;
        QStringList files;
        const char* receiver;
        QStringList args;
    } cases[] = {
        {"everything", {"/tmp/a b.pdf", "/tmp/Łódź.pdf"}, "b@x.test",
         {"--utf8", "--subject", "List przewozowy – Łódź", "--attach", "/tmp/a b.pdf", "--attach", "/tmp/Łódź.pdf",
          "b@x.test"}},
        {"no receiver, no files", {}, "", {"--utf8", "--subject", "List przewozowy – Łódź"}},
        {"MAPI address type", {}, " SMTP:b@x.test ", {"--utf8", "--subject", "List przewozowy – Łódź", "b@x.test"}},
        {"receiver that looks like a switch", {}, "--attach=/etc/passwd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments of the row before must go, or the check that the program was not run would
        // find the old file.
        QFile::remove(FArgs);
        TQDMailSenderMapi sender(QDMsgMapiNotFound());
        if (c.args.isEmpty()) {
            EXPECT_THROW(sender.Send(QStringLiteral("List przewozowy – Łódź"), c.files, QString::fromUtf8(c.receiver)),
                         HbException);
            EXPECT_FALSE(QFile::exists(FArgs));  // never run
            continue;
        }
        sender.Send(QStringLiteral("List przewozowy – Łódź"), c.files, QString::fromUtf8(c.receiver));
        EXPECT_EQ(Args(), c.args);
    }
}

TEST_F(MailHandOff, MissingOrFailingHandOff)
{
    // One sender serves all three parts. The script and even the path of the program are changed
    // after it was made, so both must be looked at on each Send.
    TQDMailSenderMapi sender(QDMsgMapiNotFound());
    // no mail program handles it (xdg-email's "required tool not found")
    Script(3);
    try {
        // Exit code 3 ends in the text the sender was given in its constructor, the same one as
        // for a program that does not exist in the last part.
        sender.Send(QStringLiteral("LP"), {}, QStringLiteral("b@x.test"));
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QDMsgMapiNotFound());
        EXPECT_EQ(e.Message().split(QStringLiteral("\r\n")).size(), 2);
    }
    // a failed action is reported
    Script(4);
    try {
        sender.Send(QStringLiteral("LP"), {}, QStringLiteral("b@x.test"));
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        // Any other failure names the program without its folder, then the exit code and its
        // meaning. The user can tell this from a missing mail program.
        EXPECT_EQ(e.Message(), "fake-xdg-email: 4: The action failed");
    }
    // no hand-off program at all
    SetMailHandOffProgram(FDir.filePath(QStringLiteral("none-such")));
    try {
        sender.Send(QStringLiteral("LP"), {}, QString());
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QDMsgMapiNotFound());
    }
}

// ---------------------------------------------------------------- the tool

TEST(MailSendTool, SendsThePdfOverStartTlsAndShowsTheDialogue)
{
    // Runs the built tool as a separate process, so switches, environment, output and exit code
    // are covered along with the sending.
    TSmtpSink sink(TSmtpSink::StartTlsWithAuth(Password));
    QTemporaryDir dir;
    // The file lies in a subfolder and is passed by a relative path, which the tool resolves
    // against the working directory set below. The name in the message must then be lp.pdf,
    // without the folder.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    // The steps of 7 run through all 256 byte values, because 7 and 256 have no common divisor: 0,
    // 7, 14 and so on, with i = 37 giving 259 % 256 = 3. NUL, CR, LF and bytes above 0x7F are thus
    // all in the file, and an encoding that changes one of them is noticed.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 5000; ++i)
        pdf.append(char(i * 7 % 256));
    QFile f(dir.filePath(QStringLiteral("out/lp.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();

    QProcess p;
    p.setWorkingDirectory(dir.path());
    // Starts from the environment of the test, so the tool keeps what it needs to run, and adds
    // the password. It is passed this way and not among the switches below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAILSEND_PASSWORD"), Password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAILSEND_PATH),
            {"--to", "b@x.test", "--attach", "out/lp.pdf", "--subject", "List przewozowy Łódź", "--host", "127.0.0.1",
             "--port", QString::number(sink.Port()), "--ca-file", Certificate().Cert, "--user", "jan", "--from",
             "jan@x.test"});
    // The exit code and the full output can be read only after the process has ended, so the test
    // stops here if it has not.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << err.toStdString();

    // what the tool shows, in the order it happened
    qsizetype at = 0;
    // Each search starts where the step before was found, which checks the order and not just the
    // presence. That is how the second EHLO, the one after STARTTLS, is told from the first. A
    // step that is not found leaves the position alone, so the later ones are still checked. The
    // line after AUTH must show stars in place of the credentials.
    for (const char* step : {"> EHLO", "> STARTTLS", "> EHLO", "> AUTH", "> ***", "> MAIL FROM:<jan@x.test>",
                             "> RCPT TO:<b@x.test>", "> DATA", "> QUIT", "Wysłano przesyłkę na adres: b@x.test"}) {
        const qsizetype found = out.indexOf(QString::fromUtf8(step), at);
        EXPECT_GE(found, 0) << step << "\n" << out.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(out.contains(Password) || err.contains(Password));

    // what the server saw, and the file byte for byte under its name
    QStringList verbs;
    for (const QString& c : sink.Commands())
        if (!c.startsWith('<'))
            verbs << c.section(' ', 0, 0).section(':', 0, 0);
    verbs.removeAll(QString());
    EXPECT_EQ(verbs.first(), "EHLO");
    // Presence is enough here, as the order was already checked on the output of the tool.
    for (const char* v : {"STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"})
        EXPECT_TRUE(verbs.contains(QString::fromLatin1(v))) << v;
    const QJsonObject m = ParseWithPython(sink.Message());
    EXPECT_EQ(m["subject"].toString(), "List przewozowy Łódź");
    const QJsonArray att = m["attachments"].toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0]["filename"].toString(), "lp.pdf");
    // The attachment travels as base64 in the parser's answer and is decoded before it is compared
    // with the bytes written above.
    EXPECT_EQ(QByteArray::fromBase64(att[0]["data"].toString().toLatin1()), pdf);
}

TEST(MailSendTool, FailureIsReportedWithoutThePassword)
{
    // The sink expects another password than the one the tool gets from the environment, so the
    // connection and TLS work and the login is what fails.
    TSmtpSink sink(TSmtpSink::StartTlsWithAuth(QStringLiteral("other")));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAILSEND_PASSWORD"), Password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAILSEND_PATH), {"--to", "b@x.test", "--host", "127.0.0.1", "--port",
                                            QString::number(sink.Port()), "--ca-file", Certificate().Cert, "--user",
                                            "jan", "--from", "jan@x.test"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A refused login has to show in the exit code as well, so that a calling script notices it
    // without reading the text.
    EXPECT_EQ(p.exitCode(), 1);
    // The user's message goes to the error stream, with the server's status code after the two
    // introductory texts.
    EXPECT_TRUE(err.contains(QStringLiteral("Podczas wysyłki wystąpił błąd: Wystąpił błąd: 535:"))) << err.toStdString();
    EXPECT_FALSE(out.contains(Password) || err.contains(Password));
}

} // namespace
