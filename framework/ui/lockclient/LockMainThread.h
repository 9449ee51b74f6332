#pragma once
// Hand-over of work from the lock client's threads to the user-interface
// thread (the thread of the QCoreApplication).

#include <atomic>
#include <exception>
#include <functional>

namespace lockclient {

// Runs `fn` later on the user-interface thread. Without an application
// object (a tool with no event loop) it runs at once on the calling thread.
void QueueToMainThread(std::function<void()> fn);

// Runs `fn` on the user-interface thread and waits for it; on that thread it
// runs at once. Gives up waiting when `cancel` becomes true (the queued call
// then does nothing). Returns the exception `fn` raised, if any.
std::exception_ptr RunOnMainThread(const std::function<void()>& fn, const std::atomic<bool>& cancel);

} // namespace lockclient

class Exception;

namespace lockclient {

// Shows an error that reached the user-interface thread outside any caller
// (a lost connection that could not be restored, a failing notification).
// A program installs its application's exception display; by default the
// message goes to the log.
void SetLockExceptionDisplay(std::function<void(const Exception&)> display);
void ShowLockException(const Exception& e);
void ShowLockException(std::exception_ptr e);

} // namespace lockclient
