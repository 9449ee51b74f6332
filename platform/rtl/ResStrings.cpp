/*
 * Keeps a process-wide table of replacement texts by id behind one mutex; a lookup falls back to
 * the caller's default, so the table holds just what was put in place.
 */
#include "platform/rtl/ResStrings.h"
#include <QHash>
#include <QMutex>

namespace {
QMutex& Lock()
{
    static QMutex m;
    return m;
}
QHash<QString, QString>& Texts()
{
    static QHash<QString, QString> t;
    return t;
}
} // namespace

QString RtlResString(const QString& resId, const QString& defaultText)
{
    QMutexLocker lock(&Lock());
    return Texts().value(resId, defaultText);
}

void RtlReplaceResString(const QString& resId, const QString& text)
{
    QMutexLocker lock(&Lock());
    Texts().insert(resId, text);
}

void RtlResetResStrings()
{
    QMutexLocker lock(&Lock());
    Texts().clear();
}

QString RtlResStringArg(const QString& resId, const QString& defaultText, const QString& arg)
{
    QString t = RtlResString(resId, defaultText);
    // A text without "%s" comes back unchanged, and a "%s" inside arg is not filled again.
    int at = t.indexOf(QLatin1String("%s"));
    if (at >= 0)
        t.replace(at, 2, arg);
    return t;
}
