#pragma once
// Custom items in a control's own context menu: every event of the control is
// first offered to the command, and when the control's standard context menu
// is about to show, the command adds its items to it.
//
// Ownership: THbContextMenuCustomItems holds the control weakly (a freed
// control is simply gone) and the command by reference count.

#include "framework/HbGenerics.Utils.h"
#include <QMenu>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

struct IHbContextMenuCommand : virtual IInterface {
    HB_INTERFACE_NAMED(IHbContextMenuCommand)
    // Every event of the control, before the control itself.
    virtual void Execute(QWidget* control, QEvent* event) = 0;
    // The control's standard menu, before it shows.
    virtual void PrepareContextMenu(QWidget* control, QMenu* menu) = 0;
};

class THbContextMenuCustomItems : public QObject {
    Q_OBJECT
public:
    THbContextMenuCustomItems(QWidget* control, const IPtr<IHbContextMenuCommand>& item);
    ~THbContextMenuCustomItems() override;
    // Hooks the control again (after its window was recreated).
    void Refresh();
    // The menu shown last (tests look at it); null when none is open.
    QMenu* CurrentMenu() const { return FMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Subclass();
    void Restore();
    QPointer<QWidget> FControl;
    IPtr<IHbContextMenuCommand> FItem;
    bool FSubclassed = false;
    QPointer<QMenu> FMenu;
};
