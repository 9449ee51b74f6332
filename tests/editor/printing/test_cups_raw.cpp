// Raw printing through a real CUPS: a private cupsd in the foreground,
// configured in a temporary folder, listening on a local socket only, with
// a raw queue whose backend writes the job into a file. cupsd runs as
// whoever runs the test, root or not. The print goes
// through rvprn's raw port (form search, default destination by libcups,
// `lp -o raw`) and the file must hold the golden bytes unchanged.
#include "editor/printing/PrintManagerTestEnv.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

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
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        for (const char* link : {"daemon", "filter", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(link), root + QStringLiteral("/bin/") + QLatin1String(link));
        // the backend of the queue: the job's bytes into the file named by its device
        WriteText(root + QStringLiteral("/bin/backend/testfile"),
                  "#!/bin/sh\n"
                  "[ $# -eq 0 ] && { echo 'direct testfile \"Unknown\" \"Test file\"'; exit 0; }\n"
                  "out=\"${DEVICE_URI#testfile:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                  "mv \"$out.part\" \"$out\"\n",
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
        return QString::fromLocal8Bit(ReadBytes(Dir.path() + QStringLiteral("/log/error_log")));
    }
    QTemporaryDir Dir;
    QHash<QString, QString> Tools;  // program name -> path
    QString Socket;
    QProcess Daemon;
    QProcessEnvironment Env;
};

}  // namespace

TEST(CupsRawQueue, APrintThroughTheRawPortArrivesByteForByte)
{
    TPrivateCupsd cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString out = cups.Dir.path() + QStringLiteral("/out/printed.prn");
    QDir().mkpath(QFileInfo(out).absolutePath());
    QString err;
    ASSERT_EQ(Client(cups.Env, cups.Tools.value(QStringLiteral("lpadmin")),
                     {QStringLiteral("-p"), QStringLiteral("RV-MATRIX"), QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("testfile:") + out},
                     &err),
              0)
        << err.toStdString();
    ASSERT_EQ(Client(cups.Env, cups.Tools.value(QStringLiteral("lpadmin")), {QStringLiteral("-d"), QStringLiteral("RV-MATRIX")}, &err), 0)
        << err.toStdString();

    // the program's folder holds a forms file that names no form of this file,
    // so the default destination is taken
    QTemporaryDir app;
    WriteText(app.filePath(QStringLiteral("Rawport.dat")), "LP\nLP*.prn\n");
    const QString job = app.filePath(QStringLiteral("ZAL0001.prn"));
    const QByteArray golden = ReadBytes(TPrintManagerEnvironment::Fixture(QStringLiteral("demo.prn")));
    ASSERT_FALSE(golden.isEmpty());
    WriteText(job, golden);
    QProcessEnvironment env = cups.Env;
    env.insert(QStringLiteral("HB_APPDIR"), app.path());
    QProcess send;
    send.setProcessEnvironment(env);
    send.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("send"), QStringLiteral("--port"), QStringLiteral("5"), job});
    ASSERT_TRUE(send.waitForFinished(60000));
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();

    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(out) && t.elapsed() < 30000)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(out)) << cups.Log().toStdString();
    EXPECT_EQ(ReadBytes(out), golden);
    EXPECT_TRUE(cups.Log().contains(QStringLiteral("[Job 1] Queued on \"RV-MATRIX\""))) << cups.Log().toStdString();
}
