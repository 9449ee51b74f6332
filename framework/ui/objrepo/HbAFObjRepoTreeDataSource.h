#pragma once
// A subtree of the options repository as the tree list shows it, in three
// views: the structure view (the real nodes under a path, with delete, move
// and copy), the flat view (for a path holding "%Konfiguracja%", the union
// of the nodes of every configuration level, the higher level first) and
// the flat edit-level view (an editable copy of the flat view that is
// written into one chosen level, dropping there whatever the levels below
// already give). Also the leaf paths of a view and the sort order of paths.
//
// A record handle is the repository node itself (THbCustomOptions). The
// views own their readers, caches, lists and registries; the edit-level
// view owns its cache tree. Handles of the flat views stay valid until the
// next root request (flat) or ApplyChanges (edit level).

#include "framework/HbAppOptions.h"
#include "framework/ui/objrepo/HbTreeListData.h"
#include "platform/rtl/StringList.h"
#include <QHash>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(EObjectCacheNotEmpty, Exception)
HB_DECLARE_EXCEPTION(EItemPathNotFound, Exception)

// ---------------------------------------------------------------- base

class THbObjectRepositoryDataSource : public TcxTreeListCustomDataSource {
    HB_CLASS(THbObjectRepositoryDataSource, TcxTreeListCustomDataSource)
public:
    THbObjectRepositoryDataSource();

    const QString& Path() const { return FPath; }
    virtual void SetPath(const QString& value) { FPath = value; }
    bool ShowRoot() const { return FShowRoot; }
    virtual void SetShowRoot(bool value) { FShowRoot = value; }
    // Writes what the view changed (nothing here).
    virtual void ApplyChanges() {}

protected:
    IHbObjectRepository* ObjRepo() const { return FObjRepo.get(); }
    IPtr<IHbObjectRepository> FObjRepo;
    QString FPath = QStringLiteral("\\");
    bool FShowRoot = true;
};
using THbObjectRepositoryDataSourceClass = TClass;

// On a published path property: the data-source class its editor uses.
class ObjRepoDataSourceAttribute : public TCustomAttribute {
public:
    explicit ObjRepoDataSourceAttribute(TClass dataSourceClass) : FDataSourceClass(dataSourceClass) {}
    QString AttributeName() const override { return QStringLiteral("ObjRepoDataSourceAttribute"); }
    TClass DataSourceClass() const { return FDataSourceClass; }

private:
    TClass FDataSourceClass;
};

// ---------------------------------------------------------------- structure view

class THbObjectRepositoryStructDataSource : public THbObjectRepositoryDataSource {
    HB_CLASS(THbObjectRepositoryStructDataSource, THbObjectRepositoryDataSource)
public:
    int GetChildCount(TcxDataRecordHandle parentHandle) override;
    TcxDataRecordHandle GetChildRecordHandle(TcxDataRecordHandle parentHandle, int childIndex) override;
    TcxDataRecordHandle GetRootRecordHandle() override;
    Variant GetValue(TcxDataRecordHandle recordHandle, int valueIndex) override;
    // Deletes the node's item from its parent group (its store entries go
    // at the next save).
    void DeleteRecord(TcxDataRecordHandle recordHandle) override;
    // A deep copy of the node (new store entries) placed by the attach mode;
    // a move then deletes the original. A node never goes into itself or its
    // own subtree (nothing happens then).
    void NodeMoveTo(TcxDataRecordHandle attachRecordHandle, TcxTreeListNodeAttachMode attachMode,
                    TcxDataRecordHandle recordHandle, bool isCopy) override;
    void DataChanged() override;
    void SetShowRoot(bool value) override;

private:
    bool FDataLoaded = false;
};

// ---------------------------------------------------------------- flat reading

struct THbObjectRepositoryFlatInfoElem {
    QString FName;
    TObject* FInfoObject = nullptr;
};

class THbObjectRepositoryFlatInfoList : public QList<THbObjectRepositoryFlatInfoElem> {
public:
    // The first element named so, ignoring case; -1 when none.
    int IndexByName(const QString& name) const;
};

class THbInfoElemTreeDataSupportBasic : public THbPersistent {
    HB_CLASS(THbInfoElemTreeDataSupportBasic, THbPersistent)
public:
    // May replace the node handed out for a path; true when it did.
    virtual bool FindCacheReference(const QString& path, TObject*& node) = 0;
    virtual Variant GetValue(const QString& path, int valueIndex) = 0;
    virtual QString PrepareRepoPath(const QString& parentPath, const THbObjectRepositoryFlatInfoElem& elem) = 0;
    virtual bool Supports(TObject* node) = 0;
};

class THbInfoElemTreeDataSupportOptions : public THbInfoElemTreeDataSupportBasic {
    HB_CLASS(THbInfoElemTreeDataSupportOptions, THbInfoElemTreeDataSupportBasic)
public:
    // A node that is no group becomes the node of the highest level holding the path.
    bool FindCacheReference(const QString& path, TObject*& node) override;
    Variant GetValue(const QString& path, int valueIndex) override;
    QString PrepareRepoPath(const QString& parentPath, const THbObjectRepositoryFlatInfoElem& elem) override;
    bool Supports(TObject* node) override;

private:
    IHbObjectRepository* ObjectRepository();
    IPtr<IHbObjectRepository> FObjectRepository;
};

class THbInfoElemTreeDataSupportRegistry : public THbPersistent {
    HB_CLASS(THbInfoElemTreeDataSupportRegistry, THbPersistent)
public:
    // Takes the support.
    void RegisterSupport(THbInfoElemTreeDataSupportBasic* support);
    bool FindSupport(TObject* node, THbInfoElemTreeDataSupportBasic*& support) const;
    // Raises "Support not found for object of class: %s".
    THbInfoElemTreeDataSupportBasic* GetSupport(TObject* node) const;

private:
    std::vector<std::unique_ptr<THbInfoElemTreeDataSupportBasic>> FList;
};

class THbObjRepoInfoReaderBasic : public THbPersistent {
    HB_CLASS(THbObjRepoInfoReaderBasic, THbPersistent)
public:
    virtual void ReadInfo(const QString& path, THbObjectRepositoryFlatInfoList& list) = 0;
    virtual bool Supports(const QString& path) = 0;

protected:
    IHbObjectRepository* ObjRepo();

private:
    IPtr<IHbObjectRepository> FObjRepo;
};

// Reads the children of a group.
class THbObjRepoInfoReaderGroups : public THbObjRepoInfoReaderBasic {
    HB_CLASS(THbObjRepoInfoReaderGroups, THbObjRepoInfoReaderBasic)
public:
    void ReadInfo(const QString& path, THbObjectRepositoryFlatInfoList& list) override;
    bool Supports(const QString& path) override;
};

class THbObjRepoInfoReaderRegistry {
public:
    // Takes the reader.
    void Register(THbObjRepoInfoReaderBasic* reader) { FList.emplace_back(reader); }
    int Count() const { return int(FList.size()); }
    THbObjRepoInfoReaderBasic* Items(int i) const { return FList[size_t(i)].get(); }

private:
    std::vector<std::unique_ptr<THbObjRepoInfoReaderBasic>> FList;
};

class THbObjectRepositoryFlatInfoReader : public TObject {
    HB_CLASS(THbObjectRepositoryFlatInfoReader, TObject)
public:
    THbObjectRepositoryFlatInfoReader();
    ~THbObjectRepositoryFlatInfoReader() override;

    const QString& MaxLevelName() const { return FMaxLevelName; }
    void SetMaxLevelName(const QString& value) { FMaxLevelName = value; }
    THbObjRepoInfoReaderRegistry& ReadInfoRegistry() { return FReadInfoRegistry; }

    // Appends the children the path names: once for a path without the
    // level macro, else once per level from MaxLevelName (or the last level)
    // down to the lowest; a name already in the list is not added again.
    void ReadItems(const QString& path, THbObjectRepositoryFlatInfoList& list);

protected:
    // The default readers: one groups reader.
    void RegisterReaders();

private:
    void ReadPath(const QString& path, THbObjectRepositoryFlatInfoList& list);
    QString FMaxLevelName;
    THbObjRepoInfoReaderRegistry FReadInfoRegistry;
};

// Which path each handed-out node was reached by.
class THbObjectRepositoryGroupsCache : public TObject {
    HB_CLASS(THbObjectRepositoryGroupsCache, TObject)
public:
    // A path already present only gets the new node.
    void AddItem(TObject* node, const QString& path);
    // Empty for a node not in the cache.
    QString PathForItem(TObject* node) const;
    void Clear();
    bool IsEmpty() const { return FPaths.isEmpty(); }
    int Count() const { return int(FPaths.size()); }
    // Removes every entry whose path begins with path (ignoring case).
    void DataChangedForPath(const QString& path);

private:
    QStringList FPaths;          // in the order added
    QList<TObject*> FNodes;      // FNodes[i] is reached by FPaths[i]
    QHash<QString, int> FIndex;  // case-folded path -> position
    void Reindex();
};

// ---------------------------------------------------------------- flat view

class THbObjectRepositoryFlatDataSource : public THbObjectRepositoryDataSource {
    HB_CLASS(THbObjectRepositoryFlatDataSource, THbObjectRepositoryDataSource)
public:
    THbObjectRepositoryFlatDataSource();
    ~THbObjectRepositoryFlatDataSource() override;

    const QString& MaxLevelName() const { return FMaxLevelName; }
    void SetMaxLevelName(const QString& value);
    void SetShowRoot(bool value) override;
    void CacheClear() { FGroupsCache.Clear(); }
    THbInfoElemTreeDataSupportRegistry& SupportRegistry() { return FSupportRegistry; }

    int GetChildCount(TcxDataRecordHandle parentHandle) override;
    TcxDataRecordHandle GetChildRecordHandle(TcxDataRecordHandle parentHandle, int childIndex) override;
    TcxDataRecordHandle GetRootRecordHandle() override;
    Variant GetValue(TcxDataRecordHandle recordHandle, int valueIndex) override;

private:
    QString PathOf(TcxDataRecordHandle handle) const;
    TObject* PathNode();
    QString FMaxLevelName;
    THbObjectRepositoryFlatInfoList FFlatInfoList;
    THbObjectRepositoryGroupsCache FGroupsCache;
    std::unique_ptr<THbObjectRepositoryFlatInfoReader> FReader;
    THbInfoElemTreeDataSupportRegistry FSupportRegistry;
};

// ---------------------------------------------------------------- flat edit-level view

// The edit-level view's copy of the nodes: a group owned by the cache, named
// after the view's path.
class THbObjRepoCache : public THbPersistent {
    HB_CLASS(THbObjRepoCache, THbPersistent)
public:
    THbObjRepoCache();
    ~THbObjRepoCache() override;
    THbOptionsGroup* RepoItems() const { return FRepoItems.get(); }
    QString RootPath() const { return FRepoItems->Name(); }
    void SetRootPath(const QString& value) { FRepoItems->SetName(value); }
    bool IsEmpty() const { return FRepoItems->Group()->Count() == 0; }

private:
    std::unique_ptr<THbOptionsGroup> FRepoItems;
};

class THbObjectRepositoryFlatEditLevelDataSource : public THbObjectRepositoryDataSource {
    HB_CLASS(THbObjectRepositoryFlatEditLevelDataSource, THbObjectRepositoryDataSource)
public:
    THbObjectRepositoryFlatEditLevelDataSource();
    ~THbObjectRepositoryFlatEditLevelDataSource() override;

    const QString& EditLevelName() const { return FEditLevelName; }
    // EObjectCacheNotEmpty while the cache holds nodes.
    void SetEditLevelName(const QString& value);
    void SetPath(const QString& value) override;
    THbObjRepoCache& Cache() { return FCache; }

    int GetChildCount(TcxDataRecordHandle parentHandle) override;
    TcxDataRecordHandle GetChildRecordHandle(TcxDataRecordHandle parentHandle, int childIndex) override;
    TcxDataRecordHandle GetRootRecordHandle() override;
    Variant GetValue(TcxDataRecordHandle recordHandle, int valueIndex) override;

    // Drops from the edit level every node equal (CRC-32 of its XML) to what
    // the levels below give, then writes the rest of the cache into the edit
    // level. Only levels strictly below are compared: editing the lowest
    // level, or a path without the level macro, prunes nothing.
    void ApplyChanges() override;

private:
    void LoadGroup(THbOptionsGroup* group);
    THbOptionsGroup* Loaded(TcxDataRecordHandle handle);
    void ProcessElement(THbCustomOptions* node, const QString& path, int levelIndex);
    void WriteElement(THbCustomOptions* node, const QString& path);
    void DeleteElement(THbCustomOptions* node);
    QString FEditLevelName;
    THbObjRepoCache FCache;
    THbObjectRepositoryFlatInfoList FInfoList;
    std::unique_ptr<THbObjectRepositoryFlatInfoReader> FReader;
    QList<THbOptionsGroup*> FLoaded;  // cache groups read from the levels
};

// ---------------------------------------------------------------- helpers

class THbObjectRepositoryDataSourceToStrings : public TObject {
    HB_CLASS(THbObjectRepositoryDataSourceToStrings, TObject)
public:
    // Appends the path of every leaf of the view.
    static void Execute(TcxTreeListCustomDataSource* dataSource, TStrings& strings);

private:
    void Process(TcxDataRecordHandle handle, const QString& text, int depth);
    TcxTreeListCustomDataSource* FDataSource = nullptr;
    TStrings* FStrings = nullptr;
};

// Folder part upper-cased, last name lower-cased, then by character code.
int CompareObjRepoPath(const QString& path1, const QString& path2);
int ObjRepoPathStringsCompare(TStringList& list, int index1, int index2);

// Deep copy of a node into another of its class: every node of the copy
// gets store entries of its own at the next save.
void HbObjRepoCopyNode(THbCustomOptions* source, THbCustomOptions* dest);

void RegisterHbAFObjRepoTreeDataSourceTypes();
