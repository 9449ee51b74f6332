/*
 * Passes progress calls on to a wizard page's bar and status text, skipping a view that is nil.
 */
#include "editor/model/uRvKreatorPostep.h"

QString TRvKreatorPostep::GetInfoText()
{
    return FStatus ? FStatus->Text : QString();
}

void TRvKreatorPostep::SetCurr(int value)
{
    if (FProgress)
        FProgress->SetValue(value);
}

void TRvKreatorPostep::SetMax(int value)
{
    if (FProgress)
        FProgress->SetRange(FProgress->Min, value);
}

// Changes only the arrow step, the amount NextStep adds; the page step is passed back unchanged.
void TRvKreatorPostep::SetStep(int value)
{
    if (FProgress)
        FProgress->SetStep(FProgress->PgStep, value);
}

void TRvKreatorPostep::SetInfoText(const QString& value)
{
    if (FStatus)
        FStatus->SetText(value);
}

void TRvKreatorPostep::NextStep()
{
    if (FProgress)
        FProgress->SetValue(FProgress->Value + FProgress->ArStep);
}
