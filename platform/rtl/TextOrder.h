#pragma once
// The order in which users see texts: Polish alphabetical order (ICU through
// QCollator for pl_PL: "Łódź" after "Lublin", before "Zabrze"), with or
// without regard to letter case. Only for ordering: equality and filter
// comparisons stay exact.
//
// Texts made only of digits, spaces and the letters A-Z of one case (of any
// case without regard to case) order by their code points exactly as the
// collation orders them; the helpers below let a sort keep its fast paths
// for such columns and compute collation keys once per row for the others.

#include <QCollatorSortKey>
#include <QString>
#include <string>

// -1, 0 or 1.
int CompareTextOrder(const QString& a, const QString& b, bool noCase);

// The kinds of characters in a text; combine the kinds of several texts with |.
enum TTextOrderClass : unsigned { tocLower = 1, tocUpper = 2, tocOther = 4 };
unsigned TextOrderClasses(const QString& text);
// Whether texts of the combined kinds order by code point (case-insensitively
// when noCase) exactly as CompareTextOrder orders them.
bool TextOrderByCodePoint(unsigned classes, bool noCase);

// Texts of the kinds that do not order by code point only because they mix
// letter cases (digits, spaces, A-Z and a-z, with regard to case) have a key
// of plain bytes: keys compared as bytes order as CompareTextOrder orders the
// texts (the letters folded, then the first difference of case, lower first).
bool TextOrderByPlainKey(unsigned classes, bool noCase);
// Appends the text's key (2 × its length + 1 bytes) to out.
void AppendTextOrderPlainKey(const QString& text, std::string& out);
// Byte `at` of that key, read from the text (0 past the key's end): a sort
// takes a few bytes of each key without making the keys.
inline unsigned char TextOrderPlainKeyByte(const QString& text, qsizetype at)
{
    const qsizetype n = text.size();
    if (at < n) {
        const unsigned c = text.constData()[at].unicode();
        return (c - 'A') < 26u ? (unsigned char)(c + ('a' - 'A')) : (unsigned char)c;
    }
    if (at == n || at > 2 * n)
        return 0;
    return (unsigned(text.constData()[at - n - 1].unicode()) - 'A') < 26u ? 1 : 0;
}
// -1, 0 or 1 as the two texts' keys compare as bytes.
int CompareTextOrderPlainKeys(const QString& a, const QString& b);

// The collation key of a text: keys compare as CompareTextOrder compares texts.
// Keys are for use in the calling thread.
QCollatorSortKey TextOrderKey(const QString& text, bool noCase);
