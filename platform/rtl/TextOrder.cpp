#include "platform/rtl/TextOrder.h"
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <emmintrin.h>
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
    // eight characters a step, branch-free (sorts classify every text of a
    // column); the units biased by 0x8000 so that signed compares tell ranges
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    __m128i lowerAny = _mm_setzero_si128(), upperAny = lowerAny, otherAny = lowerAny;
    if (n >= 8) {
        const __m128i bias = _mm_set1_epi16(short(0x8000));
        const auto below = [&](__m128i v, unsigned from, unsigned count) {
            // (v - from) < count, unsigned
            const __m128i d = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(short(from))), bias);
            return _mm_cmplt_epi16(d, _mm_set1_epi16(short(0x8000u + count)));
        };
        const __m128i space = _mm_set1_epi16(' ');
        for (; n - i >= 8; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i lower = below(v, 'a', 26), upper = below(v, 'A', 26);
            const __m128i plain = _mm_or_si128(_mm_or_si128(lower, upper),
                                               _mm_or_si128(below(v, '0', 10), _mm_cmpeq_epi16(v, space)));
            lowerAny = _mm_or_si128(lowerAny, lower);
            upperAny = _mm_or_si128(upperAny, upper);
            otherAny = _mm_or_si128(otherAny, _mm_andnot_si128(plain, _mm_set1_epi16(-1)));
        }
    }
    unsigned lower = _mm_movemask_epi8(lowerAny) != 0, upper = _mm_movemask_epi8(upperAny) != 0,
             other = _mm_movemask_epi8(otherAny) != 0;
    for (; i < n; ++i) {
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
