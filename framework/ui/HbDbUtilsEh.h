#pragma once
// The grid framework's data-set features: through an object registered for a
// data set's class the grid filters and sorts that data set locally.

#include "framework/ui/HbDbGridEhDecorators.h"
#include <functional>
#include <memory>

// The grid library's features class: ApplyFilter and ApplySorting do nothing.
class TDatasetFeaturesEh {
public:
    virtual ~TDatasetFeaturesEh() = default;
    virtual void ApplyFilter(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen)
    {
        (void)sender, (void)dataSet, (void)isReopen;
    }
    virtual void ApplySorting(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen)
    {
        (void)sender, (void)dataSet, (void)isReopen;
    }
};

class THbDatasetFeaturesEh : public TDatasetFeaturesEh {
public:
    // The order field of the grid framework's column when it names one,
    // else the column's field name. Never fails.
    static QString ColumnSortExpression(const TColumnEh* column);
};

// The grid library's registry: one features object per data-set class, the
// most derived registered class of a data set winning.
void RegisterDatasetFeaturesEh(TClass dataSetClass, std::shared_ptr<TDatasetFeaturesEh> features);
void UnregisterDatasetFeaturesEh(TClass dataSetClass);
TDatasetFeaturesEh* GetDatasetFeaturesForDataSet(const TDataSet* dataSet);
