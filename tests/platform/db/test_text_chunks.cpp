#include "platform/db/TextChunks.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString Make(TTextChunks& chunks, const QString& text)
{
    char16_t* room = chunks.Reserve(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), room);
    return chunks.Take(text.size());
}

// Texts side by side in one block keep their own characters, a terminating
// zero, and outlive the maker; changing one copies it and leaves the others.
TEST(TextChunks, TextsAreIndependentAndOutliveTheirMaker)
{
    QStringList texts;
    auto chunks = std::make_unique<TTextChunks>();
    // short, empty, long (a block of its own) and enough to fill several blocks
    texts << Make(*chunks, QStringLiteral("PL")) << Make(*chunks, QString())
          << Make(*chunks, QString(700, u'x')) << Make(*chunks, QStringLiteral("Łódź"));
    for (int i = 0; i < 3000; ++i)
        texts << Make(*chunks, QStringLiteral("Wagon %1").arg(i));
    chunks.reset();

    EXPECT_EQ(texts[0], QStringLiteral("PL"));
    EXPECT_TRUE(texts[1].isNull());
    EXPECT_EQ(texts[2], QString(700, u'x'));
    EXPECT_EQ(texts[3], QStringLiteral("Łódź"));
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(texts[4 + i], QStringLiteral("Wagon %1").arg(i));
        ASSERT_EQ(texts[4 + i].utf16()[texts[4 + i].size()], 0);
    }

    texts[0] += QStringLiteral("!");
    texts[3][0] = u'L';
    texts[5].append(QString(5000, u'y'));
    texts[6].prepend(u'>');
    EXPECT_EQ(texts[0], QStringLiteral("PL!"));
    EXPECT_EQ(texts[3], QStringLiteral("Lódź"));
    EXPECT_EQ(texts[4], QStringLiteral("Wagon 0"));
    EXPECT_EQ(texts[5], QStringLiteral("Wagon 1") + QString(5000, u'y'));
    EXPECT_EQ(texts[6], QStringLiteral(">Wagon 2"));
    EXPECT_EQ(texts[7], QStringLiteral("Wagon 3"));

    // the last text of a block, alone in it, may grow in place
    QString last = texts.takeLast();
    texts.clear();
    last.append(QStringLiteral(" i dalej"));
    EXPECT_EQ(last, QStringLiteral("Wagon 2999 i dalej"));
}

// A room reserved and not taken (a conversion that gave up) is used again.
TEST(TextChunks, RoomNotTakenIsReused)
{
    TTextChunks chunks;
    chunks.Reserve(10)[0] = u'?';
    const QString a = Make(chunks, QStringLiteral("abc"));
    const QString b = Make(chunks, QStringLiteral("de"));
    EXPECT_EQ(a, QStringLiteral("abc"));
    EXPECT_EQ(b, QStringLiteral("de"));
    EXPECT_EQ(b.constData(), a.constData() + 4);
}

// Copies of every length around a block's end and the short-text limit keep
// their characters and zero, mixed with texts made through Reserve, and all
// outlive their maker (each holds its own reference to its block).
TEST(TextChunks, CopiesAroundBlockEndsAndTheShortLimit)
{
    const qsizetype lengths[] = {0, 1, 2, 30, 31, 32, 63, 64, 65, TTextChunks::ShortText - 1, TTextChunks::ShortText,
                                 TTextChunks::ShortText + 1, 3, 1000, 5};
    QStringList texts, expected;
    auto chunks = std::make_unique<TTextChunks>();
    for (int round = 0; round < 40; ++round)
        for (qsizetype n : lengths) {
            QString text(n, QChar(char16_t(u'a' + (round + n) % 26)));
            expected << text;
            texts << (round % 3 == 2 ? Make(*chunks, text) : chunks->Copy(text));
        }
    chunks.reset();
    ASSERT_EQ(texts.size(), expected.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(texts[i], expected[i]) << i;
        ASSERT_EQ(texts[i].isNull(), expected[i].isEmpty()) << i;
        if (!texts[i].isEmpty()) {
            ASSERT_EQ(texts[i].utf16()[texts[i].size()], 0) << i;
        }
    }
    texts.clear();  // every block goes with its last text
}

} // namespace
