/*
 * Puts a text set by the program on the status line, shows an exception handed to it in a message
 * box, and registers both services with the global container.
 */
#include "textui/TvFactories.h"

#include "platform/di/Container.h"
#include "textui/EventData.h"
#include "textui/Menus.h"
#include "textui/MsgBox.h"
#include "textui/Validate.h"

void TTvStatusInfo::SetInfo(const QString& info)
{
    // An unchanged text ends here, so repeated calls leave the status line alone.
    if (info == FInfo)
        return;
    // Stored before the StatusLine test, so GetInfo answers even without a status line.
    FInfo = info;
    if (tv::StatusLine)
        tv::StatusLine->SetText(info);
}

void TTvExceptionControler::HandleException(const std::exception& e)
{
    tv::MessageBox(QStringLiteral("Wystąpił nieoczekiwany wyjątek:\r%s"), {QString::fromUtf8(e.what())},
                   tv::mfError | tv::mfOKButton | tv::mfInsertInApp);
}

void RegisterTvFactories()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<ITvStatusInfoDisplay, TTvStatusInfo>().AsSingleton();
    c.RegisterType<tv::ITvCommandExecutor, tv::TTvCommandExecutor>(QStringLiteral("TV_MAIN_FORM_COMMAND_EXECUTOR"))
        .AsSingleton();
    c.RegisterType<tv::ITvRangeValidKind, tv::TGenericRangeValidKind>().AsSingleton();
    c.RegisterType<tv::ITvExceptionControler, TTvExceptionControler>().AsSingleton();
    // From here on there is no AsSingleton: event-data objects are not registered as shared.
    c.RegisterType<IEventDataInputLineFirstPosChanged, TEventDataInputLineFirstPosChanged>();
    c.RegisterType<IEventDataId, TEventDataId>();
    c.RegisterType<IEventDataMediatorControlsList, TEventDataMediatorControlsList>();
}
