#pragma once
// The object layer of the text UI: the base object, points and rectangles,
// growable collections (plain, sorted, of 8-bit strings), registration of
// streamable types by number and the stream form of objects and texts.
//
// Objects: Done is the virtual tear-down, Free runs it and releases the
// object (a plain delete works as well: destructors free what Done frees).
// Every field starts at zero, nil or empty.
//
// Reading from a stream checks every length and count against the bytes that
// are left, so damaged data gives EReadError and never a huge allocation or a
// read past the data.
//
// The whole text-mode framework lives in namespace tv: its TObject,
// TCollection, TEvent and the rest share their names with the platform's
// object model (platform/rtti), and every library links into one program.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

namespace tv {

// A programming error the framework treats as fatal (run-time errors 212:
// bad stream registration, 213: collection index, 214: collection overflow).
class ETvRunError : public Exception {
public:
    explicit ETvRunError(int code = 0);
    int ErrorCode() const { return FCode; }
    const char* ClassName() const override { return "ETvRunError"; }
    bool InheritsFrom(const char* className) const override;
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<ETvRunError>(*this); }

private:
    int FCode = 0;
};

// "Kolekcja nie może zawierać więcej niż %d elementów."
HB_DECLARE_EXCEPTION(ECollLimiExceeded, Exception)

class TObject {
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual void Done() {}
    // Done, then the memory goes.
    void Free();
};

struct TPoint {
    int32_t X;
    int32_t Y;
    bool operator==(const TPoint&) const = default;
};

// A: left, top; B: right, bottom (the right column and bottom row are outside).
struct TRect {
    TPoint A;
    TPoint B;

    void Assign(int32_t ax, int32_t ay, int32_t bx, int32_t by);
    void Copy(const TRect& r) { *this = r; }
    void Move(int32_t dx, int32_t dy);
    // Edges move outwards by dx, dy; then normalised.
    void Grow(int32_t dx, int32_t dy);
    void Intersect(const TRect& r);
    void Union(const TRect& r);
    bool Contains(const TPoint& p) const;
    bool Equals(const TRect& r) const { return A == r.A && B == r.B; }
    // True when width or height is not positive.
    bool Empty() const;
    // Either contains the other's top-left or bottom-right corner.
    bool Overlaps(const TRect& r) const;
    bool operator==(const TRect&) const = default;
};

int32_t LongMul(int32_t a, int32_t b);
// Quotient; the remainder goes to `remainder` when given.
int32_t LongDiv(int32_t a, int32_t b, int32_t* remainder = nullptr);

// Little-endian stream values.
int32_t StreamReadLong(TStream& s);
void StreamWriteLong(TStream& s, int32_t v);
uint8_t StreamReadByte(TStream& s);
void StreamWriteByte(TStream& s, uint8_t v);
// Bytes left from the position to the end of the stream.
int64_t StreamRemaining(TStream& s);
// Raises EReadError naming what was wrong with the data.
[[noreturn]] void RaiseBadStreamData(const QString& what);

// Texts: a signed 32-bit count of UTF-16 code units, then the units; an empty
// text is written with the count -1, a count of 0 or less reads as empty.
void StreamWriteStr(TStream& s, const QString& text);
QString StreamReadStr(TStream& s);
void StreamSkipStr(TStream& s);

// Registration of a streamable type.
struct TStreamRec {
    int32_t ObjType = 0;
    const std::type_info* VmtLink = nullptr;
    std::function<TObject*(TStream&)> Load;
    std::function<void(const TObject&, TStream&)> Store;  // may be empty
};

// The record of a class T with a load constructor T(TStream&) and a
// `void Store(TStream&) const`.
template <class T>
TStreamRec StreamRecOf(int32_t objType)
{
    TStreamRec r;
    r.ObjType = objType;
    r.VmtLink = &typeid(T);
    r.Load = [](TStream& s) -> TObject* { return new T(s); };
    r.Store = [](const TObject& o, TStream& s) { static_cast<const T&>(o).Store(s); };
    return r;
}

// A type number of 0, or one already registered, is run-time error 212.
void RegisterType(const TStreamRec& rec);
const TStreamRec* FindStreamRec(int32_t objType);
// Writes the type number (0 for nil) and the object's fields; an object of
// an unregistered type raises "Not registered object found.".
void StreamPutObject(TStream& s, const TObject* obj);
// Reads a type number and builds the object; 0 gives nil, an unknown number
// raises "Nie znaleziono obiektu: %d".
TObject* StreamGetObject(TStream& s);

// --- collections ---

inline constexpr int32_t MaxCollectionSize = 33554432;
inline constexpr int32_t coIndexError = -1;
inline constexpr int32_t coOverflow = -2;
// Objects nested deeper than this in one stream (collections of collections,
// groups of groups) are refused with EReadError: no stack overflow.
inline constexpr int MaxStreamNesting = 256;

// How a kind of collection reads and frees its items. The base classes use
// it where a virtual call would reach the wrong class: while loading (the
// object is still being built) and in the destructor. Every collection kind
// whose items are not objects, or are read otherwise, hands its own to the
// base constructors, and its FreeItem and GetItem do the same work.
struct TCollectionItems {
    void* (*Read)(TStream& s);
    void (*Free)(void* item);
};
// Items are objects: read with StreamGetObject, freed with Free.
extern const TCollectionItems ObjectItems;
// Items are QByteArray* texts in the ANSI code page, UTF-16 on streams.
extern const TCollectionItems AnsiTextItems;

// Ownership: a collection owns its items; FreeAll, AtFree, Done and the
// destructor free them by the collection kind's rule (above), DeleteAll and
// AtDelete only forget them.
class TCollection : public TObject {
public:
    TCollection(int32_t aLimit, int32_t aDelta, const TCollectionItems& items = ObjectItems);
    // Load: Count, Limit, Delta, then the items as `items` reads them.
    explicit TCollection(TStream& s, const TCollectionItems& items = ObjectItems);
    ~TCollection() override;
    void Done() override;

    // Run-time error 212 - code (213 bad index, 214 overflow).
    virtual void Error(int32_t code, int32_t info);
    // Disposes an item by the kind's rule.
    virtual void FreeItem(void* item);
    virtual void* ItemAt(int32_t index);
    // Reads an item by the kind's rule.
    virtual void* GetItem(TStream& s);
    // Linear search; -1 when absent.
    virtual int32_t IndexOf(void* item);
    // At the end.
    virtual void Insert(void* item);
    virtual void PutItem(TStream& s, void* item);
    virtual void SetLimit(int32_t aLimit);

    void Store(TStream& s) const;
    void* At(int32_t index) { return ItemAt(index); }
    void AtPut(int32_t index, void* item);
    void AtInsert(int32_t index, void* item);
    void AtDelete(int32_t index);
    void AtFree(int32_t index);
    // Frees from the last item to the first, then empties.
    void FreeAll();
    void DeleteAll() { Items.clear(); Count = 0; }
    void ForEach(const std::function<void(void*)>& action);
    void* FirstThat(const std::function<bool(void*)>& test);

    std::vector<void*> Items;
    int32_t Count = 0;
    int32_t Limit = 0;
    int32_t Delta = 0;

protected:
    void StoreItems(TStream& s) const;
    const TCollectionItems& ItemRule() const { return *FItems; }

private:
    void ApplyLimit(int32_t aLimit);
    // Frees every item by the kind's rule, without virtual calls.
    void ReleaseItems();

    const TCollectionItems* FItems;
};

class TSortedCollection : public TCollection {
public:
    TSortedCollection(int32_t aLimit, int32_t aDelta, const TCollectionItems& items = ObjectItems)
        : TCollection(aLimit, aDelta, items)
    {
    }
    // Load: the collection's form, then the Duplicates byte.
    explicit TSortedCollection(TStream& s, const TCollectionItems& items = ObjectItems);

    virtual void* KeyOf(void* item) { return item; }
    // <0, 0, >0.
    virtual int Compare(void* key1, void* key2) = 0;
    // Binary search; with Duplicates the index of the first equal key.
    virtual bool Search(void* key, int32_t& index);
    int32_t IndexOf(void* item) override;
    // At its place; an equal key is ignored unless Duplicates.
    void Insert(void* item) override;
    void Store(TStream& s) const;

    bool Duplicates = false;
};

// A sorted collection of 8-bit texts in the ANSI code page; items are
// QByteArray* owned by the collection. On streams the texts are UTF-16.
class TStringCollection : public TSortedCollection {
public:
    TStringCollection(int32_t aLimit, int32_t aDelta) : TSortedCollection(aLimit, aDelta, AnsiTextItems) {}
    // Load: the collection's form, then the Duplicates byte.
    explicit TStringCollection(TStream& s) : TSortedCollection(s, AnsiTextItems) {}

    // Byte by byte, unsigned; a proper prefix sorts first.
    int Compare(void* key1, void* key2) override;
    void PutItem(TStream& s, void* item) override;
    void Store(TStream& s) const { TSortedCollection::Store(s); }

    // Inserts a copy of the text in the ANSI code page.
    void InsertText(const QString& text);
    QString TextAt(int32_t index);
};

// Registers TCollection (50) and TStringCollection (51); once per process.
void RegisterObjects();

}  // namespace tv
