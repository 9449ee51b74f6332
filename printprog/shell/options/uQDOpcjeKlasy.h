#pragma once
// Services over parts of the options model, one narrow interface each: they
// hold the option object they answer for (not a copy) and read it at every
// call, so a changed option counts from the next call. Besides the views:
// the per-copy file names of printed forms, the carrier connection with its
// chain of credential sources, and the names of configuration files in the
// profile folders.
//
// Ownership: the views are reference counted; the option objects belong to
// the options object (TQDOpcje), which must outlive them (the main data
// module's options are never replaced while it lives). Credential sources
// hold their inner source, the coder, the dialog process and the store by
// reference count.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "framework/uCommonIntf.h"
#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uQDExecutionInfo.h"
#include "printprog/shell/uQDUtils.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>

class TQDOpcje;
class TQDOptionsAttachments;
class TQDOptionsAttachmentsPdf;
class TQDOptionsELPConnection;
class TQDOptionsELPTransfer;

class TQDDocumentAttachmentsPdfOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentPdfOptions {
    HB_CLASS(TQDDocumentAttachmentsPdfOptions, TInterfacedObject)
public:
    explicit TQDDocumentAttachmentsPdfOptions(TQDOptionsAttachmentsPdf* AOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int JPEGQuality() override;
    bool MultiThreaded() override;
    TQDAttachmentPdfPageFormat PageFormat() override;
    TQDAttachmentPNGKind PNGKind() override;
    int Resolution() override;
    bool ShowWithShell() override;

private:
    TQDOptionsAttachmentsPdf* FOptions;
};

class TQDDocumentAttachmentsOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentsOptions {
    HB_CLASS(TQDDocumentAttachmentsOptions, TInterfacedObject)
public:
    explicit TQDDocumentAttachmentsOptions(TQDOptionsAttachments* AOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Made on first request and kept.
    IPtr<IQDDocumentAttachmentPdfOptions> PdfOptions() override;
    bool ShowAttachments() override;
    bool ShowAttachmentsWithShell() override;
    QStringList ShowAttachmentsWithShellExtensions() override;
    int TimeOut() override;

private:
    TQDOptionsAttachments* FOptions;
    IPtr<IQDDocumentAttachmentPdfOptions> FPdfOptions;
};

class TQDDocumentAttachmentsReadOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentsReadOptions {
    HB_CLASS(TQDDocumentAttachmentsReadOptions, TInterfacedObject)
public:
    TQDDocumentAttachmentsReadOptions(const IPtr<IQDDocumentAttachmentsOptions>& AOptions,
                                      const IPtr<IQDExecutionInfo>& AExecutionInfo);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Off while a mail is sent from the command line.
    bool ShowAttachments() override;
    // Off during every command-line export, print and mail.
    bool ShowAttachmentsWithShell() override;

private:
    IPtr<IQDDocumentAttachmentsOptions> FOptions;
    IPtr<IQDExecutionInfo> FExecutionInfo;
};

#define QD_KLASY_IUNKNOWN(NAME)                                                                  \
    HB_CLASS(NAME, TInterfacedObject)                                                            \
public:                                                                                          \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); } \
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }                          \
    int32_t _Release() override { return TInterfacedObject::_Release(); }                        \
                                                                                                 \
private:

// ---------------------------------------------------------------- per-copy file names

class TQDDocumentsFileNamesRegistry : public TInterfacedObject, public virtual IQDDocumentsFileNames {
    QD_KLASY_IUNKNOWN(TQDDocumentsFileNamesRegistry)
public:
    // A second registration of an id replaces the first.
    void Add(const QString& ADocumentId, TQDFileNamesOptionsFactoryFnc AFactoryFnc) override;
    IPtr<IQDFileNamesOptions> FileOptions(const QString& ADocumentId) override;

private:
    QHash<QString, TQDFileNamesOptionsFactoryFnc> FFactories;
};

class TQDFileNamesOptionsStrings : public TInterfacedObject, public virtual IQDFileNamesOptions {
    QD_KLASY_IUNKNOWN(TQDFileNamesOptionsStrings)
public:
    // One "<copy>=<file>" a line.
    explicit TQDFileNamesOptionsStrings(const QString& AText);
    QString FileName(int ACopy) override;

private:
    QStringList FLines;
};

// ---------------------------------------------------------------- carrier

class TQDELPTransferOptions : public TInterfacedObject, public virtual IQDELPTransferOptions {
    QD_KLASY_IUNKNOWN(TQDELPTransferOptions)
public:
    explicit TQDELPTransferOptions(TQDOptionsELPTransfer* AOptions) : FOptions(AOptions) {}
    bool ExportCorrectChars() override;
    TELPImportDefaultCommodity ImportFindDefaultCommodity() override;

private:
    TQDOptionsELPTransfer* FOptions;
};

// What the carrier client connects with: the connection options, the proxy
// of the network options and the login of the credential chain, all read at
// each call.
class TQDELPConnectionOptions : public TInterfacedObject, public virtual IELPSystemConnectionOptions {
    QD_KLASY_IUNKNOWN(TQDELPConnectionOptions)
public:
    TQDELPConnectionOptions(TQDOptionsELPConnection* AOptions, IPtr<IQDNetworkConnectionOptions> ANetwork,
                            IPtr<IELPCredentials> ACredentials);
    QString BehalfOfCountryCode() override;
    QString BehalfOfRegon() override;
    int32_t BehalfOfOrganizationalUnit() override;
    QString ProxyHost() override { return FNetwork->ProxyHost(); }
    QString ProxyPort() override { return FNetwork->ProxyPort(); }
    QString ProxyUserName() override { return FNetwork->ProxyUserName(); }
    QString ProxyPassword() override { return FNetwork->ProxyPassword(); }
    QString ServerAddress() override;
    uint32_t TimeOut() override;
    // edLOC for a forwarder, else edCLT.
    TELPDomain UserDomain() override;
    QString UserName() override { return FCredentials->UserLogin(); }
    QString UserPassword() override { return FCredentials->UserPassword(); }
    // The options hold none.
    QString ExtraCAFile() override { return QString(); }
    IELPCredentials* Credentials() const { return FCredentials.get(); }

private:
    TQDOptionsELPConnection* FOptions;
    IPtr<IQDNetworkConnectionOptions> FNetwork;
    IPtr<IELPCredentials> FCredentials;
};

// ---------------------------------------------------------------- credential sources

// The configured login: ServerUserName and the decoded ServerPassword.
class TQDELPCredentialsOptions : public TInterfacedObject, public virtual IELPCredentials {
    QD_KLASY_IUNKNOWN(TQDELPCredentialsOptions)
public:
    explicit TQDELPCredentialsOptions(TQDOptionsELPConnection* AOptions) : FOptions(AOptions) {}
    QString UserLogin() override;
    QString UserPassword() override;
    // The configured password stays.
    void UserPasswordClear() override {}

private:
    TQDOptionsELPConnection* FOptions;
};

// The login the editor handed over privately at start.
class TQDELPCredentialsCommandLineParams : public TInterfacedObject, public virtual IELPCredentials {
    QD_KLASY_IUNKNOWN(TQDELPCredentialsCommandLineParams)
public:
    explicit TQDELPCredentialsCommandLineParams(IPtr<IQDCommandLineParams> AParams) : FParams(std::move(AParams)) {}
    QString UserLogin() override { return FParams->GetELPUserName(); }
    QString UserPassword() override { return FParams->GetELPPassword(); }
    // Forgets the handed-over password for the rest of the run.
    void UserPasswordClear() override { FParams->ELPCredentialsPasswordClear(); }

private:
    IPtr<IQDCommandLineParams> FParams;
};

// Asks the user, proposing the login entered last or the inner source's.
// Each login-password pair asks once: UserLogin and UserPassword each take
// their part of the answer and empty it.
class TQDELPCredentialsAsk : public TInterfacedObject, public virtual IELPCredentials {
    QD_KLASY_IUNKNOWN(TQDELPCredentialsAsk)
public:
    TQDELPCredentialsAsk(IPtr<IELPCredentials> AInner, IPtr<IQDPasswordCoder> ACoder,
                         IPtr<IELPCredentialsReadProcess> AReadProcess);
    ~TQDELPCredentialsAsk() override;
    QString UserLogin() override;
    QString UserPassword() override;
    void UserPasswordClear() override;
    IELPCredentials* Inner() const { return FInner.get(); }

private:
    void Ask();
    IPtr<IELPCredentials> FInner;
    IPtr<IQDPasswordCoder> FCoder;
    IPtr<IELPCredentialsReadProcess> FReadProcess;
    TELPCredentialsData FData;  // the password coded
    QString FLastLogin;
};

// The current time in UTC (a summer-time change does not move a period).
using TQDClock = std::function<QDateTime()>;
QDateTime QDClockUtc();

// The shared store of the login asked last, with its time.
class TELPCredentialsWithTime : public TInterfacedObject, public virtual IELPCredentialsWithTime {
    QD_KLASY_IUNKNOWN(TELPCredentialsWithTime)
public:
    explicit TELPCredentialsWithTime(IPtr<IQDPasswordCoder> ACoder) : FCoder(std::move(ACoder)) {}
    ~TELPCredentialsWithTime() override;
    QString UserLogin() override { return FUserLogin; }
    QString UserPassword() override;
    // Empties login and password (the bytes overwritten) and the time.
    void UserPasswordClear() override;
    QDateTime GetDateTime() override { return FDateTime; }
    bool HasData() override { return FDateTime.isValid(); }
    void SetDateTime(const QDateTime& AValue) override { FDateTime = AValue; }
    void SetUserLogin(const QString& AValue) override { FUserLogin = AValue; }
    void SetUserPasword(const QString& AValue) override;

private:
    IPtr<IQDPasswordCoder> FCoder;
    QString FUserLogin;
    QString FUserPassword;  // coded
    QDateTime FDateTime;
};

// Answers from the store; asks the inner (asking) source again when the
// store is older than the time-out.
class TQDELPCredentialsTimeOut : public TInterfacedObject, public virtual IELPCredentials {
    QD_KLASY_IUNKNOWN(TQDELPCredentialsTimeOut)
public:
    TQDELPCredentialsTimeOut(IPtr<IELPCredentials> AAsk, int ATimeOutSeconds, IPtr<IELPCredentialsWithTime> AStore,
                             TQDClock AClock = QDClockUtc);
    QString UserLogin() override;
    QString UserPassword() override;
    void UserPasswordClear() override;
    IELPCredentials* Inner() const { return FAsk.get(); }

private:
    void Refresh();
    IPtr<IELPCredentials> FAsk;
    int FTimeOut;
    IPtr<IELPCredentialsWithTime> FStore;
    TQDClock FClock;
};

// What a chain is built from; each getter is called only when the chain
// needs its piece.
struct TQDELPCredentialsSources {
    IPtr<IQDCommandLineParams> Params;          // null: nothing handed over
    TQDOptionsELPConnection* Options = nullptr; // the carrier-connection options
    std::function<IPtr<IELPCredentialsReadProcess>()> ReadProcess;
    std::function<IPtr<IQDPasswordCoder>()> Coder;
    std::function<IPtr<IELPCredentialsWithTime>()> Store;
    TQDClock Clock = QDClockUtc;
};

// The chain for the hand-over and CredentialsKind of this moment: a full
// hand-over alone; else the handed-over login or the configured one, asked
// about with ckAskEverytime, asked about for CredentialsTimeOut seconds
// through the store with ckAskForPeriod.
IPtr<IELPCredentials> QDELPCredentialsChain(const TQDELPCredentialsSources& ASources);
// The class names of a chain, outermost first, joined by " > ".
QString QDELPCredentialsChainText(IELPCredentials* AChain);

// ---------------------------------------------------------------- configuration file names

// Refuses a document id or file name that would leave its folder.
void QDCheckDocumentFileName(const QString& AName);

class TQDConfigFileNames : public TInterfacedObject, public virtual IQDConfigFileNames {
    QD_KLASY_IUNKNOWN(TQDConfigFileNames)
public:
    explicit TQDConfigFileNames(IPtr<ICommonParametryPliki> APliki) : FPliki(std::move(APliki)) {}
    QString MainFormBarsLayout() override;

private:
    IPtr<ICommonParametryPliki> FPliki;
};

class TQDDocumentViewConfigFileNames : public TInterfacedObject, public virtual IQDDocumentViewConfigFileNames {
    QD_KLASY_IUNKNOWN(TQDDocumentViewConfigFileNames)
public:
    TQDDocumentViewConfigFileNames(IPtr<ICommonParametryPliki> APliki, IPtr<IQDParams> AParams)
        : FPliki(std::move(APliki)), FParams(std::move(AParams))
    {
    }
    QString FileNameRestore(const QString& ADocumentFileName) override;
    QString FileNameSave(const QString& ADocumentFileName) override;

private:
    IPtr<ICommonParametryPliki> FPliki;
    IPtr<IQDParams> FParams;
};

class TQDDocumentDefaultDataFileNames : public TInterfacedObject, public virtual IQDDocumentDefaultDataFileNames {
    QD_KLASY_IUNKNOWN(TQDDocumentDefaultDataFileNames)
public:
    explicit TQDDocumentDefaultDataFileNames(IPtr<ICommonParametryPliki> APliki) : FPliki(std::move(APliki)) {}
    QString DefaultDataFileName(const QString& ADocumentId) override;

private:
    IPtr<ICommonParametryPliki> FPliki;
};

inline const QString QDMainFormBarsLayoutFileName = QStringLiteral("QD_MainForm_Bars_Layout.ini");

// Registers the R27 list's graphic files per copy: a factory that reads
// WykazR2x.PlikiGraficznePlain of the options AOpcje gives at each call.
void QDPrepareFileNames(IQDDocumentsFileNames* ARegistry, std::function<TQDOpcje*()> AOpcje);

// The registered implementations, from the service locator (its error when
// none is registered).
IPtr<IQDELPTransferOptions> IQDELPTransferOptionsIntf();
IPtr<IQDPasswordCoder> IQDPasswordCoderIntf();
IPtr<IQDConfigFileNames> IQDConfigFileNamesIntf();
