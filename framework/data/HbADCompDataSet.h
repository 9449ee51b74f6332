#pragma once
// Local sorting of the data sets (memory tables and queries): an adapter over
// a data set's IndexFieldNames ("Name;Date:DN", D descending, N without regard to case),
// through which grids and enumeration data sets sort rows without a new query.

#include "framework/HbFreeNotification.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"

// Holds its data set weakly: once the data set is freed, Add does nothing and
// the index field names read empty.
class THbFDDataSetLocalSortAdapter : public THbFreeNotifiedInstance<TDataSet>,
                                     public virtual IHbDataSetLocalSortAdapter {
    HB_CLASS(THbFDDataSetLocalSortAdapter, THbFreeNotifiedInstance<TDataSet>)
public:
    explicit THbFDDataSetLocalSortAdapter(TDataSet* dataSet) : THbFreeNotifiedInstance<TDataSet>(dataSet) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetIndexFieldNames() override;
    void SetIndexFieldNames(const QString& value) override;
    void Add(const QString& fieldName, bool descending, bool caseSensitive) override;
    void Clear() override;
};

class THbFDDataSetLocalSortAdapterFactory : public TInterfacedObject, public virtual IHbDataSetLocalSortAdapterFactory {
    HB_CLASS(THbFDDataSetLocalSortAdapterFactory, TInterfacedObject)
public:
    THbFDDataSetLocalSortAdapterFactory() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Any data set of the data layer (the common base holds the local order).
    IPtr<IHbDataSetLocalSortAdapter> CreateSupport(TDataSet* dataSet) override;

    // Adds a new factory for TDataSet, the common base of tables and
    // queries, to the local-sort registry of the service locator.
    static void Register();
};
