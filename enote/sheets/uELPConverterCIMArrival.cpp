/*
 * Fills the two sheets of a CIM arrival, the letter and the wagon list, from one data record; each
 * has its own converter, entered through ReadData with the sheet to fill. The letter is copied box
 * by box, and for some boxes ByLine hands the text that does not fit to the supplementary
 * collector, whose text goes onto the sheet as the last step. The wagon list works with
 * rest-of-text handling off and keeps each wagon's rows together on pages of 45. Its row helpers
 * share FWidth and FDropped, which ReadWagons must set before it calls PairLines or Put.
 */
#include "enote/sheets/uELPConverterCIMArrival.h"

#include <QRegularExpression>

namespace {

// The two rubrics whose overflow is kept: ReadData passes them to ByLine for the goods description
// and the NHM codes, while its other ByLine calls pass 0.
constexpr int kRubricGoods = 21;
constexpr int kRubricNHM = 24;

using Section = IPtr<IShtBindingDocumentSection>;

// A row is written only when the section has it.
void PutRow(const Section& ASection, int ARow, const QString& AValue)
{
    // Rows count from 1. A value beyond the section's last row is left out without a warning,
    // unlike in the wagon list's own Put.
    if (ARow >= 1 && ARow <= ASection->MaxCount())
        ASection->SetItems(ARow, AValue);
}

QString X(bool AValue) { return AValue ? QStringLiteral("X") : QString(); }

// The text after the first ":" when AText starts with APrefix (letter case ignored).
bool AfterPrefix(const QString& AText, const QString& APrefix, QString& AValue)
{
    // On a mismatch AValue keeps its old content, so a caller may read it only after a true
    // result. For "TARA:24000" and the prefix "tara:" the colon is at index 4, so mid(5) gives
    // "24000".
    if (!AText.startsWith(APrefix, Qt::CaseInsensitive))
        return false;
    AValue = AText.mid(AText.indexOf(u':') + 1);
    return true;
}

// Rounds up so that a page's last row still belongs to it: row 45 gives (45 + 44) / 45 = 1, row 46
// gives (46 + 44) / 45 = 2.
int Page(int ARow) { return (ARow + kCIMArrivalPageRows - 1) / kCIMArrivalPageRows; }

} // namespace

// ================================================================ letter

TELPConverterCIMArrival::TELPConverterCIMArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                 const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                                 const IPtr<TFolder>& AShtBinding)
    : TELPConverterCIMArrivalBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderCIM2006()),
                                  AShtSectionUtils, ASupplementarySheet),
      FUtils(std::make_unique<TShtBindingDocumentSheetCIM2006Utils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

void TELPConverterCIMArrival::ByLine(const Section& ASection, const QString& AText, int ARubric, int ARow)
{
    if (AText.isEmpty())
        return;
    QString rest = FShtSectionUtils->SetTextByLine(ASection, AText, 0, uint16_t(ARow));
    // What did not fit can come from two places, the return value and the text stored in the
    // utilities. They are joined with the stored part first, so the collector gets one entry per
    // box.
    if (FShtSectionUtils->HasRestOfText() && !FShtSectionUtils->RestOfText().isEmpty())
        rest = (FShtSectionUtils->RestOfText() + u' ' + rest).trimmed();
    if (ARubric > 0 && !rest.trimmed().isEmpty())
        FSupplementarySheet->Add(ARubric, rest.trimmed(), QString());
}

// Spreads one field over four boxes: "335145678901;tara:24000;oś:4;gr:65" gives the number
// 335145678901, tare 24000, axles 4 and load limit 65.
void TELPConverterCIMArrival::ReadWagonBox(const QString& AValue, const TSheet& ASheet)
{
    // A value of up to 12 characters has room for no more than the wagon number, so it goes to the
    // number box as it is, without being split.
    if (AValue.size() < 13) {
        ByLine(ASheet->GetWagonDane(), AValue, 0);
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[ ;]"));
    const QStringList parts = AValue.split(separators, Qt::SkipEmptyParts);
    // value(n) gives an empty string for an index past the end, so missing trailing parts need no
    // size check: they fail the prefix test and their boxes stay unwritten. Each label is tested
    // at one index only, so the order tara, oś, gr is fixed.
    ByLine(ASheet->GetWagonDane(), parts.value(0).left(12), 0);
    QString v;
    if (AfterPrefix(parts.value(1), QStringLiteral("tara:"), v))
        ByLine(ASheet->GetWagonTara(), v, 0);
    if (AfterPrefix(parts.value(2), QStringLiteral("oś:"), v))
        ByLine(ASheet->GetWagonOsie(), v, 0);
    if (AfterPrefix(parts.value(3), QStringLiteral("gr:"), v))
        ByLine(ASheet->GetWagonGranicaObciazenia(), v, 0);
}

void TELPConverterCIMArrival::ReadData(const THbELPPrzybycieCIMDane& AData, const TSheet& ASheet)
{
    const THbELPPrzybycieCIMList& L = AData.List;
    ASheet->GetCIM()->SetItems(1, X(L.ListCIM));
    ASheet->GetCUV()->SetItems(1, X(L.ListCUV));
    ASheet->GetNadawca()->SetItems(1, L.NadawcaRegon);
    FUtils->WpiszNadawce(ASheet, L.NadawcaNazwa, L.NadawcaAdres, L.NadawcaTel, L.NadawcaFax, L.NadawcaEmail,
                         L.NadawcaVAT, QString());
    ASheet->GetOdbiorca()->SetItems(1, L.OdbiorcaRegon);
    FUtils->WpiszOdbiorce(ASheet, L.OdbiorcaNazwa, L.OdbiorcaAdres, L.OdbiorcaTel, L.OdbiorcaFax, L.OdbiorcaEmail,
                          L.OdbiorcaVAT, QString());
    FUtils->WpiszOswiadczenia(ASheet, L.OswiadczeniaNadawcy);

    ASheet->GetStacjaPrzeznaczeniaRubryka11()->SetItems(1, L.MiejsceWydaniaRub11);
    // The country number is padded on the left to two characters, which puts the station number in
    // the third column: "5" and "12345" give " 512345".
    ASheet->GetStacjaPrzeznaczeniaNr()->SetItems(1, L.MiejsceWydaniaStacjaKrajNr.rightJustified(2, u' ') +
                                                        L.MiejsceWydaniaStacjaNr);
    ASheet->GetStacjaPrzeznaczeniaNazwa()->SetItems(1, L.MiejsceWydaniaStacjaNazwa);
    PutRow(ASheet->GetStacjaPrzeznaczeniaNazwa(), 3, L.MiejsceWydaniaKrajNazwa);
    // Padding the first part to four characters makes Rub14_2 start in the fifth column, even when
    // Rub14_1 is shorter or empty.
    ASheet->GetWarunkiHandloweNumer()->SetItems(1, L.Rub14_1.leftJustified(4, u' ') + L.Rub14_2);
    // Empty lines are skipped, so the lines after them move up a row; those past the section's
    // last row are dropped by PutRow.
    const QStringList commercial = L.WarunkiHandlowe.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int i = 0; i < commercial.size(); ++i)
        PutRow(ASheet->GetWarunkiHandloweOpis(), i + 1, commercial[i]);

    ASheet->GetPrzyjecieCzasMiesiac()->SetItems(1, L.PrzyjecieMiesiac);
    ASheet->GetPrzyjecieCzasDzien()->SetItems(1, L.PrzyjecieDzien);
    ASheet->GetPrzyjecieCzasGodzina()->SetItems(1, L.PrzyjecieGodzina);
    ASheet->GetPrzyjecieRub17()->SetItems(1, L.Rub17);
    ASheet->GetPrzyjecieOpis()->SetItems(1, L.PrzyjecieKraj);
    PutRow(ASheet->GetPrzyjecieMiejsce(), 2, L.PrzyjecieMiejsce);

    ReadWagonBox(L.WagonNumer, ASheet);
    ByLine(ASheet->GetTowarCechy(), L.TowarOpis, kRubricGoods);
    ASheet->GetPrzesylkaNadzwyczajna()->SetItems(1, X(L.TowarPrzesNadzwyczajna));
    ASheet->GetTowarRID()->SetItems(1, X(L.TowarRID));
    ByLine(ASheet->GetTowarKodyNHM(), L.TowarNHM, kRubricNHM);
    ByLine(ASheet->GetTowarMasa(), L.TowarMasa, 0);

    const Section frank = ASheet->GetFrankowanieKody();
    frank->SetItems(1, L.KodFrankowania0);
    QString codes;
    // Each code takes two columns, and an empty one leaves two blanks so that later codes keep
    // their place: "1", "", "12" give " 1  12". Trailing blanks are then cut, so a list of empty
    // codes ends as an empty string.
    for (const QString& c : L.KodFrankowania)
        codes += c.rightJustified(2, u' ');
    while (codes.endsWith(u' '))
        codes.chop(1);
    PutRow(frank, 2, codes);
    PutRow(frank, 3, L.KodFrankowaniaPrzezKraj.rightJustified(2, u' ') + L.KodFrankowaniaPrzezPrzejscie);

    ByLine(ASheet->GetDrogaPrzewozu(), L.DrogaPrzewozu, 0);
    FUtils->WpiszWystawienieMiejsceData(ASheet->GetWystawienieMiejsceData(), L.WystawienieMiejsce, L.WystawienieData);
    ASheet->GetIdentyfikacjaKraj()->SetItems(1, L.IdentyfikacjaKraj);
    ASheet->GetIdentyfikacjaStacja()->SetItems(1, L.IdentyfikacjaStacja);
    ASheet->GetIdentyfikacjaPrzewoznik()->SetItems(1, L.IdentyfikacjaPrzewoznik);
    ASheet->GetIdentyfikacjaNrNadania()->SetItems(1, L.IdentyfikacjaNumerNadania);
    ASheet->GetPrzewoznikOswiadczenie()->SetItems(1, L.OswiadczeniePrzewoznika);

    // The carrier's index sets its row in all three sections, which keeps name, stretch and status
    // of one carrier on the same row.
    for (int i = 0; i < L.InniPrzewoznicy.size(); ++i) {
        PutRow(ASheet->GetPrzewoznicyInniNazwa(), i + 1, L.InniPrzewoznicy[i].Nazwa);
        PutRow(ASheet->GetPrzewoznicyInniOdcinek(), i + 1, L.InniPrzewoznicy[i].Odcinek);
        PutRow(ASheet->GetPrzewoznicyInniStatus(), i + 1, L.InniPrzewoznicy[i].Status);
    }
    const Section contractual = ASheet->GetPrzewoznikUmowny();
    FShtSectionUtils->MultiLineSetText(contractual, QStringList{L.PrzewoznikUmownyKod, L.PrzewoznikUmownyNazwa},
                                       contractual->MaxCount(), contractual->MaxLength(1), 1);
    // Only the first entry is used, and an empty list leaves these boxes alone. Both indexes into
    // Rub7X are the rubric number less 71: 72 is at 1, 75 at 4.
    if (!L.Odcinki.isEmpty()) {
        const THbELPPrzybycieCIMOdcinek& s = L.Odcinki.first();
        ASheet->GetTrasaOdcinekKraj1()->SetItems(1, s.Rub70AKraj);
        ASheet->GetTrasaOdcinekStacja1()->SetItems(1, s.Rub70AStacja);
        ASheet->GetTrasaOdcinekKraj2()->SetItems(1, s.Rub70BKraj);
        ASheet->GetTrasaOdcinekStacja2()->SetItems(1, s.Rub70BStacja);
        ASheet->GetTrasaOdcinekRub72()->SetItems(1, s.Rub7X[1]);
        ASheet->GetTrasaOdcinekRub75()->SetItems(1, s.Rub7X[4]);
    }
    // Must stay after the ByLine calls, since they are what adds the overflow to the collector;
    // read earlier, the text would lack it.
    ASheet->GetArkuszUzupelniajacy()->SetText(FSupplementarySheet->Text());
}

// ================================================================ wagon list

TELPConverterCIMArrivalEnclosure::TELPConverterCIMArrivalEnclosure(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<TFolder>& AShtBinding)
    : TELPConverterCIMArrivalBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderWCIM_2006()),
                                  AShtSectionUtils, ASupplementarySheet)
{
}

// An empty value beyond the last row does not set FDropped, because nothing is lost with it.
// Within range an empty value is written like any other.
void TELPConverterCIMArrivalEnclosure::Put(const Section& ASection, int ARow, const QString& AValue)
{
    if (ARow >= 1 && ARow <= ASection->MaxCount())
        ASection->SetItems(ARow, AValue);
    else if (!AValue.isEmpty())
        FDropped = true;
}

// ASkip leaves that many columns free at the right edge: with a section 10 wide and ASkip 2,
// "24000" is padded to 8 characters. An empty value stays empty, and one that already fills the
// width passes unchanged.
void TELPConverterCIMArrivalEnclosure::PutRight(const Section& ASection, int ARow, const QString& AValue, int ASkip)
{
    const int width = int(ASection->MaxLength(1)) - ASkip;
    Put(ASection, ARow, !AValue.isEmpty() && AValue.size() < width ? AValue.rightJustified(width, u' ') : AValue);
}

// The result counts lines that Put dropped as well, so the caller's row keeps advancing as if they
// had been written.
int TELPConverterCIMArrivalEnclosure::PutLines(const Section& ASection, int ARow, const QStringList& ALines)
{
    for (int i = 0; i < ALines.size(); ++i)
        Put(ASection, ARow + i, ALines[i]);
    return ARow + int(ALines.size()) - 1;
}

QStringList TELPConverterCIMArrivalEnclosure::PairLines(const QString& AText, const QString& ACode) const
{
    // Leaves one blank between text and code: with FWidth 80 and an 8-character code the text gets
    // 71 columns, is padded to 72, and the code fills 73 to 80. The lower bound of 1 covers a code
    // about as long as the line.
    const int first = std::max(1, FWidth - int(ACode.size()) - 1);
    TWordDynArray widths;
    // One width per line: the shorter one for the line shared with the code, then full width for
    // four pages' worth of lines.
    widths << uint16_t(first);
    for (int i = 0; i < 4 * kCIMArrivalPageRows; ++i)
        widths << uint16_t(FWidth);
    QStringList lines = AText.trimmed().isEmpty() ? QStringList() : FShtSectionUtils->TextAdjustI(AText, widths);
    if (ACode.isEmpty())
        return lines;
    if (lines.isEmpty())
        lines << QString();
    lines[0] = lines[0].leftJustified(FWidth - int(ACode.size()), u' ') + ACode;
    return lines;
}

void TELPConverterCIMArrivalEnclosure::ReadData(const THbELPPrzybycieCIMDane& AData, const TSheet& ASheet)
{
    // the list has no supplementary sheet: nothing refers to one
    TShtRestOfTextOff off(FShtSectionUtils);
    const THbELPPrzybycieCIMList& L = AData.List;
    const THbELPPrzybycieCIMZalacznik& Z = AData.Zalacznik;
    ASheet->GetIdentyfikacjaKraj()->SetItems(1, L.IdentyfikacjaKraj);
    ASheet->GetIdentyfikacjaStacja()->SetItems(1, L.IdentyfikacjaStacja);
    ASheet->GetIdentyfikacjaPrzewoznik()->SetItems(1, L.IdentyfikacjaPrzewoznik);
    ASheet->GetIdentyfikacjaNrNadania()->SetItems(1, L.IdentyfikacjaNumerNadania);
    // Month and day are padded to two characters, so "3", "7" and "14" give " 3- 7 14".
    ASheet->GetPrzesylkaPrzyjecieData()->SetItems(1, L.PrzyjecieMiesiac.rightJustified(2, u' ') + u'-' +
                                                         L.PrzyjecieDzien.rightJustified(2, u' ') + u' ' +
                                                         L.PrzyjecieGodzina);
    auto party = [this](const Section& ASection, const THbELPPrzybycieCIMZalKontrahent& AParty) {
        // The two-argument form of arg fills both places in one pass, so a "%1" inside the data is
        // not taken for a place marker.
        const QStringList lines{QStringLiteral("%1 %2").arg(AParty.Regon, AParty.Nazwa),
                                QStringLiteral("%1 %2").arg(AParty.AdresKod, AParty.AdresMiasto), AParty.AdresUlica};
        FShtSectionUtils->MultiLineAdjustAndSetText(ASection, lines, ASection->MaxCount(), ASection->MaxLength(1), 1);
    };
    party(ASheet->GetNadawca(), Z.Nadawca);
    party(ASheet->GetOdbiorca(), Z.Odbiorca);
    auto station = [this](const Section& ASection, const QString& ANr, const QString& AName) {
        FShtSectionUtils->MultiLineSetText(ASection, QStringList{ANr, AName}, ASection->MaxCount(),
                                           ASection->MaxLength(1), 1);
    };
    station(ASheet->GetStacjaNadania(), Z.StacjaNadaniaNr, Z.StacjaNadaniaNazwa);
    station(ASheet->GetStacjaPrzeznaczenia(), Z.StacjaPrzeznaczNr, Z.StacjaPrzeznaczNazwa);
    QStringList route;
    // A semicolon follows each entry except the last.
    for (int i = 0; i < Z.DrogiPrzewozu.size(); ++i)
        route << QStringLiteral("%1 - %2%3").arg(Z.DrogiPrzewozu[i].Kraje, Z.DrogiPrzewozu[i].Przejscie,
                                                  i + 1 < Z.DrogiPrzewozu.size() ? QStringLiteral(";") : QString());
    const Section drogi = ASheet->GetDrogaPrzewozu();
    if (!route.isEmpty())
        FShtSectionUtils->MultiLineAdjustAndSetText(drogi, route, drogi->MaxCount(), drogi->MaxLength(1), 1);
    const Section issue = ASheet->GetWystawienieMiejsceData();
    issue->SetItems(1, Z.WystawienieData);
    PutRow(issue, 2, Z.WystawienieMiejsce);
    PutRow(issue, 3, QStringLiteral("%1 %2").arg(Z.WystawieniePrzewoznikKod, Z.WystawieniePrzewoznikNazwa));
    ReadWagons(Z, ASheet);
}

void TELPConverterCIMArrivalEnclosure::ReadWagons(const THbELPPrzybycieCIMZalacznik& Z, const TSheet& ASheet)
{
    // Both members are set afresh for each sheet: FDropped so that an earlier run raises no
    // warning here, FWidth because PairLines lays out its lines by it.
    FDropped = false;
    FWidth = ASheet->GetWagonyTowarOpis()->MaxLength(1);
    // Whole pages only: a section of 100 rows gives 2 pages and a last row of 90.
    const int pages = ASheet->GetWagonyNumer()->MaxCount() / kCIMArrivalPageRows;
    const int lastRow = pages * kCIMArrivalPageRows;
    int j = 1;
    for (const THbELPPrzybycieCIMZalacznikWagon& w : Z.Wagony) {
        const QString opis = w.Opis.trimmed().isEmpty() ? QString() : w.Opis;
        const QStringList own = PairLines(opis, w.NHM);
        // The goods are laid out before anything is written, because the page decision needs the
        // height of the whole block.
        QList<QStringList> goods;
        int n = int(own.size());
        for (const THbELPPrzybycieCIMZalacznikTowar& t : w.Towary) {
            goods << PairLines(t.Nazwa, t.NHM);
            n += int(goods.last().size());
        }
        // the block takes rows j .. j + rows - 1: its own lines (at least the
        // wagon's row) and its goods' lines; one that ends on a page's last
        // row still fits on that page
        const int rows = std::max(int(own.size()), 1) + n - int(own.size());
        const int last = j + rows - 1;
        // With j = 44, a block of 2 rows ends on 45 and stays, while one of 3 rows would end on
        // 46, so it starts at 1 * 45 + 1 = 46.
        if (Page(last) > Page(j))
            j = Page(j) * kCIMArrivalPageRows + 1;
        // Ends the list at the first wagon that would start past the last page. The return also
        // skips the check at the end, so the warning is given once.
        if (j > lastRow) {
            AddWarning(0, kCIMArrivalWagonListFull);
            return;
        }
        Put(ASheet->GetWagonyNumer(), j, w.Numer);
        int netto = 0;
        bool ok = false;
        // A net mass that is empty or not a whole number leaves netto at 0, and the wagon then
        // counts as empty: its axles go to the right edge of the column instead of the left.
        netto = w.Netto.trimmed().toInt(&ok);
        const Section osie = ASheet->GetWagonyOsie();
        Put(osie, j, ok && netto > 0 ? w.Osie : w.Osie.rightJustified(osie->MaxLength(1), u' '));
        PutRight(ASheet->GetWagonyMasaTara(), j, w.Tara, 0);
        PutRight(ASheet->GetWagonyMasaLadunku(), j, w.Netto, 2);
        PutRight(ASheet->GetWagonyMasaBrutto(), j, w.Brutto, 0);
        // Without own lines PutLines would return j - 1, and the step below would put the first
        // goods on the wagon's row. Skipping the call keeps that row for the wagon.
        if (!opis.isEmpty() || !w.NHM.isEmpty())
            j = PutLines(ASheet->GetWagonyTowarOpis(), j, own);
        ++j;
        for (int g = 0; g < w.Towary.size(); ++g) {
            const THbELPPrzybycieCIMZalacznikTowar& t = w.Towary[g];
            // With a single item the wagon's row already carries the net mass, so it is repeated
            // per item only when there are several.
            if (w.Towary.size() > 1)
                PutRight(ASheet->GetWagonyMasaLadunku(), j, t.Netto, 2);
            if (t.RID)
                Put(ASheet->GetWagonyTowarRID(), j, QStringLiteral("X"));
            j = PutLines(ASheet->GetWagonyTowarOpis(), j, goods[g]) + 1;
        }
    }
    if (FDropped)
        AddWarning(0, kCIMArrivalWagonListFull);
}
