/*
 * Drives the number edit as a user would, with key clicks, the clipboard and focus changes, and
 * checks its text, value, beeps and message boxes. The fixture shows a window with the edit and a
 * second field that can take the focus away. Typed and displayed numbers use a comma as the
 * decimal separator. The last tests need no fixture: they cover adapters that outlive their edit,
 * and list box selection.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbNmEd.h"
#include "framework/ui/HbStdCtrls.h"
#include <QClipboard>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NumEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureApp());
        // The hook captures this fixture, so TearDown has to remove it; otherwise a later beep
        // would call into a destroyed object.
        SetMessageBeepHook([this](int type) {
            ++Beeps;
            LastBeepType = type;
        });
        Form = std::make_unique<QWidget>();
        // Both edits are children of Form and are deleted with it, so the plain pointers need no
        // cleanup.
        Edit = new THbNumEdit(Form.get());
        Other = new QLineEdit(Form.get());
        Form->show();
        // Focus takes effect only in the active window, and the focus tests depend on it.
        QApplication::setActiveWindow(Form.get());
    }
    void TearDown() override { SetMessageBeepHook(nullptr); }
    void Type(const char* keys)
    {
        // Does nothing when the edit already has the focus, so a second Type call goes on at the
        // caret where the first one stopped.
        Edit->setFocus();
        QTest::keyClicks(Edit, QString::fromUtf8(keys));
    }
    // The text of the message box the action shows (closed at once).
    QString MessageOf(const std::function<void()>& action)
    {
        QString text;
        // Set up before the action runs, because a modal box blocks inside it until closed. The
        // callback reads the text, then presses Return so that the action can finish. The result
        // stays empty if the modal window is not a QMessageBox.
        OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                text = box->text();
            QTest::keyClick(w, Qt::Key_Return);
        });
        action();
        return text;
    }
    std::unique_ptr<QWidget> Form;
    THbNumEdit* Edit = nullptr;
    QLineEdit* Other = nullptr;
    int Beeps = 0;
    int LastBeepType = 0;
};

TEST_F(NumEdit, FullIntegerPartMovesToDecimalsAndStopsAtPrecision)
{
    Edit->SetMaxLength(8);
    Edit->SetPrecision(2);
    // One place is kept for the separator: 8 - 2 - 1 = 5 integer digits.
    EXPECT_EQ(Edit->NumberLength(), 5);
    Edit->setText(QString());
    Type("123456");
    // The sixth digit no longer fits the integer part, so the comma is inserted for it and 6
    // becomes the first decimal. That counts as normal typing and does not beep.
    EXPECT_EQ(Edit->text(), QStringLiteral("12345,6"));
    EXPECT_EQ(Beeps, 0);
    Type("78");
    // The 7 fills the second decimal; the 8 has no place left and is refused with one beep.
    EXPECT_EQ(Edit->text(), QStringLiteral("12345,67"));
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(LastBeepType, 1);
}

TEST_F(NumEdit, PrecisionZeroRefusesSeparatorAndLetters)
{
    Edit->SetMaxLength(4);
    Edit->setText(QStringLiteral("12"));
    Edit->setFocus();
    // Taking the focus selects the whole text, so the caret is placed explicitly to keep the keys
    // from acting on a selection.
    Edit->setCursorPosition(2);
    QTest::keyClicks(Edit, QStringLiteral(",a."));
    EXPECT_EQ(Edit->text(), QStringLiteral("12"));
    EXPECT_EQ(Beeps, 3);
    EXPECT_DOUBLE_EQ(double(Edit->Value()), 12.0);
}

TEST_F(NumEdit, SignGoesInFrontAndKeepsTheCaret)
{
    Edit->SetMaxLength(8);
    Edit->SetPrecision(1);
    Edit->SetSignedNumber(true);
    Edit->setText(QStringLiteral("12,5"));
    Edit->setFocus();
    Edit->deselect();
    Edit->setCursorPosition(4);
    QTest::keyClick(Edit, '-');
    EXPECT_EQ(Edit->text(), QStringLiteral("-12,5"));
    // The minus in front pushes the caret from 4 to 5. The plus then replaces the minus, so the
    // length and the caret stay as they are.
    EXPECT_EQ(Edit->cursorPosition(), 5);
    QTest::keyClick(Edit, '+');
    EXPECT_EQ(Edit->text(), QStringLiteral("+12,5"));
    EXPECT_EQ(Edit->cursorPosition(), 5);
    EXPECT_EQ(Beeps, 0);
}

TEST_F(NumEdit, PasteChecksTheClipboardValue)
{
    Edit->SetMaxLength(6);
    Edit->SetPrecision(2); // number length 3: at most 999
    Edit->setText(QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    // 1234 is above the limit of 999. A refused paste shows a message and leaves the old text in
    // place, both here and for text that is no number.
    EXPECT_EQ(MessageOf([&] { Edit->PasteValue(); }), QStringLiteral("Wartość liczbowa w schowku jest za duża."));
    EXPECT_EQ(Edit->text(), QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    EXPECT_EQ(MessageOf([&] { Edit->PasteValue(); }), QStringLiteral("Wartość w schowku ma nieprawidłowy format."));
    EXPECT_EQ(Edit->text(), QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("12,5"));
    Edit->setFocus();
    QTest::keySequence(Edit, QKeySequence::Paste);
    EXPECT_DOUBLE_EQ(double(Edit->Value()), 12.5);
}

TEST_F(NumEdit, EmptyTextIsZeroAndClear)
{
    Edit->setText(QString());
    EXPECT_EQ(double(Edit->Value()), 0.0);
    EXPECT_TRUE(Edit->IsClear());
    Edit->setText(QStringLiteral("3"));
    EXPECT_FALSE(Edit->IsClear());
    Edit->Clear();
    EXPECT_TRUE(Edit->IsClear());
}

TEST_F(NumEdit, ValueChangedOnlyWhenTheValueChanges)
{
    Edit->SetMaxLength(8);
    Edit->SetPrecision(2);
    // Set before the handler is attached, so 1.5 is the starting value and causes no recorded
    // call.
    Edit->setText(QStringLiteral("1,5"));
    QList<QPair<double, double>> calls;
    Edit->OnValueChanged = [&](QObject*, long double o, long double n) { calls.append({double(o), double(n)}); };
    // Different text but the same number, so the handler stays silent. The change to 2 then
    // reports the old value 1.5 with the new one.
    Edit->setText(QStringLiteral("1,50"));
    EXPECT_TRUE(calls.isEmpty());
    Edit->setText(QStringLiteral("2"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], qMakePair(1.5, 2.0));
}

TEST_F(NumEdit, DisplayFormatParametersAndScientificRefused)
{
    Edit->SetParamInDisplayFormat(true);
    Edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // The format sets the limits: two decimals, and a length of 7 from four digit places, the
    // separator and two decimals. The grouping comma does not count.
    EXPECT_EQ(Edit->Precision(), 2);
    EXPECT_EQ(Edit->MaxLength(), 7);
    try {
        Edit->SetDisplayFormat(QStringLiteral("0.00 E+ 00"));
        FAIL();
    } catch (const EBadDisplayFormat& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DisplayFormat can't be in scientific notation"));
    }
    // The refused format leaves the earlier one in force.
    EXPECT_EQ(Edit->DisplayFormat(), QStringLiteral("#,##0.00"));
}

TEST_F(NumEdit, FocusShowsPlainDigitsAndLeavingShowsTheFormat)
{
    Edit->SetParamInDisplayFormat(true);
    Edit->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // The formatted text appears only while the edit is without focus, so the focus is moved away
    // before the value is set. The thousands are separated by a no-break space.
    Other->setFocus();
    Edit->SetValue(1234.5);
    EXPECT_EQ(Edit->text(), QString::fromUtf8("1\u00A0234,50"));
    Edit->setFocus();
    EXPECT_EQ(Edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(Edit->selectedText(), QStringLiteral("1234,50"));
    Other->setFocus();
    EXPECT_EQ(Edit->text(), QString::fromUtf8("1\u00A0234,50"));
    EXPECT_EQ(Edit->AsInteger(), 1234);
    EXPECT_EQ(Edit->AsGetInteger()->GetValue(), 1234);
}

TEST_F(NumEdit, LengthAndPrecisionThatLeaveNoDigitsAreRefused)
{
    Edit->SetMaxLength(5);
    Edit->SetPrecision(2);
    // With precision 2, a length of 3 leaves 3 - 2 - 1 = 0 integer digits. Precision 4 with length
    // 5 fails the same way. Each refusal shows a message and keeps the old setting.
    EXPECT_EQ(MessageOf([&] { Edit->SetMaxLength(3); }), QStringLiteral("MaxLength can't be less or equal than 3."));
    EXPECT_EQ(Edit->MaxLength(), 5);
    EXPECT_EQ(MessageOf([&] { Edit->SetPrecision(4); }), QStringLiteral("Precision can't be more and equal than MaxLength."));
    EXPECT_EQ(Edit->Precision(), 2);
}

TEST(NumEditAdapter, GetIntegerOfAFreedEditIsZero)
{
    ASSERT_TRUE(EnsureApp());
    auto* edit = new THbNumEdit();
    edit->setText(QStringLiteral("42"));
    // The adapter is held by its own reference and outlives the edit. It has to notice the
    // deletion and answer 0 rather than read the freed edit.
    IPtr<IHbGetInteger> g = edit->AsGetInteger();
    EXPECT_EQ(g->GetValue(), 42);
    delete edit;
    EXPECT_EQ(g->GetValue(), 0);
}

TEST(StdCtrls, TextGetterAndProgressOverAFreedEdit)
{
    ASSERT_TRUE(EnsureApp());
    auto* edit = new QLineEdit();
    IPtr<IHbGetText> getter = CreateEditTextGetter(edit);
    IPtr<IHbProgress> progress = CreateEditProgressAdapter(edit);
    progress->SetInfo(QStringLiteral("Import wagonów"));
    EXPECT_EQ(getter->GetText(), QStringLiteral("Import wagonów"));
    // SetTitle returns the same progress object, so calls can be chained. The title does not reach
    // the edit, whose text is still the one from SetInfo.
    EXPECT_EQ(progress->SetTitle(QStringLiteral("x")).get(), progress.get());
    EXPECT_EQ(edit->text(), QStringLiteral("Import wagonów"));
    EXPECT_EQ(progress->GetTotal(), 0u);
    IPtr<IHbStringValue> value;
    ASSERT_TRUE(Supports<IHbStringValue>(getter.get(), &value));
    // From here all three interfaces refer to a deleted edit: reading gives an empty string and
    // writing has no effect.
    delete edit;
    EXPECT_EQ(getter->GetText(), QString());
    value->SetValue(QStringLiteral("nic")); // ignored
    progress->SetInfo(QStringLiteral("nic"));
}

TEST(StdCtrls, SelectionContiguous)
{
    ASSERT_TRUE(EnsureApp());
    QListWidget list;
    // Multi-selection lets several items stay selected at once; in single mode each selection
    // would replace the previous one.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 8; ++i)
        list.addItem(QString::number(i));
    // An empty selection counts as contiguous.
    EXPECT_TRUE(ListBoxSelectionContiguous(&list));
    for (int i : {2, 3, 4})
        list.item(i)->setSelected(true);
    EXPECT_TRUE(ListBoxSelectionContiguous(&list));
    // Taking 3 out of 2, 3, 4 leaves a gap between the selected rows, so the answer turns false.
    list.item(3)->setSelected(false);
    EXPECT_FALSE(ListBoxSelectionContiguous(&list));
}

} // namespace
