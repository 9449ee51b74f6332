/*
 * Keeps a selection of rows as a list of bookmarks without duplicates. The methods for the current
 * row go through CurrentBookmark, where an empty bookmark stands for no row.
 */
#include "framework/data/HbBookmarkList.h"

TBookmark THbBookmarkList::CurrentBookmark() const
{
    // A closed or empty data set has no row to mark, so the callers answer not selected or change
    // nothing.
    if (!FInstance || !FInstance->Active() || FInstance->IsEmpty())
        return TBookmark();
    return FInstance->Bookmark();
}

bool THbBookmarkList::GetCurrentRowSelected()
{
    TBookmark b = CurrentBookmark();
    return !b.isEmpty() && FItems.contains(b);
}

void THbBookmarkList::SetCurrentRowSelected(bool value)
{
    TBookmark b = CurrentBookmark();
    if (b.isEmpty())
        return;
    if (value) {
        if (!FItems.contains(b))
            FItems.append(b);
    } else {
        FItems.removeAll(b);
    }
}

int THbBookmarkList::AddRange(const QList<TBookmark>& bookmarks)
{
    int added = 0;
    for (const TBookmark& b : bookmarks)
        if (!b.isEmpty() && !FItems.contains(b)) {
            FItems.append(b);
            ++added;
        }
    return added;
}

void THbBookmarkList::SelectAll()
{
    FItems.clear();
    if (!FInstance || !FInstance->Active())
        return;
    // The walk moves the data set; its enumerator brings the starting row back when the loop ends.
    for (const TDataSetItem& row : DataSetRows(FInstance))
        FItems.append(row.Db->Bookmark());
}

IPtr<IHbDataSetEnumeratorFactory> THbBookmarkList::SelectedRows(bool currentIfEmpty)
{
    if (!FInstance)
        return IPtr<IHbDataSetEnumeratorFactory>(new THbDataSetEnumeratorFactory);
    // The enumerator walks a copy: an interface reference to this list would
    // free it on release while its holder still has it by a plain pointer.
    auto* copy = new THbBookmarkList(FInstance);
    IPtr<IHbBookmarkList> rows(copy);
    copy->FItems = FItems;
    return DataSetSelectedRows(FInstance, rows, currentIfEmpty);
}
