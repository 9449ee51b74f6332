#pragma once
// The framework's object data set: the platform's data set over an object
// list with an event after its fields are made, and delegates chained into
// its field-definition event (one sizes text fields from the property's
// maximum-length attribute).
//
// Ownership: the delegates are components owned by their data set and die
// with it.

#include "framework/HbSpring.h"
#include "platform/db/ObjectDataSet.h"

class THbObjectDataSet : public TObjectDataSet {
    HB_CLASS(THbObjectDataSet, TObjectDataSet)
public:
    explicit THbObjectDataSet(TComponent* owner = nullptr) : TObjectDataSet(owner) {}

    // Each time the data set opens, after its fields were made and before
    // the rows are read: adjust labels, widths, visibility.
    TNotifyEvent AfterCreateFields;

protected:
    void DoAfterInitFields() override;
};

using THbObjectDataSetFieldEventDelegate =
    THbEventGenericDelegate<TObjectDataSet, TObjectDataSet*, const PropertyInfo*, TFieldDef&>;

// Puts a two-handler field-definition event on the data set: its previous
// handler (when there was one), then Execute.
class THbObjectDataSetFieldDelegate : public THbObjectDataSetFieldEventDelegate {
    HB_CLASS(THbObjectDataSetFieldDelegate, THbObjectDataSetFieldEventDelegate)
public:
    // Chains into the data set, which owns the delegate.
    explicit THbObjectDataSetFieldDelegate(TObjectDataSet* dataSet);

protected:
    virtual void Execute(TObjectDataSet* dataSet, const PropertyInfo* property, TFieldDef& def) = 0;
};

// Text fields take the size of the property's first maximum-length
// attribute; other fields are left as they are.
class THbObjectDataSetFieldAttributesDelegate : public THbObjectDataSetFieldDelegate {
    HB_CLASS(THbObjectDataSetFieldAttributesDelegate, THbObjectDataSetFieldDelegate)
public:
    using THbObjectDataSetFieldDelegate::THbObjectDataSetFieldDelegate;

protected:
    void Execute(TObjectDataSet* dataSet, const PropertyInfo* property, TFieldDef& def) override;
};
