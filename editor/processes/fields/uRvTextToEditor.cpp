/*
 * Turns inserted text into new contents for a field line and the lines after it in its group.
 * Execute joins the text before the cursor, the new text, the text after it and the contents of
 * the higher-numbered following lines into one string. Distribute then splits that string at its
 * line breaks and hands the pieces to FillLine, line by line. GetPasteRange decides which part of
 * a line takes part, so a table line can limit the flow to one column. FPasteTextCurrPos and
 * FPasteTextEndPos are offsets into the joined string and tell FillLine where the cursor belongs.
 */
#include "editor/processes/fields/uRvTextToEditor.h"

#include "editor/processes/fields/uRvTableInputLine.h"
#include "framework/HbStrUtils.h"
#include "textui/TvClipboard.h"

#include <QRegularExpression>
#include <algorithm>

using namespace tv;

std::vector<TView*> ViewsInInsertionOrder(TGroup* group)
{
    std::vector<TView*> views;
    if (!group || !group->Last)
        return views;
    // Insert puts a view in front: the list runs from the newest to the oldest.
    TView* v = group->First();
    // The view list is circular, so the end is reached when First comes round again; the test
    // stands at the bottom because v starts on First.
    do {
        views.push_back(v);
        v = v->Next;
    } while (v != group->First());
    std::reverse(views.begin(), views.end());
    return views;
}

void TRvTextToEditor::Execute(TOknoInput* editor, const QString& text)
{
    // The reference keeps the temporary object alive for the run. It is of the base class, so the
    // range is the whole line even when the editor is a masked table line.
    IPtr<IRvTextToEditor> t(new TRvTextToEditor(editor));
    t->Execute(text);
}

std::vector<TOknoInput*> TRvTextToEditor::FollowingLines(bool greaterNumberOnly)
{
    std::vector<TOknoInput*> lines;
    const std::vector<TView*> views = ViewsInInsertionOrder(FEditor->Owner);
    auto it = std::find(views.begin(), views.end(), static_cast<TView*>(FEditor));
    // An editor without an owner, or not found in its group, has no following lines, and the text
    // then goes into the editor alone.
    if (it == views.end())
        return lines;
    for (++it; it != views.end(); ++it) {
        TView* v = *it;
        if (!v->IsKindOf(vkOknoInput) || v->GetGroupIndex() != FEditor->GetGroupIndex())
            continue;
        auto* line = static_cast<TOknoInput*>(v);
        if (greaterNumberOnly && line->GetNrWGr() <= FEditor->GetNrWGr())
            continue;
        lines.push_back(line);
    }
    return lines;
}

void TRvTextToEditor::GetPasteRange(TOknoInput* line, int32_t& start, int32_t& length)
{
    start = 1;
    length = line->MaxLen;
}

void TRvTextToEditor::AppendLineText(QString& distributed, TOknoInput* line)
{
    int32_t s = 1, n = 0;
    GetPasteRange(line, s, n);
    distributed += line->Data.mid(s - 1, n);
    distributed += QStringLiteral("\r\n");
}

void TRvTextToEditor::AppendFollowingLines(QString& distributed)
{
    for (TOknoInput* line : FollowingLines(true))
        AppendLineText(distributed, line);
}

void TRvTextToEditor::FillLine(QStringList& lines, TOknoInput* line)
{
    QString& l = lines.front();
    const int32_t p = FPasteTextCurrPos;
    int32_t s = 1, w = 0;
    GetPasteRange(line, s, w);
    // k is how many characters of the front piece this line takes; what is left of the piece stays
    // at the front of the list for the next line.
    const int32_t k = CompMaxLineLength(l, w, QStringLiteral(" \r\n"), true);
    const QString old = line->Data;
    QString text;
    // Either way text ends up without the range: a line too short to reach it is padded with
    // blanks up to its start, a longer one has the range cut out.
    if (old.size() < s)
        text = old.leftJustified(s - 1, u' ');
    else
        text = QString(old).remove(s - 1, w);
    // With s = 5 and w = 4, a line of up to 8 characters ends inside the range, so the new part is
    // simply appended. From 9 characters on, something follows, and the part is padded to 4 so
    // that the later columns keep their places.
    if (old.size() < s + w)
        text += l.left(k);
    else
        text.insert(s - 1, l.left(k).leftJustified(w, u' '));
    line->Data = text;
    line->TrimToMaxLen();
    FPasteTextCurrPos += k;
    l.remove(0, k);
    qsizetype blanks = 0;
    while (blanks < l.size() && (l[blanks] == u' ' || l[blanks] == u'\r' || l[blanks] == u'\n'))
        ++blanks;
    l.remove(0, blanks);
    FPasteTextCurrPos += int32_t(blanks);
    // The first line that reaches the end of the inserted text gets the cursor. With s = 5, p = 10
    // and an end offset of 13, three characters of this range belong to the insertion, so CurPos
    // becomes 7.
    if (!FCurrSet && FPasteTextCurrPos >= FPasteTextEndPos) {
        line->Focus();
        if (line->GetState(sfFocused) || line == FEditor) {
            line->CurPos = std::clamp<int32_t>(s + FPasteTextEndPos - p - 1, 0, int32_t(line->Data.size()));
            line->SelStart = line->SelEnd = line->CurPos;
        }
        // Set even when the line did not take the focus, so no later line tries to get the cursor.
        FCurrSet = true;
    }
    line->DrawView();
    if (l.isEmpty()) {
        // l refers into the list and must not be used after this. The 2 added below stands for the
        // CR LF that ended the piece in the joined string.
        lines.removeFirst();
        FPasteTextCurrPos += 2;
    }
}

void TRvTextToEditor::Distribute(const QString& distributed)
{
    FCurrSet = false;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = distributed.split(breaks);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    std::vector<TOknoInput*> targets{FEditor};
    for (TOknoInput* line : FollowingLines(false))
        targets.push_back(line);
    for (TOknoInput* line : targets) {
        if (lines.isEmpty())
            break;
        const QString before = line->Data;
        FillLine(lines, line);
        // The editor itself is left out here; the other lines are told about a change only if
        // their text really differs.
        if (line->Data != before && line != FEditor)
            line->NotifyChanged();
    }
}

void TRvTextToEditor::Execute(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32 || c == u'\n' || c == u'\r')
            t += c;
    if (t.isEmpty())
        return;
    FEditor->DeleteSelect();
    const int32_t c = FEditor->CurPos;
    // Must be set before GetPasteRange is called, because the table version picks its column from
    // this position.
    FEditorPasteCurPos = c;
    int32_t s = 1, n = 0;
    GetPasteRange(FEditor, s, n);
    const QString data = FEditor->Data;
    QString d = c >= s ? data.mid(s - 1, c - s + 1) : QString();
    d += t;
    FPasteTextCurrPos = 0;
    FPasteTextEndPos = int32_t(d.size());
    QString after = data.mid(c, std::max(0, s + n - 1 - c));
    // Blanks behind the cursor give way to the inserted text, so the column does not overflow into
    // the next line. In a column of 8 with the cursor after 2 characters, inserting 3 leaves 3 of
    // the 6 blanks, and the total stays 8.
    if (FEditor->IsKindOf(vkTableInputLine) && s + n - 1 - c >= t.size() && after.trimmed().isEmpty())
        after.remove(0, t.size());
    d += after;
    d += QStringLiteral("\r\n");
    AppendFollowingLines(d);
    Distribute(d);
}

void TRvTextToTableEditor::GetPasteRange(TOknoInput* line, int32_t& start, int32_t& length)
{
    if (line->IsKindOf(vkTableInputLine)) {
        auto* table = static_cast<TTableInputLine*>(line);
        if (table->CurrentMask) {
            int32_t l = 0, r = 0;
            // The cursor position of the editor is used for whichever line is asked about, so the
            // text stays in one column on its way down. The edges are 1-based and inclusive: 5 to
            // 8 gives a length of 4.
            table->CurrentMask->SectionEdgesDataPos(FEditorPasteCurPos + 1, l, QStringLiteral("-"), r);
            start = l;
            length = r - l + 1;
            return;
        }
    }
    TRvTextToEditor::GetPasteRange(line, start, length);
}

void TRvTextPasteToEditor::Execute()
{
    if (FTextToEditor)
        FTextToEditor->Execute(TvClipboardGetText());
}
