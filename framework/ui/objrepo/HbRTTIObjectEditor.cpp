/*
 * Shows one object in a property inspector under a read-only name box. The object comes in through
 * SetCurrentObject, and RefreshEditor reads the same object again. SetRTTIContainer enters the
 * element in a container's list of editors and takes it out of the old one. Registration also
 * makes this class the default object editor of the containers.
 */
#include "framework/ui/objrepo/HbRTTIObjectEditor.h"

#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include "platform/rtl/Format.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfObjectEditor::TfObjectEditor(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    pNaglowek = new QWidget(this);
    auto* head = new QHBoxLayout(pNaglowek);
    head->setContentsMargins(2, 2, 2, 2);
    teName = new QLineEdit(pNaglowek);
    teName->setReadOnly(true);
    head->addWidget(teName);
    layout->addWidget(pNaglowek);
    riInspector = new TcxRTTIInspector(this);
    layout->addWidget(riInspector);
}

TfObjectEditor::~TfObjectEditor()
{
    // Leaves the container first, so that it keeps no pointer to a dying element. The inspector
    // can still be used below, as Qt deletes child widgets only after this body.
    if (FContainer)
        FContainer->RemoveEditor(this);
    FContainer = nullptr;
    // the collection editors opened here go before the inspector does
    riInspector->CloseListeners();
}

QString TfObjectEditor::ObjectName(const TObject* object)
{
    if (!object)
        return QString();
    if (auto* c = dynamic_cast<const TComponent*>(object))
        return Format(QStringLiteral("%s: %s"), {c->Name(), c->ClassName()});
    if (auto* i = dynamic_cast<const TCollectionItem*>(object))
        return Format(QStringLiteral("%s: %s"), {i->GetNamePath(), i->ClassName()});
    return object->ClassName();
}

void TfObjectEditor::SetRTTIContainer(IRTTIContainer* container)
{
    if (container == FContainer)
        return;
    if (FContainer)
        FContainer->RemoveEditor(this);
    // Set before AddEditor, so GetRTTIContainer already answers with the new container during
    // registration.
    FContainer = container;
    if (FContainer)
        FContainer->AddEditor(this);
}

void TfObjectEditor::SetCurrentObject(TPersistent* object)
{
    // Compares addresses only: a change inside the same object shows up through RefreshEditor, not
    // here.
    if (object == FCurrentObject)
        return;
    FCurrentObject = object;
    riInspector->SetInspectedObject(object);
    teName->setText(ObjectName(object));
}

void TfObjectEditor::RefreshEditor()
{
    riInspector->RefreshInspectedProperties();
    teName->setText(ObjectName(FCurrentObject));
}

void RegisterHbRTTIObjectEditorTypes()
{
    ClassRegistrar<TfObjectEditor>();
    RTTIContainerDefaultObjectEditorClassName() = TfObjectEditor::StaticClass()->Name();
}

void UnregisterHbRTTIObjectEditorTypes()
{
    RTTIContainerDefaultObjectEditorClassName().clear();
    TClassRegistry::Instance().Unregister(TfObjectEditor::StaticClass());
}
