/*
 * Fills the country LP letter from a shipment. ReadData drives everything: it writes the parties
 * and stations, then the wagons, payment, statements and attachments. When the shipment has an
 * enclosure the letter only refers to it; otherwise four readers go over the wagons and sum up
 * commodities, a single intermodal unit, packages and accessories. The readers share the section
 * utils, whose rest of text belongs to the latest layout, so it is fetched before the utils are
 * used again. Text that overflows goes to the supplementary sheet, is reported as a warning, or
 * both, depending on the rubric. The supplementary sheet's text is put on the letter at the end,
 * once the readers have added to it.
 */
#include "enote/sheets/uELPConverterCountryLetter.h"
#include "enote/model/uELPTextUtils.h"
#include "framework/HbCurrUtils.h"
#include <QRegularExpression>

using namespace ELPCountry;
using Section = IPtr<IShtBindingDocumentSection>;

namespace {

// The %1 takes the number of lines of the count field.
const QString kPackagesFirst = QStringLiteral(
    "Treść dla rubryki Opakowanie - nazwa przekracza dostępne miejsce. Wprowadzono %1 pierwszych pozycji.");
const QString kPackagesCut =
    QStringLiteral("Treść dla rubryki Opakowanie - nazwa przekracza dostępne miejsce. Tekst został skrócony.");
const QString kAccessoriesPart = QStringLiteral(
    "Treść dla rubryki Przybory ładunkowe - nazwa przekracza dostępne miejsce. Wprowadzono tylko część pozycji.");
const QString kAccessoriesCut =
    QStringLiteral("Treść dla rubryki Przybory ładunkowe - nazwa przekracza dostępne miejsce. Tekst został skrócony.");
const QString kNWKCut = QStringLiteral(
    "Treść dla rubryki Oświadczenia nie wiążące kolei przekracza dostępne miejsce. Tekst został skrócony.");

// The rubric numbers go with each warning and each supplementary sheet entry to name the box
// concerned. kRubricCommodity serves both ReadCommodities and ReadSingleUnit.
constexpr int kRubricConsignee = 10;
constexpr int kRubricCommodity = 13;
constexpr int kRubricPackages = 18;
constexpr int kRubricAccessories = 19;
constexpr int kRubricNWK = 27;

// A null list counts as empty, so the loops below can run over optional lists without a test of
// their own.
template <class L>
int CountOf(const IPtr<L>& AList)
{
    return AList ? AList->Count() : 0;
}

// Writes the lines into the first AMaxCount lines of one field, each padded to AWidth.
void SetFirstLines(const IPtr<IShtBindingDocumentSectionUtils>& AUtils, const Section& ASection,
                   const QStringList& ALines, int AMaxCount, int AWidth, int AItem)
{
    // mid copes with fewer lines than AMaxCount and holds back any further one; both callers write
    // that next line to item 2 themselves.
    AUtils->MultiLineSetText(ASection, ALines.mid(0, AMaxCount), uint16_t(AMaxCount), uint16_t(AWidth),
                             uint16_t(AItem));
}

// Takes a getter instead of a value so that the conversion happens inside the try; a plain
// argument would throw in the caller before this function is entered.
QString IntText(const std::function<int32_t()>& AGet)
{
    try {
        return QString::number(AGet());
    } catch (const Exception&) {
        return QString();  // a value that is no integer is left out
    }
}

// One distinct position and name of the cargo. Line ties the name to the row where its position
// was written.
struct TCommodityPair {
    QString Position;
    QString Name;
    int Line = 0;  // the line of the position, 0 when not handled
};

// The amounts of packages with the same name, kept in the order the names first appear.
struct TPackageSum {
    QString Name;
    int Amount = 0;
};

// Accessories with an equal Key are merged into one record. Key joins code, number, name and
// marking, so a difference in one of them keeps two records apart.
struct TAccessory {
    QString Code, Number, Name, Marking, Key;
    int Amount = 0;
    Currency Mass;
};

} // namespace

// A number that parses and is not negative is written in tenths with zeros in front: 62.5 with
// width 4 becomes 625, then "0625". Any other text loses its dots and commas and is filled with
// zeros at the end. AWidth is a minimum, a longer result is not cut.
QString ELPLoadLimitText(const QString& AMaxWeight, int AWidth)
{
    double tonnes = 0;
    if (ELPStrToDecimal(AMaxWeight, tonnes) && tonnes >= 0) {
        const qint64 tenths = qRound64(tonnes * 10.0);
        return QString::number(tenths).rightJustified(AWidth, u'0');
    }
    QString t = AMaxWeight;
    t.remove(u'.').remove(u',');
    return t.leftJustified(AWidth, u'0');
}

// Fills the numbered placeholders of a statement: the first value replaces [Dane1], the second
// [Dane2], in any letter case. A placeholder without a value stays in the text. Double blanks are
// reduced before the values go in, so blanks inside a value are kept, while the parentheses step
// comes last and sees the values too.
QString ELPStatementText(const QString& AContent, const QStringList& AData)
{
    QString s = AContent;
    // A single pass: two blanks become one, but three become two.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    for (int n = 1; n <= AData.size(); ++n)
        s.replace(QStringLiteral("[Dane%1]").arg(n), AData[n - 1], Qt::CaseInsensitive);
    return TextRemoveParenthesized(s);
}

// Without a folder the converter creates its own LP folder. FUtils is given the converter's
// warnings and supplementary sheet, so the statements it lays out later in ReadStatements use the
// same ones.
TELPConverterCountryLetter::TELPConverterCountryLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                                       const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                                       const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderLP()), AShtSectionUtils,
            ASupplementarySheet),
      FUtils(std::make_unique<TShtBindingDocumentSheetLPUtils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

TELPConverterCountryLetter::TELPConverterCountryLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils)
    : TELPConverterCountryLetter(AShtSectionUtils, GetSupplementarySheetData(kELPCountrySupplementarySheetId))
{
}

// Absent parts of the shipment leave their boxes untouched. The calls may not be reordered freely:
// ReadSingleUnit replaces a value of ReadCommodities, and the supplementary text has to come after
// all readers.
void TELPConverterCountryLetter::ReadData(const TELPCountryShipment& AShipment,
                                          const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    // Stays null when the base data is absent, which is why each block below tests base first.
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    if (base && base->GetConsigneeExists())
        ReadConsignee(base->GetConsignee(), ASheet);
    if (base && base->GetConsignorExists())
        ReadConsignor(base->GetConsignor(), ASheet);
    if (base && base->GetDispatchStationExists()) {
        // The letter prints item 1 under "kod stacji" and item 2 as the
        // station's name: the code is the administration and the number (as
        // the arrival letter writes it), the name three lines of the field.
        IPtr<IXMLStationType> st = base->GetDispatchStation();
        // Either part may be missing: "51" and "01234" give "51 01234", and without the
        // administration the outer trim removes the leading blank and leaves "01234".
        const QString admin = st->GetAdministrationExists() ? st->GetAdministration().trimmed() : QString();
        const QString code = st->GetStationCodeExists() ? st->GetStationCode().trimmed() : QString();
        ASheet->GetStacjaNadania()->SetItems(1, (admin + u' ' + code).trimmed());
        const Section box = ASheet->GetStacjaNadania();
        // Item 2 is one field seen as three lines, so a line has a third of its length: 60
        // characters would give three lines of 20.
        FShtSectionUtils->MultiLineSetText(box, st->GetStationName(), 3, uint16_t(box->MaxLength(2) / 3), 2);
    }
    if (base && base->GetDestinationStationExists()) {
        IPtr<IXMLStationType> st = base->GetDestinationStation();
        FShtSectionUtils->MultiLineSetText(ASheet->GetStacjaPrzeznaczenia(), st->GetStationName(), 3, 15, 1);
        if (st->GetSidingExists())
            ASheet->GetStacjaPrzeznaczenia()->SetItems(2, st->GetSiding());
    }
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagonsExists() ? AShipment->GetWagons() : nullptr;
    if (wagons) {
        // With an enclosure the wagon number box only points to it, and the wagon readers are
        // skipped so that their details do not appear on the letter as well.
        if (ELPCountryHasEnclosure(AShipment)) {
            ASheet->GetWagonNr()->SetItems(1, QStringLiteral("Wg"));
            ASheet->GetWagonNr()->SetItems(2, QStringLiteral("załącznika"));
            ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QStringLiteral("4"));
        } else {
            // Has to run before ReadSingleUnit: for one wagon it writes "0" as the number of full
            // lines, which ReadSingleUnit changes to "3" when it finds its single unit.
            ReadCommodities(wagons, ASheet);
            ReadSingleUnit(wagons, ASheet);
            ReadPackages(wagons, ASheet);
            ReadAccessories(wagons, ASheet);
        }
        // Written with or without an enclosure, with at least two digits: 7 wagons give "07", 12
        // give "12".
        ASheet->GetWagonyStatystyka()->SetItems(1, QStringLiteral("%1").arg(wagons->Count(), 2, 10, QChar(u'0')));
    }
    if (AShipment->GetPayingExists())
        ReadPaying(AShipment->GetPaying(), ASheet);
    ReadStatements(AShipment, ASheet);
    if (AShipment->GetAttachmentsExists()) {
        IPtr<IXMLAttachmentsFileType> files = AShipment->GetAttachments();
        for (int i = 0; i < CountOf(files); ++i) {
            IPtr<IXMLAttachmentFileType> entry = files->Items(i);
            // An entry contributes its first item only; an empty entry is skipped, since Items(0)
            // needs at least one.
            if (CountOf(entry) > 0)
                ASheet->Attachments()->Add(entry->Items(0)->GetValue(), QString());
        }
    }
    // Read only now because the consignee, consignor, commodity and statement readers above may
    // each have added text to the supplementary sheet; an earlier call would miss it.
    ASheet->GetArkuszUzupelniajacy()->SetText(FSupplementarySheet->Text());
    ASheet->GetKodBDO()->SetItems(1, QStringLiteral("000000758"));
}

// Collects the parts that exist, one line each, so that a missing part leaves no gap. Six lines
// fit: five go to item 1 of the box and the sixth to item 2. What is left goes to the
// supplementary sheet.
void TELPConverterCountryLetter::ReadConsignee(const IPtr<IXMLConsigneeCustomerType>& AConsignee,
                                               const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    QStringList lines;
    if (AConsignee->GetNameExists())
        lines << AConsignee->GetName();
    IPtr<IXMLAddressType> address = AConsignee->GetAddressExists() ? AConsignee->GetAddress() : nullptr;
    if (address && address->GetStreetExists())
        lines << address->GetStreet();
    if (address && address->GetCityExists())
        lines << QStringLiteral("%1 %2").arg(address->GetPostalCode().trimmed(), address->GetCity().trimmed()).trimmed();
    if (AConsignee->GetNIPExists())
        lines << QStringLiteral("NIP:%1 ").arg(AConsignee->GetNIP());
    if (AConsignee->GetIdentifierExists() && AConsignee->GetIdentifier()->GetIdentifierExists())
        lines << (QStringLiteral("REGON:") + AConsignee->GetIdentifier()->GetIdentifier()).trimmed();
    if (AConsignee->GetInformationExists())
        lines << AConsignee->GetInformation();

    Section box = ASheet->GetOdbiorca();
    // The length of item 2, which holds exactly one line, serves as the line width for the whole
    // box.
    const int width = box->MaxLength(2);
    const QStringList laid =
        FShtSectionUtils->TextAdjust(lines, uint16_t(width), 6, TTextAdjustOptions{taoSkipJoinLines})->ToStringList();
    // Fetched before SetFirstLines, which uses the same utils again.
    if (FShtSectionUtils->HasRestOfText())
        FSupplementarySheet->Add(kRubricConsignee, FShtSectionUtils->RestOfText(), QString());
    SetFirstLines(FShtSectionUtils, box, laid, 5, width, 1);
    // Item 2 is written only when the layout really reached a sixth line.
    if (laid.size() > 5)
        box->SetItems(2, laid[5]);
}

// Works as ReadConsignee does, but derives the number of lines from the box instead of fixing it
// at six, and puts the consignor's identifier into the last item.
void TELPConverterCountryLetter::ReadConsignor(const IPtr<IXMLConsignorCustomerType>& AConsignor,
                                               const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    QStringList lines{AConsignor->GetName()};
    if (AConsignor->GetAddressExists()) {
        IPtr<IXMLAddressType> a = AConsignor->GetAddress();
        lines << a->GetStreet();
        lines << QStringLiteral("%1 %2").arg(a->GetPostalCode().trimmed(), a->GetCity().trimmed());
    }
    if (AConsignor->GetContactExists()) {
        IPtr<IXMLContactInfoType> c = AConsignor->GetContact();
        const QString phoneFax = (QStringLiteral("Tel: %1 ").arg(c->GetPhone().trimmed()) +
                                  QStringLiteral("Fax: %1").arg(c->GetFax().trimmed()))
                                     .trimmed();
        if (!phoneFax.isEmpty())
            lines << phoneFax;
        // The sign after the "e" is the minus sign U+2212, not the ASCII hyphen, so a search for
        // the usual spelling does not find this line.
        if (c->GetEmailExists())
            lines << QStringLiteral("e\u2212mail: %1").arg(c->GetEmail().trimmed());
    }
    lines << QStringLiteral("NIP: %1").arg(AConsignor->GetNIP());
    // an absent text would only take a line from the box
    if (AConsignor->GetInformationExists())
        lines << AConsignor->GetInformation();

    Section box = ASheet->GetNadawca();
    const int width = box->MaxLength(2);
    // Item 1 holds as many lines as item 2's width goes into it, and item 2 adds one more: lengths
    // 140 and 35 give 4 + 1 = 5 lines. The width must not be zero.
    const int count = box->MaxLength(1) / width + 1;
    const QStringList laid = FShtSectionUtils->TextAdjust(lines, uint16_t(width), uint16_t(count), {})->ToStringList();
    // The rest goes to the supplementary sheet, as the consignee's does.
    if (FShtSectionUtils->HasRestOfText())
        FSupplementarySheet->Add(kLPConsignorRubric, FShtSectionUtils->RestOfText(), QString());
    SetFirstLines(FShtSectionUtils, box, laid, count - 1, width, 1);
    // The last line of the box is item 2, so it is written only when the text fills all count
    // lines.
    if (laid.size() >= count)
        box->SetItems(2, laid[count - 1]);
    if (AConsignor->GetIdentifierExists())
        box->SetItems(box->MaxCount(), AConsignor->GetIdentifier()->GetIdentifier());
}

// One pass over all cargo collects the distinct commodities, the mass and the flags; the boxes are
// written afterwards. The names are first laid out on trial to find the row of each position,
// because position and name stand in separate fields that must line up.
void TELPConverterCountryLetter::ReadCommodities(const IPtr<IXMLWagonsType>& AWagons,
                                                 const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    QList<TCommodityPair> pairs;
    int cargoCount = 0, ridCount = 0, massSum = 0, tareByClient = 0;
    for (int w = 0; w < AWagons->Count(); ++w) {
        IPtr<IXMLWagonType> wagon = AWagons->Items(w);
        // One wagon marked "T" is enough to change which of the two tare boxes gets the mark
        // below.
        if (wagon->GetTareByClient() == QStringLiteral("T"))
            ++tareByClient;
        IPtr<IXMLCargoSpecTypeList> cargo = wagon->GetCargo();
        for (int c = 0; c < CountOf(cargo); ++c) {
            IPtr<IXMLCargoSpecType> item = cargo->Items(c);
            ++cargoCount;
            IPtr<IXMLCommodityType> commodity = item->GetCommodityExists() ? item->GetCommodity() : nullptr;
            QString position, name;
            if (commodity) {
                // A commodity with a RID id is shown under its RID name, otherwise under its NHM
                // name. A cargo without a commodity keeps both texts empty and still forms a pair.
                position = commodity->GetNHM();
                const bool rid = !commodity->GetRid_id().isEmpty();
                if (rid)
                    ++ridCount;
                name = rid ? commodity->GetRIDname() : commodity->GetNHMName();
            }
            // A mass that is no integer adds 0 instead of stopping the conversion.
            massSum += ELPStrToIntDef(item->GetMassDeclareByConsignor(), 0);
            // Position and name must both match for a pair to be dropped, so one position with two
            // different names takes two entries.
            if (!std::any_of(pairs.begin(), pairs.end(),
                             [&](const TCommodityPair& p) { return p.Position == position && p.Name == name; }))
                pairs.append({position, name});
        }
    }
    if (ridCount > 0)
        ASheet->GetTowarInfo()->SetItems(1, QStringLiteral("X"));
    if (tareByClient == 0)
        ASheet->GetWagonTaraSprawdzona()->SetItems(1, QStringLiteral("XXXX"));
    else
        ASheet->GetWagonTaraZBelki()->SetItems(1, QStringLiteral("XXXX"));
    // With cargo present a sum of 0 is printed as well; without cargo the box stays empty.
    if (cargoCount > 0 || massSum > 0)
        ASheet->GetTowarMasaNadawcy()->SetItems(1, QString::number(massSum));

    Section names = ASheet->GetTowarNazwa();
    const int nameLines = names->MaxCount();
    const int nameWidth = names->MaxLength(1);
    int line = 1;
    {
        // This layout only counts lines. The guard's scope ends before the real layout below,
        // whose rest of text is needed.
        TShtRestOfTextOff off(FShtSectionUtils);
        for (TCommodityPair& p : pairs) {
            if (line > nameLines)
                break;
            ASheet->GetTowarPozycja()->SetItems(line, p.Position);
            p.Line = line;
            line += std::max<int>(1, FShtSectionUtils->TextFormat(p.Name, uint16_t(nameWidth))->Count());
        }
    }
    // Also taken when the names fill the field exactly: four used lines of four leave line at 5.
    // All pairs have a row then, and the texts are the plain names.
    if (line > nameLines) {
        QStringList texts;
        // A pair without a row carries its position in the text, as in "1234: name", since it has
        // no place in the position field.
        for (const TCommodityPair& p : pairs)
            texts << (p.Line > 0 ? p.Name : QStringLiteral("%1: %2").arg(p.Position, p.Name));
        const QStringList laid = FShtSectionUtils->TextAdjustI(texts, uint16_t(nameWidth), uint16_t(nameLines));
        if (FShtSectionUtils->HasRestOfText())
            FSupplementarySheet->Add(kRubricCommodity, FShtSectionUtils->RestOfText(), QString());
        FShtSectionUtils->SetTextByLine(names, laid, 0, 1);
    } else {
        // The names fit: each beside its position, from the position's line on.
        for (const TCommodityPair& p : pairs)
            if (p.Line > 0)
                FShtSectionUtils->SetTextByLine(names, FShtSectionUtils->TextFormat(p.Name, uint16_t(nameWidth))->ToStringList(),
                                                uint16_t(nameLines - p.Line + 1), uint16_t(p.Line));
    }

    // Number, mass, axles and load limit describe one particular wagon, so they are written only
    // when the shipment has exactly one.
    if (AWagons->Count() == 1) {
        IPtr<IXMLWagonType> wagon = AWagons->Items(0);
        ASheet->GetWagonNr()->SetItems(1, wagon->GetNumber());
        if (wagon->GetMassExists())
            ASheet->GetWagonMasa()->SetItems(1, IntText([&] { return wagon->GetMass(); }));
        if (wagon->GetAxisExists()) {
            Section axes = ASheet->GetWagonOsie();
            // Aligned to the right: "4" in a field of two characters becomes " 4".
            ASheet->GetWagonOsie()->SetItems(
                1, IntText([&] { return wagon->GetAxis(); }).rightJustified(axes->MaxLength(1), u' '));
        }
        // A blank limit is skipped here because ELPLoadLimitText would turn it into a row of
        // zeros.
        Section limit = ASheet->GetWagonGranicaObciazenia();
        if (!wagon->GetMaxWeight().trimmed().isEmpty())
            limit->SetItems(1, ELPLoadLimitText(wagon->GetMaxWeight(), limit->MaxLength(1)));
        ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QStringLiteral("0"));
    }
}

// Applies only to one wagon with one unit holding one cargo; in any other case it returns before
// writing. It uses the second items of the wagon and commodity boxes, beside what ReadCommodities
// wrote to the first.
void TELPConverterCountryLetter::ReadSingleUnit(const IPtr<IXMLWagonsType>& AWagons,
                                                const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    if (AWagons->Count() != 1)
        return;
    IPtr<IXMLUTITypeList> units = AWagons->Items(0)->GetUti();
    if (CountOf(units) != 1)
        return;
    IPtr<IXMLUTIType> unit = units->Items(0);
    IPtr<IXMLCargoUTISpecTypeList> cargo = unit->GetCargo();
    if (CountOf(cargo) != 1)
        return;
    IPtr<IXMLCargoUTISpecType> item = cargo->Items(0);

    ASheet->GetWagonyLiczbaLiniiUTI()->SetItems(1, QStringLiteral("1"));
    // Replaces the "0" that ReadCommodities wrote for the single wagon.
    ASheet->GetWagonyLiczbaLiniiPelnych()->SetItems(1, QStringLiteral("3"));
    const QString number = unit->GetNumber();
    // The kind fills two characters, so the number starts in the third. Only its first ten
    // characters fit here; the eleventh opens the text spread below.
    ASheet->GetWagonNr()->SetItems(2, unit->GetKind().leftJustified(2, u' ') + number.left(10));
    // Fixed columns: one for the eleventh character of the number, four for the mass, then up to
    // six of the code. With "7", "950" and "22G1" the text is "7 95022G1". The blanks for a short
    // number or mass keep the later columns in place.
    const QString spread = number.mid(10, 1).rightJustified(1, u' ') + unit->GetMass().left(4).rightJustified(4, u' ') +
                           unit->GetCode().left(6);
    FShtSectionUtils->SetTextToSections({ASheet->GetWagonMasa(), ASheet->GetWagonGranicaObciazenia(), ASheet->GetWagonOsie()},
                                        spread, 2, 0);
    ASheet->GetTowarMasaNadawcy()->SetItems(2, item->GetMassDeclaredByConsignor());
    IPtr<IXMLCommodityUTIType> commodity = item->GetCommodityExists() ? item->GetCommodity() : nullptr;
    if (!commodity)
        return;
    // At most eight characters are used, and a closing "00" is dropped from a full code:
    // "27011200" becomes "270112", while "27011210" stays whole.
    QString position = commodity->GetNHM().left(8);
    if (position.endsWith(QStringLiteral("00")))
        position = position.left(6);
    ASheet->GetTowarPozycja()->SetItems(2, position);
    const QString name = commodity->GetRid_id().isEmpty() ? commodity->GetNHMName() : commodity->GetRIDname();
    // The trim removes the blank left over when the description is empty.
    const QString text = QStringLiteral("%1 %2").arg(name, commodity->GetDescriptionNhmRid()).trimmed();
    FShtSectionUtils->SetTextByLine(ASheet->GetTowarNazwa(), text, 0, 2);
    if (FShtSectionUtils->HasRestOfText())
        FSupplementarySheet->Add(kRubricCommodity, FShtSectionUtils->RestOfText(), QString());
}

// Adds up the packages by name over all wagons, then writes one amount per name. A long name may
// run over several lines, which moves the following names and their amounts down together.
void TELPConverterCountryLetter::ReadPackages(const IPtr<IXMLWagonsType>& AWagons,
                                              const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    QList<TPackageSum> sums;
    for (int w = 0; w < AWagons->Count(); ++w) {
        IPtr<IXMLCargoSpecTypeList> cargo = AWagons->Items(w)->GetCargo();
        for (int c = 0; c < CountOf(cargo); ++c) {
            IPtr<IXMLPackageTypeList> packages = cargo->Items(c)->GetPackage();
            if (CountOf(packages) == 0)
                continue;
            // Only the first package of a cargo is taken into account.
            IPtr<IXMLPackageType> p = packages->Items(0);
            const int amount = ELPStrToIntDef(p->GetAmount(), 0);
            // An amount of 0 is dropped only when there is no cargo kind either; with a kind the
            // name is still listed, without a number.
            if (amount == 0 && p->GetCargoKind().isEmpty())
                continue;
            const QString name = p->GetCustomName().isEmpty() ? p->GetCargoKind() : p->GetCustomName();
            auto it = std::find_if(sums.begin(), sums.end(), [&](const TPackageSum& s) { return s.Name == name; });
            if (it == sums.end())
                sums.append({name, amount});
            else
                it->Amount += amount;
        }
    }
    Section counts = ASheet->GetTowarOpakowanieLiczba();
    Section names = ASheet->GetTowarOpakowanieNazwa();
    const int lineCount = counts->MaxCount();
    const int nameCount = names->MaxCount();
    // Compares names with lines before any wrapping; a name that is cut because it wraps gets its
    // own warning below.
    if (lineCount < sums.size())
        AddWarning(kRubricPackages, kPackagesFirst.arg(lineCount));
    const int width = names->MaxLength(1);
    bool cutWarned = false;
    int line = 1;
    for (const TPackageSum& s : sums) {
        if (line > lineCount || line > nameCount)
            break;
        const QStringList laid = FShtSectionUtils->TextAdjustI(s.Name, uint16_t(width), 4);
        if (s.Amount > 0)
            counts->SetItems(line, QString::number(s.Amount));
        if (laid.size() <= 1) {
            names->SetItems(line, laid.value(0));
            ++line;
            continue;
        }
        // Room for the extra lines of a long name is what the other names leave,
        // and never more than the lines left below this one.
        const int room = std::max(1, std::min<int>(nameCount - int(sums.size()) + 1, nameCount - line + 1));
        // With 6 lines and 4 names a long name may take 6 - 4 + 1 = 3 lines, so a name laid out in
        // 4 lines loses its last one and the cut is reported.
        const int written = std::min<int>(room, laid.size());
        FShtSectionUtils->SetTextByLine(names, laid.mid(0, written), 0, uint16_t(line));
        line += written;
        if (written < laid.size() && !cutWarned) {
            AddWarning(kRubricPackages, kPackagesCut);
            // One warning covers the field, however many names are cut.
            cutWarned = true;
        }
    }
}

// Merges equal accessories over all wagons and writes one record per row, with its amount, mass,
// code, number and marking on the first line of its name.
void TELPConverterCountryLetter::ReadAccessories(const IPtr<IXMLWagonsType>& AWagons,
                                                 const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    QList<TAccessory> records;
    // With several wagons the number is left empty and so drops out of the key: 2 pieces on each
    // of two wagons become one record of 4, even when their numbers differ.
    const bool withNumber = AWagons->Count() <= 1;
    for (int w = 0; w < AWagons->Count(); ++w) {
        IPtr<IXMLTechnicalProtectionTypeList> items = AWagons->Items(w)->GetTechnicalProtection();
        for (int i = 0; i < CountOf(items); ++i) {
            IPtr<IXMLTechnicalProtectionType> t = items->Items(i);
            const int amount = ELPStrToIntDef(t->GetAmount(), 0);
            if (amount == 0)
                continue;
            TAccessory a;
            a.Code = t->GetProtectionCode();
            a.Number = withNumber ? t->GetNumber() : QString();
            a.Name = t->GetName();
            a.Marking = t->GetMarking();
            a.Key = QStringLiteral("%1::%2::%3::%4").arg(a.Code, a.Number, a.Name, a.Marking);
            double mass = 0;
            // A mass that cannot be read counts as zero, so the accessory itself is still listed.
            const Currency m = ELPStrToDecimal(t->GetMass(), mass) ? Currency::FromDouble(mass) : Currency();
            auto it = std::find_if(records.begin(), records.end(), [&](const TAccessory& r) { return r.Key == a.Key; });
            if (it == records.end()) {
                a.Amount = amount;
                a.Mass = m;
                records.append(a);
            } else {
                it->Amount += amount;
                // Adds the raw scaled values directly, so the sum does not pass through floating
                // point again.
                it->Mass = Currency::FromRaw(it->Mass.Raw() + m.Raw());
            }
        }
    }
    Section counts = ASheet->GetWagonPrzyboryLiczba();
    Section names = ASheet->GetWagonPrzyboryNazwa();
    const int lineCount = counts->MaxCount();
    if (lineCount < records.size())
        AddWarning(kRubricAccessories, kAccessoriesPart);
    const int width = names->MaxLength(1);
    bool cutWarned = false;
    int line = 1;
    for (const TAccessory& r : records) {
        if (line > lineCount)
            break;
        const QStringList laid = FShtSectionUtils->TextAdjust(r.Name, uint16_t(width), 4)->ToStringList();
        ASheet->GetWagonPrzyboryCecha()->SetItems(line, r.Marking);
        ASheet->GetWagonPrzyborySymbol()->SetItems(line, r.Code);
        ASheet->GetWagonPrzyboryNr()->SetItems(line, r.Number);
        counts->SetItems(line, QString::number(r.Amount));
        // Raw is the amount times Currency::Scale; the division after rounding brings it back to
        // the unit of the mass.
        ASheet->GetWagonPrzyboryMasa()->SetItems(line, QString::number(RoundMoney(r.Mass).Raw() / Currency::Scale));
        if (laid.size() <= 1) {
            names->SetItems(line, laid.value(0));
            ++line;
            continue;
        }
        const int written = std::min<int>(lineCount - line + 1, laid.size());
        FShtSectionUtils->SetTextByLine(names, laid.mid(0, written), 0, uint16_t(line));
        line += written;
        if (written < laid.size() && !cutWarned) {
            AddWarning(kRubricAccessories, kAccessoriesCut);
            cutWarned = true;
        }
    }
}

// The payment code selects the items of the box: 11 to 13 use items 1 and 2, 21 to 23 items 4 and
// 3, and 31 uses item 5 and the last one. The agreement and a "0" or "1" are written there.
void TELPConverterCountryLetter::ReadPaying(const IPtr<IXMLPayingType>& APaying,
                                            const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    Section box = ASheet->GetPlatnosci();
    const QString agreement = APaying->GetAgreementNumber();
    const bool hasPayer = APaying->GetPayerExists();
    // Stays empty when there is no payer or the payer has no identifier.
    const QString payer = hasPayer && APaying->GetPayer()->GetIdentifierExists()
                              ? APaying->GetPayer()->GetIdentifier()->GetIdentifier()
                              : QString();
    switch (ELPStrToIntDef(APaying->GetCode(), 0)) {
    case 11:
    case 12:
        box->SetItems(2, QStringLiteral("0"));
        box->SetItems(1, agreement);
        break;
    // Differs from 11 and 12 by the "1" and by the payer's identifier in item 5; 23 differs from
    // 21 and 22 in the same way.
    case 13:
        if (hasPayer)
            box->SetItems(5, payer);
        box->SetItems(2, QStringLiteral("1"));
        box->SetItems(1, agreement);
        break;
    case 21:
    case 22:
        box->SetItems(3, QStringLiteral("0"));
        box->SetItems(4, agreement);
        break;
    case 23:
        if (hasPayer)
            box->SetItems(5, payer);
        box->SetItems(3, QStringLiteral("1"));
        box->SetItems(4, agreement);
        break;
    case 31:
        // Payer and agreement share one item here: "123" and "45" give "123/45", and without an
        // agreement the payer stands alone with no slash.
        box->SetItems(5, agreement.isEmpty() ? payer : QStringLiteral("%1/%2").arg(payer, agreement));
        box->SetItems(box->MaxCount(), QStringLiteral("0"));
        break;
    // An unknown code, or one that is no number and so reads as 0, leaves the box as it was.
    default:
        break;
    }
}

// Handles two separate lists: the consignor's statements, joined by a line about the seals, and
// the statements for the box OswiadczeniaNWK. Either may be absent without affecting the other.
void TELPConverterCountryLetter::ReadStatements(const TELPCountryShipment& AShipment,
                                                const IPtr<IShtBindingDocumentSheetLP>& ASheet)
{
    if (!AShipment->GetStatementsExists())
        return;
    IPtr<IXMLStatementsType> st = AShipment->GetStatements();
    IPtr<IXMLConsignorStatementsTypeList> statements = st->GetConsignorStatement();
    if (CountOf(statements) > 0) {
        QStringList texts;
        for (int i = 0; i < statements->Count(); ++i) {
            IPtr<IXMLConsignorStatementsType> s = statements->Items(i);
            QStringList data;
            IPtr<IXMLSimpleOWideStringList> values = s->GetData();
            // The order of the values matters, since ELPStatementText matches them to the
            // placeholders by position.
            for (int d = 0; d < CountOf(values); ++d)
                data << values->Items(d)->GetValue();
            texts << ELPStatementText(s->GetStatementContent(), data);
        }
        // The number of each seal entry is read as a quantity and added up over all wagons: "2"
        // and "3" give "szt. 5". An entry that is no integer adds 0. The line is built only when
        // the shipment has at least one consignor statement.
        int seals = 0;
        IPtr<IXMLWagonsType> wagons = AShipment->GetWagonsExists() ? AShipment->GetWagons() : nullptr;
        for (int w = 0; w < CountOf(wagons); ++w) {
            IPtr<IXMLSealTypeList> list = wagons->Items(w)->GetSeal();
            for (int i = 0; i < CountOf(list); ++i)
                seals += ELPStrToIntDef(list->Items(i)->GetNumber(), 0);
        }
        if (seals > 0)
            texts << QStringLiteral("Założono plomb szt. %1").arg(seals);
        // The statements and the seal line go out in one call, so they are laid out together.
        FUtils->WpiszOswiadczenia(ASheet, texts);
    }
    IPtr<IXMLConsignorStatementsNotAplicableTypeList> nwk = st->GetConsignorStatementsNotAplicable();
    if (CountOf(nwk) > 0) {
        QStringList texts;
        for (int i = 0; i < nwk->Count(); ++i)
            texts << nwk->Items(i)->GetConsignorStatementsNotAplicable();
        Section box = ASheet->GetOswiadczeniaNWK();
        const QStringList laid =
            FShtSectionUtils->TextAdjust(texts, uint16_t(box->MaxLength(1)), uint16_t(box->MaxCount()), {})
                ->ToStringList();
        // The rest is copied now because SetTextByLine below works with the same utils and may
        // replace it before it reaches the supplementary sheet.
        const bool rest = FShtSectionUtils->HasRestOfText();
        const QString restText = rest ? FShtSectionUtils->RestOfText() : QString();
        if (rest)
            AddWarning(kRubricNWK, kNWKCut);
        FShtSectionUtils->SetTextByLine(box, laid, 0, 1);
        if (rest)
            FSupplementarySheet->Add(kRubricNWK, restText, QString());
    }
}
