#pragma once
// Record locks of one table: who holds which record, shared or not, how often.

#include "framework/ui/lockclient/LockOwnedList.h"
#include "framework/ui/lockclient/uUser.h"

namespace lockclient {

class TLockRecord {
public:
    TLockRecord(int id, const TUser& user, bool share) : fId(id), fUser(user), fShare(share) {}
    static std::unique_ptr<TLockRecord> Copy(const TLockRecord& other) { return std::make_unique<TLockRecord>(other); }
    void Assign(const TLockRecord& other) { *this = other; }

    int Id() const { return fId; }
    const TUser& User() const { return fUser; }
    bool Share() const { return fShare; }
    int Count() const { return fCount; }
    void SetCount(int value) { fCount = value; }

private:
    int fId;
    TUser fUser;
    bool fShare;
    int fCount = 1;
};

// Owns its records: removing one frees it.
class TLockRecords {
public:
    int Count() const { return FItems.Count(); }
    int AddRecord(int id, const TUser& user, bool share);
    void DeleteRecord(int index) { FItems.Delete(index); }
    void Clear() { FItems.Clear(); }
    // First exclusive lock of the record, or -1.
    int GetNotShared(int id) const;
    // First shared lock of the record, or -1.
    int GetShared(int id) const;
    int IndexOfRecord(int id, const TUser& user) const;
    int IndexOfRecord(int id) const;
    TLockRecord& Items(int index) const { return FItems.Items(index); }
    void Assign(const TLockRecords& other) { FItems.Assign(other.FItems); }

private:
    TLockOwnedList<TLockRecord> FItems;
};

} // namespace lockclient
