/*
 * Routes events from a group of text views to configurable processes. A view service hooks a
 * control, and when the hook fires it packs the event into a data container and hands it to the
 * mediator. The mediator passes the container to its options' collection, which picks the items
 * whose event id fits and lets each run its process. Results travel back through the same
 * container, since the service reads its event-data object again after the run. Services have to
 * be added before controls, because a control is prepared only by the services present when it is
 * added.
 */
#include "textui/ViewsMediator.h"

#include "framework/HbPackageManager.h"
#include "textui/Dialogs.h"

#include <mutex>

// --- TEventServiceItem ---

QString TEventServiceItem::ProcessClassName() const
{
    return FProcess ? FProcess->ClassName() : QString();
}

void TEventServiceItem::SetProcessClassName(const QString& v)
{
    if (v.isEmpty()) {
        SetProcessClass(nullptr);
        return;
    }
    SetProcessClass(THbPackageManager::FindClass(v, true));
}

// Builds the new process completely before touching the old one, so an exception from the class
// check or from the creation leaves the item as it was. Passing nullptr skips the creation and
// just drops the current process. The same class as now is a no-op that keeps the existing process
// and its state.
void TEventServiceItem::SetProcessClass(TClass cls)
{
    if (cls == FProcessClass)
        return;
    IPtr<IInterface> intf;
    THbPersistent* made = nullptr;
    if (cls) {
        if (!cls->InheritsFrom(THbPersistent::StaticClass()))
            throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2")
                                   .arg(cls->Name(), THbPersistent::StaticClass()->Name()));
        TObject* o = cls->Create();
        made = dynamic_cast<THbPersistent*>(o);
        // Only a reference-counted process gets an interface reference. For any other,
        // FProcessIntf stays null, and that null is what marks the process as one to be deleted by
        // hand.
        if (auto* counted = dynamic_cast<THbInterfacedPersistent*>(made)) {
            counted->RestoreReferenceCount();
            intf = IPtr<IInterface>(static_cast<IInterface*>(counted));
        }
    }
    // The old process goes with its last reference, or here when uncounted.
    if (FProcess && !FProcessIntf)
        delete FProcess;
    // Overwriting the reference releases a counted old process, so FProcess must not be used
    // between here and the next line.
    FProcessIntf = intf;
    FProcess = made;
    FProcessClass = cls;
}

TEventServiceItem::~TEventServiceItem()
{
    // A process without reference counting is the item's own.
    if (FProcess && !FProcessIntf)
        delete FProcess;
}

void TEventServiceItem::SetProcess(const THbPersistent* v)
{
    if (v == FProcess)
        return;
    if (!v) {
        SetProcessClass(nullptr);
        return;
    }
    TClass cls = v->ClassType();
    // Without this reset, a source of the same class would make SetProcessClass return early, and
    // Assign would then overwrite the existing process instead of a new one.
    FProcessClass = nullptr;  // always a fresh process
    SetProcessClass(cls);
    FProcess->Assign(v);
}

QString TEventServiceItem::DisplayName() const
{
    // With either part set, both are shown around the colon: id "A" without a process gives "A: ".
    if (FEventId.isEmpty() && !FProcess)
        return TCollectionItem::DisplayName();
    return QStringLiteral("%1: %2").arg(FEventId, ProcessClassName());
}

void TEventServiceItem::Execute(const IPtr<IInterface>& customData)
{
    if (!FProcess)
        return;
    // The data goes in before Available is asked, so a process can base its answer on the event.
    IPtr<IHbProcessSetCustomData> inject;
    if (Supports<IHbProcessSetCustomData>(FProcessIntf.get(), &inject))
        inject->SetCustomData(customData);
    IPtr<IHbProcess> process;
    if (Supports<IHbProcess>(FProcessIntf.get(), &process)) {
        if (process->Available())
            process->Execute();
        // A process that supports IHbProcess but is not available ends here too; the ascetic
        // interface is tried only when IHbProcess is not supported.
        return;
    }
    IPtr<IHbAsceticProcess> ascetic;
    if (Supports<IHbAsceticProcess>(FProcessIntf.get(), &ascetic))
        ascetic->Execute();
}

void TEventServiceItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TEventServiceItem*>(dest)) {
        d->FActive = FActive;
        d->FEventId = FEventId;
        // Gives the target its own copy of the process, so the two items never share one; a null
        // process clears the target's.
        d->SetProcess(FProcess);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// --- TEventServiceColl ---

void TEventServiceColl::Execute(const IPtr<IHbInterfaceContainer>& eventData)
{
    IPtr<IEventDataId> idData;
    const bool hasId = ContainerSupports<IEventDataId>(eventData.get(), &idData);
    const QString id = hasId ? idData->GetId() : QString();
    const IPtr<IInterface> data(static_cast<IInterface*>(eventData.get()));
    for (int i = 0; i < Count(); ++i) {
        TEventServiceItem* item = GetItems(i);
        // Data with the id "FIRST_POS_CHANGED" runs items set to "first_pos_changed" and items
        // with no id. Data whose id is present but empty runs only the items with no id.
        if (!hasId || item->EventId().isEmpty() || QString::compare(item->EventId(), id, Qt::CaseInsensitive) == 0)
            item->Execute(data);
    }
}

// --- TViewsMediatorOptions ---

TViewsMediatorOptions::TViewsMediatorOptions() : FEventsServices(new TEventServiceColl(this)) {}

TViewsMediatorOptions::~TViewsMediatorOptions()
{
    delete FEventsServices;
}

void TViewsMediatorOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TViewsMediatorOptions*>(dest)) {
        // Copies the contents into the target's own collection; each options object keeps the
        // collection it created.
        d->FEventsServices->Assign(FEventsServices);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// --- TInputLineService ---

void TInputLineService::Prepare(tv::TView* view)
{
    // The kind check is what makes the static_cast below valid, and the FHooked check keeps a view
    // from being listed twice.
    if (!view || !view->IsKindOf(tv::vkInputLine) || FHooked.contains(view))
        return;
    static_cast<tv::TInputLine*>(view)->OnFirstPosChanged = [this](tv::TInputLine* sender, int32_t& pos) {
        FirstPosChanged(sender, pos);
    };
    FHooked.append(view);
}

void TInputLineService::UnPrepare(tv::TView* view)
{
    // Only views hooked by Prepare are in the list, so other kinds of view leave here before the
    // cast.
    if (!FHooked.removeOne(view))
        return;
    static_cast<tv::TInputLine*>(view)->OnFirstPosChanged = nullptr;
}

void TInputLineService::FirstPosChanged(tv::TInputLine* sender, int32_t& newFirstPos)
{
    if (!Mediator())
        return;
    IPtr<IHbInterfaceContainer> data(new THbInterfaceContainer);
    // Kept in a variable because the position is read back from this object after the run: if 5
    // comes in and a process sets 3, the input line gets 3.
    IPtr<IEventDataInputLineFirstPosChanged> pos(new TEventDataInputLineFirstPosChanged(sender, newFirstPos));
    data->Add(IPtr<IInterface>(pos));
    data->Add(IPtr<IInterface>(new TEventDataMediatorControlsList(Mediator()->Controls())));
    data->Add(IPtr<IInterface>(new TEventDataId(EventIdFirstPosChanged)));
    Mediator()->Execute(data);
    newFirstPos = pos->GetFirstPos();
}

// --- TViewsMediator ---

TViewsMediator::TViewsMediator() : FOptions(std::make_unique<TViewsMediatorOptions>()) {}

TViewsMediator::~TViewsMediator()
{
    // Has to happen in the destructor body, while the services still exist: the hooks capture a
    // pointer to their service, and the members are destroyed only afterwards.
    ControlsClear();
}

void TViewsMediator::ServiceAdd(TAbstractViewService* service)
{
    if (!service)
        return;
    service->SetMediator(this);
    FMediatorServices.emplace_back(service);
}

void TViewsMediator::ControlAdd(tv::TView* view)
{
    if (!view || FControlsList.contains(view))
        return;
    FControlsList.append(view);
    for (const auto& s : FMediatorServices)
        s->Prepare(view);
}

void TViewsMediator::ControlRemove(tv::TView* view)
{
    if (!FControlsList.contains(view))
        return;
    for (const auto& s : FMediatorServices)
        s->UnPrepare(view);
    FControlsList.removeAll(view);
}

void TViewsMediator::ControlsClear()
{
    for (tv::TView* v : FControlsList)
        for (const auto& s : FMediatorServices)
            s->UnPrepare(v);
    FControlsList.clear();
}

void TViewsMediator::Execute(const IPtr<IHbInterfaceContainer>& eventData)
{
    FOptions->EventsServices()->Execute(eventData);
}

// --- registration ---

void RegisterViewsMediatorTypes()
{
    static std::once_flag once;
    // Concurrent callers wait until the first registration is finished; if it throws, the flag
    // stays unset and the next call tries again.
    std::call_once(once, [] {
        ClassRegistrar<TEventServiceItem>(false)
            .Property<bool>(QStringLiteral("Active"), &TEventServiceItem::Active, &TEventServiceItem::SetActive)
            .Default(Variant(true))
            .Property<QString>(QStringLiteral("EventId"), &TEventServiceItem::EventId, &TEventServiceItem::SetEventId)
            .Property<QString>(QStringLiteral("ProcessClassName"), &TEventServiceItem::ProcessClassName,
                               &TEventServiceItem::SetProcessClassName)
            .Property<THbPersistent*>(QStringLiteral("Process"), &TEventServiceItem::Process,
                                      &TEventServiceItem::SetProcess);
        ClassRegistrar<TEventServiceColl>(false);
        ClassRegistrar<TViewsMediatorOptions>().Property<TEventServiceColl*>(
            QStringLiteral("EventsServices"), &TViewsMediatorOptions::EventsServices,
            &TViewsMediatorOptions::SetEventsServices);
    });
}
