/*
 * Makes GUIDs, tells switches from paths on the command line and sounds an alert. The two-argument
 * IsSwitch is the three-argument one with the rest thrown away. The alert tries the desktop beep,
 * then a terminal on standard output or error, then the controlling terminal, and stops at the
 * first it finds.
 */
#include "framework/HbSysUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

void CreateGUID(TGUID& AGuid)
{
    AGuid = ::CreateGUID();
    if (AGuid.IsEmpty())
        throw Exception(QStringLiteral("Podczas generowania identyfikatora GUID wystąpił błąd: %d"), {-1});
}

bool IsSwitch(const QString& AParam, const QString& ASwitch, QString& ARest)
{
    ARest = AParam.mid(1 + ASwitch.size());
    if (AParam.isEmpty() || (AParam[0] != u'/' && AParam[0] != u'-'))
        return false;
    // Only the beginning is compared: "/output" matches "out" with "put" as the rest.
    return SameText(AParam.mid(1, ASwitch.size()), ASwitch);
}

bool IsSwitchArgument(const QString& AParam)
{
    if (AParam.isEmpty())
        return false;
    if (AParam.front() == u'-')
        return true;
    if (AParam.front() != u'/')
        return false;
    // Without a ":" indexOf gives -1 and left(-1) the whole text, so "/home/x" is a path, while
    // "/f:/tmp" goes on to the next test.
    if (AParam.left(AParam.indexOf(u':')).indexOf(u'/', 1) > 0)
        return false;
    return !QFileInfo::exists(AParam);
}

bool IsSwitch(const QString& AParam, const QString& ASwitch)
{
    QString rest;
    return IsSwitch(AParam, ASwitch, rest);
}

void THbSoundAlertProcess::Execute()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->inherits("QApplication")) {
        // QApplication::beep, found at run time: the framework does not link
        // the widgets library, a windowed program has it loaded
        using BeepFn = void (*)();
        if (auto beep = reinterpret_cast<BeepFn>(dlsym(RTLD_DEFAULT, "_ZN12QApplication4beepEv"))) {
            beep();
            return;
        }
    }
    static const char bel = '\a';
    // The isatty test keeps the bell character out of redirected output.
    for (int fd : {STDOUT_FILENO, STDERR_FILENO})
        if (isatty(fd)) {
            [[maybe_unused]] ssize_t n = write(fd, &bel, 1);
            return;
        }
    const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (tty >= 0) {
        [[maybe_unused]] ssize_t n = write(tty, &bel, 1);
        close(tty);
    }
}
