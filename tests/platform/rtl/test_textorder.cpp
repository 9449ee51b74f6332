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

} // namespace
