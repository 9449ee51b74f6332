#pragma once
// A Qt item model over any data set, so a grid can show it: one row per
// visible record, one column per visible field, display texts through the
// fields (OnGetText included). It follows the data set through a data link
// and never moves the data set's cursor to read rows.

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
    // The visible row that is the data set's current record (-1 when none).
    int CurrentRow() const;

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
    void RowChanged();
    std::unique_ptr<Link> FLink;
    QList<TField*> FColumns;
    int FBatch = 0;
    bool FResetPending = false;
};
