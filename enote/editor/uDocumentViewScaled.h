#pragma once
// The zoom of an editable document's window: a scale in per cent that never
// goes below the scale the window starts with, an update procedure the
// window runs with the previous scale, and the main window's callback told
// after every change. No widgets: the host window applies the scale.
//
// Ownership: reference counted; the host holds it. The update procedure is
// the host's and must not outlive it (the host clears it when it goes).

#include "documents/contract/uDocumentUIIntf.h"
#include <functional>

// Called with the scale before the change.
using TViewScaleUpdateProc = std::function<void(int AOldScale)>;

class TDocumentViewScaled : public TInterfacedObject, public virtual IDocumentViewScaled {
    HB_CLASS(TDocumentViewScaled, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // AInitialScale <= 0 raises EArgumentOutOfRangeException naming it.
    TDocumentViewScaled(int AInitialScale, TViewScaleUpdateProc AUpdateViewProc);

    IPtr<IPreviewZoomChangedCallBack> GetZoomChangedCallback() override { return FZoomChangedCallback; }
    // A different callback is kept and told at once.
    void SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue) override;
    int GetZoomScale() override { return FZoomScale; }
    // The scale differs from the initial one.
    bool Scaled() override { return FZoomScale != FInitialZoomScale; }
    // Back to the initial scale.
    void ZoomFitToWidth() override { ZoomSetScale(FInitialZoomScale); }
    // At least the initial scale; the same scale changes nothing.
    void ZoomSetScale(int APercent) override;

    int InitialZoomScale() const { return FInitialZoomScale; }
    void SetUpdateViewProc(TViewScaleUpdateProc AProc) { FUpdateViewProc = std::move(AProc); }

private:
    int FZoomScale;
    int FInitialZoomScale;
    IPtr<IPreviewZoomChangedCallBack> FZoomChangedCallback;
    TViewScaleUpdateProc FUpdateViewProc;
};
