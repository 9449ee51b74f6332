#pragma once
// The preparator that fills a lookup combo of the desktop component suite
// from a data set made by a named factory. It shares its name with the grid
// platform's preparator (HbDbCtrlsEh.h) and so lives in namespace cx.
//
// Ownership: reference-counted through its interfaces; it holds its factory
// and global preparator by reference. The data set and data source it makes
// are owned by the combo.

#include "framework/data/HbDbIntf.h"
#include "framework/ui/HbDevExpress.Intf.h"
#include "framework/ui/HbVclIntf.h"
#include <QStringList>

namespace cx {

class THbDataSetDbLookupComboBoxPreparator : public TInterfacedObject,
                                             public virtual IHbDbLookupComboBoxPreparator,
                                             public virtual IHbControlPreparator<TcxCustomLookupComboBox> {
    HB_CLASS_NAMED(QStringLiteral("THbDataSetDbLookupComboBoxPreparator"), THbDataSetDbLookupComboBoxPreparator,
                   TInterfacedObject)
public:
    // Key "IdValue", list "Name".
    THbDataSetDbLookupComboBoxPreparator(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                         const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
                                         const QString& specRowText, bool dropBoxSizeable);
    THbDataSetDbLookupComboBoxPreparator(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                         const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
                                         const QString& fieldNameKey, const QString& fieldNameList,
                                         const QString& specRowText, bool dropBoxSizeable);
    // The list field names joined with ";" in the given order.
    THbDataSetDbLookupComboBoxPreparator(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                         const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
                                         const QString& fieldNameKey, const QStringList& fieldNamesList,
                                         const QString& specRowText, bool dropBoxSizeable);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    THbDataSetDbLookupComboBoxPreparator* SetFieldNames(const QString& fieldNameKey, const QString& fieldNameList);
    // The global preparator first; then the list from a new opened data set,
    // the field names (each only when named), no clear key without a
    // special-row text, and the drop-down's sizing.
    void Prepare(TcxCustomLookupComboBox* control) override;

    const QString& FieldNameKey() const { return FFieldNameKey; }
    const QString& FieldNameList() const { return FFieldNameList; }

private:
    IPtr<IHbDataSetFactory> FDataSetFactory;
    bool FDropBoxSizeable = false;
    QString FFieldNameKey = QStringLiteral("IdValue");
    QString FFieldNameList = QStringLiteral("Name");
    IPtr<IHbDbLookupComboBoxPreparator> FGlobalPreparator;
    QString FSpecRowText;
};

} // namespace cx
