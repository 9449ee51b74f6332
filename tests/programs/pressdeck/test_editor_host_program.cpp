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
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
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
QVector<QVector<bool>> TextShape(const QString& AText, const QFont& AFont, bool AMnemonic = false)
{
    const QFontMetrics fm(AFont);
    QImage img(fm.horizontalAdvance(AText) + 8, fm.height() + 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(AFont);
        p.setPen(Qt::black);
        // "&" marks the underlined letter, as a tab or a menu draws it
        if (AMnemonic)
            p.drawText(QRect(4, 4, img.width() - 4, fm.height()), Qt::TextShowMnemonic, AText);
        else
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
QPoint FindOnScreen(const QVector<QVector<bool>>& AScreen, const QVector<QVector<bool>>& AShape, double ATolerance = 0.12)
{
    if (AShape.isEmpty() || AScreen.isEmpty())
        return QPoint(-1, -1);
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
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

bool OnScreen(const QVector<QVector<bool>>& AScreen, const QVector<QVector<bool>>& AShape, double ATolerance = 0.12)
{
    return FindOnScreen(AScreen, AShape, ATolerance).x() >= 0;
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
    void TearDown() override { StopProgram(program); }
    void Start() { StartWith({workbook}); }
    // A fixture copied into the work folder under its own name (empty when
    // it could not be copied).
    QString WorkCopy(const QString& AFixture)
    {
        const QString path = folders.Path(QStringLiteral("work/") + QFileInfo(AFixture).fileName());
        return QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/") + AFixture, path) ? path : QString();
    }
    // The main window's id, waited for (empty when it did not come).
    QString MainWindow() { return display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT)); }
    std::string ErrorOutput() { return program.readAllStandardError().toStdString(); }
    void StartWith(const QStringList& AArguments)
    {
        QProcessEnvironment env = folders.ProgramEnvironment(display.Environment());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PRESSDECK_PATH), AArguments);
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
    // Where the shape shows first (its top left; (-1, -1) after 20 s).
    QPoint Where(const QString& AText, const QString& APng, const QFont& AFont = QApplication::font(),
                 double ATolerance = 0.12)
    {
        const QVector<QVector<bool>> shape = TextShape(AText, AFont);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QImage screen = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + APng);
            const QPoint at = screen.isNull() ? QPoint(-1, -1) : FindOnScreen(Dark(screen), shape, ATolerance);
            if (at.x() >= 0)
                return at;
            QThread::msleep(200);
        }
        return QPoint(-1, -1);
    }
    // The screen until the shape shows (or 20 s passed).
    bool Shows(const QString& AText, const QString& APng, const QFont& AFont = QApplication::font(),
               double ATolerance = 0.12)
    {
        return Where(AText, APng, AFont, ATolerance).x() >= 0;
    }
    bool Absent(const QString& AText, const QString& APng, const QFont& AFont = QApplication::font())
    {
        const QImage screen = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + APng);
        return !screen.isNull() && !OnScreen(Dark(screen), TextShape(AText, AFont));
    }
    // The keys to the main window, looked up anew each time: the program
    // may make its window again while it settles.
    bool MainKeys(const QStringList& AKeys)
    {
        for (int i = 0; i < 5; ++i) {
            const QString window = MainWindow();
            if (!window.isEmpty() && display.Keys(window, AKeys))
                return true;
            QThread::msleep(300);
        }
        return false;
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
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    // the tab bar draws its caption a little apart from a plain text
    EXPECT_TRUE(Shows(QStringLiteral("ten-notes.sht"), QStringLiteral("editor-host-1.png"), QApplication::font(), 0.35))
        << "the tab's caption";
    ASSERT_TRUE(Shows(QStringLiteral("1/10"), QStringLiteral("editor-host-1.png")));
    // the note's own window: its groups captioned in bold
    EXPECT_TRUE(Shows(QStringLiteral("Przesyłka"), QStringLiteral("editor-host-1.png"), ViewFont(true), 0.2));
    EXPECT_TRUE(Shows(QStringLiteral("10. Odbiorca"), QStringLiteral("editor-host-1.png"), ViewFont(true), 0.2));
    EXPECT_TRUE(Shows(QStringLiteral("Rejestrowana"), QStringLiteral("editor-host-1.png"), ViewFont(true)))
        << "the first note's status";
    // Widok, Następny
    ASSERT_TRUE(MainKeys({"alt+w", "n"}));
    ASSERT_TRUE(Shows(QStringLiteral("2/10"), QStringLiteral("editor-host-2.png")));
    EXPECT_TRUE(Absent(QStringLiteral("1/10"), QStringLiteral("editor-host-2.png")));
    EXPECT_TRUE(Absent(QStringLiteral("Rejestrowana"), QStringLiteral("editor-host-2.png"), ViewFont(true)))
        << "the second note was never sent";
}

TEST_F(EditorHostProgram, ClosingTheProgramAfterAChangeAsksAndCancelKeepsIt)
{
    Start();
    ASSERT_FALSE(MainWindow().isEmpty());
    ASSERT_TRUE(Shows(QStringLiteral("1/10"), QStringLiteral("editor-host-3.png")));
    // a change: a new note appended past the last one
    ASSERT_TRUE(MainKeys({"alt+w", "o"}));  // Widok, Ostatni
    ASSERT_TRUE(Shows(QStringLiteral("10/10"), QStringLiteral("editor-host-3.png")));
    ASSERT_TRUE(MainKeys({"alt+w", "n"}));  // past the last: a new note
    ASSERT_TRUE(Shows(QStringLiteral("11/11"), QStringLiteral("editor-host-3.png")));
    // "Zakończ" by its key, sent to the window
    const QString main = MainWindow();
    ASSERT_FALSE(display.Tool("xdotool", {"key", "--window", main, "alt+F4"}).isNull());
    const QString box = WaitForWindowStarting(QStringLiteral("Ostrze"));
    ASSERT_FALSE(box.isEmpty()) << "the save question";
    EXPECT_TRUE(Shows(QStringLiteral("Anuluj"), QStringLiteral("editor-host-4.png")));
    ASSERT_TRUE(display.Keys(box, {"Escape"}));
    EXPECT_FALSE(program.waitForFinished(1500)) << "cancelled: the program stays";
    EXPECT_TRUE(Shows(QStringLiteral("11/11"), QStringLiteral("editor-host-5.png")));
    EXPECT_EQ(QFile(workbook).size(), QFile(QStringLiteral(CARV_FIXTURES_DIR "/enote/editor/ten-notes.sht")).size())
        << "nothing saved";
}

// "Nowy" of a domestic e-note: the full note window with every group
// captioned, its wagons grid and the position of its one note.
TEST_F(EditorHostProgram, ANewDomesticNoteOpensWithEveryGroupCaptioned)
{
    StartWith({QStringLiteral("-n:ltELPDocCountry")});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("domestic-window-new.png");
    ASSERT_TRUE(Shows(QStringLiteral("1/1"), png));
    QFont caption = ViewFont(true);
    for (const char* text : {"3.-5. Relacja", "Przesyłka", "9. Nadawca", "10. Odbiorca", "Towar domyślny", "12.-14. Wagony"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), png, caption, 0.2)) << text;
    for (const char* text : {"Regon nadawcy:", "Stacja nadania:", "NHM - kod:", "Informacje dodatkowe:"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), png, ViewFont(), 0.2)) << text;
    EXPECT_TRUE(Absent(QStringLiteral("Database driver"), png)) << "no dictionary error stops the window";
}

// A workbook of two domestic notes opens in the note window at the first.
TEST_F(EditorHostProgram, ADomesticWorkbookOpensInTheNoteWindow)
{
    const QString two = WorkCopy(QStringLiteral("enote/editor/two-notes.sht"));
    ASSERT_FALSE(two.isEmpty());
    StartWith({two});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("domestic-window-two.png");
    ASSERT_TRUE(Shows(QStringLiteral("1/2"), png));
    EXPECT_TRUE(Shows(QStringLiteral("9. Nadawca"), png, ViewFont(true), 0.2));
    EXPECT_TRUE(Shows(QStringLiteral("12.-14. Wagony"), png, ViewFont(true), 0.2));
}

// A UTI shipment of two wagons in the note window: a click on wagon 1's
// row and Ctrl++ open it on "13. &UTI" (its columns and its two units, the
// numbers through the UTI pattern); the grid shows the "UTI" column and the
// footer sums.
TEST_F(EditorHostProgram, TheDomesticWagonsGridOfAUTINoteOpensWagonOneOnItsUnits)
{
    const QString uti = WorkCopy(QStringLiteral("enote/editor/two-wagon-uti.sht"));
    ASSERT_FALSE(uti.isEmpty());
    StartWith({uti});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("domestic-wagons-grid-uti.png");
    ASSERT_TRUE(Shows(QStringLiteral("12.-14. Wagony"), png, ViewFont(true), 0.2));
    // the grid is not zoomed with the note: the wagon data's font, the UTI
    // numbers in their own
    QFont grid = QApplication::font();
    grid.setFamily(QStringLiteral("Verdana"));
    grid.setPointSize(11);
    QFont number = grid;
    number.setFamily(QStringLiteral("Consolas"));
    // the note scrolled down to its wagons
    const QPoint group = Where(QStringLiteral("12.-14. Wagony"), png, ViewFont(true), 0.2);
    ASSERT_GE(group.x(), 0);
    ASSERT_FALSE(display.Tool("xdotool", {"mousemove", QString::number(group.x() + 300), QString::number(group.y()),
                                           "click", "--repeat", "15", "5"}).isNull());
    // wagon 1's cell under the caption "Granica obciążenia" (its number is
    // drawn in the error colour: the fixture's check digit is wrong)
    const QPoint caption = Where(QStringLiteral("Granica obciążenia"), png, grid, 0.2);
    ASSERT_GE(caption.x(), 0) << "the wagons grid's header";
    ASSERT_FALSE(display.Tool("xdotool", {"mousemove", QString::number(caption.x() + 20), QString::number(caption.y() + 26),
                                           "click", "1"}).isNull());
    QThread::msleep(300);
    ASSERT_FALSE(display.Tool("xdotool", {"key", "--clearmodifiers", "ctrl+plus"}).isNull());
    // wagon 1's unit tab: its columns and its two units, not wagon 2's
    EXPECT_TRUE(Shows(QStringLiteral("Kod długości"), png, grid, 0.2)) << "the unit tab's columns";
    EXPECT_TRUE(Shows(QStringLiteral("ABCU123456-1"), png, number, 0.2)) << "shown through the UTI pattern";
    EXPECT_TRUE(Shows(QStringLiteral("ABCU123456-2"), png, number, 0.2));
    EXPECT_TRUE(Absent(QStringLiteral("ABCU123456-0"), png, number)) << "wagon 2 stays closed";
    const QImage screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + png);
    const int line = QFontMetrics(grid).height() + 6;
    // the "UTI" column right after "Ochronny" in the header
    const QPoint protective = FindOnScreen(Dark(screen), TextShape(QStringLiteral("Ochronny"), grid), 0.35);
    ASSERT_GE(protective.x(), 0);
    EXPECT_GE(FindOnScreen(Dark(screen.copy(protective.x(), protective.y() - 3, 160, line)),
                           TextShape(QStringLiteral("UTI"), grid), 0.35).x(), 0)
        << "the UTI check column of a UTI shipment";
    // the footer: length 25,00 (only there), and on its line tare 44 001
    // and net mass 900 (wagon 1's two units and wagon 2's one)
    const QPoint length = FindOnScreen(Dark(screen), TextShape(QStringLiteral("25,00"), grid), 0.2);
    ASSERT_GE(length.x(), 0) << "the length sum";
    const QImage footer = screen.copy(0, length.y() - 3, screen.width(), line);
    EXPECT_GE(FindOnScreen(Dark(footer), TextShape(QStringLiteral("001"), grid), 0.35).x(), 0) << "the tare sum";
    EXPECT_GE(FindOnScreen(Dark(footer), TextShape(QStringLiteral("900"), grid), 0.35).x(), 0) << "the net mass sum";
    EXPECT_TRUE(Absent(QStringLiteral("Service not registered"), png));
}

// The print preview of a domestic workbook: an LP letter of eight pages per
// note and, for the first note (two wagons), its wagon list.
TEST_F(EditorHostProgram, TheDomesticPreviewShowsTheLettersAndTheWagonList)
{
    const QString two = WorkCopy(QStringLiteral("enote/editor/two-notes.sht"));
    ASSERT_FALSE(two.isEmpty());
    StartWith({QStringLiteral("-view"), two});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("domestic-preview.png");
    EXPECT_TRUE(Shows(QStringLiteral("1:16"), png)) << "two letters of eight pages";
    EXPECT_TRUE(Shows(QStringLiteral("Załącznik do listu"), png, QApplication::font(), 0.35)) << "the wagon list's tab";
    EXPECT_TRUE(Absent(QStringLiteral("Service not registered"), png));
}

// ---------------------------------------------------------------- the CIM note

// The image's pixels that pass AIs.
template <class F>
int PixelsWhere(const QImage& AImage, F AIs)
{
    const QImage rgb = AImage.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += AIs(line[x]);
    }
    return n;
}

// Pixels of exactly the CIM view's frame colour (0x008000).
int GreenPixels(const QImage& AImage)
{
    return PixelsWhere(AImage, [](QRgb p) { return (p & 0xFFFFFF) == 0x008000; });
}

// Pixels of strong red, the error style's text (the delete buttons' crosses
// are red too: a few dozen).
int RedPixels(const QImage& AImage)
{
    return PixelsWhere(AImage, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; });
}

class CIMWindowProgram : public EditorHostProgram {
protected:
    // The main window over the whole screen, the note's view scrolled down
    // by AClicks wheel steps over its scroll bar.
    bool ScrollDown(int AClicks)
    {
        const QString window = MainWindow();
        if (window.isEmpty() || display.Tool("xdotool", {"windowsize", "--sync", window, "1280", "900"}).isNull())
            return false;
        QThread::msleep(500);
        if (display.Tool("xdotool", {"mousemove", "--window", window, "1272", "500"}).isNull())
            return false;
        for (int i = 0; i < AClicks; ++i)
            if (display.Tool("xdotool", {"click", "5"}).isNull())
                return false;
        QThread::msleep(500);
        return true;
    }
    QString Png(const char* AName) const { return QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + AName; }
};

// "Nowy" of a CIM e-note: the note window in green frames, its section
// forms with their captions and labels, and further down its wagons.
TEST_F(CIMWindowProgram, ANewCIMNoteOpensInGreenFramesWithItsFormsAndItsWagons)
{
    StartWith({QStringLiteral("-n:ltELPDocCIM")});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("cim-window-new.png");
    ASSERT_TRUE(Shows(QStringLiteral("1/1"), png));
    for (const char* text : {"CIM/CUV", "3.-5. Relacja", "Przesyłka", "1.-3. Nadawca", "4.-6. Odbiorca", "Drogi przewozu"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), png, ViewFont(true), 0.2)) << text;
    for (const char* text : {"Stacja nadania:", "Regon nadawcy:", "Przesyłka nadzwyczajna"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), png, ViewFont(), 0.2)) << text;
    EXPECT_TRUE(Absent(QStringLiteral("Nie znaleziono"), png)) << "no dictionary error stops the window";
    EXPECT_GT(GreenPixels(display.Screen(Png("cim-window-new.png"))), 3000) << "the groups framed in green";
    // further down: the default commodity and the wagons
    ASSERT_TRUE(ScrollDown(9));
    const QString lower = QStringLiteral("cim-window-new-wagons.png");
    for (const char* text : {"Towar domyślny", "18./21.-25. Wagony"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), lower, ViewFont(true), 0.2)) << text;
    EXPECT_TRUE(Shows(QStringLiteral("NHM - kod:"), lower, ViewFont(), 0.2));
    EXPECT_LT(RedPixels(display.Screen(Png("cim-window-new-wagons.png"))), 60) << "no wagon yet";
    ASSERT_TRUE(ScrollDown(30));
    const QString footer = QStringLiteral("cim-window-new-footer.png");
    for (const char* text : {"20. Opłacanie należności", "Dane dodatkowe", "9. Dokumenty załączone"})
        EXPECT_TRUE(Shows(QString::fromUtf8(text), footer, ViewFont(true), 0.2)) << text;
}

// A stored CIM workbook opens in the note window with its parties and wagons.
TEST_F(CIMWindowProgram, ACIMWorkbookOpensWithItsWagons)
{
    const QString book = WorkCopy(QStringLiteral("enote/cim/cim-note.sht"));
    ASSERT_FALSE(book.isEmpty());
    StartWith({book});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("cim-window-workbook.png");
    ASSERT_TRUE(Shows(QStringLiteral("1/1"), png));
    EXPECT_TRUE(Shows(QStringLiteral("Kopalnia Węgla S.A."), png, ViewFont(), 0.2));
    EXPECT_TRUE(Shows(QStringLiteral("Frankfurt Oder Pbf"), png, ViewFont(), 0.2));
    ASSERT_TRUE(ScrollDown(12));
    const QString lower = QStringLiteral("cim-window-workbook-wagons.png");
    EXPECT_TRUE(Shows(QStringLiteral("18./21.-25. Wagony"), lower, ViewFont(true), 0.2));
    // its two wagons' numbers, drawn in red for their wrong check digits
    // (an empty note's grid has none)
    EXPECT_GT(RedPixels(display.Screen(Png("cim-window-workbook-wagons.png"))), 150) << "the wagons' numbers";
}

// A carrier's CIM file opens for editing in the same window.
TEST_F(CIMWindowProgram, ACarrierCIMFileOpensForEditing)
{
    const QString xml = WorkCopy(QStringLiteral("enote/model/intake/cimcuv-note.xml"));
    ASSERT_FALSE(xml.isEmpty());
    StartWith({xml});
    ASSERT_FALSE(MainWindow().isEmpty()) << ErrorOutput();
    const QString png = QStringLiteral("cim-window-carrier.png");
    ASSERT_TRUE(Shows(QStringLiteral("1/1"), png));
    EXPECT_TRUE(Shows(QStringLiteral("Spedition Oder GmbH"), png, ViewFont(), 0.2));
    EXPECT_TRUE(Shows(QStringLiteral("1.-3. Nadawca"), png, ViewFont(true), 0.2));
    EXPECT_GT(GreenPixels(display.Screen(Png("cim-window-carrier.png"))), 3000);
}

} // namespace
