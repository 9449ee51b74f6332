// The tool rptview as a real process: a workbook opens as one window with a
// tab per document, each showing the report its module builds from its
// template (or its data, where the program has no template yet), a found
// word is reported on its page, and the window's picture shows the page with
// its thumbnails.
#include "XvfbDisplay.h"
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Pixels of the find outline's red.
int OutlinePixels(const QImage& AShot)
{
    const QImage shot = AShot.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            n += qRed(line[x]) > 200 && qGreen(line[x]) < 60 && qBlue(line[x]) < 60;
    }
    return n;
}

// The top of the selected thumbnail (the selection's blue in the left part of
// the screen only, not across it as the find field's frame), -1 when none is
// shown.
int SelectedThumbnailTop(const QImage& AShot)
{
    const QImage shot = AShot.convertToFormat(QImage::Format_RGB32);
    auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 180; };
    for (int y = 0; y < shot.height() && shot.width() > 600; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        int n = 0;
        for (int x = 0; x < 200; ++x)
            n += blue(line[x]);
        if (n > 50 && !blue(line[600]))
            return y;
    }
    return -1;
}

// The screen once it stops changing and satisfies ADone (up to 15 s).
template <class Done> QImage SettledScreen(const xvfb_test::TXvfbDisplay& AX, const QString& APng, Done ADone)
{
    QImage last;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        QThread::msleep(250);
        const QImage shot = AX.Screen(APng);
        if (!shot.isNull() && shot == last && ADone(shot))
            return shot;
        last = shot;
    }
    return last;
}

} // namespace

TEST(RptView, WorkbookOpensWithATabPerDocumentAndFindsAWord)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("window.png"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HB_APPDIR"), QStringLiteral(CARV_BINARY_DIR));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RPTVIEW_PATH),
            {QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht"), "--find", "Gdańsk", "--thumbnails",
             "--grab", png});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    // the domestic note's form: four copies with their back sides for each
    // of the two notes (and sheets their options add)
    ASSERT_TRUE(lines[0].startsWith(QStringLiteral("lp.sht\tList\t"))) << lines[0].toStdString();
    EXPECT_GE(lines[0].section(u'\t', 2).toInt(), 16) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("lp.sht\tDokumenty załączone\t1"));
    EXPECT_EQ(lines[2], QStringLiteral("found\tGdańsk\tpage 1"));
    // both documents have their templates: nothing is shown as a listing
    EXPECT_FALSE(err.contains("its data is shown")) << err.toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 600);
    // the word outlined on the form's page
    EXPECT_GT(OutlinePixels(shot), 20);
}

TEST(RptView, UsageAndAFileThatCannotBeRead)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HB_APPDIR"), QStringLiteral(CARV_BINARY_DIR));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RPTVIEW_PATH), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    p.start(QStringLiteral(RPTVIEW_PATH), {QStringLiteral("/nonexistent/none.sht")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("rptview: "));
}

// On a real X display, as a user drives it: a workbook that the loaders turn
// into three documents opens as one window with three tabs. A domestic
// note's workbook gives two at most (its notes are rows of one document, its
// attachments one more); the R7 wagon list with attached documents gives the
// list, its attachments and the brake-test card, so lp-three.sht is such a
// list. Ctrl+F and a name outline the word in red on the page, Page Down
// moves on past it, and the screen shows the page with its thumbnails.

TEST(RptView, OnAnXDisplayCtrlFOutlinesANameAndPageDownMovesOn)
{
    if (const QString missing = xvfb_test::TXvfbDisplay::Missing(); !missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.toStdString();
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start());
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("screen.png"));
    QProcess p;
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("HB_APPDIR"), QStringLiteral(CARV_BINARY_DIR));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RPTVIEW_PATH),
            {QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp-three.sht"), "--thumbnails"});
    ASSERT_TRUE(p.waitForStarted());
    const QString window = x.WaitForWindow(QStringLiteral("lp-three.sht - rptview"));
    ASSERT_FALSE(window.isEmpty()) << p.readAllStandardError().toStdString();
    QByteArray out;
    for (QElapsedTimer clock; !clock.isValid() || (out.count('\n') < 3 && clock.elapsed() < 10000);) {
        if (!clock.isValid())
            clock.start();
        p.waitForReadyRead(200);
        out += p.readAllStandardOutput();
    }
    const QStringList tabs = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(tabs.size(), 3) << tabs.join(u'|').toStdString();
    // the R7 form of forty wagons takes more than a page
    ASSERT_TRUE(tabs[0].startsWith(QStringLiteral("lp-three.sht\tList\t"))) << tabs[0].toStdString();
    EXPECT_GE(tabs[0].section(u'\t', 2).toInt(), 2) << tabs[0].toStdString();
    EXPECT_TRUE(tabs[1].startsWith(QStringLiteral("lp-three.sht\tDokumenty załączone\t")));
    EXPECT_TRUE(tabs[2].startsWith(QStringLiteral("lp-three.sht\tKarta próby hamulca\t")));

    const QImage opened = SettledScreen(x, png, [](const QImage&) { return true; });
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(OutlinePixels(opened), 0);
    // the page in the middle of the screen is white paper, its thumbnail at
    // the left of the window is white too
    EXPECT_EQ(opened.pixelColor(opened.width() / 2, opened.height() / 2), QColor(Qt::white));

    ASSERT_TRUE(x.Keys(window, {"ctrl+f"}));
    ASSERT_TRUE(x.Type(QStringLiteral("Kowalski")));
    ASSERT_TRUE(x.Keys(window, {"Return"}));
    const QImage found = SettledScreen(x, png, [](const QImage& s) { return OutlinePixels(s) > 20; });
    EXPECT_GT(OutlinePixels(found), 20) << "no outline around the found word";
    // the thumbnails beside the page, the first one selected
    const int firstThumbnail = SelectedThumbnailTop(found);
    EXPECT_GE(firstThumbnail, 0) << "no thumbnails";
    found.save(dir.filePath(QStringLiteral("found.png")));

    ASSERT_TRUE(x.Keys(window, {"Next"}));
    const QImage moved = SettledScreen(x, png, [](const QImage& s) { return OutlinePixels(s) == 0; });
    EXPECT_EQ(OutlinePixels(moved), 0) << "Page Down left the found word in view";
    EXPECT_NE(moved, found);
    // the selection moved down to the second page's thumbnail
    EXPECT_GT(SelectedThumbnailTop(moved), firstThumbnail + 100);
    if (const char* keep = std::getenv("CARV_KEEP_SCREENS")) {
        found.save(QString::fromLocal8Bit(keep) + "/rptview-found.png");
        moved.save(QString::fromLocal8Bit(keep) + "/rptview-moved.png");
    }
    p.terminate();
    p.waitForFinished(10000);
}
