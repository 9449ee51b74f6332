#pragma once
// The parameters of a new shipment group at the carrier: when, and at which
// administration and station it is made. A bound object: every change is
// told by the property's name, and the declared limits validate it.
//
// Ownership: a plain object of its creator (not reference counted).

#include "framework/HbBoundObject.h"
#include "platform/rtl/DateTime.h"

class TELPShipmentsGroupData : public THbBoundObject {
    HB_CLASS(TELPShipmentsGroupData, THbBoundObject)
public:
    TDateTime GetDateTime() const { return FDateTime; }
    void SetDateTime(TDateTime AValue);
    const QString& Administration() const { return FAdministration; }
    void SetAdministration(const QString& AValue);
    const QString& StationCode() const { return FStationCode; }
    void SetStationCode(const QString& AValue);
    // Administration, DateTime and StationCode, in that order.
    void Assign(const TPersistent* ASource) override;

private:
    TDateTime FDateTime;
    QString FAdministration;
    QString FStationCode;
};

// The class with its properties and limits (Administration at most 2
// characters, StationCode 10).
void RegisterELPDocumentModelTypes();
