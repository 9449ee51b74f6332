#include "printprog/reports/uBaseRptFR.h"

TQDfrxDBDataSet::TQDfrxDBDataSet(TDataSet* dataSet, const QString& name, TQDMacroEvaluator macros)
    : TfrxDBDataset(dataSet, name), FMacros(std::move(macros))
{
    // the report engine never closes a document's data set
    CloseDataSource = false;
}

Variant TQDfrxDBDataSet::GetValue(const QString& fieldName)
{
    Variant v = TfrxDBDataset::GetValue(fieldName);
    if (FMacros && v.IsString())
        return Variant(FMacros(v.ToString()));
    return v;
}
