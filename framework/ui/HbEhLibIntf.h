#pragma once
// Interfaces of the framework over the grid platform's controls.

#include "framework/ui/DBCtrlsEh.h"
#include "platform/rtti/Interfaces.h"

// Sets up a grid-platform lookup combo: its list, keys and drop-down.
struct IHbDbLookupComboBoxPreparator : virtual IInterface {
    HB_INTERFACE(IHbDbLookupComboBoxPreparator, "{8517CB2D-AE79-464F-BD6F-14317A7EE140}")
    virtual void Prepare(TCustomDBLookupComboboxEh* control) = 0;
};
