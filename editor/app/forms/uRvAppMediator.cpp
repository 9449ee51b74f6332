/*
 * Assembles a form's views mediator from its services and then applies up to two stored sets of
 * options, the global one before the one of the document kind.
 */
#include "editor/app/forms/uRvAppMediator.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

namespace {

void ApplyOptions(ITvViewGroupMediator* mediator, IHbObjectRepository* repo, const QString& path)
{
    // A path without options, or with an object of another class, leaves the mediator as it was.
    if (!repo->HasOptions(path))
        return;
    if (auto* options = dynamic_cast<TViewsMediatorOptions*>(repo->FindObject(path)))
        mediator->SetOptions(options);
}

}  // namespace

IPtr<ITvViewGroupMediator> TRvAppMediator::PrepareEditorsMediator(const QString& documentId,
                                                                  TAbstractViewService* scroller)
{
    auto* m = new TViewsMediator;
    IPtr<ITvViewGroupMediator> mediator(m);
    mediator->ServiceAdd(new TInputLineService);
    if (scroller)
        mediator->ServiceAdd(scroller);
    IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>();
    if (!repo)
        return mediator;
    // Must stay ahead of the kind's options, which are meant to be applied on top of the global
    // ones.
    ApplyOptions(mediator.get(), repo.get(), RV_OBSLUGA_ZDARZEN_PATH + QStringLiteral("\\Globalne"));
    if (documentId.trimmed().isEmpty())
        return mediator;
    ApplyOptions(mediator.get(), repo.get(), QStringLiteral("%1\\%2").arg(RV_OBSLUGA_ZDARZEN_PATH, documentId));
    return mediator;
}
