#pragma once
// Generic building blocks: a group of implementations of one interface to
// which calls fan out, the refreshable group and a holder of one value.

#include "framework/HbGenericIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <functional>
#include <initializer_list>

template <class T>
struct IHbGroup : virtual IInterface {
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

// T is the item type, usually an interface reference (IPtr<I>).
template <class T>
class THbGroupBase : public TInterfacedObject, public virtual IHbGroup<T> {
public:
    THbGroupBase() = default;
    // Descendants that want the item-added hook for these items call
    // AddItems from their own constructor (a base constructor cannot reach
    // an override).
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Add(const T& item) override
    {
        FList.append(item);
        ItemAdded(item);
    }
    int Count() const { return int(FList.size()); }
    const QList<T>& Items() const { return FList; }

protected:
    // Appends all items in order, then calls the hook once per item in order.
    void AddItems(const QList<T>& items)
    {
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
    THbGroupActionBase(const QList<T>& items, Action action) : FAction(std::move(action)) { this->AddItems(items); }
    // Calls the action for every item in list order.
    void Execute()
    {
        const QList<T> items = this->FList;
        if (FAction)
            for (const T& i : items)
                FAction(i);
    }

private:
    Action FAction;
};

class THbRefreshableGroup : public THbGroupActionBase<IPtr<IHbRefreshable>>, public virtual IHbRefreshable {
    HB_CLASS(THbRefreshableGroup, TInterfacedObject)
public:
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
    T GetValue() override { return FValue; }
    void SetValue(const T& value) override { FValue = value; }
    const T& Value() const { return FValue; }

private:
    T FValue;
};
