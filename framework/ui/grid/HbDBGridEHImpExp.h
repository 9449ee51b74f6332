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

// The export kind of a column: its own for the framework's column, else dekDefault.
THbDataExportKind ColumnDataExportKind(const TColumnEh* column);

void RegisterHbDBGridEHImpExpTypes();
