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
} // namespace HbGenericIntf

// Put first in the body of a generic interface `NAME<T...>`.
#define HB_GENERIC_INTERFACE(NAME, ...)                                                          \
public:                                                                                          \
    static constexpr TGUID IID = TGUID::FromName(HbGenericIntf::Signature<NAME<__VA_ARGS__>>()); \
    static constexpr const char* InterfaceName = #NAME;
