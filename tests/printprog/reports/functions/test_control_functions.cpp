// The control procedures walk a band's views (or one view) and change the
// memos, shapes and lines that pass the tag test; ViewsSetVisible shows or
// hides a band's own views.

#include "FunctionsFixture.h"

#include "printprog/reports/functions/HbFrxClassRTTI.h"

namespace {

// A, B, S and L carry tag 7 directly in MasterData1, while F carries it one band deeper. C has no
// Tag and counts as tag 0. The starting styles and colours differ so that a wrong change shows: B
// is italic, A is red and C is lime.
const char kTemplate[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page Name="Page1">
    <band type="Data" Name="MasterData1" RowCount="1" Height="100">
      <view class="TfrxMemoView" Name="A" Width="50" Height="20" Tag="7" Font.Color="#FF0000">a</view>
      <view class="THbFrxMemoView" Name="B" Width="50" Height="20" Tag="7" Font.Style="[fsItalic]">b</view>
      <view class="TfrxMemoView" Name="C" Width="50" Height="20" Font.Color="#00FF00">c</view>
      <view class="TfrxShapeView" Name="S" Width="50" Height="20" Tag="7" Color="#FF0000" Frame.Color="#FF0000"/>
      <view class="TfrxLineView" Name="L" Width="50" Height="0" Tag="7" Frame.Color="#FF0000"/>
      <band type="Footer" Name="Footer1" Height="20">
        <view class="TfrxMemoView" Name="F" Width="50" Height="20" Tag="7">f</view>
      </band>
    </band>
  </page>
</report>)";

// Gives null when the name is missing or the view is not a memo. The tests dereference the result
// directly, so they pass only the names of memos.
TfrxMemoView* Memo(TfrxReportEngine& e, const char* name)
{
    return dynamic_cast<TfrxMemoView*>(e.Template().FindView(QLatin1String(name)));
}

TEST_F(FunctionsTest, SetFontStyleTakesBitsZeroToThreeOfTheTaggedMemos)
{
    // The expected styles of A, B, C and F after the statement has run on an untouched template.
    struct Row {
        const char* statement;
        TFontStyles a, b, c, f;
    };
    // Bit 0 is bold, 1 italic, 2 underline and 3 strikeout, so 5 = 1 + 4 gives bold and underline.
    // The new style replaces the old one, which is why B loses its italic. In 16 + 8 only the 8
    // counts. A fourth argument of True drops the tag test, so C changes too; with no tag argument
    // the tag is 0 and only C matches.
    const Row rows[] = {
        // bold and underline on the band's memos tagged 7; the footer band is not entered
        {"ControlsSetFontStyle(MasterData1, 5, 7)", fsBold | fsUnderline, fsBold | fsUnderline, 0, 0},
        {"ControlsSetFontStyle(MasterData1, 5, 7, True)", fsBold | fsUnderline, fsBold | fsUnderline,
         fsBold | fsUnderline, 0},
        // higher bits are ignored
        {"ControlsSetFontStyle(MasterData1, 16 + 8, 7)", fsStrikeOut, fsStrikeOut, 0, 0},
        {"ControlsSetFontStyle(MasterData1, 5)", 0, fsItalic, fsBold | fsUnderline, 0},
        // a page's children are bands: nothing of theirs changes
        {"ControlsSetFontStyle(Page1, 5, 7, True)", 0, fsItalic, 0, 0},
        // one view
        {"ControlsSetFontStyle(B, 1, 7)", 0, fsBold, 0, 0},
        {"ControlsSetFontStyle(Footer1, 2, 7)", 0, fsItalic, 0, fsItalic},
    };
    for (const Row& r : rows) {
        // A new engine for each row brings back the template's styles, so no row sees the changes
        // of the one before.
        TfrxReportEngine& e = Engine(kTemplate);
        e.RunStatements(QLatin1String(r.statement));
        EXPECT_EQ(Memo(e, "A")->Font.Style, r.a) << r.statement;
        EXPECT_EQ(Memo(e, "B")->Font.Style, r.b) << r.statement;
        EXPECT_EQ(Memo(e, "C")->Font.Style, r.c) << r.statement;
        EXPECT_EQ(Memo(e, "F")->Font.Style, r.f) << r.statement;
    }
}

TEST_F(FunctionsTest, ChangeColorSwapsOnlyTheColoursThatMatch)
{
    TfrxReportEngine& e = Engine(kTemplate);
    // The tag asked for is 0, yet A, S and L with tag 7 change, because the final True lets views
    // of any tag through. What is left to decide is the colour: red is A's font, the fill and
    // frame of S, and the frame of L.
    e.RunStatements(QStringLiteral("ControlsChangeColor(MasterData1, clRed, clBlue, 0, True)"));
    EXPECT_EQ(Memo(e, "A")->Font.Color, RGBColor(0, 0, 255));
    // a font colour that differs from the one to replace stays
    EXPECT_EQ(Memo(e, "C")->Font.Color, RGBColor(0, 255, 0));
    // B sets no font colour in the template, so it has the default black, which is not the red
    // being replaced.
    EXPECT_EQ(Memo(e, "B")->Font.Color, clBlack);
    TfrxView* s = e.Template().FindView(QStringLiteral("S"));
    EXPECT_EQ(s->Color, RGBColor(0, 0, 255));
    EXPECT_EQ(s->Frame.Color, RGBColor(0, 0, 255));
    EXPECT_EQ(e.Template().FindView(QStringLiteral("L"))->Frame.Color, RGBColor(0, 0, 255));

    // This call frees the first engine, so neither e nor s may be used below it.
    TfrxReportEngine& tagged = Engine(kTemplate);
    // C's font is exactly the lime to be replaced, so the tag test alone keeps it unchanged.
    tagged.RunStatements(QStringLiteral("ControlsChangeColor(MasterData1, clLime, clBlue, 7)"));
    EXPECT_EQ(Memo(tagged, "C")->Font.Color, RGBColor(0, 255, 0));   // tag 0 is not 7
}

TEST_F(FunctionsTest, ViewsSetVisibleHidesTheBandsOwnViewsOnly)
{
    TfrxReportEngine& e = Engine(kTemplate);
    e.RunStatements(QStringLiteral("ViewsSetVisible(MasterData1, False)"));
    for (const char* n : {"A", "B", "C", "S", "L"})
        EXPECT_FALSE(e.Template().FindView(QLatin1String(n))->Visible) << n;
    // F belongs to Footer1, a band nested in MasterData1, and the walk does not go into nested
    // bands.
    EXPECT_TRUE(e.Template().FindView(QStringLiteral("F"))->Visible);
    // The footer is hidden before the outer band is shown again. F staying hidden proves that
    // showing, like hiding, stops at the band's own views.
    e.RunStatements(QStringLiteral("ViewsSetVisible(Footer1, False); ViewsSetVisible(MasterData1, True)"));
    EXPECT_FALSE(e.Template().FindView(QStringLiteral("F"))->Visible);
    EXPECT_TRUE(e.Template().FindView(QStringLiteral("A"))->Visible);
    // no band: nothing happens
    e.RunStatements(QStringLiteral("ViewsSetVisible(Null, False); ViewsSetVisible(A, False)"));
    // A was made visible by the statements before, so a call that wrongly took a single view would
    // show here.
    EXPECT_TRUE(e.Template().FindView(QStringLiteral("A"))->Visible);
}

TEST_F(FunctionsTest, ResetSuppressOnTheSystemsMemoAndTheOutlineMembers)
{
    TfrxReportEngine& e = Engine(kTemplate);
    e.RunStatements(QStringLiteral("B.ResetSuppress"));
    EXPECT_EQ(e.ComponentClassName(QStringLiteral("B")), QStringLiteral("THbFrxMemoView"));
    // a plain memo's class has no such member
    EXPECT_THROW(e.RunStatements(QStringLiteral("A.ResetSuppress")), Exception);

    // AddItem steps into the item it adds, so the second item becomes a child of the first: Wagony
    // holds Wagon 1. LevelRoot goes back to the top, where Count sees Wagony alone.
    e.RunStatements(QStringLiteral("Report.Outline.AddItem('Wagony', 0); Report.Outline.AddItem('Wagon 1', 0); "
                                   "Report.Outline.LevelRoot"));
    EXPECT_EQ(e.Calc(QStringLiteral("Report.Outline.Count")), Variant(1));
    // The first step down enters Wagony, whose one child is Wagon 1, and the second enters Wagon
    // 1, which has none. Count therefore goes 1, 1, 0, and a third step has no item 0 to enter and
    // raises.
    e.RunStatements(QStringLiteral("Report.Outline.LevelDown(0)"));
    EXPECT_EQ(e.Calc(QStringLiteral("Report.Outline.Count")), Variant(1));
    e.RunStatements(QStringLiteral("Report.Outline.LevelDown(0)"));
    EXPECT_EQ(e.Calc(QStringLiteral("Report.Outline.Count")), Variant(0));
    EXPECT_THROW(e.RunStatements(QStringLiteral("Report.Outline.LevelDown(0)")), Exception);
    // Moving between levels changes only the current position; the tree built by AddItem is still
    // whole.
    ASSERT_EQ(e.PreparedPages().Outline.Children.size(), 1u);
    EXPECT_EQ(e.PreparedPages().Outline.Children[0]->Children[0]->Title, QStringLiteral("Wagon 1"));
}

TEST_F(FunctionsTest, TheReportClassIsNeededByTheMemberModule)
{
    // a script without the engine's classes
    TfrxScript bare;
    try {
        // The module looks up TfrxReport while it is being made, so the exception comes from this
        // line and the failure below is reached only if the lookup is skipped.
        auto m = frxModuleFactory<THbFunctions>()(&bare);
        ADD_FAILURE() << "made without TfrxReport";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Nie znaleziono klasy: TfrxReport"));
    }
}

} // namespace
