#include "framework/HbLanguagesUtils.h"
#include "framework/ui/HbRvUtilsVcl.Controls.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"

namespace {

// A keyboard that records what it is asked.
class TRecordingKeyboard : public TInterfacedObject, public virtual IHbEditKeyboard {
public:
    TRecordingKeyboard() : FInner(new THbEditKeyBoard) {}
    TKeyboard GetKeyboard() override { return FInner->GetKeyboard(); }
    void SetKeyboard(TKeyboard v) override { FInner->SetKeyboard(v); }
    IPtr<IHbMemoKeysList> KeyState() override { return FInner->KeyState(); }
    int KeyStateAssigned(uint16_t key, bool keyOnly) override { return FInner->KeyStateAssigned(key, keyOnly); }
    QChar GetUnicode(uint16_t key, bool keyOnly) override
    {
        if (keyOnly)
            KeyOnlyAsked << key;
        return FInner->GetUnicode(key, keyOnly);
    }
    TEvent<TKeyboard>& OnChanged() override { return FInner->OnChanged(); }
    QList<uint16_t> KeyOnlyAsked;

private:
    IPtr<IHbEditKeyboard> FInner;
};

class KeyboardChars : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        keyboard = IPtr<TRecordingKeyboard>(new TRecordingKeyboard);
        command = PrepareControl(&edit, IPtr<IHbEditKeyboard>(keyboard.get()));
    }
    // Keys typed with the right Alt key held.
    void TypeWithRightAlt(const QString& keys)
    {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
        QApplication::sendEvent(&edit, &down);
        QTest::keyClicks(&edit, keys);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
        QApplication::sendEvent(&edit, &up);
    }
    bool appMade = EnsureApp() != nullptr;  // before the widgets below
    QLineEdit edit;
    IPtr<TRecordingKeyboard> keyboard;
    IPtr<IHbContextMenuCommand> command;
};

TEST_F(KeyboardChars, LayoutLettersComeWithTheRightAltKey)
{
    struct Case {
        TKeyboard layout;
        const char* keys;
        bool rightAlt;
        QString typed;
    } cases[] = {
        {kbPolish, "zolw", true, "zolw"},   // keys the layout leaves alone
        {kbPolish, "abc", false, "abc"},
        {kbCzech, "wecz", true, u"ěéčž"_qs},
        {kbCzech, "wecz", false, "wecz"},     // without the key held: as usual
        {kbGerman, "ao1", true, u"äö1"_qs}, // a key outside the table types itself
        {kbRussian, "kot", false, u"кот"_qs},  // Russian needs no key held
    };
    for (const Case& c : cases) {
        edit.clear();
        keyboard->SetKeyboard(c.layout);
        if (c.rightAlt)
            TypeWithRightAlt(QString::fromUtf8(c.keys));
        else
            QTest::keyClicks(&edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(edit.text(), c.typed) << c.keys << " " << int(c.layout);
    }
}

TEST_F(KeyboardChars, KeyLeftOfOneTranslatesTheNextKeyPressOnly)
{
    keyboard->SetKeyboard(kbCzech);
    QTest::keyClick(&edit, Qt::Key_QuoteLeft, Qt::NoModifier);
    QTest::keyClicks(&edit, QStringLiteral("ee"));
    EXPECT_EQ(edit.text(), u"`ée"_qs);
    EXPECT_EQ(keyboard->KeyOnlyAsked, QList<uint16_t>{uint16_t('E')});
}

TEST_F(KeyboardChars, ControlsOwnKeyHandlersRunFirst)
{
    QLineEdit own;
    QStringList seen;
    THbControlEvents* events = THbControlEvents::Of(&own);
    events->OnKeyPress = [&](QObject*, QChar& c) { seen << QString(c); };
    events->OnKeyDown = [&](QObject*, uint16_t& key, vcl::TShiftState) { seen << QString::number(key); };
    keyboard->SetKeyboard(kbRussian);
    PrepareControl(&own, IPtr<IHbEditKeyboard>(keyboard.get()));
    QTest::keyClicks(&own, QStringLiteral("d"));
    // the handlers saw the key before it was translated, then the injected
    // letter as an ordinary character with no key, then the key's own
    // character, which the adapter swallowed after them
    EXPECT_EQ(seen, (QStringList{"68", "0", u"д"_qs, "d"}));
    EXPECT_EQ(own.text(), u"д"_qs);
}

TEST_F(KeyboardChars, SubmenuListsTheLayoutsAndTheChoiceSelectsOne)
{
    THbContextMenuCustomItems items(&edit, command);
    std::vector<std::unique_ptr<QMenu>> menus;
    auto submenu = [&]() -> QMenu* {
        menus.push_back(std::make_unique<QMenu>());
        command->PrepareContextMenu(&edit, menus.back().get());
        return menus.back()->actions().last()->menu();
    };
    QMenu* sub = submenu();
    EXPECT_EQ(sub->title(), u"Wybierz &klawiaturę (Klawiatura &polska)"_qs);
    const QList<QAction*> actions = sub->actions();
    ASSERT_EQ(actions.size(), KeyboardCount);
    const TKeyboardStringArray captions = THbEditKeyBoard::KeyboardsCaptions();
    for (int k = 0; k < KeyboardCount; ++k) {
        EXPECT_EQ(actions[k]->text(), captions[k]);
        EXPECT_EQ(actions[k]->data().toInt(), 1394 + k);
        EXPECT_EQ(actions[k]->isChecked(), k == 0);
    }
    actions[3]->trigger();
    EXPECT_EQ(keyboard->GetKeyboard(), kbCzech);
    sub = submenu();
    EXPECT_EQ(sub->title(), u"Wybierz &klawiaturę (Klawiatura czeska)"_qs);
    EXPECT_TRUE(sub->actions()[3]->isChecked());
    EXPECT_FALSE(sub->actions()[0]->isChecked());
    // other commands are not the submenu's
    THbMenuCommandEvent other(1413);
    QCoreApplication::sendEvent(&edit, &other);
    EXPECT_EQ(keyboard->GetKeyboard(), kbCzech);
}

TEST(VirtualKeys, PlaceOnTheKeyboardDecidesWhereThePlatformGivesIt)
{
    struct Case {
        int qtKey;
        quint32 x11Code;
        uint16_t vk;
    } cases[] = {
        {Qt::Key_QuoteLeft, 0, 192},   // no place given: by the Qt key
        {Qt::Key_Odiaeresis, 49, 192}, // a foreign layout's letter on the key left of "1"
        {Qt::Key_Udiaeresis, 26, 'E'},  // another layout's letter on the E key
        {Qt::Key_Z, 29, 'Y'},          // a QWERTZ layout's Z where Y is
        {Qt::Key_Semicolon, 0, 186},
        {Qt::Key_Delete, 119, 46},     // outside the main block: by the Qt key
    };
    // a key event made without an application leaves Qt's keyboard device behind
    EnsureApp();
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.x11Code, 0, 0);
        EXPECT_EQ(vcl::VirtualKeyOf(&e), c.vk) << c.qtKey;
    }
}

} // namespace
