/*
 * Redirects environment variables to subfolders of one temporary folder, so that code resolving
 * its folders through them stays away from the real ones. The constructor saves each old value
 * before it sets the new one, and the destructor puts them back. The environment belongs to the
 * whole process, so objects of this class should be nested, not interleaved.
 */
#pragma once
// Points every special folder into a temporary folder for the life of a test
// and restores the environment afterwards.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

class THbTestFolders {
public:
    THbTestFolders()
    {
        Set("HB_APPDIR", "app");
        Set("XDG_CONFIG_HOME", "appdata");
        Set("XDG_DATA_HOME", "localappdata");
        Set("XDG_STATE_HOME", "state");
        Set("HB_COMMON_APPDATA", "common");
        Set("HB_COMMON_DOCUMENTS", "commondocs");
        Set("XDG_DESKTOP_DIR", "desktop");
        Set("XDG_DOCUMENTS_DIR", "documents");
        Set("TMPDIR", "tmp");
        Set("HB_SYSTEMROOT", "system");
    }
    ~THbTestFolders()
    {
        // Goes backwards so that, if a variable were ever set twice, its earliest saved value
        // would be the one that remains.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            // A null array marks a variable that did not exist before; it is removed again and not
            // left behind as empty.
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    QString Path(const QString& sub) const { return FDir.path() + u'/' + sub; }
    QString Root() const { return FDir.path(); }
    // Writes a text file (folders made), UTF-8.
    void WriteFile(const QString& sub, const QByteArray& text) const
    {
        QString p = Path(sub);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }

private:
    void Set(const char* var, const char* sub)
    {
        FSaved.append({QByteArray(var), qEnvironmentVariableIsSet(var) ? qgetenv(var) : QByteArray()});
        QString p = Path(QString::fromLatin1(sub));
        QDir().mkpath(p);
        qputenv(var, p.toUtf8());
    }
    // Members are destroyed after the destructor body, so the environment is restored before this
    // folder is deleted.
    QTemporaryDir FDir;
    QList<QPair<QByteArray, QByteArray>> FSaved;
};
