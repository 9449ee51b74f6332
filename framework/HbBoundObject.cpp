/*
 * Carries change reports from a model object to its attached receivers. Changed hands property
 * names to the object's notifier, which delivers them at once or, while disabled, merges them per
 * sender until the matching Enable. BeginUpdate and EndUpdate drive that same disable count, so
 * the calls must be paired. Delivery order among held-back senders is unspecified, because they
 * sit in a hash.
 */
#include "framework/HbBoundObject.h"

// ---------------------------------------------------------------- toggle

void THbChangedNotifiedToggle::Enable()
{
    if (FDisableCount <= 0)
        return;
    // Only the outermost Enable flushes: after two Disable calls the first Enable takes the count
    // from 2 to 1 and returns, the second reaches 0 and delivers.
    if (--FDisableCount > 0 || !FNotifyCache)
        return;
    // reports made during the flush are handled afresh (already enabled)
    std::unique_ptr<QHash<TObject*, THbNameSet>> cache = std::move(FNotifyCache);
    // Notify tests Enabled again, so if a receiver calls Disable during this loop, the remaining
    // reports are cached anew instead of delivered.
    for (auto it = cache->cbegin(); it != cache->cend(); ++it)
        Notify(it.key(), it.value());
}

// Reports of {A, B} and then {B, C} from one sender become a single {A, B, C}.
void THbChangedNotifiedToggle::Cache(TObject* sender, const THbNameSet& names)
{
    if (!FNotifyCache)
        FNotifyCache = std::make_unique<QHash<TObject*, THbNameSet>>();
    (*FNotifyCache)[sender].unite(names);
}

void THbChangedNotifiedToggle::Notify(TObject* sender, const THbNameSet& names)
{
    if (Enabled())
        InternalNotify(sender, names);
    else
        Cache(sender, names);
}

void THbChangedNotifiedToggle::Notify(TObject* sender, const QStringList& names)
{
    THbNameSet set(names.begin(), names.end());
    if (Enabled())
        InternalNotify(sender, set);
    else
        Cache(sender, set);
}

// ---------------------------------------------------------------- notifier

void THbChangedNotifier::Attach(IHbChangedNotified* notified, const QString& prefix)
{
    if (!notified)
        return;
    if (!FNotifiedSet)
        FNotifiedSet = std::make_unique<QList<IPtr<IHbChangedNotified>>>();
    if (!prefix.isEmpty()) {
        // Prefixed entries are not checked for duplicates, so one receiver can be listed under
        // several prefixes; Detach removes them all.
        FNotifiedSet->append(IPtr<IHbChangedNotified>(
            new THbChangedNotifiedPrefixDecorator(IPtr<IHbChangedNotified>(notified), prefix)));
        return;
    }
    for (const auto& n : *FNotifiedSet)
        if (n.get() == notified)
            return;
    FNotifiedSet->append(IPtr<IHbChangedNotified>(notified));
}

void THbChangedNotifier::Detach(IHbChangedNotified* notified)
{
    if (!notified || !FNotifiedSet)
        return;
    QList<IPtr<IHbChangedNotified>> removed;  // released after the list is consistent
    // Runs backwards so that takeAt does not shift entries still to be visited.
    for (int i = int(FNotifiedSet->size()) - 1; i >= 0; --i) {
        IHbChangedNotified* n = (*FNotifiedSet)[i].get();
        auto* d = dynamic_cast<THbChangedNotifiedPrefixDecorator*>(n);
        if (n == notified || (d && d->Decorated().get() == notified))
            removed.append(FNotifiedSet->takeAt(i));
    }
}

void THbChangedNotifier::Notify(TObject* sender, const THbNameSet& names)
{
    if (FNotifiedSet && !FNotifiedSet->isEmpty())
        THbChangedNotifiedToggle::Notify(sender, names);
}

void THbChangedNotifier::InternalNotify(TObject* sender, const THbNameSet& names)
{
    if (!FNotifiedSet)
        return;
    // Iterates over a copy, so receivers may attach or detach during delivery; one detached midway
    // is kept alive by the copy and still gets this report.
    const QList<IPtr<IHbChangedNotified>> attached = *FNotifiedSet;
    for (const auto& n : attached)
        n->Notify(sender, names);
}

void THbChangedNotifiedPrefixDecorator::Notify(TObject* sender, const QStringList& names)
{
    if (FPrefix.isEmpty()) {
        FDecorated->Notify(sender, names);
        return;
    }
    QStringList prefixed;
    prefixed.reserve(names.size());
    // No separator is added: prefix "Address." turns "City" into "Address.City".
    for (const QString& n : names)
        prefixed.append(FPrefix + n);
    FDecorated->Notify(sender, prefixed);
}

// ---------------------------------------------------------------- bound object

THbBoundObject::THbBoundObject() { Notifier(); }

HRESULT THbBoundObject::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IHbChangedNotifier::IID || iid == IHbChangedNotified::IID || iid == IHbChangedNotifiedToggle::IID) {
        InterfaceTable::Ensure<IHbChangedNotifier>();
        InterfaceTable::Ensure<IHbChangedNotified>();
        InterfaceTable::Ensure<IHbChangedNotifiedToggle>();
        // The interface handed out belongs to the notifier, a separate object with its own
        // reference count.
        return Notifier()->QueryInterface(iid, obj);
    }
    return QueryInterfaceOf(this, iid, obj);
}

IHbChangedNotifier* THbBoundObject::Notifier()
{
    if (!FNotifier)
        FNotifier = IPtr<IHbChangedNotifier>(new THbChangedNotifier);
    return FNotifier.get();
}

void THbBoundObject::SetDefaultValues()
{
    BeginUpdate();
    try {
        DoSetDefaultValues();
    } catch (...) {
        // Without this the count would stay raised and later changes would be cached indefinitely.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void THbBoundObject::Validate() { DoValidate(THbValidateItems{viProperties}); }

void THbBoundObject::DoValidate(THbValidateItems items)
{
    THbErrorDataArray errors;
    // A false result must come with at least one error, since first() needs a non-empty list.
    if (!THbAttributesValidator::Validate(ClassType(), this, errors, items, true))
        throw HbException(errors.first().MessageText);
}

void THbBoundObject::Changed(const QStringList& names)
{
    if (CanNotify())
        DoChanged(names);
}

void THbBoundObject::DoChanged(const QStringList& names)
{
    if (FNotifier)
        FNotifier->Notify(this, names);
}

void RegisterHbBoundObjectTypes()
{
    ClassRegistrar<THbBoundObject>();
}
