// The item sources of the list boxes over list data.

#include "platform/db/MemTable.h"
#include "textui/ListBoxData.h"

#include <gtest/gtest.h>

namespace {

// Checks the sources that supply a list box with row texts, title lines and check marks. The data
// set tests share a small in-memory table: columns are described first, the table is attached, and
// rows are then asked for by index, which moves the table's cursor. The string list tests cover
// the same reading interface together with checking, where a checked item is recorded in a second
// list of selected strings. Text limits follow one convention in the row calls here: a positive
// limit cuts, and zero leaves the text whole.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("Nr", ftString, 12, true);
    t->FieldDefs().Add("Masa", ftInteger);
    t->FieldDefs().Add("Stacja", ftString, 30);
    t->CreateDataSet();
    t->AppendRecord({"315153551231", 42000, "Małaszewicze"});
    t->AppendRecord({"335153551230", 7, "Frankfurt (Oder) Oderbrücke"});
    t->First();
    return t;
}

// A width of 0 makes the column flexible. The column is returned so that a test can go on to set
// its alignment, format or title.
TListBoxColumnItem* AddColumn(TListBoxDataSetData& d, const QString& expr, int width, const QString& sep,
                              TColumnExpressionKind kind = cekFieldName)
{
    TListBoxColumnItem* c = d.Columns()->Add();
    c->SetExpression(expr);
    c->SetWidth(width);
    c->SetSeparator(sep);
    c->SetExpressionKind(kind);
    return c;
}

class DataSetSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterListBoxDataTypes();
        Table = Wagons();
        // Data holds the counted reference; Source is a plain pointer to the same object for calls
        // outside the interface, valid only while that reference lives.
        Data = IPtr<tv::IListBoxData>(Source = new TListBoxDataSetData);
    }
    // Declared before Data and therefore destroyed after it, so the table outlives the fixture's
    // reference to the source that reads it.
    std::unique_ptr<TMemTable> Table;
    TListBoxDataSetData* Source = nullptr;
    IPtr<tv::IListBoxData> Data;
};

TEST_F(DataSetSourceTest, FlexibleColumnTakesTheWidthLeft)
{
    AddColumn(*Source, QStringLiteral("Nr"), 10, QStringLiteral("│"));
    TListBoxColumnItem* masa = AddColumn(*Source, QStringLiteral("Masa"), 5, QStringLiteral("│"));
    masa->SetAlignment(taRightJustify);
    AddColumn(*Source, QStringLiteral("Stacja"), 0, QStringLiteral("|"));
    Source->SetDataSet(Table.get());
    ASSERT_EQ(Data->GetCount(), 2);
    const QString line = Data->GetText(1, 40);
    // Of 40 cells, the fixed columns and their separators take 10 + 1 + 5 + 1 = 17. The remaining
    // 23 hold "Frankfurt (Oder) Oderbr", and the last separator makes 41.
    EXPECT_EQ(line.size(), 41) << "the flexible column's separator comes on top";
    EXPECT_EQ(line, QStringLiteral("3351535512│    7│Frankfurt (Oder) Oderbr|")) << line.toStdString();
    // Fetching row 1 leaves the table on its second record, as RecNo counts from 1.
    EXPECT_EQ(Table->RecNo(), 2);
    // Unlimited: no cutting or padding of the flexible column.
    EXPECT_EQ(Data->GetText(0, 0), QStringLiteral("3151535512│42000│Małaszewicze|"));
    // A separator belongs to the column before it: positions 0-10 are the first column and 11-16
    // the second. The flexible column counts as width 0, so only its separator at 17 is found.
    EXPECT_EQ(Source->Columns()->ColumnIndexByPos(0), 0);
    EXPECT_EQ(Source->Columns()->ColumnIndexByPos(10), 0);
    EXPECT_EQ(Source->Columns()->ColumnIndexByPos(11), 1);
    EXPECT_EQ(Source->Columns()->ColumnIndexByPos(17), 2);
    EXPECT_EQ(Source->Columns()->ColumnIndexByPos(18), -1) << "past the last column";
}

TEST_F(DataSetSourceTest, RecordNumbersExpressionsAndFormats)
{
    // The record number needs no expression. Row 0 is built from "  1", "  84000" (42000 * 2 in 7
    // cells) and "042000", with single blanks between.
    AddColumn(*Source, QString(), 3, QStringLiteral(" "), cekRecNo)->SetAlignment(taRightJustify);
    AddColumn(*Source, QStringLiteral("Masa * 2"), 7, QStringLiteral(" "), cekExpression)->SetAlignment(taRightJustify);
    AddColumn(*Source, QStringLiteral("Masa"), 6, QString())->SetFormat(QStringLiteral("000000"));
    Source->SetDataSet(Table.get());
    EXPECT_EQ(Data->GetText(0, 0), QStringLiteral("  1   84000 042000"));
    EXPECT_EQ(Data->GetText(1, 0), QStringLiteral("  2      14 000007"));
    // Another data set drops the prepared expression.
    auto other = Wagons();
    // Leaving the cursor on the last record shows that row 0 is found by its index and not read
    // from the current position.
    other->Last();
    Source->SetDataSet(other.get());
    EXPECT_EQ(Data->GetText(0, 0), QStringLiteral("  1   84000 042000"));
    // The second table is local and is destroyed at the end of this test, before the fixture's
    // source, so the source must be pointed back at the fixture's table.
    Source->SetDataSet(Table.get());
}

TEST_F(DataSetSourceTest, TitleLinesAlignAndCheckedControl)
{
    TListBoxColumnItem* a = AddColumn(*Source, QStringLiteral("Nr"), 6, QStringLiteral("│"));
    a->Title()->Text()->Add(QStringLiteral("Numer"));
    a->Title()->Text()->Add(QStringLiteral("wagonu"));
    a->Title()->SetAlignment(taCenter);
    TListBoxColumnItem* b = AddColumn(*Source, QStringLiteral("Stacja"), 0, QStringLiteral("│"));
    b->Title()->Text()->Add(QStringLiteral("Stacja"));
    Source->SetDataSet(Table.get());
    Source->SetTitleLinesCount(2);
    auto title = IPtr<tv::IListBoxDataTitle>(Source);
    // The title's own separator is empty: blanks stand where the columns' are.
    EXPECT_EQ(title->GetTitleLine(0, 16), QStringLiteral("Numer  Stacja   "));
    // A limit of -1 drops the padding, and the second column has no second title line, so nothing
    // follows the blank.
    EXPECT_EQ(title->GetTitleLine(1, -1), QStringLiteral("wagonu "));
    a->Title()->SetSeparator(QStringLiteral("│"));
    EXPECT_EQ(title->GetTitleLine(1, -1), QStringLiteral("wagonu│"));
    TStringList lines;
    title->AddTitleLines(&lines, 12);
    ASSERT_EQ(lines.Count(), 2);
    // 12 - 6 - 1 leaves 5 blanks for the flexible column, which has no text on this line.
    EXPECT_EQ(lines.Get(1), QStringLiteral("wagonu│     "));

    IPtr<tv::IListBoxDataChecked> checked;
    EXPECT_FALSE(Supports<tv::IListBoxDataChecked>(Data, &checked)) << "only through a checked control";
    TStringList items, selected;
    items.Add(QStringLiteral("a"));
    Source->SetCheckedControl(IPtr<tv::IListBoxDataChecked>(new TListBoxStringListData(&items, &selected)));
    ASSERT_TRUE(Supports<tv::IListBoxDataChecked>(Data, &checked));
    // Index 0 here means "a" in the control's own list, not the first wagon; checking it adds the
    // string to selected.
    checked->SetChecked(0, true);
    EXPECT_EQ(selected.Count(), 1);
}

TEST(StringListSource, CheckedStringsAndCutTexts)
{
    // The source works directly on these two lists, so the result of checking is read from
    // selected itself.
    TStringList items, selected;
    items.Add(QStringLiteral("Kraków Główny"));
    items.Add(QStringLiteral("Gdańsk"));
    IPtr<tv::IListBoxData> d = TListBoxStringListData::Prepare(&items, &selected);
    EXPECT_EQ(d->GetText(0, 6), QStringLiteral("Kraków"));
    IPtr<tv::IListBoxDataChecked> c(dynamic_cast<tv::IListBoxDataChecked*>(d.get()));
    c->SetChecked(1, true);
    // Checking an item twice must not add it twice, otherwise a single uncheck would leave a copy
    // behind.
    c->SetChecked(1, true);
    EXPECT_EQ(selected.Count(), 1);
    EXPECT_TRUE(c->GetChecked(1));
    c->SetChecked(1, false);
    EXPECT_EQ(selected.Count(), 0);
    // Without a selected list: never checked, and checking does nothing.
    TListBoxStringListData bare(&items, nullptr);
    bare.SetChecked(0, true);
    EXPECT_FALSE(bare.GetChecked(0));
}

TEST(StringListValuesSource, ShowsValuesAndChecksNamesOnce)
{
    RegisterListBoxDataTypes();
    IPtr<tv::IListBoxDataCheckedStrings> d(new TListBoxStringListValuesData);
    auto* src = dynamic_cast<TListBoxStringListValuesData*>(d.get());
    // Each line is a name=value pair. The row shows the value "Niemcy", while checking it stores
    // the name "DE".
    src->SetItemsText(QStringLiteral("PL=Polska\nDE=Niemcy"));
    EXPECT_EQ(src->GetCount(), 2);
    EXPECT_EQ(src->GetText(1, 0), QStringLiteral("Niemcy"));
    src->SetChecked(1, true);
    src->SetChecked(1, true);
    EXPECT_EQ(d->GetSelectedItems()->Count(), 1);
    EXPECT_EQ(d->GetSelectedItems()->Get(0), QStringLiteral("DE"));
    EXPECT_TRUE(src->GetChecked(1));
    EXPECT_FALSE(src->GetChecked(0));
    // Setting the whole selection as text obeys the same rule as SetChecked: a name is held once.
    src->SetSelectedItemsText(QStringLiteral("PL\nPL"));
    EXPECT_EQ(src->SelectedItems()->Count(), 1) << "duplicates ignored";
    TListBoxStringListValuesData copy;
    copy.Assign(src);
    EXPECT_EQ(copy.ItemsText(), QStringLiteral("PL=Polska\nDE=Niemcy"));
    EXPECT_EQ(GetClass(QStringLiteral("TListBoxStringListValuesData")), TListBoxStringListValuesData::StaticClass());
}

TEST(ReadOnlyCollectionSource, TextsAndRange)
{
    TListBoxReadOnlyCollectionData d({QStringLiteral("jeden"), QStringLiteral("dwa")});
    EXPECT_EQ(d.GetCount(), 2);
    EXPECT_EQ(d.GetText(0, 3), QStringLiteral("jed"));
    // An index past the two items yields an empty text instead of failing.
    EXPECT_EQ(d.GetText(5, 0), QString());
}

}  // namespace
