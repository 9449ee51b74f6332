/*
 * Gives the editor area a control for the selected node: an inspector bound to the node's object,
 * or a fixed text that ignores the selection.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"

#include "framework/ui/objrepo/HbRTTIContainer.h"
#include <QLabel>
#include <QVBoxLayout>

THbObjRepoEditorPersistent::THbObjRepoEditorPersistent() : FEditor(new TfRTTIContainer(nullptr))
{
    FEditor->SetAvailableElements({caeObjectEditor, caeControlView});
}

THbObjRepoEditorPersistent::~THbObjRepoEditorPersistent()
{
    // Qt deletes the children of a widget: a host must let go of the docked control before it dies
    // itself, or it would be deleted twice.
    delete FEditor;
}

QWidget* THbObjRepoEditorPersistent::GetControl()
{
    return FEditor;
}

void THbObjRepoEditorPersistent::SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& info)
{
    // Nil info or an object that is not persistent passes nil on, so the inspector does not stay
    // on the previous node's object.
    FEditor->SetInspectedObject(info ? dynamic_cast<TPersistent*>(info->GetCurrentObject()) : nullptr);
}

TfEditorInfoReadOnly::TfEditorInfoReadOnly(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblInfo);
}

THbObjRepoEditorGroupReadOnly::~THbObjRepoEditorGroupReadOnly()
{
    delete FEditor;
}

QWidget* THbObjRepoEditorGroupReadOnly::GetControl()
{
    if (!FEditor) {
        FEditor = new TfEditorInfoReadOnly(nullptr);
        FEditor->lblInfo->setText(QStringLiteral("Wybierz element grupy do edycji."));
    }
    return FEditor;
}

void RegisterHbAFObjRepoEditorPersistentTypes()
{
    ClassRegistrar<THbObjRepoEditorPersistent>();
    ClassRegistrar<THbObjRepoEditorGroupReadOnly>();
}
