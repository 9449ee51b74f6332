/*
 * Reads and writes the fields of parameter blocks held as raw bytes, and knows where each block
 * lies in the file. A field access goes from a descriptor through EntryOff to a byte offset, then
 * through Check to the bytes. The block table is built at compile time from a list of sizes, so
 * the offsets follow from the order of the rows. The record methods on top of it fill in defaults,
 * force the fixed entries and convert two older layouts. The last part maps a form kind to its
 * name and its block.
 */
#include "editor/model/uRvWidoki.h"

#include <cstring>

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include <QStringList>
#include <QtEndian>

// ---------------------------------------------------------------- TBlokWidok

void TBlokWidok::Check(int off, int size) const
{
    // Negative values are refused before the casts, since they would turn into huge size_t
    // numbers; the sum is then formed in size_t, where two ints cannot overflow.
    if (off < 0 || size < 0 || size_t(off) + size_t(size) > FDane.size())
        throw ERangeError(QStringLiteral("Pole poza blokiem parametrów: %1+%2 > %3").arg(off).arg(size).arg(FDane.size()));
}

int TBlokWidok::EntryOff(const TPoleWidoku& p, int i) const
{
    // The index needs its own test because a wrong one can still land inside the block. In
    // TWidokCIM2006 entry 9 of Czcionki1 is at 2 + 9 * 2 = 20, while entry 10 would be 22, the
    // first word of Atrybuty1.
    if (i < 0 || i >= p.Ile)
        throw ERangeError(QStringLiteral("Indeks %1 poza polem %2").arg(i).arg(QLatin1StringView(p.Nazwa)));
    return p.Off + i * p.SlotSize();
}

uint8_t TBlokWidok::U8At(int off) const
{
    Check(off, 1);
    return FDane[size_t(off)];
}

void TBlokWidok::SetU8At(int off, uint8_t v)
{
    Check(off, 1);
    FDane[size_t(off)] = v;
}

uint16_t TBlokWidok::U16At(int off) const
{
    Check(off, 2);
    return qFromLittleEndian<uint16_t>(FDane.data() + off);
}

void TBlokWidok::SetU16At(int off, uint16_t v)
{
    Check(off, 2);
    qToLittleEndian<uint16_t>(v, FDane.data() + off);
}

uint32_t TBlokWidok::U32At(int off) const
{
    Check(off, 4);
    return qFromLittleEndian<uint32_t>(FDane.data() + off);
}

void TBlokWidok::SetU32At(int off, uint32_t v)
{
    Check(off, 4);
    qToLittleEndian<uint32_t>(v, FDane.data() + off);
}

QString TBlokWidok::TekstAt(int off, int max) const
{
    // The whole slot is checked, not just the used part, so a descriptor that sticks out of the
    // block fails even while its text is short.
    Check(off, max + 1);
    // The length byte comes from the data and may exceed the slot; without the limit the text
    // would run on into the next field.
    int len = std::min<int>(FDane[size_t(off)], max);
    return AnsiToString(QByteArray(reinterpret_cast<const char*>(FDane.data() + off + 1), len));
}

void TBlokWidok::SetTekstAt(int off, int max, const QString& text)
{
    Check(off, max + 1);
    // The cut comes after the conversion because max counts bytes of the code page, not characters
    // of the QString. max must not exceed 255, the most the length byte can hold; the uint8_t Max
    // of a descriptor keeps to that.
    QByteArray b = StringToAnsi(text).left(max);
    FDane[size_t(off)] = uint8_t(b.size());
    std::copy(b.begin(), b.end(), FDane.begin() + off + 1);
}

void TBlokWidok::SetBitAt(int off, int bit, bool on)
{
    // The other 15 bits are read and written back unchanged. bit runs from 0 to 15: switching on
    // bit 1 turns 5 into 7.
    uint16_t v = U16At(off);
    SetU16At(off, on ? uint16_t(v | (1u << bit)) : uint16_t(v & ~(1u << bit)));
}

void TBlokWidok::SetU16All(const TPoleWidoku& p, uint16_t v)
{
    // p must describe 16-bit words, because each step writes two bytes at the entry's offset.
    for (int i = 0; i < p.Ile; ++i)
        SetU16(p, v, i);
}

QString TBlokWidok::Wartosc(const TPoleWidoku& p) const
{
    QStringList parts;
    // Single values return at once; only the two table kinds leave the switch and are joined
    // below, where an empty text still keeps its place between two bars.
    switch (p.Rodzaj) {
    case TRodzajPola::U8: return QString::number(U8At(p.Off));
    case TRodzajPola::U16: return QString::number(U16At(p.Off));
    // The cast brings back the sign: stored 0xFFFF prints as -1, where U16 would give 65535.
    case TRodzajPola::I16: return QString::number(int16_t(U16At(p.Off)));
    case TRodzajPola::I32: return QString::number(int32_t(U32At(p.Off)));
    case TRodzajPola::U32: return QString::number(U32At(p.Off));
    case TRodzajPola::Tekst: return Tekst(p);
    case TRodzajPola::U16Tab:
        for (int i = 0; i < p.Ile; ++i)
            parts << QString::number(U16(p, i));
        break;
    case TRodzajPola::Teksty:
        for (int i = 0; i < p.Ile; ++i)
            parts << Tekst(p, i);
        break;
    case TRodzajPola::Utf16: {
        Check(p.Off, p.Rozmiar());
        QString s;
        // All Ile characters are taken, NULs after the text included, because the used length lies
        // in another field.
        for (int i = 0; i < p.Ile; ++i)
            s += QChar(U16At(p.Off + 2 * i));
        return s;
    }
    case TRodzajPola::Bajty:
        Check(p.Off, p.Ile);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(FDane.data() + p.Off), p.Ile).toHex());
    }
    return parts.join(u'|');
}

// ---------------------------------------------------------------- blocks

namespace {

// Lets the table below name a record class and get its FPola without repeating the length of the
// array.
template <class V>
constexpr std::span<const TPoleWidoku> PolaOf()
{
    return std::span<const TPoleWidoku>(V::FPola);
}

struct TBlokDef {
    const char* Nazwa;
    uint16_t Rozmiar;
    std::span<const TPoleWidoku> Pola;
    bool Pelny;
};

// The row number is the TBlokDsk value, so the rows must stand in the order of that enumeration. A
// size changed here moves all later blocks in the file. A row with an empty field list has no
// names that PoleWgNazwy could find.
constexpr TBlokDef kBloki[bdLiczbaBlokow] = {
    {"Naglowek", 108, PolaOf<TBlokNaglowek>(), true},
    {"Palety", 441, PolaOf<TBlokPalety>(), true},
    {"Interwal", 2, PolaOf<TBlokInterwal>(), true},
    {"Program", 14, PolaOf<TBlokProgram>(), true},
    {"Edytor", 10, PolaOf<TBlokEdytor>(), true},
    {"NowyDokument", 4, PolaOf<TBlokNowyDokument>(), true},
    {"Arkusze", 108, PolaOf<TBlokArkusze>(), false},
    {"Sciezki", 720, PolaOf<TBlokSciezki>(), true},
    {"WidokLP", 775, PolaOf<TWidokLP>(), true},
    {"WidokZal", 437, {}, false},
    {"WidokSMGS", 996, PolaOf<TWidokSMGS>(), true},
    {"WidokCIM2006", 801, PolaOf<TWidokCIM2006>(), true},
    {"Przechowany2", 472, {}, false},
    {"Przechowany3", 484, {}, false},
    {"Przechowany1", 579, {}, false},
    {"Przechowany4", 472, {}, false},
    {"WidokR28", 568, PolaOf<TWidokR28>(), true},
    {"MarginesyStron", 4, PolaOf<TBlokMarginesyStron>(), true},
    {"WidokR274", 632, PolaOf<TWidokR274>(), true},
    {"WidokZalCIM2", 694, PolaOf<TWidokZalCIM2>(), true},
    {"Przechowany5", 879, {}, false},
    {"Przechowany6", 579, {}, false},
    {"WidokDyspozycja", 22, PolaOf<TWidokDyspozycja>(), true},
    {"Przechowany7", 991, {}, false},
    {"WidokZalKon", 521, PolaOf<TWidokZalKon>(), false},
    {"WidokSAD", 667, PolaOf<TWidokSAD>(), true},
    {"WidokZalSMGS", 582, PolaOf<TWidokZalSMGS>(), true},
    {"WidokZal2002", 394, PolaOf<TWidokZal2002>(), true},
    {"Dodatki", 8, PolaOf<TBlokDodatki>(), true},
    {"Klawiatura", 3, PolaOf<TBlokKlawiatura>(), true},
    {"WidokCTLp", 144, PolaOf<TWidokCTL>(), true},
    {"WidokCTZalLp", 70, PolaOf<TWidokCTLZal>(), true},
    {"WidokSADBis", 391, PolaOf<TWidokSADBis>(), true},
    {"WidokZalCIM2k6", 804, PolaOf<TWidokZalCIM2k6>(), true},
    {"WidokCMR", 110, PolaOf<TWidokCMR>(), true},
    {"WidokSMGS2015", 339, PolaOf<TWidokSMGS_2015>(), true},
    {"WidokSMGS2015Annex", 121, PolaOf<TWidokSMGS2015Annex>(), true},
    {"WidokListCDCargo", 30, PolaOf<TWygladListCDCargo>(), true},
};

struct TBlokiTablica {
    std::array<TBlokOpis, bdLiczbaBlokow> Opisy{};
    // Each offset is the sum of the sizes before it: 0, then 108, then 108 + 441 = 549, then 551.
    // The total of 14976 fits in uint16_t.
    constexpr TBlokiTablica()
    {
        uint16_t off = 0;
        for (int i = 0; i < bdLiczbaBlokow; ++i) {
            Opisy[size_t(i)] = {kBloki[i].Nazwa, off, kBloki[i].Rozmiar, kBloki[i].Pola, kBloki[i].Pelny};
            off = uint16_t(off + kBloki[i].Rozmiar);
        }
    }
};

constexpr TBlokiTablica kTablica;
// A missing row would count as size 0 and break this sum.
static_assert(kTablica.Opisy[bdWidokListCDCargo].Off + kTablica.Opisy[bdWidokListCDCargo].Rozmiar == 14976,
              "the parameters file is 14976 bytes");
// Two wrong sizes that cancel out in the total would still shift a block between them; these
// offsets catch such a pair when it spans one of them.
static_assert(kTablica.Opisy[bdWidokCIM2006].Off == 3615 && kTablica.Opisy[bdMarginesyStron].Off == 6991 &&
              kTablica.Opisy[bdWidokListCDCargo].Off == 14946);

}  // namespace

const TBlokOpis& BlokOpis(TBlokDsk blok)
{
    // bdLiczbaBlokow, the "none" of BlokWgNazwy and RodzajListuBlok, throws here, so their result
    // must be tested first.
    if (blok >= bdLiczbaBlokow)
        throw ERangeError(QStringLiteral("Nieznany blok parametrów: %1").arg(int(blok)));
    return kTablica.Opisy[blok];
}

TBlokDsk BlokWgNazwy(const QString& nazwa)
{
    for (int i = 0; i < bdLiczbaBlokow; ++i)
        if (nazwa.compare(QLatin1StringView(kBloki[i].Nazwa), Qt::CaseInsensitive) == 0)
            return TBlokDsk(i);
    return bdLiczbaBlokow;
}

const TPoleWidoku* PoleWgNazwy(TBlokDsk blok, const QString& nazwa)
{
    // An unknown block throws in BlokOpis; nullptr means only that the block is known and the
    // field is not. The pointer leads into a static table and stays valid.
    for (const TPoleWidoku& p : BlokOpis(blok).Pola)
        if (nazwa.compare(QLatin1StringView(p.Nazwa), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// ---------------------------------------------------------------- record methods

namespace {

// In sheets 1, 2 and 4: fonts of entries 7, 8, 9 := 0, 1, 2; attributes of
// the given entries := 0.
void FontsOfSheets(TBlokWidok& w, std::initializer_list<const TPoleWidoku*> czcionki,
                   std::initializer_list<const TPoleWidoku*> atrybuty, std::initializer_list<int> wpisyAtrybutow)
{
    // The tables passed in need at least ten entries, since entry 9 is written; a shorter one
    // throws in EntryOff. An empty list leaves its group of fields as it was.
    for (const TPoleWidoku* c : czcionki) {
        w.SetU16(*c, 0, 7);
        w.SetU16(*c, 1, 8);
        w.SetU16(*c, 2, 9);
    }
    for (const TPoleWidoku* a : atrybuty)
        for (int i : wpisyAtrybutow)
            w.SetU16(*a, 0, i);
}

}  // namespace

void TWidokCIM2006::SetDefault()
{
    // Only the fields named here change; the rest of the record keeps its bytes.
    SetU16All(Atrybuty1, 0);
    SetU16All(Czcionki4, 2);
    SetU16All(Atrybuty4, 0);
    // Entry 4 is set after the whole table, otherwise SetU16All would overwrite it. Czcionki4 ends
    // as 2 2 2 2 0 2 2 2 2 2.
    SetU16(Czcionki4, 0, 4);
    SetU16(Atrybuty4, 1, 4);
    SetI32(OffsetX1, 0);
    SetI32(OffsetY1, 0);
    SetI32(OffsetX4, 0);
    SetI32(OffsetY4, 0);
}

void TWidokCIM2006::SetConstant()
{
    FontsOfSheets(*this, {&Czcionki1, &Czcionki2, &Czcionki4}, {&Atrybuty1, &Atrybuty2, &Atrybuty4}, {8, 9});
}

void TWidokZalCIM2::SetDefault()
{
    SetI32(OffsetX4, 0);
    SetI32(OffsetY4, 0);
    SetU16All(Czcionki4, 2);
    SetU16All(Atrybuty4, 0);
    SetU16(Czcionki4, 0, 5);
    SetU16(Atrybuty4, 1, 5);
    // Must come last, as it replaces entries 7 to 9 that SetU16All has just filled with 2:
    // Czcionki4 ends as 2 2 2 2 2 0 2 0 1 2.
    SetConstant();
}

void TWidokZalCIM2::SetConstant()
{
    // Sheet 4 alone is touched, and the empty lists leave all attributes alone.
    FontsOfSheets(*this, {&Czcionki4}, {}, {});
}

void TWidokZalCIM2k6::SetDefault()
{
    SetI32(OffsetX1, 0);
    SetI32(OffsetY1, 0);
    SetU16All(Czcionki1, 2);
    SetU16All(Atrybuty1, 0);
    SetU16(Czcionki4, 0, 5);
    SetU16(Atrybuty4, 1, 5);
    // Run after the general fill, so Czcionki1 ends as seven times 2, then 0 1 2.
    SetConstant();
}

void TWidokZalCIM2k6::SetConstant()
{
    FontsOfSheets(*this, {&Czcionki1, &Czcionki2, &Czcionki4}, {&Atrybuty1, &Atrybuty2, &Atrybuty4}, {8, 9});
}

bool TWidokZalCIM2k6::ArkuszOpcje(int rodzajArkusza, uint16_t maska) const
{
    const TPoleWidoku& p = (rodzajArkusza == 0 || rodzajArkusza == 2) ? Opcje1 : rodzajArkusza == 1 ? Opcje2 : Opcje4;
    // All bits of the mask must be set, not just one: options 5 satisfy mask 4 but not mask 6. A
    // mask of 0 is satisfied by anything.
    return (U16(p) & maska) == maska;
}

void TWidokR274::SetConstant()
{
    // The tables of this record have nine entries, so 8 is the last one.
    for (const TPoleWidoku* c : {&Czcionki1, &Czcionki2, &Czcionki4})
        SetU16(*c, 2, 8);
    for (const TPoleWidoku* a : {&Atrybuty1, &Atrybuty2, &Atrybuty4})
        SetU16(*a, 0, 8);
    SetU16(Formularz, 0);
}

void TWidokR274::OffsetClear()
{
    // These are all the offsets of the record; sheet 3 has none.
    for (const TPoleWidoku* o : {&OffsetX1, &OffsetY1, &OffsetX2, &OffsetY2, &OffsetX4, &OffsetY4})
        SetI32(*o, 0);
}

void TWidokR28::OffsetClear()
{
    for (const TPoleWidoku* o : {&OffsetX1, &OffsetY1, &OffsetX2, &OffsetY2, &OffsetX4, &OffsetY4})
        SetI32(*o, 0);
}

void TWidokSMGS_2015::SetDefault()
{
    // Writes each field of the record, which the conversion from older layouts relies on for the
    // fields its source does not have.
    SetU16(Zakladka, 0);
    SetU16All(Czcionki1, 2);
    SetU16All(Atrybuty1, 0);
    SetI32(OffsetX1, 0);
    SetI32(OffsetY1, 0);
    SetTekst(Zezwolenie1, QString());
    SetU16(Opcje1, 0);
    SetU16(Inne, 3);
    SetU16(Formularz, 0);
    SetU32At(PrzewoznikLength.Off, 0);
    for (int i = 0; i < Przewoznik.Ile; ++i)
        SetU16At(Przewoznik.Off + 2 * i, 0);
    SetU16(Konwertuj, 0);
}

namespace {

void KopiujPole(TBlokWidok& ADo, const TPoleWidoku& APoleDo, const TBlokWidok& AZ, const TPoleWidoku& APoleZ)
{
    // The copy goes past Check, so both views must span their whole record and the two fields must
    // be equally long.
    Q_ASSERT(APoleDo.Rozmiar() == APoleZ.Rozmiar());
    std::memcpy(ADo.Dane().data() + APoleDo.Off, AZ.Dane().data() + APoleZ.Off, size_t(APoleZ.Rozmiar()));
}

template <class TStary>
void SMGS2015ZeStarego(TWidokSMGS_2015& ANowy, const TStary& AOld)
{
    using W = TWidokSMGS_2015;
    // The defaults come first because the old layouts have no OffsetX1, and the older one no
    // carrier either.
    ANowy.SetDefault();
    KopiujPole(ANowy, W::Zakladka, AOld, TStary::Zakladka);
    KopiujPole(ANowy, W::Czcionki1, AOld, TStary::Czcionki1);
    KopiujPole(ANowy, W::Atrybuty1, AOld, TStary::Atrybuty1);
    KopiujPole(ANowy, W::Zezwolenie1, AOld, TStary::Zezwolenie1);
    KopiujPole(ANowy, W::Opcje1, AOld, TStary::Opcje1);
    KopiujPole(ANowy, W::Inne, AOld, TStary::Inne);
    KopiujPole(ANowy, W::Formularz, AOld, TStary::Formularz);
    KopiujPole(ANowy, W::Konwertuj, AOld, TStary::Konwertuj);
    bool ok = false;
    int odstep = AOld.Tekst(TStary::Odstepy1).toInt(&ok);
    if (!ok)
        odstep = 0;
    // Multiplying before dividing keeps the fraction from being lost: a spacing of 100 gives 25400
    // / 216 = 117, less 118 is -1. A text that is no number counts as 0 and gives -118.
    ANowy.SetI32(W::OffsetY1, odstep * 254 / 216 - 118);
}

}  // namespace

void TWidokSMGS_2015::Assign(const TWidokSMGS_2015_570& AOld)
{
    SMGS2015ZeStarego(*this, AOld);
}

void TWidokSMGS_2015::Assign(const TWidokSMGS_2015_592& AOld)
{
    SMGS2015ZeStarego(*this, AOld);
    // Copied after the shared part, whose SetDefault has just cleared the carrier.
    KopiujPole(*this, PrzewoznikLength, AOld, TWidokSMGS_2015_592::PrzewoznikLength);
    KopiujPole(*this, Przewoznik, AOld, TWidokSMGS_2015_592::Przewoznik);
}

void TWidokSMGS_2015::SetConstant()
{
    // Entries 11, 12 and 13 are the last three of fourteen and get fonts 0, 1 and 2.
    for (int i = 11; i <= 13; ++i) {
        SetU16(Czcionki1, uint16_t(i - 11), i);
        SetU16(Atrybuty1, 0, i);
    }
}

QString TWidokSMGS_2015::PrzewoznikText() const
{
    // The stored count is 32 bits wide and may be larger than the table, so it is limited to the
    // 80 characters there are.
    uint32_t n = std::min<uint32_t>(U32At(PrzewoznikLength.Off), Przewoznik.Ile);
    QString s;
    for (uint32_t i = 0; i < n; ++i)
        s += QChar(U16At(Przewoznik.Off + 2 * int(i)));
    return s;
}

void TWidokSMGS_2015::SetPrzewoznikText(const QString& text)
{
    QString t = text.left(Przewoznik.Ile);
    SetU32At(PrzewoznikLength.Off, uint32_t(t.size()));
    // The loop runs over the whole table and fills the rest with zeros, so nothing of a longer
    // earlier name stays behind.
    for (int i = 0; i < Przewoznik.Ile; ++i)
        SetU16At(Przewoznik.Off + 2 * i, i < t.size() ? t[i].unicode() : 0);
}

void TWidokSMGS2015Annex::SetDefault()
{
    SetU16(Zakladka, 0);
    SetU16All(Czcionki1, 2);
    SetU16All(Atrybuty1, 0);
    SetTekst(Odstepy1, QStringLiteral("100"));
    SetTekst(Zezwolenie1, QString());
    SetU16(Inne, 0);
}

void TWidokSMGS2015Annex::SetConstant()
{
    // Overrides the 2 that SetDefault gives to the first two fonts; after both calls the fonts are
    // 0 0 2.
    SetU16(Czcionki1, 0, 0);
    SetU16(Czcionki1, 0, 1);
    SetU16(Czcionki1, 2, 2);
    SetU16(Atrybuty1, 0, 2);
}

void TWygladListCDCargo::SetDefault()
{
    SetU16(Zakladka, 0);
    // The two arrays are read side by side, one pair for each entry: entry 3 gets font 1 and
    // attribute 0.
    const uint16_t czcionki[5] = {0, 0, 0, 1, 2};
    const uint16_t atrybuty[5] = {1, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        SetU16(Czcionki, czcionki[i], i);
        SetU16(Atrybuty, atrybuty[i], i);
    }
    SetI32(OffsetX, 0);
    SetI32(OffsetY, 0);
}

// ---------------------------------------------------------------- form kinds

namespace {

// Indexed by TRodzajListu, so the order must be that of the enumeration. A surplus name fails to
// compile, a missing one leaves a null pointer at the end.
constexpr const char* kRodzajeListu[RodzajListuLiczba] = {
    "rjBrak", "rjCMR", "rjLp", "rjZalacznik", "rjZal2002", "rjZalaczKon", "rjCIM2006", "rjWykazCIM2k6",
    "rjWykazCIM2k", "rjSMGS2015", "rjSMGS2015Zal", "rjSMGS2015ZalUTI", "rjCIMSMGS", "rjCIMSMGSZal",
    "rjCIMSMGSZalUTI", "rjSMGS", "rjZalSMGS", "rjR274", "rjR28", "rjCS27", "rjR7", "rjR16", "rjNalepkaCDCargo",
    "rjCIT14", "rjCTLp", "rjCTZalLp", "rjLotosList", "rjLotosZalacz", "rjKolTarList", "rjKolTarZalacz",
    "rjKolPremList", "rjKolPremZalacz", "rjBalticRailList", "rjBalticRailZalaczUTI", "rjEccoRailList",
    "rjEccoRailZalacz", "rjCIECHList", "rjCIECHZalacz", "rjLTEList", "rjLTEZalacz", "rjNakladniListCDC",
    "rjVykazZasilekCDC", "rjSAD", "rjSADBis", "rjDyspozycja", "rjZestDysp"};

}  // namespace

QString RodzajListuNazwa(TRodzajListu rodzaj)
{
    return rodzaj < RodzajListuLiczba ? QString::fromLatin1(kRodzajeListu[rodzaj]) : QString();
}

TBlokDsk RodzajListuBlok(TRodzajListu rodzaj)
{
    switch (rodzaj) {
    case rjCMR: return bdWidokCMR;
    case rjLp: return bdWidokLP;
    case rjZalacznik: return bdWidokZal;
    case rjZal2002: return bdWidokZal2002;
    case rjZalaczKon: return bdWidokZalKon;
    case rjCIM2006: return bdWidokCIM2006;
    case rjWykazCIM2k6: return bdWidokZalCIM2k6;
    case rjWykazCIM2k: return bdWidokZalCIM2;
    case rjSMGS2015: return bdWidokSMGS2015;
    case rjSMGS2015Zal: return bdWidokSMGS2015Annex;
    case rjSMGS: return bdWidokSMGS;
    case rjZalSMGS: return bdWidokZalSMGS;
    case rjR274: return bdWidokR274;
    case rjR28: return bdWidokR28;
    case rjCTLp: return bdWidokCTLp;
    case rjCTZalLp: return bdWidokCTZalLp;
    case rjNakladniListCDC: return bdWidokListCDCargo;
    case rjSAD: return bdWidokSAD;
    case rjSADBis: return bdWidokSADBis;
    case rjDyspozycja: return bdWidokDyspozycja;
    // A kind without a block, such as rjBrak or rjSMGS2015ZalUTI, ends here; passing this result
    // on to BlokOpis throws.
    default: return bdLiczbaBlokow;
    }
}
