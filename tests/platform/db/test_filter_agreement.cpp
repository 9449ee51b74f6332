// Filters against SQLite: the rows a memory table's filter keeps (the
// compiled condition, where the filter takes that path) and the rows the
// evaluator accepts are the rows SQLite's WHERE keeps, for conditions of
// integers and NULLs in three-valued logic.
#include "platform/db/ADExpression.h"
#include "platform/db/MemTable.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

// The position of a name is its column in kRows and its index in the data source, so a new order
// must be made in all of them; ID has to stay first because the accepted row is reported by r[0].
const QStringList kFields = {"ID", "A", "B"};

// ID 1..7; A and B with NULLs and ties with ID and with each other.
const std::vector<std::array<std::optional<int>, 3>> kRows = {
    {1, 3, std::nullopt}, {2, std::nullopt, 2}, {3, 3, 3}, {4, -1, 5},
    {5, std::nullopt, std::nullopt}, {6, 6, 0}, {7, 10, 7},
};

QString SqlValue(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("NULL"); }

class TSqliteTable {
public:
    TSqliteTable()
    {
        sqlite3_open(":memory:", &FDb);
        Exec("CREATE TABLE T (ID INTEGER, A INTEGER, B INTEGER)");
        for (const auto& r : kRows)
            Exec(QStringLiteral("INSERT INTO T VALUES (%1, %2, %3)")
                     .arg(SqlValue(r[0]), SqlValue(r[1]), SqlValue(r[2])));
    }
    ~TSqliteTable() { sqlite3_close(FDb); }
    // The IDs WHERE keeps, in order.
    QList<int> Ids(const QString& condition)
    {
        QList<int> ids;
        sqlite3_stmt* st = nullptr;
        // Sorting by ID gives the order of kRows, which the memory table and the evaluator loop
        // walk, so the three lists can be compared element by element.
        const QByteArray sql = ("SELECT ID FROM T WHERE " + condition + " ORDER BY ID").toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(FDb, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
        // st stays null when the statement does not prepare, so the loop is skipped and the
        // failure above is the one reported; finalizing a null statement does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            ids << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return ids;
    }

private:
    void Exec(const QString& sql) { sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    sqlite3* FDb = nullptr;
};

std::unique_ptr<TMemTable> MemTable()
{
    auto t = std::make_unique<TMemTable>();
    for (const QString& f : kFields)
        t->FieldDefs().Add(f, ftInteger);
    t->CreateDataSet();
    for (const auto& r : kRows) {
        QList<Variant> values;
        for (const auto& v : r)
            values << (v ? Variant(*v) : Variant::Null());
        t->AppendRecord(values);
    }
    return t;
}

// Setting the filter replaces the one before, so one table serves all conditions of a test.
// First() comes after the filter is on, so that the walk starts from a row the new condition
// keeps.
QList<int> FilteredIds(TMemTable& t, const QString& condition)
{
    t.SetFilter(condition);
    t.SetFiltered(true);
    QList<int> ids;
    for (t.First(); !t.Eof(); t.Next())
        ids << t.FieldByName("ID")->AsInteger();
    return ids;
}

// The condition is prepared once, against a source with placeholder values; each row is then
// written into that same source before it is evaluated.
QList<int> EvaluatedIds(const QString& condition)
{
    const auto src = CreateNamedValuesDataSource(kFields, QList<Variant>(kFields.size()));
    const auto ev = CreateExpressionParser()->Prepare(src, condition, {}, {}, QString());
    QList<int> ids;
    for (const auto& r : kRows) {
        for (int i = 0; i < kFields.size(); ++i)
            src->SetVarData(i, r[size_t(i)] ? Variant(*r[size_t(i)]) : Variant::Null());
        // Only a true condition keeps a row; false and unknown both drop it, as in WHERE.
        if (ev->EvaluateCondition() == 1)
            ids << *r[0];
    }
    return ids;
}

// Random conditions in the syntax both sides read alike.
class TConditionMaker {
public:
    explicit TConditionMaker(unsigned seed) : FRandom(seed) {}
    QString Condition(int depth)
    {
        // At depth 0 only picks 0 to 5 are possible, none of which recurses, so the nesting ends.
        const int pick = Pick(depth > 0 ? 9 : 6);
        switch (pick) {
        case 0:
        case 1:
            return Operand() + ' ' + QString::fromLatin1(kOps[Pick(6)]) + ' ' + Operand();
        case 2:
            return Operand() + (Pick(2) ? " NOT" : "") + " BETWEEN " + Operand() + " AND " + Operand();
        case 3: {
            QString list = Operand();
            // Adds none, one or two operands to the first, so the list is never empty.
            for (int n = Pick(3); n > 0; --n)
                list += ", " + Operand();
            return Operand() + (Pick(2) ? " NOT" : "") + " IN (" + list + ')';
        }
        case 4:
            return Field() + (Pick(2) ? " IS NOT NULL" : " IS NULL");
        case 5:
            return Operand() + " = " + Operand();
        case 6:
            return "NOT (" + Condition(depth - 1) + ')';
        default:
            // Pick 7 joins with AND, 8 with OR. The parentheses fix the grouping, so operator
            // precedence plays no part in the comparison.
            return '(' + Condition(depth - 1) + (pick == 7 ? ") AND (" : ") OR (") + Condition(depth - 1) + ')';
        }
    }

private:
    static constexpr const char* kOps[] = {"=", "<>", "<", "<=", ">", ">="};
    // The distribution includes both ends, hence n - 1; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
    QString Field() { return kFields[Pick(int(kFields.size()))]; }
    QString Operand()
    {
        switch (Pick(5)) {
        case 0:
        case 1:
            return Field();
        case 2:
            return QStringLiteral("NULL");
        default:
            // Gives -2 to 9, which overlaps the values in kRows, so that ties and range bounds are
            // hit often.
            return QString::number(Pick(12) - 2);
        }
    }
    std::mt19937 FRandom;
};

} // namespace

// A NULL bound does not always make the answer unknown. For "3 NOT BETWEEN A AND B", row 2 (NULL,
// 2) is kept, because 3 <= 2 is already false, while row 1 (3, NULL) stays unknown and is dropped;
// the rows kept are 2, 6 and 7.
TEST(FilterAgreement, NegatedBetweenWithFieldBoundsOrAConstantTestedValue)
{
    TSqliteTable sqlite;
    auto table = MemTable();
    for (const char* c : {"3 NOT BETWEEN ID AND ID", "3 NOT BETWEEN A AND B", "ID NOT BETWEEN A AND B",
                          "3 NOT BETWEEN 1 AND ID", "NOT (3 BETWEEN ID AND A)", "A NOT BETWEEN ID AND 5",
                          "3 BETWEEN ID AND B", "NULL NOT BETWEEN ID AND 2", "ID NOT BETWEEN NULL AND 3"}) {
        const QString condition = QString::fromLatin1(c);
        const QList<int> expected = sqlite.Ids(condition);
        EXPECT_EQ(FilteredIds(*table, condition), expected) << c;
        EXPECT_EQ(EvaluatedIds(condition), expected) << c;
    }
}

TEST(FilterAgreement, GeneratedConditionsKeepTheRowsSqliteKeeps)
{
    TSqliteTable sqlite;
    auto table = MemTable();
    TConditionMaker maker(20241228);
    int compiled = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString condition = maker.Condition(3);
        const QList<int> expected = sqlite.Ids(condition);
        // ASSERT stops at the first condition that disagrees, and its text is printed.
        ASSERT_EQ(FilteredIds(*table, condition), expected) << condition.toStdString();
        ASSERT_EQ(EvaluatedIds(condition), expected) << condition.toStdString();
        const auto src = CreateNamedValuesDataSource(kFields, QList<Variant>(kFields.size()));
        // Prepared again only to count the conditions that compile; the lambda maps each field
        // index to itself, as the table has its columns in kFields order.
        if (CompileRowCondition(CreateExpressionParser()->Prepare(src, condition, {}, {}, QString()),
                                [](int index) { return index; }))
            ++compiled;
    }
    // the filter's compiled path is the one under test, not only the evaluator
    EXPECT_GT(compiled, 1500);
}
