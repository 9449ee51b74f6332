// Reports and data exports: the registries, the report processes over a
// template stored in the options repository, the preview (a window when the
// program has one, a PDF file in the run's folder otherwise), and the two
// wizards as the user moves through their pages.

#include "editor/app/TvDialogCreator.h"
#include "editor/app/wizards/uRvAppKreatorRaportu.h"
#include "editor/app/wizards/uRvRaporty.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppReportUtils.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/HbTestFolders.h"
#include "framework/HbTestRepository.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/frxExportFactory.h"
#include "textui/ListBoxData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A data preparation for the tests: a "Pozycje" table with Wiersze rows
// (WagonNr, Tara) in the container of the process data.
class TTestPozycje : public TRvProces {
    HB_CLASS(TTestPozycje, TRvProces)
public:
    int Wiersze() const { return FWiersze; }
    void SetWiersze(int AValue) { FWiersze = AValue; }
    // Builds the table in memory and hands it to the container found in the process data, so the
    // processes that follow find it by name. With FWiersze at 0 the table still exists with its
    // two fields but has no rows, which is how the tests get an empty view.
    void Execute() override
    {
        IPtr<IHbDataSetContainer> c;
        // A failed ASSERT returns from Execute only; the test that called it carries on with the
        // failure recorded.
        ASSERT_TRUE(CustomDataSupports<IHbDataSetContainer>(GetCustomData(), &c) && c);
        // The table is created with the container's data set owner as its owner, so it is not
        // deleted here.
        auto* t = new TMemTable(c->GetDataSetOwner());
        t->FieldDefs().Add(QStringLiteral("WagonNr"), ftString, 20);
        t->FieldDefs().Add(QStringLiteral("Tara"), ftInteger);
        // The field definitions must be in place before this call, because the table is created
        // from them.
        t->CreateDataSet();
        // Row numbers start at 1 and are padded to four digits: i = 1 gives WagonNr 315129740001
        // with Tara 20001, i = 2 gives 315129740002 with 20002. The expected texts further down
        // are built on these values.
        for (int i = 1; i <= FWiersze; ++i)
            t->AppendRecord({Variant(QStringLiteral("31512974%1").arg(i, 4, 10, QChar(u'0'))), Variant(20000 + i)});
        // Appending leaves the cursor on the last row, so it is moved back for whoever reads the
        // table next.
        t->First();
        // The name must match the DataSet attribute and the field references in kSzablon, as well
        // as the data set name set in StoreConfiguration.
        c->Add(QStringLiteral("Pozycje"), t);
    }

protected:
    // Copies the row count between two objects of this class and leaves other targets to the base
    // class. A property added to this class has to be copied here too, or an assigned copy would
    // keep its default.
    void AssignTo(TPersistent* ADest) const override
    {
        if (auto* d = dynamic_cast<TTestPozycje*>(ADest)) {
            d->FWiersze = FWiersze;
            return;
        }
        TRvProces::AssignTo(ADest);
    }

private:
    int FWiersze = 0;
};

// Counts its runs: the execution process of the test configurations.
class TTestWykonanie : public TRvProces {
    HB_CLASS(TTestWykonanie, TRvProces)
public:
    // Static because the configuration stores a TTestWykonanie object and the test never holds the
    // one the wizard runs. The count carries over between tests, so a test that reads it sets it
    // to 0 first.
    static inline int Runs = 0;
    void Execute() override { ++Runs; }
};

class TSessionDir : public TInterfacedObject, public virtual IRvAppSessionTempDir {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetDir() override { return QDir::tempPath() + QStringLiteral("/sesja/"); }
    // Does nothing, so a file written to the folder is still there when a test reads it back.
    void RemoveDir() override {}
};

// Writes the text of every memo of every page, one line each: enough to see
// what the report was prepared from.
class TTextExport : public TfrxCustomExportFilter {
public:
    QString GetDescription() const override { return QStringLiteral("text"); }
    bool Start() override { return true; }
    void StartPage(TfrxReportPage&, int) override {}
    // Views other than memos are skipped. Text keeps growing over all pages and is not cleared by
    // Start, so each export that is to be compared needs a fresh filter.
    void ExportObject(TfrxView& obj) override
    {
        if (auto* m = dynamic_cast<TfrxMemoView*>(&obj))
            Text += m->Text + u'\n';
    }
    void FinishPage(TfrxReportPage&, int) override {}
    void Finish() override
    {
        // Without a file name the result stays in Text, where the preview test reads it directly.
        if (FileName.isEmpty())
            return;
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line is author and subject joined by a bar, followed by one line per memo, all
        // in UTF-8.
        f.write((Author + u'|' + Subject + u'\n' + Text).toUtf8());
    }
    QString Author, Subject, Text;
};

// The data band repeats for each row of Pozycje, so two rows give two memo lines such as
// "315129740001 20001". The report's Name is what the PDF file name is expected to be made from.
const QByteArray kSzablon = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" Name="Wykaz wagonów">
  <page Name="Page1" PaperWidth="210" PaperHeight="297">
    <band type="Data" Name="Wagony" DataSet="Pozycje" Height="20">
      <view class="TfrxMemoView" Width="300" Height="18">[Pozycje.WagonNr] [Pozycje.Tara]</view>
    </band>
  </page>
</report>
)";

// Shared base of the three groups of tests. Types, services and test folders are set up once per
// suite, while stored options and replaced hooks belong to a single test and are undone in
// TearDown.
class Reports : public ::testing::Test {
protected:
    // The derived fixtures inherit this, and GoogleTest calls it once for each suite, so in a full
    // run these steps are carried out several times in one program.
    static void SetUpTestSuite()
    {
        Folders = new THbTestFolders;
        // Options are finalized before they are initialized, so the suite does not go on with
        // options set up earlier in the same program.
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
        RegisterRvDocOperationsTypes();
        RegisterHbDataSetContainerTypes();
        RegisterHbDataSetUtilsTypes();
        RegisterListBoxDataTypes();
        RegisterRvAppKreatorRaportu();
        using P = TTestPozycje;
        // Registering Wiersze as a property lets the row count be stored with the object.
        // StoreConfiguration depends on this: the wizard runs a preparation read from the
        // repository, not the local object.
        ClassRegistrar<P>().Property<int>(QStringLiteral("Wiersze"), &P::Wiersze, &P::SetWiersze);
        ClassRegistrar<TTestWykonanie>();
        GlobalContainer().RegisterInstance<IRvAppSessionTempDir>(IPtr<IRvAppSessionTempDir>(new TSessionDir));
        // Puts the text filter in place of a PDF writer, so the "PDF" file a test opens holds
        // plain text that can be compared. Author and subject are passed through to the first line
        // of that text.
        GlobalContainer().RegisterInstance<IfrxPDFExportFactory>(
            frxPDFExportFactory([](const QString& author, const QString& subject) {
                auto f = std::make_unique<TTextExport>();
                f->Author = author;
                f->Subject = subject;
                return std::unique_ptr<TfrxCustomExportFilter>(std::move(f));
            }));
    }
    static void TearDownTestSuite()
    {
        // The reverse of the setup order: the options are closed while the test folders still
        // exist.
        HbAppOptionsFinalize();
        delete Folders;
    }
    void TearDown() override
    {
        // These hooks are static and outlive the test, while the lambdas put into them capture the
        // test's local variables by reference. Left in place, they would be called later with
        // dangling references.
        TRvAppReportPodglad::Biezacy().Pokaz = nullptr;
        TRvProcesKreatorGenerowanieRaportu::Uruchom() = FUruchom;
        TRvProcesKreatorGenerowanieEksportu::Komunikat() = FKomunikat;
        // Removes what this test stored. The tests that expect a missing registry rely on nothing
        // being left behind by the ones before them.
        for (const QString& p : FStored)
            Repo()->DeleteElement(p);
    }
    static IPtr<IHbObjectRepository> Repo() { return ServiceLocator::GetService<IHbObjectRepository>(); }
    void Store(const QString& APath, TObject* AObject)
    {
        // The create option is needed because the tests start without these paths in the
        // repository.
        Repo()->OptionsSet(APath, AObject, {osoAllowCreate});
        // TearDown deletes the path computed here, not APath as given. Anything saved without
        // Store must add its path to FStored in the same way.
        FStored << HbOptionsLevelPath(APath, -1);
    }
    // A registry of reports (Raporty) or of exports (Lista): (name, id, active).
    template <class T>
    void StoreRegistry(const QString& APath, std::initializer_list<std::tuple<const char*, const char*, bool>> AItems)
    {
        T r;
        // The two registry classes name their collection differently. The compile-time branch
        // keeps the accessor a class lacks from being compiled for it.
        TElementObjRepoInfoColl* c = nullptr;
        if constexpr (std::is_same_v<T, TRaportyInfo>)
            c = r.Raporty();
        else
            c = r.Lista();
        for (const auto& [nazwa, id, aktywny] : AItems) {
            TElementObjRepoInfoItem* i = c->Add();
            i->SetNazwa(QString::fromUtf8(nazwa));
            i->SetStruktura(QString::fromUtf8(id));
            i->SetAktywny(aktywny);
        }
        Store(APath, &r);
    }
    // One configuration under the folder: preparation with that many rows,
    // the report made and loaded, the options, a checked row view, and the
    // counting execution.
    void StoreConfiguration(const QString& AFolder, int AWiersze)
    {
        // What is stored is the number of rows, not the rows; the table is made when the wizard
        // runs this preparation.
        TTestPozycje pozycje;
        pozycje.SetWiersze(AWiersze);
        Store(AFolder + QStringLiteral("\\Preparacja danych"), &pozycje);
        TRvAppReportCreate utworz;
        Store(AFolder + QStringLiteral("\\Odczyt"), &utworz);
        // The options tie the other parts together: the data set name is the one TTestPozycje
        // adds, and the address "Widok" is relative to the configuration folder, where the view is
        // stored below.
        TRvKreatorGenerowaniaRaportuOpcje opcje;
        opcje.SetWidokDataSetNazwa(QStringLiteral("Pozycje"));
        opcje.SetWidokAdres(QStringLiteral("Widok"));
        Store(AFolder + QStringLiteral("\\Kreator\\Opcje"), &opcje);
        TListBoxDataSetData widok;
        TListBoxColumnItem* k = widok.Columns()->Add();
        k->SetExpression(QStringLiteral("WagonNr"));
        k->SetWidth(14);
        Store(AFolder + QStringLiteral("\\Widok"), &widok);
        TTestWykonanie wykonanie;
        Store(AFolder + QStringLiteral("\\Wykonanie"), &wykonanie);
    }

    static inline THbTestFolders* Folders = nullptr;
    QStringList FStored;
    // GoogleTest builds a new fixture object for each test, so this initializer saves the current
    // hook before the test body can replace it. TearDown puts it back.
    std::function<uint32_t(tv::TView*)> FUruchom = TRvProcesKreatorGenerowanieRaportu::Uruchom();
    std::function<void(const QString&)> FKomunikat = TRvProcesKreatorGenerowanieEksportu::Komunikat();
};

tv::TEvent Command(uint32_t ACommand)
{
    tv::TEvent e;
    e.What = tv::evCommand;
    e.Command = ACommand;
    return e;
}

// ---------------------------------------------------------------- registries

TEST_F(Reports, TheRegistryListsActiveNamesAndFindsAnyByNameInAnyCase)
{
    StoreRegistry<TRaportyInfo>(RvRaportyListaSciezka, {{"Wykaz wagonów", "Wagony", true}, {"Stary wykaz", "Stary", false}});
    IPtr<IRvAppRaportyInfo> r = RvRaportyInfo();
    ASSERT_TRUE(r);
    QStringList nazwy;
    r->ListaNazw(nazwy);
    EXPECT_EQ(nazwy, QStringList{QStringLiteral("Wykaz wagonów")});
    // The third case is the inactive entry written in another case: it is missing from the list of
    // names but is still found by name. The second also checks that the accented letter is matched
    // regardless of case.
    const struct {
        const char* Nazwa;
        const char* Id;
    } cases[] = {{"Wykaz wagonów", "Wagony"}, {"WYKAZ WAGONÓW", "Wagony"}, {"stary wykaz", "Stary"}};
    for (const auto& c : cases)
        EXPECT_EQ(r->OpcjeWgNazwy(QString::fromUtf8(c.Nazwa)), QString::fromUtf8(c.Id)) << c.Nazwa;
    // Caught by hand rather than with EXPECT_THROW because the message text is checked as well.
    try {
        r->OpcjeWgNazwy(QStringLiteral("Brak"));
        FAIL() << "an unknown name must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono informacji o raporcie o nazwie: Brak"));
    }
}

TEST_F(Reports, AMissingRegistryResolvesToNothing)
{
    // Nothing is stored in this test, so both lookups must give an empty pointer rather than
    // raise.
    EXPECT_FALSE(RvRaportyInfo());
    EXPECT_FALSE(RvEksportyDanychInfo());
}

// ---------------------------------------------------------------- processes

class ReportProcesses : public Reports {
protected:
    // The process data of a report run: the report holder and a container
    // with Wiersze rows.
    void MakeData(int AWiersze)
    {
        // The container stands for the structure the processes search by interface: they find the
        // report holder and the data sets in it without knowing each other.
        IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
        Raport = ServiceLocator::GetService<IRvAppRaport>();
        Zbiory = ServiceLocator::GetService<IHbDataSetContainer>();
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(Raport.get())));
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(Zbiory.get())));
        Dane = IPtr<IInterface>(static_cast<IInterface*>(c.get()));
        TTestPozycje p;
        p.SetWiersze(AWiersze);
        // The preparation runs at once, so Pozycje is already in Zbiory when MakeData returns.
        Run(p);
    }
    void Run(TRvProces& AProces)
    {
        // Every process gets the same Dane, and that is the only way the result of one step
        // reaches the next.
        AProces.SetCustomData(Dane);
        AProces.Execute();
    }
    // Create, load the stored template, link the data sets, prepare.
    void Prepare()
    {
        RvRepozytoriumZapiszStrumien(QStringLiteral("%Konfiguracja%\\Raporty\\Test\\Szablon"), kSzablon);
        // The stream is saved without Store, so its path is noted for deletion by hand.
        FStored << HbOptionsLevelPath(QStringLiteral("%Konfiguracja%\\Raporty\\Test\\Szablon"), -1);
        // The order matters: a report has to be made before a template can be loaded into it, and
        // the data sets are linked before the pages are prepared from them.
        TRvAppReportCreate utworz;
        Run(utworz);
        TRvAppReportLoad laduj;
        laduj.SetReportStreamAddress(QStringLiteral("%Konfiguracja%\\Raporty\\Test\\Szablon"));
        Run(laduj);
        TRvAppReportPrepareDataSets zbiory;
        Run(zbiory);
        TRvAppReportPrepare generuj;
        Run(generuj);
    }
    QString Written(const QString& AFile)
    {
        QFile f(AFile);
        // A file that cannot be opened gives an empty string, so a missing file shows up as a
        // failed comparison.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    IPtr<IRvAppRaport> Raport;
    IPtr<IHbDataSetContainer> Zbiory;
    IPtr<IInterface> Dane;
};

TEST_F(ReportProcesses, WithoutAPreviewWindowTheReportGoesToAPdfFileInTheRunsFolder)
{
    MakeData(2);
    Prepare();
    // No window hook is set here, which is what sends the preview to a file.
    TRvAppReportPreview podglad;
    Run(podglad);
    const QString plik = podglad.WrittenFile();
    EXPECT_EQ(QFileInfo(plik).absolutePath(), QDir::tempPath() + QStringLiteral("/sesja"));
    // The name comes from the template's "Wykaz wagonów", with the space turned into an
    // underscore.
    EXPECT_EQ(QFileInfo(plik).fileName(), QStringLiteral("Wykaz_wagonów.pdf"));
    EXPECT_EQ(Written(plik), RvRaportAutor + u'|' + RvRaportTemat + QStringLiteral("\n315129740001 20001\n315129740002 20002\n"));
    // a second run keeps the first file
    Run(podglad);
    // A taken name gets a number, starting at 2, instead of being overwritten.
    EXPECT_EQ(QFileInfo(podglad.WrittenFile()).fileName(), QStringLiteral("Wykaz_wagonów-2.pdf"));
    EXPECT_TRUE(QFile::exists(plik));
}

TEST_F(ReportProcesses, ThePreviewWithEditingRefreshesFromTheEditedData)
{
    MakeData(1);
    Prepare();
    bool edycja = false;
    QStringList strony;
    // Stands in for the preview window. It runs inside Run(podglad) below, so the locals it
    // captures are still alive, and it plays the user: look at the pages, edit a row, refresh,
    // look again.
    TRvAppReportPodglad::Biezacy().Pokaz = [&](TfrxReportEngine& r, const IPtr<IHbDataSetContainer>& zbiory, bool e,
                                                IRvAppRaportOdswiez* odswiez) {
        edycja = e;
        ASSERT_TRUE(zbiory && odswiez);
        TTextExport t;
        frxExport(r.PreparedPages(), t);
        // an edit left pending is posted by the refresh
        TDataSet* d = zbiory->GetByName(QStringLiteral("Pozycje"));
        // The row is changed but not posted, so the table is still in its editing state when the
        // refresh is called. Afterwards it must be back in browse state and the new pages must
        // show 23500 instead of 20001.
        d->Edit();
        d->FieldByName(QStringLiteral("Tara"))->SetAsInteger(23500);
        odswiez->Odswiez();
        EXPECT_EQ(d->State(), dsBrowse);
        TTextExport po;
        frxExport(r.PreparedPages(), po);
        strony << t.Text << po.Text;
    };
    TRvAppReportPreviewAndEdit podglad;
    Run(podglad);
    EXPECT_TRUE(edycja);
    EXPECT_EQ(strony, (QStringList{QStringLiteral("315129740001 20001\n"), QStringLiteral("315129740001 23500\n")}));
    // With a window shown, no file is written.
    EXPECT_TRUE(podglad.WrittenFile().isEmpty());
}

TEST_F(ReportProcesses, ProcessesFailWithTheirOwnErrors)
{
    MakeData(0);
    // The data holds a report holder but no report yet, so this case has to come before
    // TRvAppReportCreate is run on the same data.
    TRvAppReportPrepare generuj;
    EXPECT_THROW(Run(generuj), HbException) << "no report made yet";
    TRvAppReportCreate utworz;
    Run(utworz);
    TRvAppReportLoad laduj;
    laduj.SetReportStreamAddress(QStringLiteral("%Konfiguracja%\\Raporty\\Brak\\Szablon"));
    EXPECT_THROW(Run(laduj), EAppOptionsException);
    // This stream exists and can be read, but is not accepted as a template, so the error comes
    // from the report engine and not from the options as in the case above.
    RvRepozytoriumZapiszStrumien(QStringLiteral("%Konfiguracja%\\Raporty\\Zly\\Szablon"), "<report version=\"2\"/>");
    FStored << HbOptionsLevelPath(QStringLiteral("%Konfiguracja%\\Raporty\\Zly\\Szablon"), -1);
    laduj.SetReportStreamAddress(QStringLiteral("%Konfiguracja%\\Raporty\\Zly\\Szablon"));
    EXPECT_THROW(Run(laduj), EfrxReportError);
    // a process without the report holder in its data
    TRvAppReportCreate sam;
    // An empty container is valid process data but offers no report holder; the message must name
    // both the process class and the interface it asked for.
    sam.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(new THbInterfaceContainer)));
    try {
        sam.Execute();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvAppReportCreate nie obsługuje interfejsu: IRvAppRaport"));
    }
}

// ---------------------------------------------------------------- wizards

// The wizard's pages as the test walks them: page index and whether
// "~D~alej >" and "~W~ykonaj" are enabled after each step.
struct TKrok {
    // Counted from 0, so the third page is 2.
    int Strona;
    bool Dalej;
    bool Wykonaj;
};

class Wizards : public Reports {
protected:
    // Runs the wizard; every command is sent in turn, the state noted
    // before the first and after each.
    std::vector<TKrok> Walk(TRvProcesKreatorGenerowanieRaportu& AProces, std::vector<uint32_t> ACommands)
    {
        std::vector<TKrok> kroki;
        // Replaces the call that would show the dialog and wait for the user. The lambda gets the
        // finished dialog, feeds it the commands and returns, so Execute ends without any input.
        TRvProcesKreatorGenerowanieRaportu::Uruchom() = [&](tv::TView* v) -> uint32_t {
            auto* d = dynamic_cast<TCreatorDialog*>(v);
            EXPECT_TRUE(d);
            Title = d->Title;
            // Notes one step. Dalej is read from the enabled state of the command, while Wykonaj
            // is set from the page index.
            auto stan = [&] {
                kroki.push_back({d->Strony().GetCurrPageIndex(), tv::TView::CommandEnabled(cmStronaNastepna),
                                 d->Strony().GetCurrPageIndex() == 2});
            };
            // The state before any command is step 0, so kroki holds one entry more than
            // ACommands, and kroki[n] is the state after the n-th command.
            stan();
            for (uint32_t c : ACommands) {
                tv::TEvent e = Command(c);
                // The event goes straight to the dialog even when its command is disabled, so the
                // tests also show that a disabled Dalej does not change the page.
                d->HandleEvent(e);
                stan();
            }
            // The walk ends as cancelled, so a run of the execution process counted in a test
            // comes from a cmOK sent during the walk, not from this result.
            return tv::cmCancel;
        };
        AProces.Execute();
        return kroki;
    }
    QString Title;
};

TEST_F(Wizards, TheReportWizardGoesOnFromTheRowsPageOnlyWhenTheViewHasRows)
{
    StoreRegistry<TRaportyInfo>(RvRaportyListaSciezka, {{"Pusty", "Pusty", true}, {"Pełny", "Pelny", true}});
    StoreConfiguration(QStringLiteral("%Konfiguracja%\\Raporty\\Pusty"), 0);
    StoreConfiguration(QStringLiteral("%Konfiguracja%\\Raporty\\Pelny"), 2);
    // The counter is shared by the whole program, so it is cleared before the walks that are
    // measured.
    TTestWykonanie::Runs = 0;
    {
        IPtr<TRvProcesKreatorGenerowanieRaportu> p(new TRvProcesKreatorGenerowanieRaportu);
        // No command picks a report, so the wizard works with the one selected at the start, here
        // the empty Pusty.
        const auto kroki = Walk(*p, {cmStronaNastepna, cmStronaNastepna});
        EXPECT_EQ(Title, QStringLiteral("Generowanie raportu"));
        ASSERT_EQ(kroki.size(), 3u);
        EXPECT_TRUE(kroki[0].Dalej);
        EXPECT_EQ(kroki[1].Strona, 1);
        EXPECT_FALSE(kroki[1].Dalej) << "a view without rows";
        EXPECT_EQ(kroki[2].Strona, 1) << "Dalej stays where it is";
    }
    {
        // a report with rows: every row ticked, "~W~ykonaj" only on page 3
        StoreRegistry<TRaportyInfo>(RvRaportyListaSciezka, {{"Pełny", "Pelny", true}});
        // The registry was stored again at the same address with Pełny as its one entry, so that
        // report is the one selected at the start.
        IPtr<TRvProcesKreatorGenerowanieRaportu> p(new TRvProcesKreatorGenerowanieRaportu);
        // cmOK is sent on each of the three pages. The pages after each command are 0, 1, 1, 2, 2,
        // and Runs must be 1, so the first two cmOK have no effect.
        const auto kroki = Walk(*p, {tv::cmOK, cmStronaNastepna, tv::cmOK, cmStronaNastepna, tv::cmOK});
        ASSERT_EQ(kroki.size(), 6u);
        EXPECT_EQ(kroki[1].Strona, 0);
        EXPECT_EQ(kroki[2].Strona, 1);
        EXPECT_TRUE(kroki[2].Dalej);
        EXPECT_EQ(kroki[4].Strona, 2);
        EXPECT_FALSE(kroki[4].Dalej);
        EXPECT_EQ(TTestWykonanie::Runs, 1) << "run once, from page 3";
        IPtr<IDocumentReportInfo> info;
        // The process is still held by p after the walk, so the choices the wizard left in its
        // data can be read.
        ASSERT_TRUE(CustomDataSupports<IDocumentReportInfo>(p->GetCustomData(), &info));
        EXPECT_EQ(info->GetId(), QStringLiteral("Pelny"));
        IPtr<IHbProcessDataDataSetRowsList> wiersze;
        ASSERT_TRUE(CustomDataSupports<IHbProcessDataDataSetRowsList>(p->GetCustomData(), &wiersze));
        ASSERT_TRUE(wiersze->GetDataList());
        // Both rows prepared by the configuration are in the list, although the walk never ticked
        // one.
        EXPECT_EQ(wiersze->GetDataList()->GetCount(), 2);
    }
}

TEST_F(Wizards, AMissingReportRegistryLeavesTheListEmptyAndDalejOff)
{
    IPtr<TRvProcesKreatorGenerowanieRaportu> p(new TRvProcesKreatorGenerowanieRaportu);
    // With no registry there is no name to choose: Dalej is off from the start and sending it
    // leaves the wizard on page 0.
    const auto kroki = Walk(*p, {cmStronaNastepna});
    ASSERT_EQ(kroki.size(), 2u);
    EXPECT_FALSE(kroki[0].Dalej);
    EXPECT_EQ(kroki[1].Strona, 0);
}

TEST_F(Wizards, TheExportWizardGoesOnWhateverTheRows)
{
    StoreRegistry<TEksportyInfo>(RvEksportyListaSciezka, {{"Pusty eksport", "Pusty", true}});
    StoreConfiguration(QStringLiteral("%Konfiguracja%\\Eksporty danych\\Pusty"), 0);
    IPtr<TRvProcesKreatorGenerowanieEksportu> p(new TRvProcesKreatorGenerowanieEksportu);
    // Forward, back, forward, forward gives pages 1, 0, 1, 2. The export process goes through the
    // same Walk and hook as the report one.
    const auto kroki = Walk(*p, {cmStronaNastepna, cmStronaPoprzednia, cmStronaNastepna, cmStronaNastepna});
    EXPECT_EQ(Title, QStringLiteral("Generowanie eksportu danych"));
    ASSERT_EQ(kroki.size(), 5u);
    EXPECT_EQ(kroki[1].Strona, 1);
    // The view has no rows here either, yet Dalej is on, unlike in the report wizard.
    EXPECT_TRUE(kroki[1].Dalej);
    EXPECT_EQ(kroki[2].Strona, 0);
    EXPECT_TRUE(kroki[2].Dalej);
    EXPECT_EQ(kroki[4].Strona, 2);
    EXPECT_FALSE(kroki[4].Dalej);
    IPtr<IDocumentDataExportInfo> info;
    ASSERT_TRUE(CustomDataSupports<IDocumentDataExportInfo>(p->GetCustomData(), &info));
    // The address is the exports folder followed by the registry entry's id, not its displayed
    // name.
    EXPECT_EQ(info->GetPropertiesAddress(), QStringLiteral("%Konfiguracja%\\Eksporty danych\\Pusty"));
}

TEST_F(Wizards, AnExportRegistryWithoutNamesShowsTheMessageAndNoWizard)
{
    // The registry exists but its one entry is inactive, so the list of names is empty.
    StoreRegistry<TEksportyInfo>(RvEksportyListaSciezka, {{"Wyłączony", "Off", false}});
    QStringList komunikaty;
    TRvProcesKreatorGenerowanieEksportu::Komunikat() = [&](const QString& t) { komunikaty << t; };
    bool pokazany = false;
    // Set only to detect a dialog: if one were shown, pokazany would turn true.
    TRvProcesKreatorGenerowanieRaportu::Uruchom() = [&](tv::TView*) {
        pokazany = true;
        return tv::cmCancel;
    };
    IPtr<TRvProcesKreatorGenerowanieEksportu> p(new TRvProcesKreatorGenerowanieEksportu);
    p->Execute();
    EXPECT_FALSE(pokazany);
    // Comparing the whole list also checks that the message is shown exactly once.
    EXPECT_EQ(komunikaty,
              QStringList{QStringLiteral("Nie znaleziono definicji eksportów danych z dokumentów.\r\rDefinicje eksportu "
                                         "danych z dokumentów mogą być przygotowane na życzenie użytkownika "
                                         "aplikacji.\r\rProsimy o kontakt z producentem programu.")});
}

}  // namespace
