#include "platform/rtl/TextOrder.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>

namespace {

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

// Texts of digits, spaces and both letter cases: the plain key orders them as
// the collator does, pair by pair, including prefixes, case-only differences
// and a space against a digit or a letter.
TEST(TextOrder, PlainKeysOrderMixedCaseTextsAsTheCollator)
{
    const QStringList fixed = {"", " ", "0", "9", "a", "A", "b", "B", "ab", "aB", "Ab", "AB", "a b", "a 1", "a1",
                               "Wagon 10", "Wagon 9", "wagon 10", "WAGON 10", "Wagon 10 ", "Wagon  1", "z", "Z0"};
    QStringList texts = fixed;
    std::mt19937 random(12345);
    const QString alphabet = QStringLiteral(" 09aAbByYzZ");
    for (int i = 0; i < 400; ++i) {
        QString t;
        const int length = int(random() % 6);
        for (int k = 0; k < length; ++k)
            t += alphabet[int(random() % alphabet.size())];
        texts << t;
    }
    for (const QString& t : texts)
        ASSERT_TRUE(TextOrderByPlainKey(TextOrderClasses(t), false)) << t.toStdString();
    for (const QString& a : texts)
        for (const QString& b : texts) {
            std::string ka, kb;
            AppendTextOrderPlainKey(a, ka);
            AppendTextOrderPlainKey(b, kb);
            const int byKey = Sign(ka.compare(kb));
            ASSERT_EQ(byKey, CompareTextOrder(a, b, false)) << '"' << a.toStdString() << "\" \"" << b.toStdString() << '"';
            // the same order without making the keys
            ASSERT_EQ(CompareTextOrderPlainKeys(a, b), byKey) << '"' << a.toStdString() << "\" \"" << b.toStdString() << '"';
        }
    // the key's bytes read one by one, 0 past its end
    for (const QString& t : texts) {
        std::string key;
        AppendTextOrderPlainKey(t, key);
        for (qsizetype i = 0; i < qsizetype(key.size()) + 3; ++i)
            ASSERT_EQ(TextOrderPlainKeyByte(t, i), i < qsizetype(key.size()) ? (unsigned char)key[size_t(i)] : 0)
                << '"' << t.toStdString() << "\" byte " << i;
    }
    // the key is for texts of these kinds only, and only with regard to case
    EXPECT_FALSE(TextOrderByPlainKey(TextOrderClasses(QStringLiteral("Łódź")), false));
    EXPECT_FALSE(TextOrderByPlainKey(TextOrderClasses(QStringLiteral("a-b")), false));
    EXPECT_FALSE(TextOrderByPlainKey(TextOrderClasses(QStringLiteral("aB")), true));
}

// The kinds of a text are told eight characters a step: a letter of either
// case or another character at any place of a text of 1 to 19 characters is
// seen, the range ends ('@', 'A', 'Z', '[', '`', 'a', 'z', '{', '/', '0',
// '9', ':') and characters beyond Latin-1 included.
TEST(TextOrder, ClassesSeeEveryCharacterOfTheText)
{
    struct Case {
        char16_t c;
        unsigned classes;
    };
    const Case cases[] = {{u'a', tocLower}, {u'z', tocLower}, {u'A', tocUpper}, {u'Z', tocUpper}, {u'0', 0},
                          {u'9', 0},         {u' ', 0},         {u'@', tocOther}, {u'[', tocOther}, {u'`', tocOther},
                          {u'{', tocOther},  {u'/', tocOther},  {u':', tocOther}, {u'\0', tocOther},
                          {u'\u0141', tocOther}, {u'\u8061', tocOther}, {u'\uFFFF', tocOther}, {u'\u8041', tocOther}};
    for (int length = 1; length < 20; ++length)
        for (int at = 0; at < length; ++at)
            for (const Case& c : cases) {
                QString t(length, u'5');
                t[at] = QChar(c.c);
                ASSERT_EQ(TextOrderClasses(t), c.classes) << "length " << length << " at " << at << " char " << unsigned(c.c);
            }
    EXPECT_EQ(TextOrderClasses(QStringLiteral("Wagon 1000000")), unsigned(tocLower | tocUpper));
    EXPECT_EQ(TextOrderClasses(QStringLiteral("wagon 1000000 B-2")), unsigned(tocLower | tocUpper | tocOther));
    EXPECT_EQ(TextOrderClasses(QString()), 0u);
}

} // namespace
