#pragma once
// The printable legacy form window: a document window with notepads that
// prints its documents on a matrix printer (its own step sequence on a
// pre-printed sheet, its blank-paper print, or the sheet print engine of its
// print structures), hands graphical prints, previews and mails to Pressdeck,
// and offers the printing primitives the form types compose their prints
// from (fonts of row groups, fields cut to their printable width, columns,
// feeds, top positioning, the blank-paper text, the print table).
//
// Ownership: as TListNotN (the desktop owns the window). The window holds
// its print structures and the print manager through interface references;
// the clean-sheet text is its own; the document printer lives only during a
// print.

#include "editor/app/notepads/uLNotN.h"
#include "editor/printing/uRvDocPrintIntf.h"
#include "editor/printing/uRvPrintManager.h"

#include <QDateTime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TParametryProgramu;

inline constexpr int vkPrnLN = 1001;

inline constexpr uint32_t cmDrukujWszystkie = 156;
inline constexpr uint32_t cmDrukujBiezacy = 159;
inline constexpr uint32_t cmDrukujGraficznieWszystkie = 184;
inline constexpr uint32_t cmDrukujGraficznieBiezacy = 185;
inline constexpr uint32_t cmWyslijMailem = 186;
inline constexpr uint32_t cmPodgladGraficzny = 191;

inline const QString RV_PROCES_PRZED_DRUKIEM = QStringLiteral("%Konfiguracja%\\Dokumenty\\Druk\\Proces przed\\%1");
inline const QString RV_DIALOG_DRUKUJ_DO_PLIKU = QStringLiteral("\\Aplikacja\\Procesy\\Dialog - drukuj do pliku");

// The print-sheet entry of the program parameters for one sheet kind.
struct TOpcjeWydruku {
    uint16_t Sterownik = 0;
    uint16_t Walek = 0;
    QString Pierwszy;
    QString Ostatni;
    QString Kopie;
    QString Margines;
    uint16_t Port = 0;
    // Bit 0 copy numbers, 1 eject after a copy, 2 Polish-character
    // emulation, 4 ignore the document range, 5 semigraphic emulation, 6
    // margin text.
    uint16_t Flagi = 0;
};

// The entry of sheet kind 0-3 (the DezadaRira entry for the graphic kind).
TOpcjeWydruku RvOpcjeWydruku(const TParametryProgramu& AParametry, TRodzajWydruku ARodzaj);

// One item of the print table: positions in 1/216 inch.
struct TPrintCollItem {
    int32_t Tag = 0;
    int32_t Grupa = 0;
    int32_t Numer = 0;
    int32_t Pozycja = 0;
};

// Ordered by position; a new item goes before the items of its position.
class TPrintColl {
public:
    void Insert(const TPrintCollItem& AItem);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TPrintCollItem& At(int AIndex) const { return FItems.at(size_t(AIndex)); }

private:
    std::vector<TPrintCollItem> FItems;
};

// A source record of the print table.
struct TPrintCollZrodlo {
    int32_t OdstepPoczatkowy = 0;
    int32_t Tag = 0;
    int32_t OdstepKroku = 0;
    int32_t Ilosc = 0;  // 0: the group's element count
    int32_t Grupa = 0;
};

void ComputePrintColl(const TPrintCollZrodlo& AZrodlo, int32_t AStart, int32_t AKrok, int32_t AIlosc, TPrintColl& ATablica);

// Positions of a character run (1-based) after which a separator goes.
using TZbiorPozycji = std::set<int>;

class TPrnLN : public TListNotN, public IRvAppOknoWydrukuPartii {
public:
    // The print structures are held for the window's life.
    TPrnLN(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void Done() override;
    bool IsKindOf(int kind) const override { return kind == vkPrnLN || TListNotN::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    void AutoEdycja(int argument) override { PoEdycji(argument); }
    void OdswiezStrukturyWydruku() override;
    void ZaktualizujWyglad() override;

    // ---- virtual operations of the printable forms, in order
    virtual uint16_t AtrybutyGrupy(int32_t grupa);
    virtual bool PozycjonujGore();
    virtual bool PoleNaCzystym(int element) { (void)element; return true; }
    virtual int32_t CzcionkaGrupy(int32_t grupa);
    virtual void Drukuj(TRodzajDruku sposob);
    virtual int32_t MarginesPrawy(int32_t argument) = 0;
    // 0 not printed, 1 pica, 2 elite, 3 pica condensed, 4 graphic, other:
    // no limit; `length` may fix a width in characters.
    virtual int32_t CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length);
    virtual void Odstep(int32_t indeks);
    virtual int32_t WartoscOdstepu(int32_t indeks);
    virtual void DrukujNaFormularzu(TRodzajDruku sposob) { (void)sposob; }
    // Text 3083 here: the form type has no blank-paper print.
    virtual void DrukujNaCzystym(TRodzajDruku sposob);
    virtual TOpcjeWydruku OpcjeWydruku();
    // Whether the form type has its own pre-printed-sheet or blank-paper
    // print (the routines above differ from the empty base).
    virtual bool MaDrukNaFormularzu() const { return false; }
    virtual bool MaDrukNaCzystym() const { return false; }
    virtual void PoEdycji(int argument);

    IPtr<IRvDocumentPrintStructures> StrukturyWydruku() const { return FStrukturyWydruku; }
    IPtr<IRvAppPrintManager> PrintManager() const { return FPrintManager; }
    IPtr<IRvPrintQueue> Kolejka() const;

    TPrnLN* SetWydrukKolejny(bool value) { FWydrukKolejny = value; return this; }
    TPrnLN* SetKontrolaPol(bool value) { FKontrolaPol = value; return this; }
    // One print of "print all" (the print operation with argument 0).
    void DrukujWPartii(bool kontrolaPol, bool kolejny) override;
    bool WydrukKolejny() const { return FWydrukKolejny; }
    bool KontrolaPol() const { return FKontrolaPol; }

    // ---- sheet kind
    TRodzajWydruku RodzajWydruku() const;
    void ZmienRodzajWydruku(TRodzajWydruku rodzaj);
    void PrzywrocRodzajWydruku();
    // The kind a print really uses.
    TRodzajWydruku UstalRodzajWydruku();

    // ---- the print flow
    // False when the print must not start (a cancelled file choice).
    bool UstawOpcjeWydruku();
    bool WyborPliku(QString& nazwa);
    QString NazwaPlikuUSB();
    bool SprawdzPola(bool biezacy);
    // 1 fits, 2 print anyway, 3 no print.
    int SprawdzDokument(TRvDokDane& dokument, int indeks);
    void ZapiszWydrukowany();
    uint16_t IdSterownika();
    int32_t Walek();

    // ---- hand-overs to Pressdeck
    void ZapiszDoPliku(const QString& nazwa, bool wszystkie);
    void DrukujGraficznie(bool wszystkie);
    void PodgladGraficzny();
    void WyslijMailem(bool wszystkie);
    QString PlikRoboczy() const;

    // ---- fonts and groups
    void WybierzCzcionke(int32_t czcionka);
    int32_t PoczatekGrupy(int32_t grupa, int32_t pica, int32_t elita, int32_t condensed, int32_t zwykla);
    void KoniecGrupy(int32_t grupa);
    void DrukujZnak(QChar znak, int32_t ilosc);
    void DrukujZnakCzcionka(int32_t czcionka, QChar znak, int32_t ilosc);
    void Spacja(int32_t czcionka) { DrukujZnakCzcionka(czcionka, u' ', 1); }
    int32_t BiezacaGrupa() const { return FBiezacaGrupa; }

    // ---- texts and fields
    // Exactly one of dokument and the text is used (the document when given).
    void DrukujRubryke(TRvDokDane* dokument, const QString& tekst, int32_t grupa, int32_t nrWGr, int32_t ustawienia,
                       int32_t sepCzcionka, int32_t sepIlosc, bool rozdzielone, bool zCR, const TZbiorPozycji& pozycje,
                       QChar sepZnak, bool doPrawej);
    void DrukujPole(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, bool zCR = true,
                    bool doPrawej = false);
    void DrukujPoleSep(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, int32_t sepCzcionka,
                       int32_t sepIlosc, bool doPrawej = false);
    void DrukujPoleLewo(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, int32_t sepCzcionka);
    void DrukujPoleZnaki(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, int32_t sepCzcionka,
                         const TZbiorPozycji& pozycje, QChar sepZnak);
    void DrukujTekstCaly(const QString& tekst, int32_t ustawienia, bool zCR);
    void DrukujTekst(const QString& tekst, int32_t ustawienia, int32_t sepCzcionka);
    void DrukujTekstSep(const QString& tekst, int32_t ustawienia, int32_t sepCzcionka, const TZbiorPozycji& pozycje,
                        QChar sepZnak);
    void DrukujLiczbe(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t szerokosc, int32_t ustawienia);
    // A field of several lines (CR LF in its text) is a box of several
    // lines: its first line prints where the field does, each further line
    // where the form prints the group's next field, whose own lines follow.
    // A box line the layout has no field for prints the next waiting line
    // through DrukujDalszaLinie (nrWGr the line's number in the group); true
    // when the group has a waiting line for that line.
    bool MaDalszaLinie(const TRvDokDane* dokument, int32_t grupa, int32_t nrWGr) const;
    void DrukujDalszaLinie(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia);
    // The group whose fields carry the further lines of a field of the
    // group: the group itself, unless a form's box continues in another
    // group (the SAD's first consignor line and its further lines).
    virtual int32_t GrupaDalszychLinii(int32_t grupa) { return grupa; }
    void DrukujLancuch(const QString& tekst);
    void DrukujFragment(const QString& tekst, int32_t od, int32_t ilosc);
    static QString TekstNumeruEgzemplarza(int32_t a, int32_t b);
    void DrukujNumerEgzemplarza(int32_t a, int32_t b) { DrukujLancuch(TekstNumeruEgzemplarza(a, b)); }
    // Kinds 0 (2, 2, 7, 1), 1 (4, 3, 4, 1), 2 (12); "-" between the parts.
    void DrukujPodzielony(const QString& bufor, int32_t od, int32_t czcionkaCzesci, int32_t czcionkaSep, int32_t rodzaj,
                          bool pogrubione);

    // ---- positions, feeds and pages
    void UstawKolumne(int32_t bd, int32_t pkp, int32_t user) { UstawKolumneCzcionka(bd, pkp, user, 2); }
    void UstawKolumneCzcionka(int32_t bd, int32_t pkp, int32_t user, int32_t pitch);
    void IdzDoKolumny(int32_t kolumna) { IdzDoKolumnyCzcionka(kolumna, 2); }
    void IdzDoKolumnyCzcionka(int32_t kolumna, int32_t pitch);
    void LF(int32_t wysuw);
    void LF1();
    void DlugoscStrony(int32_t dlugosc, TLengthType jednostka);
    void Obrot(int32_t rodzaj);
    void UstawGore(int32_t przesuniecie);
    int32_t MarginesGorny(int32_t strona);
    void PoczatekWydruku(int32_t dlugosc);
    void MarginesPrawyWalka(int32_t podstawa);
    void KoniecKopii(bool zawszeWysun);

    // ---- print-sheet entry and parameters
    int32_t LewyMargines();
    void ZakresWydruku(int32_t& pierwszy, int32_t& ostatni, int32_t& kopie);
    bool PominStrone(int32_t numer, int32_t pierwszy, int32_t ostatni, TRodzajDruku sposob);
    // The documents `sposob` prints within the range of the print options:
    // `druk` prints the document of the index, given the copies the options
    // ask (as they stand: 0 or less when not given).
    void WybraneDokumenty(TRodzajDruku sposob,
                          const std::function<void(TRvDokDane& dokument, int indeks, int32_t kopie)>& druk);
    // As WybraneDokumenty, each document as many times as the copies asked
    // (at least once): `kopia` prints one copy.
    void DrukujWybrane(TRodzajDruku sposob, const std::function<void(TRvDokDane& dokument, int indeks)>& kopia);
    bool DrukujNumeryEgzemplarzy() { return OpcjeWydruku().Flagi & 1; }
    bool WysuwanieArkusza() { return OpcjeWydruku().Flagi & 2; }
    bool DrukujMargines();
    // The program's test-print option: the forms print the information
    // line in place of their margin text.
    bool WydrukiTestoweProgramu() const;
    bool WalekSzeroki() { return Walek() == 1; }

    // ---- other
    int32_t DlugoscPola(TBuforElemInfo* element, int indeks, TRvDokDane* dokument);
    void LiniaInformacyjna(QString& tekst);
    // With the program's test prints on, the information line in pica
    // condensed on a line of its own.
    void DrukujLinieTestowa();
    void StopkaWersji(int32_t wysuw, int32_t kolumna);
    bool UtworzCzysty();
    // The blank-paper template named by the text `nazwa` read from the masks
    // folder, the blank page made: false, the user told and the page freed,
    // when the name is empty or the file cannot be read.
    bool WzorCzystego(int32_t nazwa, QString& wzor);
    bool WczytajCzysty(const QString& tekst);
    // The blank page of the template filled from the document, printed line
    // by line, each from the column `kolumna` when it is not 0.
    void DrukujCzysty(const QString& wzor, TRvDokDane& dokument, int32_t kolumna = 0);
    void WypelnijCzysty(TRvDokDane& dokument);
    void ZwolnijCzysty() { FCzysty.reset(); }
    QStringList* Czysty() const { return FCzysty.get(); }
    void ZaznaczPrzekroczenia(bool odrysuj);
    void TablicaWydruku(const std::vector<TPrintCollZrodlo>& zrodla, TPrintColl& tablica);

    // The clock and the version of the information line and footer.
    std::function<QDateTime()> Zegar;
    std::function<QString()> WersjaProgramu;
    // Messages (flags as MessageBox): the window's Komunikat when set.
    uint32_t Powiadomienie(const QString& tekst, uint32_t flagi);
    // Runs the file choice of port 3: true and the name when confirmed.
    std::function<bool(QString& nazwa)> WyborPlikuDialog;
    // Runs the send-by-mail dialog over its record: the command it ended with.
    std::function<uint32_t(uint16_t& opcje, QString& adresat, QString& tytul)> WysylkaDialog;

protected:
    const TParametryProgramu* Parametry() const;
    // A text-mode copy-number counter the forms share.
    int32_t FStronaGory = 0;
    bool FPierwszaStrona = true;
    // Of the top positioning, the part above the sheet's edge not fed back:
    // taken off the next feeds (1/216 inch).
    int32_t FWysuwZalegly = 0;

private:
    void DrukujMatrycowo(TRodzajDruku sposob, TRodzajWydruku rodzaj);
    void ZOffLine(const std::function<void()>& dzialanie);
    IPtr<IGlobalMacros> Makra();

    // The line of box line nrWGr of the group: a waiting line of an earlier
    // field, else the first line of the field's own text.
    QString LiniaRubryki(const TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, const QString& tekst);
    // The lines of a multi-line field not printed yet, per group: the
    // document (compared only, never used), the last box line printed and
    // the field whose element sets their font and width.
    struct TDalszeLinie {
        const TRvDokDane* Dokument = nullptr;
        int32_t Nr = 0;
        int32_t Pole = 0;
        QStringList Linie;
    };
    std::map<int32_t, TDalszeLinie> FDalszeLinie;
    // While DrukujDalszaLinie prints: the box line it fills.
    int32_t FDalszaLinia = 0;

    std::unique_ptr<QStringList> FCzysty;
    IPtr<IRvAppPrintManager> FPrintManager;
    int32_t FBiezacaGrupa = 0;
    bool FKontrolaPol = true;
    bool FWydrukKolejny = false;
    TRodzajWydruku FZapamietanyRodzaj = raBD;
    IPtr<IRvDocumentPrinter> FDocumentPrinter;
    IPtr<IRvDocumentPrintStructures> FStrukturyWydruku;
    IPtr<IGlobalMacros> FMakra;
    bool FMakraSzukane = false;
};

TPrnLN* PrnForm(tv::TView* view);

// The legacy form's field and text printing for the sheet print engines.
class TRvSheetPrinter : public TInterfacedObject, public virtual IRvSheetPrinter {
    HB_CLASS(TRvSheetPrinter, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvSheetPrinter(TPrnLN* AListPrn) : FListPrn(AListPrn) {}
    IPtr<IRvAppPrintDriverSupports> GetPrintDriverSupport() override;
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override;
    void WstawLancuch(const QString& AText, int32_t AUstawienia, bool AWithCR) override;
    void WstawRubryke(TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr, int32_t AUstawienia, bool AWithCR,
                      int32_t ASepCzcionka, int32_t ASepIlosc, bool AAlignToRight) override;

private:
    TPrnLN* FListPrn;  // not held
};

// The print options a form's engine factory reads.
struct IRvDocPrintOptionsInfoLegacy : virtual IRvDocPrintOptionsInfo {
    HB_INTERFACE_NAMED(IRvDocPrintOptionsInfoLegacy)
    virtual bool GetDrukujNumeryEgzemplarzy() = 0;
    virtual QString MarginesUwaga() = 0;
};

class TRvDocPrintOptionsInfoBase : public TInterfacedObject, public virtual IRvDocPrintOptionsInfoLegacy {
    HB_CLASS(TRvDocPrintOptionsInfoBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocPrintOptionsInfoBase(TPrnLN* AList) : FList(AList) {}
    bool GetDrukujNumeryEgzemplarzy() override { return FList->DrukujNumeryEgzemplarzy(); }

protected:
    TPrnLN* FList;  // not held
};

// The bundle of the user's print template chosen in the configuration.
class TRvDocUserPrintStructuresFactory : public TInterfacedObject {
    HB_CLASS(TRvDocUserPrintStructuresFactory, TInterfacedObject)
public:
    explicit TRvDocUserPrintStructuresFactory(IPtr<IRvDocPrintActiveTemplate> AActiveTemplate)
        : FActiveTemplate(std::move(AActiveTemplate))
    {
    }
    // HbException when no template is chosen; otherwise the factory
    // registered for (document id, template id) produces it.
    IPtr<IRvDocumentPrintStructures> Produce(TPrnLN* APrnl);

private:
    IPtr<IRvDocPrintActiveTemplate> FActiveTemplate;
};

// A print-structures factory per document id and template, registered as
// RV_DOC_PRINT_STRUCT_FACTORY_SERVICE_NAME_TEMPL_<id>_<template>.
struct IRvDocumentPrintStructuresFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentPrintStructuresFactory)
    virtual IPtr<IRvDocumentPrintStructures> Produce(TPrnLN* APrnl) = 0;
};
