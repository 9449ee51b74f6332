#include "printprog/reports/mail/HbMailIcsSync.h"
#include "framework/HbStrUtils.h"
#include "framework/MsgLayer.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include <atomic>
#include <cstring>

// ---------------------------------------------------------------- credentials

namespace {

std::atomic<uint16_t> gCredentialConstant{BuiltInSmtpCredentialConstant};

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
    QByteArray plain = ScrambleCredential(AHeld);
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
void SetSmtpCredentialConstant(uint16_t AValue) { gCredentialConstant = AValue; }

uint32_t SmtpCredentialKey(uint16_t AConstant)
{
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

QString THbSendMailClientOptions::UserPasswordEncoded() const
{
    return StringToCodeStr(QString::fromLatin1(FUserPassword), false);
}

void THbSendMailClientOptions::SetUserPasswordEncoded(const QString& AValue)
{
    QByteArray held = CodeStrToRawString(AValue);
    Wipe(FUserPassword);
    FUserPassword = held;
}

void THbSendMailClientOptions::AssignTo(TPersistent* ADest) const
{
    auto* dest = dynamic_cast<THbSendMailClientOptions*>(ADest);
    if (!dest) {
        THbPersistent::AssignTo(ADest);
        return;
    }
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

void THbMailIcsSmtpFactoriesPreparator::Prepare()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IHbMailIcsSmtpAuthTypeNames>(CreateSmtpAuthTypeNames);
    c.RegisterFactory<IHbMailIcsSmtpContentTypeNames>(CreateSmtpContentTypeNames);
    c.RegisterFactory<IHbMailIcsSmtpSecurityNames>(CreateSmtpSecurityNames);
}

// ---------------------------------------------------------------- registration

void RegisterHbMailIcsSyncTypes()
{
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
