#pragma once
// The routines that add, copy, clear and find the items of a menu. A menu is
// a QMenu and its items are its QActions (a sub-menu is an action with a
// menu). What Qt's actions lack of the platform's menu items is kept as
// properties of the action: the tag, the group index, the help context and
// the image index (MenuItemTag and the others below).
//
// Ownership: an item is owned by its QObject parent; a menu lists its items
// without owning them through that list. An item added by these routines is
// owned by the menu it was added to.

#include <QAction>
#include <QMenu>
#include <QString>
#include <cstdint>

intptr_t MenuItemTag(const QAction* item);
void SetMenuItemTag(QAction* item, intptr_t tag);
int MenuItemGroupIndex(const QAction* item);
void SetMenuItemGroupIndex(QAction* item, int groupIndex);
int MenuItemHelpContext(const QAction* item);
void SetMenuItemHelpContext(QAction* item, int helpContext);
int MenuItemImageIndex(const QAction* item);
void SetMenuItemImageIndex(QAction* item, int imageIndex);

// A new item owned by the parent, with caption and hint (tool tip and status
// tip), appended.
QAction* MenuItemAdd(QMenu* parent, const QString& caption, const QString& hint = QString());
// The action itself appended as an item (in Qt an item bound to an action is
// that action).
QAction* MenuItemAddAction(QMenu* parent, QAction* action);
QAction* MenuItemAddSeparator(QMenu* parent);
// Removes every item; frees those the parent or the parent's owner owns,
// only detaches the others.
void MenuItemClear(QMenu* parent);
// Copies the source's settings into target: check behaviour, icon, caption,
// checked state, sub-menu, enabled, group index, help context, hint, image
// index, separator, shortcut and visibility; triggering target triggers the
// source, so the source's handlers and action run.
void MenuItemAssign(QAction* target, QAction* source);
// The first checked item of that group; null.
QAction* MenuItemFindChecked(const QMenu* parent, int groupIndex);
// The first item with that tag (and that group, for a group index of 0 or
// more); null.
QAction* MenuItemFindByTag(const QMenu* parent, intptr_t tag, int groupIndex = -1);
