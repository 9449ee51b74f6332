/*
 * Drives a progress window on the desktop and keeps copies of position, maximum, info text and
 * title; setting one of these to the value already held returns before the window is touched.
 */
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
    // The window takes position and maximum in one call, so the other half comes from its kept
    // copy.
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

