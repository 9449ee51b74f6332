#include "editor/model/uRvParametry.h"

// The converters of the older parameter-file sizes. An older file is the
// header and the blocks of its version back to back in file order; blocks
// it lacks keep what the record held, blocks of an older layout are
// translated field by field (docs/formats/rv-dsk-older.md gives the older
// layouts as this program reads them).
//
// The six newest older sizes (14328 to 14928) are converted block by
// block. Of the 35 sizes before them the header, the palettes and the
// extra defaults of the size are taken and the other blocks keep their
// values: their block positions and older layouts are known to no reader
// here, and a profile of such a version still starts.

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Older layouts of single blocks.
enum TUklad : uint8_t {
    ukBiezacy,
    ukR274_608,
    ukR28_544,
    ukCIM2006_801,
    ukZalCIM2_692,
    ukZalCIM2k6_804,
    ukSMGS2015_570,
    ukSMGS2015_592,
};

int RozmiarUkladu(TBlokDsk ABlok, TUklad AUklad)
{
    switch (AUklad) {
    case ukBiezacy: return BlokOpis(ABlok).Rozmiar;
    case ukR274_608: return 608;
    case ukR28_544: return 544;
    case ukCIM2006_801: return 801;
    case ukZalCIM2_692: return 694;  // 692 and the trailing options word
    case ukZalCIM2k6_804: return 804;
    case ukSMGS2015_570: return TWidokSMGS_2015_570::Rozmiar;
    case ukSMGS2015_592: return TWidokSMGS_2015_592::Rozmiar;
    }
    return 0;
}

int Liczba(const QByteArray& AOld, int AOff)
{
    const int len = std::min<int>(uint8_t(AOld[AOff]), 3);
    bool ok = false;
    const int v = QString::fromLatin1(AOld.mid(AOff + 1, len)).toInt(&ok);
    return ok ? v : 0;
}

// The fields of a record with some left out, each at the place it has when
// the ones left out are not there.
void CopyWithout(std::span<const TPoleWidoku> APola, std::initializer_list<const TPoleWidoku*> ABez,
                 const QByteArray& AOld, TBlokWidok ANew)
{
    int from = 0;
    for (const TPoleWidoku& p : APola) {
        if (std::any_of(ABez.begin(), ABez.end(), [&](const TPoleWidoku* b) { return b->Off == p.Off; }))
            continue;
        std::memcpy(ANew.Dane().data() + p.Off, AOld.constData() + from, size_t(p.Rozmiar()));
        from += p.Rozmiar();
    }
}

void Bajty(TBlokWidok ANew, int ADo, const QByteArray& AOld, int AZ, int AIle)
{
    std::memcpy(ANew.Dane().data() + ADo, AOld.constData() + AZ, size_t(AIle));
}

void Wyczysc(TBlokWidok ANew, int AOff, int AIle)
{
    std::memset(ANew.Dane().data() + AOff, 0, size_t(AIle));
}

void ConvertCIM2006(const QByteArray& AOld, TWidokCIM2006 ANew)
{
    // Sheets 1 and 4 held 33 spacing slots where the offsets and the first
    // 31 slots now lie.
    using W = TWidokCIM2006;
    Bajty(ANew, 0, AOld, 0, W::OffsetX1.Off);                               // page, fonts, attributes
    Bajty(ANew, W::Zezwolenie1.Off, AOld, W::Zezwolenie1.Off, W::Czcionki4.Off - W::Zezwolenie1.Off);
    Bajty(ANew, W::Czcionki4.Off, AOld, W::Czcionki4.Off, W::OffsetX4.Off - W::Czcionki4.Off);
    Bajty(ANew, W::Zezwolenie4.Off, AOld, W::Zezwolenie4.Off, 801 - W::Zezwolenie4.Off);
    ANew.SetI32(W::OffsetX1, 0);
    ANew.SetI32(W::OffsetX4, 0);
    ANew.SetI32(W::OffsetY1, Liczba(AOld, W::OffsetX1.Off) * 254 / 216);
    ANew.SetI32(W::OffsetY4, Liczba(AOld, W::OffsetX4.Off) * 254 / 216);
    Wyczysc(ANew, W::Odstepy1.Off, W::Odstepy1.Rozmiar());
    Wyczysc(ANew, W::Odstepy4.Off, W::Odstepy4.Rozmiar());
    Wyczysc(ANew, W::Skip1.Off, W::Skip1.Rozmiar());
    Wyczysc(ANew, W::Formularz4Id.Off, W::Formularz4Id.Rozmiar());
    ANew.SetU16At(W::Formularz4Index.Off, 0);
}

void ConvertZalCIM2(const QByteArray& AOld, TWidokZalCIM2 ANew)
{
    // Sheet 4 held 12 spacing slots where its offsets and 10 slots now lie.
    using W = TWidokZalCIM2;
    Bajty(ANew, 0, AOld, 0, W::OffsetX4.Off);
    Bajty(ANew, W::Opcje4.Off, AOld, W::Opcje4.Off, 694 - W::Opcje4.Off);  // to the trailing options word
    ANew.SetI32(W::OffsetX4, 0);
    ANew.SetI32(W::OffsetY4, Liczba(AOld, W::OffsetX4.Off) * 254 / 216);
    Wyczysc(ANew, W::Odstepy4.Off, W::Odstepy4.Rozmiar());
}

void ConvertZalCIM2k6(const QByteArray& AOld, TWidokZalCIM2k6 ANew)
{
    // Sheet 1 held 21 spacing slots from offset 42, as sheets 2 and 4 do.
    using W = TWidokZalCIM2k6;
    ANew.SetDefault();
    Bajty(ANew, 0, AOld, 0, W::OffsetX1.Off);
    Bajty(ANew, W::Odstepy1.Off, AOld, W::OffsetX1.Off, W::Odstepy1.Rozmiar());
    Bajty(ANew, W::Opcje1.Off, AOld, W::Opcje1.Off, 804 - W::Opcje1.Off);
}

// The old block's bytes as a view reads them (views never write through it here).
std::span<uint8_t> Bufor(const QByteArray& AOld)
{
    return {reinterpret_cast<uint8_t*>(const_cast<char*>(AOld.constData())), size_t(AOld.size())};
}

void ConvertBlok(TParametryProgramu& AParametry, TBlokDsk ABlok, TUklad AUklad, const QByteArray& AOld)
{
    std::span<uint8_t> b = AParametry.Blok(ABlok);
    switch (AUklad) {
    case ukBiezacy:
        std::memcpy(b.data(), AOld.constData(), b.size());
        return;
    case ukR274_608: {
        TWidokR274 w(b);
        using W = TWidokR274;
        CopyWithout(W::Pola(), {&W::OffsetX1, &W::OffsetY1, &W::OffsetX2, &W::OffsetY2, &W::OffsetX4, &W::OffsetY4},
                    AOld, w);
        w.OffsetClear();
        return;
    }
    case ukR28_544: {
        TWidokR28 w(b);
        using W = TWidokR28;
        CopyWithout(W::Pola(), {&W::OffsetX1, &W::OffsetY1, &W::OffsetX2, &W::OffsetY2, &W::OffsetX4, &W::OffsetY4},
                    AOld, w);
        w.OffsetClear();
        return;
    }
    case ukCIM2006_801: ConvertCIM2006(AOld, TWidokCIM2006(b)); return;
    case ukZalCIM2_692: ConvertZalCIM2(AOld, TWidokZalCIM2(b)); return;
    case ukZalCIM2k6_804: ConvertZalCIM2k6(AOld, TWidokZalCIM2k6(b)); return;
    case ukSMGS2015_570: TWidokSMGS_2015(b).Assign(TWidokSMGS_2015_570(Bufor(AOld))); return;
    case ukSMGS2015_592: TWidokSMGS_2015(b).Assign(TWidokSMGS_2015_592(Bufor(AOld))); return;
    }
}

struct TStaryBlok {
    TBlokDsk Blok;
    TUklad Uklad;
};

// The blocks of one of the six newest older sizes, in file order.
std::vector<TStaryBlok> BlokiRozmiaru(int64_t ARozmiar)
{
    std::vector<TStaryBlok> r;
    for (int b = bdPalety; b < bdLiczbaBlokow; ++b) {
        const TBlokDsk blok = TBlokDsk(b);
        TUklad u = ukBiezacy;
        if (blok == bdWidokR274)
            u = ukR274_608;
        else if (blok == bdWidokR28)
            u = ukR28_544;
        else if (blok == bdWidokSMGS2015 && ARozmiar <= 14924)
            u = ARozmiar == 14730 ? ukSMGS2015_570 : ukSMGS2015_592;
        else if (ARozmiar <= 14894 && blok == bdWidokCIM2006)
            u = ukCIM2006_801;
        else if (ARozmiar <= 14894 && blok == bdWidokZalCIM2)
            u = ukZalCIM2_692;
        else if (ARozmiar <= 14894 && blok == bdWidokZalCIM2k6)
            u = ukZalCIM2k6_804;
        const bool brak = (blok == bdWidokListCDCargo && ARozmiar <= 14894)
                          || ((blok == bdWidokSMGS2015 || blok == bdWidokSMGS2015Annex) && ARozmiar <= 14438)
                          || (blok == bdWidokCMR && ARozmiar <= 14328);
        if (!brak)
            r.push_back({blok, u});
    }
    return r;
}

void Naglowek(TParametryProgramu& AParametry, const QByteArray& APlik)
{
    std::span<uint8_t> h = AParametry.Blok(bdNaglowek);
    std::memcpy(h.data(), APlik.constData(), h.size());
}

template <int Rozmiar>
void KonwertujBlokami(TParametryProgramu& AParametry, const QByteArray& APlik)
{
    Naglowek(AParametry, APlik);
    int at = TBlokNaglowek::Rozmiar;
    for (const TStaryBlok& s : BlokiRozmiaru(Rozmiar)) {
        const int n = RozmiarUkladu(s.Blok, s.Uklad);
        // the table of sizes and layouts is checked by the tests; a slip
        // must not read past the file
        if (at + n > APlik.size())
            return;
        ConvertBlok(AParametry, s.Blok, s.Uklad, APlik.mid(at, n));
        at += n;
    }
}

// ---------------------------------------------------------------- the oldest sizes

// Each new palette from pieces of the old one (136-byte slots, a length
// first) and of the present one; positions from 1.
void Palety136(TParametryProgramu& AParametry, const QByteArray& APlik)
{
    for (int n = 0; n < 3; ++n) {
        const int slot = TBlokNaglowek::Rozmiar + n * 136;
        const QByteArray stara = APlik.mid(slot + 1, std::min<int>(uint8_t(APlik[slot]), 135));
        const QByteArray nowa = AParametry.GetPalette(n);
        const QByteArray p = stara.mid(0, 62) + nowa.mid(62, 26) + stara.mid(75, 19) + stara.mid(95, 32)
                             + nowa.mid(135, 4);
        AParametry.SetPalette(n, p.left(146));
    }
}

// The old slots replace the present ones but for three runs of entries.
void Palety147(TParametryProgramu& AParametry, const QByteArray& APlik)
{
    for (int n = 0; n < 3; ++n) {
        const int slot = TBlokNaglowek::Rozmiar + n * 147;
        QByteArray p = APlik.mid(slot + 1, std::min<int>(uint8_t(APlik[slot]), 146));
        const QByteArray nowa = AParametry.GetPalette(n);
        for (auto [from, to] : {std::pair{66, 88}, std::pair{102, 111}, std::pair{138, 139}})
            for (int e = from; e <= to; ++e)
                if (e <= nowa.size()) {
                    if (p.size() < e)
                        p.append(QByteArray(e - p.size(), '\0'));
                    p[e - 1] = nowa[e - 1];
                }
        AParametry.SetPalette(n, p.left(146));
    }
}

enum TDodatki : uint8_t { dDysp = 1, dDod = 2, dOpt3 = 4 };

void Dodatki(TParametryProgramu& AParametry, int ADodatki)
{
    if (ADodatki & dDysp) {
        TBlokWidok d(AParametry.Blok(bdWidokDyspozycja));
        Wyczysc(d, 0, d.Rozmiar());
        d.SetTekstAt(12, 3, QStringLiteral("32"));
    }
    if (ADodatki & dDod) {
        TBlokDodatki d = AParametry.Widok<TBlokDodatki>(bdDodatki);
        d.SetU16(TBlokDodatki::Wartosc1, 0);
        d.SetU16(TBlokDodatki::Wartosc2, 0);
        d.SetTekst(TBlokDodatki::Tekst, QStringLiteral("32"));
    }
    if (ADodatki & dOpt3)
        AParametry.Widok<TBlokProgram>(bdProgram).SetBitAt(TBlokProgram::Opcje.Off, 3, true);
}

template <int Palety, int Extra>
void KonwertujNaglowek(TParametryProgramu& AParametry, const QByteArray& APlik)
{
    Naglowek(AParametry, APlik);
    if constexpr (Palety == 136)
        Palety136(AParametry, APlik);
    else if constexpr (Palety == 147)
        Palety147(AParametry, APlik);
    else
        ConvertBlok(AParametry, bdPalety, ukBiezacy, APlik.mid(TBlokNaglowek::Rozmiar, 441));
    Dodatki(AParametry, Extra);
}

constexpr int kStare = dDysp | dDod | dOpt3;
constexpr int kSrednie = dDod | dOpt3;

const TKonwerterRozmiaru kKonwertery[] = {
    {6404, KonwertujNaglowek<136, kStare>},   {6484, KonwertujNaglowek<136, kStare>},
    {7146, KonwertujNaglowek<136, kStare>},   {8025, KonwertujNaglowek<136, kStare>},
    {8604, KonwertujNaglowek<136, kStare>},   {8613, KonwertujNaglowek<136, kStare>},
    {8619, KonwertujNaglowek<136, kStare>},   {8788, KonwertujNaglowek<136, kSrednie>},
    {10173, KonwertujNaglowek<136, kSrednie>}, {10201, KonwertujNaglowek<136, kSrednie>},
    {10263, KonwertujNaglowek<136, kSrednie>}, {10487, KonwertujNaglowek<136, kSrednie>},
    {10647, KonwertujNaglowek<136, kSrednie>}, {10655, KonwertujNaglowek<136, kSrednie>},
    {10657, KonwertujNaglowek<136, kSrednie>}, {10661, KonwertujNaglowek<136, kSrednie>},
    {11328, KonwertujNaglowek<136, kSrednie>}, {11376, KonwertujNaglowek<136, kSrednie>},
    {11388, KonwertujNaglowek<136, kSrednie>}, {11430, KonwertujNaglowek<136, kSrednie>},
    {11436, KonwertujNaglowek<136, kSrednie>}, {12016, KonwertujNaglowek<136, kSrednie>},
    {12412, KonwertujNaglowek<136, kSrednie>}, {12416, KonwertujNaglowek<136, kSrednie>},
    {12453, KonwertujNaglowek<147, kSrednie>}, {12461, KonwertujNaglowek<147, dOpt3>},
    {12473, KonwertujNaglowek<441, dOpt3>},   {12640, KonwertujNaglowek<441, 0>},
    {12769, KonwertujNaglowek<441, 0>},       {12783, KonwertujNaglowek<441, 0>},
    {12997, KonwertujNaglowek<441, 0>},       {13394, KonwertujNaglowek<441, 0>},
    {14198, KonwertujNaglowek<441, 0>},       {14246, KonwertujNaglowek<441, 0>},
    {14326, KonwertujNaglowek<441, 0>},       {14328, KonwertujBlokami<14328>},
    {14438, KonwertujBlokami<14438>},         {14730, KonwertujBlokami<14730>},
    {14894, KonwertujBlokami<14894>},         {14924, KonwertujBlokami<14924>},
    {14928, KonwertujBlokami<14928>},
};

}  // namespace

std::span<const TKonwerterRozmiaru> KonwerteryParametrow()
{
    return kKonwertery;
}

int RozmiarStaregoPliku(int64_t ARozmiar)
{
    int r = TBlokNaglowek::Rozmiar;
    for (const TStaryBlok& s : BlokiRozmiaru(ARozmiar))
        r += RozmiarUkladu(s.Blok, s.Uklad);
    return r;
}
