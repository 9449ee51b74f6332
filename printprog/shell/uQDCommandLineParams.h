#pragma once
// The print program's arguments, read once per run, and the batch result
// (process exit code and an optional one-line result file).

#include "platform/rtti/Interfaces.h"
#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uELPConnectionOptionsIntf.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>


enum TFileSendFormat { fsfGraphic, fsfNative };
using TFileSendFormats = unsigned; // bit (1 << TFileSendFormat)
constexpr TFileSendFormats FileSendFormat(TFileSendFormat f) { return 1u << f; }

struct IQDFileToOpenParams : virtual IInterface {
    HB_INTERFACE_NAMED(IQDFileToOpenParams)
    virtual QString GetFileAlias() = 0;
    virtual QString GetFileName() = 0;
};

struct IQDFileToSendParams : virtual IInterface {
    HB_INTERFACE_NAMED(IQDFileToSendParams)
    virtual QString GetFileAlias() = 0;
    virtual TFileSendFormats GetFileFormat() = 0;
    virtual QString GetFileName() = 0;
    virtual QString GetMessageRecipient() = 0;
    virtual QString GetMessageSubject() = 0;
};

// IQDParams: documents/contract/uELPConnectionOptionsIntf.h

struct IQDCommandLineParams : virtual IQDParams {
    HB_INTERFACE(IQDCommandLineParams, "{D1839560-8413-4652-B787-B74B78EDB409}")
    virtual QString GetELPUserName() = 0;
    // Decoded on each call; the caller wipes its copy when done.
    virtual QString GetELPPassword() = 0;
    virtual QString GetExportToFileName() = 0;
    virtual QList<IPtr<IQDFileToOpenParams>> GetFilesToOpen() = 0;
    virtual const QStringList& GetFilesToPrint() = 0;
    virtual const QList<IPtr<IQDFileToSendParams>>& GetFilesToSend() = 0;
    virtual QString GetResultFileName() = 0;
    virtual QString GetTemplateName() = 0;
    virtual bool BatchMode() = 0;
    virtual QString DocumentNewId() = 0;
    virtual void ELPCredentialsPasswordClear() = 0;
    virtual TQDOpenMode FilesOpenMode() = 0;
    virtual bool HasELPCredentials() = 0;
    virtual bool HasFilesToShow() = 0;
    virtual QString HostId() = 0;
    virtual bool SaveAfterPrint() = 0;
};

struct IQDAppResult : virtual IInterface {
    HB_INTERFACE(IQDAppResult, "{6FED5948-CB69-4990-966B-73563F2C9C29}")
    virtual void SaveResult(int AExitCode, const QString& AMessage) = 0;
};

class TQDFileToOpenParams : public TInterfacedObject, public virtual IQDFileToOpenParams {
    HB_CLASS(TQDFileToOpenParams, TInterfacedObject)
public:
    TQDFileToOpenParams(const QString& fileName, const QString& alias) : FFileName(fileName), FFileAlias(alias) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFileAlias() override { return FFileAlias; }
    QString GetFileName() override { return FFileName; }

private:
    QString FFileName;
    QString FFileAlias;
};

class TQDFileToSendParams : public TInterfacedObject, public virtual IQDFileToSendParams {
    HB_CLASS(TQDFileToSendParams, TInterfacedObject)
public:
    TQDFileToSendParams(const QString& fileName, const QString& alias, TFileSendFormats formats,
                        const QString& recipient, const QString& subject)
        : FFileName(fileName), FFileAlias(alias), FFormats(formats), FRecipient(recipient), FSubject(subject) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFileAlias() override { return FFileAlias; }
    TFileSendFormats GetFileFormat() override { return FFormats; }
    QString GetFileName() override { return FFileName; }
    QString GetMessageRecipient() override { return FRecipient; }
    QString GetMessageSubject() override { return FSubject; }

private:
    QString FFileName, FFileAlias;
    TFileSendFormats FFormats;
    QString FRecipient, FSubject;
};

// One instance per run (a container singleton). The arguments are parsed on
// the first call that needs them.
//
// The carrier-service credentials never travel as argument text: the starter
// names, with the switch "ELPCredentials:", either an inherited descriptor
// ("fd:N", a pipe) or a file readable by its owner only; it holds the user
// name and the password as two UTF-8 lines. A file is removed once read.
// Only the encoded password is kept; plain copies are wiped.
class TQDCommandLineParams : public TInterfacedObject, public virtual IQDCommandLineParams {
    HB_CLASS(TQDCommandLineParams, TInterfacedObject)
public:
    // The program's own arguments (the application's, when there is one).
    TQDCommandLineParams();
    // args[0] is the program path, as the platform gives it.
    explicit TQDCommandLineParams(const QStringList& args);
    ~TQDCommandLineParams() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool GetModeAdmin() override;
    QString GetELPUserName() override;
    QString GetELPPassword() override;
    QString GetExportToFileName() override;
    QList<IPtr<IQDFileToOpenParams>> GetFilesToOpen() override;
    const QStringList& GetFilesToPrint() override;
    const QList<IPtr<IQDFileToSendParams>>& GetFilesToSend() override;
    QString GetResultFileName() override;
    QString GetTemplateName() override;
    bool BatchMode() override;
    QString DocumentNewId() override;
    void ELPCredentialsPasswordClear() override;
    TQDOpenMode FilesOpenMode() override;
    bool HasELPCredentials() override;
    bool HasFilesToShow() override;
    QString HostId() override;
    bool SaveAfterPrint() override;

    // Lines about arguments that were not recognised, joined by CR LF.
    QString ParamsPrepareMessage() const { return FParamsPrepareMessage; }
    // The switches the program does not know: a usage error.
    const QStringList& UnknownSwitches() const { return FUnknown; }
    // Takes the credentials over: plain bytes are wiped before returning.
    void SetELPCredentials(const QString& userName, QByteArray& password);

private:
    void Prepare();
    bool TakeFiles(const QStringList& args, int& index);
    bool TakeSend(const QStringList& args, int& index, const QString& fileName);
    void ReadCredentials(const QString& source);
    void Refuse(const QString& line);

    QStringList FArgs;
    QString FDocumentNewId;
    TQDOpenMode FFilesOpenMode = omEdit;
    QList<IPtr<IQDFileToOpenParams>> FFilesToOpen;
    QStringList FFilesToPrint;
    QList<IPtr<IQDFileToSendParams>> FFilesToSend;
    QString FHostId;
    bool FModeAdmin = false;
    QString FTemplateName;
    QByteArray FELPUserName;      // UTF-8
    QByteArray FELPPasswordCoded; // the password-with-key form
    QString FExportFileName;
    bool FParamsPrepared = false;
    QString FParamsPrepareMessage;
    QStringList FRefused;
    QStringList FUnknown;
    QString FResultFileName;
    bool FSaveAfterPrint = false;
};

// Writes the batch result. A new object at each resolution.
class TQDAppResult : public TInterfacedObject, public virtual IQDAppResult {
    HB_CLASS(TQDAppResult, TInterfacedObject)
public:
    explicit TQDAppResult(IPtr<IQDCommandLineParams> params) : FParams(std::move(params)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Sets the process exit code; with a result file, writes exactly the
    // message and CR LF in the ANSI code page, replacing the file atomically;
    // without one, a failure's message goes to standard error.
    void SaveResult(int AExitCode, const QString& AMessage) override;

private:
    IPtr<IQDCommandLineParams> FParams;
};

// The exit code of a run that named a file which does not exist.
constexpr int QDExitFileNotFound = 2;
// The exit code of a command line with a switch the program does not know
// (nothing is done), as sysexits' EX_USAGE.
constexpr int QDExitUsage = 64;

// The first file named to open, print or send that does not exist, as the
// message "Nie znaleziono pliku: %s" (empty when every file exists). In batch
// mode the batch result gets it with QDExitFileNotFound; otherwise the caller
// shows it.
QString QDReportMissingFiles(IQDCommandLineParams& AParams, IQDAppResult& AResult);

// "Nie znaleziono pliku: %s" with the name put in literally.
QString QDFileNotFoundMessage(const QString& AFileName);

// The exit code the program ends with (0 unless a batch step failed).
int QDProcessExitCode();
void SetQDProcessExitCode(int code);

// Overwrites the bytes with zeros in a way the compiler keeps.
void WipeBytes(QByteArray& bytes);
void WipeString(QString& text);
