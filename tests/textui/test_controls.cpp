// Clusters, list box, static texts, labels and history, driven with events
// on a memory console.

#include "textui/Controls.h"

#include "DialogFixture.h"

#include <cstring>
#include <vector>

namespace {

// Remembers the clusters that announced a change.
class TChangeWatch : public TView {
public:
    // The empty rectangle leaves nothing to draw, and the mask lets in only broadcasts, so the
    // watch sits in the dialog without taking keys or clicks from the controls.
    TChangeWatch() : TView(TRect{{0, 0}, {0, 0}}) { EventMask = evBroadcast; }
    void HandleEvent(TEvent& e) override
    {
        // The event is not cleared, so views after this one still hear the broadcast.
        if (e.What == evBroadcast && e.Command == cmClusterChanged)
            From.push_back(e.InfoPtr);
    }
    // One entry per announcement, repeats included, so the size counts changes and the pointers
    // tell which cluster sent them. They are only compared, never dereferenced.
    std::vector<void*> From;
};

// Gives each test a dialog D on the desktop, with the watch as its first subview. Tests insert
// their own controls into D and do not free them: TearDown frees D, and its subviews go with it.
class ControlsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The stream loader finds a class by its registration, which ControlsStoredAndLoaded
        // relies on.
        RegisterControlsTypes();
        D = new TDialog(TRect{{0, 0}, {60, 20}}, QStringLiteral("Kontrolki"));
        Watch = new TChangeWatch();
        D->Insert(Watch);
        DeskTop->Insert(D);
    }
    void TearDown() override
    {
        // D goes first, while the desktop that owns it still exists; the base class takes the
        // program down afterwards.
        D->Free();
        DialogTest::TearDown();
    }
    // Screen text of a view's row (the desktop starts on screen row 1).
    QString ViewRow(TView* v, int y)
    {
        // MakeGlobal turns the view's own cell into a screen cell. Cutting at Size.X keeps the
        // padding in the result, so an exact comparison also proves that the row is filled to the
        // view's edge.
        const TPoint g = v->MakeGlobal({0, y});
        return ScreenRow(g.Y).mid(g.X, v->Size.X);
    }
    uint16_t ViewAttr(TView* v, int x, int y)
    {
        const TPoint g = v->MakeGlobal({x, y});
        return AttrAt(g.X, g.Y);
    }
    TDialog* D = nullptr;
    TChangeWatch* Watch = nullptr;
};

TEST_F(ControlsTest, CheckBoxesMarksPressAndTheChangeBroadcast)
{
    // NewSItem takes the rest of the chain as its second argument, so the nesting order is the
    // item order: item 0 is "Pierwszy". The tildes mark the hot key and are not drawn.
    auto* cb = new TCheckBoxes(TRect{{2, 2}, {30, 5}},
                               NewSItem(QStringLiteral("~P~ierwszy"),
                                        NewSItem(QStringLiteral("~D~rugi"), NewSItem(QStringLiteral("~T~rzeci")))));
    D->Insert(cb);
    // Each item is one bit: 5 is binary 101, items 0 and 2. Writing Value directly neither redraws
    // nor announces anything, hence the DrawView and the single entry the watch holds after Press.
    cb->Value = 5;
    cb->DrawView();
    EXPECT_EQ(ViewRow(cb, 0), QStringLiteral(" [X] Pierwszy               "));
    EXPECT_EQ(ViewRow(cb, 1), QStringLiteral(" [ ] Drugi                  "));
    EXPECT_EQ(ViewRow(cb, 2), QStringLiteral(" [X] Trzeci                 "));
    // Press toggles the item's bit and then broadcasts: 5 without bit 0 is 4.
    cb->Press(0);
    EXPECT_EQ(cb->Value, 4u);
    EXPECT_EQ(Watch->From, (std::vector<void*>{cb}));
    // The hot key of the second item, from anywhere in the dialog.
    EXPECT_TRUE(Send(D, GetAltCode(u'D')));
    // The hot key both presses and selects: 4 plus bit 1 gives 6, Sel becomes 1 and the cluster
    // takes the focus.
    EXPECT_EQ(cb->Value, 6u);
    EXPECT_EQ(cb->Sel, 1);
    EXPECT_TRUE(cb->GetState(sfFocused));
    // Blank while focused presses the current item.
    EXPECT_TRUE(Send(D, u' '));
    EXPECT_EQ(cb->Value, 4u);
    // The data record holds 16 bits.
    uint16_t rec = 0;
    EXPECT_EQ(cb->DataSize(), 2);
    cb->GetData(&rec);
    EXPECT_EQ(rec, 4);
    // Binary 11: items 0 and 1 marked, item 2 cleared by the same call.
    rec = 3;
    cb->SetData(&rec);
    EXPECT_TRUE(cb->Mark(0) && cb->Mark(1) && !cb->Mark(2));
}

TEST_F(ControlsTest, ClickOnACheckBox)
{
    auto* cb = new TCheckBoxes(TRect{{2, 2}, {30, 4}}, NewSItem(QStringLiteral("A"), NewSItem(QStringLiteral("B"))));
    D->Insert(cb);
    // Row 1 of the cluster is item 1. The cell becomes (8, 4) on the screen: 2 + 6 across, and
    // desktop row 1 + 2 + 1 down.
    const TPoint at = cb->MakeGlobal({6, 1});
    Mouse(at.X, at.Y, FROM_LEFT_1ST_BUTTON_PRESSED);
    // The release is queued before the press is handled, so a control that follows the mouse until
    // the button goes up finds it waiting.
    Mouse(at.X, at.Y, 0);
    TEvent e{};
    App->GetEvent(e);
    ASSERT_EQ(e.What, evMouseDown);
    D->HandleEvent(e);
    // A handled event is cleared to evNothing.
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(cb->Sel, 1);
    EXPECT_EQ(cb->Value, 2u);
}

TEST_F(ControlsTest, RadioButtonsWrapAndMoveAcrossTheSingleColumn)
{
    auto* rb = new TRadioButtons(TRect{{2, 2}, {30, 5}},
                                 NewSItem(QStringLiteral("~J~eden"),
                                          NewSItem(QStringLiteral("~D~wa"), NewSItem(QStringLiteral("~T~rzy")))));
    D->Insert(rb);
    // No modal loop runs here, so the test selects the cluster and focuses the dialog by hand;
    // arrow keys go to the focused view.
    rb->Select();
    D->SetState(sfFocused, true);
    EXPECT_TRUE(Send(D, kbDown));
    EXPECT_TRUE(Send(D, kbDown));
    // For radio buttons Value is the index of the chosen item, not a bit mask, so it equals Sel.
    EXPECT_EQ(rb->Sel, 2);
    EXPECT_EQ(rb->Value, 2u) << "moving chooses";
    EXPECT_TRUE(Send(D, kbDown));
    EXPECT_EQ(rb->Sel, 0) << "down on the last wraps to the first";
    EXPECT_TRUE(Send(D, kbRight));
    EXPECT_EQ(rb->Sel, 1) << "one column: right is the next item";
    // From item 1 the first Up goes to 0 and the second wraps to the last item, 2.
    EXPECT_TRUE(Send(D, kbUp));
    EXPECT_TRUE(Send(D, kbUp));
    EXPECT_EQ(rb->Sel, 2);
    rb->DrawView();
    EXPECT_EQ(ViewRow(rb, 2).left(10), QStringLiteral(" (∙) Trzy "));
    EXPECT_EQ(ViewRow(rb, 0).left(11), QStringLiteral(" ( ) Jeden "));
    // Column 2 is the cell of the mark between the brackets, and the row is that of the selected
    // item.
    EXPECT_EQ(rb->Cursor, (TPoint{2, 2}));
    uint16_t rec = 1;
    rb->SetData(&rec);
    EXPECT_EQ(rb->Sel, 1);
    // The six keys are three Down, one Right and two Up. SetData moved the selection too but
    // announced nothing, otherwise there would be seven.
    EXPECT_EQ(Watch->From.size(), 6u) << "every move announces the change";
}

TEST_F(ControlsTest, ClusterColumnsAndDisabledItems)
{
    // Two rows for four items make two columns: items 0 and 1 in the first, 2 and 3 in the second.
    auto* rb = new TRadioButtons(TRect{{2, 2}, {40, 4}},
                                 NewSItem(QStringLiteral("~A~a"),
                                          NewSItem(QStringLiteral("Bbbbbb"),
                                                   NewSItem(QStringLiteral("Cc"), NewSItem(QStringLiteral("Dd"))))));
    D->Insert(rb);
    EXPECT_EQ(rb->Column(1), 0);
    EXPECT_EQ(rb->Column(2), 12) << "6 cells after the widest text of the first column";
    // Cell 13 is past the second column's start at 12, so row 1 there is item 2 + 1 = 3. Cell 11
    // still belongs to the first column, and row 5 is below the view, which gives -1.
    EXPECT_EQ(rb->FindSel({13, 1}), 3);
    EXPECT_EQ(rb->FindSel({11, 1}), 1);
    EXPECT_EQ(rb->FindSel({13, 5}), -1);
    rb->Select();
    D->SetState(sfFocused, true);
    // Right moves by a whole column, here two items, so 0 goes to 2 and Left brings it back.
    EXPECT_TRUE(Send(D, kbRight));
    EXPECT_EQ(rb->Sel, 2);
    EXPECT_TRUE(Send(D, kbLeft));
    EXPECT_EQ(rb->Sel, 0);
    EXPECT_TRUE(Send(D, kbLeft));
    EXPECT_EQ(rb->Sel, 3) << "from the first item to the last";
    // Disabled items are skipped and their hot keys do nothing.
    rb->SetButtonState(0x1 | 0x4, false);
    // The mask 0x1 | 0x4 disabled items 0 and 2. Down from item 3 wraps to 0, finds it disabled
    // and goes on to 1.
    EXPECT_TRUE(Send(D, kbDown));
    EXPECT_EQ(rb->Sel, 1) << "past the disabled first item";
    // Send reports whether the event was handled; the hot key belongs to the disabled item 0, so
    // it passes through untouched.
    EXPECT_FALSE(Send(D, GetAltCode(u'A')));
    EXPECT_TRUE(rb->GetOption(ofSelectable));
    // The mask covers all four items. With none enabled the cluster gives up ofSelectable, and
    // enabling item 3 alone (0x8) brings it back.
    rb->SetButtonState(0xF, false);
    EXPECT_FALSE(rb->GetOption(ofSelectable)) << "every item disabled";
    rb->SetButtonState(0x8, true);
    EXPECT_TRUE(rb->GetOption(ofSelectable));
}

TEST_F(ControlsTest, ItemSpacingPutsItemsApart)
{
    auto* cb = new TCheckBoxes(TRect{{2, 2}, {30, 11}}, NewSItem(QStringLiteral("Góra"), NewSItem(QStringLiteral("Dół"))));
    D->Insert(cb);
    // The view is nine rows high, so with a spacing of 8 the two items stand on rows 0 and 8 of
    // one column.
    cb->SetItemSpacing(8);
    EXPECT_EQ(cb->RowsPerColumn(), 2);
    EXPECT_EQ(cb->Row(1), 8);
    EXPECT_EQ(cb->FindSel({6, 8}), 1);
    // Rows between items belong to no item, so a click on row 4 must not hit the item above it.
    EXPECT_EQ(cb->FindSel({6, 4}), -1);
    cb->Select();
    D->SetState(sfFocused, true);
    Send(D, kbDown);
    cb->DrawView();
    EXPECT_EQ(cb->Cursor, (TPoint{2, 8})) << "the cursor follows the item to row 8";
    EXPECT_TRUE(ViewRow(cb, 8).startsWith(QStringLiteral(" [ ] Dół")));
    EXPECT_EQ(ViewRow(cb, 4).trimmed(), QString());
}

TEST_F(ControlsTest, MultiStateCheckBoxesStepDown)
{
    // Two bits per item, three states shown as " ?X".
    auto* m = new TMultiCheckBoxes(TRect{{2, 2}, {30, 4}}, NewSItem(QStringLiteral("A"), NewSItem(QStringLiteral("B"))), 3,
                                   0x0203, QStringLiteral(" ?X"));
    D->Insert(m);
    m->Value = 0x2 << 2;  // item 1 in state 2
    // State 2 stored two bits up is 8; MultiMark shifts and masks it back to 2.
    EXPECT_EQ(m->MultiMark(1), 2);
    // A press steps the state down and wraps below 0 to the highest, 2, leaving the bits of item 1
    // alone: Value goes from 8 to 10.
    m->Press(0);
    EXPECT_EQ(m->MultiMark(0), 2) << "from 0 to the last state";
    m->Press(1);
    EXPECT_EQ(m->MultiMark(1), 1);
    m->DrawView();
    // The state indexes the mark string " ?X": 2 shows X and 1 shows the question mark.
    EXPECT_TRUE(ViewRow(m, 0).startsWith(QStringLiteral(" [X] A")));
    EXPECT_TRUE(ViewRow(m, 1).startsWith(QStringLiteral(" [?] B")));
    // Several bits per item need the full 32-bit Value, so the record is 4 bytes, not the 2 of
    // plain check boxes.
    EXPECT_EQ(m->DataSize(), 4);
    uint32_t rec = 0;
    m->GetData(&rec);
    EXPECT_EQ(rec, m->Value);
}

TEST_F(ControlsTest, ListBoxListsAndItsRecord)
{
    auto* lb = new TListBox(TRect{{2, 2}, {30, 6}}, 1, nullptr);
    D->Insert(lb);
    // A null list is allowed and simply empties the box.
    lb->NewList(nullptr);
    EXPECT_EQ(lb->Range, 0);
    lb->NewList(NewTextCollection({QStringLiteral("Łódź"), QStringLiteral("Kraków"), QStringLiteral("Gdańsk")}));
    EXPECT_EQ(lb->Range, 3);
    EXPECT_EQ(lb->GetText(0, 10), QStringLiteral("Łódź"));
    EXPECT_EQ(lb->GetText(1, 3), QStringLiteral("Kra"));
    // An index past the end gives an empty string instead of an error.
    EXPECT_EQ(lb->GetText(7, 10), QString());
    lb->FocusItem(2);
    TListBoxRec rec;
    ASSERT_EQ(lb->DataSize(), int32_t(sizeof rec));
    lb->GetData(&rec);
    // The record carries the list's pointer, not a copy of its items.
    EXPECT_EQ(rec.Items, lb->List);
    EXPECT_EQ(rec.Selection, 2);
    // Taking its own list back keeps it; a new list frees the old.
    lb->SetData(&rec);
    EXPECT_EQ(lb->List, rec.Items);
    EXPECT_EQ(lb->Focused, 2);
    TListBoxRec other{NewTextCollection({QStringLiteral("x")}), 5};
    // The old list dies here, so rec.Items must not be used after this call.
    lb->SetData(&other);
    EXPECT_EQ(lb->Range, 1);
    // Item 5 does not exist in a list of one, so the focus falls to 0.
    EXPECT_EQ(lb->Focused, 0) << "the record's item cut to the list";
    lb->DrawView();
    EXPECT_TRUE(ViewRow(lb, 0).startsWith(QStringLiteral(" x")));
}

TEST_F(ControlsTest, StaticTextWrapsCentresAndColours)
{
    // The view is ten cells wide. The leading \x03 centres its line, and both a lone \r and the
    // \r\n pair end one.
    auto* st = new TStaticText(TRect{{2, 2}, {12, 7}},
                               QStringLiteral("\x03Uwaga\rAla ma kota\r\n<c1>X</c>Y"));
    D->Insert(st);
    st->DrawView();
    // Five letters in ten cells leave five blanks, two of them on the left.
    EXPECT_EQ(ViewRow(st, 0), QStringLiteral("  Uwaga   "));
    // "Ala ma kota" has eleven characters, one too many, so the line breaks at the last blank that
    // fits.
    EXPECT_EQ(ViewRow(st, 1), QStringLiteral("Ala ma    "));
    EXPECT_EQ(ViewRow(st, 2), QStringLiteral("kota      "));
    EXPECT_EQ(ViewRow(st, 3), QStringLiteral("XY        "));
    // The range is on the text's third line, drawn on the fourth row: the
    // line of the text counts, not the screen row.
    EXPECT_EQ(ViewAttr(st, 0, 3), st->GetColor(2));
    EXPECT_EQ(ViewAttr(st, 1, 3), st->GetColor(1));
    // Guards the attribute checks: with equal colours they would pass whatever was drawn.
    EXPECT_NE(st->GetColor(2), st->GetColor(1));
    EXPECT_EQ(ViewAttr(st, 0, 2), st->GetColor(1));

    // SetText takes the markup out of Text and keeps the range for drawing: X and Y land in cells
    // 2 and 3, with plain text on both sides.
    st->SetText(QStringLiteral("ab<c1>XY</c>cd"));
    EXPECT_EQ(st->Text, QStringLiteral("abXYcd"));
    st->DrawView();
    EXPECT_EQ(ViewAttr(st, 1, 0), st->GetColor(1));
    EXPECT_EQ(ViewAttr(st, 2, 0), st->GetColor(2));
    EXPECT_EQ(ViewAttr(st, 3, 0), st->GetColor(2));
    EXPECT_EQ(ViewAttr(st, 4, 0), st->GetColor(1));

    // A word longer than the width is cut at the width.
    st->SetText(QStringLiteral("Konstantynopolitańczykowianeczka"));
    st->DrawView();
    EXPECT_EQ(ViewRow(st, 0), QStringLiteral("Konstantyn"));
    EXPECT_EQ(ViewRow(st, 1), QStringLiteral("opolitańcz"));
}

TEST_F(ControlsTest, ParamTextFormatsTheRecord)
{
    auto* pt = new TParamText(TRect{{2, 2}, {30, 3}}, QStringLiteral("Strona %d z %d"), 2);
    D->Insert(pt);
    // Two parameters of 4 bytes each; the record is a plain array of 32-bit integers in the order
    // of the format.
    EXPECT_EQ(pt->DataSize(), 8);
    const int32_t rec[2] = {3, 12};
    pt->SetData(rec);
    pt->DrawView();
    EXPECT_TRUE(ViewRow(pt, 0).startsWith(QStringLiteral("Strona 3 z 12")));
}

TEST_F(ControlsTest, LabelsFocusTheirControls)
{
    auto* first = new TInputLine(TRect{{15, 2}, {40, 3}}, 20);
    D->Insert(first);
    auto* second = new TInputLine(TRect{{15, 4}, {40, 5}}, 20);
    D->Insert(second);
    auto* label = new TLabel(TRect{{2, 4}, {14, 5}}, QStringLiteral("~N~azwisko"), second);
    D->Insert(label);
    auto* plain = new TStaticText(TRect{{2, 6}, {14, 7}}, QStringLiteral("tekst"));
    D->Insert(plain);
    auto* deadLabel = new TLabel(TRect{{2, 8}, {14, 9}}, QStringLiteral("~Z~wykły"), plain);
    D->Insert(deadLabel);
    // The focus starts on the other line, so the label begins unlit.
    first->Select();
    D->SetState(sfFocused, true);
    EXPECT_FALSE(label->Light);
    // The label takes its hot key and passes the focus to its linked line.
    EXPECT_TRUE(Send(D, GetAltCode(u'N')));
    EXPECT_TRUE(second->GetState(sfFocused));
    EXPECT_TRUE(label->Light) << "lit while its control has the focus";
    label->DrawView();
    // The text starts in cell 1, which is why the hot letter is checked at cell 1 and an ordinary
    // one at 2.
    EXPECT_EQ(ViewRow(label, 0), QStringLiteral(" Nazwisko   "));
    EXPECT_EQ(ViewAttr(label, 1, 0), label->GetColor(4)) << "light hot key";
    EXPECT_EQ(ViewAttr(label, 2, 0), label->GetColor(2)) << "light";
    first->Select();
    EXPECT_FALSE(label->Light);
    // A label of a view that cannot take the focus does nothing.
    EXPECT_FALSE(Send(D, GetAltCode(u'Z')));
    EXPECT_TRUE(first->GetState(sfFocused));
    // Kinds are inherited: a label also counts as static text, but not the other way round.
    EXPECT_EQ(label->IsKindOf(vkStaticText), true);
    EXPECT_EQ(label->IsKindOf(vkLabel), true);
    EXPECT_EQ(plain->IsKindOf(vkLabel), false);
}

TEST_F(ControlsTest, HistoryButtonOpensAnEmptyList)
{
    auto* line = new TInputLine(TRect{{2, 2}, {20, 3}}, 20);
    D->Insert(line);
    auto* h = new THistory(TRect{{20, 2}, {23, 3}}, line, 7);
    D->Insert(h);
    line->Data = QStringLiteral("wpis");
    HistoryAdd(7, QStringLiteral("wpis"));
    // Adding leaves the count at 0, and asking for an entry that is not there gives an empty
    // string.
    EXPECT_EQ(HistoryCount(7), 0) << "the store keeps nothing";
    EXPECT_EQ(HistoryStr(7, 0), QString());
    h->DrawView();
    EXPECT_EQ(ViewRow(h, 0), QStringLiteral("▐↓▌"));
    // The click opens a window that runs its own event loop inside HandleEvent. Esc has to be
    // queued beforehand, or that loop would wait for input.
    PushEsc();
    TEvent e{};
    e.What = evMouseDown;
    e.Buttons = mbLeftButton;
    e.Where = h->MakeGlobal({1, 0});
    h->HandleEvent(e);
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(line->Data, QStringLiteral("wpis")) << "cancelled: the line keeps its text";
    // The click also selects the linked line, not the button.
    EXPECT_TRUE(line->GetState(sfSelected));
    EXPECT_EQ(D->IndexOf(h) > 0, true) << "the window is gone, the button stays";
}

TEST_F(ControlsTest, ControlsStoredAndLoaded)
{
    auto* line = new TInputLine(TRect{{15, 2}, {40, 3}}, 20);
    D->Insert(line);
    D->Insert(new TLabel(TRect{{2, 2}, {14, 3}}, QStringLiteral("~I~mię"), line));
    auto* rb = new TRadioButtons(TRect{{2, 4}, {30, 6}}, NewSItem(QStringLiteral("a"), NewSItem(QStringLiteral("b"))));
    rb->Value = 1;
    // Clears bit 0 of the enable mask, so 0xFFFFFFFF becomes the 0xFFFFFFFE expected after
    // loading.
    rb->SetButtonState(0x1, false);
    D->Insert(rb);
    auto* lb = new TListBox(TRect{{2, 7}, {30, 10}}, 1, nullptr);
    lb->NewList(NewTextCollection({QStringLiteral("żółw")}));
    D->Insert(lb);
    D->Insert(new TStaticText(TRect{{2, 11}, {30, 12}}, QStringLiteral("a<c2>b</c>")));
    // Nothing registers TChangeWatch, so a stream cannot hold it. Delete only takes it out of the
    // dialog; Free then destroys it.
    D->Delete(Watch);
    Watch->Free();
    Watch = nullptr;
    TMemoryStream s;
    StreamPutObject(s, D);
    // Writing leaves the position at the end, and reading has to start at the first byte.
    s.SetPosition(0);
    auto* back = dynamic_cast<TDialog*>(StreamGetObject(s));
    ASSERT_NE(back, nullptr);
    // At counts from 1 at the front view, and the view inserted last is in front: the static text
    // is 1 and the input line, inserted first, is 5.
    auto* st = dynamic_cast<TStaticText*>(back->At(1));
    auto* lb2 = dynamic_cast<TListBox*>(back->At(2));
    auto* rb2 = dynamic_cast<TRadioButtons*>(back->At(3));
    auto* label = dynamic_cast<TLabel*>(back->At(4));
    auto* line2 = dynamic_cast<TInputLine*>(back->At(5));
    ASSERT_TRUE(st && lb2 && rb2 && label && line2);
    EXPECT_EQ(st->Text, QStringLiteral("ab"));
    EXPECT_EQ(st->ColorInfo.FList.Count(), 0) << "the stored text has no markup left";
    EXPECT_EQ(lb2->GetText(0, 10), QStringLiteral("żółw"));
    EXPECT_EQ(rb2->Value, 1u);
    EXPECT_EQ(rb2->EnableMask, 0xFFFFFFFEu);
    EXPECT_EQ(rb2->Strings, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The link is restored to the loaded copy of the line, not to the original in D.
    EXPECT_EQ(label->Link, line2);
    // The loaded dialog has no owner, so the test frees it; TearDown only knows D.
    back->Free();
}

}  // namespace
