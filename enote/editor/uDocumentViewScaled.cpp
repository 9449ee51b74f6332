/*
 * Keeps the zoom scale and tells its listeners in a fixed order: the new scale is stored, the
 * update procedure gets the old one, then the callback hears of it.
 */
#include "enote/editor/uDocumentViewScaled.h"
#include "platform/rtl/Exceptions.h"

TDocumentViewScaled::TDocumentViewScaled(int AInitialScale, TViewScaleUpdateProc AUpdateViewProc)
    : FZoomScale(AInitialScale), FInitialZoomScale(AInitialScale), FUpdateViewProc(std::move(AUpdateViewProc))
{
    if (AInitialScale <= 0)
        throw EArgumentOutOfRangeException(QStringLiteral("Argument out of range: AInitialScale"));
}

void TDocumentViewScaled::SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue)
{
    if (FZoomChangedCallback.get() == AValue.get())
        return;
    FZoomChangedCallback = AValue;
    if (FZoomChangedCallback)
        FZoomChangedCallback->ZoomChanged();
}

void TDocumentViewScaled::ZoomSetScale(int APercent)
{
    // With an initial scale of 100, asking for 80 gives 100; if 100 is already set, nobody is
    // told.
    const int scale = std::max(APercent, FInitialZoomScale);
    if (scale == FZoomScale)
        return;
    const int old = FZoomScale;
    FZoomScale = scale;
    if (FUpdateViewProc)
        FUpdateViewProc(old);
    if (FZoomChangedCallback)
        FZoomChangedCallback->ZoomChanged();
}
