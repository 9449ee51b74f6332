/*
 * Fills the two domestic enclosures, one listing wagons with their loading accessories and one
 * listing wagons with their UTI units, from the shipment XML. Both limit the wagons to the rows of
 * the form, share the basic wagon columns and write the header last. The wagon enclosure merges
 * protections and seals into records; a second record is composed as fixed-width text inside the
 * description cell, which shortens the room for the commodity through a width kept as a member.
 * The UTI enclosure instead computes running indexes for units and goods lines from the wagon's
 * row.
 */
#include "enote/sheets/uELPConverterCountryEnclosure.h"
#include "framework/HbNumUtils.h"
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"
#include <QLocale>

using namespace ELPCountry;
using Section = IPtr<IShtBindingDocumentSection>;

namespace {

// A null list counts as empty, which lets the callers loop or compare without a null test of their
// own.
template <class L>
int CountOf(const IPtr<L>& AList)
{
    return AList ? AList->Count() : 0;
}

// Used for warning texts; the sheet cells take the wagon number as it stands in the shipment.
QString WagonText(const QString& ANumber) { return FormatTruckNum(ANumber, nkPKP, QString(), true); }

// The getter is passed as a function so that it runs inside the try block. A value that cannot be
// read then shows as AOk false with empty text, and the rest of the row is still written.
QString IntTextOrEmpty(const std::function<int32_t()>& AGet, bool& AOk)
{
    try {
        AOk = true;
        return QString::number(AGet());
    } catch (const Exception&) {
        AOk = false;
        return QString();
    }
}

// Steps common to the rows of both enclosures: number, mass, tare kind, axles, load limit.
template <class TSheet>
void WriteWagonColumns(const IPtr<IXMLWagonType>& AWagon, int ARow, const IPtr<TSheet>& ASheet)
{
    ASheet->GetWagonNr()->SetItems(ARow, AWagon->GetNumber());
    bool ok = false;
    if (AWagon->GetMassExists()) {
        // A mass that cannot be read leaves its cell untouched; a readable one is padded on the
        // left to the cell's width.
        const QString mass = IntTextOrEmpty([&] { return AWagon->GetMass(); }, ok);
        if (ok)
            ASheet->GetWagonMasa()->SetItems(ARow, mass.rightJustified(ASheet->GetWagonMasa()->MaxLength(ARow), u' '));
    }
    // The comparison ignores letter case, so "t" counts as "T"; any other value leaves the kind
    // unwritten.
    if (AWagon->GetTareByClient().toUpper() == QStringLiteral("T"))
        ASheet->GetWagonMasaRodzaj()->SetItems(ARow, QStringLiteral("S"));
    if (AWagon->GetAxisExists()) {
        const QString axes = IntTextOrEmpty([&] { return AWagon->GetAxis(); }, ok);
        // Zero and negative axle counts are left out like an unreadable one.
        if (ok && axes.toInt() > 0)
            ASheet->GetWagonOsie()->SetItems(ARow, axes.rightJustified(ASheet->GetWagonOsie()->MaxLength(ARow), u' '));
    }
    if (AWagon->GetMaxWeightExists())
        ASheet->GetWagonGranicaObciazenia()->SetItems(ARow, AWagon->GetMaxWeight());
}

// Each level is tested for existence before it is opened, so an absent consignee or station only
// leaves its own cells unwritten.
template <class TSheet>
void WriteHeader(const TELPCountryShipment& AShipment, const IPtr<TSheet>& ASheet)
{
    if (!AShipment->GetShipmentBaseInfoExists())
        return;
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfo();
    if (base->GetConsigneeExists() && base->GetConsignee()->GetNameExists())
        ASheet->GetListOdbiorca()->SetItems(1, base->GetConsignee()->GetName());
    if (base->GetDestinationStationExists() && base->GetDestinationStation()->GetStationNameExists())
        ASheet->GetListStacjaPrzeznaczenia()->SetItems(1, base->GetDestinationStation()->GetStationName());
    if (base->GetDispatchStationExists()) {
        IPtr<IXMLStationType> st = base->GetDispatchStation();
        if (st->GetAdministrationExists())
            ASheet->GetListStacjaNadaniaZarzad()->SetItems(1, st->GetAdministration());
        if (st->GetStationCodeExists())
            ASheet->GetListStacjaNadaniaNr()->SetItems(1, st->GetStationCode());
    }
}

// The number of wagons an enclosure can show; the rest is named in a warning.
int RowsShown(int AWagons, int ARows, QList<TELPConverterWarning>& AWarnings)
{
    if (AWagons <= ARows)
        return AWagons;
    // With 45 wagons and 40 rows this warns with both numbers and returns 40, which bounds the
    // caller's loop.
    AWarnings.append(TELPConverterWarning::Create(kELPEnclosureTooManyWagons.arg(AWagons).arg(ARows), 0));
    return ARows;
}

// The result has exactly AWidth characters: "abc" in 5 gains two blanks, "abcdef" in 4 becomes
// "abcd". The composed description line relies on this exact length.
QString Fit(const QString& AText, int AWidth) { return AText.leftJustified(AWidth, u' ', true); }

} // namespace

// Whole masses are written without a decimal, others with exactly one. The rounding is done on the
// raw integer, so no floating-point error enters.
QString TELPConverterTechnProtData::MassText() const
{
    if (Mass.Raw() % Currency::Scale == 0)
        return QString::number(Mass.Raw() / Currency::Scale);
    // one decimal, halves away from zero
    const int64_t raw = Mass.Raw();
    // The constants fit a raw value of 10000 per unit: 1.25 is 12500, plus 500 is 13000, which
    // gives 13 tenths, shown as 1 and 3 around the decimal sign. Subtracting for negative values
    // makes -1.25 round to -1.3.
    const int64_t tenths = (raw >= 0 ? raw + 500 : raw - 500) / 1000;
    const QString digits = QString::number(std::abs(tenths) / 10) + QLocale().decimalPoint() +
                           QString::number(std::abs(tenths) % 10);
    // The sign follows the rounded value, so a tiny negative mass that rounds to nothing carries
    // no minus.
    return tenths < 0 ? u'-' + digits : digits;
}

// ---------------------------------------------------------------- wagon enclosure

TELPConverterCountryEnclosureWagon::TELPConverterCountryEnclosureWagon(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderLP_ZAL2002()), AShtSectionUtils,
            ASupplementarySheet, kELPCountryRestOfTextSuffix)
{
}

TELPConverterCountryEnclosureWagon::TELPConverterCountryEnclosureWagon(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils, const QString& ASupplementarySheetId)
    : TELPConverterCountryEnclosureWagon(AShtSectionUtils, GetSupplementarySheetData(ASupplementarySheetId))
{
}

// Marks the form as having two accessory lines and narrows the commodity part of the description.
// The width is worked out from the cell lengths, not from its present value, so a second call
// changes nothing.
void TELPConverterCountryEnclosureWagon::TwoLineMode(const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet)
{
    ASheet->GetFormularzPrzybory2Linia()->SetItems(1, QStringLiteral("X"));
    // What remains is the description's length less the seven columns repeated beneath it: with
    // 100 for the description, 50 for the six accessory columns and 10 for the remarks, 40 are
    // left.
    FTowarMaxLength = uint16_t(ASheet->GetWagonOpis()->MaxLength(1) - ASheet->GetWagonPrzyboryCecha()->MaxLength(1) -
                               ASheet->GetWagonPrzyboryLiczba()->MaxLength(1) -
                               ASheet->GetWagonPrzyboryMasa()->MaxLength(1) -
                               ASheet->GetWagonPrzyboryNazwa()->MaxLength(1) - ASheet->GetWagonPrzyboryNr()->MaxLength(1) -
                               ASheet->GetWagonPrzyborySymbol()->MaxLength(1) - ASheet->GetWagonUwagi()->MaxLength(1));
}

// Sets the widths first, then the form's mode, then the rows, since ReadWagon cuts the commodity
// text by the width valid at that moment.
void TELPConverterCountryEnclosureWagon::ReadData(const TELPCountryShipment& AShipment,
                                                  const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet)
{
    // Set anew for each sheet, because TwoLineMode may have narrowed it during an earlier call.
    FTowarMaxLength = ASheet->GetWagonOpis()->MaxLength(1);
    FWagonOpisUwagaPos = uint16_t(FTowarMaxLength - ASheet->GetWagonUwagi()->MaxLength(1));
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagonsExists() ? AShipment->GetWagons() : nullptr;
    // One wagon with several protections switches the whole form, so the list is searched before
    // the first row is written. Seals are not counted here; ReadAccessories makes the switch when
    // they bring a second record.
    for (int w = 0; w < CountOf(wagons); ++w)
        if (CountOf(wagons->Items(w)->GetTechnicalProtection()) > 1) {
            TwoLineMode(ASheet);
            break;
        }
    const int rows = RowsShown(CountOf(wagons), ASheet->GetWagonNr()->MaxCount(), *FWarnings);
    for (int w = 0; w < rows; ++w)
        ReadWagon(wagons->Items(w), w + 1, ASheet);
    WriteHeader(AShipment, ASheet);
}

// Only the first cargo item reaches the row, and a longer list is named in a warning. Accessories
// come last because they may rework the description written here.
void TELPConverterCountryEnclosureWagon::ReadWagon(const IPtr<IXMLWagonType>& AWagon, int ARow,
                                                   const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet)
{
    WriteWagonColumns(AWagon, ARow, ASheet);
    IPtr<IXMLCargoSpecTypeList> cargo = AWagon->GetCargo();
    const int cargoCount = CountOf(cargo);
    if (cargoCount == 0)
        return;
    if (cargoCount > 1)
        AddWarning(0, QStringLiteral("Wagon: %1 zawiera %2. Wpisano pierwszy towar z listy.")
                          .arg(WagonText(AWagon->GetNumber()),
                               FormatInt(cargoCount, QStringLiteral("towar"), QStringLiteral("towary"),
                                         QStringLiteral("towarów"))));
    IPtr<IXMLCargoSpecType> first = cargo->Items(0);
    if (first->GetCommodityExists()) {
        IPtr<IXMLCommodityType> commodity = first->GetCommodity();
        ASheet->GetTowarPozycja()->SetItems(ARow, commodity->GetNHM());
        const QString text = ELPCommodityText(commodity);
        // Split at the current commodity width: with 40, a text of 55 characters puts 40 here and
        // 15 in the additional description.
        ASheet->GetWagonOpis()->SetItems(ARow, text.left(FTowarMaxLength));
        if (text.size() > FTowarMaxLength)
            ASheet->GetWagonOpisDodatkowy()->SetItems(ARow, text.mid(FTowarMaxLength));
    }
    if (first->GetMassDeclareByConsignorExists()) {
        Section mass = ASheet->GetTowarMasaNadawcy();
        mass->SetItems(ARow, QString::number(ELPStrToIntDef(first->GetMassDeclareByConsignor(), 0))
                                 .rightJustified(mass->MaxLength(ARow), u' '));
    }
    const int protections = CountOf(AWagon->GetTechnicalProtection());
    if (protections > 2)
        AddWarning(0, QStringLiteral("Wagon: %1 zawiera %2. Wpisano dwa pierwsze przybory z listy.")
                          .arg(WagonText(AWagon->GetNumber()),
                               FormatInt(protections, QStringLiteral("przybór ładunkowy"),
                                         QStringLiteral("przybory ładunkowe"), QStringLiteral("przyborów ładunkowych"))));
    // Seals alone are reason enough, as they are shown as accessories too.
    if (protections > 0 || CountOf(AWagon->GetSeal()) > 0)
        ReadAccessories(AWagon, ARow, ASheet);
}

// Works in three steps: protections and then seals are turned into entries of one kind, like
// entries are merged into records, and the records are written. The first record uses the
// accessory columns, the second the description line, and with more than two records and a seal
// present the numbers of the last go to the remarks.
void TELPConverterCountryEnclosureWagon::ReadAccessories(const IPtr<IXMLWagonType>& AWagon, int ARow,
                                                         const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet)
{
    QList<TELPConverterTechnProtData> entries;
    IPtr<IXMLTechnicalProtectionTypeList> items = AWagon->GetTechnicalProtection();
    for (int i = 0; i < CountOf(items); ++i) {
        IPtr<IXMLTechnicalProtectionType> t = items->Items(i);
        TELPConverterTechnProtData e;
        e.Kind = tpkProtection;
        e.ProtectionCode = t->GetProtectionCode();
        e.Name = t->GetName();
        e.Marking = t->GetMarking();
        double mass = 0;
        // A mass that is empty or no number counts as zero, so the entry still takes part in
        // merging and sums.
        e.Mass = ELPStrToDecimal(t->GetMass(), mass) ? Currency::FromDouble(mass) : Currency();
        e.Amount = ELPStrToIntDef(t->GetAmount(), 0);
        // An empty number is not added, which keeps blank members out of the joined numbers text.
        if (!t->GetNumber().isEmpty())
            e.Numbers << t->GetNumber();
        entries << e;
    }
    const int sealCount = CountOf(AWagon->GetSeal());
    for (int i = 0; i < sealCount; ++i) {
        IPtr<IXMLSealType> s = AWagon->GetSeal()->Items(i);
        TELPConverterTechnProtData e;
        e.Kind = tpkSeal;
        // The fixed name and marking, with no code set, make the seals alike, so they merge with
        // one another as long as their numbers fit the column.
        e.Name = QStringLiteral("plomba");
        e.Marking = QStringLiteral("plomba klienta");
        e.Amount = ELPStrToIntDef(s->GetNumber(), 0);
        if (!s->GetSigns().isEmpty())
            e.Numbers << s->GetSigns();
        entries << e;
    }

    const int numbersWidth = ASheet->GetWagonPrzyboryNr()->MaxLength(ARow);
    const QLocale locale;
    QList<TELPConverterTechnProtData> records;
    for (const TELPConverterTechnProtData& e : entries) {
        auto same = [&](const TELPConverterTechnProtData& r) {
            // Code, name and marking are compared without regard to letter case. The joined
            // numbers must also fit the column, with one character counted for the separator: in a
            // width of 15, two numbers of 6 take 13 and merge, while a third would need 20 and
            // starts a new record.
            return locale.toLower(r.ProtectionCode) == locale.toLower(e.ProtectionCode) &&
                   locale.toLower(r.Name) == locale.toLower(e.Name) &&
                   locale.toLower(r.Marking) == locale.toLower(e.Marking) &&
                   r.NumbersText().size() + 1 + e.NumbersText().size() <= numbersWidth;
        };
        auto it = std::find_if(records.begin(), records.end(), same);
        // Appending may move the list's storage, so the iterator must not be used afterwards; the
        // loop goes straight on.
        if (it == records.end()) {
            records << e;
            continue;
        }
        // Adding the raw integers keeps the sum exact.
        it->Mass = Currency::FromRaw(it->Mass.Raw() + e.Mass.Raw());
        it->Amount += e.Amount;
        it->Numbers << e.Numbers;
        // These can differ from the record's texts only in letter case, and the spelling of the
        // latest entry wins.
        it->ProtectionCode = e.ProtectionCode;
        it->Name = e.Name;
        it->Marking = e.Marking;
    }
    if (records.isEmpty())
        return;
    // Reached with the switch already made when some wagon has several protections; the
    // description is then within the narrower width and nothing has to be moved.
    if (records.size() > 1) {
        TwoLineMode(ASheet);
        // A commodity text written before the switch keeps its characters:
        // those beyond the shorter commodity part go to the additional description.
        const QString opis = ASheet->GetWagonOpis()->GetItems(ARow);
        if (opis.size() > FTowarMaxLength) {
            // The cut part goes in front of what the additional description already holds, so the
            // text reads on in order. With 120 characters, a full width of 100 and a narrowed one
            // of 40, the cell keeps 40 and the 60 cut off precede the 20 written before.
            ASheet->GetWagonOpisDodatkowy()->SetItems(
                ARow, opis.mid(FTowarMaxLength) + ASheet->GetWagonOpisDodatkowy()->GetItems(ARow));
            ASheet->GetWagonOpis()->SetItems(ARow, opis.left(FTowarMaxLength));
        }
    }

    const TELPConverterTechnProtData& r1 = records[0];
    ASheet->GetWagonPrzyborySymbol()->SetItems(ARow, r1.ProtectionCode);
    ASheet->GetWagonPrzyboryNazwa()->SetItems(ARow, r1.Name);
    ASheet->GetWagonPrzyboryLiczba()->SetItems(ARow, QString::number(r1.Amount));
    ASheet->GetWagonPrzyboryMasa()->SetItems(ARow, r1.MassText());
    ASheet->GetWagonPrzyboryNr()->SetItems(ARow, r1.NumbersText());
    ASheet->GetWagonPrzyboryCecha()->SetItems(ARow, r1.Marking);

    // The second record has no cells of its own. Its values are set into the description line at
    // fixed positions, behind the commodity part.
    if (records.size() > 1) {
        const TELPConverterTechnProtData& r2 = records[1];
        int total = FTowarMaxLength;
        QString line = Fit(ASheet->GetWagonOpis()->GetItems(ARow), total);
        auto append = [&](const QString& AText, const Section& AColumn, bool ARight) {
            const int w = AColumn->MaxLength(ARow);
            // The target length grows by the column's width before fitting, so each value starts
            // where its column starts and an overlong one is cut instead of pushing the next
            // aside.
            total += w;
            line = Fit(line + (ARight ? AText.rightJustified(w, u' ') : AText), total);
        };
        // The order of these calls sets the order of the columns in the line. With widths of 40
        // for the commodity and 50 for the six columns the line ends at 90, where the remarks part
        // begins.
        append(r2.Name.trimmed(), ASheet->GetWagonPrzyboryNazwa(), false);
        append(r2.Marking.trimmed(), ASheet->GetWagonPrzyboryCecha(), false);
        append(r2.NumbersText(), ASheet->GetWagonPrzyboryNr(), false);
        append(r2.ProtectionCode, ASheet->GetWagonPrzyborySymbol(), false);
        append(QString::number(r2.Amount), ASheet->GetWagonPrzyboryLiczba(), true);
        append(r2.MassText(), ASheet->GetWagonPrzyboryMasa(), true);
        ASheet->GetWagonOpis()->SetItems(ARow, line);
    }

    if (records.size() > 2 && sealCount > 0) {
        const QString remark = QStringLiteral("PL:%1").arg(records.last().NumbersText());
        // Taken from the last record because seals are added after the protections.
        const QStringList lines =
            THbTextDivide::DivideAproxToArray(remark, ASheet->GetWagonUwagi()->MaxLength(ARow), 0, 0, 0);
        if (!lines.isEmpty())
            ASheet->GetWagonUwagi()->SetItems(ARow, lines[0]);
        // The second line of the remark continues in the description, which is first brought to
        // the position where the remarks part starts: 90 for a description of 100 and remarks of
        // 10.
        if (lines.size() > 1)
            ASheet->GetWagonOpis()->SetItems(ARow, Fit(ASheet->GetWagonOpis()->GetItems(ARow), FWagonOpisUwagaPos) +
                                                       lines[1]);
    }
}

// ---------------------------------------------------------------- UTI enclosure

TELPConverterCountryEnclosureUTI::TELPConverterCountryEnclosureUTI(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet, const IPtr<INHMNameFinder>& ANHMNameFinder,
    const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderLP_ZalUTI()), AShtSectionUtils,
            ASupplementarySheet, kELPCountryRestOfTextSuffix),
      FNHMNameFinder(ANHMNameFinder)
{
}

// The name finder is looked up without being required; ReadWagon tests it for null and then leaves
// the name out.
TELPConverterCountryEnclosureUTI::TELPConverterCountryEnclosureUTI(
    const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils, const QString& ASupplementarySheetId)
    : TELPConverterCountryEnclosureUTI(AShtSectionUtils, GetSupplementarySheetData(ASupplementarySheetId),
                                       ServiceLocator::TryGetService<INHMNameFinder>())
{
}

// The same frame as in the wagon enclosure, but without a form mode to settle before the rows.
void TELPConverterCountryEnclosureUTI::ReadData(const TELPCountryShipment& AShipment,
                                                const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet)
{
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagonsExists() ? AShipment->GetWagons() : nullptr;
    const int rows = RowsShown(CountOf(wagons), ASheet->GetWagonNr()->MaxCount(), *FWarnings);
    for (int w = 0; w < rows; ++w)
        ReadWagon(wagons->Items(w), w + 1, ASheet);
    WriteHeader(AShipment, ASheet);
}

// Writes the wagon's own columns and seals, then either its plain cargo or its units. Units and
// goods lines lie in sections that run through all wagons, so their places are computed from ARow.
void TELPConverterCountryEnclosureUTI::ReadWagon(const IPtr<IXMLWagonType>& AWagon, int ARow,
                                                 const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet)
{
    WriteWagonColumns(AWagon, ARow, ASheet);
    const TELPSealsDictionary seals = TELPConverterSealsDataCountry::ReadSealDataWagon(AWagon);
    if (!seals.isEmpty())
        ASheet->GetWagonPlomby()->SetItems(ARow, TELPConverterSealsDataCountry().EnclosureText(seals));

    IPtr<IXMLUTITypeList> units = AWagon->GetUti();
    // A wagon without units is shown with its first cargo item in the wagon's own goods cells, and
    // the unit sections are left alone.
    if (CountOf(units) == 0) {
        IPtr<IXMLCargoSpecTypeList> cargo = AWagon->GetCargo();
        if (CountOf(cargo) > 0) {
            IPtr<IXMLCargoSpecType> first = cargo->Items(0);
            ASheet->GetWagonTowarMasa()->SetItems(ARow, first->GetMassDeclareByConsignor());
            if (first->GetCommodityExists()) {
                ASheet->GetWagonTowarNHMNumer()->SetItems(ARow, first->GetCommodity()->GetNHM());
                ASheet->GetWagonTowarNHMNazwa()->SetItems(ARow, ELPCommodityText(first->GetCommodity()));
            }
        }
        return;
    }
    // The limit keeps a wagon inside its own block of unit rows; one more unit would land in the
    // block of the next wagon.
    const int shown = std::min(CountOf(units), kLPZalUTIUnitsPerWagon);
    for (int n = 0; n < shown; ++n) {
        IPtr<IXMLUTIType> unit = units->Items(n);
        // The one-based place in the unit section. If a wagon had 2 units, the second unit (n = 1)
        // of row 3 would get 2 * 2 + 1 + 1 = 6.
        const int u = kLPZalUTIUnitsPerWagon * (ARow - 1) + n + 1;
        // The first character of the kind is put before the number; an empty kind leaves the
        // number alone.
        ASheet->GetWagonUTINumer()->SetItems(u, unit->GetKind().left(1) + unit->GetNumber());
        ASheet->GetWagonUTIMasa()->SetItems(u, unit->GetMass());
        ASheet->GetWagonUTINumerNHM()->SetItems(u, unit->GetCode());
        IPtr<IXMLCargoUTISpecTypeList> cargo = unit->GetCargo();
        const int cargoCount = CountOf(cargo);
        if (cargoCount == 0) {
            QString name;
            // With no cargo to name, the unit's own code is looked up, and the cell is written
            // only when a name is found.
            if (FNHMNameFinder && FNHMNameFinder->FindNameByNumber(unit->GetCode(), name, 1))
                ASheet->GetWagonUTITowarNHMNazwa()->SetItems(u, name);
        }
        for (int k = 1; k <= cargoCount; ++k) {
            IPtr<IXMLCargoUTISpecType> item = cargo->Items(k - 1);
            IPtr<IXMLCommodityUTIType> commodity = item->GetCommodityExists() ? item->GetCommodity() : nullptr;
            // The first item belongs in the unit's own cells, so it skips the goods lines and the
            // index computed below.
            if (k == 1) {
                if (commodity) {
                    ASheet->GetWagonUTITowarNHMNumer()->SetItems(u, commodity->GetNHM());
                    ASheet->GetWagonUTITowarNHMNazwa()->SetItems(u, ELPCommodityText(commodity));
                }
                ASheet->GetWagonUTITowarMasa()->SetItems(u, item->GetMassDeclaredByConsignor());
                continue;
            }
            // The first item does not use a goods line, so a unit can show one item more than it
            // has lines, which is the number the warning gives.
            if (k - 1 > kLPZalUTIGoodsPerUnit) {
                // the goods lines of the next unit are not this unit's
                AddWarning(0, QStringLiteral("Wagon: %1, UTI: %2 zawiera %3. Wpisano %4 pierwsze towary z listy.")
                                  .arg(WagonText(AWagon->GetNumber()), unit->GetNumber(),
                                       FormatInt(cargoCount, QStringLiteral("towar"), QStringLiteral("towary"),
                                                 QStringLiteral("towarów")))
                                  .arg(kLPZalUTIGoodsPerUnit + 1));
                break;
            }
            // The one-based goods line. With 3 lines per unit, the third item of unit 2 would get
            // 3 * 1 + 3 - 1 = 5, the second line of that unit's block.
            const int v = kLPZalUTIGoodsPerUnit * (u - 1) + k - 1;
            ASheet->GetWagonUTITowaryMasa()->SetItems(v, item->GetMassDeclaredByConsignor());
            if (commodity) {
                ASheet->GetWagonUTITowaryNHMNumer()->SetItems(v, commodity->GetNHM());
                ASheet->GetWagonUTITowaryNHMNazwa()->SetItems(v, ELPCommodityText(commodity));
            }
        }
        IPtr<IXMLSealTypeList> unitSeals = unit->GetSeal();
        if (CountOf(unitSeals) > 0) {
            QStringList texts;
            // Unit seals are listed one by one in the order given, with the number as written,
            // unlike the wagon's seals, which pass through the dictionary as integer counts.
            for (int i = 0; i < unitSeals->Count(); ++i)
                texts << QStringLiteral("%1:%2").arg(unitSeals->Items(i)->GetSigns(), unitSeals->Items(i)->GetNumber());
            ASheet->GetWagonUTIPlomby()->SetItems(u, texts.join(QStringLiteral("; ")));
        }
    }
}
