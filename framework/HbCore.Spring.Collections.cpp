/*
 * Hashes strings and byte blocks, and implements the sorted list, the two dictionary classes and
 * the factory that hands out collections. Both public hash functions answer empty input themselves
 * and pass the rest to one byte-wise routine, which mixes 12-byte blocks and then a tail. The
 * object dictionary holds raw pointers and deletes values only under doOwnsValues, while the
 * interface dictionary holds counted references. Factory results are shared pointers, so a
 * collection lives until its last holder lets go.
 */
#include "framework/HbCore.Spring.Collections.h"
#include <QByteArray>
#include <algorithm>

namespace {

// k must stay within 1 to 31, since a shift by 32 is undefined; the callers here use 4 to 25.
inline uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Each step reads what the step before it wrote, so neither the order nor the rotation counts can
// change without changing the hashes.
inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(uint32_t& a, uint32_t& b, uint32_t& c)
{
    c ^= b; c -= Rot(b, 14);
    a ^= c; a -= Rot(c, 11);
    b ^= a; b -= Rot(a, 25);
    c ^= b; c -= Rot(b, 16);
    a ^= c; a -= Rot(c, 4);
    b ^= a; b -= Rot(a, 14);
    c ^= b; c -= Rot(b, 24);
}

uint32_t HashLittle(const uint8_t* k, int length, uint32_t initVal)
{
    uint32_t a, b, c;
    a = b = c = 0xDEADBEEFu + (uint32_t(length) << 2) + initVal;
    // The test is > 12, not >= 12, so a full last block is left for the switch and goes through
    // Final instead of Mix. 24 bytes take one round and leave 12; 26 bytes take two and leave 2.
    while (length > 12) {
        a += k[0] + (uint32_t(k[1]) << 8) + (uint32_t(k[2]) << 16) + (uint32_t(k[3]) << 24);
        b += k[4] + (uint32_t(k[5]) << 8) + (uint32_t(k[6]) << 16) + (uint32_t(k[7]) << 24);
        c += k[8] + (uint32_t(k[9]) << 8) + (uint32_t(k[10]) << 16) + (uint32_t(k[11]) << 24);
        Mix(a, b, c);
        length -= 12;
        k += 12;
    }
    // Enters at the number of bytes left and falls through to 1, adding each byte at its
    // little-endian place in a, b or c. With 6 left, k[5] and k[4] go into b and k[3] to k[0] fill
    // a.
    switch (length) {
    case 12: c += uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return c;
    }
    Final(a, b, c);
    return c;
}

// The invariant and plain variants give the same result, because QString's case mapping does not
// depend on the locale. scNone returns the text unchanged.
QString Convert(const QString& s, THbStringConversion conversion)
{
    switch (conversion) {
    case scToUpper:
    case scToUpperInvariant: return s.toUpper();
    case scToLower:
    case scToLowerInvariant: return s.toLower();
    default: return s;
    }
}

} // namespace

int32_t HashString(const QString& text, int32_t seed)
{
    if (text.isEmpty())
        return seed;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Writing the low byte first by hand keeps the hash independent of the machine's byte order:
    // "A" becomes 41 00 in hexadecimal.
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return int32_t(HashLittle(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()), uint32_t(seed)));
}

int32_t HashBytes(const void* data, int length, int32_t seed)
{
    if (!data || length <= 0)
        return seed;
    return int32_t(HashLittle(static_cast<const uint8_t*>(data), length, uint32_t(seed)));
}

// ---------------------------------------------------------------- THbSortedStringList

int THbSortedStringList::Add(const QString& s)
{
    // Inserting after equal strings keeps duplicates and the order: adding "b" to a, b, b, c
    // returns index 3.
    auto it = std::upper_bound(FItems.begin(), FItems.end(), s);
    int i = int(it - FItems.begin());
    FItems.insert(i, s);
    return i;
}

int THbSortedStringList::IndexOf(const QString& s) const
{
    // The search yields the first string not less than s, which may be a different one, hence the
    // equality check. Among duplicates the first index is returned, so Remove drops one copy per
    // call.
    auto it = std::lower_bound(FItems.begin(), FItems.end(), s);
    return it != FItems.end() && *it == s ? int(it - FItems.begin()) : -1;
}

bool THbSortedStringList::Remove(const QString& s)
{
    int i = IndexOf(s);
    if (i < 0)
        return false;
    FItems.removeAt(i);
    return true;
}

// ---------------------------------------------------------------- dictionaries

THbObjectDictionary::THbObjectDictionary(TDictionaryOwnerships ownerships, int capacity) : FOwnerships(ownerships)
{
    if (capacity > 0)
        FItems.reserve(capacity);
}

THbObjectDictionary::~THbObjectDictionary() { Clear(); }

void THbObjectDictionary::AddOrSetValue(const QString& key, TObject* value)
{
    auto it = FItems.find(key);
    if (it != FItems.end()) {
        TObject* old = it.value();
        // The new value is stored before the old one is deleted, so the entry never holds a
        // dangling pointer. Setting the same object again must not delete it, hence the
        // comparison.
        it.value() = value;
        if ((FOwnerships & doOwnsValues) && old != value)
            delete old;
        return;
    }
    FItems.insert(key, value);
}

bool THbObjectDictionary::TryGetValue(const QString& key, TObject*& value) const
{
    auto it = FItems.constFind(key);
    // A miss sets value to null, but a stored null does too; only the result tells them apart.
    value = it == FItems.constEnd() ? nullptr : it.value();
    return it != FItems.constEnd();
}

void THbObjectDictionary::Remove(const QString& key)
{
    // For an absent key take gives a null pointer, and deleting that does nothing.
    TObject* old = FItems.take(key);
    if (FOwnerships & doOwnsValues)
        delete old;
}

void THbObjectDictionary::Clear()
{
    QHash<QString, TObject*> items;
    // The entries move to a local table first, so a value's destructor that reaches back into this
    // dictionary finds it empty instead of half deleted.
    items.swap(FItems);
    if (FOwnerships & doOwnsValues)
        for (TObject* o : items)
            delete o;
}

THbInterfaceDictionary::THbInterfaceDictionary(int capacity, bool caseInsensitive) : FCaseInsensitive(caseInsensitive)
{
    if (capacity > 0)
        FItems.reserve(capacity);
}

void THbInterfaceDictionary::AddOrSetValue(const QString& key, const IPtr<IInterface>& value)
{
    // With case-insensitive keys the folded form is stored, so "Abc" and "ABC" share one entry and
    // the later value replaces the earlier.
    FItems.insert(Key(key), value);
}

bool THbInterfaceDictionary::TryGetValue(const QString& key, IPtr<IInterface>& value) const
{
    auto it = FItems.constFind(Key(key));
    value = it == FItems.constEnd() ? IPtr<IInterface>() : it.value();
    return it != FItems.constEnd();
}

// ---------------------------------------------------------------- factory

IHbStringList THbCollectionsString::CreateList() { return std::make_shared<QStringList>(); }

IHbStringList THbCollectionsString::CreateList(const QStringList& strings) { return std::make_shared<QStringList>(strings); }

IHbSortedStringList THbCollectionsString::CreateSortedList() { return std::make_shared<THbSortedStringList>(); }

IHbStringSet THbCollectionsString::CreateSet() { return std::make_shared<QSet<QString>>(); }

IHbStringSet THbCollectionsString::CreateSet(const QStringList& strings)
{
    return std::make_shared<QSet<QString>>(strings.begin(), strings.end());
}

IHbStringSet THbCollectionsString::CreateSet(const QStringList& strings, const THbConvertFunc<QString>& convert)
{
    auto r = CreateSet();
    // Texts that become equal after conversion collapse: "a" and "A" under scToUpper give one
    // entry. An empty convert function keeps each string as it is.
    for (const QString& s : strings)
        r->insert(convert ? convert(s) : s);
    return r;
}

IHbStringSet THbCollectionsString::CreateSet(const QStringList& strings, THbStringConversion conversion)
{
    return CreateSet(strings, [conversion](const QString& s) { return Convert(s, conversion); });
}

IHbStringSet THbCollectionsString::CreateOrderedSet() { return CreateSet(); }

IHbStringDictionary THbCollectionsString::CreateDictionary() { return std::make_shared<QHash<QString, QString>>(); }

IHbObjectDictionary THbCollectionsString::CreateDictionaryClass(TDictionaryOwnerships ownerships, int capacity)
{
    return std::make_shared<THbObjectDictionary>(ownerships, capacity);
}

IHbInterfaceDictionary THbCollectionsString::CreateDictionaryIntf(int capacity, bool caseInsensitive)
{
    return std::make_shared<THbInterfaceDictionary>(capacity, caseInsensitive);
}

// The values are untyped pointers that the table never frees; their lifetime stays with the
// caller.
IHbPointerDictionary THbCollectionsString::CreateDictionaryPointer(int capacity)
{
    auto r = std::make_shared<QHash<QString, void*>>();
    if (capacity > 0)
        r->reserve(capacity);
    return r;
}
