// rptexport builds a template whose start statements make the tagged memos
// of a band bold, hide the footer band's views and log a line: the PDF has
// the bold face and no footer text, and the line is in the log folder.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

TEST(RptexportControls, StartStatementsChangeTheControlsAndLogIntoTheLogFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString pdf = dir.filePath(QStringLiteral("out/c.pdf"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    int rc = -1;
    const QString output =
        RunTool(QStringLiteral(CARV_BINARY_DIR "/rptexport"),
            {QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/controls.xml"),
             QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/controls.json"), pdf},
            env, &rc);
    ASSERT_EQ(rc, 0) << output.toStdString();
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("Arial,Bold"))) << fonts.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("31 51 6650 123-4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("węgiel kamienny")));
    EXPECT_FALSE(text.contains(QStringLiteral("Koniec wykazu"))) << text.toStdString();
    QFile log(dir.filePath(QStringLiteral("config/Velmora/Rv/Log/skrypt.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("\r\nx\r\n"));
}

} // namespace
