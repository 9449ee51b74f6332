#include "framework/data/HbDataSetDelegates.h"
#include "framework/HbClassLists.h"

void THbDataSetNotifyMethodDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetNotifyMethodDelegate*>(dest)) {
        d->FMethod = FMethod;
        return;
    }
    THbDataSetNotifyDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- change group

THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate() : FGroup(new THbFieldNotifyDelegateCollection(this)) {}

THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate(const QList<THbFieldNotifyDelegate*>& items)
    : THbFieldChangeGroupDelegate()
{
    for (THbFieldNotifyDelegate* d : items)
        FGroup->Add(d);
}

THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items)
    : THbFieldChangeGroupDelegate()
{
    for (const IPtr<IHbFieldNotify>& n : items)
        FGroup->Add(n);
}

THbFieldChangeGroupDelegate::~THbFieldChangeGroupDelegate() { delete FGroup; }

void THbFieldChangeGroupDelegate::Notify(TField* sender) { FGroup->Execute(sender); }

void THbFieldChangeGroupDelegate::Add(THbFieldChangeDelegate* delegate) { FGroup->Add(delegate); }

void THbFieldChangeGroupDelegate::SetGroup(const THbFieldNotifyDelegateCollection* value) { FGroup->Assign(value); }

void THbFieldChangeGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldChangeGroupDelegate*>(dest)) {
        d->SetGroup(FGroup);
        return;
    }
    THbFieldChangeDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- set-text group

void THbFieldSetTextDelegateItem::Execute(TField* field, const QString& text)
{
    if (Active() && Delegate())
        Delegate()->SetText(field, text);
}

void THbFieldSetTextDelegateCollection::Execute(TField* field, const QString& text)
{
    for (int i = 0; i < Count(); ++i) {
        QString own = text;
        GetItems(i)->Execute(field, own);
    }
}

THbFieldSetTextGroupDelegate::THbFieldSetTextGroupDelegate() : FGroup(new THbFieldSetTextDelegateCollection(this)) {}

THbFieldSetTextGroupDelegate::~THbFieldSetTextGroupDelegate() { delete FGroup; }

void THbFieldSetTextGroupDelegate::SetText(TField* sender, const QString& text) { FGroup->Execute(sender, text); }

void THbFieldSetTextGroupDelegate::SetGroup(const THbFieldSetTextDelegateCollection* value) { FGroup->Assign(value); }

void THbFieldSetTextGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldSetTextGroupDelegate*>(dest)) {
        d->SetGroup(FGroup);
        return;
    }
    THbFieldSetTextDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- registration

void RegisterHbDataSetDelegatesTypes()
{
    RegisterDelegateItemProperties<THbFieldSetTextDelegateItem, THbFieldSetTextDelegate>();
    ClassRegistrar<THbFieldSetTextDelegateCollection>(false);
    ClassRegistrar<THbDataSetNotifyMethodDelegate>();
    ClassRegistrar<THbFieldChangeGroupDelegate>().Property<THbFieldNotifyDelegateCollection*>(
        QStringLiteral("Group"), &THbFieldChangeGroupDelegate::Group, &THbFieldChangeGroupDelegate::SetGroup);
    ClassRegistrar<THbFieldSetTextGroupDelegate>().Property<THbFieldSetTextDelegateCollection*>(
        QStringLiteral("Group"), &THbFieldSetTextGroupDelegate::Group, &THbFieldSetTextGroupDelegate::SetGroup);
}

void UnregisterHbDataSetDelegatesTypes() {}
