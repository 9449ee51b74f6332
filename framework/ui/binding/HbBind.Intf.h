#pragma once
// What a view keeps of its bindings: the bindings list, the scope over its
// data object, and the listeners that carry the object's own change reports
// to the controls.

#include "framework/ui/binding/BindComponents.h"
#include "platform/rtti/Interfaces.h"

struct IHbBindingSupport : virtual IInterface {
    HB_INTERFACE(IHbBindingSupport, "{AF8EC44A-938A-476D-BFB7-CFA25F5D81E6}")
    // Makes the scope show the object; an object that reports its changes
    // gets a listener that refreshes the controls.
    virtual void Attach(TObject* dataObject) = 0;
    // A listener on a nested object too; false (nothing recorded) when it
    // reports no changes.
    virtual bool AddExtraNotifier(TObject* dataSubObject) = 0;
    // Every listener but the data object's own.
    virtual void RemoveExtraNotifiers() = 0;
    virtual TBindingsList* BindingsList() = 0;
    virtual TBindScope* BindScope() = 0;
    // Every listener off; the scope shows no object.
    virtual void Detach() = 0;
};
