// Footer sums of a section grid: the texts in the columns' formats, taken
// again after the data changes, and cleared with the form's functions.

#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.GridFooter.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Attaches footer sums to a grid over a two-row memory table, each sum coming from a lambda that
// walks the table whenever it is called. The texts are compared first after the sums are added,
// then after an appended row, and last after Clear, with pending events run after each append.
TEST(GridFooter, SumsShowInTheirFormatsAndFollowTheData)
{
    ASSERT_TRUE(App());
    TMemTable t;
    t.FieldDefs().Add("Osi", ftInteger);
    t.FieldDefs().Add("Dlugosc", ftFloat);
    t.CreateDataSet();
    t.AppendRecord({Variant(4), Variant(14.5)});
    t.AppendRecord({Variant(6), Variant(1234.25)});
    TDataSource source;
    source.SetDataSet(&t);
    TDBGridEh grid;
    grid.SetDataSource(&source);
    auto sumOf = [&t](const char* field) {
        double sum = 0;
        // The walk moves the cursor of the table the grid shows, so the bookmark is restored
        // before the controls are enabled again.
        TBookmark b = t.GetBookmark();
        t.DisableControls();
        for (t.First(); !t.Eof(); t.Next())
            sum += t.FieldByName(QString::fromLatin1(field))->AsFloat();
        t.GotoBookmark(b);
        t.EnableControls();
        return sum;
    };
    auto* sums = new TGridFooterSums(&grid);
    EXPECT_EQ(TGridFooterSums::Of(&grid), sums);
    sums->Add("Osi", ",0", [&] { return sumOf("Osi"); });
    sums->Add("Dlugosc", "0.00", [&] { return sumOf("Dlugosc"); });
    EXPECT_EQ(grid.FooterRowCount(), 1);
    EXPECT_EQ(sums->Text("osi"), QStringLiteral("10"));
    // 14.5 + 1234.25 = 1248.75; the format 0.00 groups no thousands.
    EXPECT_EQ(sums->Text("Dlugosc"), QStringLiteral("1248,75"));
    EXPECT_EQ(grid.Column(1)->Footer.Value, QStringLiteral("1248,75"));
    EXPECT_EQ(grid.Column(1)->Footer.ValueType, fvtStaticText);

    // 4 + 6 + 1000 = 1010, enough digits for the ,0 format to show its separator.
    t.AppendRecord({Variant(1000), Variant(0.0)});
    QCoreApplication::processEvents();
    EXPECT_EQ(sums->Text("Osi"), QStringLiteral("1\u00A0010")) << "the thousands separator of the format settings";

    sums->Clear();
    EXPECT_TRUE(grid.Column(0)->Footer.Value.isEmpty());
    t.AppendRecord({Variant(1), Variant(0.0)});
    QCoreApplication::processEvents();  // no function is called any more
    EXPECT_TRUE(sums->Text("Osi").isEmpty());
}

} // namespace
