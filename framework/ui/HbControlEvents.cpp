/*
 * Turns the Qt signals and events of one control into replaceable handler slots. The object hangs
 * under its control with a fixed object name, by which Find gets it back and Of avoids making a
 * second one. Change and click come from signals, focus and keys from an event filter. A key press
 * runs OnKeyDown, then OnKeyPress for its character; when a handler altered the outcome, the
 * original event is stopped and SendText delivers what remains.
 */
#include "framework/ui/HbControlEvents.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const char* const EventsName = "hb_control_events";
} // namespace

THbControlEvents::THbControlEvents(QWidget* control) : QObject(control), FControl(control)
{
    setObjectName(QLatin1String(EventsName));
    control->installEventFilter(this);
    // The slots are read when the signal arrives, so a handler replaced after construction is the
    // one that runs.
    auto fire = [this](const vcl::TNotifyEvent& e) {
        if (e && FControl)
            e(FControl);
    };
    if (auto* e = qobject_cast<QLineEdit*>(control))
        connect(e, &QLineEdit::textChanged, this, [this, fire] { fire(OnChange); });
    else if (auto* c = qobject_cast<QComboBox*>(control))
        connect(c, &QComboBox::currentIndexChanged, this, [this, fire] { fire(OnChange); });
    else if (auto* t = qobject_cast<QPlainTextEdit*>(control))
        connect(t, &QPlainTextEdit::textChanged, this, [this, fire] { fire(OnChange); });
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        connect(t, &QTextEdit::textChanged, this, [this, fire] { fire(OnChange); });
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        connect(b, &QAbstractButton::clicked, this, [this, fire] { fire(OnClick); });
}

THbControlEvents* THbControlEvents::Find(const QWidget* control)
{
    // Direct children only: a deeper search could return the events object of a nested control.
    return control ? control->findChild<THbControlEvents*>(QLatin1String(EventsName), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

THbControlEvents* THbControlEvents::Of(QWidget* control)
{
    if (!control)
        return nullptr;
    if (THbControlEvents* e = Find(control))
        return e;
    return new THbControlEvents(control);
}

bool THbControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FControl)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (OnEnter)
            OnEnter(FControl);
        return false;
    case QEvent::FocusOut:
        if (OnExit)
            OnExit(FControl);
        return false;
    case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        if (OnKeyUp) {
            auto* k = static_cast<QKeyEvent*>(event);
            uint16_t key = vcl::VirtualKeyOf(k);
            OnKeyUp(FControl, key, vcl::ShiftStateOf(k));
            // A handler that set a real key code to 0 stops the release; a key that had no code to
            // begin with goes on.
            return key == 0 && vcl::VirtualKeyOf(k) != 0;
        }
        return false;
    default:
        return false;
    }
}

bool THbControlEvents::KeyPress(QKeyEvent* event)
{
    if (FSending > 0 && event->key() == 0)
        return false;  // text we send ourselves went through the handlers already
    // A handler may delete the control, and this object with it as its child. The local weak
    // pointer can still be tested then, while members can't, so it is checked after each handler.
    QPointer<QWidget> control = FControl;
    const uint16_t original = vcl::VirtualKeyOf(event);
    uint16_t key = original;
    if (OnKeyDown)
        OnKeyDown(control, key, vcl::ShiftStateOf(event));
    if (!control)
        return true;
    const QString text = event->text();
    // Only a single printable character without Ctrl or Meta counts; for other keys, such as the
    // arrows, the key code alone decides.
    const bool hasChar = text.size() == 1 && text[0].isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    QChar c = hasChar ? text[0] : QChar();
    if (hasChar && OnKeyPress)
        OnKeyPress(control, c);
    if (!control)
        return true;
    const bool keySwallowed = original != 0 && key == 0;
    if (!hasChar)
        return keySwallowed;
    if (c.isNull())
        return true;
    // Typing "a" with nothing changed lets the original event through. If OnKeyPress makes it "b",
    // the original is stopped and "b" is sent; if OnKeyDown zeroed the key, "a" is sent without
    // its key code.
    if (c == text[0] && !keySwallowed)
        return false;
    // the character alone goes on: replaced, or without its swallowed key
    SendText(QString(c));
    return true;
}

void THbControlEvents::SendText(const QString& text)
{
    if (!FControl)
        return;
    // While this is above 0, KeyPress lets events with key 0 pass, so the handlers don't see the
    // same character twice. A counter keeps that true for nested sends.
    ++FSending;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(FControl, &press);
    if (FControl)
        QApplication::sendEvent(FControl, &release);
    --FSending;
}

bool THbControlEvents::TypeChar(QChar c)
{
    if (!FControl || !FControl->isEnabled() || c.isNull())
        return false;
    QPointer<QWidget> control = FControl;
    uint16_t key = 0;
    if (OnKeyDown)
        OnKeyDown(control, key, {});
    if (!control)
        return false;
    if (OnKeyPress)
        OnKeyPress(control, c);
    if (!control)
        return false;
    if (!c.isNull())
        SendText(QString(c));
    if (control && OnKeyUp) {
        uint16_t up = 0;
        OnKeyUp(control, up, {});
    }
    // Also returned when OnKeyPress swallowed the character: the handlers ran, but the control may
    // have received nothing.
    return true;
}
