/*
 * Edits one line of a table whose mask divides the text into fixed sections, the columns. Data
 * holds the text without the mask's separators; CurPos, SelStart and SelEnd count from 0 in it,
 * while the mask is asked with positions from 1, hence the many CurPos + 1. Events try same-name
 * commands and line swaps first, then masked key or mouse editing, which rewrites one section at a
 * time so that the others keep their places. Draw maps data places to screen columns and leaves
 * ColumnOffset and CurrentSection behind for the mouse code. Without a current mask most work
 * falls back to TOknoInput.
 */
#include "editor/processes/fields/uRvTableInputLine.h"

#include "editor/processes/fields/uRvTextToEditor.h"
#include "framework/HbTrainUtils.h"
#include "textui/App.h"

#include <algorithm>
#include <typeinfo>

using namespace tv;

namespace {

bool IsWordDelimiter(QChar c)
{
    return c == u' ' || c == u'-';
}

class TRvTableInputLineCurrentMask : public TInterfacedObject, public virtual IRvEditorCurrentMask {
    HB_CLASS(TRvTableInputLineCurrentMask, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvTableInputLineCurrentMask(TTableInputLine* editor) : FEditor(editor) {}
    // The mask is fetched from the line at each call, so macros created before a mask was chosen
    // still follow later changes.
    IPtr<IRvEditorMask> GetMask() override { return FEditor->CurrentMask; }

private:
    TTableInputLine* FEditor;  // the line that owns the macros that own this
};

// Each line is trimmed after the exchange because the two limits can differ. Change notices are
// left to the callers, which send them once their whole swap is done.
void SwapTexts(TOknoInput* a, TOknoInput* b)
{
    std::swap(a->Data, b->Data);
    a->TrimToMaxLen();
    b->TrimToMaxLen();
    a->DrawView();
    b->DrawView();
}

}  // namespace

// Takes the record out of the event and frees the heap holder that SendSameName made. InfoPtr is
// cleared, so a second call on the same event returns null instead of freeing twice.
std::shared_ptr<const TMessageRecord> TakeSameNameRecord(TEvent& event)
{
    if (event.What != evRvSameName || !event.InfoPtr)
        return nullptr;
    auto* holder = static_cast<std::shared_ptr<const TMessageRecord>*>(event.InfoPtr);
    std::shared_ptr<const TMessageRecord> rec = std::move(*holder);
    delete holder;
    event.InfoPtr = nullptr;
    return rec;
}

// --- swaps ---

void TRvEditorSwapData::Swap(TOknoInput* from, TOknoInput* to)
{
    if (!from || !to)
        return;
    SwapTexts(from, to);
    from->NotifyChanged();
    to->NotifyChanged();
}

void TRvWagonSwapData::Swap(TOknoInput* from, TOknoInput* to)
{
    if (!from || !to)
        return;
    SwapTexts(from, to);
    // 1 means the text moved towards a lower number, and the sub-items then look for their
    // partners in the same direction. They are swapped before the notices go out, so a listener
    // sees the whole wagon already exchanged.
    const int direction = from->GetNrWGr() > to->GetNrWGr() ? 1 : 0;
    for (const auto& item : FSubItems)
        item->Swap(direction);
    from->NotifyChanged();
    to->NotifyChanged();
}

void TRvWagonSwapSubItem::Swap(int direction)
{
    if (!FView || !FView->Owner)
        return;
    // For a view numbered 7 with an offset of 2 the partner is number 5 in direction 1 and number
    // 9 otherwise. It must be in the same group; if there is none, nothing is swapped.
    const int32_t want = direction == 1 ? FView->GetNrWGr() - FOffset : FView->GetNrWGr() + FOffset;
    TView* partner = FView->Owner->FirstThat([&](TView* v) {
        return v != FView && v->IsKindOf(vkOknoInput) && v->GetGroupIndex() == FView->GetGroupIndex()
               && static_cast<TOknoInput*>(v)->GetNrWGr() == want;
    });
    if (!partner || !partner->IsKindOf(vkInputLine))
        return;
    auto* line = static_cast<TOknoInput*>(partner);
    SwapTexts(FView, line);
    FView->NotifyChanged();
    line->NotifyChanged();
}

// --- table macros ---

QString TRvTableEditorInstanceMacros::Evaluate(const QString& text)
{
    IPtr<IRvEditorMask> mask = FMask ? FMask->GetMask() : IPtr<IRvEditorMask>();
    if (!mask || mask->SectionsCount() <= 1)
        return TRvEditorInstanceMacros::Evaluate(text);
    FRanges.Clear();
    QString s = text;
    qsizetype from = 0;
    int replacements = 0;
    // The limit ends the loop when values keep producing new macros, since each value is scanned
    // again.
    while (replacements < 1000) {
        const qsizetype open = s.indexOf(u'%', from);
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(u'%', open + 1);
        if (close < 0)
            break;
        int32_t l = 0, r = 0, l2 = 0, r2 = 0;
        mask->SectionEdgesDataPos(int32_t(open) + 1, l, QString(), r);
        mask->SectionEdgesDataPos(int32_t(close) + 1, l2, QString(), r2);
        const QString macro = s.mid(open, close - open + 1);
        // Percent signs in different sections make no macro. The closing one is tried next as an
        // opening one.
        if (l != l2) {
            from = close;
            continue;
        }
        const QString value = EvaluateMacro(macro);
        // A macro that comes back unchanged is left as text; moving on to its closing sign keeps
        // the loop from meeting it again.
        if (value == macro) {
            from = close;
            continue;
        }
        const int32_t width = r - l + 1;
        QString section = s.mid(l - 1, width);
        section.replace(int32_t(open) - (l - 1), macro.size(), value);
        section = section.left(width).leftJustified(width, u' ');
        // The last section may be shorter than its width in s, so no more characters are replaced
        // than exist, and the text grows to the full section.
        s.replace(l - 1, std::min<qsizetype>(width, s.size() - (l - 1)), section);
        const int32_t end = std::min<int32_t>(int32_t(open + value.size()), r);
        // The range ends at the section's right edge when the value was cut; an empty value adds
        // no range.
        if (end >= open + 1)
            FRanges.Add(int32_t(open) + 1, end);
        // The search resumes at the start of the value, so macros inside it are expanded too.
        from = open;
        ++replacements;
    }
    return s;
}

// --- TTableInputLine ---

TTableInputLine::TTableInputLine(const TRect& bounds, int32_t maxLen, int32_t nrWGr, bool syncScroll)
    : TOknoInput(bounds, maxLen, nrWGr), SyncScroll(syncScroll)
{
    SelectAllOnFocus = false;
    // Both callbacks hold a bare pointer to this line, which is why the destructor detaches them:
    // another holder may keep the mask list alive longer.
    Masks = IPtr<IRvEditorMasks>(new TEditMasks([this](int32_t i, TEditMasksAction a) { MasksListChanged(i, a); },
                                                [this](TEditMasks*) { DrawView(); }));
    SavedCurPos = CurPos;
    SavedFirstPos = FirstPos;
    // Line swapping works from the start; wagon swapping stays off until WagonSwap is set.
    LineSwap = IPtr<IRvEditorDataSwap>(new TRvEditorSwapData);
}

TTableInputLine::~TTableInputLine()
{
    if (auto* m = dynamic_cast<TEditMasks*>(Masks.get()))
        m->Detach();
}

void TTableInputLine::MasksListChanged(int32_t index, TEditMasksAction action)
{
    if (action == emaAdded) {
        // The first mask added becomes the current one; later ones wait to be chosen.
        if (!CurrentMask)
            SetCurrentMask(0);
        return;
    }
    if (index == CurrentMaskIndex) {
        // The index is reset first, because SetCurrentMask returns at once when asked for the
        // index it already has and would keep the old mask.
        CurrentMaskIndex = -1;
        CurrentMask = nullptr;
        SetCurrentMask(Masks->Count() > 0 ? 0 : -1);
    }
}

// An index outside the list selects no mask, which switches the line back to plain editing.
void TTableInputLine::SetCurrentMask(int32_t index)
{
    if (index == CurrentMaskIndex)
        return;
    if (index < 0 || index >= Masks->Count()) {
        CurrentMaskIndex = -1;
        CurrentMask = nullptr;
    } else {
        CurrentMaskIndex = index;
        CurrentMask = Masks->GetItems(index);
    }
    DrawView();
}

int32_t TTableInputLine::AddMask(const QString& text)
{
    return Masks->Add(IPtr<IRvEditorMask>(new TEditMask(text)), text);
}

IPtr<IRvTextToEditor> TTableInputLine::GetTextToEditor()
{
    if (!TextToEditor)
        TextToEditor = IPtr<IRvTextToEditor>(new TRvTextToTableEditor(this));
    return TextToEditor;
}

void TTableInputLine::SetGlobalMacros(const IPtr<IGlobalMacros>& macros)
{
    Macros = IPtr<IRvEditorInstanceMacros>(new TRvTableEditorInstanceMacros(
        macros, IPtr<IRvEditorCurrentMask>(new TRvTableInputLineCurrentMask(this))));
}

TCommandSet TTableInputLine::EditorCommands()
{
    TCommandSet s = TOknoInput::EditorCommands();
    for (uint32_t c : {cmRvSameNameColumn, cmRvSameNameLine, cmRvSameNameClearColumn, cmRvSameNameClearLine,
                       cmRvPickList})
        s.EnableCmd(c);
    return s;
}

bool TTableInputLine::MaskWiderThanView()
{
    return CurrentMask && CurrentMask->GetMask().size() > Size.X - 2;
}

void TTableInputLine::InputLineSetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    // Leaving the line, or its window losing activity, drops the selection and leaves just the
    // cursor; a mask wider than the view keeps its selection.
    if ((aState == sfSelected && !enable) || (aState == sfActive && !enable && (State & sfSelected))) {
        if (!MaskWiderThanView())
            SelStart = SelEnd = CurPos;
    }
    if (aState & sfFocused) {
        // Focus gained by a click keeps the scroll position, so that the click is resolved against
        // the columns the user saw.
        if (!FocusByMouse && CurrentMask && CurrentMask->SeparatorsCountToData(FirstPos) >= CurPos)
            SetFirstPos(0);
        FocusByMouse = false;
        DrawView();
    }
}

int32_t TTableInputLine::GetMaxLen()
{
    if (!CurrentMask)
        return MaxLen;
    // With a mask the limit counts separators too: 20 data places with 3 separators among them
    // give 23.
    return MaxLen + CurrentMask->SeparatorsCountToData(MaxLen + 1);
}

bool TTableInputLine::CanScroll(int delta)
{
    if (!CurrentMask)
        return TOknoInput::CanScroll(delta);
    if (delta < 0)
        return FirstPos > 0;
    // With width 20, MaxLen 30 and 2 separators, 18 < 32 allows scrolling at FirstPos 0, and 18 <
    // 18 stops it at FirstPos 14.
    if (delta > 0)
        return Size.X - 2 < CurrentMask->SeparatorsCountToData(int32_t(Data.size())) + MaxLen - FirstPos;
    return false;
}

// Moves the view as little as needed to show the cursor. The first sfc mask columns do not scroll;
// k is the number of data places in them and s the number of separators between them and the
// cursor. The loop moves the view left until the cursor clears the fixed part.
void TTableInputLine::ScrollToCursor(bool toEnd)
{
    if (!CurrentMask) {
        TOknoInput::ScrollToCursor(toEnd);
        return;
    }
    const int32_t sfc = CurrentMask->GetScrollFirstCol();
    const int32_t k = sfc - CurrentMask->SeparatorsCountToMask(sfc + 1);
    const int32_t s = std::max(0, CurrentMask->SeparatorsCountToData(CurPos + 1) - CurrentMask->SeparatorsCountToMask(sfc));
    int32_t first = FirstPos;
    while (CurPos < first + k - s && first > 0)
        --first;
    if (toEnd) {
        const int32_t maskLen = int32_t(CurrentMask->GetMask().size());
        first = std::max(first, std::min(maskLen, CurPos + CurrentMask->SeparatorsCountToData(CurPos + 1)) - Size.X + 2);
    }
    SetFirstPos(std::max(first, 0));
}

void TTableInputLine::SelectAll(bool enable)
{
    if (!CurrentMask) {
        TOknoInput::SelectAll(enable);
        return;
    }
    if (enable) {
        CurPos = 0;
        SetFirstPos(0);
    }
    SelStart = 0;
    SelEnd = enable ? int32_t(Data.size()) : 0;
    DrawView();
}

// Gives the 1-based, inclusive edges of the section holding a 1-based position. The width is never
// below 1, which the callers' arithmetic relies on. A current mask is required.
void TTableInputLine::SectionAt(int32_t pos, int32_t& left, int32_t& right)
{
    CurrentMask->SectionEdgesDataPos(std::max(pos, 1), left, QString(), right);
    if (right < left)
        right = left;
}

// Replaces one section and keeps the later ones in place. For section 5-8 and text "XY",
// "abcdefghij" becomes "abcdXY  ij"; when Data ends within the section, as in "abcdef", no padding
// is added and the result is "abcdXY".
void TTableInputLine::WriteSection(int32_t left, int32_t right, const QString& text)
{
    const int32_t width = right - left + 1;
    QString d = Data;
    if (d.size() < left - 1)
        d = d.leftJustified(left - 1, u' ');
    if (d.size() > right) {
        d.replace(left - 1, width, text.left(width).leftJustified(width, u' '));
    } else {
        d.truncate(left - 1);
        d += text.left(width);
    }
    Data = d;
    if (Data.size() > MaxLen)
        Data.truncate(MaxLen);
}

// Types one character inside the cursor's section. sfCursorIns set means overwriting here: the
// character under the cursor is removed before the new one goes in.
void TTableInputLine::TypeChar(QChar c)
{
    if (ReadOnlyRegions.IsReadOnly(CurPos + 1)) {
        RvWarningBeep();
        return;
    }
    int32_t l = 0, r = 0;
    SectionAt(CurPos + 1, l, r);
    QString sec = Data.mid(l - 1, r - l + 1);
    const bool hadSelection = SelStart < SelEnd;
    // Trailing blanks count as free room. Inserting X at offset 1 turns "ab  " into "aXb "; a full
    // "abcd" beeps, switches to overwriting and becomes "aXcd", so nothing is pushed out of the
    // section.
    if (!hadSelection && !(State & sfCursorIns)) {
        QString trimmed = sec;
        while (!trimmed.isEmpty() && trimmed.back() == u' ')
            trimmed.chop(1);
        if (trimmed.size() >= r - l + 1) {
            RvWarningBeep();
            SetState(sfCursorIns, true);
        }
    }
    if (State & sfCursorIns) {
        if (CurPos - (l - 1) < sec.size())
            sec.remove(CurPos - (l - 1), 1);
    } else if (hadSelection) {
        DeleteSelect();
        // Deleting moves the cursor to the start of the selection, possibly into another section,
        // so the edges and text are read again.
        SectionAt(CurPos + 1, l, r);
        sec = Data.mid(l - 1, r - l + 1);
    }
    const int32_t at = CurPos - (l - 1);
    // A cursor beyond the section's text is reached with blanks, so the character lands in its own
    // column.
    if (sec.size() < at)
        sec = sec.leftJustified(at, u' ');
    sec.insert(at, c);
    ++CurPos;
    WriteSection(l, r, sec);
}

void TTableInputLine::BackspaceMasked()
{
    if (SelStart < SelEnd) {
        DeleteSelect();
        return;
    }
    if (CurPos <= 0)
        return;
    // The place left of the cursor is CurPos when counted from 1, so this tests the character
    // about to go.
    if (ReadOnlyRegions.IsReadOnly(CurPos)) {
        RvWarningBeep();
        return;
    }
    --CurPos;
    int32_t l = 0, r = 0;
    SectionAt(CurPos + 1, l, r);
    QString sec = Data.mid(l - 1, r - l + 1);
    if (CurPos - (l - 1) < sec.size())
        sec.remove(CurPos - (l - 1), 1);
    // The blank refills the place removed, so the length of Data and the later columns stay as
    // they were: "abcd" with the cursor at 3 becomes "abd ".
    if (l <= Data.size())
        sec += u' ';
    WriteSection(l, r, sec);
}

void TTableInputLine::DelMasked()
{
    if (SelStart < SelEnd) {
        DeleteSelect();
        return;
    }
    // Unlike backspace, this tests and removes the character under the cursor, and the cursor
    // stays.
    if (ReadOnlyRegions.IsReadOnly(CurPos + 1)) {
        RvWarningBeep();
        return;
    }
    if (CurPos >= Data.size())
        return;
    int32_t l = 0, r = 0;
    SectionAt(CurPos + 1, l, r);
    QString sec = Data.mid(l - 1, r - l + 1);
    if (CurPos - (l - 1) < sec.size())
        sec.remove(CurPos - (l - 1), 1);
    if (l <= Data.size())
        sec += u' ';
    WriteSection(l, r, sec);
}

void TTableInputLine::DeleteSelect()
{
    if (!CurrentMask) {
        TOknoInput::DeleteSelect();
        return;
    }
    if (SelStart >= SelEnd)
        return;
    Guarded([&] { DeleteSelectMasked(); });
}

void TTableInputLine::DeleteSelectMasked()
{
    // The selection covers the 1-based places selStart + 1 to selEnd. Its end is limited to the
    // text, since the loop below writes into Data by index.
    const int32_t selStart = SelStart, selEnd = std::min<int32_t>(SelEnd, int32_t(Data.size()));
    int32_t l1 = 0, r1 = 0, l2 = 0, r2 = 0;
    SectionAt(selStart, l1, r1);
    SectionAt(selEnd, l2, r2);
    if (selEnd > selStart) {
        // Inside one section the rest closes up and blanks fill the end: removing places 2-3 from
        // "abcdef" leaves "adef  ".
        if (l1 == l2) {
            QString sec = Data.mid(l1 - 1, r1 - l1 + 1);
            sec.remove(selStart - (l1 - 1), selEnd - selStart);
            sec = sec.leftJustified(r1 - l1 + 1, u' ');
            WriteSection(l1, r1, sec);
        } else {
            // Across sections the places are blanked, then what remains of the last section moves
            // to its left edge. With sections 1-4 and 5-8, deleting places 3-6 of "abcdefgh" gives
            // "ab    gh" and then "ab  gh  ".
            for (int32_t p = selStart + 1; p <= selEnd; ++p)
                Data[p - 1] = u' ';
            if (l2 <= Data.size()) {
                QString rest = Data.mid(selEnd, r2 - selEnd);
                if (!rest.isEmpty() || selEnd < Data.size())
                    rest = rest.leftJustified(r2 - l2 + 1, u' ');
                WriteSection(l2, r2, rest);
            }
        }
    }
    CurPos = selStart;
    SelStart = SelEnd = CurPos;
}

// Goes to the next word inside the section, otherwise to the start of the next section. With
// sections 1-6 and 7-10 and "ab cd xyz", the cursor moves from 0 to 3 and then to 6.
void TTableInputLine::CtrlRightMasked()
{
    int32_t l = 0, r = 0;
    SectionAt(CurPos + 1, l, r);
    int32_t q = CurPos;
    const int32_t len = int32_t(Data.size());
    while (q < len && !IsWordDelimiter(Data[q]))
        ++q;
    while (q < len && IsWordDelimiter(Data[q]))
        ++q;
    if (q < len && q + 1 <= r) {
        CurPos = q;
        return;
    }
    // The next column, if the line has one.
    if (r >= MaxLen || CurrentMask->SectionFromDataPos(r + 1) == CurrentMask->SectionFromDataPos(r))
        return;
    // Data is filled up to the section's end, so that the cursor does not stand beyond the text.
    if (Data.size() < r)
        Data = Data.leftJustified(r, u' ');
    CurPos = r;
}

void TTableInputLine::CtrlLeftMasked()
{
    if (CurPos <= 0)
        return;
    int32_t l = 0, r = 0;
    SectionAt(CurPos + 1, l, r);
    // From the first place of a section the cursor goes to the first place of the one before.
    // CurPos > 0 makes l at least 2 here, so l - 1 is a valid position.
    if (CurPos == l - 1) {
        int32_t pl = 0, pr = 0;
        SectionAt(l - 1, pl, pr);
        CurPos = pl - 1;
        return;
    }
    int32_t q = std::min<int32_t>(CurPos, int32_t(Data.size()));
    while (q > 0 && IsWordDelimiter(Data[q - 1]))
        --q;
    while (q > 0 && !IsWordDelimiter(Data[q - 1]))
        --q;
    // The word search may run into the previous section; the section's left edge stops it.
    CurPos = std::max(q, l - 1);
}

TTableInputLine* TTableInputLine::SwapPartner(bool previous)
{
    if (!Owner || (previous && NrWGr <= 1))
        return nullptr;
    const int32_t want = previous ? NrWGr - 1 : NrWGr + 1;
    // The partner is the neighbour by number in the same group and of exactly the same class,
    // which also makes the cast below valid.
    TView* p = Owner->FirstThat([&](TView* v) {
        return v != this && typeid(*v) == typeid(*this) && v->GetGroupIndex() == GroupIndex
               && static_cast<TTableInputLine*>(v)->NrWGr == want;
    });
    return static_cast<TTableInputLine*>(p);
}

// Returns true once the key is claimed as a swap, even when there is no partner, so that it is not
// handled again as an editing key. Shift is required: with Alt the line alone moves, with Ctrl the
// wagon.
bool TTableInputLine::TrySwap(TEvent& event)
{
    const uint16_t shift = event.ShiftState;
    if (!(shift & kbShiftBits))
        return false;
    const uint32_t k = event.KeyCode;
    IPtr<IRvEditorDataSwap> swap;
    bool previous = false;
    if ((k == kbAltUp || k == kbAltDown) && !(shift & kbLeftCtrl)) {
        swap = LineSwap;
        previous = k == kbAltUp;
    } else if (k == kbCtrlUp || k == kbCtrlDown) {
        // The event is left untouched here, so the key can still mean something else.
        if (!WagonSwap)
            return false;
        swap = WagonSwap;
        previous = k == kbCtrlUp;
    } else
        return false;
    ClearEvent(event);
    TTableInputLine* partner = SwapPartner(previous);
    if (!partner || !swap)
        return true;
    const int32_t cur = CurPos;
    swap->Swap(this, partner);
    // The cursor goes with the text, in the same column.
    if (partner->Focus()) {
        partner->CurPos = std::min<int32_t>(cur, int32_t(partner->Data.size()));
        partner->SelStart = partner->SelEnd = partner->CurPos;
        partner->ScrollToCursor(true);
        partner->DrawView();
    }
    return true;
}

// Handles one key under a mask. False leaves the event uncleared, for instance Home or Left at
// position 0, so others can use it.
bool TTableInputLine::HandleMaskedKey(TEvent& event)
{
    const bool shift = event.ShiftState & kbShiftBits;
    const bool select = IsSelectKey(event);
    // The end of the selection opposite the cursor stays fixed. With 2-5 selected and the cursor
    // at 5, Shift+Left keeps 2 and gives 2-4.
    const int32_t anchor = CurPos == SelStart ? SelEnd : SelStart;
    const QString before = Data;
    SaveState();
    const uint32_t code = CtrlToArrow(event.KeyCode);
    bool keepSelection = false;
    switch (code) {
    case kbHome:
    case kbLeft:
        if (CurPos == 0)
            return false;
        if (code == kbHome)
            CurPos = 0;
        else
            --CurPos;
        break;
    case kbRight:
        if (CurPos < Data.size())
            ++CurPos;
        else if (!shift && Data.size() < MaxLen)
            TypeChar(u' ');
        break;
    case kbEnd:
        if (CurPos == Data.size())
            return false;
        CurPos = int32_t(Data.size());
        break;
    case kbIns:
        SetState(sfCursorIns, !(State & sfCursorIns));
        keepSelection = true;
        break;
    case kbBack:
        BackspaceMasked();
        break;
    case kbDel:
        DelMasked();
        break;
    case kbCtrlRight:
        CtrlRightMasked();
        break;
    case kbCtrlLeft:
        CtrlLeftMasked();
        break;
    default:
        if (event.CharCode != 0 && IsInputChar(QChar(event.CharCode))) {
            // When overwriting, a selection is dropped rather than deleted, so one character
            // replaces one.
            if (SelStart < SelEnd && (State & sfCursorIns))
                SelStart = SelEnd;
            TypeChar(QChar(event.CharCode));
            break;
        }
        return false;
    }
    // A change the validator refuses is undone from the state saved before the key was handled.
    if (Validator && Data != before && !CheckValid(true))
        RestoreState();
    if (select) {
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
    } else if (!keepSelection)
        SelStart = SelEnd = CurPos;
    ScrollToCursor(true);
    // The cursor may not rest behind the last place. With MaxLen 10, typing at 9 moves it to 10,
    // and it is set back to 9 with a beep; the selection is limited with it.
    if (MaxLen > 0 && CurPos >= MaxLen) {
        CurPos = MaxLen - 1;
        SelStart = std::min(SelStart, CurPos);
        SelEnd = std::min(SelEnd, std::max(CurPos, SelStart));
        RvWarningBeep();
    }
    DrawView();
    ClearEvent(event);
    return true;
}

int32_t TTableInputLine::MaskColumnAt(int x) const
{
    // The leading columns stay fixed while the rest scrolls: with sfc 4 and FirstPos 10, column 3
    // stays 3 and column 5 becomes 15.
    const int32_t sfc = CurrentMask->GetScrollFirstCol();
    return x <= sfc ? x : x + FirstPos;
}

int32_t TTableInputLine::MouseDataPos(int x)
{
    const int32_t mcol = MaskColumnAt(std::max(x, 1));
    const int32_t section = CurrentMask->SectionFromMaskPos(mcol);
    // A section shown from a later character shifts its positions. ColumnOffset counts from 1, so
    // 4 adds 3; it comes from the last Draw and applies to the cursor's section.
    const int32_t offset = section == CurrentSection && ColumnOffset > 0 ? ColumnOffset - 1 : 0;
    return std::clamp(CurrentMask->MaskToDataPos(mcol, offset), 0, std::max(MaxLen - 1, 0));
}

void TTableInputLine::HandleMaskedMouse(TEvent& event)
{
    const TPoint local = MakeLocal(event.Where);
    // The last column opens the pick list just when Draw shows the star there, that is, when no
    // scrolling to the right is possible.
    if (local.X == Size.X - 1 && !CanScroll(1) && HasPickLists) {
        OpenPickList();
        ClearEvent(event);
        return;
    }
    const int delta = local.X <= 0 ? -1 : local.X >= Size.X - 1 ? 1 : 0;
    if (delta != 0 && CanScroll(delta)) {
        // The view scrolls at least once and goes on as long as the button is held.
        do {
            if (CanScroll(delta)) {
                SetFirstPos(FirstPos + delta);
                DrawView();
            }
        } while (MouseEvent(event, evMouseAuto));
        ClearEvent(event);
        return;
    }
    if (event.Double) {
        SelectAll(true);
        ClearEvent(event);
        return;
    }
    auto place = [&](const TEvent& e) {
        const int32_t pos = MouseDataPos(MakeLocal(e.Where).X);
        // A click behind the text fills it with blanks, so the cursor and selection stand on
        // existing places.
        if (pos > Data.size())
            Data = Data.leftJustified(pos, u' ');
        return pos;
    };
    const int32_t anchor = place(event);
    do {
        CurPos = place(event);
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    ClearEvent(event);
}

void TTableInputLine::SendSameName(uint32_t command)
{
    TMessageRecord rec;
    // StartPos is 1-based, and the receiver uses it to find the section to copy.
    rec.StartPos = CurPos + 1;
    rec.Numer = FieldIndex;
    if (!AcceptsSameNameData(QString(), rec.StartPos, command))
        return;
    rec.Czysc = command == cmRvSameNameClearColumn || command == cmRvSameNameClearLine;
    // Clearing sends blanks as long as this line's text, so the receiver can treat it like any
    // other copy.
    rec.Data = rec.Czysc ? QString(Data.size(), u' ') : Data;
    TEvent e{};
    e.What = evRvSameName;
    e.Command = command;
    // The event is queued and outlives this call, so the record goes on the heap;
    // TakeSameNameRecord frees the holder.
    e.InfoPtr = new std::shared_ptr<const TMessageRecord>(std::make_shared<const TMessageRecord>(rec));
    PutEvent(e);
}

void TTableInputLine::HandleEvent(TEvent& event)
{
    const uint32_t what = event.What;
    // The range test relies on the same-name commands having consecutive values, from the column
    // copy to the line clear.
    if (what == evCommand && (State & sfSelected) && event.Command >= cmRvSameNameColumn
        && event.Command <= cmRvSameNameClearLine) {
        const uint32_t command = event.Command;
        ClearEvent(event);
        SendSameName(command);
        BroadcastToApp(cmRvEditorKeyDone, nullptr);
        return;
    }
    if (what == evKeyDown && (State & sfSelected) && TrySwap(event)) {
        BroadcastToApp(cmRvEditorKeyDone, nullptr);
        return;
    }
    if (!CurrentMask) {
        TOknoInput::HandleEvent(event);
        return;
    }
    const QString before = Data;
    bool quiet = false;
    if (what == evMouseDown) {
        FocusByMouse = !(State & sfFocused);
        // Insert or overwrite mode is taken over from the view that was current, so it does not
        // change on the way between lines.
        if (Owner && Owner->Current && Owner->Current != this)
            SetState(sfCursorIns, Owner->Current->GetState(sfCursorIns));
        TView::HandleEvent(event);
        FocusByMouse = false;
        // The click places the cursor if the inherited handling selected the line and left the
        // event in place.
        if ((State & sfSelected) && event.What == evMouseDown)
            HandleMaskedMouse(event);
    } else if (what == evKeyDown && (State & sfSelected)) {
        const uint32_t k = event.KeyCode;
        // Keys that move between lines do not report the end of a key to the application.
        quiet = k == kbUp || k == kbDown || k == kbPgUp || k == kbPgDn || k == kbAltUp || k == kbAltDown;
        if (!HandleFieldCommand(event))
            HandleMaskedKey(event);
    } else if (what == evCommand && (State & sfSelected)) {
        HandleFieldCommand(event);
    } else
        TView::HandleEvent(event);
    // Comparing the text before and after gives one change notice per event, whatever number of
    // steps altered it.
    if (Data != before)
        NotifyChanged();
    if ((what == evKeyDown || what == evCommand) && !quiet)
        BroadcastToApp(cmRvEditorKeyDone, nullptr);
}

bool TTableInputLine::AcceptsSameNameData(const QString&, int32_t, uint32_t)
{
    return true;
}

bool TTableInputLine::ApplySameNameData(const QString& text, int32_t startPos, uint32_t command)
{
    if (!AcceptsSameNameData(text, startPos, command))
        return false;
    if (command == cmRvSameNameLine || command == cmRvSameNameClearLine) {
        Data = text.left(MaxLen);
    } else if (command == cmRvSameNameColumn || command == cmRvSameNameClearColumn) {
        if (!CurrentMask)
            return false;
        // The section is cut from the sender's full text by this line's own mask. For section 5-8,
        // "abcdefghij" receiving "1234567890" becomes "abcd5678ij"; a line ending before the
        // section's right edge gets the part without padding.
        int32_t l = 0, r = 0;
        SectionAt(startPos, l, r);
        const int32_t width = r - l + 1;
        QString own = Data;
        if (own.size() < l - 1)
            own = own.leftJustified(l - 1, u' ');
        QString part = text.mid(l - 1, width);
        if (own.size() >= r)
            own.replace(l - 1, width, part.leftJustified(width, u' '));
        else
            own = own.left(l - 1) + part;
        Data = own.left(MaxLen);
    } else
        return false;
    TrimToMaxLen();
    DrawView();
    return true;
}

void TTableInputLine::BroadcastScroll()
{
    // Draw calls this each time, so unchanged positions must send nothing; otherwise each redraw
    // would send another broadcast.
    if (!MaskWiderThanView() || (FirstPos == SavedFirstPos && CurPos == SavedCurPos))
        return;
    SavedFirstPos = FirstPos;
    SavedCurPos = CurPos;
    if (SyncScroll && Owner) {
        TRvScrollSyncRecord rec{GroupIndex, NrWGr, FirstPos, CurPos};
        Message(Owner, evBroadcast, cmRvScrollSync, &rec);
    }
}

void TTableInputLine::Draw()
{
    if (!CurrentMask || CurrentMask->GetMask().trimmed().isEmpty()) {
        TOknoInput::Draw();
        BroadcastScroll();
        return;
    }
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    IRvEditorMask* mask = CurrentMask.get();
    TAttrs a;
    BuildAttrs(a);
    const bool focused = State & sfFocused;
    const int width = Size.X;
    QString shown = Data;
    // Values are shown while the line is not focused and the raw text while it is edited.
    // Evaluating an empty text then clears the ranges left from the last evaluation, so raw text
    // is not coloured as a macro value.
    if (Macros) {
        if (!focused && !InMacroDialog)
            shown = Macros->Evaluate(Data);
        else
            Macros->Evaluate(QString());
    }
    ColumnOffset = 0;
    const QString view = mask->PrepareTextView(shown, CurPos + 1, ColumnOffset);
    CurrentSection = mask->SectionFromDataPos(CurPos + 1);
    const QString maskText = mask->GetMask();
    TDrawBuffer b(size_t(width), TScreenCell{});
    MoveChars(b, 0, u' ', a[0], width);
    // The data character a blank mask column shows: the blanks before it count.
    std::vector<int32_t> blanksBefore(size_t(maskText.size()) + 1, 0);
    // Blank mask characters are data places, the others separators. In a mask of two blanks, a
    // slash and two blanks, column 4 has two blanks before it and shows view[2].
    for (qsizetype i = 0; i < maskText.size(); ++i)
        blanksBefore[size_t(i) + 1] = blanksBefore[size_t(i)] + (maskText[i] == u' ' ? 1 : 0);
    auto dataPosOf = [&](int32_t mcol) {
        int32_t pos = mask->MaskToDataPos(mcol, 0) + 1;
        if (ColumnOffset > 0 && mask->SectionFromMaskPos(mcol) == CurrentSection)
            pos += ColumnOffset - 1;
        return pos;
    };
    const bool selecting = focused && SelStart < SelEnd;
    for (int x = 1; x <= width - 2; ++x) {
        const int32_t mcol = MaskColumnAt(x);
        if (mcol < 1 || mcol > maskText.size())
            continue;
        const int32_t pos = dataPosOf(mcol);
        const bool ro = ReadOnlyRegions.IsReadOnly(pos);
        const bool hl = IsHighlighted(pos);
        const bool err = InErrorRange(pos);
        const bool inSel = selecting && pos > SelStart && pos <= SelEnd;
        TScreenCell& cell = b[size_t(x)];
        if (maskText[mcol - 1] != u' ') {
            cell.Char = maskText[mcol - 1].unicode();
            // Selected when the data places on both sides of it are.
            const bool sepSelected = selecting && pos - 1 > SelStart && pos <= SelEnd;
            cell.Attr = sepSelected ? a[20] : hl ? a[3] : a[9];
            continue;
        }
        const int32_t idx = blanksBefore[size_t(mcol - 1)];
        cell.Char = idx < view.size() ? view[idx].unicode() : u' ';
        int attr;
        // An error range decides the colour before read-only and highlighted places, and a macro
        // value shows its own colour when none of these applies. Places both read-only and
        // highlighted have an attribute of their own.
        if (inSel) {
            if (err)
                attr = ro && hl ? a[18] : hl ? a[17] : ro ? a[15] : a[12];
            else
                attr = ro && hl ? 0x0F : ro ? a[13] : hl ? a[14] : (Macros && Macros->InMacro(pos)) ? a[21] : a[11];
        } else if (err)
            attr = ro && hl ? a[7] : hl ? a[5] : ro ? a[4] : a[1];
        else
            attr = ro && hl ? a[6] : ro ? a[2] : hl ? a[3] : (Macros && Macros->InMacro(pos)) ? a[10] : a[0];
        cell.Attr = uint8_t(attr);
    }
    // The right arrow takes precedence over the pick-list star, and HandleMaskedMouse tests in the
    // same way.
    if (CanScroll(1))
        MoveChars(b, width - 1, u'\u25BA', a[8], 1);
    else if (HasPickLists)
        MoveChars(b, width - 1, u'*', a[0], 1);
    if (focused && CanScroll(-1))
        MoveChars(b, 0, u'\u25C4', a[8], 1);
    WriteLine(0, 0, width, Size.Y, b);
    // The cursor stands on its data place, right of any separator.
    int32_t mcol = mask->MaskPos(CurPos + 1);
    QChar ch;
    // MaskPos may give a separator, so the cursor moves on to the next blank column or stops at
    // the mask's end.
    while (mask->MaskCharFind(mcol, ch) && ch != u' ')
        ++mcol;
    const int32_t sfc = mask->GetScrollFirstCol();
    // This reverses MaskColumnAt: fixed columns keep their place, the others lose the scroll
    // offset.
    SetCursor(mcol <= sfc ? mcol : mcol - FirstPos, 0);
    BroadcastScroll();
}

// --- the variants ---

bool TTruckNumInputLine::AcceptsSameNameData(const QString&, int32_t position, uint32_t)
{
    // A copy aimed at the number itself is accepted; elsewhere this line must already hold an
    // existing truck number. The edges are 1-based and inclusive, so 3 to 7 reads five characters
    // from index 2.
    if (position >= WagonFrom && position <= WagonTo)
        return true;
    return TruckExist(Data.mid(WagonFrom - 1, WagonTo - WagonFrom + 1));
}

// Chooses the mask from the text before each drawing: mask 0 when the first Digits characters
// after any leading blanks are digits, otherwise mask 1. An index the list does not have leaves
// the current mask.
void TDigitsMaskInputLine::Draw()
{
    // The mask is chosen here without a redraw of its own.
    auto use = [this](int32_t index) {
        if (index < Masks->Count() && index != CurrentMaskIndex) {
            CurrentMaskIndex = index;
            CurrentMask = Masks->GetItems(index);
        }
    };
    if (Data.size() < Digits)
        use(1);
    else {
        QString lead = Data;
        qsizetype blanks = 0;
        while (blanks < lead.size() && lead[blanks] == u' ')
            ++blanks;
        lead = lead.mid(blanks, Digits);
        const bool digits = lead.size() == Digits && std::all_of(lead.begin(), lead.end(), [](QChar c) {
                                return c.unicode() >= u'0' && c.unicode() <= u'9';
                            });
        if (!digits)
            use(1);
        else if (CurrentMaskIndex == 1) {
            // On the change from mask 1 to mask 0 the leading blanks go and the cursor follows.
            // With Digits 3, "  123 x" and cursor 5 become "123 x" and cursor 3.
            use(0);
            Data.remove(0, blanks);
            CurPos = std::max<int32_t>(CurPos - int32_t(blanks), 0);
            TrimToMaxLen();
        }
    }
    TTableInputLine::Draw();
}
