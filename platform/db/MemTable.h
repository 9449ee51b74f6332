#pragma once
// In-memory table: rows kept by the data set itself, local indexes
// (IndexFieldNames of TDataSet), ranges over
// the index, clones sharing the rows, and storage to streams and files in the
// documented XML form of docs/formats/memtable.md.

#include "platform/db/DB.h"
#include "platform/rtl/Streams.h"

// The resource options of a memory table the programs use: a table kept in
// a file of its own (the documented XML form).
struct TMemTableResourceOptions {
    // Opening loads the file (structure and rows) when it exists; closing
    // saves the rows into it again (atomically).
    bool Persistent = false;
    QString PersistentFileName;
};

class TMemTable : public TDataSet {
    HB_CLASS(TMemTable, TDataSet)
public:
    explicit TMemTable(TComponent* owner = nullptr);
    ~TMemTable() override;

    TMemTableResourceOptions& ResourceOptions() { return FResourceOptions; }
    const TMemTableResourceOptions& ResourceOptions() const { return FResourceOptions; }

    // Creates the table from FieldDefs (or from the persistent fields when
    // there are no definitions) and opens it empty.
    void CreateDataSet();
    // Removes every row (stays open).
    void EmptyDataSet();
    // Copies structure (when closed or empty of fields) and all visible rows of source.
    void CopyDataSet(TDataSet* source, bool withStructure = true);
    // Shares the rows of source (open memory table): changes made through
    // either are seen by both.
    void CloneCursor(TMemTable* source);

    // Range over the leading index fields: rows whose keys lie between
    // start and end (inclusive; fewer values than index fields compare a prefix).
    void SetRange(const QList<Variant>& startValues, const QList<Variant>& endValues);
    void CancelRange();
    bool IsRanged() const { return FRanged; }

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool RecordInRange(const TRecordBuffer& record) const override;
    bool RangeView(QVector<TRecordPtr>& view) override;

private:
    // Parses the stored form; raises EDatabaseError and changes nothing on bad data.
    static void ParseStored(const QByteArray& data, TFieldDefs& defs, std::shared_ptr<TRowStore>& store);
    void WriteStored(TStream& stream) const;
    TMemTableResourceOptions FResourceOptions;
    bool FRanged = false;
    QList<Variant> FRangeStart, FRangeEnd;
    std::shared_ptr<TRowStore> FPendingStore;  // rows loaded or cloned before open
    // All rows in index order, kept while the rows do not change, so that a
    // range (a detail's rows of one master row) is found by binary search.
    // Made only when ranges were set over unchanged rows about log2(rows)
    // times: while rows are being added a range is cheaper found by testing
    // each row.
    QVector<TRecordPtr> FSortedAll;
    const TRowStore* FSortedStore = nullptr;
    int FSortedVersion = -1;
    int FRangeVersion = -1;
    int FRangeScans = 0;   // ranges tested row by row over FRangeVersion
    QString FSortedIndex;
    // Where the last range found in FSortedAll ended: a report walking its
    // master rows in order asks next for the rows from there on.
    qsizetype FRangeHint = -1;
};
