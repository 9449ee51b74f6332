#pragma once
// SMTP sending: the connection settings of the SMTP client
// (THbSendMailClientOptions), the display names of its authentication kinds,
// content types and connection securities, and the service that sends one
// message over SMTP (THbSendMailServiceIcsSync).
//
// Ownership: THbSendMailClientOptions is a plain value object; whoever
// creates it frees it (the print program's options own one, every sender and
// every service its own copy). The service owns the client options given to
// its constructor and its SMTP client; its message options are
// reference-counted.

#include "framework/HbClasses.h"
#include "framework/HbLoggedObject.h"
#include "framework/data/HbDataSetPersistent.h"
#include "platform/os/SmtpCli.h"
#include "printprog/reports/mail/HbServicesIntf.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// TSmtpAuthType and TSmtpSecurity: platform/os/SmtpCli.h.
enum TSmtpContentType { smtpHtml, smtpPlainText };

// ---------------------------------------------------------------- credentials

// The scrambler of the held account: the message layer's symmetric scrambler
// with a 32-bit key built from a 16-bit constant (the constant in the upper
// half, its four nibbles reversed in the lower half). Its own inverse; an
// empty text stays empty; the length is kept. Only obfuscation.
QByteArray ScrambleCredential(const QByteArray& AValue);
// The constant is a setting: stores written with another constant cannot be
// read back, so a program sets it once, before any options are read.
uint16_t SmtpCredentialConstant();
void SetSmtpCredentialConstant(uint16_t AValue);
inline constexpr uint16_t BuiltInSmtpCredentialConstant = 0x5C3Au;
uint32_t SmtpCredentialKey(uint16_t AConstant);

// ---------------------------------------------------------------- client options

class THbSendMailClientOptions : public THbPersistent {
    HB_CLASS(THbSendMailClientOptions, THbPersistent)
public:
    // AuthType smtpAuthAutoSelect, ContentType smtpPlainText, Port "587",
    // Security smtpSecStartTls; every text and the account empty.
    THbSendMailClientOptions();
    ~THbSendMailClientOptions() override;

    TSmtpAuthType AuthType() const { return FAuthType; }
    void SetAuthType(TSmtpAuthType AValue) { FAuthType = AValue; }
    TSmtpContentType ContentType() const { return FContentType; }
    void SetContentType(TSmtpContentType AValue) { FContentType = AValue; }
    const QString& HdrFrom() const { return FHdrFrom; }
    void SetHdrFrom(const QString& AValue) { FHdrFrom = AValue; }
    const QString& Host() const { return FHost; }
    void SetHost(const QString& AValue) { FHost = AValue; }
    const QString& Port() const { return FPort; }
    void SetPort(const QString& AValue) { FPort = AValue; }
    const QString& SenderName() const { return FSenderName; }
    void SetSenderName(const QString& AValue) { FSenderName = AValue; }
    TSmtpSecurity Security() const { return FSecurity; }
    void SetSecurity(TSmtpSecurity AValue) { FSecurity = AValue; }
    // A file of certificate authorities trusted besides the system's ones;
    // certificates are always verified.
    const QString& CAFile() const { return FCAFile; }
    void SetCAFile(const QString& AValue) { FCAFile = AValue; }

    // Plain on the way in and out, held scrambled (UTF-8 bytes).
    QString UserName() const;
    void SetUserName(const QString& AValue);
    QString UserPassword() const;
    void SetUserPassword(const QString& AValue);
    // The held password bytes as "#<decimal>" items; written as such, the
    // decoded bytes are held as they are (already scrambled). Bad text raises
    // the code-string errors (HbConvertError) and keeps the password.
    QString UserPasswordEncoded() const;
    void SetUserPasswordEncoded(const QString& AValue);

    bool PortStored() const { return FPort != QLatin1String(DefaultPort); }
    // What the SMTP client is given for one dialogue (the account in plain).
    TSmtpCliSettings CliSettings() const;
    static constexpr const char* DefaultPort = "587";

protected:
    // To another THbSendMailClientOptions every setting and the account; to
    // any other class the platform's assignment error.
    void AssignTo(TPersistent* ADest) const override;

private:
    TSmtpAuthType FAuthType = smtpAuthAutoSelect;
    TSmtpContentType FContentType = smtpPlainText;
    TSmtpSecurity FSecurity = smtpSecStartTls;
    QString FHdrFrom;
    QString FHost;
    QString FPort;
    QString FSenderName;
    QString FCAFile;
    QByteArray FUserName;      // scrambled
    QByteArray FUserPassword;  // scrambled
};

// ---------------------------------------------------------------- display names

struct IHbMailIcsSmtpAuthTypeNames : virtual IHbDbEnumerationNames<TSmtpAuthType> {
    HB_INTERFACE_NAMED(IHbMailIcsSmtpAuthTypeNames)
};
struct IHbMailIcsSmtpContentTypeNames : virtual IHbDbEnumerationNames<TSmtpContentType> {
    HB_INTERFACE_NAMED(IHbMailIcsSmtpContentTypeNames)
};
struct IHbMailIcsSmtpSecurityNames : virtual IHbDbEnumerationNames<TSmtpSecurity> {
    HB_INTERFACE_NAMED(IHbMailIcsSmtpSecurityNames)
};

// Not sorted by name; names 12 wide when the list is empty.
class THbMailIcsSmtpAuthTypeNames : public THbDbEnumerationNames<TSmtpAuthType>,
                                    public virtual IHbMailIcsSmtpAuthTypeNames {
public:
    THbMailIcsSmtpAuthTypeNames() : THbDbEnumerationNames<TSmtpAuthType>(12, false) {}
};
// Not sorted by name; names 15 wide when the list is empty.
class THbMailIcsSmtpContentTypeNames : public THbDbEnumerationNames<TSmtpContentType>,
                                       public virtual IHbMailIcsSmtpContentTypeNames {
public:
    THbMailIcsSmtpContentTypeNames() : THbDbEnumerationNames<TSmtpContentType>(15, false) {}
};
class THbMailIcsSmtpSecurityNames : public THbDbEnumerationNames<TSmtpSecurity>,
                                    public virtual IHbMailIcsSmtpSecurityNames {
public:
    THbMailIcsSmtpSecurityNames() : THbDbEnumerationNames<TSmtpSecurity>(30, false) {}
};

// New lists filled with the display names, in the order of the values.
IPtr<IHbMailIcsSmtpAuthTypeNames> CreateSmtpAuthTypeNames();
IPtr<IHbMailIcsSmtpContentTypeNames> CreateSmtpContentTypeNames();
IPtr<IHbMailIcsSmtpSecurityNames> CreateSmtpSecurityNames();

class THbMailIcsSmtpFactoriesPreparator {
public:
    // Registers the three display-name lists in the global container, each
    // made anew at every resolution. Called once while the program starts.
    static void Prepare();
};

// ---------------------------------------------------------------- the service

// A failed SMTP step: Code is the status code of the step's reply, 426 after
// a time-out, 0 when no status code was received.
class ESendMailError : public Exception {
public:
    ESendMailError() = default;
    ESendMailError(const QString& AMessage, int ACode) : Exception(AMessage), FCode(ACode) {}
    const char* ClassName() const override { return "ESendMailError"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "ESendMailError") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ESendMailError>(*this); }
    int Code() const { return FCode; }

private:
    int FCode = 0;
};

// Sends one message over SMTP (SmtpCli.h), writes the Part's step lines into
// the method log as the server accepts each step, and afterwards writes a
// copy of the message into a file and deletes the attachments when the
// message options ask for it. Send raises ESendMailError for a failed step;
// other errors pass unchanged.
class THbSendMailServiceIcsSync : public THbLoggedInterfacedObject, public virtual IHbSendMailService {
    HB_CLASS(THbSendMailServiceIcsSync, THbLoggedInterfacedObject)
public:
    // Owns AClientOptions from now on. Its sender name becomes the message's
    // (macros expanded) unless that is set.
    explicit THbSendMailServiceIcsSync(THbSendMailClientOptions* AClientOptions);
    ~THbSendMailServiceIcsSync() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IHbSendMailServiceOptions> GetOptions() override { return FOptions; }
    void Send() override;

    // The bytes the last Send gave the server.
    const QByteArray& MessageBytes() const { return FMessage; }

private:
    void PrepareSmtpClient();
    void PrepareSendOptions();
    void CheckSmtpResult(bool ASuccess);
    void StepDone(int AStep);

    std::unique_ptr<THbSendMailClientOptions> FClientOptions;
    IPtr<IHbSendMailServiceOptions> FOptions;
    std::unique_ptr<TSyncSmtpCli> FSmtpClient;
    QByteArray FMessage;
    QString FHdrTo;
    const THbMethodLog* FLog = nullptr;  // the running Send's log
};

// The From text of a message: "\"name\" <address>" when AFrom holds no
// double quote and the name is not blank, else AFrom as it is.
QString SendMailFromHeader(const QString& AFrom, const QString& ASenderName);

// The enumerations by their value names and THbSendMailClientOptions in the
// reflection registry.
void RegisterHbMailIcsSyncTypes();
