/*
 * Supplies text, date, number and hash functions to the expression engine and registers them from
 * one table. Each adapter takes the argument list, an int it treats as the index of the last
 * argument given, and the Variant that receives the result. Missing and Text settle null, empty
 * and left-out arguments before the framework helpers are called. RegisterHbADExprFuncs hands
 * every row of kFunctions to ADExpressionManager, and UnregisterHbADExprFuncs removes the same
 * names. HbHashLittle sits outside the anonymous namespace and does the work behind SimpleHash.
 */
#include "printprog/reports/HbADExprFuncs.h"

#include "framework/HbCurrUtils.h"
#include "framework/HbDateUtils.h"
#include "framework/HbStrUtils.h"
#include "platform/db/ADExpression.h"
#include "platform/rtl/Format.h"

#include <QRegularExpression>
#include <cstring>

namespace {
// Null, unassigned or a text of length 0.
bool Missing(const QList<Variant>& a, int i)
{
    // An index past the end counts as missing, which lets adapters probe optional arguments. It
    // has to come before a[i] is read.
    if (i >= a.size())
        return true;
    const Variant& v = a[i];
    return v.IsClear() || (v.IsString() && v.ToString().isEmpty());
}

QString Text(const QList<Variant>& a, int i)
{
    return i < a.size() && !a[i].IsClear() ? VarToStr(a[i]) : QString();
}

// Fills up to the wanted length and never shortens: "7", 3, "0" gives "007" when padding on the
// left, while "1234" with length 3 comes back unchanged. A null or absent length counts as 0.
QString Pad(const QList<Variant>& a, bool left)
{
    const QString s = Text(a, 0);
    const int len = a.size() > 1 && !a[1].IsClear() ? a[1].ToInt() : 0;
    QChar fill = u' ';
    // Missing also rejects an empty string, so [0] is not taken from one. Only the first character
    // of a longer fill text is used.
    if (!Missing(a, 2))
        fill = Text(a, 2)[0];
    // Also covers a negative length, so the count computed below is always positive.
    if (s.size() >= len)
        return s;
    const QString pad(len - s.size(), fill);
    return left ? pad + s : s + pad;
}

void CrLf(const QList<Variant>&, int, Variant& r)
{
    r = Variant(QStringLiteral("\r\n"));
}
void DateUnLimited(const QList<Variant>&, int, Variant& r)
{
    r = Variant(NoLimitDate());
}
void EncodeDateF(const QList<Variant>& a, int, Variant& r)
{
    r = Variant(EncodeDate(a[0].ToInt(), a[1].ToInt(), a[2].ToInt()));
}
void LineOfText(const QList<Variant>& a, int, Variant& r)
{
    if (Missing(a, 0)) {
        r = Variant(QString());
        return;
    }
    // The two-character break is tried first; otherwise "a\r\nb" would split into three lines
    // instead of two.
    const QStringList lines = Text(a, 0).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const int n = a[1].ToInt();
    // Line numbers start at 0, and one outside the text gives an empty string.
    r = Variant(n >= 0 && n < lines.size() ? lines[n] : QString());
}
void MinLinesF(const QList<Variant>& a, int last, Variant& r)
{
    // A third argument that is left out, null or empty means true.
    const bool keep = last < 2 || Missing(a, 2) ? true : a[2].ToBool();
    r = Variant(MinLines(Text(a, 0), a[1].IsClear() ? 0 : a[1].ToInt(), keep));
}
void StrStarts(const QList<Variant>& a, int, Variant& r)
{
    // Without the Missing checks an empty prefix would match every text; here it gives false.
    r = Variant(!Missing(a, 0) && !Missing(a, 1) && Text(a, 0).startsWith(Text(a, 1), Qt::CaseSensitive));
}
void TextStarts(const QList<Variant>& a, int, Variant& r)
{
    r = Variant(!Missing(a, 0) && !Missing(a, 1) && Text(a, 0).startsWith(Text(a, 1), Qt::CaseInsensitive));
}
void StrContain(const QList<Variant>& a, int, Variant& r)
{
    r = Variant(!Missing(a, 0) && !Missing(a, 1) && Text(a, 0).contains(Text(a, 1), Qt::CaseSensitive));
}
void TextContain(const QList<Variant>& a, int, Variant& r)
{
    // the first text is looked for in the second (the other way round than StrContain)
    r = Variant(!Missing(a, 0) && !Missing(a, 1) && Text(a, 1).contains(Text(a, 0), Qt::CaseInsensitive));
}
void ContainWord(const QList<Variant>& a, int last, Variant& r, int flags)
{
    if (Missing(a, 0) || Missing(a, 1)) {
        r = Variant(false);
        return;
    }
    // A single space separates words unless a non-empty third argument is given.
    const QString delims = last < 2 || Missing(a, 2) ? QStringLiteral(" ") : Text(a, 2);
    r = Variant(FindWord(Text(a, 1), Text(a, 0), delims, flags) > 0);
}
void StrContainWord(const QList<Variant>& a, int last, Variant& r)
{
    ContainWord(a, last, r, 3);
}
void TextContainWord(const QList<Variant>& a, int last, Variant& r)
{
    ContainWord(a, last, r, 1);
}
void TextDivideF(const QList<Variant>& a, int last, Variant& r)
{
    const int lines = last >= 2 && !a[2].IsClear() ? a[2].ToInt() : 0;
    // Clamped before the cast because uint16_t would wrap: 70000 would become 4464 instead of
    // 65535.
    r = Variant(TextDivide(Text(a, 0), a[1].IsClear() ? 0 : a[1].ToInt(), uint16_t(std::clamp(lines, 0, 65535))));
}
void StrPadLeft(const QList<Variant>& a, int, Variant& r)
{
    r = Variant(Pad(a, true));
}
void StrPadRight(const QList<Variant>& a, int, Variant& r)
{
    r = Variant(Pad(a, false));
}
void FormatDateTimeF(const QList<Variant>& a, int, Variant& r)
{
    if (Missing(a, 0) || Missing(a, 1)) {
        r = Variant(QString());
        return;
    }
    r = Variant(FormatDateTime(Text(a, 0), a[1].ToDateTime()));
}
void RoundMoneyF(const QList<Variant>& a, int, Variant& r)
{
    // Null stays Null instead of turning into an amount of zero.
    r = Missing(a, 0) ? Variant::Null() : Variant(RoundMoney(a[0].ToCurrency()));
}
void ValidInt(const QList<Variant>& a, int, Variant& r)
{
    if (Missing(a, 0)) {
        r = Variant(false);
        return;
    }
    // Integers pass without parsing. Booleans are ordinal too, so they are excluded here and
    // judged by their text below.
    if (a[0].IsOrdinal() && a[0].VarType() != varBoolean) {
        r = Variant(true);
        return;
    }
    bool ok = false;
    Text(a, 0).trimmed().toInt(&ok);
    r = Variant(ok);
}
void ValidFloat(const QList<Variant>& a, int, Variant& r)
{
    if (Missing(a, 0)) {
        r = Variant(false);
        return;
    }
    if (a[0].IsNumeric()) {
        r = Variant(true);
        return;
    }
    double d = 0;
    r = Variant(TryStrToFloat(Text(a, 0).trimmed(), d));
}
void SimpleHash(const QList<Variant>& a, int, Variant& r)
{
    const QString s = Text(a, 0);
    QByteArray bytes;
    bytes.reserve(s.size() * 2);
    // Hashes the UTF-16 code units low byte first, so "A" contributes the bytes 41 00 on any host.
    for (QChar c : s) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    // The unsigned hash is reinterpreted as signed, so values from 0x80000000 up come out
    // negative.
    r = Variant(int32_t(HbHashLittle(bytes.constData(), size_t(bytes.size()), 0)));
}

// One row of AddFunction arguments. The args string holds one letter per argument up to max; with
// "sis", 3, 2 the third may be left out. Rows are filled by position, and max comes before min.
struct Entry {
    const char* name;
    TADExpressionScopeKind scope;
    TADExpressionFunction fn;
    const char* args;
    int max, min, resultArg;
    TADDataType type;
    int scopeArg;
};
const Entry kFunctions[] = {
    {"CrLf", ckConst, CrLf, "", 0, 0, -1, dtWideString, -1},
    {"DateUnLimited", ckConst, DateUnLimited, "", 0, 0, -1, dtDateTime, 1},
    {"EncodeDate", ckUnknown, EncodeDateF, "iii", 3, 3, -1, dtDateTime, 1},
    {"LineOfText", ckUnknown, LineOfText, "si", 2, 2, -1, dtWideString, 1},
    {"MinLines", ckUnknown, MinLinesF, "sib", 3, 2, -1, dtWideString, 1},
    {"StrStarts", ckUnknown, StrStarts, "ss", 2, 2, -1, dtBoolean, 1},
    {"TextStarts", ckUnknown, TextStarts, "ss", 2, 2, -1, dtBoolean, 1},
    {"StrContain", ckUnknown, StrContain, "ss", 2, 2, -1, dtBoolean, 1},
    {"TextContain", ckUnknown, TextContain, "ss", 2, 2, -1, dtBoolean, 1},
    {"StrContainWord", ckUnknown, StrContainWord, "sss", 3, 2, -1, dtBoolean, 1},
    {"TextContainWord", ckUnknown, TextContainWord, "sss", 3, 2, -1, dtBoolean, 1},
    {"TextDivide", ckUnknown, TextDivideF, "sii", 3, 2, -1, dtWideString, 1},
    {"StrPadLeft", ckUnknown, StrPadLeft, "sis", 3, 2, -1, dtWideString, 1},
    {"StrPadRight", ckUnknown, StrPadRight, "sis", 3, 2, -1, dtWideString, 1},
    {"FormatDateTime", ckUnknown, FormatDateTimeF, "sd", 2, 2, -1, dtWideString, 1},
    {"RoundMoney", ckUnknown, RoundMoneyF, "n", 1, 1, -1, dtCurrency, 0},
    {"ValidInt", ckUnknown, ValidInt, "*", 1, 1, -1, dtBoolean, 0},
    {"ValidFloat", ckUnknown, ValidFloat, "*", 1, 1, -1, dtBoolean, 0},
    {"SimpleHash", ckUnknown, SimpleHash, "s", 1, 1, -1, dtInt32, 0},
};

// k must stay within 1 to 31, since a shift by 32 is undefined.
inline uint32_t Rot(uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}
} // namespace

// Follows the lookup3 hashlittle scheme; changing a constant or the order of steps changes the
// resulting hashes.
uint32_t HbHashLittle(const void* data, size_t length, uint32_t initval)
{
    const uint8_t* k = static_cast<const uint8_t*>(data);
    uint32_t a, b, c;
    a = b = c = 0xdeadbeefu + uint32_t(length) + initval;
    auto mix = [&] {
        a -= c; a ^= Rot(c, 4); c += b;
        b -= a; b ^= Rot(a, 6); a += c;
        c -= b; c ^= Rot(b, 8); b += a;
        a -= c; a ^= Rot(c, 16); c += b;
        b -= a; b ^= Rot(a, 19); a += c;
        c -= b; c ^= Rot(b, 4); b += a;
    };
    auto final = [&] {
        c ^= b; c -= Rot(b, 14);
        a ^= c; a -= Rot(c, 11);
        b ^= a; b -= Rot(a, 25);
        c ^= b; c -= Rot(b, 16);
        a ^= c; a -= Rot(c, 4);
        b ^= a; b -= Rot(a, 14);
        c ^= b; c -= Rot(b, 24);
    };
    // Builds the word byte by byte, lowest first, so neither alignment nor host byte order
    // matters. Fewer than 4 bytes leave the upper ones zero.
    auto word = [](const uint8_t* p, size_t n) {
        uint32_t w = 0;
        for (size_t i = 0; i < n; ++i)
            w |= uint32_t(p[i]) << (8 * i);
        return w;
    };
    // Strictly greater, so the last 1 to 12 bytes are kept for final(): 24 bytes take one round
    // here and leave 12.
    while (length > 12) {
        a += word(k, 4);
        b += word(k + 4, 4);
        c += word(k + 8, 4);
        mix();
        length -= 12;
        k += 12;
    }
    // Reached only for empty input, which returns the seed without final().
    if (length == 0)
        return c;
    // Spreads the tail over the three words: 10 bytes put 4 in a, 4 in b and 2 in c.
    a += word(k, std::min<size_t>(length, 4));
    if (length > 4)
        b += word(k + 4, std::min<size_t>(length - 4, 4));
    if (length > 8)
        c += word(k + 8, length - 8);
    final();
    return c;
}

void RegisterHbADExprFuncs()
{
    for (const Entry& e : kFunctions)
        ADExpressionManager().AddFunction(QLatin1String(e.name), e.scope, e.fn, QLatin1String(e.args), e.max, e.min,
                                          e.resultArg, e.type, e.scopeArg);
}

void UnregisterHbADExprFuncs()
{
    // Walks the same table as registration, so a new row needs no change here.
    for (const Entry& e : kFunctions)
        ADExpressionManager().RemoveFunction(QLatin1String(e.name));
}
