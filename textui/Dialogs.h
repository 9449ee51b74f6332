#pragma once
// Dialogs, push buttons and the one-line text editor, with the dialog data
// record convention every control follows: a dialog's GetData and SetData
// walk its controls in insertion order and each control reads or writes
// DataSize bytes at the running position. The input line's field is a short
// ANSI string: one length byte, then up to 255 bytes in the system ANSI code
// page (Windows-1250).
//
// Ownership: a dialog owns its controls (as every group); an input line owns
// its validator. Titles and texts are values.

#include "textui/Validate.h"
#include "textui/Views.h"

#include "framework/HbCoreIntf.h"

#include <QString>
#include <functional>

namespace tv {

// --- commands of the controls ---
inline constexpr uint32_t cmCut = 20;
inline constexpr uint32_t cmCopy = 21;
inline constexpr uint32_t cmPaste = 22;
inline constexpr uint32_t cmInputLineChanged = 58;
inline constexpr uint32_t cmClusterChanged = 59;
inline constexpr uint32_t cmRecordHistory = 60;
inline constexpr uint32_t cmGrabDefault = 61;
inline constexpr uint32_t cmReleaseDefault = 62;

// --- keys the controls test ---
inline constexpr uint32_t kbCtrlX = 0x002D0018;
inline constexpr uint32_t kbCtrlC = 0x002E0003;
inline constexpr uint32_t kbCtrlV = 0x002F0016;

// --- kind numbers of IsKindOf ---
inline constexpr int vkButton = 1;
inline constexpr int vkInputLine = 2;
inline constexpr int vkStaticText = 3;
inline constexpr int vkListBox = 4;
inline constexpr int vkLabel = 5;
inline constexpr int vkDialog = 14;

// The option bit of views written in the current stream form.
inline constexpr uint32_t ofVersion20 = 0x1000;

// A letter or digit, a punctuation or symbol character, or the blank.
bool IsInputChar(QChar c);
// A letter, a digit or "_".
bool IsWordChar(QChar c);
// The character after the first "~", upper-cased; 0 when there is none.
char16_t HotKey(const QString& text);
// Upper case of one character as the hot keys compare it (Polish letters too).
char16_t UpCaseChar(char16_t c);

// The dialog data record refused: shorter than the controls' DataSize.
HB_DECLARE_EXCEPTION(EDataRecordError, Exception)
// GetData and SetData of a view over a record of `size` bytes; a record
// shorter than the view's DataSize raises EDataRecordError and nothing is
// read or written.
void CheckDataRecordSize(TView* view, size_t size);
void GetDataChecked(TView* view, void* rec, size_t size);
void SetDataChecked(TView* view, const void* rec, size_t size);

// --- dialog ---

// Dialog palettes: which of the three maps the dialog uses.
inline constexpr int32_t dpBlueDialog = 0;
inline constexpr int32_t dpCyanDialog = 1;
inline constexpr int32_t dpGrayDialog = 2;

// A modal window of controls. Esc posts cmCancel, Enter broadcasts
// cmDefault; cmOK, cmCancel, cmYes and cmNo end a modal dialog. The dialog
// palette is TWindow::Palette (dpGrayDialog by default).
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const QString& title);
    explicit TDialog(TStream& s);
    void Store(TStream& s) const;

    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkDialog || TWindow::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    bool Valid(uint32_t command) override;
};

// --- button ---

inline constexpr uint8_t bfNormal = 0x00;
inline constexpr uint8_t bfDefault = 0x01;
inline constexpr uint8_t bfLeftAlign = 0x02;
inline constexpr uint8_t bfBroadcast = 0x04;
inline constexpr uint8_t bfFocusOnClick = 0x08;

class TButton : public TView {
public:
    TButton(const TRect& bounds, const QString& title, uint32_t command, uint8_t flags);
    explicit TButton(TStream& s);
    void Store(TStream& s) const;

    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkButton || TView::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetState(uint32_t aState, bool enable) override;

    // Records the histories, then posts (or with bfBroadcast broadcasts)
    // Command with the button as information.
    virtual void Press();

    // An ordinary button takes (or gives back) the default role.
    void MakeDefault(bool enable);
    void DrawState(bool down);

    QString Title;
    uint32_t Command = 0;
    uint8_t Flags = 0;
    bool AmDefault = false;  // the button answers cmDefault now
};

// --- input line ---

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int32_t maxLen);
    explicit TInputLine(TStream& s);
    void Store(TStream& s) const;
    void Done() override;
    ~TInputLine() override;

    int32_t DataSize() override;
    void Draw() override;
    void GetData(void* rec) override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkInputLine || TView::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetData(const void* rec) override;
    void SetState(uint32_t aState, bool enable) override;
    bool Valid(uint32_t command) override;

    virtual bool CanScroll(int delta);
    virtual void ScrollToCursor(bool toEnd);
    virtual void DeleteSelect();
    virtual void SelectAll(bool enable);
    // Deletes the character before the cursor; false at position 0.
    virtual bool Backspace();
    virtual void PasteFromClipboard();
    virtual void WordRight();
    virtual void WordLeft();
    virtual int32_t GetMaxLen() { return MaxLen; }
    virtual void Clear();
    virtual void InsertChar(QChar c);

    // Takes the validator (nil allowed) and frees the old one.
    void SetValidator(TValidator* validator);
    // The same, with ofValidate set when there is a validator.
    void SetValidatorChecked(TValidator* validator);
    int32_t GetFirstPos() const { return FirstPos; }
    // Asks OnFirstPosChanged first unless notification is disabled.
    void SetFirstPos(int32_t pos);
    void DisableFirstPosNotify();
    void EnableFirstPosNotify();
    // The number of text cells: Size.X - 2.
    int DisplayWidth() const { return Size.X - 2; }
    // Broadcasts cmInputLineChanged with the line to the application.
    void NotifyChanged();
    void CopyToClipboard();
    void CutToClipboard();
    void TrimToMaxLen();
    void SaveState();
    void RestoreState();
    bool CheckValid(bool noAutoFill);
    // Shift held with Home, Left, Right, End, Ctrl+Left or Ctrl+Right.
    bool IsSelectKey(const TEvent& event) const;

    QString Data;
    int32_t MaxLen = 0;
    int32_t CurPos = 0;
    int32_t SelStart = 0;
    int32_t SelEnd = 0;
    TValidator* Validator = nullptr;  // owned
    int32_t FirstPos = 0;
    // Called before FirstPos changes; may change the new position.
    std::function<void(TInputLine* sender, int32_t& newFirstPos)> OnFirstPosChanged;
    bool WasAtEnd = false;
    bool SelectAllOnFocus = true;

protected:
    int MousePos(const TEvent& event);
    int MouseDelta(const TEvent& event);

private:
    IPtr<IHbLockCounter> FFirstPosLock;  // made on first use
    struct {
        QString Data;
        int32_t CurPos = 0, FirstPos = 0, SelStart = 0, SelEnd = 0;
    } FSaved;
};

// Registers the dialog, input line and button stream types (10, 11, 12);
// once per process.
void RegisterDialogsTypes();

}  // namespace tv
