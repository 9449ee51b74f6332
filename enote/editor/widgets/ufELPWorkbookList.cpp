/*
 * Shows the notes of a domestic workbook as a read-only list and registers the window types of the
 * editor. The factory joins three parts: an edit view-model that holds one note, the workbook
 * view-model built over it, and a view with its form. Selecting a row moves the workbook to that
 * note; navigation changes and finished edits come back as calls to Refresh, which rereads the
 * whole list. FRefreshing keeps these two directions from feeding each other. The registration at
 * the end installs the list window as the edit loader only where no note editor is registered.
 */
#include "enote/editor/widgets/ufELPWorkbookList.h"
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "enote/editor/widgets/uELPUI.GroupParams.h"
#include "enote/editor/widgets/ufProgress.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uDocumentUI.Creator.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// New domestic notes, with the saved default data when asked.
class TCountryDataFactory : public TQDDocumentDataFactoryBase {
public:
    using TQDDocumentDataFactoryBase::TQDDocumentDataFactoryBase;
    // Each call returns a new object that the caller has to own. Saved defaults are read only on
    // request, so a plain target for copying starts without them.
    TDocumentEditData* Produce(bool ALoadDefaultData) override
    {
        auto* data = new TELPCountryData;
        if (ALoadDefaultData)
            LoadDefaultData(data);
        return data;
    }
};

// The edit side of the list window: one note held as the edited object
// (the workbook copies the active note into it and back), no sections. A
// change of the edited note repaints the window.
class TListEditViewModel : public TInterfacedObject, public virtual IDocumentEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TListEditViewModel(const IPtr<IDocumentEditDataFactory>& AFactory) : FFactory(AFactory) {}
    // FEdited stays null if EditDataObject was never called, and deleting null does nothing.
    ~TListEditViewModel() override { delete FEdited; }
    void BeginUpdate() override { ++FUpdating; }
    // Calls nest: after two BeginUpdate calls the first EndUpdate brings the counter to 1 and
    // stays silent, the second brings it to 0 and calls Changed once. Each BeginUpdate therefore
    // needs its EndUpdate, or the list stops following edits.
    void EndUpdate() override
    {
        if (--FUpdating == 0 && Changed)
            Changed();
    }
    void ClearIndividualData() override
    {
        // The cast also gives null when no note has been created yet, so clearing is then a no-op.
        if (auto* s = dynamic_cast<IELPShipmentData*>(FEdited))
            s->ShipmentClear();
    }
    // The new note is independent of FEdited and is not deleted by this class.
    TDocumentEditData* CreateNewData(bool AUseDefault) override { return FFactory->Produce(AUseDefault); }
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override { return nullptr; }
    IPtr<IDocumentSectionEditVM> CurrentSection() override { return nullptr; }
    QString DocumentId() override { return FFactory->DocumentId(); }
    TDocumentEditData* EditDataObject() override
    {
        // Created on first use and then kept, so callers get the same object throughout the life
        // of the view-model, which remains its owner.
        if (!FEdited)
            FEdited = FFactory->Produce(false);
        return FEdited;
    }
    // With no sections there is no pending input to write into the note.
    void PostData() override {}
    std::function<void()> Changed;

private:
    IPtr<IDocumentEditDataFactory> FFactory;
    TDocumentEditData* FEdited = nullptr;  // owned
    int FUpdating = 0;
};

const QStringList& Columns()
{
    // The order must match the cells built in Refresh, which are placed by index.
    static const QStringList columns{QStringLiteral("Lp."), QStringLiteral("Nadawca"), QStringLiteral("Identyfikator"),
                                     QStringLiteral("Status"), QStringLiteral("Data nadania"),
                                     QStringLiteral("Numer nadania"), QStringLiteral("Grupa")};
    return columns;
}

} // namespace

// ---------------------------------------------------------------- the form

TfELPWorkbookList::TfELPWorkbookList(const IPtr<IDocumentELPWorkbookVM>& AViewModel, QWidget* AParent)
    : QWidget(AParent), FViewModel(AViewModel)
{
    setObjectName(QStringLiteral("fELPWorkbookList"));
    auto* layout = new QVBoxLayout(this);
    FPosition = new QLabel(this);
    FPosition->setObjectName(QStringLiteral("lbPosition"));
    layout->addWidget(FPosition);
    FGrid = new QTableWidget(0, int(Columns().size()), this);
    FGrid->setObjectName(QStringLiteral("grNotes"));
    FGrid->setHorizontalHeaderLabels(Columns());
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FGrid, 1);
    // Three cases are ignored: changes made by Refresh itself, row -1 when no cell is current, and
    // the row that is already active. Without the first check, filling the grid could move the
    // workbook to another note.
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!FRefreshing && row >= 0 && row != FViewModel->ActiveIndex())
            FViewModel->GotoItem(row);
    });
}

HRESULT TfELPWorkbookList::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IDocumentFileName::IID || iid == IInterface::IID)
        p = static_cast<IDocumentFileName*>(this);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

QString TfELPWorkbookList::GetFileName()
{
    return FViewModel->FileName();
}

void TfELPWorkbookList::Refresh()
{
    // If there are notes but none is active, the first is activated, so that the grid has a row to
    // select. An empty workbook is left without an active note.
    if (FViewModel->ActiveIndex() < 0 && FViewModel->Count() > 0)
        FViewModel->GotoItem(0);
    // Changing the row count and setting the current cell can both emit currentCellChanged, so the
    // flag stays up until the last step.
    FRefreshing = true;
    const int count = FViewModel->Count();
    // Rows beyond the new count are removed with their items; the remaining rows keep theirs for
    // reuse below.
    FGrid->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        IPtr<IELPShipmentData> d = FViewModel->DocumentData(i);
        // The consignor is read from the note object itself, the other values through
        // IELPShipmentData. Either may be null, which leaves the cells concerned empty.
        auto* note = dynamic_cast<TELPCountryData*>(FViewModel->DocumentsList().Items(i));
        // The zero date stands for a note not yet sent: only a value above 0 is formatted, so the
        // cell stays blank instead of showing a base date.
        const TDateTime sent = d ? d->GetSendDate() : TDateTime();
        const QStringList cells{QString::number(i + 1),
                                note && note->Consignor() ? note->Consignor()->Name() : QString(),
                                d ? d->GetShipmentId() : QString(), d ? d->GetShipmentStatus() : QString(),
                                sent > 0 ? FormatDateTime(QStringLiteral("yyyy-mm-dd"), sent) : QString(),
                                d ? d->GetSendNumber() : QString(), d ? d->GetGroupId() : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            // Items are created once and afterwards only get new text; the grid owns them after
            // setItem.
            auto* item = FGrid->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                FGrid->setItem(i, c, item);
            }
            item->setText(cells[c]);
        }
    }
    FGrid->resizeColumnsToContents();
    // The selection follows the workbook, not the row clicked last; an index outside the rows just
    // filled is not applied.
    const int active = FViewModel->ActiveIndex();
    if (active >= 0 && active < count)
        FGrid->setCurrentCell(active, 0);
    // The index counts from 0 and the label from 1: index 2 of 5 notes gives "List 3/5", and index
    // -1 in an empty workbook gives "List 0/0".
    FPosition->setText(Format(QStringLiteral("List %d/%d"), {Variant(active + 1), Variant(count)}));
    FRefreshing = false;
}

// ---------------------------------------------------------------- the view

TELPWorkbookListView::TELPWorkbookListView(const IPtr<IDocumentELPWorkbookVM>& AViewModel, QWidget* AOwner)
    : FViewModel(AViewModel), FForm(new TfELPWorkbookList(AViewModel, AOwner))
{
    // The form holds a counted reference to the view, so the view does not depend on the caller
    // alone to stay alive.
    FForm->View = IPtr<IInterface>(static_cast<IDocumentWorkbookView*>(this));
    // The callback captures a guarded pointer and not the view. The view-model keeps the callback
    // and may still run it after the form is destroyed; the pointer is null by then and nothing
    // happens.
    QPointer<TfELPWorkbookList> form = FForm;
    FViewModel->NavigationInfoUpdateAdd(IPtr<IHbAsceticProcess>(new THbProcedureExecuteAsceticProcess([form] {
        if (form)
            form->Refresh();
    })));
}

HRESULT TELPWorkbookListView::QueryInterface(const TGUID& iid, void** obj)
{
    // The view also answers for the workbook view-model, so a caller holding just the view can
    // reach it. The pointer returned belongs to FViewModel, not to this object.
    if (iid == IDocumentWorkbookVM::IID || iid == IDocumentELPWorkbookVM::IID)
        return FViewModel->QueryInterface(iid, obj);
    return TInterfacedObject::QueryInterface(iid, obj);
}

void TELPWorkbookListView::UpdateView(const QList<TDocumentViewElement>& AElements)
{
    if (!FForm)
        return;
    // The title is rebuilt only when the file name is among the changed elements: "/notes/a.xml"
    // shows as "a.xml", and a workbook without a file shows the document type. The list is
    // refreshed for any set of elements.
    if (AElements.contains(dveFileName)) {
        const QString name = FViewModel->FileName();
        FForm->setWindowTitle(name.isEmpty() ? SELPCountryDocumentType : QFileInfo(name).fileName());
    }
    FForm->Refresh();
}

void TELPWorkbookListView::PreviewAdd(QWidget* AControl, bool, const IPtr<IDocumentPrintPreviewProcess>&)
{
    // no preview tabs here: the preview is a window of its own
    if (AControl && FForm) {
        // The window flag keeps the preview a separate window although the form becomes its parent
        // and deletes it with itself. Changing the parent hides a widget, hence the show that
        // follows.
        AControl->setParent(FForm, Qt::Window);
        AControl->show();
    }
}

IPtr<IDocumentWorkbookView> TELPWorkbookListViewFactory::Produce(QWidget* AOwner)
{
    IPtr<IDocumentEditDataFactory> data(new TCountryDataFactory(
        SELPCountryDocumentType, ServiceLocator::TryGetService<IQDDocumentDefaultDataFileNames>()));
    // The plain pointer is kept because Changed is a member of the class and not of
    // IDocumentEditVM. The counted reference made next keeps the object alive.
    auto* edit = new TListEditViewModel(data);
    IPtr<IDocumentEditVM> editRef(edit);
    // The export process and the validator are passed as functions, so they are looked up when
    // needed and not when the window opens. Each lookup may come back empty.
    IPtr<IDocumentELPWorkbookVM> vm = ServiceLocator::GetService<IDocumentELPWorkbookVMFactory>()->Produce(
        editRef, SELPCountryWorkbookId,
        [] { return ServiceLocator::TryGetService<IELPExportProcess>(QStringLiteral("IID_COUNTRY_ELP_EXPORT_PROCESS")); },
        [] { return ServiceLocator::TryGetService<IELPDocumentValidator>(SELPCountryValidatorProcess); });
    // the R27 notice and the weighbridge import reach the notes of the window
    ELPCountryWorkbookServicesSet(dynamic_cast<TDocumentWorkbookViewModel*>(vm.get()));
    IPtr<TELPWorkbookListView> view(new TELPWorkbookListView(vm, AOwner));
    // the carrier's answers written into the active note show at once
    QPointer<QWidget> form = view->Form();
    // EndUpdate calls this after the outermost update. The guarded pointer covers a form closed in
    // the meantime, since casting null gives null.
    edit->Changed = [form] {
        if (auto* f = qobject_cast<TfELPWorkbookList*>(form.data()))
            f->Refresh();
    };
    return IPtr<IDocumentWorkbookView>(view.get());
}

// ---------------------------------------------------------------- registrations

// The command: a fresh window over a fresh view-model; offering it reads
// neither the profile nor the settings.
class TELPDictionariesUpdateWindowProcess : public TInterfacedObject, public virtual IHbProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Available() override { return true; }
    void Execute() override
    {
        IPtr<IELPDictionariesUpdateVM> vm = ServiceLocator::GetService<IELPDictionariesUpdateVM>();
        // The status is cleared before the window receives the view-model, so it does not open
        // with messages left there earlier.
        vm->GetData()->StatusClear();
        ServiceLocator::GetService<IELPDictionariesUpdateViewProcess>()->Execute(vm);
    }
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    void PrepareProcessData(TInterfaceList&) override {}
};

// Call this after a note editor has been registered, if there is one: the check near the end is
// made once, and an editor added later would not remove the list loader. The factories before it
// are registered in either case.
void RegisterELPEditorWidgetsTypes()
{
    TContainer& c = GlobalContainer();
    // the fonts and colours of the document views by kind of data
    c.RegisterFactory<IDocumentsViewSettings>([] { return IPtr<IDocumentsViewSettings>(new TDocumentsViewInfo); });
    // the carrier commands' progress: the window alone (no taskbar progress here)
    c.RegisterFactory<IHbProgress>([] {
        return IPtr<IHbProgress>(new THbProgressGroup({IPtr<IHbProgress>(new TfpProgress)}));
    });
    // the parameters of a new shipment group, asked for in their dialog
    c.RegisterFactory<IELPDocumentGroupingParamsVM>(
        [] { return IPtr<IELPDocumentGroupingParamsVM>(new TELPDocumentGroupingParamsVM); });
    // The dialog view-model is resolved when the parameters are requested, so the order of these
    // two registrations does not matter.
    c.RegisterFactory<IELPDocumentGroupingParams>([] {
        return IPtr<IELPDocumentGroupingParams>(
            new TELPDocumentGroupingParamsProcess(GlobalContainer().Resolve<IELPDocumentGroupingParamsVM>()));
    });
    // "Aktualizacja słowników ELP": the window over the update driver
    c.RegisterFactory<IELPDictionariesUpdateVM>([] {
        // The update process is passed as a function and resolved when the view-model calls it.
        // The dictionary identifiers and the refresh process are resolved at once, and both are
        // optional.
        return IPtr<IELPDictionariesUpdateVM>(new TELPDictionaryUpdateVM(
            [] { return GlobalContainer().Resolve<IELPDictionariesUpdateProcess>(); },
            GlobalContainer().TryResolve<IELPDictionariesIDs>(),
            GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>()));
    });
    c.RegisterFactory<IELPDictionariesUpdateViewProcess>(
        [] { return IPtr<IELPDictionariesUpdateViewProcess>(new TELPDictionariesUpdateViewProcess); });
    // IHbProcess is a general command interface, so the identifier is what tells this command from
    // others.
    c.RegisterFactory<IHbProcess>([] { return IPtr<IHbProcess>(new TELPDictionariesUpdateWindowProcess); },
                                  SELPDictionariesUpdateProcessId);
    // Domestic workbooks opened from files show in the list window unless a
    // note editor is there: the edit loader gets a window repository of its
    // own, so that "Nowy" still offers no empty list for a new note.
    IPtr<IDocumentWorkBookFactoriesRepo> windows = ServiceLocator::TryGetService<IDocumentWorkBookFactoriesRepo>();
    IPtr<IDocumentWorkBookViewFactory> editor;
    const QString editLoader = FileOpenModeDocumentId(SELPCountryDocumentType, omEdit);
    // Either condition is enough to leave: an editor factory found for the document type, or an
    // edit loader already registered under this identifier. A missing window repository counts as
    // no editor, and the variable editor serves only to receive the search result.
    if ((windows && windows->FactoryFind(SELPCountryDocumentType, editor)) || c.HasServiceId(editLoader))
        return;
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // Each call builds a repository holding just the list window and gives it to the
            // loader. The common repository is not changed, so other code searching it does not
            // find the list window.
            IPtr<IDocumentWorkBookFactoriesRepo> own(new TDocumentWorkBookFactoriesRepo);
            own->FactoryRegister(SELPCountryDocumentType, IPtr<IDocumentWorkBookViewFactory>(new TELPWorkbookListViewFactory));
            return IPtr<IQDDocumentLoader>(new TELPDocumentLoaderSHT(own));
        },
        editLoader);
}
