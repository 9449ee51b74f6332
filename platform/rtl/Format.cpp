/*
 * Turns numbers, currency amounts and booleans into text and back under a TFormatSettings, and
 * fills in %-style templates. Float output works on decimal text: FloatDigits yields digits and an
 * exponent, RoundDigits shortens them, and the layout helpers add sign, separators and exponent.
 * On the way back the TryStrTo functions return false on bad text and leave the output alone,
 * while the StrTo functions raise EConvertError and the Def ones return a default. Overloads
 * without settings use the shared object of FormatSettings(). Format() parses the template and
 * sends float arguments through FloatToStrF.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/Variant.h"
#include <cmath>
#include <cstdio>
#include <limits>

// Fills in just the month and day names; the other settings stay as the default constructor leaves
// them.
TFormatSettings TFormatSettings::Polish()
{
    TFormatSettings fs;
    static const char16_t* shortMonths[12] = {u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze",
                                              u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"};
    static const char16_t* longMonths[12] = {u"styczeń", u"luty", u"marzec", u"kwiecień", u"maj", u"czerwiec",
                                             u"lipiec", u"sierpień", u"wrzesień", u"październik", u"listopad",
                                             u"grudzień"};
    // Sunday comes first, so the index is DayOfWeek(dt) - 1.
    static const char16_t* shortDays[7] = {u"niedz.", u"pon.", u"wt.", u"śr.", u"czw.", u"pt.", u"sob."};
    static const char16_t* longDays[7] = {u"niedziela", u"poniedziałek", u"wtorek", u"środa",
                                          u"czwartek", u"piątek", u"sobota"};
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[i] = QString::fromUtf16(shortMonths[i]);
        fs.LongMonthNames[i] = QString::fromUtf16(longMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        fs.ShortDayNames[i] = QString::fromUtf16(shortDays[i]);
        fs.LongDayNames[i] = QString::fromUtf16(longDays[i]);
    }
    return fs;
}

// Built once on the first call and independent of FormatSettings(), so text written with it does
// not change with the user's settings.
const TFormatSettings& TFormatSettings::Invariant()
{
    static const TFormatSettings invariant = [] {
        TFormatSettings fs;
        fs.DecimalSeparator = u'.';
        fs.ThousandSeparator = u',';
        fs.DateSeparator = u'/';
        fs.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
        fs.LongDateFormat = QStringLiteral("dddd, dd MMMMM yyyy HH:mm:ss");
        fs.ShortTimeFormat = QStringLiteral("hh:nn");
        fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
        fs.CurrencyString = QStringLiteral("\u00A4");
        fs.CurrencyFormat = 0;
        // With format 0 FormatMoney puts negative amounts in parentheses instead of writing a
        // minus.
        fs.NegCurrFormat = 0;
        fs.ListSeparator = u',';
        static const char* shortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        static const char* longMonths[12] = {"January", "February", "March", "April", "May", "June",
                                             "July", "August", "September", "October", "November", "December"};
        static const char* shortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* longDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        for (int i = 0; i < 12; ++i) {
            fs.ShortMonthNames[i] = QString::fromLatin1(shortMonths[i]);
            fs.LongMonthNames[i] = QString::fromLatin1(longMonths[i]);
        }
        for (int i = 0; i < 7; ++i) {
            fs.ShortDayNames[i] = QString::fromLatin1(shortDays[i]);
            fs.LongDayNames[i] = QString::fromLatin1(longDays[i]);
        }
        return fs;
    }();
    return invariant;
}

// One mutable object for the whole process: a change through this reference affects later calls of
// the overloads without settings. Nothing here locks it, so change it before other threads format
// or parse.
TFormatSettings& FormatSettings()
{
    static TFormatSettings fs = TFormatSettings::Polish();
    return fs;
}

// ---------------------------------------------------------------- numbers

namespace {

// Decimal digits of |value| rounded to `decimals` places after the point,
// halves away from zero on the decimal text (as the original's FloatToText).
struct DecimalDigits {
    QString intPart;   // no leading zeros; "0" for zero
    QString fracPart;  // exactly `decimals` digits
    // Taken from the value before rounding, so it can be true while the digits are all zero;
    // FormatFixedLike combines it with isZero().
    bool negative = false;
    bool isZero() const {
        for (QChar c : intPart) if (c != u'0') return false;
        for (QChar c : fracPart) if (c != u'0') return false;
        return true;
    }
};

// The value's 18 significant digits and decimal exponent (value = 0.d1d2... * 10^exp).
void FloatDigits(double value, QString& digits, int& exponent, int precision = 17)
{
    // Zero is an empty digit string, which the callers test for with isEmpty().
    if (value == 0.0) {
        digits = QString();
        exponent = 0;
        return;
    }
    char buf[64];
    // One digit before the point and precision - 1 after it. 123.45 at 15 digits prints
    // 1.23450000000000e+02, which ends as digits 12345 and exponent 3, meaning 0.12345 * 10^3.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    // d.ddddde+XX
    QString s = QString::fromLatin1(buf);
    int e = s.indexOf(u'e');
    QString mant = s.left(e);
    mant.remove(u'.');
    // One more than printed, because here the point stands before the first digit and not after
    // it.
    exponent = s.mid(e + 1).toInt() + 1;
    // Without trailing zeros the length of the string shows whether there is a fractional part:
    // digits.size() <= exponent means a whole number.
    while (mant.endsWith(u'0'))
        mant.chop(1);
    digits = mant;
}

// Rounds a digit string (value 0.digits * 10^exp) to keep `keep` digits, halves up.
void RoundDigits(QString& digits, int& exponent, int keep)
{
    // The value starts more than one place below the last kept one, so it cannot round up: 0.0004
    // at two decimals has exponent -3 and keep -1.
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (digits.size() <= keep)
        return;
    // keep may be 0: for 0.5 at no decimals the 5 rounds up, the string becomes empty, the carry
    // loop does not run and the 1 is put in front, giving 1.
    bool up = digits.at(keep) >= u'5';
    digits.truncate(keep);
    if (up) {
        // Carries through nines. 9.996 at two decimals is 9996 with exponent 1 and keep 3: 999
        // turns to 000, then 1000 with exponent 2, and losing its zeros leaves 1, that is 10.00.
        int i = keep - 1;
        while (i >= 0) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(u'1');
            ++exponent;
        }
    }
    while (digits.endsWith(u'0'))
        digits.chop(1);
}

// Rounding the 15-digit text and not the binary value is what makes 1.005 give 1.01 at two
// decimals: the double lies slightly below 1.005, but its text is 1005 with exponent 1, and the
// digit after the three kept ones is 5.
DecimalDigits ToFixedDigits(double value, int decimals)
{
    DecimalDigits r;
    r.negative = std::signbit(value) && value != 0.0;
    QString digits;
    int exp;
    // 15 significant digits as the original's extended-to-text conversion of a double
    FloatDigits(value, digits, exp, 15);
    RoundDigits(digits, exp, exp + decimals);
    // Zero, or a value that rounded away. The sign stays in r.negative for the caller to judge.
    if (digits.isEmpty()) {
        r.intPart = QStringLiteral("0");
        r.fracPart = QString(decimals, u'0');
        return r;
    }
    if (exp <= 0) {
        // A negative exponent counts the zeros after the point: 0.05 is digits 5 with exponent -1,
        // so the fraction is 05.
        r.intPart = QStringLiteral("0");
        r.fracPart = QString(-exp, u'0') + digits;
    } else if (digits.size() <= exp) {
        // Puts back the zeros dropped from the end: 1200 is digits 12 with exponent 4.
        r.intPart = digits + QString(exp - digits.size(), u'0');
    } else {
        r.intPart = digits.left(exp);
        r.fracPart = digits.mid(exp);
    }
    // The digits may stop early: 1.5 at two decimals has the fraction 5, filled up to 50.
    if (r.fracPart.size() < decimals)
        r.fracPart += QString(decimals - r.fracPart.size(), u'0');
    r.fracPart.truncate(decimals);
    return r;
}

QString GroupThousands(const QString& intPart, QChar sep)
{
    // A null separator switches grouping off.
    if (sep.isNull())
        return intPart;
    QString r;
    int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        r += intPart[i];
        // A separator follows a digit when a non-zero multiple of three digits is still to come:
        // in 1234567 after the 1 (six left) and after the 4 (three left).
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            r += sep;
    }
    return r;
}

// Shortest layout: no trailing zeros, fixed notation while the exponent allows it, scientific
// otherwise. precision counts significant digits and is held to 1..18; digits is the least width
// of the exponent.
QString FormatGeneral(double value, int precision, int digits, const TFormatSettings& fs)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    QString d;
    int exp;
    // as the original: 18 digits of the exact value, then halves up at the precision
    FloatDigits(value, d, exp, 18);
    RoundDigits(d, exp, precision);
    // Zero has no sign here, not even negative zero.
    if (d.isEmpty())
        return QStringLiteral("0");
    QString r = value < 0 ? QStringLiteral("-") : QString();
    // scientific from 0.00001 down, as the original (1E-5, but 0.0001)
    if (exp <= precision && exp >= -3) {
        // fixed notation
        if (exp <= 0) {
            r += u'0';
            r += fs.DecimalSeparator;
            // 0.0125 has digits 125 and exponent -1, so one zero goes between the separator and
            // the digits.
            r += QString(-exp, u'0') + d;
        } else if (d.size() <= exp) {
            r += d + QString(exp - d.size(), u'0');
        } else {
            r += d.left(exp);
            r += fs.DecimalSeparator;
            r += d.mid(exp);
        }
        return r;
    }
    // One digit before the separator, hence exp - 1 below. A positive exponent gets no plus sign:
    // 1.5e20 at precision 15 ends in E20.
    r += d.left(1);
    if (d.size() > 1) {
        r += fs.DecimalSeparator;
        r += d.mid(1);
    }
    int e = exp - 1;
    r += u'E';
    if (e < 0) r += u'-';
    QString es = QString::number(std::abs(e));
    if (es.size() < digits) es = QString(digits - es.size(), u'0') + es;
    r += es;
    return r;
}

// Unlike FormatGeneral this keeps the trailing zeros up to precision and writes the sign of the
// exponent: 1234.5 at precision 6 with three exponent digits becomes 1.23450E+003, with the
// separator from fs.
QString FormatExponent(double value, int precision, int digits, const TFormatSettings& fs)
{
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    QString d;
    int exp;
    FloatDigits(value, d, exp, 18);
    RoundDigits(d, exp, precision);
    // Zero has no digits, so the next line makes the whole mantissa of zeros.
    if (d.isEmpty()) exp = 1;
    d += QString(precision - d.size(), u'0');
    // The first digit of a non-zero value is not 0, so a leading 0 means zero, which takes no
    // minus.
    QString r = value < 0 && !d.startsWith(u'0') ? QStringLiteral("-") : QString();
    r += d.left(1);
    if (precision > 1) {
        r += fs.DecimalSeparator;
        r += d.mid(1);
    }
    int e = d.startsWith(u'0') ? 0 : exp - 1;
    r += u'E';
    r += e < 0 ? u'-' : u'+';
    QString es = QString::number(std::abs(e));
    if (es.size() < digits) es = QString(digits - es.size(), u'0') + es;
    r += es;
    return r;
}

// number comes without a sign, already grouped and with its decimals; this just places the
// currency string and the minus or parentheses. The default branches take the last layout and also
// any value outside the known range.
QString FormatMoney(const QString& number, bool negative, const TFormatSettings& fs)
{
    const QString& cs = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 0: return cs + number;
        case 1: return number + cs;
        case 2: return cs + u' ' + number;
        default: return number + u' ' + cs;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0: return u'(' + cs + number + u')';
    case 1: return u'-' + cs + number;
    case 2: return cs + u'-' + number;
    case 3: return cs + number + u'-';
    case 4: return u'(' + number + cs + u')';
    case 5: return u'-' + number + cs;
    case 6: return number + u'-' + cs;
    case 7: return number + cs + u'-';
    case 8: return u'-' + number + u' ' + cs;
    case 9: return u'-' + cs + u' ' + number;
    case 10: return number + u' ' + cs + u'-';
    case 11: return cs + u' ' + number + u'-';
    case 12: return cs + u' ' + u'-' + number;
    case 13: return number + u'-' + u' ' + cs;
    case 14: return u'(' + cs + u' ' + number + u')';
    default: return u'(' + number + u' ' + cs + u')';
    }
}

QString FormatFixedLike(double value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    DecimalDigits dd = ToFixedDigits(value, digits);
    // Decided after rounding, so -0.001 at two decimals shows as zero without a minus.
    bool negative = dd.negative && !dd.isZero();
    // ffFixed is the format without thousand separators; ffNumber and ffCurrency group the whole
    // part.
    QString ip = format == ffFixed ? dd.intPart : GroupThousands(dd.intPart, fs.ThousandSeparator);
    QString n = ip;
    if (digits > 0) {
        n += fs.DecimalSeparator;
        n += dd.fracPart;
    }
    if (format == ffCurrency)
        return FormatMoney(n, negative, fs);
    return negative ? u'-' + n : n;
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    switch (format) {
    case ffGeneral: return FormatGeneral(value, precision, digits, fs);
    case ffExponent: return FormatExponent(value, precision, digits, fs);
    default: {
        // fixed formats fall back to scientific when the value has more digits than the precision
        if (std::isfinite(value) && value != 0.0) {
            // Counts the digits before the point: 1234 has a logarithm of about 3.09, so exp is 4.
            int exp = int(std::floor(std::log10(std::fabs(value)))) + 1;
            // Both limits must be passed. With the precision of 18 that Format() uses, 1e18 has 19
            // digits and turns scientific; a smaller precision alone does not bring that about. A
            // currency value then appears without its currency string.
            if (exp > precision && exp > 18)
                return FormatExponent(value, precision, 0, fs);
        }
        return FormatFixedLike(value, format, digits, fs);
    }
    }
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

// Fifteen significant digits hide the binary noise: 0.1 + 0.2 shows as 3 tenths without a tail.
QString FloatToStr(double value, const TFormatSettings& fs) { return FormatGeneral(value, 15, 0, fs); }
QString FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

QString IntToStr(int64_t value) { return QString::number(value); }

// digits is a least width and cuts nothing off: 255 at four digits is 00FF, a longer number keeps
// its full length. Negative values appear as their 64-bit two's complement.
QString IntToHex(int64_t value, int digits)
{
    QString s = QString::number(quint64(value), 16).toUpper();
    if (s.size() < digits)
        s = QString(digits - s.size(), u'0') + s;
    return s;
}

// Goes through uint32_t so that a negative int keeps eight digits: -1 gives FFFFFFFF and not
// sixteen F's.
QString IntToHex(int value, int digits) { return IntToHex(int64_t(uint32_t(value)), digits); }
QString IntToHex(unsigned value, int digits) { return IntToHex(int64_t(value), digits); }
QString IntToHex(long long value, int digits) { return IntToHex(int64_t(value), digits); }
QString IntToHex(unsigned long value, int digits) { return IntToHex(int64_t(value), digits); }
QString IntToHex(unsigned long long value, int digits) { return IntToHex(int64_t(value), digits); }

// Accepts an optional sign, then decimal digits or a hexadecimal number after "$" or "0x". The
// amount is read unsigned and gets its sign at the end, which lets the lowest 64-bit value
// through.
bool TryStrToInt64(const QString& s, int64_t& value)
{
    // leading blanks are skipped, trailing ones make the text invalid (as Val)
    int lead = 0;
    while (lead < s.size() && s[lead] == u' ')
        ++lead;
    QString t = s.mid(lead);
    if (t.isEmpty())
        return false;
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    bool ok = false;
    QString body = t.mid(i);
    // A second sign, as in "--5", is refused here before Qt's conversion could take it as part of
    // the number.
    if (body.isEmpty() || body.startsWith(u'-') || body.startsWith(u'+'))
        return false;
    qulonglong u;
    if (body.startsWith(u'$'))
        u = body.mid(1).toULongLong(&ok, 16);
    else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        u = body.mid(2).toULongLong(&ok, 16);
    else {
        // isDigit also accepts digits of other scripts, hence the limit to ASCII. A trailing blank
        // fails here as well.
        for (QChar c : body)
            if (!c.isDigit() || c.unicode() > 127) return false;
        u = body.toULongLong(&ok, 10);
    }
    if (!ok)
        return false;
    if (neg) {
        // The negative range reaches one further than the positive one, to 9223372036854775808.
        // The unsigned subtraction gives its bit pattern without signed overflow.
        if (u > qulonglong(std::numeric_limits<int64_t>::max()) + 1) return false;
        value = int64_t(0 - u);
    } else {
        if (u > qulonglong(std::numeric_limits<int64_t>::max())) return false;
        value = int64_t(u);
    }
    return true;
}

bool TryStrToInt(const QString& s, int& value)
{
    // Parsed in 64 bits and then narrowed, so 2147483648 is refused instead of wrapping to a
    // negative number.
    int64_t v;
    if (!TryStrToInt64(s, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = int(v);
    return true;
}

int StrToInt(const QString& s)
{
    int v;
    if (!TryStrToInt(s, v))
        throw EConvertError(RtlResStringArg(SInvalidIntegerId, SInvalidInteger, s));
    return v;
}

int64_t StrToInt64(const QString& s)
{
    int64_t v;
    if (!TryStrToInt64(s, v))
        throw EConvertError(RtlResStringArg(SInvalidIntegerId, SInvalidInteger, s));
    return v;
}

int StrToIntDef(const QString& s, int def) { int v; return TryStrToInt(s, v) ? v : def; }
int64_t StrToInt64Def(const QString& s, int64_t def) { int64_t v; return TryStrToInt64(s, v) ? v : def; }

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs)
{
    QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    QString norm;
    norm.reserve(t.size());
    bool seenSep = false;
    for (QChar c : t) {
        // Tested before the other characters, so a point counts just when it is the separator of
        // fs: with a comma set, "1.5" is refused.
        if (c == fs.DecimalSeparator) {
            if (seenSep) return false;
            seenSep = true;
            norm += u'.';
        } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'e' || c == u'E') {
            norm += c;
        } else {
            return false;
        }
    }
    bool ok = false;
    double d = norm.toDouble(&ok);
    // A number too large for a double counts as bad text, not as infinity.
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

bool TryStrToFloat(const QString& s, double& value) { return TryStrToFloat(s, value, FormatSettings()); }

double StrToFloat(const QString& s, const TFormatSettings& fs)
{
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(RtlResStringArg(SInvalidFloatId, SInvalidFloat, s));
    return v;
}

double StrToFloat(const QString& s) { return StrToFloat(s, FormatSettings()); }
double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs) { double v; return TryStrToFloat(s, v, fs) ? v : def; }
double StrToFloatDef(const QString& s, double def) { return StrToFloatDef(s, def, FormatSettings()); }

QString CurrToStr(Currency value, const TFormatSettings& fs)
{
    int64_t raw = value.Raw();
    bool neg = raw < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in int64_t.
    quint64 a = neg ? quint64(0) - quint64(raw) : quint64(raw);
    QString r = QString::number(a / 10000);
    quint64 frac = a % 10000;
    if (frac) {
        // Four places with leading zeros, then trailing zeros off: raw 10500 is 1 and 500, written
        // 0500 and cut to 05, so the amount reads 1.05 with the separator of fs.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0')) f.chop(1);
        r += fs.DecimalSeparator;
        r += f;
    }
    return neg ? u'-' + r : r;
}

QString CurrToStr(Currency value) { return CurrToStr(value, FormatSettings()); }

// Reads plain decimal text in integers, so large amounts do not pass through a double and lose
// digits. Text with other characters goes to the float parser, which either understands an
// exponent form or refuses it.
bool TryStrToCurr(const QString& s, Currency& value, const TFormatSettings& fs)
{
    QString t = s.trimmed();
    if (t.isEmpty()) return false;
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; ++i; }
    __int128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenSep = false, anyDigit = false, roundUp = false, sticky = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == fs.DecimalSeparator && !seenSep) { seenSep = true; continue; }
        // A second separator also lands here and is then refused by TryStrToFloat.
        if (c < u'0' || c > u'9') {
            // exponent forms go through the float parser
            double d;
            if (!TryStrToFloat(s, d, fs)) return false;
            try { value = Currency::FromDouble(d); } catch (const Exception&) { return false; }
            return true;
        }
        anyDigit = true;
        int dgt = c.unicode() - u'0';
        if (!seenSep) {
            whole = whole * 10 + dgt;
            // Stops as soon as the whole part is too large for the type, so a long row of digits
            // cannot overflow the 128-bit total.
            if (whole > __int128(std::numeric_limits<int64_t>::max() / 10000)) return false;
        } else if (fracDigits < 4) {
            frac = frac * 10 + dgt;
            ++fracDigits;
        } else if (fracDigits == 4) {
            // The fifth decimal decides the direction, and sticky notes whether something non-zero
            // lies beyond an exact half. 1.00005 is a tie and stays at raw 10000, 1.00015 goes
            // from the odd 10001 to 10002, and 1.000051 rounds up to 10001 because of the last
            // digit.
            roundUp = dgt >= 5;
            sticky = dgt > 5;
            ++fracDigits;
        } else if (dgt) {
            sticky = true;
        }
    }
    // A lone sign or separator is not a number.
    if (!anyDigit) return false;
    // Fills up to ten-thousandths: a fraction written as 5 becomes 5000.
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    __int128 raw = whole * 10000 + frac;
    // halves to even, as a conversion of a decimal value to Currency
    if (roundUp && (sticky || (raw % 2 != 0))) ++raw;
    // the ten-thousandths must fit the 64-bit range (one more below zero):
    // "922337203685477.5808" is out of range, not a negative amount
    if (neg) raw = -raw;
    if (raw > __int128(std::numeric_limits<int64_t>::max()) || raw < __int128(std::numeric_limits<int64_t>::min()))
        return false;
    value = Currency::FromRaw(int64_t(raw));
    return true;
}

bool TryStrToCurr(const QString& s, Currency& value) { return TryStrToCurr(s, value, FormatSettings()); }

Currency StrToCurr(const QString& s, const TFormatSettings& fs)
{
    Currency c;
    if (!TryStrToCurr(s, c, fs))
        throw EConvertError(RtlResStringArg(SInvalidFloatId, SInvalidFloat, s));
    return c;
}

Currency StrToCurr(const QString& s) { return StrToCurr(s, FormatSettings()); }

// Without useBoolStrs true is -1. TryStrToBool reads both forms back.
QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString& s, bool& value)
{
    QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { value = true; return true; }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { value = false; return true; }
    double d;
    // Numbers count too, with non-zero as true. The invariant settings come first, so a decimal
    // point is understood whatever the shared settings say; these get the second try.
    if (TryStrToFloat(t, d, TFormatSettings::Invariant()) || TryStrToFloat(t, d)) { value = d != 0.0; return true; }
    return false;
}

bool StrToBool(const QString& s)
{
    bool b;
    if (!TryStrToBool(s, b))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
    return b;
}

// ---------------------------------------------------------------- Format

namespace {
// Being noreturn, it lets the callers go on without a return or break after it.
[[noreturn]] void FormatError(const QString& format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}
} // namespace

// Walks the template once, copying plain text and replacing each placeholder. argIndex is the
// cursor into args, moved by nextArg and set by an explicit index. Too few arguments, an unknown
// type letter or an argument of the wrong kind raises EConvertError; surplus arguments are
// ignored.
QString Format(const QString& format, const QList<Variant>& args, const TFormatSettings& fs)
{
    QString out;
    out.reserve(format.size() + 16);
    int argIndex = 0;
    const int n = format.size();
    int i = 0;
    auto nextArg = [&]() -> const Variant& {
        if (argIndex >= args.size())
            FormatError(format);
        return args[argIndex++];
    };
    while (i < n) {
        QChar c = format[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n) FormatError(format);
        if (format[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." prec] type
        auto readNumber = [&](int& value, bool allowStar) -> bool {
            // A star takes the number from the argument list, and that moves the cursor: "%*.*f"
            // uses up width, precision and value, in this order.
            if (allowStar && i < n && format[i] == u'*') {
                value = nextArg().ToInt();
                ++i;
                return true;
            }
            bool any = false;
            value = 0;
            while (i < n && format[i].isDigit()) {
                value = value * 10 + (format[i].unicode() - u'0');
                ++i;
                any = true;
            }
            return any;
        };
        int num = 0;
        bool leftAlign = false;
        int width = -1, prec = -1;
        // Digits at this place can be an index or a width, and just the colon after them tells. In
        // "%5d" no colon follows, so i goes back and the 5 is read again as the width.
        int save = i;
        // an argument index never comes from "*", so nothing is consumed here
        if (readNumber(num, false) && i < n && format[i] == u':') {
            // Later placeholders go on from here: "%1:s %s" takes arguments 1 and 2, and "%0:s
            // %0:s" takes the first one twice.
            argIndex = num;
            ++i;
        } else {
            i = save;
        }
        if (i < n && format[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        int w;
        if (readNumber(w, true)) width = w;
        if (i < n && format[i] == u'.') {
            ++i;
            int p;
            // A point without digits means precision 0, which differs from no point at all, where
            // prec stays -1 and the type's default applies.
            prec = readNumber(p, true) ? p : 0;
        }
        if (i >= n) FormatError(format);
        QChar type = format[i].toLower();
        ++i;
        // Fetched after width and precision, because their stars come first in the argument list.
        const Variant& arg = nextArg();
        QString s;
        switch (type.unicode()) {
        case u'd':
        case u'u': {
            // Booleans are refused although they may count as ordinals.
            if (!arg.IsOrdinal() || arg.VarType() == varBoolean) FormatError(format);
            int64_t v = arg.ToInt64();
            if (type == u'u' && v < 0) v = int64_t(uint32_t(v));
            bool neg = v < 0;
            QString digits = QString::number(neg ? quint64(0) - quint64(v) : quint64(v));
            // The precision counts digits without the sign: -5 with "%.3d" gives -005.
            if (prec > 0 && digits.size() < prec)
                digits = QString(prec - digits.size(), u'0') + digits;
            s = neg ? u'-' + digits : digits;
            break;
        }
        case u'x': {
            if (!arg.IsOrdinal() || arg.VarType() == varBoolean) FormatError(format);
            int64_t v = arg.ToInt64();
            // Narrower types are cut to 32 bits, so an int of -1 prints as FFFFFFFF and a 64-bit
            // one as sixteen F's.
            bool wide = arg.VarType() == varInt64 || arg.VarType() == varUInt64;
            s = wide ? QString::number(quint64(v), 16).toUpper() : QString::number(quint32(v), 16).toUpper();
            if (prec > 0 && s.size() < prec)
                s = QString(prec - s.size(), u'0') + s;
            break;
        }
        case u'e': case u'f': case u'g': case u'n': case u'm': {
            // as the original: floating types only, an integer argument is a mismatch
            if (!arg.IsFloat() && arg.VarType() != varDate) FormatError(format);
            double v = arg.ToDouble();
            switch (type.unicode()) {
            case u'e': s = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3, fs); break;
            // For 'f', 'n' and 'm' the template's precision is the number of decimals; for 'e' and
            // 'g' it is the number of significant digits, 15 by default.
            case u'f': s = FloatToStrF(v, ffFixed, 18, prec < 0 ? 2 : prec, fs); break;
            case u'g': s = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 3, fs); break;
            case u'n': s = FloatToStrF(v, ffNumber, 18, prec < 0 ? 2 : prec, fs); break;
            default: s = FloatToStrF(v, ffCurrency, 18, prec < 0 ? fs.CurrencyDecimals : prec, fs); break;
            }
            break;
        }
        case u's': {
            // An empty variant is accepted beside strings.
            if (!(arg.IsString() || arg.IsEmpty())) FormatError(format);
            s = arg.ToString();
            // For text the precision is the greatest length: "%.3s" keeps three characters.
            if (prec >= 0 && s.size() > prec) s.truncate(prec);
            break;
        }
        case u'p': {
            if (!arg.IsOrdinal()) FormatError(format);
            s = QString::number(quint64(arg.ToInt64()), 16).toUpper();
            // Padded to the 16 digits of a 64-bit address, whatever precision was given.
            if (s.size() < 16) s = QString(16 - s.size(), u'0') + s;
            break;
        }
        default:
            FormatError(format);
        }
        // The width pads and does not cut. No width (-1), or a negative one from a star, adds
        // nothing.
        if (width > s.size()) {
            QString pad(width - s.size(), u' ');
            s = leftAlign ? s + pad : pad + s;
        }
        out += s;
    }
    return out;
}

QString Format(const QString& format, std::initializer_list<Variant> args, const TFormatSettings& fs)
{
    return Format(format, QList<Variant>(args), fs);
}

QString Format(const QString& format, std::initializer_list<Variant> args)
{
    return Format(format, QList<Variant>(args), FormatSettings());
}
