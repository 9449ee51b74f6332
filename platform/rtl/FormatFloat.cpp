// FormatFloat / FormatCurr: the original's picture formats.
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include <cmath>
#include <cstdio>

namespace {

// Splits a picture into its sections (";" outside quotes).
QStringList Sections(const QString& format)
{
    // Quote characters stay in the pieces because Analyse and Render parse them again. An unclosed
    // quote swallows any later ';'.
    QStringList r;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            r << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and secs[0] is
    // valid.
    r << cur;
    return r;
}

// What one section asks for, counted by Analyse before Render walks the same text again. Both must
// skip quoted text and read the exponent alike, or the counts no longer fit the placeholders.
struct Picture {
    int intPlaceholders = 0;
    int intZeroFrom = -1;      // index (among int placeholders) of the first '0'
    int fracZeros = 0;         // placeholders up to and including the last '0' after the point
    int fracTotal = 0;
    bool hasPoint = false;
    bool thousands = false;
    bool scientific = false;
    QChar expChar;
    bool expPlus = false;
    int expDigits = 0;
};

// Counts placeholders outside quotes. "#,##0.0#" gives intPlaceholders 4, intZeroFrom 3, fracTotal
// 2, fracZeros 1 and thousands set.
Picture Analyse(const QString& sec)
{
    Picture p;
    QChar quote;
    bool afterPoint = false;
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') { quote = c; continue; }
        // After the exponent mark only quotes matter, so the zeros of "E+00" are not counted as
        // digit placeholders.
        if (p.scientific) continue;
        if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fracTotal;
                if (c == u'0') p.fracZeros = p.fracTotal;
            } else {
                if (c == u'0' && p.intZeroFrom < 0) p.intZeroFrom = p.intPlaceholders;
                ++p.intPlaceholders;
            }
        } else if (c == u'.') {
            if (!afterPoint) { afterPoint = true; p.hasPoint = true; }
        } else if (c == u',') {
            // One comma anywhere before the point turns on grouping for the whole number; its
            // position does not matter.
            if (!afterPoint) p.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < sec.size() && (sec[i + 1] == u'+' || sec[i + 1] == u'-')) {
            p.scientific = true;
            p.expChar = c;
            p.expPlus = sec[i + 1] == u'+';
            int j = i + 2;
            while (j < sec.size() && sec[j] == u'0') { ++p.expDigits; ++j; }
        }
    }
    return p;
}

// Digits of |value| with `decimals` places, halves away from zero, from 15 significant digits.
void Fixed(double value, int decimals, QString& ip, QString& fp)
{
    char buf[64];
    // Fifteen digits hide binary noise: 1234.565 prints as 1.23456500000000e+03, so with two
    // decimals it rounds to 1234.57.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    QString s = QString::fromLatin1(buf);
    int e = s.indexOf(u'e');
    QString mant = s.left(e);
    mant.remove(u'.');
    // From here exp is the number of digits before the point, zero or negative for values below
    // 0.1.
    int exp = s.mid(e + 1).toInt() + 1;
    if (value == 0.0) { mant = QStringLiteral("0"); exp = 1; }
    // Number of mantissa digits that survive. Below zero, even the first digit lies too far right
    // to round up, so the result is 0.
    int keep = exp + decimals;
    if (keep < 0) {
        mant = QStringLiteral("0");
        exp = 1;
    } else if (mant.size() > keep) {
        bool up = mant[keep] >= u'5';
        mant.truncate(keep);
        if (up) {
            // Carries through trailing nines. With one decimal, 9.99 keeps "99", turns it into
            // "00", gains a leading 1 and ends as 10.0.
            int i = keep - 1;
            while (i >= 0 && mant[i] == u'9') { mant[i] = u'0'; --i; }
            if (i < 0) { mant.prepend(u'1'); ++exp; }
            else mant[i] = QChar(mant[i].unicode() + 1);
        }
        // Happens when keep is 0 and the first digit is below 5, as for 0.04 with one decimal.
        if (mant.isEmpty()) { mant = QStringLiteral("0"); exp = 1; }
    }
    // place the point
    if (exp <= 0) {
        ip = QStringLiteral("0");
        fp = QString(-exp, u'0') + mant;
    } else if (mant.size() <= exp) {
        ip = mant + QString(exp - mant.size(), u'0');
        fp.clear();
    } else {
        ip = mant.left(exp);
        fp = mant.mid(exp);
    }
    while (ip.size() > 1 && ip[0] == u'0') ip.remove(0, 1);
    if (fp.size() < decimals) fp += QString(decimals - fp.size(), u'0');
    fp.truncate(decimals);
}

// Writes |value| through one section, filling placeholders from digits prepared beforehand. The
// sign appears only through withSign, so a separate negative section can show it its own way.
QString Render(const QString& sec, const Picture& p, double value, bool withSign, const TFormatSettings& fs)
{
    QString ip, fp;
    int exponent = 0;
    double v = std::fabs(value);
    if (p.scientific) {
        // The integer placeholders set how many digits stand before the point; the exponent is
        // lowered to match.
        int digitsBefore = std::max(1, p.intPlaceholders);
        if (v != 0.0) {
            exponent = int(std::floor(std::log10(v))) - (digitsBefore - 1);
            v = v / std::pow(10.0, exponent);
            // rounding may carry into one more digit
            QString tip, tfp;
            // Trial rounding: 9.999 in "0.00E+0" would become 10.00, so the exponent rises by one
            // and the output is 1.00E+1.
            Fixed(v, p.fracTotal, tip, tfp);
            if (tip.size() > digitsBefore) { ++exponent; v /= 10.0; }
        }
    }
    Fixed(v, p.fracTotal, ip, fp);
    // fraction: drop trailing zeros beyond the '0' placeholders
    while (fp.size() > p.fracZeros && fp.endsWith(u'0')) fp.chop(1);
    // integer: as many digits as the number has, at least the '0' placeholders
    if (ip == QLatin1String("0")) ip.clear();
    // Digits from the first '0' onward are compulsory. Since a lone 0 was cleared above, "#.##"
    // shows 0.5 as ".5" while "0.##" shows "0.5".
    int minInt = p.intZeroFrom < 0 ? 0 : p.intPlaceholders - p.intZeroFrom;
    if (ip.size() < minInt) ip = QString(minInt - ip.size(), u'0') + ip;

    QString out;
    if (withSign) out += u'-';
    const int nInt = ip.size();
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    QChar quote;
    // Groups by the digits still to come, not by the place of the comma in the picture.
    auto emitIntDigits = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            out += ip[k];
            int left = nInt - k - 1;
            if (p.thousands && left > 0 && left % 3 == 0)
                out += fs.ThousandSeparator;
        }
    };
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') { quote = c; continue; }
        if ((c == u'E' || c == u'e') && p.scientific && i + 1 < sec.size() && (sec[i + 1] == u'+' || sec[i + 1] == u'-')) {
            out += c;
            if (exponent < 0) out += u'-';
            else if (p.expPlus) out += u'+';
            QString es = QString::number(std::abs(exponent));
            // The zeros set a minimum width; a longer exponent is written in full.
            if (es.size() < p.expDigits) es = QString(p.expDigits - es.size(), u'0') + es;
            out += es;
            // Steps over the sign, and the loop below over the zeros, so that they are not printed
            // as literals or placeholders.
            i += 1;
            while (i + 1 < sec.size() && sec[i + 1] == u'0') ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!afterPoint) {
                // the k-th integer placeholder shows digit k + (nInt - placeholders)
                int offset = nInt - p.intPlaceholders;
                // Surplus leading digits all go to the first placeholder. With "#,##0" and 1234567
                // the offset is 3, so it writes "1,234," and the other three write 5, 6 and 7. A
                // negative offset leaves the first placeholders blank.
                if (intSeen == 0 && offset > 0)
                    emitIntDigits(0, offset + 1);
                else if (intSeen + offset >= 0)
                    emitIntDigits(intSeen + offset, intSeen + offset + 1);
                ++intSeen;
            } else {
                // Placeholders past the trimmed fraction print nothing.
                if (fracSeen < fp.size()) out += fp[fracSeen];
                ++fracSeen;
            }
            continue;
        }
        if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                // A picture such as ".00" has no place for the integer digits, so they are written
                // just before the point.
                if (p.intPlaceholders == 0 && nInt > 0) emitIntDigits(0, nInt);
                // No separator without fraction digits: "0.##" shows 3 as "3".
                if (!fp.isEmpty()) out += fs.DecimalSeparator;
            }
            continue;
        }
        if (c == u',') continue;
        out += c;
    }
    // With neither integer placeholder nor point, the digits follow the literal text.
    if (!afterPoint && p.intPlaceholders == 0 && nInt > 0 && !p.scientific)
        out += ip;
    return out;
}

} // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs)
{
    // Handled before any picture work, since Fixed needs real digits to parse.
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return FloatToStr(value, fs);
    QStringList secs = Sections(format);
    Picture p0 = Analyse(secs[0]);
    // the value as the first section rounds it decides whether it is zero
    QString ip, fp;
    Fixed(value, p0.scientific ? 15 : p0.fracTotal, ip, fp);
    // True when every rounded digit is '0': -0.004 with "0.00" counts as zero and gets no minus
    // sign. Scientific sections skip this, as their exponent keeps small values visible.
    bool isZero = value == 0.0 || (!p0.scientific && QString(ip + fp).count(u'0') == ip.size() + fp.size());
    if (isZero) {
        if (secs.size() >= 3 && !secs[2].isEmpty())
            return Render(secs[2], Analyse(secs[2]), 0.0, false, fs);
        return Render(secs[0], p0, 0.0, false, fs);
    }
    // A second section replaces the automatic minus; without one, or with an empty one, the first
    // section is used and '-' put in front.
    if (value < 0) {
        if (secs.size() >= 2 && !secs[1].isEmpty())
            return Render(secs[1], Analyse(secs[1]), value, false, fs);
        return Render(secs[0], p0, value, true, fs);
    }
    return Render(secs[0], p0, value, false, fs);
}

QString FormatFloat(const QString& format, double value) { return FormatFloat(format, value, FormatSettings()); }

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& fs)
{
    // Goes through double, so the picture, zero and rounding rules are those of FormatFloat.
    return FormatFloat(format, value.ToDouble(), fs);
}

QString FormatCurr(const QString& format, Currency value) { return FormatCurr(format, value, FormatSettings()); }
