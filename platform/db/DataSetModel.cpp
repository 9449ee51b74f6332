#include "platform/db/DataSetModel.h"

class TDataSetItemModel::Link : public TDataLink {
public:
    explicit Link(TDataSetItemModel* m) : FModel(m) {}

protected:
    void ActiveChanged() override { FModel->RequestReset(); }
    void LayoutChanged() override { FModel->RequestReset(); }
    void DataSetChanged() override { FModel->RequestReset(); }
    void DataSetScrolled(int) override { emit FModel->currentRowChanged(FModel->CurrentRow()); }
    void RecordChanged(TField*) override { FModel->RowChanged(); }

private:
    TDataSetItemModel* FModel;
};

TDataSetItemModel::TDataSetItemModel(QObject* parent) : QAbstractTableModel(parent), FLink(new Link(this)) {}

TDataSetItemModel::~TDataSetItemModel() = default;

void TDataSetItemModel::SetDataSource(TDataSource* source)
{
    BeginBatch();
    FLink->SetDataSource(source);
    FResetPending = true;
    EndBatch();
}

void TDataSetItemModel::EndBatch()
{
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
    int r = ds->RecNo();
    return r > 0 ? r - 1 : -1;
}

void TDataSetItemModel::Reset()
{
    FResetPending = false;
    beginResetModel();
    FColumns.clear();
    if (TDataSet* ds = FLink->DataSet(); ds && FLink->Active())
        for (TField* f : ds->FieldList())
            if (f->Visible())
                FColumns << f;
    ResettingColumns();
    endResetModel();
    emit currentRowChanged(CurrentRow());
}

void TDataSetItemModel::RowChanged()
{
    int r = CurrentRow();
    if (r >= 0 && r < rowCount() && !FColumns.isEmpty())
        emit dataChanged(index(r, 0), index(r, int(FColumns.size()) - 1));
}

int TDataSetItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FLink->Active())
        return 0;
    return FLink->DataSet()->RecordCount();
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
    // the row being edited shows its edit buffer
    bool editingThis = (ds->State() == dsEdit) && index.row() == CurrentRow();
    switch (role) {
    case Qt::DisplayRole:
        return editingThis ? f->DisplayText() : ds->RowDisplayText(index.row(), f);
    case Qt::EditRole:
        return editingThis ? f->Text() : VarToStr(ds->RowValue(index.row(), f));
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
    return QVariant(section + 1);
}
