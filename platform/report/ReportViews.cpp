#include "platform/report/ReportViews.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

int TFont::Height() const
{
    return -int(std::lround(double(Size) * PixelsPerInch / 72.0));
}

void TfrxFrame::Set(TfrxFrameTypes typ, TColor color, double width, TfrxFrameStyle style)
{
    Typ = typ;
    SetColor(color);
    SetWidth(width);
    SetStyle(style);
}

void TfrxFrame::SetColor(TColor c)
{
    Color = c;
    LeftLine.Color = TopLine.Color = RightLine.Color = BottomLine.Color = c;
}

void TfrxFrame::SetWidth(double w)
{
    Width = w;
    LeftLine.Width = TopLine.Width = RightLine.Width = BottomLine.Width = w;
}

void TfrxFrame::SetStyle(TfrxFrameStyle s)
{
    Style = s;
    LeftLine.Style = TopLine.Style = RightLine.Style = BottomLine.Style = s;
}

TfrxView::~TfrxView() = default;

TRectD TfrxView::GetRealBounds() const
{
    return {AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height};
}

static QColor ToQColor(TColor c)
{
    return QColor(ColorR(c), ColorG(c), ColorB(c));
}

static Qt::BrushStyle ToQtBrush(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

static QRectF ScaledBox(const TfrxView& v, double sx, double sy, double ox, double oy)
{
    return QRectF(v.AbsLeft * sx + ox, v.AbsTop * sy + oy, v.Width * sx, v.Height * sy);
}

void TfrxView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    if (Color == clNone || BrushStyle == bsClear)
        return;
    canvas.fillRect(ScaledBox(*this, scaleX, scaleY, offsetX, offsetY), QBrush(ToQColor(Color), ToQtBrush(BrushStyle)));
}

void TfrxMemoView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    TfrxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    // Text needs the windowing system's font database; without it only the
    // background is painted.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || Text.isEmpty())
        return;
    QString plain = Text;
    if (AllowHTMLTags)
        plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QFont f(Font.Name);
    f.setPixelSize(std::max(1, int(std::lround(-Font.Height() * scaleY))));
    f.setBold(Font.Style & fsBold);
    f.setItalic(Font.Style & fsItalic);
    f.setUnderline(Font.Style & fsUnderline);
    f.setStrikeOut(Font.Style & fsStrikeOut);
    canvas.setFont(f);
    canvas.setPen(ToQColor(Font.Color == clNone ? clBlack : Font.Color));
    QRectF box = ScaledBox(*this, scaleX, scaleY, offsetX, offsetY)
                     .adjusted(GapX * scaleX, GapY * scaleY, -GapX * scaleX, -GapY * scaleY);
    int flags = WordWrap ? Qt::TextWordWrap : 0;
    flags |= HAlign == haRight ? Qt::AlignRight : HAlign == haCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= VAlign == vaBottom ? Qt::AlignBottom : VAlign == vaCenter ? Qt::AlignVCenter : Qt::AlignTop;
    canvas.drawText(box, flags, plain);
}

TRectD TfrxPictureView::GetRealBounds() const
{
    return {AbsLeft - Overhang, AbsTop - Overhang, AbsLeft + Width + Overhang, AbsTop + Height + Overhang};
}

void TfrxPictureView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    TfrxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    if (Picture.isNull())
        return;
    TRectD r = GetRealBounds();
    QRectF target(r.Left * scaleX + offsetX, r.Top * scaleY + offsetY, r.Width() * scaleX, r.Height() * scaleY);
    if (!Stretched)
        target.setSize(QSizeF(Picture.width() * scaleX, Picture.height() * scaleY));
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(target, Picture);
}
