#pragma once
// The extended controls and what they share: the 16-bit text field of the
// dialog data record (a signed 32-bit character count, then UTF-16
// characters, in a field of fixed size whose unused bytes are zero) and the
// list-data interfaces that list boxes and combo boxes show.
//
// Ownership: list data objects are reference counted; a control holds its
// list data by an IPtr and never frees it otherwise. A data record carries
// the list as a plain pointer: the record's owner keeps it alive.

#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include "textui/PageCtrl.h"

#include <QString>

namespace tv {

// --- list data ---

// The items of a list box: a count and a text per item.
struct IListBoxData : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxData)
    virtual int32_t GetCount() = 0;
    // The item's text, cut to maxLen characters when maxLen is above 0.
    virtual QString GetText(int32_t index, int32_t maxLen) = 0;
};

// The checked state of the items.
struct IListBoxDataChecked : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataChecked)
    virtual bool GetChecked(int32_t index) = 0;
    virtual void SetChecked(int32_t index, bool value) = 0;
};

// The checked items as a list of names (the source owns the list).
struct IListBoxDataCheckedStrings : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataCheckedStrings)
    virtual ::TStrings* GetSelectedItems() = 0;
};

// Takes the object that answers the checked state for this source.
struct IListBoxDataCheckedControl : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataCheckedControl)
    virtual void SetCheckedControl(const IPtr<IListBoxDataChecked>& control) = 0;
};

// The title lines shown above the list.
struct IListBoxDataTitle : virtual IInterface {
    HB_INTERFACE_NAMED(IListBoxDataTitle)
    // A negative maxLen means no limit.
    virtual QString GetTitleLine(int32_t line, int32_t maxLen) = 0;
    virtual void AddTitleLines(::TStrings* lines, int32_t maxLen) = 0;
};

// Rewrites the typed search text of a searching list box before the
// search (e.g. puts in the blanks of a displayed number).
struct ITvSearchListBoxTextPreparator : virtual IInterface {
    HB_INTERFACE_NAMED(ITvSearchListBoxTextPreparator)
    virtual void Prepare(QString& text) = 0;
};

// --- the 16-bit text field ---

// Writes the text into a field of `size` bytes (0: no limit), with the
// 4-byte count first when `withCount`. When it does not fit, only as many
// whole characters as fit are written and the count says how many. An empty
// text zero-fills the whole field; the unused rest of a field is zeroed.
// Returns the number of bytes written (count and characters).
int32_t StringToBuf(const QString& text, void* buffer, int32_t size, bool withCount = true);
// Reads a count and its characters. With a field size above 0 the count is
// held to what the field can hold; a negative count reads as empty.
QString StrFromBuf(const void* buffer, int32_t size = 0);
// A text of `count` characters.
QString StrFromBuf_2(const char16_t* chars, int32_t count);

// --- list boxes over list data ---

inline constexpr int vkListBoxIntf = 4;

// The data record field of TListBoxIntf: the list (not counted) and the
// focused item.
struct TListBoxIntfExtRec {
    IListBoxData* List;
    int32_t Selection;
};

// A list box over IListBoxData with incremental search by column: typed
// letters focus the first item whose text, from the search column on,
// begins with them (any case); Left and Right move the search column over
// the column dividers U+2502 of a single-column list.
class TListBoxIntf : public TListViewer {
public:
    TListBoxIntf(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);

    int32_t DataSize() override { return int32_t(sizeof(TListBoxIntfExtRec)); }
    void Draw() override;
    void FocusItem(int32_t item) override;
    void GetData(void* rec) override;
    QString GetText(int32_t item, int maxLen) override;
    bool IsKindOf(int kind) const override { return kind == vkListBoxIntf || TListViewer::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetData(const void* rec) override;

    virtual void ResetSearch();
    virtual int32_t GetCount();
    // Takes the data when it differs: range, redraw, the search restarts.
    virtual void SetList(const IPtr<IListBoxData>& data);

    // The range follows the data's count.
    void UpdateRange();
    // Up to |n| column moves (right for n > 0); the number made.
    int MoveSearchColumn(int n);
    void SetSearchOffset(int cells);

    bool SearchEnabled = true;
    int16_t SearchOffset = 0;
    IPtr<ITvSearchListBoxTextPreparator> SearchAdapter;
    int16_t SearchCol = 1;
    bool FocusByUser = true;
    int32_t LastSearchItem = -1;
    int16_t SearchLen = 0;
    uint16_t SearchShift = 0;
    IPtr<IListBoxData> Data;

protected:
    // The search cursor on the focused item.
    void UpdateCursor();
    // The colours of an item cell: normal, focused, checked.
    bool FocusedCell(int32_t item) const;
    void DrawCheckedCells(bool withBox, uint8_t dividerColor);

private:
    bool MoveColumnRight();
    bool MoveColumnLeft();
    // A search character or Backspace; true when the key is used up.
    bool SearchKey(const TEvent& key);
};

// A list whose items carry a check box "[ ] "; Space or a double click
// toggles the focused item. Its data must answer IListBoxDataChecked.
class TCheckListBox : public TListBoxIntf {
public:
    TCheckListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    void Draw() override;
    bool IsSelected(int32_t item) override;
    void SelectItem(int32_t item) override;
    // Raises "Struktura danych nie obsługuje interfejsu: IListBoxDataChecked"
    // for data without check support.
    void SetList(const IPtr<IListBoxData>& data) override;

    IPtr<IListBoxDataChecked> Checked;
};

// A list whose checked items are drawn in the selection colour.
class TCheckMarkListBox : public TCheckListBox {
public:
    TCheckMarkListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
    void Draw() override;
};

// --- 16-bit input line and combo box ---

// An input line whose data record field is the 16-bit text form
// (MaxLen * 2 + 4 bytes, or the validator's size).
class TInputLineExt : public TInputLine {
public:
    using TInputLine::TInputLine;

    int32_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    // A transferring validator is offered the text first; then all of it
    // is selected.
    void SetText(const QString& text);
};

class TComboWindow;

// An input line whose text is chosen from a drop-down list (Down or a
// click); typed letters are ignored. Its data record field is the 16-bit
// index of the chosen item.
//
// Ownership: the combo box owns its drop-down window (and with it the list
// box), which is inserted only while it runs.
class TComboBox : public TInputLineExt {
public:
    TComboBox(const TRect& bounds, int32_t maxLen, int listHeight, uint32_t helpCtx = hcNoContext);
    // The same with the list data set.
    TComboBox(const TRect& bounds, int32_t maxLen, int listHeight, const IPtr<IListBoxData>& data,
              uint32_t helpCtx = hcNoContext);
    ~TComboBox() override;
    void Done() override;

    int32_t DataSize() override { return 2; }
    void GetData(void* rec) override;
    void HandleEvent(TEvent& event) override;
    void SetData(const void* rec) override;

    void SetList(const IPtr<IListBoxData>& data);
    void SelectItem(int32_t index);
    QString GetItemText();
    // Runs the drop-down; on cmOK the focused item becomes the choice.
    void DropDown(int cutTo);

    TListBoxIntf* ListBox = nullptr;
    TComboWindow* Window = nullptr;
    IPtr<IListBoxData> ListData;
    int16_t SelIndex = 0;
};

// The drop-down window: Enter or a click on the list ends it with cmOK.
class TComboWindow : public TDialog {
public:
    TComboWindow(const TRect& bounds, const QString& title);
    void HandleEvent(TEvent& event) override;

    TView* List = nullptr;
    bool ClickedInside = false;
};


// --- value texts, clusters and the page control with text data ---

inline constexpr uint32_t cmCheckBoxesExtPressed = 63;
inline constexpr uint32_t cmRadioButtonsExtPressed = 64;
inline constexpr int vkCheckBoxesExt = 12;
inline constexpr int vkRadioButtonsExt = 15;

// A static text set from the data record (16-bit text, MaxLen * 2 + 4
// bytes); with HideEmpty it is shown only while its text is not empty.
class TValueText : public TStaticText {
public:
    TValueText(const TRect& bounds, int32_t maxLen, bool hideEmpty = false);
    int32_t DataSize() override { return MaxLen * 2 + 4; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    int32_t MaxLen = 0;
    bool HideEmpty = false;

protected:
    // The text of the record field, cut at its first NUL.
    QString FieldText(const void* rec);
    void ShowValue(const QString& shown);
};

// The value with a blank on each side; GetData gives the shown text
// without its first character.
class TValueTextExt : public TValueText {
public:
    using TValueText::TValueText;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
};

// The field holds a text reference (const QString*) at its start, in
// MaxLen + 1 bytes (at least a pointer's size). The reference GetData
// stores is valid while the view lives.
class TValueTextShort : public TValueText {
public:
    using TValueText::TValueText;
    int32_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

private:
    QString FShown;
};

// Check boxes whose data is the value as decimal text of exactly Digits
// characters (16-bit text form).
class TCheckBoxesExt : public TCheckBoxes {
public:
    TCheckBoxesExt(const TRect& bounds, TSItem* items, int16_t digits);
    int32_t DataSize() override { return Digits * 2 + 4; }
    void GetData(void* rec) override;
    bool IsKindOf(int kind) const override { return kind == vkCheckBoxesExt || TCheckBoxes::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void Press(int item) override;
    void SetData(const void* rec) override;
    void StringsChanged() override;

    int16_t Digits = 0;
    uint32_t ItemsMask = 0;
};

// Radio buttons whose data is "%2d" of the value (16-bit text, 8 bytes).
class TRadioButtonsExt : public TRadioButtons {
public:
    using TRadioButtons::TRadioButtons;
    int32_t DataSize() override { return 8; }
    void GetData(void* rec) override;
    bool IsKindOf(int kind) const override { return kind == vkRadioButtonsExt || TRadioButtons::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void Press(int item) override;
    void SetData(const void* rec) override;
};

// A page control whose data is "%2d" of the page (16-bit text, 8 bytes).
class TPageControlExt : public TPageControl {
public:
    using TPageControl::TPageControl;
    int32_t DataSize() override { return 8; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
};

// "%2d" of a number as the 16-bit text form, and back (0 when not a number).
void WriteTwoDigits(void* rec, uint32_t value);
uint32_t ReadNumberText(const void* rec, int32_t size);

// The three cells "\003▐↓▌" right of a view; a click opens the view's
// drop-down. Made by NewComboButton, inserted by the caller.
class TComboButton : public TStaticText {
public:
    TComboButton(const TRect& bounds, TView* link);
    void HandleEvent(TEvent& event) override;
    void ForgetPeer(const TView* peer) override
    {
        if (!peer || peer == Link)
            Link = nullptr;
    }

    TView* Link = nullptr;
};
TComboButton* NewComboButton(TView* view);

// Carries BlockSize bytes of the data record that no visible control shows.
class TDataBuffer : public TStaticText {
public:
    explicit TDataBuffer(int32_t size);
    int32_t DataSize() override { return BlockSize; }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    std::vector<char> Block;
    int32_t BlockSize = 0;
};

}  // namespace tv
