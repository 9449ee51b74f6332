#pragma once
// The views mediator: configured processes (event services) react to events
// of a group of views without the views knowing them. View services hook
// themselves into the controls the mediator is given; a hooked event builds
// an event-data container and asks the mediator to run its event services.
//
// Objects of the platform's model in the global namespace.
// Ownership: the mediator owns its view services and options; it holds the
// controls by plain pointers (the form owns them) and unhooks them when it
// goes, so a form frees its mediator before its controls or removes a
// control (ControlRemove) before freeing it. An event-service item owns its process through its interface reference.

#include "framework/HbClasses.h"
#include "framework/HbProcesses.h"
#include "textui/EventData.h"

#include <memory>
#include <vector>

inline const QString EventIdFirstPosChanged = QStringLiteral("FIRST_POS_CHANGED");

class TViewsMediatorOptions;
class TAbstractViewService;

struct ITvViewGroupMediator : virtual IInterface {
    HB_INTERFACE_NAMED(ITvViewGroupMediator)
    // Adds the view once; every view service prepares it.
    virtual void ControlAdd(tv::TView* view) = 0;
    // When present: every service unprepares it, then it leaves the list.
    virtual void ControlRemove(tv::TView* view) = 0;
    virtual void ControlsClear() = 0;
    virtual const QList<tv::TView*>& Controls() = 0;
    // Runs the options' event services with the event data.
    virtual void Execute(const IPtr<IHbInterfaceContainer>& eventData) = 0;
    virtual void SetOptions(const TViewsMediatorOptions* options) = 0;
    // Takes the service (owned from now on) and makes this its mediator.
    virtual void ServiceAdd(TAbstractViewService* service) = 0;
};

class TEventServiceItem : public TCollectionItem {
    HB_CLASS(TEventServiceItem, TCollectionItem)
public:
    TEventServiceItem() = default;
    ~TEventServiceItem() override;
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    const QString& EventId() const { return FEventId; }
    void SetEventId(const QString& v) { FEventId = v; }
    // The class name of the current process; empty without one.
    QString ProcessClassName() const;
    // Empty clears; another name is looked up by the package manager
    // (an unknown name raises and changes nothing).
    void SetProcessClassName(const QString& v);
    TClass ProcessClass() const { return FProcessClass; }
    void SetProcessClass(TClass cls);
    THbPersistent* Process() const { return FProcess; }
    // nil clears; else a new process of the given one's class, assigned from it.
    void SetProcess(const THbPersistent* v);
    QString DisplayName() const override;
    // Injects the custom data when the process takes it; runs it when available.
    void Execute(const IPtr<IInterface>& customData);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FEventId;
    TClass FProcessClass = nullptr;
    THbPersistent* FProcess = nullptr;
    IPtr<IInterface> FProcessIntf;  // owns FProcess
};

class TEventServiceColl : public THbCollectionGeneric<TEventServiceItem> {
    HB_CLASS(TEventServiceColl, THbCollectionGeneric<TEventServiceItem>)
public:
    using THbCollectionGeneric<TEventServiceItem>::THbCollectionGeneric;
    // Every item whose event id is empty or equals the event's id (ignoring
    // case), in order; all items when the data has no id.
    void Execute(const IPtr<IHbInterfaceContainer>& eventData);
};

class TViewsMediatorOptions : public THbPersistent {
    HB_CLASS(TViewsMediatorOptions, THbPersistent)
public:
    TViewsMediatorOptions();
    ~TViewsMediatorOptions() override;
    TEventServiceColl* EventsServices() const { return FEventsServices; }
    void SetEventsServices(const TEventServiceColl* v) { FEventsServices->Assign(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TEventServiceColl* FEventsServices;
};

class TAbstractViewService : public THbPersistent {
    HB_CLASS(TAbstractViewService, THbPersistent)
public:
    virtual void Prepare(tv::TView* view) = 0;
    virtual void UnPrepare(tv::TView* view) = 0;
    ITvViewGroupMediator* Mediator() const { return FMediator; }
    void SetMediator(ITvViewGroupMediator* mediator) { FMediator = mediator; }

private:
    ITvViewGroupMediator* FMediator = nullptr;  // the mediator owns the service
};

// Hooks the first-position change of input lines: the mediator's event
// services may change or keep the new position, or scroll other controls in
// step ("FIRST_POS_CHANGED").
class TInputLineService : public TAbstractViewService {
    HB_CLASS(TInputLineService, TAbstractViewService)
public:
    void Prepare(tv::TView* view) override;
    void UnPrepare(tv::TView* view) override;

private:
    void FirstPosChanged(tv::TInputLine* sender, int32_t& newFirstPos);
    QList<tv::TView*> FHooked;
};

class TViewsMediator : public THbInterfacedPersistent, public virtual ITvViewGroupMediator {
    HB_CLASS(TViewsMediator, THbInterfacedPersistent)
public:
    TViewsMediator();
    ~TViewsMediator() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    void ControlAdd(tv::TView* view) override;
    void ControlRemove(tv::TView* view) override;
    void ControlsClear() override;
    const QList<tv::TView*>& Controls() override { return FControlsList; }
    void Execute(const IPtr<IHbInterfaceContainer>& eventData) override;
    void SetOptions(const TViewsMediatorOptions* options) override { FOptions->Assign(options); }
    void ServiceAdd(TAbstractViewService* service) override;

    TViewsMediatorOptions* Options() const { return FOptions.get(); }

private:
    QList<tv::TView*> FControlsList;
    std::vector<std::unique_ptr<TAbstractViewService>> FMediatorServices;
    std::unique_ptr<TViewsMediatorOptions> FOptions;
};

// Registers the options, the item classes and their properties; once per process.
void RegisterViewsMediatorTypes();
