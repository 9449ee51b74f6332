#include "framework/ui/grid/HbDBGridEHImpExp.h"

#include "platform/clipboard/Clipbrd.h"
#include "platform/rtl/Format.h"

#include <QBuffer>

#include <cmath>

THbDataExportKind ColumnDataExportKind(const TColumnEh* column)
{
    auto* hb = dynamic_cast<const THbDBGridColumnEh*>(column);
    return hb ? hb->DataExportKind : dekDefault;
}

namespace {

// Numeric and date fields carry a display format of their own.
bool HasDisplayFormatProperty(const TField* field)
{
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
    if (kind == dekDefault && (t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp)) {
        if (field->IsNull()) {
            PutBlank();
            return;
        }
        const TDateTime v = field->AsDateTime();
        const TFormatSettings fs = TFormatSettings::Invariant();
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

uint16_t HbClipboardFormatId(TDbGridEhCopyToClipboardFormat AFormat)
{
    switch (AFormat) {
    case ccfAnsiText: return RegisterClipboardFormat(HbClipboardFormatText);
    case ccfUnicodeText: return CF_UNICODETEXT;
    case ccfCSV: return RegisterClipboardFormat(HbClipboardFormatCsv);
    case ccfRTF: return RegisterClipboardFormat(HbClipboardFormatRtf);
    case ccfVCLDBIF: return RegisterClipboardFormat(HbClipboardFormatGrid);
    }
    return 0;
}

void TDbGridEhCopyToClipboardOptions::Assign(const TPersistent* source)
{
    if (auto* o = dynamic_cast<const TDbGridEhCopyToClipboardOptions*>(source)) {
        DataOnly = o->DataOnly;
        Format = o->Format;
        ExportRange = o->ExportRange;
        SaveAndRestorePos = o->SaveAndRestorePos;
        return;
    }
    TPersistent::Assign(source);
}

void TDbGridEhCopyToClipboard::Execute()
{
    if (!FGrid || FOptions.ExportRange == gerNone)
        return;
    TDataSet* ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
    struct TPisarz {
        TDbGridEhCopyToClipboardFormat Format;
        TDBGridEhExportClass Full, DataOnly;
        int Zera;  // bytes of the terminating zero
    };
    const TPisarz pisarze[] = {
        {ccfAnsiText, THbDBGridEhExportAsText::StaticClass(), THbDBGridEhExportAsTextDataOnly::StaticClass(), 1},
        {ccfUnicodeText, THbDBGridEhExportAsUnicodeText::StaticClass(),
         THbDBGridEhExportAsUnicodeTextDataOnly::StaticClass(), 2},
        {ccfCSV, THbDBGridEhExportAsCSV::StaticClass(), THbDBGridEhExportAsCSVDataOnly::StaticClass(), 1},
        {ccfRTF, THbDBGridEhExportAsRTF::StaticClass(), THbDBGridEhExportAsRTFDataOnly::StaticClass(), 1},
        {ccfVCLDBIF, TDBGridEhExportAsVCLDBIF::StaticClass(), TDBGridEhExportAsVCLDBIFDataOnly::StaticClass(), 0},
    };
    TClipboard& clipboard = Clipboard();
    clipboard.Open();
    if (ds)
        ds->DisableControls();
    const bool savePos = ds && ds->Active() && (FOptions.DataOnly || FOptions.SaveAndRestorePos);
    const TBookmark pos = savePos ? ds->GetBookmark() : TBookmark();
    struct TRestore {
        TDataSet* Ds;
        bool SavePos;
        const TBookmark& Pos;
        TClipboard& Clip;
        ~TRestore()
        {
            if (SavePos && Ds->BookmarkValid(Pos))
                Ds->GotoBookmark(Pos);
            if (Ds)
                Ds->EnableControls();
            Clip.Close();
        }
    } restore{ds, savePos, pos, clipboard};
    clipboard.Clear();
    QByteArray bytes;
    for (const TPisarz& p : pisarze) {
        if (!FOptions.Format.Contains(p.Format))
            continue;
        bytes.clear();
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        std::unique_ptr<TDBGridEhExport> writer(
            static_cast<TDBGridEhExport*>((FOptions.DataOnly ? p.DataOnly : p.Full)->Create()));
        writer->SetDBGrid(FGrid);
        writer->ExportToStream(&stream, FOptions.ExportRange == gerAll);
        stream.close();
        bytes.append(QByteArray(p.Zera, '\0'));
        clipboard.SetAsBytes(HbClipboardFormatId(p.Format), bytes);
    }
}

void RegisterHbDBGridEHImpExpTypes()
{
    static bool done = false;
    if (done)
        return;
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
    // the copy formats, registered once for the process
    for (auto f : {ccfAnsiText, ccfCSV, ccfRTF, ccfVCLDBIF})
        HbClipboardFormatId(f);
}
