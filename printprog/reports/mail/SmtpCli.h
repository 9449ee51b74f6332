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
// Ownership: the client keeps a reference to the settings given to its
// constructor, which must outlive it. Not for use from two threads at once.

#include "printprog/reports/mail/HbMailIcsSync.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

enum TSmtpCliStep { scsConnect, scsStartTls, scsHelo, scsEhlo, scsAuth, scsMailFrom, scsRcptTo, scsData, scsQuit };

// The longest wait for the server within one step, in milliseconds: 15000
// unless a program or a test sets another.
int SmtpStepTimeoutMs();
void SetSmtpStepTimeoutMs(int AValue);

class TSyncSmtpCli {
public:
    explicit TSyncSmtpCli(const THbSendMailClientOptions& AOptions);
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

    // The whole dialogue with AMessage (CRLF lines, not dot-stuffed) as DATA.
    // False on a failed step, a refusal or a time-out.
    bool Send(const QByteArray& AMessage);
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
    const THbSendMailClientOptions& FOptions;
    int FStatusCode = 0;
    QString FLastResponse;
    QString FErrorMessage;
    TSmtpCliStep FFailedStep = scsConnect;
};

// The URL of the server ("smtp://host:587/ehlo-domain"), or an empty text
// with AError set when host or port cannot be used.
QByteArray SmtpServerUrl(const THbSendMailClientOptions& AOptions, QString* AError);
