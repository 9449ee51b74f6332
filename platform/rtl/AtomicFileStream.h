#pragma once
// A new file written beside its target under a temporary name and put in
// its place by Commit, so the target is either the old file or the whole
// new one, never half: a stream destroyed without Commit (an error) leaves
// the target as it was and removes the temporary file; a process killed
// half-way leaves the target as it was and a hidden ".<name>.XXXXXX" beside
// it. FileName is the target's.
//
// Ownership: the stream owns its temporary file until Commit hands it over
// as the target.

#include "platform/rtl/Streams.h"
#include <memory>

class TAtomicFileStream : public TStream {
public:
    // `mode` gives the permission bits of a new file; a replaced file keeps
    // its own unless forceMode. Raises EFCreateError when the temporary file
    // cannot be made.
    explicit TAtomicFileStream(const QString& fileName, int mode = 0644, bool forceMode = false);
    ~TAtomicFileStream() override;
    TAtomicFileStream(const TAtomicFileStream&) = delete;
    TAtomicFileStream& operator=(const TAtomicFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override { return FFile->Read(buffer, count); }
    int64_t Write(const void* buffer, int64_t count) override { return FFile->Write(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FFile->Seek(offset, origin); }
    int64_t GetSize() override { return FFile->GetSize(); }
    void SetSize(int64_t size) override { FFile->SetSize(size); }

    // Puts the written file in the target's place (synced first). Raises
    // EFCreateError when it cannot; the target is then as it was.
    void Commit();
    const QString& FileName() const { return FFileName; }
    const QString& TempFileName() const { return FTempName; }

private:
    [[noreturn]] void Fail(int err);
    QString FFileName;
    QString FTempName;
    std::unique_ptr<TFileStream> FFile;
    int FMode;
    bool FForceMode;
};
