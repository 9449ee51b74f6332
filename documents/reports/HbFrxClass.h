#pragma once
// The system's own report views: a memo whose text is squeezed or stretched
// horizontally to fit its box, and a shape whose triangle points any way.

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportViews.h"

class THbFrxMemoView : public TfrxMemoView {
public:
    const char* ClassName() const override { return "THbFrxMemoView"; }
    FRX_VIEW_CLONE(THbFrxMemoView)
    double ScaleHorizontal = 100;        // percent
    bool ScaleHorizontalAuto = false;
    double ScaleHorizontalAutoMax = 100; // percent

    // The three ways of fitting text exclude one another: automatic scaling
    // switches automatic width and word wrap off, and they switch it off.
    void SetScaleHorizontalAuto(bool value);
    void SetWordWrap(bool value) override;
    void SetAutoWidth(bool value) override;

    // With ScaleHorizontalAuto: sets ScaleHorizontal so the text fills the
    // available width (height when turned 90 or 270 degrees), at most
    // ScaleHorizontalAutoMax percent.
    void CalcScaleHorizontalAuto();
    double CalcHeight() override;
    // Raises "Rotation different than: 0, 90, 180, 270 not supported." for a
    // scaled memo turned another way.
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

enum TAnchorKind { akLeft, akTop, akRight, akBottom };

class THbfrxShapeView : public TfrxShapeView {
public:
    const char* ClassName() const override { return "THbfrxShapeView"; }
    FRX_VIEW_CLONE(THbfrxShapeView)
    TAnchorKind TriangleDirection = akTop;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

// Registers the two views with the report engine (templates can then hold
// them) and unregisters them.
void RegisterHbFrxClasses();
void UnregisterHbFrxClasses();
