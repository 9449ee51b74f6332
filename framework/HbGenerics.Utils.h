/*
 * Calls on a group reach its members in list order: items are appended to a shared list, a hook
 * sees each addition, and the action group runs one function over a copy of that list. The
 * enumeration part maps identifiers to names and back. Its items live in an owned collection that
 * is searched from the start, while synonyms sit beside it in a list sorted by hash. Lookups by
 * name try the synonyms before the collection, so both stores must be filled and cleared together.
 * Nothing here takes a lock, so callers that share an object between threads must do so
 * themselves.
 */
#pragma once
// Generic building blocks: a group of implementations of one interface to
// which calls fan out, the refreshable group, a holder of one value,
// value-name lists with synonyms (enumeration names) and the process that is
// handed its data.

#include "framework/HbClasses.h"
#include "framework/HbCore.Spring.Collections.h"
#include "framework/HbGenericIntf.h"
#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <typeinfo>

template <class T>
struct IHbGroup : virtual IInterface {
    // The id is derived from T too, so groups of different item types have separate interface ids.
    HB_GENERIC_INTERFACE(IHbGroup, T)
    virtual void Add(const T& item) = 0;
};

struct IHbRefreshable : virtual IInterface {
    HB_INTERFACE_NAMED(IHbRefreshable)
    virtual void Refresh() = 0;
};

template <class T>
struct IHbGetter : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbGetter, T)
    virtual T GetValue() = 0;
};

template <class T>
struct IHbStateValue : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbStateValue, T)
    virtual T GetValue() = 0;
    virtual void SetValue(const T& value) = 0;
};

// A process that is handed its data with the call (T is usually IPtr<I>).
template <class T>
struct IHbAsceticDataProcess : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbAsceticDataProcess, T)
    virtual void Execute(const T& data) = 0;
};

// T is the item type, usually an interface reference (IPtr<I>).
template <class T>
class THbGroupBase : public TInterfacedObject, public virtual IHbGroup<T> {
public:
    THbGroupBase() = default;
    // Descendants that want the item-added hook for these items call
    // AddItems from their own constructor (a base constructor cannot reach
    // an override).
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    // Counting is forwarded to TInterfacedObject, so references held through the interface and
    // through the object share one count.
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Add(const T& item) override
    {
        // The item is in the list before the hook runs, so an override of ItemAdded already finds
        // it in Items and Count.
        FList.append(item);
        ItemAdded(item);
    }
    int Count() const { return int(FList.size()); }
    const QList<T>& Items() const { return FList; }

protected:
    // Appends all items in order, then calls the hook once per item in order.
    void AddItems(const QList<T>& items)
    {
        // Room is reserved once for the whole batch. The hooks run in a second loop, so the first
        // hook call already sees the complete list, unlike repeated calls of Add.
        FList.reserve(FList.size() + items.size());
        for (const T& i : items)
            FList.append(i);
        for (const T& i : items)
            ItemAdded(i);
    }
    virtual void ItemAdded(const T&) {}
    QList<T> FList;
};

template <class T>
class THbGroupActionBase : public THbGroupBase<T> {
public:
    using Action = std::function<void(const T&)>;
    // The action is stored but not run here. While this constructor runs, the object is not yet a
    // descendant, so a descendant's ItemAdded is not called for these items.
    THbGroupActionBase(const QList<T>& items, Action action) : FAction(std::move(action)) { this->AddItems(items); }
    // Calls the action for every item in list order.
    void Execute()
    {
        // Iterates over a copy, so an action that adds to the group neither disturbs the loop nor
        // has its new item called in this run. The copy also holds the items until the loop ends.
        // An exception from the action stops the run, and later items are not called.
        const QList<T> items = this->FList;
        if (FAction)
            for (const T& i : items)
                FAction(i);
    }

private:
    Action FAction;
};

// A group is itself refreshable, so groups can be nested. A group must not contain itself,
// directly or through another group, because Refresh would then call itself without end.
class THbRefreshableGroup : public THbGroupActionBase<IPtr<IHbRefreshable>>, public virtual IHbRefreshable {
    // The parent named here is TInterfacedObject because the template bases in between declare no
    // class information of their own.
    HB_CLASS(THbRefreshableGroup, TInterfacedObject)
public:
    // The action calls Refresh through each reference without testing it, so only assigned
    // references belong in the list.
    explicit THbRefreshableGroup(const QList<IPtr<IHbRefreshable>>& items = {})
        : THbGroupActionBase<IPtr<IHbRefreshable>>(items, [](const IPtr<IHbRefreshable>& i) { i->Refresh(); })
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Refresh() override { Execute(); }
};

template <class T>
class THbStateValueBasic : public TInterfacedObject, public virtual IHbGetter<T>, public virtual IHbStateValue<T> {
public:
    explicit THbStateValueBasic(const T& initValue = T()) : FValue(initValue) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // This one override serves both IHbGetter and IHbStateValue, so a reader and a writer holding
    // different interfaces see the same value.
    T GetValue() override { return FValue; }
    void SetValue(const T& value) override { FValue = value; }
    // Returns the stored value without a copy. The reference shows later SetValue calls and must
    // not be used after the object is gone.
    const T& Value() const { return FValue; }

private:
    T FValue;
};

// ---------------------------------------------------------------- enumeration names

// The text of an identifier value: strings as they are, integers in decimal,
// enumerations by their registered value name (else their ordinal).
template <class T>
QString HbIdValueText(const T& v)
{
    // The choice is made at compile time, so the branches that do not fit T are discarded and need
    // not compile for it.
    if constexpr (std::is_same_v<T, QString>)
        return v;
    else if constexpr (std::is_enum_v<T>) {
        const TypeInfo* ti = TypeInfoOf<T>::Get();
        QString n = ti ? ti->EnumName(int64_t(v)) : QString();
        return n.isEmpty() ? QString::number(int64_t(v)) : n;
    } else
        return QString::number(v);
}

// Supplies the type argument within the class names below, e.g. int32_t gives
// THbEnumerationItem<Integer>. The text from typeid is defined by the compiler, so names built
// from it should not be stored or compared across builds.
template <class T>
QString HbIdTypeName()
{
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("string");
    else if constexpr (std::is_same_v<T, int32_t>)
        return QStringLiteral("Integer");
    else if constexpr (std::is_enum_v<T>) {
        const TypeInfo* ti = TypeInfoOf<T>::Get();
        return ti ? ti->Name : QString::fromLatin1(typeid(T).name());
    } else
        return QString::fromLatin1(typeid(T).name());
}

template <class T>
struct THbIdNameRec {
    T Id{};
    QString Name;
    // Compares identifier and name exactly, so records whose names differ only in case are
    // unequal.
    bool operator==(const THbIdNameRec&) const = default;
};

template <class T>
struct THbSynonymData {
    // Must be HashString of Text with seed 0, the same call FindValueByName makes, or the synonym
    // is not found.
    int32_t Hash = 0;
    QString Text;  // the synonym itself: equal hashes are told apart by it
    T ID{};
};

template <class T>
class THbEnumerationItem : public TCollectionItem {
    HB_CLASS_NAMED(QStringLiteral("THbEnumerationItem<%1>").arg(HbIdTypeName<T>()), THbEnumerationItem, TCollectionItem)
public:
    THbEnumerationItem() = default;
    const T& IdValue() const { return FIdValue; }
    // No check for duplicates is made here. If two items get the same identifier, searches by
    // identifier return the one that comes first.
    void SetIdValue(const T& v) { FIdValue = v; }
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        // Matches only an item with the same T. Any other destination is left to the base class.
        if (auto* d = dynamic_cast<THbEnumerationItem*>(dest)) {
            d->FIdValue = FIdValue;
            d->FName = FName;
            return;
        }
        TCollectionItem::AssignTo(dest);
    }

private:
    T FIdValue{};
    QString FName;
};

template <class T>
class THbEnumerationCollection : public THbCollectionGeneric<THbEnumerationItem<T>> {
    HB_CLASS_NAMED(QStringLiteral("THbEnumerationCollection<%1>").arg(HbIdTypeName<T>()), THbEnumerationCollection,
                   THbCollectionGeneric<THbEnumerationItem<T>>)
public:
    using THbCollectionGeneric<THbEnumerationItem<T>>::THbCollectionGeneric;

    // Exact comparison (case counts for strings); -1 when none.
    int IndexOfEnumID(const T& id) const
    {
        for (int i = 0; i < this->Count(); ++i)
            if (this->GetItems(i)->IdValue() == id)
                return i;
        return -1;
    }
    bool IdValueIsString() const { return std::is_same_v<T, QString>; }
    // Length in UTF-16 units of the longest identifier as text, 0 for an empty collection.
    // Identifiers 5 and 120 give 3.
    int MaxIdValueLength() const
    {
        int r = 0;
        for (int i = 0; i < this->Count(); ++i)
            r = std::max(r, int(HbIdValueText(this->GetItems(i)->IdValue()).size()));
        return r;
    }
    int MaxNameLength() const
    {
        int r = 0;
        for (int i = 0; i < this->Count(); ++i)
            r = std::max(r, int(this->GetItems(i)->Name().size()));
        return r;
    }
};

template <class T>
struct IHbEnumerationCollectionHolder : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbEnumerationCollectionHolder, T)
    virtual THbEnumerationCollection<T>* GetCollection() = 0;
};

template <class T>
struct IHbEnumerationNames : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbEnumerationNames, T)
    virtual void AddOrUpdate(const T& id, const QString& name) = 0;
    virtual void AddSynonym(const QString& synonym, const T& id) = 0;
    virtual int Count() = 0;
    virtual void Clear() = 0;
    // A new list the caller owns.
    virtual TStringList* CreateStrings() = 0;
    // Appends the names ordered by identifier, equal ones by name (any case).
    virtual void FillStrings(TStrings& strings) = 0;
    // A synonym in its exact text first, then an item's name in any case.
    virtual bool FindValueByName(const QString& name, T& idValue) = 0;
    virtual void FromArray(const QList<THbIdNameRec<T>>& array) = 0;
    // EItemNotFound "Nie znaleziono elementu o identyfikatorze: %s".
    virtual QString NameOf(const T& id) = 0;
    virtual QString NameOfDef(const T& id, const QString& nameDef) = 0;
    virtual QList<THbIdNameRec<T>> ToArray() = 0;
    // EItemNotFound "Nie znaleziono elementu o nazwie: %s".
    virtual T ValueByName(const QString& name) = 0;
    virtual T ValueByNameDef(const QString& name, const T& defValue) = 0;
};

template <class T>
class THbEnumerationNames : public TInterfacedObject,
                            public virtual IHbEnumerationCollectionHolder<T>,
                            public virtual IHbEnumerationNames<T> {
public:
    THbEnumerationNames() : FCollection(std::make_unique<THbEnumerationCollection<T>>(nullptr)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The collection stays owned by this object and must not be deleted by the caller. Changes
    // made through it show in the next lookup, since no index of the items is kept.
    THbEnumerationCollection<T>* GetCollection() override { return FCollection.get(); }

    // Keeps one item per identifier: a known one is renamed in place and keeps its position, a new
    // one goes through the collection's Add.
    void AddOrUpdate(const T& id, const QString& name) override
    {
        int i = FCollection->IndexOfEnumID(id);
        THbEnumerationItem<T>* item = i >= 0 ? FCollection->GetItems(i) : FCollection->Add();
        if (i < 0)
            item->SetIdValue(id);
        item->SetName(name);
    }
    // The identifier need not be in the collection. Adding the same text again does not replace
    // the earlier entry, which goes on winning the lookup.
    void AddSynonym(const QString& synonym, const T& id) override
    {
        THbSynonymData<T> d{HashString(synonym, 0), synonym, id};
        // after the ones of equal hash: the first added stays first
        auto it = std::upper_bound(FSynonyms.begin(), FSynonyms.end(), d.Hash,
                                   [](int32_t h, const THbSynonymData<T>& x) { return h < x.Hash; });
        // Inserting at the upper bound keeps the order the binary search relies on. With hashes 3,
        // 7, 9, a new 7 goes to index 2, behind the older 7.
        FSynonyms.insert(it, d);
    }
    // Counts the items only, not the synonyms.
    int Count() override { return FCollection->Count(); }
    void Clear() override
    {
        FCollection->Clear();
        // Without this, old synonyms would still resolve to identifiers whose items are gone.
        FSynonyms.clear();
    }
    TStringList* CreateStrings() override
    {
        auto* s = new TStringList;
        try {
            FillStrings(*s);
        } catch (...) {
            // The caller gets the pointer only on return, so a failure while filling has to free
            // the list here.
            delete s;
            throw;
        }
        return s;
    }
    void FillStrings(TStrings& strings) override
    {
        // Only this list of pointers is sorted, so the collection keeps its own order, which
        // ToArray returns.
        QList<THbEnumerationItem<T>*> items;
        for (int i = 0; i < FCollection->Count(); ++i)
            items.append(FCollection->GetItems(i));
        // Needs only operator< on T: two identifiers that are not less than each other count as
        // equal, and then the name decides. The sort is stable, so items equal in both keep their
        // collection order.
        std::stable_sort(items.begin(), items.end(), [](THbEnumerationItem<T>* a, THbEnumerationItem<T>* b) {
            if (a->IdValue() < b->IdValue())
                return true;
            if (b->IdValue() < a->IdValue())
                return false;
            return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
        });
        for (auto* i : items)
            strings.Add(i->Name());
    }
    bool FindValueByName(const QString& name, T& idValue) override
    {
        const int32_t h = HashString(name, 0);
        // Finds the first entry with this hash. The loop then walks through the entries of equal
        // hash, because different texts can share one and only an equal text counts.
        auto it = std::lower_bound(FSynonyms.begin(), FSynonyms.end(), h,
                                   [](const THbSynonymData<T>& x, int32_t v) { return x.Hash < v; });
        for (; it != FSynonyms.end() && it->Hash == h; ++it)
            if (it->Text == name) {
                idValue = it->ID;
                return true;
            }
        // Reached only when no synonym matched, so a synonym hides an item of the same name. Among
        // names that differ only in case, the first item wins.
        for (int i = 0; i < FCollection->Count(); ++i)
            if (FCollection->GetItems(i)->Name().compare(name, Qt::CaseInsensitive) == 0) {
                idValue = FCollection->GetItems(i)->IdValue();
                return true;
            }
        // idValue is left untouched when nothing is found.
        return false;
    }
    void FromArray(const QList<THbIdNameRec<T>>& array) override
    {
        // Merges into what is already there: identifiers missing from the array stay. For a
        // repeated identifier the last name wins, so {1, "a"}, {1, "b"} leaves a single item named
        // "b".
        for (const auto& r : array)
            AddOrUpdate(r.Id, r.Name);
    }
    QString NameOf(const T& id) override
    {
        int i = FCollection->IndexOfEnumID(id);
        if (i < 0)
            throw EItemNotFound(QStringLiteral("Nie znaleziono elementu o identyfikatorze: %s"), {HbIdValueText(id)});
        return FCollection->GetItems(i)->Name();
    }
    QString NameOfDef(const T& id, const QString& nameDef) override
    {
        int i = FCollection->IndexOfEnumID(id);
        // The default stands in for a missing identifier only. An item whose name is empty returns
        // the empty name.
        return i < 0 ? nameDef : FCollection->GetItems(i)->Name();
    }
    // Synonyms are not part of the result, so a copy made with ToArray and FromArray lacks them.
    QList<THbIdNameRec<T>> ToArray() override
    {
        QList<THbIdNameRec<T>> r;
        for (int i = 0; i < FCollection->Count(); ++i)
            r.append(THbIdNameRec<T>{FCollection->GetItems(i)->IdValue(), FCollection->GetItems(i)->Name()});
        return r;
    }
    T ValueByName(const QString& name) override
    {
        T v{};
        if (!FindValueByName(name, v))
            throw EItemNotFound(QStringLiteral("Nie znaleziono elementu o nazwie: %s"), {name});
        return v;
    }
    T ValueByNameDef(const QString& name, const T& defValue) override
    {
        T v{};
        // Searches into a local variable, so defValue is returned exactly as given when the name
        // is unknown.
        return FindValueByName(name, v) ? v : defValue;
    }

private:
    std::unique_ptr<THbEnumerationCollection<T>> FCollection;
    QList<THbSynonymData<T>> FSynonyms;  // sorted by hash
};
