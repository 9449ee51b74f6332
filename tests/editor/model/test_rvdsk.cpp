// The developer tool rvdsk run as a developer runs it.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Result of one run of the tool. Rc is the exit code, or -1 when the process did not exit
// normally, so a crash is not mistaken for the tool's own refusal code 1.
struct TRun {
    int Rc;
    QString Out, Err;
};

// Starts the tool as a separate process and waits up to 30 seconds for it. State passes from one
// call to the next only through the files named in the arguments.
TRun Rvdsk(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RVDSK_EXE), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Rvdsk, AVersion397FileIsUpgradedFromStep430AndSavedInThisVersion)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.dsk");
    ASSERT_EQ(Rvdsk({"init", file}).Rc, 0);
    // Makes the fresh file claim version 397, which lies below the first upgrade threshold of 430,
    // so the load that follows has to go through the whole chain of steps.
    ASSERT_EQ(Rvdsk({"set-version", file, "397"}).Rc, 0);
    EXPECT_EQ(Rvdsk({"get", file, "Naglowek.Wersja"}).Out, "397\n");
    const TRun load = Rvdsk({"load", file, "--trace", "--res", TEXTUI_RESOURCE_FILE});
    ASSERT_EQ(load.Rc, 0) << load.Err.toStdString();
    QStringList steps;
    // Trace lines of the form "upgrade v<430" are picked out and their first 8 characters,
    // "upgrade ", cut off, leaving "v<430".
    for (const QString& line : load.Out.split(u'\n'))
        if (line.startsWith("upgrade "))
            steps << line.mid(8);
    // The whole list is compared, so a step that is skipped, repeated or run out of ascending
    // order fails the test.
    EXPECT_EQ(steps, QStringList({"v<430", "v<433", "v<460", "v<500", "v<511", "v<520", "v<530", "v<541", "v<574",
                                  "v<590", "v<596"}));
    // The file is read directly from disk, which shows that load wrote the upgraded parameters
    // back and did not only convert them in memory.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 14976);
    // The length is given explicitly as 1 + 5 + 2 = 8 bytes: a length byte, the five letters and
    // two more bytes.
    EXPECT_EQ(bytes.left(8), QByteArray("\x05RVDSK\xBD\x02", 8));
}

TEST(Rvdsk, GetReadsNamedFieldsAndTableEntries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.dsk");
    ASSERT_EQ(Rvdsk({"init", file}).Rc, 0);
    struct TCase {
        QString Pole, Wartosc;
        int Rc;
    };
    // Names are matched without regard to case and entries count from 0: [4] picks the fifth of
    // the ten values, the 0, while [10] is just past the end. An unknown block, an unknown field
    // and a block without a field are refused with code 1 and empty output.
    const TCase cases[] = {
        {"WidokCIM2006.Czcionki4", "2|2|2|2|0|2|2|2|2|2\n", 0},
        {"widokcim2006.czcionki4[4]", "0\n", 0},
        {"WidokSMGS2015Annex.Odstepy1", "100\n", 0},
        {"WidokSMGS2015.Inne", "3\n", 0},
        {"Naglowek.Stala1", "688\n", 0},
        {"Palety.Palety[2]", "7007070f", 0},
        {"Brak.Pole", "", 1},
        {"WidokCIM2006.Brak", "", 1},
        {"WidokCIM2006.Czcionki4[10]", "", 1},
        {"WidokCIM2006", "", 1},
    };
    for (const TCase& c : cases) {
        const TRun r = Rvdsk({"get", file, c.Pole});
        EXPECT_EQ(r.Rc, c.Rc) << c.Pole.toStdString();
        // The palette entry is checked by its beginning only; the other values must match
        // completely, including the closing newline.
        if (c.Pole.startsWith("Palety"))
            EXPECT_TRUE(r.Out.startsWith(c.Wartosc)) << r.Out.toStdString();
        else
            EXPECT_EQ(r.Out, c.Wartosc) << c.Pole.toStdString();
    }
}

TEST(Rvdsk, RefusesFilesOfAnotherSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.dsk");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 100 bytes instead of the 14976 of a proper file, so each command has to refuse it by its
    // size.
    f.write(QByteArray(100, 'x'));
    f.close();
    EXPECT_EQ(Rvdsk({"get", file, "Naglowek.Wersja"}).Rc, 1);
    EXPECT_EQ(Rvdsk({"set-version", file, "400"}).Rc, 1);
    const TRun load = Rvdsk({"load", file});
    EXPECT_EQ(load.Rc, 1);
    // The load message is expected on standard output, not on the error stream.
    EXPECT_TRUE(load.Out.contains("Brak pliku z parametrami programu"));
    // Neither set-version nor load may repair, extend or replace a file they refuse.
    EXPECT_EQ(f.size(), 100) << "left as it was";
}

TEST(Rvdsk, BuildWritesTheSourceValuesAndRefusesWhatItCannotPlace)
{
    // Each refused source breaks one rule, and the message must give its line. Blank lines count:
    // the second error case starts with an empty line and is reported at src.txt:2.
    struct TCase {
        const char* Source;
        int Rc;
        const char* Error;  // the message names the line
    } cases[] = {
        {"# comment\nProgram.Paski = 3\nArkusze.Kopie2 = \"2\"\nSciezki.Sciezki[6] = \"dane\"\n", 0, ""},
        {"Brak.Pole = 1\n", 1, "src.txt:1: no block Brak"},
        {"\nProgram.Brak = 1\n", 1, "src.txt:2: no field Brak in Program"},
        {"Program.Paski = 70000\n", 1, "src.txt:1: bad value for Program.Paski"},
        {"Arkusze.Kopie2 = 2\n", 1, "src.txt:1: bad value"},          // a text needs quotes
        {"Arkusze.Kopie2 = \"1234\"\n", 1, "src.txt:1: bad value"},  // three characters at most
        {"Sciezki.Sciezki[9] = \"x\"\n", 1, "src.txt:1: no entry 9"},
        {"Program.Paski[1] = 3\n", 1, "src.txt:1: no entry 1"},
        {"Naglowek.Wersja = 1\n", 1, "src.txt:1: no block Naglowek"},
        {"Program.Paski 3\n", 1, "src.txt:1: expected Blok.Pole = value"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Source);
        // A new folder for each case, so the check for the output file cannot see one left by an
        // earlier build.
        QTemporaryDir dir;
        QFile src(dir.filePath("src.txt"));
        ASSERT_TRUE(src.open(QIODevice::WriteOnly));
        src.write(c.Source);
        // Closing flushes the buffered text to disk before the other process opens the file.
        src.close();
        const QString file = dir.filePath("p.dsk");
        const TRun r = Rvdsk({"build", src.fileName(), file});
        EXPECT_EQ(r.Rc, c.Rc) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Error))) << r.Err.toStdString();
        // The output file exists exactly when the build succeeded; a refused source leaves none
        // behind.
        EXPECT_EQ(QFile::exists(file), c.Rc == 0);
        if (c.Rc == 0) {
            EXPECT_EQ(Rvdsk({"get", file, "Program.Paski"}).Out, "3\n");
            EXPECT_EQ(Rvdsk({"get", file, "Arkusze.Kopie2"}).Out, "2\n");
            // The quotes belong to the source syntax and are not stored: "dane" in quotes is read
            // back without them.
            EXPECT_EQ(Rvdsk({"get", file, "Sciezki.Sciezki[6]"}).Out, "dane\n");
            // untouched values keep the built-in defaults
            EXPECT_EQ(Rvdsk({"get", file, "WidokSMGS2015Annex.Odstepy1"}).Out, "100\n");
        }
    }
}

}  // namespace

// The default of the data folder, read as the editor reads a file it was
// given with the strict size check.
TEST(RvdskDefault, TheShippedFileLoadsStrictlyWithItsSourceValues)
{
    // Works on a copy, because load can write the file it is given, as the upgrade test shows, and
    // the data folder must stay unchanged.
    QTemporaryDir dir;
    const QString copy = dir.filePath("rv.dsk");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RVDSK_DATA_DEFAULT), copy));
    const TRun load = Rvdsk({"load", copy, "--strict", "--trace"});
    ASSERT_EQ(load.Rc, 0) << load.Err.toStdString();
    EXPECT_TRUE(load.Out.contains("read")) << load.Out.toStdString();
    // A default file of an older version would still load, but with upgrade lines in the trace;
    // their absence shows that it is current.
    EXPECT_FALSE(load.Out.contains("upgrade")) << "written in this version";
    EXPECT_EQ(Rvdsk({"get", copy, "Edytor.Dodatki"}).Out, "2\n");
    EXPECT_EQ(Rvdsk({"get", copy, "Arkusze.StronaOstatnia4"}).Out, "999\n");
    EXPECT_EQ(Rvdsk({"get", copy, "Arkusze.Aktywny"}).Out, "1\n");
}
