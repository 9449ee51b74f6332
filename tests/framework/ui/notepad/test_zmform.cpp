// The window manager, the managed base window and user rights.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbUserRights.h"
#include "framework/ui/notepad/ZmForm.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Turns an exception into "class: message", so one comparison checks both its type and its text.
// No exception gives a null string, which fails against any expected message. Exceptions of other
// types pass through.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + ": " + e.Message();
    }
    return QString();
}

// The owner frees the manager when the fixture goes, unless a test has deleted it earlier. Windows
// are locals of the test bodies, so they are destroyed before the owner.
struct ManagedForms : ::testing::Test {
    TComponent owner;
    TFormManager* manager = nullptr;
    void SetUp() override
    {
        // Qt needs its application object before any widget is built.
        EnsureApp();
        manager = new TFormManager(&owner);
        // Only these two type names are known to the manager; a window can register under no
        // other, which is why KRAJE is refused below.
        for (const char* id : {"STACJE", "TOWARY"})
            manager->FormTypes()->Add()->SetName(id);
    }
};

} // namespace

TEST_F(ManagedForms, OneWindowPerTypeAndOneWindowInEdit)
{
    TZmiennyForm stations, goods, second;
    // One window gets its id first and the other its manager first. Registration happens once both
    // are known, in either order.
    stations.SetFormIdString("stacje");
    stations.SetFormManager(manager);
    goods.SetFormManager(manager);
    goods.SetFormIdString("TOWARY");
    EXPECT_EQ(manager->GetForm("STACJE"), &stations);

    second.SetFormManager(manager);
    // The type is taken by stations whatever the case of the name, and the message shows the name
    // as it was given.
    EXPECT_EQ(Message([&] { second.SetFormIdString("Stacje"); }),
              "EFormExist: Okno o nazwie: Stacje jest już zarejestrowane");
    EXPECT_EQ(Message([&] { manager->RegisterOpenForm("KRAJE", &second); }),
              "EFormNotFound: Nie znaleziono okna o nazwie: KRAJE");

    // Entering an edit mode claims the manager's single edit place for stations.
    stations.SetTrybEdycji(reDodanie);
    // The manager refuses before the mode is stored, so goods is still at reBrak afterwards.
    EXPECT_EQ(Message([&] { goods.SetTrybEdycji(reEdycja); }),
              "EFormInEdit: W trybie edycji jest okno o nazwie: STACJE");
    EXPECT_EQ(goods.TrybEdycji(), reBrak) << "the command stops";
    // Going back to reBrak gives up the edit place, and goods can now take it.
    stations.SetTrybEdycji(reBrak);
    goods.SetTrybEdycji(reEdycja);
    // Moving from one edit mode straight to another is ignored without an exception; the window
    // has to return to reBrak first.
    goods.SetTrybEdycji(reDodanie);
    EXPECT_EQ(goods.TrybEdycji(), reEdycja) << "a window already editing keeps its mode";
    EXPECT_EQ(manager->EditForm()->Name(), "TOWARY");
    goods.SetTrybEdycji(reBrak);
    // The line above has already ended the edit, so ending it a second time raises.
    EXPECT_EQ(Message([&] { manager->RegisterEndOfEdit("TOWARY"); }),
              "EFormNotInEdit: Okno o nazwie: TOWARY nie jest w trybie edycji");
}

TEST_F(ManagedForms, AWindowWithoutManagerOrIdRegistersNothing)
{
    TZmiennyForm alone, noId;
    // With no manager to ask, the mode lives in the window alone. A window with a manager but no
    // id behaves the same, so EditForm stays null.
    alone.SetTrybEdycji(reEdycja);
    EXPECT_TRUE(alone.OknoWEdycji());
    noId.SetFormManager(manager);
    noId.SetTrybEdycji(reUsuniecie);
    EXPECT_EQ(manager->EditForm(), nullptr);
    noId.SetTrybEdycji(reBrak);
    EXPECT_FALSE(noId.OknoWEdycji());
}

TEST_F(ManagedForms, ClosingAWindowEndsItsEditAndFreesItsType)
{
    {
        TZmiennyForm w;
        w.SetFormManager(manager);
        w.SetFormIdString("STACJE");
        w.SetTrybEdycji(reEdycja);
        // Passes because a window of this type is registered. The closing brace then destroys w
        // while it is still in edit, so its destructor has to clear both the edit place and the
        // registration.
        EXPECT_NO_THROW(manager->CheckWindow("STACJE"));
    }
    EXPECT_EQ(manager->EditForm(), nullptr);
    EXPECT_EQ(manager->GetForm("STACJE"), nullptr);
    EXPECT_EQ(Message([&] { manager->WindowExists("STACJE"); }),
              "EFormNotFound: Nie znaleziono okna o nazwie: STACJE");

    TZmiennyForm survivor;
    survivor.SetFormManager(manager);
    survivor.SetFormIdString("TOWARY");
    // Here the manager dies before its window. The window must drop its pointer, since both the
    // mode change below and its own destructor would otherwise use a freed manager.
    delete manager;
    EXPECT_EQ(survivor.FormManager(), nullptr) << "a freed manager is forgotten";
    survivor.SetTrybEdycji(reEdycja);
}

TEST_F(ManagedForms, TypeNamesAreUniqueInTheirCollection)
{
    // The name is checked when it is set, not when the item is added.
    EXPECT_EQ(Message([&] { manager->FormTypes()->Add()->SetName("STACJE"); }),
              "Exception: W kolekcji jest już element o nazwie: STACJE");
    EXPECT_EQ(manager->FormTypes()->FindFormType("towary")->Name(), "TOWARY");
}

TEST(ZmiennyForm, TheControlsSetTheMinimumSize)
{
    EnsureApp();
    TZmiennyForm w;
    // Starts smaller than its contents on purpose. The button decides the size: 480 + 120 = 600
    // across and 360 + 40 = 400 down, while the label ends at 310.
    w.resize(200, 150);
    auto* label = new QLabel(QStringLiteral("Stacja nadania: Łódź Kaliska"), &w);
    label->setGeometry(10, 10, 300, 30);
    auto* ok = new QPushButton(QStringLiteral("Zatwierdź"), &w);
    ok->setGeometry(480, 360, 120, 40); // reaches 400 down and 600 across
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_GE(w.width(), 600);
    EXPECT_GE(w.height(), 400);
    // Asks for less than the controls need; the pending events are processed before the size is
    // read again.
    w.resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(w.width(), 600) << "cannot be made smaller";
    EXPECT_GE(w.height(), 400);
    // The picture is written only when the variable names a file, so an ordinary run leaves
    // nothing on disk.
    const QString png = QString::fromUtf8(qgetenv("NOTEPAD_FORM_PNG"));
    if (!png.isEmpty())
        w.grab().save(png);
    // An image is measured in device pixels and may be larger than the window on a scaled display,
    // so only a lower bound is checked.
    const QImage shot = w.grab().toImage();
    EXPECT_GE(shot.width(), 600);
    EXPECT_GE(shot.height(), 400);
}

TEST(ZmiennyForm, SwitchingBetweenTwoControls)
{
    EnsureApp();
    TZmiennyForm w;
    auto* a = new QPushButton("Edytuj", &w);
    auto* b = new QPushButton("Zapisz", &w);
    // Shown first because a child of a hidden window reports isVisible as false whatever its own
    // state.
    w.show();
    // True hides and disables the first control and brings up the second; false swaps them back.
    // Visibility and enabling change together.
    w.PrzelaczKontrolki(a, b, true);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isVisible());
    w.PrzelaczKontrolki(a, b, false);
    EXPECT_TRUE(a->isVisible() && a->isEnabled());
    EXPECT_FALSE(b->isVisible() || b->isEnabled());
}

TEST(UserRights, OnlyTheBitsSetAndNeverRight31)
{
    // 6 is binary 110, so out of the 32 bits only rights 1 and 2 are set.
    for (int right = 0; right < 32; ++right)
        EXPECT_EQ(HasUserRight(6, uint8_t(right)), right == 1 || right == 2) << right;
    // -1 has all 32 bits set, yet right 31 is refused by rule, which leaves 30 as the highest
    // usable one. Right 40 lies outside the mask and has to give false, as shifting a 32-bit value
    // that far is undefined in C++.
    EXPECT_FALSE(HasUserRight(-1, 31));
    EXPECT_TRUE(HasUserRight(-1, 30));
    EXPECT_FALSE(HasUserRight(-1, 40));
}
