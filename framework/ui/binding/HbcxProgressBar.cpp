/*
 * Shows progress on a QProgressBar while saving repaints: small steps are summed up and shown once
 * they exceed a threshold. SetTotal derives that threshold from the range and the bar's width, so
 * it should come before the first NextStep. Repainting is immediate, so the bar moves even while
 * the event loop is kept waiting.
 */
#include "framework/ui/binding/HbcxProgressBar.h"
#include <QProgressBar>

THbcxProgressBarAdapter::THbcxProgressBarAdapter(QProgressBar* bar) : FBar(bar) {}

uint32_t THbcxProgressBarAdapter::GetPosition()
{
    // A bar with no value yet can report -1, which would turn into a huge unsigned number.
    return FBar ? uint32_t(std::max(FBar->value(), 0)) : 0;
}

uint32_t THbcxProgressBarAdapter::GetTotal()
{
    return FBar ? uint32_t(FBar->maximum() - FBar->minimum()) : 0;
}

IPtr<IHbProgress> THbcxProgressBarAdapter::SetTitle(const QString& text)
{
    if (FBar && FBar->toolTip().isEmpty())
        FBar->setToolTip(text);
    return IPtr<IHbProgress>(this);
}

void THbcxProgressBarAdapter::SetPosition(uint32_t value)
{
    if (!FBar)
        return;
    FBar->setValue(int(std::min<uint32_t>(value, uint32_t(FBar->maximum()))));
    FStepValue = 0;
    FBar->repaint();
}

void THbcxProgressBarAdapter::SetTotal(uint32_t value)
{
    if (!FBar)
        return;
    const int total = int(std::min<uint32_t>(value, 0x7FFFFFFF));
    FBar->setRange(0, total);
    FBar->repaint();
    const int w = FBar->width();
    // A total of 1000 on a bar 200 pixels wide gives 10, so with a step of 1 the bar moves on the
    // 11th call, by 11. The product is taken in 64 bits because twice a large total overflows an
    // int. A later resize does not change the threshold until SetTotal runs again.
    FBarTreshold = w > 0 ? int(2LL * total / w) : 0;
}

void THbcxProgressBarAdapter::NextStep()
{
    if (!FBar)
        return;
    FStepValue += FStep;
    if (FStepValue > FBarTreshold) {
        // A bar that was never given a value reports minimum - 1; it counts as its minimum.
        const int from = std::max(FBar->value(), FBar->minimum());
        FBar->setValue(std::min(from + FStepValue, FBar->maximum()));
        FStepValue = 0;
        FBar->repaint();
    }
}

IPtr<IHbProgress> CreatecxProgressBarAdapter(QProgressBar* bar)
{
    return IPtr<IHbProgress>(new THbcxProgressBarAdapter(bar));
}
