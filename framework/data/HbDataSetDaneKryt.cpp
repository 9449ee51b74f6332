/*
 * Ties a data set to a criteria component and applies the criteria to the fields on opening and on
 * new records. The scheme is not a component, so a private watcher component receives free
 * notifications in its place: it clears the data set pointer and then passes the removal on, which
 * lets the derived class clear its own pointer. Setters keep pointer and notification in step, so
 * the pointers must not be changed around them.
 */
#include "framework/data/HbDataSetDaneKryt.h"

class THbCustomDataSetScheme::Watch : public TComponent {
    HB_CLASS(Watch, TComponent)
public:
    explicit Watch(THbCustomDataSetScheme* owner = nullptr) : FOwner(owner) {}
    void Detach() { FOwner = nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && FOwner) {
            // The pointer is cleared before the call below, so an override of Notification already
            // sees a scheme without that data set.
            if (component == FOwner->FDataSet)
                FOwner->FDataSet = nullptr;
            FOwner->Notification(component, operation);
        }
    }

private:
    THbCustomDataSetScheme* FOwner;
};

THbCustomDataSetScheme::THbCustomDataSetScheme() : FWatcher(new Watch(this)) { RemoveReferenceCount(); }

THbCustomDataSetScheme::~THbCustomDataSetScheme()
{
    // no virtual call from here: the watcher only stops reporting
    static_cast<Watch*>(FWatcher)->Detach();
    delete FWatcher;
}

void THbCustomDataSetScheme::SetDataSet(TDataSet* value)
{
    // Setting the same data set again must not drop and renew its notification.
    if (value == FDataSet)
        return;
    if (FDataSet)
        FWatcher->RemoveFreeNotification(FDataSet);
    FDataSet = value;
    if (value)
        FWatcher->FreeNotification(value);
}

void THbCustomDataSetScheme::AssignTo(TPersistent* dest) const
{
    // Copies the options only; the destination keeps its own data set.
    if (auto* d = dynamic_cast<THbCustomDataSetScheme*>(dest)) {
        d->FOptions = FOptions;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

THbDataSetSchemeCriteria::~THbDataSetSchemeCriteria()
{
    // Has to happen here: the base destructor, which runs next, deletes the watcher.
    if (FFieldScheme)
        Watcher()->RemoveFreeNotification(FFieldScheme);
}

void THbDataSetSchemeCriteria::SetFieldScheme(THbDaneKryteriow* value)
{
    if (value == FFieldScheme)
        return;
    if (FFieldScheme)
        Watcher()->RemoveFreeNotification(FFieldScheme);
    FFieldScheme = value;
    if (value)
        Watcher()->FreeNotification(value);
}

void THbDataSetSchemeCriteria::AfterOpen()
{
    // Options switch the two steps separately: with just dmoSetDefaultValues this does nothing,
    // while NewRecord still fills the defaults.
    if (FDataSet && FFieldScheme && FOptions.Contains(dmoSetFieldProperties))
        FFieldScheme->SetDataSetFieldsProperties(FDataSet, false, false);
}

void THbDataSetSchemeCriteria::NewRecord()
{
    if (FDataSet && FFieldScheme && FOptions.Contains(dmoSetDefaultValues))
        FFieldScheme->SetDataSetFieldsDefaultValues(FDataSet);
}

void THbDataSetSchemeCriteria::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == FFieldScheme)
        FFieldScheme = nullptr;
}

void THbDataSetSchemeCriteria::AssignTo(TPersistent* dest) const
{
    THbCustomDataSetScheme::AssignTo(dest);
    // Uses the setter so that the destination's own watcher is notified; both schemes then refer
    // to the same criteria component.
    if (auto* d = dynamic_cast<THbDataSetSchemeCriteria*>(dest))
        d->SetFieldScheme(FFieldScheme);
}

void RegisterHbDataSetDaneKrytTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEnumType<THbDataSetMetaOption>(QStringLiteral("THbDataSetMetaOption"),
                                           {QStringLiteral("dmoSetFieldProperties"), QStringLiteral("dmoSetDefaultValues")},
                                           QStringLiteral("THbDataSetMetaOptions"));
    // The declared default lists the same options as the FOptions initialiser; change both
    // together.
    ClassRegistrar<THbDataSetSchemeCriteria>()
        .Property<THbDataSetMetaOptions>(QStringLiteral("Options"), &THbCustomDataSetScheme::Options,
                                         &THbCustomDataSetScheme::SetOptions)
        .Default(Variant::FromInteger(int64_t(THbDataSetMetaOptions{dmoSetFieldProperties, dmoSetDefaultValues}.Mask()),
                                      varInt64));
}
