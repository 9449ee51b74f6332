#pragma once
// The framework's generic control preparator: an object that sets up a
// control of class T (a lookup combo's list, keys and drop-down).

#include "framework/HbGenericIntf.h"

template <class T>
struct IHbControlPreparator : virtual IInterface {
    static inline const TGUID IID = HbGenericIntf::GuidFor<T>("{742E5733-20F0-4B1A-AD25-93FA0B5B84BA}");
    static constexpr const char* InterfaceName = "IHbControlPreparator";
    virtual void Prepare(T* control) = 0;
};
