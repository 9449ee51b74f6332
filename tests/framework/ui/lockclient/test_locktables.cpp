// Lock tables, atoms, the local manager and the lock-manager component
// without a server.

#include "framework/ui/lockclient/uCDBManager.h"
#include "framework/HbExcept.h"
#include "LockTestApp.h"
#include <gtest/gtest.h>

using namespace lockclient;

namespace {

// First and last name are the same for every user built here, so two of them differ only in login
// and machine, the two parts SameUser compares.
TUser U(const QString& login, const QString& machine = QStringLiteral("PC1"))
{
    return TUser{login, machine, QStringLiteral("Jan"), QStringLiteral("Kowalski")};
}

// E has to be named by the caller, while F is deduced from the lambda. An exception that is not an
// E passes through and fails the test, and a call that raises nothing yields a text that matches
// no expected message, so a missing exception fails as well.
template <class E, class F>
QString MessageOf(F f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace

TEST(LockUsers, SameUserIsLoginAndMachineWithoutCase)
{
    // The names X and Y differ from Jan Kowalski on purpose: they must not count in the
    // comparison.
    EXPECT_TRUE(SameUser(U("Anna", "PC1"), TUser{"ANNA", "pc1", "X", "Y"}));
    EXPECT_FALSE(SameUser(U("Anna", "PC1"), U("Anna", "PC2")));
    TUsers users;
    users.AddUser(U("anna"));
    // The two overloads disagree on the same stored user: the text overload compares the login as
    // written, so ANNA does not find anna, while the user overload ignores case.
    EXPECT_EQ(users.IndexOfUser(QStringLiteral("ANNA")), -1); // by login: exact
    EXPECT_EQ(users.IndexOfUser(U("ANNA")), 0);               // by user: SameUser
}

TEST(LockTable, SharedLockCountsAndExclusiveIsNotReentrant)
{
    TTable t(QStringLiteral("T"));
    const TUser a = U("a"), b = U("b");
    int index = -1;
    // Repeated shared locks of one user on one record fold into a single entry with a counter.
    // Three locks give one entry with count 3; the unlocks below take it to 2, 1 and 0, the entry
    // goes with the last, and a fourth unlock finds nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.LockRecord(5, a, true, index), lrOk);
    ASSERT_EQ(t.Locked().Count(), 1);
    EXPECT_EQ(t.Locked().Items(0).Count(), 3);
    EXPECT_EQ(t.UnlockRecord(5, a, true, index), lrOk);
    EXPECT_EQ(t.UnlockRecord(5, a, true, index), lrOk);
    EXPECT_EQ(t.Locked().Items(0).Count(), 1);
    EXPECT_EQ(t.UnlockRecord(5, a, true, index), lrOk);
    EXPECT_EQ(t.Locked().Count(), 0);
    EXPECT_EQ(t.UnlockRecord(5, a, true, index), lrNothingToUnlock);

    // The holder of an exclusive lock asking again gets 1 with itself.
    EXPECT_EQ(t.LockRecord(7, a, false, index), lrOk);
    EXPECT_EQ(t.LockRecord(7, a, false, index), lrRecordLocked);
    // After a refusal index points at the entry in Locked() that stands in the way, which is how a
    // caller learns the holder. Here that entry is the requester's own.
    EXPECT_TRUE(SameUser(t.Locked().Items(index).User(), a));
    EXPECT_EQ(t.LockRecord(7, b, true, index), lrRecordLocked);
    // Exclusive locks count once: one unlock frees the record for others.
    EXPECT_EQ(t.UnlockRecord(7, a, false, index), lrOk);
    // This grant proves the entry of a is gone. It also leaves b with a shared lock, which the
    // next request runs into.
    EXPECT_EQ(t.LockRecord(7, b, true, index), lrOk);
    // An exclusive request meets a shared lock, also the requester's own.
    EXPECT_EQ(t.LockRecord(7, b, false, index), lrRecordLocked);
}

TEST(LockTable, TableLocksAndDeletionMarks)
{
    TTable t(QStringLiteral("T"));
    const TUser a = U("a"), b = U("b");
    TUser holder;
    int index = -1;
    // This shared lock stays in place for the whole first half, so the table lock below is granted
    // beside it.
    EXPECT_EQ(t.LockRecord(1, b, true, index), lrOk);
    EXPECT_EQ(t.LockTable(a, holder), lrOk) << "shared record locks do not prevent a table lock";
    EXPECT_EQ(t.LockTable(a, holder), lrTableLocked) << "not re-entrant, not even for the holder";
    EXPECT_EQ(holder.Login, "a");
    // Record 2 is free, so the refusal comes from the table lock alone.
    EXPECT_EQ(t.LockRecord(2, b, false, index), lrTableLocked);
    EXPECT_EQ(t.LockRecord(2, b, true, index), lrOk) << "shared requests pass a table lock";
    // A deletion mark is treated like an exclusive request: the table lock held by a refuses it,
    // although nobody has locked record 3.
    EXPECT_EQ(t.DeleteRecord(3, b, holder), lrTableLocked);
    // The refused unlock must leave the lock in place; the next line can return lrOk only if a
    // still holds it.
    EXPECT_EQ(t.UnlockTable(b), lrOtherUsersLock);
    EXPECT_EQ(t.UnlockTable(a), lrOk);
    EXPECT_EQ(t.UnlockTable(a), lrNothingToUnlock);

    // A mark on a record locked only by the marking user is granted.
    EXPECT_EQ(t.LockRecord(9, a, false, index), lrOk);
    // The exclusive lock of a blocks the mark of b, and holder then names a, the user in the way.
    EXPECT_EQ(t.DeleteRecord(9, b, holder), lrRecordLocked);
    EXPECT_EQ(holder.Login, "a");
    EXPECT_EQ(t.DeleteRecord(9, a, holder), lrOk);
    // A mark is not counted. The second request is refused even for the user who made the first,
    // so one undelete is enough to clear it.
    EXPECT_EQ(t.DeleteRecord(9, a, holder), lrMarkedDeleted);
    EXPECT_EQ(t.UndeleteRecord(9, b, holder), lrOtherUsersLock);
    EXPECT_EQ(holder.Login, "a");
    EXPECT_EQ(t.UndeleteRecord(9, a, holder), lrOk);
    EXPECT_EQ(t.UndeleteRecord(9, a, holder), lrNotMarkedDeleted);

    // An exclusive table lock is refused while any record is held exclusively.
    TTable u(QStringLiteral("U"));
    // Contrast with record 1 above: that lock was shared and let the table lock through, while
    // this one is exclusive and stops it, with its owner reported as holder.
    EXPECT_EQ(u.LockRecord(4, b, false, index), lrOk);
    EXPECT_EQ(u.LockTable(a, holder), lrRecordLocked);
    EXPECT_EQ(holder.Login, "b");
}

TEST(LockAtoms, ReverseCopyAndRegisteredAtoms)
{
    TAtom atom(U("a"), 0);
    atom.LockRecord(QStringLiteral("T"), 5, true);
    atom.DeleteRecord(QStringLiteral("T"), 7);
    TAtom reverse(U("a"), 0);
    // Each action is added as its opposite, in the same order and with the same table, id and
    // share mode: the shared lock of 5 becomes a shared unlock of 5, the mark on 7 becomes an
    // undelete of 7. Keeping the share mode matters, since shared and exclusive locks are released
    // separately.
    reverse.AddAtomReverse(atom);
    ASSERT_EQ(reverse.Count(), 2);
    EXPECT_EQ(reverse.Items(0).Action(), taUnlock);
    EXPECT_EQ(reverse.Items(0).Id(), 5);
    EXPECT_TRUE(reverse.Items(0).Share());
    EXPECT_EQ(reverse.Items(1).Action(), taUndelete);
    EXPECT_EQ(reverse.Items(1).Id(), 7);

    // The flag tells which actions have been carried out. A copy starts without it, so that none
    // of its actions passes for done before the copy itself is committed.
    atom.Items(0).SetCommited(true);
    TAtom copy(U("a"), 0);
    copy.CopyFrom(atom);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_FALSE(copy.Items(0).Commited());
    EXPECT_EQ(copy.Items(1).Action(), taDelete);

    TClientAtom client(U("a"));
    client.LockRecord(QStringLiteral("T"), 1, false);
    // A nonzero id is what makes the atom registered; from then on its list of actions is frozen.
    client.SetId(12);
    EXPECT_EQ(MessageOf<Exception>([&] { client.LockRecord(QStringLiteral("T"), 2, false); }),
              "Atom is registered. Cannot modify it.");
    // The refused call must leave the list as it was, with just the first lock in it.
    EXPECT_EQ(client.Count(), 1);
}

TEST(LocalDBManager, CommitStopsAtTheFirstRefusalAndRollbackUndoes)
{
    TLocalDBManager m;
    TUser holder;
    // The lock of b on record 2 is the obstacle: the atom below gets record 1 and then fails on
    // record 2.
    EXPECT_EQ(m.LockRecord(QStringLiteral("T"), 2, U("b"), false, holder), lrOk);
    TAtom* atom = m.StartAtom(U("a"));
    atom->LockRecord(QStringLiteral("T"), 1, false);
    atom->LockRecord(QStringLiteral("T"), 2, false);
    EXPECT_EQ(m.CommitAtom(atom, holder), lrRecordLocked);
    EXPECT_EQ(holder.Login, "b");
    ASSERT_EQ(m.Count(), 1) << "a refused atom stays";
    // Actions carried out before the refusal keep their effect and their flag. Commit does not
    // undo them by itself; the caller has to roll the atom back.
    EXPECT_TRUE(atom->Items(0).Commited());
    // Rollback releases record 1, which the atom did get, and also takes the atom off the
    // manager's list. That is why closing the same atom further down raises.
    EXPECT_EQ(m.RollbackAtom(atom, holder), lrOk);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.LockRecord(QStringLiteral("t"), 1, U("c"), false, holder), lrOk) << "rolled back, and names ignore case";
    EXPECT_EQ(holder.Login, "c") << "a granted lock reports the requester";
    EXPECT_EQ(MessageOf<Exception>([&] { m.CloseAtom(atom); }), "Atom does not exist.");

    // A record marked deleted cannot be locked; a locked one cannot be marked.
    EXPECT_EQ(m.DeleteRecord(QStringLiteral("T"), 3, U("a"), holder), lrOk);
    // Even a shared request is refused on a marked record, and holder names the user who made the
    // mark.
    EXPECT_EQ(m.LockRecord(QStringLiteral("T"), 3, U("b"), true, holder), lrMarkedDeleted);
    EXPECT_EQ(holder.Login, "a");
    // Record 1 is locked by c itself, through the name t, and the mark is still refused. The
    // manager is stricter here than a TTable used directly, which lets the sole holder of a lock
    // mark the record.
    EXPECT_EQ(m.DeleteRecord(QStringLiteral("T"), 1, U("c"), holder), lrRecordLocked);
    // No table X has been used before. Unlocking or undeleting in an unknown table gives the
    // ordinary result codes and raises nothing.
    EXPECT_EQ(m.UnlockRecord(QStringLiteral("X"), 1, U("c"), false), lrNothingToUnlock);
    EXPECT_EQ(m.UndeleteRecord(QStringLiteral("X"), 1, U("c"), holder), lrNotMarkedDeleted);
    QString sys;
    quint16 a, b, c, d;
    EXPECT_TRUE(m.GetVersion(sys, a, b, c, d));
    EXPECT_EQ(sys, "C");
    EXPECT_EQ(a, 2);
}

// A component that works without a server, active under the user anna. Tests act through lm and
// look at the result through Brain, the manager behind it.
class LocalLockManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Local comes before activation, because Brain relies on the activated component having a
        // TLocalDBManager behind it.
        lm.Local = true;
        lm.SetUser(U("anna"));
        lm.SetActive(true);
    }
    // The cast is not checked, so this may be called only while lm is active in local mode.
    TLocalDBManager& Brain() { return *static_cast<TLocalDBManager*>(lm.DBM()); }
    // Counts entries, not lock counters: a record locked three times shared by one user adds 1. A
    // table the manager does not know gives 0 instead of an access with index -1.
    int LocksOf(const QString& table)
    {
        const int i = Brain().GetLockData().IndexOfTable(table);
        return i < 0 ? 0 : Brain().GetLockData().Items(i).Locked().Count();
    }
    TDBLockManager lm;
};

TEST_F(LocalLockManager, TablePrefixQualifiesNames)
{
    // Blanks around the prefix are dropped, one dot joins it to the name whether or not the prefix
    // ends with one, and a name that already carries the prefix is left alone. An empty prefix
    // still puts the dot in front, so T becomes .T; the other tests of this fixture look for .T
    // and .U for that reason.
    struct Row {
        const char* prefix;
        const char* table;
        const char* expected;
    } rows[] = {
        {"P", "T", "P.T"}, {"P.", "T", "P.T"}, {"  P  ", "T", "P.T"}, {" P. ", "T", "P.T"},
        {"P", "P.T", "P.T"}, {"", "T", ".T"},
    };
    for (const Row& r : rows) {
        lm.TablePrefix = QString::fromUtf8(r.prefix);
        EXPECT_EQ(lm.QualifiedName(QString::fromUtf8(r.table)), QString::fromUtf8(r.expected)) << r.prefix;
    }
    lm.TablePrefix = QStringLiteral("P");
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrOk);
    EXPECT_EQ(LocksOf(QStringLiteral("P.T")), 1);
}

TEST_F(LocalLockManager, TransactionReleasesWhatItTook)
{
    // The argument says whether an open transaction may be joined: with false a second start
    // raises, with true it is accepted.
    lm.StartTransaction(false);
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrOk);
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 2, true), lrOk);
    EXPECT_EQ(lm.DeleteRecord(QStringLiteral("U"), 3), lrOk);
    // The transaction collects the inverse of each granted request: two unlocks and one undelete.
    EXPECT_EQ(lm.Transaction()->Count(), 3);
    // Unlocking inside the transaction takes its pending unlock out.
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 4, false), lrOk);
    // The count goes from 3 to 4 with the lock and back to 3 here. Otherwise stopping would try to
    // release record 4 a second time.
    EXPECT_EQ(lm.UnlockRecord(QStringLiteral("T"), 4, false), lrOk);
    EXPECT_EQ(lm.Transaction()->Count(), 3);
    EXPECT_EQ(MessageOf<ETransLockException>([&] { lm.StartTransaction(false); }),
              "Transakcja blokowania jest już utworzona.");
    lm.StartTransaction(true);
    lm.StartTransaction(true);
    // Joined starts are not counted: after three starts a single stop ends the transaction and
    // releases everything.
    lm.StopTransaction();
    EXPECT_EQ(LocksOf(QStringLiteral(".T")), 0);
    // The index is used unchecked, so the table has to stay listed after its last mark is gone.
    EXPECT_EQ(Brain().GetLockData().Items(Brain().GetLockData().IndexOfTable(".U")).Deleted().Count(), 0);
    EXPECT_FALSE(lm.ActiveTransaction());
    EXPECT_EQ(MessageOf<ETransLockException>([&] { lm.StopTransaction(); }),
              "Nie znaleziono otwartej transakcji blokowania.");
    TAtom stranger(U("x"), 0);
    // A transaction passed in but not known gets its own message, different from the one for no
    // open transaction at all.
    EXPECT_EQ(MessageOf<ETransLockException>([&] { lm.StopTransaction(&stranger); }), "Nie znaleziono transakcji.");
    // An empty transaction stops without complaint.
    lm.StartTransaction(false);
    lm.StopTransaction();
}

TEST_F(LocalLockManager, AtomApplyInsideATransactionAddsTheInverses)
{
    lm.StartTransaction(false);
    lm.AtomCreate();
    EXPECT_EQ(MessageOf<EAtomLockException>([&] { lm.AtomCreate(); }), "Atom blokowania jest już utworzony.");
    lm.AtomLockRec(QStringLiteral("T"), 1, false);
    lm.AtomLockRec(QStringLiteral("T"), 2, false);
    // The pending lock of 2 and its unlock cancel out, so the atom goes to the manager with two
    // actions: lock 1 and delete 3.
    lm.AtomUnLockRec(QStringLiteral("T"), 2, false); // removes the pending lock of 2
    lm.AtomDeleteRec(QStringLiteral("T"), 3);
    EXPECT_EQ(lm.AtomApply(), lrOk);
    EXPECT_FALSE(lm.ActiveAtom());
    // Only record 1 is locked. The mark on record 3 is kept apart from the locks and is not
    // counted here.
    EXPECT_EQ(LocksOf(QStringLiteral(".T")), 1);
    ASSERT_EQ(lm.Transaction()->Count(), 2);
    EXPECT_EQ(lm.Transaction()->Items(0).Action(), taUnlock);
    EXPECT_EQ(lm.Transaction()->Items(1).Action(), taUndelete);
    EXPECT_EQ(Brain().Count(), 1) << "the copy is closed, only the transaction stays";
    lm.StopTransaction();
    EXPECT_EQ(LocksOf(QStringLiteral(".T")), 0);
    EXPECT_EQ(MessageOf<EAtomLockException>([&] { lm.AtomApply(); }), "Atom blokowania nie jest utworzony.");
    EXPECT_EQ(MessageOf<ELockException>([&] { lm.AtomLockRec(QStringLiteral("T"), 1, false); }),
              "Atom blokowania nie jest utworzony.");
}

TEST_F(LocalLockManager, RefusalsAreCodesWithTheHolder)
{
    TUser other = U("piotr");
    TUser holder;
    // The lock goes straight to the manager, past the component that would qualify the name, so
    // the leading dot has to be written out.
    ASSERT_EQ(Brain().LockRecord(QStringLiteral(".T"), 1, other, false, holder), lrOk);
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrRecordLocked);
    EXPECT_EQ(lm.LockUser().Login, "piotr");
}

TEST(LockManager, ActivityAndReadOnlyChecks)
{
    TDBLockManager lm;
    EXPECT_TRUE(lm.ReadOnly()) << "a new component is read-only";
    lm.Local = true;
    // With this off, an inactive component raises at the activity check instead of connecting by
    // itself.
    lm.ActivateOnCheck = false;
    EXPECT_EQ(MessageOf<Exception>([&] { lm.StartTransaction(false); }),
              "Połączenie z serwerem blokowania jest nieaktywne.");
    EXPECT_EQ(MessageOf<HbException>([&] { lm.LockRecord(QStringLiteral("T"), 1, false); }),
              "Połączenie z serwerem blokowania jest w trybie: tylko do odczytu.");
    // The same request that has just been refused now succeeds, because the component leaves
    // read-only mode by activating.
    lm.CheckReadOnlyMode = cromReconnect;
    EXPECT_EQ(lm.LockRecord(QStringLiteral("T"), 1, false), lrOk) << "reconnect mode activates again";
    lm.SetActive(false);
    lm.ActivateOnCheck = true;
    // The first name has 200 + 100 = 300 characters and is cut to 255.
    lm.SetUserData(QStringLiteral("jan"), QStringLiteral("pc"), QString(200, 'x') + QString(100, 'y'), QString());
    EXPECT_TRUE(lm.Active()) << "the activity check activates";
    EXPECT_EQ(lm.User().FirstName.size(), 255);
    // While loading, Active is only stored.
    TDBLockManager loading;
    loading.Local = true;
    loading.SetLoading(true);
    // The request is kept until Loaded() carries it out, which happens only after the loading
    // state has been switched off.
    loading.SetActive(true);
    EXPECT_FALSE(loading.Active());
    loading.SetLoading(false);
    loading.Loaded();
    EXPECT_TRUE(loading.Active());
}

TEST(LockManager, ReceiversAreToldInOrderButNotTheSender)
{
    TDBLockManager lm;
    EXPECT_EQ(lm.CustomReceiverAdd(static_cast<TReceiver>(&lm), TOnRefresh([](const QString&) {})), -1)
        << "no manager yet";
    lm.Local = true;
    lm.SetActive(true);
    QStringList seen;
    // The values are never used. The addresses of these variables serve as the identities by which
    // receivers are added, skipped and deleted.
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(lm.CustomReceiverAdd(&a, TOnRefresh([&](const QString& t) { seen << "a:" + t; })), 0);
    EXPECT_EQ(lm.CustomReceiverAdd(&b, TOnRefreshSession([&](TSessionInfo, const QString& t) { seen << "b:" + t; })), 1);
    // The same receiver again keeps its first handler and index.
    EXPECT_EQ(lm.CustomReceiverAdd(&a, TOnRefresh([&](const QString& t) { seen << "a2:" + t; })), 0);
    lm.CustomReceiverAdd(&c, TOnRefreshRecId([&](TSessionInfo, const QString& t, const Variant&) { seen << "c:" + t; }));
    Variant lastRec;
    lm.DBM()->OnRefreshTable = [&](TSessionInfo, const QString& t, const Variant& r) { seen << "event:" + t; lastRec = r; };
    // Passing &b as the sender leaves out its handler. The manager's own event comes first, then
    // the receivers in the order they were added, and the a: entry shows that the second handler
    // given for a was not taken.
    lm.RefreshTable(&b, QStringLiteral("KLIENCI"));
    EXPECT_EQ(seen, QStringList({"event:KLIENCI", "a:KLIENCI", "c:KLIENCI"}));
    // A refresh without a record id reaches the handlers with a Null variant.
    EXPECT_TRUE(lastRec.IsNull());
    seen.clear();
    lm.CustomReceiverDelete(&a);
    // With no sender nobody is skipped, so b hears this one, while a has been removed.
    lm.RefreshTableLocal(nullptr, siOwn, QStringLiteral("X"), 12);
    EXPECT_EQ(seen, QStringList({"event:X", "b:X", "c:X"}));

    // A component receiver leaves when it is destroyed.
    auto* comp = new TComponent(nullptr);
    lm.CustomReceiverAdd(comp, TOnRefreshRecId([&](TSessionInfo, const QString&, const Variant&) { seen << "comp"; }));
    delete comp;
    seen.clear();
    lm.RefreshTableLocal(nullptr, QStringLiteral("Y"));
    EXPECT_FALSE(seen.contains("comp"));
}

TEST(LockWire, FloatsTravelAsExtendedPrecision)
{
    unsigned char b[10];
    // The exact bytes are pinned as well, since a round trip alone would also pass with any other
    // layout the two functions agreed on.
    DoubleToExtended(1.0, b);
    const unsigned char one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(0, memcmp(b, one, 10));
    // The comma runs the conversion into b before the value is read back. Equality is exact on
    // purpose: every one of these doubles must return unchanged.
    for (double v : {0.0, -2.5, 12.5, 1e-300, 123456789.125, -1e300})
        EXPECT_EQ((DoubleToExtended(v, b), ExtendedToDouble(b)), v);
}
