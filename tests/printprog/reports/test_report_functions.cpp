// The script function registry, the inline, conversion and railway groups,
// and the functions added to the expression evaluator.

#include "platform/db/ADExpression.h"
#include "platform/report/ReportEngine.h"
#include "printprog/reports/HbADExprFuncs.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/frxFunkcje.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The groups are registered once for the whole suite, before the first fixture is built. This
// order matters: the engine is a member, and its script gets its function groups from what is
// registered by then.
struct ReportFunctions : ::testing::Test {
    static void SetUpTestSuite() { RegisterPrintprogReportsTypes(); }
    TfrxReportEngine e;   // its script has one instance of every group
    // The expressions are UTF-8 literals, so they are converted explicitly; Polish letters would
    // break in a Latin-1 conversion.
    Variant Calc(const char* expr) { return e.Calc(QString::fromUtf8(expr)); }
    QString Text(const char* expr) { return VarToStr(Calc(expr)); }
};

TEST_F(ReportFunctions, InlineAndConversionResults)
{
    // Despite the names the arguments are not cut to integers: MaxInt returns 3.5 unchanged.
    EXPECT_EQ(Calc("MinInt(2, 3.5)").ToDouble(), 2);
    EXPECT_EQ(Calc("MaxInt(2, 3.5)").ToDouble(), 3.5);
    // Reads the leading digits and stops at the first other character. The Int64 variant below
    // takes the whole text or nothing and gives 0 for the same input.
    EXPECT_EQ(Calc("StrToIntSafe('12a')").ToInt(), 12);
    const Variant i64 = Calc("StrToInt64Safe('12a')");
    EXPECT_EQ(i64.VarType(), varInt64);
    EXPECT_EQ(i64.ToInt64(), 0);
    // Above 2147483647, so a result passed through 32 bits would not survive.
    EXPECT_EQ(Calc("StrToInt64Safe('9000000000')").ToInt64(), 9000000000LL);
    // The leading blank and parenthesis are skipped, the minus is kept, the comma counts as a
    // decimal point and reading stops at x: -12.5.
    EXPECT_EQ(Calc("StrToFloatSafe(' (-12,5x')").ToDouble(), -12.5);
    EXPECT_EQ(Calc("StrToFloatSafe(',5')").ToDouble(), 0.5);
    EXPECT_EQ(Calc("StrToFloatSafe('abc')").ToDouble(), 0);
    // A doubled minus does not make the number negative.
    EXPECT_EQ(Calc("StrToIntSafe('--7')").ToInt(), 7);
    // A single value that is not an array is written like a list of one element.
    EXPECT_EQ(Text("VarArrayToCommaSeparatedString(12)"), QStringLiteral("12"));
    EXPECT_EQ(Text("Int64ToStr(NULL)"), QStringLiteral("0"));
    // a multi-line field as the workbook import leaves it; Null and bad text give nothing
    EXPECT_EQ(Text("StrFromBase64UTF8('WmHFvMOzxYLEhw0KZ8SZxZtsxIU=')"), QStringLiteral("Zażółć\r\ngęślą"));
    EXPECT_EQ(Text("StrFromBase64UTF8(NULL)"), QString());
    EXPECT_TRUE(Calc("RoundMoney(NULL)").IsNull());
    // Rounds to two places with the half going up; the evaluator's function of the same name is
    // checked for negative amounts further below.
    EXPECT_EQ(Calc("RoundMoney(2.345)").ToCurrency(), Currency::FromDouble(2.35));
    EXPECT_TRUE(Calc("VarIsNull(NULL)").ToBool());
    EXPECT_TRUE(Calc("NullIf(5, 5)").IsNull());
    // Null does not equal 5, so the first argument comes back.
    EXPECT_EQ(Calc("NullIf(5, NULL)").ToInt(), 5);
    EXPECT_EQ(Calc("StrCharsCount('a-b-c', '-')").ToInt(), 2);
    EXPECT_EQ(Calc("VarToFloat('x', 7)").ToDouble(), 7);
    // a name in other letter case reaches the function
    EXPECT_EQ(Calc("minint(4, 3)").ToDouble(), 3);
    // No element type is passed, so the default varInteger applies: the text "1" and the number
    // 2.0 both become integers, and the list prints as 1,2.
    const Variant arr = e.Script().CallMethod(QStringLiteral("VarArrayOf"), {Variant(VariantArray{Variant(QStringLiteral("1")), Variant(2.0)})});
    ASSERT_TRUE(arr.IsArray());
    EXPECT_EQ(arr.ToArray().at(0).VarType(), varInteger);
    EXPECT_EQ(VarToStr(e.Script().CallMethod(QStringLiteral("VarArrayToCommaSeparatedString"), {arr})), QStringLiteral("1,2"));
}

TEST_F(ReportFunctions, RailwayResults)
{
    // The twelve digits are split 2-2-7-1 for the default kind, 4-3-4-1 for nkCIM1 and 4-7-1 for
    // nkCIM2. The kind may be given as a constant or as its name in quotes.
    EXPECT_EQ(Text("KolFormatNrWagonu('315133001234')"), QStringLiteral("31-51-3300123-4"));
    EXPECT_EQ(Text("KolFormatNrWagonu('315133001234', nkCIM1)"), QStringLiteral("3151-330-0123-4"));
    EXPECT_EQ(Text("KolFormatNrWagonu('315133001234', 'NKCIM2')"), QStringLiteral("3151-3300123-4"));
    try {
        Calc("KolFormatNrWagonu('315133001234', 7)");
        // Without this line a call that wrongly succeeds would pass unnoticed, since the check on
        // the message is only in the handler.
        ADD_FAILURE() << "no error for an unknown kind";
    } catch (const Exception& err) {
        EXPECT_EQ(err.Message(), QStringLiteral("Funkcja nie obsługuje formatu wagonu oznaczonego symbolem: 7"));
    }
    // KolHourOf gives the hour of the day that is running, counted from 1: 23:30 lies in the 24th
    // hour and 0:10 in the 1st.
    auto hour = [&](int h, int m) {
        return e.Script().CallMethod(QStringLiteral("KolHourOf"), {Variant(EncodeDateTime(2024, 5, 6, h, m, 0, 0))}).ToInt();
    };
    EXPECT_EQ(hour(23, 30), 24);
    EXPECT_EQ(hour(0, 10), 1);
    EXPECT_EQ(VarToStr(e.Script().CallMethod(QStringLiteral("KolTimeToStr"), {Variant(TDateTime())})), QString());
    // The last digit is set apart only in a six-digit number; five digits come back unchanged.
    EXPECT_EQ(Text("KolNumberFormat('123456')"), QStringLiteral("12345-6"));
    EXPECT_EQ(Text("KolNumberFormat('12345')"), QStringLiteral("12345"));
    EXPECT_TRUE(Calc("NrWagonuIstnieje('315133001234')").ToBool());
    // The same twelve digits as above, but with blanks and a dash, are not accepted.
    EXPECT_FALSE(Calc("NrWagonuIstnieje('31 51 3300 123-4')").ToBool());
    EXPECT_EQ(e.Script().EnumNames(QStringLiteral("TTruckNumKind")),
              (QStringList{"nkPKP", "nkCIM1", "nkCIM2", "nkUser"}));
}

TEST_F(ReportFunctions, GroupsListSyntaxCategoryAndDescription)
{
    const TfrxScriptMethod* m = e.Script().FindMethod(QStringLiteral("KolFormatNrWagonu"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Category, QStringLiteral("Kolejowe"));
    // Has to stop the test on failure, as the next lines index the parameters up to 3.
    ASSERT_EQ(m->Params.size(), 4);
    EXPECT_EQ(m->Params[1].Default.ToInt(), 0);   // nkPKP
    EXPECT_EQ(m->Params[3].Default.ToBool(), true);
    const TfrxScriptMethod* v = e.Script().FindMethod(QStringLiteral("VarToFloat"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Category, QStringLiteral("ctConv"));
    EXPECT_EQ(v->Description, QStringLiteral("Funkcja konwertuje wartość parametru do liczby rzeczywistej"));
    // The second parameter has a default value, so only the first is required.
    EXPECT_EQ(v->MinArgs(), 1);
    EXPECT_EQ(e.Script().FindMethod(QStringLiteral("VarArrayOf"))->Params[1].Default.ToInt(), int(varInteger));
    // Too few arguments count as a syntax error of the expression.
    EXPECT_THROW(Calc("MinInt(1)"), EADExprSyntaxError);
}

// A group with two functions of one name and one function without a routine, to pin down how the
// registry treats both.
class TwoOfOneName : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override
    {
        FFunctions.AddFunction(QStringLiteral("Twice"), QStringLiteral("function Twice: String"), QString(), QStringLiteral("T"),
                               [](const Variant&) { return Variant(QStringLiteral("first")); });
        FFunctions.AddFunction(QStringLiteral("Twice"), QStringLiteral("function Twice(const A: Integer = 1): String"),
                               QString(), QStringLiteral("T"), [](const Variant&) { return Variant(QStringLiteral("second")); });
        FFunctions.AddFunction(QStringLiteral("NoRoutine"), QStringLiteral("function NoRoutine: Integer"), QString(),
                               QStringLiteral("T"), nullptr);
    }
};

TEST(FunctionRegistry, FirstOfOneNameAnswersUnknownGivesNull)
{
    TfrxScript script;
    // frxModuleFactory returns a factory, which is called at once with the script. The result in g
    // keeps the group alive for the raw pointer taken from it below.
    auto g = frxModuleFactory<TwoOfOneName>()(&script);
    auto* group = static_cast<TwoOfOneName*>(g.get());
    // the designer lists both; calls reach the first added
    int listed = 0;
    // The comparison adds 1 or 0, so listed counts the entries with that name.
    for (const auto& m : script.Methods())
        listed += m->Name == QLatin1String("Twice");
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(VarToStr(script.CallMethod(QStringLiteral("twice"), {})), QStringLiteral("first"));
    EXPECT_TRUE(group->Functions().Execute(QStringLiteral("Nothing"), Variant(VariantArray{})).IsNull());
    // NoRoutine is registered, but with nullptr for its code; calling it gives Null just as an
    // unknown name does.
    EXPECT_TRUE(group->CallFunction(QStringLiteral("NoRoutine"), {}).IsNull());
}

TEST(ScriptSyntax, ParsesParametersAndDefaults)
{
    QString name;
    QList<TfrxMethodParam> params;
    // A and B share one type, so the declaration yields five parameters. The semicolon inside
    // 'a;b' belongs to the text and does not end the parameter.
    ASSERT_TRUE(TfrxScript::ParseSyntax(
        QStringLiteral("function F(const A, B: Integer; S: String = 'a;b'; C: Char = #0; X: Extended = 1.5): String;"), name, params));
    EXPECT_EQ(name, QStringLiteral("F"));
    ASSERT_EQ(params.size(), 5);
    EXPECT_EQ(params[1].Name, QStringLiteral("B"));
    EXPECT_FALSE(params[1].HasDefault);
    EXPECT_EQ(params[2].Default.ToString(), QStringLiteral("a;b"));
    EXPECT_EQ(params[3].Default.ToString(), QString());
    EXPECT_EQ(params[4].Default.ToDouble(), 1.5);
    EXPECT_FALSE(TfrxScript::ParseSyntax(QStringLiteral("begin end"), name, params));
    TfrxScript s;
    // ParseSyntax reports a bad declaration by returning false, while AddMethod turns it into an
    // exception.
    EXPECT_THROW(s.AddMethod(QStringLiteral("var x"), nullptr), EfrxReportError);
}

// ---------------------------------------------------------------- evaluator functions

struct ExprFunctions : ::testing::Test {
    static void SetUpTestSuite() { RegisterHbADExprFuncs(); }
    // The data source has one field, N, which holds Null, so an expression can pass a Null field
    // value by name.
    Variant Eval(const char* expr)
    {
        return EvaluateExpression(CreateNamedValuesDataSource({QStringLiteral("N")}, {Variant::Null()}), QString::fromUtf8(expr));
    }
    QString Text(const char* expr) { return VarToStr(Eval(expr)); }
};

// The argument order differs between similar names: TextContain takes the sought text first and
// ignores case, while StrContain takes the whole text first and respects it. Padding never
// shortens, so '12345' padded to 3 stays whole. LineOfText counts from 0: of two lines, index 1 is
// the last and index 2 gives nothing. Words are split at spaces, and at semicolons only if that
// separator is passed.
TEST_F(ExprFunctions, Table)
{
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"StrPadLeft('12', 5, '0')", "00012"},
        {"StrPadLeft('12345', 3, '0')", "12345"},
        {"StrPadRight('12', 4)", "12  "},
        {"StrPadLeft('12', 4, '')", "  12"},
        {"LineOfText('a' || CrLf || 'b', 1)", "b"},
        {"LineOfText('a' || CrLf || 'b', 2)", ""},
        {"LineOfText(N, 0)", ""},
        {"TextContain('abc', 'xABCy')", "True"},
        {"TextContain('xABCy', 'abc')", "False"},
        {"StrContain('xABCy', 'ABC')", "True"},
        {"StrContain('ABC', 'xABCy')", "False"},
        {"StrContain(N, 'a')", "False"},
        {"StrStarts('Abc', 'a')", "False"},
        {"TextStarts('Abc', 'a')", "True"},
        {"StrContainWord('ala  ma kota', 'ma')", "True"},
        {"StrContainWord('ala;ma', 'ma')", "False"},
        {"StrContainWord('ala;ma', 'ma', ';')", "True"},
        {"StrContainWord('ala ma', 'ma', '')", "True"},
        {"StrContainWord('ala Ma', 'ma')", "False"},
        {"TextContainWord('ala Ma', 'ma')", "True"},
        {"ValidInt('12')", "True"},
        {"ValidInt('1.5')", "False"},
        {"ValidInt(N)", "False"},
        {"ValidFloat('1,5')", "True"},
        {"ValidFloat('x')", "False"},
        {"FormatDateTime('yyyy', N)", ""},
        {"FormatDateTime('yyyy-mm-dd', EncodeDate(2024, 2, 29))", "2024-02-29"},
        {"YEAR(DateUnLimited)", "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        const Variant v = Eval(c.expr);
        // Booleans are spelled out here so that one table of texts can hold the expected results
        // of both types.
        EXPECT_EQ(v.VarType() == varBoolean ? QString(v.ToBool() ? "True" : "False") : VarToStr(v),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(ExprFunctions, MoneyHashAndErrors)
{
    EXPECT_TRUE(Eval("RoundMoney(NULL)").IsNull());
    EXPECT_TRUE(Eval("RoundMoney('')").IsNull());
    EXPECT_EQ(Eval("RoundMoney(2.345)").ToCurrency(), Currency::FromDouble(2.35));
    // The half goes away from zero, so a negative amount rounds to the mirror image of the
    // positive one.
    EXPECT_EQ(Eval("RoundMoney(-2.345)").ToCurrency(), Currency::FromDouble(-2.35));
    // lookup3's published check values
    EXPECT_EQ(HbHashLittle("", 0, 0), 0xdeadbeefu);
    const char* four = "Four score and seven years ago";
    EXPECT_EQ(HbHashLittle(four, strlen(four), 0), 0x17770551u);
    // The third argument is the starting value; the same text with 1 in place of 0 must give a
    // different hash.
    EXPECT_EQ(HbHashLittle(four, strlen(four), 1), 0xcd628161u);
    // The length is given explicitly because the zero bytes would otherwise end the string after
    // "a".
    const QByteArray ab("a\0b\0", 4);   // "ab" as UTF-16 little-endian
    // The hash is unsigned and the expression returns a signed integer, so the expected value is
    // cast: results from 2147483648 up become negative.
    EXPECT_EQ(Eval("SimpleHash('ab')").ToInt(), int32_t(HbHashLittle(ab.constData(), 4, 0)));
    // A day that does not exist is an error and is not carried over into March.
    EXPECT_THROW(Eval("EncodeDate(2024, 2, 30)"), Exception);
    EXPECT_THROW(Eval("StrPadLeft('a')"), EADExprSyntaxError);
}

} // namespace
