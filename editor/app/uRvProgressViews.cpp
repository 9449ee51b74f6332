#include "editor/app/uRvProgressViews.h"

#include "textui/App.h"

using namespace tv;

TRvProgress::TRvProgress() : FProcesForm(new TProces(QString(), QString()))
{
    FProcesForm->Hide();
    if (DeskTop)
        DeskTop->Insert(FProcesForm);
}

TRvProgress::~TRvProgress()
{
    FProcesForm->Free();
}

void TRvProgress::SetCurr(int value)
{
    if (value == FCurr)
        return;
    FProcesForm->SetPosition(value, FMax);
    FCurr = value;
}

void TRvProgress::SetMax(int value)
{
    if (value == FMax)
        return;
    FProcesForm->SetPosition(FCurr, value);
    FMax = value;
}

void TRvProgress::SetInfoText(const QString& value)
{
    if (value == FInfoText)
        return;
    FProcesForm->Message->SetText(value);
    FInfoText = value;
}

void TRvProgress::SetTitle(const QString& value)
{
    if (value == FTitle)
        return;
    FProcesForm->SetTitle(value);
    FTitle = value;
    FProcesForm->DrawView();
}

void TRvProgress::Hide()
{
    FProcesForm->Hide();
}

void TRvProgress::Show()
{
    FProcesForm->Show();
}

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
