/*
 * Adds, copies, clears and searches the actions of a QMenu. Values with no QAction member of their
 * own are kept as dynamic properties, written by the setters and read back through IntProperty;
 * the copy and search routines use the same accessors. A copied item also keeps a child object,
 * found again through PropForward, that carries the connection passing its trigger on to the
 * source.
 */
#include "framework/ui/HbMenus.h"
#include <QPointer>
#include <QVariant>

namespace {
const char* const PropTag = "HbMenuItemTag";
const char* const PropGroupIndex = "HbMenuItemGroupIndex";
const char* const PropHelpContext = "HbMenuItemHelpContext";
const char* const PropImageIndex = "HbMenuItemImageIndex";
const char* const PropForward = "HbMenuItemForward";

// Falls back to absent only when the property was never set, so an action without an image index
// reads -1 while one given index 0 reads 0.
qint64 IntProperty(const QAction* item, const char* name, qint64 absent)
{
    const QVariant v = item->property(name);
    return v.isValid() ? v.toLongLong() : absent;
}
} // namespace

intptr_t MenuItemTag(const QAction* item) { return intptr_t(IntProperty(item, PropTag, 0)); }
void SetMenuItemTag(QAction* item, intptr_t tag) { item->setProperty(PropTag, qint64(tag)); }
int MenuItemGroupIndex(const QAction* item) { return int(IntProperty(item, PropGroupIndex, 0)); }
void SetMenuItemGroupIndex(QAction* item, int groupIndex) { item->setProperty(PropGroupIndex, groupIndex); }
int MenuItemHelpContext(const QAction* item) { return int(IntProperty(item, PropHelpContext, 0)); }
void SetMenuItemHelpContext(QAction* item, int helpContext) { item->setProperty(PropHelpContext, helpContext); }
int MenuItemImageIndex(const QAction* item) { return int(IntProperty(item, PropImageIndex, -1)); }
void SetMenuItemImageIndex(QAction* item, int imageIndex) { item->setProperty(PropImageIndex, imageIndex); }

QAction* MenuItemAdd(QMenu* parent, const QString& caption, const QString& hint)
{
    auto* item = new QAction(caption, parent);
    item->setToolTip(hint);
    item->setStatusTip(hint);
    parent->addAction(item);
    return item;
}

QAction* MenuItemAddAction(QMenu* parent, QAction* action)
{
    parent->addAction(action);
    return action;
}

QAction* MenuItemAddSeparator(QMenu* parent) { return parent->addSeparator(); }

void MenuItemClear(QMenu* parent)
{
    // The loop runs over a copy, because removeAction changes the menu's own list.
    const QList<QAction*> items = parent->actions();
    for (QAction* item : items) {
        parent->removeAction(item);
        QObject* owner = item->parent();
        // Without the null test, an action with no parent in a menu with no parent would match
        // null to null and be deleted.
        if (owner && (owner == parent || owner == parent->parent()))
            delete item;
    }
}

// The tag is not copied, so MenuItemFindByTag still finds target under its own tag.
void MenuItemAssign(QAction* target, QAction* source)
{
    if (!target || !source || target == source)
        return;
    target->setCheckable(source->isCheckable());
    target->setIcon(source->icon());
    target->setSeparator(source->isSeparator());
    target->setText(source->text());
    target->setChecked(source->isChecked());
    // Both actions now share one QMenu; setMenu takes no ownership, so the sub-menu stays with its
    // present owner.
    target->setMenu(source->menu());
    target->setEnabled(source->isEnabled());
    SetMenuItemGroupIndex(target, MenuItemGroupIndex(source));
    SetMenuItemHelpContext(target, MenuItemHelpContext(source));
    target->setToolTip(source->toolTip());
    target->setStatusTip(source->statusTip());
    SetMenuItemImageIndex(target, MenuItemImageIndex(source));
    target->setShortcut(source->shortcut());
    target->setVisible(source->isVisible());
    // One forwarding connection, replaced by a later assignment.
    if (auto* old = target->property(PropForward).value<QObject*>())
        delete old;
    // The context object ties the connection to its own life: deleting it disconnects, and as a
    // child it goes with target. The QPointer turns a trigger after the source's deletion into a
    // no-op.
    auto* forward = new QObject(target);
    QObject::connect(target, &QAction::triggered, forward, [source = QPointer<QAction>(source)] {
        if (source)
            source->trigger();
    });
    target->setProperty(PropForward, QVariant::fromValue<QObject*>(forward));
}

QAction* MenuItemFindChecked(const QMenu* parent, int groupIndex)
{
    for (QAction* item : parent->actions())
        if (MenuItemGroupIndex(item) == groupIndex && item->isChecked())
            return item;
    return nullptr;
}

QAction* MenuItemFindByTag(const QMenu* parent, intptr_t tag, int groupIndex)
{
    // An action that was never tagged reads as tag 0, so a search for 0 also matches untagged
    // items and separators.
    for (QAction* item : parent->actions())
        if (MenuItemTag(item) == tag && (groupIndex < 0 || MenuItemGroupIndex(item) == groupIndex))
            return item;
    return nullptr;
}
