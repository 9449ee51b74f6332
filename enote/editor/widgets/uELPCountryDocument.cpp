#include "enote/editor/widgets/uELPCountryDocument.h"
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "enote/editor/widgets/uELPCountryParties.h"
#include "enote/editor/widgets/uELPCountryStatements.h"
#include "enote/editor/widgets/uELPShipment.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"
#include "framework/HbBoundObject.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SDivideToPagesKey = QStringLiteral("actDivideToPages_Checked");
const QString SPropertiesSection = QStringLiteral("Properties");

QScrollArea* ScrollBoxOf(QWidget* AForm)
{
    for (QWidget* w = AForm->parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QScrollArea*>(w))
            return box;
    return nullptr;
}

} // namespace

TflcDocument::TflcDocument(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("flcDocument"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    lcLayoutControl = new TDocumentLayoutControl(QStringLiteral("lcLayoutControl_Root"), this);
    lcLayoutControl->setObjectName(QStringLiteral("lcLayoutControl"));
    lcLayoutControl->SetKind(QStringLiteral("ELPCountry"));
    box->addWidget(lcLayoutControl);
    TDocumentLayoutGroup* root = lcLayoutControl->Root();
    root->SetHidden(true);
    root->SetBorder(false);
    lgrLayoutControl = root->AddGroup(QStringLiteral("lgrLayoutControl"), QStringLiteral("List"));
    lgrLayoutControl->SetHidden(true);
    lgrLayoutControl->SetBorder(false);
    lgrLayoutControl->SetFill(true);
    lgrStations = lgrLayoutControl->AddGroup(QStringLiteral("lgrStations"), SELPCountryStationsCaption);
    lgrStations->SetItemSize(45);
    lgrLayoutControl->AddSplitter(QStringLiteral("lsStations"));
    lgrGroup2 = lgrLayoutControl->AddGroup(QStringLiteral("lgrGroup2"), QStringLiteral("Przesyłka, nadawca, odbiorca"));
    lgrGroup2->SetDirection(ldHorizontal);
    lgrGroup2->SetItemSize(189);
    lgrGroup3 = lgrGroup2->AddGroup(QStringLiteral("lgrGroup3"), QString());
    lgrGroup3->SetHidden(true);
    lgrGroup3->SetBorder(false);
    lgrGroup3->SetItemSize(300);
    lgrShipment = lgrGroup3->AddGroup(QStringLiteral("lgrShipment"), SELPShipmentCaption);
    lgrShipment->SetItemSize(54);
    lgrShipment->SetShowExpandButton(false);
    lgrConsignor = lgrGroup3->AddGroup(QStringLiteral("lgrConsignor"), SELPCountryConsignorCaption);
    lgrConsignor->SetFill(true);
    lgrConsignor->SetShowExpandButton(false);
    lgrGroup2->AddSplitter(QStringLiteral("lsGroup3"));
    lgrConsignee = lgrGroup2->AddGroup(QStringLiteral("lgrConsignee"), SELPCountryConsigneeCaption);
    lgrConsignee->SetFill(true);
    lgrConsignee->SetShowExpandButton(false);
    lgrConsignee->AddButton(QStringLiteral("Zwiń przesyłkę, nadawcę i odbiorcę"), DocumentLayoutExpandGlyph());
    lgrLayoutControl->AddSplitter(QStringLiteral("lsGroup2"));
    lgrCommodity = lgrLayoutControl->AddGroup(QStringLiteral("lgrCommodity"), SELPCountryCommodityCaption);
    lgrCommodity->SetItemSize(92);
    lgrLayoutControl->AddSplitter(QStringLiteral("lsCommodity"));
    lgrWagons = lgrLayoutControl->AddGroup(QStringLiteral("lgrWagons"), QStringLiteral("12.-14. Wagony"));
    lgrWagons->SetItemSize(268);
    lgrWagons->AddButton(QStringLiteral("Włączenie podziału formularza na zakładki - wydzielenie tabeli wagonów na osobnej zakładce."),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    lsWagons = lgrLayoutControl->AddSplitter(QStringLiteral("lsWagons"));
    lgrFooterGroup = lgrLayoutControl->AddGroup(
        QStringLiteral("lgrFooterGroup"),
        QStringLiteral("21. Oświadczenia nadawcy, Dokumenty załączone; 17. Płatnik; 27. Oświadczenia nie wiążące przewoźnika; Pliki załączone"));
    lgrFooterGroup->SetDirection(ldHorizontal);
    lgrFooterGroup->SetItemSize(226);
    lgrStatements = lgrFooterGroup->AddGroup(QStringLiteral("lgrStatements"), SELPCountryStatementsCaption);
    lgrStatements->SetShowExpandButton(false);
    lgrFooterGroup->AddSplitter(QStringLiteral("lsStatements"));
    lgrGroup5 = lgrFooterGroup->AddGroup(QStringLiteral("lgrGroup5"), QString());
    lgrGroup5->SetHidden(true);
    lgrGroup5->SetBorder(false);
    lgrGroup5->SetItemSize(289);
    lgrPayer = lgrGroup5->AddGroup(QStringLiteral("lgrPayer"), SELPCountryPayerCaption);
    lgrPayer->SetItemSize(102);
    lgrPayer->SetShowExpandButton(false);
    lgrGroup5->AddSplitter(QStringLiteral("lsPayer"));
    lgrStatementNotApplicable =
        lgrGroup5->AddGroup(QStringLiteral("lgrStatementNotApplicable"), SELPCountryStatementsNotApplicableCaption);
    lgrStatementNotApplicable->SetFill(true);
    lgrStatementNotApplicable->SetShowExpandButton(false);
    lgrFooterGroup->AddSplitter(QStringLiteral("lsGroup5"));
    lgrAttachments = lgrFooterGroup->AddGroup(QStringLiteral("lgrAttachments"), QString());
    lgrAttachments->SetHidden(true);
    lgrAttachments->SetBorder(false);
    lgrAttachments->SetFill(true);
    lgrAttachmentDocs = lgrAttachments->AddGroup(QStringLiteral("lgrAttachmentDocs"), SELPCountryAttachmentsCaption);
    lgrAttachmentDocs->SetFill(true);
    lgrAttachmentDocs->SetShowExpandButton(false);
    lgrAttachmentDocs->AddButton(QStringLiteral("Zwiń stopkę dokumentu"), DocumentLayoutExpandGlyph());
    lgrAttachments->AddSplitter(QStringLiteral("lsAttachmentDocs"));
    lgrAttachmentFiles = lgrAttachments->AddGroup(QStringLiteral("lgrAttachmentFiles"), SELPAttachmentsFilesCaption);
    lgrAttachmentFiles->SetItemSize(110);
    lgrAttachmentFiles->SetShowExpandButton(false);
    lgrLayoutControl->AddSplitter(QStringLiteral("lsFooterGroup"));
    RowSetExpanded(lgrGroup2, true);
    RowSetExpanded(lgrFooterGroup, true);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    actDivideToPages = new QAction(QStringLiteral("Podział na zakładki"), this);
    actDivideToPages->setObjectName(QStringLiteral("actDivideToPages"));
    actDivideToPages->setCheckable(true);
    pmMenu->addAction(actDivideToPages);
    pmMenu->addSeparator();
    PrepareDocumentSectionsActions(this, pmMenu, this);
    connect(actDivideToPages, &QAction::triggered, this, [this](bool AChecked) { DivideToPages(AChecked); });
    lcLayoutControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lcLayoutControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmMenu->popup(lcLayoutControl->mapToGlobal(APos)); });

    connect(lcLayoutControl, &TDocumentLayoutControl::CaptionClicked, this, [this](TDocumentLayoutGroup* g) {
        if (g == lgrShipment)
            RowToggle(lgrGroup2);
        else if (g == lgrStatements)
            RowToggle(lgrFooterGroup);
        else if (g == lgrGroup2 || g == lgrFooterGroup)
            RowSetExpanded(g, !g->Expanded());
        else if (g == lgrStations || g == lgrCommodity || g == lgrWagons)
            g->SetExpanded(!g->Expanded());
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::ButtonClicked, this, [this](TDocumentLayoutGroup* g, int i) {
        if (i != 0)
            return;
        if (g == lgrConsignee)
            RowToggle(lgrGroup2);
        else if (g == lgrAttachmentDocs)
            RowToggle(lgrFooterGroup);
        else if (g == lgrWagons)
            actDivideToPages->trigger();
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::ExpandButtonClicked, this, [this](TDocumentLayoutGroup* g) {
        if ((g == lgrGroup2 || g == lgrFooterGroup) && g->Expanded())
            RowSetExpanded(g, true);
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::Resized, this, [this] { ThirdsApply(); });
    lcLayoutControl->OnSaveProperties = [this](TCustomIniFile& AIni) {
        AIni.WriteBool(SPropertiesSection, SDivideToPagesKey, actDivideToPages->isChecked());
    };
    lcLayoutControl->OnRestoreProperties = [this](const TCustomIniFile& AIni) {
        // the check mark only: the arrangement itself is restored
        actDivideToPages->setChecked(AIni.ReadBool(SPropertiesSection, SDivideToPagesKey, false));
    };
}

TflcDocument::~TflcDocument()
{
    if (FRepaintSource && FWagonsRepaint)
        static_cast<THbBoundObject*>(FRepaintSource)->Notifier()->Detach(FWagonsRepaint.get());
    // the forms let go of the note before its view-model goes
    fWagons->SetViewModel(nullptr);
    fStatements->SetViewModel(nullptr);
    fStatementsNotApplicable->SetViewModel(nullptr);
    fAttachments->SetViewModel(nullptr);
    fAttachmentsFiles->SetViewModel(nullptr);
    fPayer->SetViewModel(nullptr);
    fCommodity->SetViewModel(nullptr);
    fStations->SetViewModel(nullptr);
    fConsignor->SetViewModel(nullptr);
    fConsignee->SetViewModel(nullptr);
    fShipment->SetViewModel(nullptr);
}

HRESULT TflcDocument::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IEditableDocumentView::IID || iid == IInterface::IID)
        p = static_cast<IEditableDocumentView*>(this);
    else if (iid == IHbMVVMView<IELPCountryEditVM>::IID)
        p = static_cast<IHbMVVMView<IELPCountryEditVM>*>(this);
    else if (iid == IHbMVVMView<IDocumentEditVM>::IID)
        p = static_cast<IHbMVVMView<IDocumentEditVM>*>(&FEditView);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

void TflcDocument::SetViewModel(const IPtr<IELPCountryEditVM>& AValue) { FViewModel = AValue; }

IPtr<IDocumentEditVM> TflcDocument::GetDocumentViewModel()
{
    IPtr<IDocumentEditVM> edit;
    if (FViewModel)
        Supports<IDocumentEditVM>(FViewModel, &edit);
    return edit;
}

void TflcDocument::RowSetExpanded(TDocumentLayoutGroup* ARow, bool AValue)
{
    ARow->SetExpanded(AValue);
    ARow->SetHidden(AValue);
    ARow->SetBorder(!AValue);
}

void TflcDocument::DataLoaded()
{
    for (TDocumentLayoutGroup* g : lcLayoutControl->Groups())
        for (QWidget* w : g->Items()) {
            IPtr<IDataView> view;
            if (auto* intf = dynamic_cast<IInterface*>(w); intf && Supports<IDataView>(intf, &view))
                view->DataLoaded();
        }
}

void TflcDocument::SectionsCollapse()
{
    lgrStations->SetExpanded(false);
    RowSetExpanded(lgrGroup2, false);
    lgrCommodity->SetExpanded(false);
    lgrWagons->SetExpanded(false);
    RowSetExpanded(lgrFooterGroup, false);
}

void TflcDocument::SectionsExpand()
{
    lgrStations->SetExpanded(true);
    RowSetExpanded(lgrGroup2, true);
    lgrCommodity->SetExpanded(true);
    lgrWagons->SetExpanded(true);
    RowSetExpanded(lgrFooterGroup, true);
}

void TflcDocument::ThirdsApply()
{
    // the footer in thirds and the upper row in halves of the actual width
    const int w = lcLayoutControl->width();
    auto after = [](TDocumentLayoutGroup* g) {
        TDocumentLayoutGroup* parent = g->ParentGroup();
        const int i = parent ? parent->IndexOf(g) : -1;
        QWidget* next = parent && i >= 0 ? parent->Items().value(i + 1) : nullptr;
        return next ? next->width() : 0;
    };
    lgrStatements->SetItemSize(std::max(w / 3 - after(lgrStatements), 50));
    lgrGroup5->SetItemSize(std::max(w / 3 - after(lgrGroup5), 50));
    // the shipment's fields and the consignor's never narrower than they need
    lgrGroup3->SetItemSize(std::max({w / 2 - after(lgrGroup3), 50, lgrGroup3->minimumSizeHint().width()}));
}

void TflcDocument::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    ThirdsApply();
}

void TflcDocument::WagonsHeightInTabs()
{
    QScrollArea* box = ScrollBoxOf(this);
    if (!box || !fWagons)
        return;
    box->verticalScrollBar()->setValue(0);
    lgrWagons->SetItemSize(std::max(box->viewport()->height() - fWagons->mapTo(this, QPoint(0, 0)).y() - 5, 100));
}

void TflcDocument::DivideToPages(bool AChecked)
{
    setUpdatesEnabled(false);
    TDocumentLayoutGroup* root = lcLayoutControl->Root();
    if (AChecked) {
        if (!FWagonTabGroup) {
            root->SetDirection(ldTabbed);
            FWagonTabGroup = lcLayoutControl->CreateGroup(QStringLiteral("lgrWagonTab"), lgrWagons->Caption(), root);
            lgrWagons->SetExpanded(true);
            FWagonTabGroup->MoveItem(lgrWagons, 0);
            FWagonTabGroup->MoveItem(lsWagons, 1);
            lsWagons->setVisible(false);
            lgrWagons->SetBorder(false);
            lgrWagons->SetFill(true);
            DocumentLayoutSetItemVisible(lgrWagons, true);
            fWagons->setFocus();
            WagonsHeightInTabs();
        }
    } else {
        TDocumentLayoutGroup* tab = FWagonTabGroup ? FWagonTabGroup : lgrWagons->ParentGroup();
        if (tab && tab != lgrLayoutControl) {
            lgrWagons->SetFill(false);
            lgrWagons->SetBorder(true);
            lgrLayoutControl->MoveItem(lgrWagons, lgrLayoutControl->IndexOf(lgrCommodity) + 2);
            lgrLayoutControl->MoveItem(lsWagons, lgrLayoutControl->IndexOf(lgrWagons) + 1);
            lsWagons->setVisible(true);
            lcLayoutControl->FreeGroup(tab);
        }
        FWagonTabGroup = nullptr;
        root->SetDirection(ldVertical);
    }
    root->Relayout();
    setUpdatesEnabled(true);
}

void TflcDocument::ViewChanged()
{
    if (actDivideToPages->isChecked() && ScrollBoxOf(this) && fWagons)
        lgrWagons->SetItemSize(
            std::max(ScrollBoxOf(this)->viewport()->height() - fWagons->mapTo(this, QPoint(0, 0)).y() - 5, 100));
}

void TflcDocument::ViewRestore(const QString& AFileName)
{
    lcLayoutControl->RestoreFromFile(AFileName);
    // a restored tab arrangement is the tab mode
    if (lgrWagons->ParentGroup() != lgrLayoutControl && lgrWagons->ParentGroup() != nullptr)
        FWagonTabGroup = lgrWagons->ParentGroup();
}

void TflcDocument::ViewSave(const QString& AFileName) { lcLayoutControl->SaveToFile(AFileName); }

// ================================================================ factory

TELPCountryDocumentViewFactory::TELPCountryDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory)
    : FEditKeyboardFactory(AEditKeyboardFactory)
{
}

TflcDocument* TELPCountryDocumentViewFactory::CreateLayout(QWidget* AOwner, const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    auto* layout = new TflcDocument(AOwner);
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>())
        settings->PrepareStyle(layout->styleTableContent, dkTableContent);
    IPtr<IELPCountryEditVM> vm = ServiceLocator::GetService<IELPCountryEditVM>();
    layout->SetViewModel(vm);
    IPtr<IQDEditControlsPrepareContextMenu> preparator;
    if (IPtr<IQDEditControlsPrepareContextMenuFactory> f = ServiceLocator::TryGetService<IQDEditControlsPrepareContextMenuFactory>())
        preparator = f->Produce(AKeyboard);
    auto scale = [AOwner](QWidget* AForm) {
        AForm->setAutoFillBackground(false);
        IPtr<IScalableControl> scalable;
        if (auto* intf = dynamic_cast<IInterface*>(AOwner); intf && Supports<IScalableControl>(intf, &scalable))
            scalable->Scale(AForm);
    };
    auto menuAndStyle = [layout](QWidget* AForm, bool AStyle) {
        if (auto* menu = dynamic_cast<IParentMenuSupport*>(AForm))
            for (QAction* a : layout->pmMenu->actions())
                menu->Add(a);
        if (AStyle)
            if (auto* table = dynamic_cast<ITableForm*>(AForm))
                table->SetContentStyle(layout->styleTableContent);
    };
    auto place = [layout, scale](TDocumentLayoutGroup* AGroup, QWidget* AForm, bool AFill) {
        AGroup->SetCaption(AForm->windowTitle());
        scale(AForm);
        AGroup->AddWidget(AForm);
        DocumentLayoutSetItemFill(AForm, AFill);
        (void)layout;
    };
    IPtr<IELPDocumentWagonsEditVM> wagons;
    Supports<IELPDocumentWagonsEditVM>(vm, &wagons);
    IPtr<IELPDocumentEditVM> common;
    Supports<IELPDocumentEditVM>(vm, &common);

    // 1. the wagons
    layout->fWagons = new TfELPCountryWagonsGrid(layout);
    layout->fWagons->PrepareKeyboard(AKeyboard);
    place(layout->lgrWagons, layout->fWagons, true);
    menuAndStyle(layout->fWagons, false);
    layout->fWagons->SetViewModel(wagons ? wagons->Wagons() : nullptr);
    layout->FWagonsRepaint = layout->fWagons->CreateInvalidateNotified();
    // 2.-5. the grids of the footer
    layout->fStatements = new TfELPCountryStatements(layout);
    layout->fStatements->PrepareKeyboard(AKeyboard);
    place(layout->lgrStatements, layout->fStatements, true);
    menuAndStyle(layout->fStatements, true);
    layout->fStatements->SetViewModel(vm->Statements());
    layout->fStatementsNotApplicable = new TfELPCountryStatementsNotAplicable(layout);
    layout->fStatementsNotApplicable->PrepareKeyboard(AKeyboard);
    place(layout->lgrStatementNotApplicable, layout->fStatementsNotApplicable, true);
    menuAndStyle(layout->fStatementsNotApplicable, true);
    layout->fStatementsNotApplicable->SetViewModel(vm->StatementsNotApplicable());
    layout->fAttachments = new TfELPCountryAttachments(layout);
    layout->fAttachments->PrepareKeyboard(AKeyboard);
    place(layout->lgrAttachmentDocs, layout->fAttachments, true);
    menuAndStyle(layout->fAttachments, true);
    layout->fAttachments->SetViewModel(vm->Attachments());
    layout->fAttachmentsFiles = new TfELPAttachmentsFiles(layout);
    place(layout->lgrAttachmentFiles, layout->fAttachmentsFiles, true);
    menuAndStyle(layout->fAttachmentsFiles, true);
    layout->fAttachmentsFiles->SetViewModel(common ? common->AttachmentsFiles() : nullptr);
    // 6.-11. the forms of one object each
    layout->fPayer = new TfELPCountryPayer(layout);
    layout->fPayer->PrepareKeyboard(preparator);
    place(layout->lgrPayer, layout->fPayer, true);
    layout->lgrPayer->SetMinimumItemSize(layout->fPayer->sizeHint().height() + 24);
    layout->fPayer->SetViewModel(vm->Paying());
    layout->fCommodity = new TfELPCountryCommodity(layout);
    layout->fCommodity->PrepareKeyboard(preparator);
    place(layout->lgrCommodity, layout->fCommodity, false);
    layout->lgrCommodity->SetItemSize(std::max(92, layout->fCommodity->sizeHint().height() + 24));
    layout->fCommodity->SetViewModel(vm->Commodity());
    // the default commodity's NHM and name show in wagons without their own
    if (TELPCountryData* note = vm->EditData(); note && note->Commodity() && layout->FWagonsRepaint) {
        note->Commodity()->Notifier()->Attach(layout->FWagonsRepaint.get());
        layout->FRepaintSource = note->Commodity();
    }
    layout->fStations = new TfELPCountryStations(layout);
    layout->fStations->PrepareKeyboard(preparator);
    place(layout->lgrStations, layout->fStations, false);
    layout->lgrStations->SetMinimumItemSize(layout->fStations->sizeHint().height() + 24);
    layout->fStations->SetViewModel(vm->Stations());
    layout->fConsignor = new TfELPCountryConsignor(layout);
    layout->fConsignor->PrepareKeyboard(preparator);
    place(layout->lgrConsignor, layout->fConsignor, true);
    layout->fConsignor->SetViewModel(vm->Consignor());
    layout->fConsignee = new TfELPCountryConsignee(layout);
    layout->fConsignee->PrepareKeyboard(preparator);
    place(layout->lgrConsignee, layout->fConsignee, true);
    layout->fConsignee->SetViewModel(vm->Consignee());
    layout->fShipment = new TfELPShipment(layout);
    place(layout->lgrShipment, layout->fShipment, true);
    layout->lgrShipment->SetMinimumItemSize(layout->fShipment->sizeHint().height() + 24);
    layout->fShipment->SetViewModel(common ? common->Shipment() : nullptr);
    // the upper row as high as its taller column needs
    const int column = layout->fShipment->sizeHint().height() + layout->fConsignor->sizeHint().height() + 60;
    layout->lgrGroup2->SetItemSize(std::max({189, layout->fConsignee->sizeHint().height() + 30, column}));
    // several notes may be open at once
    layout->setObjectName(QString());
    return layout;
}

IPtr<IDocumentWorkbookView> TELPCountryDocumentViewFactory::Produce(QWidget*)
{
    // the main window takes the host as its tab
    auto* host = new TfDocumentEdit(nullptr);
    IPtr<IQDDocumentEditKeyboard> keyboard;
    if (FEditKeyboardFactory)
        keyboard = FEditKeyboardFactory->Produce(kbPolish, kmSystem);
    host->SetEditKeyboard(keyboard);
    TflcDocument* layout = CreateLayout(host, host->EditKeyboard());
    host->SetDocument(layout);
    host->SetViewStoreFileName(SELPCountryDocumentViewFileName);
    host->ViewConfigRestore();
    return host->View();
}
