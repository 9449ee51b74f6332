#pragma once
// Views: the view object with its geometry, drawing through the owner chain
// (clipping, shadows, cache buffers), colours by palette chain, cursor,
// focus and selection, dragging and the global command set; groups with
// their subview ring, three-phase event routing and modal execution;
// windows with frames, scroll bars, scrollers and list viewers.
//
// Ownership: a group owns its subviews and frees them in its Done. Views end
// with Free (Done, then the memory); Done hides the view and takes it out of
// its owner. Destructors release only memory and call nothing virtual.
// Scroll bars of scrollers and list viewers are subviews of the same owner
// (the window), held by plain pointers: peer links. A view being freed tells
// its siblings to drop their links to it (ForgetPeer), and a group clears
// every subview's links before it frees them, so the views of a group may be
// inserted and freed in any order. A group's destructor frees the subviews
// still in it (a load that fails after the group part loaded).

#include "textui/Drivers.h"

#include <QString>
#include <array>
#include <bitset>
#include <exception>
#include <functional>

namespace tv {

// --- state, options, grow and drag modes ---
inline constexpr uint32_t sfVisible = 0x0001;
inline constexpr uint32_t sfCursorVis = 0x0002;
inline constexpr uint32_t sfCursorIns = 0x0004;
inline constexpr uint32_t sfShadow = 0x0008;
inline constexpr uint32_t sfActive = 0x0010;
inline constexpr uint32_t sfSelected = 0x0020;
inline constexpr uint32_t sfFocused = 0x0040;
inline constexpr uint32_t sfDragging = 0x0080;
inline constexpr uint32_t sfDisabled = 0x0100;
inline constexpr uint32_t sfModal = 0x0200;
inline constexpr uint32_t sfExposed = 0x0800;
inline constexpr uint32_t sfPassive = 0x1000;
inline constexpr uint32_t sfNeedsRedraw = 0x2000;

inline constexpr uint32_t ofSelectable = 0x0001;
inline constexpr uint32_t ofTopSelect = 0x0002;
inline constexpr uint32_t ofFirstClick = 0x0004;
inline constexpr uint32_t ofFramed = 0x0008;
inline constexpr uint32_t ofPreProcess = 0x0010;
inline constexpr uint32_t ofPostProcess = 0x0020;
inline constexpr uint32_t ofBuffered = 0x0040;
inline constexpr uint32_t ofTileable = 0x0080;
inline constexpr uint32_t ofCenterX = 0x0100;
inline constexpr uint32_t ofCenterY = 0x0200;
inline constexpr uint32_t ofCentered = 0x0300;
inline constexpr uint32_t ofValidate = 0x0400;

inline constexpr uint8_t gfGrowLoX = 0x01;
inline constexpr uint8_t gfGrowLoY = 0x02;
inline constexpr uint8_t gfGrowHiX = 0x04;
inline constexpr uint8_t gfGrowHiY = 0x08;
inline constexpr uint8_t gfGrowAll = 0x0F;
inline constexpr uint8_t gfGrowRel = 0x10;

inline constexpr uint8_t dmDragMove = 0x01;
inline constexpr uint8_t dmDragGrow = 0x02;
inline constexpr uint8_t dmLimitLoX = 0x10;
inline constexpr uint8_t dmLimitLoY = 0x20;
inline constexpr uint8_t dmLimitHiX = 0x40;
inline constexpr uint8_t dmLimitHiY = 0x80;
inline constexpr uint8_t dmLimitAll = 0xF0;

inline constexpr uint32_t hcNoContext = 0;
inline constexpr uint32_t hcDragging = 1;

// --- commands ---
inline constexpr uint32_t cmValid = 0;
inline constexpr uint32_t cmQuit = 1;
inline constexpr uint32_t cmError = 2;
inline constexpr uint32_t cmMenu = 3;
inline constexpr uint32_t cmClose = 4;
inline constexpr uint32_t cmZoom = 5;
inline constexpr uint32_t cmResize = 6;
inline constexpr uint32_t cmNext = 7;
inline constexpr uint32_t cmPrev = 8;
inline constexpr uint32_t cmOK = 10;
inline constexpr uint32_t cmCancel = 11;
inline constexpr uint32_t cmYes = 12;
inline constexpr uint32_t cmNo = 13;
inline constexpr uint32_t cmDefault = 14;
inline constexpr uint32_t cmTile = 25;
inline constexpr uint32_t cmCascade = 26;
inline constexpr uint32_t cmDosShell = 36;
inline constexpr uint32_t cmReceivedFocus = 50;
inline constexpr uint32_t cmReleasedFocus = 51;
inline constexpr uint32_t cmCommandSetChanged = 52;
inline constexpr uint32_t cmScrollBarChanged = 53;
inline constexpr uint32_t cmScrollBarClicked = 54;
inline constexpr uint32_t cmSelectWindowNum = 55;
inline constexpr uint32_t cmListItemSelected = 56;
inline constexpr uint32_t cmListItemFocused = 57;
inline constexpr uint32_t cmListItemDoubleClick = 1005;

// Commands 0 to 255; a set bit is an enabled command.
class TCommandSet {
public:
    bool Has(uint32_t cmd) const { return cmd > 255 || FBits.test(cmd); }
    void EnableCmd(uint32_t cmd) { if (cmd <= 255) FBits.set(cmd); }
    void DisableCmd(uint32_t cmd) { if (cmd <= 255) FBits.reset(cmd); }
    void EnableCmd(const TCommandSet& s) { FBits |= s.FBits; }
    void DisableCmd(const TCommandSet& s) { FBits &= ~s.FBits; }
    bool IsEmpty() const { return FBits.none(); }
    void SetAll() { FBits.set(); }
    bool operator==(const TCommandSet&) const = default;
    TCommandSet operator&(const TCommandSet& s) const { TCommandSet r; r.FBits = FBits & s.FBits; return r; }
    TCommandSet operator|(const TCommandSet& s) const { TCommandSet r; r.FBits = FBits | s.FBits; return r; }

private:
    std::bitset<256> FBits;
};
TCommandSet CommandSetOf(std::initializer_list<uint32_t> commands);

using TPalette = QByteArray;  // entry i (from 1) is byte i - 1
TPalette PaletteOf(std::initializer_list<int> entries);
using TDrawBuffer = std::vector<TScreenCell>;

// Global view data.
inline TPoint ShadowSize{2, 1};
inline constexpr uint8_t ShadowAttr = 0x08;
inline constexpr uint8_t ErrorAttr = 0xCF;
inline bool ShowMarkers = false;
// The current command set, its changed flag and the top modal view.
extern TCommandSet CurCommandSet;
extern bool CommandSetChanged;
class TView;
class TGroup;
extern TView* TheTopView;
// Shows an exception reported inside an event (HandleException) when no
// exception controller takes it. The program object sets it to the error
// message box (MsgBox.h) when it is empty; a program may set its own. With
// none set, the report is the error sound.
inline std::function<void(const std::exception&)> ExceptionDisplay;
// Offers an exception that is neither the framework's own (HbException) nor
// out of memory to the registered exception controller; true when one took
// it. The program object sets it to the service locator's look-up.
inline std::function<bool(const std::exception&)> ExceptionControler;

// Kind numbers of IsKindOf.
inline constexpr int vkView = 0;
inline constexpr int vkGroup = 9;
inline constexpr int vkWindow = 10;
inline constexpr int vkScrollBar = 13;
inline constexpr int vkScroller = 17;

class TView : public TObject {
public:
    explicit TView(const TRect& bounds);
    // Load: the view fields (42 bytes).
    explicit TView(TStream& s);
    void Store(TStream& s) const;
    void Done() override;

    // Drops this view's links to the sibling `peer` (to every sibling when
    // peer is null); a view holding peer links overrides it.
    virtual void ForgetPeer(const TView*) {}

    virtual void Awaken() {}
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void ChangeBounds(const TRect& bounds, bool draw = true);
    virtual int32_t DataSize() { return 0; }
    virtual void Draw();
    virtual void EndModal(uint32_t command);
    virtual uint32_t Execute() { return cmCancel; }
    virtual void GetData(void*) {}
    virtual void GetEvent(TEvent& event);
    virtual int32_t GetGroupIndex() { return 0; }
    virtual uint32_t GetHelpCtx();
    virtual const TPalette* GetPalette() const { return nullptr; }
    virtual bool IsKindOf(int kind) const { return kind == vkView; }
    virtual void HandleEvent(TEvent& event);
    virtual void NotifyView(uint8_t) {}
    virtual void PutEvent(const TEvent& event);
    virtual void SetData(const void*) {}
    virtual void SetGroupIndex(int32_t) {}
    virtual void SetState(uint32_t aState, bool enable);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    virtual bool Valid(uint32_t) { return true; }
    virtual void ResetCursor();
    virtual void WriteView(int first, int end, const TScreenCell* buffer, int row);

    void SetBounds(const TRect& bounds);
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;
    void Locate(const TRect& bounds, bool redraw = true);
    void MoveTo(int x, int y, bool redraw = true);
    void GrowTo(int x, int y);
    void DragView(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
    void DrawView();
    void Invalidate() { State |= sfNeedsRedraw; }
    bool Exposed();
    void Hide();
    void Show();
    void HideCursor() { SetState(sfCursorVis, false); }
    void ShowCursor() { SetState(sfCursorVis, true); }
    void BlockCursor() { SetState(sfCursorIns, true); }
    void NormalCursor() { SetState(sfCursorIns, false); }
    void SetCursor(int x, int y);
    uint16_t GetColor(uint16_t color);
    void WriteBuf(int x, int y, int w, int h, const TScreenCell* buf);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) { WriteBuf(x, y, w, h, buf.data()); }
    void WriteLine(int x, int y, int w, int h, const TScreenCell* buf);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) { WriteLine(x, y, w, h, buf.data()); }
    void WriteStr(int x, int y, const QString& text, uint8_t color);
    void WriteChar(int x, int y, char16_t ch, uint8_t color, int count);
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const;
    bool MouseEvent(TEvent& event, uint32_t mask);
    void KeyEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    bool Focus();
    void Select();
    void PutInFrontOf(TView* target);
    void MakeFirst();
    TView* NextView() const;
    TView* PrevView() const;
    TView* Prev() const;
    TView* TopView();
    bool GetState(uint32_t aState) const { return (State & aState) == aState; }
    bool GetOption(uint32_t option) const { return (Options & option) == option; }
    void SetOption(uint32_t option, bool enable);
    static bool CommandEnabled(uint32_t command) { return CurCommandSet.Has(command); }
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(uint32_t command) { EnableCommands(CommandSetOf({command})); }
    static void DisableCommand(uint32_t command) { DisableCommands(CommandSetOf({command})); }
    static void GetCommands(TCommandSet& commands) { commands = CurCommandSet; }
    static void SetCommands(const TCommandSet& commands);
    // Reads a peer link of a view being loaded; it is fixed up when the
    // group has loaded, and a view of another kind than T is a stream error.
    template <class T>
    void GetPeerViewPtr(TStream& s, T** p)
    {
        *p = nullptr;
        AddPeerFixup(s, p, [](void* where, TView* v) {
            T* t = dynamic_cast<T*>(v);
            *static_cast<T**>(where) = t;
            return t != nullptr;
        });
    }
    void PutPeerViewPtr(TStream& s, const TView* p) const;

    TGroup* Owner = nullptr;
    TView* Next = nullptr;
    TPoint Origin{0, 0};
    TPoint Size{0, 0};
    TPoint Cursor{0, 0};
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint32_t HelpCtx = hcNoContext;
    uint32_t State = sfVisible;
    uint32_t Options = 0;
    uint32_t EventMask = evMouseDown | evKeyDown | evCommand;

protected:
    // The cell buffer helpers (from a cell index; attribute 0 keeps).
    static void MoveChars(TDrawBuffer& b, int indent, char16_t c, uint8_t attr, int count);
    static void MoveString(TDrawBuffer& b, int indent, const QString& s, uint8_t attr);
    static void MoveCString(TDrawBuffer& b, int indent, const QString& s, uint16_t attrs);

private:
    static void AddPeerFixup(TStream& s, void* where, bool (*fix)(void*, TView*));
    void DrawHide(TView* lastView);
    void DrawShow(TView* lastView);
    void DrawUnderRect(const TRect& r, TView* lastView);
    void DrawUnderView(bool doShadow, TView* lastView);
    void DrawCursor();
    void ResetCursorTo();
    TView* OwnerFirstView() const;
    friend class TGroup;
};

// --- groups ---

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    explicit TGroup(TStream& s);
    ~TGroup() override;
    void Store(TStream& s) const;
    void Done() override;

    void Awaken() override;
    void ChangeBounds(const TRect& bounds, bool draw = true) override;
    int32_t DataSize() override;
    void Draw() override;
    void EndModal(uint32_t command) override;
    uint32_t Execute() override;
    void GetData(void* rec) override;
    uint32_t GetHelpCtx() override;
    bool IsKindOf(int kind) const override { return kind == vkGroup || TView::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void NotifyView(uint8_t what) override;
    void SetData(const void* rec) override;
    void SetState(uint32_t aState, bool enable) override;
    bool Valid(uint32_t command) override;
    void ResetCursor() override;

    virtual void EventError(TEvent& event);
    virtual bool ExposedLine(int first, int end, int row);
    // Reports an exception raised while an event was taken or handled.
    virtual void HandleException(const std::exception& e);
    virtual void WriteSubViewLine(int first, int end, int row, int shadowCount);
    virtual bool CanShowCursor() { return GetState(sfVisible); }
    // False keeps a subview off the screen: it is not written and covers nothing.
    virtual bool IsSubViewShown(TView*) { return true; }

    void Insert(TView* p);
    void InsertBefore(TView* p, TView* target);
    void InsertView(TView* p, TView* target);
    void Delete(TView* p);
    TView* First() const { return Last ? Last->Next : nullptr; }
    int IndexOf(const TView* p) const;
    TView* At(int index) const;
    void ForEach(const std::function<void(TView*)>& action);
    TView* FirstThat(const std::function<bool(TView*)>& test);
    TView* FirstMatch(uint32_t aState, uint32_t aOptions);
    uint32_t ExecView(TView* p);
    void SetCurrent(TView* p, int mode);
    void ResetCurrent() { SetCurrent(FirstMatch(sfVisible, ofSelectable), 0); }
    TView* FindNext(bool forwards, int32_t groupIndex = 0);
    bool FocusNext(bool forwards, bool sameGroup = false);
    void SelectNext(bool forwards);
    void Lock();
    void Unlock();
    void Redraw() { RedrawAll(nullptr); }
    void RedrawInvalid();
    void DrawSubViews(TView* p, TView* bottom);
    void RedrawAll(TView* bottom) { DrawSubViews(First(), bottom); }

    TView* Last = nullptr;
    TView* Current = nullptr;
    uint8_t Phase = 0;
    TScreenCell* Buffer = nullptr;
    uint32_t EndState = 0;
    uint8_t LockFlag = 0;
    TRect Clip{};

    static constexpr int smNormal = 0, smEnter = 1, smLeave = 2;
    static constexpr uint8_t phFocused = 0, phPreProcess = 1, phPostProcess = 2;

protected:
    void GetBuffer();
    void FreeBuffer();
    // Set when Buffer is the screen buffer (the program object): never freed.
    bool FScreenBuffer = false;

private:
    void SetCurrentFocused(TView* p, bool enable);
    void SetCurrentSelected(TView* p, bool enable);
    void RemoveView(TView* p);
    void DoExposeChildren(bool enable);
    // Takes every subview out (peer links cleared first) and frees it.
    void FreeSubViews();
    friend class TView;
};

// The rectangle cut to the size and moved, as little as it takes, to lie
// within (0,0)-(size).
TRect FitInside(TRect r, TPoint size);

// Sends an event to the receiver; the handler's pointer (set by ClearEvent)
// when it was handled, else nil.
void* Message(TView* receiver, uint32_t what, uint32_t command, void* infoPtr);

// --- frames, windows, scroll bars ---

inline constexpr uint8_t wfMove = 0x01;
inline constexpr uint8_t wfGrow = 0x02;
inline constexpr uint8_t wfClose = 0x04;
inline constexpr uint8_t wfZoom = 0x08;
inline constexpr int32_t wpBlueWindow = 0;
inline constexpr int32_t wpCyanWindow = 1;
inline constexpr int32_t wpGrayWindow = 2;
inline constexpr int32_t wnNoNumber = 0;
inline constexpr TPoint MinWinSize{16, 6};

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    explicit TFrame(TStream& s) : TView(s) {}
    void Store(TStream& s) const { TView::Store(s); }
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;

    int32_t FrameMode = 0;

private:
    void FrameLine(TDrawBuffer& b, int y, int n, uint8_t color);
};

inline constexpr int sbLeftArrow = 0, sbRightArrow = 1, sbPageLeft = 2, sbPageRight = 3, sbUpArrow = 4,
                     sbDownArrow = 5, sbPageUp = 6, sbPageDown = 7, sbIndicator = 8;
inline constexpr int sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    explicit TScrollBar(TStream& s);
    void Store(TStream& s) const;
    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkScrollBar || TView::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    virtual void ScrollDraw();
    virtual int32_t ScrollStep(int part);
    void SetParams(int32_t aValue, int32_t aMin, int32_t aMax, int32_t aPgStep, int32_t aArStep);
    void SetRange(int32_t aMin, int32_t aMax) { SetParams(Value, aMin, aMax, PgStep, ArStep); }
    void SetStep(int32_t aPgStep, int32_t aArStep) { SetParams(Value, Min, Max, aPgStep, aArStep); }
    void SetValue(int32_t aValue) { SetParams(aValue, Min, Max, PgStep, ArStep); }
    // The indicator's position: 1 when the range is empty.
    int GetPos() const;
    int GetSize() const;

    int32_t Value = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t PgStep = 1;
    int32_t ArStep = 1;
    std::array<char16_t, 5> Chars{};

private:
    void DrawPos(int pos);
    int GetPartCode(TPoint mouse, const TRect& extent, int s, int p) const;
};

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, const QString& title, int32_t number);
    explicit TWindow(TStream& s);
    void Store(TStream& s) const;

    virtual void Close();
    virtual QString GetTitle(int maxSize);
    virtual void InitFrame();
    virtual void SetTitle(const QString& title) { Title = title; }
    virtual void Zoom();

    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkWindow || TGroup::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    TScrollBar* StandardScrollBar(int options);

    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect{};
    int32_t Number = 0;
    int32_t Palette = wpBlueWindow;
    TFrame* Frame = nullptr;
    QString Title;
};

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    explicit TScroller(TStream& s);
    void Store(TStream& s) const;
    void ChangeBounds(const TRect& bounds, bool draw = true) override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkScroller || TView::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;
    void ForgetPeer(const TView* peer) override;
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

    TScrollBar* HScrollBar = nullptr;
    TScrollBar* VScrollBar = nullptr;
    TPoint Delta{0, 0};
    uint8_t DrawLock = 0;
    bool DrawFlag = false;
    TPoint Limit{0, 0};
    std::function<void(TScroller*)> OnScroll;

private:
    void CheckDraw();
    void ShowSBar(TScrollBar* sBar);
};

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int32_t numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    explicit TListViewer(TStream& s);
    void Store(TStream& s) const;
    void ChangeBounds(const TRect& bounds, bool draw = true) override;
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;
    void ForgetPeer(const TView* peer) override;

    virtual void FocusItem(int32_t item);
    virtual QString GetText(int32_t item, int maxLen);
    virtual bool IsSelected(int32_t item) { return item == Focused; }
    virtual void SelectItem(int32_t item);
    virtual void SetRange(int32_t aRange);
    virtual void FocusItemNum(int32_t item);
    int GetColumnWidth() const { return Size.X / NumCols - 2; }

    TScrollBar* HScrollBar = nullptr;
    TScrollBar* VScrollBar = nullptr;
    int32_t NumCols = 1;
    int32_t TextIndent = 1;
    int32_t TopItem = 0;
    int32_t Focused = 0;
    int32_t Range = 0;

private:
    void FocusItemNumAndSelect(int32_t item, bool select);
    void ShowSBar(TScrollBar* sBar);
};

// Registers the view types (1-7); once per process.
void RegisterViewsTypes();

}  // namespace tv
