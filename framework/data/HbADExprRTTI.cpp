/*
 * Resolves dotted property paths to an object and a property name, and reads, writes and types
 * that property for expressions. GetVarIndex must come first: it walks the path and stores the
 * result in a list whose positions are the variable indexes. The other calls take such an index
 * and look the property up again on the stored object. Moving to another source object empties the
 * list, so earlier indexes no longer hold.
 */
#include "framework/data/HbADExprRTTI.h"
#include "platform/rtl/Format.h"

int THbDataSourceList::Add(THbDataSourceInfo* item)
{
    // The list takes ownership, so the caller must not delete the item.
    FItems.append(std::shared_ptr<THbDataSourceInfo>(item));
    return int(FItems.size()) - 1;
}

int THbDataSourceList::IndexOfName(const QString& name) const
{
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        if (FItems[i]->Name() == name)
            return i;
    return -1;
}

int THbADRTTIExpressionDataSource::GetVarIndex(const QString& name)
{
    // A known name returns its index without walking the path again, even if an object property
    // along it has changed since.
    int known = FItems.IndexOfName(name);
    if (known >= 0)
        return known;
    TObject* current = FSourceObject;
    QString rest = name;
    int dot;
    // For "Opcje.Drukarka" one pass reads the object in Opcje and leaves "Drukarka" as the rest;
    // with no dot left, the loop ends. A null object ends it too and gives -1 below.
    while (current && (dot = rest.indexOf(u'.')) >= 0) {
        const PropertyInfo* p = GetPropInfo(current, rest.left(dot));
        if (!p)
            throw EPropertyError(QStringLiteral("Unknown property: '%1'").arg(rest.left(dot)));
        current = p->GetObject(current);
        rest = rest.mid(dot + 1);
    }
    if (!current || !GetPropInfo(current, rest))
        return -1;
    return FItems.Add(new THbDataSourceInfo(name, current, rest));
}

const PropertyInfo* THbADRTTIExpressionDataSource::PropOf(int index, TObject*& object) const
{
    // The index must come from GetVarIndex since the list was last cleared.
    THbDataSourceInfo* info = FItems.Items(index);
    object = info->PropObject();
    const PropertyInfo* p = GetPropInfo(object, info->PropName());
    if (!p)
        throw EPropertyError(QStringLiteral("Unknown property: '%1'").arg(info->PropName()));
    return p;
}

TADDataType THbADRTTIExpressionDataSource::GetVarType(int index)
{
    TObject* object = nullptr;
    const PropertyInfo* p = PropOf(index, object);
    const TypeInfo* t = p->Type;
    switch (t ? t->Kind : tkUnknown) {
    case tkInteger:
        switch (t->OrdType) {
        case otSByte: return dtSByte;
        case otUByte: return dtByte;
        case otSWord: return dtInt16;
        case otUWord: return dtUInt16;
        case otULong: return dtUInt32;
        default: return dtInt32;
        }
    case tkInt64:
        return dtInt64;
    case tkFloat:
        // Dates and times share the float kind, so the type name has to be tested before the float
        // type.
        if (t->Name == QLatin1String("TDateTime")) return dtDateTime;
        if (t->Name == QLatin1String("TDate")) return dtDate;
        if (t->Name == QLatin1String("TTime")) return dtTime;
        return t->FloatType == TFloatType::ftCurr ? dtCurrency : dtDouble;
    case tkEnumeration:
        // Matches GetVarData, which returns an enumeration's value name as text but leaves
        // booleans as they are.
        return t->IsBoolean() ? dtBoolean : dtAnsiString;
    case tkString:
    case tkLString:
        return dtAnsiString;
    case tkChar:
    case tkWChar:
    case tkWString:
    case tkUString:
    case tkVariant:
        return dtWideString;
    default:
        throw Exception(Format(QStringLiteral("Property type for: %s.%s not supported."),
                               {object->ClassName(), p->Name}));
    }
}

Variant THbADRTTIExpressionDataSource::GetVarData(int index)
{
    TObject* object = nullptr;
    const PropertyInfo* p = PropOf(index, object);
    if (p->Type && p->Type->Kind == tkEnumeration && !p->Type->IsBoolean())
        return Variant(GetEnumProp(object, p));
    return p->GetValue(object);
}

void THbADRTTIExpressionDataSource::SetVarData(int index, const Variant& value)
{
    TObject* object = nullptr;
    const PropertyInfo* p = PropOf(index, object);
    // as the property writer does: an enumeration takes the name of its value
    if (p->Type && p->Type->Kind == tkEnumeration && value.IsString())
        SetEnumProp(object, p, value.ToString());
    else
        p->SetValue(object, value);
}

void THbADRTTIExpressionDataSource::SetPosition(void* value)
{
    // The pointer must have been made from a TObject*, as GetPosition returns it, or the cast
    // gives a wrong address.
    auto* object = static_cast<TObject*>(value);
    if (object == FSourceObject)
        return;
    FSourceObject = object;
    // The items point at objects reached from the previous source object and must not be used for
    // the new one.
    FItems.Clear();
}

void PrepareExpression(TObject* object, const QString& expression, TADExpressionOptions options,
                       IPtr<IADStanExpressionEvaluator>& evaluator)
{
    // The source keeps a plain pointer, so object must outlive every evaluation that reads it.
    IPtr<IADStanExpressionDataSource> source(new THbADRTTIExpressionDataSource(object));
    IPtr<IADStanExpressionParser> parser = CreateExpressionParser();
    evaluator = parser->Prepare(source, expression, options, {poDefaultExpr}, QString());
}
