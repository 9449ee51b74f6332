#pragma once
// The test sink (smtp_sink.py, a small SMTP server the test starts on
// 127.0.0.1), a throw-away certificate for its TLS, the log as the tests read
// it and Python's e-mail parser as the independent reader of messages.

#include "framework/MsgLayer.h"
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace mailtest {

// A certificate for 127.0.0.1 and localhost, made once per test program.
struct TCertificate {
    QString Cert;
    QString Key;
};
const TCertificate& Certificate();

class TSmtpSink {
public:
    // Starts the sink with the given switches (see smtp_sink.py); fails the
    // test when it does not come up.
    explicit TSmtpSink(const QStringList& AArgs = {});
    ~TSmtpSink();
    int Port() const { return FPort; }
    QString Dir() const { return FDir.path(); }
    // What the sink recorded: "C: ..." received, "S: ..." sent.
    QStringList Dialogue() const;
    // Only the commands the client sent.
    QStringList Commands() const;
    QByteArray Message(int ANumber = 1) const;
    int MessageCount() const;
    // The switches of a sink with STARTTLS and the account jan / the password.
    static QStringList StartTlsWithAuth(const QString& APassword);

private:
    QTemporaryDir FDir;
    QProcess FProcess;
    int FPort = 0;
};

// Collects the lines of the message layer's log while it lives.
class TLogCapture {
public:
    TLogCapture();
    ~TLogCapture();
    QStringList Lines() const;  // "<level> <text>"
    QString Text() const { return Lines().join('\n'); }
    // The lines at a level, in order.
    QStringList At(TSynLogInfo ALevel) const;

private:
    mutable std::mutex FLock;
    QList<QPair<TSynLogInfo, QString>> FLines;
};

// The message read by Python's e-mail parser (policy=default): headers
// "subject", "from", "to", "cc", "bcc", "sender", "reply-to" (absent: null),
// "defects", "text" (the text part's content) and "attachments", a list of
// {"filename", "content_type", "data" (base64 of the bytes)}.
QJsonObject ParseWithPython(const QByteArray& AMessage);

} // namespace mailtest
