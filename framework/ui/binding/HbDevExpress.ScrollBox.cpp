#include "framework/ui/binding/HbDevExpress.ScrollBox.h"
#include "framework/ui/binding/HbDevExpress.LayoutControl.h"
#include <QApplication>

TcxScrollBox::TcxScrollBox(QWidget* parent) : QScrollArea(parent)
{
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TcxScrollBox::~TcxScrollBox()
{
    disconnect(FFocusConnection);
}

void TcxScrollBox::FocusChanged(QWidget* now)
{
    // Any focus change, not only tabbing (Qt's own scroll area reacts to tabbing only).
    if (!now || !widget() || !widget()->isAncestorOf(now) || dynamic_cast<TdxLayoutControl*>(now))
        return;
    ensureWidgetVisible(now);
}

bool TcxScrollBox::focusNextPrevChild(bool next)
{
    // Qt's scroll area would scroll the new focus into view, a layout control too.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    if (QWidget* fw = focusWidget(); fw && !dynamic_cast<TdxLayoutControl*>(fw))
        ensureWidgetVisible(fw);
    return true;
}
