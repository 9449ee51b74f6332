#pragma once
// Names of the rail reference data for the note editors: the goods name of
// an NHM code in a language (cached per day), and the station name of a WOT
// station number (loaded once, until Clear). Both first run the process
// that prepares their connection definition, then read through the data
// manager, both taken only when first needed. The name of a DIUM station
// comes from the rail-data service.
//
// Ownership: reference counted; each holds its process and manager once
// taken.

#include "enote/service/uCommonRWD.h"
#include "framework/HbProcesses.h"
#include "framework/HbRailIntf.h"
#include "framework/uCommonIntf.h"
#include <QHash>
#include <functional>
#include <optional>

struct INHMNameFinder : virtual IInterface {
    HB_INTERFACE_NAMED(INHMNameFinder)
    // The code is the first 8 characters of ANumber; false and "" when the
    // goods database has no such code valid today in the language.
    virtual bool FindNameByNumber(const QString& ANumber, QString& AName, int32_t ALanguageId) = 0;
};

template <class I>
using TLazy = std::function<IPtr<I>()>;

class TNHMNameFinder : public TInterfacedObject, public virtual INHMNameFinder {
    HB_CLASS(TNHMNameFinder, TInterfacedObject)
public:
    TNHMNameFinder(TLazy<IHbAsceticProcess> APrepare, TLazy<IHbDataManagerNHM> AManager)
        : FPrepareProcess(std::move(APrepare)), FManager(std::move(AManager))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindNameByNumber(const QString& ANumber, QString& AName, int32_t ALanguageId) override;
    // The day of the cache; tests give their own.
    void SetClock(std::function<TDateTime()> AClock) { FClock = std::move(AClock); }

private:
    TLazy<IHbAsceticProcess> FPrepareProcess;
    TLazy<IHbDataManagerNHM> FManager;
    QHash<QString, QString> FDictionary;  // "code:language" -> name; misses are not kept
    TDateTime FDictionaryDate;
    std::function<TDateTime()> FClock;
};

class TWOTStationNameFinder : public TInterfacedObject, public virtual IWOTStationNameFinder {
    HB_CLASS(TWOTStationNameFinder, TInterfacedObject)
public:
    TWOTStationNameFinder(TLazy<IHbAsceticProcess> APrepare, TLazy<IHbDataManagerWOT> AManager)
        : FPrepareProcess(std::move(APrepare)), FManager(std::move(AManager))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A number is looked up left-padded with "0" to six digits. The first
    // call loads the stations valid today; a failed load keeps nothing.
    bool FindNameByNumber(const QString& ANumber, QString& AName) override;
    void Clear() override { FDictionary.reset(); }
    void SetClock(std::function<TDateTime()> AClock) { FClock = std::move(AClock); }

private:
    TLazy<IHbAsceticProcess> FPrepareProcess;
    TLazy<IHbDataManagerWOT> FManager;
    std::optional<QHash<QString, QString>> FDictionary;
    std::function<TDateTime()> FClock;
};

struct IDIUMStationNameFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IDIUMStationNameFinder)
    // ACountryCode is the numeric country code; the station valid at ADate
    // (border stations too). False and "" when none or on a service error.
    virtual bool FindNameByNumber(const QString& ACountryCode, const QString& ANumber, QString& AName,
                                  TDateTime ADate) = 0;
    virtual void Clear() = 0;
};

class TDIUMStationNameFinder : public TInterfacedObject, public virtual IDIUMStationNameFinder {
    HB_CLASS(TDIUMStationNameFinder, TInterfacedObject)
public:
    explicit TDIUMStationNameFinder(IPtr<IHbRESTInternalClientFactory> AFactory) : FFactory(std::move(AFactory)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindNameByNumber(const QString& ACountryCode, const QString& ANumber, QString& AName,
                          TDateTime ADate) override;
    // The client is taken again from the factory on the next call.
    void Clear() override { FClient = nullptr; }

private:
    IPtr<IHbRESTInternalClientFactory> FFactory;
    IPtr<IHbRESTInternalClient> FClient;
};

// The NHM and WOT name finders (one each for the program's life), each with
// its database's preparation process and the program's data manager, taken
// when first needed, and the DIUM finder (one per resolution) over the
// rail-data service.
void RegisterDocumentNameFinders();
