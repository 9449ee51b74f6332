/*
 * Reports its own moves, resizes and layout changes through callbacks, and measures its content
 * from the layout, or from the children's rectangles when there is none.
 */
#include "framework/ui/binding/HbDevExpress.LayoutControl.h"
#include <QEvent>
#include <QLayout>

TdxLayoutControl::TdxLayoutControl(QWidget* parent) : QWidget(parent) {}

int TdxLayoutControl::GetContentHeight() const
{
    if (QLayout* l = layout()) {
        if (l->hasHeightForWidth())
            return l->totalHeightForWidth(width());
        return l->totalSizeHint().height();
    }
    // QRect's bottom is the last row inside: a child at 0 with height 20 has bottom 19, giving 20.
    return childrenRect().isEmpty() ? 0 : childrenRect().bottom() + 1;
}

bool TdxLayoutControl::event(QEvent* e)
{
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && OnBoundsChanged)
        OnBoundsChanged(this);
    const bool r = QWidget::event(e);
    // Qt's layout has already answered the request before the widget sees it.
    if (e->type() == QEvent::LayoutRequest && OnLayoutChanged)
        OnLayoutChanged(this);
    return r;
}
