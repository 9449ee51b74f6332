#pragma once
// A yes/no confirmation whose text is a format filled with the display texts
// of named fields of the current record.
//
// Ownership: reference-counted through IHbBooleanResultView; it holds the
// process data set by reference and does not own the data set behind it.

#include "framework/data/HbDbIntf.h"
#include "framework/ui/HbDialogs.h"
#include <QStringList>

class THbBooleanResultConfirmDbTextView : public TInterfacedObject, public virtual IHbBooleanResultView {
    HB_CLASS(THbBooleanResultConfirmDbTextView, TInterfacedObject)
public:
    THbBooleanResultConfirmDbTextView(const QString& msgText, const IPtr<IHbProcessDataDataSet>& dataSet,
                                      const QStringList& fieldNames);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The text: the format filled with the fields' display texts when the
    // process data gives a data set, else the format as it stands. Yes and
    // No, No the default; true only for Yes.
    bool Execute() override;
    // The text Execute shows.
    QString MessageText();

private:
    QString FMsgText;
    QStringList FFieldNames;
    IPtr<IHbProcessDataDataSet> FDataSet;
    QStringList FArgsValues;
};
