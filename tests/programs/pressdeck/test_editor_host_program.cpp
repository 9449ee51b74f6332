// The editor window of a domestic e-note workbook in the real program:
// pressdeck on a private X display (Xvfb) opens a ten-note workbook as a
// tab whose position box shows "1/10"; the main window's "Następny"
// (Widok) moves it to "2/10"; a change followed by closing the program asks
// about saving, and "Anuluj" keeps the program with its window.
//
// The texts are found on the screen by their shapes: each is drawn here in
// the program's default font and looked for in the screen's dark pixels.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The dark pixels of an image (text is dark on a light field).
QVector<QVector<bool>> Dark(const QImage& AImage)
{
    const QImage g = AImage.convertToFormat(QImage::Format_Grayscale8);
    QVector<QVector<bool>> out(g.height(), QVector<bool>(g.width()));
    for (int y = 0; y < g.height(); ++y) {
        const uchar* line = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            out[y][x] = line[x] < 110;
    }
    return out;
}

// The text drawn in the font, cut to its dark pixels.
QVector<QVector<bool>> TextShape(const QString& AText, const QFont& AFont)
{
    const QFontMetrics fm(AFont);
    QImage img(fm.horizontalAdvance(AText) + 8, fm.height() + 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(AFont);
        p.setPen(Qt::black);
        p.drawText(4, 4 + fm.ascent(), AText);
    }
    QVector<QVector<bool>> all = Dark(img);
    int top = all.size(), bottom = -1, left = img.width(), right = -1;
    for (int y = 0; y < all.size(); ++y)
        for (int x = 0; x < all[y].size(); ++x)
            if (all[y][x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVector<QVector<bool>> shape;
    for (int y = top; y <= bottom; ++y)
        shape << all[y].mid(left, right - left + 1);
    return shape;
}

// Whether the shape stands somewhere on the screen, the cells that differ
// at most ATolerance of the shape's dark ones (the rendering may round a
// pixel differently; one digit for another differs by a quarter).
bool OnScreen(const QVector<QVector<bool>>& AScreen, const QVector<QVector<bool>>& AShape, double ATolerance = 0.12)
{
    if (AShape.isEmpty() || AScreen.isEmpty())
        return false;
    const int h = AShape.size(), w = AShape[0].size();
    int dark = 0;
    for (const auto& row : AShape)
        dark += int(std::count(row.begin(), row.end(), true));
    const int allowed = int(dark * ATolerance);
    for (int y = 0; y + h <= AScreen.size(); ++y)
        for (int x = 0; x + w <= AScreen[0].size(); ++x) {
            int wrong = 0;
            for (int sy = 0; sy < h && wrong <= allowed; ++sy)
                for (int sx = 0; sx < w && wrong <= allowed; ++sx)
                    wrong += AScreen[y + sy][x + sx] != AShape[sy][sx];
            if (wrong <= allowed)
                return true;
        }
    return false;
}

class EditorHostProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        EnsureWidgetTestApp();
        ASSERT_TRUE(display.Start(QStringLiteral("1280x900x24")));
        folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        workbook = folders.Path("work/ten-notes.sht");
        ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/enote/editor/ten-notes.sht"), workbook));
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
    void Start()
    {
        QProcessEnvironment env = display.Environment();
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        env.insert("XDG_STATE_HOME", folders.Path("state"));
        env.insert("TMPDIR", folders.Path("tmp"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PRESSDECK_PATH), {workbook});
        ASSERT_TRUE(program.waitForStarted());
    }
    // The document view's font: the program's at the window's initial zoom.
    static QFont ViewFont(bool ABold = false)
    {
        QFont f = QApplication::font();
        f.setPointSizeF(f.pointSizeF() * 1.1);
        f.setBold(ABold);
        return f;
    }
    // The screen until the shape shows (or 20 s passed).
    bool Shows(const QString& AText, const QString& APng, const QFont& AFont = QApplication::font(),
               double ATolerance = 0.12)
    {
        const QVector<QVector<bool>> shape = TextShape(AText, AFont);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QImage screen = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + APng);
            if (!screen.isNull() && OnScreen(Dark(screen), shape, ATolerance))
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    bool Absent(const QString& AText, const QString& APng, const QFont& AFont = QApplication::font())
    {
        const QImage screen = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + APng);
        return !screen.isNull() && !OnScreen(Dark(screen), TextShape(AText, AFont));
    }
    // The first visible window whose name begins so, waiting up to 20 s.
    QString WaitForWindowStarting(const QString& APrefix)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QString ids = display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + APrefix}).trimmed();
            if (!ids.isEmpty())
                return ids.section(u'\n', 0, 0);
            QThread::msleep(100);
        }
        return QString();
    }

    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QString workbook;
    QProcess program;
};

TEST_F(EditorHostProgram, TheWorkbookOpensAsATabWhosePositionTheMainWindowsNextMoves)
{
    Start();
    const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    // the tab bar draws its caption a little apart from a plain text
    EXPECT_TRUE(Shows(QStringLiteral("ten-notes.sht"), QStringLiteral("editor-host-1.png"), QApplication::font(), 0.35))
        << "the tab's caption";
    ASSERT_TRUE(Shows(QStringLiteral("1/10"), QStringLiteral("editor-host-1.png")));
    EXPECT_TRUE(Shows(QStringLiteral("Przesyłka"), QStringLiteral("editor-host-1.png"), ViewFont()));
    EXPECT_TRUE(Shows(QStringLiteral("Pliki załączone"), QStringLiteral("editor-host-1.png"), ViewFont()));
    EXPECT_TRUE(Shows(QStringLiteral("Rejestrowana"), QStringLiteral("editor-host-1.png"), ViewFont(true)))
        << "the first note's status";
    // Widok, Następny
    ASSERT_TRUE(display.Keys(window, {"alt+w", "n"}));
    ASSERT_TRUE(Shows(QStringLiteral("2/10"), QStringLiteral("editor-host-2.png")));
    EXPECT_TRUE(Absent(QStringLiteral("1/10"), QStringLiteral("editor-host-2.png")));
    EXPECT_TRUE(Absent(QStringLiteral("Rejestrowana"), QStringLiteral("editor-host-2.png"), ViewFont(true)))
        << "the second note was never sent";
}

TEST_F(EditorHostProgram, ClosingTheProgramAfterAChangeAsksAndCancelKeepsIt)
{
    Start();
    const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(Shows(QStringLiteral("1/10"), QStringLiteral("editor-host-3.png")));
    // a change: a new note appended past the last one
    ASSERT_TRUE(display.Keys(window, {"alt+w", "o"}));  // Widok, Ostatni
    ASSERT_TRUE(Shows(QStringLiteral("10/10"), QStringLiteral("editor-host-3.png")));
    ASSERT_TRUE(display.Keys(window, {"alt+w", "n"}));  // past the last: a new note
    ASSERT_TRUE(Shows(QStringLiteral("11/11"), QStringLiteral("editor-host-3.png")));
    // "Zakończ" by its key, sent to the window
    ASSERT_FALSE(display.Tool("xdotool", {"key", "--window", window, "alt+F4"}).isNull());
    const QString box = WaitForWindowStarting(QStringLiteral("Ostrze"));
    ASSERT_FALSE(box.isEmpty()) << "the save question";
    EXPECT_TRUE(Shows(QStringLiteral("Anuluj"), QStringLiteral("editor-host-4.png")));
    ASSERT_TRUE(display.Keys(box, {"Escape"}));
    EXPECT_FALSE(program.waitForFinished(1500)) << "cancelled: the program stays";
    EXPECT_TRUE(Shows(QStringLiteral("11/11"), QStringLiteral("editor-host-5.png")));
    EXPECT_EQ(QFile(workbook).size(), QFile(QStringLiteral(CARV_FIXTURES_DIR "/enote/editor/ten-notes.sht")).size())
        << "nothing saved";
}

} // namespace
