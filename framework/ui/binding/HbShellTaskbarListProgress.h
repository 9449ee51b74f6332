/*
 * Splits progress into an indicator, which stores position, total, step and status, and an idle
 * process, which forwards progress calls to another progress. A service call reports its waiting
 * time to the idle process, and the resulting steps land in the progress it holds. The indicator's
 * base class does the bookkeeping and leaves drawing to a subclass through UpdateProgress.
 */
#pragma once
// Progress on the program's taskbar button, and the idle progress that keeps
// it moving while a service call waits. The desktops this runs on offer no
// taskbar progress interface, so the stub indicator is what gets registered.

#include "framework/HbProcesses.h"

enum THbTaskbarListProgressBarStatus { tlpsNoProgress, tlpsIndeterminate, tlpsNormal, tlpsError, tlpsPaused };

struct IHbTaskbarListProgressBar : virtual IHbProgress {
    HB_INTERFACE(IHbTaskbarListProgressBar, "{4203FB7D-AF4A-4A82-9255-D398D9D7ABE1}")
    virtual quintptr GetHandle() = 0;
    virtual THbTaskbarListProgressBarStatus GetStatus() = 0;
    virtual void SetHandle(quintptr handle) = 0;
    virtual void SetStatus(THbTaskbarListProgressBarStatus status) = 0;
};

struct IHbServiceCallIdleProcess : virtual IInterface {
    // Elapsed time doubles as a signal in the implementation below: 0 begins a call, -1 ends it.
    // That implementation leaves breakCall untouched, so it does not interrupt the call.
    HB_INTERFACE(IHbServiceCallIdleProcess, "{5E0DCFE1-4627-45F8-BC0B-A75ECE4CBF55}")
    virtual void IdleProcess(int elapsedMs, bool& breakCall) = 0;
};

// Joins both roles, so one object can serve a service call as its idle handler and also be used as
// a progress.
struct IHbTaskBarServiceCallIdleProgress : virtual IHbServiceCallIdleProcess, virtual IHbProgress {
    HB_INTERFACE(IHbTaskBarServiceCallIdleProgress, "{9A5EA6F9-2E20-4432-89A1-D259E239E35E}")
    virtual void AddProgress(const IPtr<IHbProgress>& progress) = 0;
};

// SetPosition and SetTotal call UpdateProgress only when the value changes, NextStep on each call.
// SetStatus and SetStep just store, so a subclass that shows the status has to override SetStatus
// as well.
class THbTaskbarListProgressBarBase : public TInterfacedObject, public virtual IHbTaskbarListProgressBar {
    HB_CLASS(THbTaskbarListProgressBarBase, TInterfacedObject)
public:
    THbTaskbarListProgressBarBase() = default;
    // Interface queries and reference counting go to TInterfacedObject, so pointers to either base
    // work on the same count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Error() override { SetStatus(tlpsError); }
    uint32_t GetPosition() override { return FPosition; }
    uint32_t GetStep() override { return FStep; }
    uint32_t GetTotal() override { return FTotal; }
    void SetInfo(const QString&) override {}
    // The text is dropped, and the object returns itself so that calls can be chained. The
    // returned pointer counts as a reference, so the object belongs on the heap under an IPtr.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t value) override;
    void SetStep(uint32_t value) override { FStep = value; }
    void SetTotal(uint32_t value) override;
    void NextStep() override;
    void Start() override;
    void Stop() override { SetStatus(tlpsNoProgress); }
    quintptr GetHandle() override { return FHandle; }
    THbTaskbarListProgressBarStatus GetStatus() override { return FStatus; }
    void SetHandle(quintptr handle) override { FHandle = handle; }
    void SetStatus(THbTaskbarListProgressBarStatus status) override { FStatus = status; }

protected:
    // Called after the fields have taken their new values, so an override can read them through
    // the getters.
    virtual void UpdateProgress() = 0;

private:
    quintptr FHandle = 0;
    uint32_t FPosition = 0;
    THbTaskbarListProgressBarStatus FStatus = tlpsNoProgress;
    uint32_t FStep = 1;
    uint32_t FTotal = 0;
};

// Keeps the full state but draws nothing; callers can read back what they set and need no special
// case for a desktop without an indicator.
class THbTaskbarListProgressBarStub : public THbTaskbarListProgressBarBase {
    HB_CLASS(THbTaskbarListProgressBarStub, THbTaskbarListProgressBarBase)
protected:
    void UpdateProgress() override {}
};

// IdleProcess does nothing without a held progress, but the forwarding calls use it directly. Pass
// one to the constructor or to AddProgress before calling them.
class THbServiceCallIdleProcess : public TInterfacedObject, public virtual IHbTaskBarServiceCallIdleProgress {
    HB_CLASS(THbServiceCallIdleProcess, TInterfacedObject)
public:
    explicit THbServiceCallIdleProcess(const IPtr<IHbProgress>& taskBarProgress);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void IdleProcess(int elapsedMs, bool& breakCall) override;
    void AddProgress(const IPtr<IHbProgress>& progress) override;
    IPtr<IHbProgress> TaskBarProgress() const { return FProgress; }

    // The current progress answers the progress calls.
    void Error() override { FProgress->Error(); }
    uint32_t GetPosition() override { return FProgress->GetPosition(); }
    uint32_t GetStep() override { return FProgress->GetStep(); }
    uint32_t GetTotal() override { return FProgress->GetTotal(); }
    void SetInfo(const QString& t) override { FProgress->SetInfo(t); }
    // Returns this object and not the held progress, so chained calls still reach the right target
    // after AddProgress has replaced it with a group.
    IPtr<IHbProgress> SetTitle(const QString& t) override { FProgress->SetTitle(t); return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t v) override { FProgress->SetPosition(v); }
    void SetStep(uint32_t v) override { FProgress->SetStep(v); }
    void SetTotal(uint32_t v) override { FProgress->SetTotal(v); }
    void NextStep() override { FProgress->NextStep(); }
    void Start() override { FProgress->Start(); }
    void Stop() override { FProgress->Stop(); }

private:
    IPtr<IHbProgress> FProgress;
    // Ticks since the last step, restarted when a call begins.
    int FCallCount = 0;
    int FProgressTreshold = 0;
};

// Container registrations: the taskbar indicator (the stub here) as the
// singleton IHbTaskbarListProgressBar, the idle progress over it.
void PrepareTaskBarListProgress();
