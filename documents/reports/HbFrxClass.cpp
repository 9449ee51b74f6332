/*
 * Draws two report views that extend the standard memo and shape, and registers them with the
 * report engine together with their text-valued properties. The memo works out a horizontal scale
 * from its text and box, lays the text out in a box resized by the inverse of that scale, then
 * lets a canvas transform bring it back to size. The shape draws its own polygon when its triangle
 * does not point up. Both temporarily change their own geometry fields while drawing, because the
 * drawing code reads the size from them.
 */
#include "documents/reports/HbFrxClass.h"

#include "platform/report/DrawText.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <mutex>

void THbFrxMemoView::SetScaleHorizontalAuto(bool value)
{
    ScaleHorizontalAuto = value;
    // Turning scaling off leaves both flags off; earlier settings are not brought back.
    if (value) {
        AutoWidth = false;
        WordWrap = false;
    }
}

void THbFrxMemoView::SetWordWrap(bool value)
{
    TfrxMemoView::SetWordWrap(value);
    if (value)
        ScaleHorizontalAuto = false;
}

void THbFrxMemoView::SetAutoWidth(bool value)
{
    TfrxMemoView::SetAutoWidth(value);
    if (value)
        ScaleHorizontalAuto = false;
}

// Divides the room inside the gaps by the measured text width. With 96 available, a text 120 wide
// gives 80 percent, while one 60 wide gives 160, which the default maximum cuts to 100. At any
// rotation other than the four handled, the old scale stays and is only capped.
void THbFrxMemoView::CalcScaleHorizontalAuto()
{
    if (!ScaleHorizontalAuto)
        return;
    const double t = CalcTextWidth(frxDrawText());
    // Empty text has no width to divide by.
    if (t <= 0) {
        ScaleHorizontal = 100;
    } else if (Rotation == 0 || Rotation == 180) {
        ScaleHorizontal = (Width - HorizontalGaps()) * 100 / t;
    } else if (Rotation == 90 || Rotation == 270) {
        ScaleHorizontal = (Height - VerticalGaps()) * 100 / t;
    }
    ScaleHorizontal = std::min(ScaleHorizontalAutoMax, ScaleHorizontal);
}

double THbFrxMemoView::CalcHeight()
{
    TfrxDrawText& dt = frxDrawText();
    // The text drawer is shared, so it stays locked from setup until the lines have been counted.
    std::lock_guard<TfrxDrawText> lock(dt);
    frxSetupMemoText(dt, *this);
    if (AutoWidth) {
        // A box this large keeps the lines from wrapping at the memo's own width.
        dt.SetDimensions({0, 0, 10000, 10000});
    } else {
        TRectD rect = frxMemoTextRect(*this);
        CalcScaleHorizontalAuto();
        frxSetupMemoText(dt, *this);   // measuring the width above replaced the settings
        // Wrapping is counted at unscaled text size, so the rectangle grows by the inverse scale:
        // 96 wide at 80 percent becomes 120. A scale of zero or less would make the division
        // meaningless and is passed over.
        if (ScaleHorizontal != 100 && ScaleHorizontal > 0)
            rect.Right = rect.Left + std::round(rect.Width() * 100 / ScaleHorizontal);
        dt.SetDimensions(rect);
    }
    const double lines = double(dt.WrappedLines().size());
    return std::round(lines * dt.LineHeight() + VerticalGaps());
}

void THbFrxMemoView::Draw(QPainter& canvas, double sx, double sy, double ox, double oy)
{
    if (ScaleHorizontal == 100 && !ScaleHorizontalAuto) {
        TfrxMemoView::Draw(canvas, sx, sy, ox, oy);
        return;
    }
    const int r = Rotation;
    if (r != 0 && r != 90 && r != 180 && r != 270)
        throw EfrxReportError(QStringLiteral("Rotation different than: 0, 90, 180, 270 not supported."));
    // Recomputed at each drawing, so the scale follows the current text and box.
    CalcScaleHorizontalAuto();
    const double s = ScaleHorizontal;
    // A box narrower than its gaps gives a negative automatic scale; nothing is drawn then.
    if (s <= 0)
        return;
    // the memo drawn widened (or narrowed) by 100 / s without gaps, then
    // squeezed back into its box along the text
    const double savedWidth = Width, savedHeight = Height, savedGapX = GapX, savedGapY = GapY;
    // The destructor puts the geometry back on every way out, including an exception from the base
    // drawing.
    struct Restore {
        THbFrxMemoView& m;
        double w, h, gx, gy;
        ~Restore()
        {
            m.Width = w;
            m.Height = h;
            m.GapX = gx;
            m.GapY = gy;
        }
    } restore{*this, savedWidth, savedHeight, savedGapX, savedGapY};
    const bool along = r == 0 || r == 180;
    double shiftX = 0, shiftY = 0;
    // A width of 100 at 80 percent is drawn as 125 and squeezed back to 100. The gaps would be
    // scaled too, so they are zeroed below and replaced by a shift: away from the aligned edge, or
    // none when centred.
    if (along) {
        Width = Width * 100 / s;
        shiftX = HAlign == haRight ? -savedGapX : HAlign == haCenter ? 0 : savedGapX;
        shiftY = VAlign == vaBottom ? -savedGapY : VAlign == vaCenter ? 0 : savedGapY;
    } else {
        // In turned text the line runs along the height, so the horizontal alignment decides the
        // vertical shift and the other way round.
        Height = Height * 100 / s;
        shiftY = HAlign == haRight ? -savedGapY : HAlign == haCenter ? 0 : savedGapY;
        shiftX = VAlign == vaBottom ? -savedGapX : VAlign == vaCenter ? 0 : savedGapX;
    }
    GapX = GapY = 0;
    canvas.save();
    const double x0 = AbsLeft * sx + ox, y0 = AbsTop * sy + oy;
    // Scaling works about the canvas origin, so the memo's corner is moved there first and back
    // afterwards. A point x ends at x0 + shift + (x - x0) * s / 100, which keeps the corner in
    // place apart from the shift.
    canvas.translate(x0 + std::round(shiftX * sx), y0 + std::round(shiftY * sy));
    if (along)
        canvas.scale(s / 100, 1);
    else
        canvas.scale(1, s / 100);
    canvas.translate(-x0, -y0);
    try {
        TfrxMemoView::Draw(canvas, sx, sy, ox, oy);
    } catch (...) {
        canvas.restore();
        throw;
    }
    canvas.restore();
}

void THbfrxShapeView::Draw(QPainter& canvas, double sx, double sy, double ox, double oy)
{
    if (Shape != skTriangle || TriangleDirection == akTop) {
        TfrxShapeView::Draw(canvas, sx, sy, ox, oy);
        return;
    }
    // Reads the geometry from the members at each call, which lets the double frame reuse it with
    // changed values.
    auto drawOnce = [&] {
        const double X = std::round(AbsLeft * sx + ox), Y = std::round(AbsTop * sy + oy);
        const double X1 = std::round((AbsLeft + Width) * sx + ox), Y1 = std::round((AbsTop + Height) * sy + oy);
        // Rounded down to an even number so the apex falls on a whole pixel: a width of 15 gives
        // 14, and the apex at 7.
        const double DX = std::floor((X1 - X) / 2) * 2, DY = std::floor((Y1 - Y) / 2) * 2;
        QPolygonF poly;
        switch (TriangleDirection) {
        case akLeft: poly << QPointF(X1, Y1) << QPointF(X1, Y) << QPointF(X, Y + DY / 2); break;
        case akRight: poly << QPointF(X, Y) << QPointF(X, Y1) << QPointF(X1, Y + DY / 2); break;
        default: poly << QPointF(X, Y) << QPointF(X1, Y) << QPointF(X + DX / 2, Y1); break;
        }
        canvas.save();
        QPen pen(frxToQColor(Frame.Color));
        pen.setWidthF(std::max(1.0, Frame.Width * std::min(sx, sy)));
        if (Frame.Color == clNone)
            pen = QPen(Qt::NoPen);
        else if (Frame.Style == fsDash)
            pen.setStyle(Qt::DashLine);
        else if (Frame.Style == fsDot)
            pen.setStyle(Qt::DotLine);
        canvas.setPen(pen);
        if (BrushStyle == bsSolid) {
            canvas.setBrush(Color == clNone ? QBrush(Qt::NoBrush) : QBrush(frxToQColor(Color)));
            canvas.drawPolygon(poly);
        } else {
            // A pattern brush paints only its lines, so the background colour goes down first as a
            // separate polygon.
            if (Color != clNone) {
                canvas.setBrush(frxToQColor(Color));
                canvas.drawPolygon(poly);
            }
            // Indexed by BrushStyle, so the order must follow that enumeration.
            static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,
                                                    Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                    Qt::CrossPattern, Qt::DiagCrossPattern};
            canvas.setBrush(QBrush(frxToQColor(Frame.Color == clNone ? clBlack : Frame.Color), styles[BrushStyle]));
            canvas.drawPolygon(poly);
        }
        canvas.restore();
    };
    if (Frame.Style != fsDouble) {
        drawOnce();
        return;
    }
    // a double frame: the triangle again inside the first
    const double l = AbsLeft, t = AbsTop, w = Width, h = Height, fw = Frame.Width;
    // The inner triangle is inset by multiples of the frame width: with a frame of 1, a 100 by 50
    // box at 0,0 becomes 92 by 44 at 4,4.
    Frame.Style = fsSolid;
    drawOnce();
    AbsLeft += 4 * fw;
    AbsTop += 4 * fw;
    Width -= 8 * fw;
    Height -= 6 * fw;
    drawOnce();
    Frame.Style = fsDouble;
    AbsLeft = l;
    AbsTop = t;
    Width = w;
    Height = h;
}

void RegisterHbFrxClasses()
{
    // The views below name standard views as their parents, so those are registered first.
    frxRegisterStandardViews();
    TfrxViewClass memo;
    memo.ClassName = QStringLiteral("THbFrxMemoView");
    memo.ParentName = QStringLiteral("TfrxMemoView");
    memo.Create = [] { return std::make_unique<THbFrxMemoView>(); };
    auto& M = memo.Properties;
    M.push_back({QStringLiteral("ScaleHorizontal"),
                 [](const TfrxView& v) { return frxFloatToString(static_cast<const THbFrxMemoView&>(v).ScaleHorizontal); },
                 [](TfrxView& v, const QString& s) {
                     const double d = frxStringToFloat(s);
                     // Zero must be refused because drawing divides by the scale.
                     if (d <= 0 || d > 10000)
                         throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
                     static_cast<THbFrxMemoView&>(v).ScaleHorizontal = d;
                 },
                 [](const TfrxView& v) {
                     // An automatic scale is recomputed from the text, so its current value does
                     // not count as a setting of its own.
                     const auto& m = static_cast<const THbFrxMemoView&>(v);
                     return m.ScaleHorizontal != 100 && !m.ScaleHorizontalAuto;
                 }});
    // Setting goes through the method, so reading True also switches word wrap and automatic width
    // off.
    M.push_back({QStringLiteral("ScaleHorizontalAuto"),
                 [](const TfrxView& v) {
                     return QString(static_cast<const THbFrxMemoView&>(v).ScaleHorizontalAuto ? "True" : "False");
                 },
                 [](TfrxView& v, const QString& s) { static_cast<THbFrxMemoView&>(v).SetScaleHorizontalAuto(frxStringToBool(s)); },
                 [](const TfrxView& v) { return static_cast<const THbFrxMemoView&>(v).ScaleHorizontalAuto; }});
    M.push_back({QStringLiteral("ScaleHorizontalAutoMax"),
                 [](const TfrxView& v) { return frxFloatToString(static_cast<const THbFrxMemoView&>(v).ScaleHorizontalAutoMax); },
                 [](TfrxView& v, const QString& s) {
                     const double d = frxStringToFloat(s);
                     if (d <= 0 || d > 10000)
                         throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
                     static_cast<THbFrxMemoView&>(v).ScaleHorizontalAutoMax = d;
                 },
                 [](const TfrxView& v) { return static_cast<const THbFrxMemoView&>(v).ScaleHorizontalAutoMax != 100; }});
    frxRegisterViewClass(std::move(memo));

    TfrxViewClass shape;
    shape.ClassName = QStringLiteral("THbfrxShapeView");
    shape.ParentName = QStringLiteral("TfrxShapeView");
    shape.Create = [] { return std::make_unique<THbfrxShapeView>(); };
    // Indexed by TAnchorKind in both directions, so the order must match the enumeration.
    static const char* const names[] = {"akLeft", "akTop", "akRight", "akBottom"};
    shape.Properties.push_back(
        {QStringLiteral("TriangleDirection"),
         [](const TfrxView& v) { return QString::fromLatin1(names[static_cast<const THbfrxShapeView&>(v).TriangleDirection]); },
         [](TfrxView& v, const QString& s) {
             // Blanks around the name and letter case are ignored; an unknown name raises an
             // error.
             for (int i = 0; i < 4; ++i)
                 if (s.trimmed().compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
                     static_cast<THbfrxShapeView&>(v).TriangleDirection = TAnchorKind(i);
                     return;
                 }
             throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
         },
         nullptr});
    frxRegisterViewClass(std::move(shape));
}

// Removes only these two classes; the standard views registered alongside them stay.
void UnregisterHbFrxClasses()
{
    frxUnregisterViewClass(QStringLiteral("THbFrxMemoView"));
    frxUnregisterViewClass(QStringLiteral("THbfrxShapeView"));
}
