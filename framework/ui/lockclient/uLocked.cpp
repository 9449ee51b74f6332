#include "framework/ui/lockclient/uLocked.h"
#include "platform/rtl/Exceptions.h"

namespace lockclient {

void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TLockRecords::AddRecord(int id, const TUser& user, bool share)
{
    FItems.push_back(std::make_unique<TLockRecord>(id, user, share));
    return Count() - 1;
}

void TLockRecords::DeleteRecord(int index)
{
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

int TLockRecords::GetNotShared(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Id() == id && !FItems[i]->Share())
            return i;
    return -1;
}

int TLockRecords::GetShared(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Id() == id && FItems[i]->Share())
            return i;
    return -1;
}

int TLockRecords::IndexOfRecord(int id, const TUser& user) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Id() == id && SameUser(FItems[i]->User(), user))
            return i;
    return -1;
}

int TLockRecords::IndexOfRecord(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Id() == id)
            return i;
    return -1;
}

TLockRecord& TLockRecords::Items(int index) const
{
    CheckListIndex(index, Count());
    return *FItems[index];
}

void TLockRecords::Assign(const TLockRecords& other)
{
    if (&other == this)
        return;
    std::vector<std::unique_ptr<TLockRecord>> copy;
    copy.reserve(other.FItems.size());
    for (const auto& r : other.FItems)
        copy.push_back(TLockRecord::Copy(*r));
    FItems = std::move(copy);
}

} // namespace lockclient
