// Damaged view streams (each kept as a hex fixture under
// tests/fixtures/textui) and the freeing of views that link each other.

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/Dialogs.h"

#include "ProgramFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using tv::TObject;

// The bytes of a hex fixture: pairs of hex digits, '#' to the end of a line
// is a comment.
QByteArray HexFixture(const QString& name)
{
    QFile f(QStringLiteral(CARV_FIXTURES_DIR "/textui/") + name);
    // A missing fixture gives an empty array, which callers check, so it is not mistaken for a
    // damaged stream.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray hex;
    // The comment is cut off before decoding because fromHex skips characters that are not hex
    // digits but would take letters such as "a" or "c" of a comment as data. A line "0A 1F # size"
    // adds "0A1F", two bytes.
    for (const QByteArray& line : f.readAll().split('\n'))
        hex += line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#')).simplified().replace(' ', "");
    return QByteArray::fromHex(hex);
}

// Loads views from hex fixtures into a running program. The control and dialog classes are
// registered first, because the stream loader can only create classes it knows.
class DamagedViewsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterControlsTypes();
        RegisterDialogsTypes();
        ProgramTest::SetUp();
    }
    template <class T>
    T* Load(const QString& name)
    {
        const QByteArray bytes = HexFixture(name);
        // This is EXPECT and not ASSERT because an ASSERT returns without a value, which a
        // function returning T* cannot do.
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        TMemoryStream s(bytes);
        TObject* o = StreamGetObject(s);
        auto* t = dynamic_cast<T*>(o);
        // An object of another class is freed here and the caller gets null, so each caller
        // asserts the result before using it.
        if (!t && o)
            o->Free();
        return t;
    }
    int CountOnScreen(char16_t c)
    {
        // Counts over the whole screen, so it suits only characters that nothing else on the
        // screen draws.
        int n = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            n += int(ScreenRow(y).count(QChar(c)));
        return n;
    }
};

TEST_F(DamagedViewsTest, DamagedStreamsGiveTheLoadersError)
{
    const char* fixtures[] = {
        "listviewer-peer-not-a-scrollbar.hex",     // a plain view linked as a scroll bar
        "group-fails-after-linking-scrollbar.hex",  // linked, then a missing view: clean-up frees both
        "view-larger-than-a-screen.hex",
        "window-ends-after-its-group.hex",          // the subviews loaded are freed again
    };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const QByteArray bytes = HexFixture(QString::fromLatin1(name));
        // Without this a missing file would be tested as an empty stream, not as the damage it is
        // named after.
        ASSERT_FALSE(bytes.isEmpty());
        TMemoryStream s(bytes);
        // The throw leaves the caller no object to free; whatever was loaded before the error is
        // the loader's to clean up.
        EXPECT_THROW(StreamGetObject(s), EReadError);
    }
}

TEST_F(DamagedViewsTest, ScrollBarFromAStreamKeepsItsIndicatorInsideTheBar)
{
    for (const char* name : {"scrollbar-value-below-range.hex", "scrollbar-widest-range.hex"}) {
        SCOPED_TRACE(name);
        auto* bar = Load<TScrollBar>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr);
        EXPECT_LE(bar->Min, bar->Value);
        EXPECT_LE(bar->Value, bar->Max);
        // The two end cells hold the arrows, so the indicator has cells 1 to size - 2: in a bar of
        // ten cells, 1 to 8.
        EXPECT_GE(bar->GetPos(), 1);
        EXPECT_LE(bar->GetPos(), bar->GetSize() - 2);
        DeskTop->Insert(bar);
        bar->DrawView();
        EXPECT_EQ(CountOnScreen(u'■'), 1) << "one indicator, inside the bar";
        // Freed inside the loop, so the next fixture's count does not meet this bar's indicator.
        bar->Free();
    }
}

TEST_F(DamagedViewsTest, ListBoxWithABillionColumnsDrawsOneColumnPerCellAtMost)
{
    auto* list = Load<TListBox>(QStringLiteral("listbox-billion-columns.hex"));
    ASSERT_NE(list, nullptr);
    // The stored count is already cut when loading ends, before anything is drawn: a list 28 cells
    // wide keeps at most 28 columns.
    EXPECT_GE(list->NumCols, 1);
    EXPECT_LE(list->NumCols, list->Size.X);
    DeskTop->Insert(list);
    list->DrawView();
    list->Free();
}

TEST_F(DamagedViewsTest, FrameOutsideAWindowDrawsWithoutTitleOrIcons)
{
    // The frame's owner is a plain group, so there is no window to ask for a title, a number or
    // icons.
    auto* group = Load<TGroup>(QStringLiteral("frame-in-a-plain-group.hex"));
    ASSERT_NE(group, nullptr);
    DeskTop->Insert(group);
    group->DrawView();
    const TPoint corner = group->MakeGlobal({0, 0});
    // Forty cells: two corners and 38 of line, with nothing written into it.
    EXPECT_EQ(ScreenRow(corner.Y).mid(corner.X, 40), QStringLiteral("┌") + QString(38, u'─') + QStringLiteral("┐"));
    TEvent e{};
    e.What = evMouseDown;
    e.Where = corner;
    // The event goes straight to the frame, with the corner as the mouse position.
    group->First()->HandleEvent(e);  // no window to move or close
    group->Free();
}

// A list box and its scroll bar in one dialog: any order of insertion, and
// the scroll bar freed first or with the dialog.
TEST_F(DamagedViewsTest, LinkedViewsAreFreedSafelyInAnyOrder)
{
    struct Case {
        const char* Name;
        bool ScrollBarFirst;
        bool FreeScrollBarAlone;
    } cases[] = {
        {"list box, then scroll bar, dialog freed", false, false},
        {"scroll bar, then list box, dialog freed", true, false},
        {"list box, then scroll bar freed alone", false, true},
        {"scroll bar, then list box, scroll bar freed alone", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = new TDialog(TRect{{0, 0}, {40, 12}}, QStringLiteral("Lista"));
        auto* bar = new TScrollBar(TRect{{30, 1}, {31, 10}});
        // The list box keeps a pointer to the bar, but the dialog owns both once they are
        // inserted.
        auto* list = new TListBox(TRect{{1, 1}, {30, 10}}, 1, bar);
        // The order of insertion decides the order in which the dialog frees its subviews, so both
        // orders are run.
        if (c.ScrollBarFirst)
            dialog->Insert(bar);
        dialog->Insert(list);
        if (!c.ScrollBarFirst)
            dialog->Insert(bar);
        DeskTop->Insert(dialog);
        list->Select();
        if (c.FreeScrollBarAlone) {
            // Freeing the bar has to clear the list box's pointer. NewList, Hide and Show below
            // all work with a linked bar and would otherwise reach freed memory.
            bar->Free();
            EXPECT_EQ(list->VScrollBar, nullptr);
            list->NewList(NewTextCollection({QStringLiteral("a"), QStringLiteral("b")}));
            list->Hide();
            list->Show();
        }
        // The bar freed alone has already left the dialog, so it is not freed a second time here.
        dialog->Free();
    }
}

TEST_F(DamagedViewsTest, ClusterWiderThanTheWidestViewWritesOnlyItsBuffer)
{
    // 1500 cells is wider than the 1024 that a draw buffer holds for one row.
    auto* group = new TGroup(TRect{{0, 0}, {1500, 2}});
    auto* boxes = new TCheckBoxes(TRect{{0, 0}, {1500, 2}}, NewSItem(QStringLiteral("A"), NewSItem(QStringLiteral("B"))));
    group->Insert(boxes);
    DeskTop->Insert(group);
    group->DrawView();
    ASSERT_NE(group->Buffer, nullptr);
    // Cell 1 holds the bracket of " [ ] A", which proves that the cluster was drawn at all before
    // the zeros below count for anything.
    EXPECT_EQ(group->Buffer[1].Char, u'[');
    // The first 1500 cells of the group's buffer are row 0. Those from 1024 on must keep their
    // initial zeros, since the draw buffer has no data for them.
    for (int x = 1024; x < 1500; ++x)
        ASSERT_EQ(group->Buffer[x].Char, 0) << "cell " << x << " was written from outside the draw buffer";
    group->Free();
}

}  // namespace
