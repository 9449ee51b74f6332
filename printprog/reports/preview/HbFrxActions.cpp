/*
 * Turns toolbar and menu actions into calls on a bound preview control. Update asks the virtual
 * EnabledByState whether the action makes sense now, and DoExecute then moves the page or changes
 * the zoom. The control itself keeps page and zoom within range, so the actions pass on plain
 * sums.
 */
#include "printprog/reports/preview/HbFrxActions.h"

THbCustomFrxPreviewAction::THbCustomFrxPreviewAction(QObject* parent) : THbAction(parent)
{
    // The work is done in DoExecute, so a missing handler must not grey the action out.
    SetDisableIfNoHandler(false);
}

bool THbCustomFrxPreviewAction::Update()
{
    SetEnabled(EnabledByState());
    return THbAction::Update();
}

THbFrxPreviewFirstPageAction::THbFrxPreviewFirstPageAction(QObject* parent) : THbCustomFrxPreviewAction(parent)
{
    setText(QStringLiteral("Pierwsza strona"));
    setToolTip(QStringLiteral("Przejście do pierwszej strony raportu"));
}

// HasPages comes first because it also proves that the control is set.
bool THbFrxPreviewFirstPageAction::EnabledByState() const { return HasPages() && Preview()->PageNo() > 1; }

bool THbFrxPreviewFirstPageAction::DoExecute()
{
    // The control may have been destroyed since the last update; the call then does nothing but
    // still counts as handled.
    if (Preview())
        Preview()->First();
    return true;
}

THbFrxPreviewPriorPageAction::THbFrxPreviewPriorPageAction(QObject* parent) : THbCustomFrxPreviewAction(parent)
{
    setText(QStringLiteral("Poprzednia strona"));
    setToolTip(QStringLiteral("Przejście do poprzedniej strony raportu"));
}

bool THbFrxPreviewPriorPageAction::EnabledByState() const { return HasPages() && Preview()->PageNo() > 1; }

bool THbFrxPreviewPriorPageAction::DoExecute()
{
    // SetPageNo clamps: from page 1 this asks for 0 and stays on 1.
    if (Preview())
        Preview()->SetPageNo(Preview()->PageNo() - 1);
    return true;
}

THbFrxPreviewNextPageAction::THbFrxPreviewNextPageAction(QObject* parent) : THbCustomFrxPreviewAction(parent)
{
    setText(QStringLiteral("Następna strona"));
    setToolTip(QStringLiteral("Przejście do następnej strony raportu"));
}

bool THbFrxPreviewNextPageAction::EnabledByState() const
{
    // On page 5 of 5 the test fails and the action is disabled.
    return HasPages() && Preview()->PageNo() < Preview()->PageCount();
}

bool THbFrxPreviewNextPageAction::DoExecute()
{
    if (Preview())
        Preview()->SetPageNo(Preview()->PageNo() + 1);
    return true;
}

THbFrxPreviewLastPageAction::THbFrxPreviewLastPageAction(QObject* parent) : THbCustomFrxPreviewAction(parent)
{
    setText(QStringLiteral("Ostatnia strona"));
    setToolTip(QStringLiteral("Przejście do ostatniej strony raportu"));
}

bool THbFrxPreviewLastPageAction::EnabledByState() const
{
    return HasPages() && Preview()->PageNo() < Preview()->PageCount();
}

bool THbFrxPreviewLastPageAction::DoExecute()
{
    if (Preview())
        Preview()->Last();
    return true;
}

THbFrxPreviewZoomAction::THbFrxPreviewZoomAction(QObject* parent) : THbCustomFrxPreviewAction(parent)
{
    // Goes through the setter to get the caption and hint as well as the step.
    SetZoomScale(25);
}

// The sign picks the caption, so one class serves for both buttons.
void THbFrxPreviewZoomAction::SetZoomScale(int AValue)
{
    FZoomScale = AValue;
    if (AValue <= 0) {
        setText(QStringLiteral("Pomniejsz"));
        setToolTip(QStringLiteral("Pomniejszenie podglądu raportu"));
    } else {
        setText(QStringLiteral("Powiększ"));
        setToolTip(QStringLiteral("Powiększenie podglądu raportu"));
    }
}

bool THbFrxPreviewZoomAction::DoExecute()
{
    // The step is added, not multiplied: 25 takes zoom 1.0 to 1.25, and -25 takes it to 0.75.
    // SetZoom also ends a fit mode.
    if (Preview())
        Preview()->SetZoom(Preview()->Zoom() + FZoomScale / 100.0);
    return THbCustomFrxPreviewAction::DoExecute();
}
