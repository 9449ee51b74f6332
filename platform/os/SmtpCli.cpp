/*
 * Sends one mail message by running a libcurl easy handle through a whole SMTP dialogue.
 * TSyncSmtpCli::Send checks the settings and addresses, builds the URL, sets the options and
 * blocks in easy_perform. Meanwhile three callbacks share the TDialogue on Send's stack:
 * DebugCallback cuts the trace into lines and follows commands and replies, ReadCallback hands
 * over the message, and ProgressCallback watches for silence. Afterwards Send turns what TDialogue
 * gathered into the status code, failed step and error text.
 */
#include "platform/os/SmtpCli.h"
#include "platform/rtl/Exceptions.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cstring>
#include "platform/os/CurlLib.h"
#include <arpa/inet.h>
#include <netdb.h>

namespace {

// A client copies this into TimeoutMs when it is constructed, so a change reaches only clients
// made later.
std::atomic<int> gStepTimeoutMs{15000};


// A port number, or the number of a service name ("submission").
int PortNumber(const QString& APort)
{
    bool ok = false;
    const int n = APort.trimmed().toInt(&ok);
    // A number out of range is refused here and not tried as a service name: "70000" gives -1.
    if (ok)
        return n >= 1 && n <= 65535 ? n : -1;
    const QByteArray name = APort.trimmed().toLatin1();
    // The C lookup would stop at an embedded null and find the port of a shorter name.
    if (name.isEmpty() || name.contains('\0'))
        return -1;
    // The reentrant lookup keeps its strings in the local buffer; one too small for the entry
    // gives an error and so -1.
    struct servent entry;
    struct servent* found = nullptr;
    char buffer[1024];
    if (getservbyname_r(name.constData(), "tcp", &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return -1;
    // s_port is in network byte order: on a little-endian machine 587 (0x024B) is stored as
    // 0x4B02, or 19202, until ntohs swaps it.
    return ntohs(uint16_t(found->s_port));
}

QString EhloDomain()
{
    const QString name = QSysInfo::machineHostName();
    // The name becomes the path of the URL, from which libcurl takes the EHLO argument. A host
    // name with an underscore, for example, does not match and is announced as localhost.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return valid.match(name).hasMatch() ? name : QStringLiteral("localhost");
}

void Wipe(QByteArray& ABytes)
{
    // A plain memset just before the release could be optimised away. data() detaches a shared
    // array, so the original bytes are wiped only when ABytes is their sole owner.
    if (!ABytes.isEmpty())
        explicit_bzero(ABytes.data(), size_t(ABytes.size()));
    ABytes.clear();
}

} // namespace

int SmtpStepTimeoutMs() { return gStepTimeoutMs.load(); }
void SetSmtpStepTimeoutMs(int AValue) { gStepTimeoutMs = AValue > 0 ? AValue : 15000; }

QByteArray SmtpServerUrl(const TSmtpCliSettings& AOptions, QString* AError)
{
    const QString host = AOptions.Host.trimmed();
    // The pattern keeps '/', '@', ':' and spaces out of the URL, where they would change which
    // part is read as host, user or port.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?$"));
    QString urlHost;
    unsigned char addr[16];
    // Characters outside Latin-1 turn into '?' here, so such a host is no address, and the pattern
    // then refuses it too.
    const QByteArray hostBytes = host.toLatin1();
    if (inet_pton(AF_INET, hostBytes.constData(), addr) == 1)
        urlHost = host;
    else if (inet_pton(AF_INET6, hostBytes.constData(), addr) == 1)
        urlHost = '[' + host + ']';
    else if (hostName.match(host).hasMatch())
        urlHost = host;
    else {
        if (AError)
            *AError = host.isEmpty() ? QStringLiteral("Nie podano adresu serwera SMTP.")
                                     : QStringLiteral("Nieprawidłowy adres serwera SMTP: %1").arg(host);
        return QByteArray();
    }
    const int port = PortNumber(AOptions.Port);
    if (port < 0) {
        if (AError)
            *AError = QStringLiteral("Nieprawidłowy port serwera SMTP: %1").arg(AOptions.Port);
        return QByteArray();
    }
    const QString scheme = AOptions.Security == smtpSecImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3/%4").arg(scheme, urlHost).arg(port).arg(EhloDomain()).toLatin1();
}

// ---------------------------------------------------------------- the dialogue as libcurl reports it

struct TSyncSmtpCli::TDialogue {
    // Client and Message are borrowed from the running Send and are valid only until it returns.
    TSyncSmtpCli* Client = nullptr;
    const QByteArray* Message = nullptr;
    qsizetype Offset = 0;
    QElapsedTimer SinceActivity;
    bool TimedOut = false;
    // Set when Send passes credentials. Unless AuthDone has followed by the time the message is
    // asked for, ReadCallback aborts.
    bool AuthExpected = false;
    bool AuthDone = false;
    bool NoAuthAbort = false;
    // the command the server's next final reply answers ("" before the greeting)
    QString Command;
    bool DataBody = false;
    // Unfinished lines wait here between callback calls, one buffer for each direction so that the
    // two never mix.
    QByteArray InBuffer;
    QByteArray OutBuffer;
    int LastCode = 0;
    QString LastLine;
    // the first refusal: what follows (the QUIT of the closing) does not count
    int FailCode = 0;
    QString FailLine;
    TSmtpCliStep FailStep = scsConnect;
    // The step of the last command sent; a refusal copies it to FailStep.
    TSmtpCliStep Waiting = scsConnect;

    void Activity() { SinceActivity.restart(); }

    static TSmtpCliStep StepOf(const QString& ACommand)
    {
        if (ACommand == QLatin1String("EHLO")) return scsEhlo;
        if (ACommand == QLatin1String("HELO")) return scsHelo;
        if (ACommand == QLatin1String("STARTTLS")) return scsStartTls;
        if (ACommand == QLatin1String("AUTH")) return scsAuth;
        if (ACommand == QLatin1String("MAIL FROM")) return scsMailFrom;
        if (ACommand == QLatin1String("RCPT TO")) return scsRcptTo;
        if (ACommand == QLatin1String("DATA")) return scsData;
        if (ACommand == QLatin1String("QUIT")) return scsQuit;
        // Also the answer for the empty command, so the greeting is reported as scsConnect.
        return scsConnect;
    }

    void Show(const QString& ALine)
    {
        if (Client->OnDialogue)
            Client->OnDialogue(ALine);
    }

    void Sent(const QByteArray& ALine)
    {
        const QString line = QString::fromUtf8(ALine);
        // Cut at the first space, then at a colon: "MAIL FROM:<a@b>" gives "MAIL", which is mapped
        // to the two-word command below.
        const QString verb = line.section(' ', 0, 0).section(':', 0, 0).toUpper();
        QString command;
        if (verb == QLatin1String("MAIL"))
            command = QStringLiteral("MAIL FROM");
        else if (verb == QLatin1String("RCPT"))
            command = QStringLiteral("RCPT TO");
        else if (verb == QLatin1String("EHLO") || verb == QLatin1String("HELO") || verb == QLatin1String("STARTTLS")
                 || verb == QLatin1String("AUTH") || verb == QLatin1String("DATA") || verb == QLatin1String("QUIT"))
            command = verb;
        // This test comes before any line is shown, because such a line carries no verb and only
        // the AUTH before it tells that it must be hidden.
        if (Command == QLatin1String("AUTH") && command.isEmpty()) {
            // an answer to the server's challenge: credentials
            Show(QStringLiteral("> ***"));
            return;
        }
        if (command == QLatin1String("AUTH")) {
            // Each attempt has to be accepted anew. "AUTH PLAIN xyz" is shown as "> AUTH PLAIN
            // ***", while "AUTH LOGIN", with a single space, is shown whole.
            AuthDone = false;
            // the mechanism may be followed by an initial response
            Show(QStringLiteral("> ") + line.section(' ', 0, 1) + (line.count(' ') >= 2 ? QStringLiteral(" ***") : QString()));
        } else {
            Show(QStringLiteral("> ") + line);
        }
        // A line without a known verb leaves the current command and step in place.
        if (!command.isEmpty()) {
            Command = command;
            Waiting = StepOf(command);
            DataBody = false;
        }
    }

    void Received(const QByteArray& ALine)
    {
        const QString line = QString::fromUtf8(ALine);
        Show(QStringLiteral("< ") + line);
        LastLine = line;
        // "250-SIZE" is a middle line and "250 HELP" the last one; acting on both would report the
        // step twice.
        if (line.size() >= 4 && line[3] == '-')
            return;  // more lines of the reply follow
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok)
            return;
        LastCode = code;
        if (code >= 400) {
            // Only the first refusal is kept: after a 550 to RCPT TO, later errors leave FailStep
            // at scsRcptTo.
            if (!FailCode) {
                FailCode = code;
                FailLine = line;
                FailStep = Waiting;
            }
            return;  // the step failed; libcurl stops
        }
        // 334 is a challenge within AUTH, so the step is neither done nor failed yet.
        if (Command == QLatin1String("AUTH") && code == 334)
            return;
        // 354 only invites the message. Command stays "DATA", so the reply after the body is the
        // one that reports the step as done.
        if (Command == QLatin1String("DATA") && code == 354) {
            DataBody = true;
            return;
        }
        if (Command == QLatin1String("AUTH"))
            AuthDone = true;
        if (Client->OnStepDone)
            Client->OnStepDone(StepOf(Command), Command);
    }

    // libcurl gives lines, perhaps more than one per call: split at LF.
    static void Lines(QByteArray& ABuffer, const char* AData, size_t ASize, const std::function<void(const QByteArray&)>& AEach)
    {
        // Data may end in the middle of a line: "AB\r\nCD" passes on "AB" and keeps "CD" for the
        // next call.
        ABuffer.append(AData, qsizetype(ASize));
        qsizetype nl;
        while ((nl = ABuffer.indexOf('\n')) >= 0) {
            QByteArray line = ABuffer.left(nl);
            ABuffer.remove(0, nl + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            AEach(line);
        }
    }
};

namespace {

int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* d = static_cast<TSyncSmtpCli::TDialogue*>(user);
    // Every trace call restarts the clock, whatever its type, so message data and TLS records
    // count as activity too.
    d->Activity();
    switch (type) {
    case CURLINFO_HEADER_OUT:
        TSyncSmtpCli::TDialogue::Lines(d->OutBuffer, data, size, [d](const QByteArray& l) { d->Sent(l); });
        break;
    case CURLINFO_HEADER_IN:
        TSyncSmtpCli::TDialogue::Lines(d->InBuffer, data, size, [d](const QByteArray& l) { d->Received(l); });
        break;
    default:
        break;  // the message itself and TLS records are not shown
    }
    return 0;
}

size_t ReadCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* d = static_cast<TSyncSmtpCli::TDialogue*>(user);
    d->Activity();
    // Checked before any byte is copied, so without an accepted AUTH no part of the message is
    // handed to libcurl.
    if (d->AuthExpected && !d->AuthDone) {
        // the server offered no authentication: the message does not go
        d->NoAuthAbort = true;
        return CURL_READFUNC_ABORT;
    }
    const qsizetype left = d->Message->size() - d->Offset;
    // With a 16384-byte buffer, a message of 40000 bytes goes as 16384, 16384 and 7232; after that
    // 0 marks the end.
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    if (n > 0) {
        std::memcpy(buffer, d->Message->constData() + d->Offset, size_t(n));
        d->Offset += n;
    }
    return size_t(n);
}

// libcurl calls this in the thread that called Send. On the user-interface thread it also handles
// pending events for up to 50 ms, but leaves clicks and keys queued so that the user cannot start
// something else in the middle of Send.
int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* d = static_cast<TSyncSmtpCli::TDialogue*>(user);
    // The limit is on the silence since the last activity, not on the whole dialogue. A non-zero
    // return gives the same libcurl error for any abort, so TimedOut records the cause for Send.
    if (d->SinceActivity.elapsed() > d->Client->TimeoutMs || (d->Client->OnContinue && !d->Client->OnContinue())) {
        d->TimedOut = true;
        return 1;
    }
    // the user-interface thread keeps painting while the server thinks
    if (auto* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    return 0;
}

} // namespace

TSyncSmtpCli::TSyncSmtpCli() = default;

TSyncSmtpCli::~TSyncSmtpCli() = default;

bool TSyncSmtpCli::Send(const TSmtpCliSettings& ASettings, const QByteArray& AMessage)
{
    // Cleared first, so that the results describe this call only, even when it returns before
    // connecting.
    FStatusCode = 0;
    FLastResponse.clear();
    FErrorMessage.clear();
    FFailedStep = scsConnect;

    QString error;
    const QByteArray url = SmtpServerUrl(ASettings, &error);
    if (url.isEmpty()) {
        FErrorMessage = error;
        return false;
    }
    // The sender joins a copy of the recipients so that one loop checks them all. Addresses are
    // sent between '<' and '>' on a command line: a bracket would end the address early, and a
    // line break would begin another command. An empty sender passes and gives "<>".
    const QStringList envelope = QStringList(Recipients) << MailFrom;
    for (const QString& r : envelope)
        for (QChar c : r)
            if (c.unicode() < 0x20 || c == '<' || c == '>') {
                FErrorMessage = QStringLiteral("Nieprawidłowy adres: %1").arg(r.simplified());
                return false;
            }

    // The callbacks keep a pointer to this, and closing the connection can still call them, so it
    // must outlive easy_cleanup.
    TDialogue d;
    d.Client = this;
    d.Message = &AMessage;
    d.SinceActivity.start();

    // A library that cannot be loaded raises; Send turns that into an ordinary failure with the
    // exception's text.
    try {
        (void)CurlLib();   // loaded at the first message sent
    } catch (const Exception& e) {
        FErrorMessage = e.Message();
        return false;
    }
    CURL* h = CurlLib().easy_init();
    if (!h) {
        FErrorMessage = QStringLiteral("curl_easy_init");
        return false;
    }
    // Starts empty, so that text in it afterwards means libcurl wrote a detailed message.
    char errbuf[CURL_ERROR_SIZE] = {0};
    struct curl_slist* rcpt = nullptr;
    // slist_append copies each string, so the temporary may go at once; the list itself has to
    // last as long as the handle uses it.
    for (const QString& r : Recipients)
        rcpt = CurlLib().slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());
    const QByteArray from = '<' + MailFrom.toUtf8() + '>';
    const QByteArray caFile = ASettings.CAFile.toLocal8Bit();
    const int timeout = TimeoutMs > 0 ? TimeoutMs : 15000;

    CurlLib().easy_setopt(h, CURLOPT_URL, url.constData());
    CurlLib().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    CurlLib().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    CurlLib().easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // credentials never travel unprotected: with them STARTTLS is required
    const bool tlsTried = ASettings.Security == smtpSecStartTls && !ASettings.TlsRequired
                          && (ASettings.AuthType == smtpAuthNone || ASettings.UserName.isEmpty());
    // TRY goes on in plain text when the server lacks STARTTLS, ALL fails instead. With
    // TlsRequired off but a user name set and an AuthType other than smtpAuthNone, the choice is
    // therefore ALL.
    CurlLib().easy_setopt(h, CURLOPT_USE_SSL,
                     long(ASettings.Security == smtpSecNone ? CURLUSESSL_NONE : tlsTried ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    CurlLib().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate also names the host connected to.
    CurlLib().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        CurlLib().easy_setopt(h, CURLOPT_CAINFO, caFile.constData());  // the system's folder of authorities stays
    CurlLib().easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    CurlLib().easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    CurlLib().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    CurlLib().easy_setopt(h, CURLOPT_READFUNCTION, ReadCallback);
    CurlLib().easy_setopt(h, CURLOPT_READDATA, &d);
    CurlLib().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(AMessage.size()));
    // Without verbose mode libcurl does not call DebugCallback, and neither steps, refusals nor a
    // finished AUTH would be noticed.
    CurlLib().easy_setopt(h, CURLOPT_VERBOSE, 1L);
    CurlLib().easy_setopt(h, CURLOPT_DEBUGFUNCTION, DebugCallback);
    CurlLib().easy_setopt(h, CURLOPT_DEBUGDATA, &d);
    // Progress is off by default; ProgressCallback, and with it the step time-out and OnContinue,
    // depends on this 0.
    CurlLib().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    CurlLib().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    CurlLib().easy_setopt(h, CURLOPT_XFERINFODATA, &d);
    CurlLib().easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    // per step the progress callback watches; these bound what it cannot see
    CurlLib().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(timeout) * 4);
    // This option takes whole seconds, so it is rounded up: 1500 ms gives 2, and 300 ms gives 1
    // rather than 0.
    CurlLib().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((timeout + 999) / 1000));

    QByteArray user;
    QByteArray password;
    if (ASettings.AuthType != smtpAuthNone && !ASettings.UserName.isEmpty()) {
        // Indexed by TSmtpAuthType, so the entries must keep the order of that enum: smtpAuthLogin
        // is 2 and picks "AUTH=LOGIN".
        static const char* const mechanisms[] = {"", "AUTH=PLAIN", "AUTH=LOGIN", "AUTH=CRAM-MD5", "", "AUTH=NTLM", "AUTH=*"};
        user = ASettings.UserName.toUtf8();
        password = ASettings.UserPassword.toUtf8();
        CurlLib().easy_setopt(h, CURLOPT_USERNAME, user.constData());
        CurlLib().easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        CurlLib().easy_setopt(h, CURLOPT_LOGIN_OPTIONS, mechanisms[ASettings.AuthType]);
        d.AuthExpected = true;
    }

    const CURLcode rc = CurlLib().easy_perform(h);
    // libcurl has its own copies; ours go now
    Wipe(user);
    Wipe(password);
    // The cleanup comes before the list is freed and while d, url, from and errbuf still exist,
    // because the handle may use them until it is closed.
    CurlLib().easy_cleanup(h);  // closes the connection (QUIT when it is still sound)
    CurlLib().slist_free_all(rcpt);

    // A recorded refusal alone is no failure: libcurl may recover, as when HELO follows a refused
    // EHLO, and the message still goes out.
    if (rc == CURLE_OK && !d.NoAuthAbort)
        return true;
    // the step the server refused, not the QUIT that closed the dialogue
    FFailedStep = d.FailCode ? d.FailStep : d.Waiting;
    // Without a refusal this is the last line received, which may well be a positive reply.
    FLastResponse = d.FailCode ? d.FailLine : d.LastLine;
    // Tested first, so a time-out is reported as 426 even when a refusal was recorded before it.
    if (d.TimedOut || rc == CURLE_OPERATION_TIMEDOUT) {
        FStatusCode = 426;
        FLastResponse = FErrorMessage = QStringLiteral("426 Timeout");
    } else if (d.NoAuthAbort) {
        // The abort happens while the message is being read, so the step last waited for would
        // point past the missing AUTH. The status code stays 0.
        FFailedStep = scsAuth;
        FErrorMessage = QStringLiteral("Serwer SMTP nie oferuje uwierzytelniania; wiadomość nie została wysłana.");
    } else if (d.FailCode) {
        FStatusCode = d.FailCode;
        FErrorMessage = d.FailLine;
    } else {
        // The buffer's text is more exact than the general one for the code, which serves when the
        // buffer is empty.
        FErrorMessage = *errbuf ? QString::fromUtf8(errbuf) : QString::fromUtf8(CurlLib().easy_strerror(rc));
    }
    return false;
}

bool TSyncSmtpCli::SendToFile(const QString& AFileName, const QByteArray& AMessage)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, f.errorString()));
    // The flush brings out errors of buffered data, so that a full disk gives false here instead
    // of going unnoticed at closing.
    return f.write(AMessage) == AMessage.size() && f.flush();
}
