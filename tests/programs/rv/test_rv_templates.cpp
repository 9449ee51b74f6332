// A saved document template reaches a document in rv: the form window's
// Edycja menu lists the kind's templates in "Wybór listu z notatnika" and
// the one chosen is written over the document. Driven in a tmux pane.

#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

class RvTemplates : public ::testing::Test {
protected:
    void SetUp() override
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
        QFile params(Profile() + QStringLiteral("/DbParams.ini"));
        ASSERT_TRUE(params.open(QIODevice::WriteOnly));
        params.write(QStringLiteral("[LP]\nDriverId=FB\nDatabase=%1\n").arg(Db()).toUtf8());
        params.close();
        Sht = Dir.filePath(QStringLiteral("lp.sht"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), Sht));
        QFile::setPermissions(Sht, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString Db() const { return Dir.filePath(QStringLiteral("n.fdb")); }
    void Notes(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(RVNOTES_EXE), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    void Store(const QString& name, const QByteArray& xml)
    {
        QFile f(Dir.filePath(QStringLiteral("t.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        Notes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"), QStringLiteral("--name"), name,
               f.fileName(), Db()});
    }
    void StartRv(TTmuxSession& t)
    {
        const QString script =
            QStringLiteral("HB_COMMON_APPDATA=%1 %2 %3 2>%4; echo EXITED:$?; sleep 60")
                .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(QStringLiteral(RV_EXE)), Quote(Sht),
                     Quote(Dir.filePath(QStringLiteral("err"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
    }
    QString Err()
    {
        QFile f(Dir.filePath(QStringLiteral("err")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir Dir;
    QString Sht;
};

}  // namespace

TEST_F(RvTemplates, TheChosenTemplateIsWrittenOverTheDocument)
{
    Notes({QStringLiteral("init"), Db()});
    Store(QStringLiteral("Przez Katowice"), "<Dokument DROGA_PRZEW=\"przez Katowice Towarową\"/>");
    Store(QStringLiteral("Bez drogi"), "<Dokument DROGA_PRZEW=\"\"/>");
    TTmuxSession t(QStringLiteral("carv-rvtpl"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wzór dokumentu..."))) << t.Screen().toStdString();
    t.Keys({"r"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór listu z notatnika"))) << t.Screen().toStdString() << Err().toStdString();
    const QString list = t.Screen();
    EXPECT_TRUE(list.contains(QStringLiteral("Pozycje notatnika:"))) << list.toStdString();
    // sorted by name, no empty item, no active template yet
    EXPECT_LT(list.indexOf(QStringLiteral("Bez drogi")), list.indexOf(QStringLiteral("Przez Katowice")))
        << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("< Brak >")));
    EXPECT_FALSE(list.contains(QStringLiteral("Static Text")));
    t.Keys({"Down", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("przez Katowice Towarową"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Wybór listu z notatnika")));
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}
