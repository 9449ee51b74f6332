/*
 * Exercises the data-set helpers against small in-memory tables of ID and NAME rows. A typical
 * test places the cursor, runs one helper, and then checks two things: the result, and that the
 * helper put back what it borrowed, namely the cursor position, the filter text and switch, and
 * the disabled state of the controls. Row walks go through enumerators that take hold of the table
 * when they are made and let go when they run out or are destroyed. Some tests register services
 * and link classes in process-wide registries, so those registrations outlast the test that made
 * them.
 */
#include "framework/HbClassLists.h"
#include "framework/HbObserver.h"
#include "framework/data/HbADCompDataSet.h"
#include "framework/data/HbBookmarkList.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/MemTable.h"
#include "DataTestTables.h"
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

int CurrentId(TDataSet* ds) { return ds->FieldByName(QStringLiteral("ID"))->AsInteger(); }

// Moves the cursor to the row as a side effect and leaves it there, so callers that care about the
// position set it again afterwards. A failed Locate is reported but does not stop the function,
// and the bookmark is then that of whatever row is current.
TBookmark BookmarkOfId(TDataSet* ds, int id)
{
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(id)));
    return ds->Bookmark();
}

// Reads the ID through the cursor of each row's data set, so the result shows where the table
// really stood during the walk. A temporary passed in is destroyed at the end of the caller's
// statement, which means checks in the next statement see the table after the walk has let go of
// it.
template <class Rows>
QList<int> VisitedIds(Rows&& rows)
{
    QList<int> ids;
    for (const TDataSetItem& row : rows)
        ids << CurrentId(row.Db);
    return ids;
}

// Records the observer messages a notifier sends.
struct MessageLog {
    QStringList messages;
    QList<int> offsets;  // IHbIDGetter value, -1 when the message had no data
    IPtr<IHbObserverListener> listener;
    // The callback captures this, so the log must stay at the same address for as long as the
    // listener is registered. The test using it removes the listener by hand.
    explicit MessageLog(TObject* notifier)
    {
        listener = IPtr<IHbObserverListener>(new THbObserverNotifierImplementor(
            [this](TObject*, TObject*, const QString& message, IInterface* data) {
                messages << message;
                // Each message adds one entry to both lists, so messages[i] and offsets[i] always
                // belong together. Data that does not offer the interface also ends up as -1.
                IPtr<IHbIDGetter> id;
                offsets << (Supports<IHbIDGetter>(data, &id) ? id->GetId() : -1);
            }));
        ObserverListenerAdd(notifier, listener.get());
    }
};

class DataSetRowsTest : public ::testing::Test {
protected:
    // Every test gets a fresh table in which record number and ID agree, so SetRecNo(3) lands on
    // ID 3. That stops being true once a test deletes or filters rows.
    std::unique_ptr<TMemTable> t = MakeIdNameTable({1, 2, 3, 4, 5});
};

} // namespace

// ---------------------------------------------------------------- enumerators

TEST_F(DataSetRowsTest, AllRowsInOrderWithRecNoAndControlsDisabledMeanwhile)
{
    // Starting in the middle makes the final position check meaningful: a walk that forgot to go
    // back would not end on record 3.
    t->SetRecNo(3);
    QList<int> recNos;
    QList<bool> disabled;
    QList<int> ids;
    for (const TDataSetItem& row : DataSetRows(t.get())) {
        EXPECT_EQ(row.Db, t.get());
        recNos << row.RecNo;
        ids << CurrentId(row.Db);
        disabled << t->ControlsDisabled();
    }
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(recNos, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(disabled, (QList<bool>{true, true, true, true, true}));
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(t->RecNo(), 3);
}

TEST(DataSetRows, EmptyDataSetYieldsNothingAndLeavesItAsItWas)
{
    auto t = MakeIdNameTable({});
    int scrolls = 0;
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // four lambdas would have four different types and the braced list could not be deduced.
    for (auto make : {+[](TDataSet* ds) { return VisitedIds(DataSetRows(ds)); },
                      +[](TDataSet* ds) { return VisitedIds(DataSetSelectedRows(ds, nullptr, true)); },
                      +[](TDataSet* ds) { return VisitedIds(DataSetFilteredRows(ds, QString())); },
                      +[](TDataSet* ds) { return VisitedIds(DataSetFilteredRows(ds, QStringLiteral("ID > 0"))); }}) {
        EXPECT_TRUE(make(t.get()).isEmpty());
        EXPECT_FALSE(t->ControlsDisabled());
        // A record number of -1 is how the table reports that it has no current row.
        EXPECT_EQ(t->RecNo(), -1);
        EXPECT_TRUE(t->IsEmpty());
    }
    IPtr<IHbBookmarkList> list(new THbBookmarkList(t.get()));
    // The counter is attached only now, so it sees the scrolls of the following call alone and not
    // those of the four walks above. The list is empty and the flag asks for the current row, but
    // an empty table has none to offer.
    t->AfterScroll = [&](TDataSet*) { ++scrolls; };
    EXPECT_TRUE(VisitedIds(DataSetSelectedRows(t.get(), list, true)).isEmpty());
    EXPECT_EQ(scrolls, 0);  // the current-row enumerator never moves
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST_F(DataSetRowsTest, LeavingTheLoopEarlyPutsTheDataSetBack)
{
    t->SetRecNo(4);
    QList<int> seen;
    // The walk starts at the first row although the cursor was on 4, so two steps give 1 and 2.
    // The break destroys the temporary rows object, and that destruction is what brings the cursor
    // back to 4.
    for (const TDataSetItem& row : DataSetRows(t.get())) {
        seen << CurrentId(row.Db);
        if (seen.size() == 2)
            break;
    }
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(CurrentId(t.get()), 4);
    EXPECT_FALSE(t->ControlsDisabled());

    // an exception inside the loop does the same
    EXPECT_THROW(
        {
            for (const TDataSetItem& row : DataSetFilteredRows(t.get(), QStringLiteral("ID >= 2")))
                if (CurrentId(row.Db) == 3)
                    throw std::runtime_error("stop");
        },
        std::runtime_error);
    // The filtered walk visits 2 and throws at 3. Stack unwinding destroys the enumerator before
    // the exception is caught, so position, controls and filter must all be back by this point.
    EXPECT_EQ(CurrentId(t.get()), 4);
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_FALSE(t->Filtered());
    EXPECT_TRUE(t->Filter().isEmpty());
}

TEST_F(DataSetRowsTest, ExplicitMoveNextFormStopsForGoodAtTheEnd)
{
    t->SetRecNo(2);
    // Held in a named variable, the enumerator outlives the loop. The checks after the loop
    // therefore prove that the MoveNext call returning false does the restoring, not the
    // destructor.
    THbDataSetRows rows = DataSetRows(t.get());
    QList<int> ids;
    while (rows.MoveNext())
        ids << rows.Current().RecNo;
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_FALSE(t->ControlsDisabled());
    // a further step neither moves the data set nor disturbs the controls
    EXPECT_FALSE(rows.MoveNext());
    // Restoring must happen once only: a second round could move the cursor or upset the balance
    // of disable and enable calls.
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST_F(DataSetRowsTest, CurrentRowDeletedDuringTheWalkLeavesThePositionWhereItIs)
{
    // The walk remembers ID 2 as the row to return to, and that is the very row deleted below.
    // With no row left to return to, the cursor stays where the delete put it, on ID 3.
    t->SetRecNo(2);
    for (const TDataSetItem& row : DataSetRows(t.get()))
        if (CurrentId(row.Db) == 2) {
            row.Db->Delete();
            break;
        }
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(CurrentId(t.get()), 3);
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST_F(DataSetRowsTest, BookmarkListVisitsListOrderAndSkipsDeletedRows)
{
    auto* raw = new THbBookmarkList(t.get());
    IPtr<IHbBookmarkList> list(raw);
    // The five entries are IDs 4, 2, 1, a repeated 4 and an empty bookmark. The repeat and the
    // empty one are not added, hence the result of 3. Building the argument also moves the cursor
    // about.
    EXPECT_EQ(list->AddRange({BookmarkOfId(t.get(), 4), BookmarkOfId(t.get(), 2), BookmarkOfId(t.get(), 1),
                              BookmarkOfId(t.get(), 4), TBookmark()}),
              3);
    BookmarkOfId(t.get(), 2);
    // The bookmark of ID 2 is already in the list when its row goes. The remaining rows are 1, 3,
    // 4 and 5, which makes ID 4 the third record.
    t->Delete();
    t->SetRecNo(3);  // ID 4
    // The order is that in which the bookmarks were added, 4 before 1, and not the order of the
    // table. Both ways of asking for the rows must agree on this.
    EXPECT_EQ(VisitedIds(DataSetSelectedRows(t.get(), list, true)), (QList<int>{4, 1}));
    EXPECT_EQ(VisitedIds(list->SelectedRows(false)), (QList<int>{4, 1}));
    EXPECT_EQ(CurrentId(t.get()), 4);
    EXPECT_FALSE(t->ControlsDisabled());
}

// A list held without an interface reference (on the stack, by a plain
// pointer) survives its own SelectedRows.
TEST_F(DataSetRowsTest, SelectedRowsLeavesAnUncountedListAlive)
{
    THbBookmarkList onStack(t.get());
    onStack.AddRange({BookmarkOfId(t.get(), 5), BookmarkOfId(t.get(), 2)});
    {
        IPtr<IHbDataSetEnumeratorFactory> rows = onStack.SelectedRows(false);
        onStack.AddRange({BookmarkOfId(t.get(), 1)});  // not seen by the rows taken before
        EXPECT_EQ(VisitedIds(rows), (QList<int>{5, 2}));
    }
    // The inner scope has released the rows by now. A count of 3 shows that this release neither
    // destroyed the list nor lost the bookmark added in the meantime.
    EXPECT_EQ(onStack.GetCount(), 3);
    EXPECT_EQ(VisitedIds(onStack.SelectedRows(false)), (QList<int>{5, 2, 1}));
    EXPECT_EQ(onStack.GetCount(), 3);
}

TEST_F(DataSetRowsTest, SelectedRowsByKindOfList)
{
    // A missing list and an empty list mean different things: without a list every row is visited,
    // while an empty one yields the current row or nothing, depending on the flag.
    struct Case {
        const char* name;
        bool nilList;
        bool currentIfEmpty;
        QList<int> expected;
    } cases[] = {
        {"nil list: all rows", true, false, {1, 2, 3, 4, 5}},
        {"nil list ignores the flag", true, true, {1, 2, 3, 4, 5}},
        {"empty list, current if empty", false, true, {3}},
        {"empty list, no current", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the row again for every case, because record 3 is both the expected current row and
        // the position that must survive the walk.
        t->SetRecNo(3);
        IPtr<IHbBookmarkList> list;
        if (!c.nilList)
            list = IPtr<IHbBookmarkList>(new THbBookmarkList(t.get()));
        EXPECT_EQ(VisitedIds(DataSetSelectedRows(t.get(), list, c.currentIfEmpty)), c.expected);
        EXPECT_EQ(t->RecNo(), 3);
        EXPECT_FALSE(t->ControlsDisabled());
    }
}

// Creation is eager: the controls are already disabled before anyone asks for a first row. Code
// that holds on to the result without looping keeps them disabled for that long.
TEST_F(DataSetRowsTest, EnumeratorIsMadeWhenTheFunctionIsCalled)
{
    IPtr<IHbDataSetEnumeratorFactory> rows = DataSetSelectedRows(t.get(), nullptr, false);
    EXPECT_TRUE(t->ControlsDisabled());
    EXPECT_EQ(t->RecNo(), 1);
    // Dropping the factory without a single step must undo the disabling too.
    rows.reset();
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST_F(DataSetRowsTest, FilteredRowsRestoreTheFilterState)
{
    t->SetFilter(QStringLiteral("ID < 5"));  // text kept, filtering off
    t->SetRecNo(2);
    // The temporary filter replaces the stored text and is not combined with it. If "ID < 5" took
    // part as well, row 5 would be missing from the result.
    EXPECT_EQ(VisitedIds(DataSetFilteredRows(t.get(), QStringLiteral("ID > 2"))), (QList<int>{3, 4, 5}));
    EXPECT_EQ(t->Filter(), QStringLiteral("ID < 5"));
    EXPECT_FALSE(t->Filtered());
    // A count of 5 shows that the stored text came back without being switched on, since "ID < 5"
    // would leave only 4 rows.
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(CurrentId(t.get()), 2);
    EXPECT_FALSE(t->ControlsDisabled());

    // A filter that matches nothing leaves no current row during the walk, yet the cursor must
    // still find its way back to ID 2.
    EXPECT_TRUE(VisitedIds(DataSetFilteredRows(t.get(), QStringLiteral("ID > 99"))).isEmpty());
    EXPECT_EQ(CurrentId(t.get()), 2);

    t->SetFilter(QString());
    // An empty filter text means no restriction, so all rows are visited.
    EXPECT_EQ(VisitedIds(DataSetFilteredRows(t.get(), QString())), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetRowsTest, FilteredRowsOverAnAlreadyFilteredDataSet)
{
    // With ID 3 hidden, the visible rows are 1, 2, 4 and 5, so the fourth record is ID 5.
    t->SetFilter(QStringLiteral("ID <> 3"));
    t->SetFiltered(true);
    t->SetRecNo(4);  // ID 5
    // Row 3 appears although the active filter hides it, because the walk's own filter takes the
    // place of the old one for the time being.
    EXPECT_EQ(VisitedIds(DataSetFilteredRows(t.get(), QStringLiteral("ID >= 3"))), (QList<int>{3, 4, 5}));
    EXPECT_TRUE(t->Filtered());
    EXPECT_EQ(t->Filter(), QStringLiteral("ID <> 3"));
    EXPECT_EQ(CurrentId(t.get()), 5);
    // Four rows again: the original filter is not only stored but in force.
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(DataSetRowsTest, BadFilterTextLeavesTheDataSetUsable)
{
    t->SetRecNo(3);
    // The exception comes from the call itself, before any loop begins, because the filter is
    // applied while the enumerator is being made. The caller gets no object whose destruction
    // could clean up, so the function must undo its own changes first.
    EXPECT_ANY_THROW(DataSetFilteredRows(t.get(), QStringLiteral("ID >")));
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_FALSE(t->Filtered());
    EXPECT_TRUE(t->Filter().isEmpty());
    EXPECT_EQ(CurrentId(t.get()), 3);
}

// ---------------------------------------------------------------- bookmark list

TEST_F(DataSetRowsTest, BookmarkListSelection)
{
    IPtr<IHbBookmarkList> list(new THbBookmarkList(t.get()));
    t->SetRecNo(2);
    EXPECT_FALSE(list->GetCurrentRowSelected());
    // Selecting an already selected row changes nothing, so the count stays at 1 and a single
    // deselect is enough to empty the list.
    list->SetCurrentRowSelected(true);
    list->SetCurrentRowSelected(true);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_TRUE(list->GetCurrentRowSelected());
    list->SetCurrentRowSelected(false);
    EXPECT_EQ(list->GetCount(), 0);

    t->SetRecNo(4);
    list->SelectAll();
    EXPECT_EQ(list->GetCount(), 5);
    // SelectAll has to visit every row to collect the bookmarks and must return to row 4. This is
    // checked before the next line, whose BookmarkOfId call moves the cursor.
    EXPECT_EQ(t->RecNo(), 4);
    EXPECT_EQ(list->ToArray().first(), BookmarkOfId(t.get(), 1));
    EXPECT_EQ(list->GetDataSet(), t.get());
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    // The list outlives its table here. It must notice the destruction and report null instead of
    // an old pointer.
    t.reset();
    EXPECT_EQ(list->GetDataSet(), nullptr);
}

// ---------------------------------------------------------------- wrapper

TEST_F(DataSetRowsTest, NestedScrollEventDisablingRestoresOnlyAtTheOutermostEnable)
{
    // Starting on the first of five rows, the four Next calls each have a row to move to, so every
    // step would fire the events unless they are disabled. The counters run 1 after the first
    // step, stay at 1 for the two silent steps, then reach 2 and 3.
    int before = 0, after = 0;
    t->BeforeScroll = [&](TDataSet*) { ++before; };
    t->AfterScroll = [&](TDataSet*) { ++after; };
    IPtr<IHbDataSet> w(new THbDataSetIntf(t.get()));

    w->EnableScrollEvents();  // without a disable: nothing
    t->Next();
    EXPECT_EQ(after, 1);

    w->DisableScrollEvents();
    w->DisableScrollEvents();
    t->Next();
    // This balances only one of the two disables, so the following step must still be silent.
    w->EnableScrollEvents();
    t->Next();
    EXPECT_EQ(after, 1);
    // The wrapper silences the events by taking the handler off the table, so the property reads
    // as empty until the outermost enable puts it back.
    EXPECT_FALSE(t->AfterScroll);
    w->EnableScrollEvents();
    t->Next();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    w->EnableScrollEvents();  // one too many: nothing
    t->Prior();
    EXPECT_EQ(after, 3);
}

TEST(DataSetIntf, OperationsBecomeNoOpsWhenTheDataSetIsFreed)
{
    auto t = MakeIdNameTable({1, 2});
    IPtr<IHbDataSet> w(new THbDataSetIntf(t.get()));
    EXPECT_TRUE(w->GetActive());
    w->DisableControls();
    EXPECT_TRUE(w->ControlsDisabled());
    w->EnableControls();
    w->Close();
    EXPECT_FALSE(t->Active());
    w->Open();
    EXPECT_TRUE(t->Active());
    // From here on the wrapper outlives the table. Queries must answer null or false.
    t.reset();
    EXPECT_EQ(w->DataSet(), nullptr);
    EXPECT_FALSE(w->GetActive());
    EXPECT_FALSE(w->ControlsDisabled());
    // These calls have no expectations of their own. They pass if they return without raising or
    // touching the freed table.
    w->Open();
    w->Refresh();
    w->DisableScrollEvents();
    w->EnableScrollEvents();
}

namespace {
// Reports its own destruction through a flag of the test. The flag must outlive the table, because
// the destructor writes to it.
class TWatchedTable : public TMemTable {
public:
    explicit TWatchedTable(bool* destroyed) : FDestroyed(destroyed) {}
    ~TWatchedTable() override { *FDestroyed = true; }

private:
    bool* FDestroyed;
};
} // namespace

TEST(DataSetIntf, OwnedDataSetGoesWithTheWrapper)
{
    bool destroyed = false;
    {
        // Passing true hands the table to the wrapper. The only reference to the wrapper ends with
        // this scope, and the table must go with it.
        IPtr<IHbDataSet> w(new THbDataSetIntf(new TWatchedTable(&destroyed), true));
    }
    EXPECT_TRUE(destroyed);

    destroyed = false;
    // Without ownership the test still has to delete the table after the wrapper is gone.
    auto* t = new TWatchedTable(&destroyed);
    {
        IPtr<IHbDataSet> w(new THbDataSetIntf(t, false));
    }
    EXPECT_FALSE(destroyed);
    delete t;
}

// ---------------------------------------------------------------- current-record store

namespace {
// One store bound to one table. The store is reference counted and kept alive by intf, so the raw
// pointer must not be deleted. Members are destroyed in reverse order, which releases the store
// before the table it points to.
struct StoreFixture {
    std::unique_ptr<TMemTable> t;
    THbDataSetStoreCurrRec* store = new THbDataSetStoreCurrRec;
    IPtr<IHbDataSetCurrRecStore> intf{store};
    explicit StoreFixture(const QList<int>& ids) : t(MakeIdNameTable(ids)) { store->SetDataSet(t.get()); }
};
} // namespace

// Picks the row to go to once the current one is deleted: the next row if there is one, otherwise
// the prior one, and nothing if the row stands alone.
TEST(CurrRecStore, SaveNextRecIdKeepsTheNeighbour)
{
    struct Case {
        const char* name;
        QList<int> ids;
        int recNo;
        Variant expected;  // Empty: nothing saved
    } cases[] = {
        {"one row", {7}, 1, Variant()},
        {"last row: the prior one", {1, 2, 3}, 3, Variant(2)},
        {"first row: the next one", {1, 2, 3}, 1, Variant(2)},
        {"middle row: the next one", {1, 2, 3}, 2, Variant(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f(c.ids);
        f.t->SetRecNo(c.recNo);
        // Empty key names make the store take the key fields from the data set itself, which is
        // why the check below finds "ID".
        f.store->SaveNextRecId(QString());
        EXPECT_EQ(f.store->CurrRec().IsEmpty(), c.expected.IsEmpty());
        if (!c.expected.IsEmpty()) {
            EXPECT_EQ(f.store->CurrRec().ToInt(), c.expected.ToInt());
            EXPECT_EQ(f.store->MoveMode(), mtName);
            EXPECT_EQ(f.store->CurrKeyFieldNames(), QStringLiteral("ID"));
        } else {
            EXPECT_EQ(f.store->MoveMode(), mtNone);
        }
        // Finding the neighbour means looking at another row, so the cursor and the controls must
        // be back as they were.
        EXPECT_EQ(f.t->RecNo(), c.recNo);
        EXPECT_FALSE(f.t->ControlsDisabled());
    }
}

TEST(CurrRecStore, RestoreByKeysAfterDeletingTheRow)
{
    StoreFixture f({1, 2, 3, 4});
    f.t->SetRecNo(2);
    // On ID 2 the saved neighbour is 3. The row is then deleted and the cursor sent to ID 1, so
    // arriving at 3 can only come from the saved key.
    f.intf->SaveNextRecId(QStringLiteral("ID"));
    f.t->Delete();
    f.t->First();
    EXPECT_TRUE(f.intf->RestoreCurRec(true));
    EXPECT_EQ(CurrentId(f.t.get()), 3);
    // Passing true to the restore makes the store forget what it saved. The second half of the
    // test passes false and finds the saved mode still there, even though that restore failed.
    EXPECT_EQ(f.store->MoveMode(), mtNone);

    // the saved row is gone: locate fails
    f.intf->SaveCurRec(mtName, QStringLiteral("ID;NAME"));
    // Two key fields make the saved value an array of two values, where a single key gives a plain
    // value.
    EXPECT_TRUE(f.store->CurrRec().IsArray());
    f.t->Delete();
    EXPECT_FALSE(f.intf->RestoreCurRec(false));
    EXPECT_EQ(f.store->MoveMode(), mtName);
}

TEST(CurrRecStore, RestoreByNumberAfterRefresh)
{
    StoreFixture f({1, 2, 3, 4, 5});
    f.t->SetRecNo(3);
    f.intf->SaveCurRec(mtNumber, QString());
    // The number saved is the count of rows before the current one: record 3 is saved as 2, and
    // restoring means going 2 rows on from the first.
    EXPECT_EQ(f.store->CurrRec().ToInt(), 2);
    f.t->Refresh();
    f.t->First();
    EXPECT_TRUE(f.intf->RestoreCurRec(false));
    EXPECT_EQ(f.t->RecNo(), 3);

    // fewer rows than the saved number reaches
    f.t->SetRecNo(5);
    // Record 5 is saved as 4. After two deletions three rows are left, so the largest distance
    // from the first row is 2 and the restore fails. The saved state is cleared all the same, as
    // the argument asks.
    f.intf->SaveCurRec(mtNumber, QString());
    f.t->Last();
    f.t->Delete();
    f.t->Last();
    f.t->Delete();
    f.t->First();
    EXPECT_FALSE(f.intf->RestoreCurRec(true));
    EXPECT_EQ(f.store->MoveMode(), mtNone);
}

TEST(CurrRecStore, NothingSavedOrNothingToRestore)
{
    StoreFixture f({1, 2});
    // Having nothing to restore counts as success.
    EXPECT_TRUE(f.intf->RestoreCurRec(true));  // nothing saved

    // no key names given and no key fields
    f.t->FieldByName(QStringLiteral("ID"))->SetProviderFlags({pfInWhere});
    try {
        f.intf->SaveCurRec(mtName, QString());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak nazw pól z kluczami"));
    }

    f.intf->SaveCurRec(mtName, QStringLiteral("NAME"));
    f.t->Close();
    // On a closed table the restore reports success without trying, and it keeps the saved key
    // despite the true argument. The key can still be used after the table is opened again.
    EXPECT_TRUE(f.intf->RestoreCurRec(true));
    EXPECT_EQ(f.store->MoveMode(), mtName);  // no restore was attempted
    // Saving on a closed table stores no position and also drops the NAME value saved above.
    f.intf->SaveCurRec(mtNumber, QString());
    EXPECT_TRUE(f.store->CurrRec().IsEmpty());
}

// ---------------------------------------------------------------- row functions

TEST_F(DataSetRowsTest, DeleteRowsWithoutFilterEmptiesAndKeepsFiltering)
{
    // The text is stored but not switched on. It matches no row, so if the delete were to activate
    // it, nothing would be removed and the table would not end up empty.
    t->SetFilter(QStringLiteral("ID > 100"));
    DataSetDeleteRows(t.get(), QString());
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_FALSE(t->Filtered());
    EXPECT_EQ(t->Filter(), QStringLiteral("ID > 100"));
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST_F(DataSetRowsTest, DeleteRowsWithFilterGoesBackToTheRow)
{
    t->SetRecNo(2);
    // The delete works under a temporary filter that hides ID 2, the row it must come back to.
    // Rows 4 and 5 go, and the cursor returns only after the filter is lifted.
    DataSetDeleteRows(t.get(), QStringLiteral("ID >= 4"));
    EXPECT_EQ(VisitedIds(DataSetRows(t.get())), (QList<int>{1, 2, 3}));
    EXPECT_EQ(CurrentId(t.get()), 2);
    EXPECT_FALSE(t->Filtered());
    EXPECT_TRUE(t->Filter().isEmpty());
}

TEST_F(DataSetRowsTest, DeleteRowsFailureUndoesFilterAndControls)
{
    t->SetRecNo(1);
    int deletes = 0;
    // The filter leaves rows 3, 4 and 5. The first delete goes through and the second is refused,
    // so 4 of the 5 rows remain: the failure undoes the filter and the disabled controls, but not
    // the deletion already made.
    t->BeforeDelete = [&](TDataSet*) {
        if (++deletes == 2)
            throw EDatabaseError(QStringLiteral("refused"));
    };
    EXPECT_THROW(DataSetDeleteRows(t.get(), QStringLiteral("ID >= 3")), EDatabaseError);
    EXPECT_FALSE(t->Filtered());
    EXPECT_TRUE(t->Filter().isEmpty());
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(CurrentId(t.get()), 1);
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST(DataSetFunctions, CopyFieldValuesByMapping)
{
    TMemTable src, dst;
    for (TMemTable* m : {&src, &dst}) {
        m->FieldDefs().Add(QStringLiteral("A"), ftString, 10);
        m->FieldDefs().Add(QStringLiteral("B"), ftString, 10);
        m->FieldDefs().Add(QStringLiteral("C"), ftInteger);
        m->CreateDataSet();
    }
    src.AppendRecord({Variant(QStringLiteral("a")), Variant(QStringLiteral("b")), Variant::Null()});
    dst.Append();
    // Gives C a value first, so the test can tell a copied null from a field that was simply left
    // alone.
    dst.FieldByName(QStringLiteral("C"))->SetAsInteger(9);
    // In "A=B" the left name is the destination field and the right one the source, so A receives
    // "b". A bare name such as "C" stands for the same field on both sides.
    DataSetCopyFieldValues(&dst, &src, {QStringLiteral("A=B"), QStringLiteral("C")});
    EXPECT_EQ(dst.FieldByName(QStringLiteral("A"))->AsString(), QStringLiteral("b"));
    EXPECT_TRUE(dst.FieldByName(QStringLiteral("C"))->IsNull());
    EXPECT_TRUE(dst.FieldByName(QStringLiteral("B"))->IsNull());
    // A source field that does not exist raises an error and is not skipped.
    EXPECT_THROW(DataSetCopyFieldValues(&dst, &src, {QStringLiteral("A=X")}), EDatabaseError);
}

TEST(DataSetFunctions, PostFieldValueCancelsOnFailure)
{
    auto t = MakeIdNameTable({1});
    TField* id = t->FieldByName(QStringLiteral("ID"));
    // Does the whole cycle of editing, setting and posting, so the table is back in browse state
    // when the call returns.
    DataSetPostFieldValue(t.get(), id, Variant(5));
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(id->AsInteger(), 5);
    // "abc" cannot become an integer. The edit must be cancelled before the exception leaves,
    // otherwise the table would stay in edit state; the value 5 posted before remains.
    EXPECT_ANY_THROW(DataSetPostFieldValue(t.get(), id, Variant(QStringLiteral("abc"))));
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(id->AsInteger(), 5);
}

TEST(DataSetFunctions, StatesAndEditingHelpers)
{
    auto t = MakeIdNameTable({1});
    EXPECT_FALSE(DataSetIsEditing(t.get()));
    EXPECT_TRUE(DataSetStateIn(t.get(), {dsBrowse, dsEdit}));
    EXPECT_FALSE(DataSetStateIn(t.get(), {dsEdit, dsInsert}));
    DataSetEditIfNotEditing(t.get());
    EXPECT_EQ(t->State(), dsEdit);
    // The second call finds the table already editing and must leave that edit running.
    DataSetEditIfNotEditing(t.get());
    t->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("x"));
    DataSetPostIfEditing(t.get());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("x"));
    DataSetEditIfNotEditing(t.get());
    t->FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("y"));
    // Cancelling throws away "y", so the posted "x" is read again.
    DataSetCancelIfEditing(t.get());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("x"));
    DataSetPostIfEditing(t.get());  // browsing: nothing
    EXPECT_EQ(t->State(), dsBrowse);
}

TEST(DataSetFunctions, KeyFieldsAndFieldTests)
{
    auto t = MakeIdNameTable({1});
    // ID is a key field already, so the key now has two fields, listed in table order and joined
    // by a semicolon.
    t->FieldByName(QStringLiteral("NAME"))->SetProviderFlags({pfInKey});
    EXPECT_EQ(DataSetKeyFieldNames(t.get()), QStringLiteral("ID;NAME"));
    QStringList list{QStringLiteral("X")};
    // The names are added to the end of the list. Entries the caller already had, here "X", are
    // kept.
    DataSetKeyFieldsList(t.get(), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("X"), QStringLiteral("ID"), QStringLiteral("NAME")}));
    for (TField* f : t->FieldList())
        f->SetProviderFlags({});
    EXPECT_TRUE(DataSetKeyFieldNames(t.get()).isEmpty());

    struct Case {
        TFieldType type;
        bool integer;
    } cases[] = {{ftSmallint, true}, {ftInteger, true}, {ftWord, true},     {ftAutoInc, true},
                 {ftLargeint, true}, {ftLongWord, true}, {ftShortint, true}, {ftByte, true},
                 {ftFloat, false},   {ftString, false},  {ftBCD, false},     {ftBoolean, false}};
    for (const Case& c : cases) {
        // A bare field without a data set is enough, since the answer depends only on its data
        // type.
        TField f;
        f.SetDataType(c.type);
        EXPECT_EQ(FieldIsInteger(&f), c.integer) << FieldTypeName(c.type).toStdString();
    }
    EXPECT_TRUE(FieldAsIntegerPositive(t->FieldByName(QStringLiteral("ID"))));
}

TEST(DataSetFunctions, DisplayTextArgsAndMissingFields)
{
    auto t = MakeIdNameTable({1});
    QStringList texts{QStringLiteral("old")};
    QList<Variant> args;
    // Unlike the key field list above, the output lists are replaced, so "old" disappears. Texts
    // and values follow the order of the names asked for, NAME before ID, and not the order of the
    // fields in the table.
    DataSetFieldsDisplayTextArgs(t.get(), {QStringLiteral("NAME"), QStringLiteral("ID")}, texts, args);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("N1"), QStringLiteral("1")}));
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0].ToString(), QStringLiteral("N1"));
    DataSetFieldsDisplayTextArgs(t.get(), {}, texts, args);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(args.isEmpty());

    TMemTable m;
    m.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    m.FieldDefs().Add(QStringLiteral("B"), ftString, 5);
    // A has a field object before the call and B has only a definition. The call must keep the
    // existing object, which the pointer comparison below checks, and create one for B alone.
    auto* a = new TIntegerField(&m);
    a->SetFieldName(QStringLiteral("A"));
    a->SetDataSet(&m);
    DataSetCreateMissingFields(&m);
    ASSERT_EQ(m.FieldCount(), 2);
    EXPECT_EQ(m.Fields(0), a);
    EXPECT_EQ(m.Fields(1)->FieldName(), QStringLiteral("B"));
    EXPECT_EQ(m.Fields(1)->DataType(), ftString);
}

namespace {
struct TPlainLink : TDataLink {};
struct TRegisteredLink : TDataLink {};
// Derives from the registered class without being registered itself, to show that registration
// covers the exact class only.
struct TRegisteredLinkChild : TRegisteredLink {};
// Never registered, but it declares itself visual, which is the second way for a link to count.
struct TVisualLink : TDataLink {
    bool IsVisualControl() const override { return true; }
};
} // namespace

TEST(DataSetFunctions, VisualControlsByLinkClass)
{
    RegisterVisualDataLinkClass<TRegisteredLink>();
    struct Case {
        const char* name;
        std::function<TDataLink*()> make;
        bool expected;
    } cases[] = {
        {"plain link", [] { return new TPlainLink; }, false},
        {"registered class", [] { return new TRegisteredLink; }, true},
        {"descendant of a registered class", [] { return new TRegisteredLinkChild; }, false},
        {"link that is a visual control", [] { return new TVisualLink; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = MakeIdNameTable({1});
        TDataSource* src = CreateDataSource(t.get(), nullptr);
        std::unique_ptr<TDataSource> srcOwner(src);
        std::unique_ptr<TDataLink> link(c.make());
        link->SetDataSource(src);
        EXPECT_EQ(DataSetHasVisualControls(t.get()), c.expected);
        // The link is still attached here. Closing the table alone is enough to make the answer
        // false.
        t->Close();
        EXPECT_FALSE(DataSetHasVisualControls(t.get()));
        // Detaches the link before its data source and then the table are destroyed.
        link.reset();
    }
    // A missing data source and one without a data set both count as empty.
    EXPECT_TRUE(DataSourceIsEmpty(nullptr));
    TDataSource detached;
    EXPECT_TRUE(DataSourceIsEmpty(&detached));
}

TEST(DataSetFunctions, RecordPositionNotifications)
{
    auto t = MakeIdNameTable({1});
    MessageLog log(t.get());
    // An offset of 0 is sent as a message without data and is logged as -1. An offset of 3 travels
    // along as the ID, and the end message carries nothing.
    DataSetRecordPosUpdateBegin(t.get(), 0);
    DataSetRecordPosUpdateBegin(t.get(), 3);
    DataSetRecordPosUpdateEnd(t.get());
    EXPECT_EQ(log.messages, (QStringList{QStringLiteral("RECORD_POS_UPDATE_BEGIN"),
                                         QStringLiteral("RECORD_POS_UPDATE_BEGIN"),
                                         QStringLiteral("RECORD_POS_UPDATE_END")}));
    EXPECT_EQ(log.offsets, (QList<int>{-1, 3, -1}));
    // The log is destroyed before the table, so the listener that points into it has to be taken
    // off first.
    ObserverListenerRemove(t.get(), log.listener.get());
}

TEST(DataSetFunctions, ContainerOfTheOwner)
{
    // The owner is a plain component and no data-set container. Looking for one gives an empty
    // result, while demanding one raises an exception.
    TComponent owner;
    auto* t = new TMemTable(&owner);
    EXPECT_FALSE(FindDataSetContainer(t));
    try {
        GetDataSetContainer(t);
        FAIL() << "no exception";
    } catch (const EContainerNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kontenera zbiorów danych."));
    }
    IPtr<IHbDataSetParameterizable> params;
    // A null data set is answered with false, just like one that lacks the interface.
    EXPECT_FALSE(SupportsDataSetParameterizable(nullptr, params));
    EXPECT_FALSE(SupportsDataSetParameterizable(t, params));
    IPtr<IHbDataSetMacros> macros;
    EXPECT_FALSE(SupportsDataSetMacros(t, macros));
}

// ---------------------------------------------------------------- local sort

namespace {
// Shares only the TDataSet base with TMemTable, so a registration for TMemTable does not cover it.
// Its class name appears in the error text checked further down.
class TOtherDataSet : public TDataSet {
    HB_CLASS(TOtherDataSet, TDataSet)
};

// A factory that can be told apart by its name. It never makes an adapter, because the registry
// tests only check which factory is found. The three forwarding methods send the interface calls
// to the counting implementation of TInterfacedObject.
class TNamedFactory : public TInterfacedObject, public virtual IHbDataSetLocalSortAdapterFactory {
public:
    explicit TNamedFactory(QString name) : Name(std::move(name)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbDataSetLocalSortAdapter> CreateSupport(TDataSet*) override { return nullptr; }
    QString Name;
};

QString FactoryName(const IPtr<IHbDataSetLocalSortAdapterFactory>& f)
{
    // The interface is a virtual base, so a static_cast down to the class would not compile.
    // Expects an empty pointer or a TNamedFactory.
    return f ? dynamic_cast<TNamedFactory*>(f.get())->Name : QStringLiteral("nil");
}
} // namespace

TEST(LocalSortRegistry, LatestCoveringRegistrationWins)
{
    // A registry of its own, so these registrations do not reach the one shared through the
    // container.
    IPtr<IHbDataSetLocalSortAdaptersRegistry> r(new THbDataSetLocalSortAdaptersRegistry);
    TMemTable mem;
    TOtherDataSet other;
    EXPECT_EQ(FactoryName(r->Find(&mem)), QStringLiteral("nil"));
    r->Add(TMemTable::StaticClass(), IPtr<IHbDataSetLocalSortAdapterFactory>(new TNamedFactory("mem")));
    EXPECT_EQ(FactoryName(r->Find(&mem)), QStringLiteral("mem"));
    EXPECT_EQ(FactoryName(r->Find(&other)), QStringLiteral("nil"));
    // a later registration for the base class wins over the descendant's
    r->Add(TDataSet::StaticClass(), IPtr<IHbDataSetLocalSortAdapterFactory>(new TNamedFactory("base")));
    EXPECT_EQ(FactoryName(r->Find(&mem)), QStringLiteral("base"));
    EXPECT_EQ(FactoryName(r->Find(&other)), QStringLiteral("base"));
    // registering the same class again replaces it and makes it the latest
    r->Add(TMemTable::StaticClass(), IPtr<IHbDataSetLocalSortAdapterFactory>(new TNamedFactory("mem2")));
    EXPECT_EQ(FactoryName(r->Find(&mem)), QStringLiteral("mem2"));
    EXPECT_EQ(FactoryName(r->Find(nullptr)), QStringLiteral("nil"));
}

TEST(LocalSortRegistry, ContainerServicesAndMemTableAdapter)
{
    TContainer& c = GlobalContainer();
    RegisterHbDBUtilsServices(c);
    // The registry is shared, so two requests give the same object. The store below holds the
    // saved position of one user and is therefore made anew for each request.
    EXPECT_EQ(c.Resolve<IHbDataSetLocalSortAdaptersRegistry>(), c.Resolve<IHbDataSetLocalSortAdaptersRegistry>());
    EXPECT_FALSE(c.Resolve<IHbDataSetCurrRecStore>() == c.Resolve<IHbDataSetCurrRecStore>());

    // This part depends on order: it needs a registry with no entry that covers this class. The
    // registration further down covers it, after which the same call succeeds.
    TOtherDataSet other;
    try {
        GetDataSetLocalSortAdapter(&other);
        FAIL() << "no exception";
    } catch (const EItemNotFound& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Nie znaleziono serwisu obsługującego sortowanie lokalne dla zbioru danych klasy: "
                                 "TOtherDataSet"));
    }

    THbFDDataSetLocalSortAdapterFactory::Register();
    auto t = MakeIdNameTable({});
    // The third column is added to the definitions, so the table has to be closed and created
    // again before it can take rows with three values.
    t->FieldDefs().Add(QStringLiteral("Date"), ftInteger);
    t->Close();
    t->CreateDataSet();
    t->AppendRecord({Variant(1), Variant(QStringLiteral("b")), Variant(1)});
    t->AppendRecord({Variant(2), Variant(QStringLiteral("A")), Variant(2)});
    t->AppendRecord({Variant(3), Variant(QStringLiteral("a")), Variant(3)});
    IPtr<IHbDataSetLocalSortAdapter> a = GetDataSetLocalSortAdapter(t.get());

    // Each step adds one sort field. D marks descending and N ignoring case, in that order, and a
    // field with neither has no suffix. Fields are joined by semicolons: adding Date descending
    // without case after NAME gives "NAME;Date:DN".
    struct Step {
        const char* field;
        bool descending, caseSensitive, clearFirst;
        const char* expected;
    } steps[] = {
        {"NAME", false, true, true, "NAME"},
        {"Date", true, false, false, "NAME;Date:DN"},
        {"NAME", false, false, true, "NAME:N"},
        {"Date", true, true, false, "NAME:N;Date:D"},
    };
    for (const Step& s : steps) {
        if (s.clearFirst)
            a->Clear();
        a->Add(QString::fromLatin1(s.field), s.descending, s.caseSensitive);
        EXPECT_EQ(a->GetIndexFieldNames(), QString::fromLatin1(s.expected));
    }
    // the table sorts by it: "A"/"a" tie without case, then Date descending
    EXPECT_EQ(VisitedIds(DataSetRows(t.get())), (QList<int>{3, 2, 1}));
    a->SetIndexFieldNames(QStringLiteral("ID:D"));
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("ID:D"));

    // The adapter outlives its table. Adding a field then has no effect, and the index text reads
    // as empty.
    t.reset();
    a->Add(QStringLiteral("NAME"), false, true);
    EXPECT_TRUE(a->GetIndexFieldNames().isEmpty());

    // every data set of the data layer sorts locally, whatever its kind
    IPtr<IHbDataSetLocalSortAdapter> forOther = GetDataSetLocalSortAdapter(&other);
    forOther->Add(QStringLiteral("X"), true, true);
    EXPECT_EQ(other.IndexFieldNames(), QStringLiteral("X:D"));
    THbFDDataSetLocalSortAdapterFactory f;
    EXPECT_THROW(f.CreateSupport(nullptr), EInvalidCast);
}

// ---------------------------------------------------------------- instance reference

namespace {
// Counts the notifications so that the test can see which operations cause one.
class TCountingReference : public THbDataSetInstanceReferenceBase {
public:
    int Changes = 0;

protected:
    void InstanceChanged() override { ++Changes; }
};
} // namespace

TEST(InstanceReference, FollowsTheHeldDataSetOnly)
{
    auto* ref = new TCountingReference;
    // Holds the counted reference that keeps the object alive. The raw pointer is there only for
    // access to the class's own members.
    IPtr<IInterface> keep(static_cast<IInterface*>(ref));
    auto a = MakeIdNameTable({1});
    auto b = MakeIdNameTable({2});
    TDataSet* got = nullptr;
    EXPECT_FALSE(ref->TryGetInstance(got));
    ref->SetInstance(a.get());
    EXPECT_EQ(ref->Changes, 0);  // nothing was held before
    // A change is reported when a held data set is given up. Filling an empty reference reports
    // nothing, so the count is 0 after the first call and 1 after this one.
    ref->SetInstance(b.get());
    EXPECT_EQ(ref->Changes, 1);
    // The reference moved on to the second table, so destroying the first must neither clear it
    // nor raise the count.
    a.reset();  // no longer watched
    EXPECT_TRUE(ref->TryGetInstance(got));
    EXPECT_EQ(got, b.get());
    b.reset();
    EXPECT_FALSE(ref->TryGetInstance(got));
    EXPECT_EQ(ref->Changes, 2);

    // Release gives up the test's ownership, and DestroyInstance then frees the table. Filling the
    // empty reference again adds nothing, so only the destruction takes the count from 2 to 3.
    ref->SetInstance(MakeIdNameTable({3}).release());
    ref->DestroyInstance();
    EXPECT_FALSE(ref->TryGetInstance(got));
    EXPECT_EQ(ref->Changes, 3);
}

TEST(DataSetRows, InactiveDataSetRaisesAndLeavesControlsEnabled)
{
    auto t = MakeIdNameTable({1, 2});
    t->Close();
    // Raised by the call itself, with no loop involved, so the controls have to be left enabled by
    // the function.
    EXPECT_THROW(DataSetRows(t.get()), EDatabaseError);
    EXPECT_FALSE(t->ControlsDisabled());
}

TEST(DataSetFunctions, GetTextEventByFieldName)
{
    auto t = MakeIdNameTable({1});
    // An unknown field name gives false and raises nothing.
    EXPECT_FALSE(DataSetSetGetTextEvent(t.get(), QStringLiteral("NOPE"), nullptr));
    // The lower-case name still finds the NAME field, as the lookup ignores case.
    EXPECT_TRUE(DataSetSetGetTextEvent(t.get(), QStringLiteral("name"),
                                       [](TField*, QString& text, bool) { text = QStringLiteral("<hidden>"); }));
    EXPECT_EQ(t->FieldByName(QStringLiteral("NAME"))->DisplayText(), QStringLiteral("<hidden>"));
}

namespace {

// Records the data events that reach a data source's links.
class TEventLog : public TDataLink {
public:
    QList<QPair<TDataEvent, intptr_t>> events;

protected:
    // Notes the event before passing it on, so the link goes on behaving like an ordinary one
    // while the log keeps the order of arrival.
    void DataEvent(TDataEvent event, intptr_t info) override
    {
        events.append({event, info});
        TDataLink::DataEvent(event, info);
    }
};

// A handler that accepts the errors whose message contains its word and
// notes that it was asked.
class TWordHandler : public THbDbExceptionHandlerBase {
public:
    TWordHandler(QString word, QStringList* asked) : FWord(std::move(word)), FAsked(asked) {}
    using THbDbExceptionHandlerBase::Handle;
    bool Handle(TDataSet*, const EDatabaseError& error, TUpdateKind kind, TUpdateAction& action) override
    {
        *FAsked << FWord;
        // The tests call the group with an error and a data set only, so these two checks pin the
        // update kind and action that a handler is given by default.
        EXPECT_EQ(kind, ukModify);
        EXPECT_EQ(action, uaFail);
        // The match is a substring test, so a handler for "lock" would also accept "deadlock".
        return error.Message().contains(FWord);
    }

private:
    QString FWord;
    QStringList* FAsked;
};

} // namespace

// While controls are enabled the event goes to the data sources as given;
// while they are disabled it goes out only as the one "disabled state change"
// that the pending enable-event asks for, and the enable-event then becomes a
// layout change.
TEST(DataSetFunctions, NotifyUpdateStateFollowsThePendingEnableEvent)
{
    auto t = MakeIdNameTable({1, 2});
    TDataSource source;
    source.SetDataSet(t.get());
    TEventLog log;
    log.SetDataSource(&source);

    DataSetNotifyUpdateState(t.get(), deLayoutChange, 5);
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_EQ(log.events[0], qMakePair(deLayoutChange, intptr_t(5)));
    log.events.clear();

    t->DisableControls();
    DataSetNotifyUpdateState(t.get(), deUpdateState, 0);  // active, pending data-set change: nothing
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(t->EnableEvent(), deDataSetChange);

    // With a layout change pending, the same call gets through. It does not arrive as the event
    // passed in but as a disabled state change with info 1.
    t->SetEnableEvent(deLayoutChange);
    DataSetNotifyUpdateState(t.get(), deUpdateState, 0);
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_EQ(log.events[0], qMakePair(deDisabledStateChange, intptr_t(1)));
    EXPECT_EQ(t->EnableEvent(), deLayoutChange);
    log.events.clear();

    t->EnableControls();  // the pending event goes out when controls come back
    ASSERT_FALSE(log.events.isEmpty());
    EXPECT_EQ(log.events.last().first, deLayoutChange);

    // closed while disabled with a data-set change pending
    t->DisableControls();
    t->Close();
    DataSetNotifyUpdateState(t.get(), deUpdateState, 0);
    // The same pending data-set change held the event back while the table was open. With the
    // table closed it does not, and the pending event becomes a layout change.
    EXPECT_EQ(t->EnableEvent(), deLayoutChange);
    t->SetEnableEvent(deLayoutChange);
    t->EnableControls();
    // the next outermost disable starts again from a data-set change
    t->DisableControls();
    EXPECT_EQ(t->EnableEvent(), deDataSetChange);
    t->EnableControls();
    log.SetDataSource(nullptr);
}

// The group asks its handlers from the last added to the first and stops at
// the first that accepts; Execute swallows an accepted database error and
// lets every other exception through unchanged.
TEST(DbExceptionHandlers, GroupAsksLastAddedFirstAndExecuteSwallowsAccepted)
{
    QStringList asked;
    IPtr<IHbDbExceptionHandlerGroup> group(new THbDbExceptionHandlerGroup);
    // The words overlap on purpose. A "deadlock" error also suits the "lock" handler, so the
    // recorded order shows whether the search stopped at "deadlock" before getting there.
    group->Add(IPtr<IHbDbExceptionHandler>(new TWordHandler(QStringLiteral("lock"), &asked)));
    group->Add(IPtr<IHbDbExceptionHandler>(new TWordHandler(QStringLiteral("deadlock"), &asked)));
    group->Add(IPtr<IHbDbExceptionHandler>(new TWordHandler(QStringLiteral("key"), &asked)));
    EXPECT_EQ(group->GetCount(), 3);

    EXPECT_TRUE(group->Handle(EDatabaseError(QStringLiteral("deadlock")), nullptr));
    EXPECT_EQ(asked, (QStringList{"key", "deadlock"}));
    asked.clear();
    // No word matches, so all three handlers are asked and the error counts as not handled.
    EXPECT_FALSE(group->Handle(EDatabaseError(QStringLiteral("overflow")), nullptr));
    EXPECT_EQ(asked, (QStringList{"key", "deadlock", "lock"}));

    bool ran = false;
    EXPECT_NO_THROW(group->Execute([&] { ran = true; throw EDatabaseError(QStringLiteral("lock conflict")); }, nullptr));
    EXPECT_TRUE(ran);
    EXPECT_THROW(group->Execute([] { throw EDatabaseError(QStringLiteral("overflow")); }, nullptr), EDatabaseError);
    // The message would suit the "lock" handler, but the exception is no database error, so the
    // handlers have no say in it.
    EXPECT_THROW(group->Execute([] { throw Exception(QStringLiteral("lock")); }, nullptr), Exception);
    EXPECT_NO_THROW(group->Execute([] {}, nullptr));

    group->Clear();
    EXPECT_EQ(group->GetCount(), 0);
    // An empty group accepts nothing.
    EXPECT_FALSE(group->Handle(EDatabaseError(QStringLiteral("lock")), nullptr));

    TContainer& c = GlobalContainer();
    // The sort registry test makes the same call on the same global container, so registering the
    // services a second time has to work.
    RegisterHbDBUtilsServices(c);
    IPtr<IHbDbExceptionHandlerGroup> a = c.Resolve<IHbDbExceptionHandlerGroup>();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a == c.Resolve<IHbDbExceptionHandlerGroup>());  // a new group per request
}
