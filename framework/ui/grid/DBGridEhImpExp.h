#pragma once
// The grid library's export of a grid to files: one writer per format (tab
// separated text, HTML, RTF, CSV, BIFF8 XLS and XLSX). Every writer lays
// the grid out the same way (docs/formats/grid-export.md): a title row of
// the column titles, the data rows, then one row per footer row the grid
// shows. The rows are all rows, or the grid's selection: the selected rows
// in data-set order, the rows and columns of a rectangle, the selected
// columns, or the current row when nothing is selected. Rows are read in
// place (the data set's cursor does not move), one at a time.
//
// A file is written under a temporary name beside it and renamed over the
// target when complete: a failed export leaves no half-written file. A file
// that cannot be created raises EFCreateError.
//
// Ownership: a writer points at its grid without owning it.

#include "framework/ui/grid/DBGridEh.h"

#include <QStringList>

class QIODevice;

// The CSV form of one cell: quoted when it holds the separator, a quote or a
// line break (quotes doubled).
QString ExportCsvQuoted(const QString& text, QChar separator);
// A text inside an RTF group: control characters escaped, line breaks as
// \line, characters above 127 as \u escapes.
QString ExportRtfEscaped(const QString& text);
// One RTF table row of equal-width cells (bold cells for titles and footers).
QString ExportRtfRow(const QStringList& cells, bool bold = false);

class TDBGridEhExport : public TObject {
    HB_CLASS(TDBGridEhExport, TObject)
public:
    TDBGridEhExport() = default;
    ~TDBGridEhExport() override;
    TDBGridEh* DBGrid() const { return FGrid; }
    void SetDBGrid(TDBGridEh* grid) { FGrid = grid; }

    // Writes the grid to the file: every row with isSaveAll, else the selection.
    void ExportToFile(const QString& fileName, bool isSaveAll);
    // The same into an open stream (the clipboard copy): the text formats
    // then write no byte-order mark, the ANSI text is in the ANSI code page.
    void ExportToStream(QIODevice* stream, bool isSaveAll);

protected:
    // Output of the text formats: a temporary file committed by rename.
    // Spreadsheet writers that build their file themselves override both.
    virtual void OpenOutput(const QString& fileName);
    virtual void CloseOutput(bool commit);
    QIODevice* Stream() const;
    void Write(const QByteArray& bytes);

    virtual void WritePrefix() {}
    virtual void WriteTitle(const QStringList& titles) { (void)titles; }
    virtual void BeginRow() {}
    // One data cell of the row being written. The field reads that row.
    virtual void WriteDataCell(TColumnEh* column) = 0;
    virtual void EndRow() {}
    // One footer row: the texts of the exported columns' footers.
    virtual void WriteFooter(const QStringList& texts) { (void)texts; }
    virtual void WriteSuffix() {}

    // The exported columns, in order.
    const QList<TColumnEh*>& ExportColumns() const { return FColumns; }
    // The column's place among the exported columns.
    int ExportColumn() const { return FCol; }
    // Rows written so far (titles and footers counted).
    int ExportRow() const { return FRow; }
    // The text the grid shows in the cell (its field's display text).
    static QString CellText(TColumnEh* column);
    // The file asked for (OpenOutput may write elsewhere first).
    const QString& FileName() const { return FFileName; }
    // Whether the export goes to a file (else to a stream of the caller's).
    bool ToFile() const { return FStream == nullptr; }

private:
    void Walk(bool isSaveAll);
    TDBGridEh* FGrid = nullptr;  // not owned
    QList<TColumnEh*> FColumns;
    int FCol = 0, FRow = 0;
    QString FFileName;
    class TOutput;
    TOutput* FOutput = nullptr;
    QIODevice* FStream = nullptr;  // the caller's, not owned
};
using TDBGridEhExportClass = TClass;

// Tab-separated lines, UTF-8 with a byte-order mark, CR LF line ends.
class TDBGridEhExportAsText : public TDBGridEhExport {
    HB_CLASS(TDBGridEhExportAsText, TDBGridEhExport)
public:
    TDBGridEhExportAsText() = default;

protected:
    void WriteTitle(const QStringList& titles) override;
    void BeginRow() override { FLine.clear(); }
    void WriteDataCell(TColumnEh* column) override;
    void EndRow() override;
    void WriteFooter(const QStringList& texts) override;
    virtual QString Separator() const { return QStringLiteral("\t"); }
    virtual QString Cell(const QString& text) const;
    // A line's bytes: UTF-8 in a file (the first line after a byte-order
    // mark), the ANSI code page in a stream.
    virtual QByteArray Encode(const QString& line, bool first) const;
    void WriteLine(const QStringList& cells);
    // The next cell of the data row being written.
    void PutCell(const QString& text) { FLine << text; }

private:
    QStringList FLine;
    bool FFirstLine = true;
};

// Tab-separated lines in UTF-16LE (a file starts with its byte-order mark).
class TDBGridEhExportAsUnicodeText : public TDBGridEhExportAsText {
    HB_CLASS(TDBGridEhExportAsUnicodeText, TDBGridEhExportAsText)
public:
    TDBGridEhExportAsUnicodeText() = default;

protected:
    QByteArray Encode(const QString& line, bool first) const override;
};

// Comma-separated values with quotes where needed, UTF-8 with a byte-order
// mark, CR LF line ends.
class TDBGridEhExportAsCSV : public TDBGridEhExportAsText {
    HB_CLASS(TDBGridEhExportAsCSV, TDBGridEhExportAsText)
public:
    TDBGridEhExportAsCSV() = default;

protected:
    QString Separator() const override { return QStringLiteral(","); }
    QString Cell(const QString& text) const override { return ExportCsvQuoted(text, u','); }
};

// An HTML 4 document (UTF-8) with one table: a header row, the data rows
// aligned as their columns, the footers in the table's foot.
class TDBGridEhExportAsHTML : public TDBGridEhExport {
    HB_CLASS(TDBGridEhExportAsHTML, TDBGridEhExport)
public:
    TDBGridEhExportAsHTML() = default;

protected:
    void WritePrefix() override;
    void WriteTitle(const QStringList& titles) override;
    void BeginRow() override;
    void WriteDataCell(TColumnEh* column) override;
    void EndRow() override;
    void WriteFooter(const QStringList& texts) override;
    void WriteSuffix() override;

private:
    QString FLine;
    bool FBodyOpen = false;
};

// An RTF document holding one table (the rows of the editor's clipboard RTF).
class TDBGridEhExportAsRTF : public TDBGridEhExport {
    HB_CLASS(TDBGridEhExportAsRTF, TDBGridEhExport)
public:
    TDBGridEhExportAsRTF() = default;

protected:
    void WritePrefix() override;
    void WriteTitle(const QStringList& titles) override;
    void BeginRow() override { FLine.clear(); }
    void WriteDataCell(TColumnEh* column) override;
    void EndRow() override;
    void WriteFooter(const QStringList& texts) override;
    void WriteSuffix() override;
    void PutCell(const QString& text) { FLine << text; }

private:
    QStringList FLine;
};

// The grid's own copy format (docs/formats/grid-export.md, "Internal
// format"): one UTF-8 JSON object with the titles, the rows of the cells'
// own values (null for a null field) and the footers.
class TDBGridEhExportAsVCLDBIF : public TDBGridEhExport {
    HB_CLASS(TDBGridEhExportAsVCLDBIF, TDBGridEhExport)
public:
    TDBGridEhExportAsVCLDBIF();
    ~TDBGridEhExportAsVCLDBIF() override;

protected:
    void WritePrefix() override;
    void WriteTitle(const QStringList& titles) override;
    void BeginRow() override;
    void WriteDataCell(TColumnEh* column) override;
    void EndRow() override;
    void WriteFooter(const QStringList& texts) override;
    void WriteSuffix() override;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The cell writing both spreadsheet formats share: a number, a text or a
// blank at the current place.
class TDBGridEhExportSheet : public TDBGridEhExport {
    HB_CLASS(TDBGridEhExportSheet, TDBGridEhExport)
public:
    TDBGridEhExportSheet() = default;

protected:
    void WriteDataCell(TColumnEh* column) override { WriteCellDefault(column, CellText(column)); }
    // The grid library's cell: a numeric field's value as a number (blank
    // when null), anything else the given text.
    virtual void WriteCellDefault(TColumnEh* column, const QString& text);
    virtual void PutNumber(double value) = 0;
    virtual void PutText(const QString& text) = 0;
    virtual void PutBlank() = 0;
    static bool IsNumberField(const TField* field);
    static bool IsDateTimeField(const TField* field);
};

// A BIFF8 workbook of one sheet ("Arkusz1"), built in memory (the format
// holds at most 65536 rows and 256 columns; a larger grid is refused).
class TDBGridEhExportAsXLS : public TDBGridEhExportSheet {
    HB_CLASS(TDBGridEhExportAsXLS, TDBGridEhExportSheet)
public:
    TDBGridEhExportAsXLS();
    ~TDBGridEhExportAsXLS() override;

protected:
    void WritePrefix() override;
    void WriteTitle(const QStringList& titles) override;
    void WriteFooter(const QStringList& texts) override;
    void WriteSuffix() override;
    void PutNumber(double value) override;
    void PutText(const QString& text) override;
    void PutBlank() override;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

enum TDBGridEhExportAsXlsxOption { xlsxDataAsEditText, xlsxDataAsDisplayText };
using TDBGridEhExportAsXlsxOptions = TSet<TDBGridEhExportAsXlsxOption>;

// An Office Open XML workbook of one sheet, written row by row to disk
// (memory does not grow with the rows). With xlsxDataAsEditText numbers are
// numbers, dates and times date-formatted numbers and booleans booleans;
// with xlsxDataAsDisplayText every cell is the grid's text.
class TDBGridEhExportAsXlsx : public TDBGridEhExportSheet {
    HB_CLASS(TDBGridEhExportAsXlsx, TDBGridEhExportSheet)
public:
    TDBGridEhExportAsXlsx();
    ~TDBGridEhExportAsXlsx() override;
    TDBGridEhExportAsXlsxOptions Options() const { return FOptions; }
    void SetOptions(TDBGridEhExportAsXlsxOptions v) { FOptions = v; }

protected:
    void OpenOutput(const QString& fileName) override;
    void CloseOutput(bool commit) override;
    void WritePrefix() override;
    void WriteTitle(const QStringList& titles) override;
    void WriteFooter(const QStringList& texts) override;
    void WriteCellDefault(TColumnEh* column, const QString& text) override;
    void PutNumber(double value) override;
    void PutText(const QString& text) override;
    void PutBlank() override;

private:
    struct TState;
    std::unique_ptr<TState> FState;
    TDBGridEhExportAsXlsxOptions FOptions{xlsxDataAsEditText};
};

// Makes a writer of the class for the grid and writes the file.
void SaveDBGridEhToExportFile(TDBGridEhExportClass writerClass, TDBGridEh* grid, const QString& fileName,
                              bool isSaveAll);

void RegisterDBGridEhImpExpTypes();
