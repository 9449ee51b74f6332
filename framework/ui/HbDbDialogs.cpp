/*
 * Asks a yes/no question whose text is built anew on each Execute, so the field values shown are
 * those at the moment of asking.
 */
#include "framework/ui/HbDbDialogs.h"
#include "framework/data/HbDBUtils.h"
#include "platform/rtl/Format.h"

THbBooleanResultConfirmDbTextView::THbBooleanResultConfirmDbTextView(const QString& msgText,
                                                                     const IPtr<IHbProcessDataDataSet>& dataSet,
                                                                     const QStringList& fieldNames)
    : FMsgText(msgText), FFieldNames(fieldNames), FDataSet(dataSet)
{
}

QString THbBooleanResultConfirmDbTextView::MessageText()
{
    TDataSet* dataSet = FDataSet ? FDataSet->GetDataSet() : nullptr;
    if (!dataSet)
        return FMsgText;
    QList<Variant> args;
    DataSetFieldsDisplayTextArgs(dataSet, FFieldNames, FArgsValues, args);
    const QString text = Format(FMsgText, args, FormatSettings());
    // Cleared only after Format has used the arguments gathered together with these values, so
    // that the next call starts from an empty list.
    FArgsValues.clear();
    return text;
}

bool THbBooleanResultConfirmDbTextView::Execute()
{
    return MessageDlg(MessageText(), mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}
