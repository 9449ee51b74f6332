#pragma once
// The domestic note's pick-lists from the rail reference databases: the WOT
// stations valid today ("DSF_STATIONS_WOT", the manager's shared query, so
// every station pick-list shows the same rows) and the NHM goods in
// language 1 valid today ("DSF_ARTICLES_NHM", a query of its own per owner).
// Each data set keeps its manager alive through a holder component owned by
// the data set's owner.

#include "framework/HbProcesses.h"
#include "framework/HbRailIntf.h"
#include "framework/data/HbDbIntf.h"
#include "framework/data/HbDBUtils.h"
#include <functional>
#include <memory>

using TRvPrepareProcessGetter = std::function<IPtr<IHbAsceticProcess>()>;

// The preparation process and the manager of one rail database.
template <class TManager>
class TRvRailDataSetFactoryBase : public TInterfacedObject, public virtual IHbDataSetFactory {
public:
    TRvRailDataSetFactoryBase(TRvPrepareProcessGetter APrepare, IPtr<TManager> AManager)
        : FPrepare(std::move(APrepare)), FManager(std::move(AManager))
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

protected:
    void RunPrepare()
    {
        if (IPtr<IHbAsceticProcess> prepare = FPrepare ? FPrepare() : nullptr)
            prepare->Execute();
    }
    TRvPrepareProcessGetter FPrepare;
    IPtr<TManager> FManager;
};

class TRvDataSetFactoryStacjeWOT : public TRvRailDataSetFactoryBase<IHbDataManagerWOT> {
    HB_CLASS(TRvDataSetFactoryStacjeWOT, TInterfacedObject)
public:
    using TRvRailDataSetFactoryBase::TRvRailDataSetFactoryBase;
    TDataSet* CreateDataSet(TComponent* AOwner) override;
};

class TRvDataSetFactoryTowaryNHM : public TRvRailDataSetFactoryBase<IHbDataManagerNHM> {
    HB_CLASS(TRvDataSetFactoryTowaryNHM, TInterfacedObject)
public:
    using TRvRailDataSetFactoryBase::TRvRailDataSetFactoryBase;
    TDataSet* CreateDataSet(TComponent* AOwner) override;
};

// The field shows through the delegate whenever the data set opens (a data
// set handed out again is hooked once).
void RvDisplayFieldThrough(TDataSet* ds, const QString& fieldName, std::shared_ptr<THbFieldGetTextDelegate> delegate);
