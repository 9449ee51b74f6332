#include "enote/cim/widgets/uELPCIMUI.Route.h"

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/widgets/uELPUI.BoundForm.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/di/Container.h"
#include "platform/rtl/UiTypes.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString SBorderCountry = QStringLiteral("BorderPointAdministrationIn");
const QString SBorderCode = QStringLiteral("BorderPointCode");
const QString SBorderName = QStringLiteral("BorderPointName");
const QString SFrighter = QStringLiteral("AgreementAnotherCarrierName");
const QString SSubcontractor = QStringLiteral("AgreementSubcontractorName");
const QString SInvoiced = QStringLiteral("AgreementInvoicedName");
const QString STariff = QStringLiteral("AgreementTariffNumber");
const QString STrade = QStringLiteral("AgreementTradeAgreement");
const TColor SReadOnlyColor = clBtnFace;

bool Same(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

THbNotepad* Notepad(const QString& AId)
{
    IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>();
    return notepads ? notepads->GetNotatnik(AId) : nullptr;
}

} // namespace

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
        c->ShowRecNo = d.Field.isEmpty();
        c->Width = d.Width;
        c->Persistent = true;
        // "Lp.", "Kraj", "Kod" and "Taryfa" keep their widths
        c->AutoFitColWidth = !(d.Field.isEmpty() || d.Field == SBorderCountry || d.Field == SBorderCode || d.Field == STariff);
        Bands->SetColumnBand(c, d.Band);
        c->OnGetCellParams = [this](TColumnEh* AColumn, bool, TColCellParamsEh& AParams) {
            const int row = gtbvSections->DrawRow();
            if (row < 0)
                return;
            if (CellReadOnly(row, AColumn->FieldName))
                AParams.Background = SReadOnlyColor;
            if (Same(AColumn->FieldName, STrade))
                AParams.Text = CellText(row, STrade);
        };
    }
    GridViewsPrepare(gtbvSections);
    FOwner = std::make_unique<TComponent>();
    dsData = new TDataSource(FOwner.get());
    gtbvSections->SetDataSource(dsData);
}

TfELPCIMRouteSections::~TfELPCIMRouteSections()
{
    SetViewModel(nullptr);
    gtbvSections->SetDataSource(nullptr);
}

HRESULT TfELPCIMRouteSections::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IELPCIMRouteSectionsEditVM>>(this, iid, obj);
}

TColumnEh* TfELPCIMRouteSections::Column(const QString& AFieldName) const
{
    return GridViewColumnByFieldName(gtbvSections, AFieldName);
}

void TfELPCIMRouteSections::FreeData()
{
    gtbvSections->SetDataSource(nullptr);
    dsData->SetDataSet(nullptr);
    delete FData;
    FData = nullptr;
    gtbvSections->SetDataSource(dsData);
}

void TfELPCIMRouteSections::SetViewModel(const IPtr<IELPCIMRouteSectionsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    if (FViewModel && FViewModel->Section())
        FViewModel->Section()->SetCurrentItemProc(nullptr);
    FreeData();
    FViewModel = AValue;
    if (!FViewModel) {
        ViewOptionsUpdate();
        return;
    }
    FData = FViewModel->CreateDataSet(nullptr);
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
        if (afterScroll)
            afterScroll(ADataSet);
        RowEntered();
    };
    dsData->SetDataSet(FData);
    if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section()) {
        section->SetCaption(windowTitle());
        GridViewSectionColumnsSet(gtbvSections, section, true);
        section->SetCurrentItemProc(GridViewSetCurrentItemProc(gtbvSections));
    }
    ViewOptionsUpdate();
}

void TfELPCIMRouteSections::RowEntered()
{
    ViewOptionsUpdate();
    if (FViewModel && FViewModel->Section())
        GridViewFocusedRecordChanged(FViewModel->Section(), gtbvSections);
}

void TfELPCIMRouteSections::NewRow()
{
    if (!FData || FData->State() != dsInsert || !FData->FieldByName(SBorderCode)->AsString().isEmpty())
        return;
    if (BorderPointSelect(QString()))
        return;
    // a section starting in the destination country needs no border point
    if (FViewModel && FViewModel->LastItemData(FData))
        FData->Post();
    else
        FData->Cancel();
    ViewOptionsUpdate();
}

void TfELPCIMRouteSections::ViewOptionsUpdate()
{
    const bool last = FViewModel && FData && FViewModel->LastItemData(FData);
    FAppendAllowed = FViewModel && FData && !last;
    const int count = FData ? FData->RecordCount() : 0;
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
    const QString code = editing ? FData->FieldByName(STariff)->AsString() : FViewModel->TariffCode(ARow);
    return code.isEmpty() ? stored : FViewModel->TariffName(code);
}

bool TfELPCIMRouteSections::CellReadOnly(int ARow, const QString& AFieldName) const
{
    if (Same(AFieldName, SBorderCountry) || Same(AFieldName, SBorderName))
        return true;
    if (Same(AFieldName, SFrighter))
        return ARow == 0;
    if (Same(AFieldName, SBorderCode))
        return FViewModel && FViewModel->LastItem(ARow);
    return false;
}

bool TfELPCIMRouteSections::BorderPointSelect(const QString& ACode)
{
    if (!FViewModel || !FData || FViewModel->LastItemData(FData))
        return false;
    THbNotepad* notepad = Notepad(QStringLiteral("nELPCIM_PrzejsciaGraniczne"));
    TDataSet* points = notepad ? notepad->GetDataSet() : nullptr;
    if (!points)
        return false;
    points->SetFilter(FViewModel->BorderPointsFilter(FData));
    points->SetFiltered(true);
    QString code = ACode;
    if (code.isEmpty()) {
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
    if (TColumnEh* next = GridViewFindEditableColumn(gtbvSections, gtbvSections->Columns().IndexOf(Column(SBorderCode))))
        gtbvSections->SetSelectedIndex(next->Index());
    gtbvSections->setFocus();
    return true;
}

void TfELPCIMRouteSections::FrighterButtonClick(const QString& AFieldName, int AButton)
{
    if (!FViewModel || !FData)
        return;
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
    if (AButton == 0) {
        target->Clear(FData);
        return;
    }
    THbNotepad* notepad = Notepad(QStringLiteral("nELPCIM_Przewoznicy"));
    if (!notepad || notepad->ExecuteModal(Variant(FData->FieldByName(codeField)->AsString()), QString(),
                                          QStringLiteral("Kod")) != mrOk)
        return;
    target->SetValues(FData, notepad->GetDataSet());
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
        if (tariffs->Locate(QStringLiteral("Kod"), Variant(ACode), {}))
            tariff->SetValues(FData, tariffs);
    }
    ViewOptionsUpdate();
}
