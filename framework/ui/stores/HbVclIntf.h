#pragma once
// Interfaces of the desktop controls that other units may implement.

#include "platform/rtti/Interfaces.h"

class QWidget;

// Adjusts whether a control sizes itself to its content (a layout panel then
// keeps the control's own size instead of scaling it).
struct IHbControlAutoSizeInfo : virtual IInterface {
    HB_INTERFACE(IHbControlAutoSizeInfo, "{1FE086BE-A334-4291-8A85-9DEDECE36AA1}")
    virtual void IsAutoSize(QWidget* control, bool& AAutoSize) = 0;
};

// A group of auto-size informers asked in insertion order, each getting the
// flag the previous one left.
struct IHbControlAutoSizeInfoGroup : virtual IHbControlAutoSizeInfo {
    HB_INTERFACE(IHbControlAutoSizeInfoGroup, "{6E853485-0356-4C93-8045-6FCF689A177A}")
    virtual void Add(const IPtr<IHbControlAutoSizeInfo>& item) = 0;
};
