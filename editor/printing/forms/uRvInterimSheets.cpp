/*
 * Lays a document out for printing from the field positions of its form window's picture.
 * CreateEngine fills the item list of one page, and each item draws later through the same form
 * and document, so both must outlive the engine. The document printer takes its page range, copies
 * and margins from the form and asks the sheet factory, through the page-info object, whether a
 * page after the first holds text. UstawFormularz has to run before printing: without a form a
 * sheet gets no items and the printer keeps its own settings.
 */
#include "editor/printing/forms/uRvInterimSheets.h"

#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrinter.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

// A picture cell is a pica character (2.54 mm) wide and a sixth of an inch
// high: positions in tenths of a millimetre.
int32_t KolumnaX(int kolumna) { return kolumna * 254 / 10; }
int32_t LiniaY(int linia) { return linia * 254 / 6; }

bool Zawiera(const std::vector<int>& v, int g) { return std::find(v.begin(), v.end(), g) != v.end(); }

// NUL characters count as blanks, so a field holding only NULs and spaces comes back empty and the
// callers treat it as nothing to print.
QString Tekst(TPrnLN& okno, TRvDokDane& d, int grupa, int nr)
{
    QString t;
    okno.PobierzTekst(d, grupa, nr, t);
    t.replace(QChar(0), u' ');
    return t.trimmed();
}

// The lines of a field's text (a multi-line field has several).
int LiniiPola(TPrnLN& okno, TRvDokDane& d, int grupa, int nr)
{
    // The two-character line end stands first in the pattern so that it counts as one break and
    // not two.
    static const QRegularExpression koniecLinii(QStringLiteral("\\r\\n|\\n|\\r"));
    QString t;
    okno.PobierzTekst(d, grupa, nr, t);
    t.replace(QChar(0), u' ');
    QStringList linie = t.split(koniecLinii);
    // Blank lines at the end are dropped, but one line is left even for an empty text; blank lines
    // in the middle stay. A text of two lines followed by two empty ones gives 2.
    while (linie.size() > 1 && linie.back().trimmed().isEmpty())
        linie.removeLast();
    return int(linie.size());
}

// A further line of a multi-line field, on a picture line of its own.
class TDalszaLinia : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TDalszaLinia, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TDalszaLinia(TPrnLN* AForm, TRvDokDane* ADane, int AGrupa, int ALinia)
        : FForm(AForm), FDane(ADane), FGrupa(AGrupa), FLinia(ALinia)
    {
    }
    void Print() override { FForm->DrukujDalszaLinie(FDane, FGrupa, FLinia, -1); }

private:
    TPrnLN* FForm;       // not held
    TRvDokDane* FDane;  // not held
    // FLinia is the field's number in its group plus the offset of the line, as CreateEngine
    // passes it, not a count from zero.
    int FGrupa, FLinia;
};

// Asks the factory whether a page after the first holds rows.
class TStronyTymczasowe : public TRvSheetPrintPageInfoBase {
    HB_CLASS(TStronyTymczasowe, TRvSheetPrintPageInfoBase)
public:
    TStronyTymczasowe(IPtr<TRvInterimSheetFactory> f, uint16_t strony)
        : TRvSheetPrintPageInfoBase(strony), FFabryka(std::move(f))
    {
    }
    bool PrintPage(TRvDokDane* ADocument, int32_t APageIndex) override
    {
        // Page numbers start at 1 here but at 0 in StronaWypelniona, hence the - 1. The first page
        // prints even when it has no rows; later pages need a document and some row text.
        return APageIndex <= 1 || (ADocument && FFabryka->StronaWypelniona(*ADocument, APageIndex - 1));
    }

private:
    IPtr<TRvInterimSheetFactory> FFabryka;
};

}  // namespace

bool TRvInterimSheetFactory::Drukowana(int grupa) const
{
    // Without a filter, or without a form to hand to it, every group prints.
    return !FUklad.Filtr || !FForm || FUklad.Filtr(*FForm, grupa);
}

bool TRvInterimSheetFactory::StronaWypelniona(TRvDokDane& dokument, int strona) const
{
    // Rows that are not split over pages all belong to page 0, so no other page counts as filled.
    if (!FForm || FUklad.WierszyNaStrone <= 0)
        return strona == 0;
    // Row numbers start at 1: with 10 rows a page, page 1 covers rows 11 to 20. One non-empty cell
    // is enough.
    for (int r = strona * FUklad.WierszyNaStrone + 1; r <= (strona + 1) * FUklad.WierszyNaStrone; ++r)
        for (int g : FUklad.Wiersze)
            if (FForm->FindElem(g, r) && !Tekst(*FForm, dokument, g, r).isEmpty())
                return true;
    return false;
}

IPtr<IRvSheetPrintEngine> TRvInterimSheetFactory::CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                                               int32_t APageIndex)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue));
    // The caller gets an engine with an empty item list here, not a null pointer.
    if (!FForm || !ADane)
        return IPtr<IRvSheetPrintEngine>(engine.get());
    IPtr<IRvSheetPrinter> printer(new TRvSheetPrinter(FForm));
    TPrnLN& okno = *FForm;
    // header fields: the picture lines that hold printed text, one under
    // another in picture order
    struct TPole {
        int Grupa, Nr, Kolumna;
    };
    // The map's key order puts the picture lines from top to bottom. A line whose fields are all
    // empty gets no key and so takes no space on the paper.
    std::map<int, std::vector<TPole>> linie;
    for (int i = okno.FirstElem(); i <= okno.LastElem(); ++i) {
        const TBuforElemInfo* e = okno.Elem(i);
        if (!e || e->IsVirtual() || Zawiera(FUklad.Wiersze, e->Numer))
            continue;
        if (!FUklad.Naglowek.empty() && !Zawiera(FUklad.Naglowek, e->Numer))
            continue;
        if (!Drukowana(e->Numer) || Tekst(okno, *ADane, e->Numer, e->NrWGr).isEmpty())
            continue;
        linie[e->R.Top].push_back({e->Numer, e->NrWGr, e->R.Left});
    }
    int linia = 0;
    for (const auto& [top, pola] : linie) {
        (void)top;
        // the further lines of a multi-line field take the picture lines
        // under it: the ones after move down
        int dalsze = 0;
        for (const TPole& p : pola) {
            engine->PrintInfoList().Add(KolumnaX(p.Kolumna), LiniaY(linia),
                                        IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                            printer, ADane, uint16_t(p.Grupa), uint16_t(p.Nr), -1, {})));
            const int n = LiniiPola(okno, *ADane, p.Grupa, p.Nr);
            // Starts at 1 because the section item added above already stands for the field's
            // first line.
            for (int k = 1; k < n; ++k)
                engine->PrintInfoList().Add(KolumnaX(p.Kolumna), LiniaY(linia + k),
                                            IPtr<IRvSheetItemPrinter>(new TDalszaLinia(FForm, ADane, p.Grupa, p.Nr + k)));
            // Fields side by side share one block, so the tallest of them decides how far the next
            // line moves down.
            dalsze = std::max(dalsze, n - 1);
        }
        linia += 1 + dalsze;
    }
    // rows of the page, each on a line of its own under the header
    if (!FUklad.Wiersze.empty()) {
        // Leaves one blank line between the header and the rows.
        ++linia;
        // The first row group sets the row count for all of them, so the group listed first has to
        // reach the last row.
        const int n = okno.GroupElemCount(FUklad.Wiersze.front());
        // With 10 rows a page, 23 rows and page index 2, this gives rows 21 to 23. A page past the
        // end gets od greater than doW and prints no rows.
        const int od = FUklad.WierszyNaStrone > 0 ? APageIndex * FUklad.WierszyNaStrone + 1 : 1;
        const int doW = FUklad.WierszyNaStrone > 0 ? std::min(n, od + FUklad.WierszyNaStrone - 1) : n;
        // The line advances for an empty row too, so the rows below it keep their distance.
        for (int r = od; r <= doW; ++r, ++linia)
            for (int g : FUklad.Wiersze) {
                const TBuforElemInfo* e = okno.FindElem(g, r);
                if (!e || !Drukowana(g) || Tekst(okno, *ADane, g, r).isEmpty())
                    continue;
                const auto p = FUklad.Przesuniecia.find(g);
                // The shift is in picture columns: a left edge of 20 shifted by 3 gives column 23,
                // which KolumnaX turns into 584 tenths of a millimetre.
                const int kolumna = e->R.Left + (p == FUklad.Przesuniecia.end() ? 0 : p->second);
                engine->PrintInfoList().Add(KolumnaX(kolumna), LiniaY(linia),
                                            IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                                printer, ADane, uint16_t(g), uint16_t(r), -1, {})));
            }
    }
    return IPtr<IRvSheetPrintEngine>(engine.get());
}

IPtr<IRvDocumentPrinter> TRvInterimDocumentPrinterFactory::CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                                                         IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory)
{
    // At least one page is announced, even without a sheet factory or with a page count of 0 in
    // the layout.
    const uint16_t strony = uint16_t(std::max(1, FStrony ? FStrony->Uklad().Strony : 1));
    IPtr<TRvDocumentPrinter> p(new TRvDocumentPrinter(APrintQueue, APrintSheetEngineFactory,
                                                      IPtr<IRvSheetPrintPageInfo>(new TStronyTymczasowe(FStrony, strony))));
    if (FForm) {
        int32_t pierwszy = 1, ostatni = 999, kopie = 1;
        FForm->ZakresWydruku(pierwszy, ostatni, kopie);
        // Bit 16 of the flags replaces the range taken from the form with 1 to 9999; the copy
        // count stays as read.
        if (FForm->OpcjeWydruku().Flagi & 16) {
            pierwszy = 1;
            ostatni = 9999;
        }
        p->FArkuszOd = pierwszy;
        p->FArkuszDo = ostatni;
        // The layout's Kopie receives a count of at least 1, but its own result is used as it
        // stands, so it must return a usable number.
        p->FKopieIlosc = std::max(1, kopie);
        if (FStrony && FStrony->Uklad().Kopie)
            p->FKopieIlosc = FStrony->Uklad().Kopie(*FForm, p->FKopieIlosc);
        p->FMarginesLewy = FForm->LewyMargines();
        // Adding 256 before the modulo wraps a negative difference into 0 to 255: a right margin
        // of 4 and a left one of 10 give 250.
        p->FSzerokosc = (FForm->MarginesPrawy(0) - p->FMarginesLewy + 256) % 256;
        const TRodzajWydruku r = FForm->RodzajWydruku();
        p->FFormFeed = r == raBD || r == raUser || FForm->WysuwanieArkusza();
    }
    return IPtr<IRvDocumentPrinter>(p.get());
}

// Both factories keep a bare pointer, so the form must stay alive while they may use it. Drukarka
// is null when the structures were made without a document printer.
void TRvStrukturyTymczasowe::UstawFormularz(TPrnLN* form)
{
    if (Strony)
        Strony->SetForm(form);
    if (Drukarka)
        Drukarka->SetForm(form);
}

TRvStrukturyTymczasowe RvStrukturyTymczasowe(const QString& dokumentId, TRvUkladTymczasowy uklad, bool drukarka)
{
    TRvStrukturyTymczasowe s;
    s.Strony = IPtr<TRvInterimSheetFactory>(new TRvInterimSheetFactory(std::move(uklad)));
    // Created after s.Strony because it shares that factory: page count, copies and page contents
    // then come from one layout.
    if (drukarka)
        s.Drukarka = IPtr<TRvInterimDocumentPrinterFactory>(new TRvInterimDocumentPrinterFactory(s.Strony));
    IPtr<IRvDocumentPrintStructures> generic = GenericDocumentPrintStructs(dokumentId);
    s.Struktury = IPtr<IRvDocumentPrintStructures>(
        new TRvDocumentPrintStructures(drukarka ? IPtr<IRvDocumentPrinterFactory>(s.Drukarka.get()) : nullptr,
                                       generic->GetSectionsPrintInfo(), IPtr<IRvSheetPrintFactory>(s.Strony.get()),
                                       generic->GetSheetPrintOptions()));
    return s;
}
