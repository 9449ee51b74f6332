/*
 * Supports grids that show a dataset: a navigator button row, a no-data text, clipboard actions,
 * column and label sizing, focus and editing helpers, and the keeping of expanded rows over a
 * reload. The functions reach the data through grid, data source and dataset, and a null link or a
 * closed dataset commonly ends the work early. The navigator and the no-data text listen through
 * data links and recompute their whole state on each notice. The state restorer counts saves made
 * by its link and undoes them in the data source's chained change event. Clipboard actions look up
 * their grid or workbook when they run.
 */
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"
#include <QMenu>
#include <QStyleOptionComboBox>
#include <cmath>

#include "documents/contract/uDocumentIntf.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

// Insert and refresh have no case and get an empty text; the navigator hides those two buttons.
QString GridNavigatorButtonHint(int AIndex)
{
    switch (AIndex) {
    case nbFirst: return QStringLiteral("Przejście do pierwszej pozycji w tabeli");
    case nbPriorPage: return QStringLiteral("Przejście do wcześniejszych pozycji w tabeli");
    case nbPrior: return QStringLiteral("Przejście do poprzedniej pozycji w tabeli");
    case nbNext: return QStringLiteral("Przejście do następnej pozycji w tabeli");
    case nbNextPage: return QStringLiteral("Przejście do kolejnych pozycji w tabeli");
    case nbLast: return QStringLiteral("Przejście do ostatniej pozycji w tabeli");
    case nbAppend: return QStringLiteral("Dodanie kolejnej pozycji");
    case nbDelete: return QStringLiteral("Usunięcie zaznaczonych pozycji w tabeli");
    case nbEdit: return QStringLiteral("Rozpoczęcie edycji danych w wybranej pozycji tabeli");
    case nbPost: return QStringLiteral("Zatwierdzenie ostatnich zmian wprowadzonych w wybranej pozycji tabeli");
    case nbCancel: return QStringLiteral("Anulowanie ostatnich zmian wprowadzonych w wybranej pozycji tabeli");
    case nbSaveBookmark: return QStringLiteral("Zaznaczenie wiersza w tabeli do którego będziemy chcieli powrócić");
    case nbGotoBookmark: return QStringLiteral("Powrót do zaznaczonego wiersza w tabeli");
    default: return QString();
    }
}

// Deleting a row that is still being inserted means dropping it, so the insert is cancelled
// instead. AHandled is written only in that case, and the caller must set it to false beforehand.
void GridNavigatorButtonCancelEdit(TDataSet* ADataSet, int AButtonIndex, bool& AHandled)
{
    if (AButtonIndex == nbDelete && ADataSet && ADataSet->State() == dsInsert) {
        ADataSet->Cancel();
        AHandled = true;
    }
}

// ---------------------------------------------------------------- navigator

class TDocumentGridNavigator::TLink : public TDataLink {
public:
    // Holds a plain pointer back: the navigator owns the link, and the callbacks run Refresh,
    // which needs the buttons and the info label to exist.
    explicit TLink(TDocumentGridNavigator* ANavigator) : FNavigator(ANavigator) {}
    void ActiveChanged() override { FNavigator->Refresh(); }
    void DataSetChanged() override { FNavigator->Refresh(); }
    void EditingChanged() override { FNavigator->Refresh(); }
    // the position text follows the current row
    void DataSetScrolled(int) override { FNavigator->Refresh(); }

private:
    TDocumentGridNavigator* FNavigator;
};

TDocumentGridNavigator::TDocumentGridNavigator(TDBGridEh* AGrid, QWidget* parent)
    : QWidget(parent), FGrid(AGrid), FLink(std::make_unique<TLink>(this))
{
    setObjectName(QStringLiteral("Navigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // The position in this list is the button index that Click and Refresh use, so the order must
    // follow the nb constants.
    const QString glyphs[GridNavigatorButtonCount] = {
        QStringLiteral("|◀"), QStringLiteral("◀◀"), QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("▶▶"),
        QStringLiteral("▶|"), QStringLiteral("⊕"), QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("✎"),
        QStringLiteral("✓"), QStringLiteral("✗"), QStringLiteral("⟳"), QStringLiteral("☆"), QStringLiteral("★")};
    for (int i = 0; i < GridNavigatorButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("NavigatorButton%1").arg(i));
        b->setText(glyphs[i]);
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, for example in the grid.
        b->setFocusPolicy(Qt::NoFocus);
        // The hidden buttons are still created and stored, otherwise every later index in FButtons
        // would shift.
        b->setVisible(i != nbInsert && i != nbRefresh);
        connect(b, &QToolButton::clicked, this, [this, i] { Click(i); });
        FButtons << b;
        row->addWidget(b);
    }
    FInfo = new QLabel(this);
    FInfo->setObjectName(QStringLiteral("InfoPanel"));
    FInfo->setVisible(false);
    row->addWidget(FInfo);
    row->addStretch();
    // Attached only now that the buttons and the label exist, because a notice from the link runs
    // Refresh at once.
    if (FGrid && FGrid->DataSource())
        FLink->SetDataSource(FGrid->DataSource());
    // a grid given another data source resets its model: follow it, position text too
    if (FGrid && FGrid->model())
        connect(FGrid->model(), &QAbstractItemModel::modelReset, this, &TDocumentGridNavigator::Refresh);
    Refresh();
}

// Defaulted here, below the definition of TLink, so that its full type is known when the link is
// destroyed.
TDocumentGridNavigator::~TDocumentGridNavigator() = default;

void TDocumentGridNavigator::SetInfoText(const QString& AText)
{
    // Kept as a template with its placeholders; Refresh fills in the numbers anew each time. An
    // empty text hides the label.
    FInfoText = AText;
    FInfo->setVisible(!AText.isEmpty());
    Refresh();
}

// Runs one navigator command on the dataset and does nothing when there is none or it is closed. A
// delete during an insert is taken first and ends the call, so the switch sees delete only for
// other states.
void TDocumentGridNavigator::Click(int AIndex)
{
    // The link may still point to the data source the grid had before; the command must reach the
    // one shown now.
    if (FGrid && FLink->DataSource() != FGrid->DataSource())
        FLink->SetDataSource(FGrid->DataSource());
    TDataSet* ds = FLink->DataSource() ? FLink->DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    bool handled = false;
    GridNavigatorButtonCancelEdit(ds, AIndex, handled);
    if (handled) {
        Refresh();
        return;
    }
    // A page is the number of rows the grid shows, but at least one, so that the page buttons move
    // even if it reports no rows. With 12 visible rows they move by -12 and 12.
    const int page = std::max(1, FGrid ? FGrid->VisibleRowCount() : 1);
    switch (AIndex) {
    case nbFirst: ds->First(); break;
    case nbPriorPage: ds->MoveBy(-page); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbNextPage: ds->MoveBy(page); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbAppend: ds->Append(); break;
    case nbDelete:
        if (!ds->IsEmpty())
            ds->Delete();
        break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh: ds->Refresh(); break;
    case nbSaveBookmark:
        // One bookmark is held and a new one replaces it. The flag stays set after a return, so
        // the same row can be visited again.
        FBookmark = ds->GetBookmark();
        FHasBookmark = true;
        break;
    case nbGotoBookmark:
        // The saved row may have gone since, so the dataset is asked before the jump.
        if (FHasBookmark && ds->BookmarkValid(FBookmark))
            ds->GotoBookmark(FBookmark);
        break;
    default: break;
    }
    // Saving a bookmark changes only FHasBookmark, not the data, so the return button would stay
    // disabled without this call.
    Refresh();
}

// Works out every button state and the position text from the dataset's present state. It keeps
// nothing from the previous run, so it may be called at any time once the constructor has built
// the controls.
void TDocumentGridNavigator::Refresh()
{
    // the grid may have been given its data source after the navigator
    if (FGrid && FLink->DataSource() != FGrid->DataSource())
        FLink->SetDataSource(FGrid->DataSource());
    TDataSet* ds = FLink->DataSource() ? FLink->DataSource()->DataSet() : nullptr;
    const bool active = ds && ds->Active();
    // An open dataset counts as either editing or browsing. The two flags are never true together,
    // and both are false when it is closed.
    const bool editing = active && (ds->State() == dsEdit || ds->State() == dsInsert);
    const bool browse = active && !editing;
    const int count = active ? ds->RecordCount() : 0;
    // A record number below zero is shown as 0, the same as for a closed dataset.
    const int recNo = active ? std::max(ds->RecNo(), 0) : 0;
    // Moves, refresh and bookmarks need browsing, so a pending edit must first be posted or
    // cancelled. Delete is also enabled for an insert into an empty table, where the count is 0
    // and Click turns it into a cancel.
    auto set = [this](int i, bool on) { FButtons[i]->setEnabled(on); };
    set(nbFirst, browse && !ds->Bof());
    set(nbPriorPage, browse && !ds->Bof());
    set(nbPrior, browse && !ds->Bof());
    set(nbNext, browse && !ds->Eof());
    set(nbNextPage, browse && !ds->Eof());
    set(nbLast, browse && !ds->Eof());
    set(nbInsert, active && ds->CanModify());
    set(nbAppend, active && ds->CanModify());
    set(nbDelete, active && ds->CanModify() && (count > 0 || ds->State() == dsInsert));
    set(nbEdit, browse && ds->CanModify() && count > 0);
    set(nbPost, editing);
    set(nbCancel, editing);
    set(nbRefresh, browse);
    set(nbSaveBookmark, browse && count > 0);
    set(nbGotoBookmark, browse && FHasBookmark);
    // Works on a copy, so the placeholders survive for the next refresh. With record 3 of 12,
    // "[RecordIndex] / [RecordCount]" becomes "3 / 12".
    QString info = FInfoText;
    info.replace(QStringLiteral("[RecordIndex]"), QString::number(recNo));
    info.replace(QStringLiteral("[RecordCount]"), QString::number(count));
    FInfo->setText(info);
}

// ---------------------------------------------------------------- grid views

namespace {

// The no-data text over an empty grid's rows.
class TNoDataLabel : public QLabel {
public:
    // The label is a child of the viewport, which deletes it and gives it its coordinates.
    TNoDataLabel(TDBGridEh* AGrid) : QLabel(SGridNoData, AGrid->viewport()), FGrid(AGrid)
    {
        setObjectName(QStringLiteral("NoDataText"));
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Clicks on the text go through to the grid below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::Text));
        setPalette(p);
        // The label is in no layout, so it must watch the viewport to follow its width.
        AGrid->viewport()->installEventFilter(this);
        // Must be set before the data source: the link's callbacks use Owner without a test.
        FLink.Owner = this;
        if (AGrid->DataSource())
            FLink.SetDataSource(AGrid->DataSource());
        Update();
    }
    void Update()
    {
        if (FGrid && FLink.DataSource() != FGrid->DataSource())
            FLink.SetDataSource(FGrid->DataSource());
        TDataSet* ds = FLink.DataSource() ? FLink.DataSource()->DataSet() : nullptr;
        // A missing or closed dataset counts as empty, so the text shows then too.
        setVisible(!ds || !ds->Active() || ds->IsEmpty());
        // Spans the viewport's width, 6 pixels from its top. A font 16 pixels high gives a label
        // of 20.
        setGeometry(0, 6, parentWidget()->width(), fontMetrics().height() + 4);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Update();
        return QLabel::eventFilter(watched, event);
    }

private:
    struct TLink : TDataLink {
        TNoDataLabel* Owner = nullptr;
        void ActiveChanged() override { Owner->Update(); }
        void DataSetChanged() override { Owner->Update(); }
    };
    // Turns null when the grid is destroyed, so a late notice does not reach for its data source.
    QPointer<TDBGridEh> FGrid;
    TLink FLink;
};

// Builds tab-separated lines from the visible columns, in column order. It expects an open dataset
// with a record, the condition GridCreateCopyProcess gives as its second function. Titles A and B
// over a row 1 and 2 give A, tab, B, CRLF, 1, tab, 2, CRLF.
QString CopyText(TDBGridEh* grid, bool withHeader)
{
    TDataSet* ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    QList<TColumnEh*> columns;
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (grid->Columns().Items(i)->Visible)
            columns << grid->Columns().Items(i);
    QStringList lines;
    if (withHeader) {
        QStringList titles;
        for (TColumnEh* c : columns)
            titles << c->DisplayTitle();
        lines << titles.join(u'\t');
    }
    QList<TBookmark> rows = grid->SelectedRows().List();
    // Without selected rows the current one is copied.
    if (rows.isEmpty())
        rows << ds->GetBookmark();
    // The walk moves the dataset's own cursor, so the place is remembered and the controls are
    // held still meanwhile.
    const TBookmark keep = ds->GetBookmark();
    ds->DisableControls();
    for (const TBookmark& b : rows) {
        ds->GotoBookmark(b);
        QStringList cells;
        // A column without a field still adds an empty cell, which keeps the later cells under
        // their titles.
        for (TColumnEh* c : columns)
            cells << (c->Field ? c->Field->DisplayText() : QString());
        lines << cells.join(u'\t');
    }
    // Back to the old row before the controls wake, so that they find the cursor where it was.
    ds->GotoBookmark(keep);
    ds->EnableControls();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Asks the container on each call, so the result follows the workbook that is current at that
// moment. It is null when the service is not registered or sets no view-model.
IPtr<IDocumentWorkbookVM> CurrentWorkbook()
{
    IPtr<IDocumentWorkbookVM> vm;
    if (IPtr<IDocumentCurrentWorkbookVM> current = GlobalContainer().TryResolve<IDocumentCurrentWorkbookVM>())
        current->DocumentViewModel(vm);
    return vm;
}

} // namespace

void GridViewsPrepare(TDBGridEh* AGrid, TDocumentGridNavigator* ANavigator)
{
    if (!AGrid)
        return;
    // Adds the indicator to the options already set instead of replacing them.
    AGrid->SetOptions(AGrid->Options() + TDBGridOptions{dgIndicator});
    // A repeated call finds the label in the viewport and does not stack a second one.
    if (!AGrid->viewport()->findChild<TNoDataLabel*>(QString(), Qt::FindDirectChildrenOnly))
        new TNoDataLabel(AGrid);
    // isHidden tells of a widget hidden itself, not of a window yet to be shown, so the
    // preparation also works before the form appears.
    if (ANavigator && !ANavigator->isHidden()) {
        ANavigator->SetInfoText(SGridInfoText);
        for (int i = 0; i < GridNavigatorButtonCount; ++i)
            if (QToolButton* b = ANavigator->Button(i); b && !b->isHidden())
                b->setToolTip(GridNavigatorButtonHint(i));
    }
}

IPtr<IHbProcess> GridCreateCopyProcess(TDBGridEh* AGrid, bool AWithHeader)
{
    // The process can outlive the grid. The pointer then turns null, the copy does nothing and the
    // condition returns false.
    QPointer<TDBGridEh> grid(AGrid);
    return IPtr<IHbProcess>(new THbProcessMethodExecutor(
        [grid, AWithHeader] {
            if (grid)
                QApplication::clipboard()->setText(CopyText(grid, AWithHeader));
        },
        [grid] {
            TDataSet* ds = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
            return ds && ds->Active() && ds->RecordCount() > 0;
        }));
}

IPtr<IHbProcess> ViewModelCreateCopySectionProcess()
{
    // The workbook is looked up when the process runs, not when it is created; without one nothing
    // happens.
    return IPtr<IHbProcess>(new THbProcessMethodExecutor([] {
        if (IPtr<IDocumentWorkbookVM> vm = CurrentWorkbook())
            vm->DataCopySection();
    }));
}

IPtr<IHbProcess> ViewModelCreatePasteProcess()
{
    return IPtr<IHbProcess>(new THbProcessMethodExecutor([] {
        if (IPtr<IDocumentWorkbookVM> vm = CurrentWorkbook())
            vm->DataPaste();
    }));
}

// Creates the four clipboard actions and returns them all in table order. Only the two grid
// copies, marked InList, also enter the action list; section copy and paste are left to the
// caller, as GridContextMenuPrepare does with its menu.
QList<THbPermissionProcessIntfAction*> GridCopyPasteActionsCreate(TActionList* AActionList, TDBGridEh* AGrid)
{
    const struct {
        QString Caption, Hint;
        int Image;
        QString ShortCut;
        IPtr<IHbProcess> Process;
        bool InList;
    } defs[] = {
        {QStringLiteral("Kopiuj"), QStringLiteral("Skopiowanie do schowka zaznaczonych komórek"), 0,
         QStringLiteral("Ctrl+C"), GridCreateCopyProcess(AGrid, true), true},
        {QStringLiteral("Kopiuj bez nagłówka"),
         QStringLiteral("Skopiowanie do schowka zaznaczonych komórek bez opisów z nagłówków kolumn"), -1, QString(),
         GridCreateCopyProcess(AGrid, false), true},
        {QStringLiteral("Kopiuj bieżącą sekcję"), QStringLiteral("Kopiowanie do schowka danych tabeli."), 34,
         QStringLiteral("Shift+Alt+C"), ViewModelCreateCopySectionProcess(), false},
        {QStringLiteral("Wklej"), QStringLiteral("Wklejenie danych ze schowka do tabeli."), 41,
         QStringLiteral("Ctrl+V"), ViewModelCreatePasteProcess(), false},
    };
    QList<THbPermissionProcessIntfAction*> result;
    for (const auto& d : defs) {
        auto* a = new THbPermissionProcessIntfAction(AActionList);
        a->setText(d.Caption);
        a->setToolTip(d.Hint);
        a->setStatusTip(d.Hint);
        a->setProperty("ImageIndex", d.Image);
        // The copy without titles has no shortcut, and its action is left without one.
        if (!d.ShortCut.isEmpty())
            a->setShortcut(QKeySequence(d.ShortCut));
        a->SetProcess(d.Process);
        if (d.InList && AActionList)
            AActionList->AddAction(a);
        result << a;
    }
    return result;
}

// ---------------------------------------------------------------- columns and labels

void GridColumnRecNoPrepare(TColumnEh* AColumn, int AExtraWidth)
{
    if (!AColumn)
        return;
    AColumn->TitleCaption = QStringLiteral("Lp.");
    // An extra width of 10 gives 40 pixels. Auto fit is switched off below so that the grid does
    // not stretch or shrink it.
    AColumn->Width = 30 + AExtraWidth;
    AColumn->AutoFitColWidth = false;
    AColumn->Alignment = taRightJustify;
}

void GridColumnsWidthPrepare(const QList<TColumnEh*>& AColumns, const QString& ASampleText, const QFont& AFont)
{
    // One width serves all the columns: the sample's width in the given font plus 5, so 60 pixels
    // of text give 65.
    const int width = QFontMetrics(AFont).horizontalAdvance(ASampleText) + 5;
    for (TColumnEh* c : AColumns) {
        c->Width = width;
        c->AutoFitColWidth = false;
    }
}

// With AAll, visible columns without a field add an empty string, so the list has one entry per
// visible column; otherwise they are left out.
QStringList GridViewVisibleFieldNames(TDBGridEh* AGrid, bool AAll)
{
    QStringList names;
    if (!AGrid)
        return names;
    for (int i = 0; i < AGrid->Columns().Count(); ++i) {
        TColumnEh* c = AGrid->Columns().Items(i);
        if (c->Visible && (AAll || !c->FieldName.isEmpty()))
            names << c->FieldName;
    }
    return names;
}

TColumnEh* GridViewColumnByFieldName(TDBGridEh* AGrid, const QString& AFieldName)
{
    // An empty name is turned away first, or it would match the first column that has no field.
    if (!AGrid || AFieldName.isEmpty())
        return nullptr;
    for (int i = 0; i < AGrid->Columns().Count(); ++i)
        if (AGrid->Columns().Items(i)->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return AGrid->Columns().Items(i);
    return nullptr;
}

std::function<void(int ARow, const QString& AFieldName)> GridViewSetCurrentItemProc(TDBGridEh* AGrid)
{
    // The returned function may be kept longer than the grid; it then does nothing.
    QPointer<TDBGridEh> grid(AGrid);
    return [grid](int ARow, const QString& AFieldName) {
        if (!grid)
            return;
        grid->Selection().Clear();
        TDataSet* ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
        // Rows count from 1 here: row 5 is the first row moved by 4. Zero or less keeps the
        // current row, while the column is still set.
        if (ARow > 0 && ds && ds->Active()) {
            ds->First();
            ds->MoveBy(ARow - 1);
        }
        // An unknown or empty field name leaves the selected column as it is.
        if (TColumnEh* c = GridViewColumnByFieldName(grid, AFieldName))
            grid->SetSelectedIndex(c->Index());
    };
}

void GridViewSectionColumnsSet(TDBGridEh* AGrid, const IPtr<IDocumentSectionEditVM>& AViewModel, bool AWithFocused)
{
    if (!AGrid || !AViewModel)
        return;
    QStringList names;
    for (int i = 0; i < AGrid->Columns().Count(); ++i) {
        TColumnEh* c = AGrid->Columns().Items(i);
        // Each entry pairs field and title, as in "QTY=Quantity". Hidden columns and those without
        // a field are not passed on.
        if (c->Visible && !c->FieldName.isEmpty())
            names << c->FieldName + u'=' + c->DisplayTitle();
    }
    AViewModel->SetValueNames(names);
    TDataSet* ds = AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    // The focused column is reported only on request and only when the dataset has a row to focus.
    if (AWithFocused && ds && ds->Active() && !ds->IsEmpty())
        if (TColumnEh* c = AGrid->SelectedColumn())
            AViewModel->SetCurrentValueName(c->FieldName);
}

void GridViewFocusedRecordChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TDBGridEh* AGrid)
{
    if (!AViewModel)
        return;
    TDataSet* ds = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    // Passes the record number counted from 1, with 0 for no current row. GridViewCopyItemsDown,
    // by contrast, hands over a row counted from 0.
    AViewModel->SetCurrentRow(ds && ds->Active() && !ds->IsEmpty() ? std::max(ds->RecNo(), 0) : 0);
}

void GridViewFocusedItemChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TColumnEh* AColumn)
{
    if (AViewModel && AColumn)
        AViewModel->SetCurrentValueName(AColumn->FieldName);
}

namespace {

// The label at most ALimit wide (no limit at 0 or below); the full text as
// hint exactly when it does not show whole (a shown hint is a tool tip: the
// label remembers the rule applies).
void FitLabel(QLabel* ALabel, int ALimit)
{
    // A text of 98 pixels needs 100. With a limit of 80 the label becomes 80 wide and counts as
    // cut; with 150 it becomes 100 and does not.
    const int text = ALabel->fontMetrics().horizontalAdvance(ALabel->text()) + 2;
    const int width = ALimit > 0 ? std::min(text, ALimit) : text;
    const bool cut = width < text;
    // A hint that differs from the text is left alone. The property is needed because the hint is
    // emptied while the text fits, and the comparison alone would fail on the next call.
    if (ALabel->toolTip() == ALabel->text() || ALabel->property("HintIsText").toBool()) {
        ALabel->setProperty("HintIsText", true);
        ALabel->setToolTip(cut ? ALabel->text() : QString());
    }
    ALabel->resize(width, ALabel->height());
}

} // namespace

void LabelWidthFit(QLabel* ALabel, QWidget* AControl)
{
    if (!ALabel)
        return;
    int room = 0;
    // Positions compare only under one parent; otherwise room stays 0, which means no limit.
    // QRect::right() is one less than the true edge: a control at 100, 50 wide, gives 149 + 1, and
    // a label at 20 gets 130.
    if (AControl && AControl->parentWidget() == ALabel->parentWidget())
        room = AControl->geometry().right() + 1 - ALabel->x();
    FitLabel(ALabel, room);
}

void LabelsHintFromCaption(QWidget* AControl)
{
    if (!AControl)
        return;
    // Fills blank hints only. The hint then equals the text, which is what lets FitLabel manage it
    // later.
    for (QLabel* l : AControl->findChildren<QLabel*>())
        if (l->toolTip().trimmed().isEmpty())
            l->setToolTip(l->text());
}

// ---------------------------------------------------------------- state restorer

namespace {

// Saves the state before the controls of the data source react to a reload.
class TDataLinkBefore : public TDataLink {
public:
    std::function<void()> OnBefore;

protected:
    void DataEvent(TDataEvent event, intptr_t info) override
    {
        // The base class handles the event first. Events other than the three below are passed on
        // without a save.
        TDataLink::DataEvent(event, info);
        if ((event == deDataSetChange || event == deDataSetScroll || event == deLayoutChange) && OnBefore)
            OnBefore();
    }
};

} // namespace

TGridViewStateRestorer::TGridViewStateRestorer(IGridViewRows* AViewData) : FViewData(AViewData) {}

TGridViewStateRestorer::~TGridViewStateRestorer()
{
    Release();
}

// Ties the restorer to one data source, dropping any former tie first. A save counted by the link
// is matched later by a restore in the change event, so expanded rows come back after the reload.
void TGridViewStateRestorer::DataSourceSetDataSet(TDataSource* ADataSource, TDataSet* ADataSet)
{
    Release();
    FDataSource = ADataSource;
    auto before = std::make_unique<TDataLinkBefore>();
    before->OnBefore = [this] {
        Save();
        // Counted apart from FStateSaved, so that the change event undoes only the link's saves
        // and not those made by direct calls to Save.
        ++FLinkSaves;
    };
    before->SetDataSource(ADataSource);
    FFreeObjects.push_back(std::move(before));
    // after every link: the data source's change event, chained
    FPreviousDataChange = ADataSource->OnDataChange;
    ADataSource->OnDataChange = [this](TDataSource* sender, TField* field) {
        // The earlier handler runs first, and the rows are expanded after it has finished.
        if (FPreviousDataChange)
            FPreviousDataChange(sender, field);
        // Several events may precede one change event. After two of them from a fresh start, the
        // first Restore only lowers the depth from 2 to 1, and the second expands the rows.
        while (FLinkSaves > 0) {
            --FLinkSaves;
            Restore();
        }
    };
    // Set last, so that the events it raises already pass through the link and the handler.
    ADataSource->SetDataSet(ADataSet);
}

void TGridViewStateRestorer::Release()
{
    // the data source's change event as it was, while the source lives (its
    // end detaches the link)
    if (FDataSource && !FFreeObjects.empty() && FFreeObjects.front()->DataSource() == FDataSource)
        FDataSource->OnDataChange = FPreviousDataChange;
    // The links go only after the test above, which reads the data source from the first of them.
    FFreeObjects.clear();
    FPreviousDataChange = nullptr;
    FDataSource = nullptr;
    FLinkSaves = 0;
}

void TGridViewStateRestorer::Save()
{
    // Only the outermost save records the rows. An inner one might find them already collapsed by
    // the reload, so it just raises the depth.
    if (FStateSaved == 0 && FViewData) {
        FExpanded.clear();
        for (int i = 0; i < FViewData->RowCount(); ++i)
            if (FViewData->RowExpanded(i))
                FExpanded.insert(i, FViewData->RowActiveDetail(i));
    }
    ++FStateSaved;
}

void TGridViewStateRestorer::Restore()
{
    // Acts on the last open save only. Rows are remembered by index: if 2 and 7 were expanded and
    // 5 rows remain, only 2 is expanded again.
    if (FStateSaved == 1 && FViewData) {
        for (auto it = FExpanded.cbegin(); it != FExpanded.cend(); ++it)
            if (it.key() < FViewData->RowCount())
                FViewData->RowExpand(it.key(), it.value());
        FExpanded.clear();
    }
    // A Restore without a Save changes nothing, and the depth does not go below zero.
    if (FStateSaved > 0)
        --FStateSaved;
}

// ---------------------------------------------------------------- editable cells

namespace {

QIcon ClearGlyph()
{
    return QIcon(QStringLiteral(":/documentui/dbeditclear.svg"));
}

// Calls its function whenever the watched widget is resized.
class TResizeFollower : public QObject {
public:
    // The follower is a child of the watched widget and goes with it. Installing it as event
    // filter is left to the caller.
    TResizeFollower(QObject* AWatched, std::function<void()> AOnResize) : QObject(AWatched), FOnResize(std::move(AOnResize)) {}
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            FOnResize();
        // The event is not consumed, so the widget still handles its own resize.
        return false;
    }

private:
    std::function<void()> FOnResize;
};

} // namespace

bool GridColumnEditable(const TColumnEh* AColumn)
{
    // Calculated and lookup fields are excluded even when they are not marked read-only.
    return AColumn && AColumn->Visible && AColumn->Field && !AColumn->Field->ReadOnly() &&
           !AColumn->Field->Calculated() && !AColumn->Field->Lookup();
}

TColumnEh* GridViewFindEditableColumn(TDBGridEh* AGrid, int AIndex)
{
    if (!AGrid)
        return nullptr;
    // The search includes AIndex itself, takes a negative index as 0, and does not wrap round at
    // the last column.
    for (int i = std::max(0, AIndex); i < AGrid->Columns().Count(); ++i)
        if (GridColumnEditable(AGrid->Columns().Items(i)))
            return AGrid->Columns().Items(i);
    return nullptr;
}

TColumnEh* GridViewNextEditableColumn(TDBGridEh* AGrid)
{
    return AGrid ? GridViewFindEditableColumn(AGrid, AGrid->SelectedIndex() + 1) : nullptr;
}

// Tells whether ARow is the row now being inserted and its given field is still null. Rows count
// from 0, so with three stored records the new row is 3. An unknown field gives false.
bool GridRecordIsLastNewEmpty(TDBGridEh* AGrid, int ARow, const QString& AFieldName)
{
    TDataSet* ds = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    // the row being inserted follows the stored rows
    if (!ds || !ds->Active() || ds->State() != dsInsert || ARow != ds->RecordCount() || AGrid->RecordRow(ARow) >= 0)
        return false;
    TField* f = ds->FindField(AFieldName);
    return f && f->IsNull();
}

void GridViewEnsureFocusedRecord(TDBGridEh* AGrid, int ARecordIndex)
{
    TDataSet* ds = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    // a row being edited or inserted is the focused one: moving would post it
    if (!ds || !ds->Active() || ds->State() != dsBrowse || ds->IsEmpty() || ds->RecNo() > 0)
        return;
    ds->First();
    // Reached only when no record is current. The index counts from 0 and is held within the
    // table: 9 in a table of 4 rows becomes 3, the last row.
    ds->MoveBy(std::clamp(ARecordIndex, 0, ds->RecordCount() - 1));
}

// Copies values down through the view-model's process and then reloads the dataset. False means
// that nothing was there to copy, no process was given, or the process declined; the reload is
// then skipped.
bool GridViewCopyItemsDown(TDBGridEh* AGrid, const IPtr<IDocumentDataSetEditVM>& AViewModel)
{
    TDataSet* ds = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    if (!ds || !AViewModel || !ds->Active() || ds->IsEmpty())
        return false;
    // A pending edit is posted first, so that the process works with the stored values of the row.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    QStringList names;
    const QList<TColumnEh*>& selected = AGrid->Selection().Columns();
    // A selection of two or more columns is used as it is; otherwise the focused column alone
    // counts. Columns without a field are skipped, and an empty list ends the call.
    if (selected.size() >= 2) {
        for (TColumnEh* c : selected)
            if (!c->FieldName.isEmpty())
                names << c->FieldName;
    } else if (TColumnEh* c = AGrid->SelectedColumn()) {
        if (!c->FieldName.isEmpty())
            names << c->FieldName;
    }
    if (names.isEmpty())
        return false;
    IPtr<IDocumentCopyItemsDownProcess> process = AViewModel->CopyItemsDownProcess();
    if (!process)
        return false;
    // rows from 0, as the view-model counts them
    const int row = ds->RecNo() - 1;
    if (!process->Execute(AViewModel, names, row))
        return false;
    // The reload may move the cursor or leave fewer rows. With 8 kept and 5 rows left, the move is
    // min(8, 5) - 1 = 4, to the last row.
    const int keep = ds->RecNo();
    ds->Refresh();
    if (keep > 0 && !ds->IsEmpty()) {
        ds->First();
        ds->MoveBy(std::min(keep, ds->RecordCount()) - 1);
    }
    return true;
}

// ---------------------------------------------------------------- context menu and keyboard

QList<THbPermissionProcessIntfAction*> GridContextMenuPrepare(TDBGridEh* AGrid, TActionList* AActionList,
                                                              QMenu* APopupMenu)
{
    // The actions are created and returned even without a menu. A QMenu does not take ownership of
    // actions added this way.
    const QList<THbPermissionProcessIntfAction*> actions = GridCopyPasteActionsCreate(AActionList, AGrid);
    if (APopupMenu && !actions.isEmpty()) {
        APopupMenu->addSeparator();
        for (THbPermissionProcessIntfAction* a : actions)
            APopupMenu->addAction(a);
    }
    return actions;
}

void GridItemEditPrepare(TGridItemEditCache& ACache, const TColumnEh* AColumn, QWidget* AEditor,
                         const QStringList& AForeignFieldNames, const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    if (!AColumn || !AKeyboard)
        return;
    // The keyboard is switched on every call, before the cache is read, because each column may
    // want another layout.
    const bool foreign = AForeignFieldNames.contains(AColumn->FieldName, Qt::CaseInsensitive);
    AKeyboard->ChangeKeyboardAuto(foreign ? AKeyboard->DefaultForeign() : kbPolish);
    // A stored null also counts as found: a column for which nothing was prepared is not tried
    // again.
    if (const auto it = ACache.constFind(AColumn); it != ACache.constEnd()) {
        if (*it)
            (*it)->Refresh();
        return;
    }
    if (!AEditor)
        return;
    IPtr<IQDEditControlsPrepareContextMenuFactory> factory =
        ServiceLocator::TryGetService<IQDEditControlsPrepareContextMenuFactory>();
    // Returns without a cache entry, as for a missing editor, so the next call for the column
    // tries again.
    if (!factory)
        return;
    IPtr<IHbRefreshable> prepared = factory->Produce(AKeyboard)->Prepare(QList<QWidget*>{AEditor});
    if (prepared)
        prepared->Refresh();
    ACache.insert(AColumn, prepared);
}

// ---------------------------------------------------------------- labels, editors, forms

void LabelsWidthFit(QWidget* AContainer)
{
    if (!AContainer)
        return;
    for (QLabel* label : AContainer->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        // A label is limited by the control it is the buddy of, or else by the container. A limit
        // of 0 is skipped because FitLabel would take it as no limit.
        const int limit = buddy ? buddy->width() : AContainer->width();
        if (limit > 0)
            FitLabel(label, limit);
    }
}

void CurrencyEditRangeSet(TcxCurrencyEdit* AEdit, double AMaxValue, double AMinValue, bool AWithLength)
{
    if (!AEdit)
        return;
    // The maximum comes before the minimum, here and in this function's own parameters.
    AEdit->SetRange(AMaxValue, AMinValue);
    // The length is that of the maximum's whole part: 999.99 is cut to 999 and gives 3.
    if (AWithLength)
        AEdit->setMaxLength(int(QString::number(qint64(std::trunc(AMaxValue))).size()));
}

void EditValidateInfoSet(TEditValidateInfo& AInfo, int AKind, const QString& AText)
{
    // Kind 0 leaves AInfo as it was, so an earlier result stays. Kind 1 is a warning, and any
    // other value an error.
    if (AKind == 0)
        return;
    AInfo.Kind = AKind == 1 ? TEditValidateInfo::vkWarning : TEditValidateInfo::vkError;
    AInfo.Text = AText;
}

void FormParentMenuAndStyleSet(QObject* AForm, QAction* AMenuItem, const TDocumentCellStyle& AStyle)
{
    // Both interfaces are optional and tested apart; a form with neither is left as it is.
    if (!AForm)
        return;
    // forms implement the interfaces beside their widget class: no counted
    // reference is taken to a widget its parent owns
    if (auto* menu = dynamic_cast<IParentMenuSupport*>(AForm))
        menu->Add(AMenuItem);
    if (auto* table = dynamic_cast<ITableForm*>(AForm))
        table->SetContentStyle(AStyle);
}

void LayoutGroupControlsNotify(QWidget* AGroup)
{
    if (!AGroup)
        return;
    // Goes through all levels below the group, but not the group itself. Widgets without the
    // interface are passed over.
    for (QWidget* w : AGroup->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<IDataView*>(w))
            view->DataLoaded();
}

void EditButtonClearGlyphLoad(TcxButtonEdit* AEdit, int AIndex)
{
    if (AEdit && AIndex >= 0 && AIndex < AEdit->ButtonCount())
        AEdit->Button(AIndex)->setIcon(ClearGlyph());
}

void ExpandGlyphsAssign(TcxButtonEdit* AEdit)
{
    if (!AEdit)
        return;
    const QIcon expand = AEdit->style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, nullptr, AEdit);
    for (int i = 0; i < AEdit->ButtonCount(); ++i)
        AEdit->Button(i)->setIcon(expand);
}

// Puts a clear button inside the combo and returns it, or null without a combo. The button is a
// child of the combo, which deletes it.
QToolButton* LookupComboBoxButtonsPrepare(TcxCustomLookupComboBox* ACombo,
                                          std::function<void(QObject* sender, int buttonIndex)> AOnClick)
{
    if (!ACombo)
        return nullptr;
    auto* clear = new QToolButton(ACombo);
    clear->setObjectName(QStringLiteral("ClearButton"));
    clear->setIcon(ClearGlyph());
    clear->setAutoRaise(true);
    clear->setCursor(Qt::ArrowCursor);
    clear->setFocusPolicy(Qt::NoFocus);
    // inside the combo, left of its drop-down arrow
    QStyleOptionComboBox opt;
    opt.initFrom(ACombo);
    const QRect arrow = ACombo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, ACombo);
    // Six pixels less than the combo's preferred height, but at least 16: a height of 24 gives 18.
    const int side = std::max(16, ACombo->sizeHint().height() - 6);
    clear->resize(side, side);
    const auto place = [ACombo, clear, arrow] {
        // The arrow is measured once and only its width is used later, or 18 without a valid one.
        // A combo 200 wide with an arrow of 20 and a button of 18 puts the button at 200 - 20 - 18
        // - 1 = 161.
        const int right = arrow.isValid() ? ACombo->width() - arrow.width() : ACombo->width() - 18;
        clear->move(right - clear->width() - 1, (ACombo->height() - clear->height()) / 2);
    };
    place();
    // No layout holds the button, so it must be placed again after each resize.
    ACombo->installEventFilter(new TResizeFollower(ACombo, place));
    QObject::connect(clear, &QToolButton::clicked, ACombo, [ACombo, AOnClick] {
        // Cleared before the callback, which is therefore called after the value was set to null.
        // The button index passed is always 0.
        ACombo->SetEditValue(Variant::Null());
        if (AOnClick)
            AOnClick(ACombo, 0);
    });
    // A child added to a parent already on screen stays hidden until it is shown.
    clear->show();
    return clear;
}
