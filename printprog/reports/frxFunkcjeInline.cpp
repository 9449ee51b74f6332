/*
 * Fills the group's function list with small routines that take their arguments by position from
 * one array value. A missing argument reads as Unassigned, so each routine decides itself what an
 * omitted argument means.
 */
#include "printprog/reports/frxFunkcjeInline.h"

#include <algorithm>

namespace {
const VariantArray& Args(const Variant& p)
{
    // Static, so the returned reference stays valid when the value is not an array.
    static const VariantArray none;
    return p.IsArray() ? p.ToArray() : none;
}
Variant Arg(const Variant& p, int i)
{
    // Only the upper end is checked; the index must not be negative.
    const VariantArray& a = Args(p);
    return i < a.size() ? a[i] : Variant();
}
} // namespace

void THbFunkcjeInline::FunctionsCreate()
{
    const QString cat = QStringLiteral("InLine");
    FFunctions.AddFunction(QStringLiteral("MinInt"), QStringLiteral("function MinInt(const AValue1, AValue2: Integer): Integer"),
                           QStringLiteral("Funkcja zwraca najmniejszą wartość z podanych parametrów"), cat,
                           [](const Variant& p) {
                               // as real numbers: a fraction is kept
                               return Variant(std::min(Arg(p, 0).ToDouble(), Arg(p, 1).ToDouble()));
                           });
    FFunctions.AddFunction(QStringLiteral("MaxInt"), QStringLiteral("function MaxInt(const AValue1, AValue2: Integer): Integer"),
                           QStringLiteral("Funkcja zwraca największą wartość z podanych parametrów"), cat,
                           [](const Variant& p) { return Variant(std::max(Arg(p, 0).ToDouble(), Arg(p, 1).ToDouble())); });
    FFunctions.AddFunction(
        QStringLiteral("VarArrayOf"),
        QStringLiteral("function VarArrayOf(const AValues: array; const AVarType: Integer = varInteger): Variant;"),
        QStringLiteral("Funkcja zwraca tablicę parametrów w zmiennej typu Variant"), cat, [](const Variant& p) {
            // A first argument that is not an array gives Unassigned, not an array of one element.
            const Variant values = Arg(p, 0);
            if (!values.IsArray())
                return Variant();
            // An omitted type means varInteger, the same default as in the syntax line.
            const TVarType type = TVarType(Arg(p, 1).IsClear() ? varInteger : Arg(p, 1).ToInt());
            VariantArray r;
            // With varVariant the elements keep their own types; with another type each one is
            // converted, so the result has as many elements as the input.
            for (const Variant& v : values.ToArray())
                r << (type == varVariant ? v : v.AsType(type));
            return Variant(r);
        });
}
