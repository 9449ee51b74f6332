// The print program's main window with stand-in document services: the
// batch steps of the first idle turn, the recent files, opening a file that
// is already open, and queued commands of the command server.

#include "PressdeckTestSupport.h"
#include "documents/edit/widgets/uDocumentEdit.Registrations.h"
#include "documents/edit/widgets/uDocumentUI.SelectDocType.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include <QListWidget>
#include "platform/di/Container.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"
#include "programs/pressdeck/uQdFactories.h"
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QMdiArea>
#include <QToolBar>
#include <QTimer>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>

namespace {

class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        // The old values are read before the first qputenv below overwrites them. The saved names
        // are pointers to string literals, which outlive the loop, so TearDown can still use them.
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HB_COMMON_APPDATA"})
            savedEnv.append({name, qgetenv(name)});
        // The four variables are redirected before the container is filled and the window is
        // built, so code that reads them from here on finds the test's folders and not the user's.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.Path("run")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.Path("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.Path("data")));
        qputenv("HB_COMMON_APPDATA", QFile::encodeName(folders.Path("common")));
        // names without a folder are the work folder's, as a user's shell gives them
        savedDir = QDir::currentPath();
        // The current directory belongs to the whole process, which is why it is kept in
        // `savedDir` and put back. The bare name missing.sht is looked up here, where no such file
        // is made.
        QDir::setCurrent(folders.Path("work"));
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        RegisterMainFormTypes();
        // The container's reference keeps the object alive; `files` is a plain pointer for setting
        // DocsPerFile and OnLoad, and is good only until TearDown clears the container.
        files = new TFakeFileService(log);
        GlobalContainer().RegisterInstance<IQDFileService>(IPtr<IQDFileService>(files));
        GlobalContainer().RegisterInstance<IDocumentWorkBookFactoriesRepo>(
            IPtr<IDocumentWorkBookFactoriesRepo>(new TFakeWorkbookRepo(log)));
        GlobalContainer().RegisterInstance<IQDDokumentyInfo>(IPtr<IQDDokumentyInfo>(new TFakeDokumentyInfo));
        // The exit code is state of the process, not of the window. Without this reset a case that
        // expects 0 could see the 1 left by an earlier failure case.
        SetQDProcessExitCode(0);
    }
    void TearDown() override
    {
        // The window goes first, while the services it was built with still exist. The server has
        // to be stopped before Clear, because it is found through the container. If a test ended
        // before Start, `form` is null and the delete does nothing.
        delete form;
        if (IPtr<IQDServer> server = GlobalContainer().TryResolve<IQDServer>())
            server->Stop();
        GlobalContainer().Clear();
        QDir::setCurrent(savedDir);
        for (const auto& [name, value] : savedEnv)
            qputenv(name, value);
    }

    // {a} and the like name files of the work folder.
    QString Path(const QString& name) const { return folders.Path("work/" + name); }
    // Turns placeholders into paths anywhere inside an argument, so "-p{a.sht}" becomes "-p"
    // followed by the full path of a.sht in the work folder. The list is taken by value, which
    // leaves the caller's case table unchanged. The failure test runs its expected message through
    // the same function, so both sides name the same path.
    QStringList Expand(QStringList args) const
    {
        for (QString& a : args)
            for (const char* n : {"a.sht", "b.sht", "out.pdf", "r.txt"})
                a.replace(QStringLiteral("{%1}").arg(QString::fromLatin1(n)), Path(QString::fromLatin1(n)));
        // a missing file by a relative name: any name works once "/" words are told apart
        for (QString& a : args)
            a.replace(QStringLiteral("{missing.sht}"), QStringLiteral("missing.sht"));
        return args;
    }

    // Makes the window with these arguments and runs the loop until the
    // first idle turn has shown or closed it.
    void Start(const QStringList& args)
    {
        // Both files are made for every start, so {a.sht} and {b.sht} name existing files whether
        // or not a test uses them, while {missing.sht} stays absent.
        folders.Touch("work/a.sht");
        folders.Touch("work/b.sht");
        // The parameters must be registered before the window is made. "pressdeck" takes the place
        // of the program name, so the first argument of the test is not mistaken for it.
        GlobalContainer().RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"} + Expand(args))));
        form = new TFMainForm(folders.Storage());
        // Connected before StartIdle, because a run that only prints or exports closes the window
        // in its first idle turn and the signal would otherwise be missed. The object itself must
        // survive that close, since tests go on asking it for visibility and tabs.
        QObject::connect(form, &TFMainForm::Closed, [this] { closed = true; });
        form->StartIdle();
        // Two ends are possible: the window closed itself, or it stayed and has processed its
        // parameters. The result is not checked here, so a start that hangs shows up after ten
        // seconds as failed expectations in the test.
        WaitUntil([this] { return closed || form->ParametryPrzetworzone(); });
    }

    // Runs the event loop until `done` holds or `ms` milliseconds have passed. The condition is
    // tested before any event is processed, so one that already holds returns at once, and it is
    // tested again at the end, so success in the last pass still counts. processEvents returns
    // when the queue is empty, which makes this a polling loop and not a sleep.
    static bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Looks for the server by its channel name and not through the form, so the answer does not
    // depend on what the window believes. The id has to match the one passed as "-HostId:";
    // without one the name is built from an empty id.
    bool Serving(const QString& hostId = QString()) const
    {
        return CommandChannelServerPresent(CommandChannelServerName(hostId), 2000);
    }

    QStringList TabTexts() const
    {
        QStringList t;
        for (int i = 0; i < form->ChildCount(); ++i)
            t << form->ChildCaption(i);
        return t;
    }

    // Returns the raw action texts, so a mnemonic mark counts as a character: "&0. " is the
    // numbering and "&&" a literal ampersand in a file name.
    QStringList MenuTexts() const
    {
        QStringList t;
        for (QAction* a : form->LastFilesMenu()->actions())
            t << a->text();
        return t;
    }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    TPressdeckFolders folders;
    QList<std::pair<const char*, QByteArray>> savedEnv;
    QString savedDir;
    // TPasteRepo and the editors it makes hold a reference to this list, so it has to outlive
    // them. TearDown sees to that by deleting the window and clearing the container before the
    // members are destroyed.
    QStringList log;
    TFakeFileService* files = nullptr;
    TFMainForm* form = nullptr;
    bool closed = false;
};

// One command line and its expected outcome. `shown` decides three checks at once: the window is
// visible, it has not closed itself, and the command server can be reached.
struct TBatchCase {
    const char* name;
    QStringList args;
    bool shown;
    int exitCode;
    QStringList log;
    QStringList tabs;
};

class MainFormBatch : public MainForm, public ::testing::WithParamInterface<TBatchCase> {};

// The whole log is compared, so a missing call, an extra call and a wrong order each fail the row.
TEST_P(MainFormBatch, StepsRunInOrderAndDecideTheWindow)
{
    const TBatchCase& c = GetParam();
    Start(c.args);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(form->isVisible(), c.shown);
    EXPECT_EQ(closed, !c.shown);
    EXPECT_EQ(QDProcessExitCode(), c.exitCode);
    EXPECT_EQ(TabTexts(), c.tabs);
    // the server starts only with a shown window, after the steps
    EXPECT_EQ(Serving(), c.shown);
    EXPECT_FALSE(QFileInfo::exists(Path("r.txt"))) << "a run without failure writes no result file";
}

// The rows fix the order of steps against the order of arguments. "-p{a.sht}" comes before "-n:"
// yet the new document is logged first. "as:Note 1" names only the file before it, so the tabs are
// "Note 1" and "b.sht". In the export b.sht is loaded first and a.sht is assigned to it, then it
// is prepared once more and exported once. A missing file to open or export is passed over while
// another exists, and the exit code stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormBatch,
    ::testing::Values(
        TBatchCase{"NoArguments", {}, true, 0, {}, {}},
        TBatchCase{"OnlyFilesToPrint",
                   {"-p{a.sht}", "-p{b.sht}"},
                   false,
                   0,
                   {"load a.sht preview", "prepare a.sht#1 1 0", "print a.sht#1 0 0 -1", "load b.sht preview",
                    "prepare b.sht#1 1 0", "print b.sht#1 0 0 -1"},
                   {}},
        TBatchCase{"PrintWithNewDocument",
                   {"-p{a.sht}", "-n:ltELPDocCountry"},
                   true,
                   0,
                   {"new ltELPDocCountry", "update 3", "load a.sht preview", "prepare a.sht#1 1 0",
                    "print a.sht#1 0 0 -1"},
                   {"E-list krajowy 1"}},
        TBatchCase{"FilesToOpenWithAliasAndTemplate",
                   {"{a.sht}", "as:Note 1", "{missing.sht}", "{b.sht}", "-t:SZ", "-view"},
                   true,
                   0,
                   {"load a.sht preview", "template a.sht#1 SZ", "prepare a.sht#1 1 0", "preview a.sht#1",
                    "load b.sht preview", "template b.sht#1 SZ", "prepare b.sht#1 1 0", "preview b.sht#1"},
                   {"Note 1", "b.sht"}},
        TBatchCase{"ExportMakesOnePdfInArgumentOrder",
                   {"{b.sht}", "-e2PDF:{out.pdf}", "{missing.sht}", "{a.sht}"},
                   false,
                   0,
                   {"load b.sht preview", "prepare b.sht#1 1 1", "load a.sht preview", "assign b.sht#1 <- a.sht#1",
                    "prepare b.sht#1 0 1", "export out.pdf"},
                   {}}),
    [](const ::testing::TestParamInfo<TBatchCase>& i) { return std::string(i.param.name); });

TEST_F(MainForm, ExportCollectsEveryDocumentOfEveryFile)
{
    files->DocsPerFile = 2;
    Start({"-e2PDF:{out.pdf}", "{a.sht}", "{b.sht}"});
    EXPECT_EQ(Read(Path("out.pdf")), "a.sht#1\na.sht#2\nb.sht#1\nb.sht#2");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ChildCount(), 0) << "an export opens no window";
}

struct TFailureCase {
    const char* name;
    QStringList args;
    // the message the result file holds, {x} expanded
    QString message;
};

class MainFormFailure : public MainForm, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(MainFormFailure, BatchFailureWritesTheResultFileAndExitsWithOne)
{
    const TFailureCase& c = GetParam();
    // A directory with something in it stands where the PDF should go, so removing it as a file
    // fails. It is made for the other rows too, which lets the last check of the test hold for all
    // of them.
    QDir().mkpath(Path("out.pdf/kept")); // a target that cannot be deleted
    Start(c.args);
    EXPECT_EQ(QDProcessExitCode(), 1);
    EXPECT_TRUE(closed);
    const QByteArray result = Read(Path("r.txt"));
    // Together the two checks require exactly one line: the text ends with CR LF and holds no
    // other such pair.
    EXPECT_TRUE(result.endsWith("\r\n")) << result.constData();
    EXPECT_EQ(result.count("\r\n"), 1);
    // The file is decoded from the ANSI code page before the comparison, because the message has
    // Polish letters. Only containment is asked for, so a row may give just the file name and
    // leave the wording around it open.
    EXPECT_TRUE(AnsiToString(result).contains(Expand({c.message}).first())) << result.constData();
    EXPECT_TRUE(QFileInfo(Path("out.pdf")).isDir()) << "the target stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormFailure,
    ::testing::Values(
        TFailureCase{"LockedExportTarget",
                     {"-e2PDF:{out.pdf}", "{a.sht}", "-result:{r.txt}"},
                     "Nie można usunąć pliku: {out.pdf}"},
        // no file of the export exists: the first one's error, not an empty success
        TFailureCase{"ExportOfMissingFiles",
                     {"-e2PDF:{out.pdf}", "{missing.sht}", "-result:{r.txt}"},
                     "{missing.sht}"},
        // files to print are not checked: the loader's error is the result
        TFailureCase{"PrintOfMissingFile", {"-result:{r.txt}", "-p{missing.sht}", "-p{a.sht}"}, "{missing.sht}"}),
    [](const ::testing::TestParamInfo<TFailureCase>& i) { return std::string(i.param.name); });

TEST_F(MainForm, FailedStepSkipsTheRestButTheWindowStillShowsAndServes)
{
    // The failing print is listed before "-n:" but runs after it, which is why the new document is
    // still in the log. Compared with the failure rows above, there is a file to open here, so the
    // window stays and serves although the exit code is 1.
    Start({"-result:{r.txt}", "{a.sht}", "-p{missing.sht}", "-n:ltELPDocCountry"});
    // open, then the new document, then the print of a missing file fails
    EXPECT_EQ(log.first(), "load a.sht edit");
    EXPECT_TRUE(log.contains("new ltELPDocCountry"));
    EXPECT_FALSE(log.contains("load missing.sht preview")) << "a missing file is reported before any loader tries it";
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Serving());
    EXPECT_EQ(QDProcessExitCode(), 1);
}

// ---------------------------------------------------------------- recent files

TEST_F(MainForm, RecentFilesAreReadTrimmedNumberedAndOpened)
{
    // Eleven files, a to k, are one more than the digits 0 to 9 can number, so the menu has to
    // show an entry without a number.
    QStringList names;
    for (char c = 'a'; c <= 'k'; ++c)
        names << folders.Touch(QStringLiteral("recent/%1.sht").arg(c));
    // Takes the place of d.sht in the list at index 3, to bring an ampersand into a menu text.
    names[3] = folders.Touch("recent/R&D.sht");
    TMemIniFile ini(folders.Storage());
    // The stored list is the expected one with noise added: blanks around entry 1, a repeat of the
    // first name at 2, a missing file at 4 and a blank entry at 5. That makes 14 entries, a, b, a,
    // c, gone, blank, R&D, e to k, of which reading must leave the 11 in `names`, in the same
    // order.
    QStringList stored = names;
    stored[1] = "  " + stored[1] + " \t";
    stored.insert(2, names[0]);                         // a repeat
    stored.insert(4, folders.Path("recent/gone.sht"));  // no such file
    stored.insert(5, "   ");
    ini.WriteInteger("FMainForm", "LastFilesCount", int(stored.size()));
    for (int i = 0; i < stored.size(); ++i)
        ini.WriteString("FMainForm", QStringLiteral("LastFileItem%1").arg(i), stored[i]);
    // The folder of the settings file may not exist yet, and UpdateFile is what puts the values on
    // disk. Both have to happen before Start, because the window is given only the path.
    QDir().mkpath(QFileInfo(folders.Storage()).absolutePath());
    ini.UpdateFile();

    Start({});
    EXPECT_EQ(form->LastFileNames()->GetFileList(), names);
    const QStringList texts = MenuTexts();
    ASSERT_EQ(texts.size(), 11);
    EXPECT_EQ(texts[0], "&0. " + names[0]);
    EXPECT_EQ(texts[3], "&3. " + folders.Path("recent/R&&D.sht")) << "a & of the name is no mnemonic";
    EXPECT_EQ(texts[9], "&9. " + names[9]) << "the tenth is numbered 9";
    EXPECT_EQ(texts[10], names[10]) << "the eleventh has no number";
    // The action carries the plain file name as data. The text cannot serve for opening, since it
    // has the number and the doubled ampersand in it.
    EXPECT_EQ(form->LastFilesMenu()->actions()[3]->data().toString(), names[3]);

    form->LastFilesMenu()->actions()[3]->trigger();
    EXPECT_EQ(log.first(), "load R&D.sht edit");
    EXPECT_EQ(MenuTexts().first(), "&0. " + folders.Path("recent/R&&D.sht")) << "the opened file comes first";

    form->close();
    // Read through a second object, so the values come from the file the close wrote. The count is
    // still 11 because opening R&D.sht moved its entry to the front and added none.
    TMemIniFile saved(folders.Storage());
    EXPECT_EQ(saved.ReadInteger("FMainForm", "LastFilesCount", 0), 11);
    EXPECT_EQ(saved.ReadString("FMainForm", "LastFileItem0", {}), names[3]);
}

TEST_F(MainForm, OpeningAnOpenFileBringsItsWindowForward)
{
    Start({});
    const QString a = Path("a.sht");
    // Differs from a.sht only in case, so on a case-sensitive file system it is a file of its own.
    const QString upper = folders.Touch("work/A.sht");
    QFile::link(a, Path("link.sht"));
    // a.sht becomes window 0 and b.sht window 1, and the second is active. The loop below counts
    // on these positions.
    form->FileOpenCheck(a, omEdit);
    form->FileOpenCheck(Path("b.sht"), omEdit);
    ASSERT_EQ(form->ChildCount(), 2);
    ASSERT_EQ(form->ActiveChildIndex(), 1);
    log.clear();

    const struct {
        QString name;
        bool opensAgain;
    } cases[] = {
        {a, false},
        {Path("link.sht"), false},            // the same file under another name
        {Path("../work/./a.sht"), false},
        {upper, true},                         // Linux names differ by case
    };
    for (const auto& c : cases) {
        log.clear();
        // Puts b.sht in front before each name, so an active index of 0 afterwards can only come
        // from this call bringing a.sht forward. The name that does open again stands last in the
        // table, so its new window cannot disturb the other rows.
        form->SetActiveChild(1);
        form->FileOpenCheck(c.name, omEdit);
        EXPECT_EQ(!log.isEmpty(), c.opensAgain) << c.name.toStdString();
        if (!c.opensAgain) {
            EXPECT_EQ(form->ActiveChildIndex(), 0) << c.name.toStdString();
        }
    }
    EXPECT_EQ(form->ChildCount(), 3);
}

// ---------------------------------------------------------------- command server

QProcess* Client(const QStringList& args)
{
    // The process has no parent; the caller takes ownership, here with unique_ptr. start() does
    // not wait for the client, and callers must wait through the event loop, because the window
    // under test runs on that same loop.
    auto* p = new QProcess;
    p->start(QStringLiteral(QDCHANNEL_PATH), args);
    return p;
}

TEST_F(MainForm, CommandsQueuedWhileOneRunsAllRunWithoutFurtherEvents)
{
    Start({"-HostId:77"});
    ASSERT_TRUE(Serving("77"));
    std::vector<std::unique_ptr<QProcess>> clients;
    bool inside = false;
    QStringList progress;
    // Runs inside each load, before the file's document exists. The status text is recorded first,
    // for every file; the rest is for a.sht only, and `inside` keeps a second load of it from
    // starting the clients again.
    files->OnLoad = [&](const QString& name) {
        progress << form->statusBar()->currentMessage();
        if (!name.endsWith("a.sht") || inside)
            return;
        inside = true;
        // two more requests while the first command runs: answered at once
        clients.emplace_back(Client({"open", "77", Path("b.sht")}));
        // The client ends while the first command is still held in this hook, which shows that a
        // request is answered before its command has run. ASSERT_TRUE is allowed because the
        // lambda returns void; it leaves the hook, not the test.
        ASSERT_TRUE(WaitUntil([&] { return clients.back()->state() == QProcess::NotRunning; }));
        clients.emplace_back(Client({"new", "77", "ltELPDocCountry"}));
        ASSERT_TRUE(WaitUntil([&] { return clients.back()->state() == QProcess::NotRunning; }));
    };
    clients.emplace_back(Client({"open", "77", Path("a.sht"), Path("missing.sht")}));
    // "update 3" is logged after "new ltELPDocCountry", so waiting for it means the last of the
    // three commands has done its work.
    EXPECT_TRUE(WaitUntil([&] { return log.contains("update 3"); }));
    for (auto& c : clients) {
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardError().constData();
    }
    EXPECT_EQ(log.filter("load ").join(','), "load a.sht edit,load b.sht edit") << "missing files are skipped";
    EXPECT_EQ(TabTexts(), QStringList({"a.sht", "b.sht", "E-list krajowy 3"}));
    // file n of m of each command, counting the files that are there
    EXPECT_EQ(progress, QStringList({"Plik 1 z 1", "Plik 1 z 1"}));
    EXPECT_EQ(form->statusBar()->currentMessage(), QString()) << "gone with the command";
}

TEST_F(MainForm, OpenCommandCountsItsFilesAndRunsEventsBetweenThem)
{
    Start({"-HostId:78"});
    QStringList progress;
    int timerTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerTicks; });
    // An interval of 0 fires whenever the loop has nothing else to do, so the counter grows as
    // soon as events are being processed.
    ticker.start(0);
    files->OnLoad = [&](const QString&) { progress << QStringLiteral("%1 %2").arg(form->statusBar()->currentMessage()).arg(timerTicks > 0); };
    std::unique_ptr<QProcess> client(Client({"open", "78", Path("a.sht"), Path("missing.sht"), Path("b.sht")}));
    EXPECT_TRUE(WaitUntil([&] { return form->ChildCount() == 2; }));
    // The digit at the end is the ticker flag, 1 once it has fired. Three names were sent and one
    // is missing, so the total is 2: "Plik 1 z 2" for a.sht and "Plik 2 z 2" for b.sht.
    EXPECT_EQ(progress, QStringList({"Plik 1 z 2 1", "Plik 2 z 2 1"}));
}

// ---------------------------------------------------------------- paste

// A workbook editor whose form holds a text box; its view-model logs the
// edit commands.
class TPasteWorkbook : public TInterfacedObject, public virtual IDocumentWorkbookView, public virtual IDocumentWorkbookVM {
public:
    TPasteWorkbook(QStringList& log, QWidget* owner) : FLog(log), FForm(new QWidget(owner))
    {
        // Both widgets are children of the form and are deleted with it. The button is moved down
        // because new children start at the same corner and it would cover the text box.
        Edit = new QLineEdit(FForm);
        Other = new QPushButton(QStringLiteral("x"), FForm);
        Other->move(0, 40);
    }
    // The base object and both interfaces declare these three methods, so one overrider is needed
    // for them. Forwarding to TInterfacedObject gives the view and the view-model a single shared
    // reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* Form() override { return FForm; }
    void UpdateView(const QList<TDocumentViewElement>&) override {}
    void PreviewAdd(QWidget*, bool, const IPtr<IDocumentPrintPreviewProcess>&) override {}
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}
    int ActiveIndex() override { return 0; }
    uint32_t CalcCheckSum() override { return 0; }
    int Count() override { return 1; }
    IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>&) override { return nullptr; }
    TDocumentEditData* CreateNewData(bool) override { return nullptr; }
    void ClearReferences() override {}
    void DataClearDocument() override { FLog << "clear"; }
    void DataClearSection() override { FLog << "clear section"; }
    void DataCopyDocument() override { FLog << "copy"; }
    void DataCopySection() override { FLog << "copy section"; }
    void DataPaste() override { FLog << "paste"; }
    bool DocumentActiveHasSection() override { return true; }
    TDocumentEditDataList& DocumentsList() override { return FList; }
    QString FileId() override { return {}; }
    QString FileName() override { return {}; }
    void LoadFromFile(const QString&) override {}
    void LoadFromStream(TStream&, const QString&) override {}
    void Delete(int) override {}
    bool DeleteAllowed(int) override { return false; }
    void First() override {}
    void GotoItem(int) override {}
    void Next() override {}
    void Prior() override {}
    void Last() override {}
    void NavigationChanged() override {}
    void NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>&) override {}
    bool PrintData(IPtr<IDocumentPrintData>&) override { return false; }
    bool PrintDataAvailable() override { return false; }
    bool Save() override { return false; }
    void SaveActiveAsDefault() override {}
    bool SaveAs() override { return false; }
    bool SaveRequired() override { return false; }
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    bool SaveWarning() override { return true; }
    void UpdateData() override {}
    void UpdateEditData() override {}
    QLineEdit* Edit = nullptr;
    QPushButton* Other = nullptr;

private:
    QStringList& FLog;
    QWidget* FForm;
    TDocumentEditDataList FList;
};

class TPasteRepo : public TInterfacedObject,
                   public virtual IDocumentWorkBookFactoriesRepo,
                   public virtual IDocumentWorkBookViewFactory {
public:
    explicit TPasteRepo(QStringList& log) : FLog(log) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The repository is its own factory for any id, so a new document of whatever type gets a
    // TPasteWorkbook.
    IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString&) override { return IPtr<IDocumentWorkBookViewFactory>(this); }
    bool FactoryFind(const QString&, IPtr<IDocumentWorkBookViewFactory>& f) override
    {
        f = FactoryGet({});
        return true;
    }
    void FactoryRegister(const QString&, const IPtr<IDocumentWorkBookViewFactory>&) override {}
    void FactoryUnregister(const QString&) override {}
    IPtr<IDocumentWorkbookView> Produce(QWidget* owner) override
    {
        // `Made` does not own the editor. The returned reference does, so the pointer is good only
        // while the window keeps that view.
        Made = new TPasteWorkbook(FLog, owner);
        return IPtr<IDocumentWorkbookView>(Made);
    }
    TPasteWorkbook* Made = nullptr;

private:
    QStringList& FLog;
};

TEST_F(MainForm, CtrlVPastesIntoAFocusedTextBoxAndTheDocumentElsewhere)
{
    auto* repo = new TPasteRepo(log);
    GlobalContainer().RegisterInstance<IDocumentWorkBookFactoriesRepo>(IPtr<IDocumentWorkBookFactoriesRepo>(repo));
    Start({"-n:ltELPDocCountry"});
    ASSERT_NE(repo->Made, nullptr);
    // Focus and key events need a window that is really on screen, and Start only waits until the
    // parameters are processed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->UpdateActions();
    ASSERT_TRUE(form->Action("actEditPaste")->isEnabled()) << "a workbook editor pastes";
    QGuiApplication::clipboard()->setText(QStringLiteral("Gdańsk"));

    form->activateWindow();
    repo->Made->Edit->setFocus();
    // A focused QLineEdit claims the standard paste key before shortcuts are looked up, so the
    // menu action must not fire. The push button below makes no such claim, and there the same
    // keys reach the action.
    QTest::keyClick(repo->Made->Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(repo->Made->Edit->text(), QStringLiteral("Gdańsk")) << "the text box keeps its paste";
    EXPECT_FALSE(log.contains("paste"));

    repo->Made->Other->setFocus();
    QTest::keyClick(repo->Made->Other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(log.contains("paste")) << "elsewhere Ctrl+V pastes the section or document";
    QTest::keyClick(repo->Made->Other, Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(log.contains("copy section"));
}

TEST_F(MainForm, NewDocumentAsksForTheTypeInTheSelectionDialog)
{
    GlobalContainer().RegisterType<IQDDocumentNewOptions, TQDDocumentNewOptions>();
    RegisterDocumentEditServices(GlobalContainer());
    IPtr<IDocumentsEditableRegistry> registry = GlobalContainer().Resolve<IDocumentsEditableRegistry>();
    registry->Add(QStringLiteral("ltELPDocCountry"));
    registry->Add(QStringLiteral("ltR27"));
    Start({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    log.clear();

    QStringList shown;
    bool answered = false;
    // Queued before the action is triggered, because the modal dialog blocks that call and only
    // its nested loop can run this code. The captured locals are still alive then, as trigger()
    // returns after the dialog has closed. Without a dialog the function returns early and
    // `answered` stays false.
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return qobject_cast<TfDocumentSelect*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        auto* dialog = qobject_cast<TfDocumentSelect*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (int i = 0; i < dialog->lstDocuments->count(); ++i)
            shown << dialog->lstDocuments->item(i)->text();
        if (const QByteArray dir = qgetenv("CARV_GRAB_DIR"); !dir.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/pressdeck-new-document.png"));
        // The proposed row has to be read before the next line changes it. Row 1 is then chosen,
        // so the logged "new ltR27" proves that the user's choice is used and not the proposal.
        answered = dialog->windowTitle() == QStringLiteral("Wybór dokumentu") && dialog->lstDocuments->currentRow() == 0;
        dialog->lstDocuments->setCurrentRow(1);
        dialog->Buttons.btnOk->click();
    });
    form->Action("aNew")->trigger();
    EXPECT_TRUE(answered) << "the dialog proposes the configured type";
    EXPECT_EQ(shown, (QStringList{"E-list krajowy", "ltR27"}));
    EXPECT_TRUE(log.contains(QStringLiteral("new ltR27"))) << log.join(u'|').toStdString();
}

// ---------------------------------------------------------------- toolbars

TEST_F(MainForm, ToolbarsKeepTheirLayoutInTheProfilesBarLayoutFile)
{
    // The profile name from this file turns up as the folder "Test" in the layout path below, so
    // it has to be written before the window starts.
    folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
    const QString layout = folders.Path("common/Velmora/Carvantis/Test/QD_MainForm_Bars_Layout.ini");
    Start({});
    auto* windows = form->findChild<QToolBar*>(QStringLiteral("tbOkna"));
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(windows->isVisible());
    QStringList bars;
    for (QToolBar* b : form->findChildren<QToolBar*>())
        bars << b->windowTitle();
    EXPECT_EQ(bars, QStringList({"Pliki", "Dokument", "Podgląd wydruku", "Okna", "ELP", "Edycja"}));
    windows->hide();  // as the toolbars' context menu does
    form->close();
    EXPECT_TRUE(QFileInfo(layout).isFile()) << layout.toStdString();
    EXPECT_FALSE(Read(folders.Storage()).contains("Bars=")) << "the window's placement file keeps no bars";

    // The first window is gone before the second is built, so the second can take its layout only
    // from the file. `form` is assigned again so that TearDown deletes the new one.
    delete form;
    form = new TFMainForm(folders.Storage());
    form->show();
    // A child is reported visible only when its window is, hence the show() above. The check of
    // tbPliki shows that the false here is due to this bar and not to a hidden window.
    EXPECT_FALSE(form->findChild<QToolBar*>(QStringLiteral("tbOkna"))->isVisible()) << "hidden again at the next start";
    EXPECT_TRUE(form->findChild<QToolBar*>(QStringLiteral("tbPliki"))->isVisible());
}

// With the carrier dictionaries' services the program registers, the
// update of the dictionaries is offered.
TEST_F(MainForm, TheDictionariesUpdateIsOfferedWithTheCarrierServices)
{
    // Without this call the same action is disabled, as the document tests check. It has to
    // precede Start so that the window is built with the services present.
    RegisterHbELPPKPCargoTypes();
    Start({});
    ASSERT_NE(form, nullptr);
    form->UpdateActions();
    QAction* update = form->Action(QStringLiteral("aELPDictionariesUpdate"));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), QStringLiteral("Aktualizacja słowników ELP"));
    EXPECT_TRUE(update->isEnabled());
}

} // namespace
