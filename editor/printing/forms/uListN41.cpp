/*
 * Carries weighing results into the fields of a consignment note and its two annexes, prints the
 * wagon annex page by page, and builds the three forms with their print structures. An import cuts
 * the columns out of a weighing's text by fixed positions; the note then moves to a new document
 * for the next weighing, while an annex goes down its rows and changes document when they run out.
 * Printing relies on the sheet engine factory, which the creators attach only after the form
 * exists, because the engines work on that form.
 */
#include "editor/printing/forms/uListN41.h"
#include "textui/Validate.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "editor/printing/forms/uRvDocSMGS2015AnnexPrintBD.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/printing/forms/uRvDocSMGS2015PrintBD.h"

#include "editor/app/SADDial.h"
#include "editor/app/forms/SADDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uListN1.h"
#include "textui/MsgBox.h"

#include <cmath>

using namespace tv;

namespace {

constexpr uint32_t kbCtrlF10 = 0x00670000;
constexpr uint32_t cmPolaWyboru = 63;
constexpr uint32_t cmZmianaKlawiatury = 3433;
constexpr uint32_t kFlagiPytaniaImportu = 2818;  // "Informacja", "~D~odaj", "~N~adpisz", "Anuluj"

// Positions count from 1, so (6, 15) takes characters 6 to 20. A text that ends earlier gives a
// shorter or empty piece, not an error, so short weighing lines need no check by the callers.
QString Fragment(const QString& t, int od, int ile)
{
    return t.mid(od - 1, ile);
}

// A number of a weighing text: a comma counts as the decimal point; 0 when
// it is none.
double Liczba(const QString& t)
{
    bool ok = false;
    const double v = QString(t).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? v : 0;
}

// Turns a decimal figure into whole thousandths, padded on the left: "23,456" with width 7 gives "
// 23456". A magnitude of 1 or less gives an empty text, and so does anything Liczba cannot read,
// since that counts as 0. A result longer than the width is kept whole.
QString Masa(const QString& tekst, int szerokosc)
{
    const double m = Liczba(tekst);
    return std::fabs(m) > 1 ? QString::number(std::llround(m * 1000)).rightJustified(szerokosc, u' ') : QString();
}

}  // namespace

// ---------------------------------------------------------------- note

void TListN41::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

// The direction command is taken here only with the focus in group 1301 or 1308, and the event is
// then cleared so that the base does not see it. In any other group it goes on to the base like
// the remaining events.
void TListN41::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        const int g = FocusedGroup();
        if (g == 1301) {
            WpiszKierunek(1, 1301, 1, ElemLen(1301, 1), 1, 0, false, false);
            ClearEvent(event);
            return;
        }
        if (g == 1308) {
            // Field 2 is filled first and decides: field 1 gets its direction only when that call
            // succeeds, so a refused choice leaves field 1 as it was.
            if (WpiszKierunek(1, 1308, 2, ElemLen(1308, 2), 1, 0, false, false))
                WpiszKierunek(0, 1308, 1, ElemLen(1308, 1), 1, 0, false, false);
            ClearEvent(event);
            return;
        }
    }
    TImpLN::HandleEvent(event);
    // Tested after the base call, so the event is seen as the base left it. A key press the base
    // has already cleared no longer counts as evKeyDown and starts no automatic edit.
    const bool klawisz = event.What == evKeyDown &&
                         (event.KeyCode == kbF10 || event.KeyCode == kbCtrlF10 ||
                          event.KeyCode == kbAltF10);
    const bool rozgloszenie =
        event.What == evBroadcast && (event.Command == cmPolaWyboru || event.Command == cmZmianaKlawiatury);
    if (klawisz || rozgloszenie)
        EdycjaAutomatyczna(0);
}

void TListN41::PobierzDaneSAD(TSADDial& dial, int rodzaj)
{
    if (rodzaj == 0)
        SADDaneSMGS(*this, dial);
}

// The first weighing goes into the current document. Each later one first runs the automatic edit
// on the document just filled and then moves on, so three weighings make two moves. The edit after
// the loop serves the last document; with no weighings it is the only step that runs. The flags in
// wynik.Pola decide which columns are written.
void TListN41::ImportWierszy(const TWynikWazenia& wynik)
{
    bool pierwszy = true;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        if (!pierwszy) {
            EdycjaAutomatyczna(1);
            DokumentNastepny(false, false);
        }
        pierwszy = false;
        WstawSzablonImportu();
        if (wynik.Pola[0])
            WpiszTekst(Fragment(w.Tekst, 6, 15).remove(u'-').trimmed(), 1321, 1);
        if (wynik.Pola[2] && w.Tara > 0)
            WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(5, u' '), 1324, 1);
        if (wynik.Pola[3])
            WpiszTekst(Fragment(w.Tekst, 53, 6).trimmed(), 1322, 1);
        if (wynik.Pola[1])
            WpiszTekst(QStringLiteral("  ") + Fragment(w.Tekst, 43, 2), 1323, 1);
        if (wynik.Pola[7] && !w.Wartosc.isEmpty())
            WpiszTekst(w.Wartosc, 1345, 1);
        // The prefix is written only when characters 22 to 27 hold more than spaces; otherwise
        // field 3 would get a label with no number behind it.
        if (wynik.Pola[6]) {
            const QString nhm = Fragment(w.Tekst, 22, 6);
            if (!QString(nhm).remove(u' ').isEmpty())
                WpiszTekstEx(QStringLiteral("Poz. NHM: ") + nhm, 1345, 3, ElemLen(1345, 3), 1, 0, 1, 0);
        }
        if (wynik.Pola[4])
            WpiszTekst(Masa(Fragment(w.Tekst, 46, 6), 7), 1347, 1);
        StoreDocument();
    }
    EdycjaAutomatyczna(1);
}

// ---------------------------------------------------------------- annexes

void TZalacznikSMGS2015::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TZalacznikSMGS2015::GetCommands(TCommandSet& commands)
{
    // The base fills the set first; disabling the two commands before that call would let the base
    // put them back.
    TImpLN::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
}

void TZalacznikSMGS2015::Wyczysc()
{
    for (int g : GrupyCzyszczone())
        WyczyscPola(g, 1, GroupElemCount(g));
}

// Writes one weighing into field number wiersz of the column groups. Unlike the note, the padding
// follows the length of the field itself, so a change of the form's layout needs no change here.
// The mass also needs ZMasa, as one of the annexes has no such column.
void TZalacznikSMGS2015::WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik)
{
    if (wynik.Pola[0])
        WpiszTekst(Fragment(w.Tekst, 6, 15).remove(u'-').trimmed(), 1321, wiersz);
    if (wynik.Pola[2] && w.Tara > 0)
        WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(ElemLen(1324, wiersz), u' '), 1324,
                   wiersz);
    if (wynik.Pola[3])
        WpiszTekst(Fragment(w.Tekst, 53, 6).trimmed().rightJustified(ElemLen(1322, wiersz), u' '), 1322, wiersz);
    if (wynik.Pola[1])
        WpiszTekst(Fragment(w.Tekst, 43, 2).rightJustified(ElemLen(1323, wiersz), u' '), 1323, wiersz);
    if (ZMasa() && wynik.Pola[4])
        WpiszTekst(Masa(Fragment(w.Tekst, 46, 6), ElemLen(1347, wiersz)), 1347, wiersz);
}

// The question comes up only when the first free row lies between 2 and the row count, that is,
// when the document is partly filled. Yes appends, no applies the template and clears the rows,
// and any other answer returns before anything is changed.
void TZalacznikSMGS2015::ImportWierszy(const TWynikWazenia& wynik)
{
    const int wolny = PierwszyWolnyWiersz();
    const int naDokument = WierszyNaDokument();
    int wiersz = 0;
    if (wolny > 1 && wolny <= naDokument) {
        const uint32_t odp = PytanieImportu ? PytanieImportu() : GetAction(RvTekst(3091), {}, kFlagiPytaniaImportu);
        if (odp == cmYes) {
            // wiersz holds the last row used, and the loop raises it before writing: with row 6
            // free it starts at 5 and the first weighing lands in row 6.
            wiersz = wolny - 1;
        } else if (odp == cmNo) {
            WstawSzablonImportu();
            Wyczysc();
        } else {
            return;
        }
    } else {
        WstawSzablonImportu();
    }
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // The document is full and another weighing is waiting. With 99 rows and a start at free
        // row 98, two weighings fill rows 98 and 99 and the third opens a new document at row 1.
        // The test stands before the write, so no empty document is added when the last weighing
        // fills the last row.
        if (wiersz >= naDokument) {
            EdycjaAutomatyczna(1);
            DokumentNastepny(false, false);
            WstawSzablonImportu();
            Wyczysc();
            wiersz = 0;
        }
        WpiszWiersz(++wiersz, w, wynik);
        StoreDocument();
    }
    EdycjaAutomatyczna(1);
}

// ---------------------------------------------------------------- wagon annex

TWidokSMGS2015Annex TListN17::Widok() const
{
    // Static because the returned view only refers to these bytes: a local array would be gone by
    // the time the caller reads through it. It stands in when there are no program parameters.
    static std::array<uint8_t, TWidokSMGS2015Annex::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex)
             : TWidokSMGS2015Annex(std::span<uint8_t>(pusty));
}

int32_t TListN17::CzcionkaGrupy(int32_t grupa)
{
    // 14 selects no font: the one in force stays
    return grupa >= 1 && grupa <= 3 ? Widok().U16(TWidokSMGS2015Annex::Czcionki1, grupa - 1) : 14;
}

uint16_t TListN17::AtrybutyGrupy(int32_t grupa)
{
    return grupa >= 1 && grupa <= 3 ? Widok().U16(TWidokSMGS2015Annex::Atrybuty1, grupa - 1) : 0;
}

int32_t TListN17::CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length)
{
    // Only graphic printing picks a font by field. Otherwise every field gets the font number of
    // group 3 plus one, and length is left untouched.
    if (RodzajWydruku() == raGraphic)
        return TZalacznikSMGS2015::CzcionkaPola(grupa, nrWGr, dlugosc, dokument, length);
    return CzcionkaGrupy(3) + 1;
}

int32_t TListN17::WartoscOdstepu(int32_t indeks)
{
    // Only spacing 1 comes from the annex's own section, where it is kept as text; a blank or
    // non-numeric entry counts as 0.
    if (indeks != 1)
        return TZalacznikSMGS2015::WartoscOdstepu(indeks);
    bool ok = false;
    const int v = Widok().Tekst(TWidokSMGS2015Annex::Odstepy1).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Page 0 covers rows 1 to 16, page 6 rows 97 to 112. Rows past the end of the form have no element
// and count as empty, so the last page may reach beyond the group. Text in either group is enough.
bool TListN17::StronaWypelniona(TRvDokDane& dokument, int strona)
{
    for (int r = strona * WierszyNaStrone + 1; r <= (strona + 1) * WierszyNaStrone; ++r)
        for (int g : {2310, 2311}) {
            QString t;
            if (FindElem(g, r))
                PobierzTekst(dokument, g, r, t);
            // Zero characters are turned into spaces first, since trimmed() does not remove them
            // and a field padded with them would pass as filled.
            if (!t.replace(QChar(0), u' ').trimmed().isEmpty())
                return true;
        }
    return false;
}

void TListN17::DrukujNaFormularzu(TRodzajDruku sposob)
{
    StoreDocument();
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    DlugoscStrony(8, ltCale);
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    // Adding 256 - 72 is the same as the 184 of MarginesPrawy, taken modulo 256 to fit the byte: a
    // left margin of 10 gives 194, one of 80 gives 8. Keep both in step.
    q->InsertMarginRight(uint8_t((LewyMargines() + 256 - 72) % 256));
    IPtr<IRvSheetPrintFactory> fabryka = StrukturyWydruku() ? StrukturyWydruku()->GetSheetPrintEngineFactory() : nullptr;
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        // A copy count of zero or less still prints one copy.
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            // the first page always; the next while they hold rows
            for (int strona = 0; strona < Strony; ++strona) {
                // The first blank page ends the copy, so rows on a page after a wholly blank one
                // are not printed.
                if (strona > 0 && !StronaWypelniona(d, strona))
                    break;
                UstawGore(195);
                Odstep(1);
                if (fabryka)
                    fabryka->CreateEngine(&d, q, strona)->Run();
                KoniecKopii(false);
            }
        }
        q->InsertClearBuffer();
    });
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- creators

// The note prints through its sheet layout; "1+4" gives two specimens a copy
// (the printer factory's options) and moves the page down in the engine.
TPrnLN* TRvAppFormKreatorListSMGS2015::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // Read before the workbook is moved into the form; after the move the pointer is null.
    const QString id = workbook->GetDokumentyId();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(QStringLiteral("SMGS2015"), ResolveParametryDruku()));
    IPtr<TRvDocSMGS2015PrintOptions> opcje(new TRvDocSMGS2015PrintOptions(QStringLiteral("SMGS2015"), params));
    IPtr<IRvDocumentPrinterFactoryOptions> fopcje(new TRvDocSMGS2015PrinterFactoryOptions(params));
    IPtr<TRvDocumentPrinterDskFactory> drukarka(new TRvDocumentPrinterDskFactory(
        id, -177, 12, 136, 142, fopcje, IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
    drukarka->SetParametryDruku(params);
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(
        IPtr<IRvDocumentPrinterFactory>(drukarka.get()), IPtr<IRvSectionsPrintInfo>(opcje.get()), nullptr,
        IPtr<IRvSheetPrintOptions>(opcje.get())));
    // The form takes the structures in its constructor, while the engine factory needs the form.
    // Hence the order: structures, form, then the factory set into the same structures.
    auto* form = new TListN41(formKind != RvFormaNotatnik, std::move(workbook), s);
    // Holds a bare pointer to the form, so the printer must not give a warning once the form is
    // destroyed.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvDocPrintSMGS2015BellerFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)), IPtr<IRvDocPrintOptionsInfo>(new TRvDocSMGS2015OptionsInfo(form)))));
    return form;
}

namespace {

// The number of full lines of the wagon box: an empty field is 0, as the
// print reads it; a typed number lies within the box's free-text lines.
class TFullLinesValidator : public tv::TRangeValidator {
public:
    using tv::TRangeValidator::TRangeValidator;
    bool IsValid(const QString& text) override { return text.trimmed().isEmpty() || tv::TRangeValidator::IsValid(text); }
};

} // namespace

void TRvAppFormKreatorListSMGS2015::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    TBufElemList* uklad = workbook->GetDokumentyDane()->GetStructInfo();
    // Without layout information the upper limit is 0, and the field then takes only a blank or 0.
    const int wiersze = uklad ? uklad->GetGroupCount(1309) : 0;
    FieldView(form, 1351, 1)->SetValidatorChecked(new TFullLinesValidator(0, wiersze));
}

void TRvAppFormKreatorListSMGS2015Zalacznik::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    PrepareWagonSwap(form, 2311, 1);
}

// The annex prints through its own pages (the window's print), each laid
// out by the annex's engine.
TPrnLN* TRvAppFormKreatorListSMGS2015Zalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    const QString id = workbook->GetDokumentyId();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    // Only the sheet options are filled in. The engine factory set below is what
    // TListN17::DrukujNaFormularzu asks for; without it the pages would come out with their
    // spacing but no content.
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(
        nullptr, nullptr, nullptr, IPtr<IRvSheetPrintOptions>(new TRvSheetGenericPrintOptions(id, params))));
    auto* form = new TListN17(formKind != RvFormaNotatnik, std::move(workbook), s);
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvDocPrintSMGS2015AnnexBellerFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)),
        IPtr<IRvDocPrintOptionsInfo>(new TRvDocSMGS2015ZalOptionsInfo(form)))));
    return form;
}

TPrnLN* TRvAppFormKreatorListSMGS2015ZalacznikUTI::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The header and row groups listed here describe the temporary layout. As with the other
    // creators, the form is built on the structures first and only then handed back to them.
    TRvUkladTymczasowy u;
    u.Naglowek = {1359, 1392};
    u.Wiersze = {1321, 1331, 1332, 1322, 1323, 1324, 1347};
    TRvStrukturyTymczasowe s = RvStrukturyTymczasowe(workbook->GetDokumentyId(), std::move(u), true);
    auto* form = new TListN18(formKind != RvFormaNotatnik, std::move(workbook), s.Struktury);
    s.UstawFormularz(form);
    return form;
}
