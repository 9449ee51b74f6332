/*
 * Checks the classes that carry a grid's sort markers and local filter over to its dataset, and
 * the expression conditions and evaluators that compute a result from the dataset's current row.
 * The sorting and filter tests set up a grid, call ApplySorting or ApplyFilter, then read the
 * outcome back from the dataset. Expression tests move the dataset cursor between calls, because
 * the result follows the current row. Grids and columns hold plain pointers to tables the tests
 * own, so a table has to outlive its use through them.
 */
#include "framework/HbClassLists.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/ui/HbEhLib.Spring.ObjectDataSet.h"
#include "framework/ui/HbEhLibAD.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The Masa values 10, 30, 20 are out of order on purpose, so sorting visibly moves a row. The
// table is returned open and standing on A1, which the expression tests rely on when they step
// with Next.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("Nr", ftString, 12);
    t->FieldDefs().Add("Masa", ftInteger);
    t->CreateDataSet();
    t->AppendRecord({Variant(QStringLiteral("A1")), Variant(10)});
    t->AppendRecord({Variant(QStringLiteral("B2")), Variant(30)});
    t->AppendRecord({Variant(QStringLiteral("C3")), Variant(20)});
    t->First();
    return t;
}

TEST(GridSorting, MemTableIndexFromSortMarkers)
{
    auto t = Wagons();
    THbDBGridColumnEh nr, masa;
    nr.FieldName = QStringLiteral("Nr");
    masa.FieldName = QStringLiteral("Masa");
    // smUpEh comes out as descending, the ":D" suffix below. The nr column has no marker set and
    // gets no suffix.
    masa.SortMarker = smUpEh;
    TCustomDBGridEh grid;
    grid.DataSet = t.get();
    grid.SortLocal = true;
    // The order of this list is the order of the index keys: Masa leads although Nr is the table's
    // first field.
    grid.SortMarkedColumns = {&masa, &nr};
    TADDatasetFeaturesEh features;
    features.ApplySorting(&grid, t.get(), false);
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("Masa:D;Nr"));
    // Descending order on Masa puts the row with 30 first, which shows that the index is really
    // applied and not just stored as text.
    t->First();
    EXPECT_EQ(t->FieldByName("Masa")->AsInteger(), 30);
    // With no marked columns left, a local sort clears the index instead of keeping the last one.
    grid.SortMarkedColumns.clear();
    features.ApplySorting(&grid, t.get(), false);
    EXPECT_EQ(t->IndexFieldNames(), QString());
    grid.SortLocal = false; // the server sorts: nothing changes here
    grid.SortMarkedColumns = {&nr};
    features.ApplySorting(&grid, t.get(), false);
    EXPECT_EQ(t->IndexFieldNames(), QString());
}

TEST(GridSorting, DetailKeepsItsMasterFieldsFirstAndCriterionOrderFieldWins)
{
    // a grid of the framework whose query criterion for Masa orders by MasaNetto
    struct CriteriaGrid : TCustomDBGridEh {
        THbDaneKryteriow defs;
        // The accessor is const but callers need a changeable pointer, hence the cast. The
        // definitions stay owned by the grid.
        THbDaneKryteriow* ColumnsDefinitions() const override { return const_cast<THbDaneKryteriow*>(&defs); }
        bool IsHbGrid() const override { return true; }
    } grid;
    THbDaneKryterium* crit = grid.defs.ListaKryteriow()->Add();
    crit->SetNazwaPola(QStringLiteral("Masa"));
    crit->SetOrderField(QStringLiteral("MasaNetto"));
    THbDBGridColumnEh masa;
    masa.FieldName = QStringLiteral("Masa");
    // SortIndexFieldNames is static and gets no grid, so this link is the way from the column to
    // the criterion that replaces Masa with MasaNetto.
    masa.Grid = &grid;
    masa.SortMarker = smUpEh;
    // The count 1 takes just the first field of "IdWykazu;Lp", so IdWykazu goes in front and Lp is
    // dropped. With the last argument false the master field is left out as well.
    EXPECT_EQ(TADDatasetFeaturesEh::SortIndexFieldNames({&masa}, QStringLiteral("IdWykazu;Lp"), 1, true),
              QStringLiteral("IdWykazu;MasaNetto:D"));
    EXPECT_EQ(TADDatasetFeaturesEh::SortIndexFieldNames({&masa}, QStringLiteral("IdWykazu;Lp"), 1, false),
              QStringLiteral("MasaNetto:D"));
    // Without sort columns the result is empty, even though master fields are given.
    EXPECT_EQ(TADDatasetFeaturesEh::SortIndexFieldNames({}, QStringLiteral("IdWykazu;Lp"), 1, true), QString());
    // A column with no grid has no criterion to consult, so its own field name is the sort
    // expression. A null column gives an empty string.
    TColumnEh plain;
    plain.FieldName = QStringLiteral("Nr");
    EXPECT_EQ(THbDatasetFeaturesEh::ColumnSortExpression(&plain), QStringLiteral("Nr"));
    EXPECT_EQ(THbDatasetFeaturesEh::ColumnSortExpression(nullptr), QString());
}

// Stands in for a dataset that takes its sort as text: it only records what SetSort receives. It
// is a real TMemTable too, so it can be closed or open.
class ObjectDataSet : public TMemTable, public IHbObjectDataSetSort {
public:
    void SetSort(const QString& sort) override { Sort = sort; }
    QString Sort;
};

TEST(GridSorting, ObjectDataSetSortText)
{
    ObjectDataSet ds;
    ds.FieldDefs().Add("A", ftString, 5);
    ds.FieldDefs().Add("B", ftString, 5);
    TColumnEh a, b;
    a.FieldName = QStringLiteral("A");
    b.FieldName = QStringLiteral("B");
    b.SortMarker = smUpEh;
    TCustomDBGridEh grid;
    grid.SortLocal = true;
    grid.SortMarkedColumns = {&a, &b};
    TSODDatasetFeaturesEh features;
    features.ApplySorting(&grid, &ds, false);
    EXPECT_EQ(ds.Sort, QString()); // closed: nothing
    // Creating the table opens it, and the same call now delivers the text. Here the keys are
    // joined by commas and smUpEh becomes " Desc", unlike the index field names above.
    ds.CreateDataSet();
    features.ApplySorting(&grid, &ds, false);
    EXPECT_EQ(ds.Sort, QStringLiteral("A,B Desc"));
}

TEST(GridFiltering, LocalTitleFilterBecomesTheDataSetFilter)
{
    auto t = Wagons();
    TCustomDBGridEh grid;
    grid.DataSet = t.get();
    grid.LocalFilterText = QStringLiteral("Masa > 15");
    TADDatasetFeaturesEh features;
    features.ApplyFilter(&grid, t.get(), false);
    // Filter text alone does nothing; STFilterLocal has to be on before it reaches the dataset.
    EXPECT_FALSE(t->Filtered());
    grid.STFilterLocal = true;
    features.ApplyFilter(&grid, t.get(), false);
    EXPECT_TRUE(t->Filtered());
    EXPECT_EQ(t->Filter(), QStringLiteral("Masa > 15"));
    // RecordCount reflects the filter: of 10, 30 and 20, two values are above 15.
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST(GridFeatures, RegistryFindsTheMostDerivedClass)
{
    RegisterHbEhLibADTypes();
    auto t = Wagons();
    // The registry is shared by the whole process. This check is an EXPECT, so the unregistering
    // below still runs if it fails.
    EXPECT_NE(dynamic_cast<TADDatasetFeaturesEh*>(GetDatasetFeaturesForDataSet(t.get())), nullptr);
    UnregisterHbEhLibAD();
    EXPECT_EQ(GetDatasetFeaturesForDataSet(t.get()), nullptr);
}

TEST(ExpressionCondition, ColoursRowsByTheExpression)
{
    auto t = Wagons();
    TColumnEh col;
    col.FieldName = QStringLiteral("Masa");
    // ValidCondition is given just the column, so the field is what leads it to the dataset and
    // its current row.
    col.Field = t->FieldByName("Masa");
    THbDBGridEhDecoratorExpressionDataSet cond;
    cond.SetExpression(QStringLiteral("Masa >= 20"));
    QList<bool> seen;
    for (t->First(); !t->Eof(); t->Next())
        seen << cond.ValidCondition(&col, {});
    // In table order the values are 10, 30, 20, and "Masa >= 20" holds for the last two.
    EXPECT_EQ(seen, (QList<bool>{false, true, true}));
    // A column without a field gives false instead of raising, even with a valid expression set.
    TColumnEh noField;
    EXPECT_FALSE(cond.ValidCondition(&noField, {}));
    THbDBGridEhDecoratorExpressionDataSet copy;
    copy.Assign(&cond);
    EXPECT_EQ(copy.Expression(), cond.Expression());
}

// A failed expression is remembered: the first cell raises, later cells just get false. Drawing a
// grid therefore does not raise again for each cell.
TEST(ExpressionCondition, UnknownFieldRaisesOnceUntilTheExpressionChanges)
{
    auto t = Wagons();
    TColumnEh col;
    col.Field = t->FieldByName("Nr");
    THbDBGridEhDecoratorExpressionDataSet cond;
    cond.SetExpression(QStringLiteral("Brak = 1"));
    EXPECT_THROW(cond.ValidCondition(&col, {}), EADExpressionError);
    EXPECT_FALSE(cond.ValidCondition(&col, {}));
    EXPECT_FALSE(cond.ValidCondition(&col, {}));
    // The new text is just as wrong, but setting it drops the remembered failure, so the error is
    // raised once more. A correct expression then works on the same object.
    cond.SetExpression(QStringLiteral("Brak = 2"));
    EXPECT_THROW(cond.ValidCondition(&col, {}), EADExpressionError);
    cond.SetExpression(QStringLiteral("Nr = 'A1'"));
    EXPECT_TRUE(cond.ValidCondition(&col, {}));
}

TEST(ExpressionCondition, FreedDataSetMakesTheNextCellPrepareAgain)
{
    THbDBGridEhDecoratorExpressionDataSet cond;
    cond.SetExpression(QStringLiteral("Masa = 10"));
    {
        // The inner scope destroys the table while cond lives on. Prepared must turn false by
        // then, or the condition would keep using a freed dataset.
        auto first = Wagons();
        TColumnEh col;
        col.Field = first->FieldByName("Masa");
        EXPECT_TRUE(cond.ValidCondition(&col, {}));
        EXPECT_TRUE(cond.Prepared());
    }
    EXPECT_FALSE(cond.Prepared());
    auto second = Wagons();
    // The second table stands on B2 with 30, so "Masa = 10" is false, and true again after First.
    // Both answers come from the new table.
    second->Next();
    TColumnEh col;
    col.Field = second->FieldByName("Masa");
    EXPECT_FALSE(cond.ValidCondition(&col, {}));
    second->First();
    EXPECT_TRUE(cond.ValidCondition(&col, {}));
}

TEST(CaseEvaluator, ValueOfTheCurrentRowAndNullWithoutDataSet)
{
    THbDBGridEhCaseDecoratorExpressionDataSetEvaluator ev;
    ev.SetExpression(QStringLiteral("Masa * 2"));
    TCustomDBGridEh grid;
    ev.SetGrid(&grid);
    // Starts as 1 so the test can tell a null written by GetValue from a value left untouched.
    Variant v = Variant(1);
    ev.GetValue(v);
    EXPECT_TRUE(v.IsNull());
    auto t = Wagons();
    grid.DataSet = t.get();
    // Moves to B2, so the result is 30 * 2 = 60.
    t->Next();
    ev.GetValue(v);
    EXPECT_EQ(v.ToInt64(), 60);
    // The grid holds a plain pointer, so it is detached before the table is freed. The new table
    // stands on A1, giving 10 * 2 = 20.
    grid.DataSet = nullptr;
    t.reset();
    auto again = Wagons();
    grid.DataSet = again.get();
    ev.GetValue(v);
    EXPECT_EQ(v.ToInt64(), 20);
}

} // namespace
