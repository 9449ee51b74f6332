#pragma once
// The keyed resource file (objects stored under names, "FBPR" block with an
// index and an "FBBL" trailer) and the numbered string lists kept in it.
//
// Block layout, little-endian, offsets from BasePos:
//   0 "FBPR", 4 size up to the end of the index, 8 IndexPos,
//   12 the objects (type number and fields each),
//   IndexPos: item count, two zero longs, per item Posn, Size, key length
//             (byte) and key bytes (ANSI), then the duplicates byte,
//   then "FBBL" and the size of the whole block including those 8 bytes.
//
// A file whose header, index or items do not fit the data raises EReadError
// when it is opened; nothing is read outside the stream.

#include "textui/Objects.h"

#include <QMap>
#include <memory>

namespace tv {

struct TTvResourceItem {
    int32_t Posn = 0;
    int32_t Size = 0;
    QByteArray Key;  // ANSI, at most 255 bytes
};

// The index: items sorted by key without regard to case.
class TTvResourceCollection {
public:
    // Index of the key, or where it would go; true when present.
    bool Search(const QByteArray& key, int& index) const;
    // Adds an item; a key already present raises "List does not allow
    // duplicates ($%s)" when FDuplicates is set, else replaces the item.
    void Insert(const TTvResourceItem& item);
    void Delete(int index) { FList.erase(FList.begin() + index); }
    int Count() const { return int(FList.size()); }
    const TTvResourceItem& At(int index) const { return FList[size_t(index)]; }
    TTvResourceItem& At(int index) { return FList[size_t(index)]; }

    std::vector<TTvResourceItem> FList;
    uint8_t FDuplicates = 0;
};

class TTvResourceFile {
public:
    // Takes the stream and reads the block found from its position on; a
    // new or empty stream starts an empty index with IndexPos 12.
    explicit TTvResourceFile(std::unique_ptr<TStream> stream);
    // Flush, then the index and the stream go.
    ~TTvResourceFile();
    TTvResourceFile(const TTvResourceFile&) = delete;
    TTvResourceFile& operator=(const TTvResourceFile&) = delete;

    // The object stored under the key (caller owns it), nil when absent.
    TObject* Get(const QString& key);
    // Writes the object behind the last one and points the key at it.
    void Put(const TObject* item, const QString& key);
    void Delete(const QString& key);
    int Count() const { return Index.Count(); }
    QString KeyAt(int index) const;
    // Writes the index, trailer and header when something changed. What
    // followed the block in the stream (a resource block inside a larger
    // file) follows the new trailer.
    void Flush();

    std::unique_ptr<TStream> Stream;
    bool Modified = false;
    int64_t BasePos = 0;
    int32_t IndexPos = 12;
    TTvResourceCollection Index;

private:
    void FindBlock();
    void ReadIndex();
    // Takes what follows the block into memory before the first write.
    void KeepTail();

    int64_t FBlockEnd = 0;  // where the block read at opening ended
    QByteArray FTail;       // what followed it in the stream
    bool FTailKept = false;
};

// A numbered string list (type 52). Loading copies its texts into the list's
// own memory stream (FStream), so the list may outlive the stream and the
// resource file it was read from.
class TResStringList : public TObject {
public:
    struct TIndexEntry {
        int32_t Key;
        int32_t Count;
        int32_t Offset;
    };

    explicit TResStringList(TStream& s);
    // A list made from texts (keys in any order), kept in memory; used by
    // the resource compiler.
    explicit TResStringList(const QMap<int32_t, QString>& texts);
    ~TResStringList() override;

    // The text of the key; empty when no index entry holds it.
    QString Get(int32_t key) const;
    void Get(int32_t key, QString& text) const { text = Get(key); }
    // Writes the list's stream form (texts block and index).
    void Store(TStream& s) const;

    TStream* FStream = nullptr;
    int64_t BasePos = 0;
    int32_t BlockSize = 0;
    int32_t IndexSize = 0;
    std::vector<TIndexEntry> Index;

private:
    std::unique_ptr<TMemoryStream> FOwned;
};

// Registers TObjects' types and TResStringList (52); once per process.
void RegisterResourceTypes();

}  // namespace tv
