#pragma once
// Interfaces of the framework over the desktop component suite's controls.
// They share names with the grid platform's (HbEhLibIntf.h) and so live in
// namespace cx.

#include "framework/ui/cxLookupComboBox.h"
#include "platform/rtti/Interfaces.h"

namespace cx {

// Sets up a lookup combo of the component suite: its list, keys and drop-down.
struct IHbDbLookupComboBoxPreparator : virtual IInterface {
    HB_INTERFACE(IHbDbLookupComboBoxPreparator, "{2C1AA56A-C9C2-40CA-ACC6-A2056FA28588}")
    virtual void Prepare(TcxCustomLookupComboBox* control) = 0;
};

} // namespace cx
