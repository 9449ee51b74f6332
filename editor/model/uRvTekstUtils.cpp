/*
 * Checks, formats and cleans short texts and numbers for fixed-width places, and opens the
 * progress view. The routines keep no state and mostly work alone. What they share is the
 * thousands separator, read from the format settings at each call, and the language tables behind
 * the four character tests. FormatLS only parses its text and leaves the layout to FormatL.
 */
#include "editor/model/uRvTekstUtils.h"

#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QtGlobal>
#include <cstdio>

namespace {

QChar ThousandSep() { return FormatSettings().ThousandSeparator; }

// Each table holds the characters of both sets: 26 to 91 the first, 92 to
// 123 the second (1-based positions). None is ever filled.
const QByteArray& LangTable(int table)
{
    static const QByteArray kTables[10];
    static const QByteArray kEmpty;
    // An index outside 0 to 9 gets the empty table, so the callers need no range check of their
    // own.
    return table >= 0 && table < 10 ? kTables[table] : kEmpty;
}

bool InTable(char c, int table, int from, int to)
{
    const QByteArray& t = LangTable(table);
    // The size of the table also bounds the loop, so a short or empty table is not read past its
    // end.
    for (int i = from; i <= to && i <= t.size(); ++i)
        if (t[i - 1] == c)
            return true;
    return false;
}

}  // namespace

bool CheckMask(const QString& mask, const QString& text)
{
    if (text.size() < mask.size())
        return false;
    // With the mask "009" the text "12 " passes and "1 2" fails, because its blank meets a "0".
    for (int i = int(mask.size()) - 1; i >= 0; --i) {
        QChar m = mask[i], c = text[i];
        bool ok = false;
        if (m == u'0')
            ok = c.isDigit() || c == ThousandSep();
        else if (m == u'9')
            ok = c.isDigit() || c == u' ' || c == ThousandSep() || c == QChar(0);
        else if (m == u'?')
            ok = c != QChar(0);
        if (!ok)
            return false;
    }
    return true;
}

QString FormatLong(int width, int64_t number)
{
    // At width 7 the number 1234567 takes 9 characters when grouped, so the plain 7 digits are
    // used.
    QString s = FormatFloat(QStringLiteral(",0"), double(number));
    if (s.size() < width)
        s = QString(width - s.size(), u' ') + s;
    if (s.size() > width)
        s = FormatFloat(QStringLiteral("0"), double(number));
    return s.left(std::max(width, 0));
}

QString FormatL(int width, int decimals, double number)
{
    QString s = QString::asprintf("%*.*f", width, std::max(decimals, 0), number);
    // The output holds at most one point, so the replacement can only reach the decimal mark.
    if (decimals > 0)
        s.replace(u'.', u',');
    if (s.size() > width) {
        int from = std::max<int>(int(s.size()) - width - 1, 1);
        s = u'?' + s.mid(from - 1, std::max(width - 1, 0));
    }
    return s;
}

QString FormatLS(const QString& text, int width, int decimals)
{
    // The run-time reading takes the longest leading number and ignores the rest.
    QByteArray b = text.trimmed().toLatin1();
    double v = 0;
    // sscanf returns 0 or EOF when no number leads the text; both end as 0.
    if (std::sscanf(b.constData(), "%lf", &v) != 1)
        v = 0;
    return FormatL(width, decimals, v);
}

bool IsNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    QString t = text.mid(i);
    t.replace(u',', u'.');
    if (t.isEmpty())
        return false;
    bool ok = false;
    // A comma turned into a point still makes toInt fail, so "12,5" is refused.
    t.toInt(&ok);
    // toInt skips white space at both ends, so it is this test of the end characters that refuses
    // "12 ".
    return ok && !t.front().isSpace() && !t.back().isSpace();
}

bool TylkoLiczba(const QString& text)
{
    bool digit = false;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c != u' ' && c != u',' && c != u'.' && c != QChar(0))
            return false;
    }
    return digit;
}

QString OdczytajLiczbeZLancucha(const QString& text, int start, int count, int maximum)
{
    QString r;
    if (start < 1)
        return r;
    // In "AB12-34" start 3 and count 5 cover "12-34" and give "1234", or "123" with maximum 3.
    for (int i = start - 1; i < text.size() && i < start - 1 + count && r.size() < maximum; ++i)
        if (text[i] >= u'0' && text[i] <= u'9')
            r += text[i];
    return r;
}

QString UsunZbedneSpacje(const QString& text)
{
    QString r;
    for (QChar c : text) {
        if (c == QChar(0))
            c = u' ';
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r += c;
    }
    // The loop has left no run of blanks, so one removal at each end is enough.
    if (r.startsWith(u' '))
        r.remove(0, 1);
    if (r.endsWith(u' '))
        r.chop(1);
    return r;
}

int WydzielLinieTekstu(const QString& text, int width)
{
    if (text.size() <= width)
        return int(text.size());
    // The blank belongs to the line: "Jan ma kota" at width 6 gives 4, since the blank in position
    // 7 is not looked at.
    for (int i = width; i >= 1; --i)
        if (text[i - 1] == u' ')
            return i;
    return width;
}

bool IsLang1(char c, int table) { return InTable(c, table, 26, 91); }
bool IsLang2(char c, int table) { return InTable(c, table, 92, 123); }

bool HasLang1(const QByteArray& text, int table)
{
    for (int i = int(text.size()) - 1; i >= 0; --i)
        if (IsLang1(text[i], table))
            return true;
    return false;
}

bool HasLang2(const QByteArray& text, int table)
{
    for (int i = int(text.size()) - 1; i >= 0; --i)
        if (IsLang2(text[i], table))
            return true;
    return false;
}

IPtr<IProgressView> CreateProgressView(const QString& caption, const QString& text, void* owner)
{
    (void)owner;
    IPtr<IProgressView> view = ServiceLocator::GetService<IProgressView>();
    // Caption and text go in before Show, so the view does not come up without them.
    view->SetTitle(caption);
    view->SetInfoText(text);
    view->Show();
    return view;
}
