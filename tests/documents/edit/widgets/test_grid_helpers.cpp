// The rest of the section grids' toolbox on a real grid: the editable
// columns and the last new row, copying down, the context menu's items,
// the keyboard layout per edited column, and the editor and form helpers
// (amount range, validation texts, parent menu and content style, data
// views told, the clear and expand glyphs; grabbed to CARV_GRAB_DIR).

#include "WidgetsTestApp.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// NR read-only, NAZWA and MASA editable, UWAGI hidden.
struct WagonGrid {
    // Fills the table first, then attaches it to the grid and shows the form. Pending events are
    // run at the end so that the tests start from a grid that has been shown and laid out.
    WagonGrid()
    {
        table.FieldDefs().Add("NR", ftInteger);
        table.FieldDefs().Add("NAZWA", ftString, 20);
        table.FieldDefs().Add("MASA", ftInteger);
        table.FieldDefs().Add("UWAGI", ftString, 20);
        table.CreateDataSet();
        for (int i = 1; i <= 3; ++i)
            table.AppendRecord({Variant(i), Variant(QStringLiteral("W%1").arg(i)), Variant(i * 1000), Variant()});
        // Set only after the rows are in, because AppendRecord writes NR as well.
        table.FieldByName("NR")->SetReadOnly(true);
        table.First();
        source.SetDataSet(&table);
        grid = new TDBGridEh(&form);
        grid->SetDataSource(&source);
        // The columns come from the attached source, so UWAGI, index 3 in field order, can be
        // hidden only from here on.
        grid->Columns().Items(3)->Visible = false;
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        form.resize(420, 220);
        form.show();
        QCoreApplication::processEvents();
    }
    // Table and source are declared before the form: members are destroyed in reverse order, so
    // the form takes its child grid down while the data still exists.
    TMemTable table;
    TDataSource source;
    QWidget form;
    // Owned by the form as its parent; not to be deleted here.
    TDBGridEh* grid;
};

// Column searches run forward from an index and skip read-only and hidden columns. The new-row
// test looks at one named field of one row, not at the whole record.
TEST(GridHelpers, EditableColumnsAndTheLastNewRow)
{
    ASSERT_TRUE(App());
    WagonGrid g;
    EXPECT_EQ(GridViewFindEditableColumn(g.grid, 0), g.grid->Columns().Items(1)) << "NR is read-only";
    EXPECT_EQ(GridViewFindEditableColumn(g.grid, 3), nullptr) << "a hidden column is no place to type";
    // The search for the next column starts behind the selected one: from 1 it finds MASA at 2,
    // and from 2 only the hidden UWAGI is left, which gives null.
    g.grid->SetSelectedIndex(1);
    EXPECT_EQ(GridViewNextEditableColumn(g.grid), g.grid->Columns().Items(2));
    g.grid->SetSelectedIndex(2);
    EXPECT_EQ(GridViewNextEditableColumn(g.grid), nullptr);

    EXPECT_FALSE(GridRecordIsLastNewEmpty(g.grid, 2, QStringLiteral("NAZWA"))) << "not inserting";
    g.table.Append();
    QCoreApplication::processEvents();
    // Rows count from 0 here: the stored ones are 0 to 2, so the appended one is 3.
    const int last = 3;  // after the three stored rows
    EXPECT_TRUE(GridRecordIsLastNewEmpty(g.grid, last, QStringLiteral("NAZWA")));
    EXPECT_FALSE(GridRecordIsLastNewEmpty(g.grid, last - 1, QStringLiteral("NAZWA")));
    // Only NAZWA is filled, so the same row is no longer empty for NAZWA but still is for MASA.
    g.table.FieldByName("NAZWA")->SetAsString(QStringLiteral("W4"));
    EXPECT_FALSE(GridRecordIsLastNewEmpty(g.grid, last, QStringLiteral("NAZWA"))) << "typed into";
    EXPECT_TRUE(GridRecordIsLastNewEmpty(g.grid, last, QStringLiteral("MASA")));
    // Cancel drops the new row. Row 2 is then the last one, but a stored row outside insert mode
    // does not count as new.
    g.table.Cancel();
    EXPECT_FALSE(GridRecordIsLastNewEmpty(g.grid, 2, QStringLiteral("MASA")));
}

// Records the column names and the row it is called with. Changes is the answer it gives, which
// lets a test check that GridViewCopyItemsDown hands the result on.
class TCopyDown : public TInterfacedObject, public virtual IDocumentCopyItemsDownProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Names;
    // Starts at a value no row has, so a call that never arrives cannot pass for row 0.
    int Row = -1;
    bool Changes = true;
    bool Execute(const IPtr<IDocumentDataSetEditVM>&, const QStringList& names, int row) override
    {
        Names = names;
        Row = row;
        return Changes;
    }
};

// A view-model that has nothing to offer but its copy-down process; the remaining methods are
// there to satisfy the interface. CopyItemsDown itself does nothing, so the recorded names and row
// can come only from the process.
class TRowsVM : public TInterfacedObject, public virtual IDocumentDataSetEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<TCopyDown> Process{new TCopyDown};
    void CopyItemsDown(const QStringList&, int) override {}
    // Hands out the same object on each call, so that the test can read from Process what Execute
    // has recorded.
    IPtr<IDocumentCopyItemsDownProcess> CopyItemsDownProcess() override { return IPtr<IDocumentCopyItemsDownProcess>(Process.get()); }
    int Count() override { return 0; }
    TDataSet* CreateDataSet(TComponent*) override { return nullptr; }
    void PostData() override {}
    IPtr<IDocumentSectionEditVM> Section() override { return nullptr; }
    void UpdateBegin() override {}
    void UpdateEnd() override {}
};

// The current row is left in edit mode on purpose: copying down has to start from the value just
// typed, so the edit must be posted before the process runs.
TEST(GridHelpers, CopyDownTakesTheFocusedOrTheSelectedColumnsOfTheCurrentRow)
{
    ASSERT_TRUE(App());
    WagonGrid g;
    IPtr<TRowsVM> vm(new TRowsVM);
    g.table.First();
    // Moves to the second record, which is RecNo 2 for the table but row 1 for the process.
    g.table.Next();
    g.grid->SetSelectedIndex(2);
    g.table.Edit();
    g.table.FieldByName("MASA")->SetAsInteger(2500);
    EXPECT_TRUE(GridViewCopyItemsDown(g.grid, IPtr<IDocumentDataSetEditVM>(vm.get())));
    EXPECT_EQ(g.table.State(), dsBrowse) << "the typed value is posted first";
    EXPECT_EQ(g.table.FieldByName("MASA")->AsInteger(), 2500);
    EXPECT_EQ(vm->Process->Names, QStringList{QStringLiteral("MASA")}) << "one column selected: the focused one";
    EXPECT_EQ(vm->Process->Row, 1) << "rows from 0";
    EXPECT_EQ(g.table.RecNo(), 2) << "the row stays current";

    // With two columns selected the selection decides, not the focused MASA column, and the names
    // arrive in column order.
    g.grid->Selection().SelectColumns({g.grid->Columns().Items(1), g.grid->Columns().Items(2)});
    // The process now answers false. The new names below show that it was run all the same, so the
    // false is its own answer.
    vm->Process->Changes = false;
    EXPECT_FALSE(GridViewCopyItemsDown(g.grid, IPtr<IDocumentDataSetEditVM>(vm.get())));
    EXPECT_EQ(vm->Process->Names, (QStringList{QStringLiteral("NAZWA"), QStringLiteral("MASA")}));
    EXPECT_FALSE(GridViewCopyItemsDown(g.grid, nullptr)) << "no view-model: nothing";
}

// The menu already holds an entry of its own, which must stay first; the separator and the copy
// and paste actions are added behind it.
TEST(GridHelpers, TheContextMenuGetsASeparatorAndTheFourActions)
{
    ASSERT_TRUE(App());
    WagonGrid g;
    TActionList actions(nullptr);
    QMenu menu;
    menu.addAction(QStringLiteral("Własna pozycja"));
    const auto made = GridContextMenuPrepare(g.grid, &actions, &menu);
    // The returned list leaves out the separator: the menu has six entries at the end, one of its
    // own, one separator and these four.
    ASSERT_EQ(made.size(), 4);
    QStringList items;
    // A separator is written as a dash, so one list comparison checks texts, order and the
    // separator's place.
    for (QAction* a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Własna pozycja", "-", "Kopiuj", "Kopiuj bez nagłówka", "Kopiuj bieżącą sekcję", "Wklej"}));
}

// Notes each requested layout in order and names Russian as the foreign one, so a switch to it can
// be told from a switch to Polish.
class TDocKeyboard : public TInterfacedObject, public virtual IQDDocumentEditKeyboard {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<int> Switched;
    TQDKeyboardMode GetMode() override { return kmAuto; }
    void SetMode(TQDKeyboardMode) override {}
    void ChangeKeyboardAuto(TKeyboard k) override { Switched << int(k); }
    TKeyboard DefaultForeign() override { return kbRussian; }
    IPtr<IHbEditKeyboard> EditKeyboard() override { return nullptr; }
    void OnChangedAdd(std::function<void()>) override {}
};

// One log shared by the factory, the preparer and the refreshable through references, so that the
// test can read counts from objects it never gets hold of.
struct TPrepareLog {
    int Prepared = 0, Refreshed = 0;
    QList<QWidget*> Controls;
};

// Stands for what a preparation leaves behind: something that can be refreshed again without
// preparing the editor anew.
class TRefreshed : public TInterfacedObject, public virtual IHbRefreshable {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRefreshed(TPrepareLog& log) : FLog(log) {}
    void Refresh() override { ++FLog.Refreshed; }
    TPrepareLog& FLog;
};

// Counts preparations and collects the controls passed in. Each call returns a new refreshable
// that writes to the same log.
class TPreparer : public TInterfacedObject, public virtual IQDEditControlsPrepareContextMenu {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TPreparer(TPrepareLog& log) : FLog(log) {}
    IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& c) override
    {
        ++FLog.Prepared;
        FLog.Controls << c;
        return IPtr<IHbRefreshable>(new TRefreshed(FLog));
    }
    // Goes through the other overload, so a call with a keyboard is counted in the same way.
    IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& c, TKeyboard) override { return Prepare(c); }
    TPrepareLog& FLog;
};

// Makes a new preparer per call and passes the log on to it.
class TPreparerFactory : public TInterfacedObject, public virtual IQDEditControlsPrepareContextMenuFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TPreparerFactory(TPrepareLog& log) : FLog(log) {}
    IPtr<IQDEditControlsPrepareContextMenu> Produce(const IPtr<IQDDocumentEditKeyboard>&) override
    {
        return IPtr<IQDEditControlsPrepareContextMenu>(new TPreparer(FLog));
    }
    TPrepareLog& FLog;
};

// Visits NAZWA, MASA and NAZWA again with one cache. The third visit tells preparing apart from
// refreshing, since the column is known by then but the layout must still change.
TEST(GridHelpers, EachEditedColumnSwitchesTheLayoutAndIsPreparedOnce)
{
    ASSERT_TRUE(App());
    WagonGrid g;
    TPrepareLog log;
    // The factory goes in through the global container, because GridItemEditPrepare has no
    // parameter for it.
    GlobalContainer().RegisterInstance<IQDEditControlsPrepareContextMenuFactory>(
        IPtr<IQDEditControlsPrepareContextMenuFactory>(new TPreparerFactory(log)));
    IPtr<TDocKeyboard> keyboard(new TDocKeyboard);
    // Must be the same object in all three calls; with a fresh cache the second visit to NAZWA
    // would prepare the editor again.
    TGridItemEditCache cache;
    QLineEdit editor;
    // Lower case against the field name NAZWA, to check that the comparison ignores case.
    const QStringList foreign{QStringLiteral("nazwa")};
    TColumnEh* name = g.grid->Columns().Items(1);
    TColumnEh* mass = g.grid->Columns().Items(2);
    GridItemEditPrepare(cache, name, &editor, foreign, IPtr<IQDDocumentEditKeyboard>(keyboard.get()));
    GridItemEditPrepare(cache, mass, &editor, foreign, IPtr<IQDDocumentEditKeyboard>(keyboard.get()));
    GridItemEditPrepare(cache, name, &editor, foreign, IPtr<IQDDocumentEditKeyboard>(keyboard.get()));
    EXPECT_EQ(keyboard->Switched, (QList<int>{kbRussian, kbPolish, kbRussian})) << "foreign names match without case";
    EXPECT_EQ(log.Prepared, 2) << "once per column";
    EXPECT_EQ(log.Refreshed, 3) << "refreshed every time";
    EXPECT_EQ(log.Controls.value(0), &editor);
}

// Covers two editor helpers: the limits of a currency edit, and the mapping of a number to a
// validation kind with its text.
TEST(GridHelpers, AnAmountKeepsToItsRangeAndLength)
{
    ASSERT_TRUE(App());
    TcxCurrencyEdit edit;
    // The maximum 99999 has five digits and the minimum 0 needs no sign, hence the length of 5
    // checked next.
    CurrencyEditRangeSet(&edit, 99999, 0, true);
    EXPECT_EQ(edit.maxLength(), 5);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("123456"));
    EXPECT_EQ(edit.text(), QStringLiteral("12345")) << "at most five characters";
    EXPECT_DOUBLE_EQ(edit.EditValue().ToCurrency().ToDouble(), 12345);
    // Emptied first, so that a refused -5 leaves a null value and not the 12345 from before.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("-5"));
    EXPECT_TRUE(edit.EditValue().IsNull()) << "below the minimum the value stays";

    // The 7 lies outside the known 0 to 2 and has to count as an error, not as no problem.
    const struct {
        int kind;
        TEditValidateInfo::TKind expected;
    } kinds[] = {{0, TEditValidateInfo::vkNone}, {1, TEditValidateInfo::vkWarning}, {2, TEditValidateInfo::vkError},
                 {7, TEditValidateInfo::vkError}};
    for (const auto& k : kinds) {
        TEditValidateInfo info;
        EditValidateInfoSet(info, k.kind, QStringLiteral("Zły numer"));
        EXPECT_EQ(info.Kind, k.expected) << k.kind;
        // Kind 0 drops the text although one was passed in, so no message remains without a
        // problem.
        EXPECT_EQ(info.Text, k.kind == 0 ? QString() : QStringLiteral("Zły numer")) << k.kind;
    }
}

// A form with the optional interfaces beside its widget class.
class TTableForm : public QWidget, public IParentMenuSupport, public ITableForm, public IDataView {
public:
    using QWidget::QWidget;
    // The interfaces do not govern the lifetime: _AddRef and _Release return -1 and free nothing,
    // so the form lives as long as its scope or its parent widget.
    HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void Add(QAction* item) override { Items << item; }
    void SetContentStyle(const TDocumentCellStyle& style) override { Style = style.Color; }
    void DataLoaded() override { ++Loaded; }
    QList<QAction*> Items;
    QColor Style;
    int Loaded = 0;
};

// Both helpers take plain widgets and find out for themselves which of them implement the optional
// interfaces.
TEST(GridHelpers, FormsGetTheirMenuAndStyleAndDataViewsAreTold)
{
    ASSERT_TRUE(App());
    TTableForm form;
    QAction item(QStringLiteral("Wagony"));
    TDocumentCellStyle style;
    style.Color = QColor(Qt::yellow);
    FormParentMenuAndStyleSet(&form, &item, style);
    EXPECT_EQ(form.Items, QList<QAction*>{&item});
    EXPECT_EQ(form.Style, QColor(Qt::yellow));
    QWidget plain;
    FormParentMenuAndStyleSet(&plain, &item, style);  // nothing to give: no harm

    QWidget group;
    // A plain widget in between puts the first form two levels below the group, the second
    // directly in it. A count of exactly 1 also rules out telling a form twice.
    auto* inner = new QWidget(&group);
    auto* a = new TTableForm(inner);
    auto* b = new TTableForm(&group);
    LayoutGroupControlsNotify(&group);
    EXPECT_EQ(a->Loaded, 1) << "also below other controls";
    EXPECT_EQ(b->Loaded, 1);
}

// The glyph checks need no shown form, but the combo's clear button is placed by geometry, so
// these checks wait until the window is exposed.
TEST(GridHelpers, TheClearAndExpandGlyphsAndTheComboClearButton)
{
    ASSERT_TRUE(App());
    QWidget form;
    form.resize(320, 90);
    auto* edit = new TcxButtonEdit(&form);
    edit->setGeometry(10, 10, 300, 26);
    edit->AddButton(QStringLiteral("Wybierz"));
    edit->AddButton(QStringLiteral("Wyczyść"));
    EditButtonClearGlyphLoad(edit, 5);  // no such button: nothing
    // The cache key changes when an icon is replaced, so comparing it later shows that loading the
    // glyph into button 1 left button 0 alone.
    const qint64 first = edit->Button(0)->icon().cacheKey();
    EditButtonClearGlyphLoad(edit, 1);
    EXPECT_EQ(edit->Button(0)->icon().cacheKey(), first) << "only the button asked for";
    EXPECT_FALSE(edit->Button(1)->icon().pixmap(16, 16).isNull()) << "the clear glyph is in the resources";
    ExpandGlyphsAssign(edit);
    EXPECT_FALSE(edit->Button(0)->icon().pixmap(16, 16).isNull());

    auto* combo = new TcxCustomLookupComboBox(&form);
    combo->setGeometry(10, 50, 300, 28);
    combo->addItem(QStringLiteral("Gliwice"), 7);
    // Selects the item by its data 7, not by its index, and gives the clear button something to
    // clear.
    combo->SetEditValue(Variant(7));
    QList<int> clicked;
    QToolButton* clear = LookupComboBoxButtonsPrepare(combo, [&clicked](QObject*, int i) { clicked << i; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_TRUE(combo->rect().contains(clear->geometry())) << "inside the combo";
    EXPECT_LT(clear->geometry().right(), combo->width() - 10) << "left of the drop-down arrow";
    Grab(&form, "editor_glyphs.png");
    // One click does both: it sets the value to null and calls the handler with the button's index
    // 0.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(combo->EditValue().IsNull());
    EXPECT_EQ(clicked, QList<int>{0});
    // Narrowing from 300 to 200 moves the limit for the button's right edge from below 290 to
    // below 190, so its place has to be worked out again.
    combo->resize(200, 28);
    QCoreApplication::processEvents();
    EXPECT_LT(clear->geometry().right(), 200 - 10) << "follows a resize";
}

} // namespace
