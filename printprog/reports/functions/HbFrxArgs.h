#pragma once
// Reading the arguments of a report-script call: one variant array, index 0
// first, with the defaults of omitted arguments already filled in.

#include "platform/rtl/Variant.h"

namespace hbfrx {

inline Variant Arg(const Variant& params, int index)
{
    if (!params.IsArray())
        return Variant();
    const VariantArray& a = params.ToArray();
    return index >= 0 && index < a.size() ? a[index] : Variant();
}

inline Variant Arg(const VariantArray& params, int index)
{
    return index >= 0 && index < params.size() ? params[index] : Variant();
}

// The engine's conversions: Null and Empty read as "" and 0; a text that is
// no number raises the conversion error.
inline QString Text(const Variant& v) { return v.IsClear() ? QString() : VarToStr(v); }
inline int Int(const Variant& v) { return v.IsClear() ? 0 : v.ToInt(); }
inline bool Bool(const Variant& v) { return !v.IsClear() && v.ToBool(); }

} // namespace hbfrx
