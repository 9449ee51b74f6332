/*
 * Runs the main window: document windows in an MDI area, the work named on the command line and
 * the commands that arrive through the command server. The constructor builds the actions and
 * restores the layout; the first Idle then goes through the command line and either shows the
 * window and starts the server or closes it. Later turns call the command service for waiting
 * commands. Menu actions find the active document by asking its form, or the view kept in FViews,
 * for interfaces. UpdateActions derives the enabled states from the same answers, until FClosing
 * stops it.
 */
#include "printprog/shell/uMainForm.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uSetup.h"
#include "printprog/shell/uMainFormActions.h"
#include "printprog/shell/uMainFormDialogs.h"
#include "printprog/shell/uMainFormProcesses.h"
#include "enote/model/uELPDocument.Intf.h"
#include "framework/HbCoreFactories.h"
#include "framework/FileVersionReader.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbForms.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/HbPlatformTexts.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStyle>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

namespace {

const QString SectionName = QStringLiteral("FMainForm");
constexpr int StatusWidths[3] = {500, 200, 100};

// Disables a widget for a scope, however the scope ends.
class TDisabledScope {
public:
    // FWas is read before the widget is disabled, because the members are initialised ahead of the
    // body. Scopes on one widget may nest: the inner one finds it disabled, puts that state back,
    // and the outer one enables it.
    explicit TDisabledScope(QWidget* w) : FWidget(w), FWas(w->isEnabled()) { w->setEnabled(false); }
    ~TDisabledScope()
    {
        if (FWidget)
            FWidget->setEnabled(FWas);
    }
    TDisabledScope(const TDisabledScope&) = delete;
    TDisabledScope& operator=(const TDisabledScope&) = delete;

private:
    QPointer<QWidget> FWidget;
    bool FWas;
};

} // namespace

// Ends the step's progress window however the step ends.
class TFMainForm::TProgressScope {
public:
    explicit TProgressScope(TFMainForm* form) : FForm(form) {}
    ~TProgressScope()
    {
        if (FForm)
            FForm->ProgressEnd();
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    QPointer<TFMainForm> FForm;
};

namespace {

// The command's data as text: the system's ANSI code page.
QString CommandText(const IPtr<IQDCommand>& ACommand)
{
    return AnsiToString(ACommand->Data());
}

QString ExceptionMessage(const std::exception& e)
{
    if (auto* x = dynamic_cast<const Exception*>(&e))
        return x->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// Tells a windowed run from a batch run before a step has started. A print list alone gives false;
// the same list with one file to open gives true, as does an empty command line. A file name to
// export to gives false whatever else is asked, and the files to open then serve as the export's
// sources.
bool QDMainFormWillShow(IQDCommandLineParams& AParams)
{
    if (!AParams.GetExportToFileName().isEmpty())
        return false;
    const bool printOrSend = !AParams.GetFilesToPrint().isEmpty() || !AParams.GetFilesToSend().isEmpty();
    if (printOrSend && AParams.GetFilesToOpen().isEmpty() && AParams.DocumentNewId().isEmpty())
        return false;
    return true;
}

// ---------------------------------------------------------------- window

TFMainForm::TFMainForm(const QString& AStorageFileName, QWidget* parent)
    : QMainWindow(parent), FStorageFileName(AStorageFileName), FDocumentsOwner(std::make_unique<TComponent>(nullptr))
{
    setObjectName(QStringLiteral("FMainForm"));
    resize(1000, 700);
    FMdi = new QMdiArea(this);
    FMdi->setObjectName(QStringLiteral("Windows"));
    FMdi->setViewMode(QMdiArea::TabbedView);
    FMdi->setDocumentMode(true);
    FMdi->setTabsClosable(true);
    FMdi->setActivationOrder(QMdiArea::CreationOrder);
    setCentralWidget(FMdi);
    // before the area's own filter: Ctrl+Tab inside a document's tabs steps
    // through them, as it did before the area took the key
    qApp->installEventFilter(this);

    // the first panel takes what the other two leave
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(this);
        if (i > 0)
            FStatus[i]->setFixedWidth(StatusWidths[i]);
        statusBar()->addWidget(FStatus[i], i == 0 ? 1 : 0);
    }

    // Made before CreateActions, which hangs this menu on the Open button. The status labels above
    // are needed first as well: CreateActions ends with UpdateActions, and that writes to
    // FStatus[1].
    FLastFilesMenu = new QMenu(this);
    FLastFilesMenu->setObjectName(QStringLiteral("LastFiles"));
    CreateActions();
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        // nothing is active while the main window is: the current one stays
        if (!w || w->isHidden())
            return;
        FCurrent = w;
        ActiveChildChanged();
    });
    // the rules run whenever the application is idle, as the action list's
    // update does; a short timer stands in for the idle turn
    FUpdateTimer = new QTimer(this);
    FUpdateTimer->setInterval(200);
    connect(FUpdateTimer, &QTimer::timeout, this, &TFMainForm::UpdateActions);

    // Create event: the caption with the program's version.
    QString caption = QString::fromUtf8(SQDMainFormCaption);
    const QString version = HbProgramVersion();
    if (!version.isEmpty())
        caption += version;
    setWindowTitle(caption);
    QGuiApplication::setApplicationDisplayName(caption);

    // The service has to be there before ReadPlacement, which hands it the stored names. The
    // listener is added after that, so filling the list does not call back into the window, and
    // LastFilesChanged is run once by hand to build the menus. ReadPlacement also restores the
    // toolbars, which CreateActions must have made by now.
    FQDLastFileNames = ServiceLocator::GetService<IHbLastFilesNames>();
    ReadPlacement();
    FQDLastFileNames->AddChangedProcess(IPtr<IHbAsceticProcess>(new TQDLastFileNamesChangedProcess(this)));
    LastFilesChanged();
}

TFMainForm::~TFMainForm()
{
    // Set before the windows go: their destroyed handlers test it and skip UpdateActions, which
    // would otherwise question windows that are half gone.
    FClosing = true;
    // the document windows go first, while what refers to them still exists
    for (QMdiSubWindow* w : FMdi->subWindowList())
        delete w;
    FViews.clear();
    for (const QString& name : FTemporaryFiles) {
        QFile::remove(name);
        // what the carrier commands wrote under its name: a note's
        // attachments, a group's print ("<name>.<id>.pdf")
        const QFileInfo info(name);
        // For "/tmp/ab.pdf" the stem is "ab.", which takes "ab.17.pdf" along and leaves "abc.pdf"
        // alone. The name filter ignores case and reads * or ? in the name as wildcards, so
        // startsWith compares the plain text again before a file is removed.
        const QString stem = info.completeBaseName() + u'.';
        for (const QFileInfo& sibling : QDir(info.absolutePath()).entryInfoList({stem + u'*'}, QDir::Files | QDir::Hidden))
            if (sibling.fileName().startsWith(stem))
                QFile::remove(sibling.absoluteFilePath());
    }
    // Passed as the owner to the file loads, so it goes last, after the windows and views that
    // show those documents.
    FDocumentsOwner.reset();
}

// Resolved from the service locator on first use and then kept, as in the three getters below. The
// pointer is borrowed: the window's member holds the reference, so callers must not release it or
// keep it beyond the window.
IQDCommandLineParams* TFMainForm::Params()
{
    if (!FQDCommandLineParams)
        FQDCommandLineParams = ServiceLocator::GetService<IQDCommandLineParams>();
    return FQDCommandLineParams.get();
}

IQDFileService* TFMainForm::FileService()
{
    if (!FQDFileService)
        FQDFileService = ServiceLocator::GetService<IQDFileService>();
    return FQDFileService.get();
}

IQDExecutionInfo* TFMainForm::ExecutionInfo()
{
    if (!FExecutionInfo)
        FExecutionInfo = ServiceLocator::GetService<IQDExecutionInfo>();
    return FExecutionInfo.get();
}

IQDCommandServiceProcess* TFMainForm::CommandService()
{
    if (!FQDCommandService)
        FQDCommandService = ServiceLocator::GetService<IQDCommandServiceProcess>();
    return FQDCommandService.get();
}

// ---------------------------------------------------------------- placement and recent files

void TFMainForm::ReadPlacement()
{
    if (FStorageFileName.isEmpty())
        return;
    TMemIniFile ini(FStorageFileName);
    const QByteArray geometry = QByteArray::fromBase64(ini.ReadString(SectionName, QStringLiteral("Placement"), {}).toLatin1());
    if (!geometry.isEmpty())
        FPlacementRestored = restoreGeometry(geometry);
    ReadBarsLayout();
    QStringList files;
    const int count = ini.ReadInteger(SectionName, QStringLiteral("LastFilesCount"), 0);
    // The bound of 1000 limits the work when the stored count is out of proportion to the file.
    // Entries that are blank, repeated or no longer on disk are dropped and the rest close up:
    // items 0, 1 and 2 with 1 deleted give a list of two.
    for (int i = 0; i < count && i < 1000; ++i) {
        const QString name = ini.ReadString(SectionName, QStringLiteral("LastFileItem%1").arg(i), {}).trimmed();
        if (name.isEmpty() || files.contains(name) || !QFileInfo::exists(name))
            continue;
        files << name;
    }
    FQDLastFileNames->SetFileList(files);
}

// The toolbars' places and visibility: the bar layout file of the profile
// (IQDConfigFileNames), or the window's own ini file while there is none.
QString TFMainForm::BarsLayoutFileName() const
{
    if (IPtr<IQDConfigFileNames> names = ServiceLocator::TryGetService<IQDConfigFileNames>()) {
        try {
            return names->MainFormBarsLayout();
        } catch (const Exception&) {
            // no profile
        }
    }
    return FStorageFileName;
}

void TFMainForm::ReadBarsLayout()
{
    const QString file = BarsLayoutFileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    TMemIniFile ini(file);
    const QByteArray state = QByteArray::fromBase64(ini.ReadString(SectionName, QStringLiteral("Bars"), {}).toLatin1());
    // restoreState finds toolbars by object name: they must already exist under the "tb..." names
    // CreateActions gives them, and a renamed bar loses its stored place.
    if (!state.isEmpty())
        restoreState(state);
}

void TFMainForm::SaveBarsLayout()
{
    const QString file = BarsLayoutFileName();
    if (file.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    TMemIniFile ini(file);
    ini.WriteString(SectionName, QStringLiteral("Bars"), QString::fromLatin1(saveState().toBase64()));
    ini.UpdateFile();
}

void TFMainForm::SavePlacement()
{
    if (FStorageFileName.isEmpty())
        return;
    QDir().mkpath(QFileInfo(FStorageFileName).absolutePath());
    TMemIniFile ini(FStorageFileName);
    // Clears leftovers of a longer list: five stored names followed by two would leave items 2 to
    // 4 behind. The section is also where SaveBarsLayout writes "Bars" when it falls back to this
    // file, so SavePlacement has to run before it, as closeEvent does; the other order would erase
    // the toolbar state just saved.
    ini.EraseSection(SectionName);
    ini.WriteString(SectionName, QStringLiteral("Placement"), QString::fromLatin1(saveGeometry().toBase64()));
    const QStringList files = FQDLastFileNames->GetFileList();
    ini.WriteInteger(SectionName, QStringLiteral("LastFilesCount"), int(files.size()));
    for (int i = 0; i < files.size(); ++i)
        ini.WriteString(SectionName, QStringLiteral("LastFileItem%1").arg(i), files[i]);
    ini.UpdateFile();
}

void TFMainForm::LastFilesChanged()
{
    FLastFilesMenu->clear();
    FFileMenuLastFiles->clear();
    const QStringList files = FQDLastFileNames->GetFileList();
    for (int i = 0; i < files.size(); ++i) {
        // the name is shown as it is: a "&" in it is not a mnemonic
        QString text = files[i];
        text.replace(u'&', QLatin1String("&&"));
        // The first ten get a digit as mnemonic. It is put in front after the doubling, so its own
        // & stays single, and joined after arg, so a %1 in a file name is left alone: "R&D.sht" at
        // index 2 becomes "&2. R&&D.sht".
        if (i <= 9)
            text = QStringLiteral("&%1. ").arg(i) + text;
        for (QMenu* menu : {FLastFilesMenu, FFileMenuLastFiles}) {
            QAction* a = menu->addAction(text);
            a->setData(files[i]);
            connect(a, &QAction::triggered, this, [this, name = files[i]] {
                try {
                    FileOpenCheck(name, omEdit);
                } catch (const std::exception& e) {
                    QDShowError(ExceptionMessage(e), this);
                }
            });
        }
    }
    FFileMenuLastFiles->setEnabled(!files.isEmpty());
}

void TQDActionsUpdateProcess::Execute()
{
    if (FForm)
        FForm->UpdateActions();
}

void TQDLastFileNamesChangedProcess::Execute()
{
    if (FForm)
        FForm->LastFilesChanged();
}

// ---------------------------------------------------------------- idle turns

void TFMainForm::StartIdle()
{
    // Posted rather than called, so the command line is worked through inside the running event
    // loop, where close() and posted events take effect.
    QTimer::singleShot(0, this, &TFMainForm::Idle);
}

// Counts each notice but shares the turn: three notices before the loop comes round give a count
// of 3 and one posted Turn. Idle takes one off and its reset posts the next turn until the count
// is 0.
void TFMainForm::CommandWaiting()
{
    ++FCommandsWaiting;
    PostTurn();
}

void TFMainForm::PostTurn()
{
    if (FTurnPosted || FClosing)
        return;
    FTurnPosted = true;
    QTimer::singleShot(0, this, &TFMainForm::Turn);
}

void TFMainForm::Turn()
{
    // Cleared before Idle runs, because Idle's reset posts the following turn and PostTurn would
    // refuse while the flag stood.
    FTurnPosted = false;
    if (FCommandsWaiting > 0)
        Idle();
}

void TFMainForm::Idle()
{
    if (FIdleAction || FClosing) // a turn inside a running step: the command waits, the outer turn posts again
        return;
    // Set for the whole step, since steps process events and a Turn can arrive in the middle of
    // one. That inner turn returns above with the count untouched, so the command is not lost.
    FIdleAction = true;
    // Runs on each way out, also when an exception leaves the function: the flag drops first, then
    // a turn is posted for commands that came in meanwhile.
    struct TReset {
        TFMainForm* f;
        ~TReset()
        {
            f->FIdleAction = false;
            if (f->FCommandsWaiting > 0)
                f->PostTurn();
        }
    } reset{this};

    if (FParametryPrzetworzone) {
        // Taken off before the call, so a command that arrives while this one runs adds to the
        // count and gets a turn of its own.
        if (FCommandsWaiting > 0)
            --FCommandsWaiting;
        try {
            CommandService()->Execute();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            QDShowError(ExceptionMessage(e), this);
        }
        return;
    }
    FirstIdle();
}

// Start-up in one turn: read the arguments, decide on the window, run the steps, then show or
// close. The steps share one try block, so the first error skips those after it, but the window is
// still shown or the program still ends. Export comes before opening, and sending and printing
// come last; a step with nothing asked of it does no work.
void TFMainForm::FirstIdle()
{
    // Stays true when reading the arguments throws: the error is reported and the window still
    // opens.
    bool show = true;
    try {
        IPtr<IQDAppResult> result = ServiceLocator::GetService<IQDAppResult>();
        IQDCommandLineParams* params = Params();
        params->GetFilesToPrint(); // the arguments are read here, before any other question
        show = QDMainFormWillShow(*params);
        try {
            CommandLineExportToPdf();
            if (show) {
                CommandLineFilesOpen();
                CommandLineDocumentNew();
            }
            CommandLineFilesSend();
            CommandLineFilesPrint();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            // In batch mode the failure is stored through the result service as code 1 with the
            // message; otherwise it is shown. An EAbort, caught above, counts as neither and ends
            // the steps silently.
            if (params->BatchMode())
                result->SaveResult(1, ExceptionMessage(e));
            else
                QDShowError(ExceptionMessage(e), this);
        }
    } catch (const std::exception& e) {
        // the result file itself failed, or the arguments could not be read
        SetQDProcessExitCode(1);
        QDShowError(ExceptionMessage(e), this);
    }
    if (show) {
        if (FPlacementRestored)
            this->show();
        else
            showMaximized(); // the first start fills the screen

        // Set before the server starts, so a failed start still leaves the window in command turns
        // and lets closeEvent store the layout.
        FParametryPrzetworzone = true;
        try {
            CommandServerStart();
        } catch (const std::exception& e) {
            QDShowError(ExceptionMessage(e), this);
        }
    } else {
        // closeEvent runs for a window that was not shown too; with FParametryPrzetworzone still
        // false it stores no placement, so a batch run leaves the user's layout as it was, and
        // Closed is emitted.
        close();
    }
}

// ---------------------------------------------------------------- batch steps

void TFMainForm::Progress(int AFile, int ACount)
{
    const QString text = QStringLiteral("Plik %1 z %2").arg(AFile).arg(ACount);
    statusBar()->showMessage(text);
    if (!QDHeadless()) {
        // shown while the step runs, gone with it (see ProgressEnd)
        if (!FProgress) {
            FProgress = new QProgressDialog(isVisible() ? this : nullptr);
            FProgress->setCancelButton(nullptr);
            FProgress->setMinimumDuration(0);
            FProgress->setWindowTitle(windowTitle());
        }
        FProgress->setRange(0, ACount);
        FProgress->setLabelText(text);
        // File 1 of 3 sets 0 and file 3 sets 2, so the bar tells the files finished. Reaching the
        // maximum would make QProgressDialog reset and hide itself in the middle of the last file.
        FProgress->setValue(AFile - 1);
    }
    // the window repaints and the channel answers between files
    QCoreApplication::processEvents();
}

void TFMainForm::ProgressEnd()
{
    delete FProgress;
    statusBar()->clearMessage();
}

// Adds each document of the list to the collector, in order. The first argument of PrepareReport
// is false here and true where CommandLineExportToPdf prepares the collector itself, so that call
// has to come first.
void TFMainForm::ExportDocuments(const IPtr<IDocument>& ACollector, const IDocumentListPtr& ADocuments)
{
    for (const IPtr<IDocument>& d : *ADocuments) {
        ACollector->AssignData(d);
        ACollector->PrepareReport(false, true);
        QCoreApplication::processEvents();
    }
}

// A file named on the command line that is not there is reported as missing,
// in the program's words, before any loader tries it.
static void RaiseIfMissing(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        throw EFileNotFoundException(QDFileNotFoundMessage(AFileName));
}

// Writes the documents of the named files into one PDF. Missing files are skipped as long as one
// exists; when none does, the first name raises. The scopes end in reverse order: the window is
// enabled, the progress goes, then the task is over.
void TFMainForm::CommandLineExportToPdf()
{
    const QString exportName = Params()->GetExportToFileName();
    if (exportName.isEmpty())
        return;
    TQDExecutionTaskScope task(ExecutionInfo(), etCmdLineExporting);
    TProgressScope progress(this);
    TDisabledScope disabled(this);
    QStringList names;
    const QList<IPtr<IQDFileToOpenParams>> files = Params()->GetFilesToOpen();
    for (const IPtr<IQDFileToOpenParams>& f : files)
        if (QFileInfo::exists(f->GetFileName()))
            names << f->GetFileName();
    if (names.isEmpty()) {
        // Nothing to export is a failure, not an empty success: the first
        // missing name tells which.
        if (!files.isEmpty())
            RaiseIfMissing(files.first()->GetFileName());
        return;
    }
    IPtr<IDocument> collector;
    for (int i = 0; i < names.size(); ++i) {
        Progress(i + 1, int(names.size()));
        IDocumentListPtr list = FileService()->FileLoad(names[i], omPreview, FDocumentsOwner.get());
        // The first document found becomes the collector and leaves its list, so it is not added
        // to itself. File A with two documents and B with one give A1 as collector, then A2 and B1
        // added to it; leading files without documents are passed over.
        if (!collector && list && !list->isEmpty()) {
            collector = list->takeFirst();
            collector->PrepareReport(true, true);
        }
        if (collector && list)
            ExportDocuments(collector, list);
    }
    if (!collector)
        return;
    // The earlier export is removed only now, when there is something to write, so a failed load
    // leaves it in place.
    if (QFileInfo::exists(exportName) && !QFile::remove(exportName))
        throw EInOutError(Format(QString::fromUtf8(SQDCannotDeleteFile), {Variant(exportName)}));
    collector->ExportToPdfFile(exportName);
}

void TFMainForm::CommandLineFilesOpen()
{
    TQDExecutionTaskScope task(ExecutionInfo(), etOpening);
    TDisabledScope disabled(this);
    TProgressScope progress(this);
    const QList<IPtr<IQDFileToOpenParams>> files = Params()->GetFilesToOpen();
    for (int i = 0; i < files.size(); ++i) {
        // Skipped without an error, unlike in the print step, and the numbering keeps the gap:
        // with the second of three missing the user sees "1 z 3" and "3 z 3".
        if (!QFileInfo::exists(files[i]->GetFileName()))
            continue;
        Progress(i + 1, int(files.size()));
        // FileOpen and not FileOpenCheck: a document opened from the command line takes its own
        // alias and template, and no already open window is looked for.
        FileOpen(files[i]->GetFileName(), Params()->FilesOpenMode(), files[i]->GetFileAlias(),
                 Params()->GetTemplateName());
    }
}

void TFMainForm::CommandLineDocumentNew()
{
    const QString id = Params()->DocumentNewId();
    if (id.isEmpty())
        return;
    TQDExecutionTaskScope task(ExecutionInfo(), etCmdNewDocument);
    TDisabledScope disabled(this);
    DocumentNew(id);
}

QString QDSendFormat()
{
    const TDMMain* module = DMMain();
    const QString format = module ? module->Opcje()->FormatDomyslnyWysylka.trimmed() : QString();
    return format.isEmpty() ? QDDefaultSendFormat : format;
}

// Sends one message per file. Each file works in a temporary folder of its own, copied there under
// the name the recipient is to see; an error ends the step, with the messages before it already
// sent.
void TFMainForm::CommandLineFilesSend()
{
    const QList<IPtr<IQDFileToSendParams>>& files = Params()->GetFilesToSend();
    if (files.isEmpty())
        return;
    TQDExecutionTaskScope task(ExecutionInfo(), etCmdLineSending);
    TProgressScope progress(this);
    for (int i = 0; i < files.size(); ++i) {
        const IPtr<IQDFileToSendParams>& f = files[i];
        Progress(i + 1, int(files.size()));
        const QString folder = GetTempSubDir(true, true);
        struct TRemove {
            QString path;
            ~TRemove() { QDir(path).removeRecursively(); }
        } remove{folder};
        const QString attachment = f->GetFileAlias().isEmpty() ? f->GetFileName() : f->GetFileAlias();
        // The name comes from the alias, the extension from the real file: "0042.sht" with the
        // alias "Oferta.maj.txt" is copied as "Oferta.maj.sht". Without an alias the file keeps
        // its name.
        const QString copy = QDir(folder).filePath(QFileInfo(attachment).completeBaseName()
                                                   + ExtractFileExt(f->GetFileName()));
        // QFile::copy does not overwrite, so a file of that name has to go first.
        QFile::remove(copy);
        QFile source(f->GetFileName());
        if (!source.copy(copy))
            throw EOSError(source.errorString() + QStringLiteral(": ") + f->GetFileName());
        QStringList attachments;
        // The format is a set of flags: with both set, the graphic export runs first and the
        // native file is attached after it. The export works from the copy, so the name it is
        // given follows the alias too.
        if (f->GetFileFormat() & FileSendFormat(fsfGraphic)) {
            IDocumentListPtr list = FileService()->FileLoad(copy, omPreview, FDocumentsOwner.get());
            for (const IPtr<IDocument>& d : *list) {
                d->PrepareReport(true, false);
                d->ExportToFile(QFileInfo(copy).fileName(), folder, QDSendFormat(), attachments);
            }
        }
        if (f->GetFileFormat() & FileSendFormat(fsfNative))
            attachments << copy;
        IPtr<IQDSendMail> mail = ServiceLocator::GetService<IQDSendMailFactory>()->Produce();
        mail->Send(f->GetMessageSubject(), attachments, f->GetMessageRecipient());
    }
}

void TFMainForm::CommandLineFilesPrint()
{
    const QStringList& files = Params()->GetFilesToPrint();
    if (files.isEmpty())
        return;
    TQDExecutionTaskScope task(ExecutionInfo(), etCmdLinePrinting);
    TProgressScope progress(this);
    for (int i = 0; i < files.size(); ++i) {
        Progress(i + 1, int(files.size()));
        // A missing file stops the step here; the files before it have been printed by then.
        RaiseIfMissing(files[i]);
        IDocumentListPtr list = FileService()->FileLoad(files[i], omPreview, FDocumentsOwner.get());
        for (const IPtr<IDocument>& d : *list) {
            d->PrepareReport(true, false);
            d->Print(false, false, -1);
            QCoreApplication::processEvents();
        }
    }
}

// ---------------------------------------------------------------- documents

void TFMainForm::AddDocumentWindow(QWidget* AForm, const QString& ACaption)
{
    AForm->setWindowTitle(ACaption);
    // Puts the form in the MDI area, or brings its window forward when it already has one;
    // FileOpen relies on that for a preview that is handed over again. Either way the window ends
    // up current and the rules run.
    QMdiSubWindow* window = SubWindowOf(AForm);
    if (!window) {
        window = FMdi->addSubWindow(AForm);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // the window's own menu keeps no keys: Ctrl+W is "Wyślij e-mailem",
        // Ctrl+F4 "Zamknij okno" of the main window
        if (QMenu* menu = window->systemMenu())
            for (QAction* a : menu->actions())
                a->setShortcuts({});
        window->resize(FMdi->size() * 2 / 3);
        // its close button (a tab's or the window's) ends it: the rules run again
        connect(window, &QObject::destroyed, this, [this] {
            if (!FClosing)
                UpdateActions();
        });
        // a tab fills the area; a window in the window view starts smaller
        if (FMdi->viewMode() == QMdiArea::TabbedView)
            window->showMaximized();
        else
            window->show();
    }
    window->setWindowTitle(ACaption);
    // Set directly, because the area may send no subWindowActivated while the main window is not
    // the active one.
    FCurrent = window;
    FMdi->setActiveSubWindow(window);
    ActiveChildChanged();
}

// ---------------------------------------------------------------- document windows

QList<QMdiSubWindow*> TFMainForm::ChildWindows() const
{
    // a window closed is hidden until it is gone: it no longer counts
    QList<QMdiSubWindow*> windows;
    // Creation order is what gives a child its index: ChildCaption, SetActiveChild, CloseChild and
    // FileOpenCheck all count in this list. "closing" marks a window that CloseSubWindow has given
    // up and deleteLater has yet to free.
    for (QMdiSubWindow* w : FMdi->subWindowList(QMdiArea::CreationOrder))
        if (w->widget() && !w->isHidden() && !w->property("closing").toBool())
            windows << w;
    return windows;
}

QList<QWidget*> TFMainForm::ChildForms() const
{
    QList<QWidget*> forms;
    for (QMdiSubWindow* w : ChildWindows())
        forms << w->widget();
    return forms;
}

QMdiSubWindow* TFMainForm::SubWindowOf(QWidget* AForm) const
{
    if (!AForm)
        return nullptr;
    for (QMdiSubWindow* w : ChildWindows())
        if (w->widget() == AForm)
            return w;
    return nullptr;
}

QString TFMainForm::ChildCaption(int AIndex) const
{
    const QList<QMdiSubWindow*> windows = ChildWindows();
    return AIndex >= 0 && AIndex < windows.size() ? windows[AIndex]->windowTitle() : QString();
}

QWidget* TFMainForm::ActiveChildForm() const
{
    const QList<QMdiSubWindow*> windows = ChildWindows();
    for (QMdiSubWindow* w : windows)
        if (static_cast<QWidget*>(w) == FCurrent.data())
            return w->widget();
    // the one closed was the current: the last opened takes its place
    return windows.isEmpty() ? nullptr : windows.last()->widget();
}

int TFMainForm::ActiveChildIndex() const
{
    return int(ChildForms().indexOf(ActiveChildForm()));
}

void TFMainForm::SetActiveChild(int AIndex)
{
    const QList<QMdiSubWindow*> windows = ChildWindows();
    if (AIndex < 0 || AIndex >= windows.size())
        return;
    FCurrent = windows[AIndex];
    FMdi->setActiveSubWindow(windows[AIndex]);
    ActiveChildChanged();
}

void TFMainForm::CloseChild(int AIndex)
{
    const QList<QMdiSubWindow*> windows = ChildWindows();
    if (AIndex >= 0 && AIndex < windows.size())
        CloseSubWindow(windows[AIndex]);
}

bool TFMainForm::CloseSubWindow(QMdiSubWindow* AWindow)
{
    // a window with unsaved work asks first; a "no" keeps it (and stops the rest)
    IPtr<IDocumentCloseQuery> query;
    if (auto* intf = dynamic_cast<IInterface*>(AWindow->widget()); intf && Supports<IDocumentCloseQuery>(intf, &query)) {
        FMdi->setActiveSubWindow(AWindow);
        if (!query->CloseQuery())
            return false;
    }
    // Marked before hide and removeSubWindow, since either can activate another window and run the
    // rules, which must not count this one any more.
    AWindow->setProperty("closing", true);
    AWindow->hide();
    FMdi->removeSubWindow(AWindow);
    // Deferred to the event loop, because the call may come from an action still working on this
    // window. FViews then loses its entry through the form's destroyed signal.
    AWindow->deleteLater();
    if (!FClosing)
        ActiveChildChanged();
    return true;
}

// Tiling, cascading and restoring show the document windows as windows.
void TFMainForm::WindowView()
{
    if (FMdi->viewMode() == QMdiArea::SubWindowView)
        return;
    FMdi->setViewMode(QMdiArea::SubWindowView);
    for (QMdiSubWindow* w : ChildWindows())
        w->showNormal();
}

void TFMainForm::Tile(bool AHorizontally)
{
    WindowView();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : ChildWindows()) {
        if (w->isMinimized() || w->isMaximized())
            w->showNormal();
        windows << w;
    }
    if (windows.isEmpty())
        return;
    const QRect area = FMdi->viewport()->rect();
    // Each edge is computed as length times i / n, so neighbours share an edge and the rounding is
    // spread: a height of 100 over three windows gives 33, 33 and 34 with no gap.
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // horizontally: full width, one under another; vertically: side by side
        QRect r = AHorizontally ? QRect(0, area.height() * i / n, area.width(), area.height() * (i + 1) / n - area.height() * i / n)
                                : QRect(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n, area.height());
        windows[i]->setGeometry(r);
    }
}

void TFMainForm::TileHorizontally() { Tile(true); }

void TFMainForm::TileVertically() { Tile(false); }

void TFMainForm::Cascade()
{
    WindowView();
    const QList<QMdiSubWindow*> windows = ChildWindows();
    if (windows.isEmpty())
        return;
    // each a title bar lower and to the right, all large enough to work in
    const QRect area = FMdi->viewport()->rect();
    const int n = int(windows.size());
    // One title bar plus 4 pixels, and at least 20, so the title of a covered window stays in
    // sight above the next one.
    const int step = qMax(20, windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4);
    // Leaves room for all the steps, but does not go below two thirds of the area. At 900 x 600
    // with a step of 30, four windows get 810 x 510 and the last ends at the edge; twenty get 600
    // x 400, and the qMin calls below hold their offsets at 300 and 200.
    const QSize size(qMax(area.width() * 2 / 3, area.width() - step * (n - 1)), qMax(area.height() * 2 / 3, area.height() - step * (n - 1)));
    for (int i = 0; i < n; ++i) {
        if (windows[i]->isMinimized() || windows[i]->isMaximized())
            windows[i]->showNormal();
        const int x = qMin(step * i, qMax(0, area.width() - size.width()));
        const int y = qMin(step * i, qMax(0, area.height() - size.height()));
        windows[i]->setGeometry(QRect(QPoint(x, y), size));
        windows[i]->raise();
    }
}

// Tabs are the maximised form of the windows: the active one toggles
// between them and a normal window.
void TFMainForm::MaximizeToggle()
{
    QMdiSubWindow* active = SubWindowOf(ActiveChildForm());
    if (!active)
        return;
    // Three states: tabs turn into windows with the active one at normal size; a window maximised
    // in the window view goes back to normal; a normal one sends all of them into tabs. With no
    // window open nothing changes, the view mode included.
    if (FMdi->viewMode() == QMdiArea::TabbedView) {
        WindowView();
        active->showNormal();
    } else if (active->isMaximized()) {
        active->showNormal();
    } else {
        FMdi->setViewMode(QMdiArea::TabbedView);
        for (QMdiSubWindow* w : ChildWindows())
            w->showMaximized();
    }
    FMdi->setActiveSubWindow(active);
}

void TFMainForm::MinimizeAll()
{
    WindowView();
    for (QMdiSubWindow* w : ChildWindows())
        w->showMinimized();
}

void TFMainForm::DocumentNew(const QString& ADocumentId)
{
    // a kind without a window is named to the user, not looked up further
    IPtr<IDocumentWorkBookViewFactory> factory;
    if (!ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()->FactoryFind(ADocumentId, factory) || !factory)
        throw Exception(Format(QString::fromUtf8(SQDUnknownDocumentType), {Variant(ADocumentId)}));
    IPtr<IQDDokumentyInfo> info = ServiceLocator::TryGetService<IQDDokumentyInfo>();
    QString name = ADocumentId;
    try {
        if (info)
            name = info->Nazwa(ADocumentId);
    } catch (const EListError&) {
        // a window but no entry in the kinds' dictionary: the id names it
    }
    // Numbered by the windows open at the time, of whatever kind: with two open, the next caption
    // is the name followed by 3.
    const QString caption = Format(QStringLiteral("%s %d"), {Variant(name), Variant(ChildCount() + 1)});
    IPtr<IDocumentWorkbookView> view = factory->Produce(this);
    DocumentWindowAdd(view, caption);
    view->UpdateView({dveData, dveInfo, dveFileName});
}

void TFMainForm::DocumentWindowAdd(const IPtr<IDocumentWorkbookView>& AView, const QString& ACaption)
{
    QWidget* form = AView->Form();
    AddDocumentWindow(form, ACaption);
    FViews.insert(form, AView); // the view lives as long as its form
    // form is just a key here and is not dereferenced: the object is already being destroyed when
    // the signal comes.
    connect(form, &QObject::destroyed, this, [this, form] { FViews.remove(form); });
    // the rules run again whenever its view-model reports a change
    IPtr<IDocumentWorkbookVM> vm;
    if (Supports<IDocumentWorkbookVM>(AView, &vm))
        vm->NavigationInfoUpdateAdd(IPtr<IHbAsceticProcess>(new TQDActionsUpdateProcess(this)));
    UpdateActions();
}

void TFMainForm::FileOpenCheck(const QString& AFileName, TQDOpenMode AOpenMode)
{
    // Linux names differ by case: canonical paths compare exactly.
    const QString wanted = QFileInfo(AFileName).canonicalFilePath();
    const QList<QWidget*> forms = ChildForms();
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        auto* named = dynamic_cast<IDocumentFileName*>(forms[i]);
        if (!named || wanted.isEmpty())
            continue;
        // An empty canonical path, which Qt gives for a file that is not there, matches no window
        // (see the test above) and goes on to FileOpen. The index fits SetActiveChild because
        // ChildForms and ChildWindows list the same windows in the same order.
        if (QFileInfo(named->GetFileName()).canonicalFilePath() == wanted) {
            SetActiveChild(int(i));
            forms[i]->setFocus();
            FQDLastFileNames->AddLastFile(AFileName);
            return;
        }
    }
    FileOpen(AFileName, AOpenMode, QString(), QString());
}

// Loads a file and gives each of its documents a report, a preview and, where needed, a window.
// ATitle and ATemplate may be empty; they are set before PrepareReport so the report is built with
// them in place. When loading throws, the cursor is restored and the name does not reach the
// recent files.
void TFMainForm::FileOpen(const QString& AFileName, TQDOpenMode AOpenMode, const QString& ATitle,
                          const QString& ATemplate)
{
    THbScreenHelper::CursorWait();
    struct TCursorEnd {
        ~TCursorEnd() { THbScreenHelper::CursorEnd(); }
    } cursorEnd;
    ExecuteWithoutRedraw(this, [&] {
        IDocumentListPtr list = FileService()->FileLoad(AFileName, AOpenMode, FDocumentsOwner.get());
        for (const IPtr<IDocument>& d : *list) {
            d->SetTemplateSymbol(ATemplate);
            d->SetTitle(ATitle);
            d->PrepareReport(true, false);
            d->Preview(true);
            // a linked document's preview is a tab of its master's container
            QWidget* w = d->GetPreviewControl();
            IPtr<IDocumentViewScaled> scaled;
            if (IInterface* intf = w ? dynamic_cast<IInterface*>(w) : nullptr; intf && Supports<IDocumentViewScaled>(intf, &scaled))
                scaled->SetZoomChangedCallback(IPtr<IPreviewZoomChangedCallBack>(this));
            // A preview without a parent is new, and one found by SubWindowOf already has its
            // window; what remains sits inside another widget and gets no window of its own.
            if (w && (SubWindowOf(w) || !w->parentWidget())) {
                // the tab names the file; its tool tip gives the whole path
                QString caption = d->GetTitle();
                // A title that is empty or merely repeats the name falls back to the bare file
                // name, so "/dane/Oferta.sht" shows as "Oferta.sht", while an alias stays.
                if (caption.isEmpty() || caption == d->GetFileName() || caption == AFileName)
                    caption = QFileInfo(AFileName).fileName();
                AddDocumentWindow(w, caption);
            }
        }
    });
    FQDLastFileNames->AddLastFile(AFileName);
}

void TFMainForm::OpenFileDialog()
{
    QFileDialog dialog(this, QString::fromUtf8(SQDOpenDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("sht"));
    dialog.setNameFilters(QDOpenDialogFilters());
    if (TDMMain* module = DMMain(); module && !module->Opcje()->FolderDomyslny.isEmpty())
        dialog.setDirectory(NativePath(module->Opcje()->FolderDomyslny));
    if (OpenDialogExec ? !OpenDialogExec(dialog) : dialog.exec() != QDialog::Accepted)
        return;
    const QStringList names = dialog.selectedFiles();
    {
        // Ends with this block, before the focus is set below, as a disabled window cannot give a
        // child the focus. Opening in reverse leaves the first chosen file as the current one.
        TDisabledScope disabled(this);
        // from the last chosen to the first
        for (qsizetype i = names.size() - 1; i >= 0; --i)
            FileOpenCheck(names[i], omEdit);
    }
    if (QWidget* active = ActiveChildForm())
        active->setFocus();
}

// ---------------------------------------------------------------- command server

void TFMainForm::CommandServerStart()
{
    // Handlers, then the notice, then Start: the first command may come as soon as the server runs
    // and needs both.
    CommandService()->RegisterCommandProcess(ckNewDocument, IPtr<IQDCommandProcess>(new TQDCommandProcessNewDocument(this)));
    CommandService()->RegisterCommandProcess(ckOpenDocument,
                                             IPtr<IQDCommandProcess>(new TQDCommandProcessOpenDocuments(this)));
    IPtr<IQDServer> server = ServiceLocator::GetService<IQDServer>();
    // Holds a guarded pointer, because the server comes from the service locator and may outlive
    // the window.
    server->SetOnCommandWaiting([self = QPointer<TFMainForm>(this)] {
        if (self)
            self->CommandWaiting();
    });
    // The host id keeps servers apart: "12" gives "PressdeckServerId12". A failed start is
    // reported on stderr, and the window works on without commands from outside.
    const QString name = Format(QStringLiteral("PressdeckServerId%s"), {Variant(Params()->HostId())});
    if (!server->Start(name))
        std::fprintf(stderr, "pressdeck: %s\n",
                     QStringLiteral("inny program Pressdeck obsługuje już polecenia pod nazwą %1").arg(name).toUtf8().constData());
}

void TFMainForm::BringAppToFront()
{
    ExecuteWithoutRedraw(this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        if (QWidget* w = ActiveChildForm())
            w->setFocus();
    });
}

void TQDCommandBaseProcess::BringAppToFront()
{
    if (FForm)
        FForm->BringAppToFront();
}

void TQDCommandProcessNewDocument::Execute(const IPtr<IQDCommand>& ACommand)
{
    if (!FForm)
        return;
    try {
        FForm->DocumentNew(CommandText(ACommand));
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        // said without stopping: the requests queued after it still run
        QDShowErrorNonModal(ExceptionMessage(e), FForm);
        return;
    }
    BringAppToFront();
}

void TQDCommandProcessOpenDocuments::Execute(const IPtr<IQDCommand>& ACommand)
{
    if (!FForm)
        return;
    TQDExecutionTaskScope task(ServiceLocator::GetService<IQDExecutionInfo>().get(), etOpening);
    TDisabledScope disabled(FForm);
    FForm->OpenFilesOfCommand(CommandText(ACommand).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
}

// Drops missing files before counting, so the progress numbers run without gaps here.
// FileOpenCheck then turns to the window of a file that is already open instead of loading it
// again.
void TFMainForm::OpenFilesOfCommand(const QStringList& AFileNames)
{
    TProgressScope progress(this);
    QStringList names;
    for (const QString& name : AFileNames)
        if (QFileInfo::exists(name))
            names << name;
    for (int i = 0; i < names.size(); ++i) {
        Progress(i + 1, int(names.size()));
        FileOpenCheck(names[i], omEdit);
    }
}

// ---------------------------------------------------------------- window events

void TFMainForm::closeEvent(QCloseEvent* event)
{
    // Works on a copy of the list, last window first. A refusal leaves that window and the earlier
    // ones open, but those already closed stay closed.
    const QList<QMdiSubWindow*> windows = ChildWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        if (!CloseSubWindow(windows[i])) {
            // unsaved work kept: the program stays
            event->ignore();
            UpdateActions();
            return;
        }
    // Set once all windows have agreed: UpdateActions returns at once under this flag, so setting
    // it earlier would freeze the actions after a refusal.
    FClosing = true;
    // False in a batch run, whose window was not shown and has no layout to store. An error while
    // saving is shown but does not hold the window open.
    if (FParametryPrzetworzone) {
        try {
            SavePlacement();
            SaveBarsLayout();
        } catch (const std::exception& e) {
            QDShowError(ExceptionMessage(e), this);
        }
    }
    event->accept();
    emit Closed();
}

void RegisterMainFormTypes()
{
    GlobalContainer().RegisterType<IQDExecutionInfo, TQDExecutionInfo>().AsSingleton();
    RegisterMainFormProcesses();
}

// ---------------------------------------------------------------- actions

QStringList QDOpenDialogFilters()
{
    // the platform's "text|mask" pairs in Qt's form, in the Part's order
    return {QStringLiteral("Wszystkie obsługiwane pliki (*.sht;*.dbf;*.dbs;*.xml) (*.sht *.dbf *.dbs *.xml)"),
            QStringLiteral("Pliki programu Carvantis (*.sht, *.dbf, *.dbs) (*.sht *.dbf *.dbs)"),
            QStringLiteral("Pliki programu Carvantis dla Windows (*.sht) (*.sht)"),
            QStringLiteral("Pliki systemu ELP PKP Cargo (*.xml) (*.xml)"),
            QStringLiteral("Pliki programu Railvantis dla DOS (*.dbf) (*.dbf)"),
            QStringLiteral("Pliki programu Railvantis dla DOS (*.dbs) (*.dbs)")};
}

// Interfaces are found by this list, not by inheritance: a new interface on the window needs a
// branch here too. An unknown id sets *obj to null and returns E_NOINTERFACE.
HRESULT TFMainForm::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IPreviewZoomChangedCallBack::IID)
        p = static_cast<IPreviewZoomChangedCallBack*>(this);
    else if (iid == IQDMainWindowChildren::IID)
        p = static_cast<IQDMainWindowChildren*>(this);
    else if (iid == IDocumentCurrentWorkbookVM::IID)
        p = static_cast<IDocumentCurrentWorkbookVM*>(this);
    else if (iid == IQDDocumentWindowHost::IID)
        p = static_cast<IQDDocumentWindowHost*>(this);
    else if (iid == IInterface::IID)
        p = static_cast<IInterface*>(static_cast<IPreviewZoomChangedCallBack*>(this));
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

namespace {

IInterface* AsInterface(QWidget* w)
{
    return w ? dynamic_cast<IInterface*>(w) : nullptr;
}

// The actions whose work lies with windows still to come: shown, never enabled.
const QStringList& ActionsWithoutWork()
{
    static const QStringList names;
    return names;
}

// The actions that run a process.
const QStringList& ProcessActions()
{
    // UpdateActions disables a name listed here that has no entry in FProcesses; without the list
    // it would fall to the rule table, where a missing name counts as enabled.
    static const QStringList names{"actGenerateR27",        "actWeightImportData",         "aELPDictionariesUpdate",
                                   "actDocumentViewConfigSave", "actDocumentViewConfigRemove", "actEditDefaultDataSave",
                                   "actEditDefaultDataDelete"};
    return names;
}

// A process whose availability cannot be told is not offered.
bool QDProcessAvailable(const IPtr<IHbProcess>& AProcess)
{
    try {
        return AProcess->Available();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Asks the active form for an interface. Null means no window, a form without interfaces or one
// that does not offer I, so callers test the result before they use it. Views that are separate
// from their form are not reached this way; ActiveWorkbook looks in FViews for those.
template <class I>
IPtr<I> TFMainForm::Active() const
{
    IPtr<I> result;
    if (IInterface* intf = AsInterface(ActiveChildForm()))
        Supports<I>(intf, &result);
    return result;
}

bool TFMainForm::ActiveWorkbook(IPtr<IDocumentWorkbookVM>& AViewModel) const
{
    // Cleared first so that a false return leaves no stale model with the caller. The form may be
    // the view itself; if not, the view stored for it in FViews is used.
    AViewModel = nullptr;
    IPtr<IDocumentWorkbookView> view = Active<IDocumentWorkbookView>();
    if (!view) {
        auto it = FViews.constFind(ActiveChildForm());
        if (it != FViews.constEnd())
            view = it.value();
    }
    return view && Supports<IDocumentWorkbookVM>(view, &AViewModel);
}

bool TFMainForm::ActiveELPWorkbook(IPtr<IDocumentELPWorkbookVM>& AViewModel) const
{
    AViewModel = nullptr;
    IPtr<IDocumentWorkbookVM> vm;
    return ActiveWorkbook(vm) && Supports<IDocumentELPWorkbookVM>(vm, &AViewModel);
}

QString TFMainForm::NewTemporaryPdf()
{
    const QString name = QDNewTemporaryFile(QStringLiteral(".pdf"));
    FTemporaryFiles << name;
    return name;
}

void TFMainForm::ExportToXml()
{
    IPtr<IDocumentELPWorkbookVM> vm;
    if (!ActiveELPWorkbook(vm))
        return;
    vm->Validate({vm->ActiveIndex()});
    QFileDialog dialog(this, QString::fromUtf8(SQDExportXmlDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setNameFilter(QString::fromUtf8(SQDExportXmlDialogFilter));
    dialog.setSizeGripEnabled(true);
    if (OpenDialogExec ? !OpenDialogExec(dialog) : dialog.exec() != QDialog::Accepted)
        return;
    const QStringList names = dialog.selectedFiles();
    if (names.isEmpty())
        return;
    // the dialog asks before it overwrites; a folder that is not there is refused
    if (!QFileInfo(QFileInfo(names.first()).absolutePath()).isDir())
        throw EInOutError(Format(QString::fromUtf8(SQDFolderMissing), {Variant(QFileInfo(names.first()).absolutePath())}));
    vm->UpdateData();
    ServiceLocator::GetService<IELPDocumentExporter>()->Execute(vm, names.first());
}

void TFMainForm::PrintPreview()
{
    IPtr<IDocumentWorkbookVM> vm;
    if (!ActiveWorkbook(vm))
        return;
    QWidget* form = ActiveChildForm();
    IPtr<IDocumentWorkbookView> view = FViews.value(form);
    if (!view)
        view = Active<IDocumentWorkbookView>();
    if (!view)
        return;
    TDisabledScope disabled(form);
    ExecuteWithoutRedraw(this, [&] {
        IPtr<TQDDocumentPrintPreviewPrepare> prepare(new TQDDocumentPrintPreviewPrepare(
            view, IPtr<IPreviewZoomChangedCallBack>(this), IPtr<IQDFileService>(FileService()), vm, FDocumentsOwner.get()));
        prepare->Show();
    });
}

// The carrier commands act on the active e-note workbook; without one they
// do nothing.
void TFMainForm::CarrierShipment(const char* AProgressTitle, bool AAll, const TGUID& AKind)
{
    IPtr<IDocumentELPWorkbookVM> vm;
    if (!ActiveELPWorkbook(vm))
        return;
    // The id picks the service: upload, delete, and status for anything else. The three are
    // handled through their common shipment interface; the new IPtr takes the pointer while the
    // temporary from the locator still holds it.
    IPtr<IELPDocumentShipmentProcess> process;
    if (AKind == IELPDocumentUploadProcess::IID)
        process = IPtr<IELPDocumentShipmentProcess>(ServiceLocator::GetService<IELPDocumentUploadProcess>().get());
    else if (AKind == IELPDocumentDeleteProcess::IID)
        process = IPtr<IELPDocumentShipmentProcess>(ServiceLocator::GetService<IELPDocumentDeleteProcess>().get());
    else
        process = IPtr<IELPDocumentShipmentProcess>(ServiceLocator::GetService<IELPDocumentStatusProcess>().get());
    if (AProgressTitle)
        process->ProgressAdd(IHbProgressIntf(QString::fromUtf8(AProgressTitle)));
    if (AAll)
        process->ExecuteAll(vm);
    else
        process->ExecuteCurrent(vm);
}

void TFMainForm::CarrierPrint(int APrintType)
{
    IPtr<IDocumentELPWorkbookVM> vm;
    if (!ActiveELPWorkbook(vm))
        return;
    const auto type = TELPPrintType(APrintType);
    IPtr<IELPDocumentPrintPDFProcess> process = ServiceLocator::GetService<IELPDocumentPrintPDFProcess>();
    process->ProgressAdd(IHbProgressIntf(QDCarrierPrintTitle(type)));
    TELPDocumentPrintPDFOptions options;
    // A fresh name for each print, whose file is kept until the main window is destroyed, since a
    // preview may still show it.
    options.FileName = NewTemporaryPdf();
    options.PrintType = type;
    options.ShowAttachments = true;
    options.ShowPreview = true;
    process->ExecuteCurrent(vm, options);
}

// 0 groups the shipments, 1 prints the group's list, 2 deletes the group.
void TFMainForm::CarrierGroup(int AStep)
{
    IPtr<IDocumentELPWorkbookVM> vm;
    if (!ActiveELPWorkbook(vm))
        return;
    // Any step other than 0 or 1 ends in the delete branch, so callers must pass one of the three
    // values.
    if (AStep == 0) {
        IPtr<IELPDocumentGroupCreateProcess> process = ServiceLocator::GetService<IELPDocumentGroupCreateProcess>();
        process->ProgressAdd(IHbProgressIntf(QStringLiteral("Grupowanie przesyłek w ELP")));
        process->Execute(vm, ServiceLocator::GetService<IELPDocumentGroupingParams>());
    } else if (AStep == 1) {
        IPtr<IELPDocumentGroupPrintProcess> process = ServiceLocator::GetService<IELPDocumentGroupPrintProcess>();
        process->ProgressAdd(IHbProgressIntf(QStringLiteral("Generowanie wykazu zgrupowanych przesyłek")));
        TELPGroupPrintPDFOptions options;
        options.FileName = NewTemporaryPdf();
        options.ShowPreview = true;
        process->Execute(vm, options);
    } else {
        IPtr<IELPDocumentGroupDeleteProcess> process = ServiceLocator::GetService<IELPDocumentGroupDeleteProcess>();
        process->ProgressAdd(IHbProgressIntf(QStringLiteral("Usuwanie grupowania przesyłek w ELP")));
        process->Execute(vm);
    }
}

QString QDCarrierPrintTitle(int APrintType)
{
    switch (TELPPrintType(APrintType)) {
    case ptDuplicateProject: return QStringLiteral("Generowanie wydruku projektu wtórnika");
    case ptDuplicate: return QStringLiteral("Generowanie wydruku wtórnika");
    case ptDuplicateCurrent: return QStringLiteral("Generowanie wydruku wtórnika bieżącego");
    case ptOriginal: return QStringLiteral("Generowanie wydruku oryginału");
    case ptCopy: return QStringLiteral("Generowanie wydruku kopii");
    }
    return QString();
}

bool TFMainForm::RunDialog(QDialog& ADialog)
{
    return DialogExec ? DialogExec(ADialog) : ADialog.exec() == QDialog::Accepted;
}

void TFMainForm::CreateActions()
{
    // the icons of the main data module's action image list
    IPtr<IQDMainActionImages> imageService = ServiceLocator::TryGetService<IQDMainActionImages>();
    TQDImageList* images = nullptr;
    try {
        images = imageService ? imageService->Images() : nullptr;
    } catch (const Exception&) {
        // no main data module: no icons
    }
    // Menus and toolbars are made first, in the order they are to stand, and looked up by caption
    // below. A caption in the action table must match one of them: value() gives null for an
    // unknown key.
    QHash<QString, QMenu*> menus;
    for (const QString& m : QDMainMenus())
        menus.insert(m, menuBar()->addMenu(m));
    QHash<QString, QToolBar*> bars;
    for (const QString& b : QDMainToolbars()) {
        if (b == QLatin1String("Menu"))
            continue;  // the menu bar itself
        if (b == QLatin1String("Okna"))
            addToolBarBreak();  // two rows: documents above, windows and editing below
        QToolBar* bar = addToolBar(b);
        // The name under which saveState stores the bar: "Okna" becomes "tbOkna", and spaces are
        // removed.
        bar->setObjectName(QStringLiteral("tb") + QString(b).remove(u' '));
        bars.insert(b, bar);
    }
    for (const TQDActionDef& d : QDMainActionDefs()) {
        const QString name = QString::fromLatin1(d.Name);
        auto* a = new QAction(QString::fromUtf8(d.Caption), this);
        a->setObjectName(name);
        a->setProperty("category", QString::fromLatin1(d.Category));
        if (*d.Shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(d.Shortcut), QKeySequence::PortableText));
        if (d.ImageIndex >= 0 && images && d.ImageIndex < images->Count())
            a->setIcon(images->Images()[d.ImageIndex]);
        // Also added to the window itself, so its shortcut does not depend on a menu or toolbar
        // holding it.
        addAction(a);
        FActions.insert(name, a);
        menus.value(QString::fromUtf8(d.Menu))->addAction(a);
        // Placed while the table is at AOpen, so the recent files stand right under it in the
        // menu. LastFilesChanged fills this menu and needs it to exist.
        if (name == QLatin1String("AOpen"))
            FFileMenuLastFiles = menus.value(QString::fromUtf8(d.Menu))->addMenu(QStringLiteral("Ostatnio otwierane"));
        if (!*d.Toolbar)
            continue;
        QToolBar* bar = bars.value(QString::fromUtf8(d.Toolbar));
        if (name == QLatin1String("AOpen")) {
            FOpenButton = new QToolButton(bar);
            FOpenButton->setDefaultAction(a);
            FOpenButton->setMenu(FLastFilesMenu);
            FOpenButton->setPopupMode(QToolButton::MenuButtonPopup);
            bar->addWidget(FOpenButton);
        } else {
            bar->addAction(a);
        }
        if (name == QLatin1String("AGotoPage")) {
            // the scale box after the page actions
            FScaleBox = new QComboBox(bar);
            FScaleBox->setObjectName(QString::fromLatin1(SQDScaleBoxName));
            FScaleBox->addItems(QDZoomItems());
            FScaleBox->setMaxVisibleItems(20);
            FScaleBox->setToolTip(QString::fromLatin1(SQDScaleBoxName));
            FScaleBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            bar->addWidget(FScaleBox);
            // the index picked is applied once, whether by list or by keys
            connect(FScaleBox, &QComboBox::activated, this, [this](int index) {
                // activated comes from the user's choice alone, so an index set by
                // UpdateScaleDisplay does not return here as a new zoom.
                FScaleValue.clear();
                ZoomApply(index);
            });
        }
    }
    // the shortcut of a window's own text box wins: Ctrl+V pastes into the
    // focused edit, the action takes it only elsewhere (Qt gives a focused
    // text box the standard keys first)
    FActions.value("actEditPaste")->setShortcutContext(Qt::WindowShortcut);

    // Connects an action to its work with one treatment of errors: an EAbort ends it silently,
    // other standard exceptions are shown, and the rules run afterwards in both cases. The name
    // must be in FActions by now. work is copied into the handler and outlives this method.
    auto on = [this](const char* name, std::function<void()> work) {
        connect(FActions.value(QString::fromLatin1(name)), &QAction::triggered, this, [this, work] {
            try {
                work();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                QDShowError(ExceptionMessage(e), this);
            }
            UpdateActions();
        });
    };
    on("aNew", [this] {
        QString id;
        IPtr<IQDDocumentEditIdSelector> selector = ServiceLocator::GetService<IQDDocumentEditIdSelector>();
        if (selector->Select(id) && !id.isEmpty())
            ExecuteWithoutRedraw(this, [&] { DocumentNew(id); });
    });
    on("AOpen", [this] { OpenFileDialog(); });
    on("AExportToGraphic", [this] {
        if (IPtr<IPreviewForm> p = Active<IPreviewForm>()) {
            TDisabledScope disabled(this);
            p->ExportReport();
        }
    });
    on("AExit", [this] { close(); });
    on("APrint", [this] {
        if (IPtr<IPreviewForm> p = Active<IPreviewForm>())
            p->Print();
    });
    on("ASend", [this] {
        if (IPtr<IPreviewForm> p = Active<IPreviewForm>())
            p->SendByMail();
    });
    on("AFitToPage", [this] { ZoomApply(0); });
    on("AFitToWidth", [this] {
        if (Active<IPreviewForm>())
            ZoomApply(1);
        else if (IPtr<IDocumentViewScaled> z = Active<IDocumentViewScaled>())
            z->ZoomFitToWidth();
        UpdateScaleDisplay();
    });
    on("AClose", [this] {
        if (QMdiSubWindow* w = SubWindowOf(ActiveChildForm()))
            CloseSubWindow(w);
    });
    on("ACloseAll", [this] { CloseAll(); });
    on("ASetup", [this] {
        TFSetup setup(this);
        RunDialog(setup);
    });
    on("AAbout", [this] {
        TFAboutBox box(HbProgramVersion(), BuildCommit, AboutAddress, this);
        RunDialog(box);
    });
    on("AHelpIndex", [] { QDShowHelpContext(10); });
    // The table is local, so each handler copies its member pointer; one loop connects the four
    // steps, and each ends by refreshing the position panel.
    const struct {
        const char* name;
        void (IDocumentNavigated::*step)();
    } steps[] = {{"ANext", &IDocumentNavigated::Next},
                 {"APrev", &IDocumentNavigated::Prev},
                 {"ALast", &IDocumentNavigated::Last},
                 {"AFirst", &IDocumentNavigated::First}};
    for (const auto& st : steps)
        on(st.name, [this, step = st.step] {
            if (IPtr<IDocumentNavigated> n = Active<IDocumentNavigated>())
                (n.get()->*step)();
            UpdateNavigationDisplay();
        });
    on("AGotoPage", [this] { GotoPage(); });
    on("ASizing", [this] { Sizing(); });
    // Wraps round: with three windows, index 2 goes to (2 + 1) % 3 = 0. The test for more than one
    // also keeps the divisor from being 0.
    on("ANextWindow", [this] {
        if (ChildCount() > 1)
            SetActiveChild((ActiveChildIndex() + 1) % ChildCount());
    });
    on("aFileSave", [this] {
        IPtr<IDocumentWorkbookVM> vm;
        if (ActiveWorkbook(vm) && vm->Save())
            if (IPtr<IDocumentWorkbookView> v = Active<IDocumentWorkbookView>())
                v->UpdateView({dveFileName});
    });
    on("aFileSaveAs", [this] {
        IPtr<IDocumentWorkbookVM> vm;
        if (ActiveWorkbook(vm) && vm->SaveAs())
            if (IPtr<IDocumentWorkbookView> v = Active<IDocumentWorkbookView>())
                v->UpdateView({dveFileName});
    });
    on("aELPConnectionClose", [] {
        if (IPtr<IELPCredentialsWithTime> held = ServiceLocator::TryGetService<IELPCredentialsWithTime>())
            held->UserPasswordClear();
    });
    const struct {
        const char* name;
        void (IDocumentWorkbookVM::*work)();
    } edits[] = {{"actEditClearSection", &IDocumentWorkbookVM::DataClearSection},
                 {"actEditClearDocument", &IDocumentWorkbookVM::DataClearDocument},
                 {"actEditCopySection", &IDocumentWorkbookVM::DataCopySection},
                 {"actEditCopyDocument", &IDocumentWorkbookVM::DataCopyDocument},
                 {"actEditPasteData", &IDocumentWorkbookVM::DataPaste},
                 {"actEditPaste", &IDocumentWorkbookVM::DataPaste}};
    for (const auto& ed : edits)
        on(ed.name, [this, work = ed.work] {
            IPtr<IDocumentWorkbookVM> vm;
            if (ActiveWorkbook(vm))
                (vm.get()->*work)();
        });
    on("actEditDeleteItem", [this] {
        if (IPtr<IDocumentNavigated> n = Active<IDocumentNavigated>())
            n->Delete();
        UpdateNavigationDisplay();
    });
    on("aExportToXml", [this] { ExportToXml(); });
    on("aParamsEdit", [] { ShowObjRepoEditor(QStringLiteral("\\"), QString::fromUtf8(SQDObjRepoEditorTitle)); });
    on("actFilePrintPreview", [this] { PrintPreview(); });
    on("ATileHoriz", [this] { TileHorizontally(); });
    on("ATileVert", [this] { TileVertically(); });
    on("ACascade", [this] { Cascade(); });
    on("AMaximize", [this] { MaximizeToggle(); });
    on("AMinimize", [this] { MinimizeAll(); });
    on("aELPUploadCurrent", [this] { CarrierShipment("Rejestrowanie przesyłki ELP", false, IELPDocumentUploadProcess::IID); });
    on("aELPUploadAll", [this] { CarrierShipment("Rejestrowanie przesyłki ELP", true, IELPDocumentUploadProcess::IID); });
    on("aELPStatusCurrent", [this] { CarrierShipment(nullptr, false, IELPDocumentStatusProcess::IID); });
    on("aELPStatusAll", [this] { CarrierShipment(nullptr, true, IELPDocumentStatusProcess::IID); });
    on("aELPDeleteCurrent", [this] { CarrierShipment("Usuwanie przesyłki z ELP", false, IELPDocumentDeleteProcess::IID); });
    on("aELPPreviewPDFProjectCurrent", [this] { CarrierPrint(ptDuplicateProject); });
    on("aELPPreviewPDFOriginalCurrent", [this] { CarrierPrint(ptOriginal); });
    on("aELPPreviewPDFDuplicateCurrent", [this] { CarrierPrint(ptDuplicate); });
    on("aELPGroupsCreate", [this] { CarrierGroup(0); });
    on("aELPGroupsPDFPreview", [this] { CarrierGroup(1); });
    on("aELPGroupsDelete", [this] { CarrierGroup(2); });
    // the process-bound actions: enabled while their process is available
    const IPtr<IDocumentCurrentWorkbookVM> current(static_cast<IDocumentCurrentWorkbookVM*>(this));
    // These three are built here over the window itself; the four below come from the service
    // locator by name. An entry the locator lacks stays out of FProcesses, and UpdateActions keeps
    // its action disabled.
    FProcesses.insert(QStringLiteral("actGenerateR27"), IPtr<IHbProcess>(new TQDGenerateR27Process(current)));
    FProcesses.insert(QStringLiteral("actWeightImportData"), IPtr<IHbProcess>(new TQDWeightDataImportProcess(current)));
    FProcesses.insert(QStringLiteral("actDocumentViewConfigSave"),
                      IPtr<IHbProcess>(new TQDDocumentViewConfigSaveProcess(IPtr<IQDMainWindowChildren>(this))));
    const struct {
        const char* action;
        const char* service;
    } resolved[] = {{"aELPDictionariesUpdate", SQDELPDictionariesUpdateProcess},
                    {"actDocumentViewConfigRemove", SQDViewConfigRemoveProcessId},
                    {"actEditDefaultDataSave", SQDDefaultDataSaveProcessId},
                    {"actEditDefaultDataDelete", SQDDefaultDataDeleteProcessId}};
    for (const auto& r : resolved)
        if (IPtr<IHbProcess> process = ServiceLocator::TryGetService<IHbProcess>(QString::fromLatin1(r.service)))
            FProcesses.insert(QString::fromLatin1(r.action), process);
    // The process is looked up by name and asked again when the action fires, because its
    // availability may have changed since the rules last ran.
    for (auto it = FProcesses.constBegin(); it != FProcesses.constEnd(); ++it)
        on(it.key().toLatin1().constData(), [this, name = it.key()] {
            if (IPtr<IHbProcess> process = FProcesses.value(name); process && process->Available())
                process->Execute();
        });
    // the texts given in code (the form's own are the same)
    FActions.value("actEditCopySection")->setToolTip(
        QStringLiteral("Kopiowanie do schowka danych z bieżącej sekcji bieżącego listu z aktywnego okna."));
    FActions.value("actEditPaste")->setToolTip(QStringLiteral("Wklejenie danych do dokumentu."));
    UpdateActions();
}

void TFMainForm::UpdateDocumentTabs()
{
    // The area has a tab bar in the tabbed view alone; without one there is nothing to label.
    auto* bar = FMdi->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return;
    // The full list and not ChildWindows: tab i belongs to window i of the area, also while a
    // hidden one is among them.
    const QList<QMdiSubWindow*> windows = FMdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < windows.size() && i < bar->count(); ++i) {
        auto* named = dynamic_cast<IDocumentFileName*>(windows[i]->widget());
        const QString path = named ? named->GetFileName() : QString();
        bar->setTabToolTip(i, path.isEmpty() ? windows[i]->windowTitle() : QDir::toNativeSeparators(path));
    }
    // the window shown is the tab marked, also while the area has no focus
    const int current = int(windows.indexOf(qobject_cast<QMdiSubWindow*>(FCurrent.data())));
    if (current >= 0 && current < bar->count() && bar->currentIndex() != current)
        bar->setCurrentIndex(current);
}

void TFMainForm::ActiveChildChanged()
{
    UpdateDocumentTabs();
    if (IPtr<IPreviewForm> p = Active<IPreviewForm>())
        p->FocusPreview();
    UpdateActions();
}

// Collects what is known of the active document into TQDActionFacts, lets QDActionsEnabled turn
// that into flags by action name, and applies them. It runs from the timer, after each action and
// on changes of window or model, so it must stay cheap and must not alter a document.
void TFMainForm::UpdateActions()
{
    if (FClosing)
        return;
    TQDActionFacts f;
    f.ChildCount = ChildCount();
    if (IPtr<IDocumentNavigated> n = Active<IDocumentNavigated>()) {
        f.Navigated = true;
        f.NextEnabled = n->NextEnabled();
        f.LastEnabled = n->LastEnabled();
        f.PrevEnabled = n->PrevEnabled();
        f.FirstEnabled = n->FirstEnabled();
        f.GotoItemEnabled = n->GotoItemEnabled();
        f.DeleteEnabled = n->DeleteEnabled();
    }
    f.Scaled = bool(Active<IDocumentViewScaled>());
    f.Preview = bool(Active<IPreviewForm>());
    IPtr<IDocumentWorkbookVM> vm;
    if (ActiveWorkbook(vm)) {
        f.Workbook = true;
        f.HasSection = vm->DocumentActiveHasSection();
        f.NoteCount = vm->Count();
        IPtr<IDocumentELPWorkbookVM> elp;
        if (Supports<IDocumentELPWorkbookVM>(vm, &elp)) {
            f.ELP = true;
            IPtr<IELPShipmentData> shipment;
            if (elp->DocumentActiveData(shipment) && shipment) {
                f.ShipmentId = !shipment->GetShipmentId().isEmpty();
                f.GroupId = !shipment->GetGroupId().isEmpty();
            }
        }
    }
    if (IPtr<IELPCredentialsWithTime> held = ServiceLocator::TryGetService<IELPCredentialsWithTime>())
        f.CredentialsHeld = held->HasData();
    const QHash<QString, bool> enabled = QDActionsEnabled(f);
    // The order of the tests matters: an action with a process follows the process and not the
    // rule table, a process action without one is off, and the rest follow the table, with names
    // it does not mention left enabled.
    for (auto it = FActions.constBegin(); it != FActions.constEnd(); ++it) {
        if (ActionsWithoutWork().contains(it.key()))
            it.value()->setEnabled(false);
        else if (auto p = FProcesses.constFind(it.key()); p != FProcesses.constEnd())
            it.value()->setEnabled(QDProcessAvailable(p.value()));
        else if (ProcessActions().contains(it.key()))
            it.value()->setEnabled(false); // its process is not offered by this installation
        else
            it.value()->setEnabled(enabled.value(it.key(), true));
    }
    // No default is given here: a name missing from the table disables the box, the reverse of the
    // actions above.
    if (FScaleBox)
        FScaleBox->setEnabled(enabled.value(QString::fromLatin1(SQDScaleBoxName)));
    UpdateNavigationDisplay();
    // Left alone while its list is open; the timer would otherwise reset the selection under the
    // user's hand.
    if (FScaleBox && !FScaleBox->view()->isVisible())
        UpdateScaleDisplay();
}

void TFMainForm::UpdateNavigationDisplay()
{
    IPtr<IDocumentNavigated> n = Active<IDocumentNavigated>();
    FStatus[1]->setText(n ? QDNavigationText(n->GetCurrent(), n->GetCount()) : QString());
}

void TFMainForm::UpdateScaleDisplay()
{
    if (!FScaleBox)
        return;
    QString text;
    if (IPtr<IPreviewForm> p = Active<IPreviewForm>()) {
        // The two fit modes show as items 0 and 1, the same indexes ZoomApply understands; any
        // other mode shows its scale as text.
        switch (p->GetZoomKind()) {
        case zkFitToPage: text = QDZoomItems()[0]; break;
        case zkFitToWidth: text = QDZoomItems()[1]; break;
        default: text = QDScaleText(p->GetZoomScale()); break;
        }
    } else if (IPtr<IDocumentViewScaled> z = Active<IDocumentViewScaled>()) {
        text = QDScaleText(z->GetZoomScale());
    }
    const QSignalBlocker block(FScaleBox);
    const int index = QDZoomIndexOf(text);
    // A known scale makes the box a plain list again, undoing the editable state set below for a
    // scale outside the items.
    if (index >= 0) {
        FScaleBox->setEditable(false);
        FScaleBox->setCurrentIndex(index);
    } else {
        // a scale that is none of the items shows as text
        FScaleBox->setEditable(true);
        FScaleBox->setEditText(text);
    }
}

// AIndex counts in QDZoomItems: 0 fits the page, 1 the width, and higher ones are turned into a
// scale. A negative index, as from a text that is no item, changes nothing.
void TFMainForm::ZoomApply(int AIndex)
{
    IPtr<IPreviewForm> p = Active<IPreviewForm>();
    if (!p || AIndex < 0)
        return;
    if (AIndex == 0)
        p->ZoomFitToPage();
    else if (AIndex == 1)
        p->ZoomFitToWidth();
    else
        p->ZoomSetScale(QDZoomScale(AIndex));
    UpdateScaleDisplay();
}

// Called back when a view's scale changes. It refreshes the display and applies nothing, so a zoom
// set from the box does not start another.
void TFMainForm::ZoomChanged()
{
    if (!FScaleBox)
        return;
    if (IPtr<IDocumentViewScaled> z = Active<IDocumentViewScaled>()) {
        UpdateScaleDisplay();
    }
}

void TFMainForm::GotoPage()
{
    IPtr<IDocumentNavigated> n = Active<IDocumentNavigated>();
    if (!n)
        return;
    TFGotoPage dialog(this);
    // FCurrent here is a field of the dialog, not the window's current child.
    dialog.FCurrent = n->GetCurrent();
    dialog.FMax = n->GetCount();
    if (RunDialog(dialog))
        n->GoToItem(dialog.GetPageNo());
    UpdateNavigationDisplay();
}

void TFMainForm::Sizing()
{
    TFSizing dialog(this);
    dialog.SetItemIndex(FScaleBox ? QDZoomIndexOf(FScaleBox->currentText()) : -1);
    if (RunDialog(dialog))
        ZoomApply(dialog.ItemIndex());
    UpdateScaleDisplay();
}

void TFMainForm::CloseAll()
{
    const QList<QMdiSubWindow*> windows = ChildWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        if (!CloseSubWindow(windows[i]))
            break;
}

// Lists each open document once: the form where it offers interfaces itself, else the view kept
// for it. A form with neither is left out, so positions here need not match the child indexes.
QList<IPtr<IInterface>> TFMainForm::MDIChildren()
{
    QList<IPtr<IInterface>> children;
    for (QWidget* w : ChildForms()) {
        if (IInterface* intf = AsInterface(w))
            children << IPtr<IInterface>(intf);
        else if (auto it = FViews.constFind(w); it != FViews.constEnd())
            children << IPtr<IInterface>(it.value().get());
    }
    return children;
}

IPtr<IInterface> TFMainForm::ActiveMDIChild()
{
    QWidget* w = ActiveChildForm();
    if (IInterface* intf = AsInterface(w))
        return IPtr<IInterface>(intf);
    if (auto it = FViews.constFind(w); it != FViews.constEnd())
        return IPtr<IInterface>(it.value().get());
    return nullptr;
}

bool TFMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FMdi) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        QWidget* focus = QApplication::focusWidget();
        // The filter sits on the application and sees the keys of all its windows; this test
        // narrows it to Ctrl+Tab pressed inside the MDI area.
        if (tab && (key->modifiers() & Qt::ControlModifier) && focus && FMdi->isAncestorOf(focus)) {
            // Climbs from the focused widget to the nearest tab widget with more than one tab.
            // Without one the key goes on to the area, which changes documents.
            for (QWidget* w = focus; w && w != FMdi; w = w->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->count() > 1) {
                    // Shift+Tab usually arrives as Key_Backtab, hence both tests. Adding the count
                    // keeps the remainder from going negative: on tab 0 of 3, a step back gives (0
                    // - 1 + 3) % 3 = 2.
                    const int step = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
                    tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
                    return true;
                }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Started here and not in the constructor, so a batch run that shows no window does not poll.
    // UpdateActions follows at once, so the first state does not wait for the 200 ms tick.
    FUpdateTimer->start();
    UpdateActions();
}
