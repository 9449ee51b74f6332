/*
 * Runs the grid sections of a note that hold statements, statements not binding the carrier, and
 * attached documents. AttachSection has the view-model create a data set, puts it behind the grid
 * and links the section; DetachSection undoes this and frees the data set, so handlers hung on the
 * data set or its source must be set again after each attachment. Codes come from modal
 * pick-lists, and a new row left without a code is cancelled. The statements form adds a second
 * grid with the data values of the focused statement, kept in step by a filter. Whether a cell
 * opens for editing is decided by a delegate at the moment its editor is requested.
 */
#include "enote/editor/widgets/uELPCountryStatements.h"
#include "enote/model/uELP.Model.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/ui/HbForwardingDelegate.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include "platform/db/DB.h"
#include "platform/db/ObjectDataSet.h"
#include "platform/di/Container.h"
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Returns a function that looks the list up by its id on each call and runs it modally. The result
// is true only when a row was accepted; a list that cannot be found gives the same false as a
// cancelled one, so callers treat both as no choice.
TELPPickList ELPNotepadPickList()
{
    return [](const QString& ANotepadId, const QString& AText, const std::function<void(TDataSet*)>& AChosen) {
        IPtr<IHbNotepads> notepads = GlobalContainer().TryResolve<IHbNotepads>();
        THbNotepad* notepad = notepads ? notepads->GetNotatnik(ANotepadId) : nullptr;
        if (!notepad)
            return false;
        const bool chosen = notepad->ExecuteModal(Variant(AText), QString()) == QDialog::Accepted;
        if (chosen)
            AChosen(notepad->GetDataSet());
        // Runs after AChosen, which still reads the chosen row from the list's own data set, and
        // runs for a cancelled list too.
        notepad->FormRelease();
        return chosen;
    };
}

namespace {

// Tries the listed interfaces in order and stops at the first whose IID matches. The static_cast
// yields the address of that base inside the form, which differs between bases. An unknown IID
// leaves *obj null and returns E_NOINTERFACE.
template <class... I, class Self>
HRESULT AnswerAll(Self* self, const TGUID& iid, void** obj)
{
    void* p = nullptr;
    ((iid == I::IID ? (p = static_cast<I*>(self), true) : false) || ...);
    // Several bases can lead to IInterface. Going through one fixed base gives callers the same
    // pointer each time they ask for it.
    if (!p && iid == IInterface::IID)
        p = static_cast<IInitScaleSkip*>(self);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

// Opens a cell's editor only where the form allows it, and the form's own
// editor where it has one (the pick-list button edits); the rest is the
// grid's own delegate.
class TEditableDelegate : public THbForwardingDelegate {
public:
    using TEditor = std::function<QWidget*(int ACol, QWidget* AParent)>;
    // AEditor may be left out; the delegate then only allows or refuses editing and leaves the
    // editor itself to the inner delegate.
    TEditableDelegate(QAbstractItemDelegate* AInner, QObject* AParent, std::function<bool(int)> AEditable,
                      TEditor AEditor = nullptr)
        : THbForwardingDelegate(AInner, AParent), FEditable(std::move(AEditable)), FEditor(std::move(AEditor))
    {
    }
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        if (!FEditable(AIndex.column()))
            return nullptr;
        // A null from the form's function does not refuse editing. It means that this column has
        // no special editor, and the grid's usual one is built.
        if (QWidget* own = FEditor ? FEditor(AIndex.column(), AParent) : nullptr)
            return own;
        return THbForwardingDelegate::createEditor(AParent, AOption, AIndex);
    }
    // Qt's views write an editor's text back when it closes. For the read-only code edit that
    // would be the old text, laid over the code just picked.
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        // a read-only button edit shows a code its pick-list wrote
        if (auto* line = qobject_cast<QLineEdit*>(AEditor); line && line->isReadOnly())
            return;
        THbForwardingDelegate::setModelData(AEditor, AModel, AIndex);
    }

private:
    // Gets the column alone. The checks passed in consult the current record, so the answer holds
    // for the current row and not for an arbitrary one.
    std::function<bool(int)> FEditable;
    TEditor FEditor;
};

// The room of a pick-list button in a cell editor.
constexpr int CellButtonWidth = 20;

// Columns added later get the same delegate (AddColumn).
QAbstractItemDelegate* GateInstall(TDBGridEh* AGrid, const std::function<bool(int)>& AEditable,
                                   const TEditableDelegate::TEditor& AEditor)
{
    // The new delegate wraps the grid's present one. Qt's views do not take ownership of
    // delegates, so the grid is made its parent to have them freed together.
    auto* delegate = new TEditableDelegate(AGrid->itemDelegate(), AGrid, AEditable, AEditor);
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        AGrid->setItemDelegateForColumn(i, delegate);
    return delegate;
}

// A read-only text with the pick-list's ellipsis button.
TcxButtonEdit* PickButtonEdit(QWidget* AParent, bool AReadOnly, std::function<void(const QString&)> AClick)
{
    auto* e = new TcxButtonEdit(AParent);
    e->setObjectName(QStringLiteral("ButtonEdit"));
    e->setFrame(false);
    e->setReadOnly(AReadOnly);
    e->AddButton(QStringLiteral("…"));
    // Hands over the text as it stands at the click. The statements use it as the starting text of
    // their list, while the details ignore it and read the field.
    e->OnButtonClick = [e, AClick](QObject*, int) {
        // the pick-list's choice reaches the row, not the editor's text
        const QString text = e->text();
        AClick(text);
    };
    return e;
}

} // namespace

// Leaves out an editor function, so allowed cells open the grid's own editors. The gate is kept in
// FGate for AddColumn to use.
void TfELPCountryGridForm::SetEditableCheck(const std::function<bool(int ACol)>& AEditable)
{
    FGate = GateInstall(FGrid, AEditable, nullptr);
}

// Lets the gate build a real editor and deletes it at once, so the answer takes the same path as
// an actual edit. A column without a gate counts as editable.
bool TfELPCountryGridForm::CellEditable(int ACol) const
{
    QAbstractItemDelegate* d = FGrid->itemDelegateForColumn(ACol);
    auto* gate = dynamic_cast<TEditableDelegate*>(d);
    QStyleOptionViewItem option;
    if (!gate)
        return true;
    // the cell of the current row: the grid edits only there
    const int row = std::max(0, FGrid->currentIndex().row());
    QWidget* e = gate->createEditor(FGrid->viewport(), option, FGrid->model()->index(row, ACol));
    delete e;
    return e != nullptr;
}

// ================================================================ grid form

TfELPCountryGridForm::TfELPCountryGridForm(const char* AName, const QString& ACaption, QWidget* AParent)
    : QWidget(AParent), PickList(ELPNotepadPickList())
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    FGrid = new TDBGridEh(this);
    box->addWidget(FGrid, 1);
    FNavigator = new TDocumentGridNavigator(FGrid, this);
    box->addWidget(FNavigator);
    GridViewsPrepare(FGrid, FNavigator);
    // among the record buttons, append but neither edit nor bookmarks
    for (int b : {nbEdit, nbSaveBookmark, nbGotoBookmark})
        if (QToolButton* button = FNavigator->Button(b))
            button->setVisible(false);
    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    // "Kopiuj", "Kopiuj bez nagłówka", "Kopiuj bieżącą sekcję", "Wklej"
    GridContextMenuPrepare(FGrid, new TActionList(this), pmMenu);
    // Without this policy Qt does not emit customContextMenuRequested and the menu would not open.
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmMenu->popup(FGrid->mapToGlobal(APos)); });
    // the section learns the focused column
    FGrid->OnColEnter = [this](TDBGridEh*) { GridViewFocusedItemChanged(FSection, FGrid->SelectedColumn()); };
    FGrid->installEventFilter(this);
}

TfELPCountryGridForm::~TfELPCountryGridForm()
{
    // FOwner frees the data set and its source right after this body, while the grid is a child
    // widget deleted later by QWidget's destructor. The grid therefore has to let go of the source
    // first.
    FGrid->SetDataSource(nullptr);
}

void TfELPCountryGridForm::Add(QAction* AMenuItem)
{
    // Adding an action to a menu does not pass its ownership, so the caller remains responsible
    // for it.
    pmMenu->addAction(AMenuItem);
}

// Takes the typeface from the document's style but the size from the form's own font, then fits
// the code column to the result.
void TfELPCountryGridForm::SetContentStyle(const TDocumentCellStyle& AStyle)
{
    QFont f = AStyle.Font;
    f.setPointSizeF(font().pointSizeF());
    FGrid->setFont(f);
    // the code as wide as "000" and its pick-list button; "Kopie" as the code
    for (const char* name : {"clmnCode", "clmnAttachmentCode"})
        if (TColumnEh* code = ColumnByName(QString::fromLatin1(name))) {
            // The text's width is set first and the button's room added to it: if "000" needs 30,
            // the code column becomes 50 wide, and so does the column of copies where there is
            // one.
            GridColumnsWidthPrepare({code}, QStringLiteral("000"), f);
            code->Width += CellButtonWidth;
            if (TColumnEh* copies = ColumnByName(QStringLiteral("clmnAttachmentsCopies")))
                copies->Width = code->Width;
        }
    FGrid->Columns().BeginUpdate();
    FGrid->Columns().EndUpdate();
}

void TfELPStatementsGridForm::SetContentStyle(const TDocumentCellStyle& AStyle)
{
    // The base call must come first, because it sets the font that the details grid copies on the
    // next line.
    TfELPCountryGridForm::SetContentStyle(AStyle);
    FDetailsGrid->setFont(FGrid->font());
}

QWidget* TfELPCountryGridForm::PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    FKeyboard = AKeyboard;
    return this;
}

// AName serves only for finding the column again through ColumnByName; the data comes by AField.
// Columns that exist when the gate is installed get it there, and those added afterwards get it
// here.
TColumnEh* TfELPCountryGridForm::AddColumn(const char* AName, const QString& ACaption, const QString& AField)
{
    TColumnEh* c = FGrid->Columns().Add();
    c->FieldName = AField;
    c->TitleCaption = ACaption;
    c->Persistent = true;
    FColumns.insert(QString::fromLatin1(AName), c);
    if (FGate)
        FGrid->setItemDelegateForColumn(c->Index(), FGate);
    return c;
}

// An unknown name gives null, which shared code uses to ask whether a form has a given column at
// all.
TColumnEh* TfELPCountryGridForm::ColumnByName(const QString& AName) const
{
    return FColumns.value(AName);
}

// Detaches first in every case, so attaching a null list simply empties the form. FDataSet,
// FSource and FSection have values only between this call and the next DetachSection.
void TfELPCountryGridForm::AttachSection(const IPtr<IDocumentDataSetEditVM>& AList)
{
    DetachSection();
    if (!AList)
        return;
    // A fresh owner for each attachment holds the data set, its source and, for statements, the
    // details. Resetting it frees them together.
    FOwner = std::make_unique<TComponent>();
    FDataSet = AList->CreateDataSet(FOwner.get());
    FSource = CreateDataSource(FDataSet, FOwner.get());
    FGrid->SetDataSource(FSource);
    // the navigator follows the grid's new source (its position text too)
    FNavigator->Refresh();
    FSection = AList->Section();
    if (FSection) {
        FSection->SetCaption(windowTitle());
        GridViewSectionColumnsSet(FGrid, FSection, true);
        // Gives the section a way to move the grid to an item. The procedure refers to this grid,
        // so it has to be withdrawn before the grid goes.
        FSection->SetCurrentItemProc(GridViewSetCurrentItemProc(FGrid));
    }
}

// The order is deliberate: withdraw the section's procedure while the section is still known, take
// the source from the grid, clear the pointers, and free the owned objects last. Calling it again
// when nothing is attached does no harm.
void TfELPCountryGridForm::DetachSection()
{
    if (FSection)
        FSection->SetCurrentItemProc(nullptr);
    FSection = nullptr;
    FGrid->SetDataSource(nullptr);
    FNavigator->Refresh();
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
}

// Needs an attached source and replaces its OnDataChange. A form that wants to react to data
// changes as well must save this handler afterwards and call it from its own.
void TfELPCountryGridForm::NewRowCodeAsk(const QString& ACodeField, const std::function<bool()>& AAsk)
{
    // a new last row without a code: the pick-list at once, the row goes
    // when nothing is chosen
    FSource->OnDataChange = [this, ACodeField, AAsk](TDataSource*, TField* AField) {
        // A null field means that the record as a whole changed. Only a row being inserted, with
        // no list already open, goes on to the question.
        if (AField || FAsking || !FDataSet || FDataSet->State() != dsInsert)
            return;
        if (!FDataSet->FieldByName(ACodeField)->AsString().isEmpty())
            return;
        // The question waits for the event loop, so that a modal list does not run inside the data
        // set's own notification. The guarded pointer covers a form deleted in the meantime.
        QPointer<TfELPCountryGridForm> self(this);
        QTimer::singleShot(0, this, [self, ACodeField, AAsk] {
            // Several changes can queue several of these calls, and the row may have been posted
            // or cancelled since. The conditions are therefore tested again.
            if (!self || !self->FDataSet || self->FDataSet->State() != dsInsert || self->FAsking)
                return;
            // The modal list keeps processing events; the flag stops further data changes from
            // opening a second one on top of it.
            self->FAsking = true;
            const bool chosen = AAsk();
            // The form may have been deleted while the list was open, so no member may be touched
            // before this test.
            if (!self)
                return;
            self->FAsking = false;
            // Cancels only a row still being inserted. One that the choice has already posted
            // stays, and a choice that brought no code counts as none.
            if (self->FDataSet && self->FDataSet->State() == dsInsert &&
                (!chosen || self->FDataSet->FieldByName(ACodeField)->AsString().isEmpty()))
                self->FDataSet->Cancel();
        });
    };
}

// ================================================================ statements

TfELPStatementsGridForm::TfELPStatementsGridForm(const char* AName, const QString& ACaption, QWidget* AParent)
    : TfELPCountryGridForm(AName, ACaption, AParent)
{
    FGrid->setObjectName(QStringLiteral("tvOswiadczenia"));
    TColumnEh* recNo = AddColumn("clmnRecNo", QStringLiteral("Lp."), QString());
    recNo->ShowRecNo = true;
    GridColumnRecNoPrepare(recNo);
    recNo->Width = 30;
    TColumnEh* code = AddColumn("clmnCode", QStringLiteral("Kod"), QStringLiteral("Statement"));
    code->Width = 60;
    TColumnEh* content = AddColumn("clmnContent", QStringLiteral("Treść"), QStringLiteral("StatementContent"));
    content->Width = 260;
    // the statement's data values, below the statements while it is open
    FDetailsGrid = new TDBGridEh(this);
    FDetailsGrid->setObjectName(QStringLiteral("gtvOswiadczenieDane"));
    // Added before FDetailsGate exists; GateInstall below picks up the columns already present.
    TColumnEh* data = AddDetailsColumn("clmnData", QStringLiteral("Dane"), QStringLiteral("Data"));
    data->Width = 200;
    FDetailsGrid->setMaximumHeight(90);
    // "Treść" (and its foreign twin) only where the statement's code lets it
    // be typed; "Kod" from its list through its button
    FGate = GateInstall(
        FGrid,
        [this](int ACol) {
            TColumnEh* c = FGrid->Column(ACol);
            if (c && c->FieldName.startsWith(QLatin1String("StatementContent")))
                return ContentEditable();
            // The code column passes as editable although its text is read-only, because the
            // editor carrying the list's button must be able to open.
            return c && c != ColumnByName(QStringLiteral("clmnRecNo"));
        },
        [this](int ACol, QWidget* AParent) -> QWidget* {
            if (FGrid->Column(ACol) != ColumnByName(QStringLiteral("clmnCode")))
                return nullptr;
            QPointer<TfELPStatementsGridForm> self(this);
            return PickButtonEdit(AParent, true, [self](const QString& AText) {
                // the choice runs after the editor has gone
                QTimer::singleShot(0, self, [self, AText] {
                    if (self)
                        self->CodeChoose(AText);
                });
            });
        });
    // The data column gets the button only while DetailsButtonShown says so; otherwise the null
    // result leads to a plain editor. The button edit is not read-only here, so a value can also
    // be typed.
    FDetailsGate = GateInstall(
        FDetailsGrid, [this](int ACol) { return DetailsCellEditable(ACol); },
        [this](int ACol, QWidget* AParent) -> QWidget* {
            if (FDetailsGrid->Column(ACol) != DetailsColumnByName(QStringLiteral("clmnData")) || !DetailsButtonShown())
                return nullptr;
            QPointer<TfELPStatementsGridForm> self(this);
            return PickButtonEdit(AParent, false, [self](const QString&) {
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->DetailsChoose();
                });
            });
        });
    FDetailsGrid->setVisible(false);
    // Index 1 puts the details between the statements' grid at 0 and the navigator, which moves to
    // 2. The cast relies on the base constructor having made a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, FDetailsGrid);
    FGrid->setMouseTracking(true);
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        TColumnEh* c = FGrid->SelectedColumn();
        if (c && c->FieldName == QLatin1String("Statement"))
            CodeChoose(FDataSet ? FDataSet->FieldByName(QStringLiteral("Statement"))->AsString() : QString());
    });
    connect(FDetailsGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { DetailsChoose(); });
}

// The base destructor releases only the main grid. The details share the same owner, so their grid
// has to let go here, and the section must not keep a procedure pointing at a grid about to
// vanish.
TfELPStatementsGridForm::~TfELPStatementsGridForm()
{
    FDetailsGrid->SetDataSource(nullptr);
    if (FSection)
        FSection->SetCurrentItemProc(nullptr);
}

// The names are kept in a list parallel to the grid's columns, so a name's position is its column
// index. Columns have to be added through this method and stay in that order, or lookups return
// the wrong one.
TColumnEh* TfELPStatementsGridForm::AddDetailsColumn(const char* AName, const QString& ACaption, const QString& AField)
{
    TColumnEh* c = FDetailsGrid->Columns().Add();
    c->FieldName = AField;
    c->TitleCaption = ACaption;
    c->Persistent = true;
    FDetailsColumnNames << QString::fromLatin1(AName);
    if (FDetailsGate)
        FDetailsGrid->setItemDelegateForColumn(c->Index(), FDetailsGate);
    // what a value shows is the note kind's (a country code shows its name)
    c->OnGetCellParams = [this](TColumnEh*, bool AEditing, TColCellParamsEh& AParams) {
        // A negative row means there is no row to translate a value for, and the text stays as it
        // is.
        const int row = FDetailsGrid->DrawRow();
        if (!FOps.DetailsDataText || row < 0)
            return;
        FOps.DetailsDataText(StatementIndex(), row, AEditing, AParams.Text);
    };
    return c;
}

TColumnEh* TfELPStatementsGridForm::DetailsColumnByName(const QString& AName) const
{
    const int i = FDetailsColumnNames.indexOf(AName);
    return i >= 0 ? FDetailsGrid->Column(i) : nullptr;
}

// Rebuilds both grids for a new set of operations. Without Items the form ends up empty and
// detached.
void TfELPStatementsGridForm::AttachStatements(const TELPStatementsOps& AOps)
{
    // The details and their source belong to FOwner, which DetachSection frees, so their grid and
    // pointers are cleared before that call.
    FDetailsGrid->SetDataSource(nullptr);
    FDetails = nullptr;
    FDetailsSource = nullptr;
    DetachSection();
    FOps = AOps;
    if (!FOps.Items)
        return;
    AttachSection(FOps.List);
    if (!FSource)
        return;
    FDetails = FOps.CreateDataSetDetails(FOwner.get());
    FDetailsSource = CreateDataSource(FDetails, FOwner.get());
    FDetailsGrid->SetDataSource(FDetailsSource);
    // Has to come before the handler below is built, since it overwrites OnDataChange and would
    // discard whatever was there.
    NewRowCodeAsk(QStringLiteral("Statement"), [this] { return CodeChoose(QString()); });
    // the content is shown filled in and edited as stored
    if (TField* content = FDataSet ? FDataSet->FindField(QStringLiteral("StatementContent")) : nullptr)
        content->OnGetText = [this](TField* ASender, QString& AText, bool ADisplay) {
            AText = ADisplay ? ContentDisplayText(ASender) : ASender->DefaultText(false);
        };
    auto previous = FSource->OnDataChange;
    FSource->OnDataChange = [this, previous](TDataSource* ASource, TField* AField) {
        if (previous)
            previous(ASource, AField);
        // Reacts to a change of record and not of a single field, so typing in a cell does not
        // reload the details.
        if (!AField) {
            GridViewFocusedRecordChanged(FSection, FGrid);
            DetailsPrepare();
        }
    };
    DataLoaded();
}

// Gives the object behind a zero-based row, or null when the row is out of range, the data set is
// not over objects, or the object is no statement.
TELPStatement* TfELPStatementsGridForm::RowStatement(int ARow) const
{
    auto* rows = dynamic_cast<TObjectDataSet*>(FDataSet);
    return rows && ARow >= 0 && ARow < rows->RecordCount() ? dynamic_cast<TELPStatement*>(rows->RowObject(ARow)) : nullptr;
}

QString TfELPStatementsGridForm::ContentDisplayText(TField* AContent) const
{
    // the record being read (a row drawn, or the current one) is a statement
    // of the list, unless it is being inserted
    auto* rows = dynamic_cast<TObjectDataSet*>(AContent->DataSet());
    if (auto* s = rows ? dynamic_cast<TELPStatement*>(rows->ActiveObject()) : nullptr)
        return s->StatementContentDisplayText();
    return AContent->DefaultText(true);
}

QString TfELPStatementsGridForm::ContentText(int ARow) const
{
    TELPStatement* statement = RowStatement(ARow);
    return statement ? statement->StatementContentDisplayText() : QString();
}

// Turns the data set's record number, which counts from 1, into an index from 0: record 3 is index
// 2. An empty list or a row still being inserted has no index and gives -1.
int TfELPStatementsGridForm::StatementIndex() const
{
    return FDataSet && !FDataSet->IsEmpty() && FDataSet->State() != dsInsert ? FDataSet->RecNo() - 1 : -1;
}

bool TfELPStatementsGridForm::ContentEditable() const
{
    return FOps.Items && FDataSet && !FDataSet->IsEmpty() && FOps.Items->ItemDataEditable(FDataSet);
}

bool TfELPStatementsGridForm::DetailsCellEditable(int ACol) const
{
    TColumnEh* c = FDetailsGrid->Column(ACol);
    if (!c || !c->Visible)
        return false;
    // Allowed even when the values come from a list, because the button that opens the list sits
    // in this cell's editor.
    if (c == DetailsColumnByName(QStringLiteral("clmnData")))
        return true;
    // values from a pick-list are chosen there, not typed beside it
    return FDetailsNotepadId.isEmpty();
}

// Opens the list of codes and lets the view-model write the choice into the current row.
// Afterwards it leads the user on: to the data values if the code has some, otherwise to the
// content. True means that a code was chosen.
bool TfELPStatementsGridForm::CodeChoose(const QString& AText)
{
    if (!FOps.Items || !FDataSet)
        return false;
    // Held by its own reference, since the modal list runs events in which FOps could be replaced.
    IPtr<IELPItemEditVM> items = FOps.Items;
    const bool chosen = PickList(items->NotepadId(), AText,
                                 [this, items](TDataSet* ASource) { items->ItemCodeSet(FDataSet, ASource); });
    if (!chosen || !FDataSet)
        return false;
    // The new code decides which values exist and where they come from, so the details are brought
    // up to date before being tested for rows.
    DetailsPrepare();
    const bool hasDetails = FDetails && !FDetails->IsEmpty();
    SetExpanded(hasDetails);
    // The outcome of the value list is not passed on: the code stays chosen even if the user
    // cancels there.
    if (hasDetails) {
        FDetails->First();
        FDetailsGrid->setFocus();
        // values from a pick-list (countries of "024" and "025") are asked at once
        if (!FDetailsNotepadId.isEmpty())
            DetailsChoose();
        FDetailsGrid->viewport()->update();
    } else {
        FGrid->setFocus();
        if (ContentEditable())
            if (TColumnEh* c = ColumnByName(QStringLiteral("clmnContent")))
                FGrid->SetSelectedIndex(c->Index());
    }
    return true;
}

// Offers the list for the focused data value and writes the choice through the operations. It does
// nothing when the statement's values have no list.
bool TfELPStatementsGridForm::DetailsChoose()
{
    if (FDetailsNotepadId.isEmpty() || !FOps.DetailsDataSet || !FDetails || !FDataSet || FDetails->IsEmpty())
        return false;
    // Both positions are taken before the list opens and captured by value, so the choice lands in
    // the value it was asked for.
    const int statement = StatementIndex();
    const int item = FDetails->RecNo() - 1;
    if (statement < 0 || item < 0)
        return false;
    auto set = FOps.DetailsDataSet;
    const bool chosen = PickList(FDetailsNotepadId, FDetails->FieldByName(QStringLiteral("Data"))->AsString(),
                                 [set, statement, item](TDataSet* ASource) { set(statement, item, ASource); });
    if (chosen && FDetails) {
        // the value was written into the statement: the rows read it again
        FDetails->Refresh();
        // Restores the position after the refresh by a relative move. With item 2 and the cursor
        // back on record 1, the move is 2 - 0 = 2, which ends on record 3.
        FDetails->MoveBy(item - (FDetails->RecNo() - 1));
    }
    FDetailsGrid->viewport()->update();
    return chosen;
}

// Brings the list id and the filter of the details in line with the focused statement. It runs on
// each change of record, after a choice of code and after loading.
void TfELPStatementsGridForm::DetailsPrepare()
{
    if (!FOps.Items || !FDataSet || FDataSet->IsEmpty() || FDataSet->State() == dsInsert) {
        FDetailsNotepadId.clear();
        if (FDetails) {
            // Hides the values of the statement focused before; the ids written below are
            // unsigned, unlike this one.
            FDetails->SetFilter(QStringLiteral("StatementId=-1"));
            FDetails->SetFiltered(true);
        }
        return;
    }
    FDetailsNotepadId = FOps.DetailsDataNotepadId(FDataSet->RecNo() - 1);
    // the values of the focused statement only
    if (FDetails) {
        // Reads the rows again before filtering, so that values created by a newly chosen code are
        // included.
        FDetails->Refresh();
        auto* rows = dynamic_cast<TObjectDataSet*>(FDataSet);
        auto* statement = rows ? dynamic_cast<TStructPointerIdData*>(rows->CurrentObject()) : nullptr;
        // Each value row carries the id of its statement. Without a current object the filter asks
        // for id 0.
        FDetails->SetFilter(QStringLiteral("StatementId=") + QString::number(statement ? quint64(statement->Id()) : 0));
        FDetails->SetFiltered(true);
        FDetails->First();
    }
}

void TfELPStatementsGridForm::SetExpanded(bool AValue)
{
    // Remembered separately because a widget's isVisible is also false whenever its parent is
    // hidden.
    FExpanded = AValue;
    FDetailsGrid->setVisible(AValue);
}

bool TfELPStatementsGridForm::Expanded() const { return FExpanded; }

// Newly attached statements start with the details closed, though already filtered for the focused
// row.
void TfELPStatementsGridForm::DataLoaded()
{
    SetExpanded(false);
    DetailsPrepare();
}

TfELPCountryStatements::TfELPCountryStatements(QWidget* AParent)
    : TfELPStatementsGridForm("fELPCountryStatements", SELPCountryStatementsCaption, AParent)
{
}

TfELPCountryStatements::~TfELPCountryStatements() = default;

HRESULT TfELPCountryStatements::QueryInterface(const TGUID& iid, void** obj)
{
    return AnswerAll<IHbMVVMView<IELPCountryStatementsEditVM>, IDataView, ITableForm, IParentMenuSupport, IInitScaleSkip>(
        this, iid, obj);
}

void TfELPCountryStatements::SetViewModel(const IPtr<IELPCountryStatementsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    // Runs for a null view-model too, so ELPStatementsOps has to accept one. AttachStatements
    // detaches the old data before it looks at the new.
    AttachStatements(ELPStatementsOps(FViewModel));
}

// ================================================================ not binding the carrier

TfELPCountryStatementsNotAplicable::TfELPCountryStatementsNotAplicable(QWidget* AParent)
    : TfELPCountryGridForm("fELPCountryStatementsNotAplicable", SELPCountryStatementsNotApplicableCaption, AParent)
{
    FGrid->setObjectName(QStringLiteral("gtvOswiadczenia"));
    // No editable check is set for this form, so its column keeps the grid's own delegate and
    // CellEditable answers true for it.
    AddColumn("clmnStatementContent", QStringLiteral("Treść"), QStringLiteral("StatementContent"))->Width = 300;
}

// DetachSection also withdraws the section's procedure, which the base destructor does not do.
TfELPCountryStatementsNotAplicable::~TfELPCountryStatementsNotAplicable() { DetachSection(); }

HRESULT TfELPCountryStatementsNotAplicable::QueryInterface(const TGUID& iid, void** obj)
{
    return AnswerAll<IHbMVVMView<IELPStatementsNotAplicableEditVM>, ITableForm, IParentMenuSupport, IInitScaleSkip>(
        this, iid, obj);
}

void TfELPCountryStatementsNotAplicable::SetViewModel(const IPtr<IELPStatementsNotAplicableEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    AttachSection(FViewModel ? IPtr<IDocumentDataSetEditVM>(FViewModel.get()) : nullptr);
    // Assigned without chaining, since this form never asks for codes. The source is new after
    // each attachment, so the handler has to be set each time.
    if (FSource)
        FSource->OnDataChange = [this](TDataSource*, TField* AField) {
            if (!AField)
                GridViewFocusedRecordChanged(FSection, FGrid);
        };
}

// ================================================================ attached documents

TfELPCountryAttachments::TfELPCountryAttachments(QWidget* AParent)
    : TfELPCountryGridForm("fELPCountryAttachments", SELPCountryAttachmentsCaption, AParent)
{
    FGrid->setObjectName(QStringLiteral("gtbvAttachments"));
    TColumnEh* recNo = AddColumn("clmnRecNo", QStringLiteral("Lp."), QString());
    recNo->ShowRecNo = true;
    GridColumnRecNoPrepare(recNo);
    AddColumn("clmnAttachmentCode", QStringLiteral("Kod"), QStringLiteral("Code"))->Width = 40;
    AddColumn("clmnAttachmentsName", QStringLiteral("Nazwa dokumentu"), QStringLiteral("Name"))->Width = 180;
    AddColumn("clmnAttachmentsCopies", QStringLiteral("Kopie"), QStringLiteral("Copies"))->Width = 40;
    AddColumn("clmnAttachmentsDocNumber", QStringLiteral("Numer dokumentu"), QStringLiteral("DocumentNumber"))->Width = 120;
    // The code is refused here because it has no button editor in this form; it is chosen by
    // double-click or when a row is added. The name depends on the current row's code.
    SetEditableCheck([this](int ACol) {
        TColumnEh* c = FGrid->Column(ACol);
        // the foreign name (international notes) follows the name
        if (c && c->FieldName.startsWith(QLatin1String("Name")))
            return NameEditable();
        return c && c != ColumnByName(QStringLiteral("clmnAttachmentCode")) && c != ColumnByName(QStringLiteral("clmnRecNo"));
    });
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        TColumnEh* c = FGrid->SelectedColumn();
        if (c && c->FieldName == QLatin1String("Code"))
            CodeChoose(FDataSet ? FDataSet->FieldByName(QStringLiteral("Code"))->AsString() : QString());
    });
}

TfELPCountryAttachments::~TfELPCountryAttachments() { DetachSection(); }

HRESULT TfELPCountryAttachments::QueryInterface(const TGUID& iid, void** obj)
{
    return AnswerAll<IHbMVVMView<IELPAttachmentsEditVM>, ITableForm, IParentMenuSupport, IInitScaleSkip>(this, iid, obj);
}

bool TfELPCountryAttachments::NameEditable() const
{
    return FViewModel && FDataSet && !FDataSet->IsEmpty() && FViewModel->ItemDataEditable(FDataSet);
}

void TfELPCountryAttachments::SetViewModel(const IPtr<IELPAttachmentsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    // Done before FViewModel changes, so the handlers of the old data set never meet the new
    // view-model.
    DetachSection();
    FViewModel = AValue;
    IPtr<IDocumentDataSetEditVM> list;
    // The list is a second interface of the same view-model. If it is not supported, list stays
    // null and the form is left empty.
    if (FViewModel)
        Supports<IDocumentDataSetEditVM>(FViewModel, &list);
    AttachSection(list);
    if (!FViewModel || !FSource)
        return;
    FCopiesMax = FViewModel->ItemCopiesMaxValue();
    // "Kopie" takes 1 to the view-model's maximum
    if (TField* copies = FDataSet->FindField(QStringLiteral("Copies"))) {
        // With a maximum of 10, the values 1 and 10 pass while 0 and 11 throw; an empty field
        // passes as well. The exception leaves before any earlier handler runs and stops the
        // record from being posted.
        auto previous = FDataSet->BeforePost;
        FDataSet->BeforePost = [this, previous, copies](TDataSet* ADataSet) {
            const int n = copies->AsInteger();
            if (!copies->IsNull() && (n < 1 || n > FCopiesMax))
                throw Exception(QStringLiteral("Liczba kopii musi być z zakresu 1..%1.").arg(FCopiesMax));
            if (previous)
                previous(ADataSet);
        };
    }
    // Must precede the next lines, which save this handler and wrap it.
    NewRowCodeAsk(QStringLiteral("Code"), [this] { return CodeChoose(QString()); });
    auto previous = FSource->OnDataChange;
    FSource->OnDataChange = [this, previous](TDataSource* ASource, TField* AField) {
        if (previous)
            previous(ASource, AField);
        if (!AField) {
            GridViewFocusedRecordChanged(FSection, FGrid);
        }
    };
}

// Lets the view-model write the chosen code into the row and then moves the user on. NameEditable
// is asked only after the choice, because the new code decides whether the name may be typed; if
// not, the focus goes to the copies.
bool TfELPCountryAttachments::CodeChoose(const QString& AText)
{
    if (!FViewModel || !FDataSet)
        return false;
    const bool chosen = PickList(FViewModel->NotepadId(), AText,
                                 [this](TDataSet* ASource) { FViewModel->ItemCodeSet(FDataSet, ASource); });
    if (!chosen)
        return false;
    // the first editable column after the code
    const QString next = NameEditable() ? QStringLiteral("clmnAttachmentsName") : QStringLiteral("clmnAttachmentsCopies");
    if (TColumnEh* c = ColumnByName(next))
        FGrid->SetSelectedIndex(c->Index());
    FGrid->setFocus();
    return true;
}
