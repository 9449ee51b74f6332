#pragma once
// Interfaces of the carrier's rail data.

#include "platform/rtl/Variant.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

// The carrier's language numbers as ISO 639-2 codes.
struct IHbDataLanguageIdToISO : virtual IInterface {
    HB_INTERFACE(IHbDataLanguageIdToISO, "{CAFC2E4E-C0A6-41C5-9BD0-68FCB7B571F2}")
    virtual QString IdToIsoId(const Variant& AId) = 0;
};
