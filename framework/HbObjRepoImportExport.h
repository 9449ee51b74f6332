#pragma once
// Export of a repository branch into one XML file (root "ObjRepoTree") and
// its import under any path. An import is built aside and put into the tree
// only when the whole file was read: a failing import leaves the tree as it
// was.

#include "framework/HbAppOptions.h"

class THbObjectRepositoryBase : public THbPersistent {
    HB_CLASS(THbObjectRepositoryBase, THbPersistent)
public:
    IHbObjectRepository* ObjectRepository();

private:
    IPtr<IHbObjectRepository> FObjectRepository;
};

class THbObjecRepositoryExport : public THbObjectRepositoryBase {
    HB_CLASS(THbObjecRepositoryExport, THbObjectRepositoryBase)
public:
    void SaveToFile(const QString& fileName, const QString& repoPath);
    void SaveToStream(TStream& stream, const QString& repoPath);
};

class THbObjectRepositoryImport : public THbObjectRepositoryBase {
    HB_CLASS(THbObjectRepositoryImport, THbObjectRepositoryBase)
public:
    THbObjectTreeImportOptions Params() const { return FParams; }
    void SetParams(THbObjectTreeImportOptions p) { FParams = p; }
    void LoadFromFile(const QString& fileName, const QString& repoPath);
    void LoadFromStream(TStream& stream, const QString& repoPath);

    // Groups nest at most this deep in an import file (the branch's own node
    // is level 1); a deeper file is refused before anything changes.
    static constexpr int MaxImportDepth = 256;

private:
    void ReadNode(pugi::xml_node e, THbCustomOptions* x, bool isNew, int depth);
    void PrepareStoreParams(THbCustomOptions* x);
    QString FParentStoreParamsClassName;
    THbObjectTreeImportOptions FParams{ioiUseParentStoreParams, ioiClearStoreId, ioiUpdateObjects};
};
