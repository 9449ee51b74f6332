#pragma once
// The tests run the user-interface thread's event loop by hand.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

inline void EnsureLockTestApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_lockclient";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// Processes events until `done` or `ms` pass; gives `done()`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}
