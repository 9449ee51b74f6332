/*
 * Holds the setters, the copying and the property registration of the shipment group parameters. A
 * setter returns early on an equal value, so Changed is called for real changes only, and Assign
 * inherits this by using the setters.
 */
#include "enote/editor/uELPDocument.Model.h"
#include "framework/HbCoreUtils.h"
#include "platform/rtti/Rtti.h"

void TELPShipmentsGroupData::SetDateTime(TDateTime AValue)
{
    // Compares the raw Value exactly, so the smallest difference in time counts as a change.
    if (FDateTime.Value == AValue.Value)
        return;
    FDateTime = AValue;
    Changed(QStringLiteral("DateTime"));
}

void TELPShipmentsGroupData::SetAdministration(const QString& AValue)
{
    if (FAdministration == AValue)
        return;
    FAdministration = AValue;
    Changed(QStringLiteral("Administration"));
}

void TELPShipmentsGroupData::SetStationCode(const QString& AValue)
{
    if (FStationCode == AValue)
        return;
    FStationCode = AValue;
    Changed(QStringLiteral("StationCode"));
}

void TELPShipmentsGroupData::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TELPShipmentsGroupData*>(ASource)) {
        SetAdministration(s->FAdministration);
        SetDateTime(s->FDateTime);
        SetStationCode(s->FStationCode);
        return;
    }
    THbBoundObject::Assign(ASource);
}

// Each MaxLengthInfoAttribute belongs to the property registered just before it. The setters do
// not cut or refuse longer text; the limits are only declared here.
void RegisterELPDocumentModelTypes()
{
    ClassRegistrar<TELPShipmentsGroupData>()
        .Property<TDateTime>(QStringLiteral("DateTime"), &TELPShipmentsGroupData::GetDateTime,
                             &TELPShipmentsGroupData::SetDateTime)
        .Property<QString>(QStringLiteral("Administration"), &TELPShipmentsGroupData::Administration,
                           &TELPShipmentsGroupData::SetAdministration)
        .Attr(std::make_shared<MaxLengthInfoAttribute>(2))
        .Property<QString>(QStringLiteral("StationCode"), &TELPShipmentsGroupData::StationCode,
                           &TELPShipmentsGroupData::SetStationCode)
        .Attr(std::make_shared<MaxLengthInfoAttribute>(10));
}
