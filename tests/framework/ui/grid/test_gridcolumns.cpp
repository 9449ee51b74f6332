// Rearranging the grid's columns from lists of column settings, and applying
// one entry to a column.
#include "GridTestSupport.h"
#include "framework/HbStringLists.h"
#include "framework/ui/grid/HbDbGridEhColumnsDefine.h"
#include <gtest/gtest.h>

namespace {

// Fields A, B, C shown as default columns; D is a field without a column.
std::unique_ptr<TMemTable> FourFieldTable()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("A", ftInteger);
    t->FieldDefs().Add("B", ftString, 10);
    t->FieldDefs().Add("C", ftString, 10);
    t->FieldDefs().Add("D", ftInteger);
    t->CreateDataSet();
    // Has to happen before a grid is attached, since the default columns are built from the
    // visible fields. The field itself stays in the table and can still be found by name.
    t->FieldByName(QStringLiteral("D"))->SetVisible(false);
    t->AppendRecord({Variant(1), Variant(QStringLiteral("b")), Variant(QStringLiteral("c")), Variant(4)});
    t->First();
    return t;
}

// A list of column settings that frees its entries.
struct ColumnList {
    // The order of the lines is the column order asked for; each line may carry a TColumnData as
    // its object.
    TStringList list;
    ~ColumnList() { StringsFreeObjects(list); }
    // The returned pointer is borrowed: the list keeps the entry and frees it in the destructor.
    // The "T_" title differs from the field name, so a test can tell from a column's title that
    // the entry was applied.
    TColumnData* Add(const QString& fieldName)
    {
        auto* d = new TColumnData;
        d->SetFieldName(fieldName);
        d->SetTitle(QStringLiteral("T_") + fieldName);
        list.AddObject(fieldName, d);
        return d;
    }
    void AddFields(const QStringList& names)
    {
        for (const QString& n : names)
            if (n.startsWith(u'-'))
                list.Add(n);  // a line without settings
            else
                Add(n);
    }
};

// Reads the order from the column collection, not from the view's header. Names come back in the
// spelling the column holds at the moment.
QStringList Order(const THbDBGridEh& g)
{
    QStringList r;
    for (int i = 0; i < g.Columns().Count(); ++i)
        r << g.Columns()[i]->FieldName;
    return r;
}

// Each case starts from columns A, B, C. For lines D, B without adding, D is skipped and takes no
// place, B moves to the front, and A and C follow in their old order: B, A, C. With adding, D is
// created at place 0 and B comes second.
TEST(GridChangeColumns, OrderAddingAndDeletingFollowTheList)
{
    struct Case {
        const char* name;
        QStringList lines;
        bool addNotFound, deleteNotSaved;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"found columns lead in list order", {"C", "A"}, false, false, {"C", "A", "B"}},
        {"columns of no line are deleted", {"C", "A"}, false, true, {"C", "A"}},
        {"a missing column is not added", {"D", "B"}, false, false, {"B", "A", "C"}},
        {"a missing column is added at its place", {"D", "B"}, true, false, {"D", "B", "A", "C"}},
        {"an unplaced line leaves no other column between", {"A", "D", "B"}, false, true, {"A", "B"}},
        {"a line without settings takes no place", {"-x", "B"}, false, true, {"B"}},
        {"a field name in another case finds its column", {"c"}, false, true, {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = FourFieldTable();
        GridFixture f(t.get());
        THbDBGridEh& g = *f.grid;
        ASSERT_EQ(Order(g), (QStringList{"A", "B", "C"}));
        ColumnList cols;
        cols.AddFields(c.lines);
        // The two false arguments in the middle are the width and font switches; this test is
        // about order only.
        g.ChangeColumns(cols.list, c.addNotFound, false, false, c.deleteNotSaved);
        QStringList order = Order(g);
        // A column takes over the field name as its entry spells it, so the line "c" leaves a
        // column named "c". Upper case makes the comparison independent of that.
        for (QString& n : order)
            n = n.toUpper();
        EXPECT_EQ(order, c.expected);
        // every placed column got its entry and is a stored column now
        for (int i = 0; i < g.Columns().Count(); ++i) {
            TColumnEh* col = g.Columns()[i];
            // Columns kept without a line of their own are passed over, since no entry was applied
            // to them.
            if (c.lines.contains(col->FieldName, Qt::CaseInsensitive)) {
                EXPECT_EQ(col->TitleCaption, QStringLiteral("T_") + col->FieldName);
                EXPECT_TRUE(col->Persistent);
            }
        }
        // an added column finds its field
        if (TColumnEh* d = g.ColumnByFieldName(QStringLiteral("D"))) {
            EXPECT_EQ(d->Field, t->FieldByName(QStringLiteral("D")));
        }
        // The view's model has to follow the collection after adding and deleting, or the view
        // would show stale columns.
        EXPECT_EQ(g.model()->columnCount(), g.Columns().Count());
    }
}

TEST(GridChangeColumns, WidthOnlyWhenAskedOrAddedFontOnlyWhenAsked)
{
    struct Case {
        bool setWidths, setFonts;
    };
    // All four combinations run on a fresh table and grid, which shows that neither switch
    // influences the other.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "widths " << c.setWidths << " fonts " << c.setFonts);
        auto t = FourFieldTable();
        GridFixture f(t.get());
        THbDBGridEh& g = *f.grid;
        // Widths and font before the change are the reference for everything that has to stay
        // untouched.
        const int widthB = g.ColumnByFieldName(QStringLiteral("B"))->Width;
        const int widthC = g.ColumnByFieldName(QStringLiteral("C"))->Width;
        const QFont fontB = g.ColumnByFieldName(QStringLiteral("B"))->Font.Font;
        vcl::TFont bold;
        bold.Font.setBold(true);
        bold.Color = TColor(0x0000FF);

        ColumnList cols;
        TColumnData* b = cols.Add(QStringLiteral("B"));
        // Relative to the current width, so the new value is sure to differ from the old one.
        b->SetSize(widthB + 50);
        b->SetFont(bold);
        TColumnData* d = cols.Add(QStringLiteral("D"));
        d->SetSize(77);
        d->SetFont(bold);
        cols.Add(QStringLiteral("C"));  // width not set: stays
        g.ChangeColumns(cols.list, true, c.setWidths, c.setFonts, false);

        TColumnEh* colB = g.ColumnByFieldName(QStringLiteral("B"));
        TColumnEh* colD = g.ColumnByFieldName(QStringLiteral("D"));
        ASSERT_NE(colD, nullptr);
        EXPECT_EQ(colB->Width, c.setWidths ? widthB + 50 : widthB);
        EXPECT_EQ(colD->Width, 77);  // an added column always takes the width
        EXPECT_EQ(g.ColumnByFieldName(QStringLiteral("C"))->Width, widthC);
        EXPECT_EQ(colB->Font.Font.bold(), c.setFonts);
        // Compares two truth values: the colour must match when fonts are asked for and must
        // differ when they are not.
        EXPECT_EQ(colB->Font.Color == bold.Color, c.setFonts);
        // Unlike the width, the font of an added column still depends on the switch.
        EXPECT_EQ(colD->Font.Font.bold(), c.setFonts);
        if (!c.setFonts) {
            EXPECT_EQ(colB->Font.Font, fontB);
        }
    }
}

TEST(GridChangeColumns, StateIsRestoredAlsoWhenApplyingALineFails)
{
    auto t = FourFieldTable();
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    // Both settings are given values other than those ChangeColumns works with, 0 frozen columns
    // and no auto fit; otherwise a missing restore would go unnoticed.
    g.SetFrozenCols(2);
    g.SetAutoFitColWidths(true);

    ColumnList cols;
    cols.Add(QStringLiteral("C"));
    // The starting values are the opposite of what is expected, so the checks also fail if the
    // handler never runs.
    int frozenMeanwhile = -1;
    bool fitMeanwhile = true, lockedMeanwhile = false, updatingMeanwhile = false;
    // Runs while the second line is being applied: C is already done, B has not been reached. It
    // records the grid's state in the middle of the work and then breaks off with an exception.
    cols.Add(QStringLiteral("A"))->SetObjectPrepare([&](TObject*) {
        frozenMeanwhile = g.FrozenCols();
        fitMeanwhile = g.AutoFitColWidths();
        lockedMeanwhile = g.LayoutLocked();
        updatingMeanwhile = g.Columns().Updating();
        throw Exception(QStringLiteral("przygotowanie nieudane"));
    });
    cols.Add(QStringLiteral("B"));
    EXPECT_THROW(g.ChangeColumns(cols.list, false, false, false, true), Exception);

    EXPECT_EQ(frozenMeanwhile, 0);
    EXPECT_FALSE(fitMeanwhile);
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_TRUE(updatingMeanwhile);
    // The frozen columns, auto fit, layout lock and update state must be back although the
    // exception left ChangeColumns early.
    EXPECT_EQ(g.FrozenCols(), 2);
    EXPECT_TRUE(g.AutoFitColWidths());
    EXPECT_FALSE(g.LayoutLocked());
    EXPECT_FALSE(g.Columns().Updating());
    // what was done before the failure stays, and the view shows it
    EXPECT_EQ(Order(g), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("T_C"));

    // the same list without the failing line goes through
    static_cast<TColumnData*>(cols.list.GetObject(1))->SetObjectPrepare(nullptr);
    // A second run on the same grid shows that the failed one left nothing behind that blocks
    // further changes.
    g.ChangeColumns(cols.list, false, false, false, true);
    EXPECT_EQ(g.FrozenCols(), 2);
    EXPECT_EQ(Order(g), (QStringList{"C", "A", "B"}));
}

// ---------------------------------------------------------------- one entry

TEST(GridColumnData, AppliesTheEntryAndPreparesTheColumnLast)
{
    auto t = FourFieldTable();
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    // A column added by hand has no field yet; it gets one only when the entry sets its field
    // name.
    auto* col = dynamic_cast<THbDBGridColumnEh*>(g.Columns().Add());
    ASSERT_NE(col, nullptr);
    // Hint and footer value are filled beforehand to show what an entry leaves alone.
    col->TitleHint = QStringLiteral("stary opis");
    col->Footer.Value = QStringLiteral("12");

    TColumnData d;
    // A fresh entry has size -1, meaning no width given, and no summary.
    EXPECT_EQ(d.Size(), -1);
    EXPECT_EQ(d.StatisticKind(), skNone);
    EXPECT_TRUE(d.StatisticFunctions().IsEmpty());
    d.SetFieldName(QStringLiteral("D"));
    d.SetAlignment(taRightJustify);
    d.SetColor(TColor(0x00FFFF));
    d.SetTitle(QStringLiteral("Ilość"));
    d.SetTitleAlign(taRightJustify);
    d.SetTitleOrientation(tohVertical);
    vcl::TFont titleFont;
    titleFont.Font.setItalic(true);
    d.SetTitleFont(titleFont);
    d.SetSortMarker(smUpEh);
    d.SetStatisticKind(skSum);
    d.SetDataExportKind(dekRawData);
    d.SetSize(90);
    d.SetDisplayFormat(QStringLiteral("#,##0"));
    int widthAtPrepare = -1;
    TObject* prepared = nullptr;
    // Notes the column's width at the moment of the call; seeing 90 there proves that the width
    // was set before the handler ran.
    d.SetObjectPrepare([&](TObject* o) {
        prepared = o;
        widthAtPrepare = col->Width;
    });
    // The width is applied only when acdWidth is in the option set; the other settings need no
    // option.
    d.SetColumnData(col, {acdWidth});

    EXPECT_EQ(col->Alignment, taRightJustify);
    EXPECT_EQ(col->Color, TColor(0x00FFFF));
    EXPECT_EQ(col->FieldName, QStringLiteral("D"));
    EXPECT_EQ(col->Field, t->FieldByName(QStringLiteral("D")));
    EXPECT_EQ(col->TitleCaption, QStringLiteral("Ilość"));
    EXPECT_EQ(col->TitleAlignment, taRightJustify);
    EXPECT_EQ(col->TitleOrientation, tohVertical);
    EXPECT_TRUE(col->TitleFont.Font.italic());
    // no description: the title hint stays
    EXPECT_EQ(col->TitleHint, QStringLiteral("stary opis"));
    EXPECT_FALSE(col->TitleToolTips);
    EXPECT_EQ(col->SortMarker, smUpEh);
    // Setting the marker also has to enter the column in the grid's list of sorted columns;
    // smNoneEh takes it out again further down.
    EXPECT_TRUE(g.SortMarkedColumns.contains(col));
    EXPECT_EQ(col->StatisticKind(), skSum);
    // With a summary kind set, the footer turns into static text and keeps the value it had, here
    // "12".
    EXPECT_EQ(col->Footer.ValueType, fvtStaticText);
    EXPECT_EQ(col->Footer.Value, QStringLiteral("12"));
    EXPECT_EQ(col->DataExportKind, dekRawData);
    EXPECT_TRUE(col->TitleButton);
    EXPECT_EQ(col->DisplayFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(col->Width, 90);
    EXPECT_EQ(prepared, col);
    EXPECT_EQ(widthAtPrepare, 90);
    // the title shows as the entry says
    const int section = col->Index();
    EXPECT_EQ(g.model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // a description becomes the title hint; no width without acdWidth
    d.SetDescription(QStringLiteral("Ilość sztuk"));
    // The same entry is applied a second time with size 40 but without acdWidth, so the column
    // must stay at 90.
    d.SetSize(40);
    d.SetSortMarker(smNoneEh);
    d.SetObjectPrepare(nullptr);
    d.SetColumnData(col, {});
    EXPECT_EQ(col->TitleHint, QStringLiteral("Ilość sztuk"));
    EXPECT_TRUE(col->TitleToolTips);
    EXPECT_EQ(g.model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Ilość sztuk"));
    EXPECT_EQ(col->Width, 90);
    EXPECT_FALSE(g.SortMarkedColumns.contains(col));
}

TEST(GridColumnData, PictureNoSummaryAndTextHandlers)
{
    auto t = FourFieldTable();
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    auto* col = dynamic_cast<THbDBGridColumnEh*>(g.ColumnByFieldName(QStringLiteral("B")));
    ASSERT_NE(col, nullptr);
    TField* fieldB = t->FieldByName(QStringLiteral("B"));

    // a picture column loses its title button; no summary clears the footer value
    col->SetStatisticKind(skMax);
    col->Footer.Value = QStringLiteral("99");
    // This entry never sets a summary kind, so its default skNone replaces the column's skMax and
    // empties the footer value "99".
    TColumnData picture;
    picture.SetFieldName(QStringLiteral("B"));
    picture.SetDrawGraphicData(true);
    picture.SetColumnData(col, {});
    EXPECT_TRUE(col->DrawGraphicData);
    EXPECT_FALSE(col->TitleButton);
    EXPECT_EQ(col->StatisticKind(), skNone);
    EXPECT_EQ(col->Footer.Value, QString());

    // the field gets the entry's handlers, also empty ones; the display
    // format applies only while the field has no get-text handler
    struct Case {
        bool getText;
        QString expectedFormat;
    };
    // With a handler in the entry the format stays "old"; without one the field's handler is
    // removed and "0.00" is applied. The format decision therefore depends on the entry's handler,
    // not on the one the field had before.
    for (const Case& c : {Case{true, QStringLiteral("old")}, Case{false, QStringLiteral("0.00")}}) {
        SCOPED_TRACE(c.getText);
        // Each pass first puts handlers on the field, so that both replacing and clearing them can
        // be seen.
        fieldB->OnGetText = [](TField*, QString& text, bool) { text = QStringLiteral("stary"); };
        fieldB->OnSetText = [](TField*, const QString&) {};
        col->DisplayFormat = QStringLiteral("old");
        TColumnData d;
        d.SetFieldName(QStringLiteral("B"));
        d.SetDisplayFormat(QStringLiteral("0.00"));
        if (c.getText)
            d.SetOnGetText([](TField*, QString& text, bool) { text = QStringLiteral("nowy"); });
        d.SetColumnData(col, {});
        EXPECT_EQ(bool(fieldB->OnGetText), c.getText);
        // The entry has no set-text handler in either pass, so the field's old one must be gone
        // both times.
        EXPECT_FALSE(bool(fieldB->OnSetText));
        EXPECT_EQ(col->DisplayFormat, c.expectedFormat);
        if (c.getText) {
            // The text comes from the entry's handler, which shows that it replaced the earlier
            // one that returned "stary".
            EXPECT_EQ(fieldB->DisplayText(), QStringLiteral("nowy"));
        }
    }
    fieldB->OnGetText = nullptr;

    // a column without a field takes the display format
    auto* loose = dynamic_cast<THbDBGridColumnEh*>(g.Columns().Add());
    TColumnData d;
    // No field of the table has this name, so the column stays without one. The entry's get-text
    // handler then has no field to go to and does not hold back the format, in contrast to the
    // first pass above.
    d.SetFieldName(QStringLiteral("BRAK"));
    d.SetDisplayFormat(QStringLiteral("0.0"));
    d.SetOnGetText([](TField*, QString&, bool) {});
    d.SetColumnData(loose, {});
    EXPECT_EQ(loose->Field, nullptr);
    EXPECT_EQ(loose->DisplayFormat, QStringLiteral("0.0"));
}

} // namespace
