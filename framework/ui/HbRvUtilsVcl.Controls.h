#pragma once
// Letters of a chosen national keyboard in any edit control, without
// changing the system's input language: the control's key events go through
// an adapter that asks the keyboard object for the character of a key, and
// the control's context menu gets the submenu "Wybierz &klawiaturę (%s)"
// from which the layout is chosen.
//
// Ownership: the key delegates are children of their control and die with
// it; each holds the adapter by reference count, the adapter holds the
// keyboard. The command returned by PrepareControl is the caller's (it
// attaches it to the control's context menu).

#include "framework/HbWideStrings.Intf.h"
#include "framework/ui/HbContextMenu.h"
#include "framework/ui/HbControlEvents.h"

struct IHbKeyToCharAdapter : virtual IInterface {
    HB_INTERFACE(IHbKeyToCharAdapter, "{335DC367-BBEE-4E21-BB55-C2FCCA0F725E}")
    virtual void KeyDown(QObject* sender, uint16_t& key, vcl::TShiftState shift) = 0;
    virtual void KeyPress(QObject* sender, QChar& key) = 0;
    virtual void KeyUp(QObject* sender, uint16_t& key, vcl::TShiftState shift) = 0;
};

// Key down: a key the layout translates (with its keys held) is swallowed and
// its character typed into the control instead. Key press: the character of
// the last key down, with the key alone after the key left of "1" was
// released. Key up of that key arms it for the next key press.
class THbKeyToCharAdapter : public TInterfacedObject, public virtual IHbKeyToCharAdapter {
    HB_CLASS(THbKeyToCharAdapter, TInterfacedObject)
public:
    explicit THbKeyToCharAdapter(const IPtr<IHbEditKeyboard>& editLanguage);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void KeyDown(QObject* sender, uint16_t& key, vcl::TShiftState shift) override;
    void KeyPress(QObject* sender, QChar& key) override;
    void KeyUp(QObject* sender, uint16_t& key, vcl::TShiftState shift) override;

    const IPtr<IHbEditKeyboard>& EditLanguage() const { return FEditLanguage; }

    // Types a character into the control the key came from; false when it
    // cannot (the key then goes through the key-press translation).
    static bool InjectChar(QObject* sender, QChar c);

private:
    IPtr<IHbEditKeyboard> FEditLanguage;
    uint16_t FKeyDownLastKey = 0;
    bool FKeyPressSkip = false;
    bool FKeyTildaPressed = false;
};

// The control's previous key-press handler runs first, then the adapter's.
class THbKeyboardCharsKeyPressDelegate : public THbControlEventDelegate<QObject*, QChar&> {
public:
    THbKeyboardCharsKeyPressDelegate(QWidget* control, const IPtr<IHbKeyToCharAdapter>& keyChar);
    const IPtr<IHbKeyToCharAdapter>& KeyChar() const { return FKeyChar; }

private:
    IPtr<IHbKeyToCharAdapter> FKeyChar;
};

class THbKeyboardCharsKeyEventDelegate : public THbControlEventDelegate<QObject*, uint16_t&, vcl::TShiftState> {
public:
    const IPtr<IHbKeyToCharAdapter>& KeyChar() const { return FKeyChar; }

protected:
    using Handler = THbControlEventDelegate<QObject*, uint16_t&, vcl::TShiftState>::Handler;
    THbKeyboardCharsKeyEventDelegate(QWidget* control, vcl::TKeyEvent& slot, const IPtr<IHbKeyToCharAdapter>& keyChar,
                                     Handler handler);

private:
    IPtr<IHbKeyToCharAdapter> FKeyChar;
};

class THbKeyboardCharsKeyDownEventDelegate : public THbKeyboardCharsKeyEventDelegate {
public:
    THbKeyboardCharsKeyDownEventDelegate(QWidget* control, const IPtr<IHbKeyToCharAdapter>& keyChar);
};

class THbKeyboardCharsKeyUpEventDelegate : public THbKeyboardCharsKeyEventDelegate {
public:
    THbKeyboardCharsKeyUpEventDelegate(QWidget* control, const IPtr<IHbKeyToCharAdapter>& keyChar);
};

// Command identifiers of the layouts' items: the first layout's, in layout
// order.
constexpr int HbKeyboardCommandFirst = 1394;
constexpr int HbKeyboardCommandLast = HbKeyboardCommandFirst + KeyboardCount - 1;
inline const QString HbKeyboardSubmenuText = QStringLiteral("Wybierz &klawiaturę (%s)");

// Adds the layout submenu to the control's context menu and takes the
// choice of an item.
class TQvEditMenuContextCommandLanguagesPreparator : public TInterfacedObject, public virtual IHbContextMenuCommand {
    HB_CLASS(TQvEditMenuContextCommandLanguagesPreparator, TInterfacedObject)
public:
    explicit TQvEditMenuContextCommandLanguagesPreparator(const IPtr<IHbEditKeyboard>& editKeyboard);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // A command 1394..1412 selects layout (id - 1394); others are ignored.
    void Execute(QWidget* control, QEvent* event) override;
    // The 19 layouts as radio items (the current one checked) in a submenu
    // appended to the menu.
    void PrepareContextMenu(QWidget* control, QMenu* menu) override;

    const IPtr<IHbEditKeyboard>& EditKeyboard() const { return FEditKeyboard; }

private:
    IPtr<IHbEditKeyboard> FEditKeyboard;
};

// The command for the keyboard, with one adapter chained into the control's
// key-press, key-down and key-up events.
IPtr<IHbContextMenuCommand> PrepareControl(QWidget* control, const IPtr<IHbEditKeyboard>& keyboard);

// Makes the keyboard object see which keys are held (right Alt, Shift)
// through every key event of the application; done once.
void HbInstallQtKeyStateSource();
