#pragma once
// The platform's event slots of a control: change, click, enter, exit and
// the three key events, each one handler that framework code may read, save,
// replace and chain (the old handler first, then its own). Qt's signals and
// events of the control feed them.
//
// Ownership: the events object is a child of its control, made on first use
// and freed with it.

#include "framework/ui/HbVclTypes.h"
#include "platform/rtti/Events.h"
#include <QObject>
#include <QPointer>
#include <QWidget>

class THbControlEvents : public QObject {
    Q_OBJECT
public:
    // The control's events, made on first use.
    static THbControlEvents* Of(QWidget* control);
    // The control's events when they were made; nullptr otherwise.
    static THbControlEvents* Find(const QWidget* control);

    QWidget* Control() const { return FControl; }

    // A line edit's or a combo's text changed (by the user or by code).
    vcl::TNotifyEvent OnChange;
    // A button or check box was clicked.
    vcl::TNotifyEvent OnClick;
    // The control got or lost the focus.
    vcl::TNotifyEvent OnEnter;
    vcl::TNotifyEvent OnExit;
    // A key went down: the key code set to 0 keeps the key from the
    // control; the character it gives still goes through OnKeyPress, as the
    // platform's keyboard does.
    vcl::TKeyEvent OnKeyDown;
    // The character of a key: 0 swallows it, another character replaces it.
    vcl::TKeyPressEvent OnKeyPress;
    vcl::TKeyEvent OnKeyUp;

    // Delivers a character to the control as if typed (through OnKeyDown
    // with key 0 and OnKeyPress); false when the control is gone or
    // disabled.
    bool TypeChar(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit THbControlEvents(QWidget* control);
    bool KeyPress(class QKeyEvent* event);
    // Sends a key event carrying only `text` to the control.
    void SendText(const QString& text);

    QPointer<QWidget> FControl;
    int FSending = 0;
};

// A handler chained into one event slot of a control: the slot's previous
// handler (when there was one) runs first, then the new one (with `first`,
// the new one runs first). Owned by the control and freed with it; the slot
// must live as long as the control (the control's own events or
// THbControlEvents do).
template <class... Args>
class THbControlEventDelegate : public QObject {
public:
    using Handler = std::function<void(Args...)>;
    THbControlEventDelegate(QWidget* control, Handler& slot, Handler newHandler, bool first = false)
        : QObject(control)
    {
        if (first)
            FEvent.Add(std::move(newHandler));
        if (slot)
            FEvent.Add(slot);
        if (!first)
            FEvent.Add(std::move(newHandler));
        slot = FEvent.AsHandler();
    }
    TEvent<Args...>& Event() { return FEvent; }

private:
    TEvent<Args...> FEvent;
};
