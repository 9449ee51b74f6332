/*
 * Exports a grid's titles, records and footers as delimited text, HTML, RTF, JSON, XLS or XLSX.
 * Walk drives every format: it picks the columns, then calls WritePrefix, WriteTitle, BeginRow,
 * WriteDataCell and EndRow per record, WriteFooter per footer row and WriteSuffix, with FRow and
 * FCol holding the current position. The text formats send bytes through Write as they go, while
 * JSON and XLS collect everything and write it in the suffix. XLSX replaces OpenOutput and
 * CloseOutput, because its library writes a file by itself. Errors are raised as exceptions, on
 * which ExportToFile discards the output.
 */
#include "framework/ui/grid/DBGridEhImpExp.h"

#include "platform/report/Biff8Workbook.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SharedLib.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// libxlsxwriter on first use: linked, it brings minizip and OpenSSL's
// libcrypto to every start of both programs, though only the grid's XLSX
// export calls it.
struct TXlsxLib {
    // decltype takes the prototype from the library's header without referring to the symbol, so
    // calls stay type-checked while nothing has to be linked.
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_align) format_set_align;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean;
    decltype(&::lxw_strerror) lxw_strerror;
};

// A further library function needs both a member in TXlsxLib and a Resolve line here under its
// exact exported name.
const TXlsxLib& XlsxLib()
{
    return SharedLibTable<TXlsxLib>("libxlsxwriter.so.4", [](const TSharedLib& so, TXlsxLib& l) {
        so.Resolve("workbook_new_opt", l.workbook_new_opt);
        so.Resolve("workbook_add_worksheet", l.workbook_add_worksheet);
        so.Resolve("workbook_add_format", l.workbook_add_format);
        so.Resolve("workbook_close", l.workbook_close);
        so.Resolve("format_set_bold", l.format_set_bold);
        so.Resolve("format_set_align", l.format_set_align);
        so.Resolve("format_set_num_format", l.format_set_num_format);
        so.Resolve("worksheet_set_column", l.worksheet_set_column);
        so.Resolve("worksheet_write_string", l.worksheet_write_string);
        so.Resolve("worksheet_write_number", l.worksheet_write_number);
        so.Resolve("worksheet_write_boolean", l.worksheet_write_boolean);
        so.Resolve("lxw_strerror", l.lxw_strerror);
    });
}

}  // namespace

// ---------------------------------------------------------------- shared text helpers

QString ExportCsvQuoted(const QString& text, QChar separator)
{
    // Only text holding the separator, a quote or a line break is quoted, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString ExportRtfEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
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

QString ExportRtfRow(const QStringList& cells, bool bold)
{
    QString row = QStringLiteral("\\trowd\\trgaph70");
    // \cellx gives the right edge of a cell measured from the row's start, in twips, so the values
    // accumulate: 1800, 3600, 5400, or 1.25 inches per column. All edges must stand before the
    // first cell's text.
    for (int i = 0; i < cells.size(); ++i)
        row += QStringLiteral("\\cellx%1").arg((i + 1) * 1800);
    row += u'\n';
    for (const QString& c : cells)
        row += QStringLiteral("\\pard\\intbl ") + (bold ? QStringLiteral("\\b ") : QString()) + ExportRtfEscaped(c) +
               (bold ? QStringLiteral("\\b0") : QString()) + QStringLiteral("\\cell\n");
    return row + QStringLiteral("\\row\n");
}

// ---------------------------------------------------------------- the walk

class TDBGridEhExport::TOutput {
public:
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile File;
};

TDBGridEhExport::~TDBGridEhExport()
{
    // An output still open here was not committed, and destroying the QSaveFile discards it.
    delete FOutput;
}

void TDBGridEhExport::OpenOutput(const QString& fileName)
{
    // Frees what an earlier export left behind when its open or commit raised, since neither path
    // resets FOutput.
    delete FOutput;
    FOutput = new TOutput;
    FOutput->File.setFileName(fileName);
    if (!FOutput->File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, FOutput->File.errorString()));
}

void TDBGridEhExport::CloseOutput(bool commit)
{
    if (!FOutput)
        return;
    if (commit) {
        if (!FOutput->File.commit())
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, FOutput->File.errorString()));
    } else {
        FOutput->File.cancelWriting();
    }
    delete FOutput;
    FOutput = nullptr;
}

QIODevice* TDBGridEhExport::Stream() const
{
    // A caller's stream takes precedence over the file, the same order that Write follows.
    return FStream ? FStream : FOutput ? &FOutput->File : nullptr;
}

void TDBGridEhExport::Write(const QByteArray& bytes)
{
    if (FStream) {
        // A short write counts as a failure just like -1, otherwise a truncated export would pass
        // for a complete one.
        if (FStream->write(bytes) != bytes.size())
            throw EWriteError(QStringLiteral("Cannot write the export. %1").arg(FStream->errorString()));
        return;
    }
    if (FOutput && FOutput->File.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, FOutput->File.errorString()));
}

QString TDBGridEhExport::CellText(TColumnEh* column)
{
    return column && column->Field ? column->Field->DisplayText() : QString();
}

void TDBGridEhExport::ExportToFile(const QString& fileName, bool isSaveAll)
{
    FFileName = fileName;
    OpenOutput(fileName);
    // Only the walk is guarded. The commit stays outside the try, so its own exception does not
    // lead to a second CloseOutput.
    try {
        Walk(isSaveAll);
    } catch (...) {
        CloseOutput(false);
        throw;
    }
    CloseOutput(true);
}

void TDBGridEhExport::ExportToStream(QIODevice* stream, bool isSaveAll)
{
    FFileName.clear();
    FStream = stream;
    // Clears FStream even when Walk raises. Left set, it would make a later ExportToFile write
    // into the old stream, because Write looks at FStream first.
    struct TReset {
        QIODevice*& Stream;
        ~TReset() { Stream = nullptr; }
    } reset{FStream};
    Walk(isSaveAll);
}

void TDBGridEhExport::Walk(bool isSaveAll)
{
    // The position and the column list start afresh, so one writer can run several exports. The
    // title takes row 0 and the first record row 1.
    FRow = 0;
    FColumns.clear();
    if (!FGrid)
        throw Exception(QStringLiteral("Eksport nie ma tabeli"));
    TDataSet* ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
    const TDBGridEhSelection& sel = FGrid->Selection();
    // Saving all overrides the selection, for columns as well as for records.
    const TDBGridEhSelectionType type = isSaveAll ? gstAll : sel.SelectionType();
    for (int i = 0; i < FGrid->Columns().Count(); ++i) {
        TColumnEh* c = FGrid->Columns().Items(i);
        if (!c->Visible)
            continue;
        // The index i counts hidden columns too, so it is compared with the rectangle's edges
        // before the list is compacted into FColumns.
        if (type == gstRectangle && (i < sel.RectLeft() || i > sel.RectRight()))
            continue;
        if (type == gstColumns && !sel.Columns().contains(c))
            continue;
        FColumns << c;
    }
    WritePrefix();
    QStringList titles;
    for (TColumnEh* c : FColumns)
        titles << c->DisplayTitle();
    WriteTitle(titles);
    ++FRow;
    auto writeRow = [&] {
        BeginRow();
        // FCol is a member rather than a local counter, so that the current column is known while
        // WriteDataCell runs. It indexes the exported columns, not the grid's.
        for (FCol = 0; FCol < FColumns.size(); ++FCol)
            WriteDataCell(FColumns[FCol]);
        EndRow();
        ++FRow;
    };
    // A closed or empty dataset skips only the records; titles, footers and suffix are still
    // written, which keeps the output well formed.
    if (ds && ds->Active() && !ds->IsEmpty()) {
        const int count = ds->RecordCount();
        switch (type) {
        case gstNon:
            writeRow();  // the current record
            break;
        case gstRecordBookmarks:
            // Going through the dataset and testing each bookmark writes the records in dataset
            // order, whatever order they were selected in.
            for (int r = 0; r < count; ++r)
                if (sel.Rows().Contains(ds->RowBookmark(r))) {
                    TDataSetRowScope scope(ds, r);
                    writeRow();
                }
            break;
        case gstRectangle:
            // Both ends are clamped, so a rectangle reaching above the first record or below the
            // last one exports just the records that exist.
            for (int r = std::max(0, sel.RectTop()); r <= sel.RectBottom() && r < count; ++r) {
                TDataSetRowScope scope(ds, r);
                writeRow();
            }
            break;
        default:
            // Serves whole-grid and column selections alike: for gstColumns the narrowing was
            // already done while filling FColumns.
            for (int r = 0; r < count; ++r) {
                TDataSetRowScope scope(ds, r);
                writeRow();
            }
            break;
        }
    }
    for (int f = 0; f < FGrid->FooterRowCount(); ++f) {
        QStringList texts;
        for (TColumnEh* c : FColumns) {
            // Footer row 0 comes from the column's Footer and row f from Footers[f - 1], so f = 2
            // reads Footers[1]. A column with fewer footers gives an empty text, which keeps the
            // later cells under their own columns.
            const TColumnFooterEh* footer = f == 0 ? &c->Footer : f - 1 < c->Footers.size() ? &c->Footers[f - 1] : nullptr;
            texts << (footer ? footer->Value : QString());
        }
        WriteFooter(texts);
        ++FRow;
    }
    WriteSuffix();
}

void SaveDBGridEhToExportFile(TDBGridEhExportClass writerClass, TDBGridEh* grid, const QString& fileName,
                              bool isSaveAll)
{
    // The check has to come first, because the object made by Create is cast below without a
    // further test.
    if (!writerClass || !writerClass->InheritsFrom(TDBGridEhExport::StaticClass()))
        throw Exception(QStringLiteral("Klasa %1 nie zapisuje eksportu tabeli").arg(writerClass ? writerClass->Name() : QString()));
    // The unique_ptr frees the writer when ExportToFile raises as well.
    std::unique_ptr<TDBGridEhExport> writer(static_cast<TDBGridEhExport*>(writerClass->Create()));
    writer->SetDBGrid(grid);
    writer->ExportToFile(fileName, isSaveAll);
}

// ---------------------------------------------------------------- text and CSV

QString TDBGridEhExportAsText::Cell(const QString& text) const
{
    // a tab or a line break inside a cell would break the table
    QString t = text;
    // The pair \r\n is replaced before the single characters, so that one line break turns into
    // one space and not two.
    t.replace(u'\t', u' ').replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return t;
}

void TDBGridEhExportAsText::WriteLine(const QStringList& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out << Cell(c);
    // std::exchange passes the flag on and clears it in one step, so the lines that follow are
    // encoded without a byte order mark.
    Write(Encode(out.join(Separator()) + QStringLiteral("\r\n"), std::exchange(FFirstLine, false)));
}

QByteArray TDBGridEhExportAsText::Encode(const QString& line, bool first) const
{
    // Only the file form is UTF-8, with the three-byte mark in front of its first line; otherwise
    // the line goes out in the ANSI code page, without a mark.
    if (!ToFile())
        return StringToAnsi(line);
    QByteArray b = line.toUtf8();
    if (first)
        b.prepend("\xEF\xBB\xBF");
    return b;
}

QByteArray TDBGridEhExportAsUnicodeText::Encode(const QString& line, bool first) const
{
    // The mark is added as a character before the conversion, so it takes the same byte order as
    // the text, FF FE in the output.
    const QString t = first && ToFile() ? QChar(0xFEFF) + line : line;
    // The byte length is twice the number of UTF-16 units, and QByteArray makes its own copy, so b
    // does not depend on t.
    QByteArray b(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    // The output is little-endian on every platform, so a big-endian machine swaps the bytes of
    // each unit.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            std::swap(b[i], b[i + 1]);
    return b;
}

void TDBGridEhExportAsText::WriteTitle(const QStringList& titles)
{
    WriteLine(titles);
}

void TDBGridEhExportAsText::WriteDataCell(TColumnEh* column)
{
    // Cells are only gathered here; EndRow writes them as one line, since joining is what places
    // the separators.
    FLine << CellText(column);
}

void TDBGridEhExportAsText::EndRow()
{
    WriteLine(FLine);
}

void TDBGridEhExportAsText::WriteFooter(const QStringList& texts)
{
    WriteLine(texts);
}

// ---------------------------------------------------------------- HTML

namespace {

QString HtmlEscaped(const QString& text)
{
    // Escaping comes before the line breaks are replaced, otherwise the inserted <br> would be
    // escaped itself and show up as text.
    QString t = text.toHtmlEscaped();
    t.replace(u'\n', QStringLiteral("<br>"));
    // An empty cell gets a non-breaking space because some browsers draw no border around a cell
    // without content.
    return t.isEmpty() ? QStringLiteral("&nbsp;") : t;
}

QString HtmlAlign(TAlignment a)
{
    return a == taRightJustify ? QStringLiteral(" align=\"right\"") : a == taCenter ? QStringLiteral(" align=\"center\"") : QString();
}

}  // namespace

void TDBGridEhExportAsHTML::WritePrefix()
{
    Write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
          "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
          "<title></title>\r\n</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n");
}

void TDBGridEhExportAsHTML::WriteTitle(const QStringList& titles)
{
    QString line = QStringLiteral("<thead><tr>");
    for (const QString& t : titles)
        line += QStringLiteral("<th>") + HtmlEscaped(t) + QStringLiteral("</th>");
    Write((line + QStringLiteral("</tr></thead>\r\n")).toUtf8());
}

void TDBGridEhExportAsHTML::BeginRow()
{
    // The body is opened by the first record, so an export without records has no empty <tbody>.
    // FBodyOpen tells WriteFooter and WriteSuffix whether there is one to close.
    if (!FBodyOpen) {
        Write("<tbody>\r\n");
        FBodyOpen = true;
    }
    FLine = QStringLiteral("<tr>");
}

void TDBGridEhExportAsHTML::WriteDataCell(TColumnEh* column)
{
    FLine += QStringLiteral("<td") + HtmlAlign(column->Alignment) + u'>' + HtmlEscaped(CellText(column)) +
             QStringLiteral("</td>");
}

void TDBGridEhExportAsHTML::EndRow()
{
    Write((FLine + QStringLiteral("</tr>\r\n")).toUtf8());
}

void TDBGridEhExportAsHTML::WriteFooter(const QStringList& texts)
{
    // The first footer row ends the body; further footer rows find the flag cleared and do not
    // close it again.
    if (FBodyOpen) {
        Write("</tbody>\r\n");
        FBodyOpen = false;
    }
    QString line = QStringLiteral("<tfoot><tr>");
    // Walk builds the texts from the same column list, so index i means the same column in both.
    for (int i = 0; i < texts.size(); ++i)
        line += QStringLiteral("<td") + HtmlAlign(ExportColumns()[i]->Footer.Alignment) + QStringLiteral("><b>") +
                HtmlEscaped(texts[i]) + QStringLiteral("</b></td>");
    Write((line + QStringLiteral("</tr></tfoot>\r\n")).toUtf8());
}

void TDBGridEhExportAsHTML::WriteSuffix()
{
    // Reached with the body still open when the grid has no footer rows. Clearing the flag lets
    // the next export open its own body.
    if (FBodyOpen)
        Write("</tbody>\r\n");
    FBodyOpen = false;
    Write("</table>\r\n</body>\r\n</html>\r\n");
}

// ---------------------------------------------------------------- RTF

void TDBGridEhExportAsRTF::WritePrefix()
{
    // The outer brace opened here stays open until WriteSuffix closes it.
    Write("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n");
}

void TDBGridEhExportAsRTF::WriteTitle(const QStringList& titles)
{
    Write(ExportRtfRow(titles, true).toLatin1());
}

void TDBGridEhExportAsRTF::WriteDataCell(TColumnEh* column)
{
    FLine << CellText(column);
}

void TDBGridEhExportAsRTF::EndRow()
{
    Write(ExportRtfRow(FLine).toLatin1());
}

void TDBGridEhExportAsRTF::WriteFooter(const QStringList& texts)
{
    Write(ExportRtfRow(texts, true).toLatin1());
}

void TDBGridEhExportAsRTF::WriteSuffix()
{
    Write("}\n");
}

// ---------------------------------------------------------------- internal format

struct TDBGridEhExportAsVCLDBIF::TState {
    // Row is the record being built; EndRow adds it to Rows. Nothing reaches the output before
    // WriteSuffix.
    QJsonArray Titles, Rows, Footers, Row;
};

TDBGridEhExportAsVCLDBIF::TDBGridEhExportAsVCLDBIF() : FState(std::make_unique<TState>()) {}
// Defined here, where TState is complete, because unique_ptr cannot delete a type that is only
// declared.
TDBGridEhExportAsVCLDBIF::~TDBGridEhExportAsVCLDBIF() = default;

// Starts from an empty state, so a writer used again does not repeat the previous export's rows.
void TDBGridEhExportAsVCLDBIF::WritePrefix()
{
    *FState = TState();
}

void TDBGridEhExportAsVCLDBIF::WriteTitle(const QStringList& titles)
{
    FState->Titles = QJsonArray::fromStringList(titles);
}

void TDBGridEhExportAsVCLDBIF::BeginRow()
{
    FState->Row = QJsonArray();
}

void TDBGridEhExportAsVCLDBIF::WriteDataCell(TColumnEh* column)
{
    TField* f = column ? column->Field : nullptr;
    // A null field becomes JSON null and so stays distinct from an empty string. Other values are
    // stored as the field's AsString text, not as the formatted display text.
    FState->Row.append(!f || f->IsNull() ? QJsonValue() : QJsonValue(f->AsString()));
}

void TDBGridEhExportAsVCLDBIF::EndRow()
{
    FState->Rows.append(FState->Row);
}

void TDBGridEhExportAsVCLDBIF::WriteFooter(const QStringList& texts)
{
    FState->Footers.append(QJsonArray::fromStringList(texts));
}

void TDBGridEhExportAsVCLDBIF::WriteSuffix()
{
    // QJsonObject keeps its keys sorted, so the written order is footers, format, rows, titles,
    // version and not the order of these assignments.
    QJsonObject o;
    o[QStringLiteral("format")] = QStringLiteral("HbDBGridEh");
    o[QStringLiteral("version")] = 1;
    o[QStringLiteral("titles")] = FState->Titles;
    o[QStringLiteral("rows")] = FState->Rows;
    o[QStringLiteral("footers")] = FState->Footers;
    Write(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// ---------------------------------------------------------------- spreadsheets

bool TDBGridEhExportSheet::IsNumberField(const TField* field)
{
    const TFieldType t = field->DataType();
    return IsIntegerFieldType(t) || IsFloatFieldType(t) || t == ftFMTBcd || t == ftAutoInc;
}

bool TDBGridEhExportSheet::IsDateTimeField(const TField* field)
{
    const TFieldType t = field->DataType();
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

void TDBGridEhExportSheet::WriteCellDefault(TColumnEh* column, const QString& text)
{
    TField* field = column ? column->Field : nullptr;
    // A numeric field is written from its value and not from the text, so the spreadsheet can
    // calculate with it. A null stays blank instead of becoming 0, and a NaN or infinity, which a
    // number cell cannot hold, falls back to the text.
    if (field && IsNumberField(field)) {
        if (field->IsNull())
            PutBlank();
        else if (const double v = field->AsFloat(); std::isfinite(v))
            PutNumber(v);
        else
            PutText(text);
        return;
    }
    if (text.isEmpty())
        PutBlank();
    else
        PutText(text);
}

// ---- XLS

struct TDBGridEhExportAsXLS::TState {
    TBiff8Workbook Book;
    // Indexes of the workbook's cell formats, filled by WritePrefix before the first cell is
    // written.
    int Cell = 0, Title = 0, Footer = 0;
};

TDBGridEhExportAsXLS::TDBGridEhExportAsXLS() = default;
TDBGridEhExportAsXLS::~TDBGridEhExportAsXLS() = default;

void TDBGridEhExportAsXLS::WritePrefix()
{
    FState = std::make_unique<TState>();
    TBiff8Font bold;
    bold.Bold = true;
    // One f is altered between the AddFormat calls, so their order matters: plain for cells, then
    // bold and centred for titles, then bold with general alignment for footers.
    TBiff8CellFormat f;
    FState->Cell = FState->Book.AddFormat(f);
    f.Font = FState->Book.AddFont(bold);
    f.HAlign = bhaCenter;
    FState->Title = FState->Book.AddFormat(f);
    f.HAlign = bhaGeneral;
    FState->Footer = FState->Book.AddFormat(f);
    // The width is counted in 1/256 of a character: 70 pixels give 70 / 7 * 256 = 2560. Columns
    // narrower than 8 pixels are taken as 8, which gives 293.
    for (int i = 0; i < ExportColumns().size(); ++i)
        // a character of the default font is about 7 pixels wide
        FState->Book.SetColumnWidth(i, int(std::lround(std::max(ExportColumns()[i]->Width, 8) / 7.0 * 256)));
}

void TDBGridEhExportAsXLS::WriteTitle(const QStringList& titles)
{
    if (ExportRow() >= TBiff8Workbook::MaxRows)
        return;
    for (int i = 0; i < titles.size(); ++i)
        FState->Book.SetText(ExportRow(), i, titles[i], FState->Title);
}

void TDBGridEhExportAsXLS::WriteFooter(const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            FState->Book.SetText(ExportRow(), i, texts[i], FState->Footer);
}

void TDBGridEhExportAsXLS::WriteSuffix()
{
    // The workbook is held in memory until now, so an error raised by Save comes before any byte
    // is written.
    Write(FState->Book.Save());  // raises beyond the format's rows or columns
}

void TDBGridEhExportAsXLS::PutNumber(double value)
{
    FState->Book.SetNumber(ExportRow(), ExportColumn(), value, FState->Cell);
}

void TDBGridEhExportAsXLS::PutText(const QString& text)
{
    FState->Book.SetText(ExportRow(), ExportColumn(), text, FState->Cell);
}

void TDBGridEhExportAsXLS::PutBlank()
{
    // nothing: an empty cell needs no record
}

// ---- XLSX

struct TDBGridEhExportAsXlsx::TState {
    QString TempName;
    lxw_workbook* Book = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_format* Title = nullptr;
    lxw_format* Footer = nullptr;
    lxw_format* Date = nullptr;
    lxw_format* Time = nullptr;
    lxw_format* DateTime = nullptr;
    lxw_error Error = LXW_NO_ERROR;
    void Check(lxw_error e)
    {
        // Only the first failure is kept, since later ones are often its consequences. The walk
        // carries on, and CloseOutput raises the kept error.
        if (e != LXW_NO_ERROR && Error == LXW_NO_ERROR)
            Error = e;
    }
};

TDBGridEhExportAsXlsx::TDBGridEhExportAsXlsx() = default;

TDBGridEhExportAsXlsx::~TDBGridEhExportAsXlsx()
{
    // Book is still set only if CloseOutput did not run. Closing frees the workbook but also
    // writes the file, so the temporary file is removed afterwards.
    if (FState && FState->Book) {
        XlsxLib().workbook_close(FState->Book);
        QFile::remove(FState->TempName);
    }
}

void TDBGridEhExportAsXlsx::OpenOutput(const QString& fileName)
{
    FState = std::make_unique<TState>();
    // a name of our own beside the target, so the rename stays on one file system
    QTemporaryFile probe(fileName + QStringLiteral(".XXXXXX"));
    // The temporary file must outlive probe: it reserves the unique name, and the library then
    // opens that name and writes into it.
    probe.setAutoRemove(false);
    if (!probe.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, probe.errorString()));
    FState->TempName = probe.fileName();
    probe.close();
    lxw_workbook_options options{};
    // In this mode the library holds only the current row in memory and flushes it when a later
    // row begins, so cells must arrive in row order, as Walk delivers them.
    options.constant_memory = LXW_TRUE;
    // A named variable keeps the bytes alive while options points at them during the call below.
    const QByteArray tmpDir = QDir::tempPath().toLocal8Bit();
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    const QByteArray name = QFile::encodeName(FState->TempName);
    FState->Book = XlsxLib().workbook_new_opt(name.constData(), &options);
    if (!FState->Book) {
        // The destructor cleans up only when Book is set, so the reserved file has to be removed
        // here.
        QFile::remove(FState->TempName);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(fileName));
    }
    FState->Sheet = XlsxLib().workbook_add_worksheet(FState->Book, "Arkusz1");
    FState->Title = XlsxLib().workbook_add_format(FState->Book);
    XlsxLib().format_set_bold(FState->Title);
    XlsxLib().format_set_align(FState->Title, LXW_ALIGN_CENTER);
    FState->Footer = XlsxLib().workbook_add_format(FState->Book);
    XlsxLib().format_set_bold(FState->Footer);
    // Dates and times are stored as plain numbers; only these formats make the spreadsheet show
    // them as dates.
    FState->Date = XlsxLib().workbook_add_format(FState->Book);
    XlsxLib().format_set_num_format(FState->Date, "yyyy-mm-dd");
    FState->Time = XlsxLib().workbook_add_format(FState->Book);
    XlsxLib().format_set_num_format(FState->Time, "hh:mm:ss");
    FState->DateTime = XlsxLib().workbook_add_format(FState->Book);
    XlsxLib().format_set_num_format(FState->DateTime, "yyyy-mm-dd hh:mm:ss");
}

void TDBGridEhExportAsXlsx::CloseOutput(bool commit)
{
    if (!FState || !FState->Book)
        return;
    // The workbook is closed even when the export is discarded, because closing also frees it.
    // Book is then cleared at once, so that the destructor does not close it a second time.
    const lxw_error closed = XlsxLib().workbook_close(FState->Book);
    FState->Book = nullptr;
    const QString temp = FState->TempName;
    if (!commit) {
        QFile::remove(temp);
        return;
    }
    if (closed != LXW_NO_ERROR || FState->Error != LXW_NO_ERROR) {
        QFile::remove(temp);
        // An error from closing takes precedence over one remembered from the cells.
        const lxw_error e = closed != LXW_NO_ERROR ? closed : FState->Error;
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName(), QString::fromUtf8(XlsxLib().lxw_strerror(e))));
    }
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(FileName());
    // The target is replaced only now, in one step, after the whole file has been written and
    // checked.
    if (std::rename(from.constData(), to.constData()) != 0) {
        // errno is saved first, since removing the file may overwrite it.
        const int err = errno;
        QFile::remove(temp);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName(), QString::fromLocal8Bit(std::strerror(err))));
    }
    // the temporary name was made owner-only; the export gets the usual rights
    QFile::setPermissions(FileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
}

void TDBGridEhExportAsXlsx::WritePrefix()
{
    // Here the width is in characters, not in 1/256 of one as in XLS: 70 pixels give 10.0.
    for (int i = 0; i < ExportColumns().size(); ++i)
        FState->Check(XlsxLib().worksheet_set_column(FState->Sheet, lxw_col_t(i), lxw_col_t(i),
                                           std::max(ExportColumns()[i]->Width, 8) / 7.0, nullptr));
}

void TDBGridEhExportAsXlsx::WriteTitle(const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i)
        FState->Check(XlsxLib().worksheet_write_string(FState->Sheet, lxw_row_t(ExportRow()), lxw_col_t(i),
                                             titles[i].toUtf8().constData(), FState->Title));
}

void TDBGridEhExportAsXlsx::WriteFooter(const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            FState->Check(XlsxLib().worksheet_write_string(FState->Sheet, lxw_row_t(ExportRow()), lxw_col_t(i),
                                                 texts[i].toUtf8().constData(), FState->Footer));
}

void TDBGridEhExportAsXlsx::WriteCellDefault(TColumnEh* column, const QString& text)
{
    TField* field = column ? column->Field : nullptr;
    // The cases run from general to specific: display text if the option asks for it or there is
    // no field, blank for null, then dates, booleans and numbers as typed cells, and the field's
    // own text for the rest.
    if (FOptions.Contains(xlsxDataAsDisplayText) || !field) {
        if (text.isEmpty())
            PutBlank();
        else
            PutText(text);
        return;
    }
    if (field->IsNull()) {
        PutBlank();
        return;
    }
    const lxw_row_t row = lxw_row_t(ExportRow());
    const lxw_col_t col = lxw_col_t(ExportColumn());
    if (IsDateTimeField(field)) {
        const TFieldType t = field->DataType();
        // The value counts days, with the time as the fraction. Day 61 is 1 March 1900;
        // spreadsheets also count a 29 February 1900 that never was, so earlier days would be off
        // by one. A time field keeps only its fraction: 2.75 is written as 0.75 and shows as
        // 18:00:00.
        const double v = field->AsDateTime().Value;
        lxw_format* f = t == ftDate ? FState->Date : t == ftTime ? FState->Time : FState->DateTime;
        // before 1900-03-01 the spreadsheet's day numbers differ: the text instead
        if (v >= 61 || t == ftTime)
            FState->Check(XlsxLib().worksheet_write_number(FState->Sheet, row, col, t == ftTime ? v - std::floor(v) : v, f));
        else
            PutText(text);
        return;
    }
    if (field->DataType() == ftBoolean) {
        FState->Check(XlsxLib().worksheet_write_boolean(FState->Sheet, row, col, field->AsBoolean(), nullptr));
        return;
    }
    // The inherited method handles the non-finite values and comes back to this class through
    // PutNumber, PutText or PutBlank.
    if (IsNumberField(field)) {
        TDBGridEhExportSheet::WriteCellDefault(column, text);
        return;
    }
    // the edit text: the field's own text
    const QString edit = field->AsString();
    if (edit.isEmpty())
        PutBlank();
    else
        PutText(edit);
}

void TDBGridEhExportAsXlsx::PutNumber(double value)
{
    FState->Check(XlsxLib().worksheet_write_number(FState->Sheet, lxw_row_t(ExportRow()), lxw_col_t(ExportColumn()), value, nullptr));
}

// The library rejects a longer text with an error, which would fail the whole export at closing,
// so the text is cut. The cut counts UTF-16 units, of which there are at least as many as
// characters, so the result stays within the limit.
void TDBGridEhExportAsXlsx::PutText(const QString& text)
{
    // the format's limit of a cell's text
    FState->Check(XlsxLib().worksheet_write_string(FState->Sheet, lxw_row_t(ExportRow()), lxw_col_t(ExportColumn()),
                                         text.left(32767).toUtf8().constData(), nullptr));
}

// A cell that is never written is already empty, so there is nothing to do.
void TDBGridEhExportAsXlsx::PutBlank() {}

void RegisterDBGridEhImpExpTypes()
{
    // The flag makes a repeated call do nothing, so each class is registered once. A new export
    // class needs its own line below.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TDBGridEhExportAsText>();
    ClassRegistrar<TDBGridEhExportAsUnicodeText>();
    ClassRegistrar<TDBGridEhExportAsCSV>();
    ClassRegistrar<TDBGridEhExportAsVCLDBIF>();
    ClassRegistrar<TDBGridEhExportAsHTML>();
    ClassRegistrar<TDBGridEhExportAsRTF>();
    ClassRegistrar<TDBGridEhExportAsXLS>();
    ClassRegistrar<TDBGridEhExportAsXlsx>();
}
