// Filter and report expressions as users and stored settings give them:
// parsed, evaluated over a row of named values, and where the filter
// compiles them, the compiled condition agreeing with the evaluator.
#include "FuzzSupport.h"
#include "platform/db/ADExpression.h"

CARV_FUZZ_TARGET()
{
    const QStringList names = {"ID", "T", "D", "F"};
    const QList<Variant> values = {Variant(3), Variant(QStringLiteral("Łódź")), Variant(45306.5), Variant::Null()};
    const auto src = CreateNamedValuesDataSource(names, values);
    const QString text = QString::fromUtf8(bytes.left(4096));
    const TADExpressionOptions optionSets[] = {{}, {ekNoCase, ekPartial}};
    for (const TADExpressionOptions& options : optionSets) {
        IPtr<IADStanExpressionEvaluator> ev;
        try {
            ev = CreateExpressionParser()->Prepare(src, text, options, {}, QString());
        } catch (const Exception&) {
            return;
        }
        int expected = 2;  // an error
        try {
            expected = ev->EvaluateCondition();
        } catch (const Exception&) {
        }
        const auto condition = CompileRowCondition(ev, [](int index) { return index; });
        if (!condition)
            continue;
        int got = 2;
        try {
            got = condition->Test(values.constData(), values.size());
        } catch (const Exception&) {
        }
        FUZZ_CHECK(got == expected);
    }
}
