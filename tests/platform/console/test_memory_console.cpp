// The console's own behaviour, device-independent: text output, buffer size.

#include "platform/console/MemoryConsole.h"

#include <gtest/gtest.h>

// Width 10 splits the 16 characters of the second line into "line two i" and "s long". That makes
// four rows for a buffer of three, so "abc" scrolls off the top.
TEST(Console, TextWrapsAtTheEdgeAndScrollsAtTheBottom)
{
    TMemoryConsole con({10, 3});
    con.WriteText("abc\r\nline two is long\r\nx");
    EXPECT_EQ(con.RowText(0), QStringLiteral("line two i"));
    EXPECT_EQ(con.RowText(1), QStringLiteral("s long    "));
    EXPECT_EQ(con.RowText(2), QStringLiteral("x         "));
    int x, y;
    con.GetCursorPos(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST(Console, TabsAndAFullLastLine)
{
    TMemoryConsole con({10, 2});
    // Tab stops are 8 columns apart. After b the cursor is at column 9 and the next stop, 16, lies
    // past the edge, so the first of the two tabs wraps to column 0 of the next row and the second
    // moves to 8.
    con.WriteText("a\tb\t\tc");
    EXPECT_EQ(con.RowText(0), QStringLiteral("a       b "));
    EXPECT_EQ(con.RowText(1), QStringLiteral("        c "));
    con.WriteText("\r\n0123456789");  // fills the last line: the buffer scrolls
    EXPECT_EQ(con.RowText(0), QStringLiteral("0123456789"));
    EXPECT_EQ(con.RowText(1).trimmed(), QString());
    int x, y;
    con.GetCursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

TEST(Console, TextInAnotherOutputCodePage)
{
    TMemoryConsole con({10, 2});
    ASSERT_TRUE(con.SetOutputCP(852));
    con.WriteText("\xa5\xa9");  // ą ę in CP852
    EXPECT_EQ(con.RowText(0, 0, 2), QStringLiteral("ąę"));
    // An unknown code page is refused and 852 stays in force.
    EXPECT_FALSE(con.SetOutputCP(99999));
    EXPECT_EQ(con.OutputCP(), 852u);
}

TEST(Console, BufferSizeKeepsTheCellsThatFit)
{
    TMemoryConsole con({4, 2});
    const TConsoleCell c{u'Z', 0x1F};
    con.WriteCells(3, 1, &c, 1);
    ASSERT_EQ(con.SetBufferSize({6, 3}), 0);
    EXPECT_EQ(con.CellAt(3, 1), c);
    // Cells added by growing are spaces with attribute 7.
    EXPECT_EQ(con.CellAt(5, 2), (TConsoleCell{u' ', 7}));
    // A zero width is refused and leaves the size as it was.
    EXPECT_EQ(con.SetBufferSize({0, 3}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(con.BufferSize(), (TConsoleSize{6, 3}));
}

TEST(Console, ResizeByTheDeviceQueuesASizeRecord)
{
    TMemoryConsole con({80, 25});
    con.SimulateResize({100, 30});
    TInputRecord r;
    ASSERT_TRUE(con.ReadInput(r));
    EXPECT_EQ(r.EventType, WINDOW_BUFFER_SIZE_EVENT);
    EXPECT_EQ(r.Size, (TConsoleSize{100, 30}));
    EXPECT_EQ(con.BufferSize(), (TConsoleSize{100, 30}));
}

TEST(Console, WritesAreClippedToTheBuffer)
{
    TMemoryConsole con({5, 2});
    std::vector<TConsoleCell> cells(8, TConsoleCell{u'q', 7});
    // The run covers columns -2 to 5, of which 0 to 4 exist, hence a count of 5.
    con.WriteCells(-2, 0, cells.data(), 8);
    // Row 5 does not exist, so this call leaves no entry in Writes().
    con.WriteCells(0, 5, cells.data(), 8);
    EXPECT_EQ(con.RowText(0), QStringLiteral("qqqqq"));
    ASSERT_EQ(con.Writes().size(), 1u);
    EXPECT_EQ(con.Writes()[0].Count, 5);
}
