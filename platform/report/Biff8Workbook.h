#pragma once
// A BIFF8 workbook of one sheet inside a compound file: the writer behind
// every ".xls" the suite makes (the report's XLS filter and the grid's
// export). Cells are numbers, shared-string texts or blanks, each with a
// cell format (font, alignment, borders, fill); column widths, row heights,
// merged ranges and page breaks. Fonts and formats are shared: equal ones
// get one index.
//
// Ownership: a plain value; the caller owns the workbook and the bytes Save
// returns. Nothing is written to disk here.

#include "platform/rtl/UiTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

struct TBiff8Font {
    QString Name = QStringLiteral("Arial");
    int Size = 10;  // points
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    TColor Color = clBlack;
};

// Horizontal alignment codes of a cell format.
enum TBiff8HAlign { bhaGeneral = 0, bhaLeft = 1, bhaCenter = 2, bhaRight = 3, bhaJustify = 5 };
enum TBiff8VAlign { bvaTop = 0, bvaCenter = 1, bvaBottom = 2 };

struct TBiff8Border {
    int Style = 0;  // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double
    TColor Color = clBlack;
};

struct TBiff8CellFormat {
    int Font = 0;  // an index AddFont gave; 0: the default font
    TBiff8HAlign HAlign = bhaGeneral;
    TBiff8VAlign VAlign = bvaBottom;
    bool Wrap = true;
    TBiff8Border Left, Right, Top, Bottom;
    TColor Fill = clNone;  // clNone: no fill
};

class TBiff8Workbook {
public:
    // The format's limits; cells beyond them are refused by Save.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxCols = 256;

    TBiff8Workbook();

    // The sheet's name (characters Excel refuses are dropped; empty: "Arkusz1").
    QString SheetName;
    // The user name of the last save; empty: none written.
    QString Creator;

    int AddFont(const TBiff8Font& font);
    int AddFormat(const TBiff8CellFormat& format);
    // The format of cells without one of their own.
    int DefaultFormat() const { return 15; }

    // Rows and columns from 0. A cell set twice keeps both records; callers
    // set each cell once.
    void SetNumber(int row, int col, double value, int format);
    // Texts longer than 32767 characters are cut there.
    void SetText(int row, int col, const QString& text, int format);
    void SetBlank(int row, int col, int format);
    // Width in 1/256 of a character of the default font.
    void SetColumnWidth(int col, int width);
    // Height in twips (1/20 point).
    void SetRowHeight(int row, int twips);
    void Merge(int firstRow, int lastRow, int firstCol, int lastCol);
    // A page break before the row.
    void AddPageBreak(int row);

    int RowCount() const { return FRows; }
    int ColCount() const { return FCols; }

    // The compound file. Raises EWriteError beyond 65536 rows or 256 columns.
    QByteArray Save() const;

private:
    int PaletteIndex(TColor c);
    void Touch(int row, int col);
    QByteArray CellHead(int row, int col, int format);

    QList<TColor> FPalette;
    QByteArray FFonts;
    QHash<QByteArray, int> FFontIndex;
    QByteArray FFormats;
    QHash<QByteArray, int> FFormatIndex;
    QStringList FStrings;
    QHash<QString, int> FStringIndex;
    int FStringTotal = 0;
    std::map<int, QByteArray> FRowCells;
    std::map<int, int> FColWidths;
    std::map<int, int> FRowHeights;
    QByteArray FMerged;
    int FMergedCount = 0;
    QByteArray FMergedRecords;
    QList<int> FPageBreaks;
    int FRows = 0, FCols = 0;
    bool FTooLarge = false;
};
