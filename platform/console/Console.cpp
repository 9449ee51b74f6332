/*
 * Implements the device-independent half of the console, plus the process's current console and
 * its control handlers. Output calls change the cell buffer or the cursor state under FLock and
 * then tell the device through the hooks, which read the state already updated. Input takes no
 * lock: PollDevice fills FInput, and the polling thread empties it. The current console and the
 * handler list each have a mutex of their own, held only for short accesses to the shared object,
 * except that OpenConsole also creates the terminal under it.
 */
#include "platform/console/Console.h"

#include "platform/console/TerminalConsole.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr TConsoleCell BlankCell{u' ', 7};
constexpr int MaxBufferSide = 32767;

// The returned pointer belongs to storage, which must outlive its use; 1250 gives "CP1250".
const char* CodePageName(unsigned cp, QByteArray& storage)
{
    storage = "CP" + QByteArray::number(cp);
    return storage.constData();
}

}  // namespace

TInputRecord TInputRecord::MakeKey(bool down, uint16_t vk, uint16_t scan, char16_t ch, uint32_t state)
{
    TInputRecord r;
    r.EventType = KEY_EVENT;
    r.Key.KeyDown = down;
    r.Key.VirtualKeyCode = vk;
    r.Key.VirtualScanCode = scan;
    r.Key.UnicodeChar = ch;
    r.Key.ControlKeyState = state;
    return r;
}

TInputRecord TInputRecord::MakeMouse(int x, int y, uint32_t buttons, uint32_t state, uint32_t flags)
{
    TInputRecord r;
    r.EventType = MOUSE_EVENT;
    r.Mouse.X = x;
    r.Mouse.Y = y;
    r.Mouse.ButtonState = buttons;
    r.Mouse.ControlKeyState = state;
    r.Mouse.EventFlags = flags;
    return r;
}

// Starts from 0 by 0 so that ResizeCells finds nothing to copy. No hook may be called here, as the
// derived device does not exist yet. Both sides must be at least 1, or the cursor clamp gets an
// upper bound below its lower one.
TConsole::TConsole(TConsoleSize size) : FSize{0, 0}
{
    ResizeCells(size);
}

TConsole::~TConsole() = default;

int TConsole::PendingInput()
{
    PollDevice(FInput);
    return int(FInput.size());
}

bool TConsole::ReadInput(TInputRecord& record)
{
    // The device is polled only when the queue is empty, so records queued earlier are delivered
    // first.
    if (FInput.empty())
        PollDevice(FInput);
    if (FInput.empty())
        return false;
    record = FInput.front();
    FInput.pop_front();
    return true;
}

void TConsole::FlushInput()
{
    // Polling first brings the input already waiting into the queue, where the clear drops it too.
    PollDevice(FInput);
    FInput.clear();
    DeviceDiscardInput();
}

void TConsole::SetInputMode(uint32_t mode)
{
    std::lock_guard lock(FLock);
    bool mouseWas = FInputMode & ENABLE_MOUSE_INPUT;
    FInputMode = mode;
    // The device hears of the mode only when the mouse bit really changes.
    if (bool(mode & ENABLE_MOUSE_INPUT) != mouseWas)
        DeviceMouseMode(mode & ENABLE_MOUSE_INPUT);
}

bool TConsole::KeyHeld(uint16_t vk) const
{
    auto held = [this](uint16_t k) {
        return std::find(FHeldKeys.begin(), FHeldKeys.end(), k) != FHeldKeys.end();
    };
    // The held list has only left and right codes, so a general modifier is held when either side
    // is.
    switch (vk) {
    case VK_SHIFT: return held(VK_LSHIFT) || held(VK_RSHIFT);
    case VK_CONTROL: return held(VK_LCONTROL) || held(VK_RCONTROL);
    case VK_MENU: return held(VK_LMENU) || held(VK_RMENU);
    default: return held(vk);
    }
}

TConsoleSize TConsole::BufferSize() const
{
    std::lock_guard lock(FLock);
    return FSize;
}

// Callers hold FLock, apart from the constructor, and send the repaint themselves.
void TConsole::ResizeCells(TConsoleSize size)
{
    std::vector<TConsoleCell> cells(size_t(size.Width) * size_t(size.Height), BlankCell);
    int w = std::min(size.Width, FSize.Width), h = std::min(size.Height, FSize.Height);
    // Rows are copied one by one because the row length differs between the buffers. Going from
    // 80x25 to 100x20 keeps 80 columns of the first 20 rows.
    for (int y = 0; y < h; ++y)
        std::copy_n(FCells.begin() + ptrdiff_t(y) * FSize.Width, w, cells.begin() + ptrdiff_t(y) * size.Width);
    FCells = std::move(cells);
    FSize = size;
    FCursorX = std::clamp(FCursorX, 0, size.Width - 1);
    FCursorY = std::clamp(FCursorY, 0, size.Height - 1);
}

int TConsole::SetBufferSize(TConsoleSize size)
{
    // Checked before anything changes, so a refused size leaves the buffer as it was.
    if (size.Width < 1 || size.Height < 1 || size.Width > MaxBufferSide || size.Height > MaxBufferSide)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(FLock);
    if (size == FSize)
        return 0;
    ResizeCells(size);
    DeviceRepaint();
    return 0;
}

TConsoleSize TConsole::LargestWindowSize() const
{
    return BufferSize();
}

// Called on the thread that polls input, since the record is queued without a lock. An unchanged
// size queues nothing, while SetBufferSize never queues a record.
void TConsole::DeviceResized(TConsoleSize size)
{
    if (size.Width < 1 || size.Height < 1)
        return;
    {
        std::lock_guard lock(FLock);
        if (size == FSize)
            return;
        ResizeCells(size);
        DeviceRepaint();
    }
    TInputRecord r;
    r.EventType = WINDOW_BUFFER_SIZE_EVENT;
    r.Size = size;
    FInput.push_back(r);
}

void TConsole::WriteCells(int x, int y, const TConsoleCell* cells, int count)
{
    std::lock_guard lock(FLock);
    if (y < 0 || y >= FSize.Height || count <= 0)
        return;
    // Cuts off the part left of the buffer: with x = -2 and count 5, two cells are skipped and
    // three are written from column 0.
    if (x < 0) {
        cells -= x;
        count += x;
        x = 0;
    }
    count = std::min(count, FSize.Width - x);
    if (count <= 0)
        return;
    std::copy_n(cells, count, FCells.begin() + ptrdiff_t(y) * FSize.Width + x);
    DeviceCells(x, y, count);
}

void TConsole::ReadCells(int x, int y, TConsoleCell* cells, int count) const
{
    std::lock_guard lock(FLock);
    for (int i = 0; i < count; ++i) {
        int cx = x + i;
        cells[i] = (y >= 0 && y < FSize.Height && cx >= 0 && cx < FSize.Width)
                       ? FCells[size_t(y) * FSize.Width + cx]
                       : BlankCell;
    }
}

void TConsole::Clear(uint16_t attr)
{
    std::lock_guard lock(FLock);
    std::fill(FCells.begin(), FCells.end(), TConsoleCell{u' ', attr});
    DeviceRepaint();
}

void TConsole::Scroll()
{
    // The copy leaves the old bottom row in place, so the blank row below takes the attribute of
    // its last cell.
    std::copy(FCells.begin() + FSize.Width, FCells.end(), FCells.begin());
    uint16_t attr = FCells.back().Attr;
    std::fill(FCells.end() - FSize.Width, FCells.end(), TConsoleCell{u' ', attr});
}

// Handles one UTF-16 unit with FLock held by WriteText. The reference arguments carry the run of
// cells not yet sent from one character to the next; dirtyRow is -1 when there is none.
void TConsole::PutTextChar(char16_t ch, bool& repaint, int& dirtyRow, int& dirtyFrom, int& dirtyTo)
{
    auto flushDirty = [&] {
        if (dirtyRow >= 0 && !repaint)
            DeviceCells(dirtyFrom, dirtyRow, dirtyTo - dirtyFrom);
        dirtyRow = -1;
    };
    auto newLine = [&] {
        // The run is sent before Scroll moves its row. After a scroll, repaint stays set and
        // single runs are no longer sent, because the whole buffer follows.
        flushDirty();
        if (FCursorY + 1 >= FSize.Height) {
            Scroll();
            repaint = true;
        } else {
            ++FCursorY;
        }
    };
    switch (ch) {
    case u'\r': FCursorX = 0; return;
    // A line feed keeps the column; only a carriage return, or the wrap below, sets it to 0.
    case u'\n': newLine(); return;
    case u'\b': if (FCursorX > 0) --FCursorX; return;
    case u'\a': DeviceBeep(); return;
    case u'\t': {
        // Tab stops lie every 8 columns, cut at the right edge. Column 5 takes 3 spaces to reach
        // 8; column 78 of 80 takes 2 and so wraps to the next row.
        int spaces = std::min((FCursorX / 8 + 1) * 8, FSize.Width) - FCursorX;
        for (int i = 0; i < spaces; ++i)
            PutTextChar(u' ', repaint, dirtyRow, dirtyFrom, dirtyTo);
        return;
    }
    default: break;
    }
    TConsoleCell& cell = FCells[size_t(FCursorY) * FSize.Width + FCursorX];
    // Text takes the attribute already in the cell, as console text output does.
    cell.Char = ch;
    if (dirtyRow != FCursorY) {
        flushDirty();
        dirtyRow = FCursorY;
        dirtyFrom = FCursorX;
    }
    dirtyTo = FCursorX + 1;
    // A full line moves the cursor to the next one at once, as a console does.
    if (++FCursorX >= FSize.Width) {
        // The column is reset here because newLine moves only the row.
        FCursorX = 0;
        newLine();
    }
}

void TConsole::WriteText(const QByteArray& bytes)
{
    std::lock_guard lock(FLock);
    QString text;
    if (FOutputCP == CP_UTF8) {
        text = QString::fromUtf8(bytes);
    } else {
        QByteArray name;
        text = ConvertFromCodePage(bytes, CodePageName(FOutputCP, name));
    }
    bool repaint = false;
    int dirtyRow = -1, dirtyFrom = 0, dirtyTo = 0;
    // Goes by UTF-16 units, so a character outside the basic plane takes two cells.
    for (QChar c : text)
        PutTextChar(c.unicode(), repaint, dirtyRow, dirtyFrom, dirtyTo);
    // The buffer has taken the text already, which lets Resume show it later; the device gets the
    // decoded text, control characters included.
    if (FSuspended) {
        DeviceText(text);
        return;
    }
    if (repaint)
        DeviceRepaint();
    else if (dirtyRow >= 0)
        DeviceCells(dirtyFrom, dirtyRow, dirtyTo - dirtyFrom);
    DeviceCursor();
}

void TConsole::SetClipboardText(const QString& text)
{
    std::lock_guard lock(FLock);
    if (!FSuspended)
        DeviceClipboard(text);
}

void TConsole::Suspend()
{
    std::lock_guard lock(FLock);
    if (FSuspended)
        return;
    FSuspended = true;
    DeviceSuspend();
}

void TConsole::Resume()
{
    std::lock_guard lock(FLock);
    if (!FSuspended)
        return;
    // Cleared before the hooks run, so that they see an active console when the screen, cursor and
    // title are sent again.
    FSuspended = false;
    DeviceResume();
    DeviceRepaint();
    DeviceCursor();
    DeviceTitle();
}

bool TConsole::Suspended() const
{
    std::lock_guard lock(FLock);
    return FSuspended;
}

int TConsole::RunProgram(const QString& program, const QStringList& args)
{
    // Runs without FLock, or every other thread's output call would block until the program ends.
    return DeviceRunProgram(program, args);
}

void TConsole::SetCursorPos(int x, int y)
{
    std::lock_guard lock(FLock);
    int nx = std::clamp(x, 0, FSize.Width - 1), ny = std::clamp(y, 0, FSize.Height - 1);
    if (nx == FCursorX && ny == FCursorY)
        return;
    FCursorX = nx;
    FCursorY = ny;
    DeviceCursor();
}

void TConsole::GetCursorPos(int& x, int& y) const
{
    std::lock_guard lock(FLock);
    x = FCursorX;
    y = FCursorY;
}

void TConsole::SetCursorInfo(int sizePercent, bool visible)
{
    std::lock_guard lock(FLock);
    FCursorSize = std::clamp(sizePercent, 1, 100);
    FCursorVisible = visible;
    DeviceCursor();
}

void TConsole::GetCursorInfo(int& sizePercent, bool& visible) const
{
    std::lock_guard lock(FLock);
    sizePercent = FCursorSize;
    visible = FCursorVisible;
}

void TConsole::SetTitle(const QString& title)
{
    std::lock_guard lock(FLock);
    FTitle = title;
    DeviceTitle();
}

QString TConsole::Title() const
{
    std::lock_guard lock(FLock);
    return FTitle;
}

bool TConsole::SetOutputCP(unsigned codePage)
{
    if (codePage != CP_UTF8) {
        QByteArray name;
        try {
            // A trial conversion of one letter: an unknown code page raises an exception, and
            // FOutputCP keeps its value.
            ConvertFromCodePage(QByteArray("A"), CodePageName(codePage, name));
        } catch (const Exception&) {
            return false;
        }
    }
    std::lock_guard lock(FLock);
    FOutputCP = codePage;
    return true;
}

unsigned TConsole::OutputCP() const
{
    std::lock_guard lock(FLock);
    return FOutputCP;
}

void TConsole::SetWindowState(int state)
{
    std::lock_guard lock(FLock);
    DeviceWindowState(state);
}

void TConsole::Beep()
{
    std::lock_guard lock(FLock);
    DeviceBeep();
}

uint32_t TConsole::TickCount() const
{
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days, so compare two readings by unsigned
    // subtraction, which stays right across one wrap.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// --- the console of the process ---

namespace {

std::mutex& RegistryLock()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TConsole>& CurrentRef()
{
    static std::shared_ptr<TConsole> current;
    return current;
}

std::mutex& HandlerLock()
{
    static std::mutex m;
    return m;
}

std::vector<TConsoleCtrlHandler>& Handlers()
{
    static std::vector<TConsoleCtrlHandler> handlers;
    return handlers;
}

}  // namespace

// The reference holds no ownership; a thread that may outlive CloseConsole or SetCurrentConsole
// should take CurrentConsole instead.
TConsole& OpenConsole()
{
    std::lock_guard lock(RegistryLock());
    auto& current = CurrentRef();
    if (!current)
        current = TTerminalConsole::OpenControllingTerminal();
    return *current;
}

std::shared_ptr<TConsole> CurrentConsole()
{
    std::lock_guard lock(RegistryLock());
    return CurrentRef();
}

void SetCurrentConsole(std::shared_ptr<TConsole> console)
{
    // Declared outside the locked block so that the old console, if this was its last reference,
    // is destroyed after the lock is released.
    std::shared_ptr<TConsole> old;
    {
        std::lock_guard lock(RegistryLock());
        old = std::exchange(CurrentRef(), std::move(console));
    }
}

void CloseConsole()
{
    std::shared_ptr<TConsole> old;
    {
        std::lock_guard lock(RegistryLock());
        old = std::exchange(CurrentRef(), nullptr);
    }
    // A cursor thread may still hold the console: the terminal comes back now.
    if (auto* terminal = dynamic_cast<TTerminalConsole*>(old.get()))
        terminal->Restore();
}

void AddConsoleCtrlHandler(TConsoleCtrlHandler handler)
{
    std::lock_guard lock(HandlerLock());
    Handlers().push_back(handler);
}

void RemoveConsoleCtrlHandler(TConsoleCtrlHandler handler)
{
    std::lock_guard lock(HandlerLock());
    auto& list = Handlers();
    // Searches from the end, so a handler added twice loses its latest entry and keeps the earlier
    // one.
    auto it = std::find(list.rbegin(), list.rend(), handler);
    // The base of a reverse iterator points one element further on, hence the step before the
    // conversion. In A, B, A the match is the last A, and exactly that one is erased.
    if (it != list.rend())
        list.erase(std::next(it).base());
}

bool DispatchConsoleCtrlEvent(uint32_t ctrlType)
{
    // Handlers run on a copy without the lock, so they may add or remove handlers themselves. One
    // removed during the dispatch can still be called from the copy.
    std::vector<TConsoleCtrlHandler> list;
    {
        std::lock_guard lock(HandlerLock());
        list = Handlers();
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)(ctrlType))
            return true;
    return false;
}
