// The wagon generation wizards (R27 lists, R16 labels, dispositions) driven
// page by page over a real options repository: what the pages show from
// the stored options, what the generation process receives, the file
// checks, and that options are stored only after a generation succeeded.

#include "editor/app/TvDialogCreator.h"
#include "editor/app/wizards/uRvAppGenerowanieDysp.h"
#include "editor/app/wizards/uRvAppGenerowanieNalepek.h"
#include "editor/app/wizards/uRvAppGenerowanieR27.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvDocDyspozycja.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/HbTestFolders.h"
#include "framework/HbTestRepository.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/db/ObjectDataSet.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtti/ObjectList.h"
#include "textui/Controls.h"
#include "textui/DialogsExt.h"
#include "textui/Dialogs.h"
#include "textui/ListBoxData.h"
#include "textui/NumInputLine.h"
#include <gtest/gtest.h>

using namespace tv;

namespace {

// What the generation process saw when it ran.
struct TWidziane {
    // Tells a generation that was never reached (0) from one that ran and failed (1). Tests that
    // run several cases reset the whole record with "FWidziane = {}".
    int Uruchomienia = 0;
    QString Id, Plik;
    bool Wyswietl = false;
    QStringList Pola;
    TDocumentImportMode Tryb = dimUpdate;
    // Starts at -1 because 0 is a real answer, meaning no template; a value still at -1 means no
    // template data reached the process.
    int Szablon = -1;
    bool Grupuj = false;
    QStringList Kolejnosc;  // WagonNr of the rows in order
    QString Blad;           // raised when not empty
};

// Takes the place of the real generation at the end of a wizard. It asks its custom data for one
// interface after another and copies what it finds; an interface that is absent leaves the default
// in the record. It keeps a reference, so the TWidziane must outlive it.
class TGeneracja : public TRvProces {
public:
    explicit TGeneracja(TWidziane& AW) : FW(AW) {}
    void Execute() override
    {
        const IPtr<IInterface> d = GetCustomData();
        // Counted before anything is read, so a run that ends in an exception is counted as well.
        ++FW.Uruchomienia;
        if (IPtr<IDocumentGenerateOptionsData> o; CustomDataSupports<IDocumentGenerateOptionsData>(d, &o) && o) {
            FW.Id = o->GetId();
            FW.Plik = o->GetFileName();
            FW.Wyswietl = o->GetShowAfterGenerate();
        }
        if (IPtr<IValuesList> v; CustomDataSupports<IValuesList>(d, &v) && v)
            for (int i = 0; i < v->GetValues().Count(); ++i)
                FW.Pola << v->GetValues()[i];
        if (IPtr<IDocumentImportProcessData> i; CustomDataSupports<IDocumentImportProcessData>(d, &i) && i)
            FW.Tryb = i->GetImportMode();
        if (IPtr<ITemplateReadData> t; CustomDataSupports<ITemplateReadData>(d, &t) && t)
            FW.Szablon = t->GetTemplateId();
        if (IPtr<IDyspozycjaGenerowanieOpcje> g; CustomDataSupports<IDyspozycjaGenerowanieOpcje>(d, &g) && g)
            FW.Grupuj = g->GetGrupujWgTowarow();
        // Walks the rows in the order the data set has at this moment, which is how the grouping
        // test sees the sorting. The cursor is left at the end.
        if (IPtr<IHbProcessDataDataSet> w; CustomDataSupports<IHbProcessDataDataSet>(d, &w) && w)
            for (w->GetDataSet()->First(); !w->GetDataSet()->Eof(); w->GetDataSet()->Next())
                FW.Kolejnosc << w->GetDataSet()->FieldByName(QStringLiteral("WagonNr"))->AsString();
        // Raised last, so the record is complete even for a generation that fails.
        if (!FW.Blad.isEmpty())
            throw HbException(FW.Blad);
    }
    TWidziane& FW;
};

// The file the open-files dialog "chooses" and the kind the recogniser
// tells for each file.
QString gWybranyPlik;
// Keyed by the full file name. A name that is missing here counts as unrecognised and makes
// FindDocId throw.
QMap<QString, QString> gRodzaje;

// Stored in the options repository under the dialog's path by Konfiguracja. The test has no
// pointer to the instance the wizard runs, so the choice travels through gWybranyPlik.
class TTestOtworzPliki : public TRvProces {
    HB_CLASS(TTestOtworzPliki, TRvProces)
public:
    void Execute() override
    {
        auto* d = new TRvAppPlikiOdczytDane;
        // With no name set the list stays empty, as if nothing had been chosen.
        if (!gWybranyPlik.isEmpty())
            d->GetPliki() << gWybranyPlik;
        SetCustomData(IPtr<IInterface>(static_cast<IRvAppPlikiOdczytDane*>(d)));
    }
};

class TTestRozpoznanie : public TInterfacedObject, public virtual IDocumentRecognize {
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentRecognizeInfos Recognize(TStream&) override { return {}; }
    QString FindDocId(TStream&) override { return QString(); }
    QString FindDocId(const QString& AFileName) override
    {
        // This is a plain Exception, while the tests catch HbException with the wizard's own
        // message; the wizard therefore has to translate it, as the "nieznany.sht" case checks.
        if (!gRodzaje.contains(AFileName))
            throw Exception(QStringLiteral("Nieobsługiwany typ plików: %1").arg(AFileName));
        return gRodzaje.value(AFileName);
    }
};

// The workbook of a documents-list run: only its kind matters here.
class TListaDokumentow : public TInterfacedObject, public virtual IDocumentsListProcessData {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TListaDokumentow(const QString& AKind) { FLista.SetDocumentId(AKind); }
    TRvDokDane* GetDocData() override { return nullptr; }
    // Hands out the address of a member, so the list is valid only as long as this object is.
    TAbstractDocumentsList* GetDocuments() override { return &FLista; }
    const IDocumentCurrentField* GetDocCurrField() override { return nullptr; }
    void SetDocCurrField(const IDocumentCurrentField*) override {}
    TRvDokSkoroszytNawigator* GetNavigator() override { return nullptr; }
    void SetNavigator(TRvDokSkoroszytNawigator*) override {}
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override { return nullptr; }
    void SetSectionsPrintInfo(const IPtr<IRvSectionsPrintInfo>&) override {}
    TDocumentsList FLista;
};

// The notepad entries the template drop-down lists: two of R27, one of R28.
class TSzablonyBaza : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TSzablonyBaza, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the function directly, without a transaction; an exception simply passes through.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    // Ignores the query text and builds a fresh table on each call, so choosing the templates of
    // one kind and sorting them is left to the code under test.
    TDataSet* GetDataSetCopy(const QString&) override
    {
        auto* t = new TMemTable;
        t->FieldDefs().Add(QStringLiteral("n_id"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("n_nazwa"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_doc_id"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_dane"), ftBlob);
        t->CreateDataSet();
        // "Wzór B" is inserted before "Wzór A", so the order expected by the drop-down test cannot
        // come from insertion order alone.
        t->AppendRecord({Variant(31), Variant(QStringLiteral("Wzór B")), Variant(QStringLiteral("R27")), Variant()});
        t->AppendRecord({Variant(30), Variant(QStringLiteral("Wzór A")), Variant(QStringLiteral("R27")), Variant()});
        t->AppendRecord({Variant(40), Variant(QStringLiteral("Inny")), Variant(QStringLiteral("R28")), Variant()});
        return t;
    }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override {}
    void OnLine() override {}
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
};

struct TWagon {
    const char* Nr;
    const char* Towar;
    int Netto, Tara;
};

// Ids run from 1 in the order given. Brutto, Data and Numer are left unset, so a value found there
// later was written by the code under test or by the test itself.
std::unique_ptr<TMemTable> Wagony(std::initializer_list<TWagon> AWagony)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("WagonNr"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("PozycjaTaryfowa"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("Netto"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Tara"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Brutto"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Data"), ftDate);
    t->FieldDefs().Add(QStringLiteral("Numer"), ftString, 5);
    t->CreateDataSet();
    int id = 0;
    for (const TWagon& w : AWagony) {
        t->Append();
        t->FieldByName(QStringLiteral("Id"))->SetAsInteger(++id);
        t->FieldByName(QStringLiteral("WagonNr"))->SetAsString(QString::fromLatin1(w.Nr));
        t->FieldByName(QStringLiteral("PozycjaTaryfowa"))->SetAsString(QString::fromLatin1(w.Towar));
        t->FieldByName(QStringLiteral("Netto"))->SetAsInteger(w.Netto);
        t->FieldByName(QStringLiteral("Tara"))->SetAsInteger(w.Tara);
        t->Post();
    }
    // Appending leaves the cursor on the last row; the tests expect to start from the first.
    t->First();
    return t;
}

// The event is handled before this returns, so an exception raised by a page check or by the
// generation comes straight out to the test.
void Komenda(TView* ADialog, uint32_t ACommand)
{
    tv::TEvent e{};
    e.What = evCommand;
    e.Command = ACommand;
    ADialog->HandleEvent(e);
}

template <class T>
std::vector<T*> Widoki(TView* ADialog)
{
    std::vector<T*> out;
    // The cast is not checked: ADialog must be a TGroup. The dynamic_cast below also accepts
    // descendants, so asking for TInputLine brings numeric lines too.
    static_cast<TGroup*>(ADialog)->ForEach([&](TView* v) {
        if (auto* t = dynamic_cast<T*>(v))
            out.push_back(t);
    });
    return out;
}

// The cluster whose first item reads AText.
template <class T = TCluster>
T* Grupa(TView* ADialog, const QString& AText)
{
    // The text is compared as stored, tildes of the hot key included: "R2~7~", not "R27". Without
    // a match the result is null, and the callers use it unchecked, so a changed caption crashes
    // the test.
    for (T* c : Widoki<T>(ADialog))
        if (c->Count() > 0 && c->Strings.first() == AText)
            return c;
    return nullptr;
}

TInputLine* Linia(TView* ADialog, int AMaxLen)
{
    // Input lines have no caption of their own, so the maximum length identifies them: 250 for the
    // file name, 5 for the directional number. Numeric lines are skipped because they derive from
    // TInputLine and could have the same length.
    for (TInputLine* l : Widoki<TInputLine>(ADialog))
        if (l->MaxLen == AMaxLen && !dynamic_cast<TNumInputLine*>(l))
            return l;
    return nullptr;
}

// Shared ground of the wizard tests. The suite sets up one options repository and the type
// registrations; each test stores its configuration there, replaces a wizard's Uruchom function
// with a lambda that plays the user, and runs the wizard over data from Dane. What reached the
// generation is then read from FWidziane.
class Generowanie : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folders = new THbTestFolders;
        // Ends any options left over from earlier suites in the same process before starting them
        // again over the test folders.
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
        RegisterRvDocOperationsTypes();
        RegisterHbDataSetUtilsTypes();
        RegisterListBoxDataTypes();
        RegisterRvAppBaseTypes();
        RegisterRvAppGenerowanieR27();
        RegisterRvAppGenerowanieNalepek();
        RegisterRvAppGenerowanieDysp();
        ClassRegistrar<TTestOtworzPliki>();
        GlobalContainer().RegisterInstance<IDocumentRecognize>(IPtr<IDocumentRecognize>(new TTestRozpoznanie));
        // A singleton, so whatever asks for IDane during the suite gets the same template source.
        GlobalContainer().RegisterType<IDane, TSzablonyBaza>().AsSingleton();
    }
    static void TearDownTestSuite()
    {
        // The options are closed while the test folders still exist.
        HbAppOptionsFinalize();
        delete Folders;
    }
    void SetUp() override
    {
        gWybranyPlik.clear();
        gRodzaje.clear();
        // Uruchom() gives access to the function that runs the wizard's dialog, and tests assign
        // to it. The originals are kept so that TearDown can put them back; otherwise a lambda
        // with dangling references would stay behind for the next test.
        FUruchomR27 = TRvProcesKreatorGenerowanieR27::Uruchom();
        FUruchomR16 = TRvProcesKreatorGenerowanieNalepek::Uruchom();
        FUruchomDysp = TRvProcesKreatorGenerowanieDysp::Uruchom();
    }
    void TearDown() override
    {
        TRvProcesKreatorGenerowanieR27::Uruchom() = FUruchomR27;
        TRvProcesKreatorGenerowanieNalepek::Uruchom() = FUruchomR16;
        TRvProcesKreatorGenerowanieDysp::Uruchom() = FUruchomDysp;
        // Removes just the paths that went through Store. A path stored in a loop is listed once
        // per call, so DeleteElement also meets paths that are already gone.
        for (const QString& p : FStored)
            Repo()->DeleteElement(p);
    }
    static IPtr<IHbObjectRepository> Repo() { return ServiceLocator::GetService<IHbObjectRepository>(); }
    void Store(const QString& APath, ::TObject* AObject)
    {
        // osoAllowCreate is needed because the path usually does not exist yet.
        Repo()->OptionsSet(APath, AObject, {osoAllowCreate});
        FStored << APath;
    }
    // The open-files dialog and a checked wagon view with its rubrics.
    void Konfiguracja(const QString& AWagony, const QString& APola, const QString& AItems)
    {
        // A test may call this for two wizards; the dialog is then simply stored again at the same
        // path.
        TTestOtworzPliki dialog;
        Store(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - otwórz pliki"), &dialog);
        TListBoxDataSetData wagony;
        auto* c = wagony.Columns()->Add();
        c->SetExpression(QStringLiteral("WagonNr"));
        c->SetWidth(14);
        Store(AWagony, &wagony);
        TListBoxStringListValuesData pola;
        pola.SetItemsText(AItems);
        Store(APola, &pola);
    }
    // Gives the caller its own clone of what is stored. The result is null both when the path
    // holds nothing and when it holds another class, so tests can also use it to check that
    // nothing was stored.
    template <class T>
    std::unique_ptr<T> Zapisane(const QString& APath)
    {
        std::unique_ptr<::TObject> o(Repo()->FindObjectClone(APath));
        if (auto* t = dynamic_cast<T*>(o.get())) {
            // Ownership moves only after the cast has succeeded; on a mismatch the unique_ptr
            // deletes the clone.
            o.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }

    // The process data of a wizard over the wagons; the generation process
    // records into FWidziane.
    IPtr<IHbInterfaceContainer> Dane(TDataSet* AWagony)
    {
        // Every part is a separate object found by its interface, and the wizard and the
        // generation share this one container. What the wizard writes into the options, import or
        // template data is therefore what TGeneracja reads.
        IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
        c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(AWagony))));
        c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSetRowsList*>(new THbProcessDataDataSetRowsList(AWagony))));
        c->Add(IPtr<IInterface>(static_cast<IDocumentGenerateOptionsData*>(new TDocumentGenerateOptionsData)));
        c->Add(IPtr<IInterface>(static_cast<IDocumentImportProcessData*>(new TDocumentImportProcessData)));
        c->Add(IPtr<IInterface>(static_cast<ITemplateReadData*>(new TTemplateReadData)));
        auto* g = new TGeneracja(FWidziane);
        FGeneracja = IPtr<IHbProcess>(g);
        // Closes a cycle: the container holds the process data, that holds the generation, and the
        // generation holds the container. Reference counts alone never free it; Uruchom breaks it.
        g->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
        auto* gd = new TDocumentGenerateProcessData;
        gd->SetProcess(FGeneracja);
        c->Add(IPtr<IInterface>(static_cast<IDocumentGenerateProcessData*>(gd)));
        return c;
    }
    // Runs a wizard process on the data; the data's cycle is undone after.
    template <class P>
    void Uruchom(const IPtr<IHbInterfaceContainer>& ADane)
    {
        IPtr<IHbProcess> p(new P);
        dynamic_cast<TRvProces*>(p.get())->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(ADane.get())));
        // A destructor does the clean-up so that it also happens when Execute throws. Afterwards
        // the container is empty, so each run needs a new one from Dane.
        struct TKoniec {
            IHbInterfaceContainer* C;
            IHbProcess* G;
            ~TKoniec()
            {
                // Both links are cut: the generation lets go of the container, and the container
                // drops its parts.
                dynamic_cast<TRvProces*>(G)->SetCustomData(IPtr<IInterface>());
                C->Clear();
            }
        } koniec{ADane.get(), FGeneracja.get()};
        p->Execute();
    }
    // "~D~alej >" to page 4, then "~W~ykonaj": the dialog's result.
    static uint32_t Wykonaj(TView* ADialog)
    {
        // The wizard opens on page index 0, so three steps reach index 3, the last page. An
        // exception from the final command leaves through here, and the caller then decides on the
        // dialog's result.
        for (int i = 0; i < 3; ++i)
            Komenda(ADialog, cmStronaNastepna);
        Komenda(ADialog, cmOK);
        return cmOK;
    }

    static inline THbTestFolders* Folders = nullptr;
    QStringList FStored;
    TWidziane FWidziane;
    // Declared after FWidziane and so destroyed before it, since the generation refers to that
    // record.
    IPtr<IHbProcess> FGeneracja;
    std::function<uint32_t(TView*)> FUruchomR27, FUruchomR16, FUruchomDysp;
};

// ---------------------------------------------------------------- R16

TEST_F(Generowanie, LabelKindFollowsTheSourceDocumentKind)
{
    // CIM kinds give CIT14, the two CDC kinds give NKCDC, and everything else, an empty kind
    // included, gives R16. The match is case-sensitive: "wcim_2006" falls through to R16.
    const struct {
        const char* Zrodlo;
        const char* Nalepka;
    } przypadki[] = {
        {"WCIM_2006", "CIT14"}, {"CIM2006", "CIT14"}, {"WCIM_2000", "CIT14"}, {"NLCDC", "NKCDC"},
        {"VVZCDC", "NKCDC"},    {"LP_ZAL", "R16"},    {"wcim_2006", "R16"},   {"", "R16"},
    };
    for (const auto& p : przypadki) {
        IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
        auto* opcje = new TDocumentGenerateOptionsData;
        c->Add(IPtr<IInterface>(static_cast<IDocumentGenerateOptionsData*>(opcje)));
        c->Add(IPtr<IInterface>(static_cast<IDocumentsListProcessData*>(new TListaDokumentow(QString::fromLatin1(p.Zrodlo)))));
        TRvProcesGenerowanieNalepekWyborDokumentu wybor;
        wybor.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
        wybor.Execute();
        EXPECT_EQ(opcje->GetId(), QString::fromLatin1(p.Nalepka)) << p.Zrodlo;
        wybor.SetCustomData(IPtr<IInterface>());
    }
}

TEST_F(Generowanie, GrossMassIsNetPlusTareOnEveryPost)
{
    auto t = Wagony({{"315129740017", "", 0, 0}});
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    c->Add(IPtr<IInterface>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(t.get()))));
    TRvProcesGenerowanieNalepekSumaBrutto suma;
    suma.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));
    // Executed once, before the values change. The sums checked below come from later posts, so
    // the process has to hook itself to the table rather than compute here.
    suma.Execute();
    const struct {
        // Covers a plain sum, 20000 + 23500 = 43500, and a zero on either side, which must count
        // as 0 and not suppress the result.
        int Netto, Tara, Brutto;
    } przypadki[] = {{20000, 23500, 43500}, {0, 23500, 23500}, {41000, 0, 41000}};
    for (const auto& p : przypadki) {
        t->Edit();
        t->FieldByName(QStringLiteral("Netto"))->SetAsInteger(p.Netto);
        t->FieldByName(QStringLiteral("Tara"))->SetAsInteger(p.Tara);
        t->Post();
        EXPECT_EQ(t->FieldByName(QStringLiteral("Brutto"))->AsInteger(), p.Brutto) << p.Netto << "+" << p.Tara;
    }
    // a new row is posted the same way
    t->Append();
    t->FieldByName(QStringLiteral("Netto"))->SetAsInteger(1);
    t->FieldByName(QStringLiteral("Tara"))->SetAsInteger(2);
    t->Post();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Brutto"))->AsInteger(), 3);
    suma.SetCustomData(IPtr<IInterface>());
}

TEST_F(Generowanie, LabelDatesAndDirectionalNumberGoIntoEveryRowBeforeTheGeneration)
{
    Konfiguracja(RvR16WidokWagony, RvR16WidokPola, QStringLiteral("Data=Data"));
    const struct {
        bool Ustaw;
        int Dni;
        // The day count is an offset from today: 0 is today and -3 three days ago. In the third
        // case the box is off, so the 5 must have no effect, while the number 77 is still written.
        const char* Numer;
    } przypadki[] = {{true, 0, "12345"}, {true, -3, ""}, {false, 5, "77"}};
    for (const auto& p : przypadki) {
        auto t = Wagony({{"315129740017", "", 20000, 23500}, {"315129740025", "", 1, 2}});
        // an earlier number on the second row
        t->Last();
        // Gives the second row an old number and date, so the cases can tell "left alone" from
        // "overwritten" and "cleared".
        t->Edit();
        t->FieldByName(QStringLiteral("Numer"))->SetAsString(QStringLiteral("999"));
        t->FieldByName(QStringLiteral("Data"))->SetAsDateTime(EncodeDate(2020, 1, 1));
        t->Post();
        FWidziane = {};
        TRvProcesKreatorGenerowanieNalepek::Uruchom() = [&](TView* d) {
            // the second row unticked: it is written all the same
            Komenda(d, cmStronaNastepna);
            Komenda(d, cmStronaNastepna);
            // Bit 0 of the cluster's value belongs to its first box, which is the caption searched
            // for.
            Grupa<TCheckBoxes>(d, QStringLiteral("Ustaw datę nadania nalepki:"))->Value = p.Ustaw ? 1 : 0;
            Widoki<TNumInputLine>(d).front()->SetValue(p.Dni);
            Linia(d, 5)->Data = QString::fromLatin1(p.Numer);
            Komenda(d, cmStronaNastepna);
            Komenda(d, cmOK);
            return cmOK;
        };
        Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
        ASSERT_EQ(FWidziane.Uruchomienia, 1) << p.Dni;
        EXPECT_EQ(FWidziane.Id, QStringLiteral("R16"));
        EXPECT_TRUE(FWidziane.Plik.isEmpty());
        int wiersz = 0;
        for (t->First(); !t->Eof(); t->Next(), ++wiersz) {
            TField* data = t->FieldByName(QStringLiteral("Data"));
            // With the box off the date is cleared, not kept: the 2020 date put into the second
            // row must be gone as well.
            if (p.Ustaw)
                EXPECT_EQ(double(data->AsDateTime()), double(Date()) + p.Dni) << p.Dni << " row " << wiersz;
            else
                EXPECT_TRUE(data->IsNull()) << "row " << wiersz;
            const QString numer = t->FieldByName(QStringLiteral("Numer"))->AsString();
            // Tests for an empty C string. An empty number writes nothing, so row 1 keeps its 999
            // and row 0, which never had one, reads as empty.
            if (*p.Numer)
                EXPECT_EQ(numer, QString::fromLatin1(p.Numer)) << "row " << wiersz;
            else
                EXPECT_EQ(numer, wiersz == 1 ? QStringLiteral("999") : QString()) << "row " << wiersz;
        }
    }
}

TEST_F(Generowanie, LabelOptionsAreStoredOnlyAfterASuccessfulGeneration)
{
    Konfiguracja(RvR16WidokWagony, RvR16WidokPola, QStringLiteral("Data=Data"));
    TRvKreatorGenerowaniaR16Opcje zapisane;
    // Differs from the 2 entered later, so the stored value shows which of the runs saved its
    // options.
    zapisane.SetDokumentUstawDateDni(7);
    zapisane.SetNumerKierunkowy(QStringLiteral("11111"));
    Store(RvR16OpcjeSciezka, &zapisane);
    auto t = Wagony({{"315129740017", "", 20000, 23500}});
    // shown from the store, but the directional number starts empty
    int pokazaneDni = 0;
    QString pokazanyNumer = QStringLiteral("?");
    // Reads what the dialog shows before changing it. The controls of later pages can be reached
    // without turning a page, because the dialog already contains them.
    auto zmien = [&](TView* d) {
        pokazaneDni = Widoki<TNumInputLine>(d).front()->GetValue();
        pokazanyNumer = Linia(d, 5)->Data;
        Widoki<TNumInputLine>(d).front()->SetValue(2);
        Linia(d, 5)->Data = QStringLiteral("54321");
    };
    // First run: values are edited and then cancelled. The store must still hold 7.
    TRvProcesKreatorGenerowanieNalepek::Uruchom() = [&](TView* d) {
        zmien(d);
        return uint32_t(cmCancel);
    };
    Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
    EXPECT_EQ(pokazaneDni, 7);
    EXPECT_EQ(pokazanyNumer, QString());
    EXPECT_EQ(Zapisane<TRvKreatorGenerowaniaR16Opcje>(RvR16OpcjeSciezka)->DokumentUstawDateDni(), 7);
    // a failing generation leaves the dialog open and stores nothing
    FWidziane.Blad = QStringLiteral("Generowanie nie powiodło się");
    TRvProcesKreatorGenerowanieNalepek::Uruchom() = [&](TView* d) {
        zmien(d);
        // The exception has to come out of the command itself. The dialog is then cancelled, so
        // Execute ends normally and the test can look at the store.
        EXPECT_THROW(Wykonaj(d), HbException);
        return uint32_t(cmCancel);
    };
    Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
    // Exactly one run: the generation was reached and failed there, and was not stopped earlier by
    // a page.
    EXPECT_EQ(FWidziane.Uruchomienia, 1);
    EXPECT_EQ(Zapisane<TRvKreatorGenerowaniaR16Opcje>(RvR16OpcjeSciezka)->DokumentUstawDateDni(), 7);
    // Also clears Blad, without which the third run would fail like the second.
    FWidziane = {};
    TRvProcesKreatorGenerowanieNalepek::Uruchom() = [&](TView* d) {
        zmien(d);
        return Wykonaj(d);
    };
    Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
    auto nowe = Zapisane<TRvKreatorGenerowaniaR16Opcje>(RvR16OpcjeSciezka);
    ASSERT_TRUE(nowe);
    EXPECT_EQ(nowe->DokumentUstawDateDni(), 2);
    // The number is saved with the other options even though a new dialog starts with that field
    // empty.
    EXPECT_EQ(nowe->NumerKierunkowy(), QStringLiteral("54321"));
    EXPECT_EQ(FWidziane.Pola, QStringList());  // no rubric ticked in the view
}

TEST_F(Generowanie, ARowThatCannotBePostedStopsTheLabelGeneration)
{
    Konfiguracja(RvR16WidokWagony, RvR16WidokPola, QStringLiteral("Data=Data"));
    auto t = Wagony({{"315129740017", "", 20000, 23500}, {"315129740025", "", 1, 2}});
    auto* kontroler = new THbStandardDataSetControler;
    kontroler->SetDataSet(t.get());
    // Rejects the row with Id 2 just before it is posted, while the wizard is writing its values
    // into the rows. The first row passes, so the failure comes in the middle of the loop.
    kontroler->DataSetEventDelegateAddProc(
        [](TDataSet* d) {
            if (d->FieldByName(QStringLiteral("Id"))->AsInteger() == 2)
                throw HbException(QStringLiteral("wiersz odrzucony"));
        },
        sdeBeforePost);
    TRvProcesKreatorGenerowanieNalepek::Uruchom() = [&](TView* d) {
        EXPECT_THROW(Wykonaj(d), HbException);
        return uint32_t(cmCancel);
    };
    Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
    // The rows are written before the generation, so a rejected row means it never starts.
    EXPECT_EQ(FWidziane.Uruchomienia, 0);
    // The rejected edit must be cancelled; otherwise the table would stay in edit state after the
    // wizard.
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_FALSE(Zapisane<TRvKreatorGenerowaniaR16Opcje>(RvR16OpcjeSciezka));
}

// A file chosen with "..." is checked against the kind being generated;
// turning pages checks nothing.
TEST_F(Generowanie, FilesOfTheGeneratedKindAreRefusedWhenChosen)
{
    Konfiguracja(RvR16WidokWagony, RvR16WidokPola, QStringLiteral("Data=Data"));
    Konfiguracja(RvDyspWidokWagony, RvDyspWidokPola, QStringLiteral("PozycjaTaryfowa=PozycjaTaryfowa"));
    // The kinds differ in case from those the wizards generate, "r16" against "R16" and
    // "DYSPOZYCJA" against "Dyspozycja", so the refusal has to ignore case. A CIT14 file is
    // accepted for labels because R16 is the kind being generated.
    gRodzaje = {{QStringLiteral("/d/nalepka.sht"), QStringLiteral("r16")},
                {QStringLiteral("/d/cit.sht"), QStringLiteral("CIT14")},
                {QStringLiteral("/d/dysp.sht"), QStringLiteral("DYSPOZYCJA")},
                {QStringLiteral("/d/lp.sht"), QStringLiteral("LP")}};
    const struct {
        bool Nalepki;
        const char* Plik;
        const char* Blad;  // "" accepted
    } przypadki[] = {
        {true, "/d/nalepka.sht", "Plik: /d/nalepka.sht nie może zostać użyty do generowania nalepki."},
        {true, "/d/cit.sht", ""},
        {true, "/d/lp.sht", ""},
        {false, "/d/dysp.sht", "Plik: /d/dysp.sht nie może zostać użyty do generowania."},
        {false, "/d/lp.sht", ""},
    };
    for (const auto& p : przypadki) {
        auto t = Wagony({{"315129740017", "", 0, 0}});
        gWybranyPlik = QString::fromLatin1(p.Plik);
        QString blad, plik;
        auto uruchom = [&](TView* d) {
            Komenda(d, cmStronaNastepna);
            // Selects the second button, an existing file, in place of the new document.
            Grupa(d, QStringLiteral("~N~owy dokument"))->Value = 1;
            // A name already in the field shows what a refusal does to it: it must stay.
            Linia(d, 250)->Data = QStringLiteral("/d/stary.sht");
            try {
                // Runs the stored open-files process, which returns gWybranyPlik. A refusal
                // arrives as an exception, and the dialog goes on afterwards.
                Komenda(d, 211);
            } catch (const HbException& e) {
                blad = e.Message();
            }
            plik = Linia(d, 250)->Data;
            // no check on the way to the last page
            Komenda(d, cmStronaNastepna);
            Komenda(d, cmStronaNastepna);
            // Index 3 is the last page. In the refused cases the field still holds "stary.sht",
            // which the recogniser does not know, so a check while turning pages would have
            // thrown.
            EXPECT_EQ(static_cast<TCreatorDialog*>(d)->Strony().GetCurrPageIndex(), 3);
            return uint32_t(cmCancel);
        };
        if (p.Nalepki) {
            TRvProcesKreatorGenerowanieNalepek::Uruchom() = uruchom;
            Uruchom<TRvProcesKreatorGenerowanieNalepek>(Dane(t.get()));
        } else {
            TRvProcesKreatorGenerowanieDysp::Uruchom() = uruchom;
            Uruchom<TRvProcesKreatorGenerowanieDysp>(Dane(t.get()));
        }
        EXPECT_EQ(blad, QString::fromUtf8(p.Blad)) << p.Plik;
        // An accepted file replaces the name in the field; a refused one leaves the old name.
        EXPECT_EQ(plik, *p.Blad ? QStringLiteral("/d/stary.sht") : QString::fromLatin1(p.Plik)) << p.Plik;
    }
}

// ---------------------------------------------------------------- dispositions

// Objects of a data set that is not a memory table.
class TTestWagonObj : public TPersistent {
    // Registered with its properties below, so that TObjectDataSet can offer them as the fields
    // WagonNr, PozycjaTaryfowa and Id.
    HB_CLASS(TTestWagonObj, TPersistent)
public:
    QString WagonNr, PozycjaTaryfowa;
    int Id = 0;
    QString GetWagonNr() const { return WagonNr; }
    void SetWagonNr(const QString& v) { WagonNr = v; }
    QString GetPozycjaTaryfowa() const { return PozycjaTaryfowa; }
    void SetPozycjaTaryfowa(const QString& v) { PozycjaTaryfowa = v; }
    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
};

TEST_F(Generowanie, GroupingByGoodsOrdersAMemoryTableByTariffItemThenId)
{
    Konfiguracja(RvDyspWidokWagony, RvDyspWidokPola, QStringLiteral("PozycjaTaryfowa=PozycjaTaryfowa"));
    // The class registration lasts for the whole process, so it is made once even if the test is
    // repeated.
    static const bool zarejestrowane = [] {
        using W = TTestWagonObj;
        ClassRegistrar<W>()
            .Property<QString>(QStringLiteral("WagonNr"), &W::GetWagonNr, &W::SetWagonNr)
            .Property<QString>(QStringLiteral("PozycjaTaryfowa"), &W::GetPozycjaTaryfowa, &W::SetPozycjaTaryfowa)
            .Property<int>(QStringLiteral("Id"), &W::GetId, &W::SetId);
        return true;
    }();
    (void)zarejestrowane;
    const QStringList wstawione{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // Tariff item first, then id: 10019000 brings B (2) and D (4), then 27011900 brings A (1) and
    // C (3).
    const QStringList pogrupowane{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("C")};
    // goods 27 / 10 / 27 / 10 in id order
    const std::initializer_list<TWagon> wagony = {
        {"A", "27011900", 0, 0}, {"B", "10019000", 0, 0}, {"C", "27011900", 0, 0}, {"D", "10019000", 0, 0}};
    const struct {
        // In the third case grouping is asked for over an object data set. The rows keep their
        // order, but the option itself must still reach the generation.
        bool Obiekty, Grupuj;
        QStringList Kolejnosc;
    } przypadki[] = {{false, true, pogrupowane}, {false, false, wstawione}, {true, true, wstawione}};
    for (const auto& p : przypadki) {
        auto t = Wagony(wagony);
        // The list owns its objects. It is declared before the data set, which is therefore
        // destroyed first, while the objects still exist.
        TObjectList<TTestWagonObj> lista(true);
        TObjectDataSet obiekty;
        if (p.Obiekty) {
            for (const TWagon& w : wagony) {
                auto* o = new TTestWagonObj;
                o->WagonNr = QString::fromLatin1(w.Nr);
                o->PozycjaTaryfowa = QString::fromLatin1(w.Towar);
                // Evaluated before the object is added, so ids run from 1 as they do in Wagony.
                o->Id = lista.Count() + 1;
                lista.Add(o);
            }
            obiekty.SetDataList(&lista);
            obiekty.Open();
        }
        FWidziane = {};
        TRvProcesKreatorGenerowanieDysp::Uruchom() = [&](TView* d) {
            // The three boxes are bits 1, 2 and 4, the first being the grouping: 7 ticks them all
            // and 6 all but that one.
            Grupa<TCheckBoxes>(d, QStringLiteral("Grupuj według towarów"))->Value = p.Grupuj ? 7 : 6;
            return Wykonaj(d);
        };
        Uruchom<TRvProcesKreatorGenerowanieDysp>(Dane(p.Obiekty ? static_cast<TDataSet*>(&obiekty) : t.get()));
        ASSERT_EQ(FWidziane.Uruchomienia, 1);
        EXPECT_EQ(FWidziane.Kolejnosc, p.Kolejnosc) << p.Obiekty << p.Grupuj;
        EXPECT_EQ(FWidziane.Grupuj, p.Grupuj);
        EXPECT_EQ(FWidziane.Id, QStringLiteral("Dyspozycja"));
        EXPECT_EQ(FWidziane.Szablon, 0);  // no template choice here
        if (!p.Obiekty) {
            // The sort order remains set on the table after the wizard has finished; without
            // grouping no index is set at all.
            EXPECT_EQ(t->IndexFieldNames(), p.Grupuj ? QStringLiteral("PozycjaTaryfowa;Id") : QString());
        }
    }
}

TEST_F(Generowanie, DispositionOptionsRoundTripAndAStoredKindIsUsedAsItStands)
{
    Konfiguracja(RvDyspWidokWagony, RvDyspWidokPola, QStringLiteral("PozycjaTaryfowa=PozycjaTaryfowa"));
    TRvKreatorGenerowaniaDyspOpcje zapisane;
    // None of the kinds the other tests meet; it has to come through to the generation unchanged
    // and not be replaced by "Dyspozycja".
    zapisane.SetDokumentId(QStringLiteral("DyspozycjaZestaw"));
    zapisane.SetDokumentGenerujZestawienie(false);
    // Mode 1 must arrive as dimAppend. The record starts with dimUpdate, so the check cannot pass
    // by default.
    zapisane.SetDokumentTrybWpisywania(1);
    Store(RvDyspOpcjeSciezka, &zapisane);
    auto t = Wagony({{"315129740017", "", 0, 0}});
    uint32_t pokazane = 0;
    TRvProcesKreatorGenerowanieDysp::Uruchom() = [&](TView* d) {
        pokazane = Grupa<TCheckBoxes>(d, QStringLiteral("Grupuj według towarów"))->Value;
        // Turns every box round: shown as 1 + 4, saved as 2. An option that was not read back from
        // the dialog would show up in the checks on "nowe".
        Grupa<TCheckBoxes>(d, QStringLiteral("Grupuj według towarów"))->Value = 2;
        return Wykonaj(d);
    };
    Uruchom<TRvProcesKreatorGenerowanieDysp>(Dane(t.get()));
    // Only the summary was switched off in the stored options; the other two boxes are ticked by
    // default.
    EXPECT_EQ(pokazane, 1u | 4u);
    EXPECT_EQ(FWidziane.Id, QStringLiteral("DyspozycjaZestaw"));
    EXPECT_EQ(FWidziane.Tryb, dimAppend);
    EXPECT_FALSE(FWidziane.Wyswietl);
    auto nowe = Zapisane<TRvKreatorGenerowaniaDyspOpcje>(RvDyspOpcjeSciezka);
    ASSERT_TRUE(nowe);
    EXPECT_FALSE(nowe->DokumentGrupujWgTowarow());
    EXPECT_TRUE(nowe->DokumentGenerujZestawienie());
    EXPECT_FALSE(nowe->DokumentWyswietl());
}

// ---------------------------------------------------------------- R27

TEST_F(Generowanie, StoredKindSelectsItsButtonAndANewDocumentGetsNoFileName)
{
    Konfiguracja(RvR27WidokWagony, RvR27WidokPola, QStringLiteral("WagonNr=WagonNr"));
    const struct {
        const char* Zapisany;
        const char* Wybrany;
        const char* Generowany;
    } przypadki[] = {{"R7", "~R~7", "R7"}, {"CS27", "~C~S-27", "CS27"}, {"R99", "R2~7~", "R27"}, {"r28", "R2~8~", "R28"}};
    for (const auto& p : przypadki) {
        TRvKreatorGenerowaniaR27Opcje zapisane;
        zapisane.SetDokumentId(QString::fromLatin1(p.Zapisany));
        // Stored without a change of the source, which stays at a new document; this is what makes
        // the name irrelevant.
        zapisane.SetDokumentNazwaPliku(QStringLiteral("/d/stary.sht"));
        Store(RvR27OpcjeSciezka, &zapisane);
        auto t = Wagony({{"315129740017", "", 0, 0}});
        QString wybrany;
        FWidziane = {};
        TRvProcesKreatorGenerowanieR27::Uruchom() = [&](TView* d) {
            auto* rodzaj = Grupa(d, QStringLiteral("R2~7~"));
            // The value of this cluster is the index of the selected button, so it picks the
            // caption directly.
            wybrany = rodzaj->Strings.value(int(rodzaj->Value));
            return Wykonaj(d);
        };
        Uruchom<TRvProcesKreatorGenerowanieR27>(Dane(t.get()));
        EXPECT_EQ(wybrany, QString::fromLatin1(p.Wybrany)) << p.Zapisany;
        EXPECT_EQ(FWidziane.Id, QString::fromLatin1(p.Generowany)) << p.Zapisany;
        // "~N~owy dokument": the stored file name is not handed on
        EXPECT_EQ(FWidziane.Plik, QString()) << p.Zapisany;
    }
}

TEST_F(Generowanie, AFileOfAnotherKindIsRefusedOnArrivingAtTheParametersPage)
{
    Konfiguracja(RvR27WidokWagony, RvR27WidokPola, QStringLiteral("WagonNr=WagonNr"));
    // The recogniser returns "r28" in lower case, while the generation is expected to receive
    // "R28".
    gRodzaje = {{QStringLiteral("/d/lp.sht"), QStringLiteral("LP")}, {QStringLiteral("/d/r28.sht"), QStringLiteral("r28")}};
    const struct {
        const char* Plik;
        const char* Blad;
    } przypadki[] = {{"/d/lp.sht", "Plik: /d/lp.sht nie może zostać użyty do generowania."},
                     {"/d/nieznany.sht", "Plik: /d/nieznany.sht nie może zostać użyty do generowania."},
                     {"/d/r28.sht", ""}};
    for (const auto& p : przypadki) {
        // the source is stored, the file name is not
        TRvKreatorGenerowaniaR27Opcje zapisane;
        // Source 1 is an existing file, so the second button is already selected when the page is
        // shown.
        zapisane.SetDokumentZrodlo(1);
        Store(RvR27OpcjeSciezka, &zapisane);
        auto t = Wagony({{"315129740017", "", 0, 0}});
        QString blad;
        int strona = -1;
        FWidziane = {};
        TRvProcesKreatorGenerowanieR27::Uruchom() = [&](TView* d) {
            Komenda(d, cmStronaNastepna);
            EXPECT_EQ(Grupa(d, QStringLiteral("~N~owy dokument"))->Value, 1u);
            // Typed into the field instead of being chosen through the file dialog, so turning the
            // page is the first moment at which it can be checked.
            Linia(d, 250)->Data = QString::fromLatin1(p.Plik);
            try {
                Komenda(d, cmStronaNastepna);
            } catch (const HbException& e) {
                blad = e.Message();
            }
            // Read after the exception, to see where the failed check left the dialog.
            strona = static_cast<TCreatorDialog*>(d)->Strony().GetCurrPageIndex();
            if (*p.Blad)
                return uint32_t(cmCancel);
            // The first two steps led to index 2; one more reaches the last page, where cmOK
            // starts the generation.
            Komenda(d, cmStronaNastepna);
            Komenda(d, cmOK);
            return uint32_t(cmOK);
        };
        Uruchom<TRvProcesKreatorGenerowanieR27>(Dane(t.get()));
        EXPECT_EQ(blad, QString::fromUtf8(p.Blad)) << p.Plik;
        EXPECT_EQ(strona, 2) << p.Plik;  // the page has changed all the same
        if (!*p.Blad) {
            // No kind button was touched: the kind comes from the file.
            EXPECT_EQ(FWidziane.Id, QStringLiteral("R28"));
            EXPECT_EQ(FWidziane.Plik, QString::fromLatin1(p.Plik));
        }
    }
}

TEST_F(Generowanie, TheTemplateDropDownListsTheKindsTemplatesWithTheStoredOneSelected)
{
    Konfiguracja(RvR27WidokWagony, RvR27WidokPola, QStringLiteral("WagonNr=WagonNr"));
    const struct {
        bool R28;
        QStringList Lista;
        const char* Wybrany;
        int Generowany;
    } przypadki[] = {
        {false, {QString(), QStringLiteral("Wzór A"), QStringLiteral("Wzór B")}, "Wzór B", 31},
        // another kind: the stored template is not among its own
        {true, {QString(), QStringLiteral("Inny")}, "", 0},
    };
    for (const auto& p : przypadki) {
        TRvKreatorGenerowaniaR27Opcje zapisane;
        zapisane.SetSzablonId(31);
        Store(RvR27OpcjeSciezka, &zapisane);
        auto t = Wagony({{"315129740017", "", 0, 0}});
        QStringList lista;
        QString wybrany = QStringLiteral("?");
        FWidziane = {};
        TRvProcesKreatorGenerowanieR27::Uruchom() = [&](TView* d) {
            Komenda(d, cmStronaNastepna);
            // The kind is changed after the dialog has opened, so the list must be filled for the
            // kind selected on arriving at the next page and not for the stored one.
            if (p.R28)
                Grupa(d, QStringLiteral("R2~7~"))->Value = 1;
            Komenda(d, cmStronaNastepna);
            TComboBox* szablon = Widoki<TComboBox>(d).front();
            // Read after the page has been turned, since the list depends on the kind chosen
            // before it.
            for (int i = 0; i < szablon->ListData->GetCount(); ++i)
                lista << szablon->ListData->GetText(i, 0);
            wybrany = szablon->GetItemText();
            Komenda(d, cmStronaNastepna);
            Komenda(d, cmOK);
            return uint32_t(cmOK);
        };
        Uruchom<TRvProcesKreatorGenerowanieR27>(Dane(t.get()));
        EXPECT_EQ(lista, p.Lista) << p.R28;
        EXPECT_EQ(wybrany, QString::fromUtf8(p.Wybrany)) << p.R28;
        EXPECT_EQ(FWidziane.Szablon, p.Generowany) << p.R28;
        // What was generated is also what is stored: in the second case 0 replaces the 31. The
        // next pass of the loop stores 31 again first.
        EXPECT_EQ(Zapisane<TRvKreatorGenerowaniaR27Opcje>(RvR27OpcjeSciezka)->SzablonId(), p.Generowany);
    }
}

}  // namespace
