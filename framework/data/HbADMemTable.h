#pragma once
// The framework's memory table: a memory table that carries a data-set
// scheme (criteria titles, formats and default values applied to its fields),
// events around the creation of its fields, and storage of its structure and
// rows in a stream. The factory opens a table from a data file when the file
// exists. The table owns its scheme; assigning a scheme copies its settings.

#include "framework/HbCoreIntf.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetDaneKryt.h"
#include "platform/db/MemTable.h"

class TCustomHbADMemTable : public TMemTable {
    HB_CLASS(TCustomHbADMemTable, TMemTable)
public:
    explicit TCustomHbADMemTable(TComponent* owner = nullptr);
    ~TCustomHbADMemTable() override;

    THbCustomDataSetScheme* Scheme() const { return FScheme; }
    // Copies the settings (options and field scheme) into the own scheme.
    void SetScheme(const THbCustomDataSetScheme* value);
    // The table's structure and rows through a stream (the table's own form).
    IPtr<IHbStreamStored> StreamStored();

    TDataSetNotifyEvent AfterCreateFields, BeforeCreateFields;

    // State changes go through DataSetNotifyUpdateState: a table closed or
    // opened while its controls are disabled tells its data sources so.
    void DataEvent(TDataEvent event, intptr_t info = 0) override;

protected:
    void CreateFields() override;
    // The scheme's work comes before the handlers, so they can overwrite it.
    void DoAfterOpen() override;
    void DoOnNewRecord() override;

private:
    THbCustomDataSetScheme* FScheme;
    IPtr<IHbStreamStored> FStreamStored;
};

class THbADMemTable : public TCustomHbADMemTable {
    HB_CLASS(THbADMemTable, TCustomHbADMemTable)
public:
    explicit THbADMemTable(TComponent* owner = nullptr) : TCustomHbADMemTable(owner) {}
};

// Storage of a memory table; does nothing once the table is gone.
class THbFDMemTableStreamStored : public THbInstanceReferenceBase<TMemTable>, public virtual IHbStreamStored {
    HB_CLASS(THbFDMemTableStreamStored, THbInstanceReferenceBase<TMemTable>)
public:
    explicit THbFDMemTableStreamStored(TMemTable* dataSet) : THbInstanceReferenceBase<TMemTable>(dataSet) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
};

class THbFDMemTableFactoryBase : public THbDataSetFactoryBase<THbADMemTable> {
    HB_CLASS(THbFDMemTableFactoryBase, THbDataSetFactoryBase<THbADMemTable>)
};

// Opens the table from FileName when that file exists (a failed load leaves
// the table closed and raises); otherwise opens it with the structure it has.
// Never creates the file.
class THbFDMemTableFactory : public THbFDMemTableFactoryBase {
    HB_CLASS(THbFDMemTableFactory, THbFDMemTableFactoryBase)
public:
    explicit THbFDMemTableFactory(const QString& fileName = QString()) : FFileName(fileName) {}
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& v) { FFileName = v; }

protected:
    void PrepareDataSet(THbADMemTable* dataSet) override;

private:
    QString FFileName;
};

// Only rows whose leading index keys equal values remain.
void ADDataSetSetRangeEqual(TMemTable* dataSet, const QList<Variant>& values);

void RegisterHbADMemTableTypes();
