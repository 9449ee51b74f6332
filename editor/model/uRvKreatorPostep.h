#pragma once
// A progress over a wizard page's bar and status text.
//
// Ownership: it borrows the page's views, which belong to the wizard
// dialog and must outlive the progress's use.

#include "editor/model/uRvProgress.h"
#include "framework/HbBoundObject.h"
#include "textui/SpeedBar.h"
#include "textui/Controls.h"

class TRvKreatorPostep : public TInterfacedObject, public virtual IProgress {
    HB_CLASS(TRvKreatorPostep, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Either view may be nil.
    TRvKreatorPostep(tv::TProgressBar* progress, tv::TStaticText* status) : FProgress(progress), FStatus(status) {}
    int GetCurr() override { return FProgress ? FProgress->Value : 0; }
    QString GetInfoText() override;
    int GetMax() override { return FProgress ? FProgress->Max : 0; }
    int GetStep() override { return FProgress ? FProgress->ArStep : 0; }
    QString GetTitle() override { return QString(); }
    void SetCurr(int value) override;
    void SetInfoText(const QString& value) override;
    void SetMax(int value) override;
    void SetStep(int value) override;
    void SetTitle(const QString&) override {}
    void NextStep() override;

private:
    tv::TProgressBar* FProgress;
    tv::TStaticText* FStatus;
};
