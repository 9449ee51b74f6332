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
#include "framework/ui/HbLookupComboPreparator.h"
#include "framework/ui/HbVclIntf.h"
#include <QStringList>

namespace cx {

class THbDataSetDbLookupComboBoxPreparator
    : public THbDataSetLookupComboPreparatorBase<THbDataSetDbLookupComboBoxPreparator, IHbDbLookupComboBoxPreparator,
                                                 TcxCustomLookupComboBox>,
      public virtual IHbDbLookupComboBoxPreparator,
      public virtual IHbControlPreparator<TcxCustomLookupComboBox> {
    HB_CLASS_NAMED(QStringLiteral("THbDataSetDbLookupComboBoxPreparator"), THbDataSetDbLookupComboBoxPreparator,
                   TInterfacedObject)
public:
    using THbDataSetLookupComboPreparatorBase::THbDataSetLookupComboPreparatorBase;
    // The list field names joined with ";" in the given order.
    THbDataSetDbLookupComboBoxPreparator(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                         const IPtr<IHbDbLookupComboBoxPreparator>& globalPreparator,
                                         const QString& fieldNameKey, const QStringList& fieldNamesList,
                                         const QString& specRowText, bool dropBoxSizeable);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The global preparator first; then the list from a new opened data set,
    // the field names (each only when named), no clear key without a
    // special-row text, and the drop-down's sizing.
    void Prepare(TcxCustomLookupComboBox* control) override;
};

} // namespace cx
