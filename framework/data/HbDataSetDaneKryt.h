#pragma once
// A criteria component bound to a data set as its scheme: criteria titles,
// formats and text handlers are put on the fields after the data set opens,
// default values on every new record. The scheme belongs to its data set and
// only references the criteria component (cleared when that is freed).

#include "framework/data/HbDaneKryt.h"

enum THbDataSetMetaOption { dmoSetFieldProperties, dmoSetDefaultValues };
using THbDataSetMetaOptions = TSet<THbDataSetMetaOption>;

struct IHbSchemeDataset : virtual IInterface {
    HB_INTERFACE(IHbSchemeDataset, "{4715AEB3-7C77-43B4-99AE-594FAAE20A7C}")
    // The scheme's field description (a criteria component); nil when none.
    virtual TPersistent* GetFieldScheme() = 0;
};

class THbCustomDataSetScheme : public THbInterfacedPersistent, public virtual IHbSchemeDataset {
    HB_CLASS(THbCustomDataSetScheme, THbInterfacedPersistent)
public:
    // Owned by its data set: reference counting is off.
    THbCustomDataSetScheme();
    ~THbCustomDataSetScheme() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    THbDataSetMetaOptions Options() const { return FOptions; }
    void SetOptions(THbDataSetMetaOptions v) { FOptions = v; }
    TDataSet* DataSet() const { return FDataSet; }
    virtual void SetDataSet(TDataSet* value);
    virtual void AfterOpen() = 0;
    virtual void NewRecord() = 0;
    virtual void Notification(TComponent* component, TOperation operation) = 0;

protected:
    void AssignTo(TPersistent* dest) const override;
    // Watches components for the scheme (their removal reaches Notification).
    TComponent* Watcher() const { return FWatcher; }

    THbDataSetMetaOptions FOptions = {dmoSetFieldProperties, dmoSetDefaultValues};
    TDataSet* FDataSet = nullptr;

private:
    class Watch;
    TComponent* FWatcher;
};

class THbDataSetSchemeCriteria : public THbCustomDataSetScheme {
    HB_CLASS(THbDataSetSchemeCriteria, THbCustomDataSetScheme)
public:
    THbDataSetSchemeCriteria() = default;
    ~THbDataSetSchemeCriteria() override;
    TPersistent* GetFieldScheme() override { return FFieldScheme; }
    THbDaneKryteriow* FieldScheme() const { return FFieldScheme; }
    void SetFieldScheme(THbDaneKryteriow* value);
    void AfterOpen() override;
    void NewRecord() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDaneKryteriow* FFieldScheme = nullptr;
};

void RegisterHbDataSetDaneKrytTypes();
