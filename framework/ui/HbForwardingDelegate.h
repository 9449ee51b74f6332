#pragma once
// A cell delegate that hands painting, sizes and editing to the grid's own
// delegate it wraps; a form's delegate derives from it and changes only what
// it does differently. Editor and help events stay QStyledItemDelegate's
// unless a derived one forwards them too.
//
// Ownership: the wrapped delegate is the grid's, not this one's; it must
// live as long as this one (the grid keeps both to its end).

#include <QStyledItemDelegate>

class THbForwardingDelegate : public QStyledItemDelegate {
public:
    THbForwardingDelegate(QAbstractItemDelegate* AInner, QObject* AParent) : QStyledItemDelegate(AParent), FInner(AInner) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        FInner->paint(APainter, AOption, AIndex);
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return FInner->sizeHint(AOption, AIndex);
    }
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return FInner->createEditor(AParent, AOption, AIndex);
    }
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override { FInner->setEditorData(AEditor, AIndex); }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        FInner->setModelData(AEditor, AModel, AIndex);
    }
    void updateEditorGeometry(QWidget* AEditor, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        FInner->updateEditorGeometry(AEditor, AOption, AIndex);
    }

protected:
    QAbstractItemDelegate* Inner() const { return FInner; }

private:
    QAbstractItemDelegate* FInner;
};
