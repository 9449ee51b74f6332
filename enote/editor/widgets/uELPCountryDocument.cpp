/*
 * Builds the domestic note's editing view and keeps its proportions as the window is resized. The
 * constructor makes only the empty frame of groups, splitters and folding rules; CreateLayout then
 * fills the groups with section forms and gives each its part of one edit view-model. Produce
 * wraps the result in a host window with a keyboard and the saved view settings. The wagons grid
 * also listens to the default commodity through a repaint listener, which the destructor must
 * detach before the forms let go of their view-models.
 */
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

TflcDocument::TflcDocument(QWidget* AParent)
    : TELPDocumentLayoutForm(QStringLiteral("flcDocument"), QStringLiteral("ELPCountry"), AParent)
{
    lgrStations = lgrLayoutControl->AddGroup(QStringLiteral("lgrStations"), SELPCountryStationsCaption);
    // The sizes given here are starting values. CreateLayout replaces those of the upper row and
    // the commodity from the forms' size hints, and LayoutResized replaces the widths of
    // lgrGroup3, lgrStatements and lgrGroup5.
    lgrStations->SetItemSize(45);
    lgrLayoutControl->AddSplitter(QStringLiteral("lsStations"));
    lgrGroup2 = lgrLayoutControl->AddGroup(QStringLiteral("lgrGroup2"), QStringLiteral("Przesyłka, nadawca, odbiorca"));
    lgrGroup2->SetDirection(ldHorizontal);
    lgrGroup2->SetItemSize(189);
    lgrGroup3 = lgrGroup2->AddGroup(QStringLiteral("lgrGroup3"), QString());
    // A group with no caption or border of its own: it only keeps the shipment and the consignor
    // together as the left column beside the consignee. lgrGroup5 and lgrAttachments serve the
    // footer row in the same way.
    lgrGroup3->SetHidden(true);
    lgrGroup3->SetBorder(false);
    lgrGroup3->SetItemSize(300);
    lgrShipment = lgrGroup3->AddGroup(QStringLiteral("lgrShipment"), SELPShipmentCaption);
    lgrShipment->SetItemSize(54);
    // Groups inside a shared row get no expand button, because such a row folds as a whole; the
    // toggles for that are joined at the end of the constructor.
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
    // Both shared rows start unfolded.
    RowSetExpanded(lgrGroup2, true);
    RowSetExpanded(lgrFooterGroup, true);

    // Stations, commodity and wagons are sections that stand alone; lgrGroup2 and lgrFooterGroup
    // are declared as rows because several sections share them.
    SectionDeclare(lgrStations);
    RowDeclare(lgrGroup2);
    SectionDeclare(lgrCommodity);
    SectionDeclare(lgrWagons);
    RowDeclare(lgrFooterGroup);
    // A row is folded from its members: by the caption of its first section, or by the button
    // added above to the consignee and to the attached documents. The second argument is the row
    // that folds, not the section that was clicked.
    RowToggleOnCaption(lgrShipment, lgrGroup2);
    RowToggleOnCaption(lgrStatements, lgrFooterGroup);
    RowToggleOnButton(lgrConsignee, lgrGroup2);
    RowToggleOnButton(lgrAttachmentDocs, lgrFooterGroup);
    WagonsDeclare(lgrWagons, lsWagons, lgrCommodity);
}

// The section forms are Qt children, so they are deleted by the base class only after this class's
// members, FViewModel among them, are gone. They are therefore emptied here, while the view-model
// is still held.
TflcDocument::~TflcDocument()
{
    // FRepaintSource is set only in CreateLayout, together with the Attach, so a non-null value
    // means there is one attachment to undo. It is stored as TObject but is always the note's
    // commodity, which makes the static_cast valid. The commodity may outlive this form, and would
    // otherwise go on notifying a listener that is gone.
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
    // The pointer is handed out without counting, since the lifetime is the widget's; a caller
    // must not keep it beyond the form. The cast picks the right base subobject, and other ids go
    // to the base class.
    if (iid == IHbMVVMView<IELPCountryEditVM>::IID) {
        *obj = static_cast<IHbMVVMView<IELPCountryEditVM>*>(this);
        return S_OK;
    }
    return TELPDocumentLayoutForm::QueryInterface(iid, obj);
}

void TflcDocument::SetViewModel(const IPtr<IELPCountryEditVM>& AValue) { FViewModel = AValue; }

IPtr<IDocumentEditVM> TflcDocument::GetDocumentViewModel() { return EditViewModelOf(FViewModel); }

void TflcDocument::LayoutResized()
{
    // The groups are null until the constructor has made them, so an earlier resize has nothing to
    // set.
    if (!lgrGroup3)
        return;
    const int w = lcLayoutControl->width();
    // WidthOfNext is taken off so that a column and what follows it fill their share together.
    // With a width of 1200 and 6 for the next item, both footer columns get 400 - 6 = 394 and the
    // attachments, set to fill, take the rest. At a width of 120 the result would be 34, so the
    // floor of 50 holds.
    lgrStatements->SetItemSize(std::max(w / 3 - WidthOfNext(lgrStatements), 50));
    lgrGroup5->SetItemSize(std::max(w / 3 - WidthOfNext(lgrGroup5), 50));
    // the shipment's fields and the consignor's never narrower than they need
    lgrGroup3->SetItemSize(std::max({w / 2 - WidthOfNext(lgrGroup3), 50, lgrGroup3->minimumSizeHint().width()}));
}

// ================================================================ factory

TELPCountryDocumentViewFactory::TELPCountryDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory)
    : FEditKeyboardFactory(AEditKeyboardFactory)
{
}

// Each section goes through the same steps: create the form as a child of the layout, give it the
// keyboard or menu support, place it in its group, then set its view-model. As a friend of the
// form, the factory writes its private repaint fields directly.
TflcDocument* TELPCountryDocumentViewFactory::CreateLayout(QWidget* AOwner, const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    auto* layout = new TflcDocument(AOwner);
    // Must come before the sections are made, because SectionStyle passes this style on to the
    // grids as they are placed.
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>())
        settings->PrepareStyle(layout->styleTableContent, dkTableContent);
    IPtr<IELPCountryEditVM> vm = ServiceLocator::GetService<IELPCountryEditVM>();
    layout->SetViewModel(vm);
    IPtr<IQDEditControlsPrepareContextMenu> preparator;
    // The grids take the keyboard itself, while the one-object forms take this context menu
    // preparator made from it. It stays null when the factory is not registered.
    if (IPtr<IQDEditControlsPrepareContextMenuFactory> f = ServiceLocator::TryGetService<IQDEditControlsPrepareContextMenuFactory>())
        preparator = f->Produce(AKeyboard);
    // AStyle is false for the wagons grid alone, which gets the shared menu but not the shared
    // table style.
    auto menuAndStyle = [layout](QWidget* AForm, bool AStyle) {
        layout->SectionMenu(AForm);
        if (AStyle)
            layout->SectionStyle(AForm);
    };
    auto place = [layout](TDocumentLayoutGroup* AGroup, QWidget* AForm, bool AFill) {
        layout->SectionPlace(AGroup, AForm, AFill);
    };
    IPtr<IELPDocumentWagonsEditVM> wagons;
    // The wagons, the attached files and the shipment are reached through other interfaces of the
    // same view-model. If one is not supported, its pointer stays null and the forms that depend
    // on it are given a null view-model.
    Supports<IELPDocumentWagonsEditVM>(vm, &wagons);
    IPtr<IELPDocumentEditVM> common;
    Supports<IELPDocumentEditVM>(vm, &common);

    // 1. the wagons
    layout->fWagons = new TfELPCountryWagonsGrid(layout);
    layout->fWagons->PrepareKeyboard(AKeyboard);
    place(layout->lgrWagons, layout->fWagons, true);
    menuAndStyle(layout->fWagons, false);
    layout->fWagons->SetViewModel(wagons ? wagons->Wagons() : nullptr);
    layout->SetWagonsForm(layout->fWagons);
    // The listener is made by the grid but held by the layout, so that the destructor can detach
    // it from the commodity.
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
    // The height follows the form but never drops below 92: a hint of 60 gives 84, so 92 is used,
    // while a hint of 80 gives 104.
    layout->lgrCommodity->SetItemSize(std::max(92, layout->fCommodity->sizeHint().height() + 24));
    layout->fCommodity->SetViewModel(vm->Commodity());
    // the default commodity's NHM and name show in wagons without their own
    if (TELPCountryData* note = vm->EditData(); note && note->Commodity() && layout->FWagonsRepaint) {
        // Attach receives a bare pointer, so FWagonsRepaint must keep the listener alive for as
        // long as it is attached. The source is remembered for the destructor; when there is no
        // note or no commodity it stays null and nothing is detached later.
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
    // The shipment comes from the common note interface, like the attached files, and not from the
    // domestic one.
    layout->fShipment->SetViewModel(common ? common->Shipment() : nullptr);
    // the upper row as high as its taller column needs
    const int column = layout->fShipment->sizeHint().height() + layout->fConsignor->sizeHint().height() + 60;
    // The left column is shipment plus consignor plus 60, the right one consignee plus 30, and 189
    // is the least. With hints of 50, 170 and 200 that is 280 against 230, so the row becomes 280
    // high.
    layout->lgrGroup2->SetItemSize(std::max({189, layout->fConsignee->sizeHint().height() + 30, column}));
    // several notes may be open at once
    layout->setObjectName(QString());
    return layout;
}

// The owner argument is not used: the host is made without a parent. The order matters: the host
// gets its keyboard before the layout is built from it, and the document and the settings file
// name are set before the saved view is restored.
IPtr<IDocumentWorkbookView> TELPCountryDocumentViewFactory::Produce(QWidget*)
{
    // the main window takes the host as its tab
    auto* host = new TfDocumentEdit(nullptr);
    IPtr<IQDDocumentEditKeyboard> keyboard;
    // Without a keyboard factory the host is given a null keyboard, and the sections get whatever
    // the host then reports as its own.
    if (FEditKeyboardFactory)
        keyboard = FEditKeyboardFactory->Produce(kbPolish, kmSystem);
    host->SetEditKeyboard(keyboard);
    TflcDocument* layout = CreateLayout(host, host->EditKeyboard());
    host->SetDocument(layout);
    host->SetViewStoreFileName(SELPCountryDocumentViewFileName);
    host->ViewConfigRestore();
    return host->View();
}
