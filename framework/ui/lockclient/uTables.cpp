/*
 * Decides whether requests to lock, unlock, mark deleted or unmark go through for one table, and
 * keeps the resulting state. That state is one table lock with its holder, the list of record
 * locks and the list of deletion marks. Each request first looks for a conflict and changes the
 * state only when it returns lrOk. Where a method has a holder or index argument, the caller can
 * learn from it who or what stood in the way.
 */
#include "framework/ui/lockclient/uTables.h"
#include "framework/ui/lockclient/uLockCommon.h"

namespace lockclient {

void TTable::Assign(const TTable& other)
{
    if (&other == this)
        return;
    fLock = other.fLock;
    fLockUser = other.fLockUser;
    FLocked = other.FLocked;
    fDeleted = other.fDeleted;
    fName = other.fName;
}

void TTable::Clear()
{
    FLocked.Clear();
    fDeleted.Clear();
}

// An exclusive record lock refuses the table lock, even when the caller holds it; shared record
// locks do not hinder it.
int TTable::LockTable(const TUser& user, TUser& holder)
{
    for (int i = 0; i < FLocked.Count(); ++i)
        if (!FLocked.Items(i).Share()) {
            holder = FLocked.Items(i).User();
            return lrRecordLocked;
        }
    if (fLock) {
        // Table locks are not re-entrant, not even for their holder.
        holder = fLockUser;
        return lrTableLocked;
    }
    fLock = true;
    fLockUser = user;
    return lrOk;
}

int TTable::UnlockTable(const TUser& user)
{
    if (!fLock)
        return lrNothingToUnlock;
    if (!SameUser(fLockUser, user))
        return lrOtherUsersLock;
    fLock = false;
    fLockUser = TUser();
    return lrOk;
}

int TTable::LockRecord(int id, const TUser& user, bool shared, int& index)
{
    index = -1;
    // A table lock refuses only exclusive record locks here; shared ones are still granted.
    if (!shared && fLock)
        return lrTableLocked;
    int i = FLocked.GetNotShared(id);
    if (i >= 0) {
        index = i;
        return lrRecordLocked;
    }
    if (!shared) {
        i = FLocked.GetShared(id);
        if (i >= 0) {
            index = i;
            return lrRecordLocked;
        }
    }
    // Exclusive locks on the record have already been turned away above, so a match is this user's
    // own shared lock.
    i = FLocked.IndexOfRecord(id, user);
    if (i >= 0) {
        // Only shared locks get here: they count.
        FLocked.Items(i).SetCount(FLocked.Items(i).Count() + 1);
        index = i;
        return lrOk;
    }
    index = FLocked.AddRecord(id, user, shared);
    return lrOk;
}

int TTable::UnlockRecord(int id, const TUser& user, bool shared, int& index)
{
    index = -1;
    if (!shared && fLock)
        return lrTableLocked;
    const int i = FLocked.IndexOfRecord(id, user);
    if (i < 0)
        return lrNothingToUnlock;
    index = i;
    TLockRecord& r = FLocked.Items(i);
    // A user who took a shared lock twice holds one entry with count 2; the first unlock leaves 1,
    // the second removes the entry.
    r.SetCount(r.Count() - 1);
    if (r.Count() <= 0)
        FLocked.DeleteRecord(i);
    return lrOk;
}

int TTable::DeleteRecord(int id, const TUser& user, TUser& holder)
{
    if (fLock) {
        holder = fLockUser;
        return lrTableLocked;
    }
    const int first = FLocked.IndexOfRecord(id);
    if (first >= 0 && FLocked.IndexOfRecord(id, user) < 0) {
        holder = FLocked.Items(first).User();
        return lrRecordLocked;
    }
    const int marked = fDeleted.IndexOfRecord(id);
    if (marked >= 0) {
        holder = fDeleted.Items(marked).User();
        return lrMarkedDeleted;
    }
    fDeleted.AddRecord(id, user);
    return lrOk;
}

int TTable::UndeleteRecord(int id, const TUser& user, TUser& holder)
{
    if (fLock) {
        holder = fLockUser;
        return lrTableLocked;
    }
    const int marked = fDeleted.IndexOfRecord(id);
    if (marked < 0)
        return lrNotMarkedDeleted;
    if (SameUser(fDeleted.Items(marked).User(), user)) {
        fDeleted.DeleteRecord(marked);
        return lrOk;
    }
    holder = fDeleted.Items(marked).User();
    return lrOtherUsersLock;
}

int TTable::IndexOfRecord(int id) const
{
    const int i = FLocked.IndexOfRecord(id);
    return i >= 0 ? i : fDeleted.IndexOfRecord(id);
}

} // namespace lockclient
