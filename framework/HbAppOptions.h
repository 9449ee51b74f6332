#pragma once
// The options repository: a tree of named nodes (groups, option objects,
// data streams), each kept as one XML document in an object store and
// loaded when first needed. Nodes are addressed by backslash paths; the
// macro "%Konfiguracja%" in a path stands for a configuration level, looked
// up from the most specific level down. Only documents whose text changed
// (CRC-32) are stored at a save.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbFreeNotification.h"
#include "framework/HbObjectStore.h"
#include <memory>

HB_DECLARE_EXCEPTION(EAppOptionsException, Exception)
HB_DECLARE_EXCEPTION(EAppOptionsNotFound, EAppOptionsException)
HB_DECLARE_EXCEPTION(EObjRepoHierachyNotDefined, EAppOptionsException)
HB_DECLARE_EXCEPTION(EObjRepoRequestedDataKindNotFound, EAppOptionsException)
HB_DECLARE_EXCEPTION(EObjRepoImportException, EAppOptionsException)

enum THbOptionsXMLParam { oxpLoaded, oxpObjectChanged, oxpXMLChanged };
using THbOptionsXMLParams = TSet<THbOptionsXMLParam>;

inline const QString HbConfigLevelMacro = QStringLiteral("%Konfiguracja%");
inline const QString HbRepositoryObjectTypesListId = QStringLiteral("HbRepositoryObjectTypesListId");

class THbOptionsItem;
class THbOptionsGroup;
class THbOptionsCollection;

struct IHbObjectRepositoryContainer : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObjectRepositoryContainer)
    virtual QString GetFullPathName() = 0;
};

class THbCustomOptions : public THbOwnedInterfacedPersistent,
                         public virtual IHbParentStoreParamsName,
                         public virtual IHbObjectRepositoryContainer {
    HB_CLASS(THbCustomOptions, THbOwnedInterfacedPersistent)
public:
    THbCustomOptions();
    ~THbCustomOptions() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbOwnedInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbOwnedInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbOwnedInterfacedPersistent::_Release(); }

    const QString& Name() const { return FName; }
    void SetName(const QString& v);
    const QString& Kind() const { return FKind; }
    void SetKind(const QString& v);
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    const QString& ContextId() const { return FContextId; }
    void SetContextId(const QString& v);
    bool ChangedEnabled() const { return FChangedEnabled; }
    void SetChangedEnabled(bool v);
    QString DisplayName() const { return GetDisplayName(); }

    TCustomHbOptionsStoreParams* StoreParams() const { return FStoreParams.get(); }
    void SetStoreParams(TCustomHbOptionsStoreParams* v);
    TClass StoreParamsClass() const { return FStoreParamsClass; }
    void SetStoreParamsClass(TClass cls);
    QString StoreParamsClassName() const { return FStoreParamsClass ? FStoreParamsClass->Name() : QString(); }
    void SetStoreParamsClassName(const QString& v);

    TObject* ObjectReference() const { return FOptionData; }
    bool Prepared() const { return FPrepared; }
    virtual void SetPrepared(bool v);
    void Prepare();
    pugi::xml_document& XML() { return FXML; }
    THbOptionsXMLParams XMLParams() const { return FXMLParams; }
    void SetXMLParams(THbOptionsXMLParams v) { FXMLParams = v; }

    THbOptionsItem* OwnerItem() const;
    THbOptionsGroup* FindParent() const;
    QString FullPathName() const;
    QString GetFullPathName() override { return FullPathName(); }
    // The own params name, else the parent's, up to the root.
    QString EffectiveParamsName() const;
    void ParamsNamesList(TClass storeParamsClass, QStringList& list) override;
    QString GetParentParamsName() override;

    virtual void Changed();
    virtual QString GetDisplayName() const = 0;
    virtual void ReadFromXML() = 0;
    virtual THbOptionsXMLParams WriteToXMLDocument(TObject* object, bool takeOwnership) = 0;
    virtual void AssignDefaults(THbOptionsGroup* parent);
    virtual void Deleting();
    virtual void Save();
    virtual void WriteToXML();
    void ClearStoreId();
    // The store this node is kept in, set up for it. Raises when no store
    // parameters match the node's store class and params name.
    THbObjectStore* StoreObject();

protected:
    void AssignTo(TPersistent* dest) const override;
    // Reads the document from the store once.
    void LoadDocument();
    void StoreDocument();
    void MarkChanged(THbOptionsXMLParams flags) { FXMLParams = FXMLParams + flags; }
    void ClearFlags(THbOptionsXMLParams flags) { FXMLParams = FXMLParams - flags; }
    void EnvelopeWrite(TObject* object, THbOptionsXMLParams& flags);
    TObject* FOptionData = nullptr;
    bool FPrepared = false;

private:
    bool FChangedEnabled = true;
    QString FDescription, FKind, FName, FContextId;
    std::unique_ptr<TCustomHbOptionsStoreParams> FStoreParams;
    TClass FStoreParamsClass = nullptr;
    pugi::xml_document FXML;
    THbOptionsXMLParams FXMLParams;
};

class THbCustomOptionsObject : public THbCustomOptions {
    HB_CLASS(THbCustomOptionsObject, THbCustomOptions)
public:
    TClass OptionDataClass() const { return FOptionDataClass; }
    void SetOptionDataClass(TClass cls);
    QString OptionDataClassName() const;
    void SetOptionDataClassName(const QString& v);
    // The class names registered for a kind (the node's own kind when empty);
    // nullptr for an unknown kind.
    const TStringList* OptionDataClassNames(const QString& kind = QString()) const;
    TObject* OptionData() const { return FOptionData; }
    QString GetDisplayName() const override { return QStringLiteral("<Obiekt>: ") + Name(); }
    void SetPrepared(bool v) override;
    void ReadFromXML() override;
    THbOptionsXMLParams WriteToXMLDocument(TObject* object, bool takeOwnership) override;
    // Also takes the group's DefaultDataClassName as its data class name.
    void AssignDefaults(THbOptionsGroup* parent) override;
    virtual void PrepareData();
    virtual void ResolveDataClass();
    virtual void FreeData();

protected:
    void AssignTo(TPersistent* dest) const override;
    TClass FOptionDataClass = nullptr;
    QString FOptionDataClassName;
};

class THbOptionsGroup : public THbCustomOptionsObject {
    HB_CLASS(THbOptionsGroup, THbCustomOptionsObject)
public:
    THbOptionsGroup();
    ~THbOptionsGroup() override;
    THbOptionsCollection* Group() const;
    QString GetDisplayName() const override { return QStringLiteral("<Grupa>: ") + Name(); }
    const QString& DefaultKind() const { return FDefaultKind; }
    void SetDefaultKind(const QString& v) { FDefaultKind = v; }
    const QString& DefaultDataClassName() const { return FDefaultDataClassName; }
    void SetDefaultDataClassName(const QString& v) { FDefaultDataClassName = v; }
    TClass DefaultStoreParamsClass() const { return FDefaultStoreParamsClass; }
    QString DefaultStoreParamsClassName() const { return FDefaultStoreParamsClass ? FDefaultStoreParamsClass->Name() : QString(); }
    void SetDefaultStoreParamsClassName(const QString& v);
    bool DefaultStored(int which) const;

    void SetPrepared(bool v) override;
    void PrepareData() override;
    void FreeData() override {}
    THbOptionsXMLParams WriteToXMLDocument(TObject* object, bool takeOwnership) override;
    void AssignDefaults(THbOptionsGroup* parent) override;
    void Deleting() override;
    void Save() override;
    void WriteToXML() override;
    bool Loading() const { return FLoading > 0; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDefaultKind, FDefaultDataClassName;
    TClass FDefaultStoreParamsClass = nullptr;
    int FLoading = 0;
};

class THbOptionObject : public THbCustomOptionsObject {
    HB_CLASS(THbOptionObject, THbCustomOptionsObject)
};

// The payload of a stream node: its bytes as a stream that is also an object,
// so the repository's object look-ups (FindObject, GetObject) find it as they
// find an option object; dynamic_cast<TStream*> reaches the stream.
class THbObjRepoStreamData : public TObject, public TMemoryStream {
    HB_CLASS(THbObjRepoStreamData, TObject)
};

// A node holding raw bytes. The node owns its payload (also reachable as
// ObjectReference while the node is prepared).
class THbCustomObjRepoStream : public THbCustomOptions {
    HB_CLASS(THbCustomObjRepoStream, THbCustomOptions)
public:
    THbCustomObjRepoStream();
    ~THbCustomObjRepoStream() override;
    TMemoryStream* Stream() const { return FStream.get(); }
    QString GetDisplayName() const override { return QStringLiteral("<Dane>: ") + Name(); }
    void SetPrepared(bool v) override;
    void ReadFromXML() override;
    THbOptionsXMLParams WriteToXMLDocument(TObject* object, bool takeOwnership) override;
    // Copies the stream's bytes from its position on into the payload and the document.
    THbOptionsXMLParams WriteStreamToXMLDocument(TStream* stream);

private:
    // Makes or drops the payload; FOptionData follows it.
    void SetStream(std::unique_ptr<THbObjRepoStreamData> stream);
    std::unique_ptr<THbObjRepoStreamData> FStream;
};

class THbObjRepoStream : public THbCustomObjRepoStream {
    HB_CLASS(THbObjRepoStream, THbCustomObjRepoStream)
};

class THbOptionsItem : public TCollectionItem {
    HB_CLASS(THbOptionsItem, TCollectionItem)
public:
    ~THbOptionsItem() override;
    THbCustomOptions* Option() const { return FOption; }
    // Copies the given node into the own one (of its class).
    void SetOption(THbCustomOptions* v);
    TClass OptionClass() const { return FOption ? FOption->ClassType() : nullptr; }
    void SetOptionClass(TClass cls);
    QString OptionClassName() const { return FOption ? FOption->ClassName() : QString(); }
    void SetOptionClassName(const QString& v);
    QString Name() const { return FOption ? FOption->Name() : QString(); }
    QString Description() const;
    QString DisplayName() const override;
    void OptionDelete();
    // Puts an already made node here (the old one freed).
    void AdoptOption(THbCustomOptions* node);
    void NodeChanged() { Changed(false); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbCustomOptions* FOption = nullptr;
};

class THbOptionsCollection : public TOwnedCollection {
    HB_CLASS(THbOptionsCollection, TOwnedCollection)
public:
    explicit THbOptionsCollection(TPersistent* owner = nullptr) : TOwnedCollection(owner, THbOptionsItem::StaticClass()) {}
    THbOptionsItem* Add() { return static_cast<THbOptionsItem*>(TCollection::Add()); }
    THbOptionsItem* Items(int i) const { return static_cast<THbOptionsItem*>(GetItem(i)); }
    THbOptionsItem* FindByName(const QString& name) const;
    // Tells the node it is being deleted, then removes the item.
    void DeleteItem(int index);
    void Save();
    void WriteToXML();

protected:
    void Update(TCollectionItem* item) override;
};

class THbOptionsParams : public THbOwnedPersistent {
    HB_CLASS(THbOptionsParams, THbOwnedPersistent)
public:
    THbOptionsParams();
    ~THbOptionsParams() override;
    TStringList& ConfigHierarchy() { return FConfigHierarchy; }
    THbObjectStoreParamsCollection* StoreParams() const { return FStoreParams.get(); }
    TClass DefaultStoreClass() const { return FDefaultStoreClass; }
    QString DefaultStoreClassName() const { return FDefaultStoreClass ? FDefaultStoreClass->Name() : QString(); }
    void SetDefaultStoreClassName(const QString& v);
    THbObjectStore* StoreObject(THbCustomOptions* node);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TClass FDefaultStoreClass = nullptr;
    std::unique_ptr<THbObjectStoreParamsCollection> FStoreParams;
    TStringList FConfigHierarchy;
};

// The process-wide root and parameters (made on first use; freed by
// HbAppOptionsFinalize).
THbOptionsGroup* GlobalOptions();
THbOptionsParams* GlobalOptionsParams();

// ---------------------------------------------------------------- path walk

// The item at path (nullptr for "\", the root); false with the message when
// a component is missing; EAppOptionsException when a node on the way is no group.
bool HbOptionsWalkPath(const QString& path, THbOptionsItem*& item, QString& message);
// The level lookup: "%Konfiguracja%" tried from level maxLevelIndex (negative:
// the last) down to 0. Raises EAppOptionsNotFound.
THbOptionsItem* HbOptionsLookup(const QString& id, int maxLevelIndex, bool* isRoot = nullptr);
// "%Konfiguracja%" replaced for writing: no level = the last; a number counted
// from the most specific (0); or a name.
QString HbOptionsLevelPath(const QString& id, int level);
QString HbOptionsLevelPath(const QString& id, const QString& levelName);

// ---------------------------------------------------------------- service

class THbOptionsKind : public TObject {
    HB_CLASS(THbOptionsKind, TObject)
public:
    QString Kind;
    QString Description;
    TStringList ClassNames;
};

class THbOptionsKindsList {
public:
    int Count() const { return int(FItems.size()); }
    THbOptionsKind* Items(int i) const { return FItems[size_t(i)].get(); }
    int IndexOfKind(const QString& kind) const;
    THbOptionsKind* Add(const QString& kind);
    void Delete(int i) { FItems.erase(FItems.begin() + i); }

private:
    std::vector<std::unique_ptr<THbOptionsKind>> FItems;
};
THbOptionsKindsList& OptionsKinds();

class THbObjectRepositoryManager : public TInterfacedObject, public virtual IHbObjectRepository {
    HB_CLASS(THbObjectRepositoryManager, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    THbOptionsGroup* GetOptionsRoot() override;
    void DeleteElement(const QString& id) override;
    bool FindInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    bool FindInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    TObject* FindObject(const QString& id) override;
    TObject* FindObjectClone(const QString& id) override;
    TMemoryStream* FindStreamClone(const QString& id) override;
    TPersistent* GetContainer(const QString& id, int maxLevelIndex = -1) override;
    void GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    void GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    TObject* GetObject(const QString& id) override;
    TObject* GetOptions(const QString& id) override { return GetObject(id); }
    TObject* GetObject(const QString& id, TClass cls) override;
    TObject* GetOptions(const QString& id, TClass cls) override { return GetObject(id, cls); }
    TObject* GetObjectClone(const QString& id) override;
    TObject* GetOptionsClone(const QString& id) override { return GetObjectClone(id); }
    TObject* GetObjectClone(const QString& id, TClass cls) override;
    TStream* GetStream(const QString& id) override;
    TMemoryStream* GetStreamClone(const QString& id) override;
    void GetOptionsList(const QString& id, TStrings& list, TOptionsListParams params) override;
    void GetOptionsValues(const QString& id, TObject*& object, bool required) override;
    bool HasOptions(const QString& id) override;
    void ObjectTreeLoadFromFile(const QString& fileName, const QString& path, THbObjectTreeImportOptions params) override;
    void ObjectTreeLoadFromStream(TStream& stream, const QString& path, THbObjectTreeImportOptions params) override;
    void ObjectTreeSaveToFile(const QString& fileName, const QString& path) override;
    void ObjectTreeSaveToStream(TStream& stream, const QString& path) override;
    void OptionsChanged(const QString& id) override;
    void OptionsSet(const QString& id, TObject* object, THbObjectSetOptions options) override;
    void OptionsSet(const QString& id, int level, TObject* object, THbObjectSetOptions options) override;
    void OptionsSet(const QString& id, const QString& levelName, TObject* object, THbObjectSetOptions options) override;
    void PreparePath(const QString& path) override;
    void Save() override;

private:
    void SetAt(const QString& path, TObject* object, THbObjectSetOptions options);
    THbCustomOptions* NodeOf(const QString& id);
};

class THbApplicationOptionsRegistry : public TInterfacedObject, public virtual IHbObjectRepositoryRegistry {
    HB_CLASS(THbApplicationOptionsRegistry, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void RegisterKind(const QString& kind, const QString& description) override;
    void UnregisterKind(const QString& kind) override;
    void RegisterKindClass(const QString& kind, const QString& className, const QString& caption) override;
    void RegisterKindClass(const QString& kind, TClass cls, const QString& caption) override;
    void UnregisterKindClass(const QString& kind, const QString& className) override;
    void UnregisterKindClass(const QString& kind, TClass cls) override;
    void UnRegisterKindClass(const QString& className) override;
    void UnRegisterKindClass(TClass cls) override;
};

// Exposes the root and the parameters. Both stay global objects: the
// component watches them with free notification and forgets one that is
// freed. Reading a property makes the component that object's owner; on
// destruction it stops watching and, where it is still the owner, clears the
// owner.
class THbApplicationOptions : public TComponent, public virtual IHbFreeNotified {
    HB_CLASS(THbApplicationOptions, TComponent)
public:
    explicit THbApplicationOptions(TComponent* owner = nullptr);
    ~THbApplicationOptions() override;
    // Not reference counted: owned as a component.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // nullptr once the object was freed.
    THbOptionsGroup* Options();
    THbOptionsParams* Params();
    void FreeNotify(TObject* object) override;

private:
    THbOptionsGroup* FOptions = nullptr;
    THbOptionsParams* FParams = nullptr;
};

// Store parameters with an id only and no store of their own.
class THbOptionsStoreParamsDb : public TCustomHbOptionsStoreParams {
    HB_CLASS(THbOptionsStoreParamsDb, TCustomHbOptionsStoreParams)
};
THbApplicationOptions*& GlobalApplicationOptions();

// Start-up: classes, class list, container services, standard kinds.
void HbAppOptionsInitialize();
// Takes back what HbAppOptionsInitialize set up: the standard kinds, the
// factories, the root, the parameters, the kinds, the class list and the
// node classes' registration by name.
void HbAppOptionsFinalize();
void RegisterStdKinds();
// Removes the standard kinds again (in reverse order) when the registry service is there.
void UnRegisterKinds();
