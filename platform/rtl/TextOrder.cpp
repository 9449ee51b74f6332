#include "platform/rtl/TextOrder.h"
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <memory>

namespace {

// One collator per letter-case setting and thread (a collator is not shared between threads).
QCollator& Collator(bool noCase)
{
    thread_local std::unique_ptr<QCollator> collators[2];
    std::unique_ptr<QCollator>& c = collators[noCase ? 1 : 0];
    if (!c) {
        c = std::make_unique<QCollator>(QLocale(QLocale::Polish, QLocale::Poland));
        c->setCaseSensitivity(noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        c->setNumericMode(false);
        c->setIgnorePunctuation(false);
    }
    return *c;
}

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

} // namespace

unsigned TextOrderClasses(const QString& text)
{
    // branch-free over the characters (sorts classify every text of a column)
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    unsigned lower = 0, upper = 0, other = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned u = p[i].unicode();
        const unsigned isLower = (u - 'a') < 26u;
        const unsigned isUpper = (u - 'A') < 26u;
        const unsigned plain = ((u - '0') < 10u) | (u == ' ') | isLower | isUpper;
        lower |= isLower;
        upper |= isUpper;
        other |= plain ^ 1u;
    }
    return (lower ? unsigned(tocLower) : 0u) | (upper ? unsigned(tocUpper) : 0u) | (other ? unsigned(tocOther) : 0u);
}

bool TextOrderByCodePoint(unsigned classes, bool noCase)
{
    if (classes & tocOther)
        return false;
    // with regard to case the collation puts "a" before "B" before "b":
    // code points agree only while one case is present
    return noCase || (classes & (tocLower | tocUpper)) != (tocLower | tocUpper);
}

int CompareTextOrder(const QString& a, const QString& b, bool noCase)
{
    if (TextOrderByCodePoint(TextOrderClasses(a) | TextOrderClasses(b), noCase))
        return Sign(QString::compare(a, b, noCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
    return Sign(Collator(noCase).compare(a, b));
}

bool TextOrderByPlainKey(unsigned classes, bool noCase) { return !noCase && !(classes & tocOther); }

void AppendTextOrderPlainKey(const QString& text, std::string& out)
{
    // the folded text, a 0 byte below every character, then one byte a
    // character: 1 for an upper-case letter, 0 for anything else (lower case first)
    const qsizetype n = text.size();
    const size_t at = out.size();
    out.resize(at + size_t(2 * n + 1));
    char* folded = out.data() + at;
    char* cases = folded + n + 1;
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = char(p[i].unicode());
        const bool upper = (unsigned(c) - 'A') < 26u;
        folded[i] = upper ? char(c + ('a' - 'A')) : c;
        cases[i] = upper ? 1 : 0;
    }
    folded[n] = 0;
}

int CompareTextOrderPlainKeys(const QString& a, const QString& b)
{
    const qsizetype na = 2 * a.size() + 1, nb = 2 * b.size() + 1;
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = TextOrderPlainKeyByte(a, i), y = TextOrderPlainKeyByte(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

QCollatorSortKey TextOrderKey(const QString& text, bool noCase) { return Collator(noCase).sortKey(text); }
