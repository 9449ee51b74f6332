// The SMGS to SMGS 2015 notepad carry-over against a real notepad database:
// when it offers itself, the ticked rows, each entry's result (copied,
// overwritten, gone meanwhile), names matched without regard to ASCII case,
// the progress, and a failing copy storing nothing.
#include "NotepadDbEnv.h"

#include "editor/model/LayoutBuilder.h"
#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "editor/notepads/uRvDocSMGS2015TemplatesConverter.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/udmDane.h"
#include "platform/di/Container.h"

#include <map>

namespace {

IDane* gDane = nullptr;

class TTestStructFactory : public TInterfacedObject, public virtual IRvDocumentStructFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    std::unique_ptr<TAbstractDocumentsList> CreateStruct(const QString& ADocumentId) override
    {
        auto l = std::make_unique<TDocumentsListTemplates>();
        l->SetStructInfo(BuildLayout({{1, 40, 1, "NADAWCA"}}).release());
        l->SetDocumentId(ADocumentId);
        return l;
    }
};

// The copy: field 1 marked with its new form; Fail makes it throw.
class TTestConverter : public TInterfacedObject, public virtual IRvDocSMGSToSMGS2015Converter {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Convert(const TRvDokDane& ASource, TRvDokDane& ADest) override
    {
        if (Fail)
            throw Exception(QStringLiteral("kopia nieudana"));
        ADest.SetStr(1, QStringLiteral("2015 ") + ASource.GetStr(1).trimmed());
    }
    static inline bool Fail = false;
};

class TTestProgress : public TInterfacedObject, public virtual IProgress {
public:
    HB_INTERFACED_OBJECT_METHODS
    int GetCurr() override { return Curr; }
    QString GetInfoText() override { return Info; }
    int GetMax() override { return Max; }
    int GetStep() override { return 1; }
    QString GetTitle() override { return QString(); }
    void SetCurr(int AValue) override { Curr = AValue; }
    void SetInfoText(const QString& AValue) override { Info = AValue; }
    void SetMax(int AValue) override { Max = AValue; }
    void SetStep(int) override {}
    void SetTitle(const QString&) override {}
    void NextStep() override { ++Curr; }
    int Curr = 0, Max = 0;
    QString Info;
};

class Smgs2015 : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db = MakeNotepadDb(Dir, "rv-v5.sql");
        DefineLP(Db);
        Dane = IPtr<TDaneIntf>(new TDaneIntf());
        gDane = Dane.get();
        GlobalContainer().RegisterFactory<IDane>([] { return IPtr<IDane>(gDane); });
        RegisterRvDocSzablonyTypes();
        RegisterRvDocSMGS2015TemplatesConverterTypes();
        GlobalContainer().RegisterType<IDocumentSave, TDocumentSingleToXmlWriter>();
        GlobalContainer().RegisterType<IRvDocumentStructFactory, TTestStructFactory>(RV_NOTATNIK_STRUCT_FACTORY);
        GlobalContainer().RegisterType<IRvDocSMGSToSMGS2015Converter, TTestConverter>();
        TTestConverter::Fail = false;
    }
    void TearDown() override
    {
        // the ticks point into the view model's data set
        Ticks = nullptr;
        Vm = nullptr;
        gDane = nullptr;
        Dane = nullptr;
    }
    // Replaces the notepad of a kind by these entries (name -> field 1).
    void Store(const QString& AKind, const std::map<QString, QString>& AEntries)
    {
        std::unique_ptr<TAbstractDocumentsList> l = TTestStructFactory().CreateStruct(AKind);
        auto* t = static_cast<TDocumentsListTemplates*>(l.get());
        IPtr<IDocumentLoadProcess> r = TRvDocumentDbStoreOperationFactory(AKind).PrepareLoader(nullptr);
        r->SetDocumentData(t);
        r->Load();
        r->SetDocumentData(nullptr);
        while (t->GetCount() > 0)
            t->Delete(0);
        for (const auto& [name, value] : AEntries) {
            int i = 0;
            t->AddNew(&i)->SetStr(1, value);
            t->SetNames(i, name);
        }
        IPtr<IDocumentSaveProcess> s = TRvDocumentDbStoreOperationFactory(AKind).PrepareSaver();
        s->SetDocumentData(t);
        s->Execute();
        s->SetDocumentData(nullptr);
    }
    std::map<QString, QString> Stored(const QString& AKind)
    {
        std::unique_ptr<TAbstractDocumentsList> l = TTestStructFactory().CreateStruct(AKind);
        auto* t = static_cast<TDocumentsListTemplates*>(l.get());
        IPtr<IDocumentLoadProcess> r = TRvDocumentDbStoreOperationFactory(AKind).PrepareLoader(nullptr);
        r->SetDocumentData(t);
        r->Load();
        r->SetDocumentData(nullptr);
        std::map<QString, QString> m;
        for (int i = 0; i < t->GetCount(); ++i)
            m[t->GetNames(i)] = t->GetItems(i)->GetStr(1).trimmed();
        return m;
    }
    TRvDocTemplatesConverterVM& Model()
    {
        if (!Vm) {
            Vm = IPtr<TRvDocTemplatesConverterVM>(new TRvDocTemplatesConverterVM(
                QStringLiteral("SMGS"), IPtr<IRvDocTemplatesConvertProcess>(new TRvAppSMGS2015TemplatesConverterProces)));
            // the ticks as the wizard's creator gives them
            Ticks = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(Vm->GetDataSet()));
            Vm->SetBookmarks(Ticks->BookmarkList());
            Vm->PreparujDane();
        }
        return *Vm;
    }
    std::map<QString, QString> Results()
    {
        std::map<QString, QString> m;
        TDataSet* ds = Model().GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            m[ds->FieldByName(QStringLiteral("Nazwa"))->AsString()] = ds->FieldByName(QStringLiteral("Wynik"))->AsString();
        return m;
    }
    QTemporaryDir Dir;
    QString Db;
    IPtr<TDaneIntf> Dane;
    IPtr<TRvDocTemplatesConverterVM> Vm;
    IPtr<TListBoxCheckedDataSet> Ticks;
};

using Map = std::map<QString, QString>;

}  // namespace

TEST_F(Smgs2015, OffersItselfOnlyWithSmgsEntriesAndNoSmgs2015Entry)
{
    IPtr<IRvAppSMGS2015TemplatesConverter> c = ServiceLocator::GetService<IRvAppSMGS2015TemplatesConverter>();
    EXPECT_FALSE(c->CanConvert());
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}});
    EXPECT_TRUE(c->CanConvert());
    Store(QStringLiteral("SMGS2015"), {{"inny", "x"}});
    EXPECT_FALSE(c->CanConvert());
    // not forced: nothing is prepared; forced: the view model is made
    auto* impl = dynamic_cast<TRvAppSMGS2015TemplatesConverter*>(c.get());
    c->Execute(false);
    EXPECT_EQ(impl->ViewModel(), nullptr);
    c->Execute(true);
    EXPECT_NE(impl->ViewModel(), nullptr);
}

TEST_F(Smgs2015, TickedEntriesAreCopiedAndASecondRunOverwritesThem)
{
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}, {"DB", "Bahn"}, {"CD", "Drahy"}});
    TRvDocTemplatesConverterVM& vm = Model();
    EXPECT_EQ(vm.GetDataSet()->RecordCount(), 3);
    EXPECT_TRUE(vm.SzablonyWybrane());
    // CD unticked (rows are sorted by name: CD, DB, PKP)
    Ticks->SetChecked(0, false);
    IPtr<TTestProgress> p(new TTestProgress);
    vm.Konwertuj(IPtr<IProgress>(p.get()));
    EXPECT_EQ(Results(), (Map{{"CD", ""}, {"DB", "Ok"}, {"PKP", "Ok"}}));
    EXPECT_EQ(Stored(QStringLiteral("SMGS2015")), (Map{{"DB", "2015 Bahn"}, {"PKP", "2015 Kolej"}}));
    EXPECT_EQ(p->Max, 2 + 3);
    EXPECT_EQ(p->Curr, 2 + 3);
    EXPECT_EQ(p->Info, QStringLiteral("Konwersja wykonana."));
    // the second run in the same dialog
    vm.Konwertuj(nullptr);
    EXPECT_EQ(Results(), (Map{{"CD", ""}, {"DB", "Nadpisany, Ok"}, {"PKP", "Nadpisany, Ok"}}));
    EXPECT_EQ(Stored(QStringLiteral("SMGS2015")).size(), 2u);
    // nothing ticked: nothing to go on with
    Ticks->SetChecked(1, false);
    Ticks->SetChecked(2, false);
    EXPECT_FALSE(vm.SzablonyWybrane());
}

TEST_F(Smgs2015, AnEntryGoneMeanwhileIsReportedAndNamesMatchWithoutAsciiCase)
{
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}, {"DB", "Bahn"}});
    Store(QStringLiteral("SMGS2015"), {{"pkp", "stary"}});
    TRvDocTemplatesConverterVM& vm = Model();
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}});  // another workstation deleted DB
    vm.Konwertuj(nullptr);
    EXPECT_EQ(Results(), (Map{{"DB", "Nie znaleziono dokumentu o nazwie: DB"}, {"PKP", "Nadpisany, Ok"}}));
    // the SMGS 2015 entry takes the name as the SMGS entry writes it
    EXPECT_EQ(Stored(QStringLiteral("SMGS2015")), (Map{{"PKP", "2015 Kolej"}}));
}

TEST_F(Smgs2015, AFailingCopyStoresNothing)
{
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}});
    TTestConverter::Fail = true;
    EXPECT_THROW(Model().Konwertuj(nullptr), Exception);
    EXPECT_TRUE(Stored(QStringLiteral("SMGS2015")).empty());
}

// The start-up step stops no start: with no notepad database named it has
// nothing to carry over, and a database that cannot be read (named with a
// driver this machine lacks) leaves the notepads as they are: rv shows why
// and starts.
TEST_F(Smgs2015, TheStartUpStepFailsNeitherWithoutADatabaseNorWithAnUnreadableOne)
{
    Store(QStringLiteral("SMGS"), {{"PKP", "Kolej"}});
    RegisterRvNotatnikiKonwersjeStartowe();
    IPtr<IHbAsceticProcess> step = GlobalContainer().Resolve<IHbAsceticProcess>(IID_RV_KONWERTUJ_SMGS2015_PROCES);
    const auto define = [](const QString& ADriver, const QString& ADatabase) {
        THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
        THbConnectionDefs::Instance().Add(QStringLiteral("LP"), {QStringLiteral("DriverId=") + ADriver,
                                                                 QStringLiteral("Database=") + ADatabase});
    };
    // each as a new start finds it: a connection of its own
    const IPtr<TDaneIntf> stored = Dane;
    Dane->Disconnect();
    define(QStringLiteral("BRAK"), QString());
    IPtr<TDaneIntf> bez(new TDaneIntf());
    gDane = bez.get();
    EXPECT_NO_THROW(step->Execute());
    define(QStringLiteral("BRAK"), Db);
    IPtr<TDaneIntf> nieczytelna(new TDaneIntf());
    gDane = nieczytelna.get();
    EXPECT_THROW(ServiceLocator::GetService<IRvAppSMGS2015TemplatesConverter>()->CanConvert(), Exception);
    EXPECT_NO_THROW(step->Execute());
    gDane = stored.get();
    DefineLP(Db);
    EXPECT_EQ(Stored(QStringLiteral("SMGS")), (Map{{"PKP", "Kolej"}}));
    EXPECT_TRUE(Stored(QStringLiteral("SMGS2015")).empty());
}
