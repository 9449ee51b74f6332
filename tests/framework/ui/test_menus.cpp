/*
 * Checks the helper functions that add, find, clear and copy menu items, where an item is a
 * QAction carrying extra values such as a tag and a group index. Each test creates the application
 * first, since Qt widgets need one, then builds small menus and compares action pointers, so the
 * identity of an item counts and not just its caption. Ownership matters throughout: it decides
 * which items a clear destroys.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbMenus.h"
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Adds an item with both search keys set, so the lookup tests can repeat a tag in different
// groups.
QAction* Tagged(QMenu* parent, const char* caption, intptr_t tag, int group)
{
    QAction* item = MenuItemAdd(parent, QString::fromLatin1(caption));
    SetMenuItemTag(item, tag);
    SetMenuItemGroupIndex(item, group);
    return item;
}

TEST(Menus, FindByTagHonoursTheGroupIndex)
{
    EnsureApp();
    QMenu menu;
    QAction* first = Tagged(&menu, "a", 7, 1);
    QAction* second = Tagged(&menu, "b", 7, 2);
    Tagged(&menu, "c", 8, 2);
    struct Case {
        intptr_t Tag;
        int Group;
        QAction* Expected;
    };
    // Group -1 matches any group and gives the first hit in menu order. Group 0 is an ordinary
    // value, so it finds nothing among groups 1 and 2. Tag 9 is not in the menu at all.
    const Case cases[] = {
        {7, -1, first}, {7, 1, first}, {7, 2, second}, {7, 0, nullptr}, {9, -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItemFindByTag(&menu, c.Tag, c.Group), c.Expected) << c.Tag << " " << c.Group;
}

TEST(Menus, FindCheckedInItsGroup)
{
    EnsureApp();
    QMenu menu;
    QAction* a = Tagged(&menu, "a", 1, 1);
    a->setCheckable(true);
    a->setChecked(true);
    QAction* b = Tagged(&menu, "b", 2, 2);
    b->setCheckable(true);
    Tagged(&menu, "c", 3, 2);
    // Item a is checked, but it belongs to group 1, so group 2 still has no checked item.
    EXPECT_EQ(MenuItemFindChecked(&menu, 2), nullptr);
    b->setChecked(true);
    EXPECT_EQ(MenuItemFindChecked(&menu, 2), b);
    EXPECT_EQ(MenuItemFindChecked(&menu, 1), a);
    EXPECT_EQ(MenuItemFindChecked(&menu, 3), nullptr);
}

TEST(Menus, AddedItemsAreOwnedByTheMenuInOrder)
{
    EnsureApp();
    QMenu menu;
    QAction* item = MenuItemAdd(&menu, QStringLiteral("Kopiuj"), QStringLiteral("Kopiuje wiersz"));
    EXPECT_EQ(item->parent(), &menu);
    EXPECT_EQ(item->toolTip(), QStringLiteral("Kopiuje wiersz"));
    QAction* line = MenuItemAddSeparator(&menu);
    EXPECT_TRUE(line->isSeparator());
    // This action lives on the stack and is added as it is, not copied. Being declared after the
    // menu, it is destroyed first and takes itself out of the menu.
    QAction action(QStringLiteral("Usuń"));
    EXPECT_EQ(MenuItemAddAction(&menu, &action), &action);
    EXPECT_EQ(menu.actions(), (QList<QAction*>{item, line, &action}));
}

// Clearing deletes actions whose parent is the menu or the menu's own parent, and merely removes
// those that belong to another object.
TEST(Menus, ClearFreesOwnedItemsAndDetachesForeignOnes)
{
    EnsureApp();
    QWidget window; // the menu's owner
    auto* menu = new QMenu(&window);
    QObject other;
    // QPointer turns null when its object is deleted, so the checks below can tell deletion from
    // removal without touching freed memory. No event loop runs in between, so the deletion has to
    // be immediate.
    QPointer<QAction> own = MenuItemAdd(menu, QStringLiteral("own"));
    QPointer<QAction> byWindow = new QAction(QStringLiteral("window's"), &window);
    menu->addAction(byWindow);
    QPointer<QAction> foreign = new QAction(QStringLiteral("foreign"), &other);
    menu->addAction(foreign);
    MenuItemClear(menu);
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_TRUE(own.isNull());
    EXPECT_TRUE(byWindow.isNull());
    ASSERT_FALSE(foreign.isNull());
    EXPECT_EQ(foreign->parent(), &other);
}

TEST(Menus, AssignCopiesSettingsAndTriggersTheSource)
{
    EnsureApp();
    QMenu sourceMenu, targetMenu;
    QAction* source = MenuItemAdd(&sourceMenu, QStringLiteral("&Eksport"), QStringLiteral("Eksport danych"));
    SetMenuItemGroupIndex(source, 3);
    SetMenuItemHelpContext(source, 12);
    SetMenuItemImageIndex(source, 4);
    source->setCheckable(true);
    source->setChecked(true);
    source->setEnabled(false);
    source->setVisible(false);
    source->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    QMenu subMenu;
    // The submenu is shared, not cloned: after the copy both actions return the same QMenu
    // pointer.
    source->setMenu(&subMenu);
    int runs = 0;
    QObject::connect(source, &QAction::triggered, [&] { ++runs; });
    QAction* target = MenuItemAdd(&targetMenu, QString());
    MenuItemAssign(target, source);
    MenuItemAssign(target, source); // a second copy does not trigger twice
    EXPECT_EQ(target->text(), QStringLiteral("&Eksport"));
    EXPECT_EQ(target->toolTip(), QStringLiteral("Eksport danych"));
    EXPECT_EQ(MenuItemGroupIndex(target), 3);
    EXPECT_EQ(MenuItemHelpContext(target), 12);
    EXPECT_EQ(MenuItemImageIndex(target), 4);
    EXPECT_TRUE(target->isChecked());
    EXPECT_FALSE(target->isEnabled());
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(target->shortcut(), source->shortcut());
    EXPECT_EQ(target->menu(), &subMenu);
    // Qt ignores trigger() on a disabled action. The copy took over the disabled state, and the
    // target passes its trigger on to the source, so both are enabled first.
    target->setEnabled(true);
    source->setEnabled(true);
    target->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MenuItemTag(target), 0); // the tag is not copied
}

} // namespace
