#include "platform/db/DB.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>

namespace {

QList<Variant> ValuesOf(const TRecordValues& v) { return QList<Variant>(v.begin(), v.end()); }

// Values in a record's own room and in arrays of their own copy, move and
// grow into each other without losing or sharing a value.
TEST(RecordValues, CopyMoveAndGrowBetweenRoomAndArray)
{
    const QList<Variant> three = {Variant(QStringLiteral("PL")), Variant(42), Variant::Null()};
    auto fill = [&](TRecordValues& v) {
        for (qsizetype i = 0; i < v.size(); ++i)
            v[i] = three[i % 3];
    };
    struct Case {
        const char* name;
        qsizetype roomOf, sizeOf;  // target: room (-1: no record, own array) and size
        qsizetype sourceRoom, sourceSize;
    };
    const Case cases[] = {
        {"room to bigger room", 4, 0, 3, 3},   {"room to smaller room", 1, 1, 3, 3},
        {"array to room", 3, 3, -1, 3},        {"room to array", -1, 2, 3, 3},
        {"array to array", -1, 5, -1, 3},      {"grown room to room", 3, 3, 2, 3},
    };
    for (const Case& c : cases) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (move ? " (move)" : " (copy)"));
            TRecordPtr sourceRecord = c.sourceRoom >= 0 ? NewRecord(c.sourceRoom) : std::make_shared<TRecordBuffer>();
            TRecordValues& source = sourceRecord->Values;
            source.resize(c.sourceSize);  // grows past the room when it is smaller
            fill(source);
            const QList<Variant> expected = ValuesOf(source);

            TRecordPtr targetRecord = c.roomOf >= 0 ? NewRecord(c.roomOf) : std::make_shared<TRecordBuffer>();
            targetRecord->Values.resize(c.sizeOf);
            fill(targetRecord->Values);
            if (move) {
                targetRecord->Values = std::move(source);
                EXPECT_TRUE(source.isEmpty());
                source.resize(2);  // still usable
                EXPECT_TRUE(source[1].IsEmpty());
            } else {
                targetRecord->Values = source;
                EXPECT_EQ(ValuesOf(source), expected);
                EXPECT_NE(source.constData(), targetRecord->Values.constData());
            }
            EXPECT_EQ(ValuesOf(targetRecord->Values), expected);
            targetRecord->Values.resize(7);
            EXPECT_EQ(ValuesOf(targetRecord->Values).mid(0, 3), expected);
            EXPECT_TRUE(targetRecord->Values[6].IsEmpty());
        }
    }
}

// A record's values lie in its own block; a copy of the record has its own.
TEST(RecordValues, NewRecordKeepsItsValuesInItsBlock)
{
    TRecordPtr r = NewRecord(3);
    ASSERT_EQ(r->Values.size(), 3);
    for (const Variant& v : r->Values)
        EXPECT_TRUE(v.IsEmpty());
    const char* block = reinterpret_cast<const char*>(r.get());
    const char* values = reinterpret_cast<const char*>(r->Values.constData());
    EXPECT_GT(values, block);
    EXPECT_LT(values, block + 128);
    r->Values[0] = QStringLiteral("Łódź");
    TRecordBuffer copy = *r;
    copy.Values[0] = QStringLiteral("Kraków");
    EXPECT_EQ(r->Values[0].ToString(), QStringLiteral("Łódź"));
}

// Rows made, edited, cancelled and posted keep their values.
TEST(RecordValues, RowsKeepTheirValuesThroughEditsCancelsAndPosts)
{
    TMemTable t;
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.CreateDataSet();
    for (int i = 0; i < 50; ++i)
        t.AppendRecord({QStringLiteral("W%1").arg(i), 1000 + i});
    t.First();
    t.MoveBy(10);
    t.Edit();
    t.FieldByName("Nr")->SetAsString(QStringLiteral("zmieniony"));
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Nr")->AsString(), QStringLiteral("W10"));
    t.Edit();
    t.FieldByName("Masa")->SetAsInteger(7);
    t.Post();
    t.Next();
    t.Prior();
    EXPECT_EQ(t.FieldByName("Masa")->AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("Nr")->AsString(), QStringLiteral("W10"));
    t.Edit();
    t.FieldByName("Nr")->SetAsString(QStringLiteral("drugi"));
    t.Post();
    for (int i = 0; i < 50; ++i) {
        t.SetRecNo(i + 1);
        ASSERT_EQ(t.FieldByName("Nr")->AsString(), i == 10 ? QStringLiteral("drugi") : QStringLiteral("W%1").arg(i));
        ASSERT_EQ(t.FieldByName("Masa")->AsInteger(), i == 10 ? 7 : 1000 + i);
    }
}

} // namespace
