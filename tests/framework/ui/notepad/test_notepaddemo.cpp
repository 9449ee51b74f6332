// The station chooser tool on a private X display: typing finds a station,
// "Wybierz" closes the window and the tool prints the chosen record; the
// window comes back where and as large as it was left.

#include "XvfbDisplay.h"
#include <QFile>
#include <QProcess>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NotepadDemo, TypingFindsAStationAndChoosingPrintsIt)
{
    if (const QString missing = xvfb_test::TXvfbDisplay::Missing(); !missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.toStdString();
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start());
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = x.Environment();
    // The settings go into the temporary directory, so the test neither reads nor changes those of
    // the user and starts without any.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
    // A platform set for the surrounding test run, such as offscreen, would keep the window off
    // the private display, where the test looks for it.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOTEPADDEMO_PATH), {dir.filePath(QStringLiteral("stacje.sqlite"))});
    ASSERT_TRUE(p.waitForStarted());
    const QString window = x.WaitForWindow(QStringLiteral("Notatnik: Stacje"));
    ASSERT_FALSE(window.isEmpty()) << p.readAllStandardError().toStdString();
    QThread::msleep(300); // the data are read after the window shows
    ASSERT_TRUE(x.Keys(window, {}));
    ASSERT_TRUE(x.Type(QStringLiteral("KAT")));
    // The picture is taken before the choice, since the window is gone afterwards. It is kept
    // beyond the temporary directory only when the variable names a folder.
    const QImage screen = x.Screen(dir.filePath(QStringLiteral("screen.png")));
    if (const char* keep = std::getenv("CARV_KEEP_SCREENS"))
        screen.save(QString::fromLocal8Bit(keep) + "/notepaddemo.png");
    ASSERT_TRUE(x.Keys(window, {"alt+w"}));
    ASSERT_TRUE(p.waitForFinished(10000)) << "the window stayed open";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The whole output is compared: the id, a tab, the name and a line end. Anything else the tool
    // wrote to standard output would fail here.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "1\tKATOWICE\n");
}

TEST(NotepadDemo, TheChooserOpensWhereAndAsLargeAsItWasLeft)
{
    if (const QString missing = xvfb_test::TXvfbDisplay::Missing(); !missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.toStdString();
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start());
    QTemporaryDir dir;
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
    // Starts the tool, lets act work on its window and closes it with alt+z. The calls share one
    // directory and environment, so the second finds the settings of the first. The checks do not
    // return early, so the wait for the process is reached even when no window came up.
    auto run = [&](const std::function<void(const QString& window)>& act) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NOTEPADDEMO_PATH), {dir.filePath(QStringLiteral("stacje.sqlite"))});
        EXPECT_TRUE(p.waitForStarted());
        const QString window = x.WaitForWindow(QStringLiteral("Notatnik: Stacje"));
        EXPECT_FALSE(window.isEmpty()) << p.readAllStandardError().toStdString();
        if (!window.isEmpty()) {
            QThread::msleep(300);
            act(window);
            EXPECT_TRUE(x.Keys(window, {"alt+z"}));
        }
        // The process has to end before the settings file is read and before the next run starts,
        // or either could come too early for what it wrote.
        EXPECT_TRUE(p.waitForFinished(10000)) << "the window stayed open";
    };
    run([&](const QString& window) {
        // With --sync xdotool waits until the change has taken effect. The pause after the move
        // gives the tool time to notice its new place before it is closed.
        x.Tool("xdotool", {"windowsize", "--sync", window, "720", "510"});
        x.Tool("xdotool", {"windowmove", "--sync", window, "90", "70"});
        QThread::msleep(200);
    });
    // This path lies below the cfg directory that XDG_CONFIG_HOME points to.
    QFile ini(dir.filePath(QStringLiteral("cfg/notepaddemo/notepaddemo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "the settings were not written";
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("[Stacje]")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Stacje_DBG]")) << text.toStdString();

    // Declared outside the lambda because the window can be asked only while the tool runs, and
    // the result is checked after it has closed.
    QString geometry;
    run([&](const QString& window) {
        geometry = x.Tool("xdotool", {"getwindowgeometry", window});
        const QImage screen = x.Screen(dir.filePath(QStringLiteral("again.png")));
        if (const char* keep = std::getenv("CARV_KEEP_SCREENS"))
            screen.save(QString::fromLocal8Bit(keep) + "/notepaddemo-again.png");
    });
    // The same numbers the first run set, 90,70 and 720x510. The second run only reads them, so
    // they must come from the stored settings.
    EXPECT_TRUE(geometry.contains("Position: 90,70")) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains("Geometry: 720x510")) << geometry.toStdString();
}
