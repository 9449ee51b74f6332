#pragma once
// The processes behind the main window's document commands (R27/R28
// generation, weighing import, saved view settings, default data), the
// print preview of an edited workbook, the progress window the carrier
// commands report to, and the temporary files their prints go to.
//
// Ownership: processes are reference counted and hold the services given
// at construction; what they work on (the active workbook and window) is
// asked anew at every call, never kept. The preview preparation holds its
// view-model and file service and refers to its view while the view's form
// lives; the zoom callback is the main window, which outlives the views.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "framework/HbProcesses.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

inline constexpr const char* SQDViewConfigRemoveConfirmation = "QD_DOCUMENT_VIEW_CONFIG_REMOVE_CONFIRMATION";
inline constexpr const char* SQDDefaultDataSaveConfirmation = "QD_DOKUMENT_DANE_ZAPISZ_JAKO_DOMYSLNE_POTWIERDZENIE";
inline constexpr const char* SQDDefaultDataDeleteProposedId = "ltELPDocCountry";
inline constexpr const char* SQDDefaultDataDeleteCaption = "Wybór dokumentu do usunięcia danych domyślnych";

// Service ids of the three processes the window resolves by class.
inline constexpr const char* SQDViewConfigRemoveProcessId = "TQDDocumentViewConfigRemoveProcess";
inline constexpr const char* SQDDefaultDataSaveProcessId = "TQDDocumentDefaultDataSaveProcess";
inline constexpr const char* SQDDefaultDataDeleteProcessId = "TQDDocumentDefaultDataDeleteActionProcess";

// A new, empty, owner-only file in the temporary folder with the extension
// (".pdf"), under a name no other run shares; the caller removes it.
QString QDNewTemporaryFile(const QString& AExtension);

// A process of the active workbook: the current-workbook service given, or
// (when none is) the container's, else the main window's, asked at each call.
class TQDWorkbookProcessBase : public THbCustomProcess {
    HB_CLASS(TQDWorkbookProcessBase, THbCustomProcess)
public:
    explicit TQDWorkbookProcessBase(const IPtr<IDocumentCurrentWorkbookVM>& ACurrent) : FCurrent(ACurrent) {}

protected:
    IPtr<IDocumentWorkbookVM> ViewModel() const;
    IPtr<IDocumentCurrentWorkbookVM> FCurrent;
};

class TQDGenerateR27Process : public TQDWorkbookProcessBase {
    HB_CLASS(TQDGenerateR27Process, TQDWorkbookProcessBase)
public:
    using TQDWorkbookProcessBase::TQDWorkbookProcessBase;
    bool Available() override;
    void Execute() override;
};

class TQDWeightDataImportProcess : public TQDWorkbookProcessBase {
    HB_CLASS(TQDWeightDataImportProcess, TQDWorkbookProcessBase)
public:
    using TQDWorkbookProcessBase::TQDWorkbookProcessBase;
    bool Available() override;
    void Execute() override;
};

class TQDDocumentDefaultDataSaveProcess : public TQDWorkbookProcessBase {
    HB_CLASS(TQDDocumentDefaultDataSaveProcess, TQDWorkbookProcessBase)
public:
    using TQDWorkbookProcessBase::TQDWorkbookProcessBase;
    bool Available() override;
    // Asks the confirmation first.
    void Execute() override;
};

// Runs on the workbook view of the main window's active child window (the
// window given, or the container's main window asked at each call).
class TQDDocumentViewConfigProcessBase : public THbCustomProcess {
    HB_CLASS(TQDDocumentViewConfigProcessBase, THbCustomProcess)
public:
    explicit TQDDocumentViewConfigProcessBase(const IPtr<IQDMainWindowChildren>& AWindows) : FWindows(AWindows) {}
    bool Available() override;

protected:
    IPtr<IDocumentWorkbookView> View() const;
    IPtr<IQDMainWindowChildren> FWindows;
};

class TQDDocumentViewConfigSaveProcess : public TQDDocumentViewConfigProcessBase {
    HB_CLASS(TQDDocumentViewConfigSaveProcess, TQDDocumentViewConfigProcessBase)
public:
    using TQDDocumentViewConfigProcessBase::TQDDocumentViewConfigProcessBase;
    void Execute() override;
};

class TQDDocumentViewConfigRemoveProcess : public TQDDocumentViewConfigProcessBase {
    HB_CLASS(TQDDocumentViewConfigRemoveProcess, TQDDocumentViewConfigProcessBase)
public:
    using TQDDocumentViewConfigProcessBase::TQDDocumentViewConfigProcessBase;
    // Asks the confirmation first.
    void Execute() override;
};

// Chooses a document type and deletes its saved default data.
class TQDDocumentDefaultDataDeleteActionProcess : public THbCustomProcess {
    HB_CLASS(TQDDocumentDefaultDataDeleteActionProcess, THbCustomProcess)
public:
    void Execute() override;
};

// The print preview of the edited workbook inside its editor: the
// view-model's print data loaded as preview documents; also the refresh
// process the view runs to make it again.
class TQDDocumentPrintPreviewPrepare : public TInterfacedObject, public virtual IDocumentPrintPreviewProcess {
    HB_CLASS(TQDDocumentPrintPreviewPrepare, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocumentPrintPreviewPrepare(const IPtr<IDocumentWorkbookView>& AView,
                                   const IPtr<IPreviewZoomChangedCallBack>& AZoomCallBack,
                                   const IPtr<IQDFileService>& AFileService, const IPtr<IDocumentWorkbookVM>& AViewModel,
                                   TComponent* ADocumentsOwner);
    // False (nothing done) when the view-model gives no print data.
    bool Execute(IDocumentListPtr& ADocuments) override;
    // Execute, then the first document's preview into the view.
    bool Show();

private:
    // The view holds this object as its refresh process: this one holds the
    // view only by its form, so neither keeps the other alive.
    IDocumentWorkbookView* FView;
    QPointer<QWidget> FForm;
    IPtr<IPreviewZoomChangedCallBack> FZoomCallBack;
    IPtr<IQDFileService> FFileService;
    IPtr<IDocumentWorkbookVM> FViewModel;
    TComponent* FDocumentsOwner;
};

// A progress window: modeless, no cancel button, shown from Start to Stop
// (never on a platform nobody sees). The window belongs to this object.
class TQDProgressWindow : public TInterfacedObject, public virtual IHbProgress {
    HB_CLASS(TQDProgressWindow, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TQDProgressWindow(QWidget* AParent = nullptr);
    ~TQDProgressWindow() override;
    void Error() override;
    uint32_t GetPosition() override { return FPosition; }
    uint32_t GetStep() override { return FStep; }
    uint32_t GetTotal() override { return FTotal; }
    void SetInfo(const QString& text) override;
    IPtr<IHbProgress> SetTitle(const QString& text) override;
    void SetPosition(uint32_t value) override;
    void SetStep(uint32_t value) override { FStep = value; }
    void SetTotal(uint32_t value) override;
    void NextStep() override { SetPosition(FPosition + FStep); }
    void Start() override;
    void Stop() override;
    QString Title() const { return FTitle; }
    QString Info() const { return FInfo; }

private:
    void Show();
    QPointer<QWidget> FParent;
    QProgressDialog* FDialog = nullptr;
    QString FTitle, FInfo;
    uint32_t FPosition = 0, FStep = 1, FTotal = 0;
};

// The three processes the window resolves by class, and the progress window
// when nothing else offers one.
void RegisterMainFormProcesses();
