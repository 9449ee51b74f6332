#pragma once
// The system's own report views: a memo whose text is squeezed or stretched
// horizontally to fit its box, and a shape whose triangle points any way.

#include "platform/report/ReportViews.h"

class THbFrxMemoView : public TfrxMemoView {
public:
    const char* ClassName() const override { return "THbFrxMemoView"; }
    double ScaleHorizontal = 100;        // percent
    bool ScaleHorizontalAuto = false;
    double ScaleHorizontalAutoMax = 100; // percent
};

enum TAnchorKind { akLeft, akTop, akRight, akBottom };

class THbfrxShapeView : public TfrxShapeView {
public:
    const char* ClassName() const override { return "THbfrxShapeView"; }
    TAnchorKind TriangleDirection = akTop;
};
