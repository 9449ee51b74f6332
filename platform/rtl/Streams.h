#pragma once
// Byte streams as the original's: a position, a size, reads that may come
// short and ReadBuffer/WriteBuffer that raise when they do.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream();
    // Reads up to `count` bytes; returns how many were read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t GetSize();
    virtual void SetSize(int64_t size);

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    int64_t Size() { return GetSize(); }

    // Raise EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    void WriteBytes(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }
    // Reads exactly `count` bytes (EReadError when the stream is shorter).
    QByteArray ReadBytes(int64_t count);
    // Copies `count` bytes from source (0: the whole source from its start).
    int64_t CopyFrom(TStream& source, int64_t count);
    // Everything from the start; the stream is left at its end.
    virtual QByteArray ToBytes();
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray& data) : FData(data) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return FData.size(); }
    void SetSize(int64_t size) override;
    void Clear() { FData.clear(); FPos = 0; }
    const QByteArray& Data() const { return FData; }
    // The bytes shared, not copied (a later change to either copies them).
    QByteArray ToBytes() override;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream);

private:
    QByteArray FData;
    int64_t FPos = 0;
};

using TBytesStream = TMemoryStream;

// Open modes of the original, combined with or.
enum : uint16_t {
    fmCreate = 0xFF00,
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError "Cannot create file \"%s\". %s" or EFOpenError
    // "Cannot open file \"%s\". %s".
    TFileStream(const QString& fileName, uint16_t mode);
    ~TFileStream() override;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override;
    void SetSize(int64_t size) override;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    int FFd = -1;
};

// Writes `data` to fileName through a temporary file in the same folder and
// a rename, so the file is either the old one or the new one, never half.
// Raises EFCreateError on failure. `mode` gives the permission bits of a new file.
void SaveFileAtomic(const QString& fileName, const QByteArray& data, int mode = 0644);
// As above; with forceMode the file gets `mode` even when it replaces a file
// with other permissions (owner-only files holding secrets).
void SaveFileAtomic(const QString& fileName, const QByteArray& data, int mode, bool forceMode);
// Reads a whole file; raises EFOpenError when it cannot.
QByteArray LoadFileBytes(const QString& fileName);
