// The dictionary choosers over a small rail reference database: the chooser
// contract (the data set handed over and left on the focused row whether
// accepted or not, the result true only for O~K~), the stations' activity
// symbols of today, a double click as O~K~, the NHM number in groups and
// its search, a language switch keeping the NHM number focused, the goods
// language on the keyboard, the CIS login, and the captions of the class
// list.
#include "RailReferenceFixture.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "editor/app/notepads/uRvAppImportSlownikNHM.h"
#include "editor/app/notepads/uRvAppImportSlownikStacjeWNP.h"
#include "editor/app/notepads/uRvAppImportSlownikWOT.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbClassLists.h"
#include "framework/HbProcesses.h"
#include "framework/HbRailDataLanguages.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataStationsCIS.h"
#include "framework/HbRailDataWOT.h"
#include "framework/HbXMLSerializerCore.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "textui/ListBoxData.h"

#include "FormsFixture.h"

#include <QTemporaryDir>
#include <pugixml.hpp>

namespace {

// A process whose Execute does nothing. SetUp registers one under the WOT and NHM prepare ids, so
// a lookup of either id finds a process and the connections defined by the fixture stay as they
// are.
class TNicNieRob : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override {}
};

// Records the keyboard languages as a stack: PushLanguage appends, PopLanguage drops the last, and
// the current language is the last entry or an empty text. The tests read Stos directly, so a push
// without its pop shows as a leftover entry.
class TKlawiatura : public TInterfacedObject, public virtual IRvAppKeyboardController {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLangIsoId() override { return Stos.isEmpty() ? QString() : Stos.last(); }
    IPtr<IRvAppKeyControler> GetKeyController() override { return nullptr; }
    // Setting a language directly leaves no trace, so Stos shows pushes and pops alone.
    void SetCurrLangIsoId(const QString&) override {}
    void PushLanguage(const QString& id) override { Stos << id; }
    void PopLanguage() override
    {
        // QStringList must not be asked to remove from an empty list, so a pop without a push
        // leaves the stack empty.
        if (!Stos.isEmpty())
            Stos.removeLast();
    }
    QStringList Stos;
};

// A shipped list view stored where the choosers look for it.
void StoreView(const QString& AFile, const QString& APath)
{
    pugi::xml_document doc;
    // ASSERT_TRUE returns from this function alone: a file that does not load is recorded as a
    // failure, nothing is stored at the path, and the caller goes on.
    ASSERT_TRUE(doc.load_file((QStringLiteral(RV_REPOSITORY_SOURCES) + AFile).toUtf8().constData()));
    TListBoxDataSetData view;
    // The view is a local variable, so its life must not depend on reference counting. This comes
    // before the deserializer and the repository get to see it.
    view.RemoveReferenceCount();
    THbXMLSerializerCore::ObjectDeserializeFromNode(&view, doc.document_element());
    TRvModelEnvironment::Repo()->OptionsSet(APath, &view, {osoAllowCreate});
}

// Builds the container a chooser gets as its custom data: a holder for the data set and a holder
// for the result. Both start untouched, and DataSetOf and ResultOf find them again by interface
// after the run.
IPtr<IInterface> RunData()
{
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    // The inner cast picks the interface whose IInterface base is handed over; the container then
    // holds the object through that pointer.
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet))));
    c->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbProcessResult*>(new THbProcessResult))));
    return IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

// The pointer carries no ownership. The tests keep the run's container in a variable for as long
// as they use the data set.
TDataSet* DataSetOf(const IPtr<IInterface>& AData)
{
    return CustomDataSupports<IHbProcessDataDataSet>(AData.get(), true)->GetDataSet();
}

bool ResultOf(const IPtr<IInterface>& AData)
{
    return CustomDataSupports<IHbProcessResult>(AData.get(), true)->GetResult();
}

// Gives each test its own database file, managers, keyboard and stored views. Run hands a chooser
// process a fresh container, and the function put into RvImportSlownikUruchom plays the user on
// the dialog. SetUp replaces global registrations, so TearDown has to put the standard ones back.
class Choosers : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The static flag outlives the single test: the types are registered by the first test of
        // the program that gets here and not again.
        static bool once = false;
        if (!once) {
            once = true;
            RegisterRvAppImportSlownikTypes();
            RegisterHbRailDataLanguagesTypes();
        }
        // fresh managers, ours: they and their connections go with the test,
        // while the SQL drivers live
        Wot = IPtr<IHbDataManagerWOT>(new THbDataManagerWOT);
        Nhm = IPtr<IHbDataManagerNHM>(new THbDataManagerNHM);
        Cis = IPtr<IHbDataManagerStationsCIS>(new THbDataManagerStationsCIS);
        // The factories capture plain pointers and hold no reference themselves. The fixture's
        // members must therefore stay set for as long as these factories are registered.
        GlobalContainer().RegisterFactory<IHbDataManagerWOT>([p = Wot.get()] { return IPtr<IHbDataManagerWOT>(p); });
        GlobalContainer().RegisterFactory<IHbDataManagerNHM>([p = Nhm.get()] { return IPtr<IHbDataManagerNHM>(p); });
        GlobalContainer().RegisterFactory<IHbDataManagerStationsCIS>(
            [p = Cis.get()] { return IPtr<IHbDataManagerStationsCIS>(p); });
        for (const QString& id : {HbDbConnectionManagerPrepareWot, HbDbConnectionManagerPrepareNhm})
            GlobalContainer().RegisterInstance<IHbAsceticProcess>(IPtr<IHbAsceticProcess>(new TNicNieRob), id);
        // The concrete type is kept in the fixture so that a test can read Stos, which the
        // registered interface does not offer.
        Klawiatura = IPtr<TKlawiatura>(new TKlawiatura);
        GlobalContainer().RegisterInstance<IRvAppKeyboardController>(
            IPtr<IRvAppKeyboardController>(static_cast<IRvAppKeyboardController*>(Klawiatura.get())));
        ASSERT_TRUE(Dir.isValid());
        Db = Dir.filePath(QStringLiteral("ref.sqlite"));
        // An empty text means the database was built; anything else is shown by the failed
        // assertion.
        ASSERT_EQ(BuildRailReferenceDb(Db), QString());
        DefineRailReferenceConnections(Db);
        StoreView(QStringLiteral("/Aplikacja/Widoki/Import/WOT.xml"), RvWidokImportWOT);
        StoreView(QStringLiteral("/Aplikacja/Widoki/Import/NHM.xml"), RvWidokImportNHM);
        StoreView(QStringLiteral("/Aplikacja/Widoki/Języki.xml"), RvWidokJezyki);
        StoreView(QStringLiteral("/Aplikacja/Widoki/Import/StacjeWNP.xml"), RvWidokImportStacjeWNP);
        // Run overwrites this global hook, so its former value is kept for TearDown.
        Saved = RvImportSlownikUruchom();
    }
    void TearDown() override
    {
        // The hook may still hold the last test's lambda, which can refer to local variables that
        // are gone by now.
        RvImportSlownikUruchom() = Saved;
        Klawiatura = nullptr;
        // The standard factories replace the test's own before the managers are released below. In
        // the other order a lookup in between would reach a factory with a dangling pointer.
        RegisterHbRailDataWOTTypes();
        RegisterHbRailDataNHMTypes();
        RegisterHbRailDataStationsCISTypes();
        Wot = nullptr;
        Nhm = nullptr;
        Cis = nullptr;
        FormsTest::TearDown();
    }
    // The user: Play looks at the dialog and answers its command.
    template <class P>
    IPtr<IInterface> Run(P& AProcess, std::function<uint32_t(TView*)> APlay)
    {
        // The hook and the custom data must both be in place before Execute, which opens the
        // dialog through the hook. The container is returned so that result and data set can be
        // read once the dialog is closed.
        RvImportSlownikUruchom() = std::move(APlay);
        const IPtr<IInterface> data = RunData();
        AProcess.SetCustomData(data);
        AProcess.Execute();
        return data;
    }
    // Removed with its contents when the fixture is destroyed, which is after TearDown has
    // released the managers using the file.
    QTemporaryDir Dir;
    QString Db;
    IPtr<TKlawiatura> Klawiatura;
    IPtr<IHbDataManagerWOT> Wot;
    IPtr<IHbDataManagerNHM> Nhm;
    IPtr<IHbDataManagerStationsCIS> Cis;
    std::function<uint32_t(TView*)> Saved;
};

// ---------------------------------------------------------------- WOT

TEST_F(Choosers, TheWotStationsAreLeftOnTheFocusedRowAndOnlyOkAccepts)
{
    // Focus is the zero-based list row, Station the name expected on it, and Accepted the result
    // expected for Command.
    struct Case {
        uint32_t Command;
        int Focus;
        bool Accepted;
        const char* Station;
    };
    for (const Case& c : {Case{cmCancel, 1, false, "Łódź Kaliska"}, Case{cmOK, 2, true, "Warszawa Zachodnia"},
                          Case{cmOK, 0, true, "Kraków Główny"}}) {
        SCOPED_TRACE(c.Station);
        TRvProcesKreatorImportSlownikWOT p;
        p.RemoveReferenceCount();
        QStringList items;
        QString title;
        const IPtr<IInterface> data = Run(p, [&](TView* v) {
            auto* d = dynamic_cast<TWyborStacjiWOTDialog*>(v);
            EXPECT_NE(d, nullptr);
            title = d->Tytul->Text;
            // The rows are copied while the dialog is open, as the list box is not used after the
            // run. Trimming cuts the blanks that pad a row to its width.
            for (int i = 0; i < d->ListBox->Range; ++i)
                items << d->ListBox->GetText(i, 80).trimmed();
            d->ListBox->FocusItem(c.Focus);
            return c.Command;
        });
        EXPECT_EQ(ResultOf(data), c.Accepted);
        TDataSet* st = DataSetOf(data);
        ASSERT_NE(st, nullptr);
        // List rows count from 0 and records from 1: focusing row 2 must leave the data set on
        // record 3, Warszawa Zachodnia. The cancelled case is held to the same rule, row 1 giving
        // record 2.
        EXPECT_EQ(st->RecNo(), c.Focus + 1);
        EXPECT_EQ(st->FieldByName(QStringLiteral("st_nazwa"))->AsString(), QString::fromUtf8(c.Station));
        EXPECT_TRUE(title.contains(QStringLiteral("Nazwa stacji"))) << title.toStdString();
        // The count is asserted first because the lines below index three rows.
        ASSERT_EQ(items.size(), 3);
        // none today; one; two joined by one blank
        EXPECT_TRUE(items[0].endsWith(QStringLiteral("│WY"))) << items[0].toStdString();
        // The row of a station without an activity ends in the separator itself, since trimming
        // removed the blanks after it; the blanks before it pad the name column and stay.
        EXPECT_TRUE(items[1].endsWith(QStringLiteral("Łódź Kaliska                            │"))) << items[1].toStdString();
        EXPECT_TRUE(items[2].endsWith(QStringLiteral("│Z WY"))) << items[2].toStdString();
    }
}

TEST_F(Choosers, TheActivitiesAreCalculatedFieldsFilledOncePerRecord)
{
    TRvProcesKreatorImportSlownikWOT p;
    p.RemoveReferenceCount();
    const IPtr<IInterface> data = Run(p, [](TView*) { return cmCancel; });
    TDataSet* st = DataSetOf(data);
    TField* czynnosci = st->FieldByName(QStringLiteral("st_czynnosci"));
    // An internally calculated field keeps its value in the record, so the text can be filled once
    // and read again on later visits.
    EXPECT_EQ(czynnosci->FieldKind(), fkInternalCalc);
    EXPECT_EQ(czynnosci->Size(), 50);
    QStringList texts;
    // Walks the whole set, so the flag st_czynnosci_wpisane is checked on each record and not just
    // on the one the dialog left focused.
    for (st->First(); !st->Eof(); st->Next()) {
        texts << czynnosci->AsString();
        EXPECT_TRUE(st->FieldByName(QStringLiteral("st_czynnosci_wpisane"))->AsBoolean());
    }
    // The texts follow the name order of the stations: Kraków has WY, Łódź nothing, Warszawa has Z
    // and WY.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("WY"), QString(), QStringLiteral("Z WY")}));
    // a second run keeps the fields it made
    TRvProcesKreatorImportSlownikWOT again;
    again.RemoveReferenceCount();
    // The count is taken on the first run's data set, then compared after another process with a
    // container of its own has run. Fields added a second time would raise it.
    const int fields = st->FieldCount();
    Run(again, [](TView*) { return cmCancel; });
    EXPECT_EQ(st->FieldCount(), fields);
}

TEST_F(Choosers, ADoubleClickOnAListItemIsOk)
{
    // Sends the dialog the broadcast a list gives on a double click, with the list as its source,
    // and expects cmOK among the posted events. Taking the event here leaves the next dialog to be
    // judged by its own.
    auto check = [this](TDialog* d, TView* list) {
        DeskTop->Insert(d);
        TEvent e = Broadcast(cmListItemDoubleClick, list);
        d->HandleEvent(e);
        EXPECT_EQ(TakePosted().Command, cmOK);
        d->Free();
    };
    auto* wot = new TWyborStacjiWOTDialog;
    check(wot, wot->ListBox);
    auto* nhm = new TWyborDanychNHMDialog;
    check(nhm, nhm->ListBox);
    auto* wnp = new TWyborStacjiWNPDialog;
    check(wnp, wnp->ListBox);
}

// ---------------------------------------------------------------- NHM

TEST_F(Choosers, TheNhmNumberShowsInGroupsAndTheSearchTypesItsBlanks)
{
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("nhm_numer"), ftWideString, 8);
    t.CreateDataSet();
    t.AppendRecord({Variant(QStringLiteral("01011000"))});
    THbFieldNumerNHMGetText g;
    QString text;
    // The last argument asks for the display text: 01011000 is split after the fourth and sixth
    // digit into 0101 10 00. With false the stored digits come back unchanged, as an edit needs
    // them.
    g.GetText(t.Fields(0), text, true);
    EXPECT_EQ(text, QStringLiteral("0101 10 00"));
    g.GetText(t.Fields(0), text, false);
    EXPECT_EQ(text, QStringLiteral("01011000"));

    struct Case {
        const char* Typed;
        const char* Prepared;
    };
    // Without a list there is no search column to look at, and the text is prepared in each case
    // below.
    TRvListBoxTowarySearchPreparator prep(nullptr);
    // Blanks are set anew from the digits: 0101 101 becomes 0101 10 1. A blank appears only when a
    // further digit follows, so 0101 with a trailing blank shrinks to 0101 and 01011 grows to 0101
    // 1.
    for (const Case& c : {Case{"0101", "0101"}, Case{"01011", "0101 1"}, Case{"0101 ", "0101"},
                          Case{"0101 10", "0101 10"}, Case{"0101 101", "0101 10 1"}, Case{"0101 10 ", "0101 10"}}) {
        QString s = QString::fromUtf8(c.Typed);
        prep.Prepare(s);
        EXPECT_EQ(s, QString::fromUtf8(c.Prepared)) << c.Typed;
    }
    // a search in another column is left as typed
    TRect r;
    r.Assign(0, 0, 40, 5);
    TListBoxIntf list(r, 1, nullptr);
    TRvListBoxTowarySearchPreparator first(&list);
    QString typed = QStringLiteral("01011");
    // Column 1 lies in the number. The grouped number takes ten characters and the separator one,
    // so column 12 is the first of the next column, where digits must stay as typed.
    list.SearchCol = 1;
    first.Prepare(typed);
    EXPECT_EQ(typed, QStringLiteral("0101 1"));
    typed = QStringLiteral("01011");
    list.SearchCol = 12;
    first.Prepare(typed);
    EXPECT_EQ(typed, QStringLiteral("01011"));
}

TEST_F(Choosers, ALanguageSwitchKeepsTheNhmNumberAndTheKeyboardFollows)
{
    TRvProcesKreatorImportSlownikNHM p;
    p.RemoveReferenceCount();
    // What the dialog shows is collected here and checked after the run, because a fatal gtest
    // assertion cannot be used in a lambda that returns a value.
    QStringList seen;
    const IPtr<IInterface> data = Run(p, [&](TView* v) {
        auto* d = dynamic_cast<TWyborDanychNHMDialog*>(v);
        EXPECT_NE(d, nullptr);
        EXPECT_EQ(d->Jezyk->GetItemText().trimmed(), QStringLiteral("polski"));
        // by name: Antracyt, Konie, Pszenica twarda
        EXPECT_TRUE(d->ListBox->GetText(1, 80).startsWith(QStringLiteral("0101 10 00│Konie")))
            << d->ListBox->GetText(1, 80).toStdString();
        // The list pushes its language when it receives the focus, so the broadcast has to come
        // before the stack is read.
        TEvent f = Broadcast(cmReceivedFocus, d->ListBox);
        d->HandleEvent(f);
        seen << Klawiatura->Stos.join(u',');
        d->ListBox->FocusItem(1);
        d->Jezyk->SelectItem(0);  // by name: angielski is inactive, niemiecki first
        TEvent e = Broadcast(cmListItemFocused, d->Jezyk);
        d->HandleEvent(e);
        // The stack must read ger alone: the switch replaces the pushed language instead of adding
        // a second one on top of pol.
        seen << d->ListBox->GetText(d->ListBox->Focused, 80) << Klawiatura->Stos.join(u',');
        d->Jezyk->SelectItem(2);  // rosyjski
        d->ZmienJezyk();
        seen << d->ListBox->GetText(d->ListBox->Focused, 80);
        // Antracyt is Polish only: the first row then
        d->Jezyk->SelectItem(1);
        d->ZmienJezyk();
        // Antracyt is focused in the Polish list and then German is chosen, where its number does
        // not occur, so the focus falls back to row 0.
        d->ListBox->FocusItem(0);
        d->Jezyk->SelectItem(0);
        d->ZmienJezyk();
        seen << QString::number(d->ListBox->Focused);
        d->Jezyk->Data = QStringLiteral("klingoński");
        // The error is caught inside the dialog's run, so the focus can still be released
        // afterwards and the stack checked.
        try {
            d->ZmienJezyk();
            seen << QStringLiteral("no error");
        } catch (const Exception& x) {
            seen << x.Message();
        }
        TEvent r = Broadcast(cmReleasedFocus, d->ListBox);
        d->HandleEvent(r);
        seen << Klawiatura->Stos.join(u',');
        return cmOK;
    });
    // Seven texts were collected in a fixed order; the count guards the indexes used below.
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen[0], QStringLiteral("pol"));
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("0101 10 00│Pferde"))) << seen[1].toStdString();
    EXPECT_EQ(seen[2], QStringLiteral("ger"));
    EXPECT_TRUE(seen[3].startsWith(QStringLiteral("0101 10 00│Лошади"))) << seen[3].toStdString();
    EXPECT_EQ(seen[4], QStringLiteral("0"));
    EXPECT_EQ(seen[5], QStringLiteral("Nie znaleziono języka o nazwie: klingoński"));
    EXPECT_EQ(seen[6], QString());
    EXPECT_TRUE(ResultOf(data));
    EXPECT_TRUE(Klawiatura->Stos.isEmpty());
}

// ---------------------------------------------------------------- CIS

TEST_F(Choosers, TheCisStationsAreReachedAsCarvantisWithTheLpPassword)
{
    // Both sections point to the same database, but the password stands under LP alone and no user
    // is given at all. A user and password found on the StacjeWNP definition must therefore have
    // been put there by the run.
    const QString params = Dir.filePath(QStringLiteral("DbParams.ini"));
    QFile f(params);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[LP]\nDriverId=SQLite\nDatabase=%1\nPassword=Ab3dE7x\n[StacjeWNP]\nDriverId=SQLite\nDatabase=%1\n")
                .arg(Db)
                .toUtf8());
    // Closing writes the text out before the manager reads the file.
    f.close();
    // An existing definition of this name would satisfy the lookup after the run, so it is removed
    // first.
    THbConnectionDefs::Instance().Remove(QStringLiteral("StacjeWNP"));
    IPtr<IHbDbConnectionManager> m(new THbADConnectionParamsFromIni);
    m->SetSource(params);
    GlobalContainer().RegisterInstance<IHbDbConnectionManager>(m);
    // The prepare process is built on the same manager and the LP section, and registered under
    // the id HbDbConnectionManagerPrepareRv before the chooser runs.
    GlobalContainer().RegisterInstance<IHbAsceticProcess>(
        IPtr<IHbAsceticProcess>(new THbDbConnectionManagerPrepareProcess(m, QStringLiteral("LP"), QString(), QString())),
        HbDbConnectionManagerPrepareRv);
    TRvProcesKreatorImportSlownikStacjeWNP p;
    p.RemoveReferenceCount();
    QString title;
    const IPtr<IInterface> data = Run(p, [&](TView* v) {
        auto* d = dynamic_cast<TWyborStacjiWNPDialog*>(v);
        EXPECT_NE(d, nullptr);
        title = d->Tytul->Text;
        // Row 1 is focused and the dialog cancelled: the result stays false while the data set is
        // still left on the second station.
        d->ListBox->FocusItem(1);
        return cmCancel;
    });
    const THbConnectionDef* def = THbConnectionDefs::Instance().Find(QStringLiteral("StacjeWNP"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->Value(QStringLiteral("User_Name")), QStringLiteral("carvantis"));
    EXPECT_EQ(def->Value(QStringLiteral("Password")), QStringLiteral("Ab3dE7x"));
    EXPECT_FALSE(ResultOf(data));
    TDataSet* s = DataSetOf(data);
    ASSERT_NE(s, nullptr);
    // by name: Brześć, Kijów, Moskwa
    EXPECT_EQ(s->FieldByName(QStringLiteral("wnp_nazwa"))->AsString(), QStringLiteral("Kijów Pasażerski"));
    EXPECT_TRUE(title.contains(QStringLiteral("Nazwa stacji")));
}

TEST_F(Choosers, TheChoosersAreInTheProcessClassList)
{
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(RV_PROCESY_LIST_ID);
    ASSERT_NE(list, nullptr);
    // The entries have the form class name, equals sign, caption, and the whole line must match,
    // so a changed caption fails here as well as a missing class.
    for (const char* line : {"TRvProcesKreatorImportSlownikWOT=Kreator importu danych WOT",
                             "TRvProcesKreatorImportSlownikNHM=Kreator importu danych NHM",
                             "TRvProcesKreatorImportSlownikStacjeWNP=Kreator importu danych stacji WNP"})
        EXPECT_TRUE(list->contains(QString::fromUtf8(line))) << line;
}

}  // namespace
