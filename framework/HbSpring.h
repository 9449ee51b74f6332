#pragma once
// Event delegates: a small component owned by a control that puts a
// multicast event in place of one of the control's single-handler events, so
// framework code can add behaviour to an event a form may already use. The
// old handler runs first, then the new one. The delegate dies with the control.

#include "platform/rtti/Classes.h"
#include "platform/rtti/Events.h"
#include <functional>
#include <type_traits>

template <class TInstance, class... Args>
class THbEventGenericDelegate : public TComponent {
    HB_CLASS_NAMED(QStringLiteral("THbEventGenericDelegate"), THbEventGenericDelegate, TComponent)
public:
    using Handler = std::function<void(Args...)>;

    THbEventGenericDelegate(TInstance* instance, Handler newEvent, Handler oldEvent = Handler())
        : TComponent(instance)
    {
        if (oldEvent)
            FEvent.Add(std::move(oldEvent));
        FEvent.Add(std::move(newEvent));
    }
    THbEventGenericDelegate() : TComponent(nullptr) {}

    TEvent<Args...>& Event() { return FEvent; }
    // The handler to put into the instance's event: calls every handler.
    Handler Notify() const { return FEvent.AsHandler(); }

private:
    TEvent<Args...> FEvent;
};

template <class... Args>
using THbEventComponentDelegate = THbEventGenericDelegate<TComponent, Args...>;

// Base of delegates whose new handler is their own virtual method.
class THbEventComponentNotifyEventDelegateBase : public THbEventComponentDelegate<TObject*> {
public:
    THbEventComponentNotifyEventDelegateBase(TComponent* instance, TNotifyEvent oldEvent = TNotifyEvent())
        : THbEventComponentDelegate<TObject*>(instance, [this](TObject* sender) { DoNotify(sender); },
                                              std::move(oldEvent))
    {
    }

protected:
    virtual void DoNotify(TObject* sender) = 0;
};

// Wires a delegate into an event slot: reads the current handler, creates the
// delegate owned by the instance with it as the old handler, and assigns the
// delegate's Notify to the slot.
template <class TInstance, class... Args>
THbEventGenericDelegate<TInstance, Args...>* HbChainEvent(TInstance* instance, std::function<void(Args...)>& slot,
                                                          std::type_identity_t<std::function<void(Args...)>> newEvent)
{
    auto* d = new THbEventGenericDelegate<TInstance, Args...>(instance, std::move(newEvent), slot);
    slot = d->Notify();
    return d;
}
