// The XLS filter: the report's export grid as one BIFF8 sheet.

#include "platform/report/DocumentExports.h"

#include "platform/report/Biff8Workbook.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// A side that is switched off gives 0 whatever its line says. The pattern is tested before the
// width, so a thick dashed line still gives 3; width decides only for the remaining styles, where
// 1.5 gives 2 and 2.5 gives 5.
int BorderStyle(const TfrxFrame& f, int side, const TfrxFrameLine& line)
{
    if (!(f.Typ & side))
        return 0;
    if (line.Style == fsDouble)
        return 6;
    if (line.Style == fsDot || line.Style == fsAltDot)
        return 4;
    if (line.Style == fsDash || line.Style == fsDashDot || line.Style == fsDashDotDot)
        return 3;
    return line.Width >= 2.5 ? 5 : line.Width >= 1.5 ? 2 : 1;
}

} // namespace

TfrxXLSExport::TfrxXLSExport()
{
    DefaultExt = QStringLiteral(".xls");
}

QByteArray TfrxXLSExport::Document()
{
    const TfrxExportGrid g = TfrxExportGrid::Build(FPages);
    // Rows and Cols hold edges, not cells: four edges bound three rows. With no edges the count is
    // -1 and the size loops below do not run.
    const int nRows = int(g.Rows.size()) - 1, nCols = int(g.Cols.size()) - 1;
    if (nRows > TBiff8Workbook::MaxRows || nCols > TBiff8Workbook::MaxCols)
        throw EWriteError(QStringLiteral("Arkusz XLS mieści najwyżej 65536 wierszy i 256 kolumn"));

    TBiff8Workbook book;
    book.Creator = Creator;
    book.SheetName = Report && !Report->Name.isEmpty() ? Report->Name : QStringLiteral("Arkusz1");
    // Registers the item's font before its format, since the format refers to the font by the
    // value AddFont returns.
    auto formatOf = [&](const TfrxExportItem& it) {
        TBiff8Font font;
        font.Name = it.Font.Name;
        font.Size = it.Font.Size;
        font.Bold = it.Font.Style & fsBold;
        font.Italic = it.Font.Style & fsItalic;
        font.Underline = it.Font.Style & fsUnderline;
        font.StrikeOut = it.Font.Style & fsStrikeOut;
        font.Color = it.Font.Color;
        TBiff8CellFormat f;
        f.Font = book.AddFont(font);
        f.HAlign = it.HAlign == haRight ? bhaRight : it.HAlign == haCenter ? bhaCenter : it.HAlign == haBlock ? bhaJustify : bhaLeft;
        f.VAlign = it.VAlign == vaBottom ? bvaBottom : it.VAlign == vaCenter ? bvaCenter : bvaTop;
        const TfrxFrame& fr = it.Frame;
        f.Left = {BorderStyle(fr, ftLeft, fr.LeftLine), fr.LeftLine.Color};
        f.Right = {BorderStyle(fr, ftRight, fr.RightLine), fr.RightLine.Color};
        f.Top = {BorderStyle(fr, ftTop, fr.TopLine), fr.TopLine.Color};
        f.Bottom = {BorderStyle(fr, ftBottom, fr.BottomLine), fr.BottomLine.Color};
        f.Fill = it.Fill;
        return book.AddFormat(f);
    };
    for (const auto& c : g.Cells) {
        const int format = formatOf(*c.Item);
        double number = 0;
        const QString trimmed = c.Text.trimmed();
        // Only text that parses as a whole to a finite number becomes a numeric cell. Blank and
        // multi-line text stays text, and is stored untrimmed.
        if (!trimmed.isEmpty() && !trimmed.contains(QLatin1Char('\n')) && TryStrToFloat(trimmed, number) &&
            std::isfinite(number))
            book.SetNumber(c.Row, c.Col, number, format);
        else
            book.SetText(c.Row, c.Col, c.Text, format);
        // Merge takes the last row and column, not a count: row 4 with a span of 3 covers rows 4
        // to 6.
        if (c.RowSpan > 1 || c.ColSpan > 1)
            book.Merge(c.Row, c.Row + c.RowSpan - 1, c.Col, c.Col + c.ColSpan - 1);
    }
    // Starts at 1 because the first page needs no break before it.
    for (size_t i = 1; i < g.PageFirstRow.size(); ++i)
        book.AddPageBreak(g.PageFirstRow[i]);
    for (int c = 0; c < nCols; ++c) {
        // a character of the default font is about 7 pixels wide
        const double px = g.Cols[size_t(c) + 1] - g.Cols[size_t(c)];
        // Widths are in 1/256 of a character, so 70 pixels make 10 characters, or 2560. The lower
        // bound keeps a very narrow column from rounding to zero.
        book.SetColumnWidth(c, int(std::clamp(std::lround(px / 7.0 * 256), 1L, 65535L)));
    }
    // A height is the distance between two edges times 15, so 20 becomes 300; anything beyond 8192
    // is cut to that.
    for (int r = 0; r < nRows; ++r)
        book.SetRowHeight(r, int(std::clamp(std::lround((g.Rows[size_t(r) + 1] - g.Rows[size_t(r)]) * 15), 1L, 8192L)));
    return book.Save();
}
