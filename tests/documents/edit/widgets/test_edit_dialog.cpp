// A small consignee dialog as a user meets it: edits bound to a view-model,
// the document keyboard switching layouts as the fields are entered, the
// layout submenu of a field's own context menu, and the error balloon under
// a field.

#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "framework/HbBoundObject.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TOdbiorcaVM : public THbBoundObject {
    HB_CLASS(TOdbiorcaVM, THbBoundObject)
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { Set(FName, v, "Name"); }
    const QString& City() const { return FCity; }
    void SetCity(const QString& v) { Set(FCity, v, "City"); }

private:
    void Set(QString& field, const QString& v, const char* name)
    {
        if (field == v)
            return;
        field = v;
        Changed(QString::fromLatin1(name));
    }
    QString FName, FCity;
};

void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TOdbiorcaVM>()
        .Property<QString>("Name", &TOdbiorcaVM::Name, &TOdbiorcaVM::SetName)
        .Attr<MaxLengthInfoAttribute>(35)
        .Property<QString>("City", &TOdbiorcaVM::City, &TOdbiorcaVM::SetCity);
}

// The dialog with its two fields: the name typed on the Polish layout, the
// foreign city on the document's foreign one.
class EditDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        vm.reset(THbBoundObject::Create<TOdbiorcaVM>());
        vm->SetName(QStringLiteral("Zakłady Azotowe"));
        dialog.setWindowTitle(QStringLiteral("Odbiorca"));
        auto* form = new QFormLayout(&dialog);
        name = new QLineEdit;
        city = new QLineEdit;
        form->addRow(QStringLiteral("Nazwa:"), name);
        form->addRow(QStringLiteral("Miejscowość:"), city);
        dialog.resize(360, 110);
        dialog.move(60, 40);

        list = std::make_unique<TBindingsList>();
        support = IPtr<THbBindingSupport>(new THbBindingSupport(list.get()));
        support->Attach(vm.get());
        BindEditText(nullptr, list.get(), name, support->BindScope(), "Name", dirBidirectional, vm.get());
        BindEditText(nullptr, list.get(), city, support->BindScope(), "City", dirBidirectional, vm.get());

        TQDDocumentEditKeyboardFactory factory(IPtr<IHbEditKeyboardFactory>(new THbEditKeyboardFactory));
        keyboard = factory.Produce(kbRussian, kmAuto);
        TQDListyEditPrepareContextMenu preparer(keyboard);
        preparer.Prepare({name}, kbPolish);
        preparer.Prepare({city}, keyboard->DefaultForeign());

        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void TearDown() override { support->Detach(); }

    // Opens the field's context menu as a right click does and hands the
    // layout submenu to `look` while the menu is up.
    void WithLayoutSubmenu(QLineEdit* edit, const std::function<void(QMenu*)>& look)
    {
        auto* items = edit->findChild<THbContextMenuCustomItems*>();
        ASSERT_TRUE(items);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QMenu* menu = items->CurrentMenu();
            if (!menu)
                return;
            seen = true;
            look(menu->actions().last()->menu());
            menu->close();
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(edit, &ev);
        EXPECT_TRUE(seen);
    }

    bool appMade = App() != nullptr;  // before the widgets below
    std::unique_ptr<TOdbiorcaVM> vm;
    QDialog dialog;
    QLineEdit* name = nullptr;
    QLineEdit* city = nullptr;
    std::unique_ptr<TBindingsList> list;
    IPtr<THbBindingSupport> support;
    IPtr<IQDDocumentEditKeyboard> keyboard;
};

TEST_F(EditDialog, FieldsShowTheObjectAndTypingWritesIt)
{
    EXPECT_EQ(name->text(), QStringLiteral("Zakłady Azotowe"));
    EXPECT_EQ(name->maxLength(), 35);
    vm->SetName(QStringLiteral("Huta Łaziska"));
    EXPECT_EQ(name->text(), QStringLiteral("Huta Łaziska"));

    // the foreign field: entering it switches to the foreign layout
    QTest::mouseClick(city, Qt::LeftButton);
    ASSERT_TRUE(city->hasFocus());
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbRussian);
    QTest::keyClick(city, Qt::Key_M, Qt::ShiftModifier);
    QTest::keyClicks(city, QStringLiteral("oskwa"));
    EXPECT_EQ(city->text(), u"Москва"_qs);
    EXPECT_EQ(vm->City(), u"Москва"_qs);

    // back in the name the Polish layout types the keys as they are, up to
    // the property's maximum length
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbPolish);
    name->end(false);
    QTest::keyClicks(name, QStringLiteral(" SA") + QString(40, u'x'));
    EXPECT_EQ(name->text().size(), 35);
    EXPECT_TRUE(vm->Name().startsWith(QStringLiteral("Huta Łaziska SAxx")));
    EXPECT_EQ(vm->Name(), name->text());
}

TEST_F(EditDialog, TheContextMenuChoosesALayoutThatThenHolds)
{
    QTest::mouseClick(city, Qt::LeftButton);
    WithLayoutSubmenu(city, [](QMenu* sub) {
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->title(), u"Wybierz &klawiaturę (Klawiatura &rosyjska)"_qs);
        const QList<QAction*> a = sub->actions();
        ASSERT_EQ(a.size(), KeyboardCount);
        EXPECT_TRUE(a[1]->isChecked());
        a[3]->trigger();  // the Czech layout
    });
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbCzech);
    EXPECT_EQ(keyboard->GetMode(), kmDirect);
    // the user's choice holds in every field
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbCzech);
    WithLayoutSubmenu(name, [](QMenu* sub) {
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->title(), u"Wybierz &klawiaturę (Klawiatura czeska)"_qs);
        EXPECT_TRUE(sub->actions()[3]->isChecked());
        EXPECT_FALSE(sub->actions()[1]->isChecked());
    });
}

TEST_F(EditDialog, TheErrorBalloonPointsAtTheFieldFromBelow)
{
    IPtr<TToolTipManager> tips(new TToolTipManager);
    const QString message = QStringLiteral("Nazwa miejscowości jest wymagana.");
    tips->ShowToolTip(city, message, 0);
    TQDBalloonHint* hint = tips->HintWindow();
    ASSERT_TRUE(hint);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Title(), QStringLiteral("Błąd"));
    EXPECT_EQ(hint->Message(), message);
    EXPECT_LE(hint->width(), 400);
    const QPoint bottomMiddle = city->mapToGlobal(QPoint(city->width() / 2, city->height()));
    EXPECT_EQ(hint->TipPoint(), bottomMiddle);
    EXPECT_EQ(hint->y(), bottomMiddle.y());  // below the field, not over it
    // the window is the balloon's shape: the corner beside the stem is not
    // part of it, the stem's tip and the body are
    EXPECT_FALSE(hint->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(hint->mask().contains(hint->mapFromGlobal(bottomMiddle) + QPoint(0, 2)));
    EXPECT_TRUE(hint->mask().contains(QPoint(hint->width() / 2, hint->height() / 2)));

    // what the user sees: the dialog with the balloon under the field
    const QString dir = qEnvironmentVariable("CARV_SHOT_DIR");
    if (!dir.isEmpty()) {
        const QRect area = QRect(dialog.mapToGlobal(QPoint(0, 0)), dialog.size())
                               .united(hint->geometry())
                               .adjusted(-10, -10, 10, 10);
        QImage shot(area.size(), QImage::Format_RGB32);
        shot.fill(QColor(0x3a, 0x6e, 0xa5));
        QPainter p(&shot);
        p.drawPixmap(dialog.mapToGlobal(QPoint(0, 0)) - area.topLeft(), dialog.grab());
        p.setClipRegion(hint->mask().translated(hint->pos() - area.topLeft()));
        p.drawPixmap(hint->pos() - area.topLeft(), hint->grab());
        p.end();
        shot.save(QDir(dir).filePath(QStringLiteral("dialog-balloon.png")));
    }
}

}  // namespace
