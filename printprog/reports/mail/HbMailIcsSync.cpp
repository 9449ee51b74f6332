/*
 * Builds a MIME message from the send options and the client options, and transmits it over SMTP
 * with a log entry for each step. Send sets the order: the client must exist before
 * PrepareSendOptions, which writes sender and recipients into it, and the saved copy and the
 * deletion of attachments follow only after a successful transmission. FLog is shared by the
 * helpers and callbacks and is set only while Send runs. The client options hold user name and
 * password in scrambled form and decode them on request. The remaining code declares the options'
 * properties and the display names of the enum values.
 */
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "framework/HbStrUtils.h"
#include "framework/HbStringLists.h"
#include "framework/MsgLayer.h"
#include "printprog/reports/mail/HbMailService.h"
#include "printprog/reports/mail/HbMimeMessage.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// ---------------------------------------------------------------- credentials

namespace {

std::atomic<uint16_t> gCredentialConstant{BuiltInSmtpCredentialConstant};

// explicit_bzero is not optimised away, as a memset on a buffer about to be released may be.
// data() first detaches a buffer shared with another QByteArray, so wiping one options object
// leaves the bytes of another that was assigned from it intact.
void Wipe(QByteArray& ABytes)
{
    if (!ABytes.isEmpty())
        explicit_bzero(ABytes.data(), size_t(ABytes.size()));
    ABytes.clear();
}

// Held bytes back to text: UTF-8 as written here; a store from a system that
// held the ANSI code page still reads.
QString HeldToString(const QByteArray& AHeld)
{
    // The same call scrambles and unscrambles, so it has to run under the constant that was in
    // force when the bytes were made.
    QByteArray plain = ScrambleCredential(AHeld);
    // The text must be built before the wipe, which empties plain.
    const QString result = IsValidUtf8(plain) ? QString::fromUtf8(plain) : AnsiToString(plain);
    Wipe(plain);
    return result;
}

QByteArray StringToHeld(const QString& AValue)
{
    QByteArray plain = AValue.toUtf8();
    QByteArray held = ScrambleCredential(plain);
    Wipe(plain);
    return held;
}

} // namespace

uint16_t SmtpCredentialConstant() { return gCredentialConstant.load(); }
// Held values decode only under the constant they were scrambled with, so a change has to come
// before any user name or password is set or loaded.
void SetSmtpCredentialConstant(uint16_t AValue) { gCredentialConstant = AValue; }

// The constant fills the upper 16 bits, and its four hex digits in reverse order fill the lower
// 16: 0x1234 gives 0x12344321.
uint32_t SmtpCredentialKey(uint16_t AConstant)
{
    // Widened to unsigned first, because a uint16_t would be promoted to a signed int, and
    // shifting 0x8000 left by 16 would overflow it.
    const uint32_t c = AConstant;
    const uint32_t reversed = ((c & 0x000F) << 12) | ((c & 0x00F0) << 4) | ((c & 0x0F00) >> 4) | ((c & 0xF000) >> 12);
    return (c << 16) | reversed;
}

QByteArray ScrambleCredential(const QByteArray& AValue)
{
    if (AValue.isEmpty())
        return QByteArray();
    return KeyStreamXor(AValue, SmtpCredentialKey(SmtpCredentialConstant()));
}

// ---------------------------------------------------------------- client options

THbSendMailClientOptions::THbSendMailClientOptions() : FPort(QString::fromLatin1(DefaultPort)) {}

THbSendMailClientOptions::~THbSendMailClientOptions()
{
    Wipe(FUserName);
    Wipe(FUserPassword);
}

QString THbSendMailClientOptions::UserName() const { return HeldToString(FUserName); }

void THbSendMailClientOptions::SetUserName(const QString& AValue)
{
    Wipe(FUserName);
    FUserName = StringToHeld(AValue);
}

QString THbSendMailClientOptions::UserPassword() const { return HeldToString(FUserPassword); }

void THbSendMailClientOptions::SetUserPassword(const QString& AValue)
{
    Wipe(FUserPassword);
    FUserPassword = StringToHeld(AValue);
}

// Encodes the held bytes as they are, still scrambled, not the plain password. fromLatin1 turns
// each byte into exactly one character, so byte values above 127 survive the step.
QString THbSendMailClientOptions::UserPasswordEncoded() const
{
    return StringToCodeStr(QString::fromLatin1(FUserPassword), false);
}

void THbSendMailClientOptions::SetUserPasswordEncoded(const QString& AValue)
{
    // The decoded bytes are already scrambled, so they are stored directly; passing them through
    // StringToHeld would scramble them a second time.
    QByteArray held = CodeStrToRawString(AValue);
    Wipe(FUserPassword);
    FUserPassword = held;
}

void THbSendMailClientOptions::AssignTo(TPersistent* ADest) const
{
    // A destination of another type is left to the base class.
    auto* dest = dynamic_cast<THbSendMailClientOptions*>(ADest);
    if (!dest) {
        THbPersistent::AssignTo(ADest);
        return;
    }
    // Has to stop self-assignment, because wiping the destination's credentials below would wipe
    // the source as well.
    if (dest == this)
        return;
    dest->FAuthType = FAuthType;
    dest->FContentType = FContentType;
    dest->FHdrFrom = FHdrFrom;
    dest->FHost = FHost;
    dest->FPort = FPort;
    dest->FSenderName = FSenderName;
    dest->FSecurity = FSecurity;
    dest->FCAFile = FCAFile;
    // The held bytes are the scrambled plain text under the one process-wide
    // key: copying them is setting the plain text again, without showing it.
    Wipe(dest->FUserName);
    dest->FUserName = FUserName;
    Wipe(dest->FUserPassword);
    dest->FUserPassword = FUserPassword;
}

// ---------------------------------------------------------------- display names

IPtr<IHbMailIcsSmtpAuthTypeNames> CreateSmtpAuthTypeNames()
{
    IPtr<IHbMailIcsSmtpAuthTypeNames> n(new THbMailIcsSmtpAuthTypeNames);
    n->AddOrUpdate(smtpAuthNone, QStringLiteral("Brak"));
    n->AddOrUpdate(smtpAuthPlain, QStringLiteral("Plain"));
    n->AddOrUpdate(smtpAuthLogin, QStringLiteral("Login"));
    n->AddOrUpdate(smtpAuthCramMD5, QStringLiteral("Cram MD5"));
    n->AddOrUpdate(smtpAuthCramSha1, QStringLiteral("Cram SHA1"));
    n->AddOrUpdate(smtpAuthNtlm, QStringLiteral("NTLM"));
    n->AddOrUpdate(smtpAuthAutoSelect, QStringLiteral("Auto wybór"));
    return n;
}

IPtr<IHbMailIcsSmtpContentTypeNames> CreateSmtpContentTypeNames()
{
    IPtr<IHbMailIcsSmtpContentTypeNames> n(new THbMailIcsSmtpContentTypeNames);
    n->AddOrUpdate(smtpHtml, QStringLiteral("HTML"));
    n->AddOrUpdate(smtpPlainText, QStringLiteral("Plain text"));
    return n;
}

IPtr<IHbMailIcsSmtpSecurityNames> CreateSmtpSecurityNames()
{
    IPtr<IHbMailIcsSmtpSecurityNames> n(new THbMailIcsSmtpSecurityNames);
    n->AddOrUpdate(smtpSecStartTls, QStringLiteral("STARTTLS (wymagane)"));
    n->AddOrUpdate(smtpSecImplicitTls, QStringLiteral("SSL/TLS"));
    n->AddOrUpdate(smtpSecNone, QStringLiteral("Brak (bez szyfrowania)"));
    return n;
}

// Passes the creating functions themselves to the container, so no name table is built at this
// point.
void THbMailIcsSmtpFactoriesPreparator::Prepare()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IHbMailIcsSmtpAuthTypeNames>(CreateSmtpAuthTypeNames);
    c.RegisterFactory<IHbMailIcsSmtpContentTypeNames>(CreateSmtpContentTypeNames);
    c.RegisterFactory<IHbMailIcsSmtpSecurityNames>(CreateSmtpSecurityNames);
}

// ---------------------------------------------------------------- registration

TSmtpCliSettings THbSendMailClientOptions::CliSettings() const
{
    TSmtpCliSettings s;
    s.Host = FHost;
    s.Port = FPort;
    s.Security = FSecurity;
    s.AuthType = FAuthType;
    // The getters decode here, so the returned settings carry both values as plain text. Send uses
    // them as a temporary for a single transmission.
    s.UserName = UserName();
    s.UserPassword = UserPassword();
    s.CAFile = FCAFile;
    return s;
}

void RegisterHbMailIcsSyncTypes()
{
    // The names carry no values of their own and count by position, so their order has to follow
    // the enumerators.
    RegisterEnumType<TSmtpAuthType>(QStringLiteral("TSmtpAuthType"),
                                    {QStringLiteral("smtpAuthNone"), QStringLiteral("smtpAuthPlain"),
                                     QStringLiteral("smtpAuthLogin"), QStringLiteral("smtpAuthCramMD5"),
                                     QStringLiteral("smtpAuthCramSha1"), QStringLiteral("smtpAuthNtlm"),
                                     QStringLiteral("smtpAuthAutoSelect")});
    RegisterEnumType<TSmtpContentType>(QStringLiteral("TSmtpContentType"),
                                       {QStringLiteral("smtpHtml"), QStringLiteral("smtpPlainText")});
    RegisterEnumType<TSmtpSecurity>(QStringLiteral("TSmtpSecurity"),
                                    {QStringLiteral("smtpSecStartTls"), QStringLiteral("smtpSecImplicitTls"),
                                     QStringLiteral("smtpSecNone")});
    using O = THbSendMailClientOptions;
    // Default, StoredIf and NotStored apply to the property named just before them, so nothing may
    // be inserted between a property and its qualifier. The plain password is marked as not
    // stored; UserPasswordEncoded is the form that gets saved.
    ClassRegistrar<O>()
        .Property<TSmtpAuthType>(QStringLiteral("AuthType"), &O::AuthType, &O::SetAuthType)
        .Default(int(smtpAuthAutoSelect))
        .Property<TSmtpContentType>(QStringLiteral("ContentType"), &O::ContentType, &O::SetContentType)
        .Default(int(smtpPlainText))
        .Property<QString>(QStringLiteral("HdrFrom"), &O::HdrFrom, &O::SetHdrFrom)
        .Property<QString>(QStringLiteral("Host"), &O::Host, &O::SetHost)
        .Property<QString>(QStringLiteral("Port"), &O::Port, &O::SetPort)
        .StoredIf([](const O* o) { return o->PortStored(); })
        .Property<QString>(QStringLiteral("SenderName"), &O::SenderName, &O::SetSenderName)
        .Property<QString>(QStringLiteral("UserName"), &O::UserName, &O::SetUserName)
        .Property<QString>(QStringLiteral("UserPassword"), &O::UserPassword, &O::SetUserPassword)
        .NotStored()
        .Property<QString>(QStringLiteral("UserPasswordEncoded"), &O::UserPasswordEncoded,
                           &O::SetUserPasswordEncoded)
        .Property<TSmtpSecurity>(QStringLiteral("Security"), &O::Security, &O::SetSecurity)
        .Default(int(smtpSecStartTls))
        .Property<QString>(QStringLiteral("CAFile"), &O::CAFile, &O::SetCAFile)
        .StoredIf([](const O* o) { return !o->CAFile().isEmpty(); });
}

// ---------------------------------------------------------------- the service

namespace {

const char* const SLogClientPrepared = "Wykonano preparację instancji klienta protokołu SMTP.";
const char* const SLogOptionsPrepared = "Wykonano preparację opcji wysyłki.";
const char* const SErrorSending = "Wystąpił błąd podczas wysyłki wiadomości.";

// The checked deletion of a file: a missing file, a refusal or a bad path
// raise EOSError with the system's reason.
void DeleteFileChecked(const QString& AFileName)
{
    const QByteArray path = QFile::encodeName(AFileName);
    if (path.isEmpty() || ::unlink(path.constData()) != 0) {
        // An empty path never reaches unlink, so errno would be left from some earlier call;
        // ENOENT is reported in its place.
        const int err = path.isEmpty() ? ENOENT : errno;
        throw EOSError(QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(strerror(err)), AFileName));
    }
}

} // namespace

// A quote in AFrom is taken as a sign that it already has a display name, so it is returned
// unchanged, as it is with a blank sender name. Otherwise the name Biuro and the sender X give
// "Biuro" <X>.
QString SendMailFromHeader(const QString& AFrom, const QString& ASenderName)
{
    if (AFrom.contains('"') || TrimIsEmpty(ASenderName))
        return AFrom;
    return QStringLiteral("\"%1\" <%2>").arg(ASenderName, AFrom);
}

// Takes ownership of AClientOptions, and null is replaced by default options. The client's sender
// name serves only as a starting value: it is copied here once, if the send options have none.
THbSendMailServiceIcsSync::THbSendMailServiceIcsSync(THbSendMailClientOptions* AClientOptions)
    : FClientOptions(AClientOptions), FOptions(new THbSendMailOptions)
{
    if (!FClientOptions)
        FClientOptions = std::make_unique<THbSendMailClientOptions>();
    if (!FClientOptions->SenderName().isEmpty() && FOptions->GetSenderName().isEmpty())
        FOptions->SetSenderName(FClientOptions->SenderName());
}

THbSendMailServiceIcsSync::~THbSendMailServiceIcsSync() = default;

void THbSendMailServiceIcsSync::PrepareSmtpClient()
{
    // The client is made on the first Send and reused by later ones.
    if (FSmtpClient)
        return;
    // Thrown before the client is created, so a refused attempt leaves none behind and the next
    // one is checked again.
    if (FClientOptions->AuthType() == smtpAuthCramSha1)
        throw ESendMailError(QStringLiteral("Rodzaj uwierzytelniania Cram SHA1 nie jest obsługiwany. Wybierz inny "
                                            "rodzaj uwierzytelniania."),
                             0);
    FSmtpClient = std::make_unique<TSyncSmtpCli>();
    // Both callbacks capture this and read FLog at each call, so they stay silent whenever no Send
    // is running.
    FSmtpClient->OnStepDone = [this](TSmtpCliStep AStep, const QString&) { StepDone(AStep); };
    FSmtpClient->OnDialogue = [this](const QString& ALine) {
        if (FLog)
            FLog->Log(sllTrace, ALine);
    };
}

// Relies on PrepareSmtpClient having made the client and on Send having set FLog; neither is
// checked here.
void THbSendMailServiceIcsSync::PrepareSendOptions()
{
    IHbSendMailServiceOptions& o = *FOptions;
    // Kept in a member because Send names these recipients in its closing log entry.
    FHdrTo = StringsJoinLines(*o.GetRecipientNameTo(), QStringLiteral(";"));
    const QString cc = StringsJoinLines(*o.GetRecipientNameCc(), QStringLiteral(";"));
    const QString bcc = StringsJoinLines(*o.GetRecipientNameBcc(), QStringLiteral(";"));

    // The envelope gets the recipients of To, Cc and Bcc, while the message below gets only To and
    // Cc. Bcc recipients therefore receive the mail without being listed in it. A mailbox named
    // twice is also added twice.
    QStringList recipients;
    for (const QString& text : {FHdrTo, cc, bcc})
        for (const QString& piece : SplitRecipients(text))
            recipients.append(MailboxAddress(piece));
    FSmtpClient->Recipients = recipients;
    // The envelope sender is the bare mailbox; the display name goes only into the From header.
    FSmtpClient->MailFrom = MailboxAddress(FClientOptions->HdrFrom());

    THbMimeMessage m;
    m.ReplyTo = o.GetReplyTo();
    m.From = SendMailFromHeader(FClientOptions->HdrFrom(), o.GetSenderName());
    m.To = FHdrTo;
    m.Cc = cc;
    m.Subject = o.GetMailSubject();
    m.Text = o.GetMailMessage();
    m.ContentType = FClientOptions->ContentType() == smtpHtml ? QStringLiteral("text/html") : QStringLiteral("text/plain");
    m.Attachments = o.GetAttachmentFileNames()->ToStringList();
    try {
        // An attachment that cannot be opened ends the sending here, before any connection is
        // made.
        FMessage = BuildMimeMessage(m);
    } catch (const EFOpenError& e) {
        // as the DATA step would: the message cannot go
        FLog->Log(sllError, e.Message());
        throw ESendMailError(QString::fromUtf8(SErrorSending), 0);
    }
}

void THbSendMailServiceIcsSync::StepDone(int AStep)
{
    if (!FLog)
        return;
    // The step number is the index, so the rows must keep the order of TSmtpCliStep. A step past
    // the end of the table is passed over without a log entry.
    static const char* const lines[] = {
        "Nawiązano połączenie z serwerem SMTP.",
        "Komunikacja z serwerem SMTP: Rozpoczęto szyfrowanie połączenia (STARTTLS).",
        "Komunikacja z serwerem SMTP: Wysłano HELO.",
        "Komunikacja z serwerem SMTP: Wysłano EHLO.",
        "Komunikacja z serwerem SMTP: Wykonano autentykację.",
        "Komunikacja z serwerem SMTP: Komunikat mail from.",
        "Komunikacja z serwerem SMTP: Komunikat recipient to.",
        "Komunikacja z serwerem SMTP: Wysłano dane wiadomości.",
        "Komunikacja z serwerem SMTP: Zakończono komunikację.",
    };
    if (AStep >= 0 && AStep < int(std::size(lines)))
        FLog->Log(sllDebug, QString::fromUtf8(lines[AStep]));
}

void THbSendMailServiceIcsSync::CheckSmtpResult(bool ASuccess)
{
    if (ASuccess)
        return;
    const int code = FSmtpClient->StatusCode();
    const QString& response = FSmtpClient->LastResponse();
    const QString& error = FSmtpClient->ErrorMessage();
    // There is no server code to show in this case, so the detail goes to the log and the
    // exception carries the general text with code 0.
    if (code <= 0) {
        if (FLog && !error.isEmpty())
            FLog->Log(sllError, error);
        throw ESendMailError(QString::fromUtf8(SErrorSending), 0);
    }
    // The server's response is added only when it differs from the error text, which avoids
    // showing the same words twice. With code 550 and "x" in both, the message ends in "550: x".
    if (response != error)
        throw ESendMailError(Exception(QStringLiteral("Wystąpił błąd: %d: %s: %s"), {code, response, error}).Message(),
                             code);
    throw ESendMailError(Exception(QStringLiteral("Wystąpił błąd: %d: %s"), {code, error}).Message(), code);
}

void THbSendMailServiceIcsSync::Send()
{
    THbMethodLog log(this, "Send");
    FLog = &log;
    // Puts FLog back to null on every way out, exceptions included. Being declared after log, it
    // is destroyed first, so FLog never points at a log that is gone.
    struct TReset {
        const THbMethodLog*& log;
        ~TReset() { log = nullptr; }
    } reset{FLog};

    PrepareSmtpClient();
    log.Log(sllDebug, QString::fromUtf8(SLogClientPrepared));
    PrepareSendOptions();
    log.Log(sllDebug, QString::fromUtf8(SLogOptionsPrepared));
    if (FSmtpClient->Recipients.isEmpty()) {
        // the RCPT TO step could only fail
        log.Log(sllError, QStringLiteral("Brak adresata wiadomości."));
        throw ESendMailError(QString::fromUtf8(SErrorSending), 0);
    }
    // Throws on failure, so the steps below run only for a message that was sent.
    CheckSmtpResult(FSmtpClient->Send(FClientOptions->CliSettings(), FMessage));
    log.Log(sllInfo, QStringLiteral("Wysłano przesyłkę na adres: %"), {FHdrTo});

    const QString copyName = FOptions->GetSaveCopyToFileName();
    // Needs both the flag and a file name; the flag alone writes nothing.
    if (FOptions->GetSaveCopyToFile() && !copyName.isEmpty()) {
        log.Log(sllDebug, QStringLiteral("Zapis kopii przesyłki do pliku: %"), {copyName});
        // Writes the same bytes that were transmitted. If this throws, the attachments are not
        // deleted.
        TSyncSmtpCli::SendToFile(copyName, FMessage);
        log.Log(sllDebug, QStringLiteral("Wykonano zapis kopii przesyłki e-mail do pliku: %"), {copyName});
    }
    if (FOptions->GetAttachmentFilesDeleteAfterSend()) {
        const QStringList files = FOptions->GetAttachmentFileNames()->ToStringList();
        for (const QString& f : files) {
            // The first file that cannot be deleted ends Send with an exception: the mail has gone
            // out by then, and the files after it stay on disk.
            DeleteFileChecked(f);
            log.Log(sllDebug, QStringLiteral("Usunięto plik załącznika: %"), {f});
        }
        log.Log(sllTrace, QStringLiteral("Zakończono usuwanie plików załączników."));
    }
}
