/*
 * Builds the two sections of a domestic note as collapsible frames and plugs them into the editor
 * host as its document view. The factory creates the host, the view-model and the view, in that
 * order; SetViewModel then hands each section form its own part of the edit view-model. The
 * checked state of a frame is the only record of whether its section is open, so the collapse and
 * expand commands, ViewSave and ViewRestore all go through it. Saved layouts find sections, grid
 * and columns by name rather than by position.
 */
#include "enote/editor/widgets/ufELPCountrySections.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/uDocumentViewLayout.h"
#include "enote/editor/uELPCountrySections.VM.h"
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "enote/editor/widgets/uELPShipment.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/di/Container.h"
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Hiding the form instead of removing it keeps its contents and its view-model while the section
// is closed. The form is the context object of the connection, so the lambda stops being called
// once the form is destroyed. AName becomes the key of the section in the saved layout; a changed
// name no longer matches layouts already on disk.
QGroupBox* SectionFrame(QWidget* AParent, const QString& ACaption, QWidget* AForm, const char* AName)
{
    auto* box = new QGroupBox(ACaption, AParent);
    box->setObjectName(QString::fromLatin1(AName));
    box->setCheckable(true);
    box->setChecked(true);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 2);
    AForm->setParent(box);
    l->addWidget(AForm);
    // the title's box opens and closes the section
    QObject::connect(box, &QGroupBox::toggled, AForm, [AForm](bool AOn) { AForm->setVisible(AOn); });
    return box;
}

} // namespace

TfELPCountrySectionsView::TfELPCountrySectionsView(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fELPCountrySectionsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    lcMain = new QWidget(this);
    lcMain->setObjectName(QStringLiteral("lcMain"));
    outer->addWidget(lcMain);
    auto* l = new QVBoxLayout(lcMain);
    l->setContentsMargins(4, 4, 4, 4);
    // Both forms are created without a parent; SectionFrame puts each into its box, which then
    // deletes it.
    Shipment = new TfELPShipment;
    AttachmentsFiles = new TfELPAttachmentsFiles;
    AttachmentsFiles->setMinimumHeight(160);
    grpShipment = SectionFrame(lcMain, SELPShipmentCaption, Shipment, "grpShipment");
    grpAttachmentsFiles = SectionFrame(lcMain, SELPAttachmentsFilesCaption, AttachmentsFiles, "grpAttachmentsFiles");
    l->addWidget(grpShipment);
    l->addWidget(grpAttachmentsFiles);
    l->addStretch(1);
    pmView = new QMenu(this);
    pmView->setObjectName(QStringLiteral("pmView"));
    PrepareDocumentSectionsActions(this, pmView, this);
    lcMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lcMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmView->popup(lcMain->mapToGlobal(APos)); });
}

// FViewModel is released when the members are destroyed, while the child widgets are deleted
// later, in the QWidget destructor. Without the explicit detaching the forms would still be
// attached at that point.
TfELPCountrySectionsView::~TfELPCountrySectionsView()
{
    // the forms let go of the note before its view-model does
    Shipment->SetViewModel(nullptr);
    AttachmentsFiles->SetViewModel(nullptr);
}

HRESULT TfELPCountrySectionsView::QueryInterface(const TGUID& iid, void** obj)
{
    // An unknown iid leaves p null, so the caller gets a null pointer together with E_NOINTERFACE.
    void* p = nullptr;
    if (iid == IEditableDocumentView::IID || iid == IInterface::IID)
        p = static_cast<IEditableDocumentView*>(this);
    else if (iid == IHbMVVMView<IDocumentEditVM>::IID)
        p = static_cast<IHbMVVMView<IDocumentEditVM>*>(this);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

void TfELPCountrySectionsView::SetViewModel(const IPtr<IDocumentEditVM>& AViewModel)
{
    // The forms are detached while the old view-model is still held, since the assignment to
    // FViewModel may release it. A null view-model, or one without IELPDocumentEditVM, leaves both
    // sections detached.
    Shipment->SetViewModel(nullptr);
    AttachmentsFiles->SetViewModel(nullptr);
    FViewModel = AViewModel;
    IPtr<IELPDocumentEditVM> sections;
    if (FViewModel && Supports<IELPDocumentEditVM>(FViewModel, &sections)) {
        Shipment->SetViewModel(sections->Shipment());
        AttachmentsFiles->SetViewModel(sections->AttachmentsFiles());
    }
}

void TfELPCountrySectionsView::DataLoaded()
{
    Shipment->Refresh();
    AttachmentsFiles->cxGrid->viewport()->update();
}

void TfELPCountrySectionsView::SetSectionExpanded(QGroupBox* ASection, bool AExpanded)
{
    if (ASection)
        ASection->setChecked(AExpanded);
}

void TfELPCountrySectionsView::SectionsCollapse()
{
    for (QGroupBox* s : {grpShipment, grpAttachmentsFiles})
        SetSectionExpanded(s, false);
}

void TfELPCountrySectionsView::SectionsExpand()
{
    for (QGroupBox* s : {grpShipment, grpAttachmentsFiles})
        SetSectionExpanded(s, true);
}

void TfELPCountrySectionsView::ViewChanged()
{
    updateGeometry();
}

void TfELPCountrySectionsView::ViewRestore(const QString& AFileName)
{
    TDocumentViewLayout layout;
    // A failed load leaves the current sections and widths as they are.
    if (!layout.LoadFromFile(AFileName, SELPCountryViewKind))
        return;
    // A section with no saved entry keeps its present state.
    for (QGroupBox* s : {grpShipment, grpAttachmentsFiles})
        if (const TDocumentViewSectionLayout* saved = layout.Section(s->objectName()))
            SetSectionExpanded(s, saved->Expanded);
    TDBGridEh* grid = AttachmentsFiles->cxGrid;
    // Entries of other grids are skipped, and a saved field with no matching column changes
    // nothing, so layouts survive added, removed or reordered columns.
    for (const TDocumentViewColumnLayout& c : layout.Columns)
        if (c.Grid == grid->objectName())
            for (int i = 0; i < grid->Columns().Count(); ++i)
                if (grid->Columns().Items(i)->FieldName.compare(c.Field, Qt::CaseInsensitive) == 0)
                    grid->Columns().Items(i)->Width = c.Width;
}

void TfELPCountrySectionsView::ViewSave(const QString& AFileName)
{
    TDocumentViewLayout layout;
    layout.Kind = SELPCountryViewKind;
    for (QGroupBox* s : {grpShipment, grpAttachmentsFiles})
        layout.Sections << TDocumentViewSectionLayout{s->objectName(), s->isChecked(), -1};
    TDBGridEh* grid = AttachmentsFiles->cxGrid;
    // Columns without a field are left out, because ViewRestore finds a column by its field name.
    for (int i = 0; i < grid->Columns().Count(); ++i)
        if (const TColumnEh* c = grid->Columns().Items(i); !c->FieldName.isEmpty())
            layout.Columns << TDocumentViewColumnLayout{grid->objectName(), c->FieldName, c->Width};
    layout.SaveToFile(AFileName);
}

IPtr<IDocumentWorkbookView> TELPCountryEditViewFactory::Produce(QWidget* AOwner)
{
    auto* host = new TfDocumentEdit(AOwner);
    // Without a registered keyboard factory the host simply gets no edit keyboard from here.
    if (IPtr<IQDDocumentEditKeyboardFactory> keyboards = ServiceLocator::TryGetService<IQDDocumentEditKeyboardFactory>())
        host->SetEditKeyboard(keyboards->Produce(kbPolish, kmSystem));
    IPtr<IDocumentEditVM> edit(new TELPCountrySectionsEditViewModel(
        IPtr<IDocumentEditDataFactory>(
            new TELPCountryDocumentDataFactory(ServiceLocator::TryGetService<IQDDocumentDefaultDataFileNames>())),
        ServiceLocator::TryGetService<IHbRvDataSectionsFactory>()));
    auto* view = new TfELPCountrySectionsView(host);
    // The sections are attached before the host receives the view, and the layout is restored
    // last, when both the document and the file name are set.
    view->SetViewModel(edit);
    host->SetDocument(view);
    host->SetViewStoreFileName(SELPCountryViewStoreFileName);
    host->ViewConfigRestore();
    return host->View();
}
