#pragma once
// The editor's progress displays: a progress window on the desktop, an
// adapter over a wizard page's bar and status text, and a display that
// shows nothing.
//
// Ownership: TRvProgress owns its window (inserted into the desktop, freed
// with the display); the wizard adapter borrows the page's views, which
// belong to the wizard dialog.

#include "editor/model/uRvKreatorPostep.h"
#include "editor/model/uRvProgress.h"
#include "framework/HbBoundObject.h"
#include "textui/SpeedBar.h"

struct IProgressNull : virtual IProgress {
    HB_INTERFACE_NAMED(IProgressNull)
};

class TRvProgress : public TInterfacedObject, public virtual IProgressView {
    HB_CLASS(TRvProgress, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // The window is made hidden and inserted into the desktop (when there is one).
    TRvProgress();
    ~TRvProgress() override;
    int GetCurr() override { return FCurr; }
    QString GetInfoText() override { return FInfoText; }
    int GetMax() override { return FMax; }
    int GetStep() override { return FStep; }
    QString GetTitle() override { return FTitle; }
    void SetCurr(int value) override;
    void SetInfoText(const QString& value) override;
    void SetMax(int value) override;
    void SetStep(int value) override { FStep = value; }
    void SetTitle(const QString& value) override;
    void NextStep() override { SetCurr(FCurr + FStep); }
    void Hide() override;
    void Show() override;
    tv::TProces* Form() const { return FProcesForm; }

private:
    tv::TProces* FProcesForm = nullptr;
    int FCurr = 0;
    int FMax = 0;
    int FStep = 1;
    QString FTitle;
    QString FInfoText;
};

class TRvProgressNull : public TNullProgress, public virtual IProgressNull {
    HB_CLASS(TRvProgressNull, TNullProgress)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TNullProgress::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TNullProgress::_AddRef(); }
    int32_t _Release() override { return TNullProgress::_Release(); }
};
