#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "framework/HbCoreUtils.h"

void THbObjectDataSet::DoAfterInitFields()
{
    if (AfterCreateFields)
        AfterCreateFields(this);
}

THbObjectDataSetFieldDelegate::THbObjectDataSetFieldDelegate(TObjectDataSet* dataSet)
    : THbObjectDataSetFieldEventDelegate(
          dataSet, [this](TObjectDataSet* ds, const PropertyInfo* p, TFieldDef& def) { Execute(ds, p, def); },
          dataSet->OnAddFieldDef)
{
    dataSet->OnAddFieldDef = Notify();
}

void THbObjectDataSetFieldAttributesDelegate::Execute(TObjectDataSet*, const PropertyInfo* property, TFieldDef& def)
{
    if (def.DataType != ftString && def.DataType != ftWideString && def.DataType != ftWideMemo)
        return;
    if (auto* a = property ? property->FindAttribute<MaxLengthInfoAttribute>() : nullptr)
        def.Size = a->MaxLength();
}
