#pragma once
// The framework's object data set: the platform's data set over an object
// list with an event after its fields are made, and delegates chained into
// its field-definition event (one sizes text fields from the property's
// maximum-length attribute).
//
// Ownership: the delegates are components owned by their data set and die
// with it.

#include "framework/HbBoundObject.h"
#include "framework/HbSpring.h"
#include "platform/db/ObjectDataSet.h"

// While it tracks changes it also hears the objects that report their own
// property changes (IHbChangedNotifier), and their rows follow.
class THbObjectDataSet : public TObjectDataSet {
    HB_CLASS(THbObjectDataSet, TObjectDataSet)
public:
    explicit THbObjectDataSet(TComponent* owner = nullptr);
    ~THbObjectDataSet() override;

    // Each time the data set opens, after its fields were made and before
    // the rows are read: adjust labels, widths, visibility.
    TNotifyEvent AfterCreateFields;

protected:
    void DoAfterInitFields() override;
    void TrackedObjectsChanged(bool on) override;

private:
    // Hears every object of the list that reports its changes (none when off).
    void Follow(bool on);
    struct Heard {
        IPtr<IHbChangedNotifier> Notifier;  // kept alive: detaching stays safe
    };
    IPtr<IHbChangedNotified> FListener;
    // The listener's call into this data set (cleared when it goes).
    std::function<void(TObject*)>* FListenerProc = nullptr;
    QHash<const TObject*, Heard> FHeard;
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
