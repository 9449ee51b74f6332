#pragma once
// A private Firebird 3 server for tests: the installed /usr/sbin/firebird
// run in the foreground over a root folder of its own (configuration, a
// security database made from the package's script, lock folder), listening
// on 127.0.0.1 only, on a port free when it starts, its event channel on a
// second one. The system's own service is neither needed nor touched. It
// runs as whoever runs the test; it can be stopped and started again on the
// same ports, which is how a server that goes away is shown.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QSet>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace fb_test {

inline QString FindTool(const QString& AName)
{
    QString path = QStandardPaths::findExecutable(AName);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(AName, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return path;
}

// A port no one listens on now, on the loopback address.
inline quint16 FreePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

inline QString RandomSecret()
{
    QString s;
    for (int i = 0; i < 16; ++i)
        s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

class TPrivateFirebird {
public:
    static constexpr const char* EngineDir = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
    // The ordinary account of the workstations (granted the notepad role by
    // the database script's owner) and the administrator's.
    const QString User = QStringLiteral("DYSPOZYTOR");
    const QString UserPassword = RandomSecret();
    const QString SysdbaPassword = RandomSecret();

    ~TPrivateFirebird() { Stop(); }

    // Empty when the server runs; otherwise why it could not start.
    QString Start()
    {
        if (Root.isEmpty()) {
            if (const QString why = Prepare(); !why.isEmpty())
                return why;
        }
        Server.setProgram(FServer);
        Server.setArguments({});
        Server.setWorkingDirectory(Root);
        Server.setProcessEnvironment(EngineEnv());
        Server.setProcessChannelMode(QProcess::MergedChannels);
        // the server ends with the test program, also when that one crashes
        Server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        Server.start();
        if (!Server.waitForStarted(10000))
            return QStringLiteral("firebird did not start: %1").arg(Server.errorString());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (Server.state() != QProcess::Running)
                return QStringLiteral("firebird ended at once: %1 %2").arg(QString::fromLocal8Bit(Server.readAll()), Log());
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, Port);
            if (probe.waitForConnected(200))
                return QString();
            QThread::msleep(100);
        }
        return QStringLiteral("firebird did not listen on 127.0.0.1:%1 within 20 s: %2").arg(Port).arg(Log());
    }

    void Stop()
    {
        if (Server.state() == QProcess::NotRunning)
            return;
        Server.terminate();
        // a server waits for its attachments to end: a test that stopped it
        // meant it to go
        if (!Server.waitForFinished(3000)) {
            Server.kill();
            Server.waitForFinished(5000);
        }
    }

    bool Running() const { return Server.state() == QProcess::Running; }

    // The server's name of a database file in its folder.
    QString DbPath(const QString& AName) const { return Root + QStringLiteral("/db/") + AName; }
    // The client's name of it: host/port:path.
    QString DbUrl(const QString& AName) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(Port).arg(DbPath(AName));
    }

    // Runs isql as a client of the server with the statements on its
    // standard input (a password never on a command line); its output, or
    // the error text with AOk false.
    QString Isql(const QString& ASql, bool* AOk = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("FIREBIRD"));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), Root + QStringLiteral("/client-lock"));
        p.setProcessEnvironment(env);
        p.start(FIsql, {QStringLiteral("-q"), QStringLiteral("-b")});
        p.write(ASql.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (AOk)
            *AOk = ok;
        return QString::fromUtf8(ok ? p.readAllStandardOutput() : p.readAllStandardError() + p.readAllStandardOutput());
    }

    // A new, empty database in the server's folder, owned by SYSDBA.
    QString CreateDatabase(const QString& AName) const
    {
        bool ok = false;
        const QString out = Isql(QStringLiteral("create database '%1' user 'SYSDBA' password '%2' "
                                                "default character set UTF8;\n")
                                     .arg(DbUrl(AName), SysdbaPassword),
                                 &ok);
        return ok ? QString() : out;
    }

    // "address:port" of every socket the server listens on (IPv4 and IPv6),
    // read from its descriptors and the kernel's socket tables.
    QStringList Listening() const
    {
        QStringList out;
        if (!Running())
            return out;
        QSet<QString> inodes;
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(Server.processId());
        for (const QFileInfo& fd : QDir(fdDir).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            char buf[128];
            const ssize_t n = ::readlink(QFile::encodeName(fd.filePath()).constData(), buf, sizeof buf - 1);
            const QString t = n > 0 ? QString::fromLatin1(buf, int(n)) : QString();
            if (t.startsWith(QStringLiteral("socket:[")))
                inodes.insert(t.mid(8, t.size() - 9));
        }
        for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            QFile f(QString::fromLatin1(table));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            f.readLine();  // the heading
            while (!f.atEnd()) {
                const QStringList cols = QString::fromLatin1(f.readLine()).simplified().split(u' ');
                // local address, state 0A (listening), inode
                if (cols.size() < 10 || cols[3] != QLatin1String("0A") || !inodes.contains(cols[9]))
                    continue;
                const QString hexAddr = cols[1].section(u':', 0, 0);
                const int port = cols[1].section(u':', 1).toInt(nullptr, 16);
                QString addr;
                if (hexAddr.size() == 8) {
                    const quint32 a = hexAddr.toUInt(nullptr, 16);  // little-endian bytes
                    addr = QStringLiteral("%1.%2.%3.%4").arg(a & 0xff).arg((a >> 8) & 0xff).arg((a >> 16) & 0xff).arg(a >> 24);
                } else {
                    addr = QStringLiteral("[%1]").arg(hexAddr);
                }
                out << QStringLiteral("%1:%2").arg(addr).arg(port);
            }
        }
        out.sort();
        return out;
    }

    QString Log() const
    {
        QFile f(Root + QStringLiteral("/firebird.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    quint16 Port = 0;
    quint16 AuxPort = 0;
    QString Root;
    QProcess Server;

private:
    QProcessEnvironment EngineEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), Root);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), Root + QStringLiteral("/lock"));
        return env;
    }

    QString Prepare()
    {
        FServer = FindTool(QStringLiteral("firebird"));
        FIsql = FindTool(QStringLiteral("isql-fb"));
        const QString engine = QString::fromLatin1(EngineDir);
        const QString securitySql = QStringLiteral("/usr/share/firebird/3.0/security.sql");
        if (FServer.isEmpty() || !QFileInfo::exists(securitySql))
            return QStringLiteral("the Firebird server is not installed (scripts/install-deps installs firebird3.0-server)");
        if (FIsql.isEmpty())
            return QStringLiteral("isql-fb is not installed (firebird3.0-utils)");
        if (!FDir.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = FDir.path();
        Root = root;  // the engine's environment names it from here on
        for (const char* sub : {"intl", "lock", "client-lock", "db"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::link(engine + QStringLiteral("/plugins"), root + QStringLiteral("/plugins"));
        QFile::link(engine + QStringLiteral("/firebird.msg"), root + QStringLiteral("/firebird.msg"));
        // the character-set library must be a real file under the root
        QFile::copy(engine + QStringLiteral("/intl/libfbintl.so"), root + QStringLiteral("/intl/libfbintl.so"));
        QFile::link(engine + QStringLiteral("/intl/fbintl.conf"), root + QStringLiteral("/intl/fbintl.conf"));
        Port = FreePort();
        AuxPort = FreePort();
        while (AuxPort == Port && Port != 0)
            AuxPort = FreePort();
        if (Port == 0 || AuxPort == 0) {
            Root.clear();
            return QStringLiteral("no free port on 127.0.0.1");
        }
        auto write = [](const QString& file, const QByteArray& text) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(text);
            return true;
        };
        if (!write(root + QStringLiteral("/firebird.conf"),
                   QStringLiteral("RemoteServicePort = %1\nRemoteAuxPort = %2\nRemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %3/security3.fdb\nAuthServer = Srp\nUserManager = Srp\n"
                                  "ServerMode = Super\n")
                       .arg(Port)
                       .arg(AuxPort)
                       .arg(root)
                       .toUtf8()) ||
            !write(root + QStringLiteral("/databases.conf"), QByteArray())) {
            Root.clear();
            return QStringLiteral("cannot write the server's configuration in %1").arg(root);
        }
        // the security database from the package's script, with the two
        // accounts, made by the embedded engine over the same root
        QProcess isql;
        isql.setProcessEnvironment(EngineEnv());
        isql.setWorkingDirectory(root);
        isql.start(FIsql, {QStringLiteral("-q"), QStringLiteral("-b")});
        isql.write(QStringLiteral("create database '%1/security3.fdb';\ninput '%2';\n"
                                  "create or alter user SYSDBA password '%3' using plugin Srp;\n"
                                  "create user %4 password '%5' using plugin Srp;\ncommit;\n")
                       .arg(root, securitySql, SysdbaPassword, User, UserPassword)
                       .toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(60000);
        if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
            Root.clear();
            return QStringLiteral("cannot make the security database: %1")
                .arg(QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput()));
        }
        return QString();
    }

    QTemporaryDir FDir;
    QString FServer;
    QString FIsql;
};

}  // namespace fb_test
