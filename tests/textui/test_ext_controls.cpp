// The numeric input line, the 16-bit input line and the combo box in
// dialogs on a memory console.

#include "textui/DialogsExt.h"
#include "textui/NumInputLine.h"

#include "DialogFixture.h"

#include <QStringList>
#include <cstring>

namespace {

// Exercises three kinds of input control inside a dialog on the desktop: keys or record buffers go
// in, and the text, value, record and drawn cells are read back. The numeric tests share a fixture
// that swaps the program-wide range-error reporter for a counting one, so a refused value can be
// seen without a message on screen. That swap has to be undone before the fixture goes away. The
// 16-bit line and the combo box build their own dialogs and are checked mainly through the records
// they exchange.
class TCountingRangeError : public TShowRangeErrorBase {
public:
    void ShowRangeError(int32_t min, int32_t max) override
    {
        ++Count;
        Min = min;
        Max = max;
    }
    int Count = 0;
    int32_t Min = 0, Max = 0;
};

class NumInputLineTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The call hands back the reporter that was in force, kept for TearDown to reinstall.
        FOld = SetRangeError(&Reports);
        Dialog = new TDialog(TRect{{10, 5}, {50, 15}}, QStringLiteral("Liczby"));
        Line = new TNumInputLine(TRect{{2, 2}, {10, 3}}, 5, 0, 99);
        Dialog->Insert(Line);
        DeskTop->Insert(Dialog);
    }
    void TearDown() override
    {
        // Reports is a member of the fixture, so the global pointer must stop referring to it
        // before the fixture is destroyed.
        SetRangeError(FOld);
        DialogTest::TearDown();
    }
    TCountingRangeError Reports;
    TDialog* Dialog = nullptr;
    TNumInputLine* Line = nullptr;

private:
    TShowRangeErrorBase* FOld = nullptr;
};

TEST_F(NumInputLineTest, SetDataHoldsTheValueToTheRange)
{
    Line->SetValue(150);
    EXPECT_EQ(Line->Data, QStringLiteral("99"));
    EXPECT_EQ(Line->GetValue(), 99);
    EXPECT_EQ(Line->DataSize(), 4);
    App->Redraw();
    // Column 13 is the dialog's 10, the line's 2 and one cell for the left arrow. The third
    // character read shows the blank after the number.
    EXPECT_EQ(ScreenRow(5 + 1 + 2).mid(10 + 2 + 1, 3), QStringLiteral("99 ")) << "dialog, line and arrow cell";
    Line->SetValue(-4);
    EXPECT_EQ(Line->Data, QStringLiteral("0"));
}

TEST_F(NumInputLineTest, KeysOutsideTheNumberAreIgnored)
{
    Line->Select();
    Line->SetValue(0);
    // With the "0" selected, the first accepted key replaces it. Of "-4a$2" only 4 and 2 get
    // through, giving "42".
    Line->SelectAll(true);
    Type(Line, QStringLiteral("-4a$2"));
    EXPECT_EQ(Line->Data, QStringLiteral("42")) << "no minus below a minimum of 0, no letters, no $";

    // A minimum below zero admits the minus and nfHexAllowed admits the $. The text "-$1F" then
    // reads as -(16 + 15) = -31, inside -50..50.
    auto* signedLine = new TNumInputLine(TRect{{2, 4}, {10, 5}}, 6, -50, 50, nfHexAllowed);
    Dialog->Insert(signedLine);
    signedLine->Select();
    Type(signedLine, QStringLiteral("-$1f"));
    EXPECT_EQ(signedLine->Data, QStringLiteral("-$1F")) << "letters are upper-cased, A-F once there is a $";
    EXPECT_EQ(signedLine->GetValue(), -31);
    EXPECT_TRUE(signedLine->IsValidValue());
}

TEST_F(NumInputLineTest, LeavingWithAValueOutsideTheRangeIsReported)
{
    // With a minimum of 10, the digit 5 can be typed but the finished value is out of range, so
    // the check falls to leaving the line and to Valid.
    auto* line = new TNumInputLine(TRect{{2, 4}, {10, 5}}, 4, 10, 20);
    Dialog->Insert(line);
    line->Select();
    Type(line, QStringLiteral("5"));
    TEvent tab = KeyEv(kbTab);
    line->HandleEvent(tab);
    EXPECT_EQ(tab.What, evNothing) << "Tab stays in the line";
    EXPECT_EQ(Reports.Count, 1);
    EXPECT_EQ(Reports.Min, 10);
    EXPECT_EQ(Reports.Max, 20);
    // Each refused check reports again, hence the second count; cmCancel passes with the same bad
    // value still in the line.
    EXPECT_FALSE(line->Valid(cmOK));
    EXPECT_EQ(Reports.Count, 2);
    EXPECT_TRUE(line->Valid(cmCancel));
    // Data is assigned directly because SetValue would pull any number into 10..20 and never leave
    // the line empty.
    line->Data = QString();
    line->NumFlags |= nfEmptyValid;
    EXPECT_TRUE(line->Valid(cmOK));
}

TEST_F(NumInputLineTest, HexadecimalDisplayReadsBack)
{
    auto* hex = new TNumInputLine(TRect{{2, 4}, {10, 5}}, 6, 0, 4095, nfHexShown);
    Dialog->Insert(hex);
    hex->SetValue(255);
    EXPECT_EQ(hex->Data, QStringLiteral("$FF"));
    EXPECT_EQ(hex->GetValue(), 255);
    EXPECT_TRUE(hex->IsValidValue());
}

TEST_F(NumInputLineTest, StoredAndLoaded)
{
    RegisterNumInputLineTypes();
    auto* hex = new TNumInputLine(TRect{{2, 4}, {10, 5}}, 6, -7, 4095, nfHexAllowed | nfEmptyValid);
    TMemoryStream s;
    StreamPutObject(s, hex);
    hex->Free();
    // Writing left the position at the end of the stream; reading has to start at the object's
    // first byte.
    s.SetPosition(0);
    tv::TObject* o = StreamGetObject(s);
    auto* loaded = dynamic_cast<TNumInputLine*>(o);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->NumFlags, nfHexAllowed | nfEmptyValid);
    EXPECT_EQ(loaded->Min, -7);
    EXPECT_EQ(loaded->Max, 4095);
    EXPECT_EQ(loaded->MaxLen, 6);
    loaded->Free();
}

TEST_F(DialogTest, InputLineExtTransfersSixteenBitText)
{
    auto* d = new TDialog(TRect{{0, 0}, {40, 10}}, QStringLiteral("Tekst"));
    auto* line = new TInputLineExt(TRect{{2, 2}, {20, 3}}, 10);
    d->Insert(line);
    DeskTop->Insert(d);
    // A 4-byte character count plus 10 characters of 2 bytes each makes 24.
    EXPECT_EQ(line->DataSize(), 24);
    line->SetText(QStringLiteral("Gdańsk"));
    EXPECT_EQ(line->SelEnd, 6) << "all of it selected";
    // The filler makes untouched bytes visible. "Gdańsk" ends at byte 15, so a zero in byte 23
    // proves that GetData clears the unused tail.
    std::vector<char> rec(24, '\x55');
    line->GetData(rec.data());
    int32_t count = 0;
    std::memcpy(&count, rec.data(), 4);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(StrFromBuf(rec.data(), 24), QStringLiteral("Gdańsk"));
    EXPECT_EQ(rec[23], 0);

    StringToBuf(QString::fromUtf16(u"Łódź\u0000\u0000"), rec.data(), 24);
    line->SetData(rec.data());
    EXPECT_EQ(line->Data, QStringLiteral("Łódź")) << "trailing NUL characters go";

    line->SetValidator(new TToolsRangeValidator(3, 30, false));
    EXPECT_EQ(line->DataSize(), 24) << "the tools validator states no size";
    StringToBuf(QString(), rec.data(), 24);
    line->SetData(rec.data());
    EXPECT_EQ(line->Data, QStringLiteral("3")) << "an empty field shows the minimum";

    // A damaged count: the validator reads no further than the field.
    const int32_t counts[] = {0x7FFFFFFF, 11, 1000};
    // Each count exceeds the 10 characters the field can hold; 11 is the smallest that does.
    for (int32_t damaged : counts) {
        std::vector<char> blanks(24, '\0');
        std::memcpy(blanks.data(), &damaged, 4);
        // Only the low byte of each 16-bit character is set, the high one stays zero, so the field
        // holds ten blanks.
        for (int i = 4; i < 24; i += 2)
            blanks[size_t(i)] = ' ';
        // 7 lies within 3..30, so the "3" expected afterwards can only come from SetData treating
        // the blank field as empty.
        line->Data = QStringLiteral("7");
        line->SetData(blanks.data());
        EXPECT_EQ(line->Data, QStringLiteral("3")) << damaged;
    }
}

class TNames : public TInterfacedObject, public IListBoxData {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int32_t GetCount() override { return int32_t(Items.size()); }
    // QStringList::value gives an empty string for an index out of range, and left(-1) returns the
    // whole text, so a maxLen of 0 or less means no cut.
    QString GetText(int32_t index, int32_t maxLen) override { return Items.value(index).left(maxLen > 0 ? maxLen : -1); }
    QStringList Items{QStringLiteral("polski"), QStringLiteral("niemiecki"), QStringLiteral("rosyjski")};
};

TEST_F(DialogTest, ComboBoxIgnoresLettersAndDownOpensItsList)
{
    auto* d = new TDialog(TRect{{0, 0}, {50, 16}}, QStringLiteral("Język"));
    auto* combo = new TComboBox(TRect{{2, 2}, {20, 3}}, 20, 6, IPtr<IListBoxData>(new TNames));
    d->Insert(combo);
    DeskTop->Insert(d);
    combo->Select();
    int16_t index = 0;
    combo->SetData(&index);
    EXPECT_EQ(combo->Data, QStringLiteral("polski"));
    Type(combo, QStringLiteral("xyz"));
    EXPECT_EQ(combo->Data, QStringLiteral("polski")) << "the text cannot be typed";

    // The keys are queued first because the list opened by Send takes its input from the queue and
    // is closed again before Send returns. Down moves from item 0 to 1 and Enter accepts it.
    PushKey(VK_DOWN, 0x50, 0, ENHANCED_KEY);
    PushEnter();
    EXPECT_TRUE(Send(combo, kbDown));
    EXPECT_EQ(combo->SelIndex, 1);
    EXPECT_EQ(combo->Data, QStringLiteral("niemiecki"));
    combo->GetData(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(combo->DataSize(), 2);
    EXPECT_EQ(combo->Window->Owner, nullptr) << "the drop-down left the screen";

    // Down would move on to item 2, but Esc closes the list before that becomes the selection, so
    // SelIndex remains 1.
    PushKey(VK_DOWN, 0x50, 0, ENHANCED_KEY);
    PushEsc();
    Send(combo, kbDown);
    EXPECT_EQ(combo->SelIndex, 1) << "Esc keeps the choice";
}

}  // namespace
