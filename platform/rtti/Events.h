#pragma once
// Multicast events: handlers called in connection order, removed by the
// handle Add returned. Invocation works on a snapshot, so a handler may add
// or remove handlers (removed ones that were not yet called are skipped).

#include <QList>
#include <functional>
#include <memory>

template <class... Args>
class TEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = int;

    Handle Add(Handler h)
    {
        if (!h)
            return 0;
        auto e = std::make_shared<Entry>(Entry{++FNextHandle, std::move(h), true});
        FEntries.append(e);
        return e->handle;
    }
    void Remove(Handle handle)
    {
        for (int i = 0; i < FEntries.size(); ++i)
            if (FEntries[i]->handle == handle) {
                FEntries[i]->alive = false;
                FEntries.removeAt(i);
                return;
            }
    }
    void Clear()
    {
        for (auto& e : FEntries)
            e->alive = false;
        FEntries.clear();
    }
    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.isEmpty(); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }

    void Invoke(Args... args) const
    {
        if (!FEnabled)
            return;
        const auto snapshot = FEntries;
        for (const auto& e : snapshot)
            if (e->alive)
                e->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // A single handler that invokes every handler of this event (the event
    // must outlive it).
    Handler AsHandler() const
    {
        return [this](Args... args) { Invoke(args...); };
    }

private:
    struct Entry {
        Handle handle;
        Handler fn;
        bool alive;
    };
    QList<std::shared_ptr<Entry>> FEntries;
    Handle FNextHandle = 0;
    bool FEnabled = true;
};
