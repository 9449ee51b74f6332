/*
 * Runs the main window's commands on whichever workbook or view is current at the moment of the
 * call. The workbook and view processes find their target anew in Available and in Execute, from a
 * service held in a field or else from the container, and do nothing when it is gone. The print
 * preview writes the workbook's data to a stream, loads documents from it and hands the first
 * one's preview control to the view. The progress window keeps its texts and numbers in fields, so
 * it can be set up before it is shown.
 */
#include "printprog/shell/uMainFormProcesses.h"
#include "documents/edit/uDocumentEdit.Intf.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTemporaryFile>

// Creates an empty file with a unique name and returns its path. The handle closes on return but
// the file stays, so the caller owns it and has to delete it.
QString QDNewTemporaryFile(const QString& AExtension)
{
    // The X's are replaced by a unique part and the extension follows them, so it survives in the
    // final name; AExtension has to bring its own dot.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("pressdeck-XXXXXX") + AExtension));
    // Without this the destructor would delete the file as the function returns.
    file.setAutoRemove(false);
    if (!file.open())
        throw EInOutError(file.errorString() + QStringLiteral(": ") + file.fileTemplate());
    // QTemporaryFile makes it owner-only; said again so no umask can widen it
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName();
}

// ---------------------------------------------------------------- workbook processes

namespace {

// The container's current-workbook service, else the main window's own.
IPtr<IDocumentCurrentWorkbookVM> CurrentWorkbook()
{
    if (IPtr<IDocumentCurrentWorkbookVM> current = ServiceLocator::TryGetService<IDocumentCurrentWorkbookVM>())
        return current;
    IPtr<IDocumentCurrentWorkbookVM> current;
    // The main window serves only if it also supports the current-workbook interface; otherwise
    // the result stays null and callers have to test it.
    if (IPtr<IQDMainWindowChildren> windows = ServiceLocator::TryGetService<IQDMainWindowChildren>())
        Supports<IDocumentCurrentWorkbookVM>(windows, &current);
    return current;
}

// The main window, asked at the call: it may be made after the process.
IPtr<IQDMainWindowChildren> MainWindow()
{
    return ServiceLocator::TryGetService<IQDMainWindowChildren>();
}

} // namespace

// Null covers both cases: no current-workbook service, and a service that has no workbook to give.
IPtr<IDocumentWorkbookVM> TQDWorkbookProcessBase::ViewModel() const
{
    IPtr<IDocumentWorkbookVM> vm;
    IPtr<IDocumentCurrentWorkbookVM> current = FCurrent ? FCurrent : CurrentWorkbook();
    if (current && current->DocumentViewModel(vm))
        return vm;
    return nullptr;
}

bool TQDGenerateR27Process::Available()
{
    IPtr<IDocumentWorkbookVM> vm = ViewModel();
    return vm && Supports<IDocumentGenerateR27Source>(vm);
}

void TQDGenerateR27Process::Execute()
{
    // Looked up again, not carried over from Available, because the active workbook may have
    // changed in between; a workbook without R27 data ends the command silently.
    IPtr<IDocumentWorkbookVM> vm = ViewModel();
    IPtr<IDocumentGenerateR27Source> source;
    if (!vm || !Supports<IDocumentGenerateR27Source>(vm, &source))
        return;
    IPtr<IDocumentGenerateR27VM> generation = ServiceLocator::GetService<IDocumentGenerateR27VM>();
    // UpdateData comes before Read, so that the workbook is brought up to date before its data is
    // copied into the generation view-model that the main process receives.
    vm->UpdateData();
    source->Read(generation->GetData());
    ServiceLocator::GetService<IDocumentGenerateR27MainProcess>()->Execute(generation);
}

bool TQDWeightDataImportProcess::Available()
{
    IPtr<IDocumentWorkbookVM> vm = ViewModel();
    return vm && Supports<IDocumentWeightDataWriteProcess>(vm);
}

void TQDWeightDataImportProcess::Execute()
{
    IPtr<IDocumentWorkbookVM> vm = ViewModel();
    IPtr<IDocumentWeightDataWriteProcess> write;
    if (!vm || !Supports<IDocumentWeightDataWriteProcess>(vm, &write))
        return;
    // The services fetched here and below are used without a null test, so they have to be
    // registered before the command runs.
    IPtr<IWeightDataImportVM> import = ServiceLocator::GetService<IWeightDataImportVM>();
    import->SetProcess(write);
    vm->UpdateData();
    ServiceLocator::GetService<IWeightDataImportViewProcess>()->Execute(import);
    // The refresh runs whatever way the import view ended, since its outcome is not looked at
    // here.
    vm->UpdateEditData();
    vm->NavigationChanged();
}

bool TQDDocumentDefaultDataSaveProcess::Available()
{
    // The base class's own condition is asked first; the workbook is looked up only if that holds.
    return THbCustomProcess::Available() && ViewModel();
}

void TQDDocumentDefaultDataSaveProcess::Execute()
{
    IPtr<IDocumentWorkbookVM> vm = ViewModel();
    if (!vm)
        return;
    // The confirmation is a named view in the container; a false answer leaves the stored defaults
    // as they are.
    if (ServiceLocator::GetService<IHbBooleanResultView>(QString::fromLatin1(SQDDefaultDataSaveConfirmation))->Execute())
        vm->SaveActiveAsDefault();
}

// ---------------------------------------------------------------- view settings

IPtr<IDocumentWorkbookView> TQDDocumentViewConfigProcessBase::View() const
{
    // An active child of another kind, or no child at all, leaves this null, which turns the view
    // commands off.
    IPtr<IDocumentWorkbookView> view;
    IPtr<IQDMainWindowChildren> windows = FWindows ? FWindows : MainWindow();
    if (windows)
        if (IPtr<IInterface> active = windows->ActiveMDIChild())
            Supports<IDocumentWorkbookView>(active, &view);
    return view;
}

bool TQDDocumentViewConfigProcessBase::Available()
{
    return THbCustomProcess::Available() && View();
}

// Saves without asking, unlike the removal below, which needs a confirmation.
void TQDDocumentViewConfigSaveProcess::Execute()
{
    if (IPtr<IDocumentWorkbookView> view = View())
        view->ViewConfigSave();
}

void TQDDocumentViewConfigRemoveProcess::Execute()
{
    IPtr<IDocumentWorkbookView> view = View();
    if (!view)
        return;
    if (ServiceLocator::GetService<IHbBooleanResultView>(QString::fromLatin1(SQDViewConfigRemoveConfirmation))->Execute())
        view->ViewConfigRemove();
}

void TQDDocumentDefaultDataDeleteActionProcess::Execute()
{
    QString id = QString::fromLatin1(SQDDefaultDataDeleteProposedId);
    // The caption is decoded as UTF-8 and the id as Latin-1, so Polish letters in the caption come
    // through.
    ServiceLocator::GetService<IQDDocumentEditIdSelectorAction>()->Select(
        id, ServiceLocator::GetService<IDocumentTypeDataProcess>(), QString::fromUtf8(SQDDefaultDataDeleteCaption));
}

// ---------------------------------------------------------------- print preview

TQDDocumentPrintPreviewPrepare::TQDDocumentPrintPreviewPrepare(const IPtr<IDocumentWorkbookView>& AView,
                                                               const IPtr<IPreviewZoomChangedCallBack>& AZoomCallBack,
                                                               const IPtr<IQDFileService>& AFileService,
                                                               const IPtr<IDocumentWorkbookVM>& AViewModel,
                                                               TComponent* ADocumentsOwner)
    : FView(AView.get()), FForm(AView ? AView->Form() : nullptr), FZoomCallBack(AZoomCallBack), FFileService(AFileService),
      FViewModel(AViewModel),
      FDocumentsOwner(ADocumentsOwner)
{
}

// Returns true with ADocuments loaded and prepared for preview. On false nothing has been added to
// the view.
bool TQDDocumentPrintPreviewPrepare::Execute(IDocumentListPtr& ADocuments)
{
    IPtr<IDocumentPrintData> printData;
    // Two ways to have nothing to print: the call reports failure, or it succeeds but hands back
    // no object.
    if (!FViewModel->PrintData(printData) || !printData)
        return false;
    // Has to run before ToStream, which writes the data out; later changes would not reach the
    // preview.
    FViewModel->UpdateData();
    TMemoryStream stream;
    printData->ToStream(stream);
    // Writing leaves the position at the end, so without the rewind the load would find nothing to
    // read.
    stream.SetPosition(0);
    ADocuments = FFileService->FileLoad(stream, omPreview, FViewModel->FileName(), FDocumentsOwner);
    if (!ADocuments)
        return false;
    // Symbol and title are cleared before PrepareReport, so the report is prepared without them.
    for (const IPtr<IDocument>& d : *ADocuments) {
        d->SetTemplateSymbol(QString());
        d->SetTitle(QString());
        d->PrepareReport(true, false);
        d->Preview(false);
        IPtr<IDocumentViewScaled> scaled;
        // Zoom support is optional. A null control or one without the interface makes the cast or
        // the query fail, and the document is just left without the callback.
        if (auto* intf = dynamic_cast<IInterface*>(d->GetPreviewControl()); intf && Supports<IDocumentViewScaled>(intf, &scaled))
            scaled->SetZoomChangedCallback(FZoomCallBack);
    }
    return true;
}

// Puts only the first document's control into the view, although Execute has prepared them all.
bool TQDDocumentPrintPreviewPrepare::Show()
{
    IDocumentListPtr documents;
    if (!Execute(documents) || !documents || documents->isEmpty())
        return false;
    QWidget* control = documents->first()->GetPreviewControl();
    // FForm is null when the object was made without a view, so this test also guards the use of
    // FView below.
    if (!control || !FForm)
        return false;
    // The view receives a counted reference to this object, so it has to live on the heap under an
    // IPtr, not on the stack.
    FView->PreviewAdd(control, true, IPtr<IDocumentPrintPreviewProcess>(this));
    IPtr<IPreviewForm> preview;
    if (auto* intf = dynamic_cast<IInterface*>(control); intf && Supports<IPreviewForm>(intf, &preview))
        preview->FocusPreview();
    return true;
}

// ---------------------------------------------------------------- progress window

namespace {

bool Unseen()
{
    const QString platform = QGuiApplication::platformName();
    return !qApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

TQDProgressWindow::TQDProgressWindow(QWidget* AParent) : FParent(AParent) {}

TQDProgressWindow::~TQDProgressWindow()
{
    delete FDialog;
}

// Applies whatever title, text and total were set earlier. A second call while the dialog is open
// changes nothing.
void TQDProgressWindow::Show()
{
    if (FDialog || Unseen())
        return;
    FDialog = new QProgressDialog(FParent);
    // No cancel button, as the work has no way to be told to stop from here.
    FDialog->setCancelButton(nullptr);
    // Qt would otherwise wait a few seconds before showing the dialog.
    FDialog->setMinimumDuration(0);
    FDialog->setWindowModality(Qt::WindowModal);
    // Reaching the maximum would otherwise hide and reset the dialog; it is to stay until Stop.
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->setWindowTitle(FTitle);
    FDialog->setLabelText(FInfo);
    // The total is unsigned and Qt's range is int, so it is capped. A total of 0 gives the range 0
    // to 0, which Qt shows as a busy bar.
    FDialog->setRange(0, int(qMin<uint32_t>(FTotal, INT32_MAX)));
    FDialog->show();
}

void TQDProgressWindow::Error()
{
    Stop();
}

void TQDProgressWindow::SetInfo(const QString& text)
{
    FInfo = text;
    if (FDialog) {
        FDialog->setLabelText(text);
        // The work holds the event loop, so the new text is painted by hand; leaving out user
        // input keeps clicks and keys from starting another command meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Returns the object itself so that calls can be chained.
IPtr<IHbProgress> TQDProgressWindow::SetTitle(const QString& text)
{
    FTitle = text;
    if (FDialog)
        FDialog->setWindowTitle(text);
    return IPtr<IHbProgress>(this);
}

void TQDProgressWindow::SetPosition(uint32_t value)
{
    FPosition = value;
    // A position past the end is held at the total: 12 of 10 shows as 10.
    if (FDialog)
        FDialog->setValue(int(qMin(value, FTotal)));
}

void TQDProgressWindow::SetTotal(uint32_t value)
{
    FTotal = value;
    if (FDialog)
        FDialog->setRange(0, int(qMin<uint32_t>(value, INT32_MAX)));
}

void TQDProgressWindow::Start()
{
    FPosition = 0;
    Show();
}

// The null pointer lets a later Start build a new dialog and makes a second Stop harmless, as
// deleting null does nothing.
void TQDProgressWindow::Stop()
{
    delete FDialog;
    FDialog = nullptr;
}

// ---------------------------------------------------------------- registration


void RegisterMainFormProcesses()
{
    TContainer& c = GlobalContainer();
    // The processes are registered under string ids, all as IHbProcess, so the id alone tells them
    // apart.
    c.RegisterFactory<IHbProcess>(
         [] {
             return IPtr<IHbProcess>(new TQDDocumentViewConfigRemoveProcess(nullptr));
         },
         QString::fromLatin1(SQDViewConfigRemoveProcessId));
    c.RegisterFactory<IHbProcess>(
         [] {
             return IPtr<IHbProcess>(
                 new TQDDocumentDefaultDataSaveProcess(nullptr));
         },
         QString::fromLatin1(SQDDefaultDataSaveProcessId));
    c.RegisterFactory<IHbProcess>([] { return IPtr<IHbProcess>(new TQDDocumentDefaultDataDeleteActionProcess()); },
                                  QString::fromLatin1(SQDDefaultDataDeleteProcessId));
    // A progress service registered earlier is kept, so a replacement has to come before this
    // call. The parent is the window active when the factory runs, not at registration.
    if (!c.HasService<IHbProgress>())
        c.RegisterFactory<IHbProgress>([] { return IPtr<IHbProgress>(new TQDProgressWindow(qApp ? QApplication::activeWindow() : nullptr)); });
}
