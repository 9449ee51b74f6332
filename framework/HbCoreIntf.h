#pragma once
// Core interfaces of the framework.

#include "platform/rtti/Interfaces.h"

struct IHbInterfaceReferences : virtual IInterface {
    HB_INTERFACE_NAMED(IHbInterfaceReferences)
    virtual bool GetCounted() = 0;
    virtual void SetCounted(bool value) = 0;
};

struct IHbLockCounter : virtual IInterface {
    HB_INTERFACE_NAMED(IHbLockCounter)
    virtual int32_t GetCount() = 0;
    virtual void Disable() = 0;
    virtual bool Disabled() = 0;
    virtual void Enable() = 0;
    virtual bool Enabled() = 0;
};
