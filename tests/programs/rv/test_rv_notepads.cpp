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
