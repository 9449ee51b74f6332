// The settings dialog of the built program on a real X display, driven by
// keys only as a user without a mouse does: "Plik" > "&Ustawienia..." opens
// it, Down walks every node of the tree, a box of the CIECH attachment page
// is cleared, a graphic file is given to copy 2 of the R27 list, "&OK"
// saves, and the options tool reads both values back from the file the
// program wrote.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include <QImage>
#include <QProcess>
#include <QThread>

namespace {

class SetupOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        ASSERT_TRUE(display.Start(QStringLiteral("1280x900x24")));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        }
    }
    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = display.Environment();
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        env.insert("HB_COMMON_APPDATA", folders.Path("common"));
        env.remove("HB_APPDIR");
        return env;
    }
    bool Keys(const QString& AWindow, const QStringList& AKeys, int ATimes = 1) const
    {
        QStringList all;
        for (int i = 0; i < ATimes; ++i)
            all += AKeys;
        return display.Keys(AWindow, all);
    }
    QImage Shot(const char* AName) const
    {
        QThread::msleep(300);
        return display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + QString::fromLatin1(AName));
    }

    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QProcess program;
};

// Display order of the tree: the CIECH attachment node and the R27 node.
constexpr int NodeCount = 54;
constexpr int NodeCiechAnnex = 43;
constexpr int NodeR27 = 48;
// From the tree, Tab passes the four buttons before a page's controls.
constexpr int TabsToPage = 5;

} // namespace

TEST_F(SetupOnXvfb, SettingsSavedByKeysReachTheOptionsFile)
{
    folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
    const QString picture = folders.Touch("work/tlo-kopia2.png", "png");
    program.setProcessEnvironment(Env());
    program.start(QStringLiteral(PRESSDECK_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString main = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    ASSERT_FALSE(main.isEmpty()) << program.readAllStandardError().constData();
    QThread::msleep(500);

    QString setup;
    for (int attempt = 0; attempt < 5 && setup.isEmpty(); ++attempt) {
        ASSERT_TRUE(display.Keys(main, {"alt+p"}));
        QThread::msleep(300);
        ASSERT_TRUE(display.Keys(main, {"u"}));
        for (int poll = 0; poll < 30 && setup.isEmpty(); ++poll) {
            QThread::msleep(100);
            setup = display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Ustawienia programu$"}).trimmed().section(u'\n', 0, 0);
        }
    }
    ASSERT_FALSE(setup.isEmpty()) << "\"&Ustawienia...\" opens the settings dialog";

    // every page in turn; the last node is the ČD Cargo label
    const QImage first = Shot("pressdeck-setup-first.png");
    ASSERT_TRUE(Keys(setup, {"Down"}, NodeCount - 1));
    const QImage last = Shot("pressdeck-setup-last.png");
    ASSERT_FALSE(first.isNull() || last.isNull());
    EXPECT_NE(first, last) << "walking the tree changes the page";

    // the CIECH attachment page: the second box is the axle count (set by default)
    ASSERT_TRUE(Keys(setup, {"Home"}));
    ASSERT_TRUE(Keys(setup, {"Down"}, NodeCiechAnnex));
    ASSERT_TRUE(Keys(setup, {"Tab"}, TabsToPage + 1));
    ASSERT_TRUE(Keys(setup, {"space"}));
    Shot("pressdeck-setup-ciech.png");
    ASSERT_TRUE(Keys(setup, {"shift+Tab"}, TabsToPage + 1));

    // the R27 page: "Dodaj" of the per-copy list, copy 2 with its file
    ASSERT_TRUE(Keys(setup, {"Down"}, NodeR27 - NodeCiechAnnex));
    ASSERT_TRUE(Keys(setup, {"Tab"}, TabsToPage + 6));
    ASSERT_TRUE(Keys(setup, {"space"}));
    const QString entry = display.WaitForWindow(QStringLiteral("Dodanie pliku dla strony"));
    ASSERT_FALSE(entry.isEmpty()) << "\"&Dodaj\" opens the entry dialog";
    ASSERT_TRUE(display.Keys(entry, {"ctrl+a"}));
    ASSERT_TRUE(display.Type(QStringLiteral("2")));
    ASSERT_TRUE(display.Keys(entry, {"Tab"}));
    ASSERT_TRUE(display.Type(picture));
    ASSERT_TRUE(display.Keys(entry, {"Return"}));
    for (int poll = 0; poll < 30; ++poll) {
        if (display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Dodanie pliku dla strony$"}).trimmed().isEmpty())
            break;
        QThread::msleep(100);
    }
    Shot("pressdeck-setup-r27.png");
    ASSERT_TRUE(display.Keys(setup, {"alt+o"}));
    bool closed = false;
    for (int poll = 0; poll < 50 && !closed; ++poll) {
        QThread::msleep(100);
        closed = display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Ustawienia programu$"}).trimmed().isEmpty();
    }
    Shot("pressdeck-setup-saved.png");
    ASSERT_TRUE(closed) << "\"&OK\" saves and closes";
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));

    QProcess options;
    options.setProcessEnvironment(Env());
    options.start(QStringLiteral(PRESSDECK_OPTIONS_PATH),
                  {"show", "--user", folders.Path("cfg/Velmora/Rv/qdconfig.xml"), "CIECHZalacznik.SumaIloscOsi",
                   "WykazR2x.PlikiGraficznePlain"});
    ASSERT_TRUE(options.waitForFinished(20000));
    EXPECT_EQ(options.exitCode(), 0) << options.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(options.readAllStandardOutput()),
              QStringLiteral("CIECHZalacznik.SumaIloscOsi: False\n"
                             "WykazR2x.PlikiGraficznePlain: 2=")
                  + picture + u'\n');
}
