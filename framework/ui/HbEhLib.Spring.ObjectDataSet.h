#pragma once
// Local filtering and sorting of object data sets for grids.

#include "framework/ui/HbDbUtilsEh.h"

// What the sorting needs of an object data set: its Sort text ("A,B Desc").
class IHbObjectDataSetSort {
public:
    virtual ~IHbObjectDataSetSort() = default;
    virtual void SetSort(const QString& sort) = 0;
};

class TSODDatasetFeaturesEh : public THbDatasetFeaturesEh {
public:
    void ApplyFilter(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen) override;
    // The sort text of an open object data set (a TDataSet that offers
    // IHbObjectDataSetSort).
    void ApplySorting(TCustomDBGridEh* sender, TDataSet* dataSet, bool isReopen) override;

    // Each sort-marked column's sort expression, " Desc" for descending, "," between.
    static QString SortText(const QList<TColumnEh*>& columns);
};

// Registers the features for an object data-set class (the collections
// library's object data set), and removes them.
void RegisterSODDatasetFeaturesEh(TClass objectDataSetClass);
void UnregisterSODDatasetFeaturesEh(TClass objectDataSetClass);
