/*
 * Sets up lookup combo boxes over a data set and keeps Alt+Delete from those without a special
 * row. Prepare sets the list source, fields and drop-down box; with no special row text it also
 * installs the decorator, which chains itself into the combo's OnKeyDown.
 */
#include "framework/ui/HbDbCtrlsEh.h"
#include "framework/data/HbDBUtils.h"

// ---------------------------------------------------------------- Alt+Delete guard

THbDbLookupComboBoxEhAltDelClearDecorator::~THbDbLookupComboBoxEhAltDelClearDecorator()
{
    // The installed handler captures this object, so the saved one must be back before it goes.
    if (TCustomDBLookupComboboxEh* combo = Instance())
        combo->OnKeyDown = FOldKeyDown;
}

THbDbLookupComboBoxEhAltDelClearDecorator* THbDbLookupComboBoxEhAltDelClearDecorator::Create(
    TCustomDBLookupComboboxEh* combo)
{
    auto* d = new THbDbLookupComboBoxEhAltDelClearDecorator(combo);
    d->SetInstance(combo);
    return d;
}

void THbDbLookupComboBoxEhAltDelClearDecorator::InstanceChanged(TCustomDBLookupComboboxEh* oldInstance,
                                                                TCustomDBLookupComboboxEh* newInstance)
{
    // Must come before FOldKeyDown is overwritten below, since the saved handler belongs to the
    // old combo.
    if (oldInstance)
        oldInstance->OnKeyDown = FOldKeyDown;
    FOldKeyDown = nullptr;
    if (newInstance) {
        FOldKeyDown = newInstance->OnKeyDown;
        newInstance->OnKeyDown = [this](QObject* sender, uint16_t& key, vcl::TShiftState shift) {
            KeyDown(sender, key, shift);
        };
    }
}

void THbDbLookupComboBoxEhAltDelClearDecorator::KeyDown(QObject* sender, uint16_t& key, vcl::TShiftState shift)
{
    // The earlier handler runs first and may change the key; the test below sees what it left.
    // Only Alt alone matches: Ctrl+Alt+Delete passes.
    if (FOldKeyDown)
        FOldKeyDown(sender, key, shift);
    if (key == vcl::VK_DELETE && shift == vcl::TShiftState{vcl::ssAlt})
        key = 0;
}

// ---------------------------------------------------------------- preparator

void THbDataSetDbLookupComboBoxPreparator::Prepare(TCustomDBLookupComboboxEh* control)
{
    control->SetListSource(PrepareListSource(control));
    // An empty field name keeps the field already set on the control.
    if (!FieldNameKey().isEmpty())
        control->SetKeyField(FieldNameKey());
    if (!FieldNameList().isEmpty())
        control->SetListField(FieldNameList());
    TSpecRowEh& specRow = control->DropDownBox().SpecRow;
    specRow.Visible = !SpecRowText().isEmpty();
    specRow.CellText = SpecRowText();
    if (!specRow.Visible) {
        specRow.ShortCut = QKeySequence();
        THbDbLookupComboBoxEhAltDelClearDecorator::Create(control);
    }
    control->DropDownBox().Sizable = DropBoxSizeable();
}

// ---------------------------------------------------------------- date-time edit

bool DateTimeEditTextIsValid(const TCustomDBDateTimeEditEh* edit)
{
    TDateTime value;
    // Only the success of parsing counts, the value is dropped; a null edit gives false.
    return edit && edit->TextToValue(edit->text(), value);
}
