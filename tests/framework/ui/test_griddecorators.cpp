/*
 * Checks how grid decorators choose the cells they paint, how they paint them, and how they are
 * copied, stored and registered. A cell's column, font, background and draw state go into
 * GetCellParams; a decorator asks its range and its condition, or a case decorator its evaluator,
 * and if they agree its view parameters change the font and background and the call returns true.
 * Groups run their items in order over the same font and background, so later items can paint over
 * earlier ones. Fixture supplies the table, grid and columns, and the tests tell from the
 * resulting colour which part acted.
 */
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/HbEhLibAD.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Red is the low byte of a TColor and blue the high one, so these values read in the opposite
// order to web colours.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kGrey = 0x808080;

// A grid that tells the decorators a fixed cell state.
class TTestGrid : public TCustomDBGridEh {
public:
    // Tests overwrite this between calls to put the grid in any focus or selection state without a
    // real window.
    TGridCellPaintInfo Info;
    TGridCellPaintInfo CellPaintInfo(const TColumnEh*) const override { return Info; }
};

// Two columns over a two-row table: Nr "A1" with Flag 1, then Nr "B2" with Flag 0. The grid and
// the columns keep plain pointers into the table and to each other, and Table is declared first so
// that it is destroyed last.
struct Fixture {
    std::unique_ptr<TMemTable> Table = std::make_unique<TMemTable>();
    TTestGrid Grid;
    TColumnEh Nr, Flag;

    Fixture()
    {
        RegisterHbDbGridEhDecoratorsTypes();
        Table->FieldDefs().Add("Nr", ftString, 12);
        Table->FieldDefs().Add("Flag", ftInteger);
        Table->CreateDataSet();
        Table->AppendRecord({Variant(QStringLiteral("A1")), Variant(1)});
        Table->AppendRecord({Variant(QStringLiteral("B2")), Variant(0)});
        // Appending leaves the cursor on the last row; conditions read the current record, so
        // tests rely on starting at Flag 1.
        Table->First();
        Grid.DataSet = Table.get();
        // The name is used for the column and for the field lookup, so each column is bound to the
        // field it is named after. The back pointer to Grid is how decorators get from a column to
        // the grid and its data set.
        for (auto [c, name] : {std::pair{&Nr, "Nr"}, std::pair{&Flag, "Flag"}}) {
            c->FieldName = QString::fromLatin1(name);
            c->Field = Table->FieldByName(c->FieldName);
            c->Grid = &Grid;
        }
    }
};

// View parameters that paint the background in one colour in every state.
THbDbGridEhCellViewParams* Paint(TColor colour)
{
    auto* p = new THbDbGridEhCellViewParams;
    // One local object can serve all four states because SetParams takes over its contents, not
    // its address: StateChosenFromTheGrid recolours a single decorator between calls and still
    // gets four different colours.
    THbTextDecorator text;
    text.SetColor(colour);
    for (THbCellState s : {cstNormal, cstSelected, cstCurrent, cstHighlight})
        p->SetParams(s, &text);
    return p;
}

// Joins a condition that holds for every cell with a fixed background, so a test sees from the
// colour alone whether this decorator ran. The Ref setters take over the new objects; callers
// don't delete them.
THbDBGridEhDecorator* AlwaysPaint(TColor colour)
{
    auto* d = new THbDBGridEhDecorator;
    d->SetConditionRef(new THbDBGridEhDecoratorConditionAlwaysTrue);
    d->SetViewParamsRef(Paint(colour));
    return d;
}

// Records the colours it saw, so the order of painting shows.
class TRecordingCondition : public THbCustomDBGridEhDecoratorCondition {
    // Gives the class the name that ConditionClassName() reports, which PrepareWithFontDecorator's
    // test compares.
    HB_CLASS(TRecordingCondition, THbCustomDBGridEhDecoratorCondition)
public:
    // Holds for every cell, so the condition never hides what the rest of the decorator does.
    bool ValidCondition(TColumnEh*, TGridDrawState) override { return true; }
    // Counts the calls that tell a condition to drop what it prepared; the data link test reads
    // the count.
    void Unprepare() override { ++Unprepared; }
    int Unprepared = 0;
};

// With the break flag the group stops after the red item, since that item was applied. Without it
// the blue item runs next on the same background and paints over the red. The result is true both
// times, so only the colour tells them apart.
TEST(GridDecoratorGroup, BreakIfHandledStopsAfterTheFirstAppliedItem)
{
    Fixture f;
    for (bool breakFirst : {true, false}) {
        THbDBGridEhDecoratorGroup group;
        group.Collection()->Add(AlwaysPaint(kRed), QStringLiteral("first"))->SetBreakIfHandled(breakFirst);
        group.Collection()->Add(AlwaysPaint(kBlue), QStringLiteral("second"));
        vcl::TFont font;
        TColor bg = clWhite;
        EXPECT_TRUE(group.GetCellParams(&f.Nr, font, bg, {}));
        EXPECT_EQ(bg, breakFirst ? kRed : kBlue) << breakFirst;
    }
}

// Three kinds of item must leave the cell alone: an inactive one, one with no decorator, and one
// whose decorator has no condition. Since none is applied, the group returns false and the
// background stays white.
TEST(GridDecoratorGroup, SkipsInactiveItemsAndItemsWithoutDecorator)
{
    Fixture f;
    THbDBGridEhDecoratorGroup group;
    // The break flag is set as well, to show that a skipped item counts for nothing: neither its
    // colour nor its flag takes effect.
    group.Collection()->Add(AlwaysPaint(kRed), QStringLiteral("off"), false)->SetBreakIfHandled(true);
    group.Collection()->Add(); // no decorator
    auto* never = new THbDBGridEhDecorator; // no condition: never applies
    never->SetViewParamsRef(Paint(kGreen));
    group.Collection()->Add(never, QStringLiteral("never"));
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_FALSE(group.GetCellParams(&f.Nr, font, bg, {}));
    EXPECT_EQ(bg, clWhite);
}

// A clone keeps each item's name, id and flags but owns decorators of its own, so changing the
// copy can't reach the original.
TEST(GridDecoratorGroup, CopyKeepsItemsDecoratorsAndBreakFlag)
{
    Fixture f;
    THbDBGridEhDecoratorGroup group;
    auto* first = group.Collection()->Add(AlwaysPaint(kRed), QStringLiteral("first"));
    first->SetBreakIfHandled(true);
    first->SetDescription(QStringLiteral("Pierwszy"));
    group.Collection()->Add(AlwaysPaint(kBlue), QStringLiteral("second"));
    std::unique_ptr<THbPersistent> copy(group.CreateClone());
    auto* g = dynamic_cast<THbDBGridEhDecoratorGroup*>(copy.get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Collection()->Count(), 2);
    EXPECT_EQ(g->Collection()->GetItems(0)->Name(), QStringLiteral("first"));
    EXPECT_EQ(g->Collection()->GetItems(0)->DisplayName(), QStringLiteral("first"));
    EXPECT_EQ(g->Collection()->GetItems(0)->ItemId(), first->ItemId());
    // Different pointers prove a deep copy; shared decorators would have two owners.
    EXPECT_NE(g->Collection()->GetItems(0)->Decorator(), first->Decorator());
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_TRUE(g->GetCellParams(&f.Nr, font, bg, {}));
    // Red proves that the break flag was copied too: without it the second item would have left
    // blue.
    EXPECT_EQ(bg, kRed);
}

// When the group has a default class name, Add() without arguments creates a decorator of that
// class inside the new item and makes the item its owner. Without the name such an item stays
// empty, as SkipsInactiveItemsAndItemsWithoutDecorator uses it.
TEST(GridDecoratorGroup, DefaultClassNameGivesNewItemsADecorator)
{
    RegisterHbDbGridEhDecoratorsTypes();
    THbDBGridEhDecoratorGroup group;
    group.SetDecoratorDefaultClassName(QStringLiteral("THbDBGridEhCaseDecorator"));
    auto* item = group.Collection()->Add();
    EXPECT_EQ(item->DecoratorClassName(), QStringLiteral("THbDBGridEhCaseDecorator"));
    EXPECT_EQ(item->Decorator()->Owner(), item);
}

// The evaluator's value is compared with the value of each case, and the matching case paints. The
// comparison goes by value across types, so 2.0 finds the case 2. Text that is no number, Null and
// a value without a case all mean no match, never an error, because this runs while cells are
// painted.
TEST(GridCaseDecorator, ValueComparesAsVariantAndTextNeverFails)
{
    Fixture f;
    THbDBGridEhCaseDecorator dec;
    dec.ViewParams()->Add(Variant(1), Paint(kRed));
    dec.ViewParams()->Add(Variant(2), Paint(kBlue));
    auto* ev = new THbDbGridEhCaseDecoratorEvaluatorProperty;
    // The decorator keeps this very object, so changing its value in the loop below changes what
    // the next GetCellParams sees.
    dec.SetEvaluatorRef(ev);
    struct Case {
        Variant Value;
        bool Applies;
        TColor Background;
    };
    const Case cases[] = {
        {Variant(2.0), true, kBlue},
        {Variant(1), true, kRed},
        {Variant(QStringLiteral("abc")), false, clWhite},
        {Variant::Null(), false, clWhite},
        {Variant(3), false, clWhite},
    };
    for (const Case& c : cases) {
        ev->SetValue(c.Value);
        vcl::TFont font;
        TColor bg = clWhite;
        // Starts as false so that, if the call throws, the check after it compares a defined
        // value.
        bool applied = false;
        EXPECT_NO_THROW(applied = dec.GetCellParams(&f.Nr, font, bg, {})) << c.Value.ToString().toStdString();
        EXPECT_EQ(applied, c.Applies) << VarToStr(c.Value).toStdString();
        EXPECT_EQ(bg, c.Background) << VarToStr(c.Value).toStdString();
    }
    // Nothing in the test gives the evaluator a grid: GetCellParams took it from the column and
    // passed it on.
    EXPECT_EQ(ev->Grid(), &f.Grid);
}

// Takes away one requirement at a time. Without an evaluator there is no value to match; with one
// that reads Flag, which is 1 on the first row, the case 1 paints even in column Nr, because the
// range doesn't limit columns yet.
TEST(GridCaseDecorator, WithoutEvaluatorOrOutsideTheRangeNothingApplies)
{
    Fixture f;
    THbDBGridEhCaseDecorator dec;
    dec.ViewParams()->Add(Variant(1), Paint(kRed));
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_FALSE(dec.GetCellParams(&f.Nr, font, bg, {}));
    auto* ev = new THbDbGridEhCaseDecoratorEvaluatorFieldValue(QStringLiteral("Flag"));
    dec.SetEvaluatorRef(ev);
    EXPECT_TRUE(dec.GetCellParams(&f.Nr, font, bg, {}));
    EXPECT_EQ(bg, kRed);
    // From here only column Flag is in range. The evaluator still reads 1, so the refusal for Nr
    // comes from the range alone.
    dec.Range()->Init(gdrkColumn, {QStringLiteral("Flag")}, false);
    bg = clWhite;
    EXPECT_FALSE(dec.GetCellParams(&f.Nr, font, bg, {}));
    EXPECT_TRUE(dec.GetCellParams(&f.Flag, font, bg, {}));
    // An inactive case is passed over although its value matches, and no other case is left to
    // apply.
    dec.ViewParams()->GetItems(0)->SetActive(false);
    EXPECT_FALSE(dec.GetCellParams(&f.Flag, font, bg, {}));
}

// The evaluator throws on the first read of a missing field and then stays silent, so a wrong name
// gives one message instead of one for every painted cell. Setting another field name arms the
// report again.
TEST(GridCaseDecorator, FieldValueEvaluatorReportsAMissingFieldOnce)
{
    Fixture f;
    THbDbGridEhCaseDecoratorEvaluatorFieldValue ev(QStringLiteral("Brak"));
    Variant v;
    ev.GetValue(v);
    // Having no grid is not an error: the result is Null, and the one report isn't used up.
    EXPECT_TRUE(v.IsNull()); // no grid, no data set
    ev.SetGrid(&f.Grid);
    // A try block is used instead of EXPECT_ANY_THROW because the message must name the missing
    // field.
    try {
        ev.GetValue(v);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Brak' not found"));
    }
    EXPECT_NO_THROW(ev.GetValue(v));
    // After the reported failure the result is an empty variant, unlike the Null given when there
    // is no grid.
    EXPECT_TRUE(v.IsEmpty());
    ev.SetFieldName(QStringLiteral("Nic"));
    EXPECT_ANY_THROW(ev.GetValue(v));
    ev.SetFieldName(QStringLiteral("Flag"));
    ev.GetValue(v);
    // A valid name brings the evaluator back to work: the cursor is still on the first row, where
    // Flag is 1.
    EXPECT_EQ(v.ToInt(), 1);
}

// For the column kind, a column is accepted when being in the list differs from the reverse flag.
// An empty list therefore accepts every column when reversed and none when not. Names match
// regardless of case: "FLAG" finds Flag.
TEST(GridDecoratorRange, ColumnKindWithListAndReverse)
{
    Fixture f;
    struct Case {
        QStringList Names;
        bool Reverse;
        bool Nr, Flag;
    };
    const Case cases[] = {
        {{}, true, true, true},
        {{}, false, false, false},
        {{QStringLiteral("FLAG")}, false, false, true},
        {{QStringLiteral("flag")}, true, true, false},
    };
    for (const Case& c : cases) {
        THbDBGridEhDecoratorRange r(gdrkColumn, c.Names, c.Reverse);
        vcl::TFont font;
        TColor bg = clWhite;
        EXPECT_EQ(r.ValidRange(&f.Nr, font, bg, {}), c.Nr) << c.Names.join(',').toStdString() << c.Reverse;
        EXPECT_EQ(r.ValidRange(&f.Flag, font, bg, {}), c.Flag) << c.Names.join(',').toStdString() << c.Reverse;
    }
    // A range made without arguments pays no heed to the column list, so Flag passes although only
    // Nr is listed.
    THbDBGridEhDecoratorRange row;
    row.SetColumnsList({QStringLiteral("Nr")});
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_TRUE(row.ValidRange(&f.Flag, font, bg, {}));
    // The text may mix line endings and come in any order; the list is kept sorted and read back
    // with plain line feeds, so "b, a" returns as "a, b".
    row.SetColumnsListText(QStringLiteral("b\r\na\n"));
    EXPECT_EQ(row.ColumnsListText(), QStringLiteral("a\nb"));
}

// PrepareWithFontDecorator sets up range, condition and view parameters in one call. An empty
// state list means all four states, given columns select the column kind and no columns the row
// kind, and a null condition is replaced by the one that always holds.
TEST(GridDecorator, PrepareWithFontDecoratorStatesAndColumns)
{
    Fixture f;
    THbDBGridEhDecorator dec;
    dec.PrepareWithFontDecorator(vcl::TFontStyles{vcl::fsBold}, 2, {QStringLiteral("Flag")}, {},
                                 static_cast<THbCustomDBGridEhDecoratorCondition*>(nullptr));
    EXPECT_EQ(dec.ConditionClassName(), QStringLiteral("THbDBGridEhDecoratorConditionAlwaysTrue"));
    EXPECT_EQ(dec.Range()->Kind(), gdrkColumn);
    auto* params = dynamic_cast<THbDbGridEhCellViewParams*>(dec.ViewParams());
    ASSERT_NE(params, nullptr);
    for (THbCellState s : {cstNormal, cstSelected, cstCurrent, cstHighlight}) {
        auto* text = dynamic_cast<THbTextDecorator*>(params->Params(s));
        ASSERT_NE(text->FontDecorator(), nullptr) << int(s);
        EXPECT_EQ(text->FontDecorator()->StyleBold(), dvAdd);
        EXPECT_EQ(text->FontDecorator()->Size(), 2);
    }
    vcl::TFont font;
    // The size in the decorator is relative: 9 plus 2 gives the 11 checked below.
    font.Font.setPointSize(9);
    TColor bg = clWhite;
    EXPECT_FALSE(dec.GetCellParams(&f.Nr, font, bg, {}));
    // Column Nr is out of range, so the call must leave the font as it was, not just return false.
    EXPECT_FALSE(font.Font.bold());
    EXPECT_TRUE(dec.GetCellParams(&f.Flag, font, bg, {}));
    EXPECT_TRUE(font.Font.bold());
    EXPECT_EQ(font.Font.pointSize(), 11);

    // Given states only, every column.
    THbFontDecorator italic;
    italic.SetStyleItalic(dvAdd);
    // The second form takes a ready font decorator and a condition object. Used on a decorator
    // that is already prepared, it must also clear what the first call left: the column list no
    // longer limits, and Normal loses its bold font part.
    dec.PrepareWithFontDecorator(&italic, {}, {cstSelected}, new TRecordingCondition);
    EXPECT_EQ(dec.Range()->Kind(), gdrkRow);
    // Fetched again because the call above may have replaced the view parameters, which would
    // leave the old pointer dangling.
    params = dynamic_cast<THbDbGridEhCellViewParams*>(dec.ViewParams());
    EXPECT_EQ(dynamic_cast<THbTextDecorator*>(params->Normal())->FontDecorator(), nullptr);
    EXPECT_EQ(dynamic_cast<THbTextDecorator*>(params->Selected())->FontDecorator()->StyleItalic(), dvAdd);
    EXPECT_EQ(dec.ConditionClassName(), QStringLiteral("TRecordingCondition"));
}

// Both a condition and view parameters are needed to paint. One decorator has its view parameters
// removed; the other is newly made, with view parameters but no condition.
TEST(GridDecorator, RemovedViewParamsOrConditionNeverPaint)
{
    Fixture f;
    std::unique_ptr<THbDBGridEhDecorator> dec(AlwaysPaint(kRed));
    dec->SetViewParamsClass(nullptr);
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_FALSE(dec->GetCellParams(&f.Nr, font, bg, {}));
    THbDBGridEhDecorator fresh;
    EXPECT_EQ(fresh.Condition(), nullptr);
    EXPECT_NE(fresh.ViewParams(), nullptr);
    EXPECT_FALSE(fresh.GetCellParams(&f.Nr, font, bg, {}));
    EXPECT_EQ(bg, clWhite);
}

// A failed change of class must leave the part in place, so the name has to be resolved and
// checked before the old object is given up. The pointer is compared, not the class name, to catch
// a part that was freed and made anew.
TEST(GridDecorator, UnknownClassNameRaisesAndKeepsThePart)
{
    RegisterHbDbGridEhDecoratorsTypes();
    THbDBGridEhDecorator dec;
    dec.SetConditionClassName(QStringLiteral("THbDBGridEhDecoratorConditionAlwaysTrue"));
    THbCustomDBGridEhDecoratorCondition* before = dec.Condition();
    EXPECT_ANY_THROW(dec.SetConditionClassName(QStringLiteral("TNieMaTakiej")));
    EXPECT_EQ(dec.Condition(), before);
    // A class outside the part's base is refused too.
    EXPECT_ANY_THROW(dec.SetConditionClassName(QStringLiteral("THbDbGridEhCellViewParams")));
    EXPECT_EQ(dec.Condition(), before);
    // An empty name is no error: it is the way to remove the part.
    dec.SetConditionClassName(QString());
    EXPECT_EQ(dec.Condition(), nullptr);
}

// A data set condition knows nothing of grid columns, so the decorator wraps it in an adapter that
// serves as its condition. A null argument is refused with an exception that names the parameter.
TEST(GridDecorator, DataSetConditionAdapterAndNilArgument)
{
    Fixture f;
    THbDBGridEhDecorator dec;
    try {
        dec.SetDataSetCondition(nullptr);
        FAIL() << "no error";
    } catch (const EArgumentNilException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ADataSetCondition")));
    }
    dec.SetDataSetCondition(IPtr<IHbDataSetCondition>(new THbDataSetConditionValue(false)));
    EXPECT_EQ(dec.ConditionClassName(), QStringLiteral("THbDbGridEhDataSetConditionAdapter"));
    EXPECT_FALSE(dec.Condition()->ValidCondition(&f.Nr, {}));
    // Setting another data set condition replaces the answer of the first: false becomes true for
    // the same cell.
    dec.SetDataSetCondition(IPtr<IHbDataSetCondition>(new THbDataSetConditionValue(true)));
    EXPECT_TRUE(dec.Condition()->ValidCondition(&f.Nr, {}));
    // The wrapped condition would say true, so false here comes from the adapter, which finds no
    // data set through a column without a field.
    TColumnEh loose; // no field: false
    EXPECT_FALSE(dec.Condition()->ValidCondition(&loose, {}));
}

// Reads the field from the current record of the grid's data set, whichever column is painted, and
// turns the answer round when negative is set.
TEST(GridDecoratorCondition, BoolIntFieldWithNegativeAndWithoutDataSet)
{
    Fixture f;
    THbDbGridEhBoolIntFieldCondition cond(QStringLiteral("Flag"), false);
    EXPECT_TRUE(cond.ValidCondition(&f.Nr, {})); // Flag 1
    cond.SetNegative(true);
    EXPECT_FALSE(cond.ValidCondition(&f.Nr, {}));
    // Moving the cursor is enough to change the answer, so the value isn't kept from the earlier
    // calls.
    f.Table->Next(); // Flag 0
    EXPECT_TRUE(cond.ValidCondition(&f.Nr, {}));
    f.Grid.DataSet = nullptr;
    // Without a data set the answer is false even with negative set: the absence isn't turned
    // round into true.
    EXPECT_FALSE(cond.ValidCondition(&f.Nr, {}));
    cond.SetNegative(false);
    EXPECT_FALSE(cond.ValidCondition(&f.Nr, {}));
    f.Grid.DataSet = f.Table.get();
    cond.SetFieldName(QStringLiteral("Brak"));
    EXPECT_ANY_THROW(cond.ValidCondition(&f.Nr, {}));
    // Unlike the field value evaluator, which reports a missing field once, this condition throws
    // on each call.
    EXPECT_ANY_THROW(cond.ValidCondition(&f.Nr, {})); // at every cell
}

// CellState reduces the draw state and the grid's own focus and selection facts to one of four
// states, and that state picks the text decorator. Each case checks the state itself and then the
// colour painted for it.
TEST(GridCellViewParams, StateChosenFromTheGrid)
{
    Fixture f;
    THbDbGridEhCellViewParams params;
    THbTextDecorator t;
    // Indexed by the cell state, both when the colours are set and when they are checked, so the
    // four states must have the values 0 to 3.
    const TColor colours[] = {kRed, kBlue, kGreen, kGrey};
    for (THbCellState s : {cstNormal, cstSelected, cstCurrent, cstHighlight}) {
        t.SetColor(colours[s]);
        params.SetParams(s, &t);
    }
    struct Case {
        const char* Name;
        TGridCellPaintInfo Info;
        TGridDrawState State;
        THbCellState Expected;
    };
    // Starts from a grid marked as HbGrid and switches on only the facts a case names. "plain
    // grid" bypasses it to leave that mark at its default.
    auto info = [](auto set) {
        TGridCellPaintInfo i;
        i.HbGrid = true;
        set(i);
        return i;
    };
    // Some cases differ by a single fact. A selected column gives the current state only with
    // ShowColSelection; without the switch it stays normal. A selected column on the current
    // record is current while the grid has no focus, but normal when it has focus and the draw
    // state is empty.
    const Case cases[] = {
        {"focused cell of a focused grid", info([](auto& i) { i.Focused = true; }), {gdFocused}, cstHighlight},
        {"current cell, grid not focused", info([](auto&) {}), {gdCurrent}, cstCurrent},
        {"plain grid", TGridCellPaintInfo{}, {}, cstNormal},
        {"block selection", info([](auto& i) { i.InBlockSelection = true; }), {}, cstSelected},
        {"selected column, other record",
         info([](auto& i) { i.ShowColSelection = true, i.SelectedColumn = true; }), {}, cstCurrent},
        {"selected column without the switch", info([](auto& i) { i.SelectedColumn = true; }), {}, cstNormal},
        {"current row, other column", info([](auto& i) { i.ShowRowSelection = true, i.CurrentRecord = true; }), {},
         cstCurrent},
        {"current cell, unfocused", info([](auto& i) { i.SelectedColumn = true, i.CurrentRecord = true; }), {},
         cstCurrent},
        {"current cell, focused, no state",
         info([](auto& i) { i.Focused = true, i.SelectedColumn = true, i.CurrentRecord = true; }), {}, cstNormal},
    };
    for (const Case& c : cases) {
        // CellState takes no such info as an argument; it reaches it through the column's Grid, so
        // it must be in place before the call.
        f.Grid.Info = c.Info;
        EXPECT_EQ(THbDbGridEhCellViewParamsBase::CellState(&f.Nr, c.State), c.Expected) << c.Name;
        vcl::TFont font;
        TColor bg = clWhite;
        params.GetCellParams(&f.Nr, font, bg, c.State);
        EXPECT_EQ(bg, colours[c.Expected]) << c.Name;
    }
}

// Assign works between view parameters that hold the same kind of decorator. Colour parameters
// can't take text decorators, and a condition isn't view parameters at all; both raise an error.
TEST(GridCellViewParams, CopiesOnlyWithinTheFamily)
{
    THbDbGridEhCellViewParams a, b;
    THbTextDecorator t;
    t.SetColor(kRed);
    a.SetHighLight(&t);
    b.Assign(&a);
    EXPECT_EQ(dynamic_cast<THbTextDecorator*>(b.HighLight())->Color(), kRed);
    THbDbGridEhCellViewColorParams colours;
    EXPECT_ANY_THROW(colours.Assign(&a)); // text decorators of another kind
    THbDbGridEhBoolIntFieldCondition other;
    EXPECT_ANY_THROW(b.Assign(&other));
}

// The notification is told apart by its name: only a change in the active state of the grid's data
// link makes a decorator unprepare its condition, and a group hands it on to the decorators of its
// items.
TEST(GridDecorator, DataLinkActiveChangedUnpreparesConditionAndEvaluator)
{
    Fixture f;
    THbDBGridEhDecorator dec;
    auto* cond = new TRecordingCondition;
    dec.SetConditionRef(cond);
    dec.ObserverNotification(nullptr, QStringLiteral("SomethingElse"), nullptr);
    EXPECT_EQ(cond->Unprepared, 0);
    // Through a group too.
    THbDBGridEhDecoratorGroup group;
    auto* inner = new THbDBGridEhDecorator;
    auto* innerCond = new TRecordingCondition;
    inner->SetConditionRef(innerCond);
    group.Collection()->Add(inner, QStringLiteral("inner"));
    IPtr<IHbObserverListener> listener;
    // The group is asked for the listener as a grid would meet it, by an interface query. The
    // inner cast names one path to IInterface for the query to start from.
    ASSERT_TRUE(Supports<IHbObserverListener>(static_cast<IInterface*>(static_cast<IHbObserverListener*>(&group)),
                                              &listener));
    listener->ObserverNotification(nullptr, HB_GRID_DATA_LINK_ACTIVE_CHANGED, nullptr);
    // The group lives on the stack, so no interface reference may outlast it.
    listener = nullptr;
    EXPECT_EQ(innerCond->Unprepared, 1);
    dec.ObserverNotification(nullptr, HB_GRID_DATA_LINK_ACTIVE_CHANGED, nullptr);
    // The earlier notification with another name left the count at 0, so this 1 comes from the
    // last call alone.
    EXPECT_EQ(cond->Unprepared, 1);
}

// The lists hold "class=caption" lines in the order of registration, which is the order offered
// for choice. The decorators' own classes must come first, so their types are registered before
// the expression classes, which add themselves at the end of two of the lists.
TEST(GridDecoratorClassLists, FirstEntriesThenTheExpressionClasses)
{
    RegisterHbDbGridEhDecoratorsTypes();
    RegisterHbEhLibADTypes();
    auto lines = [](const QString& id) {
        // Returns a copy of the lines, so a result doesn't depend on later changes to the
        // registry.
        return *SelectableClassRegistry().SelectedClass().ClassList().ListById(id);
    };
    EXPECT_EQ(lines(HbDbGridEhDecoratorsClassListId),
              (QStringList{QStringLiteral("THbDBGridEhDecoratorGroup=Grupa dekoratorów"),
                           QStringLiteral("THbDBGridEhDecorator=Dekorator komórki"),
                           QStringLiteral("THbDBGridEhCaseDecorator=Dekorator komórki typu case")}));
    EXPECT_EQ(lines(HbDbGridEhDecoratorConditionClassListId),
              (QStringList{QStringLiteral("THbDBGridEhDecoratorConditionAlwaysTrue=Zawsze True"),
                           QStringLiteral("THbDbGridEhBoolIntFieldCondition=Pole logiczne typu Integer"),
                           QStringLiteral("THbDBGridEhDecoratorExpressionDataSet=Uproszczony parser wyrażeń (DataSet)")}));
    EXPECT_EQ(lines(HbDbGridEhCellViewParamsClassListId),
              (QStringList{QStringLiteral("THbDbGridEhCellViewParams=Standard"),
                           QStringLiteral("THbDbGridEhCellViewColorParams=Dekorator kolorów")}));
    EXPECT_EQ(lines(HbDbGridEhCaseDecoratorEvaluatorClassListId),
              (QStringList{QStringLiteral("THbDbGridEhCaseDecoratorEvaluatorProperty=Wartość z własności"),
                           QStringLiteral("THbDbGridEhCaseDecoratorEvaluatorFieldValue=Wartość z pola"),
                           QStringLiteral("THbDBGridEhCaseDecoratorExpressionDataSetEvaluator=Parser wyrażeń DataSet")}));
    // The second argument is the base class that the named class must descend from.
    std::unique_ptr<TObject> made(TClassRegistry::Instance().CreateObject(QStringLiteral("THbDBGridEhCaseDecorator"),
                                                                          THbCustomDBGridEhDecorator::StaticClass()));
    EXPECT_NE(dynamic_cast<THbDBGridEhCaseDecorator*>(made.get()), nullptr);
    // Takes the expression classes out again so that they don't stay in the global lists for other
    // tests.
    UnregisterHbEhLibAD();
}

// Copies a decorator with Assign and checks each part in the copy: condition class, range and
// colour. The last check reads the range kind as text by property name, where the enumeration
// value appears under its own name.
TEST(GridDecorator, StoredPropertiesRoundTripThroughTheirText)
{
    RegisterHbDbGridEhDecoratorsTypes();
    std::unique_ptr<THbDBGridEhDecorator> dec(AlwaysPaint(kRed));
    // None of these is a default that a new decorator would show anyway: column kind, a list and
    // the reverse flag must all have been copied.
    dec->Range()->Init(gdrkColumn, {QStringLiteral("Nr")}, true);
    THbDBGridEhDecorator copy;
    copy.Assign(dec.get());
    EXPECT_EQ(copy.ConditionClassName(), QStringLiteral("THbDBGridEhDecoratorConditionAlwaysTrue"));
    EXPECT_EQ(copy.Range()->Kind(), gdrkColumn);
    EXPECT_TRUE(copy.Range()->ColumnsListReverse());
    EXPECT_EQ(copy.Range()->ColumnsListText(), QStringLiteral("Nr"));
    EXPECT_EQ(dynamic_cast<THbTextDecorator*>(dynamic_cast<THbDbGridEhCellViewParams*>(copy.ViewParams())->Normal())
                  ->Color(),
              kRed);
    EXPECT_EQ(GetPropText(copy.Range(), GetPropInfo(copy.Range(), QStringLiteral("Kind"))), QStringLiteral("gdrkColumn"));
}

} // namespace

namespace {

// Writes a group with two unlike items to XML and reads it into an empty group. The reader has to
// create each decorator, condition and evaluator from its class name, which works because Fixture
// registered the types.
TEST(GridDecoratorStore, GroupRoundTripsThroughTheSerializer)
{
    Fixture f;
    THbDBGridEhDecoratorGroup group;
    auto* flag = new THbDBGridEhDecorator;
    // The second argument sets negative, so this condition holds where Flag is 0.
    flag->SetConditionRef(new THbDbGridEhBoolIntFieldCondition(QStringLiteral("Flag"), true));
    flag->Range()->Init(gdrkColumn, {QStringLiteral("Nr")}, false);
    flag->SetViewParamsRef(Paint(kGreen));
    auto* item = group.Collection()->Add(flag, QStringLiteral("flaga"));
    item->SetBreakIfHandled(true);
    auto* cases = new THbDBGridEhCaseDecorator;
    auto* ev = new THbDbGridEhCaseDecoratorEvaluatorProperty;
    ev->SetValue(Variant(2));
    cases->SetEvaluatorRef(ev);
    cases->ViewParams()->Add(Variant(2), Paint(kBlue))->SetName(QStringLiteral("dwa"));
    // Stored as inactive, so that reading must restore the flag; an item read as active could
    // paint blue.
    group.Collection()->Add(cases, QStringLiteral("case"), false);

    const QString text = THbXMLSerializerCore::ObjectSerializeToString(&group);
    THbDBGridEhDecoratorGroup read;
    THbXMLSerializerCore::ObjectDeserializeFromString(&read, text);
    ASSERT_EQ(read.Collection()->Count(), 2) << text.toStdString();
    THbDBGridEhDecoratorItem* first = read.Collection()->GetItems(0);
    EXPECT_EQ(first->Name(), QStringLiteral("flaga"));
    EXPECT_TRUE(first->BreakIfHandled());
    auto* d = dynamic_cast<THbDBGridEhDecorator*>(first->Decorator());
    // A wrong class or a part that wasn't created gives null here; ASSERT stops before it is used,
    // and the XML is shown.
    ASSERT_NE(d, nullptr) << text.toStdString();
    auto* cond = dynamic_cast<THbDbGridEhBoolIntFieldCondition*>(d->Condition());
    ASSERT_NE(cond, nullptr) << text.toStdString();
    EXPECT_EQ(cond->FieldName(), QStringLiteral("Flag"));
    EXPECT_TRUE(cond->Negative());
    EXPECT_EQ(d->Range()->Kind(), gdrkColumn);
    EXPECT_EQ(d->Range()->ColumnsListText(), QStringLiteral("Nr"));
    THbDBGridEhDecoratorItem* second = read.Collection()->GetItems(1);
    EXPECT_FALSE(second->Active());
    auto* c = dynamic_cast<THbDBGridEhCaseDecorator*>(second->Decorator());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ViewParams()->Count(), 1);
    EXPECT_EQ(c->ViewParams()->GetItems(0)->Name(), QStringLiteral("dwa"));
    // The case value and the evaluator value are variants, so their content has to come back
    // through text: both must still read as 2.
    EXPECT_EQ(c->ViewParams()->GetItems(0)->Value().ToInt(), 2);
    auto* readEv = dynamic_cast<THbDbGridEhCaseDecoratorEvaluatorProperty*>(c->Evaluator());
    ASSERT_NE(readEv, nullptr);
    EXPECT_EQ(readEv->Value().ToInt(), 2);

    // It paints as the original: Flag 1 negated is false on the first row,
    // true on the second.
    vcl::TFont font;
    TColor bg = clWhite;
    EXPECT_FALSE(read.GetCellParams(&f.Nr, font, bg, {}));
    // On this row Flag is 0, the negated condition holds and Nr is in the range, so green is
    // painted. The break flag and the inactive second item both keep blue from following.
    f.Table->Next();
    EXPECT_TRUE(read.GetCellParams(&f.Nr, font, bg, {}));
    EXPECT_EQ(bg, kGreen);
}

// Covers the two families of view parameters: text decorators with a font part, and colour
// decorators that shift existing colours.
TEST(GridDecoratorStore, FontAndColourParametersRoundTrip)
{
    RegisterHbDbGridEhDecoratorsTypes();
    THbDBGridEhDecorator bold;
    // Only the highlight state gets the font part, so the copy must show it there and still have
    // none in the normal state.
    bold.PrepareWithFontDecorator(vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}, 2, {}, {cstHighlight},
                                  static_cast<THbCustomDBGridEhDecoratorCondition*>(nullptr));
    THbDBGridEhDecorator readBold;
    THbXMLSerializerCore::ObjectDeserializeFromString(&readBold, THbXMLSerializerCore::ObjectSerializeToString(&bold));
    auto* params = dynamic_cast<THbDbGridEhCellViewParams*>(readBold.ViewParams());
    ASSERT_NE(params, nullptr);
    auto* text = dynamic_cast<THbTextDecorator*>(params->HighLight());
    ASSERT_NE(text->FontDecorator(), nullptr);
    EXPECT_EQ(text->FontDecorator()->StyleBold(), dvAdd);
    EXPECT_EQ(text->FontDecorator()->StyleUnderline(), dvAdd);
    EXPECT_EQ(text->FontDecorator()->Size(), 2);
    EXPECT_EQ(dynamic_cast<THbTextDecorator*>(params->Normal())->FontDecorator(), nullptr);

    THbDBGridEhDecorator dark;
    dark.SetConditionClassName(QStringLiteral("THbDBGridEhDecoratorConditionAlwaysTrue"));
    // Choosing the class by name creates the part at once, so its colour decorators can be reached
    // and set below.
    dark.SetViewParamsClassName(QStringLiteral("THbDbGridEhCellViewColorParams"));
    auto* colours = dynamic_cast<THbTextColorDecorator*>(
        dynamic_cast<THbDbGridEhCellViewParamsBase*>(dark.ViewParams())->Normal());
    colours->Background()->SetChangeKind(cckDark);
    colours->Background()->SetPercent(20);
    THbDBGridEhDecorator readDark;
    THbXMLSerializerCore::ObjectDeserializeFromString(&readDark, THbXMLSerializerCore::ObjectSerializeToString(&dark));
    ASSERT_EQ(readDark.ViewParamsClassName(), QStringLiteral("THbDbGridEhCellViewColorParams"));
    auto* readColours = dynamic_cast<THbTextColorDecorator*>(
        dynamic_cast<THbDbGridEhCellViewParamsBase*>(readDark.ViewParams())->Normal());
    EXPECT_EQ(readColours->Background()->ChangeKind(), cckDark);
    // An exact comparison is fine, since 20 has an exact value as a float.
    EXPECT_EQ(readColours->Background()->Percent(), 20.0f);
}

// Records what the unit registers in the options-repository registry.
class TKindRecorder : public TInterfacedObject, public virtual IHbObjectRepositoryRegistry {
    // Gives the recorder its own class name; the rest forwards to TInterfacedObject, so the
    // container and the test share one reference count.
    HB_CLASS(TKindRecorder, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void RegisterKind(const QString&, const QString&) override {}
    void UnregisterKind(const QString&) override {}
    // Only the decorators' kind: other units register elsewhere.
    void RegisterKindClass(const QString& kind, const QString& className, const QString& caption) override
    {
        // Calls for other kinds are dropped, so the exact lists compared below don't depend on
        // them.
        if (kind == QStringLiteral("Gridy - dekoratory"))
            Calls << QStringLiteral("+%1|%2").arg(className, caption);
    }
    void RegisterKindClass(const QString& kind, TClass cls, const QString& caption) override
    {
        // Passes through the overload that takes a name, so the filter on the kind is written
        // once.
        RegisterKindClass(kind, cls->Name(), caption);
    }
    void UnregisterKindClass(const QString& kind, const QString& className) override
    {
        if (kind == QStringLiteral("Gridy - dekoratory"))
            Calls << QStringLiteral("-%1").arg(className);
    }
    void UnregisterKindClass(const QString& kind, TClass cls) override { UnregisterKindClass(kind, cls->Name()); }
    void UnRegisterKindClass(const QString&) override {}
    void UnRegisterKindClass(TClass) override {}
    QStringList Calls;
};

// Unregistering must undo registration in the reverse order, and registering again must give the
// first order back. Both directions are compared as whole lists.
TEST(GridDecoratorUnit, RepositoryKindAndNamesComeAndGoInReverse)
{
    // Done before the recorder is installed, so that there is something to unregister and this
    // first registration isn't recorded.
    RegisterHbDbGridEhDecoratorsTypes();
    IPtr<TKindRecorder> reg(new TKindRecorder);
    GlobalContainer().RegisterInstance<IHbObjectRepositoryRegistry>(IPtr<IHbObjectRepositoryRegistry>(reg.get()));
    UnregisterHbDbGridEhDecorators();
    EXPECT_EQ(reg->Calls, (QStringList{QStringLiteral("-THbDBGridEhCaseDecorator"),
                                       QStringLiteral("-THbDBGridEhDecoratorGroup"),
                                       QStringLiteral("-THbDBGridEhDecorator")}));
    // After unregistering, the class can't be created by name either, and the attempt is an error
    // instead of a null result.
    EXPECT_ANY_THROW(TClassRegistry::Instance().CreateObject(QStringLiteral("THbDBGridEhCaseDecorator"),
                                                             THbCustomDBGridEhDecorator::StaticClass()));
    // Empties the record so that the next comparison sees only the second registration.
    reg->Calls.clear();
    // Also restores the global registrations for tests that run later in this process.
    RegisterHbDbGridEhDecoratorsTypes();
    EXPECT_EQ(reg->Calls, (QStringList{QStringLiteral("+THbDBGridEhDecorator|Dekorator"),
                                       QStringLiteral("+THbDBGridEhDecoratorGroup|Grupa dekoratorów"),
                                       QStringLiteral("+THbDBGridEhCaseDecorator|Dekorator case")}));
    std::unique_ptr<TObject> made(TClassRegistry::Instance().CreateObject(QStringLiteral("THbDBGridEhCaseDecorator"),
                                                                          THbCustomDBGridEhDecorator::StaticClass()));
    EXPECT_NE(made, nullptr);
}

} // namespace
