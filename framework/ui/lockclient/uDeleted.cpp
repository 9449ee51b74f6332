/*
 * Keeps deletion marks as separately owned heap objects in the order they were added. Access by
 * index goes through CheckListIndex, which throws EListError outside 0 to Count() - 1, while a
 * search by id reports a miss as -1.
 */
#include "framework/ui/lockclient/uDeleted.h"
#include "framework/ui/lockclient/uLocked.h"

namespace lockclient {

int TDeletedRecords::AddRecord(int id, const TUser& user)
{
    FItems.push_back(std::make_unique<TDeletedRecord>(id, user));
    return Count() - 1;
}

void TDeletedRecords::DeleteRecord(int index)
{
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

int TDeletedRecords::IndexOfRecord(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Id() == id)
            return i;
    return -1;
}

TDeletedRecord& TDeletedRecords::Items(int index) const
{
    CheckListIndex(index, Count());
    return *FItems[index];
}

void TDeletedRecords::Assign(const TDeletedRecords& other)
{
    if (&other == this)
        return;
    // Built aside, so an exception while copying leaves the current marks untouched.
    std::vector<std::unique_ptr<TDeletedRecord>> copy;
    for (const auto& r : other.FItems)
        copy.push_back(std::make_unique<TDeletedRecord>(*r));
    FItems = std::move(copy);
}

} // namespace lockclient
