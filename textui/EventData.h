#pragma once
// Event-data objects that the views mediator hands to its event services,
// each in the interface container of one event: the event's id, the
// mediator's list of controls, and for input lines the line with its
// proposed first displayed position (which a service may change).
//
// Objects of the platform's model in the global namespace; they refer to
// text-mode views by plain pointers and never own them.

#include "framework/HbBoundObject.h"
#include "textui/Dialogs.h"

#include <QList>

struct IEventDataId : virtual IInterface {
    HB_INTERFACE_NAMED(IEventDataId)
    virtual QString GetId() = 0;
};

struct IEventDataMediatorControlsList : virtual IInterface {
    HB_INTERFACE_NAMED(IEventDataMediatorControlsList)
    virtual const QList<tv::TView*>& GetList() = 0;
};

struct IEventDataInputLineFirstPosChanged : virtual IInterface {
    HB_INTERFACE_NAMED(IEventDataInputLineFirstPosChanged)
    virtual tv::TInputLine* GetInputLine() = 0;
    virtual int32_t GetFirstPos() = 0;
    virtual void SetFirstPos(int32_t value) = 0;
};

class TEventDataId : public TInterfacedObject, public virtual IEventDataId {
    HB_CLASS(TEventDataId, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TEventDataId(const QString& id = QString()) : FId(id) {}
    QString GetId() override { return FId; }

private:
    QString FId;
};

// A copy of the list as it was when the event began.
class TEventDataMediatorControlsList : public TInterfacedObject, public virtual IEventDataMediatorControlsList {
    HB_CLASS(TEventDataMediatorControlsList, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TEventDataMediatorControlsList(const QList<tv::TView*>& list = {}) : FList(list) {}
    const QList<tv::TView*>& GetList() override { return FList; }

private:
    QList<tv::TView*> FList;
};

class TEventDataInputLineFirstPosChanged : public TInterfacedObject, public virtual IEventDataInputLineFirstPosChanged {
    HB_CLASS(TEventDataInputLineFirstPosChanged, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TEventDataInputLineFirstPosChanged(tv::TInputLine* line = nullptr, int32_t firstPos = 0)
        : FInputLine(line), FFirstPos(firstPos)
    {
    }
    tv::TInputLine* GetInputLine() override { return FInputLine; }
    int32_t GetFirstPos() override { return FFirstPos; }
    void SetFirstPos(int32_t value) override { FFirstPos = value; }

private:
    tv::TInputLine* FInputLine;
    int32_t FFirstPos;
};
