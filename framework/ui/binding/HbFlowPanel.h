#pragma once
// A panel that lays its children out in rows or columns, in the order of its
// flow style, and that can grow to hold what it lays out.
//
// Ownership: the panel owns nothing beyond what Qt's parent chain gives it;
// its lock counter is its own.

#include "framework/HbClasses.h"
#include <QMargins>
#include <QWidget>
#include <memory>

enum TFlowStyle {
    fsLeftRightTopBottom,
    fsRightLeftTopBottom,
    fsLeftRightBottomTop,
    fsRightLeftBottomTop,
    fsTopBottomLeftRight,
    fsBottomTopLeftRight,
    fsTopBottomRightLeft,
    fsBottomTopRightLeft
};

// Lays the children out one after another in the order they were added,
// starting a new row (column) when the next one does not fit. A child that
// aligns with margins keeps them free around itself (SetControlMargins).
class TFlowPanel : public QWidget {
public:
    explicit TFlowPanel(QWidget* parent = nullptr);

    TFlowStyle FlowStyle() const { return FFlowStyle; }
    void SetFlowStyle(TFlowStyle v);
    bool AutoWrap() const { return FAutoWrap; }
    void SetAutoWrap(bool v);
    // Rows fill from one side to the other, the panel growing in height.
    bool FillsRows() const;
    // Places the children now (otherwise done on resize and child changes).
    void ArrangeControls();

    // The margins a child keeps free around itself in the flow.
    static void SetControlMargins(QWidget* control, const QMargins& margins);
    static bool AlignWithMargins(const QWidget* control);
    static QMargins ControlMargins(const QWidget* control);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QList<QWidget*> FlowControls() const;

private:
    void RequestArrange();
    TFlowStyle FFlowStyle = fsLeftRightTopBottom;
    bool FAutoWrap = true;
    bool FArranging = false;
    bool FArrangePosted = false;
};

enum TAutoScaleKind { askNone, askWhenToSmall, askAllControls };

class THbFlowPanel : public TFlowPanel {
public:
    explicit THbFlowPanel(QWidget* parent = nullptr);

    TAutoScaleKind AutoScale() const { return FAutoScale; }
    // A new value scales the panel at once.
    void SetAutoScale(TAutoScaleKind v);
    // Rows: the largest bottom edge of the children (plus the bottom margin
    // of those aligned with margins); columns: the largest right edge. 0 without
    // children.
    int ContentExtent() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Scale();
    TAutoScaleKind FAutoScale = askNone;
    std::unique_ptr<THbLockCounter> FAutoScaleLock;
    bool FScalePosted = false;
};
