/*
 * Builds the shared parts of the editors' parameter dialogs and runs such a dialog to a yes or no.
 * The buttons trigger their actions but don't follow them, so the holder of a TDialogButtons calls
 * Refresh() to bring OK's state up to date. A dialog ends through accept(), as TCloseAfterProcess
 * does after its process, or through reject(), as Cancel does; ExecuteParamsForm places the form,
 * waits for that end and returns true for accept() alone.
 */
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"

#include "framework/ui/cxEdits.h"
#include <QApplication>
#include <QBoxLayout>
#include <QRadioButton>
#include <QScreen>

void TCloseAfterProcess::Execute()
{
    // Needs a non-null FProcess, which Available() tests. An exception here skips accept(), so the
    // form stays open.
    FProcess->Execute();
    // Null once the form is destroyed, which can happen while the process runs, so the test comes
    // after it.
    if (FForm)
        FForm->accept();
}

void TDialogButtons::Refresh()
{
    actOk->Update();
    btnOk->setEnabled(actOk->isEnabled());
}

TDialogButtons CreateDialogButtons(THbForm* form, QBoxLayout* layout)
{
    TDialogButtons b;
    b.actOk = new THbPermissionProcessIntfAction(form);
    b.actOk->setObjectName(QStringLiteral("actOk"));
    b.actOk->setText(QStringLiteral("OK"));
    b.actOk->setToolTip(SFormActOkHint);
    b.actCancel = new THbAction(form);
    b.actCancel->setObjectName(QStringLiteral("actCancel"));
    b.actCancel->setText(QStringLiteral("Anuluj"));
    b.actCancel->setToolTip(SFormActCancelHint);
    b.actCancel->SetDisableIfNoHandler(false);
    b.actHelp = new THbHelpContextAction(form);
    b.actHelp->setObjectName(QStringLiteral("actHelp"));
    b.actHelp->setText(QStringLiteral("Po&moc"));

    // Text and tooltip are copied once: set them on the action before this call.
    auto make = [form](const char* name, QAction* action) {
        auto* button = new QPushButton(action->text(), form);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(action->toolTip());
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        return button;
    };
    b.btnOk = make("btnOk", b.actOk);
    b.btnOk->setDefault(true);
    b.btnCancel = make("btnCancel", b.actCancel);
    b.actCancel->OnExecute = [form](THbCustomAction*) { form->reject(); };
    b.btnHelp = make("btnHelp", b.actHelp);
    layout->addStretch(1);
    layout->addWidget(b.btnOk);
    layout->addWidget(b.btnCancel);
    layout->addWidget(b.btnHelp);
    return b;
}

TcxRadioGroup* CreateWagonsRadioGroup(QWidget* parent)
{
    auto* group = new TcxRadioGroup(parent);
    group->setObjectName(QStringLiteral("rdgWagons"));
    group->setTitle(QStringLiteral("Wagony: "));
    group->SetItems({QStringLiteral("Bieżący (1)"), QStringLiteral("Wybrane"), QStringLiteral("Wszystkie")});
    // three columns: the items side by side
    delete group->layout();
    // A widget holds one layout, so the old one had to go first; deleting it leaves the radio
    // buttons alive.
    auto* row = new QHBoxLayout(group);
    for (int i = 0; i < group->ItemCount(); ++i)
        row->addWidget(group->Button(i), 1);
    return group;
}

void SetWagonsRadioCounts(TcxRadioGroup* group, int selected, int all)
{
    // Indexes follow the SetItems order in CreateWagonsRadioGroup; item 0 keeps its fixed "(1)".
    group->Button(1)->setText(QStringLiteral("Wybrane (%1)").arg(selected));
    group->Button(2)->setText(QStringLiteral("Wszystkie (%1)").arg(all));
}

void SetDialogFrame(QDialog* form)
{
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
}

void PlaceOnMainWindow(QDialog* form)
{
    QWidget* main = QApplication::activeWindow();
    if (!main || main == form)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w->isVisible() && !qobject_cast<QDialog*>(w)) {
                main = w;
                break;
            }
    form->setWindowIcon(QApplication::windowIcon());
    form->adjustSize();
    // With no other window found, main may still be the form itself, so the screen serves instead.
    QRect area = main && main != form ? main->frameGeometry()
                                      : (form->screen() ? form->screen()->availableGeometry() : QRect());
    // An area of 1920x1080 at 0,0 has its centre at 959,539, so a 400x300 form goes to 759,389.
    if (area.isValid())
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

bool ExecuteParamsForm(QDialog* form)
{
    PlaceOnMainWindow(form);
    return ShowModalCursor(form, crDefault) == QDialog::Accepted;
}
