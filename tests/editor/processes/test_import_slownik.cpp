// The dictionary import: the chooser's pick split into id and name, the four
// repository paths filled from it, the preparation, the creator's result
// deciding the write, both ways the writer gets the run's data, and picks
// that would reach another repository node refused.
#include "RvProcessTestEnv.h"

#include "editor/model/uRvDocSzablonyWyborIntf.h"
#include "editor/processes/uRvDokImportSlownik.h"
#include "framework/data/HbDbIntf.h"

namespace {

// Trace shared by the test processes below: each appends one entry when it runs, so a test can
// check order as well as content. It is global because the objects handed to the repository are
// locals of the tests and helpers, and a test has no pointer to the instance that really runs.
QStringList gLog;
std::string Log()
{
    return gLog.join(QStringLiteral(" | ")).toStdString();
}

// Carries the document and current field to the pick list and the picked text back. The pointers
// are plain references to the caller's objects: nothing here owns or frees them.
class TTestSelectData : public TInterfacedObject, public virtual ITemplateSelectData {
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDokDane* GetDocData() override { return Doc; }
    const IDocumentCurrentField* GetDocCurrField() override { return Field; }
    QString GetTemplateId() override { return Id; }
    void SetDocData(TRvDokDane* AValue) override { Doc = AValue; }
    void SetDocCurrField(const IDocumentCurrentField* AValue) override { Field = AValue; }
    void SetTemplateId(const QString& AValue) override { Id = AValue; }
    TRvDokDane* Doc = nullptr;
    const IDocumentCurrentField* Field = nullptr;
    QString Id;
};

// The pick list: answers Wynik, as a user picking that entry.
class TTestWybor : public TRvProces {
    HB_CLASS(TTestWybor, TRvProces)
public:
    QString Wynik() const { return FWynik; }
    void SetWynik(const QString& AValue) { FWynik = AValue; }
    void Execute() override
    {
        IPtr<ITemplateSelectData> sel = CustomDataSupports<ITemplateSelectData>(GetCustomData().get(), true);
        // Logs only whether the two pointers are set. The "doc=1 pole=1" expected by the tests
        // therefore proves that the import filled them in before running the pick list.
        gLog << QStringLiteral("wybor doc=%1 pole=%2").arg(sel->GetDocData() ? 1 : 0).arg(sel->GetDocCurrField() ? 1 : 0);
        sel->SetTemplateId(FWynik);
    }

protected:
    void CreateCustomData() override
    {
        // The base class has to run first, because the next statement looks for the container in
        // FCustomData and adds the selection data to it.
        TRvProces::CreateCustomData();
        CustomDataSupports<IHbInterfaceContainer>(FCustomData.get(), true)
            ->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<ITemplateSelectData*>(new TTestSelectData))));
    }
    // Hands the configured pick to a target of the same class; other targets are left to the base
    // class. Without this, a copy made through Assign would answer an empty pick, which reads as a
    // cancelled list.
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestWybor*>(ADest)) {
            d->FWynik = FWynik;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    QString FWynik;
};

class TTestRepozytorium : public TRvProces, public virtual IProcesyRepozytorium {
    HB_CLASS(TTestRepozytorium, TRvProces)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    // Leaves no trace on purpose of the log: only the named overload below writes an entry, so a
    // logged preparation shows that it was called by name.
    void Execute() override {}
    void Execute(const QString& AName, const IPtr<IInterface>&, bool ARequired) override
    {
        // The three-argument arg() fills all places in one pass, so a "%" inside a name is not
        // taken for another place. For "repo ST", "Preparuj proces" and true the entry is "repo
        // ST: Preparuj proces (wymagany)".
        gLog << QStringLiteral("%1: %2%3").arg(FNazwa, AName, ARequired ? QStringLiteral(" (wymagany)") : QString());
    }

protected:
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestRepozytorium*>(ADest)) {
            d->FNazwa = FNazwa;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    QString FNazwa;
};

// Fills the run's data set with one row and answers Wynik.
class TTestKreator : public TRvProces {
    HB_CLASS(TTestKreator, TRvProces)
public:
    bool Wynik() const { return FWynik; }
    void SetWynik(bool AValue) { FWynik = AValue; }
    void Execute() override
    {
        gLog << QStringLiteral("kreator");
        // The answer goes into the result object of the run's data, where the import finds it and
        // decides whether to write. The log entry comes first, so a run ended by false still shows
        // "kreator".
        CustomDataSupports<IHbProcessResult>(GetCustomData().get(), true)->SetResult(FWynik);
    }

protected:
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestKreator*>(ADest)) {
            d->FWynik = FWynik;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    bool FWynik = true;
};

// Tells which of the two interfaces the given data offers, as 1 or 0. Both writers log through it,
// so their entries can be compared directly.
QString Has(const IPtr<IInterface>& AData)
{
    return QStringLiteral("lista=%1 zbior=%2")
        .arg(CustomDataSupports<IDocumentsListProcessData>(AData) ? 1 : 0)
        .arg(CustomDataSupports<IHbProcessDataDataSet>(AData) ? 1 : 0);
}

// A writer that takes the run's data.
class TTestWpis : public TRvProces {
    HB_CLASS(TTestWpis, TRvProces)
public:
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue) { FNazwa = AValue; }
    void Execute() override { gLog << FNazwa + u' ' + Has(GetCustomData()); }

protected:
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestWpis*>(ADest)) {
            d->FNazwa = FNazwa;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    QString FNazwa;
};

// A writer with a container of its own that takes no data from outside.
class TTestWpisWlasny : public THbPersistentProcess {
    HB_CLASS(TTestWpisWlasny, THbPersistentProcess)
public:
    void Execute() override { gLog << QStringLiteral("wlasny ") + Has(GetCustomData()); }

protected:
    void CreateCustomData() override
    {
        // The container starts empty, so "lista=1 zbior=1" from this writer can only mean that the
        // import added both objects before running it.
        FCustomData = IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    }
};

void RegisterOnce()
{
    // Registration must happen once per program run, while the fixture constructor calls this for
    // each test. The plain DictionaryOptions test calls it too, so it also works when run alone.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TTestWybor>().Property<QString>("Wynik", &TTestWybor::Wynik, &TTestWybor::SetWynik);
    ClassRegistrar<TTestRepozytorium>().Property<QString>("Nazwa", &TTestRepozytorium::Nazwa, &TTestRepozytorium::SetNazwa);
    ClassRegistrar<TTestKreator>().Property<bool>("Wynik", &TTestKreator::Wynik, &TTestKreator::SetWynik);
    ClassRegistrar<TTestWpis>().Property<QString>("Nazwa", &TTestWpis::Nazwa, &TTestWpis::SetNazwa);
    ClassRegistrar<TTestWpisWlasny>();
}

// The first template takes the document id, the next two the dictionary id, and the last one
// document id, dictionary id and dictionary name in that order. All lie under \Test, so the
// fixture can remove everything with one delete.
const QString kWybor = QStringLiteral("\\Test\\Slowniki\\Wybor\\%s");
const QString kRepo = QStringLiteral("\\Test\\Slowniki\\Repo\\%s");
const QString kOpcje = QStringLiteral("\\Test\\Slowniki\\Opcje\\%s");
const QString kWpis = QStringLiteral("\\Test\\Slowniki\\Wpis\\%s\\%s\\%s");

class DictionaryImport : public ::testing::Test {
protected:
    DictionaryImport() : W(Group(1, 2, 10))
    {
        RegisterOnce();
        gLog.clear();
        W.List->SetDocumentId(QStringLiteral("LP"));
        P = new TRvDokProcesImportSlownik;
        // Ref holds the reference that keeps the process alive; P is only a typed view of the same
        // object for calling its own methods, and must not be deleted.
        Ref = IPtr<IHbProcess>(static_cast<IHbProcess*>(P));
        P->SetAdresProcesWybor(kWybor);
        P->SetAdresProcesRepozytorium(kRepo);
        P->SetAdresProcesSlowniki(kOpcje);
        P->SetAdresProcesWpis(kWpis);
        IPtr<IDocumentsListProcessData> list = CustomDataSupports<IDocumentsListProcessData>(P->GetCustomData().get(), true);
        // Both pointers lead into W, which the fixture owns, so the process must not use them
        // after W is gone.
        list->SetNavigator(&W.Navigator);
        list->SetDocCurrField(&W.Current);
    }
    // Runs while W and Ref still exist: the navigator is detached from the process first, then the
    // test subtree is removed so that the next test finds none of these entries.
    ~DictionaryImport() override
    {
        IPtr<IDocumentsListProcessData> list;
        if (CustomDataSupports<IDocumentsListProcessData>(P->GetCustomData(), &list))
            list->SetNavigator(nullptr);
        TRvModelEnvironment::Repo()->DeleteElement(QStringLiteral("\\Test"));
    }
    // Puts the same value in place of every %s, so it fits only the templates with a single place:
    // kWybor with "LP" gives \Test\Slowniki\Wybor\LP. Writer paths need three different values and
    // are spelled out in the tests.
    static QString Path(const QString& ATemplate, const QString& AValue) { return QString(ATemplate).replace(QStringLiteral("%s"), AValue); }
    // Callers pass local objects that die soon after, so the repository entry must not depend on
    // AObject staying alive. Storing again at the same path replaces the entry, which the loops
    // over picks rely on.
    void Store(const QString& APath, TObject* AObject) { TRvModelEnvironment::Repo()->OptionsSet(APath, AObject, {osoAllowCreate}); }
    void Chooser(const QString& APick)
    {
        TTestWybor w;
        w.SetWynik(APick);
        // Stored under "LP" because the fixture gives the document that id, and the import fills
        // the chooser's path from it.
        Store(Path(kWybor, QStringLiteral("LP")), &w);
    }
    void Options(const QString& AId, bool AResult = true)
    {
        TRvSlownikOpcje o;
        o.SetId(AId);
        o.SetKreatorClassName(QStringLiteral("TTestKreator"));
        // The class name has to be set first, since that is what makes the creator exist. The cast
        // is unchecked and must match the name given in the line before.
        static_cast<TTestKreator*>(o.Kreator())->SetWynik(AResult);
        Store(Path(kOpcje, AId), &o);
    }
    void Writer(const QString& APath, const QString& ANazwa)
    {
        TTestWpis w;
        w.SetNazwa(ANazwa);
        Store(APath, &w);
    }
    TTestWorkbook W;
    TRvDokProcesImportSlownik* P;
    IPtr<IHbProcess> Ref;
};

}  // namespace

TEST(DictionaryPath, FillsOnlyPercentSAndPercentPercent)
{
    struct Case {
        const char* Template;
        QStringList Values;
        bool Drop;
        const char* Expected;  // nullptr: refused
    } cases[] = {
        {"\\A\\%s\\B", {"X"}, false, "\\A\\X\\B"},
        {"\\A\\100%%\\B", {}, false, "\\A\\100%\\B"},
        {"\\A\\%s\\%s\\%s", {"LP", "ST", ""}, true, "\\A\\LP\\ST"},
        {"\\A\\%s\\%s\\%s", {"LP", "", ""}, true, nullptr},   // an empty segment inside
        {"\\A\\%s", {"..\\Instancja"}, false, nullptr},       // a value holding "\"
        {"\\A\\%s", {}, false, nullptr},                      // a value missing
        {"\\A\\%d", {"1"}, false, nullptr},                   // not ours to read
        {"\\A\\%s\\%s", {"LP", ""}, false, nullptr},          // trailing "\" kept: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Template);
        if (c.Expected) {
            EXPECT_EQ(RvSlownikSciezka(QString::fromUtf8(c.Template), c.Values, c.Drop), QString::fromUtf8(c.Expected));
        } else {
            EXPECT_THROW(RvSlownikSciezka(QString::fromUtf8(c.Template), c.Values, c.Drop), Exception);
        }
    }
}

TEST_F(DictionaryImport, PickPreparesCreatesAndWritesAtThePathsFilledFromIt)
{
    Chooser(QStringLiteral("ST:Stacje PKP"));
    TTestRepozytorium r;
    r.SetNazwa(QStringLiteral("repo ST"));
    Store(Path(kRepo, QStringLiteral("ST")), &r);
    Options(QStringLiteral("ST"));
    Writer(QStringLiteral("\\Test\\Slowniki\\Wpis\\LP\\ST\\Stacje PKP"), QStringLiteral("wpis"));
    P->Execute();
    // The order is part of the check: pick, preparation, creator, writer. The writer's entry also
    // shows that it received the list and the data set.
    EXPECT_EQ(Log(), "wybor doc=1 pole=1 | repo ST: Preparuj proces (wymagany) | kreator | wpis lista=1 zbior=1");
    EXPECT_EQ(P->DocumentId(), QStringLiteral("LP"));
    EXPECT_EQ(P->DictionaryId(), QStringLiteral("ST"));
    EXPECT_EQ(P->DictionaryName(), QStringLiteral("Stacje PKP"));
    // the repository found was published in the run's data
    EXPECT_TRUE(CustomDataSupports<IProcesyRepozytorium>(P->GetCustomData()));
}

TEST_F(DictionaryImport, TheSelectionTextSplitsAtTheFirstColon)
{
    struct Case {
        const char* Pick;
        const char* Id;
        const char* Name;
        const char* WriterPath;
    } cases[] = {
        {"ST", "ST", "", "\\Test\\Slowniki\\Wpis\\LP\\ST"},  // no name: the trailing "\" goes
        {"SX:a:b", "SX", "a:b", "\\Test\\Slowniki\\Wpis\\LP\\SX\\a:b"},
    };
    // No repository process is stored in this test, yet the writer is expected to run: a missing
    // preparation does not stop the import.
    Options(QStringLiteral("ST"));
    Options(QStringLiteral("SX"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pick);
        gLog.clear();
        // The same process object runs for each case, so id and name must be set anew from each
        // pick.
        Chooser(QString::fromUtf8(c.Pick));
        Writer(QString::fromUtf8(c.WriterPath), QStringLiteral("wpis"));
        P->Execute();
        EXPECT_EQ(P->DictionaryId(), QString::fromUtf8(c.Id));
        EXPECT_EQ(P->DictionaryName(), QString::fromUtf8(c.Name));
        EXPECT_EQ(gLog.last().toStdString(), "wpis lista=1 zbior=1");
    }
}

TEST_F(DictionaryImport, NothingPickedOrNoResultWritesNothing)
{
    // a cancelled pick list leaves the text empty: the run ends after it
    Chooser(QString());
    // With options in place, it is the empty pick that ends the run, not a missing entry.
    Options(QStringLiteral("ST"));
    EXPECT_NO_THROW(P->Execute());
    EXPECT_EQ(Log(), "wybor doc=1 pole=1");
    // a creator answering false ends the run before the writer is looked for
    gLog.clear();
    Chooser(QStringLiteral("ST:Stacje"));
    Options(QStringLiteral("ST"), false);
    EXPECT_NO_THROW(P->Execute());
    EXPECT_EQ(Log(), "wybor doc=1 pole=1 | kreator");
}

TEST_F(DictionaryImport, WithoutChooserThePreviousPickIsUsedAndPercentPercentReadsAsPercent)
{
    Chooser(QStringLiteral("ST:Stacje"));
    Options(QStringLiteral("ST"));
    Writer(QStringLiteral("\\Test\\Slowniki\\Wpis\\LP\\ST\\Stacje"), QStringLiteral("wpis"));
    // A template without %s gives one preparation shared by all dictionaries. Its "%%" reads as
    // "%", so the process is stored under "Repo 100%".
    P->SetAdresProcesRepozytorium(QStringLiteral("\\Test\\Slowniki\\Repo 100%%"));
    TTestRepozytorium r;
    r.SetNazwa(QStringLiteral("repo wspolne"));
    Store(QStringLiteral("\\Test\\Slowniki\\Repo 100%"), &r);
    P->Execute();
    // The first run left ST and Stacje in the process. With the chooser gone, the second run has
    // to take them from there, and its log starts at the preparation, without "wybor".
    TRvModelEnvironment::Repo()->DeleteElement(Path(kWybor, QStringLiteral("LP")));
    gLog.clear();
    P->Execute();
    EXPECT_EQ(Log(), "repo wspolne: Preparuj proces (wymagany) | kreator | wpis lista=1 zbior=1");
}

TEST_F(DictionaryImport, AWriterWithItsOwnContainerGetsTheDataSetAndTheListAdded)
{
    Chooser(QStringLiteral("ST:Stacje"));
    Options(QStringLiteral("ST"));
    TTestWpisWlasny w;
    Store(QStringLiteral("\\Test\\Slowniki\\Wpis\\LP\\ST\\Stacje"), &w);
    P->Execute();
    EXPECT_EQ(gLog.last().toStdString(), "wlasny lista=1 zbior=1");
}

TEST_F(DictionaryImport, PicksReachingAnotherNodeAndWrongOptionsAreRefused)
{
    Options(QStringLiteral("ST"));
    // A "\" in the id, in the name, and as the whole id. Each would add a level to a path filled
    // from the pick.
    for (const char* pick : {"..\\Instancja:x", "ST:a\\b", "\\:x"}) {
        SCOPED_TRACE(pick);
        gLog.clear();
        Chooser(QString::fromUtf8(pick));
        EXPECT_THROW(P->Execute(), Exception);
        // Only the chooser has run: the pick is refused before the preparation and the creator can
        // act on it.
        EXPECT_EQ(Log(), "wybor doc=1 pole=1");
    }
    // the dictionary's options must be dictionary options
    Chooser(QStringLiteral("XX:Inne"));
    // A valid stored object of the wrong class, so the failure comes from the type check and not
    // from a missing entry.
    TTestWpis notOptions;
    Store(Path(kOpcje, QStringLiteral("XX")), &notOptions);
    EXPECT_THROW(P->Execute(), EInvalidCast);
    // options missing: the repository's error
    Chooser(QStringLiteral("BRAK:Inne"));
    EXPECT_THROW(P->Execute(), Exception);
}

TEST(DictionaryOptions, ACopyKeepsIdAndItsOwnCreator)
{
    RegisterOnce();
    TRvSlownikOpcje o;
    o.SetId(QStringLiteral("ST"));
    o.SetKreatorClassName(QStringLiteral("TTestKreator"));
    // False differs from the creator's default of true, so a copy that merely made a new creator
    // from the class name would fail the check below.
    static_cast<TTestKreator*>(o.Kreator())->SetWynik(false);
    TRvSlownikOpcje copy;
    copy.Assign(&o);
    EXPECT_EQ(copy.Id(), QStringLiteral("ST"));
    ASSERT_NE(copy.Kreator(), nullptr);
    EXPECT_NE(copy.Kreator(), o.Kreator());
    EXPECT_FALSE(static_cast<TTestKreator*>(copy.Kreator())->Wynik());
    // the creator survives a run through interface references
    IPtr<IInterface> data(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new THbInterfaceContainer)));
    data.get();
    // The creator writes its answer into a result object found in the data, so the container needs
    // one before the calls.
    CustomDataSupports<IHbInterfaceContainer>(data.get(), true)
        ->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessResult*>(new THbProcessResult))));
    copy.KreatorExecute(data);
    // The second call matters: if the references taken during the first had released the creator,
    // it would no longer be there to run.
    copy.KreatorExecute(data);
    EXPECT_EQ(copy.KreatorClassName(), QStringLiteral("TTestKreator"));
    EXPECT_THROW(copy.SetKreatorClassName(QStringLiteral("TRvSlownikOpcje")), EInvalidCast);
}
