/*
 * Builds the modal dialog for picking a repository path and runs it. Execute asks the subclass for
 * the form, shows it and, once it was confirmed, lets AcceptSelection take the focused node's path
 * into FPath before the form goes. The tree view selector puts a structure tree over FData into
 * the form's panel, so the path, the data source and the parent window have to be set before
 * Execute.
 */
#include "framework/ui/objrepo/HbAFObjRepoSelect.h"

#include "framework/ui/HbActnList.h"
#include "framework/ui/objrepo/HbAFObjRepoStructureTree.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "framework/ui/objrepo/HbTreeListData.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

TfObjRepoPathSelector::TfObjRepoPathSelector(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fObjRepoPathSelector"));
    setWindowTitle(QStringLiteral("Wybór ścieżki repozytorium"));
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    pnlObjRepoTreeView = new QWidget(this);
    pnlObjRepoTreeView->setObjectName(QStringLiteral("pnlObjRepoTreeView"));
    (new QVBoxLayout(pnlObjRepoTreeView))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlObjRepoTreeView, 1);
    alAkcje = new THbActionList(this);
    actOk = new TDialogActionOK(this);
    actOk->setObjectName(QStringLiteral("actOk"));
    actCancel = new TDialogActionCancel(this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    actCancel->setText(QStringLiteral("Anuluj"));
    actCancel->setToolTip(QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian."));
    alAkcje->AddAction(actOk);
    alAkcje->AddAction(actCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(actOk->text(), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(actOk->toolTip());
    btnOk->setDefault(true);
    btnCancel = new QPushButton(actCancel->text(), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(actCancel->toolTip());
    connect(btnOk, &QPushButton::clicked, this, [this] { actOk->ExecuteTarget(btnOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { actCancel->ExecuteTarget(btnCancel); });
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

bool THbCustomObjRepoSelector::Execute()
{
    std::unique_ptr<QDialog> dialog(CreateSelectorForm());
    const bool ok = dialog->exec() == 1;
    // The choice has to be read while the form lives: the tree sits inside the dialog and is
    // destroyed with it by the reset below. After a cancel FPath keeps the value it had.
    if (ok)
        AcceptSelection();
    dialog.reset();
    return ok;
}

QDialog* THbTreeViewObjRepoSelector::CreateSelectorForm()
{
    auto dialog = std::make_unique<TfObjRepoPathSelector>(ParentWindow);
    auto* tree = new TfObjRepoStructureTree(nullptr);
    tree->setParent(dialog->pnlObjRepoTreeView);
    dialog->pnlObjRepoTreeView->layout()->addWidget(tree);
    // The source goes in before the path is focused; without it the tree has no nodes among which
    // FPath could be found.
    tree->SetDataSource(FData);
    tree->Options()->SetDescriptionVisible(false);
    cxTreeListFocusPath(tree->lstStructure, FPath);
    tree->lstStructure->setFocus();
    // A QPointer turns null by itself when the dialog deletes the tree, so TreeForm gives null
    // once Execute is over.
    FTreeForm = tree;
    return dialog.release();
}

void THbTreeViewObjRepoSelector::AcceptSelection()
{
    if (FTreeForm)
        FPath = cxTreeListFocusedNodePath(FTreeForm->lstStructure);
}

TfObjRepoStructureTree* THbTreeViewObjRepoSelector::TreeForm() const
{
    return FTreeForm.data();
}
