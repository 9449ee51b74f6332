// The document model wired to the options repository: new documents cloned
// from the repository's documents, their initialisation processes chosen by
// class name and streamed with them, the process base and its data.

#include "LayoutBuilder.h"
#include "RvModelTestEnv.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbClassLists.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbDbIntf.h"
#include <gtest/gtest.h>

namespace testrepo {

// Writes its text into field 1 of the document it finds among its data.
class TTestProcesIni : public TRvProces {
    HB_CLASS(TTestProcesIni, TRvProces)
public:
    QString Wartosc;
    // Counts the runs of all instances and is not reset between tests, so they compare it with a
    // value taken beforehand.
    static inline int Runs = 0;
    void Execute() override
    {
        ++Runs;
        IPtr<IRvDokData> doc;
        // A failed ASSERT returns from Execute(), which keeps the null doc from being used below.
        // The cast then goes from the data interface to the document behind it.
        ASSERT_TRUE(CustomDataSupports<IRvDokData>(GetCustomData(), &doc));
        dynamic_cast<TRvDokDane*>(doc.get())->SetStr(1, Wartosc);
    }
};

// A registered class that is found by name but does not descend from TRvProces; it stands for the
// wrong kind of object where a cast must be refused.
class TNotAProcess : public THbPersistent {
    HB_CLASS(TNotAProcess, THbPersistent)
};

void RegisterTestClasses()
{
    ClassRegistrar<TTestProcesIni>().Field("Wartosc", &TTestProcesIni::Wartosc);
    ClassRegistrar<TNotAProcess>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TTestProcesIni::StaticClass(), QStringLiteral("Test - inicjalizacja"));
}

}  // namespace testrepo

using testrepo::TTestProcesIni;

class RepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testrepo::RegisterTestClasses();
        // release() gives the layout up to the list, so the smart pointer does not free it as
        // well. Field 1 is "A" and field 2 is "B", the attribute names used in the workbook test.
        L.SetStructInfo(BuildLayout({{1, 6, 1, "A"}, {1, 6, 1, "B"}}).release());
        L.SetDocumentId(QStringLiteral("T"));
    }
    static void WithProcess(TRvDokDane& d, const QString& AText)
    {
        // The class name has to come first: setting it creates the process whose text is filled in
        // next, and the cast relies on exactly that class.
        d.SetProcesDaneIniClassName(QStringLiteral("TTestProcesIni"));
        static_cast<TTestProcesIni*>(d.ProcesDaneIni())->Wartosc = AText;
    }
    TDocumentsList L;
};

TEST_F(RepositoryTest, NewDocumentsAreOwnCopiesOfTheRepositoryDocument)
{
    TRvDokDane tpl;
    tpl.SetProcesDaneIniClassName(QStringLiteral("TTestProcesIni"));
    static_cast<TTestProcesIni*>(tpl.ProcesDaneIni())->Wartosc = QStringLiteral("ogólny");
    TRvRepoPath general(RV_DOKUMENTY_DANE_PATH, &tpl);
    TObject* stored = TRvModelEnvironment::Repo()->GetObject(RV_DOKUMENTY_DANE_PATH);

    const int runs = TTestProcesIni::Runs;
    TRvDokDane* a = L.AddNew();
    TRvDokDane* b = L.AddNew();
    EXPECT_NE(a, b);
    EXPECT_NE(static_cast<TObject*>(a), stored);
    EXPECT_NE(static_cast<TObject*>(b), stored);
    ASSERT_NE(a->ProcesDaneIni(), nullptr);
    EXPECT_NE(a->ProcesDaneIni(), b->ProcesDaneIni());
    EXPECT_NE(static_cast<TObject*>(a->ProcesDaneIni()), static_cast<TRvDokDane*>(stored)->ProcesDaneIni());
    EXPECT_EQ(a->ProcesDaneIni()->Owner(), a);
    // each ran its own process over itself once, when it got its buffer
    EXPECT_EQ(TTestProcesIni::Runs, runs + 2);
    EXPECT_EQ(RvTrimRight(a->GetStr(1)), QStringLiteral("ogólny"));
    EXPECT_EQ(RvTrimRight(b->GetStr(1)), QStringLiteral("ogólny"));
    // changing one leaves the other and the repository's alone
    static_cast<TTestProcesIni*>(a->ProcesDaneIni())->Wartosc = QStringLiteral("inny");
    // Clear() runs the document's own process again, so field 1 takes the changed text, while b
    // still gets the one copied from the template.
    a->Clear();
    EXPECT_EQ(RvTrimRight(a->GetStr(1)), QStringLiteral("inny"));
    b->Clear();
    EXPECT_EQ(RvTrimRight(b->GetStr(1)), QStringLiteral("ogólny"));
    EXPECT_EQ(static_cast<TTestProcesIni*>(static_cast<TRvDokDane*>(stored)->ProcesDaneIni())->Wartosc,
              QStringLiteral("ogólny"));
    // the document is put among the process's data once, however often it runs
    IPtr<IHbInterfaceContainer> data;
    // By now AddNew() and Clear() have each run the process of a, so a count of 1 shows that the
    // second run did not add the document again.
    ASSERT_TRUE(Supports<IHbInterfaceContainer>(a->ProcesDaneIni()->GetCustomData(), &data));
    EXPECT_EQ(data->GetCount(), 1);
}

// A workbook reads its template once; every document still gets a process of
// its own with the template's settings, run over it before its fields are read.
TEST_F(RepositoryTest, WorkbookDocumentsAreOwnCopiesOfTheRepositoryDocument)
{
    TRvDokDane tpl;
    WithProcess(tpl, QStringLiteral("ogólny"));
    TRvRepoPath general(RV_DOKUMENTY_DANE_PATH, &tpl);
    const int runs = TTestProcesIni::Runs;
    TRvDocumentShtDataLoader loader;
    loader.SetDocumentData(&L);
    // The three documents cover the cases: A missing, both given, both missing. Since the process
    // runs before the attributes are read, A="a" replaces the template's text, and a missing A
    // leaves it standing.
    loader.LoadFromBytes("<Skoroszyt Id=\"T\"><Dokumenty><Dokument B=\"x\"/><Dokument A=\"a\" B=\"y\"/>"
                         "<Dokument/></Dokumenty></Skoroszyt>");
    ASSERT_EQ(L.GetCount(), 3);
    EXPECT_EQ(TTestProcesIni::Runs, runs + 3);
    const char* const a[] = {"ogólny", "a", "ogólny"};
    const char* const b[] = {"x", "y", ""};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TRvDokDane* d = L.GetItems(i);
        ASSERT_NE(d->ProcesDaneIni(), nullptr);
        EXPECT_EQ(d->ProcesDaneIni()->Owner(), d);
        EXPECT_NE(d->ProcesDaneIni(), tpl.ProcesDaneIni());
        // The process keeps the template's setting even where an attribute has replaced the
        // field's value, as in the second document.
        EXPECT_EQ(static_cast<TTestProcesIni*>(d->ProcesDaneIni())->Wartosc, QStringLiteral("ogólny"));
        EXPECT_EQ(RvTrimRight(d->GetStr(1)), QString::fromUtf8(a[i]));
        EXPECT_EQ(RvTrimRight(d->GetStr(2)), QString::fromUtf8(b[i]));
    }
    EXPECT_NE(L.GetItems(0)->ProcesDaneIni(), L.GetItems(1)->ProcesDaneIni());
}

TEST_F(RepositoryTest, TheKindsOwnDocumentWinsOverTheGeneralOne)
{
    // Both documents are in the repository at once. List L has the id "T", for which a path of its
    // own exists; the other list has "U", without one, and so falls back to the general path.
    TRvDokDane general;
    WithProcess(general, QStringLiteral("ogólny"));
    TRvRepoPath g(RV_DOKUMENTY_DANE_PATH, &general);
    TRvDokDane own;
    WithProcess(own, QStringLiteral("T"));
    TRvRepoPath o(RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(QStringLiteral("T")), &own);
    EXPECT_EQ(RvTrimRight(L.AddNew()->GetStr(1)), QStringLiteral("T"));
    TDocumentsList other;
    other.SetStructInfo(BuildLayout({{1, 6, 1, "A"}}).release());
    other.SetDocumentId(QStringLiteral("U"));
    EXPECT_EQ(RvTrimRight(other.AddNew()->GetStr(1)), QStringLiteral("ogólny"));
    // without a layout the document keeps its buffer but no layout
    auto loose = L.DocumentCreate(false);
    EXPECT_EQ(loose->GetStructInfo(), nullptr);
    EXPECT_EQ(loose->FieldSize(), L.GetBufferSize());
}

TEST_F(RepositoryTest, AnObjectOfAnotherClassIsNoDocument)
{
    testrepo::TNotAProcess other;
    TRvRepoPath o(RV_DOKUMENTY_USTAWIENIA_DANE_PATH.arg(QStringLiteral("T")), &other);
    // The object is found under the kind's path but is no document. The exception comes out of
    // AddNew(), and the list must be left without a half-made entry.
    EXPECT_THROW(L.AddNew(), EInvalidCast);
    EXPECT_EQ(L.GetCount(), 0);
}

TEST_F(RepositoryTest, InitialisationProcessChosenByClassName)
{
    TRvDokDane d;
    EXPECT_EQ(d.ProcesDaneIniClassName(), QString());
    // Class names are matched without regard to case, and the name read back is spelled as
    // registered.
    d.SetProcesDaneIniClassName(QStringLiteral("ttestprocesini"));
    ASSERT_NE(d.ProcesDaneIni(), nullptr);
    EXPECT_EQ(d.ProcesDaneIniClassName(), QStringLiteral("TTestProcesIni"));
    EXPECT_EQ(d.ProcesDaneIniClass(), TTestProcesIni::StaticClass());
    // refused names change nothing
    TRvProces* before = d.ProcesDaneIni();
    // An unknown name and a known class of the wrong type fail with different exceptions. In both
    // cases the old process must survive, so a name has to be checked before the old process is
    // dropped.
    EXPECT_THROW(d.SetProcesDaneIniClassName(QStringLiteral("TBrakTakiejKlasy")), Exception);
    EXPECT_THROW(d.SetProcesDaneIniClassName(QStringLiteral("TNotAProcess")), EInvalidCast);
    EXPECT_EQ(d.ProcesDaneIni(), before);
    // the same class again keeps the process and its settings
    static_cast<TTestProcesIni*>(before)->Wartosc = QStringLiteral("x");
    // Creating a new process here would lose the text "x" set just before; the equal pointers show
    // that this did not happen.
    d.SetProcesDaneIniClassName(QStringLiteral("TTestProcesIni"));
    EXPECT_EQ(d.ProcesDaneIni(), before);
    // assigning a process gives the document its own copy of it
    TTestProcesIni given;
    given.Wartosc = QStringLiteral("dany");
    // given is a local variable, so the document must not take it over or keep a pointer to it.
    d.SetProcesDaneIni(&given);
    ASSERT_NE(d.ProcesDaneIni(), &given);
    EXPECT_EQ(static_cast<TTestProcesIni*>(d.ProcesDaneIni())->Wartosc, QStringLiteral("dany"));
    d.SetProcesDaneIni(nullptr);
    EXPECT_EQ(d.ProcesDaneIni(), nullptr);
    // An empty name removes the process, just as assigning nullptr does.
    d.SetProcesDaneIniClassName(QStringLiteral("TTestProcesIni"));
    d.SetProcesDaneIniClassName(QString());
    EXPECT_EQ(d.ProcesDaneIni(), nullptr);
    // the process classes are offered in their list
    const QStringList* offered = SelectableClassRegistry().SelectedClass().ClassList().ListById(RV_PROCESY_LIST_ID);
    EXPECT_TRUE(offered->contains(QStringLiteral("TTestProcesIni=Test - inicjalizacja")));
}

TEST_F(RepositoryTest, DocumentAndProcessRoundTripThroughTheStoredForm)
{
    TRvDokDane d;
    WithProcess(d, QStringLiteral("zapis"));
    d.SetStructInfo(L.StructInfo());
    // The layout is set first, then the size gives the document its buffer. With both present the
    // process runs and writes field 1, which the next check reads.
    d.SetFieldSize(L.GetBufferSize());
    EXPECT_EQ(RvTrimRight(d.GetStr(1)), QStringLiteral("zapis"));
    const QString text = THbXMLSerializerCore::ObjectSerializeToString(&d);
    EXPECT_TRUE(text.contains(QStringLiteral("TTestProcesIni"))) << text.toStdString();
    TRvDokDane back;
    // The target starts without a process, so its class and its text must both come from the
    // stored form.
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, text);
    EXPECT_EQ(back.ProcesDaneIniClassName(), QStringLiteral("TTestProcesIni"));
    ASSERT_NE(back.ProcesDaneIni(), nullptr);
    EXPECT_EQ(static_cast<TTestProcesIni*>(back.ProcesDaneIni())->Wartosc, QStringLiteral("zapis"));
    EXPECT_EQ(back.FieldSize(), 0);  // the buffer is no setting
    // without a process nothing of one is stored
    TRvDokDane plain;
    TRvDokDane plainBack;
    // plainBack starts with a process on purpose: reading a document stored without one has to
    // take it away and not leave the old one in place.
    WithProcess(plainBack, QStringLiteral("x"));
    THbXMLSerializerCore::ObjectDeserializeFromString(&plainBack, THbXMLSerializerCore::ObjectSerializeToString(&plain));
    EXPECT_EQ(plainBack.ProcesDaneIni(), nullptr);
}

TEST(ProcessData, TheContainerGivesEachDataObjectAndTheProcessCarriesThem)
{
    IPtr<IDocumentsListProcessData> pd = ServiceLocator::GetService<IDocumentsListProcessData>();
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->GetDocData(), nullptr);  // no navigator yet
    IPtr<IDocumentProcessOptions> opts = ServiceLocator::GetService<IDocumentProcessOptions>();
    EXPECT_NE(ServiceLocator::GetService<IDocumentProcessOptions>(), opts);  // a new one each time
    IPtr<IDataSetFileList> files =
        ServiceLocator::GetService<IDataSetFileList>(GUIDToString(IDataSetFileList::IID));
    files->AddDataSetFileName(QStringLiteral("Wagony"), QStringLiteral("a.csv"));
    // Names are compared without regard to case, so the second call replaces the file name given
    // by the first instead of adding an entry.
    files->AddDataSetFileName(QStringLiteral("WAGONY"), QStringLiteral("b.csv"));
    EXPECT_EQ(files->GetCount(), 1);
    EXPECT_EQ(files->FileNameByName(QStringLiteral("wagony")), QStringLiteral("b.csv"));
    EXPECT_NE(ServiceLocator::GetService<IValuesList>(GUIDToString(IValuesList::IID)), nullptr);
    EXPECT_NE(ServiceLocator::GetService<IHbProcessDataDataSetRowsList>(
                  GUIDToString(IHbProcessDataDataSetRowsList::IID)),
              nullptr);
    IPtr<IDocumentReportInfo> report = ServiceLocator::GetService<IDocumentReportInfo>();
    report->SetId(QStringLiteral("R1"));
    EXPECT_EQ(report->GetPropertiesAddress(), QStringLiteral("%Konfiguracja%\\Raporty\\R1"));

    // a process's custom data is a container that answers for what it holds
    IPtr<IHbProcess> p(new TTestProcesIni);
    IPtr<IHbInterfaceContainer> data;
    ASSERT_TRUE(Supports<IHbInterfaceContainer>(p->GetCustomData(), &data));
    data->Add(IPtr<IInterface>(static_cast<IInterface*>(opts.get())));
    IPtr<IDocumentProcessOptions> found;
    EXPECT_TRUE(CustomDataSupports<IDocumentProcessOptions>(p->GetCustomData(), &found));
    EXPECT_EQ(found, opts);
    // Just opts was put into the container, so asking it for an interface that nothing in it
    // supports must answer false.
    EXPECT_FALSE(CustomDataSupports<IDocumentsListProcessData>(p->GetCustomData()));
    // custom data given from outside replaces the process's own for good
    IPtr<IInterface> outside(static_cast<IInterface*>(ServiceLocator::GetService<ITemplateIdValue>().get()));
    IPtr<IHbProcessSetCustomData> setter;
    ASSERT_TRUE(Supports<IHbProcessSetCustomData>(p, &setter));
    setter->SetCustomData(outside);
    // The getter must now hand back the outside object itself, no longer the container that holds
    // opts.
    EXPECT_EQ(p->GetCustomData(), outside);
}

// The repository offers the model's classes under their kinds (what its
// editor lets a user create), and the units take them back at shutdown.
TEST(RepositoryKinds, ModelClassesUnderTheirKinds)
{
    struct Row {
        const char* Kind;
        const char* ClassName;
    } rows[] = {
        {"Dokumenty - dane", "TRvDokDane"},
        {"Dokumenty", "TRvDokumentyInfo"},
        {"Railvantis", "TRvPolaInfo"},
        {"Dokumenty - odczyt", "TDocumentFromFileReader"},
    };
    // Gives nullptr for an unknown kind, which callers can tell from a kind without the class. The
    // pointer leads into the shared registry, so it is fetched anew after each change of
    // registration.
    auto classesOf = [](const char* AKind) -> const TStringList* {
        int i = OptionsKinds().IndexOfKind(QString::fromUtf8(AKind));
        return i < 0 ? nullptr : &OptionsKinds().Items(i)->ClassNames;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Kind);
        const TStringList* names = classesOf(r.Kind);
        ASSERT_NE(names, nullptr);
        EXPECT_GE(names->IndexOf(QString::fromUtf8(r.ClassName)), 0);
        EXPECT_NE(FindClass(QString::fromUtf8(r.ClassName)), nullptr);  // streamable by name
    }
    for (const char* kind : {"Dokumenty - procesy", "Dokumenty - zapis"})
        EXPECT_NE(classesOf(kind), nullptr) << kind;

    UnregisterRvDocumentsListTypes();
    // Unregistering may take the class out of its kind or remove the kind as a whole; a missing
    // kind counts as -1 here, so both pass.
    EXPECT_LT(classesOf("Dokumenty - dane") ? classesOf("Dokumenty - dane")->IndexOf(QStringLiteral("TRvDokDane")) : -1,
              0);
    EXPECT_EQ(FindClass(QStringLiteral("TRvDokumentyInfo")), nullptr);
    // The registry is shared by the whole test program. Both registrations are repeated here, or
    // tests that run later would miss these classes.
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    EXPECT_GE(classesOf("Dokumenty - dane")->IndexOf(QStringLiteral("TRvDokDane")), 0);
}
