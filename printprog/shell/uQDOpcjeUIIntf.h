#pragma once
// What the settings dialog asks of a page factory.
//
// Ownership: a produced page belongs to the widget given as its owner.

#include "platform/rtti/Interfaces.h"

class QWidget;
class TDataSet;

inline constexpr const char* SSetupFactoryPrefix = "Setup.Form.";

// Makes one settings page bound to the options row.
struct IQDOptionsPageFactory : virtual IInterface {
    HB_INTERFACE(IQDOptionsPageFactory, "{6E0B3A52-1F5C-4C1D-9A0E-7A3D1B5C2E41}")
    // The page, a child of AOwner, its controls bound to AOpcje; freed
    // again when anything fails before it is returned.
    virtual QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) = 0;
};

