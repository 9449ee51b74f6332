#pragma once
// Conversions of loosely typed values with defaults instead of errors.
// (VarToStr of the runtime already gives "" for Null and Empty.)

#include "platform/rtl/Variant.h"
#include <QChar>
#include <cstdint>

// Texts are read with the program's settings, or with ADecimalSeparator as the
// decimal separator when it is not #0; ADefault when a text is no number.
// Other kinds go through the runtime's conversion (which may raise).
double VarToFloat(const Variant& V, QChar ADecimalSeparator = QChar(0), double ADefault = 0);
int VarToInt(const Variant& V);
int64_t VarToInt64(const Variant& V);
uint32_t VarToCardinal(const Variant& V);
// Never raises.
int64_t VarToInt64Def(const Variant& V, int64_t ADefault);
