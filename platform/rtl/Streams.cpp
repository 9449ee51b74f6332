/*
 * Implements byte streams over memory and over file descriptors, plus whole-file load and save.
 * The base class builds its helpers on the virtual Read, Write and Seek: those may come short,
 * while ReadBuffer and WriteBuffer turn a short count into an exception. The helpers share the
 * stream's one position, so reading, writing and seeking affect each other. Saving goes through
 * TAtomicFileStream and takes effect at its Commit.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/AtomicFileStream.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TStream::~TStream() = default;

int64_t TStream::GetSize()
{
    // The size is found by seeking to the end, so the position is noted first and put back
    // afterwards.
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(QStringLiteral("Stream size cannot be changed")); }

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray TStream::ReadBytes(int64_t count)
{
    // Checked before the allocation, so a count larger than what is left raises instead of
    // reserving memory for it.
    if (count < 0 || count > Size() - Position())
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray r(count, Qt::Uninitialized);
    ReadBuffer(r.data(), count);
    return r;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // The source is rewound here, so bytes before its current position are copied too; with any
    // other count the copy starts where the source stands.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t done = 0;
    char buf[65536];
    while (done < count) {
        // 150000 bytes go as 65536, 65536 and 18928. When the source runs short, ReadBuffer raises
        // and the chunks already written stay in this stream.
        int64_t n = std::min<int64_t>(sizeof buf, count - done);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        done += n;
    }
    return done;
}

QByteArray TStream::ToBytes()
{
    SetPosition(0);
    return ReadBytes(Size());
}

QByteArray TMemoryStream::ToBytes()
{
    // Leaves the position at the end, as the base version does after reading everything.
    FPos = FData.size();
    return FData;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    if (count <= 0 || FPos >= FData.size())
        return 0;
    int64_t n = std::min<int64_t>(count, FData.size() - FPos);
    std::memcpy(buffer, FData.constData() + FPos, size_t(n));
    FPos += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // With 4 bytes held and FPos at 10, writing 2 bytes grows the data to 12 and zeros bytes 4 to
    // 9.
    if (FPos + count > FData.size()) {
        // a gap left by a seek past the end reads back as zeros
        qsizetype old = FData.size();
        FData.resize(FPos + count);
        if (FPos > old)
            std::memset(FData.data() + old, 0, size_t(FPos - old));
    }
    std::memcpy(FData.data() + FPos, buffer, size_t(count));
    FPos += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPos : FData.size();
    int64_t p = base + offset;
    // A target before the start becomes 0, but one past the end is kept: Read then returns 0 and
    // Write fills the gap.
    if (p < 0)
        p = 0;
    FPos = p;
    return FPos;
}

void TMemoryStream::SetSize(int64_t size)
{
    qsizetype old = FData.size();
    FData.resize(size);
    // QByteArray::resize leaves added bytes uninitialised, so they are zeroed here.
    if (size > old)
        std::memset(FData.data() + old, 0, size_t(size - old));
    if (FPos > size)
        FPos = size;
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    FData = LoadFileBytes(fileName);
    FPos = 0;
}

void TMemoryStream::SaveToFile(const QString& fileName) { SaveFileAtomic(fileName, FData); }

void TMemoryStream::LoadFromStream(TStream& stream)
{
    FData = stream.ToBytes();
    FPos = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) { stream.WriteBytes(FData); }

TFileStream::TFileStream(const QString& fileName, uint16_t mode) : FFileName(fileName)
{
    QByteArray path = QFile::encodeName(fileName);
    // fmCreate fills the whole high byte, so it is tested before the low bits, which choose the
    // access to an existing file.
    if ((mode & 0xFF00) == fmCreate) {
        FFd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (FFd < 0)
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                    .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FFd = ::open(path.constData(), flags | O_CLOEXEC);
    if (FFd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(strerror(errno))));
}

TFileStream::~TFileStream()
{
    if (FFd >= 0)
        ::close(FFd);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    int64_t done = 0;
    // One read call may return less than asked, so it is repeated until count is reached. End of
    // file or an error ends the loop, and the caller sees the smaller total.
    while (done < count) {
        ssize_t n = ::read(FFd, static_cast<char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count) {
        ssize_t n = ::write(FFd, static_cast<const char*>(buffer) + done, size_t(count - done));
        // A signal that interrupts the call before any byte is written is no failure; the same
        // part is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(FFd, offset, whence);
    return r < 0 ? -1 : int64_t(r);
}

int64_t TFileStream::GetSize()
{
    struct stat st;
    return ::fstat(FFd, &st) == 0 ? int64_t(st.st_size) : -1;
}

void TFileStream::SetSize(int64_t size)
{
    if (::ftruncate(FFd, size) != 0)
        throw EStreamError(QStringLiteral("Stream size cannot be changed"));
}

void SaveFileAtomic(const QString& fileName, const QByteArray& data, int mode)
{
    SaveFileAtomic(fileName, data, mode, false);
}

void SaveFileAtomic(const QString& fileName, const QByteArray& data, int mode, bool forceMode)
{
    TAtomicFileStream file(fileName, mode, forceMode);
    if (file.Write(data.constData(), data.size()) != data.size()) {
        // errno is saved at once, because building the message may change it.
        const int err = errno;
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(strerror(err))));
    }
    file.Commit();
}

QByteArray LoadFileBytes(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), f.errorString()));
    return f.readAll();
}
