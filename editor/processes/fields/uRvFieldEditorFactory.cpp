/*
 * Turns a layout element into an editor view by its kind. CreateFieldEditor reads a number from
 * the element's name, uses it to look up masks, labels or choice items among the numbered texts,
 * and builds the matching view. Input lines also pass through a shared step for field index,
 * allowed characters and macros, and then join the other views for group index and help number.
 */
#include "editor/processes/fields/uRvFieldEditorFactory.h"

#include "editor/model/uRvAppIntf.h"
#include "textui/DialogsExt.h"

using namespace tv;

namespace {

// A name that is not a number gives 0, which callers treat as having no text; a negative number
// passes through, so they test the sign.
int32_t NameNumber(const TBuforElemInfo& field)
{
    bool ok = false;
    const int32_t n = field.Nazwa.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// In a mask without directives each blank holds one character, so this is also the text length the
// mask can take.
int32_t Blanks(const QString& mask)
{
    return int32_t(mask.count(u' '));
}

void AddMasks(TTableInputLine* line, const QStringList& masks)
{
    for (const QString& m : masks)
        line->AddMask(m);
}

}  // namespace

QStringList TableLineMasks(int32_t n, int32_t length, const std::function<QString(int32_t)>& tekst, int32_t& maxLen)
{
    const QString first = n > 0 ? tekst(8000 + n) : QString();
    if (first.isEmpty()) {
        // Without a mask text the line gets plain blanks, so the layout length is the limit.
        maxLen = length;
        return {QString(length, u' ')};
    }
    QStringList masks{first};
    // The two further texts are tested separately: an empty 8100 text does not stop the 8200 one
    // from being used.
    for (int32_t base : {8100, 8200})
        if (const QString m = tekst(base + n); !m.isEmpty())
            masks << m;
    // With "#" or "%" in any of the masks, the blanks no longer tell how much data fits, so the
    // layout length counts. With length 10, "  -  " gives 4 but "  #5-  " gives 10.
    const bool formatted = std::any_of(masks.begin(), masks.end(), [](const QString& m) {
        return m.contains(u'#') || m.contains(u'%');
    });
    maxLen = formatted ? length : Blanks(first);
    return masks;
}

TView* CreateFieldEditor(const TBuforElemInfo& field, int32_t fieldIndex, const TRvFieldEditorContext& context)
{
    const std::function<QString(int32_t)> tekst = context.Tekst ? context.Tekst : [](int32_t i) { return RvTekst(i); };
    TRect r{{field.R.Left, field.R.Top}, {field.R.Right, field.R.Bottom}};
    const int32_t n = NameNumber(field);
    const int32_t len = field.Len;
    TView* view = nullptr;
    TOknoInput* input = nullptr;
    bool macros = false;

    switch (field.Rodzaj) {
    case 1:
        input = new TOknoInput(r, len, field.NrWGr);
        macros = true;
        break;
    case 2:
    case 11: {
        // Has to come before the line is made, because the constructor takes the rectangle.
        if (context.ScrolledGroups.contains(field.Numer) && r.B.X > context.FormWidth)
            r.B.X = context.FormWidth;
        int32_t maxLen = 0;
        const QStringList masks = TableLineMasks(n, len, tekst, maxLen);
        TTableInputLine* line = field.Rodzaj == 2 ? new TTableInputLine(r, maxLen, field.NrWGr, true)
                                                  : new TTruckNumInputLine(r, maxLen, field.NrWGr, true);
        AddMasks(line, masks);
        line->Options |= ofValidate;
        input = line;
        macros = true;
        break;
    }
    case 3: {
        if (n < 1)
            return nullptr;
        QStringList texts;
        // Items sit under consecutive numbers and the first empty text ends them: name 5 reads
        // 8305, 8306 and so on, up to 100 texts.
        for (int32_t i = 0; i < 100; ++i) {
            const QString t = tekst(8300 + n + i);
            if (t.isEmpty())
                break;
            texts << t;
        }
        // Each item goes in front: the last text read is the first item.
        TSItem* items = nullptr;
        for (const QString& t : texts)
            items = NewSItem(t, items);
        view = context.MakeChoiceGroup ? context.MakeChoiceGroup(r, items, field) : new TRadioButtonsExt(r, items);
        break;
    }
    case 4:
        view = new TValueTextExt(r, len, false);
        break;
    case 13:
        view = new TValueText(r, len, true);
        break;
    case 5:
        view = new TStaticText(r, n >= 1 ? tekst(8000 + n) : QString());
        break;
    case 6: {
        const QString mask = n > 0 ? tekst(8000 + n) : QString();
        auto* line = new TDigitsMaskInputLine(r, mask.isEmpty() ? len : Blanks(mask), field.NrWGr, true, 4);
        // The line gets two masks, the text's own or blanks, then plain blanks of the layout
        // length; its maximum length comes from the first.
        AddMasks(line, {mask.isEmpty() ? QString(len, u' ') : mask, QString(len, u' ')});
        input = line;
        macros = true;
        break;
    }
    case 7: {
        auto* line = new TTableInputLine(r, len, field.NrWGr, true);
        AddMasks(line, {QString(len, u' ')});
        line->Options |= ofValidate;
        input = line;
        macros = true;
        break;
    }
    case 8: {
        // Without a usable name the box still gets one item, labelled with a single blank.
        TSItem* items = NewSItem(n >= 1 ? tekst(8000 + n) : QStringLiteral(" "));
        view = context.MakeCheckBox ? context.MakeCheckBox(r, items, int16_t(len), field)
                                    : new TCheckBoxesExt(r, items, int16_t(len));
        break;
    }
    case 9:
        input = new TOknoInputNotify(r, uint8_t(len & 0xFF), field.NrWGr);
        break;
    case 12: {
        // The length is clamped before the cast, as a negative or larger value would wrap around
        // in 16 bits.
        auto* memo = new TMemoInput(r, nullptr, nullptr, nullptr, uint16_t(std::clamp(len, 0, 0xFFFF)), field.NrWGr);
        // Set here because the memo is kept in view, not in input, and so skips the shared input
        // step below.
        memo->FieldIndex = fieldIndex;
        view = memo;
        break;
    }
    default:
        return nullptr;
    }
    if (input) {
        input->FieldIndex = fieldIndex;
        if (field.Typ == 'N')
            input->AllowedChars = QStringLiteral("0123456789 ,.");
        if (macros && context.GlobalMacros)
            input->SetGlobalMacros(context.GlobalMacros);
        view = input;
    }
    // The context's own makers may return nil, so the view is tested again.
    if (view) {
        view->SetGroupIndex(field.Numer);
        // HelpCtx is unsigned; a negative help number would turn into a huge one.
        view->HelpCtx = uint32_t(std::max<int>(field.Pomoc, 0));
    }
    return view;
}
