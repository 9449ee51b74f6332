/*
 * Advances a progress while a service call waits and registers the taskbar indicator in the
 * container. The idle process drives whatever progress it holds, a single one or a group that
 * AddProgress builds. PrepareTaskBarListProgress creates one indicator, so the registered
 * singleton and the idle progress work on the same position and total.
 */
#include "framework/ui/binding/HbShellTaskbarListProgress.h"
#include "platform/di/Container.h"

void THbTaskbarListProgressBarBase::SetPosition(uint32_t value)
{
    if (value == FPosition)
        return;
    FPosition = value;
    UpdateProgress();
}

void THbTaskbarListProgressBarBase::SetTotal(uint32_t value)
{
    if (value == FTotal)
        return;
    FTotal = value;
    UpdateProgress();
}

void THbTaskbarListProgressBarBase::NextStep()
{
    FPosition += FStep;
    UpdateProgress();
}

void THbTaskbarListProgressBarBase::Start()
{
    SetStatus(tlpsIndeterminate);
    SetPosition(0);
}

THbServiceCallIdleProcess::THbServiceCallIdleProcess(const IPtr<IHbProgress>& taskBarProgress) : FProgress(taskBarProgress) {}

void THbServiceCallIdleProcess::IdleProcess(int elapsedMs, bool& breakCall)
{
    (void)breakCall;
    if (!FProgress)
        return;
    // 0 marks the beginning of the call and -1 its end; other values are ticks in between. The
    // beginning must come first, as it sets the range and restarts the counters.
    if (elapsedMs == 0) {
        FProgress->SetTotal(200);
        FProgress->SetPosition(0);
        FProgress->SetStep(1);
        FCallCount = 0;
        FProgressTreshold = 1;
    } else if (elapsedMs == -1) {
        FProgress->SetPosition(FProgress->GetTotal());
    } else {
        ++FCallCount;
        if (FCallCount < FProgressTreshold)
            return;
        // With a total of 200 and a step of 1 the ticks stop at 195, so the bar looks full only
        // when the end call sets it to the total.
        if (FProgress->GetPosition() <= 194) {
            FProgress->NextStep();
            FProgressTreshold += FCallCount / 2;
            FCallCount = 0;
        }
    }
}

void THbServiceCallIdleProcess::AddProgress(const IPtr<IHbProgress>& progress)
{
    IPtr<IHbGroup<IPtr<IHbProgress>>> group;
    // A held group takes the new member itself, which avoids nesting groups; otherwise the held
    // progress and the new one are wrapped in a new group.
    if (FProgress && Supports<IHbGroup<IPtr<IHbProgress>>>(FProgress, &group)) {
        group->Add(progress);
        return;
    }
    QList<IPtr<IHbProgress>> items;
    if (FProgress)
        items.append(FProgress);
    items.append(progress);
    FProgress = IPtr<IHbProgress>(new THbProgressGroup(items));
}

void PrepareTaskBarListProgress()
{
    if (DesignMode)
        return;
    TContainer& c = GlobalContainer();
    IPtr<IHbTaskbarListProgressBar> bar(new THbTaskbarListProgressBarStub);
    c.RegisterInstance<IHbTaskbarListProgressBar>(bar);
    // The captured pointer keeps the indicator alive as long as the factory exists.
    c.RegisterFactory<IHbTaskBarServiceCallIdleProgress>([bar] {
        return IPtr<IHbTaskBarServiceCallIdleProgress>(new THbServiceCallIdleProcess(IPtr<IHbProgress>(bar.get())));
    });
}
