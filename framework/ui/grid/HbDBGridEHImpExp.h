#pragma once
// The framework's cell writing of the two spreadsheet exports: how a
// column's DataExportKind (THbDBGridColumnEh) shapes its cells.
//
// XLS: a date, time or date-time field exported by default becomes a text
// cell "yyyy-mm-dd", "hh:nn:ss" or "yyyy-mm-dd hh:nn:ss" (blank when null);
// dekDisplayText gives the grid's text; otherwise (dekRawData first takes
// the field's value as the text) a field with a get-text handler and a
// display format of its own becomes a text cell when the format is empty,
// everything else the grid library's cell.
// XLSX: dekDisplayText and dekRawData write the (raw) text as display text;
// everything else is the grid library's cell.

#include "framework/ui/grid/DBGridEhImpExp.h"

class THbDBGridEhExportAsXLS : public TDBGridEhExportAsXLS {
    HB_CLASS(THbDBGridEhExportAsXLS, TDBGridEhExportAsXLS)
public:
    THbDBGridEhExportAsXLS() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

class THbDBGridEhExportAsXLSX : public TDBGridEhExportAsXlsx {
    HB_CLASS(THbDBGridEhExportAsXLSX, TDBGridEhExportAsXlsx)
public:
    THbDBGridEhExportAsXLSX() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

// The text formats and the grid's own format. A data cell of a framework
// column with a field: dekDefault on a numeric field counts as dekRawData;
// dekRawData writes the field's own value (no display format), dekDisplayText
// the grid's text; any other cell is the grid library's.
class THbDBGridEhExportAsText : public TDBGridEhExportAsText {
    HB_CLASS(THbDBGridEhExportAsText, TDBGridEhExportAsText)
public:
    THbDBGridEhExportAsText() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

class THbDBGridEhExportAsUnicodeText : public TDBGridEhExportAsUnicodeText {
    HB_CLASS(THbDBGridEhExportAsUnicodeText, TDBGridEhExportAsUnicodeText)
public:
    THbDBGridEhExportAsUnicodeText() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

class THbDBGridEhExportAsCSV : public TDBGridEhExportAsCSV {
    HB_CLASS(THbDBGridEhExportAsCSV, TDBGridEhExportAsCSV)
public:
    THbDBGridEhExportAsCSV() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

class THbDBGridEhExportAsRTF : public TDBGridEhExportAsRTF {
    HB_CLASS(THbDBGridEhExportAsRTF, TDBGridEhExportAsRTF)
public:
    THbDBGridEhExportAsRTF() = default;

protected:
    void WriteDataCell(TColumnEh* column) override;
};

// "Data only": the rows without the title and the footers.
#define HB_GRID_EXPORT_DATA_ONLY(NAME, BASE)                          \
    class NAME : public BASE {                                        \
        HB_CLASS(NAME, BASE)                                          \
    public:                                                           \
        NAME() = default;                                             \
                                                                      \
    protected:                                                        \
        void WriteTitle(const QStringList&) override {}               \
        void WriteFooter(const QStringList&) override {}              \
    };
HB_GRID_EXPORT_DATA_ONLY(THbDBGridEhExportAsTextDataOnly, THbDBGridEhExportAsText)
HB_GRID_EXPORT_DATA_ONLY(THbDBGridEhExportAsUnicodeTextDataOnly, THbDBGridEhExportAsUnicodeText)
HB_GRID_EXPORT_DATA_ONLY(THbDBGridEhExportAsCSVDataOnly, THbDBGridEhExportAsCSV)
HB_GRID_EXPORT_DATA_ONLY(THbDBGridEhExportAsRTFDataOnly, THbDBGridEhExportAsRTF)
HB_GRID_EXPORT_DATA_ONLY(TDBGridEhExportAsVCLDBIFDataOnly, TDBGridEhExportAsVCLDBIF)
#undef HB_GRID_EXPORT_DATA_ONLY

// The export kind of a column: its own for the framework's column, else dekDefault.
THbDataExportKind ColumnDataExportKind(const TColumnEh* column);

void RegisterHbDBGridEHImpExpTypes();
