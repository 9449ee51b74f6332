/*
 * Checks two INI classes against real files in a temporary directory. TMemIniFile loads the file,
 * answers reads and collects edits in memory, and touches the disk only on UpdateFile; TIniFile
 * writes each change at once and picks up changes made by others. Many tests start from the same
 * sample, edit it and compare the file byte for byte, because comments, order, encoding and line
 * ends must survive a save. Others cover typed reads, file modes and refused names.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "RtlTestPrint.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Holds the awkward cases on purpose: blanks around the equals sign, a semicolon and escapes
// inside values, a hex number, an empty value, and a second [database] section that differs only
// in case.
const QByteArray Sample =
    "; settings of the program\r\n"
    "[Database]\r\n"
    "Server = db.local \r\n"
    "Path=C:\\Dane\\baza.fdb\r\n"
    "Options=\"quoted\" ; not a comment\r\n"
    "Escaped=a\\nb%20c\r\n"
    "\r\n"
    "; printing\r\n"
    "[Print]\r\n"
    "Copies=0x10\r\n"
    "Duplex=1\r\n"
    "Scale=1,5\r\n"
    "Since=2024-03-05\r\n"
    "Stamp=2024-03-05 13:05:07\r\n"
    "Bad=abc\r\n"
    "Empty=\r\n"
    "\r\n"
    "[database]\r\n"
    "Server=shadowed\r\n";

class IniFile : public ::testing::Test {
protected:
    // Stores the bytes exactly as given, so a test controls the encoding and line ends, and
    // returns the full path.
    QString Write(const QByteArray& bytes, const char* name = "a.ini")
    {
        QString path = dir.filePath(name);
        SaveFileAtomic(path, bytes);
        return path;
    }
    // Each test gets its own fixture object and so its own directory, which is removed with it;
    // file names can repeat between tests.
    QTemporaryDir dir;
};

TEST_F(IniFile, ReadsCaseInsensitivelyAndKeepsValuesAsTheyStand)
{
    TMemIniFile ini(Write(Sample));
    struct { const char* section; const char* key; const char* expected; } cases[] = {
        {"Database", "Server", "db.local"},
        {"DATABASE", "server", "db.local"},  // the first of two equal sections counts
        {"database", "Path", "C:\\Dane\\baza.fdb"},
        {"Database", "Options", "\"quoted\" ; not a comment"},
        {"Database", "Escaped", "a\\nb%20c"},
        {"Print", "Empty", ""},
        {"Print", "Missing", "<def>"},
        {" Print ", " Duplex ", "1"},
        {"NoSuch", "Server", "<def>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
    EXPECT_TRUE(ini.SectionExists("print"));
    EXPECT_FALSE(ini.SectionExists("Printing"));
    EXPECT_TRUE(ini.ValueExists("Print", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Print", "Server"));
}

TEST_F(IniFile, TypedReadsUseTheGlobalSettings)
{
    // The typed reads and writes take no settings argument, so the comma in "1,5" and the date
    // order come from this global.
    FormatSettings() = TFormatSettings::Polish();
    TMemIniFile ini(Write(Sample));
    EXPECT_EQ(ini.ReadInteger("Print", "Copies", 1), 16);
    EXPECT_EQ(ini.ReadInteger("Print", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Print", "Missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Print", "Duplex", false));
    EXPECT_TRUE(ini.ReadBool("Print", "Copies", false));
    // An empty value is present but not a boolean, so the default applies.
    EXPECT_FALSE(ini.ReadBool("Print", "Empty", false));
    EXPECT_TRUE(ini.ReadBool("Print", "Bad", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Print", "Scale", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Print", "Bad", 2.5), 2.5);
    EXPECT_EQ(ini.ReadDate("Print", "Since", TDateTime()), EncodeDate(2024, 3, 5));
    EXPECT_EQ(ini.ReadDate("Print", "Bad", TDateTime(1.0)), TDateTime(1.0));
    EXPECT_NEAR(ini.ReadDateTime("Print", "Stamp", TDateTime()).Value,
                EncodeDateTime(2024, 3, 5, 13, 5, 7, 0).Value, 1e-9);

    ini.WriteBool("Print", "Duplex", false);
    ini.WriteFloat("Print", "Scale", 2.25);
    ini.WriteDate("Print", "Since", EncodeDate(2025, 1, 2));
    ini.WriteDateTime("Print", "Stamp", EncodeDateTime(2025, 1, 2, 3, 4, 5, 0));
    ini.WriteInteger("Print", "Copies", -3);
    // Booleans are stored as 0 and 1, unlike the -1 that BoolToStr gives for true.
    EXPECT_EQ(ini.ReadString("Print", "Duplex", ""), "0");
    EXPECT_EQ(ini.ReadString("Print", "Scale", ""), "2,25");
    EXPECT_EQ(ini.ReadString("Print", "Since", ""), "2025-01-02");
    EXPECT_EQ(ini.ReadString("Print", "Stamp", ""), "2025-01-02 03:04:05");
    EXPECT_EQ(ini.ReadInteger("Print", "Copies", 0), -3);
}

TEST_F(IniFile, ListsSectionsKeysAndValuesInFileOrder)
{
    TMemIniFile ini(Write(Sample));
    TStringList l;
    ini.ReadSections(l);
    // The two database sections count as one name, in the spelling of the first.
    EXPECT_EQ(l.ToStringList(), (QStringList{"Database", "Print"}));
    ini.ReadSection("database", l);
    EXPECT_EQ(l.ToStringList(), (QStringList{"Server", "Path", "Options", "Escaped"}));
    ini.ReadSectionValues("Database", l);
    EXPECT_EQ(l[0], "Server=db.local");
    EXPECT_EQ(l.Values("path"), "C:\\Dane\\baza.fdb");
    // The list still holds the values read above; an unknown section has to empty it, not leave
    // them.
    ini.ReadSection("NoSuch", l);
    EXPECT_EQ(l.Count(), 0);
}

TEST_F(IniFile, SaveChangesOnlyTheChangedLines)
{
    QString path = Write(Sample);
    TMemIniFile ini(path);
    ini.WriteString("database", "SERVER", "db2");    // existing key keeps its spelling
    // Writing the value that is already there leaves the line as it was.
    ini.WriteString("Print", "Copies", "0x10");      // unchanged value
    ini.WriteString("Print", "Orientation", "Landscape");  // new key after the section's last key
    ini.WriteString("Database", "User", "SYSDBA");
    ini.DeleteKey("Print", "Bad");
    ini.DeleteKey("Print", "NoSuchKey");
    ini.WriteString("Nowa sekcja", "Klucz", "zażółć");
    // nothing on disk until UpdateFile
    EXPECT_EQ(LoadFileBytes(path), Sample);
    ini.UpdateFile();
    // The expected text is the sample with single lines replaced, so all other bytes must match.
    // The rewritten Server line loses its blanks, a new key goes before the blank line that ends
    // its section, and a new section gets a blank line ahead of it.
    QByteArray expected = Sample;
    expected.replace("Server = db.local \r\n", "Server=db2\r\n");
    expected.replace("Escaped=a\\nb%20c\r\n", "Escaped=a\\nb%20c\r\nUser=SYSDBA\r\n");
    expected.replace("Bad=abc\r\n", "");
    expected.replace("Empty=\r\n", "Empty=\r\nOrientation=Landscape\r\n");
    expected += "\r\n[Nowa sekcja]\r\nKlucz=" + QStringLiteral("zażółć").toUtf8() + "\r\n";
    EXPECT_EQ(QString::fromUtf8(LoadFileBytes(path)), QString::fromUtf8(expected));

    TMemIniFile again(path);
    EXPECT_EQ(again.ReadString("NOWA SEKCJA", "klucz", ""), QStringLiteral("zażółć"));
    EXPECT_EQ(again.ReadString("Database", "Server", ""), "db2");
}

TEST_F(IniFile, EraseSectionRemovesEveryCopy)
{
    QString path = Write(Sample);
    TMemIniFile ini(path);
    ini.EraseSection("DATABASE");
    EXPECT_FALSE(ini.SectionExists("Database"));
    ini.UpdateFile();
    QByteArray bytes = LoadFileBytes(path);
    // The "; printing" comment stands above [Print] but belongs to the lines of the section before
    // it, so it goes when that section is erased.
    EXPECT_TRUE(bytes.startsWith("; settings of the program\r\n[Print]\r\nCopies=0x10\r\n")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("shadowed"));
    EXPECT_EQ(TMemIniFile(path).ReadString("Print", "Duplex", ""), "1");
}

TEST_F(IniFile, EncodingsAndLineEndsAreKept)
{
    // The first file is not valid UTF-8 and is therefore taken as ANSI, while a plain ASCII file
    // counts as UTF-8 without a mark. In the ANSI bytes the letter d is written as \x64, since a
    // bare d after \xF3 would be read as another hex digit.
    struct { const char* name; QByteArray bytes; TTextEncoding enc; } files[] = {
        {"ansi.ini", QByteArray("[Firma]\r\nNazwa=Przewo\xBCnik \xA3\xF3\x64\xBC\r\n"), teAnsi},
        {"bom.ini", QByteArray("\xEF\xBB\xBF[Firma]\r\nNazwa=") + QStringLiteral("Przewoźnik Łódź").toUtf8() + "\r\n", teUTF8},
        {"utf8.ini", QByteArray("[Firma]\nNazwa=") + QStringLiteral("Przewoźnik Łódź").toUtf8() + "\n", teUTF8NoBOM},
        {"ascii.ini", QByteArray("[Firma]\r\nNazwa=Przewoznik Lodz"), teUTF8NoBOM},
    };
    for (const auto& f : files) {
        QString path = Write(f.bytes, f.name);
        TMemIniFile ini(path);
        EXPECT_EQ(ini.Encoding(), f.enc) << f.name;
        QString name = ini.ReadString("firma", "nazwa", "");
        // The comparison stops at the part that is plain ASCII in all four files.
        EXPECT_TRUE(name.startsWith(QStringLiteral("Przewo"))) << f.name;
        ini.WriteString("Firma", "Miasto", QStringLiteral("Gdańsk"));
        ini.UpdateFile();
        QByteArray out = LoadFileBytes(path);
        // The line is looked for in the middle of the file, where no byte order mark may stand, so
        // the variant without one is used.
        QByteArray city = EncodeText(QStringLiteral("Miasto=Gdańsk"), f.enc == teUTF8 ? teUTF8NoBOM : f.enc);
        EXPECT_TRUE(out.startsWith(f.bytes.left(f.bytes.indexOf("Nazwa")))) << f.name;  // BOM and header kept
        EXPECT_TRUE(out.contains(city)) << f.name;
        TTextEncoding enc;
        DecodeText(out, &enc, teUTF8NoBOM);
        EXPECT_EQ(enc, f.enc) << f.name;
    }
    // exact bytes for the ANSI and the LF-only file
    EXPECT_EQ(LoadFileBytes(dir.filePath("ansi.ini")),
              QByteArray("[Firma]\r\nNazwa=Przewo\xBCnik \xA3\xF3\x64\xBC\r\nMiasto=Gda\xF1sk\r\n"));
    EXPECT_EQ(LoadFileBytes(dir.filePath("utf8.ini")),
              QByteArray("[Firma]\nNazwa=") + QStringLiteral("Przewoźnik Łódź\nMiasto=Gdańsk\n").toUtf8());
    // a file without a final line break stays without one
    EXPECT_EQ(LoadFileBytes(dir.filePath("ascii.ini")), QByteArray("[Firma]\r\nNazwa=Przewoznik Lodz\r\nMiasto=") +
                                                             QStringLiteral("Gdańsk").toUtf8());
}

TEST_F(IniFile, NewFilesAreUtf8WithCrLfAndMayBeOwnerOnly)
{
    QString path = dir.filePath("new.ini");
    {
        TMemIniFile ini(path);
        // Opening a path that does not exist is no error; it acts as an empty file.
        EXPECT_FALSE(ini.SectionExists("A"));
        ini.UpdateFile();  // nothing changed, nothing written
        EXPECT_FALSE(QFile::exists(path));
        ini.WriteString("A", "x", QStringLiteral("ą"));
        ini.WriteString("B", "y", "2");
        ini.UpdateFile();
    }
    EXPECT_EQ(LoadFileBytes(path), QByteArray("[A]\r\nx=") + QStringLiteral("ą").toUtf8() + "\r\n\r\n[B]\r\ny=2\r\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // a password file is written owner-only, even over a readable one
    {
        // The file exists with mode 0644 from the block above, so the save has to narrow the mode,
        // not inherit it.
        TMemIniFile secret(path, 0600);
        secret.WriteString("Login", "Password", "s3cret");
        secret.UpdateFile();
    }
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFile, RejectsNamesAndValuesThatWouldBreakTheFile)
{
    QString path = Write(Sample);
    TMemIniFile ini(path);
    // Each row would read back as something else: a line break starts a new line or section, = in
    // a key moves the split, a leading [ looks like a header and a leading ; like a comment.
    struct { const char* section; const char* key; const char* value; } bad[] = {
        {"A", "k", "line1\r\n[Injected]"},
        {"A", "k", "a\nb"},
        {"A", "k=v", "x"},
        {"A", "[k]", "x"},
        {"A", ";k", "x"},
        {"A", "", "x"},
        {"A\n[B]", "k", "x"},
    };
    for (const auto& b : bad)
        EXPECT_THROW(ini.WriteString(b.section, b.key, b.value), EIniFileException) << b.key;
    // The checks come before any edit is recorded, so a refused write leaves nothing for a later
    // UpdateFile to save.
    EXPECT_FALSE(ini.Modified());
}

TEST_F(IniFile, TIniFileWritesAtOnceAndSeesOtherWriters)
{
    QString path = Write(Sample);
    TIniFile ini(path);
    ini.WriteString("Print", "Copies", "3");
    // A new TMemIniFile reads from disk, which proves the write arrived without a call to
    // UpdateFile.
    EXPECT_EQ(TMemIniFile(path).ReadInteger("Print", "Copies", 0), 3);
    // another program changes the file
    {
        TMemIniFile other(path);
        other.WriteString("Print", "Copies", "4");
        other.UpdateFile();
    }
    // The object itself wrote 3 before, so getting 4 means it does not answer from its own old
    // copy.
    EXPECT_EQ(ini.ReadInteger("Print", "Copies", 0), 4);
    ini.EraseSection("Print");
    EXPECT_FALSE(TMemIniFile(path).SectionExists("Print"));
    // an unwritable place raises the original's error
    TIniFile bad(dir.filePath("no/such/dir/x.ini"));
    // Creating the object for a missing directory must not throw; the constructor stands outside
    // the try, and only the write is expected to fail.
    try {
        bad.WriteString("A", "b", "c");
        FAIL();
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.filePath("no/such/dir/x.ini"));
    }
}

TEST_F(IniFile, GetAndSetStrings)
{
    TMemIniFile ini(Write("[A]\r\nx=1\r\n"));
    TStringList l;
    ini.GetStrings(l);
    EXPECT_EQ(l.ToStringList(), (QStringList{"[A]", "x=1"}));
    l.Add("y=2");
    // The lines are parsed again as a whole, so the added y=2 falls under [A], the last header
    // before it. The change is in memory only, which Modified reports.
    ini.SetStrings(l);
    EXPECT_EQ(ini.ReadString("a", "Y", ""), "2");
    EXPECT_TRUE(ini.Modified());
}

} // namespace
