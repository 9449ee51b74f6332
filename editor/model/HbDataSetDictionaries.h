#pragma once
// Dictionaries: look-up data sets (stations, countries, goods codes...)
// defined in the object repository under "%Konfiguracja%\Słowniki\<name>",
// loaded once and shared. A caller gets either the shared data set (one
// counted use, given back with ReleaseDataSet) or a copy that shares its rows
// with its own position (freed by its owner). Once a dictionary has no use
// and no living copy, its life-time policy decides: "Usuń natychmiast" frees
// it at once, "Usuń po zamknięciu aplikacji" keeps it until the program ends.
//
// Ownership: the dictionaries service owns its elements; an element owns its
// data-set manager and life-time manager; the manager owns the shared data
// set. Copies belong to the owner the caller gives; the manager only watches
// them. Names are compared in lower case. An element that its policy lets go
// leaves the service at once and is freed at the service's next call (the
// call chain that let it go may still run in it).

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClasses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDelegates.h"

#include <QHash>
#include <functional>
#include <memory>

inline const QString HB_DICTIONARY_DATASET_MANAGERS_ID = QStringLiteral("HB_DICTIONARY_DATASET_MANAGERS_ID");
inline const QString HB_DICTIONARY_LIFE_TIME_MANAGERS_ID = QStringLiteral("HB_DICTIONARY_LIFE_TIME_MANAGERS_ID");
// The repository kind of the dictionary definitions.
inline const QString HbDictionariesKind = QStringLiteral("Słowniki");

class THbDataSetDictionariesOptions : public THbPersistent {
    HB_CLASS(THbDataSetDictionariesOptions, THbPersistent)
public:
    THbDataSetDictionariesOptions();
    const QString& DefinitionsPath() const { return FDefinitionsPath; }
    void SetDefinitionsPath(const QString& v) { FDefinitionsPath = v; }
    // "%Konfiguracja%\Słowniki".
    static QString DefaultDefinitionsPath();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDefinitionsPath;
};

// The program's one instance (made on first use).
THbDataSetDictionariesOptions* HbDataSetDictionariesOptions();

// Holds the shared data set of one dictionary and counts its users.
class THbDictionaryDataSetManager : public THbOwnedPersistent {
    HB_CLASS(THbDictionaryDataSetManager, THbOwnedPersistent)
public:
    // Counts one use.
    virtual TDataSet* GetDataSet() = 0;
    // A new data set owned by `owner` that shares the rows, with its own
    // position; watched until it is freed.
    virtual TDataSet* GetDataSetCopy(TComponent* owner) = 0;
    // Ends one use.
    virtual void ReleaseDataSet() = 0;
    // Takes the shared data set over.
    virtual void SetDataSet(TDataSet* dataSet) = 0;
    virtual TDataSet* SharedDataSet() const = 0;
    // Raised (as the last step of the call that made it so) when the data set
    // has no use and no living copy: the handler may free this manager.
    std::function<void(THbDictionaryDataSetManager*)> OnDataSetUnused;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// Decides when an unused dictionary goes.
class THbDictionaryLifeTimeManager : public THbOwnedPersistent {
    HB_CLASS(THbDictionaryLifeTimeManager, THbOwnedPersistent)
public:
    virtual void ElementReleaseStart() = 0;
    virtual void ElementReleaseStop() = 0;
    // Raised (as the last step) when the element is to go.
    std::function<void(THbDictionaryLifeTimeManager*)> ElementRemove;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class THbDictionaryLTM_Immediate : public THbDictionaryLifeTimeManager {
    HB_CLASS(THbDictionaryLTM_Immediate, THbDictionaryLifeTimeManager)
public:
    void ElementReleaseStart() override;
    void ElementReleaseStop() override {}
};

class THbDictionaryLTM_WithApplication : public THbDictionaryLifeTimeManager {
    HB_CLASS(THbDictionaryLTM_WithApplication, THbDictionaryLifeTimeManager)
public:
    void ElementReleaseStart() override {}
    void ElementReleaseStop() override {}
};

class THbDictionaryADDataSetManager : public THbDictionaryDataSetManager {
    HB_CLASS(THbDictionaryADDataSetManager, THbDictionaryDataSetManager)
public:
    THbDictionaryADDataSetManager();
    ~THbDictionaryADDataSetManager() override;
    TDataSet* GetDataSet() override;
    TDataSet* GetDataSetCopy(TComponent* owner) override;
    void ReleaseDataSet() override;
    void SetDataSet(TDataSet* dataSet) override;
    TDataSet* SharedDataSet() const override { return FDataSet; }
    int UseCount() const { return FUseCount; }
    int CopyCount() const { return int(FCopies.size()); }

private:
    class Watch;
    friend class Watch;
    void CopyFreed(TComponent* copy);
    void CheckUnused();

    TDataSet* FDataSet = nullptr;  // owned
    int FUseCount = 0;
    QList<TComponent*> FCopies;    // watched, not owned
    Watch* FWatch;
};

// A dictionary as the repository defines it: the creator of its data set,
// the manager class and the life-time policy, each chosen by class name.
class THbDataSetDictionaryElementDef : public THbPersistent {
    HB_CLASS(THbDataSetDictionaryElementDef, THbPersistent)
public:
    THbDataSetDictionaryElementDef();
    ~THbDataSetDictionaryElementDef() override;
    QString DataSetCreatorClassName() const { return FCreator.ClassName(); }
    void SetDataSetCreatorClassName(const QString& v) { FCreator.SetClassName(v); }
    THbCustomDataSetCreator* DataSetCreator() const { return FCreator.Object(); }
    void SetDataSetCreator(const THbCustomDataSetCreator* v) { FCreator.SetObject(v); }
    QString DataSetManagerClassName() const { return FManager.ClassName(); }
    void SetDataSetManagerClassName(const QString& v) { FManager.SetClassName(v); }
    THbDictionaryDataSetManager* DataSetManager() const { return FManager.Object(); }
    void SetDataSetManager(const THbDictionaryDataSetManager* v) { FManager.SetObject(v); }
    QString LifeTimeManagerClassName() const { return FLifeTime.ClassName(); }
    void SetLifeTimeManagerClassName(const QString& v) { FLifeTime.SetClassName(v); }
    THbDictionaryLifeTimeManager* LifeTimeManager() const { return FLifeTime.Object(); }
    void SetLifeTimeManager(const THbDictionaryLifeTimeManager* v) { FLifeTime.SetObject(v); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbSelectablePart<THbCustomDataSetCreator> FCreator;
    THbSelectablePart<THbDictionaryDataSetManager> FManager;
    THbSelectablePart<THbDictionaryLifeTimeManager> FLifeTime;
};

// One loaded dictionary.
class THbDictionaryElement : public THbPersistent {
    HB_CLASS(THbDictionaryElement, THbPersistent)
public:
    // Copies of the definition's manager and policy (same classes and
    // properties); the manager takes the data set over.
    THbDictionaryElement(const THbDataSetDictionaryElementDef* def, TDataSet* dataSet, const QString& name);
    ~THbDictionaryElement() override;
    const QString& ElementName() const { return FElementName; }
    THbDictionaryDataSetManager* DataSetManager() const { return FManager; }
    THbDictionaryLifeTimeManager* LifeTimeManager() const { return FLifeTime; }
    // Raised (as the last step) when the policy lets the element go.
    std::function<void(THbDictionaryElement*, const QString&)> ElementRemoveRequest;

private:
    QString FElementName;
    THbDictionaryDataSetManager* FManager;
    THbDictionaryLifeTimeManager* FLifeTime;
};

class THbDataSetDictionaries : public TInterfacedObject, public virtual IHbDictionaries {
    HB_CLASS(THbDataSetDictionaries, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    THbDataSetDictionaries() = default;
    ~THbDataSetDictionaries() override;

    IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name) override;
    TDataSet* GetDataSetCopy(const QString& name, TComponent* owner) override;
    TDataSet* GetDataSet(const QString& name) override;
    // A data set never handed out as a shared one (a copy) is ignored.
    void ReleaseDataSet(TDataSet* dataSet) override;
    void ReleaseDataSet(const QString& name) override;

    // The loaded element of that name (any letter case); nil when none.
    THbDictionaryElement* FindElement(const QString& name) const;
    int LoadedCount() const { return int(FElements.size()); }

private:
    THbDictionaryElement* Element(const QString& name);
    void RemoveElement(THbDictionaryElement* element, const QString& name);
    void FreeRemoved();

    std::map<QString, std::unique_ptr<THbDictionaryElement>> FElements;  // by lower-case name
    QHash<TDataSet*, QString> FReverse;
    // Elements that left the maps while their own call chain still ran.
    std::vector<std::unique_ptr<THbDictionaryElement>> FGraveyard;
};

class THbDataSetDictionaryFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(THbDataSetDictionaryFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    THbDataSetDictionaryFactory(const IPtr<IHbDictionaries>& dictionaries, const QString& id)
        : FDictionaries(dictionaries), FId(id)
    {
    }
    // A copy of the dictionary owned by `owner`.
    TDataSet* CreateDataSet(TComponent* owner) override { return FDictionaries->GetDataSetCopy(FId, owner); }

private:
    IPtr<IHbDictionaries> FDictionaries;
    QString FId;
};

// The definition class (repository kind "Słowniki"), the class lists and
// their entries; the service registration makes IHbDictionaries a singleton
// of the service container.
void RegisterHbDataSetDictionariesTypes();
void UnregisterHbDataSetDictionariesTypes();
void RegisterHbDataSetDictionariesService();
