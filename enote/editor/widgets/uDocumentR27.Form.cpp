/*
 * Builds the R27 notice editor from Qt widgets: two forms of bound edits, three grids over data
 * sets, a collapsible layout that holds them, and a factory that places the layout in an editor
 * host. Widgets, columns and bindings are all created in the constructors, before there is any
 * data. SetViewModel on the layout then hands each section its part of the notice, and each form
 * attaches its bindings or creates its data set. Replacing a view-model first detaches the old
 * one, because grids and bindings hold plain pointers into what it supplied. Column widths are
 * measured again whenever the view-model, the font or the loaded data changes.
 */
#include "enote/editor/widgets/uDocumentR27.Form.h"

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/ui/HbActnList.h"
#include "enote/editor/uDocumentR27.Factories.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "enote/editor/widgets/uELPUI.BoundForm.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Twelve digits grouped 2-2-7-1, with literal dashes between the groups; 12-34-5678901-2 has this
// shape.
const QString SWagonNumberMask = QStringLiteral("\\d\\d\\-\\d\\d\\-\\d{7}\\-\\d");

} // namespace

// ================================================================ info forms

TfDocumentR27InfoForm::TfDocumentR27InfoForm(QWidget* AParent) : QWidget(AParent)
{
    // The support object takes a raw pointer to the list, so the list must exist first. Members
    // are destroyed in reverse order of declaration, so FSupport's reference is also released
    // before FBindings goes.
    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
}

// Detaching in the body happens while the list and the view-model are both still alive; they are
// released only after the body ends.
TfDocumentR27InfoForm::~TfDocumentR27InfoForm() { FSupport->Detach(); }

// An interface pointer obtained here does not keep the form alive: _AddRef and _Release return -1
// and count nothing. The form lives as long as its Qt parent keeps it.
HRESULT TfDocumentR27InfoForm::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IHbMVVMView<IStructViewModel<TDocumentR27Info>>>(this, iid, obj);
}

// Binds the edit to the support's scope and not to a data object, which lets constructors call
// this before a view-model exists; SetViewModel later attaches the data behind that scope. The
// label and edit become children of the form, but the caller must still put them in a layout.
// AProperty has to be the name of a property of TDocumentR27Info.
TDocumentR27LabeledEdit TfDocumentR27InfoForm::AddEdit(const char* AName, const QString& ALabel, const QString& AProperty)
{
    TDocumentR27LabeledEdit e;
    e.Label = new QLabel(ALabel, this);
    e.Edit = new QLineEdit(this);
    e.Edit->setObjectName(QString::fromLatin1(AName));
    e.Label->setBuddy(e.Edit);
    // the limits of the property
    std::unique_ptr<TDocumentR27Info> sample(THbBoundObject::Create<TDocumentR27Info>());
    BindEditText(nullptr, FBindings.get(), e.Edit, FSupport->BindScope(), AProperty, dirBidirectional, sample.get());
    return e;
}

void TfDocumentR27InfoForm::BindChecked(QCheckBox* ABox, const QString& AProperty)
{
    BindControlChecked(nullptr, FBindings.get(), ABox, FSupport->BindScope(), AProperty, dirBidirectional);
}

// Setting the same view-model again does nothing. Otherwise the bindings leave the old data before
// its reference is dropped, and null leaves the form detached. The section caption comes from the
// window title, which the derived constructor has set by then.
void TfDocumentR27InfoForm::SetViewModel(const IPtr<IStructViewModel<TDocumentR27Info>>& AViewModel)
{
    if (FViewModel.get() == AViewModel.get())
        return;
    FSupport->Detach();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    FSupport->Attach(FViewModel->GetData());
    if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section())
        section->SetCaption(windowTitle());
}

TfDocumentR27Document::TfDocumentR27Document(QWidget* AParent) : TfDocumentR27InfoForm(AParent)
{
    setObjectName(QStringLiteral("fDocumentR27Document"));
    setWindowTitle(QStringLiteral("Dokument"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    leZawiadomienieNr = AddEdit("leZawiadomienieNr", QStringLiteral("Zawiadomienie nr:"), QStringLiteral("DocumentNum"));
    leWagonyGotowe = AddEdit("leWagonyGotowe", QStringLiteral("o wagonach gotowych do zabrania z:"),
                             QStringLiteral("TakeAwayLocation"));
    lePodmiotDysponujacy = AddEdit("lePodmiotDysponujacy",
                                   QStringLiteral("Nazwa Podmiotu, który dysponował przekazanymi wagonami:"),
                                   QStringLiteral("DisposalEntity"));
    leRejestrBDO = AddEdit("leRejestrBDO", QStringLiteral("Rejestr BDO:"), QStringLiteral("RecordBDO"));
    leStacja = AddEdit("leStacja", QStringLiteral("Stacja:"), QStringLiteral("Station"));
    int row = 0;
    // The order in this list is the order of the rows on screen. A new edit needs an entry here as
    // well as its AddEdit call, or it stays outside the layout.
    for (TDocumentR27LabeledEdit* e : {&leZawiadomienieNr, &leWagonyGotowe, &lePodmiotDysponujacy, &leRejestrBDO, &leStacja}) {
        grid->addWidget(e->Label, row, 0);
        grid->addWidget(e->Edit, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

TfDocumentR27Foot::TfDocumentR27Foot(QWidget* AParent) : TfDocumentR27InfoForm(AParent)
{
    setObjectName(QStringLiteral("fDocumentR27Foot"));
    setWindowTitle(QStringLiteral("Uwagi, podpis"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    leUwagi = AddEdit("leUwagi", QStringLiteral("Uwagi:"), QStringLiteral("Notes"));
    leUwagi.Edit->setToolTip(QStringLiteral("Tekst uwag drukowany w pionie z boku tabeli wagonów."));
    lePodpisKasjera = AddEdit("lePodpisKasjera", QStringLiteral("Podpis kasjera:"), QStringLiteral("CashierSign"));
    chkSygnaturaPKP = new QCheckBox(QStringLiteral("Sygnatura PKP"), this);
    chkSygnaturaPKP->setObjectName(QStringLiteral("chkSygnaturaPKP"));
    chkSygnaturaPKP->setToolTip(QStringLiteral("Włączenie/wyłączenie drukowania sygnatury PKP."));
    chkAdnotacjePKP = new QCheckBox(QStringLiteral("Adnotacje PKP"), this);
    chkAdnotacjePKP->setObjectName(QStringLiteral("chkAdnotacjePKP"));
    chkAdnotacjePKP->setToolTip(QStringLiteral("Włączenie/wyłączenie drukowania adnotacji PKP."));
    BindChecked(chkSygnaturaPKP, QStringLiteral("PKPSignature"));
    BindChecked(chkAdnotacjePKP, QStringLiteral("PKPAnnotations"));
    grid->addWidget(leUwagi.Label, 0, 0);
    // The notes edit spans columns 1 to 3, the width that the signature edit and the two check
    // boxes share in the row below.
    grid->addWidget(leUwagi.Edit, 0, 1, 1, 3);
    grid->addWidget(lePodpisKasjera.Label, 1, 0);
    grid->addWidget(lePodpisKasjera.Edit, 1, 1);
    grid->addWidget(chkSygnaturaPKP, 1, 2);
    grid->addWidget(chkAdnotacjePKP, 1, 3);
    grid->setColumnStretch(1, 1);
}

// ================================================================ grid forms

TfDocumentR27GridForm::TfDocumentR27GridForm(const char* AName, const QString& ACaption, QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    FGrid = new TDBGridEh(this);
    // Drops the first letter of the form's name and puts a prefix in its place:
    // "fDocumentR27Wagons" gives "gtvDocumentR27Wagons".
    FGrid->setObjectName(QStringLiteral("gtv") + QString::fromLatin1(AName).mid(1));
    box->addWidget(FGrid, 1);
    // the section grids' copy and paste actions in the grid's popup menu
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("pmMenu"));
    GridContextMenuPrepare(FGrid, new TActionList(this), PopupMenu);
    // Only with this policy does Qt emit customContextMenuRequested, on which the popup below
    // depends.
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { PopupMenu->popup(FGrid->viewport()->mapToGlobal(APos)); });
    // entering the grid makes its section the current one; the focused
    // column and record go to the section
    FGrid->OnColEnter = [this](TDBGridEh*) {
        if (!FViewModel || !FViewModel->Section())
            return;
        TColumnEh* c = FGrid->SelectedColumn();
        // RecNo counts from 1 and the section from 0, so record 3 is passed as 2. An empty data
        // set with RecNo 0 would give -1 and is raised to 0; with no selected column the field
        // name is empty.
        FViewModel->Section()->ChangeCurrentItem(FDataSet ? std::max(FDataSet->RecNo() - 1, 0) : 0,
                                                 c ? c->FieldName : QString());
    };
}

// The data set and the data source belong to FOwner, while the grid is a Qt child that is deleted
// later, in the base destructor. The grid therefore has to let go of the source before FOwner
// destroys it.
TfDocumentR27GridForm::~TfDocumentR27GridForm()
{
    FGrid->SetDataSource(nullptr);
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
}

HRESULT TfDocumentR27GridForm::QueryInterface(const TGUID& iid, void** obj)
{
    // IDataView in this list is what the layout's DataLoaded asks for; without it the grid would
    // not be told about loaded data.
    return ELPWidgetAnswerFor<IHbMVVMView<IDocumentDataSetEditVM>, ITableForm, IDataView>(this, iid, obj);
}

// Adds the grid column and its name together, so that both lists share one index. ASample is a
// text to measure for the width and is not displayed; when it is empty the column stays out of
// FSamples and keeps a width set elsewhere.
TColumnEh* TfDocumentR27GridForm::AddColumn(const char* AName, const QString& ACaption, const char* AField,
                                            const QString& ASample)
{
    TColumnEh* c = FGrid->Columns().Add();
    c->FieldName = QString::fromLatin1(AField);
    c->TitleCaption = ACaption;
    c->Persistent = true;
    FColumnNames << QString::fromLatin1(AName);
    if (!ASample.isEmpty())
        FSamples << qMakePair(c, ASample);
    return c;
}

// Looks up the position in FColumnNames and uses it as the grid index. This holds only while
// columns are added through AddColumn alone and keep their order in the grid. An unknown name
// gives null.
TColumnEh* TfDocumentR27GridForm::ColumnByName(const QString& AName) const
{
    const int i = FColumnNames.indexOf(AName);
    return i >= 0 ? FGrid->Column(i) : nullptr;
}

// Works in two passes: sampled columns first get the width of their sample, then short titles act
// as a lower limit. The second pass has to come last, since it compares against the widths the
// first one set.
void TfDocumentR27GridForm::ColumnsWidthPrepare()
{
    // the grid takes the widths at the end of the update
    FGrid->Columns().BeginUpdate();
    for (const auto& s : FSamples)
        GridColumnsWidthPrepare({s.first}, s.second, FGrid->font());
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        TColumnEh* c = FGrid->Column(i);
        const int title = QFontMetrics(FGrid->font()).horizontalAdvance(c->TitleCaption) + 10;
        // A title measuring 90 pixels asks for at least 100. Titles of 16 or more characters do
        // not widen their column: "Numery wagonów" has 14 and counts, "Usterki techniczne" has 18
        // and does not.
        if (c->Width < title && c->TitleCaption.size() < 16)
            c->Width = title;
    }
    FGrid->Columns().EndUpdate();
}

void TfDocumentR27GridForm::SetViewModel(const IPtr<IDocumentDataSetEditVM>& AViewModel)
{
    if (FViewModel.get() == AViewModel.get())
        return;
    // The order matters: the grid releases the source, the pointers are cleared, and only then
    // does FOwner destroy the data set and source. The old view-model goes last, after the data
    // set it created.
    FGrid->SetDataSource(nullptr);
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    // A fresh owner for each view-model lets one reset remove the data set and source together.
    FOwner = std::make_unique<TComponent>();
    FDataSet = FViewModel->CreateDataSet(FOwner.get());
    FSource = CreateDataSource(FDataSet, FOwner.get());
    FGrid->SetDataSource(FSource);
    // Nothing changes between the two calls; the pair is there for the work the grid does at the
    // end of an update, now that it has its data source.
    FGrid->Columns().BeginUpdate();
    FGrid->Columns().EndUpdate();
    if (IPtr<IDocumentSectionEditVM> section = FViewModel->Section()) {
        section->SetCaption(windowTitle());
        QStringList names;
        // Gives the section entries of the form "field=title", such as "DoneDate=dnia". Hidden
        // columns and columns without a field are left out.
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            if (FGrid->Column(i)->Visible && !FGrid->Column(i)->FieldName.isEmpty())
                names << FGrid->Column(i)->FieldName + u'=' + FGrid->Column(i)->TitleCaption;
        section->SetValueNames(names);
    }
    // The hook may read FViewModel and FDataSet, so it runs only after both are set.
    ViewModelAttached();
    ColumnsWidthPrepare();
}

void TfDocumentR27GridForm::SetContentStyle(const TDocumentCellStyle& AStyle)
{
    QFont f = AStyle.Font;
    // the host's zoom keeps the size
    f.setPointSizeF(font().pointSizeF());
    FGrid->setFont(f);
    // Samples and titles are measured in the grid's font, so the old widths no longer fit after a
    // font change.
    ColumnsWidthPrepare();
}

void TfDocumentR27GridForm::DataLoaded() { ColumnsWidthPrepare(); }

TfDocumentR27Actions::TfDocumentR27Actions(QWidget* AParent)
    : TfDocumentR27GridForm("fDocumentR27Actions", QStringLiteral("Czynności"), AParent)
{
    AddColumn("clmnKindDescription", QStringLiteral(" "), "KindDescription", QStringLiteral("Zawiadomienie sporządził__"));
    AddColumn("clmnDoneDate", QStringLiteral("dnia"), "DoneDate", QStringLiteral("0000-00-00."));
    AddColumn("clmnDoneHour", QStringLiteral("godz."), "DoneHour", QStringLiteral("00:00."));
    AddColumn("clmnEmploymentRole", QStringLiteral("stanowisko służbowe"), "EmploymentRole", QStringLiteral("############################"));
    AddColumn("clmnEmploymentData", QStringLiteral("podpis - imię i nazwisko"), "EmploymentData",
              QStringLiteral("############################"));
    // Set difference: removes the indicator column and keeps the other options as they were.
    FGrid->SetOptions(FGrid->Options() - TDBGridOptions{dgIndicator});
}

TfDocumentR27Services::TfDocumentR27Services(QWidget* AParent)
    : TfDocumentR27GridForm("fDocumentR27Services", QStringLiteral("Obsługi planowe"), AParent)
{
    AddColumn("clmnServiceA", QStringLiteral(" "), "ServiceA", QStringLiteral("####################"));
    AddColumn("clmnServiceB", QStringLiteral(" "), "ServiceB", QStringLiteral("####################"));
    FGrid->SetOptions(FGrid->Options() - TDBGridOptions{dgIndicator});
}

TfDocumentR27Wagons::TfDocumentR27Wagons(QWidget* AParent)
    : TfDocumentR27GridForm("fDocumentR27Wagons", QStringLiteral("Wagony"), AParent)
{
    FNavigator = new TDocumentGridNavigator(FGrid, this);
    // The cast relies on the base constructor having installed a QVBoxLayout. Appending puts the
    // navigator under the grid.
    static_cast<QVBoxLayout*>(layout())->addWidget(FNavigator);
    GridViewsPrepare(FGrid, FNavigator);
    // the navigator's sixteenth button: the copy-down of the section grids
    FCopyDown = new QToolButton(FNavigator);
    FCopyDown->setObjectName(QStringLiteral("btnCopyDown"));
    FCopyDown->setText(QStringLiteral("↓"));
    FCopyDown->setToolTip(QStringLiteral("Kopiowanie danych z kolumny do kolejnych wagonów"));
    FCopyDown->setAutoRaise(true);
    // A click on the button must not take the focus away from the grid, whose current cell is the
    // one to copy from.
    FCopyDown->setFocusPolicy(Qt::NoFocus);
    // The index equals the number of standard buttons, so the new one lands directly after them.
    if (auto* row = qobject_cast<QBoxLayout*>(FNavigator->layout()))
        row->insertWidget(GridNavigatorButtonCount, FCopyDown);
    connect(FCopyDown, &QToolButton::clicked, this, [this] {
        // Repaints only when the copy reports success; without a wagons view-model the click does
        // nothing.
        if (FWagons && GridViewCopyItemsDown(FGrid, FWagons))
            FGrid->viewport()->update();
    });
    // The column is tied to OrderId, but its text is replaced by a row number in
    // ViewModelAttached.
    GridColumnRecNoPrepare(AddColumn("clmnRecNo", QStringLiteral("Lp."), "OrderId", QString()));
    TColumnEh* number = AddColumn("clmnWagonNumber", QStringLiteral("Numery wagonów"), "NumberFormatted",
                                  QStringLiteral("00-00-0000000-0."));
    number->EditMask = SWagonNumberMask;
    AddColumn("clmnWagonProvidedDocNum", QStringLiteral("wg wykazu"), "ProvidedDocNum", QStringLiteral("######"));
    AddColumn("clmnWagonProvidedDay", QStringLiteral("dnia"), "ProvidedDay", QStringLiteral("00-00"));
    AddColumn("clmnWagonProvidedHour", QStringLiteral("godz."), "ProvidedHour", QStringLiteral("000"));
    AddColumn("clmnWagonsEndOfLoading", QStringLiteral("załadowania"), "EndOfLoading", QStringLiteral("000"));
    AddColumn("clmnWagonsEndOfUnloading", QStringLiteral("wyładowania"), "EndOfUnloading", QStringLiteral("000"));
    AddColumn("clmnWagonDisposalPeriod", QStringLiteral("w dysp.-godz."), "DisposalPeriod", QStringLiteral("000"));
    AddColumn("clmnWagonLoadKind", QStringLiteral("ł-ładowny lub pr.-próżny"), "LoadKind", QStringLiteral("####"));
    AddColumn("clmnWagonLoadMass", QStringLiteral("Masa towaru"), "LoadMass", QStringLiteral("0.000.000"));
    // This column and the next have no sample, and their titles are longer than 15 characters, so
    // ColumnsWidthPrepare leaves the widths given here alone.
    AddColumn("clmnWagonTechnicalDefects", QStringLiteral("Usterki techniczne"), "TechnicalDefects", QString())->Width = 120;
    AddColumn("clmnWagonNotes", QStringLiteral("(stacja przeznaczenia wagonu ładownego, dane o przyborach ładunkowych)"),
              "Notes", QString())->Width = 260;
    // a wrong check digit shows in the error colour
    number->OnGetCellParams = [this](TColumnEh* sender, bool, TColCellParamsEh& p) {
        // TColor keeps red in the lowest byte, so 0x0000FF is red, the same colour NumberColor
        // gives the open editor.
        if (FWagons && sender->Field && !FWagons->WagonNumberCorrect(sender->Field->AsString()))
            p.Font.Color = TColor(0x0000FF);
    };
    // The grid's in-place editor is found by watching the focus of the whole application. With
    // this form as the context object, the connection ends when the form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { EditorWatch(now); });
}

QColor TfDocumentR27Wagons::NumberColor(bool ACorrect) { return ACorrect ? QColor(Qt::black) : QColor(Qt::red); }

QColor TfDocumentR27Wagons::EditorTextColor() const
{
    // FEditor is a QPointer and turns null by itself when the editor is deleted, which gives the
    // invalid colour.
    return FEditor ? FEditor->palette().color(QPalette::Text) : QColor();
}

// Picks out a line edit inside this grid while the number column is selected; any other focus
// change is ignored. The comparison with FEditor keeps an editor that regains the focus from being
// connected a second time.
void TfDocumentR27Wagons::EditorWatch(QWidget* AFocused)
{
    auto* edit = qobject_cast<QLineEdit*>(AFocused);
    if (!edit || !FGrid->isAncestorOf(edit) || edit == FEditor)
        return;
    TColumnEh* c = FGrid->SelectedColumn();
    if (!c || c->FieldName != QLatin1String("NumberFormatted"))
        return;
    FEditor = edit;
    // while the number is typed its colour follows the check digit
    auto recolor = [this, edit](const QString& text) {
        QPalette p = edit->palette();
        // Without a wagons view-model nothing can be checked, and the number counts as correct.
        p.setColor(QPalette::Text, NumberColor(!FWagons || FWagons->WagonNumberCorrect(text)));
        edit->setPalette(p);
    };
    connect(edit, &QLineEdit::textChanged, edit, recolor);
    // textChanged fires only on a change, so the text already in the editor is coloured here.
    recolor(edit->text());
}

// Takes the wagon-specific interface from the view-model; FWagons stays null if it is not
// supported. The text handler sits on a field of the data set, and each new view-model brings a
// new data set, so it has to be installed again each time.
void TfDocumentR27Wagons::ViewModelAttached()
{
    FWagons = nullptr;
    if (FViewModel)
        Supports<IDocumentR27WagonsEditVM>(FViewModel, &FWagons);
    if (TField* f = FDataSet ? FDataSet->FindField(QStringLiteral("OrderId")) : nullptr) {
        TDBGridEh* grid = FGrid;
        f->OnGetText = [grid](TField* sender, QString& text, bool) {
            // A positive DrawRecNo takes precedence over the current record: with 5 and 2 the text
            // is 5, with 0 and 2 it is 2. The stored OrderId is not shown.
            const int no = grid->DrawRecNo() > 0 ? grid->DrawRecNo() : sender->DataSet()->RecNo();
            text = QString::number(no);
        };
    }
}

// ================================================================ layout

TflcDocumentR27::TflcDocumentR27(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("flcDocumentR27"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    lcLayoutControl = new TDocumentLayoutControl(QStringLiteral("lcLayoutControl_Root"), this);
    lcLayoutControl->setObjectName(QStringLiteral("lcLayoutControl"));
    lcLayoutControl->SetKind(QStringLiteral("R27"));
    box->addWidget(lcLayoutControl);
    TDocumentLayoutGroup* root = lcLayoutControl->Root();
    lgrDocumentData = root->AddGroup(QStringLiteral("lgrDocumentData"), QStringLiteral("Dokument"));
    root->AddSplitter(QStringLiteral("lsDocumentData"));
    lgrNaglowekDane = root->AddGroup(QStringLiteral("lgrNaglowekDane"), QStringLiteral("Obsługi planowe, Czynności"));
    lgrNaglowekDane->SetDirection(ldHorizontal);
    lgrObslugi = lgrNaglowekDane->AddGroup(QStringLiteral("lgrObslugi"), QStringLiteral("Obsługi"));
    // The two inner groups have no expand button of their own, because they open and close
    // together through lgrNaglowekDane.
    lgrObslugi->SetShowExpandButton(false);
    lgrNaglowekDane->AddSplitter(QStringLiteral("lsObslugi"));
    lgrCzynnosci = lgrNaglowekDane->AddGroup(QStringLiteral("lgrCzynnosci"), QStringLiteral("Czynności"));
    lgrCzynnosci->SetShowExpandButton(false);
    lgrCzynnosci->SetFill(true);
    // This is button 0 of the group, the index the ButtonClicked handler tests. While the outer
    // group is expanded its own bar is hidden, so this button is a way to collapse it.
    lgrCzynnosci->AddButton(QStringLiteral("Zwiń obsługi planowe i czynności"), DocumentLayoutExpandGlyph());
    root->AddSplitter(QStringLiteral("lsNaglowekDane"));
    lgrWagons = root->AddGroup(QStringLiteral("lgrWagons"), QStringLiteral("Wagony"));
    lgrWagons->SetFill(true);
    lgrWagons->SetMinimumItemSize(150);
    root->AddSplitter(QStringLiteral("lsWagons"));
    lgrFoot = root->AddGroup(QStringLiteral("lgrFoot"), QStringLiteral("Uwagi, podpis"));
    NaglowekDaneSetExpanded(true);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    PrepareDocumentSectionsActions(this, pmMenu, this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pmMenu->popup(mapToGlobal(p)); });

    connect(lcLayoutControl, &TDocumentLayoutControl::CaptionClicked, this, [this](TDocumentLayoutGroup* g) {
        // The caption of lgrObslugi stands in for the hidden bar of its parent and toggles the
        // parent. lgrNaglowekDane goes through the helper so that its hidden and border states
        // follow; the other groups named here toggle only themselves.
        if (g == lgrObslugi)
            NaglowekDaneSetExpanded(!lgrNaglowekDane->Expanded());
        else if (g == lgrDocumentData || g == lgrNaglowekDane || g == lgrWagons || g == lgrFoot) {
            if (g == lgrNaglowekDane)
                NaglowekDaneSetExpanded(!g->Expanded());
            else
                g->SetExpanded(!g->Expanded());
        }
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::ButtonClicked, this, [this](TDocumentLayoutGroup* g, int i) {
        if (g == lgrCzynnosci && i == 0)
            NaglowekDaneSetExpanded(!lgrNaglowekDane->Expanded());
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::ExpandButtonClicked, this, [this](TDocumentLayoutGroup* g) {
        if (g == lgrNaglowekDane)
            NaglowekDaneSetExpanded(g->Expanded());
    });

    // the sections, each in its group
    fWagons = new TfDocumentR27Wagons(this);
    lgrWagons->AddWidget(fWagons);
    DocumentLayoutSetItemFill(fWagons, true);
    fActions = new TfDocumentR27Actions(this);
    lgrCzynnosci->AddWidget(fActions);
    DocumentLayoutSetItemFill(fActions, true);
    fDocument = new TfDocumentR27Document(this);
    lgrDocumentData->AddWidget(fDocument);
    // The hint is meaningful because the form's constructor has already filled its grid; a hint of
    // 130 gives a minimum of 158.
    lgrDocumentData->SetMinimumItemSize(fDocument->sizeHint().height() + 28);
    fServices = new TfDocumentR27Services(this);
    lgrObslugi->AddWidget(fServices);
    DocumentLayoutSetItemFill(fServices, true);
    // lgrNaglowekDane runs horizontally, so this size is a width.
    lgrObslugi->SetItemSize(420);
    lgrNaglowekDane->SetItemSize(150);
    fFoot = new TfDocumentR27Foot(this);
    lgrFoot->AddWidget(fFoot);
    lgrFoot->SetMinimumItemSize(fFoot->sizeHint().height() + 28);
    // Copies form titles to the groups that hold them. Nested groups are skipped, and the three
    // header groups keep their own captions; otherwise "Obsługi" would become "Obsługi planowe".
    for (TDocumentLayoutGroup* g : {lgrDocumentData, lgrNaglowekDane, lgrObslugi, lgrCzynnosci, lgrWagons, lgrFoot})
        for (QWidget* w : g->Items())
            if (!qobject_cast<TDocumentLayoutGroup*>(w) && !w->windowTitle().isEmpty() && g != lgrNaglowekDane &&
                g != lgrObslugi && g != lgrCzynnosci)
                g->SetCaption(w->windowTitle());
}

TflcDocumentR27::~TflcDocumentR27()
{
    // the forms drop their view-models before the notice goes
    fWagons->SetViewModel(nullptr);
    fActions->SetViewModel(nullptr);
    fServices->SetViewModel(nullptr);
    fDocument->SetViewModel(nullptr);
    fFoot->SetViewModel(nullptr);
}

HRESULT TflcDocumentR27::QueryInterface(const TGUID& iid, void** obj)
{
    return ELPWidgetAnswerFor<IEditableDocumentView, IHbMVVMView<IDocumentEditVM>>(this, iid, obj);
}

// Expanded, hidden and border must change together, so code that opens or closes this group should
// call this method and not SetExpanded alone. Passing false brings the bar and border back.
void TflcDocumentR27::NaglowekDaneSetExpanded(bool AValue)
{
    // expanded: only the inner groups with their captions show
    lgrNaglowekDane->SetExpanded(AValue);
    lgrNaglowekDane->SetHidden(AValue);
    lgrNaglowekDane->SetBorder(!AValue);
}

// Accepts only a view-model that supports IDocumentR27EditVM; any other is treated like null and
// clears the sections. The comparison is made on the queried interface, so setting the same notice
// again does nothing.
void TflcDocumentR27::SetViewModel(const IPtr<IDocumentEditVM>& AViewModel)
{
    IPtr<IDocumentR27EditVM> vm;
    if (AViewModel)
        Supports<IDocumentR27EditVM>(AViewModel, &vm);
    if (vm.get() == FViewModel.get())
        return;
    FViewModel = vm;
    fWagons->SetViewModel(vm ? IPtr<IDocumentDataSetEditVM>(vm->Wagons().get()) : nullptr);
    fActions->SetViewModel(vm ? vm->Actions() : nullptr);
    // The header form and the footer form both edit the info of the notice, each showing different
    // properties.
    fDocument->SetViewModel(vm ? vm->Info() : nullptr);
    fServices->SetViewModel(vm ? vm->Services() : nullptr);
    fFoot->SetViewModel(vm ? vm->Info() : nullptr);
}

void TflcDocumentR27::DataLoaded()
{
    for (TDocumentLayoutGroup* g : lcLayoutControl->Groups())
        for (QWidget* w : g->Items()) {
            IPtr<IDataView> view;
            // The cast skips widgets that are not interface objects. The info forms are interface
            // objects but do not answer for IDataView, so of the section forms only the three
            // grids are notified.
            if (auto* intf = dynamic_cast<IInterface*>(w); intf && Supports<IDataView>(intf, &view))
                view->DataLoaded();
        }
}

void TflcDocumentR27::SectionsCollapse()
{
    lgrDocumentData->SetExpanded(false);
    // The helper is used here in place of SetExpanded so that the outer bar reappears. The two
    // inner groups are not touched.
    NaglowekDaneSetExpanded(false);
    lgrWagons->SetExpanded(false);
    lgrFoot->SetExpanded(false);
}

void TflcDocumentR27::SectionsExpand()
{
    lgrDocumentData->SetExpanded(true);
    NaglowekDaneSetExpanded(true);
    lgrWagons->SetExpanded(true);
    lgrFoot->SetExpanded(true);
}

void TflcDocumentR27::ViewRestore(const QString& AFileName) { lcLayoutControl->RestoreFromFile(AFileName); }

void TflcDocumentR27::ViewSave(const QString& AFileName) { lcLayoutControl->SaveToFile(AFileName); }

// ================================================================ factory

TflcDocumentR27* TDocumentR27EditViewFactory::CreateLayout(QWidget* AOwner)
{
    auto* layout = new TflcDocumentR27(AOwner);
    // The settings service is optional: without it the grids keep their default font. The style
    // goes to the actions and services grids, not to the wagons grid.
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>()) {
        settings->PrepareStyle(layout->styleTableContent, dkTableContent);
        layout->fActions->SetContentStyle(layout->styleTableContent);
        layout->fServices->SetContentStyle(layout->styleTableContent);
    }
    layout->SetViewModel(IPtr<IDocumentEditVM>(ServiceLocator::GetService<IDocumentR27EditVM>().get()));
    // several notices may be open at once
    layout->setObjectName(QString());
    return layout;
}

// The widget passed in is not used, and the host is created without a Qt parent. The layout starts
// as a child of the host.
IPtr<IDocumentWorkbookView> TDocumentR27EditViewFactory::Produce(QWidget*)
{
    auto* host = new TfDocumentEdit(nullptr);
    TflcDocumentR27* layout = CreateLayout(host);
    host->SetDocument(layout);
    // The file name has to be set, and the layout placed in the host, before the stored view is
    // restored on the next line.
    host->SetViewStoreFileName(SDocumentR27ViewFileName);
    host->ViewConfigRestore();
    return host->View();
}
