// The main window's document commands on an edited e-note workbook, with
// stand-ins for the carrier's processes and the editing services: what each
// command hands its process (progress title, print type, temporary file),
// the carrier-XML export, the print preview inside the editor, the document
// processes with their confirmations, and the window commands of "Okno".

#include "PressdeckTestSupport.h"
#include "documents/edit/uDocumentEdit.Intf.h"
#include "enote/model/uELPDocument.Intf.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "printprog/shell/uMainFormProcesses.h"
#include "programs/pressdeck/uQdFactories.h"
#include <QElapsedTimer>
#include <QFileDialog>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The shipment fields of one note.
class TFakeShipment : public TInterfacedObject, public virtual IELPShipmentData {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString ShipmentId, GroupId;
    uint32_t CalcCheckSum(IHbCheckSum32*, uint32_t v) override { return v; }
    // Being in a group follows from the id alone and SetGroup changes nothing, so a test puts a
    // note into a group by filling GroupId. An empty ShipmentId likewise means a note that was not
    // sent.
    bool GetGroup() override { return !GroupId.isEmpty(); }
    QString GetGroupId() override { return GroupId; }
    QString GetShipmentId() override { return ShipmentId; }
    void SetGroup(bool) override {}
    void SetGroupId(const QString& v) override { GroupId = v; }
    void SetShipmentId(const QString& v) override { ShipmentId = v; }
    int AttachmentsCount() override { return 0; }
    QStringList AttachmentFileNames() override { return {}; }
    void BehalfOfParams(QString&, QString&, int32_t&) override {}
    QString DispatchStationAdministration() override { return {}; }
    QString DispatchStationCode() override { return {}; }
    TDateTime GetSendDate() override { return TDateTime(); }
    QString GetSendNumber() override { return {}; }
    QString GetShipmentStatus() override { return {}; }
    void SetSendDate(TDateTime) override {}
    void SetSendNumber(const QString&) override {}
    void SetShipmentStatus(const QString&) override {}
    void ShipmentClear() override {}
    QString ShipmentIdFmt() override { return ShipmentId; }
    QString ShipmentNumber() override { return {}; }
};

// Writes the seven characters of "<note/>" without the closing zero, so the preview test can find
// exactly that text in the loaded stream.
class TFakePrintData : public TInterfacedObject, public virtual IDocumentPrintData {
public:
    HB_INTERFACED_OBJECT_METHODS
    void ToStream(TStream& s) override { s.Write("<note/>", 7); }
};

// An e-note workbook editor: its form, its view-model and its notes' shipment
// data in one object; logs what the window asks of it.
class TELPWorkbook : public TInterfacedObject,
                     public virtual IDocumentWorkbookView,
                     public virtual IDocumentELPWorkbookVM,
                     public virtual IDocumentGenerateR27Source,
                     public virtual IDocumentWeightDataWriteProcess {
public:
    TELPWorkbook(QStringList& log, QWidget* owner) : FLog(log), FForm(new QLabel(QStringLiteral("e-list"), owner))
    {
        // Two notes, because grouping is offered only when there is more than one, and because a
        // test can then switch the active note and see the actions follow it.
        for (int i = 0; i < 2; ++i)
            Notes << IPtr<TFakeShipment>(new TFakeShipment);
    }
    HB_INTERFACED_OBJECT_METHODS
    QList<IPtr<TFakeShipment>> Notes;
    // Index of the note that ActiveIndex and DocumentActiveData report. Tests set it directly, so
    // the window learns of the change when its actions are next updated.
    int Active = 0;
    QPointer<QWidget> Preview;
    IPtr<IDocumentPrintPreviewProcess> Refresh;

    QWidget* Form() override { return FForm; }
    void UpdateView(const QList<TDocumentViewElement>&) override {}
    // Only remembers the control and does not give it a parent, so the test can see the state in
    // which the window hands it over. Whoever receives it has to take it over or delete it.
    void PreviewAdd(QWidget* c, bool clear, const IPtr<IDocumentPrintPreviewProcess>& refresh) override
    {
        FLog << QStringLiteral("previewadd %1").arg(clear);
        Preview = c;
        // The refresh process holds this object as its view-model, so the two keep each other
        // alive from here on. A test that shows a preview must set Refresh to null at its end, or
        // neither is released.
        Refresh = refresh;
    }
    void ViewConfigRemove() override { FLog << "view remove"; }
    void ViewConfigRestore() override { FLog << "view restore"; }
    void ViewConfigSave() override { FLog << "view save"; }

    // QList::value gives an empty pointer for an index out of range, so a wrong index yields no
    // data and DocumentActiveData then returns false.
    IPtr<IELPShipmentData> DocumentData(int i) override { return IPtr<IELPShipmentData>(Notes.value(i).get()); }
    bool DocumentActiveData(IPtr<IELPShipmentData>& d) override
    {
        d = DocumentData(Active);
        return bool(d);
    }
    QList<IPtr<IELPShipmentData>> DocumentDataArray() override { return {DocumentData(0), DocumentData(1)}; }
    void ExportToELP(TStream&, int, TELPShipmentRegistrationMethod, bool) override {}
    // Logs the indexes joined by commas, so validating only the second note reads "validate 1".
    void Validate(const QList<int>& indexes) override
    {
        QStringList n;
        for (int i : indexes)
            n << QString::number(i);
        FLog << "validate " + n.join(u',');
    }
    void Read(TDocumentR27GenerationData*) override { FLog << "r27 read"; }
    void Execute(TWeightImportData*) override {}

    int ActiveIndex() override { return Active; }
    uint32_t CalcCheckSum() override { return 0; }
    int Count() override { return int(Notes.size()); }
    IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>&) override { return nullptr; }
    TDocumentEditData* CreateNewData(bool) override { return nullptr; }
    void ClearReferences() override {}
    void DataClearDocument() override {}
    void DataClearSection() override {}
    void DataCopyDocument() override {}
    void DataCopySection() override {}
    void DataPaste() override {}
    bool DocumentActiveHasSection() override { return true; }
    TDocumentEditDataList& DocumentsList() override { return FList; }
    QString FileId() override { return QStringLiteral("ELPDocCountry"); }
    QString FileName() override { return QStringLiteral("/dane/notes.sht"); }
    void LoadFromFile(const QString&) override {}
    void LoadFromStream(TStream&, const QString&) override {}
    void Delete(int) override {}
    bool DeleteAllowed(int) override { return false; }
    void First() override {}
    void GotoItem(int) override {}
    void Next() override {}
    void Prior() override {}
    void Last() override {}
    void NavigationChanged() override { FLog << "navigation"; }
    void NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>&) override {}
    // With NoPrintData set, `d` is left as it was and the call fails, while PrintDataAvailable
    // still says true. The print action therefore stays enabled and the test gets as far as the
    // failing call.
    bool PrintData(IPtr<IDocumentPrintData>& d) override
    {
        if (NoPrintData)
            return false;
        d = IPtr<IDocumentPrintData>(new TFakePrintData);
        return true;
    }
    bool PrintDataAvailable() override { return true; }
    bool Save() override { return false; }
    void SaveActiveAsDefault() override { FLog << "save default"; }
    bool SaveAs() override { return false; }
    bool SaveRequired() override { return false; }
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    bool SaveWarning() override { return true; }
    void UpdateData() override { FLog << "updatedata"; }
    void UpdateEditData() override { FLog << "updateedit"; }
    bool NoPrintData = false;

private:
    QStringList& FLog;
    QWidget* FForm;
    TDocumentEditDataList FList;
};

class TELPRepo : public TInterfacedObject, public virtual IDocumentWorkBookFactoriesRepo, public virtual IDocumentWorkBookViewFactory {
public:
    explicit TELPRepo(QStringList& log) : FLog(log) {}
    HB_INTERFACED_OBJECT_METHODS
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
        // `Made` is the editor produced last. The fixture copies it to `notes` right after the
        // start, so documents a test opens later do not change which workbook it works on.
        Made = new TELPWorkbook(FLog, owner);
        return IPtr<IDocumentWorkbookView>(Made);
    }
    TELPWorkbook* Made = nullptr;

private:
    QStringList& FLog;
};

// The title of the progress window a process was given ("-" for none).
QString ProgressTitle(const IPtr<IHbProgress>& p)
{
    // The cast gives null for an empty pointer as well as for another kind of progress, and both
    // read as "?". The "-" in expected texts does not come from here but from TCarrierProcess,
    // when no progress was added.
    auto* window = dynamic_cast<TQDProgressWindow*>(p.get());
    return window ? window->Title() : QStringLiteral("?");
}

// Every carrier process in one: logs "<kind> <call> <progress> [options]".
class TCarrierProcess : public TInterfacedObject,
                        public virtual IELPDocumentUploadProcess,
                        public virtual IELPDocumentDeleteProcess,
                        public virtual IELPDocumentStatusProcess,
                        public virtual IELPDocumentPrintPDFProcess,
                        public virtual IELPDocumentGroupCreateProcess,
                        public virtual IELPDocumentGroupDeleteProcess,
                        public virtual IELPDocumentGroupPrintProcess {
public:
    // One class serves all seven interfaces, and `kind` is what tells the instances apart in the
    // log. The fixture registers each instance under one interface only, so a prefix such as
    // "upload" shows which service the window resolved.
    TCarrierProcess(QStringList& log, const QString& kind) : FLog(log), FKind(kind) {}
    HB_INTERFACED_OBJECT_METHODS
    void ProgressAdd(const IPtr<IHbProgress>& p) override { FProgress = ProgressTitle(p); }
    void ExecuteAll(const IPtr<IDocumentELPWorkbookVM>&) override { Log("all"); }
    void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>&) override { Log("current"); }
    void ExecuteItems(const IPtr<IDocumentELPWorkbookVM>&, const QList<int>&) override { Log("items"); }
    void ExecuteCurrent(const IPtr<IDocumentELPWorkbookVM>&, const TELPDocumentPrintPDFOptions& o) override
    {
        // The file name goes into Files and not into the log, because temporary names differ from
        // run to run and the logged text has to be fixed. The log gets the print type as a number
        // and the two options as 0 or 1, for example "pdf 3 1 1".
        Files << o.FileName;
        Log(QStringLiteral("pdf %1 %2 %3").arg(int(o.PrintType)).arg(o.ShowAttachments).arg(o.ShowPreview));
    }
    void Execute(const IPtr<IDocumentELPWorkbookVM>&, const IPtr<IELPDocumentGroupingParams>& p) override
    {
        // Tells whether the grouping parameters were handed over, without calling them.
        Log(p ? "group params" : "group none");
    }
    void Execute(const IPtr<IDocumentELPWorkbookVM>&) override { Log("group delete"); }
    void Execute(const IPtr<IDocumentELPWorkbookVM>&, const TELPGroupPrintPDFOptions& o) override
    {
        Files << o.FileName;
        Log(QStringLiteral("group pdf %1").arg(o.ShowPreview));
    }
    QStringList Files;

private:
    void Log(const QString& what)
    {
        // The title belongs to one call. Going back to "-" keeps it from showing up in the next
        // entry, so "status current [-]" really means that this call was given no progress.
        FLog << QStringLiteral("%1 %2 [%3]").arg(FKind, what, FProgress);
        FProgress = QStringLiteral("-");
    }
    QStringList& FLog;
    QString FKind;
    QString FProgress = QStringLiteral("-");
};

class TGroupingParams : public TInterfacedObject, public virtual IELPDocumentGroupingParams {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TELPShipmentsGroupData*) override { return true; }
};

class TExporter : public TInterfacedObject, public virtual IELPDocumentExporter {
public:
    explicit TExporter(QStringList& log) : FLog(log) {}
    HB_INTERFACED_OBJECT_METHODS
    void Execute(const IPtr<IDocumentELPWorkbookVM>&, const QString& file) override { FLog << "export " + file; }

private:
    QStringList& FLog;
};

// A yes/no question answered by the test.
class TAnswer : public TInterfacedObject, public virtual IHbBooleanResultView {
public:
    // The question is logged before the answer is returned, so the log shows that it was asked
    // even when the answer is no.
    TAnswer(QStringList& log, const QString& name, bool answer) : FLog(log), FName(name), FAnswer(answer) {}
    HB_INTERFACED_OBJECT_METHODS
    bool Execute() override
    {
        FLog << "asked " + FName;
        return FAnswer;
    }

private:
    QStringList& FLog;
    QString FName;
    bool FAnswer;
};

class TIdSelector : public TInterfacedObject, public virtual IQDDocumentEditIdSelectorAction {
public:
    explicit TIdSelector(QStringList& log) : FLog(log) {}
    HB_INTERFACED_OBJECT_METHODS
    bool Select(QString& id, const IPtr<IDocumentTypeDataProcess>& action, const QString& caption) override
    {
        // Logs the id as the caller proposed it, the caption, and 1 or 0 for whether an action
        // came along. Returning false stands for a cancelled selection, so the id is left
        // unchanged.
        FLog << QStringLiteral("select %1 %2 %3").arg(id, caption).arg(bool(action));
        return false;
    }

private:
    QStringList& FLog;
};

class TTypeDataProcess : public TInterfacedObject, public virtual IDocumentTypeDataProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TDocumentTypeData* const&) override {}
};

class MainFormDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        // TMPDIR is redirected as well, because Qt takes the folder for temporary files from it on
        // Unix and one test checks where the carrier prints are put.
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HB_COMMON_APPDATA", "TMPDIR"})
            savedEnv.append({name, qgetenv(name)});
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.Path("run")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.Path("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.Path("data")));
        qputenv("HB_COMMON_APPDATA", QFile::encodeName(folders.Path("common")));
        qputenv("TMPDIR", QFile::encodeName(folders.Path("tmp")));
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        RegisterMainFormTypes();
        TContainer& c = GlobalContainer();
        files = new TFakeFileService(log);
        c.RegisterInstance<IQDFileService>(IPtr<IQDFileService>(files));
        repo = new TELPRepo(log);
        c.RegisterInstance<IDocumentWorkBookFactoriesRepo>(IPtr<IDocumentWorkBookFactoriesRepo>(repo));
        c.RegisterInstance<IQDDokumentyInfo>(IPtr<IQDDokumentyInfo>(new TFakeDokumentyInfo));
        c.RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck", "-n:ltELPDocCountry"})));
        // Pairs a log prefix with the interface its instance is registered under. The order of the
        // rows is used by the test of temporary files, which reads carriers[3] for the prints and
        // carriers[6] for the group prints; a new row belongs at the end.
        const struct {
            const char* kind;
            std::function<void(const IPtr<TCarrierProcess>&)> reg;
        } kinds[] = {
            {"upload", [&](auto p) { c.RegisterInstance<IELPDocumentUploadProcess>(IPtr<IELPDocumentUploadProcess>(p.get())); }},
            {"delete", [&](auto p) { c.RegisterInstance<IELPDocumentDeleteProcess>(IPtr<IELPDocumentDeleteProcess>(p.get())); }},
            {"status", [&](auto p) { c.RegisterInstance<IELPDocumentStatusProcess>(IPtr<IELPDocumentStatusProcess>(p.get())); }},
            {"print", [&](auto p) { c.RegisterInstance<IELPDocumentPrintPDFProcess>(IPtr<IELPDocumentPrintPDFProcess>(p.get())); }},
            {"create", [&](auto p) { c.RegisterInstance<IELPDocumentGroupCreateProcess>(IPtr<IELPDocumentGroupCreateProcess>(p.get())); }},
            {"groupdelete", [&](auto p) { c.RegisterInstance<IELPDocumentGroupDeleteProcess>(IPtr<IELPDocumentGroupDeleteProcess>(p.get())); }},
            {"grouppdf", [&](auto p) { c.RegisterInstance<IELPDocumentGroupPrintProcess>(IPtr<IELPDocumentGroupPrintProcess>(p.get())); }},
        };
        for (const auto& k : kinds) {
            // A fresh object for each row, so titles and file names do not mix between processes.
            // The list keeps a reference besides the container's, which lets tests read Files
            // later.
            IPtr<TCarrierProcess> p(new TCarrierProcess(log, QString::fromLatin1(k.kind)));
            carriers << p;
            k.reg(p);
        }
        c.RegisterInstance<IELPDocumentGroupingParams>(IPtr<IELPDocumentGroupingParams>(new TGroupingParams));
        c.RegisterInstance<IELPDocumentExporter>(IPtr<IELPDocumentExporter>(new TExporter(log)));
        form = new TFMainForm(QString());
        // The factory holds a QPointer of its own and not the fixture's member. Once this window
        // is deleted it gives an empty reference and not a dangling one, and it does not follow a
        // window that a test makes afterwards.
        GlobalContainer().RegisterFactory<IQDMainWindowChildren>([w = QPointer<TFMainForm>(form)] {
            return IPtr<IQDMainWindowChildren>(w.data());
        });
        form->StartIdle();
        WaitUntil([this] { return form->ParametryPrzetworzone(); });
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with
        // `notes` unset. TearDown is still called.
        ASSERT_NE(repo->Made, nullptr);
        notes = repo->Made;
        // Opening the first workbook has already written to the log. Cleared here, it holds only
        // what the test itself causes.
        log.clear();
    }
    void TearDown() override
    {
        // `form` is a QPointer and turns null when a test has deleted the window itself, so this
        // second delete is then harmless. As in the other fixture, the server is stopped while the
        // container can still find it.
        delete form;
        if (IPtr<IQDServer> server = GlobalContainer().TryResolve<IQDServer>())
            server->Stop();
        carriers.clear();
        GlobalContainer().Clear();
        for (const auto& [name, value] : savedEnv)
            qputenv(name, value);
    }
    static bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    bool Enabled(const char* name)
    {
        // The state of an action is brought up to date only on request here. Without this call a
        // change just made to `notes` would not be seen yet.
        form->UpdateActions();
        return form->Action(QString::fromLatin1(name))->isEnabled();
    }
    // A disabled action ignores trigger() silently, so the check in front turns that into a
    // failure with the action's name. ASSERT_TRUE leaves only this helper; the test goes on to its
    // own expectations.
    void Trigger(const char* name)
    {
        form->UpdateActions();
        QAction* a = form->Action(QString::fromLatin1(name));
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    TPressdeckFolders folders;
    QList<QPair<const char*, QByteArray>> savedEnv;
    QStringList log;
    TFakeFileService* files = nullptr;
    TELPRepo* repo = nullptr;
    TELPWorkbook* notes = nullptr;
    QList<IPtr<TCarrierProcess>> carriers;
    QPointer<TFMainForm> form;
};

TEST_F(MainFormDocuments, TheActiveNotesShipmentDecidesTheCarrierAndEditActions)
{
    EXPECT_TRUE(Enabled("aELPUploadCurrent"));
    EXPECT_TRUE(Enabled("aExportToXml"));
    EXPECT_TRUE(Enabled("aELPGroupsCreate")) << "two notes";
    EXPECT_FALSE(Enabled("aELPStatusCurrent")) << "not sent yet";
    EXPECT_TRUE(Enabled("actEditClearDocument"));
    // Changes just the first note, which is the active one. That alone switches status and preview
    // on and clearing and pasting off, with no other call to the window.
    notes->Notes[0]->ShipmentId = QStringLiteral("S-1");
    EXPECT_TRUE(Enabled("aELPStatusCurrent"));
    EXPECT_TRUE(Enabled("aELPPreviewPDFOriginalCurrent"));
    EXPECT_FALSE(Enabled("actEditClearDocument")) << "a sent note is not cleared";
    EXPECT_FALSE(Enabled("actEditPaste"));
    EXPECT_FALSE(Enabled("aELPGroupsDelete"));
    notes->Notes[0]->GroupId = QStringLiteral("G-1");
    EXPECT_TRUE(Enabled("aELPGroupsDelete"));
    notes->Active = 1;  // the other note is what counts now
    EXPECT_FALSE(Enabled("aELPStatusCurrent"));
    EXPECT_TRUE(Enabled("actEditClearDocument"));
}

TEST_F(MainFormDocuments, EachCarrierActionRunsItsProcessWithItsProgressTitle)
{
    // A shipment id and a group id are both needed, or the status, preview and group actions in
    // the table would be disabled and Trigger would fail.
    notes->Notes[0]->ShipmentId = QStringLiteral("S-1");
    notes->Notes[0]->GroupId = QStringLiteral("G-1");
    const struct {
        const char* action;
        const char* logged;
    } cases[] = {
        {"aELPUploadCurrent", "upload current [Rejestrowanie przesyłki ELP]"},
        {"aELPUploadAll", "upload all [Rejestrowanie przesyłki ELP]"},
        {"aELPStatusCurrent", "status current [-]"},
        {"aELPStatusAll", "status all [-]"},
        {"aELPDeleteCurrent", "delete current [Usuwanie przesyłki z ELP]"},
        {"aELPPreviewPDFProjectCurrent", "print pdf 0 1 1 [Generowanie wydruku projektu wtórnika]"},
        {"aELPPreviewPDFOriginalCurrent", "print pdf 3 1 1 [Generowanie wydruku oryginału]"},
        {"aELPPreviewPDFDuplicateCurrent", "print pdf 1 1 1 [Generowanie wydruku wtórnika]"},
        {"aELPGroupsCreate", "create group params [Grupowanie przesyłek w ELP]"},
        {"aELPGroupsPDFPreview", "grouppdf group pdf 1 [Generowanie wykazu zgrupowanych przesyłek]"},
        {"aELPGroupsDelete", "groupdelete group delete [Usuwanie grupowania przesyłek w ELP]"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the comparison with a single entry also proves that one action
        // calls one process once. "print pdf 3 1 1 [...]" reads as the process kind, print type 3,
        // attachments on, preview on, and the title of the progress window.
        log.clear();
        Trigger(c.action);
        EXPECT_EQ(log, QStringList{QString::fromUtf8(c.logged)}) << c.action;
    }
    // No action in the table leads to these two print types, so their titles are asked for
    // directly.
    EXPECT_EQ(QDCarrierPrintTitle(ptDuplicateCurrent), QStringLiteral("Generowanie wydruku wtórnika bieżącego"));
    EXPECT_EQ(QDCarrierPrintTitle(ptCopy), QStringLiteral("Generowanie wydruku kopii"));
}

TEST_F(MainFormDocuments, CarrierPrintsGoToNewOwnerOnlyTemporaryFilesRemovedWithTheWindow)
{
    notes->Notes[0]->ShipmentId = QStringLiteral("S-1");
    notes->Notes[0]->GroupId = QStringLiteral("G-1");
    // The same print runs twice, so its second file must not reuse the first name. The group print
    // adds a third file from another process.
    Trigger("aELPPreviewPDFOriginalCurrent");
    Trigger("aELPPreviewPDFOriginalCurrent");
    Trigger("aELPGroupsPDFPreview");
    // Rows 3 and 6 of the fixture's table, the document print and the group print. Joined in this
    // order they match the order of the triggers, which is what the comparison with
    // TemporaryFiles() needs.
    const QStringList made = carriers[3]->Files + carriers[6]->Files;
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(QSet<QString>(made.begin(), made.end()).size(), 3) << "each print its own file";
    for (const QString& f : made) {
        const QFileInfo info(f);
        EXPECT_EQ(info.absolutePath(), QDir(folders.Path("tmp")).absolutePath());
        EXPECT_TRUE(f.endsWith(QLatin1String(".pdf")));
        ASSERT_TRUE(info.isFile()) << "made before the process writes it, so no other takes the name";
        // Masks out the group and other bits for reading and writing. An empty rest means that
        // only the owner has access.
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
    EXPECT_EQ(form->TemporaryFiles(), made);
    // an attachment and a group print written under a print's name go too; a neighbour stays
    const QString stem = made[0].left(made[0].size() - 3);
    // The stem is the name without "pdf" but with its dot. For a print "x.pdf" the related files
    // are "x.świadectwo.pdf" and "x.G1.pdf", while the neighbour is "xx.pdf". It shares the first
    // letters but not the dot, so a clean-up that compared without the dot would remove it
    // wrongly.
    const QString attachment = folders.Touch("tmp/" + QFileInfo(stem + "świadectwo.pdf").fileName());
    const QString group = folders.Touch("tmp/" + QFileInfo(stem + "G1.pdf").fileName());
    const QString neighbour = folders.Touch("tmp/" + QFileInfo(stem.chopped(1) + "x.pdf").fileName());
    // The files are removed when the window is destroyed. The QPointer becomes null, so TearDown
    // does not delete it again.
    delete form;
    for (const QString& f : made + QStringList{attachment, group})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(neighbour));
}

TEST_F(MainFormDocuments, WithoutAnENoteWorkbookTheCarrierActionsDoNothing)
{
    delete form;  // no workbook window: only the preview of a file
    GlobalContainer().RegisterInstance<IQDCommandLineParams>(IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"})));
    // StartIdle is not called, so no parameters are processed and no document opens. The
    // parameters without "-n:" are registered first, because the window is built on what the
    // container holds at that moment.
    form = new TFMainForm(QString());
    for (const char* a : {"aELPUploadCurrent", "aELPStatusAll", "aELPPreviewPDFOriginalCurrent", "aELPGroupsCreate", "aExportToXml"}) {
        form->UpdateActions();
        EXPECT_FALSE(form->Action(QString::fromLatin1(a))->isEnabled()) << a;
        form->Action(QString::fromLatin1(a))->trigger();  // as a shortcut could
    }
    // Neither the disabled actions nor the destruction of the first window may have logged
    // anything since SetUp cleared the list.
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
    EXPECT_TRUE(form->TemporaryFiles().isEmpty());
}

TEST_F(MainFormDocuments, TheXmlExportValidatesTheActiveNoteThenWritesThroughTheExporter)
{
    // Makes the second note active, so "validate 1" shows that the export takes the active note
    // and not simply the first.
    notes->Active = 1;
    QString title, filter, suffix;
    bool save = false;
    // Takes the place of showing the dialog. The hook gets it fully set up, so the title, filter,
    // suffix and mode can be read; selectFile stands for the user's choice and true for accepting
    // it.
    form->OpenDialogExec = [&](QFileDialog& d) {
        title = d.windowTitle();
        filter = d.nameFilters().join(u'|');
        suffix = d.defaultSuffix();
        save = d.acceptMode() == QFileDialog::AcceptSave;
        d.selectFile(folders.Path("work/list.xml"));
        return true;
    };
    Trigger("aExportToXml");
    EXPECT_EQ(title, QStringLiteral("Eksport dokumentu ELP do pliku..."));
    EXPECT_EQ(filter, QStringLiteral("Pliki dokumentów ELP (*.xml) (*.xml)"));
    EXPECT_EQ(suffix, QStringLiteral("xml"));
    EXPECT_TRUE(save);
    // Validation comes before the dialog, and the data is updated after a file was chosen and
    // before it is written. The cancelled run below confirms this, since it leaves "validate 1" as
    // its only entry.
    EXPECT_EQ(log, QStringList({"validate 1", "updatedata", "export " + folders.Path("work/list.xml")}));

    log.clear();
    form->OpenDialogExec = [](QFileDialog&) { return false; };
    Trigger("aExportToXml");
    EXPECT_EQ(log, QStringList({"validate 1"})) << "cancelled: nothing written";

    log.clear();
    // The dialog is accepted here, but the chosen folder does not exist. The export has to stop
    // before "updatedata", just as after a cancel.
    form->OpenDialogExec = [&](QFileDialog& d) {
        d.selectFile(folders.Path("missing/list.xml"));
        return true;
    };
    Trigger("aExportToXml");
    EXPECT_EQ(log, QStringList({"validate 1"})) << "a folder that is not there: nothing written";
}

TEST_F(MainFormDocuments, ThePrintPreviewLoadsThePrintDataIntoTheEditor)
{
    Trigger("actFilePrintPreview");
    // The editor's pending input is taken over before the print data is read; the other way round
    // the preview would show old values. The second entry joins the name of the workbook's file
    // with the stream that TFakePrintData wrote.
    EXPECT_EQ(log.mid(0, 2), QStringList({"updatedata", "loadstream notes.sht <note/>"}));
    EXPECT_TRUE(log.contains("prepare notes.sht#1 1 0"));
    EXPECT_TRUE(log.contains("previewadd 1"));
    ASSERT_TRUE(notes->Preview);
    EXPECT_EQ(notes->Preview->parentWidget(), nullptr) << "the view takes the control";
    ASSERT_TRUE(notes->Refresh) << "the view can make it again";
    IDocumentListPtr again;
    // Running the kept process again must give a document list anew, without going through the
    // menu action.
    EXPECT_TRUE(notes->Refresh->Execute(again));
    EXPECT_EQ(again->size(), 1);
    delete notes->Preview.data();

    log.clear();
    notes->NoPrintData = true;
    Trigger("actFilePrintPreview");
    EXPECT_EQ(log, QStringList()) << "no print data: nothing happens";
    // this stand-in is its own view-model, which the preparation holds
    notes->Refresh = nullptr;
}

TEST_F(MainFormDocuments, DocumentProcessesAskTheirNamedConfirmationAndRunOnYes)
{
    TContainer& c = GlobalContainer();
    // First no, then yes. Registering under the same name again replaces the earlier answer, so
    // each pass meets the right one.
    for (bool yes : {false, true}) {
        // The two questions share an interface and differ only by the name they are registered
        // under. Their own words in the log, "remove" and "default", show that each action asked
        // the question meant for it.
        c.RegisterInstance<IHbBooleanResultView>(
            IPtr<IHbBooleanResultView>(new TAnswer(log, QStringLiteral("remove"), yes)),
            QString::fromLatin1(SQDViewConfigRemoveConfirmation));
        c.RegisterInstance<IHbBooleanResultView>(
            IPtr<IHbBooleanResultView>(new TAnswer(log, QStringLiteral("default"), yes)),
            QString::fromLatin1(SQDDefaultDataSaveConfirmation));
        log.clear();
        Trigger("actDocumentViewConfigRemove");
        Trigger("actEditDefaultDataSave");
        if (yes)
            EXPECT_EQ(log, QStringList({"asked remove", "view remove", "asked default", "save default"}));
        else
            EXPECT_EQ(log, QStringList({"asked remove", "asked default"}));
    }
    log.clear();
    // Saving the view settings is logged without an "asked" entry before it, although both answers
    // are still registered: this command needs no confirmation.
    Trigger("actDocumentViewConfigSave");
    EXPECT_EQ(log, QStringList({"view save"}));
}

TEST_F(MainFormDocuments, DeletingDefaultDataProposesTheDomesticNoteUnderItsCaption)
{
    GlobalContainer().RegisterInstance<IQDDocumentEditIdSelectorAction>(IPtr<IQDDocumentEditIdSelectorAction>(new TIdSelector(log)));
    // Registered so that the selection has an action to receive, which is the 1 at the end of the
    // expected text. The text in front of it is the proposed type id followed by the caption.
    GlobalContainer().RegisterInstance<IDocumentTypeDataProcess>(IPtr<IDocumentTypeDataProcess>(new TTypeDataProcess));
    Trigger("actEditDefaultDataDelete");
    EXPECT_EQ(log, QStringList({"select ltELPDocCountry Wybór dokumentu do usunięcia danych domyślnych 1"}));
}

TEST_F(MainFormDocuments, R27AndWeighingNeedAWorkbookThatOffersThem)
{
    // TELPWorkbook implements the interfaces for reading R27 data and for writing weights, and
    // that is what these two actions look for in the active workbook.
    EXPECT_TRUE(Enabled("actGenerateR27")) << "the workbook reads R27 data";
    EXPECT_TRUE(Enabled("actWeightImportData"));
    EXPECT_FALSE(Enabled("aELPDictionariesUpdate")) << "no update process in this installation";
    TQDGenerateR27Process none(nullptr);
    EXPECT_TRUE(none.Available()) << "without a service of its own it asks the main window";
    form->CloseChild(0);
    // The window may be taken out of the list only in a later turn of the event loop, so the
    // checks below have to wait for the count.
    WaitUntil([this] { return form->ChildCount() == 0; });
    EXPECT_FALSE(Enabled("actGenerateR27"));
    EXPECT_FALSE(Enabled("actWeightImportData"));
    EXPECT_FALSE(Enabled("actDocumentViewConfigSave"));
    EXPECT_FALSE(Enabled("actEditDefaultDataSave"));
}

// Tile, cascade, maximise and minimise: the tabs become windows in the area,
// arranged as asked; maximising goes back to the tabs.
TEST_F(MainFormDocuments, WindowCommandsArrangeTheDocumentWindows)
{
    // With the workbook from SetUp this makes three windows, enough for the order and the even
    // spacing to show.
    form->DocumentNew(QStringLiteral("ltELPDocCountry"));
    form->DocumentNew(QStringLiteral("ltELPDocCountry"));
    form->resize(900, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_EQ(form->ChildCount(), 3);
    QMdiArea* area = form->MdiArea();
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    // Taken in creation order and kept, so windows[i] stays the same window while activating and
    // stacking change the area's own order.
    const auto windows = area->subWindowList(QMdiArea::CreationOrder);
    Trigger("ATileVert");
    // Read after tiling, when the tab bar is gone. A rectangle taken earlier would be smaller than
    // the space the windows are laid out in.
    const QRect view = area->viewport()->rect();  // the window view's, without the tab bar
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]->geometry().height(), view.height()) << i;
        // Each window starts at i thirds of the width, so a view 900 wide gives 0, 300 and 600.
        // One pixel of tolerance covers widths that cannot be divided by three.
        EXPECT_NEAR(windows[i]->geometry().x(), view.width() * i / 3, 1) << "side by side";
    }
    form->grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-tile-vertical.png"));

    Trigger("ATileHoriz");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]->geometry().width(), view.width()) << i;
        EXPECT_NEAR(windows[i]->geometry().y(), view.height() * i / 3, 1) << "one under another";
    }
    form->grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-tile-horizontal.png"));

    Trigger("ACascade");
    EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
    EXPECT_LT(windows[1]->geometry().left(), windows[2]->geometry().left());
    for (QMdiSubWindow* w : windows) {
        EXPECT_LT(w->geometry().width(), view.width());
        // The lower bound is two thirds of the view, 600 for a width of 900, while the check
        // before it requires some offset to remain.
        EXPECT_GE(w->geometry().width(), view.width() * 2 / 3) << "large enough to work in";
        EXPECT_TRUE(view.contains(w->geometry()));
    }
    // Qt lists the stacking order with the topmost window last.
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), windows[2]) << "the last on top";
    form->grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-cascade.png"));

    Trigger("AMinimize");
    for (QMdiSubWindow* w : windows)
        EXPECT_TRUE(w->isMinimized());
    EXPECT_EQ(form->ChildCount(), 3) << "minimised windows stay open";

    // Makes the middle window active, so the check after maximising can tell that the tab in front
    // is the active window and not the first or the last.
    form->SetActiveChild(1);
    Trigger("AMaximize");
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView) << "maximised: the tabs again";
    EXPECT_EQ(form->ActiveChildIndex(), 1);
    // The same command works as a switch: from the tabs it leads back to separate windows, and the
    // active one must not stay maximised there.
    Trigger("AMaximize");
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    EXPECT_FALSE(windows[1]->isMaximized());

    Trigger("ACloseAll");
    WaitUntil([this] { return form->ChildCount() == 0; });
    EXPECT_EQ(form->ChildCount(), 0);
}

} // namespace

namespace {

// A document window with unsaved work: it answers the close question as set.
class TAskingForm : public QWidget, public virtual IDocumentCloseQuery {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        // Answers for the close question and the base interface only; for any other id the result
        // is null with E_NOINTERFACE, so a caller does not mistake this widget for something else.
        void* p = nullptr;
        if (iid == IDocumentCloseQuery::IID || iid == IInterface::IID)
            p = static_cast<IDocumentCloseQuery*>(this);
        *obj = p;
        return p ? S_OK : E_NOINTERFACE;
    }
    // References are not counted and releasing the last one deletes nothing. The widget's life
    // belongs to Qt, through its parent window.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    bool CloseQuery() override
    {
        // Counts the questions, so the test can tell that each way of closing asks exactly once.
        ++Asked;
        return Allow;
    }
    bool Allow = false;
    int Asked = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // A close that arrives as a Qt event goes through the same question as one asked through
        // the interface. Ignoring the event is what keeps the window open.
        if (CloseQuery())
            e->accept();
        else
            e->ignore();
    }
};

class TAskingView : public TInterfacedObject, public virtual IDocumentWorkbookView {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TAskingView(TAskingForm* AForm) : FForm(AForm) {}
    QWidget* Form() override { return FForm; }
    void UpdateView(const QList<TDocumentViewElement>&) override {}
    void PreviewAdd(QWidget*, bool, const IPtr<IDocumentPrintPreviewProcess>&) override {}
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}
    // Becomes null when the window is deleted, so Form() gives null and not a dangling pointer if
    // the view outlives it.
    QPointer<TAskingForm> FForm;
};

// A window whose work is not saved stays when "Zamknij okno", its tab's
// close button or the program's end is refused, and goes when allowed.
TEST_F(MainFormDocuments, AWindowThatRefusesToCloseStaysWhateverClosesIt)
{
    // Added as window 1, behind the workbook that SetUp opened as window 0. `Allow` starts as
    // false, so every close is refused until the test changes it.
    auto* asking = new TAskingForm;
    IPtr<IDocumentWorkbookView> view(new TAskingView(asking));
    form->DocumentWindowAdd(view, QStringLiteral("niezapisany"));
    ASSERT_EQ(form->ChildCount(), 2);
    form->CloseChild(1);  // "Zamknij okno"
    QCoreApplication::processEvents();
    EXPECT_EQ(asking->Asked, 1);
    EXPECT_EQ(form->ChildCount(), 2) << "refused: it stays";
    QMetaObject::invokeMethod(form, [this] { form->CloseChild(1); });
    QCoreApplication::processEvents();
    EXPECT_EQ(asking->Asked, 2);
    EXPECT_EQ(form->ChildCount(), 2);
    auto* area = form->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    // The area holds sub-windows that wrap the documents, so the right one is found by the widget
    // inside it. Closing the wrapper passes the question on to that widget.
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->widget() == asking)
            w->close();  // its tab's close button
    QCoreApplication::processEvents();
    EXPECT_EQ(asking->Asked, 3);
    EXPECT_EQ(form->ChildCount(), 2);
    // close() returns false when the close was not accepted. The fourth question shows that the
    // main window asks its documents before it goes.
    EXPECT_FALSE(form->close()) << "the program stays";
    EXPECT_EQ(asking->Asked, 4);
    EXPECT_EQ(form->ChildCount(), 2);
    // From here on the same call that was refused before succeeds, so the refusals above came from
    // the answer and not from the way of closing. The removal may take another turn of the loop,
    // hence the wait.
    asking->Allow = true;
    form->CloseChild(1);
    WaitUntil([this] { return form->ChildCount() == 1; });
    EXPECT_EQ(form->ChildCount(), 1);
}

} // namespace
