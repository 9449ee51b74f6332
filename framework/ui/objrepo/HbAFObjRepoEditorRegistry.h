#pragma once
// The registry of repository editors and its entries.
//
// Ownership: the registry owns its collection; each item owns its entry
// object (reference counting switched off, so only the item frees it). The
// registry itself is reference counted (the program's singleton lives in
// the container; editor windows keep private copies).

#include "framework/HbClasses.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include <memory>

class THbCustomObjRepoEditorInfo : public THbInterfacedPersistent {
    HB_CLASS(THbCustomObjRepoEditorInfo, THbInterfacedPersistent)
public:
    TClass EditorClass() const { return FEditorClass; }
    void SetEditorClass(TClass value) { FEditorClass = value; }
    // The class name of EditorClass, empty when none is set.
    virtual QString EditorId();
    // A new editor of EditorClass (a component without owner); raises
    // "Edytor klasy: %s nie obsługuje interfejsu: IHbObjRepoEditor" (and
    // frees it) when the instance is no IHbObjRepoEditor.
    IPtr<IHbObjRepoEditor> EditorPrepare(const IPtr<IHbObjRepoStructSelectedObject>& object);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TClass FEditorClass = nullptr;
};
using THbObjRepoEditorInfoClass = TClass;

class THbObjRepoEditorInfoByClass : public THbCustomObjRepoEditorInfo, public virtual IHbObjRepoEditorInfo {
    HB_CLASS(THbObjRepoEditorInfoByClass, THbCustomObjRepoEditorInfo)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbCustomObjRepoEditorInfo::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbCustomObjRepoEditorInfo::_AddRef(); }
    int32_t _Release() override { return THbCustomObjRepoEditorInfo::_Release(); }
    TClass ObjectClass() const { return FObjectClass; }
    void SetObjectClass(TClass value) { FObjectClass = value; }
    QString EditorId() override { return THbCustomObjRepoEditorInfo::EditorId(); }
    IPtr<IHbObjRepoEditor> EditorPrepare(const IPtr<IHbObjRepoStructSelectedObject>& object) override
    {
        return THbCustomObjRepoEditorInfo::EditorPrepare(object);
    }
    // The selected object is of ObjectClass or a descendant.
    bool ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TClass FObjectClass = nullptr;
};

class THbObjRepoEditorInfoByPath : public THbCustomObjRepoEditorInfo, public virtual IHbObjRepoEditorInfo {
    HB_CLASS(THbObjRepoEditorInfoByPath, THbCustomObjRepoEditorInfo)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbCustomObjRepoEditorInfo::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbCustomObjRepoEditorInfo::_AddRef(); }
    int32_t _Release() override { return THbCustomObjRepoEditorInfo::_Release(); }
    const QString& ObjectPath() const { return FObjectPath; }
    void SetObjectPath(const QString& value) { FObjectPath = value; }
    QString EditorId() override { return THbCustomObjRepoEditorInfo::EditorId(); }
    IPtr<IHbObjRepoEditor> EditorPrepare(const IPtr<IHbObjRepoStructSelectedObject>& object) override
    {
        return THbCustomObjRepoEditorInfo::EditorPrepare(object);
    }
    // The selected path is ObjectPath, ignoring case (not its children).
    bool ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FObjectPath;
};

class THbObjRepoEditorItem : public TCollectionItem {
    HB_CLASS(THbObjRepoEditorItem, TCollectionItem)
public:
    ~THbObjRepoEditorItem() override;
    TClass EditorInfoClass() const { return FEditorInfo ? FEditorInfo->ClassType() : nullptr; }
    // A new class frees the old entry and makes a new one.
    void SetEditorInfoClass(TClass value);
    THbCustomObjRepoEditorInfo* EditorInfo() const { return FEditorInfo.get(); }
    // nil clears the entry; an object gives its class and is assigned in.
    void SetEditorInfo(THbCustomObjRepoEditorInfo* value);
    bool ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbCustomObjRepoEditorInfo> FEditorInfo;
};

class THbObjRepoEditorColl : public THbCollectionGeneric<THbObjRepoEditorItem> {
    HB_CLASS(THbObjRepoEditorColl, THbCollectionGeneric<THbObjRepoEditorItem>)
public:
    THbObjRepoEditorColl() : THbCollectionGeneric<THbObjRepoEditorItem>(nullptr) {}
    explicit THbObjRepoEditorColl(TClass itemClass) : THbCollectionGeneric<THbObjRepoEditorItem>(nullptr, itemClass) {}
};

class THbObjRepoEditorsRegistry : public TInterfacedObject, public virtual IHbObjRepoEditorsRegistry {
    HB_CLASS(THbObjRepoEditorsRegistry, TInterfacedObject)
public:
    THbObjRepoEditorsRegistry();
    ~THbObjRepoEditorsRegistry() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    THbObjRepoEditorColl* EditorInfoColl() const { return FEditorInfoColl.get(); }
    // Copies the entries.
    void SetEditorInfoColl(const THbObjRepoEditorColl* value) { FEditorInfoColl->Assign(value); }

    IPtr<IHbObjRepoEditorsRegistry> CreateCopy() override;
    // The entries are asked from the last to the first.
    IPtr<IHbObjRepoEditorInfo> FindEditor(const IPtr<IHbObjRepoStructSelectedObject>& object) override;
    int RegisterEditor(TClass objectClass, TClass editorClass) override;
    int RegisterEditor(const QString& objectPath, TClass editorClass) override;
    void UnRegisterEditor(int index) override;

private:
    std::unique_ptr<THbObjRepoEditorColl> FEditorInfoColl;
};

void RegisterHbAFObjRepoEditorRegistryTypes();
