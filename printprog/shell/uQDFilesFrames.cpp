/*
 * Lets the user edit a default file name and a list of file names per copy, each frame working on
 * its own view-model. TfFileSelect reports new text through OnChanged, and its owner stores it.
 * TfPagesFiles shows the model's list in a grid, opens TfPageFileEdit to add or change an entry,
 * and rebuilds the grid after each accepted edit or deletion. TfDefaultAndPageFiles hands the
 * models down and merges both change reports into one. Loading values into the frames raises no
 * OnChanged, so a refresh can't pass for an edit.
 */
#include "printprog/shell/uQDFilesFrames.h"

#include "framework/HbExcept.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/shell/uSetupPages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- one file name

TfFileSelect::TfFileSelect(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fFileSelect"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Nazwa pliku graficznego dla dokumentu:"), this);
    FFileName = new QLineEdit(this);
    FFileName->setObjectName(QStringLiteral("FileName"));
    label->setBuddy(FFileName);
    l->addWidget(label);
    l->addWidget(FFileName);
    FMacros = new QMenu(this);
    FMacros->setObjectName(QStringLiteral("Macros"));
    QAction* drop = FFileName->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("MacroDrop"));
    drop->setToolTip(QStringLiteral("Makra ścieżek"));
    connect(drop, &QAction::triggered, this, [this] {
        if (!FMacros->isEmpty())
            FMacros->popup(FFileName->mapToGlobal(QPoint(0, FFileName->height())));
    });
    FChoose = FFileName->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    FChoose->setObjectName(QStringLiteral("Choose"));
    FChoose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Ties Ctrl+Return to the focus of this line edit, so that it doesn't act from elsewhere in
    // the window.
    FChoose->setShortcutContext(Qt::WidgetShortcut);
    connect(FChoose, &QAction::triggered, this, [this] {
        if (!FViewModel)
            return;
        try {
            const QString chosen = FViewModel->SelectFileName();
            // An empty result means there is nothing to take over, so the present text is kept and
            // no change is reported.
            if (!chosen.isEmpty())
                Put(chosen);
        } catch (const std::exception& e) {
            QDSetupShowError(e);
        }
    });
    // Listens to textEdited, not textChanged, which would also fire for setText and so report
    // loaded names as edits.
    connect(FFileName, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (OnChanged)
            OnChanged(t);
    });
}

void TfFileSelect::SetViewModel(const IPtr<IQDOptionsFileNameVMBase>& Value)
{
    // The menu is built once per model; setting the same one again, or null over null, leaves it
    // alone.
    if (Value.get() == FViewModel.get())
        return;
    FViewModel = Value;
    // Also deletes the old model's actions, which belong to the menu, and with them their
    // connections.
    FMacros->clear();
    IPtr<IHbEnumerationNames<QString>> macros = FViewModel ? FViewModel->Macros() : nullptr;
    if (!macros)
        return;
    for (const THbIdNameRec<QString>& m : macros->ToArray()) {
        // Both values go in with one arg call, so a "%2" inside an Id isn't replaced in turn. The
        // tab moves the name to the shortcut column.
        QAction* a = FMacros->addAction(QStringLiteral("%1\t%2").arg(m.Id, m.Name));
        a->setData(m.Id);
        connect(a, &QAction::triggered, this, [this, macro = m.Id] { Put(macro); });
    }
}

void TfFileSelect::SetFileName(const QString& AValue)
{
    // Setting equal text would still move the cursor to the end and drop the undo history.
    if (FFileName->text() != AValue)
        FFileName->setText(AValue);
}

// The common path for macros and chosen files. The text replaces the old one entirely, the cursor
// goes to its end for typing on, and OnChanged is called here because setText doesn't emit
// textEdited.
void TfFileSelect::Put(const QString& AText)
{
    FFileName->setText(AText);
    FFileName->setFocus();
    FFileName->end(false);
    if (OnChanged)
        OnChanged(AText);
}

// ---------------------------------------------------------------- entry dialog

TfPageFileEdit::TfPageFileEdit(QWidget* AOwner, const IPtr<IQDOptionsPageFileNameVM>& AModel) : QDialog(AOwner), FModel(AModel)
{
    setObjectName(QStringLiteral("fPageFileEdit"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FPage = new QSpinBox(this);
    FPage->setObjectName(QStringLiteral("Page"));
    // Must come before setValue: a spin box stops at 99 by default and would turn copy 250 into
    // 99. The top, 65535, is the largest number the uint16_t in OkClicked can hold.
    FPage->setRange(1, 65535);
    form->addRow(QStringLiteral("Egzemplarz numer:"), FPage);
    l->addLayout(form);
    FSelect = new TfFileSelect(this);
    l->addWidget(FSelect);
    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    // OK goes to OkClicked rather than to accept, so the dialog can close as accepted only after
    // validation.
    connect(FOk, &QPushButton::clicked, this, &TfPageFileEdit::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(buttons);
    if (FModel) {
        FPage->setValue(FModel->Entry().Page);
        FSelect->SetFileName(FModel->Entry().FileName);
        // Gives the frame its macros and chooser. Its OnChanged is left unset here, as the name is
        // read from the box on OK.
        FSelect->SetViewModel(FModel);
    }
}

void TfPageFileEdit::OkClicked()
{
    if (!FModel)
        return;
    // The entry is filled first because Validate takes no arguments and works on the model.
    FModel->Entry().Page = uint16_t(FPage->value());
    FModel->Entry().FileName = FSelect->FileNameBox()->text();
    auto focus = [this](const QString& AField) {
        if (AField == QStringLiteral("Page"))
            FPage->setFocus();
        else
            FSelect->FileNameBox()->setFocus();
    };
    try {
        FModel->Validate();
    } catch (const HbFieldExceptionDecorator& e) {
        // The focus moves before the message is shown, so the user returns to the field at fault.
        // "Page" means the number box; any other field name leads to the file name.
        focus(e.FieldName());
        const std::shared_ptr<Exception>& inner = e.InnerException();
        // An EAbort inside is a silent stop: the dialog stays open and the field gets the focus,
        // but no message appears.
        if (inner && !dynamic_cast<const EAbort*>(inner.get()))
            QDSetupUi().Message(inner->Message());
        return;
    } catch (const std::exception& e) {
        QDSetupShowError(e);
        return;
    }
    accept();
}

std::function<bool(TfPageFileEdit&)>& TfPageFileEdit::DialogExec()
{
    // One hook shared by all entry dialogs; while it is empty, Execute runs the real modal loop.
    static std::function<bool(TfPageFileEdit&)> exec;
    return exec;
}

bool TfPageFileEdit::Execute(QWidget* AOwner, const IPtr<IQDOptionsPageFileNameVM>& AModel, const QString& ACaption)
{
    TfPageFileEdit dialog(AOwner, AModel);
    dialog.setWindowTitle(ACaption);
    if (DialogExec())
        return DialogExec()(dialog);
    // the normal cursor while the user answers, whatever runs around
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The override cursor is a stack: the arrow lies on top during exec, and restoring uncovers
    // whatever cursor was set before.
    const int result = dialog.exec();
    QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
}

// ---------------------------------------------------------------- the per-copy list

namespace {

// Packs a question and the function that asks it into a reference-counted view, so the entry model
// can ask the user without knowing the widgets.
class TQuestionView : public TInterfacedObject, public virtual IHbBooleanResultView {
public:
    HB_INTERFACED_OBJECT_METHODS
    TQuestionView(std::function<bool(const QString&)> AAsk, QString AText) : FAsk(std::move(AAsk)), FText(std::move(AText)) {}
    bool Execute() override { return FAsk(FText); }

private:
    std::function<bool(const QString&)> FAsk;
    QString FText;
};

} // namespace

TfPagesFiles::TfPagesFiles(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fPagesFiles"));
    // The default way of asking, replaceable through the public member. No is preselected, so a
    // hasty Enter deletes nothing, and only Yes counts as true.
    Ask = [this](const QString& AText) {
        QMessageBox box(QMessageBox::Question, window()->windowTitle(), AText, QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Nazwy plików dla poszczególnych stron:"), this));
    auto* row = new QHBoxLayout;
    FGrid = new QTableWidget(0, 2, this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Strona"), QStringLiteral("Nazwa pliku")});
    FGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    FGrid->verticalHeader()->setVisible(false);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setMinimumHeight(110);
    row->addWidget(FGrid, 1);
    auto* buttons = new QVBoxLayout;
    FAdd = new QAction(QStringLiteral("&Dodaj"), this);
    FAdd->setObjectName(QStringLiteral("actDodaj"));
    FAdd->setToolTip(QStringLiteral("Dodanie nowego przypisania do strony dokumentu"));
    FDelete = new QAction(QStringLiteral("Usuń"), this);
    FDelete->setObjectName(QStringLiteral("actUsun"));
    FDelete->setToolTip(QStringLiteral("Usunięcie przypisania do strony"));
    // Each action serves both a button and the grid's context menu. The button triggers the action
    // and follows its enabled state, so enabling or disabling the action alone is enough.
    for (QAction* a : {FAdd, FDelete}) {
        auto* b = new QPushButton(a->text(), this);
        b->setToolTip(a->toolTip());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        buttons->addWidget(b);
        FGrid->addAction(a);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    l->addLayout(row);
    FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(FAdd, &QAction::triggered, this, [this] { Run(true); });
    connect(FDelete, &QAction::triggered, this, [this] {
        if (!FViewModel || FGrid->currentRow() < 0)
            return;
        // The question names the copy number from the cell, while the model is addressed by row.
        // With copies 1, 3 and 5 listed and the second row current, it asks about 3 and deletes
        // index 1. The model is touched only after a yes.
        const QString page = FGrid->item(FGrid->currentRow(), 0)->text();
        if (!Ask(QStringLiteral("Usunąć przypisanie pliku do strony: %1?").arg(page)))
            return;
        FViewModel->SetCurrentIndex(FGrid->currentRow());
        FViewModel->DeleteCurrent();
        Refresh();
        if (OnChanged)
            OnChanged();
    });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this] { EditCurrent(); });
}

IPtr<IHbBooleanResultView> TfPagesFiles::FileNotFoundView()
{
    // The lambda looks up Ask when the question is put, so a replacement set later is used too. It
    // holds a bare pointer to the frame, so the view must not be run after the frame is gone.
    return IPtr<IHbBooleanResultView>(new TQuestionView([this](const QString& t) { return Ask(t); },
                                                        QString::fromUtf8(SQDFileNotFoundQuestion)));
}

void TfPagesFiles::SetViewModel(const IPtr<IQDOptionsPageFileNamesVM>& AValue)
{
    FViewModel = AValue;
    Refresh();
}

void TfPagesFiles::Refresh()
{
    // Dropping all rows also clears the current cell, so the selection is set again below from the
    // model's index.
    FGrid->setRowCount(0);
    if (!FViewModel)
        return;
    const QList<TQDPageFileName>& pages = FViewModel->GetValues();
    // Rows keep the order of GetValues, so a row number is also the model's index; Run and the
    // delete action rely on this, and sorting the grid would break it.
    for (const TQDPageFileName& p : pages) {
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        FGrid->setItem(row, 0, new QTableWidgetItem(QString::number(p.Page)));
        FGrid->setItem(row, 1, new QTableWidgetItem(p.FileName));
    }
    const int current = FViewModel->CurrentIndex();
    // An index outside the rows, such as -1, leaves no row current.
    if (current >= 0 && current < FGrid->rowCount())
        FGrid->setCurrentCell(current, 1);
    FDelete->setEnabled(FGrid->rowCount() > 0);
}

void TfPagesFiles::EditCurrent()
{
    if (!FViewModel)
        return;
    Run(FViewModel->GetValues().isEmpty());
}

void TfPagesFiles::Run(bool AAdd)
{
    if (!FViewModel)
        return;
    // The model must know the row before ItemEditVM is asked for an entry to change. Adding leaves
    // its current index as it is.
    if (!AAdd && FGrid->currentRow() >= 0)
        FViewModel->SetCurrentIndex(FGrid->currentRow());
    IPtr<IQDOptionsPageFileNameVM> entry = FViewModel->ItemEditVM(AAdd, FileNotFoundView());
    // A cancelled dialog ends here, with no refresh and no change report.
    if (!TfPageFileEdit::Execute(this, entry,
                                 QString::fromUtf8(AAdd ? SQDPageFileAddCaption : SQDPageFileChangeCaption)))
        return;
    Refresh();
    if (OnChanged)
        OnChanged();
}

// ---------------------------------------------------------------- default and per-copy files

TfDefaultAndPageFiles::TfDefaultAndPageFiles(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("fDefaultAndPageFiles"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FDefault = new TfFileSelect(this);
    FPages = new TfPagesFiles(this);
    l->addWidget(FDefault);
    l->addWidget(FPages, 1);
    FDefault->OnChanged = [this](const QString& AText) {
        if (!FViewModel)
            return;
        // The default name is stored before the report, so a listener already reads the new value
        // from the model.
        FViewModel->DefaultFile().FileName = AText;
        if (OnChanged)
            OnChanged();
    };
    // The list has already changed its own model by now, so there is nothing to store here.
    FPages->OnChanged = [this] {
        if (OnChanged)
            OnChanged();
    };
}

void TfDefaultAndPageFiles::SetViewModel(const IPtr<IQDOptionsFileNameVM>& AValue)
{
    FViewModel = AValue;
    // A null model is passed on to both frames, which lets them drop the old one.
    FPages->SetViewModel(FViewModel ? FViewModel->PageFileNamesVM() : nullptr);
    FDefault->SetViewModel(FViewModel);
    Refresh();
}

void TfDefaultAndPageFiles::Refresh()
{
    FDefault->SetFileName(FViewModel ? FViewModel->DefaultFile().FileName : QString());
    FPages->Refresh();
}
