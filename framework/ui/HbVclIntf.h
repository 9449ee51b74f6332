#pragma once
// The framework's generic control preparator: an object that sets up a
// control of class T (a lookup combo's list, keys and drop-down).

#include "platform/rtti/Interfaces.h"

// One interface id per control class, derived from the generic's id and the
// class: two instantiations never answer for each other.
template <class T>
TGUID HbGenericIID(const char* guid)
{
    TGUID g = TGUID::Parse(guid);
    const TGUID h = TGUID::FromName(__PRETTY_FUNCTION__);
    g.D1 ^= h.D1;
    g.D2 ^= h.D2;
    for (int i = 0; i < 8; ++i)
        g.D4[i] ^= h.D4[i];
    return g;
}

template <class T>
struct IHbControlPreparator : virtual IInterface {
    static inline const TGUID IID = HbGenericIID<T>("{742E5733-20F0-4B1A-AD25-93FA0B5B84BA}");
    static constexpr const char* InterfaceName = "IHbControlPreparator";
    virtual void Prepare(T* control) = 0;
};
