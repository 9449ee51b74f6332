// Page control, page dialog and the controls with text data: a dialog of
// four pages on a memory console.

#include "textui/DialogsExt.h"

#include "DialogFixture.h"

#include <QStringList>
#include <cstring>

namespace {

// Records the broadcasts that reach it.
class TProbe : public TView {
public:
    // Group dispatch goes by the event mask, so without evBroadcast here HandleEvent() would not
    // be offered the broadcasts it records.
    TProbe() : TView(TRect{{0, 0}, {1, 1}}) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& event) override
    {
        // The event is left as it came, not cleared, so recording a broadcast does not keep it
        // from other views.
        if (event.What == evBroadcast)
            Seen.push_back({event.Command, event.InfoPtr});
    }
    // Command and sender must both match: the same command sent by another control does not count.
    bool Saw(uint32_t command, void* info) const
    {
        for (const auto& s : Seen)
            if (s.first == command && s.second == info)
                return true;
        return false;
    }
    // In order of arrival; the second half is the InfoPtr of the event, used here only for
    // comparing, so it may outlive the control it names.
    std::vector<std::pair<uint32_t, void*>> Seen;
};

// Fixture with a dialog of four pages, where page i holds Lines[i] and Texts[i]. The views belong
// to the dialog once inserted; the pointers kept here are only for looking at them.
class PagesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Dialog = new TPageDialog(TRect{{0, 0}, {60, 18}}, QStringLiteral("Strony"));
        // The 3 is the highest page index, not a count: the loop below fills Pages[0] to Pages[3].
        // InsertPageViews() takes the same number.
        NewPageCollections(Pages, 3);
        for (int i = 0; i < 4; ++i) {
            // The line of page i stands on row 4 + i, so page 2 has its line on row 6. The texts
            // share one place, which works because one page shows at a time.
            Lines[i] = new TInputLine(TRect{{3, 4 + i}, {20, 5 + i}}, 10);
            Pages[size_t(i)]->Insert(Lines[i]);
            Texts[i] = new TStaticText(TRect{{25, 4}, {40, 5}}, QStringLiteral("Strona %1").arg(i + 1));
            Pages[size_t(i)]->Insert(Texts[i]);
        }
        // The position in this list is the page index, so the order must follow Pages: "SMGS" is
        // third and gives page 2. The tildes in the last name mark its hot key and take no column.
        Dialog->PageControl = new TPageControl(
            TRect{{2, 2}, {40, 3}},
            NewGItem(QStringLiteral("LP "), Pages[0],
                     NewGItem(QStringLiteral("CIM"), Pages[1],
                              NewGItem(QStringLiteral("SMGS"), Pages[2], NewGItem(QStringLiteral("~R~azem"), Pages[3])))));
        // The tabs go in ahead of the page views. TheFocusLeavesAHiddenPage counts on this order
        // when it steps from the tabs to the line of the shown page.
        Dialog->Insert(Dialog->PageControl);
        Dialog->Insert(new TPagePanel(TRect{{2, 3}, {58, 14}}));
        InsertPageViews(Dialog, Pages, 3);
        Ok = new TButton(TRect{{10, 15}, {20, 17}}, QStringLiteral("O~K~"), cmOK, bfDefault);
        Dialog->Insert(Ok);
        DeskTop->Insert(Dialog);
        // Gives the tests a known start: CtrlArrowsWrapAroundThePages expects page 0 before it
        // does anything.
        Dialog->PageControl->SetCurrentPage(0);
    }
    // Finds the page from the visible input lines instead of asking the page control, so it checks
    // what the control did to the views. The result is -1 when no line is visible.
    int Shown() const
    {
        int page = -1;
        for (int i = 0; i < 4; ++i)
            if (Lines[i]->GetState(sfVisible)) {
                EXPECT_EQ(page, -1) << "one page at a time";
                page = i;
            }
        return page;
    }
    TPageDialog* Dialog = nullptr;
    std::vector<tv::TCollection*> Pages;
    TInputLine* Lines[4] = {};
    TStaticText* Texts[4] = {};
    TButton* Ok = nullptr;
};

TEST_F(PagesTest, CtrlArrowsWrapAroundThePages)
{
    EXPECT_EQ(Shown(), 0);
    Dialog->PageControl->SetCurrentPage(3);
    EXPECT_EQ(Shown(), 3);
    // The key goes to the dialog, not straight to the page control, so the dialog's part in
    // changing pages is tested too.
    TEvent e = KeyEv(kbCtrlRight);
    Dialog->HandleEvent(e);
    EXPECT_EQ(Shown(), 0) << "Ctrl+Right on the last page shows the first";
    e = KeyEv(kbCtrlLeft);
    Dialog->HandleEvent(e);
    EXPECT_EQ(Shown(), 3) << "Ctrl+Left on the first shows the last";
    EXPECT_EQ(Dialog->GetPageIndex(), 3);
    Dialog->PageControl->SetCurrentPage(-1);
    EXPECT_EQ(Dialog->GetPageIndex(), 3);
    // Wrapping is part of SetCurrentPage() as well, not only of the keys: 4 is one past the last
    // of four pages and gives page 0.
    Dialog->PageControl->SetCurrentPage(4);
    EXPECT_EQ(Dialog->GetPageIndex(), 0);
}

TEST_F(PagesTest, ShownViewsBecomeSelectableExceptTexts)
{
    Dialog->PageControl->SetCurrentPage(1);
    // Changing the page sets ofSelectable on the input line it shows and clears it on the one it
    // hides; a static text becomes visible without it.
    EXPECT_TRUE(Lines[1]->GetOption(ofSelectable));
    EXPECT_FALSE(Lines[0]->GetOption(ofSelectable)) << "hidden pages cannot take the focus";
    EXPECT_FALSE(Texts[1]->GetOption(ofSelectable));
    EXPECT_TRUE(Texts[1]->GetState(sfVisible));

    // Set while page 2 is still hidden, so the next page change has to respect it. Shown() would
    // give -1 afterwards, which is why the views are checked one by one.
    Lines[2]->SetState(sfPassive, true);
    Dialog->PageControl->SetCurrentPage(2);
    EXPECT_FALSE(Lines[2]->GetState(sfVisible)) << "a passive view stays hidden";
    EXPECT_TRUE(Texts[2]->GetState(sfVisible));

    // With this off, showing a page no longer sets ofSelectable, and leaving page 2 clears what
    // was set before, so none of the four lines has it at the end.
    Dialog->PageControl->SetSelectShown(false);
    Dialog->PageControl->SetCurrentPage(0);
    for (TInputLine* l : Lines)
        EXPECT_FALSE(l->GetOption(ofSelectable));
}

TEST_F(PagesTest, TheFocusLeavesAHiddenPage)
{
    Dialog->PageControl->SetCurrentPage(0);
    // Puts the focus inside the page that is about to be hidden; otherwise there would be nothing
    // to move.
    Lines[0]->Select();
    TEvent e = KeyEv(kbCtrlRight);
    Dialog->HandleEvent(e);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Dialog->Current, Dialog->PageControl) << "the tabs take the focus of the hidden line";
    // The argument false is the direction of the Tab key.
    Dialog->SelectNext(false);
    EXPECT_EQ(Dialog->Current, Lines[1]) << "Tab goes on to the shown page";
}

TEST_F(PagesTest, TabsLaidOutAndDrawn)
{
    TPageControl* pc = Dialog->PageControl;
    EXPECT_EQ(pc->TabColumn(0), 0);
    EXPECT_EQ(pc->TabColumn(1), 5) << "blank, \"LP \", indicator";
    // A tab takes its text plus two columns: 3 + 2 = 5 for "LP " and again 5 for "CIM", so the
    // third starts at 10.
    EXPECT_EQ(pc->TabColumn(2), 10);
    EXPECT_EQ(pc->FindTab(TPoint{6, 0}), 1);
    // Column 4 holds the indicator of the first tab and still belongs to it; the second begins at
    // 5.
    EXPECT_EQ(pc->FindTab(TPoint{4, 0}), 0);
    // The last tab starts at 16 and needs at most 7 columns, so column 39 is past the tabs.
    EXPECT_EQ(pc->FindTab(TPoint{39, 0}), -1);
    App->Redraw();
    // The 1 is the desktop's first row on the screen, the 2 the row of the tabs in the dialog. The
    // columns need no such addition because the desktop starts at column 0.
    const QString row = ScreenRow(Dialog->Origin.Y + 1 + 2);
    EXPECT_EQ(row.mid(Dialog->Origin.X + 2, 22), QStringLiteral(" LP ▌ CIM▌ SMGS▌ Razem")) << row.toStdString();
    EXPECT_FALSE(pc->IsKindOf(vkButton));
    EXPECT_TRUE(pc->IsKindOf(vkPageControl));
}

TEST_F(PagesTest, MouseAndHotKeyChooseAPage)
{
    App->Redraw();
    // Column 11 lies in the third tab, which covers columns 10 to 15, hence page 2 below.
    const TPoint at = Dialog->PageControl->MakeGlobal(TPoint{11, 0});
    // Press and release are both queued before the press is handled, so a control that follows the
    // mouse until the button is up finds the release waiting.
    Mouse(at.X, at.Y, 1);
    Mouse(at.X, at.Y, 0);  // released over the tab that was pressed
    TEvent press{};
    App->GetEvent(press);
    // Stops the test here if the queue gave something else, as the checks below would then say
    // nothing about the mouse.
    ASSERT_EQ(press.What, evMouseDown);
    Dialog->PageControl->HandleEvent(press);
    EXPECT_EQ(Shown(), 2);
    TEvent alt = KeyEv(GetAltCode(u'R'));
    Dialog->PageControl->HandleEvent(alt);
    EXPECT_EQ(Shown(), 3) << "a tab's hot key shows its page";
}

TEST_F(PagesTest, FreeingInAnyOrderFreesEachViewOnce)
{
    // The page control alone: its views leave the dialog with it.
    auto count = [&] {
        // Counts the frame, panel and button too; only the difference between two counts is used,
        // so they do not matter.
        int n = 0;
        Dialog->ForEach([&](TView*) { ++n; });
        return n;
    };
    const int before = count();
    Dialog->PageControl->Free();
    // Cleared by hand so that nothing reaches the freed control through the dialog; GetPageIndex()
    // then answers -1.
    Dialog->PageControl = nullptr;
    EXPECT_EQ(count(), before - 9) << "the page control and its eight page views went";
    // Lines[0] now points to a freed view and serves only as a value to look up; 0 means that the
    // dialog does not hold it.
    EXPECT_EQ(Dialog->IndexOf(Lines[0]), 0);
    EXPECT_EQ(Dialog->GetPageIndex(), -1);
    // The rest goes with the desktop in TearDown.
}

TEST_F(DialogTest, DialogWithPagesFreedWhole)
{
    auto* d = new TPageDialog(TRect{{0, 0}, {40, 12}}, QStringLiteral("x"));
    std::vector<tv::TCollection*> pages;
    // Highest index 1, so two pages.
    NewPageCollections(pages, 1);
    pages[0]->Insert(new TInputLine(TRect{{2, 4}, {12, 5}}, 5));
    pages[1]->Insert(new TInputLine(TRect{{2, 4}, {12, 5}}, 5));
    d->PageControl = new TPageControl(TRect{{2, 2}, {30, 3}}, NewGItem(QStringLiteral("A"), pages[0],
                                                                        NewGItem(QStringLiteral("B"), pages[1])));
    d->Insert(d->PageControl);
    InsertPageViews(d, pages, 1);
    DeskTop->Insert(d);
    d->Free();  // the dialog frees the page views first, then the page control
    // Getting here is the result: a view freed twice would show as a crash or in a memory checker.
    SUCCEED();
}

// --- controls with text data ---

class TextDataTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Probe = new TProbe;
        // Inserted in the application, not in the dialog, so it sees a control's broadcast only
        // when that is sent beyond the dialog.
        App->Insert(Probe);
        Dialog = new TDialog(TRect{{0, 0}, {50, 14}}, QStringLiteral("Dane"));
        DeskTop->Insert(Dialog);
    }
    // Reads the whole record as one text field. The text ends at its terminator, so filler bytes
    // behind it do not show.
    static QString TextOf(const std::vector<char>& rec) { return StrFromBuf(rec.data(), int32_t(rec.size())); }
    TProbe* Probe = nullptr;
    TDialog* Dialog = nullptr;
};

TEST_F(TextDataTest, CheckBoxesExtWriteExactlyTheirDigits)
{
    auto* boxes = new TCheckBoxesExt(TRect{{2, 2}, {20, 5}},
                                     NewSItem(QStringLiteral("a"), NewSItem(QStringLiteral("b"),
                                                                             NewSItem(QStringLiteral("c")))), 3);
    Dialog->Insert(boxes);
    // One bit for each of the three items: 1 + 2 + 4 = 7.
    EXPECT_EQ(boxes->ItemsMask, 7u);
    // The size fits 2 * (digits + 2): 3 digits give 10. The two characters of the radio buttons
    // give 8 and a text length of 10 gives 24 in the same way.
    EXPECT_EQ(boxes->DataSize(), 10);
    boxes->Value = 5;
    // Filled with a byte other than zero, so that a text written without its end would be noticed.
    std::vector<char> rec(10, '\x55');
    boxes->GetData(rec.data());
    EXPECT_EQ(TextOf(rec), QStringLiteral("005"));
    // 13 is 8 + 4 + 1; masked with 7 it leaves 4 + 1 = 5.
    boxes->Value = 13;  // an item beyond the three is masked off
    boxes->GetData(rec.data());
    EXPECT_EQ(TextOf(rec), QStringLiteral("005"));

    StringToBuf(QStringLiteral("12x"), rec.data(), 10);
    boxes->SetData(rec.data());
    // One wrong character voids the whole text: the result is 0, not the 12 in front of it.
    EXPECT_EQ(boxes->Value, 0u) << "not a number";
    StringToBuf(QStringLiteral("006"), rec.data(), 10);
    boxes->SetData(rec.data());
    EXPECT_EQ(boxes->Value, 6u);

    // Pressing item 0 flips bit 0: 6 becomes 7.
    boxes->Press(0);
    EXPECT_EQ(boxes->Value, 7u);
    EXPECT_TRUE(Probe->Saw(cmCheckBoxesExtPressed, boxes)) << "broadcast to the application";
    EXPECT_TRUE(boxes->IsKindOf(vkCheckBoxesExt));
}

TEST_F(TextDataTest, RadioButtonsAndPagesAsTwoCharacterText)
{
    auto* radio = new TRadioButtonsExt(TRect{{2, 2}, {20, 5}},
                                       NewSItem(QStringLiteral("a"), NewSItem(QStringLiteral("b"))));
    Dialog->Insert(radio);
    std::vector<char> rec(8, '\x55');
    radio->Value = 1;
    radio->GetData(rec.data());
    EXPECT_EQ(TextOf(rec), QStringLiteral(" 1"));
    // Too long for the field: the text is cut at the end, so 123 gives "12" and not "23".
    radio->Value = 123;
    radio->GetData(rec.data());
    EXPECT_EQ(TextOf(rec), QStringLiteral("12")) << "the first two digits";
    StringToBuf(QStringLiteral(" 1"), rec.data(), 8);
    radio->SetData(rec.data());
    EXPECT_EQ(radio->Value, 1u);
    // SetData() moves the selected item along with the value.
    EXPECT_EQ(radio->Sel, 1);
    radio->Press(0);
    EXPECT_TRUE(Probe->Saw(cmRadioButtonsExtPressed, radio));

    std::vector<tv::TCollection*> pages;
    // Three pages without views, and a plain TDialog around them: the page control does its data
    // transfer without a TPageDialog.
    NewPageCollections(pages, 2);
    auto* pc = new TPageControlExt(TRect{{2, 8}, {30, 9}},
                                   NewGItem(QStringLiteral("A"), pages[0],
                                            NewGItem(QStringLiteral("B"), pages[1], NewGItem(QStringLiteral("C"), pages[2]))));
    Dialog->Insert(pc);
    StringToBuf(QStringLiteral(" 2"), rec.data(), 8);
    pc->SetData(rec.data());
    EXPECT_EQ(pc->GetCurrentPage(), 2);
    pc->GetData(rec.data());
    EXPECT_EQ(TextOf(rec), QStringLiteral(" 2"));
    EXPECT_EQ(pc->DataSize(), 8);
}

TEST_F(TextDataTest, ValueTextsAndTheDataBuffer)
{
    auto* value = new TValueText(TRect{{2, 2}, {20, 3}}, 10, true);
    auto* ext = new TValueTextExt(TRect{{2, 3}, {20, 4}}, 10);
    auto* buffer = new TDataBuffer(6);
    // The order of insertion is the order in the record: value at 0, ext at 24, buffer at 48.
    for (TView* v : std::initializer_list<TView*>{value, ext, buffer})
        Dialog->Insert(v);
    EXPECT_EQ(Dialog->DataSize(), 24 + 24 + 6);
    std::vector<char> rec(54, 0);
    StringToBuf(QString::fromUtf16(u"Kęty\u0000xx"), rec.data(), 24);
    StringToBuf(QStringLiteral("7"), rec.data() + 24, 24);
    std::memcpy(rec.data() + 48, "abcdef", 6);
    SetDataChecked(Dialog, rec.data(), rec.size());
    EXPECT_EQ(value->Text, QStringLiteral("Kęty")) << "cut at the first NUL";
    EXPECT_TRUE(value->GetState(sfVisible));
    EXPECT_EQ(ext->Text, QStringLiteral(" 7 "));

    // A fresh buffer, so that what is read back cannot be left over from rec.
    std::vector<char> out(54, '\x55');
    GetDataChecked(Dialog, out.data(), out.size());
    EXPECT_EQ(StrFromBuf(out.data(), 24), QStringLiteral("Kęty"));
    // A round trip is not exact for this control: "7" is shown as " 7 " and comes back as "7 ",
    // with the blank behind it.
    EXPECT_EQ(StrFromBuf(out.data() + 24, 24), QStringLiteral("7 ")) << "the shown text without its first character";
    EXPECT_EQ(QByteArray(out.data() + 48, 6), QByteArray("abcdef"));

    StringToBuf(QString(), rec.data(), 24);
    value->SetData(rec.data());
    EXPECT_FALSE(value->GetState(sfVisible)) << "hidden while empty";
}

TEST_F(TextDataTest, ShortRecordIsRefused)
{
    // One item but three digits: the record size follows the digits, so 10 bytes are needed here
    // too.
    auto* boxes = new TCheckBoxesExt(TRect{{2, 2}, {20, 5}}, NewSItem(QStringLiteral("a")), 3);
    Dialog->Insert(boxes);
    // One byte less than the dialog's data; the check has to refuse it in both directions.
    std::vector<char> rec(9, 0);
    EXPECT_THROW(SetDataChecked(Dialog, rec.data(), rec.size()), EDataRecordError);
    EXPECT_THROW(GetDataChecked(Dialog, rec.data(), rec.size()), EDataRecordError);
}

TEST_F(TextDataTest, ComboButtonSitsRightOfItsView)
{
    auto* combo = new TComboBox(TRect{{2, 2}, {20, 3}}, 20, 5);
    Dialog->Insert(combo);
    TComboButton* button = NewComboButton(combo);
    Dialog->Insert(button);
    // The button starts at the right edge of the combo box, column 20, on the same row, and is
    // three columns wide.
    EXPECT_EQ(button->GetBounds(), (TRect{{20, 2}, {23, 3}}));
    App->Redraw();
    const QString row = ScreenRow(Dialog->Origin.Y + 2 + 1);
    EXPECT_EQ(row.mid(Dialog->Origin.X + 20, 3), QStringLiteral("▐↓▌"));
}

}  // namespace
