/*
 * Builds the parts of a prepared report: pages, outline items and anchors, each owned by its
 * container while callers get plain pointers or references.
 */
#include "platform/report/PreparedReport.h"

std::unique_ptr<TfrxReportPage> TfrxReportPage::A4(double margin)
{
    auto p = std::make_unique<TfrxReportPage>();
    // Millimetres to pixels at 96 per inch: 210 mm gives 793.7.
    p->Width = 210 * 96 / 25.4;
    p->Height = 297 * 96 / 25.4;
    p->LeftMargin = p->TopMargin = p->RightMargin = p->BottomMargin = margin;
    return p;
}

TfrxOutlineItem& TfrxOutlineItem::Add(const QString& title, int page, double top)
{
    auto item = std::make_unique<TfrxOutlineItem>();
    item->Title = title;
    item->Page = page;
    item->Top = top;
    Children.push_back(std::move(item));
    return *Children.back();
}

TfrxReportPage* TfrxReport::AddPage(std::unique_ptr<TfrxReportPage> page)
{
    Pages.push_back(std::move(page));
    return Pages.back().get();
}

const TfrxAnchor* TfrxReport::FindAnchor(const QString& name) const
{
    // Of two anchors with one name the earlier wins.
    for (const TfrxAnchor& a : Anchors)
        if (a.Name == name)
            return &a;
    return nullptr;
}
