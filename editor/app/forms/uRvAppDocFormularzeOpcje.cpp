/*
 * Copies, reads and registers the stored options of a form view. RvFormOptionsRead looks an
 * options object up in the repository and assigns it onto a freshly made one. That assignment runs
 * down through the AssignTo methods, from TRvFormOptions to its band and margins and on to the
 * items of the group collection, so the caller gets a copy with sub-objects of its own. The
 * registration publishes the same properties to the class registry and ties the root class to the
 * kind RvKindWidoki.
 */
#include "editor/app/forms/uRvAppDocFormularzeOpcje.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

#include <mutex>

void TLHScrollGroupsItem::SetPoleId(int32_t value)
{
    // An equal value leaves before Changed, so assigning 5 over 5 raises no change, while 5 over 0
    // stores it and does.
    if (value == FPoleId)
        return;
    FPoleId = value;
    Changed(false);
}

QString TLHScrollGroupsItem::DisplayName() const
{
    // Zero, the initial value, counts as no id and falls back to the inherited name; id 12 shows
    // as "12".
    return FPoleId != 0 ? QString::number(FPoleId) : TCollectionItem::DisplayName();
}

void TLHScrollGroupsItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TLHScrollGroupsItem*>(dest)) {
        // Goes through the setter rather than the field, so the destination reports a change of
        // its own when the id differs.
        d->SetPoleId(FPoleId);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

QList<int32_t> TRvHScrollGroupsColl::PoleIds() const
{
    // The ids come in collection order; duplicates and zeros are kept.
    QList<int32_t> ids;
    for (int i = 0; i < Count(); ++i)
        ids << Items(i)->PoleId();
    return ids;
}

TRvFormHScrollGroups::TRvFormHScrollGroups() : FGroupsId(new TRvHScrollGroupsColl(this)) {}

TRvFormHScrollGroups::~TRvFormHScrollGroups()
{
    delete FGroupsId;
}

void TRvFormHScrollGroups::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvFormHScrollGroups*>(dest)) {
        // Copies the items, not the pointer: a shared pointer would be deleted by both
        // destructors.
        d->FGroupsId->Assign(FGroupsId);
        d->FMaskWidth = FMaskWidth;
        d->FMaskFreezeHeight = FMaskFreezeHeight;
        d->FMaskFreezeLeft = FMaskFreezeLeft;
        d->FMaskFreezeTop = FMaskFreezeTop;
        return;
    }
    THbPersistent::AssignTo(dest);
}

void TRvFormMarginsFrozen::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvFormMarginsFrozen*>(dest)) {
        d->FTop = FTop;
        d->FBottom = FBottom;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// Both sub-objects exist from construction on, so an options object filled with nothing but
// defaults still has non-null HScrollGroups and MarginsFrozen.
TRvFormOptions::TRvFormOptions() : FHScrollGroups(new TRvFormHScrollGroups), FMarginsFrozen(new TRvFormMarginsFrozen) {}

TRvFormOptions::~TRvFormOptions()
{
    delete FHScrollGroups;
    delete FMarginsFrozen;
}

void TRvFormOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvFormOptions*>(dest)) {
        d->FHScrollGroups->Assign(FHScrollGroups);
        d->FMarginsFrozen->Assign(FMarginsFrozen);
        return;
    }
    THbPersistent::AssignTo(dest);
}

std::unique_ptr<TRvFormOptions> RvFormOptionsRead(const QString& documentId)
{
    // Made before the lookups, so that a missing repository, an unused path or a stored object of
    // another class gives the defaults instead of null.
    auto options = std::make_unique<TRvFormOptions>();
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return options;
    const QString path = RV_FORMULARZ_OPCJE_PATH.arg(documentId);
    if (!repo->HasOptions(path))
        return options;
    if (auto* stored = dynamic_cast<TRvFormOptions*>(repo->FindObject(path)))
        options->Assign(stored);
    return options;
}

void RegisterRvFormOptionsTypes()
{
    static std::once_flag once;
    // The property tables are described a single time, while the three calls after this block run
    // on each call, so the class and its kind link can be registered again after
    // UnregisterRvFormOptionsTypes.
    std::call_once(once, [] {
        ClassRegistrar<TLHScrollGroupsItem>().Property<int32_t>("PoleId", &TLHScrollGroupsItem::PoleId,
                                                                &TLHScrollGroupsItem::SetPoleId);
        ClassRegistrar<TRvHScrollGroupsColl>();
        // The default of -1 declared for the left and top freeze values repeats the member
        // initialisers in the class; change both together.
        ClassRegistrar<TRvFormHScrollGroups>()
            .Property<TRvHScrollGroupsColl*>("GroupsId", &TRvFormHScrollGroups::GroupsId,
                                             &TRvFormHScrollGroups::SetGroupsId)
            .Property<int32_t>("MaskFreezeHeight", &TRvFormHScrollGroups::MaskFreezeHeight,
                               &TRvFormHScrollGroups::SetMaskFreezeHeight)
            .Property<int32_t>("MaskFreezeLeft", &TRvFormHScrollGroups::MaskFreezeLeft,
                               &TRvFormHScrollGroups::SetMaskFreezeLeft)
            .Default(Variant(-1))
            .Property<int32_t>("MaskFreezeTop", &TRvFormHScrollGroups::MaskFreezeTop,
                               &TRvFormHScrollGroups::SetMaskFreezeTop)
            .Default(Variant(-1))
            .Property<int32_t>("MaskWidth", &TRvFormHScrollGroups::MaskWidth, &TRvFormHScrollGroups::SetMaskWidth);
        ClassRegistrar<TRvFormMarginsFrozen>()
            .Property<int32_t>("Bottom", &TRvFormMarginsFrozen::Bottom, &TRvFormMarginsFrozen::SetBottom)
            .Property<int32_t>("Top", &TRvFormMarginsFrozen::Top, &TRvFormMarginsFrozen::SetTop);
        ClassRegistrar<TRvFormOptions>()
            .Property<TRvFormHScrollGroups*>("HScrollGroups", &TRvFormOptions::HScrollGroups,
                                             &TRvFormOptions::SetHScrollGroups)
            .Property<TRvFormMarginsFrozen*>("MarginsFrozen", &TRvFormOptions::MarginsFrozen,
                                             &TRvFormOptions::SetMarginsFrozen);
    });
    RegisterClass(TRvFormOptions::StaticClass());
    RegisterKind(RvKindWidoki, RvKindWidoki);
    RegisterKindClass(RvKindWidoki, TRvFormOptions::StaticClass(), QStringLiteral("Parametry formularza"));
}

void UnregisterRvFormOptionsTypes()
{
    // Takes the entries back in reverse order: first the kind's link to the class, then the class
    // itself.
    UnregisterKindClass(RvKindWidoki, TRvFormOptions::StaticClass(), false);
    TClassRegistry::Instance().Unregister(TRvFormOptions::StaticClass());
}
