#include "editor/model/widgets/HbDbGridEhProcesses.h"

#include "framework/ui/HbDbGridEhDecorators.h"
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
    TKeepPosition(TDataSet* ds, bool keep) : FDataSet(ds)
    {
        FDataSet->DisableControls();
        if (keep && !FDataSet->IsEmpty())
            FBookmark = FDataSet->Bookmark();
    }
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

bool THbDbGridEhProcess::Available()
{
    return THbCustomControlProcess::Available() && FGrid;
}

TDataSet* THbDbGridEhProcess::RowsDataSet() const
{
    TDataSet* ds = GridDataSet(FGrid);
    return ds && ds->Active() && !ds->IsEmpty() ? ds : nullptr;
}

bool THbDbGridEhProcess::MultiSelect() const
{
    return FGrid && FGrid->Options().Contains(dgMultiSelect);
}

bool THbDbGridEhRowsSelectAll::Available()
{
    return THbDbGridEhProcess::Available() && MultiSelect() && RowsDataSet();
}

void THbDbGridEhRowsSelectAll::Execute()
{
    if (!Available())
        return;
    TBMListEh& rows = Grid()->SelectedRows();
    rows.Clear();
    rows.SelectAll();
}

bool THbDbGridEhRowsSelectNone::Available()
{
    return THbDbGridEhProcess::Available() && MultiSelect() && RowsDataSet() && Grid()->SelectedRows().Count() > 0;
}

void THbDbGridEhRowsSelectNone::Execute()
{
    if (Available())
        Grid()->SelectedRows().Clear();
}

bool THbDbGridEhDeleteSelectedRows::Available()
{
    return THbDbGridEhProcess::Available() && RowsDataSet();
}

void THbDbGridEhDeleteSelectedRows::Execute()
{
    if (!Available())
        return;
    if (FConfirmResult && !FConfirmResult->Execute())
        return;
    TDataSet* ds = RowsDataSet();
    QList<TBookmark> marks = Grid()->SelectedRows().List();
    if (marks.isEmpty() && FCurrentIfEmpty)
        marks << ds->Bookmark();
    ds->DisableControls();
    try {
        for (const TBookmark& b : marks)
            if (ds->BookmarkValid(b)) {
                ds->GotoBookmark(b);
                ds->Delete();
            }
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    Grid()->SelectedRows().Clear();
}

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
    if (kind == dekDefault && numeric)
        kind = dekRawData;
    if (kind == dekRawData)
        return field->IsNull() ? QString() : field->AsString();
    return field->DisplayText();
}

namespace {

QString CsvQuoted(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString RtfEscaped(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += u'\\' + QString(c);
        else if (u == u'\n')
            out += QStringLiteral("\\line ");
        else if (u == u'\r' || u == u'\t')
            out += u' ';
        else if (u < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(int16_t(u));
    }
    return out;
}

QString RtfRow(const QStringList& cells)
{
    QString row = QStringLiteral("\\trowd\\trgaph70");
    for (int i = 0; i < cells.size(); ++i)
        row += QStringLiteral("\\cellx%1").arg((i + 1) * 1800);
    row += u'\n';
    for (const QString& c : cells)
        row += QStringLiteral("\\pard\\intbl ") + RtfEscaped(c) + QStringLiteral("\\cell\n");
    return row + QStringLiteral("\\row\n");
}

}  // namespace

QByteArray GridExport(TDBGridEh* grid, TDbGridEhCopyToClipboardFormat format, TDBGridEhExportRange range, bool titles)
{
    TDataSet* ds = GridDataSet(grid);
    if (!ds || !ds->Active() || range == gerNone || format == ccfVCLDBIF)
        return QByteArray();
    QList<TColumnEh*> columns;
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        TColumnEh* c = grid->Columns().Items(i);
        if (c->Visible)
            columns << c;
    }
    QList<QStringList> lines;
    if (titles) {
        QStringList t;
        for (TColumnEh* c : columns)
            t << (!c->TitleCaption.isEmpty() ? c->TitleCaption : c->Field ? c->Field->DisplayLabel() : c->FieldName);
        lines << t;
    }
    {
        TKeepPosition keep(ds, true);
        const TBMListEh& selected = grid->SelectedRows();
        const bool onlySelected = range == gerSelection;
        auto addRow = [&] {
            QStringList cells;
            for (TColumnEh* c : columns)
                cells << GridExportCellText(c);
            lines << cells;
        };
        if (onlySelected && selected.Count() == 0) {
            if (!ds->IsEmpty())
                addRow();
        } else {
            for (ds->First(); !ds->Eof(); ds->Next())
                if (!onlySelected || selected.Contains(ds->Bookmark()))
                    addRow();
        }
    }
    QString text;
    switch (format) {
    case ccfAnsiText:
    case ccfUnicodeText:
        for (const QStringList& l : lines)
            text += l.join(u'\t') + QStringLiteral("\r\n");
        return format == ccfAnsiText ? StringToAnsi(text) : text.toUtf8();
    case ccfCSV: {
        const QChar sep = u';';
        for (const QStringList& l : lines) {
            QStringList q;
            for (const QString& c : l)
                q << CsvQuoted(c, sep);
            text += q.join(sep) + QStringLiteral("\r\n");
        }
        return StringToAnsi(text);
    }
    case ccfRTF:
        text = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n");
        for (const QStringList& l : lines)
            text += RtfRow(l);
        text += u'}';
        return text.toLatin1();
    case ccfVCLDBIF:
        break;
    }
    return QByteArray();
}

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
    };
    for (const auto& f : formats)
        if (FOptions.Format.Contains(f.Format))
            data->setData(f.Name, GridExport(FGrid, f.Format, FOptions.ExportRange, titles));
    return data;
}

void TDbGridEhCopyToClipboard::Execute()
{
    QMimeData* data = CreateMimeData();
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
    delete FLoader;
    delete FParser;
}

void THbPasteToDataSetProcess::PasteText(const QString& text)
{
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
    FProcess->SetDataSet(GridDataSet(Grid()));
    SetEnabled(FProcess->Available());
    return true;
}

bool THbPasteToDataSetAction::ExecuteDefault()
{
    FProcess->SetDataSet(GridDataSet(Grid()));
    FProcess->Execute();
    return true;
}

void RegisterHbDbGridEhProcessesTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbDbGridEhRowsSelectAll>();
    ClassRegistrar<THbDbGridEhRowsSelectNone>();
    using D = THbDbGridEhDeleteSelectedRows;
    ClassRegistrar<D>().Property<bool>(QStringLiteral("CurrentIfEmpty"), &D::CurrentIfEmpty, &D::SetCurrentIfEmpty);
}
