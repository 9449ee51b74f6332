/*
 * Implements a notepad window, a grid with toolbars for browsing, choosing and editing rows, and
 * the notepad methods that create, fill and show it. Execute and ExecuteModal run
 * CreateNotepadForm and SetUpForm before showing; the first showEvent then sets the state, builds
 * the columns and posts PrepareData, which swaps the loading page for the grid. The state itself
 * lives in the data object, and SetState fits toolbar, grid options and title buttons to it.
 * Window commands pass through Guarded, which turns exceptions into messages, while a timer keeps
 * the actions enabled or disabled to match the data.
 */
#include "framework/ui/notepad/HbNotepadForm.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbForms.h"
#include "framework/ui/grid/HbDBGridEHActions.h"
#include "framework/ui/grid/HbFormStoreDbGridEh.h"
#include "framework/ui/notepad/HbUserRights.h"
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const SReadOnlyMode = "Program pracuje w trybie: Tylko do odczytu.";
const char* const SConfirmDelete = "Potwierdzasz usunięcie wybranej pozycji?";
const char* const SLoading = "Wczytywanie danych...";
const char* const SNoFilterIntf = "Kontrolka filtru nie obsługuje interfejsu INotatnikFiltr.";
const char* const SNoData = "Notatnik: %s nie ma danych do wyświetlenia.";

// Rights of the window's commands.
constexpr uint8_t RightEdit = 2, RightAdd = 3, RightDelete = 4;

// Inserting and editing count alike here: toolbar page, grid options, commit keys and the check on
// closing all depend on this one test.
bool Editing(THbNotepadDataState s)
{
    return s == sEdit || s == sInsert;
}

// The grid of the window: its row colours and the notepad's cell parameters.
class TNotepadGrid : public THbDBGridEh {
public:
    // Holds a plain pointer that GetCellParams follows for each cell, so the notepad has to
    // outlive the grid.
    explicit TNotepadGrid(THbNotepad* notepad) : FNotepad(notepad) {}
    std::unique_ptr<TRowColor> RowColors;
    // With row colours of its own the grid paints without the program's style.
    std::unique_ptr<TDBGridEhStyle> PlainStyle;
    // The selected column's title colour once the notepad gave one.
    bool SelFixedBackSet = false;
    // Has no effect until SelFixedBackSet is true, so this start value is not painted.
    TColor SelFixedBack = clBtnFace;

protected:
    // Recolours the title of the selected column only; other titles keep the background the caller
    // passed in.
    void TitleBtnParams(TColumnEh* column, vcl::TFont& font, TColor& background) override
    {
        (void)font;
        if (SelFixedBackSet && column && column == SelectedColumn())
            background = SelFixedBack;
    }
    // Colours are laid in three passes: the base class, then the row colours if SetColors was
    // called, then the notepad's own handler. Each pass can overwrite the one before.
    void GetCellParams(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state,
                       QString* text = nullptr) override
    {
        THbDBGridEh::GetCellParams(column, font, background, state, text);
        if (RowColors) {
            // A DrawRecNo of 1 gives 1 % 2 == 1 and takes ColorEven, or ColorSelEven when
            // selected; 2 takes ColorOdd or ColorSelOdd.
            const int rec = DrawRecNo();
            // odd records the derived shade, even records the base colour
            const bool odd = rec % 2 == 1;
            // Both the whole selected column and the whole current row count as selected, which
            // paints a cross. With column B selected on record 5, cell B2 and cell A5 are both
            // marked, and A2 is not.
            const bool selected = column == SelectedColumn() || rec == CurrentRecNo();
            // Tested before the plain selected case, because a focused cell of that cross would
            // otherwise get the weaker selection colour.
            if (selected && state.Contains(gdFocused)) {
                background = RowColors->ColorHigh();
                font.Color = RowColors->ColorFontHigh();
            } else if (selected) {
                background = odd ? RowColors->ColorSelEven() : RowColors->ColorSelOdd();
                font.Color = RowColors->ColorFontSel();
            } else {
                background = odd ? RowColors->ColorEven() : RowColors->ColorOdd();
                font.Color = RowColors->ColorFont();
            }
        }
        // Runs last so that the notepad's handler sees the colours chosen above and has the final
        // say.
        if (FNotepad->OnGetCellParams)
            FNotepad->OnGetCellParams(column, font, background, state);
    }

private:
    THbNotepad* FNotepad;
};
} // namespace

// Switches the window from the program's style to its own row colours. It may be called again: the
// colours are replaced, the plain style is kept.
void TFNotatnik::SetColors(TColor normalBack, TColor selectedBack, TColor currentBack, TColor normalFont,
                           TColor selectedFont, TColor currentFont)
{
    auto* grid = static_cast<TNotepadGrid*>(FGrid);
    grid->RowColors =
        std::make_unique<TRowColor>(normalBack, selectedBack, currentBack, normalFont, selectedFont, currentFont, 3);
    // The grid is handed only a raw pointer to this style, so the object is made once and stays in
    // place for later calls.
    if (!grid->PlainStyle)
        grid->PlainStyle = std::make_unique<TDBGridEhStyle>();
    grid->SetStyle(grid->PlainStyle.get());
    // GetCellParams reads the colours while painting, so the rows have to be painted again to show
    // the new ones.
    FGrid->viewport()->update();
}

// Gives null until SetColors has run. The grid owns the object, and the next SetColors call
// replaces it, so the pointer should not be kept.
TRowColor* TFNotatnik::RowColors() const
{
    // The cast holds because the constructor puts a TNotepadGrid into FGrid.
    return static_cast<TNotepadGrid*>(FGrid)->RowColors.get();
}

// Builds all widgets and actions but loads nothing. The grid is tied to FDataSource at once, and
// SetData later puts a data set behind it.
TFNotatnik::TFNotatnik(THbNotepad* notepad, QWidget* parent)
    : TZmiennyForm(parent), FNotepad(notepad), FDataSource(new TDataSource()), FColorSelFixedBack(clBtnFace)
{
    setObjectName(QStringLiteral("FNotatnik"));
    // Created without a parent; adding it to the layout of the work page below makes that page its
    // owner.
    FGrid = new TNotepadGrid(notepad);
    // keeps nothing until the notepad names a host and a section
    FFormStore = std::make_unique<THbFormStore>(this);
    FFormStore->SetSection(QStringLiteral("FNotatnik"));
    FFormStore->SetActive(false);
    aDataAdd = MakeAction("D&odaj", "Dodanie nowej pozycji", &TFNotatnik::DataAdd);
    aDataEdit = MakeAction("Z&mień", "Wprowadzenie zmian w zaznaczonej pozycji", &TFNotatnik::DataEdit);
    aDataDelete = MakeAction("&Usuń", "Usunięcie zaznaczonej pozycji", &TFNotatnik::DataDelete);
    APrint = MakeAction("&Drukuj", "Drukowanie zawartości notatnika", &TFNotatnik::Print);
    // the grid's export to a file of the formats it offers
    AExport = new THbDBGridEhExportAction(this, FGrid, nullptr);
    AExport->setText(QStringLiteral("&Eksportuj"));
    AExport->setToolTip(QStringLiteral("Zapisanie zawartości notatnika w pliku zewnętrznym"));
    AExport->setShortcut(QKeySequence::mnemonic(AExport->text()));
    AClose = MakeAction("&Zamknij", "Zamknięcie okna notatnika", nullptr);
    // Connected without Guarded, since closeEvent guards the one step there that may throw.
    connect(AClose, &QAction::triggered, this, [this] { close(); });
    aWybierz = MakeAction("&Wybierz", "Wybierz tę pozcyję i zamknij notatnik", &TFNotatnik::Wybierz);
    aEditCommit = MakeAction("&Zatwierdź", "Zatwierdź wprowadzone zmiany", &TFNotatnik::EditCommit);
    aEditCancel = MakeAction("&Anuluj", "Anuluj wprowadzone zmiany", &TFNotatnik::EditCancel);
    aDetails = MakeAction("Pokaż detale", "Wyświetlenie/schowanie detali pozycji notatnika", nullptr);
    aDetails->setCheckable(true);
    aDetails->setVisible(false);
    // Qt flips a checkable action before it emits triggered, so Execute reads the new check state.
    // A call to setChecked emits no triggered, which is why showEvent runs preset details itself.
    connect(aDetails, &QAction::triggered, this, [this] {
        if (FDetailsProcess)
            Guarded([this] { FDetailsProcess->Execute(); });
    });

    // Page 0 is the loading label and page 1 the working area. showEvent and PrepareData select
    // them by these numbers, so the order of the addWidget calls matters.
    FWaitWork = new QStackedWidget(this);
    FWaitWork->setObjectName(QStringLiteral("nWaitWork"));
    auto* wait = new QLabel(QString::fromUtf8(SLoading));
    wait->setObjectName(QStringLiteral("Panel1"));
    wait->setAlignment(Qt::AlignCenter);
    FWaitWork->addWidget(wait);
    auto* work = new QWidget();
    auto* l = new QVBoxLayout(work);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    FPages = new QStackedWidget();
    FPages->setObjectName(QStringLiteral("nPages"));
    QToolBar* browse = MakeBar("TBStandard", {aDataAdd, aDataEdit, aDataDelete, nullptr, APrint, AExport, nullptr, AClose},
                               {"BInsert", "BEdit", "BDelete", "TBPrint", "BExport", "BClose1"});
    // the chooser's search: typing in the grid finds the text (in-place search)
    auto* find = new QAction(QStringLiteral("&Szukanie"), this);
    find->setToolTip(QStringLiteral("Szukanie (F3)"));
    find->setShortcuts({QKeySequence::mnemonic(find->text()), QKeySequence(Qt::Key_F3)});
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QAction::triggered, this, [this] { FGrid->setFocus(); });
    addAction(find); // F3 anywhere in the window
    QToolBar* select = MakeBar("TBChooseOnly", {aWybierz, find, AClose}, {"bSelect", "sbFind2", "BClose2"});
    QToolBar* confirm = MakeBar("TBEdycja", {aEditCommit, aEditCancel}, {"bEditCommit", "bEditCancel"});
    // The order fixes the page numbers SetState uses: 0 for browsing, 1 for choosing, 2 for
    // confirming an edit.
    const char* const pageNames[] = {"Browse", "Select", "Confirm"};
    int pageIndex = 0;
    for (QToolBar* bar : {browse, select, confirm}) {
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(pageNames[pageIndex++]));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(bar);
        FPages->addWidget(page);
    }
    // A fixed height keeps the grid from moving when SetState changes the toolbar page.
    FPages->setFixedHeight(browse->sizeHint().height());
    l->addWidget(FPages);

    auto* adds = new QWidget();
    adds->setObjectName(QStringLiteral("PAdds"));
    auto* addsLayout = new QHBoxLayout(adds);
    addsLayout->setContentsMargins(4, 2, 4, 2);
    FAddFilter = new QCheckBox();
    FAddFilter->setObjectName(QStringLiteral("CBAddFilter"));
    addsLayout->addWidget(FAddFilter);
    adds->setVisible(false);
    // clicked is emitted for the user's clicks but not for setChecked, so SetUpForm can preset the
    // box without causing a refresh.
    connect(FAddFilter, &QCheckBox::clicked, this, [this] { Guarded([this] { FData->Refresh(); }); });
    l->addWidget(adds);

    FFilterPanel = new QWidget();
    FFilterPanel->setObjectName(QStringLiteral("pFiltr"));
    new QVBoxLayout(FFilterPanel);
    FFilterPanel->layout()->setContentsMargins(0, 0, 0, 0);
    FFilterPanel->setVisible(false);
    l->addWidget(FFilterPanel);

    FGrid->setObjectName(QStringLiteral("DBG"));
    FGrid->SetDecoratorClassName(QStringLiteral("THbDBGridEhDecorator"));
    FGrid->SetLayoutStoreClassName(QStringLiteral("THbFormStoreDbGridEh"));
    // the column dialog offers only fields the notepad has a column for
    FGrid->OnColumnsDefFieldsAllowed = [this](QObject*, const QString& fieldName, bool& allowed) {
        allowed = FNotepad->Columns()->FindColumn(fieldName) != nullptr;
    };
    FGrid->SetDataSource(FDataSource);
    // typing looks for the text in the selected column
    TDBGridEhOptions eh = FGrid->OptionsEh();
    eh.Include(dghIncSearch);
    eh.Include(dghAutoSortMarking);
    FGrid->SetOptionsEh(eh);
    // after the grid's own title click: the server orders the rows anew
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        // FData is null until SetData has run, and a closed data set or a locally sorting grid
        // needs no new query.
        TDataSet* ds = FData ? FData->GetDataSet() : nullptr;
        if (!FGrid->SortLocal && ds && ds->Active())
            Guarded([this] { FData->Refresh(); });
    });
    // Key presses arrive at the grid and mouse events at its viewport, so both are watched;
    // eventFilter tells them apart by the watched object.
    FGrid->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
    l->addWidget(FGrid, 1);

    FDetailsPanel = new QWidget();
    FDetailsPanel->setObjectName(QStringLiteral("pnlDetails"));
    FDetailsPanel->setVisible(false);
    l->addWidget(FDetailsPanel);
    FWaitWork->addWidget(work);

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // a menu item is its action here: Eksportuj1, Drukuj1, mniDetails, Zamknij1
    FPopupMenu->addAction(AExport);
    FPopupMenu->addAction(APrint);
    // Kept in a field so that UpdateActions can hide the separator together with the details
    // action.
    FDetailsSeparator = FPopupMenu->addSeparator();
    FDetailsSeparator->setObjectName(QStringLiteral("mniDetailsSeparator"));
    FPopupMenu->addAction(aDetails);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(AClose);
    FWaitWork->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FWaitWork, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Brings the actions up to date before the menu opens, as the last timer tick may be up to
        // 150 ms old.
        UpdateActions();
        FPopupMenu->popup(FWaitWork->mapToGlobal(pos));
    });

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(FWaitWork);
    resize(560, 420);

    // the action list's update, as the original's idle time
    FUpdateTimer = new QTimer(this);
    connect(FUpdateTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
    FUpdateTimer->start(150);
}

// The teardown order matters: the layout is saved while the grid is intact, then the grid is
// detached from what dies before it. As a child widget it is destroyed only after this body and
// after the window's own members.
TFNotatnik::~TFNotatnik()
{
    FUpdateTimer->stop();
    // while the window still stands: its placement and the grid's layout
    if (FFormStore->Active()) {
        // An exception leaving a destructor would end the program, so a failed save is only
        // logged.
        try {
            FGrid->SaveColumns();
            if (!FFormStore->Saved())
                FFormStore->SaveFormPlacement();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    }
    // FFormStore is a member and is destroyed before the child grid, so the grid's layout store
    // must let go of it first.
    if (auto* store = dynamic_cast<THbFormStoreDbGridEh*>(FGrid->LayoutStore()))
        store->SetStoreObject(nullptr);
    // PlainStyle belongs to the derived grid class and is gone by the time the grid's base
    // destructor runs, so the grid must not point at it any longer.
    FGrid->SetStyle(nullptr);
    FGrid->SetDataSource(nullptr);
    // The data source has no owner besides this window and is deleted only after the grid has
    // dropped it.
    delete FDataSource;
}

// The window owns the action. A null command means that the caller connects the action itself, as
// for closing and the details; other commands run through Guarded.
QAction* TFNotatnik::MakeAction(const char* caption, const char* hint, void (TFNotatnik::*command)())
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setToolTip(QString::fromUtf8(hint));
    a->setStatusTip(QString::fromUtf8(hint));
    // the caption's marked letter with Alt, while its tool bar shows
    a->setShortcut(QKeySequence::mnemonic(a->text()));
    // The member pointer is captured by value, so the connection does not depend on this call's
    // arguments staying alive.
    if (command)
        connect(a, &QAction::triggered, this, [this, command] { Guarded([this, command] { (this->*command)(); }); });
    return a;
}

// A null entry in actions becomes a separator. Names are given to the tool buttons in order, and a
// list shorter than the actions leaves the remaining buttons unnamed.
QToolBar* TFNotatnik::MakeBar(const char* name, const QList<QAction*>& actions, const QList<const char*>& buttonNames)
{
    auto* bar = new QToolBar();
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Counts buttons, not entries, so separators use up no name. In the browse bar APrint is the
    // fifth entry after one separator, has index 3 and gets TBPrint.
    qsizetype button = 0;
    for (QAction* a : actions) {
        if (!a) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(a);
        if (button < buttonNames.size())
            if (QWidget* w = bar->widgetForAction(a))
                w->setObjectName(QString::fromLatin1(buttonNames[button]));
        ++button;
    }
    return bar;
}

// Runs a command at the edge of the event loop. EAbort ends it silently, other standard exceptions
// go to the application's handler, or straight to ShowException without an application. The
// command must leave the window alive, because UpdateActions follows on success and on handled
// failure.
void TFNotatnik::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (THbApplication* app = THbApplication::Instance())
            app->HandleException(this, e);
        else
            THbApplication::ShowException(e);
    }
    UpdateActions();
}

// Has to be called before the window is shown, as showEvent and SetState use FData without a null
// check. A null value detaches the grid from its data set.
void TFNotatnik::SetData(const IPtr<IHbNotepadData>& value)
{
    FData = value;
    FDataSource->SetDataSet(FData ? FData->GetDataSet() : nullptr);
}

// Reads the state from the data object, so the window has no copy that could differ; without data
// it is sInActive.
THbNotepadDataState TFNotatnik::State() const
{
    return FData ? FData->GetState() : sInActive;
}

// True only for an open data set with at least one record. IsEmpty is asked only once the data set
// is known to be active.
bool TFNotatnik::HasData() const
{
    TDataSet* ds = FData ? FData->GetDataSet() : nullptr;
    return ds && ds->Active() && !ds->IsEmpty();
}

// Makes the control a child of the filter panel, which then owns it, and reveals the panel hidden
// by the constructor.
void TFNotatnik::DockFilterControl(QWidget* control)
{
    control->setParent(FFilterPanel);
    FFilterPanel->layout()->addWidget(control);
    // Takes the larger of the two heights: a hint of 30 and a minimum of 45 give 45.
    FFilterPanel->setFixedHeight(std::max(control->sizeHint().height(), control->minimumHeight()));
    FFilterPanel->setVisible(true);
}

// Storing needs both a host and a section. Without either the store stays inactive, which also
// skips loading columns in BuildGridColumns and saving in the destructor.
void TFNotatnik::StoreInto(THbCustomStoreHost* host, const QString& section)
{
    const bool active = host && !section.isEmpty();
    FFormStore->SetActive(active);
    if (!active)
        return;
    FFormStore->SetStoreHost(host);
    FFormStore->SetSection(section);
    if (auto* store = dynamic_cast<THbFormStoreDbGridEh*>(FGrid->LayoutStore()))
        store->SetStoreObject(FFormStore.get());
}

// Can be called repeatedly: the action is made once and later calls return the same one.
QAction* TFNotatnik::AddColumnsDefineAction()
{
    if (FColumnsDefine)
        return FColumnsDefine;
    auto* action = new THbDbGridEhColumnsDefineAction(this, FGrid);
    action->setObjectName(QStringLiteral("aColumnsDefine"));
    FColumnsDefine = action;
    FPopupMenu->insertAction(aDetails, action);
    if (auto* store = dynamic_cast<THbDbGridEhLayoutStoreSection*>(FGrid->LayoutStore()))
        store->SetStoreOptions({lsoColumnsAddMissing, lsoColumnsDeleteNotSaved});
    return action;
}

// The separate flag is needed because any colour, even the default one, may be a deliberate
// choice. The header is repainted to show it.
void TFNotatnik::SetColorSelFixedBack(TColor value)
{
    FColorSelFixedBack = value;
    static_cast<TNotepadGrid*>(FGrid)->SelFixedBack = value;
    static_cast<TNotepadGrid*>(FGrid)->SelFixedBackSet = true;
    FGrid->horizontalHeader()->viewport()->update();
}

// Moves data object, toolbar and grid to the given state together. It needs FData to be set, and
// code that changes only the data object's state must call this afterwards to bring the window in
// line.
void TFNotatnik::SetState(THbNotepadDataState value)
{
    // Read before FData changes, since State() would return the new value afterwards.
    const THbNotepadDataState old = State();
    // A notepad that may not be modified has no browse state, so commands can ask for sBrowse
    // after their work and still land in sSelect here.
    if (value == sBrowse && !FNotepad->Modyfikacja())
        value = sSelect;
    FData->SetState(value);
    TDBGridOptions o = FGrid->Options();
    if (Editing(value)) {
        FPages->setCurrentIndex(2);
        o.Include(dgEditing);
        o.Include(dgAlwaysShowEditor);
        o.Include(dgTabs);
    } else {
        FPages->setCurrentIndex(value == sSelect ? 1 : 0);
        o.Exclude(dgEditing);
        o.Exclude(dgAlwaysShowEditor);
        o.Exclude(dgTabs);
        // Leaving an edit also ends the mode that DataAdd or DataEdit set, so those commands need
        // not reset it themselves.
        SetTrybEdycji(reBrak);
    }
    FGrid->SetOptions(o);
    // two-tone rows and the row marking only while browsing
    if (auto* style = dynamic_cast<THbDBGridEhStyle*>(FGrid->Style())) {
        style->SetDichromatic(!Editing(value));
        style->ShowRowSelection = !Editing(value);
    }
    // Set on the grid as well, because the cast above gives null for the plain style that
    // SetColors installs.
    FGrid->SetShowRowSelection(!Editing(value));
    for (int i = 0; i < FGrid->Columns().Count(); ++i) {
        TColumnEh* c = FGrid->Columns().Items(i);
        TNotatnikColumn* nc = FNotepad->Columns()->FindColumn(c->FieldName);
        // Title buttons are off during an edit, so a title click cannot start a new sort then. A
        // grid column unknown to the notepad has its button on while browsing.
        c->TitleButton = !Editing(value) && (!nc || nc->TitleButton);
    }
    if (Editing(value) != Editing(old))
        FGrid->viewport()->update();
    UpdateActions();
}

// Rebuilds the grid's columns from the visible notepad columns. The stored layout is loaded last
// so that the user's choices override these defaults.
void TFNotatnik::BuildGridColumns()
{
    FGrid->Columns().BeginUpdate();
    FGrid->Columns().Clear();
    TNotatnikColumns* cols = FNotepad->Columns();
    QList<QPair<TNotatnikColumn*, TColumnEh*>> sorted;
    for (int i = 0; i < cols->Count(); ++i) {
        TNotatnikColumn* nc = cols->Items(i);
        if (!nc->Visible())
            continue;
        TColumnEh* c = FGrid->Columns().Add();
        c->Persistent = true; // the notepad's columns outlive a data set read again
        c->SetFieldName(nc->FieldName());
        c->TitleCaption = nc->Title();
        c->TitleButton = nc->TitleButton;
        // A width of 0 means not set and leaves the width the grid gave the new column.
        if (nc->Width() != 0)
            c->Width = nc->Width();
        c->DisplayFormat = nc->DisplayMask;
        c->AutoFitColWidth = nc->AutoFitColWidth;
        switch (nc->Alignment) {
        case caLeft: c->Alignment = taLeftJustify; break;
        case caRight: c->Alignment = taRightJustify; break;
        case caCenter: c->Alignment = taCenter; break;
        // Without an explicit alignment only boolean columns are centred; others keep the grid's
        // own choice.
        case caDefault: c->Alignment = nc->BoolValue ? taCenter : c->Alignment; break;
        }
        if (nc->SortOrder != nsoNone)
            sorted.append({nc, c});
    }
    // A stable sort keeps columns with equal SortIndex in their defined order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first->SortIndex < b.first->SortIndex; });
    int index = 0;
    for (const auto& [nc, c] : sorted) {
        c->SortMarker = nc->SortOrder == nsoAscending ? smDownEh : smUpEh;
        // Numbers are given anew from 1 without gaps: SortIndex 5, 2 and 5 on columns A, B and C
        // become 2 for A, 1 for B and 3 for C.
        c->SortIndex = ++index;
    }
    FGrid->Columns().EndUpdate();
    // the user's stored order, widths and sorting
    if (FFormStore->Active())
        FGrid->LoadColumns();
}

// The setup runs on the first show only; showing the window again after hiding it leaves state,
// columns and data as they were.
void TFNotatnik::showEvent(QShowEvent* event)
{
    TZmiennyForm::showEvent(event);
    if (!FFirstActivate)
        return;
    FFirstActivate = false;
    FWaitWork->setCurrentIndex(0);
    const bool modify = FNotepad->Modyfikacja();
    for (QAction* a : {aDataAdd, aDataEdit, aDataDelete})
        a->setVisible(modify);
    SetState(InitState);
    FGrid->SortLocal = FData->GetSortLocal();
    // CreateNotepadForm may have checked the action beforehand, and that emits no signal, so the
    // details are opened here.
    if (aDetails->isChecked() && FDetailsProcess && FDetailsProcess->Available())
        RunDetails();
    BuildGridColumns();
    if (!FInitActiveFieldName.isEmpty())
        for (int i = 0; i < FGrid->Columns().Count(); ++i)
            if (FGrid->Columns().Items(i)->FieldName.compare(FInitActiveFieldName, Qt::CaseInsensitive) == 0)
                FGrid->SetSelectedIndex(i);
    // The zero timer lets this event finish first, so the window is on screen with the loading
    // label before the data is read.
    QTimer::singleShot(0, this, [this] { Guarded([this] { PrepareData(); }); });
}

// Looks for the text anywhere in a value, ignoring case, column by column, and stops at the first
// column with a hit. When nothing matches no further action is taken.
void TFNotatnik::InplaceSearch(const QString& text)
{
    // Remembered even if there is no data to search, as InplaceSearchText reports it later.
    FSearchedText = text;
    if (text.isEmpty() || !HasData())
        return;
    // the selected column first, then the others in order
    QList<TColumnEh*> columns;
    if (TColumnEh* selected = FGrid->SelectedColumn())
        columns << selected;
    for (int i = 0; i < FGrid->Columns().Count(); ++i)
        if (!columns.contains(FGrid->Columns().Items(i)) && FGrid->Columns().Items(i)->Visible)
            columns << FGrid->Columns().Items(i);
    for (TColumnEh* c : columns)
        if (FGrid->LocateText(FGrid, c->FieldName, text, {ltoCaseInsensitiveEh, ltoMatchFormatEh}, ltdAllEh,
                              ltmAnyPartEh, lttInAllNodesEh))
            return;
}

void TFNotatnik::PrepareData()
{
    // repaint draws at once, while update would wait for the event loop that Prepare is about to
    // block.
    repaint();
    FData->Prepare();
    // Searched only after Prepare, because InplaceSearch needs an open data set with records.
    const QString wanted = FNotepad->StoredInplaceSearchText();
    const QString current = FGrid->InplaceSearching() ? FGrid->TDBGridEh::InplaceSearchText() : FSearchedText;
    // A text equal to the current one apart from case is not searched again, so the grid's
    // position stays.
    if (!wanted.isEmpty() && wanted.compare(current, Qt::CaseInsensitive) != 0)
        InplaceSearch(wanted);
    FWaitWork->setCurrentIndex(1);
    FGrid->setFocus();
    UpdateActions();
}

void TFNotatnik::RunDetails()
{
    if (FDetailsProcess)
        Guarded([this] { FDetailsProcess->Execute(); });
}

void TFNotatnik::SetDetailsProcess(const IPtr<IHbProcess>& process)
{
    FDetailsProcess = process;
    UpdateActions();
}

// Recomputes which actions are visible and enabled. It runs on each timer tick, after guarded
// commands and on state changes, so the OnCanChangeData handler is called often and should be
// quick.
void TFNotatnik::UpdateActions()
{
    // Handled before the FData check, since the details action does not depend on the data object
    // being there.
    aDetails->setVisible(FDetailsProcess && FDetailsProcess->Available());
    FDetailsSeparator->setVisible(aDetails->isVisible());
    if (!FData)
        return;
    TDataSet* ds = FData->GetDataSet();
    const bool hasData = HasData();
    const THbNotepadDataState state = FData->GetState();
    // Both default to true; the handler is asked only when there is a record, and it can only
    // narrow what rights and state allow.
    bool canDelete = true, canEdit = true;
    if (hasData && FNotepad->OnCanChangeData)
        FNotepad->OnCanChangeData(FNotepad, ds, canDelete, canEdit);
    const int32_t rights = FNotepad->UserRight;
    // Adding needs no existing record, only an open data set, so an empty notepad can still get
    // its first row.
    aDataAdd->setEnabled(ds && ds->Active() && !FData->GetReadOnly() && HasUserRight(rights, RightAdd));
    aWybierz->setEnabled(hasData && state == sSelect);
    APrint->setEnabled(hasData);
    static_cast<THbDBGridEhExportAction*>(AExport)->Update();
    if (FColumnsDefine)
        static_cast<THbDbGridEhColumnsDefineAction*>(FColumnsDefine)->Update();
    // Deleting and editing need a record, the browse state, the handler's consent and the matching
    // right all at once; in sSelect both are disabled.
    aDataDelete->setEnabled(hasData && state == sBrowse && canDelete && HasUserRight(rights, RightDelete));
    aDataEdit->setEnabled(hasData && state == sBrowse && canEdit && HasUserRight(rights, RightEdit));
    aEditCommit->setEnabled(Editing(state));
    aEditCancel->setEnabled(Editing(state));
}

// ---------------------------------------------------------------- commands

void TFNotatnik::DataAdd()
{
    if (FData->GetReadOnly())
        throw HbException(QString::fromUtf8(SReadOnlyMode));
    // The mode is set and then read back: if it did not become reDodanie, the command ends before
    // any data is touched.
    SetTrybEdycji(reDodanie);
    if (TrybEdycji() != reDodanie)
        return;
    try {
        FData->StartOfAdd();
        SetState(sInsert);
        // Puts the cursor in the first grid column that holds a real data field, passing over
        // columns of other kinds. If there is none the selection stays.
        for (int i = 0; i < FGrid->Columns().Count(); ++i) {
            TNotatnikColumn* nc = FNotepad->Columns()->FindColumn(FGrid->Columns().Items(i)->FieldName);
            if (nc && nc->FieldKind() == HbNotepad::fkData) {
                FGrid->SetSelectedIndex(i);
                break;
            }
        }
        FGrid->setFocus();
    } catch (...) {
        // A failure halfway takes back the started record and returns to browsing before the
        // exception goes on to Guarded, which shows it.
        FData->EditCancel();
        SetState(sBrowse);
        throw;
    }
}

void TFNotatnik::DataEdit()
{
    if (FData->GetReadOnly())
        throw HbException(QString::fromUtf8(SReadOnlyMode));
    // As in DataAdd, a mode that does not take effect stops the command before the state changes.
    SetTrybEdycji(reEdycja);
    if (TrybEdycji() != reEdycja)
        return;
    try {
        // The grid is switched to editing before the record is opened, the reverse of DataAdd, so
        // the catch below has to switch it back.
        SetState(sEdit);
        FData->StartOfEdit();
        FGrid->setFocus();
        FDataSource->Edit();
    } catch (...) {
        SetState(sBrowse);
        throw;
    }
}

// Deletes the current record after a confirmation. The notepad's state stays as it is, so the mode
// is reset here by hand on each way out.
void TFNotatnik::DataDelete()
{
    // deleting changes data as adding and editing do
    if (FData->GetReadOnly())
        throw HbException(QString::fromUtf8(SReadOnlyMode));
    SetTrybEdycji(reUsuniecie);
    if (TrybEdycji() != reUsuniecie)
        return;
    try {
        THbBooleanResultConfirmViewFactory factory;
        // Declining the question skips the deletion and falls through to resetting the mode.
        if (factory.ProduceFmt(QString::fromUtf8(SConfirmDelete), {}, mtConfirmation)->Execute()) {
            THbScreenHelper::CursorWait();
            try {
                FData->DeleteRecord();
            } catch (...) {
                // The wait cursor is ended on both paths, so a failed deletion does not leave it
                // showing.
                THbScreenHelper::CursorEnd();
                throw;
            }
            THbScreenHelper::CursorEnd();
        }
    } catch (...) {
        // SetState, which normally clears the mode, is not called here.
        SetTrybEdycji(reBrak);
        throw;
    }
    SetTrybEdycji(reBrak);
}

// Saves the edit and returns to browsing. If saving throws, the state stays an editing one and the
// focus goes back to the grid, so the user can correct the entry and try again.
void TFNotatnik::EditCommit()
{
    THbScreenHelper::CursorWait();
    try {
        FData->EditSave();
    } catch (...) {
        THbScreenHelper::CursorEnd();
        FGrid->setFocus();
        throw; // the edit state stays
    }
    THbScreenHelper::CursorEnd();
    FGrid->setFocus();
    SetState(sBrowse);
}

// Drops the edit. Only the data object's state changes until the cancel has succeeded; the toolbar
// and grid follow in the last line.
void TFNotatnik::EditCancel()
{
    const THbNotepadDataState old = State();
    THbScreenHelper::CursorWait();
    try {
        FData->SetState(sBrowse);
        FData->EditCancel();
    } catch (...) {
        THbScreenHelper::CursorEnd();
        // Restoring the old state lets closeEvent see that the cancel failed and keep the window
        // open.
        FData->SetState(old);
        throw;
    }
    THbScreenHelper::CursorEnd();
    SetState(sBrowse);
}

// Leaves the chosen record's values in the notepad's columns, where the caller finds them once the
// modal window has ended.
void TFNotatnik::Wybierz()
{
    // Cleared first so that nothing from an earlier choice is left among the new values.
    FNotepad->Columns()->ValuesClear();
    FNotepad->Columns()->ReadFieldValues(FData->GetDataSet());
    accept();
}

void TFNotatnik::Print()
{
    // A handler replaces the built-in printing entirely, including the preview.
    if (FNotepad->OnPrint) {
        FNotepad->OnPrint(FNotepad);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    // The preview may ask for its pages more than once, so PrintGrid has to leave the data set as
    // it found it each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintGrid(p); });
    preview.exec();
}

// Walks the whole data set, not just the rows on screen, and builds an HTML table that
// QTextDocument lays out into pages.
void TFNotatnik::PrintGrid(QPrinter* printer)
{
    TDataSet* ds = FData ? FData->GetDataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    // Texts are escaped so that a value such as A<B is printed as it is and not read as a tag.
    QString html = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>")
                       .arg(windowTitle().toHtmlEscaped());
    QList<TColumnEh*> columns;
    // Columns without a bound field are left out, because the loop below reads the text through
    // Field.
    for (int i = 0; i < FGrid->Columns().Count(); ++i)
        if (FGrid->Columns().Items(i)->Visible && FGrid->Columns().Items(i)->Field)
            columns << FGrid->Columns().Items(i);
    for (TColumnEh* c : columns)
        html += QStringLiteral("<th>%1</th>").arg(c->DisplayTitle().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    // Stops the grid from following the record pointer during the walk. Each path below must reach
    // EnableControls, or the grid would stay frozen.
    ds->DisableControls();
    const TBookmark here = ds->Bookmark();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            html += QStringLiteral("<tr>");
            for (TColumnEh* c : columns)
                html += QStringLiteral("<td>%1</td>").arg(c->Field->DisplayText().toHtmlEscaped());
            html += QStringLiteral("</tr>");
        }
    } catch (...) {
        ds->GotoBookmark(here);
        ds->EnableControls();
        throw;
    }
    // The bookmark is checked because there may be no record to return to, for instance in an
    // empty data set.
    if (ds->BookmarkValid(here))
        ds->GotoBookmark(here);
    ds->EnableControls();
    html += QStringLiteral("</table>");
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    doc.setHtml(html);
    doc.print(printer);
}

// ---------------------------------------------------------------- events

void TFNotatnik::closeEvent(QCloseEvent* event)
{
    // Closing during an edit cancels the edit first; the changes are not saved.
    if (FData && Editing(State())) {
        Guarded([this] { EditCancel(); });
        // Guarded has already reported a failed cancel, and the state is then still an editing
        // one. Refusing to close keeps the unsaved record in view.
        if (Editing(State())) {
            event->ignore();
            return;
        }
    }
    TZmiennyForm::closeEvent(event);
}

// Returning true consumes the event, so the grid does not see it; what is not handled goes on to
// the base class.
bool TFNotatnik::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGrid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl+Delete and plain Insert are swallowed before the grid can act on them by itself.
        if ((k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) ||
            (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier))
            return true;
        // The numeric keypad's Enter carries KeypadModifier, so that flag is masked out; with
        // Shift, Ctrl or Alt the key does not commit.
        const bool commitKey = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) &&
                               (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // Commits only from the last column: with 4 columns that is index 3, while in columns 0 to
        // 2 the grid handles the key itself.
        if (commitKey && Editing(State()) && FGrid->SelectedIndex() == FGrid->Columns().Count() - 1) {
            // committed after the grid's own handling of the key is over
            QMetaObject::invokeMethod(this, [this] {
                // Checked again because the call is queued and the edit may have ended before it
                // runs.
                if (Editing(State()))
                    Guarded([this] { EditCommit(); });
            }, Qt::QueuedConnection);
            return true;
        }
        if (k->key() == Qt::Key_F12) {
            FGrid->setFocus();
            return true;
        }
    }
    if (watched == FGrid->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (State() == sSelect) {
                // Only noted here; the choice is made on release, so the window does not close
                // while the mouse button is still down.
                FDblClickSelect = true;
                return true;
            }
            // The enabled action already stands for a present record, the user's right and the
            // handler's consent, so these are not tested again.
            if (State() == sBrowse && aDataEdit->isEnabled()) {
                Guarded([this] { DataEdit(); });
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && FDblClickSelect) {
            FDblClickSelect = false;
            // Refreshes the action first, so that the test below does not rest on the last timer
            // tick.
            UpdateActions();
            if (aWybierz->isEnabled())
                Guarded([this] { Wybierz(); });
            return true;
        }
    }
    return TZmiennyForm::eventFilter(watched, event);
}

// ================================================================ details process

THbNotepadDetailsShowHideProcess::THbNotepadDetailsShowHideProcess(TFNotatnik* form, THbNotepadDetails* details)
    : FDetails(details), FNotepadForm(form)
{
    RestoreReferenceCount(); // held by the window's interface reference
}

TFNotatnik* THbNotepadDetailsShowHideProcess::NotepadForm() const
{
    return FNotepadForm.data();
}

// The details can be shown only if they are switched on, have a presenter and the window still
// exists. UpdateActions uses the answer to show or hide the action.
bool THbNotepadDetailsShowHideProcess::Available()
{
    return FDetails && FDetails->Active && FDetails->DetailPresenter() && FNotepadForm && FNotepadForm->aDetails;
}

void THbNotepadDetailsShowHideProcess::Execute()
{
    TFNotatnik* form = FNotepadForm.data();
    if (!Available() || !form)
        return;
    QWidget* panel = form->pnlDetails();
    // The action's check mark is the only record of whether the details are open, so the process
    // needs no flag of its own.
    if (form->aDetails->isChecked()) {
        // The control is made on first use and kept; later calls only show or hide the panel
        // around it.
        if (!FDockControl) {
            QObject* made = FDetails->DetailPresenter()->PrepareControl(form, form->dsDane());
            if (auto* w = qobject_cast<QWidget*>(made)) {
                if (!panel->layout()) {
                    auto* l = new QVBoxLayout(panel);
                    l->setContentsMargins(0, 0, 0, 0);
                }
                w->setParent(panel);
                panel->layout()->addWidget(w);
                // Set only when the presenter returned a widget, so anything else is asked for
                // again on the next opening.
                FDockControl = w;
            }
        }
        panel->setVisible(true);
    } else {
        panel->setVisible(false);
    }
}

// ================================================================ notepad side

TFNotatnik* THbNotepad::NotepadForm() const
{
    return FNotatnikForm.data();
}

// With an open window the answer comes from the grid's running search, or from the last text
// searched if none is running. Without a window it is the stored text.
QString THbNotepad::InplaceSearchText() const
{
    if (TFNotatnik* form = FNotatnikForm.data())
        return form->DBG()->InplaceSearching() ? form->DBG()->TDBGridEh::InplaceSearchText() : form->SearchedText();
    return FInplaceSearchText;
}

// Searches at once if a window is open and the text differs by more than case.
void THbNotepad::SetInplaceSearchText(const QString& value)
{
    if (value.compare(InplaceSearchText(), Qt::CaseInsensitive) != 0)
        if (TFNotatnik* form = FNotatnikForm.data())
            form->InplaceSearch(value);
    // Stored in any case, so a text set before the window exists is found by PrepareData when it
    // opens.
    FInplaceSearchText = value;
}

// Makes the window with its storage, column definition and details, but without data; SetUpForm
// adds that. The caller owns the result.
TFNotatnik* THbNotepad::CreateNotepadForm()
{
    // Columns are taken from the definition only if none exist, so columns set up by hand are not
    // touched.
    if (FColumns->Count() == 0 && FColumnsDef)
        ColumnsDefine(cdkUpdateAndAdd);
    auto* form = new TFNotatnik(this);
    form->StoreInto(FStoreHost, FStoreSection);
    form->DBG()->SetColumnsDef(FColumnsDef);
    if (FGridOptions->DefineColumns())
        form->AddColumnsDefineAction();
    // Sets the starting position only; the details themselves open in showEvent, when the data
    // object is known.
    form->aDetails->setChecked(FDetails->Visible);
    // The window's interface reference keeps the process alive.
    form->SetDetailsProcess(IPtr<IHbProcess>(new THbNotepadDetailsShowHideProcess(form, FDetails.get())));
    return form;
}

// Applies data, fonts, colours, filter, title and size to a new window. It may throw at several
// points, so callers delete the window on failure.
void THbNotepad::SetUpForm(TFNotatnik* form, bool chooser, const QString& columnFieldName)
{
    IPtr<IHbNotepadData> data = DataIntf();
    if (!data || !data->GetDataSet())
        throw HbException(QString::fromUtf8(SNoData), {Name()});
    form->SetData(data);
    form->DBG()->setFont(FGridOptions->FontTable());
    form->DBG()->horizontalHeader()->setFont(FGridOptions->FontTitle());
    TDBGridEhOptions eh = form->DBG()->OptionsEh();
    if (FGridOptions->ShowRecNo())
        eh.Include(dghShowRecNo);
    else
        eh.Exclude(dghShowRecNo);
    form->DBG()->SetOptionsEh(eh);
    if (FFormManager) {
        form->SetFormManager(FFormManager);
        form->SetFormIdString(FormIdString());
    }
    if (!ColorUseDefaultStyle)
        form->SetColors(ColorNormalBack, ColorSelectedBack, ColorHighBack, ColorNormalFont, ColorSelectedFont,
                        ColorHighFont);
    // The handler gets the box's present caption and check mark, and whatever it leaves in them is
    // written back.
    if (SetAddFilter) {
        QString caption = form->CBAddFilter()->text();
        bool checked = form->CBAddFilter()->isChecked();
        SetAddFilter(this, caption, checked);
        form->CBAddFilter()->setText(caption);
        form->CBAddFilter()->setChecked(checked);
        form->CBAddFilter()->parentWidget()->setVisible(true);
    }
    if (FFilterOptions)
        FFilterOptions->SetData(data);
    // The notepad's own handler goes first; the filter options make a control only if the handler
    // gave none.
    QObject* control = OnFilterCreate ? OnFilterCreate(this) : nullptr;
    if (!control && FFilterOptions && FFilterOptions->Active)
        control = FFilterOptions->CreateFilterControl(form);
    if (control) {
        auto* filter = dynamic_cast<INotepadFilter*>(control);
        auto* widget = qobject_cast<QWidget*>(control);
        if (!filter || !widget) {
            // A control without a parent has no owner and is deleted here; one with a parent is
            // left to that parent.
            if (!control->parent())
                delete control;
            throw Exception(QString::fromUtf8(SNoFilterIntf));
        }
        filter->SetFilterService(IPtr<INotepadFilterService>(static_cast<INotepadFilterService*>(FFilterOptions.get())));
        form->DockFilterControl(widget);
        IPtr<IHbFormStoreLink> link;
        if (Supports<IHbFormStoreLink>(static_cast<IInterface*>(filter), &link))
            form->FormStore()->StoreLinkAdd(link);
    }
    if (!ModalIcon.isNull())
        form->setWindowIcon(ModalIcon);
    form->setWindowTitle(QStringLiteral("Notatnik: ") + FWindowTitle);
    if (chooser) {
        form->SetColorSelFixedBack(ColorSelFixedBack);
        form->SetInitActiveFieldName(columnFieldName);
    }
    form->InitState = FInitState;
    // A stored position counts only if both values are above 0; otherwise the window keeps its
    // default place.
    if (!DesignPos && ShowLeft > 0 && ShowTop > 0)
        form->move(ShowLeft, ShowTop);
    if (!DesignSize) {
        const int h = ShowHeight > 0 ? ShowHeight : form->height();
        // Without a set width the window grows to fit the columns, what surrounds the grid and 50
        // pixels more, but does not shrink. A 560 wide window with a 540 wide grid and 700 of
        // columns gets 700 + 560 - 540 + 50 = 770; with 300 of columns it stays at 560.
        const int w = ShowWidth > 0 ? ShowWidth
                                    : std::max(form->width(), FColumns->ColumnsWidth() + form->width() - form->DBG()->width() + 50);
        form->resize(w, h);
    }
}

// Shows the notepad without blocking. There is one window per notepad, so a second call brings the
// open one to the front.
TFNotatnik* THbNotepad::Execute()
{
    if (TFNotatnik* open = FNotatnikForm.data()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    FModal = false;
    IPtr<IHbNotepadData> data = DataIntf();
    if (data) {
        // Clears a key left by an earlier modal call, so that the data does not start from that
        // record.
        data->SetIniKeyFieldNames(QString());
        data->SetIniKeyFieldValues(Variant::Null());
    }
    FInitState = sBrowse;
    TFNotatnik* form = CreateNotepadForm();
    try {
        SetUpForm(form, false, QString());

        form->AClose->setShortcut(QKeySequence());
        // The window deletes itself when closed, so the code here must not delete it after a
        // successful show.
        form->setAttribute(Qt::WA_DeleteOnClose);
        FNotatnikForm = form;

        // Looks for the first main window with an MDI area as its central widget and opens inside
        // it; without one the notepad becomes a window of its own.
        QMdiArea* mdi = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(top))
                if ((mdi = qobject_cast<QMdiArea*>(main->centralWidget())))
                    break;
        if (mdi)
            mdi->addSubWindow(form)->show();
        else
            form->show();
    } catch (...) {
        // Forgotten before it is deleted, so the notepad does not point at a window being
        // destroyed.
        FNotatnikForm.clear();
        delete form;
        throw;
    }
    return form;
}

// Runs the notepad as a dialog positioned by the key values and returns the dialog's result. With
// chooseOnly it starts in sSelect, otherwise in sBrowse, which SetState may still turn into
// sSelect.
int THbNotepad::ExecuteModal(const Variant& keyValue, const QString& columnFieldName, const QString& keyFieldNames,
                             bool chooseOnly)
{
    // A window left from an earlier call is deleted first, since only one can belong to the
    // notepad.
    FormRelease();
    FModal = true;
    IPtr<IHbNotepadData> data = DataIntf();
    if (data) {
        data->SetIniKeyFieldNames(keyFieldNames);
        data->SetIniKeyFieldValues(keyValue);
    }
    FInitState = chooseOnly ? sSelect : sBrowse;
    TFNotatnik* form = CreateNotepadForm();
    try {
        SetUpForm(form, true, columnFieldName);
    } catch (...) {
        // FNotatnikForm is not set yet, so deleting the local pointer is enough.
        delete form;
        throw;
    }
    FNotatnikForm = form;
    // The window is not deleted here after it ends; FNotatnikForm still refers to it, and
    // FormRelease removes it, at the latest on the next modal call.
    return ShowModalCursor(form);
}

int THbNotepad::ExecuteModal(bool chooseOnly, int keyValue, const QString& columnFieldName)
{
    return ExecuteModal(Variant(keyValue), columnFieldName, QString(), chooseOnly);
}

// Narrows the rows for one modal call. The extra clause and the parameter callback are set before
// the window opens and removed again whether it returns or throws.
int THbNotepad::ExecuteModal(const Variant& keyValue, const QString& columnFieldName, const QString& keyFieldNames,
                             bool chooseOnly, const IPtr<IHbQueryConditionExecutor>& condition)
{
    // Captures the condition by value, so it stays alive while the callback is installed.
    SetQueryParamsRef = [condition](TObject*, TDataSet* ds) {
        if (condition)
            condition->SetQueryParams(ds);
    };
    IPtr<IHbNotepadSQLSupport> sql;
    Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(FDataOptions.get()), &sql);
    int result = 0;
    try {
        if (sql && condition) {
            // Starts from the notepad's own select clause and lets the condition change it, so the
            // existing restriction is its starting point.
            QString where = sql->GetSQLWhereSelect();
            condition->GetWhereClause(where);
            sql->SQLWhereLocalSet(where, QString());
        }
        result = ExecuteModal(keyValue, columnFieldName, keyFieldNames, chooseOnly);
    } catch (...) {
        if (sql)
            sql->SQLLocalClear();
        // Otherwise a later call without a condition would still fill in this one's parameters.
        SetQueryParamsRef = nullptr;
        throw;
    }
    if (sql)
        sql->SQLLocalClear();
    SetQueryParamsRef = nullptr;
    return result;
}

// Deletes the window, if there is one, and marks the data inactive; without a window the data's
// state is left alone.
void THbNotepad::FormRelease()
{
    if (TFNotatnik* form = FNotatnikForm.data()) {
        // Cleared before the delete, so that notepad methods called during the window's
        // destruction find no window.
        FNotatnikForm.clear();
        delete form;
        if (IPtr<IHbNotepadData> data = DataIntf())
            data->SetState(sInActive);
    }
}
