/*
 * Builds the CIM note's editor view in two stages. The form's constructor lays out an empty tree
 * of rows, columns, sections and splitters; CreateLayout then fetches a note view-model from the
 * service locator, creates the section forms, places each in its group and hands it its part of
 * that view-model. Heights start as constants and are raised once the forms can report their size
 * hints, while column widths follow the control's width in LayoutResized. Produce puts the
 * finished layout into an editor host, and the registration at the end offers the factory under
 * the CIM document type. The wagons grid also listens to the default commodity, a link the
 * destructor undoes first.
 */
#include "enote/cim/widgets/uELPCIMDocument.h"
#include "enote/cim/widgets/uELPCIMUI.Lists.h"
#include "enote/cim/widgets/uELPCIMUI.Route.h"
#include "enote/cim/widgets/uELPCIMUI.Sections.h"
#include "enote/cim/widgets/ufELPCIMWagonsGrid.h"
#include "enote/cim/vm/uELPCIM.Factories.h"
#include "enote/cim/vm/uELPCIMVM.Processes.h"
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "enote/editor/widgets/uELPShipment.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "framework/HbBoundObject.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/di/Container.h"
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

const QString SWagonsButtonHint =
    QStringLiteral("Włączenie podziału formularza na zakładki - wydzielenie tabeli wagonów na osobnej zakładce.");
const QString SFooterCaption = QStringLiteral(
    "7. Oświadczenia nadawcy; 8. Powołanie się nadawcy; 9. Dokumenty załączone; 15. Oświadczenia nie wiążące "
    "przewoźnika; 16. Przyjęcie; 20. Opłacanie należności; 26.- 28. Zabezpieczenia finansowe; Pliki załączone");
// These replace the "język obcy" titles of the shared foreign-language forms, because in this note
// the foreign language is German.
const QString SGermanName = QStringLiteral("nazwa w języku niemieckim");
const QString SGermanDescription = QStringLiteral("opis towaru w języku niemieckim");
const QString SGermanContent = QStringLiteral("Treść - język niemiecki");
const QString SGermanDocumentName = QStringLiteral("Nazwa dokumentu - język niemiecki");

// A helper column inside a horizontal row, without border or expand button, so that only the
// sections stacked in it stand out. AWidth is measured along the row and is a starting value for
// the columns that LayoutResized sizes again.
TDocumentLayoutGroup* Column(TDocumentLayoutGroup* AParent, const char* AName, int AWidth)
{
    TDocumentLayoutGroup* g = AParent->AddGroup(QString::fromLatin1(AName), QString());
    g->SetHidden(true);
    g->SetBorder(false);
    g->SetShowExpandButton(false);
    g->SetItemSize(AWidth);
    return g;
}

// A captioned group for one section form. ASize counts along the parent's direction: 300 is a
// width in the horizontal lgrGroup1, 54 a height in the column lgrGroup3. With the default 0 the
// group fills what its sized siblings leave, as lgrConsignor does under lgrShipment.
TDocumentLayoutGroup* Section(TDocumentLayoutGroup* AParent, const char* AName, const QString& ACaption, int ASize = 0)
{
    TDocumentLayoutGroup* g = AParent->AddGroup(QString::fromLatin1(AName), ACaption);
    g->SetShowExpandButton(false);
    if (ASize > 0)
        g->SetItemSize(ASize);
    else
        g->SetFill(true);
    return g;
}

} // namespace

// Makes groups and splitters only; the section form pointers stay null until CreateLayout fills
// them. The order of the Add calls is the order on screen, so a splitter has to be added between
// the two groups it separates. The declarations at the end need their groups to exist already.
TflcDocumentELPCIM::TflcDocumentELPCIM(QWidget* AParent)
    : TELPDocumentLayoutForm(QStringLiteral("flcDocumentELPCIM"), QStringLiteral("ELPCIM"), AParent)
{
    TDocumentLayoutGroup* list = lgrLayoutControl;
    // 1. the kind of shipment and the stations
    lgrGroup1 = list->AddGroup(QStringLiteral("lgrGroup1"), QStringLiteral("Przesyłka CIM, Relacja"));
    lgrGroup1->SetDirection(ldHorizontal);
    // A starting height only: CreateLayout replaces it with the largest of 45 and what the
    // stations and shipment kind forms need.
    lgrGroup1->SetItemSize(45);
    lgrShipmentKind = Section(lgrGroup1, "lgrShipmentKind", QStringLiteral("Przesyłka CIM"), 300);
    lgrGroup1->AddSplitter(QStringLiteral("lsShipmentKind"));
    lgrStations = Section(lgrGroup1, "lgrStations", QStringLiteral("10.-12./16.-17 Relacja"));
    // The button only gets its glyph and hint here; RowToggleOnButton below ties it to the whole
    // row, not just to this section.
    lgrStations->AddButton(QStringLiteral("Zwiń przesyłkę CIM i relację"), DocumentLayoutExpandGlyph());
    list->AddSplitter(QStringLiteral("lsGroup1"));
    // 3. the shipment, consignor and consignee
    lgrGroup2 = list->AddGroup(QStringLiteral("lgrGroup2"), QStringLiteral("Przesyłka, nadawca, odbiorca"));
    lgrGroup2->SetDirection(ldHorizontal);
    lgrGroup2->SetItemSize(189);
    lgrGroup3 = Column(lgrGroup2, "lgrGroup3", 300);
    lgrShipment = Section(lgrGroup3, "lgrShipment", SELPShipmentCaption, 54);
    lgrConsignor = Section(lgrGroup3, "lgrConsignor", QStringLiteral("1. Nadawca"));
    lgrGroup2->AddSplitter(QStringLiteral("lsGroup3"));
    lgrConsignee = Section(lgrGroup2, "lgrConsignee", QStringLiteral("4. Odbiorca"));
    lgrConsignee->AddButton(QStringLiteral("Zwiń przesyłkę, nadawcę i odbiorcę"), DocumentLayoutExpandGlyph());
    list->AddSplitter(QStringLiteral("lsGroup2"));
    // 5.-10. route, default commodity, wagons
    lgrRouteSections = list->AddGroup(QStringLiteral("lgrRouteSections"), SELPCIMRouteCaption);
    lgrRouteSections->SetItemSize(180);
    list->AddSplitter(QStringLiteral("lsRouteSections"));
    lgrCommodity = list->AddGroup(QStringLiteral("lgrCommodity"), SELPCIMCommodityCaption);
    lgrCommodity->SetItemSize(92);
    list->AddSplitter(QStringLiteral("lsCommodity"));
    lgrWagons = list->AddGroup(QStringLiteral("lgrWagons"), SELPCIMWagonsCaption);
    lgrWagons->SetItemSize(320);
    lgrWagons->AddButton(SWagonsButtonHint, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The one splitter that is kept, because WagonsDeclare needs it together with the wagons
    // group.
    lsWagons = list->AddSplitter(QStringLiteral("lsWagons"));
    // 11. the footer: statements | paying, guarantees, additional data | acceptance, documents, files
    lgrFooterGroup = list->AddGroup(QStringLiteral("lgrFooterGroup"), SFooterCaption);
    lgrFooterGroup->SetDirection(ldHorizontal);
    lgrFooterGroup->SetItemSize(226);
    lgrGroup4 = Column(lgrFooterGroup, "lgrGroup4", 300);
    lgrStatements = Section(lgrGroup4, "lgrStatements", QStringLiteral("7. Oświadczenia nadawcy"));
    lgrGroup4->AddSplitter(QStringLiteral("lsStatements"));
    lgrStatementNotApplicable = Section(lgrGroup4, "lgrStatementNotApplicable",
                                        QStringLiteral("15. Oświadczenia nadawcy nie wiążące przewoźnika"));
    lgrFooterGroup->AddSplitter(QStringLiteral("lsGroup4"));
    lgrGroup5 = Column(lgrFooterGroup, "lgrGroup5", 289);
    lgrPaying = Section(lgrGroup5, "lgrPaying", SELPCIMPayingCaption, 102);
    lgrGroup5->AddSplitter(QStringLiteral("lsPaying"));
    lgrFinancialGuarantees = Section(lgrGroup5, "lgrFinancialGuarantees", QStringLiteral("Zabezpieczenia finansowe"));
    lgrGroup5->AddSplitter(QStringLiteral("lsFinancialGuarantees"));
    lgrAdditionalData = Section(lgrGroup5, "lgrAdditionalData", SELPCIMAdditionalDataCaption, 120);
    lgrFooterGroup->AddSplitter(QStringLiteral("lsGroup5"));
    lgrAttachments = Column(lgrFooterGroup, "lgrAttachments", 224);
    // Overrides the fixed 224: the last footer column takes the width that remains after
    // LayoutResized has sized the other two.
    lgrAttachments->SetFill(true);
    lgrShipmentInfo = Section(lgrAttachments, "lgrShipmentInfo", QStringLiteral("16. Przyjęcie"), 60);
    lgrShipmentInfo->AddButton(QStringLiteral("Zwiń stopkę dokumentu"), DocumentLayoutExpandGlyph());
    lgrAttachments->AddSplitter(QStringLiteral("lsShipmentInfo"));
    lgrAttachmentDocs = Section(lgrAttachments, "lgrAttachmentDocs", QStringLiteral("9. Dokumenty załączone"));
    lgrAttachments->AddSplitter(QStringLiteral("lsAttachmentDocs"));
    lgrAttachmentFiles = Section(lgrAttachments, "lgrAttachmentFiles", SELPAttachmentsFilesCaption, 110);
    list->AddSplitter(QStringLiteral("lsFooterGroup"));
    RowSetExpanded(lgrGroup1, true);
    RowSetExpanded(lgrGroup2, true);
    RowSetExpanded(lgrFooterGroup, true);

    // Rows holding several sections side by side are declared as rows and fold as a whole; route,
    // commodity and wagons take the full width and are declared as single sections.
    RowDeclare(lgrGroup1);
    RowDeclare(lgrGroup2);
    SectionDeclare(lgrRouteSections);
    SectionDeclare(lgrCommodity);
    SectionDeclare(lgrWagons);
    RowDeclare(lgrFooterGroup);
    // Each row can be folded from two places: the caption of its first section and the button in
    // its right-most column. The second argument is the row that folds, so it must be the ancestor
    // of the section given first.
    RowToggleOnCaption(lgrShipment, lgrGroup2);
    RowToggleOnCaption(lgrShipmentKind, lgrGroup1);
    RowToggleOnCaption(lgrStatements, lgrFooterGroup);
    RowToggleOnButton(lgrConsignee, lgrGroup2);
    RowToggleOnButton(lgrStations, lgrGroup1);
    RowToggleOnButton(lgrShipmentInfo, lgrFooterGroup);
    WagonsDeclare(lgrWagons, lsWagons, lgrCommodity);
    SetColors(QColor::fromRgb(SELPCIMBordersColor), QColor::fromRgb(SELPCIMGroupColor));
}

// The members are released after this body and the Qt children later still, in the QWidget base.
// Without the calls below the section forms would outlive FViewModel and still hold their parts of
// the note. For the same reason the form pointers can still be used here.
TflcDocumentELPCIM::~TflcDocumentELPCIM()
{
    // Attach was given a bare pointer, so the repaint object has to leave the notifier before
    // FWagonsRepaint releases it. The cast relies on CreateLayout storing nothing but the
    // commodity data in FRepaintSource.
    if (FRepaintSource && FWagonsRepaint)
        static_cast<THbBoundObject*>(FRepaintSource)->Notifier()->Detach(FWagonsRepaint.get());
    // the forms let go of the note before its view-model goes
    auto drop = [](auto* AForm) {
        if (AForm)
            AForm->SetViewModel(nullptr);
    };
    // Forms that were not created are null and skipped, so this also works for a layout built
    // without the factory.
    drop(fWagons);
    drop(fStatements);
    drop(fStatementsNotApplicable);
    drop(fAttachments);
    drop(fAttachmentsFiles);
    drop(fRouteSections);
    drop(fPaying);
    drop(fCommodity);
    drop(fStations);
    drop(fConsignor);
    drop(fConsignee);
    drop(fShipmentKind);
    drop(fShipment);
    drop(fAdditionalData);
    drop(fFinancialGuarantees);
    drop(fShipmentInfo);
}

// Answers for the note's view interface itself and leaves the other interfaces to the base form.
// No reference is added, since _AddRef and _Release of this class count nothing and the Qt parent
// decides its lifetime. The cast to the exact interface comes before the conversion to void*,
// because with several bases the addresses may differ.
HRESULT TflcDocumentELPCIM::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IHbMVVMView<IELPCIMEditVM>::IID) {
        *obj = static_cast<IHbMVVMView<IELPCIMEditVM>*>(this);
        return S_OK;
    }
    return TELPDocumentLayoutForm::QueryInterface(iid, obj);
}

// A later call with another view-model would not move the sections to it; they stay on the parts
// CreateLayout gave them.
void TflcDocumentELPCIM::SetViewModel(const IPtr<IELPCIMEditVM>& AValue) { FViewModel = AValue; }

IPtr<IDocumentEditVM> TflcDocumentELPCIM::GetDocumentViewModel() { return EditViewModelOf(FViewModel); }

// Shares out the width again at each resize: two footer columns get about a third each and the
// third one fills the rest, while the left column of the consignor row gets about half.
void TflcDocumentELPCIM::LayoutResized()
{
    // lgrAttachments is created after lgrGroup3, lgrGroup4 and lgrGroup5, so once it is set the
    // three columns sized below exist too. Creating it earlier in the constructor would break this
    // test.
    if (!lgrAttachments)
        return;  // still being built
    const int w = lcLayoutControl->width();
    // At a width of 1200 the third is 400, less what WidthOfNext reports; if that is 6, the column
    // gets 394. The floor of 50 takes over in a narrow window: at 90 the third is 30 or less, so
    // the column gets 50.
    lgrGroup4->SetItemSize(std::max(w / 3 - WidthOfNext(lgrGroup4), 50));
    lgrGroup5->SetItemSize(std::max(w / 3 - WidthOfNext(lgrGroup5), 50));
    // the shipment's fields and the consignor's never narrower than they need
    lgrGroup3->SetItemSize(std::max({w / 2 - WidthOfNext(lgrGroup3), 50, lgrGroup3->minimumSizeHint().width()}));
}

// ================================================================ factory

TELPCIMDocumentViewFactory::TELPCIMDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory)
    : FEditKeyboardFactory(AEditKeyboardFactory)
{
}

// Every form goes through the same sequence: created as a child of the layout, given its keyboard
// if it has foreign fields, placed in its group, and given its view-model last, when it is
// otherwise complete. The view-model comes from GetService because nothing works without it; view
// settings and the menu factory are optional and tested for null. AKeyboard may be null.
TflcDocumentELPCIM* TELPCIMDocumentViewFactory::CreateLayout(QWidget* AOwner,
                                                             const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    auto* layout = new TflcDocumentELPCIM(AOwner);
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>())
        settings->PrepareStyle(layout->styleTableContent, dkTableContent);
    IPtr<IELPCIMEditVM> vm = ServiceLocator::GetService<IELPCIMEditVM>();
    layout->SetViewModel(vm);
    // The grids take AKeyboard itself, while the forms made of single fields take this preparator,
    // produced from the same keyboard. It stays null when the container has no such factory.
    IPtr<IQDEditControlsPrepareContextMenu> preparator;
    if (IPtr<IQDEditControlsPrepareContextMenuFactory> f = ServiceLocator::TryGetService<IQDEditControlsPrepareContextMenuFactory>())
        preparator = f->Produce(AKeyboard);
    // Only the stations form needs the layout by name; German applies when no keyboard was given.
    const TKeyboard foreign = AKeyboard ? AKeyboard->DefaultForeign() : kbGerman;
    // The shipment and the attached files belong to the general document interface, not to the CIM
    // one. If the view-model does not answer for it, common stays null and those two forms get a
    // null view-model.
    IPtr<IELPDocumentEditVM> common;
    Supports<IELPDocumentEditVM>(vm, &common);
    // a form's own height, where the group must show all of it
    auto tall = [](QWidget* AForm) { return AForm->sizeHint().height() + 24; };

    // 1. the wagons, repainted when the default commodity changes (below)
    layout->fWagons = new TfELPCIMWagonsGrid(layout);
    layout->fWagons->PrepareKeyboard(AKeyboard);
    layout->SectionPlace(layout->lgrWagons, layout->fWagons, true);
    layout->SectionMenu(layout->fWagons);
    layout->fWagons->SetWagonsViewModel(vm->Wagons());
    layout->SetWagonsForm(layout->fWagons);
    // Created now but attached only after the commodity form is set up below. The layout holds the
    // reference, since the notifier is given just the pointer.
    layout->FWagonsRepaint = layout->fWagons->CreateInvalidateNotified();
    // 2.-5. the grids of the footer: the forms take their groups' captions
    layout->fStatements = new TfELPForeignStatements(layout);
    layout->fStatements->PrepareKeyboard(AKeyboard);
    layout->fStatements->setWindowTitle(layout->lgrStatements->Caption());
    // The name must match the one given to AddColumn in uELPCIMUI.Lists.cpp. If it does not, the
    // lookup gives null and the column silently keeps its "język obcy" title.
    if (TColumnEh* c = layout->fStatements->ColumnByName(QStringLiteral("clmnContentForeign")))
        c->TitleCaption = SGermanContent;
    layout->SectionPlace(layout->lgrStatements, layout->fStatements, true, false);
    layout->SectionMenu(layout->fStatements);
    layout->SectionStyle(layout->fStatements);
    layout->fStatements->SetViewModel(vm->Statements());
    layout->fStatementsNotApplicable = new TfELPForeignStatementsNotAplicable(layout);
    layout->fStatementsNotApplicable->PrepareKeyboard(AKeyboard);
    layout->fStatementsNotApplicable->setWindowTitle(layout->lgrStatementNotApplicable->Caption());
    if (TColumnEh* c = layout->fStatementsNotApplicable->ColumnByName(QStringLiteral("clmnStatementContentForeign")))
        c->TitleCaption = SGermanContent;
    layout->SectionPlace(layout->lgrStatementNotApplicable, layout->fStatementsNotApplicable, true, false);
    layout->SectionMenu(layout->fStatementsNotApplicable);
    layout->SectionStyle(layout->fStatementsNotApplicable);
    layout->fStatementsNotApplicable->SetViewModel(vm->StatementsNotApplicable());
    layout->fAttachments = new TfELPForeignAttachments(layout);
    layout->fAttachments->PrepareKeyboard(AKeyboard);
    layout->fAttachments->setWindowTitle(layout->lgrAttachmentDocs->Caption());
    if (TColumnEh* c = layout->fAttachments->ColumnByName(QStringLiteral("clmnAttachmentsNameForeign")))
        c->TitleCaption = SGermanDocumentName;
    layout->SectionPlace(layout->lgrAttachmentDocs, layout->fAttachments, true, false);
    layout->SectionMenu(layout->fAttachments);
    layout->SectionStyle(layout->fAttachments);
    layout->fAttachments->SetViewModel(vm->Attachments());
    layout->fAttachmentsFiles = new TfELPAttachmentsFiles(layout);
    layout->SectionPlace(layout->lgrAttachmentFiles, layout->fAttachmentsFiles, true);
    layout->SectionMenu(layout->fAttachmentsFiles);
    layout->SectionStyle(layout->fAttachmentsFiles);
    layout->fAttachmentsFiles->SetViewModel(common ? common->AttachmentsFiles() : nullptr);
    // 6.-7. route and paying
    layout->fRouteSections = new TfELPCIMRouteSections(layout);
    layout->SectionPlace(layout->lgrRouteSections, layout->fRouteSections, true);
    layout->SectionMenu(layout->fRouteSections);
    layout->SectionStyle(layout->fRouteSections);
    layout->fRouteSections->SetViewModel(vm->RouteSections());
    layout->fPaying = new TfELPCIMPaying(layout);
    layout->SectionPlace(layout->lgrPaying, layout->fPaying, true);
    // room for a few rows of the additional charges too
    layout->lgrPaying->SetMinimumItemSize(std::max(170, tall(layout->fPaying)));
    layout->fPaying->SetViewModel(vm->Paying());
    // 8. the default commodity, named in German
    layout->fCommodity = new TfELPCIMCommodity(layout);
    layout->fCommodity->PrepareKeyboard(preparator);
    // The casts give both entries one type, which a braced list in a range-based for requires. A
    // field without a label is passed over.
    for (QWidget* e : {static_cast<QWidget*>(layout->fCommodity->leNHMNameForeign),
                       static_cast<QWidget*>(layout->fCommodity->leRIDNameForeign)})
        if (QLabel* l = layout->fCommodity->LabelOf(e))
            l->setText(SGermanName);
    if (QLabel* l = layout->fCommodity->LabelOf(layout->fCommodity->leDescriptionNhmRidForeign))
        l->setText(SGermanDescription);
    layout->SectionPlace(layout->lgrCommodity, layout->fCommodity, false);
    // The constructor's 92 is the lower limit. A form with a size hint of 80 gives 80 + 24 = 104,
    // so the group grows to 104; a hint of 60 gives 84 and the group stays at 92.
    layout->lgrCommodity->SetItemSize(std::max(92, tall(layout->fCommodity)));
    layout->fCommodity->SetViewModel(vm->Commodity());
    // the default commodity shows in wagons without their own
    if (IPtr<IELPForeignCommodityEditVM> commodity = vm->Commodity(); commodity && layout->FWagonsRepaint)
        if (TELPForeignCommodity* data = commodity->GetData()) {
            // FRepaintSource is set only together with a successful attachment, so the destructor
            // detaches exactly what was attached here.
            data->Notifier()->Attach(layout->FWagonsRepaint.get());
            layout->FRepaintSource = data;
        }
    // 9.-12. stations, parties, kind of shipment
    layout->fStations = new TfELPForeignStations(layout);
    layout->fStations->PrepareKeyboard(preparator, foreign);
    layout->SectionPlace(layout->lgrStations, layout->fStations, true);
    layout->fStations->SetViewModel(vm->Stations());
    layout->fConsignor = new TfELPCIMConsignor(layout);
    layout->fConsignor->PrepareKeyboard(preparator);
    layout->SectionPlace(layout->lgrConsignor, layout->fConsignor, true);
    layout->fConsignor->SetViewModel(vm->Consignor());
    layout->fConsignee = new TfELPCIMConsignee(layout);
    layout->fConsignee->PrepareKeyboard(preparator);
    layout->SectionPlace(layout->lgrConsignee, layout->fConsignee, true);
    layout->fConsignee->SetViewModel(vm->Consignee());
    layout->fShipmentKind = new TfELPCIMShipmentKind(layout);
    layout->SectionPlace(layout->lgrShipmentKind, layout->fShipmentKind, true);
    layout->fShipmentKind->SetViewModel(vm->ShipmentKind());
    // 13.-16. the shipment, additional data, guarantees, acceptance: all of each shows
    layout->fShipment = new TfELPShipment(layout);
    layout->SectionPlace(layout->lgrShipment, layout->fShipment, true);
    // The 54 from the constructor was set before the form existed; this lower limit comes from the
    // form's own hint, so its fields are not cut off.
    layout->lgrShipment->SetMinimumItemSize(tall(layout->fShipment));
    layout->fShipment->SetViewModel(common ? common->Shipment() : nullptr);
    layout->fAdditionalData = new TfELPCIMAdditionalData(layout);
    layout->fAdditionalData->PrepareKeyboard(preparator);
    layout->SectionPlace(layout->lgrAdditionalData, layout->fAdditionalData, true);
    layout->lgrAdditionalData->SetMinimumItemSize(tall(layout->fAdditionalData));
    layout->fAdditionalData->SetViewModel(vm->AdditionalData());
    layout->fFinancialGuarantees = new TfELPCIMFinancialGuarantees(layout);
    layout->SectionPlace(layout->lgrFinancialGuarantees, layout->fFinancialGuarantees, true);
    layout->lgrFinancialGuarantees->SetMinimumItemSize(tall(layout->fFinancialGuarantees));
    layout->fFinancialGuarantees->SetViewModel(vm->FinancialGuarantees());
    layout->fShipmentInfo = new TfELPCIMShipmentInfo(layout);
    layout->fShipmentInfo->PrepareKeyboard(preparator);
    layout->SectionPlace(layout->lgrShipmentInfo, layout->fShipmentInfo, true);
    layout->lgrShipmentInfo->SetMinimumItemSize(tall(layout->fShipmentInfo));
    layout->fShipmentInfo->SetViewModel(vm->ShipmentInfo());
    // the rows as high as their tallest column needs
    layout->lgrGroup1->SetItemSize(
        std::max({45, tall(layout->fStations) + 8, tall(layout->fShipmentKind) + 8}));
    // The shipment stands above the consignor, so their heights add up, while the consignee beside
    // them counts alone. With hints of 60, 130 and 180 the left side needs 84 + 154 + 12 = 250 and
    // the consignee 204 + 8 = 212, so the row becomes 250 high.
    const int left = tall(layout->fShipment) + tall(layout->fConsignor) + 12;
    layout->lgrGroup2->SetItemSize(std::max({189, tall(layout->fConsignee) + 8, left}));
    // Paying, guarantees and additional data are stacked in the middle column. The 170 repeats the
    // minimum set for lgrPaying above, and the two must change together. With hints of 120, 60 and
    // 100 the sum is 170 + 84 + 124 + 20 = 398, well over the 226 set at first.
    const int middle = std::max(170, tall(layout->fPaying)) + tall(layout->fFinancialGuarantees) + tall(layout->fAdditionalData) + 20;
    layout->lgrFooterGroup->SetItemSize(std::max(226, middle));
    // several notes may be open at once
    layout->setObjectName(QString());
    return layout;
}

// The owner is ignored, as the host starts without a parent. The keyboard must reach the host
// before the layout is built, because CreateLayout is given the host's keyboard and not the local
// one. Without a keyboard factory a null is passed on.
IPtr<IDocumentWorkbookView> TELPCIMDocumentViewFactory::Produce(QWidget*)
{
    // the main window takes the host as its tab
    auto* host = new TfDocumentEdit(nullptr);
    IPtr<IQDDocumentEditKeyboard> keyboard;
    if (FEditKeyboardFactory)
        keyboard = FEditKeyboardFactory->Produce(kbGerman, kmAuto);
    host->SetEditKeyboard(keyboard);
    TflcDocumentELPCIM* layout = CreateLayout(host, host->EditKeyboard());
    host->SetDocument(layout);
    host->SetViewStoreFileName(SELPCIMDocumentViewFileName);
    // Has to come last: the stored view settings are looked up under the file name set just before
    // and need the layout already in the host.
    host->ViewConfigRestore();
    return host->View();
}

// Without a window repository in the container nothing is registered and no error is raised. The
// keyboard factory is looked up once, here, and kept by the view factory, so it has to be in the
// container before this call; otherwise the notes opened later get no keyboard from it.
void RegisterELPCIMDocumentWindows()
{
    if (IPtr<IDocumentWorkBookFactoriesRepo> windows = ServiceLocator::TryGetService<IDocumentWorkBookFactoriesRepo>())
        windows->FactoryRegister(ELPCIMDocumentTypeId,
                                 IPtr<IDocumentWorkBookViewFactory>(new TELPCIMDocumentViewFactory(
                                     ServiceLocator::TryGetService<IQDDocumentEditKeyboardFactory>())));
}
