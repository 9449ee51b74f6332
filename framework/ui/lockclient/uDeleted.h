/*
 * Pairs a record id with the user who marked it and keeps such marks in an owning list. A caller
 * finds a mark by id and passes the index to Items or DeleteRecord; look the index up again after
 * a deletion.
 */
#pragma once
// Deletion marks of one table: which records are being deleted and by whom.

#include "framework/ui/lockclient/LockOwnedList.h"
#include "framework/ui/lockclient/uUser.h"

namespace lockclient {

class TDeletedRecord {
public:
    TDeletedRecord(int id, const TUser& user) : fId(id), fUser(user) {}
    int Id() const { return fId; }
    const TUser& User() const { return fUser; }

private:
    int fId;
    TUser fUser;
};

// Owns its marks.
class TDeletedRecords {
public:
    int Count() const { return FItems.Count(); }
    // Does not look for an existing mark: adding id 7 twice stores two marks, so test
    // IndexOfRecord first where one is wanted.
    int AddRecord(int id, const TUser& user) { return FItems.Add(std::make_unique<TDeletedRecord>(id, user)); }
    void DeleteRecord(int index) { FItems.Delete(index); }
    void Clear() { FItems.Clear(); }
    int IndexOfRecord(int id) const
    {
        return FItems.IndexOf([id](const TDeletedRecord& r) { return r.Id() == id; });
    }
    TDeletedRecord& Items(int index) const { return FItems.Items(index); }
    void Assign(const TDeletedRecords& other) { FItems.Assign(other.FItems); }

private:
    TLockOwnedList<TDeletedRecord> FItems;
};

} // namespace lockclient
