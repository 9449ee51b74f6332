/*
 * Builds and edits batches of lock operations. Records enter through Append, either from the four
 * named operations or from CopyFrom, and start uncommitted. TClientAtom checks its id before each
 * of the four virtual operations, so AddAtomReverse, which goes through them, is refused on a
 * registered atom. CopyFrom calls Append directly and RemoveRecords works on the list itself, so
 * neither meets that check.
 */
#include "framework/ui/lockclient/uAtoms.h"
#include "framework/ui/lockclient/uLocked.h"
#include "platform/rtl/Exceptions.h"

namespace lockclient {

TAtomAction InverseAtomAction(TAtomAction action)
{
    switch (action) {
    case taLock: return taUnlock;
    case taUnlock: return taLock;
    case taDelete: return taUndelete;
    case taUndelete: return taDelete;
    }
    return taUnlock;
}

void TAtom::Append(TAtomAction action, const QString& table, int id, bool share)
{
    FItems.push_back(std::make_unique<TAtomRecord>(action, table, id, share));
}

void TAtom::DeleteRecord(const QString& table, int id) { Append(taDelete, table, id, false); }
void TAtom::LockRecord(const QString& table, int id, bool share) { Append(taLock, table, id, share); }
void TAtom::UndeleteRecord(const QString& table, int id) { Append(taUndelete, table, id, false); }
void TAtom::UnlockRecord(const QString& table, int id, bool share) { Append(taUnlock, table, id, share); }

void TAtom::CopyFrom(const TAtom& atom)
{
    // Snapshot first: copying an atom into itself must not run for ever.
    std::vector<TAtomRecord> src;
    for (const auto& r : atom.FItems)
        src.push_back(*r);
    for (const TAtomRecord& r : src)
        Append(r.Action(), r.Table(), r.Id(), r.Share());
}

void TAtom::AddAtomReverse(const TAtom& atom)
{
    std::vector<TAtomRecord> src;
    // The loop below appends to FItems, so when an atom is reversed into itself, walking the list
    // directly would use iterators that push_back has invalidated.
    for (const auto& r : atom.FItems)
        src.push_back(*r);
    for (const TAtomRecord& r : src) {
        switch (r.Action()) {
        case taLock: UnlockRecord(r.Table(), r.Id(), r.Share()); break;
        case taUnlock: LockRecord(r.Table(), r.Id(), r.Share()); break;
        case taDelete: UndeleteRecord(r.Table(), r.Id()); break;
        case taUndelete: DeleteRecord(r.Table(), r.Id()); break;
        }
    }
}

TAtomRecord& TAtom::Items(int index) const
{
    CheckListIndex(index, Count());
    return *FItems[index];
}

void TAtom::RemoveRecords(TAtomAction action, const QString& table, int id)
{
    std::erase_if(FItems, [&](const std::unique_ptr<TAtomRecord>& r) {
        // Share is not compared: a shared and an exclusive lock of table A, id 5 both go, as do
        // duplicates. Finding no match is not an error.
        return r->Action() == action && r->Table() == table && r->Id() == id;
    });
}

void TClientAtom::CheckNotRegistered() const
{
    // An atom built with id 0 stays editable until SetId gives it a positive id.
    if (Id() > 0)
        throw Exception(QStringLiteral("Atom is registered. Cannot modify it."));
}

void TClientAtom::DeleteRecord(const QString& table, int id) { CheckNotRegistered(); TAtom::DeleteRecord(table, id); }
void TClientAtom::LockRecord(const QString& table, int id, bool share) { CheckNotRegistered(); TAtom::LockRecord(table, id, share); }
void TClientAtom::UndeleteRecord(const QString& table, int id) { CheckNotRegistered(); TAtom::UndeleteRecord(table, id); }
void TClientAtom::UnlockRecord(const QString& table, int id, bool share) { CheckNotRegistered(); TAtom::UnlockRecord(table, id, share); }

TAtom* TAtomsList::Items(int index) const
{
    CheckListIndex(index, Count());
    return FItems[index];
}

} // namespace lockclient
