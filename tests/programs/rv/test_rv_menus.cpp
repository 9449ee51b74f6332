// The menus rv reads from its resource file: within the menu bar and within
// every submenu each hot key (the letter between "~") belongs to one item,
// so that Alt+letter and the letter in an open menu reach the item named.

#include "platform/rtl/Streams.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace tv;

// The hot key of a menu text, lower-cased; none without "~".
QChar HotKeyOf(const QString& name)
{
    const qsizetype i = name.indexOf(u'~');
    return i >= 0 && i + 1 < name.size() ? name[i + 1].toLower() : QChar();
}

// Every clash in the menu and below it, as "path: key item, item".
void Clashes(const TMenu* menu, const QString& path, QStringList& out)
{
    QMap<QChar, QString> seen;
    for (const TMenuItem* it = menu ? menu->Items : nullptr; it; it = it->Next) {
        if (it->Name.isEmpty())
            continue;  // a separator line
        if (const QChar k = HotKeyOf(it->Name); !k.isNull()) {
            if (seen.contains(k))
                out << QStringLiteral("%1: '%2' %3, %4").arg(path, k, seen[k], it->Name);
            else
                seen.insert(k, it->Name);
        }
        if (it->SubMenu)
            Clashes(it->SubMenu, path + QStringLiteral(" > ") + it->Name, out);
    }
}

TEST(RvMenus, EveryHotKeyOfTheMenuBarAndOfEachSubmenuIsUnique)
{
    RegisterResourceTypes();
    RegisterMenusTypes();
    TTvResourceFile res(std::make_unique<TMemoryStream>(LoadFileBytes(QStringLiteral(RV_RESOURCE_FILE))));
    // freed as views are, so that the bar disposes of the menu it read
    std::unique_ptr<TObject, void (*)(TObject*)> o(res.Get(QStringLiteral("MyMenuPl")), [](TObject* p) {
        if (p)
            p->Free();
    });
    auto* bar = dynamic_cast<TMenuBar*>(o.get());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Menu, nullptr);
    int top = 0;
    for (const TMenuItem* it = bar->Menu->Items; it; it = it->Next)
        ++top;
    EXPECT_GE(top, 7) << "the whole menu bar was read";
    QStringList clashes;
    Clashes(bar->Menu, QStringLiteral("MyMenuPl"), clashes);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

}  // namespace
