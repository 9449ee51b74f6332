// Numbers in words in the three languages.

#include "editor/model/uRvLiczbaSlownie.h"

#include "framework/MsgLayer.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// One row of the table below. Language 0 is Polish, 1 German and 2 Russian.
struct TCase {
    int32_t Value;
    int Language;
    const char* Words;
};

class LiczbaSlownieTest : public ::testing::TestWithParam<TCase> {};

TEST_P(LiczbaSlownieTest, Words)
{
    const TCase& c = GetParam();
    EXPECT_EQ(LiczbaSlownie(c.Value, c.Language), QString::fromUtf8(c.Words));
}

// Zero, negative numbers and an unknown language give an empty text. The other rows pin the
// grammar: the Polish noun follows the number before it (1 tysiąc, 22 tysiące, 21 and 105
// tysięcy), Russian thousands take the feminine forms, and 2147483647 is the largest value the
// parameter holds.
INSTANTIATE_TEST_SUITE_P(
    Table, LiczbaSlownieTest,
    ::testing::Values(TCase{0, 0, ""}, TCase{0, 1, ""}, TCase{-5, 0, ""}, TCase{5, 3, ""},
                      TCase{1, 0, "jeden"}, TCase{1, 1, "eins"}, TCase{1, 2, "один"},
                      TCase{21, 1, "einundzwanzig"}, TCase{1000000, 1, "eine Million"},
                      TCase{2000, 2, "две тысячи"}, TCase{1000, 2, "одна тысяча"}, TCase{5000, 2, "пять тысяч"},
                      TCase{21000, 0, "dwadzieściajeden tysięcy"}, TCase{22000, 0, "dwadzieściadwa tysiące"},
                      TCase{105000, 0, "stopięć tysięcy"}, TCase{121, 0, "stodwadzieściajeden"},
                      TCase{1000, 0, "jeden tysiąc"}, TCase{12000000, 0, "dwanaście milionów"},
                      TCase{2147483647, 0,
                            "dwa miliardy stoczterdzieścisiedem milionów czterysta"
                            "osiemdziesiąttrzy tysiące sześćsetczterdzieścisiedem"},
                      TCase{2300, 1, "zweitausenddreihundert"}, TCase{115, 2, "сто пятнадцать"},
                      TCase{342, 2, "триста сорок два"},
                      TCase{1234, 2, "одна тысяча двести тридцать четыре"}, TCase{1001, 2, "одна тысяча один"}));

// The Russian words come from a resource: without it (or with a damaged
// one) they stay empty and a warning is logged, and a later preparation
// brings them back.
class RosyjskiZasobTest : public ::testing::Test {
protected:
    // The sink belongs to the whole program and is called for other levels too; only warnings are
    // collected, so the tests can count them.
    void SetUp() override
    {
        TSynLog::Family().SetSink([this](TSynLogInfo level, const RawUTF8& text) {
            if (level == sllWarning)
                FOstrzezenia << QString::fromUtf8(text);
        });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and must be removed before the fixture is
        // destroyed. The words are shared by the whole program, so they are prepared again for the
        // tests that follow.
        TSynLog::Family().SetSink(nullptr);
        PrzygotujStale();
    }
    QStringList FOstrzezenia;
};

TEST_F(RosyjskiZasobTest, MissingResourceLeavesWordsEmptyAndLogs)
{
    EXPECT_FALSE(PrzygotujRosyjski(QStringLiteral(":/UNICODEDATA/BRAK")));
    EXPECT_EQ(LiczbaSlownie(1234, 2), QString());
    // The Polish words do not depend on the resource and must still work after the failed load.
    EXPECT_EQ(LiczbaSlownie(1234, 0), QString::fromUtf8("jeden tysiąc dwieścietrzydzieścicztery"));
    ASSERT_EQ(FOstrzezenia.size(), 1);
    EXPECT_TRUE(FOstrzezenia[0].contains(QStringLiteral("BRAK")));
    PrzygotujStale();
    EXPECT_EQ(LiczbaSlownie(2, 2), QString::fromUtf8("два"));
}

TEST_F(RosyjskiZasobTest, DamagedResourceIsRefused)
{
    // id 11 ("one") with 3 characters, then id 12 claiming more characters
    // than remain, then one with a negative count.
    const QByteArray jeden = QByteArray("\x0b\x03\x00\x00\x00", 5) + QByteArray("\x3e\x04\x34\x04\x38\x04", 6);
    for (const QByteArray& dane : {jeden + QByteArray("\x0c\xff\xff\x00\x00\x41\x00", 7),
                                   jeden + QByteArray("\x0c\xfe\xff\xff\xff", 5), jeden + QByteArray("\x0c\x01", 2)}) {
        QTemporaryFile f;
        ASSERT_TRUE(f.open());
        f.write(dane);
        f.close();
        EXPECT_FALSE(PrzygotujRosyjski(f.fileName()));
        // The first record is intact in each variant, yet the word for 1 stays empty: a damaged
        // resource is refused as a whole and not kept up to the fault.
        EXPECT_EQ(LiczbaSlownie(1, 2), QString());
    }
    // One warning for each of the three refused files.
    EXPECT_EQ(FOstrzezenia.size(), 3);
    // A well-formed resource without an end mark is read to its end.
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write(jeden);
    // close() writes the data out, and the temporary file stays on disk until f is destroyed, so
    // it can be opened by name.
    f.close();
    EXPECT_TRUE(PrzygotujRosyjski(f.fileName()));
    // The record holds three characters, so the word comes back as exactly those three, which
    // shows that it was read from this file.
    EXPECT_EQ(LiczbaSlownie(1, 2), QString::fromUtf8("оди"));
}

}  // namespace
