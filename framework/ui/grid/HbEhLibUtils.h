#pragma once
// Bookmark lists of the grid layer as the data-set framework sees them, and
// a bookmark list bound to a data set instead of a grid (the checked list
// box over a data set keeps its checked rows in one).
//
// Ownership: the decorator never frees the list it wraps; a THbBookmarkListEh
// does not own its data set.

#include "framework/ui/grid/HbDBGridEH.h"

// The grid's list wrapped as IHbBookmarkList (the list is not owned).
IPtr<IHbBookmarkList> CreateBookmarkListDecorator(TBMListEh* list);

class THbBookmarkListEh : public TBMListEh {
public:
    explicit THbBookmarkListEh(TDataSet* dataSet = nullptr) : TBMListEh(nullptr, false) { SetDataSet(dataSet); }
    TDataSet* DataSet() const override { return FDataSet; }
    TDataSet* GetDataSet() const { return FDataSet; }
    // Setting a data set makes the list active.
    void SetDataSet(TDataSet* dataSet)
    {
        FDataSet = dataSet;
        if (dataSet)
            SetActive(true);
    }

private:
    TDataSet* FDataSet = nullptr;
};
