// The station chooser tool on a private X display: typing finds a station,
// "Wybierz" closes the window and the tool prints the chosen record.

#include "XvfbDisplay.h"
#include <QProcess>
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
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOTEPADDEMO_PATH), {dir.filePath(QStringLiteral("stacje.sqlite"))});
    ASSERT_TRUE(p.waitForStarted());
    const QString window = x.WaitForWindow(QStringLiteral("Notatnik: Stacje"));
    ASSERT_FALSE(window.isEmpty()) << p.readAllStandardError().toStdString();
    QThread::msleep(300); // the data are read after the window shows
    ASSERT_TRUE(x.Keys(window, {}));
    ASSERT_TRUE(x.Type(QStringLiteral("KAT")));
    const QImage screen = x.Screen(dir.filePath(QStringLiteral("screen.png")));
    if (const char* keep = std::getenv("CARV_KEEP_SCREENS"))
        screen.save(QString::fromLocal8Bit(keep) + "/notepaddemo.png");
    ASSERT_TRUE(x.Keys(window, {"alt+w"}));
    ASSERT_TRUE(p.waitForFinished(10000)) << "the window stayed open";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "1\tKATOWICE\n");
}
