/*
 * Implements the base layer that text UI objects stand on: half-open rectangles, little-endian
 * stream values, a registry of streamable types and owning collections. Storing looks up an
 * object's exact class to find its number and writes that number before the fields; loading reads
 * the number and calls the registered loader, which may come back here for nested objects. Types
 * therefore have to be registered before a stream holding them is read or written. Collections
 * keep raw pointers and free them by a small rule table while loading or being destroyed, and
 * through virtual calls at other times.
 */
#include "textui/Objects.h"

#include "platform/rtl/AnsiCodePage.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <typeindex>

namespace tv {

ETvRunError::ETvRunError(int code)
    : Exception(QStringLiteral("Runtime error %1").arg(code)), FCode(code)
{
}

bool ETvRunError::InheritsFrom(const char* className) const
{
    return qstrcmp(className, "ETvRunError") == 0 || Exception::InheritsFrom(className);
}

TObject::~TObject() = default;

void TObject::Free()
{
    // Done runs while the object still has its full dynamic type, so overrides of the virtual
    // calls it makes are reached. The destructor that follows finds whatever Done left.
    Done();
    delete this;
}

// --- rectangles ---

namespace {

// Gives every rectangle without area the same value, all zeros, so that two empty results compare
// equal. A 10 by 3 rectangle at the origin grown by (-1, -2) becomes (1, 2)-(9, 1), whose bottom
// lies above its top, and ends as zeros.
void Normalise(TRect& r)
{
    if (r.A.X >= r.B.X || r.A.Y >= r.B.Y)
        r = TRect{{0, 0}, {0, 0}};
}

}  // namespace

void TRect::Assign(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    A = {ax, ay};
    B = {bx, by};
}

void TRect::Move(int32_t dx, int32_t dy)
{
    A.X += dx;
    A.Y += dy;
    B.X += dx;
    B.Y += dy;
}

void TRect::Grow(int32_t dx, int32_t dy)
{
    A.X -= dx;
    A.Y -= dy;
    B.X += dx;
    B.Y += dy;
    Normalise(*this);
}

void TRect::Intersect(const TRect& r)
{
    A.X = std::max(A.X, r.A.X);
    A.Y = std::max(A.Y, r.A.Y);
    B.X = std::min(B.X, r.B.X);
    B.Y = std::min(B.Y, r.B.Y);
    Normalise(*this);
}

void TRect::Union(const TRect& r)
{
    A.X = std::min(A.X, r.A.X);
    A.Y = std::min(A.Y, r.A.Y);
    B.X = std::max(B.X, r.B.X);
    B.Y = std::max(B.Y, r.B.Y);
}

bool TRect::Contains(const TPoint& p) const
{
    // The right and bottom edges are excluded: a rectangle (0, 0)-(10, 3) contains (9, 2) but not
    // (10, 2).
    return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y;
}

bool TRect::Empty() const
{
    return A.X >= B.X || A.Y >= B.Y;
}

bool TRect::Overlaps(const TRect& r) const
{
    return Contains(r.A) || Contains(r.B) || r.Contains(A) || r.Contains(B);
}

int32_t LongMul(int32_t a, int32_t b)
{
    // Multiplying as unsigned keeps the low 32 bits without the undefined behaviour of a signed
    // overflow: 65536 * 65536 gives 0.
    return int32_t(uint32_t(a) * uint32_t(b));
}

int32_t LongDiv(int32_t a, int32_t b, int32_t* remainder)
{
    if (b == 0)
        throw EDivByZero("Division by zero");
    // C++ division truncates towards zero and the remainder takes the sign of the dividend: -7 by
    // 2 gives -3, remainder -1.
    if (remainder)
        *remainder = a % b;
    return a / b;
}

// --- stream values ---

int32_t StreamReadLong(TStream& s)
{
    uint8_t b[4];
    s.ReadBuffer(b, 4);
    // Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more
    // shifted as int would reach the sign bit.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void StreamWriteLong(TStream& s, int32_t v)
{
    uint32_t u = uint32_t(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    s.WriteBuffer(b, 4);
}

uint8_t StreamReadByte(TStream& s)
{
    uint8_t b;
    s.ReadBuffer(&b, 1);
    return b;
}

void StreamWriteByte(TStream& s, uint8_t v)
{
    s.WriteBuffer(&v, 1);
}

int64_t StreamRemaining(TStream& s)
{
    // A position beyond the end counts as nothing left, so the size checks never compare against a
    // negative number.
    return std::max<int64_t>(0, s.Size() - s.Position());
}

void RaiseBadStreamData(const QString& what)
{
    throw EReadError(QStringLiteral("Uszkodzone dane w strumieniu: %1").arg(what));
}

void StreamWriteStr(TStream& s, const QString& text)
{
    if (text.isEmpty()) {
        StreamWriteLong(s, -1);
        return;
    }
    StreamWriteLong(s, int32_t(text.size()));
    QByteArray bytes;
    bytes.resize(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        // Low byte first, whatever the host's byte order: U+0105 is written as 05 01.
        bytes[2 * i] = char(c & 0xFF);
        bytes[2 * i + 1] = char(c >> 8);
    }
    s.WriteBytes(bytes);
}

namespace {

// Reading and skipping a text share this check, so both refuse the same damaged counts before
// allocating or moving. The product is formed in 64 bits, since a count of 0x40000000 doubled does
// not fit in 32. Negative counts pass through and the callers treat them as empty.
int32_t ReadStrCount(TStream& s)
{
    int32_t count = StreamReadLong(s);
    if (count > 0 && int64_t(count) * 2 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("długość tekstu %1 przekracza dane").arg(count));
    return count;
}

}  // namespace

QString StreamReadStr(TStream& s)
{
    int32_t count = ReadStrCount(s);
    if (count <= 0)
        return QString();
    QByteArray bytes = s.ReadBytes(int64_t(count) * 2);
    QString text(count, Qt::Uninitialized);
    // The uint8_t casts stop a byte of 0x80 or more from being sign-extended and spoiling the
    // other half of the unit. The loop fills every unit of the uninitialised text.
    for (int32_t i = 0; i < count; ++i)
        text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    return text;
}

void StreamSkipStr(TStream& s)
{
    int32_t count = ReadStrCount(s);
    if (count > 0)
        s.Seek(int64_t(count) * 2, soCurrent);
}

// --- registration ---

namespace {

// ByNumber serves loading and ByType serves storing. Records are not erased or replaced, and map
// nodes do not move on insertion, so a pointer to a record stays usable after Lock is released.
struct TRegistry {
    std::mutex Lock;
    std::map<int32_t, TStreamRec> ByNumber;
    std::map<std::type_index, int32_t> ByType;
};

// Built on first use, so a registration made during static initialisation finds the maps ready.
TRegistry& Registry()
{
    static TRegistry r;
    return r;
}

}  // namespace

void RegisterType(const TStreamRec& rec)
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    // A loader is mandatory while Store may be empty. The check and the insertion happen under one
    // lock, so two threads cannot both claim a number.
    if (rec.ObjType == 0 || r.ByNumber.count(rec.ObjType) || !rec.Load)
        throw ETvRunError(212);
    r.ByNumber[rec.ObjType] = rec;
    // Without VmtLink the type can be loaded but not found for storing. Registering one class
    // under two numbers leaves both loadable, and storing then uses the later one.
    if (rec.VmtLink)
        r.ByType[std::type_index(*rec.VmtLink)] = rec.ObjType;
}

const TStreamRec* FindStreamRec(int32_t objType)
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    auto it = r.ByNumber.find(objType);
    return it == r.ByNumber.end() ? nullptr : &it->second;
}

// The lookup uses the dynamic type, so a derived class needs its own registration even when its
// base has one. Storing the wrong number would load back as another class.
void StreamPutObject(TStream& s, const TObject* obj)
{
    if (!obj) {
        StreamWriteLong(s, 0);
        return;
    }
    const TStreamRec* rec = nullptr;
    {
        // The lock covers only the lookup. Store may call StreamPutObject again for nested
        // objects, and std::mutex is not recursive, so holding it longer would deadlock.
        TRegistry& r = Registry();
        std::lock_guard lock(r.Lock);
        auto it = r.ByType.find(std::type_index(typeid(*obj)));
        if (it != r.ByType.end())
            rec = &r.ByNumber[it->second];
    }
    if (!rec)
        throw EStreamError("Not registered object found.");
    StreamWriteLong(s, rec->ObjType);
    if (rec->Store)
        rec->Store(*obj, s);
}

TObject* StreamGetObject(TStream& s)
{
    int32_t type = StreamReadLong(s);
    if (type == 0)
        return nullptr;
    const TStreamRec* rec = FindStreamRec(type);
    if (!rec)
        throw EStreamError(QStringLiteral("Nie znaleziono obiektu: %1").arg(type));
    // Loading an object loads the objects it holds: the depth is bounded.
    thread_local int depth = 0;
    // The test comes before the increment: 256 nested loads pass and the 257th is refused. The
    // counter is per thread, and the guard object below lowers it again when a loader throws.
    if (depth >= MaxStreamNesting)
        RaiseBadStreamData(QStringLiteral("obiekty zagnieżdżone głębiej niż %1").arg(MaxStreamNesting));
    struct TDepth {
        TDepth() { ++depth; }
        ~TDepth() { --depth; }
    } level;
    return rec->Load(s);
}

// --- collections ---

namespace {

void* ReadObjectItem(TStream& s)
{
    return StreamGetObject(s);
}

void FreeObjectItem(void* item)
{
    if (item)
        static_cast<TObject*>(item)->Free();
}

void* ReadAnsiTextItem(TStream& s)
{
    return new QByteArray(StringToAnsi(StreamReadStr(s)));
}

void FreeAnsiTextItem(void* item)
{
    delete static_cast<QByteArray*>(item);
}

}  // namespace

const TCollectionItems ObjectItems = {&ReadObjectItem, &FreeObjectItem};
const TCollectionItems AnsiTextItems = {&ReadAnsiTextItem, &FreeAnsiTextItem};

// Calls ApplyLimit rather than the virtual SetLimit, because an override in a derived class is not
// reachable during construction.
TCollection::TCollection(int32_t aLimit, int32_t aDelta, const TCollectionItems& items) : FItems(&items)
{
    Delta = aDelta;
    ApplyLimit(aLimit);
}

TCollection::TCollection(TStream& s, const TCollectionItems& items) : FItems(&items)
{
    int32_t count = StreamReadLong(s);
    int32_t limit = StreamReadLong(s);
    int32_t delta = StreamReadLong(s);
    // Every item takes at least four bytes (a type number or a text count).
    if (count < 0 || count > MaxCollectionSize || int64_t(count) * 4 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("liczba elementów kolekcji %1").arg(count));
    // A limit below the count would break Count <= Limit, the rule AtInsert relies on to notice a
    // full collection.
    if (limit < count || limit > MaxCollectionSize || delta < 0)
        RaiseBadStreamData(QStringLiteral("pojemność kolekcji %1").arg(limit));
    Delta = delta;
    Limit = limit;
    // Reserving first means push_back does not reallocate, so an item just read cannot be lost to
    // a failed allocation.
    Items.reserve(size_t(count));
    try {
        for (int32_t i = 0; i < count; ++i) {
            Items.push_back(FItems->Read(s));
            ++Count;
        }
    } catch (...) {
        ReleaseItems();  // the destructor does not run for a constructor that throws
        throw;
    }
}

TCollection::~TCollection()
{
    // After Done the vector is already empty and this does nothing, which lets Free call Done and
    // then delete without freeing items twice.
    ReleaseItems();
}

void TCollection::ReleaseItems()
{
    while (!Items.empty()) {
        void* item = Items.back();
        Items.pop_back();
        FItems->Free(item);
    }
    Count = 0;
}

void TCollection::Done()
{
    FreeAll();
    SetLimit(0);
}

void TCollection::Error(int32_t code, int32_t)
{
    // The codes are negative, so coIndexError (-1) gives 213 and coOverflow (-2) gives 214. An
    // override may return instead of throwing, which is why callers return right after calling
    // Error.
    throw ETvRunError(212 - code);
}

void TCollection::FreeItem(void* item)
{
    FItems->Free(item);
}

void* TCollection::ItemAt(int32_t index)
{
    if (index < 0 || index >= Count) {
        Error(coIndexError, index);
        return nullptr;
    }
    return Items[size_t(index)];
}

void* TCollection::GetItem(TStream& s)
{
    return FItems->Read(s);
}

int32_t TCollection::IndexOf(void* item)
{
    // Compares pointers, not contents.
    auto it = std::find(Items.begin(), Items.end(), item);
    return it == Items.end() ? -1 : int32_t(it - Items.begin());
}

void TCollection::Insert(void* item)
{
    AtInsert(Count, item);
}

void TCollection::PutItem(TStream& s, void* item)
{
    // Assumes the item is a TObject. A collection of anything else must override this and write
    // the form its Read rule expects.
    StreamPutObject(s, static_cast<TObject*>(item));
}

void TCollection::SetLimit(int32_t aLimit)
{
    ApplyLimit(aLimit);
}

void TCollection::ApplyLimit(int32_t aLimit)
{
    // Count is the lower bound, so lowering the limit never drops items: asking for 0 with five
    // items gives 5.
    Limit = std::clamp(aLimit, Count, MaxCollectionSize);
    // Limit may come from a stream or a caller and be very large, so at most 4096 slots are set
    // aside here. The vector grows by itself beyond that.
    Items.reserve(size_t(std::min(Limit, 4096)));
}

// The order must match the load constructor. Items go through the virtual PutItem, which is not
// const, hence the cast.
void TCollection::StoreItems(TStream& s) const
{
    StreamWriteLong(s, Count);
    StreamWriteLong(s, Limit);
    StreamWriteLong(s, Delta);
    for (void* item : Items)
        const_cast<TCollection*>(this)->PutItem(s, item);
}

void TCollection::Store(TStream& s) const
{
    StoreItems(s);
}

void TCollection::AtPut(int32_t index, void* item)
{
    if (index < 0 || index >= Count)
        return Error(coIndexError, index);
    // The previous item is only overwritten; a caller that wants it freed must do so itself.
    Items[size_t(index)] = item;
}

void TCollection::AtInsert(int32_t index, void* item)
{
    if (index < 0 || index > Count)
        return Error(coIndexError, index);
    // A full collection grows by Delta: with Limit 100 and Delta 10, the 101st item raises the
    // limit to 110. With Delta 0 the limit stays put and the insertion ends in coOverflow, the
    // item not stored.
    if (Count == Limit) {
        if (Limit >= MaxCollectionSize)
            throw ECollLimiExceeded(QStringLiteral("Kolekcja nie może zawierać więcej niż %1 elementów.").arg(MaxCollectionSize));
        SetLimit(Limit + Delta);
        if (Count == Limit)
            return Error(coOverflow, index);
    }
    Items.insert(Items.begin() + index, item);
    ++Count;
}

void TCollection::AtDelete(int32_t index)
{
    if (index < 0 || index >= Count)
        return Error(coIndexError, index);
    Items.erase(Items.begin() + index);
    --Count;
}

void TCollection::AtFree(int32_t index)
{
    void* item = At(index);
    // The item leaves the collection before it is freed, so its tear-down does not find itself
    // still listed.
    AtDelete(index);
    FreeItem(item);
}

void TCollection::FreeAll()
{
    // Count and the vector shrink together before each FreeItem, so they agree if freeing an item
    // looks at the collection.
    while (Count > 0) {
        void* item = Items[size_t(Count - 1)];
        Items.pop_back();
        --Count;
        FreeItem(item);
    }
    Items.clear();
}

void TCollection::ForEach(const std::function<void(void*)>& action)
{
    // Count is read anew on each round. An action that deletes the current item moves the next one
    // into its slot, and that one is then skipped.
    for (int32_t i = 0; i < Count; ++i)
        action(Items[size_t(i)]);
}

void* TCollection::FirstThat(const std::function<bool(void*)>& test)
{
    for (int32_t i = 0; i < Count; ++i)
        if (test(Items[size_t(i)]))
            return Items[size_t(i)];
    return nullptr;
}

// --- sorted ---

TSortedCollection::TSortedCollection(TStream& s, const TCollectionItems& items) : TCollection(s, items)
{
    Duplicates = StreamReadByte(s) != 0;
}

// Leaves in index either the match or the place where the key belongs. With Duplicates a match
// keeps the search going left: for B in A B B C, mid 1 matches, then A at 0 moves lo to 1, the
// first B. Without Duplicates, lo = mid with hi = mid - 1 ends the loop at once.
bool TSortedCollection::Search(void* key, int32_t& index)
{
    int32_t lo = 0, hi = Count - 1;
    bool found = false;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int c = Compare(KeyOf(Items[size_t(mid)]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (!Duplicates)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int32_t TSortedCollection::IndexOf(void* item)
{
    int32_t i;
    if (!Search(KeyOf(item), i))
        return -1;
    // Keys are unique here, so the equal key's index is returned even if the stored pointer
    // differs from item.
    if (!Duplicates)
        return i;
    while (i < Count && Items[size_t(i)] != item && Compare(KeyOf(Items[size_t(i)]), KeyOf(item)) == 0)
        ++i;
    return i < Count && Items[size_t(i)] == item ? i : -1;
}

void TSortedCollection::Insert(void* item)
{
    int32_t i;
    // Search must run first in either case, as it sets i. Without Duplicates an item with an equal
    // key is not stored and still belongs to the caller.
    if (!Search(KeyOf(item), i) || Duplicates) {
        if (Duplicates)  // equal keys keep their insertion order
            while (i < Count && Compare(KeyOf(Items[size_t(i)]), KeyOf(item)) == 0)
                ++i;
        AtInsert(i, item);
    }
}

void TSortedCollection::Store(TStream& s) const
{
    StoreItems(s);
    StreamWriteByte(s, Duplicates ? 1 : 0);
}

// --- strings ---

int TStringCollection::Compare(void* key1, void* key2)
{
    const QByteArray& a = *static_cast<QByteArray*>(key1);
    const QByteArray& b = *static_cast<QByteArray*>(key2);
    qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Plain char may be signed, which would sort bytes from 0x80 up before the ASCII letters.
        uint8_t x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void TStringCollection::PutItem(TStream& s, void* item)
{
    StreamWriteStr(s, item ? AnsiToString(*static_cast<QByteArray*>(item)) : QString());
}

void TStringCollection::InsertText(const QString& text)
{
    auto* item = new QByteArray(StringToAnsi(text));
    int32_t before = Count;
    Insert(item);
    // An unchanged Count is the only sign that Insert refused the item, so the copy is released
    // here.
    if (Count == before)
        delete item;  // an equal text was there already
}

QString TStringCollection::TextAt(int32_t index)
{
    return AnsiToString(*static_cast<QByteArray*>(At(index)));
}

void RegisterObjects()
{
    static std::once_flag once;
    // A second run would register number 50 again and raise run-time error 212.
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TCollection>(50));
        RegisterType(StreamRecOf<TStringCollection>(51));
    });
}

}  // namespace tv
