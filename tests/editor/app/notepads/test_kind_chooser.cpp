// The document-kind chooser of a new document over the test catalogue: its
// size on the desktop, the kind of the record focused, the kind's saved
// templates with its active one selected, and the active templates stored
// on OK only for the kinds looked at.

#include "editor/app/RodzajDok.h"
#include "editor/app/notepads/uRvSzablonyAktywne.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "platform/db/MemTable.h"

#include "FormsFixture.h"

namespace {

// The template rows of the test kind ("Wz_TEST3").
class TTemplatesDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TTemplatesDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // The work runs at once and with no transaction behind it, so an exception thrown inside goes
    // straight on to the caller.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    // The query text is ignored and each call builds a new table, so a change made to one copy
    // does not show in the next.
    TDataSet* GetDataSetCopy(const QString&) override
    {
        auto* t = new TMemTable;
        t->FieldDefs().Add(QStringLiteral("n_id"), ftInteger);
        t->FieldDefs().Add(QStringLiteral("n_nazwa"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_doc_id"), ftString, 40);
        t->FieldDefs().Add(QStringLiteral("n_dane"), ftBlob);
        t->CreateDataSet();
        // The rows are appended with B before A, while the dialog is expected to list A first. A
        // list left in table order would therefore fail the check of entry 1.
        t->AppendRecord({Variant(31), Variant(QStringLiteral("Wzór B")), Variant(QStringLiteral("Wz_TEST3")), Variant()});
        t->AppendRecord({Variant(30), Variant(QStringLiteral("Wzór A")), Variant(QStringLiteral("Wz_TEST3")), Variant()});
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

}  // namespace

// Opens the chooser with a given record, drives it with events made by hand and reads back its
// lists. TEST3 is the kind with the double's templates; TEST4 stands by to show that a kind nobody
// looked at is left alone.
class KindChooser : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        RegisterRvSzablonyAktywneTypes();
        GlobalContainer().RegisterType<IDane, TTemplatesDouble>().AsSingleton();
        // Active templates stored by an earlier test are removed, since one test expects the list
        // to start on item 0 for want of an active template.
        if (TRvModelEnvironment::Repo()->HasOptions(RV_SZABLONY_AKTYWNE_PATH))
            TRvModelEnvironment::Repo()->DeleteElement(RV_SZABLONY_AKTYWNE_PATH);
        // a second kind that keeps templates too, never looked at below
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        // A fatal failure here ends SetUp and the test body is not run, but TearDown still is.
        // That is why TearDown has to cope with members that were never set.
        ASSERT_NE(catalogue, nullptr);
        // A negative index means the kind is missing. Looking first keeps a catalogue that already
        // holds TEST4 from getting it twice.
        if (catalogue->Dokumenty().IndexOfDokumentId(QStringLiteral("TEST4")) < 0) {
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            item->SetDokumentId(QStringLiteral("TEST4"));
            item->Nazwa = QStringLiteral("Drugi formularz");
            item->SzablonyId = QStringLiteral("Wz_TEST4");
        }
        TEST3 = catalogue->Dokumenty().ItemByDokumentId(QStringLiteral("TEST3"));
        // The double's rows carry Wz_TEST3, so the tests make sense only while the catalogue ties
        // TEST3 to that same template id.
        ASSERT_TRUE(TEST3->Szablony && TEST3->SzablonyId == QStringLiteral("Wz_TEST3"));
        Active = ServiceLocator::GetService<ITemplatesActiveIds>();
    }
    void TearDown() override
    {
        // Dialog is null in a test that never calls Open, such as the one checking the bounds.
        // When there is one, it goes before the fixture's base is torn down.
        if (Dialog)
            Dialog->Free();
        Active = nullptr;
        FormsTest::TearDown();
    }
    // The record is handed over before the dialog is put on the desktop, and an empty event
    // follows. Without that event the entry list would not yet belong to the focused kind when a
    // test reads it.
    TRodzajDokumentuDialog* Open(uint16_t hash, uint16_t options = 0)
    {
        Dialog = new TRodzajDokumentuDialog;
        TRodzajDokumentuRec rec{hash, options};
        Dialog->SetData(&rec);
        DeskTop->Insert(Dialog);
        TEvent e{};
        Dialog->HandleEvent(e);  // the first event shows the focused kind's entries
        return Dialog;
    }
    // The position is that of the kind in Rodzaje(), which the tests also use as the item number
    // in the list of kinds. A missing id gives -1, the same value the list has when nothing is
    // focused.
    int IndexOf(const QString& id) const
    {
        const auto& r = Dialog->Rodzaje();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].DokumentId == id)
                return int(i);
        return -1;
    }
    QString Entry(int i) { return Dialog->ListaPozycji()->GetText(i, 40).trimmed(); }
    TRodzajDokumentuRec Data()
    {
        TRodzajDokumentuRec rec{};
        Dialog->GetData(&rec);
        return rec;
    }
    // The command goes directly to the dialog and not through the program's queue, so its effects
    // can be checked as soon as this returns.
    void Ok()
    {
        TEvent e{};
        e.What = evCommand;
        e.Command = cmOK;
        Dialog->HandleEvent(e);
    }
    TRodzajDokumentuDialog* Dialog = nullptr;
    // Looked up in the catalogue by SetUp and not freed by the fixture.
    TRvDokumentInfoItem* TEST3 = nullptr;
    IPtr<ITemplatesActiveIds> Active;
};

// The cases fit a right edge of width less 6, held between 75 and 96: 100 gives 94, 80 would give
// 74 and is raised to 75, 120 would give 114 and is cut to 96. The bottom fits height less 6 but
// at least 22: 40 gives 34, while 23 and 10 both give 22.
TEST_F(KindChooser, TheRightEdgeFollowsTheDesktopWidthWithinItsLimits)
{
    const struct {
        int W, H, Right, Bottom;
    } cases[] = {{80, 23, 75, 22}, {120, 40, 96, 34}, {100, 30, 94, 24}, {60, 10, 75, 22}};
    for (const auto& c : cases) {
        const TRect r = TRodzajDokumentuDialog::Granice({c.W, c.H});
        EXPECT_EQ(r.A.X, 1);
        EXPECT_EQ(r.B.X, c.Right) << c.W;
        EXPECT_EQ(r.B.Y, c.Bottom) << c.H;
    }
}

TEST_F(KindChooser, TheRecordsKindIsFocusedWithItsActiveTemplateSelected)
{
    // Stored before the dialog is opened, because the selection is expected to come from the
    // active id the dialog finds then.
    Active->SetId(QStringLiteral("Wz_TEST3"), 31);
    Open(TEST3->DokumentIdHash(), 1);
    EXPECT_EQ(Dialog->ListaRodzajow()->Focused, IndexOf(QStringLiteral("TEST3")));
    EXPECT_EQ(Dialog->Opcje()->Value, 1u);
    // Two template rows and the leading "< Brak >" make three items, so a template's item number
    // is one more than its place among the templates.
    ASSERT_EQ(Dialog->ListaPozycji()->Range, 3);
    EXPECT_EQ(Entry(0), QStringLiteral("< Brak >"));
    EXPECT_EQ(Entry(1), QStringLiteral("Wzór A"));
    EXPECT_EQ(Dialog->ListaPozycji()->Focused, 2);  // "Wzór B", id 31
    // item 0 clears the kind's active template; the other kind keeps its own
    Active->SetId(QStringLiteral("Wz_TEST4"), 44);
    Dialog->ListaPozycji()->FocusItem(0);
    Ok();
    EXPECT_EQ(Active->GetId(QStringLiteral("Wz_TEST3")), 0);
    // The 44 was stored while the dialog was already open. An OK that wrote back all kinds, and
    // not just those looked at, would have replaced it.
    EXPECT_EQ(Active->GetId(QStringLiteral("Wz_TEST4")), 44);
    EXPECT_EQ(Data().Hash, TEST3->DokumentIdHash());
}

TEST_F(KindChooser, AKindThatIsGoneFocusesNoneAndOkGivesTheKindTheUserFocused)
{
    // The test relies on no kind in the catalogue having this hash. With nothing focused the
    // record's hash comes back unchanged, so a document of a vanished kind does not silently
    // become another one.
    Open(0xBEEF);
    EXPECT_EQ(Dialog->ListaRodzajow()->Focused, -1);
    EXPECT_EQ(Dialog->ListaPozycji()->Range, 0);
    EXPECT_EQ(Data().Hash, 0xBEEF);
    const int i = IndexOf(QStringLiteral("TEST3"));
    Dialog->ListaRodzajow()->FocusItem(i);
    EXPECT_EQ(Dialog->ListaPozycji()->Range, 3);
    EXPECT_EQ(Dialog->ListaPozycji()->Focused, 0);  // no active template yet
    Dialog->ListaPozycji()->FocusItem(1);
    // The choice moves from the list into the kind's Wybrany when the list reports that it lost
    // the focus. Item 1 is "Wzór A", hence the id 30 checked next.
    TEvent released = Broadcast(cmReleasedFocus, Dialog->ListaPozycji());
    Dialog->HandleEvent(released);
    EXPECT_EQ(Dialog->Rodzaje()[size_t(i)].Wybrany, 30);
    Ok();
    EXPECT_EQ(Active->GetId(QStringLiteral("Wz_TEST3")), 30);
    EXPECT_EQ(Data().Hash, TEST3->DokumentIdHash());
}

TEST_F(KindChooser, AKindWithoutTemplatesShowsAnEmptyListAndADoubleClickIsOk)
{
    TRvDokumentInfoItem* plain = nullptr;
    // The loop does not stop at the first match, so the last kind without templates is the one
    // used. If there is none, one is added below.
    for (int i = 0; i < RvDokumentyInfo()->Dokumenty().Count(); ++i)
        if (RvDokumentyInfo()->Dokumenty().Items(i)->SzablonyId.isEmpty())
            plain = RvDokumentyInfo()->Dokumenty().Items(i);
    if (!plain) {
        plain = RvDokumentyInfo()->Dokumenty().Add();
        plain->SetDokumentId(QStringLiteral("TEST5"));
        plain->Nazwa = QStringLiteral("Bez wzorów");
    }
    Open(plain->DokumentIdHash());
    EXPECT_EQ(Dialog->ListaPozycji()->Range, 0);
    EXPECT_EQ(Dialog->Rodzaje()[size_t(Dialog->ListaRodzajow()->Focused)].Wybrany, 0);
    // The double click is broadcast with the list of kinds as its source. The dialog answers by
    // posting cmOK, so the test looks for the command in the queue and not for a closed dialog.
    TEvent e = Broadcast(cmListItemDoubleClick, Dialog->ListaRodzajow());
    Dialog->HandleEvent(e);
    EXPECT_EQ(TakePosted().Command, cmOK);
}
