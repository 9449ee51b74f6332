#pragma once
// A private tmux server for end-to-end tests: one session "t" whose screen
// the test polls. Every wait has a wide margin; the machine may be loaded.
// Without a documents folder in the environment the server gets one of its
// own: a program the test leaves running (killed with the server) writes
// its rescue files there, never into the user's documents.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <unistd.h>

class TTmuxSession {
public:
    explicit TTmuxSession(const QString& prefix)
        : FSocket(QStringLiteral("%1-%2").arg(prefix).arg(qint64(::getpid())))
    {
    }
    ~TTmuxSession()
    {
        Run({"kill-server"});
        // tmux may leave its socket file behind.
        const QString tmp = qEnvironmentVariable("TMUX_TMPDIR", QStringLiteral("/tmp"));
        QFile::remove(QStringLiteral("%1/tmux-%2/%3").arg(tmp).arg(::getuid()).arg(FSocket));
    }
    TTmuxSession(const TTmuxSession&) = delete;
    TTmuxSession& operator=(const TTmuxSession&) = delete;

    QString Run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C.UTF-8");
        env.insert("LC_ALL", "C.UTF-8");
        env.remove("TMUX");
        if (!env.contains("XDG_DOCUMENTS_DIR"))
            env.insert("XDG_DOCUMENTS_DIR", FDocuments.path());
        p.setProcessEnvironment(env);
        p.start("tmux", QStringList{"-L", FSocket, "-f", "/dev/null"} + args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString Screen() { return Run({"capture-pane", "-p", "-t", "t"}); }
    // Polls the screen until the condition holds (up to 20 s). Once it holds,
    // waits for the screen to stop changing (up to 1 s more): a window's
    // title can reach tmux before the rest of the same redraw, and callers
    // read the screen right after the wait.
    bool WaitUntil(const std::function<bool(const QString&)>& ok)
    {
        for (int i = 0; i < 400; ++i) {
            QString s = Screen();
            if (ok(s)) {
                for (int j = 0; j < 20; ++j) {
                    QThread::msleep(25);
                    QString again = Screen();
                    if (again == s)
                        break;
                    s = std::move(again);
                }
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }
    bool WaitFor(const QString& text)
    {
        return WaitUntil([&](const QString& s) { return s.contains(text); });
    }
    void Keys(const QStringList& keys) { Run(QStringList{"send-keys", "-t", "t"} + keys); }
    QString Flag(const char* name)
    {
        return Run({"display-message", "-p", "-t", "t", QStringLiteral("#{%1}").arg(name)}).trimmed();
    }

private:
    QString FSocket;
    QTemporaryDir FDocuments;  // removed after the server ended
};
