// The R5 directions file as the chooser reads it, the parts a form writes
// of a direction, and the printed form of a wagon number.

#include "editor/app/R5.h"
#include "editor/app/TYPWAGON.h"
#include "platform/rtl/AnsiCodePage.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(R5, TheShippedFileIsReadByItsColumnsSortedByName)
{
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/kierunki/kierunki.stc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<TR5Bufor> k = R5Czytaj(f.readAll());
    ASSERT_EQ(k.size(), 10u);
    // sorted by the names' Windows-1250 bytes: "Ł" (0xA3) and "Ś" (0x8C)
    // come after the ASCII letters, Ś before Ł
    EXPECT_EQ(k.front().NazwaStacji.trimmed(), QStringLiteral("Białystok"));
    EXPECT_EQ(k[k.size() - 2].NazwaStacji.trimmed(), QStringLiteral("Śląskie Bielsko"));
    EXPECT_EQ(k.back().NazwaStacji.trimmed(), QStringLiteral("Łódź Olechów"));
    const TR5Bufor& l = k.back();
    EXPECT_EQ(l.NrStacji, QStringLiteral("123456"));
    EXPECT_EQ(l.NazwaStacji.size(), 30);
    EXPECT_EQ(l.NrKierunkowy, QStringLiteral("  12345A"));
    EXPECT_EQ(l.Dyrekcja, QStringLiteral("A"));
    EXPECT_EQ(l.NaciskOsi, QStringLiteral("225 "));
}

TEST(R5, ShortLinesAndRepeatedNamesAndBytesOrder)
{
    QByteArray b;
    b += "000001  Zawiercie                     00001Z 200\r\n";
    b += "000002  Zawiercie                     00002Z 221\r\n";  // the same name: dropped
    b += "000003  " + StringToAnsi(QStringLiteral("Żary")) + "\n";  // no columns past the name
    b += "\n";
    b += "000004  apteka\n";  // lower case after upper case
    const std::vector<TR5Bufor> k = R5Czytaj(b);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].NazwaStacji.trimmed(), QStringLiteral("Zawiercie"));
    EXPECT_EQ(k[0].NrStacji, QStringLiteral("000001"));
    EXPECT_EQ(k[1].NazwaStacji, QStringLiteral("apteka"));
    EXPECT_EQ(k[2].NazwaStacji, QStringLiteral("Żary"));
    EXPECT_TRUE(k[2].NrKierunkowy.isEmpty());
    EXPECT_TRUE(k[2].NaciskOsi.isEmpty());
}

TEST(R5, PartsOfADirection)
{
    TR5Bufor k;
    k.NrStacji = QStringLiteral("123456");
    k.NazwaStacji = QStringLiteral("Łódź Olechów").leftJustified(30);
    k.NrKierunkowy = QStringLiteral("  12345A");
    k.Dyrekcja = QStringLiteral("A");
    k.NaciskOsi = QStringLiteral("225 ");
    struct {
        int Part;
        bool Sep;
        const char16_t* Text;
    } cases[] = {
        {0, true, u"51/123456"},   {0, false, u"51123456"}, {1, false, u"Łódź Olechów                  "},
        {2, true, u"123-45"},      {2, false, u"12345"},    {3, false, u"A"},
        {4, false, u"225 "},       {5, true, u""},          {-1, false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R5Czesc(k, c.Part, c.Sep), QString::fromUtf16(c.Text)) << c.Part << c.Sep;
    // fewer than four digits take no separator
    k.NrKierunkowy = QStringLiteral("   12  ");
    EXPECT_EQ(R5Czesc(k, 2, true), QStringLiteral("12"));
}

TEST(FormatTruckNum, PrintedGroups)
{
    struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"315478120034", "31-54-7812003-4"},
        {"12345678", "  -  -1234567-8"},
        {"1234567", "  -  -1234567- "},
        {"123", "  -  -       - "},
        {"", "  -  -       - "},
        {"1234567890123", "  -  -       - "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTruckNum(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
}
