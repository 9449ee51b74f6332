/*
 * Exercises the memory and file streams and the two ways of replacing a file whole, working in
 * temporary directories that are removed when a test ends. Steps on one stream depend on the
 * position left by the step before, so checks inside a test cannot be reordered freely. File
 * contents and permission bits are read back from disk after writing.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/AtomicFileStream.h"
#include "platform/rtl/Streams.h"
#include "RtlTestPrint.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns the nine permission bits, or -1 when stat fails, which equals no mode.
int ModeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(MemoryStream, ReadsWritesAndSeeks)
{
    TMemoryStream m;
    m.WriteBytes("hello");
    EXPECT_EQ(m.Position(), 5);
    EXPECT_EQ(m.Size(), 5);
    m.SetPosition(1);
    char buf[10] = {};
    EXPECT_EQ(m.Read(buf, 10), 4);  // short read
    EXPECT_STREQ(buf, "ello");
    m.SetPosition(3);
    // Two bytes are left at position 3, so asking for three throws where Read would return a short
    // count.
    EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
    m.SetPosition(0);
    EXPECT_THROW(m.ReadBytes(6), EReadError);
    EXPECT_EQ(m.Seek(-2, soEnd), 3);
    EXPECT_EQ(m.ReadBytes(2), "lo");
    // a gap left by seeking past the end reads as zeros
    m.Seek(8, soBeginning);
    m.WriteBytes("!");
    // hello fills bytes 0 to 4, the gap 5 to 7, and the mark lands at 8. The length 9 must be
    // given because the literal has zero bytes inside.
    EXPECT_EQ(m.Data(), QByteArray("hello\0\0\0!", 9));
    m.SetSize(11);
    EXPECT_EQ(m.Data().right(2), QByteArray("\0\0", 2));
    m.SetSize(2);
    // The position stood at 9 after the write, and shrinking pulls it back to the new end.
    EXPECT_EQ(m.Position(), 2);
    m.SetPosition(1);
    const QByteArray all = m.ToBytes();
    EXPECT_EQ(all, "he");
    EXPECT_EQ(m.Position(), 2);   // read to the end, as any stream's
    EXPECT_EQ(all.constData(), m.Data().constData());   // shared, not copied
    TMemoryStream copy;
    // A count of 0 copies the whole source from its start, although m already stands at its end.
    EXPECT_EQ(copy.CopyFrom(m, 0), 2);
    EXPECT_EQ(copy.Data(), "he");
}

TEST(FileStream, CreateOpenAndErrors)
{
    QTemporaryDir dir;
    QString path = dir.filePath("a.bin");
    {
        TFileStream f(path, fmCreate);
        f.WriteBytes("abcdef");
        EXPECT_EQ(f.Size(), 6);
    }
    {
        TFileStream f(path, fmOpenRead | fmShareDenyWrite);
        f.Seek(2, soBeginning);
        EXPECT_EQ(f.ReadBytes(3), "cde");
        // The position is 5 after the read above, so a single byte is left.
        EXPECT_THROW(f.ReadBytes(5), EReadError);
        EXPECT_EQ(f.ToBytes(), "abcdef");   // from the start whatever the position
        EXPECT_EQ(f.Position(), 6);
        TMemoryStream m;
        m.LoadFromStream(f);
        EXPECT_EQ(m.Data(), "abcdef");
        EXPECT_EQ(m.Position(), 0);
    }
    {
        TFileStream f(path, fmOpenReadWrite);
        f.SetSize(3);
    }
    EXPECT_EQ(LoadFileBytes(path), "abc");
    EXPECT_THROW(TFileStream(dir.filePath("missing"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir.filePath("no/such/dir/x"), fmCreate), EFCreateError);
    EXPECT_THROW(LoadFileBytes(dir.filePath("missing")), EFOpenError);
    try {
        TFileStream f(dir.filePath("missing"), fmOpenRead);
    } catch (const EFOpenError& e) {
        // Only the start of the message is compared; the text after it is left open.
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + dir.filePath("missing") + "\". "));
    }
}

TEST(SaveFileAtomic, ReplacesWholeFileAndKeepsMode)
{
    QTemporaryDir dir;
    QString path = dir.filePath("s.txt");
    SaveFileAtomic(path, "one", 0600);
    EXPECT_EQ(LoadFileBytes(path), "one");
    EXPECT_EQ(ModeOf(path), 0600);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // Without a mode argument the existing file's mode is kept: 0640 from the chmod, not the 0600
    // of the first save.
    SaveFileAtomic(path, "two");
    EXPECT_EQ(LoadFileBytes(path), "two");
    EXPECT_EQ(ModeOf(path), 0640);
    // no temporary left behind
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.txt"});
    EXPECT_THROW(SaveFileAtomic(dir.filePath("no/such/x"), "x"), EFCreateError);
}

} // namespace

// A file written through the atomic stream replaces its target only at
// Commit; a stream given up before (an error) leaves the target and no
// temporary file behind.
TEST(AtomicFileStream, TheTargetChangesOnlyAtCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("wynik.pdf"));
    SaveFileAtomic(target, "stary", 0600);
    {
        TAtomicFileStream f(target);
        f.WriteBuffer("nowy, niedokończony", 10);
        EXPECT_EQ(LoadFileBytes(target), "stary");
        EXPECT_EQ(QFileInfo(f.TempFileName()).absolutePath(), dir.path()) << "beside the target";
    }
    // The stream was destroyed without Commit, so its ten bytes are dropped.
    EXPECT_EQ(LoadFileBytes(target), "stary");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.pdf")});
    {
        TAtomicFileStream f(target);
        f.WriteBuffer("nowy", 4);
        f.Commit();
    }
    EXPECT_EQ(LoadFileBytes(target), "nowy");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the replaced file's mode";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.pdf")});
    EXPECT_THROW(TAtomicFileStream(dir.filePath(QStringLiteral("brak/wynik.pdf"))), EFCreateError);
}
