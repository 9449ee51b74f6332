/*
 * Draws and edits one-line form fields whose text may hold protected, highlighted and macro-valued
 * stretches, and fits a multi-line memo to the same form. In a selected field a key passes the
 * field's own commands, then the checks that refuse typing into protected or full text, and then
 * the inherited line handling; the end of HandleEvent announces the outcome. Larger edits such as
 * a paste, a chosen macro or a pick-list value run inside Guarded, which saves the protected text,
 * applies the edit and puts the protected text back by position. Lines of one group share a cursor
 * column through PreviousView, recorded as selection moves.
 */
#include "editor/processes/fields/uRvFieldEditors.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/processes/fields/uRvNotatFile.h"
#include "editor/processes/fields/uRvTextToEditor.h"
#include "editor/processes/uRvAppBase.h"
#include "platform/console/Console.h"
#include "textui/App.h"
#include "textui/MultiLineList.h"
#include "textui/RvResources.h"
#include "textui/TvClipboard.h"

#include <algorithm>

using namespace tv;

// Without a current console the call does nothing, so callers need no check of their own.
void RvWarningBeep()
{
    if (auto c = CurrentConsole())
        c->Beep();
}

// --- ranges and regions ---

bool TFromToList::IsCharInFromTo(int32_t index) const
{
    return std::any_of(FItems.begin(), FItems.end(), [index](const TFromTo& r) { return r.IndexInRange(index); });
}

// A negative length is stored as 0, which IsReadOnly and Restore both ignore. The returned
// reference points into the vector and may dangle after the next Add, so fill it in at once.
TEditReadOnlyRegionItem& TEditReadOnlyRegionColl::Add(int32_t offset, int32_t length)
{
    FItems.push_back({offset, std::max(length, 0), QString()});
    return FItems.back();
}

bool TEditReadOnlyRegionColl::IsReadOnly(int32_t index) const
{
    // The end is exclusive: Offset 3 with Length 2 protects characters 3 and 4, not 5.
    return std::any_of(FItems.begin(), FItems.end(), [index](const TEditReadOnlyRegionItem& r) {
        return r.Length != 0 && r.Offset <= index && index < r.Offset + r.Length;
    });
}

void TEditReadOnlyRegionColl::Save(const QString& text)
{
    // A region lying wholly past the end of the text saves an empty string, and one the text ends
    // inside saves a shorter piece. Restore depends on both forms.
    for (auto& r : FItems)
        r.SaveText = r.Offset >= 1 ? text.mid(r.Offset - 1, r.Length) : QString();
}

// Works purely by position: whatever the edit left in a region's columns is overwritten with the
// saved text. With region 3..4 saved as "12", an edited "ABXYCD" becomes "AB12CD" and the result
// is true. Regions are handled in list order, each seeing the text as the previous one left it.
bool TEditReadOnlyRegionColl::Restore(QString& text)
{
    const QString entry = text;
    for (auto& r : FItems) {
        if (r.Offset < 1 || r.Length <= 0)
            continue;
        const qsizetype at = r.Offset - 1;
        if (!r.SaveText.isEmpty()) {
            if (text.size() < r.Offset) {
                // The region's text goes back at its own place after blanks.
                text = text.leftJustified(at, u' ');
                text.insert(at, r.SaveText);
            } else {
                // Measured before the removal. If the edited text covers the whole region, a
                // shorter saved piece is padded to Length so that the columns after it stay put;
                // otherwise no trailing blanks are added.
                const bool reachesEnd = text.size() >= r.Offset + r.Length - 1;
                text.remove(at, r.Length);
                text.insert(at, reachesEnd ? r.SaveText.leftJustified(r.Length, u' ') : r.SaveText);
            }
        } else if (at < text.size()) {
            // Nothing was saved here, so the region was past the end of the text and the edit
            // wrote into it. Those characters go, and blanks replace them only when text follows
            // that must keep its columns.
            const bool endedBefore = r.Offset + r.Length - 1 < text.size();
            text.remove(at, r.Length);
            if (endedBefore)
                text.insert(at, QString(r.Length, u' '));
        }
    }
    return text != entry;
}

// --- macros ---

QString TRvEditorInstanceMacros::EvaluateMacro(const QString& macro)
{
    // Without global macros the macro text returns unchanged, which Evaluate treats as having no
    // value.
    return FMacrosInternal ? FMacrosInternal->Evaluate(macro) : macro;
}

// Replaces "%...%" pairs from left to right and records where the values landed, for InMacro. With
// "%x%" worth "12", "A%x%B" becomes "A12B" and the range 2..3 is recorded. Each call discards the
// ranges of the one before, so InMacro answers for the latest text only.
QString TRvEditorInstanceMacros::Evaluate(const QString& text)
{
    FRanges.Clear();
    QString s = text;
    qsizetype from = 0;
    // A value that holds its own macro again must not make the scan endless.
    int replacements = 0;
    while (replacements < 1000) {
        const qsizetype open = s.indexOf(u'%', from);
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(u'%', open + 1);
        if (close < 0)
            break;
        const QString macro = s.mid(open, close - open + 1);
        const QString value = EvaluateMacro(macro);
        if (value == macro) {
            // The closing sign of a macro without a value may open the next one, so the scan
            // resumes on it: in "%a%b%", "%b%" is tried after "%a%" fails.
            from = close;
            continue;
        }
        s.replace(open, macro.size(), value);
        // An empty value occupies no characters, so it gets no range.
        if (!value.isEmpty())
            FRanges.Add(int32_t(open) + 1, int32_t(open + value.size()));
        // The scan resumes at the start of the value, not after it, so macros inside a value are
        // expanded too.
        from = open;
        ++replacements;
    }
    return s;
}

// --- TOknoInput ---

TOknoInput::TOknoInput(const TRect& bounds, int32_t maxLen, int32_t nrWGr)
    : TInputLineExt(bounds, maxLen), NrWGr(nrWGr)
{
    // The size given at construction is also the largest one SizeLimits reports, until SetMaxSize
    // changes it.
    MaxSize = Size;
}

// Fills the attribute table that Draw indexes. The focus pass comes last and touches only the
// listed entries, so a[16], copied from a[0] earlier, keeps the unfocused attribute.
void TOknoInput::BuildAttrs(TAttrs& a)
{
    auto c = [this](int entry) { return uint8_t(GetColor(uint16_t(entry))); };
    const uint8_t e1 = c(1), e2 = c(2), e3 = c(3), e7 = c(7), e19 = c(19);
    a[0] = e1;
    a[1] = c(5);
    a[2] = c(9);
    a[3] = e7;
    a[4] = c(13);
    a[5] = c(17);
    a[6] = c(11);
    a[7] = c(15);
    a[8] = c(4);
    a[9] = c(18);
    a[10] = c(20);
    a[11] = e3;
    a[12] = c(6);
    a[13] = c(10);
    a[14] = c(8);
    a[15] = c(14);
    a[16] = a[0];
    a[17] = c(12);
    a[18] = c(16);
    a[19] = e19;
    a[20] = ReplaceBackground(c(18), e1, e3);
    a[21] = ReplaceBackground(c(20), e1, e3);
    if (State & sfFocused) {
        for (int i : {0, 1, 2, 4, 6, 8, 9})
            a[size_t(i)] = ReplaceBackground(a[size_t(i)], e1, e2);
        for (int i : {3, 5, 7})
            a[size_t(i)] = ReplaceBackground(a[size_t(i)], e7, e19);
    }
}

// Column 0 and the last column are kept for the scroll arrows and the pick-list star, so text
// fills columns 1 to width - 2. The row is built in a buffer, coloured cell by cell and written
// once.
void TOknoInput::Draw()
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    TAttrs a;
    BuildAttrs(a);
    const bool focused = State & sfFocused;
    const int width = Size.X;
    TDrawBuffer b(size_t(width), TScreenCell{});
    MoveChars(b, 0, u' ', a[0], width);
    QString slice = Data.mid(FirstPos, std::max(width - 2, 0));
    // Only the visible slice is evaluated, so the recorded macro ranges are screen columns; that
    // is why charAttr passes InMacro a column but gives the other tests a text position. While the
    // field is focused or the macro dialog is up, the raw text shows, and evaluating an empty
    // string clears the old ranges.
    if (Macros) {
        if (!focused && !InMacroDialog)
            slice = Macros->Evaluate(slice);
        else
            Macros->Evaluate(QString());
    }
    // a line break read into a one-line field: its first line, and "…" to
    // say that more follows (editing shows the text as it is)
    if (!focused)
        for (qsizetype i = 0; i < slice.size(); ++i)
            if (slice[i] == u'\r' || slice[i] == u'\n') {
                slice = slice.left(i) + QChar(0x2026);
                break;
            }
    if (width > 2)
        MoveString(b, 1, slice.left(width - 2), a[0]);
    // The right arrow wins over the star: a pick list is marked only when no text is hidden on
    // that side.
    if (CanScroll(1))
        MoveChars(b, width - 1, u'\u25BA', a[8], 1);
    else if (HasPickLists)
        MoveChars(b, width - 1, u'*', a[0], 1);
    const bool special = ReadOnlyRegions.Count() > 0 || Highlights || Macros;
    // Returns -1 when the column has no special colour, so the cell keeps what it has. Read-only
    // beats highlight and highlight beats macro; a cell that is both read-only and highlighted
    // gets a fixed attribute of its own.
    auto charAttr = [&](int column, bool sel) -> int {
        // Column 1 shows the character at index FirstPos, so adding the two gives the 1-based
        // position the ranges use.
        const int32_t pos = column + FirstPos;
        const bool ro = ReadOnlyRegions.IsReadOnly(pos);
        const bool hl = IsHighlighted(pos);
        const bool macro = Macros && Macros->InMacro(column);
        if (ro && hl)
            return 0x0F;
        if (ro)
            return sel ? a[13] : a[2];
        if (hl)
            return sel ? a[14] : a[3];
        if (macro)
            return sel ? a[21] : a[10];
        return -1;
    };
    if (focused) {
        if (CanScroll(-1))
            MoveChars(b, 0, u'\u25C4', a[8], 1);
        for (int col = 1; special && col <= width - 2; ++col)
            if (int at = charAttr(col, true); at >= 0)
                b[size_t(col)].Attr = uint8_t(at);
        // The selection is clipped to the visible part. With FirstPos 5, a selection of 3..9 and
        // width 12, l is 0 and r is 4, which colours columns 1 to 4.
        const int l = std::max(SelStart - FirstPos, 0);
        const int r = std::min(SelEnd - FirstPos, width - 2);
        for (int i = l; i < r; ++i) {
            b[size_t(i + 1)].Attr = a[11];
            if (special)
                if (int at = charAttr(i + 1, true); at >= 0)
                    b[size_t(i + 1)].Attr = uint8_t(at);
        }
    } else if (special) {
        for (int col = 1; col <= width - 2; ++col)
            if (int at = charAttr(col, false); at >= 0)
                b[size_t(col)].Attr = uint8_t(at);
    }
    WriteLine(0, 0, width, Size.Y, b);
    SetCursor(CurPos - FirstPos + 1, 0);
}

void TOknoInput::BroadcastToApp(uint32_t command, void* info)
{
    // Without an application the loop climbs the owners and keeps the last one; a view with no
    // owner ends up as its own target.
    TView* target = Application;
    if (!target)
        for (TView* v = this; v; v = v->Owner)
            target = v;
    Message(target, evBroadcast, command, info);
}

// Clipboard actions finish through done(), which redraws and clears the event. Actions that open a
// dialog clear the event first, so it is already used up while the dialog runs.
bool TOknoInput::HandleFieldCommand(TEvent& event)
{
    auto done = [&] {
        DrawView();
        ClearEvent(event);
        return true;
    };
    if (event.What == evKeyDown) {
        const bool shift = event.ShiftState & kbShiftBits;
        if (event.KeyCode == kbRvCtrlA && shift) {
            // CurPos is 0-based, so CurPos + 1 is the position of the character under the cursor.
            if (ReadOnlyRegions.IsReadOnly(CurPos + 1)) {
                RvWarningBeep();
                ClearEvent(event);
                return true;
            }
            ClearEvent(event);
            CharacterTable();
            return true;
        }
        if (event.KeyCode == kbRvCtrlM && shift) {
            ClearEvent(event);
            InsertMacro();
            return true;
        }
        switch (event.KeyCode) {
        case kbCtrlX:
            CutToClipboard();
            return done();
        case kbCtrlC:
            CopyToClipboard();
            return done();
        case kbCtrlV:
            PasteFromClipboard();
            ScrollToCursor(true);
            return done();
        default:
            return false;
        }
    }
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmCut:
            CutToClipboard();
            return done();
        case cmCopy:
            CopyToClipboard();
            return done();
        case cmPaste:
            PasteFromClipboard();
            ScrollToCursor(true);
            return done();
        case cmRvInsertMacro:
            ClearEvent(event);
            InsertMacro();
            return true;
        case cmRvPickList:
            ClearEvent(event);
            if (ReadOnlyRegions.IsReadOnly(CurPos + 1))
                RvWarningBeep();
            else
                OpenPickList();
            return true;
        default:
            return false;
        }
    }
    return false;
}

void TOknoInput::HandleEvent(TEvent& event)
{
    // The kind of event is copied because handling may clear the event, and the steps after it
    // still need to know what arrived.
    const uint32_t what = event.What;
    bool quiet = false;
    if (what == evKeyDown) {
        const uint32_t k = event.KeyCode;
        // Vertical movement keys send no cmRvEditorKeyDone.
        quiet = k == kbUp || k == kbDown || k == kbPgUp || k == kbPgDn || k == kbAltUp || k == kbAltDown;
    }
    const bool reaches = what == evKeyDown || what == evCommand;
    const QString before = Data;
    bool lineRan = false;

    // A lambda, so that each early return still reaches the change notice and the broadcast after
    // it.
    auto body = [&] {
        if (what == evMouseDown) {
            PastLastChar = false;
            // Takes over the insert-cursor state of the view being left, so a click does not
            // change the typing mode.
            if (Owner && Owner->Current && Owner->Current != this)
                SetState(sfCursorIns, Owner->Current->GetState(sfCursorIns));
            const TPoint local = MakeLocal(event.Where);
            if (local.X == Size.X - 1 && !CanScroll(1) && HasPickLists) {
                TView::HandleEvent(event);
                OpenPickList();
                ClearEvent(event);
                return;
            }
            // A click beyond the text pads it with blanks so the cursor can land there: column 6
            // on "ab" with FirstPos 0 and MaxLen 10 gives want = 5 and five characters. MaxLen
            // caps the padding.
            const int32_t want = std::min(FirstPos + local.X - 1, MaxLen);
            if (local.X >= 1 && want > Data.size())
                Data = Data.leftJustified(want, u' ');
            TInputLineExt::HandleEvent(event);
            return;
        }
        if (!(State & sfSelected)) {
            lineRan = true;
            TInputLineExt::HandleEvent(event);
            return;
        }
        if (HandleFieldCommand(event))
            return;
        if (what == evKeyDown) {
            const bool shift = event.ShiftState & kbShiftBits;
            switch (event.KeyCode) {
            case kbHome:
            case kbLeft:
                // Nothing lies to the left, so the event is left uncleared and other views can
                // still act on it.
                if (CurPos == 0)
                    return;
                break;
            case kbRight:
                // Moving right past the end is turned into typing a blank, so it passes the same
                // read-only and length checks below as any typed character.
                if (!shift && CurPos >= Data.size()) {
                    event.KeyCode = u' ';
                    event.CharCode = u' ';
                }
                break;
            case kbEnd: {
                // On a full line End stops on the last character, not after it: with MaxLen 10 and
                // ten characters the cursor goes to 9. With Shift down the selection is left as it
                // is.
                const int32_t end = Data.size() >= MaxLen ? std::max(MaxLen - 1, 0) : int32_t(Data.size());
                if (CurPos == end)
                    return;
                if (Data.size() >= MaxLen) {
                    CurPos = end;
                    PastLastChar = false;
                    if (!shift)
                        SelStart = SelEnd = CurPos;
                    DrawView();
                    ClearEvent(event);
                    return;
                }
                break;
            }
            case kbBack:
                // Backspace removes the character before the cursor, whose 1-based position equals
                // the 0-based CurPos; hence no + 1 here.
                if (SelStart == SelEnd && CurPos > 0 && ReadOnlyRegions.IsReadOnly(CurPos)) {
                    RvWarningBeep();
                    ClearEvent(event);
                    return;
                }
                break;
            default:
                break;
            }
            if (event.CharCode != 0 && event.KeyCode != kbBack && IsInputChar(QChar(event.CharCode))
                && event.KeyCode != kbDel) {
                // The character under the cursor is the one typing changes.
                if (ReadOnlyRegions.IsReadOnly(CurPos + 1)) {
                    RvWarningBeep();
                    ClearEvent(event);
                    return;
                }
                // typing on past the end of a full line changes nothing, and
                // a number field takes no letters
                if ((PastLastChar && Data.size() >= MaxLen && SelStart == SelEnd)
                    || (!AllowedChars.isEmpty() && !AllowedChars.contains(QChar(event.CharCode)))) {
                    RvWarningBeep();
                    ClearEvent(event);
                    return;
                }
                // Drops the selection, so the inherited handling receives the character with
                // nothing selected.
                SelStart = SelEnd;
                // A full line has no room to insert, so sfCursorIns is switched on, with a beep,
                // before the key goes on.
                if (!(State & sfCursorIns) && Data.size() >= MaxLen) {
                    RvWarningBeep();
                    SetState(sfCursorIns, true);
                }
            }
        }
        lineRan = true;
        TInputLineExt::HandleEvent(event);
        if (what == evKeyDown)
            PastLastChar = false;
        // The cursor may not rest beyond the last character. With MaxLen 10, typing the tenth
        // character takes CurPos to 10; it is pulled back to 9 and PastLastChar is set, so the
        // next character is refused instead of overwriting the tenth.
        if (what == evKeyDown && MaxLen > 0 && CurPos >= MaxLen) {
            PastLastChar = true;
            CurPos = MaxLen - 1;
            SelStart = std::min(SelStart, CurPos);
            SelEnd = std::min(SelEnd, std::max(CurPos, SelStart));
            DrawView();
            RvWarningBeep();
        }
    };
    body();
    // The input line tells of its own changes; the rest is told here.
    if (Data != before && !lineRan)
        NotifyChanged();
    if (reaches && !quiet)
        BroadcastToApp(cmRvEditorKeyDone, nullptr);
}

void TOknoInput::SetData(const void* rec)
{
    TInputLineExt::SetData(rec);
    // Only blanks at the end are cut; blanks inside the text and other white space stay.
    if (Options & ofRvTrimOnLoad) {
        qsizetype n = Data.size();
        while (n > 0 && Data[n - 1] == u' ')
            --n;
        Data.truncate(n);
    }
    TrimToMaxLen();
    // The new text may be shorter than the old scroll offset, which would leave the window past
    // its end.
    FirstPos = std::min<int32_t>(FirstPos, int32_t(Data.size()));
}

TCommandSet TOknoInput::EditorCommands()
{
    TCommandSet s = CommandSetOf({cmCut, cmCopy, cmPaste, 111, 112, 113, 114, 115, 116, 121, 175, 176, 182, 183});
    if (HasPickLists)
        s.EnableCmd(cmRvPickList);
    return s;
}

void TOknoInput::SetState(uint32_t aState, bool enable)
{
    // This has to run while Owner->Current still names the view being left; FollowPreviousColumn
    // later reads the column from it.
    if (aState == sfSelected && enable && Owner && Owner->Current != this)
        PreviousView = Owner->Current;
    if (aState == sfSelected)
        PastLastChar = false;
    // A line that loses the selection keeps its cursor: the next line of the
    // group takes its column from it.
    const int32_t cur = CurPos, first = FirstPos;
    InputLineSetState(aState, enable);
    // The saved cursor is put back after the inherited state change, clamped to the text: column 7
    // in a five-character text becomes 5.
    if (aState == sfSelected && !enable) {
        CurPos = std::min<int32_t>(cur, int32_t(Data.size()));
        SelStart = SelEnd = CurPos;
        FirstPos = std::min<int32_t>(first, CurPos);
    }
    if ((aState & sfFocused) && enable && PreviousView && PreviousView->GetGroupIndex() == GroupIndex)
        FollowPreviousColumn();
    if (aState == sfSelected) {
        if (enable)
            EnableCommands(EditorCommands());
        else
            DisableCommands(EditorCommands() | CommandSetOf({cmRvPickList}));
    }
}

void TOknoInput::SizeLimits(TPoint& min, TPoint& max)
{
    min = MinSize;
    max = MaxSize;
}

void TOknoInput::ForgetPeer(const TView* peer)
{
    // A null peer drops the link whatever it points to.
    if (!peer || peer == PreviousView)
        PreviousView = nullptr;
}

// Text after the last read-only character in the selection is really removed; text before it is
// blanked so the protected part keeps its columns. With "ABCDEFGH", characters 3..4 protected and
// everything selected, lastRo is 4, "EFGH" is cut and the result is "  CD". Without a protected
// character in the selection lastRo stays 0 and the whole selection is cut.
void TOknoInput::DeleteSelectKeepRegions()
{
    if (SelStart >= SelEnd)
        return;
    const int32_t from = SelStart + 1, to = std::min<int32_t>(SelEnd, int32_t(Data.size()));
    int32_t lastRo = 0;
    for (int32_t p = to; p >= from; --p)
        if (ReadOnlyRegions.IsReadOnly(p)) {
            lastRo = p;
            break;
        }
    if (to > lastRo && lastRo + 1 <= to) {
        const int32_t cutFrom = std::max(lastRo + 1, from);
        Data.remove(cutFrom - 1, to - cutFrom + 1);
    }
    // The cut above may have shortened the text, so the loop is bounded by its present size.
    for (int32_t p = from; p <= std::min(lastRo, int32_t(Data.size())); ++p)
        if (!ReadOnlyRegions.IsReadOnly(p))
            Data[p - 1] = u' ';
    CurPos = SelStart;
    SelEnd = SelStart;
}

void TOknoInput::DeleteSelect()
{
    if (ReadOnlyRegions.Count() == 0)
        TInputLineExt::DeleteSelect();
    else
        DeleteSelectKeepRegions();
}

void TOknoInput::Clear()
{
    if (ReadOnlyRegions.Count() == 0) {
        TInputLineExt::Clear();
        return;
    }
    const QString before = Data;
    const int32_t cur = CurPos;
    SelStart = 0;
    SelEnd = int32_t(Data.size());
    DeleteSelectKeepRegions();
    // Nothing could be erased, so the cursor returns to where it was and the refusal is sounded.
    if (Data == before) {
        CurPos = cur;
        SelStart = SelEnd = CurPos;
        RvWarningBeep();
    }
}

bool TOknoInput::ApplySameNameData(const QString&, int32_t, uint32_t)
{
    return false;
}

void TOknoInput::FollowPreviousColumn()
{
    // The kind test is what makes the cast below valid; a previous view of another kind leaves the
    // cursor alone.
    if (!PreviousView || !PreviousView->IsKindOf(vkOknoInput))
        return;
    auto* prev = static_cast<TOknoInput*>(PreviousView);
    CurPos = std::min<int32_t>(prev->CurPos, int32_t(Data.size()));
    SelStart = SelEnd = CurPos;
    if (CurPos < FirstPos)
        SetFirstPos(CurPos);
    ScrollToCursor(true);
    DrawView();
}

IPtr<IRvTextToEditor> TOknoInput::GetTextToEditor()
{
    // Created on first use and kept, so clipboard paste and macro insertion work through the same
    // object.
    if (!TextToEditor)
        TextToEditor = IPtr<IRvTextToEditor>(new TRvTextToEditor(this));
    return TextToEditor;
}

void TOknoInput::SetGlobalMacros(const IPtr<IGlobalMacros>& macros)
{
    // Replaces the evaluator together with its recorded ranges. A null argument still creates one;
    // it then leaves text unchanged.
    Macros = IPtr<IRvEditorInstanceMacros>(new TRvEditorInstanceMacros(macros));
}

// Neither this nor ClearFromTo redraws, unlike the error-range setters, so the caller has to
// redraw.
void TOknoInput::AddFromTo(int32_t from, int32_t to)
{
    if (!Highlights)
        Highlights = std::make_unique<TFromToList>();
    Highlights->Add(from, to);
}

void TOknoInput::ClearFromTo()
{
    if (Highlights)
        Highlights->Clear();
}

void TOknoInput::SetErrorRange(int32_t from, int32_t to)
{
    ErrorFrom = from;
    ErrorTo = to;
    DrawView();
}

void TOknoInput::ClearErrorRange()
{
    ErrorFrom = ErrorTo = 0;
    DrawView();
}

// Mind the argument order: the end of the range comes before its start, the reverse of the fields
// in TSelectInfo.
void TOknoInput::AddSelectInfo(const QString& title, const QString& file, int32_t to, int32_t from)
{
    HasPickLists = true;
    PickLists.push_back({title, file, from, to});
}

void TOknoInput::PasteFromClipboard()
{
    Guarded([&] {
        if (!PasteProcess)
            PasteProcess = IPtr<IHbAsceticProcess>(new TRvTextPasteToEditor(GetTextToEditor()));
        PasteProcess->Execute();
    });
}

void TOknoInput::PasteText(const QString& text)
{
    Guarded([&] { GetTextToEditor()->Execute(text); });
    DrawView();
}

void TOknoInput::InsertMacro()
{
    // Draw checks this flag, so the raw macro text stays visible while the dialog holds the focus.
    // The local object's destructor resets it on every way out, including an exception.
    InMacroDialog = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{InMacroDialog};
    QString value;
    if (!RunSelectDialog(RvResStr(QStringLiteral("Wstaw makro")), MacroListFile(), value))
        return;
    const int32_t cur = CurPos;
    Guarded([&] {
        CurPos = cur;
        GetTextToEditor()->Execute(value);
    });
    DrawView();
}

// A single list serves any cursor position; with several, the first whose range holds the cursor
// is used, and nothing happens if none does. The chosen value replaces exactly its range and runs
// under Guarded, so read-only characters inside that range come back.
void TOknoInput::OpenPickList()
{
    if (PickLists.empty())
        return;
    const TSelectInfo* info = nullptr;
    if (PickLists.size() == 1)
        info = &PickLists.front();
    else
        for (const auto& p : PickLists)
            if (p.FSelFrom <= CurPos + 1 && CurPos + 1 <= p.FSelTo) {
                info = &p;
                break;
            }
    if (!info)
        return;
    // A copy, because info points into PickLists and the modal dialog runs before the entry is
    // used again.
    const TSelectInfo sel = *info;
    QString start = sel.FSelFrom > 0 ? Data.mid(sel.FSelFrom - 1, sel.FSelTo - sel.FSelFrom + 1) : Data;
    // All blanks are removed, not just trailing ones, before the current text is given to the
    // dialog as its starting value.
    start.remove(u' ');
    start.remove(QChar(0));
    QString value = start;
    if (!RunSelectDialog(sel.FSelTitle, sel.FSelFile, value))
        return;
    Guarded([&] {
        if (sel.FSelFrom <= 0)
            Data = value.left(MaxLen);
        else {
            const int32_t n = sel.FSelTo - sel.FSelFrom + 1;
            // Text shorter than the range start is padded first. Choosing "XY" for 5..8 on "AB"
            // pads to four characters and gives "AB  XY  ".
            if (Data.size() < sel.FSelFrom - 1)
                Data = Data.leftJustified(sel.FSelFrom - 1, u' ');
            Data.remove(sel.FSelFrom - 1, n);
            // The choice keeps the columns after it in place.
            Data.insert(sel.FSelFrom - 1, value.left(n).leftJustified(n, u' '));
        }
    });
    TrimToMaxLen();
    DrawView();
}

QString TOknoInput::MacroListFile()
{
    return Plik(183);
}

// The dialog belongs to this method and is freed on both paths, after its text has been read.
// Without an application there is nothing to run it, which counts as a cancel; on cancel value
// keeps its old content.
bool TOknoInput::RunSelectDialog(const QString& title, const QString& file, QString& value)
{
    auto* dialog = new TRvNotatSelectDialog(title, file);
    dialog->HelpCtx = HelpCtx;
    dialog->SetText(value);
    TGroup* runner = Application ? static_cast<TGroup*>(Application) : nullptr;
    if (!runner) {
        dialog->Free();
        return false;
    }
    const uint32_t result = runner->ExecView(dialog);
    if (result == cmOK)
        value = dialog->Text();
    dialog->Free();
    return result == cmOK;
}

void TOknoInput::CharacterTable()
{
    IPtr<IHbProcess> process = CreateProcess(QStringLiteral("\\Aplikacja\\Procesy\\Dialog - tablica znaków"));
    if (!process)
        return;
    IPtr<ITablicaZnakowTarget> target;
    // The process gets a small adapter through which the chosen characters arrive in Kopiuj. If
    // its custom data lacks this interface, the process still runs, without a target.
    if (Supports<ITablicaZnakowTarget>(process->GetCustomData(), &target))
        target->SetTarget(IPtr<ITablicaZnakowSupport>(new TUnicodeTableCopySupport(this)));
    process->Execute();
}

void TOknoInput::Kopiuj(const QString& text)
{
    if (text.isEmpty())
        return;
    Guarded([&] {
        DeleteSelect();
        // Only what fits from the cursor to MaxLen goes in: with MaxLen 10 and the cursor at 8,
        // two characters. Old text pushed beyond MaxLen is then cut off.
        const QString part = text.left(std::max(0, MaxLen - CurPos));
        Data.insert(CurPos, part);
        if (Data.size() > MaxLen)
            Data.truncate(MaxLen);
        CurPos = std::min({CurPos + int32_t(part.size()), int32_t(Data.size()), MaxLen});
    });
    // Clamped again because Guarded restores the regions and trims the text after the edit, which
    // can change its length.
    CurPos = std::min({CurPos, int32_t(Data.size()), MaxLen});
    SelStart = SelEnd = CurPos;
    DrawView();
}

void TUnicodeTableCopySupport::Kopiuj(const QString& text)
{
    if (FEdit)
        FEdit->Kopiuj(text);
}

// --- TOknoInputNotify ---

const TPalette* TOknoInputNotify::GetPalette() const
{
    static const TPalette p = PaletteOf({16, 16, 17, 31});
    return &p;
}

void TOknoInputNotify::HandleEvent(TEvent& event)
{
    // Noted before the base call, which may clear the event.
    const bool reaches = event.What == evKeyDown || event.What == evCommand;
    TOknoInput::HandleEvent(event);
    // LastText is the text last announced, not the text last loaded. A change made with the mouse
    // is announced at the next key or command.
    if (reaches && Data != LastText) {
        LastText = Data;
        BroadcastToApp(cmRadioButtonsExtPressed, this);
    }
}

// --- TMemoInput ---

TMemoInput::TMemoInput(const TRect& bounds, TScrollBar* hBar, TScrollBar* vBar, TIndicator* indicator,
                       uint16_t length, int32_t nrWGr)
    : TMemo(bounds, hBar, vBar, indicator, length), NrWGr(nrWGr)
{
    // The memo keeps its size when its owner grows; NotifyView with 0 gives the horizontal growth
    // back.
    GrowMode &= uint8_t(~(gfGrowHiX | gfGrowHiY));
}

const TPalette* TMemoInput::GetPalette() const
{
    static const TPalette p = PaletteOf({19, 20, 55});
    return &p;
}

void TMemoInput::HandleEvent(TEvent& event)
{
    const int32_t row = CurPos.Y;
    TMemo::HandleEvent(event);
    // Only a change of row forces a full redraw; movement within a row is left to the base class.
    if (CurPos.Y != row)
        DrawView();
}

void TMemoInput::NotifyView(uint8_t what)
{
    if (what == 0)
        GrowMode |= gfGrowHiX;
}

void TMemoInput::SetState(uint32_t aState, bool enable)
{
    TMemo::SetState(aState, enable);
    if (aState & sfFocused)
        DrawView();
}
