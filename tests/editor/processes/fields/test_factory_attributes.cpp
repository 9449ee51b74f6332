// The field kind -> editor table and the edit attributes that become
// read-only regions.

#include "FieldsFixture.h"

#include "editor/model/LayoutBuilder.h"
#include "editor/processes/fields/uRvDocEditAttributes.h"
#include "editor/processes/fields/uRvFieldEditorFactory.h"

#include <QMap>
#include <typeinfo>

namespace {

// Checks how CreateFieldEditor picks and sets up an editor from a field's kind, name and numbered
// texts, and how ApplyEditAttributes turns read-only attributes into regions of an editor.
// FactoryTest builds a field and a context for each call; Texts and Scrolled have to be filled
// before Make, because the editor is set up while it is created. Its editors are not inserted in
// the dialog, so the fixture frees them itself. EditAttributesTest inserts its editors and matches
// them with a layout of nested sub-fields by group and number in the group.
class FactoryTest : public FieldsTest {
protected:
    TView* Make(int kind, int len, const QString& nazwa, int numer = 12, int nr = 3)
    {
        TBuforElemInfo f;
        f.Rodzaj = uint8_t(kind);
        f.Len = len;
        f.Nazwa = nazwa;
        f.Numer = int16_t(numer);
        f.NrWGr = nr;
        f.Pomoc = 77;
        // Two cells wider than the field's length, and at least 3 wide. A length of 60 gives
        // columns 5 to 67, past the form width of 40, which the scrolled group's case needs.
        f.R = {5, 2, 5 + std::max(len, 1) + 2, 3};
        TRvFieldEditorContext c;
        // A number without a text gives an empty string, so a test sets just the texts it wants
        // found.
        c.Tekst = [this](int32_t n) { return Texts.value(n); };
        c.GlobalMacros = Macros;
        c.ScrolledGroups = Scrolled;
        c.FormWidth = 40;
        // The index 9, the group 12 and the number 3 all differ, so a mix-up among them would show
        // in the checks.
        TView* v = CreateFieldEditor(f, 9, c);
        if (v)
            Made.push_back(v);
        return v;
    }
    void TearDown() override
    {
        // Freed before the base fixture takes its environment down; with no owner, nothing else
        // would free these views.
        for (TView* v : Made)
            v->Free();
        FieldsTest::TearDown();
    }
    QMap<int32_t, QString> Texts;
    IPtr<IGlobalMacros> Macros{new TGlobalMacrosDouble};
    QList<int32_t> Scrolled;
    std::vector<TView*> Made;
};

// For kinds 2 and 11 a name of "5" leads to text 8005, whose 4 + 2 + 4 blanks set a maximum length
// of 10 in place of the field's 30. The name "0" finds no mask text here, so 30 stays.
TEST_F(FactoryTest, EveryKindGetsItsEditor)
{
    Texts[8005] = QStringLiteral("    -  -    ");
    Texts[8006] = QStringLiteral("Nadawca");
    struct {
        int Kind;
        const char* Name;
        const std::type_info& Type;
        int32_t MaxLen;  // -1: not an input line
        bool Macros, Validate;
    } cases[] = {
        {1, "", typeid(TOknoInput), 30, true, false},
        {2, "5", typeid(TTableInputLine), 10, true, true},
        {2, "0", typeid(TTableInputLine), 30, true, true},
        {11, "5", typeid(TTruckNumInputLine), 10, true, true},
        {7, "", typeid(TTableInputLine), 30, true, true},
        {6, "5", typeid(TDigitsMaskInputLine), 10, true, false},
        {9, "", typeid(TOknoInputNotify), 30, false, false},
        {12, "", typeid(TMemoInput), -1, false, false},
        {4, "", typeid(TValueTextExt), -1, false, false},
        {13, "", typeid(TValueText), -1, false, false},
        {5, "6", typeid(TStaticText), -1, false, false},
        {8, "6", typeid(TCheckBoxesExt), -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + c.Name);
        TView* v = Make(c.Kind, 30, QString::fromUtf8(c.Name));
        ASSERT_NE(v, nullptr);
        // Compares the exact dynamic type, so an editor of a derived class does not pass for its
        // base.
        EXPECT_EQ(typeid(*v), c.Type);
        EXPECT_EQ(v->HelpCtx, 77u);
        // Kind 12 is no input line and has no length in the table, yet it carries its group.
        if (c.MaxLen >= 0 || c.Kind == 12) {
            EXPECT_EQ(v->GetGroupIndex(), 12);
        }
        if (c.MaxLen >= 0) {
            auto* in = static_cast<TOknoInput*>(v);
            EXPECT_EQ(in->MaxLen, c.MaxLen);
            EXPECT_EQ(in->FieldIndex, 9);
            EXPECT_EQ(in->GetNrWGr(), 3);
            EXPECT_EQ(bool(in->Macros), c.Macros);
            EXPECT_EQ(v->GetOption(ofValidate), c.Validate);
        }
    }
    // Kind 3 is among these because its name is empty and no item texts are set; with texts it
    // makes a choice group, as a later test shows.
    for (int none : {0, 10, 3, 99})
        EXPECT_EQ(Make(none, 30, QString()), nullptr) << none;
    EXPECT_EQ(static_cast<TStaticText*>(Make(5, 30, QStringLiteral("6")))->Text, QStringLiteral("Nadawca"));
    EXPECT_EQ(static_cast<TCheckBoxesExt*>(Make(8, 2, QString()))->Strings, QStringList{QStringLiteral(" ")});
    // This editor's length is a single byte, so 300 wraps to 44.
    EXPECT_EQ(static_cast<TOknoInputNotify*>(Make(9, 300, QString()))->MaxLen, 300 & 0xFF);
}

// One name can lead to several masks, their text numbers 200 apart for the first and last here; an
// empty text between them does not end the search. A line without a mask text still has one mask,
// as "-4" shows. The blanks of "  -  " give a length of 4, but a "#" or "%" in the text leaves the
// field's own 40.
TEST_F(FactoryTest, TableLinesTakeTheirMasksAndMaximumLength)
{
    Texts[8001] = QStringLiteral("  -  ");
    Texts[8201] = QStringLiteral("    ");  // the second text is empty: skipped
    Texts[8002] = QStringLiteral("  #5-  ");
    Texts[8003] = QStringLiteral("%s   ");
    struct {
        const char* Name;
        int32_t MaxLen;
        int Masks;
    } cases[] = {
        {"1", 4, 2},   // the blanks of the first text
        {"2", 40, 1},  // "#": the field's length
        {"3", 40, 1},  // "%": the field's length
        {"-4", 40, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* t = static_cast<TTableInputLine*>(Make(2, 40, QString::fromUtf8(c.Name)));
        EXPECT_EQ(t->MaxLen, c.MaxLen);
        EXPECT_EQ(t->Masks->Count(), c.Masks);
        EXPECT_EQ(t->CurrentMaskIndex, 0);
    }
    // A line of a scrolled group ends at the form's width.
    Scrolled = {12};
    // The field would end at column 67; its start stays at 5 and only the width is cut.
    TView* wide = Make(2, 60, QStringLiteral("1"));
    EXPECT_EQ(wide->Origin.X + wide->Size.X, 40);
}

// The name "10" leads to consecutive texts from 8310 on, and the missing 8313 adds no item. Code
// that maps a button to its text has to count from the end: button 0 is "trzeci".
TEST_F(FactoryTest, ChoiceItemsStandInReverseOrder)
{
    Texts[8310] = QStringLiteral("pierwszy");
    Texts[8311] = QStringLiteral("drugi");
    Texts[8312] = QStringLiteral("trzeci");
    auto* r = static_cast<TRadioButtonsExt*>(Make(3, 2, QStringLiteral("10")));
    EXPECT_EQ(r->Strings, (QStringList{"trzeci", "drugi", "pierwszy"}));
    // The form view's own choice group, when it gives a maker.
    TBuforElemInfo f;
    f.Rodzaj = 3;
    f.Nazwa = QStringLiteral("10");
    TRvFieldEditorContext c;
    c.Tekst = [this](int32_t n) { return Texts.value(n); };
    const TBuforElemInfo* seen = nullptr;
    c.MakeChoiceGroup = [&](const TRect& b, TSItem* items, const TBuforElemInfo& field) {
        seen = &field;
        return new TRadioButtons(b, items);
    };
    TView* own = CreateFieldEditor(f, 1, c);
    Made.push_back(own);
    // The maker gets the caller's own field record, not a copy, hence the comparison of addresses.
    EXPECT_EQ(seen, &f);
    EXPECT_EQ(static_cast<TRadioButtons*>(own)->Strings.size(), 3);
}

// --- edit attributes ---

class EditAttributesTest : public FieldsTest {
protected:
    void SetUp() override
    {
        FieldsTest::SetUp();
        RegisterRvDocEditAttributesTypes();
        // Field 1 (group 10, 20 characters) is cut into sub-fields 2 (group
        // 11, 3 characters) and 3 (group 13, 5 characters); sub-field 3 into
        // 4 (group 14, 2) and 5 (group 12, 3), so 5 starts at character 6.
        Layout = BuildLayout({{10, 20, 1, "", 0, 0},
                              {11, 3, 0, "", 1, 0},
                              {13, 5, 0, "", 1, 3},
                              {14, 2, 0, "", 3, 0},
                              {12, 3, 0, "", 3, 2},
                              {20, 8, 1, "", 0, 0}});
    }
    // The number in the group is 1 throughout, since the layout has one field in each group.
    TOknoInput* Editor(int group)
    {
        auto* e = Add<TOknoInput>(2, 20, 20, 1);
        e->SetGroupIndex(group);
        return e;
    }
    // Adds a new item even when the field already has one, which the test of duplicates relies on.
    // In these tests the field's id equals its group number in the layout.
    void Attr(int pole, bool readOnly, bool active = true)
    {
        TRvDocEditAttributesItem* item = Attributes->Attributes()->Add();
        item->SetPoleId(pole);
        item->SetAktywny(active);
        item->SetAtrybuty(readOnly ? TRvDocEditFieldAttributes{efaReadOnly} : TRvDocEditFieldAttributes{});
    }
    // Each pair is an offset counted from 1 and a length.
    std::vector<std::pair<int, int>> Regions(TOknoInput* e)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < e->ReadOnlyRegions.Count(); ++i)
            out.emplace_back(e->ReadOnlyRegions[i].Offset, e->ReadOnlyRegions[i].Length);
        return out;
    }
    std::unique_ptr<TBufElemList> Layout;
    IPtr<TRvDocEditAttributes> Attributes{new TRvDocEditAttributes};
};

// Field 20 has an inactive item followed by an active read-only one. The search stops at the
// first, so the second has no effect; the order of the items matters.
TEST_F(EditAttributesTest, TheFirstItemOfAFieldCounts)
{
    Attr(20, false, false);
    Attr(20, true, true);
    Attr(10, true, false);
    EXPECT_FALSE(Attributes->PoleReadOnly(20)) << "the first item, inactive, decides";
    EXPECT_FALSE(Attributes->PoleReadOnly(10)) << "inactive";
    EXPECT_FALSE(Attributes->PoleReadOnly(99));
    EXPECT_EQ(Attributes->Attributes()->IndexOfPoleId(20), 0);
}

TEST_F(EditAttributesTest, ReadOnlyFieldsAndSubFieldsBecomeRegions)
{
    // A read-only field: one region, none for its sub-fields.
    Attr(10, true);
    Attr(11, true);
    auto* whole = Editor(10);
    ApplyEditAttributes(whole, *Layout, Attributes.get());
    EXPECT_EQ(Regions(whole), (std::vector<std::pair<int, int>>{{1, 20}}));

    // Only the nested sub-field read-only: a region at its place in the field.
    Attributes->Attributes()->Clear();
    // Sub-field 3 starts after 3 characters and sub-field 5 another 2 further, so the region
    // starts at 3 + 2 + 1 = 6 and covers characters 6 to 8.
    Attr(12, true);
    auto* part = Editor(10);
    ApplyEditAttributes(part, *Layout, Attributes.get());
    EXPECT_EQ(Regions(part), (std::vector<std::pair<int, int>>{{6, 3}}));
    part->Data = QStringLiteral("abcdefgh");
    Focus(part);
    // The cursor counts from 0, so 5 is the sixth character, "f", the first one of the region.
    part->CurPos = 5;
    Send(part, u'x');
    EXPECT_EQ(part->Data, QStringLiteral("abcdefgh")) << "typing on the read-only part is refused";

    // No attributes: nothing.
    auto* free = Editor(20);
    ApplyEditAttributes(free, *Layout, nullptr);
    EXPECT_EQ(free->ReadOnlyRegions.Count(), 0);
}

// Group 55 is not in the layout. The mismatch raises an error with the group and number instead of
// leaving the line without regions unnoticed.
TEST_F(EditAttributesTest, AnEditorWithoutItsFieldIsAnError)
{
    auto* lost = Editor(55);
    try {
        ApplyEditAttributes(lost, *Layout, Attributes.get());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 55, nr w grupie: 1"));
    }
}

TEST_F(EditAttributesTest, AssignCopiesTheItems)
{
    Attr(20, true);
    IPtr<TRvDocEditAttributes> copy(new TRvDocEditAttributes);
    copy->Assign(Attributes.get());
    EXPECT_TRUE(copy->PoleReadOnly(20));
    // The variable in the path is left as it is; only the document's id is appended.
    EXPECT_EQ(RvDocEditAttributesPath(QStringLiteral("LP")), QStringLiteral("%Konfiguracja%\\Dokumenty\\Atrybuty\\LP"));
}

}  // namespace
