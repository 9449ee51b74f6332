#pragma once
// Export filters that write a whole report as one document: HTML (boxes
// placed where the views are), the table formats XML spreadsheet, XLS and
// ODS (a grid made from the views' sides), RTF and ODT (each view in a
// frame at its place).
//
// Every filter collects the selected pages' views during the export and
// writes the file at its end: into a temporary file beside the target,
// renamed into place, so a failed export leaves an older file as it was.
// Views partly off their page are clipped to it; views wholly off it are
// left out.

#include "platform/report/ExportFilter.h"

#include <QImage>
#include <QStringList>
#include <vector>

// One view of a page as the document filters read it (pixels at 96 per inch,
// clipped to its page).
struct TfrxExportItem {
    enum Kind { ikText, ikPicture, ikShape, ikLine };
    Kind Type = ikText;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString Text;                  // lines separated by '\n', no line end at the end
    TFont Font;
    TColor Fill = clNone;          // background; clNone: transparent
    TfrxFrame Frame;
    TfrxHAlign HAlign = haLeft;
    TfrxVAlign VAlign = vaTop;
    QImage Image;                  // pictures: the view as painted
};

struct TfrxExportPage {
    double Width = 0, Height = 0;
    TColor Color = clNone;
    std::vector<TfrxExportItem> Items;
};

// The table formats' layout: the views of the pages, one page after the
// other, as a grid. Column edges are the left and right sides of the views
// of every page, row edges their tops and bottoms plus each page's top and
// bottom; edges closer than one pixel are one. A text view is the cell of
// its top-left grid square spanning the rows and columns it covers; a view
// whose square another text view already took adds its text to that cell,
// and a range is shortened where it would run into another.
struct TfrxExportGrid {
    struct Cell {
        int Row = 0, Col = 0, RowSpan = 1, ColSpan = 1;
        const TfrxExportItem* Item = nullptr;  // into the pages given to Build
        QString Text;
    };
    std::vector<double> Cols;      // column edges, ascending; columns = size - 1
    std::vector<double> Rows;      // row edges over all pages, ascending
    std::vector<int> PageFirstRow; // the first row of every page
    std::vector<Cell> Cells;       // by row, then column

    // The pages must outlive the grid's use of Cell::Item.
    static TfrxExportGrid Build(const std::vector<TfrxExportPage>& pages);
};

// The base of the document filters: collects the pages, then writes the
// bytes of Document() through a temporary file (or into Stream).
class TfrxCustomDocumentExport : public TfrxCustomExportFilter {
public:
    QString Creator;

    // The names written by the last export: the file first, then any
    // files written beside it.
    const QStringList& FileNames() const { return FFileNames; }

    bool Start() override;
    void StartPage(TfrxReportPage& page, int index) override;
    void ExportObject(TfrxView& obj) override;
    void FinishPage(TfrxReportPage&, int) override {}
    void Finish() override;

protected:
    virtual QByteArray Document() = 0;
    // Writes a file through a temporary one renamed into place and lists it.
    void WriteFileAtomic(const QString& fileName, const QByteArray& data);

    std::vector<TfrxExportPage> FPages;
    QStringList FFileNames;
};

// HTML: one file, the pages one below the other at their fixed width, each
// view a box at its place; pictures are PNG files in the folder
// "<name>.files" beside the file.
class TfrxHTMLExport : public TfrxCustomDocumentExport {
public:
    TfrxHTMLExport();
    QString GetDescription() const override { return QStringLiteral("Dokument HTML"); }
    // The folder of the pictures for a file name.
    static QString PictureFolder(const QString& fileName);

protected:
    QByteArray Document() override;
};

// The XML spreadsheet format: one worksheet holding every page in the
// grid's rows, a page break before each page but the first.
class TfrxXMLExport : public TfrxCustomDocumentExport {
public:
    TfrxXMLExport();
    QString GetDescription() const override { return QStringLiteral("Arkusz Excel XML"); }

protected:
    QByteArray Document() override;
};

// RTF: pages of the report's size, each view a text frame at its place
// (pictures as PNG inside their frame), a page break between pages, the
// creator in the document information.
class TfrxRTFExport : public TfrxCustomDocumentExport {
public:
    TfrxRTFExport();
    QString GetDescription() const override { return QStringLiteral("Dokument RTF"); }

protected:
    QByteArray Document() override;
};

// OpenDocument packages: "mimetype" first and stored, the manifest, content,
// styles and meta (the creator as generator and author, language "en"),
// pictures as PNG under Pictures/.
class TfrxCustomODFExport : public TfrxCustomDocumentExport {
public:
    QString Language = QStringLiteral("en");

protected:
    QByteArray Package(const QByteArray& mimeType, const QByteArray& content, const QByteArray& styles,
                       const QList<std::pair<QString, QByteArray>>& pictures) const;
};

// ODS: one table holding every page in the grid's rows, a page break before
// each page but the first.
class TfrxODSExport : public TfrxCustomODFExport {
public:
    TfrxODSExport();
    QString GetDescription() const override { return QStringLiteral("Arkusz kalkulacyjny OpenDocument"); }

protected:
    QByteArray Document() override;
};

// ODT: pages of the report's size, each view in a frame at its place on its
// page.
class TfrxODTExport : public TfrxCustomODFExport {
public:
    TfrxODTExport();
    QString GetDescription() const override { return QStringLiteral("Dokument tekstowy OpenDocument"); }

protected:
    QByteArray Document() override;
};

// XLS: a BIFF8 workbook in a compound file. One sheet holding every page in
// the grid's rows with a page break before each page but the first; texts in
// the shared strings, a text that reads as a number in the program's number
// format as a number cell; fonts, borders, fills and alignment as cell
// formats; merged ranges, column widths and row heights. Pictures, lines and
// shapes are not written. A grid beyond the format's 65536 rows or 256
// columns is refused before anything is written.
class TfrxXLSExport : public TfrxCustomDocumentExport {
public:
    TfrxXLSExport();
    QString GetDescription() const override { return QStringLiteral("Arkusz Excel"); }

protected:
    QByteArray Document() override;
};
