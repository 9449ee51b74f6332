#pragma once
// Per-table lock bookkeeping and its rules, the same the lock server keeps.

#include "framework/ui/lockclient/uDeleted.h"
#include "framework/ui/lockclient/uLocked.h"

namespace lockclient {

class TTable {
public:
    explicit TTable(const QString& name) : fName(name) {}
    TTable(const TTable& other) { Assign(other); }
    TTable& operator=(const TTable& other) { Assign(other); return *this; }
    static std::unique_ptr<TTable> Copy(const TTable& other) { return std::make_unique<TTable>(other); }
    void Assign(const TTable& other);
    // Empties both lists; the table lock stays.
    void Clear();

    bool Lock() const { return fLock; }
    void SetLock(bool value) { fLock = value; }
    const TUser& LockUser() const { return fLockUser; }
    void SetLockUser(const TUser& user) { fLockUser = user; }
    TLockRecords& Locked() { return FLocked; }
    const TLockRecords& Locked() const { return FLocked; }
    TDeletedRecords& Deleted() { return fDeleted; }
    const TDeletedRecords& Deleted() const { return fDeleted; }
    const QString& Name() const { return fName; }

    // The rules; each returns a result code (uLockCommon.h).
    int LockTable(const TUser& user, TUser& holder);
    int UnlockTable(const TUser& user);
    int LockRecord(int id, const TUser& user, bool shared, int& index);
    int UnlockRecord(int id, const TUser& user, bool shared, int& index);
    int DeleteRecord(int id, const TUser& user, TUser& holder);
    int UndeleteRecord(int id, const TUser& user, TUser& holder);

    // First lock of the record, else its deletion mark, else -1.
    int IndexOfRecord(int id) const;
    int IndexOfRecord(int id, const TUser& user) const { return FLocked.IndexOfRecord(id, user); }

private:
    bool fLock = false;
    TUser fLockUser;
    TLockRecords FLocked;
    TDeletedRecords fDeleted;
    QString fName;
};

// Owns its tables.
class TClientTables {
public:
    int Count() const { return FItems.Count(); }
    int AddTable(const QString& name) { return FItems.Add(std::make_unique<TTable>(name)); }
    void DeleteTable(int index) { FItems.Delete(index); }
    // Without regard to case.
    int IndexOfTable(const QString& name) const
    {
        return FItems.IndexOf([&](const TTable& t) { return t.Name().compare(name, Qt::CaseInsensitive) == 0; });
    }
    void Clear() { FItems.Clear(); }
    TTable& Items(int index) const { return FItems.Items(index); }
    void Assign(const TClientTables& other) { FItems.Assign(other.FItems); }

private:
    TLockOwnedList<TTable> FItems;
};

} // namespace lockclient
