// The editor's tools as a user reaches them in rv in a tmux pane: the
// calculator and the calendar from the tools menu, the character table
// (one window, shown again with its text selected), the about box, and
// "Idź do" moving a window of three documents to the second.

#include "textui/TmuxSession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes one word for the shell. A quote inside the text closes the quoting, adds an escaped quote
// and opens it again: a'b becomes 'a'\''b'.
QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// rv in a 100x30 pane over the forms' program folder, with a profile of its
// own and the given arguments.
class TRvNarzedzia {
public:
    // args goes into the shell command as it stands, so that it can be empty or hold several
    // words; a caller must pass each path through Quote. The checks here are EXPECT because a
    // fatal assertion cannot return from a constructor.
    explicit TRvNarzedzia(const QString& args = QString()) : T(QStringLiteral("carv-tools"))
    {
        const QString profile = Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
        EXPECT_TRUE(QDir().mkpath(profile));
        // The profile named in this file must match the last folder of the profile path made
        // above.
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        // Closing writes the buffered text to disk before rv starts; otherwise the file would stay
        // open until the constructor ends.
        ini.close();
        EXPECT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), profile + QStringLiteral("/rv.dsk")));
        // QFile::copy carries the source's permissions over, so a read-only default would give rv
        // a desktop file it could not write.
        QFile::setPermissions(profile + QStringLiteral("/rv.dsk"), QFile::ReadOwner | QFile::WriteOwner);
        // After rv ends the shell prints its exit code, which Quit waits for, and the sleep keeps
        // the pane alive long enough to read it. The values are filled in by one arg call, so a
        // percent sign in a path is not taken for a place marker.
        const QString cmd =
            QStringLiteral("HB_COMMON_APPDATA=%1 HB_APPDIR=%2 XDG_CONFIG_HOME=%3 %4 %5; echo EXITED:$?; sleep 60")
                .arg(Quote(Dir.filePath(QStringLiteral("common"))), Quote(QStringLiteral(RV_FORMS_APPDIR)),
                     Quote(Dir.filePath(QStringLiteral("config"))), Quote(QStringLiteral(RV_EXE)), args);
        T.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    }
    QString Copy(const QString& fixture)
    {
        const QString f = Dir.filePath(QFileInfo(fixture).fileName());
        EXPECT_TRUE(QFile::copy(fixture, f));
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        return f;
    }
    // Leaves rv through its menu key and expects exit code 0. The save question comes only in some
    // runs, so the wait accepts either the question or the exit line, and the screen is then read
    // again to see which one came. A failed assertion here ends only Quit, not the calling test.
    void Quit()
    {
        T.Keys({"M-x"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << T.Screen().toStdString();
        T.Keys({"Enter"});
        const QString pytanie = QStringLiteral("Dokumenty zostały zmienione");
        ASSERT_TRUE(T.WaitUntil([&](const QString& s) { return s.contains(pytanie) || s.contains(QStringLiteral("EXITED:")); }));
        if (T.Screen().contains(pytanie))
            T.Keys({"Right", "Enter"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("EXITED:0"))) << T.Screen().toStdString();
    }
    int Count(const QString& text) { return int(T.Screen().count(text)); }

    // Declared before T, so it is destroyed after it: the session object goes first and only then
    // is the folder under rv removed.
    QTemporaryDir Dir;
    TTmuxSession T;
};

bool HaveTmux()
{
    return !QStandardPaths::findExecutable("tmux").isEmpty();
}

}  // namespace

TEST(RvNarzedzia, CalculatorCalendarCharacterTableAndAboutBoxFromTheMenus)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    TRvNarzedzia p;
    // The status line shows that rv is drawn and ready; keys sent earlier could go to the shell.
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Alt+X Koniec"))) << p.T.Screen().toStdString();

    // the calculator: 200 + 10 % shows 220; 1 / 0 = shows Error until C
    p.T.Keys({"M-n"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Kalkulator"))) << p.T.Screen().toStdString();
    p.T.Keys({"k"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("═ Calculat"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("C ")));
    // With -l tmux sends the text as typed characters and looks up no key names. Ten percent is
    // taken of the first number: 200 + 20 = 220.
    p.T.Keys({"-l", "200+10%"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral(" 220 "))) << p.T.Screen().toStdString();
    p.T.Keys({"-l", "1/0="});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Error"))) << p.T.Screen().toStdString();
    // The 5 is typed while Error still shows, c clears, and 12+3= then gives 15, with nothing left
    // of the 5.
    p.T.Keys({"-l", "5c12+3="});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral(" 15 "))) << p.T.Screen().toStdString();
    p.T.Keys({"M-F3"});
    // The title must be gone before the next menu key, or that key could reach the closing window.
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("═ Calculat")); }))
        << p.T.Screen().toStdString();

    // the calendar opens on this month; "+" shows the next one
    const QDate dzis = QDate::currentDate();
    p.T.Keys({"M-n"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Kalendarz"))) << p.T.Screen().toStdString();
    p.T.Keys({"a"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Su Mo Tu We Th Fr Sa"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral(" %1 ▲ ▼").arg(dzis.year()))) << p.T.Screen().toStdString();
    // The year is taken from the shifted date, because in December the next month belongs to the
    // next year.
    const QDate nastepny = dzis.addMonths(1);
    p.T.Keys({"+"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral(" %1 ▲ ▼").arg(nastepny.year()))) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("%1").arg(nastepny.daysInMonth()))) << p.T.Screen().toStdString();
    p.T.Keys({"M-F3"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Su Mo Tu")); }));

    // the character table: a character picked, closed, called again: one
    // window, its text still there
    p.T.Keys({"M-n"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Tablica znaków"))) << p.T.Screen().toStdString();
    p.T.Keys({"t"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Znak:  , kod dziesiętny: 32, kod szesnastkowy: 20"))) << p.T.Screen().toStdString();
    p.T.Keys({"Right", "Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Znak: !, kod dziesiętny: 33, kod szesnastkowy: 21"))) << p.T.Screen().toStdString();
    // Two steps right of 33 is 35, the character #, which joins the ! already picked.
    p.T.Keys({"Right", "Right", "Enter"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("!#"))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    // The label inside the window is watched, not its title, because the tools menu has an item
    // with the same words as the title.
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Znaki do skopiowania")); }))
        << p.T.Screen().toStdString();
    p.T.Keys({"M-n"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("~T~ablica").remove(u'~'))) << p.T.Screen().toStdString();
    p.T.Keys({"t"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Znaki do skopiowania"))) << p.T.Screen().toStdString();
    // By now the menu is closed, so its item no longer adds to the count and one match means one
    // window.
    EXPECT_EQ(p.Count(QStringLiteral("Tablica znaków")), 1) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("!#"))) << p.T.Screen().toStdString();
    p.T.Keys({"Escape"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Znaki do skopiowania")); }));

    // the about box: the help menu is right of the tools menu (Alt+C is
    // the options menu's)
    p.T.Keys({"M-n"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Kalkulator"))) << p.T.Screen().toStdString();
    p.T.Keys({"Right"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("O programie..."))) << p.T.Screen().toStdString();
    p.T.Keys({"o"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Carvantis wersja: 7.0.1"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Commit: "))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Kompilator: "))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Carvantis wersja")); }));
    p.Quit();
}

TEST(RvNarzedzia, GoToMovesAWindowOfThreeDocumentsToTheSecond)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    // A folder apart from the one in p, because the path must be known before p is constructed.
    // Being declared first, it also outlives the rv that has the workbook open.
    QTemporaryDir tmp;
    const QString sht = tmp.filePath(QStringLiteral("test3.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/editor/app/forms/test3.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
    TRvNarzedzia p(Quote(sht));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nr dokumentu:  D-001"))) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral(" 1:3 "))) << p.T.Screen().toStdString();
    p.T.Keys({"M-e"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Idź do dokumentu"))) << p.T.Screen().toStdString();
    p.T.Keys({"i"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Idź do formularza numer: 1"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("═ Idź do ═"))) << p.T.Screen().toStdString();
    // a number past the last document is refused
    p.T.Keys({"-l", "7"});
    p.T.Keys({"M-k"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("range"))) << p.T.Screen().toStdString();
    p.T.Keys({"Enter"});
    ASSERT_TRUE(p.T.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("range")); }));
    // Three deletions clear the field whichever way the 7 went in, so only the 2 is left.
    p.T.Keys({"BSpace", "BSpace", "BSpace", "2"});
    p.T.Keys({"M-k"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nr dokumentu:  D-002"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral(" 2:3 "))) << p.T.Screen().toStdString();
    // The dialog must have closed by itself once the number was accepted.
    EXPECT_FALSE(p.T.Screen().contains(QStringLiteral("Idź do formularza numer:")));
    p.Quit();
}
