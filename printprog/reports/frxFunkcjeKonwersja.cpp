/*
 * Gives report scripts conversions between variants, numbers, texts and arrays. Each routine takes
 * its arguments by position from one array value, where a missing one reads as Unassigned, and
 * settles clear values before it converts. The forgiving number functions for reals and 32-bit
 * integers share HbStrToFloatSafe, which turns free text into a number and answers 0 where it
 * cannot.
 */
#include "printprog/reports/frxFunkcjeKonwersja.h"

#include "framework/HbCurrUtils.h"
#include "framework/HbVariants.h"
#include "platform/rtl/Format.h"

#include <cmath>

namespace {
Variant Arg(const Variant& p, int i)
{
    if (!p.IsArray())
        return Variant();
    const VariantArray& a = p.ToArray();
    return i < a.size() ? a[i] : Variant();
}

QString Text(const Variant& v)
{
    return v.IsClear() ? QString() : VarToStr(v);
}

// Decides equality for NullIf. Null equals only Null and Unassigned equals only Unassigned, and
// both are settled first so that neither reaches the comparisons below.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty();
    // Numbers of different types compare by value, so the integer 1 equals the real 1.0.
    if (a.IsNumeric() && b.IsNumeric())
        return a.ToDouble() == b.ToDouble();
    try {
        // Values that cannot be compared with each other count as different, so NullIf returns its
        // first argument instead of stopping the report.
        return a == b;
    } catch (const Exception&) {
        return false;
    }
}
} // namespace

// Works in steps: take the sign, settle which separator is the decimal one, keep only digits and
// that separator, then convert. With a decimal comma and a grouping dot, "1.234,56" is reduced to
// "1234,56" and gives 1234.56.
double HbStrToFloatSafe(const QString& text)
{
    const TFormatSettings& fs = FormatSettings();
    const QChar dec = fs.DecimalSeparator, grp = fs.ThousandSeparator;
    qsizetype i = 0;
    bool negative = false;
    // Each leading minus flips the sign, so "--5" gives 5. Blanks, "(" and "+" are passed over
    // without effect, and the first other character ends the loop; a minus after it is dropped as
    // an ordinary character.
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'-')
            negative = !negative;
        else if (!(c.isSpace() || c == u'(' || c == u'+'))
            break;
        ++i;
    }
    QString s = text.mid(i);
    // the grouping separator last: the text has the two the other way round
    const qsizetype lastDec = s.lastIndexOf(dec), lastGrp = grp.isNull() ? -1 : s.lastIndexOf(grp);
    // With a decimal comma and a grouping dot, "1,234.56" has its dot last, so the two are
    // exchanged and it also gives 1234.56. A lone dot counts as last too: "12.50" gives 12.5.
    // Nothing is exchanged when no grouping separator is set or both are the same character.
    if (lastGrp >= 0 && lastGrp > lastDec && dec != grp) {
        for (QChar& c : s)
            if (c == dec)
                c = grp;
            else if (c == grp)
                c = dec;
    }
    QString kept;
    for (QChar c : s)
        if (c.isDigit() || c == dec)
            kept += c;   // grouping separators and everything else dropped
    if (kept.isEmpty())
        return 0;
    // Completes a number that begins or ends with the separator: ",5" becomes "0,5" and "5,"
    // becomes "5,0". A lone "," passes both steps, becomes "0,0" and gives 0.
    if (kept.front() == dec)
        kept.prepend(u'0');
    if (kept.back() == dec)
        kept.append(u'0');
    double v = 0;
    // Catches what filtering cannot mend, such as a second decimal separator, and numbers too
    // large for a double.
    if (!TryStrToFloat(kept, v, fs) || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

void THbFunkcjeKonwersja::FunctionsCreate()
{
    const QString cat = QStringLiteral("ctConv");
    // Leaves OnExecuteArgs unset, so a script call packs its arguments into one array value before
    // the routine runs.
    auto add = [&](const char* name, const char* syntax, const QString& hint, TfrxFunctionExecute f) {
        FFunctions.AddFunction(QLatin1String(name), QString::fromUtf8(syntax), hint, cat, std::move(f));
    };
    add("VarToFloat",
        "function VarToFloat(const AValue: Variant; const ADefault: Extended = 0; const ADecimalSeparator: Char = #0): Extended",
        QStringLiteral("Funkcja konwertuje wartość parametru do liczby rzeczywistej"), [](const Variant& p) {
            // Only the first character of the separator counts. An empty text gives the null
            // character, the same as the declared default #0.
            const QString sep = Text(Arg(p, 2));
            const QChar c = sep.isEmpty() ? QChar() : sep[0];
            const Variant def = Arg(p, 1);
            return Variant(VarToFloat(Arg(p, 0), c, def.IsClear() ? 0.0 : def.ToDouble()));
        });
    add("VarToInt", "function VarToInt(const AValue: Variant): Integer",
        QStringLiteral("Funkcja konwertuje wartość parametru do liczby całkowitej"),
        [](const Variant& p) { return Variant(VarToInt(Arg(p, 0))); });
    add("VarIsArray", "function VarIsArray(const AValue: Variant): Boolean",
        QStringLiteral("Funkcja zwraca wartość True, gdy parametr jest tablicą."),
        [](const Variant& p) { return Variant(Arg(p, 0).IsArray()); });
    add("VarIsNull", "function VarIsNull(const AValue: Variant): Boolean",
        QStringLiteral("Funkcja zwraca wartość True, gdy parametr ma wartość Null lub wartość nie jest przypisana do zmiennej."),
        [](const Variant& p) { return Variant(Arg(p, 0).IsClear()); });
    add("VarFromDateTime", "function VarFromDateTime(const ADateTime: TDateTime): Variant",
        QStringLiteral("Funkcja konwertuje wartość daty i czasu do typu Variant."), [](const Variant& p) {
            const Variant v = Arg(p, 0);
            return v.IsNull() ? Variant::Null() : Variant(v.ToDateTime());
        });
    // NullIf(0, 0) gives Null and NullIf(5, 0) gives 5, which lets a report show zeros as blanks.
    add("NullIf", "function NullIf(const AValue, ANullValue: Variant): Variant",
        QStringLiteral("Funkcja zwraca wartość Null, gdy pierwszy parametr ma wartość podaną w drugim parametrze."),
        [](const Variant& p) { return SameValue(Arg(p, 0), Arg(p, 1)) ? Variant::Null() : Arg(p, 0); });
    add("StrCharsCount", "function StrCharsCount(const AText: String; const AChars: String): Integer",
        QStringLiteral("Funkcja zwraca ile znaków z pierwszego łańcucha występuje w drugim łacuchu."), [](const Variant& p) {
            const QString t = Text(Arg(p, 0)), chars = Text(Arg(p, 1));
            int n = 0;
            // Counts positions in the text, not distinct characters, and case matters: "banana"
            // with "an" gives 5, three a and two n.
            for (QChar c : t)
                if (chars.contains(c))
                    ++n;
            return Variant(n);
        });
    // the multi-line text fields of the workbook documents (the LP's
    // supplementary sheet) reach the data sets as Base64 of UTF-8
    add("StrFromBase64UTF8", "function StrFromBase64UTF8(const AText: String): String;",
        QStringLiteral("Funkcja zwraca tekst zapisany w polu wielowierszowym dokumentu (Base64 UTF-8)."),
        [](const Variant& p) {
            // Base64 uses only ASCII characters, so Latin-1 loses nothing of it. The bytes are
            // read as UTF-8 only after decoding, when letters of several bytes are whole again.
            const QByteArray bytes = Text(Arg(p, 0)).toLatin1();
            return Variant(QString::fromUtf8(QByteArray::fromBase64(bytes)));
        });
    add("Int64ToStr", "function Int64ToStr(const AValue: Int64): String;",
        QStringLiteral("Funkcja konwertująca liczbę całkowitą typu Int64 do łańcucha."), [](const Variant& p) {
            const Variant v = Arg(p, 0);
            return Variant(v.IsClear() ? QStringLiteral("0") : QString::number(v.ToInt64()));
        });
    add("StrToIntSafe", "function StrToIntSafe(const AText: String): Integer;",
        QStringLiteral("Funkcja konwertująca liczbę całkowitą zapisaną w łańcuchu do wartości typu Integer.\n"
                       "Gdy podczas konwersji wystąpi błąd funkcja zwraca wartość 0."),
        [](const Variant& p) {
            // The fraction is cut towards zero, so -2.9 gives -2. The range is tested while the
            // value is still a double, since casting one too large for an int is undefined;
            // 3000000000 gives 0.
            const double d = std::trunc(HbStrToFloatSafe(Text(Arg(p, 0))));
            return Variant(d >= INT32_MIN && d <= INT32_MAX ? int(d) : 0);
        });
    add("StrToInt64Safe", "function StrToInt64Safe(const AText: String): Integer;",
        QStringLiteral("Funkcja konwertująca liczbę całkowitą zapisaną w łańcuchu do wartości typu Int64.\n"
                       "Gdy podczas konwersji wystąpi błąd funkcja zwraca wartość 0."),
        [](const Variant& p) {
            bool ok = false;
            // Stricter than StrToIntSafe: apart from blanks at the ends the whole text must be an
            // integer, so "12 szt" gives 0 here and 12 there. A number beyond 64 bits also clears
            // ok and gives 0.
            const qlonglong v = Text(Arg(p, 0)).trimmed().toLongLong(&ok, 10);
            return Variant::FromInteger(ok ? v : 0, varInt64);
        });
    add("StrToFloatSafe", "function StrToFloatSafe(const AText: String): Extended;",
        QStringLiteral("Funkcja konwertująca liczbę rzeczywistą zapisaną w łańcuchu do wartości typu Extended.\n"
                       "Gdy podczas konwersji występi błąd funkcja zwraca wartość 0."),
        [](const Variant& p) { return Variant(HbStrToFloatSafe(Text(Arg(p, 0)))); });
    add("RoundMoney", "function RoundMoney(const AValue: Currency): Currency",
        QStringLiteral("Funkcja skraca wartość kwoty do dwóch miejsc po przecinku."), [](const Variant& p) {
            const Variant v = Arg(p, 0);
            // A clear amount stays Null and does not turn into 0.
            return v.IsClear() ? Variant::Null() : Variant(RoundMoney(v.ToCurrency()));
        });
    add("VarArrayToCommaSeparatedString",
        "function VarArrayToCommaSeparatedString(const AArray: Variant; const ADimension: Integer = 1): String",
        QStringLiteral("Funkcja konwertuję elementy tablicy ze zmiennej typu Variant do łańcucha, w którym poszczególne "
                       "elementy są oddzielone przecinkami."),
        [](const Variant& p) {
            const Variant a = Arg(p, 0);
            // A single value is returned as its own text, without a comma.
            if (!a.IsArray())
                return Variant(Text(a));
            QString s;
            for (const Variant& v : a.ToArray())
                s += Text(v) + u',';
            // Takes off the comma after the last element: 1, 2, 3 builds "1,2,3," and returns
            // "1,2,3". A Null element leaves its place empty, as in "1,,3", and an empty array
            // gives an empty text, on which chop has no effect.
            s.chop(1);
            return Variant(s);
        });
}
