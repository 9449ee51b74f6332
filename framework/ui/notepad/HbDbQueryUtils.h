#pragma once
// Query conditions for notepads opened as choosers (a fixed condition, or
// one switched on and off), and named parameter values kept outside any
// data set that close their data set when a value changes.
//
// Ownership: executors and parameters are reference counted; a parameter
// set owns its parameters and only references its data set (cleared when
// the data set is freed).

#include "framework/HbCoreIntf.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDbIntf.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <initializer_list>

class THbDataSetConditionExecutorStatic : public TInterfacedObject, public virtual IHbQueryConditionExecutor {
    HB_CLASS(THbDataSetConditionExecutorStatic, TInterfacedObject)
public:
    explicit THbDataSetConditionExecutorStatic(const QString& whereClause = QString()) : FWhereClause(whereClause) {}
    const QString& WhereClause() const { return FWhereClause; }
    void SetWhereClause(const QString& v) { FWhereClause = v; }

    // The clause joined with this condition by AddWhereClause.
    void GetWhereClause(QString& clause) override;
    void SetQueryParams(TDataSet* dataSet) override { (void)dataSet; }
    // A decorator around this executor that acts only while the switch is on.
    IPtr<IHbQueryConditionExecutor> DecorateSwitchOnOff(const IPtr<IHbGetBoolean>& aSwitch);

private:
    QString FWhereClause;
};

class THbDataSetConditionExecutorSwitchOnOffDecorator : public TInterfacedObject,
                                                        public virtual IHbQueryConditionExecutor {
    HB_CLASS(THbDataSetConditionExecutorSwitchOnOffDecorator, TInterfacedObject)
public:
    THbDataSetConditionExecutorSwitchOnOffDecorator(const IPtr<IHbQueryConditionExecutor>& internalCondition,
                                                    const IPtr<IHbGetBoolean>& aSwitch)
        : FInternalCondition(internalCondition), FSwitch(aSwitch)
    {
    }
    const IPtr<IHbQueryConditionExecutor>& InternalCondition() const { return FInternalCondition; }
    const IPtr<IHbGetBoolean>& Switch() const { return FSwitch; }

    void GetWhereClause(QString& clause) override;
    void SetQueryParams(TDataSet* dataSet) override;

private:
    bool On() const { return FInternalCondition && FSwitch && FSwitch->GetValue(); }
    IPtr<IHbQueryConditionExecutor> FInternalCondition;
    IPtr<IHbGetBoolean> FSwitch;
};

using THbValueParamChanged = std::function<void(IHbDataSetParam* param)>;

// One value. Writing the value it already holds (compared as the written
// type) changes nothing and tells nobody.
class THbValueParam : public TInterfacedObject, public virtual IHbDataSetParam {
    HB_CLASS(THbValueParam, TInterfacedObject)
public:
    explicit THbValueParam(THbValueParamChanged changedEvent = nullptr) : FChangedEvent(std::move(changedEvent)) {}
    void SetChangedEvent(THbValueParamChanged e) { FChangedEvent = std::move(e); }

    // Readers: a never-written value reads as zero, "" or Empty; one that
    // cannot be converted raises the platform's conversion error.
    TDateTime GetAsDate() override;
    TDateTime GetAsDateTime() override;
    double GetAsFloat() override;
    int64_t GetAsID() override;
    // nullValue while the value is null.
    int64_t GetAsID(int64_t nullValue) override;
    int GetAsInteger() override;
    QString GetAsString() override;
    // Null while marked null after a write, Empty before any write.
    Variant GetValue() override;

    void SetAsDate(TDateTime value) override;
    void SetAsDateTime(TDateTime value) override;
    void SetAsFloat(double value) override;
    void SetAsID(int64_t value) override;
    void SetAsInteger(int value) override;
    // Writes the integer; a key 0 means no key and marks the value null.
    void SetAsKeyInteger(int value) override;
    void SetAsString(const QString& value) override;
    void SetValue(const Variant& value) override;

    bool ValueNull() const { return FValueNull; }

private:
    template <class T, class Read>
    void Write(const Variant& stored, const T& value, Read read);
    THbValueParamChanged FChangedEvent;
    Variant FValue; // Empty until written
    bool FValueNull = true;
};

// Parameters by name, in the order they were made (names lower-cased).
using THbDataSetParamDictionary = QList<QPair<QString, IPtr<IHbDataSetParam>>>;

class THbValueParameterizable : public THbInstanceReferenceBase<TDataSet>, public virtual IHbDataSetParameterizable {
    HB_CLASS(THbValueParameterizable, THbInstanceReferenceBase<TDataSet>)
public:
    THbValueParameterizable(TDataSet* dataSet, const THbDataSetParamDictionary& values);
    THbValueParameterizable(TDataSet* dataSet, const QStringList& paramNames);
    THbValueParameterizable(TDataSet* dataSet, std::initializer_list<QString> paramNames);
    ~THbValueParameterizable() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int Count() override { return int(FValues.size()); }
    // nil once the data set was freed.
    TDataSet* DataSet() override { return Instance(); }
    bool FindParam(const QString& name, IPtr<IHbDataSetParam>& param) override;
    // 0 <= index < Count.
    IPtr<IHbDataSetParam> Param(int index) override { return FValues.at(index).second; }
    // EItemNotFound "Nie znaleziono parametru o nazwie: %s" for an unknown name.
    IPtr<IHbDataSetParam> ParamByName(const QString& name) override;

private:
    void AddNames(const QStringList& names);
    void ValueChanged(IHbDataSetParam* param);
    THbDataSetParamDictionary FValues;
};

// Parameter names as they are stored and looked up.
QString HbValueParamName(const QString& name);
