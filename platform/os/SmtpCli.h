#pragma once
// The synchronous SMTP client over libcurl: one call carries out the whole
// dialogue (connect, EHLO, STARTTLS, AUTH, MAIL FROM, RCPT TO, DATA, QUIT)
// and tells its caller each step as the server accepts it. After a failure
// it tells the status code of the server's last reply (426 after a time-out,
// 0 when no reply code fits), that reply and its own error text.
//
// Certificates are always verified; the settings may only add a file of
// trusted authorities. The password goes to libcurl and nowhere else: the
// dialogue it reports hides what the client sends while authenticating.
//
// The settings come with each Send and are not kept. Not for use from two
// threads at once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

enum TSmtpAuthType {
    smtpAuthNone,
    smtpAuthPlain,
    smtpAuthLogin,
    smtpAuthCramMD5,
    smtpAuthCramSha1,
    smtpAuthNtlm,
    smtpAuthAutoSelect
};
// How the connection is protected: STARTTLS after the greeting, required
// (port 587); TLS from the first byte (port 465); none at all (only by the
// user's explicit choice: the password then travels in clear).
enum TSmtpSecurity { smtpSecStartTls, smtpSecImplicitTls, smtpSecNone };

// Where and how to connect. With smtpSecStartTls and TlsRequired false the
// connection is protected when the server offers STARTTLS and plain
// otherwise, but only for a dialogue without credentials: with a user name
// STARTTLS stays required.
struct TSmtpCliSettings {
    QString Host;
    QString Port;  // number or service name
    TSmtpSecurity Security = smtpSecStartTls;
    bool TlsRequired = true;
    TSmtpAuthType AuthType = smtpAuthAutoSelect;
    QString UserName;  // empty: no authentication
    QString UserPassword;
    QString CAFile;  // trusted besides the system's authorities
};

enum TSmtpCliStep { scsConnect, scsStartTls, scsHelo, scsEhlo, scsAuth, scsMailFrom, scsRcptTo, scsData, scsQuit };

// The longest wait for the server within one step, in milliseconds: 15000
// unless a program or a test sets another.
int SmtpStepTimeoutMs();
void SetSmtpStepTimeoutMs(int AValue);

class TSyncSmtpCli {
public:
    TSyncSmtpCli();
    ~TSyncSmtpCli();
    TSyncSmtpCli(const TSyncSmtpCli&) = delete;
    TSyncSmtpCli& operator=(const TSyncSmtpCli&) = delete;

    // Envelope: the sender's and the recipients' bare addresses.
    QString MailFrom;
    QStringList Recipients;
    int TimeoutMs = SmtpStepTimeoutMs();

    // A step the server accepted, with the command that was sent ("EHLO",
    // "HELO", "STARTTLS", "AUTH", "MAIL FROM", "RCPT TO", "DATA", "QUIT";
    // empty for the greeting).
    std::function<void(TSmtpCliStep AStep, const QString& ACommand)> OnStepDone;
    // Each line of the dialogue: "> " sent, "< " received; what is sent while
    // authenticating shows as "***".
    std::function<void(const QString& ALine)> OnDialogue;
    // Asked while the dialogue waits (about every second and after each
    // line); false ends it as a time-out (status 426).
    std::function<bool()> OnContinue;

    // The whole dialogue with AMessage (CRLF lines, not dot-stuffed) as DATA.
    // False on a failed step, a refusal or a time-out.
    bool Send(const TSmtpCliSettings& ASettings, const QByteArray& AMessage);
    // Writes the message into the file, created anew: EFCreateError when the
    // file cannot be created, false when writing fails.
    static bool SendToFile(const QString& AFileName, const QByteArray& AMessage);

    int StatusCode() const { return FStatusCode; }
    const QString& LastResponse() const { return FLastResponse; }
    const QString& ErrorMessage() const { return FErrorMessage; }
    TSmtpCliStep FailedStep() const { return FFailedStep; }

    // What libcurl reports of one dialogue (SmtpCli.cpp).
    struct TDialogue;

private:
    int FStatusCode = 0;
    QString FLastResponse;
    QString FErrorMessage;
    TSmtpCliStep FFailedStep = scsConnect;
};

// The URL of the server ("smtp://host:587/ehlo-domain"), or an empty text
// with AError set when host or port cannot be used.
QByteArray SmtpServerUrl(const TSmtpCliSettings& ASettings, QString* AError);
