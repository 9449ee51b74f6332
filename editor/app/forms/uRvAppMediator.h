#pragma once
// The controls mediator of a form view: the views mediator with the
// input-line service and the form's scroller service, configured by the
// global event handling of the repository and then by the document kind's.

#include "textui/ViewsMediator.h"

inline const QString RV_OBSLUGA_ZDARZEN_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Obsługa zdarzeń");

class TAbstractViewService;

struct TRvAppMediator {
    // The mediator of a form of the document kind; `scroller` (owned by the
    // mediator from now on) is the form's mask-view service.
    static IPtr<ITvViewGroupMediator> PrepareEditorsMediator(const QString& documentId,
                                                             TAbstractViewService* scroller);
};
