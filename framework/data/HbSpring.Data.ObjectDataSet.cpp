/*
 * Keeps a data set's rows in step with objects that report their own changes, and lets delegates
 * adjust field definitions. Switching tracking on or off leads to Follow, which attaches one
 * shared listener to the listed objects; a report then passes through the listener to
 * ObjectChanged. The field delegates work apart from this, chained into OnAddFieldDef.
 */
#include "framework/data/HbSpring.Data.ObjectDataSet.h"
#include "framework/HbCoreUtils.h"

namespace {
class TObjectsListener : public THbChangedNotifiedAbstract {
public:
    explicit TObjectsListener(std::function<void(TObject*)> changed) : FChanged(std::move(changed)) {}
    using THbChangedNotifiedAbstract::Notify;
    void Notify(TObject* sender, const QStringList&) override
    {
        if (FChanged)
            FChanged(sender);
    }
    std::function<void(TObject*)> FChanged;
};
} // namespace

THbObjectDataSet::THbObjectDataSet(TComponent* owner) : TObjectDataSet(owner)
{
    // FListenerProc points into the listener, so it is valid only while FListener holds that
    // object.
    auto* listener = new TObjectsListener([this](TObject* sender) { ObjectChanged(sender); });
    FListener = IPtr<IHbChangedNotified>(listener);
    FListenerProc = &listener->FChanged;
}

THbObjectDataSet::~THbObjectDataSet()
{
    Follow(false);
    // a report still on its way finds no data set
    *FListenerProc = nullptr;
}

void THbObjectDataSet::TrackedObjectsChanged(bool on) { Follow(on); }

// Brings the attachments in line with the list, so it can be called repeatedly: objects that stay
// are left alone, and one listed twice is attached once.
void THbObjectDataSet::Follow(bool on)
{
    // Stays empty when off, without a list or without change tracking, and the loop below then
    // detaches everything.
    QSet<const TObject*> present;
    if (on && DataList() && TrackChanges())
        for (int i = 0; i < DataList()->Count(); ++i)
            present.insert(DataList()->ObjectAt(i));
    for (auto it = FHeard.begin(); it != FHeard.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // Goes through the stored notifier and never through the key, since an object that left
        // the list may already be destroyed.
        it->Notifier->Detach(FListener.get());
        it = FHeard.erase(it);
    }
    for (const TObject* item : std::as_const(present)) {
        if (FHeard.contains(item))
            continue;
        IPtr<IHbChangedNotifier> notifier;
        // Objects without the interface are skipped and not recorded, so the next call asks them
        // again.
        if (Supports<IHbChangedNotifier>(const_cast<TObject*>(item), &notifier) && notifier) {
            notifier->Attach(FListener.get());
            FHeard.insert(item, Heard{notifier});
        }
    }
}

void THbObjectDataSet::DoAfterInitFields()
{
    if (AfterCreateFields)
        AfterCreateFields(this);
}

THbObjectDataSetFieldDelegate::THbObjectDataSetFieldDelegate(TObjectDataSet* dataSet)
    : THbObjectDataSetFieldEventDelegate(
          dataSet, [this](TObjectDataSet* ds, const PropertyInfo* p, TFieldDef& def) { Execute(ds, p, def); },
          dataSet->OnAddFieldDef)
{
    // The base has already taken the previous handler in the initializer. Replacing it any earlier
    // would chain the delegate to itself and lose that handler.
    dataSet->OnAddFieldDef = Notify();
}

void THbObjectDataSetFieldAttributesDelegate::Execute(TObjectDataSet*, const PropertyInfo* property, TFieldDef& def)
{
    if (def.DataType != ftString && def.DataType != ftWideString && def.DataType != ftWideMemo)
        return;
    // Without a property or the attribute, the size already in the definition stands.
    if (auto* a = property ? property->FindAttribute<MaxLengthInfoAttribute>() : nullptr)
        def.Size = a->MaxLength();
}
