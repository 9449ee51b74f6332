#include "documents/edit/widgets/uDocumentUI.GridUtils.h"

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
    explicit TLink(TDocumentGridNavigator* ANavigator) : FNavigator(ANavigator) {}
    void ActiveChanged() override { FNavigator->Refresh(); }
    void DataSetChanged() override { FNavigator->Refresh(); }
    void EditingChanged() override { FNavigator->Refresh(); }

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
    const QString glyphs[GridNavigatorButtonCount] = {
        QStringLiteral("|◀"), QStringLiteral("◀◀"), QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("▶▶"),
        QStringLiteral("▶|"), QStringLiteral("⊕"), QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("✎"),
        QStringLiteral("✓"), QStringLiteral("✗"), QStringLiteral("⟳"), QStringLiteral("☆"), QStringLiteral("★")};
    for (int i = 0; i < GridNavigatorButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("NavigatorButton%1").arg(i));
        b->setText(glyphs[i]);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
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
    if (FGrid && FGrid->DataSource())
        FLink->SetDataSource(FGrid->DataSource());
    Refresh();
}

TDocumentGridNavigator::~TDocumentGridNavigator() = default;

void TDocumentGridNavigator::SetInfoText(const QString& AText)
{
    FInfoText = AText;
    FInfo->setVisible(!AText.isEmpty());
    Refresh();
}

void TDocumentGridNavigator::Click(int AIndex)
{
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
        FBookmark = ds->GetBookmark();
        FHasBookmark = true;
        break;
    case nbGotoBookmark:
        if (FHasBookmark && ds->BookmarkValid(FBookmark))
            ds->GotoBookmark(FBookmark);
        break;
    default: break;
    }
    Refresh();
}

void TDocumentGridNavigator::Refresh()
{
    TDataSet* ds = FLink->DataSource() ? FLink->DataSource()->DataSet() : nullptr;
    const bool active = ds && ds->Active();
    const bool editing = active && (ds->State() == dsEdit || ds->State() == dsInsert);
    const bool browse = active && !editing;
    const int count = active ? ds->RecordCount() : 0;
    const int recNo = active ? std::max(ds->RecNo(), 0) : 0;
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
    TNoDataLabel(TDBGridEh* AGrid) : QLabel(SGridNoData, AGrid->viewport()), FGrid(AGrid)
    {
        setObjectName(QStringLiteral("NoDataText"));
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::Text));
        setPalette(p);
        AGrid->viewport()->installEventFilter(this);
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
        setVisible(!ds || !ds->Active() || ds->IsEmpty());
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
    QPointer<TDBGridEh> FGrid;
    TLink FLink;
};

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
    if (rows.isEmpty())
        rows << ds->GetBookmark();
    const TBookmark keep = ds->GetBookmark();
    ds->DisableControls();
    for (const TBookmark& b : rows) {
        ds->GotoBookmark(b);
        QStringList cells;
        for (TColumnEh* c : columns)
            cells << (c->Field ? c->Field->DisplayText() : QString());
        lines << cells.join(u'\t');
    }
    ds->GotoBookmark(keep);
    ds->EnableControls();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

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
    AGrid->SetOptions(AGrid->Options() + TDBGridOptions{dgIndicator});
    if (!AGrid->viewport()->findChild<TNoDataLabel*>(QString(), Qt::FindDirectChildrenOnly))
        new TNoDataLabel(AGrid);
    if (ANavigator && !ANavigator->isHidden()) {
        ANavigator->SetInfoText(SGridInfoText);
        for (int i = 0; i < GridNavigatorButtonCount; ++i)
            if (QToolButton* b = ANavigator->Button(i); b && !b->isHidden())
                b->setToolTip(GridNavigatorButtonHint(i));
    }
}

IPtr<IHbProcess> GridCreateCopyProcess(TDBGridEh* AGrid, bool AWithHeader)
{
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
    AColumn->Width = 30 + AExtraWidth;
    AColumn->AutoFitColWidth = false;
    AColumn->Alignment = taRightJustify;
}

void GridColumnsWidthPrepare(const QList<TColumnEh*>& AColumns, const QString& ASampleText, const QFont& AFont)
{
    const int width = QFontMetrics(AFont).horizontalAdvance(ASampleText) + 5;
    for (TColumnEh* c : AColumns) {
        c->Width = width;
        c->AutoFitColWidth = false;
    }
}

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
    if (!AGrid || AFieldName.isEmpty())
        return nullptr;
    for (int i = 0; i < AGrid->Columns().Count(); ++i)
        if (AGrid->Columns().Items(i)->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return AGrid->Columns().Items(i);
    return nullptr;
}

std::function<void(int ARow, const QString& AFieldName)> GridViewSetCurrentItemProc(TDBGridEh* AGrid)
{
    QPointer<TDBGridEh> grid(AGrid);
    return [grid](int ARow, const QString& AFieldName) {
        if (!grid)
            return;
        grid->Selection().Clear();
        TDataSet* ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
        if (ARow > 0 && ds && ds->Active()) {
            ds->First();
            ds->MoveBy(ARow - 1);
        }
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
        if (c->Visible && !c->FieldName.isEmpty())
            names << c->FieldName + u'=' + c->DisplayTitle();
    }
    AViewModel->SetValueNames(names);
    TDataSet* ds = AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    if (AWithFocused && ds && ds->Active() && !ds->IsEmpty())
        if (TColumnEh* c = AGrid->SelectedColumn())
            AViewModel->SetCurrentValueName(c->FieldName);
}

void GridViewFocusedRecordChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TDBGridEh* AGrid)
{
    if (!AViewModel)
        return;
    TDataSet* ds = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    AViewModel->SetCurrentRow(ds && ds->Active() && !ds->IsEmpty() ? std::max(ds->RecNo(), 0) : 0);
}

void GridViewFocusedItemChanged(const IPtr<IDocumentSectionEditVM>& AViewModel, TColumnEh* AColumn)
{
    if (AViewModel && AColumn)
        AViewModel->SetCurrentValueName(AColumn->FieldName);
}

void LabelWidthFit(QLabel* ALabel, QWidget* AControl)
{
    if (!ALabel)
        return;
    const int text = ALabel->fontMetrics().horizontalAdvance(ALabel->text()) + 2;
    int width = text;
    if (AControl && AControl->parentWidget() == ALabel->parentWidget()) {
        const int room = AControl->geometry().right() + 1 - ALabel->x();
        if (room > 0)
            width = std::min(text, room);
    }
    const bool cut = width < text;
    // the full text as hint exactly when it does not show whole
    // (a shown hint is a tool tip: the label remembers the rule applies)
    if (ALabel->toolTip() == ALabel->text() || ALabel->property("HintIsText").toBool()) {
        ALabel->setProperty("HintIsText", true);
        ALabel->setToolTip(cut ? ALabel->text() : QString());
    }
    ALabel->resize(width, ALabel->height());
}

void LabelsHintFromCaption(QWidget* AControl)
{
    if (!AControl)
        return;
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

void TGridViewStateRestorer::DataSourceSetDataSet(TDataSource* ADataSource, TDataSet* ADataSet)
{
    Release();
    FDataSource = ADataSource;
    auto before = std::make_unique<TDataLinkBefore>();
    before->OnBefore = [this] {
        Save();
        ++FLinkSaves;
    };
    before->SetDataSource(ADataSource);
    FFreeObjects.push_back(std::move(before));
    // after every link: the data source's change event, chained
    FPreviousDataChange = ADataSource->OnDataChange;
    ADataSource->OnDataChange = [this](TDataSource* sender, TField* field) {
        if (FPreviousDataChange)
            FPreviousDataChange(sender, field);
        while (FLinkSaves > 0) {
            --FLinkSaves;
            Restore();
        }
    };
    ADataSource->SetDataSet(ADataSet);
}

void TGridViewStateRestorer::Release()
{
    // the data source's change event as it was, while the source lives (its
    // end detaches the link)
    if (FDataSource && !FFreeObjects.empty() && FFreeObjects.front()->DataSource() == FDataSource)
        FDataSource->OnDataChange = FPreviousDataChange;
    FFreeObjects.clear();
    FPreviousDataChange = nullptr;
    FDataSource = nullptr;
    FLinkSaves = 0;
}

void TGridViewStateRestorer::Save()
{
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
    if (FStateSaved == 1 && FViewData) {
        for (auto it = FExpanded.cbegin(); it != FExpanded.cend(); ++it)
            if (it.key() < FViewData->RowCount())
                FViewData->RowExpand(it.key(), it.value());
        FExpanded.clear();
    }
    if (FStateSaved > 0)
        --FStateSaved;
}
