#pragma once
// Data sets defined in the object repository: a data-set creator stored
// under "%Konfiguracja%\Zbiory danych\<name>" makes the data set of that
// name, a container factory stored there fills a container. The two build
// items put a repository data set or a dictionary copy into a container.
//
// Ownership: the factory holds its options; creators stay the repository's
// (CreateDataSet uses the stored object, not a copy); data sets made belong
// to the owner given (or to the container's owner component).

#include "editor/model/HbDataSetDictionaries.h"
#include "framework/data/HbDataSetContainer.h"

class THbDataSetsFactoryOptions : public THbPersistent {
    HB_CLASS(THbDataSetsFactoryOptions, THbPersistent)
public:
    THbDataSetsFactoryOptions() : FDefinitionsPath(DefaultDefinitionsPath()) {}
    const QString& DefinitionsPath() const { return FDefinitionsPath; }
    void SetDefinitionsPath(const QString& v) { FDefinitionsPath = v; }
    // "%Konfiguracja%\Zbiory danych".
    static QString DefaultDefinitionsPath();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDefinitionsPath;
};

class THbDataSetsFactory : public TInterfacedObject, public virtual IHbDataSets {
    HB_CLASS(THbDataSetsFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    THbDataSetsFactory();
    ~THbDataSetsFactory() override;
    THbDataSetsFactoryOptions* Options() const { return FOptions; }

    IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name) override;
    // The stored container factory builds the container's data sets (a
    // missing definition raises the repository's error).
    void BuildDataSetContainer(const QString& name, const IPtr<IHbDataSetContainer>& container) override;
    // EDataSetNotFound "DataSet: %s not found." (the repository's error as
    // the inner exception) when no creator is stored under the name.
    TDataSet* CreateDataSet(const QString& name, TComponent* owner) override;

private:
    QString PathOf(const QString& name) const { return FOptions->DefinitionsPath() + u'\\' + name; }
    THbDataSetsFactoryOptions* FOptions;
};

class THbDataSetsDataSetFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(THbDataSetsDataSetFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    THbDataSetsDataSetFactory(const IPtr<IHbDataSets>& dataSets, const QString& id) : FDataSets(dataSets), FId(id) {}
    TDataSet* CreateDataSet(TComponent* owner) override { return FDataSets->CreateDataSet(FId, owner); }

private:
    IPtr<IHbDataSets> FDataSets;
    QString FId;
};

// Build item: the repository data set RepoPath under DataSetName (replacing
// one of that name), opened when OpenDataSet says so.
class THbDataSetRepoCreator : public THbCustomDataSetBuilder {
    HB_CLASS(THbDataSetRepoCreator, THbCustomDataSetBuilder)
public:
    bool OpenDataSet() const { return FOpenDataSet; }
    void SetOpenDataSet(bool v) { FOpenDataSet = v; }
    const QString& RepoPath() const { return FRepoPath; }
    void SetRepoPath(const QString& v) { FRepoPath = v; }
    // "Tworzenie zbioru: %s: %s"
    QString GetDescription() const override;
    void Build(const IPtr<IHbDataSetContainer>& container) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FOpenDataSet = false;
    QString FRepoPath;
    IPtr<IHbDataSets> FDataSets;
};

// Build item: a copy of the dictionary RepoPath under DataSetName.
class THbDataSetDictionaryCreator : public THbCustomDataSetBuilder {
    HB_CLASS(THbDataSetDictionaryCreator, THbCustomDataSetBuilder)
public:
    const QString& RepoPath() const { return FRepoPath; }
    void SetRepoPath(const QString& v) { FRepoPath = v; }
    // "Tworzenie słownika: %s: %s"
    QString GetDescription() const override;
    void Build(const IPtr<IHbDataSetContainer>& container) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FRepoPath;
    IPtr<IHbDictionaries> FDictionaries;
};

// The build items in "HbDataSetBuilderClassList"; the service registration
// makes THbDataSetsFactory the singleton IHbDataSets of the container.
void RegisterHbDataSetsFactoryTypes();
void UnregisterHbDataSetsFactoryTypes();
void RegisterHbDataSetsFactoryService();
