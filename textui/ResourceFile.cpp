/*
 * Keeps named objects in one block of a stream and finds them through a sorted index held in
 * memory. Opening walks the stream to the block header and loads the index; Get then seeks
 * straight to an object. Put writes its object where the old index stood and moves IndexPos behind
 * it, so the stream has a matching index again only after Flush, which the destructor also calls.
 * The string lists store runs of consecutive keys, each run pointing at its first text, and are
 * themselves objects that such a file can hold.
 */
#include "textui/ResourceFile.h"

#include "platform/rtl/AnsiCodePage.h"

#include <cstring>
#include <mutex>

namespace tv {

namespace {

// Keys are decoded before comparing, so letters outside ASCII also match without regard to case.
// Search relies on FList being sorted by exactly this comparison.
int CompareKeys(const QByteArray& a, const QByteArray& b)
{
    return QString::compare(AnsiToString(a), AnsiToString(b), Qt::CaseInsensitive);
}

// The index stores a key's length in one byte, hence the cut at 255. Get, Put and Delete all pass
// through here, so an overlong key still finds the entry it was stored under.
QByteArray KeyBytes(const QString& key)
{
    QByteArray k = StringToAnsi(key);
    if (k.size() > 255)
        k.truncate(255);
    return k;
}

// Bounds the walk in FindBlock, where a damaged size could lead back to a position already
// visited.
constexpr int MaxBlockHops = 32;

}  // namespace

// --- index ---

bool TTvResourceCollection::Search(const QByteArray& key, int& index) const
{
    // Binary search. With keys A, C, E and D wanted, mid goes 1, then 2, and lo ends at 2, the
    // place where D belongs. An empty list gives index 0 and false.
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareKeys(FList[size_t(mid)].Key, key);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    index = lo;
    return false;
}

void TTvResourceCollection::Insert(const TTvResourceItem& item)
{
    int i;
    if (Search(item.Key, i)) {
        if (FDuplicates)
            throw EListError(QStringLiteral("List does not allow duplicates ($%1)").arg(AnsiToString(item.Key)));
        FList[size_t(i)] = item;
        return;
    }
    FList.insert(FList.begin() + i, item);
}

// --- resource file ---

TTvResourceFile::TTvResourceFile(std::unique_ptr<TStream> stream) : Stream(std::move(stream))
{
    // Without a stream the object stays usable: Get returns nil, Flush does nothing and Put
    // raises.
    if (!Stream)
        return;
    BasePos = Stream->Position();
    FindBlock();
}

TTvResourceFile::~TTvResourceFile()
{
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; Flush explicitly to see write errors.
    }
}

void TTvResourceFile::FindBlock()
{
    TStream& s = *Stream;
    const int64_t size = s.Size();
    int64_t pos = BasePos;
    for (int hop = 0; hop < MaxBlockHops && pos >= 0 && size - pos >= 8; ++hop) {
        s.SetPosition(pos);
        char head[4];
        s.ReadBuffer(head, 4);
        const int32_t value = StreamReadLong(s);  // a size, or the block size after "FBPR"
        auto is = [&](const char* sig, const char* kind) {
            return head[0] == sig[0] && head[1] == sig[1] && (!kind || (head[2] == kind[0] && head[3] == kind[1]));
        };
        // BasePos changes only here, so a walk that finds no block leaves it at the starting
        // position.
        if (is("FB", "PR")) {
            BasePos = pos;
            if (size - pos < 12)
                RaiseBadStreamData(QStringLiteral("nagłówek pliku zasobów"));
            IndexPos = StreamReadLong(s);
            if (IndexPos < 12 || IndexPos > size - BasePos)
                RaiseBadStreamData(QStringLiteral("położenie indeksu zasobów %1").arg(IndexPos));
            ReadIndex();
            return;
        }
        // A trailer holds the size of its whole block, its own 8 bytes included. A trailer at 176
        // with size 84 leads to 176 - 76 = 100, the block's start.
        if (is("FB", "BL"))
            pos -= int64_t(value) - 8;
        else if (is("FB", "HF"))
            pos -= 16;
        else if (is("NB", "02"))
            pos -= value;
        else if (is("NE", nullptr))
            pos = size - 8;
        else if (is("MZ", nullptr)) {
            // The two bytes read at offset 60 need 62 bytes of data.
            if (size - pos < 62)
                break;
            s.SetPosition(pos + 60);
            uint8_t b[2];
            s.ReadBuffer(b, 2);
            pos = int64_t(b[0]) | int64_t(b[1]) << 8;
        } else
            break;
    }
    // No block: a new resource file starts where the stream stood, in front
    // of whatever follows.
    s.SetPosition(BasePos);
    // The first object goes right behind the 12-byte header, which Flush writes later.
    IndexPos = 12;
    FBlockEnd = BasePos;
}

void TTvResourceFile::ReadIndex()
{
    TStream& s = *Stream;
    s.SetPosition(BasePos + IndexPos);
    int32_t count = StreamReadLong(s);
    StreamReadLong(s);
    StreamReadLong(s);
    // An item takes at least nine bytes.
    if (count < 0 || int64_t(count) * 9 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("liczba pozycji indeksu zasobów %1").arg(count));
    for (int32_t i = 0; i < count; ++i) {
        TTvResourceItem item;
        item.Posn = StreamReadLong(s);
        item.Size = StreamReadLong(s);
        uint8_t len = StreamReadByte(s);
        item.Key = s.ReadBytes(len);
        // Objects lie between the header and the index; the sum is taken in 64 bits so that it
        // cannot overflow.
        if (item.Posn < 12 || item.Size < 0 || int64_t(item.Posn) + item.Size > IndexPos)
            RaiseBadStreamData(QStringLiteral("pozycja zasobu %1").arg(AnsiToString(item.Key)));
        // FDuplicates is still 0 here, as its byte follows the items, so a repeated key replaces
        // the earlier entry instead of raising. Insert also sorts the items, whatever their order
        // in the stream.
        Index.Insert(item);
    }
    Index.FDuplicates = StreamReadByte(s);
    // The block ends behind its trailer (or behind the index without one).
    FBlockEnd = s.Position();
    if (StreamRemaining(s) >= 8) {
        char sig[4];
        s.ReadBuffer(sig, 4);
        if (std::memcmp(sig, "FBBL", 4) == 0)
            FBlockEnd += 8;
    }
}

TObject* TTvResourceFile::Get(const QString& key)
{
    int i;
    if (!Stream || !Index.Search(KeyBytes(key), i))
        return nullptr;
    Stream->SetPosition(BasePos + Index.At(i).Posn);
    return StreamGetObject(*Stream);
}

void TTvResourceFile::Put(const TObject* item, const QString& key)
{
    if (!Stream)
        throw EStreamError("Stream not assigned");
    KeepTail();  // the object may overwrite it
    Stream->SetPosition(BasePos + IndexPos);
    StreamPutObject(*Stream, item);
    int64_t end = Stream->Position();
    TTvResourceItem entry;
    entry.Key = KeyBytes(key);
    // In a new file an object of 40 bytes gets Posn 12 and Size 40, and IndexPos moves to 52.
    entry.Posn = IndexPos;
    entry.Size = int32_t(end - (BasePos + IndexPos));
    int i;
    // An existing entry is changed in place: it keeps its old key spelling, and FDuplicates does
    // not raise as it would in Insert. The bytes of the former object stay in the stream,
    // unreferenced.
    if (Index.Search(entry.Key, i))
        Index.At(i) = TTvResourceItem{entry.Posn, entry.Size, Index.At(i).Key};
    else
        Index.Insert(entry);
    IndexPos = int32_t(end - BasePos);
    Modified = true;
}

void TTvResourceFile::Delete(const QString& key)
{
    int i;
    if (Index.Search(KeyBytes(key), i)) {
        KeepTail();
        // Only the index entry goes; the object's bytes stay where they are.
        Index.Delete(i);
        Modified = true;
    }
}

QString TTvResourceFile::KeyAt(int index) const
{
    return AnsiToString(Index.At(index).Key);
}

void TTvResourceFile::KeepTail()
{
    // Taken once only: after the first write, the bytes at FBlockEnd may no longer be the original
    // tail. Each Flush writes this same copy.
    if (FTailKept || !Stream)
        return;
    const int64_t size = Stream->Size();
    if (FBlockEnd < size) {
        Stream->SetPosition(FBlockEnd);
        FTail = Stream->ReadBytes(size - FBlockEnd);
    }
    FTailKept = true;
}

void TTvResourceFile::Flush()
{
    if (!Modified || !Stream)
        return;
    KeepTail();
    TStream& s = *Stream;
    s.SetPosition(BasePos + IndexPos);
    StreamWriteLong(s, Index.Count());
    StreamWriteLong(s, 0);
    StreamWriteLong(s, 0);
    for (const auto& item : Index.FList) {
        StreamWriteLong(s, item.Posn);
        StreamWriteLong(s, item.Size);
        StreamWriteByte(s, uint8_t(item.Key.size()));
        s.WriteBytes(item.Key);
    }
    StreamWriteByte(s, Index.FDuplicates);
    // With IndexPos 52 and one item whose key has 2 bytes, the index takes 12 + 11 + 1 bytes, so
    // indexEnd is 76 and the trailer stores 84.
    int32_t indexEnd = int32_t(s.Position() - BasePos);
    s.WriteBytes("FBBL");
    StreamWriteLong(s, indexEnd + 8);
    int64_t end = s.Position();
    // What followed the block follows it again, right behind the trailer;
    // a shorter index leaves no stale bytes between them.
    s.WriteBytes(FTail);
    if (s.Size() > s.Position())
        s.SetSize(s.Position());
    FBlockEnd = end;
    // The header comes last because indexEnd is known only after the index is written.
    s.SetPosition(BasePos);
    s.WriteBytes("FBPR");
    StreamWriteLong(s, indexEnd);
    StreamWriteLong(s, IndexPos);
    s.SetPosition(end);
    Modified = false;
}

// --- string lists ---

TResStringList::TResStringList(TStream& s) : FOwned(std::make_unique<TMemoryStream>())
{
    BlockSize = StreamReadLong(s);
    if (BlockSize < 0 || BlockSize > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("rozmiar bloku tekstów %1").arg(BlockSize));
    // The texts are copied: the list may outlive the stream (the resource
    // file) it was read from.
    FOwned->WriteBytes(s.ReadBytes(BlockSize));
    FStream = FOwned.get();
    BasePos = 0;
    IndexSize = StreamReadLong(s);
    if (IndexSize < 0 || int64_t(IndexSize) * 12 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("liczba pozycji indeksu tekstów %1").arg(IndexSize));
    Index.reserve(size_t(IndexSize));
    for (int32_t i = 0; i < IndexSize; ++i) {
        TIndexEntry e;
        e.Key = StreamReadLong(s);
        e.Count = StreamReadLong(s);
        e.Offset = StreamReadLong(s);
        if (e.Count < 0 || e.Offset < 0 || e.Offset > BlockSize)
            RaiseBadStreamData(QStringLiteral("pozycja indeksu tekstów %1").arg(e.Key));
        Index.push_back(e);
    }
}

TResStringList::TResStringList(const QMap<int32_t, QString>& texts)
    : FOwned(std::make_unique<TMemoryStream>())
{
    FStream = FOwned.get();
    // The map iterates in ascending key order, so neighbours join into runs: keys 1, 2, 3, 10 give
    // a run of 3 from key 1 and a run of 1 from key 10. The 64-bit sum keeps the test valid at the
    // largest key.
    int32_t runKey = 0, runCount = 0, runOffset = 0;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (runCount > 0 && int64_t(it.key()) == int64_t(runKey) + runCount) {
            ++runCount;
        } else {
            if (runCount > 0)
                Index.push_back({runKey, runCount, runOffset});
            runKey = it.key();
            runCount = 1;
            runOffset = int32_t(FOwned->Position());
        }
        StreamWriteStr(*FOwned, it.value());
    }
    if (runCount > 0)
        Index.push_back({runKey, runCount, runOffset});
    BlockSize = int32_t(FOwned->Size());
    IndexSize = int32_t(Index.size());
}

TResStringList::~TResStringList() = default;

// Texts have no offsets of their own within a run, so those before the wanted one are skipped: key
// 3 in a run starting at 1 skips two. Each call moves FStream's position, although the method is
// const.
QString TResStringList::Get(int32_t key) const
{
    for (const auto& e : Index) {
        if (int64_t(key) < e.Key || int64_t(key) >= int64_t(e.Key) + e.Count)
            continue;
        const int64_t blockEnd = BasePos + BlockSize;
        FStream->SetPosition(BasePos + e.Offset);
        for (int64_t skip = int64_t(key) - e.Key; skip > 0; --skip) {
            StreamSkipStr(*FStream);
            if (FStream->Position() > blockEnd)
                RaiseBadStreamData(QStringLiteral("tekst %1 poza blokiem tekstów").arg(key));
        }
        QString text = StreamReadStr(*FStream);
        if (FStream->Position() > blockEnd)
            RaiseBadStreamData(QStringLiteral("tekst %1 poza blokiem tekstów").arg(key));
        return text;
    }
    return QString();
}

void TResStringList::Store(TStream& s) const
{
    // Same order as the stream constructor reads: block size, texts, entry count, entries.
    StreamWriteLong(s, BlockSize);
    FStream->SetPosition(BasePos);
    s.WriteBytes(FStream->ReadBytes(BlockSize));
    StreamWriteLong(s, IndexSize);
    for (const auto& e : Index) {
        StreamWriteLong(s, e.Key);
        StreamWriteLong(s, e.Count);
        StreamWriteLong(s, e.Offset);
    }
}

void RegisterResourceTypes()
{
    RegisterObjects();
    static std::once_flag once;
    std::call_once(once, [] { RegisterType(StreamRecOf<TResStringList>(52)); });
}

}  // namespace tv
