// mailsend: sends files by mail the way the print program does, from the
// command line. The SMTP settings come from the switches; the password only
// from the environment variable MAILSEND_PASSWORD (never a switch, so it
// stays out of the process list). The log of the sending, the SMTP dialogue
// included (with what is sent while authenticating hidden), goes to
// standard output.
//
//   mailsend --to ADDRESS [--attach FILE]... [--subject TEXT]
//            [--host HOST] [--port PORT] [--security starttls|tls|none]
//            [--ca-file FILE] [--auth none|plain|login|cram-md5|ntlm|auto]
//            [--user NAME] [--from ADDRESS] [--name NAME] [--timeout MS]
//            [--mapi] [--quiet]
//
// Exit status 0 when the message went, 1 when sending failed, 2 for a wrong
// command line.

#include "framework/HbExcept.h"
#include "framework/MsgLayer.h"
#include "platform/di/Container.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "platform/os/SmtpCli.h"
#include "printprog/reports/mail/uMailSender.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

// Stands in for the print program's stored options: main fills the public fields from the
// switches, and the senders read them through IQDSendMailOptions.
class TToolMailOptions : public TInterfacedObject, public virtual IQDSendMailOptions {
public:
    TQDMailKind Kind = mkSMTP;
    THbSendMailClientOptions Smtp;
    // Both bases bring in the interface methods, so these three forward to TInterfacedObject and
    // the object keeps one reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDMailKind GetKind() override { return Kind; }
    // Points into this object and is valid only while it lives; the SMTP sender copies the
    // settings when it is made.
    THbSendMailClientOptions* GetSmtpOptions() override { return &Smtp; }
};

// Returns the exit status itself, so main can end with "return Usage(...)".
int Usage(const char* AError)
{
    std::fprintf(stderr, "mailsend: %s\n", AError);
    std::fprintf(stderr,
                 "usage: mailsend --to ADDRESS [--attach FILE]... [--subject TEXT] [--host HOST] [--port PORT]\n"
                 "                [--security starttls|tls|none] [--ca-file FILE]\n"
                 "                [--auth none|plain|login|cram-md5|ntlm|auto] [--user NAME] [--from ADDRESS]\n"
                 "                [--name NAME] [--timeout MS] [--mapi] [--quiet]\n"
                 "The password comes from the environment variable MAILSEND_PASSWORD.\n");
    return 2;
}

} // namespace

// Reads all switches first, then applies the rules that depend on several of them, then registers
// the options and lets the factory choose the sender.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterPrintprogReportsMailTypes();

    IPtr<TToolMailOptions> options(new TToolMailOptions);
    // A reference into the counted object, which the options pointer keeps alive until main
    // returns.
    THbSendMailClientOptions& smtp = options->Smtp;
    smtp.SetHost(QStringLiteral("localhost"));
    QString to;
    QString subject;
    QStringList attachments;
    bool quiet = false;

    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the switch and moves i onto it, so the loop does not read it as
        // a switch: with "--port 587" i ends on "587". At the end of the line it returns false and
        // leaves i alone.
        auto value = [&](QString& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v;
        // The switches without a value must be tested before the branch that calls value(), which
        // would swallow the next argument. An unknown switch followed by a value passes that
        // branch and is refused by the last else.
        if (a == QLatin1String("--mapi"))
            options->Kind = mkMAPI;
        else if (a == QLatin1String("--quiet"))
            quiet = true;
        else if (!a.startsWith(QLatin1String("--")) || !value(v))
            return Usage(qPrintable(QStringLiteral("unknown or incomplete switch: %1").arg(a)));
        else if (a == QLatin1String("--to"))
            to = v;
        else if (a == QLatin1String("--attach"))
            attachments << QFileInfo(v).absoluteFilePath();
        else if (a == QLatin1String("--subject"))
            subject = v;
        else if (a == QLatin1String("--host"))
            smtp.SetHost(v);
        else if (a == QLatin1String("--port"))
            smtp.SetPort(v);
        else if (a == QLatin1String("--ca-file"))
            smtp.SetCAFile(QFileInfo(v).absoluteFilePath());
        else if (a == QLatin1String("--user"))
            smtp.SetUserName(v);
        else if (a == QLatin1String("--from"))
            smtp.SetHdrFrom(v);
        else if (a == QLatin1String("--name"))
            smtp.SetSenderName(v);
        else if (a == QLatin1String("--timeout"))
            SetSmtpStepTimeoutMs(v.toInt());
        else if (a == QLatin1String("--security")) {
            // The position in the list is cast to TSmtpSecurity, so the order must match that
            // enumeration: "tls" gives 1.
            const int s = QStringList({"starttls", "tls", "none"}).indexOf(v.toLower());
            if (s < 0)
                return Usage("--security takes starttls, tls or none");
            smtp.SetSecurity(TSmtpSecurity(s));
        } else if (a == QLatin1String("--auth")) {
            // Positions again serve as enumeration values. The entry "cram-sha1" holds position 4;
            // without it "ntlm" would slip from 5 to 4 and select another method.
            static const QStringList kinds{"none", "plain", "login", "cram-md5", "cram-sha1", "ntlm", "auto"};
            const int k = kinds.indexOf(v.toLower());
            if (k < 0)
                return Usage("--auth takes none, plain, login, cram-md5, ntlm or auto");
            smtp.SetAuthType(TSmtpAuthType(k));
        } else
            return Usage(qPrintable(QStringLiteral("unknown switch: %1").arg(a)));
    }
    // Checked after the loop because --mapi may follow the other switches; MAPI may start without
    // a receiver.
    if (to.isEmpty() && options->Kind == mkSMTP)
        return Usage("--to is missing");
    // getenv gives null when the variable is not set, and the password then stays untouched.
    if (const char* pw = std::getenv("MAILSEND_PASSWORD"))
        smtp.SetUserPassword(QString::fromUtf8(pw));
    // Without a user name there is nothing to log in with, so this overrides even an explicit
    // --auth.
    if (smtp.UserName().isEmpty() && smtp.AuthType() != smtpAuthNone)
        smtp.SetAuthType(smtpAuthNone);

    // Installed before the sender is made, so its log lines are caught from the start. Flushing
    // after each line keeps the output current when it goes into a pipe or file.
    if (!quiet)
        TSynLog::Family().SetSink([](TSynLogInfo level, const RawUTF8& text) {
            if (level == sllEnter || level == sllLeave)
                return;
            std::printf("%-7s %s\n", qPrintable(SynLogLevelName(level)), text.constData());
            std::fflush(stdout);
        });

    // Must come before the Resolve below: the factory and the SMTP sender both fetch the options
    // from the container.
    GlobalContainer().RegisterInstance<IQDSendMailOptions>(IPtr<IQDSendMailOptions>(options.get()));
    PrepareMailSenders();
    int code = 0;
    try {
        IPtr<IQDSendMail> sender = GlobalContainer().Resolve<IQDSendMailFactory>()->Produce();
        sender->Send(subject, attachments, to);
    } catch (const Exception& e) {
        QString message = e.Message();
        // The senders' texts may break lines with a bare CR. CRLF is replaced first, or each pair
        // would turn into two line feeds.
        message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        std::fprintf(stderr, "mailsend: %s\n", qPrintable(message));
        code = 1;
    }
    // The sink and the container are global, so both are emptied while the application object
    // still exists.
    TSynLog::Family().SetSink(nullptr);
    GlobalContainer().Clear();
    return code;
}
