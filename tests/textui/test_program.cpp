// The program object as a whole: desktop, menu bar and status line on a
// memory console, through terminal resizes.

#include "textui/App.h"
#include "textui/Dialogs.h"
#include "textui/Menus.h"

#include "TextuiFixture.h"

#include <QStringList>

namespace {

// A program with a menu bar, a status line and the standard desktop.
class ProgramPartsTest : public TextuiTest {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        RegisterMenusTypes();
        InitVideo();
        App = new TProgram(TProgram::TParts{
            nullptr,
            [](TRect r) {
                r.A.Y = r.B.Y - 1;
                return new TStatusLine(r, NewStatusDef(0, 0xFFFF,
                                                       NewStatusKey(QStringLiteral("~Alt+X~ Koniec"),
                                                                    GetAltCode(u'X'), cmQuit)));
            },
            [this](TRect r) {
                r.B.Y = r.A.Y + 1;
                // a menu bar made from a menu leaves it to its maker
                Menu = NewMenu(NewItem(QStringLiteral("~P~lik"), QString(), 0, 1000, 0));
                return new TMenuBar(r, Menu);
            }});
    }
    void TearDown() override
    {
        App->Free();
        DisposeMenu(Menu);
        DoneVideo();
        TextuiTest::TearDown();
    }
    // Runs one pass of the program's event loop with no input: the update
    // pass sees the size record, the idle step follows it.
    void IdlePass()
    {
        TEvent e{};
        App->GetEvent(e);
    }
    TMenu* Menu = nullptr;
    TConsoleSize Size() const { return Con->BufferSize(); }
    // What the terminal shows, as text.
    QString Row(int y) const { return Con->RowText(y); }
    // The frame of a window on the desktop, checked on the console: four
    // corners and whole edges, inside the desktop.
    void ExpectWholeFrame(TWindow* w, const char* what)
    {
        const TRect r = w->GetBounds();
        ASSERT_GE(r.A.X, 0) << what;
        ASSERT_GE(r.A.Y, 0) << what;
        ASSERT_LE(r.B.X, DeskTop->Size.X) << what;
        ASSERT_LE(r.B.Y, DeskTop->Size.Y) << what;
        const int x0 = DeskTop->Origin.X + r.A.X, y0 = DeskTop->Origin.Y + r.A.Y;
        const int x1 = x0 + w->Size.X - 1, y1 = y0 + w->Size.Y - 1;
        const QString corners = QString(Con->CellAt(x0, y0).Char) + QChar(Con->CellAt(x1, y0).Char)
                              + QChar(Con->CellAt(x0, y1).Char) + QChar(Con->CellAt(x1, y1).Char);
        EXPECT_TRUE(corners == QStringLiteral("╔╗╚╝") || corners == QStringLiteral("┌┐└┘"))
            << what << ": " << corners.toStdString();
        for (int y = y0 + 1; y < y1; ++y) {
            const QChar left = Con->CellAt(x0, y).Char, right = Con->CellAt(x1, y).Char;
            EXPECT_TRUE(left == u'║' || left == u'│') << what << " row " << y;
            EXPECT_TRUE(right == u'║' || right == u'│' || right == u'▒' || right == u'■' || right == u'▲'
                        || right == u'▼')
                << what << " row " << y;
        }
    }

    TProgram* App = nullptr;
};

TEST_F(ProgramPartsTest, TerminalResizeRedrawsTheWholeScreen)
{
    // The window (growing with the desktop) below, the dialog (keeping its
    // size) above it: they never overlap, so both frames show whole.
    auto* win = new TWindow(TRect{{2, 12}, {30, 22}}, QStringLiteral("Okno"), 1);
    DeskTop->Insert(win);
    auto* dlg = new TDialog(TRect{{44, 1}, {76, 8}}, QStringLiteral("Dialog"));
    DeskTop->Insert(dlg);
    ASSERT_EQ(Row(1).toStdString(), QString(80, u'░').toStdString());

    for (const TConsoleSize size : {TConsoleSize{60, 20}, TConsoleSize{100, 30}, TConsoleSize{80, 25}}) {
        const std::string at = QStringLiteral("%1x%2").arg(size.Width).arg(size.Height).toStdString();
        Con->SimulateResize(size);
        IdlePass();
        ASSERT_EQ(Size(), size);
        ASSERT_EQ(ScreenWidth, size.Width) << at;
        ASSERT_EQ(ScreenHeight, size.Height) << at;
        EXPECT_TRUE(Row(0).startsWith(QStringLiteral("  Plik "))) << at << " " << Row(0).toStdString();
        EXPECT_TRUE(Row(size.Height - 1).startsWith(QStringLiteral("Alt+X Koniec"))) << at;
        EXPECT_EQ(Row(1).toStdString(), QString(size.Width, u'░').toStdString()) << at;
        // The background shows wherever no window lies, down to the status line.
        for (int y = 1; y < size.Height - 1; ++y)
            EXPECT_EQ(Con->CellAt(0, y).Char, u'░') << at << " row " << y;
        ExpectWholeFrame(win, "window");
        ExpectWholeFrame(dlg, "dialog");
        // The dialog does not grow with the desktop.
        EXPECT_EQ(dlg->Size, (TPoint{32, 7})) << at;
    }
}

// A dialog that does not fit the smaller desktop is moved back in, and cut
// when it is larger than the desktop itself.
TEST_F(ProgramPartsTest, WindowsOutsideASmallerDesktopAreMovedAndCut)
{
    auto* dlg = new TDialog(TRect{{30, 6}, {76, 20}}, QStringLiteral("Dialog"));
    DeskTop->Insert(dlg);
    Con->SimulateResize({60, 20});
    IdlePass();
    EXPECT_EQ(dlg->GetBounds(), (TRect{{14, 4}, {60, 18}}));
    Con->SimulateResize({40, 12});
    IdlePass();
    EXPECT_EQ(dlg->GetBounds(), (TRect{{0, 0}, {40, 10}}));
    ExpectWholeFrame(dlg, "dialog");
}

}  // namespace

namespace {

struct TShellCase {
    const char* Name;
    const char* Shell;  // $SHELL, nullptr: unset
    const char* Runs;
};

class DosShell : public TextuiTest, public ::testing::WithParamInterface<TShellCase> {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        FSaved = qgetenv("SHELL");
        FHadShell = qEnvironmentVariableIsSet("SHELL");
    }
    void TearDown() override
    {
        if (FHadShell)
            qputenv("SHELL", FSaved);
        else
            qunsetenv("SHELL");
        TextuiTest::TearDown();
    }

private:
    QByteArray FSaved;
    bool FHadShell = false;
};

// The shell command puts the screen away, writes the message, runs the
// user's shell on the handed-back terminal, then draws the whole screen again.
TEST_P(DosShell, RunsTheUsersShellAndRepaints)
{
    const TShellCase& c = GetParam();
    if (c.Shell)
        qputenv("SHELL", c.Shell);
    else
        qunsetenv("SHELL");
    // a menu bar made from a menu leaves it to its maker
    TMenu* menu = NewMenu(NewItem(QStringLiteral("~P~lik"), QString(), 0, 1000, 0));
    auto* app = new TApplication(TProgram::TParts{nullptr, nullptr, [menu](TRect r) {
                                                      r.B.Y = r.A.Y + 1;
                                                      return new TMenuBar(r, menu);
                                                  }});
    app->Redraw();
    struct {
        int Runs = 0;
        QString Program;
        bool Suspended = false;
        QString Row0, Row1;
        int CursorX = -1, CursorY = -1;
        bool CursorVisible = false;
    } seen;
    Con->OnRunProgram = [&](const QString& program, const QStringList& args) {
        ++seen.Runs;
        seen.Program = program;
        EXPECT_TRUE(args.isEmpty());
        seen.Suspended = Con->Suspended();
        seen.Row0 = Con->RowText(0);
        seen.Row1 = Con->RowText(1);
        Con->GetCursorPos(seen.CursorX, seen.CursorY);
        int size;
        Con->GetCursorInfo(size, seen.CursorVisible);
        return 0;
    };
    TEvent e{};
    e.What = evCommand;
    e.Command = cmDosShell;
    app->HandleEvent(e);
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(seen.Runs, 1);
    EXPECT_EQ(seen.Program, QString::fromUtf8(c.Runs));
    EXPECT_TRUE(seen.Suspended) << "the terminal is handed back while the shell runs";
    EXPECT_EQ(seen.Row0.trimmed(), QString()) << "the screen was cleared";
    EXPECT_EQ(seen.Row1.trimmed(), QStringLiteral("Type EXIT to return..."));
    EXPECT_EQ(seen.CursorX, 0);
    EXPECT_EQ(seen.CursorY, 2) << "below the message";
    EXPECT_TRUE(seen.CursorVisible);
    EXPECT_FALSE(Con->Suspended());
    EXPECT_TRUE(Con->RowText(0).startsWith(QStringLiteral("  Plik "))) << Con->RowText(0).toStdString();
    EXPECT_EQ(Con->RowText(1), QString(80, u'░'));
    app->Free();
    DisposeMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Shells, DosShell,
                         ::testing::Values(TShellCase{"FromShellVariable", "/bin/true", "/bin/true"},
                                           TShellCase{"Unset", nullptr, "/bin/sh"},
                                           TShellCase{"NotAProgram", "/nonexistent/shell", "/bin/sh"},
                                           TShellCase{"AFolder", "/tmp", "/bin/sh"}),
                         [](const ::testing::TestParamInfo<TShellCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
