// The grid's export action and writers, the grid processes and actions:
// files read back by independent readers (xlrd, openpyxl, xmllint).

#include "GridTestSupport.h"

#include "framework/HbExcept.h"
#include "framework/ui/grid/HbDBGridEHActions.h"
#include "framework/ui/grid/HbDBGridEHImpExp.h"
#include "framework/ui/grid/HbEhLibUtils.h"
#include "platform/rtl/DateTime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both output channels are merged, so an error text of the tool ends up in the result and can be
// shown by the caller's check. The output is trimmed, which keeps a final line break from adding
// an empty row when it is split. The exit code is optional.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits for at most 60 seconds. This also fails when the program could not be started, but the
    // helper goes on and returns what it has.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAll()).trimmed();
}

// The script sees its arguments from sys.argv[1] on. A non-zero exit code is recorded as a failure
// together with the traceback, and the text is still returned, so callers check the number of rows
// before they index into them.
QString Python(const char* script, const QStringList& args)
{
    int rc = 0;
    const QString out = RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return out;
}

// Prints one line for each row of the first sheet, as a Python list of cell type and value. The
// expected texts in the tests therefore follow Python's repr, such as 1.0 for a number.
const char* kXlrdRows = "import sys, xlrd\n"
                        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                        "for r in range(s.nrows):\n"
                        "    print(repr([(s.cell_type(r, c), s.cell_value(r, c)) for c in range(s.ncols)]))\n";

// Dates are turned into ISO text, since their repr would be a datetime call. The number format is
// printed too, because it is what makes a number in the file a date.
const char* kOpenpyxlRows = "import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "for row in ws.iter_rows():\n"
                            "    print(repr([(c.data_type, c.value if c.data_type != 'd' else c.value.isoformat(), c.number_format) for c in row]))\n";

// Wagons: a number, a text, a date, a mass with one null, and a time stamp.
std::unique_ptr<TMemTable> Wagons()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->FieldDefs().Add("WAGON", ftString, 20);
    t->FieldDefs().Add("DATA", ftDate);
    t->FieldDefs().Add("MASA", ftFloat);
    t->FieldDefs().Add("CZAS", ftDateTime);
    t->CreateDataSet();
    // The rows cover the difficult cases: Polish letters in the first, quotes and a comma in the
    // second, and nulls in the last two columns of the second and the date of the third.
    t->AppendRecord({Variant(1), Variant(QStringLiteral("Zażółć 1")), Variant(EncodeDate(2024, 3, 5)), Variant(23.5),
                     Variant(EncodeDateTime(2024, 3, 5, 8, 30, 0, 0))});
    t->AppendRecord({Variant(2), Variant(QStringLiteral("W \"2\", a")), Variant(EncodeDate(2024, 4, 1)), Variant::Null(),
                     Variant::Null()});
    t->AppendRecord({Variant(3), Variant(QStringLiteral("W3")), Variant::Null(), Variant(7.0),
                     Variant(EncodeDateTime(2024, 12, 31, 23, 59, 59, 0))});
    // Adding records moves the current one, so the table is put back on the first.
    t->First();
    return t;
}

struct ExportFixture {
    // The table has to be declared before the grid fixture, which takes its pointer while it is
    // being built. Destruction runs the other way round, so the grid goes before its table.
    std::unique_ptr<TMemTable> Table = Wagons();
    GridFixture Fixture{Table.get(), QSize(500, 200)};
    // The folder and all files written into it are removed with the fixture.
    QTemporaryDir Dir;
    THbDBGridEh& Grid() { return *Fixture.grid; }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // Runs the export action as a user choosing `name` with the n-th filter.
    QString Export(THbDBGridEhExportAction& action, const QString& name, int filterIndex, QString* filter = nullptr)
    {
        // Stands in for the file dialog: it notes the offered filter if asked to, fills in the
        // name and the filter number, and returns true as if the user had confirmed.
        action.Export()->SaveDialog().OnExecute = [&, name, filterIndex](TSaveDialog& d) {
            if (filter)
                *filter = d.Filter;
            d.FileName = Path(name);
            d.FilterIndex = filterIndex;
            return true;
        };
        // Whether the action is enabled is worked out by Update, so it has to run before the
        // check.
        action.Update();
        EXPECT_TRUE(action.isEnabled());
        EXPECT_TRUE(action.Execute());
        // This is the name as the user chose it. The export may write to another one when the
        // extension does not fit the filter, as with "a.txt" becoming "a.xlsx".
        return Path(name);
    }
    THbDBGridColumnEh* Column(const char* field) { return Grid().ColumnByFieldName(QString::fromLatin1(field)); }
};

TEST(GridExport, ActionTextsAndTheOfferedFormats)
{
    ExportFixture f;
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    EXPECT_EQ(action.text(), QStringLiteral("Eksportuj"));
    EXPECT_EQ(action.toolTip(), QStringLiteral("Eksportowanie danych z tabeli do plików zewnętrznych"));
    EXPECT_EQ(action.Options().Title(), QStringLiteral("Eksportuj tabelę do pliku..."));
    // The title still has its default text, so it does not count as stored. The folder set in the
    // next line is also the default one, although it is assigned explicitly.
    EXPECT_FALSE(action.Options().TitleStored());
    action.Options().SetInitDir(QStringLiteral("%personal_folder%"));
    EXPECT_FALSE(action.Options().InitDirStored());

    // all six, in table order
    QString filter;
    f.Export(action, QStringLiteral("a.txt"), 1, &filter);
    // The position in this list, counted from 1, is the filter number the other tests pass: 2 for
    // XLS, 3 for text, 4 for HTML, 5 for RTF and 6 for CSV.
    EXPECT_EQ(filter, QStringLiteral("Pliki Microsoft Excel (*.xlsx)|*.xlsx|Pliki Microsoft Excel 97-2003 (*.xls)|*.xls|"
                                     "Pliki tekstowe (*.txt)|*.txt|Pliki HTML (*.htm)|*.htm|"
                                     "Pliki Rich Text Format (*.rtf)|*.rtf|Pliki CSV (rozdzielane przecinkami) (*.csv)|*.csv"));
    // the first filter is XLSX: the name gets its extension
    EXPECT_TRUE(QFile::exists(f.Path(QStringLiteral("a.xlsx"))));
    EXPECT_EQ(action.Export()->SaveDialog().Title, QStringLiteral("Eksportuj tabelę do pliku..."));

    // only text and CSV: two entries, the second writes CSV to a ".csv" name
    action.Options().SetExportFormats({dbexText, dbexCVS});
    // The filter number counts the offered entries only. With two formats left, 2 means CSV, while
    // with all six it means XLS.
    const QString written = f.Export(action, QStringLiteral("b.txt"), 2, &filter);
    EXPECT_EQ(filter, QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Pliki CSV (rozdzielane przecinkami) (*.csv)|*.csv"));
    // The returned path is the chosen "b.txt", which must not exist because the data went to
    // "b.csv".
    EXPECT_FALSE(QFile::exists(written));
    QFile csv(f.Path(QStringLiteral("b.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with the UTF-8 byte-order mark, followed at once by the title line with a
    // Windows line end.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFNR,WAGON,DATA,MASA,CZAS\r\n")) << bytes.toStdString();
    const QString text = QString::fromUtf8(bytes);
    // A text with a comma or quotes is put in quotes and its own quotes are doubled, so W "2", a
    // becomes "W ""2"", a".
    EXPECT_TRUE(text.contains(QStringLiteral("2,\"W \"\"2\"\", a\""))) << text.toStdString();

    // a cancelled dialog writes nothing
    action.Export()->SaveDialog().OnExecute = [](TSaveDialog&) { return false; };
    EXPECT_FALSE(action.Export()->Execute());
}

TEST(GridExport, TheActionNeedsAnOpenDataSet)
{
    ExportFixture f;
    THbDBGridEhExportAction action;
    // An action without a grid stays disabled. The state changes only through Update, so it is
    // called again after the grid is set and after the table is closed.
    action.Update();
    EXPECT_FALSE(action.isEnabled());
    action.SetGrid(&f.Grid());
    action.Update();
    EXPECT_TRUE(action.isEnabled());
    f.Table->Close();
    action.Update();
    EXPECT_FALSE(action.isEnabled());
}

TEST(GridExport, XlsCellsFollowTheColumnsExportKind)
{
    ExportFixture f;
    f.Grid().SetFooterRowCount(1);
    f.Column("MASA")->SetStatisticKind(skSum);
    // The footer text is set by hand to the sum of 23.5 and 7.0. The export has to take this text
    // as it stands, so the last row below holds it as text and not as a number.
    f.Column("MASA")->Footer.Value = QStringLiteral("30,5");
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    const QString file = f.Export(action, QStringLiteral("w.xls"), 2);
    const QStringList rows = Python(kXlrdRows, {file}).split(u'\n');
    // One title line, three records and one footer row.
    ASSERT_EQ(rows.size(), 5) << rows.join(u'\n').toStdString();
    // xlrd cell types: 0 empty, 1 text, 2 number
    EXPECT_EQ(rows[0], QStringLiteral("[(1, 'NR'), (1, 'WAGON'), (1, 'DATA'), (1, 'MASA'), (1, 'CZAS')]"));
    // The integer comes back as 1.0 because xlrd reads numbers as floating point. In this format
    // the date and the time stamp are written as ISO text.
    EXPECT_EQ(rows[1], QStringLiteral("[(2, 1.0), (1, 'Zażółć 1'), (1, '2024-03-05'), (2, 23.5), (1, '2024-03-05 08:30:00')]"));
    // The null mass and the null time stamp give empty cells, not a zero or an empty text.
    EXPECT_EQ(rows[2], QStringLiteral("[(2, 2.0), (1, 'W \"2\", a'), (1, '2024-04-01'), (0, ''), (0, '')]"));
    EXPECT_EQ(rows[3], QStringLiteral("[(2, 3.0), (1, 'W3'), (0, ''), (2, 7.0), (1, '2024-12-31 23:59:59')]"));
    EXPECT_EQ(rows[4], QStringLiteral("[(0, ''), (0, ''), (0, ''), (1, '30,5'), (0, '')]"));

    // the grid's text instead, and the raw value of a field with its own text
    f.Column("DATA")->DataExportKind = dekDisplayText;
    f.Column("NR")->DataExportKind = dekRawData;
    // With this handler the field would show "nr 1". The raw kind has to go round it and gives the
    // text '1', no longer a number.
    f.Table->FieldByName(QStringLiteral("NR"))->OnGetText = [](TField* s, QString& text, bool) {
        text = QStringLiteral("nr ") + s->AsString();
    };
    const QString file2 = f.Export(action, QStringLiteral("w2.xls"), 2);
    const QStringList rows2 = Python(kXlrdRows, {file2}).split(u'\n');
    ASSERT_GE(rows2.size(), 2);
    // This reads the current record, so the comparison with the first data row also needs the
    // export to leave the table on its first record.
    const QString shown = f.Table->FieldByName(QStringLiteral("DATA"))->DisplayText();
    EXPECT_EQ(rows2[1], QStringLiteral("[(1, '1'), (1, 'Zażółć 1'), (1, '%1'), (2, 23.5), (1, '2024-03-05 08:30:00')]").arg(shown));
}

TEST(GridExport, XlsxCellsReadBackByOpenpyxl)
{
    ExportFixture f;
    // The display text goes through the handler below, so the capitals in the result show that the
    // grid's text was exported and not the stored value.
    f.Column("WAGON")->DataExportKind = dekDisplayText;
    f.Table->FieldByName(QStringLiteral("WAGON"))->OnGetText = [](TField* s, QString& text, bool) {
        text = s->AsString().toUpper();
    };
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    const QString file = f.Export(action, QStringLiteral("w.xlsx"), 1);
    const QStringList rows = Python(kOpenpyxlRows, {file}).split(u'\n');
    // One title line and three records, with no footer row this time.
    ASSERT_EQ(rows.size(), 4) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("[('s', 'NR', 'General'), ('s', 'WAGON'"))) << rows[0].toStdString();
    // Unlike in the XLS file, dates are real date cells here with a number format of their own. A
    // date without a time reads back as midnight.
    EXPECT_EQ(rows[1], QStringLiteral("[('n', 1, 'General'), ('s', 'ZAŻÓŁĆ 1', 'General'), "
                                      "('d', '2024-03-05T00:00:00', 'yyyy-mm-dd'), ('n', 23.5, 'General'), "
                                      "('d', '2024-03-05T08:30:00', 'yyyy-mm-dd hh:mm:ss')]"));
    // A null mass is a cell without a value, which openpyxl reports as type 'n' with None.
    EXPECT_TRUE(rows[2].contains(QStringLiteral("('n', None, 'General')"))) << rows[2].toStdString();
    // nothing is left beside the file
    EXPECT_EQ(QDir(f.Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("w.xlsx")});
}

TEST(GridExport, ASelectionExportsOnlyTheSelection)
{
    ExportFixture f;
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    action.Options().SetExportFormats({dbexText});
    // The option to export only the selection is off, yet the selections made below still limit
    // what is written.
    ASSERT_FALSE(action.Options().SelectedOnly());
    // Exports as text and gives the lines without the byte-order mark, which would otherwise stick
    // to the first title. Empty lines, such as the one after the last line end, are dropped.
    auto lines = [&](const QString& name) {
        QFile file(f.Export(action, name, 1));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    // a rectangle of rows 2-3 and columns WAGON-DATA
    f.Grid().Selection().SelectRect(1, 1, 2, 2);
    // The rectangle counts rows and columns from 0, so it covers the second and third record. The
    // title line is limited to the two columns as well. The third record has no date, so its line
    // ends with the tab.
    EXPECT_EQ(lines(QStringLiteral("r.txt")),
              (QStringList{QStringLiteral("WAGON\tDATA"), QStringLiteral("W \"2\", a\t") + f.Table->RowDisplayText(1, f.Table->FieldByName(QStringLiteral("DATA"))),
                           QStringLiteral("W3\t")}));
    // selected rows, in the data set's order
    f.Grid().Selection().Clear();
    f.Grid().SetOptions(f.Grid().Options() + TDBGridOptions{dgMultiSelect});
    // The bookmarks are added in reverse, the third record before the first, so that the order of
    // the lines below can only come from the data set.
    f.Grid().SelectedRows().Add(f.Table->RowBookmark(2));
    f.Grid().SelectedRows().Add(f.Table->RowBookmark(0));
    const QStringList sel = lines(QStringLiteral("s.txt"));
    // The title line and the two selected records.
    ASSERT_EQ(sel.size(), 3);
    EXPECT_TRUE(sel[1].startsWith(QStringLiteral("1\t")));
    EXPECT_TRUE(sel[2].startsWith(QStringLiteral("3\t")));
    // no selection: every row
    f.Grid().SelectedRows().Clear();
    EXPECT_EQ(lines(QStringLiteral("a.txt")).size(), 4);
}

TEST(GridExport, HtmlAndRtfReadBack)
{
    ExportFixture f;
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    const QString html = f.Export(action, QStringLiteral("w.htm"), 4);
    int rc = -1;
    // With --noout only the exit code and possible messages matter: xmllint has to be able to
    // parse the page.
    const QString lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), html}, &rc);
    EXPECT_EQ(rc, 0) << lint.toStdString();
    // Collects the pieces of text that are not blank and keeps the first eight: the five titles
    // and the first three cells of the first record.
    const QString cells = Python("import sys, html.parser\n"
                                 "class P(html.parser.HTMLParser):\n"
                                 "    cells = []\n"
                                 "    def handle_data(self, d):\n"
                                 "        if d.strip(): self.cells.append(d)\n"
                                 "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print('|'.join(p.cells[:8]))\n",
                                 {html});
    EXPECT_EQ(cells, QStringLiteral("NR|WAGON|DATA|MASA|CZAS|1|Zażółć 1|%1").arg(f.Table->RowDisplayText(0, f.Table->FieldByName(QStringLiteral("DATA")))));
    const QString rtf = f.Export(action, QStringLiteral("w.rtf"), 5);
    // unrtf turns the file back into plain text, and finding the value with quotes and a comma
    // shows that it came through the RTF escaping whole.
    const QString text = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--nopict"), QStringLiteral("--text"), rtf}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("W \"2\", a"))) << text.toStdString();
}

TEST(GridExport, AFileThatCannotBeCreatedGivesTheSystemsMessageAndLeavesNothing)
{
    ExportFixture f;
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    // Filters 1 to 3 are XLSX, XLS and text. All of them have to report the failure in the same
    // way.
    for (int index : {1, 2, 3}) {
        action.Export()->SaveDialog().OnExecute = [&, index](TSaveDialog& d) {
            // The folder "brak" does not exist, so the file cannot be created whatever extension
            // is added to the name.
            d.FileName = f.Path(QStringLiteral("brak/w"));
            d.FilterIndex = index;
            return true;
        };
        action.Update();
        try {
            action.Execute();
            // Reached only when Execute returns normally, since the expected exception jumps over
            // it.
            ADD_FAILURE() << "no error for filter " << index;
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas tworzenia pliku eksportu. Sprawdź czy plik nie jest "
                                                  "używany przez inną aplikację."));
        }
    }
    // The listing includes folders, so neither a partial file nor a newly made "brak" may be left
    // behind.
    EXPECT_TRUE(QDir(f.Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(GridExport, AFailedExportKeepsTheOldFile)
{
    ExportFixture f;
    QFile old(f.Path(QStringLiteral("w.xls")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stary");
    old.close();
    // The text of the third record throws, so the export breaks off during the data, after the
    // first two records could be read. This is a different failure from one that happens on
    // creating the file.
    f.Table->FieldByName(QStringLiteral("WAGON"))->OnGetText = [](TField* s, QString& text, bool) {
        if (s->AsString() == QLatin1String("W3"))
            throw Exception(QStringLiteral("zepsute pole"));
        text = s->AsString();
    };
    THbDBGridEhExportAction action(nullptr, &f.Grid(), nullptr);
    for (int index : {1, 2, 6}) {
        // The empty names only fill the places of filters 3 to 5, which the loop skips, so that
        // index - 1 picks the name that fits the filter.
        const QString name = QStringList{QStringLiteral("w.xlsx"), QStringLiteral("w.xls"), QString(), QString(), QString(),
                                         QStringLiteral("w.csv")}[index - 1];
        action.Export()->SaveDialog().OnExecute = [&, name, index](TSaveDialog& d) {
            d.FileName = f.Path(name);
            d.FilterIndex = index;
            return true;
        };
        action.Update();
        EXPECT_THROW(action.Execute(), Exception);
    }
    QFile back(f.Path(QStringLiteral("w.xls")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The XLS export was aimed at this very file, so its old content shows that the target is not
    // touched until the data are complete.
    EXPECT_EQ(back.readAll(), QByteArray("stary"));
    // No new XLSX or CSV file and no temporary file may remain after the three failed runs.
    EXPECT_EQ(QDir(f.Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("w.xls")});
}

TEST(GridExport, TheToolWritesAWagonTableAsXls)
{
    QTemporaryDir dir;
    QFile csv(dir.filePath(QStringLiteral("wagons.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("NR,WAGON,DATA,MASA\n1,31 51 5355 123-4,2024-03-05,23.5\n2,\"33 51 0000 001-2\",2024-03-06,\n");
    // Closing the file writes out its buffer before the other process reads it.
    csv.close();
    int rc = -1;
    const QString out = RunTool(QStringLiteral(GRIDEXPORT_EXE),
                            {QStringLiteral("--format"), QStringLiteral("xls"), csv.fileName(), dir.filePath(QStringLiteral("w.xls"))}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    // Row 1 is the first record, as row 0 holds the titles. The number and the mass arrive as
    // numbers, the wagon number and the date as text.
    EXPECT_EQ(Python("import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).row_values(1))",
                     {dir.filePath(QStringLiteral("w.xls"))}),
              QStringLiteral("[1.0, '31 51 5355 123-4', '2024-03-05', 23.5]"));
    // a missing folder: the system's message and a failing exit code
    const QString err = RunTool(QStringLiteral(GRIDEXPORT_EXE), {QStringLiteral("--format"), QStringLiteral("xlsx"), csv.fileName(),
                                                             dir.filePath(QStringLiteral("brak/w.xlsx"))}, &rc);
    // The tool has to report the failure to its caller through the exit code too, and not only
    // with the message.
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(err.contains(QStringLiteral("Wystąpił błąd podczas tworzenia pliku eksportu."))) << err.toStdString();
}

// ---------------------------------------------------------------- processes and actions

TEST(GridActions, TextsOfTheProcessActions)
{
    EnsureGridUnit();  // actions are made after the application
    // The table owns the actions, and each is made without a grid. Update must then leave every
    // one of them disabled.
    const struct {
        std::unique_ptr<THbCustomDBGridEhAction> action;
        const char* caption;
        const char* hint;
    } cases[] = {
        {std::make_unique<THbDbGridEhColumnsDefineAction>(), "Kolumny...", "Wybór parametrów kolumn tabeli"},
        {std::make_unique<THbDbGridEhDeleteSelectedRowsAction>(), "Usuń zaznaczone wiersze",
         "Usunięcie wszystkich zaznaczonych pozycji w tabeli"},
        {std::make_unique<THbDbGridEhRowsSelectAllAction>(), "Zaznacz wszystkie", "Zaznaczenie wszystkich wierszy w tabeli"},
        {std::make_unique<THbDbGridEhRowsSelectNoneAction>(), "Odznacz wszystkie", "Odznaczenie wszystkich pozycji w tabeli"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.action->toolTip(), QString::fromUtf8(c.hint));
        c.action->Update();
        EXPECT_FALSE(c.action->isEnabled()) << c.caption;  // no grid
    }
}

TEST(GridActions, DeleteWithCurrentIfEmptyAndTheColumnsProcess)
{
    auto table = NumberedTable(3);
    GridFixture f(table.get());
    f.grid->SetOptions(f.grid->Options() + TDBGridOptions{dgMultiSelect});
    THbDbGridEhDeleteSelectedRowsAction del(nullptr, f.grid.get());
    // The second record is made the current one, so the later steps can tell whether it was
    // deleted.
    table->Locate(QStringLiteral("NR"), Variant(2));
    del.Update();
    // The action is enabled although no row is selected, so running it with an empty selection is
    // a normal case.
    ASSERT_TRUE(del.isEnabled());
    del.Execute();
    EXPECT_EQ(table->RecordCount(), 3);  // nothing selected, not the current row
    // With this setting the current row stands in for an empty selection, so the same call now
    // deletes record 2 and two remain.
    del.Process()->SetCurrentIfEmpty(true);
    del.Execute();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_FALSE(table->Locate(QStringLiteral("NR"), Variant(2)));

    THbDbGridEhColumnsDefineAction columns(nullptr, f.grid.get());
    columns.Update();
    EXPECT_FALSE(columns.isEnabled());  // no field definitions
    THbDaneKryteriow defs;
    f.grid->SetColumnsDef(&defs);
    columns.Update();
    // An empty set of definitions is enough to enable the action; it only has to be there.
    EXPECT_TRUE(columns.isEnabled());
    f.grid->SetColumnsDef(nullptr);

    // the grid goes: the processes are no longer available
    f.grid.reset();
    // The action was given a grid that no longer exists. Update has to notice this and disable the
    // action without using the old pointer.
    del.Update();
    EXPECT_FALSE(del.isEnabled());
}

TEST(GridBookmarks, AddRangeTakesOnlyValidBookmarks)
{
    auto table = NumberedTable(3);
    GridFixture f(table.get());
    // The bookmarks are taken while all three records exist. Deleting the second one then leaves
    // b2 pointing to nothing.
    const TBookmark b1 = table->RowBookmark(0), b2 = table->RowBookmark(1), b3 = table->RowBookmark(2);
    table->Locate(QStringLiteral("NR"), Variant(2));
    table->Delete();
    auto list = CreateBookmarkListDecorator(&f.grid->SelectedRows());
    // The result is the number of bookmarks really added: b1 and b3 are taken and b2 is left out.
    EXPECT_EQ(list->AddRange({b1, b2, b3}), 2);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->AddRange({}), 0);

    // a list over a data set, without a grid
    THbBookmarkListEh own(table.get());
    EXPECT_TRUE(own.Active());
    EXPECT_EQ(own.GetDataSet(), table.get());
    own.SelectAll();
    // Two of the three records are left after the deletion above, and SelectAll takes both.
    EXPECT_EQ(own.Count(), 2);
    table->First();
    EXPECT_TRUE(own.CurrentRowSelected());
}

}  // namespace

// ---------------------------------------------------------------- data-only writers

TEST(GridCopy, DataOnlyFilesWriteNoTitleAndNumbersRaw)
{
    ExportFixture f;
    // In a data-only file this format must not show: the mass is expected as 23,5 and not with two
    // decimals and the unit. Its decimal comma is also why the value is in quotes.
    f.Table->FieldByName(QStringLiteral("MASA"))->SetDisplayFormat(QStringLiteral("#,##0.00 t"));
    // NR goes the other way: it is exported as display text, so its format "000" turns 1 into
    // "001".
    f.Column("NR")->DataExportKind = dekDisplayText;
    f.Table->FieldByName(QStringLiteral("NR"))->SetDisplayFormat(QStringLiteral("000"));
    f.Table->Last();
    f.Table->Delete();  // two rows left
    SaveDBGridEhToExportFile(THbDBGridEhExportAsCSVDataOnly::StaticClass(), &f.Grid(), f.Path("d.csv"), true);
    QFile file(f.Path("d.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected dates come from the table's own display texts, so the check does not depend on
    // how dates are formatted on the machine.
    const QString czas0 = f.Table->RowDisplayText(0, f.Table->FieldByName(QStringLiteral("CZAS")));
    const QString date0 = f.Table->RowDisplayText(0, f.Table->FieldByName(QStringLiteral("DATA")));
    const QString date1 = f.Table->RowDisplayText(1, f.Table->FieldByName(QStringLiteral("DATA")));
    // a file keeps its byte-order mark although no title line comes first
    EXPECT_EQ(file.readAll(),
              "\xEF\xBB\xBF" + QStringLiteral("001,Zażółć 1,%1,\"23,5\",%2\r\n002,\"W \"\"2\"\", a\",%3,,\r\n")
                                    .arg(date0, czas0, date1)
                                    .toUtf8());
}

TEST(GridCopy, TheToolWritesTheFourDataOnlyFormsAsTheirGoldens)
{
    QTemporaryDir dir;
    for (const char* format : {"txt", "utxt", "csv", "rtf"}) {
        // Names the format in the message of any check that fails inside the loop.
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("w.") + QLatin1String(format));
        int rc = -1;
        // The tool gets a selection of 1-2 along with the data-only form, so the stored files have
        // to hold just that part of the table.
        const QString msg = RunTool(QStringLiteral(GRIDEXPORT_EXE),
                                    {QStringLiteral("--data-only"), QLatin1String(format), QStringLiteral("--select"),
                                     QStringLiteral("1-2"), QStringLiteral(GRID_FIXTURES "/wagony.csv"), out},
                                    &rc);
        ASSERT_EQ(rc, 0) << msg.toStdString();
        // The path macro is a string literal that is joined with the file name, so it has to be
        // defined with its quotes.
        QFile got(out), want(QStringLiteral(GRID_FIXTURES "/wagony-dane.") + QLatin1String(format));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << want.fileName().toStdString();
        // Both files are opened without the text flag, so they must agree byte for byte, line ends
        // and any byte-order mark included.
        EXPECT_EQ(got.readAll(), want.readAll());
    }
}
