#pragma once
// Progress reports shown on a progress bar of a form, repainted about once
// per two pixels of movement.

#include "framework/HbProcesses.h"
#include <QPointer>

class QProgressBar;

class THbcxProgressBarAdapter : public TInterfacedObject, public virtual IHbProgress {
    HB_CLASS(THbcxProgressBarAdapter, TInterfacedObject)
public:
    // The bar is not owned; once it is freed every call does nothing.
    explicit THbcxProgressBarAdapter(QProgressBar* bar);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Error() override {}
    uint32_t GetPosition() override;
    uint32_t GetStep() override { return uint32_t(FStep); }
    uint32_t GetTotal() override;
    void SetInfo(const QString&) override {}
    IPtr<IHbProgress> SetTitle(const QString& text) override;
    void SetPosition(uint32_t value) override;
    void SetStep(uint32_t value) override { FStep = int(value); }
    void SetTotal(uint32_t value) override;
    void NextStep() override;
    void Start() override {}
    void Stop() override {}

    int BarTreshold() const { return FBarTreshold; }

private:
    QPointer<QProgressBar> FBar;
    int FBarTreshold = 0;
    int FStep = 1;
    int FStepValue = 0;
};

IPtr<IHbProgress> CreatecxProgressBarAdapter(QProgressBar* bar);
