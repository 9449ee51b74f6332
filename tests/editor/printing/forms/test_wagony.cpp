// The wagon-lengths table (scrambled records, lenient lengths, the look-ups
// and the list text) and the wagon-series manager over its option's file.

#include "editor/printing/forms/uRvAppWagonyDlugosci.h"
#include "editor/printing/forms/uRvWagonySerie.h"
#include "framework/HbCrypt.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks two look-ups by wagon number against small files written into a temporary folder. Rekord
// builds one stored record, a length byte, the encoded ANSI text and a line end, and Load writes a
// table of such records and reads it with LoadFromFile. The wagon-lengths table is then asked for
// lengths, types and list text. The series manager instead takes a plain UTF-8 text file by the
// name in its options and reads it at the first look-up, so the name has to be set before that.
QByteArray Rekord(const QString& tekst)
{
    const QByteArray b = CaesarRecursiveEncode(StringToAnsi(tekst));
    return QByteArray(1, char(b.size())) + b + "\r\n";
}

// Returns the full path. The file is closed when f goes out of scope, so the caller can read it at
// once.
QString Zapisz(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString p = dir.filePath(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return p;
}

class WagonyDlugosci : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IPtr<TRvWagonyDlugosci> t{new TRvWagonyDlugosci};

    // Each call writes DLUGOSCI.DAT anew. With no lines the file has no bytes at all.
    void Load(const QStringList& lines)
    {
        QByteArray data;
        for (const QString& l : lines)
            data += Rekord(l);
        t->LoadFromFile(Zapisz(dir, QStringLiteral("DLUGOSCI.DAT"), data));
    }
};

TEST(HbCrypt, TheRunningSumComesBackAndTheFirstByteStays)
{
    // Decoded by hand: 0x10 stays, 0x20 - 0x10 = 0x10, and 0x05 - 0x20 = -0x1B, which is 0xE5
    // modulo 256.
    const QByteArray stored("\x10\x20\x05", 3);
    // each byte minus its stored predecessor, modulo 256
    EXPECT_EQ(CaesarRecursiveDecode(stored), QByteArray("\x10\x10\xE5", 3));
    const QByteArray plain = StringToAnsi(QStringLiteral("5350000 5352999 01404 węglarka"));
    EXPECT_EQ(CaesarRecursiveDecode(CaesarRecursiveEncode(plain)), plain);
    EXPECT_EQ(CaesarRecursiveDecode(QByteArray()), QByteArray());
}

TEST_F(WagonyDlugosci, RecordsAreCutIntoTheirColumns)
{
    Load({QStringLiteral("5350000 5352999 01404 węglarka Eaos")});
    ASSERT_EQ(t->Dlugosci().Lista().Count(), 1);
    const TDlugosc* d = t->Dlugosci().Lista().Items(0);
    EXPECT_EQ(d->ZakresOd, QStringLiteral("5350000"));
    EXPECT_EQ(d->ZakresDo, QStringLiteral("5352999"));
    EXPECT_EQ(d->Dlugosc, 1404);
    EXPECT_EQ(d->Typ, QStringLiteral("węglarka Eaos"));
    EXPECT_EQ(t->GetLength(0), 1404);
}

TEST(DlugoscZTekstu, IsLenient)
{
    struct {
        const char* text;
        int value;
    } cases[] = {{"01404", 1404}, {" 14x0", 140}, {"-1234", -1234}, {"abc", 0}, {"", 0}, {"12,7", 12}};
    // Letters and blanks are passed over, so 14x0 reads as 140, but a comma ends the number: 12,7
    // gives 12. Text without digits gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(DlugoscZTekstu(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(WagonyDlugosci, RangesMatchAtBothEndsAndBetween)
{
    Load({QStringLiteral("5350000 5352999 01404 a")});
    for (const char* k : {"5350000", "5351234", "5352999"})
        EXPECT_EQ(t->FindLength(QString::fromLatin1(k), false), 1404) << k;
    // The first two lie one below and one above the range, so both ends are exact.
    for (const char* k : {"5349999", "5353000", "535A000x"})
        EXPECT_EQ(t->FindLength(QString::fromLatin1(k), false), 0) << k;
}

TEST_F(WagonyDlugosci, DistinctLengthsAreCountedOnce)
{
    Load({QStringLiteral("5352000 5352499 14000 a"), QStringLiteral("5352000 5352499 16500 b"),
          QStringLiteral("5352000 5352499 14000 c")});
    // Starts as the opposite of the expected result, so the call has to write it.
    bool jeden = true;
    EXPECT_EQ(t->TypesCount(QStringLiteral("5352100"), jeden), 2);
    EXPECT_FALSE(jeden);
    const QList<TRvWagonTypDlugosc> typy = t->TypesClone(QStringLiteral("5352100"));
    // Records a and c both have the length 14000; the first met stays and c is dropped.
    ASSERT_EQ(typy.size(), 2);
    EXPECT_EQ(typy[0].Typ, QStringLiteral("a"));
    EXPECT_EQ(typy[1].Dlugosc, 16500);
    IPtr<TRvWagonyDlugosci> view = t->TypesCloneTable(QStringLiteral("5352100"));
    EXPECT_EQ(view->Dlugosci().Lista().Count(), 2);
    EXPECT_EQ(view->GetLength(1), 16500);
}

TEST_F(WagonyDlugosci, OneNumberPeriodSkipsTheWideRange)
{
    Load({QStringLiteral("7811000 7811999 01624 Zaes"), QStringLiteral("7811500 7811500 01650 Zaes spec")});
    EXPECT_EQ(t->FindLength(QStringLiteral("7811500"), false), 1624);
    EXPECT_EQ(t->FindLength(QStringLiteral("7811500"), true), 1650);
    // 7811400 lies in the wide range alone. With the flag set, only a range whose two ends are
    // equal counts, so nothing is found.
    EXPECT_EQ(t->FindLength(QStringLiteral("7811400"), true), 0);
    bool jeden = false;
    EXPECT_EQ(t->TypesCount(QStringLiteral("7811500"), jeden), 2);
    // True because one of the two matching records covers a single number.
    EXPECT_TRUE(jeden);
}

TEST_F(WagonyDlugosci, AnEmptyFileIsAnEmptyTable)
{
    Load({});
    EXPECT_EQ(t->Dlugosci().Lista().Count(), 0);
    EXPECT_EQ(t->FindLength(QStringLiteral("5350000"), false), 0);
    EXPECT_EQ(t->ListBoxData()->GetCount(), 0);
}

TEST_F(WagonyDlugosci, ARecordCutShortEndsTheLoadWithAnError)
{
    QByteArray data = Rekord(QStringLiteral("5350000 5352999 01404 a"));
    // The length byte announces 40 bytes and five follow.
    data += QByteArray(1, char(40)) + "short";
    EXPECT_THROW(t->LoadFromFile(Zapisz(dir, QStringLiteral("BAD.DAT"), data)), EReadError);
    EXPECT_THROW(t->LoadFromFile(dir.filePath(QStringLiteral("missing.dat"))), EFOpenError);
}

TEST_F(WagonyDlugosci, TheListTextIsFramedAndAligned)
{
    Load({QStringLiteral("0830000 0830999 02360 wagon kryty Habbillns")});
    // The format settings are global, so they are put back at the end for the tests that run
    // later.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().ThousandSeparator = u' ';
    const QString ramka(QChar(0x2502));
    // The row number is right-aligned in three places, the type filled up to 40, and the length
    // right-aligned in six with the blank as thousands separator. The second argument limits the
    // text, and 0 sets no limit.
    EXPECT_EQ(t->ListBoxData()->GetText(0, 0),
              QStringLiteral("  1") + ramka + QStringLiteral("wagon kryty Habbillns").leftJustified(40, u' ') + ramka +
                  QStringLiteral(" 2 360"));
    EXPECT_EQ(t->ListBoxData()->GetText(0, 5).size(), 5);
    FormatSettings() = saved;
}

class Serie : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IPtr<TSerieManager> m{new TSerieManager};

    void Plik(const QStringList& lines)
    {
        // The file starts with the UTF-8 byte order mark, and its last line has no line end.
        m->Options().SetFileName(Zapisz(dir, QStringLiteral("SERIE.TXT"), lines.join(u'\n').toUtf8().prepend("\xEF\xBB\xBF")));
    }
};

TEST_F(Serie, TheSeriesComesFromTheTwelveDigitsOfTheNumber)
{
    //                 2-8      11-17                      40-47
    const QString krotki = QStringLiteral(" 6000000  6999999 za krótki wiersz      Sgs    ");
    ASSERT_EQ(krotki.size(), 47);
    Plik({QStringLiteral(" 5350000  5386999 węglarka, 4 osie     Eaos     x"), krotki});
    // Only the digits count: 315153860378. Digits 5 to 11, here 5386037, are compared with the
    // range 5350000-5386999.
    EXPECT_EQ(m->SerieFind(QStringLiteral("3151 5386 037-8")), QStringLiteral("Eaos"));
    EXPECT_EQ(m->SerieFind(QStringLiteral("31515386037")), QString());
    // 6000037 lies in the range of the short line, so an empty answer shows that a line of 47
    // characters is passed over.
    EXPECT_EQ(m->SerieFind(QStringLiteral("315160000378")), QString());
    EXPECT_EQ(m->Resolve(QStringLiteral("315153500001")), QStringLiteral("Eaos"));
}

TEST_F(Serie, AMissingFileFailsEveryLookUpUntilItIsThere)
{
    m->Options().SetFileName(dir.filePath(QStringLiteral("SERIE.TXT")));
    EXPECT_THROW(m->SerieFind(QStringLiteral("315153500001")), EFOpenError);
    // A failed load leaves the manager unprepared, which lets the next look-up try the file again.
    EXPECT_FALSE(m->Prepared());
    Plik({QStringLiteral(" 5350000  5386999 węglarka, 4 osie     Eaos     x")});
    EXPECT_EQ(m->SerieFind(QStringLiteral("315153500001")), QStringLiteral("Eaos"));
    m->Options().SetFileName(QString());
    EXPECT_EQ(m->SerieFind(QStringLiteral("315153500001")), QStringLiteral("Eaos"));  // never reloaded
    // A fresh manager under the same settings fails, so the answer above came from the table
    // already loaded.
    IPtr<TSerieManager> pusty(new TSerieManager);
    pusty->Options().SetFileName(QString());
    EXPECT_THROW(pusty->SerieFind(QStringLiteral("315153500001")), EFOpenError);
}

}  // namespace
