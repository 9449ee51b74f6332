#include "platform/os/ShellOpen.h"

#include <QProcess>

bool ShellOpenFile(const QString& AFileName)
{
    // an argument starting with "-" would read as an option of xdg-open
    QString name = AFileName;
    if (name.startsWith(u'-'))
        name.prepend(QStringLiteral("./"));
    return QProcess::startDetached(QStringLiteral("xdg-open"), {name});
}
