/*
 * Checks an expression engine that evaluates text such as "Masa >= 40000 and Kraj = 'PL'" over
 * named values. In the table-driven tests an expression goes through Eval, which builds a new data
 * source, evaluates and turns the Variant into text to compare with the expected string. Other
 * tests call Prepare themselves, keep the data source and change its values between evaluations.
 * The last test treats the evaluator as the reference: it loads each row into the data source,
 * evaluates, and demands the same outcome from the condition that CompileRowCondition built to
 * read that row directly by slot.
 */
#include "platform/db/ADExpression.h"
#include "platform/rtl/Format.h"
#include <gtest/gtest.h>

namespace {
// Names and values are paired by position, so both lists must grow together. Each call returns a
// separate source, which keeps one Eval from affecting the next.
IPtr<IADStanExpressionDataSource> Source()
{
    // Expected texts elsewhere depend on these values: Nazwa has 12 characters with the K at
    // position 6, Pusty supplies the unknown operand, and raw 125000 is 12.5 at four decimals,
    // hence "Cena > 12" is true. "Obj.Prop" is one name that contains a dot.
    return CreateNamedValuesDataSource(
        {"Masa", "Kraj", "Nazwa", "Data", "Pusty", "Cena", "Flaga", "Obj.Prop"},
        {42000, "PL", "Łódź Kaliska", EncodeDate(2026, 12, 17), Variant::Null(), Currency::FromRaw(125000), true, "x"});
}

// Exceptions from parsing, evaluating or converting the result pass through to the caller, which
// the EXPECT_THROW checks rely on.
QString Eval(const QString& expr, TADExpressionOptions opts = {})
{
    Variant v = EvaluateExpression(Source(), expr, opts);
    // Null gets its own text before any conversion, so an unknown result stays distinct from an
    // empty string, which comes out as "".
    if (v.IsNull()) return "NULL";
    if (v.VarType() == varBoolean) return v.ToBool() ? "T" : "F";
    // Dates carry the time as well, so "Data + 1" is expected as "2026-12-18 00:00". A date
    // outside the range can still fail here, in the conversion or the formatting.
    if (v.VarType() == varDate) return FormatDateTime("yyyy-mm-dd hh:nn", v.ToDateTime());
    // Invariant settings keep the decimal point independent of the machine's locale: 7 / 2 has to
    // read "3.5".
    if (v.IsFloat()) return FloatToStr(v.ToDouble(), TFormatSettings::Invariant());
    return v.ToString();
}

// The expected text is in the form Eval writes, so a Boolean is "T" or "F" and an unknown is
// "NULL". A text result that happens to read the same would match too.
struct Case {
    const char* expr;
    const char* expected;
};
} // namespace

TEST(Expression, OperatorsPrecedenceAndFunctions)
{
    // Several rows tell two readings apart. "NOT Masa > 1 OR Kraj = 'PL'" is (not true) or true,
    // so T; a NOT over the whole OR would give F. length(Nazwa) is 12 because characters are
    // counted, not UTF-8 bytes. round(-2.5) gives -3, so a half moves away from zero. "[Kraj] =
    // \"Kraj\"" is T only if both quotings name the field.
    const Case cases[] = {
        {"Masa >= 40000 and Kraj = 'PL'", "T"},
        {"Masa >= 40000 and Kraj = 'DE'", "F"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"-Masa + 1", "-41999"},
        {"'a' + 'b' || 'c'", "abc"},
        {"NOT Masa > 1 OR Kraj = 'PL'", "T"},
        {"Masa between 40000 and 42000", "T"},
        {"Masa not between 1 and 2", "T"},
        {"Kraj in ('DE', 'PL')", "T"},
        {"Kraj not in ('DE', 'CZ')", "T"},
        {"Nazwa like 'Łódź%'", "T"},
        {"Nazwa like '_ódź K%a'", "T"},
        {"Nazwa like '%kal%'", "F"},
        {"Nazwa not like '%x%'", "T"},
        {"'50%' like '50!%' escape '!'", "T"},
        {"Pusty is null", "T"},
        {"Masa is not null", "T"},
        {"Pusty = 1", "NULL"},
        {"Pusty + 1", "NULL"},
        {"Pusty = 1 or Kraj = 'PL'", "T"},
        {"Pusty = 1 and Kraj = 'PL'", "NULL"},
        {"Pusty = 1 and Kraj = 'DE'", "F"},
        {"upper(Nazwa)", "ŁÓDŹ KALISKA"},
        {"lower('ABC')", "abc"},
        {"substring(Nazwa, 6, 3)", "Kal"},
        {"length(Nazwa)", "12"},
        {"trim('  x  ') + '|'", "x|"},
        {"iif(Masa > 40000, 'ciężki', 'lekki')", "ciężki"},
        {"coalesce(Pusty, 'brak')", "brak"},
        {"round(2.345, 2)", "2.35"},
        {"round(-2.5)", "-3"},
        {"abs(-3)", "3"},
        {"year(Data) * 100 + month(Data)", "202612"},
        {"Data = {d 2026-12-17}", "T"},
        {"Data + 1", "2026-12-18 00:00"},
        {"Data > '2026-12-01'", "T"},
        {"Cena > 12", "T"},
        {"Flaga", "T"},
        {"cast('12' as integer) + 1", "13"},
        {"Obj.Prop", "x"},
        {"[Kraj] = \"Kraj\"", "T"},
        {"'it''s'", "it's"},
        {"1e3 + .5", "1000.5"},
        {"mod(7, 3)", "1"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed expression tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

// Conditions joined by AND and OR, each comparison operator, constants and
// fields on either side: three-valued throughout.
TEST(Expression, ConditionsInThreeValuedLogic)
{
    // An unknown decides nothing by itself: NULL or false stays NULL in either order, false and
    // NULL is F, and not NULL is NULL. Even "Pusty = Pusty" is NULL, since equality with Null is
    // never true.
    const Case cases[] = {
        {"Pusty = 1 or Kraj = 'DE'", "NULL"},
        {"Kraj = 'DE' or Pusty = 1", "NULL"},
        {"Kraj = 'DE' and Pusty = 1", "F"},
        {"not (Pusty = 1)", "NULL"},
        {"Kraj <> 'PL'", "F"},
        {"Kraj != 'DE'", "T"},
        {"Masa < 42000", "F"},
        {"Masa <= 42000", "T"},
        {"Masa > 41999.5", "T"},
        {"42000 >= Masa", "T"},
        {"'b' > 'a' and 'A' < Kraj", "T"},
        {"Kraj = Kraj and Masa = Masa", "T"},
        {"Flaga and Masa > 1", "T"},
        {"Pusty = Pusty", "NULL"},
        {"(Masa > 1 or Pusty = 1) and (Kraj = 'DE' or Flaga)", "T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

TEST(Expression, OptionsForCaseAndPartialCompare)
{
    // Without options a comparison is exact, including case, and '*' is an ordinary character.
    // ekNoCase reaches LIKE as well as '=', and ekPartial turns the closing '*' into "any ending".
    EXPECT_EQ(Eval("Kraj = 'pl'"), "F");
    EXPECT_EQ(Eval("Kraj = 'pl'", {ekNoCase}), "T");
    EXPECT_EQ(Eval("Nazwa like 'łódź%'", {ekNoCase}), "T");
    EXPECT_EQ(Eval("Nazwa = 'Łódź*'"), "F");
    EXPECT_EQ(Eval("Nazwa = 'Łódź*'", {ekPartial}), "T");
}

// Without a closing '*' a partial compare takes a text that starts with the
// pattern; an empty pattern takes only an empty text.
TEST(Expression, PartialCompareOfTextsByTheirStart)
{
    // A local struct is used because Case has no place for options. The match runs one way: 'Łódź'
    // is a start of the field, while 'Łódź Kaliska II' is longer than the field and fails. '<>'
    // negates the partial match, so "Nazwa <> 'Łódź'" is F.
    const struct {
        const char* expr;
        TADExpressionOptions opts;
        const char* expected;
    } cases[] = {
        {"Nazwa = 'Łódź'", {ekPartial}, "T"},
        {"Nazwa = 'Łódź Kaliska'", {ekPartial}, "T"},
        {"Nazwa = 'Łódź Kaliska II'", {ekPartial}, "F"},
        {"Nazwa = 'Kaliska'", {ekPartial}, "F"},
        {"Nazwa <> 'Łódź'", {ekPartial}, "F"},
        {"Nazwa = 'łÓdź'", {ekPartial, ekNoCase}, "T"},
        {"Nazwa = 'łÓdź'", {ekPartial}, "F"},
        {"Nazwa = ''", {ekPartial}, "F"},
        {"'' = ''", {ekPartial}, "T"},
        {"'' = 'a'", {ekPartial}, "F"},
        {"Kraj = 'PL'", {ekPartial}, "T"},
        {"Kraj = 'DE'", {ekPartial}, "F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.expr, c.opts), c.expected) << c.expr;
}

TEST(Expression, ErrorsAreDistinct)
{
    // Three kinds of failure are kept apart: text that cannot be parsed, a name that is not known,
    // and operands that cannot be computed or compared. A known function with too few arguments
    // counts as a syntax error.
    EXPECT_THROW(Eval("Masa >"), EADExprSyntaxError);
    EXPECT_THROW(Eval("(Masa"), EADExprSyntaxError);
    EXPECT_THROW(Eval("'open"), EADExprSyntaxError);
    EXPECT_THROW(Eval("Brak = 1"), EADExprUnknownName);
    EXPECT_THROW(Eval("nofunc(1)"), EADExprUnknownName);
    EXPECT_THROW(Eval("Masa / 0"), EADExprEvalError);
    EXPECT_THROW(Eval("Nazwa > 5"), EADExprEvalError);
    EXPECT_THROW(Eval("substring('a')"), EADExprSyntaxError);
    try {
        Eval("Masa = = 1");
        // Reached only if nothing was thrown; without it a parser that accepted the text would
        // pass unnoticed.
        FAIL();
    } catch (const EADExprSyntaxError& e) {
        // Positions count from one: in "Masa = = 1" the first '=' is character 6 and the
        // unexpected second one is character 8.
        EXPECT_TRUE(e.Message().contains("position 8")) << e.Message().toStdString();
    }
    // checking only parses: unknown names are not looked up
    EXPECT_NO_THROW(CreateExpressionParser()->Prepare(Source(), "Nieznane = 1", {}, {poCheck}, QString()));
}

TEST(Expression, VariablesAreReadAtEveryEvaluation)
{
    QStringList names{"X"};
    auto src = CreateNamedValuesDataSource(names, {1});
    auto ev = CreateExpressionParser()->Prepare(src, "X * 10", {}, {poDefaultExpr}, QString());
    EXPECT_EQ(ev->Evaluate().ToInt(), 10);
    // Index 0 is X. The same prepared evaluator is used again without a second Prepare, so a value
    // captured while preparing would still give 10 rather than 5 * 10 = 50.
    src->SetVarData(0, 5);
    EXPECT_EQ(ev->Evaluate().ToInt(), 50);
}

// BETWEEN is the two comparisons joined by AND in three-valued logic: a bound
// that already fails decides even when the other is NULL, so NOT BETWEEN keeps
// the rows that lie outside the known bound.
TEST(Expression, BetweenWithANullBoundIsTheConjunctionOfItsComparisons)
{
    // "5 between 7 and Pusty" is (5 >= 7) and (5 <= NULL), false and NULL, so F, and its negation
    // is T. With 3 as the lower bound it is true and NULL, so both forms are NULL. Bounds are not
    // swapped: between 6 and 4 holds for no value, so "5 not between 6 and 4" is T.
    const Case cases[] = {
        {"5 between 7 and Pusty", "F"},
        {"5 not between 7 and Pusty", "T"},
        {"5 between Pusty and 3", "F"},
        {"5 not between Pusty and 3", "T"},
        {"5 between 3 and Pusty", "NULL"},
        {"5 not between 3 and Pusty", "NULL"},
        {"5 between Pusty and 7", "NULL"},
        {"5 between Pusty and Pusty", "NULL"},
        {"Pusty between 1 and 9", "NULL"},
        {"Pusty not between 1 and 9", "NULL"},
        {"5 between 5 and 5", "T"},
        {"5 not between 6 and 4", "T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

// SUBSTRING takes the positions start .. start+length-1 as the SQL standard
// does: positions before the first character count toward the length.
TEST(Expression, SubstringStartBelowOneCountsTowardTheLength)
{
    // substring('abc', -1, 3) covers positions -1, 0 and 1, of which only 1 exists, giving "a";
    // with length 2 nothing is left. A negative length or a start past the end gives an empty
    // text, not an error or NULL. Without a length the rest of the text is taken.
    const Case cases[] = {
        {"substring('abc', 0, 2)", "a"},
        {"substring('abc', -1, 3)", "a"},
        {"substring('abc', -1, 2)", ""},
        {"substring('abc', -5, 100)", "abc"},
        {"substring('abc', 1, 2)", "ab"},
        {"substring('abc', 2, 5)", "bc"},
        {"substring('abc', 4, 1)", ""},
        {"substring('abc', 2, -1)", ""},
        {"substring('abc', 0)", "abc"},
        {"substring('abc', 2)", "bc"},
        {"substring('abc', 9)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

// Date arithmetic past the range of the date type: a conversion error when
// the value is used, never a wrong date or undefined behaviour.
TEST(Expression, DatesOutsideTheTypeAreConversionErrors)
{
    // The bad date is reached by several routes: as the final result, through year and month, and
    // through a cast to text. Each must raise EConvertError, not the engine's own evaluation
    // error.
    for (const char* expr : {"{d '2024-02-29'}+1e20", "year({d '2024-02-29'}+1e20)", "Data - 1e9",
                             "month(1e300 + Data)", "cast(Data + 1e20 as varchar(30))"})
        EXPECT_THROW(Eval(QString::fromLatin1(expr)), EConvertError) << expr;
    // The valid counterpart: 2024 is a leap year, so the day after 29 February is 1 March.
    EXPECT_EQ(Eval("{d '2024-02-29'}+1"), "2024-03-01 00:00");
}

// A number that no integer can hold is an error, never a wrapped value.
TEST(Expression, CastToIntegerOutsideTheRangeIsAnError)
{
    // 1e308 * 10 overflows a double to infinity, so the last case covers a value that is not
    // finite as well as ones that are merely too large.
    for (const char* expr : {"cast(1e20 as integer)", "cast(-1e300 as bigint)", "cast(1e308 * 10 as integer)"})
        EXPECT_THROW(Eval(QString::fromLatin1(expr)), EInvalidOp) << expr;
    // The cast drops the fraction toward zero; rounding would give -3.
    EXPECT_EQ(Eval("cast(-2.9 as integer)"), "-2");
}

namespace {
// Rows whose slots hold values of many types, the same slot differing from
// row to row, for conditions compiled over rows against the evaluator.
const QStringList kRowNames = {"X", "T", "I", "D", "F", "B"};

// The values are chosen to collide across types: 40000 appears as integer, unsigned, floating,
// currency and text, and 15 January 2024 as date, text and its day number 45306. Others test the
// edges: 5000000000 needs more than 32 bits, and NaN is unequal even to itself. Values are in the
// order of kRowNames.
QList<QList<Variant>> MixedRows()
{
    // A default-constructed Variant and an explicit Null are kept as separate inputs, each filling
    // a whole row or nearly so.
    const Variant empty;
    const Variant null = Variant::Null();
    const TDateTime day = EncodeDate(2024, 1, 15);
    return {
        {42000, "PL", 40000, day, 1.5, true},
        {"PL", "pl", 39999, EncodeDate(2023, 12, 31), -0.5, false},
        {null, "", null, null, null, null},
        {empty, empty, empty, empty, empty, empty},
        {"40000", "PLX", Variant::FromInteger(5000000000LL, varInt64), TDateTime(double(day) + 0.5), 40000.0, true},
        {Variant(day), "P", -5, "2024-01-15", Variant::FromInteger(2, varSmallint), "T"},
        {Currency::FromRaw(400000000), QString::fromUtf8("Łódź"), 0, 45306, std::nan(""), false},
        {true, "ab*", Variant::FromInteger(40000, varLongWord), Variant::FromInteger(45306, varInt64), 2, 1},
        {"abc", " PL", Variant::FromInteger(7, varByte), "15.01.2024", "1.5", "abc"},
        {Variant::FromAnsiString("PL"), Variant::FromAnsiString("pl"), "40000", day, "x", Variant::FromAnsiString("T")},
        {"pl", "%PL_"},  // a short row: the slots past its values are Null
        {},
    };
}

// Turns a result or an engine error into text, so that two runs can be compared even when both
// fail. The kind of error must agree too. Exceptions of other types are not caught and fail the
// test.
QString Outcome(const std::function<int()>& test)
{
    try {
        return QString::number(test());
    } catch (const EADExprEvalError&) {
        return QStringLiteral("eval error");
    } catch (const EADExpressionError&) {
        return QStringLiteral("expression error");
    }
}
} // namespace

// A condition compiled to read rows by slot answers what the evaluator
// answers for the same values, row by row and for every option of case and
// partial compare: unknowns, errors and the types the two sides compare as.
TEST(Expression, RowConditionAnswersAsTheEvaluator)
{
    // Each of these must compile. Operands are fields or constants, including constants such as
    // null, -(-40000) and a constant LIKE pattern with its escape.
    const char* const compiled[] = {
        "I >= 40000", "I > 39999 and T = 'PL'", "I < -1", "I = 40000.0", "I <> 7", "I >= '40000'", "I > 1e3",
        "I = '4e4'", "I < 'x'", "I >= {d 2024-01-15}",
        "F >= 1.5", "F < 40000", "F = 2", "F >= -1", "F <> F", "F > '1.25'",
        "T = 'PL'", "T = 'pl'", "T <> 'PL'", "T = ''", "T <> ''", "T = 'P*'", "T = '*'", "T <> 'PL*'", "T = 'ab*'",
        "T < 'PM'", "T >= 'pl'", "T = 'Łódź'", "T = 'ŁÓDŹ'", "T = 'Ł*'", "T = 1", "T > 0",
        "X = 'PL'", "X = 42000", "X > 40000", "X = '40000'", "X is null", "X is not null", "X = {d 2024-01-15}",
        "X >= '2024-01-01'", "X = true", "X <> 1.5", "X in (42000, 'PL', null)", "X in ('pl', 7)",
        "X not in (1, 2)", "X in ('abc', 42000)", "X in (null)",
        "D >= {d 2024-01-01}", "D < '2024-01-01'", "D = '2024-01-15'", "D > 45000", "D >= 45306.25",
        "D = '2024-01-15 12:00:00'", "D > 'tomorrow'", "D between {d 2023-12-31} and '2024-02-01'",
        "D not between 1 and 2", "D between null and {d 2030-01-01}",
        "B", "not B", "B = true", "B and I > 0", "B or X is null", "not (B or T = 'PL')", "not not B",
        "T like 'P%'", "T like 'p%'", "T like 'PL'", "T not like '%L'", "T like 'P_'", "T like 'ab!*' escape '!'",
        "T like '%!%%' escape '!'", "T like '%'", "T like ''", "T like 'P%%'", "T like 'Ł%'", "X like '4%'",
        "X like null", "T like 'P' escape ''",
        "I in (40000, 39999)", "I in (40000.0, '39999')", "I not in (null, 1)", "T in ('PL', 'pl')", "T in ('')",
        "I between 39999 and 40000", "I between null and 40000", "I not between -10 and '0'",
        "(I >= 40000 or T = 'pl') and not (X is null)", "I >= -(-40000)", "I > -5 and (F < 2 or not B) or T = ''",
        "X = T", "T = X", "40000 <= I", "'PL' = T", "1 = 1", "null = 1", "'a' = 'A'", "null", "1", "'x'",
        "I is null or not (D < {d 2024-01-01} and F >= 0) or X in (T, 'PL')",
        "I > 0 and (B and T = 'PL') and F < 2 and X is not null", "X is null or (T = 'pl' or I < 0) or not B and F > 1",
        "(X > 40000 or B) and (T = 'PL' or I > 40000 and X = 1)",
    };
    // Conditions that must be refused: an operand is computed from a field, or the LIKE pattern or
    // escape comes from one. The last shows that a single such term refuses the whole condition,
    // although "I > 2" alone would compile.
    const char* const general[] = {"I + 1 > 40000", "upper(T) = 'PL'", "T like X", "T like 'a' escape X",
                                   "I > 2 and length(T) = 2"};
    const QList<QList<Variant>> rows = MixedRows();
    const TADExpressionOptions optionSets[] = {{}, {ekNoCase}, {ekPartial}, {ekNoCase, ekPartial}};
    // Variable index and row slot coincide here, because the rows follow the order of kRowNames.
    auto slotOf = [](int index) { return index; };
    for (const TADExpressionOptions& opts : optionSets) {
        for (const char* expr : compiled) {
            const auto src = CreateNamedValuesDataSource(kRowNames, QList<Variant>(kRowNames.size()));
            const auto ev = CreateExpressionParser()->Prepare(src, QString::fromUtf8(expr), opts, {}, QString());
            const auto cond = CompileRowCondition(ev, slotOf);
            // ASSERT rather than EXPECT, since cond is dereferenced below; a refusal ends the
            // whole test.
            ASSERT_TRUE(cond) << expr;
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const QList<Variant>& row = rows[r];
                // All six variables are written for every row. Filling the missing ones with Null
                // gives the evaluator the meaning a short row has for Test, and keeps values of
                // the previous row from lingering in src.
                for (int i = 0; i < kRowNames.size(); ++i)
                    src->SetVarData(i, i < row.size() ? row[i] : Variant::Null());
                // Test gets the row's real length and so has to treat slots beyond it as Null
                // itself; the last row has none at all.
                EXPECT_EQ(Outcome([&] { return cond->Test(row.constData(), row.size()); }),
                          Outcome([&] { return ev->EvaluateCondition(); }))
                    << expr << " row " << r << " noCase " << opts.Contains(ekNoCase) << " partial "
                    << opts.Contains(ekPartial);
            }
        }
    }
    for (const char* expr : general) {
        const auto src = CreateNamedValuesDataSource(kRowNames, QList<Variant>(kRowNames.size()));
        EXPECT_FALSE(CompileRowCondition(CreateExpressionParser()->Prepare(src, expr, {}, {}, QString()), slotOf))
            << expr;
    }
    // a long chain is compiled as far as it nests shallowly enough, and
    // answers as the evaluator either way
    for (const int terms : {100, 400}) {
        QString expr;
        for (int i = 0; i < terms; ++i)
            expr += QStringLiteral("I > %1 and ").arg(-i);
        expr += QStringLiteral("T = 'PL'");
        const auto src = CreateNamedValuesDataSource(kRowNames, QList<Variant>(kRowNames.size()));
        const auto ev = CreateExpressionParser()->Prepare(src, expr, {ekPartial}, {}, QString());
        const auto cond = CompileRowCondition(ev, slotOf);
        // Pins the depth limit only loosely: 100 terms must compile and 400 must be refused, so a
        // changed limit has to stay between them.
        EXPECT_EQ(bool(cond), terms == 100) << terms;
        for (const QList<Variant>& row : rows) {
            // A refused condition is null, so there is nothing to run against the rows.
            if (!cond)
                break;
            for (int i = 0; i < kRowNames.size(); ++i)
                src->SetVarData(i, i < row.size() ? row[i] : Variant::Null());
            EXPECT_EQ(Outcome([&] { return cond->Test(row.constData(), row.size()); }),
                      Outcome([&] { return ev->EvaluateCondition(); }));
        }
    }
    // a variable without a slot keeps the evaluator
    const auto src = CreateNamedValuesDataSource(kRowNames, QList<Variant>(kRowNames.size()));
    EXPECT_FALSE(CompileRowCondition(CreateExpressionParser()->Prepare(src, "I > 1 and T = 'PL'", {}, {}, QString()),
                                     [](int index) { return index == 1 ? -1 : index; }));
}
