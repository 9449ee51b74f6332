#pragma once
// Text pasted or inserted into a field line flows over the following lines
// of its group: it goes in at the cursor, what no longer fits moves on to
// the next lines (word-wrapped to the line width, or for a masked table line
// to the width of the column under the cursor), the old contents move down
// behind it, and what passes the group's last line is dropped.
//
// Ownership: a text-to-editor belongs to its editor (reference counted, held
// by the editor) and points back at it without owning it.

#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbProcesses.h"

#include <QStringList>

class TRvTextToEditor : public TInterfacedObject, public virtual IRvTextToEditor {
    HB_CLASS(TRvTextToEditor, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvTextToEditor(TOknoInput* editor) : FEditor(editor) {}
    void Execute(const QString& text) override;
    // A text-to-editor for the editor, run once with the text.
    static void Execute(TOknoInput* editor, const QString& text);

protected:
    // 1-based start and length of the part of the line that takes text.
    virtual void GetPasteRange(TOknoInput* line, int32_t& start, int32_t& length);
    virtual void AppendLineText(QString& distributed, TOknoInput* line);
    virtual void AppendFollowingLines(QString& distributed);
    virtual void FillLine(QStringList& lines, TOknoInput* line);
    virtual void Distribute(const QString& distributed);
    // The field lines of the editor's group inserted after it, in order.
    std::vector<TOknoInput*> FollowingLines(bool greaterNumberOnly);

    TOknoInput* FEditor;
    int32_t FPasteTextEndPos = 0;
    int32_t FPasteTextCurrPos = 0;
    bool FCurrSet = false;
    int32_t FEditorPasteCurPos = 0;
};

class TRvTextToTableEditor : public TRvTextToEditor {
    HB_CLASS(TRvTextToTableEditor, TRvTextToEditor)
public:
    using TRvTextToEditor::TRvTextToEditor;

protected:
    void GetPasteRange(TOknoInput* line, int32_t& start, int32_t& length) override;
};

// The paste process of a field editor: reads the clipboard as text and
// gives it to the text-to-editor.
class TRvTextPasteToEditor : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvTextPasteToEditor, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvTextPasteToEditor(IPtr<IRvTextToEditor> textToEditor) : FTextToEditor(std::move(textToEditor)) {}
    void Execute() override;
    const IPtr<IRvTextToEditor>& TextToEditor() const { return FTextToEditor; }

private:
    IPtr<IRvTextToEditor> FTextToEditor;
};

// The views of the group in the order they were inserted.
std::vector<tv::TView*> ViewsInInsertionOrder(tv::TGroup* group);
