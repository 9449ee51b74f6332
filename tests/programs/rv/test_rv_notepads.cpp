// rv reaches its notepad database at start-up: an older database gets the
// conversion wizard in the terminal, a missing one is made new, a current
// one opens the program as always. Driven in a tmux pane.

#include "RvProfileTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Kreator konwersji bazy danych");
const QString kMainScreen = QStringLiteral("Alt+X Koniec");

// A profile naming its notepad database in DbParams.ini, and rvnotes to
// make and look into that database.
class RvNotepadDb : public RvProfileTest {
protected:
    void SetUp() override { Prepare(QString()); }
    // extra: further lines of the definition
    void Prepare(const QString& extra) { PrepareProfile(extra); }
};

}  // namespace

TEST_F(RvNotepadDb, AVersionOneDatabaseIsConvertedThroughTheWizardAndTheProgramEnds)
{
    Notes({QStringLiteral("init"), QStringLiteral("--v1"), Db()});
    {
        TTmuxSession t(QStringLiteral("carv-rvdb"));
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Err().toStdString();
        const QString first = t.Screen();
        EXPECT_TRUE(first.contains(QStringLiteral("Konwersja bazy danych"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("Kliknij przycisk Dalej aby rozpocząć proces konwersji.")));
        EXPECT_TRUE(first.contains(QStringLiteral("Wyjście")));
        EXPECT_FALSE(first.contains(QStringLiteral("[■]")));  // no closing from the frame
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wykonywanie konwersji bazy danych..."))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Konwersja wykonana"))) << t.Screen().toStdString();
        const QString last = t.Screen();
        EXPECT_TRUE(last.contains(QStringLiteral("Koniec"))) << last.toStdString();
        EXPECT_FALSE(last.contains(QStringLiteral("Wyjście"))) << last.toStdString();
        t.Keys({"Enter"});
        // the start-up ends: the user starts the program again
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:"))) << t.Screen().toStdString();
        EXPECT_FALSE(t.Screen().contains(kMainScreen));
    }
    EXPECT_TRUE(QFileInfo::exists(Db() + QStringLiteral(".1.kopia")));
    EXPECT_FALSE(Err().contains(QStringLiteral("numRowsAffected"))) << Err().toStdString();
    EXPECT_TRUE(Notes({QStringLiteral("convert"), Db()}).contains(QStringLiteral("Wersja bazy danych: 5")));

    // started again: no wizard, the program as always
    TTmuxSession again(QStringLiteral("carv-rvdb2"));
    StartRv(again);
    ASSERT_TRUE(again.WaitFor(kMainScreen)) << again.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(again.Screen().contains(kTitle));
    Quit(again);
}

TEST_F(RvNotepadDb, LeavingTheWizardEndsTheProgramAndConvertsNothing)
{
    Notes({QStringLiteral("init"), QStringLiteral("--v1"), Db()});
    TTmuxSession t(QStringLiteral("carv-rvdb3"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Tab", "Enter"});  // Wyjście
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:"))) << t.Screen().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Db() + QStringLiteral(".1.kopia")));
    // still version 1: the wizard would come again
    TTmuxSession again(QStringLiteral("carv-rvdb4"));
    StartRv(again);
    ASSERT_TRUE(again.WaitFor(kTitle)) << again.Screen().toStdString();
}

TEST_F(RvNotepadDb, AMissingDatabaseIsMadeAtTheCurrentVersionAndEntriesStoredInItAreListed)
{
    ASSERT_FALSE(QFileInfo::exists(Db()));
    TTmuxSession t(QStringLiteral("carv-rvdb5"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(kMainScreen)) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(kTitle));
    Quit(t);
    ASSERT_TRUE(QFileInfo::exists(Db()));
    QFile sht(Dir.filePath(QStringLiteral("a.sht")));
    ASSERT_TRUE(sht.open(QIODevice::WriteOnly));
    sht.write("<Dokument/>");
    sht.close();
    const QString id = Notes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"),
                              QStringLiteral("--name"), QStringLiteral("Kowalski"), sht.fileName(), Db()})
                           .trimmed();
    EXPECT_EQ(Notes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("LP"), Db()}).trimmed(),
              id + QStringLiteral("\tKowalski"));
}

// A database on a server: the copy is the user's, confirmed on its page,
// and the administrator types the password.
class RvNotepadDbRemote : public RvNotepadDb {
protected:
    // a server's database is named as the server knows it: here the file itself
    void SetUp() override
    {
        Prepare(QString());
        QFile params(Profile() + QStringLiteral("/DbParams.ini"));
        ASSERT_TRUE(params.open(QIODevice::WriteOnly));
        params.write(QStringLiteral("[LP]\nDriverId=FB\nProtocol=TCPIP\nDatabase=%1\n").arg(Db()).toUtf8());
    }
};

TEST_F(RvNotepadDbRemote, TheCopyIsConfirmedAndTheAdministratorLogsInBeforeTheConversion)
{
    Notes({QStringLiteral("init"), QStringLiteral("--v1"), Db()});
    TTmuxSession t(QStringLiteral("carv-rvdb6"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Kopia bazy danych..."))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Kopia bazy danych została wykonana."))) << t.Screen().toStdString();
    // Next stays until the copy is confirmed
    t.Keys({"Enter"});
    QThread::msleep(300);
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Kopia bazy danych..."))) << t.Screen().toStdString();
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wykonywanie konwersji bazy danych..."))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zaloguj jako administrator"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("SYSDBA")));
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Hasło")));
    t.Keys({"-l", "tajne"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("*****"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("tajne")));
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Konwersja wykonana"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:"))) << t.Screen().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Db() + QStringLiteral(".1.kopia")));  // a server's copy is the user's
    EXPECT_TRUE(Notes({QStringLiteral("convert"), Db()}).contains(QStringLiteral("Wersja bazy danych: 5")));
}

// SMGS entries and no SMGS 2015 entry: the first start of an upgraded
// installation (older parameters found and carried over) offers their
// carry-over, every entry ticked; "Wykonaj" stores the ticked ones under
// "SMGS2015" and rv goes on to its main screen. Other starts offer nothing.
TEST_F(RvNotepadDb, SmgsEntriesAreOfferedForSmgs2015AtStartAndTheTickedOnesCarriedOver)
{
    Notes({QStringLiteral("init"), Db()});
    QFile e(Dir.filePath(QStringLiteral("e.xml")));
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.write("<Dokument/>");
    e.close();
    for (const char* name : {"PKP Cargo", "DB Schenker", "Kolej Ukraińska"})
        Notes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("SMGS"), QStringLiteral("--name"),
               QString::fromUtf8(name), e.fileName(), Db()});
    const QString title = QStringLiteral("Konwersja notatników dla listów SMGS");
    // a start without older parameters carries nothing over
    {
        TTmuxSession t(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                       + QStringLiteral("-0"));
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
        EXPECT_FALSE(t.Screen().contains(title));
        Quit(t);
    }
    // the first start of an upgraded installation: the previous version's
    // parameters beside the current ones
    ASSERT_TRUE(QFile::copy(Profile() + QStringLiteral("/rv.dsk"), Profile() + QStringLiteral("/rv.nst")));
    {
        TTmuxSession t(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(QStringLiteral("programu (rv.nst)")))
            << t.Screen().toStdString() << Err().toStdString();
        t.Keys({"Enter"});  // Tak: carried over
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy chcesz usunąć"))) << t.Screen().toStdString();
        t.Keys({"Enter"});  // Tak: moved to Backup
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString() << Err().toStdString();
        ASSERT_TRUE(t.WaitFor(QStringLiteral("[X] PKP Cargo"))) << t.Screen().toStdString();
        EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X] DB Schenker"))) << t.Screen().toStdString();
        EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X] Kolej Ukraińska"))) << t.Screen().toStdString();
        // sorted by name: DB Schenker first and focused; it stays behind
        t.Keys({"Space"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ] DB Schenker"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Konwersja danych notatnika listów SMGS"))) << t.Screen().toStdString();
        t.Keys({"Enter"});  // Wykonaj
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zamknij"))) << t.Screen().toStdString() << Err().toStdString();
        t.Keys({"Down"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wynik dla pozycji:  Ok"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
        Quit(t);
    }
    EXPECT_FALSE(QFileInfo::exists(Profile() + QStringLiteral("/rv.nst"))) << "moved to Backup";
    const QString listed = Notes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("SMGS2015"), Db()});
    EXPECT_TRUE(listed.contains(QStringLiteral("\tPKP Cargo"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("\tKolej Ukraińska"))) << listed.toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("\tDB Schenker"))) << listed.toStdString();

    // an SMGS 2015 entry now exists: started again, nothing is offered
    TTmuxSession again(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                       + QStringLiteral("-2"));
    StartRv(again);
    ASSERT_TRUE(again.WaitFor(QStringLiteral("Alt+X Koniec"))) << again.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(again.Screen().contains(title));
    Quit(again);
}
