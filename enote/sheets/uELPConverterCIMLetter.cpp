/*
 * Fills the sections of a CIM 2006 consignment note sheet from one shipment. ReadData takes the
 * parts of the shipment in turn and passes them to readers that turn nodes into short text lines
 * and write them to numbered rows. Longer texts are broken to the row widths by FShtSectionUtils,
 * which also keeps the remainder that did not fit, so that remainder has to be fetched right after
 * the TextAdjust call that produced it. Remainders collect in the shared FSupplementarySheet under
 * a rubric number, and the collected text is copied to the sheet as the last step.
 */
#include "enote/sheets/uELPConverterCIMLetter.h"
#include "enote/model/uELPTextUtils.h"

using namespace ELPCIM;
using Section = IPtr<IShtBindingDocumentSection>;

namespace {

// Rubric numbers under which overflowing text is filed in the supplementary sheet; the NHM and
// customs numbers also label the warnings.
constexpr int kRubricAttachments = 9;
constexpr int kRubricCommercial = 13;
constexpr int kRubricNotBinding = 15;
constexpr int kRubricGoods = 21;
constexpr int kRubricNHM = 24;
constexpr int kRubricRoute = 50;
constexpr int kRubricCustoms = 99;

// Stand in for the wagon data and the goods description whenever several wagons make the
// single-wagon boxes unusable.
const QString kWagonList1 = QStringLiteral("wg wykazu wagonowego");
const QString kWagonList2 = QStringLiteral("siehe Wagenliste");
const QString kSensitive = QStringLiteral("Numer towaru wrażliwego/Code der empfindlichen Waren: %1");

bool SameText(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// A row is written only when it has a text and the section has the row.
void Put(const Section& ASection, int ARow, const QString& AValue)
{
    // Skipping an empty value keeps whatever an earlier step put in the row. A row past the
    // section's end is dropped without a warning, so callers whose text may overflow go through
    // LayInto or the supplementary sheet instead.
    if (!AValue.isEmpty() && ARow >= 1 && ARow <= ASection->MaxCount())
        ASection->SetItems(ARow, AValue);
}

// Both values go in through one arg call, which fills the repeated markers in a single pass and
// leaves a percent sign inside the seal signs untouched. With 2 and "A B" the Polish half reads
// "Założono plomb szt. 2 znak: A B".
QString SealsText(int ACount, const QString& ASigns)
{
    return QStringLiteral("Założono plomb szt. %1 znak: %2/Plomben St. %1 angebracht Merkmal: %2")
        .arg(QString::number(ACount), ASigns);
}

// Joins the dictionary keys, which are the seal signs, in the dictionary's own order. The number
// of seals is not taken from here but from SealsCount, as one sign may stand for several seals.
QString SealSigns(const TELPSealsDictionary& ASeals)
{
    QStringList signs;
    for (const auto& s : ASeals)
        signs << s.first;
    return signs.join(u' ');
}

// Makes one pass without rescanning, so a run of spaces is halved rather than collapsed: two
// become one, but three or four become two.
QString Twice(QString AText) { return AText.replace(QStringLiteral("  "), QStringLiteral(" ")); }

// Blank values are kept in place because the position in the list decides which numbered
// placeholder a value fills.
QStringList Values(const IPtr<IXMLSimpleOWideStringList>& AList)
{
    QStringList r;
    for (int i = 0; i < ELPCount(AList); ++i)
        r << AList->Items(i)->GetValue();
    return r;
}

// Removes the whole run of the character at the end, so "a,," becomes "a"; a text made up of
// nothing else ends up empty.
QString CutTrailing(QString AText, QChar AChar)
{
    while (AText.endsWith(AChar))
        AText.chop(1);
    return AText;
}

} // namespace

// Builds a statement from its template. The k-th value replaces the marker made from APattern with
// k, ignoring case: "[dane1] t" with the value "5" gives "5 t". The closing bracket in the
// patterns passed here keeps marker 1 from matching inside marker 10.
QString ELPCIMStatementText(const QString& AContent, const QStringList& AData, const QString& APattern)
{
    // Spaces are reduced before the values go in, so spacing inside a value is not touched by this
    // step.
    QString s = Twice(AContent);
    // Markers count from 1 while the list counts from 0. A marker with no matching value is left
    // in the text by this loop.
    for (int k = 1; k <= AData.size(); ++k)
        s.replace(APattern.arg(k), AData[k - 1], Qt::CaseInsensitive);
    return TextRemoveParenthesized(s);
}

// Appends one description per group of cargo lines sharing the GroupByPozycja key, followed by a
// separate entry for sensitive goods numbers if the group has them. Callers rely on entries being
// appended, since they have already put other texts in the list.
void ReadDataWagonArticlesDescription(const QList<const TELPConverterCargoData*>& ALines, QStringList& AEntries)
{
    const auto groups =
        ELPGroupBy(ALines, [](const TELPConverterCargoData* l) { return TELPConverterCargoData::GroupByPozycja(*l); });
    for (const auto& g : groups) {
        // Packing text and goods name come from the group's first line alone; additional
        // information and sensitive numbers are gathered from the whole group below.
        const TELPConverterCargoData* first = g.second.first();
        QStringList info, infoForeign, sensitive;
        for (const TELPConverterCargoData* l : g.second) {
            if (!l->InfoDodatkowe.trimmed().isEmpty())
                info << l->InfoDodatkowe.trimmed();
            if (!l->InfoDodatkoweObcy.trimmed().isEmpty())
                infoForeign << l->InfoDodatkoweObcy.trimmed();
            if (!l->WrazliwyNumer.trimmed().isEmpty())
                sensitive << l->WrazliwyNumer.trimmed();
        }
        QStringList parts{first->TowarOpakowaniaOpisSuma(), FormatTextForeign(first->TowarNazwa(), first->TowarNazwaObcy()),
                          FormatTextForeign(TowarOpisJoin(info), TowarOpisJoin(infoForeign))};
        // Without this, a missing part would leave a stray "; " in the joined text.
        parts.removeAll(QString());
        AEntries << parts.join(QStringLiteral("; "));
        // The numbers are joined with commas and not made unique, so two lines with the same
        // number show it twice.
        if (!sensitive.isEmpty())
            AEntries << kSensitive.arg(sensitive.join(u','));
    }
}

// A caller may leave out the folder, in which case a new CIM 2006 folder is created. FUtils gets
// the same section utils and supplementary sheet as the base class, so the blocks it writes and
// the texts laid out here share one overflow store.
TELPConverterCIMLetter::TELPConverterCIMLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                               const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                               const IPtr<IELPCIMBorderPointsData>& ABorderPoints,
                                               const TELPCIMFinders& AFinders, const IPtr<TFolder>& AShtBinding)
    : TBase(AShtBinding ? AShtBinding : IPtr<TFolder>(new TShtBindingDocumentFolderCIM2006()), AShtSectionUtils,
            ASupplementarySheet, ABorderPoints, AFinders),
      FUtils(std::make_unique<TShtBindingDocumentSheetCIM2006Utils>(AShtSectionUtils, FWarnings, ASupplementarySheet))
{
}

// Breaks the texts to the widths of the rows from AFromRow on, writes them there and files the
// remainder under ARubric. Returns true when something did not fit, which lets the caller add a
// warning of its own.
bool TELPConverterCIMLetter::LayInto(const Section& ASection, int AFromRow, const QStringList& ATexts, int ARubric)
{
    const QStringList lines = FShtSectionUtils->TextAdjust(ATexts, ASection->MaxLengths(AFromRow), {})->ToStringList();
    // The remainder lives in the section utils, so it is copied out before SetTextByLine uses the
    // same object again.
    const bool rest = FShtSectionUtils->HasRestOfText();
    const QString restText = rest ? FShtSectionUtils->RestOfText() : QString();
    // A box of 6 rows started at row 2 leaves 6 - 2 + 1 = 5 rows. The lower bound of 0 matters
    // because mid with a length of -1 would return the whole list instead of nothing.
    const int rows = std::max(0, int(ASection->MaxCount()) - AFromRow + 1);
    FShtSectionUtils->SetTextByLine(ASection, lines.mid(0, rows), 0, uint16_t(AFromRow));
    if (rest)
        FSupplementarySheet->Add(ARubric, restText, QString());
    return rest;
}

// Looks the carrier up by its numeric code, so "0051" and " 51" both ask for 51. A code that is
// not a number is looked up as -1, and whenever no name comes back the code itself is returned as
// it was given.
QString TELPConverterCIMLetter::CarrierShortName(const QString& ACode)
{
    bool ok = false;
    const int code = ACode.trimmed().toInt(&ok);
    const QString name = FCarriersData ? FCarriersData->ShortName(ok ? code : -1) : QString();
    return name.isEmpty() ? ACode : name;
}

// Entry point for one shipment. Optional parts are tested before their reader is called, as the
// readers use the node they are given without a further check.
void TELPConverterCIMLetter::ReadData(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    // A shipment without base information gets the CUV box ticked, the same outcome ReadBaseInfo
    // gives for a kind other than CIM.
    if (base)
        ReadBaseInfo(base, ASheet);
    else
        ASheet->GetCUV()->SetItems(1, QStringLiteral("X"));
    ASheet->GetIdentyfikacjaPrzewoznik()->SetItems(1, kELPCIMCarrierCode);
    if (base && base->GetConsignorExists())
        ReadConsignor(base->GetConsignor(), ASheet);
    if (base && base->GetConsigneeExists())
        ReadConsignee(base->GetConsignee(), ASheet);
    if (base)
        ReadStations(base, ASheet);
    if (AShipment->GetStatementsExists())
        ReadStatements(AShipment->GetStatements(), ASheet);
    if (AShipment->GetWagonsExists())
        ReadWagons(AShipment, ASheet);
    // Called without a condition because it tests the optional parts itself and writes its "5 PKP:
    // " entry even when there are no agreements.
    ReadCommercial(AShipment, ASheet);
    if (AShipment->GetAgreementsAndFrightersExists())
        ReadOtherCarriers(AShipment->GetAgreementsAndFrighters(), ASheet);
    if (AShipment->GetPayingCIMExists())
        ReadPaying(AShipment, ASheet);
    if (AShipment->GetAdditionalDataExists())
        ReadCustoms(AShipment->GetAdditionalData(), ASheet);
    ReadRoute(AShipment, ASheet);
    if (AShipment->GetFinancialGuaranteesExists())
        ReadValues(AShipment->GetFinancialGuarantees(), ASheet);
    // Attachments are nested two deep: the file list holds entries, and an entry can hold several
    // values, which are added one by one.
    if (AShipment->GetAttachmentsExists()) {
        IPtr<IXMLAttachmentsFileType> files = AShipment->GetAttachments();
        for (int i = 0; i < ELPCount(files); ++i) {
            IPtr<IXMLAttachmentFileType> entry = files->Items(i);
            for (int k = 0; k < ELPCount(entry); ++k)
                ASheet->Attachments()->Add(entry->Items(k)->GetValue(), QString());
        }
    }
    // Has to stay last: the readers above append their overflow to FSupplementarySheet, and text
    // added after this copy would be absent from the sheet.
    ASheet->GetArkuszUzupelniajacy()->SetText(FSupplementarySheet->Text());
}

void TELPConverterCIMLetter::ReadBaseInfo(const IPtr<IXMLShipmentBaseInfoType>& ABase, const TSheet& ASheet)
{
    // Exactly one of the two boxes is ticked; a kind that is empty or unknown counts as CUV.
    if (SameText(ABase->GetKind(), QStringLiteral("CIM")))
        ASheet->GetCIM()->SetItems(1, QStringLiteral("X"));
    else
        ASheet->GetCUV()->SetItems(1, QStringLiteral("X"));
    if (ABase->GetConsignorReferenceExists())
        Put(ASheet->GetOswiadczeniaPowolanieSieNadawcy(), 1, ABase->GetConsignorReference());
    QStringList issue;
    if (ABase->GetPlaceOfIssueExists())
        issue << ABase->GetPlaceOfIssue();
    if (ABase->GetDateOfIssueExists())
        issue << ABase->GetDateOfIssue();
    // Place and date share item 1 as two lines. If one is absent, the other moves up to the first
    // line.
    if (!issue.isEmpty()) {
        Section s = ASheet->GetWystawienieMiejsceData();
        FShtSectionUtils->MultiLineSetText(s, issue, 2, s->MaxLength(1), 1);
    }
    if (ABase->GetDateOfTakingExists()) {
        // Month, day and hour are cut out by fixed position, which presumes the form
        // YYYY-MM-DDThh:mm: two characters from offsets 5, 8 and 11. A value without a time yields
        // an empty hour, and Put then leaves that box alone.
        const QString taking = ABase->GetDateOfTaking();
        Put(ASheet->GetPrzyjecieCzasMiesiac(), 1, taking.mid(5, 2));
        Put(ASheet->GetPrzyjecieCzasDzien(), 1, taking.mid(8, 2));
        Put(ASheet->GetPrzyjecieCzasGodzina(), 1, taking.mid(11, 2));
    }
    if (SameText(ABase->GetExtraOrdinaryShipment(), QStringLiteral("True")))
        ASheet->GetPrzesylkaNadzwyczajna()->SetItems(1, QStringLiteral("X"));
}

// Identifier and NIP go to rows 1 and 2 of the box, while name, address, contact and other details
// are collected as lines and written as one block by FUtils.
void TELPConverterCIMLetter::ReadConsignor(const IPtr<IXMLConsignorCustomerType>& AConsignor, const TSheet& ASheet)
{
    Section box = ASheet->GetNadawca();
    if (AConsignor->GetIdentifierExists())
        Put(box, 1, AConsignor->GetIdentifier()->GetIdentifier());
    if (AConsignor->GetNIPExists())
        Put(box, 2, AConsignor->GetNIP());
    // The name is added without a test, so the block has at least one line and needs no emptiness
    // check like the one in ReadConsignee.
    QStringList lines{AConsignor->GetName()};
    if (AConsignor->GetAddressExists()) {
        IPtr<IXMLAddressType> a = AConsignor->GetAddress();
        if (a->GetStreetExists())
            lines << a->GetStreet();
        lines << QStringLiteral("%1 %2").arg(a->GetPostalCode().trimmed(), a->GetCity().trimmed());
    }
    if (AConsignor->GetContactExists()) {
        IPtr<IXMLContactInfoType> c = AConsignor->GetContact();
        if (c->GetPhoneExists())
            lines << QStringLiteral("Tel: %1 ").arg(c->GetPhone().trimmed());
        if (c->GetFaxExists())
            lines << QStringLiteral("Fax: %1").arg(c->GetFax().trimmed());
        // The label contains U+2212, the minus sign, instead of the ASCII hyphen, so comparing or
        // searching for a typed "e-mail" will not match it.
        if (c->GetEmailExists())
            lines << QStringLiteral("e\u2212mail: %1").arg(c->GetEmail().trimmed());
    }
    if (AConsignor->GetVatMwstExists())
        lines << QStringLiteral("VAT: %1").arg(AConsignor->GetVatMwst());
    if (AConsignor->GetInformationExists())
        lines << AConsignor->GetInformation();
    FUtils->WpiszBlok(box, kCIM2006ConsignorRubric, lines, 8, QString());
}

// Follows the layout of ReadConsignor, but the name is optional, phone and e-mail carry no labels,
// and the tax numbers are placed after the block.
void TELPConverterCIMLetter::ReadConsignee(const IPtr<IXMLConsigneeCustomerType>& AConsignee, const TSheet& ASheet)
{
    Section box = ASheet->GetOdbiorca();
    if (AConsignee->GetCodeExists())
        Put(box, 1, AConsignee->GetCode());
    if (AConsignee->GetPayerCodeExists())
        Put(box, 2, AConsignee->GetPayerCode());
    QStringList lines;
    if (AConsignee->GetNameExists())
        lines << AConsignee->GetName();
    if (AConsignee->GetAddressExists()) {
        IPtr<IXMLAddressType> a = AConsignee->GetAddress();
        if (a->GetStreetExists())
            lines << a->GetStreet();
        lines << QStringLiteral("%1 %2").arg(a->GetPostalCode().trimmed(), a->GetCity().trimmed());
    }
    if (AConsignee->GetContactExists()) {
        IPtr<IXMLContactInfoType> c = AConsignee->GetContact();
        if (c->GetPhoneExists())
            lines << c->GetPhone();
        if (c->GetEmailExists())
            lines << c->GetEmail();
    }
    if (AConsignee->GetInformationExists())
        lines << AConsignee->GetInformation();
    if (!lines.isEmpty())
        FUtils->WpiszBlok(box, kCIM2006ConsigneeRubric, lines, 7, QString());
    // The last row is shared, and the block must be written first to show whether it is still
    // free. The VAT number has first claim; the NIP gets the row only if neither the block nor the
    // VAT number filled it.
    const int last = box->MaxCount();
    if (AConsignee->GetVatMwstExists() && box->GetItems(last).isEmpty())
        Put(box, last, AConsignee->GetVatMwst());
    if (AConsignee->GetNIPExists() && box->GetItems(last).isEmpty())
        Put(box, last, AConsignee->GetNIP());
}

void TELPConverterCIMLetter::ReadStations(const IPtr<IXMLShipmentBaseInfoType>& ABase, const TSheet& ASheet)
{
    if (ABase->GetDispatchStationExists()) {
        IPtr<IXMLStationType> s = ABase->GetDispatchStation();
        Put(ASheet->GetIdentyfikacjaKraj(), 1, s->GetAdministration());
        Put(ASheet->GetIdentyfikacjaStacja(), 1, s->GetStationCode());
        Put(ASheet->GetPrzyjecieMiejsce(), 1, ELPCIMStationName(s));
        Put(ASheet->GetPrzyjecieMiejsce(), 2, s->GetSiding());
    }
    if (ABase->GetDestinationStationExists()) {
        IPtr<IXMLStationType> s = ABase->GetDestinationStation();
        // Padding the administration to two characters keeps the station code starting in the
        // third column: "5" and "1234" give "5 1234". A longer administration is not cut.
        Put(ASheet->GetStacjaPrzeznaczeniaNr(), 1, s->GetAdministration().leftJustified(2, u' ') + s->GetStationCode());
        Section name = ASheet->GetStacjaPrzeznaczeniaNazwa();
        Put(name, 1, ELPCIMStationName(s));
        Put(name, 2, s->GetSiding());
        // The country name needs both an administration in the shipment and the country data,
        // which may be absent.
        if (s->GetAdministrationExists() && FCountriesData) {
            const QString country = FCountriesData->Name(s->GetAdministration(), QStringLiteral("eng"));
            const int width = name->MaxLength(3);
            if (!country.isEmpty())
                Put(name, 3,
                    country.size() > width / 2 ? country.rightJustified(width, u' ')
                                               : QString(width / 2, u' ') + country);
        }
    }
}

// Handles three independent lists: consignor statements, attached documents and non-binding
// statements. They go to separate boxes, and an empty list leaves its box untouched.
void TELPConverterCIMLetter::ReadStatements(const IPtr<IXMLStatementsType>& AStatements, const TSheet& ASheet)
{
    IPtr<IXMLConsignorStatementsTypeList> statements = AStatements->GetConsignorStatement();
    if (ELPCount(statements) > 0) {
        QStringList entries;
        for (int i = 0; i < statements->Count(); ++i) {
            IPtr<IXMLConsignorStatementsType> s = statements->Items(i);
            // The Polish and German templates use different markers and have separate value lists,
            // so a value has to be present in both lists to appear in both halves.
            const QString pl = ELPCIMStatementText(s->GetStatementContent(), Values(s->GetData()),
                                                   QStringLiteral("[Dane%1]"));
            const QString de = ELPCIMStatementText(s->GetStatementContentDe(), Values(s->GetDataDe()),
                                                   QStringLiteral("[Daten%1]"));
            QString entry = QStringLiteral("%1/%2;").arg(pl, de);
            // Declared inside the loop so that a failed lookup cannot reuse the previous
            // statement's code. Without a code the entry simply has no prefix.
            QString code;
            if (FStatementsCIMCode && FStatementsCIMCode->FindNameByCode(s->GetStatement(), code) && !code.isEmpty())
                entry = QStringLiteral("%1 %2").arg(code, entry);
            entries << entry;
        }
        FUtils->WpiszOswiadczenia(ASheet, entries);
    }

    IPtr<IXMLAttachmentsTypeList> attachments = AStatements->GetAttachment();
    if (ELPCount(attachments) > 0) {
        QStringList entries;
        for (int i = 0; i < attachments->Count(); ++i) {
            IPtr<IXMLAttachmentsType> a = attachments->Items(i);
            const QString copies = QString::number(ELPCIMInt([&] { return a->GetCopies(); }));
            // Code, both names, number of copies and document number, as in "X1: Faktura/Rechnung
            // (2): 17".
            entries << QStringLiteral("%1: %2/%3 (%4): %5")
                           .arg(a->GetCode(), a->GetName(), a->GetNameDe(), copies, a->GetDocumentNumber());
        }
        Section box = ASheet->GetDokumentyZalaczone();
        // The width of row 3 is used for the seven lines alike, including those stacked in items 1
        // and 2.
        const uint16_t width = box->MaxLength(3);
        const QStringList lines = FShtSectionUtils->TextAdjust(entries, TWordDynArray(7, width), {})->ToStringList();
        if (FShtSectionUtils->HasRestOfText())
            FSupplementarySheet->Add(kRubricAttachments, FShtSectionUtils->RestOfText(), QString());
        if (!lines.isEmpty())
            FShtSectionUtils->MultiLineSetText(box, lines.mid(0, 3), 3, width, 1);
        if (lines.size() > 3)
            FShtSectionUtils->MultiLineSetText(box, lines.mid(3, 3), 3, width, 2);
        if (lines.size() > 6)
            Put(box, 3, lines[6]);
    }

    IPtr<IXMLConsignorStatementsNotAplicableTypeList> notBinding = AStatements->GetConsignorStatementsNotAplicable();
    if (ELPCount(notBinding) > 0) {
        QStringList entries;
        for (int i = 0; i < notBinding->Count(); ++i) {
            IPtr<IXMLConsignorStatementsNotAplicableType> n = notBinding->Items(i);
            entries << QStringLiteral("%1/%2").arg(n->GetConsignorStatementsNotAplicable(),
                                                   n->GetConsignorStatementsNotAplicableDe());
        }
        // Starts at row 2 and leaves row 1 of the box as it is.
        LayInto(ASheet->GetInformacjeDlaOdbiorcy(), 2, entries, kRubricNotBinding);
    }
}

void TELPConverterCIMLetter::ReadWagons(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    // Comes before the wagon count is examined, because the branch for anything but one wagon
    // returns early and the goods box is needed there too.
    ReadGoods(AShipment, ASheet);
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagons();
    const int count = ELPCount(wagons);
    ASheet->GetWagonyLiczba()->SetItems(1, QString::number(count));
    Section data = ASheet->GetWagonDane();
    // An empty wagon list also lands here and is shown as 0 wagons with the reference to the wagon
    // list.
    if (count != 1) {
        data->SetItems(1, kWagonList1);
        data->SetItems(2, kWagonList2);
        return;
    }
    IPtr<IXMLWagonType> wagon = wagons->Items(0);
    const int mass = ELPCIMInt([&] { return wagon->GetMass(); });
    const int axis = ELPCIMInt([&] { return wagon->GetAxis(); });
    Put(data, 1, wagon->GetNumber());
    data->SetItems(2, QStringLiteral("tara: %1; osie: %2; gr: %3")
                          .arg(QString::number(mass), QString::number(axis), wagon->GetMaxWeight()));
    Section axes = ASheet->GetWagonOsie();
    // Right-aligned to the row width: with a width of 3, four axles are written as two spaces and
    // "4".
    axes->SetItems(1, QString::number(axis).rightJustified(axes->MaxLength(1), u' '));
    ASheet->GetWagonTara()->SetItems(1, QString::number(mass));
}

// Collects the goods description as a list of entries and lays it out once at the end, so wagon,
// seal, cargo and ship texts compete for the same rows in that order.
void TELPConverterCIMLetter::ReadGoods(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLWagonsType> wagons = AShipment->GetWagons();
    const int count = ELPCount(wagons);
    // With no wagons the box stays empty, and ship data is not written either.
    if (count == 0)
        return;
    QStringList entries;
    if (count == 1) {
        IPtr<IXMLWagonType> wagon = wagons->Items(0);
        ReadDataWagonArticlesSingle(wagon, ASheet, entries);
        // Seals and then the wagon count are put in front of the cargo entries, so the final order
        // is "1 wagon", seals, cargo. Swapping the two prepends would put the seals first.
        const TELPSealsDictionary seals = TELPConverterCargoDataCIM::ReadSealData(wagon->GetSeal());
        const int sealCount = TELPConverterSealsData::SealsCount(seals);
        if (sealCount > 0)
            entries.prepend(SealsText(sealCount, SealSigns(seals)));
        entries.prepend(QStringLiteral("1 wagon"));
    } else {
        entries << kWagonList1 << kWagonList2;
        // For several wagons the seals are added up into one number and their signs are left out.
        int sealCount = 0;
        for (int w = 0; w < count; ++w)
            sealCount += TELPConverterSealsData::SealsCount(TELPConverterCargoDataCIM::ReadSealData(wagons->Items(w)->GetSeal()));
        if (sealCount > 0)
            entries << QStringLiteral("Założono plomb szt. %1/Plomben St. %1 angebracht").arg(sealCount);
    }
    if (AShipment->GetAdditionalDataExists()) {
        IPtr<IXMLAdditionalDataType> d = AShipment->GetAdditionalData();
        // A ship or port name is required; an owner or load date alone produces no entry.
        if (d->GetShipNameExists() || d->GetPortNameExists()) {
            const QStringList parts{d->GetShipName(),   d->GetShipNameDe(),  d->GetPortName(), d->GetPortNameDe(),
                                    d->GetOwnerName(), d->GetOwnerNameDe(), d->GetLoadDate()};
            // Missing names leave double spaces in the join, which Twice reduces: "A", "", "B"
            // becomes "A B".
            entries << Twice(QStringLiteral("Dane o statku: ") + parts.join(u' '));
        }
    }
    if (!entries.isEmpty())
        LayInto(ASheet->GetTowarCechy(), 1, entries, kRubricGoods);
}

// Writes the RID mark, NHM codes and masses of the one wagon directly to their boxes, and appends
// the descriptions to AEntries for ReadGoods to lay out. Cargo is read through the intermodal
// units if the wagon has some, otherwise from the wagon itself.
void TELPConverterCIMLetter::ReadDataWagonArticlesSingle(const IPtr<IXMLWagonType>& AWagon, const TSheet& ASheet,
                                                         QStringList& AEntries)
{
    const bool hasUTI = ELPCount(AWagon->GetUti()) > 0;
    // The pointers in "lines" refer to cargo held through these two lists, which is why they are
    // declared out here and must live as long as "lines" is used.
    TELPConverterUTIDataCIM::TList units;
    TELPConverterCargoDataCIM::TList wagonLines;
    QList<const TELPConverterCargoData*> lines;
    if (hasUTI) {
        units = TELPConverterUTIDataCIM::ReadDataWagon(AWagon, FFinders);
        for (auto& u : units)
            lines << u->CargoListWithUTI();
    } else {
        wagonLines = TELPConverterCargoDataCIM::ReadDataWagon(AWagon, FFinders);
        for (const auto& l : wagonLines)
            lines << l.get();
    }
    // One RID line is enough to mark the whole consignment.
    if (std::any_of(lines.begin(), lines.end(), [](const TELPConverterCargoData* l) { return l->RID(); }))
        ASheet->GetTowarRID()->SetItems(1, QStringLiteral("X"));

    // Codes and masses are both taken from these groups in the same order, so the k-th mass
    // belongs to the k-th code.
    const auto groups = ELPGroupBy(lines, [](const TELPConverterCargoData* l) { return l->NHMPozycja; });
    Section codes = ASheet->GetTowarKodyNHM();
    const int codeRows = codes->MaxCount();
    QStringList keys;
    // Codes are cut to the width of their row; those beyond the last row use the last row's width,
    // since they have no row of their own.
    for (int k = 0; k < groups.size(); ++k)
        keys << groups[k].first.left(codes->MaxLength(uint16_t(std::min(k + 1, codeRows))));
    if (!keys.isEmpty())
        FShtSectionUtils->MultiLineSetText(codes, keys.mid(0, codeRows), uint16_t(codeRows), codes->MaxLength(1), 1);
    // Surplus codes move to the supplementary sheet as one text separated by spaces.
    if (keys.size() > codeRows)
        FSupplementarySheet->Add(kRubricNHM, keys.mid(codeRows).join(u' '), QString());

    Section masses = ASheet->GetTowarMasa();
    QList<int> sums;
    int total = 0;
    for (const auto& g : groups) {
        int sum = 0;
        for (const TELPConverterCargoData* l : g.second)
            sum += l->Masa;
        sums << sum;
        total += sum;
    }
    // Adds a total row when the last group is not already the whole mass: 100 and 250 give 100,
    // 250, 350, while a single group of 100 is not repeated as its own total.
    if (!sums.isEmpty() && sums.last() < total)
        sums << total;
    for (int k = 0; k < sums.size() && k < masses->MaxCount(); ++k)
        FShtSectionUtils->SetTextToRight(masses, k + 1, QString::number(sums[k]), 0);
    // codes and masses that do not fit are named once: the masses have no
    // other place to go
    if (keys.size() > codeRows || sums.size() > masses->MaxCount())
        AddWarning(kRubricNHM, kCIMNHMCodesCut);

    // Technical protection entries come ahead of the cargo descriptions, with or without
    // intermodal units.
    for (const auto& t : TELPConverterTechnicalProtectionDataCIM::ReadDataWagon(AWagon, FFinders))
        AEntries << t->GenerujOpis();
    if (!hasUTI) {
        ReadDataWagonArticlesDescription(lines, AEntries);
        return;
    }
    // For a unit the order is its own data, then its cargo, then its seals, which keeps the
    // entries of different units apart in the running text.
    for (auto& u : units) {
        QStringList parts{ELPCIMUTINumber(u->Numer), u->GenerujOpis(), QString::number(u->MasaNetto()),
                          QString::number(u->Masa)};
        parts.removeAll(QString());
        AEntries << parts.join(QStringLiteral("; "));
        // Uses CargoList, whereas the codes and masses above were built from CargoListWithUTI; the
        // unit has its own entry just before.
        ReadDataWagonArticlesDescription(u->CargoList(), AEntries);
        const int sealCount = TELPConverterSealsData::SealsCount(u->SealsData);
        if (sealCount > 0)
            AEntries << SealsText(sealCount, SealSigns(u->SealsData));
    }
}

// Builds numbered entries for the commercial conditions box: 1 for the route, 2 for cargo flows, 3
// for other carriers and 5 for agreements. Entries 1 to 3 are left out when they have no data, and
// the numbers do not shift.
void TELPConverterCIMLetter::ReadCommercial(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    QStringList entries;
    if (AShipment->GetRouteExists()) {
        IPtr<IXMLRouteType> route = AShipment->GetRoute();
        QString s;
        for (int i = 0; i < ELPCount(route); ++i) {
            IPtr<IXMLBorderPointType> p = route->Items(i);
            // The text grows by passing itself back as the first argument. Points 12 "A" and 34
            // "B" give " (12) A; (34) B;", including the leading space.
            s = QStringLiteral("%1 (%2) %3;").arg(s, p->GetCode(), BorderPointName(p->GetCode(), p->GetAdministrationIn()));
        }
        if (!s.isEmpty())
            entries << QStringLiteral("1 %1").arg(s);
    }
    if (AShipment->GetAdditionalDataExists() && AShipment->GetAdditionalData()->GetFlowOfLoadExists()) {
        IPtr<IXMLAdditionalDataType> d = AShipment->GetAdditionalData();
        entries << QStringLiteral("2 Potoki ładunków:%1 /Fluss der Ladungen:%2").arg(d->GetFlowOfLoad(), d->GetFlowOfLoadDe());
    }
    IPtr<IXMLAgreementsAndFrightersType> agreements =
        AShipment->GetAgreementsAndFrightersExists() ? AShipment->GetAgreementsAndFrighters() : nullptr;
    if (agreements) {
        QString s;
        // Starts at 1 because the first agreement is the one written under the "5 PKP: " prefix
        // below, not another carrier. The subcontractor loop starts at 0, as the first agreement
        // can name a subcontractor too.
        for (int i = 1; i < ELPCount(agreements); ++i) {
            IPtr<IXMLAgreementAndFrighterType> a = agreements->Items(i);
            if (a->GetAnotherCarrierExists())
                s = QStringLiteral("%1%2 %3 %4;")
                        .arg(s, CarrierShortName(a->GetAnotherCarrier()), a->GetAdministration(), QStringLiteral("1"))
                        .trimmed();
        }
        for (int i = 0; i < ELPCount(agreements); ++i) {
            IPtr<IXMLAgreementAndFrighterType> a = agreements->Items(i);
            if (a->GetSubcontractorExists())
                s = QStringLiteral("%1%2 %3 %4;")
                        .arg(s, CarrierShortName(a->GetSubcontractor()), a->GetAdministration(), QStringLiteral("2"))
                        .trimmed();
        }
        if (!s.isEmpty()) {
            // Drops the final semicolon. Carrier X of administration 80 and subcontractor Y of 54
            // end up as "3 X 80 1;Y 54 2", where the last digit tells the two roles apart.
            s.chop(1);
            entries << QStringLiteral("3 %1").arg(s);
        }
    }
    // This prefix serves the first agreement; for later ones the variable is overwritten with the
    // carrier's short name.
    QString t = QStringLiteral("5 PKP: ");
    if (agreements) {
        QString s;
        for (int i = 0; i < ELPCount(agreements); ++i) {
            IPtr<IXMLAgreementAndFrighterType> a = agreements->Items(i);
            if (i > 0)
                t = QStringLiteral("%1: ").arg(CarrierShortName(a->GetAnotherCarrier()));
            if (a->GetClearingAgreementExists())
                t = QStringLiteral("%1%2,").arg(t, a->GetClearingAgreement());
            if (a->GetTariffNumberExists())
                t = QStringLiteral("%1%2,").arg(t, a->GetTariffNumber());
            // The first agreement's trade agreement is not part of this text; it can appear in the
            // symbol box further down.
            if (i > 0 && a->GetTradeAgreementExists())
                t = QStringLiteral("%1%2,").arg(t, a->GetTradeAgreement());
            if (a->GetDirektExists())
                t = QStringLiteral("%1%2,").arg(t, a->GetDirekt());
            // Values were added with a comma after them, so the last comma goes here. Agreement A
            // and tariff B, followed by carrier X with tariff C, give "5 PKP: A,B;X: C".
            t = CutTrailing(t, u',');
            s = QStringLiteral("%1%2;").arg(s, t);
        }
        entries << CutTrailing(s, u';');
    } else {
        entries << t;
    }
    LayInto(ASheet->GetWarunkiHandloweOpis(), 1, entries, kRubricCommercial);

    if (ELPCount(agreements) > 0) {
        IPtr<IXMLAgreementAndFrighterType> first = agreements->Items(0);
        QString u;
        // The tariff number wins over the trade agreement, marked 2 and 1 respectively. With
        // neither, the text stays empty and Put writes nothing.
        if (first->GetTariffNumberExists())
            u = QStringLiteral(" 2  %1").arg(first->GetTariffNumber());
        else if (first->GetTradeAgreementExists())
            u = QStringLiteral(" 1  %1").arg(first->GetTradeAgreement());
        Put(ASheet->GetWarunkiHandloweSymbol(), 1, u);
    }
}

void TELPConverterCIMLetter::ReadOtherCarriers(const IPtr<IXMLAgreementsAndFrightersType>& AAgreements,
                                               const TSheet& ASheet)
{
    // The section rows are filled only from three agreements up, that is, the first one and at
    // least two more.
    if (ELPCount(AAgreements) <= 2)
        return;
    Section part = ASheet->GetOdcinek();
    Section via = ASheet->GetOdcinekPrzez();
    // Counted apart from the loop index so that skipped agreements leave no gap, and shared by
    // both sections so that administration and invoiced value stay side by side. When the rows run
    // out, the remaining agreements are not written.
    int row = 1;
    for (int i = 1; i < AAgreements->Count() && row <= part->MaxCount(); ++i) {
        IPtr<IXMLAgreementAndFrighterType> a = AAgreements->Items(i);
        if (!a->GetInvoicedExists() || !a->GetAnotherCarrierExists())
            continue;
        part->SetItems(row, QStringLiteral(" %1 ").arg(a->GetAdministration()));
        via->SetItems(row, a->GetInvoiced());
        ++row;
    }
}

void TELPConverterCIMLetter::ReadPaying(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    IPtr<IXMLPayingCIMType> paying = AShipment->GetPayingCIM();
    IPtr<IXMLShipmentBaseInfoType> base = AShipment->GetShipmentBaseInfoExists() ? AShipment->GetShipmentBaseInfo()
                                                                                   : nullptr;
    // Code "1" leads to the franco boxes below; any other code, an empty one included, is treated
    // as Incoterms and ends here.
    if (paying->GetCode() != QStringLiteral("1")) {
        Section box = ASheet->GetOplatyIncoterms();
        box->SetItems(1, QStringLiteral("X"));
        if (paying->GetIncotermsExists())
            Put(box, 2, paying->GetIncoterms()->GetCode());
        if (paying->GetBorderExists()) {
            IPtr<IXMLBorderPointCIMType> b = paying->GetBorder();
            Put(box, 3, (b->GetAdministrationIn() + u' ' + b->GetCode()).trimmed());
        }
        if (paying->GetStationExists()) {
            IPtr<IXMLStationCIMType> st = paying->GetStation();
            // Returns the station if it has the payment station's administration and code,
            // otherwise null. The getter is passed as a function so that it runs only after the
            // existence test; with no base information it is not called and the null pointer is
            // not used.
            auto same = [&](bool AExists, const std::function<IPtr<IXMLStationType>()>& AGet) {
                if (!AExists)
                    return IPtr<IXMLStationType>();
                IPtr<IXMLStationType> s = AGet();
                return s->GetAdministration() == st->GetAdministration() && s->GetStationCode() == st->GetStationCode()
                           ? s
                           : IPtr<IXMLStationType>();
            };
            // The dispatch station is tried first, so it supplies the name if both stations match.
            IPtr<IXMLStationType> match =
                same(base && base->GetDispatchStationExists(), [&] { return base->GetDispatchStation(); });
            if (!match)
                match = same(base && base->GetDestinationStationExists(), [&] { return base->GetDestinationStation(); });
            // Row 3 is shared with the border point above. A payment station takes the row over,
            // and since SetItems is used instead of Put, this also happens with an empty name when
            // neither station matches.
            box->SetItems(3, match ? ELPCIMStationName(match) : QString());
        }
        return;
    }
    ASheet->GetOplatyFranko()->SetItems(1, QStringLiteral("X"));
    Section franco = ASheet->GetOplatyFrankoPrzewozne();
    if (paying->GetStationExists()) {
        IPtr<IXMLStationCIMType> st = paying->GetStation();
        Put(franco, 1, (st->GetAdministration() + u' ' + st->GetStationCode()).trimmed());
    }
    // Written after the station into the same row, so a border point replaces it. Its name is
    // preferred, with administration and code as the fallback.
    if (paying->GetBorderExists()) {
        IPtr<IXMLBorderPointCIMType> b = paying->GetBorder();
        QString name = BorderPointName(b->GetCode(), b->GetAdministrationIn());
        if (name.isEmpty())
            name = (b->GetAdministrationIn() + u' ' + b->GetCode()).trimmed();
        franco->SetItems(1, name);
    }
    // Single charges are listed only if the shipment does not declare that they are all covered.
    // Codes are padded to two characters, so "7" and "12" give "+ 7+12".
    if (!paying->GetAllAdditionalChargesExists() || SameText(paying->GetAllAdditionalCharges(), QStringLiteral("False"))) {
        QString v;
        IPtr<IXMLAdditionalChargesTypeList> charges = paying->GetAdditionalCharges();
        for (int i = 0; i < ELPCount(charges); ++i)
            v += u'+' + charges->Items(i)->GetCode().rightJustified(2, u' ');
        ASheet->GetOplatyFrankoWlacznie()->SetItems(1, v);
    }
}

void TELPConverterCIMLetter::ReadCustoms(const IPtr<IXMLAdditionalDataType>& AData, const TSheet& ASheet)
{
    if (!AData->GetCustomNotesExists())
        return;
    const QString text =
        QStringLiteral("%1/%2 %3").arg(AData->GetCustomNotes(), AData->GetCustomNotesDe(), AData->GetCode()).trimmed();
    // Text that does not fit is filed in the supplementary sheet by LayInto and also reported,
    // unlike the other boxes laid out with it.
    if (LayInto(ASheet->GetUrzadCelnyAdnotacje(), 1, {text}, kRubricCustoms))
        AddWarning(kRubricCustoms, kCIMCustomsCut);
}

void TELPConverterCIMLetter::ReadRoute(const TELPCIMShipment& AShipment, const TSheet& ASheet)
{
    const QStringList lines = ELPCIMRouteLines(AShipment);
    if (!lines.isEmpty())
        LayInto(ASheet->GetDrogaPrzewozu(), 1, lines, kRubricRoute);
}

// A declared sum takes two neighbouring rows, code and then amount: cargo value in 1 and 2,
// delivery value in 3 and 4, credit in 5 and 6. The rows are fixed, so an absent sum leaves its
// pair empty and does not move the others.
void TELPConverterCIMLetter::ReadValues(const IPtr<IXMLFinancialGuaranteesType>& AValues, const TSheet& ASheet)
{
    Section box = ASheet->GetDeklaracjeWartosci();
    auto sum = [&](bool AExists, const std::function<IPtr<IXMLFinancialGuaranteesSumType>()>& AGet, int ARow) {
        if (!AExists)
            return;
        IPtr<IXMLFinancialGuaranteesSumType> s = AGet();
        Put(box, ARow, s->GetCode());
        Put(box, ARow + 1, s->GetAmount());
    };
    sum(AValues->GetCargoValueExists(), [&] { return AValues->GetCargoValue(); }, 1);
    sum(AValues->GetDeliveryValueExists(), [&] { return AValues->GetDeliveryValue(); }, 3);
    sum(AValues->GetCreditExists(), [&] { return AValues->GetCredit(); }, 5);
}
