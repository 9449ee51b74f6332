#pragma once
// One application object for the widget tests (offscreen, the programs' own
// THbApplication), and a way to act
// on the next modal window from inside its event loop.

#include "framework/ui/HbApplication.h"
#include <QApplication>
#include <QTimer>
#include <functional>

inline QApplication* EnsureApp()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_framework_ui";
        static char* argv[] = {name, nullptr};
        new THbApplication(argc, argv); // lives for the test program
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Calls act with the modal widget as soon as one is shown (polling, at most
// about five seconds; then nothing more happens).
inline void OnNextModal(std::function<void(QWidget*)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        if (triesLeft > 0)
            OnNextModal(std::move(act), triesLeft - 1);
    });
}
