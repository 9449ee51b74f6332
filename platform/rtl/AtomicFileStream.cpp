/*
 * Writes a file so that its name shows either the old content or the complete new one. Data goes
 * to a temporary file beside the target, and Commit flushes it and renames it over the target.
 * Destroying the object without a commit deletes the temporary file and leaves the target
 * untouched.
 */
#include "platform/rtl/AtomicFileStream.h"
#include "platform/rtl/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TAtomicFileStream::TAtomicFileStream(const QString& fileName, int mode, bool forceMode)
    : FFileName(fileName), FMode(mode), FForceMode(forceMode)
{
    const QFileInfo fi(fileName);
    // The same directory keeps both names on one file system, which rename requires. mkostemp
    // replaces the X characters in this buffer with a unique ending.
    QByteArray tmpl = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(strerror(errno))));
    ::close(fd);
    FTempName = QFile::decodeName(tmpl);
    try {
        FFile = std::make_unique<TFileStream>(FTempName, fmOpenReadWrite);
    } catch (...) {
        ::unlink(tmpl.constData());
        throw;
    }
}

TAtomicFileStream::~TAtomicFileStream()
{
    // A null FFile means Commit or Fail has already dealt with the temporary file.
    if (FFile) {
        FFile.reset();
        ::unlink(QFile::encodeName(FTempName).constData());
    }
}

// Takes the error as an argument because the clean-up here may overwrite errno.
void TAtomicFileStream::Fail(int err)
{
    FFile.reset();
    ::unlink(QFile::encodeName(FTempName).constData());
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(FFileName), QString::fromLocal8Bit(strerror(err))));
}

void TAtomicFileStream::Commit()
{
    if (!FFile)
        return;
    const QByteArray temp = QFile::encodeName(FTempName);
    const QByteArray target = QFile::encodeName(FFileName);
    // keep the mode of the file being replaced
    struct stat st;
    // mkostemp creates the file for its owner only, so a mode must be set: that of the existing
    // target, or FMode if there is none or it is forced.
    const int finalMode = !FForceMode && ::stat(target.constData(), &st) == 0 ? int(st.st_mode & 07777) : FMode;
    const int fd = ::open(temp.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        Fail(errno);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    const bool synced = ::fchmod(fd, mode_t(finalMode)) == 0 && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced)
        Fail(err);
    FFile.reset();
    if (::rename(temp.constData(), target.constData()) != 0)
        Fail(errno);
    // Flushing the directory makes the rename itself durable. By now the new file is in place, so
    // a failure here is not reported.
    const QByteArray dir = QFile::encodeName(QFileInfo(FFileName).absolutePath());
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
