/*
 * Shows the per-copy entries in a read-only grid and turns the add, delete and double-click
 * commands into calls on the list's model. The model holds the data and the grid is rebuilt from
 * it after each change, with grid rows matching list indexes. The two keep separate current rows,
 * so a command on an existing entry first copies the grid's row into the model. OnChanged is
 * called last, when model and grid agree again.
 */
#include "printprog/shell/uQDPagesFiles.h"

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


namespace {

// Adapts the frame's question function to the view interface that the models' file check expects,
// with the text fixed in advance.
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
    Ask = [this](const QString& AText) {
        QMessageBox box(QMessageBox::Question, window()->windowTitle(), AText, QMessageBox::Yes | QMessageBox::No, this);
        // With No as the default, a stray Enter does not delete an entry or accept a missing file.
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
    // The action is the single place for behaviour and enabled state: a click triggers it, and its
    // changed signal carries the state back to the button. Adding it to the grid also puts it in
    // the context menu set up below.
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
        const QString page = FGrid->item(FGrid->currentRow(), 0)->text();
        if (!Ask(QStringLiteral("Usunąć przypisanie pliku do strony: %1?").arg(page)))
            return;
        // DeleteCurrent works on the model's own row, which does not follow clicks in the grid.
        // Without this line another entry could be removed than the one named in the question.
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
    // Ask is looked up when the question comes, so a replacement set later is used. The lambda
    // captures the frame, so the view must not be executed after the frame is gone.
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
    // Emptying the table deletes its old items and loses its current cell, which is set again
    // below from the model. Without a model the grid stays empty.
    FGrid->setRowCount(0);
    if (!FViewModel)
        return;
    const QList<TQDPageFileName>& pages = FViewModel->GetValues();
    for (const TQDPageFileName& p : pages) {
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        FGrid->setItem(row, 0, new QTableWidgetItem(QString::number(p.Page)));
        FGrid->setItem(row, 1, new QTableWidgetItem(p.FileName));
    }
    const int current = FViewModel->CurrentIndex();
    if (current >= 0 && current < FGrid->rowCount())
        FGrid->setCurrentCell(current, 1);
    FDelete->setEnabled(FGrid->rowCount() > 0);
}

void TfPagesFiles::EditCurrent()
{
    if (!FViewModel)
        return;
    // An empty list has nothing to change, so the dialog opens for a new entry instead.
    Run(FViewModel->GetValues().isEmpty());
}

void TfPagesFiles::Run(bool AAdd)
{
    if (!FViewModel)
        return;
    // ItemEditVM copies the model's current entry, so the row has to be set before it is called.
    // When adding, the model's row is left alone.
    if (!AAdd && FGrid->currentRow() >= 0)
        FViewModel->SetCurrentIndex(FGrid->currentRow());
    IPtr<IQDOptionsPageFileNameVM> entry = FViewModel->ItemEditVM(AAdd, FileNotFoundView());
    // A false result leaves the grid as it is and does not call OnChanged.
    if (!TfPageFileEdit::Execute(this, entry,
                                 QString::fromUtf8(AAdd ? SQDPageFileAddCaption : SQDPageFileChangeCaption)))
        return;
    Refresh();
    if (OnChanged)
        OnChanged();
}

// ---------------------------------------------------------------- default and per-copy files
