// Searching, multi-select and filtering list boxes and their collections.

#include "platform/rtl/AnsiCodePage.h"
#include "textui/App.h"
#include "textui/Menus.h"
#include "textui/SearchLists.h"

#include "ProgramFixture.h"

namespace {

using tv::TEvent;

// Checks the collections directly, then drives list boxes in a desktop window with key events and
// reads back their focus, marks and search state. Text makes the items: heap strings in the ANSI
// code page, handed over as untyped pointers. A filtered collection has two numberings, shown and
// stored, and the tests switch the filter on and off to see that marks stay with the item.
// ListsTest supplies the window; each test inserts a box, gives it a list and selects it before
// pressing keys.
QByteArray* Text(const char* s)
{
    return new QByteArray(StringToAnsi(QString::fromUtf8(s)));
}

// Shows the texts that contain "a".
class TWithA : public TFilterCol {
public:
    TWithA() : TFilterCol(10, 10) {}
    // The cast relies on every item coming from Text; another item type in this collection would
    // be misread here.
    bool ItemPasses(void* data) override { return static_cast<QByteArray*>(data)->contains('a'); }
};

TEST(Kolekcja, KeepsInsertionOrderAndDuplicates)
{
    TKolekcja k(4, 4);
    for (const char* s : {"zeta", "alfa", "zeta"})
        k.Insert(Text(s));
    ASSERT_EQ(k.Count, 3);
    EXPECT_EQ(*static_cast<QByteArray*>(k.At(0)), "zeta");
    EXPECT_EQ(*static_cast<QByteArray*>(k.At(1)), "alfa");
    EXPECT_EQ(*static_cast<QByteArray*>(k.At(2)), "zeta");
    // Valid reads leave the flag clear, so the error seen below can only come from At(7).
    EXPECT_FALSE(k.TakeError());
    EXPECT_EQ(k.At(7), nullptr) << "an index error is reported, not raised";
    EXPECT_TRUE(k.TakeError());
    EXPECT_FALSE(k.TakeError()) << "taking clears the flag";
}

TEST(FilterCol, ShownIndexesMapToTheCollection)
{
    TWithA col;
    for (const char* s : {"x1", "a2", "x3", "x4", "a5", "x6"})
        col.Insert(Text(s));
    // Only "a2" and "a5" pass, so shown 0 and 1 stand for stored 1 and 4.
    col.ApplyFilter();
    ASSERT_EQ(col.GetCount(), 2);
    EXPECT_EQ(*static_cast<QByteArray*>(col.Item(1)), "a5");
    col.SetSelected(1, true);
    col.ClearFilter();
    EXPECT_TRUE(col.Selected(4)) << "shown item 1 is collection item 5";
    // With the filter off, index 0 is "x1", which the filter hides again in the next step.
    col.SetSelected(0, true);
    col.ApplyFilter();
    EXPECT_EQ(col.SelectedCount(), 1) << "only shown items count";
    col.SelectAll(false);
    // NoneSelected looks at the whole collection, unlike SelectedCount, which leaves hidden items
    // out.
    EXPECT_FALSE(col.NoneSelected()) << "item 1 is hidden and still marked";
    // SelectAll reaches only shown items, so the filter must be off to unmark "x1".
    col.ClearFilter();
    col.SelectAll(false);
    EXPECT_TRUE(col.NoneSelected());
}

class ListsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterMenusTypes();
        // The base class has to run before the window is inserted, because DeskTop is used right
        // after it.
        ProgramTest::SetUp();
        Win = new TWindow(TRect{{0, 0}, {40, 12}}, QStringLiteral("Lista"), wnNoNumber);
        DeskTop->Insert(Win);
    }
    static tv::TCollection* Texts(std::initializer_list<const char*> texts)
    {
        auto* k = new TKolekcja(10, 10);
        for (const char* s : texts)
            k->Insert(Text(s));
        return k;
    }
    // Hands the key straight to the view, past the event queue, and returns true when the view
    // consumed it, that is, turned the event into evNothing.
    static bool Press(TView* v, uint32_t code)
    {
        TEvent e{};
        e.What = evKeyDown;
        e.KeyCode = code;
        v->HandleEvent(e);
        return e.What == evNothing;
    }
    TWindow* Win = nullptr;
};

TEST_F(ListsTest, MultiSelectMarksAndWraps)
{
    auto* list = new TMultiSelListBox(TRect{{1, 1}, {39, 11}}, 1, nullptr);
    Win->Insert(list);
    list->NewList(Texts({"jeden", "dwa", "trzy"}));
    list->Select();
    list->FocusItem(2);
    // Space marks the focused item and then moves the focus on, here from the last item around to
    // the first.
    Press(list, u' ');
    EXPECT_TRUE(list->IsSelected(2));
    EXPECT_EQ(list->Focused, 0) << "after the last, the first";
    EXPECT_FALSE(list->NoneSelected());
    list->MultiSelect = false;
    list->SelectAll(true);
    EXPECT_FALSE(list->IsSelected(0)) << "marking is refused without multi-select";
    // Item 2 is still marked from the space above, so this call has something to clear.
    list->SelectAll(false);
    EXPECT_TRUE(list->NoneSelected()) << "unmarking always works";
    Press(list, u' ');
    EXPECT_FALSE(list->IsSelected(0));
}

TEST_F(ListsTest, FilterListMarksThroughTheCollection)
{
    auto* list = new TFilterListBox(TRect{{1, 1}, {39, 11}}, 1, nullptr);
    Win->Insert(list);
    auto* col = new TWithA;
    for (const char* s : {"x1", "a2", "x3", "x4", "a5", "x6"})
        col->Insert(Text(s));
    col->ApplyFilter();
    list->NewList(col);
    list->Select();
    EXPECT_EQ(list->Range, 2);
    EXPECT_EQ(list->GetText(1, 10), QStringLiteral("a5"));
    list->FocusItem(1);
    Press(list, u' ');
    EXPECT_TRUE(list->IsSelected(1));
    EXPECT_EQ(list->SelectedCount(), 1);
    col->ClearFilter();
    // The filter was changed on the collection, so the list must take over the new count: Range
    // goes from 2 to 6, and the mark on "a5" moves from index 1 to 4.
    list->UpdateRange();
    EXPECT_EQ(list->Range, 6);
    EXPECT_TRUE(list->IsSelected(4));
    list->MultiSelect = false;
    list->SelectAll(true);
    // Marking all was refused: the count stays 1 for "a5" and does not become 6.
    EXPECT_EQ(list->SelectedCount(), 1);
    list->SelectAll(false);
    EXPECT_TRUE(list->NoneSelected());
}

TEST_F(ListsTest, SearchListFindsByPrefixAndColumn)
{
    auto* list = new TSearchListBox(TRect{{1, 1}, {39, 11}}, 1, nullptr);
    Win->Insert(list);
    list->NewList(Texts({"10 Kraków", "20 Poznań", "21 Gdańsk", "30 Wrocław"}));
    list->Select();
    EXPECT_TRUE(Press(list, '2'));
    // The second digit extends the prefix to "21" and moves the focus from item 1 to item 2; the
    // cursor then stands in column 3, past the two matched characters.
    EXPECT_TRUE(Press(list, '1'));
    EXPECT_EQ(list->Focused, 2);
    EXPECT_EQ(list->Cursor.X, 3);
    EXPECT_TRUE(Press(list, 'q')) << "a letter is swallowed";
    EXPECT_EQ(list->Focused, 2);
    EXPECT_FALSE(Press(list, '9')) << "a digit that matches nothing passes on";
    list->FocusItem(0);
    EXPECT_EQ(list->SearchLen, 0) << "moving the focus by hand ends the search";
    // This starts a new prefix; added to the old "21" it would make "213", which matches nothing.
    EXPECT_TRUE(Press(list, '3'));
    EXPECT_EQ(list->Focused, 3);
    EXPECT_FALSE(Press(list, '\t')) << "Tab never searches";
    // A new list ends the search.
    list->NewList(Texts({"a"}));
    EXPECT_EQ(list->SearchLen, 0);
}

}  // namespace
