#pragma once
// Helpers of the command-channel tests: the application whose event loop the
// server needs, a private runtime folder per test, a client running on a
// thread of its own while the test's thread serves, and a raw peer.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

inline void EnsureChannelTestApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "channel-test";
        static char* argv[] = {name, nullptr};
        // Made in the static's own initialisation, so it goes before the
        // statics Qt makes while it starts.
        static QCoreApplication app(argc, argv);
    }
}

// Sets an environment variable for the life of the object.
class TEnvOverride {
public:
    TEnvOverride(const char* name, const QByteArray& value) : FName(name), FHad(qEnvironmentVariableIsSet(name)),
                                                             FOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TEnvOverride()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

// A private (0700) folder with a short path as $XDG_RUNTIME_DIR.
class TChannelTestFolder {
public:
    TChannelTestFolder()
        : FDir(QDir::tempPath() + QStringLiteral("/ch-XXXXXX")),
          FEnv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path()))
    {
        ::chmod(QFile::encodeName(FDir.path()).constData(), 0700);
    }
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir FDir;
    TEnvOverride FEnv;
};

// Runs the event loop until the predicate holds or the time is up; true
// when it holds.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(2);
    if (!done())
        loop.exec();
    return done();
}

// Runs `work` on a thread of its own while this thread runs its event loop
// (the server's); rethrows what `work` raised.
inline void RunWhileServing(const std::function<void()>& work)
{
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    std::thread t([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    });
    PumpUntil([&] { return finished.load(); }, 60000);
    t.join();
    if (error)
        std::rethrow_exception(error);
}

// A peer that speaks raw bytes: connects, sends, and reads until the server
// closes (or the wait runs out). `closed` tells whether the server closed.
inline QByteArray RawExchange(const QString& socketPath, const QByteArray& send, bool* closed = nullptr,
                              int waitMs = 20000)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(socketPath);
    qstrncpy(a.sun_path, p.constData(), sizeof a.sun_path);
    QByteArray got;
    bool eof = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        timeval tv{waitMs / 1000, (waitMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (!send.isEmpty())
            (void)::send(fd, send.constData(), size_t(send.size()), MSG_NOSIGNAL);
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                got.append(buf, n);
                continue;
            }
            eof = n == 0 || (n < 0 && errno == ECONNRESET); // closed, unread bytes or not
            break;
        }
    }
    ::close(fd);
    if (closed)
        *closed = eof;
    return got;
}
