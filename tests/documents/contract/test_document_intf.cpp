/*
 * Checks the basic pieces that documents are built from: checksums chained through a seed, rows
 * that are found by id and announce their changes, and object lists that keep order, own their
 * items and report what happens to them. The list tests build on the rows, since automatic
 * numbering reacts to a row being added to a list. The last part checks how a loader id depends on
 * the open mode, and that a container keeps two repository interfaces apart although they share an
 * identifier. The tests use their own local objects and need no set-up from one another.
 */
#include "documents/contract/uDocumentIntf.h"
#include <gtest/gtest.h>

namespace {

// Touch gives the tests a way to call the inherited Changed with names of their choice, without
// needing a real property behind them.
class TRow : public TStructPointerIdData {
    HB_CLASS(TRow, TStructPointerIdData)
public:
    void Touch(const QStringList& names) { Changed(names); }
};

TEST(DocumentIntf, CheckSumOverloadsFeedTheDocumentedBytes)
{
    THbCheckSumCRC32 sum;
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // This is the well-known check value of CRC-32C (Castagnoli) for the digits 1 to 9. The common
    // zip CRC-32 gives 0xCBF43926 for them, so the two polynomials must not be swapped.
    EXPECT_EQ(sum.Calc(digits, 9, 0), 0xE3069283u);
    EXPECT_EQ(sum.Calc(QByteArray("123456789"), 0), 0xE3069283u);
    // Empty input gives the seed back unchanged, so an empty field in a chain has no effect on the
    // sum.
    EXPECT_EQ(sum.Calc(QString(), 42), 42u);
    EXPECT_EQ(sum.Calc(QByteArray(), 42), 42u);
    // "A" as UTF-16: 41 00
    const uint8_t a[] = {0x41, 0x00};
    EXPECT_EQ(sum.Calc(QStringLiteral("A"), 7), sum.Calc(a, 2, 7));
    const uint8_t i32[] = {0x04, 0x03, 0x02, 0x01};
    // Integers go in with the lowest byte first: 0x01020304 is fed as 04 03 02 01.
    EXPECT_EQ(sum.Calc(int32_t(0x01020304), 0), sum.Calc(i32, 4, 0));
    const uint8_t i64[] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(sum.Calc(int64_t(0x0102030405060708), 0), sum.Calc(i64, 8, 0));
    const uint8_t one = 1;
    EXPECT_EQ(sum.Calc(true, 0), sum.Calc(&one, 1, 0));
    double d = 1.5;
    // A double is fed as its eight bytes in memory, and a TDateTime gives the same sum as the
    // double it was made from.
    EXPECT_EQ(sum.Calc(1.5, 0), sum.Calc(&d, 8, 0));
    EXPECT_EQ(sum.Calc(TDateTime(1.5), 0), sum.Calc(1.5, 0));
    // chained calls are one CRC over all the bytes
    EXPECT_EQ(sum.Calc(QByteArray("6789"), sum.Calc(QByteArray("12345"), 0)), 0xE3069283u);
}

TEST(DocumentIntf, RowsRaiseEachNameAtOnceAndCopyOnlyTheOrder)
{
    TRow a, b;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(TStructPointerIdData::FindById(a.Id()), &a);
    EXPECT_EQ(TStructPointerIdData::FindById(0), nullptr);
    QStringList raised;
    a.OnPropertyChanged.Add([&](TObject*, const QString& n) { raised.append(n); });
    a.BeginUpdate();
    a.Touch({"One", "Two"});
    EXPECT_EQ(raised, (QStringList{"One", "Two"}));  // also inside a batch
    a.EndUpdate();
    a.SetOrderId(5);
    // Copies the order number 5, while b keeps the id under which it can be found.
    b.Assign(&a);
    EXPECT_EQ(b.OrderId(), 5);
    EXPECT_NE(b.Id(), a.Id());
    uintptr_t gone;
    {
        TRow c;
        // The number is kept after the row is gone, to show that destruction takes the row out of
        // the look-up.
        gone = c.Id();
    }
    EXPECT_EQ(TStructPointerIdData::FindById(gone), nullptr);
}

TEST(DocumentIntf, SetRecordOrderIdNumbersOnlyAddedZeroRows)
{
    TObjectList<TRow> list;
    TDocumentStructData::AttachRecordOrderId(list);
    auto* first = new TRow;
    list.Add(first);
    EXPECT_EQ(first->OrderId(), 1);
    auto* kept = new TRow;
    kept->SetOrderId(9);
    list.Add(kept);
    EXPECT_EQ(kept->OrderId(), 9);
    auto* next = new TRow;
    list.Add(next);
    // The highest number in the list is 9, so the new row gets 9 + 1 = 10, not its place in the
    // list, which would be 3.
    EXPECT_EQ(next->OrderId(), 10);
    auto* negative = new TRow;
    TObjectList<TRow> other;
    other.Add(new TRow);
    // The row was added before the numbering was attached, so it still had 0 and can be given a
    // negative number here.
    other.First()->SetOrderId(-4);
    TDocumentStructData::AttachRecordOrderId(other);
    other.Add(negative);
    EXPECT_EQ(negative->OrderId(), 1);  // highest of (-4, 0) plus 1
}

TEST(DocumentIntf, ObjectListEventsAndOwnership)
{
    struct TCounted : TRow {
        int* alive;
        explicit TCounted(int* a) : alive(a) { ++*alive; }
        ~TCounted() override { --*alive; }
    };
    // The counter and the log are declared outside the block because the items and the handler
    // still refer to them while the list is destroyed.
    int alive = 0;
    QStringList log;
    {
        TObjectList<TRow> list(true, [](const TRow* l, const TRow* r) { return l->OrderId() - r->OrderId(); });
        list.OnChanged.Add([&](TObjectList<TRow>& sender, TRow* item, TCollectionChangedAction action) {
            log.append(QStringLiteral("%1:%2:%3").arg(int(action)).arg(item->OrderId()).arg(sender.Count()));
        });
        // Added as 3, 1, 2, 2, the rows end up as 1, 2, 2, 3: the comparer places them and equal
        // order numbers are both kept.
        for (int id : {3, 1, 2, 2}) {
            auto* r = new TCounted(&alive);
            r->SetOrderId(id);
            list.Add(r);
        }
        EXPECT_EQ(list[0]->OrderId(), 1);
        EXPECT_EQ(list[3]->OrderId(), 3);
        // Extract hands the row over without freeing it, so four are still alive and the test must
        // delete it. Remove below frees its row itself, which takes the count from 3 to 2.
        TRow* extracted = list.Extract(list[0]);
        EXPECT_EQ(alive, 4);
        delete extracted;
        list.Remove(list[0]);
        EXPECT_EQ(alive, 2);
        list.Clear();
        EXPECT_EQ(alive, 0);
        for (int i = 0; i < 2; ++i)
            list.Add(new TCounted(&alive));
        // Drops the entries made by the steps above, so that anything found in the log later can
        // come from the destruction alone.
        log.clear();
    }  // destruction frees without running the handlers
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(log.isEmpty());
}

} // namespace

// ---------------------------------------------------------------- names and identifiers

#include "documents/contract/uDocumentUIIntf.h"
#include "platform/di/Container.h"

namespace {

TEST(DocumentIntf, LoaderIdsByOpenMode)
{
    // Edit mode adds "_edit" to the document id and preview uses the id as it is, so one document
    // can have a separate loader for each of these modes.
    EXPECT_EQ(FileOpenModeDocumentId(QStringLiteral("ltR7"), omEdit), QStringLiteral("ltR7_edit"));
    EXPECT_EQ(FileOpenModeDocumentId(QStringLiteral("ltR7"), omPreview), QStringLiteral("ltR7"));
}

// The methods do nothing useful; the test needs just a distinct class that dynamic_cast can
// recognize after Resolve.
class TReaderRepo : public TInterfacedObject, public virtual IDocumentReaderFactoriesRepo {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FactoryFind(const QString&, IPtr<IDocumentReaderFactory>&) override { return false; }
    void FactoryRegister(const QString&, const IPtr<IDocumentReaderFactory>&) override {}
    void FactoryUnregister(const QString&) override {}
};

class TWindowRepo : public TInterfacedObject, public virtual IDocumentWorkBookFactoriesRepo {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FactoryFind(const QString&, IPtr<IDocumentWorkBookViewFactory>&) override { return false; }
    IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString&) override { return nullptr; }
    void FactoryRegister(const QString&, const IPtr<IDocumentWorkBookViewFactory>&) override {}
    void FactoryUnregister(const QString&) override {}
};

TEST(DocumentIntf, TheTwoRepositoriesThatShareAnIdentifierStayTwoServices)
{
    TContainer c;
    c.RegisterType<IDocumentReaderFactoriesRepo, TReaderRepo>().AsSingleton();
    c.RegisterType<IDocumentWorkBookFactoriesRepo, TWindowRepo>().AsSingleton();
    EXPECT_NE(dynamic_cast<TReaderRepo*>(c.Resolve<IDocumentReaderFactoriesRepo>().get()), nullptr);
    EXPECT_NE(dynamic_cast<TWindowRepo*>(c.Resolve<IDocumentWorkBookFactoriesRepo>().get()), nullptr);
    // A query that went by the shared identifier alone would wrongly accept the reader repository
    // as a window repository.
    EXPECT_FALSE(Supports<IDocumentWorkBookFactoriesRepo>(IPtr<IDocumentReaderFactoriesRepo>(new TReaderRepo)));
    EXPECT_TRUE(InterfaceTable::IdClashes().isEmpty()) << InterfaceTable::IdClashes().join(u'\n').toStdString();
}

} // namespace
