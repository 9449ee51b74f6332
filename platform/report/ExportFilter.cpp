/*
 * Drives an export. frxExport gives the filter its report, lets the dialog and then Start refuse,
 * and hands over the objects of each chosen page between StartPage and FinishPage. SelectedPages
 * makes the choice from the filter's settings and leaves a written page list to
 * frxParsePageNumbers, which turns it into indexes that exist in the report.
 */
#include "platform/report/ExportFilter.h"

#include <QStringList>

#include <algorithm>

TfrxCustomExportFilter::~TfrxCustomExportFilter() = default;

QList<int> frxParsePageNumbers(const QString& pages, int pageCount)
{
    QList<int> result;
    QSet<int> seen;
    // A repeated number keeps its first place: with 5 pages, "3,1-4" gives 2, 0, 1, 3.
    auto add = [&](int n) {
        if (n >= 1 && n <= pageCount && !seen.contains(n)) {
            seen.insert(n);
            result.append(n - 1);
        }
    };
    const QStringList parts = pages.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            bool ok = false;
            int n = part.toInt(&ok);
            if (ok)
                add(n);
            continue;
        }
        bool ok1 = false, ok2 = false;
        // A part without a start, such as "-5", fails here and is skipped; the other parts still
        // count.
        int from = part.left(dash).trimmed().toInt(&ok1);
        QString rest = part.mid(dash + 1).trimmed();
        int to = rest.isEmpty() ? pageCount : rest.toInt(&ok2);
        if (rest.isEmpty())
            ok2 = true;
        if (!ok1 || !ok2)
            continue;
        // clamped first: "1-2147483647" must not walk two billion numbers
        from = std::max(from, 1);
        to = std::min(to, pageCount);
        for (int n = from; n <= to; ++n)
            add(n);
    }
    return result;
}

QList<int> TfrxCustomExportFilter::SelectedPages() const
{
    const int count = Report ? Report->PageCount() : 0;
    QList<int> pages;
    // The current page wins over a page list, and an index outside the report selects nothing
    // rather than everything.
    if (CurPage) {
        if (CurPageIndex >= 0 && CurPageIndex < count)
            pages.append(CurPageIndex);
        return pages;
    }
    if (!PageNumbers.trimmed().isEmpty())
        return frxParsePageNumbers(PageNumbers, count);
    for (int i = 0; i < count; ++i)
        pages.append(i);
    return pages;
}

bool frxExport(TfrxReport& report, TfrxCustomExportFilter& filter)
{
    filter.Report = &report;
    if (filter.ShowDialog && filter.ShowModal() != mrOk)
        return false;
    if (!filter.Start())
        return false;
    // Read after the dialog and Start, so settings changed there still count.
    const QList<int> pages = filter.SelectedPages();
    for (int index : pages) {
        TfrxReportPage& page = *report.Pages[size_t(index)];
        filter.StartPage(page, index);
        for (auto& obj : page.Objects)
            filter.ExportObject(*obj);
        filter.FinishPage(page, index);
    }
    filter.Finish();
    return true;
}
