#pragma once
// The object editor element of an RTTI container: a name box over the
// property inspector of the container's current object.
//
// Ownership: a component owned by its container (see TfRTTIContainer); its
// inspector is a child widget. The current object is not owned.

#include "framework/ui/objrepo/HbRTTIEditorIntf.h"
#include <QWidget>

class QLineEdit;
class TcxRTTIInspector;

class TfObjectEditor : public QWidget,
                       public TComponent,
                       public virtual IRTTIEditor,
                       public virtual ICurrentObjectEditor {
    Q_OBJECT
    HB_CLASS(TfObjectEditor, TComponent)
public:
    explicit TfObjectEditor(TComponent* owner = nullptr);
    ~TfObjectEditor() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // IRTTIEditor
    IRTTIContainer* GetRTTIContainer() override { return FContainer; }
    void SetRTTIContainer(IRTTIContainer* container) override;
    void SetOptions(TPersistent*) override {}
    void RefreshEditor() override;
    // ICurrentObjectEditor
    void SetCurrentObject(TPersistent* object) override;

    TPersistent* CurrentObject() const { return FCurrentObject; }
    QLineEdit* NameBox() const { return teName; }
    TcxRTTIInspector* Inspector() const { return riInspector; }

    // The name box's text: empty for nil, "%s: %s" (name, class) for a
    // component, (name path, class) for a collection item, else the class.
    static QString ObjectName(const TObject* object);

private:
    QWidget* pNaglowek;
    QLineEdit* teName;
    TcxRTTIInspector* riInspector;
    TPersistent* FCurrentObject = nullptr;
    IRTTIContainer* FContainer = nullptr;
};

void RegisterHbRTTIObjectEditorTypes();
void UnregisterHbRTTIObjectEditorTypes();
