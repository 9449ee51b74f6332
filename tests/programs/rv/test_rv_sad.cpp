// The SAD generation as a user meets it in rv: from an SMGS workbook of
// three notes, command 174 (Edycja, "Generowanie SA~D~...") shows the
// dialog with one line per wagon; OK opens a SAD window listing the three
// wagon numbers under the goods and the summed masses. Driven in a tmux
// pane.

#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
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

const QString kTitle = QStringLiteral("Generowanie formularza SAD");

class RvSad : public ::testing::Test {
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
        ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/programs/rv/smgs-3-listy.sht"), File()));
        QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString File() const { return Dir.filePath(QStringLiteral("smgs.sht")); }

    void Start(TTmuxSession& t)
    {
        const QString env = QStringLiteral("HB_COMMON_APPDATA=%1 XDG_CONFIG_HOME=%2")
                                .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(Dir.filePath(QStringLiteral("config"))));
        const QString script = QStringLiteral("%1 %2 %3 2>%4; echo EXITED:$?; sleep 60")
                                   .arg(env, Quote(QStringLiteral(RV_EXE)), Quote(File()),
                                        Quote(Dir.filePath(QStringLiteral("err"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY SMGS"))) << t.Screen().toStdString();
    }
    void Quit(TTmuxSession& t)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) {
            return s.contains(QStringLiteral("EXITED:")) || s.contains(QStringLiteral("Dokumenty zostały zmienione"));
        })) << t.Screen().toStdString();
        if (t.Screen().contains(QStringLiteral("Dokumenty zostały zmienione")))
            t.Keys({"Tab", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    }
    std::string Log() const
    {
        QFile f(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Log/Rv.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir Dir;
};

TEST_F(RvSad, TheThreeWagonsOfTheNotesBecomeOneSadWithTheirSums)
{
    TTmuxSession t(QStringLiteral("carv-rv-sad"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie SAD..."))) << t.Screen().toStdString();
    t.Keys({"d"});
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  3│31-51-2974003-3│  23030│  61000│      0│  84030│Brest")))
        << t.Screen().toStdString();
    QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("  1│31-51-2974001-7│  23010│  60000│      0│  83010│Brest"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("  2│31-51-2974002-5│  23020│  58000│      0│  81020│Brest"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("  4│"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("[X] Nadawca  [X] Odbiorca  [X] Towar  [X] Opakowanie"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("< Brak >"))) << s.toStdString();
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle) && s.contains(QStringLiteral(" SAD 2 ")); }))
        << t.Screen().toStdString() << Log();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Nadawca/eksporter:"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Huta Nordhafen S.A."))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Zavod Metallurg"))) << s.toStdString();
    // the goods, the wagon numbers and the sums further down the form
    t.Keys({"PageDown"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("3151-2974001-7 3151-2974002-5 3151-2974003-3"))) << t.Screen().toStdString();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Blachy stalowe walcowane na gorąco"))) << s.toStdString();
    // thousands separated by the program's no-break space
    EXPECT_TRUE(s.contains(QStringLiteral("Masa brutto:  248\u00A0060"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Masa netto:  179\u00A0000"))) << s.toStdString();
    Quit(t);
}

}  // namespace
