#pragma once
// Bands of a grid: a row of captions above the column titles, each band
// spanning the columns that belong to it (a two-level header), and the
// widths of a record drawn on two lines, the second line's columns coupled
// to the first line's width.
//
// Ownership: the bands object is a child of its grid; it keeps columns by
// address only to look their bands up, a column that goes is passed over.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QHeaderView;
class QPainter;
class TColumnEh;
class TDBGridEh;

// One run of neighbouring visible columns of the same band (indexes of the
// grid's columns, inclusive).
struct TGridBandSpan {
    int Band = -1;
    int First = -1;
    int Last = -1;
    bool operator==(const TGridBandSpan&) const = default;
};

// The runs of the columns' bands (-1: a column without band, which makes
// no run), hidden columns left out and not breaking a run.
QList<TGridBandSpan> GridBandSpans(const QList<int>& AColumnBands, const QList<bool>& AVisible);

// The widths of the second line of a two-line record so that it ends where
// the first line ends: each width scaled by the ratio of the totals, the
// last column taking what rounding leaves (at least AMinWidth each).
QList<int> GridCoupledLineWidths(const QList<int>& AFirstLine, const QList<int>& ASecondLine, int AMinWidth = 8);

class TDBGridEhBands : public QObject {
    Q_OBJECT
public:
    explicit TDBGridEhBands(TDBGridEh* AGrid);
    // The bands of a grid; nullptr when it has none.
    static TDBGridEhBands* Of(const TDBGridEh* AGrid);

    // A new band; its index.
    int Add(const QString& ACaption);
    int Count() const { return int(FCaptions.size()); }
    QString Caption(int ABand) const { return FCaptions.value(ABand); }
    void SetColumnBand(const TColumnEh* AColumn, int ABand);
    // The column of the field (case-insensitive) into the band; false when
    // the grid has no such column.
    bool SetFieldBand(const QString& AFieldName, int ABand);
    int ColumnBand(const TColumnEh* AColumn) const { return FColumnBand.value(AColumn, -1); }
    // The runs of the grid's visible columns.
    QList<TGridBandSpan> Spans() const;
    // Height of the band row in the header.
    int BandHeight() const;
    // Paints the band row over the top of the header (header viewport coordinates).
    void Paint(QPainter* APainter, const QHeaderView* AHeader) const;

private:
    TDBGridEh* FGrid;
    QList<QString> FCaptions;
    QHash<const TColumnEh*, int> FColumnBand;
};
