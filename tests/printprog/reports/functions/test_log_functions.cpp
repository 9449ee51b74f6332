// AddToLog writes only into the program's log folder; AddToAppLog to the
// application log.

#include "FunctionsFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty, so tests that ask whether a file was created use
// QFile::exists instead.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LogTest : public FunctionsTest {
protected:
    void SetUp() override
    {
        // The base registers the groups first; its TearDown later resets the folder set here,
        // before root is destroyed and removes the directory.
        FunctionsTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // The log folder is one level below root and is not created here. That leaves room in root
        // for files outside the log folder, and the first write has to make the folder itself.
        folder = root.filePath(QStringLiteral("Log"));
        SetHbFrxLogFolder(folder);
    }
    QTemporaryDir root;
    QString folder;
};

TEST_F(LogTest, ABareNameOrAPathInsideGoesIntoTheLogFolder)
{
    TfrxReportEngine& e = Engine();
    e.RunStatements(QStringLiteral("AddToLog('skrypt.log', 'Wagon 1'); AddToLog('skrypt.log', 'Wagon 2', False)"));
    const QByteArray text = ReadAll(folder + QStringLiteral("/skrypt.log"));
    // a time stamp line before the first text, none before the second
    const QList<QByteArray> lines = text.split('\n');
    // The file holds an empty line, the stamp and two texts, each ended by CR LF. Splitting at LF
    // leaves the CR on the four lines and an empty fifth piece after the last LF.
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], "\r");
    EXPECT_TRUE(lines[1].startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1()));
    EXPECT_EQ(lines[2], "Wagon 1\r");
    EXPECT_EQ(lines[3], "Wagon 2\r");
    EXPECT_EQ(lines[4], "");
    // a text that ends with CR LF gets no second one; subfolders inside are made
    e.SetVariable(QStringLiteral("Linia"), Variant(QStringLiteral("koniec\r\n")));
    // The backslash separates folders here too, so the file lands in the subfolder dzienne.
    e.RunStatements(QStringLiteral("AddToLog('dzienne\\marzec.log', Linia, False)"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/dzienne/marzec.log")), QByteArray("koniec\r\n"));
}

TEST_F(LogTest, AnEmptyTextCreatesNoFile)
{
    // The time stamp is on by default, yet an empty text must not leave a file that holds only the
    // stamp.
    Engine().RunStatements(QStringLiteral("AddToLog('pusty.log', '')"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/pusty.log")));
}

TEST_F(LogTest, NamesThatLeadElsewhereAreRefusedByName)
{
    const QString outside = root.filePath(QStringLiteral("poza.log"));
    // Nothing has been logged yet, so the folder must be made before a link can be put in it.
    QDir().mkpath(folder);
    // a link inside the folder that points out of it
    QFile::link(root.path(), folder + QStringLiteral("/wyjscie"));
    const QString names[] = {QStringLiteral("../poza.log"), outside, QStringLiteral("wyjscie/poza.log"),
                             QStringLiteral("..\\poza.log"), QStringLiteral("/etc/passwd"), QStringLiteral("")};
    TfrxReportEngine& e = Engine();
    for (const QString& name : names) {
        e.SetVariable(QStringLiteral("Plik"), Variant(name));
        try {
            e.RunStatements(QStringLiteral("AddToLog(Plik, 'x')"));
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const Exception& ex) {
            // The message quotes the name as the script gave it, not the resolved path; for the
            // empty name it must contain a pair of quotes with nothing between.
            EXPECT_TRUE(ex.Message().contains(QStringLiteral("\"%1\"").arg(name))) << ex.Message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(outside));
    // a path that leaves and comes back stays inside
    e.SetVariable(QStringLiteral("Plik"), Variant(QStringLiteral("../Log/./wraca.log")));
    // The name is judged by where it ends after resolving: up from Log to root, then back into
    // Log.
    e.RunStatements(QStringLiteral("AddToLog(Plik, 'x')"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/wraca.log")));
    e.SetVariable(QStringLiteral("Plik"), Variant(folder + QStringLiteral("/pelna.log")));
    e.RunStatements(QStringLiteral("AddToLog(Plik, 'x')"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/pelna.log")));
}

TEST_F(LogTest, WithoutASettingTheFolderIsTheProfilesLogFolder)
{
    // An empty setting removes the folder chosen in SetUp, so the path is again derived from
    // XDG_CONFIG_HOME.
    SetHbFrxLogFolder(QString());
    EXPECT_EQ(HbFrxLogFolder(), QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Velmora/Rv/Log")));
}

} // namespace
