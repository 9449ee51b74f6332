// The weighbridge import as a user runs it on a file of domestic e-notes:
// pressdeck on a real X display (Xvfb) opens a three-note workbook whose
// last note has no wagons, "Import danych ważenia" (F9) shows the wizard
// over a Scalex WK folder of 120 weighings of today, all of them are chosen
// and imported, the workbook is saved (Ctrl+S); the saved file holds the
// last note with 99 wagons and a new fourth note with the other 21.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/model/uELPCountry.Model.h"
#include "framework/HbTrainUtils.h"
#include "platform/rtl/Streams.h"
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The wagon number 3151455nnnn with its right check digit.
QString Numbered(int AN)
{
    const QString first = QStringLiteral("3151455%1").arg(AN, 4, 10, QChar(u'0'));
    for (int d = 0; d < 10; ++d)
        if (CyfraPoprawna(first + QString::number(d)))
            return first + QString::number(d);
    return first + u'0';
}

// A Scalex WK day file: trains of wagons in the layout with goods and
// consignee, numbered 3151455nnnnn from AFirst.
QByteArray ScalexDay(const QDate& ADay, int ATrains, int AWagons)
{
    QByteArray text;
    int n = 0;
    for (int t = 0; t < ATrains; ++t) {
        text += QStringLiteral("* %1 WK %2 %3 %4:00\r\n")
                    .arg(7001 + t)
                    .arg(AWagons)
                    .arg(ADay.toString(QStringLiteral("dd-MM-yyyy")))
                    .arg(8 + t, 2, 10, QChar(u'0'))
                    .toLatin1();
        for (int w = 0; w < AWagons; ++w, ++n) {
            const QString line = QStringLiteral("%1 %2 %3 %4   %5       %6 %7 4")
                                     .arg(Numbered(n))
                                     .arg(58000, 5)
                                     .arg(23000 + n % 50, 5)
                                     .arg(n % 2 ? QStringLiteral("KOKS") : QStringLiteral("WEG1"))
                                     .arg(QStringLiteral("120045"))
                                     .arg(23100, 5)
                                     .arg(40000 + n, 5);
            text += line.leftJustified(155, u' ').toLatin1() + "\r\n";
        }
    }
    return text;
}

class DomesticWeightImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        ASSERT_TRUE(display.Start(QStringLiteral("1280x900x24")));
        scales = folders.Path("scales");
        QDir().mkpath(scales);
        const QDate today = QDate::currentDate();
        folders.Touch(QStringLiteral("scales/%1.txt").arg(today.toString(QStringLiteral("MMdd"))), ScalexDay(today, 2, 60));
        folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        folders.Touch("cfg/Velmora/Rv/qdconfig.xml",
                      ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n  <WeightImportData>\n"
                       "    <ConnectionString>" + scales + "</ConnectionString>\n"
                       "    <SystemId>IID_WEIGHT_DATA_SCALEX_WK_TXT</SystemId>\n"
                       "  </WeightImportData>\n</TQDOpcje>\n").toUtf8());
        workbook = folders.Path("work/three-notes.sht");
        QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/enote/editor/three-notes-last-empty.sht"), workbook);
        QFile::setPermissions(workbook, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override { StopProgram(program); }
    void Start()
    {
        QProcessEnvironment env = folders.ProgramEnvironment(display.Environment());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PRESSDECK_PATH), {workbook});
    }
    QString Png(const char* AName) const { return QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + AName; }
    bool WaitFor(const std::function<bool()>& ADone, int AMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < AMs) {
            if (ADone())
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    // The window's place on the screen.
    QPoint Origin(const QString& AWindow)
    {
        const QString out = display.Tool("xdotool", {"getwindowgeometry", "--shell", AWindow});
        QPoint p;
        for (const QString& line : out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("X=")))
                p.setX(line.mid(2).toInt());
            if (line.startsWith(QStringLiteral("Y=")))
                p.setY(line.mid(2).toInt());
        }
        return p;
    }
    bool Click(const QPoint& AAt, const QStringList& AModifiers = {})
    {
        if (display.Tool("xdotool", {"mousemove", "--sync", QString::number(AAt.x()), QString::number(AAt.y())}).isNull())
            return false;
        for (const QString& m : AModifiers)
            display.Tool("xdotool", {"keydown", m});
        const bool ok = !display.Tool("xdotool", {"click", "1"}).isNull();
        for (const QString& m : AModifiers)
            display.Tool("xdotool", {"keyup", m});
        return ok;
    }

    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QProcess program;
    QString scales, workbook;
};

// The middle of the highlighted (current) cell of the wizard's grid; null when none shows.
QPoint HighlightedRow(const QImage& AShot)
{
    // a selection colour: a strong blue (the desktop's light one or the
    // program's navy), never the grey or white of other cells
    const auto highlight = [](const QColor& c) { return c.blue() > 100 && c.red() < 90 && c.blue() - c.red() > 60; };
    for (int y = AShot.height() / 4; y < AShot.height() * 3 / 4; ++y)
        for (int x = 0; x < AShot.width() / 3; ++x) {
            const QColor c = AShot.pixelColor(x, y);
            if (highlight(c)) {
                int bottom = y;
                while (bottom + 1 < AShot.height() && highlight(AShot.pixelColor(x + 2, bottom + 1)))
                    ++bottom;
                // a row's band, not the thin focus frame of an edit
                if (bottom - y < 8)
                    continue;
                return QPoint(x + 10, (y + bottom) / 2);
            }
        }
    return QPoint();
}

// The middle row of the grid's current-row marker (dark pixels left of
// AXLimit); -1 when it does not show.
int MarkerRow(const QImage& AShot, int AXLimit)
{
    int top = -1, bottom = -1;
    for (int y = AShot.height() / 4; y < AShot.height() * 4 / 5; ++y)
        for (int x = std::max(0, AXLimit - 30); x < AXLimit; ++x) {
            const QColor c = AShot.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    return top < 0 ? -1 : (top + bottom) / 2;
}

// The wagon counts of the notes of a saved workbook, read by the e-document store.
QList<int> WagonCounts(const QString& AFile)
{
    // the shipped dictionaries of the build, which the store's recognisers read
    qputenv("HB_APPDIR", QByteArray(CARV_BINARY_DIR));
    RegisterELPIntakeServices();
    TDocumentEditDataList notes(true);
    TFileStream stream(AFile, fmOpenRead | fmShareDenyWrite);
    TELPDocumentsStorageService().Load(notes, stream);
    QList<int> counts;
    for (int i = 0; i < notes.Count(); ++i)
        if (auto* note = dynamic_cast<TELPCountryData*>(notes.Items(i)))
            counts << note->WagonsList().Count();
    return counts;
}

} // namespace

TEST_F(DomesticWeightImport, OneHundredTwentyWeighingsBecomeNinetyNineAndTwentyOneWagons)
{
    ASSERT_EQ(WagonCounts(workbook), (QList<int>{2, 2, 0}));
    Start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_FALSE(display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT)).isEmpty());
    QThread::msleep(700);
    // the window as it stands once the workbook is open
    const QString main = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
    display.Screen(Png("weight-import-0-opened.png"));
    ASSERT_TRUE(display.Keys(main, {"F9"})) << main.toStdString();
    const QString wizard = display.WaitForWindow(QStringLiteral("Import danych ważenia wagonów"));
    ASSERT_FALSE(wizard.isEmpty()) << "the wizard";
    QThread::msleep(500);
    display.Tool("import", {"-window", wizard, Png("weight-import-1-options.png")});
    // "Dalej": today's file is read
    ASSERT_TRUE(display.Keys(wizard, {"alt+d"}));
    QImage wagons;
    ASSERT_TRUE(WaitFor([&] {
        if (display.Tool("import", {"-window", wizard, Png("weight-import-2-wagons.png")}).isNull())
            return false;
        wagons = QImage(Png("weight-import-2-wagons.png"));
        return !wagons.isNull() && !HighlightedRow(wagons).isNull();
    }, 120000)) << "the wagons page with its current row (after the reading, slow under the sanitizers)";
    // all 120 chosen as a user does it: Ctrl and a click on each row, Down
    // to the next (the grid's row marker shows where it went)
    const QPoint cell = HighlightedRow(wagons);
    const QPoint origin = Origin(wizard);
    ASSERT_FALSE(display.Tool("xdotool", {"windowfocus", "--sync", wizard}).isNull());
    int y = -1;
    for (int row = 0; row < 120; ++row) {
        if (row > 0)
            ASSERT_FALSE(display.Tool("xdotool", {"key", "Down"}).isNull());
        int now = -1;
        // two captures in a row must agree: a picture taken while the grid
        // repaints (or read back damaged) would send the click elsewhere
        ASSERT_TRUE(WaitFor([&] {
            int seen[2] = {-1, -1};
            for (int& m : seen) {
                if (display.Tool("import", {"-window", wizard, Png("weight-import-row.png")}).isNull())
                    return false;
                QImageReader reader(Png("weight-import-row.png"));
                const QImage shot = reader.read();
                if (shot.isNull())
                    return false;
                m = MarkerRow(shot, cell.x() - 10);
            }
            now = seen[0];
            return now >= 0 && seen[0] == seen[1];
        }, 20000)) << "the row marker of row " << row;
        const QPoint at = origin + QPoint(cell.x(), now);
        // --sync only for a move: a pointer already in place would be waited for
        QStringList move{"mousemove"};
        if (now != y)
            move << "--sync";
        y = now;
        ASSERT_FALSE(display.Tool("xdotool", move + QStringList{QString::number(at.x()), QString::number(at.y()), "keydown",
                                                                "ctrl", "click", "1", "keyup", "ctrl"})
                         .isNull());
    }
    QFile::remove(Png("weight-import-row.png"));
    QThread::msleep(300);
    display.Tool("import", {"-window", wizard, Png("weight-import-3-chosen.png")});
    // "Importuj": the wizard closes, the notes take the wagons; Ctrl+S saves
    const QDateTime before = QFileInfo(workbook).lastModified();
    ASSERT_TRUE(display.Keys(wizard, {"alt+i"}));
    ASSERT_TRUE(WaitFor([&] { return display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Import danych ważenia wagonów$"}).trimmed().isEmpty(); }))
        << "the wizard went";
    QThread::msleep(500);
    display.Screen(Png("weight-import-4-imported.png"));
    ASSERT_TRUE(display.Keys(main, {"ctrl+s"}));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(workbook).lastModified() != before; })) << "the workbook was saved";
    QThread::msleep(500);
    display.Screen(Png("weight-import-5-saved.png"));
    EXPECT_EQ(WagonCounts(workbook), (QList<int>{2, 2, 99, 21}));
}
