/*
 * Describes parameter blocks as tables of field descriptors and gives typed access to their bytes.
 * The helpers in pole build the descriptors, a record class holds them as named constants and
 * again in FPola, and the accessors of TBlokWidok turn a descriptor into a checked offset. Views
 * keep no copy and no state besides the span, so two views over the same bytes see each other's
 * writes at once. TBlokDsk, TBlokOpis and the lookup functions lead from a name or a form kind to
 * the block and its place in the file.
 */
#pragma once
// The blocks of the program parameters (file "rv.dsk") and the appearance
// records of the form kinds. A block is a run of raw bytes; a view reads and
// writes its fields through a static table of offsets (little-endian
// integers, length-prefixed 8-bit texts in the ANSI code page in slots of one
// byte more than their longest text), never by casting a packed structure.
//
// Ownership: a view borrows the bytes of its block; the parameters object
// that owns them outlives every view made over it.

#include <QString>
#include <array>
#include <cstdint>
#include <span>

// The kind sets the width of an entry in SlotSize and the printed form in Wartosc, so a new kind
// needs a case in both. The typed accessors use it only for the step between entries and do not
// test that it suits them.
enum class TRodzajPola : uint8_t {
    U8,
    U16,
    // Stored like U16 and read with the same accessor; the caller must cast to int16_t to get the
    // sign back.
    I16,
    I32,
    // No accessor by field exists for this kind, so PrzewoznikLength is read with U32At and its
    // Off.
    U32,
    Tekst,   // one text of at most Max characters
    U16Tab,  // Ile words
    Teksty,  // Ile texts of at most Max characters, back to back
    Utf16,   // Ile UTF-16 characters
    Bajty,   // Ile bytes carried as they are
};

// One field of a block. It holds no pointer to data, so one constant serves all views of its
// record type, and it can be evaluated at compile time for the block table.
struct TPoleWidoku {
    // The key of PoleWgNazwy, which takes the first match and ignores case, so names within a
    // block must differ by more than case.
    const char* Nazwa;
    TRodzajPola Rodzaj;
    // Counted in bytes from the start of the block, not of the file; the place in the file is
    // TBlokOpis::Off plus this.
    uint16_t Off;
    // The number of entries, against which EntryOff tests an index. It stays 1 for single values,
    // so they accept index 0 only.
    uint16_t Ile = 1;
    // The longest text of a slot without its length byte, 0 for the kinds that are no text. Its
    // type allows at most 255, which is also the most a length byte can tell.
    uint8_t Max = 0;

    // The distance in bytes from one entry to the next. For texts it includes the length byte: Max
    // 3 gives a slot of 4.
    constexpr int SlotSize() const
    {
        switch (Rodzaj) {
        case TRodzajPola::U8: return 1;
        case TRodzajPola::U16: case TRodzajPola::I16: case TRodzajPola::U16Tab: case TRodzajPola::Utf16: return 2;
        case TRodzajPola::I32: case TRodzajPola::U32: return 4;
        case TRodzajPola::Tekst: case TRodzajPola::Teksty: return Max + 1;
        case TRodzajPola::Bajty: return 1;
        }
        // Reached only by a value outside the enumeration, as the cases above cover all kinds.
        return 1;
    }
    // The bytes of the whole field. Three texts of at most 146 characters take 147 * 3 = 441.
    constexpr int Rozmiar() const { return Rodzaj == TRodzajPola::Tekst ? SlotSize() : SlotSize() * Ile; }
    // The first offset after the field. Where a block has no gap this is the Off of the next
    // field: Wersja ends at 6 + 2 = 8, where Stala1 begins.
    constexpr int Koniec() const { return Off + Rozmiar(); }
};

namespace pole {
// These helpers set only the members their kind needs; Ile and Max keep the defaults 1 and 0.
// Being constexpr, they let the record classes define their fields as constants.
constexpr TPoleWidoku U8(const char* n, uint16_t off) { return {n, TRodzajPola::U8, off}; }
constexpr TPoleWidoku U16(const char* n, uint16_t off) { return {n, TRodzajPola::U16, off}; }
constexpr TPoleWidoku I16(const char* n, uint16_t off) { return {n, TRodzajPola::I16, off}; }
constexpr TPoleWidoku I32(const char* n, uint16_t off) { return {n, TRodzajPola::I32, off}; }
constexpr TPoleWidoku U32(const char* n, uint16_t off) { return {n, TRodzajPola::U32, off}; }
// Takes max + 1 bytes from off: Magic, at 0 with at most 5 characters, fills bytes 0 to 5, so the
// next field starts at 6.
constexpr TPoleWidoku Tekst(const char* n, uint16_t off, uint8_t max) { return {n, TRodzajPola::Tekst, off, 1, max}; }
constexpr TPoleWidoku U16Tab(const char* n, uint16_t off, uint16_t ile) { return {n, TRodzajPola::U16Tab, off, ile}; }
// Entry i starts at off + i * (max + 1), each with its own length byte. In TBlokSciezki entry 2
// starts at 160.
constexpr TPoleWidoku Teksty(const char* n, uint16_t off, uint16_t ile, uint8_t max)
{
    return {n, TRodzajPola::Teksty, off, ile, max};
}
// Line spacings: 4-byte slots of at most 3 digits.
constexpr TPoleWidoku Odstepy(const char* n, uint16_t off, uint16_t ile) { return Teksty(n, off, ile, 3); }
// Here ile counts UTF-16 units of two bytes and no length is stored with them, so the used length
// needs a field of its own.
constexpr TPoleWidoku Utf16(const char* n, uint16_t off, uint16_t ile) { return {n, TRodzajPola::Utf16, off, ile}; }
// For bytes without a typed accessor; Wartosc shows them as hexadecimal, two digits for each.
constexpr TPoleWidoku Bajty(const char* n, uint16_t off, uint16_t ile) { return {n, TRodzajPola::Bajty, off, ile}; }
}  // namespace pole

// Raised for a field or offset outside its block: a fault of a table or of
// its caller, never of a file (files are read whole into fixed blocks).
class TBlokWidok {
public:
    // The length of the span is not compared with the size of the record. A span that is too short
    // is found only when an access reaches past its end and throws ERangeError.
    explicit TBlokWidok(std::span<uint8_t> dane) : FDane(dane) {}
    // Gives writable bytes even from a const view, because const protects the span and not what it
    // points to. Writes made through it bypass Check.
    std::span<uint8_t> Dane() const { return FDane; }
    // The length of the span. A record class that declares its own constant Rozmiar hides this
    // method, so there the plain name means the constant.
    int Rozmiar() const { return int(FDane.size()); }

    // In this and the next accessors off counts bytes from the start of the block, and an access
    // that does not fit completely throws ERangeError before anything is read or written.
    uint8_t U8At(int off) const;
    void SetU8At(int off, uint8_t v);
    // The bytes are put together one value at a time in little-endian order, so off may be odd, as
    // it is for Czcionki3 of TWidokLP at 499, and the result does not depend on the processor.
    uint16_t U16At(int off) const;
    void SetU16At(int off, uint16_t v);
    // Four bytes from off; a signed field goes through the same bits and is cast by I32.
    uint32_t U32At(int off) const;
    void SetU32At(int off, uint32_t v);
    // The text of a slot at off holding at most max characters; a length
    // byte above max reads max characters.
    QString TekstAt(int off, int max) const;
    // Cut to max characters; the bytes after the text keep what they held.
    void SetTekstAt(int off, int max, const QString& text);
    // Changes one bit of the 16-bit word at off and keeps the others. The read comes first, so an
    // offset outside the block throws before anything is written.
    void SetBitAt(int off, int bit, bool on);
    // Bit 0 is the lowest of the word at off, so bit 3 is set when the word contains the value 8.
    bool BitAt(int off, int bit) const { return (U16At(off) >> bit) & 1; }

    // By field; i is the entry of a table.
    uint16_t U16(const TPoleWidoku& p, int i = 0) const { return U16At(EntryOff(p, i)); }
    // The value comes before the index: SetU16(p, 1, 8) writes 1 into entry 8. Swapped arguments
    // compile just as well.
    void SetU16(const TPoleWidoku& p, uint16_t v, int i = 0) { SetU16At(EntryOff(p, i), v); }
    // Sets all Ile entries alike. Callers that need exceptions write them afterwards.
    void SetU16All(const TPoleWidoku& p, uint16_t v);
    // Reads entry 0 only, as no field kind here is a table of 32-bit values.
    int32_t I32(const TPoleWidoku& p) const { return int32_t(U32At(EntryOff(p, 0))); }
    // The cast to unsigned keeps the bit pattern, so negative offsets come back unchanged from
    // I32.
    void SetI32(const TPoleWidoku& p, int32_t v) { SetU32At(EntryOff(p, 0), uint32_t(v)); }
    // The slot limit comes from the descriptor, so the caller gives no length; for Teksty i
    // selects the slot.
    QString Tekst(const TPoleWidoku& p, int i = 0) const { return TekstAt(EntryOff(p, i), p.Max); }
    // The index stands last here too, after the text. A longer text is cut without any notice to
    // the caller.
    void SetTekst(const TPoleWidoku& p, const QString& text, int i = 0) { SetTekstAt(EntryOff(p, i), p.Max, text); }
    // The field as text: numbers in decimal, tables as their entries
    // separated by "|" (for the developer tool and messages).
    QString Wartosc(const TPoleWidoku& p) const;

protected:
    // Turns a descriptor and an index into an offset and throws for an index outside 0 to Ile - 1.
    // It does not look at the block; Check does that in the accessor called next.
    int EntryOff(const TPoleWidoku& p, int i) const;
    void Check(int off, int size) const;

private:
    // Borrowed bytes. Copying a view copies this span and not the data, so both views then write
    // to the same block.
    std::span<uint8_t> FDane;
};

// ---------------------------------------------------------------- blocks

// The blocks of the file, in file order (the header first).
enum TBlokDsk : uint8_t {
    // The values serve as index into the block table, and each block begins in the file where the
    // one before it ends. Inserting or moving one therefore shifts all blocks behind it, which the
    // static assertions on the offsets are there to stop.
    bdNaglowek,
    bdPalety,
    bdInterwal,
    bdProgram,
    bdEdytor,
    bdNowyDokument,
    bdArkusze,
    bdSciezki,
    bdWidokLP,
    bdWidokZal,
    bdWidokSMGS,
    bdWidokCIM2006,
    // The blocks of this name have a size but no field table, so they can be located and carried
    // along but not read by field. Their numbers do not follow the file order: 2, 3, 1, 4 here,
    // and 5 to 7 further down.
    bdPrzechowany2,
    bdPrzechowany3,
    bdPrzechowany1,
    bdPrzechowany4,
    bdWidokR28,
    bdMarginesyStron,
    bdWidokR274,
    bdWidokZalCIM2,
    bdPrzechowany5,
    bdPrzechowany6,
    bdWidokDyspozycja,
    bdPrzechowany7,
    bdWidokZalKon,
    bdWidokSAD,
    bdWidokZalSMGS,
    bdWidokZal2002,
    bdDodatki,
    bdKlawiatura,
    bdWidokCTLp,
    bdWidokCTZalLp,
    bdWidokSADBis,
    bdWidokZalCIM2k6,
    bdWidokCMR,
    bdWidokSMGS2015,
    bdWidokSMGS2015Annex,
    bdWidokListCDCargo,
    // The number of blocks, 38, and also the answer "none" of the lookups. It is no block:
    // BlokOpis throws for it.
    bdLiczbaBlokow
};

// What BlokOpis returns for a block. The entries are constants of the program, so a reference to
// one stays valid.
struct TBlokOpis {
    // The name BlokWgNazwy compares with, ignoring case.
    const char* Nazwa;
    uint16_t Off;      // in the file and in the record
    // The size in bytes; Off plus this is the Off of the next block.
    uint16_t Rozmiar;
    // Empty for a block whose layout is not listed in the table of blocks, in which case
    // PoleWgNazwy finds nothing there.
    std::span<const TPoleWidoku> Pola;  // the fields known by name
    bool Pelny;        // the fields cover the block without gaps
};

// Throws ERangeError for bdLiczbaBlokow and anything above it.
const TBlokOpis& BlokOpis(TBlokDsk blok);
// The block of that name (ignoring case), bdLiczbaBlokow when none.
TBlokDsk BlokWgNazwy(const QString& nazwa);
// The field of that name in the block (ignoring case), nullptr when none.
const TPoleWidoku* PoleWgNazwy(TBlokDsk blok, const QString& nazwa);

// ---------------------------------------------------------------- record types

#define RV_WIDOK(NAME)                                                                       \
public:                                                                                      \
    explicit NAME(std::span<uint8_t> d) : TBlokWidok(d) {}                                   \
    static std::span<const TPoleWidoku> Pola() { return std::span<const TPoleWidoku>(FPola); }

// The first 108 bytes of the file: a text slot, three words and a run of 96 bytes, 6 + 3 * 2 + 96.
class TBlokNaglowek : public TBlokWidok {
    // RV_WIDOK also leaves the access at public for the fields that follow. Its Pola() may use
    // FPola before the declaration, since bodies of methods are compiled once the class is
    // complete.
    RV_WIDOK(TBlokNaglowek)
    static constexpr int Rozmiar = 108;
    static constexpr TPoleWidoku Magic = pole::Tekst("Magic", 0, 5);
    static constexpr TPoleWidoku Wersja = pole::U16("Wersja", 6);
    static constexpr TPoleWidoku Stala1 = pole::U16("Stala1", 8);
    static constexpr TPoleWidoku Stala2 = pole::U16("Stala2", 10);
    static constexpr TPoleWidoku Zera = pole::Bajty("Zera", 12, 96);
    // A field must be listed here as well as declared above. One left out still works through its
    // constant but cannot be found by name and does not appear in TBlokOpis::Pola.
    static constexpr TPoleWidoku FPola[] = {Magic, Wersja, Stala1, Stala2, Zera};
};

// Three text slots fill the block: 3 * 147 = 441 bytes.
class TBlokPalety : public TBlokWidok {
    RV_WIDOK(TBlokPalety)
    static constexpr TPoleWidoku Palety = pole::Teksty("Palety", 0, 3, 146);
    static constexpr TPoleWidoku FPola[] = {Palety};
};

// A block of a single word. The field of the same name in TBlokProgram is a different one and
// holds a text.
class TBlokInterwal : public TBlokWidok {
    RV_WIDOK(TBlokInterwal)
    static constexpr TPoleWidoku Interwal = pole::U16("Interwal", 0);
    static constexpr TPoleWidoku FPola[] = {Interwal};
};

// Six words and a text slot of two bytes, 14 in all.
class TBlokProgram : public TBlokWidok {
    RV_WIDOK(TBlokProgram)
    static constexpr TPoleWidoku Wartosc1 = pole::U16("Wartosc1", 0);
    // Test these with BitAt(Paski.Off, bit): the word 3 means both bars.
    static constexpr TPoleWidoku Paski = pole::U16("Paski", 2);  // bit 0 edit bar, bit 1 tools bar
    static constexpr TPoleWidoku Wartosc2 = pole::U16("Wartosc2", 4);
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 6);  // bit 2 backup copy, bit 3 print-field check
    static constexpr TPoleWidoku WagaGlowna = pole::U16("WagaGlowna", 8);
    static constexpr TPoleWidoku WagaDodatkowa = pole::U16("WagaDodatkowa", 10);
    // One character after its length byte, so the field takes bytes 12 and 13 and must be read
    // with Tekst, not U16.
    static constexpr TPoleWidoku Interwal = pole::Tekst("Interwal", 12, 1);
    static constexpr TPoleWidoku FPola[] = {Wartosc1, Paski, Wartosc2, Opcje, WagaGlowna, WagaDodatkowa, Interwal};
};

// Ten bytes: a byte, three raw bytes and three words.
class TBlokEdytor : public TBlokWidok {
    RV_WIDOK(TBlokEdytor)
    static constexpr TPoleWidoku ZestawZnakow = pole::U8("ZestawZnakow", 0);
    // These three bytes lie between the single byte and the first word, which thus starts at 4.
    static constexpr TPoleWidoku Inne = pole::Bajty("Inne", 1, 3);
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 4);
    static constexpr TPoleWidoku KontrolaZakresu = pole::U16("KontrolaZakresu", 6);
    static constexpr TPoleWidoku Dodatki = pole::U16("Dodatki", 8);  // bit 0 clear note, bit 1 auto edit
    static constexpr TPoleWidoku FPola[] = {ZestawZnakow, Inne, Opcje, KontrolaZakresu, Dodatki};
};

// Two words that fill the 4 bytes of the block.
class TBlokNowyDokument : public TBlokWidok {
    RV_WIDOK(TBlokNowyDokument)
    static constexpr TPoleWidoku Wybrany = pole::U16("Wybrany", 0);
    static constexpr TPoleWidoku Wartosc2 = pole::U16("Wartosc2", 2);
    static constexpr TPoleWidoku FPola[] = {Wybrany, Wartosc2};
};

// Print sheets: a leading word, four 26-byte sheet entries, the active sheet.
class TBlokArkusze : public TBlokWidok {
    // The sheets can be reached in two ways: by the numbered fields of FPola, or by Wpis with one
    // of the offsets below. Both describe the same bytes, so a change of layout must be made in
    // both.
    RV_WIDOK(TBlokArkusze)
    static constexpr int WpisOff = 2, WpisRozmiar = 26;
    // Entry offsets.
    static constexpr int wSterownik = 0, wPodajnik = 2, wStronaPierwsza = 4, wStronaOstatnia = 8, wKopie = 12,
                         wMarginesLewy = 16, wOpcje = 24;
    // Lies before the first entry, which is why WpisOff is 2.
    static constexpr TPoleWidoku Naglowek = pole::U16("Naglowek", 0);
// N is added to the names and B is the offset of the entry in the block. The four uses below step
// by 26: 2, 28, 54 and 80.
#define RV_ARKUSZ(N, B)                                                                          \
    pole::U16("Sterownik" #N, B), pole::U16("Podajnik" #N, B + 2), pole::Tekst("StronaPierwsza" #N, B + 4, 3), \
        pole::Tekst("StronaOstatnia" #N, B + 8, 3), pole::Tekst("Kopie" #N, B + 12, 3),            \
        pole::Tekst("MarginesLewy" #N, B + 16, 7), pole::U16("Opcje" #N, B + 24)
    // Follows directly on the last entry: 2 + 4 * 26 = 106.
    static constexpr TPoleWidoku Aktywny = pole::U8("Aktywny", 106);
    static constexpr TPoleWidoku Zapas = pole::U8("Zapas", 107);
    static constexpr TPoleWidoku FPola[] = {Naglowek, RV_ARKUSZ(1, 2), RV_ARKUSZ(2, 28), RV_ARKUSZ(3, 54),
                                            RV_ARKUSZ(4, 80), Aktywny, Zapas};
#undef RV_ARKUSZ
    // arkusz counts from 0 while the field names count from 1. Wpis(1, wKopie) is 2 + 26 + 12 =
    // 40, the same place as Kopie2. The index is not tested here: 4 gives an offset past the last
    // entry.
    static int Wpis(int arkusz, int off) { return WpisOff + arkusz * WpisRozmiar + off; }
};

// Nine slots of 80 bytes, 720 in all; a path is cut at 79 characters of the code page.
class TBlokSciezki : public TBlokWidok {
    RV_WIDOK(TBlokSciezki)
    static constexpr TPoleWidoku Sciezki = pole::Teksty("Sciezki", 0, 9, 79);
    static constexpr TPoleWidoku FPola[] = {Sciezki};
};

// Two words in one table, to be read as U16(Gorne, 0) and U16(Gorne, 1).
class TBlokMarginesyStron : public TBlokWidok {
    RV_WIDOK(TBlokMarginesyStron)
    static constexpr TPoleWidoku Gorne = pole::U16Tab("Gorne", 0, 2);
    static constexpr TPoleWidoku FPola[] = {Gorne};
};

// Three bytes, of which only the first has a typed field.
class TBlokKlawiatura : public TBlokWidok {
    RV_WIDOK(TBlokKlawiatura)
    static constexpr TPoleWidoku Zestaw = pole::U8("Zestaw", 0);
    static constexpr TPoleWidoku Inne = pole::Bajty("Inne", 1, 2);
    static constexpr TPoleWidoku FPola[] = {Zestaw, Inne};
};

// Eight bytes: two words, a text slot of three bytes and a single byte that ends at the odd offset
// 7.
class TBlokDodatki : public TBlokWidok {
    RV_WIDOK(TBlokDodatki)
    static constexpr TPoleWidoku Wartosc1 = pole::U16("Wartosc1", 0);
    static constexpr TPoleWidoku Wartosc2 = pole::U16("Wartosc2", 2);
    // This constant hides the inherited method Tekst, so a call through this class must name the
    // base: TBlokWidok::Tekst.
    static constexpr TPoleWidoku Tekst = pole::Tekst("Tekst", 4, 2);
    static constexpr TPoleWidoku Bajt = pole::U8("Bajt", 7);
    static constexpr TPoleWidoku FPola[] = {Wartosc1, Wartosc2, Tekst, Bajt};
};

// The CTL appearance section (144 bytes): the tab shown last, the CTL tab
// (9 fonts, 6 attributes, 24 spacings), the blank-paper tab, then 8 bytes
// no control edits.
class TWidokCTL : public TBlokWidok {
    RV_WIDOK(TWidokCTL)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 9);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 20, 6);
    // 24 slots of 4 bytes, 96 in all, which leads from 32 to Czcionka3 at 128.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 32, 24);
    static constexpr TPoleWidoku Czcionka3 = pole::U16("Czcionka3", 128);
    static constexpr TPoleWidoku Atrybut3 = pole::U16("Atrybut3", 130);
    static constexpr TPoleWidoku Odstep3 = pole::Odstepy("Odstep3", 132, 1);
    // Listed as raw bytes so that the fields cover the block completely; it begins at 136, where
    // the dialog's part ends.
    static constexpr TPoleWidoku Rezerwa = pole::Bajty("Rezerwa", 136, 8);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1, Odstepy1,
                                            Czcionka3, Atrybut3,  Odstep3,   Rezerwa};
    // The size stands a second time in the table of blocks, and no assertion compares the two, so
    // they must be changed together.
    static constexpr int Rozmiar = 144;
    // What the dialog edits.
    static constexpr int RozmiarDialogu = 136;
};

// The CTL_ZAL appearance section (70 bytes): the tab shown last, the CTL
// tab (7 fonts, 4 attributes, 9 spacings, options), the blank-paper tab.
class TWidokCTLZal : public TBlokWidok {
    // Shorter than the CTL record but in the same order, with an options word between the spacings
    // and the last tab: 24 + 9 * 4 = 60.
    RV_WIDOK(TWidokCTLZal)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 7);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 16, 4);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 24, 9);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 60);
    static constexpr TPoleWidoku Czcionka3 = pole::U16("Czcionka3", 62);
    static constexpr TPoleWidoku Atrybut3 = pole::U16("Atrybut3", 64);
    static constexpr TPoleWidoku Odstep3 = pole::Odstepy("Odstep3", 66, 1);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1, Odstepy1,
                                            Opcje1,   Czcionka3, Atrybut3,  Odstep3};
    // Ends with Odstep3, 66 + 4 = 70; this record has no reserve bytes behind it.
    static constexpr int Rozmiar = 70;
};

// The domestic consignment note (no record type of its own in the dialogs).
class TWidokLP : public TBlokWidok {
    // Groups 1, 2 and 4 have the same order of fields, twelve fonts, twelve attributes and 27
    // spacings each, while group 3 has one of each. Only the length of the permit text differs,
    // and as it comes last in its group, the fields before it lie at equal distances: Flagi is 158
    // bytes after Czcionki in all three.
    RV_WIDOK(TWidokLP)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 12);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 26, 12);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 50, 27);
    // A single character and its length byte, 158 and 159.
    static constexpr TPoleWidoku Numer1 = pole::Tekst("Numer1", 158, 1);
    static constexpr TPoleWidoku Flagi1 = pole::U16("Flagi1", 160);
    // Holds 125 characters where the other groups hold 50, so group 1 is 75 bytes longer than
    // groups 2 and 4.
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 162, 125);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 288, 12);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 312, 12);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 336, 27);
    static constexpr TPoleWidoku Numer2 = pole::Tekst("Numer2", 444, 1);
    static constexpr TPoleWidoku Flagi2 = pole::U16("Flagi2", 446);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 448, 50);
    // A single word despite the plural name, so index 0 is the only valid one. It lies at an odd
    // offset, because the text before it takes 51 bytes.
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 499);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 501);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 503, 1);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 507, 50);
    // 507 + 51 = 558 makes the offset even again for this group.
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 558, 12);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 582, 12);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 606, 27);
    static constexpr TPoleWidoku Numer4 = pole::Tekst("Numer4", 714, 1);
    static constexpr TPoleWidoku Flagi4 = pole::U16("Flagi4", 716);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 718, 50);
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 769);
    static constexpr TPoleWidoku Regon = pole::U16("Regon", 771);
    // The last word, 773 + 2 = 775. The class has no Rozmiar constant, so here the inherited
    // method Rozmiar() can be called.
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 773);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1, Odstepy1, Numer1, Flagi1, Zezwolenie1,
                                            Czcionki2, Atrybuty2, Odstepy2, Numer2, Flagi2, Zezwolenie2, Czcionki3,
                                            Atrybuty3, Odstepy3, Zezwolenie3, Czcionki4, Atrybuty4, Odstepy4,
                                            Numer4, Flagi4, Zezwolenie4, Inne, Regon, Formularz};
};

// The LP_ZAL appearance section (437 bytes): the tab shown last, then the
// DezadaRira, PKP, blank-paper and user tabs.
class TWidokZal : public TBlokWidok {
    // The tabs 1, 2 and 4 repeat one layout; from their fonts to the margin text it is 57 bytes in
    // each, 2 to 59, 160 to 217 and 329 to 386.
    RV_WIDOK(TWidokZal)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 5);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 12, 5);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 22, 6);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 46);
    // Five bytes without a known meaning here; they are carried so that the following texts keep
    // their offsets.
    static constexpr TPoleWidoku Rezerwa1 = pole::Bajty("Rezerwa1", 48, 5);
    // Two characters at most, so a value above 99 does not fit and would be cut to its first two
    // digits.
    static constexpr TPoleWidoku Strona1Linie1 = pole::Tekst("Strona1Linie1", 53, 2);
    static constexpr TPoleWidoku Strona2Linie1 = pole::Tekst("Strona2Linie1", 56, 2);
    // Up to 100 characters, against 50 in the other tabs; that makes tab 1 the longer one: 59 +
    // 101 = 160.
    static constexpr TPoleWidoku Margines1 = pole::Tekst("Margines1", 59, 100);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 160, 5);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 170, 5);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 180, 6);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 204);
    static constexpr TPoleWidoku Rezerwa2 = pole::Bajty("Rezerwa2", 206, 5);
    static constexpr TPoleWidoku Strona1Linie2 = pole::Tekst("Strona1Linie2", 211, 2);
    static constexpr TPoleWidoku Strona2Linie2 = pole::Tekst("Strona2Linie2", 214, 2);
    static constexpr TPoleWidoku Margines2 = pole::Tekst("Margines2", 217, 50);
    // A single word like Atrybut3, since the third tab has no row groups.
    static constexpr TPoleWidoku Czcionka3 = pole::U16("Czcionka3", 268);
    static constexpr TPoleWidoku Atrybut3 = pole::U16("Atrybut3", 270);
    static constexpr TPoleWidoku Odstep3 = pole::Odstepy("Odstep3", 272, 1);
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 276);
    static constexpr TPoleWidoku Margines3 = pole::Tekst("Margines3", 278, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 329, 5);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 339, 5);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 349, 6);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 373);
    static constexpr TPoleWidoku Rezerwa4 = pole::Bajty("Rezerwa4", 375, 5);
    static constexpr TPoleWidoku Strona1Linie4 = pole::Tekst("Strona1Linie4", 380, 2);
    static constexpr TPoleWidoku Strona2Linie4 = pole::Tekst("Strona2Linie4", 383, 2);
    static constexpr TPoleWidoku Margines4 = pole::Tekst("Margines4", 386, 50);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka,  Czcionki1, Atrybuty1, Odstepy1,      Opcje1,        Rezerwa1,  Strona1Linie1, Strona2Linie1,
        Margines1, Czcionki2, Atrybuty2, Odstepy2,      Opcje2,        Rezerwa2,  Strona1Linie2, Strona2Linie2,
        Margines2, Czcionka3, Atrybut3,  Odstep3,       Opcje3,        Margines3, Czcionki4,     Atrybuty4,
        Odstepy4,  Opcje4,    Rezerwa4,  Strona1Linie4, Strona2Linie4, Margines4};
    static constexpr int Rozmiar = 437;
};

class TWidokSMGS : public TBlokWidok {
    // Sheets 1, 2 and 4 have fourteen fonts, fourteen attributes and 33 spacings, sheet 3 one of
    // each. All fields together take 996 bytes, the largest block of the file.
    RV_WIDOK(TWidokSMGS)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 14);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 30, 14);
    // 33 slots of 4 bytes take 132, from 58 to 190. OdstepyDrugie has the same number of entries,
    // so the two can be exchanged entry by entry.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 58, 33);
    static constexpr TPoleWidoku Numer1 = pole::Tekst("Numer1", 190, 2);
    // A text of at most four characters, not a number: it must be converted after reading.
    static constexpr TPoleWidoku Skip1 = pole::Tekst("Skip1", 193, 4);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 198, 100);
    // Follows the permit text, the place where sheets 2 and 4 have their options word. The text
    // slot of 101 bytes leaves it at the odd offset 299.
    static constexpr TPoleWidoku DrukujOpcja = pole::U16("DrukujOpcja", 299);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 301, 14);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 329, 14);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 357, 33);
    static constexpr TPoleWidoku Numer2 = pole::Tekst("Numer2", 489, 2);
    static constexpr TPoleWidoku Skip2 = pole::Tekst("Skip2", 492, 4);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 497, 50);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 548);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 550);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 552);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 554, 1);
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 558);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 560, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 611, 14);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 639, 14);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 667, 33);
    static constexpr TPoleWidoku Numer4 = pole::Tekst("Numer4", 799, 2);
    static constexpr TPoleWidoku Skip4 = pole::Tekst("Skip4", 802, 4);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 807, 50);
    // Belongs to sheet 4 only; the next word, Opcje, is a separate field for the whole record.
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 858);
    // bit 0 goods totals in new documents, bit 1 amounts in words, bit 2 in Russian
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 860);
    // The last word before the second set of spacings: 862 + 2 = 864.
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 862);
    // the DezadaRira spacings of the other edition group (edition 0 against
    // editions 1 and 2), swapped in by the dialog when the edition changes
    static constexpr TPoleWidoku OdstepyDrugie = pole::Odstepy("OdstepyDrugie", 864, 33);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, Odstepy1, Numer1, Skip1, Zezwolenie1, DrukujOpcja, Czcionki2, Atrybuty2,
        Odstepy2, Numer2, Skip2, Zezwolenie2, Opcje2, Czcionki3, Atrybuty3, Odstepy3, Opcje3, Zezwolenie3,
        Czcionki4, Atrybuty4, Odstepy4, Numer4, Skip4, Zezwolenie4, Opcje4, Opcje, Inne, OdstepyDrugie};
};

class TWidokDyspozycja : public TBlokWidok {
    // Six words, one text slot and three words: 12 + 4 + 6 = 22 bytes.
    RV_WIDOK(TWidokDyspozycja)
    static constexpr TPoleWidoku Wartosci = pole::U16Tab("Wartosci", 0, 6);
    // One slot of the same shape as a line spacing, at most three characters, declared as a single
    // text instead of a table.
    static constexpr TPoleWidoku Odstep = pole::Tekst("Odstep", 12, 3);
    static constexpr TPoleWidoku Podsumowania = pole::U16("Podsumowania", 16);  // 0 price, 1 capacity, 2 load
    static constexpr TPoleWidoku Drukuj = pole::U16("Drukuj", 18);
    // A word of its own and not part of the Podsumowania bits.
    static constexpr TPoleWidoku Grupowanie = pole::U16("Grupowanie", 20);
    static constexpr TPoleWidoku FPola[] = {Wartosci, Odstep, Podsumowania, Drukuj, Grupowanie};
};

class TWidokZalKon : public TBlokWidok {
    // Names just four words of a block of 521 bytes. The bytes between them have no field, which
    // is why the block is marked as not complete; they must be carried over unchanged when the
    // block is saved.
    RV_WIDOK(TWidokZalKon)
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 70);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 252);
    static constexpr TPoleWidoku Rubryki = pole::U16("Rubryki", 336);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 457);
    static constexpr TPoleWidoku FPola[] = {Opcje1, Opcje2, Rubryki, Opcje4};
};

class TWidokSAD : public TBlokWidok {
    RV_WIDOK(TWidokSAD)
    static constexpr int Rozmiar = 667;
    // pages: 1 DezadaRira, 2 clean sheet, 4 user sheet (PKP too)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    // Twelve fonts here and in sheet 4, but a single word in sheet 2, so a loop over the entries
    // must take its limit from Ile.
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 12);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 26, 12);
    // 32 slots of 4 bytes: 50 + 128 = 178, where the margin text begins.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 50, 32);
    static constexpr TPoleWidoku Margines1 = pole::Tekst("Margines1", 178, 100);
    static constexpr TPoleWidoku Czcionki2 = pole::U16("Czcionki2", 279);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16("Atrybuty2", 281);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 283, 1);
    static constexpr TPoleWidoku Margines2 = pole::Tekst("Margines2", 287, 100);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 388, 12);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 412, 12);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 436, 32);
    // Lies between the spacings and the text of sheet 4, yet its name carries no sheet number.
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 564);
    static constexpr TPoleWidoku Margines4 = pole::Tekst("Margines4", 566, 100);
    static constexpr TPoleWidoku FPola[] = {Zakladka,  Czcionki1, Atrybuty1, Odstepy1,  Margines1,
                                            Czcionki2, Atrybuty2, Odstepy2,  Margines2, Czcionki4,
                                            Atrybuty4, Odstepy4,  Opcje,     Margines4};
};

class TWidokSADBis : public TBlokWidok {
    RV_WIDOK(TWidokSADBis)
    static constexpr int Rozmiar = 391;
    // pages: 1 DezadaRira, 2 clean sheet, 4 user sheet (PKP too)
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    // Sheets 1 and 4 have attributes but no fonts; only the clean sheet has a font field.
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 2, 3);
    // Eight slots of 4 bytes, 8 to 39, against 32 slots in the SAD record.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 8, 8);
    static constexpr TPoleWidoku Margines1 = pole::Tekst("Margines1", 40, 100);
    static constexpr TPoleWidoku Czcionki2 = pole::U16("Czcionki2", 141);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16("Atrybuty2", 143);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 145, 1);
    static constexpr TPoleWidoku Margines2 = pole::Tekst("Margines2", 149, 100);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 250, 3);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 256, 8);
    // As in the SAD record this word precedes the text of sheet 4: 256 + 8 * 4 = 288.
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 288);
    static constexpr TPoleWidoku Margines4 = pole::Tekst("Margines4", 290, 100);
    static constexpr TPoleWidoku FPola[] = {Zakladka,  Atrybuty1, Odstepy1, Margines1, Czcionki2, Atrybuty2,
                                            Odstepy2,  Margines2, Atrybuty4, Odstepy4, Opcje,     Margines4};
};

// The SMGS annex: pages 1 DezadaRira, 2 PKP, 3 clean sheet, 4 user sheet;
// three row groups (1 wagon number, 2 boxes in Pica, 3 not used).
class TWidokZalSMGS : public TBlokWidok {
    // Pages 1, 2 and 4 have the same shape, 157 bytes from fonts to the end of the margin text: 2
    // to 159, 159 to 316 and 423 to 580.
    RV_WIDOK(TWidokZalSMGS)
    static constexpr int Rozmiar = 582;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 3);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 8, 3);
    // Eleven spacings, 44 bytes, for three row groups; the counts of spacings and of fonts are
    // independent.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 14, 11);
    static constexpr TPoleWidoku Margines1 = pole::Tekst("Margines1", 58, 100);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 159, 3);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 165, 3);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 171, 11);
    static constexpr TPoleWidoku Margines2 = pole::Tekst("Margines2", 215, 100);
    // Page 3 has a font, a spacing and a text but no attribute, so there is no Atrybuty3 to loop
    // over.
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 316);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 318, 1);
    static constexpr TPoleWidoku Margines3 = pole::Tekst("Margines3", 322, 100);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 423, 3);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 429, 3);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 435, 11);
    static constexpr TPoleWidoku Margines4 = pole::Tekst("Margines4", 479, 100);
    // 0 the annex 13.1 edition, 1 the 2008 edition
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 580);
    static constexpr TPoleWidoku FPola[] = {Zakladka,  Czcionki1, Atrybuty1, Odstepy1,  Margines1, Czcionki2,
                                            Atrybuty2, Odstepy2,  Margines2, Czcionki3, Odstepy3,  Margines3,
                                            Czcionki4, Atrybuty4, Odstepy4,  Margines4, Formularz};
};

// The road consignment note: one DezadaRira page, five row groups.
class TWidokCMR : public TBlokWidok {
    RV_WIDOK(TWidokCMR)
    static constexpr int Rozmiar = 110;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    // One font for each of the five row groups; Atrybuty uses the same index.
    static constexpr TPoleWidoku Czcionki = pole::U16Tab("Czcionki", 2, 5);
    static constexpr TPoleWidoku Atrybuty = pole::U16Tab("Atrybuty", 12, 5);
    // 22 slots of 4 bytes run from 22 to the end of the record: 22 + 88 = 110.
    static constexpr TPoleWidoku Odstepy = pole::Odstepy("Odstepy", 22, 22);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki, Atrybuty, Odstepy};
};

// Sheets 1, 2 and 4 have ten fonts and attributes each. Sheets 1 and 4 carry a pair of offsets and
// 31 spacings, sheet 2 has 33 spacings and no offsets. Both forms take 132 bytes: 8 + 124 and 33 *
// 4.
class TWidokCIM2006 : public TBlokWidok {
    RV_WIDOK(TWidokCIM2006)
    static constexpr int Rozmiar = 801;
    // SetDefault does not touch this word, so the tab shown last survives a return to the
    // defaults.
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 10);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 22, 10);
    // Signed, so the print can be moved either way; read with I32, not U32At.
    static constexpr TPoleWidoku OffsetX1 = pole::I32("OffsetX1", 42);
    static constexpr TPoleWidoku OffsetY1 = pole::I32("OffsetY1", 46);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 50, 31);
    static constexpr TPoleWidoku Skip1 = pole::Tekst("Skip1", 174, 4);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 179, 100);
    static constexpr TPoleWidoku Drukuj = pole::U16("Drukuj", 280);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 282, 10);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 302, 10);
    // Two entries more than Odstepy1. An index valid here, such as 32, throws for sheet 1.
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 322, 33);
    static constexpr TPoleWidoku Skip2 = pole::Tekst("Skip2", 454, 4);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 459, 50);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 510);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 512);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 514, 1);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 518, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 569, 10);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 589, 10);
    static constexpr TPoleWidoku OffsetX4 = pole::I32("OffsetX4", 609);
    static constexpr TPoleWidoku OffsetY4 = pole::I32("OffsetY4", 613);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 617, 31);
    // At most two characters in three bytes, 741 to 743.
    static constexpr TPoleWidoku Formularz4Id = pole::Tekst("Formularz4Id", 741, 2);
    // The only signed 16-bit field of these records. U16 returns it unsigned, so the caller must
    // cast to int16_t before comparing it with a negative number.
    static constexpr TPoleWidoku Formularz4Index = pole::I16("Formularz4Index", 744);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 746, 50);
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 797);
    static constexpr TPoleWidoku Konwertuj = pole::U16("Konwertuj", 799);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, OffsetX1, OffsetY1, Odstepy1, Skip1, Zezwolenie1, Drukuj, Czcionki2,
        Atrybuty2, Odstepy2, Skip2, Zezwolenie2, Czcionki3, Atrybuty3, Odstepy3, Zezwolenie3, Czcionki4, Atrybuty4,
        OffsetX4, OffsetY4, Odstepy4, Formularz4Id, Formularz4Index, Zezwolenie4, Opcje, Konwertuj};
    // Sets only part of the record and does not call SetConstant, so the last three entries of
    // Czcionki4 are 2 until SetConstant is called.
    void SetDefault();
    // Writes the last three fonts and the last two attributes of sheets 1, 2 and 4 and leaves the
    // other entries alone.
    void SetConstant();
};

class TWidokR274 : public TBlokWidok {
    RV_WIDOK(TWidokR274)
    static constexpr int Rozmiar = 632;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    // Nine entries, one fewer than in TWidokR28, which is why the fixed entry of this record is 8.
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 9);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 20, 9);
    // Sheets 1, 2 and 4 each have their own pair of offsets, and OffsetClear handles all three
    // pairs.
    static constexpr TPoleWidoku OffsetX1 = pole::I32("OffsetX1", 38);
    static constexpr TPoleWidoku OffsetY1 = pole::I32("OffsetY1", 42);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 46, 17);
    static constexpr TPoleWidoku Skip1 = pole::Tekst("Skip1", 114, 4);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 119, 100);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 220);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 222, 9);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 240, 9);
    static constexpr TPoleWidoku OffsetX2 = pole::I32("OffsetX2", 258);
    static constexpr TPoleWidoku OffsetY2 = pole::I32("OffsetY2", 262);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 266, 17);
    static constexpr TPoleWidoku Skip2 = pole::Tekst("Skip2", 334, 4);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 339, 50);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 390);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 392);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 394);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 396, 1);
    static constexpr TPoleWidoku Skip3 = pole::Tekst("Skip3", 400, 4);
    // In sheet 3 the options come before the permit text, in the other sheets after it, so the
    // field order cannot be derived from another sheet.
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 405);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 407, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 458, 9);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 476, 9);
    static constexpr TPoleWidoku OffsetX4 = pole::I32("OffsetX4", 494);
    static constexpr TPoleWidoku OffsetY4 = pole::I32("OffsetY4", 498);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 502, 17);
    static constexpr TPoleWidoku Skip4 = pole::Tekst("Skip4", 570, 4);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 575, 50);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 626);
    // For the whole record; the options of sheet 4 are the separate word just before it.
    static constexpr TPoleWidoku OpcjeOgolne = pole::U16("OpcjeOgolne", 628);
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 630);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, OffsetX1, OffsetY1, Odstepy1, Skip1, Zezwolenie1, Opcje1, Czcionki2,
        Atrybuty2, OffsetX2, OffsetY2, Odstepy2, Skip2, Zezwolenie2, Opcje2, Czcionki3, Atrybuty3, Odstepy3,
        Skip3, Opcje3, Zezwolenie3, Czcionki4, Atrybuty4, OffsetX4, OffsetY4, Odstepy4, Skip4, Zezwolenie4,
        Opcje4, OpcjeOgolne, Formularz};
    // Resets Formularz along with the fixed fonts and attributes, so a chosen form must be written
    // after this call.
    void SetConstant();
    // Only the six offsets become 0; fonts, spacings and texts stay.
    void OffsetClear();
    // Read from the general options, while the three tests below use the options of sheet 1.
    bool SygnaturaPKP() const { return BitAt(OpcjeOgolne.Off, 3); }
    bool OpcjeBD_SumaWagonow() const { return BitAt(Opcje1.Off, 0); }
    bool OpcjeBD_SumaWagonowProznych() const { return BitAt(Opcje1.Off, 1); }
    // Bit 4 has the value 16: options 19, that is 16 + 2 + 1, make this and the two sums true.
    bool Opcje_NadrukRejestrBDO() const { return BitAt(Opcje1.Off, 4); }
};

class TWidokR28 : public TBlokWidok {
    // The same order of fields as TWidokR274, with ten fonts instead of nine and 11 spacings
    // instead of 17, and without the two general words at the end. The offsets therefore differ
    // from the second table on.
    RV_WIDOK(TWidokR28)
    static constexpr int Rozmiar = 568;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 10);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 22, 10);
    static constexpr TPoleWidoku OffsetX1 = pole::I32("OffsetX1", 42);
    static constexpr TPoleWidoku OffsetY1 = pole::I32("OffsetY1", 46);
    // Eleven slots of 4 bytes: 50 + 44 = 94.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 50, 11);
    static constexpr TPoleWidoku Skip1 = pole::Tekst("Skip1", 94, 4);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 99, 100);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 200);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 202, 10);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 222, 10);
    static constexpr TPoleWidoku OffsetX2 = pole::I32("OffsetX2", 242);
    static constexpr TPoleWidoku OffsetY2 = pole::I32("OffsetY2", 246);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 250, 11);
    static constexpr TPoleWidoku Skip2 = pole::Tekst("Skip2", 294, 4);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 299, 50);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 350);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 352);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 354);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 356, 1);
    static constexpr TPoleWidoku Skip3 = pole::Tekst("Skip3", 360, 4);
    // As in TWidokR274, the options of sheet 3 stand before its text.
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 365);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 367, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 418, 10);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 438, 10);
    static constexpr TPoleWidoku OffsetX4 = pole::I32("OffsetX4", 458);
    static constexpr TPoleWidoku OffsetY4 = pole::I32("OffsetY4", 462);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 466, 11);
    static constexpr TPoleWidoku Skip4 = pole::Tekst("Skip4", 510, 4);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 515, 50);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 566);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, OffsetX1, OffsetY1, Odstepy1, Skip1, Zezwolenie1, Opcje1, Czcionki2,
        Atrybuty2, OffsetX2, OffsetY2, Odstepy2, Skip2, Zezwolenie2, Opcje2, Czcionki3, Atrybuty3, Odstepy3,
        Skip3, Opcje3, Zezwolenie3, Czcionki4, Atrybuty4, OffsetX4, OffsetY4, Odstepy4, Skip4, Zezwolenie4, Opcje4};
    // Clears the offsets of sheets 1, 2 and 4; no other field changes.
    void OffsetClear();
    // The bytes of one table of spacings, 11 * 4. It is written as a number, so it must follow a
    // change in the count of Odstepy1, Odstepy2 or Odstepy4.
    static constexpr int OdstepySize() { return 44; }
    // These five tests read the options word of sheet 1, whichever sheet is selected.
    bool OpcjeBD_SumaWagonow() const { return BitAt(Opcje1.Off, 0); }
    bool OpcjeBD_SumaWagonowProznych() const { return BitAt(Opcje1.Off, 1); }
    // Bit 2, value 4; TWidokR274 has no test for this bit of its options.
    bool OpcjeBD_SumaWagonowLadownych() const { return BitAt(Opcje1.Off, 2); }
    bool OpcjeBD_ObslugiRozszerzone() const { return BitAt(Opcje1.Off, 3); }
    bool OpcjeBD_NadrukRejestrBDO() const { return BitAt(Opcje1.Off, 4); }
};

// Sheets 1 and 2 have twelve spacings, sheet 4 a pair of offsets and ten. Each takes 48 bytes, so
// the options word lies 88 bytes after the fonts in all three.
class TWidokZalCIM2 : public TBlokWidok {
    RV_WIDOK(TWidokZalCIM2)
    static constexpr int Rozmiar = 694;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 10);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 22, 10);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 42, 12);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 90);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 92, 100);
    // The last word of its sheet, after the permit text; sheet 3 has none.
    static constexpr TPoleWidoku Grupow1 = pole::U16("Grupow1", 193);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 195, 10);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 215, 10);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 235, 12);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 283);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 285, 100);
    static constexpr TPoleWidoku Grupow2 = pole::U16("Grupow2", 386);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 388);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 390);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 392, 1);
    static constexpr TPoleWidoku Opcje3 = pole::U16("Opcje3", 396);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 398, 100);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 499, 10);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 519, 10);
    // The only offsets of this record, which is why SetDefault clears no others.
    static constexpr TPoleWidoku OffsetX4 = pole::I32("OffsetX4", 539);
    static constexpr TPoleWidoku OffsetY4 = pole::I32("OffsetY4", 543);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 547, 10);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 587);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 589, 100);
    static constexpr TPoleWidoku Grupow4 = pole::U16("Grupow4", 690);
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 692);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, Odstepy1, Opcje1, Zezwolenie1, Grupow1, Czcionki2, Atrybuty2, Odstepy2,
        Opcje2, Zezwolenie2, Grupow2, Czcionki3, Atrybuty3, Odstepy3, Opcje3, Zezwolenie3, Czcionki4, Atrybuty4,
        OffsetX4, OffsetY4, Odstepy4, Opcje4, Zezwolenie4, Grupow4, Opcje};
    // Ends by calling SetConstant, so the caller need not. Sheets 1 to 3 are left as they were.
    void SetDefault();
    // Touches only the last three fonts of sheet 4 and no attributes, unlike its namesake in
    // TWidokZalCIM2k6.
    void SetConstant();
};

// Sheets 1, 2 and 4 take 229 bytes each, starting at 2, 231 and 571. Sheet 1 uses 8 of them for
// offsets and has 19 spacings, the others have 21; 8 + 76 equals 84.
class TWidokZalCIM2k6 : public TBlokWidok {
    RV_WIDOK(TWidokZalCIM2k6)
    static constexpr int Rozmiar = 804;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 10);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 22, 10);
    // Only sheet 1 has offsets here, whereas in TWidokZalCIM2 it is sheet 4.
    static constexpr TPoleWidoku OffsetX1 = pole::I32("OffsetX1", 42);
    static constexpr TPoleWidoku OffsetY1 = pole::I32("OffsetY1", 46);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 50, 19);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 126);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 128, 100);
    static constexpr TPoleWidoku Grupow1 = pole::U16("Grupow1", 229);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 231, 10);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 251, 10);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 271, 21);
    static constexpr TPoleWidoku Opcje2 = pole::U16("Opcje2", 355);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 357, 100);
    static constexpr TPoleWidoku Grupow2 = pole::U16("Grupow2", 458);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 460);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 462);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 464, 1);
    // Sheet 3 has this word where TWidokZalCIM2 keeps Opcje3, so there are no options of its own
    // to test.
    static constexpr TPoleWidoku Grupow3 = pole::U16("Grupow3", 468);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 470, 100);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 571, 10);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 591, 10);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 611, 21);
    static constexpr TPoleWidoku Opcje4 = pole::U16("Opcje4", 695);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 697, 100);
    static constexpr TPoleWidoku Grupow4 = pole::U16("Grupow4", 798);
    static constexpr TPoleWidoku Opcje = pole::U16("Opcje", 800);
    // The last word, 802 + 2 = 804.
    static constexpr TPoleWidoku Konwersja = pole::U16("Konwersja", 802);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, OffsetX1, OffsetY1, Odstepy1, Opcje1, Zezwolenie1, Grupow1, Czcionki2,
        Atrybuty2, Odstepy2, Opcje2, Zezwolenie2, Grupow2, Czcionki3, Atrybuty3, Odstepy3, Grupow3, Zezwolenie3,
        Czcionki4, Atrybuty4, Odstepy4, Opcje4, Zezwolenie4, Grupow4, Opcje, Konwersja};
    // Fills the tables of sheet 1, sets one entry in the tables of sheet 4, and finishes with
    // SetConstant.
    void SetDefault();
    void SetConstant();
    // Sheet kind 0 and 2 test Opcje1, 1 Opcje2, any other Opcje4.
    bool ArkuszOpcje(int rodzajArkusza, uint16_t maska) const;
    // From the fonts of sheet 2 at 231 to those of sheet 3 at 460. Written as a number, so it must
    // follow any change between the two.
    static constexpr int Section2Size() { return 229; }
};

// Sheets 1, 2 and 4 have three fonts, three attributes and seven spacings; the status word stands
// between the spacings and the text.
class TWidokZal2002 : public TBlokWidok {
    RV_WIDOK(TWidokZal2002)
    static constexpr int Rozmiar = 394;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 3);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 8, 3);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 14, 7);
    static constexpr TPoleWidoku Status1 = pole::U16("Status1", 42);
    // 100 characters against 50 in the other sheets, so sheet 1 ends at 145 after 143 bytes, while
    // sheets 2 and 4 take 93.
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 44, 100);
    static constexpr TPoleWidoku Czcionki2 = pole::U16Tab("Czcionki2", 145, 3);
    static constexpr TPoleWidoku Atrybuty2 = pole::U16Tab("Atrybuty2", 151, 3);
    static constexpr TPoleWidoku Odstepy2 = pole::Odstepy("Odstepy2", 157, 7);
    static constexpr TPoleWidoku Status2 = pole::U16("Status2", 185);
    static constexpr TPoleWidoku Zezwolenie2 = pole::Tekst("Zezwolenie2", 187, 50);
    static constexpr TPoleWidoku Czcionki3 = pole::U16("Czcionki3", 238);
    static constexpr TPoleWidoku Atrybuty3 = pole::U16("Atrybuty3", 240);
    static constexpr TPoleWidoku Odstepy3 = pole::Odstepy("Odstepy3", 242, 1);
    static constexpr TPoleWidoku Status3 = pole::U16("Status3", 246);
    static constexpr TPoleWidoku Zezwolenie3 = pole::Tekst("Zezwolenie3", 248, 50);
    static constexpr TPoleWidoku Czcionki4 = pole::U16Tab("Czcionki4", 299, 3);
    static constexpr TPoleWidoku Atrybuty4 = pole::U16Tab("Atrybuty4", 305, 3);
    static constexpr TPoleWidoku Odstepy4 = pole::Odstepy("Odstepy4", 311, 7);
    static constexpr TPoleWidoku Status4 = pole::U16("Status4", 339);
    static constexpr TPoleWidoku Zezwolenie4 = pole::Tekst("Zezwolenie4", 341, 50);
    // Follows the sheets and belongs to none of them: 341 + 51 = 392.
    static constexpr TPoleWidoku Import = pole::U16("Import", 392);
    static constexpr TPoleWidoku FPola[] = {
        Zakladka, Czcionki1, Atrybuty1, Odstepy1, Status1, Zezwolenie1, Czcionki2, Atrybuty2, Odstepy2, Status2,
        Zezwolenie2, Czcionki3, Atrybuty3, Odstepy3, Status3, Zezwolenie3, Czcionki4, Atrybuty4, Odstepy4, Status4,
        Zezwolenie4, Import};
};

// The SMGS 2015 appearance as versions before the two offsets wrote it: one
// spacing slot in their place; the older of the two has no default carrier.
class TWidokSMGS_2015_570 : public TBlokWidok {
    // Serves as a source for TWidokSMGS_2015::Assign and has no row in the table of blocks, so
    // BlokOpis and PoleWgNazwy do not know it.
    RV_WIDOK(TWidokSMGS_2015_570)
    static constexpr int Rozmiar = 171;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 14);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 30, 14);
    // Four bytes where the present record has two offsets of four, so everything behind it lies 4
    // bytes earlier than there: Zezwolenie1 at 62 instead of 66.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 58, 1);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 62, 100);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 163);
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 165);
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 167);
    // Follows Formularz directly at 169; in the two later layouts the carrier lies in between.
    static constexpr TPoleWidoku Konwertuj = pole::U16("Konwertuj", 169);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1, Odstepy1, Zezwolenie1,
                                            Opcje1,   Inne,      Formularz, Konwertuj};
};

// The layout between the other two: still the single spacing, but already with the carrier. The
// carrier adds 4 + 160 bytes to the 171 of the older one, which gives 335.
class TWidokSMGS_2015_592 : public TBlokWidok {
    RV_WIDOK(TWidokSMGS_2015_592)
    static constexpr int Rozmiar = 335;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 14);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 30, 14);
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 58, 1);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 62, 100);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 163);
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 165);
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 167);
    // Counts characters, not bytes; the same kind and size as in the present record, as the copy
    // of raw bytes in Assign requires.
    static constexpr TPoleWidoku PrzewoznikLength = pole::U32("PrzewoznikLength", 169);
    static constexpr TPoleWidoku Przewoznik = pole::Utf16("Przewoznik", 173, 80);
    static constexpr TPoleWidoku Konwertuj = pole::U16("Konwertuj", 333);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1,        Odstepy1, Zezwolenie1,
                                            Opcje1,   Inne,      Formularz, PrzewoznikLength, Przewoznik, Konwertuj};
};

// The present layout, 4 bytes longer than TWidokSMGS_2015_592 because two offsets replace one
// spacing. Fields shared with the older records have the same name and size, and Assign copies
// them by that name; changing the size of one here breaks the conversion.
class TWidokSMGS_2015 : public TBlokWidok {
    RV_WIDOK(TWidokSMGS_2015)
    static constexpr int Rozmiar = 339;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 14);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 30, 14);
    static constexpr TPoleWidoku OffsetX1 = pole::I32("OffsetX1", 58);
    // Signed, since the conversion gives values below zero: an old spacing of 100 becomes -1.
    static constexpr TPoleWidoku OffsetY1 = pole::I32("OffsetY1", 62);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 66, 100);
    static constexpr TPoleWidoku Opcje1 = pole::U16("Opcje1", 167);
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 169);
    static constexpr TPoleWidoku Formularz = pole::U16("Formularz", 171);
    // The number of characters in use. Write it through SetPrzewoznikText, which keeps it in step
    // with the characters.
    static constexpr TPoleWidoku PrzewoznikLength = pole::U32("PrzewoznikLength", 173);
    // 80 units of two bytes, 177 to 336. They lie at odd offsets, so they are read one by one and
    // not through a char16_t pointer.
    static constexpr TPoleWidoku Przewoznik = pole::Utf16("Przewoznik", 177, 80);
    static constexpr TPoleWidoku Konwertuj = pole::U16("Konwertuj", 337);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1,        OffsetX1,   OffsetY1, Zezwolenie1,
                                            Opcje1,   Inne,      Formularz, PrzewoznikLength, Przewoznik, Konwertuj};
    // Gives each field a value, so it also suits a record whose bytes are not set yet.
    void SetDefault();
    // Sets the last three entries of fonts and attributes; SetDefault leaves those fonts at 2 and
    // does not call this.
    void SetConstant();
    // From an older layout: the defaults, then the fields of the same name;
    // OffsetY1 is the old first spacing (a number, else 0) in 1/254 inch,
    // less 118.
    void Assign(const TWidokSMGS_2015_570& AOld);
    // Brings the carrier along too, which the older layout does not have.
    void Assign(const TWidokSMGS_2015_592& AOld);
    // The default carrier: PrzewoznikLength characters of Przewoznik (at most 80).
    QString PrzewoznikText() const;
    // Keeps the first 80 UTF-16 units; an empty text stores length 0 and clears the characters.
    void SetPrzewoznikText(const QString& text);
};

// Three row groups, one spacing and a permit text, with no offsets: 14 + 4 + 101 + 2 = 121 bytes.
class TWidokSMGS2015Annex : public TBlokWidok {
    RV_WIDOK(TWidokSMGS2015Annex)
    static constexpr int Rozmiar = 121;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki1 = pole::U16Tab("Czcionki1", 2, 3);
    static constexpr TPoleWidoku Atrybuty1 = pole::U16Tab("Atrybuty1", 8, 3);
    // A table with a single entry, so Tekst works without an index; SetDefault stores "100" as
    // text.
    static constexpr TPoleWidoku Odstepy1 = pole::Odstepy("Odstepy1", 14, 1);
    static constexpr TPoleWidoku Zezwolenie1 = pole::Tekst("Zezwolenie1", 18, 100);
    static constexpr TPoleWidoku Inne = pole::U16("Inne", 119);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki1, Atrybuty1, Odstepy1, Zezwolenie1, Inne};
    // Sets all fields but does not call SetConstant, so the first two fonts stay 2 until that is
    // done.
    void SetDefault();
    // Fixes all three fonts but only the last attribute; the first two attributes remain as
    // chosen.
    void SetConstant();
};

// Five fonts, five attributes and one pair of offsets for a single page, 30 bytes. There is no
// table of spacings and no text.
class TWygladListCDCargo : public TBlokWidok {
    RV_WIDOK(TWygladListCDCargo)
    static constexpr int Rozmiar = 30;
    static constexpr TPoleWidoku Zakladka = pole::U16("Zakladka", 0);
    static constexpr TPoleWidoku Czcionki = pole::U16Tab("Czcionki", 2, 5);
    static constexpr TPoleWidoku Atrybuty = pole::U16Tab("Atrybuty", 12, 5);
    static constexpr TPoleWidoku OffsetX = pole::I32("OffsetX", 22);
    static constexpr TPoleWidoku OffsetY = pole::I32("OffsetY", 26);
    static constexpr TPoleWidoku FPola[] = {Zakladka, Czcionki, Atrybuty, OffsetX, OffsetY};
    // Writes all five fields, so nothing of the earlier contents remains.
    void SetDefault();
};

#undef RV_WIDOK

// ---------------------------------------------------------------- form kinds

enum TRodzajListu : uint8_t {
    // The values index the table of names behind RodzajListuNazwa, so a kind must be added at the
    // same place in both. A kind with an appearance block also needs a case in RodzajListuBlok,
    // otherwise it counts as having none.
    rjBrak, rjCMR, rjLp, rjZalacznik, rjZal2002, rjZalaczKon, rjCIM2006, rjWykazCIM2k6, rjWykazCIM2k, rjSMGS2015,
    rjSMGS2015Zal, rjSMGS2015ZalUTI, rjCIMSMGS, rjCIMSMGSZal, rjCIMSMGSZalUTI, rjSMGS, rjZalSMGS, rjR274, rjR28,
    rjCS27, rjR7, rjR16, rjNalepkaCDCargo, rjCIT14, rjCTLp, rjCTZalLp, rjLotosList, rjLotosZalacz, rjKolTarList,
    rjKolTarZalacz, rjKolPremList, rjKolPremZalacz, rjBalticRailList, rjBalticRailZalaczUTI, rjEccoRailList,
    rjEccoRailZalacz, rjCIECHList, rjCIECHZalacz, rjLTEList, rjLTEZalacz, rjNakladniListCDC, rjVykazZasilekCDC,
    rjSAD, rjSADBis, rjDyspozycja, rjZestDysp
};
// Taken from the last kind, so 45 + 1 = 46. A kind appended after rjZestDysp must be named here
// instead, or its name would come back empty.
inline constexpr int RodzajListuLiczba = rjZestDysp + 1;

enum TRodzajOknaEdycyjnego : uint8_t { reNotatnik, reList };

// The identifier of the kind ("rjLp"); empty outside the enumeration.
QString RodzajListuNazwa(TRodzajListu rodzaj);
// The appearance block of the kind, bdLiczbaBlokow for a kind without one.
TBlokDsk RodzajListuBlok(TRodzajListu rodzaj);
