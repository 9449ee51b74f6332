#pragma once
// Table lines: field editors (kind 16) whose text is shown through an edit
// mask as columns between fixed separators. Typing, Backspace and Del shift
// characters only inside the column under the cursor; the other columns
// keep their places. TTruckNumInputLine (kind 19) holds a wagon number in
// its first 12 characters; TDigitsMaskInputLine shows its formatted mask
// only while the text begins with Digits decimal digits. Lines of a table
// swap texts with the previous or next line (Shift+Alt+Up/Down, and with a
// wagon swap Shift+Ctrl+Up/Down), and send a line or a column to the fields
// of the same name (commands 117-120).
//
// Ownership: a line owns its mask list and swap objects (reference
// counted). The same-name record travels in its event as a shared record
// that TakeSameNameRecord hands to the receiver; nobody frees it by hand.
// The scroll-sync record of broadcast 3427 lives only during the broadcast:
// the receiver reads it and keeps no pointer to it.

#include "editor/processes/fields/uRvEditMask.h"
#include "editor/processes/fields/uRvFieldEditors.h"

#include <memory>

// The event class of same-name data, put into the event queue.
inline constexpr uint32_t evRvSameName = 0xFF00;

// Same-name data: the text (blanks when clearing), the 1-based cursor
// position, the sending line's FieldIndex and whether it clears.
struct TMessageRecord {
    QString Data;
    int32_t StartPos = 0;  // 32-bit: fields over 255 characters pass too
    int32_t Numer = 0;
    bool Czysc = false;
};

// The record of a same-name event (evRvSameName), taken out of the event:
// the event no longer holds it. Nil for any other event.
std::shared_ptr<const TMessageRecord> TakeSameNameRecord(tv::TEvent& event);

// The info of broadcast 3427: where a scrolled table line stands now.
struct TRvScrollSyncRecord {
    int32_t Group = 0;
    int32_t NrWGr = 0;
    int32_t FirstPos = 0;
    int32_t CurPos = 0;
};

class TTableInputLine;

// Exchanges the texts of two lines (and maybe of their partner lines).
struct IRvEditorDataSwap : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditorDataSwap)
    virtual void Swap(TOknoInput* from, TOknoInput* to) = 0;
};

// A line of another table that moves with a swapped wagon line.
struct IRvEditDataSwapSubitem : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditDataSwapSubitem)
    // Direction 1: with the line FOffset numbers before; 0: after.
    virtual void Swap(int direction) = 0;
};

class TRvEditorSwapData : public TInterfacedObject, public virtual IRvEditorDataSwap {
    HB_CLASS(TRvEditorSwapData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Swap(TOknoInput* from, TOknoInput* to) override;
};

class TRvWagonSwapSubItem : public TInterfacedObject, public virtual IRvEditDataSwapSubitem {
    HB_CLASS(TRvWagonSwapSubItem, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // `view` is a line of the same window; it outlives the swap object
    // (both go with the window).
    TRvWagonSwapSubItem(TOknoInput* view, int32_t offset) : FView(view), FOffset(offset) {}
    void Swap(int direction) override;
    TOknoInput* View() const { return FView; }
    int32_t Offset() const { return FOffset; }

private:
    TOknoInput* FView;
    int32_t FOffset;
};

class TRvWagonSwapData : public TInterfacedObject, public virtual IRvEditorDataSwap {
    HB_CLASS(TRvWagonSwapData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Swap(TOknoInput* from, TOknoInput* to) override;
    void Add(const IPtr<IRvEditDataSwapSubitem>& item) { FSubItems.push_back(item); }
    int Count() const { return int(FSubItems.size()); }

private:
    std::vector<IPtr<IRvEditDataSwapSubitem>> FSubItems;
};

// Macros of a table line: with more than one column, a macro is replaced
// only inside one column, whose width the value then fills or is cut to.
class TRvTableEditorInstanceMacros : public TRvEditorInstanceMacros {
    HB_CLASS(TRvTableEditorInstanceMacros, TRvEditorInstanceMacros)
public:
    TRvTableEditorInstanceMacros(IPtr<IGlobalMacros> macros, IPtr<IRvEditorCurrentMask> mask)
        : TRvEditorInstanceMacros(std::move(macros)), FMask(std::move(mask))
    {
    }
    QString Evaluate(const QString& text) override;

private:
    IPtr<IRvEditorCurrentMask> FMask;
};

class TTableInputLine : public TOknoInput {
public:
    TTableInputLine(const tv::TRect& bounds, int32_t maxLen, int32_t nrWGr, bool syncScroll);
    ~TTableInputLine() override;

    bool CanScroll(int delta) override;
    void Draw() override;
    int32_t GetMaxLen() override;
    bool IsKindOf(int kind) const override { return kind == vkTableInputLine || TOknoInput::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    void ScrollToCursor(bool toEnd) override;
    void SelectAll(bool enable) override;
    void DeleteSelect() override;

    bool ApplySameNameData(const QString& text, int32_t startPos, uint32_t command) override;
    IPtr<IRvTextToEditor> GetTextToEditor() override;
    void SetGlobalMacros(const IPtr<IGlobalMacros>& macros) override;
    virtual bool AcceptsSameNameData(const QString& text, int32_t position, uint32_t command);

    void SetCurrentMask(int32_t index);
    // Appends a mask made from its text (the first one becomes current).
    int32_t AddMask(const QString& text);
    // The neighbour of the same type and group: one number before or after.
    TTableInputLine* SwapPartner(bool previous);

    int32_t SavedCurPos = 0;
    int32_t ColumnOffset = 0;
    int32_t CurrentSection = 0;
    bool FocusByMouse = false;
    bool SyncScroll = false;
    int32_t SavedFirstPos = 0;
    IPtr<IRvEditorMask> CurrentMask;
    int32_t CurrentMaskIndex = -1;
    IPtr<IRvEditorMasks> Masks;
    IPtr<IRvEditorDataSwap> LineSwap;
    IPtr<IRvEditorDataSwap> WagonSwap;

protected:
    tv::TCommandSet EditorCommands() override;
    void InputLineSetState(uint32_t aState, bool enable) override;
    // Data edges (1-based) of the column holding a position.
    void SectionAt(int32_t pos, int32_t& left, int32_t& right);
    // Writes a column's text back in place: cut or padded to its width when
    // text follows the column, else the line ends with it.
    void WriteSection(int32_t left, int32_t right, const QString& text);
    void TypeChar(QChar c);
    void BackspaceMasked();
    void DelMasked();
    void DeleteSelectMasked();
    void CtrlRightMasked();
    void CtrlLeftMasked();
    bool HandleMaskedKey(tv::TEvent& event);
    void HandleMaskedMouse(tv::TEvent& event);
    void SendSameName(uint32_t command);
    bool TrySwap(tv::TEvent& event);
    // The mask column shown at a display column (1-based both).
    int32_t MaskColumnAt(int x) const;
    // The data index (0-based) a click at display column x points at.
    int32_t MouseDataPos(int x);
    bool MaskWiderThanView();
    void BroadcastScroll();
    void MasksListChanged(int32_t index, TEditMasksAction action);
};

class TTruckNumInputLine : public TTableInputLine {
public:
    TTruckNumInputLine(const tv::TRect& bounds, int32_t maxLen, int32_t nrWGr, bool syncScroll)
        : TTableInputLine(bounds, maxLen, nrWGr, syncScroll)
    {
    }
    bool IsKindOf(int kind) const override { return kind == vkTruckNumInputLine || TTableInputLine::IsKindOf(kind); }
    bool AcceptsSameNameData(const QString& text, int32_t position, uint32_t command) override;

    int32_t WagonFrom = 1;
    int32_t WagonTo = 12;
};

class TDigitsMaskInputLine : public TTableInputLine {
public:
    TDigitsMaskInputLine(const tv::TRect& bounds, int32_t maxLen, int32_t nrWGr, bool syncScroll, int16_t digits)
        : TTableInputLine(bounds, maxLen, nrWGr, syncScroll), Digits(digits)
    {
    }
    void Draw() override;

    int16_t Digits = 0;
};
