/*
 * Supplies stateless helpers for text, file paths and rounding that other runtime code such as the
 * ini reader builds on. Positions in Pos1 and Copy1 count from 1, and 0 means not found. The path
 * functions share LastDelimiter and ExtDot, and Round and Trunc share one range check before
 * converting to integer.
 */
#include "platform/rtl/Misc.h"
#include "platform/rtl/Exceptions.h"
#include <cmath>

int Pos1(const QString& sub, const QString& s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    // indexOf gives -1 for no match, which the +1 turns into 0. Pos1("b", "abcb", 3) returns 4,
    // counted from the start of the string.
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString Copy1(const QString& s, int index, int count)
{
    const qsizetype len = s.size();
    // An index below 1 starts at the first character without shortening the count; one past the
    // end gives an empty result.
    qsizetype start = index < 1 ? 0 : std::min<qsizetype>(qsizetype(index) - 1, len);
    if (count < 0)
        count = 0;
    // Limits the count to what is left: Copy1("hello", 4, 10) gives "lo".
    qsizetype n = std::min<qsizetype>(count, len - start);
    return s.mid(start, n);
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
int CompareText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

// Changes only a to z; accented letters stay, unlike in AnsiUpperCase.
QString UpperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString AnsiUpperCase(const QString& s) { return s.toUpper(); }
QString AnsiLowerCase(const QString& s) { return s.toLower(); }

// Strips every code unit up to U+0020, so tabs and line breaks go too, but a no-break space stays.
QString Trim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] <= u' ') ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] <= u' ') --e;
    return s.left(e);
}

QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags)
{
    // An empty pattern would match everywhere without moving forward, and the loop would not end.
    if (oldPattern.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString r;
    qsizetype from = 0;
    while (true) {
        qsizetype at = s.indexOf(oldPattern, from, cs);
        if (at < 0)
            break;
        r += QStringView(s).mid(from, at - from);
        r += newPattern;
        // Continues behind the match in the source text, so inserted text is not searched again:
        // replacing "a" by "aa" in "aa" gives "aaaa".
        from = at + oldPattern.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    r += QStringView(s).mid(from);
    return r;
}

QString QuotedStr(const QString& s, QChar quote)
{
    QString r = s;
    // Doubles inner quotes so that AnsiDequotedStr can tell them from the closing one: it's
    // becomes 'it''s'.
    r.replace(quote, QString(2, quote));
    return quote + r + quote;
}

QString AnsiDequotedStr(const QString& s, QChar quote)
{
    if (s.isEmpty() || s[0] != quote)
        return s;
    QString r;
    qsizetype i = 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                r += quote;
                i += 2;
                continue;
            }
            // A single quote closes the text, and whatever follows it is dropped: 'ab'cd gives ab.
            ++i;
            break;
        }
        r += s[i++];
    }
    // the original keeps the text as it was when it runs to the end without
    // a proper closing quote
    bool atEnd = i >= s.size();
    // An unclosed 'ab is returned unchanged, and so is ''x, where nothing stood between the
    // quotes.
    if ((r.isEmpty() || atEnd) && s.back() != quote)
        return s;
    return r;
}

bool IsPathDelimiter(QChar c) { return c == u'/' || c == u'\\'; }

namespace {
qsizetype LastDelimiter(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]))
            return i;
    // With -1 the callers' +1 gives 0, so a path without delimiter is all file name and has an
    // empty directory part.
    return -1;
}

// Index of the extension's dot in the file-name part, or -1.
qsizetype ExtDot(const QString& path)
{
    // Dots in directory names do not count: "a.b/c" has no extension. In ".profile" the whole name
    // is the extension.
    qsizetype d = LastDelimiter(path);
    for (qsizetype i = path.size() - 1; i > d; --i)
        if (path[i] == u'.')
            return i;
    return -1;
}
} // namespace

QString IncludeTrailingPathDelimiter(const QString& path)
{
    if (!path.isEmpty() && IsPathDelimiter(path.back()))
        return path;
    // Adds a backslash only if the path uses backslashes alone; mixed paths and those without a
    // delimiter get '/'.
    bool windows = path.contains(u'\\') && !path.contains(u'/');
    return path + (windows ? u'\\' : u'/');
}

QString ExtractFileName(const QString& path) { return path.mid(LastDelimiter(path) + 1); }
QString ExtractFilePath(const QString& path) { return path.left(LastDelimiter(path) + 1); }

QString ExtractFileExt(const QString& path)
{
    qsizetype dot = ExtDot(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString ChangeFileExt(const QString& path, const QString& ext)
{
    qsizetype dot = ExtDot(path);
    // The new extension must bring its own dot; an empty one removes the old.
    return (dot < 0 ? path : path.left(dot)) + ext;
}

namespace {
void CheckInt64(double value)
{
    // The bounds are 2^63 and -2^63, both exact as doubles; only the lower one fits int64_t. The
    // test must come before the cast, which is undefined out of range.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
}
} // namespace

int64_t Round(double value)
{
    double r = std::round(value);  // halves away from zero
    // Exact halves go to the even neighbour: 2.5 first becomes 3, is odd and steps back to 2; 3.5
    // stays 4, and -2.5 gives -2.
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, value);
    CheckInt64(r);
    return int64_t(r);
}

int64_t Trunc(double value)
{
    double t = std::trunc(value);
    CheckInt64(t);
    return int64_t(t);
}

// Keeps the sign of the value: -1.25 gives -0.25.
double Frac(double value) { return value - std::trunc(value); }
