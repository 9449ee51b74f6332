// The notepad window over the stations notepad: its entries read from a
// notepad table double, the counter, the editing states, the name check,
// the page kept with an entry and saving on closing; the eight dialogs'
// data against the shipped field lists, and the window factory.

#include "editor/app/notepads/NotDialogi.h"
#include "editor/app/notepads/uLNotN.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocXml.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvSzablony.h"
#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbExcept.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/db/MemTable.h"
#include "textui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <sstream>

#include "FormsFixture.h"

namespace {

// The notepad table: rows a test puts there; every copy is a new table.
class TNotesDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TNotesDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the work directly; there is nothing to roll back if it throws.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    // The query is ignored and the table is built from Rows as they are at the moment of the call.
    // A test must therefore add its rows before it opens the window.
    TDataSet* GetDataSetCopy(const QString&) override
    {
        auto* t = new TMemTable;
        t->FieldDefs().Add(QStringLiteral("n_id"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("n_nazwa"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_doc_id"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_dane"), ftBlob);
        t->CreateDataSet();
        // The XML goes into the blob field as the raw UTF-8 bytes that Row produced.
        for (const auto& r : Rows)
            t->AppendRecord({Variant(r.Id), Variant(r.Name), Variant(r.Kind), Variant::FromAnsiString(r.Xml)});
        return t;
    }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override {}
    void OnLine() override {}
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
    struct TRow {
        int Id;
        QString Name, Kind;
        QByteArray Xml;
    };
    // Static, because the container creates the double and the tests have no pointer to it. It
    // outlives a test, so SetUp empties it.
    static inline QList<TRow> Rows;
};

// Saving a notepad: the names and the station lines of what was saved.
class TSaveDouble : public TDocumentDataOperation, public virtual IDocumentSaveProcess {
    HB_CLASS(TSaveDouble, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetFileName() override { return QString(); }
    void SetFileName(const QString&) override {}
    // Writes one "name=line" text for each entry, in list order. Field 3 is the LP_1 line that Row
    // fills, so the station KAT gives "KAT=Katowice".
    void Execute() override
    {
        auto* list = dynamic_cast<TDocumentsListTemplates*>(DocumentData());
        // A fatal check returns from Execute alone: the test is marked as failed but its body goes
        // on, with Saved left as it was.
        ASSERT_NE(list, nullptr);
        Saved.clear();
        for (int i = 0; i < list->GetCount(); ++i)
            Saved << list->GetNames(i) + QLatin1Char('=') + list->GetItems(i)->GetStr(3);
    }
    // Static because the factory makes a new process for each request. A test that expects no
    // saving checks that this is still empty.
    static inline QStringList Saved;
};

const QString kStacje = QStringLiteral("Not_Stacje");

// The field list as shipped in the repository sources.
std::unique_ptr<TRvSzablonOpcje> Shipped(const QString& notepadId)
{
    // A file that cannot be opened or parsed gives a null pointer, which the callers check with a
    // fatal assertion before using the list.
    QFile f(QStringLiteral(RV_REPOSITORY_SOURCES "/Aplikacja/Szablony/Dane/%1.xml").arg(notepadId));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = f.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return nullptr;
    auto o = std::make_unique<TRvSzablonOpcje>();
    TPersistent* p = o.get();
    // The document's root element is read into the object made just above, not into a new one, so
    // ownership stays with the unique pointer.
    THbXMLSerializerCore::ObjectDeserializeFromNode(p, doc.document_element());
    return o;
}

const QString kIds[] = {QStringLiteral("Not_Stacje"),   QStringLiteral("Not_Nadawcy"), QStringLiteral("Not_Odbiorcy"),
                        QStringLiteral("Not_Oswiadczenia"), QStringLiteral("Not_Uwagi"), QStringLiteral("Not_Oplaty"),
                        QStringLiteral("Not_Przybory"), QStringLiteral("Not_Towary")};

}  // namespace

// Opens the stations notepad over the table double, answers its questions from a prepared queue
// and records what was asked and saved. Rows and answers have to be in place before the step that
// uses them.
class NotepadWindow : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        RegisterRvDocStoreTypes();
        RegisterRvDocSzablonyTypes();
        RegisterRvAppNotepads();
        RegisterRvSzablonyAktywneTypes();
        // the shipped texts: the questions and the charges table's mask
        GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(QStringLiteral(RV_RESOURCE_FILE)));
        // Both lists are static and would otherwise carry rows and saved entries over from the
        // test before.
        TNotesDouble::Rows.clear();
        TSaveDouble::Saved.clear();
        GlobalContainer().RegisterType<IDane, TNotesDouble>().AsSingleton();
        // The process is registered under the name made for the stations notepad, so it is found
        // for that notepad's saving. Being transient, it is made anew each time.
        GlobalContainer()
            .RegisterFactory<IDocumentSaveProcess>([] { return IPtr<IDocumentSaveProcess>(new TSaveDouble); },
                                                   RvSzablonyZapisProcesName(kStacje))
            .AsTransient();
        // All the shipped field lists are put into the repository before any window is made,
        // because a window checks its data size against its notepad's list.
        for (const QString& id : kIds) {
            std::unique_ptr<TRvSzablonOpcje> o = Shipped(id);
            ASSERT_TRUE(o) << id.toStdString();
            Paths.push_back(std::make_unique<TRvRepoPath>(RV_SZABLONY_DANE_PATH.arg(id), o.get()));
        }
        if (TRvModelEnvironment::Repo()->HasOptions(RV_SZABLONY_AKTYWNE_PATH))
            TRvModelEnvironment::Repo()->DeleteElement(RV_SZABLONY_AKTYWNE_PATH);
    }
    void TearDown() override
    {
        // Some tests make and free their windows themselves and never call Open, so this may be
        // null. The window goes first, then the stored field lists, then the base fixture.
        if (Window)
            Window->Free();
        Window = nullptr;
        Paths.clear();
        FormsTest::TearDown();
    }
    // A station entry as the notepad table keeps it.
    static void Row(int id, const QString& name, const QString& lp1, int page = 0)
    {
        // The page is padded to two characters, so page 1 is written as " 1". The texts go into
        // the attributes unescaped and through chained arg calls, so a test must not pass quotes,
        // ampersands, angle brackets or percent markers with digits.
        TNotesDouble::Rows.push_back(
            {id, name, kStacje,
             QStringLiteral("<Dokument Nazwa=\"%1\" Strona=\"%2\" LP_1=\"%3\"/>").arg(name).arg(page, 2).arg(lp1).toUtf8()});
    }
    // Mode 0 opens the notepad for editing, 1 for choosing an entry.
    TOknoNotatnika* Open(uint8_t mode = 0)
    {
        Window = OknoSzablonu(kStacje, mode);
        // Replaced before the window goes onto the desktop, so no question waits for a real user.
        // The button flags are not kept, but the default is, for the tests that check which answer
        // is proposed.
        Window->Pytanie = [this](const QString& text, uint32_t, uint32_t defaultButton) {
            Asked << text;
            Defaults.push_back(defaultButton);
            // With no answer left the question is cancelled, as if the user had pressed Esc.
            if (FAnswers.empty())
                return uint32_t(cmCancel);
            const uint32_t a = FAnswers.front();
            FAnswers.erase(FAnswers.begin());
            return a;
        };
        DeskTop->Insert(Window);
        Window->Select();
        return Window;
    }
    void Command(uint32_t c)
    {
        TEvent e{};
        e.What = evCommand;
        e.Command = c;
        Window->HandleEvent(e);
    }
    void Key(uint32_t code)
    {
        TEvent e = KeyEv(code);
        Window->HandleEvent(e);
    }
    QString Counter() { return Window->CounterText()->GetText(); }
    // The name input is reached as the current view, so this is useful only just after the command
    // for a new entry or a change. With the focus on a view of another type it gives null.
    TOknoInput* Name() { return dynamic_cast<TOknoInput*>(Window->Current); }
    // Walks the ring of the window's views from Last by Prev until it is back at Last, which makes
    // Last itself the first one checked. The order counts: the tests take index 1 as the LP_1 line
    // and the last element as the station number.
    std::vector<TInputLine*> Inputs()
    {
        std::vector<TInputLine*> out;
        if (TView* last = Window->Last) {
            TView* v = last;
            do {
                if (v->IsKindOf(vkInputLine))
                    out.push_back(static_cast<TInputLine*>(v));
                v = v->Prev();
            } while (v != last);
        }
        return out;
    }
    // The questions answer this, one after the other (then Esc).
    void Answers(std::vector<uint32_t> a) { FAnswers = std::move(a); }
    // The command reached the dialog's own handling (closing goes on).
    bool Closes(uint32_t c)
    {
        // Reports whether the window agreed to close. The window is not freed by this, so a test
        // can refuse once, try again or go on editing afterwards.
        TEvent e{};
        e.What = evCommand;
        e.Command = c;
        e.InfoPtr = nullptr;
        // A dialog ends itself on such a command only while it is modal, and here it was merely
        // inserted into the desktop. Without this state EndState would not be set.
        static_cast<TView*>(Window)->SetState(sfModal, true);
        Window->HandleEvent(e);
        // Both signs are needed: the event was used up, and the end state is the command that was
        // sent.
        return e.What == evNothing && Window->EndState == c;
    }
    TListBoxIntf* List() { return Window->ListBox(); }
    TInputLine* Lp1() { return Inputs()[1]; }
    std::vector<uint32_t> FAnswers;
    QStringList Asked;
    // One default for each question, in the same order as Asked.
    std::vector<uint32_t> Defaults;
    TOknoNotatnika* Window = nullptr;
    // Holds the stored field lists for the length of a test; cleared after the window is gone.
    std::vector<std::unique_ptr<TRvRepoPath>> Paths;
};

TEST_F(NotepadWindow, AnEmptyNotepadShowsZeroOfZeroAndOffersOnlyNew)
{
    Open(0);
    // Each number is padded to three characters, which gives the two leading spaces.
    EXPECT_EQ(Counter(), QStringLiteral("  0/  0"));
    EXPECT_EQ(Window->GetTitle(100), QStringLiteral("Edycja notatnika stacji"));
    EXPECT_EQ(Window->HelpCtx, 527u);
    for (TInputLine* in : Inputs()) {
        // While the notepad is only being browsed the inputs cannot take the focus, so an entry is
        // not changed by chance.
        EXPECT_FALSE(in->GetOption(ofSelectable));
        EXPECT_TRUE(in->Data.isEmpty());
    }
    // The state of a command belongs to the whole program, not to the window, which is why it is
    // asked from TView.
    EXPECT_FALSE(TView::CommandEnabled(cmNotatnikModyfikuj));
    EXPECT_FALSE(TView::CommandEnabled(cmNotatnikUsun));
    EXPECT_TRUE(Window->ChooseButton()->GetState(sfVisible) == false);
}

TEST_F(NotepadWindow, EntriesAreListedByNameAndTheFocusedOneShownOnItsOwnPage)
{
    // The rows are added in the wrong order on purpose of the check: KAT, added second, must come
    // first in the list. Its id 5 must move with it, since ids and list positions are independent.
    Row(7, QStringLiteral("ZAB"), QStringLiteral("Zabrze"));
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"), 1);
    Open(0);
    EXPECT_EQ(Counter(), QStringLiteral("  1/  2"));
    EXPECT_EQ(Window->Entries()->GetNames(0), QStringLiteral("KAT"));
    EXPECT_EQ(Window->FocusedEntryId(), 5);
    // KAT was last taken over on its "CIM " page
    EXPECT_EQ(Window->PageControl->GetCurrentPage(), 1);
    EXPECT_EQ(Lp1()->Data, QStringLiteral("Katowice"));
    // Moving the focus is enough to change the counter, the inputs and the page; no further event
    // is sent. ZAB was stored with page 0, so the window leaves page 1.
    List()->FocusItem(1);
    EXPECT_EQ(Counter(), QStringLiteral("  2/  2"));
    EXPECT_EQ(Lp1()->Data, QStringLiteral("Zabrze"));
    EXPECT_EQ(Window->PageControl->GetCurrentPage(), 0);
    EXPECT_EQ(Window->FocusedEntryId(), 7);
    EXPECT_TRUE(TView::CommandEnabled(cmNotatnikModyfikuj));
    EXPECT_TRUE(TView::CommandEnabled(cmNotatnikUsun));
}

TEST_F(NotepadWindow, ANewEntryLeftWithEscIsGoneButClosingStillAsksToSave)
{
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"));
    Open(0);
    // The new entry is in the list from this moment under a placeholder name, which is why the
    // counter already shows two entries.
    Command(cmNotatnikNowy);
    EXPECT_EQ(Window->State(), TOknoNotatnika::stNowy);
    EXPECT_EQ(Counter(), QStringLiteral("  1/  2"));  // "<Nowa pozycja>" sorts first
    EXPECT_TRUE(Window->Current->IsKindOf(vkInputLine));
    EXPECT_TRUE(Lp1()->GetOption(ofSelectable));
    EXPECT_EQ(Window->PageControl->GetCurrentPage(), 0);
    Type(Window, QStringLiteral("GLI"));
    Key(kbEsc);
    EXPECT_EQ(Window->State(), TOknoNotatnika::stPrzegladanie);
    EXPECT_EQ(Window->Entries()->GetCount(), 1);
    EXPECT_EQ(Window->Current, List());
    EXPECT_EQ(Counter(), QStringLiteral("  1/  1"));
    EXPECT_FALSE(Lp1()->GetOption(ofSelectable));
    EXPECT_EQ(Window->Entries()->GetNames(0), QStringLiteral("KAT"));
    // Adding the entry marked the notepad as changed, and dropping it does not take the mark back,
    // although the entries are the same as at the start.
    EXPECT_TRUE(Window->Modified());
    // Esc to the question keeps the window open; No closes without saving
    EXPECT_FALSE(Closes(cmOK));
    Answers({cmNo});
    EXPECT_TRUE(Closes(cmOK));
    // Two equal questions, one for each attempt to close: the first was cancelled for lack of an
    // answer, the second answered with No.
    EXPECT_EQ(Asked, QStringList(2, QStringLiteral("Notatnik został zmieniony. Czy zapisać zmiany?")));
    EXPECT_EQ(Defaults.back(), mfYesButton);
    EXPECT_TRUE(TSaveDouble::Saved.isEmpty());
}

TEST_F(NotepadWindow, ANewEntryIsTakenOverWhenTheFocusLeavesAndSavedOnClosing)
{
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"));
    Open(0);
    Command(cmNotatnikNowy);
    Type(Window, QStringLiteral("ZAB"));
    Key(kbEnter);  // the next input: the LP page's first line
    EXPECT_EQ(Window->Current, Lp1());
    Type(Window, QStringLiteral("Zabrze"));
    // Leaving the inputs for the list ends the editing and takes the entry over, with no separate
    // command to confirm it.
    List()->Focus();
    EXPECT_EQ(Window->State(), TOknoNotatnika::stPrzegladanie);
    // The entry is sorted in by its typed name: ZAB lands behind KAT at index 1, and the focus
    // follows it, so the counter shows 2 of 2.
    EXPECT_EQ(Window->Entries()->GetNames(1), QStringLiteral("ZAB"));
    EXPECT_EQ(Counter(), QStringLiteral("  2/  2"));
    Answers({cmYes});
    EXPECT_TRUE(Closes(cmOK));
    // The saved lines follow the list's order by name and hold the untouched entry as well as the
    // new one.
    EXPECT_EQ(TSaveDouble::Saved, QStringList({QStringLiteral("KAT=Katowice"), QStringLiteral("ZAB=Zabrze")}));
}

TEST_F(NotepadWindow, ANameOnlyDifferingInCaseIsRefusedAndAnUnchangedNotepadClosesAtOnce)
{
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"));
    Open(0);
    // Nothing has been changed yet, so no question is asked. The window still exists after this
    // and is used for the rest of the test.
    EXPECT_TRUE(Closes(cmCancel));
    EXPECT_TRUE(Asked.isEmpty());
    Command(cmNotatnikNowy);
    Type(Window, QStringLiteral("kat"));
    try {
        // A repeated name is reported by an exception with the text for the user, not by a false
        // result, so passing this line at all is a failure.
        Name()->Valid(cmReleasedFocus);
        FAIL() << "a repeated name passed";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Nazwa: kat jest użyta dla innej pozycji notatnika.\rWpisz inną nazwę pozycji."));
    }
    // the entry's own name is no repetition
    Key(kbEsc);
    Command(cmNotatnikModyfikuj);
    EXPECT_EQ(Window->State(), TOknoNotatnika::stModyfikacja);
    // The name is compared with the other entries. If the entry being changed were included, an
    // unchanged KAT would be refused as its own repetition.
    EXPECT_TRUE(Name()->Valid(cmReleasedFocus));
}

TEST_F(NotepadWindow, DeletingAsksWithNoAsTheDefault)
{
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"));
    Row(7, QStringLiteral("ZAB"), QStringLiteral("Zabrze"));
    Open(0);
    // The key does not delete by itself; it only posts the command. The test takes it out of the
    // queue and then sends the command to the window directly.
    Key(kbDel);  // becomes command 213 through the program's queue
    TEvent posted = TakePosted();
    EXPECT_EQ(posted.Command, cmNotatnikUsun);
    Answers({cmNo});
    // With No the entry stays, and the same command is sent again below with Yes.
    Command(cmNotatnikUsun);
    EXPECT_EQ(Window->Entries()->GetCount(), 2);
    EXPECT_EQ(Defaults.back(), mfNoButton);
    Answers({cmYes});
    Command(cmNotatnikUsun);
    EXPECT_EQ(Window->Entries()->GetCount(), 1);
    EXPECT_EQ(Counter(), QStringLiteral("  1/  1"));
    // KAT was the focused entry. Once it is deleted, ZAB moves up to first place and its data must
    // replace the deleted entry's in the inputs.
    EXPECT_EQ(Lp1()->Data, QStringLiteral("Zabrze"));
    EXPECT_EQ(Asked.front(), QStringLiteral("Czy usunąć bieżącą pozycję notatnika?"));
}

TEST_F(NotepadWindow, ChoosingShowsOnlyChooseAndCancelAndADoubleClickChooses)
{
    Row(5, QStringLiteral("KAT"), QStringLiteral("Katowice"));
    Open(1);
    EXPECT_EQ(Window->GetTitle(100), QStringLiteral("Wybór z notatnika stacji"));
    EXPECT_EQ(Window->HelpCtx, 901u);
    // Counting the visible buttons, and then checking the two by name, shows that no editing
    // button is left on screen in this mode.
    int shown = 0;
    Window->ForEach([&shown](TView* v) {
        if (v->IsKindOf(vkButton) && v->GetState(sfVisible))
            ++shown;
    });
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(Window->ChooseButton()->GetState(sfVisible));
    EXPECT_TRUE(Window->CancelButton()->GetState(sfVisible));
    TEvent e = Broadcast(cmListItemDoubleClick, List());
    Window->HandleEvent(e);
    // The double click ends in a posted cmOK, so choosing goes the same way as the button.
    EXPECT_EQ(TakePosted().Command, cmOK);
}

TEST_F(NotepadWindow, TheStationNumberTakesUpToEightDigitsOrNothing)
{
    Open(0);
    Command(cmNotatnikNowy);
    // The station number is the last input in the order given by Inputs(). A new entry is begun
    // first, as the notepad is empty.
    TInputLine* number = Inputs().back();
    ASSERT_NE(number->Validator, nullptr);
    // The limit lies between 99999999, which has eight digits, and 100000000, which has nine.
    // Empty text passes because the number may be left out.
    struct {
        const char* Text;
        bool Valid;
    } cases[] = {{"", true}, {"0", true}, {"99999999", true}, {"12a", false}, {"100000000", false}};
    for (const auto& c : cases)
        EXPECT_EQ(number->Validator->IsValid(QString::fromLatin1(c.Text)), c.Valid) << c.Text;
}

TEST_F(NotepadWindow, ThePageIsRememberedPerNotepadAndKind)
{
    Open(1);
    Window->PageControl->SetCurrentPage(2);
    // The setting's key is made of the notepad's id and the document kind, with the space turned
    // into an underscore, and the value is the page number as text.
    Window->StorePage(QStringLiteral("List przewozowy"));
    EXPECT_EQ(UstawieniaRv().Values(QStringLiteral("Not_Stacje_List_przewozowy")), QStringLiteral("2"));
    // Set back to 0 so that the two restores differ: a kind with no stored page leaves the page
    // alone, the stored one brings page 2 back.
    Window->PageControl->SetCurrentPage(0);
    Window->RestorePage(QStringLiteral("List przewozowy CIM"));
    EXPECT_EQ(Window->PageControl->GetCurrentPage(), 0);
    Window->RestorePage(QStringLiteral("List przewozowy"));
    EXPECT_EQ(Window->PageControl->GetCurrentPage(), 2);
    // The setting would otherwise remain for the tests that follow, so it is emptied here.
    UstawieniaRv().SetValue(QStringLiteral("Not_Stacje_List_przewozowy"), QString());
}

// Every notepad's window carries the data of its shipped field list: the
// same fields, lengths and order, the name and the page field included.
TEST_F(NotepadWindow, EachDialogsDataMatchesItsShippedFieldList)
{
    // Kind 4 is left out, because no notepad has that number.
    const uint8_t kinds[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (uint8_t kind : kinds) {
        const TNotatnikOpis opis = NotatnikOpis(kind);
        std::unique_ptr<TRvSzablonOpcje> shipped = Shipped(opis.Id);
        ASSERT_TRUE(shipped) << opis.Id.toStdString();
        EXPECT_EQ(shipped->Id(), opis.Id);
        const auto expected = NotatnikPolaOpisu(opis);
        // A fatal check, since the loop below uses the shipped list's count to index the expected
        // fields.
        ASSERT_EQ(shipped->Pola()->Count(), int(expected.size())) << opis.Id.toStdString();
        for (int i = 0; i < shipped->Pola()->Count(); ++i) {
            EXPECT_EQ(shipped->Pola()->GetItems(i)->Nazwa(), expected[size_t(i)].first) << opis.Id.toStdString() << i;
            EXPECT_EQ(shipped->Pola()->GetItems(i)->Rozmiar(), expected[size_t(i)].second) << opis.Id.toStdString() << i;
        }
        // the window builds (its data size is checked against the list) in each mode
        for (uint8_t mode : {0, 1, 2}) {
            // These windows are never put on the desktop and do not go into the fixture's Window,
            // so each is freed at the end of its pass.
            TOknoNotatnika* w = OknoSzablonu_2(kind, mode);
            EXPECT_EQ(w->GetTitle(100), opis.Titles[mode]);
            // Choosing has the help context 901 for all the notepads, while the other two modes
            // have their own number in each description.
            EXPECT_EQ(w->HelpCtx, mode == 0 ? opis.Help0 : mode == 1 ? 901u : opis.Help2);
            // The two sizes come from different sources, the window's own views and the layout
            // computed from the shipped list. A field added to one side alone shows up here.
            EXPECT_EQ(w->DataSize(), RvSzablonLayout(*shipped)->DataBufferSize(false));
            w->Free();
        }
    }
    // the senders have one input more on their "LP " page than the consignees
    EXPECT_EQ(NotatnikPolaOpisu(NotatnikOpis(1)).size(), NotatnikPolaOpisu(NotatnikOpis(2)).size() + 1);
}

TEST_F(NotepadWindow, TheFactoryFindsTheNotepadByIdInAnyCaseOrByKind)
{
    TOknoNotatnika* w = OknoSzablonu(QStringLiteral("not_towary"), 1);
    EXPECT_NE(dynamic_cast<TOknoNotatnikaTowarow*>(w), nullptr);
    EXPECT_EQ(w->Mode(), 1);
    EXPECT_EQ(w->GetTitle(100), QStringLiteral("Wybór z notatnika towarów"));
    w->Free();
    // The kind arrives with 128 added, as 136, and must still find the window of kind 8.
    w = OknoSzablonu_2(128 + 8, 0);
    EXPECT_NE(dynamic_cast<TOknoNotatnikaTowarow*>(w), nullptr);
    w->Free();
    const struct {
        uint8_t Kind;
        const char* Id;
    } kinds[] = {{0, "Not_Stacje"}, {1, "Not_Nadawcy"}, {2, "Not_Odbiorcy"}, {3, "Not_Oswiadczenia"}, {4, ""},
                 {5, "Not_Uwagi"},  {6, "Not_Oplaty"},  {7, "Not_Przybory"},  {8, "Not_Towary"}};
    for (const auto& k : kinds)
        EXPECT_EQ(SzablonRodzajId(k.Kind), QString::fromLatin1(k.Id)) << int(k.Kind);
    // The first pair is asked for by kind and the second by id, where -1 merely marks the other
    // branch. In both cases the message must end with the id given here.
    for (const auto& [kind, id] : std::vector<std::pair<int, QString>>{{4, QString()}, {-1, QStringLiteral("Not_Nic")}}) {
        try {
            if (kind == 4)
                OknoSzablonu_2(4, 2);
            else
                OknoSzablonu(id, 0);
            // Reached only if the factory returned a window. FAIL leaves the test function without
            // throwing, so the handler below does not hide it.
            FAIL() << "no window expected";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono okna do obsługi notatnika o identyfikatorze: %1").arg(id));
        }
    }
}

// The shipped entry writers name only fields the notepad's entries have,
// and the shipped choosers only notepads that have a window.
TEST_F(NotepadWindow, ShippedWritersAndChoosersNameExistingFieldsAndNotepads)
{
    // The directory has one folder for each document kind, and in it one file for each notepad,
    // named by the notepad's id.
    const QDir wpis(QStringLiteral(RV_REPOSITORY_SOURCES "/Aplikacja/Szablony/Wpis"));
    int writers = 0;
    for (const QString& kind : wpis.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo& f : QDir(wpis.filePath(kind)).entryInfoList({QStringLiteral("*.xml")})) {
            const QString notepad = f.completeBaseName();
            // The file name is turned back into a kind by trying the numbers 0 to 8. If none fits,
            // k stays -1 and the check below names the file.
            int k = -1;
            for (uint8_t i = 0; i < 9; ++i)
                if (SzablonRodzajId(i) == notepad)
                    k = i;
            ASSERT_GE(k, 0) << notepad.toStdString();
            QStringList names;
            for (const auto& [name, length] : NotatnikPolaOpisu(NotatnikOpis(k)))
                names << name;
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(f.filePath().toLocal8Bit().constData())) << f.filePath().toStdString();
            for (pugi::xpath_node x : doc.select_nodes("//Expression")) {
                QString e = QString::fromUtf8(x.node().text().get());
                // Quoted texts are removed first, because words inside them would otherwise be
                // taken for field names.
                e.remove(QRegularExpression(QStringLiteral("'[^']*'")));
                // Takes each identifier that is not followed by an opening bracket, so function
                // names are passed over: in Trim(LP_1) only LP_1 is left. The word boundary before
                // the look-ahead keeps the match from shrinking to "Tri" and passing that way.
                const QRegularExpression word(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\b(?!\\s*\\()"));
                for (auto m = word.globalMatch(e); m.hasNext();) {
                    const QString name = m.next().captured(1);
                    EXPECT_TRUE(names.contains(name)) << kind.toStdString() << "/" << notepad.toStdString() << ": "
                                                      << name.toStdString();
                }
            }
            ++writers;
        }
    }
    // With a wrong path or an empty directory the loops would check nothing and the test would
    // pass, so at least one writer must have been read.
    EXPECT_GT(writers, 0);
    const QDir wybor(QStringLiteral(RV_REPOSITORY_SOURCES "/Aplikacja/Szablony/Wybór"));
    for (const QFileInfo& f : wybor.entryInfoList({QStringLiteral("*.xml")})) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(f.filePath().toLocal8Bit().constData()));
        // A chooser's file is named after the document it serves, so the first DokumentId inside
        // must equal the file name.
        EXPECT_EQ(QString::fromUtf8(doc.select_node("//DokumentId").node().text().get()), f.completeBaseName());
        for (pugi::xpath_node x : doc.select_nodes("//SzablonId")) {
            // An id without a window makes the factory throw, which fails the test, so no separate
            // check of the result is needed. Mode 1 is the one for choosing.
            TOknoNotatnika* w = OknoSzablonu(QString::fromUtf8(x.node().text().get()), 1);
            w->Free();
        }
    }
}
