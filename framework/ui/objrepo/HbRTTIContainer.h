#pragma once
// A generic editor of any persistent object: a window with up to three
// docked elements, made by registered class name: an object tree (the
// object, its object-valued properties, collection items and owned
// components), an object editor (the property inspector over the current
// object) and a class-editor panel where a collection editor may be docked.
//
// Ownership: the container owns its elements (components created with it as
// owner; their widgets sit in its panels) and its tree options. Elements
// hold the container only through IRTTIContainer and are told to let go of
// it (SetRTTIContainer(nullptr)) before the container goes. The inspected
// and current objects are not owned; an inspected component is watched and
// forgotten when it is freed. A control shown with ShowClassEditor is put
// into the class-editor panel (Qt parent) and goes with it unless its owner
// frees it first.

#include "framework/ui/objrepo/HbRTTIEditorIntf.h"
#include "framework/ui/objrepo/HbRTTIOptions.h"
#include <QList>
#include <QWidget>
#include <memory>

class QSplitter;
class QStackedWidget;

class TfRTTIContainer : public QWidget, public TComponent, public virtual IRTTIContainer {
    Q_OBJECT
    HB_CLASS(TfRTTIContainer, TComponent)
public:
    explicit TfRTTIContainer(QWidget* parent = nullptr);
    ~TfRTTIContainer() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TContainerAvailableElements AvailableElements() const { return FAvailableElements; }
    void SetAvailableElements(TContainerAvailableElements value) { FAvailableElements = value; }
    const QString& ClassNameControlView() const { return FClassNameControlView; }
    void SetClassNameControlView(const QString& value) { FClassNameControlView = value; }
    const QString& ClassNameObjectEditor() const { return FClassNameObjectEditor; }
    void SetClassNameObjectEditor(const QString& value) { FClassNameObjectEditor = value; }
    const QString& ClassNameObjectTree() const { return FClassNameObjectTree; }
    // After preparation the old tree goes and a new one of that class comes.
    void SetClassNameObjectTree(const QString& value);
    TObjectTreeBuilderOptions* ObjectTreeOptions() const { return FObjectTreeOptions.get(); }
    void SetObjectTreeOptions(TObjectTreeBuilderOptions* value);
    TComponent* ControlView() const { return FControlView; }
    TComponent* ObjectEditor() const { return FObjectEditor; }
    TComponent* ObjectTree() const { return FObjectTree; }
    TPersistent* CurrentObject() const { return FCurrentObject; }
    TPersistent* InspectedObject() const { return FInspectedObject; }
    void SetInspectedObject(TPersistent* value);
    bool Prepared() const { return FPrepared; }
    // Creates the elements (once; showing the window prepares it).
    void Prepare();

    // IRTTIContainer
    void RefreshEditors() override;
    void AddEditor(IRTTIEditor* editor) override;
    void SetCurrentObject(TPersistent* object) override;
    void ShowClassEditor(QWidget* control) override;
    void RemoveEditor(IRTTIEditor* editor) override;

    const QList<IRTTIEditor*>& Editors() const { return FEditors; }
    QWidget* ObjectsTreePanel() const { return pObjectsTree; }
    QWidget* ObjectPropertiesPanel() const { return pObjectProperties; }
    QWidget* ClassEditorPanel() const { return pClassEditor; }
    QWidget* ControlViewPanel() const { return pControlView; }

protected:
    void showEvent(QShowEvent* event) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* CreateElement(const QString& className, QWidget* panel, TPersistent* options);

    QSplitter* FSplitter;
    QWidget* pObjectsTree;
    QWidget* pObjectProperties;
    QWidget* pClassEditor;
    QWidget* pControlView;
    QStackedWidget* FClassEditors;
    TContainerAvailableElements FAvailableElements{caeObjectTree, caeObjectEditor};
    QString FClassNameControlView;
    QString FClassNameObjectEditor;
    QString FClassNameObjectTree;
    TPersistent* FCurrentObject = nullptr;
    TPersistent* FInspectedObject = nullptr;
    // the inspected object when it is a component (watched); never cast
    // from FInspectedObject, which may be gone already
    TComponent* FInspectedComponent = nullptr;
    QList<IRTTIEditor*> FEditors;
    TComponent* FControlView = nullptr;
    TComponent* FObjectEditor = nullptr;
    TComponent* FObjectTree = nullptr;
    bool FPrepared = false;
    std::unique_ptr<TObjectTreeBuilderOptions> FObjectTreeOptions;
};

// The registered names the containers start with (set when the element
// units register their classes, cleared when they unregister).
QString& RTTIContainerDefaultObjectTreeClassName();
QString& RTTIContainerDefaultObjectEditorClassName();
