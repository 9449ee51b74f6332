#pragma once
// The throw-away installation of rv's terminal tests: a common folder whose
// Carvantis.ini names the profile "Test", the profile's rv.dsk (the shipped
// default) and DbParams.ini (the shipped one, its local notepad database
// beside it, with the test's further lines); rv started in a
// tmux pane with its error output kept in a file; rvnotes to make and read
// that database.

#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The text single-quoted for sh.
inline QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

class RvProfileTest : public ::testing::Test {
protected:
    // Skips the test without tmux. ADbExtra: further lines of the
    // database's section; with ASample the LP sample workbook becomes Sht.
    void PrepareProfile(const QString& ADbExtra = QString(), bool ASample = false)
    {
        if (QStandardPaths::findExecutable("tmux").isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        QDir().mkpath(Profile());
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        ini.close();
        const QString dsk = Profile() + QStringLiteral("/rv.dsk");
        ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), dsk));
        QFile::setPermissions(dsk, QFile::ReadOwner | QFile::WriteOwner);
        QFile shipped(QStringLiteral(RV_DBPARAMS_DEFAULT));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray text = shipped.readAll();
        // the notepad database's section is the last one: the extra lines join it
        ASSERT_TRUE(text.endsWith('\n'));
        QFile params(Profile() + QStringLiteral("/DbParams.ini"));
        ASSERT_TRUE(params.open(QIODevice::WriteOnly));
        params.write(text + ADbExtra.toUtf8());
        params.close();
        if (ASample) {
            Sht = Dir.filePath(QStringLiteral("lp.sht"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), Sht));
            QFile::setPermissions(Sht, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString Db() const { return Profile() + QStringLiteral("/Notatniki.fdb"); }
    // rvnotes with the arguments; its output.
    QString Notes(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(RVNOTES_EXE), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // rv in a 100x30 pane, opening Sht when there is one; the user's
    // settings folder is the run's own.
    void StartRv(TTmuxSession& t)
    {
        const QString script =
            QStringLiteral("HB_COMMON_APPDATA=%1 XDG_CONFIG_HOME=%5 %2 %3 2>%4; echo EXITED:$?; sleep 60")
                .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(QStringLiteral(RV_EXE)),
                     Sht.isEmpty() ? QString() : Quote(Sht), Quote(Dir.filePath(QStringLiteral("err"))),
                     Quote(Dir.filePath(QStringLiteral("config"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
    }
    // What rv wrote to its error output.
    QString Err()
    {
        QFile f(Dir.filePath(QStringLiteral("err")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir Dir;
    QString Sht;
};
