/*
 * Menu and toolbar actions for a grid: one exports its data to a file, the others bind a caption
 * and hint to a grid process given as a template argument. The export action keeps its own options
 * and hands them to a runner, which asks for the file and writes it. Both of its constructors
 * share one setup step.
 */
#include "framework/ui/grid/HbDBGridEHActions.h"

#include "framework/HbExcept.h"
#include "platform/rtl/Exceptions.h"

void THbDBGridEhExportOptions::Assign(const TPersistent* source)
{
    if (auto* s = dynamic_cast<const THbDBGridEhExportOptions*>(source)) {
        FTitle = s->FTitle;
        FSelectedOnly = s->FSelectedOnly;
        FExportFormats = s->FExportFormats;
        FInitDir = s->FInitDir;
        return;
    }
    TPersistent::Assign(source);
}

THbDBGridEhExportAction::THbDBGridEhExportAction(QObject* parent) : THbCustomDBGridEhAction(parent)
{
    Init();
}

THbDBGridEhExportAction::THbDBGridEhExportAction(QObject* parent, TDBGridEh* grid, TActionList* actionList)
    : THbCustomDBGridEhAction(parent, grid, actionList)
{
    Init();
}

THbDBGridEhExportAction::~THbDBGridEhExportAction() = default;

void THbDBGridEhExportAction::Init()
{
    setText(QStringLiteral("Eksportuj"));
    setToolTip(QStringLiteral("Eksportowanie danych z tabeli do plików zewnętrznych"));
    setStatusTip(toolTip());
    SetDisableIfNoHandler(false);
}

// Made on the first call and reused after that. The action keeps ownership, so callers must not
// delete the result.
THbDBGridExport* THbDBGridEhExportAction::Export()
{
    if (!FExport)
        FExport = std::make_unique<THbDBGridExport>();
    return FExport.get();
}

bool THbDBGridEhExportAction::Update()
{
    const bool handled = THbCustomDBGridEhAction::Update();
    // Only when the inherited update leaves the state open does the action decide itself: a grid
    // without a data source, or with a closed data set, disables it.
    if (!handled) {
        TDBGridEh* g = Grid();
        TDataSet* ds = g && g->DataSource() ? g->DataSource()->DataSet() : nullptr;
        SetEnabled(Allowed() && ds && ds->Active());
    }
    return handled;
}

bool THbDBGridEhExportAction::ExecuteDefault()
{
    THbDBGridExport* runner = Export();
    TDBGridEh* g = Grid();
    runner->SetDBGridEh(g);
    // The runner outlives a single run, so the options are copied each time; values set directly
    // on it for these properties are overwritten here.
    runner->SetExportFormats(FOptions.ExportFormats());
    runner->SetInitDir(FOptions.InitDir());
    runner->SetTitle(FOptions.Title());
    // An existing selection narrows the export even when the option is off; with gstNon the option
    // alone decides.
    runner->SetSelectedOnly(FOptions.SelectedOnly() || (g && g->Selection().SelectionType() != gstNon));
    try {
        runner->Execute();
    } catch (const EFCreateError&) {
        throw HbException(HbDBGridEhExportCreateError);
    }
    // A cancelled dialog also counts as handled, since the runner's result is not used.
    return true;
}

THbDbGridEhColumnsDefineAction::THbDbGridEhColumnsDefineAction(QObject* parent, TDBGridEh* grid)
    : THbDbGridEhProcessGenericAction<THbDbGridEhColumnsDefineProcess>(parent, grid)
{
    SetTexts(QStringLiteral("Kolumny..."), QStringLiteral("Wybór parametrów kolumn tabeli"));
}

THbDbGridEhDeleteSelectedRowsAction::THbDbGridEhDeleteSelectedRowsAction(QObject* parent, TDBGridEh* grid)
    : THbDbGridEhProcessGenericAction<THbDbGridEhDeleteSelectedRows>(parent, grid)
{
    SetTexts(QStringLiteral("Usuń zaznaczone wiersze"), QStringLiteral("Usunięcie wszystkich zaznaczonych pozycji w tabeli"));
}

THbDbGridEhRowsSelectAllAction::THbDbGridEhRowsSelectAllAction(QObject* parent, TDBGridEh* grid)
    : THbDbGridEhProcessGenericAction<THbDbGridEhRowsSelectAll>(parent, grid)
{
    SetTexts(QStringLiteral("Zaznacz wszystkie"), QStringLiteral("Zaznaczenie wszystkich wierszy w tabeli"));
}

THbDbGridEhRowsSelectNoneAction::THbDbGridEhRowsSelectNoneAction(QObject* parent, TDBGridEh* grid)
    : THbDbGridEhProcessGenericAction<THbDbGridEhRowsSelectNone>(parent, grid)
{
    SetTexts(QStringLiteral("Odznacz wszystkie"), QStringLiteral("Odznaczenie wszystkich pozycji w tabeli"));
}
