#include "documents/workbook/uShtSheetData.h"

bool TShtSheetData::TryGetValue(const QString& AName, QString& AValue) const
{
    auto it = FIndex.constFind(AName);
    if (it == FIndex.constEnd())
        return false;
    AValue = FEntries[*it].Value;
    return true;
}

QString TShtSheetData::Value(const QString& AName) const
{
    auto it = FIndex.constFind(AName);
    return it == FIndex.constEnd() ? QString() : FEntries[*it].Value;
}

void TShtSheetData::AddOrSetValue(const QString& AName, const QString& AValue)
{
    auto it = FIndex.find(AName);
    if (it != FIndex.end()) {
        FEntries[*it].Value = AValue;
        return;
    }
    FIndex.insert(AName, FEntries.size());
    FEntries.push_back(Entry{AName, AValue, true});
}

void TShtSheetData::Remove(const QString& AName)
{
    auto it = FIndex.find(AName);
    if (it == FIndex.end())
        return;
    Entry& e = FEntries[*it];
    e.Live = false;
    e.Name.clear();
    e.Value.clear();
    FIndex.erase(it);
    ++FDead;
    // keep removal cheap but the list from growing without bound
    if (FDead > 32 && FDead * 2 > FEntries.size())
        Compact();
}

void TShtSheetData::Clear()
{
    FEntries.clear();
    FIndex.clear();
    FDead = 0;
}

void TShtSheetData::Reserve(int ACount)
{
    FEntries.reserve(size_t(ACount));
    FIndex.reserve(ACount);
}

std::vector<std::pair<QString, QString>> TShtSheetData::Items() const
{
    std::vector<std::pair<QString, QString>> r;
    r.reserve(FIndex.size());
    ForEach([&](const QString& n, const QString& v) { r.emplace_back(n, v); });
    return r;
}

void TShtSheetData::Compact()
{
    std::vector<Entry> live;
    live.reserve(FIndex.size());
    for (auto& e : FEntries)
        if (e.Live)
            live.push_back(std::move(e));
    FEntries = std::move(live);
    FIndex.clear();
    for (size_t i = 0; i < FEntries.size(); ++i)
        FIndex.insert(FEntries[i].Name, i);
    FDead = 0;
}
