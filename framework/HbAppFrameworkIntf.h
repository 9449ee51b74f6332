/*
 * Declares the contracts for a tree of stored options addressed by backslash-separated paths, and
 * for the data sets, dictionaries and editor form that work beside it. IHbObjectRepository reads,
 * replaces, transfers and saves tree elements; IHbObjectRepositoryRegistry keeps the list of kinds
 * and the classes offered under them. Calls that return a live object or stream lend what the
 * element holds, while the Clone calls hand out a copy. The service accessors are std::function
 * variables, so the way a service is found can be replaced without touching the callers.
 */
#pragma once
// The options repository service and its registry of option kinds.

#include "framework/HbClasses.h"
#include "platform/rtl/StringList.h"
#include <QString>
#include <functional>

class TStream;
class TMemoryStream;
class THbOptionsGroup;
class TComponent;
class TDataSet;
class QObject;
struct IHbDataSetFactory;
struct IHbDataSetContainer;

// olpResolveAll lists the contents of subgroups in place of the subgroups, with names such as A\X;
// adding olpResolveAsFlat drops the path and gives X. olpResolveAsFlat alone changes nothing.
enum TOptionsListParam { olpResolveAll, olpResolveAsFlat, olpUseDescription };
using TOptionsListParams = TSet<TOptionsListParam>;
// osoAllowCreate lets OptionsSet add a missing element. osoSetObject makes the element keep the
// object passed and own it; otherwise its content is written and the caller keeps it.
enum THbObjectSetOption { osoAllowCreate, osoSetObject };
using THbObjectSetOptions = TSet<THbObjectSetOption>;
enum THbObjectTreeImportOption { ioiUseParentStoreParams, ioiClearStoreId, ioiUpdateObjects };
using THbObjectTreeImportOptions = TSet<THbObjectTreeImportOption>;
enum THbObjRepoEditorKind { orekStructure, orekFlat, orekFlatEditLevel };

struct IHbObjectRepository : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObjectRepository)
    virtual THbOptionsGroup* GetOptionsRoot() = 0;
    virtual void DeleteElement(const QString& id) = 0;
    // False covers both a missing path and an object without that interface, and leaves intf as it
    // was.
    virtual bool FindInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) = 0;
    virtual bool FindInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) = 0;
    // Null when the path is not there. The element keeps ownership, so the caller must not free
    // the result.
    virtual TObject* FindObject(const QString& id) = 0;
    // The copy belongs to the caller.
    virtual TObject* FindObjectClone(const QString& id) = 0;
    virtual TMemoryStream* FindStreamClone(const QString& id) = 0;
    // Gives the tree node itself rather than its payload. maxLevelIndex is the index in the
    // configuration hierarchy where the search starts, going down to 0; -1 starts at the last
    // level.
    virtual TPersistent* GetContainer(const QString& id, int maxLevelIndex = -1) = 0;
    virtual void GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) = 0;
    virtual void GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) = 0;
    virtual TObject* GetObject(const QString& id) = 0;
    virtual TObject* GetOptions(const QString& id) = 0;
    virtual TObject* GetObject(const QString& id, TClass cls) = 0;
    virtual TObject* GetOptions(const QString& id, TClass cls) = 0;
    virtual TObject* GetObjectClone(const QString& id) = 0;
    virtual TObject* GetOptionsClone(const QString& id) = 0;
    virtual TObject* GetObjectClone(const QString& id, TClass cls) = 0;
    virtual TStream* GetStream(const QString& id) = 0;
    virtual TMemoryStream* GetStreamClone(const QString& id) = 0;
    virtual void GetOptionsList(const QString& id, TStrings& list, TOptionsListParams params) = 0;
    // Fills the caller's object from the element's document; with required false a missing path
    // leaves the object as it is.
    virtual void GetOptionsValues(const QString& id, TObject*& object, bool required) = 0;
    virtual bool HasOptions(const QString& id) = 0;
    virtual void ObjectTreeLoadFromFile(const QString& fileName, const QString& path, THbObjectTreeImportOptions params) = 0;
    virtual void ObjectTreeLoadFromStream(TStream& stream, const QString& path, THbObjectTreeImportOptions params) = 0;
    virtual void ObjectTreeSaveToFile(const QString& fileName, const QString& path) = 0;
    virtual void ObjectTreeSaveToStream(TStream& stream, const QString& path) = 0;
    // Writes the live payload into the element's document; the store is reached later, by Save.
    virtual void OptionsChanged(const QString& id) = 0;
    virtual void OptionsSet(const QString& id, TObject* object, THbObjectSetOptions options) = 0;
    // level counts back from the last hierarchy entry: with three levels 0 is the last and 2 the
    // first.
    virtual void OptionsSet(const QString& id, int level, TObject* object, THbObjectSetOptions options) = 0;
    virtual void OptionsSet(const QString& id, const QString& levelName, TObject* object, THbObjectSetOptions options) = 0;
    virtual void PreparePath(const QString& path) = 0;
    virtual void Save() = 0;
};

struct IHbObjectRepositoryRegistry : virtual IInterface {
    HB_INTERFACE_NAMED(IHbObjectRepositoryRegistry)
    virtual void RegisterKind(const QString& kind, const QString& description) = 0;
    virtual void UnregisterKind(const QString& kind) = 0;
    // Raises when the kind has not been registered first.
    virtual void RegisterKindClass(const QString& kind, const QString& className, const QString& caption) = 0;
    virtual void RegisterKindClass(const QString& kind, TClass cls, const QString& caption) = 0;
    virtual void UnregisterKindClass(const QString& kind, const QString& className) = 0;
    virtual void UnregisterKindClass(const QString& kind, TClass cls) = 0;
    virtual void UnRegisterKindClass(const QString& className) = 0;
    virtual void UnRegisterKindClass(TClass cls) = 0;
};

// Named data sets defined in the repository (implemented by the data-set
// subsystems).
struct IHbDataSets : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDataSets)
    virtual IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name) = 0;
    virtual void BuildDataSetContainer(const QString& name, const IPtr<IHbDataSetContainer>& container) = 0;
    virtual TDataSet* CreateDataSet(const QString& name, TComponent* owner) = 0;
};

// Dictionaries: look-up data sets loaded once and shared (implemented by the
// dictionary subsystem).
struct IHbDictionaries : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDictionaries)
    virtual IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name) = 0;
    virtual TDataSet* GetDataSetCopy(const QString& name, TComponent* owner) = 0;
    virtual TDataSet* GetDataSet(const QString& name) = 0;
    virtual void ReleaseDataSet(TDataSet* dataSet) = 0;
    virtual void ReleaseDataSet(const QString& name) = 0;
};

// The repository editor's form (implemented by the desktop UI).
struct IHbObjRepoEditorForm : virtual IInterface {
    HB_INTERFACE(IHbObjRepoEditorForm, "{178DD97D-2D0C-4AF4-AEBE-DBC34686AD5F}")
    virtual QObject* GetForm() = 0;
    virtual IPtr<IInterface> GetEditorsRegistry() = 0;
    virtual THbObjRepoEditorKind GetKind() = 0;
    virtual QString GetOptionsPath() = 0;
    virtual QString GetRootPath() = 0;
    virtual QString GetPermissionName() = 0;
    virtual QString GetTitle() = 0;
    virtual void SetEditorsRegistry(const IPtr<IInterface>& registry) = 0;
    virtual void SetKind(THbObjRepoEditorKind kind) = 0;
    virtual void SetRootPath(const QString& path) = 0;
    virtual void SetOptionsPath(const QString& path) = 0;
    virtual void SetPermissionName(const QString& name) = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual int ShowModal() = 0;
};

// The services for code without a container reference (resolved from the
// service locator by default; EInvalidCast when the service registered under
// the name is not that interface).
extern std::function<IPtr<IHbObjectRepository>()> HbObjectRepositoryIntf;
// Default behind HbObjectRepositoryIntf; call the variable instead, so that a replacement takes
// effect.
IPtr<IHbObjectRepository> HbObjectRepositoryIntfFunc();
extern std::function<IPtr<IHbDataSets>()> HbDataSetsIntf;
IPtr<IHbDataSets> HbDataSetsIntfFunc();
extern std::function<IPtr<IHbDictionaries>()> HbDictionariesIntf;
IPtr<IHbDictionaries> HbDictionariesIntfFunc();
