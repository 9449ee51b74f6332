#pragma once
// The lookup edit as the in-place editor of a grid column: editing a cell of
// that field opens a lookup edit bound to the grid's data source (the cell's
// field as its text, an id field beside it), prepared by a preparator
// (notepad, key and value fields, conditions). Typing into the cell opens
// the notepad as typing into the edit does; the edit writes the chosen
// record into the current row itself. Every other column keeps the grid's
// own editor and painting.
//
// Ownership: the delegate is a Qt child of the grid it serves and lives as
// long as the grid (it is not taken out again); it holds the grid's previous
// delegate without owning it and the preparator by reference.

#include "framework/ui/notepad/HbNotepadEdit.h"
#include <QPointer>
#include <QStyledItemDelegate>

class TDBGridEh;

class THbNotepadEditGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself as the grid's delegate for the column of fieldName.
    THbNotepadEditGridDelegate(TDBGridEh* grid, const QString& fieldName, const QString& idFieldName,
                               const IPtr<IHbNotepadEditPreparator>& preparator);
    ~THbNotepadEditGridDelegate() override;

    const QString& FieldName() const { return FFieldName; }
    const QString& IdFieldName() const { return FIdFieldName; }
    // The editor open now, or nil.
    THbDbNotepadEdit* Editor() const { return FEditor.data(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // While the editor's notepad is open the editor keeps its cell: the
    // chooser taking the focus does not close it.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool Ours(const QModelIndex& index) const;
    TDBGridEh* FGrid;
    QPointer<QAbstractItemDelegate> FPrevious;
    QString FFieldName, FIdFieldName;
    IPtr<IHbNotepadEditPreparator> FPreparator;
    mutable QPointer<THbDbNotepadEdit> FEditor;
};
