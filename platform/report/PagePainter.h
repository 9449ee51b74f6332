#pragma once
// The page painter: draws a prepared page on a QPainter (screen preview,
// printer, pictures). Text goes through the shared text measurer, so its line
// breaks are the PDF writer's.

#include "platform/report/PreparedReport.h"

#include <QImage>

class QPainter;

// Paints the page at the scale (1 = 96 pixels per inch) with its top-left
// corner at (offsetX, offsetY) of the canvas: paper colour, then every
// printable view in order with its frame.
void frxPaintPage(QPainter& canvas, TfrxReportPage& page, double scale = 1, double offsetX = 0, double offsetY = 0);

// The page as a picture at the resolution (pixels per inch).
QImage frxRenderPage(TfrxReportPage& page, double dpi = 96);
