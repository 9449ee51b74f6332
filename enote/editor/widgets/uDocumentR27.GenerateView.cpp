/*
 * Runs a two-page wizard that picks wagons and generation options for an R27 document and then
 * executes the generator. One view-model feeds both pages: the wagons page copies the grid's
 * selection into the Selected flags of the view-model's data, and the options page binds its edits
 * and check boxes to that same data. The finish button therefore collects nothing itself; it
 * validates where needed, runs the execute process and closes on success. The view-model is set
 * after construction and taken away before the widgets go, because data set, bindings and process
 * all come from it.
 */
#include "enote/editor/widgets/uDocumentR27.GenerateView.h"

#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/uDocumentR27.Factories.h"
#include "enote/editor/widgets/uDocumentR27.Form.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

const QString SPageWagonsTitle = QStringLiteral("Wagony");
const QString SPageWagonsDescription = QStringLiteral("Wybór wagonów, które zostaną wpisane do dokumentu R27");
const QString SPageOptionsTitle = QStringLiteral("Opcje generowania");
const QString SPageOptionsDescription = QStringLiteral("Wybór parametrów generowania dokumentu R27.");

// Call it only from inside a catch block: the bare throw below raises the exception being handled
// again, and with none active the program would terminate.
void HandleError(QObject* ASender)
{
    // With an application object the error is reported there, with the wizard as sender. The
    // rethrow serves a run without one, where the exception's type has to be recovered first.
    if (THbApplication* app = THbApplication::Instance()) {
        app->HandleException(ASender);
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        THbApplication::ShowException(e);
    }
}

} // namespace

// ================================================================ wagons page

TfDocumentR27GeneratePageWagons::TfDocumentR27GeneratePageWagons(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fDocumentR27GeneratePageWagons"));
    auto* box = new QVBoxLayout(this);
    gtvWagons = new TDBGridEh(this);
    gtvWagons->setObjectName(QStringLiteral("gtvWagons"));
    // The sets combine from left to right: the selection options join the defaults, then editing
    // is taken out, so several whole rows can be chosen but no cell typed into.
    gtvWagons->SetOptions(gtvWagons->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect, dgAlwaysShowSelection} -
                          TDBGridOptions{dgEditing});
    Navigator = new TDocumentGridNavigator(gtvWagons, this);
    GridViewsPrepare(gtvWagons, Navigator);
    Navigator->SetInfoText(QStringLiteral("[RecordIndex] z [RecordCount]"));
    box->addWidget(gtvWagons, 1);
    box->addWidget(Navigator);
    gtvWagons->OnSelectionChanged = [this](TDBGridEh*) { SelectionChanged(); };
    const QFont font = gtvWagons->font();
    // The columns are made once, before there is a data set; they carry only field names, so a
    // later change of view-model needs no new columns.
    auto add = [this](const QString& caption, const char* field) {
        TColumnEh* c = gtvWagons->Columns().Add();
        c->TitleCaption = caption;
        c->FieldName = QString::fromLatin1(field);
        c->Persistent = true;
        return c;
    };
    gtvWagons->Columns().BeginUpdate();
    TColumnEh* lp = add(QStringLiteral("Lp."), "Length");
    lp->Alignment = taRightJustify;
    GridColumnsWidthPrepare({lp}, QStringLiteral("000"), font);
    TColumnEh* number = add(QStringLiteral("Wagon"), "NumberFormatted");
    GridColumnsWidthPrepare({number}, QStringLiteral("00-00-0000000-0."), font);
    // Asked while cells are drawn, so it uses the view-model of that moment and not of
    // construction. Without a view-model or a bound field the number keeps its normal colour. In
    // blue-green-red order 0x0000FF is pure red.
    number->OnGetCellParams = [this](TColumnEh* sender, bool, TColCellParamsEh& p) {
        if (FViewModel && sender->Field && !FViewModel->WagonNumberCorrect(sender->Field->AsString()))
            p.Font.Color = TColor(0x0000FF);
    };
    TColumnEh* netto = add(QStringLiteral("Netto"), "MassNetto");
    TColumnEh* tara = add(QStringLiteral("Tara"), "MassTara");
    GridColumnsWidthPrepare({netto, tara}, QStringLiteral("000.000"), font);
    add(QStringLiteral("Uwagi"), "Notes")->Width = 240;
    gtvWagons->Columns().EndUpdate();
}

TfDocumentR27GeneratePageWagons::~TfDocumentR27GeneratePageWagons() { Detach(); }

// The order matters: the grid lets go of the source first, then the owner destroys data set and
// source, and the view-model that made the data set is released last. With nothing attached it
// only clears nulls, so SetViewModel and the destructor can call it at any time.
void TfDocumentR27GeneratePageWagons::Detach()
{
    gtvWagons->SetDataSource(nullptr);
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
    FViewModel = nullptr;
}

// Replaces what was attached before; null just leaves the page empty. The data set is complete,
// with its text handler, before the grid sees it, and the selection comes last because it needs
// rows.
void TfDocumentR27GeneratePageWagons::SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel)
{
    Detach();
    if (!AViewModel)
        return;
    FViewModel = AViewModel;
    // Each view-model gets a new owner, so resetting this one pointer in Detach removes the data
    // set and the data source together.
    FOwner = std::make_unique<TComponent>();
    FDataSet = FViewModel->CreateWagonsDataSet(FOwner.get());
    if (TField* f = FDataSet->FindField(QStringLiteral("Length"))) {
        TDBGridEh* grid = gtvWagons;
        // The field's own value is never shown: the "Lp." column uses it only as a carrier for the
        // row number. A positive DrawRecNo wins, otherwise the current record's number is taken:
        // DrawRecNo 3 with the data set on record 1 gives "3", DrawRecNo 0 gives "1". The raw grid
        // pointer holds because the field goes with FOwner, before the grid.
        f->OnGetText = [grid](TField* sender, QString& text, bool) {
            const int no = grid->DrawRecNo() > 0 ? grid->DrawRecNo() : sender->DataSet()->RecNo();
            text = QString::number(no);
        };
    }
    FSource = CreateDataSource(FDataSet, FOwner.get());
    gtvWagons->SetDataSource(FSource);
    gtvWagons->Columns().BeginUpdate();
    gtvWagons->Columns().EndUpdate();
    // every wagon of the source is offered chosen
    gtvWagons->SelectedRows().SelectAll();
    // Called directly so that the flags match the full selection whether or not SelectAll has
    // already reported a change.
    SelectionChanged();
    FDataSet->First();
    Navigator->Refresh();
}

// Walks data set and wagon list in step, so row n of the data set must be wagon n of the list.
// With three rows and the first and third selected, the flags become true, false, true; a
// deselected row is cleared as well as a selected one set.
void TfDocumentR27GeneratePageWagons::SelectionChanged()
{
    if (!FViewModel || !FDataSet || FSelecting)
        return;
    // The walk moves the current record, and a selection event raised by that would start the walk
    // again; the flag turns such a nested call away.
    FSelecting = true;
    const QList<TBookmark>& selected = gtvWagons->SelectedRows().List();
    TObjectList<TDocumentR27GenerationWagon>& wagons = FViewModel->GetData()->WagonsList();
    // The user's current row is remembered here and restored after the walk, which otherwise would
    // leave the data set at its end.
    const TBookmark keep = FDataSet->GetBookmark();
    // The grid must not follow the record through each step of the loop; it is connected again
    // only once the old row is current.
    FDataSet->DisableControls();
    int index = 0;
    // Stops at the shorter of the two, so a row without a wagon is never used as an index into the
    // list.
    for (FDataSet->First(); !FDataSet->Eof() && index < wagons.Count(); FDataSet->Next(), ++index)
        wagons[index]->SetSelected(selected.contains(FDataSet->GetBookmark()));
    // An empty bookmark means there was no current row to go back to, as with an empty data set.
    if (!keep.isEmpty())
        FDataSet->GotoBookmark(keep);
    FDataSet->EnableControls();
    FSelecting = false;
}

// ================================================================ options page

TfDocumentR27GeneratePageOptions::TfDocumentR27GeneratePageOptions(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fDocumentR27GeneratePageOptions"));
    auto* box = new QVBoxLayout(this);
    auto* arrival = new QGridLayout;
    lblWagonyPodstawiono = new QLabel(QStringLiteral("Wagony podstawiono:"), this);
    lblWagonyPodstawiono->setObjectName(QStringLiteral("lblWagonyPodstawiono"));
    arrival->addWidget(lblWagonyPodstawiono, 0, 0, 1, 6);
    // Puts a label in the given column and its edit in the next one. The calls with 0, 2 and 4
    // fill columns 0 to 5 of the second row, which is why the caption above spans six columns.
    auto edit = [this, arrival](const char* name, const QString& label, int col) {
        auto* l = new QLabel(label, this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        l->setBuddy(e);
        arrival->addWidget(l, 1, col);
        arrival->addWidget(e, 1, col + 1);
        return e;
    };
    leWykazNR = edit("leWykazNR", QStringLiteral("wykaz nr:"), 0);
    leWykazDnia = edit("leWykazDnia", QStringLiteral("dnia:"), 2);
    leWykazGodzina = edit("leWykazGodzina", QStringLiteral("godzina:"), 4);
    box->addLayout(arrival);
    auto* items = new QGroupBox(QStringLiteral("Dane wagonów"), this);
    auto* itemsBox = new QVBoxLayout(items);
    auto check = [this](const char* name, const QString& caption, QWidget* parent) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chkItemsNumber = check("chkItemsNumber", QStringLiteral("Numer wagonu"), items);
    chkItemsNetto = check("chkItemsNetto", QStringLiteral("Masa netto"), items);
    chkItemsTara = check("chkItemsTara", QStringLiteral("Masa tara"), items);
    chkItemsNotes = check("chkItemsNotes", QStringLiteral("Uwagi"), items);
    for (QCheckBox* c : {chkItemsNumber, chkItemsNetto, chkItemsTara, chkItemsNotes})
        itemsBox->addWidget(c);
    box->addWidget(items);
    auto* destination = new QGroupBox(QStringLiteral("Dokument R27"), this);
    auto* destBox = new QVBoxLayout(destination);
    chkDestinationNew = check("chkDestinationNew", QStringLiteral("Utwórz nowy dokument"), destination);
    edtDestinationFileName = new QLineEdit(destination);
    edtDestinationFileName->setObjectName(QStringLiteral("edtDestinationFileName"));
    // The icon sits inside the edit, so it is disabled together with it: no file can be chosen
    // while a new document is to be made.
    QAction* choose = edtDestinationFileName->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                                        QLineEdit::TrailingPosition);
    choose->setObjectName(QStringLiteral("actDestinationFileSelect"));
    connect(choose, &QAction::triggered, this, &TfDocumentR27GeneratePageOptions::SelectFile);
    chkDestinationOverride = check("chkDestinationOverride", QStringLiteral("Nadpisz dane dokumentu"), destination);
    destBox->addWidget(chkDestinationNew);
    destBox->addWidget(edtDestinationFileName);
    destBox->addWidget(chkDestinationOverride);
    box->addWidget(destination);
    box->addStretch(1);
    // the file name only for an existing document
    connect(chkDestinationNew, &QCheckBox::clicked, this,
            [this](bool checked) { edtDestinationFileName->setEnabled(!checked); });

    // The list has to exist before the support object that takes its raw pointer. The members are
    // declared in the same order, so on destruction the support goes first.
    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    TBindScope* scope = FSupport->BindScope();
    TBindingsList* list = FBindings.get();
    // A sample object used only while the bindings are set up; it is gone when the constructor
    // ends. The real data comes with Attach in SetViewModel.
    std::unique_ptr<TDocumentR27GenerationData> sample(THbBoundObject::Create<TDocumentR27GenerationData>());
    BindEditText(nullptr, list, leWykazNR, scope, QStringLiteral("ArriveDocNum"), dirBidirectional, sample.get());
    BindEditText(nullptr, list, leWykazDnia, scope, QStringLiteral("ArriveDocDay"), dirBidirectional, sample.get());
    BindEditText(nullptr, list, leWykazGodzina, scope, QStringLiteral("ArriveDocHour"), dirBidirectional, sample.get());
    BindEditText(nullptr, list, edtDestinationFileName, scope, QStringLiteral("DestinationFileName"), dirBidirectional);
    BindControlChecked(nullptr, list, chkItemsNumber, scope, QStringLiteral("WagonItemNumber"), dirBidirectional);
    BindControlChecked(nullptr, list, chkItemsNetto, scope, QStringLiteral("WagonItemMassNetto"), dirBidirectional);
    BindControlChecked(nullptr, list, chkItemsTara, scope, QStringLiteral("WagonItemMassTara"), dirBidirectional);
    BindControlChecked(nullptr, list, chkItemsNotes, scope, QStringLiteral("WagonItemNotes"), dirBidirectional);
    BindControlChecked(nullptr, list, chkDestinationNew, scope, QStringLiteral("DestinationNew"), dirBidirectional);
    BindControlChecked(nullptr, list, chkDestinationOverride, scope, QStringLiteral("WagonDataOverride"), dirBidirectional);
}

// Detaches while everything still exists: the members go next, the view-model first among them,
// and the child edits only after that, in the base destructor.
TfDocumentR27GeneratePageOptions::~TfDocumentR27GeneratePageOptions() { FSupport->Detach(); }

// The old data is detached before FViewModel is replaced, since that assignment may drop the last
// reference to it. With null the page stays unbound.
void TfDocumentR27GeneratePageOptions::SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel)
{
    FSupport->Detach();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    FSupport->Attach(FViewModel->GetData());
    // The check box handler listens to clicked, which Qt sends for the user's action but not for a
    // value set by code. The edit's state for newly attached data therefore has to be set here.
    edtDestinationFileName->setEnabled(!FViewModel->GetData()->DestinationNew());
}

// A missing view-model, a missing process or a cancelled choice each end the method with data and
// edit unchanged.
void TfDocumentR27GeneratePageOptions::SelectFile()
{
    if (!FViewModel)
        return;
    IPtr<IQDOpenFileNameProcess> select = FViewModel->SelectFileProcess();
    if (!select)
        return;
    select->SetFileName(edtDestinationFileName->text());
    if (!select->Execute())
        return;
    // The name goes to the data and to the edit, so the two agree without waiting for the binding
    // to carry it over.
    FViewModel->GetData()->SetDestinationFileName(select->GetFileName());
    edtDestinationFileName->setText(select->GetFileName());
}

// ================================================================ wizard

TfDocumentR27GenerateView::TfDocumentR27GenerateView(QWidget* AParent) : THbForm(AParent)
{
    setObjectName(QStringLiteral("fDocumentR27GenerateView"));
    setWindowTitle(SDocumentR27GenerateCaption);
    SetDialogFrame(this);
    resize(720, 500);
    auto* main = new QVBoxLayout(this);
    FTitle = new QLabel(this);
    QFont f = FTitle->font();
    f.setBold(true);
    // The title scales with the form's own font: 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    FTitle->setFont(f);
    FDescription = new QLabel(this);
    main->addWidget(FTitle);
    main->addWidget(FDescription);
    FPages = new QStackedWidget(this);
    FPageWagons = new TfDocumentR27GeneratePageWagons(FPages);
    FPageOptions = new TfDocumentR27GeneratePageOptions(FPages);
    // The order of adding must follow TPage, as ActivePage and ShowPage convert between the
    // stack's index and the enum value directly.
    FPages->addWidget(FPageWagons);
    FPages->addWidget(FPageOptions);
    main->addWidget(FPages, 1);
    auto* buttons = new QHBoxLayout;
    btnBack = new QPushButton(QStringLiteral("&Cofnij"), this);
    btnCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnFinish = new QPushButton(QStringLiteral("&Wykonaj"), this);
    btnNext = new QPushButton(QStringLiteral("&Dalej"), this);
    buttons->addStretch();
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel}) {
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter in one of
        // the edits would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    connect(btnBack, &QPushButton::clicked, this, [this] { ShowPage(wcpWagons); });
    connect(btnNext, &QPushButton::clicked, this, [this] { ShowPage(wcpOptions); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFinish, &QPushButton::clicked, this, &TfDocumentR27GenerateView::FinishClicked);
    // The first page is set by hand because ShowPage returns at once for the page already active
    // and would leave title and description empty.
    FPages->setCurrentIndex(wcpWagons);
    FTitle->setText(SPageWagonsTitle);
    FDescription->setText(SPageWagonsDescription);
    UpdateActions();
}

// The pages are children and outlive this body, while the wizard's own members do not. Clearing
// the pages here releases their data before the wizard's references go.
TfDocumentR27GenerateView::~TfDocumentR27GenerateView()
{
    FPageWagons->SetViewModel(nullptr);
    FPageOptions->SetViewModel(nullptr);
}

// Both pages get the same view-model, so they work on one data object. The execute process has to
// be fetched before UpdateActions, which derives the finish button from it.
void TfDocumentR27GenerateView::SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel)
{
    FViewModel = AViewModel;
    FPageWagons->SetViewModel(AViewModel);
    FPageOptions->SetViewModel(AViewModel);
    FExecuteProcess = AViewModel ? AViewModel->GetExecuteProcess() : nullptr;
    UpdateActions();
}

TfDocumentR27GenerateView::TPage TfDocumentR27GenerateView::ActivePage() const { return TPage(FPages->currentIndex()); }

QString TfDocumentR27GenerateView::PageTitle() const { return FTitle->text(); }

QString TfDocumentR27GenerateView::PageDescription() const { return FDescription->text(); }

// A snapshot, taken after a page change or a new view-model. Availability may change in between,
// so FinishClicked asks again.
void TfDocumentR27GenerateView::UpdateActions()
{
    btnBack->setEnabled(ActivePage() == wcpOptions);
    btnNext->setEnabled(ActivePage() == wcpWagons);
    // Independent of the page: the user may finish from the wagons page and keep the options as
    // they are.
    btnFinish->setEnabled(FExecuteProcess && FExecuteProcess->Available());
}

// Only the way from the wagons page is checked; going back from the options is always allowed. The
// check refuses by throwing, and nothing on the form has changed by then, so the old page, title
// and buttons stay consistent.
bool TfDocumentR27GenerateView::ShowPage(TPage APage)
{
    if (APage == ActivePage())
        return true;
    if (ActivePage() == wcpWagons && FViewModel) {
        try {
            FViewModel->PageExitValidateWagons();
        } catch (...) {
            HandleError(this);
            return false;
        }
    }
    // The page changes before UpdateActions runs, because the buttons are worked out from the
    // active page.
    FPages->setCurrentIndex(int(APage));
    FTitle->setText(APage == wcpWagons ? SPageWagonsTitle : SPageOptionsTitle);
    FDescription->setText(APage == wcpWagons ? SPageWagonsDescription : SPageOptionsDescription);
    UpdateActions();
    return true;
}

void TfDocumentR27GenerateView::FinishClicked()
{
    try {
        // Finishing from the wagons page bypasses ShowPage, so its check has to be made here too.
        if (ActivePage() == wcpWagons && FViewModel)
            FViewModel->PageExitValidateWagons();
        // When the process is missing or has become unavailable, the click does nothing and the
        // wizard stays open.
        if (FExecuteProcess && FExecuteProcess->Available()) {
            FExecuteProcess->Execute();
            // Reached only if Execute returned without an exception.
            accept();
        }
    } catch (...) {
        // the wizard stays open: the user may change the options
        HandleError(this);
    }
}

// Blocks until the wizard is closed. The form lives on the stack, and the hook runs after the
// view-model is set, so it sees a filled wizard.
void TDocumentR27GeneratorViewProcess::Execute(const IPtr<IDocumentGenerateR27VM>& AViewModel)
{
    TfDocumentR27GenerateView form;
    PlaceOnMainWindow(&form);
    form.SetViewModel(AViewModel);
    if (OnShow)
        OnShow(&form);
    form.exec();
    // Releases data set, bindings and process as soon as the dialog ends; the destructor repeats
    // the clearing for the pages.
    form.SetViewModel(nullptr);
}

// ================================================================ registrations

void RegisterDocumentR27Windows()
{
    TContainer& c = GlobalContainer();
    // The factory makes a new process object for each call.
    c.RegisterFactory<IDocumentR27GeneratorViewProcess>(
        [] { return IPtr<IDocumentR27GeneratorViewProcess>(new TDocumentR27GeneratorViewProcess); });
    // The repository is optional. It must already be registered when this runs, otherwise the edit
    // view's factory is left out without an error.
    if (IPtr<IDocumentWorkBookFactoriesRepo> windows = ServiceLocator::TryGetService<IDocumentWorkBookFactoriesRepo>())
        windows->FactoryRegister(SDocumentR27DocumentId, IPtr<IDocumentWorkBookViewFactory>(new TDocumentR27EditViewFactory));
}
