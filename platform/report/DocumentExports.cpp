/*
 * Turns prepared report pages into HTML, an XML spreadsheet, RTF or OpenDocument bytes in memory.
 * A run goes Start, then StartPage and ExportObject for the views of each page, then Finish, which
 * asks the derived class's Document for the bytes and hands them to Stream or to the file. FPages
 * links the two halves: collecting fills it with clipped items, Document reads it and Finish
 * empties it. HTML, RTF and ODT put items at their page positions, while the XML and ODS writers
 * go through TfrxExportGrid::Build, which lays text items out as spreadsheet cells and passes over
 * the rest. Both OpenDocument writers end in Package, which zips their parts.
 */
#include "platform/report/DocumentExports.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// The pair is replaced before the lone carriage return; the other way round, one Windows line end
// would become two line feeds. Line feeds at the end go because they would add blank lines:
// "a\r\nb\r\n" becomes "a\nb". Later code can therefore split on a single character.
QString PlainText(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

// The zero fill to two digits keeps the result at six digits: red 255, green 128, blue 0 gives
// "#FF8000". Callers pass clNone and clDefault through Solid first or test for clNone, as those
// two are not colours to be split into parts.
QString Hex(TColor c)
{
    return QStringLiteral("#%1%2%3")
        .arg(ColorR(c), 2, 16, QLatin1Char('0'))
        .arg(ColorG(c), 2, 16, QLatin1Char('0'))
        .arg(ColorB(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// For places that must name a real colour, such as text, borders and lines. A fill is tested
// against clNone instead, because there "none" means transparent and not black.
TColor Solid(TColor c)
{
    return c == clNone || c == clDefault ? clBlack : c;
}

// Serves attribute values and element text alike, hence the quote is escaped too. A line feed is
// written as a character reference because an XML reader turns a raw one inside an attribute into
// a space. Other control characters except the tab are dropped, the carriage return among them.
QString XmlEscape(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar ch : s) {
        switch (ch.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        case '"': r += QLatin1String("&quot;"); break;
        case '\n': r += QLatin1String("&#10;"); break;
        default:
            // characters XML 1.0 cannot hold are left out
            if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t'))
                r += ch;
        }
    }
    return r;
}

// Two decimals are always produced first, so the pattern can only eat zeros behind the point:
// 12.50 gives "12.5", 100.00 gives "100" and keeps its own zeros. QString::number ignores the
// locale, which matters since CSS and XML need a point and not a comma.
QString Num(double v)
{
    return QString::number(std::round(v * 100) / 100, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// PNG is lossless and keeps the alpha channel, so the parts a view left unpainted stay transparent
// over whatever lies below it.
QByteArray Png(const QImage& image)
{
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return data;
}

} // namespace

// ---------------------------------------------------------------- collecting

bool TfrxCustomDocumentExport::Start()
{
    // A run that broke off in Finish can leave its pages and names behind, so both lists are
    // emptied here as well.
    FPages.clear();
    FFileNames.clear();
    // False means there is nowhere to write: neither a file name nor a stream. When both are
    // given, Finish prefers the stream.
    return !FileName.isEmpty() || Stream;
}

// Opens the page that the following ExportObject calls append to; they use the last element of
// FPages, so views must arrive page by page.
void TfrxCustomDocumentExport::StartPage(TfrxReportPage& page, int)
{
    TfrxExportPage p;
    p.Width = page.Width;
    p.Height = page.Height;
    p.Color = page.Color;
    FPages.push_back(std::move(p));
}

// Converts one view into an item that no longer depends on the view. The view's class decides the
// item type, and the order of the calls is kept in Items, so a later view is written after, and so
// above, an earlier one. Without an open page the view is ignored.
void TfrxCustomDocumentExport::ExportObject(TfrxView& obj)
{
    if (FPages.empty() || !obj.Visible || !(obj.Printable || ExportNotPrintable))
        return;
    TfrxExportPage& page = FPages.back();
    TfrxExportItem it;
    // clipped to the page; a view wholly off it is not written
    const double left = std::max(0.0, obj.AbsLeft), top = std::max(0.0, obj.AbsTop);
    // A view at -10 with width 50 gets left 0 and right 40, so an item 40 wide at 0. A view wholly
    // beyond an edge ends up with right below left, or bottom below top, and is refused by the
    // next test.
    const double right = std::min(page.Width, obj.AbsLeft + obj.Width);
    const double bottom = std::min(page.Height, obj.AbsTop + obj.Height);
    const bool line = dynamic_cast<TfrxLineView*>(&obj) != nullptr;
    // A horizontal or vertical line has no height or no width, yet must be kept; its thickness
    // comes from the frame width later on. Any other view without area has nothing to show.
    if (right < left || bottom < top || (!line && (right == left || bottom == top)))
        return;
    it.Left = left;
    it.Top = top;
    it.Width = right - left;
    it.Height = bottom - top;
    // clNone in Fill is the writers' sign to leave out the background altogether.
    it.Fill = obj.BrushStyle == bsClear ? clNone : obj.Color;
    it.Frame = obj.Frame;
    if (auto* memo = dynamic_cast<TfrxMemoView*>(&obj)) {
        it.Type = TfrxExportItem::ikText;
        it.Text = PlainText(memo->Text);
        it.Font = memo->DrawFont();
        // The memo's drawn colour replaces the plain one set above, so text and background both
        // come from the memo's own drawing methods.
        it.Fill = memo->BrushStyle == bsClear ? clNone : memo->DrawColor();
        it.HAlign = memo->HAlign;
        it.VAlign = memo->VAlign;
    } else if (line) {
        it.Type = TfrxExportItem::ikLine;
        // A line has no area to fill, so Fill carries its colour. The writers paint it as a thin
        // filled box or a shaded paragraph, and Solid makes sure there is a colour to paint with.
        it.Fill = Solid(obj.Frame.Color);
    } else if (dynamic_cast<TfrxShapeView*>(&obj)) {
        // No outline is stored for a shape; the positioned writers show it as a box with the fill
        // and frame set above.
        it.Type = TfrxExportItem::ikShape;
    } else {
        // pictures and every other view: painted as they print
        it.Type = TfrxExportItem::ikPicture;
        // Sizes are rounded up so that a fraction of a pixel at the right or bottom is not cut
        // off, and at least one pixel is kept because a QImage of size zero is null and cannot be
        // painted on. An item 20.2 wide gets 21 columns.
        QImage img(std::max(1, int(std::ceil(it.Width))), std::max(1, int(std::ceil(it.Height))),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is copied into the item.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            // The offset moves the item's clipped corner to the image's origin. For a view at 100
            // it is -100; for a view at -10 the corner is 0, so the view is painted from -10 and
            // its first ten pixels fall outside the image.
            obj.Draw(p, 1, 1, -left, -top);
        }
        it.Image = img;
        // The view has just been painted whole, so the writers, which draw borders by the bits of
        // Typ, must add none around the picture.
        it.Frame.Typ = 0;
    }
    page.Items.push_back(std::move(it));
}

// The name is recorded after the save returns, so a save that raises leaves no name in the list.
// Document may call this for files that belong beside the main one.
void TfrxCustomDocumentExport::WriteFileAtomic(const QString& fileName, const QByteArray& data)
{
    SaveFileAtomic(fileName, data);
    FFileNames << fileName;
}

void TfrxCustomDocumentExport::Finish()
{
    // Document runs first because it may write pictures and add their names to FFileNames. Those
    // files are thus on disk before the document that refers to them, and the list is then rebuilt
    // to put the document in front.
    const QByteArray data = Document();
    if (Stream)
        Stream->Write(data.constData(), data.size());
    else {
        // the document first in the list, files beside it after
        const QStringList beside = FFileNames;
        FFileNames.clear();
        WriteFileAtomic(FileName, data);
        FFileNames << beside;
    }
    FPages.clear();
}

// ---------------------------------------------------------------- grid

namespace {

// Sorted edges with those closer than one pixel merged into the first.
std::vector<double> Edges(std::vector<double> v)
{
    // Every value is compared with the last edge kept and not with its neighbour, so a chain of
    // close values cannot drift together: 0, 0.6, 1.2 gives 0 and 1.2. Neighbouring edges in the
    // result are therefore at least one pixel apart, and no row or column is thinner than that.
    std::sort(v.begin(), v.end());
    std::vector<double> out;
    for (double x : v)
        if (out.empty() || x - out.back() >= 1)
            out.push_back(x);
    return out;
}

// The index of the edge nearest to x.
int EdgeIndex(const std::vector<double>& edges, double x)
{
    // Maps a coordinate to its edge even if Edges merged that coordinate into another. lower_bound
    // finds the first edge not below x, then the one before it wins if it is strictly nearer: with
    // edges 0 and 10, 4 gives index 0 and 5 gives index 1. Values past the end give the last
    // index. The list must not be empty.
    auto it = std::lower_bound(edges.begin(), edges.end(), x);
    int i = int(it - edges.begin());
    if (i >= int(edges.size()))
        return int(edges.size()) - 1;
    if (i > 0 && x - edges[size_t(i - 1)] < edges[size_t(i)] - x)
        --i;
    return i;
}

} // namespace

TfrxExportGrid TfrxExportGrid::Build(const std::vector<TfrxExportPage>& pages)
{
    // Works in two passes over the same pages: the first gathers all edges of text items, the
    // second places the items on the squares between those edges. Pages are stacked downwards
    // through offset, so text at 10 on the second of two pages 1000 high lies at 1010. Items of
    // other types are skipped in both passes.
    TfrxExportGrid g;
    std::vector<double> cols{0}, rows;
    double offset = 0;
    for (const TfrxExportPage& p : pages) {
        rows.push_back(offset);
        for (const TfrxExportItem& it : p.Items) {
            if (it.Type != TfrxExportItem::ikText)
                continue;
            cols.push_back(it.Left);
            cols.push_back(it.Left + it.Width);
            rows.push_back(offset + it.Top);
            rows.push_back(offset + it.Top + it.Height);
        }
        offset += p.Height;
    }
    rows.push_back(offset);
    g.Cols = Edges(cols);
    // Without text there is just the edge at 0. The added edge gives one column, as the one for
    // rows does below, so even an empty report has a grid of one square and the index arithmetic
    // below stays valid.
    if (g.Cols.size() < 2)
        g.Cols.push_back(g.Cols.front() + 64);
    g.Rows = Edges(rows);
    if (g.Rows.size() < 2)
        g.Rows.push_back(g.Rows.front() + 20);
    // There is one row or column fewer than there are edges: edges 0, 50, 120 make columns 0 and
    // 1.
    const int nRows = int(g.Rows.size()) - 1, nCols = int(g.Cols.size()) - 1;
    // the owner of every square: -1 free, else an index into Cells
    std::vector<int> owner(size_t(nRows) * size_t(nCols), -1);
    auto at = [&](int r, int c) -> int& { return owner[size_t(r) * size_t(nCols) + size_t(c)]; };
    offset = 0;
    for (const TfrxExportPage& p : pages) {
        // The cap keeps this a real row, since an offset at the very bottom would give the last
        // edge, which starts no row. The number is used for page breaks.
        g.PageFirstRow.push_back(std::min(EdgeIndex(g.Rows, offset), nRows - 1));
        for (const TfrxExportItem& it : p.Items) {
            if (it.Type != TfrxExportItem::ikText)
                continue;
            // The first row and column are capped to real ones, and the end is put at least one
            // further, because both sides of a very thin item can fall on the same edge. Ends are
            // exclusive: edges 2 and 4 mean rows 2 and 3.
            const int r0 = std::min(EdgeIndex(g.Rows, offset + it.Top), nRows - 1);
            const int c0 = std::min(EdgeIndex(g.Cols, it.Left), nCols - 1);
            int r1 = std::max(r0 + 1, EdgeIndex(g.Rows, offset + it.Top + it.Height));
            int c1 = std::max(c0 + 1, EdgeIndex(g.Cols, it.Left + it.Width));
            r1 = std::min(r1, nRows);
            c1 = std::min(c1, nCols);
            // The item's first square already belongs to a cell, and spreadsheet cells cannot
            // overlap. Its text is added to that cell on a new line so that it is not lost; its
            // font, fill and frame are dropped in favour of those of the item that came first.
            if (at(r0, c0) >= 0) {
                Cell& taken = g.Cells[size_t(at(r0, c0))];
                if (!it.Text.isEmpty())
                    taken.Text += (taken.Text.isEmpty() ? QString() : QStringLiteral("\n")) + it.Text;
                continue;
            }
            // the widest free run of the first row, then as many free rows
            int c = c0 + 1;
            // An item meant for columns 0 to 3 with column 2 taken stops there and gets a span of
            // two. The width found here then holds for all its rows: the loop below ends at the
            // first row where any square of that width is taken, so the cell stays a rectangle of
            // free squares.
            while (c < c1 && at(r0, c) < 0)
                ++c;
            c1 = c;
            int r = r0 + 1;
            for (; r < r1; ++r) {
                bool free = true;
                for (int k = c0; k < c1 && free; ++k)
                    free = at(r, k) < 0;
                if (!free)
                    break;
            }
            r1 = r;
            const int index = int(g.Cells.size());
            // The cell points at the item inside pages, so the pages must outlive the grid and
            // stay unchanged while it is in use. Text is a copy, because overlapping items may
            // still add to it.
            g.Cells.push_back(Cell{r0, c0, r1 - r0, c1 - c0, &it, it.Text});
            for (int rr = r0; rr < r1; ++rr)
                for (int cc = c0; cc < c1; ++cc)
                    at(rr, cc) = index;
        }
        offset += p.Height;
    }
    // The writers go through the cells row by row and left to right with a single index, so this
    // order is needed. It has to come last: owner holds positions in Cells, and sorting makes them
    // stale.
    std::stable_sort(g.Cells.begin(), g.Cells.end(),
                     [](const Cell& a, const Cell& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
    return g;
}

// ---------------------------------------------------------------- HTML

TfrxHTMLExport::TfrxHTMLExport()
{
    DefaultExt = QStringLiteral(".html");
}

QString TfrxHTMLExport::PictureFolder(const QString& fileName)
{
    // Strips the last suffix only: "raport.html" gives "raport.files" and "raport.2.html" gives
    // "raport.2.files", in the directory of the document itself.
    const QFileInfo info(fileName);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".files"));
}

namespace {

// Typ is a set of side bits; a side not in it gives an empty string, so the caller can append the
// results of all four sides. CSS has no dash-dot pattern, so the mixed styles fall back to the
// nearest plain one. Widths below one pixel are raised to one so that the border does not vanish.
QString CssBorder(const TfrxFrame& f, int side, const TfrxFrameLine& line)
{
    if (!(f.Typ & side))
        return {};
    const char* name = side == ftLeft ? "left" : side == ftRight ? "right" : side == ftTop ? "top" : "bottom";
    const char* style = line.Style == fsDash || line.Style == fsDashDot || line.Style == fsDashDotDot ? "dashed"
                        : line.Style == fsDot || line.Style == fsAltDot                             ? "dotted"
                        : line.Style == fsDouble                                                     ? "double"
                                                                                                     : "solid";
    return QStringLiteral("border-%1:%2px %3 %4;")
        .arg(QLatin1String(name), Num(std::max(1.0, line.Width)), QLatin1String(style), Hex(Solid(line.Color)));
}

// The name stands in single quotes inside a double-quoted attribute. toHtmlEscaped takes care of
// the double quote, but leaves an apostrophe as it is, and that would end the CSS string early, so
// it is removed.
QString CssFont(const TFont& f)
{
    QString s = QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                    .arg(f.Name.toHtmlEscaped().replace(QLatin1Char('\''), QString()), QString::number(f.Size),
                         Hex(Solid(f.Color)));
    if (f.Style & fsBold)
        s += QLatin1String("font-weight:bold;");
    if (f.Style & fsItalic)
        s += QLatin1String("font-style:italic;");
    // Both decorations must share one property, since a second text-decoration would replace the
    // first. Text with both gets "underline line-through".
    if (f.Style & (fsUnderline | fsStrikeOut))
        s += QStringLiteral("text-decoration:%1%2;")
                 .arg(QLatin1String(f.Style & fsUnderline ? "underline " : ""),
                      QLatin1String(f.Style & fsStrikeOut ? "line-through" : ""));
    return s;
}

} // namespace

// Each item becomes an absolutely positioned box inside its page's block, so report coordinates
// are used as they are, in CSS pixels. The boxes follow in item order, and with no z-index the
// later ones cover the earlier.
QByteArray TfrxHTMLExport::Document()
{
    const QString folder = Stream ? QString() : PictureFolder(FileName);
    const QString folderName = QFileInfo(folder).fileName();
    int pictures = 0;
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    if (!Creator.isEmpty())
        h += QStringLiteral("<meta name=\"generator\" content=\"%1\">\n").arg(Creator.toHtmlEscaped());
    h += QStringLiteral("<title>%1</title>\n").arg((Report ? Report->Name : QString()).toHtmlEscaped());
    h += QStringLiteral("<style>\n.page{position:relative;overflow:hidden;margin:0 0 10px 0;}\n"
                        ".v{position:absolute;overflow:hidden;box-sizing:border-box;margin:0;padding:1px 2px;"
                        "white-space:pre-wrap;line-height:1.15;}\n</style>\n</head>\n<body>\n");
    for (const TfrxExportPage& p : FPages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px\">\n").arg(Num(p.Width), Num(p.Height));
        for (const TfrxExportItem& it : p.Items) {
            QString style = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                                .arg(Num(it.Left), Num(it.Top), Num(it.Width), Num(it.Height));
            if (it.Type == TfrxExportItem::ikLine) {
                const bool vertical = it.Width < it.Height;
                // This style replaces the one built above, and it clears the padding of class v.
                // With border-box sizing that padding alone would make the box four pixels wide
                // and two high, too thick for a hairline.
                style = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;background:%5;padding:0;")
                            .arg(Num(it.Left), Num(it.Top), Num(vertical ? std::max(1.0, it.Frame.Width) : it.Width),
                                 Num(vertical ? it.Height : std::max(1.0, it.Frame.Width)), Hex(it.Fill));
                h += QStringLiteral("<div class=\"v\" style=\"%1\"></div>\n").arg(style);
                continue;
            }
            if (it.Fill != clNone)
                style += QStringLiteral("background:%1;").arg(Hex(it.Fill));
            for (auto [side, line] : {std::pair{int(ftLeft), &it.Frame.LeftLine}, {int(ftTop), &it.Frame.TopLine},
                                      {int(ftRight), &it.Frame.RightLine}, {int(ftBottom), &it.Frame.BottomLine}})
                style += CssBorder(it.Frame, side, *line);
            if (it.Type == TfrxExportItem::ikPicture) {
                ++pictures;
                const QString name = QStringLiteral("obraz%1.png").arg(pictures);
                if (!Stream) {
                    QDir().mkpath(folder);
                    // The folder is made at the first picture, so a report without pictures leaves
                    // no empty folder. mkpath also succeeds if the folder exists already, which
                    // makes repeating it harmless.
                    WriteFileAtomic(QDir(folder).filePath(name), Png(it.Image));
                }
                // The folder name is percent-encoded for the URL, so "raport 1.files" turns into
                // "raport%201.files". The three values must go through one arg call, which fills
                // all marks in a single pass; with chained calls the "%20" could be taken for a
                // place mark.
                h += QStringLiteral("<img class=\"v\" style=\"%1padding:0\" src=\"%2/%3\" alt=\"\">\n")
                         .arg(style, QString(QUrl::toPercentEncoding(folderName)), name);
                continue;
            }
            if (it.Type == TfrxExportItem::ikText) {
                style += CssFont(it.Font);
                style += QStringLiteral("text-align:%1;")
                             .arg(QLatin1String(it.HAlign == haRight    ? "right"
                                                : it.HAlign == haCenter ? "center"
                                                : it.HAlign == haBlock  ? "justify"
                                                                        : "left"));
                // Overflowing boxes of fixed height need a way to push text down, and in a flex
                // column justify-content does that. Top alignment needs none of it and stays an
                // ordinary block.
                if (it.VAlign != vaTop)
                    style += QStringLiteral("display:flex;flex-direction:column;justify-content:%1;")
                                 .arg(QLatin1String(it.VAlign == vaBottom ? "flex-end" : "center"));
            }
            QString text = it.Text.toHtmlEscaped();
            // The span makes the text one flex item, so that it moves as a whole. Shapes reach
            // this point as well, with no text, and give an empty box with fill and border.
            if (it.VAlign != vaTop && it.Type == TfrxExportItem::ikText)
                text = QStringLiteral("<span>%1</span>").arg(text);
            h += QStringLiteral("<div class=\"v\" style=\"%1\">%2</div>\n").arg(style, text);
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h.toUtf8();
}

// ---------------------------------------------------------------- XML spreadsheet

TfrxXMLExport::TfrxXMLExport()
{
    DefaultExt = QStringLiteral(".xml");
}

QByteArray TfrxXMLExport::Document()
{
    const TfrxExportGrid g = TfrxExportGrid::Build(FPages);
    // one style per look of a cell, "s0" the default
    QStringList styles;
    QHash<QString, QString> styleIds;
    // Returns the style id for an item's look. The finished XML of the style is itself the key, so
    // two items share a style exactly when everything written here is equal, and a property added
    // to the text counts in the comparison without further changes.
    auto styleOf = [&](const TfrxExportItem& it) {
        QString s = QStringLiteral("<Alignment ss:Horizontal=\"%1\" ss:Vertical=\"%2\" ss:WrapText=\"1\"/>")
                        .arg(QLatin1String(it.HAlign == haRight    ? "Right"
                                           : it.HAlign == haCenter ? "Center"
                                           : it.HAlign == haBlock  ? "Justify"
                                                                   : "Left"),
                             QLatin1String(it.VAlign == vaBottom ? "Bottom" : it.VAlign == vaCenter ? "Center" : "Top"));
        QString borders;
        for (auto [side, name, line] :
             {std::tuple{int(ftLeft), "Left", &it.Frame.LeftLine}, {int(ftTop), "Top", &it.Frame.TopLine},
              {int(ftRight), "Right", &it.Frame.RightLine}, {int(ftBottom), "Bottom", &it.Frame.BottomLine}})
            if (it.Frame.Typ & side)
                borders += QStringLiteral("<Border ss:Position=\"%1\" ss:LineStyle=\"%2\" ss:Weight=\"%3\" ss:Color=\"%4\"/>")
                               .arg(QLatin1String(name),
                                    QLatin1String(line->Style == fsDash ? "Dash"
                                                  : line->Style == fsDot ? "Dot"
                                                  : line->Style == fsDouble ? "Double"
                                                                            : "Continuous"),
                                    QString::number(std::clamp(int(std::lround(line->Width)), 1, 3)),
                                    Hex(Solid(line->Color)));
        if (!borders.isEmpty())
            s += QStringLiteral("<Borders>%1</Borders>").arg(borders);
        s += QStringLiteral("<Font ss:FontName=\"%1\" ss:Size=\"%2\" ss:Color=\"%3\"%4%5%6/>")
                 .arg(XmlEscape(it.Font.Name), QString::number(it.Font.Size), Hex(Solid(it.Font.Color)),
                      QLatin1String(it.Font.Style & fsBold ? " ss:Bold=\"1\"" : ""),
                      QLatin1String(it.Font.Style & fsItalic ? " ss:Italic=\"1\"" : ""),
                      QLatin1String(it.Font.Style & fsUnderline ? " ss:Underline=\"Single\"" : ""));
        if (it.Fill != clNone)
            s += QStringLiteral("<Interior ss:Color=\"%1\" ss:Pattern=\"Solid\"/>").arg(Hex(it.Fill));
        auto found = styleIds.constFind(s);
        if (found != styleIds.constEnd())
            return *found;
        // Ids start at "s1" and follow the order of first use; a cell refers to its style by this
        // id.
        const QString id = QStringLiteral("s%1").arg(styles.size() + 1);
        styleIds.insert(s, id);
        styles << QStringLiteral("  <Style ss:ID=\"%1\">%2</Style>\n").arg(id, s);
        return id;
    };
    // The styles stand before the sheet in the file, so all cells are looked at first. cellStyle
    // runs parallel to g.Cells and is read with the same index below.
    QStringList cellStyle;
    for (const auto& c : g.Cells)
        cellStyle << styleOf(*c.Item);

    const int nRows = int(g.Rows.size()) - 1, nCols = int(g.Cols.size()) - 1;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n");
    x += QStringLiteral(" <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n  <Author>%1</Author>\n"
                        "  <Created>%2</Created>\n </DocumentProperties>\n")
             .arg(XmlEscape(Creator), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    x += QStringLiteral(" <Styles>\n  <Style ss:ID=\"Default\" ss:Name=\"Normal\"><Alignment ss:Vertical=\"Top\"/>"
                        "<Font ss:FontName=\"Arial\" ss:Size=\"10\"/></Style>\n");
    x += styles.join(QString());
    x += QStringLiteral(" </Styles>\n");
    QString sheet = Report && !Report->Name.isEmpty() ? Report->Name : QStringLiteral("Arkusz1");
    // Excel refuses these characters in a sheet name, and names over 31 characters, which is why
    // the name is also cut where it is written.
    sheet.remove(QRegularExpression(QStringLiteral("[\\\\/?*\\[\\]:]")));
    x += QStringLiteral(" <Worksheet ss:Name=\"%1\">\n  <Table ss:ExpandedColumnCount=\"%2\" ss:ExpandedRowCount=\"%3\">\n")
             .arg(XmlEscape(sheet.left(31)), QString::number(nCols), QString::number(nRows));
    // Widths are in points, 72 to the inch, against 96 pixels to the inch, hence 0.75: a column of
    // 100 pixels is 75 points wide.
    for (int c = 0; c < nCols; ++c)
        x += QStringLiteral("   <Column ss:Width=\"%1\"/>\n").arg(Num((g.Cols[size_t(c) + 1] - g.Cols[size_t(c)]) * 0.75));
    size_t ci = 0;
    for (int r = 0; r < nRows; ++r) {
        x += QStringLiteral("   <Row ss:Index=\"%1\" ss:AutoFitHeight=\"0\" ss:Height=\"%2\">")
                 .arg(QString::number(r + 1), Num((g.Rows[size_t(r) + 1] - g.Rows[size_t(r)]) * 0.75));
        // Cells are sorted by row, so ci only moves forward and stops at the first cell of a later
        // row. The explicit index lets free squares and those under a merged cell be left out;
        // Excel counts from 1, the grid from 0.
        for (; ci < g.Cells.size() && g.Cells[ci].Row == r; ++ci) {
            const auto& c = g.Cells[ci];
            x += QStringLiteral("<Cell ss:Index=\"%1\" ss:StyleID=\"%2\"").arg(QString::number(c.Col + 1), cellStyle[qsizetype(ci)]);
            // Merge counts name the extra columns or rows beyond the cell's own, so a span of 3 is
            // written as 2.
            if (c.ColSpan > 1)
                x += QStringLiteral(" ss:MergeAcross=\"%1\"").arg(c.ColSpan - 1);
            if (c.RowSpan > 1)
                x += QStringLiteral(" ss:MergeDown=\"%1\"").arg(c.RowSpan - 1);
            x += QStringLiteral("><Data ss:Type=\"String\">%1</Data></Cell>").arg(XmlEscape(c.Text));
        }
        x += QStringLiteral("</Row>\n");
    }
    x += QStringLiteral("  </Table>\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n");
    if (g.PageFirstRow.size() > 1) {
        x += QStringLiteral("   <PageBreaks>\n    <RowBreaks>\n");
        // Starts at the second page, as no break is needed before the first. The first row of a
        // page, counted from 0, equals the number of rows above the break.
        for (size_t i = 1; i < g.PageFirstRow.size(); ++i)
            x += QStringLiteral("     <RowBreak><Row>%1</Row></RowBreak>\n").arg(g.PageFirstRow[i]);
        x += QStringLiteral("    </RowBreaks>\n   </PageBreaks>\n");
    }
    x += QStringLiteral("  </WorksheetOptions>\n </Worksheet>\n</Workbook>\n");
    return x.toUtf8();
}

// ---------------------------------------------------------------- RTF

TfrxRTFExport::TfrxRTFExport()
{
    DefaultExt = QStringLiteral(".rtf");
}

namespace {

// Text in RTF: ASCII as it is, the rest as \u escapes (signed 16-bit units)
// each with a '?' to show where it is not understood.
QByteArray RtfText(const QString& s)
{
    // Braces and the backslash are RTF syntax and get a backslash in front. The space after a
    // control word such as \line belongs to it and is not shown, but without it a following letter
    // would become part of the word. Other control characters below 0x20 are dropped.
    QByteArray r;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += char(u);
        } else if (u == '\n') {
            r += "\\line ";
        } else if (u == '\t') {
            r += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            r += char(u);
        } else if (u >= 0x80) {
            // the fallback as a hex escape: some readers lose text after a bare '?'
            r += "\\u" + QByteArray::number(int(short(u))) + "\\'3f";
        }
    }
    return r;
}

int Twips(double px)
{
    // An inch has 1440 twips and 96 pixels, so one pixel is 15 twips and 100 pixels are 1500.
    return int(std::lround(px * 15));
}

} // namespace

QByteArray TfrxRTFExport::Document()
{
    // The body is built before the header because fonts and colours are numbered as they turn up,
    // while RTF wants both tables ahead of the text. Arial and black are entered first; Arial is
    // thereby font 0, the default that \deff0 names.
    QStringList fonts{QStringLiteral("Arial")};
    QList<TColor> colors{clBlack};
    auto fontIndex = [&](const QString& name) {
        qsizetype i = fonts.indexOf(name);
        if (i < 0) {
            fonts << name;
            i = fonts.size() - 1;
        }
        return int(i);
    };
    // Solid is applied both when searching and when adding, so clNone and clDefault find the black
    // entry and add no duplicates. Black gets number 1, the next new colour 2.
    auto colorIndex = [&](TColor c) {
        qsizetype i = colors.indexOf(Solid(c));
        if (i < 0) {
            colors << Solid(c);
            i = colors.size() - 1;
        }
        return int(i) + 1;   // entry 0 is the automatic colour
    };
    QByteArray body;
    for (size_t pi = 0; pi < FPages.size(); ++pi) {
        const TfrxExportPage& p = FPages[pi];
        body += "\\sectd\\pgwsxn" + QByteArray::number(Twips(p.Width)) + "\\pghsxn" + QByteArray::number(Twips(p.Height)) +
                "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (pi > 0)
            body += "\\sbkpage";
        body += '\n';
        for (const TfrxExportItem& it : p.Items) {
            // At least one pixel is kept in both directions, since a line has a side of zero and a
            // frame without size would not hold it.
            const double w = std::max(it.Width, 1.0), hgt = std::max(it.Height, 1.0);
            // Each item is a paragraph in a frame positioned from the page's edges. \pard and
            // \plain reset paragraph and character settings, so nothing of the item before carries
            // over. The minus after \absh makes the height exact; a positive one would let the
            // frame grow with its text.
            body += "\\pard\\plain\\phpg\\posx" + QByteArray::number(Twips(it.Left)) + "\\pvpg\\posy" +
                    QByteArray::number(Twips(it.Top)) + "\\absw" + QByteArray::number(Twips(w)) + "\\absh-" +
                    QByteArray::number(Twips(hgt)) + "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
            if (it.Type == TfrxExportItem::ikLine) {
                // The line is the shading of an empty paragraph. \fs2 is a font of one point, as
                // \fs counts half points, which keeps the empty text line from being much taller
                // than the line to be drawn.
                body += "\\cbpat" + QByteArray::number(colorIndex(it.Fill)) + "\\fs2\\par\n";
                continue;
            }
            if (it.Fill != clNone)
                body += "\\cbpat" + QByteArray::number(colorIndex(it.Fill));
            for (auto [side, name, line] :
                 {std::tuple{int(ftLeft), "l", &it.Frame.LeftLine}, {int(ftTop), "t", &it.Frame.TopLine},
                  {int(ftRight), "r", &it.Frame.RightLine}, {int(ftBottom), "b", &it.Frame.BottomLine}})
                if (it.Frame.Typ & side)
                    body += QByteArray("\\brdr") + name + "\\brdrs\\brdrw" +
                            QByteArray::number(std::clamp(Twips(line->Width), 1, 75)) + "\\brdrcf" +
                            QByteArray::number(colorIndex(line->Color));
            if (it.Type == TfrxExportItem::ikPicture) {
                const QByteArray png = Png(it.Image);
                // \picw and \pich give the bitmap's own size in pixels, the goal values the size
                // to show it at in twips. They differ when the bitmap was rounded up: 20.2 pixels
                // wide means 21 and 303.
                body += "{\\pict\\pngblip\\picw" + QByteArray::number(it.Image.width()) + "\\pich" +
                        QByteArray::number(it.Image.height()) + "\\picwgoal" + QByteArray::number(Twips(it.Width)) +
                        "\\pichgoal" + QByteArray::number(Twips(it.Height)) + '\n';
                const QByteArray hex = png.toHex();
                // The image goes in as hex digits, 128 to a line, which is 64 bytes; readers skip
                // the line breaks.
                for (qsizetype i = 0; i < hex.size(); i += 128)
                    body += hex.mid(i, 128) + '\n';
                body += "}\\par\n";
                continue;
            }
            if (it.Type == TfrxExportItem::ikShape) {
                body += "\\fs2\\par\n";
                continue;
            }
            body += it.HAlign == haRight ? "\\qr" : it.HAlign == haCenter ? "\\qc" : it.HAlign == haBlock ? "\\qj" : "\\ql";
            // \fs counts half points, so a size of 10 is written as 20.
            body += "\\f" + QByteArray::number(fontIndex(it.Font.Name)) + "\\fs" + QByteArray::number(it.Font.Size * 2) +
                    "\\cf" + QByteArray::number(colorIndex(it.Font.Color));
            if (it.Font.Style & fsBold)
                body += "\\b";
            if (it.Font.Style & fsItalic)
                body += "\\i";
            if (it.Font.Style & fsUnderline)
                body += "\\ul";
            if (it.Font.Style & fsStrikeOut)
                body += "\\strike";
            // The space ends the last control word. Without it a text starting with a digit would
            // run into the number before it, "\cf1" and "5" making colour 15.
            body += ' ' + RtfText(it.Text) + "\\par\n";
        }
    }
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + RtfText(fonts[i]) + ";}";
    // The lone semicolon is the empty entry 0, the automatic colour; it is what shifts the numbers
    // from colorIndex by one.
    r += "}\n{\\colortbl;";
    for (TColor c : colors)
        r += "\\red" + QByteArray::number(ColorR(c)) + "\\green" + QByteArray::number(ColorG(c)) + "\\blue" +
             QByteArray::number(ColorB(c)) + ';';
    r += "}\n{\\info{\\title " + RtfText(Report ? Report->Name : QString()) + "}{\\author " + RtfText(Creator) +
         "}{\\operator " + RtfText(Creator) + "}}\n";
    if (!FPages.empty())
        r += "\\paperw" + QByteArray::number(Twips(FPages.front().Width)) + "\\paperh" +
             QByteArray::number(Twips(FPages.front().Height)) + "\\margl0\\margr0\\margt0\\margb0\n";
    r += body + "}\n";
    return r;
}

// ---------------------------------------------------------------- OpenDocument

namespace {

// A ZIP archive in memory: entries stored or deflated, names in UTF-8.
class TZipWriter {
public:
    // Appends one entry: its local header and bytes to FData, its directory record to FCentral.
    // The two stay apart until Finish because the directory has to follow the last entry. Sizes
    // and offsets are 32-bit fields and the count of entries a 16-bit one, so an archive has to
    // stay within those ranges.
    void Add(const QString& name, const QByteArray& data, bool compress)
    {
        const QByteArray n = name.toUtf8();
        // The checksum and the second size field are those of the plain data, also for a
        // compressed entry; a reader compares them after unpacking.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        QByteArray packed = data;
        uint16_t method = 0;
        if (compress) {
            z_stream s{};
            // The negative window size asks for raw deflate without the zlib header and trailer,
            // which is what a ZIP entry of method 8 holds.
            if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw EWriteError(QStringLiteral("Nie można spakować \"%1\"").arg(name));
            // With room for deflateBound bytes a single deflate call with Z_FINISH can take the
            // whole input, so no loop is needed. The buffer is cut to the real length afterwards.
            packed.resize(qsizetype(deflateBound(&s, uLong(data.size()))));
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            s.avail_in = uInt(data.size());
            s.next_out = reinterpret_cast<Bytef*>(packed.data());
            s.avail_out = uInt(packed.size());
            const int rc = deflate(&s, Z_FINISH);
            packed.resize(qsizetype(s.total_out));
            // Comes before the check of rc so that zlib's memory is freed also when the error is
            // raised.
            deflateEnd(&s);
            if (rc != Z_STREAM_END)
                throw EWriteError(QStringLiteral("Nie można spakować \"%1\"").arg(name));
            method = 8;
        }
        // Taken before the header is appended, so it points at the start of this entry. It is
        // right for the whole archive because Finish puts FData first.
        const uint32_t offset = uint32_t(FData.size());
        // Local header and directory record share most of their fields, so one lambda writes both
        // and they cannot disagree. The constant date and time keep the headers independent of
        // when the export ran.
        auto header = [&](QByteArray& out, bool central) {
            Put32(out, central ? 0x02014b50 : 0x04034b50);
            if (central)
                Put16(out, 20);
            Put16(out, 20);
            Put16(out, 0x0800);            // names in UTF-8
            Put16(out, method);
            Put16(out, 0);                 // 00:00
            Put16(out, 0x21);              // 1980-01-01
            Put32(out, uint32_t(crc));
            Put32(out, uint32_t(packed.size()));
            Put32(out, uint32_t(data.size()));
            Put16(out, uint16_t(n.size()));
            Put16(out, 0);
            if (central) {
                Put16(out, 0);
                Put16(out, 0);
                Put16(out, 0);
                Put32(out, 0);
                Put32(out, offset);
            }
            out += n;
        };
        header(FData, false);
        FData += packed;
        header(FCentral, true);
        ++FCount;
    }
    // Joins entries and directory and adds the closing record, which a reader looks for at the
    // end: the count of entries, the directory's length and its start, which is the length of
    // FData. The members are left as they are.
    QByteArray Finish()
    {
        QByteArray out = FData + FCentral;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, uint16_t(FCount));
        Put16(out, uint16_t(FCount));
        Put32(out, uint32_t(FCentral.size()));
        Put32(out, uint32_t(FData.size()));
        Put16(out, 0);
        return out;
    }

private:
    // Low byte first, as ZIP demands, whatever the machine's own order. Put32 builds on it:
    // 0x04034b50 comes out as the bytes 50 4B 03 04.
    static void Put16(QByteArray& b, uint16_t v)
    {
        b += char(v & 0xFF);
        b += char(v >> 8);
    }
    static void Put32(QByteArray& b, uint32_t v)
    {
        Put16(b, uint16_t(v & 0xFFFF));
        Put16(b, uint16_t(v >> 16));
    }
    QByteArray FData, FCentral;
    int FCount = 0;
};

// Declared on the root element of content, styles and metadata alike. Starts with a space so that
// it can directly follow an element's name.
const char* const kOdfNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

// Pixels at 96 per inch as centimetres.
QString Cm(double px)
{
    // 96 pixels give "2.540cm". Three decimals are a hundredth of a millimetre, well below a
    // pixel, so rounding does not shift items visibly.
    return QString::number(px * 2.54 / 96, 'f', 3) + QStringLiteral("cm");
}

// Writes all four sides and says "none" for those not in Typ. Widths change from pixels to points,
// at least 0.75, which is one pixel: a width of 2 gives 1.5pt. The result is a run of attributes
// with a leading space, to be put inside an open element.
QString OdfBorders(const TfrxFrame& f)
{
    QString s;
    for (auto [side, name, line] :
         {std::tuple{int(ftLeft), "left", &f.LeftLine}, {int(ftTop), "top", &f.TopLine},
          {int(ftRight), "right", &f.RightLine}, {int(ftBottom), "bottom", &f.BottomLine}})
        s += QStringLiteral(" fo:border-%1=\"%2\"")
                 .arg(QLatin1String(name), f.Typ & side ? QStringLiteral("%1pt %2 %3")
                                                              .arg(Num(std::max(0.75, line->Width * 0.75)),
                                                                   QLatin1String(line->Style == fsDouble ? "double" : "solid"),
                                                                   Hex(Solid(line->Color)))
                                                        : QStringLiteral("none"));
    return s;
}

// The font name stands twice, once as a bare name and once in apostrophes, so an apostrophe of its
// own is removed lest it end the quoted form.
QString OdfTextProperties(const TFont& f)
{
    QString s = QStringLiteral("<style:text-properties style:font-name=\"%1\" fo:font-family=\"'%1'\" fo:font-size=\"%2pt\" fo:color=\"%3\"")
                    .arg(XmlEscape(f.Name).remove(QLatin1Char('\'')), QString::number(f.Size), Hex(Solid(f.Color)));
    if (f.Style & fsBold)
        s += QLatin1String(" fo:font-weight=\"bold\"");
    if (f.Style & fsItalic)
        s += QLatin1String(" fo:font-style=\"italic\"");
    if (f.Style & fsUnderline)
        s += QLatin1String(" style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"");
    if (f.Style & fsStrikeOut)
        s += QLatin1String(" style:text-line-through-style=\"solid\"");
    return s + QLatin1String("/>");
}

// "start" and "end" follow the direction of the text; in text running left to right they are left
// and right.
const char* OdfAlign(TfrxHAlign a)
{
    return a == haRight ? "end" : a == haCenter ? "center" : a == haBlock ? "justify" : "start";
}

// Lines as paragraphs' contents: spaces kept, line breaks as elements.
QString OdfText(const QString& text)
{
    QString r;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i)
            r += QLatin1String("<text:line-break/>");
        // Escaping comes before the spaces are handled, otherwise the angle brackets of the
        // inserted element would be escaped too. Each pair of spaces becomes a space and an
        // element, so the count is kept: three spaces give a space, the element and a space.
        QString line = XmlEscape(lines[i]);
        // runs of spaces would collapse
        line.replace(QLatin1String("  "), QLatin1String(" <text:s/>"));
        r += line;
    }
    return r;
}

// Automatic styles gathered by their text: one name per distinct style.
class TOdfStyles {
public:
    explicit TOdfStyles(const char* prefix) : FPrefix(QString::fromLatin1(prefix)) {}
    // Returns the name of the style with this family and content, adding it at first use. The
    // family is part of the key, so equal content in two families gives two styles. The number is
    // the count of styles so far plus one, which makes names unique across families.
    QString Name(const QString& family, const QString& body)
    {
        const QString key = family + QLatin1Char('|') + body;
        auto it = FNames.constFind(key);
        if (it != FNames.constEnd())
            return *it;
        const QString name = FPrefix + QString::number(FNames.size() + 1);
        FNames.insert(key, name);
        FXml += QStringLiteral("<style:style style:name=\"%1\" style:family=\"%2\">%3</style:style>\n").arg(name, family, body);
        return name;
    }
    // Complete only after the last call of Name, so the writers read it when they put the content
    // together.
    const QString& Xml() const { return FXml; }

private:
    QString FPrefix;
    QHash<QString, QString> FNames;
    QString FXml;
};

} // namespace

// Adds metadata and manifest to the parts given and returns the finished archive. The names in
// pictures are paths inside the archive and must be those the content refers to. The creation time
// is the moment of the call in UTC, so two exports of the same report differ in it.
QByteArray TfrxCustomODFExport::Package(const QByteArray& mimeType, const QByteArray& content, const QByteArray& styles,
                                        const QList<std::pair<QString, QByteArray>>& pictures) const
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString creator = XmlEscape(Creator);
    const QByteArray meta =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta%1>\n<office:meta>\n"
                       "<meta:generator>%2</meta:generator>\n<meta:initial-creator>%2</meta:initial-creator>\n"
                       "<dc:creator>%2</dc:creator>\n<dc:title>%3</dc:title>\n<dc:language>%4</dc:language>\n"
                       "<meta:creation-date>%5</meta:creation-date>\n<dc:date>%5</dc:date>\n"
                       "</office:meta>\n</office:document-meta>\n")
            .arg(QLatin1String(kOdfNamespaces), creator, XmlEscape(Report ? Report->Name : QString()), XmlEscape(Language),
                 now)
            .toUtf8();
    QByteArray manifest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                          "manifest:version=\"1.2\">\n"
                          " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
                          mimeType + "\"/>\n";
    for (const char* part : {"content.xml", "styles.xml", "meta.xml"})
        manifest += QByteArray(" <manifest:file-entry manifest:full-path=\"") + part +
                    "\" manifest:media-type=\"text/xml\"/>\n";
    // A picture has to be listed here as well as stored below, since OpenDocument readers go by
    // the manifest.
    for (const auto& p : pictures)
        manifest += " <manifest:file-entry manifest:full-path=\"" + p.first.toUtf8() +
                    "\" manifest:media-type=\"image/png\"/>\n";
    manifest += "</manifest:manifest>\n";
    TZipWriter zip;
    // OpenDocument wants this entry first and uncompressed, so that the type can be read at a
    // fixed place near the start of the file.
    zip.Add(QStringLiteral("mimetype"), mimeType, false);
    zip.Add(QStringLiteral("META-INF/manifest.xml"), manifest, true);
    zip.Add(QStringLiteral("content.xml"), content, true);
    zip.Add(QStringLiteral("styles.xml"), styles, true);
    zip.Add(QStringLiteral("meta.xml"), meta, true);
    // PNG data is compressed already, so deflating it again would cost time for next to no gain.
    for (const auto& p : pictures)
        zip.Add(p.first, p.second, false);
    return zip.Finish();
}

namespace {

// styles.xml: one page layout of the given size without margins.
QByteArray OdfStyles(double width, double height)
{
    // Both master pages use the same layout, so all pages of the document get this one size; the
    // callers pass that of the first report page.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles%1>\n"
                          "<office:automatic-styles>\n<style:page-layout style:name=\"pm1\">"
                          "<style:page-layout-properties fo:page-width=\"%2\" fo:page-height=\"%3\" fo:margin-top=\"0cm\" "
                          "fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" fo:margin-right=\"0cm\"/></style:page-layout>\n"
                          "</office:automatic-styles>\n<office:master-styles>\n"
                          "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>\n"
                          "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>\n"
                          "</office:master-styles>\n</office:document-styles>\n")
        .arg(QLatin1String(kOdfNamespaces), Cm(width), Cm(height))
        .toUtf8();
}

} // namespace

TfrxODSExport::TfrxODSExport()
{
    DefaultExt = QStringLiteral(".ods");
}

QByteArray TfrxODSExport::Document()
{
    const TfrxExportGrid g = TfrxExportGrid::Build(FPages);
    const int nRows = int(g.Rows.size()) - 1, nCols = int(g.Cols.size()) - 1;
    TOdfStyles styles("s");
    // every square: -1 free, -2 covered, else the cell starting there
    std::vector<int> at(size_t(nRows) * size_t(nCols), -1);
    // The whole span is marked as covered first and the cell's own square overwritten after, as it
    // lies inside the span. A cell in column 1 of four with a span of 2 gives -1, its index, -2,
    // -1. Build never lets cells overlap, so the order of cells does not matter.
    for (size_t i = 0; i < g.Cells.size(); ++i) {
        const auto& c = g.Cells[i];
        for (int r = c.Row; r < c.Row + c.RowSpan; ++r)
            for (int k = c.Col; k < c.Col + c.ColSpan; ++k)
                at[size_t(r) * size_t(nCols) + size_t(k)] = -2;
        at[size_t(c.Row) * size_t(nCols) + size_t(c.Col)] = int(i);
    }
    QString table;
    for (int c = 0; c < nCols; ++c)
        table += QStringLiteral("<table:table-column table:style-name=\"%1\"/>\n")
                     .arg(styles.Name(QStringLiteral("table-column"),
                                      QStringLiteral("<style:table-column-properties style:column-width=\"%1\"/>")
                                          .arg(Cm(g.Cols[size_t(c) + 1] - g.Cols[size_t(c)]))));
    std::vector<bool> pageStart(size_t(nRows), false);
    for (size_t i = 1; i < g.PageFirstRow.size(); ++i)
        pageStart[size_t(g.PageFirstRow[i])] = true;
    for (int r = 0; r < nRows; ++r) {
        // The page break is part of the row's style, so a row that opens a page gets another style
        // than one of equal height elsewhere. Optimal height is switched off to hold the row at
        // its report height.
        const QString rowStyle = styles.Name(
            QStringLiteral("table-row"),
            QStringLiteral("<style:table-row-properties style:row-height=\"%1\" style:use-optimal-row-height=\"false\"%2/>")
                .arg(Cm(g.Rows[size_t(r) + 1] - g.Rows[size_t(r)]),
                     QLatin1String(pageStart[size_t(r)] ? " fo:break-before=\"page\"" : "")));
        table += QStringLiteral("<table:table-row table:style-name=\"%1\">").arg(rowStyle);
        // Squares have no column number in this format; position alone tells the column. Free and
        // covered ones must therefore be written too, or the cells after them would move left.
        for (int k = 0; k < nCols; ++k) {
            const int a = at[size_t(r) * size_t(nCols) + size_t(k)];
            if (a == -1) {
                table += QLatin1String("<table:table-cell/>");
                continue;
            }
            if (a == -2) {
                table += QLatin1String("<table:covered-table-cell/>");
                continue;
            }
            const auto& c = g.Cells[size_t(a)];
            // The look comes from the item that founded the cell, but the text below from the
            // cell, since Build may have added the text of overlapping items to it.
            const TfrxExportItem& it = *c.Item;
            const QString cellStyle = styles.Name(
                QStringLiteral("table-cell"),
                QStringLiteral("<style:table-cell-properties fo:background-color=\"%1\"%2 style:vertical-align=\"%3\" "
                               "fo:wrap-option=\"wrap\"/><style:paragraph-properties fo:text-align=\"%4\"/>%5")
                    .arg(it.Fill == clNone ? QStringLiteral("transparent") : Hex(it.Fill), OdfBorders(it.Frame),
                         QLatin1String(it.VAlign == vaBottom ? "bottom" : it.VAlign == vaCenter ? "middle" : "top"),
                         QLatin1String(OdfAlign(it.HAlign)), OdfTextProperties(it.Font)));
            table += QStringLiteral("<table:table-cell table:style-name=\"%1\" office:value-type=\"string\"").arg(cellStyle);
            if (c.ColSpan > 1)
                table += QStringLiteral(" table:number-columns-spanned=\"%1\"").arg(c.ColSpan);
            if (c.RowSpan > 1)
                table += QStringLiteral(" table:number-rows-spanned=\"%1\"").arg(c.RowSpan);
            table += QLatin1Char('>');
            // Each line becomes a paragraph of its own; an empty text still gives one empty
            // paragraph.
            for (const QString& line : c.Text.split(QLatin1Char('\n')))
                table += QStringLiteral("<text:p>%1</text:p>").arg(OdfText(line));
            table += QLatin1String("</table:table-cell>");
        }
        table += QLatin1String("</table:table-row>\n");
    }
    const QString name = Report && !Report->Name.isEmpty() ? Report->Name : QStringLiteral("Arkusz1");
    const QByteArray content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content%1>\n"
                       "<office:automatic-styles>\n%2</office:automatic-styles>\n<office:body>\n<office:spreadsheet>\n"
                       "<table:table table:name=\"%3\">\n%4</table:table>\n</office:spreadsheet>\n</office:body>\n"
                       "</office:document-content>\n")
            .arg(QLatin1String(kOdfNamespaces), styles.Xml(), XmlEscape(name), table)
            .toUtf8();
    // A report without pages gets 793.7 by 1122.5 pixels, which Cm writes as 21.000 by 29.699
    // centimetres.
    const double w = FPages.empty() ? 793.7 : FPages.front().Width, h = FPages.empty() ? 1122.5 : FPages.front().Height;
    return Package("application/vnd.oasis.opendocument.spreadsheet", content, OdfStyles(w, h), {});
}

TfrxODTExport::TfrxODTExport()
{
    DefaultExt = QStringLiteral(".odt");
}

QByteArray TfrxODTExport::Document()
{
    TOdfStyles styles("a");
    QList<std::pair<QString, QByteArray>> pictures;
    QString frames;
    int z = 0;
    for (size_t pi = 0; pi < FPages.size(); ++pi) {
        for (const TfrxExportItem& it : FPages[pi].Items) {
            const bool line = it.Type == TfrxExportItem::ikLine;
            const double w = line && it.Width < it.Height ? std::max(1.0, it.Frame.Width) : std::max(1.0, it.Width);
            const double h = line && it.Width >= it.Height ? std::max(1.0, it.Frame.Width) : std::max(1.0, it.Height);
            const QString frameStyle = styles.Name(
                QStringLiteral("graphic"),
                QStringLiteral("<style:graphic-properties style:wrap=\"run-through\" style:run-through=\"foreground\" "
                               "style:vertical-pos=\"from-top\" style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\" "
                               "style:horizontal-rel=\"page\" fo:padding=\"0cm\" draw:textarea-vertical-align=\"%1\"%2%3 "
                               "draw:stroke=\"none\"/>")
                    .arg(QLatin1String(it.VAlign == vaBottom ? "bottom" : it.VAlign == vaCenter ? "middle" : "top"),
                         it.Fill == clNone ? QStringLiteral(" draw:fill=\"none\" fo:background-color=\"transparent\"")
                                           : QStringLiteral(" draw:fill=\"solid\" draw:fill-color=\"%1\" fo:background-color=\"%1\"")
                                                 .arg(Hex(it.Fill)),
                         line ? QString() : OdfBorders(it.Frame)));
            // The frame is tied to a page by number, counted from 1, and placed from that page's
            // corner. z keeps counting across pages, which gives unique frame names and stacks
            // later items above earlier ones.
            frames += QStringLiteral("<draw:frame draw:style-name=\"%1\" draw:name=\"r%2\" text:anchor-type=\"page\" "
                                     "text:anchor-page-number=\"%3\" svg:x=\"%4\" svg:y=\"%5\" svg:width=\"%6\" svg:height=\"%7\" "
                                     "draw:z-index=\"%8\">")
                          .arg(frameStyle, QString::number(z + 1), QString::number(pi + 1), Cm(it.Left), Cm(it.Top), Cm(w),
                               Cm(h), QString::number(z));
            ++z;
            if (it.Type == TfrxExportItem::ikPicture) {
                // The number is taken before the picture is appended, so the first is 1. The same
                // name serves the link here and the archive entry and manifest line in Package.
                const QString name = QStringLiteral("Pictures/obraz%1.png").arg(pictures.size() + 1);
                pictures.append({name, Png(it.Image)});
                frames += QStringLiteral("<draw:image xlink:href=\"%1\" xlink:type=\"simple\" xlink:show=\"embed\" "
                                         "xlink:actuate=\"onLoad\"/>")
                              .arg(name);
            } else {
                frames += QLatin1String("<draw:text-box>");
                if (it.Type == TfrxExportItem::ikText) {
                    const QString para = styles.Name(
                        QStringLiteral("paragraph"),
                        QStringLiteral("<style:paragraph-properties fo:text-align=\"%1\" fo:margin-left=\"0.05cm\" "
                                       "fo:margin-right=\"0.05cm\"/>%2")
                            .arg(QLatin1String(OdfAlign(it.HAlign)), OdfTextProperties(it.Font)));
                    // The text was reduced to single line feeds when it was collected, so
                    // splitting on them finds every line. All paragraphs of an item share one
                    // style.
                    for (const QString& l : it.Text.split(QLatin1Char('\n')))
                        frames += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>").arg(para, OdfText(l));
                }
                frames += QLatin1String("</draw:text-box>");
            }
            frames += QLatin1String("</draw:frame>\n");
        }
    }
    // one paragraph per page, so the pages the frames name exist
    const QString breakStyle = styles.Name(QStringLiteral("paragraph"),
                                           QStringLiteral("<style:paragraph-properties fo:break-before=\"page\"/>"));
    QString pages;
    // The first paragraph has no break, as it would otherwise leave an empty page in front. Three
    // report pages give one plain paragraph and two with a break.
    for (size_t pi = 0; pi < FPages.size(); ++pi)
        pages += pi == 0 ? QStringLiteral("<text:p/>\n") : QStringLiteral("<text:p text:style-name=\"%1\"/>\n").arg(breakStyle);
    const QByteArray content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content%1>\n"
                       "<office:automatic-styles>\n%2</office:automatic-styles>\n<office:body>\n<office:text>\n%3%4"
                       "</office:text>\n</office:body>\n</office:document-content>\n")
            .arg(QLatin1String(kOdfNamespaces), styles.Xml(), frames, pages)
            .toUtf8();
    const double w = FPages.empty() ? 793.7 : FPages.front().Width, h = FPages.empty() ? 1122.5 : FPages.front().Height;
    return Package("application/vnd.oasis.opendocument.text", content, OdfStyles(w, h), pictures);
}
