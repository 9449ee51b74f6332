#pragma once
// Record locks of one table: who holds which record, shared or not, how often.

#include "framework/ui/lockclient/uUser.h"
#include <memory>
#include <vector>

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
    TLockRecords() = default;
    TLockRecords(const TLockRecords& other) { Assign(other); }
    TLockRecords& operator=(const TLockRecords& other) { Assign(other); return *this; }

    int Count() const { return int(FItems.size()); }
    int AddRecord(int id, const TUser& user, bool share);
    void DeleteRecord(int index);
    void Clear() { FItems.clear(); }
    // First exclusive lock of the record, or -1.
    int GetNotShared(int id) const;
    // First shared lock of the record, or -1.
    int GetShared(int id) const;
    int IndexOfRecord(int id, const TUser& user) const;
    int IndexOfRecord(int id) const;
    TLockRecord& Items(int index) const;
    void Assign(const TLockRecords& other);

private:
    std::vector<std::unique_ptr<TLockRecord>> FItems;
};

void CheckListIndex(int index, int count);

} // namespace lockclient
