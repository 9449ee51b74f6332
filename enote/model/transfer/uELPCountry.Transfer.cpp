/*
 * Turns a domestic consignment note into the carrier's shipment XML and back. The export casts the
 * document to TELPCountryData and writes it section by section through the data binding, with
 * character correction as its last step. The import builds a new note through
 * TELPCountryImportRun, which takes the shared reading from its base and adds what only the
 * domestic kind carries. The shipment's UTI flag has to be read before the wagons, because it
 * decides whether their units or their cargo are read, and the default commodity is looked for
 * only once the wagons are there. The registration puts export, import and reader into the
 * container by name.
 */
#include "enote/model/transfer/uELPCountry.Transfer.h"

#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "platform/di/Container.h"
#include "platform/rtl/Misc.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace C = HbELPPKPCargo::DataBind::Country;
using XmlDom::TDataBindingOptions;

// ================================================================ statements

namespace {

// Only the ASCII digits count; QChar::isDigit would also take digits of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The placeholder "[Dane<digits>]" at APos (letter case ignored): its length, else 0.
qsizetype PlaceholderAt(const QString& AText, qsizetype APos)
{
    // Near the end of the text mid() gives a shorter string, which fails the comparison, so no
    // separate bounds check is needed.
    static const QLatin1String prefix("[dane");
    if (AText.mid(APos, prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0)
        return 0;
    qsizetype i = APos + prefix.size();
    const qsizetype first = i;
    while (i < AText.size() && IsDigit(AText[i]))
        ++i;
    // At least one digit and the closing bracket are required: "[Dane]" and "[Dane1" both give 0.
    if (i == first || i >= AText.size() || AText[i] != u']')
        return 0;
    // The length counts both brackets: "[Dane12]" at position 3 has its digits at 8 and 9 and the
    // bracket at 10, so 10 + 1 - 3 = 8.
    return i + 1 - APos;
}

// The first occurrence of AValue (letter case ignored) that overlaps no placeholder; -1 when none.
qsizetype FindOutsidePlaceholders(const QString& AText, const QString& AValue)
{
    // Half-open ranges of the placeholders already in the text, collected afresh at each call
    // because every replacement shifts the positions.
    QList<QPair<qsizetype, qsizetype>> spans;
    for (qsizetype p = AText.indexOf(u'['); p >= 0; p = AText.indexOf(u'[', p + 1))
        if (const qsizetype len = PlaceholderAt(AText, p))
            spans.append({p, p + len});
    // The search moves on by one character, not by the value's length, so a match that overlaps a
    // rejected one is still found. AValue must not be empty; the caller skips empty values.
    for (qsizetype at = AText.indexOf(AValue, 0, Qt::CaseInsensitive); at >= 0;
         at = AText.indexOf(AValue, at + 1, Qt::CaseInsensitive)) {
        bool inside = false;
        // Two half-open ranges overlap when each starts before the other ends. With a placeholder
        // at 4 to 11, a two-character value at 3 ends at 5 and is rejected, while one at 2 ends at
        // 4 and is accepted.
        for (const auto& s : spans)
            inside = inside || (at < s.second && at + AValue.size() > s.first);
        if (!inside)
            return at;
    }
    return -1;
}

} // namespace

// Puts the numbered placeholders back into a statement's text where its data values stand. For "AB
// 1" with the values "AB" and "1", the first pass gives "[Dane1] 1"; the second finds a "1" inside
// the placeholder, passes over it and replaces the one at position 8, giving "[Dane1] [Dane2]".
QString ELPCountryStatementUnPrepare(const QString& AText, const QStringList& AData)
{
    QString text = AText;
    // Only the first nine values are tried. The number comes from the position in the list, so an
    // empty value is skipped but keeps its number: the value after an empty first one is still
    // [Dane2].
    for (int i = 0; i < AData.size() && i < 9; ++i) {
        const QString& value = AData[i];
        if (value.isEmpty())
            continue;
        const qsizetype at = FindOutsidePlaceholders(text, value);
        // Only the first free occurrence is replaced. A value that does not occur leaves the text
        // as it is, and the values themselves are not changed.
        if (at >= 0)
            text.replace(at, value.size(), QStringLiteral("[Dane%1]").arg(i + 1));
    }
    return text;
}

// ================================================================ export

namespace {

// The import reads these wagon flags back by comparing with "T", letter case ignored; any other
// text counts as false.
QString Flag(bool AValue) { return AValue ? QStringLiteral("T") : QStringLiteral("N"); }
QString Int(int32_t AValue) { return QString::number(AValue); }

void WriteStation(const IPtr<C::IXMLStationType>& AXml, const TELPStation* AStation)
{
    AXml->SetAdministration(AStation->Administration());
    AXml->SetStationCode(AStation->Code());
    AXml->SetStationName(AStation->Name());
    // The technical code takes precedence and the siding's name is written only without one. On
    // import, Siding() looks the missing name up by the code.
    if (!AStation->SidingCodeTech().isEmpty())
        AXml->SetSidingCodeTech(AStation->SidingCodeTech());
    else if (!AStation->Siding().isEmpty())
        AXml->SetSiding(AStation->Siding());
}

// Rows 1 to 5 of a commodity; TXml is the wagon's or the UTI's commodity element.
template <class TXml>
void WriteCommodity(const IPtr<TXml>& AXml, IELPCommodityData* AData)
{
    // Codes go out through NHMCodeExport and come back through NHMCodeImport, so the two
    // conversions have to stay in step.
    AXml->SetNHM(NHMCodeExport(AData->GetNHM()));
    AXml->SetNHMName(AData->GetNHMName());
    // The RID name goes out only together with its id; a name without an id is left out. The RID
    // code is not written, since the import finds it by the id.
    if (!AData->GetRID_Id().isEmpty()) {
        AXml->SetRid_id(AData->GetRID_Id());
        AXml->SetRIDname(AData->GetRIDName());
    }
    if (!AData->GetDescriptionNHMRID().isEmpty())
        AXml->SetDescriptionNhmRid(AData->GetDescriptionNHMRID());
}

// Gives ELPWriteCargo the domestic elements of a commodity and its packages. AData may be one of
// the wagon's own commodities or its default one, so the mass comes separately. A cargo with one
// package gets three filler rows of amount 0, which the import skips.
void WriteWagonCargo(const IPtr<C::IXMLCargoSpecTypeList>& ACargoList, IELPCommodityData* AData, int32_t AMass)
{
    ELPWriteCargo(
        ACargoList, AData, AMass,
        [](const auto& AXml, IELPCommodityData* ACommodity) { WriteCommodity(AXml, ACommodity); },
        [](const auto& AXml, IELPCommodityPackageData* APackage) {
            if (!APackage->GetCargoKind().isEmpty())
                AXml->SetCargoKind(APackage->GetCargoKind());
            if (!APackage->GetCustomName().isEmpty())
                AXml->SetCustomName(APackage->GetCustomName());
        });
}

// Writes one unit: its head, its goods and its seals. The wagon is passed along only for its
// default commodity.
void WriteUTI(const IPtr<C::IXMLUTITypeList>& AList, TELPCountryWagonUTI* AUTI, TELPCountryWagon* AWagon)
{
    IPtr<C::IXMLUTIType> xml = AList->Add();
    ELPWriteUTIHead(xml, AUTI);
    IPtr<C::IXMLCargoUTISpecTypeList> cargoList = xml->GetCargo();
    const QList<TELPCountryWagonUTICommodity*> commodities = AUTI->Commodities();
    // The unit's own commodities come first, each with its own mass. Without them a declared mass
    // above zero gives a single cargo, and a unit with neither gets no cargo at all.
    if (!commodities.isEmpty()) {
        for (TELPCountryWagonUTICommodity* c : commodities) {
            IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
            WriteCommodity(cargo->GetCommodity(), c);
            cargo->SetMassDeclaredByConsignor(Int(c->MassDeclareByConsignor()));
        }
    } else if (AUTI->MassDeclaredByConsignorValue() > 0) {
        // The unit's default commodity is preferred to the wagon's. When both are missing, the
        // cargo still goes out with its mass alone.
        TELPCommodity* def = AUTI->CommodityDefault() ? AUTI->CommodityDefault() : AWagon->CommodityDefault();
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        if (def)
            WriteCommodity(cargo->GetCommodity(), def);
        cargo->SetMassDeclaredByConsignor(Int(AUTI->MassDeclaredByConsignorValue()));
    }
    ELPWriteSeals(xml->GetSeal(), AUTI->Seals());
}

void WriteWagon(const IPtr<C::IXMLWagonType>& AXml, TELPCountryWagon* AWagon)
{
    AXml->SetTareByClient(Flag(AWagon->TareByClient()));
    AXml->SetProtective(Flag(AWagon->Protective()));
    AXml->SetNumber(AWagon->Number());
    AXml->SetMass(AWagon->Mass());
    // The general form keeps only the decimals needed, with a comma, as in "22,5"; ELPReadFloat
    // takes the same form on import.
    AXml->SetMaxWeight(ELPFormatGeneral(AWagon->MaxWeight()));
    AXml->SetAxis(AWagon->Axis());
    if (AWagon->LoadLength() > 0)
        AXml->SetLoadLength(ELPFormatLength(AWagon->LoadLength()));
    // Units or cargo are chosen wagon by wagon here, whereas the import chooses by the type of the
    // whole shipment and by which of the two lists has elements.
    if (AWagon->UTICommodity()) {
        IPtr<C::IXMLUTITypeList> utis = AXml->GetUti();
        for (TELPCountryWagonUTI* u : AWagon->UTIs())
            WriteUTI(utis, u, AWagon);
    } else {
        IPtr<C::IXMLCargoSpecTypeList> cargo = AXml->GetCargo();
        const QList<TELPCountryWagonCommodity*> commodities = AWagon->Commodity();
        // The wagon's own commodities carry their own masses. The default commodity stands in only
        // when there are none, with the mass declared on the wagon; without a default no cargo is
        // written.
        if (!commodities.isEmpty()) {
            for (TELPCountryWagonCommodity* c : commodities)
                WriteWagonCargo(cargo, c, c->MassDeclareByConsignor());
        } else if (TELPCommodity* def = AWagon->CommodityDefault()) {
            WriteWagonCargo(cargo, def, AWagon->MassDeclareByConsignor());
        }
    }
    IPtr<C::IXMLTechnicalProtectionTypeList> protections = AXml->GetTechnicalProtection();
    for (TELPCountryTechnicalProtection* tp : AWagon->TechnicalProtection()) {
        IPtr<C::IXMLTechnicalProtectionType> xml = protections->Add();
        ELPWriteTechnicalProtection(xml, tp);
        if (!tp->Name().isEmpty())
            xml->SetName(tp->Name());
    }
    ELPWriteSeals(AXml->GetSeal(), AWagon->Seals());
}

} // namespace

// Fills AXmlDoc from a domestic note. AData must be a TELPCountryData: a document of another
// class, or null, fails the cast and raises before anything is written.
void TELPCountryELPExportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                                          TELPShipmentRegistrationMethod AMethod, bool ACorrect)
{
    auto* data = dynamic_cast<TELPCountryData*>(AData);
    if (!data)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // The code below chains getters without checking for null, so it relies on the binding
    // creating missing nodes, as this option asks.
    IPtr<C::IXMLShipmentType> root = C::GetCountryShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});

    // A. shipmentBaseInfo
    IPtr<C::IXMLShipmentBaseInfoType> info = root->GetShipmentBaseInfo();
    // The import compares with exactly "True" and, for the type, exactly "UTI"; a change of
    // spelling here would make it read false.
    info->SetGroup(data->ShipmentInfo()->Group() ? QStringLiteral("True") : QStringLiteral("False"));
    info->SetKind(QStringLiteral("country"));
    info->SetType(data->ShipmentInfo()->ShipmentUTI() ? QStringLiteral("UTI") : QStringLiteral("WAGON"));
    {
        const TELPCountryConsignor* s = data->Consignor();
        IPtr<C::IXMLConsignorCustomerType> x = info->GetConsignor();
        IPtr<C::IXMLConsignorIdentifierType> id = x->GetIdentifier();
        id->SetCountryCode(s->CountryCode());
        id->SetIdentifier(s->Identifier());
        id->SetOrganizationalUnit(s->OrganizationalUnit());
        x->SetName(s->Name());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        a->SetStreet(s->AddressStreet());
        a->SetCity(s->AddressCity());
        a->SetPostalCode(s->AddressPostalCode());
        x->GetContact()->SetEmail(s->ContactEmail());
    }
    {
        const TELPCountryConsignee* s = data->Consignee();
        IPtr<C::IXMLConsigneeCustomerType> x = info->GetConsignee();
        x->GetIdentifier()->SetIdentifier(s->Identifier());
        x->SetName(s->Name());
        x->SetNIP(s->NIP());
        IPtr<C::IXMLAddressType> a = x->GetAddress();
        a->SetStreet(s->AddressStreet());
        a->SetCity(s->AddressCity());
        a->SetPostalCode(s->AddressPostalCode());
        IPtr<C::IXMLContactInfoType> contact = x->GetContact();
        contact->SetEmail(s->ContactEmail());
        contact->SetPhone(s->ContactPhone());
        contact->SetFax(s->ContactFax());
        x->SetInformation(s->Information());
    }
    WriteStation(info->GetDispatchStation(), data->Stations()->Despatch());
    WriteStation(info->GetDestinationStation(), data->Stations()->Destination());
    // Only srmB2B gives "B"; any other method gives "X".
    info->SetRegistrationMethod(AMethod == srmB2B ? QStringLiteral("B") : QStringLiteral("X"));

    // B-G. wagons
    IPtr<C::IXMLWagonsType> wagons = root->GetWagons();
    // The order of the list matters: the import numbers the wagons by their position in the file.
    for (TELPCountryWagon* w : data->WagonsList())
        WriteWagon(wagons->Add(), w);

    // I. paying
    {
        const TELPCountryPaying* p = data->Paying();
        IPtr<C::IXMLPayingType> x = root->GetPaying();
        x->SetAgreementNumber(p->AgreementNumber());
        // The payer's element is reached only inside this condition, so a note without a payer
        // identifier does not touch it.
        if (!p->PayerIdentifier().isEmpty())
            x->GetPayer()->GetIdentifier()->SetIdentifier(p->PayerIdentifier());
        x->SetCode(Int(p->Code()));
    }

    // J, K. statements
    IPtr<C::IXMLStatementsType> statements = root->GetStatements();
    {
        IPtr<C::IXMLConsignorStatementsTypeList> list = statements->GetConsignorStatement();
        for (TELPCountryStatement* s : data->StatementsList())
            ELPWriteStatement(list, s);
        IPtr<C::IXMLAttachmentsTypeList> attachments = statements->GetAttachment();
        for (TELPCountryAttachment* a : data->AttachmentsList()) {
            IPtr<C::IXMLAttachmentsType> x = attachments->Add();
            x->SetDocumentNumber(a->DocumentNumber());
            x->SetCode(a->Code());
            if (!a->Name().isEmpty())
                x->SetName(a->Name());
            x->SetCopies(a->Copies());
        }
    }

    // L. attachments
    ELPWriteAttachmentFiles(root->GetAttachments(), data);

    // statements not applicable, after the statements' other items
    IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> notApplicable = statements->GetConsignorStatementsNotAplicable();
    // Entries without content are passed over, so the XML may hold fewer of them than the note.
    for (TELPCountryStatementNotApplicable* s : data->StatementsNotApplicableList())
        if (!s->StatementContent().isEmpty())
            notApplicable->Add()->SetConsignorStatementsNotAplicable(s->StatementContent());

    // Correction works on the finished DOM; run any earlier, it would miss the elements added
    // after it.
    if (ACorrect)
        Correct(AXmlDoc->DOM());
}


// ================================================================ import

TELPCountryELPImportProcess::TELPCountryELPImportProcess(TELPLazy<IWOTStationNameFinder> AStationNameFinder,
                                                         TELPLazy<IRIDDataFinder> ARIDDataFinder,
                                                         TELPLazy<ISidingDataFinder> ASidingDataFinder,
                                                         const IPtr<IQDELPTransferOptions>& AOptions)
    : TELPCIMELPImportProcessBase(AOptions), FRIDDataFinder(std::move(ARIDDataFinder)),
      FSidingDataFinder(std::move(ASidingDataFinder)), FStationNameFinder(std::move(AStationNameFinder))
{
}

namespace {

// One import: the process's finders and the note being read.
class TELPCountryImportRun
    : public TELPImportRunBase<TELPCountryImportRun, TELPCountryData, TELPCountryELPImportProcess> {
public:
    using TELPImportRunBase::TELPImportRunBase;

    // Reads a station and then its siding. A name given in the XML is kept; the finder is asked
    // only when the name is missing and there is a code, and without a finder or a match the name
    // stays empty.
    void Station(const IPtr<C::IXMLStationType>& AXml, TELPStation* AStation)
    {
        AStation->SetAdministration(AXml->GetAdministration());
        AStation->SetCode(AXml->GetStationCode());
        AStation->SetName(AXml->GetStationName());
        if (AStation->Name().isEmpty() && !AStation->Code().isEmpty())
            if (IPtr<IWOTStationNameFinder> finder = P->StationNameFinder()) {
                QString name;
                if (finder->FindNameByNumber(AStation->Code(), name))
                    AStation->SetName(name);
            }
        Siding(AXml, AStation);
    }

    // G: TXml is the wagon's or the UTI's commodity element.
    template <class TXml, class TCommodity>
    void Commodity(const IPtr<TXml>& AXml, TCommodity* ACommodity)
    {
        // The domestic kind adds nothing to the common part, but the base calls Commodity on the
        // run for wagon and unit goods alike.
        CommodityCommon(AXml, ACommodity);
    }

    void WagonOwn(const IPtr<C::IXMLWagonType>& AXml, TELPCountryWagon* AWagon)
    {
        // Text that is not a number gives 0, and the export leaves out a length of 0.
        AWagon->SetLoadLength(ELPReadFloat(AXml->GetLoadLength()));
    }

    void TechnicalProtection(const IPtr<C::IXMLTechnicalProtectionType>& AXml, TELPCountryWagon* AWagon)
    {
        // The common part has already created the protection and set the wagon as its master; only
        // the name is left to add.
        TechnicalProtectionCommon<TELPCountryTechnicalProtection>(AXml, AWagon)->SetName(AXml->GetName());
    }

    // Called only for packages with an amount other than 0, as Cargo() drops the filler rows
    // first.
    static void PackageOwn(const IPtr<C::IXMLPackageType>& AXml, TELPCountryWagonPackage* APackage)
    {
        APackage->SetCustomName(AXml->GetCustomName());
    }

    // Domestic units carry nothing of their own, but the base's UTI() calls this for each unit, so
    // it has to exist.
    static void UTIOwn(const IPtr<C::IXMLUTIType>&, TELPCountryWagonUTI*) {}

    // Appends the statements and the listed attachments to the note in file order. The statements
    // not applicable are read separately by Execute.
    void Statements(const IPtr<C::IXMLStatementsType>& AXml)
    {
        IPtr<C::IXMLConsignorStatementsTypeList> list = AXml->GetConsignorStatement();
        IPtr<C::IXMLConsignorStatementsType> sx;
        while (list->GetNextChild(sx)) {
            auto* s = new TELPCountryStatement;
            Note->StatementsList().Add(s);
            s->SetStatement(sx->GetStatement());
            QStringList data;
            IPtr<C::IXMLSimpleOWideStringList> values = sx->GetData();
            IPtr<C::IXMLSimpleOWideStringListItem> vx;
            while (values->GetNextChild(vx))
                data.append(vx->GetValue());
            // All values must be read before this call, because a placeholder's number is the
            // value's position in the complete list.
            const QString content = ELPCountryStatementUnPrepare(sx->GetStatementContent(), data);
            s->SetData(data);
            s->SetStatementContent(content);
        }
        IPtr<C::IXMLAttachmentsTypeList> attachments = AXml->GetAttachment();
        IPtr<C::IXMLAttachmentsType> ax;
        while (attachments->GetNextChild(ax)) {
            auto* a = new TELPCountryAttachment;
            Note->AttachmentsList().Add(a);
            a->SetDocumentNumber(ax->GetDocumentNumber());
            a->SetCode(ax->GetCode());
            a->SetName(ax->GetName());
            a->SetCopies(ax->GetCopies());
        }
    }
};

} // namespace

// Reads the XML into a new note, which belongs to the caller once this returns. AData is null from
// the start and is set only at the end, so if a step raises, it stays null and the unfinished note
// is freed.
bool TELPCountryELPImportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData)
{
    AData = nullptr;
    IPtr<C::IXMLShipmentType> root = C::GetCountryShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});
    auto note = std::make_unique<TELPCountryData>();
    // The run holds plain pointers to this process and the note; both outlive it.
    TELPCountryImportRun run(this, note.get());

    IPtr<C::IXMLShipmentBaseInfoType> info = root->GetShipmentBaseInfo();
    // Must come before the wagons: Wagons() and DefaultCommodity() both read the UTI flag set
    // here.
    run.ShipmentInfo(info);
    run.Consignor(info->GetConsignor(), note->Consignor());
    run.Consignee(info->GetConsignee(), note->Consignee());
    run.Station(info->GetDispatchStation(), note->Stations()->Despatch());
    run.Station(info->GetDestinationStation(), note->Stations()->Destination());

    run.Wagons(root->GetWagons());
    // Needs the wagons complete, since it compares the goods of all of them. In a wagon shipment,
    // a single wagon without goods means that no default is set.
    run.DefaultCommodity();

    {
        IPtr<C::IXMLPayingType> x = root->GetPaying();
        TELPCountryPaying* p = note->Paying();
        p->SetAgreementNumber(x->GetAgreementNumber());
        p->SetPayerIdentifier(x->GetPayer()->GetIdentifier()->GetIdentifier());
        // A code that is not a 32-bit integer, or is empty, gives 0.
        p->SetCode(ELPReadInteger(x->GetCode()));
    }

    IPtr<C::IXMLStatementsType> statements = root->GetStatements();
    run.Statements(statements);
    run.AttachmentFiles(root->GetAttachments());
    IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> notApplicable = statements->GetConsignorStatementsNotAplicable();
    IPtr<C::IXMLConsignorStatementsNotAplicableType> nx;
    while (notApplicable->GetNextChild(nx)) {
        auto* s = new TELPCountryStatementNotApplicable;
        note->StatementsNotApplicableList().Add(s);
        s->SetStatementContent(nx->GetConsignorStatementsNotAplicable());
    }

    // Nothing after this can raise, so the note passes to the caller whole.
    AData = note.release();
    return true;
}

// ================================================================ reader

IPtr<IDocumentReaderFactory> TELPCountryELPXMLReader::Factory()
{
    // The factory keeps only the reader's name and asks the container for a reader at each
    // Produce().
    return IPtr<IDocumentReaderFactory>(new TELPXMLReaderFactory(ELPCountryXMLReaderName));
}


// ================================================================ registration

void RegisterELPCountryTransferServices()
{
    RegisterELPExportProcess<TELPCountryELPExportProcess>(ELPCountryExportProcessName, ELPCountryDocumentCorrectorName);
    GlobalContainer().RegisterFactory<IELPImportProcess>(
        [] {
            // The finders are looked up at their first use and then kept by this process, so an
            // import can be made before they are registered. The options are fetched at once, when
            // the process is made.
            return IPtr<IELPImportProcess>(new TELPCountryELPImportProcess(
                TELPLazy<IWOTStationNameFinder>([] { return ServiceLocator::TryGetService<IWOTStationNameFinder>(); }),
                TELPLazy<IRIDDataFinder>([] { return ServiceLocator::TryGetService<IRIDDataFinder>(); }),
                TELPLazy<ISidingDataFinder>([] { return ServiceLocator::TryGetService<ISidingDataFinder>(); }),
                ServiceLocator::GetService<IQDELPTransferOptions>()));
        },
        ELPCountryImportProcessName);
    // The import is resolved by name only when a reader is made, but the reader repository is
    // looked up right here: it has to be registered before this call, or the reader factory is not
    // added to it.
    RegisterELPXMLReader<TELPCountryELPXMLReader>(ELPCountryXMLReaderName, ELPCountryImportProcessName,
                                                  ELPCountryReaderId);
}
