// The grid processes on an offscreen grid: selecting, deleting the selected
// rows, the copy to the clipboard in several formats and the paste.

#include "framework/ui/grid/GridTestSupport.h"

#include "editor/model/widgets/HbDbGridEhProcesses.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "platform/rtl/AnsiCodePage.h"

#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A confirmation with a fixed answer that counts how often it was asked.
class TAnswer : public TInterfacedObject, public virtual IHbBooleanResultView {
    HB_CLASS(TAnswer, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TAnswer(bool answer) : FAnswer(answer) {}
    bool Execute() override
    {
        ++Asked;
        return FAnswer;
    }
    int Asked = 0;

private:
    bool FAnswer;
};

// A numbered table shown in an offscreen grid with multi-row selection switched on, which the
// selection processes need.
struct Grid {
    explicit Grid(int rows) : Table(NumberedTable(rows)), Fixture(Table.get())
    {
        Fixture.grid->SetOptions(Fixture.grid->Options() + TDBGridOptions{dgMultiSelect});
    }
    // Selecting goes through the current record: each number is located, then marked. The cursor
    // is left on the last one, so a test that cares about the current record must move it
    // afterwards.
    void Select(const QList<int>& numbers)
    {
        for (int n : numbers) {
            EXPECT_TRUE(Table->Locate(QStringLiteral("NR"), Variant(n)));
            Fixture.grid->SelectedRows().SetCurrentRowSelected(true);
        }
    }
    // Reads the table from first to last and leaves the cursor at the end.
    QList<int> Numbers()
    {
        QList<int> r;
        for (Table->First(); !Table->Eof(); Table->Next())
            r << Table->FieldByName(QStringLiteral("NR"))->AsInteger();
        return r;
    }
    TDBGridEh* operator->() { return Fixture.grid.get(); }
    TDBGridEh* get() { return Fixture.grid.get(); }
    // Must stay ahead of Fixture: members are built in declaration order, and the fixture is given
    // this table's pointer.
    std::unique_ptr<TMemTable> Table;
    GridFixture Fixture;
};

TEST(GridProcesses, SelectAllAndNone)
{
    Grid g(3);
    THbDbGridEhRowsSelectNone none(g.get());
    THbDbGridEhRowsSelectAll all(g.get());
    EXPECT_FALSE(none.Available()) << "nothing is selected";
    ASSERT_TRUE(all.Available());
    all.Execute();
    EXPECT_EQ(g->SelectedRows().Count(), 3);
    EXPECT_TRUE(none.Available());
    none.Execute();
    EXPECT_EQ(g->SelectedRows().Count(), 0);
    // Without multi-row selection neither is available.
    g->SetOptions(g->Options() - TDBGridOptions{dgMultiSelect});
    EXPECT_FALSE(all.Available());
}

TEST(GridProcesses, DeleteSelectedRows)
{
    struct {
        const char* Name;
        QList<int> Selected;
        bool CurrentIfEmpty;
        // 0 refuses and 1 accepts.
        int Answer;  // -1: no question
        QList<int> Left;
    } cases[] = {
        {"no selection, current not taken: nothing goes", {}, false, -1, {1, 2, 3, 4}},
        {"no selection, current taken", {}, true, -1, {1, 3, 4}},
        {"the selected rows", {1, 4}, true, -1, {2, 3}},
        {"a refused question keeps everything", {1, 4}, false, 0, {1, 2, 3, 4}},
        {"an accepted question", {3}, false, 1, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid g(4);
        g.Select(c.Selected);
        // Record 2 is made current after the selection, which moves the cursor. With nothing
        // selected and the current row allowed, 2 goes and 1, 3, 4 remain; with 1 and 4 selected,
        // 2 stays although CurrentIfEmpty is set.
        ASSERT_TRUE(g.Table->Locate(QStringLiteral("NR"), Variant(2)));
        THbDbGridEhDeleteSelectedRows del(g.get());
        del.SetCurrentIfEmpty(c.CurrentIfEmpty);
        IPtr<TAnswer> answer;
        if (c.Answer >= 0) {
            answer = IPtr<TAnswer>(new TAnswer(c.Answer == 1));
            del.SetConfirmResult(IPtr<IHbBooleanResultView>(answer.get()));
        }
        // Available even in the case where nothing will be deleted; Execute then leaves the table
        // as it was.
        ASSERT_TRUE(del.Available());
        del.Execute();
        EXPECT_EQ(g.Numbers(), c.Left);
        if (answer) {
            EXPECT_EQ(answer->Asked, 1);
        }
    }
}

TEST(GridProcesses, CopyTwoSelectedRowsAsAnsiAndUnicodeText)
{
    Grid g(3);
    g.Table->First();
    g.Table->Edit();
    g.Table->FieldByName(QStringLiteral("NAZWA"))->SetAsString(u"Łódź"_qs);
    g.Table->Post();
    g.Select({1, 3});
    // The current record lies outside the selection, so the copy must take rows 1 and 3 and then
    // return the cursor to 2.
    g.Table->Locate(QStringLiteral("NR"), Variant(2));
    TDbGridEhCopyToClipboard copy(g.get());
    std::unique_ptr<QMimeData> data(copy.CreateMimeData());
    EXPECT_EQ(data->formats(), (QStringList{HbClipboardFormatAnsiText, HbClipboardFormatUnicodeText}));
    // Cells are parted by tabs and each row, the last included, ends with CR LF.
    const QString expected = u"1\tŁódź\r\n3\tW3\r\n"_qs;
    EXPECT_EQ(AnsiToString(data->data(HbClipboardFormatAnsiText)), expected) << "no title line";
    EXPECT_EQ(QString::fromUtf8(data->data(HbClipboardFormatUnicodeText)), expected);
    EXPECT_EQ(g.Table->FieldByName(QStringLiteral("NR"))->AsInteger(), 2) << "the current record stays";
}

TEST(GridProcesses, CsvAndRtfWithTitlesOverTheWholeGrid)
{
    Grid g(2);
    g.Table->Last();
    g.Table->Edit();
    // Holds both the separator and quotes, so the CSV cell must be quoted and its inner quotes
    // doubled: a;"b" becomes "a;""b""".
    g.Table->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("a;\"b\""));
    g.Table->Post();
    TDbGridEhCopyToClipboard copy(g.get());
    copy.Options().DataOnly = false;
    // Nothing is selected and the cursor stands on the last row, yet both rows must come out.
    copy.Options().ExportRange = gerAll;
    copy.Options().Format = {ccfCSV, ccfRTF};
    std::unique_ptr<QMimeData> data(copy.CreateMimeData());
    EXPECT_EQ(data->formats(), (QStringList{HbClipboardFormatCsv, HbClipboardFormatRtf}));
    EXPECT_EQ(QString::fromLatin1(data->data(HbClipboardFormatCsv)),
              QStringLiteral("NR;NAZWA\r\n1;W1\r\n2;\"a;\"\"b\"\"\"\r\n"));
    const QString rtf = QString::fromLatin1(data->data(HbClipboardFormatRtf));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1"))) << rtf.toStdString();
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 3) << "a title row and two data rows";
    EXPECT_TRUE(rtf.endsWith(u'}'));
}

TEST(GridProcesses, NumericCellsExportTheirRawValue)
{
    EnsureGridUnit();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("KWOTA"), ftFloat);
    t.CreateDataSet();
    t.AppendRecord({Variant(1234.5)});
    t.FieldByName(QStringLiteral("KWOTA"))->SetDisplayFormat(QStringLiteral("#,##0.00 zł"));
    GridFixture f(&t);
    auto* column = dynamic_cast<THbDBGridColumnEh*>(f.grid->Columns().Items(0));
    ASSERT_NE(column, nullptr);
    // Guards the next check: if the formatted text were also 1234,5, the test could not tell the
    // raw value from the displayed one.
    ASSERT_NE(t.FieldByName(QStringLiteral("KWOTA"))->DisplayText(), QStringLiteral("1234,5"));
    EXPECT_EQ(GridExportCellText(column), QStringLiteral("1234,5")) << "the default for a number";
    // The column can override the numeric default and export the text as displayed.
    column->DataExportKind = dekDisplayText;
    EXPECT_EQ(GridExportCellText(column), t.FieldByName(QStringLiteral("KWOTA"))->DisplayText());
}

TEST(GridProcesses, ActionsAndThePaste)
{
    Grid g(1);
    THbDBGridEhCopyToClipboardAction copy;
    EXPECT_EQ(copy.text(), QStringLiteral("Kopiuj"));
    EXPECT_EQ(copy.toolTip(), QStringLiteral("Kopiowanie wybranych komórek do schowka"));
    // The enabled state is recomputed by Update, so it is called again after the grid is set.
    copy.Update();
    EXPECT_FALSE(copy.isEnabled()) << "no grid";
    copy.SetGrid(g.get());
    copy.Update();
    EXPECT_TRUE(copy.isEnabled());

    THbPasteToDataSetAction paste;
    EXPECT_EQ(paste.text(), QStringLiteral("Wklej"));
    EXPECT_EQ(paste.toolTip(), QStringLiteral("Wklejenie danych ze schowka do zbioru danych."));
    paste.SetGrid(g.get());
    paste.Update();
    ASSERT_TRUE(paste.isEnabled());
    // The first line names the target fields. They match regardless of letter case and in an order
    // other than the table's: X;Y goes to NAZWA and 7 to NR. With tabs between the columns, the
    // semicolon stays part of the value.
    paste.Process()->PasteText(QStringLiteral("nazwa\tNR\r\nX;Y\t7\r\n"));
    // The pasted row is added after the existing one, which is left in place.
    EXPECT_EQ(g.Numbers(), (QList<int>{1, 7}));
    ASSERT_TRUE(g.Table->Locate(QStringLiteral("NR"), Variant(7)));
    EXPECT_EQ(g.Table->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("X;Y"));
}

}  // namespace

// The grid's own form among the others: the selected rows' own values, no
// titles in data-only mode, read back by Python's JSON reader.
TEST(GridProcesses, TheGridsOwnFormHoldsTheSelectedValues)
{
    Grid g(3);
    g.Select({1, 3});
    g.Table->First();
    TDbGridEhCopyToClipboard copy(g.get());
    // DataOnly keeps its default here, which is why the titles are expected to be empty.
    copy.Options().Format = {ccfUnicodeText, ccfVCLDBIF};
    std::unique_ptr<QMimeData> data(copy.CreateMimeData());
    EXPECT_EQ(data->formats(), (QStringList{HbClipboardFormatUnicodeText, HbClipboardFormatGrid}));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("own.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data->data(HbClipboardFormatGrid));
    // Closing writes out the buffered data before the other process opens the file.
    f.close();
    QProcess py;
    // Prints the form's name, the titles, the first cell of each row and the footers. The quotes
    // in ['1', '3'] show that the numbers are stored as strings.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, json\nd = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                             "print(d['format'], d['titles'], [r[0] for r in d['rows']], d['footers'])"),
              f.fileName()});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("HbDBGridEh [] ['1', '3'] []"))
        << py.readAllStandardError().toStdString();
}
