#include "documents/workbook/uShtSheetData.h"
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The ASCII field names of the files read, each kept once for the process's
// life: a file of one kind names the same few hundred fields at every open,
// and a name taken from here is a copy with no allocation and no reference
// counting (its text is never freed). Bounded: past the bound a name is a
// text of its own, as before.
class TAsciiNames {
public:
    QString Get(const char* AName, size_t ALength, uint32_t AFnv)
    {
        std::lock_guard<std::mutex> g(FLock);
        if (FSlots.empty())
            FSlots.assign(4096, nullptr);
        const size_t mask = FSlots.size() - 1;
        size_t i = AFnv & mask;
        for (; FSlots[i]; i = (i + 1) & mask) {
            const TName& n = *FSlots[i];
            if (n.Fnv == AFnv && size_t(n.Text.size()) == ALength && SameAscii(n.Text, AName, ALength))
                return n.Text;
        }
        if (FCount >= kMaxNames || ALength > kMaxLength)
            return QString::fromLatin1(AName, qsizetype(ALength));
        auto* chars = new char16_t[ALength ? ALength : 1];
        for (size_t k = 0; k < ALength; ++k)
            chars[k] = char16_t(uint8_t(AName[k]));
        auto* name = new TName{AFnv, QString::fromRawData(reinterpret_cast<const QChar*>(chars), qsizetype(ALength))};
        FSlots[i] = name;
        // at most half of the slots taken
        if (++FCount * 2 > FSlots.size()) {
            std::vector<TName*> old(FSlots.size() * 2, nullptr);
            old.swap(FSlots);
            const size_t m = FSlots.size() - 1;
            for (TName* n : old) {
                if (!n)
                    continue;
                size_t k = n->Fnv & m;
                while (FSlots[k])
                    k = (k + 1) & m;
                FSlots[k] = n;
            }
        }
        return name->Text;
    }

private:
    struct TName {
        uint32_t Fnv;
        QString Text;  // raw data, never freed: copies point into it
    };
    static bool SameAscii(const QString& AText, const char* AName, size_t ALength)
    {
        const QChar* t = AText.constData();
        for (size_t k = 0; k < ALength; ++k)
            if (t[k].unicode() != uint8_t(AName[k]))
                return false;
        return true;
    }
    static constexpr size_t kMaxNames = 65536, kMaxLength = 256;
    std::mutex FLock;
    std::vector<TName*> FSlots;  // open addressing by FNV-1a of the bytes
    size_t FCount = 0;
};

TAsciiNames& AsciiNames()
{
    static auto* names = new TAsciiNames;  // never freed: names point into it
    return *names;
}

}  // namespace

// ---------------------------------------------------------------- TShtSheetData

uint32_t TShtSheetData::NameHash(const QString& AName)
{
    uint32_t h = kFnvBasis;
    for (const QChar c : AName)
        h = (h ^ c.unicode()) * kFnvPrime;
    return HashOfFnv(h);
}

uint32_t TShtSheetData::FindSlot(const QString& AName, uint32_t AHash) const
{
    if (FSlots.empty())
        return kNone;
    const size_t mask = FSlots.size() - 1;
    for (size_t i = AHash & mask;; i = (i + 1) & mask) {
        const uint32_t s = FSlots[i];
        if (s == 0)
            return kNone;
        if (s != kTombstone) {
            const Entry& e = FEntries[s - 1];
            if (e.Hash == AHash && NameOf(e) == AName)
                return uint32_t(i);
        }
    }
}

uint32_t TShtSheetData::Find(const QString& AName, uint32_t AHash) const
{
    const uint32_t slot = FindSlot(AName, AHash);
    return slot == kNone ? kNone : FSlots[slot] - 1;
}

void TShtSheetData::Rehash(size_t ASlots)
{
    size_t n = 16;
    while (n < ASlots)
        n *= 2;
    FSlots.assign(n, 0);
    FUsed = 0;
    for (uint32_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Length != kDead)
            Place(i);
}

void TShtSheetData::Place(uint32_t AEntry)
{
    const size_t mask = FSlots.size() - 1;
    size_t i = FEntries[AEntry].Hash & mask;
    while (FSlots[i] != 0)
        i = (i + 1) & mask;
    FSlots[i] = AEntry + 1;
    ++FUsed;
}

void TShtSheetData::IndexInsert(uint32_t AEntry)
{
    // at most three quarters of the slots taken (tombstones count), so a probe ends soon
    if ((size_t(FUsed) + 1) * 4 > FSlots.size() * 3)
        Rehash(size_t(FCount) * 2);  // files every live entry, this one too
    else
        Place(AEntry);
}

bool TShtSheetData::TryGetValue(const QString& AName, QString& AValue) const
{
    const uint32_t i = Find(AName, NameHash(AName));
    if (i == kNone)
        return false;
    AValue = ValueOf(FEntries[i]);
    return true;
}

QString TShtSheetData::Value(const QString& AName) const
{
    const uint32_t i = Find(AName, NameHash(AName));
    return i == kNone ? QString() : ValueOf(FEntries[i]);
}

void TShtSheetData::AddOrSetValue(const QString& AName, const QString& AValue)
{
    const uint32_t hash = NameHash(AName);
    const uint32_t i = Find(AName, hash);
    if (i != kNone) {
        Entry& e = FEntries[i];
        if (e.Length == kOwn) {
            FOwnValues[e.Value] = AValue;
        } else {
            e.Value = uint32_t(FOwnValues.size());
            e.Length = kOwn;
            FOwnValues.push_back(AValue);
        }
        return;
    }
    FEntries.push_back(Entry{hash, FSharedCount + uint32_t(FOwnNames.size()), uint32_t(FOwnValues.size()), kOwn});
    FOwnNames.push_back(AName);
    FOwnValues.push_back(AValue);
    ++FCount;
    IndexInsert(uint32_t(FEntries.size() - 1));
}

void TShtSheetData::Remove(const QString& AName)
{
    const uint32_t slot = FindSlot(AName, NameHash(AName));
    if (slot == kNone)
        return;
    Entry& e = FEntries[FSlots[slot] - 1];
    FSlots[slot] = kTombstone;
    if (e.Name >= FSharedCount)
        FOwnNames[e.Name - FSharedCount] = QString();
    if (e.Length == kOwn)
        FOwnValues[e.Value] = QString();
    e.Length = kDead;
    --FCount;
    // keep removal cheap but the lists from growing without bound
    const size_t dead = FEntries.size() - FCount;
    if (dead > 32 && dead * 2 > FEntries.size())
        Compact();
}

void TShtSheetData::Clear()
{
    *this = TShtSheetData();
}

void TShtSheetData::Reserve(int ACount)
{
    if (ACount <= 0)
        return;
    FEntries.reserve(size_t(ACount));
    if (size_t(ACount) * 4 > FSlots.size() * 3)
        Rehash(size_t(ACount) * 4 / 3 + 1);
}

std::vector<std::pair<QString, QString>> TShtSheetData::Items() const
{
    std::vector<std::pair<QString, QString>> r;
    r.reserve(FCount);
    ForEach([&](const QString& n, const QString& v) { r.emplace_back(n, v); });
    return r;
}

void TShtSheetData::Compact()
{
    std::vector<Entry> live;
    std::vector<QString> ownNames, ownValues;
    live.reserve(FCount);
    for (const Entry& e : FEntries) {
        if (e.Length == kDead)
            continue;
        Entry n = e;
        if (e.Name >= FSharedCount) {
            n.Name = FSharedCount + uint32_t(ownNames.size());
            ownNames.push_back(std::move(FOwnNames[e.Name - FSharedCount]));
        }
        if (e.Length == kOwn) {
            n.Value = uint32_t(ownValues.size());
            ownValues.push_back(std::move(FOwnValues[e.Value]));
        }
        live.push_back(n);
    }
    FEntries = std::move(live);
    FOwnNames = std::move(ownNames);
    FOwnValues = std::move(ownValues);
    Rehash(size_t(FCount) * 2);
}

// ---------------------------------------------------------------- TShtSheetReader

TShtSheetReader::TShtSheetReader() : FNames(std::make_shared<TShtFieldNames>()) {}

void TShtSheetReader::ShareInput(const QByteArray& AInput)
{
    FInput = AInput;
    FShared = true;
}

void TShtSheetReader::Begin()
{
    ++FSheetNo;
    FInOrder = true;
    FEntries.clear();
    FOwnValues.clear();
    FTextUsed = 0;
}

uint32_t TShtSheetReader::NameId(const char* AName, size_t ALength, size_t APosition)
{
    // the sheets of a file mostly list the same fields in the same order
    if (APosition < FExpected.size()) {
        const TExpected& e = FExpected[APosition];
        if (e.Length == ALength && ShtSameName(AName, ALength, FUtf8.data() + e.Start, ALength))
            return e.Id;
    }
    // FNV-1a over the bytes
    uint32_t hash = TShtSheetData::kFnvBasis;
    uint8_t high = 0;
    for (size_t i = 0; i < ALength; ++i) {
        high |= uint8_t(AName[i]);
        hash = (hash ^ uint8_t(AName[i])) * TShtSheetData::kFnvPrime;
    }
    if (!FIdSlots.empty()) {
        const size_t mask = FIdSlots.size() - 1;
        for (size_t i = hash & mask; FIdSlots[i] != 0; i = (i + 1) & mask) {
            const uint32_t id = FIdSlots[i] - 1;
            if (FUtf8Hash[id] == hash && FUtf8Length[id] == ALength
                && std::memcmp(FUtf8.data() + FUtf8Start[id], AName, ALength) == 0)
                return id;
        }
    }
    QString wide;
    if (high >= 0x80) {
        // bytes that are no UTF-8 read as U+FFFD, so names apart as bytes may
        // read alike: they are one name, whose first field wins
        wide = QString::fromUtf8(AName, qsizetype(ALength));
        if (const auto it = FWideIds.constFind(wide); it != FWideIds.cend())
            return *it;
    }
    const uint32_t id = uint32_t(FUtf8Start.size());
    FUtf8Start.push_back(uint32_t(FUtf8Used));
    FUtf8Length.push_back(uint32_t(ALength));
    FUtf8Hash.push_back(hash);
    // 16 bytes stay readable behind the last name (ExpectedName)
    if (FUtf8.size() - FUtf8Used < ALength + 16)
        FUtf8.resize(std::max(FUtf8Used + ALength + 16, FUtf8.size() * 2 + 1024));
    ShtCopyBytes(FUtf8.data() + FUtf8Used, AName, ALength);
    FUtf8Used += ALength;
    if (high < 0x80) {
        // an ASCII name: its bytes are its UTF-16 units, so the sheet's hash follows from the one above
        FNames->FNames.push_back(AsciiNames().Get(AName, ALength, hash));
        FNames->FHashes.push_back(TShtSheetData::HashOfFnv(hash));
    } else {
        FWideIds.insert(wide, id);
        FNames->FNames.push_back(std::move(wide));
        FNames->FHashes.push_back(TShtSheetData::NameHash(FNames->FNames.back()));
    }
    FSeen.push_back(0);
    // at most half of the slots taken
    if ((size_t(id) + 1) * 2 > FIdSlots.size()) {
        FIdSlots.assign(std::max<size_t>(1024, FIdSlots.size() * 2), 0);
        for (uint32_t i = 0; i < id; ++i)
            PlaceId(i);
    }
    PlaceId(id);
    return id;
}

void TShtSheetReader::PlaceId(uint32_t AId)
{
    const size_t mask = FIdSlots.size() - 1;
    size_t i = FUtf8Hash[AId] & mask;
    while (FIdSlots[i] != 0)
        i = (i + 1) & mask;
    FIdSlots[i] = AId + 1;
}

void TShtSheetReader::Add(const char* AName, const char* AValue)
{
    Add(AName, std::strlen(AName), AValue, std::strlen(AValue));
}

void TShtSheetReader::Add(const char* AName, size_t ANameLength, const char* AValue, size_t AValueLength)
{
    const size_t at = FEntries.size();
    const uint32_t id = NameId(AName, ANameLength, at);
    if (at >= FExpected.size() || FExpected[at].Id != id)
        FInOrder = false;
    AddById(id, AValue, AValueLength);
}

void TShtSheetReader::AddSlow(uint32_t AId, const char* AValue, size_t AValueLength)
{
    const uint32_t id = AId;
    const size_t n = AValueLength;
    if (FShared) {
        // offsets are 32 bits: the input is smaller (its reader's limit)
        const uintptr_t input = uintptr_t(FInput.constData()), at = uintptr_t(AValue);
        const size_t size = size_t(FInput.size());
        if (at >= input && at - input <= size && n <= size - (at - input)) {
            FEntries.push_back(TShtSheetData::Entry{FNames->Hash(id), id, uint32_t(at - input), uint32_t(n)});
        } else {
            FEntries.push_back(TShtSheetData::Entry{FNames->Hash(id), id, uint32_t(FOwnValues.size()), TShtSheetData::kOwn});
            FOwnValues.push_back(ShtUtf8Text(AValue, qsizetype(n)));
        }
        return;
    }
    if (FTextUsed + n > FTextSize) {
        const size_t size = std::max(FTextUsed + n, FTextSize * 2 + 4096);
        FText.resize(qsizetype(size));
        FTextData = FText.data();
        FTextSize = size;
    }
    ShtCopyBytes(FTextData + FTextUsed, AValue, n);
    FEntries.push_back(TShtSheetData::Entry{FNames->Hash(id), id, uint32_t(FTextUsed), uint32_t(n)});
    FTextUsed += n;
}

TShtSheetDataPtr TShtSheetReader::Finish()
{
    auto sheet = std::make_shared<TShtSheetData>();
    TShtSheetData& d = *sheet;
    d.FNames = FNames;
    d.FSharedCount = uint32_t(FNames->Count());
    if (FShared) {
        d.FText = FInput;
        d.FOwnValues = std::move(FOwnValues);
        FOwnValues.clear();
    } else if (FTextUsed) {
        // the buffer goes to the sheet, its unused end back to the heap without a copy
        FText.resize(qsizetype(FTextUsed));
        FText.squeeze();
        d.FText = std::move(FText);
        // the next sheet of the file is most likely as long
        FTextSize = FTextUsed + FTextUsed / 8 + 256;
        FText = QByteArray();
        FText.resize(qsizetype(FTextSize));
        FTextData = FText.data();
    }
    const size_t count = FEntries.size();
    // the same names in the same order as the sheet before file into the same slots
    const bool sameOrder = FInOrder && FExpected.size() == count;
    if (!sameOrder) {
        FExpected.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t id = FEntries[i].Name;
            FExpected[i] = TExpected{id, FUtf8Start[id], FUtf8Length[id]};
        }
    }
    if (FEntries.capacity() - count <= count / 4) {
        d.FEntries = std::move(FEntries);
        FEntries = std::vector<TShtSheetData::Entry>();
        FEntries.reserve(count);
    } else {
        d.FEntries = FEntries;
    }
    d.FCount = uint32_t(count);
    if (sameOrder && !FLastSlots.empty()) {
        d.FSlots = FLastSlots;
        d.FUsed = d.FCount;
    } else {
        d.Rehash(count * 4 / 3 + 1);
        FLastSlots = d.FSlots;
    }
    return sheet;
}
