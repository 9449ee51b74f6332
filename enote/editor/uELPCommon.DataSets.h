#pragma once
// The DIUM stations of one country ("DSF_STATIONS_DIUM"): an object data
// set over the station records of the rail-data service, sorted by name,
// with the parameter "p_KrajNumer" (the numeric country code). Before each
// open its reading process fills the list with the country's stations
// valid today, border stations left out; the same country on the same day
// is read once.
//
// Ownership: the data set belongs to the owner given to CreateDataSet and
// owns its list (which outlives the data set's rows) and, through its
// controller, its reading process; the factory is reference counted.

#include "enote/service/uCommonRWD.h"
#include "enote/service/HbRailWayDataStationsModel.h"
#include "framework/data/HbDbIntf.h"
#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtti/ObjectList.h"
#include <functional>

// Declared first among the bases: the list dies after the data set.
struct TDIUMStacjeList {
    TObjectList<TDIUMStacja> FStations{true};
};

class TDIUMDaneOdczytProcess;

class TDIUMStacjeDataSet : private TDIUMStacjeList, public THbObjectDataSet {
    HB_CLASS(TDIUMStacjeDataSet, THbObjectDataSet)
public:
    explicit TDIUMStacjeDataSet(TComponent* AOwner = nullptr);
    TParams& Params() { return FParams; }
    TObjectList<TDIUMStacja>& Stations() { return FStations; }
    // Its reading process (held by the data set's controller).
    TDIUMDaneOdczytProcess* ReadingProcess() const { return FReading; }
    void SetReadingProcess(TDIUMDaneOdczytProcess* AProcess) { FReading = AProcess; }

private:
    TParams FParams;
    TDIUMDaneOdczytProcess* FReading = nullptr;
};

using TRWDClock = std::function<TDateTime()>;

class TDIUMDaneOdczytProcess {
public:
    TDIUMDaneOdczytProcess(IPtr<IHbRESTInternalClientFactory> AFactory, TDIUMStacjeDataSet* ADataSet, TRWDClock AClock)
        : FFactory(std::move(AFactory)), FDataSet(ADataSet), FClock(std::move(AClock))
    {
    }
    // Before every open. The service's JSON errors come reworded.
    void Execute();
    // Reads the service made (tests).
    int Reads() const { return FReads; }

private:
    IPtr<IHbRESTInternalClientFactory> FFactory;
    TDIUMStacjeDataSet* FDataSet;
    TRWDClock FClock;
    size_t FLastHash = 0;
    int FReads = 0;
};

class TRvDataSetFactoryStacjeDIUM : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(TRvDataSetFactoryStacjeDIUM, TInterfacedObject)
public:
    explicit TRvDataSetFactoryStacjeDIUM(IPtr<IHbRESTInternalClientFactory> AFactory, TRWDClock AClock = nullptr)
        : FFactory(std::move(AFactory)), FClock(std::move(AClock))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A closed TDIUMStacjeDataSet owned by AOwner.
    TDataSet* CreateDataSet(TComponent* AOwner) override;

private:
    IPtr<IHbRESTInternalClientFactory> FFactory;
    TRWDClock FClock;
};
