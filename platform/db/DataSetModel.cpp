/*
 * Presents a data set's rows to Qt views, with one extra row while a record is being inserted.
 * Events reach the nested link, which hands them to the model; a change in the rows is then told
 * as a row insert, removal or move, or falls back to a full reset, which a batch holds until its
 * outermost end. FRecords and FInsertRow describe the layout the views know, so they change
 * between Qt's begin and end signals, except when a post leaves the row where it was.
 */
#include "platform/db/DataSetModel.h"
#include <algorithm>

class TDataSetItemModel::Link : public TDataLink {
public:
    explicit Link(TDataSetItemModel* m) : FModel(m) {}

protected:
    void DataEvent(TDataEvent event, intptr_t info) override
    {
        // the change an insert sends carries the new row's place + 1
        if (event == deDataSetChange && info > 0 && DataSet() && DataSet()->State() == dsInsert)
            FModel->FInsertPlace = int(info - 1);
        TDataLink::DataEvent(event, info);
    }
    void ActiveChanged() override { FModel->RequestReset(); }
    void LayoutChanged() override { FModel->RequestReset(); }
    void DataSetChanged() override { FModel->DataSetChanged(); }
    void DataSetScrolled(int) override
    {
        // a scroll over rows the views do not know yet takes them first
        if (TDataSet* ds = DataSet(); ds && ds->RecordCount() != FModel->FRecords)
            FModel->RequestReset();
        else
            emit FModel->currentRowChanged(FModel->CurrentRow());
    }
    void RecordChanged(TField*) override { FModel->RowChanged(); }

private:
    TDataSetItemModel* FModel;
};

TDataSetItemModel::TDataSetItemModel(QObject* parent) : QAbstractTableModel(parent), FLink(new Link(this)) {}

// Defined here, where Link is a complete type, as the unique_ptr needs it to delete the link.
TDataSetItemModel::~TDataSetItemModel() = default;

void TDataSetItemModel::SetDataSource(TDataSource* source)
{
    BeginBatch();
    FLink->SetDataSource(source);
    // Forces one reset at the end even if changing the source raised no event.
    FResetPending = true;
    EndBatch();
}

void TDataSetItemModel::EndBatch()
{
    // The check for a positive count absorbs an EndBatch without a BeginBatch, and only the
    // outermost end resets.
    if (FBatch > 0 && --FBatch == 0 && FResetPending)
        Reset();
}

void TDataSetItemModel::RequestReset()
{
    if (FBatch > 0)
        FResetPending = true;
    else
        Reset();
}

TDataSource* TDataSetItemModel::DataSource() const { return FLink->DataSource(); }

TField* TDataSetItemModel::ColumnField(int column) const { return FColumns.value(column); }

int TDataSetItemModel::CurrentRow() const
{
    TDataSet* ds = FLink->DataSet();
    if (!ds || !FLink->Active())
        return -1;
    // Uses the row the views were told, not the insert's raw place, so the answer fits their
    // layout.
    if (FInsertRow >= 0 && ds->State() == dsInsert)
        return FInsertRow;
    int r = ds->RecNo();
    return r > 0 ? ModelRow(r - 1) : -1;
}

int TDataSetItemModel::RecordRow(int row) const
{
    if (row < 0 || row == FInsertRow)
        return -1;
    // With the insert row at 2 and five records, model row 3 is record row 2 and model row 6
    // becomes 5, which is out of range.
    if (FInsertRow >= 0 && row > FInsertRow)
        --row;
    return row < FRecords ? row : -1;
}

int TDataSetItemModel::ModelRow(int recordRow) const
{
    if (recordRow < 0)
        return -1;
    return FInsertRow >= 0 && recordRow >= FInsertRow ? recordRow + 1 : recordRow;
}

int TDataSetItemModel::InsertPlace()
{
    TDataSet* ds = FLink->DataSet();
    // Forgets the place once the insert is over, so a later insert cannot pick up an old one. It
    // also makes the return below stop at -1 before it uses a null data set.
    if (!ds || !FLink->Active() || ds->State() != dsInsert)
        FInsertPlace = -1;
    // an insert begun before this model followed the data set is not shown
    return FInsertPlace < 0 ? -1 : std::clamp(FInsertPlace, 0, ds->RecordCount());
}

void TDataSetItemModel::DataSetChanged()
{
    // The order matters: InsertChanged sends row signals itself, so it must not run while a reset
    // is due anyway.
    if (FBatch > 0 || FResetPending || !InsertChanged())
        RequestReset();
}

bool TDataSetItemModel::InsertChanged()
{
    TDataSet* ds = FLink->DataSet();
    if (!ds || !FLink->Active())
        return false;
    const int records = ds->RecordCount();
    const int insertAt = InsertPlace();
    if (FInsertRow < 0) {
        // Without an insert, or with a record count that also changed, one inserted row would not
        // describe the difference.
        if (insertAt < 0 || records != FRecords)
            return false;
        beginInsertRows(QModelIndex(), insertAt, insertAt);
        FInsertRow = insertAt;
        endInsertRows();
    } else if (insertAt >= 0) {
        // still inserting (an event of the new record's own)
        if (insertAt != FInsertRow || records != FRecords)
            return false;
    } else if (records == FRecords) {
        // cancelled, or posted where the visible rows do not show it
        beginRemoveRows(QModelIndex(), FInsertRow, FInsertRow);
        FInsertRow = -1;
        endRemoveRows();
    } else if (records == FRecords + 1 && ds->RecNo() > 0) {
        // posted: it is the current row now, in its place or elsewhere
        const int at = ds->RecNo() - 1;
        const int from = FInsertRow;
        if (at != from) {
            // Qt wants the destination as the row to move in front of, counted before the move:
            // from 2 to 4 passes 5, while from 4 to 2 passes 2. On refusal the fields are still
            // untouched, so the caller can reset.
            if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), at > from ? at + 1 : at))
                return false;
            FInsertRow = -1;
            FRecords = records;
            endMoveRows();
        } else {
            // No row signal is needed: the insert row becomes a stored record and the row total
            // stays the same.
            FInsertRow = -1;
            FRecords = records;
        }
    } else {
        return false;
    }
    // the other rows may have changed as well (a batch of changes ends in one event)
    AllRowsChanged();
    emit currentRowChanged(CurrentRow());
    return true;
}

void TDataSetItemModel::AllRowsChanged()
{
    if (const int rows = rowCount(); rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void TDataSetItemModel::Reset()
{
    FResetPending = false;
    beginResetModel();
    FColumns.clear();
    FRecords = 0;
    FInsertRow = -1;
    if (TDataSet* ds = FLink->DataSet(); ds && FLink->Active()) {
        FRecords = ds->RecordCount();
        FInsertRow = InsertPlace();
    }
    if (TDataSet* ds = FLink->DataSet(); ds && FLink->Active())
        for (TField* f : ds->FieldList())
            if (f->Visible())
                FColumns << f;
    // Runs after the columns are filled, so descendants can already look them up.
    ResettingColumns();
    endResetModel();
    emit currentRowChanged(CurrentRow());
}

void TDataSetItemModel::RowChanged()
{
    int r = CurrentRow();
    // The data set may be ahead of FRecords, so the current row can lie beyond what the views
    // know.
    if (r >= 0 && r < rowCount() && !FColumns.isEmpty())
        emit dataChanged(index(r, 0), index(r, int(FColumns.size()) - 1));
}

int TDataSetItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FLink->Active())
        return 0;
    return FRecords + (FInsertRow >= 0 ? 1 : 0);
}

int TDataSetItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataSetItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !FLink->Active())
        return QVariant();
    TField* f = FColumns.value(index.column());
    if (!f)
        return QVariant();
    TDataSet* ds = FLink->DataSet();
    // the row being edited or inserted shows its edit buffer
    const int record = RecordRow(index.row());
    // During an insert CurrentRow returns the insert row, so that row, which has no record row, is
    // read from the edit buffer.
    bool editingThis = (ds->State() == dsEdit || ds->State() == dsInsert) && index.row() == CurrentRow();
    switch (role) {
    case Qt::DisplayRole:
        return editingThis ? f->DisplayText() : ds->RowDisplayText(record, f);
    case Qt::EditRole:
        return editingThis ? f->Text() : VarToStr(ds->RowValue(record, f));
    case Qt::TextAlignmentRole:
        switch (f->Alignment()) {
        case taRightJustify: return int(Qt::AlignRight | Qt::AlignVCenter);
        case taCenter: return int(Qt::AlignCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

QVariant TDataSetItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        TField* f = FColumns.value(section);
        return f ? QVariant(f->DisplayLabel()) : QVariant();
    }
    // Numbers model rows, so records below an insert row show one more than their record number.
    return QVariant(section + 1);
}
