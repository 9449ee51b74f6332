#pragma once
// The data of one workbook sheet: field name -> text. Keys compare
// case-sensitively; the order of first insertion is kept (it is the order of
// the attributes in the workbook file), and a field removed and set again
// moves to the end. A missing field reads as empty text.

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TShtSheetData {
public:
    int Count() const { return int(FIndex.size()); }
    bool ContainsKey(const QString& AName) const { return FIndex.contains(AName); }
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
        for (const auto& e : FEntries)
            if (e.Live)
                fn(e.Name, e.Value);
    }
    // The fields in order.
    std::vector<std::pair<QString, QString>> Items() const;

    bool operator==(const TShtSheetData& o) const { return Items() == o.Items(); }

private:
    struct Entry {
        QString Name;
        QString Value;
        bool Live = true;
    };
    void Compact();

    std::vector<Entry> FEntries;
    QHash<QString, size_t> FIndex;  // name -> position in FEntries
    size_t FDead = 0;
};

using TShtSheetDataPtr = std::shared_ptr<TShtSheetData>;
