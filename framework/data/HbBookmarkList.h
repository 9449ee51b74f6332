#pragma once
// A selection of rows kept in memory: the bookmarks of the selected rows of
// one data set, in the order they were selected. Grids and tests pass it as
// IHbBookmarkList; the enumerators check each bookmark with the data set.
// Reference-counted like every interfaced object, yet a list may also live on
// the stack or under a plain pointer: its own methods never take an interface
// reference to itself (SelectedRows walks a copy of the selection).

#include "framework/data/HbDBUtils.h"

class THbBookmarkList : public THbInstanceReferenceBase<TDataSet>, public virtual IHbBookmarkList {
    HB_CLASS(THbBookmarkList, THbInstanceReferenceBase<TDataSet>)
public:
    explicit THbBookmarkList(TDataSet* dataSet = nullptr) : THbInstanceReferenceBase<TDataSet>(dataSet) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int GetCount() override { return int(FItems.size()); }
    // The current row's bookmark is in the list.
    bool GetCurrentRowSelected() override;
    TBookmark GetItems(int index) override { return FItems.at(index); }
    // Adds or removes the current row's bookmark.
    void SetCurrentRowSelected(bool value) override;
    // Empty bookmarks and those already listed are left out.
    int AddRange(const QList<TBookmark>& bookmarks) override;
    void Clear() override { FItems.clear(); }
    TDataSet* GetDataSet() override { return FInstance; }
    // Every row of the data set, in its order.
    void SelectAll() override;
    // The rows selected now (later changes to the list do not reach it).
    IPtr<IHbDataSetEnumeratorFactory> SelectedRows(bool currentIfEmpty) override;
    QList<TBookmark> ToArray() override { return FItems; }

private:
    TBookmark CurrentBookmark() const;
    QList<TBookmark> FItems;
};
