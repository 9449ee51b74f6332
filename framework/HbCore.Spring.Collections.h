#pragma once
// The string hash of the system's equality comparers and the factory of the
// string lists, sets and string-keyed dictionaries used throughout.

#include "platform/rtti/Interfaces.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

// Bob Jenkins' lookup3 byte-wise hash over the text's UTF-16 code units
// (little-endian bytes), seeded; the state starts at 0xDEADBEEF + 4 x the
// byte length + seed. An empty text gives the seed.
int32_t HashString(const QString& text, int32_t seed = 0);
// The same hash over a block of bytes; no bytes give the seed.
int32_t HashBytes(const void* data, int length, int32_t seed = 0);

enum THbStringConversion { scNone, scToUpper, scToUpperInvariant, scToLower, scToLowerInvariant };

template <class T>
using THbConvertFunc = std::function<T(const T&)>;

// A list of strings kept in the default (ordinal) order.
class THbSortedStringList {
public:
    // The index the text took.
    int Add(const QString& s);
    int Count() const { return int(FItems.size()); }
    const QString& Items(int index) const { return FItems.at(index); }
    // -1 when absent.
    int IndexOf(const QString& s) const;
    bool Contains(const QString& s) const { return IndexOf(s) >= 0; }
    bool Remove(const QString& s);
    void Clear() { FItems.clear(); }
    const QStringList& ToStringList() const { return FItems; }

private:
    QStringList FItems;
};

enum TDictionaryOwnership : unsigned { doOwnsKeys = 1, doOwnsValues = 2 };
using TDictionaryOwnerships = unsigned;

// A string-to-object dictionary that frees its values when it owns them.
class THbObjectDictionary {
public:
    explicit THbObjectDictionary(TDictionaryOwnerships ownerships = 0, int capacity = 0);
    ~THbObjectDictionary();
    THbObjectDictionary(const THbObjectDictionary&) = delete;
    THbObjectDictionary& operator=(const THbObjectDictionary&) = delete;

    // The previous value of the key is freed when values are owned.
    void AddOrSetValue(const QString& key, TObject* value);
    bool TryGetValue(const QString& key, TObject*& value) const;
    bool ContainsKey(const QString& key) const { return FItems.contains(key); }
    void Remove(const QString& key);
    int Count() const { return int(FItems.size()); }
    void Clear();
    TDictionaryOwnerships Ownerships() const { return FOwnerships; }

private:
    TDictionaryOwnerships FOwnerships;
    QHash<QString, TObject*> FItems;
};

// A string-to-interface dictionary, optionally with case-insensitive keys.
class THbInterfaceDictionary {
public:
    explicit THbInterfaceDictionary(int capacity = 0, bool caseInsensitive = false);
    void AddOrSetValue(const QString& key, const IPtr<IInterface>& value);
    bool TryGetValue(const QString& key, IPtr<IInterface>& value) const;
    bool ContainsKey(const QString& key) const { return FItems.contains(Key(key)); }
    void Remove(const QString& key) { FItems.remove(Key(key)); }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    bool CaseInsensitive() const { return FCaseInsensitive; }

private:
    QString Key(const QString& key) const { return FCaseInsensitive ? key.toCaseFolded() : key; }
    bool FCaseInsensitive;
    QHash<QString, IPtr<IInterface>> FItems;
};

using IHbStringList = std::shared_ptr<QStringList>;
using IHbSortedStringList = std::shared_ptr<THbSortedStringList>;
using IHbStringSet = std::shared_ptr<QSet<QString>>;
using IHbStringDictionary = std::shared_ptr<QHash<QString, QString>>;
using IHbObjectDictionary = std::shared_ptr<THbObjectDictionary>;
using IHbInterfaceDictionary = std::shared_ptr<THbInterfaceDictionary>;
using IHbPointerDictionary = std::shared_ptr<QHash<QString, void*>>;

// Every result is a new collection; strings compare case-sensitively unless
// said otherwise.
struct THbCollectionsString {
    static IHbStringList CreateList();
    static IHbStringList CreateList(const QStringList& strings);
    static IHbSortedStringList CreateSortedList();
    static IHbStringSet CreateSet();
    static IHbStringSet CreateSet(const QStringList& strings);
    static IHbStringSet CreateSet(const QStringList& strings, const THbConvertFunc<QString>& convert);
    static IHbStringSet CreateSet(const QStringList& strings, THbStringConversion conversion);
    static IHbStringSet CreateOrderedSet();
    static IHbStringDictionary CreateDictionary();
    static IHbObjectDictionary CreateDictionaryClass(TDictionaryOwnerships ownerships, int capacity = 0);
    static IHbInterfaceDictionary CreateDictionaryIntf(int capacity = 0, bool caseInsensitive = false);
    static IHbPointerDictionary CreateDictionaryPointer(int capacity = 0);
};
