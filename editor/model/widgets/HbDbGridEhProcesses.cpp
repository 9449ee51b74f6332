/*
 * Turns grid rows into clipboard data and clipboard text back into data set rows. GridExport does
 * the copying work: it walks the data set behind the grid, collects cell texts line by line and
 * then encodes them in the requested format. TDbGridEhCopyToClipboard calls it once for each
 * chosen format and puts the results into one QMimeData. Pasting goes the other way, through a
 * parser set to tabs and a loader that appends to the data set. The two actions connect these to a
 * grid and enable themselves by the state of its data set.
 */
#include "editor/model/widgets/HbDbGridEhProcesses.h"

#include "framework/ui/grid/HbDBGridEHImpExp.h"

#include <QBuffer>

#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/grid/DBGridEhImpExp.h"
#include "platform/rtl/AnsiCodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// ---------------------------------------------------------------- processes

namespace {

TDataSet* GridDataSet(TDBGridEh* grid)
{
    return grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
}

// Keeps the data set's current record and its controls across a walk.
class TKeepPosition {
public:
    // Controls are switched off first so that they do not follow the walk. The bookmark stays
    // empty when the data set has no rows, which tells the destructor there is nothing to restore.
    TKeepPosition(TDataSet* ds, bool keep) : FDataSet(ds)
    {
        FDataSet->DisableControls();
        if (keep && !FDataSet->IsEmpty())
            FBookmark = FDataSet->Bookmark();
    }
    // Returns to the old record before the controls come back, so they show the original row and
    // not the last one walked. Being a destructor, it also runs on an early return or an
    // exception.
    ~TKeepPosition()
    {
        if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark))
            FDataSet->GotoBookmark(FBookmark);
        FDataSet->EnableControls();
    }

private:
    TDataSet* FDataSet;
    TBookmark FBookmark;
};

}  // namespace

// ---------------------------------------------------------------- export

QString GridExportCellText(TColumnEh* column)
{
    TField* field = column ? column->Field : nullptr;
    if (!field)
        return QString();
    THbDataExportKind kind = dekDefault;
    if (auto* hb = dynamic_cast<THbDBGridColumnEh*>(column))
        kind = hb->DataExportKind;
    const bool numeric = IsIntegerFieldType(field->DataType()) || IsFloatFieldType(field->DataType())
                         || field->DataType() == ftFMTBcd || field->DataType() == ftAutoInc;
    // A number without an explicit kind is exported raw, so that display formatting does not get
    // into it: 1234567 shown as 1,234,567 leaves as 1234567. A kind set on the column wins over
    // this rule.
    if (kind == dekDefault && numeric)
        kind = dekRawData;
    if (kind == dekRawData)
        return field->IsNull() ? QString() : field->AsString();
    return field->DisplayText();
}


QByteArray GridExport(TDBGridEh* grid, TDbGridEhCopyToClipboardFormat format, TDBGridEhExportRange range, bool titles)
{
    TDataSet* ds = GridDataSet(grid);
    // An inactive or missing data set and an empty range all give an empty array, not an error.
    if (!ds || !ds->Active() || range == gerNone)
        return QByteArray();
    if (format == ccfVCLDBIF) {
        // the grid's own form, written by the grid's writer
        std::unique_ptr<TDBGridEhExport> writer(titles ? new TDBGridEhExportAsVCLDBIF
                                                       : new TDBGridEhExportAsVCLDBIFDataOnly);
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        writer->SetDBGrid(grid);
        TKeepPosition keep(ds, true);
        writer->ExportToStream(&stream, range == gerAll);
        return bytes;
    }
    // Hidden columns are left out of titles and rows alike, because both loops use this list.
    QList<TColumnEh*> columns;
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        TColumnEh* c = grid->Columns().Items(i);
        if (c->Visible)
            columns << c;
    }
    QList<QStringList> lines;
    if (titles) {
        QStringList t;
        // The title falls back from the column's own caption to the field's label and, for a
        // column without a field, to the field name.
        for (TColumnEh* c : columns)
            t << (!c->TitleCaption.isEmpty() ? c->TitleCaption : c->Field ? c->Field->DisplayLabel() : c->FieldName);
        lines << t;
    }
    {
        // The braces around this block end the walk early: the position is restored before any
        // text is encoded.
        TKeepPosition keep(ds, true);
        const TBMListEh& selected = grid->SelectedRows();
        const bool onlySelected = range == gerSelection;
        auto addRow = [&] {
            QStringList cells;
            for (TColumnEh* c : columns)
                cells << GridExportCellText(c);
            lines << cells;
        };
        // With no rows marked, a selection export means the current row. The walk is skipped, so
        // the record is still the one the user stands on.
        if (onlySelected && selected.Count() == 0) {
            if (!ds->IsEmpty())
                addRow();
        } else {
            // Rows come out in data set order, not in the order they were marked: marking row 5
            // and then row 2 gives 2, 5.
            for (ds->First(); !ds->Eof(); ds->Next())
                if (!onlySelected || selected.Contains(ds->Bookmark()))
                    addRow();
        }
    }
    QString text;
    switch (format) {
    case ccfAnsiText:
    case ccfUnicodeText:
        // Cells A and B become A, a tab, B and a CR LF; the paste parser below splits on the same
        // tab.
        for (const QStringList& l : lines)
            text += l.join(u'\t') + QStringLiteral("\r\n");
        return format == ccfAnsiText ? StringToAnsi(text) : text.toUtf8();
    case ccfCSV: {
        const QChar sep = u';';
        for (const QStringList& l : lines) {
            QStringList q;
            // Each cell is passed through the quoting with the separator before joining, so the
            // quoting knows which character divides the cells.
            for (const QString& c : l)
                q << ExportCsvQuoted(c, sep);
            text += q.join(sep) + QStringLiteral("\r\n");
        }
        return StringToAnsi(text);
    }
    case ccfRTF:
        text = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n");
        for (const QStringList& l : lines)
            text += ExportRtfRow(l);
        text += u'}';
        return text.toLatin1();
    // Already answered before the walk, so this case is not reached; it completes the switch.
    case ccfVCLDBIF:
        break;
    }
    return QByteArray();
}

// The caller owns the result, which holds no formats when there is no grid.
QMimeData* TDbGridEhCopyToClipboard::CreateMimeData()
{
    auto* data = new QMimeData;
    if (!FGrid)
        return data;
    const bool titles = !FOptions.DataOnly;
    const struct {
        TDbGridEhCopyToClipboardFormat Format;
        const QString& Name;
    } formats[] = {
        {ccfAnsiText, HbClipboardFormatAnsiText},
        {ccfUnicodeText, HbClipboardFormatUnicodeText},
        {ccfCSV, HbClipboardFormatCsv},
        {ccfRTF, HbClipboardFormatRtf},
        {ccfVCLDBIF, HbClipboardFormatGrid},
    };
    // Each chosen format is a separate export with its own walk over the data, stored side by side
    // so that the pasting program can pick one.
    for (const auto& f : formats)
        if (FOptions.Format.Contains(f.Format))
            data->setData(f.Name, GridExport(FGrid, f.Format, FOptions.ExportRange, titles));
    return data;
}

void TDbGridEhCopyToClipboard::Execute()
{
    QMimeData* data = CreateMimeData();
    // The clipboard takes ownership of the data; without a clipboard it must be deleted here.
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setMimeData(data);
    else
        delete data;
}

// ---------------------------------------------------------------- actions

THbDBGridEhCopyToClipboardAction::THbDBGridEhCopyToClipboardAction(QObject* parent) : THbCustomDBGridEhAction(parent)
{
    setText(QStringLiteral("Kopiuj"));
    setToolTip(QStringLiteral("Kopiowanie wybranych komórek do schowka"));
    setStatusTip(toolTip());
    // The work is done in ExecuteDefault, so a missing handler must not disable the action.
    SetDisableIfNoHandler(false);
}

bool THbDBGridEhCopyToClipboardAction::Update()
{
    TDataSet* ds = GridDataSet(Grid());
    SetEnabled(ds && ds->Active() && !ds->IsEmpty());
    return true;
}

bool THbDBGridEhCopyToClipboardAction::ExecuteDefault()
{
    TDbGridEhCopyToClipboard copy(Grid());
    copy.Options() = FOptions;
    copy.Execute();
    return true;
}

THbPasteToDataSetProcess::THbPasteToDataSetProcess() : FParser(new THbCSVParser), FLoader(new THbCSVToDataSet)
{
    FParser->Options()->SetSeparator(QStringLiteral("\t"));
    FLoader->SetCSV(FParser);
}

THbPasteToDataSetProcess::~THbPasteToDataSetProcess()
{
    // The loader refers to the parser, so it is deleted first.
    delete FLoader;
    delete FParser;
}

void THbPasteToDataSetProcess::PasteText(const QString& text)
{
    // Checked before parsing, so an unavailable target leaves the parser and loader untouched.
    if (!Available())
        return;
    FParser->LoadFromText(text);
    FLoader->SetDataSet(FDataSet);
    FLoader->AppendData();
}

void THbPasteToDataSetProcess::Execute()
{
    QClipboard* clipboard = QApplication::clipboard();
    PasteText(clipboard ? clipboard->text() : QString());
}

THbPasteToDataSetAction::THbPasteToDataSetAction(QObject* parent)
    : THbCustomDBGridEhAction(parent), FProcess(new THbPasteToDataSetProcess)
{
    setText(QStringLiteral("Wklej"));
    setToolTip(QStringLiteral("Wklejenie danych ze schowka do zbioru danych."));
    setStatusTip(toolTip());
    SetDisableIfNoHandler(false);
}

THbPasteToDataSetAction::~THbPasteToDataSetAction() = default;

bool THbPasteToDataSetAction::Update()
{
    // The process is bound to the grid's present data set before its availability is asked.
    FProcess->SetDataSet(GridDataSet(Grid()));
    SetEnabled(FProcess->Available());
    return true;
}

bool THbPasteToDataSetAction::ExecuteDefault()
{
    // Bound again, since the grid may have received another data set after the last Update.
    FProcess->SetDataSet(GridDataSet(Grid()));
    FProcess->Execute();
    return true;
}

void RegisterHbDbGridEhProcessesTypes()
{
    RegisterHbEhLibProcessTypes();
}
