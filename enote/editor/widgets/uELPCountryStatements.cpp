#include "enote/editor/widgets/uELPCountryStatements.h"
#include "enote/model/uELP.Model.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/data/HbDBUtils.h"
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
#include <QStyledItemDelegate>
#include <QVBoxLayout>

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
        notepad->FormRelease();
        return chosen;
    };
}

namespace {

template <class... I, class Self>
HRESULT AnswerAll(Self* self, const TGUID& iid, void** obj)
{
    void* p = nullptr;
    ((iid == I::IID ? (p = static_cast<I*>(self), true) : false) || ...);
    if (!p && iid == IInterface::IID)
        p = static_cast<IInitScaleSkip*>(self);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

// Opens a cell's editor only where the form allows it; the rest is the
// grid's own delegate.
class TEditableDelegate : public QStyledItemDelegate {
public:
    TEditableDelegate(QAbstractItemDelegate* AInner, QObject* AParent, std::function<bool(int)> AEditable)
        : QStyledItemDelegate(AParent), FInner(AInner), FEditable(std::move(AEditable))
    {
    }
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        FInner->paint(APainter, AOption, AIndex);
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return FInner->sizeHint(AOption, AIndex);
    }
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return FEditable(AIndex.column()) ? FInner->createEditor(AParent, AOption, AIndex) : nullptr;
    }
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override { FInner->setEditorData(AEditor, AIndex); }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        FInner->setModelData(AEditor, AModel, AIndex);
    }
    void updateEditorGeometry(QWidget* AEditor, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        FInner->updateEditorGeometry(AEditor, AOption, AIndex);
    }

private:
    QAbstractItemDelegate* FInner;
    std::function<bool(int)> FEditable;
};

} // namespace

void TfELPCountryGridForm::SetEditableCheck(const std::function<bool(int ACol)>& AEditable)
{
    auto* delegate = new TEditableDelegate(FGrid->itemDelegate(), FGrid, AEditable);
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        FGrid->setItemDelegateForColumn(i, delegate);
}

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
    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmMenu->popup(FGrid->mapToGlobal(APos)); });
    // the section learns the focused column
    FGrid->OnColEnter = [this](TDBGridEh*) { GridViewFocusedItemChanged(FSection, FGrid->SelectedColumn()); };
    FGrid->installEventFilter(this);
}

TfELPCountryGridForm::~TfELPCountryGridForm()
{
    FGrid->SetDataSource(nullptr);
}

void TfELPCountryGridForm::Add(QAction* AMenuItem)
{
    pmMenu->addAction(AMenuItem);
}

void TfELPCountryGridForm::SetContentStyle(const TDocumentCellStyle& AStyle)
{
    QFont f = AStyle.Font;
    f.setPointSizeF(font().pointSizeF());
    FGrid->setFont(f);
    if (TColumnEh* code = ColumnByName(QStringLiteral("clmnCode")); code)
        GridColumnsWidthPrepare({code}, QStringLiteral("000"), f);
    if (TColumnEh* code = ColumnByName(QStringLiteral("clmnAttachmentCode")); code)
        GridColumnsWidthPrepare({code}, QStringLiteral("000"), f);
}

QWidget* TfELPCountryGridForm::PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard)
{
    FKeyboard = AKeyboard;
    return this;
}

TColumnEh* TfELPCountryGridForm::AddColumn(const char* AName, const QString& ACaption, const QString& AField)
{
    TColumnEh* c = FGrid->Columns().Add();
    c->FieldName = AField;
    c->TitleCaption = ACaption;
    c->Persistent = true;
    FColumnNames << QString::fromLatin1(AName);
    return c;
}

TColumnEh* TfELPCountryGridForm::ColumnByName(const QString& AName) const
{
    const int i = FColumnNames.indexOf(AName);
    return i >= 0 ? FGrid->Column(i) : nullptr;
}

void TfELPCountryGridForm::AttachSection(const IPtr<IDocumentDataSetEditVM>& AList)
{
    DetachSection();
    if (!AList)
        return;
    FOwner = std::make_unique<TComponent>();
    FDataSet = AList->CreateDataSet(FOwner.get());
    FSource = CreateDataSource(FDataSet, FOwner.get());
    FGrid->SetDataSource(FSource);
    FSection = AList->Section();
    if (FSection) {
        FSection->SetCaption(windowTitle());
        GridViewSectionColumnsSet(FGrid, FSection, true);
        FSection->SetCurrentItemProc(GridViewSetCurrentItemProc(FGrid));
    }
}

void TfELPCountryGridForm::DetachSection()
{
    if (FSection)
        FSection->SetCurrentItemProc(nullptr);
    FSection = nullptr;
    FGrid->SetDataSource(nullptr);
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
}

void TfELPCountryGridForm::NewRowCodeAsk(const QString& ACodeField, const std::function<bool()>& AAsk)
{
    // a new last row without a code: the pick-list at once, the row goes
    // when nothing is chosen
    FSource->OnDataChange = [this, ACodeField, AAsk](TDataSource*, TField* AField) {
        if (AField || FAsking || !FDataSet || FDataSet->State() != dsInsert)
            return;
        if (!FDataSet->FieldByName(ACodeField)->AsString().isEmpty())
            return;
        QPointer<TfELPCountryGridForm> self(this);
        QTimer::singleShot(0, this, [self, ACodeField, AAsk] {
            if (!self || !self->FDataSet || self->FDataSet->State() != dsInsert || self->FAsking)
                return;
            self->FAsking = true;
            const bool chosen = AAsk();
            if (!self)
                return;
            self->FAsking = false;
            if (self->FDataSet && self->FDataSet->State() == dsInsert &&
                (!chosen || self->FDataSet->FieldByName(ACodeField)->AsString().isEmpty()))
                self->FDataSet->Cancel();
        });
    };
}

// ================================================================ statements

TfELPCountryStatements::TfELPCountryStatements(QWidget* AParent)
    : TfELPCountryGridForm("fELPCountryStatements", SELPCountryStatementsCaption, AParent)
{
    FGrid->setObjectName(QStringLiteral("tvOswiadczenia"));
    TColumnEh* recNo = AddColumn("clmnRecNo", QStringLiteral("Lp."), QString());
    recNo->ShowRecNo = true;
    GridColumnRecNoPrepare(recNo);
    recNo->Width = 30;
    TColumnEh* code = AddColumn("clmnCode", QStringLiteral("Kod"), QStringLiteral("Statement"));
    code->Width = 60;
    AddColumn("clmnContent", QStringLiteral("Treść"), QStringLiteral("StatementContent"))->Width = 260;
    // the statement's data values, below the statements while it is open
    FDetailsGrid = new TDBGridEh(this);
    FDetailsGrid->setObjectName(QStringLiteral("gtvOswiadczenieDane"));
    TColumnEh* data = FDetailsGrid->Columns().Add();
    data->FieldName = QStringLiteral("Data");
    data->TitleCaption = QStringLiteral("Dane");
    data->Persistent = true;
    data->Width = 200;
    FDetailsGrid->setMaximumHeight(90);
    // "Treść" only where the statement's code lets it be typed; "Kod" from its list
    SetEditableCheck([this](int ACol) {
        TColumnEh* c = FGrid->Column(ACol);
        if (c == ColumnByName(QStringLiteral("clmnContent")))
            return ContentEditable();
        return c && c != ColumnByName(QStringLiteral("clmnCode")) && c != ColumnByName(QStringLiteral("clmnRecNo"));
    });
    FDetailsGrid->setVisible(false);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, FDetailsGrid);
    FGrid->setMouseTracking(true);
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        TColumnEh* c = FGrid->SelectedColumn();
        if (c && c->FieldName == QLatin1String("Statement"))
            CodeChoose(FDataSet ? FDataSet->FieldByName(QStringLiteral("Statement"))->AsString() : QString());
    });
    connect(FDetailsGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (FDetailsNotepadId.isEmpty() || !FViewModel || !FDetails || !FDataSet)
            return;
        const int statement = FDataSet->RecNo() - 1;
        const int item = FDetails->RecNo() - 1;
        PickList(FDetailsNotepadId, FDetails->FieldByName(QStringLiteral("Data"))->AsString(),
                 [this, statement, item](TDataSet* ASource) { FViewModel->DetailsDataSet(statement, item, ASource); });
        FDetailsGrid->viewport()->update();
    });
}

TfELPCountryStatements::~TfELPCountryStatements()
{
    FDetailsGrid->SetDataSource(nullptr);
    if (FViewModel && FViewModel->Section())
        FViewModel->Section()->SetCurrentItemProc(nullptr);
}

HRESULT TfELPCountryStatements::QueryInterface(const TGUID& iid, void** obj)
{
    return AnswerAll<IHbMVVMView<IELPCountryStatementsEditVM>, IDataView, ITableForm, IParentMenuSupport, IInitScaleSkip>(
        this, iid, obj);
}

void TfELPCountryStatements::SetViewModel(const IPtr<IELPCountryStatementsEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    FDetailsGrid->SetDataSource(nullptr);
    FDetails = nullptr;
    FDetailsSource = nullptr;
    DetachSection();
    FViewModel = AValue;
    if (!FViewModel)
        return;
    AttachSection(IPtr<IDocumentDataSetEditVM>(FViewModel.get()));
    FDetails = FViewModel->CreateDataSetDetails(FOwner.get());
    FDetailsSource = CreateDataSource(FDetails, FOwner.get());
    FDetailsGrid->SetDataSource(FDetailsSource);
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
        if (!AField) {
            GridViewFocusedRecordChanged(FSection, FGrid);
            DetailsPrepare();
        }
    };
    DataLoaded();
}

bool TfELPCountryStatements::ContentEditable() const
{
    return FViewModel && FDataSet && !FDataSet->IsEmpty() && FViewModel->ItemDataEditable(FDataSet);
}

QString TfELPCountryStatements::ContentDisplayText(TField* AContent) const
{
    // the record being read (a row drawn, or the current one) is a statement
    // of the list, unless it is being inserted
    auto* rows = dynamic_cast<TObjectDataSet*>(AContent->DataSet());
    if (auto* s = rows ? dynamic_cast<TELPStatement*>(rows->ActiveObject()) : nullptr)
        return s->StatementContentDisplayText();
    return AContent->DefaultText(true);
}

bool TfELPCountryStatements::CodeChoose(const QString& AText)
{
    if (!FViewModel || !FDataSet)
        return false;
    const bool chosen = PickList(FViewModel->NotepadId(), AText,
                                 [this](TDataSet* ASource) { FViewModel->ItemCodeSet(FDataSet, ASource); });
    if (!chosen)
        return false;
    const int statement = FDataSet->RecNo() - 1;
    DetailsPrepare();
    const bool hasDetails = FDetails && !FDetails->IsEmpty();
    SetExpanded(hasDetails);
    if (hasDetails) {
        FDetails->First();
        FDetailsGrid->setFocus();
        // the values of "024" and "025" are countries from their list
        if (!FDetailsNotepadId.isEmpty())
            PickList(FDetailsNotepadId, FDetails->FieldByName(QStringLiteral("Data"))->AsString(),
                     [this, statement](TDataSet* ASource) { FViewModel->DetailsDataSet(statement, 0, ASource); });
        FDetailsGrid->viewport()->update();
    } else {
        FGrid->setFocus();
        if (ContentEditable())
            if (TColumnEh* c = ColumnByName(QStringLiteral("clmnContent")))
                FGrid->SetSelectedIndex(c->Index());
    }
    return true;
}

void TfELPCountryStatements::DetailsPrepare()
{
    if (!FViewModel || !FDataSet || FDataSet->IsEmpty() || FDataSet->State() == dsInsert) {
        FDetailsNotepadId.clear();
        if (FDetails) {
            FDetails->SetFilter(QStringLiteral("StatementId=-1"));
            FDetails->SetFiltered(true);
        }
        return;
    }
    FDetailsNotepadId = FViewModel->DetailsDataNotepadId(FDataSet->RecNo() - 1);
    // the values of the focused statement only
    if (FDetails) {
        FDetails->Refresh();
        auto* rows = dynamic_cast<TObjectDataSet*>(FDataSet);
        auto* statement = rows ? dynamic_cast<TStructPointerIdData*>(rows->CurrentObject()) : nullptr;
        FDetails->SetFilter(QStringLiteral("StatementId=") + QString::number(statement ? quint64(statement->Id()) : 0));
        FDetails->SetFiltered(true);
        FDetails->First();
    }
}

void TfELPCountryStatements::SetExpanded(bool AValue)
{
    FExpanded = AValue;
    FDetailsGrid->setVisible(AValue);
}

bool TfELPCountryStatements::Expanded() const { return FExpanded; }

void TfELPCountryStatements::DataLoaded()
{
    SetExpanded(false);
    DetailsPrepare();
}

// ================================================================ not binding the carrier

TfELPCountryStatementsNotAplicable::TfELPCountryStatementsNotAplicable(QWidget* AParent)
    : TfELPCountryGridForm("fELPCountryStatementsNotAplicable", SELPCountryStatementsNotApplicableCaption, AParent)
{
    FGrid->setObjectName(QStringLiteral("gtvOswiadczenia"));
    AddColumn("clmnStatementContent", QStringLiteral("Treść"), QStringLiteral("StatementContent"))->Width = 300;
}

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
    SetEditableCheck([this](int ACol) {
        TColumnEh* c = FGrid->Column(ACol);
        if (c == ColumnByName(QStringLiteral("clmnAttachmentsName")))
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
    DetachSection();
    FViewModel = AValue;
    IPtr<IDocumentDataSetEditVM> list;
    if (FViewModel)
        Supports<IDocumentDataSetEditVM>(FViewModel, &list);
    AttachSection(list);
    if (!FViewModel || !FSource)
        return;
    FCopiesMax = FViewModel->ItemCopiesMaxValue();
    // "Kopie" takes 1 to the view-model's maximum
    if (TField* copies = FDataSet->FindField(QStringLiteral("Copies"))) {
        auto previous = FDataSet->BeforePost;
        FDataSet->BeforePost = [this, previous, copies](TDataSet* ADataSet) {
            const int n = copies->AsInteger();
            if (!copies->IsNull() && (n < 1 || n > FCopiesMax))
                throw Exception(QStringLiteral("Liczba kopii musi być z zakresu 1..%1.").arg(FCopiesMax));
            if (previous)
                previous(ADataSet);
        };
    }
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
