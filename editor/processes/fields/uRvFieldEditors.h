#pragma once
// The field editors of the form view that are input lines: TOknoInput (kind
// 8 of IsKindOf) with read-only regions, highlighted and error ranges, pick
// lists over note files, macro display and insertion, the character table,
// paste that flows over the following lines of the group, and the cursor
// column kept between lines; TOknoInputNotify, whose changes reach the
// application as a pressed choice; and the multi-line TMemoInput (kind 20).
//
// Positions of ranges and regions are 1-based characters of the field text;
// cursor, selection and first displayed index are 0-based (the input line's).
//
// Ownership: an editor owns its regions, highlights, pick lists and its
// macro evaluator and text-to-editor objects (reference counted, released
// with the editor). PreviousView is a sibling in the same group held by a
// plain pointer (a peer link, dropped by ForgetPeer). Views are freed by
// their group (TGroup frees its subviews), never by hand once inserted.

#include "framework/HbBoundObject.h"
#include "framework/HbProcesses.h"
#include "framework/uCommonIntf.h"
#include "textui/DialogsExt.h"
#include "textui/Editors.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// Commands of the field editors.
inline constexpr uint32_t cmRvInsertMacro = 114;
inline constexpr uint32_t cmRvSameNameColumn = 117;
inline constexpr uint32_t cmRvSameNameLine = 118;
inline constexpr uint32_t cmRvSameNameClearColumn = 119;
inline constexpr uint32_t cmRvSameNameClearLine = 120;
inline constexpr uint32_t cmRvPickList = 188;
// Broadcast to the application after every key or command an editor takes:
// the form keeps the current editor visible.
inline constexpr uint32_t cmRvEditorKeyDone = 3412;
// Broadcast by a table line to its owner when its scroll position moved.
inline constexpr uint32_t cmRvScrollSync = 3427;

// Kind numbers of IsKindOf.
inline constexpr int vkOknoInput = 8;
inline constexpr int vkTableInputLine = 16;
inline constexpr int vkTruckNumInputLine = 19;
inline constexpr int vkMemoInput = 20;

// Options bit: loaded field texts lose their trailing blanks (the document
// list window sets it on its views while it loads a document).
inline constexpr uint32_t ofRvTrimOnLoad = 0x8000;

// Key codes the field editors test (with a Shift key down).
inline constexpr uint32_t kbRvCtrlA = 0x001E0001;  // Ctrl+Shift+A: character table
inline constexpr uint32_t kbRvCtrlM = 0x0032000D;  // Ctrl+Shift+M: insert macro
inline constexpr uint32_t kbAltUp = 0x00980000;
inline constexpr uint32_t kbAltDown = 0x00A00000;

// Rings the warning bell of the console (the refusal of an edit).
void RvWarningBeep();

// --- ranges and regions ---

struct TFromTo {
    int32_t FFrom = 0;
    int32_t FTo = 0;
    bool IndexInRange(int32_t index) const { return FFrom <= index && index <= FTo; }
};

class TFromToList {
public:
    void Add(int32_t from, int32_t to) { FItems.push_back({from, to}); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TFromTo& operator[](int i) const { return FItems[size_t(i)]; }
    bool IsCharInFromTo(int32_t index) const;

private:
    std::vector<TFromTo> FItems;
};

struct TEditReadOnlyRegionItem {
    int32_t Offset = 1;
    int32_t Length = 0;
    QString SaveText;
};

// The read-only parts of a field: Save takes each region's text before an
// edit and Restore puts it back afterwards.
class TEditReadOnlyRegionColl {
public:
    TEditReadOnlyRegionItem& Add(int32_t offset, int32_t length);
    int Count() const { return int(FItems.size()); }
    TEditReadOnlyRegionItem& operator[](int i) { return FItems[size_t(i)]; }
    void Clear() { FItems.clear(); }
    // A region of non-zero length holds the 1-based index.
    bool IsReadOnly(int32_t index) const;
    void Save(const QString& text);
    // Puts every region back; true when the text differs from the one given.
    bool Restore(QString& text);

private:
    std::vector<TEditReadOnlyRegionItem> FItems;
};

// One pick list: the note file whose first column fills characters
// SelFrom..SelTo of the field (the whole field when SelFrom <= 0).
struct TSelectInfo {
    QString FSelTitle;
    QString FSelFile;
    int32_t FSelFrom = 0;
    int32_t FSelTo = 0;
};

// --- macros ---

struct IRvEditorInstanceMacros : virtual IInterface {
    HB_INTERFACE_NAMED(IRvEditorInstanceMacros)
    // The text with its macros replaced by their values.
    virtual QString Evaluate(const QString& text) = 0;
    // The 1-based position of the last evaluated text holds a macro value.
    virtual bool InMacro(int32_t pos) = 0;
};

class TRvEditorInstanceMacros : public TInterfacedObject, public virtual IRvEditorInstanceMacros {
    HB_CLASS(TRvEditorInstanceMacros, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvEditorInstanceMacros(IPtr<IGlobalMacros> macros) : FMacrosInternal(std::move(macros)) {}
    QString Evaluate(const QString& text) override;
    bool InMacro(int32_t pos) override { return FRanges.IsCharInFromTo(pos); }
    const TFromToList& Ranges() const { return FRanges; }

protected:
    // Evaluates one "%...%" macro text through the global macros.
    QString EvaluateMacro(const QString& macro);
    IPtr<IGlobalMacros> FMacrosInternal;
    TFromToList FRanges;
};

// Text that goes into a field line at the cursor and flows over the
// following lines of its group (paste, a chosen macro).
struct IRvTextToEditor : virtual IInterface {
    HB_INTERFACE_NAMED(IRvTextToEditor)
    virtual void Execute(const QString& text) = 0;
};

// What the character-table process calls with the chosen characters.
struct ITablicaZnakowSupport : virtual IInterface {
    HB_INTERFACE_NAMED(ITablicaZnakowSupport)
    virtual void Kopiuj(const QString& text) = 0;
};

// The custom data of the character-table process takes its target here.
struct ITablicaZnakowTarget : virtual IInterface {
    HB_INTERFACE_NAMED(ITablicaZnakowTarget)
    virtual void SetTarget(const IPtr<ITablicaZnakowSupport>& target) = 0;
};

// --- TOknoInput ---

class TOknoInput : public tv::TInputLineExt {
public:
    // An input line of `maxLen` characters for the field that is number
    // `nrWGr` of its group. Macros come by SetGlobalMacros after construction.
    TOknoInput(const tv::TRect& bounds, int32_t maxLen, int32_t nrWGr);

    void Draw() override;
    int32_t GetGroupIndex() override { return GroupIndex; }
    void SetGroupIndex(int32_t value) override { GroupIndex = value; }
    bool IsKindOf(int kind) const override { return kind == vkOknoInput || TInputLineExt::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    void SetData(const void* rec) override;
    void SetState(uint32_t aState, bool enable) override;
    void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
    void ForgetPeer(const tv::TView* peer) override;
    void DeleteSelect() override;
    void Clear() override;
    void PasteFromClipboard() override;

    virtual bool ApplySameNameData(const QString& text, int32_t startPos, uint32_t command);
    virtual void FollowPreviousColumn();
    virtual IPtr<IRvTextToEditor> GetTextToEditor();
    virtual void SetGlobalMacros(const IPtr<IGlobalMacros>& macros);

    void AddFromTo(int32_t from, int32_t to);
    void ClearFromTo();
    void SetErrorRange(int32_t from, int32_t to);
    void ClearErrorRange();
    bool InErrorRange(int32_t pos) const { return ErrorFrom != 0 && ErrorTo != 0 && ErrorFrom <= pos && pos <= ErrorTo; }
    void AddSelectInfo(const QString& title, const QString& file, int32_t to, int32_t from);
    void SetMaxSize(tv::TPoint size) { MaxSize = size; }
    int32_t GetNrWGr() const { return NrWGr; }
    bool IsHighlighted(int32_t pos) const { return Highlights && Highlights->IsCharInFromTo(pos); }

    // Paste from the clipboard: the text goes in at the cursor and flows
    // over the following lines (between Save and Restore of the regions).
    void PasteText(const QString& text);
    void InsertMacro();
    void OpenPickList();
    void CharacterTable();
    // Inserts characters at the cursor as the character table does.
    void Kopiuj(const QString& text);

    int32_t FieldIndex = 0;
    int32_t GroupIndex = 0;
    // 32-bit so that fields longer than 255 characters can be marked.
    int32_t ErrorFrom = 0;
    int32_t ErrorTo = 0;
    std::unique_ptr<TFromToList> Highlights;
    TEditReadOnlyRegionColl ReadOnlyRegions;
    bool HasPickLists = false;
    std::vector<TSelectInfo> PickLists;
    IPtr<IRvEditorInstanceMacros> Macros;
    bool InMacroDialog = false;
    int32_t NrWGr = 0;
    IPtr<IHbAsceticProcess> PasteProcess;
    tv::TPoint MaxSize{0, 0};
    tv::TPoint MinSize{0, 0};
    IPtr<IRvTextToEditor> TextToEditor;
    tv::TView* PreviousView = nullptr;
    // The characters typing may put in (empty: any): a number field of the
    // layout (type letter "N") takes digits and the number's separators.
    QString AllowedChars;
    // The last character of a full line was just typed: the cursor rests on
    // it, but further typing is beyond the line's end and refused.
    bool PastLastChar = false;

protected:
    // The 22 drawing attributes (see Draw).
    using TAttrs = std::array<uint8_t, 22>;
    void BuildAttrs(TAttrs& a);
    // Runs the selection dialog over a note file; true on OK with `value`
    // set to the chosen text. Tests replace it.
    virtual bool RunSelectDialog(const QString& title, const QString& file, QString& value);
    // The note file of the macros offered for insertion (text 9183 in the
    // masks folder).
    virtual QString MacroListFile();
    // The commands a selected editor enables.
    virtual tv::TCommandSet EditorCommands();
    // The input line's own state rule (table lines keep their selection).
    virtual void InputLineSetState(uint32_t aState, bool enable) { TInputLineExt::SetState(aState, enable); }
    // Broadcasts to the application (the topmost owner without one).
    void BroadcastToApp(uint32_t command, void* info);
    // Runs an edit between Save and Restore of the regions; beeps when
    // Restore had to put something back.
    template <class F>
    void Guarded(F&& edit);
    // The key handling shared with table lines before the line's own.
    // True when the event was used up here.
    bool HandleFieldCommand(tv::TEvent& event);
    // Deletes the selection keeping read-only characters.
    void DeleteSelectKeepRegions();
};

class TOknoInputNotify : public TOknoInput {
public:
    TOknoInputNotify(const tv::TRect& bounds, uint8_t maxLen, int32_t nrWGr) : TOknoInput(bounds, maxLen, nrWGr) {}
    const tv::TPalette* GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;

    QString LastText;
};

class TMemoInput : public tv::TMemo {
public:
    TMemoInput(const tv::TRect& bounds, tv::TScrollBar* hBar, tv::TScrollBar* vBar, tv::TIndicator* indicator,
               uint16_t length, int32_t nrWGr);
    const tv::TPalette* GetPalette() const override;
    int32_t GetGroupIndex() override { return GroupIndex; }
    void SetGroupIndex(int32_t value) override { GroupIndex = value; }
    bool IsKindOf(int kind) const override { return kind == vkMemoInput || TMemo::IsKindOf(kind); }
    void HandleEvent(tv::TEvent& event) override;
    void NotifyView(uint8_t what) override;
    void SetState(uint32_t aState, bool enable) override;

    int32_t FieldIndex = 0;
    int32_t GroupIndex = 0;
    int32_t NrWGr = 0;
};

// The character table's target: inserts into the editor it was made for.
class TUnicodeTableCopySupport : public TInterfacedObject, public virtual ITablicaZnakowSupport {
    HB_CLASS(TUnicodeTableCopySupport, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TUnicodeTableCopySupport(TOknoInput* edit) : FEdit(edit) {}
    void Kopiuj(const QString& text) override;
    TOknoInput* Edit() const { return FEdit; }

private:
    TOknoInput* FEdit;  // not owned; the process runs while the editor lives
};

template <class F>
void TOknoInput::Guarded(F&& edit)
{
    ReadOnlyRegions.Save(Data);
    bool changed = false;
    try {
        edit();
    } catch (...) {
        ReadOnlyRegions.Restore(Data);
        throw;
    }
    changed = ReadOnlyRegions.Restore(Data);
    TrimToMaxLen();
    if (changed)
        RvWarningBeep();
}
