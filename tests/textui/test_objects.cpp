// Objects, collections and the stream form of texts and objects.

#include "textui/Objects.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tv;

namespace {

// A streamable object for the tests: one number.
class TNumber : public TObject {
public:
    explicit TNumber(int32_t v) : Value(v) {}
    // Reads exactly what Store writes, one 32-bit number; the two must change together, because
    // the stream has no field names or sizes to recover from.
    explicit TNumber(TStream& s) : Value(StreamReadLong(s)) {}
    void Store(TStream& s) const { StreamWriteLong(s, Value); }
    int32_t Value;
};

class TUnregistered : public TObject {};

// Registering 1001 a second time raises run-time error 212, as Errors checks, so the tests that
// need the type share this one-time call.
void RegisterTestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterObjects();
    RegisterType(StreamRecOf<TNumber>(1001));
}

TEST(StreamText, CountThenUnits)
{
    TMemoryStream s;
    StreamWriteStr(s, QString());
    EXPECT_EQ(s.Size(), 4);
    EXPECT_EQ(s.Data(), QByteArray("\xff\xff\xff\xff", 4)) << "an empty text is written as -1";
    StreamWriteStr(s, QStringLiteral("Łza"));
    // A 4-byte count and two bytes per UTF-16 unit: 4 + 3 * 2 = 10. The bytes checked next are the
    // count 3, low byte first, and Ł, which is U+0141 and so 41 01.
    EXPECT_EQ(s.Size(), 4 + 10) << "three characters take ten bytes";
    EXPECT_EQ(s.Data().mid(4, 6), QByteArray("\x03\x00\x00\x00\x41\x01", 6));
    s.SetPosition(0);
    EXPECT_EQ(StreamReadStr(s), QString());
    EXPECT_EQ(StreamReadStr(s), QStringLiteral("Łza"));
}

TEST(StreamText, ZeroOrNegativeCountReadsEmptyAndOversizedCountIsAnError)
{
    TMemoryStream zero(QByteArray("\x00\x00\x00\x00", 4));
    EXPECT_EQ(StreamReadStr(zero), QString());
    // The count is 0x40000000 with two bytes behind it. The literal is split because ab would
    // otherwise be read as more digits of the \x40 escape, and the explicit length keeps the zero
    // bytes.
    TMemoryStream huge(QByteArray("\x00\x00\x00\x40" "ab", 6));
    EXPECT_THROW(StreamReadStr(huge), EReadError);
    TMemoryStream skip(QByteArray("\x02\x00\x00\x00" "a\0b\0" "\x01\x00\x00\x00" "c\0", 14));
    StreamSkipStr(skip);
    EXPECT_EQ(StreamReadStr(skip), QStringLiteral("c"));
}

TEST(StreamObjects, PutAndGet)
{
    RegisterTestTypes();
    TMemoryStream s;
    TNumber n(77);
    StreamPutObject(s, &n);
    StreamPutObject(s, nullptr);
    // Type number 1001 is e9 03 00 00, its value 77 is 4d 00 00 00, and the null object is a bare
    // type number 0.
    EXPECT_EQ(s.Data(), QByteArray("\xe9\x03\x00\x00\x4d\x00\x00\x00\x00\x00\x00\x00", 12));
    s.SetPosition(0);
    std::unique_ptr<TObject> back(StreamGetObject(s));
    ASSERT_NE(dynamic_cast<TNumber*>(back.get()), nullptr);
    EXPECT_EQ(static_cast<TNumber*>(back.get())->Value, 77);
    EXPECT_EQ(StreamGetObject(s), nullptr);
}

TEST(StreamObjects, Errors)
{
    RegisterTestTypes();
    TMemoryStream s;
    TUnregistered u;
    try {
        StreamPutObject(s, &u);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not registered object found."));
    }
    // 0x3039, low byte first, is 12345, the number the message names.
    TMemoryStream unknown(QByteArray("\x39\x30\x00\x00", 4));
    try {
        StreamGetObject(unknown);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono obiektu: 12345"));
    }
    // 0 already stands for a null object in the stream and 1001 is taken, so neither can be
    // registered.
    for (int32_t bad : {0, 1001}) {
        try {
            RegisterType(StreamRecOf<TNumber>(bad));
            FAIL() << bad;
        } catch (const ETvRunError& e) {
            EXPECT_EQ(e.ErrorCode(), 212);
        }
    }
}

TEST(Collection, StreamRoundTripWithObjects)
{
    RegisterTestTypes();
    TCollection c(2, 2);
    for (int i = 1; i <= 5; ++i)
        c.Insert(new TNumber(i * 10));
    EXPECT_EQ(c.Count, 5);
    // Room for 2, then two steps of 2 as the third and fifth items arrive: 2, 4, 6. Limit and
    // Delta are stored with the items and come back.
    EXPECT_EQ(c.Limit, 6);
    TMemoryStream s;
    StreamPutObject(s, &c);
    s.SetPosition(0);
    std::unique_ptr<TObject> back(StreamGetObject(s));
    auto* b = dynamic_cast<TCollection*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Count, 5);
    EXPECT_EQ(b->Limit, 6);
    EXPECT_EQ(b->Delta, 2);
    EXPECT_EQ(static_cast<TNumber*>(b->At(4))->Value, 50);
}

TEST(Collection, IndexErrorsAndOverflowAreRunTimeErrors)
{
    TCollection c(1, 0);
    c.Insert(new TNumber(1));
    auto code = [](auto f) {
        try {
            f();
        } catch (const ETvRunError& e) {
            return e.ErrorCode();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { c.At(1); }), 213);
    EXPECT_EQ(code([&] { c.AtInsert(3, nullptr); }), 213);
    // A local, which the collection must not take: it would free it later. The insert fails first,
    // as the room for 1 is used and the growth step is 0.
    TNumber extra(2);
    EXPECT_EQ(code([&] { c.Insert(&extra); }), 214) << "no growth step";
    c.AtFree(0);
    EXPECT_EQ(c.Count, 0);
}

TEST(Collection, GrowingPastTheMaximumRaises)
{
    TCollection c(0, 16);
    // As if the collection already held the maximum number of items.
    c.Count = MaxCollectionSize;
    c.Limit = MaxCollectionSize;
    try {
        c.Insert(nullptr);
        FAIL();
    } catch (const ECollLimiExceeded& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Kolekcja nie może zawierać więcej niż 33554432 elementów."));
    }
    // No items were ever stored, so the count has to be 0 again before the destructor goes through
    // them.
    c.Count = 0;
}

TEST(Collection, DamagedCountsAreRefused)
{
    RegisterTestTypes();
    // Each case is the type number 50 (0x32), then count, limit and growth step, all 32-bit. The
    // first count is 0x01000000 = 16777216, which is under the maximum of 33554432 and so has to
    // be refused for lack of data behind it.
    struct { const char* Name; QByteArray Data; } cases[] = {
        {"count beyond the data", QByteArray("\x32\x00\x00\x00" "\x00\x00\x00\x01" "\x00\x00\x00\x01" "\x00\x00\x00\x00", 16)},
        {"negative count", QByteArray("\x32\x00\x00\x00" "\xff\xff\xff\xff" "\x00\x00\x00\x00" "\x00\x00\x00\x00", 16)},
        {"limit above the maximum", QByteArray("\x32\x00\x00\x00" "\x00\x00\x00\x00" "\xff\xff\xff\x7f" "\x00\x00\x00\x00", 16)},
    };
    for (const auto& c : cases) {
        TMemoryStream s(c.Data);
        EXPECT_THROW(delete StreamGetObject(s), EReadError) << c.Name;
    }
}

// Damaged streams that make a collection's load constructor throw after it
// has read items: the items are freed by their own kind's rule (the texts of
// a string collection are not objects) and nothing else is touched.
TEST(Collection, LoadThatThrowsAfterItsItemsFreesThemByTheirKind)
{
    RegisterTestTypes();
    // Same header as above, with type 51 for a string collection. The third case reads a TNumber
    // of 7 as a whole object and then meets type 255, so the first item has to be deleted as an
    // object, while a loaded text must not be.
    struct { const char* Name; QByteArray Data; } cases[] = {
        // type 51, one empty text, then the duplicates byte is missing
        {"string collection cut before its last byte",
         QByteArray::fromHex("3300000001000000070000000000000000000000")},
        {"string collection cut inside its second text",
         QByteArray::fromHex("33000000020000000200000000000000010000004100020000004200")},
        // type 50 with two objects; the second's type is unknown
        {"object collection with an unknown second item",
         QByteArray::fromHex("3200000002000000020000000000000000e903000007000000ff000000")},
        // a string collection inside an object collection, cut short
        {"nested string collection cut short",
         QByteArray::fromHex("32000000010000000100000000000000" "33000000010000000100000000000000010000004100")},
    };
    for (const auto& c : cases) {
        TMemoryStream s(c.Data);
        EXPECT_THROW(delete StreamGetObject(s), EStreamError) << c.Name;
    }
}

// A collection kind of its own: the rule it gives the base is what frees its
// items, also when its constructor throws after the base has loaded them.
int g_freedPlain = 0;
const TCollectionItems PlainLongItems = {
    [](TStream& s) -> void* { return new int32_t(StreamReadLong(s)); },
    [](void* item) { ++g_freedPlain; delete static_cast<int32_t*>(item); },
};
class TLongs : public TCollection {
public:
    // The base reads the header and the items, then Tail follows. If reading Tail throws, the base
    // is already complete and its destructor runs, but the TLongs part was never finished; so the
    // free rule is handed to the base as a value and does not depend on an override.
    explicit TLongs(TStream& s) : TCollection(s, PlainLongItems) { Tail = StreamReadLong(s); }
    int32_t Tail = 0;
};

TEST(Collection, OwnItemKindFreesItsItems)
{
    g_freedPlain = 0;
    {
        // No type number here, as the constructor is called directly: count 2, limit 2, step 0,
        // items 7 and 8, Tail 42 (2a).
        TMemoryStream s(QByteArray::fromHex("02000000020000000000000007000000080000002a000000"));
        TLongs c(s);
        EXPECT_EQ(*static_cast<int32_t*>(c.At(1)), 8);
        EXPECT_EQ(c.Tail, 42);
    }
    EXPECT_EQ(g_freedPlain, 2);
    g_freedPlain = 0;
    // Ends one byte into Tail, so both items are loaded before the throw and have to be counted as
    // freed.
    TMemoryStream cut(QByteArray::fromHex("020000000200000000000000070000000800000000"));
    EXPECT_THROW(TLongs c(cut), EReadError);
    EXPECT_EQ(g_freedPlain, 2);
}

// Collections nested in collections: a deep stream is refused with the
// reader's own error long before the stack runs out.
QByteArray NestedCollections(int depth)
{
    // A collection of one item, that item being the next level. The empty collection at the end
    // comes on top, so depth levels give depth + 1 collections in all.
    QByteArray level = QByteArray::fromHex("32000000010000000100000000000000");
    QByteArray data;
    data.reserve(depth * level.size() + 16);
    for (int i = 0; i < depth; ++i)
        data += level;
    data += QByteArray::fromHex("32000000000000000000000000000000");
    return data;
}

TEST(Collection, NestingHasALimit)
{
    RegisterTestTypes();
    {
        TMemoryStream s(NestedCollections(MaxStreamNesting - 1));
        std::unique_ptr<TObject> o(StreamGetObject(s));
        EXPECT_NE(dynamic_cast<TCollection*>(o.get()), nullptr);
    }
    // MaxStreamNesting levels plus the inner one is a single collection too many, the smallest
    // depth that is refused.
    for (int depth : {MaxStreamNesting, 100000}) {
        TMemoryStream s(NestedCollections(depth));
        try {
            delete StreamGetObject(s);
            ADD_FAILURE() << depth;
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains(QString::number(MaxStreamNesting))) << e.Message().toStdString();
        }
    }
    // The depth is counted again from zero afterwards.
    TMemoryStream again(NestedCollections(3));
    delete StreamGetObject(again);
}

TEST(StringCollection, SortedByBytesAndDuplicates)
{
    RegisterObjects();
    TStringCollection c(4, 4);
    for (const char* t : {"beta", "alfa", "alf", "żaba", "Zebra", "alfa"})
        c.InsertText(QString::fromUtf8(t));
    ASSERT_EQ(c.Count, 5) << "an equal text is ignored without duplicates";
    QStringList order;
    for (int i = 0; i < c.Count; ++i)
        order << c.TextAt(i);
    // ANSI bytes: 'Z' < 'a' < ... < 'ż' (0xBF).
    EXPECT_EQ(order, (QStringList{"Zebra", "alf", "alfa", "beta", "żaba"}));
    QByteArray key = "beta";
    int32_t index;
    EXPECT_TRUE(c.Search(&key, index));
    EXPECT_EQ(index, 3);

    TMemoryStream s;
    StreamPutObject(s, &c);
    s.SetPosition(0);
    std::unique_ptr<TObject> back(StreamGetObject(s));
    auto* b = dynamic_cast<TStringCollection*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Count, 5);
    EXPECT_EQ(b->TextAt(4), QStringLiteral("żaba"));
}

TEST(StringCollection, DuplicatesKeepInsertionOrder)
{
    TStringCollection c(4, 4);
    c.Duplicates = true;
    auto* first = new QByteArray("x");
    auto* second = new QByteArray("x");
    c.Insert(first);
    c.Insert(new QByteArray("a"));
    c.Insert(second);
    ASSERT_EQ(c.Count, 3);
    // An equal key goes in after those already there: a, first, second. IndexOf then looks among
    // the equal keys for the very pointer, so second is at 2 and the local other is not found.
    EXPECT_EQ(c.At(1), first);
    EXPECT_EQ(c.At(2), second);
    EXPECT_EQ(c.IndexOf(second), 2);
    QByteArray other("x");
    EXPECT_EQ(c.IndexOf(&other), -1) << "an equal key that is not the item";
}

TEST(Rect, Operations)
{
    TRect r;
    r.Assign(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({9, 4}));
    EXPECT_FALSE(r.Contains({10, 4}));
    TRect g = r;
    g.Grow(-5, 0);
    EXPECT_TRUE(g.Empty());
    EXPECT_EQ(g, (TRect{{0, 0}, {0, 0}})) << "normalised";
    TRect i = r;
    TRect other{{5, 3}, {20, 20}};
    i.Intersect(other);
    EXPECT_EQ(i, (TRect{{5, 3}, {10, 5}}));
    TRect u = r;
    u.Union(other);
    EXPECT_EQ(u, (TRect{{0, 0}, {20, 20}}));
    EXPECT_TRUE(r.Overlaps(other));
    r.Move(1, 1);
    EXPECT_EQ(r, (TRect{{1, 1}, {11, 6}}));
    int32_t rem;
    // Division cuts toward zero and the remainder takes the sign of the dividend: -3 * 2 + -1 =
    // -7.
    EXPECT_EQ(LongDiv(-7, 2, &rem), -3);
    EXPECT_EQ(rem, -1);
}

}  // namespace
