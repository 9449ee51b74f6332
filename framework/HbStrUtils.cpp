/*
 * Provides the program's text helpers: unpacking character codes, filling masks, filtering by
 * character sets, reading numbers, finding words and wrapping text to a width. Dictionary loading
 * decodes the bytes, splits them into lines and unpacks the character codes in the values. The
 * default separators of THbTextDivide are shared by the whole program. THbTextFormater keeps its
 * settings and its working text between calls: formatting consumes FProcessText from the front,
 * and what is left there is what RestOfText returns until the next formatting call.
 */
#include "framework/HbStrUtils.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include <QFile>
#include <limits>

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool IsMarker(QChar c) { return c == u'#' || c == u'$'; }

// ASCII digits only: the callers subtract '0' from the character, which would give wrong values
// for the other digits of Unicode.
bool IsDecDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(QChar c)
{
    return IsDecDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The value of the digits of a code (decimal, or hexadecimal for "$"); false
// when empty or beyond 32 bits.
bool CodeValue(const QString& digits, bool hex, int64_t& value)
{
    if (digits.isEmpty())
        return false;
    value = 0;
    for (QChar c : digits) {
        int d = IsDecDigit(c) ? c.unicode() - u'0' : (c.toUpper().unicode() - u'A' + 10);
        value = value * (hex ? 16 : 10) + d;
        // Tested after each digit, so the 64-bit value cannot overflow: before a step it is at
        // most 2147483647, and times 16 plus 15 still fits.
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    return true;
}

[[noreturn]] void RaiseBadChar(QChar c, const QString& text)
{
    throw HbConvertError(QStringLiteral("Nieprawidłowy znak: %s w łańcuchu: %s"), {QString(c), text});
}

[[noreturn]] void RaiseBadCode(const QString& digits)
{
    throw HbConvertError(QStringLiteral("Nieprawidłowa wartość kodu znaku: %s"), {digits});
}

// The lines of a text as a string list reads them: CR LF, CR and LF end a
// line; a final line break adds no empty line.
QStringList SplitLines(const QString& s)
{
    QStringList out;
    int start = 0;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        QChar c = s[i];
        if (c == u'\r' || c == u'\n') {
            out << s.mid(start, i - start);
            // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty
            // line.
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Text after the last break. "a" and "a\n" both give one line, "a\n\nb" gives three, and an
    // empty text gives none.
    if (start < n)
        out << s.mid(start);
    return out;
}

bool InSet(QChar c, const QString& set) { return set.contains(c); }

// A character set for the filters that run over whole batches of numbers:
// a bit mask for ASCII, the text itself for the rest.
class CharSet {
public:
    explicit CharSet(const QString& set) : FSet(set)
    {
        for (QChar c : set) {
            // The upper bits choose one of the two 64-bit words and the lower six the bit: 'A' is
            // 65, so word 1, bit 1.
            if (c.unicode() < 128)
                FMask[c.unicode() >> 6] |= uint64_t(1) << (c.unicode() & 63);
            else
                FWide = true;
        }
    }
    bool Has(QChar c) const
    {
        const char16_t u = c.unicode();
        if (u < 128)
            return (FMask[u >> 6] >> (u & 63)) & 1;
        // FWide spares the search through the text when the set is pure ASCII.
        return FWide && FSet.contains(c);
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive this object.
    const QString& FSet;
    uint64_t FMask[2] = {0, 0};
    bool FWide = false;
};

template <class Keep>
QString Filter(const QString& S, Keep keep)
{
    // Filtering cannot lengthen the text, so one buffer of the full size is enough; the truncate
    // below cuts it to the characters kept.
    QString r(S.size(), Qt::Uninitialized);
    QChar* out = r.data();
    qsizetype n = 0;
    for (QChar c : S)
        if (keep(c))
            out[n++] = c;
    r.truncate(n);
    return r;
}

} // namespace

// ---------------------------------------------------------------- code strings

QString StringToCodeStr(const QString& AText, bool AHex)
{
    // "AB" becomes "#65#66", or "$41$42" in hexadecimal. The codes are not padded; the next marker
    // ends each one. A character outside the 16-bit range gives two codes, one for each half of
    // its surrogate pair.
    QString r;
    for (QChar c : AText) {
        if (AHex)
            r += u'$' + QString::number(c.unicode(), 16).toUpper();
        else
            r += u'#' + QString::number(c.unicode());
    }
    return r;
}

QString StringWithCodeStrToString(const QString& AText)
{
    // Plain characters are copied and codes are replaced by their character, so "A#66C" and
    // "A$42C" both give "ABC".
    QString r;
    const int n = AText.size();
    int i = 0;
    while (i < n) {
        const QChar c = AText[i];
        if (!IsMarker(c)) {
            r += c;
            ++i;
            continue;
        }
        const bool hex = c == u'$';
        // Enough digits for 65535 or FFFF. The limit also lets literal digits follow a full-length
        // code: "#000651" is code 00065 and then the character 1, giving "A1".
        const int maxDigits = hex ? 4 : 5;
        int j = i + 1;
        // Two markers in a row stand for the first one as a literal, so "##" gives "#" and "$#"
        // gives "$".
        if (j < n && IsMarker(AText[j])) {
            r += c;
            i += 2;
            continue;
        }
        // A marker at the very end of the text passes this test and fails in CodeValue, because it
        // has no digits.
        if (j < n && !(hex ? IsHexDigit(AText[j]) : IsDecDigit(AText[j])))
            RaiseBadChar(AText[j], AText);
        while (j < n && j - (i + 1) < maxDigits && (hex ? IsHexDigit(AText[j]) : IsDecDigit(AText[j])))
            ++j;
        const QString digits = AText.mid(i + 1, j - i - 1);
        int64_t value = 0;
        if (!CodeValue(digits, hex, value))
            RaiseBadCode(digits);
        // Five decimal digits can reach 99999; four hexadecimal digits stop at 65535, so this
        // concerns decimal codes.
        if (value > 65535)
            throw HbConvertError(QStringLiteral("Wartość kodu znaku: %d przekracza dopuszczalny zakres (0-65535)"),
                                 {value});
        r += QChar(char16_t(value));
        i = j;
    }
    return r;
}

QByteArray CodeStrToRawString(const QString& AText)
{
    // Stricter than StringWithCodeStrToString: the text must consist of codes alone, and each
    // gives one byte. "#65$42" gives the two bytes of "AB".
    QByteArray r;
    const int n = AText.size();
    int i = 0;
    while (i < n) {
        const QChar c = AText[i];
        if (!IsMarker(c))
            throw HbConvertError(QStringLiteral("Nieprawidłowy znak formatujący: %s"), {QString(c)});
        const bool hex = c == u'$';
        int j = i + 1;
        // The digits run to the next marker with no limit on their number, so leading zeros are
        // accepted. A doubled marker is no escape here: it leaves a code without digits, which
        // raises.
        while (j < n && !IsMarker(AText[j])) {
            if (!(hex ? IsHexDigit(AText[j]) : IsDecDigit(AText[j])))
                RaiseBadChar(AText[j], AText);
            ++j;
        }
        const QString digits = AText.mid(i + 1, j - i - 1);
        int64_t value = 0;
        if (!CodeValue(digits, hex, value))
            RaiseBadCode(digits);
        if (value > 255)
            throw HbConvertError(QStringLiteral("Wartość kodu znaku: %d przekracza dopuszczalny zakres (0-255)"),
                                 {value});
        r += char(uint8_t(value));
        i = j;
    }
    return r;
}

// ---------------------------------------------------------------- mask filler

QString FormatText(const QString& AValue, const QString& AMask)
{
    // This overload returns an unmasked value as it is, sharing its data; the view overload has to
    // build a new string.
    if (AValue.isEmpty())
        return QString();
    if (AMask.isEmpty())
        return AValue;
    return FormatText(QStringView(AValue), AMask);
}

QString FormatText(QStringView AValue, const QString& AMask)
{
    if (AValue.isEmpty())
        return QString();
    if (AMask.isEmpty())
        return AValue.toString();
    // written into one buffer: reports format a number for every row
    QString r(AMask.size() + AValue.size(), Qt::Uninitialized);
    QChar* out = r.data();
    const QChar* value = AValue.constData();
    const qsizetype n = AValue.size();
    qsizetype vi = 0;
    // Each # takes the next character of the value and other mask characters are copied: "1234567"
    // with "###-##-##" gives "123-45-67". When the value runs out the loop stops at the next #, so
    // literals before it are already written: "12" with "##-##" gives "12-".
    for (QChar m : AMask) {
        if (m == u'#') {
            if (vi >= n)
                break;
            *out++ = value[vi++];
        } else {
            *out++ = m;
        }
    }
    // Characters the mask has no place for are added at the end, so no part of the value is lost:
    // "1234" with "#-#" gives "1-234".
    while (vi < n)
        *out++ = value[vi++];
    // Drops blanks and control characters left at the end, for example the space of "## ##" when
    // the value has two digits.
    while (out > r.constData() && *(out - 1) <= u' ')
        --out;
    r.truncate(out - r.constData());
    return r;
}

// ---------------------------------------------------------------- character sets

QString StrRange(int AFrom, int ATo)
{
    // Both ends are included; AFrom above ATo gives an empty string.
    QString r;
    for (int c = AFrom; c <= ATo; ++c)
        r += QChar(char16_t(c));
    return r;
}

const QString& StrRange09()
{
    // Built on the first call and kept for the life of the program, so returning a reference is
    // valid.
    static const QString s = StrRange('0', '9');
    return s;
}

const QString& StrRangeBigAZ()
{
    static const QString s = StrRange('A', 'Z');
    return s;
}

const QString& StrRangeSmallAZ()
{
    static const QString s = StrRange('a', 'z');
    return s;
}

bool CharIsCipher(QChar C) { return IsDecDigit(C); }

int StrCipherCount(const QString& S)
{
    int n = 0;
    for (QChar c : S)
        n += IsDecDigit(c);
    return n;
}

int StrCharsCount(const QString& S, const QString& AChars)
{
    const CharSet set(AChars);
    int n = 0;
    for (QChar c : S)
        n += set.Has(c);
    return n;
}

QString StrKeepChars(const QString& S, const QString& AChars)
{
    const CharSet set(AChars);
    return Filter(S, [&](QChar c) { return set.Has(c); });
}

QString StrRemoveChars(const QString& S, const QString& AChars)
{
    const CharSet set(AChars);
    return Filter(S, [&](QChar c) { return !set.Has(c); });
}

QString StrReplaceChars(const QString& S, const QString& AChars, QChar ANewChar)
{
    const CharSet set(AChars);
    QString r = S;
    for (QChar& c : r)
        if (set.Has(c))
            c = ANewChar;
    return r;
}

bool StrContainsChars(const QString& S, const QString& AChars)
{
    // Searches the set directly, without building a CharSet, since it can stop at the first hit.
    for (QChar c : S)
        if (InSet(c, AChars))
            return true;
    return false;
}

QString StrRemoveCharsLimited(const QString& S, QChar AOpen, QChar AClose, const QString& AReplacement)
{
    // With no closing character the opening one closes too, as with quotation marks.
    if (AClose.isNull())
        AClose = AOpen;
    // The search below starts again from the beginning after each replacement, so a replacement
    // holding the opening character would be found for ever.
    if (AReplacement.contains(AOpen))
        throw EArgumentException(
            QStringLiteral("StrRemoveCharsLimited: the replacement '%1' contains the opening character '%2'")
                .arg(AReplacement, QString(AOpen)));
    QString r = S;
    for (;;) {
        const int p = r.indexOf(AOpen);
        if (p < 0)
            break;
        // The nearest closing character ends the section and nesting is not counted: removing "("
        // to ")" from "a(b(c)d)" leaves "ad)".
        int q = r.indexOf(AClose, p + 1);
        // Without a closing character the section reaches the end of the text: "a(bc" leaves "a".
        if (q < 0)
            q = r.size() - 1;
        r.remove(p, q - p + 1);
        r.insert(p, AReplacement);
    }
    return r;
}

QString TrimCharsRight(const QString& S, const QString& AChars)
{
    int n = S.size();
    while (n > 0 && InSet(S[n - 1], AChars))
        --n;
    return S.left(n);
}

QString TrimCharsLeft(const QString& S, const QString& AChars, int& ARemoved)
{
    int i = 0;
    while (i < S.size() && InSet(S[i], AChars))
        ++i;
    // The number of characters cut lets a caller convert positions between the two strings. A text
    // made wholly of AChars gives its full length here and an empty result.
    ARemoved = i;
    return S.mid(i);
}

QString TrimCharsLeft(const QString& S, const QString& AChars)
{
    int removed;
    return TrimCharsLeft(S, AChars, removed);
}

QString TrimChars(const QString& S, const QString& AChars) { return TrimCharsLeft(TrimCharsRight(S, AChars), AChars); }

bool TrimIsEmpty(const QString& S) { return Trim(S).isEmpty(); }
bool TrimIsNonEmpty(const QString& S) { return !TrimIsEmpty(S); }

// ---------------------------------------------------------------- numbers

bool ValidInt(const QString& S)
{
    // Valid means that TryStrToInt accepts it, so a text that passes here also converts in
    // HbStrToInt.
    int v;
    return TryStrToInt(S, v);
}

bool ValidInt64(const QString& S)
{
    int64_t v;
    return TryStrToInt64(S, v);
}

int HbStrToInt(const QString& S)
{
    int v;
    if (!TryStrToInt(S, v))
        throw HbConvertError(QStringLiteral("'%s' is not a valid integer value"), {S});
    return v;
}

bool StrFindInt(const QString& S, int& AValue)
{
    // Finds the first run of digits and ignores what stands before it, a minus sign included:
    // "ab-12c" gives 12.
    int i = 0;
    while (i < S.size() && !IsDecDigit(S[i]))
        ++i;
    // No digit found: false, with AValue set to -1. A caller must look at the result, not just at
    // the value.
    if (i >= S.size()) {
        AValue = -1;
        return false;
    }
    int j = i;
    while (j < S.size() && IsDecDigit(S[j]))
        ++j;
    const QString digits = S.mid(i, j - i);
    // The two cases treat large numbers differently: "4294967297x" wraps to 1 and succeeds, while
    // "4294967297" ending the text goes to the strict conversion below and fails with -1.
    if (j < S.size()) {
        // lenient: the value wraps as a 32-bit integer would
        uint32_t v = 0;
        for (QChar c : digits)
            v = v * 10u + uint32_t(c.unicode() - u'0');
        AValue = int32_t(v);
        return true;
    }
    if (TryStrToInt(digits, AValue))
        return true;
    AValue = -1;
    return false;
}

QString StripNumberThousandSep(const QString& S, const TFormatSettings& AFormatSettings,
                               const QString& AExtraSeparators)
{
    const QString accepted = AExtraSeparators + AFormatSettings.ThousandSeparator;
    int dec = S.lastIndexOf(AFormatSettings.DecimalSeparator);  // 0-based
    if (dec < 0)
        dec = S.size();
    // Fewer than four characters before the decimal separator leave no room for a thousand
    // separator.
    if (dec < 4)
        return S;
    // The character in front of the last three integer digits decides which separator is in use.
    // In "1 234 567,89" the comma is at 9, so the space at 5 is taken, the groups are 1, 234 and
    // 567, and the result is "1234567,89".
    const QChar sep = S[dec - 4];
    if (!accepted.contains(sep))
        return S;
    const QStringList groups = S.left(dec).split(sep);
    for (int g = 0; g < groups.size(); ++g) {
        const QString& part = groups[g];
        // The first group needs one to three digits and the later ones exactly three. Otherwise
        // the text comes back unchanged, so "12 34 567" keeps its spaces; a sign in a group has
        // the same effect.
        if (g == 0 ? (part.isEmpty() || part.size() > 3) : part.size() != 3)
            return S;
        for (QChar c : part)
            if (!IsDecDigit(c))
                return S;
    }
    return groups.join(QString()) + S.mid(dec);
}

QString StripNumberThousandSep(const QString& S, const QString& AExtraSeparators)
{
    return StripNumberThousandSep(S, FormatSettings(), AExtraSeparators);
}

// ---------------------------------------------------------------- cutting, joining

QString StrCutOrPadRight(const QString& S, int ACount, QChar APadChar)
{
    // The qMax matters because left() with a negative length returns the whole string; a negative
    // ACount gives an empty one.
    if (S.size() >= ACount)
        return S.left(qMax(ACount, 0));
    return S + QString(ACount - S.size(), APadChar);
}

QString StrEquateToRight(const QString& S, int ALength, QChar APadChar) { return StrCutOrPadRight(S, ALength, APadChar); }

QString StrGroupRight(const QString& S, const QString& ASeparator, int AGroupSize)
{
    // A group size of zero would keep end from moving in the loop below.
    if (AGroupSize <= 0 || S.size() <= AGroupSize)
        return S;
    QStringList parts;
    int end = S.size();
    while (end > 0) {
        // Cuts from the right, so the short group comes first: for "1234567" in threes, end goes
        // 7, 4, 1, 0 and the parts are 1, 234 and 567.
        const int start = qMax(0, end - AGroupSize);
        parts.prepend(S.mid(start, end - start));
        end = start;
    }
    return parts.join(ASeparator);
}

void StrExchange(QString& A, QString& B) { A.swap(B); }

bool StrFindPos(const QString& ASub, const QString& S, int& APos, int AOffset)
{
    APos = Pos1(ASub, S, AOffset);
    return APos > 0;
}

int FindTextPos(const QStringList& AArray, const QString& AText)
{
    // Compares without regard to case and returns the zero-based index of the first match, or -1.
    for (int i = 0; i < AArray.size(); ++i)
        if (SameText(AArray[i], AText))
            return i;
    return -1;
}

QString ArrayToStringSeparated(const QStringList& AArray, const QString& ASeparator) { return AArray.join(ASeparator); }

QString StrJoin(const QString& A, const QString& ASeparator, const QString& B)
{
    // The separator goes in only between two non-empty parts, so joining optional parts one after
    // another leaves no stray separator.
    if (!A.isEmpty() && !B.isEmpty())
        return A + ASeparator + B;
    return A + B;
}

QString StrJoin(const QString& ASeparator, const QStringList& AArray) { return AArray.join(ASeparator); }

QString MinLines(const QString& S, int AMinCount, bool AKeepLastBreak)
{
    QStringList lines = SplitLines(S);
    const bool more = lines.size() > AMinCount;
    while (lines.size() < AMinCount)
        lines << QString();
    QString r;
    for (const QString& l : lines)
        r += l + CrLf;
    // The final break is dropped only when the text has more lines than asked for. "a" with a
    // minimum of 3 ends in three breaks; "a\nb" with a minimum of 1 gives the two lines without a
    // last break.
    if (more && !AKeepLastBreak)
        r.chop(2);
    return r;
}

QString RemoveEmptyLines(const QString& S, const QString& ABlankChars)
{
    QStringList kept;
    // A line counts as empty when it holds nothing but ABlankChars. Kept lines are not trimmed,
    // and the result has no final break.
    for (const QString& l : SplitLines(S))
        if (!StrRemoveChars(l, ABlankChars).isEmpty())
            kept << l;
    return kept.join(CrLf);
}

QString InitCapsWords(const QString& S, const QString& ASeparators)
{
    QString r = AnsiLowerCase(S);
    for (int i = 0; i < r.size(); ++i) {
        // The text is already in lower case, so raising the first letter after a separator is
        // enough: "NOWY TARG" with a space as separator gives "Nowy Targ".
        if (i == 0 || (InSet(r[i - 1], ASeparators) && !InSet(r[i], ASeparators)))
            r[i] = r[i].toUpper();
    }
    return r;
}

QString UpperCaseFirstLetters(const QString& S, int ACount)
{
    // Also keeps a negative count away from left(), which would return the whole text for it.
    if (ACount <= 0)
        return S;
    return AnsiUpperCase(S.left(ACount)) + S.mid(ACount);
}

bool StrIsEmailAddress(const QString& S)
{
    auto allowed = [](const QString& part) {
        for (QChar c : part) {
            // isLetterOrNumber also accepts letters outside ASCII, so those are ruled out first.
            if (c.unicode() >= 128)
                return false;
            if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
                return false;
        }
        return true;
    };
    if (S.count(u'@') != 1)
        return false;
    const int at = S.indexOf(u'@');
    const QString local = S.left(at);
    QString domain = S.mid(at + 1);
    if (local.isEmpty() || !allowed(local) || domain.isEmpty())
        return false;
    // One dot at the end of the domain is allowed and cut off; a second one leaves an empty piece
    // that the loop below rejects.
    if (domain.endsWith(u'.'))
        domain.chop(1);
    if (domain.isEmpty())
        return false;
    // An empty piece means two dots in a row or a dot at the start. A domain without a dot is
    // accepted.
    for (const QString& piece : domain.split(u'.'))
        if (piece.isEmpty() || !allowed(piece))
            return false;
    return true;
}

QString GUIDToHex(const TGUID& g)
{
    // Fixed widths with leading zeros give 8 + 4 + 4 + 16 = 32 upper-case digits without braces or
    // dashes, the layout HexToGUID reads by position.
    QString r = QString::asprintf("%.8X%.4X%.4X", unsigned(g.D1), unsigned(g.D2), unsigned(g.D3));
    for (uint8_t b : g.D4)
        r += QString::asprintf("%.2X", unsigned(b));
    return r;
}

TGUID HexToGUID(const QString& AHex)
{
    // Positions count from 1 and the $ marks the digits as hexadecimal. Braces or dashes in AHex
    // would shift the parts, so it must have the layout of GUIDToHex.
    auto part = [&](int pos, int len) { return uint64_t(StrToInt64(u'$' + Copy1(AHex, pos, len))); };
    TGUID g;
    g.D1 = uint32_t(part(1, 8));
    g.D2 = uint16_t(part(9, 4));
    g.D3 = uint16_t(part(13, 4));
    for (int k = 0; k < 8; ++k)
        g.D4[k] = uint8_t(part(17 + 2 * k, 2));
    return g;
}

int CompMaxLineLength(const QString& S, int AMaxLength, const QString& ABreakChars, bool AHardBreak)
{
    // This test comes first because the ones below read S[AMaxLength], which exists only in a
    // longer text.
    if (S.size() <= AMaxLength)
        return S.size();
    if (AMaxLength <= 0)
        return 0;
    // The character just past the limit is a break, so the full width can be used; the break
    // itself begins the rest.
    if (InSet(S[AMaxLength], ABreakChars))
        return AMaxLength;
    // Otherwise the last break within the limit ends the line and is counted in it: "ab cd" with a
    // limit of 4 and a space as break gives 3.
    for (int p = AMaxLength; p >= 1; --p)
        if (InSet(S[p - 1], ABreakChars))
            return p;
    // No break at all: cut at the limit, or return 0 to say that no line can be formed.
    return AHardBreak ? AMaxLength : 0;
}

int CompMinLinesCount(const QString& S, int AMaxLength, const QString& ABreakChars, bool AHardBreak)
{
    if (AMaxLength <= 0)
        return 0;
    int count = 0;
    QString rest = S;
    while (!rest.isEmpty()) {
        const int len = CompMaxLineLength(rest, AMaxLength, ABreakChars, AHardBreak);
        // The text cannot be divided to this width, which is reported as the largest int so that a
        // comparison with an allowed number of lines fails.
        if (len <= 0)
            return std::numeric_limits<int32_t>::max();
        ++count;
        // A break left at the start of the rest counts as text: "ab cd" with a width of 2 divides
        // into "ab", " " and "cd", three lines.
        rest = rest.mid(len);
    }
    return count;
}

QString HbStrReplace(const QString& S, const QString& AOld, const QString& ANew, THbStrReplaceFlags AFlags)
{
    if (AOld.isEmpty())
        return S;
    // Has to agree with the flag given to StringReplace; otherwise the repeat loop could go on
    // finding a match that the replacement does not touch.
    const Qt::CaseSensitivity cs = AFlags.Contains(srfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    TReplaceFlags f = 0;
    if (AFlags.Contains(srfIgnoreCase))
        f |= rfIgnoreCase;
    if (AFlags.Contains(srfReplaceAll))
        f |= rfReplaceAll;
    if (!AFlags.Contains(srfRepeat))
        return StringReplace(S, AOld, ANew, f);
    // Each pass would bring the searched text back, so such a replacement is refused before the
    // loop.
    if (ANew.contains(AOld, cs))
        throw EArgumentException(
            QStringLiteral("HbStrReplace: the replacement '%1' contains '%2' and would be repeated for ever")
                .arg(ANew, AOld));
    QString r = S;
    // Repeats because a replacement can form a new match: four spaces with two replaced by one
    // become two after the first full pass and one after the second.
    do
        r = StringReplace(r, AOld, ANew, f);
    while (r.contains(AOld, cs));
    return r;
}

// ---------------------------------------------------------------- words

namespace {

// Start positions (1-based) and lengths of the words.
struct WordSpan {
    int pos;
    int len;
};

QList<WordSpan> Words(const QString& S, const QString& ADelimiters, bool AMultiple)
{
    QList<WordSpan> words;
    const int n = S.size();
    // In this mode a run of delimiters counts as one and no word is empty: "a,,b" gives words at 1
    // and 4. In the other mode each delimiter ends a word, so the same text has an empty word at 3
    // as well.
    if (AMultiple) {
        int i = 0;
        while (i < n) {
            while (i < n && InSet(S[i], ADelimiters))
                ++i;
            if (i >= n)
                break;
            int j = i;
            while (j < n && !InSet(S[j], ADelimiters))
                ++j;
            words.append({i + 1, j - i});
            i = j;
        }
        return words;
    }
    if (n == 0)
        return words;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (InSet(S[i], ADelimiters)) {
            words.append({start + 1, i - start});
            start = i + 1;
        }
    }
    // A delimiter at the end adds no empty last word: "a," has one word.
    if (start < n)
        words.append({start + 1, n - start});
    return words;
}

} // namespace

int WordCount(const QString& S, const QString& ADelimiters, bool AMultiple)
{
    return int(Words(S, ADelimiters, AMultiple).size());
}

int WordPosition(int N, const QString& S, const QString& ADelimiters, bool AMultiple)
{
    const QList<WordSpan> words = Words(S, ADelimiters, AMultiple);
    // 0 stands both for a number out of range and for an empty word; ExtractWord likewise returns
    // an empty string in both cases.
    if (N < 1 || N > words.size() || words[N - 1].len == 0)
        return 0;
    return words[N - 1].pos;
}

QString ExtractWord(int N, const QString& S, const QString& ADelimiters, bool AMultiple)
{
    const QList<WordSpan> words = Words(S, ADelimiters, AMultiple);
    if (N < 1 || N > words.size())
        return QString();
    return S.mid(words[N - 1].pos - 1, words[N - 1].len);
}

int FindWord(const QString& AWord, const QString& S, const QString& ADelimiters, int AFlags)
{
    // Flag 1 takes runs of delimiters as one, flag 2 makes the comparison case-sensitive; without
    // it case is ignored.
    const bool multiple = (AFlags & 1) != 0;
    const Qt::CaseSensitivity cs = (AFlags & 2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Empty words are passed over, so searching for an empty AWord gives 0.
    for (const WordSpan& w : Words(S, ADelimiters, multiple))
        if (w.len > 0 && QStringView(S).mid(w.pos - 1, w.len).compare(AWord, cs) == 0)
            return w.pos;
    return 0;
}

int FindNextWordStartPos(int APos, const QString& S, const QString& ADelimiters)
{
    const int n = S.size();
    if (APos >= n)
        return n;
    // Leaves the current word, then the delimiters after it: from 1 in "ab cd" the result is 4.
    // When no further word follows, the result is one past the end.
    int p = qMax(APos, 1);
    while (p <= n && !InSet(S[p - 1], ADelimiters))
        ++p;
    while (p <= n && InSet(S[p - 1], ADelimiters))
        ++p;
    return p;
}

int FindPriorWordStartPos(int APos, const QString& S, const QString& ADelimiters)
{
    // Starts one to the left, so from the middle of a word it finds that word's start and from its
    // start the word before: in "ab cd" position 5 gives 4, and 4 gives 1.
    int p = qMin(APos - 1, int(S.size()));
    while (p >= 1 && InSet(S[p - 1], ADelimiters))
        --p;
    while (p >= 1 && !InSet(S[p - 1], ADelimiters))
        --p;
    // The loops stop one before the word; the lower bound of 1 covers a position at or before the
    // start of the text.
    return qMax(p + 1, 1);
}

// ---------------------------------------------------------------- dictionary

QString THbLanguageResourcesDictionary::Find(const QString& AKey, const QString& ADefault)
{
    auto it = FDictionary.constFind(AKey);
    return it == FDictionary.constEnd() ? ADefault : it.value();
}

QString THbLanguageResourcesDictionary::GetItems(const QString& AKey)
{
    auto it = FDictionary.constFind(AKey);
    // Unlike Find, which returns a default, a missing key raises here.
    if (it == FDictionary.constEnd())
        throw EListError(QStringLiteral("Item not found"));
    return it.value();
}

void THbLanguageResourcesDictionary::SetItems(const QString& AKey, const QString& AValue)
{
    FDictionary.insert(AKey, AValue);
}

void THbLanguageResourcesDictionary::LoadFromFile(const QString& AFileName)
{
    TFileStream fs(AFileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(fs);
}

void THbLanguageResourcesDictionary::LoadFromStream(TStream& AStream)
{
    // Reads from the current position, so a caller may have consumed a part of the stream before.
    LoadFromBytes(AStream.ReadBytes(AStream.Size() - AStream.Position()));
}

void THbLanguageResourcesDictionary::LoadFromBytes(const QByteArray& AData)
{
    // A byte order mark decides the encoding: UTF-8, UTF-16 little-endian or big-endian. Without a
    // mark the bytes are taken as ANSI text.
    QString text;
    if (AData.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(AData.mid(3));
    else if (AData.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(AData.constData() + 2), (AData.size() - 2) / 2);
    else if (AData.startsWith("\xFE\xFF")) {
        // The bytes of each pair are exchanged to reach the order that the little-endian branch
        // reads directly; a single byte left at the end is ignored.
        QByteArray swapped = AData.mid(2);
        for (int i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(swapped.constData()), swapped.size() / 2);
    } else
        text = AnsiToString(AData);
    for (const QString& line : SplitLines(text)) {
        // The first = divides the line, so a value may contain more of them. A line without one is
        // stored whole under the empty key.
        const int eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq);
        const QString value = eq < 0 ? line : line.mid(eq + 1);
        // A literal # or $ in a value must be doubled in the data. The dictionary is not cleared
        // before loading: a later line replaces an earlier one with the same key, and if a bad
        // code raises, the lines before it stay loaded.
        FDictionary.insert(key, StringWithCodeStrToString(value));
    }
}

// ---------------------------------------------------------------- conversion group

QString THbStringConversionGroup::Execute(const QString& AText)
{
    QString r = AText;
    // Each conversion works on the result of the one before, so the order of FList matters; an
    // empty list returns the text as it is.
    for (const auto& item : FList)
        r = item->Execute(r);
    return r;
}

// ---------------------------------------------------------------- TextDivide

QString TextDivide(const QString& AText, int AMaxLength, uint16_t AMaxLines)
{
    // a zero length would cut empty lines for ever
    if (AMaxLength <= 0 || AText.size() <= AMaxLength)
        return AText;
    QStringList lines = SplitLines(AText);
    for (int i = 0; i < lines.size(); ++i) {
        // AMaxLines limits the lines that are cut, not the size of the result. "abcdefg" with a
        // length of 3 and AMaxLines 1 gives "abc" and "defg"; with 0, meaning no limit, it gives
        // "abc", "def" and "g".
        if (AMaxLines != 0 && i >= AMaxLines)
            break;
        if (lines[i].size() > AMaxLength) {
            // The rest is inserted before the line is shortened, since it is taken from the full
            // line; the next turn of the loop cuts it further.
            lines.insert(i + 1, lines[i].mid(AMaxLength));
            lines[i].truncate(AMaxLength);
        }
    }
    return lines.join(CrLf);
}

// ---------------------------------------------------------------- THbTextDivide

namespace {

QStringList& DefaultSeparators()
{
    // A reference to this list is returned, and DivideStringsSetDefault overwrites it through that
    // reference for later calls in the whole program.
    static QStringList s{QStringLiteral("-"), QStringLiteral("/")};
    return s;
}

QList<QChar>& DefaultWhites()
{
    static QList<QChar> s{u' ', u'\r', u'\n'};
    return s;
}

// Divides one line (longer than ALineLength) into pieces; ABudget >= 1.
void DivideLine(const QString& L, int LL, const QStringList& seps, const QList<QChar>& whites, int CB, int M,
                int ABudget, QStringList& out, int& pieces)
{
    const int n = L.size();
    auto at = [&](int p) { return L[p - 1]; };  // 1-based
    auto isWhite = [&](int p) { return whites.contains(at(p)); };
    auto trimWhites = [&](QString s) {
        while (!s.isEmpty() && whites.contains(s.back()))
            s.chop(1);
        return s;
    };
    pieces = 0;
    int e = 0;
    for (;;) {
        // e is the number of characters already used and f the position where the piece would
        // nominally end, so f also counts from 1.
        const int f = e + LL;
        // forward break
        int g = -1;
        // Looks for the first break from the nominal end up to the margin beyond it; a piece may
        // therefore be longer than LL.
        for (int p = qMax(f, 1); p <= qMin(f + M, n) && g < 0; ++p) {
            if (isWhite(p)) {
                g = p;
                break;
            }
            for (const QString& sep : seps) {
                if (sep.isEmpty() || QStringView(L).mid(p - 1, sep.size()) != sep)
                    continue;
                g = p;
                // A run of the same one-character separator, such as "---", stays together at the
                // end of the piece.
                if (sep.size() == 1)
                    while (g + 1 <= n && at(g + 1) == sep[0])
                        ++g;
                break;
            }
        }
        const bool forwardFound = g >= 0;
        // With no forward break the end of the line stands in for it, so a short remainder is
        // taken whole when it is close enough.
        if (!forwardFound)
            g = n;
        // backward break
        int h = e;
        const int limit = qMin(f - 1, n);
        for (int p = limit; p > e && p >= 1; --p) {
            if (isWhite(p)) {
                h = qMax(h, p);
                break;
            }
        }
        for (const QString& sep : seps) {
            if (sep.isEmpty())
                continue;
            const int idx = limit <= 0 ? -1 : int(L.left(limit).lastIndexOf(sep));
            if (idx < 0)
                continue;
            int p = idx + 1;
            if (sep.size() == 1)
                while (p - 1 >= 1 && at(p - 1) == sep[0])
                    --p;
            if (p >= e)
                h = qMax(h, p);
        }
        // Compares how far the two breaks lie from the nominal end, with CB extra characters
        // allowed forward. For "aaa bbb ccc" and LL 5, g is 8 and h is 4: with CB 0, 3 <= 1 fails
        // and the piece is "aaa"; with CB 2, 1 <= 1 holds and it is "aaa bbb".
        int brk = (g - f - CB <= f - h) ? g : h;
        if (brk <= e) {
            // no usable break before the nominal end: take the forward break
            // when the margin holds one, else cut the word at the nominal end
            brk = forwardFound ? g : f;
        }
        brk = qMin(brk, n);
        // The white character at the break belongs to this piece and is trimmed off here, so it
        // does not begin the next one.
        out << trimWhites(L.mid(e, brk - e));
        ++pieces;
        e = brk;
        if (e >= n)
            break;
        // Once the budget is used up the remainder is added uncut as one more piece, so the list
        // can hold ABudget + 1 pieces and no text is lost.
        if (pieces >= ABudget) {
            out << L.mid(e);
            ++pieces;
            break;
        }
    }
}

} // namespace

void THbTextDivide::DivideStringsSetDefault(const QStringList& ASeparators) { DefaultSeparators() = ASeparators; }
void THbTextDivide::DivideWhiteStringsSetDefault(const QList<QChar>& ASeparators) { DefaultWhites() = ASeparators; }
QStringList THbTextDivide::DivideStringsDefault() { return DefaultSeparators(); }
QList<QChar> THbTextDivide::DivideWhiteStringsDefault() { return DefaultWhites(); }

QStringList THbTextDivide::DivideAproxToArray(const QString& AText, int ALineLength, int ACharsBalance, int AMargin,
                                              int ADivideLineCount)
{
    return DivideAproxToArray(AText, ALineLength, DefaultSeparators(), ACharsBalance, AMargin, ADivideLineCount);
}

QStringList THbTextDivide::DivideAproxToArray(const QString& AText, int ALineLength, const QStringList& ASeparators,
                                              int ACharsBalance, int AMargin, int ADivideLineCount)
{
    QStringList out;
    // Only CR LF separates lines here; a lone CR or LF stays in its line, where the initial
    // default white characters make it a possible break.
    const QStringList lines = AText.split(CrLf);
    if (ALineLength < 1) {
        // no width to divide into: the lines as they are
        return lines;
    }
    // A margin of 0 means a full line length, so a piece can reach up to twice ALineLength when
    // its break lies that far.
    const int margin = AMargin == 0 ? ALineLength : AMargin;
    int budget = ADivideLineCount == 0 ? 65535 : ADivideLineCount;
    const QList<QChar> whites = DefaultWhites();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.size() <= ALineLength) {
            out << line;
            --budget;
        } else {
            int pieces = 0;
            // DivideLine needs a budget of at least 1, which a negative ADivideLineCount would not
            // give.
            DivideLine(line, ALineLength, ASeparators, whites, ACharsBalance, margin, qMax(budget, 1), out, pieces);
            budget -= pieces;
        }
        // The budget is spent: the remaining lines go out undivided as one last entry, joined by
        // their breaks.
        if (budget <= 0 && i + 1 < lines.size()) {
            out << lines.mid(i + 1).join(CrLf);
            break;
        }
    }
    return out;
}

QString THbTextDivide::DivideAprox(const QString& AText, int ALineLength, int ACharsBalance, int AMargin,
                                   int ADivideLineCount)
{
    return DivideAproxToArray(AText, ALineLength, ACharsBalance, AMargin, ADivideLineCount).join(CrLf);
}

QString THbTextDivide::DivideAprox(const QString& AText, int ALineLength, const QStringList& ASeparators,
                                   int ACharsBalance, int AMargin, int ADivideLineCount)
{
    return DivideAproxToArray(AText, ALineLength, ASeparators, ACharsBalance, AMargin, ADivideLineCount).join(CrLf);
}

// ---------------------------------------------------------------- THbTextFormater

THbTextFormater::THbTextFormater() = default;

void THbTextFormater::SetMaxLength(int v)
{
    FMaxLengths = {v};
    // Callers that want a fixed number of lines must set this flag after SetMaxLength, since it is
    // cleared here.
    FMaxCountDefined = false;
}

void THbTextFormater::SetMaxLengths(const QList<int>& AValues, bool AMaxCoundDefined)
{
    FMaxLengths = AValues;
    // When true, the number of widths is also the greatest number of lines; when false, the last
    // width repeats for further lines.
    FMaxCountDefined = AMaxCoundDefined;
}

void THbTextFormater::SetMaxLengths(int AMaxLength, int ACount)
{
    FMaxLengths.clear();
    for (int i = 0; i < ACount; ++i)
        FMaxLengths << AMaxLength;
}

QString THbTextFormater::WrapLine(const QString& L, int m, int& ARestStart) const
{
    const int n = L.size();
    // -1 means no limit. ARestStart is the zero-based index where the next line begins, and the
    // length of the line means nothing is left.
    if (m == -1 || n <= m) {
        ARestStart = n;
        return L;
    }
    if (m < 0)
        m = 0;
    if (!FWordWrap) {
        ARestStart = m;
        return L.left(m);
    }
    // Starts one character past the width, because a character that is deleted at the break takes
    // no room: "ab cd" with width 2 breaks at the space and gives "ab", the rest being "cd".
    for (int p = m + 1; p >= 1; --p) {
        const QChar c = L[p - 1];
        if (FCharsDivideAndDelete.contains(c)) {
            ARestStart = p;
            // A break inside the width keeps its character unless lines are trimmed: width 4 gives
            // "ab " or "ab".
            if (p == m + 1 || FTrimRightLines)
                return L.left(p - 1);
            return L.left(p);
        }
        // This character stays on the line, so it must lie within the width.
        if (p <= m && FCharsDivideAfter.contains(c)) {
            ARestStart = p;
            return L.left(p);
        }
    }
    // No place to break: the word is cut at the width.
    ARestStart = m;
    return L.left(m);
}

int THbTextFormater::LineLength(const QString& AText, int AMaxLength)
{
    int rest;
    return int(WrapLine(AText, AMaxLength, rest).size());
}

void THbTextFormater::LoadProcessText(const QString& AText)
{
    // The added break keeps an empty last line that SplitLines alone would drop: "a\r\n" gives "a"
    // and an empty line. An empty text gives one empty line.
    FProcessText = SplitLines(AText + CrLf);
    if (FClearEmptyLastLines)
        while (!FProcessText.isEmpty() && FProcessText.back().isEmpty())
            FProcessText.removeLast();
    FProcessLine = 0;
}

int THbTextFormater::LengthOfLine(int j, bool ASuffixMode) const
{
    if (j < FMaxLengths.size())
        return FMaxLengths[j];
    // With a suffix the widths listed are all the room there is, so lines beyond them get none.
    if (ASuffixMode)
        return 0;
    return FMaxLengths.isEmpty() ? -1 : FMaxLengths.back();
}

// Fills lines from the front of FProcessText until the text or the allowed lines run out and
// leaves the remainder there. The widths 3 and 5 divide "abcdefghij" into "abc", "defgh" and, the
// last width repeating, "ij". AReduceLine names a line to be narrowed by AReduceBy; -1 names none.
QStringList THbTextFormater::Layout(int AMaxLines, bool ASuffixMode, int AReduceLine, int AReduceBy)
{
    QStringList out;
    for (int j = 0;; ++j) {
        if (FProcessText.isEmpty())
            break;
        if (AMaxLines >= 0 && j >= AMaxLines)
            break;
        int m = LengthOfLine(j, ASuffixMode);
        if (j == AReduceLine)
            m = qMax(0, m - AReduceBy);
        QString line = FProcessText.first();
        // Trimmed before wrapping, so that blanks at the end do not spill into a line of their
        // own.
        if (FTrimRightLines)
            line = TrimRight(line);
        int restStart = 0;
        QString piece = WrapLine(line, m, restStart);
        if (FTrimRightLines)
            piece = TrimRight(piece);
        const QString rest = line.mid(restStart);
        // A line of no width stays empty and the text goes on in the next
        // lines; only when every further line has no width either and their
        // number is not limited would the layout never end.
        if (restStart == 0 && !line.isEmpty() && AMaxLines < 0 && j >= FMaxLengths.size() - 1)
            break;
        out << piece;
        // The unused part takes the place of its line, so the next turn goes on with it before the
        // following line.
        if (rest.isEmpty())
            FProcessText.removeFirst();
        else
            FProcessText.first() = rest;
    }
    return out;
}

QStringList THbTextFormater::FormatTextToArray(const QString& AText)
{
    const bool suffixMode = FRestOfTextEnabled && !FRestOfTextSuffix.isEmpty();
    const QString savedDelete = FCharsDivideAndDelete;
    // Puts FCharsDivideAndDelete back on every way out, exceptions included, because a space may
    // be added to it below.
    struct Restore {
        QString& target;
        QString value;
        ~Restore() { target = value; }
    } restore{FCharsDivideAndDelete, savedDelete};

    QString text = AText;
    if (FClearCrLf) {
        // CR LF is reduced before the lone LF; the other way round a pair would become two CRs and
        // later two spaces.
        text.replace(CrLf, QStringLiteral("\r"));
        text.replace(u'\n', u'\r');
        // A break next to a character that may be deleted merges into it, so a space followed by a
        // break gives one space instead of two.
        for (QChar ch : FCharsDivideAndDelete) {
            text.replace(QString(ch) + u'\r', QString(ch));
            text.replace(u'\r' + QString(ch), QString(ch));
        }
        text.replace(u'\r', u' ');
        // The former line breaks are spaces now and must remain places where a line can end.
        if (!FCharsDivideAndDelete.contains(u' '))
            FCharsDivideAndDelete += u' ';
    }
    // Cleared before the early return, so that RestOfText does not give the remainder of an
    // earlier text.
    FProcessText.clear();
    if (text.isEmpty())
        return {};

    const int entries = int(FMaxLengths.size());
    const int maxLines = (suffixMode || FMaxCountDefined) ? entries : -1;
    LoadProcessText(text);
    QStringList lines = Layout(maxLines, suffixMode, -1, 0);
    // The suffix is used only when text is left over. Without suffix mode the remainder stays in
    // FProcessText for RestOfText.
    if (!suffixMode || FProcessText.isEmpty())
        return lines;

    // the suffix in the last k lines, k growing until it fits
    const QStringList textRest = FProcessText;
    QStringList suffixLines;
    int k = 0;
    bool fits = false;
    for (k = 1; k <= entries; ++k) {
        const QList<int> saved = FMaxLengths;
        // Tries the suffix against the last k widths alone; the full list is put back before the
        // result is judged.
        FMaxLengths = saved.mid(entries - k);
        FProcessText = SplitLines(FRestOfTextSuffix + CrLf);
        suffixLines = Layout(k, true, -1, 0);
        fits = FProcessText.isEmpty();
        FMaxLengths = saved;
        if (fits)
            break;
    }
    if (!fits) {
        if (FRestOfTextSizeExceedsAction == seaException) {
            // The trial replaced the working text with the suffix; the remainder of the real text
            // is restored so that RestOfText still works after the exception.
            FProcessText = textRest;
            throw Exception(QStringLiteral("Text: %s exceeds all free space."), {FRestOfTextSuffix});
        }
        // The suffix is too long even for all the lines: it takes them from the first one and its
        // surplus is dropped.
        k = entries;
    }
    const int first = entries - k;
    const QString firstSuffix = suffixLines.value(0);
    // Room for the suffix and, if the line is wider than that, one more for the space before it.
    // With widths 5 and 5 and the suffix "..", the last line gives up 3 and keeps 2 for text.
    int reduce = int(firstSuffix.size());
    if (FMaxLengths.value(first) - reduce > 0)
        ++reduce;
    // The text is laid out again from the start, now with the shortened line. "aaaaabbbbbcc"
    // without break characters then gives "aaaaa" and "bb ..", leaving "bbbcc" as the rest.
    LoadProcessText(text);
    QStringList result = Layout(first + 1, true, first, reduce);
    // The text may end before the suffix line, which must exist for the access below.
    while (result.size() < first + 1)
        result << QString();
    QString& target = result[first];
    target = target.isEmpty() ? firstSuffix : target + u' ' + firstSuffix;
    for (int i = 1; i < suffixLines.size(); ++i)
        result << suffixLines[i];
    return result;
}

QString THbTextFormater::FormatText(const QString& AText) { return FormatTextToArray(AText).join(CrLf); }

QString THbTextFormater::FormatText(const QString& AText, int AMaxLength)
{
    // The width stays set after the call and applies to later calls without one.
    SetMaxLength(AMaxLength);
    return FormatText(AText);
}

QString THbTextFormater::FormatText(const QStringList& AText) { return FormatText(AText.join(CrLf)); }

QString THbTextFormater::FormatText(const QString& AText, int AMaxLength, bool AMaxCountDefined)
{
    SetMaxLength(AMaxLength);
    // Must follow SetMaxLength, which clears the flag.
    FMaxCountDefined = AMaxCountDefined;
    return FormatText(AText);
}

QStringList THbTextFormater::FormatTextToArray(const QString& AText, int AMaxLength, bool AMaxCountDefined)
{
    SetMaxLength(AMaxLength);
    FMaxCountDefined = AMaxCountDefined;
    return FormatTextToArray(AText);
}

QString THbTextFormater::FormatText(const QString& AText, int AMaxLength, THbFormatTextFlags AFlags)
{
    SetMaxLength(AMaxLength);
    FMaxCountDefined = AFlags.Contains(ftfMaxCountDefined);
    // This setting is changed for one call and put back on success and on failure; the width and
    // the count flag stay as set here.
    const bool saved = FClearCrLf;
    FClearCrLf = AFlags.Contains(ftfClearCRLF);
    try {
        QString r = FormatText(AText);
        FClearCrLf = saved;
        return r;
    } catch (...) {
        FClearCrLf = saved;
        throw;
    }
}

int THbTextFormater::LinesCount(const QString& AText, bool AWithRestOfText, int AMaxLength)
{
    // A negative AMaxLength keeps the widths set before.
    if (AMaxLength >= 0)
        SetMaxLength(AMaxLength);
    // Counts by really formatting the text, so the remainder of an earlier call is replaced.
    const int n = int(FormatTextToArray(AText).size());
    // The remainder adds one line, whatever its own length.
    return n + ((AWithRestOfText && HasRestOfText()) ? 1 : 0);
}

QString THbTextFormater::RestOfText() { return FProcessText.join(CrLf); }
