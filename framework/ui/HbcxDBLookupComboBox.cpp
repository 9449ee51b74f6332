#include "framework/ui/HbcxDBLookupComboBox.h"
#include "framework/data/HbDBUtils.h"

namespace cx {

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

THbDataSetDbLookupComboBoxPreparator::THbDataSetDbLookupComboBoxPreparator(
    const IPtr<IHbDataSetFactory>& dataSetFactory, const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
    const QString& fieldNameKey, const QStringList& fieldNamesList, const QString& specRowText,
    bool dropBoxSizeable)
    : THbDataSetDbLookupComboBoxPreparator(dataSetFactory, globalPreparator, fieldNameKey,
                                           fieldNamesList.join(QLatin1Char(';')), specRowText, dropBoxSizeable)
{
}

THbDataSetDbLookupComboBoxPreparator* THbDataSetDbLookupComboBoxPreparator::SetFieldNames(
    const QString& fieldNameKey, const QString& fieldNameList)
{
    FFieldNameKey = fieldNameKey;
    FFieldNameList = fieldNameList;
    return this;
}

void THbDataSetDbLookupComboBoxPreparator::Prepare(TcxCustomLookupComboBox* control)
{
    if (FGlobalPreparator)
        FGlobalPreparator->Prepare(control);
    TDataSet* dataSet = FDataSetFactory->CreateDataSet(control->ComponentOwner());
    dataSet->Open();
    TcxLookupComboBoxProperties& p = control->Properties();
    p.ListSource = CreateDataSource(dataSet, control->ComponentOwner());
    if (!FFieldNameKey.isEmpty())
        p.KeyFieldNames = FFieldNameKey;
    if (!FFieldNameList.isEmpty())
        p.ListFieldNames = FFieldNameList;
    if (FSpecRowText.isEmpty())
        p.ClearKey = QKeySequence();
    p.DropDownSizeable = FDropBoxSizeable;
}

} // namespace cx
