/*
 * Keeps one table of shared features objects keyed by data-set class; registration fills it, and
 * lookup climbs from a data set's own class through its ancestors until an entry matches.
 */
#include "framework/ui/HbDbUtilsEh.h"
#include <QHash>

QString THbDatasetFeaturesEh::ColumnSortExpression(const TColumnEh* column)
{
    if (!column)
        return QString();
    if (auto* hb = dynamic_cast<const THbDBGridColumnEh*>(column))
        return hb->SortExpression();
    return column->FieldName;
}

namespace {
QHash<TClass, std::shared_ptr<TDatasetFeaturesEh>>& Features()
{
    static QHash<TClass, std::shared_ptr<TDatasetFeaturesEh>> f;
    return f;
}
} // namespace

void RegisterDatasetFeaturesEh(TClass dataSetClass, std::shared_ptr<TDatasetFeaturesEh> features)
{
    Features().insert(dataSetClass, std::move(features));
}

void UnregisterDatasetFeaturesEh(TClass dataSetClass) { Features().remove(dataSetClass); }

// The returned pointer is borrowed: replacing or unregistering the entry can destroy the object
// behind it.
TDatasetFeaturesEh* GetDatasetFeaturesForDataSet(const TDataSet* dataSet)
{
    if (!dataSet)
        return nullptr;
    for (TClass c = dataSet->ClassType(); c; c = c->Parent())
        if (auto it = Features().find(c); it != Features().end())
            return it.value().get();
    return nullptr;
}
