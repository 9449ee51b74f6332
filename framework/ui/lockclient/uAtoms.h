#pragma once
// Atoms: batches of lock operations applied and rolled back as a whole.

#include "framework/ui/lockclient/uUser.h"
#include <QList>
#include <memory>
#include <vector>

namespace lockclient {

enum TAtomAction { taLock, taUnlock, taDelete, taUndelete };

// The inverse operation: lock <-> unlock, mark <-> clear.
TAtomAction InverseAtomAction(TAtomAction action);

class TAtomRecord {
public:
    TAtomRecord(TAtomAction action, const QString& table, int id, bool share)
        : FAction(action), FTable(table), FId(id), FShare(share) {}
    void CopyFrom(const TAtomRecord& other) { *this = other; }

    TAtomAction Action() const { return FAction; }
    const QString& Table() const { return FTable; }
    int Id() const { return FId; }
    bool Share() const { return FShare; }
    bool Commited() const { return FCommited; }
    void SetCommited(bool value) { FCommited = value; }

private:
    TAtomAction FAction;
    QString FTable;
    int FId;
    bool FShare;
    bool FCommited = false;
};

// Owns its records. The four appending operations are virtual so that a
// client atom can refuse to change once the server knows it.
class TAtom {
public:
    TAtom(const TUser& user, qint64 id) : FUser(user), FId(id) {}
    virtual ~TAtom() = default;
    TAtom(const TAtom&) = delete;
    TAtom& operator=(const TAtom&) = delete;

    virtual void DeleteRecord(const QString& table, int id);
    virtual void LockRecord(const QString& table, int id, bool share);
    virtual void UndeleteRecord(const QString& table, int id);
    virtual void UnlockRecord(const QString& table, int id, bool share);

    // Appends an uncommitted copy of every record of `atom`, in its order.
    void CopyFrom(const TAtom& atom);
    // Appends the inverse of every record of `atom`, in its order.
    void AddAtomReverse(const TAtom& atom);

    int Count() const { return int(FItems.size()); }
    TAtomRecord& Items(int index) const;
    // Removes (and frees) every record of this action, exact table and id.
    void RemoveRecords(TAtomAction action, const QString& table, int id);
    void Clear() { FItems.clear(); }

    const TUser& User() const { return FUser; }
    qint64 Id() const { return FId; }
    void SetId(qint64 id) { FId = id; }

protected:
    void Append(TAtomAction action, const QString& table, int id, bool share);

private:
    TUser FUser;
    qint64 FId;
    std::vector<std::unique_ptr<TAtomRecord>> FItems;
};

// The atom of the client: once registered on the server (id > 0) it cannot change.
class TClientAtom : public TAtom {
public:
    explicit TClientAtom(const TUser& user) : TAtom(user, 0) {}
    void DeleteRecord(const QString& table, int id) override;
    void LockRecord(const QString& table, int id, bool share) override;
    void UndeleteRecord(const QString& table, int id) override;
    void UnlockRecord(const QString& table, int id, bool share) override;

private:
    void CheckNotRegistered() const;
};

// The lock manager's open transactions; does not own them (the database manager does).
class TAtomsList {
public:
    int Count() const { return int(FItems.size()); }
    int Add(TAtom* atom) { FItems.append(atom); return Count() - 1; }
    int IndexOf(const TAtom* atom) const { return int(FItems.indexOf(const_cast<TAtom*>(atom))); }
    void Remove(const TAtom* atom) { FItems.removeOne(const_cast<TAtom*>(atom)); }
    void Clear() { FItems.clear(); }
    TAtom* Items(int index) const;

private:
    QList<TAtom*> FItems;
};

} // namespace lockclient
