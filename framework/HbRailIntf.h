#pragma once
// Interfaces of the carrier's rail data.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

// The carrier's language numbers as ISO 639-2 codes.
struct IHbDataLanguageIdToISO : virtual IInterface {
    HB_INTERFACE(IHbDataLanguageIdToISO, "{CAFC2E4E-C0A6-41C5-9BD0-68FCB7B571F2}")
    virtual QString IdToIsoId(const Variant& AId) = 0;
};

class TComponent;
class TDataSet;

// One statement whose rows depend on a date. DataSet is the shared query
// (owned by this object, prepared on first use, not opened); CreateDataSet
// gives a new one the caller owns.
struct IHbDataTemporalTemplate : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataTemporalTemplate)
    virtual TDataSet* CreateDataSet(TComponent* AOwner) = 0;
    virtual TDataSet* DataSet() = 0;
    virtual TDateTime GetDateTime() = 0;
    virtual void SetDateTime(TDateTime ADate) = 0;
};

// A dated statement that also takes a language id.
struct IHbDataLangTemporal : virtual IHbDataTemporalTemplate {
    HB_INTERFACE_NAMED(IHbDataLangTemporal)
    virtual Variant GetLanguageId() = 0;
    virtual void SetLanguageId(const Variant& AValue) = 0;
};

// The WOT station database (connection definition "WOT").
struct IHbDataManagerWOT : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataManagerWOT)
    virtual QString GetConnectionName() = 0;
    virtual void SetConnectionName(const QString& AValue) = 0;
    virtual IPtr<IHbDataTemporalTemplate> Stations() = 0;
    virtual IPtr<IHbDataTemporalTemplate> StationsActivities() = 0;
    virtual IPtr<IHbDataTemporalTemplate> StationsDistances() = 0;
    virtual void SetGlobalDateTime(TDateTime ADate) = 0;
};

// The NHM goods database (connection definition "NHM"). Languages is the
// manager's own query.
struct IHbDataManagerNHM : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataManagerNHM)
    virtual QString GetConnectionName() = 0;
    virtual void SetConnectionName(const QString& AValue) = 0;
    virtual IPtr<IHbDataLangTemporal> Articles() = 0;
    virtual TDataSet* Languages() = 0;
};

// The stations of the CIS railways; GetStations is the manager's own query.
struct IHbDataManagerStationsCIS : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataManagerStationsCIS)
    virtual QString GetConnectionName() = 0;
    virtual void SetConnectionName(const QString& AValue) = 0;
    virtual TDataSet* GetStations() = 0;
};
