/*
 * Fills two sheets from one arrival record: the LP letter and the wagon enclosure. The letter lays
 * its longer texts into boxes of fixed width and collects what does not fit in the supplementary
 * sheet data, whose text is written near the end of its ReadData, once the boxes have been filled.
 * Layout goes through the shared section utilities, which hold the rest of the last layout, so a
 * rest has to be fetched before the next layout call. The enclosure writes one row per wagon and
 * warns when the form runs out of rows.
 */
#include "enote/sheets/uELPConverterCountryArrival.h"

namespace {

// Box numbers under which the letter files its leftover text in the supplementary sheet data.
constexpr int kRubricDispatch = 3;
constexpr int kRubricDestination = 5;
constexpr int kRubricConsignor = 9;
constexpr int kRubricConsignee = 10;
constexpr int kRubricCommodity = 13;
constexpr int kRubricPayments = 17;
constexpr int kRubricNotBinding = 27;

using Section = IPtr<IShtBindingDocumentSection>;

// Empty text stays empty instead of becoming a cell full of blanks, and text longer than the width
// comes back uncut.
QString LeftPadded(const QString& AText, int AWidth)
{
    return AText.isEmpty() ? AText : AText.rightJustified(AWidth, u' ');
}

// An odd blank goes to the right: "AB" in a width of 5 gets one blank before and two after. Text
// as wide as the cell or wider is returned unchanged.
QString Centred(const QString& AText, int AWidth)
{
    if (AText.size() >= AWidth)
        return AText;
    const int before = (AWidth - int(AText.size())) / 2;
    return QString(before, u' ') + AText + QString(AWidth - int(AText.size()) - before, u' ');
}

// Keeps the digits in their order and drops the rest, so "12-34 5" becomes "12345".
QString Digits(const QString& AText)
{
    QString r;
    for (QChar c : AText)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace

// ================================================================ letter

TELPConverterCountryArrival::TELPConverterCountryArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                         const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                                         const IPtr<TFolder>& AShtBinding)
    : TELPConverterCountryArrivalBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderLP()),
                                      AShtSectionUtils, ASupplementarySheet),
      FUtils(std::make_unique<TShtBindingDocumentSheetLPUtils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

// The text is laid out once as up to six lines, then the first five go out as one multi-line item.
// The rest is collected before MultiLineSetText runs, because that call does a layout of its own
// and would replace it.
void TELPConverterCountryArrival::Party(const Section& ASection, const QString& AText, int ARubric)
{
    const QStringList lines = FShtSectionUtils->TextAdjustI(AText, 40, 6);
    if (FShtSectionUtils->HasRestOfText() && !FShtSectionUtils->RestOfText().trimmed().isEmpty())
        FSupplementarySheet->Add(ARubric, FShtSectionUtils->RestOfText().trimmed(), QString());
    FShtSectionUtils->MultiLineSetText(ASection, lines.mid(0, 5), 5, 40, 1);
    // Written only when there is a sixth line; a shorter text leaves item 2 untouched.
    if (lines.size() > 5)
        ASection->SetItems(2, lines[5]);
}

void TELPConverterCountryArrival::Wagons(const THbELPPrzybycieListKrajDane& D, const TSheet& ASheet)
{
    const Section nr = ASheet->GetWagonNr();
    const int rows = nr->MaxCount();
    // the form has rows for four wagons; more are named, never written
    // under fields the form does not print
    if (D.Wagony.size() > rows)
        AddWarning(kCountryArrivalWagonsRubric, kCountryArrivalTooManyWagons.arg(D.Wagony.size()).arg(rows));
    const Section masa = ASheet->GetWagonMasa();
    const Section granica = ASheet->GetWagonGranicaObciazenia();
    const Section osie = ASheet->GetWagonOsie();
    const Section nadawcy = ASheet->GetTowarMasaNadawcy();
    const Section kolei = ASheet->GetTowarMasaKolei();
    // Rows count from 1 and the wagon list from 0. The smaller of the two sizes ends the loop, so
    // surplus wagons get the warning above and no row.
    for (int k = 1; k <= std::min<int>(rows, int(D.Wagony.size())); ++k) {
        const THbELPPrzybycieListKrajWagonDane& w = D.Wagony[k - 1];
        nr->SetItems(k, w.Numer);
        // Strips the leading marks in whatever order they come, so "S-24500" is written as
        // "24500"; an "S" or a dash further on stays.
        QString tara = w.Tara;
        while (!tara.isEmpty() && (tara[0] == u'S' || tara[0] == u'-'))
            tara.remove(0, 1);
        masa->SetItems(k, LeftPadded(tara, masa->MaxLength(k)));
        // Only the commas go, not the digits after them: "24,5" is written as "245".
        granica->SetItems(k, QString(w.GranicaObc).remove(u','));
        osie->SetItems(k, LeftPadded(w.LiczbaOsi, osie->MaxLength(k)));
        nadawcy->SetItems(k, LeftPadded(w.TowarMasaNadawcy, nadawcy->MaxLength(k)));
        kolei->SetItems(k, LeftPadded(w.TowarMasaKolei, kolei->MaxLength(k)));
    }
    // This has to follow the loop, because it replaces the number and mass just written in row 1.
    // The two cells read on as one phrase, "wg załącznik" followed by "a". Neither of the two tare
    // fields is marked in this case.
    if (D.Zalacznik) {
        ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QStringLiteral("4"));
        ASheet->GetWagonyLiczbaLiniiUTI()->SetItems(1, QStringLiteral("0"));
        nr->SetItems(1, QStringLiteral("wg załącznik"));
        masa->SetItems(1, QStringLiteral("a"));
    } else if (D.WagonyTaraSprawdzona) {
        // Exactly one of the two tare fields gets the crosses on a letter without an enclosure,
        // and the flag puts them in the field named for the other case.
        ASheet->GetWagonTaraZBelki()->SetItems(1, QStringLiteral("XXXX"));
    } else {
        ASheet->GetWagonTaraSprawdzona()->SetItems(1, QStringLiteral("XXXX"));
    }
}

// The two agreement numbers and the payer's number are written as they stand; the three marks go
// through the lambda, which splits them at the width of their item.
void TELPConverterCountryArrival::Payments(const THbELPPrzybycieListKrajDane& D, const TSheet& ASheet)
{
    const Section p = ASheet->GetPlatnosci();
    // a mark gets what fits; only the rest goes to the supplementary sheet
    auto mark = [&](int AItem, const QString& AText) {
        const int width = p->MaxLength(AItem);
        // With a width of 10, a text of 25 characters leaves 10 in the box and sends 15 to the
        // supplementary sheet. A remainder of blanks alone is dropped.
        p->SetItems(AItem, AText.left(width));
        const QString rest = AText.mid(width).trimmed();
        if (!rest.isEmpty())
            FSupplementarySheet->Add(kRubricPayments, rest, QString());
    };
    p->SetItems(1, D.OplatyNadawcaUmowaNr);
    mark(2, D.OplatyNadawca);
    mark(3, D.OplatyOdbiorca);
    p->SetItems(4, D.OplatyOdbiorcaUmowaNr);
    p->SetItems(5, D.OplatyPlatnikNumer);
    mark(6, D.OplatyPlatnik);
}

// Fills the letter box by box. The boxes share one layout helper and one collector, so each rest
// is handled next to its own layout and the collector is read out only after the last box that can
// add to it.
void TELPConverterCountryArrival::ReadData(const THbELPPrzybycieListKrajDane& D, const TSheet& ASheet)
{
    ASheet->GetDrogaPrzewozu()->SetItems(1, D.DrogaPrzewozu);
    ASheet->GetPrzesylkaRodzaj()->SetItems(1, D.PrzesylkaRodzaj);

    const Section dispatch = ASheet->GetStacjaNadania();
    dispatch->SetItems(1, D.StacjaNadaniaNumer);
    std::unique_ptr<TStringList> name = FShtSectionUtils->TextAdjust(D.StacjaNadaniaNazwa, 15, 2);
    // Fetched now because MultiLineSetText below lays text out again and changes the stored rest.
    const QString nameRest = FShtSectionUtils->HasRestOfText() ? FShtSectionUtils->RestOfText().trimmed() : QString();
    QStringList lines = name->ToStringList().mid(0, 2);
    // The name is padded to two lines so that the dispatch number lands on the third: a name of
    // one line gives name, blank, number.
    while (lines.size() < 2)
        lines << QString();
    lines << D.NumerNadania;
    FShtSectionUtils->MultiLineSetText(dispatch, lines, uint16_t(lines.size()), 15, 2);
    if (!nameRest.isEmpty())
        FSupplementarySheet->Add(kRubricDispatch, nameRest, QString());

    ASheet->GetWagonyZaladowano()->SetItems(1, D.MiejsceLadowaniaTory);
    ASheet->GetWagonyZaladowano()->SetItems(2, D.MiejsceLadowaniaBocznica);

    const Section destination = ASheet->GetStacjaPrzeznaczenia();
    // Item 1 is one long field holding three printed lines, so a length of 90 makes lines of 30
    // characters.
    const int third = destination->MaxLength(1) / 3;
    if (FShtSectionUtils->MultiLineSetText(destination, D.StacjaPrzeznaczeniaNazwa, 3, uint16_t(third), 1) &&
        !FShtSectionUtils->RestOfText().trimmed().isEmpty())
        FSupplementarySheet->Add(kRubricDestination, FShtSectionUtils->RestOfText().trimmed(), QString());
    destination->SetItems(2, D.StacjaPrzeznaczeniaBocznica);

    const Section statistics = ASheet->GetWagonyStatystyka();
    statistics->SetItems(3, D.Statystyka);
    // the consignor's rest was cut and lost: it goes to the supplementary sheet too
    Party(ASheet->GetNadawca(), D.NadawcaDane, kRubricConsignor);
    ASheet->GetNadawca()->SetItems(3, D.NadawcaRegon);
    Party(ASheet->GetOdbiorca(), D.OdbiorcaDane, kRubricConsignee);
    statistics->SetItems(1, D.WagonyIlosc);

    Wagons(D, ASheet);

    const Section commodity = ASheet->GetTowarNazwa();
    // The layout is limited to the rows and width the box has, and what lies beyond them is
    // collected before the lines are written.
    const QStringList goods = FShtSectionUtils->TextAdjustI(D.TowarNazwa, commodity->MaxLength(1), commodity->MaxCount());
    if (FShtSectionUtils->HasRestOfText() && !FShtSectionUtils->RestOfText().trimmed().isEmpty())
        FSupplementarySheet->Add(kRubricCommodity, FShtSectionUtils->RestOfText().trimmed(), QString());
    FShtSectionUtils->SetTextByLine(commodity, goods.mid(0, commodity->MaxCount()), 0, 1);
    ASheet->GetTowarPozycja()->SetItems(1, D.TowarPozycja);
    ASheet->GetTowarInfo()->SetItems(1, D.TowarRID);

    Payments(D, ASheet);
    // The statements writer was built with this converter's warnings and supplementary data, so
    // what it reports ends up with the letter's own.
    FUtils->WpiszOswiadczenia(ASheet, D.OswiadczeniaNadawcy);
    if (!D.OswiadczeniaNadawcyNWP.isEmpty()) {
        QString rest = FShtSectionUtils->SetTextByLine(ASheet->GetOswiadczeniaNWK(), D.OswiadczeniaNadawcyNWP, 0, 1);
        // Text can be left in two places, in the helper's rest and in the returned string; both
        // are joined into a single entry for the box.
        if (FShtSectionUtils->HasRestOfText())
            rest = (FShtSectionUtils->RestOfText() + u' ' + rest).trimmed();
        if (!rest.trimmed().isEmpty())
            FSupplementarySheet->Add(kRubricNotBinding, rest.trimmed(), QString());
    }
    // Must stay behind the boxes above: an entry added to the collector after this line would not
    // appear on the sheet.
    ASheet->GetArkuszUzupelniajacy()->SetText(FSupplementarySheet->Text());
    ASheet->GetKodBDO()->SetItems(1, kCountryArrivalBDO);
}

// ================================================================ enclosure

TELPConverterCountryArrivalEnclosure::TELPConverterCountryArrivalEnclosure(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<TFolder>& AShtBinding)
    : TELPConverterCountryArrivalBase(AShtBinding ? AShtBinding
                                                  : IPtr<TFolder>(new TShtBindingDocumentFolderLP_ZAL2002()),
                                      AShtSectionUtils, ASupplementarySheet)
{
}

// Writes the references to the letter first, then one row per enclosure wagon, with the same index
// j in each column.
void TELPConverterCountryArrivalEnclosure::ReadData(const THbELPPrzybycieListKrajDane& D, const TSheet& ASheet)
{
    ASheet->GetListStacjaNadaniaZarzad()->SetItems(1, D.ZalacznikSymbol);
    ASheet->GetListStacjaNadaniaNr()->SetItems(1, Digits(D.ZalacznikStacjaNadaniaNumer));
    // The part after the first dash is taken, "123-4567" giving "4567"; a number without a dash
    // leaves the field empty.
    const qsizetype dash = D.ZalacznikNumerNadania.indexOf(u'-');
    ASheet->GetListNadanieNr()->SetItems(1, dash < 0 ? QString() : D.ZalacznikNumerNadania.mid(dash + 1));
    const Section nr = ASheet->GetWagonNr();
    for (int j = 1; j <= D.ZalacznikWagony.size(); ++j) {
        // Tested inside the loop so that the rows that fit are filled first; the warning is then
        // added once and the loop ends.
        if (j > nr->MaxCount()) {
            AddWarning(kCountryArrivalEnclosureSection,
                       kCountryArrivalTooManyWagons.arg(D.ZalacznikWagony.size()).arg(nr->MaxCount()));
            break;
        }
        const THbELPPrzybycieListKrajZalacznikWagon& l = D.ZalacznikWagony[j - 1];
        nr->SetItems(j, l.Wagon.Numer);
        QString t = l.Wagon.Tara;
        // "S-24500" is split into the kind "S" and the mass "24500". Without a dash the whole text
        // is the mass and the kind is not written.
        const qsizetype at = t.indexOf(u'-');
        if (at >= 0) {
            ASheet->GetWagonMasaRodzaj()->SetItems(j, t.left(at));
            t = t.mid(at + 1);
        }
        FShtSectionUtils->SetTextToRight(ASheet->GetWagonMasa(), j, t, 0);
        const Section granica = ASheet->GetWagonGranicaObciazenia();
        // The empty case is handled apart because Centred would turn an empty text into a full
        // width of blanks.
        granica->SetItems(j, l.Wagon.GranicaObc.isEmpty() ? QString() : Centred(l.Wagon.GranicaObc, granica->MaxLength(j)));
        FShtSectionUtils->SetTextToRight(ASheet->GetWagonOsie(), j, l.Wagon.LiczbaOsi, 0);
        ASheet->GetTowarPozycja()->SetItems(j, l.TowarPozycja);
        FShtSectionUtils->SetTextToRight(ASheet->GetTowarMasaNadawcy(), j, l.Wagon.TowarMasaNadawcy, 0);
        FShtSectionUtils->SetTextToRight(ASheet->GetTowarMasaKolei(), j, l.Wagon.TowarMasaKolei, 0);
        FShtSectionUtils->SetTextToRight(ASheet->GetWagonPostanowieniaTaryfowe(), j, l.PostanowieniaTaryfowe, 0);
        ASheet->GetWagonPrzyboryNazwa()->SetItems(j, l.Przybor.Nazwa);
        ASheet->GetWagonPrzyboryCecha()->SetItems(j, l.Przybor.Cecha);
        ASheet->GetWagonPrzyboryNr()->SetItems(j, l.Przybor.Numer);
        ASheet->GetWagonPrzyborySymbol()->SetItems(j, l.Przybor.Symbol);
        ASheet->GetWagonPrzyboryLiczba()->SetItems(j, l.Przybor.Liczba);
        ASheet->GetWagonPrzyboryMasa()->SetItems(j, l.Przybor.Masa);
        ASheet->GetWagonUwagi()->SetItems(j, l.Uwagi);
        ASheet->GetWagonOpis()->SetItems(j, l.TowarNazwa);
    }
}
