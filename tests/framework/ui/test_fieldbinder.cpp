// The field binder between plain controls and a one-row data set: what each
// control writes, what a change of the row shows, and the controls that
// write only while they hold the focus.

#include "UiTestSupport.h"
#include "framework/ui/HbFieldBinder.h"
#include "platform/db/MemTable.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for both tests: a one-row table holding the same kinds of value in integer and text
// fields, and a parent widget that owns the controls a test creates. The row is posted before a
// test begins, so it starts in browse state and a later dsEdit can only come from a write.
class FieldBinder : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        row.FieldDefs().Add("Flag", ftInteger);
        row.FieldDefs().Add("FlagText", ftString, 1);
        row.FieldDefs().Add("Name", ftString, 8);
        row.FieldDefs().Add("Kind", ftInteger);
        row.FieldDefs().Add("Lang", ftString, 3);
        row.FieldDefs().Add("Quality", ftInteger);
        row.CreateDataSet();
        row.Append();
        row.FieldByName("Flag")->SetAsInteger(0);
        row.FieldByName("FlagText")->SetAsString("1");
        row.FieldByName("Name")->SetAsString("abc");
        row.FieldByName("Kind")->SetAsInteger(1);
        row.FieldByName("Lang")->SetAsString("pol");
        row.FieldByName("Quality")->SetAsInteger(40);
        row.Post();
    }
    TMemTable row;
    std::unique_ptr<QWidget> owner;
    // Members are built before SetUp runs, so the application has to be made here: the comma
    // expression calls EnsureApp first, then creates the widget. The declaration of owner must
    // stay above form, because this initializer assigns to it.
    QWidget& form = *(owner = (EnsureApp(), std::make_unique<QWidget>()));
};

TEST_F(FieldBinder, ControlsShowTheRowAndWriteWhatTheUserChanges)
{
    auto* flag = new QCheckBox(&form);
    auto* flagText = new QCheckBox(&form);
    auto* name = new QLineEdit(&form);
    auto* lang = new QComboBox(&form);
    lang->addItem("Domyślny", QString());
    lang->addItem("polski", "pol");
    lang->addItem("czeski", "ces");
    auto* group = new QButtonGroup(&form);
    for (int tag : {0, 1, 2})
        group->addButton(new QRadioButton(&form), tag);
    // The binder is a local, so it is destroyed before the row and the parent widget, which belong
    // to the fixture.
    THbFieldBinder b(&form, &row);
    b.Bind(flag, "Flag");
    b.Bind(flagText, "FlagText");
    b.Bind(name, "Name");
    // The lookup binding works on the item data, not the caption: "pol" in the row selects
    // "polski", and picking index 2 writes "ces".
    b.BindLookup(lang, "Lang");
    b.Bind(group, "Kind");
    b.Load();
    EXPECT_FALSE(flag->isChecked());
    EXPECT_TRUE(flagText->isChecked()) << "\"1\" in a text field";
    EXPECT_EQ(name->maxLength(), 8) << "the field's size";
    EXPECT_EQ(lang->currentText(), "polski");
    EXPECT_EQ(group->checkedId(), 1);
    EXPECT_EQ(row.State(), dsBrowse) << "loading writes nothing";

    // Each control is changed the way a user would, with no explicit Edit on the row. The two
    // boxes start opposite: flag goes from 0 to 1, flagText from "1" to "0".
    flag->click();
    flagText->click();
    QTest::keyClicks(name, "d");
    lang->setCurrentIndex(2);
    group->button(2)->click();
    EXPECT_EQ(row.State(), dsEdit);
    EXPECT_EQ(row.FieldByName("Flag")->AsInteger(), 1);
    EXPECT_EQ(row.FieldByName("FlagText")->AsString(), "0");
    EXPECT_EQ(row.FieldByName("Name")->AsString(), "abcd");
    EXPECT_EQ(row.FieldByName("Lang")->AsString(), "ces");
    EXPECT_EQ(row.FieldByName("Kind")->AsInteger(), 2);

    // the row's changes show; a value no item or button has shows none
    row.FieldByName("Lang")->SetAsString("xyz");
    EXPECT_EQ(lang->currentIndex(), -1);
    row.FieldByName("Kind")->SetAsInteger(7);
    EXPECT_EQ(group->checkedId(), -1);
    row.FieldByName("Name")->SetAsString("nowa");
    EXPECT_EQ(name->text(), "nowa");
    // Clearing the buttons for the unmatched 7 is itself a change of the group; it must not reach
    // the field.
    EXPECT_EQ(row.FieldByName("Kind")->AsInteger(), 7) << "not written back";
}

TEST_F(FieldBinder, AFocusOnlyControlFollowsTheRowButWritesOnlyWithTheFocus)
{
    auto* quality = new QSlider(&form);
    quality->setRange(1, 100);
    auto* other = new QLineEdit(&form);
    THbFieldBinder b(&form, &row);
    b.Bind(quality, "Quality");
    b.WriteWhileFocused(quality);
    QStringList loaded;
    b.OnLoaded = [&](const QString& f) { loaded << f; };
    b.Load();
    EXPECT_EQ(quality->value(), 40);
    form.show();
    other->setFocus();
    // Without the focus the slider moves to 55 while the row keeps 40, so the two differ until the
    // slider is changed again with the focus.
    quality->setValue(55);
    EXPECT_EQ(row.FieldByName("Quality")->AsInteger(), 40);
    quality->setFocus();
    quality->setValue(60);
    EXPECT_EQ(row.FieldByName("Quality")->AsInteger(), 60);
    // The opposite direction ignores the focus rule: a change of the row moves the slider even
    // while it is focused. 12 lies inside the range 1 to 100, so the slider does not clamp it.
    row.FieldByName("Quality")->SetAsInteger(12);
    EXPECT_EQ(quality->value(), 12);
    EXPECT_EQ(loaded.last(), "Quality");
}

} // namespace
