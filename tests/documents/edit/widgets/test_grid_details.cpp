// Master rows that open detail views on tabs, on a real grid: opening and
// closing (toggle, double click, Ctrl++ / Ctrl+-), where the tabs stand,
// a reload with a state restorer (the same rows open on the same tabs),
// and closing nested levels; grabbed to CARV_GRAB_DIR for a look.

#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.GridDetails.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Makes a table of numbered wagons and leaves it on the first record, so that tests can count
// moves from row 0. The fields have to be defined before CreateDataSet builds the table from them.
std::unique_ptr<TMemTable> Wagons(int rows)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->FieldDefs().Add("WAGON", ftString, 20);
    t->CreateDataSet();
    // The number is padded to four digits: record 3 gets WAGON "315145500003".
    for (int i = 1; i <= rows; ++i)
        t->AppendRecord({Variant(i), Variant(QStringLiteral("31514550%1").arg(i, 4, 10, QChar(u'0')))});
    t->First();
    return t;
}

// A wagons grid whose rows open "Towary" (a grid of its own) and "Plomby".
struct MasterGrid {
    // Builds the grid in one of two orders. With a restorer, the detail rows and the restorer come
    // first and the restorer itself attaches the table to the source; without one, the table is
    // attached directly and the detail rows are added to a grid that already has its data.
    explicit MasterGrid(bool withRestorer = false) : table(Wagons(4))
    {
        grid = new TDBGridEh(&form);
        if (withRestorer) {
            details = new TGridDetailRows(grid, 120);
            restorer = IPtr<TGridViewStateRestorer>(new TGridViewStateRestorer(details));
            restorer->DataSourceSetDataSet(&source, table.get());
        } else {
            source.SetDataSet(table.get());
        }
        grid->SetDataSource(&source);
        if (!details)
            details = new TGridDetailRows(grid, 120);
        // Runs when a row's "Towary" tab is first shown. Rows count from 0, hence row + 1 in the
        // text. The table and its source are kept in the fixture's vectors, as the grid gets only
        // plain pointers to them; growing a vector moves the unique_ptrs but not the objects they
        // hold. made counts these calls, and "Plomby" does not add to it.
        details->AddLevel(QStringLiteral("Towary"), [this](int row, QWidget* parent) -> QWidget* {
            auto* goods = new TDBGridEh(parent);
            auto& t = goodsTables.emplace_back(std::make_unique<TMemTable>());
            auto& s = goodsSources.emplace_back(std::make_unique<TDataSource>());
            t->FieldDefs().Add("TOWAR", ftString, 30);
            t->CreateDataSet();
            t->AppendRecord({Variant(QStringLiteral("Węgiel kamienny (wagon %1)").arg(row + 1))});
            s->SetDataSet(t.get());
            goods->SetDataSource(s.get());
            ++made;
            return goods;
        });
        details->AddLevel(QStringLiteral("Plomby"), [](int row, QWidget* parent) -> QWidget* {
            return new QLabel(QStringLiteral("Plomby wagonu %1").arg(row + 1), parent);
        });
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        form.resize(460, 460);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The destructor body runs before any member is destroyed, so the restorer lets go while the
    // grid, its detail rows and the source still exist.
    ~MasterGrid()
    {
        if (restorer)
            restorer->Release();
    }
    int RowHeight(int row) const { return grid->verticalHeader()->sectionSize(row); }
    // The height of a closed row. An open one is this plus the 120 given to TGridDetailRows: 150
    // for a base of 30.
    int Base() const { return grid->verticalHeader()->defaultSectionSize(); }

    // children of the form first go with it; the tables outlive the grids
    std::vector<std::unique_ptr<TMemTable>> goodsTables;
    std::vector<std::unique_ptr<TDataSource>> goodsSources;
    std::unique_ptr<TMemTable> table;
    TDataSource source;
    IPtr<TGridViewStateRestorer> restorer;
    QWidget form;
    TDBGridEh* grid = nullptr;
    TGridDetailRows* details = nullptr;
    int made = 0;
};

TEST(GridDetails, AnOpenRowShowsItsLevelsOnTabsUnderItsCells)
{
    ASSERT_TRUE(App());
    MasterGrid g;
    EXPECT_EQ(TGridDetailRows::Of(g.grid), g.details);
    ASSERT_NE(g.details->RowToggle(1), nullptr) << "every row in view has its toggle";
    EXPECT_EQ(g.details->RowToggle(1)->text(), QStringLiteral("+"));

    g.details->RowExpand(1, 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.details->RowExpanded(1));
    EXPECT_EQ(g.details->RowActiveDetail(1), 1);
    EXPECT_EQ(g.RowHeight(1), g.Base() + 120);
    EXPECT_EQ(g.RowHeight(0), g.Base());
    QTabWidget* tabs = g.details->DetailTabs(1);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Towary"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Plomby"));
    // Row 0 is closed, so row 1 starts at Base() and its tabs at twice that: 60 for a base of 30.
    EXPECT_EQ(tabs->geometry().top(), g.grid->verticalHeader()->sectionViewportPosition(1) + g.Base())
        << "under the row's own cells";
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(g.details->RowToggle(1)->text(), QStringLiteral("−"));
    EXPECT_EQ(qobject_cast<QLabel*>(g.details->DetailView(1, 1))->text(), QStringLiteral("Plomby wagonu 2"));

    g.details->RowExpand(3, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.details->ExpandedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(g.made, 1) << "only a shown tab's view is made: row 2 opened on \"Plomby\"";
    Grab(&g.form, "grid_details_open.png");

    g.details->RowExpand(7, 0);  // no such row
    g.details->RowExpand(3, 1);  // open already: only the tab changes
    // Still 1: row 7 does not exist, and row 3 had its goods view made when it opened on tab 0.
    EXPECT_EQ(g.made, 1);
    g.details->DetailTabs(1)->setCurrentIndex(0);
    EXPECT_EQ(g.made, 2) << "the view is made when its tab first shows";
    g.details->DetailTabs(1)->setCurrentIndex(1);
    g.details->DetailTabs(1)->setCurrentIndex(0);
    EXPECT_EQ(g.made, 2) << "and only once";
    EXPECT_EQ(g.details->RowActiveDetail(3), 1);
    g.details->RowCollapse(1);
    EXPECT_FALSE(g.details->RowExpanded(1));
    EXPECT_EQ(g.RowHeight(1), g.Base());
    // A closed row has no active tab, which is reported as -1.
    EXPECT_EQ(g.details->RowActiveDetail(1), -1);
}

TEST(GridDetails, RowsOpenAndCloseByToggleDoubleClickAndKeys)
{
    ASSERT_TRUE(App());
    MasterGrid g;
    QTest::mouseClick(g.details->RowToggle(0), Qt::LeftButton);
    EXPECT_TRUE(g.details->RowExpanded(0));
    QTest::mouseClick(g.details->RowToggle(0), Qt::LeftButton);
    EXPECT_FALSE(g.details->RowExpanded(0));

    // The header's signal is emitted directly, so this checks the reaction to a double click on
    // row 2 and not the mouse handling. The second one closes the row again.
    emit g.grid->verticalHeader()->sectionDoubleClicked(2);
    EXPECT_TRUE(g.details->RowExpanded(2));
    emit g.grid->verticalHeader()->sectionDoubleClicked(2);
    EXPECT_FALSE(g.details->RowExpanded(2));

    // Makes the record of row 1 current, since the keys act on the current row and not on a row
    // given by the test.
    g.table->First();
    g.table->Next();
    g.grid->setFocus();
    QTest::keyClick(g.grid, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(g.details->RowExpanded(1)) << "the focused row";
    QTest::keyClick(g.grid, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FALSE(g.details->RowExpanded(1));
}

TEST(GridDetails, AReloadKeepsTheOpenRowsOnTheirTabs)
{
    ASSERT_TRUE(App());
    MasterGrid g(true);
    g.details->RowExpand(0, 1);
    g.details->RowExpand(2, 1);
    QCoreApplication::processEvents();
    // A guarded pointer, because the reload may destroy these tabs; the check below accepts them
    // either gone or hidden.
    const QPointer<QTabWidget> before = g.details->DetailTabs(2);
    g.table->Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.details->ExpandedRows(), (QList<int>{0, 2}));
    // only the reopened rows' tabs show: the ones closed by the reload stay hidden
    int shown = 0;
    // Direct children only, so that tab widgets nested inside a detail view would not be counted.
    for (QTabWidget* t : g.grid->viewport()->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
        shown += t->isVisible();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(!before || !before->isVisible());
    EXPECT_EQ(g.details->RowActiveDetail(0), 1);
    EXPECT_EQ(g.details->RowActiveDetail(2), 1);
    EXPECT_EQ(g.RowHeight(2), g.Base() + 120);
    // The saved state is used up by the restore and must not linger until the next reload.
    EXPECT_FALSE(g.restorer->StateSaved());

    // without a restorer a reload closes the rows
    g.restorer->Release();
    g.table->Refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.details->ExpandedRows().isEmpty());
    EXPECT_EQ(g.RowHeight(2), g.Base());
}

TEST(GridDetails, AHiddenLevelShowsInNoRowAndTheFormDecidesWhatOpens)
{
    ASSERT_TRUE(App());
    MasterGrid g;
    g.details->RowExpand(0, 0);
    // Hiding a level also affects rows already open: row 0 stood on this tab and moves to tab 1.
    g.details->SetLevelVisible(0, false);
    EXPECT_FALSE(g.details->DetailTabs(0)->isTabVisible(0));
    EXPECT_EQ(g.details->RowActiveDetail(0), 1) << "the row on the hidden tab moves to a shown one";
    g.details->RowExpand(2, 0);
    EXPECT_EQ(g.details->RowActiveDetail(2), 1) << "a row asked to open on the hidden tab";
    g.details->SetLevelVisible(0, true);
    EXPECT_TRUE(g.details->DetailTabs(2)->isTabVisible(0));

    QList<QString> told;
    // The hook may change the tab through its reference and may refuse the row by returning false.
    // Here it sends every row to tab 1 and refuses row 3.
    g.details->OnRowExpanding = [&](int row, int& detail) {
        told << QStringLiteral("open %1").arg(row);
        detail = 1;
        return row != 3;
    };
    g.details->OnRowCollapsed = [&](int row) { told << QStringLiteral("closed %1").arg(row); };
    g.details->OnRowDetailChanged = [&](int row, int detail) { told << QStringLiteral("tab %1 %2").arg(row).arg(detail); };
    g.details->OnReloaded = [&] { told << QStringLiteral("reloaded"); };
    QTest::mouseClick(g.details->RowToggle(3), Qt::LeftButton);
    EXPECT_FALSE(g.details->RowExpanded(3)) << "refused";
    g.details->RowExpand(1, 0);
    EXPECT_EQ(g.details->RowActiveDetail(1), 1) << "the tab the form chose";
    g.details->DetailTabs(1)->setCurrentIndex(0);
    g.details->RowCollapse(1);
    g.table->Refresh();
    QCoreApplication::processEvents();
    // The refused row is logged, because the hook is asked first. Opening row 1 on the chosen tab
    // logs no tab change; only the later switch to tab 0 does. Rows 0 and 2 were still open at the
    // reload, yet they give no "closed" entries, just the one "reloaded".
    EXPECT_EQ(told, (QList<QString>{"open 3", "open 1", "tab 1 0", "closed 1", "reloaded"}));

    // many rows opened in one update are placed once at its end
    g.details->OnRowExpanding = nullptr;
    g.details->BeginUpdate();
    for (int r = 0; r < 4; ++r)
        g.details->RowExpand(r, 1);
    EXPECT_FALSE(g.details->DetailTabs(0)->isVisible());
    g.details->EndUpdate();
    EXPECT_TRUE(g.details->DetailTabs(0)->isVisible());
    // Row 0 starts at the top of the view, so its tabs stand at Base(), whatever rows below it are
    // open.
    EXPECT_EQ(g.details->DetailTabs(0)->geometry().top(), g.Base());
    // the hooks read this test's list, which goes before the grid
    g.details->OnRowCollapsed = nullptr;
    g.details->OnRowDetailChanged = nullptr;
    g.details->OnReloaded = nullptr;
}

TEST(GridDetails, CollapsingALevelClosesOnlyTheRowsOfThatLevel)
{
    ASSERT_TRUE(App());
    MasterGrid g;
    g.details->RowExpand(0, 0);
    auto* goods = qobject_cast<TDBGridEh*>(g.details->DetailView(0, 0));
    ASSERT_NE(goods, nullptr);
    // Gives the goods grid detail rows of its own, 60 high, which makes a second level inside
    // master row 0. Its table has a single record, so row 0 is the only one to open.
    auto* inner = new TGridDetailRows(goods, 60);
    inner->AddLevel(QStringLiteral("Opakowania"), [](int, QWidget* p) -> QWidget* { return new QLabel(p); });
    inner->RowExpand(0, 0);
    ASSERT_TRUE(inner->RowExpanded(0));

    // The second argument is the level of the grid passed in, the third the level whose rows are
    // to close. From 0 to 1 it goes down into the open detail grids and leaves the master rows
    // alone; with 0 and 0 it closes the master rows themselves.
    GridViewCollapseDetails(g.grid, 0, 1);
    EXPECT_FALSE(inner->RowExpanded(0)) << "the detail grid's rows close";
    EXPECT_TRUE(g.details->RowExpanded(0)) << "the master row stays open";
    GridViewCollapseDetails(g.grid, 0, 0);
    EXPECT_FALSE(g.details->RowExpanded(0));
    GridViewCollapseDetails(g.grid, 2, 1);  // below the level: nothing
}

} // namespace

// A record being inserted is a row of its own: rows above it keep their
// tabs (their sections move with them), rows from it on close (their views
// were made for the records that stood there); the new row opens nothing
// until it is posted.
TEST(GridDetails, ANewRowKeepsTheRowsAboveItOpenAndOpensNothingItself)
{
    ASSERT_TRUE(App());
    const struct {
        const char* name;
        bool append;
        int current;  // 0-based row current at the insert
        bool post;
        QList<int> openAfterInsert;
        QList<int> openAfterEnd;
    } cases[] = {
        {"appended, posted", true, 1, true, {0, 2}, {0, 2}},
        {"appended, cancelled", true, 1, false, {0, 2}, {0, 2}},
        {"inserted before row 1, cancelled", false, 1, false, {0}, {0}},
        {"inserted before row 1, posted", false, 1, true, {0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MasterGrid g;
        QList<int> closed;
        g.details->OnRowCollapsed = [&](int row) { closed << row; };
        // The table stands on row 0, so moving by current makes that row current. For an append
        // the position does not matter, as the new row goes to the end.
        g.table->MoveBy(c.current);  // before opening: moving reloads
        g.details->RowExpand(0, 0);
        g.details->RowExpand(2, 1);
        if (c.append)
            g.table->Append();
        else
            g.table->Insert();
        QCoreApplication::processEvents();
        // With four records an appended row is row 4; an inserted one takes the place of the
        // current row 1 and pushes the old rows 1 to 3 down by one.
        const int newRow = c.append ? 4 : c.current;
        // The row being inserted has no record behind it yet, which is reported as -1.
        EXPECT_EQ(g.grid->RecordRow(newRow), -1);
        EXPECT_EQ(g.grid->currentIndex().row(), newRow) << "the new row is focused";
        EXPECT_EQ(g.details->ExpandedRows(), c.openAfterInsert);
        // Row 2 is reported under its index from before the insert, although its record now stands
        // in row 3.
        EXPECT_EQ(closed, c.append ? QList<int>{} : QList<int>{2}) << "the form hears of the closed rows";
        EXPECT_EQ(g.RowHeight(0), g.Base() + 120);
        // After an append the old row 2 is still row 2 and open. After an insert before row 1 it
        // is row 3 and has to be back at the closed height.
        EXPECT_EQ(g.RowHeight(c.append ? 2 : 3), c.append ? g.Base() + 120 : g.Base()) << "the section of row 2";
        EXPECT_EQ(g.RowHeight(newRow), g.Base());
        EXPECT_EQ(g.details->RowToggle(newRow), nullptr) << "no toggle on the new row";
        g.details->RowExpand(newRow, 0);
        EXPECT_FALSE(g.details->RowExpanded(newRow)) << "nothing to show before it is posted";
        ASSERT_NE(g.details->DetailTabs(0), nullptr);
        EXPECT_EQ(g.details->DetailTabs(0)->geometry().top(), g.Base()) << "row 0's tabs under its cells";
        g.table->FieldByName("NR")->SetAsInteger(9);
        if (c.post)
            g.table->Post();
        else
            g.table->Cancel();
        QCoreApplication::processEvents();
        EXPECT_EQ(g.details->ExpandedRows(), c.openAfterEnd);
        // Posting adds the fifth record; cancelling takes the extra row away again.
        EXPECT_EQ(g.grid->model()->rowCount(), c.post ? 5 : 4);
        EXPECT_EQ(g.RowHeight(0), g.Base() + 120);
        if (c.append) {
            ASSERT_NE(g.details->DetailTabs(2), nullptr);
            EXPECT_TRUE(g.details->DetailTabs(2)->isVisible());
        }
        // The hook writes to closed, which is declared after g and so is destroyed before the
        // grid.
        g.details->OnRowCollapsed = nullptr;
    }
}
