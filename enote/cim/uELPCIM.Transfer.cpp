/*
 * Turns a CIM note held as TELPCIMData into a shipment XML document, and builds such a note back
 * from one. On export, Execute hands the parts of the document to free functions, which leave
 * optional texts out when they are empty. On import, a run object joins the process, with its
 * dictionary finders, to the note being filled, and Execute calls its readers part by part.
 * Agreements are tied to route items by position, so the route must be read before them. Both
 * sides bind the document with node creation on, so elements are asked for with care. The last
 * function registers both processes and the XML reader.
 */
#include "enote/cim/uELPCIM.Transfer.h"

#include "enote/model/xml/HbELPPKPCargo.DataBind.CIM.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <memory>

namespace C = HbELPPKPCargo::DataBind::CIM;
using XmlDom::TDataBindingOptions;

namespace {

// The document spells booleans in two ways: "True"/"False" in the shipment and paying parts,
// "T"/"N" on wagons. They are not interchangeable, as the import compares some flags with "True".
QString TrueFalse(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }
QString YesNo(bool AValue) { return AValue ? QStringLiteral("T") : QStringLiteral("N"); }
QString Int(int32_t AValue) { return QString::number(AValue); }
// "0.00" with a comma.
QString Money(double AValue) { return QString::number(AValue, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }
// In this format syntax "mm" is the month and "nn" the minutes, so 5 March 2024, 14:07 gives
// "2024-03-05" here and "2024-03-05 14:07" from DateTime. ReadDate parses these same two shapes on
// import.
QString Date(TDateTime AValue) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), AValue); }
QString DateTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AValue); }

// Calls the setter only for a text that is not empty.
template <class TXml>
void SetNotEmpty(const IPtr<TXml>& AXml, void (TXml::*ASetter)(const QString&), const QString& AValue)
{
    if (!AValue.isEmpty())
        (AXml.get()->*ASetter)(AValue);
}

// Administration and code are written even when empty; the name and the siding parts depend on
// their content.
void WriteStation(const IPtr<C::IXMLStationType>& AXml, const TELPCIMStation* AStation)
{
    AXml->SetAdministration(AStation->Administration());
    AXml->SetStationCode(AStation->Code());
    // The name goes onto the raw XML node through a helper, not through the typed interface. The
    // import reads it back with GetNodeStationName when its own lookup finds no name.
    if (!AStation->Name().isEmpty())
        SetNodeStationName(AXml->GetXMLNode(), AStation->Name());
    // At most one of the two siding forms is written, and the technical code wins: a station with
    // both loses its plain siding text in the document. The siding code below is independent of
    // this choice.
    if (!AStation->SidingCodeTech().isEmpty())
        AXml->SetSidingCodeTech(AStation->SidingCodeTech());
    else if (!AStation->Siding().isEmpty())
        AXml->SetSiding(AStation->Siding());
    SetNotEmpty(AXml, &C::IXMLStationType::SetSidingCode, AStation->SidingCode());
}

// The names and descriptions a wagon's and a unit's commodity both carry.
template <class TXml>
void WriteCommodityTexts(const IPtr<TXml>& AXml, IELPForeignCommodityData* AData)
{
    // The NHM code is passed through NHMCodeExport, not copied as stored, while its two names are
    // written as they are.
    AXml->SetNHM(NHMCodeExport(AData->GetNHM()));
    AXml->SetNHMName(AData->GetNHMName());
    AXml->SetNHMNameDe(AData->GetNHMNameForeign());
    // The RID names depend on the RID id, so names left in the data without an id do not reach the
    // document. With an id, both names are written even if empty.
    if (!AData->GetRID_Id().isEmpty()) {
        AXml->SetRid_id(AData->GetRID_Id());
        AXml->SetRIDname(AData->GetRIDName());
        AXml->SetRIDnameDe(AData->GetRIDNameForeign());
    }
    SetNotEmpty(AXml, &TXml::SetDescriptionNhmRid, AData->GetDescriptionNHMRID());
    SetNotEmpty(AXml, &TXml::SetDescriptionNhmRidDe, AData->GetDescriptionNHMRIDForeign());
}

void WriteCommodity(const IPtr<C::IXMLCommodityType>& AXml, IELPForeignCommodityData* AData)
{
    WriteCommodityTexts(AXml, AData);
    // The parameter is the general commodity interface, and the sensitive number belongs to the
    // CIM one. Data that does not implement the latter gives a null here and is written without
    // the number.
    if (auto* cim = dynamic_cast<IELPCIMCommodityData*>(AData))
        SetNotEmpty(AXml, &C::IXMLCommodityType::SetSensitiveNumber, cim->GetSensitiveNumber());
}

// A unit's commodity carries its sensitive number first.
void WriteUTICommodity(const IPtr<C::IXMLCommodityUTIType>& AXml, IELPForeignCommodityData* AData)
{
    if (auto* cim = dynamic_cast<IELPCIMCommodityData*>(AData))
        SetNotEmpty(AXml, &C::IXMLCommodityUTIType::SetSensitiveNumber, cim->GetSensitiveNumber());
    WriteCommodityTexts(AXml, AData);
}

// Serves both a wagon's own commodities and the note's common one, which is why the mass comes as
// a separate argument and is not read from the data.
void WriteCargo(const IPtr<C::IXMLCargoSpecTypeList>& AList, IELPForeignCommodityData* AData, int32_t AMass)
{
    // The shared routine walks the commodity and its packages; the two lambdas supply what is
    // specific to CIM, one for the commodity element and one for a package element.
    ELPWriteCargo(
        AList, AData, AMass,
        [](const IPtr<C::IXMLCommodityType>& AXml, IELPForeignCommodityData* ACommodity) { WriteCommodity(AXml, ACommodity); },
        [](const IPtr<C::IXMLPackageType>& AXml, IELPCommodityPackageData* APackage) {
            // For kinds other than "99" the custom names are left out even when the package has
            // them; the import then fills them from the packages dictionary by this kind.
            SetNotEmpty(AXml, &C::IXMLPackageType::SetCargoKind, APackage->GetCargoKind());
            // only a kind the user describes has names of its own
            if (APackage->GetCargoKind() == QLatin1String("99")) {
                SetNotEmpty(AXml, &C::IXMLPackageType::SetCustomName, APackage->GetCustomName());
                SetNotEmpty(AXml, &C::IXMLPackageType::SetCustomNameDe, APackage->GetCustomNameForeign());
            }
            SetNotEmpty(AXml, &C::IXMLPackageType::SetNumber, APackage->GetNumber());
        });
}

// The customs procedure of a wagon or a unit, each part when not empty.
template <class TXml, class TItem>
void WriteCustomsProcedure(const IPtr<TXml>& AXml, const TItem* AItem)
{
    // The element is asked for inside the test, so a wagon or unit with neither code nor data
    // never requests it. Fetching it once before the tests could leave an empty element, and the
    // import decides by the element's presence.
    if (!AItem->CustomsProcedureCode().isEmpty())
        AXml->GetCustomsProcedure()->SetCode(AItem->CustomsProcedureCode());
    if (!AItem->CustomsProcedureData().isEmpty())
        AXml->GetCustomsProcedure()->SetData(AItem->CustomsProcedureData());
}

// ADefault is the note's common commodity, used for a unit that lists no commodities of its own.
void WriteUTI(const IPtr<C::IXMLUTITypeList>& AList, TELPCIMWagonUTI* AUTI, TELPCIMCommodity* ADefault)
{
    IPtr<C::IXMLUTIType> xml = AList->Add();
    ELPWriteUTIHead(xml, AUTI);
    SetNotEmpty(xml, &C::IXMLUTIType::SetMRN, AUTI->MRN());
    SetNotEmpty(xml, &C::IXMLUTIType::SetMRNType, AUTI->MRNType());
    SetNotEmpty(xml, &C::IXMLUTIType::SetARC, AUTI->ARC());
    WriteCustomsProcedure(xml, AUTI);
    IPtr<C::IXMLCargoUTISpecTypeList> cargoList = xml->GetCargo();
    const QList<TELPCIMWagonUTICommodity*> commodities = AUTI->Commodities();
    // The unit's own commodities bring their own masses, and the mass of the unit itself is then
    // not written here.
    for (TELPCIMWagonUTICommodity* c : commodities) {
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        WriteUTICommodity(cargo->GetCommodity(), c);
        cargo->SetMassDeclaredByConsignor(Int(c->MassDeclareByConsignor()));
    }
    // A unit without commodities still has to declare its mass. With 12000 on the unit and an
    // empty list, one cargo entry appears with the note's common commodity and mass 12000; with
    // mass 0 no entry is added, as there would be nothing to declare.
    if (commodities.isEmpty() && AUTI->MassDeclaredByConsignor() > 0) {
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        WriteUTICommodity(cargo->GetCommodity(), ADefault);
        cargo->SetMassDeclaredByConsignor(Int(AUTI->MassDeclaredByConsignor()));
    }
    ELPWriteSeals(xml->GetSeal(), AUTI->Seals());
}

// AData is needed beside the wagon for two things: the kind of the shipment and the common
// commodity, which stands in where a wagon or unit has none.
void WriteWagon(const IPtr<C::IXMLWagonType>& AXml, TELPCIMWagon* AWagon, TELPCIMData* AData)
{
    const bool cuv = AData->ShipmentCIM()->KindCUV();
    AXml->SetTareByClient(YesNo(AWagon->TareByClient()));
    AXml->SetProtective(YesNo(AWagon->Protective()));
    AXml->SetNumber(AWagon->Number());
    AXml->SetMass(AWagon->Mass());
    // Zero means that no maximum weight was given, so the element is left out instead of stating
    // 0. The length below follows the same rule.
    if (AWagon->MaxWeight() > 0)
        AXml->SetMaxWeight(ELPFormatGeneral(AWagon->MaxWeight()));
    AXml->SetAxis(AWagon->Axis());
    SetNotEmpty(AXml, &C::IXMLWagonType::SetMRN, AWagon->MRN());
    // A CUV note carries the MRN without its type. The type is dropped from the document only, the
    // wagon in memory keeps it.
    if (!cuv)
        SetNotEmpty(AXml, &C::IXMLWagonType::SetMRNType, AWagon->MRNType());
    // whatever the kind: the grid offers the ARC on CIM notes
    SetNotEmpty(AXml, &C::IXMLWagonType::SetARC, AWagon->ARC());
    if (AWagon->Length() > 0)
        AXml->SetLength(ELPFormatLength(AWagon->Length()));
    WriteCustomsProcedure(AXml, AWagon);

    // The wagon's flag decides between units and direct cargo, and the branch not taken is not
    // written, even if the wagon still holds entries of that sort.
    if (AWagon->UTICommodity()) {
        IPtr<C::IXMLUTITypeList> utis = AXml->GetUti();
        for (TELPCIMWagonUTI* u : AWagon->UTIs())
            WriteUTI(utis, u, AData->CommodityCIM());
    } else {
        IPtr<C::IXMLCargoSpecTypeList> cargo = AXml->GetCargo();
        const QList<TELPCIMWagonCommodity*> commodities = AWagon->Commodity();
        // Without commodities of its own the wagon is described by the note's common commodity and
        // the wagon's declared mass. The loop after this then has nothing to go through, so the
        // two cases never add up.
        if (commodities.isEmpty())
            WriteCargo(cargo, AData->CommodityCIM(), AWagon->MassDeclareByConsignor());
        for (TELPCIMWagonCommodity* c : commodities)
            WriteCargo(cargo, c, c->MassDeclareByConsignor());
    }

    IPtr<C::IXMLTechnicalProtectionTypeList> protections = AXml->GetTechnicalProtection();
    for (TELPCIMWagonTechnicalProtection* tp : AWagon->TechnicalProtection()) {
        IPtr<C::IXMLTechnicalProtectionType> xml = protections->Add();
        ELPWriteTechnicalProtection(xml, tp);
        // As with packages, "99" marks a protection the user describes. For other codes the names
        // are omitted, since the import can look them up by code.
        if (tp->ProtectionCode() == QLatin1String("99")) {
            SetNotEmpty(xml, &C::IXMLTechnicalProtectionType::SetName, tp->Name());
            SetNotEmpty(xml, &C::IXMLTechnicalProtectionType::SetNameDe, tp->NameForeign());
        }
    }
    ELPWriteSeals(AXml->GetSeal(), AWagon->Seals());
}

// The party's elements after its name, each when not empty; TXml is the
// consignor's or the consignee's element, TParty its section.
template <class TXml, class TParty>
void WriteParty(const IPtr<TXml>& AXml, const TParty* AParty)
{
    // AXml and AParty must belong to the same side: the template takes any pair that compiles. The
    // name is left to the caller because the two parties treat an empty name differently.
    SetNotEmpty(AXml, &TXml::SetNIP, AParty->NIP());
    SetNotEmpty(AXml, &TXml::SetVatMwst, AParty->VatMwst());
    // The address element is requested separately for each part that has text, so a party without
    // street, city and postal code does not ask for it. The same holds for the contact element
    // below.
    if (!AParty->AddressStreet().isEmpty())
        AXml->GetAddress()->SetStreet(AParty->AddressStreet());
    if (!AParty->AddressCity().isEmpty())
        AXml->GetAddress()->SetCity(AParty->AddressCity());
    if (!AParty->AddressPostalCode().isEmpty())
        AXml->GetAddress()->SetPostalCode(AParty->AddressPostalCode());
    if (!AParty->ContactEmail().isEmpty())
        AXml->GetContact()->SetEmail(AParty->ContactEmail());
    // only the consignee has phone and fax
    if constexpr (std::is_same_v<TParty, TELPCIMConsignee>) {
        // With if constexpr these calls are not compiled when TParty is the consignor, so its
        // class need not have the two methods. A plain if would break the build there.
        if (!AParty->ContactPhone().isEmpty())
            AXml->GetContact()->SetPhone(AParty->ContactPhone());
        if (!AParty->ContactFax().isEmpty())
            AXml->GetContact()->SetFax(AParty->ContactFax());
    }
    SetNotEmpty(AXml, &TXml::SetCode, AParty->Code());
    SetNotEmpty(AXml, &TXml::SetPayerCode, AParty->PayerCode());
    SetNotEmpty(AXml, &TXml::SetInformation, AParty->Information());
}

void WriteBaseInfo(const IPtr<C::IXMLShipmentBaseInfoType>& AInfo, TELPCIMData* AData,
                   TELPShipmentRegistrationMethod AMethod)
{
    AInfo->SetGroup(TrueFalse(AData->ShipmentInfo()->Group()));
    // The document knows two kinds, "CIM" and "CIM/CUV", and a note that is not CIM gets the
    // second. On import a kind other than "CIM" clears the flag again, so the pair survives a
    // round trip.
    AInfo->SetKind(AData->ShipmentCIM()->KindCIM() ? QStringLiteral("CIM") : QStringLiteral("CIM/CUV"));
    AInfo->SetType(AData->ShipmentInfo()->ShipmentUTI() ? QStringLiteral("UTI") : QStringLiteral("WAGON"));
    AInfo->SetExtraOrdinaryShipment(TrueFalse(AData->ShipmentCIM()->ExtraOrdinaryShipment()));
    {
        const TELPCIMConsignor* s = AData->Consignor();
        IPtr<C::IXMLConsignorCustomerType> x = AInfo->GetConsignor();
        IPtr<C::IXMLConsignorIdentifierType> id = x->GetIdentifier();
        // The identifier parts are written even when empty, and the organizational unit exists on
        // this side only; the consignee's block below has no such line.
        id->SetCountryCode(s->CountryCode());
        id->SetIdentifier(s->Identifier());
        id->SetOrganizationalUnit(s->OrganizationalUnit());
        SetNotEmpty(x, &C::IXMLConsignorCustomerType::SetName, s->Name());
        WriteParty(x, s);
    }
    {
        const TELPCIMConsignee* s = AData->Consignee();
        IPtr<C::IXMLConsigneeCustomerType> x = AInfo->GetConsignee();
        IPtr<C::IXMLConsigneeIdentifierType> id = x->GetIdentifier();
        id->SetCountryCode(s->CountryCode());
        id->SetIdentifier(s->Identifier());
        // Unlike the consignor's name, the consignee's is set unconditionally, so an empty name is
        // passed on too.
        x->SetName(s->Name());
        WriteParty(x, s);
    }
    WriteStation(AInfo->GetDispatchStation(), AData->Stations()->Despatch());
    WriteStation(AInfo->GetDestinationStation(), AData->Stations()->Destination());
    const TELPCIMShipment* shipment = AData->ShipmentCIM();
    using B = C::IXMLShipmentBaseInfoType;
    SetNotEmpty(AInfo, &B::SetConsignorReference, shipment->ConsignorReference());
    SetNotEmpty(AInfo, &B::SetPlaceOfIssue, shipment->PlaceOfIssue());
    // A date of 0 stands for "not entered" and leaves the element out. The import tests for the
    // element before reading it, so an absent date stays unset.
    if (shipment->DateOfIssue() > 0)
        AInfo->SetDateOfIssue(Date(shipment->DateOfIssue()));
    // The taking date keeps hours and minutes, while the issue date above is a plain day. The
    // import passes the matching flag to ReadDate for each of them.
    if (shipment->DateOfTaking() > 0)
        AInfo->SetDateOfTaking(DateTime(shipment->DateOfTaking()));
    // Only srmB2B gives "B"; whatever other method is passed is reported as "X".
    AInfo->SetRegistrationMethod(AMethod == srmB2B ? QStringLiteral("B") : QStringLiteral("X"));
}

// Writes the paying code, then the place it refers to, then Incoterms and franco details. The last
// two are tested separately, so a code may bring both, either or neither.
void WritePaying(const IPtr<C::IXMLPayingCIMType>& AXml, TELPCIMData* AData)
{
    const TELPCIMPaying* p = AData->PayingCIM();
    AXml->SetCode(Int(p->Code()));
    const TELPCIMStation* station = nullptr;
    // Kinds 1 and 2 point at the note's own despatch or destination station, whose data is written
    // after the switch. Kind 3 is a border point kept in the paying section itself and is written
    // at once. Any other kind leaves station null, and no place is written.
    switch (p->StationKind()) {
    case 1:
        station = AData->Stations()->Despatch();
        break;
    case 2:
        station = AData->Stations()->Destination();
        break;
    case 3: {
        // a border point under any Incoterms code too, not an empty station
        IPtr<C::IXMLBorderPointCIMType> border = AXml->GetBorder();
        border->SetCode(p->StationCode());
        border->SetAdministrationIn(p->StationAdministration());
        break;
    }
    default:
        break;
    }
    if (station) {
        IPtr<C::IXMLStationCIMType> x = AXml->GetStation();
        x->SetAdministration(station->Administration());
        x->SetStationCode(station->Code());
    }
    if (p->CodeIncoterms())
        AXml->GetIncoterms()->SetCode(p->IncotermsCode());
    // Everything below concerns franco codes alone, so a step meant for other codes has to go
    // above this return.
    if (!p->CodeFranco())
        return;
    // The blanket flag replaces the list of charges, and only when no station code is given. With
    // the flag set and a station code present, the charges are listed one by one instead.
    if (p->AllAdditionalCharges() && p->StationCode().isEmpty()) {
        AXml->SetAllAdditionalCharges(QStringLiteral("True"));
        return;
    }
    IPtr<C::IXMLAdditionalChargesTypeList> charges = AXml->GetAdditionalCharges();
    for (TELPCIMPayingCharge* c : p->AdditionalChargesList())
        charges->Add()->SetCode(c->Code());
}

void WriteStatements(const IPtr<C::IXMLStatementsType>& AXml, TELPCIMData* AData)
{
    IPtr<C::IXMLConsignorStatementsTypeList> list = AXml->GetConsignorStatement();
    for (TELPStatementForeign* s : AData->StatementsList()) {
        // The shared helper adds the element and writes the parts common to other notes; the
        // German content and its data are added to the element it returns.
        IPtr<C::IXMLConsignorStatementsType> x = ELPWriteStatement(list, s);
        SetNotEmpty(x, &C::IXMLConsignorStatementsType::SetStatementContentDe, s->StatementContentForeign());
        IPtr<C::IXMLSimpleOWideStringList> foreign = x->GetDataDe();
        // The values are written in list order, empty ones included. The import passes them as a
        // list to UnPrepare together with the content, so dropping one would shift those after it.
        for (const QString& v : s->DataForeignText())
            foreign->Add()->SetValue(v);
    }
    IPtr<C::IXMLAttachmentsTypeList> attachments = AXml->GetAttachment();
    for (TELPCIMAttachment* a : AData->AttachmentsList()) {
        IPtr<C::IXMLAttachmentsType> x = attachments->Add();
        x->SetDocumentNumber(a->DocumentNumber());
        x->SetCode(a->Code());
        SetNotEmpty(x, &C::IXMLAttachmentsType::SetName, a->Name());
        SetNotEmpty(x, &C::IXMLAttachmentsType::SetNameDe, a->NameForeign());
        x->SetCopies(a->Copies());
    }
    IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> notApplicable = AXml->GetConsignorStatementsNotAplicable();
    for (TELPCIMStatementNotApplicable* s : AData->StatementsNotApplicableList()) {
        // The domestic text decides: an entry that has just a foreign text is skipped as a whole.
        if (s->StatementContent().isEmpty())
            continue;
        IPtr<C::IXMLConsignorStatementsNotAplicableType> x = notApplicable->Add();
        x->SetConsignorStatementsNotAplicable(s->StatementContent());
        x->SetConsignorStatementsNotAplicableDe(s->StatementContentForeign());
    }
}

void WriteAgreements(const IPtr<C::IXMLAgreementsAndFrightersType>& AXml, TELPCIMData* AData)
{
    // The order counts from 1 over the whole list of route items, including those without a border
    // point code, which the route element leaves out. With two border points and a final section
    // the route has two points but the agreements run 1, 2, 3. The import uses this number as the
    // position, so skipping an item here must not skip its number.
    int order = 0;
    for (TELPCIMRouteItem* r : AData->RouteItemsList()) {
        IPtr<C::IXMLAgreementAndFrighterType> x = AXml->Add();
        x->SetOrder(Int(++order));
        x->SetAdministration(r->BorderPointAdministrationIn());
        using A = C::IXMLAgreementAndFrighterType;
        SetNotEmpty(x, &A::SetSubcontractor, r->AgreementSubcontractor());
        SetNotEmpty(x, &A::SetInvoiced, r->AgreementInvoiced());
        SetNotEmpty(x, &A::SetAnotherCarrier, r->AgreementAnotherCarrier());
        SetNotEmpty(x, &A::SetTariffNumber, r->AgreementTariffNumber());
        SetNotEmpty(x, &A::SetTradeAgreement, r->AgreementTradeAgreement());
        SetNotEmpty(x, &A::SetClearingAgreement, r->AgreementClearingAgreement());
        SetNotEmpty(x, &A::SetDirekt, r->AgreementDirekt());
    }
}

// AElement is a function and not the element itself, so that the element is requested only once it
// is known that it will be filled. The import decides by its presence.
void WriteGuarantee(const std::function<IPtr<C::IXMLFinancialGuaranteesSumType>()>& AElement, double AAmount,
                    const QString& ACode)
{
    // An amount and its currency code make sense only together. 1500.5 with a code is written as
    // "1500,50"; the same amount without a code, or a code with amount 0, writes nothing.
    if (ACode.isEmpty() || AAmount <= 0)
        return;
    IPtr<C::IXMLFinancialGuaranteesSumType> x = AElement();
    x->SetAmount(Money(AAmount));
    x->SetCode(ACode);
}

// Each text goes out beside its foreign twin, the one ending in De, and either may appear without
// the other.
void WriteAdditionalData(const IPtr<C::IXMLAdditionalDataType>& AXml, const TELPCIMAdditionalData* AData)
{
    using A = C::IXMLAdditionalDataType;
    SetNotEmpty(AXml, &A::SetFlowOfLoad, AData->FlowOfLoad());
    SetNotEmpty(AXml, &A::SetFlowOfLoadDe, AData->FlowOfLoadForeign());
    SetNotEmpty(AXml, &A::SetShipName, AData->ShipName());
    SetNotEmpty(AXml, &A::SetShipNameDe, AData->ShipNameForeign());
    SetNotEmpty(AXml, &A::SetPortName, AData->PortName());
    SetNotEmpty(AXml, &A::SetPortNameDe, AData->PortNameForeign());
    SetNotEmpty(AXml, &A::SetOwnerName, AData->OwnerName());
    SetNotEmpty(AXml, &A::SetOwnerNameDe, AData->OwnerNameForeign());
    if (AData->LoadDate() > 0)
        AXml->SetLoadDate(DateTime(AData->LoadDate()));
    SetNotEmpty(AXml, &A::SetCustomNotes, AData->CustomNotes());
    SetNotEmpty(AXml, &A::SetCustomNotesDe, AData->CustomNotesForeign());
    SetNotEmpty(AXml, &A::SetCode, AData->Code());
}

} // namespace

// Export entry point. It fills AXmlDoc in place and returns nothing, so a failure shows as an
// exception and may leave the document partly filled.
void TELPCIMELPExportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                                      TELPShipmentRegistrationMethod AMethod, bool ACorrect)
{
    // The cast gives null both for a note of another type and for a null AData, so either ends in
    // EInvalidCast before the document is touched.
    auto* data = dynamic_cast<TELPCIMData*>(AData);
    if (!data)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // With this option the binding creates nodes that are missing, which lets the code below walk
    // down from an empty document without adding the elements by hand.
    IPtr<C::IXMLShipmentType> root = C::GetCIMShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});

    WriteBaseInfo(root->GetShipmentBaseInfo(), data, AMethod);

    IPtr<C::IXMLWagonsType> wagons = root->GetWagons();
    for (TELPCIMWagon* w : data->WagonsList())
        WriteWagon(wagons->Add(), w, data);

    // the border points up to the first item without one
    const QList<TELPCIMRouteItem*> route = data->RouteItems();
    // The first item is tested before the route element is requested, so a note without border
    // points does not get an empty route. The import checks whether the element exists.
    if (!route.isEmpty() && !route.first()->BorderPointCode().isEmpty()) {
        IPtr<C::IXMLRouteType> xml = root->GetRoute();
        for (TELPCIMRouteItem* r : route) {
            // The loop stops here and does not skip: for the items A, B, one without a code, then
            // C, only A and B are written. The final section has no code and so ends the list.
            if (r->BorderPointCode().isEmpty())
                break;
            IPtr<C::IXMLBorderPointType> point = xml->Add();
            point->SetCode(r->BorderPointCode());
            point->SetAdministrationIn(r->BorderPointAdministrationIn());
        }
    }

    WritePaying(root->GetPayingCIM(), data);
    WriteStatements(root->GetStatements(), data);
    WriteAgreements(root->GetAgreementsAndFrighters(), data);

    IPtr<C::IXMLFinancialGuaranteesType> guarantees = root->GetFinancialGuarantees();
    const TELPCIMFinancialGuarantees* g = data->FinancialGuarantees();
    // The lambdas hold the guarantees element by reference and run inside the call, so it need not
    // outlive this function.
    WriteGuarantee([&] { return guarantees->GetCargoValue(); }, g->CargoValueAmount(), g->CargoValueCode());
    WriteGuarantee([&] { return guarantees->GetDeliveryValue(); }, g->DeliveryValueAmount(), g->DeliveryValueCode());
    WriteGuarantee([&] { return guarantees->GetCredit(); }, g->CreditAmount(), g->CreditCode());

    WriteAdditionalData(root->GetAdditionalData(), data->AdditionalData());

    ELPWriteAttachmentFiles(root->GetAttachments(), data);

    // The correction works on the finished DOM and therefore has to stay the last step; anything
    // written after it would go out uncorrected.
    if (ACorrect)
        Correct(AXmlDoc->DOM());
}



// ================================================================ import

TELPCIMELPImportProcess::TELPCIMELPImportProcess(
    TELPLazy<IDIUMStationNameFinder> AStationNameFinder, TELPLazy<ISidingDataFinder> ASidingDataFinder,
    TELPLazy<IRIDDataFinder> ARIDDataFinder, TELPLazy<IHbELPFinderNameByCode> AAdditionalChargeFinder,
    TELPLazy<IELPBorderPointFinder> ABorderPointFinder, TELPLazy<IFrighterDataFinder> AFreighterFinder,
    TELPLazy<IHbELPFinderGeneralItemByCode> ATechnicalProtectionFinder,
    TELPLazy<IHbELPFinderGeneralItemByCode> APackageFinder, const IPtr<IQDELPTransferOptions>& AOptions)
    : TELPCIMELPImportProcessBase(AOptions), FStationNameFinder(std::move(AStationNameFinder)),
      FSidingDataFinder(std::move(ASidingDataFinder)), FRIDDataFinder(std::move(ARIDDataFinder)),
      FAdditionalChargeFinder(std::move(AAdditionalChargeFinder)), FBorderPointFinder(std::move(ABorderPointFinder)),
      FFreighterFinder(std::move(AFreighterFinder)), FTechnicalProtectionFinder(std::move(ATechnicalProtectionFinder)),
      FPackageFinder(std::move(APackageFinder))
{
}

namespace {

QString Clean(const QString& AText) { return TELPCIMELPImportProcessBase::RemoveControlChars(AText); }

// "yyyy-mm-dd", then with AWithTime " hh:nn"; anything else gives 0.
TDateTime ReadDate(const QString& AText, bool AWithTime)
{
    // For "2024-03-05 14:07" the text before the first space splits into three parts, and the rest
    // is the time. A "T" in place of the space leaves "05T14:07" as the day, which is not a
    // number, so the result is 0.
    const QString text = AText.trimmed();
    const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
    if (parts.size() != 3)
        return TDateTime(0.0);
    bool okY = false, okM = false, okD = false;
    const int y = parts[0].toInt(&okY), m = parts[1].toInt(&okM), d = parts[2].toInt(&okD);
    TDateTime date(0.0);
    // The parts may be numbers and still form no date, such as 2024-02-30; TryEncodeDate rejects
    // these without an exception.
    if (!okY || !okM || !okD || !TryEncodeDate(y, m, d, date))
        return TDateTime(0.0);
    if (!AWithTime)
        return date;
    const QStringList time = text.section(QLatin1Char(' '), 1).trimmed().split(QLatin1Char(':'));
    // A missing or bad time does not cost the date: from here on the function falls back to the
    // day at midnight, not to 0.
    if (time.size() < 2)
        return date;
    bool okH = false, okN = false;
    const int h = time[0].toInt(&okH), n = time[1].toInt(&okN);
    TDateTime t(0.0);
    // Only hours and minutes count, so "14:07:30" is read as 14:07.
    if (!okH || !okN || !TryEncodeTime(h, n, 0, 0, t))
        return date;
    // A TDateTime counts days, with the time as the fraction: 18:00 is 0.75, so adding the two
    // values gives that hour on that day.
    return TDateTime(double(date) + double(t));
}

// One import: the process's finders and the note being read.
class TELPCIMImportRun
    : public TELPImportRunBase<TELPCIMImportRun, TELPCIMData, TELPCIMELPImportProcess> {
public:
    using TELPImportRunBase::TELPImportRunBase;

    // Fills a station from its element. The rail dictionary's name is preferred, and the one
    // carried in the document is the fallback.
    void Station(const IPtr<C::IXMLStationType>& AXml, TELPCIMStation* AStation)
    {
        // Administration and code must be set before the lookup, which searches by both.
        AStation->SetAdministration(AXml->GetAdministration());
        AStation->SetCode(AXml->GetStationCode());
        if (AStation->Name().isEmpty() && !AStation->Code().isEmpty())
            if (IPtr<IDIUMStationNameFinder> finder = P->StationNameFinder()) {
                QString name;
                // Date() is this class's own method, today without the time, and hides the
                // formatting function of the same name above. The name is thus looked up as of the
                // day of the import, not of the note.
                if (finder->FindNameByNumber(AStation->Administration(), AStation->Code(), name, Date()))
                    AStation->SetName(name);
            }
        // the name the export wrote beside the code, when the rail data knows none
        if (AStation->Name().isEmpty())
            AStation->SetName(GetNodeStationName(AXml->GetXMLNode()));
        Siding(AXml, AStation);
        AStation->SetSidingCode(AXml->GetSidingCode());
    }

    // One body for the commodity elements of wagons and units, which are separate types with the
    // same getters. The common part comes first, then what CIM adds.
    template <class TXml, class TCommodity>
    void Commodity(const IPtr<TXml>& AXml, TCommodity* ACommodity)
    {
        CommodityCommon(AXml, ACommodity);
        // The foreign texts lose their control characters on the way in, while the sensitive
        // number below is taken as it stands.
        ACommodity->SetNHMNameForeign(Clean(AXml->GetNHMNameDe()));
        ACommodity->SetRIDNameForeign(Clean(AXml->GetRIDnameDe()));
        ACommodity->SetDescriptionNHMRIDForeign(Clean(AXml->GetDescriptionNhmRidDe()));
        // the export writes it, so it must come back
        ACommodity->SetSensitiveNumber(AXml->GetSensitiveNumber());
    }

    // The customs texts of a wagon or a unit: MRN, its type, ARC, procedure.
    template <class TXml, class TItem>
    static void Customs(const IPtr<TXml>& AXml, TItem* AItem)
    {
        AItem->SetMRN(AXml->GetMRN());
        AItem->SetMRNType(AXml->GetMRNType());
        AItem->SetARC(AXml->GetARC());
        // Asked first because merely getting the element could create it in a document bound with
        // node creation on. Without the element the item's procedure fields stay as they were.
        if (AXml->GetCustomsProcedureExists()) {
            IPtr<C::IXMLCustomsProcedureType> procedure = AXml->GetCustomsProcedure();
            AItem->SetCustomsProcedureCode(procedure->GetCode());
            AItem->SetCustomsProcedureData(procedure->GetData());
        }
    }

    static void WagonOwn(const IPtr<C::IXMLWagonType>& AXml, TELPCIMWagon* AWagon)
    {
        Customs(AXml, AWagon);
        AWagon->SetLength(ELPReadFloat(AXml->GetLength()));
    }

    // The kind the user describes ("99") keeps the typed names; the others
    // take the dictionary's (AFinder's, asked only then) when it knows the kind.
    template <class FFinder>
    static void KindNames(const QString& AKind, FFinder AFinder, QString& AName, QString& AForeign)
    {
        // AName and AForeign come in holding the document's names and go out holding the ones to
        // store. They stay unchanged for "99", without a finder, or for a kind the dictionary does
        // not know; a hit replaces both, whatever the document said.
        if (AKind == QLatin1String("99"))
            return;
        if (IPtr<IHbELPFinderGeneralItemByCode> finder = AFinder()) {
            TELPDictionaryGeneralItem item;
            if (finder->FindItemByCode(AKind, item)) {
                AName = QString::fromUtf8(item.name);
                AForeign = QString::fromUtf8(item.nameDe);
            }
        }
    }

    // The cargo kind must already be set on APackage, because the choice of names depends on it
    // and this method does not read it from the element.
    void PackageOwn(const IPtr<C::IXMLPackageType>& AXml, TELPCIMWagonPackage* APackage)
    {
        APackage->SetNumber(AXml->GetNumber());
        QString name = AXml->GetCustomName(), nameForeign = AXml->GetCustomNameDe();
        KindNames(APackage->CargoKind(), [this] { return P->PackageFinder(); }, name, nameForeign);
        APackage->SetCustomName(name);
        APackage->SetCustomNameForeign(nameForeign);
    }

    void TechnicalProtection(const IPtr<C::IXMLTechnicalProtectionType>& AXml, TELPCIMWagon* AWagon)
    {
        // The common routine returns the protection object with its code already in place, which
        // KindNames needs next.
        auto* tp = TechnicalProtectionCommon<TELPCIMWagonTechnicalProtection>(AXml, AWagon);
        QString name = AXml->GetName(), nameForeign = AXml->GetNameDe();
        KindNames(tp->ProtectionCode(), [this] { return P->TechnicalProtectionFinder(); }, name, nameForeign);
        tp->SetName(name);
        tp->SetNameForeign(nameForeign);
    }

    static void UTIOwn(const IPtr<C::IXMLUTIType>& AXml, TELPCIMWagonUTI* AUTI) { Customs(AXml, AUTI); }

    // Builds the route items from the border points. The document gives code and incoming
    // administration; the outgoing administration and the name come from the dictionary and stay
    // unset when it has no entry.
    void Route(const IPtr<C::IXMLRouteType>& AXml, const QString& ADestinationAdministration)
    {
        IPtr<C::IXMLBorderPointType> bx;
        while (AXml->GetNextChild(bx)) {
            auto* r = new TELPCIMRouteItem;
            r->SetBorderPointCode(bx->GetCode());
            r->SetBorderPointAdministrationIn(bx->GetAdministrationIn());
            if (IPtr<IELPBorderPointFinder> finder = P->BorderPointFinder()) {
                TELPDictionaryBorderPointItem item;
                if (finder->FindData(r->BorderPointCode(), r->BorderPointAdministrationIn(), item)) {
                    // The number is turned into text because the outgoing administration is
                    // compared as text with the destination's below: a dictionary value of 51
                    // matches "51" and nothing else.
                    r->SetBorderPointAdministrationOut(QString::number(item.administrationOut));
                    r->SetBorderPointName(item.name);
                }
            }
            Note->RouteItemsList().Add(r);
        }
        // the final section, on the destination's railway
        if (Note->RouteItemsList().Count() > 0 &&
            Note->RouteItemsList().Last()->BorderPointAdministrationOut() == ADestinationAdministration)
            AddFinalSection(ADestinationAdministration);
    }

    // The added item has an administration but no border point code. That is what marks it as the
    // final section: the export ends its route element there and still writes an agreement for it.
    void AddFinalSection(const QString& AAdministration)
    {
        auto* r = new TELPCIMRouteItem;
        r->SetBorderPointAdministrationIn(AAdministration);
        Note->RouteItemsList().Add(r);
    }

    void Paying(const IPtr<C::IXMLPayingCIMType>& AXml)
    {
        TELPCIMPaying* p = Note->PayingCIM();
        // A missing, blank or unreadable code counts as 1, so the note does not end up with 0.
        p->SetCode(AXml->GetCode().trimmed().isEmpty() ? 1 : ReadIntegerDefault(AXml->GetCode(), 1));
        p->SetIncotermsCode(AXml->GetIncoterms()->GetCode());
        bool lookUp = false;
        // The border point has priority, and a station element beside it is ignored. With neither
        // of them, the station fields are left alone and no name is looked up.
        if (AXml->GetBorderExists()) {
            IPtr<C::IXMLBorderPointCIMType> border = AXml->GetBorder();
            p->SetStationCode(border->GetCode());
            p->SetStationAdministration(border->GetAdministrationIn());
            lookUp = true;
        } else if (AXml->GetStationExists()) {
            IPtr<C::IXMLStationCIMType> station = AXml->GetStation();
            p->SetStationAdministration(station->GetAdministration());
            p->SetStationCode(station->GetStationCode());
            // Must follow the two setters above and precede the read of StationKind. Kind 3, a
            // border point, is the one case in this branch whose name is taken from the border
            // points' dictionary.
            p->RecognizeStation();
            lookUp = p->StationKind() == 3;
        }
        if (lookUp)
            if (IPtr<IELPBorderPointFinder> finder = P->BorderPointFinder()) {
                QString name;
                if (finder->FindName(p->StationCode(), p->StationAdministration(), name))
                    p->SetStationName(name);
            }
        // Compared without regard to case, so "true" works too; a missing flag reads as false.
        p->SetAllAdditionalCharges(AXml->GetAllAdditionalCharges().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        IPtr<C::IXMLAdditionalChargesTypeList> charges = AXml->GetAdditionalCharges();
        IPtr<C::IXMLAdditionalChargesType> cx;
        while (charges->GetNextChild(cx)) {
            auto* c = new TELPCIMPayingCharge;
            c->SetCode(cx->GetCode());
            QString name;
            // A charge that finds no name is still added, with its code and an empty name, so a
            // gap in the dictionary loses no charge.
            if (IPtr<IHbELPFinderNameByCode> finder = P->AdditionalChargeFinder())
                finder->FindNameByCode(c->Code(), name);
            c->SetName(name);
            p->AdditionalChargesList().Add(c);
        }
    }

    // The whole text must be a number apart from outer spaces: " 7 " gives 7, while "7a", an empty
    // text or a value beyond 32 bits gives the default. Negative numbers pass, so callers check
    // the range themselves.
    static int32_t ReadIntegerDefault(const QString& AText, int32_t ADefault)
    {
        bool ok = false;
        const int32_t v = AText.trimmed().toInt(&ok);
        return ok ? v : ADefault;
    }

    static QStringList Texts(const IPtr<C::IXMLSimpleOWideStringList>& AList)
    {
        QStringList texts;
        IPtr<C::IXMLSimpleOWideStringListItem> x;
        while (AList->GetNextChild(x))
            texts.append(x->GetValue());
        return texts;
    }

    // Reads the statements with their data and then the list of attached documents, which sits
    // under the same element.
    void Statements(const IPtr<C::IXMLStatementsType>& AXml)
    {
        IPtr<C::IXMLConsignorStatementsTypeList> list = AXml->GetConsignorStatement();
        IPtr<C::IXMLConsignorStatementsType> sx;
        while (list->GetNextChild(sx)) {
            auto* s = new TELPStatementForeign(clGerman);
            Note->StatementsList().Add(s);
            s->SetStatement(sx->GetStatement());
            // The data has to be read before the content, since UnPrepare works on the two
            // together. The domestic pair is handled as sdkCountry, the foreign one as sdkCIM;
            // content and data of different languages must not be mixed.
            const QStringList data = Texts(sx->GetData());
            s->SetStatementContent(TStatementData::UnPrepare(sx->GetStatementContent(), data, sdkCountry));
            s->SetData(data);
            const QStringList dataForeign = Texts(sx->GetDataDe());
            s->SetStatementContentForeign(TStatementData::UnPrepare(sx->GetStatementContentDe(), dataForeign, sdkCIM));
            s->SetDataForeign(dataForeign);
        }
        IPtr<C::IXMLAttachmentsTypeList> attachments = AXml->GetAttachment();
        IPtr<C::IXMLAttachmentsType> ax;
        while (attachments->GetNextChild(ax)) {
            auto* a = new TELPCIMAttachment;
            Note->AttachmentsList().Add(a);
            a->SetDocumentNumber(ax->GetDocumentNumber());
            a->SetCode(ax->GetCode());
            a->SetName(ax->GetName());
            a->SetNameForeign(ax->GetNameDe());
            a->SetCopies(ax->GetCopies());
        }
    }

    // Kept apart from Statements, so Execute can read the attachment files between the two. An
    // entry without content is kept here, although the export would not write it.
    void NotApplicable(const IPtr<C::IXMLStatementsType>& AXml)
    {
        IPtr<C::IXMLConsignorStatementsNotAplicableTypeList> list = AXml->GetConsignorStatementsNotAplicable();
        IPtr<C::IXMLConsignorStatementsNotAplicableType> nx;
        while (list->GetNextChild(nx)) {
            auto* s = new TELPCIMStatementNotApplicable;
            Note->StatementsNotApplicableList().Add(s);
            s->SetStatementContent(nx->GetConsignorStatementsNotAplicable());
            s->SetStatementContentForeign(nx->GetConsignorStatementsNotAplicableDe());
        }
    }

    // The document carries only the carrier's code, so the name shown beside it is looked up. An
    // empty code or a missing finder gives an empty name.
    QString FreighterName(const QString& ACode)
    {
        QString name;
        if (!ACode.isEmpty())
            if (IPtr<IFrighterDataFinder> finder = P->FreighterFinder())
                finder->FindNameByCode(ACode, name);
        return name;
    }

    // Copies each agreement onto the route item it is numbered for, so Route must have run before;
    // an agreement that matches no item is dropped.
    void Agreements(const IPtr<C::IXMLAgreementsAndFrightersType>& AXml, const QString& ADestinationAdministration)
    {
        IPtr<C::IXMLAgreementAndFrighterType> ax;
        while (AXml->GetNextChild(ax)) {
            // An order that is missing or not a number becomes 0, which the range check below
            // throws out.
            const int32_t order = ReadIntegerDefault(ax->GetOrder(), 0);
            // A reference, so the range check below sees an item added in between. With two border
            // points, order 3 and the destination's administration, the list grows to three and
            // the agreement lands on the new item. As order equals the count plus one and exceeds
            // 1, the list has an item when Last() is called. The test of its code prevents a
            // second final section.
            TObjectList<TELPCIMRouteItem>& route = Note->RouteItemsList();
            // the final section on the destination's railway, when the
            // border points' dictionary could not tell it: its agreement
            // names it
            if (order == route.Count() + 1 && order > 1 && !ADestinationAdministration.isEmpty() &&
                ax->GetAdministration() == ADestinationAdministration &&
                !route.Last()->BorderPointCode().isEmpty())
                AddFinalSection(ADestinationAdministration);
            if (order < 1 || order > route.Count())
                continue;
            // Orders start at 1 and the list at 0.
            TELPCIMRouteItem* r = route[order - 1];
            r->SetAgreementSubcontractor(ax->GetSubcontractor());
            r->SetAgreementInvoiced(ax->GetInvoiced());
            r->SetAgreementAnotherCarrier(ax->GetAnotherCarrier());
            // The names are looked up from the codes set just above, so the two groups of lines
            // must keep their order.
            r->SetAgreementSubcontractorName(FreighterName(r->AgreementSubcontractor()));
            r->SetAgreementInvoicedName(FreighterName(r->AgreementInvoiced()));
            r->SetAgreementAnotherCarrierName(FreighterName(r->AgreementAnotherCarrier()));
            r->SetAgreementTariffNumber(ax->GetTariffNumber());
            r->SetAgreementTradeAgreement(ax->GetTradeAgreement());
            r->SetAgreementClearingAgreement(ax->GetClearingAgreement());
            r->SetAgreementDirekt(ax->GetDirekt());
        }
    }

    // A guarantee whose element is absent leaves the note's fields as they were. The test also
    // avoids creating the element by asking for it.
    void FinancialGuarantees(const IPtr<C::IXMLFinancialGuaranteesType>& AXml)
    {
        TELPCIMFinancialGuarantees* g = Note->FinancialGuarantees();
        if (AXml->GetCargoValueExists()) {
            g->SetCargoValueCode(AXml->GetCargoValue()->GetCode());
            g->SetCargoValueAmount(ELPReadFloat(AXml->GetCargoValue()->GetAmount()));
        }
        if (AXml->GetDeliveryValueExists()) {
            g->SetDeliveryValueCode(AXml->GetDeliveryValue()->GetCode());
            g->SetDeliveryValueAmount(ELPReadFloat(AXml->GetDeliveryValue()->GetAmount()));
        }
        if (AXml->GetCreditExists()) {
            g->SetCreditCode(AXml->GetCredit()->GetCode());
            g->SetCreditAmount(ELPReadFloat(AXml->GetCredit()->GetAmount()));
        }
    }

    // Unlike the export, the texts are set without a test for emptiness; just the load date is
    // guarded, so that an absent one is not parsed.
    void AdditionalData(const IPtr<C::IXMLAdditionalDataType>& AXml)
    {
        TELPCIMAdditionalData* a = Note->AdditionalData();
        a->SetFlowOfLoad(AXml->GetFlowOfLoad());
        a->SetFlowOfLoadForeign(AXml->GetFlowOfLoadDe());
        a->SetShipName(AXml->GetShipName());
        a->SetShipNameForeign(AXml->GetShipNameDe());
        a->SetPortName(AXml->GetPortName());
        a->SetPortNameForeign(AXml->GetPortNameDe());
        a->SetOwnerName(AXml->GetOwnerName());
        a->SetOwnerNameForeign(AXml->GetOwnerNameDe());
        if (AXml->GetLoadDateExists())
            a->SetLoadDate(ReadDate(AXml->GetLoadDate(), true));
        a->SetCustomNotes(AXml->GetCustomNotes());
        a->SetCustomNotesForeign(AXml->GetCustomNotesDe());
        a->SetCode(AXml->GetCode());
    }

    // Cuts the time off the current moment: 45000.75 becomes 45000, the start of the same day.
    static TDateTime Date() { return TDateTime(double(int(double(Now())))); }
};

} // namespace

// Import entry point. On success it returns true and the caller receives the note through AData.
bool TELPCIMELPImportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData)
{
    // Cleared first, so that a caller whose import ends in an exception does not go on with an old
    // pointer.
    AData = nullptr;
    IPtr<C::IXMLShipmentType> root = C::GetCIMShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});
    // Until the end the note is held by the unique_ptr, which frees it if a step throws. The run
    // gets a bare pointer and must not outlive the note.
    auto note = std::make_unique<TELPCIMData>();
    TELPCIMImportRun run(this, note.get());

    IPtr<C::IXMLShipmentBaseInfoType> info = root->GetShipmentBaseInfo();
    run.ShipmentInfo(info);
    note->ShipmentCIM()->SetKindCIM(info->GetKind().compare(QLatin1String("CIM"), Qt::CaseInsensitive) == 0);
    // This comparison is exact, in the spelling TrueFalse writes, unlike that of the kind above.
    note->ShipmentCIM()->SetExtraOrdinaryShipment(info->GetExtraOrdinaryShipment() == QLatin1String("True"));

    {
        IPtr<C::IXMLConsignorCustomerType> x = info->GetConsignor();
        TELPCIMConsignor* s = note->Consignor();
        // The shared reader handles the part common to other notes, and the lines after it add the
        // fields specific to CIM. The consignee's block follows the same plan.
        run.Consignor(x, s);
        s->SetNIP(x->GetNIP());
        s->SetVatMwst(x->GetVatMwst());
        s->SetCode(x->GetCode());
        s->SetPayerCode(x->GetPayerCode());
        s->SetInformation(x->GetInformation());
    }
    {
        IPtr<C::IXMLConsigneeCustomerType> x = info->GetConsignee();
        TELPCIMConsignee* s = note->Consignee();
        run.Consignee(x, s);
        s->SetCountryCode(x->GetIdentifier()->GetCountryCode());
        s->SetVatMwst(x->GetVatMwst());
        s->SetCode(x->GetCode());
        s->SetPayerCode(x->GetPayerCode());
    }
    run.Station(info->GetDispatchStation(), note->Stations()->Despatch());
    run.Station(info->GetDestinationStation(), note->Stations()->Destination());
    // Taken once from the document, as both Route and Agreements need it to recognise the final
    // section.
    const QString destinationAdministration = info->GetDestinationStation()->GetAdministration();
    {
        TELPCIMShipment* s = note->ShipmentCIM();
        s->SetConsignorReference(info->GetConsignorReference());
        s->SetPlaceOfIssue(info->GetPlaceOfIssue());
        if (info->GetDateOfIssueExists())
            s->SetDateOfIssue(ReadDate(info->GetDateOfIssue(), false));
        if (info->GetDateOfTakingExists())
            s->SetDateOfTaking(ReadDate(info->GetDateOfTaking(), true));
    }

    // DefaultCommodity gets no element and can use only what the run already holds, so the wagons
    // have to be read before it.
    run.Wagons(root->GetWagons());
    run.DefaultCommodity();

    // Without a route element the list of route items stays empty at this point, and the
    // agreements below then find no item to attach to.
    if (root->GetRouteExists())
        run.Route(root->GetRoute(), destinationAdministration);
    run.Paying(root->GetPayingCIM());
    IPtr<C::IXMLStatementsType> statements = root->GetStatements();
    run.Statements(statements);
    run.AttachmentFiles(root->GetAttachments());
    run.NotApplicable(statements);
    // Has to come after Route, whose items it completes and may extend by the final section.
    run.Agreements(root->GetAgreementsAndFrighters(), destinationAdministration);
    run.FinancialGuarantees(root->GetFinancialGuarantees());
    run.AdditionalData(root->GetAdditionalData());

    // Ownership passes to the caller here, after the last step that can fail on the document.
    AData = note.release();
    return true;
}

// ================================================================ reader


void RegisterELPCIMTransferServices()
{
    RegisterELPCIMModelTypes();
    // Ties the export process to its corrector by name.
    RegisterELPExportProcess<TELPCIMELPExportProcess>(ELPCIMExportProcessName, ELPCIMDocumentCorrectorName);
    GlobalContainer().RegisterFactory<IELPImportProcess>(
        [] {
            // Every call of the factory builds a new process. The finders are wrapped as lazy
            // services, while the options are fetched at once. The last two finders share one
            // interface and differ only by service name and position, so swapping them would
            // compile and mix up the names of packages and protections.
            return IPtr<IELPImportProcess>(new TELPCIMELPImportProcess(
                ELPLazyService<IDIUMStationNameFinder>(), ELPLazyService<ISidingDataFinder>(),
                ELPLazyService<IRIDDataFinder>(),
                ELPLazyService<IHbELPFinderNameByCode>(ELPCIMFinderAdditionalChargeName),
                ELPLazyService<IELPBorderPointFinder>(), ELPLazyService<IFrighterDataFinder>(),
                ELPLazyService<IHbELPFinderGeneralItemByCode>(QStringLiteral("IID_ELP_FINDER_TECHNICAL_PROTECTION_DATA")),
                ELPLazyService<IHbELPFinderGeneralItemByCode>(QStringLiteral("IID_ELP_FINDER_PACKAGES_DATA")),
                ServiceLocator::GetService<IQDELPTransferOptions>()));
        },
        ELPCIMImportProcessName);
    // The reader is linked to the import process by the name registered just above, so the two
    // uses of that name must agree.
    RegisterELPXMLReader<TELPCIMELPXMLReader>(ELPCIMXMLReaderName, ELPCIMImportProcessName, ELPCIMReaderId);
}
