#pragma once
// A private X display for tests that drive a real program as a user would:
// Xvfb on a display number it picks itself, no TCP, no authority file; keys
// go in through xdotool and the screen comes out through ImageMagick's
// import. Tests call Start() and skip when a tool is missing.

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

namespace xvfb_test {

class TXvfbDisplay {
public:
    TXvfbDisplay() = default;
    TXvfbDisplay(const TXvfbDisplay&) = delete;
    TXvfbDisplay& operator=(const TXvfbDisplay&) = delete;
    ~TXvfbDisplay() { Stop(); }

    // The tools missing on this machine, empty when all are there.
    static QString Missing(const QStringList& ATools = {"Xvfb", "xdotool", "import"})
    {
        QStringList missing;
        for (const QString& t : ATools)
            if (QStandardPaths::findExecutable(t).isEmpty())
                missing << t;
        return missing.join(u' ');
    }

    // Starts the server; false when it gave no display within 20 s.
    bool Start(const QString& AScreen = QStringLiteral("1280x900x24"))
    {
        FServer.start("Xvfb", {"-displayfd", "1", "-screen", "0", AScreen, "-nolisten", "tcp", "-auth", "/dev/null"});
        if (!FServer.waitForStarted())
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!FServer.canReadLine() && clock.elapsed() < 20000)
            FServer.waitForReadyRead(200);
        const QString number = QString::fromLatin1(FServer.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        FDisplay = ":" + number;
        return true;
    }

    void Stop()
    {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.terminate();
        if (!FServer.waitForFinished(10000)) {
            FServer.kill();
            FServer.waitForFinished();
        }
    }

    const QString& Display() const { return FDisplay; }

    // The environment of a program shown on this display.
    QProcessEnvironment Environment(QProcessEnvironment AEnv = QProcessEnvironment::systemEnvironment()) const
    {
        AEnv.insert("DISPLAY", FDisplay);
        AEnv.insert("QT_QPA_PLATFORM", "xcb");
        AEnv.remove("WAYLAND_DISPLAY");
        return AEnv;
    }

    // Runs a tool on this display; its standard output, or a null string when
    // it failed.
    QString Tool(const QString& AProgram, const QStringList& AArgs) const
    {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(AProgram, AArgs);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        return out.isNull() ? QStringLiteral("") : out;
    }

    // The id of the first window whose name is ACaption, waiting up to 20 s;
    // empty when none showed.
    QString WaitForWindow(const QString& ACaption) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QString ids = Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + ACaption + "$"}).trimmed();
            if (!ids.isEmpty())
                return ids.section(u'\n', 0, 0);
            QThread::msleep(100);
        }
        return QString();
    }

    // Gives the window the keyboard (no window manager runs here) and types
    // the keys, one xdotool key name per item.
    bool Keys(const QString& AWindow, const QStringList& AKeys) const
    {
        if (Tool("xdotool", {"windowfocus", "--sync", AWindow}).isNull())
            return false;
        for (const QString& k : AKeys)
            if (Tool("xdotool", {"key", "--clearmodifiers", k}).isNull())
                return false;
        return true;
    }

    bool Type(const QString& AText) const { return !Tool("xdotool", {"type", "--delay", "20", AText}).isNull(); }

    // The whole screen as the user sees it.
    QImage Screen(const QString& APng) const
    {
        if (Tool("import", {"-window", "root", APng}).isNull())
            return QImage();
        return QImage(APng);
    }

private:
    QProcess FServer;
    QString FDisplay;
};

} // namespace xvfb_test
