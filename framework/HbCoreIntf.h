#pragma once
// Core interfaces of the framework.

#include "platform/rtl/DateTime.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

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

// A text asked for when needed (an edit's text, a fixed text).
struct IHbGetText : virtual IInterface {
    HB_INTERFACE_NAMED(IHbGetText)
    virtual QString GetText() = 0;
};

// A yes/no answer asked for when needed (a switch, a check box).
struct IHbGetBoolean : virtual IInterface {
    HB_INTERFACE(IHbGetBoolean, "{729F396A-2B55-4C0A-98BA-A4CE566D2D5D}")
    virtual bool GetValue() = 0;
};

// Told that something it watches changed.
struct IHbNotifiable : virtual IInterface {
    HB_INTERFACE_NAMED(IHbNotifiable)
    virtual void Notify() = 0;
};

// A file name asked for without windows (a dialog, a fixed text).
struct IHbFileNameGetter : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFileNameGetter)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& value) = 0;
};

class TStream;

// An object that keeps its structure and data in a stream.
struct IHbStreamStored : virtual IInterface {
    HB_INTERFACE_NAMED(IHbStreamStored)
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
};


// The working team on duty at a time (the framework declares it; programs
// that know their shifts register one).
struct IHbTeamFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IHbTeamFinder)
    virtual int FindTeamNumber(TDateTime ADateTime) = 0;
    virtual QString FindTeamSymbol(TDateTime ADateTime) = 0;
};
