/*
 * Places child widgets one after another in rows or columns, and can fit the panel's own size to
 * them. Child changes post an arrange event, so several changes lead to one pass, while a resize
 * or a new setting arranges at once. The growing panel measures the arranged children, corrects
 * some resizes immediately and posts a scale event for the rest. Flags mark posted work and a lock
 * counter keeps the panel's own resizes from starting another round.
 */
#include "framework/ui/binding/HbFlowPanel.h"
#include <QChildEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <algorithm>

namespace {
const QEvent::Type ArrangeEvent = QEvent::Type(QEvent::registerEventType());
const QEvent::Type ScaleEvent = QEvent::Type(QEvent::registerEventType());

}  // namespace

// ---------------------------------------------------------------- flow panel

TFlowPanel::TFlowPanel(QWidget* parent) : QWidget(parent) {}

void TFlowPanel::SetFlowStyle(TFlowStyle v)
{
    if (FFlowStyle == v)
        return;
    FFlowStyle = v;
    ArrangeControls();
}

void TFlowPanel::SetAutoWrap(bool v)
{
    if (FAutoWrap == v)
        return;
    FAutoWrap = v;
    ArrangeControls();
}

// Relies on the enum's order: the row styles must come first, with fsRightLeftBottomTop as the
// last of them.
bool TFlowPanel::FillsRows() const
{
    return FFlowStyle <= fsRightLeftBottomTop;
}

void TFlowPanel::SetControlMargins(QWidget* control, const QMargins& margins)
{
    // The margins live in dynamic properties, so any widget can carry them without a special
    // class. ControlMargins ignores them unless the flag is set too.
    control->setProperty("AlignWithMargins", true);
    control->setProperty("Margins", QVariant::fromValue(margins));
    if (auto* p = dynamic_cast<TFlowPanel*>(control->parentWidget()))
        p->ArrangeControls();
}

bool TFlowPanel::AlignWithMargins(const QWidget* control)
{
    return control->property("AlignWithMargins").toBool();
}

QMargins TFlowPanel::ControlMargins(const QWidget* control)
{
    return AlignWithMargins(control) ? control->property("Margins").value<QMargins>() : QMargins();
}

QList<QWidget*> TFlowPanel::FlowControls() const
{
    QList<QWidget*> out;
    // Tests isHidden rather than isVisible, so children of a panel not yet shown still get a
    // place. Explicitly hidden children and separate windows take no room.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            out.append(w);
    return out;
}

void TFlowPanel::ArrangeControls()
{
    if (FArranging)
        return;
    FArranging = true;
    // This pass also answers a posted request; the event still arrives, finds the flag off and
    // does nothing.
    FArrangePosted = false;
    const QRect r = contentsRect();
    const bool rows = FillsRows();
    // Forward along a line (left-right, top-bottom) and forward across lines.
    bool along = true, across = true;
    switch (FFlowStyle) {
    case fsLeftRightTopBottom: break;
    case fsRightLeftTopBottom: along = false; break;
    case fsLeftRightBottomTop: across = false; break;
    case fsRightLeftBottomTop: along = false; across = false; break;
    case fsTopBottomLeftRight: break;
    case fsBottomTopLeftRight: along = false; break;
    case fsTopBottomRightLeft: across = false; break;
    case fsBottomTopRightLeft: along = false; across = false; break;
    }
    // Coordinates along and across a line, in the panel's own orientation.
    const int alongStart = rows ? (along ? r.left() : r.left() + r.width()) : (along ? r.top() : r.top() + r.height());
    const int alongLimit = rows ? r.width() : r.height();
    int acrossPos = rows ? (across ? r.top() : r.top() + r.height()) : (across ? r.left() : r.left() + r.width());
    int pos = alongStart;
    int used = 0;       // length taken in the current line
    int lineDepth = 0;  // the thickest control of the current line
    for (QWidget* c : FlowControls()) {
        const QMargins m = ControlMargins(c);
        const int outerW = c->width() + m.left() + m.right();
        const int outerH = c->height() + m.top() + m.bottom();
        const int len = rows ? outerW : outerH;
        const int depth = rows ? outerH : outerW;
        // With a width of 100 and controls of 40, 40 and 30, the third would reach 110 and starts
        // a new line. A control longer than the whole line stays where it is when the line is
        // empty, so no blank line precedes it.
        if (FAutoWrap && used > 0 && used + len > alongLimit) {
            acrossPos += across ? lineDepth : -lineDepth;
            pos = alongStart;
            used = 0;
            lineDepth = 0;
        }
        // In a reversed direction pos is the far edge: from 100, a control of length 30 starts at
        // 70, and the next one ends there.
        const int a0 = along ? pos : pos - len;     // outer start along the line
        const int c0 = across ? acrossPos : acrossPos - depth;  // outer start across
        const int x = rows ? a0 : c0;
        const int y = rows ? c0 : a0;
        c->move(x + m.left(), y + m.top());
        pos += along ? len : -len;
        used += len;
        lineDepth = std::max(lineDepth, depth);
    }
    FArranging = false;
}

void TFlowPanel::RequestArrange()
{
    // One posted event serves all requests made before it is handled. The delay also matters for a
    // new child, whose ChildAdded event comes while it is still being constructed.
    if (FArranging || FArrangePosted)
        return;
    FArrangePosted = true;
    QCoreApplication::postEvent(this, new QEvent(ArrangeEvent));
}

void TFlowPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ArrangeControls();
}

bool TFlowPanel::event(QEvent* e)
{
    if (e->type() == ArrangeEvent) {
        if (FArrangePosted)
            ArrangeControls();
        return true;
    }
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved) {
        auto* ce = static_cast<QChildEvent*>(e);
        // The filter lets the panel see the child's later size and visibility changes, which do
        // not reach the parent otherwise.
        if (ce->child()->isWidgetType()) {
            if (e->type() == QEvent::ChildAdded)
                ce->child()->installEventFilter(this);
            else
                ce->child()->removeEventFilter(this);
            RequestArrange();
        }
    } else if (e->type() == QEvent::LayoutRequest) {
        RequestArrange();
    }
    return QWidget::event(e);
}

bool TFlowPanel::eventFilter(QObject* watched, QEvent* e)
{
    // Moves are not watched, because arranging itself moves the children. The result is false so
    // that the child still handles its event.
    if (watched->parent() == this &&
        (e->type() == QEvent::Resize || e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
        RequestArrange();
    return false;
}

// ---------------------------------------------------------------- growing flow panel

THbFlowPanel::THbFlowPanel(QWidget* parent) : TFlowPanel(parent), FAutoScaleLock(std::make_unique<THbLockCounter>()) {}

void THbFlowPanel::SetAutoScale(TAutoScaleKind v)
{
    if (FAutoScale == v)
        return;
    FAutoScale = v;
    Scale();
}

// The far edge of the children including their margin, from their present geometry, so it is right
// only after an arrangement. In rows a control at top 10 with height 20 and bottom margin 5 gives
// 35; without children it is 0.
int THbFlowPanel::ContentExtent() const
{
    const bool rows = FillsRows();
    int extent = 0;
    for (QWidget* c : FlowControls()) {
        const QMargins m = ControlMargins(c);
        const QRect g = c->geometry();
        extent = std::max(extent, rows ? g.top() + g.height() + m.bottom() : g.left() + g.width() + m.right());
    }
    return extent;
}

void THbFlowPanel::Scale()
{
    FScalePosted = false;
    if (FAutoScale == askNone)
        return;
    // While the lock is held, a nested resizeEvent neither corrects the size nor posts another
    // scale; it only lays out the children.
    THbLockScope lock(*FAutoScaleLock);
    const int extent = ContentExtent();
    if (FillsRows()) {
        // For an extent of 80, a height of 60 grows to 80 in either mode, while 100 shrinks to 80
        // only with askAllControls.
        if (FAutoScale == askAllControls || height() < extent)
            resize(width(), extent);
    } else {
        if (FAutoScale == askAllControls || width() < extent)
            resize(extent, height());
    }
}

void THbFlowPanel::resizeEvent(QResizeEvent* e)
{
    const QSize oldSize = e->oldSize();
    const QSize newSize = e->size();
    if (FAutoScale != askNone && FAutoScaleLock->Enabled() && oldSize.isValid() && oldSize != newSize) {
        // Qt has no bounds change to veto beforehand: the size a Delphi-style
        // SetBounds would have taken is set right after.
        QSize want = newSize;
        // Measured before the children are laid out for the new size, so it describes the old
        // arrangement. That is why the corrections below need the other dimension unchanged: a new
        // width can wrap the rows differently.
        const int extent = ContentExtent();
        if (FillsRows()) {
            const bool widthStays = newSize.width() == oldSize.width();
            // With an extent of 80, shrinking the height from 90 to 50 at the same width is
            // corrected to 80.
            if (FAutoScale == askWhenToSmall && widthStays && newSize.height() < extent)
                want.setHeight(extent);
            else if (FAutoScale == askAllControls && widthStays && newSize.height() < oldSize.height() &&
                     oldSize.height() != extent)
                want.setHeight(extent);
        } else {
            const bool heightStays = newSize.height() == oldSize.height();
            if (FAutoScale == askWhenToSmall && heightStays && newSize.width() < extent)
                want.setWidth(extent);
            else if (FAutoScale == askAllControls && heightStays && newSize.width() < oldSize.width())
                want.setWidth(oldSize.width());
        }
        if (want != newSize) {
            THbLockScope lock(*FAutoScaleLock);
            resize(want);
            return;  // the nested resize laid the children out
        }
    }
    TFlowPanel::resizeEvent(e);
    // The children are now arranged for the new size, so the extent can be measured afresh.
    // Posting the scale lets this resize finish first, and the flag limits it to one waiting
    // event.
    if (FAutoScale != askNone && FAutoScaleLock->Enabled() && !FScalePosted) {
        FScalePosted = true;
        QCoreApplication::postEvent(this, new QEvent(ScaleEvent));
    }
}

bool THbFlowPanel::event(QEvent* e)
{
    if (e->type() == ScaleEvent) {
        // A direct call of Scale clears the flag, so the event it overtook has nothing left to do.
        if (FScalePosted && FAutoScaleLock->Enabled())
            Scale();
        FScalePosted = false;
        return true;
    }
    return TFlowPanel::event(e);
}
