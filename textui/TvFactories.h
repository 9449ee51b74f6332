#pragma once
// The text-mode framework's services: the status-line text, the plain
// exception controller, and their registration with the command executor,
// the range-validation kind and the event-data objects.

#include "framework/HbBoundObject.h"
#include "textui/App.h"

// The status line's text while something runs (an empty text gives the
// status line its items back).
struct ITvStatusInfoDisplay : virtual IInterface {
    HB_INTERFACE_NAMED(ITvStatusInfoDisplay)
    virtual QString GetInfo() = 0;
    virtual void SetInfo(const QString& info) = 0;
};

class TTvStatusInfo : public TInterfacedObject, public virtual ITvStatusInfoDisplay {
    HB_CLASS(TTvStatusInfo, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetInfo() override { return FInfo; }
    void SetInfo(const QString& info) override;

private:
    QString FInfo;
};

// Shows "Wystąpił nieoczekiwany wyjątek:\r%s" in an error box on the
// application.
class TTvExceptionControler : public TInterfacedObject, public virtual tv::ITvExceptionControler {
    HB_CLASS(TTvExceptionControler, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void HandleException(const std::exception& e) override;
};

// The framework's registrations, in order: status text, command executor
// ("TV_MAIN_FORM_COMMAND_EXECUTOR"), range-validation kind, exception
// controller, event data.
void RegisterTvFactories();
