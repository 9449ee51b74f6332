/*
 * Checks the helpers behind the editors' fields: the layout that follows the focus, the menu items
 * that pick a layout, a submenu copied into a popup, and the error balloon. The keyboard tests
 * wrap a fresh keyboard in automatic mode, prepare edits with it and drive them by events sent
 * straight to the widget, then read back layout, mode and a running count of changes. The balloon
 * tests use a shown form, because the balloon is placed from the control's global position. The
 * application object has to exist before the first widget is built.
 */
#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "framework/HbExcept.h"
#include "framework/HbLanguagesUtils.h"
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends the focus event directly, so a field can be entered without a shown or active window.
// sendEvent is synchronous: the handlers have run when this returns.
void Enter(QWidget* w)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

class DocumentKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        TQDDocumentEditKeyboardFactory factory(IPtr<IHbEditKeyboardFactory>(new THbEditKeyboardFactory));
        keyboard = factory.Produce(kbGerman, kmAuto);
        // Counting starts after Produce, so anything fired while the keyboard is being made is
        // left out.
        keyboard->OnChangedAdd([this] { ++changes; });
    }
    IPtr<IQDDocumentEditKeyboard> keyboard;
    int changes = 0;
};

TEST_F(DocumentKeyboard, AutomaticSwitchingHoldsUntilTheUserPicksALayout)
{
    QLineEdit foreign, polish;
    TQDListyEditPrepareContextMenu preparer(keyboard);
    preparer.Prepare({&foreign}, keyboard->DefaultForeign());
    preparer.Prepare({&polish}, kbPolish);

    Enter(&foreign);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbGerman);
    EXPECT_EQ(keyboard->GetMode(), kmAuto);
    Enter(&polish);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbPolish);
    // The count runs through the whole test: 2 here, 3 after the menu pick, still 3 after setting
    // the same mode, 4 after the return to automatic.
    EXPECT_EQ(changes, 2);

    // the user picks Russian from a field's context menu
    THbMenuCommandEvent pick(1395);
    QApplication::sendEvent(&foreign, &pick);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbRussian);
    EXPECT_EQ(keyboard->GetMode(), kmDirect);
    EXPECT_EQ(changes, 3);
    // In direct mode entering a field neither changes the layout nor notifies: the count is still
    // 3 below.
    Enter(&foreign);
    Enter(&polish);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbRussian);

    keyboard->SetMode(kmDirect);  // the same mode: nothing fired
    EXPECT_EQ(changes, 3);
    keyboard->SetMode(kmAuto);
    EXPECT_EQ(changes, 4);
    Enter(&foreign);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbGerman);
}

TEST_F(DocumentKeyboard, SystemModeTranslatesNothing)
{
    QLineEdit edit;
    TQDListyEditPrepareContextMenu preparer(keyboard);
    preparer.Prepare({&edit});
    keyboard->EditKeyboard()->SetKeyboard(kbRussian);
    // The Russian layout here goes by sound, not by key position: d, o, m give д, о, м.
    QTest::keyClicks(&edit, QStringLiteral("dom"));
    EXPECT_EQ(edit.text(), u"дом"_qs);
    keyboard->SetMode(kmSystem);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbRussian);
    // System mode keeps the selected layout but stops applying it, so the same keys now append
    // plain "dom".
    QTest::keyClicks(&edit, QStringLiteral("dom"));
    EXPECT_EQ(edit.text(), u"домdom"_qs);
}

TEST_F(DocumentKeyboard, DecoratorStopsListeningWhenFreed)
{
    auto* inner = new THbEditKeyBoard;
    IPtr<IHbEditKeyboard> held(inner);
    {
        // The decorator lives in this block only. Its handler has to leave the inner keyboard's
        // list with it (count 1, then 0), or the SetKeyboard call below would reach a destroyed
        // object.
        TQDDocumentEditKeyboard doc(held, kbCzech, kmAuto);
        EXPECT_EQ(inner->OnChanged().Count(), 1);
    }
    EXPECT_EQ(inner->OnChanged().Count(), 0);
    held->SetKeyboard(kbCzech);  // nobody left to tell
}

TEST_F(DocumentKeyboard, PreparingControlsByKind)
{
    TQDListyEditPrepareContextMenu preparer(keyboard);
    EXPECT_FALSE(preparer.Prepare(QList<QWidget*>{}));

    QComboBox combo;
    combo.setEditable(true);
    QLineEdit edit;
    IPtr<IHbRefreshable> r = preparer.Prepare({&edit, &combo});
    ASSERT_TRUE(r);
    r->Refresh();
    EXPECT_TRUE(edit.findChild<THbContextMenuCustomItems*>());
    // a composite editor is prepared through its inner line edit
    EXPECT_TRUE(combo.lineEdit()->findChild<THbContextMenuCustomItems*>());
    EXPECT_FALSE(preparer.PrepareControl(nullptr));

    QPushButton button;
    try {
        preparer.Prepare({&edit, &button});
        FAIL() << "a button was prepared";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Preparing context menu command for control of class: QPushButton not supported."));
    }
}

TEST(ParentMenu, SubItemsAreCopiedAfterASeparator)
{
    App();
    QMenu popup;
    popup.addAction(QStringLiteral("Kopiuj"));
    TQDPopupMenuParentMenuSupport support(&popup);

    QAction lonely(QStringLiteral("Bez podmenu"));
    support.Add(&lonely);
    EXPECT_EQ(popup.actions().size(), 1);  // not even a separator

    QMenu source(QStringLiteral("Plomby"));
    QAction* generate = source.addAction(QStringLiteral("Generuj plomby..."));
    generate->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    QAction* clear = source.addAction(QStringLiteral("Usuń plomby..."));
    clear->setEnabled(false);
    int generated = 0;
    QObject::connect(generate, &QAction::triggered, [&] { ++generated; });
    support.Add(source.menuAction());
    const QList<QAction*> a = popup.actions();
    // "Kopiuj", one separator and the two copied items.
    ASSERT_EQ(a.size(), 4);
    EXPECT_TRUE(a[1]->isSeparator());
    EXPECT_EQ(a[2]->text(), QStringLiteral("Generuj plomby..."));
    EXPECT_EQ(a[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_FALSE(a[3]->isEnabled());
    // The copy has to run the handler connected to the source action, not just look like it.
    a[2]->trigger();
    EXPECT_EQ(generated, 1);
}

class ToolTips : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        form.resize(300, 120);
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit;
        layout->addWidget(edit);
        layout->addStretch();
        form.move(40, 50);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        manager = IPtr<TToolTipManager>(new TToolTipManager);
    }
    // Members are built before SetUp runs, so the App() call there would come too late for the
    // QWidget member.
    bool appMade = App() != nullptr;  // before the widgets below
    QWidget form;
    QLineEdit* edit = nullptr;
    IPtr<TToolTipManager> manager;
};

TEST_F(ToolTips, BalloonShowsTheErrorUnderTheControl)
{
    const QString message = QStringLiteral("Numer wagonu ma błędną cyfrę kontrolną.");
    manager->ShowToolTip(edit, message, 0);
    TQDBalloonHint* hint = manager->HintWindow();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Title(), QStringLiteral("Błąd"));
    EXPECT_EQ(hint->Message(), message);
    // The tip is the middle of the control's bottom edge: for an edit 280 by 20 that is (140, 20)
    // in its own coordinates.
    EXPECT_EQ(hint->TipPoint(), edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())));
    EXPECT_LE(hint->width(), 400);
    const QString dir = qEnvironmentVariable("CARV_SHOT_DIR");
    if (!dir.isEmpty())
        hint->grab().save(QDir(dir).filePath(QStringLiteral("error-balloon.png")));

    // a long message wraps at 400 pixels; the earlier balloon goes
    QPointer<TQDBalloonHint> earlier = hint;
    manager->ShowToolTip(edit, message.repeated(6), 0);
    EXPECT_EQ(manager->HintWindow()->width(), 400);
    // No event loop runs between the call and this check, so the earlier balloon has to be
    // destroyed inside ShowToolTip; a deferred delete would leave the pointer set.
    EXPECT_TRUE(earlier.isNull());
}

TEST_F(ToolTips, HideTimeComesFromTheCallOrTheDefault)
{
    // A time of 0 means the manager's default, which is also 0 until SetDefaultHideTime is called,
    // so no timer is made.
    manager->ShowToolTip(edit, QStringLiteral("Stoi"), 0);
    QTest::qWait(80);
    EXPECT_TRUE(manager->HintWindow()->isVisible());  // no time: it stays
    EXPECT_EQ(manager->Timer(), nullptr);
    manager->HideToolTip();
    EXPECT_FALSE(manager->HintWindow()->isVisible());

    manager->ShowToolTip(edit, QStringLiteral("Znika"), 30);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->HintWindow()->isVisible(), 5000);

    manager->SetDefaultHideTime(30);
    manager->ShowToolTip(edit, QStringLiteral("Domyślnie"), 0);
    EXPECT_TRUE(manager->HintWindow()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!manager->HintWindow()->isVisible(), 5000);

    // the next balloon replaces the one shown
    manager->SetDefaultHideTime(0);
    manager->ShowToolTip(edit, QStringLiteral("Pierwszy"), 0);
    QPointer<TQDBalloonHint> first = manager->HintWindow();
    manager->ShowToolTip(edit, QStringLiteral("Drugi"), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(manager->HintWindow()->Message(), QStringLiteral("Drugi"));
    // closing the balloon with its button
    manager->HintWindow()->CloseButton()->click();
    // The close button ends with no hint window at all, whereas HideToolTip and the timer leave a
    // hidden one that can still be queried.
    QTRY_VERIFY_WITH_TIMEOUT(manager->HintWindow() == nullptr, 5000);
    manager->HideToolTip();  // nothing left to hide
}

TEST_F(ToolTips, NoBalloonForNoControl)
{
    manager->ShowToolTip(nullptr, QStringLiteral("x"), 0);
    EXPECT_EQ(manager->HintWindow(), nullptr);
}

} // namespace
