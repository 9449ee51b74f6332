#pragma once
// The two standard repository editors: any persistent object in the
// property inspector of an RTTI container, and a read-only note for groups.
//
// Ownership: each editor owns its form (made without owner, freed with the
// editor); the editor is freed by its last interface reference. The
// inspected object is the repository's.

#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include <QWidget>

class QLabel;
class TfRTTIContainer;

class THbObjRepoEditorPersistent : public TInterfacedObject, public virtual IHbObjRepoEditor {
    HB_CLASS(THbObjRepoEditorPersistent, TInterfacedObject)
public:
    THbObjRepoEditorPersistent();
    ~THbObjRepoEditorPersistent() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QWidget* GetControl() override;
    // The container inspects the selected object (a persistent one; others: nil).
    void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& info) override;
    TfRTTIContainer* Editor() const { return FEditor; }

private:
    TfRTTIContainer* FEditor;
};

class TfEditorInfoReadOnly : public QWidget {
    Q_OBJECT
public:
    explicit TfEditorInfoReadOnly(QWidget* parent = nullptr);
    QLabel* lblInfo;
};

class THbObjRepoEditorGroupReadOnly : public TInterfacedObject, public virtual IHbObjRepoEditor {
    HB_CLASS(THbObjRepoEditorGroupReadOnly, TInterfacedObject)
public:
    ~THbObjRepoEditorGroupReadOnly() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Made on first use: "Wybierz element grupy do edycji."
    QWidget* GetControl() override;
    void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>&) override {}

private:
    TfEditorInfoReadOnly* FEditor = nullptr;
};

void RegisterHbAFObjRepoEditorPersistentTypes();
