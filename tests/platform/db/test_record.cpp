/*
 * Exercises record storage from the bottom up: first the value container alone, then whole rows
 * and fields of a memory table. The container tests move values between a record's built-in room
 * and a separate array and compare snapshots taken before and after. The table tests go through
 * the edit cycle, where Edit or Append opens a row, a field setter converts and checks the value,
 * and Post keeps the row or Cancel drops the change. Stored values are read back after Post, and
 * refused ones are checked while the row is still open.
 */
#include "platform/db/DB.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <utility>

namespace {

// A detached list, so that contents can be compared wherever the values lie, and a snapshot
// outlives a move from its source.
QList<Variant> ValuesOf(const TRecordValues& v) { return QList<Variant>(v.begin(), v.end()); }

// Values in a record's own room and in arrays of their own copy, move and
// grow into each other without losing or sharing a value.
TEST(RecordValues, CopyMoveAndGrowBetweenRoomAndArray)
{
    const QList<Variant> three = {Variant(QStringLiteral("PL")), Variant(42), Variant::Null()};
    // Repeats text, integer and Null by position, so a target of size 5 holds PL, 42, Null, PL, 42
    // before it is assigned to.
    auto fill = [&](TRecordValues& v) {
        for (qsizetype i = 0; i < v.size(); ++i)
            v[i] = three[i % 3];
    };
    struct Case {
        const char* name;
        qsizetype roomOf, sizeOf;  // target: room (-1: no record, own array) and size
        qsizetype sourceRoom, sourceSize;
    };
    // In the last case the source has room for 2 and is resized to 3, so its values have outgrown
    // the record although it was made with room.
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
            // Taken before the assignment, since a move leaves the source empty.
            const QList<Variant> expected = ValuesOf(source);

            TRecordPtr targetRecord = c.roomOf >= 0 ? NewRecord(c.roomOf) : std::make_shared<TRecordBuffer>();
            targetRecord->Values.resize(c.sizeOf);
            // Old values in the target must be replaced, not added to: a target of size 5 has to
            // end with exactly the 3 of the source.
            fill(targetRecord->Values);
            if (move) {
                targetRecord->Values = std::move(source);
                EXPECT_TRUE(source.isEmpty());
                source.resize(2);  // still usable
                // The slots made after the move are fresh and empty; none of the moved values may
                // show up again.
                EXPECT_TRUE(source[1].IsEmpty());
            } else {
                targetRecord->Values = source;
                EXPECT_EQ(ValuesOf(source), expected);
                // Different addresses show that the copy has storage of its own and does not share
                // the source's.
                EXPECT_NE(source.constData(), targetRecord->Values.constData());
            }
            EXPECT_EQ(ValuesOf(targetRecord->Values), expected);
            // 7 is more than any room in the cases, so the values have to be carried to a bigger
            // place; the first 3 must survive and the added slots be empty.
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
    // The argument sets the size as well as the room: the three slots exist at once, each empty.
    ASSERT_EQ(r->Values.size(), 3);
    for (const Variant& v : r->Values)
        EXPECT_TRUE(v.IsEmpty());
    const char* block = reinterpret_cast<const char*>(r.get());
    const char* values = reinterpret_cast<const char*>(r->Values.constData());
    // The values must start after the record's own address and within 128 bytes of it, which holds
    // when they share its block.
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
    // From the first row, 10 steps lead to the row with index 10, which holds W10 and 1010.
    t.MoveBy(10);
    t.Edit();
    t.FieldByName("Nr")->SetAsString(QStringLiteral("zmieniony"));
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Nr")->AsString(), QStringLiteral("W10"));
    t.Edit();
    t.FieldByName("Masa")->SetAsInteger(7);
    t.Post();
    // Leaving the row and coming back makes the reads below come from the posted row.
    t.Next();
    t.Prior();
    EXPECT_EQ(t.FieldByName("Masa")->AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("Nr")->AsString(), QStringLiteral("W10"));
    t.Edit();
    t.FieldByName("Nr")->SetAsString(QStringLiteral("drugi"));
    t.Post();
    for (int i = 0; i < 50; ++i) {
        // Record numbers start at 1, the loop at 0. Only index 10 was posted with changes; a
        // difference elsewhere would mean that rows share values.
        t.SetRecNo(i + 1);
        ASSERT_EQ(t.FieldByName("Nr")->AsString(), i == 10 ? QStringLiteral("drugi") : QStringLiteral("W%1").arg(i));
        ASSERT_EQ(t.FieldByName("Masa")->AsInteger(), i == 10 ? 7 : 1000 + i);
    }
}

// A value set into a row being inserted or edited is stored as the field's
// conversion makes it, whichever way it is given (a copy or taken over) and
// whatever short way the store takes: the type and value kept, the text cut
// at the field's size, an integer out of the field's range refused with the
// row's value left as it was.
TEST(RecordValues, ValuesSetWhileInsertingOrEditingAreStoredAsConverted)
{
    struct Case {
        const char* name;
        TFieldType type;
        int size;
        // An empty Variant sets no bound.
        Variant minValue, maxValue;
        Variant value;
        TVarType storedType;  // varEmpty: refused
        Variant stored;
    };
    const QString longText(600, u'x');
    // Size 0 means no cut, while 12345 into a text of size 3 is stored as 123. Integers are
    // checked against the field's type: 40000 is above the smallint limit of 32767, and 2 to the
    // power 33 is refused although its Variant is marked varInteger. True becomes -1.
    const Case cases[] = {
        {"text that fits", ftString, 4, {}, {}, QStringLiteral("abcd"), varUString, QStringLiteral("abcd")},
        {"text cut", ftString, 4, {}, {}, QStringLiteral("abcde"), varUString, QStringLiteral("abcd")},
        {"empty text", ftWideString, 4, {}, {}, QString(), varUString, QString()},
        {"long text in a memo", ftWideMemo, 0, {}, {}, longText, varUString, longText},
        {"long text of no size", ftString, 0, {}, {}, longText, varUString, longText},
        {"number into text", ftString, 3, {}, {}, 12345, varUString, QStringLiteral("123")},
        {"ANSI text into text", ftString, 8, {}, {}, Variant::FromAnsiString("abc"), varUString, QStringLiteral("abc")},
        {"integer", ftInteger, 0, {}, {}, 42, varInteger, 42},
        {"Int64 into integer", ftInteger, 0, {}, {}, Variant(int64_t(-7)), varInteger, -7},
        {"wide Integer refused", ftInteger, 0, {}, {}, Variant::FromInteger(int64_t(1) << 33, varInteger), varEmpty, {}},
        {"integer into smallint", ftSmallint, 0, {}, {}, 7, varSmallint, 7},
        {"smallint out of range", ftSmallint, 0, {}, {}, 40000, varEmpty, {}},
        {"word below zero", ftWord, 0, {}, {}, -1, varEmpty, {}},
        {"large integer", ftLargeint, 0, {}, {}, Variant(int64_t(1) << 40), varInt64, Variant(int64_t(1) << 40)},
        {"LongWord into integer", ftInteger, 0, {}, {}, Variant(5u), varInteger, 5},
        {"Boolean into integer", ftInteger, 0, {}, {}, true, varInteger, -1},
        {"text into integer", ftInteger, 0, {}, {}, QStringLiteral("17"), varInteger, 17},
        {"above the field's maximum", ftInteger, 0, {}, 10, 11, varEmpty, {}},
        {"within the field's bounds", ftInteger, 0, 5, 10, 10, varInteger, 10},
        {"Null into integer", ftInteger, 0, {}, {}, Variant::Null(), varNull, Variant::Null()},
    };
    const Variant before = QStringLiteral("before");
    for (const Case& c : cases)
        for (const bool editing : {false, true})
            for (const bool taken : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (editing ? ", editing" : ", inserting") +
                             (taken ? ", taken over" : ", copied"));
                TMemTable t;
                t.FieldDefs().Add("Pole", c.type, c.size);
                // A neighbour field, to show that storing into the first one leaves the rest of
                // the row alone.
                t.FieldDefs().Add("Stare", ftString, 10);
                t.CreateDataSet();
                TField* f = t.FieldByName("Pole");
                f->SetMinValue(c.minValue);
                f->SetMaxValue(c.maxValue);
                // The tested field starts empty in this row, so after a refusal it must read as
                // null both here and in a newly appended row.
                t.AppendRecord({Variant(), before});
                if (editing)
                    t.Edit();
                else
                    t.Append();
                // A copy for each run, because the taken-over way may empty it and the case is
                // used again.
                Variant value = c.value;
                // std::move offers the value to be taken over; std::as_const makes sure that the
                // copying way is chosen.
                auto set = [&] {
                    if (taken)
                        f->SetValue(std::move(value));
                    else
                        f->SetValue(std::as_const(value));
                };
                if (c.storedType == varEmpty) {
                    EXPECT_THROW(set(), EDatabaseError);
                    EXPECT_TRUE(f->IsNull());
                    continue;
                }
                set();
                EXPECT_EQ(t.Modified(), true);
                t.Post();
                // Looks at the stored Variant itself, so its type can be checked without a
                // conversion by the field's getters.
                const Variant* stored = f->PeekValue();
                ASSERT_NE(stored, nullptr);
                EXPECT_EQ(stored->VarType(), c.storedType);
                EXPECT_TRUE(*stored == c.stored) << stored->ToString().toStdString();
                EXPECT_EQ(t.RecordCount(), editing ? 1 : 2);
                // When inserting, this is the older row, which the new one must not have touched;
                // when editing, it is the edited row itself.
                t.First();
                EXPECT_EQ(t.FieldByName("Stare")->AsString(), before.ToString());
            }
}

// A field that may not be changed refuses a value however the row is being
// filled, and a validation that raises leaves the value before it.
TEST(RecordValues, FieldsThatRefuseAValueKeepTheirOwn)
{
    TMemTable t;
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.CreateDataSet();
    t.AppendRecord({QStringLiteral("W1"), 10});
    TField* nr = t.FieldByName("Nr");
    TField* masa = t.FieldByName("Masa");
    // Set only after W1 is in the row, so there is a value to keep.
    nr->SetReadOnly(true);
    t.Edit();
    EXPECT_THROW(nr->SetValue(Variant(QStringLiteral("W2"))), EDatabaseError);
    EXPECT_THROW(nr->SetAsString(QStringLiteral("W2")), EDatabaseError);
    // The handler reads the proposed value through the field: -1 is seen and refused, and
    // afterwards the field must read 10 again.
    masa->OnValidate = [](TField* f) {
        if (f->AsInteger() < 0)
            throw EDatabaseError(QStringLiteral("ujemna"));
    };
    EXPECT_THROW(masa->SetValue(Variant(-1)), EDatabaseError);
    EXPECT_EQ(masa->AsInteger(), 10);
    // The refusals leave the row in edit state, so a valid value can still be set and posted.
    masa->SetValue(Variant(20));
    t.Post();
    EXPECT_EQ(nr->AsString(), QStringLiteral("W1"));
    EXPECT_EQ(masa->AsInteger(), 20);
    t.Append();
    EXPECT_THROW(nr->SetAsString(QStringLiteral("W3")), EDatabaseError);
    // Drops the row begun by Append, so the count stays at 1.
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 1);
}

} // namespace
