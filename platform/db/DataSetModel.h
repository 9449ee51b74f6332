#pragma once
// A Qt item model over any data set, so a grid can show it: one row per
// visible record, one column per visible field, display texts through the
// fields (OnGetText included). It follows the data set through a data link
// and never moves the data set's cursor to read rows.
// A record being inserted is a row too, at the place its insert tells: it comes
// with rowsInserted, goes with rowsRemoved on cancel (or when posted out of
// the visible rows), stays as the stored row when posted in place, and moves
// with rowsMoved when posted elsewhere. Model rows and the data set's visible
// rows differ by that one row: RecordRow and ModelRow map between them.

#include "platform/db/DB.h"
#include <QAbstractTableModel>

class TDataSetItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetItemModel(QObject* parent = nullptr);
    ~TDataSetItemModel() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;
    // The field shown in a column.
    TField* ColumnField(int column) const;
    // The model row that is the data set's current record, the record being
    // inserted included (-1 when none).
    int CurrentRow() const;
    // The model row of the record being inserted (-1 when none).
    int InsertRow() const { return FInsertRow; }
    // The data set's visible row shown in a model row (-1: the record being
    // inserted, or out of range), and back.
    int RecordRow(int row) const;
    int ModelRow(int recordRow) const;

    // Changes between the two (a new data source, new columns) end in one
    // model reset at EndBatch instead of one each: views over a million rows
    // lay their rows out once. Batches nest.
    void BeginBatch() { ++FBatch; }
    void EndBatch();
    // A whole reset now, or at the end of the batch.
    void RequestReset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

protected:
    // Inside every reset, between its begin and end: descendants take their
    // columns again.
    virtual void ResettingColumns() {}

private:
    class Link;
    friend class Link;
    void Reset();
    void DataSetChanged();
    // A start, a cancel or a post of an insert told by row signals; false
    // when the change needs a reset.
    bool InsertChanged();
    // The place of the record being inserted among the data set's rows as
    // its insert told it; -1 when not inserting.
    int InsertPlace();
    void AllRowsChanged();
    void RowChanged();
    std::unique_ptr<Link> FLink;
    QList<TField*> FColumns;
    int FBatch = 0;
    bool FResetPending = false;
    int FRecords = 0;     // the data set's visible rows as last told to the views
    int FInsertRow = -1;  // the model row of the record being inserted
    int FInsertPlace = -1;  // the place the data set's insert told
};
