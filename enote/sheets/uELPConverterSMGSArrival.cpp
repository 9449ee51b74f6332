/*
 * Fills the sheets of the SMGS 2015 letter and of its wagon annex from one arrival record. In the
 * letter, ReadData lays the simple texts in by line and leaves wagons, goods and carriers to a
 * helper each. Text that finds no room is collected in FSupplementarySheet if its box has a
 * rubric, and the collected text is written to the sheet as the last step, so whatever adds to it
 * must run before that. Wagons without a row lead to a warning instead. The annex reads its own
 * wagon list, one row to a wagon, and collects nothing.
 */
#include "enote/sheets/uELPConverterSMGSArrival.h"

namespace {

// Rubrics under which the supplementary sheet collects what a box cannot hold. ByLine takes 0 as
// "collect nothing", so no rubric here may be 0.
constexpr int kRubricDescription = 15;
constexpr int kRubricPackages = 16;
constexpr int kRubricPieces = 17;
constexpr int kRubricMass = 18;
constexpr int kRubricLoadedBy = 20;
constexpr int kRubricMassMethod = 21;
constexpr int kRubricCarriers = 22;
constexpr int kRubricPayments = 23;

using Section = IPtr<IShtBindingDocumentSection>;

// Keeps the digits in their order, so "12-34 5" gives "12345"; a text without digits gives an
// empty string.
QString Digits(const QString& AText)
{
    QString r;
    for (QChar c : AText)
        if (c.isDigit())
            r += c;
    return r;
}

// One goods entry, already broken to the widths of its boxes. Goods pads Opis to at least the
// length of Opakowanie, so from then on Lines() equals the number of description lines.
struct TSMGSTowarDane {
    QStringList Opis, Opakowanie;
    QString IloscSztuk, Masa;
    int Lines() const { return int(std::max(Opis.size(), Opakowanie.size())); }
};

} // namespace

// ================================================================ letter

TELPConverterSMGSArrival::TELPConverterSMGSArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                   const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                                   const IPtr<TFolder>& AShtBinding)
    : TELPConverterSMGSArrivalBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderSMGS2015()),
                                   AShtSectionUtils, ASupplementarySheet),
      FUtils(std::make_unique<TShtBindingDocumentSheetSMGS2015Utils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

// An empty text or a start row past the box leaves the section untouched and collects nothing.
void TELPConverterSMGSArrival::ByLine(const Section& ASection, const QString& AText, int ARubric, int ARow,
                                      int AMaxRows)
{
    if (AText.isEmpty() || ARow > ASection->MaxCount())
        return;
    QString rest = FShtSectionUtils->SetTextByLine(ASection, AText, uint16_t(AMaxRows), uint16_t(ARow));
    // The leftover comes in two parts, one held by the section utils and one returned. The utils
    // are asked without naming a section, so ask before the next fill.
    if (FShtSectionUtils->HasRestOfText() && !FShtSectionUtils->RestOfText().isEmpty())
        rest = (FShtSectionUtils->RestOfText() + u' ' + rest).trimmed();
    if (ARubric > 0 && !rest.trimmed().isEmpty())
        FSupplementarySheet->Add(ARubric, rest.trimmed(), QString());
}

void TELPConverterSMGSArrival::Lines(const Section& ASection, const QStringList& ALines, int ARubric)
{
    const int rows = ASection->MaxCount();
    FShtSectionUtils->SetTextByLine(ASection, ALines.mid(0, rows), 0, 1);
    // no row beyond the box: its lines go to the supplementary sheet
    QStringList rest;
    // Blank lines are skipped because Goods pads short descriptions with them: "a", "", "b" beyond
    // the box is collected as "a b".
    for (const QString& l : ALines.mid(rows))
        if (!l.trimmed().isEmpty())
            rest << l.trimmed();
    if (!rest.isEmpty())
        FSupplementarySheet->Add(ARubric, rest.join(u' '), QString());
}

void TELPConverterSMGSArrival::Wagons(const THbELPPrzybycieSMGSList& L, const TSheet& ASheet)
{
    const QList<Section> sections = TShtBindingDocumentSheetSMGS2015Utils::WagonSections(ASheet);
    const int rows = ASheet->GetWagonNr()->MaxCount();
    int b = 1;
    int written = 0;
    // b is the row of a wagon's figures; its text starts in the row below and may run on from
    // there.
    for (const THbELPPrzybycieSMGSWagon& w : L.Wagony) {
        if (b > rows)
            break;  // no row beyond the box: named below
        ASheet->GetWagonNr()->SetItems(b, w.Numer);
        ASheet->GetWagonDostawca()->SetItems(b, w.Dostawca);
        ASheet->GetWagonGranicaObciazenia()->SetItems(b, w.GranicaObc);
        ASheet->GetWagonOsie()->SetItems(b, w.Osie);
        ASheet->GetWagonTara()->SetItems(b, w.Tara);
        ASheet->GetWagonTypCysterny()->SetItems(b, w.TypCysterny);
        ++written;
        const QString text = !w.DostawcaOpis.isEmpty() && !w.Kolej.isEmpty() ? w.DostawcaOpis + u' ' + w.Kolej
                             : !w.DostawcaOpis.isEmpty()                     ? w.DostawcaOpis
                                                                             : w.Kolej;
        if (b + 1 <= rows) {
            const int used = FShtSectionUtils->SetTextToSections(sections, text, uint16_t(b + 1), uint16_t(rows));
            // The next wagon starts below the text: from b = 1 with two text rows used, b becomes
            // 4. Without text the count is raised to 1, so b becomes 3 and one row stays free.
            b += std::max(used, 1) + 1;  // a row counts once writing into it begins
        } else {
            // The wagon stands in the last row, which leaves none for its text; stepping past it
            // ends the loop.
            b += 1;
        }
    }
    // The limit named is the number of wagons written, not the rows of the box, because texts take
    // rows too: five wagons with one text row each in a box of six rows give 5 and 3.
    if (written < L.Wagony.size())
        AddWarning(0, kSMGSArrivalTooManyWagons.arg(L.Wagony.size()).arg(written));
    if (!L.Wagony.isEmpty())
        ASheet->GetWagonyFormat()->SetItems(1, QStringLiteral("1"));
}

// Works in two passes: the descriptions and packages of all entries are broken to width and laid
// in as two running columns, then piece counts and masses go to rows that step derives from those
// line counts.
void TELPConverterSMGSArrival::Goods(const THbELPPrzybycieSMGSList& L, const TSheet& ASheet)
{
    const Section towar = ASheet->GetTowar();
    const Section opak = ASheet->GetTowarRodzajOpak();
    const Section sztuk = ASheet->GetTowarIloscSztuk();
    const Section masa = ASheet->GetTowarMasa();
    QList<TSMGSTowarDane> entries;
    for (const THbELPPrzybycieSMGSTowar& g : L.Towary) {
        TSMGSTowarDane e;
        e.Opis = g.Opis.isEmpty() ? QStringList() : FShtSectionUtils->TextAdjustI(g.Opis, towar->MaxLengths(1));
        e.Opakowanie = g.RodzajOpakowania.isEmpty() ? QStringList()
                                                    : FShtSectionUtils->TextAdjustI(g.RodzajOpakowania, opak->MaxLengths(1));
        e.IloscSztuk = g.IloscSztuk;
        e.Masa = g.Netto;
        // One description line beside three package lines gets two blank lines, so the next
        // description cannot start above the end of this entry's packages.
        while (e.Opis.size() < e.Opakowanie.size())
            e.Opis << QString();
        entries << e;
    }
    if (entries.isEmpty())
        return;
    // Lines ahead of the last entry, by description and by package: entries of 3/1, 4/2 and 5/1
    // lines give A = 7 and B = 3. The last entry is left out because its length moves no other
    // entry's row.
    int A = 0, B = 0;
    for (int i = 0; i + 1 < entries.size(); ++i) {
        A += entries[i].Lines();
        B += int(entries[i].Opakowanie.size());
    }
    const int R = towar->MaxCount();
    const int m = std::min<int>(int(entries.size()), masa->MaxCount());
    // Rows from one entry's figures to the next. In a box of 15 rows, A = 7 and B = 3 are both
    // below 13, so the figures follow the descriptions: 3, 4 and 5 lines put them in rows 1, 4 and
    // 8. With A = 14 and B = 3 the package lines set the step. When both are too long, each entry
    // gets one row, provided the mass box has a row for every entry.
    auto step = [&](const TSMGSTowarDane& e) {
        int s;
        if (A < R - 2 && B < R - 2)
            s = e.Lines();
        else if (A < R - 2)
            s = 1;
        else if (B >= R - 2)
            s = masa->MaxCount() >= entries.size() ? 1 : e.Lines();
        else
            s = int(e.Opakowanie.size());
        // An entry without any text still needs a row of its own, or the next entry's figures
        // would land in the same one.
        return std::max(s, 1);
    };
    QStringList opis, opakowania;
    for (const TSMGSTowarDane& e : entries) {
        opis << e.Opis;
        opakowania << e.Opakowanie;
    }
    Lines(towar, opis, kRubricDescription);
    Lines(opak, opakowania, kRubricPackages);
    int r = 1;
    for (int i = 0; i < entries.size(); ++i) {
        const TSMGSTowarDane& e = entries[i];
        // an entry after the mass rows, or one whose row is past them, is collected
        if (i < m && r <= masa->MaxCount()) {
            FShtSectionUtils->SetTextToRight(sztuk, r, e.IloscSztuk, 0);
            FShtSectionUtils->SetTextToRight(masa, r, e.Masa, 0);
            r += step(e);
            continue;
        }
        if (!e.IloscSztuk.isEmpty())
            FSupplementarySheet->Add(kRubricPieces, e.IloscSztuk, QString());
        if (!e.Masa.isEmpty())
            FSupplementarySheet->Add(kRubricMass, e.Masa, QString());
    }
}

void TELPConverterSMGSArrival::Carriers(const THbELPPrzybycieSMGSList& L, const TSheet& ASheet)
{
    const Section nazwa = ASheet->GetPrzewoznicyNazwa();
    const Section odcinki = ASheet->GetPrzewoznicyOdcinki();
    const Section stacje = ASheet->GetPrzewoznicyStacje();
    int b = 1;
    for (const THbELPPrzybycieSMGSOdcinek& s : L.Odcinki) {
        // A segment takes two rows, from-station above to-station, and is not split: a box of five
        // rows holds two segments, and the third goes whole to the supplementary sheet.
        if (b + 1 <= nazwa->MaxCount()) {
            ByLine(nazwa, s.Kraj, 0, b, 2);
            ByLine(odcinki, s.StacjaOdNazwa + QStringLiteral("\r\n") + s.StacjaDoNazwa, 0, b, 2);
            stacje->SetItems(b, s.StacjaOdNr);
            stacje->SetItems(b + 1, s.StacjaDoNr);
            b += 2;
            continue;
        }
        FSupplementarySheet->Add(kRubricCarriers,
                                 QStringList{kSMGSArrivalCarriers.arg(s.Kraj),
                                             kSMGSArrivalSegments.arg(s.StacjaOdNazwa, s.StacjaDoNazwa),
                                             kSMGSArrivalStations.arg(s.StacjaOdNr, s.StacjaDoNr)}
                                     .join(QStringLiteral("\r\n")),
                                 QString());
    }
}

void TELPConverterSMGSArrival::ReadData(const THbELPPrzybycieSMGSDane& AData, const TSheet& ASheet)
{
    const THbELPPrzybycieSMGSList& L = AData.List;
    ByLine(ASheet->GetNadawca(), L.NadawcaNazwa, 0);
    ByLine(ASheet->GetOdbiorca(), L.OdbiorcaNazwa, 0);
    ByLine(ASheet->GetOswiadczeniaNadawcy(), L.OswiadczeniaNadawcy, 0);
    ByLine(ASheet->GetStacjaNadaniaNumer(), Digits(L.StacjaNadaniaNr), 0);
    ByLine(ASheet->GetStacjaNadania(), L.StacjaNadaniaNazwa, 0);
    // Number and name share this box: row 1 is kept for the number, so the name starts in row 2
    // even when there is no number.
    const Section destination = ASheet->GetStacjaPrzeznaczenia();
    destination->SetItems(1, Digits(L.StacjaPrzeznaczeniaNr));
    ByLine(destination, L.StacjaPrzeznaczeniaNazwa, 0, 2);
    ByLine(ASheet->GetPunktyGranStacje(), L.PrzejsciaGraniczne.join(QStringLiteral("\r\n")), 0);
    Wagons(L, ASheet);
    Goods(L, ASheet);
    ByLine(ASheet->GetTowarZaladowanyPrzez(), L.ZaladowanyPrzez, kRubricLoadedBy);
    ByLine(ASheet->GetTowarSposobUstalMasy(), L.SposobUstaleniaMasy, kRubricMassMethod);
    ByLine(ASheet->GetOplatyPrzewozowe(), L.OplacanieNaleznosci, kRubricPayments);
    Carriers(L, ASheet);
    ASheet->GetNumerPrzesylki()->SetItems(1, L.IdentyfikacjaNumerNadania);
    // Must stay last: Goods, Carriers and the ByLine calls with a rubric add to the collector, and
    // text added later would not reach the sheet.
    ASheet->GetArkuszDodatkowy()->SetText(FSupplementarySheet->Text());
}

// ================================================================ annex

TELPConverterSMGSArrivalEnclosure::TELPConverterSMGSArrivalEnclosure(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<TFolder>& AShtBinding)
    : TELPConverterSMGSArrivalBase(AShtBinding ? AShtBinding
                                               : IPtr<TFolder>(new TShtBindingDocumentFolderSMGS2015_Zal()),
                                   AShtSectionUtils, ASupplementarySheet)
{
}

void TELPConverterSMGSArrivalEnclosure::ReadData(const THbELPPrzybycieSMGSDane& AData, const TSheet& ASheet)
{
    ASheet->GetPrzesylkaNr()->SetItems(1, AData.List.IdentyfikacjaNumerNadania);
    const QList<THbELPPrzybycieSMGSWagon>& wagons = AData.Zalacznik.Wagony;
    const int rows = ASheet->GetWagonNumer()->MaxCount();
    if (wagons.size() > rows)
        AddWarning(0, kSMGSArrivalTooManyWagons.arg(wagons.size()).arg(rows));
    // Rows count from 1 and the list from 0; the smaller of both sizes keeps wagons[k - 1] in
    // range. With 40 wagons and 30 rows, 30 are written and the warning names 40 and 30.
    for (int k = 1; k <= std::min<int>(rows, int(wagons.size())); ++k) {
        const THbELPPrzybycieSMGSWagon& w = wagons[k - 1];
        ASheet->GetWagonNumer()->SetItems(k, w.Numer);
        ASheet->GetWagonDostawca()->SetItems(k, w.Dostawca);
        ASheet->GetWagonGranicaObc()->SetItems(k, w.GranicaObc);
        ASheet->GetWagonOsie()->SetItems(k, w.Osie);
        ASheet->GetWagonTara()->SetItems(k, w.Tara);
        ASheet->GetWagonTypCysterny()->SetItems(k, w.TypCysterny);
        // Pieces are summed here over the wagon's goods, while the net mass comes as a sum from
        // the wagon itself. A wagon without goods shows 0 pieces.
        int pieces = 0;
        QStringList opis;
        for (const THbELPPrzybycieSMGSTowar& t : w.Towary) {
            pieces += t.IloscSztukValue();
            opis << t.Opis;
        }
        FShtSectionUtils->SetTextToRight(ASheet->GetWagonLadunekIlosc(), k, QString::number(pieces), 0);
        FShtSectionUtils->SetTextToRight(ASheet->GetWagonLadunekMasa(), k, QString::number(w.TowarySumaNettoValue()), 0);
        ASheet->GetWagonOpis()->SetItems(k, QStringLiteral("%1 %2 %3").arg(w.DostawcaOpis, w.Kolej, opis.join(u' ')));
    }
}
