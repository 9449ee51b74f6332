// Table lines driven by key events: column-wise typing and deleting, word
// moves, the formatted display, swaps, same-name records, the digits mask
// and paste over the following lines.

#include "FieldsFixture.h"

#include "editor/processes/fields/uRvTextToEditor.h"
#include "textui/TvClipboard.h"

namespace {

// Drives masked input lines with keys, commands and clipboard text, and compares the stored text
// with the text on screen. Data holds the characters without separators; the blanks of a mask are
// places for them, and its other characters split the places into columns. Most tests set Data,
// the cursor and the selection directly, send an event, then read the line back. Lines sit in the
// fixture's Dialog, which must be focused and the line selected before keys are sent. The mask
// here has columns of 4, 2 and 4 places, 10 in all.
const QString kDate = QStringLiteral("    -  -    ");

class TableLineTest : public FieldsTest {
protected:
    // Cursor and selection are zeroed after Focus, so a test starts at place 0 with nothing
    // marked, whatever focusing did to them. MaxLen counts places for data, so it leaves the
    // separators of the mask out.
    TTableInputLine* Focused(const QString& mask, int32_t maxLen, const QString& text, int width = 30)
    {
        auto* t = Table(2, width, maxLen, mask);
        t->Data = text;
        Focus(t);
        t->CurPos = t->SelStart = t->SelEnd = 0;
        return t;
    }
};

TEST_F(TableLineTest, TypedDigitsFillTheColumnsOfTheMask)
{
    auto* t = Focused(kDate, 10, QString());
    Type(t, QStringLiteral("123456"));
    EXPECT_EQ(t->Data, QStringLiteral("123456"));
    EXPECT_EQ(Shown(t).left(12), QStringLiteral("1234-56-    "));
    // Six characters and two separators take 8 cells, and the text begins one cell into the view,
    // which makes 9.
    EXPECT_EQ(t->Cursor.X, 9) << "after the second separator";
}

TEST_F(TableLineTest, TypingInOneColumnNeverMovesTheNext)
{
    // The columns hold "ab ", "xyz" and "qrs". Typing 1 at place 0 turns the first into "1ab" by
    // using up its trailing blank.
    auto* t = Focused(QStringLiteral("   -   -   "), 9, QStringLiteral("ab xyzqrs"));
    t->CurPos = 0;
    Send(t, u'1');
    EXPECT_EQ(t->Data, QStringLiteral("1abxyzqrs")) << "the column's blank is pushed out, not the next column";
    EXPECT_EQ(Beeps(), 0);
    // The first column is full now: insert mode beeps and goes to overwrite.
    Send(t, u'2');
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(t->GetState(sfCursorIns));
    // The 2 is not lost with the beep: it replaces the "a" at place 1, so "1ab" becomes "12b" and
    // the cursor moves on to 2.
    EXPECT_EQ(t->Data, QStringLiteral("12bxyzqrs"));
    EXPECT_EQ(t->CurPos, 2);
}

TEST_F(TableLineTest, BackspaceAndDelStayInsideTheColumn)
{
    auto* t = Focused(QStringLiteral("   -   -   "), 9, QStringLiteral("abcdefghi"));
    t->CurPos = 3;  // start of the second column: the "c" goes, within its column
    Send(t, kbBack);
    EXPECT_EQ(t->Data, QStringLiteral("ab defghi"));
    EXPECT_EQ(t->CurPos, 2);
    t->CurPos = 3;
    // Del at place 3 removes the "d" and closes up places 3 to 5 alone: "def" becomes "ef " and
    // "ghi" keeps its places.
    Send(t, kbDel);
    EXPECT_EQ(t->Data, QStringLiteral("ab ef ghi"));
}

TEST_F(TableLineTest, SelectionAcrossColumnsKeepsEveryCharacterInItsColumn)
{
    auto* t = Focused(QStringLiteral("     -     "), 10, QStringLiteral("abcdefghij"));
    // The end is exclusive: places 3 to 6 are marked, which is "de" in the first column and "fg"
    // in the second. Each column closes up by itself, giving "abc  " and "hij  ".
    t->SelStart = 3;
    t->SelEnd = 7;
    t->CurPos = 7;
    Send(t, kbDel);
    EXPECT_EQ(t->Data, QStringLiteral("abc  hij  "));
    EXPECT_EQ(t->CurPos, 3);
    // Within one column the rest moves left and blanks fill the column.
    t->Data = QStringLiteral("abcdefghij");
    t->SelStart = 1;
    t->SelEnd = 3;
    Send(t, kbBack);
    EXPECT_EQ(t->Data, QStringLiteral("ade  fghij"));
}

TEST_F(TableLineTest, WordMovesStopAtColumns)
{
    auto* t = Focused(QStringLiteral("      -      "), 12, QStringLiteral("ab cd"));
    t->CurPos = 3;  // on "cd", the last word of the first column
    Send(t, kbCtrlRight);
    EXPECT_EQ(t->CurPos, 6) << "the start of the next column";
    // The text had 5 characters and the next column starts at place 6, so one blank is added to
    // let the cursor stand there.
    EXPECT_EQ(t->Data, QStringLiteral("ab cd ")) << "padded up to it";
    Send(t, kbCtrlLeft);
    EXPECT_EQ(t->CurPos, 0) << "from a column's start: the previous column's start";
    t->Data = QStringLiteral("ab cd xy zw");
    // The second column holds "xy zw" with "x" at place 6 and "z" at 9. From 10 the first move
    // reaches the start of the current word and the next one the start of the column.
    t->CurPos = 10;
    Send(t, kbCtrlLeft);
    EXPECT_EQ(t->CurPos, 9);
    Send(t, kbCtrlLeft);
    EXPECT_EQ(t->CurPos, 6) << "stops at the start of its column";
    Send(t, kbCtrlRight, kbShiftBits);
    // Shift turns the same move into a selection from 6 up to, but not including, 9.
    EXPECT_EQ(std::pair(t->SelStart, t->SelEnd), std::pair(6, 9));
}

TEST_F(TableLineTest, ShiftAltDownSwapsWithTheNextLine)
{
    // The last two arguments are the line's number within its group and the group itself. A swap
    // looks for the neighbouring number in the same group, so a and b are partners while the line
    // in group 99 is not.
    auto* a = Table(2, 30, 10, kDate, 1);
    auto* b = Table(3, 30, 10, kDate, 2);
    auto* other = Table(4, 30, 10, kDate, 3, 99);  // another group
    a->Data = QStringLiteral("123456");
    b->Data = QStringLiteral("999");
    other->Data = QStringLiteral("x");
    Dialog->SetState(sfFocused, true);
    a->Select();
    a->CurPos = 4;
    EXPECT_TRUE(Send(a, kbAltDown, kbShiftBits));
    EXPECT_EQ(a->Data, QStringLiteral("999"));
    EXPECT_EQ(b->Data, QStringLiteral("123456"));
    EXPECT_EQ(Dialog->Current, b) << "the focus moves with the text";
    EXPECT_EQ(b->CurPos, 4) << "and so does the cursor's column";
    // The last line of the group has no next line; the first no previous one.
    EXPECT_TRUE(Send(b, kbAltDown, kbShiftBits));
    // The key still counts as handled at the end of the group, although nothing moves, so it does
    // not go on to the owner.
    EXPECT_EQ(b->Data, QStringLiteral("123456"));
    EXPECT_EQ(other->Data, QStringLiteral("x"));
    a->Select();
    EXPECT_TRUE(Send(a, kbAltUp, kbShiftBits));
    EXPECT_EQ(a->Data, QStringLiteral("999"));
    // Without a wagon swap, Shift+Ctrl+Down stays with the owner.
    EXPECT_FALSE(Send(a, kbCtrlDown, kbShiftBits));
    EXPECT_EQ(a->Data, QStringLiteral("999"));
}

TEST_F(TableLineTest, WagonSwapMovesThePartnerLines)
{
    auto* a = Table(2, 30, 10, kDate, 1, 5);
    auto* b = Table(3, 30, 10, kDate, 2, 5);
    auto* pa = Add<TOknoInput>(6, 20, 10, 1);
    auto* pb = Add<TOknoInput>(7, 20, 10, 2);
    // The partner lines form a group of their own, numbered 1 and 2 in step with a and b.
    pa->SetGroupIndex(6);
    pb->SetGroupIndex(6);
    a->Data = QStringLiteral("A");
    b->Data = QStringLiteral("B");
    pa->Data = QStringLiteral("pa");
    pb->Data = QStringLiteral("pb");
    auto* wagon = new TRvWagonSwapData;
    a->WagonSwap = IPtr<IRvEditorDataSwap>(wagon);
    // Just pa is handed over. Its counterpart pb is found from pa when the swap runs, yet both
    // texts must change places together with those of a and b.
    wagon->Add(IPtr<IRvEditDataSwapSubitem>(new TRvWagonSwapSubItem(pa, 1)));
    Dialog->SetState(sfFocused, true);
    a->Select();
    EXPECT_TRUE(Send(a, kbCtrlDown, kbShiftBits));
    EXPECT_EQ(a->Data, QStringLiteral("B"));
    EXPECT_EQ(pa->Data, QStringLiteral("pb"));
    EXPECT_EQ(pb->Data, QStringLiteral("pa"));
}

TEST_F(TableLineTest, SameNameCommandsPostTheLineOrTheColumn)
{
    auto* t = Focused(kDate, 10, QStringLiteral("1234567890"));
    t->FieldIndex = 17;
    t->CurPos = 5;
    // The line posts its answer as an event instead of returning it, so the lambda sends the
    // command straight to the line and then fetches the next event from the application's queue.
    // Each call empties what it caused before the following command is sent.
    auto post = [&](uint32_t command) {
        TEvent e{};
        e.What = evCommand;
        e.Command = command;
        t->HandleEvent(e);
        TEvent got{};
        App->GetEvent(got);
        EXPECT_EQ(got.What, evRvSameName);
        EXPECT_EQ(got.Command, command);
        return TakeSameNameRecord(got);
    };
    auto rec = post(cmRvSameNameClearLine);
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->Czysc);
    EXPECT_EQ(rec->Data, QString(10, u' '));
    // Positions in the record count from 1, so cursor place 5 is sent as 6.
    EXPECT_EQ(rec->StartPos, 6);
    EXPECT_EQ(rec->Numer, 17);
    rec = post(cmRvSameNameColumn);
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->Czysc);

    // The receivers: 120 clears the whole line, 117 copies only the column.
    auto* other = Table(5, 30, 10, kDate, 1, 3);
    other->Data = QStringLiteral("abcdefghij");
    EXPECT_TRUE(other->ApplySameNameData(rec->Data, rec->StartPos, cmRvSameNameColumn));
    // Places 4 and 5 form the middle column of the mask, so "ef" becomes "56" while "abcd" and
    // "ghij" stay as they are.
    EXPECT_EQ(other->Data, QStringLiteral("abcd56ghij"));
    EXPECT_TRUE(other->ApplySameNameData(QString(10, u' '), 1, cmRvSameNameClearLine));
    EXPECT_EQ(other->Data, QString(10, u' '));
    auto* plain = Add<TOknoInput>(6, 20, 10, 1);
    // A line without a table refuses the record and reports that by returning false.
    EXPECT_FALSE(plain->ApplySameNameData(QStringLiteral("x"), 1, cmRvSameNameLine));
}

TEST_F(TableLineTest, WagonNumberLinesTakeOtherColumnsOnlyWithACompleteNumber)
{
    auto* t = Add<TTruckNumInputLine>(2, 30, 20, 1, true);
    t->AddMask(QStringLiteral("            -       "));
    // Four digits do not fill the first column of 12. Position 3 lies inside that column and is
    // accepted; position 14 lies beyond it and is refused until the number is complete.
    t->Data = QStringLiteral("1234");
    EXPECT_TRUE(t->AcceptsSameNameData(QString(), 3, cmRvSameNameColumn));
    EXPECT_FALSE(t->AcceptsSameNameData(QString(), 14, cmRvSameNameColumn));
    EXPECT_TRUE(t->IsKindOf(vkTruckNumInputLine) && t->IsKindOf(vkTableInputLine) && t->IsKindOf(vkOknoInput));
}

TEST_F(TableLineTest, DigitsMaskFollowsTheFirstFourCharacters)
{
    auto* t = Add<TDigitsMaskInputLine>(2, 30, 10, 1, true, int16_t(4));
    t->AddMask(kDate);
    // Order matters: the index follows the order of adding, so the date mask is 0 and the plain
    // one, used when the first four characters are not all digits, is 1. "2026" selects 0 and
    // "20a6" selects 1.
    t->AddMask(QString(10, u' '));
    t->Data = QStringLiteral("20261218");
    EXPECT_EQ(Shown(t).left(12), QStringLiteral("2026-12-18  "));
    EXPECT_EQ(t->CurrentMaskIndex, 0);
    t->Data = QStringLiteral("20a61218");
    EXPECT_EQ(Shown(t).left(10), QStringLiteral("20a61218  "));
    EXPECT_EQ(t->CurrentMaskIndex, 1);
    // Back to digits: the formatted mask again, without the leading blanks.
    t->Data = QStringLiteral("  2026");
    t->CurPos = 6;
    EXPECT_EQ(Shown(t).left(6), QStringLiteral("2026- "));
    // No key was sent: showing the line is enough to drop the two leading blanks from Data, and
    // the cursor goes back by the same two places, from 6 to 4.
    EXPECT_EQ(t->Data, QStringLiteral("2026"));
    EXPECT_EQ(t->CurPos, 4);
}

TEST_F(TableLineTest, ThreePastedLinesFlowOverTheTable)
{
    std::vector<TScripted<TOknoInput>*> lines;
    for (int i = 1; i <= 5; ++i) {
        auto* l = Add<TScripted<TOknoInput>>(1 + i, 12, 10, i);
        // The lines need a common group and consecutive numbers, because the paste runs on from
        // one line to the next within the group.
        l->SetGroupIndex(8);
        l->Data = QStringLiteral("old%1").arg(i);
        lines.push_back(l);
    }
    Dialog->SetState(sfFocused, true);
    lines[1]->Select();
    lines[1]->CurPos = 0;
    lines[1]->SelStart = lines[1]->SelEnd = 0;
    TvClipboardSetText(QStringLiteral("one\r\ntwo\r\nthree"));
    Send(lines[1], kbCtrlV);
    QStringList got;
    for (auto* l : lines)
        got << l->Data;
    // The paste starts before "old2", which ends up behind the last pasted line as "threeold2".
    // Two new line breaks push the rest down by two: "old3" lands in the fifth line, and "old4"
    // and "old5" have no line left.
    EXPECT_EQ(got, (QStringList{"old1", "one", "two", "threeold2", "old3"}));
    EXPECT_EQ(Dialog->Current, lines[3]);
    EXPECT_EQ(lines[3]->CurPos, 5) << "right after the pasted text";
    // Control characters alone change nothing.
    TvClipboardSetText(QStringLiteral("\t\x01"));
    Send(lines[3], kbCtrlV);
    EXPECT_EQ(lines[3]->Data, QStringLiteral("threeold2"));
}

TEST_F(TableLineTest, PasteIntoABlankColumnOverwritesItsBlanks)
{
    // Hyphens join columns for paste; another separator keeps them apart.
    auto* t = Focused(QStringLiteral("     |     "), 10, QStringLiteral("ab   fghij"));
    t->CurPos = 2;
    // The first column has three blanks from place 2 on. "xy" uses two of them, one remains, and
    // "f" still opens the second column at place 5.
    t->PasteText(QStringLiteral("xy"));
    EXPECT_EQ(t->Data, QStringLiteral("abxy fghij")) << "the other column keeps its text";
    EXPECT_EQ(t->CurPos, 4);
}

TEST_F(TableLineTest, MacrosOfATableLineStayInsideTheirColumn)
{
    IPtr<TGlobalMacrosDouble> macros(new TGlobalMacrosDouble);
    macros->Values.insert(QStringLiteral("%DATA%"), QStringLiteral("2026-12-18"));
    macros->Values.insert(QStringLiteral("%K%"), QStringLiteral("X"));
    struct {
        const char* Name;
        QString Mask, Text, Shown;
        // Positions count from 1 and include both ends, measured in the shown value without its
        // padding. "X" in a column of three is therefore 1 to 1, and "2026-12-18" cut to six
        // places is 1 to 6.
        int32_t From, To;  // the marked range; 0: none
    } cases[] = {
        {"a long value is cut to its column", QStringLiteral("      |      "), QStringLiteral("%DATA%abcdef"),
         QStringLiteral("2026-1|abcdef"), 1, 6},
        {"a short value is padded in its column", QStringLiteral("   |      "), QStringLiteral("%K%abcdef"),
         QStringLiteral("X  |abcdef"), 1, 1},
        {"a macro across two columns stays", QStringLiteral("    |    "), QStringLiteral("ab%K%xyz"),
         QStringLiteral("ab%K|%xyz"), 0, 0},
        {"one column: the plain rule", QStringLiteral("            "), QStringLiteral("%DATA%abcdef"),
         QStringLiteral("2026-12-18ab"), 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The field is exactly as long as its text. In the single column case that means 12
        // places: the value takes 10 and leaves room for "ab" of "abcdef".
        auto* t = Table(2, 20, int32_t(c.Text.size()), c.Mask);
        t->SetGlobalMacros(IPtr<IGlobalMacros>(macros.get()));
        t->Data = c.Text;
        // Values appear while the line is not focused, so the focus has to go before the line is
        // shown.
        t->SetState(sfFocused, false);
        EXPECT_EQ(Shown(t).left(c.Shown.size()), c.Shown) << "not focused: the values";
        auto* evaluator = dynamic_cast<TRvEditorInstanceMacros*>(t->Macros.get());
        ASSERT_NE(evaluator, nullptr);
        if (c.From == 0) {
            EXPECT_EQ(evaluator->Ranges().Count(), 0);
        } else {
            ASSERT_EQ(evaluator->Ranges().Count(), 1);
            EXPECT_EQ(evaluator->Ranges()[0].FFrom, c.From);
            EXPECT_EQ(evaluator->Ranges()[0].FTo, c.To);
        }
        EXPECT_EQ(t->Data, c.Text) << "the field keeps the macro text";
        // The line leaves the dialog before it is freed, and the next case then puts its own line
        // on the same row.
        Dialog->Delete(t);
        t->Free();
    }
}

// Catches the scroll-sync broadcast a line sends to its owner.
class TScrollListener : public TView {
public:
    // Views do not ask for broadcasts by default, so the bit is added to the mask; without it the
    // dialog would not pass them on to this view.
    TScrollListener() : TView(TRect{{0, 0}, {1, 1}}) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& event) override
    {
        // The record is copied because the event merely points at it, and the test reads it after
        // the broadcast is over.
        if (event.What == evBroadcast && event.Command == cmRvScrollSync)
            Heard.push_back(*static_cast<const TRvScrollSyncRecord*>(event.InfoPtr));
        TView::HandleEvent(event);
    }
    std::vector<TRvScrollSyncRecord> Heard;
};

TEST_F(TableLineTest, AScrolledLineTellsItsOwnerWhereItStands)
{
    auto* listener = new TScrollListener;
    Dialog->Insert(listener);
    // Eight cells show six mask columns of the eleven.
    auto* t = Table(2, 8, 10, QStringLiteral("     -     "), 4, 9);
    t->Data = QStringLiteral("abcdefghij");
    Focus(t);
    // Focusing may already have broadcast a position, so the list is emptied to leave just what
    // the End key causes.
    listener->Heard.clear();
    Send(t, kbEnd);
    ASSERT_FALSE(listener->Heard.empty());
    // One key may cause several broadcasts; the last one tells where the line came to rest.
    const TRvScrollSyncRecord r = listener->Heard.back();
    EXPECT_EQ(r.Group, 9);
    EXPECT_EQ(r.NrWGr, 4);
    EXPECT_EQ(r.CurPos, t->CurPos);
    EXPECT_EQ(r.FirstPos, t->FirstPos);
    EXPECT_GT(r.FirstPos, 0) << "the line scrolled to show the cursor";
    // A redraw without a move tells nothing new.
    listener->Heard.clear();
    t->DrawView();
    EXPECT_TRUE(listener->Heard.empty());

    // A line whose mask fits its view never broadcasts.
    auto* wide = Table(3, 30, 10, QStringLiteral("     -     "), 5, 9);
    wide->Data = QStringLiteral("abcdefghij");
    Focus(wide);
    listener->Heard.clear();
    // The same End key as above, but the 11 mask columns fit into 30 cells, so the cursor moves
    // without scrolling.
    Send(wide, kbEnd);
    EXPECT_TRUE(listener->Heard.empty());
}

TEST_F(TableLineTest, ASelectedEditorEnablesItsCommands)
{
    const std::vector<uint32_t> lineCommands{cmRvSameNameColumn, cmRvSameNameLine, cmRvSameNameClearColumn,
                                             cmRvSameNameClearLine};
    auto* plain = Add<TOknoInput>(5, 20, 20, 1);
    auto* table = Table(2, 30, 10, kDate);
    Dialog->SetState(sfFocused, true);
    table->Select();
    for (uint32_t c : lineCommands)
        EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    EXPECT_TRUE(TView::CommandEnabled(cmRvPickList)) << "a table line offers 188 always";
    EXPECT_TRUE(TView::CommandEnabled(cmRvInsertMacro));
    // Selecting the plain line must also withdraw what the table line had enabled, since command
    // states are shared by all views.
    plain->Select();
    for (uint32_t c : lineCommands)
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    EXPECT_FALSE(TView::CommandEnabled(cmRvPickList)) << "a plain line without pick lists";
    EXPECT_TRUE(TView::CommandEnabled(cmRvInsertMacro));
    plain->AddSelectInfo(QStringLiteral("Stacje"), QStringLiteral("STACJE.TXT"), 0, 0);
    // The pick list was added while the plain line was already selected. Command states are
    // brought up to date on selection, so the test leaves the line and comes back.
    table->Select();
    plain->Select();
    EXPECT_TRUE(TView::CommandEnabled(cmRvPickList)) << "with a pick list";
}

}  // namespace
