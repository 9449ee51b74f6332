#include "enote/cim/uELPCIM.Transfer.h"

#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.CIM.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

namespace C = HbELPPKPCargo::DataBind::CIM;
using XmlDom::TDataBindingOptions;

namespace {

QString TrueFalse(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }
QString YesNo(bool AValue) { return AValue ? QStringLiteral("T") : QStringLiteral("N"); }
QString Int(int32_t AValue) { return QString::number(AValue); }
// "0.00" with a comma.
QString Money(double AValue) { return QString::number(AValue, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString Date(TDateTime AValue) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), AValue); }
QString DateTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AValue); }

// Calls the setter only for a text that is not empty.
template <class TXml>
void SetNotEmpty(const IPtr<TXml>& AXml, void (TXml::*ASetter)(const QString&), const QString& AValue)
{
    if (!AValue.isEmpty())
        (AXml.get()->*ASetter)(AValue);
}

void WriteStation(const IPtr<C::IXMLStationType>& AXml, const TELPCIMStation* AStation)
{
    AXml->SetAdministration(AStation->Administration());
    AXml->SetStationCode(AStation->Code());
    if (!AStation->Name().isEmpty())
        SetNodeStationName(AXml->GetXMLNode(), AStation->Name());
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
    AXml->SetNHM(NHMCodeExport(AData->GetNHM()));
    AXml->SetNHMName(AData->GetNHMName());
    AXml->SetNHMNameDe(AData->GetNHMNameForeign());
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

void WriteCargo(const IPtr<C::IXMLCargoSpecTypeList>& AList, IELPForeignCommodityData* AData, int32_t AMass)
{
    IPtr<C::IXMLCargoSpecType> cargo = AList->Add();
    WriteCommodity(cargo->GetCommodity(), AData);
    IPtr<C::IXMLPackageTypeList> packages = cargo->GetPackage();
    int written = 0;
    for (IELPCommodityPackageData* p : AData->PackagesData()) {
        IPtr<C::IXMLPackageType> xml = packages->Add();
        xml->SetAmount(Int(p->GetAmount()));
        SetNotEmpty(xml, &C::IXMLPackageType::SetCargoKind, p->GetCargoKind());
        // only a kind the user describes has names of its own
        if (p->GetCargoKind() == QLatin1String("99")) {
            SetNotEmpty(xml, &C::IXMLPackageType::SetCustomName, p->GetCustomName());
            SetNotEmpty(xml, &C::IXMLPackageType::SetCustomNameDe, p->GetCustomNameForeign());
        }
        SetNotEmpty(xml, &C::IXMLPackageType::SetNumber, p->GetNumber());
        ++written;
    }
    // the carrier's form has four package rows a cargo
    for (; written < 4; ++written)
        packages->Add()->SetAmount(QStringLiteral("0"));
    cargo->SetMassDeclareByConsignor(Int(AMass));
}

void WriteUTI(const IPtr<C::IXMLUTITypeList>& AList, TELPCIMWagonUTI* AUTI, TELPCIMCommodity* ADefault)
{
    IPtr<C::IXMLUTIType> xml = AList->Add();
    xml->SetKind(Int(AUTI->Kind()));
    xml->SetCodeLength(AUTI->CodeLength());
    xml->SetNumber(AUTI->Number());
    xml->SetCode(NHMCodeExport(AUTI->Code()));
    xml->SetMass(Int(AUTI->Mass()));
    SetNotEmpty(xml, &C::IXMLUTIType::SetMRN, AUTI->MRN());
    SetNotEmpty(xml, &C::IXMLUTIType::SetMRNType, AUTI->MRNType());
    SetNotEmpty(xml, &C::IXMLUTIType::SetARC, AUTI->ARC());
    if (!AUTI->CustomsProcedureCode().isEmpty())
        xml->GetCustomsProcedure()->SetCode(AUTI->CustomsProcedureCode());
    if (!AUTI->CustomsProcedureData().isEmpty())
        xml->GetCustomsProcedure()->SetData(AUTI->CustomsProcedureData());
    IPtr<C::IXMLCargoUTISpecTypeList> cargoList = xml->GetCargo();
    const QList<TELPCIMWagonUTICommodity*> commodities = AUTI->Commodities();
    for (TELPCIMWagonUTICommodity* c : commodities) {
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        WriteUTICommodity(cargo->GetCommodity(), c);
        cargo->SetMassDeclaredByConsignor(Int(c->MassDeclareByConsignor()));
    }
    if (commodities.isEmpty() && AUTI->MassDeclaredByConsignor() > 0) {
        IPtr<C::IXMLCargoUTISpecType> cargo = cargoList->Add();
        WriteUTICommodity(cargo->GetCommodity(), ADefault);
        cargo->SetMassDeclaredByConsignor(Int(AUTI->MassDeclaredByConsignor()));
    }
    IPtr<C::IXMLSealTypeList> seals = xml->GetSeal();
    for (TELPCIMWagonUTISeal* s : AUTI->Seals()) {
        IPtr<C::IXMLSealType> seal = seals->Add();
        seal->SetNumber(Int(s->Amount()));
        seal->SetSigns(s->Signs());
    }
}

void WriteWagon(const IPtr<C::IXMLWagonType>& AXml, TELPCIMWagon* AWagon, TELPCIMData* AData)
{
    const bool cuv = AData->ShipmentCIM()->KindCUV();
    AXml->SetTareByClient(YesNo(AWagon->TareByClient()));
    AXml->SetProtective(YesNo(AWagon->Protective()));
    AXml->SetNumber(AWagon->Number());
    AXml->SetMass(AWagon->Mass());
    if (AWagon->MaxWeight() > 0)
        AXml->SetMaxWeight(ELPFormatGeneral(AWagon->MaxWeight()));
    AXml->SetAxis(AWagon->Axis());
    SetNotEmpty(AXml, &C::IXMLWagonType::SetMRN, AWagon->MRN());
    if (!cuv)
        SetNotEmpty(AXml, &C::IXMLWagonType::SetMRNType, AWagon->MRNType());
    // whatever the kind: the grid offers the ARC on CIM notes
    SetNotEmpty(AXml, &C::IXMLWagonType::SetARC, AWagon->ARC());
    if (AWagon->Length() > 0)
        AXml->SetLength(ELPFormatLength(AWagon->Length()));
    if (!AWagon->CustomsProcedureCode().isEmpty())
        AXml->GetCustomsProcedure()->SetCode(AWagon->CustomsProcedureCode());
    if (!AWagon->CustomsProcedureData().isEmpty())
        AXml->GetCustomsProcedure()->SetData(AWagon->CustomsProcedureData());

    if (AWagon->UTICommodity()) {
        IPtr<C::IXMLUTITypeList> utis = AXml->GetUti();
        for (TELPCIMWagonUTI* u : AWagon->UTIs())
            WriteUTI(utis, u, AData->CommodityCIM());
    } else {
        IPtr<C::IXMLCargoSpecTypeList> cargo = AXml->GetCargo();
        const QList<TELPCIMWagonCommodity*> commodities = AWagon->Commodity();
        if (commodities.isEmpty())
            WriteCargo(cargo, AData->CommodityCIM(), AWagon->MassDeclareByConsignor());
        for (TELPCIMWagonCommodity* c : commodities)
            WriteCargo(cargo, c, c->MassDeclareByConsignor());
    }

    IPtr<C::IXMLTechnicalProtectionTypeList> protections = AXml->GetTechnicalProtection();
    for (TELPCIMWagonTechnicalProtection* tp : AWagon->TechnicalProtection()) {
        IPtr<C::IXMLTechnicalProtectionType> xml = protections->Add();
        xml->SetProtectionCode(tp->ProtectionCode());
        xml->SetNumber(tp->Number());
        xml->SetMarking(tp->Marking());
        xml->SetAmount(Int(tp->Amount()));
        xml->SetMass(ELPFormatFloat1(tp->Mass()));
        if (tp->Volume() > 0)
            xml->SetVolume(ELPFormatFloat1(tp->Volume()));
        if (tp->ProtectionCode() == QLatin1String("99")) {
            SetNotEmpty(xml, &C::IXMLTechnicalProtectionType::SetName, tp->Name());
            SetNotEmpty(xml, &C::IXMLTechnicalProtectionType::SetNameDe, tp->NameForeign());
        }
    }
    IPtr<C::IXMLSealTypeList> seals = AXml->GetSeal();
    for (TELPCIMWagonSeal* s : AWagon->Seals()) {
        IPtr<C::IXMLSealType> seal = seals->Add();
        seal->SetNumber(Int(s->Amount()));
        seal->SetSigns(s->Signs());
    }
}

// The party's elements after its name, each when not empty; TXml is the
// consignor's or the consignee's element, TParty its section.
template <class TXml, class TParty>
void WriteParty(const IPtr<TXml>& AXml, const TParty* AParty)
{
    SetNotEmpty(AXml, &TXml::SetNIP, AParty->NIP());
    SetNotEmpty(AXml, &TXml::SetVatMwst, AParty->VatMwst());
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
    AInfo->SetKind(AData->ShipmentCIM()->KindCIM() ? QStringLiteral("CIM") : QStringLiteral("CIM/CUV"));
    AInfo->SetType(AData->ShipmentInfo()->ShipmentUTI() ? QStringLiteral("UTI") : QStringLiteral("WAGON"));
    AInfo->SetExtraOrdinaryShipment(TrueFalse(AData->ShipmentCIM()->ExtraOrdinaryShipment()));
    {
        const TELPCIMConsignor* s = AData->Consignor();
        IPtr<C::IXMLConsignorCustomerType> x = AInfo->GetConsignor();
        IPtr<C::IXMLConsignorIdentifierType> id = x->GetIdentifier();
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
        x->SetName(s->Name());
        WriteParty(x, s);
    }
    WriteStation(AInfo->GetDispatchStation(), AData->Stations()->Despatch());
    WriteStation(AInfo->GetDestinationStation(), AData->Stations()->Destination());
    const TELPCIMShipment* shipment = AData->ShipmentCIM();
    using B = C::IXMLShipmentBaseInfoType;
    SetNotEmpty(AInfo, &B::SetConsignorReference, shipment->ConsignorReference());
    SetNotEmpty(AInfo, &B::SetPlaceOfIssue, shipment->PlaceOfIssue());
    if (shipment->DateOfIssue() > 0)
        AInfo->SetDateOfIssue(Date(shipment->DateOfIssue()));
    if (shipment->DateOfTaking() > 0)
        AInfo->SetDateOfTaking(DateTime(shipment->DateOfTaking()));
    AInfo->SetRegistrationMethod(AMethod == srmB2B ? QStringLiteral("B") : QStringLiteral("X"));
}

void WritePaying(const IPtr<C::IXMLPayingCIMType>& AXml, TELPCIMData* AData)
{
    const TELPCIMPaying* p = AData->PayingCIM();
    AXml->SetCode(Int(p->Code()));
    const TELPCIMStation* station = nullptr;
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
    if (!p->CodeFranco())
        return;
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
        IPtr<C::IXMLConsignorStatementsType> x = list->Add();
        x->SetStatement(s->Statement());
        x->SetStatementContent(s->StatementContent());
        IPtr<C::IXMLSimpleOWideStringList> values = x->GetData();
        for (const QString& v : s->Data())
            values->Add()->SetValue(v);
        SetNotEmpty(x, &C::IXMLConsignorStatementsType::SetStatementContentDe, s->StatementContentForeign());
        IPtr<C::IXMLSimpleOWideStringList> foreign = x->GetDataDe();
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
        if (s->StatementContent().isEmpty())
            continue;
        IPtr<C::IXMLConsignorStatementsNotAplicableType> x = notApplicable->Add();
        x->SetConsignorStatementsNotAplicable(s->StatementContent());
        x->SetConsignorStatementsNotAplicableDe(s->StatementContentForeign());
    }
}

void WriteAgreements(const IPtr<C::IXMLAgreementsAndFrightersType>& AXml, TELPCIMData* AData)
{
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

void WriteGuarantee(const std::function<IPtr<C::IXMLFinancialGuaranteesSumType>()>& AElement, double AAmount,
                    const QString& ACode)
{
    if (ACode.isEmpty() || AAmount <= 0)
        return;
    IPtr<C::IXMLFinancialGuaranteesSumType> x = AElement();
    x->SetAmount(Money(AAmount));
    x->SetCode(ACode);
}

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

void TELPCIMELPExportProcess::Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData* AData,
                                      TELPShipmentRegistrationMethod AMethod, bool ACorrect)
{
    auto* data = dynamic_cast<TELPCIMData*>(AData);
    if (!data)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    IPtr<C::IXMLShipmentType> root = C::GetCIMShipment(AXmlDoc, TDataBindingOptions{XmlDom::dboAutoCreateNodes});

    WriteBaseInfo(root->GetShipmentBaseInfo(), data, AMethod);

    IPtr<C::IXMLWagonsType> wagons = root->GetWagons();
    for (TELPCIMWagon* w : data->WagonsList())
        WriteWagon(wagons->Add(), w, data);

    // the border points up to the first item without one
    const QList<TELPCIMRouteItem*> route = data->RouteItems();
    if (!route.isEmpty() && !route.first()->BorderPointCode().isEmpty()) {
        IPtr<C::IXMLRouteType> xml = root->GetRoute();
        for (TELPCIMRouteItem* r : route) {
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
    WriteGuarantee([&] { return guarantees->GetCargoValue(); }, g->CargoValueAmount(), g->CargoValueCode());
    WriteGuarantee([&] { return guarantees->GetDeliveryValue(); }, g->DeliveryValueAmount(), g->DeliveryValueCode());
    WriteGuarantee([&] { return guarantees->GetCredit(); }, g->CreditAmount(), g->CreditCode());

    WriteAdditionalData(root->GetAdditionalData(), data->AdditionalData());

    IPtr<C::IXMLAttachmentsFileType> files = root->GetAttachments();
    for (TELPAttachmentFile* f : data->AttachmentsFilesList())
        files->Add()->Add()->SetValue(f->FileName());

    if (ACorrect)
        Correct(AXmlDoc->DOM());
}

void TELPCIMELPExportProcess::Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod,
                                      bool ACorrect)
{
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    Execute(doc, AData, AMethod, ACorrect);
    doc->SaveToStream(AStream);
}

void RegisterELPCIMTransferServices()
{
    RegisterELPCIMModelTypes();
    GlobalContainer().RegisterFactory<IELPExportProcess>(
        [] {
            IPtr<IHbXMLDocumentProcess> corrector;
            if (ServiceLocator::GetService<IQDELPTransferOptions>()->ExportCorrectChars())
                corrector = ServiceLocator::TryGetService<IHbXMLDocumentProcess>(ELPCIMDocumentCorrectorName);
            return IPtr<IELPExportProcess>(new TELPCIMELPExportProcess(corrector));
        },
        ELPCIMExportProcessName);
}
