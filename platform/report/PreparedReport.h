#pragma once
// A prepared report: its pages with their views, the outline and the anchors
// that links can name. The report engine fills it; export filters read it.

#include "platform/report/ReportViews.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

// One prepared page. Width and Height are pixels at 96 per inch; margins are
// millimetres.
class TfrxReportPage {
public:
    double Width = 0, Height = 0;
    double LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    TColor Color = clNone;
    std::vector<std::unique_ptr<TfrxView>> Objects;

    // A4 portrait (210 x 297 mm) with the given margins.
    static std::unique_ptr<TfrxReportPage> A4(double margin = 10);

    // Adds a view and returns it for setting up.
    template <class V>
    V* Add()
    {
        auto v = std::make_unique<V>();
        V* raw = v.get();
        Objects.push_back(std::move(v));
        return raw;
    }
};

// An entry of the report's outline: a title, the page index it points at
// and the position on that page in pixels. An item owns its children, each
// on the heap, so the item that Add returns stays where it is while its
// parent gains more children.
struct TfrxOutlineItem {
    QString Title;
    int Page = 0;
    double Top = 0;
    std::vector<std::unique_ptr<TfrxOutlineItem>> Children;

    TfrxOutlineItem& Add(const QString& title, int page, double top);
};

// A named place of the prepared pages that a "#name" link goes to.
struct TfrxAnchor {
    QString Name;
    int Page = 0;
    double Top = 0;
};

class TfrxReport {
public:
    QString Name;                 // the report's name
    QString FileName;             // the template file it was built from
    bool PreviewOutlineVisible = false;
    std::vector<std::unique_ptr<TfrxReportPage>> Pages;
    TfrxOutlineItem Outline;      // the root; its children are the top-level items
    QList<TfrxAnchor> Anchors;

    int PageCount() const { return int(Pages.size()); }
    TfrxReportPage* AddPage(std::unique_ptr<TfrxReportPage> page);
    // The anchor of that name, or nullptr.
    const TfrxAnchor* FindAnchor(const QString& name) const;
};
