/*
 * Hands calls over to the application object's thread and shows exceptions through a replaceable
 * display function. QueueToMainThread returns without waiting for a queued call, while
 * RunOnMainThread blocks until the call has finished or is given up, and returns its exception as
 * a value. Without an application object both run the function directly.
 */
#include "framework/ui/lockclient/LockMainThread.h"
#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace lockclient {

void QueueToMainThread(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    // Queued even from the main thread itself, so fn runs later from the event loop and not within
    // this call.
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

namespace {
// Shared by the waiting caller and the queued call, with `m` guarding the other fields. The
// shared_ptr keeps it alive for a call that runs after the caller has given up.
struct SyncCall {
    std::mutex m;
    std::condition_variable cv;
    bool started = false;
    bool abandoned = false;
    bool done = false;
    std::exception_ptr error;
};
} // namespace

std::exception_ptr RunOnMainThread(const std::function<void()>& fn, const std::atomic<bool>& cancel)
{
    QCoreApplication* app = QCoreApplication::instance();
    // On the main thread, waiting would block the very loop that has to run the queued call.
    if (!app || QThread::currentThread() == app->thread()) {
        try {
            fn();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    auto call = std::make_shared<SyncCall>();
    QMetaObject::invokeMethod(app, [call, fn]() {
        {
            std::lock_guard lock(call->m);
            if (call->abandoned)
                return;
            call->started = true;
        }
        std::exception_ptr error;
        try {
            fn();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(call->m);
        call->error = error;
        call->done = true;
        call->cv.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock lock(call->m);
    while (!call->done) {
        // Once started, the call must finish: `fn` may use what the caller owns.
        if (!call->started && cancel.load()) {
            // The queued call will see this and skip fn. The null result looks like success, so a
            // caller that needs the difference must check `cancel`.
            call->abandoned = true;
            return nullptr;
        }
        // Setting `cancel` does not signal cv, so the wait ends after 20 ms at the latest to look
        // again.
        call->cv.wait_for(lock, std::chrono::milliseconds(20));
    }
    return call->error;
}

} // namespace lockclient

#include "platform/rtl/Exceptions.h"
#include <QDebug>

namespace lockclient {

namespace {
std::mutex gDisplayLock;
std::function<void(const Exception&)>& Display()
{
    static std::function<void(const Exception&)> display;
    return display;
}
} // namespace

void SetLockExceptionDisplay(std::function<void(const Exception&)> display)
{
    std::lock_guard lock(gDisplayLock);
    Display() = std::move(display);
}

void ShowLockException(const Exception& e)
{
    // EAbort ends here silently, with neither display nor warning.
    if (e.InheritsFrom("EAbort"))
        return;
    std::function<void(const Exception&)> display;
    {
        std::lock_guard lock(gDisplayLock);
        // Copied under the lock and called after its release, so a display function may itself
        // call SetLockExceptionDisplay without deadlock.
        display = Display();
    }
    if (display)
        display(e);
    else
        qWarning().noquote() << e.ClassName() << e.Message();
}

void ShowLockException(std::exception_ptr e)
{
    if (!e)
        return;
    try {
        // An exception_ptr does not reveal its type, so it is rethrown and sorted by the handlers.
        std::rethrow_exception(e);
    } catch (const Exception& ex) {
        ShowLockException(ex);
    } catch (const std::exception& ex) {
        ShowLockException(Exception(QString::fromUtf8(ex.what())));
    }
}

} // namespace lockclient
