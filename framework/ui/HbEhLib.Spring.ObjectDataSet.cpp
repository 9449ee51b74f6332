/*
 * Hands a grid's local filter and sort marks on to object data sets. The register and unregister
 * functions tie this handling to a data-set class supplied by the caller.
 */
#include "framework/ui/HbEhLib.Spring.ObjectDataSet.h"
#include "framework/ui/HbEhLibAD.h"

void TSODDatasetFeaturesEh::ApplyFilter(TCustomDBGridEh* sender, TDataSet* dataSet, bool)
{
    ApplyGridLocalFilter(sender, dataSet);
}

QString TSODDatasetFeaturesEh::SortText(const QList<TColumnEh*>& columns)
{
    QString s;
    for (const TColumnEh* c : columns) {
        s += ColumnSortExpression(c);
        if (c->SortMarker == smUpEh)
            s += QStringLiteral(" Desc");
        s += QLatin1Char(',');
    }
    // Each column leaves a trailing comma: A ascending and B marked smUpEh give "A,B Desc,", cut
    // to "A,B Desc"; with no columns the text stays empty.
    s.chop(1);
    return s;
}

void TSODDatasetFeaturesEh::ApplySorting(TCustomDBGridEh* sender, TDataSet* dataSet, bool)
{
    auto* sortable = dynamic_cast<IHbObjectDataSetSort*>(dataSet);
    if (!sender || !sender->SortLocal || !sortable || !dataSet->Active())
        return;
    sortable->SetSort(SortText(sender->SortMarkedColumns));
}

void RegisterSODDatasetFeaturesEh(TClass objectDataSetClass)
{
    RegisterDatasetFeaturesEh(objectDataSetClass, std::make_shared<TSODDatasetFeaturesEh>());
}

void UnregisterSODDatasetFeaturesEh(TClass objectDataSetClass) { UnregisterDatasetFeaturesEh(objectDataSetClass); }
