#pragma once
// The object repository as the editor uses it: every operation goes to the
// repository it decorates; those that read, list or write objects show
// "Trwa pobieranie danych z repozytorium obiektów..." in the status line
// while they run (cleared also when they fail).
//
// Ownership: the facade holds the decorated repository by reference count;
// the status-line text service is resolved on first use.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbBoundObject.h"
#include "textui/TvFactories.h"

class TRvAppObjectRepository : public TInterfacedObject, public virtual IHbObjectRepository {
    HB_CLASS(TRvAppObjectRepository, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    static inline const QString StatusText = QStringLiteral("Trwa pobieranie danych z repozytorium obiektów...");

    explicit TRvAppObjectRepository(IPtr<IHbObjectRepository> repository) : FRepository(std::move(repository)) {}

    THbOptionsGroup* GetOptionsRoot() override { return FRepository->GetOptionsRoot(); }
    void DeleteElement(const QString& id) override { FRepository->DeleteElement(id); }
    bool FindInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    bool FindInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    TObject* FindObject(const QString& id) override;
    TObject* FindObjectClone(const QString& id) override;
    TMemoryStream* FindStreamClone(const QString& id) override;
    TPersistent* GetContainer(const QString& id, int maxLevelIndex) override;
    void GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    void GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override;
    TObject* GetObject(const QString& id) override;
    TObject* GetOptions(const QString& id) override;
    TObject* GetObject(const QString& id, TClass cls) override;
    TObject* GetOptions(const QString& id, TClass cls) override;
    TObject* GetObjectClone(const QString& id) override;
    TObject* GetOptionsClone(const QString& id) override;
    TObject* GetObjectClone(const QString& id, TClass cls) override;
    TStream* GetStream(const QString& id) override;
    TMemoryStream* GetStreamClone(const QString& id) override;
    void GetOptionsList(const QString& id, TStrings& list, TOptionsListParams params) override;
    void GetOptionsValues(const QString& id, TObject*& object, bool required) override;
    bool HasOptions(const QString& id) override { return FRepository->HasOptions(id); }
    void ObjectTreeLoadFromFile(const QString& fileName, const QString& path, THbObjectTreeImportOptions params) override
    {
        FRepository->ObjectTreeLoadFromFile(fileName, path, params);
    }
    void ObjectTreeLoadFromStream(TStream& stream, const QString& path, THbObjectTreeImportOptions params) override
    {
        FRepository->ObjectTreeLoadFromStream(stream, path, params);
    }
    void ObjectTreeSaveToFile(const QString& fileName, const QString& path) override
    {
        FRepository->ObjectTreeSaveToFile(fileName, path);
    }
    void ObjectTreeSaveToStream(TStream& stream, const QString& path) override
    {
        FRepository->ObjectTreeSaveToStream(stream, path);
    }
    void OptionsChanged(const QString& id) override { FRepository->OptionsChanged(id); }
    void OptionsSet(const QString& id, TObject* object, THbObjectSetOptions options) override;
    void OptionsSet(const QString& id, int level, TObject* object, THbObjectSetOptions options) override;
    void OptionsSet(const QString& id, const QString& levelName, TObject* object, THbObjectSetOptions options) override;
    void PreparePath(const QString& path) override { FRepository->PreparePath(path); }
    void Save() override;

private:
    // Runs the operation with the status text shown.
    template <class F>
    auto ZTekstem(F&& f) -> decltype(f());

    IPtr<IHbObjectRepository> FRepository;
    IPtr<ITvStatusInfoDisplay> FStatus;
};

// The editor's IHbObjectRepository: the facade over the framework's
// repository manager, one for the run. After HbAppOptionsInitialize, which
// registers the plain manager.
void RegisterRvAppObjectRepository();
