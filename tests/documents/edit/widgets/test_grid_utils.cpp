// The section grids' toolbox on a real grid over a memory table: the
// navigator bar's hints, position text and its delete on a new row, the
// no-data text, the copy actions as the context menu offers them, and the
// keeping of expanded master rows across reloads.

#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Makes a table with NR counting from 1 and NAZWA as W1, W2 and so on, standing on its first row,
// which SectionGrid then shows in a grid with a navigator. The tests click navigator buttons or
// call the toolbox functions and read the outcome from the table, the widgets or the clipboard.
// TRows and TSection take the place of a master view's rows and of a section view-model, and keep
// what they are told. Some checks need pending events to run first.
std::unique_ptr<TMemTable> Table(int rows)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->FieldDefs().Add("NAZWA", ftString, 20);
    t->CreateDataSet();
    for (int i = 1; i <= rows; ++i)
        t->AppendRecord({Variant(i), Variant(QStringLiteral("W%1").arg(i))});
    t->First();
    return t;
}

struct SectionGrid {
    // Grid and navigator must both exist before GridViewsPrepare gets them. The source is attached
    // before the navigator is made; the test with a later source covers the other order.
    explicit SectionGrid(int rows) : table(Table(rows))
    {
        source.SetDataSet(table.get());
        grid = new TDBGridEh(&form);
        grid->SetDataSource(&source);
        navigator = new TDocumentGridNavigator(grid, &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        layout->addWidget(navigator);
        form.resize(420, 260);
        GridViewsPrepare(grid, navigator);
        form.show();
        QCoreApplication::processEvents();
    }
    // Looks the label up by object name inside the viewport and gives null if there is none, so it
    // is asserted before its text is read.
    QLabel* NoData() { return grid->viewport()->findChild<QLabel*>(QStringLiteral("NoDataText")); }
    // Declared before source and form, so it is destroyed after them and the grid never outlives
    // its data.
    std::unique_ptr<TMemTable> table;
    TDataSource source;
    QWidget form;
    TDBGridEh* grid;
    // Like the grid a child of the form, which deletes both.
    TDocumentGridNavigator* navigator;
};

// Hints are compared by button index, then the position text is followed through a short walk with
// a bookmark.
TEST(GridUtils, TheNavigatorShowsItsHintsAndThePosition)
{
    ASSERT_TRUE(App());
    SectionGrid g(4);
    // The index is repeated in the failure message, since the loop would not tell which button is
    // wrong.
    const struct {
        int Index;
        const char* Hint;
    } hints[] = {
        {nbFirst, "Przejście do pierwszej pozycji w tabeli"},
        {nbPriorPage, "Przejście do wcześniejszych pozycji w tabeli"},
        {nbNext, "Przejście do następnej pozycji w tabeli"},
        {nbAppend, "Dodanie kolejnej pozycji"},
        {nbDelete, "Usunięcie zaznaczonych pozycji w tabeli"},
        {nbPost, "Zatwierdzenie ostatnich zmian wprowadzonych w wybranej pozycji tabeli"},
        {nbSaveBookmark, "Zaznaczenie wiersza w tabeli do którego będziemy chcieli powrócić"},
        {nbGotoBookmark, "Powrót do zaznaczonego wiersza w tabeli"},
    };
    for (const auto& h : hints)
        EXPECT_EQ(g.navigator->Button(h.Index)->toolTip(), QString::fromUtf8(h.Hint)) << h.Index;
    EXPECT_TRUE(g.navigator->Button(nbInsert)->isHidden());
    EXPECT_TRUE(g.navigator->Button(nbInsert)->toolTip().isEmpty()) << "hints only on visible buttons";

    // The position counts from 1, so the first of four rows reads 1 and the last 4.
    EXPECT_EQ(g.navigator->InfoPanel()->text(), QStringLiteral("1 z 4"));
    EXPECT_FALSE(g.navigator->Button(nbPrior)->isEnabled()) << "at the first row";
    QTest::mouseClick(g.navigator->Button(nbNext), Qt::LeftButton);
    // Marks row 2 before the jump to row 4, so that the return to RecNo 2 can come only from the
    // bookmark.
    QTest::mouseClick(g.navigator->Button(nbSaveBookmark), Qt::LeftButton);
    QTest::mouseClick(g.navigator->Button(nbLast), Qt::LeftButton);
    EXPECT_EQ(g.navigator->InfoPanel()->text(), QStringLiteral("4 z 4"));
    QTest::mouseClick(g.navigator->Button(nbGotoBookmark), Qt::LeftButton);
    EXPECT_EQ(g.table->RecNo(), 2) << "back at the marked row";
    EXPECT_FALSE(g.NoData()->isVisible());
    // The picture is saved only when the variable is set; the checks do not depend on it.
    const QByteArray dir = qgetenv("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        g.form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid_navigator.png"));
}

TEST(GridUtils, TheNavigatorFollowsASourceTheGridGetsLater)
{
    // section forms build grid and navigator first and attach the data later
    ASSERT_TRUE(App());
    // The form is declared first and so goes last, after table and source. Detaching the source
    // further down keeps the grid from holding on to it by then.
    QWidget form;
    auto* grid = new TDBGridEh(&form);
    auto* navigator = new TDocumentGridNavigator(grid, &form);
    // The bracketed names are placeholders filled from the data. Without a source both give 0.
    navigator->SetInfoText(QStringLiteral("[RecordIndex] z [RecordCount]"));
    EXPECT_EQ(navigator->InfoPanel()->text(), QStringLiteral("0 z 0"));
    auto table = Table(3);
    TDataSource source;
    source.SetDataSet(table.get());
    grid->SetDataSource(&source);
    // Read without running events: the text and the buttons follow the new source at once.
    EXPECT_EQ(navigator->InfoPanel()->text(), QStringLiteral("1 z 3"));
    EXPECT_TRUE(navigator->Button(nbNext)->isEnabled());
    // Detaching has to put back the state from before the source came, not leave the last position
    // standing.
    grid->SetDataSource(nullptr);
    EXPECT_EQ(navigator->InfoPanel()->text(), QStringLiteral("0 z 0"));
    EXPECT_FALSE(navigator->Button(nbNext)->isEnabled());
}

// The same button has two meanings, chosen by the table's state: in insert mode it discards the
// unsaved row, otherwise it deletes the current stored one.
TEST(GridUtils, DeleteOnANewRowDiscardsOnlyThatRow)
{
    ASSERT_TRUE(App());
    SectionGrid g(3);
    QTest::mouseClick(g.navigator->Button(nbAppend), Qt::LeftButton);
    ASSERT_EQ(g.table->State(), dsInsert);
    EXPECT_TRUE(g.navigator->Button(nbDelete)->isEnabled());
    QTest::mouseClick(g.navigator->Button(nbDelete), Qt::LeftButton);
    EXPECT_EQ(g.table->State(), dsBrowse);
    // Had the button deleted a stored row as well, 2 would be left.
    EXPECT_EQ(g.table->RecordCount(), 3) << "no stored row deleted";
    // on a stored row the button deletes it
    g.table->First();
    // Deletes the row with NR 1; the cursor then stands on the next one, NR 2.
    QTest::mouseClick(g.navigator->Button(nbDelete), Qt::LeftButton);
    EXPECT_EQ(g.table->RecordCount(), 2);
    EXPECT_EQ(g.table->FieldByName(QStringLiteral("NR"))->AsInteger(), 2);
}

// Starts without rows and adds one later, so that the label and the availability of copying are
// seen in both states on the same objects.
TEST(GridUtils, AnEmptyGridShowsTheNoDataTextAndCannotCopy)
{
    ASSERT_TRUE(App());
    SectionGrid g(0);
    ASSERT_NE(g.NoData(), nullptr);
    EXPECT_TRUE(g.NoData()->isVisible());
    EXPECT_EQ(g.NoData()->text(), QStringLiteral("< Brak danych >"));
    EXPECT_EQ(g.navigator->InfoPanel()->text(), QStringLiteral("0 z 0"));
    if (const QByteArray dir = qgetenv("CARV_GRAB_DIR"); !dir.isEmpty())
        g.form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid_empty.png"));
    TActionList list;
    // The order is fixed and used by index: 0 copies with the header, 1 without it, 2 copies the
    // section, 3 pastes.
    const auto actions = GridCopyPasteActionsCreate(&list, g.grid);
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->Process()->Available()) << "copy with header on a view without rows";
    EXPECT_TRUE(actions[2]->Process()->Available()) << "the section copy always is";
    // Nothing is created anew after this row: the same label hides once events have run, and the
    // same action answers differently.
    g.table->AppendRecord({Variant(1), Variant(QStringLiteral("W1"))});
    QCoreApplication::processEvents();
    EXPECT_FALSE(g.NoData()->isVisible());
    EXPECT_TRUE(actions[0]->Process()->Available());
}

// Checks what the actions look like and who owns them, then what the first two put on the
// clipboard.
TEST(GridUtils, TheCopyActionsAreTheContextMenusFour)
{
    ASSERT_TRUE(App());
    SectionGrid g(3);
    TActionList list;
    const auto actions = GridCopyPasteActionsCreate(&list, g.grid);
    const struct {
        const char* Caption;
        int Image;
        const char* ShortCut;
        bool InList;
    } expected[] = {
        {"Kopiuj", 0, "Ctrl+C", true},
        {"Kopiuj bez nagłówka", -1, "", true},
        {"Kopiuj bieżącą sekcję", 34, "Shift+Alt+C", false},
        {"Wklej", 41, "Ctrl+V", false},
    };
    ASSERT_EQ(actions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].Caption));
        EXPECT_EQ(actions[i]->property("ImageIndex").toInt(), expected[i].Image);
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(expected[i].ShortCut)));
        EXPECT_EQ(list.Actions().contains(actions[i]), expected[i].InList) << i;
        EXPECT_EQ(actions[i]->parent(), &list) << "owned by the list";
        EXPECT_FALSE(actions[i]->toolTip().isEmpty());
    }
    g.table->First();
    // Makes row 2 of three current. Only this row is copied, so the text shows W2 and neither of
    // its neighbours.
    g.table->Next();
    actions[0]->Process()->Execute();
    // Fields are parted by tabs and each line ends in CR LF, the header line included; the second
    // action gives the same text less that header.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("NR\tNAZWA\r\n2\tW2\r\n"));
    actions[1]->Process()->Execute();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\tW2\r\n"));
    EXPECT_EQ(g.table->RecNo(), 2) << "the position kept";
}

// Rows of a master view: which are expanded, on which detail tab.
class TRows : public IGridViewRows {
public:
    // Set by hand to play a reload that returns fewer rows.
    int Count = 0;
    QMap<int, int> Open;  // row -> detail
    int RowCount() const override { return Count; }
    bool RowExpanded(int r) const override { return Open.contains(r); }
    // A row that is not in the map gives 0, the default of QMap::value, so RowExpanded has to be
    // asked to tell it from an open row on detail 0.
    int RowActiveDetail(int r) const override { return Open.value(r); }
    void RowExpand(int r, int d) override { Open.insert(r, d); }
};

// Goes through a reload with fewer rows, nested saves, a released restorer and a data source that
// is destroyed early.
TEST(GridUtils, ExpandedRowsSurviveAReloadOnTheirTabs)
{
    ASSERT_TRUE(App());
    auto table = Table(5);
    TRows rows;
    rows.Count = 5;
    TDataSource source;
    IPtr<TGridViewStateRestorer> restorer(new TGridViewStateRestorer(&rows));
    // The table is handed to the source through the restorer, so the restorer learns of the table
    // it has to watch.
    restorer->DataSourceSetDataSet(&source, table.get());
    // a control of the data source that collapses everything on a reload
    struct TCollapsing : TDataLink {
        TRows* Rows = nullptr;
        // Forgets the open rows on each change of the data, so what is open after a refresh must
        // have been put back by the restorer.
        void DataSetChanged() override { Rows->Open.clear(); }
    } grid;
    grid.Rows = &rows;
    grid.SetDataSource(&source);

    // Rows 1 and 4 are open on detail 1. With three rows left, 0 to 2 are valid: row 1 comes back
    // on its tab and row 4 is dropped.
    rows.Open = {{1, 1}, {4, 1}};
    rows.Count = 3;  // the reload leaves three rows
    table->Refresh();
    EXPECT_EQ(rows.Open, (QMap<int, int>{{1, 1}})) << "row 4 is beyond the reloaded rows";
    // The reload ends what it began: no saved state is left over for the next one.
    EXPECT_FALSE(restorer->StateSaved());

    // nesting: only the outermost restore applies
    rows.Open = {{0, 2}};
    restorer->Save();
    // Two saves need two restores. The first restore only steps back one level, so the map stays
    // empty and the state stays saved; the second puts row 0 back on detail 2.
    restorer->Save();
    EXPECT_TRUE(restorer->Expanded(0));
    // Plays the collapse by hand, since no refresh takes place here.
    rows.Open.clear();
    restorer->Restore();
    EXPECT_TRUE(rows.Open.isEmpty()) << "the inner restore restores nothing";
    EXPECT_TRUE(restorer->StateSaved());
    restorer->Restore();
    EXPECT_EQ(rows.Open, (QMap<int, int>{{0, 2}}));
    EXPECT_FALSE(restorer->StateSaved());
    restorer->Release();
    rows.Open = {{2, 1}};
    // The collapsing link is still attached and clears the map, but after Release nobody fills it
    // again.
    table->Refresh();
    EXPECT_TRUE(rows.Open.isEmpty()) << "released: nothing kept";

    // a data source that goes before the restorer
    auto gone = std::make_unique<TDataSource>();
    IPtr<TGridViewStateRestorer> late(new TGridViewStateRestorer(&rows));
    late->DataSourceSetDataSet(gone.get(), table.get());
    // The source is destroyed while the restorer is still attached to it, so the following Release
    // must manage without it.
    gone.reset();
    late->Release();
}

} // namespace

namespace {

// Checks the width and name helpers on the two columns, then the procedure that moves the grid to
// a given row and field.
TEST(GridUtils, ColumnHelpersAndTheCurrentItemProcedure)
{
    ASSERT_TRUE(App());
    SectionGrid g(4);
    TColumnEh* nr = g.grid->Columns().Items(0);
    GridColumnRecNoPrepare(nr, 6);
    EXPECT_EQ(nr->DisplayTitle(), QStringLiteral("Lp."));
    EXPECT_EQ(nr->Width, 36);
    // Without this the grid could stretch the column again and the width just set would not last.
    EXPECT_FALSE(nr->AutoFitColWidth);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution. The expected width is measured
    // with the same font object, so it holds even where the named font is replaced by another.
    f.setPixelSize(12);
    TColumnEh* name = g.grid->Columns().Items(1);
    GridColumnsWidthPrepare({name}, QStringLiteral("00-00-0000000-0."), f);
    EXPECT_EQ(name->Width, QFontMetrics(f).horizontalAdvance(QStringLiteral("00-00-0000000-0.")) + 5);

    EXPECT_EQ(GridViewVisibleFieldNames(g.grid, false), (QStringList{QStringLiteral("NR"), QStringLiteral("NAZWA")}));
    name->Visible = false;
    // Hiding a column takes its name out of the list; it is shown again afterwards because the
    // later checks move to it.
    EXPECT_EQ(GridViewVisibleFieldNames(g.grid, true), QStringList{QStringLiteral("NR")});
    name->Visible = true;
    // The name is found in lower case too, and a name without a column gives null.
    EXPECT_EQ(GridViewColumnByFieldName(g.grid, QStringLiteral("nazwa")), name);
    EXPECT_EQ(GridViewColumnByFieldName(g.grid, QStringLiteral("BRAK")), nullptr);

    auto setCurrent = GridViewSetCurrentItemProc(g.grid);
    // Rows count from 1 in this procedure: 3 leads to RecNo 3, which leaves 0 free to mean that
    // the record stays.
    setCurrent(3, QStringLiteral("NR"));
    EXPECT_EQ(g.table->RecNo(), 3);
    EXPECT_EQ(g.grid->SelectedIndex(), 0);
    // Selects a row first, so that the count of 0 at the end shows a selection being cleared and
    // not one that never was.
    g.grid->SelectedRows().SetCurrentRowSelected(true);
    setCurrent(0, QStringLiteral("NAZWA"));
    EXPECT_EQ(g.table->RecNo(), 3) << "row 0 keeps the record";
    EXPECT_EQ(g.grid->SelectedIndex(), 1) << "and moves the column";
    EXPECT_EQ(g.grid->SelectedRows().Count(), 0) << "the selection cleared";
}

// The label is fitted to the control below it, once too narrow for the text and once wide enough.
TEST(GridUtils, ACutLabelShowsItsTextAsHint)
{
    ASSERT_TRUE(App());
    QWidget form;
    form.resize(400, 100);
    auto* label = new QLabel(QStringLiteral("Nazwa odbiorcy towaru w dokumencie"), &form);
    auto* edit = new QWidget(&form);
    label->setToolTip(label->text());
    label->move(10, 10);
    edit->setGeometry(10, 30, 60, 20);
    LabelWidthFit(label, edit);
    // The control ends at 10 + 60 = 70 and the label starts at 10, which leaves 60.
    EXPECT_EQ(label->width(), 60) << "up to the control's right edge";
    EXPECT_EQ(label->toolTip(), label->text());
    // Now 380 would be free, more than the text needs, so the label takes only its own width and
    // the hint, no longer of use, is removed.
    edit->setGeometry(10, 30, 380, 20);
    LabelWidthFit(label, edit);
    EXPECT_LT(label->width(), 380) << "its own width";
    EXPECT_TRUE(label->toolTip().isEmpty()) << "whole: no hint";

    auto* other = new QLabel(QStringLiteral("Stacja:"), &form);
    auto* hinted = new QLabel(QStringLiteral("Masa:"), &form);
    hinted->setToolTip(QStringLiteral("w kilogramach"));
    // Fills in the caption only where a label has no hint yet, as the two labels above show.
    LabelsHintFromCaption(&form);
    EXPECT_EQ(other->toolTip(), QStringLiteral("Stacja:"));
    EXPECT_EQ(hinted->toolTip(), QStringLiteral("w kilogramach")) << "a hint of its own stays";
}

} // namespace

namespace {

// What a section view-model is told by its grid.
class TSection : public TInterfacedObject, public virtual IDocumentSectionEditVM {
public:
    // Only row, value name and value names are kept, as these are what the grid functions set. The
    // other methods do nothing or answer with an empty value, 0 or false.
    HB_INTERFACED_OBJECT_METHODS
    int Row = -1;
    QString ValueName;
    QStringList Names;
    QString GetCaption() override { return QString(); }
    int GetCurrentRow() override { return Row; }
    QString GetCurrentValueName() override { return ValueName; }
    QStringList GetValueNames() override { return Names; }
    void SetCaption(const QString&) override {}
    void SetCurrentRow(int v) override { Row = v; }
    void SetCurrentValueName(const QString& v) override { ValueName = v; }
    void SetValueNames(const QStringList& v) override { Names = v; }
    void Clear() override {}
    void Copy() override {}
    void ChangeCurrentItem(int, const QString&) override {}
    bool DataHasWagonNum() override { return false; }
    bool DataPropIsWagonNum(const QString&) override { return false; }
    void Enter() override {}
    QString Prefix() override { return QString(); }
    bool PasteAddRows() override { return false; }
    QString PasteValueName() override { return QString(); }
    int RowCount() override { return 0; }
    void SetCurrentItemProc(const std::function<void(int, const QString&)>&) override {}
};

// One view-model serves both rounds, first with an empty table and then with three rows, so it
// also has to follow from one grid to the next.
TEST(GridUtils, TheSectionViewModelFollowsTheGrid)
{
    ASSERT_TRUE(App());
    IPtr<TSection> vm(new TSection);
    for (int rows : {0, 3}) {
        SectionGrid g(rows);
        // A caption unlike its field name shows which side of the pair is which: NAZWA=Nazwa is
        // field, then caption. NR has no caption set and shows its field name on both sides.
        g.grid->Columns().Items(1)->TitleCaption = QStringLiteral("Nazwa");
        g.grid->SetSelectedIndex(1);
        // Cleared in each round, or the NR set at the end of the first one would still stand in
        // the second.
        vm->ValueName.clear();
        GridViewSectionColumnsSet(g.grid, IPtr<IDocumentSectionEditVM>(vm.get()), true);
        EXPECT_EQ(vm->Names, (QStringList{QStringLiteral("NR=NR"), QStringLiteral("NAZWA=Nazwa")}));
        EXPECT_EQ(vm->ValueName, rows ? QStringLiteral("NAZWA") : QString()) << "focused column only with rows";
        if (rows)
            g.table->Last();
        GridViewFocusedRecordChanged(IPtr<IDocumentSectionEditVM>(vm.get()), g.grid);
        // The row counts from 1, so the last of three rows gives 3, and 0 is left to mean no row.
        // The stub starts at -1, so the 0 of the first round must really have been set.
        EXPECT_EQ(vm->Row, rows) << "the last row, or 0 without rows";
        // The column alone is enough here: the name is passed on in the round without rows as
        // well.
        GridViewFocusedItemChanged(IPtr<IDocumentSectionEditVM>(vm.get()), g.grid->Columns().Items(0));
        EXPECT_EQ(vm->ValueName, QStringLiteral("NR"));
    }
    GridViewSectionColumnsSet(nullptr, nullptr, true);  // nothing without a view
}

} // namespace
