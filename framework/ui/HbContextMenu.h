#pragma once
// Custom items in a control's own context menu: every event of the control is
// first offered to the command, and when the control's standard context menu
// is about to show, the command adds its items to it.
//
// Ownership: THbContextMenuCustomItems holds the control weakly (a freed
// control is simply gone) and the command by reference count.

#include "framework/HbGenerics.Utils.h"
#include <QMenu>
#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

struct IHbContextMenuCommand : virtual IInterface {
    HB_INTERFACE_NAMED(IHbContextMenuCommand)
    // Every event of the control, before the control itself.
    virtual void Execute(QWidget* control, QEvent* event) = 0;
    // The control's standard menu, before it shows.
    virtual void PrepareContextMenu(QWidget* control, QMenu* menu) = 0;
};

// A chosen item of a context menu reaches its control as this event, with
// the item's command identifier (the platform's menu command message); the
// commands see it in Execute.
class THbMenuCommandEvent : public QEvent {
public:
    explicit THbMenuCommandEvent(int id) : QEvent(EventType()), FId(id) {}
    int Id() const { return FId; }
    static QEvent::Type EventType();

private:
    int FId;
};

// Adds an item that, when chosen, sends THbMenuCommandEvent(id) to control.
QAction* AddMenuCommand(QMenu* menu, QWidget* control, const QString& text, int id);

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
