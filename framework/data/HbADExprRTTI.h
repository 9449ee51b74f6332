#pragma once
// An expression data source over the published properties of an object:
// variables are property names, reached through object properties by dotted
// paths ("Opcje.Drukarka"). The object found along a path is fixed when the
// variable is first asked for.

#include "platform/db/ADExpression.h"
#include "platform/rtti/Rtti.h"
#include <QList>
#include <memory>

class THbDataSourceInfo : public TObject {
    HB_CLASS(THbDataSourceInfo, TObject)
public:
    THbDataSourceInfo(const QString& name, TObject* propObject, const QString& propName)
        : FName(name), FPropObject(propObject), FPropName(propName)
    {
    }
    // The variable name as the expression wrote it, with its dots.
    const QString& Name() const { return FName; }
    // The object that holds the property (not owned).
    TObject* PropObject() const { return FPropObject; }
    // The last part of the path.
    const QString& PropName() const { return FPropName; }

private:
    QString FName;
    TObject* FPropObject;
    QString FPropName;
};

// Owns its items.
class THbDataSourceList {
public:
    int Add(THbDataSourceInfo* item);
    THbDataSourceInfo* Items(int index) const { return FItems.at(index).get(); }
    int Count() const { return int(FItems.size()); }
    // The highest index whose name equals name exactly (case-sensitive); -1.
    int IndexOfName(const QString& name) const;
    void Clear() { FItems.clear(); }

private:
    QList<std::shared_ptr<THbDataSourceInfo>> FItems;
};

class THbADRTTIExpressionDataSource : public TInterfacedObject, public virtual IADStanExpressionDataSource {
    HB_CLASS(THbADRTTIExpressionDataSource, TInterfacedObject)
public:
    explicit THbADRTTIExpressionDataSource(TObject* sourceObject = nullptr) : FSourceObject(sourceObject) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TObject* SourceObject() const { return FSourceObject; }
    const THbDataSourceList& Items() const { return FItems; }

    // -1 when the path ends at a missing object or a name that is not a
    // published property; EPropertyError when a part before a dot is not one.
    int GetVarIndex(const QString& name) override;
    // Raises "Property type for: %s.%s not supported." for sets, classes and
    // other kinds without a value type.
    TADDataType GetVarType(int index) override;
    TADExpressionScopeKind GetVarScope(int index) override { (void)index; return ckField; }
    // Enumerations read as the names of their values.
    Variant GetVarData(int index) override;
    void SetVarData(int index, const Variant& value) override;
    Variant GetSubAggregateValue(int) override { return Variant(); }
    void* GetPosition() override { return FSourceObject; }
    // A different object forgets the known variables.
    void SetPosition(void* value) override;
    int GetRowNum() override { return 1; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    const PropertyInfo* PropOf(int index, TObject*& object) const;
    THbDataSourceList FItems;
    TObject* FSourceObject;
};

// Prepares expression over the published properties of object (value
// expression, no fixed column name).
void PrepareExpression(TObject* object, const QString& expression, TADExpressionOptions options,
                       IPtr<IADStanExpressionEvaluator>& evaluator);
