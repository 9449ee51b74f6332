/*
 * Adds and finds the record locks of one table, where several entries may share a record id
 * because AddRecord does not merge them. The lookups differ in their predicate and give an index
 * for Items or DeleteRecord, or -1.
 */
#include "framework/ui/lockclient/uLocked.h"

namespace lockclient {

void CheckListIndex(int index, int count)
{
    // With count 3 the valid indexes are 0 to 2; an empty list has none.
    if (index < 0 || index >= count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TLockRecords::AddRecord(int id, const TUser& user, bool share)
{
    return FItems.Add(std::make_unique<TLockRecord>(id, user, share));
}

int TLockRecords::GetNotShared(int id) const
{
    return FItems.IndexOf([id](const TLockRecord& r) { return r.Id() == id && !r.Share(); });
}

int TLockRecords::GetShared(int id) const
{
    return FItems.IndexOf([id](const TLockRecord& r) { return r.Id() == id && r.Share(); });
}

int TLockRecords::IndexOfRecord(int id, const TUser& user) const
{
    return FItems.IndexOf([&](const TLockRecord& r) { return r.Id() == id && SameUser(r.User(), user); });
}

int TLockRecords::IndexOfRecord(int id) const
{
    return FItems.IndexOf([id](const TLockRecord& r) { return r.Id() == id; });
}

} // namespace lockclient
