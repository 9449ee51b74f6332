#pragma once
// Plain edit boxes behind the framework's interfaces: a text getter and a
// progress receiver that shows only the progress text. Both hold the edit
// weakly: after the edit is freed they read an empty text and ignore writes.

#include "framework/HbCoreIntf.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbControls.h"

class QLineEdit;

// Reading gives the edit's text; writing (SetText) sets it.
struct IHbStringValue : virtual IInterface {
    HB_INTERFACE_NAMED(IHbStringValue)
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& value) = 0;
};

IPtr<IHbGetText> CreateEditTextGetter(QLineEdit* edit);
IPtr<IHbProgress> CreateEditProgressAdapter(QLineEdit* edit);
