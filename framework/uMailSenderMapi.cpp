/*
 * Hands a message to the desktop's mail program by running it as a child process. Send fills a
 * TMailSender and calls Execute, which builds the arguments, looks the program up, starts it and
 * waits for it to end. A missing program comes back as false, which Send turns into the not-found
 * message; failures that the program reports are raised in Execute itself. The program name is
 * shared by all senders and guarded by a mutex.
 */
#include "framework/uMailSenderMapi.h"
#include "framework/HbExcept.h"
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

QMutex gProgramLock;
QString gProgram;

// xdg-email's exit codes and what they mean.
QString HandOffError(int ACode)
{
    switch (ACode) {
    case 1: return QStringLiteral("Error in command line syntax");
    case 2: return QStringLiteral("One of the files passed on the command line did not exist");
    case 4: return QStringLiteral("The action failed");
    case 5: return QStringLiteral("No permission to read one of the files passed on the command line");
    default: return QStringLiteral("Unknown error");
    }
}

} // namespace

QString QDMsgMapiNotFound()
{
    return QStringLiteral("W systemie nie znaleziono modułu obsługującego interfejs MAPI.\r\n"
                          "Ustaw inną metodę wysyłki wiadomości e-mail w ustawieniach aplikacji.");
}

QString MailHandOffProgram()
{
    QMutexLocker lock(&gProgramLock);
    return gProgram.isEmpty() ? QStringLiteral("xdg-email") : gProgram;
}

void SetMailHandOffProgram(const QString& AProgram)
{
    // An empty name brings back the default, since MailHandOffProgram tests for it on each read.
    QMutexLocker lock(&gProgramLock);
    gProgram = AProgram;
}

QStringList TMailSender::Arguments() const
{
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), Title};
    for (const QString& f : FileNames)
        args << QStringLiteral("--attach") << f;
    QString receiver = Receiver.trimmed();
    // a MAPI address type "SMTP:" names plain mail
    if (receiver.startsWith(QLatin1String("smtp:"), Qt::CaseInsensitive))
        receiver = receiver.mid(5).trimmed();
    // Checked after the "smtp:" prefix is cut, so "SMTP:-x" is caught as well as "-x". Left in,
    // such a receiver would be read as an option.
    if (receiver.startsWith('-'))
        throw HbException(QStringLiteral("Nieprawidłowy adres odbiorcy: %s"), {receiver});
    if (!receiver.isEmpty())
        args << receiver;
    return args;
}

bool TMailSender::Execute()
{
    // Built before the program is looked up, so a bad receiver raises even where no mail program
    // exists.
    const QStringList args = Arguments();
    const QString program = QStandardPaths::findExecutable(MailHandOffProgram());
    if (program.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(program, args, QIODevice::NotOpen);
    // A program that was found but could not be started counts as missing and gives false.
    if (!p.waitForStarted(-1))
        return p.error() != QProcess::FailedToStart;
    // the mail program has the message when the hand-off ends
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit)
        return true;
    const int code = p.exitCode();
    if (code == 3)
        return false;  // no mail program to hand the message to
    // Code 4, for example, gives "xdg-email: 4: The action failed".
    if (code != 0)
        throw HbException(QStringLiteral("%s: %d: %s"), {QFileInfo(program).fileName(), code, HandOffError(code)});
    return true;
}

void TQDMailSenderMapi::Send(const QString& ATitle, const QStringList& AZalaczniki, const QString& AReceiver)
{
    auto m = std::make_unique<TMailSender>();  // freed at the end in every case
    m->Title = ATitle;
    m->FileNames = AZalaczniki;
    m->Receiver = AReceiver;
    if (!m->Execute())
        throw HbException(FMsgMapiNotFound);
}
