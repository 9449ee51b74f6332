// The paths dialog over a memory console: its layout, filling from and
// writing back to the folder options, and the folder choice by its dialog
// process.

#include "editor/processes/uRvSciezkiDialog.h"

#include "editor/model/RvAppDoubles.h"
#include "framework/HbTestFolders.h"
#include "textui/Controls.h"
#include "textui/DialogFixture.h"

#include <algorithm>

namespace {

// Holds the dialog together with the options it edits and a test double for the folder choice. The
// dialog works on Opcje through a pointer, so Opcje must outlive it; TearDown frees the dialog
// while the fixture's members still exist.
class SciezkiDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        RegisterControlsTypes();
        DialogTest::SetUp();
        // The double is registered under the id of the folder choice, so a button or key in the
        // dialog ends in the OnExecute that the test has set.
        Wybor = Repo.Add(RvProcesWyborFolderu);
        // The values differ in kind on purpose: a folder with a macro and a backslash, a
        // connection text, an empty value, and folders with and without a closing slash. Each
        // takes its own way through the display and the write back.
        Opcje.SetDokumenty("%APPDIR%\\Dok");
        Opcje.SetBazaDanych1("Database=lp.fdb;User=SYSDBA");
        Opcje.SetBazaDanych2("");
        Opcje.SetEksporty("/srv/eksport/");
        Opcje.SetWydruki("/srv/wydruki");
        D = new TSciezkiDialog;
        D->SetOpcjeSciezki(&Opcje);
    }
    void TearDown() override
    {
        D->Free();
        DialogTest::TearDown();
    }
    // Collects the dialog's views so that tests can look for buttons and labels by type, without
    // relying on the order in which they were inserted.
    std::vector<TView*> Views()
    {
        std::vector<TView*> v;
        D->ForEach([&](TView* p) { v.push_back(p); });
        return v;
    }
    TEvent Command(uint32_t c)
    {
        // Zeroed first, so that the fields a command does not use hold no stray values.
        TEvent e{};
        e.What = evCommand;
        e.Command = c;
        return e;
    }

    THbTestFolders Folders;
    TTestRepositoryScope Repo;
    TTestDialogProcess* Wybor = nullptr;
    TRvOpcjeSciezki Opcje;
    TSciezkiDialog* D = nullptr;
};

TEST_F(SciezkiDialogTest, LayoutOfTheRowsAndButtons)
{
    EXPECT_EQ(D->Title, "Ścieżki dostępu");
    EXPECT_EQ(D->HelpCtx, 553u);
    EXPECT_EQ(D->Options & ofCentered, ofCentered);
    struct TButtonCase {
        QString Title;
        uint32_t Command;
        TRect Bounds;
    };
    // The second corner lies just outside the rectangle, so an input line from y 3 to y 4 is one
    // row high and a button from y 3 to y 5 is two.
    auto r = [](int ax, int ay, int bx, int by) { return TRect{{ax, ay}, {bx, by}}; };
    const TButtonCase buttons[] = {
        {"↓", 3417, r(61, 3, 66, 5)},    {"↓", 3418, r(61, 6, 66, 8)},     {"↓", 3419, r(61, 9, 66, 11)},
        {"↓", 3420, r(61, 12, 66, 14)},  {"↓", 3421, r(61, 15, 66, 17)},   {"O~K~", cmOK, r(31, 18, 41, 20)},
        {"An~u~luj", cmCancel, r(43, 18, 53, 20)}, {"Po~m~oc", 9, r(55, 18, 65, 20)},
    };
    std::vector<TButton*> found;
    std::vector<TLabel*> labels;
    for (TView* v : Views()) {
        if (auto* b = dynamic_cast<TButton*>(v))
            found.push_back(b);
        if (auto* l = dynamic_cast<TLabel*>(v))
            labels.push_back(l);
    }
    // The count is asserted before the search by command; together they rule out both a missing
    // button and an extra one.
    ASSERT_EQ(found.size(), std::size(buttons));
    for (const TButtonCase& c : buttons) {
        auto it = std::find_if(found.begin(), found.end(), [&](TButton* b) { return b->Command == c.Command; });
        ASSERT_NE(it, found.end()) << c.Command;
        EXPECT_EQ((*it)->Title, c.Title) << c.Command;
        EXPECT_EQ((*it)->GetBounds(), c.Bounds) << c.Command;
        // Checked for each button, so the test also fails if a second button becomes the default.
        EXPECT_EQ(((*it)->Flags & bfDefault) != 0, c.Command == cmOK);
    }
    const QString texts[5] = {"Dla ~p~lików danych:", "Dla głównej ~b~azy danych:", "Dla d~r~ugiej bazy danych:",
                              "Dla ~d~ruku do pliku:", "Dla eksportu ~d~okumentów:"};
    const int right[5] = {20, 26, 26, 21, 25};
    ASSERT_EQ(labels.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // A label is found by the line it is linked to, which checks the link as well as the text.
        auto it = std::find_if(labels.begin(), labels.end(), [&](TLabel* l) { return l->Link == D->Linie[size_t(i)]; });
        ASSERT_NE(it, labels.end()) << i;
        EXPECT_EQ((*it)->Text, texts[i]);
        // Rows are three screen lines apart. For i = 2 the label is at y 8, its input line at y 9,
        // and the button in the table for that row also starts at y 9.
        EXPECT_EQ((*it)->GetBounds(), r(1, 2 + 3 * i, right[i], 3 + 3 * i));
        EXPECT_EQ(D->Linie[size_t(i)]->GetBounds(), r(2, 3 + 3 * i, 61, 4 + 3 * i));
        EXPECT_EQ(D->Linie[size_t(i)]->MaxLen, 250);
    }
}

TEST_F(SciezkiDialogTest, LinesShowTheResolvedFoldersAndOKStoresThemAsTyped)
{
    // The macro is replaced by the test's application folder, the backslash becomes a slash and a
    // closing slash is added.
    EXPECT_EQ(D->Linie[0]->Data, Folders.Path("app/Dok/"));
    EXPECT_EQ(D->Linie[1]->Data, "Database=lp.fdb;User=SYSDBA") << "a connection text as it is";
    EXPECT_EQ(D->Linie[2]->Data, "");
    EXPECT_EQ(D->Linie[4]->Data, "/srv/wydruki/");

    D->Linie[2]->Data = "%APPDIR%\\Druga";
    TEvent cancel = Command(cmCancel);
    // The event goes straight to the dialog, which is not running modally, so the same dialog can
    // take OK afterwards.
    D->HandleEvent(cancel);
    EXPECT_EQ(Opcje.BazaDanych2(), "") << "Cancel leaves the options alone";
    EXPECT_EQ(Opcje.Dokumenty(), "%APPDIR%\\Dok");

    TEvent ok = Command(cmOK);
    D->HandleEvent(ok);
    EXPECT_EQ(Opcje.BazaDanych2(), "%APPDIR%\\Druga") << "as typed, unresolved";
    // OK writes every line back, including those nobody edited. The macro form is therefore
    // replaced by the resolved folder that the line was showing.
    EXPECT_EQ(Opcje.Dokumenty(), Folders.Path("app/Dok/"));
    EXPECT_EQ(Opcje.BazaDanych1(), "Database=lp.fdb;User=SYSDBA");
    EXPECT_EQ(Opcje.Wydruki(), "/srv/wydruki/");
}

TEST_F(SciezkiDialogTest, TheRowButtonChoosesAFolderStartingFromTheLine)
{
    QString started;
    Wybor->OnExecute = [&](TTestDialogDane& d) {
        // The choice starts from the text in the line, even when that is a connection text and no
        // folder. The double keeps it for the check below and then answers with a new folder;
        // Result tells the dialog whether to take it.
        started = d.Folder;
        d.Folder = "/srv/nowa/";
        d.Result = true;
    };
    TEvent e = Command(cmSciezkaBazaDanych1);
    D->HandleEvent(e);
    // The command is used up by the dialog, so no other view would act on it again.
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(D->Current, D->Linie[1]) << "the row's line gets the focus";
    EXPECT_EQ(started, "Database=lp.fdb;User=SYSDBA");
    EXPECT_EQ(D->Linie[1]->Data, "/srv/nowa/");
    EXPECT_EQ(D->Linie[1]->SelEnd, D->Linie[1]->Data.size()) << "the new text is selected";

    Wybor->OnExecute = [&](TTestDialogDane& d) {
        d.Folder = "/nie/";
        // A folder is filled in although the choice is refused, so the test shows that Result
        // decides and not the presence of a folder.
        d.Result = false;
    };
    TEvent again = Command(cmSciezkaWydruki);
    D->HandleEvent(again);
    EXPECT_EQ(D->Linie[4]->Data, "/srv/wydruki/") << "a cancelled choice changes nothing";
}

TEST_F(SciezkiDialogTest, DownArrowChoosesForTheFocusedLineOnly)
{
    Wybor->OnExecute = [](TTestDialogDane& d) {
        d.Folder = "/srv/z-klawisza/";
        d.Result = true;
    };
    // The key carries no row number, unlike the button commands; the focused line alone decides
    // where the folder goes.
    D->Linie[3]->Select();
    TEvent down = KeyEv(kbDown);
    D->HandleEvent(down);
    EXPECT_EQ(D->Linie[3]->Data, "/srv/z-klawisza/");
    EXPECT_EQ(Wybor->Runs, 1);

    // Focus moves to the OK button, found by its command. The run counter must then stay at 1
    // after a second key press.
    for (TView* v : Views())
        if (auto* b = dynamic_cast<TButton*>(v); b && b->Command == cmOK)
            b->Select();
    TEvent down2 = KeyEv(kbDown);
    D->HandleEvent(down2);
    EXPECT_EQ(Wybor->Runs, 1) << "a button has no folder to choose";
}

TEST_F(SciezkiDialogTest, RunModallyEscapeCancels)
{
    // The key is queued before the dialog runs, because ExecView does not return until something
    // ends the dialog.
    PushEsc();
    // ExecView leaves the dialog alive, and TearDown frees it.
    EXPECT_EQ(App->ExecView(D), cmCancel);
    EXPECT_EQ(Opcje.Dokumenty(), "%APPDIR%\\Dok");
}

}  // namespace
