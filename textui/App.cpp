/*
 * Runs a full-screen text program: builds the desk top, status line and menu bar over the screen
 * buffer, feeds them events, lays windows out, and shuts everything down again. Input is pulled
 * through TProgram::GetEvent, which falls back to Idle when there is none; HandleEvent then passes
 * each event to the views and ends the modal loop on cmQuit. TApplication adds the drivers around
 * this: they must run before the TProgram constructor reads the screen size, and stop only after
 * its views are freed. The current program and its main views are shared through globals that are
 * set on construction and cleared in Done.
 */
#include "textui/App.h"

#include "textui/Dialogs.h"
#include "textui/Menus.h"
#include "textui/MsgBox.h"
#include "textui/TvSys.h"

#include "platform/di/Container.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tv {

// Set by the TProgram constructor and nulled by Done. StatusLine and MenuBar stay null when the
// program supplies no factory for them, so users of these pointers test them first.
TProgram* Application = nullptr;
TDeskTop* DeskTop = nullptr;
TStatusLine* StatusLine = nullptr;
TMenuView* MenuBar = nullptr;
int AppPalette = apColor;

namespace {

// The pending event, and a quit asked for by the console's close or
// shutdown signal (set on the signal thread, taken on the main thread).
TEvent g_pending{};
std::atomic<bool> g_quitRequested{false};
// CARV_QUIT_AT_FIRST_IDLE=1: the program sends itself SIGTERM (and ends as on
// any terminating signal) when it first waits for input, i.e. once its first
// full screen is out; =2: it ends there at once, with no clean-up, so a timer
// sees the start to the first screen alone (docs/DEVELOPING.md).
std::atomic<bool> g_firstIdleSeen{false};

// Every two hex digits become one palette byte; the spaces only make the tables readable.
TPalette PaletteFromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

}  // namespace

// Any index other than apBlackWhite and apMonochrome gives the colour palette. The tables are
// built once, on the first call, and live until the program ends, so GetPalette may hand out their
// address.
const TPalette& DefaultAppPalette(int index)
{
    static const TPalette colour = PaletteFromHex(
        "71 70 78 74 20 28 24 17 1F 1A 31 31 1E 71 1F 37 3F 3A 13 13 3E 21 3F 70 7F 7A 13 13 70 7F 7E 70 7F 7A 13 13 "
        "70 70 7F 7E 20 2B 2F 78 2E 70 30 3F 3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 3F 3E 1C 2C 6F 2E 18 28 16 26 14 "
        "24 15 25 71 73 74 75 76 7C 7E 72 7E 6C 9F 17 33 1B 12 31 31 30 2F 3E 31 13 38 00 37 3C 00 00 00 3F 3A 13 13 "
        "3E 30 3F 3E 20 2B 2F 78 2E 30 70 7F 7E 1F 2F 1A 20 32 31 71 70 2F 7E 71 13 38 00 7C 00 00 00");
    static const TPalette blackWhite = PaletteFromHex(
        "70 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 0F 07 0F 07 70 70 07 70 0F 70 7F 7F 70 07 70 07 0F 70 7F 7F 70 07 "
        "70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 0C 7C 00 00 07 0F 0F 07 70 "
        "07 07 0F 0F 70 78 7F 08 7F 08 70 7F 7F 7F 0F 70 70 07 70 70 70 07 7F 70 07 78 00 70 7B 00 00 00 7F 7F 70 07 "
        "70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 70 00 00 00");
    static const TPalette monochrome = PaletteFromHex(
        "70 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 70 70 07 07 70 07 00 70 70 70 07 07 "
        "70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 0C 7F 00 00 70 70 70 07 07 "
        "70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 70 70 70 07 07 70 70 70 0F "
        "07 07 0F 70 0F 70 07 0F 7B 00 00 00 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 70 00 00 00");
    return index == apBlackWhite ? blackWhite : index == apMonochrome ? monochrome : colour;
}

// --- TBackground ---

TBackground::TBackground(const TRect& bounds, char16_t pattern) : TView(bounds), Pattern(pattern)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw()
{
    // A negative width would turn into a huge size_t, hence the clamp to 0. One row is built and
    // WriteLine repeats it over the whole height.
    TDrawBuffer b(size_t(std::max(Size.X, 0)), TScreenCell{});
    MoveChars(b, 0, Pattern, uint8_t(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette* TBackground::GetPalette() const
{
    // Static because the caller receives a pointer that must outlive this call.
    static const TPalette p("\x01", 1);
    return &p;
}

// --- TDeskTop ---

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = new TBackground(GetExtent(), u'░');
    Insert(Background);
}

void TDeskTop::ChangeBounds(const TRect& bounds, bool draw)
{
    // A move without a change of size leaves the windows where they are relative to the desk top,
    // so they need no refitting.
    if (bounds.B.X - bounds.A.X == Size.X && bounds.B.Y - bounds.A.Y == Size.Y) {
        TGroup::ChangeBounds(bounds, draw);
        return;
    }
    // Nothing is drawn until every view has been fitted into the new Size, so the desk top appears
    // once, in its final layout.
    TGroup::ChangeBounds(bounds, false);
    ForEach([&](TView* v) {
        const TRect r = v->GetBounds();
        const TRect fit = FitInside(r, Size);
        if (fit != r)
            v->ChangeBounds(fit, false);
    });
    if (draw)
        DrawView();
}

void TDeskTop::HandleEvent(TEvent& event)
{
    TGroup::HandleEvent(event);
    if (event.What != evCommand)
        return;
    switch (event.Command) {
    case cmNext:
        FocusNext(false);
        ClearEvent(event);
        break;
    case cmPrev:
        // The current window goes directly in front of the background, behind all the others, but
        // only if it agrees to give up the focus. The command is cleared even when it refuses.
        if (Current && Current->Valid(cmReleasedFocus))
            Current->PutInFrontOf(Background);
        ClearEvent(event);
        break;
    default:
        break;
    }
}

namespace {

bool Tileable(TView* p)
{
    return (p->Options & ofTileable) && (p->State & sfVisible);
}

// Integer square root, rounded down: 10 gives 3. The two loops correct a floating-point result
// that lands one off.
int ISqr(int x)
{
    int r = int(std::sqrt(double(x)));
    while (r * r > x)
        --r;
    while ((r + 1) * (r + 1) <= x)
        ++r;
    return r;
}

// Splits n windows into a grid as near square as possible; n must be at least 1, as i divides it.
// The larger factor goes to y when favorY is set, otherwise to x. With favorY, 6 gives 2 columns
// of 3 rows. For 7, i becomes 7 / 2 = 3, giving 2 columns of 3 rows with one window over, which
// Tile places in a taller column.
void MostEqualDivisors(int n, int& x, int& y, bool favorY)
{
    int i = ISqr(n);
    if (n % i != 0 && n % (i + 1) == 0)
        ++i;
    if (i < n / i)
        i = n / i;
    if (favorY) {
        x = n / i;
        y = i;
    } else {
        y = n / i;
        x = i;
    }
}

// Position of divider pos when lo..hi is cut into num parts. 0..80 in 3 parts gives 0, 26, 53 and
// 80: the rounding is spread over the tiles, and neighbours share an edge, so no gap appears. The
// product is taken in 64 bits to avoid overflow.
int DividerLoc(int lo, int hi, int num, int pos)
{
    return int(lo + int64_t(hi - lo) * pos / num);
}

}  // namespace

void TDeskTop::Tile(const TRect& r)
{
    int numTileable = 0;
    ForEach([&](TView* p) { numTileable += Tileable(p) ? 1 : 0; });
    if (numTileable == 0)
        return;
    int numCols, numRows;
    // Columns = n div i and rows = i, or the other way round.
    MostEqualDivisors(numTileable, numCols, numRows, !TileColumnsFirst);
    // Refuses, before any window has moved, when a grid cell would be less than one character wide
    // or high.
    if ((r.B.X - r.A.X) / numCols == 0 || (r.B.Y - r.A.Y) / numRows == 0) {
        TileError();
        return;
    }
    const int leftOver = numTileable % numCols;
    const int tileNum0 = numTileable - 1;
    // Tiles are numbered down the columns from the left, and handed out from the last one back, so
    // the first window ForEach visits gets the bottom right tile.
    int tileNum = tileNum0;
    Lock();
    ForEach([&](TView* p) {
        if (!Tileable(p))
            return;
        // The first numCols - leftOver columns hold numRows windows each, d in all; each remaining
        // column holds one more. Five windows in a 2 by 2 grid: leftOver is 1 and d is 2, so tiles
        // 0 and 1 fill column 0, and tiles 2 to 4 share column 1 in three rows.
        const int d = (numCols - leftOver) * numRows;
        int col, row, rows;
        if (tileNum < d) {
            col = tileNum / numRows;
            row = tileNum % numRows;
            rows = numRows;
        } else {
            col = (tileNum - d) / (numRows + 1) + (numCols - leftOver);
            row = (tileNum - d) % (numRows + 1);
            rows = numRows + 1;
        }
        TRect nr{{DividerLoc(r.A.X, r.B.X, numCols, col), DividerLoc(r.A.Y, r.B.Y, rows, row)},
                 {DividerLoc(r.A.X, r.B.X, numCols, col + 1), DividerLoc(r.A.Y, r.B.Y, rows, row + 1)}};
        p->Locate(nr);
        --tileNum;
    });
    Unlock();
}

void TDeskTop::Cascade(const TRect& r)
{
    int cascadeNum = 0;
    TView* lastView = nullptr;
    ForEach([&](TView* p) {
        if (Tileable(p)) {
            ++cascadeNum;
            lastView = p;
        }
    });
    if (cascadeNum == 0)
        return;
    TPoint minSz, maxSz;
    lastView->SizeLimits(minSz, maxSz);
    // Only the last window visited is asked for its minimum size. With 3 windows on an 80-column
    // desk top, a minimum width above 77 is refused.
    if ((minSz.X > r.B.X - r.A.X - cascadeNum) || (minSz.Y > r.B.Y - r.A.Y - cascadeNum)) {
        TileError();
        return;
    }
    // From here it is the offset of the next window: of three, the first visited is shifted by 2
    // columns and rows, the last by 0. All of them keep the lower right corner of r.
    --cascadeNum;
    Lock();
    ForEach([&](TView* p) {
        if (Tileable(p) && cascadeNum >= 0) {
            TRect nr = r;
            nr.A.X += cascadeNum;
            nr.A.Y += cascadeNum;
            p->Locate(nr);
            --cascadeNum;
        }
    });
    Unlock();
}

// --- TProgram ---

TDeskTop* TProgram::StandardDeskTop(TRect r)
{
    // Leaves the top and the bottom row free for the menu bar and the status line: on a 25-row
    // screen the desk top covers rows 1 to 23.
    ++r.A.Y;
    --r.B.Y;
    return new TDeskTop(r);
}

// Called on the signal thread, so it touches no view and only sets the atomic flag, which GetEvent
// turns into cmQuit on the main thread. Other control events are reported as not handled.
bool TProgram::CtrlHandler(uint32_t ctrlType)
{
    if (ctrlType == CTRL_CLOSE_EVENT || ctrlType == CTRL_SHUTDOWN_EVENT || ctrlType == CTRL_LOGOFF_EVENT) {
        g_quitRequested = true;
        return true;
    }
    return false;
}

// Derives shadow size, markers and palette from ScreenMode, so it has to run again whenever the
// mode may have changed, as Idle does after a resize.
void TProgram::InitScreen()
{
    if ((ScreenMode & 0xFF) == 7) {
        ShadowSize = {0, 0};
        ShowMarkers = true;
        AppPalette = apMonochrome;
    } else {
        ShadowSize = {(ScreenMode & smFont8x8) ? 1 : 2, 1};
        ShowMarkers = false;
        AppPalette = (ScreenMode & 0xFF) == 2 ? apBlackWhite : apColor;
    }
}

TProgram::TProgram(const TParts& parts) : TGroup(TRect{{0, 0}, {ScreenWidth, ScreenHeight}})
{
    AddConsoleCtrlHandler(&TProgram::CtrlHandler);
    // The service is looked up at each error, not once here, so one registered later is still
    // found. False tells the caller that nobody took the exception.
    ExceptionControler = [](const std::exception& e) {
        IPtr<ITvExceptionControler> c = ServiceLocator::TryGetService<ITvExceptionControler>();
        if (!c)
            return false;
        c->HandleException(e);
        return true;
    };
    // Errors inside events show in a message box unless the program has a
    // display of its own.
    if (!ExceptionDisplay) {
        ExceptionDisplay = ShowExceptionInMessageBox;
        // Remembered so that Done removes only a display installed here and leaves the program's
        // own in place.
        FOwnExceptionDisplay = true;
    }
    // A quit request or pending event left by an earlier program object must not reach this one.
    g_quitRequested = false;
    std::memset(&g_pending, 0, sizeof g_pending);
    Application = this;
    InitScreen();
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    // Points at the shared screen buffer instead of one of the group's own, which FScreenBuffer
    // records. The pointer is a copy and must be taken again whenever the screen is set up anew.
    Buffer = ScreenBuffer;
    FScreenBuffer = true;
    const TRect r = GetExtent();
    // Each factory is given the whole screen and must cut out its own rows, as StandardDeskTop
    // does. Only the desk top has a default, and a factory may return null, so each view is tested
    // before it is inserted.
    DeskTop = parts.DeskTop ? parts.DeskTop(r) : StandardDeskTop(r);
    StatusLine = parts.StatusLine ? parts.StatusLine(r) : nullptr;
    MenuBar = parts.MenuBar ? parts.MenuBar(r) : nullptr;
    if (DeskTop)
        Insert(DeskTop);
    if (StatusLine)
        Insert(StatusLine);
    if (MenuBar)
        Insert(MenuBar);
}

void TProgram::Done()
{
    if (DeskTop)
        DeskTop->Free();
    if (MenuBar)
        MenuBar->Free();
    if (StatusLine)
        StatusLine->Free();
    // Cleared at once, since these views are now freed and code such as TApplication::Tile relies
    // on null to mean that there is no desk top.
    DeskTop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
    Application = nullptr;
    TGroup::Done();
    Buffer = nullptr;
    ExceptionControler = nullptr;
    if (FOwnExceptionDisplay)
        ExceptionDisplay = nullptr;
    RemoveConsoleCtrlHandler(&TProgram::CtrlHandler);
}

const TPalette* TProgram::GetPalette() const
{
    return &DefaultAppPalette(AppPalette);
}

void TProgram::GetEvent(TEvent& event)
{
    // Comes before all other input and takes the request exactly once. An event waiting in
    // g_pending stays there for the next call.
    if (g_quitRequested.exchange(false)) {
        std::memset(&event, 0, sizeof event);
        event.What = evCommand;
        event.Command = cmQuit;
        event.InfoPtr = nullptr;
        return;
    }
    if (g_pending.What != evNothing) {
        event = g_pending;
        g_pending.What = evNothing;
    } else {
        GetMouseEvent(event);
        if (event.What == evNothing) {
            GetKeyEvent(event);
            if (event.What == evNothing) {
                // The event stays evNothing after Idle; whatever Idle put into g_pending is
                // delivered by the next call.
                Idle();
                if (!g_firstIdleSeen.exchange(true)) {
                    const int quit = qEnvironmentVariableIntValue("CARV_QUIT_AT_FIRST_IDLE");
                    if (quit == 1)
                        ::raise(SIGTERM);
                    else if (quit == 2)
                        std::_Exit(0);
                }
            }
        }
    }
    // The status line sees every key before the other views do and may change the event. A mouse
    // press goes to it only if it is the first visible view under the pointer, so a view lying
    // over it keeps its clicks.
    if (StatusLine) {
        if ((event.What & evKeyDown)
            || ((event.What & evMouseDown)
                && FirstThat([&](TView* p) {
                       return (p->State & sfVisible) && p->MouseInView(event.Where);
                   }) == StatusLine))
            StatusLine->HandleEvent(event);
    }
}

void TProgram::PutEvent(const TEvent& event)
{
    // There is a single slot: a second PutEvent before the next GetEvent replaces the first event.
    g_pending = event;
}

void TProgram::Idle()
{
    if (StatusLine)
        StatusLine->Update(false);
    // All command changes since the last idle moment share one broadcast. The flag is cleared
    // afterwards, so a change made by a receiver during the broadcast does not start another.
    if (CommandSetChanged) {
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
        CommandSetChanged = false;
    }
    if (SysTVScreenResized()) {
        // The terminal changed size: the screen variables follow it, the
        // emptied cache makes the whole screen go out again, and every view
        // is laid out for the new size and drawn.
        SetCrtData();
        InitScreen();
        // Must follow SetCrtData and come before any drawing, or the views would write through the
        // old buffer pointer.
        Buffer = ScreenBuffer;
        ChangeBounds(TRect{{0, 0}, {ScreenWidth, ScreenHeight}}, false);
        Redraw();
    }
    // Qt's own work (the system clipboard answering other programs, timers).
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Gives up the processor briefly, so that waiting for input does not become a busy loop.
    SysCtrlSleep(1);
}

void TProgram::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown) {
        const char16_t c = GetAltChar(event.KeyCode);
        if (c >= u'1' && c <= u'9') {
            // Alt-3 yields the character 3 and broadcasts window number 3 in the pointer argument.
            // The key is cleared only if some view answers; otherwise it goes on to the group as
            // an ordinary key.
            if (Message(DeskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(intptr_t(c - u'0'))))
                ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    // Tested after the views have had the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.What == evCommand && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

// Frees a view that reports itself invalid, so the caller must go by the returned pointer and not
// touch its own afterwards.
TView* TProgram::ValidView(TView* p)
{
    if (!p)
        return nullptr;
    if (!p->Valid(cmValid)) {
        p->Free();
        return nullptr;
    }
    return p;
}

bool TProgram::CanMoveFocus()
{
    return !DeskTop || DeskTop->Valid(cmReleasedFocus);
}

// Takes ownership of the dialog: it is freed after a normal end, on an exception, and by ValidView
// if it is invalid. A null or invalid dialog gives cmCancel. The data is read back only when the
// result is not cmCancel, so cancelling leaves the caller's record as it was. DeskTop must exist.
uint32_t TProgram::ExecuteDialog(TView* dialog, void* data)
{
    uint32_t c = cmCancel;
    if (ValidView(dialog)) {
        try {
            if (data)
                dialog->SetData(data);
            c = DeskTop->ExecView(dialog);
            if (c != cmCancel && data)
                dialog->GetData(data);
        } catch (...) {
            dialog->Free();
            throw;
        }
        dialog->Free();
    }
    return c;
}

uint32_t TProgram::ExecuteDialog(TView* dialog, void* data, size_t dataSize)
{
    if (data && dialog) {
        try {
            CheckDataRecordSize(dialog, dataSize);
        } catch (...) {
            // The caller has already given the dialog away, so a failed size check must free it
            // here too.
            dialog->Free();
            throw;
        }
    }
    return ExecuteDialog(dialog, data);
}

// On success the window belongs to the desk top. If it is invalid, or the current window will not
// release the focus, it is freed and null is returned.
TWindow* TProgram::InsertWindow(TWindow* window)
{
    if (ValidView(window)) {
        if (CanMoveFocus()) {
            DeskTop->Insert(window);
            return window;
        }
        window->Free();
    }
    return nullptr;
}

bool TProgram::IsOnDesktop(TView* p)
{
    // True for direct children of the desk top only, not for views inside a window.
    return DeskTop && p && p->Owner == DeskTop;
}

// --- TApplication ---

namespace {

// The drivers start before the program object is built.
const TProgram::TParts& StartDrivers(const TProgram::TParts& parts)
{
    InitMemory();
    InitVideo();
    InitEvents();
    InitSysError();
    return parts;
}

}  // namespace

TApplication::TApplication(const TParts& parts) : TProgram(StartDrivers(parts)) {}

void TApplication::Done()
{
    // The views go first, while the drivers still run; the drivers then stop in the reverse of
    // their starting order.
    TProgram::Done();
    DoneSysError();
    DoneEvents();
    DoneVideo();
    DoneMemory();
}

TRect TApplication::GetTileRect()
{
    return DeskTop ? DeskTop->GetExtent() : TRect{};
}

void TApplication::Tile()
{
    if (DeskTop)
        DeskTop->Tile(GetTileRect());
}

void TApplication::Cascade()
{
    if (DeskTop)
        DeskTop->Cascade(GetTileRect());
}

void TApplication::WriteShellMsg()
{
    PrintStr(QStringLiteral("\r\nType EXIT to return...\r\n"));
}

void TApplication::DosShell()
{
    // The memory manager is left running, which is why InitMemory is not repeated after the shell
    // ends.
    DoneSysError();
    DoneEvents();
    DoneVideo();
    // The cursor thread lays down any position still pending and stops: the
    // shell owns the terminal's cursor until it ends.
    SysTVDoneCursor();
    // The shared pointer keeps the console alive while the shell runs. Without a console the
    // message is still written, but no shell starts.
    std::shared_ptr<TConsole> console = CurrentConsole();
    if (console)
        console->Suspend();
    WriteShellMsg();
    if (console) {
        // The cursor stays where the message left it.
        int x, y;
        console->GetCursorPos(x, y);
        SysTVSetCurPos(x, y);
        console->RunProgram(ShellProgram(), {});
        console->Resume();
    }
    InitVideo();
    InitKeyboard();
    InitEvents();
    InitSysError();
    // The video driver has been restarted, so the buffer pointer is taken afresh before the whole
    // screen is drawn over what the shell left.
    Buffer = ScreenBuffer;
    Redraw();
}

QString TApplication::ShellProgram()
{
    const QString shell = qEnvironmentVariable("SHELL");
    // Directories can carry the execute permission too, hence the extra isFile test. An unset or
    // unusable SHELL falls back to /bin/sh.
    if (!shell.isEmpty() && QFileInfo(shell).isExecutable() && QFileInfo(shell).isFile())
        return shell;
    return QStringLiteral("/bin/sh");
}

void TApplication::HandleEvent(TEvent& event)
{
    // The base class and the views come first; a command they have cleared is no longer evCommand
    // and is not carried out here.
    TProgram::HandleEvent(event);
    if (event.What != evCommand)
        return;
    switch (event.Command) {
    case cmTile:
        Tile();
        break;
    case cmCascade:
        Cascade();
        break;
    case cmDosShell:
        DosShell();
        break;
    default:
        // Leaves an unknown command uncleared, so that a derived class can still handle it after
        // this call.
        return;
    }
    ClearEvent(event);
}

// --- TTvCommandExecutor ---

void TTvCommandExecutor::Add(int32_t command, const IPtr<IHbAsceticProcess>& process)
{
    // A null process is accepted here, but Execute treats its command as not registered.
    FProcesses.insert(command, process);
}

bool TTvCommandExecutor::Execute(int32_t command)
{
    auto it = FProcesses.constFind(command);
    // False means that nothing was run, so the caller can try the command elsewhere. An exception
    // from the process passes through to the caller.
    if (it == FProcesses.constEnd() || !it.value())
        return false;
    it.value()->Execute();
    return true;
}

}  // namespace tv
