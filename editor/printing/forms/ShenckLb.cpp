/*
 * Reduces a text to its number characters and converts the rest to a floating value or to whole
 * kilograms. The overloads without a separator take the regional one and pass on to those with it;
 * the Def forms wrap the Try forms and turn a failure into the default.
 */
#include "editor/printing/forms/ShenckLb.h"

#include "platform/rtl/Format.h"

namespace {

QString KeepNumberChars(const QString& AText, QChar ADecimalSeparator)
{
    // A foreign separator is dropped, not translated: "1.234,5 t" gives "1234,5" with a comma, but
    // "12,5" gives "125" with a point.
    QString r;
    r.reserve(AText.size());
    for (QChar c : AText)
        if ((c >= u'0' && c <= u'9') || c == ADecimalSeparator || c == u'-')
            r += c;
    return r;
}

}  // namespace

QChar RvDecimalSeparator()
{
    return FormatSettings().DecimalSeparator;
}

bool RvTryStrToFloat(const QString& AText, double& AValue, QChar ADecimalSeparator)
{
    // A local copy, so the global format settings stay unchanged.
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = ADecimalSeparator;
    return TryStrToFloat(KeepNumberChars(AText, ADecimalSeparator), AValue, fs);
}

bool RvTryStrToFloat(const QString& AText, double& AValue)
{
    return RvTryStrToFloat(AText, AValue, RvDecimalSeparator());
}

double RvStrToFloatDef(const QString& AText, double ADefault, QChar ADecimalSeparator)
{
    double v = 0;
    return RvTryStrToFloat(AText, v, ADecimalSeparator) ? v : ADefault;
}

double RvStrToFloatDef(const QString& AText, double ADefault)
{
    return RvStrToFloatDef(AText, ADefault, RvDecimalSeparator());
}

bool RvTryTonnesTextToKg(const QString& AText, int64_t& AKg, QChar ADecimalSeparator)
{
    // Cleared first, so a failed call leaves 0 in the result.
    AKg = 0;
    const QString t = KeepNumberChars(AText, ADecimalSeparator);
    double check = 0;
    if (!RvTryStrToFloat(t, check, ADecimalSeparator))
        return false;
    // The sign is set aside and applied at the end, so "-0,5" keeps it although its whole part is
    // 0, and gives -500.
    const bool negative = t.startsWith(u'-');
    const QString body = negative ? t.mid(1) : t;
    const qsizetype sep = body.indexOf(ADecimalSeparator);
    const QString whole = sep < 0 ? body : body.left(sep);
    QString frac = sep < 0 ? QString() : body.mid(sep + 1);
    // Padding before cutting yields exactly three digits: "01" becomes "010", that is 10 kg, and
    // "0199" becomes "019", that is 19 kg.
    frac = (frac + QStringLiteral("000")).left(3);
    int64_t kg = 0;
    for (QChar c : whole) {
        if (c < u'0' || c > u'9')
            return false;
        if (kg > (INT64_MAX - 9) / 10 / 1000)
            return false;  // no mass of a wagon comes near this
        kg = kg * 10 + (c.unicode() - u'0');
    }
    kg *= 1000;
    int64_t f = 0;
    for (QChar c : frac) {
        if (c < u'0' || c > u'9')
            return false;
        f = f * 10 + (c.unicode() - u'0');
    }
    kg += f;
    AKg = negative ? -kg : kg;
    return true;
}
