#pragma once
// The multi-line text editor view over a fixed-size gap buffer of 16-bit
// characters (selection, clipboard, one level of undo, auto-indent,
// insert/overwrite, a key map with the Ctrl+Q and Ctrl+K prefixes, scroll
// bars and a line:column indicator), and the memo, which exchanges its whole
// text with the dialog data record.
//
// Ownership: the editor owns its buffer. Its scroll bars and indicator are
// subviews of the same owner (the window), held by plain pointers.
// The buffer never grows: an edit beyond BufSize raises std::bad_alloc
// ("Out of memory" in the event loop's report) and leaves the text as it was.

#include "textui/Dialogs.h"
#include "textui/Indicators.h"

#include <QString>
#include <functional>
#include <vector>

namespace tv {

inline constexpr int vkMemoFieldEditor = 20;

// Editor commands.
inline constexpr uint32_t cmCharLeft = 500;
inline constexpr uint32_t cmCharRight = 501;
inline constexpr uint32_t cmWordLeft = 502;
inline constexpr uint32_t cmWordRight = 503;
inline constexpr uint32_t cmLineStart = 504;
inline constexpr uint32_t cmLineEnd = 505;
inline constexpr uint32_t cmLineUp = 506;
inline constexpr uint32_t cmLineDown = 507;
inline constexpr uint32_t cmPageUp = 508;
inline constexpr uint32_t cmPageDown = 509;
inline constexpr uint32_t cmTextStart = 510;
inline constexpr uint32_t cmTextEnd = 511;
inline constexpr uint32_t cmNewLine = 512;
inline constexpr uint32_t cmBackSpace = 513;
inline constexpr uint32_t cmDelChar = 514;
inline constexpr uint32_t cmDelWord = 515;
inline constexpr uint32_t cmDelStart = 516;
inline constexpr uint32_t cmDelEnd = 517;
inline constexpr uint32_t cmDelLine = 518;
inline constexpr uint32_t cmInsMode = 519;
inline constexpr uint32_t cmStartSelect = 520;
inline constexpr uint32_t cmHideSelect = 521;
inline constexpr uint32_t cmIndentMode = 522;
inline constexpr uint32_t cmSelectAll = 524;
// Commands the editor adds to those of the controls.
inline constexpr uint32_t cmUndo = 23;
inline constexpr uint32_t cmClear = 24;
inline constexpr uint32_t cmFind = 82;
inline constexpr uint32_t cmReplace = 83;
inline constexpr uint32_t cmSearchAgain = 84;
// Broadcast to the owner when a line move cannot leave the last or first line.
inline constexpr uint32_t cmEditorLineDownAtEnd = 911;
inline constexpr uint32_t cmEditorLineUpAtStart = 912;

// Update flags.
inline constexpr uint8_t ufUpdate = 0x01;
inline constexpr uint8_t ufLine = 0x02;
inline constexpr uint8_t ufView = 0x04;

// Select modes of SetCurPtr.
inline constexpr uint8_t smExtend = 0x01;
inline constexpr uint8_t smDouble = 0x02;

// EditorFlags bits.
inline constexpr uint16_t efCaseSensitive = 0x0001;
inline constexpr uint16_t efWholeWordsOnly = 0x0002;
inline constexpr uint16_t efPromptOnReplace = 0x0004;
inline constexpr uint16_t efReplaceAll = 0x0008;
inline constexpr uint16_t efDoReplace = 0x0010;
inline constexpr uint16_t efBackupFiles = 0x0100;

// EditorDialog numbers.
inline constexpr int edFind = 7;
inline constexpr int edSearchFailed = 8;
inline constexpr int edReplace = 9;
inline constexpr int edReplacePrompt = 10;

inline constexpr int32_t MaxLineLength = 256;
inline constexpr int MaxFindStrLen = 80;

struct TFindDialogRec {
    QString Find;  // at most 80 characters
    uint16_t Options = 0;
};
struct TReplaceDialogRec {
    QString Find;
    QString Replace;
    uint16_t Options = 0;
};

// Global editor data.
extern QString FindStr;
extern QString ReplaceStr;
extern uint16_t EditorFlags;
// (dialog number, record) -> command. Find and replace pass their record,
// the replace prompt a TPoint* with the cursor on the screen.
using TEditorDialog = std::function<uint32_t(int dialog, void* info)>;
extern TEditorDialog EditorDialog;
uint32_t DefEditorDialog(int dialog, void* info);

// A key map entry: key code (a zero scan half matches any scan code) and
// command (0xFF01 and 0xFF02 select map 1 or 2 for the next key).
struct TKeyMapEntry {
    uint32_t Key;
    uint32_t Command;
};
uint32_t ScanKeyMap(const std::vector<TKeyMapEntry>& map, uint32_t keyCode);

class TEditor : public TView {
public:
    TEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, TIndicator* indicator,
            int32_t bufSize);
    void Done() override;
    void ForgetPeer(const TView* peer) override;

    void ChangeBounds(const TRect& bounds, bool draw = true) override;
    void Draw() override;
    const TPalette* GetPalette() const override { return nullptr; }
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;
    bool Valid(uint32_t command) override;

    virtual void ConvertEvent(TEvent& event);
    virtual void DoneBuffer();
    virtual void InitBuffer();
    virtual void InsertFrom(TEditor* editor);
    // True when the text fits: the buffer never grows.
    virtual bool SetBufSize(int32_t newSize);
    virtual void UpdateCommands();

    // Text operations.
    bool InsertBuffer(const char16_t* source, int32_t offset, int32_t length, bool allowUndo, bool selectText);
    bool InsertText(const char16_t* text, int32_t length, bool selectText);
    bool InsertText(const QString& text, bool selectText)
    {
        return InsertText(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()), selectText);
    }
    void DeleteSelect();
    void DeleteRange(int32_t startPtr, int32_t endPtr, bool delSelect);
    void SetSelect(int32_t newStart, int32_t newEnd, bool curStart);
    void SetCurPtr(int32_t p, uint8_t selectMode);
    // Empties everything but the text: the last `length` characters of the buffer.
    void SetBufLen(int32_t length);
    QString GetSelectionText() const;
    // The whole text.
    QString GetText() const;
    bool HasSelection() const { return SelStart != SelEnd; }
    void Undo();
    void NewLine();
    void StartSelect();
    void HideSelect();
    void ToggleInsMode();
    void ScrollTo(int32_t x, int32_t y);
    void TrackCursor(bool center);
    void Lock() { ++LockCount; }
    void Unlock();
    void Update(uint8_t flags);
    void Find();
    void Replace();
    void DoSearchReplace();
    bool Search(const QString& findStr, uint16_t opts);

    // Position operations (text positions, 0-based).
    char16_t BufChar(int32_t p) const { return Buffer[size_t(p < CurPtr ? p : p + GapLen)]; }
    int32_t BufPtr(int32_t p) const { return p < CurPtr ? p : p + GapLen; }
    int32_t LineStart(int32_t p) const;
    int32_t LineEnd(int32_t p) const;
    int32_t NextChar(int32_t p) const;
    int32_t PrevChar(int32_t p) const;
    int32_t NextLine(int32_t p) const { return NextChar(LineEnd(p)); }
    int32_t PrevLine(int32_t p) const { return LineStart(PrevChar(p)); }
    int32_t NextWord(int32_t p) const;
    int32_t PrevWord(int32_t p) const;
    // The position `count` lines away in the same column; a move past the
    // first or last line stops there.
    int32_t LineMove(int32_t p, int32_t count) const;
    int32_t CharPos(int32_t p, int32_t target) const;
    int32_t CharPtr(int32_t p, int32_t target) const;
    // Line ends (carriage returns) among `count` buffer cells.
    static int32_t CountLines(const char16_t* buf, int32_t count);

    TScrollBar* HScrollBar = nullptr;
    TScrollBar* VScrollBar = nullptr;
    TIndicator* Indicator = nullptr;
    std::vector<char16_t> Buffer;
    int32_t BufSize = 0;
    int32_t BufLen = 0;
    int32_t GapLen = 0;
    int32_t SelStart = 0;
    int32_t SelEnd = 0;
    int32_t CurPtr = 0;
    TPoint CurPos{0, 0};
    TPoint Delta{0, 0};
    TPoint Limit{0, 0};
    int32_t DrawLine = 0;
    int32_t DrawPtr = 0;
    int32_t DelCount = 0;
    int32_t InsCount = 0;
    bool IsValid = false;
    bool CanUndo = true;
    bool Modified = false;
    bool Selecting = false;
    bool Overwrite = false;
    bool AutoIndent = false;
    uint8_t LockCount = 0;
    uint8_t UpdateFlags = 0;
    uint32_t KeyState = 0;

protected:
    bool CursorVisible() const { return CurPos.Y >= Delta.Y && CurPos.Y < Delta.Y + Size.Y; }

private:
    // The buffer of BufSize characters, for the constructor and InitBuffer.
    void AllocBuffer();
    void DoUpdate();
    void DrawLines(int y, int count, int32_t linePtr);
    void FormatLine(TDrawBuffer& b, int32_t linePtr, int width, uint16_t colors);
    int32_t GetMousePtr(TPoint mouse);
    void CheckScrollBar(TScrollBar* bar, int32_t& delta);
    void SetCmdState(uint32_t command, bool enable);
    void ClipCopy();
    void ClipCut();
    void ClipPaste();
    void LineMoveCommand(int32_t count, uint8_t selectMode);
};

// The editor whose text is the dialog data: a 32-bit length, then BufSize
// 16-bit characters (the rest zero).
class TMemo : public TEditor {
public:
    TMemo(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, TIndicator* indicator,
          int32_t bufSize)
        : TEditor(bounds, hScrollBar, vScrollBar, indicator, bufSize)
    {
    }
    int32_t DataSize() override { return 4 + BufSize * 2; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    // Tab stays with the dialog.
    void HandleEvent(TEvent& event) override;
};

}  // namespace tv
