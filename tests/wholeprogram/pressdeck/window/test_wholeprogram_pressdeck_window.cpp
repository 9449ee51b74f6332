// pressdeck's main window as the program body builds it, after the real
// composition root: every action its menus and tool bars offer does
// something when chosen. A program of its own, because the body registers
// services the look-up check of the root expects missing.

#include "programs/pressdeck/PressdeckRoot.h"
#include "wholeprogram/pressdeck/PressdeckRootSupport.h"

#include "framework/HbTestFolders.h"
#include "platform/di/Container.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Actions of the menus and tool bars that may be chosen without a handler
// of their own, each with the reason. Any other one fails the test, and so
// does an entry here that has a handler now or is offered no more.
const QMap<QString, QString>& WithoutHandler()
{
    static const QMap<QString, QString> list = {};
    return list;
}

class PressdeckWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folders = new THbTestFolders;
        // the installation beside the built program: dictionaries, templates, icons
        qputenv("HB_APPDIR", CARV_BINARY_DIR "/programs/pressdeck");
        pressdeck_test::NewApplication();
        form = pressdeck_test::CreateMainWindow(module, folders);
    }
    static void TearDownTestSuite()
    {
        pressdeck_test::FreeMainWindow(form, module);
        delete folders;
        folders = nullptr;
    }

    // The actions a user can choose in the menus (sub-menus too) and tool
    // bars, by object name; separators and the entries that open a sub-menu
    // are none.
    static QMap<QString, QAction*> OfferedActions()
    {
        QMap<QString, QAction*> out;
        std::function<void(const QList<QAction*>&)> add = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a))
                    continue;
                if (a->menu()) {
                    add(a->menu()->actions());
                    continue;
                }
                out.insert(a->objectName().isEmpty() ? a->text() : a->objectName(), a);
            }
        };
        add(form->menuBar()->actions());
        for (QToolBar* bar : form->findChildren<QToolBar*>())
            add(bar->actions());
        return out;
    }

    // True when something besides the menus, bars and buttons that show the
    // action answers its choice. Breaks the action's connections.
    static bool Connected(QAction* AAction)
    {
        for (QObject* shown : AAction->associatedObjects())
            if (qobject_cast<QMenu*>(shown) || qobject_cast<QMenuBar*>(shown) || qobject_cast<QToolBar*>(shown) ||
                qobject_cast<QToolButton*>(shown))
                QObject::disconnect(AAction, &QAction::triggered, shown, nullptr);
        return QObject::disconnect(AAction, &QAction::triggered, nullptr, nullptr);
    }

    static THbTestFolders* folders;
    static std::unique_ptr<TDMMain> module;
    static TFMainForm* form;
};

THbTestFolders* PressdeckWindow::folders = nullptr;
std::unique_ptr<TDMMain> PressdeckWindow::module;
TFMainForm* PressdeckWindow::form = nullptr;

TEST_F(PressdeckWindow, EveryActionOfTheMenusAndToolBarsIsConnected)
{
    ASSERT_NE(form, nullptr);
    const QMap<QString, QAction*> offered = OfferedActions();
    ASSERT_GT(offered.size(), 40);
    QStringList missing, listed;
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        const bool connected = Connected(it.value());
        if (!connected && !WithoutHandler().contains(it.key()))
            missing << it.key() + QLatin1String(" \"") + it.value()->text() + QLatin1Char('"');
        else if (connected && WithoutHandler().contains(it.key()))
            listed << it.key();
    }
    for (auto it = WithoutHandler().cbegin(); it != WithoutHandler().cend(); ++it)
        if (!offered.contains(it.key()))
            listed << it.key();
    EXPECT_TRUE(missing.isEmpty()) << "chosen, they do nothing:\n" << missing.join(u'\n').toStdString();
    EXPECT_TRUE(listed.isEmpty()) << "listed without a handler but connected or not offered: "
                                  << listed.join(QStringLiteral(", ")).toStdString();
}

// The check itself: an action shown in a menu and a tool bar but answered by
// nobody is seen, one with a handler is not.
TEST_F(PressdeckWindow, AnActionShownButAnsweredByNobodyIsSeen)
{
    QMenu menu;
    QToolBar bar;
    QAction idle(QStringLiteral("idle")), busy(QStringLiteral("busy"));
    for (QAction* a : {&idle, &busy}) {
        menu.addAction(a);
        bar.addAction(a);
    }
    QObject handler;
    QObject::connect(&busy, &QAction::triggered, &handler, [] {});
    EXPECT_FALSE(Connected(&idle));
    EXPECT_TRUE(Connected(&busy));
}

}  // namespace
