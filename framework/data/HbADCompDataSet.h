#pragma once
// Local sorting of the memory tables: an adapter over a table's
// IndexFieldNames ("Name;Date:DN", D descending, N without regard to case),
// through which grids and enumeration data sets sort rows without a new query.

#include "framework/HbFreeNotification.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"

// Holds its table weakly: once the table is freed, Add does nothing and the
// index field names read empty.
class THbFDDataSetLocalSortAdapter : public THbFreeNotifiedInstance<TMemTable>,
                                     public virtual IHbDataSetLocalSortAdapter {
    HB_CLASS(THbFDDataSetLocalSortAdapter, THbFreeNotifiedInstance<TMemTable>)
public:
    explicit THbFDDataSetLocalSortAdapter(TMemTable* dataSet) : THbFreeNotifiedInstance<TMemTable>(dataSet) {}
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

    // EInvalidCast for anything but a memory table.
    IPtr<IHbDataSetLocalSortAdapter> CreateSupport(TDataSet* dataSet) override;

    // Adds a new factory for TMemTable to the local-sort registry of the
    // service locator.
    static void Register();
};
