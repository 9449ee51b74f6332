#pragma once
// Interface ids of generic interfaces: one stable id per instance, derived at
// compile time from the interface's name and its type argument.

#include "platform/rtti/Interfaces.h"

namespace HbGenericIntf {
template <class... T>
constexpr const char* Signature()
{
    return __PRETTY_FUNCTION__;
}

// A generic interface that has its own GUID: that GUID mixed with the
// signature of the type arguments, so two instances never answer for each
// other.
template <class... T>
TGUID GuidFor(const char* guid)
{
    TGUID g = TGUID::Parse(guid);
    const TGUID h = TGUID::FromName(Signature<T...>());
    g.D1 ^= h.D1;
    g.D2 ^= h.D2;
    for (int i = 0; i < 8; ++i)
        g.D4[i] ^= h.D4[i];
    return g;
}
} // namespace HbGenericIntf

// Put first in the body of a generic interface `NAME<T...>`.
#define HB_GENERIC_INTERFACE(NAME, ...)                                                          \
public:                                                                                          \
    static constexpr TGUID IID = TGUID::FromName(HbGenericIntf::Signature<NAME<__VA_ARGS__>>()); \
    static constexpr const char* InterfaceName = #NAME;
