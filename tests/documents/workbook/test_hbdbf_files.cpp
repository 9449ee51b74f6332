// DBF files on disk: a created file replaces the earlier one only when it is
// complete, an opened file keeps its header unless a record changes, and a
// damaged file is named in the error.

#include "documents/workbook/HbDbf.h"
#include "DbfBuilder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Fixture that gives each test its own temporary folder, which QTemporaryDir deletes when the
// fixture is destroyed. The tests close a stream by leaving its scope, so the braces around a
// TDbfStream decide when its file is finished.
class DbfFiles : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    static QByteArray Load(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Returns void because ASSERT_TRUE needs a function without a result; Load returns bytes and
    // so uses EXPECT_TRUE. WriteOnly truncates, so an earlier file of the same name is lost
    // completely.
    static void Save(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would also
    // break the comparison with the single expected name.
    QStringList Entries() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir FDir;
};

// The values are padded with blanks to the declared width of 5. With the flag byte in front, a
// record takes 6 bytes, which the offsets in the foreign file test rely on.
DbfSpec OneField()
{
    DbfSpec s;
    s.codePage = PlStandardToCodePage(szLatin2);
    s.fields = {{"NAZWA", 'C', 5}};
    s.records = {{"ALA  "}, {"OLA  "}};
    return s;
}

// The field is defined before the record is inserted, because FieldByName looks it up by that
// name. The file is not finished here: that happens when the caller's stream is destroyed.
void WriteNew(TDbfStream& dbf)
{
    dbf.WriteDefRec("NOWE", 'C', 3);
    dbf.Insert();
    dbf.FieldByName("NOWE")->SetAsString("xyz");
    dbf.Post();
}

// --- creating over an earlier file ------------------------------------------

TEST_F(DbfFiles, ACompleteNewFileReplacesTheEarlierOneAndLeavesNoTemporaryFile)
{
    const QString path = Path("lista.dbf");
    Save(path, BuildDbf(OneField()));
    {
        TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
        WriteNew(dbf);
        EXPECT_EQ(Load(path), BuildDbf(OneField()));  // nothing changes before the end
    }
    // The stream was destroyed at the brace above, which put the new file in place. An exact match
    // of the whole list also rules out a second file beside it.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("lista.dbf")});
    TDbfStream back(path, fmOpenRead, true);
    back.ReadR(1);
    EXPECT_EQ(back.FieldByName("NOWE")->AsString(), QByteArray("xyz"));
}

TEST_F(DbfFiles, ACrashBetweenWriteAndRenameLeavesTheEarlierFileWhole)
{
    const QString path = Path("lista.dbf");
    const QByteArray earlier = BuildDbf(OneField());
    Save(path, earlier);
    // the child writes a new file and dies before the stream is finished
    EXPECT_EXIT(
        {
            auto* dbf = new TDbfStream(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
            WriteNew(*dbf);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // _exit ends the child without running destructors, so the step that would replace the file
    // never happens. The folder listing is not compared here, since the child had no chance to
    // clean up.
    EXPECT_EQ(Load(path), earlier);
    TDbfStream dbf(path, fmOpenRead, true);
    // Two records identify the earlier file; the one from WriteNew would have one.
    EXPECT_EQ(dbf.GetRecNum(), 2u);
}

TEST_F(DbfFiles, AnExceptionWhileCreatingKeepsTheEarlierFile)
{
    const QString path = Path("lista.dbf");
    const QByteArray earlier = BuildDbf(OneField());
    Save(path, earlier);
    try {
        TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
        dbf.WriteDefRec("ILOSC", 'N', 2);
        dbf.Insert();
        // 12345 needs five characters and the field has two, so the setter throws EConvertError.
        // Unwinding then destroys dbf, and its destructor must not take the unfinished file for a
        // complete one.
        dbf.FieldByName("ILOSC")->SetAsInteger(12345);  // does not fit
        FAIL();
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(Load(path), earlier);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("lista.dbf")});
}

TEST_F(DbfFiles, CreatingInAMissingFolderFailsAtOnce)
{
    // The constructor itself has to throw, not the later replacement, so that no records are
    // entered for a file that cannot be created.
    EXPECT_THROW(TDbfStream(Path("brak/lista.dbf"), TDbfStream::CreateMode, szLatin2, false), EFCreateError);
}

// --- opening for writing ----------------------------------------------------

TEST_F(DbfFiles, AForeignFileOpenedForWritingKeepsItsHeaderUntilARecordChanges)
{
    const QString path = Path("obca.dbf");
    DbfSpec s = OneField();
    s.version = 0x30;  // another writer's version
    QByteArray bytes = BuildDbf(s);
    // Offset 28 lies within the 28 bytes from offset 4 compared below, so a header rebuilt from
    // the field list instead of kept would show up.
    bytes[28] = '\x01';  // a flag of that writer
    Save(path, bytes);
    {
        TDbfStream dbf(path, fmOpenReadWrite, true);
        while (!dbf.Eof()) {
            dbf.ReadR(uint32_t(dbf.RecNo()));
            dbf.Next();
        }
    }
    // Equality of all bytes covers the date in the header as well: opening for writing and reading
    // each record must not count as a change.
    EXPECT_EQ(Load(path), bytes);

    {
        TDbfStream dbf(path, fmOpenReadWrite, true);
        dbf.ReadR(2);
        dbf.FieldByName("NAZWA")->SetAsString("IZA");
        dbf.Post();
    }
    const QByteArray after = Load(path);
    // Fatal on a mismatch, because the offsets below are counted from both ends of the file.
    ASSERT_EQ(after.size(), bytes.size());
    // the record and the day of writing change, the writer's own bytes stay
    EXPECT_EQ(after.at(0), '\x30');
    EXPECT_EQ(after.mid(4, 28), bytes.mid(4, 28));
    // Bytes 1 to 3 hold the year since 1900, the month and the day. The year goes through uint8_t
    // because a plain char may be signed: 2028 is stored as 128, which would otherwise read as
    // -128.
    EXPECT_EQ(QDate(1900 + uint8_t(after[1]), after[2], after[3]), QDate::currentDate());
    // The last 7 bytes are one record of 6 and a closing byte, which is left out. IZA fills three
    // of the five places and zero bytes fill the rest, so the literal needs its explicit length of
    // 6.
    EXPECT_EQ(after.mid(bytes.size() - 7, 6), QByteArray(" IZA\0\0", 6));
}

// --- damaged files ----------------------------------------------------------

TEST_F(DbfFiles, DamageMessagesNameTheFile)
{
    // Each specification differs from OneField in one value, so each case leads to its own
    // message. badSize, for example, declares nine records while the data holds two.
    DbfSpec badHeader = OneField();
    badHeader.recordSize = 0;
    DbfSpec badSize = OneField();
    badSize.recordCount = 9;
    DbfSpec badVersion = OneField();
    badVersion.version = 0x02;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {"pusty.dbf", QByteArray(), "Plik jest pusty."},
        {"wersja.dbf", BuildDbf(badVersion), "Nieprawidłowa wersja pliku: 2"},
        {"dlugosc.dbf", BuildDbf(badSize), "Długość pliku jest niezgodna z zadeklarowaną."},
        {"naglowek.dbf", BuildDbf(badHeader), "Nagłówek pliku DBF jest uszkodzony."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        Save(path, c.bytes);
        // Both ways of opening must give this same string: the path with native separators, a
        // colon and the text, decoded as UTF-8 for its Polish letters.
        const QString expected = QDir::toNativeSeparators(path) + QStringLiteral(": ") + QString::fromUtf8(c.text);
        try {
            TDbfStream dbf(path, fmOpenRead, true);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        // a memory copy named by its caller (the import)
        try {
            TMemoryStream m(c.bytes);
            TDbfStream::CreateRead(m, true, path);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

} // namespace
