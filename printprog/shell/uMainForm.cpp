#include "printprog/shell/uMainForm.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "framework/FileVersionReader.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbForms.h"
#include "framework/ui/HbPlatformTexts.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>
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

bool QDMainFormWillShow(IQDCommandLineParams& AParams)
{
    if (!AParams.GetExportToFileName().isEmpty())
        return false;
    const bool printOrSend = !AParams.GetFilesToPrint().isEmpty() || !AParams.GetFilesToSend().isEmpty();
    if (printOrSend && AParams.GetFilesToOpen().isEmpty() && AParams.DocumentNewId().isEmpty())
        return false;
    return true;
}

bool QDHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void QDShowError(const QString& AMessage, QWidget* AParent)
{
    if (!qApp || QDHeadless()) {
        QString line = AMessage;
        line.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        std::fprintf(stderr, "pressdeck: %s\n", line.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox::critical(AParent, ResText("SMsgDlgError"), AMessage, QMessageBox::Ok);
}

// ---------------------------------------------------------------- window

TFMainForm::TFMainForm(const QString& AStorageFileName, QWidget* parent)
    : QMainWindow(parent), FStorageFileName(AStorageFileName), FDocumentsOwner(std::make_unique<TComponent>(nullptr))
{
    setObjectName(QStringLiteral("FMainForm"));
    resize(1000, 700);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("Tabs"));
    FTabs->setDocumentMode(true);
    FTabs->setTabsClosable(true);
    FTabs->setMovable(true);
    connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int i) {
        if (QWidget* w = FTabs->widget(i)) {
            FTabs->removeTab(i);
            w->deleteLater();
        }
    });
    setCentralWidget(FTabs);

    // the first panel takes what the other two leave
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(this);
        if (i > 0)
            FStatus[i]->setFixedWidth(StatusWidths[i]);
        statusBar()->addWidget(FStatus[i], i == 0 ? 1 : 0);
    }

    FLastFilesMenu = new QMenu(this);
    FLastFilesMenu->setObjectName(QStringLiteral("LastFiles"));
    QAction* open = new QAction(QStringLiteral("&Otwórz"), this);
    open->setObjectName(QStringLiteral("actFileOpen"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &TFMainForm::OpenFileDialog);
    QAction* quit = new QAction(QStringLiteral("&Zakończ"), this);
    quit->setObjectName(QStringLiteral("actExit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Plik"));
    file->addAction(open);
    FFileMenuLastFiles = file->addMenu(QStringLiteral("Ostatnio otwierane"));
    file->addSeparator();
    file->addAction(quit);

    QToolBar* bar = addToolBar(QStringLiteral("Standardowy"));
    bar->setObjectName(QStringLiteral("tbStandard"));
    FOpenButton = new QToolButton(bar);
    FOpenButton->setDefaultAction(open);
    FOpenButton->setMenu(FLastFilesMenu);
    FOpenButton->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(FOpenButton);

    // Create event: the caption with the program's version.
    QString caption = QString::fromUtf8(SQDMainFormCaption);
    const QString version = HbProgramVersion();
    if (!version.isEmpty())
        caption += version;
    setWindowTitle(caption);
    QGuiApplication::setApplicationDisplayName(caption);

    FQDLastFileNames = ServiceLocator::GetService<IHbLastFilesNames>();
    ReadPlacement();
    FQDLastFileNames->AddChangedProcess(IPtr<IHbAsceticProcess>(new TQDLastFileNamesChangedProcess(this)));
    LastFilesChanged();
}

TFMainForm::~TFMainForm()
{
    // the document windows go first, while what refers to them still exists
    while (FTabs->count() > 0)
        delete FTabs->widget(0);
    FViews.clear();
    FDocumentsOwner.reset();
}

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
    const QByteArray state = QByteArray::fromBase64(ini.ReadString(SectionName, QStringLiteral("Bars"), {}).toLatin1());
    if (!state.isEmpty())
        restoreState(state);
    QStringList files;
    const int count = ini.ReadInteger(SectionName, QStringLiteral("LastFilesCount"), 0);
    for (int i = 0; i < count && i < 1000; ++i) {
        const QString name = ini.ReadString(SectionName, QStringLiteral("LastFileItem%1").arg(i), {}).trimmed();
        if (name.isEmpty() || files.contains(name) || !QFileInfo::exists(name))
            continue;
        files << name;
    }
    FQDLastFileNames->SetFileList(files);
}

void TFMainForm::SavePlacement()
{
    if (FStorageFileName.isEmpty())
        return;
    QDir().mkpath(QFileInfo(FStorageFileName).absolutePath());
    TMemIniFile ini(FStorageFileName);
    ini.EraseSection(SectionName);
    ini.WriteString(SectionName, QStringLiteral("Placement"), QString::fromLatin1(saveGeometry().toBase64()));
    ini.WriteString(SectionName, QStringLiteral("Bars"), QString::fromLatin1(saveState().toBase64()));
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

void TQDLastFileNamesChangedProcess::Execute()
{
    if (FForm)
        FForm->LastFilesChanged();
}

// ---------------------------------------------------------------- idle turns

void TFMainForm::StartIdle()
{
    QTimer::singleShot(0, this, &TFMainForm::Idle);
}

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
    FTurnPosted = false;
    if (FCommandsWaiting > 0)
        Idle();
}

void TFMainForm::Idle()
{
    if (FIdleAction || FClosing) // a turn inside a running step: the command waits, the outer turn posts again
        return;
    FIdleAction = true;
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

void TFMainForm::FirstIdle()
{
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

        FParametryPrzetworzone = true;
        try {
            CommandServerStart();
        } catch (const std::exception& e) {
            QDShowError(ExceptionMessage(e), this);
        }
    } else {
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
        if (!collector && list && !list->isEmpty()) {
            collector = list->takeFirst();
            collector->PrepareReport(true, true);
        }
        if (collector && list)
            ExportDocuments(collector, list);
    }
    if (!collector)
        return;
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
        if (!QFileInfo::exists(files[i]->GetFileName()))
            continue;
        Progress(i + 1, int(files.size()));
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
        const QString copy = QDir(folder).filePath(QFileInfo(attachment).completeBaseName()
                                                   + ExtractFileExt(f->GetFileName()));
        QFile::remove(copy);
        QFile source(f->GetFileName());
        if (!source.copy(copy))
            throw EOSError(source.errorString() + QStringLiteral(": ") + f->GetFileName());
        QStringList attachments;
        if (f->GetFileFormat() & FileSendFormat(fsfGraphic)) {
            IDocumentListPtr list = FileService()->FileLoad(copy, omPreview, FDocumentsOwner.get());
            for (const IPtr<IDocument>& d : *list) {
                d->PrepareReport(true, false);
                d->ExportToFile(QFileInfo(copy).fileName(), folder, QDDefaultSendFormat, attachments);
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
    const int index = FTabs->indexOf(AForm) >= 0 ? FTabs->indexOf(AForm) : FTabs->addTab(AForm, ACaption);
    FTabs->setTabText(index, ACaption);
    FTabs->setCurrentIndex(index);
}

void TFMainForm::DocumentNew(const QString& ADocumentId)
{
    IPtr<IQDDokumentyInfo> info = ServiceLocator::TryGetService<IQDDokumentyInfo>();
    const QString name = info ? info->Nazwa(ADocumentId) : ADocumentId;
    const QString caption = Format(QStringLiteral("%s %d"), {Variant(name), Variant(FTabs->count() + 1)});
    IPtr<IDocumentWorkBookViewFactory> factory =
        ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()->FactoryGet(ADocumentId);
    IPtr<IDocumentWorkbookView> view = factory->Produce(this);
    QWidget* form = view->Form();
    AddDocumentWindow(form, caption);
    FViews.insert(form, view); // the view lives as long as its form
    connect(form, &QObject::destroyed, this, [this, form] { FViews.remove(form); });
    view->UpdateView({dveData, dveInfo, dveFileName});
}

void TFMainForm::FileOpenCheck(const QString& AFileName, TQDOpenMode AOpenMode)
{
    // Linux names differ by case: canonical paths compare exactly.
    const QString wanted = QFileInfo(AFileName).canonicalFilePath();
    for (int i = FTabs->count() - 1; i >= 0; --i) {
        auto* named = dynamic_cast<IDocumentFileName*>(FTabs->widget(i));
        if (!named || wanted.isEmpty())
            continue;
        if (QFileInfo(named->GetFileName()).canonicalFilePath() == wanted) {
            FTabs->setCurrentIndex(i);
            FTabs->widget(i)->setFocus();
            FQDLastFileNames->AddLastFile(AFileName);
            return;
        }
    }
    FileOpen(AFileName, AOpenMode, QString(), QString());
}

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
            if (w && (FTabs->indexOf(w) >= 0 || !w->parentWidget())) {
                QString caption = d->GetTitle();
                if (caption.isEmpty())
                    caption = QFileInfo(AFileName).fileName();
                AddDocumentWindow(w, caption);
            }
        }
    });
    FQDLastFileNames->AddLastFile(AFileName);
}

void TFMainForm::OpenFileDialog()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz"), QString(),
                                                      QStringLiteral("Skoroszyty (*.sht);;Wszystkie pliki (*)"));
    if (name.isEmpty())
        return;
    try {
        FileOpenCheck(name, omEdit);
    } catch (const std::exception& e) {
        QDShowError(ExceptionMessage(e), this);
    }
}

// ---------------------------------------------------------------- command server

void TFMainForm::CommandServerStart()
{
    CommandService()->RegisterCommandProcess(ckNewDocument, IPtr<IQDCommandProcess>(new TQDCommandProcessNewDocument(this)));
    CommandService()->RegisterCommandProcess(ckOpenDocument,
                                             IPtr<IQDCommandProcess>(new TQDCommandProcessOpenDocuments(this)));
    IPtr<IQDServer> server = ServiceLocator::GetService<IQDServer>();
    server->SetOnCommandWaiting([self = QPointer<TFMainForm>(this)] {
        if (self)
            self->CommandWaiting();
    });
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
        if (QWidget* w = FTabs->currentWidget())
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
    FForm->DocumentNew(CommandText(ACommand));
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
    FClosing = true;
    for (int i = FTabs->count() - 1; i >= 0; --i) {
        QWidget* w = FTabs->widget(i);
        FTabs->removeTab(i);
        w->deleteLater();
    }
    if (FParametryPrzetworzone) {
        try {
            SavePlacement();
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
}
