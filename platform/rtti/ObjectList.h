#pragma once
// The typed object list of the models: a list of T* that may own its items,
// may keep itself sorted by a comparison, and reports every change through a
// multicast change event (added, removed, extracted). One template for the
// whole project; see docs/object-model.md.
//
// Ownership: an owning list frees an item when it leaves the list by Remove,
// Delete or Clear (after the handlers of that change ran) and frees the items
// it still holds when it is destroyed (without running handlers). Extract
// hands an item out without freeing it. A non-owning list frees nothing.

#include "platform/rtti/Events.h"
#include "platform/rtti/Rtti.h"
#include <QList>
#include <algorithm>
#include <functional>

enum TCollectionChangedAction { caAdded, caRemoved, caExtracted, caReplaced, caMoved, caReseted, caChanged };

// The untyped face of any object list ("a list of objects"): what a data set
// over the list needs without knowing the item type.
class TObjectListBase {
public:
    virtual ~TObjectListBase() = default;
    virtual int Count() const = 0;
    virtual TObject* ObjectAt(int index) const = 0;
    // The class of the items: a new item for the list is made from it.
    virtual TClass ItemClass() const = 0;
    // Adds an item as Add does; -1 (and nothing added) when it is not of the
    // item type.
    virtual int AddObject(TObject* item) = 0;
    // Removes (and, when owning, frees) the item; false when it is not there.
    virtual bool RemoveObject(TObject* item) = 0;

    // Every change with the item and what happened to it, right after the
    // typed handlers of the list ran.
    TEvent<TObject*, TCollectionChangedAction> OnObjectChanged;
};

template <class T>
class TObjectList : public TObjectListBase {
public:
    // Negative, 0 or positive like the original's comparers.
    using TComparison = std::function<int(const T* left, const T* right)>;
    using TChangedEvent = TEvent<TObjectList<T>&, T*, TCollectionChangedAction>;

    explicit TObjectList(bool ownsObjects = true, TComparison comparison = nullptr)
        : FOwnsObjects(ownsObjects), FComparison(std::move(comparison))
    {
    }
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    ~TObjectList() override
    {
        OnChanged.Clear();
        OnObjectChanged.Clear();
        if (FOwnsObjects) {
            const QList<T*> items = std::exchange(FItems, {});
            for (T* item : items)
                delete item;
        }
    }

    int Count() const override { return int(FItems.size()); }
    TObject* ObjectAt(int index) const override { return FItems.at(index); }
    TClass ItemClass() const override { return T::StaticClass(); }
    int AddObject(TObject* item) override
    {
        T* typed = dynamic_cast<T*>(item);
        return typed ? Add(typed) : -1;
    }
    bool RemoveObject(TObject* item) override
    {
        T* typed = dynamic_cast<T*>(item);
        return typed && Remove(typed);
    }
    bool IsEmpty() const { return FItems.isEmpty(); }
    T* Items(int index) const { return FItems.at(index); }
    T* operator[](int index) const { return FItems.at(index); }
    T* First() const { return FItems.first(); }
    T* Last() const { return FItems.last(); }
    int IndexOf(const T* item) const { return int(FItems.indexOf(const_cast<T*>(item))); }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }
    bool OwnsObjects() const { return FOwnsObjects; }
    bool Sorted() const { return bool(FComparison); }
    const TComparison& Comparison() const { return FComparison; }

    // A sorted list places the item after the items that compare equal to it
    // (a change of an item's sort key later does not move it); an unsorted
    // one appends. Raises the handlers with caAdded. The index taken.
    int Add(T* item)
    {
        int index = int(FItems.size());
        if (FComparison) {
            auto it = std::upper_bound(FItems.begin(), FItems.end(), item,
                                       [this](T* a, T* b) { return FComparison(a, b) < 0; });
            index = int(it - FItems.begin());
        }
        FItems.insert(index, item);
        Changed(item, caAdded);
        return index;
    }
    void AddRange(const QList<T*>& items)
    {
        for (T* item : items)
            Add(item);
    }
    // False when the item is not in the list.
    bool Remove(T* item)
    {
        int i = IndexOf(item);
        if (i < 0)
            return false;
        Delete(i);
        return true;
    }
    void Delete(int index)
    {
        T* item = FItems.takeAt(index);
        Release(item);
    }
    // Takes the item out without freeing it; nullptr when it is not there.
    T* Extract(T* item)
    {
        int i = IndexOf(item);
        if (i < 0)
            return nullptr;
        FItems.removeAt(i);
        Changed(item, caExtracted);
        return item;
    }
    // Every item is reported as removed, in list order, after all have left
    // the list.
    void Clear()
    {
        const QList<T*> items = std::exchange(FItems, {});
        for (T* item : items)
            Release(item);
    }
    // Removes (and, when owning, frees) every item the predicate selects.
    int RemoveAll(const std::function<bool(const T*)>& predicate)
    {
        int n = 0;
        for (T* item : Where(predicate))
            if (Remove(item))
                ++n;
        return n;
    }

    // The items as an array (a copy: safe against changes of the list).
    QList<T*> ToArray() const { return FItems; }
    // The items the predicate selects, in list order.
    QList<T*> Where(const std::function<bool(const T*)>& predicate) const
    {
        QList<T*> r;
        for (T* item : FItems)
            if (predicate(item))
                r.append(item);
        return r;
    }

    typename QList<T*>::const_iterator begin() const { return FItems.cbegin(); }
    typename QList<T*>::const_iterator end() const { return FItems.cend(); }

    // Handlers run in the order they were added, right after the change.
    TChangedEvent OnChanged;

private:
    void Changed(T* item, TCollectionChangedAction action)
    {
        OnChanged.Invoke(*this, item, action);
        OnObjectChanged.Invoke(item, action);
    }
    void Release(T* item)
    {
        Changed(item, caRemoved);
        if (FOwnsObjects)
            delete item;
    }

    QList<T*> FItems;
    bool FOwnsObjects;
    TComparison FComparison;
};
