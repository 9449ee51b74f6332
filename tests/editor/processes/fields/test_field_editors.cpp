// TOknoInput and its kin driven by key events in a dialog: read-only
// regions, refused edits, the full line, macros, pick lists and paste.

#include "FieldsFixture.h"

#include "editor/processes/fields/uRvTextToEditor.h"
#include "textui/TvClipboard.h"

namespace {

// Drives the input lines with keys, clicks and commands and checks the text, the cursor and the
// number of beeps. The region collection is tried first on bare strings: Save remembers the
// protected characters and Restore puts them back at the same offsets after an edit. The line
// tests then show the same rule for typing, deleting, paste and pick lists, followed by macros,
// line breaks and broadcasts. Region offsets and pick list ranges count from 1 but CurPos from 0,
// so the character at CurPos 2 is at region offset 3.
TEST(ReadOnlyRegions, RestorePutsEachRegionBack)
{
    struct {
        const char* Name;
        int32_t Offset, Length;
        QString Before, Edited, After;
        bool Changed;
    } cases[] = {
        {"untouched", 3, 2, "abCDef", "xbCDef", "xbCDef", false},
        {"overwritten", 3, 2, "abCDef", "abXYef", "abCDef", true},
        {"shifted right", 3, 2, "abCDef", "abzCDef", "abCDDef", true},
        {"deleted past it", 3, 2, "abCDef", "a", "a CD", true},
        {"text ends inside", 3, 4, "abCD", "abX", "abCD", true},
        {"empty region cleared", 3, 2, "ab", "abXYZ", "ab  Z", true},
        {"empty region at the end", 3, 2, "ab", "abXY", "ab", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditReadOnlyRegionColl regions;
        regions.Add(c.Offset, c.Length);
        regions.Save(c.Before);
        QString text = c.Edited;
        // Restore writes the saved characters over whatever stands at the offset and does not move
        // the rest back: "abzCDef" becomes "abCDDef". A text that became too short is first
        // padded, so "a" gives "a CD". Where nothing was saved, as with "ab", new characters in
        // the region are blanked, or cut off when they end the text.
        EXPECT_EQ(regions.Restore(text), c.Changed);
        EXPECT_EQ(text, c.After);
    }
}

// Offsets 3 and 4 are covered by the first region. The second has length 0 and covers nothing, not
// even its own offset 9.
TEST(ReadOnlyRegions, IsReadOnlyCoversTheRegionOnly)
{
    TEditReadOnlyRegionColl regions;
    regions.Add(3, 2);
    regions.Add(9, 0);
    std::vector<bool> got;
    for (int32_t i = 1; i <= 10; ++i)
        got.push_back(regions.IsReadOnly(i));
    EXPECT_EQ(got, (std::vector<bool>{false, false, true, true, false, false, false, false, false, false}));
}

class OknoInputTest : public FieldsTest {
protected:
    TScripted<TOknoInput>* Line(int32_t maxLen, const QString& text, int width = 20)
    {
        auto* l = Add<TScripted<TOknoInput>>(2, width, maxLen, 1);
        l->Data = text;
        Focus(l);
        // Reset after Focus, so that each test starts at the first character with nothing
        // selected, whatever gaining the focus did.
        l->SelStart = l->SelEnd = l->CurPos = 0;
        return l;
    }
};

TEST_F(OknoInputTest, FullLineRefusesTypingAndKeepsTheCursorOnTheLastCharacter)
{
    auto* l = Line(5, QStringLiteral("abcde"));
    // Index 4 is the last of the five characters.
    l->CurPos = l->SelStart = l->SelEnd = 4;
    // Insert mode on a full line: a beep and overwrite mode; the key types.
    Send(l, u'X');
    EXPECT_TRUE(l->GetState(sfCursorIns));
    EXPECT_EQ(l->Data, QStringLiteral("abcdX"));
    EXPECT_EQ(l->CurPos, 4);
    EXPECT_EQ(Beeps(), 2) << "the full-line beep and the end-of-line beep";
    // the key after the last character is beyond the line: refused
    Send(l, u'Y');
    EXPECT_EQ(l->Data, QStringLiteral("abcdX"));
    EXPECT_EQ(l->CurPos, 4) << "the cursor never rests after the last character";
    // After "X" the cursor is shown on the last character, but the next key is already past the
    // line. CurPos is 4 in both states, so it does not tell by itself whether a key will be taken.
    EXPECT_EQ(Beeps(), 3);
    // back onto the last character, typing replaces it again
    Send(l, kbLeft);
    Send(l, kbRight);
    Send(l, u'Z');
    EXPECT_EQ(l->Data, QStringLiteral("abcdZ"));
}

// Six letters for a length of 5: the "k" is refused and the first five stay. The "ń" counts as one
// character.
TEST_F(OknoInputTest, TypingPastTheLengthKeepsWhatFits)
{
    auto* l = Line(5, QString());
    Type(l, QStringLiteral("Gdańsk"));
    EXPECT_EQ(l->Data, QStringLiteral("Gdańs"));
    EXPECT_EQ(l->CurPos, 4);
}

// "x" and "/" are refused one by one while the rest of the text goes on. The result has 6
// characters of 7, so neither beep comes from a full line.
TEST_F(OknoInputTest, ANumberFieldTakesOnlyTheAllowedCharacters)
{
    auto* l = Line(7, QString());
    l->AllowedChars = QStringLiteral("0123456789 ,.");
    Type(l, QStringLiteral("25x0/0,5"));
    EXPECT_EQ(l->Data, QStringLiteral("2500,5"));
    EXPECT_EQ(Beeps(), 2) << "one beep for each refused character";
}

TEST_F(OknoInputTest, RightAtTheEndAddsABlankAndShiftRightSelects)
{
    auto* l = Line(10, QStringLiteral("ab"));
    l->CurPos = l->SelStart = l->SelEnd = 2;
    Send(l, kbRight);
    EXPECT_EQ(l->Data, QStringLiteral("ab "));
    EXPECT_EQ(l->CurPos, 3);
    // From inside the text, Shift+Right moves over a character that exists, so no blank is added.
    l->CurPos = l->SelStart = l->SelEnd = 0;
    Send(l, kbRight, kbShiftBits);
    EXPECT_EQ(l->Data, QStringLiteral("ab "));
    EXPECT_EQ(std::pair(l->SelStart, l->SelEnd), std::pair(0, 1));
}

// At the first character the line leaves both keys unhandled, so its owner can use them. From
// index 1, Home has somewhere to go and is taken.
TEST_F(OknoInputTest, HomeAndLeftAtTheStartStayWithTheOwner)
{
    auto* l = Line(10, QStringLiteral("ab"));
    EXPECT_FALSE(Send(l, kbLeft));
    EXPECT_FALSE(Send(l, kbHome));
    l->CurPos = 1;
    EXPECT_TRUE(Send(l, kbHome));
    EXPECT_EQ(l->CurPos, 0);
}

TEST_F(OknoInputTest, ClickPastTheEndPadsWithBlanks)
{
    auto* l = Line(10, QStringLiteral("ab"));
    // The text area starts at the line's column 1, so column 7 is index 6, and four blanks fill
    // the gap after "ab".
    Click(l, 7);
    EXPECT_EQ(l->Data, QStringLiteral("ab    "));
    EXPECT_EQ(l->CurPos, 6);
}

TEST_F(OknoInputTest, ReadOnlyCharactersRefuseTypingAndBackspace)
{
    auto* l = Line(10, QStringLiteral("abCDef"));
    l->ReadOnlyRegions.Add(3, 2);
    l->CurPos = 2;  // on "C"
    Send(l, u'x');
    EXPECT_EQ(l->Data, QStringLiteral("abCDef"));
    EXPECT_EQ(Beeps(), 1);
    l->CurPos = 4;  // after "D"
    Send(l, kbBack);
    EXPECT_EQ(l->Data, QStringLiteral("abCDef"));
    EXPECT_EQ(Beeps(), 2);
    // Backspace from here removes "e" at offset 5, the first one after the region, so it is
    // allowed without a beep.
    l->CurPos = 5;
    Send(l, kbBack);
    EXPECT_EQ(l->Data, QStringLiteral("abCDf"));
    EXPECT_EQ(Beeps(), 2);
}

// Regions have fixed offsets. Removing "b" would pull "CD" one place to the left, out of its
// region, so "b" becomes a blank, while "ef" after the region can really go.
TEST_F(OknoInputTest, DeletingASelectionKeepsReadOnlyCharacters)
{
    auto* l = Line(10, QStringLiteral("abCDefgh"));
    l->ReadOnlyRegions.Add(3, 2);
    l->SelStart = 1;
    l->SelEnd = 6;  // "bCDef"
    l->CurPos = 6;
    Send(l, kbDel);
    EXPECT_EQ(l->Data, QStringLiteral("a CDgh")) << "after the last read-only place deleted, before it blanked";
    EXPECT_EQ(l->CurPos, 1);
    // Clearing a line that is all read-only changes nothing and beeps.
    auto* ro = Line(4, QStringLiteral("WXYZ"));
    ro->ReadOnlyRegions.Add(1, 4);
    ro->CurPos = 2;
    const int beeps = Beeps();
    ro->Clear();
    EXPECT_EQ(ro->Data, QStringLiteral("WXYZ"));
    EXPECT_EQ(ro->CurPos, 2);
    EXPECT_EQ(Beeps(), beeps + 1);
}

// Paste and a pick list choice replace text in bulk, so the check on the typed character alone
// would not cover them. Here the region spans the whole line, the old text stays and each attempt
// beeps once.
TEST_F(OknoInputTest, AWholeReadOnlyFieldUndoesPasteAndPickListChoice)
{
    auto* l = Line(6, QStringLiteral("ABCDEF"));
    l->ReadOnlyRegions.Add(1, 6);
    l->AddSelectInfo(QStringLiteral("Stacje"), QStringLiteral("stacje.txt"), 0, 0);
    TvClipboardSetText(QStringLiteral("xyz"));
    Send(l, kbCtrlV);
    EXPECT_EQ(l->Data, QStringLiteral("ABCDEF"));
    EXPECT_EQ(Beeps(), 1);
    l->Answers.push_back(QStringLiteral("QQQQ"));
    l->OpenPickList();
    EXPECT_EQ(l->Data, QStringLiteral("ABCDEF"));
    EXPECT_EQ(Beeps(), 2);
}

TEST_F(OknoInputTest, PickListsFillTheirRange)
{
    auto* l = Line(12, QStringLiteral("12 34  XY"));
    l->AddSelectInfo(QStringLiteral("A"), QStringLiteral("a.txt"), 2, 1);
    // The range is given as its end and then its start: positions 6 to 9, four characters. The
    // answer "PQRSTUV" is therefore cut to "PQRS", and the blanks at 6 and 7 are overwritten too.
    l->AddSelectInfo(QStringLiteral("B"), QStringLiteral("b.txt"), 9, 6);
    l->CurPos = 6;  // position 7: the second list
    l->Answers.push_back(QStringLiteral("PQRSTUV"));
    TEvent e{};
    e.What = evCommand;
    e.Command = cmRvPickList;
    l->HandleEvent(e);
    EXPECT_EQ(l->Files, QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(l->StartValues, QStringList{QStringLiteral("XY")}) << "the range without blanks";
    EXPECT_EQ(l->Data, QStringLiteral("12 34PQRS"));
    // Outside every range of several lists: nothing opens.
    l->CurPos = 3;
    l->OpenPickList();
    EXPECT_EQ(l->Files.size(), 1);
    // A cancelled list changes nothing.
    l->CurPos = 0;
    // The cursor is in the first list's range again, but the script has no answer left, which
    // counts as Cancel.
    l->OpenPickList();
    EXPECT_EQ(l->Data, QStringLiteral("12 34PQRS"));
}

TEST_F(OknoInputTest, MacrosShowTheirValuesOnlyWhileNotFocused)
{
    IPtr<TGlobalMacrosDouble> macros(new TGlobalMacrosDouble);
    macros->Values.insert(QStringLiteral("%DATA%"), QStringLiteral("18.12.2026"));
    auto* l = Line(30, QStringLiteral("dnia %DATA% %NIC% r."), 30);
    l->SetGlobalMacros(IPtr<IGlobalMacros>(macros.get()));
    EXPECT_EQ(Shown(l).trimmed(), QStringLiteral("dnia %DATA% %NIC% r.")) << "focused: the raw text";
    l->SetState(sfFocused, false);
    EXPECT_EQ(Shown(l).trimmed(), QStringLiteral("dnia 18.12.2026 %NIC% r."));
    auto* evaluator = dynamic_cast<TRvEditorInstanceMacros*>(l->Macros.get());
    ASSERT_NE(evaluator, nullptr);
    ASSERT_EQ(evaluator->Ranges().Count(), 1) << "an unknown macro is neither replaced nor marked";
    // The range is in the shown text, not in the raw one: "dnia " takes 5 characters, so the 10
    // characters of the date stand at 6 to 15.
    EXPECT_EQ(evaluator->Ranges()[0].FFrom, 6);
    EXPECT_EQ(evaluator->Ranges()[0].FTo, 15);
    // The unknown macro was asked for as well; getting its own text back is what leaves it
    // unmarked.
    EXPECT_TRUE(macros->Asked.contains(QStringLiteral("%NIC%")));
}

// The cut at the line break and the mark exist only on the screen while the line is not focused.
// Data keeps both lines, so looking at the field does not alter it.
TEST_F(OknoInputTest, ALineBreakShowsTheFirstLineAndAMarkUntilEdited)
{
    auto* l = Line(60, QStringLiteral("Zakłady S.A.\r\nul. Źródłowa 12"), 40);
    EXPECT_FALSE(Shown(l).contains(QChar(0x2026))) << "focused: the text as it is";
    l->SetState(sfFocused, false);
    EXPECT_EQ(Shown(l).trimmed(), QStringLiteral("Zakłady S.A.…"));
    EXPECT_EQ(l->Data, QStringLiteral("Zakłady S.A.\r\nul. Źródłowa 12")) << "the value keeps its lines";
}

TEST_F(OknoInputTest, InsertedMacroGoesInAtTheCursor)
{
    auto* l = Line(20, QStringLiteral("ab cd"));
    l->CurPos = 3;
    l->Answers.push_back(QStringLiteral("%DATA%"));
    TEvent e{};
    e.What = evCommand;
    e.Command = cmRvInsertMacro;
    l->HandleEvent(e);
    EXPECT_EQ(l->Titles, QStringList{QStringLiteral("Wstaw makro")});
    EXPECT_EQ(l->Files, QStringList{QStringLiteral("MAKRA.TXT")});
    EXPECT_EQ(l->Data, QStringLiteral("ab %DATA%cd"));
    // The flag must be down again once the dialog has closed.
    EXPECT_FALSE(l->InMacroDialog);
}

TEST_F(OknoInputTest, TheCursorColumnFollowsToTheNextLineOfTheGroup)
{
    auto* a = Add<TOknoInput>(2, 20, 10, 1);
    auto* b = Add<TOknoInput>(3, 20, 10, 2);
    a->SetGroupIndex(4);
    b->SetGroupIndex(4);
    a->Data = QStringLiteral("abcdefgh");
    b->Data = QStringLiteral("xyz");
    // The dialog has to be focused itself, or selecting a line would not pass the focus on to it.
    Dialog->SetState(sfFocused, true);
    a->Select();
    a->CurPos = 6;
    b->Select();
    EXPECT_EQ(b->CurPos, 3) << "cut to the text's length";
    b->CurPos = 1;
    a->Select();
    EXPECT_EQ(a->CurPos, 1);
}

TEST_F(OknoInputTest, NotifyLineReportsAChangeAsAPressedChoice)
{
    auto* l = Add<TOknoInputNotify>(2, 10, uint8_t(8), 1);
    Focus(l);
    int pressed = 0;
    struct TCounter : TView {
        int* N;
        // A view gets only the event classes in its EventMask, so without this bit the counter
        // would stay at 0.
        TCounter(int* n) : TView(TRect{{0, 0}, {0, 0}}), N(n) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override
        {
            if (e.What == evBroadcast && e.Command == cmRadioButtonsExtPressed)
                ++*N;
        }
    };
    App->Insert(new TCounter(&pressed));
    Send(l, u'a');
    Send(l, kbLeft);
    Send(l, kbRight);
    // Only "a" changes the text. The two cursor keys leave it equal to LastText and send nothing.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(l->LastText, QStringLiteral("a"));
}

// "ab  cdXYZ" is cut to six characters and keeps its inner blanks. The option is set only before
// the second load, where the four blanks after "ab" are dropped.
TEST_F(OknoInputTest, LoadingWithTheTrimOptionDropsTrailingBlanks)
{
    auto* l = Line(6, QString());
    std::vector<char> rec(size_t(l->DataSize()));
    StringToBuf(QStringLiteral("ab  cdXYZ"), rec.data(), int32_t(rec.size()));
    l->SetData(rec.data());
    EXPECT_EQ(l->Data, QStringLiteral("ab  cd")) << "cut to the maximum length";
    StringToBuf(QStringLiteral("ab    "), rec.data(), int32_t(rec.size()));
    l->Options |= ofRvTrimOnLoad;
    l->SetData(rec.data());
    EXPECT_EQ(l->Data, QStringLiteral("ab"));
}

TEST_F(OknoInputTest, KeysEndWithTheKeepVisibleBroadcastExceptVerticalMoves)
{
    auto* l = Line(10, QStringLiteral("ab"));
    int seen = 0;
    struct TCounter : TView {
        int* N;
        TCounter(int* n) : TView(TRect{{0, 0}, {0, 0}}), N(n) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override
        {
            if (e.What == evBroadcast && e.Command == cmRvEditorKeyDone)
                ++*N;
        }
    };
    App->Insert(new TCounter(&seen));
    Send(l, u'x');
    Send(l, kbDown);
    Send(l, kbAltUp);
    Send(l, kbLeft);
    // "x" and Left are counted; Down and Alt+Up are the vertical moves that send nothing.
    EXPECT_EQ(seen, 2);
}

}  // namespace
