#pragma once
// How the elements of an RTTI container (object tree, object editor, class
// editors) and the container talk to each other.

#include "platform/rtti/Classes.h"
#include "platform/rtti/Interfaces.h"

class QWidget;
struct IRTTIContainer;

// An element of a container.
struct IRTTIEditor : virtual IInterface {
    HB_INTERFACE(IRTTIEditor, "{7EB8C1A8-95C0-4B5E-92ED-11CCFB1E16CD}")
    virtual IRTTIContainer* GetRTTIContainer() = 0;
    // Unregisters from the old container and registers with the new one.
    virtual void SetRTTIContainer(IRTTIContainer* container) = 0;
    // A persistent options object (may be nil).
    virtual void SetOptions(TPersistent* options) = 0;
    virtual void RefreshEditor() = 0;
};

struct IRTTIContainer : virtual IInterface {
    HB_INTERFACE(IRTTIContainer, "{A6F0A872-4F9A-480B-9E40-F87B8826B1FA}")
    virtual void RefreshEditors() = 0;
    virtual void AddEditor(IRTTIEditor* editor) = 0;
    virtual void SetCurrentObject(TPersistent* object) = 0;
    virtual void ShowClassEditor(QWidget* control) = 0;
    virtual void RemoveEditor(IRTTIEditor* editor) = 0;
};

struct ICurrentObjectEditor : virtual IInterface {
    HB_INTERFACE(ICurrentObjectEditor, "{BEFA3FC0-4D87-4175-BD1A-CC69F0312720}")
    virtual void SetCurrentObject(TPersistent* object) = 0;
};

struct IInspectedObjectEditor : virtual IInterface {
    HB_INTERFACE(IInspectedObjectEditor, "{06272AA8-82DA-4F8F-96A0-5C41341580DA}")
    virtual void SetInspectedObject(TPersistent* object) = 0;
};

enum TContainerAvailableElement { caeObjectTree, caeObjectEditor, caeControlView };
using TContainerAvailableElements = TSet<TContainerAvailableElement>;

enum TTreeBuildOption { tboComponents, tboProperties, tboCollections };
using TTreeBuildOptions = TSet<TTreeBuildOption>;
