#pragma once
// Interfaces of the document editors' windowed helpers: one keyboard-layout
// state per editor, the preparation of its edit controls, menus a form adds
// to a popup menu it does not own, and error balloons over controls.

#include "framework/HbGenerics.Utils.h"
#include "framework/HbWideStrings.Intf.h"
#include <QList>
#include <functional>

class QAction;
class QWidget;

enum TQDKeyboardMode {
    kmAuto,    // the editor switches the layout per field
    kmDirect,  // the user chose a layout: no switching
    kmSystem   // no translation: the system's input language applies
};

struct IQDDocumentEditKeyboard : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditKeyboard, "{8817E968-317F-4971-A256-00007D38079C}")
    virtual TQDKeyboardMode GetMode() = 0;
    virtual void SetMode(TQDKeyboardMode mode) = 0;
    // Only in kmAuto.
    virtual void ChangeKeyboardAuto(TKeyboard keyboard) = 0;
    virtual TKeyboard DefaultForeign() = 0;
    virtual IPtr<IHbEditKeyboard> EditKeyboard() = 0;
    // Called after every change of layout or mode.
    virtual void OnChangedAdd(std::function<void()> proc) = 0;
};

struct IQDDocumentEditKeyboardFactory : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditKeyboardFactory, "{3C5C61A5-1E93-4124-A94A-5E1EFC7D7C5E}")
    virtual IPtr<IQDDocumentEditKeyboard> Produce(TKeyboard defaultForeign, TQDKeyboardMode mode) = 0;
};

struct IQDEditControlsPrepareContextMenu : virtual IInterface {
    HB_INTERFACE(IQDEditControlsPrepareContextMenu, "{94B290F8-0784-4308-BEC2-416F2EB188B9}")
    // Nil for no controls.
    virtual IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls) = 0;
    // Entering a control then switches to `keyboard` while the mode is kmAuto.
    virtual IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls, TKeyboard keyboard) = 0;
};

struct IQDEditControlsPrepareContextMenuFactory : virtual IInterface {
    HB_INTERFACE(IQDEditControlsPrepareContextMenuFactory, "{276F6AA5-E279-41D1-8F59-474381A23BAC}")
    virtual IPtr<IQDEditControlsPrepareContextMenu> Produce(const IPtr<IQDDocumentEditKeyboard>& keyboard) = 0;
};

struct IParentMenuSupport : virtual IInterface {
    HB_INTERFACE(IParentMenuSupport, "{8715243C-A101-428F-ACE3-014A3F9988F6}")
    // The item's sub-items (its menu's actions) join the popup menu.
    virtual void Add(QAction* menuItem) = 0;
};

struct IToolTipManager : virtual IInterface {
    HB_INTERFACE(IToolTipManager, "{B3A5E1C2-3D4F-4E7A-9F6B-5D12C8A1B7E9}")
    // hideAfter 0: DefaultHideTime; that 0 too: until hidden.
    virtual void ShowToolTip(QWidget* control, const QString& message, int hideAfter) = 0;
    virtual void HideToolTip() = 0;
    virtual int DefaultHideTime() = 0;
    virtual void SetDefaultHideTime(int value) = 0;
};
