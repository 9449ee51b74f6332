#pragma once
// The carrier commands of the e-note editor, each a process object made for
// one command: connect with a fresh token, send the chosen notes with their
// attachments, delete them at the carrier, read their status, fetch the
// carrier's print of the active note with its attachments, test the
// connection, write the active note as carrier XML to a file. Each reports
// to the progress displays added to it and raises HbException with the
// carrier's reason on the first failure; notes done before it keep what
// the carrier answered.
//
// Ownership: reference counted; each holds the services it is given and
// nothing of a workbook between calls.

#include "documents/contract/uELPConnectionOptionsIntf.h"
#include "enote/model/uELPDocument.Intf.h"
#include "framework/HbProcesses.h"
#include "framework/ui/binding/HbShellCommon.h"
#include <functional>

struct IELPB2BConnectionFactory;
struct IHbMessageViewFactory;

inline const QString SELPConnectingInfo = QStringLiteral("Nawiązywanie połączenia z systemem ELP...");
inline const QString SELPTokenInfo = QStringLiteral("Pobrano token.");
inline const QString SELPConnectionTestInfo = QStringLiteral("Test połączenia z systemem ELP...");
inline const QString SELPConnectionNoVersion = QStringLiteral("Nie udało się nawiązać połączenia z systemem ELP.");
inline const QString SELPConnectionVersion = QStringLiteral("Nawiązano połączenie z systemem ELP wersja: %s");
inline const QString SELPConnectionLoginError = QStringLiteral(
    "Podczas łączenia z systemem ELP wystąpił błąd: \r\n%s\r\n\r\nSprawdź czy dane logowania do ELP w ustawieniach programu są poprawne.");
inline const QString SELPOperationCancelled = QStringLiteral("Operacja została przerwana przez użytkownika.");
inline const QString SELPAnswerNotPdf = QStringLiteral("Odpowiedź systemu ELP nie jest plikiem PDF.");
inline const QString SELPShipmentStatusRegistered = QStringLiteral("Rejestrowana");

// A progress display that the user can ask to stop the running command
// (the progress window's "Przerwij").
struct IHbProgressCancel : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProgressCancel)
    virtual bool Cancelled() = 0;
};

// Connections of the program's carrier options: Produce without a token,
// ProduceAndConnect with a new one and the options' behalf-of party; a
// refused login makes the credentials forget the password and raises
// SELPConnectionLoginError with the carrier's reason. Without a connection
// factory a plain client trusting the options' extra CA file is made.
class TELPSystemConnectionFactory : public TInterfacedObject, public virtual IELPSystemConnectionFactory {
    HB_CLASS(TELPSystemConnectionFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TELPSystemConnectionFactory(const IPtr<IELPSystemConnectionOptionsFactory>& AConnectionOptionsFactory,
                                const IPtr<IELPB2BConnectionFactory>& AConnectionFactory,
                                const IPtr<IELPCredentialsFactory>& ACredentialsFactory);
    IPtr<IELPB2BConnection> Produce() override;
    IPtr<IELPB2BConnection> ProduceAndConnect() override;

private:
    IPtr<IELPB2BConnection> Produce(const IPtr<IELPSystemConnectionOptions>& AOptions);
    IPtr<IELPSystemConnectionOptionsFactory> FConnectionOptionsFactory;
    IPtr<IELPB2BConnectionFactory> FConnectionFactory;
    IPtr<IELPCredentialsFactory> FCredentialsFactory;
};

// Options made by the caller (the settings page fills them), handed out as they are.
class TELPSystemConnectionOptionsDataFactory : public TInterfacedObject, public virtual IELPSystemConnectionOptionsFactory {
    HB_CLASS(TELPSystemConnectionOptionsDataFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPSystemConnectionOptionsDataFactory(const IPtr<IELPSystemConnectionOptionsData>& AData) : FData(AData) {}
    IPtr<IELPSystemConnectionOptions> Produce() override { return IPtr<IELPSystemConnectionOptions>(FData.get()); }

private:
    IPtr<IELPSystemConnectionOptionsData> FData;
};

// Every progress call goes to all displays added. Run wraps a command's
// body: the displays get Error on any failure, and a stop the user asked
// for ends with SELPOperationCancelled.
class TProgresBaseProcess : public TInterfacedObject, public virtual IELPDocumentProcess {
    HB_CLASS(TProgresBaseProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TProgresBaseProcess();
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override;
    IHbProgress* Progress() const { return FProgress.get(); }

protected:
    void Run(const std::function<void()>& ABody);
    // Raises SELPOperationCancelled when a display was asked to stop.
    void CheckCancelled();
    void Info(const QString& AText) { FProgress->SetInfo(AText); }
    void Step() { FProgress->NextStep(); }

private:
    IPtr<IHbProgressGroup> FProgress;
    QList<IPtr<IHbProgressCancel>> FCancels;
};

class TELPConnectionBaseProcess : public TProgresBaseProcess {
    HB_CLASS(TELPConnectionBaseProcess, TProgresBaseProcess)
public:
    explicit TELPConnectionBaseProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory)
        : FConnectionFactory(AConnectionFactory)
    {
    }

protected:
    // Info, step, log in, info, step.
    IPtr<IELPB2BConnection> PrepareConnection();
    // Info, log in, info, one step (the shipment commands).
    IPtr<IELPB2BConnection> Connect();
    IPtr<IELPSystemConnectionFactory> FConnectionFactory;
};

class TELPConnectionBehalfOfBaseProcess : public TELPConnectionBaseProcess {
    HB_CLASS(TELPConnectionBehalfOfBaseProcess, TELPConnectionBaseProcess)
public:
    TELPConnectionBehalfOfBaseProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory,
                                      const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
        : TELPConnectionBaseProcess(AConnectionFactory), FConnectionOptions(AConnectionOptions)
    {
    }
    // The note's consignor as the behalf-of party when the options say so;
    // else empty (the connection's own behalf-of applies).
    RawUTF8 ShipmentBehalfOf(IELPShipmentData* AData);

protected:
    IPtr<IQDELPConnectionOptions> FConnectionOptions;
};

// The shipment commands over a list of notes. With ASaveAfterSend (the
// program's "-Mode:Admin") the workbook is saved after a run without
// failure. The notes' edit view is refreshed in every case, so what the
// carrier answered for the notes done stays in the workbook.
class TELPDocumentBaseProcess : public TELPConnectionBehalfOfBaseProcess, public virtual IELPDocumentShipmentProcess {
    HB_CLASS(TELPDocumentBaseProcess, TELPConnectionBehalfOfBaseProcess)
public:
    TELPDocumentBaseProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
                            const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
        : TELPConnectionBehalfOfBaseProcess(AConnectionFactory, AConnectionOptions), FSaveAfterSend(ASaveAfterSend)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    void ExecuteAll(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) override;
    void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) override;
    void ExecuteItems(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QList<int>& AIndexes) override;
    bool SaveAfterSend() const { return FSaveAfterSend; }

protected:
    virtual void Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes) = 0;

private:
    bool FSaveAfterSend;
};

// Registers (no id yet) or replaces (the note's id) one note at the carrier
// and writes the answer into it.
class TELPShipmentSender : public TInterfacedObject, public virtual IELPShipmentSender {
    HB_CLASS(TELPShipmentSender, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPShipmentSender(const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
        : FConnectionOptions(AConnectionOptions)
    {
    }
    // A refused upload, or a first one answered without an id, raises and
    // leaves the note as it was.
    void SendShipment(const IPtr<IELPB2BShipment>& AShipment, const IPtr<IDocumentELPWorkbookVM>& AWorkbook,
                      int AIndex) override;

private:
    IPtr<IQDELPConnectionOptions> FConnectionOptions;
};

class TELPDocumentUploadProcess : public TELPDocumentBaseProcess, public virtual IELPDocumentUploadProcess {
    HB_CLASS(TELPDocumentUploadProcess, TELPDocumentBaseProcess)
public:
    TELPDocumentUploadProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
                              const IPtr<IELPShipmentSender>& ASender, const IPtr<IQDELPConnectionOptions>& AConnectionOptions)
        : TELPDocumentBaseProcess(AConnectionFactory, ASaveAfterSend, AConnectionOptions), FSender(ASender)
    {
    }

protected:
    void Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes) override;

private:
    IPtr<IELPShipmentSender> FSender;
};

class TELPDocumentDeleteProcess : public TELPDocumentBaseProcess, public virtual IELPDocumentDeleteProcess {
    HB_CLASS(TELPDocumentDeleteProcess, TELPDocumentBaseProcess)
public:
    using TELPDocumentBaseProcess::TELPDocumentBaseProcess;

protected:
    void Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes) override;
};

class TELPDocumentStatusProcess : public TELPDocumentBaseProcess, public virtual IELPDocumentStatusProcess {
    HB_CLASS(TELPDocumentStatusProcess, TELPDocumentBaseProcess)
public:
    using TELPDocumentBaseProcess::TELPDocumentBaseProcess;

protected:
    void Body(IDocumentELPWorkbookVM* AWorkbook, const QList<int>& AIndexes) override;
};

// The print and the attachments of the active note. Only an answer that
// is a PDF is written (SELPAnswerNotPdf otherwise); each attachment is
// written beside the print under the print's name with the name the
// carrier gives (its last path part, control characters dropped), and only
// files of the kinds in ELPAttachmentOpenedKinds are shown. Files are
// written whole or not at all, owner-only.
class TELPDocumentPrintPDFProcess : public TELPConnectionBehalfOfBaseProcess, public virtual IELPDocumentPrintPDFProcess {
    HB_CLASS(TELPDocumentPrintPDFProcess, TELPConnectionBehalfOfBaseProcess)
public:
    TELPDocumentPrintPDFProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory,
                                const IPtr<IQDELPConnectionOptions>& AConnectionOptions,
                                const IPtr<IHbFilePreviewView>& APreview)
        : TELPConnectionBehalfOfBaseProcess(AConnectionFactory, AConnectionOptions), FPreview(APreview)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const TELPDocumentPrintPDFOptions& AOptions) override;
    // The files written by the last run, the print first.
    const QStringList& WrittenFiles() const { return FWritten; }

private:
    IPtr<IHbFilePreviewView> FPreview;
    QStringList FWritten;
};

// ---------------------------------------------------------------- shipment groups

struct IHbBooleanResultViewFactory;

// The distinct group ids of a workbook's notes, in note order.
class TELPDocumentGroupBaseProcess : public TELPConnectionBehalfOfBaseProcess {
    HB_CLASS(TELPDocumentGroupBaseProcess, TELPConnectionBehalfOfBaseProcess)
public:
    using TELPConnectionBehalfOfBaseProcess::TELPConnectionBehalfOfBaseProcess;
    static QStringList GroupIds(IDocumentELPWorkbookVM* AWorkbook);

protected:
    // The behalf-of text of the first note.
    RawUTF8 FirstBehalfOf(IDocumentELPWorkbookVM* AWorkbook);
};

// The whole workbook as one group: the parameters asked for, the checks
// and questions before any connection, the notes the carrier does not know
// (or knows without the group flag) sent first, then the group registered
// and its id written into every note.
class TELPDocumentGroupCreateProcess : public TELPConnectionBehalfOfBaseProcess, public virtual IELPDocumentGroupCreateProcess {
    HB_CLASS(TELPDocumentGroupCreateProcess, TELPConnectionBehalfOfBaseProcess)
public:
    TELPDocumentGroupCreateProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
                                   const IPtr<IELPShipmentSender>& AShipmentSender,
                                   const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory,
                                   const IPtr<IQDELPConnectionOptions>& AConnectionOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const IPtr<IELPDocumentGroupingParams>& AParams) override;

private:
    bool Confirm(const QString& AText);
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
    IPtr<IELPShipmentSender> FShipmentSender;
    bool FSaveAfterSend;
};

// One PDF per group id beside the file name given: "<name>.<id>.<ext>"
// with "\", "/", "?" and "*" of the id made "_". Only an answer that is a
// PDF is written (SELPAnswerNotPdf otherwise).
class TELPDocumentGroupPrintProcess : public TELPDocumentGroupBaseProcess, public virtual IELPDocumentGroupPrintProcess {
    HB_CLASS(TELPDocumentGroupPrintProcess, TELPDocumentGroupBaseProcess)
public:
    TELPDocumentGroupPrintProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory,
                                  const IPtr<IQDELPConnectionOptions>& AConnectionOptions,
                                  const IPtr<IHbFilePreviewView>& APreview)
        : TELPDocumentGroupBaseProcess(AConnectionFactory, AConnectionOptions), FPreview(APreview)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const TELPGroupPrintPDFOptions& AOptions) override;
    const QStringList& FileNames() const { return FFileNames; }
    static QString GroupFileName(const QString& AFileName, const QString& AGroupId);

private:
    IPtr<IHbFilePreviewView> FPreview;
    QStringList FFileNames;
};

// Every group of the workbook deleted at the carrier after the user agrees;
// the notes keep their group flag and lose the group id.
class TELPDocumentGroupDeleteProcess : public TELPDocumentGroupBaseProcess, public virtual IELPDocumentGroupDeleteProcess {
    HB_CLASS(TELPDocumentGroupDeleteProcess, TELPDocumentGroupBaseProcess)
public:
    TELPDocumentGroupDeleteProcess(const IPtr<IELPSystemConnectionFactory>& AConnectionFactory, bool ASaveAfterSend,
                                   const IPtr<IHbBooleanResultViewFactory>& AConfirmationFactory,
                                   const IPtr<IQDELPConnectionOptions>& AConnectionOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook) override;

private:
    IPtr<IHbBooleanResultViewFactory> FConfirmationFactory;
    bool FSaveAfterSend;
};

// The file of an attachment beside the print: the print's name up to its
// last "." followed by the carrier's name reduced to a file-name part.
QString ELPAttachmentFileName(const QString& APrintFileName, const QString& AAttachment);
// The kinds of attachments opened with their program (lower-case suffixes).
const QStringList& ELPAttachmentOpenedKinds();

class TELPDocumentExporterProcess : public TInterfacedObject, public virtual IELPDocumentExporter {
    HB_CLASS(TELPDocumentExporterProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPDocumentExporterProcess(const IPtr<IHbAsceticProcess>& ANotification = nullptr) : FNotification(ANotification) {}
    // The active note as carrier XML for a file registration, text
    // corrected; the file is replaced whole or left as it was. Then the
    // notification runs.
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName) override;

private:
    IPtr<IHbAsceticProcess> FNotification;
};

// The settings page's test: log in with the options it filled, read the
// version, tell it. A refused login raises SELPConnectionLoginError, an
// empty version SELPConnectionNoVersion; the progress stops in every case.
class TELPSystemConnectionTestProcess : public TELPConnectionBaseProcess, public virtual IELPSystemConnectionTestProces {
    HB_CLASS(TELPSystemConnectionTestProcess, TELPConnectionBaseProcess)
public:
    // The connection factory is built over AOptions; without a message
    // factory the outcome is not shown (the caller reads LastVersion).
    TELPSystemConnectionTestProcess(const IPtr<IELPSystemConnectionOptionsData>& AOptions,
                                    const IPtr<IELPSystemConnectionFactory>& AConnectionFactory,
                                    const IPtr<IHbMessageViewFactory>& AMessages);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TProgresBaseProcess::ProgressAdd(AProgress); }
    IPtr<IELPSystemConnectionOptionsData> ConnectionOptions() override { return FOptions; }
    void Execute() override;
    const QString& LastVersion() const { return FLastVersion; }

private:
    IPtr<IELPSystemConnectionOptionsData> FOptions;
    IPtr<IHbMessageViewFactory> FMessages;
    QString FLastVersion;
};

// The test of options filled by hand, over the given B2B factory (null: a
// plain client) and credentials.
IPtr<TELPSystemConnectionTestProcess> ELPSystemConnectionTestCreate(const IPtr<IELPB2BConnectionFactory>& AConnections,
                                                                    const IPtr<IELPCredentialsFactory>& ACredentials,
                                                                    const IPtr<IHbMessageViewFactory>& AMessages);

// The carrier commands' services: the connection factory, the shipment
// sender, the upload, delete, status and print processes (saving after
// each under "-Mode:Admin"), the connection test, the export to a file,
// the workbook view-model factory and the consignor defaults.
void RegisterELPDocumentProcessTypes();
