// The tool rptview as a real process: a workbook opens as one window with a
// tab per document, a found word is reported on its page, and the window's
// picture shows the page with its thumbnails.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("lp.sht\tList\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("lp.sht\tDokumenty załączone\t")));
    EXPECT_EQ(lines[2], QStringLiteral("found\tGdańsk\tpage 1"));
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 600);
    // white paper in the middle, a white thumbnail on the left
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::white));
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
