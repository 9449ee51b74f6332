/*
 * Holds the data of the international rail consignment note: change-reporting setters, clearing,
 * copying, checksums and property registration. TELPCIMData owns the sections and the lists;
 * wagons reach their seals, units and goods through detail containers laid over flat lists that
 * belong to the note. Handlers set in its constructor link items as they are added and unlink them
 * as they leave, so items have to come and go through those lists. Copying runs mostly through the
 * target's setters, and checksums pass one running value from field to field, which makes their
 * order significant. RegisterELPCIMModelTypes describes the properties by name, with their limits.
 */
#include "enote/cim/uELPCIM.Model.h"
#include "framework/HbStrUtils.h"
#include "platform/rtl/Format.h"

namespace {

// Downcast that throws EInvalidCast where dynamic_cast would yield null. A null AObject takes the
// same path, so a caller never gets a null pointer back and may use the result at once.
template <class T>
T* CheckedCast(TObject* AObject)
{
    auto* r = dynamic_cast<T*>(AObject);
    if (!r)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return r;
}

// Replaces the content with clones, while the caller keeps the items it passed. Null entries are
// dropped: a list of item, null, item gives two clones. The list is emptied before the first clone
// is made, so AValue must hold items that live outside AList. Going through Add matters, because
// the handlers on the note's lists do their linking when an item is added.
template <class T>
void ReplaceByClones(TObjectList<T>& AList, const QList<T*>& AValue)
{
    AList.Clear();
    for (T* item : AValue)
        if (item)
            AList.Add(item->template CreateCloneAs<T>());
}

// Returns true only when the stored date was really replaced, which lets the setters stay quiet on
// a repeated value. The raw numbers are compared, so a difference in the time part alone is a
// change too.
bool SetDate(TDateTime& AField, TDateTime AValue)
{
    if (AField.Value == AValue.Value)
        return false;
    AField = AValue;
    return true;
}

// Exact comparison with no tolerance: with 0.3 stored, assigning the result of 0.1 + 0.2 differs
// in the last binary digits and counts as a change. NaN is unequal even to itself, so assigning it
// reports a change each time.
bool SetDouble(double& AField, double AValue)
{
    if (AField == AValue)
        return false;
    AField = AValue;
    return true;
}

} // namespace

// ================================================================ shipment, parties, stations

void TELPCIMShipment::SetDateOfIssue(TDateTime AValue)
{
    // The text handed to Changed is the name under which RegisterELPCIMModelTypes registers the
    // property. The two spellings belong together, so rename both or neither; the same goes for
    // the other setters here.
    if (SetDate(FDateOfIssue, AValue))
        Changed(QStringLiteral("DateOfIssue"));
}

void TELPCIMShipment::SetDateOfTaking(TDateTime AValue)
{
    if (SetDate(FDateOfTaking, AValue))
        Changed(QStringLiteral("DateOfTaking"));
}

void TELPCIMShipment::SetExtraOrdinaryShipment(bool AValue)
{
    if (ELPSetField(FExtraOrdinaryShipment, AValue))
        Changed(QStringLiteral("ExtraOrdinaryShipment"));
}

// KindCIM and KindCUV are registered as boolean properties beside Kind, so they are reported with
// it. A listener bound to one of them would otherwise miss the change.
void TELPCIMShipment::SetKind(const QString& AValue)
{
    if (ELPSetField(FKind, AValue))
        Changed(QStringList{QStringLiteral("Kind"), QStringLiteral("KindCIM"), QStringLiteral("KindCUV")});
}

// Kind is not set by name here. SetDefault comes last so that the values it gives are not wiped by
// the clearing before it.
void TELPCIMShipment::DataClear()
{
    SetConsignorReference(QString());
    SetPlaceOfIssue(QString());
    SetExtraOrdinaryShipment(false);
    SetDateOfIssue(TDateTime(0));
    SetDateOfTaking(TDateTime(0));
    SetDefault();
}

// Each call takes the sum so far and returns the new one, so ASumValue brings in everything summed
// before this section. Reordering, adding or dropping a field gives a different sum for unchanged
// data, and it would no longer match one calculated earlier.
uint32_t TELPCIMShipment::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(ConsignorReference(), ASumValue);
    r = ASum->Calc(FKind, r);
    r = ASum->Calc(FExtraOrdinaryShipment, r);
    r = ASum->Calc(PlaceOfIssue(), r);
    r = ASum->Calc(FDateOfIssue, r);
    return ASum->Calc(FDateOfTaking, r);
}

// A shipment target receives its values here and the method returns; the base is asked only when
// the target is of some other type.
void TELPCIMShipment::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCIMShipment*>(dest)) {
        d->SetConsignorReference(ConsignorReference());
        d->SetDateOfIssue(FDateOfIssue);
        d->SetDateOfTaking(FDateOfTaking);
        d->SetExtraOrdinaryShipment(FExtraOrdinaryShipment);
        d->SetKind(FKind);
        d->SetPlaceOfIssue(PlaceOfIssue());
        return;
    }
    TStructBase::AssignTo(dest);
}

void TELPCIMConsignor::DataClear()
{
    SetNIP(QString());
    SetPayerCode(QString());
    SetVatMwst(QString());
    TELPConsignorForeign::DataClear();
}

// The inherited part is summed first and its result seeds the fields of this class, so a change in
// the base's sum carries through to the end.
uint32_t TELPCIMConsignor::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = TELPConsignorForeign::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FNIP, r);
    r = ASum->Calc(FPayerCode, r);
    return ASum->Calc(FVatMwst, r);
}

// The fields of this class are copied only when the target has them. The inherited part is handed
// to the base for any target, including one that is merely a foreign consignor.
void TELPCIMConsignor::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCIMConsignor*>(dest)) {
        d->SetNIP(FNIP);
        d->SetPayerCode(FPayerCode);
        d->SetVatMwst(FVatMwst);
    }
    TELPConsignorForeign::AssignTo(dest);
}

void TELPCIMConsignee::DataClear()
{
    SetCountryCode(QString());
    SetPayerCode(QString());
    SetVatMwst(QString());
    TELPConsigneeForeign::DataClear();
}

uint32_t TELPCIMConsignee::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = TELPConsigneeForeign::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FCountryCode, r);
    r = ASum->Calc(FPayerCode, r);
    return ASum->Calc(FVatMwst, r);
}

// The base copies first and the fields of this class follow, the reverse of the consignor. What is
// written here therefore stands over anything the base has put into the target.
void TELPCIMConsignee::AssignTo(TPersistent* dest) const
{
    TELPConsigneeForeign::AssignTo(dest);
    if (auto* d = dynamic_cast<TELPCIMConsignee*>(dest)) {
        d->SetCountryCode(FCountryCode);
        d->SetPayerCode(FPayerCode);
        d->SetVatMwst(FVatMwst);
    }
}

// The siding code goes across only when the target is a CIM station too; for another kind of
// station the base alone does the copying.
void TELPCIMStation::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TELPCIMStation*>(dest))
        d->SetSidingCode(FSidingCode);
    TELPStation::AssignTo(dest);
}

// ================================================================ route and carriers

uint32_t TELPCIMRouteItem::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // Walks pointers to the text fields, so the order in this braced list is the order of the sum.
    // A new field needs an entry here as well as a line in AssignTo; left out here, an edit to it
    // would not alter the checksum.
    uint32_t r = ASumValue;
    for (const QString* v :
         {&FBorderPointAdministrationIn, &FBorderPointAdministrationOut, &FBorderPointCode, &FBorderPointName,
          &FAgreementAdministration, &FAgreementSubcontractor, &FAgreementSubcontractorName, &FAgreementInvoiced,
          &FAgreementInvoicedName, &FAgreementAnotherCarrier, &FAgreementAnotherCarrierName, &FAgreementTariffNumber,
          &FAgreementTradeAgreement, &FAgreementClearingAgreement, &FAgreementDirekt})
        r = ASum->Calc(*v, r);
    return r;
}

void TELPCIMRouteItem::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMRouteItem*>(dest);
    if (!d) {
        TStructPointerIdData::AssignTo(dest);
        return;
    }
    // The base part and the fields are copied inside one ELPInUpdate on the target, not on this
    // object. New fields belong inside the lambda, so that they are part of the same update.
    ELPInUpdate(d, [&] {
        TStructPointerIdData::AssignTo(dest);
        d->SetBorderPointAdministrationIn(FBorderPointAdministrationIn);
        d->SetBorderPointAdministrationOut(FBorderPointAdministrationOut);
        d->SetBorderPointCode(FBorderPointCode);
        d->SetBorderPointName(FBorderPointName);
        d->SetAgreementAdministration(FAgreementAdministration);
        d->SetAgreementSubcontractor(FAgreementSubcontractor);
        d->SetAgreementSubcontractorName(FAgreementSubcontractorName);
        d->SetAgreementInvoiced(FAgreementInvoiced);
        d->SetAgreementInvoicedName(FAgreementInvoicedName);
        d->SetAgreementAnotherCarrier(FAgreementAnotherCarrier);
        d->SetAgreementAnotherCarrierName(FAgreementAnotherCarrierName);
        d->SetAgreementTariffNumber(FAgreementTariffNumber);
        d->SetAgreementTradeAgreement(FAgreementTradeAgreement);
        d->SetAgreementClearingAgreement(FAgreementClearingAgreement);
        d->SetAgreementDirekt(FAgreementDirekt);
    });
}

void TELPCIMShipmentTrans::SetDate(TDateTime AValue)
{
    // The leading :: is needed: inside this class the plain name SetDate finds the member itself,
    // which takes one argument and hides the helper of the same name.
    if (::SetDate(FDate, AValue))
        Changed(QStringLiteral("Date"));
}

// Zero or a negative number stands for "no date" and gives an empty text instead of the date that
// number would format to. Otherwise the text follows the current short date format, so it can
// differ between machines and is meant for display, not for comparing or storing.
QString TELPCIMShipmentTrans::DateText() const
{
    if (FDate.Value <= 0)
        return QString();
    return FormatDateTime(FormatSettings().ShortDateFormat, FDate);
}

// DateText is left out because it is derived from FDate and the format settings; summing it would
// make the checksum depend on the settings of the machine.
uint32_t TELPCIMShipmentTrans::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FAdministration, ASumValue);
    r = ASum->Calc(FStationCode, r);
    r = ASum->Calc(FStationName, r);
    r = ASum->Calc(FNumber, r);
    r = ASum->Calc(FDate, r);
    r = ASum->Calc(FFreighterCode, r);
    r = ASum->Calc(FFreighterName, r);
    r = ASum->Calc(FPrimaryAdministration, r);
    r = ASum->Calc(FPrimaryStationCode, r);
    return ASum->Calc(FPrimaryStationName, r);
}

void TELPCIMShipmentTrans::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMShipmentTrans*>(dest);
    if (!d) {
        TStructPointerIdData::AssignTo(dest);
        return;
    }
    ELPInUpdate(d, [&] {
        TStructPointerIdData::AssignTo(dest);
        d->SetAdministration(FAdministration);
        d->SetStationCode(FStationCode);
        d->SetStationName(FStationName);
        d->SetNumber(FNumber);
        d->SetDate(FDate);
        d->SetFreighterCode(FFreighterCode);
        d->SetFreighterName(FFreighterName);
        d->SetPrimaryAdministration(FPrimaryAdministration);
        d->SetPrimaryStationCode(FPrimaryStationCode);
        d->SetPrimaryStationName(FPrimaryStationName);
    });
}

// ================================================================ paying, guarantees, additional data

uint32_t TELPCIMPayingCharge::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // The inner call runs first, so the code is summed before the name.
    return ASum->Calc(FName, ASum->Calc(FCode, ASumValue));
}

void TELPCIMPayingCharge::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMPayingCharge*>(dest);
    if (!d) {
        TStructPointerIdData::AssignTo(dest);
        return;
    }
    ELPInUpdate(d, [&] {
        TStructPointerIdData::AssignTo(dest);
        d->SetCode(FCode);
        d->SetName(FName);
    });
}

// AStations is kept as a plain pointer and not owned. It may be null, in which case the marks for
// the despatch and destination stations are not resolved.
TELPCIMPaying::TELPCIMPaying(const QString& APrefix, TELPCIMStations* AStations)
    : TStructBase(APrefix), FStations(AStations)
{
    TDocumentStructData::AttachRecordOrderId(FAdditionalChargesList);
    // Starts with code 1, the same value DataClear goes back to and the lower end of the range
    // registered for Code.
    SetCode(1);
}

// The charges are cloned, so the list passed in may be freed or altered afterwards. The change is
// reported without comparing old and new, even when both lists are empty.
void TELPCIMPaying::SetAdditionalCharges(const QList<TELPCIMPayingCharge*>& AValue)
{
    ReplaceByClones(FAdditionalChargesList, AValue);
    Changed(QStringLiteral("AdditionalCharges"));
}

void TELPCIMPaying::SetAllAdditionalCharges(bool AValue)
{
    if (ELPSetField(FAllAdditionalCharges, AValue))
        Changed(QStringLiteral("AllAdditionalCharges"));
}

// CodeFranco and CodeIncoterms are registered as properties of their own, so a change of the
// number is reported for them as well. The setter takes any number; the range 1 to 2 is recorded
// only as attributes at registration.
void TELPCIMPaying::SetCode(int32_t AValue)
{
    if (ELPSetField(FCode, AValue))
        Changed(QStringList{QStringLiteral("Code"), QStringLiteral("CodeFranco"), QStringLiteral("CodeIncoterms")});
}

void TELPCIMPaying::SetStationName(const QString& AValue)
{
    if (ELPSetField(FStationName, AValue))
        RefreshStationName();
}

// Reports the name and its resolved view without touching the stored text. That is of use when the
// name holds a mark: with "STN" stored, renaming the despatch station changes StationNameView
// although FStationName stays the same.
void TELPCIMPaying::RefreshStationName()
{
    Changed(QStringList{QStringLiteral("StationName"), QStringLiteral("StationNameView")});
}

// The stored name may be a mark instead of a name. With "STN" stored and a despatch station named
// Gdynia the result is "Gdynia"; "STP" gives the name of the destination station in the same way.
// Any other text, or any text at all when there are no stations, is returned as stored.
QString TELPCIMPaying::StationNameView() const
{
    QString r = FStationName;
    if (!FStations)
        return r;
    if (r == QLatin1String("STN"))
        r = FStations->Despatch()->Name();
    if (r == QLatin1String("STP"))
        r = FStations->Destination()->Name();
    return r;
}

// Turns a station given by its number into a mark when it is one of the note's own two stations.
// Administration and code must both agree, since equal codes under different administrations are
// different stations. With code 1234 under 51 here and the same pair at the destination, code and
// name both become "STP". The despatch station is tried first, so it wins when the two are the
// same.
void TELPCIMPaying::RecognizeStation()
{
    if (!FStations)
        return;
    auto same = [this](const TELPStation* s) {
        return StationAdministration() == s->Administration() && StationCode() == s->Code();
    };
    QString mark;
    if (same(FStations->Despatch()))
        mark = QStringLiteral("STN");
    else if (same(FStations->Destination()))
        mark = QStringLiteral("STP");
    else
        return;
    // Code and name both receive the mark, because StationKind reads the code while
    // StationNameView reads the name. The former code and name are lost by this; the
    // administration is left as it was.
    SetStationCode(mark);
    SetStationName(mark);
}

// Classifies by the code alone: 0 for an empty code, 1 for the despatch mark, 2 for the
// destination mark, 3 for any other station. The number 1234 gives 3 even if it is the despatch
// station's, until RecognizeStation has replaced it by the mark.
int TELPCIMPaying::StationKind() const
{
    if (StationCode() == QLatin1String("STN"))
        return 1;
    if (StationCode() == QLatin1String("STP"))
        return 2;
    return StationCode().isEmpty() ? 0 : 3;
}

// Code goes back to 1 and not to 0, as in the constructor. The pointer to the stations is not part
// of the data and stays.
void TELPCIMPaying::DataClear()
{
    SetCode(1);
    SetBorderAdministrationIn(QString());
    SetBorderCode(QString());
    SetStationAdministration(QString());
    SetStationCode(QString());
    SetStationName(QString());
    SetIncotermsCode(QString());
    SetAllAdditionalCharges(false);
    FAdditionalChargesList.Clear();
}

// Sums the stored name, mark included, and not StationNameView. With "STN" stored, renaming the
// despatch station leaves this section's sum alone and shows up in the sum of the stations
// instead. The charges follow in list order, so swapping two different ones changes the result.
uint32_t TELPCIMPaying::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FCode, ASumValue);
    r = ASum->Calc(BorderCode(), r);
    r = ASum->Calc(BorderAdministrationIn(), r);
    r = ASum->Calc(StationAdministration(), r);
    r = ASum->Calc(StationCode(), r);
    r = ASum->Calc(FStationName, r);
    r = ASum->Calc(IncotermsCode(), r);
    r = ASum->Calc(FAllAdditionalCharges, r);
    for (TELPCIMPayingCharge* c : FAdditionalChargesList)
        r = c->CalcCheckSum(ASum, r);
    return r;
}

void TELPCIMPaying::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMPaying*>(dest);
    if (!d) {
        TStructBase::AssignTo(dest);
        return;
    }
    // The name is copied as stored, and FStations is not copied at all. A mark such as "STN" is
    // therefore resolved by the target against its own stations, which is what a copied note
    // needs.
    ELPInUpdate(d, [&] {
        d->SetCode(FCode);
        d->SetBorderCode(BorderCode());
        d->SetBorderAdministrationIn(BorderAdministrationIn());
        d->SetStationAdministration(StationAdministration());
        d->SetStationCode(StationCode());
        d->SetStationName(FStationName);
        d->SetIncotermsCode(IncotermsCode());
        d->SetAllAdditionalCharges(FAllAdditionalCharges);
        d->SetAdditionalCharges(AdditionalCharges());
    });
}

void TELPCIMFinancialGuarantees::SetCargoValueAmount(double AValue)
{
    if (SetDouble(FCargoValueAmount, AValue))
        Changed(QStringLiteral("CargoValueAmount"));
}

void TELPCIMFinancialGuarantees::SetCreditAmount(double AValue)
{
    if (SetDouble(FCreditAmount, AValue))
        Changed(QStringLiteral("CreditAmount"));
}

void TELPCIMFinancialGuarantees::SetDeliveryValueAmount(double AValue)
{
    if (SetDouble(FDeliveryValueAmount, AValue))
        Changed(QStringLiteral("DeliveryValueAmount"));
}

// Clearing uses the setters and not the fields, so an amount that was filled reports its change
// while one that is already zero stays quiet.
void TELPCIMFinancialGuarantees::DataClear()
{
    SetCargoValueAmount(0);
    SetCargoValueCode(QString());
    SetDeliveryValueAmount(0);
    SetDeliveryValueCode(QString());
    SetCreditAmount(0);
    SetCreditCode(QString());
}

// Each amount is followed by its own code, so a change of either one changes the sum.
uint32_t TELPCIMFinancialGuarantees::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FCargoValueAmount, ASumValue);
    r = ASum->Calc(FCargoValueCode, r);
    r = ASum->Calc(FDeliveryValueAmount, r);
    r = ASum->Calc(FDeliveryValueCode, r);
    r = ASum->Calc(FCreditAmount, r);
    return ASum->Calc(FCreditCode, r);
}

void TELPCIMFinancialGuarantees::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMFinancialGuarantees*>(dest);
    if (!d) {
        TStructBase::AssignTo(dest);
        return;
    }
    ELPInUpdate(d, [&] {
        d->SetCargoValueAmount(FCargoValueAmount);
        d->SetCargoValueCode(FCargoValueCode);
        d->SetDeliveryValueAmount(FDeliveryValueAmount);
        d->SetDeliveryValueCode(FDeliveryValueCode);
        d->SetCreditAmount(FCreditAmount);
        d->SetCreditCode(FCreditCode);
    });
}

// Stores the Polish text and reports which properties now read differently. If the twin is empty,
// changing CustomNotes reports both "CustomNotes" and "CustomNotesForeign"; if the twin has a text
// of its own, only the first. The twin's name is built by adding "Foreign", so a new pair has to
// be registered under names of that form.
void TELPCIMAdditionalData::TwinSetPolish(QString& APolish, const QString& AForeign, const QString& AValue,
                                          const QString& AName)
{
    if (!ELPSetField(APolish, AValue))
        return;
    // an empty twin reads as the Polish text, which has just changed
    if (AForeign.isEmpty())
        Changed(QStringList{AName, AName + QStringLiteral("Foreign")});
    else
        Changed(AName);
}

// Stores a foreign text only if it differs from the Polish one. With "Gdynia" as the Polish text,
// setting "Gdynia" stores an empty twin and setting "Gdingen" stores that text. The empty twin
// then follows later edits of the Polish text, whereas "Gdingen" stays put.
void TELPCIMAdditionalData::TwinSetForeign(const QString& APolish, QString& AForeign, const QString& AValue,
                                           const QString& AName)
{
    if (AValue == AForeign)
        return;
    AForeign = AValue == APolish ? QString() : AValue;
    Changed(AName);
}

void TELPCIMAdditionalData::SetLoadDate(TDateTime AValue)
{
    if (SetDate(FLoadDate, AValue))
        Changed(QStringLiteral("LoadDate"));
}

// The Polish text of each pair is emptied before its twin. After both steps the pair is empty on
// both sides, with no foreign text left over from the previous content.
void TELPCIMAdditionalData::DataClear()
{
    SetFlowOfLoad(QString());
    SetFlowOfLoadForeign(QString());
    SetShipName(QString());
    SetShipNameForeign(QString());
    SetPortName(QString());
    SetPortNameForeign(QString());
    SetOwnerName(QString());
    SetOwnerNameForeign(QString());
    SetLoadDate(TDateTime(0));
    SetCode(QString());
    SetCustomNotes(QString());
    SetCustomNotesForeign(QString());
}

// The foreign texts are summed through their getters, not their fields. A twin left empty thus
// counts as the Polish text it reads as, and a change of a Polish text enters the sum twice where
// the twin follows it.
uint32_t TELPCIMAdditionalData::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = ASum->Calc(FFlowOfLoad, ASumValue);
    r = ASum->Calc(FlowOfLoadForeign(), r);
    r = ASum->Calc(FShipName, r);
    r = ASum->Calc(ShipNameForeign(), r);
    r = ASum->Calc(FPortName, r);
    r = ASum->Calc(PortNameForeign(), r);
    r = ASum->Calc(FOwnerName, r);
    r = ASum->Calc(OwnerNameForeign(), r);
    r = ASum->Calc(FLoadDate, r);
    r = ASum->Calc(FCode, r);
    r = ASum->Calc(FCustomNotes, r);
    return ASum->Calc(CustomNotesForeign(), r);
}

void TELPCIMAdditionalData::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMAdditionalData*>(dest);
    if (!d) {
        TStructBase::AssignTo(dest);
        return;
    }
    // In each pair the Polish text must be set before the foreign one, because the foreign setter
    // compares its value with the Polish text the target holds at that moment. With "Gdynia" on
    // both sides the twin is stored empty and keeps following; in reverse order it would be
    // compared with the target's old text and could be stored as a separate one.
    d->SetCode(FCode);
    d->SetCustomNotes(FCustomNotes);
    d->SetCustomNotesForeign(CustomNotesForeign());
    d->SetFlowOfLoad(FFlowOfLoad);
    d->SetFlowOfLoadForeign(FlowOfLoadForeign());
    d->SetLoadDate(FLoadDate);
    d->SetOwnerName(FOwnerName);
    d->SetOwnerNameForeign(OwnerNameForeign());
    d->SetShipName(FShipName);
    d->SetShipNameForeign(ShipNameForeign());
    d->SetPortName(FPortName);
    d->SetPortNameForeign(PortNameForeign());
}

// ================================================================ commodities and packages

void TELPCIMCommodity::DataClear()
{
    TELPForeignCommodity::DataClear();
    SetSensitiveNumber(QString());
}

// The sensitive number is taken through an interface, so the source need not be a
// TELPCIMCommodity. A source without that interface leaves the present number untouched.
void TELPCIMCommodity::AssignFrom(const TPersistent* ASource)
{
    TELPForeignCommodity::AssignFrom(ASource);
    // The const_cast is there because the interface is used through a non-const pointer; nothing
    // but the getter is called on the source.
    if (auto* s = dynamic_cast<IELPCIMCommodityData*>(const_cast<TPersistent*>(ASource)))
        SetSensitiveNumber(s->GetSensitiveNumber());
}

// Continues from the inherited hash, so two commodities that differ only in the sensitive number
// can be told apart by their hashes.
int32_t TELPCIMCommodity::HashCode() { return HashString(FSensitiveNumber, TELPForeignCommodity::HashCode()); }

uint32_t TELPCIMCommodity::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FSensitiveNumber, TELPForeignCommodity::CalcCheckSum(ASum, ASumValue));
}

// Number comes from any source that offers the package interface; with other sources the base's
// copy is all that happens and Number keeps its value.
void TELPCIMWagonPackage::AssignFrom(const TPersistent* ASource)
{
    TELPForeignWagonPackage<TStructPointerIdData>::AssignFrom(ASource);
    if (auto* s = dynamic_cast<IELPCommodityPackageData*>(const_cast<TPersistent*>(ASource)))
        SetNumber(s->GetNumber());
}

uint32_t TELPCIMWagonPackage::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    return ASum->Calc(FNumber, TELPForeignWagonPackage<TStructPointerIdData>::CalcCheckSum(ASum, ASumValue));
}

// The master is asked for as a packages master, not as one fixed commodity class. A null master or
// one of another kind throws instead of returning null.
IDetailToMaster<TStructPointerIdData>* TELPCIMWagonPackage::MasterDetails(TStructPointerIdData* AMaster) const
{
    return CheckedCast<TELPPackagesMaster<TELPCIMWagonPackage>>(AMaster)->PackagesMasterDetails();
}

// Zero means "no master" and is passed on unchecked. Any other id must belong to an existing wagon
// commodity: an id that is not found and an id of another kind of object are both refused. The
// check comes before the base call, so a refused id leaves the current master in place.
void TELPCIMWagonPackage::SetMasterId(uintptr_t AValue)
{
    if (AValue != 0 && !dynamic_cast<TELPCIMWagonCommodity*>(TStructPointerIdData::FindById(AValue)))
        throw Exception(ELPWrongMasterReference);
    TELPForeignWagonPackage<TStructPointerIdData>::SetMasterId(AValue);
}

// The goods of a wagon are linked through the base type TELPWagon, but the containers exist on the
// CIM wagon, hence the cast. Null or a different kind of wagon throws here.
IDetailToMaster<TELPWagon>* TELPCIMWagonCommodity::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCIMWagon>(AMaster)->CommodityDetails();
}

// The master type is already exact here, so no cast is needed, and a null master yields null
// instead of an exception. Code that treats wagon goods and unit goods alike has to allow for that
// difference.
IDetailToMaster<TELPCIMWagonUTI>* TELPCIMWagonUTICommodity::MasterDetails(TELPCIMWagonUTI* AMaster) const
{
    return AMaster ? AMaster->CommodityDetails() : nullptr;
}

// ================================================================ seals, protection, units

IDetailToMaster<TELPWagon>* TELPCIMWagonSeal::MasterDetails(TELPWagon* AMaster) const
{
    // Hands back the seals container of the wagon. Each detail class has to name the container
    // that matches it, as this is how an item finds the collection it belongs to.
    return CheckedCast<TELPCIMWagon>(AMaster)->SealsDetails();
}

IDetailToMaster<TELPCIMWagonUTI>* TELPCIMWagonUTISeal::MasterDetails(TELPCIMWagonUTI* AMaster) const
{
    return AMaster ? AMaster->SealsDetails() : nullptr;
}

IDetailToMaster<TELPWagon>* TELPCIMWagonTechnicalProtection::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCIMWagon>(AMaster)->TechnicalProtectionDetails();
}

IDetailToMaster<TELPWagon>* TELPCIMWagonUTI::MasterDetails(TELPWagon* AMaster) const
{
    return CheckedCast<TELPCIMWagon>(AMaster)->UTIDetails();
}

// The default commodity passed along is the note's own, given to the unit by the handler that runs
// when it is added to the note's list of units. The flag false asks for names.
void TELPCIMWagonUTI::CommodityNHMNames(const QList<TELPCIMWagonUTICommodity*>& AList, QStringList& ATexts) const
{
    TELPWagonComputations::UTICommodityTexts(AList, CommodityDefault(), false, ATexts);
}

// Same helper and same default commodity as for the names; the flag true asks for the numbers
// instead.
void TELPCIMWagonUTI::CommodityNHMNumbers(const QList<TELPCIMWagonUTICommodity*>& AList, QStringList& ATexts) const
{
    TELPWagonComputations::UTICommodityTexts(AList, CommodityDefault(), true, ATexts);
}

// Recomputed from the unit's commodities at each call. It is separate from the registered property
// MassDeclaredByConsignor, which has a setter of its own, and does not write to it.
int32_t TELPCIMWagonUTI::MassDeclaredByConsignorSum() const
{
    return TELPWagonComputations::DeclaredMassSum(CommodityDetails()->EnumList());
}

uint32_t TELPCIMWagonUTI::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    uint32_t r = TELPCIMWagonUTIBase::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FARC, r);
    r = ASum->Calc(FMRN, r);
    r = ASum->Calc(FMRNType, r);
    r = ASum->Calc(FCustomsProcedureCode, r);
    return ASum->Calc(FCustomsProcedureData, r);
}

void TELPCIMWagonUTI::AssignTo(TPersistent* dest) const
{
    TELPCIMWagonUTIBase::AssignTo(dest);
    if (auto* d = dynamic_cast<TELPCIMWagonUTI*>(dest)) {
        d->SetARC(FARC);
        d->SetMRN(FMRN);
        d->SetMRNType(FMRNType);
        d->SetCustomsProcedureCode(FCustomsProcedureCode);
        d->SetCustomsProcedureData(FCustomsProcedureData);
    }
}

// ================================================================ wagon

uint32_t TELPCIMWagon::CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue)
{
    // The fields of the wagon come before its details. DetailsCheckSum takes the sum so far and
    // its result is returned, so changes in the details reach the wagon's sum too.
    uint32_t r = TELPWagon::CalcCheckSum(ASum, ASumValue);
    r = ASum->Calc(FARC, r);
    r = ASum->Calc(FCustomsProcedureCode, r);
    r = ASum->Calc(FCustomsProcedureData, r);
    r = ASum->Calc(FLength, r);
    r = ASum->Calc(FMRN, r);
    r = ASum->Calc(FMRNType, r);
    return DetailsCheckSum(ASum, r);
}

void TELPCIMWagon::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMWagon*>(dest);
    if (!d) {
        TELPWagon::AssignTo(dest);
        return;
    }
    // All parts of the wagon are copied in a single update of the target: base part, own fields,
    // then the details.
    ELPInUpdate(d, [&] {
        TELPWagon::AssignTo(dest);
        d->SetARC(FARC);
        d->SetCustomsProcedureCode(FCustomsProcedureCode);
        d->SetCustomsProcedureData(FCustomsProcedureData);
        // The length is written straight into the target's field and does not pass through
        // SetLength, unlike its neighbours.
        d->FLength = FLength;
        d->SetMRN(FMRN);
        d->SetMRNType(FMRNType);
        // The details come last, when the target wagon already has its own values.
        DetailsAssignTo(d);
    });
}

// ================================================================ the note

TELPCIMData::TELPCIMData()
{
    using TAction = TCollectionChangedAction;
    // Shared order for the flat detail lists, so all of them are compared by the same rule. The
    // wagons have a comparison of their own.
    auto details = [](const auto* l, const auto* r) { return TELPDetailDataHelper::SortCompareDetails(l, r); };

    FAttachmentsList = std::make_unique<TObjectList<TELPCIMAttachment>>();
    TDocumentStructData::AttachRecordOrderId(*FAttachmentsList);

    // Every section is created with a prefix and then attached under that same prefix, so its
    // changes can be told from those of other sections. The point at the end is part of the
    // prefix: "Consignee." and "PayerCode" together read "Consignee.PayerCode".
    FAdditionalData = new TELPCIMAdditionalData(QStringLiteral("AdditionalData."));
    SectionAdd(FAdditionalData, FAdditionalData->Prefix());
    FConsignee = new TELPCIMConsignee(QStringLiteral("Consignee."));
    SectionAdd(FConsignee, FConsignee->Prefix());
    FConsignor = new TELPCIMConsignor(QStringLiteral("Consignor."));
    SectionAdd(FConsignor, FConsignor->Prefix());
    FShipmentCIM = new TELPCIMShipment(QStringLiteral("ShipmentCIM."));
    SectionAdd(FShipmentCIM, FShipmentCIM->Prefix());
    // The stations have to exist before the paying section, whose constructor takes this pointer
    // to resolve its marks.
    FStations = new TELPCIMStations(QStringLiteral("Stations."));
    SectionAdd(FStations, FStations->Prefix());
    FFinancialGuarantees = new TELPCIMFinancialGuarantees(QStringLiteral("FinancialGuarantees."));
    SectionAdd(FFinancialGuarantees, FFinancialGuarantees->Prefix());
    // no point after this prefix: its reports read "PayingCIMCode"
    FPayingCIM = new TELPCIMPaying(QStringLiteral("PayingCIM"), FStations);
    SectionAdd(FPayingCIM, FPayingCIM->Prefix());
    auto* commodity = new TELPCIMCommodity(QStringLiteral("Commodity."));
    // The field is also what the units receive as their default commodity in a handler further
    // down, so it must be set before any unit can be added.
    FCommodity = commodity;
    SectionAdd(commodity, commodity->Prefix());

    FStatementsNotApplicableList = std::make_unique<TObjectList<TELPCIMStatementNotApplicable>>();
    TDocumentStructData::AttachRecordOrderId(*FStatementsNotApplicableList);
    FStatementsList = std::make_unique<TObjectList<TELPStatementForeign>>();
    TDocumentStructData::AttachRecordOrderId(*FStatementsList);
    // A list derived from the statements: the handlers below fill it when statements come in and
    // empty it when they go. It is sorted by its own comparison and is not registered as a
    // property of the note.
    FStatementsDataList = std::make_unique<TObjectList<TELPForeignStatementData>>(
        true, [](const TELPForeignStatementData* l, const TELPForeignStatementData* r) {
            return TELPStatementDataAbstract::SortCompare(l, r);
        });
    TDocumentStructData::AttachRecordOrderId(*FStatementsDataList);
    // The notified object works on the raw pointer of the data list, so that list has to be
    // created before it.
    FStatementsDataChangedNotified = IPtr<IHbChangedNotified>(new TELPCIMStatementDataNotified(FStatementsDataList.get()));
    // From here on the statement reports its changes to the object that keeps the data list up to
    // date.
    FStatementsList->OnChanged.Add([this](TObjectList<TELPStatementForeign>&, TELPStatementForeign* s, TAction a) {
        if (a != caAdded || !s)
            return;
        s->Notifier()->Attach(FStatementsDataChangedNotified.get());
        // Data already present when the statement is added, as in a clone, was set before the
        // attaching and so raised no report. The explicit call makes up for it; without it the
        // derived list would lack those entries until the next change.
        if (!s->Data().isEmpty())
            FStatementsDataChangedNotified->Notify(s, QStringList{QStringLiteral("Data")});
    });
    // Each statement added gets German as its language, replacing whatever it had when it came in.
    FStatementsList->OnChanged.Add([](TObjectList<TELPStatementForeign>&, TELPStatementForeign* s, TAction a) {
        if (a == caAdded && s)
            s->SetLanguage(clGerman);
    });
    // Removes the derived entries of a statement that leaves. The statement is only compared as a
    // pointer here, and its content is not read.
    FStatementsList->OnChanged.Add([this](TObjectList<TELPStatementForeign>&, TELPStatementForeign* s, TAction a) {
        if (a != caRemoved)
            return;
        // Counts down so that a deletion does not move entries still to be visited. The second
        // look at Count covers a list that has become shorter than expected: with i at 4 and only
        // three entries left, the access is skipped and not made out of range.
        for (int i = FStatementsDataList->Count() - 1; i >= 0; --i)
            if (i < FStatementsDataList->Count() && FStatementsDataList->Items(i)->Statement() == s)
                FStatementsDataList->Delete(i);
    });

    FTransList = std::make_unique<TObjectList<TELPCIMShipmentTrans>>();
    TDocumentStructData::AttachRecordOrderId(*FTransList);
    FRouteItemsList = std::make_unique<TObjectList<TELPCIMRouteItem>>();
    TDocumentStructData::AttachRecordOrderId(*FRouteItemsList);
    // Watches only items that are added. The caChanged call that the watch itself raises passes
    // through this handler too and is ignored, so an edited item is not watched a second time.
    FRouteItemsList->OnChanged.Add([this](TObjectList<TELPCIMRouteItem>&, TELPCIMRouteItem* item, TAction a) {
        if (a == caAdded && item)
            RouteItemWatch(item);
    });

    // The wagons and, below, one flat list for each kind of detail. A list holds the details of
    // all wagons or units together; which item belongs to whom is decided by its master and not by
    // its place in a list.
    FWagonsList = std::make_unique<TObjectList<TELPCIMWagon>>(true, &TELPCIMWagon::SortCompare);
    FWagonsTechnicalProtectionList = std::make_unique<TObjectList<TELPCIMWagonTechnicalProtection>>(true, details);
    FWagonsSealsList = std::make_unique<TObjectList<TELPCIMWagonSeal>>(true, details);
    FWagonsCommodityPackagesList = std::make_unique<TObjectList<TELPCIMWagonPackage>>(true, details);
    FWagonsCommodityList = std::make_unique<TObjectList<TELPCIMWagonCommodity>>(true, details);
    FWagonsUTIList = std::make_unique<TObjectList<TELPCIMWagonUTI>>(true, details);
    FWagonsUTICommodityList = std::make_unique<TObjectList<TELPCIMWagonUTICommodity>>(true, details);
    FWagonsUTISealList = std::make_unique<TObjectList<TELPCIMWagonUTISeal>>(true, details);

    TDocumentStructData::AttachRecordOrderId(*FWagonsList);
    // An added wagon takes TareByClient from the wagon before it, in place of the value it came
    // with. A wagon that lands at index 2 copies from index 1; one at index 0 has no predecessor
    // and keeps its own.
    FWagonsList->OnChanged.Add([](TObjectList<TELPCIMWagon>& list, TELPCIMWagon* w, TAction a) {
        if (a != caAdded)
            return;
        const int i = list.IndexOf(w);
        if (i > 0)
            w->SetTareByClient(list[i - 1]->TareByClient());
    });
    // Gives a new wagon access to the flat lists. Until this has run its containers have no list
    // to work on, so details are to be added after the wagon is in the note.
    FWagonsList->OnChanged.Add([this](TObjectList<TELPCIMWagon>&, TELPCIMWagon* w, TAction a) {
        if (a == caAdded) {
            w->CommodityDetails()->SetList(FWagonsCommodityList.get());
            w->TechnicalProtectionDetails()->SetList(FWagonsTechnicalProtectionList.get());
            w->SealsDetails()->SetList(FWagonsSealsList.get());
            w->UTIDetails()->SetList(FWagonsUTIList.get());
        } else if (a == caRemoved) {
            // A removed wagon must not leave details behind in the shared lists. Clearing the
            // units is what sets off the next level, as a unit that leaves its list clears its own
            // goods and seals.
            w->TechnicalProtectionDetails()->Clear();
            w->SealsDetails()->Clear();
            w->CommodityDetails()->Clear();
            w->UTIDetails()->Clear();
        }
    });
    // The back pointer is set on every added wagon, clones included, so a wagon copied from
    // another note refers to this one.
    FWagonsList->OnChanged.Add([this](TObjectList<TELPCIMWagon>&, TELPCIMWagon* w, TAction a) {
        if (a == caAdded)
            w->SetLetterData(this);
    });

    // Handler for details that have none of their own. An item that is removed or taken out alive
    // loses its master, so it does not go on pointing at a wagon or unit it no longer belongs to.
    // The generic parameter lets one lambda serve lists of different item types.
    auto masterNil = [](auto& list) {
        list.OnChanged.Add([](auto&, auto* d, TAction a) {
            if (a == caRemoved || a == caExtracted)
                d->SetMaster(nullptr);
        });
    };
    masterNil(*FWagonsTechnicalProtectionList);
    masterNil(*FWagonsSealsList);
    masterNil(*FWagonsCommodityPackagesList);
    // Goods need more than the common handler, since they are details of a wagon and at the same
    // time masters of packages. They get the package list on arrival and give up their packages on
    // leaving.
    FWagonsCommodityList->OnChanged.Add([this](TObjectList<TELPCIMWagonCommodity>&, TELPCIMWagonCommodity* c, TAction a) {
        if (a == caAdded) {
            c->PackagesDetails()->SetList(FWagonsCommodityPackagesList.get());
        } else if (a == caRemoved || a == caExtracted) {
            // First the link upwards is cut, then the packages below are cleared. The extracted
            // case is treated like removal, so goods taken out of the list go without their
            // packages.
            c->SetMaster(nullptr);
            c->PackagesDetails()->Clear();
        }
    });
    // Units are the other middle level, with goods and seals beneath them in flat lists of their
    // own. These are separate from the lists for goods and seals lying directly on a wagon.
    FWagonsUTIList->OnChanged.Add([this](TObjectList<TELPCIMWagonUTI>&, TELPCIMWagonUTI* u, TAction a) {
        if (a == caAdded) {
            u->CommodityDetails()->SetList(FWagonsUTICommodityList.get());
            u->SealsDetails()->SetList(FWagonsUTISealList.get());
        } else if (a == caRemoved || a == caExtracted) {
            u->SetMaster(nullptr);
            u->CommodityDetails()->Clear();
            u->SealsDetails()->Clear();
        }
    });
    // The note's commodity becomes the fallback that the unit passes on when it builds its
    // commodity names and numbers.
    FWagonsUTIList->OnChanged.Add([this](TObjectList<TELPCIMWagonUTI>&, TELPCIMWagonUTI* u, TAction a) {
        if (a == caAdded)
            u->SetCommodityDefault(FCommodity);
    });
    masterNil(*FWagonsUTICommodityList);
    masterNil(*FWagonsUTISealList);
}

TELPCIMData::~TELPCIMData()
{
    delete FAdditionalData;
    delete FConsignee;
    delete FConsignor;
    delete FStations;
    delete FShipmentCIM;
    delete FFinancialGuarantees;
    delete FPayingCIM;
    // the lists go without running their handlers: their items die with them
    FStatementsList->OnChanged.Clear();
    // Clearing the handlers first is needed because they reach into the other lists and into the
    // note itself. Run during teardown, they would touch lists that have already been destroyed.
    FWagonsList->OnChanged.Clear();
    FWagonsTechnicalProtectionList->OnChanged.Clear();
    FWagonsSealsList->OnChanged.Clear();
    FWagonsCommodityPackagesList->OnChanged.Clear();
    FWagonsCommodityList->OnChanged.Clear();
    FWagonsUTICommodityList->OnChanged.Clear();
    FWagonsUTISealList->OnChanged.Clear();
    FWagonsUTIList->OnChanged.Clear();
    FRouteItemsList->OnChanged.Clear();
    // the wagons first: their detail containers point into the flat lists
    FWagonsList.reset();
    FWagonsUTIList.reset();
    FWagonsUTICommodityList.reset();
    FWagonsUTISealList.reset();
    FWagonsCommodityList.reset();
    FWagonsCommodityPackagesList.reset();
    FWagonsTechnicalProtectionList.reset();
    FWagonsSealsList.reset();
    // The derived entries go before the statements they point to.
    FStatementsDataList.reset();
    FStatementsList.reset();
}

void TELPCIMData::SectionAdd(THbBoundObject* ASection, const QString& APrefix) { SectionAttach(ASection, APrefix); }

// A change of an item's property is a change of the list too.
void TELPCIMData::RouteItemWatch(TELPCIMRouteItem* AItem)
{
    // The handler keeps the plain list pointer and not the note. The list lives as long as the
    // note, since later assignments replace its items and not the list itself.
    TObjectList<TELPCIMRouteItem>* list = FRouteItemsList.get();
    AItem->OnPropertyChanged.Add([list, AItem](TObject*, const QString&) {
        // An item that has been taken out of the list may live on and still report changes; the
        // membership test keeps those from being passed off as changes of this list.
        if (list->Contains(AItem))
            list->OnChanged.Invoke(*list, AItem, caChanged);
    });
}

// Copies the values into the existing section and never swaps the pointer, so the attached
// handlers and any pointers held to the section stay good. Null is ignored and does not clear
// anything. The other section setters follow the same rule.
void TELPCIMData::SetAdditionalData(const TELPCIMAdditionalData* AValue)
{
    if (AValue && AValue != FAdditionalData)
        FAdditionalData->Assign(AValue);
}

void TELPCIMData::SetConsignee(const TELPCIMConsignee* AValue)
{
    if (AValue && AValue != FConsignee)
        FConsignee->Assign(AValue);
}

void TELPCIMData::SetConsignor(const TELPCIMConsignor* AValue)
{
    if (AValue && AValue != FConsignor)
        FConsignor->Assign(AValue);
}

void TELPCIMData::SetFinancialGuarantees(const TELPCIMFinancialGuarantees* AValue)
{
    if (AValue && AValue != FFinancialGuarantees)
        FFinancialGuarantees->Assign(AValue);
}

void TELPCIMData::SetPayingCIM(const TELPCIMPaying* AValue)
{
    // Skipping self-assignment matters most here: copying the section onto itself would empty the
    // list of charges before cloning from it.
    if (AValue && AValue != FPayingCIM)
        FPayingCIM->Assign(AValue);
}

void TELPCIMData::SetShipmentCIM(const TELPCIMShipment* AValue)
{
    if (AValue && AValue != FShipmentCIM)
        FShipmentCIM->Assign(AValue);
}

// Because the object itself stays, the paying section may go on using the stations pointer it was
// given in the constructor.
void TELPCIMData::SetStations(const TELPCIMStations* AValue)
{
    if (AValue && AValue != FStations)
        FStations->Assign(AValue);
}

void TELPCIMData::SetAttachments(const QList<TELPCIMAttachment*>& AValue)
{
    ReplaceByClones(*FAttachmentsList, AValue);
    Changed(QStringLiteral("Attachments"));
}

void TELPCIMData::SetRouteItems(const QList<TELPCIMRouteItem*>& AValue)
{
    ReplaceByClones(*FRouteItemsList, AValue);
    Changed(QStringLiteral("RouteItems"));
}

// Replacing the statements also renews the derived data list through the list handlers: entries of
// the old ones go, and those of the clones are built up.
void TELPCIMData::SetStatements(const QList<TELPStatementForeign*>& AValue)
{
    ReplaceByClones(*FStatementsList, AValue);
    Changed(QStringLiteral("Statements"));
}

void TELPCIMData::SetStatementsNotApplicable(const QList<TELPCIMStatementNotApplicable*>& AValue)
{
    ReplaceByClones(*FStatementsNotApplicableList, AValue);
    Changed(QStringLiteral("StatementsNotApplicable"));
}

void TELPCIMData::SetTrans(const QList<TELPCIMShipmentTrans*>& AValue)
{
    ReplaceByClones(*FTransList, AValue);
    Changed(QStringLiteral("Trans"));
}

void TELPCIMData::SetWagons(const QList<TELPCIMWagon*>& AValue)
{
    // Wagons do not go through ReplaceByClones, because their details lie in the note's flat lists
    // and not in the wagons. The helper is therefore given those lists together with the new
    // wagons.
    ELPReplaceWagons(*FWagonsList, AValue, *FWagonsSealsList, *FWagonsTechnicalProtectionList,
                     *FWagonsCommodityPackagesList, *FWagonsCommodityList);
}

void TELPCIMData::DataClear()
{
    // Sections are emptied in place and stay attached. The derived statement data and the wagon
    // details are not cleared by name; they go through the handlers as their statements and wagons
    // leave.
    ELPInUpdate(this, [&] {
        FConsignee->DataClear();
        FConsignor->DataClear();
        FStations->DataClear();
        FShipmentCIM->DataClear();
        FAdditionalData->DataClear();
        FFinancialGuarantees->DataClear();
        FAttachmentsList->Clear();
        FStatementsList->Clear();
        FStatementsNotApplicableList->Clear();
        FWagonsList->Clear();
        FTransList->Clear();
        FRouteItemsList->Clear();
    });
}

// Starts from the common document part, the only one that sees AOptions, then takes sections and
// lists in a fixed order. Lists are summed item by item without their lengths, so an empty list
// leaves the running value unchanged. The derived statement data is not summed separately, as it
// follows from the statements.
uint32_t TELPCIMData::DataCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue, uint8_t AOptions)
{
    uint32_t r = TELPDocumentData::DataCheckSum(ASum, ASumValue, AOptions);
    r = FConsignee->CalcCheckSum(ASum, r);
    r = FConsignor->CalcCheckSum(ASum, r);
    r = FShipmentCIM->CalcCheckSum(ASum, r);
    r = FStations->CalcCheckSum(ASum, r);
    r = FAdditionalData->CalcCheckSum(ASum, r);
    r = FFinancialGuarantees->CalcCheckSum(ASum, r);
    r = FPayingCIM->CalcCheckSum(ASum, r);
    for (TELPCIMStatementNotApplicable* s : *FStatementsNotApplicableList)
        r = s->CalcCheckSum(ASum, r);
    for (TELPStatementForeign* s : *FStatementsList)
        r = s->CalcCheckSum(ASum, r);
    for (TELPCIMAttachment* a : *FAttachmentsList)
        r = a->CalcCheckSum(ASum, r);
    for (TELPCIMWagon* w : *FWagonsList)
        r = w->CalcCheckSum(ASum, r);
    for (TELPCIMShipmentTrans* t : *FTransList)
        r = t->CalcCheckSum(ASum, r);
    for (TELPCIMRouteItem* i : *FRouteItemsList)
        r = i->CalcCheckSum(ASum, r);
    return r;
}

// Reads the three values from the consignor, the party in whose name the note is made out.
void TELPCIMData::BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit)
{
    ACountryCode = FConsignor->CountryCode();
    ARegon = FConsignor->Identifier();
    // The unit is kept as text, so it may not be a number. " 12 " gives 12; an empty text, "12a"
    // or a number too large for an int gives 0.
    bool ok = false;
    const int v = FConsignor->OrganizationalUnit().trimmed().toInt(&ok);
    AOrganizationUnit = ok ? v : 0;
}

void TELPCIMData::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<TELPCIMData*>(dest);
    if (!d) {
        TELPDocumentData::AssignTo(dest);
        return;
    }
    // Everything goes through the target's own setters, so the target clones the list items and
    // keeps its sections. Its list handlers then set up the links anew, and nothing in the copy
    // points back to this note.
    ELPInUpdate(d, [&] {
        TELPDocumentData::AssignTo(dest);
        d->SetAdditionalData(FAdditionalData);
        d->SetConsignee(FConsignee);
        d->SetConsignor(FConsignor);
        d->SetStations(FStations);
        d->SetShipmentCIM(FShipmentCIM);
        d->SetFinancialGuarantees(FFinancialGuarantees);
        d->SetRouteItems(RouteItems());
        d->SetPayingCIM(FPayingCIM);
        d->SetAttachments(Attachments());
        d->SetStatementsNotApplicable(StatementsNotApplicable());
        // The derived statement data is not copied here; the target's handlers build it from the
        // cloned statements.
        d->SetStatements(Statements());
        d->SetTrans(Trans());
        d->SetWagons(Wagons());
    });
}

// ================================================================ registration

namespace {

std::shared_ptr<MaxLengthInfoAttribute> MaxLen(int n) { return std::make_shared<MaxLengthInfoAttribute>(n); }
std::shared_ptr<ColumnDataAttribute> Column() { return std::make_shared<ColumnDataAttribute>(); }

// Text properties with their maximum lengths (0: none), optionally column-marked.
template <class C>
void Texts(std::initializer_list<std::tuple<const char*, const QString& (C::*)() const, void (C::*)(const QString&), int>> AProps,
           bool AColumns)
{
    // Every entry opens its registrar with false, the form used to add to a class that has already
    // been registered. The plain ClassRegistrar for C must therefore have run before this.
    for (const auto& [name, getter, setter, length] : AProps) {
        ClassRegistrar<C> r(false);
        r.template Property<QString>(QString::fromLatin1(name), getter, setter);
        // The length is attached as information for whoever reads the registration. The setter is
        // registered as it is, without any cutting or checking added here.
        if (length > 0)
            r.Attr(MaxLen(length));
        if (AColumns)
            r.Attr(Column());
    }
}

// A foreign twin reads through a computed value.
template <class C>
void Twin(const char* AName, QString (C::*AGetter)() const, void (C::*ASetter)(const QString&), int ALength)
{
    // Needed besides Texts because the getter returns a QString by value, and its pointer type
    // does not fit the table, where getters return a reference. No column mark is set on these.
    ClassRegistrar<C>(false).template Property<QString>(QString::fromLatin1(AName), AGetter, ASetter).Attr(MaxLen(ALength));
}

// Used as the storing condition for the date properties, so that a date which is not valid is not
// written.
bool ValidDate(TDateTime AValue) { return IsValidDateTime(AValue); }

// Properties common to goods on a wagon and goods in a unit, which are separate classes with the
// same members. It adds to an existing registration, so the caller must register the class first;
// the factory is taken care of here.
template <class C>
void CommodityLimits()
{
    Texts<C>({{"DescriptionNHMRID", &C::DescriptionNHMRID, &C::SetDescriptionNHMRID, 500},
              {"DescriptionNHMRIDForeign", &C::DescriptionNHMRIDForeign, &C::SetDescriptionNHMRIDForeign, 500}},
             true);
    ClassRegistrar<C>(false)
        .template Property<int32_t>(QStringLiteral("MassDeclareByConsignor"), &C::MassDeclareByConsignor,
                                    &C::SetMassDeclareByConsignor)
        .template Attr<MaxValueInfoAttribute>(9999999)
        .Attr(Column());
    Texts<C>({{"NHM", &C::NHM, &C::SetNHM, 8},
              {"NHMName", &C::NHMName, &C::SetNHMName, 350},
              {"NHMNameForeign", &C::NHMNameForeign, &C::SetNHMNameForeign, 350}},
             true);
    // Arrays have their own registration call, placed between the two text tables to keep Packages
    // in its position among the properties.
    ELPAddArrayProperty(C::StaticClass(), QStringLiteral("Packages"), &C::Packages, &C::SetPackages);
    Texts<C>({{"RIDCode", &C::RIDCode, &C::SetRIDCode, 4},
              {"RIDName", &C::RIDName, &C::SetRIDName, 160},
              {"RIDNameForeign", &C::RIDNameForeign, &C::SetRIDNameForeign, 160},
              {"RID_Id", &C::RID_Id, &C::SetRID_Id, 8},
              {"SensitiveNumber", &C::SensitiveNumber, &C::SetSensitiveNumber, 20}},
             true);
    THbBoundObject::RegisterFactory<C>();
}

// Unlike the other two helpers, this one opens the registration of the class itself, so callers do
// not do it beforehand.
template <class C>
void SealLimits()
{
    ClassRegistrar<C>()
        .template Property<int32_t>(QStringLiteral("Amount"), &C::Amount, &C::SetAmount)
        .template Attr<MaxValueInfoAttribute>(999)
        .Attr(Column())
        .template Property<QString>(QStringLiteral("Signs"), &C::Signs, &C::SetSigns)
        .Attr(MaxLen(25))
        .Attr(Column());
    THbBoundObject::RegisterFactory<C>();
}

// Customs fields shared by wagon and unit. Neither the class nor its factory is registered here;
// both are left to the caller.
template <class C>
void CustomsLimits()
{
    Texts<C>({{"ARC", &C::ARC, &C::SetARC, 21},
              {"CustomsProcedureCode", &C::CustomsProcedureCode, &C::SetCustomsProcedureCode, 2},
              {"CustomsProcedureData", &C::CustomsProcedureData, &C::SetCustomsProcedureData, 50},
              {"MRN", &C::MRN, &C::SetMRN, 31},
              {"MRNType", &C::MRNType, &C::SetMRNType, 12}},
             true);
}

} // namespace

// Tells the framework about the properties of the note's classes, with types, limits and storing
// rules. The first call does the work and later ones return at once, so it may be called from
// several places.
void RegisterELPCIMModelTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of registering everything twice.
    done = true;
    // The shared model types go first, as the classes below build on them.
    RegisterELPModelTypes();

    // shipment, parties, stations
    ClassRegistrar<TELPCIMShipment>();
    Texts<TELPCIMShipment>({{"ConsignorReference", &TELPCIMShipment::ConsignorReference,
                             &TELPCIMShipment::SetConsignorReference, 200}},
                           false);
    // KindCIM and KindCUV are marked Public, unlike Kind, which holds the value behind them and
    // carries the length limit.
    ClassRegistrar<TELPCIMShipment>(false)
        .Property<TDateTime>(QStringLiteral("DateOfIssue"), &TELPCIMShipment::DateOfIssue, &TELPCIMShipment::SetDateOfIssue)
        .StoredIf([](const TELPCIMShipment* s) { return ValidDate(s->DateOfIssue()); })
        .Property<TDateTime>(QStringLiteral("DateOfTaking"), &TELPCIMShipment::DateOfTaking, &TELPCIMShipment::SetDateOfTaking)
        .StoredIf([](const TELPCIMShipment* s) { return ValidDate(s->DateOfTaking()); })
        .Property<bool>(QStringLiteral("ExtraOrdinaryShipment"), &TELPCIMShipment::ExtraOrdinaryShipment,
                        &TELPCIMShipment::SetExtraOrdinaryShipment)
        .Property<QString>(QStringLiteral("Kind"), &TELPCIMShipment::Kind, &TELPCIMShipment::SetKind)
        .Attr(MaxLen(8))
        .Property<QString>(QStringLiteral("PlaceOfIssue"), &TELPCIMShipment::PlaceOfIssue, &TELPCIMShipment::SetPlaceOfIssue)
        .Attr(MaxLen(40))
        .Property<bool>(QStringLiteral("KindCIM"), &TELPCIMShipment::KindCIM, &TELPCIMShipment::SetKindCIM)
        .Public()
        .Property<bool>(QStringLiteral("KindCUV"), &TELPCIMShipment::KindCUV, &TELPCIMShipment::SetKindCUV)
        .Public();
    THbBoundObject::RegisterFactory<TELPCIMShipment>();

    ClassRegistrar<TELPCIMConsignor>();
    Texts<TELPCIMConsignor>({{"NIP", &TELPCIMConsignor::NIP, &TELPCIMConsignor::SetNIP, 10},
                             {"PayerCode", &TELPCIMConsignor::PayerCode, &TELPCIMConsignor::SetPayerCode, 30},
                             {"VatMwst", &TELPCIMConsignor::VatMwst, &TELPCIMConsignor::SetVatMwst, 16}},
                            false);
    THbBoundObject::RegisterFactory<TELPCIMConsignor>();
    ClassRegistrar<TELPCIMConsignee>();
    Texts<TELPCIMConsignee>({{"CountryCode", &TELPCIMConsignee::CountryCode, &TELPCIMConsignee::SetCountryCode, 3},
                             {"PayerCode", &TELPCIMConsignee::PayerCode, &TELPCIMConsignee::SetPayerCode, 30},
                             {"VatMwst", &TELPCIMConsignee::VatMwst, &TELPCIMConsignee::SetVatMwst, 16}},
                            false);
    THbBoundObject::RegisterFactory<TELPCIMConsignee>();
    ClassRegistrar<TELPCIMStation>();
    // A length of 0 means that no maximum is recorded for the siding code.
    Texts<TELPCIMStation>({{"SidingCode", &TELPCIMStation::SidingCode, &TELPCIMStation::SetSidingCode, 0}}, false);
    // The two concrete stations are registered after their common class, and each has a factory.
    // TELPCIMStation itself gets none here.
    ClassRegistrar<TELPCIMDispatchStation>();
    THbBoundObject::RegisterFactory<TELPCIMDispatchStation>();
    ClassRegistrar<TELPCIMDestinationStation>();
    THbBoundObject::RegisterFactory<TELPCIMDestinationStation>();
    // The setters take part in the registration, but a note always has both stations, as
    // StationNameView relies on when it reads them without a null test.
    ClassRegistrar<TELPCIMStations>()
        .Property<TELPCIMDispatchStation*>(QStringLiteral("Despatch"), &TELPCIMStations::Despatch, &TELPCIMStations::SetDespatch)
        .Property<TELPCIMDestinationStation*>(QStringLiteral("Destination"), &TELPCIMStations::Destination,
                                              &TELPCIMStations::SetDestination);
    THbBoundObject::RegisterFactory<TELPCIMStations>();
    ClassRegistrar<TELPCIMStatementNotApplicable>();
    THbBoundObject::RegisterFactory<TELPCIMStatementNotApplicable>();
    ClassRegistrar<TELPCIMAttachment>();
    THbBoundObject::RegisterFactory<TELPCIMAttachment>();

    // route and carriers
    using R = TELPCIMRouteItem;
    ClassRegistrar<R>();
    Texts<R>({{"AgreementAdministration", &R::AgreementAdministration, &R::SetAgreementAdministration, 2},
              {"AgreementAnotherCarrier", &R::AgreementAnotherCarrier, &R::SetAgreementAnotherCarrier, 4},
              {"AgreementAnotherCarrierName", &R::AgreementAnotherCarrierName, &R::SetAgreementAnotherCarrierName, 100},
              {"AgreementClearingAgreement", &R::AgreementClearingAgreement, &R::SetAgreementClearingAgreement, 20},
              {"AgreementDirekt", &R::AgreementDirekt, &R::SetAgreementDirekt, 500},
              {"AgreementInvoiced", &R::AgreementInvoiced, &R::SetAgreementInvoiced, 4},
              {"AgreementInvoicedName", &R::AgreementInvoicedName, &R::SetAgreementInvoicedName, 100},
              {"AgreementSubcontractor", &R::AgreementSubcontractor, &R::SetAgreementSubcontractor, 4},
              {"AgreementSubcontractorName", &R::AgreementSubcontractorName, &R::SetAgreementSubcontractorName, 100},
              {"AgreementTariffNumber", &R::AgreementTariffNumber, &R::SetAgreementTariffNumber, 7},
              {"AgreementTradeAgreement", &R::AgreementTradeAgreement, &R::SetAgreementTradeAgreement, 15},
              {"BorderPointAdministrationIn", &R::BorderPointAdministrationIn, &R::SetBorderPointAdministrationIn, 2},
              {"BorderPointAdministrationOut", &R::BorderPointAdministrationOut, &R::SetBorderPointAdministrationOut, 2},
              {"BorderPointCode", &R::BorderPointCode, &R::SetBorderPointCode, 4},
              {"BorderPointName", &R::BorderPointName, &R::SetBorderPointName, 100}},
             true);
    THbBoundObject::RegisterFactory<R>();
    using T = TELPCIMShipmentTrans;
    ClassRegistrar<T>();
    Texts<T>({{"Administration", &T::Administration, &T::SetAdministration, 2}}, true);
    // The date stands between two text tables because Texts handles only strings. Splitting the
    // table keeps the stored properties in alphabetical order.
    ClassRegistrar<T>(false).Property<TDateTime>(QStringLiteral("Date"), &T::Date, &T::SetDate);
    Texts<T>({{"FreighterCode", &T::FreighterCode, &T::SetFreighterCode, 4},
              {"FreighterName", &T::FreighterName, &T::SetFreighterName, 100},
              {"Number", &T::Number, &T::SetNumber, 8},
              {"PrimaryAdministration", &T::PrimaryAdministration, &T::SetPrimaryAdministration, 2},
              {"PrimaryStationCode", &T::PrimaryStationCode, &T::SetPrimaryStationCode, 10},
              {"PrimaryStationName", &T::PrimaryStationName, &T::SetPrimaryStationName, 100},
              {"StationCode", &T::StationCode, &T::SetStationCode, 10},
              {"StationName", &T::StationName, &T::SetStationName, 100}},
             true);
    // Has no setter, being computed from Date; an empty date gives an empty text.
    ClassRegistrar<T>(false).Property<QString>(QStringLiteral("DateText"), &T::DateText).Public();
    THbBoundObject::RegisterFactory<T>();

    // paying, guarantees, additional data
    using PC = TELPCIMPayingCharge;
    ClassRegistrar<PC>();
    Texts<PC>({{"Code", &PC::Code, &PC::SetCode, 2}, {"Name", &PC::Name, &PC::SetName, 200}}, true);
    THbBoundObject::RegisterFactory<PC>();
    using P = TELPCIMPaying;
    ClassRegistrar<P>();
    ELPAddArrayProperty(P::StaticClass(), QStringLiteral("AdditionalCharges"), &P::AdditionalCharges,
                        &P::SetAdditionalCharges);
    ClassRegistrar<P>(false).Property<bool>(QStringLiteral("AllAdditionalCharges"), &P::AllAdditionalCharges,
                                            &P::SetAllAdditionalCharges);
    Texts<P>({{"BorderAdministrationIn", &P::BorderAdministrationIn, &P::SetBorderAdministrationIn, 2},
              {"BorderCode", &P::BorderCode, &P::SetBorderCode, 4}},
             false);
    // The lower limit agrees with the starting value 1 that the constructor and DataClear set. A
    // new code needs the upper limit raised here.
    ClassRegistrar<P>(false)
        .Property<int32_t>(QStringLiteral("Code"), &P::Code, &P::SetCode)
        .Attr<MinValueInfoAttribute>(1)
        .Attr<MaxValueInfoAttribute>(2);
    // IncotermsCode has length 0, so no maximum is recorded. StationName takes the full name as
    // well as the short marks "STN" and "STP".
    Texts<P>({{"IncotermsCode", &P::IncotermsCode, &P::SetIncotermsCode, 0},
              {"StationAdministration", &P::StationAdministration, &P::SetStationAdministration, 2},
              {"StationCode", &P::StationCode, &P::SetStationCode, 10},
              {"StationName", &P::StationName, &P::SetStationName, 100}},
             false);
    // Derived from other fields and marked Public. SetCode and RefreshStationName report these by
    // name, so the names must match theirs.
    ClassRegistrar<P>(false)
        .Property<bool>(QStringLiteral("CodeFranco"), &P::CodeFranco, &P::SetCodeFranco)
        .Public()
        .Property<bool>(QStringLiteral("CodeIncoterms"), &P::CodeIncoterms, &P::SetCodeIncoterms)
        .Public()
        .Property<QString>(QStringLiteral("StationNameView"), &P::StationNameView)
        .Public();
    THbBoundObject::RegisterFactory<P>();

    using G = TELPCIMFinancialGuarantees;
    // Each amount has an upper limit of 99999999.99 and is followed by its code of at most 3
    // characters. Amounts and texts need different calls, which is why the registration comes in
    // pieces.
    ClassRegistrar<G>()
        .Property<double>(QStringLiteral("CargoValueAmount"), &G::CargoValueAmount, &G::SetCargoValueAmount)
        .Attr<MaxValueInfoAttribute>(99999999.99)
        .Attr(Column());
    Texts<G>({{"CargoValueCode", &G::CargoValueCode, &G::SetCargoValueCode, 3}}, true);
    ClassRegistrar<G>(false)
        .Property<double>(QStringLiteral("CreditAmount"), &G::CreditAmount, &G::SetCreditAmount)
        .Attr<MaxValueInfoAttribute>(99999999.99)
        .Attr(Column());
    Texts<G>({{"CreditCode", &G::CreditCode, &G::SetCreditCode, 3}}, true);
    ClassRegistrar<G>(false)
        .Property<double>(QStringLiteral("DeliveryValueAmount"), &G::DeliveryValueAmount, &G::SetDeliveryValueAmount)
        .Attr<MaxValueInfoAttribute>(99999999.99)
        .Attr(Column());
    Texts<G>({{"DeliveryValueCode", &G::DeliveryValueCode, &G::SetDeliveryValueCode, 3}}, true);
    THbBoundObject::RegisterFactory<G>();

    using A = TELPCIMAdditionalData;
    ClassRegistrar<A>();
    Texts<A>({{"Code", &A::Code, &A::SetCode, 8}, {"CustomNotes", &A::CustomNotes, &A::SetCustomNotes, 350}}, false);
    // Registered right after its Polish text and with the same length, as the twin may return that
    // very text. Change both lengths together.
    Twin<A>("CustomNotesForeign", &A::CustomNotesForeign, &A::SetCustomNotesForeign, 350);
    Texts<A>({{"FlowOfLoad", &A::FlowOfLoad, &A::SetFlowOfLoad, 200}}, false);
    Twin<A>("FlowOfLoadForeign", &A::FlowOfLoadForeign, &A::SetFlowOfLoadForeign, 200);
    // A cleared date is set to 0; whether it is stored is left to the validity test.
    ClassRegistrar<A>(false)
        .Property<TDateTime>(QStringLiteral("LoadDate"), &A::LoadDate, &A::SetLoadDate)
        .StoredIf([](const A* a) { return ValidDate(a->LoadDate()); });
    Texts<A>({{"OwnerName", &A::OwnerName, &A::SetOwnerName, 35}}, false);
    Twin<A>("OwnerNameForeign", &A::OwnerNameForeign, &A::SetOwnerNameForeign, 35);
    Texts<A>({{"PortName", &A::PortName, &A::SetPortName, 35}}, false);
    Twin<A>("PortNameForeign", &A::PortNameForeign, &A::SetPortNameForeign, 35);
    Texts<A>({{"ShipName", &A::ShipName, &A::SetShipName, 35}}, false);
    Twin<A>("ShipNameForeign", &A::ShipNameForeign, &A::SetShipNameForeign, 35);
    THbBoundObject::RegisterFactory<A>();

    // commodities and packages
    using DC = TELPCIMCommodity;
    ClassRegistrar<DC>();
    Texts<DC>({{"SensitiveNumber", &DC::SensitiveNumber, &DC::SetSensitiveNumber, 20}}, false);
    THbBoundObject::RegisterFactory<DC>();

    using PK = TELPCIMWagonPackage;
    ClassRegistrar<PK>()
        .Property<int32_t>(QStringLiteral("Amount"), &PK::Amount, &PK::SetAmount)
        .Attr<MaxValueInfoAttribute>(9999)
        .Attr(Column());
    Texts<PK>({{"CargoKind", &PK::CargoKind, &PK::SetCargoKind, 2},
               {"CustomName", &PK::CustomName, &PK::SetCustomName, 27},
               {"CustomNameForeign", &PK::CustomNameForeign, &PK::SetCustomNameForeign, 27},
               {"Number", &PK::Number, &PK::SetNumber, 20}},
              true);
    THbBoundObject::RegisterFactory<PK>();

    ClassRegistrar<TELPCIMWagonCommodity>();
    CommodityLimits<TELPCIMWagonCommodity>();
    // The count is worked out from the packages and has no setter, so it is marked as not stored,
    // yet it can still be shown as a column.
    ClassRegistrar<TELPCIMWagonCommodity>(false)
        .Property<int32_t>(QStringLiteral("PackagesCount"), &TELPCIMWagonCommodity::PackagesCount)
        .NotStored()
        .Attr(Column());
    ClassRegistrar<TELPCIMWagonUTICommodity>();
    CommodityLimits<TELPCIMWagonUTICommodity>();

    // seals, protection, units
    SealLimits<TELPCIMWagonSeal>();
    // The same limits as for the wagon's seals: at most 999 pieces and 25 characters of signs.
    SealLimits<TELPCIMWagonUTISeal>();

    using TP = TELPCIMWagonTechnicalProtection;
    // The lower limit 1 is peculiar to technical protection; the amounts of packages and seals
    // have only an upper one.
    ClassRegistrar<TP>()
        .Property<int32_t>(QStringLiteral("Amount"), &TP::Amount, &TP::SetAmount)
        .Attr<MinValueInfoAttribute>(1)
        .Attr<MaxValueInfoAttribute>(999)
        .Attr(Column());
    Texts<TP>({{"Marking", &TP::Marking, &TP::SetMarking, 25}}, true);
    ClassRegistrar<TP>(false)
        .Property<double>(QStringLiteral("Mass"), &TP::Mass, &TP::SetMass)
        .Attr<MaxValueInfoAttribute>(999999.99)
        .Attr(Column())
        .Property<double>(QStringLiteral("MassItem"), &TP::MassItem, &TP::SetMassItem)
        .Attr<MaxValueInfoAttribute>(9999.99)
        .Attr(Column());
    Texts<TP>({{"Name", &TP::Name, &TP::SetName, 30},
               {"NameForeign", &TP::NameForeign, &TP::SetNameForeign, 30},
               {"Number", &TP::Number, &TP::SetNumber, 8},
               {"ProtectionCode", &TP::ProtectionCode, &TP::SetProtectionCode, 2}},
              true);
    ClassRegistrar<TP>(false)
        .Property<double>(QStringLiteral("Volume"), &TP::Volume, &TP::SetVolume)
        .Attr<MaxValueInfoAttribute>(99.9)
        .Attr(Column());
    THbBoundObject::RegisterFactory<TP>();

    using U = TELPCIMWagonUTI;
    ClassRegistrar<U>();
    // Relies on the registration of the unit in the line before, since the helper only adds to it.
    CustomsLimits<U>();
    Texts<U>({{"Code", &U::Code, &U::SetCode, 8}, {"CodeLength", &U::CodeLength, &U::SetCodeLength, 2}}, true);
    ELPAddArrayProperty(U::StaticClass(), QStringLiteral("Commodities"), &U::Commodities, &U::SetCommodities);
    ClassRegistrar<U>(false)
        .Property<int32_t>(QStringLiteral("Kind"), &U::Kind, &U::SetKind)
        .Attr(Column())
        .Property<int32_t>(QStringLiteral("Mass"), &U::Mass, &U::SetMass)
        .Attr<MaxValueInfoAttribute>(99999)
        .Attr(Column())
        .Property<int32_t>(QStringLiteral("MassDeclaredByConsignor"), &U::MassDeclaredByConsignor,
                           &U::SetMassDeclaredByConsignor)
        .Attr<MaxValueInfoAttribute>(9999999)
        .Attr(Column());
    Texts<U>({{"Number", &U::Number, &U::SetNumber, 11}}, true);
    ELPAddArrayProperty(U::StaticClass(), QStringLiteral("Seals"), &U::Seals, &U::SetSeals);
    // Texts gathered from the unit's goods, without setters. The limits of 50 and 300 characters
    // describe the joined texts and not a single commodity.
    ClassRegistrar<U>(false)
        .Property<QString>(QStringLiteral("CommodityNHM"), &U::CommodityNHM)
        .Public()
        .Attr(MaxLen(50))
        .Attr(Column())
        .Property<QString>(QStringLiteral("CommodityNHMName"), &U::CommodityNHMName)
        .Public()
        .Attr(MaxLen(300))
        .Attr(Column());
    THbBoundObject::RegisterFactory<U>();

    using W = TELPCIMWagon;
    ClassRegistrar<W>();
    CustomsLimits<W>();
    ELPAddArrayProperty(W::StaticClass(), QStringLiteral("Commodity"), &W::Commodity, &W::SetCommodity);
    // Here the gathered texts are marked NotStored, whereas the unit marks its own as Public.
    ClassRegistrar<W>(false)
        .Property<QString>(QStringLiteral("CommodityNHM"), &W::CommodityNHM)
        .NotStored()
        .Attr(MaxLen(50))
        .Attr(Column())
        .Property<QString>(QStringLiteral("CommodityNHMName"), &W::CommodityNHMName)
        .NotStored()
        .Attr(MaxLen(300))
        .Attr(Column())
        .Property<double>(QStringLiteral("Length"), &W::Length, &W::SetLength)
        .Attr<MaxValueInfoAttribute>(999.99)
        .Attr(Column());
    ELPAddArrayProperty(W::StaticClass(), QStringLiteral("Seals"), &W::Seals, &W::SetSeals);
    ELPAddArrayProperty(W::StaticClass(), QStringLiteral("TechnicalProtection"), &W::TechnicalProtection,
                        &W::SetTechnicalProtection);
    ELPAddArrayProperty(W::StaticClass(), QStringLiteral("UTIs"), &W::UTIs, &W::SetUTIs);
    THbBoundObject::RegisterFactory<W>();

    // the note, its properties in the order the workbook store writes them
    using D = TELPCIMData;
    ClassRegistrar<D>().ClassAttr(std::make_shared<SkipDeserializationFree>());
    // Kept at hand because the array properties are registered on the class itself, while the
    // plain ones go through a registrar.
    TClass note = D::StaticClass();
    ClassRegistrar<D>(false).Property<TELPCIMAdditionalData*>(QStringLiteral("AdditionalData"), &D::AdditionalData,
                                                             &D::SetAdditionalData);
    ELPAddArrayProperty(note, QStringLiteral("Attachments"), &D::Attachments, &D::SetAttachments);
    ClassRegistrar<D>(false)
        .Property<TELPCIMConsignee*>(QStringLiteral("Consignee"), &D::Consignee, &D::SetConsignee)
        .Property<TELPCIMConsignor*>(QStringLiteral("Consignor"), &D::Consignor, &D::SetConsignor)
        .Property<TELPCIMFinancialGuarantees*>(QStringLiteral("FinancialGuarantees"), &D::FinancialGuarantees,
                                               &D::SetFinancialGuarantees)
        .Property<TELPCIMPaying*>(QStringLiteral("PayingCIM"), &D::PayingCIM, &D::SetPayingCIM);
    // The registration switches between the two kinds of call so that the names keep their order.
    // A new property has to be put in at its place and not at the end.
    ELPAddArrayProperty(note, QStringLiteral("RouteItems"), &D::RouteItems, &D::SetRouteItems);
    ClassRegistrar<D>(false).Property<TELPCIMShipment*>(QStringLiteral("ShipmentCIM"), &D::ShipmentCIM, &D::SetShipmentCIM);
    ELPAddArrayProperty(note, QStringLiteral("Statements"), &D::Statements, &D::SetStatements);
    ELPAddArrayProperty(note, QStringLiteral("StatementsNotApplicable"), &D::StatementsNotApplicable,
                        &D::SetStatementsNotApplicable);
    ClassRegistrar<D>(false).Property<TELPCIMStations*>(QStringLiteral("Stations"), &D::Stations, &D::SetStations);
    ELPAddArrayProperty(note, QStringLiteral("Trans"), &D::Trans, &D::SetTrans);
    // The returned description is kept by reference, so the attributes added below land on the
    // registered property itself.
    PropertyInfo& wagons = ELPAddArrayProperty(note, QStringLiteral("Wagons"), &D::Wagons, &D::SetWagons);
    wagons.Attributes.push_back(std::make_shared<PasteArrayAdd>());
    // For an array the length attribute counts items, so it gives the largest number of wagons and
    // not a number of characters.
    wagons.Attributes.push_back(std::make_shared<MaxLengthInfoAttribute>(TELPCIMData::MaxWagons));
    THbBoundObject::RegisterFactory<D>();
}
