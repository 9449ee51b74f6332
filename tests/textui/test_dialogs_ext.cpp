// The extended controls: the 16-bit text field of the data record.

#include "textui/DialogsExt.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstring>

using namespace tv;

namespace {

// A counted field is a 4-byte count followed by 2-byte characters, so 10 bytes leave room for (10
// - 4) / 2 = 3 of the four letters. The 0xAA fill makes a byte that the conversion skips show up
// in the checks.
TEST(TextField, CountThenCharactersCutToTheField)
{
    unsigned char field[10];
    std::memset(field, 0xAA, sizeof field);
    // The result is the number of bytes used, count included: 4 + 3 * 2 = 10.
    EXPECT_EQ(StringToBuf(QStringLiteral("Łódź"), field, 10), 10);
    int32_t count = 0;
    std::memcpy(&count, field, 4);
    EXPECT_EQ(count, 3) << "four characters do not fit a 10-byte field with its count";
    EXPECT_EQ(StrFromBuf(field, 10), QStringLiteral("Łód"));

    std::memset(field, 0xAA, sizeof field);
    StringToBuf(QString(), field, 10);
    for (unsigned char b : field)
        EXPECT_EQ(b, 0) << "an empty text zero-fills the field";

    unsigned char wide[16];
    std::memset(wide, 0xAA, sizeof wide);
    // Two characters take 4 + 2 * 2 = 8 bytes. The zeroed tail, bytes 8 to 15, is not part of the
    // result.
    EXPECT_EQ(StringToBuf(QStringLiteral("ab"), wide, 16), 8);
    for (size_t i = 8; i < sizeof wide; ++i)
        EXPECT_EQ(wide[i], 0) << "the rest of the field is zero";
    EXPECT_EQ(StrFromBuf(wide), QStringLiteral("ab"));
}

TEST(TextField, DamagedCountsStayInsideTheField)
{
    unsigned char field[12] = {};
    // 12 bytes hold (12 - 4) / 2 = 4 characters, so following this count would read far past the
    // array. The characters here are all zero, so a length of 4 also shows that the count, not a
    // zero character, ends the text.
    int32_t count = 1000000;
    std::memcpy(field, &count, 4);
    EXPECT_EQ(StrFromBuf(field, sizeof field).size(), 4) << "held to the four characters the field holds";
    count = -3;
    std::memcpy(field, &count, 4);
    EXPECT_TRUE(StrFromBuf(field, sizeof field).isEmpty());
}

TEST(TextField, WithoutCountAndUnlimited)
{
    char16_t chars[4] = {};
    // With the last argument false there is no count in front, and 3 characters fill 6 bytes. The
    // size passed here is in bytes, while StrFromBuf_2 takes its length in characters.
    EXPECT_EQ(StringToBuf(QStringLiteral("xyz"), chars, 6, false), 6);
    EXPECT_EQ(StrFromBuf_2(chars, 3), QStringLiteral("xyz"));
    unsigned char big[64] = {};
    // A size of 0 means no limit: 4 + 10 * 2 = 24 bytes are written whatever the buffer holds, so
    // the caller must provide the room.
    EXPECT_EQ(StringToBuf(QStringLiteral("0123456789"), big, 0), 24);
    EXPECT_EQ(StrFromBuf(big), QStringLiteral("0123456789"));
}

}  // namespace

namespace {

// Items from a list of texts; checked states when asked for.
class TTextsData : public TInterfacedObject, public IListBoxData {
public:
    explicit TTextsData(QStringList items) : Items(std::move(items)) {}
    // These three methods forward to the base so that a call through the interface reaches the one
    // reference count of the object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int32_t GetCount() override { return int32_t(Items.size()); }
    QString GetText(int32_t index, int32_t maxLen) override
    {
        // An index outside the list gives an empty text instead of reading past the items.
        const QString t = index >= 0 && index < Items.size() ? Items[index] : QString();
        // A maxLen of zero or less means the whole text.
        return maxLen > 0 ? t.left(maxLen) : t;
    }
    QStringList Items;
};

// The second interface brings the reference-counting methods in once more, so this class has to
// override them again for both interfaces to share one count.
class TCheckedTextsData : public TTextsData, public IListBoxDataChecked {
public:
    using TTextsData::TTextsData;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Only checked indexes are stored, so an index that was not set reads as unchecked and needs
    // no range test.
    bool GetChecked(int32_t index) override { return Checks.contains(index); }
    void SetChecked(int32_t index, bool value) override
    {
        if (value)
            Checks.insert(index);
        else
            Checks.remove(index);
    }
    QSet<int32_t> Checks;
};

// Without a code the character itself serves as the key code. With a code the character is not set
// separately, so a test that needs one writes CharCode afterwards.
TEvent Typed(char16_t ch, uint32_t code = 0)
{
    TEvent e{};
    e.What = evKeyDown;
    e.KeyCode = code ? code : ch;
    if (!code)
        e.CharCode = ch;
    return e;
}

class ListBoxIntfTest : public testing::Test {
protected:
    // Focus goes to item 0 so that the searches below start from a known place.
    void Use(const QStringList& items)
    {
        List.SetList(IPtr<IListBoxData>(new TTextsData(items)));
        List.FocusItem(0);
    }
    void Type(const QString& text)
    {
        for (QChar c : text) {
            TEvent e = Typed(c.unicode());
            List.HandleEvent(e);
        }
    }
    TListBoxIntf List{TRect{{0, 0}, {30, 6}}, 1, nullptr};
};

// The items are unsorted on purpose of the check: "a" finds "Asti" at 1, and "ab" finds "ABC
// Praha" at 2 although "abx" at 3 matches the typed case exactly.
TEST_F(ListBoxIntfTest, TypingFocusesTheFirstMatchAndBackspaceStepsBack)
{
    Use({"Berlin", "Asti", "ABC Praha", "abx", "Abe"});
    Type("a");
    EXPECT_EQ(List.Focused, 1);
    Type("b");
    EXPECT_EQ(List.Focused, 2) << "any case";
    EXPECT_EQ(List.SearchLen, 2);
    TEvent back = Typed(0, kbBack);
    back.CharCode = 8;
    List.HandleEvent(back);
    EXPECT_EQ(List.Focused, 1) << "back to the item of \"a\"";
    EXPECT_EQ(back.What, evNothing);

    // "aq" starts no item, so the search text stays "a" and the focus stays on "Asti".
    TEvent miss = Typed(u'q');
    List.HandleEvent(miss);
    EXPECT_EQ(List.Focused, 1);
    EXPECT_EQ(List.SearchLen, 1) << "a character that finds nothing is dropped";
    EXPECT_EQ(miss.What, evNothing) << "a letter is used up all the same";
    TEvent digit = Typed(u'7');
    List.HandleEvent(digit);
    EXPECT_EQ(digit.What, evKeyDown) << "a digit that finds nothing passes on";
}

// "01│" takes three cells, so the town starts at column 4, counted from 1. From there "k" finds
// "Kraków" and "kat" moves on to "Katowice"; a search from column 1 would find neither.
TEST_F(ListBoxIntfTest, RightMovesTheSearchToTheNextColumn)
{
    Use({QStringLiteral("01│Warszawa"), QStringLiteral("02│Kraków"), QStringLiteral("03│Katowice")});
    TEvent right = Typed(0, kbRight);
    List.HandleEvent(right);
    EXPECT_EQ(List.SearchCol, 4);
    Type("k");
    EXPECT_EQ(List.Focused, 1);
    Type("at");
    EXPECT_EQ(List.Focused, 2);
    EXPECT_EQ(List.Cursor.X, 4 + 3) << "the cursor after the typed part of the town";
    TEvent left = Typed(0, kbLeft);
    List.HandleEvent(left);
    EXPECT_EQ(List.SearchCol, 1);
    EXPECT_EQ(List.SearchLen, 0);
    // The result is the number of dividers passed, without a sign: a request for 3 steps stops
    // after one, and a request for 2 steps back also stops after one.
    EXPECT_EQ(List.MoveSearchColumn(3), 1) << "one divider to pass";
    EXPECT_EQ(List.MoveSearchColumn(-2), 1);
}

TEST_F(ListBoxIntfTest, DataRecordCarriesListAndFocus)
{
    // The record carries a plain pointer, so this IPtr keeps the list object alive for the whole
    // test.
    IPtr<IListBoxData> data(new TTextsData({"x", "y", "z"}));
    TListBoxIntfExtRec rec{data.get(), 2};
    List.SetData(&rec);
    EXPECT_EQ(List.Range, 3);
    EXPECT_EQ(List.Focused, 2);
    TListBoxIntfExtRec out{nullptr, 0};
    List.GetData(&out);
    EXPECT_EQ(out.List, data.get());
    EXPECT_EQ(out.Selection, 2);
    EXPECT_EQ(List.DataSize(), int32_t(sizeof(TListBoxIntfExtRec)));
}

TEST(CheckListBox, RefusesDataWithoutChecksAndTogglesWithSpace)
{
    TCheckListBox list(TRect{{0, 0}, {20, 4}}, 1, nullptr);
    try {
        list.SetList(IPtr<IListBoxData>(new TTextsData({"a"})));
        // Reached only when SetList does not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "data without checks taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu: IListBoxDataChecked"));
    }
    // The typed pointer is for reading the checks directly; the IPtr on the next line is what
    // holds the object.
    auto* data = new TCheckedTextsData({"LP", "CIM", "SMGS"});
    IPtr<IListBoxData> keep(data);
    list.SetList(keep);
    list.FocusItem(1);
    // Space toggles the item that had the focus, 1, and only then moves the focus to 2, so the
    // check must be looked up at the old index.
    TEvent space = Typed(u' ');
    list.HandleEvent(space);
    EXPECT_TRUE(data->GetChecked(1));
    EXPECT_TRUE(list.IsSelected(1));
    EXPECT_EQ(list.Focused, 2) << "Space moves on to the next item";
    EXPECT_EQ(list.SearchOffset, 4);
}

}  // namespace
