/*
 * Groups grid columns under caption bands and paints those bands across the top of the header.
 * Captions are kept by index and columns are mapped to such an index; Spans reads the grid's
 * current columns and visibility on each call, GridBandSpans turns them into runs, and Paint draws
 * one rectangle per run. A band has to be added before columns are put into it, because an unknown
 * index clears the assignment. GridCoupledLineWidths is separate arithmetic that shares no state
 * with the bands.
 */
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/HbColors.h"
#include "framework/ui/grid/DBGridEh.h"
#include <QHeaderView>
#include <QPainter>
#include <QPointer>

namespace {
QColor BandColor(TColor c)
{
    // The low byte is red and the third byte blue, so 0x0000FF becomes pure red; passing the
    // number to QColor whole would swap the two.
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
} // namespace

QList<TGridBandSpan> GridBandSpans(const QList<int>& AColumnBands, const QList<bool>& AVisible)
{
    QList<TGridBandSpan> spans;
    for (int i = 0; i < AColumnBands.size(); ++i) {
        if (i < AVisible.size() && !AVisible[i])
            continue;
        const int band = AColumnBands[i];
        if (band < 0) {
            // The empty span is only a separator, removed before returning: bands 0, -1, 0 give
            // the runs 0..0 and 2..2 instead of one run 0..2.
            spans << TGridBandSpan{};  // breaks a run
            continue;
        }
        if (!spans.isEmpty() && spans.back().Band == band)
            spans.back().Last = i;
        else
            spans << TGridBandSpan{band, i, i};
    }
    spans.removeIf([](const TGridBandSpan& s) { return s.Band < 0; });
    return spans;
}

QList<int> GridCoupledLineWidths(const QList<int>& AFirstLine, const QList<int>& ASecondLine, int AMinWidth)
{
    qint64 first = 0, second = 0;
    for (int w : AFirstLine)
        first += std::max(0, w);
    for (int w : ASecondLine)
        second += std::max(0, w);
    QList<int> widths;
    if (ASecondLine.isEmpty())
        return widths;
    // Without two positive totals there is no ratio to scale by, so the widths go back unchanged,
    // AMinWidth not applied.
    if (second <= 0 || first <= 0)
        return ASecondLine;
    qint64 used = 0;
    // Adding second / 2 rounds to nearest. A first line of 100 with second widths 10, 10, 10 gives
    // 1015 / 30 = 33 twice, and the last column takes 100 - 66 = 34.
    for (int i = 0; i < ASecondLine.size(); ++i) {
        int w;
        if (i + 1 == ASecondLine.size())
            w = int(first - used);
        else
            w = int((std::max(0, ASecondLine[i]) * first + second / 2) / second);
        w = std::max(w, AMinWidth);
        used += w;
        widths << w;
    }
    return widths;
}

TDBGridEhBands::TDBGridEhBands(TDBGridEh* AGrid) : QObject(AGrid), FGrid(AGrid)
{
    setObjectName(QStringLiteral("GridBands"));
}

TDBGridEhBands* TDBGridEhBands::Of(const TDBGridEh* AGrid)
{
    return AGrid ? AGrid->findChild<TDBGridEhBands*>(QStringLiteral("GridBands"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

int TDBGridEhBands::Add(const QString& ACaption)
{
    FCaptions << ACaption;
    // the header grows by the band row
    FGrid->horizontalHeader()->updateGeometry();
    FGrid->updateGeometry();
    // The repaint is queued to run from the event loop after the geometry updates above, and the
    // QPointer covers a grid destroyed in the meantime.
    QMetaObject::invokeMethod(FGrid, [g = QPointer<TDBGridEh>(FGrid)] {
        if (g)
            g->horizontalHeader()->viewport()->update();
    }, Qt::QueuedConnection);
    return Count() - 1;
}

void TDBGridEhBands::SetColumnBand(const TColumnEh* AColumn, int ABand)
{
    if (!AColumn)
        return;
    if (ABand < 0 || ABand >= Count())
        FColumnBand.remove(AColumn);
    else
        FColumnBand.insert(AColumn, ABand);
    FGrid->horizontalHeader()->viewport()->update();
}

bool TDBGridEhBands::SetFieldBand(const QString& AFieldName, int ABand)
{
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        if (TColumnEh* c = FGrid->Column(i); c && c->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0) {
            SetColumnBand(c, ABand);
            return true;
        }
    return false;
}

QList<TGridBandSpan> TDBGridEhBands::Spans() const
{
    QList<int> bands;
    QList<bool> visible;
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        // Hidden columns are listed too, so that the positions in both lists, and so the spans,
        // remain grid column indexes.
        bands << ColumnBand(FGrid->Column(i));
        visible << !FGrid->isColumnHidden(i);
    }
    return GridBandSpans(bands, visible);
}

int TDBGridEhBands::BandHeight() const
{
    return Count() > 0 ? FGrid->fontMetrics().height() + 6 : 0;
}

void TDBGridEhBands::Paint(QPainter* APainter, const QHeaderView* AHeader) const
{
    const int h = BandHeight();
    if (h <= 0)
        return;
    APainter->save();
    const QColor line = BandColor(clBtnFace).darker(130);
    for (const TGridBandSpan& s : Spans()) {
        // First and Last are visible columns by construction, which matters because Qt leaves the
        // position of a hidden section undefined.
        const int left = AHeader->sectionViewportPosition(s.First);
        const int right = AHeader->sectionViewportPosition(s.Last) + AHeader->sectionSize(s.Last);
        const QRect r(left, 0, right - left, h);
        APainter->fillRect(r, BandColor(clBtnFace));
        APainter->setPen(line);
        APainter->drawLine(r.topRight(), r.bottomRight());
        APainter->drawLine(r.bottomLeft(), r.bottomRight());
        APainter->setPen(BandColor(clWindowText));
        APainter->setFont(FGrid->font());
        APainter->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                           TDBGridEh::FittedCellText(APainter->fontMetrics(), Caption(s.Band), r.width()));
    }
    APainter->restore();
}
