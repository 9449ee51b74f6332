/*
 * Lets holders of a counted interface share one QRecursiveMutex, which lives as long as the object
 * that implements it.
 */
#pragma once
// A critical section reached through a counted interface.

#include "platform/rtti/Interfaces.h"
#include <QRecursiveMutex>

struct IHbCriticalSection : virtual IInterface {
    HB_INTERFACE_NAMED(IHbCriticalSection)
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual bool TryEnter() = 0;
};

// Re-entrant, like the platform's critical section.
class THbInterfacedCriticalSection : public TInterfacedObject, public IHbCriticalSection {
    HB_CLASS(THbInterfacedCriticalSection, TInterfacedObject)
public:
    THbInterfacedCriticalSection() = default;
    // Both bases bring these three methods; sending them to TInterfacedObject gives the object a
    // single reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Enter() override { FSection.lock(); }
    // Must come from the thread that entered, once for each successful Enter or TryEnter.
    void Leave() override { FSection.unlock(); }
    bool TryEnter() override { return FSection.try_lock(); }

private:
    QRecursiveMutex FSection;
};
