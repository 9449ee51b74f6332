/*
 * Carries out grid commands as an availability test plus an action: each Execute first repeats its
 * own Available, then runs the inherited Execute, then works on the grid. RowsDataSet and
 * MultiSelect supply the shared conditions and read the grid afresh on every call, so the row
 * commands become unavailable once the data set is closed or empty.
 */
#include "framework/ui/grid/HbEhLibProcess.h"

#include "framework/ui/grid/HbEhLibUtils.h"

namespace {

TDataSet* GridDataSet(TDBGridEh* grid)
{
    return grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
}

}  // namespace

bool THbDbGridEhProcess::Available()
{
    return THbCustomControlProcess::Available() && FGrid;
}

bool THbDbGridEhProcess::HandlesTarget(QObject* target)
{
    // Narrower than what FGrid can hold: a plain TDBGridEh is not accepted as a target.
    return THbCustomControlProcess::HandlesTarget(target) && qobject_cast<THbDBGridEh*>(target);
}

void THbDbGridEhProcess::Assign(const TPersistent* source)
{
    // A source of another class leaves the grid as it is and still goes to the inherited Assign.
    if (auto* s = dynamic_cast<const THbDbGridEhProcess*>(source))
        FGrid = s->FGrid;
    THbCustomControlProcess::Assign(source);
}

TDataSet* THbDbGridEhProcess::RowsDataSet() const
{
    TDataSet* ds = GridDataSet(FGrid);
    // Active is tested before IsEmpty, so a closed data set is not asked about its rows.
    return ds && ds->Active() && !ds->IsEmpty() ? ds : nullptr;
}

bool THbDbGridEhProcess::MultiSelect() const
{
    return FGrid && FGrid->Options().Contains(dgMultiSelect);
}

bool THbDbGridEhColumnsDefineProcess::Available()
{
    // Grid() may be null here; qobject_cast passes null through, so the base test can follow.
    auto* grid = qobject_cast<THbDBGridEh*>(Grid());
    return THbDbGridEhProcess::Available() && grid && grid->ColumnsDef();
}

void THbDbGridEhColumnsDefineProcess::Execute()
{
    if (!Available())
        return;
    THbDbGridEhProcess::Execute();
    if (auto* grid = qobject_cast<THbDBGridEh*>(Grid()))
        grid->DefineColumns(FHelpContext);
}

void THbDbGridEhColumnsDefineProcess::Assign(const TPersistent* source)
{
    if (auto* s = dynamic_cast<const THbDbGridEhColumnsDefineProcess*>(source))
        FHelpContext = s->FHelpContext;
    THbDbGridEhProcess::Assign(source);
}

bool THbDbGridEhRowsSelectAll::Available()
{
    return THbDbGridEhProcess::Available() && MultiSelect() && RowsDataSet();
}

void THbDbGridEhRowsSelectAll::Execute()
{
    if (!Available())
        return;
    THbDbGridEhProcess::Execute();
    auto* hb = qobject_cast<THbDBGridEh*>(Grid());
    if (hb)
        hb->SelectionChangedDisable();
    // The destructor re-enables the notification on every way out, also when SelectAll throws. A
    // grid that is not a THbDBGridEh gives null and skips both halves of the pair.
    struct Release {
        THbDBGridEh* grid;
        ~Release()
        {
            if (grid)
                grid->SelectionChangedEnable();
        }
    } release{hb};
    TBMListEh& rows = Grid()->SelectedRows();
    rows.Clear();
    rows.SelectAll();
}

bool THbDbGridEhRowsSelectNone::Available()
{
    // The base test comes first because it proves the grid non-null before SelectedRows is reached
    // through it.
    return THbDbGridEhProcess::Available() && MultiSelect() && RowsDataSet() && Grid()->SelectedRows().Count() > 0;
}

void THbDbGridEhRowsSelectNone::Execute()
{
    if (!Available())
        return;
    THbDbGridEhProcess::Execute();
    Grid()->SelectedRows().Clear();
}

bool THbDbGridEhDeleteSelectedRows::Available()
{
    // Needs neither multi-selection nor a selected row, so Execute may find nothing to delete when
    // FCurrentIfEmpty is false.
    return THbDbGridEhProcess::Available() && RowsDataSet();
}

void THbDbGridEhDeleteSelectedRows::Execute()
{
    if (!Available())
        return;
    THbDbGridEhProcess::Execute();
    if (FConfirmResult && !FConfirmResult->Execute())
        return;
    TDataSet* ds = RowsDataSet();
    IPtr<IHbBookmarkList> list = CreateBookmarkListDecorator(&Grid()->SelectedRows());
    // The bookmarks are copied before the first deletion, so the loop walks a fixed set while rows
    // disappear.
    QList<TBookmark> marks = list->ToArray();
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
        // The failing path needs its own EnableControls to match the call above; the selection is
        // then not cleared here.
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    Grid()->SelectedRows().Clear();
}

void THbDbGridEhDeleteSelectedRows::Assign(const TPersistent* source)
{
    if (auto* s = dynamic_cast<const THbDbGridEhDeleteSelectedRows*>(source)) {
        FConfirmResult = s->FConfirmResult;
        FCurrentIfEmpty = s->FCurrentIfEmpty;
    }
    THbDbGridEhProcess::Assign(source);
}

void RegisterHbEhLibProcessTypes()
{
    // Makes repeated calls harmless. ConfirmResult is not among the registered properties and is
    // set through its setter or Assign.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbDbGridEhRowsSelectAll>();
    ClassRegistrar<THbDbGridEhRowsSelectNone>();
    using C = THbDbGridEhColumnsDefineProcess;
    ClassRegistrar<C>().Property<int>(QStringLiteral("HelpContext"), &C::HelpContext, &C::SetHelpContext);
    using D = THbDbGridEhDeleteSelectedRows;
    ClassRegistrar<D>().Property<bool>(QStringLiteral("CurrentIfEmpty"), &D::CurrentIfEmpty, &D::SetCurrentIfEmpty);
}
