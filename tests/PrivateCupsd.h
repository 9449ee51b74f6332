#pragma once
// A private CUPS server for tests: a copy of the installed cupsd in the
// foreground, configured in a temporary folder, listening on a local socket
// only, whose backend "testfile" writes each job into the file its device
// names. It runs as whoever runs the test, root or not.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace cups_test {

void WriteText(const QString& AFile, const QByteArray& AText, QFile::Permissions APerm = {})
{
    QFile f(AFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AText);
    f.close();
    if (APerm)
        f.setPermissions(APerm);
}

// Runs a CUPS client program against the private server.
int Client(const QProcessEnvironment& AEnv, const QString& AProgram, const QStringList& AArgs, QString* AErr = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(AEnv);
    p.start(AProgram, AArgs);
    p.waitForFinished(30000);
    if (AErr)
        *AErr = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class TPrivateCupsd {
public:
    // AJobNumbered: the backend writes each job to the device's file name
    // followed by "." and the job's number, else to the file name itself.
    explicit TPrivateCupsd(bool AJobNumbered = false) : JobNumbered(AJobNumbered) {}
    // Empty when it runs; otherwise why it could not be started.
    QString Start()
    {
        // the administration programs live in sbin, which a user's PATH often lacks
        for (const char* tool : {"cupsd", "lp", "lpadmin", "lpstat"}) {
            const QString name = QString::fromLatin1(tool);
            QString path = QStandardPaths::findExecutable(name);
            if (path.isEmpty())
                path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                             QStringLiteral("/sbin"), QStringLiteral("/bin")});
            if (path.isEmpty())
                return QStringLiteral("%1 is not installed (scripts/install-deps installs cups-daemon and cups-client)")
                    .arg(name);
            Tools.insert(name, path);
        }
        if (!QFileInfo(QStringLiteral("/usr/lib/cups/daemon")).isDir())
            return QStringLiteral("/usr/lib/cups/daemon is missing");
        const QString root = Dir.path();
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend", "out"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // the backend runs as cupsd's own user: the output folder is open to it
        QFile::setPermissions(root + QStringLiteral("/out"), QFile::Permissions(0x7777));
        for (const char* link : {"daemon", "filter", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(link), root + QStringLiteral("/bin/") + QLatin1String(link));
        // the backend of the queue: the job's bytes into the file named by its device
        WriteText(root + QStringLiteral("/bin/backend/testfile"),
                  QByteArray("#!/bin/sh\n"
                             "[ $# -eq 0 ] && { echo 'direct testfile \"Unknown\" \"Test file\"'; exit 0; }\n"
                             "out=\"${DEVICE_URI#testfile:}\"\n"
                             "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n") +
                      (JobNumbered ? "mv \"$out.part\" \"$out.$1\"\n" : "mv \"$out.part\" \"$out\"\n"),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // a copy of the daemon runs: a host's AppArmor profile for the installed
        // cupsd lets it start no backend outside its own folders
        const QString daemon = root + QStringLiteral("/bin/cupsd");
        if (!QFile::copy(Tools.value(QStringLiteral("cupsd")), daemon))
            return QStringLiteral("cannot copy %1 into %2").arg(Tools.value(QStringLiteral("cupsd")), daemon);
        QFile::setPermissions(daemon, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Socket = root + QStringLiteral("/cups.sock");
        WriteText(root + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                                 "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n")
                      .arg(root)
                      .toUtf8());
        WriteText(root + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(Socket)
                      .toUtf8());
        Daemon.setProgram(daemon);
        Daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                             QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        Daemon.start();
        if (!Daemon.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: %1").arg(Daemon.errorString());
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("CUPS_SERVER"), Socket);
        Env.insert(QStringLiteral("HOME"), root);  // no lpoptions of the user
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (Daemon.state() != QProcess::Running)
                return QStringLiteral("cupsd ended at once: %1").arg(QString::fromLocal8Bit(Daemon.readAll()));
            if (QFileInfo::exists(Socket) && Client(Env, Tools.value(QStringLiteral("lpstat")), {QStringLiteral("-r")}) == 0)
                return QString();
            QThread::msleep(100);
        }
        return QStringLiteral("cupsd did not answer on %1 within 15 s").arg(Socket);
    }
    ~TPrivateCupsd()
    {
        if (Daemon.state() == QProcess::Running) {
            Daemon.terminate();
            if (!Daemon.waitForFinished(10000)) {
                Daemon.kill();
                Daemon.waitForFinished(5000);
            }
        }
    }
    QString Log() const
    {
        QFile f(Dir.path() + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    const bool JobNumbered;
    QTemporaryDir Dir;
    QHash<QString, QString> Tools;  // program name -> path
    QString Socket;
    QProcess Daemon;
    QProcessEnvironment Env;
};

}  // namespace cups_test
