/*
 * Fills a CIM wagon list sheet from a shipment's XML: first the wagon rows, then the boxes for
 * stations, parties, route and issue. ReadDataWagons moves one row counter down the sheet and
 * hands it by reference to CargoRows, while the wagon, seal and goods columns are filled side by
 * side from it. Rows the sheet lacks are not written, but Put notes the furthest one in FLastRow,
 * and ReadData turns that into a single warning at the end. FLastRow and FRows therefore have to
 * be set before the first row is written.
 */
#include "enote/sheets/uELPConverterCIMEnclosure.h"
#include "enote/sheets/uELPConverterCountry.h"

using namespace ELPCIM;

namespace {
// Printed by CargoRows as an extra line below a goods description.
const QString kSensitive = QStringLiteral("Numer towaru wrażliwego/Code der empfindlichen Waren: %1");
}

TELPConverterCIMEnclosureWagon::TELPConverterCIMEnclosureWagon(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<IELPCIMBorderPointsData>& ABorderPoints,
    const TELPCIMFinders& AFinders, const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderWCIM_2006()), AShtSectionUtils,
            ASupplementarySheet, ABorderPoints, AFinders)
{
}

// Empty values return first, so they neither overwrite a cell nor count as overflow. FLastRow
// keeps the highest row that was refused; 0 means that everything fitted.
void TELPConverterCIMEnclosureWagon::Put(const Section& ASection, int ARow, const QString& AValue)
{
    if (AValue.isEmpty())
        return;
    if (ARow >= 1 && ARow <= ASection->MaxCount())
        ASection->SetItems(ARow, AValue);
    else
        FLastRow = std::max(FLastRow, ARow);
}

// ASkip keeps columns free at the right edge: in a section 8 wide, "24000" gets 3 leading blanks
// with ASkip 0 and 1 with ASkip 2.
void TELPConverterCIMEnclosureWagon::PutRight(const Section& ASection, int ARow, const QString& AValue, int ASkip)
{
    const int width = int(ASection->MaxLength(1)) - ASkip;
    Put(ASection, ARow, AValue.size() < width ? AValue.rightJustified(width, u' ') : AValue);
}

// Returns the row of the last line, or ARow - 1 for an empty list; callers use std::max or add 1
// to allow for that. Lines past the section still count, which lets FLastRow reach the full length
// of the list.
int TELPConverterCIMEnclosureWagon::PutLines(const Section& ASection, int ARow, const QStringList& ALines)
{
    for (int i = 0; i < ALines.size(); ++i)
        Put(ASection, ARow + i, ALines[i]);
    return ARow + int(ALines.size()) - 1;
}

void TELPConverterCIMEnclosureWagon::ReadData(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    // nothing is kept for a supplementary sheet here, so nothing refers to one
    TShtRestOfTextOff off(FShtSectionUtils);
    FLastRow = 0;
    FRows = ASheet->GetWagonyNumer()->MaxCount();
    if (AShipment->GetWagonsExists()) {
        ReadDataWagons(AShipment->GetWagons(), ASheet);
        ASheet->GetUwagiOpis()->SetItems(1, QStringLiteral("1"));
    }
    if (AShipment->GetShipmentBaseInfoExists())
        ReadBaseInfo(AShipment, ASheet);
    // Names both the rows needed and the rows available, for instance 120 and 90, once however
    // many values were refused.
    if (FLastRow > 0)
        AddWarning(0, kCIMWagonListTooLong.arg(FLastRow).arg(FRows));
}

void TELPConverterCIMEnclosureWagon::ReadBaseInfo(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfo();
    if (base->GetDispatchStationExists())
        ReadDataDispatchStation(base, ASheet);
    if (base->GetDestinationStationExists()) {
        IPtr<IXMLStationType> s = base->GetDestinationStation();
        const QStringList lines{s->GetAdministration().leftJustified(2, u' ') + u' ' + s->GetStationCode(),
                                ELPCIMStationName(s), s->GetSiding()};
        Section box = ASheet->GetStacjaPrzeznaczenia();
        FShtSectionUtils->MultiLineAdjustAndSetText(box, lines, box->MaxCount(), box->MaxLength(1), 1);
    }
    // The address is passed as a function so that GetAddress is called only after GetAddressExists
    // has returned true.
    auto party = [&](const Section& ABox, const QString& AName, bool AHasAddress,
                     const std::function<IPtr<IXMLAddressType>()>& AAddress) {
        QStringList lines{AName};
        if (AHasAddress) {
            IPtr<IXMLAddressType> a = AAddress();
            // The outer trimmed() removes the blank that "%1 %2" leaves when the postal code or
            // the city is empty.
            lines << a->GetStreet()
                  << QStringLiteral("%1 %2").arg(a->GetPostalCode().trimmed(), a->GetCity().trimmed()).trimmed();
        }
        FShtSectionUtils->MultiLineAdjustAndSetText(ABox, lines, ABox->MaxCount(), ABox->MaxLength(1), 1);
    };
    if (base->GetConsigneeExists()) {
        IPtr<IXMLConsigneeCustomerType> c = base->GetConsignee();
        party(ASheet->GetOdbiorca(), c->GetName(), c->GetAddressExists(), [&] { return c->GetAddress(); });
    }
    if (base->GetConsignorExists()) {
        IPtr<IXMLConsignorCustomerType> c = base->GetConsignor();
        party(ASheet->GetNadawca(), c->GetName(), c->GetAddressExists(), [&] { return c->GetAddress(); });
    }
    if (AShipment->GetRouteExists()) {
        IPtr<IXMLRouteType> route = AShipment->GetRoute();
        QStringList entries;
        for (int i = 0; i < ELPCount(route); ++i) {
            IPtr<IXMLBorderPointType> p = route->Items(i);
            // A border point without a known name is shown as administration and code, "51 0123;",
            // and one with a name as "(0123) Name;".
            const QString name = BorderPointName(p->GetCode(), p->GetAdministrationIn());
            entries << (name.isEmpty() ? QStringLiteral("%1 %2;").arg(p->GetAdministrationIn(), p->GetCode())
                                       : QStringLiteral("(%1) %2;").arg(p->GetCode(), name));
        }
        Section box = ASheet->GetDrogaPrzewozu();
        if (!entries.isEmpty())
            FShtSectionUtils->MultiLineAdjustAndSetText(box, entries, box->MaxCount(), box->MaxLength(1), 1);
    }
}

void TELPConverterCIMEnclosureWagon::ReadDataDispatchStation(const IPtr<IXMLShipmentBaseInfoType>& ABase,
                                                             const TSheet& ASheet)
{
    IPtr<IXMLStationType> s = ABase->GetDispatchStation();
    Put(ASheet->GetIdentyfikacjaKraj(), 1, s->GetAdministration());
    Put(ASheet->GetIdentyfikacjaStacja(), 1, s->GetStationCode());
    ASheet->GetIdentyfikacjaPrzewoznik()->SetItems(1, kELPCIMCarrierCode);
    QStringList lines{QStringLiteral("%1 %2").arg(s->GetAdministration(), s->GetStationCode()).trimmed(),
                      ELPCIMStationName(s)};
    // Blank lines are taken out so that a station with only a name starts on the first row; if
    // nothing is left, the box is not touched.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed().isEmpty(); }),
                lines.end());
    Section from = ASheet->GetStacjaNadania();
    if (!lines.isEmpty())
        FShtSectionUtils->MultiLineAdjustAndSetText(from, lines, from->MaxCount(), from->MaxLength(1), 1);
    Section issue = ASheet->GetWystawienieMiejsceData();
    if (ABase->GetDateOfIssueExists())
        Put(issue, 1, ABase->GetDateOfIssue());
    // Starts at row 2 because row 1 belongs to the date, which leaves MaxCount() - 1 rows for the
    // place.
    if (ABase->GetPlaceOfIssueExists())
        FShtSectionUtils->SetTextByLine(issue, ABase->GetPlaceOfIssue().trimmed(), uint16_t(issue->MaxCount() - 1), 2);
}

// ARow goes in as the row of the first line and comes back as the last row used, so the caller
// must add 1 before writing below. From ARow 5, a line with two rows of text takes 5 and 6, and
// the next starts at 7.
void TELPConverterCIMEnclosureWagon::CargoRows(const QList<const TELPConverterCargoData*>& ALines, int& ARow,
                                               const TSheet& ASheet)
{
    Section names = ASheet->GetWagonyTowarOpis();
    const uint16_t width = names->MaxLength(1);
    for (int i = 0; i < ALines.size(); ++i) {
        const TELPConverterCargoData* line = ALines[i];
        const int row = i == 0 ? ARow : ARow + 1;
        QStringList text = FShtSectionUtils->TextAdjustI(TELPConverterCargoData::GroupByOpis(*line, QString()), width, 10);
        if (!line->WrazliwyNumer.isEmpty())
            text << kSensitive.arg(line->WrazliwyNumer);
        Put(ASheet->GetWagonyTowarNHM(), row, line->NHMPozycja);
        PutRight(ASheet->GetWagonyMasaLadunku(), row, QString::number(line->Masa), 0);
        // A line without any text still occupies its row for code and mass; PutLines then returns
        // row - 1 and std::max corrects it.
        ARow = std::max(row, PutLines(names, row, text));
    }
}

// Within a wagon r moves down while first stays on its opening row, where the info column starts
// again from the top. The wagon is left with r on its last row, and the increment at the end of
// the loop opens the next one.
void TELPConverterCIMEnclosureWagon::ReadDataWagons(const IPtr<IXMLWagonsType>& AWagons, const TSheet& ASheet)
{
    Section names = ASheet->GetWagonyTowarOpis();
    Section info = ASheet->GetWagonyInformacje();
    const uint16_t d = names->MaxLength(1);
    // Info lines are written to the first of these sections but laid out over the width of all
    // three together.
    const uint16_t width =
        uint16_t(info->MaxLength(1) + ASheet->GetWagonyPrzyboryIlosc()->MaxLength(1) + ASheet->GetWagonyGranicaObc()->MaxLength(1));
    // Owns the cargo lines of wagons without units until the loop is over, because the NHM box is
    // built from them at the end.
    TELPConverterCargoDataCIM::TList nhmLines;
    int r = 1;
    for (int w = 0; w < ELPCount(AWagons); ++w) {
        IPtr<IXMLWagonType> wagon = AWagons->Items(w);
        const int first = r;
        Put(ASheet->GetWagonyNumer(), r, wagon->GetNumber());
        const int tare = ELPCIMInt([&] { return wagon->GetMass(); });
        if (tare > 0)
            PutRight(ASheet->GetWagonyMasaTara(), r, QString::number(tare), 0);

        int net = 0;
        bool rid = false;
        IPtr<IXMLCargoSpecTypeList> cargo = wagon->GetCargo();
        for (int c = 0; c < ELPCount(cargo); ++c) {
            IPtr<IXMLCargoSpecType> item = cargo->Items(c);
            // A mass that is not a number adds 0, so the other items still make up the total.
            net += ELPStrToIntDef(item->GetMassDeclareByConsignor(), 0);
            if (item->GetCommodityExists() && !item->GetCommodity()->GetRid_id().isEmpty())
                rid = true;
        }
        bool loaded = false;
        // Without a net mass neither net nor gross is written. With tare 24000 and net 30000 the
        // gross is 54000; the net is kept two columns off the right edge, while CargoRows writes
        // item masses up to the edge.
        if (net >= 1) {
            PutRight(ASheet->GetWagonyMasaLadunku(), r, QString::number(net), 2);
            PutRight(ASheet->GetWagonyMasaBrutto(), r, QString::number(tare + net), 0);
            loaded = true;
        }
        TELPConverterUTIDataCIM::TList units;
        if (ELPCount(wagon->GetUti()) > 0) {
            units = TELPConverterUTIDataCIM::ReadDataWagon(wagon, FFinders);
            // For a wagon with units the units alone decide both flags, replacing what the cargo
            // items gave.
            loaded = std::any_of(units.begin(), units.end(), [](const auto& u) { return u->PredicateLadowny(); });
            rid = std::any_of(units.begin(), units.end(), [](const auto& u) { return u->PredicateLadunekRID(); });
        }
        const QString axis = QString::number(ELPCIMInt([&] { return wagon->GetAxis(); }));
        // The side of the column tells the two cases apart: left for a loaded wagon, right for an
        // empty one.
        if (loaded)
            Put(ASheet->GetWagonyOsie(), r, axis);
        else
            PutRight(ASheet->GetWagonyOsie(), r, axis, 0);
        if (rid)
            Put(ASheet->GetWagonyTowarRID(), r, QStringLiteral("X"));

        const auto protection = TELPConverterTechnicalProtectionDataCIM::ReadDataWagon(wagon, FFinders);
        // The first protection text shares the wagon's row, and r ends one row below the last,
        // ready for the goods.
        for (const auto& t : protection)
            r = PutLines(names, r, FShtSectionUtils->TextAdjustI(t->GenerujOpis(), d, 10)) + 1;

        if (units.empty()) {
            auto lines = TELPConverterCargoDataCIM::ReadDataWagon(wagon, FFinders);
            if (!lines.empty()) {
                // Several lines start below the wagon's row, as the first one's mass would
                // otherwise go into the cell with the wagon's total. A single line shares the row,
                // and after protection texts r is already below it.
                if (lines.size() > 1 && protection.empty())
                    ++r;
                QList<const TELPConverterCargoData*> list;
                for (const auto& l : lines)
                    list << l.get();
                CargoRows(list, r, ASheet);
                // CargoRows worked on plain pointers, so ownership may move only now; the lines
                // themselves stay where they are in memory.
                for (auto& l : lines)
                    nhmLines.push_back(std::move(l));
            }
        }

        QStringList infoLines;
        const QString seals = TELPConverterCargoDataCIM::ReadSealDataWagonText(wagon);
        if (!seals.isEmpty())
            infoLines = FShtSectionUtils->TextAdjustI(seals, width, 20);
        infoLines << QStringLiteral("gr:%1").arg(wagon->GetMaxWeight());
        // The longer column decides: if the wagon starts at 10, its goods end at 11 and there are
        // three info lines, r becomes 12.
        r = std::max(r, PutLines(info, first, infoLines));

        if (!units.empty()) {
            if (protection.empty())
                ++r;
            for (size_t u = 0; u < units.size(); ++u) {
                TELPConverterUTIDataCIM& unit = *units[u];
                if (u > 0)
                    ++r;
                // Remembers the unit's opening row, since its seals go beside it in the info
                // column after r has moved on.
                const int g = r;
                const int e = unit.MasaNetto();
                Put(names, r, ELPCIMUTINumber(unit.Numer));
                Put(ASheet->GetWagonyTowarNHM(), r, unit.NHM);
                PutRight(ASheet->GetWagonyMasaLadunku(), r, QString::number(e), 0);
                PutRight(ASheet->GetWagonyMasaTara(), r, QString::number(unit.Masa), 0);
                // Gross is contents plus the unit's own mass: 20000 + 2200 = 22200.
                PutRight(ASheet->GetWagonyMasaBrutto(), r, QString::number(e + unit.Masa), 0);
                ++r;
                r = std::max(r, PutLines(names, r, FShtSectionUtils->TextAdjustI(unit.GenerujOpis(), d, 10)));
                const auto unitLines = unit.CargoList();
                if (!unitLines.isEmpty()) {
                    ++r;
                    CargoRows(unitLines, r, ASheet);
                }
                const QString unitSeals = TELPConverterSealsData().EnclosureText(unit.SealsData);
                if (!unitSeals.isEmpty())
                    r = std::max(r, PutLines(info, g, FShtSectionUtils->TextAdjustI(unitSeals, width, 20)));
            }
        }
        ++r;
    }

    QList<const TELPConverterCargoData*> all;
    for (const auto& l : nhmLines)
        all << l.get();
    // Grouping by code gives one row per distinct NHM code, however many lines carry it.
    const auto groups = ELPGroupBy(all, [](const TELPConverterCargoData* l) { return l->NHMPozycja; });
    Section nhm = ASheet->GetTowarNHM();
    // The bound on k keeps surplus codes away from Put, which would record them in FLastRow and so
    // raise the warning about the wagon rows.
    for (int k = 0; k < groups.size() && k < nhm->MaxCount(); ++k)
        Put(nhm, k + 1, groups[k].first.left(8));
}
