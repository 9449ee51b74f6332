/*
 * Turns the documents of a window into print jobs. A print command goes through Drukuj, which
 * settles the sheet kind and then either composes a stream of fonts, columns, feeds and texts in
 * the print manager's queue or saves the documents to a work file and hands that to Pressdeck.
 * Most field printing passes through DrukujRubryke, which relies on two pieces of shared state:
 * the open group in FBiezacaGrupa and the waiting lines of multi-line fields in FDalszeLinie.
 * Vertical placement depends on UstawGore running before the feeds of a page, because LF works off
 * the distance UstawGore leaves in FWysuwZalegly. Blank-paper prints fill a text template held in
 * FCzysty, which has to be created before it is loaded and filled.
 */
#include "editor/printing/forms/uPrnLN.h"

#include "documents/workbook/HbDbf.h"
#include "editor/app/Kalkulator.h"
#include "editor/app/pressdeck/HbPressdeckIntf.h"
#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/app/uRvStart.h"
#include "editor/printing/forms/uWygladDialog.h"
#include "platform/rtl/Misc.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "framework/HbProcessDataFileName.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "textui/App.h"
#include "textui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

using namespace tv;

namespace {

QChar Esc()
{
    return QChar(27);
}

// Hands the text back unchanged and puts its number into wynik. Blanks around the digits are
// allowed; an empty or non-numeric text gives domyslna, while "0" counts as a number and gives 0.
QString TekstLiczby(const QString& t, int32_t domyslna, int32_t* wynik)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    *wynik = ok ? v : domyslna;
    return t;
}

int32_t Liczba(const QString& t, int32_t domyslna)
{
    int32_t v = 0;
    TekstLiczby(t, domyslna, &v);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- print-sheet entry

TOpcjeWydruku RvOpcjeWydruku(const TParametryProgramu& AParametry, TRodzajWydruku ARodzaj)
{
    // A kind above raUser has no entry of its own in the sheet block and reads entry 0, which
    // keeps the index inside the table.
    const int a = ARodzaj <= raUser ? int(ARodzaj) : 0;
    // The cast is needed because the view is taken from a non-const object; this function just
    // reads through it.
    auto blok = const_cast<TParametryProgramu&>(AParametry).Widok<TBlokArkusze>(bdArkusze);
    TOpcjeWydruku o;
    o.Sterownik = blok.U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik));
    o.Walek = blok.U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wPodajnik));
    o.Pierwszy = blok.TekstAt(TBlokArkusze::Wpis(a, TBlokArkusze::wStronaPierwsza), 3);
    o.Ostatni = blok.TekstAt(TBlokArkusze::Wpis(a, TBlokArkusze::wStronaOstatnia), 3);
    o.Kopie = blok.TekstAt(TBlokArkusze::Wpis(a, TBlokArkusze::wKopie), 3);
    o.Margines = blok.TekstAt(TBlokArkusze::Wpis(a, TBlokArkusze::wMarginesLewy), 3);
    o.Port = blok.U16At(TBlokArkusze::Wpis(a, 20));
    o.Flagi = blok.U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wOpcje));
    return o;
}

// ---------------------------------------------------------------- print table

void TPrintColl::Insert(const TPrintCollItem& AItem)
{
    // Keeps FItems sorted by Pozycja at all times. lower_bound finds the first item that is not
    // smaller, so a new item goes in front of those already at the same position: a second item at
    // 200 lands before the first one at 200.
    auto it = std::lower_bound(FItems.begin(), FItems.end(), AItem.Pozycja,
                               [](const TPrintCollItem& i, int32_t p) { return i.Pozycja < p; });
    FItems.insert(it, AItem);
}

void ComputePrintColl(const TPrintCollZrodlo& AZrodlo, int32_t AStart, int32_t AKrok, int32_t AIlosc, TPrintColl& ATablica)
{
    for (int32_t i = 1; i <= AIlosc; ++i) {
        try {
            // The first field stands one step below the start: with AStart 200 and AKrok 36 fields
            // 1, 2 and 3 get 236, 272 and 308. With a step of 0 they share the start position and,
            // because of how Insert treats equals, end up in reverse order.
            ATablica.Insert({AZrodlo.Tag, AZrodlo.Grupa, i, AStart + i * AKrok});
        } catch (const std::exception&) {
            // A field that cannot be entered is reported and the loop goes on, so the table may be
            // short of single positions but is still usable.
            MessageBox(QStringLiteral("Wystąpił błąd podczas tworzenia tablicy wydruku"), {}, mfError | mfOKButton);
        }
    }
}

// ---------------------------------------------------------------- the window

TPrnLN::TPrnLN(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures)
    : TListNotN(reList, std::move(workbook)), FStrukturyWydruku(std::move(printStructures))
{
    // Remembered at once, so that PrzywrocRodzajWydruku has a valid kind to write back even when
    // ZmienRodzajWydruku was not called before it.
    FZapamietanyRodzaj = RodzajWydruku();
    // The manager may be missing. The window still opens then; Kolejka throws as soon as something
    // has to be printed.
    FPrintManager = ServiceLocator::TryGetService<IRvAppPrintManager>();
    // Replaceable sources of the date and the version for the printed information lines. Where
    // they are used, an emptied function falls back to the same defaults as here.
    Zegar = [] { return QDateTime::currentDateTime(); };
    WersjaProgramu = [] { return Wersja(); };
}

void TPrnLN::Done()
{
    // The template buffer and the manager go first, the print structures after the base has
    // finished, so they are still there while TListNotN::Done runs. Kolejka throws from here on.
    FCzysty.reset();
    FPrintManager = nullptr;
    TListNotN::Done();
    FStrukturyWydruku = nullptr;
    FMakra = nullptr;
}

TPrnLN* PrnForm(TView* view)
{
    // The kind test makes the static_cast valid; a null view or one of another kind gives null.
    return view && view->IsKindOf(vkPrnLN) ? static_cast<TPrnLN*>(view) : nullptr;
}

const TParametryProgramu* TPrnLN::Parametry() const
{
    return RvParametryProgramu();
}

IPtr<IRvPrintQueue> TPrnLN::Kolejka() const
{
    if (!FPrintManager)
        throw HbException(QStringLiteral("Brak menedżera wydruku."));
    return FPrintManager->GetPrintQueue();
}

uint32_t TPrnLN::Powiadomienie(const QString& tekst, uint32_t flagi)
{
    // When Komunikat is set it replaces the message box completely, and its return value is taken
    // as the user's answer. SprawdzDokument, for example, compares it with cmYes.
    if (Komunikat)
        return Komunikat(tekst, flagi);
    return MessageBox(tekst, {}, flagi);
}

IPtr<IGlobalMacros> TPrnLN::Makra()
{
    // The flag records that the lookup was made, not that it succeeded. A missing macro service is
    // therefore sought once and not again for each printed text.
    if (!FMakraSzukane) {
        FMakraSzukane = true;
        FMakra = ServiceLocator::TryGetService<IGlobalMacros>();
    }
    return FMakra;
}

void TPrnLN::HandleEvent(TEvent& event)
{
    // The base class sees the event first. If it consumes the command, What is no longer evCommand
    // and nothing below runs.
    TListNotN::HandleEvent(event);
    if (event.What != evCommand)
        return;
    const uint32_t c = event.Command;
    // The process tied to this document type runs before the four print commands, ahead of any
    // saving or field check, so changes it makes to the documents reach the print. Mailing and
    // preview do not run it.
    auto przed = [this] { UruchomProces(RV_PROCES_PRZED_DRUKIEM.arg(DocumentId())); };
    switch (c) {
    case cmDrukujWszystkie: przed(); Drukuj(rdWszystkie); break;
    case cmDrukujBiezacy: przed(); Drukuj(rdBiezacy); break;
    case cmDrukujGraficznieWszystkie: przed(); DrukujGraficznie(true); break;
    case cmDrukujGraficznieBiezacy: przed(); DrukujGraficznie(false); break;
    case cmWyslijMailem: WyslijMailem(true); break;
    case cmPodgladGraficzny: PodgladGraficzny(); break;
    default: break;
    }
}

void TPrnLN::OdswiezStrukturyWydruku()
{
    if (FStrukturyWydruku)
        FStrukturyWydruku->Refresh();
}

void TPrnLN::ZaktualizujWyglad()
{
    // The refresh has to come first: the marks are computed from DlugoscPola, which takes its
    // widths from the print structures.
    OdswiezStrukturyWydruku();
    ZaznaczPrzekroczenia(true);
}

void TPrnLN::PoEdycji(int argument)
{
    TListNotN::AutoEdycja(argument);
    ZaznaczPrzekroczenia(true);
}

// ---------------------------------------------------------------- virtual operations

uint16_t TPrnLN::AtrybutyGrupy(int32_t grupa)
{
    // Bit 1 stands for bold and bit 2 for underline, as PoczatekGrupy and KoniecGrupy read them.
    // Without sheet options a group has neither.
    IPtr<IRvSheetPrintOptions> o = FStrukturyWydruku ? FStrukturyWydruku->GetSheetPrintOptions() : nullptr;
    return o ? o->Atrybuty(grupa) : 0;
}

bool TPrnLN::PozycjonujGore()
{
    const TRodzajWydruku r = RodzajWydruku();
    // For these two kinds UstawGore returns at once, so it neither moves the paper nor marks the
    // first page as done.
    return r != raPKP && r != raClean;
}

int32_t TPrnLN::CzcionkaGrupy(int32_t grupa)
{
    IPtr<IRvSheetPrintOptions> o = FStrukturyWydruku ? FStrukturyWydruku->GetSheetPrintOptions() : nullptr;
    // The font number sits in the low seven bits and is the one WybierzCzcionke takes. Without
    // options it is 2, condensed pica.
    return o ? (o->Czcionki(grupa) & 0x7F) : 2;
}

int32_t TPrnLN::CzcionkaPola(int32_t, int32_t, int32_t, TRvDokDane*, int32_t&)
{
    // The result is a width kind for DlugoscPola: 3 limits the field to its condensed length, 4
    // sets no limit. An override may instead put a length of 0 or more into the last parameter,
    // which then wins over the kind.
    return RodzajWydruku() == raGraphic ? 4 : 3;
}

void TPrnLN::Odstep(int32_t indeks)
{
    LF(WartoscOdstepu(indeks));
    Kolejka()->InsertCRLF();
}

int32_t TPrnLN::WartoscOdstepu(int32_t indeks)
{
    IPtr<IRvSheetPrintOptions> o = FStrukturyWydruku ? FStrukturyWydruku->GetSheetPrintOptions() : nullptr;
    // The value is a feed distance in 1/216 inch, the unit UstawGore and LF count in.
    return o ? o->OdstepDrukowania(uint16_t(indeks)) : 200;
}

void TPrnLN::DrukujNaCzystym(TRodzajDruku)
{
    // The base has no blank-paper print and just says so. A form that has one overrides this
    // method together with MaDrukNaCzystym, since Drukuj asks the latter before it starts a job.
    Powiadomienie(RvTekst(3083), mfInformation | mfOKButton);
}

TOpcjeWydruku TPrnLN::OpcjeWydruku()
{
    const TParametryProgramu* p = Parametry();
    return p ? RvOpcjeWydruku(*p, RodzajWydruku()) : TOpcjeWydruku{};
}

// ---------------------------------------------------------------- sheet kind

TRodzajWydruku TPrnLN::RodzajWydruku() const
{
    const TParametryProgramu* p = Parametry();
    // A stored value above raGraphic is brought down to it, so the cast gives a known kind.
    // Without parameters the kind is raBD. The result is merely the default: IRvParametryDruku,
    // when present, decides per document.
    const TRodzajWydruku domyslny = p ? TRodzajWydruku(std::min<int>(p->GetArkusz(), raGraphic)) : raBD;
    if (IPtr<IRvParametryDruku> d = ServiceLocator::TryGetService<IRvParametryDruku>())
        return d->ListArkusz(DocumentId(), domyslny);
    return domyslny;
}

void TPrnLN::ZmienRodzajWydruku(TRodzajWydruku rodzaj)
{
    // One kind is remembered, not a stack. A second switch before PrzywrocRodzajWydruku overwrites
    // it, so the calls have to come in pairs.
    FZapamietanyRodzaj = RodzajWydruku();
    // the program owns its parameters; the forms switch the sheet kind in use
    if (auto* p = const_cast<TParametryProgramu*>(Parametry()))
        p->Widok<TBlokArkusze>(bdArkusze).SetU8At(TBlokArkusze::Aktywny.Off, uint8_t(rodzaj));
}

void TPrnLN::PrzywrocRodzajWydruku()
{
    if (auto* p = const_cast<TParametryProgramu*>(Parametry()))
        p->Widok<TBlokArkusze>(bdArkusze).SetU8At(TBlokArkusze::Aktywny.Off, uint8_t(FZapamietanyRodzaj));
}

TRodzajWydruku TPrnLN::UstalRodzajWydruku()
{
    const TRodzajWydruku r = RodzajWydruku();
    if (r == raClean || r == raGraphic)
        return r;
    // A form kind can be printed in two ways: by the window's own DrukujNaFormularzu or by a
    // printer from the structures' factory. With neither, the document goes the graphic way
    // instead of producing an empty job.
    if (MaDrukNaFormularzu() || (FStrukturyWydruku && FStrukturyWydruku->GetDocumentPrinterFactory()))
        return r;
    return raGraphic;
}

uint16_t TPrnLN::IdSterownika()
{
    // The sheet entry supplies the default driver, and the per-document service may replace it.
    // Walek works the same way for the platen.
    const uint16_t d = OpcjeWydruku().Sterownik;
    if (IPtr<IRvParametryDruku> p = ServiceLocator::TryGetService<IRvParametryDruku>())
        return p->ListSterownik(DocumentId(), d);
    return d;
}

int32_t TPrnLN::Walek()
{
    const int32_t d = OpcjeWydruku().Walek;
    if (IPtr<IRvParametryDruku> p = ServiceLocator::TryGetService<IRvParametryDruku>())
        return p->ListWalek(DocumentId(), d);
    return d;
}

// ---------------------------------------------------------------- the print

void TPrnLN::DrukujWPartii(bool kontrolaPol, bool kolejny)
{
    SetKontrolaPol(kontrolaPol);
    SetWydrukKolejny(kolejny);
    // The destructor puts both switches back even when Drukuj throws. It sets the normal state,
    // field check on and no following print, and not the values found on entry.
    struct TPo {
        TPrnLN* Okno;
        ~TPo() { Okno->SetWydrukKolejny(false)->SetKontrolaPol(true); }
    } po{this};
    Drukuj(TRodzajDruku(0));
}

void TPrnLN::Drukuj(TRodzajDruku sposob)
{
    ZapiszWydrukowany();
    // UstawGore picks the first page's margin while this is set and clears it afterwards. Without
    // the reset a second print from the same window would start with the margin of a later page.
    FPierwszaStrona = true;
    const TRodzajWydruku rodzaj = UstalRodzajWydruku();
    if (rodzaj == raGraphic) {
        DrukujGraficznie(sposob == rdWszystkie);
        return;
    }
    if (rodzaj == raClean && !MaDrukNaCzystym()) {
        // nothing would be composed: tell the user and send no job
        DrukujNaCzystym(sposob);
        return;
    }
    DrukujMatrycowo(sposob, rodzaj);
}

void TPrnLN::DrukujMatrycowo(TRodzajDruku sposob, TRodzajWydruku rodzaj)
{
    // The documents are brought up to date before the field check and the print, because both read
    // the documents and not the screen.
    StoreDocument();
    // Blank paper has no boxes to overrun, so the width check is left out there. For the other
    // kinds it covers the current document or the whole list, as the print does.
    if (rodzaj != raClean && !SprawdzPola(sposob == rdBiezacy))
        return;
    // Runs before PrintPrepareBegin, so that leaving the file dialog without a name ends the print
    // with no job opened.
    if (!UstawOpcjeWydruku())
        return;
    IPtr<IRvAppPrintManager> pm = FPrintManager;
    if (!pm)
        throw HbException(QStringLiteral("Brak menedżera wydruku."));
    try {
        // Two levels of cleanup: once preparation has begun, the inner one closes it whether
        // composing succeeds or throws, and the outer one calls PrintDone for a failure at any
        // step from here to Print.
        pm->PrintPrepareBegin();
        try {
            if (rodzaj == raClean) {
                DrukujNaCzystym(sposob);
            } else if (IPtr<IRvDocumentPrinterFactory> f =
                           FStrukturyWydruku ? FStrukturyWydruku->GetDocumentPrinterFactory() : nullptr) {
                // Held in a field, not a local, because LiniaInformacyjna asks the running printer
                // whether it is on its first page. It is cleared on success and on failure, so
                // that later calls fall back to FPierwszaStrona.
                FDocumentPrinter = f->CreatePrinter(pm->GetPrintQueue(), FStrukturyWydruku->GetSheetPrintEngineFactory());
                try {
                    FDocumentPrinter->Print(sposob, Nawigator());
                } catch (...) {
                    FDocumentPrinter = nullptr;
                    throw;
                }
                FDocumentPrinter = nullptr;
                pm->ProcessData();
            } else {
                DrukujNaFormularzu(sposob);
            }
        } catch (...) {
            pm->PrintPrepareEnd();
            throw;
        }
        pm->PrintPrepareEnd();
        pm->Print();
    } catch (...) {
        pm->PrintDone();
        throw;
    }
}

// Copies the sheet entry into the manager's options. The result is false when the print goes to a
// file and no name was given; an unknown port throws.
bool TPrnLN::UstawOpcjeWydruku()
{
    const TOpcjeWydruku wpis = OpcjeWydruku();
    TPrintOptions* o = FPrintManager->GetPrintOptions();
    o->DriverId = IdSterownika();
    // The options object belongs to the manager and outlives this print, so a file name from an
    // earlier job has to be wiped before a port that sets none.
    o->PrintFileName.clear();
    IPtr<IRvAppSessionTempDir> temp = ServiceLocator::TryGetService<IRvAppSessionTempDir>();
    const QString folder = temp ? temp->GetDir() : QString();
    auto wFolderze = [&folder](const QString& nazwa) {
        // Without a session folder the bare name is used. Otherwise one separator is put between
        // the parts unless the folder already ends in one, so "tmp" and "tmp/" both give
        // "tmp/Bufor.prn".
        if (folder.isEmpty())
            return nazwa;
        return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + nazwa : folder + u'/' + nazwa;
    };
    switch (wpis.Port) {
    case 0: case 1: case 2:
        // The stored port number is cast straight to the destination, so the first three values of
        // TPrintDestination must keep the order of the stored ports.
        o->Destination = TPrintDestination(wpis.Port);
        break;
    case 3: {
        QString nazwa;
        if (!WyborPliku(nazwa))
            return false;
        o->PrintFileName = nazwa;
        o->Destination = pdFile;
        break;
    }
    case 4:
        o->Destination = pdRawport;
        o->PrintFileName = wFolderze(NazwaPlikuUSB());
        break;
    default:
        throw Exception(Format(QStringLiteral("Nie obsługiwany port wydruku: %d"), {int(wpis.Port)}));
    }
    o->MarginLeft = LewyMargines();
    o->PrintBufferFileName = wFolderze(QStringLiteral("Bufor.prn"));
    TPrintDriverOptions* d = o->DriverOptions();
    // Bits 4 and 32 of the entry's options are used here. PominStrone reads bit 16 and
    // DrukujMargines bit 64 of the same word.
    d->PolishCharsEmulation = wpis.Flagi & 4;
    if (const TParametryProgramu* p = Parametry())
        d->SetPolishCharsStandard(p->ZestawZnakow());
    d->SemiGraphicEmulation = wpis.Flagi & 32;
    return true;
}

bool TPrnLN::WyborPliku(QString& nazwa)
{
    nazwa.clear();
    // A dialog set from outside replaces the process-based one. On both ways an empty name counts
    // as a cancelled choice.
    if (WyborPlikuDialog)
        return WyborPlikuDialog(nazwa) && !nazwa.isEmpty();
    IPtr<IHbProcess> proces;
    try {
        proces = ZnajdzProces ? ZnajdzProces(RV_DIALOG_DRUKUJ_DO_PLIKU) : CreateProcess(RV_DIALOG_DRUKUJ_DO_PLIKU);
    } catch (const Exception&) {
        // A dialog process that cannot be created is treated like a cancelled dialog, so the print
        // ends quietly instead of with an error.
        proces = nullptr;
    }
    if (!proces)
        return false;
    if (!RunDialogProcess(proces))
        return false;
    // The chosen name is read through whichever of two interfaces the process data supports, the
    // first one having precedence. If it supports neither, the name stays empty and the result is
    // false.
    if (IPtr<IRvAppPlikiZapisDane> dane = CustomDataSupports<IRvAppPlikiZapisDane>(proces->GetCustomData().get(), false))
        nazwa = dane->GetPlik();
    else if (IPtr<IHbProcessDataFileName> plik =
                 CustomDataSupports<IHbProcessDataFileName>(proces->GetCustomData().get(), false))
        nazwa = plik->GetFileName();
    return !nazwa.isEmpty();
}

QString TPrnLN::NazwaPlikuUSB()
{
    QString prefiks;
    if (GlobalContainer().HasServiceId(QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX")))
        prefiks = GlobalContainer()
                      .Resolve<IRvAppDocIdToValue>(QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX"))
                      ->Value(DocumentId());
    // The number is padded to at least four digits: prefix "AB" and number 7 give "AB0007.prn".
    // Without the prefix service the name is just "0007.prn".
    return Format(QStringLiteral("%s%.4d%s"), {prefiks, FPrintManager->USBNrWydruku(), QStringLiteral(".prn")});
}

bool TPrnLN::SprawdzPola(bool biezacy)
{
    // SprawdzDokument answers 1 for no overrun, 2 for an overrun the user accepts and 3 for one
    // the user wants to correct. Printing goes on with 1 and 2.
    if (biezacy) {
        const int a = SprawdzDokument(*GetDokument(), Nawigator()->GetIndeks());
        return a == 1 || a == 2;
    }
    int a = 1;
    for (int i = 0; i < Documents()->GetCount(); ++i) {
        a = SprawdzDokument(*Documents()->GetItems(i), i);
        // The first question settles the whole list: after a "yes" the remaining documents are not
        // checked, after a "no" the loop ends with the faulty field in focus. An empty list
        // passes.
        if (a == 2 || a == 3)
            break;
    }
    return a != 3;
}

int TPrnLN::SprawdzDokument(TRvDokDane& dokument, int indeks)
{
    const TParametryProgramu* p = Parametry();
    // Reported as fitting without a look at the fields when DrukujWPartii has switched the check
    // off, or when the parameters are missing or do not ask for it.
    if (!FKontrolaPol || !p || !p->PrintFieldCheckOn())
        return 1;
    auto zaDlugie = [&](TBuforElemInfo* e, int idx) {
        const int d = DlugoscPola(e, idx, &dokument);
        QString t;
        PobierzTekst(dokument, e->Numer, e->NrWGr, t);
        // Trailing blanks do not count towards the length. Widths of 0 and -1 are not treated as
        // limits here, so such fields pass.
        return d > 0 && d < RvTrimRight(t).size();
    };
    for (int i = FirstElem(); i <= LastElem(); ++i) {
        TBuforElemInfo* e = Elem(i);
        // Virtual fields are skipped as elements of their own because they are checked through
        // their owner below, before the owner's whole text is.
        if (!e || e->IsVirtual() || !e->HasData())
            continue;
        TBuforElemInfo* zly = nullptr;
        for (TBuforElemInfo* v : e->FVirtualFields)
            if (!zly && zaDlugie(v, i))
                zly = v;
        if (!zly && zaDlugie(e, i))
            zly = e;
        if (!zly)
            continue;
        if (Powiadomienie(RvTekst(3220), mfWarning | mfYesButton | mfNoButton) == cmYes)
            return 2;
        // The document has to become the current one before the field's view is looked up, as the
        // focus would otherwise land on the same field of another document.
        UstawIndeksDokumentu(indeks);
        if (TView* v = ElemViewAt(zly->Numer, zly->NrWGr)) {
            v->Focus();
            Message(Owner, evBroadcast, 3412, v);
        }
        return 3;
    }
    return 1;
}

void TPrnLN::ZapiszWydrukowany()
{
    IPtr<IRvAppCommandLineParams> cmd = ServiceLocator::TryGetService<IRvAppCommandLineParams>();
    // Documents are saved on printing just when the command line asks for it and the window
    // already has a file that exists. A new, unnamed list is left alone.
    if (!cmd || !cmd->GetSaveOnPrint() || FFileName.isEmpty() || !QFileInfo::exists(FFileName))
        return;
    StoreDocument();
    const QString nazwa = ChangeFileExt(FFileName, QStringLiteral(".sht"));
    WriteFile(nazwa);
    Documents()->ChangedClear();
    if (nazwa != FFileName) {
        SetFileName(FFileName);
        DrawView();
    }
}

// ---------------------------------------------------------------- hand-overs

QString TPrnLN::PlikRoboczy() const
{
    IPtr<IRvAppSessionTempDir> temp = ServiceLocator::TryGetService<IRvAppSessionTempDir>();
    QString f = temp ? temp->GetDir() : QString();
    if (!f.isEmpty() && !f.endsWith(u'/') && !f.endsWith(u'\\'))
        f += u'/';
    // The name is fixed, so each hand-over to Pressdeck replaces the file of the one before it.
    // Without a session folder it is a relative path.
    return f + QStringLiteral("prngraph.sht");
}

void TPrnLN::ZOffLine(const std::function<void()>& dzialanie)
{
    IPtr<IDane> dane = ServiceLocator::TryGetService<IDane>();
    // Asked once, before OffLine, and the same answer decides about OnLine afterwards. A
    // connection that is missing or not local is therefore left untouched, and a local one comes
    // back even when the action throws.
    const bool lokalna = dane && dane->ConnectionLocal();
    if (lokalna)
        dane->OffLine();
    try {
        dzialanie();
    } catch (...) {
        if (lokalna)
            dane->OnLine();
        throw;
    }
    if (lokalna)
        dane->OnLine();
}

void TPrnLN::ZapiszDoPliku(const QString& nazwa, bool wszystkie)
{
    // A leftover file is removed first. If it cannot be removed, for instance because another
    // program holds it open, the method stops before anything is written.
    if (QFile::exists(nazwa) && !QFile::remove(nazwa))
        throw HbException(RvTekst(3236));
    StoreDocument();
    // A copy of the list is saved, not the list itself, so that a single document can be written
    // out without disturbing the window's documents.
    std::unique_ptr<TAbstractDocumentsList> kopia = Documents()->CreateClone();
    for (int i = 0; i < Documents()->GetCount(); ++i) {
        if (!wszystkie && i != Nawigator()->GetIndeks())
            continue;
        Documents()->DocumentClone(*kopia->AddNew(), i);
    }
    IPtr<IDocumentsListSave> zapis = ServiceLocator::GetService<IDocumentsListSave>();
    zapis->SetDocumentData(kopia.get());
    zapis->SaveToFile(nazwa);
    // The saver was given a bare pointer to kopia, which is destroyed when this method ends, so
    // the link is cut first.
    zapis->SetDocumentData(nullptr);
}

void TPrnLN::DrukujGraficznie(bool wszystkie)
{
    // Needed here as well because the graphic print commands call this method directly and do not
    // pass through Drukuj.
    ZapiszWydrukowany();
    const QString plik = PlikRoboczy();
    ZOffLine([&] {
        ZapiszDoPliku(plik, wszystkie);
        IPtr<IPressdeck> pd = ServiceLocator::GetService<IPressdeck>();
        IPtr<IHbProcessDataFileName> dane(new THbProcessDataFileName);
        dane->SetFileName(plik);
        pd->DocumentPrint(dane);
    });
}

void TPrnLN::PodgladGraficzny()
{
    const QString plik = PlikRoboczy();
    TView* info = nullptr;
    if (DeskTop) {
        // The panel is inserted into the desktop, not run as a dialog, so that it stays visible
        // while the modal preview call below holds the program. Without a desktop it is left out.
        info = PrepareInfoMessage(QStringLiteral("\003Masz otwarty program Pressdeck.\r\n\r\n\003Edycja w programie "
                                               "Railvantis jest niemożliwa.\r\n\r\n\003<c6>Zamknij program Pressdeck.</c>"),
                                  mfInformation, 0);
        if (info)
            DeskTop->Insert(info);
    }
    // Takes the panel off the desktop before freeing it. It is called on both the normal and the
    // error path, and does nothing when no panel was made.
    auto usun = [&info] {
        if (info) {
            DeskTop->Delete(info);
            info->Free();
            info = nullptr;
        }
    };
    try {
        ZOffLine([&] {
            ZapiszDoPliku(plik, true);
            IPtr<IPressdeck> pd = ServiceLocator::GetService<IPressdeck>();
            IPtr<IPressdeckDocPreviewData> dane = pd->CreateDocPreviewData(plik, FFileName.isEmpty() ? QString() : FFileName);
            pd->DocumentPreviewModal(dane);
        });
    } catch (...) {
        usun();
        throw;
    }
    usun();
}

void TPrnLN::WyslijMailem(bool)
{
    TStringList& ustawienia = UstawieniaRv();
    const QString k1 = RvTekst(9333), k2 = RvTekst(9334), k3 = RvTekst(9335);
    // A setting that is missing or not a number gives 0, so no attachment is preselected. The
    // address and the title are cut to 40 characters before the dialog gets them.
    uint16_t opcje = uint16_t(ustawienia.Values(k1).toInt());
    QString adresat = ustawienia.Values(k2).left(40);
    QString tytul = ustawienia.Values(k3).left(40);
    TParametryProgramu* p = const_cast<TParametryProgramu*>(Parametry());
    if (p)
        p->KeyboardSetSuspend();
    uint32_t wynik = cmCancel;
    try {
        wynik = WysylkaDialog ? WysylkaDialog(opcje, adresat, tytul) : RvWysylkaEmailem(opcje, adresat, tytul);
    } catch (...) {
        if (p)
            p->KeyboardSetRestore();
        throw;
    }
    if (p)
        p->KeyboardSetRestore();
    // Anything but OK leaves both the stored settings and the work file as they were.
    if (wynik != cmOK)
        return;
    ustawienia.SetValue(k1, QString::number(opcje));
    ustawienia.SetValue(k2, adresat);
    ustawienia.SetValue(k3, tytul);
    const QString plik = PlikRoboczy();
    ZOffLine([&] {
        ZapiszDoPliku(plik, true);
        IPtr<IPressdeck> pd = ServiceLocator::GetService<IPressdeck>();
        IPtr<IPressdeckDocSendByMailData> dane(new TPressdeckDocSendByMailData);
        // Bit 1 attaches the graphic form and bit 2 the data, so 3 attaches both.
        dane->SetAttachGraphic(opcje & 1);
        dane->SetAttachData(opcje & 2);
        dane->SetFileName(plik);
        if (!FFileName.isEmpty())
            dane->SetDocumentName(QFileInfo(FFileName).completeBaseName());
        dane->SetTitle(tytul.trimmed());
        dane->SetReceiverAddress(adresat.trimmed());
        pd->DocumentSendByMail(dane);
    });
}

// ---------------------------------------------------------------- fonts and groups

void TPrnLN::WybierzCzcionke(int32_t czcionka)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    // A number outside 0-3 sends nothing, and the font in force stays.
    switch (czcionka) {
    case 0: q->InsertPica(); break;
    case 1: q->InsertElite(); break;
    case 2: q->InsertPicaCondensed(); break;
    case 3: q->InsertEliteCondensed(); break;
    default: break;
    }
}

// Opens a group: selects its font, starts its attributes and returns the width that belongs to the
// font, taken from the four lengths given. Group 0 means the group already open; when none is open
// nothing is sent and the condensed length comes back. DrukujRubryke also passes its negative
// settings here as group numbers.
int32_t TPrnLN::PoczatekGrupy(int32_t grupa, int32_t pica, int32_t elita, int32_t condensed, int32_t zwykla)
{
    if (grupa == 0)
        grupa = FBiezacaGrupa;
    if (grupa == 0)
        return condensed;
    const int32_t f = CzcionkaGrupy(grupa);
    WybierzCzcionke(f);
    const uint16_t a = AtrybutyGrupy(grupa);
    if (f == 0 && (a & 1))
        Kolejka()->InsertStartBold();
    if (a & 2)
        Kolejka()->InsertStartUnderline();
    // KoniecGrupy and DrukujZnakCzcionka rely on this to know which attributes are on.
    FBiezacaGrupa = grupa;
    switch (f) {
    case 0: return pica;
    case 1: return elita;
    case 3: return zwykla;
    default: return condensed;
    }
}

void TPrnLN::KoniecGrupy(int32_t grupa)
{
    // A real number closes the group. With 0 the attributes end but the group stays current: after
    // PoczatekGrupy(5, ...) several texts can be printed with setting 0, each starting and ending
    // the attributes of group 5, until KoniecGrupy(5) closes it.
    if (grupa != 0)
        FBiezacaGrupa = 0;
    else
        grupa = FBiezacaGrupa;
    if (grupa == 0)
        return;
    const uint16_t a = AtrybutyGrupy(grupa);
    if (a & 1)
        Kolejka()->InsertEndBold();
    if (a & 2)
        Kolejka()->InsertEndUnderline();
}

void TPrnLN::DrukujZnak(QChar znak, int32_t ilosc)
{
    if (ilosc > 0)
        Kolejka()->Enqueue(QString(ilosc, znak));
}

void TPrnLN::DrukujZnakCzcionka(int32_t czcionka, QChar znak, int32_t ilosc)
{
    const int32_t g = FBiezacaGrupa;
    // The open group's attributes are ended so that a separator is not printed bold or underlined.
    if (g != 0) {
        const uint16_t a = AtrybutyGrupy(g);
        if (a & 1)
            Kolejka()->InsertEndBold();
        if (a & 2)
            Kolejka()->InsertEndUnderline();
    }
    WybierzCzcionke(czcionka);
    DrukujZnak(znak, ilosc);
    if (g != 0)
        PoczatekGrupy(g, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- texts and fields

namespace {

// True when the text of each field in the group, without trailing blanks, fits in condensed pica.
// One field that is too long decides for the whole group, so its fields share one font. An empty
// group gives false.
bool GroupLengthForPicaCondensed(TPrnLN& okno, TRvDokDane& dokument, int32_t grupa, IRvSectionsPrintInfo* info)
{
    const int n = okno.GroupElemCount(grupa);
    if (n <= 0)
        return false;
    for (int i = 1; i <= n; ++i) {
        int indeks = 0;
        TBuforElemInfo* e = okno.FindElem(grupa, i, &indeks);
        if (!e)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola o indeksie: %d"), {i}));
        QString t;
        okno.PobierzTekst(dokument, grupa, i, t);
        const int len = RvTrimRight(t).size();
        if (info && info->GetLength(&dokument, grupa, i, 2) < len)
            return false;
        if (!e->LengthForPicaCondensedTest(len))
            return false;
    }
    return true;
}

}  // namespace

// Common path of the field and text printers. With a document it fetches the field, picks the line
// due in this box, limits it to the width of the font and expands macros; without one it prints
// tekst at full length. The characters then go out together or one by one with separators.
void TPrnLN::DrukujRubryke(TRvDokDane* dokument, const QString& tekst, int32_t grupa, int32_t nrWGr, int32_t ustawienia,
                           int32_t sepCzcionka, int32_t sepIlosc, bool rozdzielone, bool zCR,
                           const TZbiorPozycji& pozycje, QChar sepZnak, bool doPrawej)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    QString t;
    int32_t szerokosc = 0;
    if (dokument) {
        int indeks = 0;
        TBuforElemInfo* e = FindElem(grupa, nrWGr, &indeks);
        if (!e)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {grupa, nrWGr}));
        // While DrukujDalszaLinie runs the field's own text is left out. nrWGr then supplies just
        // the font and width, and the line comes from those waiting for box FDalszaLinia.
        if (FDalszaLinia == 0)
            PobierzTekst(*dokument, grupa, nrWGr, t);
        // the buffer pads a field with NULs: the printed text ends at its
        // last character (each field has its own column)
        t.replace(QChar(0), u' ');
        t = RvTrimRight(LiniaRubryki(dokument, grupa, FDalszaLinia != 0 ? FDalszaLinia : nrWGr, t));
        // An empty box returns before a group is opened, so no font or attribute commands are sent
        // for it.
        if (t.isEmpty()) {
            if (zCR)
                q->InsertCR();
            return;
        }
        // Setting -5 leaves the choice to the contents: -3 when the group's texts fit in condensed
        // pica, otherwise -4.
        if (ustawienia == -5) {
            IPtr<IRvSectionsPrintInfo> info = FStrukturyWydruku ? FStrukturyWydruku->GetSectionsPrintInfo() : nullptr;
            ustawienia = GroupLengthForPicaCondensed(*this, *dokument, grupa, info.get()) ? -3 : -4;
        }
        szerokosc = PoczatekGrupy(ustawienia, e->PicaLen, e->ElitaLen,
                                  e->PicaCondensedLen != 0 ? e->PicaCondensedLen : e->Len, e->Len);
        const int32_t d = DlugoscPola(e, indeks, dokument);
        // The field's print width can narrow the font's width but not widen it: 30 with a limit of
        // 24 gives 24, with -1 it stays 30.
        if (d >= 0 && d < szerokosc)
            szerokosc = d;
        t = t.left(szerokosc);
        if (IPtr<IGlobalMacros> m = Makra())
            t = m->Evaluate(t);
        if (doPrawej) {
            t = RvTrimRight(t);
            // Right alignment pads on the left up to the width: "12" in a width of 5 becomes three
            // blanks and "12".
            if (t.size() < szerokosc)
                t = QString(szerokosc - t.size(), u' ') + t;
        }
        // Macros may have changed the length. A longer text is cut to the width again when it is
        // sent, and a shorter one must not be read past its end in the loop below.
        szerokosc = std::min<int32_t>(szerokosc, t.size());
    } else {
        PoczatekGrupy(ustawienia, 0, 0, 0, 0);
        t = tekst;
        if (IPtr<IGlobalMacros> m = Makra())
            t = m->Evaluate(t);
        szerokosc = t.size();
    }
    // ESC, or a control character inside a line, would move the head off
    // the field's column: they print as blanks
    for (QChar& c : t)
        if (c.unicode() < 32)
            c = u' ';
    if (rozdzielone) {
        for (int p = 1; p <= szerokosc; ++p) {
            DrukujZnak(t[p - 1], 1);
            // No separator follows the last character.
            if (p == szerokosc)
                continue;
            // An empty set puts the separators between each pair of characters; otherwise they
            // follow the listed positions, counted from 1. "123456" with positions 2 and 4 and a
            // dash prints as "12-34-56".
            if (pozycje.empty()) {
                if (sepIlosc > 0)
                    DrukujZnakCzcionka(sepCzcionka, sepZnak, sepIlosc);
            } else if (pozycje.count(p)) {
                for (int r = 0; r < sepIlosc; ++r)
                    DrukujZnakCzcionka(sepCzcionka, sepZnak, 1);
            }
        }
    } else {
        q->Enqueue(t.left(szerokosc));
    }
    KoniecGrupy(ustawienia);
    // A carriage return without a feed takes the head back to the left margin, so the next field
    // can be placed on the same line.
    if (zCR)
        q->InsertCR();
}

// Gives the line to print in a box and keeps the rest for the boxes after it, in a queue per
// group. If field 1 holds lines A, B, C and field 2 holds D, boxes 1 to 4 print A, B, C, D: box 2
// takes B and puts its own D behind C.
QString TPrnLN::LiniaRubryki(const TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, const QString& tekst)
{
    static const QRegularExpression koniecLinii(QStringLiteral("\r\n|\n|\r"));
    QStringList linie = tekst.split(koniecLinii);
    // Blank lines at the end would use up boxes for nothing, so they are dropped; the first line
    // is kept even when blank.
    while (linie.size() > 1 && RvTrimRight(linie.back()).isEmpty())
        linie.removeLast();
    auto it = FDalszeLinie.find(grupa);
    // another document, or the group's boxes again (the next copy)
    if (it != FDalszeLinie.end() && (it->second.Dokument != dokument || nrWGr <= it->second.Nr)) {
        FDalszeLinie.erase(it);
        it = FDalszeLinie.end();
    }
    if (it == FDalszeLinie.end()) {
        if (linie.size() > 1) {
            // in a box of another group the lines wait for its first field
            const int32_t dalej = GrupaDalszychLinii(grupa);
            FDalszeLinie[dalej] = dalej == grupa ? TDalszeLinie{dokument, nrWGr, nrWGr, linie.mid(1)}
                                                 : TDalszeLinie{dokument, 0, 0, linie.mid(1)};
        }
        // The remaining lines are already stored, and this box prints the first one. A field with
        // one line leaves no queue behind.
        return linie.value(0);
    }
    TDalszeLinie& w = it->second;
    w.Nr = nrWGr;
    // Copied out before the queue may be erased below. The box's own text is appended after the
    // lines already waiting, which keeps the reading order.
    const QString linia = w.Linie.takeFirst();
    if (!RvTrimRight(tekst).isEmpty())
        w.Linie += linie;
    if (w.Linie.isEmpty())
        FDalszeLinie.erase(it);
    return linia;
}

bool TPrnLN::MaDalszaLinie(const TRvDokDane* dokument, int32_t grupa, int32_t nrWGr) const
{
    auto it = FDalszeLinie.find(grupa);
    // Uses the same strict comparison by which LiniaRubryki keeps a queue, so a true answer means
    // that a line can still be taken for this box.
    return it != FDalszeLinie.end() && it->second.Dokument == dokument && nrWGr > it->second.Nr;
}

void TPrnLN::DrukujDalszaLinie(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia)
{
    // Pole is 0 when the lines came from a field of another group. There is then no source field
    // to take the font from, and the lines wait for that group's own fields.
    if (!MaDalszaLinie(dokument, grupa, nrWGr) || FDalszeLinie[grupa].Pole <= 0)
        return;
    // the font and width of the field the lines came from
    FDalszaLinia = nrWGr;
    try {
        DrukujPole(dokument, grupa, FDalszeLinie[grupa].Pole, ustawienia);
    } catch (...) {
        // The flag must not survive a failure: while it is set DrukujRubryke leaves out the text
        // of the fields it prints.
        FDalszaLinia = 0;
        throw;
    }
    FDalszaLinia = 0;
}

void TPrnLN::DrukujPole(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, bool zCR, bool doPrawej)
{
    DrukujRubryke(dokument, {}, grupa, nrWGr, ustawienia, 0, 0, false, zCR, {}, u' ', doPrawej);
}

void TPrnLN::DrukujPoleSep(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, int32_t sepCzcionka,
                           int32_t sepIlosc, bool doPrawej)
{
    // The characters are spread with sepIlosc blanks in the separator font, for forms with one box
    // per character, and the field ends with a carriage return.
    DrukujRubryke(dokument, {}, grupa, nrWGr, ustawienia, sepCzcionka, sepIlosc, true, true, {}, u' ', doPrawej);
}

void TPrnLN::DrukujPoleLewo(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia, int32_t sepCzcionka)
{
    DrukujRubryke(dokument, {}, grupa, nrWGr, ustawienia, sepCzcionka, 1, true, true, {}, u' ', false);
}

void TPrnLN::DrukujPoleZnaki(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t ustawienia,
                             int32_t sepCzcionka, const TZbiorPozycji& pozycje, QChar sepZnak)
{
    DrukujRubryke(dokument, {}, grupa, nrWGr, ustawienia, sepCzcionka, 1, true, true, pozycje, sepZnak, false);
}

void TPrnLN::DrukujTekstCaly(const QString& tekst, int32_t ustawienia, bool zCR)
{
    DrukujRubryke(nullptr, tekst, 0, 0, ustawienia, 0, 0, false, zCR, {}, u' ', false);
}

void TPrnLN::DrukujTekst(const QString& tekst, int32_t ustawienia, int32_t sepCzcionka)
{
    // One blank goes between neighbouring characters, so "ABC" prints as "A B C".
    DrukujRubryke(nullptr, tekst, 0, 0, ustawienia, sepCzcionka, 1, true, true, {}, u' ', false);
}

void TPrnLN::DrukujTekstSep(const QString& tekst, int32_t ustawienia, int32_t sepCzcionka, const TZbiorPozycji& pozycje,
                            QChar sepZnak)
{
    DrukujRubryke(nullptr, tekst, 0, 0, ustawienia, sepCzcionka, 1, true, true, pozycje, sepZnak, false);
}

void TPrnLN::DrukujLiczbe(TRvDokDane* dokument, int32_t grupa, int32_t nrWGr, int32_t szerokosc, int32_t ustawienia)
{
    TBuforElemInfo* e = FindElem(grupa, nrWGr);
    if (!e)
        throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {grupa, nrWGr}));
    QString t;
    PobierzTekst(*dokument, grupa, nrWGr, t);
    // A number goes out as ready text, so neither the field's print width nor its font lengths cut
    // it; szerokosc 0 means the field's full length. Other contents are printed as an ordinary
    // field.
    if (IsNumber(t)) {
        const int w = szerokosc == 0 ? e->Len : szerokosc;
        DrukujTekstCaly(FormatLong(w, t.trimmed().replace(u',', u'.').toLongLong()), ustawienia, true);
    } else {
        DrukujPole(dokument, grupa, nrWGr, ustawienia, true, false);
    }
}

void TPrnLN::DrukujLancuch(const QString& tekst)
{
    Kolejka()->Enqueue(tekst);
}

void TPrnLN::DrukujFragment(const QString& tekst, int32_t od, int32_t ilosc)
{
    // od counts from 1: 3 and 2 on "ABCDEF" send "CD". A start below 1 or an empty length sends
    // nothing.
    if (od >= 1 && ilosc > 0)
        Kolejka()->Enqueue(tekst.mid(od - 1, ilosc));
}

QString TPrnLN::TekstNumeruEgzemplarza(int32_t a, int32_t b)
{
    // Both numbers get at least three digits: 1 and 3 give "001/003".
    return Format(QStringLiteral("%.3d/%.3d"), {a, b});
}

void TPrnLN::DrukujPodzielony(const QString& bufor, int32_t od, int32_t czcionkaCzesci, int32_t czcionkaSep,
                              int32_t rodzaj, bool pogrubione)
{
    // Lengths of the parts between dashes. The digits 123456789012 print as 12-34-5678901-2 in
    // kind 0, as 1234-567-8901-2 in kind 1 and undivided in kind 2. Another kind prints nothing.
    static const std::vector<int> formaty[] = {{2, 2, 7, 1}, {4, 3, 4, 1}, {12}};
    if (rodzaj < 0 || rodzaj > 2)
        return;
    IPtr<IRvPrintQueue> q = Kolejka();
    // Unlike in DrukujFragment the start counts from 0. A buffer that is too short gives short or
    // empty parts, but the dashes still print.
    int pos = std::max(od, 0);
    const std::vector<int>& czesci = formaty[rodzaj];
    for (size_t i = 0; i < czesci.size(); ++i) {
        if (i > 0) {
            WybierzCzcionke(czcionkaSep);
            q->Enqueue(QStringLiteral("-"));
        }
        WybierzCzcionke(czcionkaCzesci);
        if (pogrubione)
            q->InsertStartBold();
        q->Enqueue(bufor.mid(pos, czesci[i]));
        pos += czesci[i];
        if (pogrubione)
            q->InsertEndBold();
    }
}

// ---------------------------------------------------------------- positions, feeds and pages

void TPrnLN::UstawKolumneCzcionka(int32_t bd, int32_t pkp, int32_t user, int32_t pitch)
{
    // Each form kind has its own column for the same field, because the boxes stand in different
    // places on the sheets.
    switch (RodzajWydruku()) {
    case raBD: IdzDoKolumnyCzcionka(bd, pitch); break;
    case raPKP: IdzDoKolumnyCzcionka(pkp, pitch); break;
    case raUser: IdzDoKolumnyCzcionka(user & 0xFF, pitch); break;
    default: break;  // blank paper has no columns, the graphic kind no head
    }
}

void TPrnLN::IdzDoKolumnyCzcionka(int32_t kolumna, int32_t pitch)
{
    Kolejka()->InsertGotoPosFont(uint16_t(kolumna & 0xFF), TFontPitch(pitch));
}

void TPrnLN::LF(int32_t wysuw)
{
    // The feed first pays off what UstawGore could not pull back. With 50 owed, LF(36) feeds 0 and
    // leaves 14; the next LF(36) feeds 22. The inner max keeps the upper bound of clamp from
    // falling below 0.
    const int32_t zalegly = std::clamp(FWysuwZalegly, 0, std::max(wysuw, 0));
    FWysuwZalegly -= zalegly;
    Kolejka()->InsertLineFeed(uint16_t(wysuw - zalegly));
}

void TPrnLN::LF1()
{
    LF(1);
    Kolejka()->InsertCRLF();
}

void TPrnLN::DlugoscStrony(int32_t dlugosc, TLengthType jednostka)
{
    const TParametryProgramu* p = Parametry();
    // On this kind no page length is sent, so the printer keeps its own setting.
    if (p && p->GetArkusz() == raPKP)
        return;
    Kolejka()->InsertPageLength(uint8_t(dlugosc & 0xFF), jednostka);
}

void TPrnLN::Obrot(int32_t rodzaj)
{
    // Sent straight to the queue because DrukujRubryke would turn these control characters into
    // blanks.
    Kolejka()->Enqueue(QString(Esc()) + QChar(19) + QChar(char16_t(rodzaj)));
}

int32_t TPrnLN::MarginesGorny(int32_t strona)
{
    const TParametryProgramu* p = Parametry();
    // Page 0 is the first page and 1 any later one. The program's margin is the default that the
    // per-document service may replace.
    const int32_t m = p ? p->GetPageMargin(strona) : 0;
    IPtr<IRvParametryDruku> d = ServiceLocator::TryGetService<IRvParametryDruku>();
    if (!d)
        return m;
    return strona == 0 ? d->ListMarginesGorny2(DocumentId(), m) : d->ListMarginesGorny1(DocumentId(), m);
}

void TPrnLN::UstawGore(int32_t przesuniecie)
{
    if (!PozycjonujGore())
        return;
    // The first-page margin applies once per print. In a following print of a batch even the first
    // page takes the later-page margin, since the paper already stands where the print before it
    // ended.
    const int32_t strona = FWydrukKolejny ? 1 : (FPierwszaStrona ? 0 : 1);
    const int32_t margines = MarginesGorny(strona);
    // The head starts the margin below the sheet's top edge. An offset above
    // an inch asks for a place above that edge: the paper is pulled back at
    // most to the edge, never across the perforation onto the sheet before,
    // and the rest is taken off the feeds that follow, so that the lines
    // print where the offset puts them.
    const int32_t wstecz = przesuniecie + margines - 216;
    // With an offset of 300 and a margin of 100, wstecz is 184: the paper goes back 100 and 84
    // stay owed to the next feeds. With 150 and 36 it is -30, nothing is owed, and the paper moves
    // forward 30.
    const int32_t a = std::min(wstecz, margines);
    FWysuwZalegly = wstecz - a;
    if (a > 0) {
        Kolejka()->InsertBack(a);
    } else {
        Kolejka()->InsertLineFeed(uint16_t(-a));
        Kolejka()->InsertCRLF();
    }
    FPierwszaStrona = false;
}

void TPrnLN::PoczatekWydruku(int32_t dlugosc)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    // The buffer is cleared before any setting, so leftovers of an earlier job do not mix in. The
    // font precedes the margins because these are given in columns, and on a dot-matrix printer
    // the width of a column depends on the pitch in force.
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    DlugoscStrony(dlugosc, ltCale);
    q->InsertPicaCondensed();
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    q->InsertPicaCondensed();
}

void TPrnLN::MarginesPrawyWalka(int32_t podstawa)
{
    // The margin lies 142 columns from podstawa for platen 1 and 137 for the others: podstawa 1
    // gives 143 or 138. The remainder keeps the value within one byte.
    Kolejka()->InsertMarginRight(uint8_t((podstawa + (OpcjeWydruku().Walek == 1 ? 142 : 137)) % 256));
}

void TPrnLN::KoniecKopii(bool zawszeWysun)
{
    const TRodzajWydruku r = RodzajWydruku();
    // raBD and raUser sheets are fed out after each copy; raPKP and raClean ones just when
    // WysuwanieArkusza says so. Where the sheet stays in, a carriage return still brings the head
    // back.
    const bool wysun = zawszeWysun || r == raBD || r == raUser || ((r == raPKP || r == raClean) && WysuwanieArkusza());
    if (wysun)
        Kolejka()->InsertFormFeed();
    else
        Kolejka()->InsertCR();
}

// ---------------------------------------------------------------- entry and parameters

int32_t TPrnLN::LewyMargines()
{
    return Liczba(OpcjeWydruku().Margines, 1);
}

void TPrnLN::ZakresWydruku(int32_t& pierwszy, int32_t& ostatni, int32_t& kopie)
{
    const TOpcjeWydruku o = OpcjeWydruku();
    // Fields left empty or not numeric give the widest range, 1 to 999, and one copy.
    pierwszy = Liczba(o.Pierwszy, 1);
    ostatni = Liczba(o.Ostatni, 999);
    kopie = Liczba(o.Kopie, 1);
}

bool TPrnLN::PominStrone(int32_t numer, int32_t pierwszy, int32_t ostatni, TRodzajDruku sposob)
{
    // The range works when the whole list is printed and bit 16 is off. With a range of 2 to 4,
    // documents 1 and 5 are skipped; printing the current document ignores the range.
    return !(OpcjeWydruku().Flagi & 16) && sposob == rdWszystkie && (numer < pierwszy || numer > ostatni);
}

void TPrnLN::WybraneDokumenty(TRodzajDruku sposob, const std::function<void(TRvDokDane&, int, int32_t)>& druk)
{
    int32_t pierwszy = 1, ostatni = 999, kopie = 1;
    ZakresWydruku(pierwszy, ostatni, kopie);
    for (int i = 0; i < Documents()->GetCount(); ++i) {
        // The range counts documents from 1 while the list counts from 0, hence i + 1 below. The
        // copy count is passed on, so the caller decides how copies are made.
        if (sposob == rdBiezacy && i != Nawigator()->GetIndeks())
            continue;
        if (PominStrone(i + 1, pierwszy, ostatni, sposob))
            continue;
        druk(*Documents()->GetItems(i), i, kopie);
    }
}

void TPrnLN::DrukujWybrane(TRodzajDruku sposob, const std::function<void(TRvDokDane&, int)>& kopia)
{
    WybraneDokumenty(sposob, [&kopia](TRvDokDane& d, int i, int32_t kopie) {
        // The copies of one document come out together before the next document. A count of 0 or
        // less still prints one.
        for (int k = 0; k < std::max(kopie, 1); ++k)
            kopia(d, i);
    });
}

bool TPrnLN::DrukujMargines()
{
    return (OpcjeWydruku().Flagi & 64) || WydrukiTestoweProgramu();
}

bool TPrnLN::WydrukiTestoweProgramu() const
{
    const TParametryProgramu* p = Parametry();
    return p && const_cast<TParametryProgramu*>(p)->Widok<TBlokProgram>(bdProgram).BitAt(TBlokProgram::Opcje.Off, 1);
}

// ---------------------------------------------------------------- other

int32_t TPrnLN::DlugoscPola(TBuforElemInfo* element, int, TRvDokDane* dokument)
{
    // The width is sought in three places: the structures' section data, a length given by
    // CzcionkaPola, then the length for the kind it returns. -1 means no limit, which callers test
    // for. The kinds are numbered differently from the fonts of WybierzCzcionke: pica is 1 here
    // and 0 there.
    if (IPtr<IRvSectionsPrintInfo> info = FStrukturyWydruku ? FStrukturyWydruku->GetSectionsPrintInfo() : nullptr)
        return info->GetLength(dokument, element->Numer, element->NrWGr);
    int32_t length = -1;
    const int32_t kind = CzcionkaPola(element->Numer, element->NrWGr, element->Len, dokument, length);
    if (length >= 0)
        return length;
    switch (kind) {
    case 0: return 0;
    case 1: return element->PicaLen;
    case 2: return element->ElitaLen;
    // A condensed length of 0 means none was set, and the full field length applies.
    case 3: return element->PicaCondensedLen != 0 ? element->PicaCondensedLen : element->Len;
    default: return -1;
    }
}

void TPrnLN::LiniaInformacyjna(QString& tekst)
{
    // In the order of the TRodzajWydruku values, which index it below.
    static const char* const arkusze[] = {"BD", "PKP", "Czysty", "Użyt", "Graf"};
    const TRodzajWydruku r = RodzajWydruku();
    QString nazwa = DocumentId();
    if (TRvDokumentyInfo* k = RvDokumentyInfo())
        if (TRvDokumentInfoItem* i = k->Dokumenty().ItemByDokumentId(DocumentId()))
            nazwa = i->DisplayName();
    QString sterownik;
    if (IPtr<IRvPrintDriverInfo> d = ServiceLocator::TryGetService<IRvPrintDriverInfo>())
        sterownik = d->DriverNameById(IdSterownika());
    const int32_t w = Walek();
    const QString walek = w == 0 ? QStringLiteral("=10\"") : w == 1 ? QStringLiteral(">10\"") : QString::number(w);
    // When a printer object does the work it knows the page; otherwise the window's own flag tells
    // it.
    const int32_t strona = FDocumentPrinter ? (FDocumentPrinter->PageFirst() ? 0 : 1) : (FPierwszaStrona ? 0 : 1);
    const int32_t pkt = MarginesGorny(strona);
    // Converts 1/216 inch to hundredths of a millimetre, 2540 to the inch, rounding to the
    // nearest. For 100 units 254000 / 216 is 1175 with 200 left over, which is above 108, so the
    // line shows 11.76.
    const uint32_t t = uint32_t(pkt) * 2540;
    uint32_t h = t / 216;
    if (t % 216 > 108)
        ++h;
    const QString mm = QStringLiteral("%1").arg(double(h) / 100.0, 5, 'f', 2);
    const QDateTime teraz = Zegar ? Zegar() : QDateTime::currentDateTime();
    tekst = Format(QStringLiteral("V: %s %s %s %s %s %s wałek %s Marg: %s Marg 0: %d"),
                   {WersjaProgramu ? WersjaProgramu() : Wersja(), nazwa, QString::fromUtf8(arkusze[std::min<int>(r, 4)]),
                    teraz.date().toString(QStringLiteral("dd.MM.yyyy")), teraz.time().toString(QStringLiteral("hh:mm")),
                    sterownik, walek, mm, WartoscOdstepu(1)});
    // A part that came out empty, such as an unknown driver name, leaves two blanks side by side,
    // which are reduced here.
    tekst = UsunZbedneSpacje(tekst).trimmed();
}

void TPrnLN::StopkaWersji(int32_t wysuw, int32_t kolumna)
{
    LF(wysuw % 256);
    Kolejka()->InsertCRLF();
    Kolejka()->InsertPicaCondensed();
    IdzDoKolumny(kolumna);
    DrukujLancuch(QStringLiteral("Railvantis wersja %1 (c) Railvantis, program do wypełniania listów przewozowych")
                      .arg(WersjaProgramu ? WersjaProgramu() : Wersja()));
    Kolejka()->InsertCR();
}

void TPrnLN::DrukujLinieTestowa()
{
    // Printed in test mode alone, so ordinary forms do not get this line.
    if (!WydrukiTestoweProgramu())
        return;
    QString t;
    LiniaInformacyjna(t);
    Kolejka()->InsertPicaCondensed();
    DrukujLancuch(t);
    Kolejka()->InsertCRLF();
}

bool TPrnLN::UtworzCzysty()
{
    if (!FCzysty)
        FCzysty = std::make_unique<QStringList>();
    return bool(FCzysty);
}

bool TPrnLN::WzorCzystego(int32_t nazwa, QString& wzor)
{
    const QString plik = RvTekst(nazwa);
    // The lookup ignores letter case, since the name from the text table may differ in case from
    // the file on a case-sensitive file system.
    QFile f(FindFileCaseInsensitive(
        NativePath(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + plik))));
    // The buffer is created last, after the file has opened. On failure it is released, so a
    // template from an earlier print cannot be used by mistake.
    if (plik.isEmpty() || !f.open(QIODevice::ReadOnly) || !UtworzCzysty()) {
        ZwolnijCzysty();
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return false;
    }
    wzor = QString::fromUtf8(f.readAll());
    return true;
}

void TPrnLN::DrukujCzysty(const QString& wzor, TRvDokDane& dokument, int32_t kolumna)
{
    // The template is loaded afresh for each document because WypelnijCzysty writes over its
    // lines.
    if (!WczytajCzysty(wzor))
        return;
    WypelnijCzysty(dokument);
    for (const QString& l : *FCzysty) {
        if (kolumna != 0)
            IdzDoKolumny(kolumna);
        // The lines were padded to equal width for filling; the padding is not worth sending to
        // the printer.
        DrukujLancuch(RvTrimRight(l));
        Kolejka()->InsertCRLF();
    }
}

bool TPrnLN::WczytajCzysty(const QString& tekst)
{
    // UtworzCzysty or WzorCzystego has to come first; without the buffer the user is told and
    // nothing prints.
    if (!FCzysty) {
        Powiadomienie(RvTekst(3033), mfError | mfOKButton);
        return false;
    }
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    *FCzysty = t.split(u'\n');
    // A newline at the end of the text makes split return one more, empty line, which would add a
    // line feed to the print.
    if (!FCzysty->isEmpty() && FCzysty->last().isEmpty() && t.endsWith(u'\n'))
        FCzysty->removeLast();
    qsizetype n = 0;
    for (const QString& l : *FCzysty)
        n = std::max(n, l.size());
    // Lines are brought to the length of the longest, so that a field can be put at its column
    // even where the template line was shorter.
    for (QString& l : *FCzysty)
        if (l.size() < n)
            l += QString(n - l.size(), u' ');
    return true;
}

void TPrnLN::WypelnijCzysty(TRvDokDane& dokument)
{
    if (!FCzysty)
        return;
    for (int i = FirstElem(); i <= LastElem(); ++i) {
        TBuforElemInfo* e = Elem(i);
        // ClearX and ClearY count from 1, and 0 means the field has no place on blank paper.
        // Fields placed outside the template are passed over below.
        if (!e || e->ClearX == 0 || e->ClearY == 0 || !PoleNaCzystym(i))
            continue;
        if (e->ClearY > FCzysty->size())
            continue;
        QString& linia = (*FCzysty)[e->ClearY - 1];
        const int kol = e->ClearX - 1;
        if (kol >= linia.size())
            continue;
        QString t;
        PobierzTekst(dokument, e->Numer, e->NrWGr, t);
        // a box's unused characters are NULs: they print as blanks
        t.replace(QChar(0), u' ');
        QString wpis;
        if (e->Rodzaj == 3) {
            QStringList teksty;
            const int baza = e->Nazwa.toInt() + 8300;
            // The choice texts lie one after another from the base number, up to the first empty
            // one and at most 100.
            for (int n = baza; n < baza + 100; ++n) {
                const QString s = RvTekst(n);
                if (s.isEmpty())
                    break;
                teksty << s;
            }
            const int d = t.trimmed().toInt();
            // The value counts from the end of the list: of three texts, 0 picks the last and 2
            // the first. A value out of range leaves wpis empty, and the template stays unchanged.
            if (d >= 0 && d < teksty.size())
                wpis = teksty[teksty.size() - 1 - d];
        } else if (e->Rodzaj == 8) {
            wpis = t.trimmed().toInt() > 0 ? QStringLiteral("X") : QStringLiteral(" ");
        } else {
            // a multi-line field's further lines go where the group's next
            // fields stand in the template
            wpis = LiniaRubryki(&dokument, e->Numer, e->NrWGr, t);
            // an empty box leaves the template as it is, so that a box
            // sharing its place with another does not blank it
            if (RvTrimRight(wpis).isEmpty())
                continue;
            for (QChar& c : wpis)
                if (c.unicode() < 32)
                    c = u' ';
            // Padded or cut to the field's full length, so that template characters behind a short
            // text are covered too.
            wpis = wpis.leftJustified(e->Len, u' ', true);
        }
        // the line is never lengthened and keeps its last character
        const int miejsce = int(linia.size()) - 1 - kol;
        if (miejsce <= 0)
            continue;
        wpis = wpis.left(miejsce);
        linia.replace(kol, wpis.size(), wpis);
    }
}

// Marks in the input views the characters that lie beyond the printable width, so the user sees
// while editing what would be cut off.
void TPrnLN::ZaznaczPrzekroczenia(bool odrysuj)
{
    TRvDokDane* dokument = Nawigator() ? GetDokument() : nullptr;
    if (!dokument)
        return;
    for (int i = FirstElem(); i <= LastElem(); ++i) {
        TBuforElemInfo* e = Elem(i);
        if (!e || e->IsVirtual())
            continue;
        auto* input = dynamic_cast<TOknoInput*>(ElemView(i));
        if (!input)
            continue;
        // Old marks go first, since the width may have changed with the document or the sheet
        // kind.
        input->ClearFromTo();
        if (e->HasVirtual()) {
            for (TBuforElemInfo* v : e->FVirtualFields) {
                const int d = DlugoscPola(v, i, dokument);
                // Positions count from 1 within the owner's text. A part that starts at offset 10,
                // is 8 long and prints 5 is marked from 16 to 18.
                if (d >= 0 && d < v->Len)
                    input->AddFromTo(v->OwnerCharPos() + d + 1, v->OwnerCharPos() + v->Len);
            }
        } else {
            const int c = DlugoscPola(e, i, dokument);
            if (c >= 0 && c < e->Len)
                input->AddFromTo(c + 1, e->Len);
        }
        if (odrysuj)
            input->DrawView();
    }
}

void TPrnLN::TablicaWydruku(const std::vector<TPrintCollZrodlo>& zrodla, TPrintColl& tablica)
{
    tablica.Clear();
    for (const TPrintCollZrodlo& z : zrodla) {
        const int32_t start = WartoscOdstepu(z.OdstepPoczatkowy);
        // Without a step the fields of a source share its start position. An Ilosc of 0 takes all
        // fields of the group. Insert merges the sources into one order from top to bottom.
        const int32_t krok = z.OdstepKroku > 0 ? WartoscOdstepu(z.OdstepKroku) : 0;
        const int32_t ilosc = z.Ilosc == 0 ? GroupElemCount(z.Grupa) : z.Ilosc;
        ComputePrintColl(z, start, krok, ilosc, tablica);
    }
}

// ---------------------------------------------------------------- interface classes

IPtr<IRvAppPrintDriverSupports> TRvSheetPrinter::GetPrintDriverSupport()
{
    return FListPrn->PrintManager() ? FListPrn->PrintManager()->GetPrintDriver() : nullptr;
}

IPtr<IRvSheetPrintOptions> TRvSheetPrinter::GetSheetPrintOptions()
{
    return FListPrn->StrukturyWydruku()->GetSheetPrintOptions();
}

void TRvSheetPrinter::WstawLancuch(const QString& AText, int32_t AUstawienia, bool AWithCR)
{
    FListPrn->DrukujTekstCaly(AText, AUstawienia, AWithCR);
}

void TRvSheetPrinter::WstawRubryke(TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr, int32_t AUstawienia, bool AWithCR,
                                   int32_t ASepCzcionka, int32_t ASepIlosc, bool AAlignToRight)
{
    // With separators the field goes left-aligned and ends with a carriage return, whatever
    // AWithCR and AAlignToRight ask for.
    if (ASepIlosc <= 0)
        FListPrn->DrukujPole(AItem, ANrGr, ANrWGr, AUstawienia, AWithCR, AAlignToRight);
    else
        FListPrn->DrukujPoleSep(AItem, ANrGr, ANrWGr, AUstawienia, ASepCzcionka, ASepIlosc, false);
}

IPtr<IRvDocumentPrintStructures> TRvDocUserPrintStructuresFactory::Produce(TPrnLN* APrnl)
{
    const QString id = FActiveTemplate ? FActiveTemplate->Id() : QString();
    // Without a chosen template there is no service name to build, so the user is told to correct
    // the configuration before anything is looked up.
    if (id.isEmpty())
        throw HbException(QStringLiteral("W konfiguracji nie wybrano formularza dla wydruku użytkownika.\rPopraw "
                                         "konfigurację i spróbuj ponownie."));
    // The factory is found by name: each pair of document type and template needs its own
    // registration, and both parts must match it exactly.
    const QString nazwa = QStringLiteral("RV_DOC_PRINT_STRUCT_FACTORY_SERVICE_NAME_TEMPL_%1_%2").arg(APrnl->DocumentId(), id);
    return GlobalContainer().Resolve<IRvDocumentPrintStructuresFactory>(nazwa)->Produce(APrnl);
}
