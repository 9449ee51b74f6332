/*
 * Offers a control's events to a command object and shows a menu of its own making in place of the
 * control's. An event filter hands each event to Execute; on a context menu request it then builds
 * the standard menu for the kind of edit, lets PrepareContextMenu add items and runs the menu
 * until it closes. An item added by AddMenuCommand sends its identifier back to the control as an
 * event, which passes the same filter and so reaches Execute.
 */
#include "framework/ui/HbContextMenu.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

QEvent::Type THbMenuCommandEvent::EventType()
{
    // Registered once and kept: registerEventType gives a new number on each call, and events
    // could no longer be recognised by type.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QAction* AddMenuCommand(QMenu* menu, QWidget* control, const QString& text, int id)
{
    QAction* a = menu->addAction(text);
    a->setData(id);
    // Held weakly, so an item chosen after the control is gone sends nothing.
    QPointer<QWidget> target = control;
    QObject::connect(a, &QAction::triggered, menu, [target, id] {
        if (target) {
            THbMenuCommandEvent e(id);
            QCoreApplication::sendEvent(target, &e);
        }
    });
    return a;
}

THbContextMenuCustomItems::THbContextMenuCustomItems(QWidget* control, const IPtr<IHbContextMenuCommand>& item)
    : FControl(control), FItem(item)
{
    Subclass();
}

THbContextMenuCustomItems::~THbContextMenuCustomItems() { Restore(); }

void THbContextMenuCustomItems::Refresh()
{
    Restore();
    Subclass();
}

void THbContextMenuCustomItems::Subclass()
{
    if (FSubclassed || !FControl)
        return;
    FControl->installEventFilter(this);
    FSubclassed = true;
}

void THbContextMenuCustomItems::Restore()
{
    if (FSubclassed && FControl)
        FControl->removeEventFilter(this);
    FSubclassed = false;
}

namespace {
QMenu* StandardMenu(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->createStandardContextMenu();
    if (auto* e = qobject_cast<QTextEdit*>(control))
        return e->createStandardContextMenu();
    if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        return e->createStandardContextMenu();
    return new QMenu(control);
}
} // namespace

bool THbContextMenuCustomItems::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FControl || !FItem)
        return false;
    FItem->Execute(FControl, event);
    // With the flag cleared, a later Restore leaves the filter alone and Subclass may install it
    // again.
    if (event->type() == QEvent::Destroy) {
        FSubclassed = false;
        return false;
    }
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* ce = static_cast<QContextMenuEvent*>(event);
    std::unique_ptr<QMenu> menu(StandardMenu(FControl));
    FMenu = menu.get();
    FItem->PrepareContextMenu(FControl, menu.get());
    menu->exec(ce->globalPos());
    FMenu = nullptr;
    // The request ends here; passed on, it would make the control open its own menu as well.
    return true;
}
