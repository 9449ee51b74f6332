/*
 * Shows the attached files of a document in a grid and lets the user add files through a dialog.
 * The view-model supplies the data set; choosing files appends rows as needed and hands each name
 * to the view-model. A dialog starts from the button, a double click, a key, or a newly inserted
 * row, and FChoosing keeps these ways from starting one inside another. The section behind the
 * view-model is told about focus and row changes, and its callback must be cleared before the
 * view-model is replaced.
 */
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Packs the colour in blue-green-red order, so red 255, green 0, blue 0 becomes 0x0000FF.
TColor ToTColor(const QColor& AColor)
{
    return TColor((AColor.blue() << 16) | (AColor.green() << 8) | AColor.red());
}

} // namespace

QString ELPAttachmentsFilesFilter()
{
    return QStringLiteral("Wszystkie obsługiwane pliki|*.pdf;*.doc;*.docx;*.xls;*.xlsx|Pliki PDF|*.pdf|Pliki Word (*.doc, "
                          "*.docx)|*.doc;*.docx|Pliki Excel (*.xls, *.xlsx)|*.xls;*.xlsx");
}

QStringList ELPAttachmentsFilesNameFilters()
{
    // "text|mask" pairs as Qt's "text (masks)"
    const QStringList parts = ELPAttachmentsFilesFilter().split(QLatin1Char('|'));
    QStringList filters;
    // Takes two parts at a time: "Pliki PDF" and "*.pdf" give "Pliki PDF (*.pdf)", and semicolons
    // between masks become spaces. The eight parts give four filters; a last part without a
    // partner would be left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters;
}

TfELPAttachmentsFiles::TfELPAttachmentsFiles(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fELPAttachmentsFiles"));
    setWindowTitle(SELPAttachmentsFilesCaption);
    resize(371, 197);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(1);

    cxGrid = new TDBGridEh(this);
    cxGrid->setObjectName(QStringLiteral("gtvFiles"));
    cxGrid->SetOptions(cxGrid->Options() + TDBGridOptions{dgMultiSelect, dgAlwaysShowSelection} - TDBGridOptions{dgEditing});
    cxGrid->SetAutoFitColWidths(true);
    cxGrid->Columns().BeginUpdate();
    clmnRecNo = cxGrid->Columns().Add();
    GridColumnRecNoPrepare(clmnRecNo);
    clmnRecNo->ShowRecNo = true;
    // A cap, not a fixed width: 25 stays 25, 60 becomes 40.
    clmnRecNo->Width = std::min(clmnRecNo->Width, 40);
    clmnRecNo->Persistent = true;
    clmnFileName = cxGrid->Columns().Add();
    clmnFileName->FieldName = QStringLiteral("FullFileName");
    clmnFileName->TitleCaption = QStringLiteral("Nazwa");
    clmnFileName->Persistent = true;
    clmnFileName->Width = 300;
    // a file gone from the disk shows in the error style
    clmnFileName->OnGetCellParams = [this](TColumnEh*, bool, TColCellParamsEh& p) {
        // Drawn rows count from 1 and the view-model's files from 0, so row 1 asks for file 0.
        // Without a view-model the file counts as present.
        const bool exists = !FViewModel || FViewModel->FileExists(cxGrid->DrawRecNo() - 1);
        const TDocumentCellStyle& s = exists ? FStyleContent : FStyleContentError;
        p.Font.Font = s.Font;
        if (s.TextColor.isValid())
            p.Font.Color = ToTColor(s.TextColor);
        if (s.Color.isValid())
            p.Background = ToTColor(s.Color);
    };
    cxGrid->Columns().EndUpdate();
    main->addWidget(cxGrid, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    Navigator = new TDocumentGridNavigator(cxGrid, this);
    // of the editing buttons only Append shows
    for (int b : {nbInsert, nbEdit, nbRefresh, nbSaveBookmark, nbGotoBookmark})
        if (QToolButton* button = Navigator->Button(b))
            button->setVisible(false);
    GridViewsPrepare(cxGrid, Navigator);
    bar->addWidget(Navigator, 1);
    btnFileChoose = new QToolButton(this);
    btnFileChoose->setObjectName(QStringLiteral("btnFileChoose"));
    btnFileChoose->setText(QStringLiteral("…"));
    btnFileChoose->setToolTip(SELPAttachmentsFilesDialogTitle);
    connect(btnFileChoose, &QToolButton::clicked, this, [this] { ChooseFiles(); });
    bar->addWidget(btnFileChoose);
    main->addLayout(bar);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    auto* actions = new TActionList(this);
    GridContextMenuPrepare(cxGrid, actions, pmMenu);
    cxGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmMenu->popup(cxGrid->viewport()->mapToGlobal(APos)); });

    // The settings service is optional; without it the grid's own font is used, with red text for
    // the error style.
    if (IPtr<IDocumentsViewSettings> settings = ServiceLocator::TryGetService<IDocumentsViewSettings>()) {
        settings->PrepareStyle(FStyleContent, dkTableContent);
        settings->PrepareStyle(FStyleContentError, dkTableContentError);
    } else {
        FStyleContent.Font = cxGrid->font();
        FStyleContentError.Font = cxGrid->font();
        FStyleContentError.TextColor = QColor(0xFF, 0x00, 0x00);
    }
    // Both objects are watched because Qt delivers keys and focus to the grid but mouse clicks and
    // resizing to its viewport.
    cxGrid->installEventFilter(this);
    cxGrid->viewport()->installEventFilter(this);
    cxGrid->OnColEnter = [this](TDBGridEh*) { GridViewFocusedItemChanged(Section(), cxGrid->SelectedColumn()); };
}

TfELPAttachmentsFiles::~TfELPAttachmentsFiles()
{
    DataDetach();
}

// Each interface is a separate base with its own address, hence the casts before the pointer
// becomes void. The plain IInterface request always gets the same base, and an unknown id sets the
// result to null.
HRESULT TfELPAttachmentsFiles::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IHbMVVMView<IELPAttachmentsFilesEditVM>::IID || iid == IInterface::IID)
        p = static_cast<IHbMVVMView<IELPAttachmentsFilesEditVM>*>(this);
    else if (iid == ITableForm::IID)
        p = static_cast<ITableForm*>(this);
    else if (iid == IParentMenuSupport::IID)
        p = static_cast<IParentMenuSupport*>(this);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

IPtr<IDocumentSectionEditVM> TfELPAttachmentsFiles::Section() const
{
    IPtr<IDocumentDataSetEditVM> list;
    if (FViewModel && Supports<IDocumentDataSetEditVM>(FViewModel, &list))
        return list->Section();
    return nullptr;
}

// The section is reached through FViewModel, so this has to run while the old view-model is still
// in place. The grid drops the source before the owner destroys it.
void TfELPAttachmentsFiles::DataDetach()
{
    if (IPtr<IDocumentSectionEditVM> s = Section())
        s->SetCurrentItemProc(nullptr);
    cxGrid->SetDataSource(nullptr);
    Navigator->Refresh();
    FDataSet = nullptr;
    FSource = nullptr;
    FOwner.reset();
}

// Setting the same view-model again returns early and so keeps rows and position. One that offers
// no data set is kept, but the grid stays empty.
void TfELPAttachmentsFiles::SetViewModel(const IPtr<IELPAttachmentsFilesEditVM>& AValue)
{
    if (FViewModel.get() == AValue.get())
        return;
    DataDetach();
    FViewModel = AValue;
    IPtr<IDocumentDataSetEditVM> list;
    if (!FViewModel || !Supports<IDocumentDataSetEditVM>(FViewModel, &list))
        return;
    FOwner = std::make_unique<TComponent>();
    FDataSet = list->CreateDataSet(FOwner.get());
    FSource = CreateDataSource(FDataSet, FOwner.get());
    cxGrid->SetDataSource(FSource);
    // Off and on again makes the grid fit its columns anew.
    cxGrid->SetAutoFitColWidths(false);
    cxGrid->SetAutoFitColWidths(true);
    // The handlers and the delayed call may run after the widget is gone; the guarded pointer is
    // null then.
    QPointer<TfELPAttachmentsFiles> self(this);
    FDataSet->AfterInsert = [self](TDataSet*) {
        // moving into the new row asks for the files, once the row is there
        if (self && !self->FChoosing)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->NewRowEntered();
            });
    };
    FDataSet->AfterScroll = [self](TDataSet*) {
        if (self)
            GridViewFocusedRecordChanged(self->Section(), self->cxGrid);
    };
    if (IPtr<IDocumentSectionEditVM> s = list->Section()) {
        if (!s->GetCaption().isEmpty())
            setWindowTitle(s->GetCaption());
        GridViewSectionColumnsSet(cxGrid, s, true);
        s->SetCurrentItemProc(GridViewSetCurrentItemProc(cxGrid));
    }
    Navigator->Refresh();
}

// Replaces the normal style only; the error style stays. The number column is prepared again, so
// its width has to be capped again.
void TfELPAttachmentsFiles::SetContentStyle(const TDocumentCellStyle& AStyle)
{
    FStyleContent = AStyle;
    GridColumnRecNoPrepare(clmnRecNo);
    clmnRecNo->Width = std::min(clmnRecNo->Width, 40);
    cxGrid->viewport()->update();
}

void TfELPAttachmentsFiles::Add(QAction* AMenuItem)
{
    if (!AMenuItem)
        return;
    pmMenu->addSeparator();
    // A submenu's actions are put directly into this menu instead of being nested.
    if (QMenu* sub = AMenuItem->menu())
        pmMenu->addActions(sub->actions());
    else
        pmMenu->addAction(AMenuItem);
}

// True only with at least one file, which lets ChooseFiles take the first without a check. The
// dialog is fully set up before OpenDialogExec, which replaces just its running.
bool TfELPAttachmentsFiles::ExecuteDialog(QStringList& AFiles)
{
    AFiles.clear();
    QFileDialog dialog(this, SELPAttachmentsFilesDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(ELPAttachmentsFilesNameFilters());
    if (OpenDialogExec)
        return OpenDialogExec(dialog, AFiles) && !AFiles.isEmpty();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AFiles = dialog.selectedFiles();
    return !AFiles.isEmpty();
}

bool TfELPAttachmentsFiles::ChooseFiles()
{
    if (!FViewModel || !FDataSet || !FDataSet->Active() || FChoosing)
        return false;
    FChoosing = true;
    // Resets the flag on every way out, exceptions included; left set, it would block all later
    // choices.
    struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{FChoosing};
    // An empty list has no row to take the first file, so one is appended. Otherwise the first
    // file goes with the current row: three files need three appends on an empty list but two on
    // an existing row.
    const bool appended = FDataSet->IsEmpty() && FDataSet->State() != dsInsert;
    if (appended)
        FDataSet->Append();
    QStringList files;
    if (!ExecuteDialog(files)) {
        // A cancelled choice must not leave a blank row, whether it was appended here or inserted
        // by the user.
        if (appended || (FDataSet->State() == dsInsert))
            FDataSet->Cancel();
        Navigator->Refresh();
        return false;
    }
    FViewModel->AddFileName(FDataSet, files.first());
    for (qsizetype i = 1; i < files.size(); ++i) {
        FDataSet->Append();
        FViewModel->AddFileName(FDataSet, files[i]);
    }
    Navigator->Refresh();
    cxGrid->viewport()->update();
    return true;
}

// Runs later than the insert that asked for it, so the row may be cancelled or named by now; both
// are checked before a dialog opens.
void TfELPAttachmentsFiles::NewRowEntered()
{
    if (!FDataSet || FChoosing || FDataSet->State() != dsInsert)
        return;
    TField* name = FDataSet->FindField(QStringLiteral("FullFileName"));
    if (name && !name->AsString().isEmpty())
        return;
    // A dismissed dialog has normally cancelled the row already. The state is tested again for the
    // case where ChooseFiles returned before asking.
    if (ChooseFiles())
        cxGrid->Selection().Clear();
    else if (FDataSet->State() == dsInsert)
        FDataSet->Cancel();
    GridViewFocusedRecordChanged(Section(), cxGrid);
}

// Resize and focus are only observed and go on to the grid; the double click and the keys that
// open the dialog are consumed.
bool TfELPAttachmentsFiles::eventFilter(QObject* watched, QEvent* event)
{
    // the name takes the width the grid has (the grid fits its columns
    // only when asked)
    if (event->type() == QEvent::Resize && watched == cxGrid->viewport()) {
        cxGrid->SetAutoFitColWidths(false);
        cxGrid->SetAutoFitColWidths(true);
    }
    if (event->type() == QEvent::FocusIn && watched == cxGrid)
        if (IPtr<IDocumentSectionEditVM> s = Section())
            s->Enter();
    // the name's button: a double click, F2 or Ctrl+Enter on a row
    if (event->type() == QEvent::MouseButtonDblClick && watched == cxGrid->viewport()) {
        ChooseFiles();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == cxGrid) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter counts only with Ctrl, from the main keys or the keypad; plain Enter is left to
        // the grid.
        if (key->key() == Qt::Key_F2
            || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier))) {
            ChooseFiles();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
