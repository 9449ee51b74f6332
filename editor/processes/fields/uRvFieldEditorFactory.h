#pragma once
// The field kind -> editor table of the form view: one call makes the view
// of one layout element, so the form view never repeats the table.
//
// The form view passes the layout element, its 1-based index in the layout
// list and a context (texts, global macros, the horizontally scrolled
// groups and the form width, and optionally its own makers of the choice
// group and the check box). It gets a new view that is not inserted
// anywhere, or nil when the kind makes none (0, 10, a kind 3 whose name is
// not a positive number, unknown kinds). The caller owns the view until it
// inserts it into its group, which then owns and frees it; a view the caller
// does not insert it frees with Free().
//
// The view comes with its group index (the element's Numer), help number
// (Pomoc), FieldIndex (kinds 1, 2, 6, 7, 11 and 12), the global macros
// (kinds 1, 2, 6, 7, 11 when the context has them) and ofValidate (kinds 2,
// 7, 11). Its bounds are the element's rectangle R as a view rectangle
// (Left, Top)-(Right, Bottom); a line of kind 2 or 11 in a scrolled group
// that reaches past the form's width ends at the form's width. Left to the
// form view: inserting, recording the view in the element (View), the views
// mediator and the edit attributes (ApplyEditAttributes, for views with
// IsKindOf(vkOknoInput)).

#include "editor/model/uRvBufElem.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "textui/Controls.h"

#include <QList>
#include <functional>

struct TRvFieldEditorContext {
    // The program's numbered texts (8000+n masks and texts, 8100+n and
    // 8200+n further masks, 8300+n choice items). Empty: RvTekst.
    std::function<QString(int32_t)> Tekst;
    // The macros offered by the field lines; nil for none.
    IPtr<IGlobalMacros> GlobalMacros;
    // Groups whose lines the form scrolls sideways, and the form's width.
    QList<int32_t> ScrolledGroups;
    int32_t FormWidth = 0;
    // The form view's own choice group (kind 3) and check box (kind 8); the
    // maker takes over the item chain. Empty: TRadioButtonsExt and
    // TCheckBoxesExt.
    std::function<tv::TView*(const tv::TRect&, tv::TSItem* items, const TBuforElemInfo& field)> MakeChoiceGroup;
    std::function<tv::TView*(const tv::TRect&, tv::TSItem* items, int16_t digits, const TBuforElemInfo& field)>
        MakeCheckBox;
};

// Makes the view of one layout element (see above).
tv::TView* CreateFieldEditor(const TBuforElemInfo& field, int32_t fieldIndex, const TRvFieldEditorContext& context);

// The masks of a table line of kind 2 or 11 for name number n: texts 8000+n,
// 8100+n and 8200+n (the last two only when not empty), or one mask of
// `length` blanks when n <= 0 or text 8000+n is empty; `maxLen` gets the
// line's maximum length.
QStringList TableLineMasks(int32_t n, int32_t length, const std::function<QString(int32_t)>& tekst, int32_t& maxLen);
