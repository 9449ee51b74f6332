#pragma once
// The data of one workbook sheet: field name -> text. Keys compare
// case-sensitively; the order of first insertion is kept (it is the order of
// the attributes in the workbook file), and a field removed and set again
// moves to the end. A missing field reads as empty text.
//
// Storage is compact because a workbook holds thousands of fields per sheet:
// a sheet read from a file keeps its field names in a table shared by all
// sheets of that file (TShtFieldNames) and its values in one buffer of the
// UTF-8 read, converted when asked for; a value set later is kept on its own. Sheets own their storage; the name
// table is shared (shared_ptr) and never changes once the file is read.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

class TShtSheetReader;

// A value's UTF-8 as text. QString::fromUtf8 takes a byte-order mark at the
// start for an encoding mark and drops it; in a value it is a character
// (&#xFEFF;) and stays.
inline QString ShtUtf8Text(const char* AData, qsizetype ALength)
{
    qsizetype marks = 0;
    while (ALength - marks * 3 >= 3 && uint8_t(AData[marks * 3]) == 0xEF
           && std::memcmp(AData + marks * 3, "\xEF\xBB\xBF", 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(AData, ALength);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(AData + marks * 3, ALength - marks * 3);
}
inline QString ShtUtf8Text(const char* AData)
{
    return ShtUtf8Text(AData, qsizetype(std::strlen(AData)));
}

// Field names and values are short: copied and compared inline, not through
// a library call. (The C library's copy may use AVX-512 registers; on some
// processors each switch between that code and ours, which is plain SSE2,
// costs more than a short copy.)
inline void ShtCopyBytes(char* d, const char* s, size_t n)
{
    if (n >= 16) {
#ifdef __SSE2__
        for (size_t i = 0; i + 16 <= n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        // the last 16 bytes, overlapping what is copied already
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
#else
        std::memcpy(d, s, n);
#endif
    } else if (n >= 8) {
        uint64_t x, y;
        std::memcpy(&x, s, 8);
        std::memcpy(&y, s + n - 8, 8);
        std::memcpy(d, &x, 8);
        std::memcpy(d + n - 8, &y, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, s, 4);
        std::memcpy(&y, s + n - 4, 4);
        std::memcpy(d, &x, 4);
        std::memcpy(d + n - 4, &y, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            d[i] = s[i];
    }
}

// Compared eight bytes at a time.
inline bool ShtSameBytes(const char* a, const char* b, size_t n)
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return false;
    return true;
}

// A name at AText, with AAvailable bytes readable there, against AName of
// ALength bytes that has at least 16 readable bytes from its start: a name
// of up to 16 bytes takes one compare.
inline bool ShtSameName(const char* AText, size_t AAvailable, const char* AName, size_t ALength)
{
#ifdef __SSE2__
    if (ALength <= 16 && AAvailable >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AName));
        const unsigned equal = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        return ((equal | (0xFFFFu << ALength)) & 0xFFFFu) == 0xFFFFu;
    }
#endif
    return AAvailable >= ALength && ShtSameBytes(AText, AName, ALength);
}

// Field names of the sheets read from one file, each kept once.
class TShtFieldNames {
public:
    int Count() const { return int(FNames.size()); }
    const QString& Name(uint32_t AId) const { return FNames[AId]; }
    uint32_t Hash(uint32_t AId) const { return FHashes[AId]; }

private:
    friend class TShtSheetReader;
    std::vector<QString> FNames;
    std::vector<uint32_t> FHashes;
};

class TShtSheetData {
public:
    int Count() const { return int(FCount); }
    bool ContainsKey(const QString& AName) const { return Find(AName, NameHash(AName)) != kNone; }
    bool TryGetValue(const QString& AName, QString& AValue) const;
    // Empty text when the field is absent.
    QString Value(const QString& AName) const;
    void AddOrSetValue(const QString& AName, const QString& AValue);
    // Nothing happens when the field is absent.
    void Remove(const QString& AName);
    void Clear();
    // Room for ACount fields (a reader that knows how many come).
    void Reserve(int ACount);

    // Calls fn(name, value) for every field in order.
    template <class F>
    void ForEach(F&& fn) const
    {
        for (const Entry& e : FEntries)
            if (e.Length != kDead)
                fn(NameOf(e), ValueOf(e));
    }
    // The fields in order.
    std::vector<std::pair<QString, QString>> Items() const;

    // For a reader that looks the names of a file up once, not per sheet:
    // fn(id, name, entry) for every field in order, id the name's place in
    // SharedNames() or kOwnName for a name set later, entry for ValueAt.
    static constexpr uint32_t kOwnName = UINT32_MAX;
    const std::shared_ptr<const TShtFieldNames>& SharedNames() const { return FNames; }
    template <class F>
    void ForEachIndexed(F&& fn) const
    {
        for (uint32_t i = 0; i < uint32_t(FEntries.size()); ++i) {
            const Entry& e = FEntries[i];
            if (e.Length != kDead)
                fn(e.Name < FSharedCount ? e.Name : kOwnName, NameOf(e), i);
        }
    }
    QString ValueAt(uint32_t AEntry) const { return ValueOf(FEntries[AEntry]); }
    // The value's UTF-8 as the sheet keeps it (not NUL-terminated); false for
    // a value set later or unescaped, which is only text.
    bool BytesAt(uint32_t AEntry, const char*& AData, size_t& ALength) const
    {
        const Entry& e = FEntries[AEntry];
        if (e.Length == kOwn)
            return false;
        AData = FText.constData() + e.Value;
        ALength = e.Length;
        return true;
    }
    // The same into AOut, whose room is reused for a value in plain ASCII.
    void ValueAt(uint32_t AEntry, QString& AOut) const
    {
        const Entry& e = FEntries[AEntry];
        if (e.Length != kOwn) {
            const char* text = FText.constData() + e.Value;
            bool ascii = true;
            for (uint32_t i = 0; i < e.Length && ascii; ++i)
                ascii = uint8_t(text[i]) < 0x80;
            if (ascii) {
                AOut.resize(qsizetype(e.Length));
                QChar* out = AOut.data();
                for (uint32_t i = 0; i < e.Length; ++i)
                    out[i] = QLatin1Char(text[i]);
                return;
            }
        }
        AOut = ValueOf(e);
    }

    bool operator==(const TShtSheetData& o) const { return Items() == o.Items(); }

    // The hash the sheet files names under: FNV-1a over the UTF-16 units,
    // mixed. For an ASCII name, whose units are its bytes, HashOfFnv gives
    // it from FNV-1a over the bytes.
    static uint32_t NameHash(const QString& AName);
    static constexpr uint32_t kFnvBasis = 2166136261u, kFnvPrime = 16777619u;
    static uint32_t HashOfFnv(uint32_t AFnv)
    {
        // FNV's low bits, which pick the slot, depend only on the units' low bits: mix the high ones in
        uint32_t h = AFnv;
        h ^= h >> 16;
        h *= 0x45D9F3Bu;
        h ^= h >> 16;
        return h;
    }

private:
    friend class TShtSheetReader;
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kOwn = UINT32_MAX;       // Entry::Length: the value is FOwnValues[Value]
    static constexpr uint32_t kDead = UINT32_MAX - 1;  // Entry::Length: the field was removed

    struct Entry {
        uint32_t Hash;    // of the name
        uint32_t Name;    // below FSharedCount: a shared name; else FOwnNames[Name - FSharedCount]
        uint32_t Value;   // offset in FText, or index in FOwnValues
        uint32_t Length;  // bytes in FText, or kOwn, or kDead
    };

    const QString& NameOf(const Entry& e) const
    {
        return e.Name < FSharedCount ? FNames->Name(e.Name) : FOwnNames[e.Name - FSharedCount];
    }
    QString ValueOf(const Entry& e) const
    {
        return e.Length == kOwn ? FOwnValues[e.Value] : ShtUtf8Text(FText.constData() + e.Value, qsizetype(e.Length));
    }
    // Index of the entry with that name, kNone when absent.
    uint32_t Find(const QString& AName, uint32_t AHash) const;
    // Position in FSlots of the entry with that name, kNone when absent.
    uint32_t FindSlot(const QString& AName, uint32_t AHash) const;
    // Files entry AEntry, already counted in FCount, in the index (its name
    // must not be there yet); grows the index when it fills.
    void IndexInsert(uint32_t AEntry);
    void Place(uint32_t AEntry);
    void Rehash(size_t ASlots);
    void Compact();

    std::shared_ptr<const TShtFieldNames> FNames;
    uint32_t FSharedCount = 0;  // names of FNames this sheet may use (the table grows while a file is read)
    std::vector<QString> FOwnNames;
    QByteArray FText;  // values read from a file, UTF-8
    std::vector<QString> FOwnValues;
    std::vector<Entry> FEntries;
    // Open addressing, linear probing: entry index + 1, 0 free, kTombstone removed.
    static constexpr uint32_t kTombstone = UINT32_MAX;
    std::vector<uint32_t> FSlots;
    uint32_t FCount = 0;  // live entries
    uint32_t FUsed = 0;   // slots not free (live and tombstones)
};

using TShtSheetDataPtr = std::shared_ptr<TShtSheetData>;

// Builds the sheets of one file from UTF-8 names and values (as an XML parser
// hands them over), keeping each field name once for all of them. Names are
// told apart as text: two byte forms that read as one text (bytes that are
// no UTF-8 read as U+FFFD) are one name.
class TShtSheetReader {
public:
    TShtSheetReader();
    // The values that lie in AInput are kept where they stand: every sheet
    // shares AInput (held, never copied) and copies only the values that
    // come from elsewhere (unescaped text), each as text of its own. For a
    // reader that hands the sheets on one by one while it reads AInput.
    void ShareInput(const QByteArray& AInput);
    // Starts a sheet.
    void Begin();
    // Adds a field unless the sheet already has one of that name (the first wins).
    void Add(const char* AName, const char* AValue);
    // The same for a name and a value given by their lengths in bytes (no zero byte needed).
    void Add(const char* AName, size_t ANameLength, const char* AValue, size_t AValueLength);
    // The sheet begun last, complete.
    TShtSheetDataPtr Finish();

    // For a reader that matches names where they stand in its input: the name
    // (UTF-8) the sheet being read most likely has next, the one at this
    // position in the sheet before; false when there is none. At least 16
    // bytes are readable from AName (for ShtSameName). Valid until the next
    // call that adds.
    bool ExpectedName(const char*& AName, size_t& ALength, uint32_t& AId) const
    {
        const size_t at = FEntries.size();
        if (at >= FExpected.size())
            return false;
        const TExpected& e = FExpected[at];
        AId = e.Id;
        AName = FUtf8.data() + e.Start;
        ALength = e.Length;
        return true;
    }
    // Adds a field named by an id ExpectedName gave.
    void AddById(uint32_t AId, const char* AValue, size_t AValueLength)
    {
        // the first of two fields with one name wins
        if (FSeen[AId] == FSheetNo)
            return;
        FSeen[AId] = FSheetNo;
        if (FShared && FEntries.size() != FEntries.capacity()) {
            // a value where it stands in the shared input, as AddSlow files it
            const uintptr_t input = uintptr_t(FInput.constData()), at = uintptr_t(AValue);
            const size_t size = size_t(FInput.size());
            if (at >= input && at - input <= size && AValueLength <= size - (at - input)) {
                FEntries.push_back(
                    TShtSheetData::Entry{FNames->Hash(AId), AId, uint32_t(at - input), uint32_t(AValueLength)});
                return;
            }
        }
        if (FShared || FTextUsed + AValueLength > FTextSize || FEntries.size() == FEntries.capacity()) {
            AddSlow(AId, AValue, AValueLength);
            return;
        }
        ShtCopyBytes(FTextData + FTextUsed, AValue, AValueLength);
        FEntries.push_back(TShtSheetData::Entry{FNames->Hash(AId), AId, uint32_t(FTextUsed), uint32_t(AValueLength)});
        FTextUsed += AValueLength;
    }

private:
    void AddSlow(uint32_t AId, const char* AValue, size_t AValueLength);
    uint32_t NameId(const char* AName, size_t ALength, size_t APosition);
    void PlaceId(uint32_t AId);

    std::shared_ptr<TShtFieldNames> FNames;
    // the names as read (UTF-8), by id: start and length in FUtf8, whose
    // first FUtf8Used bytes are taken and which has 16 more behind them
    std::vector<char> FUtf8;
    size_t FUtf8Used = 0;
    std::vector<uint32_t> FUtf8Start, FUtf8Length, FUtf8Hash;
    // name as read -> id: open addressing, id + 1, 0 free
    std::vector<uint32_t> FIdSlots;
    // a name that is not ASCII, as text -> id (two byte forms may read as one text)
    QHash<QString, uint32_t> FWideIds;
    // the previous sheet's names by position (sheets repeat them): id, start and length in FUtf8
    struct TExpected {
        uint32_t Id, Start, Length;
    };
    std::vector<TExpected> FExpected;
    bool FInOrder = true;  // every field of the sheet being read so far at its place in FExpected
    std::vector<uint32_t> FSeen;              // by id: FSheetNo when the sheet being read has the name
    uint32_t FSheetNo = 0;
    // the sheet being read; at Finish its entries and text go to the sheet
    // (moved when they fill their room, the text trimmed in place) and the
    // reader starts new ones sized like them
    std::vector<TShtSheetData::Entry> FEntries;
    QByteArray FText;
    char* FTextData = nullptr;
    size_t FTextUsed = 0, FTextSize = 0;
    // the index of the previous sheet: a sheet with the same names in the same order gets a copy
    std::vector<uint32_t> FLastSlots;
    // ShareInput: the input the values point into, and the sheet's values from elsewhere
    QByteArray FInput;
    bool FShared = false;
    std::vector<QString> FOwnValues;
};
