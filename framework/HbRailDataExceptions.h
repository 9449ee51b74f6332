#pragma once
// Errors of the carrier's rail data.

#include "platform/rtl/Exceptions.h"

HB_DECLARE_EXCEPTION(ELanguageIdNotSupported, Exception)
HB_DECLARE_EXCEPTION(EAssertionFailed, Exception)
