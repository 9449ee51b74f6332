#pragma once
// What the data-set preparators of both lookup-combo kinds share: the list's
// factory, the global preparator asked first, the key and list field names,
// the special-row text and the drop-down's sizing.
//
// Ownership: reference-counted through the derived class's interfaces; it
// holds its factory and global preparator by reference. The data set it
// opens is owned by the control's owner.

#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDbIntf.h"
#include <QString>

template <class TSelf, class TGlobalPreparator, class TControl>
class THbDataSetLookupComboPreparatorBase : public TInterfacedObject {
public:
    // Key "IdValue", list "Name".
    THbDataSetLookupComboPreparatorBase(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                        const IPtr<TGlobalPreparator>& globalPreparator, const QString& specRowText,
                                        bool dropBoxSizeable)
        : FDataSetFactory(dataSetFactory), FDropBoxSizeable(dropBoxSizeable), FGlobalPreparator(globalPreparator),
          FSpecRowText(specRowText)
    {
    }
    THbDataSetLookupComboPreparatorBase(const IPtr<IHbDataSetFactory>& dataSetFactory,
                                        const IPtr<TGlobalPreparator>& globalPreparator,
                                        const QString& fieldNameKey, const QString& fieldNameList,
                                        const QString& specRowText, bool dropBoxSizeable)
        : THbDataSetLookupComboPreparatorBase(dataSetFactory, globalPreparator, specRowText, dropBoxSizeable)
    {
        FFieldNameKey = fieldNameKey;
        FFieldNameList = fieldNameList;
    }

    TSelf* SetFieldNames(const QString& fieldNameKey, const QString& fieldNameList)
    {
        FFieldNameKey = fieldNameKey;
        FFieldNameList = fieldNameList;
        return static_cast<TSelf*>(this);
    }

    const QString& FieldNameKey() const { return FFieldNameKey; }
    const QString& FieldNameList() const { return FFieldNameList; }
    const QString& SpecRowText() const { return FSpecRowText; }
    bool DropBoxSizeable() const { return FDropBoxSizeable; }

protected:
    // The global preparator first; then the list's data source over a new
    // data set from the factory, opened. Errors of the factory or of opening
    // pass on.
    TDataSource* PrepareListSource(TControl* control)
    {
        if (FGlobalPreparator)
            FGlobalPreparator->Prepare(control);
        TDataSet* dataSet = FDataSetFactory->CreateDataSet(control->ComponentOwner());
        dataSet->Open();
        return CreateDataSource(dataSet, control->ComponentOwner());
    }

private:
    IPtr<IHbDataSetFactory> FDataSetFactory;
    bool FDropBoxSizeable = false;
    QString FFieldNameKey = QStringLiteral("IdValue");
    QString FFieldNameList = QStringLiteral("Name");
    IPtr<TGlobalPreparator> FGlobalPreparator;
    QString FSpecRowText;
};
