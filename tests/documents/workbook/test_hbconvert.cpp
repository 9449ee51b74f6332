/*
 * Compares Convert with a table read from a text fixture, in which each row holds the bytes of one
 * standard and column k of the source row converts to column k of the target row. Table loads the
 * fixture once, and two tests walk it: one starts from the byte values, the other from the cells.
 * Short literal cases follow, and the last test decodes the first 18 columns with iconv, so that
 * the table itself is held against an independent source.
 */
#include "TestPrint.h"
#include "documents/workbook/HbConvert.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

constexpr int Positions = 123;
using Rows = std::array<std::array<uint8_t, Positions>, StandardyZnakowCount>;

// The order must match both the enum values, which index the rows, and the rows of the fixture,
// whose first word LoadRows compares with this list.
const char* const StandardNames[StandardyZnakowCount] = {
    "szBrak", "szMazovia", "szDHN", "szLatin2", "szIso",
    "szDHN2", "szWindows1250", "szWindows852", "szWinCyryl", "szOKICyryl"};

// The position table as published, one text row per standard.
Rows LoadRows()
{
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/codepage-positions.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    Rows rows{};
    int row = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A row is the standard's name and then 123 hexadecimal bytes, hence Positions + 1 parts.
        const QStringList parts = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(parts.value(0), QString::fromLatin1(StandardNames[row]));
        EXPECT_EQ(parts.size(), Positions + 1);
        // A row that is too short is reported above and leaves zeros in its missing cells instead
        // of reading past the parts.
        for (int k = 0; k < Positions && k + 1 < parts.size(); ++k)
            rows[row][k] = uint8_t(parts[k + 1].toUInt(nullptr, 16));
        ++row;
    }
    EXPECT_EQ(row, StandardyZnakowCount);
    return rows;
}

const Rows& Table()
{
    static const Rows rows = LoadRows();
    return rows;
}

QByteArray AllBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

// Every byte of every pair of standards against the published table: the
// first position holding the byte in the source row picks the target byte.
TEST(HbConvert, EveryByteOfEveryPairFollowsThePositionTable)
{
    const QByteArray all = AllBytes();
    for (int from = 0; from < StandardyZnakowCount; ++from) {
        for (int to = 0; to < StandardyZnakowCount; ++to) {
            const QByteArray out = Convert(all, TStandardyZnakow(from), TStandardyZnakow(to));
            ASSERT_EQ(out.size(), 256);
            for (int b = 0; b < 256; ++b) {
                uint8_t expected = uint8_t(b);
                // The expected value follows three rules: zero becomes a blank, bytes from 1 to
                // 0x7E are copied, and bytes from 0x7F up go through the table. A byte that the
                // source row lacks keeps its own value.
                if (b == 0)
                    expected = 0x20;
                else if (b >= 0x7F) {
                    for (int k = 0; k < Positions; ++k)
                        if (Table()[from][k] == b) {
                            expected = Table()[to][k];
                            break;
                        }
                }
                ASSERT_EQ(uint8_t(out[b]), expected)
                    << StandardNames[from] << " -> " << StandardNames[to] << " byte " << std::hex << b;
            }
        }
    }
}

// Each position of each row reaches its own byte in every target row, unless
// the same byte stands earlier in the source row.
TEST(HbConvert, EveryTableCellIsReachable)
{
    for (int from = 0; from < StandardyZnakowCount; ++from)
        for (int k = 0; k < Positions; ++k) {
            const uint8_t b = Table()[from][k];
            // Bytes below 0x7F start out as "earlier" because Convert copies them without the
            // table, so a cell holding a plain letter cannot be reached by that letter.
            bool earlier = b < 0x7F;
            for (int j = 0; j < k && !earlier; ++j)
                earlier = Table()[from][j] == b;
            if (earlier)
                continue;
            for (int to = 0; to < StandardyZnakowCount; ++to)
                ASSERT_EQ(uint8_t(Convert(QByteArray(1, char(b)), TStandardyZnakow(from), TStandardyZnakow(to))[0]),
                          Table()[to][k])
                    << StandardNames[from] << " position " << k + 1 << " -> " << StandardNames[to];
        }
}

struct ConvertCase {
    const char* name;
    QByteArray source;
    TStandardyZnakow from, to;
    QByteArray expected;
};

class HbConvertCases : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(HbConvertCases, Converts)
{
    const ConvertCase& c = GetParam();
    EXPECT_EQ(Convert(c.source, c.from, c.to).toHex(' '), c.expected.toHex(' '));
}

// Sources and results with a zero inside need an explicit length, since a plain literal ends at
// its first zero. A zero found in the target row is written as it stands: 0xD6 from szMazovia to
// szOKICyryl gives a zero byte, and only a zero in the source turns into a blank.
INSTANTIATE_TEST_SUITE_P(Legacy, HbConvertCases, ::testing::Values(
    ConvertCase{"Latin2_a_ogonek_to_1250", "\xA5", szLatin2, szWindows1250, "\xB9"},
    ConvertCase{"Mazovia_A_ogonek_to_plain", "\x8F", szMazovia, szBrak, "A"},
    ConvertCase{"zero_becomes_blank", QByteArray("a\0b", 3), szLatin2, szMazovia, "a b"},
    ConvertCase{"same_standard_only_blanks_zeros", QByteArray("\xA5\0\x86z", 4), szLatin2, szLatin2, "\xA5 \x86z"},
    ConvertCase{"ascii_untouched", "Zazolc 123", szIso, szDHN, "Zazolc 123"},
    // zółć in ISO 8859-2 to Mazovia
    ConvertCase{"iso_word_to_mazovia", "z\xF3\xB3\xE6", szIso, szMazovia, "z\xA2\x92\x8D"},
    // a byte the source row does not hold is copied
    ConvertCase{"unknown_byte_copied", "\xFF", szLatin2, szWindows1250, "\xFF"},
    // plain text carries nothing to convert, so it stays as it is
    ConvertCase{"brak_source_keeps_ascii", "A", szBrak, szLatin2, "A"},
    ConvertCase{"oki_has_nothing_beyond_91", "\xD6", szMazovia, szOKICyryl, QByteArray("\0", 1)},
    ConvertCase{"empty", "", szMazovia, szLatin2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The Polish letters of the three code pages glibc knows must be the real
// ones: decoding the table's bytes gives Ą..ż.
TEST(HbConvert, PolishLettersMatchTheSystemCodePages)
{
    const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    const struct { TStandardyZnakow sz; const char* iconvName; } pages[] = {
        {szLatin2, "CP852"}, {szWindows852, "CP852"}, {szIso, "ISO-8859-2"}, {szWindows1250, "CP1250"}};
    for (const auto& page : pages) {
        iconv_t cd = iconv_open("UTF-8", page.iconvName);
        ASSERT_NE(cd, iconv_t(-1)) << page.iconvName;
        // Columns 0 to 17 hold the Polish letters, capitals first, in the order of the string
        // above. One input byte may give several UTF-8 bytes; iconv moves pout past them, so pout
        // - out is the length, 2 for "Ą".
        for (int k = 0; k < 18; ++k) {
            char in = char(Table()[page.sz][k]);
            char out[8] = {};
            char* pin = &in;
            char* pout = out;
            size_t inLeft = 1, outLeft = sizeof out;
            ASSERT_NE(iconv(cd, &pin, &inLeft, &pout, &outLeft), size_t(-1));
            EXPECT_EQ(QString::fromUtf8(out, pout - out), polish.mid(k, 1))
                << page.iconvName << " position " << k + 1;
        }
        iconv_close(cd);
    }
}

} // namespace
