// gridexport: shows a CSV table in the data grid and writes it through the
// grid's export action, as a user choosing a file in its save dialog would.
//
//   gridexport --format xlsx|xls|txt|htm|rtf|csv [--select FIRST-LAST] table.csv out-file
//   gridexport --data-only txt|utxt|csv|rtf [--select FIRST-LAST] table.csv out-file
//
// --data-only writes the rows alone with the copy's writers (the text the
// clipboard gets, without its terminating zero) instead of the export.
//
// The CSV's first line names the columns; a column whose values are all
// dates (yyyy-mm-dd) becomes a date field, all integers an integer field,
// all decimals (point or comma) a number field, anything else text. With
// --select the rows FIRST to LAST (from 1) are selected before the export.

#include "framework/HbExcept.h"
#include "framework/ui/grid/HbDBGridEHActions.h"
#include "framework/ui/grid/HbDBGridEHImpExp.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/DateTime.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

// The input is read into memory whole, so its size is checked against this limit before reading.
constexpr qsizetype MaxInput = 256 * 1024 * 1024;
constexpr int MaxColumns = 256;

// Returns the exit code 1, so that main can report and leave in one statement, or keep the code in
// rc where clean-up must still follow.
int Fail(const QString& message)
{
    std::fprintf(stderr, "gridexport: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// One record of a CSV text from `at`: quoted cells with doubled quotes.
QStringList CsvRecord(const QString& text, qsizetype& at, QChar sep)
{
    // Moves `at` past the record and its line end, so repeated calls walk through the text. There
    // is at least one cell in the result: an empty line gives a single empty cell, by which main
    // recognises it.
    QStringList cells;
    QString cell;
    bool quoted = false;
    while (at < text.size()) {
        const QChar c = text[at++];
        // Inside quotes separators and line breaks are ordinary characters, so "a;b" is one cell.
        // A quote that is never closed takes in the rest of the text.
        if (quoted) {
            if (c == u'"') {
                // Looks one character ahead to tell a doubled quote from a closing one: "a""b"
                // reads as a"b.
                if (at < text.size() && text[at] == u'"') {
                    cell += u'"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            // Quoting may open in the middle of a cell too: ab"c;d" reads as abc;d.
            quoted = true;
        } else if (c == sep) {
            cells << cell;
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is taken as one line end; otherwise the LF would be read as an extra empty
            // record.
            if (c == u'\r' && at < text.size() && text[at] == u'\n')
                ++at;
            break;
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString format, select, dataOnly;
    QStringList files;
    // An option that comes last, without its value, is taken as a file name and counts towards the
    // two files required below.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--format") && i + 1 < args.size())
            format = args[++i].toLower();
        else if (args[i] == QLatin1String("--data-only") && i + 1 < args.size())
            dataOnly = args[++i].toLower();
        else if (args[i] == QLatin1String("--select") && i + 1 < args.size())
            select = args[++i];
        else
            files << args[i];
    }
    // The order matters in both lists: formatIndex is cast to THbDBGridExportFormat and
    // dataOnlyIndex picks from the writers array below, so a new name must be placed to match.
    const QStringList names{QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("txt"),
                            QStringLiteral("htm"), QStringLiteral("rtf"), QStringLiteral("csv")};
    const QStringList dataOnlyNames{QStringLiteral("txt"), QStringLiteral("utxt"), QStringLiteral("csv"),
                                    QStringLiteral("rtf")};
    const qsizetype formatIndex = names.indexOf(format);
    const qsizetype dataOnlyIndex = dataOnlyNames.indexOf(dataOnly);
    // A missing or unknown name gives -1. The comparison is true when both names are found or
    // neither is, so exactly one of the two modes must be chosen.
    if ((formatIndex < 0) == (dataOnlyIndex < 0) || files.size() != 2)
        return Fail(QStringLiteral("użycie: gridexport --format xlsx|xls|txt|htm|rtf|csv | --data-only txt|utxt|csv|rtf "
                                   "[--select OD-DO] tabela.csv plik"));

    QFile in(files[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("nie można otworzyć pliku %1: %2").arg(files[0], in.errorString()));
    if (in.size() > MaxInput)
        return Fail(QStringLiteral("plik %1 jest za duży").arg(files[0]));
    QString text = QString::fromUtf8(in.readAll());
    // A byte order mark left in the text would become part of the first column's name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString firstLine = text.section(u'\n', 0, 0);
    // Judged by the first line alone. "a;b;c,d" has two semicolons against one comma and splits at
    // semicolons; a tie, or a line with neither, takes the comma.
    const QChar sep = firstLine.count(u';') > firstLine.count(u',') ? u';' : u',';
    qsizetype at = 0;
    const QStringList header = CsvRecord(text, at, sep);
    if (header.size() > MaxColumns)
        return Fail(QStringLiteral("za dużo kolumn"));
    QList<QStringList> rows;
    while (at < text.size()) {
        QStringList r = CsvRecord(text, at, sep);
        // Skips blank lines. In a table of one column this also drops a record whose only cell is
        // empty.
        if (r.size() == 1 && r[0].isEmpty())
            continue;
        // Each row is brought to the header's width, padded or cut, so that r[c] is valid for
        // every column below.
        while (r.size() < header.size())
            r << QString();
        rows << r.mid(0, header.size());
    }

    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // At most nine digits, so that a match fits a 32-bit int. 1234567890 fails here but still
    // matches the number pattern.
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,9}$"));
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    TMemTable table;
    QList<TFieldType> types;
    for (int c = 0; c < header.size(); ++c) {
        // The flags start true and fall at the first value that does not fit. Empty cells are
        // passed over, as they become nulls in a field of whatever type.
        bool isDate = true, isInt = true, isNum = true;
        // Starts at 1, so that a text field does not get the size 0 when the table has no rows.
        int width = 1;
        for (const QStringList& r : rows) {
            const QString& v = r[c];
            width = std::max(width, int(v.size()));
            if (v.isEmpty())
                continue;
            // The pattern fixes the shape and the parse checks the calendar: 2023-02-30 matches
            // the first but is no valid date.
            isDate = isDate && date.match(v).hasMatch() && QDate::fromString(v, Qt::ISODate).isValid();
            isInt = isInt && integer.match(v).hasMatch();
            isNum = isNum && number.match(v).hasMatch();
        }
        // Integers match the number pattern as well, so they are tested first: 1 and 2 give
        // ftInteger, 1 and 2,5 give ftFloat.
        const TFieldType t = rows.isEmpty() ? ftString : isDate ? ftDate : isInt ? ftInteger : isNum ? ftFloat : ftString;
        types << t;
        // A blank heading is named by its position from 1, so the third column becomes POLE3.
        const QString name = header[c].trimmed().isEmpty() ? QStringLiteral("POLE%1").arg(c + 1) : header[c].trimmed();
        if (t == ftString)
            table.FieldDefs().Add(name, ftString, std::min(width, 4000));
        else
            table.FieldDefs().Add(name, t);
    }
    table.CreateDataSet();
    table.DisableControls();
    for (const QStringList& r : rows) {
        QList<Variant> values;
        for (int c = 0; c < header.size(); ++c) {
            const QString& v = r[c];
            if (v.isEmpty())
                values << Variant::Null();
            else if (types[c] == ftDate) {
                const QDate d = QDate::fromString(v, Qt::ISODate);
                values << Variant(EncodeDate(d.year(), d.month(), d.day()));
            } else if (types[c] == ftInteger)
                values << Variant(v.toInt());
            else if (types[c] == ftFloat)
                values << Variant(QString(v).replace(u',', u'.').toDouble());
            else
                values << Variant(v);
        }
        table.AppendRecord(values);
    }
    table.EnableControls();
    table.First();

    RegisterHbDBGridEHTypes();
    int rc = 0;
    {
    // The enclosing block destroys the grid and the data source while the table still exists and
    // before the unregistration at the end.
    TDataSource source;
    source.SetDataSet(&table);
    THbDBGridEh grid;
    grid.setObjectName(QStringLiteral("DBG"));
    grid.SetOptions(grid.Options() + TDBGridOptions{dgMultiSelect});
    grid.SetDataSource(&source);
    grid.resize(640, 480);
    grid.show();
    // Handles the events that showing the grid has queued before rows are selected and exported.
    QCoreApplication::processEvents();
    if (!select.isEmpty()) {
        // Rows count from 1 in the option and from 0 in RowBookmark: 2-4 adds the indexes 1, 2 and
        // 3. The range is held within 1 and RecordCount; without a dash `last` is 0 and nothing is
        // selected.
        const int first = select.section(u'-', 0, 0).toInt(), last = select.section(u'-', 1, 1).toInt();
        for (int r = std::max(first, 1); r <= last && r <= table.RecordCount(); ++r)
            grid.SelectedRows().Add(table.RowBookmark(r - 1));
    }

    if (dataOnlyIndex >= 0) {
        const TDBGridEhExportClass writers[] = {
            THbDBGridEhExportAsTextDataOnly::StaticClass(), THbDBGridEhExportAsUnicodeTextDataOnly::StaticClass(),
            THbDBGridEhExportAsCSVDataOnly::StaticClass(), THbDBGridEhExportAsRTFDataOnly::StaticClass()};
        // QSaveFile replaces the target only at commit, so a writer that throws leaves an existing
        // file as it was.
        QSaveFile out(files[1]);
        try {
            if (!out.open(QIODevice::WriteOnly))
                throw Exception(QStringLiteral("nie można utworzyć pliku %1: %2").arg(files[1], out.errorString()));
            std::unique_ptr<TDBGridEhExport> writer(static_cast<TDBGridEhExport*>(writers[dataOnlyIndex]->Create()));
            writer->SetDBGrid(&grid);
            writer->ExportToStream(&out, select.isEmpty());
            if (!out.commit())
                throw Exception(QStringLiteral("nie można zapisać pliku %1: %2").arg(files[1], out.errorString()));
        } catch (const Exception& e) {
            rc = Fail(e.Message());
        }
    } else {
    THbDBGridEhExportAction action(nullptr, &grid, nullptr);
    action.Options().SetExportFormats({THbDBGridExportFormat(formatIndex)});
    // Answers in place of the user, with true for an accepted dialog. FilterIndex counts from 1
    // and fits because the action was given a single format.
    action.Export()->SaveDialog().OnExecute = [&](TSaveDialog& dialog) {
        dialog.FileName = files[1];
        dialog.FilterIndex = 1;
        return true;
    };
    try {
        // Called before isEnabled, so that the test sees a state that takes in the grid set up
        // above.
        action.Update();
        if (!action.isEnabled())
            rc = Fail(QStringLiteral("eksport niedostępny"));
        else
            action.Execute();
    } catch (const Exception& e) {
        rc = Fail(e.Message());
    }
    }
    }
    // Failures caught above only set rc, so this still runs before the exit code is returned.
    UnregisterHbDBGridEH();
    return rc;
}
