// Older sizes of the parameters file: the six newest convert block by
// block (their files are made here from a current file with the blocks
// cut and moved as the older layouts had them), the 35 before them give
// their header, palettes and extra defaults.

#include "editor/model/uRvParametry.h"

#include "RvAppDoubles.h"
#include "RvModelTestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Offset and size come from BlokOpis, which describes the present layout. Pass bytes from Source()
// or Record(), not the result of OlderFile(), where the blocks have moved.
QByteArray Block(const QByteArray& AFile, TBlokDsk ABlok)
{
    const TBlokOpis& o = BlokOpis(ABlok);
    return AFile.mid(o.Off, o.Rozmiar);
}

QByteArray Record(const TParametryProgramu& p)
{
    return QByteArray(reinterpret_cast<const char*>(p.Dane().data()), qsizetype(p.Dane().size()));
}

// A spacing slot: a length byte and up to three digits.
QByteArray Slot(const char* AText)
{
    QByteArray s(4, '\0');
    s[0] = char(std::strlen(AText));
    std::memcpy(s.data() + 1, AText, std::strlen(AText));
    return s;
}

// The offsets in ARanges refer to the block as it is passed in, so one call needs no correction
// for its earlier cuts. A second call counts from the result of the first. Ranges must not
// overlap.
QByteArray Cut(QByteArray ABlock, std::initializer_list<std::pair<int, int>> ARanges)
{
    // from the back, so that the earlier offsets stay
    std::vector<std::pair<int, int>> r(ARanges);
    std::sort(r.begin(), r.end(), [](auto a, auto b) { return a.first > b.first; });
    for (auto [off, len] : r)
        ABlock.remove(off, len);
    return ABlock;
}

QByteArray Put(QByteArray ABlock, int AOff, const QByteArray& ABytes)
{
    ABlock.replace(AOff, ABytes.size(), ABytes);
    return ABlock;
}

// The blocks of an older file, made from the current file's bytes.
QByteArray OlderFile(const QByteArray& ACurrent, int ASize)
{
    // The header is copied unchanged, so an older file still carries the version of the current
    // one.
    QByteArray out = ACurrent.left(TBlokNaglowek::Rozmiar);
    for (int b = bdPalety; b < bdLiczbaBlokow; ++b) {
        const TBlokDsk blok = TBlokDsk(b);
        // R274 and R28 lose three runs of eight bytes at each of the older sizes. That makes 6 * 8
        // = 48 bytes, the difference between the current file and one of 14928.
        QByteArray x = Block(ACurrent, blok);
        if (blok == bdWidokR274)
            x = Cut(x, {{38, 8}, {258, 8}, {494, 8}});
        else if (blok == bdWidokR28)
            x = Cut(x, {{42, 8}, {242, 8}, {458, 8}});
        else if (blok == bdWidokSMGS2015 && ASize <= 14924) {
            // The "x" slot is filler that goes again with the next cut. Bytes 58 to 65 become one
            // slot holding 236, and the block shrinks by four bytes, the step from 14928 to 14924.
            x = Put(x, 58, Slot("236") + Slot("x"));  // one slot where the two offsets lie
            x = Cut(x, {{62, 4}});
            // Counted after the cut above, so 169 is byte 173 of the present block. The 164 bytes
            // are a four-byte length and 80 two-byte characters, the step from 14894 to 14730.
            if (ASize == 14730)
                x = Cut(x, {{169, 164}});  // no default carrier
            // Skipping the append at the end of the loop leaves the block out altogether, and the
            // next one moves up into its place. The other skipping branches work alike.
            if (ASize <= 14438)
                continue;
        } else if (blok == bdWidokSMGS2015Annex && ASize <= 14438) {
            continue;
        } else if (blok == bdWidokCMR && ASize <= 14328) {
            continue;
        } else if (blok == bdWidokListCDCargo && ASize <= 14894) {
            continue;
        } else if (ASize <= 14894 && blok == bdWidokCIM2006) {
            // Two slots fill exactly eight bytes, so the block changes its meaning here but not
            // its size.
            x = Put(x, 42, Slot("216") + Slot("12"));
            x = Put(x, 609, Slot("108") + Slot("7"));
        } else if (ASize <= 14894 && blok == bdWidokZalCIM2) {
            x = Put(x, 539, Slot("432") + Slot("9"));
        } else if (ASize <= 14894 && blok == bdWidokZalCIM2k6) {
            // 21 slots from 42: the 19 of today and two more
            x = x.left(42) + x.mid(50, 76) + Slot("5") + Slot("6") + x.mid(126);
        }
        out += x;
    }
    return out;
}

class ParametryKonwersja : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDouble<IRvAppVersion>(new TTestVersion(700));
        RegisterDouble<IRvAppTeksty>(new TTestTeksty);
    }
    // The file is closed, and so flushed, when f goes out of scope, before the caller can load it.
    // Truncating lets a loop reuse one name for files of different sizes.
    QString Write(const QString& AName, const QByteArray& AData)
    {
        const QString path = Dir.filePath(AName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(AData);
        return path;
    }
    // A current file of version 700 whose every block holds other bytes.
    QByteArray Source()
    {
        TParametryProgramu p;
        std::mt19937 rng(4711);
        std::span<uint8_t> all(const_cast<uint8_t*>(p.Dane().data()), p.Dane().size());
        // Filling starts after the header, which has to stay valid for the strict load of this
        // file. Random bytes elsewhere make a field read from a wrong offset very likely to
        // differ.
        for (size_t i = TBlokNaglowek::Rozmiar; i < all.size(); ++i)
            all[i] = uint8_t(rng());
        const QString path = Dir.filePath("zrodlo.dsk");
        p.SaveToFile(path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir Dir;
};

}  // namespace

TEST(ParametryKonwersjaRozmiary, TheSixNewestOlderSizesAddUp)
{
    for (int size : {14928, 14924, 14894, 14730, 14438, 14328})
        EXPECT_EQ(RozmiarStaregoPliku(size), size);
    std::vector<int64_t> sizes;
    for (const TKonwerterRozmiaru& k : KonwerteryParametrow())
        sizes.push_back(k.Rozmiar);
    EXPECT_EQ(sizes.size(), 41u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_EQ(sizes.front(), 6404);
    EXPECT_EQ(sizes.back(), 14928);
}

// Every setting comes over from its older place: the reference is the
// same bytes read as a current file, changed only where the older layout
// had no field or another one.
TEST_F(ParametryKonwersja, TheSixNewestSizesKeepEverySettingAndTranslateTheirOlderLayouts)
{
    const QByteArray source = Source();
    TParametryProgramu reference;
    // This file is loaded again for each size below, so that the expected record starts from
    // untouched current bytes every time.
    ASSERT_TRUE(reference.LoadFromFile(Write("biezacy.dsk", source), true));
    TParametryProgramu defaults;
    defaults.ApplyConstants();

    for (int size : {14928, 14924, 14894, 14730, 14438, 14328}) {
        SCOPED_TRACE(size);
        const QByteArray older = OlderFile(source, size);
        ASSERT_EQ(older.size(), size);
        TParametryProgramu p;
        EXPECT_TRUE(p.LoadFromFile(Write(QStringLiteral("%1.dsk").arg(size), older), false));
        EXPECT_EQ(p.Wersja(), 700);

        TParametryProgramu expected;
        ASSERT_TRUE(expected.LoadFromFile(Dir.filePath("biezacy.dsk"), true));
        // OlderFile() cut these offsets out at all six sizes, so they must read as cleared and not
        // as the random bytes of the source.
        expected.Widok<TWidokR274>(bdWidokR274).OffsetClear();
        expected.Widok<TWidokR28>(bdWidokR28).OffsetClear();
        const auto copyDefault = [&](TBlokDsk b) {
            std::span<uint8_t> to = expected.Blok(b);
            std::span<const uint8_t> from = defaults.Blok(b);
            std::copy(from.begin(), from.end(), to.begin());
        };
        // The conditions add up: a smaller size also takes the changes of the larger ones. For
        // 14894 both this branch and the next apply.
        if (size <= 14924) {
            auto s = expected.Widok<TWidokSMGS_2015>(bdWidokSMGS2015);
            s.SetI32(TWidokSMGS_2015::OffsetX1, 0);
            // Integer arithmetic from left to right: 236 * 254 = 59944, divided by 216 gives 277
            // without the remainder, less 118 gives 159.
            s.SetI32(TWidokSMGS_2015::OffsetY1, 236 * 254 / 216 - 118);
            if (size == 14730) {
                s.SetU32At(TWidokSMGS_2015::PrzewoznikLength.Off, 0);
                for (int i = 0; i < 80; ++i)
                    s.SetU16At(TWidokSMGS_2015::Przewoznik.Off + 2 * i, 0);
            }
        }
        if (size <= 14894) {
            copyDefault(bdWidokListCDCargo);
            auto c = expected.Widok<TWidokCIM2006>(bdWidokCIM2006);
            c.SetI32(TWidokCIM2006::OffsetX1, 0);
            // The older slot held 216, and 216 * 254 / 216 = 254. OffsetY4 follows from 108 in the
            // same way: 27432 / 216 = 127. No 118 is taken off here, unlike SMGS 2015.
            c.SetI32(TWidokCIM2006::OffsetY1, 254);
            c.SetI32(TWidokCIM2006::OffsetX4, 0);
            c.SetI32(TWidokCIM2006::OffsetY4, 127);
            for (const TPoleWidoku* f : {&TWidokCIM2006::Odstepy1, &TWidokCIM2006::Odstepy4, &TWidokCIM2006::Skip1,
                                         &TWidokCIM2006::Formularz4Id, &TWidokCIM2006::Formularz4Index})
                for (int i = 0; i < f->Rozmiar(); ++i)
                    c.SetU8At(f->Off + i, 0);
            auto z = expected.Widok<TWidokZalCIM2>(bdWidokZalCIM2);
            z.SetI32(TWidokZalCIM2::OffsetX4, 0);
            z.SetI32(TWidokZalCIM2::OffsetY4, 432 * 254 / 216);
            for (int i = 0; i < TWidokZalCIM2::Odstepy4.Rozmiar(); ++i)
                z.SetU8At(TWidokZalCIM2::Odstepy4.Off + i, 0);
            auto k = expected.Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6);
            // The older block has no offsets. OlderFile() drops bytes 42 to 49, moves the next 76
            // down and fills the gap with slots 5 and 6, so 42 + 76 + 8 = 126 and the rest keeps
            // its place.
            k.SetI32(TWidokZalCIM2k6::OffsetX1, 0);
            k.SetI32(TWidokZalCIM2k6::OffsetY1, 0);
        }
        // Must stay behind the changes for 14924, because it replaces the whole SMGS 2015 block,
        // offsets included, with the defaults.
        if (size <= 14438) {
            copyDefault(bdWidokSMGS2015);
            copyDefault(bdWidokSMGS2015Annex);
        }
        if (size <= 14328)
            copyDefault(bdWidokCMR);
        const QByteArray got = Record(p), want = Record(expected);
        for (int b = 0; b < bdLiczbaBlokow; ++b)
            EXPECT_EQ(Block(got, TBlokDsk(b)), Block(want, TBlokDsk(b))) << BlokOpis(TBlokDsk(b)).Nazwa;
    }
}

TEST_F(ParametryKonwersja, EveryOlderSizeIsReadWithTheExtrasOfItsVersion)
{
    for (const TKonwerterRozmiaru& k : KonwerteryParametrow()) {
        SCOPED_TRACE(k.Rozmiar);
        // Zeros with nothing but a version at byte 6 are enough: the files of this loop differ in
        // size alone, and the non-strict load does not insist on the signature.
        QByteArray file(qsizetype(k.Rozmiar), '\0');
        qToLittleEndian<uint16_t>(700, file.data() + 6);
        TParametryProgramu p;
        ASSERT_TRUE(p.LoadFromFile(Write("stary.dsk", file), false));
        EXPECT_EQ(p.Wersja(), 700);
        // The limits nest: 12453 bytes bring the second and third extra but not the first, 12473
        // bytes the third alone. Where an extra text is not due, the zero length byte reads as
        // empty.
        const bool dysp = k.Rozmiar <= 8619, dod = k.Rozmiar <= 12453, opt3 = k.Rozmiar <= 12473;
        TBlokWidok d(p.Blok(bdWidokDyspozycja));
        EXPECT_EQ(d.TekstAt(12, 3), dysp ? QStringLiteral("32") : QString());
        EXPECT_EQ(TBlokWidok(p.Blok(bdDodatki)).TekstAt(TBlokDodatki::Tekst.Off, 2), dod ? QStringLiteral("32") : QString());
        EXPECT_EQ(p.PrintFieldCheckOn(), opt3);
    }
}

// The oldest file of all, of an early version: the upgrades of that
// version run after the conversion.
TEST_F(ParametryKonwersja, TheOldestFileStartsWithDispatchSpacingPrintCheckAndEqualSheets)
{
    QByteArray file(6404, '\0');
    file[0] = 5;
    std::memcpy(file.data() + 1, "RVDSK", 5);
    // 300 is below both 329 and 596, so the two upgrade steps checked at the end must be reported
    // through OnUpgradeStep.
    qToLittleEndian<uint16_t>(300, file.data() + 6);
    TParametryProgramu p;
    QStringList steps;
    p.OnUpgradeStep = [&](const QString& s) { steps << s; };
    EXPECT_THROW(p.LoadFromFile(Write("najstarszy.dsk", file), true), HbException);  // strict: refused
    ASSERT_TRUE(p.LoadFromFile(Write("najstarszy.dsk", file), false));
    EXPECT_EQ(p.Wersja(), 300);
    EXPECT_EQ(TBlokWidok(p.Blok(bdWidokDyspozycja)).TekstAt(12, 3), QStringLiteral("32"));
    EXPECT_TRUE(p.PrintFieldCheckOn());
    const std::span<const uint8_t> a = p.Blok(bdArkusze);
    for (int s = 1; s < 4; ++s)
        EXPECT_TRUE(std::equal(a.begin() + TBlokArkusze::Wpis(0, 0), a.begin() + TBlokArkusze::Wpis(1, 0),
                               a.begin() + TBlokArkusze::Wpis(s, 0)))
            << s;
    EXPECT_TRUE(steps.contains(QStringLiteral("v<329")));
    EXPECT_TRUE(steps.contains(QStringLiteral("v<596")));
}

TEST_F(ParametryKonwersja, OlderPalettesArePiecedTogetherWithThePresentOnes)
{
    TParametryProgramu p;
    // Taken before the load, which replaces these palettes; the expected results below need pieces
    // of them.
    QByteArray present[3];
    for (int n = 0; n < 3; ++n)
        present[n] = p.GetPalette(n);
    // 136-byte slots: 135 characters after their length
    QByteArray f136(12416, '\0');
    qToLittleEndian<uint16_t>(700, f136.data() + 6);
    for (int n = 0; n < 3; ++n) {
        f136[108 + n * 136] = char(135);
        // Neighbouring characters differ and so do the three palettes, so a run taken from a wrong
        // place or slot shows.
        for (int i = 0; i < 135; ++i)
            f136[108 + n * 136 + 1 + i] = char(0x20 + (i + 7 * n) % 90);
    }
    ASSERT_TRUE(p.LoadFromFile(Write("p136.dsk", f136), false));
    for (int n = 0; n < 3; ++n) {
        const QByteArray old = f136.mid(108 + n * 136 + 1, 135);
        // The lengths are 62 old, 26 present, 19 old, 32 old and up to 4 present, 143 at most. Old
        // characters at 62 to 74, at 94 and from 127 on are passed over.
        const QByteArray want = (old.mid(0, 62) + present[n].mid(62, 26) + old.mid(75, 19) + old.mid(95, 32)
                                 + present[n].mid(135, 4))
                                    .left(146);
        EXPECT_EQ(p.GetPalette(n), want) << n;
    }

    // 147-byte slots: the old palette but for three runs of entries
    TParametryProgramu q;
    QByteArray f147(12453, '\0');
    qToLittleEndian<uint16_t>(700, f147.data() + 6);
    for (int n = 0; n < 3; ++n) {
        f147[108 + n * 147] = char(146);
        std::memset(f147.data() + 108 + n * 147 + 1, 'z' - n, 146);
    }
    ASSERT_TRUE(q.LoadFromFile(Write("p147.dsk", f147), false));
    for (int n = 0; n < 3; ++n) {
        const QByteArray got = q.GetPalette(n);
        ASSERT_EQ(got.size(), 146);
        for (int e = 1; e <= 146; ++e) {
            // Counted from 1: 23 + 10 + 2 = 35 entries are expected from the present palette, the
            // other 111 from the old one. Where the present palette is shorter, the entry must be
            // zero.
            const bool kept = (e >= 66 && e <= 88) || (e >= 102 && e <= 111) || (e >= 138 && e <= 139);
            const char want = kept ? (e <= present[n].size() ? present[n][e - 1] : '\0') : char('z' - n);
            EXPECT_EQ(got[e - 1], want) << n << " " << e;
        }
    }
}

// The two older SMGS 2015 layouts convert field by field; the old first
// spacing becomes the vertical offset (a text that is no number counts 0).
TEST(SMGS2015Starszy, AssignCopiesFieldsAndTurnsSpacingIntoOffset)
{
    struct TCase {
        const char* Odstep;
        int32_t OffsetY1;
    };
    // "216" gives 254 - 118 = 136. "36" gives 9144 / 216 = 42 without the remainder, and 42 - 118
    // = -76.
    for (const TCase& c : {TCase{"abc", -118}, TCase{"", -118}, TCase{"216", 254 - 118}, TCase{"36", 42 - 118}}) {
        SCOPED_TRACE(c.Odstep);
        std::vector<uint8_t> b570(TWidokSMGS_2015_570::Rozmiar, 0), b592(TWidokSMGS_2015_592::Rozmiar, 0);
        TWidokSMGS_2015_570 s570(b570);
        TWidokSMGS_2015_592 s592(b592);
        // Up to byte 168 the two older layouts agree, so one loop fills both by raw offsets. The
        // text at 62 takes a length byte and 100 characters, which ends just before the field at
        // 163.
        for (TBlokWidok* s : {static_cast<TBlokWidok*>(&s570), static_cast<TBlokWidok*>(&s592)}) {
            s->SetU16At(0, 3);  // Zakladka
            for (int i = 0; i < 14; ++i) {
                s->SetU16At(2 + 2 * i, uint16_t(i % 3));
                s->SetU16At(30 + 2 * i, uint16_t(i + 10));
            }
            s->SetTekstAt(58, 3, QString::fromLatin1(c.Odstep));
            s->SetTekstAt(62, 100, QStringLiteral("Zezwolenie 7/2015"));
            s->SetU16At(163, 0x11);
            s->SetU16At(165, 0x22);
            s->SetU16At(167, 2);
        }
        s570.SetU16(TWidokSMGS_2015_570::Konwertuj, 1);
        s592.SetU16(TWidokSMGS_2015_592::Konwertuj, 1);
        s592.SetU32At(TWidokSMGS_2015_592::PrzewoznikLength.Off, 3);
        for (int i = 0; i < 3; ++i)
            s592.SetU16At(TWidokSMGS_2015_592::Przewoznik.Off + 2 * i, u"PKP"[i]);

        // Filled with 0xEE instead of zero, so that a field Assign() leaves alone cannot pass for
        // one it set to 0, such as OffsetX1.
        std::vector<uint8_t> n570(TWidokSMGS_2015::Rozmiar, 0xEE), n592(TWidokSMGS_2015::Rozmiar, 0xEE);
        TWidokSMGS_2015 w570(n570), w592(n592);
        w570.Assign(s570);
        w592.Assign(s592);
        for (TWidokSMGS_2015* w : {&w570, &w592}) {
            using W = TWidokSMGS_2015;
            EXPECT_EQ(w->U16(W::Zakladka), 3);
            EXPECT_EQ(w->U16(W::Czcionki1, 13), 1);
            EXPECT_EQ(w->U16(W::Atrybuty1, 13), 23);
            EXPECT_EQ(w->I32(W::OffsetX1), 0);
            EXPECT_EQ(w->I32(W::OffsetY1), c.OffsetY1);
            EXPECT_EQ(w->Tekst(W::Zezwolenie1), QStringLiteral("Zezwolenie 7/2015"));
            EXPECT_EQ(w->U16(W::Opcje1), 0x11);
            EXPECT_EQ(w->U16(W::Inne), 0x22);
            EXPECT_EQ(w->U16(W::Formularz), 2);
            EXPECT_EQ(w->U16(W::Konwertuj), 1);
        }
        EXPECT_EQ(w570.PrzewoznikText(), QString());  // the default: no carrier
        EXPECT_EQ(w592.PrzewoznikText(), QStringLiteral("PKP"));
    }
}
