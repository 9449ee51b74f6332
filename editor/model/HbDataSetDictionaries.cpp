/*
 * Loads look-up data sets from repository definitions and hands them out either as one shared,
 * counted data set or as copies over the same rows. A request goes from the service to the element
 * of that name, which is loaded if needed, and on to its data-set manager. The way back is a chain
 * of callbacks: a manager left with neither uses nor copies calls its element, which asks the
 * life-time policy, which may have the service drop the element. That chain runs inside the very
 * objects being dropped, so the service parks them first and frees them in a later step.
 */
#include "editor/model/HbDataSetDictionaries.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbClassLists.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"

// ---------------------------------------------------------------- options

THbDataSetDictionariesOptions::THbDataSetDictionariesOptions() : FDefinitionsPath(DefaultDefinitionsPath()) {}

QString THbDataSetDictionariesOptions::DefaultDefinitionsPath()
{
    // Both parts go in through one arg call, so the percent signs of the first are not searched
    // for place markers when the second is filled in.
    return QStringLiteral("%1\\%2").arg(QStringLiteral("%Konfiguracja%"), QStringLiteral("Słowniki"));
}

void THbDataSetDictionariesOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetDictionariesOptions*>(dest)) {
        d->FDefinitionsPath = FDefinitionsPath;
        return;
    }
    THbPersistent::AssignTo(dest);
}

THbDataSetDictionariesOptions* HbDataSetDictionariesOptions()
{
    // Built on the first call and destroyed at program exit; callers share the pointer and must
    // not delete it.
    static THbDataSetDictionariesOptions options;
    return &options;
}

// ---------------------------------------------------------------- life-time policies

void THbDictionaryDataSetManager::AssignTo(TPersistent* dest) const
{
    // A manager of the same class has nothing of its own to take over.
    if (dest && dest->ClassType() == ClassType())
        return;
    THbOwnedPersistent::AssignTo(dest);
}

void THbDictionaryLifeTimeManager::AssignTo(TPersistent* dest) const
{
    // Only an exact class match counts as done here; a null target or another policy class goes to
    // the inherited method.
    if (dest && dest->ClassType() == ClassType())
        return;
    THbOwnedPersistent::AssignTo(dest);
}

// Runs the whole removal chain before it returns, so nothing here may touch the object after the
// callback.
void THbDictionaryLTM_Immediate::ElementReleaseStart()
{
    if (ElementRemove)
        ElementRemove(this);
}

// ---------------------------------------------------------------- the data-access manager

// Tells the manager of its copies' deaths.
class THbDictionaryADDataSetManager::Watch : public TComponent {
public:
    explicit Watch(THbDictionaryADDataSetManager* manager) : FManager(manager) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The copy is already being destroyed at this point, so its pointer serves only as a key
        // to look up and must not be used as a data set.
        if (operation == opRemove)
            FManager->CopyFreed(component);
    }

private:
    THbDictionaryADDataSetManager* FManager;
};

THbDictionaryADDataSetManager::THbDictionaryADDataSetManager() : FWatch(new Watch(this)) {}

// The living copies are detached first; otherwise one freed later would notify a watch that no
// longer exists. The unused callback is not raised from here.
THbDictionaryADDataSetManager::~THbDictionaryADDataSetManager()
{
    for (TComponent* c : FCopies)
        FWatch->RemoveFreeNotification(c);
    FCopies.clear();
    delete FWatch;
    delete FDataSet;
}

void THbDictionaryADDataSetManager::SetDataSet(TDataSet* dataSet)
{
    // Without this test, setting the same data set again would delete it and then keep the
    // dangling pointer.
    if (dataSet == FDataSet)
        return;
    delete FDataSet;
    FDataSet = dataSet;
}

TDataSet* THbDictionaryADDataSetManager::GetDataSet()
{
    ++FUseCount;
    return FDataSet;
}

TDataSet* THbDictionaryADDataSetManager::GetDataSetCopy(TComponent* owner)
{
    // Sharing rows works only between memory tables; any other class, and a manager without a data
    // set, ends in the cast error.
    auto* shared = dynamic_cast<TMemTable*>(FDataSet);
    if (!shared)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // GetDataSet hands the shared table out without opening it, so it may still be closed when the
    // first copy is asked for.
    shared->Open();
    auto* copy = new TMemTable(owner);
    try {
        copy->CloneCursor(shared);
        // A controller attached to the shared table is cloned for the copy. The clone loses its
        // refresh service before it is attached, so the copy does not refresh through the
        // original's service.
        if (THbCustomDataSetControler* controler = FindDataSetControler(shared)) {
            auto* clone = controler->CreateCloneAs<THbCustomDataSetControler>();
            try {
                clone->SetRefreshService(nullptr);
                clone->SetDataSet(copy);
            } catch (...) {
                delete clone;
                throw;
            }
        }
    } catch (...) {
        delete copy;
        throw;
    }
    // Entered only once nothing can fail in the setup above: a copy deleted in the handler was
    // never listed, so its death does not count as the end of a use.
    FCopies.append(copy);
    FWatch->FreeNotification(copy);
    return copy;
}

// Uses and copies are counted apart. With two uses and one copy, two releases bring the count to 0
// but raise nothing; the death of the copy then does. A surplus release leaves the count at 0, yet
// still runs the check.
void THbDictionaryADDataSetManager::ReleaseDataSet()
{
    if (FUseCount > 0)
        --FUseCount;
    CheckUnused();
}

void THbDictionaryADDataSetManager::CopyFreed(TComponent* copy)
{
    if (!FCopies.removeOne(copy))
        return;
    CheckUnused();
}

void THbDictionaryADDataSetManager::CheckUnused()
{
    // The handler may free this manager: nothing may follow it.
    if (FUseCount == 0 && FCopies.isEmpty() && OnDataSetUnused)
        OnDataSetUnused(this);
}

// ---------------------------------------------------------------- definitions and elements

THbDataSetDictionaryElementDef::THbDataSetDictionaryElementDef()
    : FLifeTime([this](TClass cls) {
          // The policy is created with this definition as its owner. The unchecked cast relies on
          // the class being a life-time manager.
          return static_cast<THbDictionaryLifeTimeManager*>(THbOwnedPersistent::Create(cls, this));
      })
{
}

THbDataSetDictionaryElementDef::~THbDataSetDictionaryElementDef() = default;

void THbDataSetDictionaryElementDef::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetDictionaryElementDef*>(dest)) {
        d->FCreator.SetObject(FCreator.Object());
        d->FManager.SetObject(FManager.Object());
        d->FLifeTime.SetObject(FLifeTime.Object());
        return;
    }
    THbPersistent::AssignTo(dest);
}

namespace {

template <class T>
T* CopyOf(const T* source)
{
    if (!source)
        return nullptr;
    return static_cast<T*>(source->CreateClone());
}

}  // namespace

// Owns the data set from the call on: when the definition has no manager or a clone fails, the
// data set is freed here and the caller must not free it again. A definition without a policy gets
// the one that keeps the dictionary until the program ends.
THbDictionaryElement::THbDictionaryElement(const THbDataSetDictionaryElementDef* def, TDataSet* dataSet,
                                           const QString& name)
    : FElementName(name), FManager(nullptr), FLifeTime(nullptr)
{
    try {
        if (!def->DataSetManager())
            throw Exception(QStringLiteral("Słownik %1 nie ma managera zbioru danych").arg(name));
        FManager = CopyOf(def->DataSetManager());
        if (def->LifeTimeManager())
            FLifeTime = CopyOf(def->LifeTimeManager());
        else
            FLifeTime = new THbDictionaryLTM_WithApplication;
    } catch (...) {
        delete FManager;
        delete dataSet;
        throw;
    }
    FManager->SetDataSet(dataSet);
    // Both handlers capture this element, so they are valid only while it lives; it owns the two
    // objects that hold them.
    FManager->OnDataSetUnused = [this](THbDictionaryDataSetManager*) { FLifeTime->ElementReleaseStart(); };
    FLifeTime->ElementRemove = [this](THbDictionaryLifeTimeManager*) {
        if (ElementRemoveRequest)
            ElementRemoveRequest(this, FElementName);
    };
}

THbDictionaryElement::~THbDictionaryElement()
{
    delete FLifeTime;
    delete FManager;
}

// ---------------------------------------------------------------- the service

THbDataSetDictionaries::~THbDataSetDictionaries()
{
    // The elements go without asking their policies.
    for (auto& [name, element] : FElements) {
        // Cuts both links of the callback chain, so that no element can call RemoveElement while
        // the map is being cleared.
        element->ElementRemoveRequest = nullptr;
        element->DataSetManager()->OnDataSetUnused = nullptr;
    }
    FReverse.clear();
    FElements.clear();
    FGraveyard.clear();
}

THbDictionaryElement* THbDataSetDictionaries::FindElement(const QString& name) const
{
    const auto it = FElements.find(name.toLower());
    return it == FElements.end() ? nullptr : it->second.get();
}

// Finds or loads an element. For the name "Kraje" the key is "kraje", while the repository path
// ends in "\Kraje" with the caller's letter case. The element enters the maps only when it is
// complete, so a failed load leaves nothing behind and the next request tries again.
THbDictionaryElement* THbDataSetDictionaries::Element(const QString& name)
{
    const QString key = name.toLower();
    THbDictionaryElement* element = FindElement(key);
    if (!element) {
        const QString path = HbDataSetDictionariesOptions()->DefinitionsPath() + u'\\' + name;
        std::unique_ptr<TObject> object(
            HbObjectRepositoryIntf()->GetObjectClone(path, THbDataSetDictionaryElementDef::StaticClass()));
        auto* def = dynamic_cast<THbDataSetDictionaryElementDef*>(object.get());
        if (!def)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        if (!def->DataSetCreator())
            throw Exception(QStringLiteral("Słownik %1 nie ma kreatora zbioru danych").arg(name));
        // Created without an owner, because the element's manager will delete it.
        TDataSet* dataSet = def->DataSetCreator()->CreateDataSet(nullptr);
        auto made = std::make_unique<THbDictionaryElement>(def, dataSet, name);
        element = made.get();
        element->ElementRemoveRequest = [this](THbDictionaryElement* e, const QString& n) { RemoveElement(e, n); };
        FElements.emplace(key, std::move(made));
        if (TDataSet* shared = element->DataSetManager()->SharedDataSet())
            FReverse.insert(shared, key);
    }
    // Tells the policy that the element is wanted again; a policy that delays removal would have
    // to stop its countdown here.
    element->LifeTimeManager()->ElementReleaseStop();
    return element;
}

// The pointer is compared as well as the name, so a late request from a dropped element cannot
// remove a newer one loaded under the same name.
void THbDataSetDictionaries::RemoveElement(THbDictionaryElement* element, const QString& name)
{
    const QString key = name.toLower();
    const auto it = FElements.find(key);
    if (it == FElements.end() || it->second.get() != element)
        return;
    if (TDataSet* shared = element->DataSetManager()->SharedDataSet())
        FReverse.remove(shared);
    // The call chain that got here still runs in the element's objects: it
    // leaves the maps now and is freed once that chain has returned.
    FGraveyard.push_back(std::move(it->second));
    // The slot holds an empty pointer after the move, so erasing it does not free the element.
    FElements.erase(it);
}

// May run only when no callback of a parked element is still on the stack, hence at the start or
// end of the service's public calls.
void THbDataSetDictionaries::FreeRemoved()
{
    FGraveyard.clear();
}

TDataSet* THbDataSetDictionaries::GetDataSet(const QString& name)
{
    FreeRemoved();
    return Element(name)->DataSetManager()->GetDataSet();
}

// A copy is tracked by its life, not by the use count: the caller ends it by freeing it, not
// through ReleaseDataSet.
TDataSet* THbDataSetDictionaries::GetDataSetCopy(const QString& name, TComponent* owner)
{
    FreeRemoved();
    return Element(name)->DataSetManager()->GetDataSetCopy(owner);
}

void THbDataSetDictionaries::ReleaseDataSet(const QString& name)
{
    FreeRemoved();
    if (THbDictionaryElement* element = FindElement(name))
        element->DataSetManager()->ReleaseDataSet();
    // The release above may have parked the element; its callbacks have returned by now, so it can
    // be freed at once.
    FreeRemoved();
}

void THbDataSetDictionaries::ReleaseDataSet(TDataSet* dataSet)
{
    const auto it = FReverse.constFind(dataSet);
    if (it == FReverse.constEnd())
        return;
    // Taken as a copy, because the release can remove this very entry from the reverse map and
    // leave the iterator invalid.
    const QString name = it.value();
    ReleaseDataSet(name);
}

IPtr<IHbDataSetFactory> THbDataSetDictionaries::AsDataSetFactory(const QString& name)
{
    // Nothing is loaded yet: the factory keeps the service and the name, and the dictionary is
    // looked up at each CreateDataSet.
    return IPtr<IHbDataSetFactory>(new THbDataSetDictionaryFactory(IPtr<IHbDictionaries>(this), name));
}

// ---------------------------------------------------------------- registration

void RegisterHbDataSetDictionariesTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using O = THbDataSetDictionariesOptions;
    // The path is stored only when it differs from the default by more than letter case.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("DefinitionsPath"), &O::DefinitionsPath, &O::SetDefinitionsPath)
        .StoredIf([](const O* o) {
            return o->DefinitionsPath().compare(O::DefaultDefinitionsPath(), Qt::CaseInsensitive) != 0;
        });
    using D = THbDataSetDictionaryElementDef;
    ClassRegistrar<D>()
        .Property<QString>(QStringLiteral("DataSetCreatorClassName"), &D::DataSetCreatorClassName,
                           &D::SetDataSetCreatorClassName)
        .Property<THbCustomDataSetCreator*>(QStringLiteral("DataSetCreator"), &D::DataSetCreator, &D::SetDataSetCreator)
        .Property<QString>(QStringLiteral("DataSetManagerClassName"), &D::DataSetManagerClassName,
                           &D::SetDataSetManagerClassName)
        .Property<THbDictionaryDataSetManager*>(QStringLiteral("DataSetManager"), &D::DataSetManager,
                                                &D::SetDataSetManager)
        .Property<QString>(QStringLiteral("LifeTimeManagerClassName"), &D::LifeTimeManagerClassName,
                           &D::SetLifeTimeManagerClassName)
        .Property<THbDictionaryLifeTimeManager*>(QStringLiteral("LifeTimeManager"), &D::LifeTimeManager,
                                                 &D::SetLifeTimeManager);
    ClassRegistrar<THbDictionaryLTM_Immediate>();
    ClassRegistrar<THbDictionaryLTM_WithApplication>();
    ClassRegistrar<THbDictionaryADDataSetManager>();
    // The two lists are set up before classes are entered in them.
    RegisterClassList(HB_DICTIONARY_DATASET_MANAGERS_ID);
    RegisterClassList(HB_DICTIONARY_LIFE_TIME_MANAGERS_ID);
    RegisterSelectedClass(HB_DICTIONARY_LIFE_TIME_MANAGERS_ID, THbDictionaryLTM_Immediate::StaticClass(),
                          QStringLiteral("Usuń natychmiast"));
    RegisterSelectedClass(HB_DICTIONARY_LIFE_TIME_MANAGERS_ID, THbDictionaryLTM_WithApplication::StaticClass(),
                          QStringLiteral("Usuń po zamknięciu aplikacji"));
    RegisterSelectedClass(HB_DICTIONARY_DATASET_MANAGERS_ID, THbDictionaryADDataSetManager::StaticClass(),
                          QStringLiteral("Manager TADDataSet"));
    RegisterKind(HbDictionariesKind, HbDictionariesKind);
    RegisterKindClass(HbDictionariesKind, D::StaticClass(), QStringLiteral("Definicja słownika DataSet"));
}

void UnregisterHbDataSetDictionariesTypes()
{
    // Undone in reverse order: the class leaves the kind before the kind itself goes.
    UnregisterKindClass(HbDictionariesKind, THbDataSetDictionaryElementDef::StaticClass(), false);
    UnregisterKind(HbDictionariesKind);
    UnregisterClassList(HB_DICTIONARY_LIFE_TIME_MANAGERS_ID);
    UnregisterClassList(HB_DICTIONARY_DATASET_MANAGERS_ID);
}

void RegisterHbDataSetDictionariesService()
{
    // A singleton, since the use counts and loaded elements make sense only when every caller
    // reaches the same instance.
    GlobalContainer().RegisterType<IHbDictionaries, THbDataSetDictionaries>().AsSingleton();
}
