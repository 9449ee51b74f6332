// Document generation: the kind-keyed tables, the generation object's four
// roles, the report read step, and the creation and finish of the target's
// window over doubles of the application's window services.

#include "RvProcessTestEnv.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "textui/App.h"
#include "textui/Views.h"

namespace {

// A step that records its name (and the target id it saw) in a log; with
// Generuj it runs the write step of the run as a creator does.
class TTestKrok : public TRvProces {
    HB_CLASS(TTestKrok, TRvProces)
public:
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    bool Generuj() const { return FGeneruj; }
    void SetGeneruj(bool AValue) { FGeneruj = AValue; }
    void Execute() override
    {
        // The name is logged before the data is looked at, so a step run on data without the
        // generation interface still leaves its trace.
        Log << FNazwa;
        IPtr<IDocumentGenerateProcessData> g;
        // The write step comes from the run's data, not from this step, so its own log entry
        // follows the creator's. The null check lets the creator end quietly when the data holds
        // no write step.
        if (FGeneruj && CustomDataSupports<IDocumentGenerateProcessData>(GetCustomData(), &g) && g->GetProcess())
            g->GetProcess()->Execute();
    }
    // The log is shared by all instances because the steps are made by class name inside the
    // tables. It outlives a test, so the fixture's constructor clears it, and a loop over cases
    // has to clear it again.
    static inline QStringList Log;

protected:
    // Copies both fields when the destination is another TTestKrok and leaves any other
    // destination to the base class. A field added to this class must be added here too, or copies
    // lose it.
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestKrok*>(ADest)) {
            d->FNazwa = FNazwa;
            d->FGeneruj = FGeneruj;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    QString FNazwa;
    bool FGeneruj = false;
};

// Each test constructs its fixture anew, while the class and its two properties need to be
// registered just once for the whole program; the static flag turns later calls into no-ops.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TTestKrok>()
        .Property<QString>("Nazwa", &TTestKrok::Nazwa, &TTestKrok::SetNazwa)
        .Property<bool>("Generuj", &TTestKrok::Generuj, &TTestKrok::SetGeneruj);
}

// Adds a table entry for the document id AId, whose process is a TTestKrok named ANazwa. The class
// name has to be set before Proces() is asked for, since the cast relies on the instance that the
// name brings about. The pointer returned belongs to the entry.
TTestKrok* Entry(TRvGenerowanieDokumentProcesColl& AColl, const QString& AId, const QString& ANazwa)
{
    TRvGenerowanieDokumentProcesItem* i = AColl.Add();
    i->SetDokumentId(AId);
    i->SetProcesClassName(QStringLiteral("TTestKrok"));
    auto* k = static_cast<TTestKrok*>(i->Proces());
    k->SetNazwa(ANazwa);
    return k;
}

// A container without members: it answers IHbInterfaceContainer but none of the process data
// interfaces. The inner cast fixes the path by which the object is turned into an IInterface.
IPtr<IInterface> EmptyData()
{
    return IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
}

}  // namespace

class Generation : public ::testing::Test {
protected:
    // Builds a source workbook whose group 10 has two fields and points the run's list data at its
    // navigator and current field, so that G reads the kind of the document from there.
    Generation() : W(Group(10, 2, 10))
    {
        RegisterOnce();
        TTestKrok::Log.clear();
        G = new TRvDokProcesGenerowanieDokumentu;
        // Ref holds the counted reference that keeps the object alive; G is the same object as a
        // plain pointer, for the methods IHbProcess does not offer.
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(G));
        IPtr<IDocumentsListProcessData> list;
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(CustomDataSupports<IDocumentsListProcessData>(G->GetCustomData(), &list));
        list->SetNavigator(&W.Navigator);
        list->SetDocCurrField(&W.Current);
    }
    // The run's data holds a plain pointer into W, so it is taken out while W still exists.
    ~Generation() override
    {
        IPtr<IDocumentsListProcessData> list;
        if (CustomDataSupports<IDocumentsListProcessData>(G->GetCustomData(), &list))
            list->SetNavigator(nullptr);
    }
    IPtr<IDocumentGenerateOptionsData> Options()
    {
        IPtr<IDocumentGenerateOptionsData> o;
        EXPECT_TRUE(CustomDataSupports<IDocumentGenerateOptionsData>(G->GetCustomData(), &o));
        return o;
    }
    // Members are destroyed in reverse order: Ref lets go of the process first, and the workbook
    // it worked on goes last.
    TTestWorkbook W;
    TRvDokProcesGenerowanieDokumentu* G;
    IPtr<IHbProcess> Ref;
};

// Both "LP" and "lp" fit the id "Lp", and the entry added first wins. An empty id finds the entry
// with an empty id, "LPX" is not matched by its beginning, and "ŁP" is not folded to "LP".
TEST_F(Generation, TablesRunTheFirstEntryOfTheKindIgnoringAsciiCase)
{
    TRvGenerowanieDokumentProcesColl coll;
    Entry(coll, QStringLiteral("LP"), QStringLiteral("pierwszy"));
    Entry(coll, QStringLiteral("lp"), QStringLiteral("drugi"));
    Entry(coll, QString(), QStringLiteral("pusty"));
    // Found is the expected return value of Wykonaj; Ran is the log joined with commas, empty when
    // nothing ran.
    struct Case {
        const char* Id;
        bool Found;
        const char* Ran;
    } cases[] = {{"Lp", true, "pierwszy"}, {"", true, "pusty"}, {"LPX", false, ""}, {"ŁP", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        TTestKrok::Log.clear();
        EXPECT_EQ(coll.Wykonaj(QString::fromUtf8(c.Id), EmptyData()), c.Found);
        EXPECT_EQ(TTestKrok::Log.join(u','), QString::fromUtf8(c.Ran));
    }
}

// The workbook's document is of the kind TEST and the target is r27. Of the two read entries the
// first one runs although it is written "test", and of the write entries "R27" is chosen past
// "LP". The log order is preparation, read, creator, write.
TEST_F(Generation, RunsPreparationReadCreatorAndTheTargetsWriteStep)
{
    G->SetPreparacjaClassName(QStringLiteral("TTestKrok"));
    static_cast<TTestKrok*>(G->Preparacja())->SetNazwa(QStringLiteral("preparacja"));
    Entry(*G->Odczyt(), QStringLiteral("test"), QStringLiteral("odczyt TEST"));
    Entry(*G->Odczyt(), QStringLiteral("TEST"), QStringLiteral("odczyt drugi"));
    Entry(*G->Zapis(), QStringLiteral("LP"), QStringLiteral("zapis LP"));
    Entry(*G->Zapis(), QStringLiteral("R27"), QStringLiteral("zapis R27"));
    G->SetKreatorClassName(QStringLiteral("TTestKrok"));
    static_cast<TTestKrok*>(G->Kreator())->SetNazwa(QStringLiteral("kreator"));
    // Without this flag the creator would only log its name and the write step would stay unrun,
    // since it is the creator that executes it.
    static_cast<TTestKrok*>(G->Kreator())->SetGeneruj(true);
    Options()->SetId(QStringLiteral("r27"));
    G->Execute();
    EXPECT_EQ(TTestKrok::Log, (QStringList{"preparacja", "odczyt TEST", "kreator", "zapis R27"}));
    // the write step is made once and kept in the run's data
    IPtr<IDocumentGenerateProcessData> g;
    ASSERT_TRUE(CustomDataSupports<IDocumentGenerateProcessData>(G->GetCustomData(), &g));
    // A plain pointer is enough for comparing identity, because the run's data keeps the step
    // alive between the two runs.
    IHbProcess* made = g->GetProcess().get();
    G->Execute();
    EXPECT_EQ(g->GetProcess().get(), made);
    // a preparation class set again to the one it has keeps the instance
    TRvProces* prep = G->Preparacja();
    G->SetPreparacjaClassName(QStringLiteral("TTestKrok"));
    EXPECT_EQ(G->Preparacja(), prep);
}

// The write entry is present, yet only the read step is logged: writing depends on a creator
// calling it, and none is set here.
TEST_F(Generation, WithoutCreatorItStopsAfterReadingAndWithoutReadingSilently)
{
    Entry(*G->Odczyt(), QStringLiteral("TEST"), QStringLiteral("odczyt"));
    Entry(*G->Zapis(), QString(), QStringLiteral("zapis"));
    G->Execute();
    EXPECT_EQ(TTestKrok::Log, QStringList{"odczyt"});
    W.Current.FieldId = 10;
    // The only read entry now answers LP while the document is still TEST, so no reading is found.
    // The run then ends with EAbort, the exception that by convention is not shown to the user.
    G->Odczyt()->GetItems(0)->SetDokumentId(QStringLiteral("LP"));
    EXPECT_THROW(G->Execute(), EAbort);
}

TEST_F(Generation, ReportReadWithoutDefinitionNamesTheKind)
{
    // Only DokumentNazwa gives a useful answer here, a fixed prefix followed by the id; the other
    // methods return empty values. The expected message is built from it: "List przewozowy " and
    // "TEST".
    class TInfo : public TInterfacedObject, public virtual IRvAppDokumentyInfo {
    public:
        HB_INTERFACED_OBJECT_METHODS
        QString DokumentNazwa(const QString& AId) override { return u"List przewozowy "_qs + AId; }
        QString DokumentIdToSzablonId(const QString&) override { return QString(); }
        int GetCount() override { return 0; }
        QString GetDocumentsId(int) override { return QString(); }
        QString HashToDokumentId(int) override { return QString(); }
        QString IdToDokumentId(const QString&) override { return QString(); }
        bool TemplateSupports(const QString&) override { return false; }
    };
    // The kind's name is looked up through this registration, so it has to be in place before
    // Execute raises the error.
    GlobalContainer().RegisterInstance<IRvAppDokumentyInfo>(IPtr<IRvAppDokumentyInfo>(new TInfo));
    auto* r = new TRvDokGenerujRaportOdczyt;
    IPtr<IHbProcess> ref(static_cast<IHbProcess*>(r));
    Entry(*r->Odczyt(), QStringLiteral("LP"), QStringLiteral("odczyt LP"));
    // The read step borrows the data of G and thereby sees the TEST document, for which its single
    // LP entry has no definition.
    r->SetCustomData(G->GetCustomData());
    try {
        r->Execute();
        FAIL() << "no definition accepted";
    } catch (const EDokumentBrakDefinicji& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono definicji odczytu danych z dokumentu: List przewozowy TEST"));
        EXPECT_EQ(e.DocumentId(), QStringLiteral("TEST"));
        EXPECT_STREQ(e.ClassName(), "EDokumentBrakDefinicji");
    }
    // Setting the empty container goes through; the missing interface is reported by Execute. The
    // window processes tested below refuse such data already in SetCustomData.
    r->SetCustomData(EmptyData());
    EXPECT_THROW(r->Execute(), EIntfNotSupported);
}

// ---------------------------------------------------------------- windows

namespace {

// A document window over a test workbook; counts its windows alive.
class TOknoTest : public tv::TWindow, public virtual IRvAppOknoSkoroszytu {
public:
    // The workbook is borrowed, and several windows may share it. AFile stays empty for a window
    // made by kind rather than loaded from a file.
    explicit TOknoTest(TTestWorkbook* AWorkbook, const QString& AFile = QString())
        : tv::TWindow(tv::TRect{{0, 0}, {30, 10}}, AFile, 0), Workbook(AWorkbook), File(AFile)
    {
        ++Alive;
    }
    ~TOknoTest() override { --Alive; }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        // IInterface is answered with the same pointer as IRvAppOknoSkoroszytu, so identity
        // comparisons through IInterface agree. No reference is added, as counting is switched off
        // below.
        if (iid == IRvAppOknoSkoroszytu::IID || iid == IInterface::IID) {
            *obj = static_cast<IRvAppOknoSkoroszytu*>(this);
            return S_OK;
        }
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    // The constant counts keep interface references from ever freeing the window. Its life is
    // ended by Free, by its owner or by the end of a scope.
    int32_t _AddRef() override { return 1; }
    int32_t _Release() override { return 1; }
    TRvDokSkoroszytNawigator* GetNavigator() override { return &Workbook->Navigator; }
    const IDocumentCurrentField* GetCurrFieldInfo() override { return &Workbook->Current; }
    void FormReload() override { Calls << QStringLiteral("reload"); }
    void AutoProcessExecute(bool AFirstRun) override { Calls << (AFirstRun ? QStringLiteral("auto first") : QStringLiteral("auto")); }

    TTestWorkbook* Workbook;
    QString File;
    QStringList Calls;
    // Raised by the constructor and lowered by the destructor, so a value other than zero after
    // the windows should be gone shows a leak or a double destruction.
    static inline int Alive = 0;
};

// One object stands for three services: the register of open documents, the file loader and the
// form factory. Open, OpenFile and Refuse steer its answers, and Asked keeps the order of load and
// create requests.
class TServices : public TInterfacedObject,
                  public virtual IRvAppOpenDocuments,
                  public virtual IDocumentFileLoadProcess,
                  public virtual IRvAppFormularzeFabryka {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool DocumentRegistered(tv::TWindow* w) override { return w == Open; }
    // The open window is found only under exactly its file name; the null for any other name sends
    // the creation on to Load.
    tv::TWindow* FindDocument(const QString& f) override { return Open && f == OpenFile ? Open : nullptr; }
    void RegisterDocument(tv::TWindow*) override {}
    void UnRegisterDocument(tv::TWindow*) override {}
    tv::TWindow* Load(const QString& f) override
    {
        Asked << u"load "_qs + f;
        return new TOknoTest(Workbook, f);
    }
    IPtr<IRvAppFormularzKreator> Creator(const QString&) override { return nullptr; }
    void RegisterCreator(const QString&, const IPtr<IRvAppFormularzKreator>&) override {}
    void UnregisterCreator(const QString&) override {}
    void UnregisterCreatorAll(const IPtr<IRvAppFormularzKreator>&) override {}
    bool CreateDocFile(const QString&, const QString&, tv::TWindow*&) override { return false; }
    // The request is logged before Refuse is looked at, so a refused one is recorded as well. On
    // refusal w is left as the caller had it.
    bool CreateDocKind(const QString& id, const QString&, int kind, tv::TWindow*& w) override
    {
        Asked << QStringLiteral("new %1 %2").arg(id).arg(kind);
        if (Refuse)
            return false;
        w = new TOknoTest(Workbook);
        return true;
    }
    TTestWorkbook* Workbook = nullptr;
    tv::TWindow* Open = nullptr;
    QString OpenFile;
    bool Refuse = false;
    QStringList Asked;
};

}  // namespace

// Two workbooks are kept apart so that a test can tell by address whether the list data points at
// the source or at the target.
class GenerationWindows : public ::testing::Test {
protected:
    GenerationWindows() : Target(Group(10, 2, 10)), Source(Group(10, 2, 10))
    {
        Services = new TServices;
        // Holds the new object while it is registered under its three interfaces. Afterwards the
        // registrations keep it alive, and Services may be used as a plain pointer. Each test gets
        // a fresh one with an empty Asked.
        IPtr<IRvAppOpenDocuments> hold(Services);
        Services->Workbook = &Target;
        GlobalContainer().RegisterInstance<IRvAppOpenDocuments>(hold);
        GlobalContainer().RegisterInstance<IDocumentFileLoadProcess>(IPtr<IDocumentFileLoadProcess>(Services));
        GlobalContainer().RegisterInstance<IRvAppFormularzeFabryka>(IPtr<IRvAppFormularzeFabryka>(Services));
        Gen = new TRvDokProcesGenerowanieDokumentu;
        GenRef = IPtr<IHbProcess>(static_cast<IHbProcess*>(Gen));
        Data = Gen->GetCustomData();
        EXPECT_TRUE(CustomDataSupports<IDocumentGenerateOptionsData>(Data, &Options));
        EXPECT_TRUE(CustomDataSupports<IDocumentsListProcessData>(Data, &List));
        List->SetNavigator(&Source.Navigator);
        List->SetDocCurrField(&Source.Current);
        Options->SetId(QStringLiteral("R27"));
    }
    // Data may be pointing at either workbook by now; both plain pointers are cleared before the
    // workbooks are destroyed.
    ~GenerationWindows() override
    {
        List->SetNavigator(nullptr);
        List->SetDocCurrField(nullptr);
    }
    // The process lives only for this call. What it creates is passed on through Data, where a
    // later Finish finds it, so the two must share the same data.
    void Create()
    {
        TRvDokProcesUtworzDokument p;
        p.SetCustomData(Data);
        p.Execute();
    }
    void Finish()
    {
        TRvDokProcesDokumentPoGenerowaniu p;
        p.SetCustomData(Data);
        p.Execute();
    }
    TTestWorkbook Target, Source;
    TServices* Services;
    TRvDokProcesGenerowanieDokumentu* Gen;
    IPtr<IHbProcess> GenRef;
    IPtr<IInterface> Data;
    IPtr<IDocumentGenerateOptionsData> Options;
    IPtr<IDocumentsListProcessData> List;
};

// With no file name in the options, the factory is asked for a window of the kind R27. Its
// workbook becomes the place the run writes to, replacing Source in the list data.
TEST_F(GenerationWindows, ANewWindowOfTheKindBecomesTheWriteTarget)
{
    Create();
    EXPECT_EQ(Services->Asked, QStringList{QStringLiteral("new R27 %1").arg(RvFormaDokumenty)});
    auto* w = dynamic_cast<TOknoTest*>(Options->GetDocumentWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Options->GetDocument(), Target.Navigator.GetDokument());
    // the run's documents now point at the target
    EXPECT_EQ(List->GetNavigator(), &Target.Navigator);
    EXPECT_EQ(List->GetDocCurrField(), &Target.Current);
    // not shown: freed, and the options forget it
    Options->SetShowAfterGenerate(false);
    Finish();
    EXPECT_EQ(TOknoTest::Alive, 0);
    EXPECT_EQ(Options->GetDocumentWindow(), nullptr);
    EXPECT_EQ(Options->GetDocument(), nullptr);
    // The navigator came from the window just freed, so the list data must not keep pointing at
    // it.
    EXPECT_EQ(List->GetNavigator(), nullptr);
}

TEST_F(GenerationWindows, AFileAlreadyOpenIsReusedAndAnotherLoaded)
{
    // This window lives on the stack and must not be freed through the options, so Finish is not
    // called in this test.
    TOknoTest open(&Target, QStringLiteral("/dane/a.sht"));
    Services->Open = &open;
    Services->OpenFile = QStringLiteral("/dane/a.sht");
    Options->SetFileName(QStringLiteral("/dane/a.sht"));
    Create();
    EXPECT_EQ(Options->GetDocumentWindow(), &open);
    // An empty list shows that neither the loader nor the factory was asked.
    EXPECT_TRUE(Services->Asked.isEmpty());
    Options->SetFileName(QStringLiteral("/dane/b.sht"));
    Create();
    EXPECT_EQ(Services->Asked, QStringList{"load /dane/b.sht"});
    ASSERT_NE(Options->GetDocumentWindow(), &open);
    // The loaded window has no owner yet, so the test frees it and then clears the options'
    // pointer to it.
    Options->GetDocumentWindow()->Free();
    Options->SetDocumentWindow(nullptr);
}

// A refusal raises nothing: no window is stored, the list data still points at the source, and a
// following Finish has nothing to act on.
TEST_F(GenerationWindows, ARefusingFactoryEndsTheCreation)
{
    Services->Refuse = true;
    Create();
    EXPECT_EQ(Options->GetDocumentWindow(), nullptr);
    EXPECT_EQ(List->GetNavigator(), &Source.Navigator);
    Finish();
    EXPECT_EQ(TOknoTest::Alive, 0);
}

TEST_F(GenerationWindows, AShownTargetIsReloadedProcessedAndPutOnTheDesktop)
{
    // The desktop is a global that Finish inserts the window into. It becomes the window's owner,
    // which is why freeing the desktop below also brings Alive back to zero.
    tv::DeskTop = new tv::TDeskTop(tv::TRect{{0, 0}, {80, 25}});
    Create();
    auto* w = dynamic_cast<TOknoTest*>(Options->GetDocumentWindow());
    ASSERT_NE(w, nullptr);
    Options->SetShowAfterGenerate(true);
    Finish();
    EXPECT_EQ(w->Calls, (QStringList{"reload", "auto first"}));
    EXPECT_EQ(w->Owner, tv::DeskTop);
    // already on the desktop: not inserted twice
    Finish();
    EXPECT_EQ(w->Owner, tv::DeskTop);
    tv::DeskTop->Free();
    tv::DeskTop = nullptr;
    EXPECT_EQ(TOknoTest::Alive, 0);
}

TEST_F(GenerationWindows, MissingDataIsReportedWithTheClassName)
{
    // The empty container lacks the options, while the bare options object is not a container, so
    // each datum misses the interface its message names. Finish chooses the class under test.
    struct Case {
        IPtr<IInterface> Data;
        bool Finish;
        const char* Message;
    } cases[] = {
        {EmptyData(), false,
         "Struktura danych dla klasy: TRvDokProcesUtworzDokument nie obsługuje interfejsu: IDocumentGenerateOptionsData"},
        {IPtr<IInterface>(static_cast<IInterface*>(Options.get())), false,
         "Struktura danych dla klasy: TRvDokProcesUtworzDokument nie obsługuje interfejsu: IHbInterfaceContainer"},
        {EmptyData(), true,
         "Struktura danych dla klasy: TRvDokProcesDokumentPoGenerowaniu nie obsługuje interfejsu: "
         "IDocumentGenerateOptionsData"},
    };
    // The error is expected from SetCustomData itself; Execute is not called.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            if (c.Finish) {
                TRvDokProcesDokumentPoGenerowaniu p;
                p.SetCustomData(c.Data);
            } else {
                TRvDokProcesUtworzDokument p;
                p.SetCustomData(c.Data);
            }
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), std::string(c.Message));
        }
    }
}
