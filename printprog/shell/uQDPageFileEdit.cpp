/*
 * Asks for the copy number and file name of one entry in a modal dialog. The constructor loads the
 * fields from the model, and OkClicked writes them back and validates, closing the dialog only on
 * success. Execute wraps this for callers and returns whether the entry was accepted.
 */
#include "printprog/shell/uQDPageFileEdit.h"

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


TfPageFileEdit::TfPageFileEdit(QWidget* AOwner, const IPtr<IQDOptionsPageFileNameVM>& AModel) : QDialog(AOwner), FModel(AModel)
{
    setObjectName(QStringLiteral("fPageFileEdit"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FPage = new QSpinBox(this);
    FPage->setObjectName(QStringLiteral("Page"));
    // Keeps the number within uint16_t for the cast in OkClicked: 65536 would wrap to 0. It is set
    // before the value, since the default limit of 99 would cut larger numbers.
    FPage->setRange(1, 65535);
    form->addRow(QStringLiteral("Egzemplarz numer:"), FPage);
    l->addLayout(form);
    FSelect = new TfFileSelect(this);
    l->addWidget(FSelect);
    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    // Bypasses the box's accepted signal, so OK can't close the dialog unvalidated.
    connect(FOk, &QPushButton::clicked, this, &TfPageFileEdit::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(buttons);
    if (FModel) {
        FPage->setValue(FModel->Entry().Page);
        FSelect->SetFileName(FModel->Entry().FileName);
        FSelect->SetViewModel(FModel);
    }
}

void TfPageFileEdit::OkClicked()
{
    if (!FModel)
        return;
    // Validate sees only the model, so both fields are copied there first.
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
        focus(e.FieldName());
        const std::shared_ptr<Exception>& inner = e.InnerException();
        // An inner EAbort ends the attempt without a message.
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
    // Empty by default; a function assigned through the reference replaces the modal loop for
    // every later Execute.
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
    // The arrow covers a busy cursor set by the caller, which returns once the dialog closes.
    const int result = dialog.exec();
    QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
}

// ---------------------------------------------------------------- the per-copy list
