#pragma once
// The offscreen application of the editor widgets' tests, and the grab of a
// window to CARV_GRAB_DIR for a look.

#include <QApplication>
#include <QWidget>

inline QApplication* App()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_documents_edit_widgets";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

inline void Grab(QWidget* w, const char* name)
{
    const QByteArray dir = qgetenv("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name));
}
