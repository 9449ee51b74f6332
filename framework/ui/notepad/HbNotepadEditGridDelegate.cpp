/*
 * Takes over a grid's item delegate for one field's column and hands the rest to the delegate that
 * was there before. Ours decides by field name which of the two handles a cell. For its own column
 * createEditor builds an edit bound to the grid's data source, so the calls that would carry data
 * to and from the editor do nothing there.
 */
#include "framework/ui/notepad/HbNotepadEditGridDelegate.h"
#include "framework/ui/grid/DBGridEh.h"
#include <QEvent>

THbNotepadEditGridDelegate::THbNotepadEditGridDelegate(TDBGridEh* grid, const QString& fieldName,
                                                       const QString& idFieldName,
                                                       const IPtr<IHbNotepadEditPreparator>& preparator)
    : QStyledItemDelegate(grid), FGrid(grid), FPrevious(grid->itemDelegate()), FFieldName(fieldName),
      FIdFieldName(idFieldName), FPreparator(preparator)
{
    // The previous delegate was read in the initializer list, before this call; read afterwards it
    // would be this object, and paint would call itself without end.
    grid->setItemDelegate(this);
}

THbNotepadEditGridDelegate::~THbNotepadEditGridDelegate() = default;

bool THbNotepadEditGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // On FocusOut the base filter commits and closes the editor. Returning false skips that but
    // still lets the edit receive the event.
    if (object == FEditor.data() && FEditor->SelectRunning() && event->type() == QEvent::FocusOut)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

bool THbNotepadEditGridDelegate::Ours(const QModelIndex& index) const
{
    TColumnEh* c = FGrid->Column(index.column());
    return c && c->FieldName.compare(FFieldName, Qt::CaseInsensitive) == 0;
}

void THbNotepadEditGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    if (FPrevious)
        FPrevious->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

QWidget* THbNotepadEditGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const
{
    if (!Ours(index))
        return FPrevious ? FPrevious->createEditor(parent, option, index) : nullptr;
    if (!FGrid->CanEditCell(index.row(), index.column()))
        return nullptr;
    auto* edit = new THbDbNotepadEdit(parent);
    edit->setObjectName(QStringLiteral("InplaceNotepadEdit"));
    edit->setFrame(false);
    // Runs before the binding calls, so the field, id field and data source set below replace any
    // the preparator chose.
    if (FPreparator)
        FPreparator->Prepare(edit);
    edit->SetDataField(FFieldName);
    edit->SetDataFieldId(FIdFieldName);
    edit->SetDataSource(FGrid->DataSource());
    FEditor = edit;
    return edit;
}

void THbNotepadEditGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // the bound edit shows the current row itself
    if (!Ours(index) && FPrevious)
        FPrevious->setEditorData(editor, index);
}

void THbNotepadEditGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const
{
    // the bound edit has written its choice into the row already
    if (!Ours(index) && FPrevious)
        FPrevious->setModelData(editor, model, index);
}

void THbNotepadEditGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    // An own cell, or any cell once the previous delegate is gone, gets the cell's rectangle.
    if (!Ours(index) && FPrevious)
        FPrevious->updateEditorGeometry(editor, option, index);
    else
        editor->setGeometry(option.rect);
}
