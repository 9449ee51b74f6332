#pragma once
// The print program's main window: document windows (tabs until the user
// tiles, cascades or restores them, then windows in the area), the recent-files
// list, the command-line batch run on the first idle turn and, once the
// window is shown, one queued command of the command server per turn.
//
// Ownership: the window owns its document windows (Qt children) and the component that
// owns the loaded report documents (FDocumentsOwner); the services it uses
// are the container's and are only referenced. Everything runs on the
// user-interface thread.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "framework/HbProcesses.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uMainFormDialogs.h"
#include "printprog/shell/uQDExecutionInfo.h"
#include "printprog/shell/uQDServer.h"
#include "printprog/shell/uQDUtils.h"
#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

struct IDocumentELPWorkbookVM;
class QComboBox;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QTimer;
class QMenu;
class QProgressDialog;
class QToolButton;

// The format the send step exports documents in: the option
// FormatDomyslnyWysylka of the main data module, this one without it or when
// it is empty.
inline const QString QDDefaultSendFormat = QStringLiteral("fePDF");
QString QDSendFormat();

// Texts of the window.
inline constexpr const char* SQDMainFormCaption = "Pressdeck ";
inline constexpr const char* SQDCannotDeleteFile = "Nie można usunąć pliku: %s";
// A new-document request naming a kind the program has no window for.
inline constexpr const char* SQDUnknownDocumentType = "Nieznany typ dokumentu: %s";
inline constexpr const char* SQDStartupException = "Podczas uruchamiana programu Pressdeck wystąpił wyjątek:\r%s";

// Whether the first idle shows the window: not for an export, not for files
// only to print or send; otherwise yes. Parses the arguments.
bool QDMainFormWillShow(IQDCommandLineParams& AParams);

// The open dialog's filters, in order.
QStringList QDOpenDialogFilters();
inline constexpr const char* SQDOpenDialogTitle = "Otwórz...";

inline constexpr const char* SQDObjRepoEditorTitle = "Edycja repozytorium obiektów";
// The carrier-XML export dialog.
inline constexpr const char* SQDExportXmlDialogTitle = "Eksport dokumentu ELP do pliku...";
inline constexpr const char* SQDExportXmlDialogFilter = "Pliki dokumentów ELP (*.xml) (*.xml)";
inline constexpr const char* SQDFolderMissing = "Folder nie istnieje: %s";
// The process of the carrier dictionaries' update, by name.
inline constexpr const char* SQDELPDictionariesUpdateProcess = "ELP_DICTIONARIES_UPDATE_PROCESS";
// The progress title of a carrier print of a note (a TELPPrintType).
QString QDCarrierPrintTitle(int APrintType);

class TFMainForm : public QMainWindow,
                   public virtual IPreviewZoomChangedCallBack,
                   public virtual IQDMainWindowChildren,
                   public virtual IQDDocumentWindowHost,
                   public virtual IDocumentCurrentWorkbookVM {
    Q_OBJECT
public:
    // A window: not counted, it lives as long as Qt keeps it.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The ini file of the window's placement and recent files ("" keeps none).
    explicit TFMainForm(const QString& AStorageFileName, QWidget* parent = nullptr);
    ~TFMainForm() override;

    void DocumentNew(const QString& ADocumentId);
    // Shows a workbook view as a document tab (IQDDocumentWindowHost).
    void DocumentWindowAdd(const IPtr<IDocumentWorkbookView>& AView, const QString& ACaption) override;
    void FileOpenCheck(const QString& AFileName, TQDOpenMode AOpenMode);
    void FileOpen(const QString& AFileName, TQDOpenMode AOpenMode, const QString& ATitle, const QString& ATemplate);
    void CommandServerStart();
    void BringAppToFront();
    // Shows a document window (a preview or a workbook editor) as the
    // current tab, captioned ACaption.
    void ShowDocumentWindow(QWidget* AForm, const QString& ACaption) { AddDocumentWindow(AForm, ACaption); }

    // The idle handler: the batch on its first run, then one queued command.
    void Idle();
    // Posts the first idle turn; the event loop runs it.
    void StartIdle();

    bool ParametryPrzetworzone() const { return FParametryPrzetworzone; }
    // The document windows' area: tabs (its tabbed view) until the user
    // tiles, cascades or restores them.
    QMdiArea* MdiArea() const { return FMdi; }
    // The document windows (their forms) in the order they were opened.
    QList<QWidget*> ChildForms() const;
    int ChildCount() const { return int(ChildForms().size()); }
    // The caption of a document window.
    QString ChildCaption(int AIndex) const;
    // The active document window's place in ChildForms, -1 when none.
    int ActiveChildIndex() const;
    QWidget* ActiveChildForm() const;
    void SetActiveChild(int AIndex);
    // Closes a document window as its close button does.
    void CloseChild(int AIndex);
    // The recent-files drop-down of the Open button.
    QMenu* LastFilesMenu() const { return FLastFilesMenu; }
    IHbLastFilesNames* LastFileNames() const { return FQDLastFileNames.get(); }
    // Rebuilds the recent-files menu from the list.
    void LastFilesChanged();
    // The action of the name ("AOpen", "APrint"...); nullptr when none.
    QAction* Action(const QString& AName) const { return FActions.value(AName); }
    // The scale box "Skala" of the preview toolbar.
    QComboBox* ScaleBox() const { return FScaleBox; }
    // The rules over the active child window (Part of every idle turn).
    void UpdateActions();
    // The navigation and scale displays.
    void UpdateNavigationDisplay();
    void UpdateScaleDisplay();
    // Applies a zoom index of the scale box to the active preview.
    void ZoomApply(int AIndex);
    // IPreviewZoomChangedCallBack: the active zoomable window's scale.
    void ZoomChanged() override;
    // IQDMainWindowChildren: the document windows, in tab order.
    QList<IPtr<IInterface>> MDIChildren() override;
    IPtr<IInterface> ActiveMDIChild() override;
    // IDocumentCurrentWorkbookVM: the active workbook editor's view-model.
    bool DocumentViewModel(IPtr<IDocumentWorkbookVM>& AViewModel) override { return ActiveWorkbook(AViewModel); }
    // Lets a test answer the dialogs: each returns true for OK (the open
    // and the carrier-XML save dialogs go to the first).
    std::function<bool(QFileDialog&)> OpenDialogExec;
    std::function<bool(QDialog&)> DialogExec;
    // The maker's address of the about box (an installation setting) and the
    // commit the build records.
    QString AboutAddress;
    QString BuildCommit;

    // Opens the files a command names, skipping those that are not there,
    // with "Plik n z m" while they load.
    void OpenFilesOfCommand(const QStringList& AFileNames);
    // The carrier prints' temporary files made so far (removed when the
    // window closes).
    const QStringList& TemporaryFiles() const { return FTemporaryFiles; }

    // The window commands of the "Okno" menu.
    void TileHorizontally();
    void TileVertically();
    void Cascade();
    void MaximizeToggle();
    void MinimizeAll();

signals:
    // The window was closed: the program's loop ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommandWaiting();
    void PostTurn();
    void Turn();
    void FirstIdle();
    void CommandLineExportToPdf();
    void CommandLineFilesOpen();
    void CommandLineDocumentNew();
    void CommandLineFilesSend();
    void CommandLineFilesPrint();
    void ExportDocuments(const IPtr<IDocument>& ACollector, const IDocumentListPtr& ADocuments);
    void AddDocumentWindow(QWidget* AForm, const QString& ACaption);
    class TProgressScope;
    void Progress(int AFile, int ACount);
    void ProgressEnd();
    void ReadPlacement();
    void SavePlacement();
    QString BarsLayoutFileName() const;
    void ReadBarsLayout();
    void SaveBarsLayout();
    void OpenFileDialog();
    void CreateActions();
    void ActiveChildChanged();
    // Each document tab's tool tip is its file's path; the tab of the window
    // shown is the current one.
    void UpdateDocumentTabs();
    bool RunDialog(QDialog& ADialog);
    template <class I>
    IPtr<I> Active() const;
    bool ActiveWorkbook(IPtr<IDocumentWorkbookVM>& AViewModel) const;
    bool ActiveELPWorkbook(IPtr<IDocumentELPWorkbookVM>& AViewModel) const;
    QMdiSubWindow* SubWindowOf(QWidget* AForm) const;
    QList<QMdiSubWindow*> ChildWindows() const;
    // False when the window refused (IDocumentCloseQuery) and stays.
    bool CloseSubWindow(QMdiSubWindow* AWindow);
    void WindowView();
    void Tile(bool AHorizontally);
    void ExportToXml();
    void PrintPreview();
    void CarrierShipment(const char* AProgressTitle, bool AAll, const TGUID& AKind);
    void CarrierPrint(int APrintType);
    void CarrierGroup(int AStep);
    QString NewTemporaryPdf();
    void GotoPage();
    void Sizing();
    void CloseAll();

    IQDCommandLineParams* Params();
    IQDFileService* FileService();
    IQDExecutionInfo* ExecutionInfo();
    IQDCommandServiceProcess* CommandService();

    QString FStorageFileName;
    QMdiArea* FMdi = nullptr;
    // the active document window, also while the main window is inactive;
    // held as a widget: a window being destroyed is no QMdiSubWindow any more
    QPointer<QWidget> FCurrent;
    QStringList FTemporaryFiles;
    // the processes of the process-bound actions, by action name
    QHash<QString, IPtr<IHbProcess>> FProcesses;
    QMenu* FLastFilesMenu = nullptr;
    QMenu* FFileMenuLastFiles = nullptr;
    QToolButton* FOpenButton = nullptr;
    QComboBox* FScaleBox = nullptr;
    QString FScaleValue;  // the scale text while the list is dropped down
    QTimer* FUpdateTimer = nullptr;
    QHash<QString, QAction*> FActions;
    QLabel* FStatus[3] = {};
    QPointer<QProgressDialog> FProgress; // "Plik n z m" while a step runs, with a display
    std::unique_ptr<TComponent> FDocumentsOwner;
    QHash<QWidget*, IPtr<IDocumentWorkbookView>> FViews; // workbook views by their form

    IPtr<IQDExecutionInfo> FExecutionInfo;
    IPtr<IQDCommandServiceProcess> FQDCommandService;
    IPtr<IQDCommandLineParams> FQDCommandLineParams;
    IPtr<IQDFileService> FQDFileService;
    IPtr<IHbLastFilesNames> FQDLastFileNames;

    bool FIdleAction = false;
    bool FParametryPrzetworzone = false;
    bool FTurnPosted = false;
    int FCommandsWaiting = 0;
    bool FClosing = false;
    bool FPlacementRestored = false;
};

// Runs whenever the recent-files list changes: rebuilds the window's menu.
class TQDLastFileNamesChangedProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TQDLastFileNamesChangedProcess, TInterfacedObject)
public:
    explicit TQDLastFileNamesChangedProcess(TFMainForm* AForm) : FForm(AForm) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;

private:
    QPointer<TFMainForm> FForm;
};

// Runs the enabling rules again (a view-model's change report).
class TQDActionsUpdateProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TQDActionsUpdateProcess, TInterfacedObject)
public:
    explicit TQDActionsUpdateProcess(TFMainForm* AForm) : FForm(AForm) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute() override;

private:
    QPointer<TFMainForm> FForm;
};

// The two processes the command server dispatches to.
class TQDCommandBaseProcess : public TInterfacedObject, public virtual IQDCommandProcess {
    HB_CLASS(TQDCommandBaseProcess, TInterfacedObject)
public:
    explicit TQDCommandBaseProcess(TFMainForm* AForm) : FForm(AForm) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

protected:
    void BringAppToFront();
    QPointer<TFMainForm> FForm;
};

class TQDCommandProcessNewDocument : public TQDCommandBaseProcess {
    HB_CLASS(TQDCommandProcessNewDocument, TQDCommandBaseProcess)
public:
    using TQDCommandBaseProcess::TQDCommandBaseProcess;
    void Execute(const IPtr<IQDCommand>& ACommand) override;
};

class TQDCommandProcessOpenDocuments : public TQDCommandBaseProcess {
    HB_CLASS(TQDCommandProcessOpenDocuments, TQDCommandBaseProcess)
public:
    using TQDCommandBaseProcess::TQDCommandBaseProcess;
    void Execute(const IPtr<IQDCommand>& ACommand) override;
};

// The execution info as the program's singleton.
void RegisterMainFormTypes();
