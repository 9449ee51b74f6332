/*
 * Key events of a control are turned into characters of a chosen keyboard layout. PrepareControl
 * hooks one adapter into the control's key-down, key-press and key-up events and returns a menu
 * command that holds the same keyboard object, so a layout picked in the menu changes what the
 * adapter types next. The adapter carries state from one event to the following one and relies on
 * their order: down, press, up. An application-wide event filter records the held keys and
 * supplies them through SetKeyStateSource.
 */
#include "framework/ui/HbRvUtilsVcl.Controls.h"
#include "framework/HbLanguagesUtils.h"
#include "platform/rtl/Format.h"
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

// ---------------------------------------------------------------- adapter

THbKeyToCharAdapter::THbKeyToCharAdapter(const IPtr<IHbEditKeyboard>& editLanguage) : FEditLanguage(editLanguage) {}

// A null sender, one that is not a widget, or a control without THbControlEvents gives false, and
// KeyDown then leaves the key untouched.
bool THbKeyToCharAdapter::InjectChar(QObject* sender, QChar c)
{
    auto* control = qobject_cast<QWidget*>(sender);
    THbControlEvents* events = control ? THbControlEvents::Of(control) : nullptr;
    return events && events->TypeChar(c);
}

void THbKeyToCharAdapter::KeyDown(QObject* sender, uint16_t& key, vcl::TShiftState)
{
    // Saved before any early return, because KeyPress receives only a character and needs this
    // code to ask the layout.
    FKeyDownLastKey = key;
    FKeyPressSkip = false;
    if (!FEditLanguage)
        return;
    // A null character means the layout has nothing for this key, so it continues as an ordinary
    // key.
    const QChar c = FEditLanguage->GetUnicode(key, false);
    if (c.isNull())
        return;
    if (InjectChar(sender, c)) {
        // Zeroing the key swallows it, and the flag blanks a key press that may still follow;
        // otherwise the character could appear twice.
        key = 0;
        FKeyPressSkip = true;
    }
}

void THbKeyToCharAdapter::KeyPress(QObject*, QChar& key)
{
    if (FKeyPressSkip) {
        key = QChar();
        return;
    }
    if (FEditLanguage) {
        // The second argument is true for the first translated press after VK_OEM_3 was released;
        // the flag is cleared below, so it serves a single press. A press skipped above leaves it
        // as it was.
        const QChar c = FEditLanguage->GetUnicode(FKeyDownLastKey, FKeyTildaPressed);
        if (!c.isNull())
            key = c;
    }
    FKeyTildaPressed = false;
}

void THbKeyToCharAdapter::KeyUp(QObject*, uint16_t& key, vcl::TShiftState)
{
    if (key == vcl::VK_OEM_3)
        FKeyTildaPressed = true;
    FKeyPressSkip = false;
}

// ---------------------------------------------------------------- delegates

THbKeyboardCharsKeyPressDelegate::THbKeyboardCharsKeyPressDelegate(QWidget* control,
                                                                   const IPtr<IHbKeyToCharAdapter>& keyChar)
    : THbControlEventDelegate<QObject*, QChar&>(control, THbControlEvents::Of(control)->OnKeyPress,
                                                [this](QObject* sender, QChar& key) {
                                                    // The base class is built before FKeyChar, so the
                                                    // handler reads the member when an event arrives,
                                                    // not during construction.
                                                    if (FKeyChar)
                                                        FKeyChar->KeyPress(sender, key);
                                                }),
      FKeyChar(keyChar)
{
}

// The derived class chooses the slot, OnKeyDown or OnKeyUp; both have the same signature, so the
// adapter is held here once for the two.
THbKeyboardCharsKeyEventDelegate::THbKeyboardCharsKeyEventDelegate(QWidget* control, vcl::TKeyEvent& slot,
                                                                   const IPtr<IHbKeyToCharAdapter>& keyChar,
                                                                   Handler handler)
    : THbControlEventDelegate<QObject*, uint16_t&, vcl::TShiftState>(control, slot, std::move(handler)),
      FKeyChar(keyChar)
{
}

THbKeyboardCharsKeyDownEventDelegate::THbKeyboardCharsKeyDownEventDelegate(QWidget* control,
                                                                           const IPtr<IHbKeyToCharAdapter>& keyChar)
    : THbKeyboardCharsKeyEventDelegate(control, THbControlEvents::Of(control)->OnKeyDown, keyChar,
                                       [this](QObject* sender, uint16_t& key, vcl::TShiftState shift) {
                                           if (KeyChar())
                                               KeyChar()->KeyDown(sender, key, shift);
                                       })
{
}

THbKeyboardCharsKeyUpEventDelegate::THbKeyboardCharsKeyUpEventDelegate(QWidget* control,
                                                                       const IPtr<IHbKeyToCharAdapter>& keyChar)
    : THbKeyboardCharsKeyEventDelegate(control, THbControlEvents::Of(control)->OnKeyUp, keyChar,
                                       [this](QObject* sender, uint16_t& key, vcl::TShiftState shift) {
                                           if (KeyChar())
                                               KeyChar()->KeyUp(sender, key, shift);
                                       })
{
}

// ---------------------------------------------------------------- context menu

TQvEditMenuContextCommandLanguagesPreparator::TQvEditMenuContextCommandLanguagesPreparator(
    const IPtr<IHbEditKeyboard>& editKeyboard)
    : FEditKeyboard(editKeyboard)
{
}

void TQvEditMenuContextCommandLanguagesPreparator::Execute(QWidget*, QEvent* event)
{
    // The type must be checked before the cast below, since any kind of event can be passed in.
    if (!event || event->type() != THbMenuCommandEvent::EventType() || !FEditKeyboard)
        return;
    const int id = static_cast<THbMenuCommandEvent*>(event)->Id();
    // Ids run in layout order from 1394, so 1397 selects layout 3.
    if (id >= HbKeyboardCommandFirst && id <= HbKeyboardCommandLast)
        FEditKeyboard->SetKeyboard(TKeyboard(id - HbKeyboardCommandFirst));
}

void TQvEditMenuContextCommandLanguagesPreparator::PrepareContextMenu(QWidget* control, QMenu* menu)
{
    if (!menu || !FEditKeyboard)
        return;
    const TKeyboardStringArray captions = THbEditKeyBoard::KeyboardsCaptions();
    const int current = int(FEditKeyboard->GetKeyboard());
    // The submenu belongs to the menu and the action group to the submenu, so everything built
    // here is freed with the menu. The check mark is taken from the keyboard at each call.
    auto* sub = new QMenu(menu);
    auto* group = new QActionGroup(sub);
    group->setExclusive(true);
    for (int k = 0; k < KeyboardCount; ++k) {
        QAction* a = AddMenuCommand(sub, control, captions[k], HbKeyboardCommandFirst + k);
        a->setCheckable(true);
        a->setChecked(k == current);
        group->addAction(a);
    }
    // The range check protects the array index; a layout outside it gives an empty caption, and no
    // item is checked.
    const QString caption = current >= 0 && current < KeyboardCount ? captions[current] : QString();
    sub->setTitle(Format(HbKeyboardSubmenuText, {caption}));
    menu->addMenu(sub);
}

// ---------------------------------------------------------------- preparation

IPtr<IHbContextMenuCommand> PrepareControl(QWidget* control, const IPtr<IHbEditKeyboard>& keyboard)
{
    HbInstallQtKeyStateSource();
    IPtr<IHbContextMenuCommand> command(new TQvEditMenuContextCommandLanguagesPreparator(keyboard));
    // Without a control the command is still returned, only no key events are hooked.
    if (control) {
        // The three delegates must share one adapter, because key down and key up set the flags
        // that key press reads.
        IPtr<IHbKeyToCharAdapter> adapter(new THbKeyToCharAdapter(keyboard));
        new THbKeyboardCharsKeyPressDelegate(control, adapter);
        new THbKeyboardCharsKeyDownEventDelegate(control, adapter);
        new THbKeyboardCharsKeyUpEventDelegate(control, adapter);
    }
    return command;
}

// ---------------------------------------------------------------- key states

namespace {

constexpr uint16_t VK_CONTROL_KEY = 0x11;
constexpr uint16_t VK_MENU_KEY = 0x12;
constexpr quint32 X11RightAlt = 108;

// Which keys are held, from every key event the application delivers.
class TQtKeyStateTracker : public QObject {
public:
    using QObject::QObject;
    // A set, so repeated presses of a held key count once and a single release removes it.
    QSet<uint16_t> Down;
    Qt::KeyboardModifiers Modifiers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        uint16_t vk = 0;
        switch (k->key()) {
        case Qt::Key_Shift: vk = VK_SHIFT_KEY; break;
        case Qt::Key_Control: vk = VK_CONTROL_KEY; break;
        case Qt::Key_AltGr: vk = VK_RMENU_KEY; break;
        // Right Alt may arrive as plain Key_Alt; scan code 108 then marks it as VK_RMENU_KEY, and
        // other codes give VK_MENU_KEY.
        case Qt::Key_Alt: vk = k->nativeScanCode() == X11RightAlt ? VK_RMENU_KEY : VK_MENU_KEY; break;
        default: vk = vcl::VirtualKeyOf(k); break;
        }
        if (vk) {
            if (event->type() == QEvent::KeyPress)
                Down.insert(vk);
            else
                Down.remove(vk);
        }
        Modifiers = k->modifiers();
        // The filter only watches; returning true would keep the key from reaching its control.
        return false;
    }
};

// The tracker is a child of the application, and the QPointer turns null when it is destroyed,
// which is why the callbacks below test it.
QPointer<TQtKeyStateTracker>& Tracker()
{
    static QPointer<TQtKeyStateTracker> t;
    return t;
}

} // namespace

void HbInstallQtKeyStateSource()
{
    if (Tracker() || !qApp)
        return;
    auto* t = new TQtKeyStateTracker(qApp);
    qApp->installEventFilter(t);
    Tracker() = t;
    THbKeyStateSource source;
    source.IsKeyDown = [](uint16_t key) {
        TQtKeyStateTracker* tr = Tracker();
        if (!tr)
            return false;
        // Shift also counts as held when the last key event carried its modifier, even if its own
        // press was not recorded.
        if (key == VK_SHIFT_KEY && (tr->Modifiers & Qt::ShiftModifier))
            return true;
        return tr->Down.contains(key);
    };
    // Qt does not tell whether Caps Lock is on
    source.IsToggled = [](uint16_t) { return false; };
    // Only the tracker's record changes; the key itself is not affected.
    source.ReleaseKey = [](uint16_t key) {
        if (TQtKeyStateTracker* tr = Tracker())
            tr->Down.remove(key);
    };
    SetKeyStateSource(source);
}
