/*
 * Sets up a lookup combo from the settings kept by the base preparator: list source, field names,
 * clear key and drop-down sizing.
 */
#include "framework/ui/HbcxDBLookupComboBox.h"

namespace cx {

THbDataSetDbLookupComboBoxPreparator::THbDataSetDbLookupComboBoxPreparator(
    const IPtr<IHbDataSetFactory>& dataSetFactory, const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
    const QString& fieldNameKey, const QStringList& fieldNamesList, const QString& specRowText,
    bool dropBoxSizeable)
    : THbDataSetLookupComboPreparatorBase(dataSetFactory, globalPreparator, fieldNameKey,
                                          fieldNamesList.join(QLatin1Char(';')), specRowText, dropBoxSizeable)
{
}

void THbDataSetDbLookupComboBoxPreparator::Prepare(TcxCustomLookupComboBox* control)
{
    TcxLookupComboBoxProperties& p = control->Properties();
    // Done first, so the settings below have the last word.
    p.ListSource = PrepareListSource(control);
    // An empty name leaves what the combo already has, and so does an empty field list.
    if (!FieldNameKey().isEmpty())
        p.KeyFieldNames = FieldNameKey();
    if (!FieldNameList().isEmpty())
        p.ListFieldNames = FieldNameList();
    if (SpecRowText().isEmpty())
        p.ClearKey = QKeySequence();
    p.DropDownSizeable = DropBoxSizeable();
}

} // namespace cx
