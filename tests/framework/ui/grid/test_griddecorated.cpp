// The framework's cell decorators painted by the framework's grid.
#include "GridTestSupport.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include <gtest/gtest.h>

namespace {

// Red is the lowest byte of a TColor, so this value is red FF with green and blue C0.
constexpr TColor kPaleRed = 0x00C0C0FF;
constexpr TColor kPaleGreen = 0x00C0FFC0;

// KLASA differs in every row, for the case decorator, and PUSTY is 1 only in the third, for the
// conditions. The table is left on its first record, which a later check of RecNo relies on.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftString, 12);
    t->FieldDefs().Add("KLASA", ftInteger);
    t->FieldDefs().Add("PUSTY", ftInteger);
    t->CreateDataSet();
    t->AppendRecord({Variant(QStringLiteral("31 51 1")), Variant(1), Variant(0)});
    t->AppendRecord({Variant(QStringLiteral("31 51 2")), Variant(2), Variant(0)});
    t->AppendRecord({Variant(QStringLiteral("31 51 3")), Variant(3), Variant(1)});
    t->First();
    return t;
}

THbDbGridEhCellViewParams* Background(TColor colour)
{
    auto* p = new THbDbGridEhCellViewParams;
    THbTextDecorator text;
    text.SetColor(colour);
    // All four states get the same colour, so the result does not depend on the state in which a
    // cell is painted.
    for (THbCellState s : {cstNormal, cstSelected, cstCurrent, cstHighlight})
        p->SetParams(s, &text);
    return p;
}

// Counts how often the grid asked it to drop what it prepared.
class TCountingCondition : public THbDbGridEhBoolIntFieldCondition {
    HB_CLASS(TCountingCondition, THbDbGridEhBoolIntFieldCondition)
public:
    TCountingCondition() = default;
    using THbDbGridEhBoolIntFieldCondition::THbDbGridEhBoolIntFieldCondition;
    // Only counts and does not call the inherited method.
    void Unprepare() override { ++Unprepared; }
    int Unprepared = 0;
};

struct DecoratedGrid : GridFixture {
    explicit DecoratedGrid(TDataSet* ds) : GridFixture(ds)
    {
        RegisterHbDbGridEhDecoratorsTypes();
        // Selection and focus are switched off so that the colours read from the cells come from
        // the decorator and not from a highlight.
        grid->SetShowRowSelection(false);
        grid->SetShowColSelection(false);
        grid->clearFocus();
    }
};

TEST(GridDecorated, CaseDecoratorOverTheFieldOfTheRecordDrawn)
{
    auto t = Wagons();
    DecoratedGrid f(t.get());
    auto* dec = new THbDBGridEhCaseDecorator;
    // The value of KLASA in the row being drawn is looked up among the keys added below. The keys
    // are a double and a string while the field is an integer, so 1 must match 1.0 and 3 must
    // match "3". Class 2 has no key and gets neither colour. The range names the column "nr" in
    // small letters.
    dec->SetEvaluatorRef(new THbDbGridEhCaseDecoratorEvaluatorFieldValue(QStringLiteral("KLASA")));
    dec->Range()->Init(gdrkColumn, {QStringLiteral("nr")}, false);
    dec->ViewParams()->Add(Variant(1.0), Background(kPaleRed));
    dec->ViewParams()->Add(Variant(QStringLiteral("3")), Background(kPaleGreen));
    f.grid->SetDecoratorRef(dec);
    EXPECT_EQ(f.CellColor(0, 0), QColorOf(kPaleRed));
    EXPECT_NE(f.CellColor(1, 0), QColorOf(kPaleRed));
    EXPECT_NE(f.CellColor(1, 0), QColorOf(kPaleGreen));
    EXPECT_EQ(f.CellColor(2, 0), QColorOf(kPaleGreen));
    EXPECT_NE(f.CellColor(0, 1), QColorOf(kPaleRed)); // outside the range
    // Painting other rows must read their values without moving the current record of the table.
    EXPECT_EQ(t->RecNo(), 1);
}

TEST(GridDecorated, GroupBreaksAfterTheFirstHandledItem)
{
    auto t = Wagons();
    DecoratedGrid f(t.get());
    auto* group = new THbDBGridEhDecoratorGroup;
    auto* empty = new THbDBGridEhDecorator;
    empty->SetConditionRef(new THbDbGridEhBoolIntFieldCondition(QStringLiteral("PUSTY"), false));
    empty->SetViewParamsRef(Background(kPaleGreen));
    // Once this item has handled a cell the group stops. Without that, the second item, which is
    // true for every row, would paint the empty wagon red as well.
    group->Collection()->Add(empty, QStringLiteral("puste"))->SetBreakIfHandled(true);
    auto* all = new THbDBGridEhDecorator;
    all->SetConditionRef(new THbDBGridEhDecoratorConditionAlwaysTrue);
    all->SetViewParamsRef(Background(kPaleRed));
    group->Collection()->Add(all, QStringLiteral("wszystkie"));
    f.grid->SetDecoratorRef(group);
    // Odd rows: the two-tone style leaves their background as decorated.
    EXPECT_EQ(f.CellColor(0, 2), QColorOf(kPaleRed));
    EXPECT_EQ(f.CellColor(2, 2), QColorOf(kPaleGreen)); // the empty wagon: the first item only
    EXPECT_EQ(f.CellColor(0, 0), QColorOf(kPaleRed));
}

TEST(GridDecorated, DataLinkChangesUnprepareTheCondition)
{
    auto t = Wagons();
    DecoratedGrid f(t.get());
    // Through Decorator (a copy the grid registers as its listener).
    THbDBGridEhDecorator dec;
    dec.SetConditionRef(new TCountingCondition(QStringLiteral("PUSTY"), false));
    f.grid->SetDecorator(&dec);
    // The grid works with its own copy, so the counter has to be read from the condition inside
    // that copy and not from dec. The casts also show that the copy kept the derived class.
    auto* own = dynamic_cast<THbDBGridEhDecorator*>(f.grid->Decorator());
    ASSERT_NE(own, nullptr);
    auto* cond = dynamic_cast<TCountingCondition*>(own->Condition());
    ASSERT_NE(cond, nullptr);
    // The counter is compared with its earlier value and not with a fixed number, because setting
    // up the grid may already have raised it.
    const int before = cond->Unprepared;
    f.source->SetDataSet(nullptr);
    EXPECT_GT(cond->Unprepared, before);
    const int closed = cond->Unprepared;
    f.source->SetDataSet(t.get());
    EXPECT_GT(cond->Unprepared, closed);
}

} // namespace
