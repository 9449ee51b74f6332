// The program on a real X display (Xvfb) as the desktop menu starts it: the
// window shows with its caption, the screen is grabbed to PNG, a later start
// naming a file hands it to this window, which shows the file's preview, and
// the end on a signal is clean.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace {

// The share of white pixels in the area (every other pixel looked at).
double WhiteShare(const QImage& image, const QRect& area)
{
    int white = 0, all = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); y += 2)
        for (int x = area.left(); x <= area.right() && x < image.width(); x += 2) {
            ++all;
            white += image.pixel(x, y) == qRgb(255, 255, 255);
        }
    return all ? double(white) / all : 0;
}

class OnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty()
            || QStandardPaths::findExecutable("import").isEmpty())
            GTEST_SKIP() << "Xvfb, xwininfo or import (ImageMagick) is missing";
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-auth", "/dev/null"});
        ASSERT_TRUE(xvfb.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!xvfb.canReadLine() && clock.elapsed() < 20000)
            xvfb.waitForReadyRead(200);
        display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
        ASSERT_NE(display, ":") << "Xvfb gave no display";
    }
    void TearDown() override
    {
        for (QProcess* p : {&program, &xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
    }

    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        return env;
    }

    QString Tool(const QString& name, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(Env());
        p.start(name, args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    bool WaitForWindow(const QString& caption)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (Tool("xwininfo", {"-root", "-tree"}).contains('"' + caption + '"'))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // A later start of the program with the arguments, as from a terminal
    // of the same session; its exit code.
    int HandOver(const QStringList& args) const
    {
        QProcess later;
        later.setProcessEnvironment(Env());
        later.start(QStringLiteral(PRESSDECK_PATH), args);
        if (!later.waitForFinished(20000))
            return -1;
        return later.exitCode();
    }

    // The screen once a page (white paper) fills the document area, waiting
    // up to 30 s; the last picture taken when none showed.
    QImage ScreenWithPage(const QString& png) const
    {
        QImage shot;
        QElapsedTimer clock;
        clock.start();
        do {
            QThread::msleep(200);
            Tool("import", {"-display", display, "-window", "root", png});
            shot = QImage(png);
        } while (!shot.isNull() && WhiteShare(shot, QRect(100, 140, 780, 540)) < 0.5 && clock.elapsed() < 30000);
        return shot;
    }

    QProcess xvfb;
    QProcess program;
    QString display;
    TPressdeckFolders folders;
};

TEST_F(OnXvfb, WindowShowsWithItsCaptionAndTakesLaterFiles)
{
    program.setProcessEnvironment(Env());
    program.start(QStringLiteral(PRESSDECK_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitForWindow("Pressdeck " CARVANTIS_VERSION_TEXT)) << Tool("xwininfo", {"-root", "-tree"}).toStdString();
    QThread::msleep(300); // let it paint

    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-window.png");
    Tool("import", {"-display", display, "-window", "root", png});
    QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << png.toStdString();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours << shot.pixel(x, y);
    EXPECT_GT(colours.size(), 8) << "a drawn window, not an empty screen";
    EXPECT_NE(shot.pixel(900, 600), qRgb(0, 0, 0)) << "the first start fills the screen";

    EXPECT_LT(WhiteShare(shot, QRect(100, 140, 780, 540)), 0.05) << "no page before a file is named";

    // "pressdeck lp.sht" from a terminal of the same session: handed over,
    // and the running window shows the note's preview
    EXPECT_EQ(HandOver({CARV_FIXTURES_DIR "/documents/workbook/lp.sht"}), 0);
    EXPECT_EQ(program.state(), QProcess::Running);
    const QImage preview = ScreenWithPage(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-window-lp.png"));
    ASSERT_FALSE(preview.isNull());
    EXPECT_GT(WhiteShare(preview, QRect(100, 140, 780, 540)), 0.5) << "the page of the note, white paper";
    EXPECT_LT(WhiteShare(preview, QRect(100, 140, 780, 540)), 0.97) << "with its text and boxes on it";

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
}

// A workbook opened from the desktop: its attachment of a kind the settings
// hand to its program (".docx") goes to xdg-open (a stand-in here records its
// argument), the PDF attachment is converted, and the preview shows the note.
TEST_F(OnXvfb, OpeningAWorkbookHandsItsDocumentAttachmentToItsProgram)
{
    const QString record = folders.Path("opened.txt");
    const QString opener = folders.Touch("bin/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = Env();
    env.insert("PATH", folders.Path("bin") + u':' + env.value("PATH"));
    env.insert("TMPDIR", folders.Path("tmp"));
    program.setProcessEnvironment(env);
    const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/attachments");
    program.start(QStringLiteral(PRESSDECK_PATH), {fixtures + "/with-document-to-open.sht"});
    ASSERT_TRUE(program.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(record) && clock.elapsed() < 30000)
        QThread::msleep(100);
    QThread::msleep(200);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "nothing was opened";
    EXPECT_EQ(QString::fromUtf8(f.readAll()), fixtures + "/umowa.docx\n");

    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-window-attachments.png");
    QImage shot;
    clock.restart();
    do {
        QThread::msleep(200);
        Tool("import", {"-display", display, "-window", "root", png});
        shot = QImage(png);
    } while (!shot.isNull() && WhiteShare(shot, QRect(100, 140, 780, 540)) < 0.5 && clock.elapsed() < 30000);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(WhiteShare(shot, QRect(100, 140, 780, 540)), 0.5) << "the note's page";

    // the second tab, the attached documents (Ctrl+Tab from inside the
    // note's page): the scan's first page with its blue frame
    Tool("xdotool", {"mousemove", "500", "450", "click", "1"});
    Tool("xdotool", {"key", "ctrl+Tab"});
    const QString companionPng = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-window-attachments-2.png");
    const auto blue = [](const QImage& image) {
        int n = 0;
        for (int y = 110; y < image.height() && y < 670; ++y)
            for (int x = 0; x < image.width() && x < 1000; ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.blue() > 100 && c.red() < 90 && c.green() < 90;
            }
        return n;
    };
    QImage companion;
    clock.restart();
    do {
        QThread::msleep(200);
        Tool("import", {"-display", display, "-window", "root", companionPng});
        companion = QImage(companionPng);
    } while (!companion.isNull() && blue(companion) < 200 && clock.elapsed() < 20000);
    ASSERT_FALSE(companion.isNull());
    EXPECT_GE(blue(companion), 200) << "the scan's page in the attachments' tab";

    // the PDF's pages were made in the program's temporary folder
    bool pages = false;
    for (QDirIterator it(folders.Path("tmp"), {"1.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pages |= it.next().endsWith("/skan/1.png");
    EXPECT_TRUE(pages);

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
}

// A new-document request of an unknown kind handed to the window on the
// screen: its error box waits for the user without holding the queue, so the
// note handed over after it is shown beside the box.
TEST_F(OnXvfb, AnUnknownDocumentTypeHandedOverDoesNotStopLaterFiles)
{
    program.setProcessEnvironment(Env());
    program.start(QStringLiteral(PRESSDECK_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT)));
    EXPECT_EQ(HandOver({"-n:XYZ"}), 0);
    // the box of the main window: its caption ends in the program's
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Błąd — Pressdeck " CARVANTIS_VERSION_TEXT))) << "the error box";

    EXPECT_EQ(HandOver({CARV_FIXTURES_DIR "/documents/workbook/lp.sht"}), 0);
    const QImage shot = ScreenWithPage(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-window-unknown-kind.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(WhiteShare(shot, QRect(100, 140, 780, 540)), 0.5) << "the note handed over after the error";
    EXPECT_TRUE(Tool("xwininfo", {"-root", "-tree"}).contains(QStringLiteral("\"Błąd — Pressdeck " CARVANTIS_VERSION_TEXT "\""))) << "the box still waits for the user";
}

} // namespace

// The program on a display of its own, with the test's own folders, driven
// by keys (xdotool).
class OnXvfbKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        ASSERT_TRUE(display.Start(QStringLiteral("1024x768x24")));
    }
    void Start(const QStringList& args)
    {
        QProcessEnvironment env = display.Environment();
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PRESSDECK_PATH), args);
    }

    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QProcess program;
};

// "pressdeck lp.sht" on a real display as a user drives it: Ctrl+G with a
// number past the last page shows the range in a box captioned "Błąd", the
// go-to dialog stays, and Escape twice leaves the note's preview.
TEST_F(OnXvfbKeys, CtrlGPastTheLastPageShowsTheRange)
{
    Start({CARV_FIXTURES_DIR "/documents/workbook/lp.sht"});
    ASSERT_TRUE(program.waitForStarted());
    // the file's progress window has the program's caption too and goes
    // when the note is open: Ctrl+G counts once the go-to dialog is there
    QString go;
    for (int attempt = 0; attempt < 20 && go.isEmpty(); ++attempt) {
        QThread::msleep(250);
        const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
        if (window.isEmpty() || !display.Keys(window, {"ctrl+g"}))
            continue;
        for (int poll = 0; poll < 10 && go.isEmpty(); ++poll) {
            QThread::msleep(100);
            go = display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Idź do listu\\.\\.\\.$"}).trimmed().section(u'\n', 0, 0);
        }
    }
    ASSERT_FALSE(go.isEmpty()) << "Ctrl+G opens the go-to dialog";
    ASSERT_TRUE(display.Keys(go, {"ctrl+a"}));
    ASSERT_TRUE(display.Type(QStringLiteral("99")));
    ASSERT_TRUE(display.Keys(go, {"Return"}));
    const QString error = display.WaitForWindow(QStringLiteral("Błąd"));
    ASSERT_FALSE(error.isEmpty()) << "the range message";
    const QImage shot = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-goto-range.png"));
    EXPECT_FALSE(shot.isNull());
    ASSERT_TRUE(display.Keys(error, {"Return"}));
    EXPECT_FALSE(display.WaitForWindow(QStringLiteral("Idź do listu...")).isEmpty()) << "the dialog stays open";
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}

// Two notes open as tabs; "Okno" > "Podziel okna pionowo" by keys shows them
// side by side, each page in its own half; "Plik" > "Parametry..." opens the
// repository editor window.
TEST_F(OnXvfbKeys, TheWindowMenuTilesTwoNotesSideBySide)
{
    Start({CARV_FIXTURES_DIR "/documents/workbook/lp.sht", CARV_FIXTURES_DIR "/documents/workbook/lp-three.sht"});
    ASSERT_TRUE(program.waitForStarted());
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-tile-two-notes.png");
    const QRect left(20, 200, 440, 400), right(540, 200, 440, 400);
    QImage shot;
    QElapsedTimer clock;
    clock.start();
    // the progress window shares the caption: keys go once both notes are open
    while (clock.elapsed() < 40000) {
        QThread::msleep(300);
        const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
        if (window.isEmpty() || !display.Keys(window, {"alt+o", "p"}))
            continue;
        QThread::msleep(400);
        shot = display.Screen(png);
        // one page spread over both halves is no tiling: the frames between count
        if (!shot.isNull() && WhiteShare(shot, left) > 0.4 && WhiteShare(shot, right) > 0.4
            && WhiteShare(shot, QRect(490, 200, 20, 400)) < 0.5)
            break;
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(WhiteShare(shot, left), 0.4) << "a page in the left half";
    EXPECT_GT(WhiteShare(shot, right), 0.4) << "and one in the right half";
    EXPECT_LT(WhiteShare(shot, QRect(490, 200, 20, 400)), 0.5) << "the two windows' frames between them";

    const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    ASSERT_FALSE(window.isEmpty());
    // "Parametry..." has no mnemonic: it is just above "Zakończ", the last
    // item of "Plik", which Up from the top wraps to
    ASSERT_TRUE(display.Keys(window, {"alt+p", "Up", "Up", "Return"}));
    const QString editor = display.WaitForWindow(QStringLiteral("Edycja repozytorium obiektów"));
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-parameters.png"));
    EXPECT_FALSE(editor.isEmpty()) << "the repository editor window";
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}

// The number of pixels that differ in the area (every other pixel looked at).
static int Differences(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// "pressdeck" on the sample note as a user reads it with the keyboard, the
// mouse having put the focus on the page: numeric-pad + zooms in and - back,
// Page Down goes to the next page and Page Up back, Ctrl+W opens the mail
// dialog.
TEST_F(OnXvfbKeys, ThePreviewKeysZoomWalkThePagesAndOpenTheMailDialog)
{
    Start({CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"});
    ASSERT_TRUE(program.waitForStarted());
    const QRect page(100, 160, 780, 500);
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-keys.png");
    QImage shown;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(200);
        shown = display.Screen(png);
    } while (!shown.isNull() && WhiteShare(shown, page) < 0.5 && clock.elapsed() < 30000);
    ASSERT_FALSE(shown.isNull());
    ASSERT_GT(WhiteShare(shown, page), 0.5) << "the note's page";
    const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    ASSERT_FALSE(window.isEmpty());
    display.Tool("xdotool", {"mousemove", "500", "450", "click", "1"});
    QThread::msleep(300);
    const QImage first = display.Screen(png);

    // the screen after the keys, once it has changed (or, when it should
    // come back, once it equals the first picture again)
    const auto after = [&](const QStringList& keys, bool back) {
        EXPECT_TRUE(display.Keys(window, keys)) << keys.join(' ').toStdString();
        QImage now;
        QElapsedTimer wait;
        wait.start();
        do {
            QThread::msleep(150);
            now = display.Screen(png);
        } while (!now.isNull() && (Differences(now, first, page) == 0) != back && wait.elapsed() < 10000);
        return now;
    };
    const QImage zoomed = after({"KP_Add"}, false);
    EXPECT_GT(Differences(zoomed, first, page), 1000) << "numeric-pad + zooms";
    EXPECT_EQ(Differences(after({"KP_Subtract"}, true), first, page), 0) << "numeric-pad - zooms back";
    const QImage next = after({"Next"}, false);
    EXPECT_GT(Differences(next, first, page), 1000) << "Page Down shows the next page";
    EXPECT_EQ(Differences(after({"Prior"}, true), first, page), 0) << "Page Up the first again";

    ASSERT_TRUE(display.Keys(window, {"ctrl+w"}));
    const QString mail = display.WaitForWindow(QStringLiteral("Wyślij e-mailem\\.\\.\\."));
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-keys-mail.png"));
    EXPECT_FALSE(mail.isEmpty()) << "Ctrl+W opens the mail dialog";
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}
