/*
 * Translates between the stored value of a string property and the description shown for it in the
 * inspector. SelectValues finds the list through the property links, and reading, writing and the
 * drop-down each look it up anew. The registry functions at the end set up both halves this needs:
 * the link to a list and the editor for the property or type.
 */
#include "editor/processes/propertyeditors/cxHbSelectValues.h"

#include "editor/processes/uHbSelectValues.h"
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

#include <QCollator>
#include <algorithm>

THbSelectValues* TcxAbstractSelectValuesProperty::SelectValues() const
{
    auto* persistent = dynamic_cast<TPersistent*>(Instance());
    if (!persistent || !Prop())
        return nullptr;
    const QString id = THbSelectValuesPropertyLinks::FindSelectId(persistent->ClassType(), Prop()->Name);
    return id.isEmpty() ? nullptr : THbSelectValuesRegistry::SelectValues(id);
}

QString TcxAbstractSelectValuesProperty::GetValue() const
{
    const THbSelectValues* list = SelectValues();
    return list ? list->GetDescByValue(TcxStringProperty::GetValue()) : QString();
}

void TcxAbstractSelectValuesProperty::SetValue(const QString& value)
{
    const THbSelectValues* list = SelectValues();
    TcxStringProperty::SetValue(list ? list->GetValueByDesc(value) : value);
}

void TcxAbstractSelectValuesProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    const THbSelectValues* list = SelectValues();
    if (!list)
        return;
    QStringList descs;
    list->ListOfDesc(descs);
    // GetAttributes is virtual, so a derived editor switches the sorting on with ipaSortList. The
    // stable sort keeps descriptions that compare equal, such as ones differing only in case, in
    // list order.
    if (GetAttributes().Contains(ipaSortList)) {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(descs.begin(), descs.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    }
    for (const QString& d : descs)
        proc(d);
}

TcxPropertyAttributes TcxSelectValuesProperty::GetAttributes() const
{
    TcxPropertyAttributes a = TcxAbstractSelectValuesProperty::GetAttributes();
    a.Include(ipaValueList);
    a.Include(ipaSortList);
    a.Include(ipaRevertable);
    a.Exclude(ipaReadOnly);
    return a;
}

void TcxSelectValuesRegistry::RegisterSelectValueProperty(TClass AClass, const QString& APropName,
                                                          const QString& ASelectId)
{
    THbSelectValuesPropertyLinks::RegisterPropertySelect(AClass, APropName, ASelectId);
    // The editor is registered under the property's own type, so APropName must name a property
    // that AClass has.
    const PropertyInfo* p = AClass->FindProperty(APropName);
    cxRegisterPropertyEditor(p->Type, AClass, APropName, cxEditorFactory<TcxSelectValuesProperty>());
}

void TcxSelectValuesRegistry::RegisterSelectValueType(const TypeInfo* AType, const QString& ASelectId)
{
    THbSelectValuesPropertyLinks::RegisterTypeSelect(AType, ASelectId);
    cxRegisterPropertyEditor(AType, nullptr, QString(), cxEditorFactory<TcxSelectValuesProperty>());
}
