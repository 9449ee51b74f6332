/*
 * Turns a loose set of keyed text entries into one typed record per kind of consignment note.
 * Control starts at a reader's LoadFromStream: the base class's Load fills the store from the
 * stream and checks the document type, then the look-ups build a THbELPRubricId for each wanted
 * box and the answers go into the caller's record. The store's content is the state shared between
 * these steps, so nothing can be looked up before the load, and a second load replaces what the
 * first one left. The finished record no longer depends on the store or the reader.
 */
#pragma once
// The carrier's arrival documents: an XML file in which every filled box of
// the printed note is one flat record (a "letter") keyed by box, box column,
// element and element column; the store that loads such a file and answers
// look-ups by key or pattern; the records of the three note kinds and the
// readers that fill them from a store.
//
// Ownership: stores and readers are reference counted (IPtr); a reader holds
// its store. Records are plain values.

#include "framework/HbBoundObject.h"
#include "framework/HbClasses.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- the key

struct THbELPRubricId {
    // The numbers are 16 bits wide while the functions below take int, so a key holds box and
    // column numbers only up to 32767.
    int16_t NumberOfRubric = 0;
    int16_t NumberOfColRubric = 0;
    QString NumberOfElement;  // compared exactly
    int16_t NumberOfColElement = 0;

    static THbELPRubricId Create(int ARubric, int AColRubric, const QString& AElement, int AColElement)
    {
        THbELPRubricId r;
        r.Init(ARubric, AColRubric, AElement, AColElement);
        return r;
    }
    // The casts narrow without a check and wrap: box 70000 is stored as 70000 - 65536 = 4464 and
    // then equals a key made for box 4464. Callers have to keep the numbers in range.
    void Init(int ARubric, int AColRubric, const QString& AElement, int AColElement)
    {
        NumberOfRubric = int16_t(ARubric);
        NumberOfColRubric = int16_t(AColRubric);
        NumberOfElement = AElement;
        NumberOfColElement = int16_t(AColElement);
    }
    // The result is also the widest pattern: with three zeros and an empty element, HasValues
    // matches any key at all. As an exact key it finds only an entry stored under those same four
    // values.
    void Clear() { Init(0, 0, QString(), 0); }
    // The ten-character key text: box (4), box column (2, hex), element (2),
    // element column (2, hex), each right-aligned, keeping its last characters.
    QString KeyText() const;
    // Has to be equal for equal keys, or QHash would miss stored entries. Different keys may share
    // a code, because operator== then tells them apart.
    uint32_t HashCode() const;
    // Compares all four members, the element by letter case too, so elements "a" and "A" make two
    // keys. A member added to the struct joins the comparison by itself.
    bool operator==(const THbELPRubricId&) const = default;
};
// QHash finds this overload by the key type, and it is what lets THbELPRubricId serve as the key
// of the store's hash.
size_t qHash(const THbELPRubricId& AKey, size_t ASeed = 0);

// ---------------------------------------------------------------- the store

struct IHbELPArrivalDocumentData : virtual IInterface {
    HB_INTERFACE(IHbELPArrivalDocumentData, "{5C0E8D1B-7A2F-4E63-9B14-2D8F6A3C1E07}")
    // Empties the store and loads an arrival XML file.
    virtual void LoadFromStream(TStream& AStream) = 0;
    virtual void Clear() = 0;
    virtual QString DocType() = 0;
    // "<BR>" in any case made a blank, trimmed of blanks and control characters; "" when absent.
    virtual QString FindValue(const THbELPRubricId& AKey) = 0;
    // Keeps the "<BR>" marks that FindValue turns into blanks, so a text meant for
    // ELPArrivalSplitBR has to come from here. An absent key gives an empty string, just as an
    // entry with empty text does; HasValue tells the two apart.
    virtual QString FindValueRaw(const THbELPRubricId& AKey) = 0;
    // As FindValue; EItemNotFound when absent.
    virtual QString GetValue(const THbELPRubricId& AKey) = 0;
    // True for an entry whose text is empty as well. Zero and the empty element are no wildcards
    // here; they are compared as they stand.
    virtual bool HasValue(const THbELPRubricId& AKey) = 0;
    // In a pattern a zero number or an empty element matches anything.
    virtual bool HasValues(const THbELPRubricId& APattern) = 0;
    // The highest box column among keys matching the other three parts; 0 when none.
    virtual int MaxColRubric(const THbELPRubricId& APattern) = 0;
    // The highest element column among keys matching the other three parts; 0 when none.
    virtual int MaxColElement(const THbELPRubricId& APattern) = 0;
};

// Answers the look-ups from one hash and leaves LoadFromStream abstract, so a derived class for
// another source format has only to fill FData and FDocType.
class THbELPArrivalDocumentDataBase : public TInterfacedObject, public virtual IHbELPArrivalDocumentData {
    HB_CLASS(THbELPArrivalDocumentDataBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Clear() override;
    QString DocType() override { return FDocType; }
    QString FindValue(const THbELPRubricId& AKey) override;
    // QHash::value gives an empty string for a missing key and adds nothing, whereas operator[]
    // would create the entry and make HasValue true afterwards.
    QString FindValueRaw(const THbELPRubricId& AKey) override { return FData.value(AKey); }
    QString GetValue(const THbELPRubricId& AKey) override;
    bool HasValue(const THbELPRubricId& AKey) override { return FData.contains(AKey); }
    bool HasValues(const THbELPRubricId& APattern) override;
    // Gives the highest column, not a count: with box columns 1, 2 and 4 present the answer is 4,
    // so a caller walking from 1 upwards must be ready for a gap at 3.
    int MaxColRubric(const THbELPRubricId& APattern) override;
    int MaxColElement(const THbELPRubricId& APattern) override;

protected:
    // Holds one text per key and has no dependable order of iteration. The order of wagons or
    // goods therefore has to come from the column numbers in the keys, not from walking the hash.
    QHash<THbELPRubricId, QString> FData;
    QString FDocType;
};

// Bounds of a file the store reads: anything larger is no arrival document.
inline constexpr int64_t MaxArrivalDocumentSize = int64_t(64) << 20;

// Because reading starts at the current position, a stream that something else has already read
// must be rewound first; WriteArrival does so with SetPosition(0) after the recogniser has used
// it.
class THbELPArrivalDocumentDataXML : public THbELPArrivalDocumentDataBase {
    HB_CLASS(THbELPArrivalDocumentDataXML, THbELPArrivalDocumentDataBase)
public:
    // Reads from the stream's position to its end. Content that is not
    // well-formed XML raises EConvertError "Plik nie jest poprawnym dokumentem
    // przybycia: %s" and leaves the store empty.
    void LoadFromStream(TStream& AStream) override;
};

// The value goes in as %1 and the element as %2, so the arguments have to be passed in that order.
inline const QString kArrivalNotANumber = QStringLiteral("Nieprawidłowa wartość liczbowa: %1 w elemencie: %2");
inline const QString kArrivalNoElement = QStringLiteral("Nie znaleziono elementu: %1");
inline const QString kArrivalNotWellFormed = QStringLiteral("Plik nie jest poprawnym dokumentem przybycia: %1");

// Splits at "<BR>" (exact case), keeping empty parts.
QStringList ELPArrivalSplitBR(const QString& AText);

// ---------------------------------------------------------------- domestic record

struct THbELPPrzybycieListKrajWagonDane {
    // Numbers stay as text, which keeps an empty box distinct from a zero and preserves a value
    // that cannot be read as a number.
    QString Numer, Tara, GranicaObc, LiczbaOsi, TowarMasaNadawcy, TowarMasaKolei;
};
struct THbELPPrzybycieListKrajPrzybor {
    QString Nazwa, Cecha, Numer, Symbol, Liczba, Masa;
};
struct THbELPPrzybycieListKrajOpakowanie {
    QString Liczba, Nazwa;
};
// One row of the enclosure holds exactly one wagon and one Przybor by value, unlike the letter,
// where both are lists of their own.
struct THbELPPrzybycieListKrajZalacznikWagon {
    THbELPPrzybycieListKrajWagonDane Wagon;
    THbELPPrzybycieListKrajPrzybor Przybor;
    QString TowarPozycja, TowarNazwa, PostanowieniaTaryfowe, Uwagi;
};
struct THbELPPrzybycieListKrajDane {
    QString DrogaPrzewozu, PrzesylkaRodzaj, StacjaNadaniaNumer, StacjaNadaniaNazwa, NumerNadania;
    QString DatownikNadanieData, DatownikNadanieStacja, MiejsceLadowaniaTory, MiejsceLadowaniaBocznica;
    QString StacjaPrzeznaczeniaNazwa, StacjaPrzeznaczeniaBocznica, Statystyka, NadawcaDane, NadawcaRegon;
    QString OdbiorcaDane, WagonyIlosc;
    // The flags need their initialisers: a plain bool would start out indeterminate, and Clear
    // relies on these values as well.
    bool WagonyTaraSprawdzona = false;
    QList<THbELPPrzybycieListKrajWagonDane> Wagony;
    QString TowarNazwa, TowarPozycja, TowarRID;
    QString OplatyNadawca, OplatyNadawcaUmowaNr, OplatyOdbiorca, OplatyOdbiorcaUmowaNr, OplatyPlatnik,
        OplatyPlatnikNumer;
    QString OswiadczeniaNadawcy, OswiadczeniaNadawcyNWP;
    QList<THbELPPrzybycieListKrajOpakowanie> Opakowania;
    QList<THbELPPrzybycieListKrajPrzybor> Przybory;
    // This flag, not the length of ZalacznikWagony, decides in WriteArrival whether the enclosure
    // workbook is made.
    bool Zalacznik = false;
    QString ZalacznikStacjaNadaniaKraj, ZalacznikStacjaNadaniaNumer, ZalacznikStacjaNadaniaNazwa, ZalacznikSymbol,
        ZalacznikNumerNadania;
    QList<THbELPPrzybycieListKrajZalacznikWagon> ZalacznikWagony;

    // Assigning a fresh record resets strings, lists and flags together, so a new field needs no
    // line here, only an initialiser where its type has no default of its own.
    void Clear() { *this = THbELPPrzybycieListKrajDane(); }
};

// ---------------------------------------------------------------- CIM record

struct THbELPPrzybycieCIMInnyPrzewoznik {
    QString Nazwa, Odcinek, Status;
};
struct THbELPPrzybycieCIMOdcinek {
    QString Rub70AKraj, Rub70AStacja, Rub70BKraj, Rub70BStacja;
    // A fixed array with valid indices 0 to 7. It is copied along with the struct and its strings
    // start empty.
    QString Rub7X[8];
};
struct THbELPPrzybycieCIMList {
    // Two independent flags: the record itself allows both or neither to be set.
    bool ListCIM = false, ListCUV = false;
    QString NadawcaRegon, NadawcaNazwa, NadawcaAdres, NadawcaTel, NadawcaFax, NadawcaEmail, NadawcaVAT;
    QString OdbiorcaRegon, OdbiorcaNazwa, OdbiorcaAdres, OdbiorcaTel, OdbiorcaFax, OdbiorcaEmail, OdbiorcaVAT;
    QString OswiadczeniaNadawcy, MiejsceWydaniaRub11, MiejsceWydaniaStacjaKrajNr, MiejsceWydaniaStacjaNr,
        MiejsceWydaniaStacjaNazwa, MiejsceWydaniaKrajNazwa;
    QString WarunkiHandlowe, Rub14_1, Rub14_2;
    QString PrzyjecieMiesiac, PrzyjecieDzien, PrzyjecieGodzina, PrzyjecieMiejsce, PrzyjecieKraj;
    QString Rub17, WagonNumer;
    // Kept apart from FrankoDo, so a ticked box with no text beside it is not lost.
    bool Franko = false;
    QString FrankoDo;
    bool Incoterms = false;
    QString IncotermsKod, TowarOpis;
    bool TowarPrzesNadzwyczajna = false, TowarRID = false;
    QString TowarNHM, TowarMasa, WystawienieMiejsce, WystawienieData, KodFrankowania0;
    // Indices run from 0 to 4. KodFrankowania0 above is a separate field and not another name for
    // KodFrankowania[0].
    QString KodFrankowania[5];
    QString KodFrankowaniaPrzezKraj, KodFrankowaniaPrzezPrzejscie, DrogaPrzewozu;
    QString IdentyfikacjaKraj, IdentyfikacjaStacja, IdentyfikacjaPrzewoznik, IdentyfikacjaNumerNadania;
    QString OswiadczeniePrzewoznika, PrzewoznikUmownyKod, PrzewoznikUmownyNazwa, PrzybycieData;
    QString PoswiadczenieOdbioruData, PoswiadczenieOdbioruOpis;
    QList<THbELPPrzybycieCIMInnyPrzewoznik> InniPrzewoznicy;
    QList<THbELPPrzybycieCIMOdcinek> Odcinki;
};
// Splits the address into code, town and street, while the letter's NadawcaAdres and OdbiorcaAdres
// each hold it as one text.
struct THbELPPrzybycieCIMZalKontrahent {
    QString Regon, Nazwa, AdresKod, AdresMiasto, AdresUlica, Telefon, Email;
};
struct THbELPPrzybycieCIMDrogaOdcinek {
    QString Kraje, Przejscie;
};
struct THbELPPrzybycieCIMZalacznikTowar {
    QString Nazwa, NHM;
    bool RID = false;
    QString Netto;
};
// The wagon has its own Opis, NHM and Netto beside the goods in Towary, and the record does not
// tie the two together.
struct THbELPPrzybycieCIMZalacznikWagon {
    QString Numer, Osie, Opis, NHM, Netto, Tara, Brutto;
    QList<THbELPPrzybycieCIMZalacznikTowar> Towary;
};
struct THbELPPrzybycieCIMZalacznik {
    THbELPPrzybycieCIMZalKontrahent Nadawca, Odbiorca;
    QString StacjaNadaniaNazwa, StacjaNadaniaNr, StacjaPrzeznaczNazwa, StacjaPrzeznaczNr;
    QList<THbELPPrzybycieCIMDrogaOdcinek> DrogiPrzewozu;
    QString WystawienieMiejsce, WystawieniePrzewoznikKod, WystawieniePrzewoznikNazwa, WystawienieData;
    QList<THbELPPrzybycieCIMZalacznikWagon> Wagony;
};
struct THbELPPrzybycieCIMDane {
    THbELPPrzybycieCIMList List;
    THbELPPrzybycieCIMZalacznik Zalacznik;
    // Zalacznik exists as a value even when the document has no enclosure, so emptiness cannot be
    // told from its fields alone; this flag says it, and WriteArrival goes by it.
    bool ZalacznikObecny = false;

    void Clear() { *this = THbELPPrzybycieCIMDane(); }
};

// ---------------------------------------------------------------- SMGS record

struct THbELPPrzybycieSMGSTowar {
    QString Nazwa, NHM, Opis, Netto, IloscSztuk, RodzajOpakowania;

    // The count is stored as text and turned into a number on request, so the record can hold a
    // text that is no number. This question lets a caller find out before using IloscSztukValue.
    bool IloscSztukCorrect() const;
    int IloscSztukValue() const;
    bool NettoCorrect() const;
    int NettoValue() const;
};
struct THbELPPrzybycieSMGSWagon {
    QString Numer, Dostawca, DostawcaOpis, Kolej, GranicaObc, Osie, Netto, IloscSztuk, Tara, TypCysterny;
    QList<THbELPPrzybycieSMGSTowar> Towary;

    // Concerns the wagon's own Netto, whereas TowarySumaNettoValue concerns its goods list; the
    // two figures can differ, as both texts are stored independently.
    int NettoValue() const;
    int TowarySumaNettoValue() const;
};
struct THbELPPrzybycieSMGSOdcinek {
    QString Kraj, StacjaOdNazwa, StacjaOdNr, StacjaDoNazwa, StacjaDoNr;
};
struct THbELPPrzybycieSMGSList {
    // The one flag here that starts as true, so a fresh or cleared record counts as ListUTI until
    // a reader sets it otherwise.
    bool ListUTI = true;
    QString NadawcaNazwa, OswiadczeniaNadawcy, OdbiorcaNazwa;
    QString StacjaNadaniaNazwa, StacjaNadaniaNr, StacjaPrzeznaczeniaNazwa, StacjaPrzeznaczeniaNr;
    QStringList PrzejsciaGraniczne;
    QList<THbELPPrzybycieSMGSWagon> Wagony;
    QList<THbELPPrzybycieSMGSTowar> Towary;
    QString ZaladowanyPrzez, SposobUstaleniaMasy;
    QList<THbELPPrzybycieSMGSOdcinek> Odcinki;
    QString OplacanieNaleznosci;
    QDate NadanieData;  // null when unreadable
    QString NadaniePrzewoznik, NadanieStacjaNazwa, NadanieKolej;
    // Null until it is set, like NadanieData. QDate::toString gives an empty string for a null
    // date, so an unset date prints as blank.
    QDate PrzybycieData;
    QString PrzybyciePrzewoznik, PrzybycieStacjaNazwa, PrzybycieKolej;
    QString IdentyfikacjaNumerNadania;

    int TowarySumaNettoValue() const;
};
struct THbELPPrzybycieSMGSZalacznik {
    QString StacjaNadaniaNazwa, StacjaNadaniaNr, StacjaPrzeznaczNazwa, StacjaPrzeznaczNr;
    // Uses the letter's wagon type, so a field added there appears in the annex too.
    QList<THbELPPrzybycieSMGSWagon> Wagony;
};
struct THbELPPrzybycieSMGSDane {
    THbELPPrzybycieSMGSList List;
    THbELPPrzybycieSMGSZalacznik Zalacznik;
    bool ZalacznikObecny = false;

    void Clear() { *this = THbELPPrzybycieSMGSDane(); }
};

// ---------------------------------------------------------------- readers

struct IHbELPArrivalCountryLoader : virtual IInterface {
    HB_INTERFACE(IHbELPArrivalCountryLoader, "{0B7D2E54-93A1-4C6F-8E20-5F1A7C3D9B61}")
    virtual void LoadFromStream(TStream& AStream, THbELPPrzybycieListKrajDane& AData) = 0;
};
struct IHbELPArrivalCIMLoader : virtual IInterface {
    HB_INTERFACE(IHbELPArrivalCIMLoader, "{8E3A6F21-4D0B-4B97-A5C8-1E6D2F9A7B32}")
    virtual void LoadFromStream(TStream& AStream, THbELPPrzybycieCIMDane& AData) = 0;
};
struct IHbELPArrivalSMGSLoader : virtual IInterface {
    HB_INTERFACE(IHbELPArrivalSMGSLoader, "{D41F9C07-2B6E-4F38-9A53-7C0E8B1D6A24}")
    virtual void LoadFromStream(TStream& AStream, THbELPPrzybycieSMGSDane& AData) = 0;
};

// What the three readers share: the store, the type check, key look-ups.
class THbELPPrzybycieOdczytBase : public TInterfacedObject {
    HB_CLASS(THbELPPrzybycieOdczytBase, TInterfacedObject)
public:
    // The reader shares the store it is given. As a load empties the store first, two readers over
    // one store would overwrite each other's document.
    explicit THbELPPrzybycieOdczytBase(const IPtr<IHbELPArrivalDocumentData>& AData) : FData(AData) {}

protected:
    // Loads the store; EConvertError with AMessage and the type found when
    // the document is not of AType (letter case ignored).
    void Load(TStream& AStream, const QString& AType, const QString& AMessage);
    QString V(int ARubric, int AColRubric, const QString& AElement, int AColElement = 1) const;
    QString Raw(int ARubric, int AColRubric, const QString& AElement, int AColElement = 1) const;
    // The element column defaults to 1 and not 0, because 0 stands for "any" only in patterns; in
    // an exact key it would name column 0.
    bool Has(int ARubric, int AColRubric, const QString& AElement, int AColElement = 1) const;
    // Only the exact text "T" counts as set: "t", "1" and an empty text all give false.
    bool Flag(int ARubric, int AColRubric, const QString& AElement, int AColElement = 1) const
    {
        return V(ARubric, AColRubric, AElement, AColElement) == QStringLiteral("T");
    }

    // Keeps the store alive as long as the reader. ReadArrival depends on it, since it creates the
    // store inside the constructor call and keeps no pointer of its own.
    IPtr<IHbELPArrivalDocumentData> FData;
};

class THbELPPrzybycieListKrajOdczyt : public THbELPPrzybycieOdczytBase, public virtual IHbELPArrivalCountryLoader {
    HB_CLASS(THbELPPrzybycieListKrajOdczyt, THbELPPrzybycieOdczytBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using THbELPPrzybycieOdczytBase::THbELPPrzybycieOdczytBase;
    // The record is filled in place, so an exception midway can leave it partly filled.
    // ReadArrival passes a local record and returns it only after success, which keeps a half-read
    // one from reaching the converters.
    void LoadFromStream(TStream& AStream, THbELPPrzybycieListKrajDane& AData) override;

private:
    void ReadList(THbELPPrzybycieListKrajDane& AData);
    // Takes the whole record because the domestic enclosure's fields lie flat beside the letter's
    // and not in a struct of their own.
    void ReadEnclosure(THbELPPrzybycieListKrajDane& AData);
};

class THbELPPrzybycieListCIMOdczyt : public THbELPPrzybycieOdczytBase, public virtual IHbELPArrivalCIMLoader {
    HB_CLASS(THbELPPrzybycieListCIMOdczyt, THbELPPrzybycieOdczytBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using THbELPPrzybycieOdczytBase::THbELPPrzybycieOdczytBase;
    void LoadFromStream(TStream& AStream, THbELPPrzybycieCIMDane& AData) override;

private:
    void ReadList(THbELPPrzybycieCIMList& AList);
    // Receives only the enclosure part and so cannot reach ZalacznikObecny, which lies in the
    // surrounding THbELPPrzybycieCIMDane; whoever calls this has to set the flag.
    void ReadEnclosure(THbELPPrzybycieCIMZalacznik& AEnclosure);
};

class THbELPPrzybycieListSMGSOdczyt : public THbELPPrzybycieOdczytBase, public virtual IHbELPArrivalSMGSLoader {
    HB_CLASS(THbELPPrzybycieListSMGSOdczyt, THbELPPrzybycieOdczytBase)
public:
    HB_INTERFACED_OBJECT_METHODS
    using THbELPPrzybycieOdczytBase::THbELPPrzybycieOdczytBase;
    void LoadFromStream(TStream& AStream, THbELPPrzybycieSMGSDane& AData) override;

private:
    void ReadList(THbELPPrzybycieSMGSList& AList);
    // As with CIM, ZalacznikObecny lies outside the part passed in and has to be set by the
    // caller.
    void ReadEnclosure(THbELPPrzybycieSMGSZalacznik& AEnclosure);
};

// The single %1 takes the type found in the document, so a reworded message must keep that
// placeholder.
inline const QString kArrivalNotCountry =
    QStringLiteral("Dokumentu o identyfikatorze: %1 nie można odczytać klasą do odczytu listu krajowego.");
inline const QString kArrivalNotCIM =
    QStringLiteral("Dokumentu o identyfikatorze: %1 nie można odczytać klasą do odczytu listu CIM.");
inline const QString kArrivalNotSMGS =
    QStringLiteral("Dokumentu o identyfikatorze: %1 nie można odczytać klasą do odczytu listu SMGS.");
