/*
 * Shows a transport route as a banded grid, one row per section, with an editor picked per cell.
 * The view-model makes the data set; the delegate asks the form for an editor, whose buttons lead
 * to BorderPointSelect, FrighterButtonClick or TariffSet, and these let the view-model and its
 * helpers fill the current row. Editor actions and the handling of a new row wait for the next
 * turn of the event loop, since they may close the editor or open a modal list. ViewOptionsUpdate
 * works out what the current row permits.
 */
#include "enote/cim/widgets/uELPCIMUI.Route.h"

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/widgets/uELPUI.BoundForm.h"
#include "framework/ui/HbForwardingDelegate.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UiTypes.h"

#include "framework/ui/cxEdits.h"
#include "framework/ui/cxLookupComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These names serve both as column names of the grid and as field names in the view-model's data
// set, so a change here has to match the fields that CreateDataSet makes.
const QString SBorderCountry = QStringLiteral("BorderPointAdministrationIn");
const QString SBorderCode = QStringLiteral("BorderPointCode");
const QString SBorderName = QStringLiteral("BorderPointName");
const QString SFrighter = QStringLiteral("AgreementAnotherCarrierName");
const QString SSubcontractor = QStringLiteral("AgreementSubcontractorName");
const QString SInvoiced = QStringLiteral("AgreementInvoicedName");
const QString STariff = QStringLiteral("AgreementTariffNumber");
const QString STrade = QStringLiteral("AgreementTradeAgreement");
// room of one button in a cell editor
constexpr int CellButtonWidth = 20;

// Case is ignored, so a caller's spelling such as agreementtariffnumber still meets the rule for
// its column.
bool Same(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// Gives nullptr when no notepad service is registered. BorderPointSelect and FrighterButtonClick
// then take it that nothing was picked and write no fields.
THbNotepad* Notepad(const QString& AId)
{
    IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>();
    return notepads ? notepads->GetNotatnik(AId) : nullptr;
}

} // namespace

// The tariffs' drop-down: the list opens through its drop-down button only
// (a list dropped down any other way, say on the cell's activation, closes
// at once); a clear button beside it.
class TELPTariffComboBox : public TcxCustomLookupComboBox {
public:
    using TcxCustomLookupComboBox::TcxCustomLookupComboBox;
    // The drop-down button (button 2): marks the combo and drops the list down.
    void DropDownButtonClick()
    {
        // The mark has to be set before the call, because showPopup reads it to tell this click
        // from an opening asked for by something else.
        FMarked = true;
        showPopup();
    }
    void showPopup() override
    {
        // The exchange reads the mark and clears it in one step, so one button click is good for
        // one opening; a later unmarked call finds false and does nothing.
        const bool marked = std::exchange(FMarked, false);
        if (marked)
            TcxCustomLookupComboBox::showPopup();
    }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style is asked which part lies under the mouse, since the place and width of the
        // arrow depend on the platform style.
        const QStyle::SubControl hit = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, AEvent->pos(), this);
        if (AEvent->button() == Qt::LeftButton && hit == QStyle::SC_ComboBoxArrow) {
            AEvent->accept();
            DropDownButtonClick();
            return;
        }
        // A press elsewhere on the combo is accepted and dropped. It does not reach the base
        // handler, which in a plain QComboBox opens the list.
        AEvent->accept();
    }

private:
    bool FMarked = false;
};

// The route grid's cell editors, chosen per row: read-only text, the
// border point's and the carriers' button edits, the tariffs' drop-down;
// the grid's own editor for the texts typed.
class TELPRouteDelegate : public THbForwardingDelegate {
public:
    TELPRouteDelegate(QAbstractItemDelegate* AInner, TfELPCIMRouteSections* AForm)
        : THbForwardingDelegate(AInner, AForm), FForm(AForm)
    {
    }
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The order decides: the form's own editor comes first, then a column that is not typed
        // gets no editor, and the rest falls to the grid's delegate. "Nazwa" of the border point,
        // for example, gets nullptr here, fails CellTyped below and so cannot be opened.
        if (QWidget* own = FForm->CellEditorCreate(AIndex.row(), AIndex.column(), AParent))
            return own;
        if (!FForm->CellTyped(AIndex.column()))
            return nullptr;
        return THbForwardingDelegate::createEditor(AParent, AOption, AIndex);
    }
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        // The tariffs' combo took its value from the data set in TariffComboCreate. Loading it
        // again could fire OnEditValueChanged, which is assigned by then.
        if (!qobject_cast<QComboBox*>(AEditor))
            THbForwardingDelegate::setEditorData(AEditor, AIndex);
    }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        // the lists' choices reach the row when made; a read-only text writes nothing
        if (qobject_cast<QComboBox*>(AEditor))
            return;
        if (auto* line = qobject_cast<QLineEdit*>(AEditor); line && line->isReadOnly())
            return;
        THbForwardingDelegate::setModelData(AEditor, AModel, AIndex);
    }

private:
    TfELPCIMRouteSections* FForm;
};

TfELPCIMRouteSections::TfELPCIMRouteSections(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fELPCIMRouteSections"));
    setWindowTitle(SELPCIMRouteCaption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    gtbvSections = new TDBGridEh(this);
    gtbvSections->setObjectName(QStringLiteral("gtbvSections"));
    box->addWidget(gtbvSections);
    Bands = new TDBGridEhBands(gtbvSections);
    const int border = Bands->Add(QStringLiteral("Przejścia graniczne"));
    const int carriers = Bands->Add(QStringLiteral("Przewoźnicy"));
    const int agreements = Bands->Add(QStringLiteral("Umowy"));
    struct TColumnDef {
        const char* Caption;
        QString Field;
        int Band;
        int Width;
    };
    // The order of this table is the order on screen, and so also the path of the selection when a
    // choice moves it to the next editable column.
    const TColumnDef defs[] = {
        {"Lp.", QString(), border, 30},
        {"Kraj", SBorderCountry, border, 36},
        {"Kod", SBorderCode, border, 60},
        {"Nazwa", SBorderName, border, 140},
        {"Kolejny", SFrighter, carriers, 120},
        {"Podwykonawca", SSubcontractor, carriers, 120},
        {"Fakturujący", SInvoiced, carriers, 120},
        {"Taryfa", STariff, agreements, 70},
        {"Handlowa", STrade, agreements, 120},
        {"Rozliczeniowa", QStringLiteral("AgreementClearingAgreement"), agreements, 110},
        {"Inne warunki handlowe", QStringLiteral("AgreementDirekt"), agreements, 140},
    };
    for (const TColumnDef& d : defs) {
        TColumnEh* c = gtbvSections->Columns().Add();
        c->TitleCaption = QString::fromUtf8(d.Caption);
        c->FieldName = d.Field;
        // An empty field name marks "Lp.", which shows the record number instead of data;
        // CellTyped refuses an editor for the same reason.
        c->ShowRecNo = d.Field.isEmpty();
        c->Width = d.Width;
        c->Persistent = true;
        // "Lp.", "Kraj", "Kod" and "Taryfa" keep their widths
        c->AutoFitColWidth = !(d.Field.isEmpty() || d.Field == SBorderCountry || d.Field == SBorderCode || d.Field == STariff);
        Bands->SetColumnBand(c, d.Band);
        // The look is worked out per cell while drawing, so it can differ by row: in "Kolejny" the
        // first row gets the read-only style and later rows the ordinary one.
        c->OnGetCellParams = [this](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
            const int row = gtbvSections->DrawRow();
            if (row < 0)
                return;
            const TDocumentCellStyle& style =
                CellReadOnly(row, AColumn->FieldName) ? styleTableContentReadOnly : styleTableContent;
            // The mask drops the alpha byte that QColor::rgb puts on top: the fallback grey gives
            // 0xFFF0F0F0, and 0xF0F0F0 is left. An invalid colour leaves the grid's own.
            if (style.Color.isValid())
                AParams.Background = TColor(style.Color.rgb() & 0xFFFFFF);
            if (style.TextColor.isValid())
                AParams.Font.Color = TColor(style.TextColor.rgb() & 0xFFFFFF);
            // "Handlowa" may show the tariff's name in place of the stored text, which the grid
            // cannot work out from the field alone.
            if (Same(AColumn->FieldName, STrade))
                AParams.Text = CellText(row, STrade);
        };
    }
    GridViewsPrepare(gtbvSections);
    // The settings service is optional. Without it the styles keep their defaults, and read-only
    // cells with no colour of their own get the grey set below.
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>()) {
        settings->PrepareStyle(styleTableContent, dkTableContent);
        settings->PrepareStyle(styleTableContentReadOnly, dkTableContentReadOnly);
    }
    if (!styleTableContentReadOnly.Color.isValid())
        styleTableContentReadOnly.Color = QColor(0xF0, 0xF0, 0xF0);
    const QFont font = styleTableContent.Font.family().isEmpty() ? gtbvSections->font() : styleTableContent.Font;
    // the code and the tariff as wide as their samples, the code with its button
    GridColumnsWidthPrepare({Column(SBorderCode)}, QStringLiteral("0000"), font);
    // The button's room is added to the measured text, so this has to follow the measuring: a
    // column of 40 pixels ends as 60. The tariff has two buttons and gets 40 pixels more.
    Column(SBorderCode)->Width += CellButtonWidth;
    GridColumnsWidthPrepare({Column(STariff)}, QStringLiteral("0000.00"), font);
    Column(STariff)->Width += 2 * CellButtonWidth;
    // One delegate serves the whole grid and tells the columns apart by index. It wraps the
    // delegate the grid has at this moment, so a grid delegate set later would not be used by it.
    auto* delegate = new TELPRouteDelegate(gtbvSections->itemDelegate(), this);
    for (int i = 0; i < gtbvSections->ColumnCount(); ++i)
        gtbvSections->setItemDelegateForColumn(i, delegate);
    FOwner = std::make_unique<TComponent>();
    // Both data sources belong to FOwner and are destroyed with it, so the grid has to let go of
    // dsData before that happens.
    dsData = new TDataSource(FOwner.get());
    dsTariffs = new TDataSource(FOwner.get());
    gtbvSections->SetDataSource(dsData);
}

bool TfELPCIMRouteSections::CellTyped(int ACol) const
{
    TColumnEh* c = gtbvSections->Column(ACol);
    // Row -1 stands for no particular row: the first-row rule of "Kolejny" does not match it, so
    // that column counts as typed here. Cells that differ by row are settled first, in
    // CellEditorCreate.
    return c && !c->FieldName.isEmpty() && !CellReadOnly(-1, c->FieldName);
}

QWidget* TfELPCIMRouteSections::CellEditorCreate(int ARow, int ACol, QWidget* AParent)
{
    TColumnEh* c = gtbvSections->Column(ACol);
    if (!c || !FViewModel || !FData)
        return nullptr;
    const QString field = c->FieldName;
    // The guarded pointer goes into the delayed calls, because the form may be destroyed between
    // the click and the next turn of the event loop.
    QPointer<TfELPCIMRouteSections> self(this);
    // a button's action runs once the click is over (it may close the editor)
    const auto later = [self](std::function<void(TfELPCIMRouteSections*)> AAction) {
        QTimer::singleShot(0, self, [self, AAction] {
            if (self)
                AAction(self);
        });
    };
    const auto buttonEdit = [AParent](const QString& AName, bool AWithClear) {
        auto* e = new TcxButtonEdit(AParent);
        e->setObjectName(AName);
        e->setFrame(false);
        e->setReadOnly(true);
        // The clear button is added first and so has index 0, the list button index 1;
        // FrighterButtonClick depends on this order. Without AWithClear the list button stands
        // alone at 0.
        if (AWithClear) {
            e->AddButton(QStringLiteral("Wyczyść"));
            EditButtonClearGlyphLoad(e, 0);
        }
        e->AddButton(QStringLiteral("…"));
        return e;
    };
    if (Same(field, SBorderCode)) {
        if (CellReadOnly(ARow, field))
            return ReadOnlyTextEdit(AParent);
        TcxButtonEdit* e = buttonEdit(QStringLiteral("cxEditBorderCodeItem"), false);
        e->OnButtonClick = [later, e](QObject*, int) {
            // The code is read now and passed by value, since the editor may be gone when the
            // delayed call runs.
            const QString code = e->text();
            later([code](TfELPCIMRouteSections* AForm) { AForm->BorderPointSelect(code); });
        };
        return e;
    }
    // This case must stand before the general carrier case below, or the first section's carrier
    // would get its buttons.
    if (Same(field, SFrighter) && ARow == 0)
        return ReadOnlyTextEdit(AParent);
    if (Same(field, SFrighter) || Same(field, SSubcontractor) || Same(field, SInvoiced)) {
        TcxButtonEdit* e = buttonEdit(Same(field, SFrighter) ? QStringLiteral("cxEditWithButtonsItem") : field, true);
        e->OnButtonClick = [later, field](QObject*, int AButton) {
            later([field, AButton](TfELPCIMRouteSections* AForm) { AForm->FrighterButtonClick(field, AButton); });
        };
        return e;
    }
    if (Same(field, STariff))
        return TariffComboCreate(AParent);
    return nullptr;
}

QLineEdit* TfELPCIMRouteSections::ReadOnlyTextEdit(QWidget* AParent)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QStringLiteral("cxEditTextItem"));
    e->setFrame(false);
    e->setReadOnly(true);
    return e;
}

TcxCustomLookupComboBox* TfELPCIMRouteSections::TariffComboCreate(QWidget* AParent)
{
    auto* combo = new TELPTariffComboBox(AParent);
    combo->setObjectName(QStringLiteral("lcbAgreementTariff"));
    combo->Properties().ListSource = dsTariffs;
    combo->Properties().KeyFieldNames = QStringLiteral("Kod");
    combo->Properties().ListFieldNames = QStringLiteral("Kod;Nazwa");
    combo->Properties().DropDownSizeable = true;
    combo->setMaxVisibleItems(12);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
    // The data set is null when SetViewModel could not fetch the tariffs; the combo then has no
    // rows and gives the reason in its tooltip.
    if (TDataSet* tariffs = dsTariffs->DataSet(); tariffs && !tariffs->Active())
        tariffs->Open();
    combo->RefreshList();
    combo->setToolTip(FTariffsError);
    // Measured once more, now that RefreshList has loaded the rows whose width counts.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
    const QString code = FData ? FData->FieldByName(STariff)->AsString() : QString();
    // The row's present tariff is set before OnEditValueChanged is assigned, so that opening the
    // editor does not write the same tariff back through TariffSet.
    combo->SetEditValue(code.isEmpty() ? Variant::Null() : Variant(code));
    QPointer<TfELPCIMRouteSections> self(this);
    combo->OnEditValueChanged = [self, combo](QObject*) {
        const Variant v = combo->EditValue();
        const QString code = v.IsClear() ? QString() : v.ToString();
        // TariffSet may post the row and so close this editor. The code is therefore copied, and
        // the work waits until the combo's own handler has returned.
        QTimer::singleShot(0, self, [self, code] {
            if (self)
                self->TariffSet(code);
        });
    };
    // button 1 clears, button 2 (the arrow) drops the list down
    LookupComboBoxButtonsPrepare(combo, nullptr);
    return combo;
}

TfELPCIMRouteSections::~TfELPCIMRouteSections()
{
    SetViewModel(nullptr);
    // FOwner is a member and is destroyed before the QWidget base deletes the child grid; without
    // this line the grid would still point at a destroyed data source.
    gtbvSections->SetDataSource(nullptr);
}

HRESULT TfELPCIMRouteSections::QueryInterface(const TGUID& iid, void** obj)
{
    // _AddRef and _Release count nothing here, so an interface obtained this way does not keep the
    // widget alive.
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMRouteSectionsEditVM>>(this, iid, obj);
}

TColumnEh* TfELPCIMRouteSections::Column(const QString& AFieldName) const
{
    return GridViewColumnByFieldName(gtbvSections, AFieldName);
}

void TfELPCIMRouteSections::FreeData()
{
    // The grid and both data sources let go before the delete, so that none of them is left
    // pointing at the freed data set. The tariffs are merely detached, since the view-model owns
    // them. The grid gets dsData back at the end, ready for the next data set.
    gtbvSections->SetDataSource(nullptr);
    dsData->SetDataSet(nullptr);
    dsTariffs->SetDataSet(nullptr);
    delete FData;
    FData = nullptr;
    gtbvSections->SetDataSource(dsData);
}

void TfELPCIMRouteSections::SetViewModel(const IPtr<IELPCIMRouteSectionsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    // The old section holds a procedure that works on this grid, so it is taken back while the old
    // view-model is still at hand.
    if (FViewModel && FViewModel->Section())
        FViewModel->Section()->SetCurrentItemProc(nullptr);
    // The old data set is deleted before FViewModel changes, while the view-model that made it is
    // still held.
    FreeData();
    FViewModel = AValue;
    if (!FViewModel) {
        ViewOptionsUpdate();
        return;
    }
    FData = FViewModel->CreateDataSet(nullptr);
    // The view-model may have put its own handler on the data set, so it is kept and called first
    // instead of being replaced.
    auto afterInsert = FData->AfterInsert;
    FData->AfterInsert = [this, afterInsert](TDataSet* ADataSet) {
        if (afterInsert)
            afterInsert(ADataSet);
        // the new row asks for its border point once the insert is done
        QPointer<TfELPCIMRouteSections> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->NewRow();
        });
    };
    auto afterScroll = FData->AfterScroll;
    FData->AfterScroll = [this, afterScroll](TDataSet* ADataSet) {
        // As with the insert, the view-model's handler goes first; RowEntered then judges the row
        // in the state it leaves.
        if (afterScroll)
            afterScroll(ADataSet);
        RowEntered();
    };
    dsData->SetDataSet(FData);
    // without the tariffs' dictionary the route still shows; the list stays
    // empty and says why
    FTariffsError.clear();
    try {
        dsTariffs->SetDataSet(FViewModel->Tariff());
    } catch (const Exception& e) {
        // dsTariffs keeps the null that FreeData gave it, and the message is kept for the combo's
        // tooltip.
        FTariffsError = e.Message();
    }
    if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section()) {
        section->SetCaption(windowTitle());
        GridViewSectionColumnsSet(gtbvSections, section, true);
        section->SetCurrentItemProc(GridViewSetCurrentItemProc(gtbvSections));
    }
    ViewOptionsUpdate();
}

void TfELPCIMRouteSections::RowEntered()
{
    // The permissions are brought up to date before the section hears of the new row, so whoever
    // reacts to that reads the values of this row.
    ViewOptionsUpdate();
    if (FViewModel && FViewModel->Section())
        GridViewFocusedRecordChanged(FViewModel->Section(), gtbvSections);
}

void TfELPCIMRouteSections::NewRow()
{
    // The call comes late, so the row may have been posted, cancelled or given its border point
    // meanwhile; then there is nothing left to ask.
    if (!FData || FData->State() != dsInsert || !FData->FieldByName(SBorderCode)->AsString().isEmpty())
        return;
    // After a choice the row stays in insert state with its code filled in. False means either
    // that the user gave up or that this row needs no point, and the lines below tell the two
    // apart.
    if (BorderPointSelect(QString()))
        return;
    // a section starting in the destination country needs no border point
    if (FViewModel && FViewModel->LastItemData(FData))
        FData->Post();
    else
        FData->Cancel();
    ViewOptionsUpdate();
}

// Must run after whatever moves the current row or changes its country, because the flags and the
// fields' read-only state describe the current row alone. Nothing may be appended after a section
// that starts in the destination country.
void TfELPCIMRouteSections::ViewOptionsUpdate()
{
    const bool last = FViewModel && FData && FViewModel->LastItemData(FData);
    FAppendAllowed = FViewModel && FData && !last;
    const int count = FData ? FData->RecordCount() : 0;
    // Deletion works from the end of the route: of three rows the third may go, the second may
    // not. With no rows the count test fails first.
    FDeleteAllowed = FData && count > 0 && FData->RecNo() == count;
    FFrighterEditable = FViewModel && FData && FViewModel->FrighterEditable(FData);
    if (FData) {
        if (TField* f = FData->FindField(SBorderCode))
            f->SetReadOnly(!FAppendAllowed);
        if (TField* f = FData->FindField(SFrighter))
            f->SetReadOnly(!FFrighterEditable);
        if (TField* f = FData->FindField(STrade))
            f->SetReadOnly(!(FViewModel && FViewModel->AgreementTradeEditable(FData)));
    }
    // The cells' backgrounds depend on the rules just worked out, so the visible part is painted
    // again.
    gtbvSections->viewport()->update();
}

QString TfELPCIMRouteSections::CellText(int ARow, const QString& AFieldName) const
{
    if (!FViewModel || !FData)
        return QString();
    const int col = gtbvSections->Columns().IndexOf(Column(AFieldName));
    const QString stored = col >= 0 ? gtbvSections->CellText(ARow, col) : QString();
    if (!Same(AFieldName, STrade))
        return stored;
    // a row with a tariff shows the tariff's name
    const bool editing = FData->State() != dsBrowse && FData->RecNo() - 1 == ARow;
    // RecNo counts from 1 and ARow from 0, so record 3 is row 2. For the row being edited the code
    // comes from the data set's current record, which already holds a tariff that has not been
    // posted.
    const QString code = editing ? FData->FieldByName(STariff)->AsString() : FViewModel->TariffCode(ARow);
    return code.isEmpty() ? stored : FViewModel->TariffName(code);
}

bool TfELPCIMRouteSections::CellReadOnly(int ARow, const QString& AFieldName) const
{
    if (Same(AFieldName, SBorderCountry) || Same(AFieldName, SBorderName))
        return true;
    // The route's first section has no other carrier to name; the later rows take one.
    if (Same(AFieldName, SFrighter))
        return ARow == 0;
    if (Same(AFieldName, SBorderCode))
        return FViewModel && FViewModel->LastItem(ARow);
    return false;
}

// Returns true once a point has been written to the row. A row starting in the destination
// country, a missing list and a cancelled dialog give false, and NewRow depends on that.
bool TfELPCIMRouteSections::BorderPointSelect(const QString& ACode)
{
    if (!FViewModel || !FData || FViewModel->LastItemData(FData))
        return false;
    THbNotepad* notepad = Notepad(QStringLiteral("nELPCIM_PrzejsciaGraniczne"));
    TDataSet* points = notepad ? notepad->GetDataSet() : nullptr;
    if (!points)
        return false;
    // The filter depends on the current row, so it is set anew before the list is shown.
    points->SetFilter(FViewModel->BorderPointsFilter(FData));
    points->SetFiltered(true);
    QString code = ACode;
    if (code.isEmpty()) {
        // With no code given, the list opens on the first point found whose "KodWe" is the
        // destination country. If there is none, the code stays empty.
        const QString destination = FViewModel->DestinationCountryNum();
        if (!destination.isEmpty()) {
            if (!points->Active())
                points->Open();
            if (points->Locate(QStringLiteral("KodWe"), Variant(destination), {}))
                code = points->FieldByName(QStringLiteral("Kod"))->AsString();
        }
    }
    if (notepad->ExecuteModal(Variant(code), QString(), QStringLiteral("Kod")) != mrOk)
        return false;
    FViewModel->ItemCodeSet(FData, points);
    ViewOptionsUpdate();
    // The selection goes on from "Kod" to the next column that can be edited, and the grid takes
    // back the focus that the modal list had.
    if (TColumnEh* next = GridViewFindEditableColumn(gtbvSections, gtbvSections->Columns().IndexOf(Column(SBorderCode))))
        gtbvSections->SetSelectedIndex(next->Index());
    gtbvSections->setFocus();
    return true;
}

void TfELPCIMRouteSections::FrighterButtonClick(const QString& AFieldName, int AButton)
{
    if (!FViewModel || !FData)
        return;
    // An unknown field name leaves target null, and the method ends below without touching the
    // row.
    IPtr<IELPDataSetClear> target;
    QString codeField;
    if (Same(AFieldName, SFrighter)) {
        if (!FFrighterEditable)
            return;
        target = FViewModel->FrighterData();
        codeField = QStringLiteral("AgreementAnotherCarrier");
    } else if (Same(AFieldName, SSubcontractor)) {
        target = FViewModel->FrighterSubcontractorData();
        codeField = QStringLiteral("AgreementSubcontractor");
    } else if (Same(AFieldName, SInvoiced)) {
        target = FViewModel->FrighterInvoicedData();
        codeField = QStringLiteral("AgreementInvoiced");
    }
    if (!target)
        return;
    // Index 0 is the clear button that CellEditorCreate adds first. Clearing posts too, but leaves
    // the selection where it is.
    if (AButton == 0) {
        target->Clear(FData);
        PostAtOnce();
        return;
    }
    THbNotepad* notepad = Notepad(QStringLiteral("nELPCIM_Przewoznicy"));
    if (!notepad || notepad->ExecuteModal(Variant(FData->FieldByName(codeField)->AsString()), QString(),
                                          QStringLiteral("Kod")) != mrOk)
        return;
    target->SetValues(FData, notepad->GetDataSet());
    PostAtOnce();
    if (TColumnEh* next = GridViewNextEditableColumn(gtbvSections))
        gtbvSections->SetSelectedIndex(next->Index());
}

void TfELPCIMRouteSections::TariffSet(const QString& ACode)
{
    if (!FViewModel || !FData)
        return;
    IPtr<IELPDataSetClear> tariff = FViewModel->TariffData();
    if (ACode.isEmpty()) {
        tariff->Clear(FData);
    } else if (TDataSet* tariffs = FViewModel->Tariff()) {
        if (!tariffs->Active())
            tariffs->Open();
        // A code that is not in the list changes nothing in the row; it is not written as typed.
        if (tariffs->Locate(QStringLiteral("Kod"), Variant(ACode), {}))
            tariff->SetValues(FData, tariffs);
    }
    PostAtOnce();
    ViewOptionsUpdate();
}

void TfELPCIMRouteSections::PostAtOnce()
{
    // An inserted row is left open on purpose of the state test: dsEdit alone is posted, while a
    // row in dsInsert waits for its own post or cancel.
    if (FData && FData->State() == dsEdit)
        FData->Post();
}
