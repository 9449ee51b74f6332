/*
 * Decides what each exported grid cell holds, according to the export kind of its column, and
 * registers the export classes. The grid library calls WriteDataCell for a cell; the XLS and XLSX
 * versions pick between their own text and the library's default cell, while the four text formats
 * share DataCellText and differ only in the base class that puts the string out. A column without
 * a field is left to the library in the spreadsheet formats and becomes an empty cell in the text
 * formats.
 */
#include "framework/ui/grid/HbDBGridEHImpExp.h"

#include "platform/rtl/Format.h"


#include <cmath>

// The cast also accepts a null column and gives null for it, so callers may ask before checking
// the column.
THbDataExportKind ColumnDataExportKind(const TColumnEh* column)
{
    auto* hb = dynamic_cast<const THbDBGridColumnEh*>(column);
    return hb ? hb->DataExportKind : dekDefault;
}

namespace {

// Numeric and date fields carry a display format of their own.
bool HasDisplayFormatProperty(const TField* field)
{
    // The numeric part is the same set as in IsNumeric below; the date and time types are added
    // here.
    const TFieldType t = field->DataType();
    return IsIntegerFieldType(t) || IsFloatFieldType(t) || t == ftFMTBcd || t == ftAutoInc || t == ftDate ||
           t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

}  // namespace

void THbDBGridEhExportAsXLS::WriteDataCell(TColumnEh* column)
{
    TField* field = column ? column->Field : nullptr;
    if (!field) {
        TDBGridEhExportAsXLS::WriteDataCell(column);
        return;
    }
    const THbDataExportKind kind = ColumnDataExportKind(column);
    const TFieldType t = field->DataType();
    // This comes before any text is fetched, so under dekDefault a get-text handler on a date
    // field has no influence on the cell.
    if (kind == dekDefault && (t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp)) {
        if (field->IsNull()) {
            PutBlank();
            return;
        }
        const TDateTime v = field->AsDateTime();
        // Invariant settings keep the separators the same whatever the user's regional settings
        // are.
        const TFormatSettings fs = TFormatSettings::Invariant();
        // A TDateTime counts days and keeps the time in the fraction, so truncating 45000.75
        // (18:00) gives 45000.0, the same day at midnight.
        if (t == ftDate)
            PutText(FormatDateTime(QStringLiteral("yyyy-mm-dd"), TDateTime(std::trunc(v.Value)), fs));
        else if (t == ftTime)
            PutText(FormatDateTime(QStringLiteral("hh:nn:ss"), v, fs));
        else
            PutText(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), v, fs));
        return;
    }
    QString text = CellText(column);
    if (kind == dekDisplayText) {
        PutText(text);
        return;
    }
    if (kind == dekRawData)
        text = field->IsNull() ? QString() : field->AsString();
    if (field->OnGetText && HasDisplayFormatProperty(field)) {
        if (field->DisplayFormat().isEmpty())
            PutText(text);
        else
            WriteCellDefault(column, text);
        return;
    }
    WriteCellDefault(column, text);
}

void THbDBGridEhExportAsXLSX::WriteDataCell(TColumnEh* column)
{
    TField* field = column ? column->Field : nullptr;
    const THbDataExportKind kind = ColumnDataExportKind(column);
    if (!field || (kind != dekDisplayText && kind != dekRawData)) {
        TDBGridEhExportAsXlsx::WriteDataCell(column);
        return;
    }
    // The options belong to the whole exporter, so they are switched for this one cell and put
    // back by the destructor of Restore, also when fetching or writing the text throws. Otherwise
    // later columns of kind dekDefault would be written with the changed options.
    const TDBGridEhExportAsXlsxOptions saved = Options();
    TDBGridEhExportAsXlsxOptions o = saved;
    o.Exclude(xlsxDataAsEditText);
    o.Include(xlsxDataAsDisplayText);
    SetOptions(o);
    struct Restore {
        THbDBGridEhExportAsXLSX* self;
        TDBGridEhExportAsXlsxOptions options;
        ~Restore() { self->SetOptions(options); }
    } restore{this, saved};
    QString text = CellText(column);
    if (kind == dekRawData)
        text = field->IsNull() ? QString() : field->AsString();
    WriteCellDefault(column, text);
}

namespace {

bool IsNumeric(const TField* f)
{
    const TFieldType t = f->DataType();
    return IsIntegerFieldType(t) || IsFloatFieldType(t) || t == ftFMTBcd || t == ftAutoInc;
}

// The text of a data cell of the text formats.
QString DataCellText(TColumnEh* column)
{
    TField* f = column ? column->Field : nullptr;
    if (!f)
        return QString();
    THbDataExportKind kind = ColumnDataExportKind(column);
    // A plain grid column reports dekDefault too, but it fails the cast and keeps its display
    // text. On a framework column a number shown as 1 234,50 leaves as its bare field value.
    if (kind == dekDefault && dynamic_cast<const THbDBGridColumnEh*>(column) && IsNumeric(f))
        kind = dekRawData;
    if (kind == dekRawData)
        return f->IsNull() ? QString() : f->AsString();
    return f->DisplayText();
}

}  // namespace

void THbDBGridEhExportAsText::WriteDataCell(TColumnEh* column)
{
    PutCell(DataCellText(column));
}

void THbDBGridEhExportAsUnicodeText::WriteDataCell(TColumnEh* column)
{
    PutCell(DataCellText(column));
}

void THbDBGridEhExportAsCSV::WriteDataCell(TColumnEh* column)
{
    PutCell(DataCellText(column));
}

void THbDBGridEhExportAsRTF::WriteDataCell(TColumnEh* column)
{
    PutCell(DataCellText(column));
}

void RegisterHbDBGridEHImpExpTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a repeated call returns at once and no class is registered
    // twice.
    done = true;
    RegisterDBGridEhImpExpTypes();
    ClassRegistrar<THbDBGridEhExportAsXLS>();
    ClassRegistrar<THbDBGridEhExportAsXLSX>();
    ClassRegistrar<THbDBGridEhExportAsText>();
    ClassRegistrar<THbDBGridEhExportAsUnicodeText>();
    ClassRegistrar<THbDBGridEhExportAsCSV>();
    ClassRegistrar<THbDBGridEhExportAsRTF>();
    ClassRegistrar<THbDBGridEhExportAsTextDataOnly>();
    ClassRegistrar<THbDBGridEhExportAsUnicodeTextDataOnly>();
    ClassRegistrar<THbDBGridEhExportAsCSVDataOnly>();
    ClassRegistrar<THbDBGridEhExportAsRTFDataOnly>();
    ClassRegistrar<TDBGridEhExportAsVCLDBIFDataOnly>();
}
