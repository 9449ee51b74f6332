// The memo editor and the position and language indicators, in a window on
// a memory console.

#include "platform/rtl/Exceptions.h"
#include "textui/App.h"
#include "textui/Editors.h"
#include "textui/Menus.h"
#include "textui/TvClipboard.h"

#include "ProgramFixture.h"

#include <cstring>
#include <random>

namespace {

using tv::TEvent;

// Records the broadcasts its owner passes on.
class TProbe : public TView {
public:
    // The empty rectangle keeps the probe off the screen, and the mask lets only broadcasts
    // through to it.
    TProbe() : TView(TRect{{0, 0}, {0, 0}}) { EventMask = evBroadcast; }
    void HandleEvent(TEvent& e) override
    {
        // Commands below 900 are skipped so that other broadcasts in the window do not disturb the
        // exact lists the tests compare.
        if (e.What == evBroadcast && e.Command >= 900)
            Seen.push_back(e.Command);
    }
    std::vector<uint32_t> Seen;
};

class EditorTest : public ProgramTest {
protected:
    // The base set-up comes before the window is built, because the last step inserts it in
    // DeskTop. The indicator lies on row 11 of a window 12 rows high, which is the bottom frame.
    // The probe sits in the same window as the memo and so gets the broadcasts sent there.
    void SetUp() override
    {
        RegisterMenusTypes();
        ProgramTest::SetUp();
        Win = new TWindow(TRect{{0, 0}, {40, 12}}, QStringLiteral("Notatka"), 1);
        TRect ir{{2, 11}, {22, 12}};
        Ind = new TIndicator(ir);
        Win->Insert(Ind);
        Probe = new TProbe();
        Win->Insert(Probe);
        DeskTop->Insert(Win);
    }
    // The memo fills the inside of the frame, 38 columns by 10 rows; the scrolling tests count on
    // the 10. The size is the capacity of the text in characters, not bytes.
    TMemo* NewMemo(int32_t size)
    {
        auto* m = new TMemo(TRect{{1, 1}, {39, 11}}, nullptr, nullptr, Ind, size);
        Win->Insert(m);
        m->Select();
        return m;
    }
    // Goes straight to the view's handler and past the event queue, so an exception thrown while a
    // key is handled reaches the test itself.
    static void Press(TView* v, uint32_t code, uint16_t shift = 0)
    {
        TEvent e{};
        e.What = evKeyDown;
        e.KeyCode = code;
        e.ShiftState = shift;
        v->HandleEvent(e);
    }
    // Sends each character as a key code with a zero scan code, which the editor takes as text.
    static void Type(TView* v, const QString& s)
    {
        for (QChar c : s)
            Press(v, c.unicode());
    }
    static void Command(TView* v, uint32_t cmd)
    {
        TEvent e{};
        e.What = evCommand;
        e.Command = cmd;
        v->HandleEvent(e);
    }
    TWindow* Win = nullptr;
    TIndicator* Ind = nullptr;
    TProbe* Probe = nullptr;
};

// Scan code in the high half, control character in the low half: Q is the 17th letter, hence 0x11,
// K the 11th, 0x0B, and U the 21st, 0x15.
constexpr uint32_t kCtrlQ = 0x00100011, kCtrlK = 0x0025000B, kCtrlU = 0x00160015;

TEST_F(EditorTest, TypingAndPrefixCommands)
{
    TMemo* m = NewMemo(1000);
    Type(m, QStringLiteral("zażółć"));
    // Enter puts two characters into the text, a carriage return and a line feed, but the cursor
    // treats them as one line end.
    Press(m, kbEnter);
    EXPECT_EQ(m->CurPos, (TPoint{0, 1})) << "the line feed is part of the line end";
    Type(m, QStringLiteral("jaźń"));
    EXPECT_EQ(m->GetText(), QStringLiteral("zażółć\r\njaźń"));
    EXPECT_EQ(m->CurPos, (TPoint{4, 1}));
    EXPECT_TRUE(m->Modified);

    // Ctrl+Q S: line start; the letter may come as a control key or in lower case.
    Press(m, kCtrlQ);
    // A non-zero KeyState means that the editor holds a prefix and waits for its second key.
    EXPECT_EQ(m->KeyState, 1u);
    // The scan code of S with a small s: only the letter counts, not its case.
    Press(m, 0x001F0073);
    EXPECT_EQ(m->KeyState, 0u);
    EXPECT_EQ(m->CurPos, (TPoint{0, 1}));
    Press(m, kCtrlQ);
    Press(m, 0x00200004);  // Ctrl+D: line end
    EXPECT_EQ(m->CurPos, (TPoint{4, 1}));

    // Ctrl+K B starts a selection that the following moves extend.
    Press(m, kCtrlQ);
    Press(m, 'S');
    Press(m, kCtrlK);
    Press(m, 0x00300062);
    EXPECT_TRUE(m->Selecting);
    // The cursor was put at the line start by Ctrl+Q S, so two steps right select the first two
    // letters, "ja".
    Press(m, kbRight);
    Press(m, kbRight);
    EXPECT_EQ(m->GetSelectionText(), QStringLiteral("ja"));
    // Shift+arrow extends too.
    m->HideSelect();
    // Hiding the selection left the cursor at column 2, after "ja", so one step left selects just
    // the "a".
    Press(m, kbLeft, kbShiftBits);
    EXPECT_EQ(m->GetSelectionText(), QStringLiteral("a"));
    // A key the prefix map lacks ends the prefix and is typed as usual.
    m->HideSelect();
    Press(m, kCtrlQ);
    // The cursor is at column 1 after the step left, so Z lands between "j" and "aźń".
    Press(m, 'Z');
    EXPECT_EQ(m->KeyState, 0u);
    EXPECT_EQ(m->GetText(), QStringLiteral("zażółć\r\njZaźń"));
}

TEST_F(EditorTest, LineMovesPastTheEdgesBroadcastAndStay)
{
    TMemo* m = NewMemo(100);
    Type(m, QStringLiteral("abc"));
    Press(m, kbEnter);
    Type(m, QStringLiteral("de"));
    m->SetCurPtr(2, 0);  // first line, column 2
    // There is no line above, so the memo broadcasts 912 to its window and leaves the cursor
    // alone. Down on the last line does the same with 911.
    Press(m, kbUp);
    EXPECT_EQ(Probe->Seen, std::vector<uint32_t>{912});
    EXPECT_EQ(m->CurPtr, 2);
    Press(m, kbDown);
    EXPECT_EQ(m->CurPos, (TPoint{2, 1}));
    Press(m, kbDown);
    EXPECT_EQ(Probe->Seen, (std::vector<uint32_t>{912, 911}));
    EXPECT_EQ(m->CurPos, (TPoint{2, 1}));
    // Up from a longer column lands at the end of a shorter line.
    m->SetCurPtr(3, 0);
    // The cursor comes from column 3 of "abc" and "de" has only two characters, so it stops at
    // column 2.
    Press(m, kbDown);
    EXPECT_EQ(m->CurPos, (TPoint{2, 1}));
}

TEST_F(EditorTest, UndoRemovesTypingAndRestoresDeletedSelection)
{
    TMemo* m = NewMemo(100);
    Type(m, QStringLiteral("xyz "));
    m->SetCurPtr(0, 0);
    m->SetCurPtr(4, 0);  // the cursor moved: undo starts afresh
    // These three characters are the whole run since the cursor was moved, so undo takes them away
    // and leaves the "xyz " typed before.
    Type(m, QStringLiteral("abc"));
    Press(m, kCtrlU);
    EXPECT_EQ(m->GetText(), QStringLiteral("xyz "));

    // The end of a selection is not part of it: 0 to 3 covers "xyz" and leaves the blank.
    m->SetSelect(0, 3, false);
    Press(m, kbCtrlDel);  // clear
    EXPECT_EQ(m->GetText(), QStringLiteral(" "));
    // Undo puts the deleted text back and selects it, which the check after next confirms.
    Command(m, cmUndo);
    EXPECT_EQ(m->GetText(), QStringLiteral("xyz "));
    EXPECT_EQ(m->GetSelectionText(), QStringLiteral("xyz"));

    // Backspace over fresh typing, then undo, gives the text before the typing.
    m->SetCurPtr(4, 0);
    Type(m, QStringLiteral("12"));
    // The "2" belongs to the same run of typing, so Backspace only shortens the run. Undo then
    // removes the remaining "1" and must not bring the "2" back.
    Press(m, kbBack);
    EXPECT_EQ(m->GetText(), QStringLiteral("xyz 1"));
    Command(m, cmUndo);
    EXPECT_EQ(m->GetText(), QStringLiteral("xyz "));
}

TEST_F(EditorTest, AutoIndentCopiesTheLeadingBlanks)
{
    TMemo* m = NewMemo(100);
    // The key switches automatic indent on; the check below stops the test at once if it did not,
    // since the text compared later depends on it.
    Press(m, 0x0018000F);  // Ctrl+O
    ASSERT_TRUE(m->AutoIndent);
    Type(m, QStringLiteral("    poz"));
    // The new line starts with the four blanks of the line left behind, so the "x" goes to column
    // 4.
    Press(m, kbEnter);
    Type(m, QStringLiteral("x"));
    EXPECT_EQ(m->GetText(), QStringLiteral("    poz\r\n    x"));
}

TEST_F(EditorTest, FullMemoRefusesTheNextCharacterAndKeepsItsText)
{
    TMemo* m = NewMemo(100);
    const QString full(100, u'a');
    Type(m, full);
    ASSERT_EQ(m->BufLen, 100);
    std::vector<std::string> shown;
    // Catches what would be shown to the user. The hook holds a reference to a local variable, so
    // it has to be cleared before the test ends.
    ExceptionDisplay = [&](const std::exception& e) { shown.push_back(e.what()); };
    try {
        Press(m, 'b');
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        // The key was sent directly to the memo, so the test itself hands the exception to the
        // program's handler to see the text it shows.
        App->HandleException(e);
    }
    ExceptionDisplay = nullptr;
    EXPECT_EQ(shown, std::vector<std::string>{"Out of memory"});
    EXPECT_EQ(m->GetText(), full);
    // The insertion fails in the middle of a locked update. A lock left behind would hold back the
    // later updates of the memo.
    EXPECT_EQ(m->LockCount, 0) << "the update lock is released";
    // A paste that does not fit is refused the same way.
    TvClipboardSetText(QStringLiteral("xyz"));
    // Replacing 2 characters with 3 needs 100 - 2 + 3 = 101 places, one too many. The refusal must
    // come before the selected text is removed, or those two characters would be lost.
    m->SetSelect(0, 2, false);
    EXPECT_THROW(Command(m, cmPaste), std::bad_alloc);
    EXPECT_EQ(m->GetText(), full);
    EXPECT_FALSE(m->HasSelection()) << "the selection collapses";
}

TEST_F(EditorTest, ClipboardCutAndPaste)
{
    TMemo* m = NewMemo(100);
    Type(m, QStringLiteral("jeden dwa"));
    // Six characters take in the blank after "jeden", which is why the pasted text ends with one.
    m->SetSelect(0, 6, false);
    Press(m, kbShiftDel);
    EXPECT_EQ(m->GetText(), QStringLiteral("dwa"));
    m->SetCurPtr(3, 0);
    Press(m, kbShiftIns);
    EXPECT_EQ(m->GetText(), QStringLiteral("dwajeden "));
    TvClipboardSetText(QStringLiteral("a\nb"));
    Press(m, kbShiftIns);
    EXPECT_EQ(m->GetText(), QStringLiteral("dwajeden a\r\nb")) << "line feeds become line ends";
}

TEST_F(EditorTest, SearchAndWholeWords)
{
    TMemo* m = NewMemo(200);
    Type(m, QStringLiteral("Wagon wagony WAGON"));
    m->SetCurPtr(0, 0);
    // An empty find text never matches; the failure goes to the dialog hook.
    std::vector<int> dialogs;
    // The hook stands in for the dialogs and notes which one was asked for. Without it the failed
    // search would open a real dialog.
    EditorDialog = [&](int d, void*) { dialogs.push_back(d); return cmCancel; };
    FindStr.clear();
    Press(m, 0x0026000C);  // Ctrl+L
    EXPECT_FALSE(m->HasSelection());
    EXPECT_EQ(dialogs, std::vector<int>{edSearchFailed});

    // The search starts at the cursor and ignores case unless told otherwise, so it finds "Wagon"
    // at 0.
    EXPECT_TRUE(m->Search(QStringLiteral("wagon"), 0));
    EXPECT_EQ(m->SelStart, 0);
    // This search goes on behind the match at 0. "wagony" at 6 fails the whole-word test, and the
    // next candidate starts at 6 + 7 = 13.
    EXPECT_TRUE(m->Search(QStringLiteral("wagon"), efWholeWordsOnly));
    EXPECT_EQ(m->SelStart, 13) << "\"wagony\" is not the whole word";
    m->SetCurPtr(0, 0);
    // Starting from 0 again, "Wagon" differs in its first letter, so the first match is the
    // beginning of "wagony" at 6.
    EXPECT_TRUE(m->Search(QStringLiteral("wagon"), efCaseSensitive));
    EXPECT_EQ(m->SelStart, 6);

    // Replace all without prompting, through the hook.
    EditorDialog = [](int d, void* info) -> uint32_t {
        if (d == edReplace) {
            auto* r = static_cast<TReplaceDialogRec*>(info);
            r->Find = QStringLiteral("wagon");
            r->Replace = QStringLiteral("W");
            // This replaces all the options and so leaves out the prompt. Neither case nor whole
            // words are asked for, which is why "wagony" becomes "Wy".
            r->Options = efReplaceAll;
            return cmOK;
        }
        return cmCancel;
    };
    m->SetCurPtr(0, 0);
    Command(m, cmReplace);
    EXPECT_EQ(m->GetText(), QStringLiteral("W Wy W"));
    // The hook and the flags are global, so they are put back for the tests that run after this
    // one.
    EditorDialog = DefEditorDialog;
    EditorFlags = efBackupFiles | efPromptOnReplace;
}

TEST_F(EditorTest, MemoDataRecordAndTab)
{
    TMemo* m = NewMemo(10);
    // The record is a 4-byte count and room for the full capacity: 4 + 10 * 2 = 24 bytes, whatever
    // the length of the text.
    ASSERT_EQ(m->DataSize(), 24);
    std::vector<uint8_t> rec(24, 0xEE);
    const int32_t len = 5;
    std::memcpy(rec.data(), &len, 4);
    const char16_t text[] = u"ab\r\ncd";
    // 10 bytes are the five characters the count announces, with the line end counted as two; the
    // "d" is left out.
    std::memcpy(rec.data() + 4, text, 10);
    m->SetData(rec.data());
    EXPECT_EQ(m->GetText(), QStringLiteral("ab\r\nc"));
    EXPECT_FALSE(m->Modified);
    EXPECT_EQ(m->Limit.Y, 2);
    Press(m, kbCtrlEnd);
    Type(m, QStringLiteral("x"));
    std::vector<uint8_t> out(24, 0xEE);
    m->GetData(out.data());
    int32_t outLen;
    std::memcpy(&outLen, out.data(), 4);
    EXPECT_EQ(outLen, 6);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data() + 4), 6), QStringLiteral("ab\r\ncx"));
    // The six characters end at byte 4 + 12 = 16. This byte and the last one must have lost their
    // 0xEE fill.
    EXPECT_EQ(out[4 + 12], 0) << "the rest is zero";
    EXPECT_EQ(out[23], 0);
    // A record that claims more than the buffer holds is cut to it.
    const int32_t huge = 1 << 30;
    // The record has only 24 bytes, so a count taken at its word would read far beyond it. The
    // limit is the memo's capacity of 10 characters.
    std::memcpy(rec.data(), &huge, 4);
    m->SetData(rec.data());
    EXPECT_EQ(m->BufLen, 10);

    // The event is built here instead of through Press, because the test has to see whether the
    // memo cleared it.
    TEvent tab{};
    tab.What = evKeyDown;
    tab.KeyCode = kbTab;
    m->HandleEvent(tab);
    EXPECT_EQ(tab.What, evKeyDown) << "Tab stays with the dialog";
}

TEST_F(EditorTest, DrawsTextAndThePositionInTheFrame)
{
    TMemo* m = NewMemo(100);
    Type(m, QStringLiteral("Łódź"));
    Press(m, kbEnter);
    Type(m, QStringLiteral("wagon"));
    // The window's row 1 is screen row 2 (the desktop starts on row 1).
    EXPECT_TRUE(ScreenRow(2).mid(1, 39).startsWith(QStringLiteral("Łódź "))) << ScreenRow(2).toStdString();
    EXPECT_TRUE(ScreenRow(3).mid(1, 39).startsWith(QStringLiteral("wagon"))) << ScreenRow(3).toStdString();
    // The indicator shows line and column counted from 1, so the cursor at column 5 of row 1 reads
    // 2:6.
    EXPECT_TRUE(ScreenRow(12).contains(QStringLiteral("═ 2:6 ═"))) << ScreenRow(12).toStdString();
}

TEST_F(EditorTest, ScrollsToTheCursorOfALongText)
{
    TMemo* m = NewMemo(100000);
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("wiersz %1\r\n").arg(i);
    m->InsertText(text, false);
    // InsertText is called directly, not through a key, so the view is moved to the cursor by this
    // separate call.
    m->TrackCursor(false);
    EXPECT_EQ(m->CurPos.Y, 1000);
    EXPECT_EQ(m->Delta.Y, 1000 - 10 + 1);
    Press(m, kbCtrlHome);
    EXPECT_EQ(m->Delta.Y, 0);
    Press(m, kbPgDn);
    EXPECT_EQ(m->CurPos.Y, 9);
    Press(m, kbCtrlEnd);
    // The last line is the empty one after the final line end.
    EXPECT_TRUE(ScreenRow(10).mid(1).startsWith(QStringLiteral("wiersz 999"))) << ScreenRow(10).toStdString();
}

// --- indicators ---

TEST_F(EditorTest, IndicatorEndsOneCellBeforeItsRightEdge)
{
    auto* ind = new TIndicator(TRect{{10, 11}, {30, 12}});
    Win->Insert(ind);
    // The value is shown as " 12:5 ", line first and both counted from 1. Six characters that end
    // one cell before the edge of a 20-cell view start at 20 - 1 - 6 = 13.
    ind->SetValue(TPoint{4, 11}, false);
    const QString row = ScreenRow(12).mid(10, 20);
    EXPECT_EQ(row.mid(13, 6), QStringLiteral(" 12:5 "));
    EXPECT_EQ(row.at(19), u'═') << row.toStdString();
    EXPECT_EQ(row.left(13), QString(13, u'═'));
    // Too narrow: the blanks go first; what still does not fit is not written.
    ind->GrowTo(5, 1);
    ind->DrawView();
    EXPECT_EQ(ScreenRow(12).mid(10, 5), QStringLiteral("12:5═"));
    // "100:100" needs seven cells. A shortened number would mislead, so the frame is drawn
    // unbroken.
    ind->SetValue(TPoint{99, 99}, false);
    EXPECT_EQ(ScreenRow(12).mid(10, 5), QStringLiteral("═════"));
}

TEST_F(EditorTest, InputIndicatorFollowsTheBottomEdge)
{
    auto* in = new TInputIndicator(TRect{{2, 11}, {12, 12}}, 20);
    Win->Insert(in);
    EXPECT_TRUE(in->IsKindOf(vkInputIndicator));
    EXPECT_TRUE(in->IsKindOf(vkInputLine));
    // The height grows from 12 to 15, so the bottom frame moves from row 11 to row 14. The
    // indicator must move by the same 3 rows and not stretch.
    Win->GrowTo(40, 15);
    EXPECT_EQ(in->Origin.Y, 14) << "it moves with the bottom frame";
    EXPECT_EQ(in->Size, (TPoint{10, 1}));
}

class LangIndicatorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Lang = new TLangIndicator(TRect{{20, 11}, {38, 12}});
        // The names are set before the view is inserted, so it has them when it is first drawn.
        Lang->Names = QStringList{QStringLiteral("PL"), QStringLiteral("EN"), QStringLiteral("DE")};
        Win->Insert(Lang);
    }
    void Click(int col, uint8_t buttons = mbLeftButton, bool dbl = false)
    {
        TEvent e{};
        e.What = evMouseDown;
        e.Buttons = buttons;
        e.Double = dbl;
        // Events carry screen positions, so the column counted inside the view is converted first.
        e.Where = Lang->MakeGlobal(TPoint{col, 0});
        Lang->HandleEvent(e);
    }
    TLangIndicator* Lang = nullptr;
};

TEST_F(LangIndicatorTest, CellsAndClicks)
{
    Lang->DrawView();
    // Column 1 is a blank, the names start at columns 2, 6 and 10, and the separators are at 5 and
    // 9. The clicks below rely on these columns.
    EXPECT_EQ(ScreenRow(12).mid(20, 15), QStringLiteral("═ PL :EN :DE  ═")) << "a blank after the last name";
    Click(6);  // the second cell
    EXPECT_EQ(Lang->Current, 1);
    EXPECT_EQ(Probe->Seen, std::vector<uint32_t>{cmLangIndicatorChanged});
    struct { int Col; const char* Where; } misses[] = {{1, "leading blank"}, {5, "separator"}, {14, "right of the names"},
                                                       {7, "the current cell"}};
    for (const auto& c : misses) {
        Click(c.Col);
        EXPECT_EQ(Lang->Current, 1) << c.Where;
    }
    // None of the misses, the click on the current cell included, may send another broadcast.
    EXPECT_EQ(Probe->Seen.size(), 1u);
    // Column 3 is on the first name while the second is current, so an unchanged Current shows
    // that a right click only reports. The double click below is checked in the same way.
    Click(3, mbRightButton);
    EXPECT_EQ(Lang->Current, 1);
    EXPECT_EQ(Probe->Seen.back(), cmLangIndicatorRightClick);
    Click(3, mbLeftButton, true);
    EXPECT_EQ(Probe->Seen.back(), cmLangIndicatorDoubleClick);
    EXPECT_EQ(Lang->Current, 1);
}

}  // namespace

namespace {

// Random editing through keys against a plain text: the gap buffer keeps the
// text, the cursor's line and column and the line count in step, and undo
// right after typing gives the text from before the typing.
TEST_F(EditorTest, RandomEditsKeepTextCursorAndLinesInStep)
{
    // Typing and Enter stop once the text reaches 4000 characters, and a step adds at most four,
    // so the capacity of 5000 is not reached and no insertion is refused.
    TMemo* m = NewMemo(5000);
    QString model;
    // The fixed seed repeats the same run, so the step number in a failure message can be reached
    // again.
    std::mt19937 rng(20261218);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Steps back over a line end as one character: in "a\r\nb" it goes from 3 to 1. At the start
    // it returns 0, so nothing is removed there.
    auto prevChar = [&](int p) {
        if (p <= 0)
            return 0;
        --p;
        if (p > 0 && model[p] == u'\n' && model[p - 1] == u'\r')
            --p;
        return p;
    };
    // The same rule forwards: from 1 in "a\r\nb" to 3, and at the end of the text it stays.
    auto nextChar = [&](int p) {
        if (p >= model.size())
            return int(model.size());
        ++p;
        if (p < model.size() && model[p - 1] == u'\r' && model[p] == u'\n')
            ++p;
        return p;
    };
    const QString letters = QStringLiteral("ab ąź_.");
    const uint32_t moves[] = {kbLeft, kbRight, kbUp, kbDown, kbHome, kbEnd, kbCtrlLeft, kbCtrlRight,
                              kbPgUp, kbPgDn, kbCtrlHome, kbCtrlEnd};
    for (int step = 0; step < 3000; ++step) {
        const int cur = m->CurPtr;
        // Out of ten, four are typing, one is Enter, one Backspace, one Del, one a selecting move
        // and two plain moves. Once the text is long, typing and Enter fall through to the last
        // branch and become plain moves.
        const int op = pick(10);
        if (op < 4 && model.size() < 4000) {
            // A run of typing, sometimes undone at once (undo goes back to
            // the last cursor move: only a run that starts there is checked).
            const bool fresh = m->InsCount == 0 && m->DelCount == 0;
            const QString before = model;
            int at = cur;
            // A typed character replaces the selection. The model has to read the bounds before
            // the first key is sent, because the memo drops the selection then.
            if (m->HasSelection()) {
                model.remove(m->SelStart, m->SelEnd - m->SelStart);
                at = m->SelStart;
            }
            const int n = 1 + pick(4);
            for (int i = 0; i < n; ++i) {
                const QChar c = letters[pick(int(letters.size()))];
                Press(m, c.unicode());
                model.insert(at++, c);
            }
            // About one run in three is undone. The whole earlier text comes back, a replaced
            // selection included, so the model simply returns to its saved copy.
            if (fresh && pick(3) == 0) {
                Command(m, cmUndo);
                model = before;
                ASSERT_EQ(m->GetText(), model) << "undo at step " << step;
                // The undone text is selected again when a selection was replaced.
                m->HideSelect();
            }
        } else if (op == 4 && model.size() < 4000) {
            // Here too the model changes before the key is sent, while the selection bounds are
            // still valid.
            if (m->HasSelection()) {
                model.remove(m->SelStart, m->SelEnd - m->SelStart);
                model.insert(m->SelStart, QStringLiteral("\r\n"));
            } else
                model.insert(cur, QStringLiteral("\r\n"));
            Press(m, kbEnter);
        } else if (op == 5) {
            if (m->HasSelection())
                model.remove(m->SelStart, m->SelEnd - m->SelStart);
            else {
                // With the cursor at 0 both positions are 0 and the removal is empty, as Backspace
                // has nothing to delete there.
                const int p = prevChar(cur);
                model.remove(p, cur - p);
            }
            Press(m, kbBack);
        } else if (op == 6) {
            if (m->HasSelection())
                model.remove(m->SelStart, m->SelEnd - m->SelStart);
            else
                model.remove(cur, nextChar(cur) - cur);
            Press(m, kbDel);
        } else if (op == 7) {
            Press(m, moves[pick(int(std::size(moves)))], kbShiftBits);  // extend the selection
        } else {
            // Drops the selection first, so that the move starts from the cursor with nothing
            // selected.
            m->HideSelect();
            Press(m, moves[pick(int(std::size(moves)))]);
        }
        ASSERT_EQ(m->GetText(), model) << "step " << step;
        const int p = m->CurPtr;
        // Line ends go in and out as whole pairs, so counting the carriage returns before the
        // cursor gives its line.
        ASSERT_EQ(m->CurPos.Y, int(model.left(p).count(u'\r'))) << "step " << step;
        int lineStart = p;
        // Goes back to just after the previous carriage return; the step below then passes its
        // line feed. In "ab\r\ncd" with the cursor at 5 it stops at 3, moves on to 4 and gives
        // column 1. The test against p also keeps the lookup inside the text when the cursor is at
        // its end.
        while (lineStart > 0 && model[lineStart - 1] != u'\r')
            --lineStart;
        if (lineStart > 0 && lineStart < p && model[lineStart] == u'\n')
            ++lineStart;
        ASSERT_EQ(m->CurPos.X, p - lineStart) << "step " << step;
        // The text after the last line end counts as a line even when it is empty, hence the 1.
        ASSERT_EQ(m->Limit.Y, int(model.count(u'\r')) + 1) << "step " << step;
        ASSERT_GE(m->CurPos.Y, m->Delta.Y);
        ASSERT_LT(m->CurPos.Y, m->Delta.Y + m->Size.Y) << "the cursor stays in view";
    }
}

}  // namespace
