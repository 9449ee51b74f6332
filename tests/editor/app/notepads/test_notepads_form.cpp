// The notepad commands of a form window over the test kind: the active
// entries kept in the repository, the chooser that names a field's notepad,
// and commands 160, 161 and 177 writing entries into the current document.

#include "editor/app/notepads/WyborLst.h"
#include "editor/app/notepads/uLNotN.h"
#include "editor/notepads/uRvDocSzablonyWybor.h"
#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/processes/RvProcessTypes.h"
#include "framework/HbExcept.h"
#include "editor/model/uRvDocXml.h"
#include "platform/db/MemTable.h"

#include <sstream>

#include "FormsFixture.h"

namespace {

// A document's fields as a stored template holds them.
QByteArray TemplateXml(const TRvDokDane& document)
{
    // The fields go under a root named "Dokument", and the XML text is returned as UTF-8 bytes, so
    // a test can put the result straight into the Xml of a row and have it read back as a stored
    // template.
    pugi::xml_document xml;
    SaveToXML(document, xml.append_child("Dokument"));
    std::ostringstream out;
    xml.save(out);
    return QByteArray::fromStdString(out.str());
}

// GoogleTest runs this set-up once for the whole program, before the first test. The changes made
// to the catalogue here therefore hold for the tests that follow, and no test has to repeat or
// undo them.
class TNotepadsEnvironment : public TFormsEnvironment {
public:
    void SetUp() override
    {
        // The base set-up comes first, because the steps below look up and change an object in
        // Repo().
        TFormsEnvironment::SetUp();
        RegisterRvProcessTypesInOrder();
        RegisterRvSzablonyAktywneTypes();
        RegisterRvDocSzablonyWyborTypes();
        // the test kind with a template id of its own
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        // The cast gives null both for a missing catalogue and for one of another class. ASSERT_NE
        // then leaves SetUp before the pointer is used.
        ASSERT_NE(catalogue, nullptr);
        TRvDokumentInfoItem* item = catalogue->Dokumenty().ItemByDokumentId(QStringLiteral("TEST3"));
        // This id links three places: the catalogue item of TEST3, the Kind of a template row, and
        // the id under which the active template of the kind is stored. The flag on the next line
        // is set together with it.
        item->SzablonyId = kWzory;
        item->Szablony = true;
        // The item was changed in place through a pointer, so the repository is told about the
        // change explicitly.
        Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
    }
    static inline const QString kWzory = QStringLiteral("Wz_TEST3");
};
// The variable exists for its initializer, which registers the environment before the tests are
// run. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TNotepadsEnvironment);

// The notepad table: station entries 17 and 18, no templates of TEST3
// unless a test adds rows.
class TNotatnikiDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TNotatnikiDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // The callback runs at once with no transaction around it. An exception from it passes to the
    // caller and nothing is rolled back.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    // The statement is ignored: whatever is asked, the caller gets a new table holding the whole
    // of Rows. Picking rows by id or kind therefore has to happen in the code under test. The
    // double keeps no pointer to the table.
    TDataSet* GetDataSetCopy(const QString&) override
    {
        auto* t = new TMemTable;
        // AppendRecord below passes its values by position, so these four definitions must stay in
        // the order id, name, kind, data. The fields are defined before CreateDataSet builds the
        // table from them.
        t->FieldDefs().Add(QStringLiteral("n_id"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("n_nazwa"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_doc_id"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_dane"), ftBlob);
        t->CreateDataSet();
        // Rows is read on each call, so a row that a test appends shows up in the next table asked
        // for, but not in one already handed out.
        for (const auto& r : Rows)
            t->AppendRecord({Variant(r.Id), Variant(r.Name), Variant(r.Kind), Variant::FromAnsiString(r.Xml)});
        return t;
    }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override {}
    void OnLine() override {}
    TDataSet* QueryData(const QString&) override { return nullptr; }
    // Saving has no effect on Rows. A test changes the notepad table by editing Rows itself.
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
    // Kind holds either a notepad id such as "Not_Stacje" or the template id of a document kind.
    // The Xml follows from that: a "Szablon" root for notepad entries, a "Dokument" root for whole
    // document templates.
    struct TRow {
        int Id;
        QString Name, Kind;
        QByteArray Xml;
    };
    // The rows are static because the container creates the double from its type, which leaves a
    // test no instance to fill. NotepadsTest::SetUp assigns the list anew, so rows added by one
    // test do not reach the next.
    static inline QList<TRow> Rows;
};

const QString kStacje = QStringLiteral("Not_Stacje");
const QString kUwagi = QStringLiteral("Not_Uwagi");

}  // namespace

// A test first calls OpenNot, then stores a Chooser and a Writer as it needs them, moves the focus
// with FocusGroup and sends a Command. The focused field decides which notepad the chooser names,
// and the writer of that notepad decides where the entry goes.
class NotepadsTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        TNotatnikiDouble::Rows = {
            {17, QStringLiteral("KAT"), kStacje, "<Szablon><Stacja>Katowice</Stacja></Szablon>"},
            {18, QStringLiteral("GLI"), kStacje, "<Szablon><Stacja>Gliwice</Stacja></Szablon>"},
        };
        GlobalContainer().RegisterType<IDane, TNotatnikiDouble>().AsSingleton();
        // the active entries of each test start empty
        if (TRvModelEnvironment::Repo()->HasOptions(RV_SZABLONY_AKTYWNE_PATH))
            TRvModelEnvironment::Repo()->DeleteElement(RV_SZABLONY_AKTYWNE_PATH);
    }
    void TearDown() override
    {
        // The repository paths are released while the fixture is still up. Left to the destructor
        // of the member, they would go after the base TearDown had already run.
        Paths.clear();
        FormsTest::TearDown();
    }
    TListNotN* OpenNot()
    {
        // The window is also stored in Okno, which Not, Command and FocusGroup work through. The
        // form is loaded before the window is put on the desktop and selected.
        auto* w = new TListNotN(true, Workbook());
        Okno = w;
        w->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
        DeskTop->Insert(w);
        w->Select();
        return w;
    }
    // The cast is unchecked, so OpenNot must have been called in the same test before this is
    // used.
    TListNotN* Not() const { return static_cast<TListNotN*>(Okno); }
    // The kind's chooser with the pairs given, stored for the test.
    void Chooser(std::initializer_list<std::pair<int, QString>> pairs)
    {
        TRvSzablonyWyborId c;
        c.SetDokumentId(QStringLiteral("TEST3"));
        // The pairs keep the order given, and the order matters: group -1 matches whichever field
        // is focused, so a pair with -1 has to come after the specific ones or it hides them.
        for (const auto& [group, id] : pairs) {
            TRvSzablonyWyborIdItem* i = c.Powiazania()->Add();
            i->SetPoleId(group);
            i->SetSzablonId(id);
        }
        Paths.push_back(std::make_unique<TRvRepoPath>(RV_SZABLONY_WYBOR_PATH.arg(QStringLiteral("TEST3")), &c));
    }
    // The writer of a notepad: its element "Stacja" into the field given.
    void Writer(const QString& notepadId, int group)
    {
        TRvTemplateToDocWrite w;
        w.RestoreReferenceCount();
        TRvDataToDocWriterItem* i = w.WriteColl()->Add();
        // The class name is set before Writer() is called, since the cast on the next line counts
        // on getting a writer of exactly this class.
        i->SetWriterClassName(QStringLiteral("TRvDataToDocWriterXMLExpr"));
        auto* x = static_cast<TRvDataToDocWriterXMLExpr*>(i->Writer());
        // The expression names the element to read from the entry's XML. With row 17,
        // "<Szablon><Stacja>Katowice</Stacja></Szablon>", it yields "Katowice" for the field set
        // below.
        x->SetExpression(QStringLiteral("Stacja"));
        x->SetDocumentFieldId(group);
        x->SetDocumentFieldIndex(1);
        // The path is built from the kind and the notepad id, so a writer serves one notepad of
        // one kind. A notepad named by the chooser without such a path makes the command fail.
        Paths.push_back(std::make_unique<TRvRepoPath>(RV_SZABLONY_WPIS_PATH.arg(QStringLiteral("TEST3"), notepadId), &w));
    }
    void Command(uint32_t c)
    {
        // The event goes straight to the window's handler and not through the application's queue,
        // so a test can check the document as soon as this returns.
        TEvent e{};
        e.What = evCommand;
        e.Command = c;
        Okno->HandleEvent(e);
    }
    void FocusGroup(int group) { Okno->Grupa()->FocusControl(Control(group)); }
    std::vector<std::unique_ptr<TRvRepoPath>> Paths;
};

TEST_F(NotepadsTest, ActiveEntriesAreKeptPerIdWithoutCaseAndPerPath)
{
    IPtr<ITemplatesActiveIds> a = ServiceLocator::GetService<ITemplatesActiveIds>();
    // Zero stands for "no active entry", so an id that was never set reads as 0 and raises no
    // error.
    EXPECT_EQ(a->GetId(kStacje), 0);
    // a reading makes no object
    EXPECT_FALSE(TRvModelEnvironment::Repo()->HasOptions(RV_SZABLONY_AKTYWNE_PATH));
    a->SetId(kStacje, 17);
    EXPECT_TRUE(TRvModelEnvironment::Repo()->HasOptions(RV_SZABLONY_AKTYWNE_PATH));
    // every request gets a new service reading the same stored object
    IPtr<ITemplatesActiveIds> b = ServiceLocator::GetService<ITemplatesActiveIds>();
    EXPECT_EQ(b->GetId(QStringLiteral("not_stacje")), 17);
    EXPECT_EQ(b->GetId(kUwagi), 0);
    // Another spelling of a known id changes the existing entry and adds none. The count below
    // stays 1, and the display name keeps the spelling stored first while its number goes from 17
    // to 18.
    b->SetId(QStringLiteral("NOT_STACJE"), 18);
    EXPECT_EQ(a->GetId(kStacje), 18);
    auto* stored = dynamic_cast<TRvSzablonyAktywne*>(TRvModelEnvironment::Repo()->FindObject(RV_SZABLONY_AKTYWNE_PATH));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Kolekcja()->Count(), 1);
    EXPECT_EQ(stored->Kolekcja()->GetItems(0)->DisplayName(), QStringLiteral("Not_Stacje: 18"));
    // a caller on a path of its own keeps its entries apart
    IPtr<ITemplatesActiveIdsParams> params;
    // The second interface belongs to the same service object as b, so the path set through it
    // redirects b alone, while a goes on reading the default path.
    ASSERT_TRUE(Supports<ITemplatesActiveIdsParams>(b, &params));
    const QString import = RV_SZABLONY_AKTYWNE_PATH + QStringLiteral(" - import");
    params->SetObjRepoPath(import);
    EXPECT_EQ(b->GetId(kStacje), 0);
    b->SetId(kStacje, 5);
    EXPECT_EQ(a->GetId(kStacje), 18);
    EXPECT_EQ(b->GetId(kStacje), 5);
    // SetUp clears the default path but not this one, so the test removes it itself. Otherwise the
    // stored 5 would still be there for later tests.
    TRvModelEnvironment::Repo()->DeleteElement(import);
}

TEST_F(NotepadsTest, TheChooserNamesTheNotepadOfTheFocusedFieldsGroup)
{
    OpenNot();
    // Each case gives the pairs, the focused group and the notepad id expected. Where no pair
    // fits, as with gNadawca and a single pair for gStacjaPrzezn, the result is an empty id and
    // not an error.
    struct {
        std::initializer_list<std::pair<int, QString>> Pairs;
        int Focus;
        QString Expected;
    } cases[] = {
        {{{gStacjaPrzezn, kStacje}, {-1, kUwagi}}, gStacjaPrzezn, kStacje},
        {{{gStacjaPrzezn, kStacje}, {-1, kUwagi}}, gNadawca, kUwagi},
        {{{gStacjaPrzezn, kStacje}}, gNadawca, QString()},
        // the first matching pair wins
        {{{-1, kUwagi}, {gStacjaPrzezn, kStacje}}, gStacjaPrzezn, kUwagi},
    };
    for (const auto& c : cases) {
        TRvSzablonyWyborId chooser;
        for (const auto& [group, id] : c.Pairs) {
            TRvSzablonyWyborIdItem* i = chooser.Powiazania()->Add();
            i->SetPoleId(group);
            i->SetSzablonId(id);
        }
        // The focus has to move before CurrentField() is read below, because that field is what
        // the chooser matches its pairs against. The chooser is run directly here, without being
        // stored in the repository.
        FocusGroup(c.Focus);
        chooser.Dane()->SetDocData(Okno->GetDokument());
        chooser.Dane()->SetDocCurrField(Okno->CurrentField());
        chooser.Execute();
        EXPECT_EQ(chooser.Dane()->GetTemplateId(), c.Expected) << c.Focus;
    }
    TRvSzablonyWyborIdItem item;
    // The comma operator runs both setters first and compares the value of the last expression,
    // the display name.
    EXPECT_EQ((item.SetPoleId(12), item.SetSzablonId(kStacje), item.DisplayName()), QStringLiteral("12 => Not_Stacje"));
    // the inspector offers the notepad ids and the kinds for the two texts
    EXPECT_EQ(TRvSzablonyWyborIdItem::StaticClass()->FindProperty(QStringLiteral("SzablonId"))->Type,
              BuiltinTypeInfo("TRvSzablonId"));
    EXPECT_EQ(TRvSzablonyWyborId::StaticClass()->FindProperty(QStringLiteral("DokumentId"))->Type,
              BuiltinTypeInfo("TRvDokumentId"));
}

TEST_F(NotepadsTest, CommandActiveWritesTheActiveEntryWithoutAWindow)
{
    OpenNot();
    Chooser({{gStacjaPrzezn, kStacje}, {-1, kUwagi}});
    Writer(kStacje, gStacjaPrzezn);
    int asked = 0;
    // The lambda counts its calls and returns 0, the answer for "nothing chosen". The count
    // staying at 0 to the end shows that the active entry is written without asking.
    Not()->NotepadChooser = [&](const QString&, int, int&) { return ++asked, 0; };
    FocusGroup(gStacjaPrzezn);
    // no active entry yet: nothing is written
    const QString before = Text(gStacjaPrzezn);
    Command(cmAktywnaPozycjaNotatnika);
    EXPECT_EQ(Text(gStacjaPrzezn), before);
    ServiceLocator::GetService<ITemplatesActiveIds>()->SetId(kStacje, 17);
    FocusGroup(gStacjaPrzezn);
    // With true the active entry is taken, and the id of the entry written is returned. Id 17
    // leads to row "KAT", whose "Stacja" element puts "Katowice" into the field.
    EXPECT_EQ(Not()->SelectTemplate(true), 17);
    EXPECT_EQ(Text(gStacjaPrzezn), QStringLiteral("Katowice"));
    // the field shows it too
    EXPECT_EQ(RvTrimRight(Shown(gStacjaPrzezn)), QStringLiteral("Katowice"));
    EXPECT_EQ(asked, 0);
}

TEST_F(NotepadsTest, CommandChooseAsksTheNotepadAndRemembersThePagePerKind)
{
    OpenNot();
    Chooser({{gStacjaPrzezn, kStacje}});
    Writer(kStacje, gStacjaPrzezn);
    const QString key = QStringLiteral("Not_Stacje_Formularz_próbny");
    EXPECT_EQ(Not()->PageKey(kStacje), key);
    // The remembered page is a setting outside the fixture, so it is emptied here and again at the
    // end of the test. A leftover value would change the first page asked for.
    UstawieniaRv().SetValue(key, QString());
    QList<int> pagesAsked;
    int answer = 0;
    // The third parameter carries back the page the user was on. It is set to 2 even when the
    // answer is 0, so the empty setting after the first command shows that cancelling stores no
    // page.
    Not()->NotepadChooser = [&](const QString& id, int page, int& shown) {
        EXPECT_EQ(id, kStacje);
        pagesAsked << page;
        shown = 2;
        return answer;
    };
    FocusGroup(gStacjaPrzezn);
    const QString before = Text(gStacjaPrzezn);
    // cancelled: nothing written, no page remembered
    Command(cmWyborZNotatnika);
    EXPECT_EQ(Text(gStacjaPrzezn), before);
    EXPECT_EQ(UstawieniaRv().Values(key), QString());
    answer = 18;
    FocusGroup(gStacjaPrzezn);
    Command(cmWyborZNotatnika);
    EXPECT_EQ(Text(gStacjaPrzezn), QStringLiteral("Gliwice"));
    EXPECT_EQ(UstawieniaRv().Values(key), QStringLiteral("2"));
    FocusGroup(gStacjaPrzezn);
    Command(cmWyborZNotatnika);
    // The first two calls get -1, because no page was stored before the first and the cancelled
    // call left none. The second call chose entry 18 and stored page 2, which the third call then
    // receives.
    EXPECT_EQ(pagesAsked, (QList<int>{-1, -1, 2}));
    // outside a paired field nothing is asked
    FocusGroup(gNadawca);
    Command(cmWyborZNotatnika);
    EXPECT_EQ(pagesAsked.size(), 3);
    UstawieniaRv().SetValue(key, QString());
}

TEST_F(NotepadsTest, WithoutAChooserOrAWriterTheCommandsDoNothingOrReport)
{
    OpenNot();
    FocusGroup(gStacjaPrzezn);
    // The lambda would choose entry 17, so a result of 0 below means that the command ended before
    // asking and not that the user cancelled.
    Not()->NotepadChooser = [](const QString&, int, int&) { return 17; };
    // no chooser object for the kind: the form has no notepads
    EXPECT_EQ(Not()->SelectTemplate(false), 0);
    // a chooser naming a notepad without a writer: the repository's failure
    // reaches the caller and the document stays
    Chooser({{-1, kUwagi}});
    // Group -1 makes the focused field lead to kUwagi, for which no Writer was set up. The text is
    // noted first to show that the failure comes before the document is changed.
    const QString before = Text(gStacjaPrzezn);
    EXPECT_ANY_THROW(Not()->SelectTemplate(false));
    EXPECT_EQ(Text(gStacjaPrzezn), before);
}

TEST_F(NotepadsTest, DocumentTemplatesReplaceTheDocumentAndAnEmptyListIsRefused)
{
    OpenNot();
    int asked = 0;
    Not()->TemplateChooser = [&](const QString&) { return ++asked, 30; };
    // The try block is written out because the message is compared as well as the type. FAIL()
    // ends the test if the call returns normally.
    try {
        Not()->ChooseDocumentTemplate();
        FAIL() << "an empty template list was accepted";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), RvTekst(3125));
    }
    EXPECT_EQ(asked, 0);
    // a template of the kind: its fields replace the document's
    Okno->WpiszTekst(QStringLiteral("Zabrze"), gStacjaNadania, 1);
    Okno->StoreDocument();
    // The current document, holding "Zabrze", is saved as template 30. The field is then
    // overwritten with "Łódź", so a later "Zabrze" can have come from nowhere but the template.
    TNotatnikiDouble::Rows << TNotatnikiDouble::TRow{30, QStringLiteral("Wzór"), TNotepadsEnvironment::kWzory,
                                                     TemplateXml(*Okno->GetDokument())};
    Okno->WpiszTekst(QStringLiteral("Łódź"), gStacjaNadania, 1);
    Okno->StoreDocument();
    ASSERT_EQ(Text(gStacjaNadania), QStringLiteral("Łódź"));
    Not()->ChooseDocumentTemplate();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Zabrze"));
    EXPECT_EQ(RvTrimRight(Shown(gStacjaNadania)), QStringLiteral("Zabrze"));
    // the active template of the kind is written the same way
    Okno->WpiszTekst(QStringLiteral("Łódź"), gStacjaNadania, 1);
    Okno->StoreDocument();
    // No active template is set yet, so the call leaves the document as it is and raises nothing,
    // unlike the choice from an empty list above.
    Not()->InsertActiveTemplate();
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Łódź"));
    ServiceLocator::GetService<ITemplatesActiveIds>()->SetId(TNotepadsEnvironment::kWzory, 30);
    Not()->InsertActiveTemplate();
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Zabrze"));
}

TEST_F(NotepadsTest, TheTemplateListShowsTheKindsTemplatesFocusedOnTheActiveOne)
{
    const QString wz = TNotepadsEnvironment::kWzory;
    // The names run against the ids to show that the list is sorted by name: "Wzór A" (31) takes
    // index 0 and "Wzór B" (30) index 1. With the empty item in front they move to 1 and 2. The
    // two station rows have another kind and are not counted.
    TNotatnikiDouble::Rows << TNotatnikiDouble::TRow{30, QStringLiteral("Wzór B"), wz, "<Dokument/>"}
                           << TNotatnikiDouble::TRow{31, QStringLiteral("Wzór A"), wz, "<Dokument/>"};
    IPtr<ITemplatesActiveIds> active = ServiceLocator::GetService<ITemplatesActiveIds>();
    struct {
        bool WithEmpty;
        int Active;
        int Focused;
        QString Static;
        int SelectedId;
    } cases[] = {
        {false, 30, 1, QStringLiteral("Wzór B"), 30},
        {true, 30, 2, QStringLiteral("Wzór B"), 30},
        // none set, or the active one deleted: the first item, no name shown
        {true, 0, 0, QString(), 0},
        {false, 99, 0, QString(), 31},
    };
    for (const auto& c : cases) {
        // The active id is stored before the dialog is created, as the checks look at the focus
        // and text the dialog has right after construction. Id 99 matches no row, so the focus
        // falls on index 0, which is entry 31.
        active->SetId(wz, c.Active);
        auto* d = new TWyborListuNotatnika(c.WithEmpty, QStringLiteral("TEST3"));
        EXPECT_EQ(d->Count(), c.WithEmpty ? 3 : 2);
        EXPECT_EQ(d->ListBox->Range, d->Count());
        EXPECT_EQ(d->ListBox->Focused, c.Focused) << c.Active;
        EXPECT_EQ(d->AktywnyTekst->GetText(), c.Static) << c.Active;
        EXPECT_EQ(d->SelectedId(), c.SelectedId) << c.Active;
        if (c.WithEmpty) {
            EXPECT_EQ(d->ListBox->GetText(0, 20), QStringLiteral(" < Brak > "));
        }
        d->Free();
    }
    // the dialog fits an 80-column desktop, at most 100 x 40
    auto* d = new TWyborListuNotatnika(false, QStringLiteral("TEST3"));
    // On a desktop 80 columns wide this gives min(72, 100) - 1 = 71. From 108 columns upwards it
    // stays at 99.
    EXPECT_EQ(d->Size.X, std::min(DeskTop->Size.X - 8, 100) - 1);
    EXPECT_EQ(d->Size.Y, std::min(DeskTop->Size.Y - 6, 40) - 1);
    // a double click chooses like O~K~
    DeskTop->Insert(d);
    TEvent e{};
    e.What = evBroadcast;
    e.Command = cmListItemDoubleClick;
    // The broadcast names its sender here, so the dialog can tell that the double click came from
    // its own list.
    e.InfoPtr = d->ListBox;
    // The dialog answers by posting a new command event, which is why the test fetches it from the
    // application's queue instead of looking at e.
    d->HandleEvent(e);
    TEvent posted{};
    App->GetEvent(posted);
    EXPECT_EQ(posted.What, evCommand);
    EXPECT_EQ(posted.Command, cmOK);
    d->Free();
    try {
        TWyborListuNotatnika none(false, QStringLiteral("BRAK"));
        FAIL() << "a kind without a template id was listed";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Brak identyfikatora szablonu dla listu: BRAK"));
    }
}

TEST_F(NotepadsTest, ANewDocumentTakesTheActiveTemplateOrAsksOnlyWhenTheKindHasTemplates)
{
    OpenNot();
    // the application reaches it through the window's interface
    IPtr<IRvAppOknoNotatnikow> n;
    ASSERT_TRUE(Supports<IRvAppOknoNotatnikow>(OknoDokumentu(Okno), &n));
    int asked = 0;
    Not()->TemplateChooser = [&](const QString& id) {
        EXPECT_EQ(id, TNotepadsEnvironment::kWzory);
        return ++asked, 30;
    };
    Okno->WpiszTekst(QStringLiteral("Łódź"), gStacjaNadania, 1);
    Okno->StoreDocument();
    // no saved template: nothing asked, nothing written
    n->NowyDokumentWzor(true);
    n->NowyDokumentWzor(false);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Łódź"));
    Okno->WpiszTekst(QStringLiteral("Zabrze"), gStacjaNadania, 1);
    Okno->StoreDocument();
    TNotatnikiDouble::Rows << TNotatnikiDouble::TRow{30, QStringLiteral("Wzór"), TNotepadsEnvironment::kWzory,
                                                     TemplateXml(*Okno->GetDokument())};
    Okno->WpiszTekst(QStringLiteral("Łódź"), gStacjaNadania, 1);
    Okno->StoreDocument();
    n->NowyDokumentWzor(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Zabrze"));
    // without the choice the active template is written, when one is set
    Okno->WpiszTekst(QStringLiteral("Łódź"), gStacjaNadania, 1);
    Okno->StoreDocument();
    // Template 30 exists by now but is not marked active, so without the choice the document keeps
    // "Łódź". Having a template is not enough for it to be written.
    n->NowyDokumentWzor(false);
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Łódź"));
    ServiceLocator::GetService<ITemplatesActiveIds>()->SetId(TNotepadsEnvironment::kWzory, 30);
    n->NowyDokumentWzor(false);
    EXPECT_EQ(Text(gStacjaNadania), QStringLiteral("Zabrze"));
    EXPECT_EQ(asked, 1);
}
