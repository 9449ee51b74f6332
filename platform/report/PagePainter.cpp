/*
 * Draws a prepared page on a painter, and makes pictures by running the same drawing on an image
 * of its own at dpi / 96 of the page's pixels.
 */
#include "platform/report/PagePainter.h"

#include <QPainter>
#include <cmath>

void frxPaintPage(QPainter& canvas, TfrxReportPage& page, double scale, double ox, double oy)
{
    TfrxPainterState state(canvas);
    const TColor paper = page.Color == clNone ? clWhite : page.Color;
    canvas.fillRect(QRectF(ox, oy, page.Width * scale, page.Height * scale), frxToQColor(paper));
    for (const auto& v : page.Objects) {
        if (!v->Printable || !v->Visible)
            continue;
        v->Draw(canvas, scale, scale, ox, oy);
        // shapes and lines draw their outline themselves
        if (!dynamic_cast<TfrxShapeView*>(v.get()) && !dynamic_cast<TfrxLineView*>(v.get()))
            frxDrawFrame(canvas, *v, scale, scale, ox, oy);
    }
}

QImage frxRenderPage(TfrxReportPage& page, double dpi)
{
    const double scale = dpi / 96.0;
    // Rounded up so the last partial pixel is kept, and never below 1 x 1: A4 at 96 dpi is 793.7 x
    // 1122.5 and gives 794 x 1123.
    QImage img(std::max(1, int(std::ceil(page.Width * scale))), std::max(1, int(std::ceil(page.Height * scale))),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    frxPaintPage(p, page, scale);
    return img;
}
