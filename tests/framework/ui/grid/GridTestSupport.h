#pragma once
// Shared fixtures of the grid tests: the application, the grid unit started
// once, small memory tables and pixel reading of a shown grid.

#include "framework/ui/UiTestSupport.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/MemTable.h"
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <memory>

inline void EnsureGridUnit()
{
    EnsureApp();
    static bool started = false;
    if (!started) {
        RegisterHbDBGridEHTypes();
        started = true;
    }
}

// A table of `rows` rows: NR (1..rows) and NAZWA ("W1"...).
inline std::unique_ptr<TMemTable> NumberedTable(int rows)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->FieldDefs().Add("NAZWA", ftString, 20);
    t->CreateDataSet();
    t->DisableControls();
    for (int i = 1; i <= rows; ++i)
        t->AppendRecord({Variant(i), Variant(QStringLiteral("W%1").arg(i))});
    t->EnableControls();
    t->First();
    return t;
}

// A grid over a data set, shown at a fixed size with a fixed font.
struct GridFixture {
    std::unique_ptr<TDataSource> source{new TDataSource};
    std::unique_ptr<THbDBGridEh> grid;

    explicit GridFixture(TDataSet* ds, QSize size = QSize(320, 240))
    {
        EnsureGridUnit();
        grid = std::make_unique<THbDBGridEh>();
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        grid->setFont(f);
        grid->verticalHeader()->setDefaultSectionSize(18);
        grid->resize(size);
        source->SetDataSet(ds);
        grid->SetDataSource(source.get());
        grid->show();
        QCoreApplication::processEvents();
    }
    ~GridFixture()
    {
        grid.reset();
    }
    // The colour painted inside a data cell (near its right edge, off the text).
    QColor CellColor(int row, int col)
    {
        QCoreApplication::processEvents();
        QImage img = grid->viewport()->grab().toImage();
        QRect r = grid->visualRect(grid->model()->index(row, col));
        return img.pixelColor(r.right() - 4, r.top() + 3);
    }
};

inline QColor QColorOf(TColor c)
{
    TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
