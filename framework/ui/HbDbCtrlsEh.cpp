#include "framework/ui/HbDbCtrlsEh.h"
#include "framework/data/HbDBUtils.h"

// ---------------------------------------------------------------- Alt+Delete guard

THbDbLookupComboBoxEhAltDelClearDecorator::~THbDbLookupComboBoxEhAltDelClearDecorator()
{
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
    if (FOldKeyDown)
        FOldKeyDown(sender, key, shift);
    if (key == vcl::VK_DELETE && shift == vcl::TShiftState{vcl::ssAlt})
        key = 0;
}

// ---------------------------------------------------------------- preparator

THbDataSetDbLookupComboBoxPreparator::THbDataSetDbLookupComboBoxPreparator(
    const IPtr<IHbDataSetFactory>& dataSetFactory, const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
    const QString& specRowText, bool dropBoxSizeable)
    : FDataSetFactory(dataSetFactory), FDropBoxSizeable(dropBoxSizeable), FGlobalPreparator(globalPreparator),
      FSpecRowText(specRowText)
{
}

THbDataSetDbLookupComboBoxPreparator::THbDataSetDbLookupComboBoxPreparator(
    const IPtr<IHbDataSetFactory>& dataSetFactory, const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
    const QString& fieldNameKey, const QString& fieldNameList, const QString& specRowText, bool dropBoxSizeable)
    : THbDataSetDbLookupComboBoxPreparator(dataSetFactory, globalPreparator, specRowText, dropBoxSizeable)
{
    SetFieldNames(fieldNameKey, fieldNameList);
}

THbDataSetDbLookupComboBoxPreparator* THbDataSetDbLookupComboBoxPreparator::SetFieldNames(
    const QString& fieldNameKey, const QString& fieldNameList)
{
    FFieldNameKey = fieldNameKey;
    FFieldNameList = fieldNameList;
    return this;
}

void THbDataSetDbLookupComboBoxPreparator::Prepare(TCustomDBLookupComboboxEh* control)
{
    if (FGlobalPreparator)
        FGlobalPreparator->Prepare(control);
    TDataSet* dataSet = FDataSetFactory->CreateDataSet(control->ComponentOwner());
    dataSet->Open();
    control->SetListSource(CreateDataSource(dataSet, control->ComponentOwner()));
    if (!FFieldNameKey.isEmpty())
        control->SetKeyField(FFieldNameKey);
    if (!FFieldNameList.isEmpty())
        control->SetListField(FFieldNameList);
    TSpecRowEh& specRow = control->DropDownBox().SpecRow;
    specRow.Visible = !FSpecRowText.isEmpty();
    specRow.CellText = FSpecRowText;
    if (!specRow.Visible) {
        specRow.ShortCut = QKeySequence();
        THbDbLookupComboBoxEhAltDelClearDecorator::Create(control);
    }
    control->DropDownBox().Sizable = FDropBoxSizeable;
}

// ---------------------------------------------------------------- date-time edit

bool DateTimeEditTextIsValid(const TCustomDBDateTimeEditEh* edit)
{
    TDateTime value;
    return edit && edit->TextToValue(edit->text(), value);
}
