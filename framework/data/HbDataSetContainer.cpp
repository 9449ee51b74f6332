/*
 * Keeps data sets under case-insensitive names and builds such containers from a configurable list
 * of steps. The internal container pairs a list of items, which only reference data sets, with an
 * owner component that frees the data sets it owns. Each item has a watch component that clears
 * its reference when the data set is destroyed elsewhere. THbDataSetContainer wraps the container
 * as a component and ends the life of the owned data sets with its own. On the building side,
 * CreateContainer makes that component and passes its interface to BuildContainer, while the build
 * collection runs its active builders in order.
 */
#include "framework/data/HbDataSetContainer.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"

// ---------------------------------------------------------------- items

// Tells its item when the data set is freed.
class THbDataSetItem::Watch : public TComponent {
    HB_CLASS(Watch, TComponent)
public:
    explicit Watch(THbDataSetItem* item = nullptr) : FItem(item) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The field is cleared directly because SetDataSet would call RemoveFreeNotification on a
        // data set that is already being destroyed.
        if (operation == opRemove && FItem && component == FItem->FDataSet)
            FItem->FDataSet = nullptr;
    }

private:
    THbDataSetItem* FItem;
};

THbDataSetItem::THbDataSetItem() : FWatch(new Watch(this)) {}

THbDataSetItem::~THbDataSetItem() { delete FWatch; }

// The item never frees the data set it lets go of; it only moves its watch from the old one to the
// new.
void THbDataSetItem::SetDataSet(TDataSet* v)
{
    if (v == FDataSet)
        return;
    if (FDataSet)
        FWatch->RemoveFreeNotification(FDataSet);
    FDataSet = v;
    if (v)
        FWatch->FreeNotification(v);
}

void THbDataSetItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetItem*>(dest)) {
        // Both items then refer to the same data set, and going through SetDataSet gives the copy
        // its own watch on it.
        d->SetDataSet(FDataSet);
        d->FDataSetName = FDataSetName;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// The first match wins and -1 means none. Add, Update, Remove and the lookups by name all rely on
// this comparison, so with "Orders" present Add refuses "ORDERS".
int THbDataSetItemColl::IndexByName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->DataSetName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------- container

namespace {
const QString EmptyNameText = QStringLiteral("Nazwa elementu jest pusta.");
const QString DuplicateText = QStringLiteral("W kontenerze znajduje się już element o nazwie: %s");
const QString NotFoundText = QStringLiteral("Nie znaleziono zbioru danych: %s");
} // namespace

THbDataSetContainerInternal::THbDataSetContainerOwner::~THbDataSetContainerOwner()
{
    // Cleared before the data sets are destroyed, so an interface query arriving here meanwhile is
    // no longer forwarded to the container.
    FContainer = nullptr;
    DestroyComponents();
}

HRESULT THbDataSetContainerInternal::THbDataSetContainerOwner::QueryInterface(const TGUID& iid, void** obj)
{
    // Lets code that holds only the owner component reach the container, for as long as the back
    // pointer is set.
    if (FContainer && (iid == IHbDataSetContainer::IID || iid == IHbContainer<TDataSet>::IID))
        return FContainer->QueryInterface(iid, obj);
    return QueryInterfaceOf(this, iid, obj);
}

THbDataSetContainerInternal::THbDataSetContainerInternal()
    : FDataSets(new THbDataSetItemColl(this)), FDataSetsOwner(new THbDataSetContainerOwner(this))
{
}

// Items and their watches go before the data sets, so no item is left to be told of their
// destruction.
THbDataSetContainerInternal::~THbDataSetContainerInternal()
{
    delete FDataSets;
    FreeDataSetsOwner();
}

void THbDataSetContainerInternal::FreeDataSetsOwner()
{
    if (FDataSetsOwner) {
        FDataSetsOwner->FContainer = nullptr;
        // The field becomes null before the delete runs, so a second call does nothing. That
        // matters because the component's destructor calls this first and the container's own
        // destructor calls it again.
        delete std::exchange(FDataSetsOwner, nullptr);
    }
}

THbDataSetItem* THbDataSetContainerInternal::Item(int index) const
{
    // With three items, indexes 0 to 2 pass while -1 and 3 raise EListError.
    if (index < 0 || index >= FDataSets->Count())
        throw EListError(QStringLiteral("List index out of bounds (%d)"), {index});
    return FDataSets->GetItems(index);
}

TDataSet* THbDataSetContainerInternal::GetItems(int index) { return Item(index)->DataSet(); }

QString THbDataSetContainerInternal::GetNames(int index) { return Item(index)->DataSetName(); }

void THbDataSetContainerInternal::SetItems(int index, TDataSet* item) { Item(index)->SetDataSet(item); }

void THbDataSetContainerInternal::SetNames(int index, const QString& name) { Item(index)->SetDataSetName(name); }

// Both checks come before the item is created, so a refused name leaves the list unchanged.
void THbDataSetContainerInternal::Add(const QString& name, TDataSet* item)
{
    if (name.isEmpty())
        throw EDataSetContainerException(EmptyNameText);
    if (FDataSets->IndexByName(name) >= 0)
        throw EDataSetContainerException(DuplicateText, {name});
    THbDataSetItem* it = FDataSets->Add();
    it->SetDataSetName(name);
    it->SetDataSet(item);
}

void THbDataSetContainerInternal::AddOrUpdate(const QString& name, TDataSet* item)
{
    if (name.isEmpty())
        throw EDataSetContainerException(EmptyNameText);
    int i = FDataSets->IndexByName(name);
    // Replacing changes only the reference; the previous data set is not freed here.
    if (i >= 0)
        FDataSets->GetItems(i)->SetDataSet(item);
    else
        Add(name, item);
}

void THbDataSetContainerInternal::Update(const QString& name, TDataSet* item)
{
    int i = FDataSets->IndexByName(name);
    if (i < 0)
        throw EDataSetNotFound(NotFoundText, {name});
    FDataSets->GetItems(i)->SetDataSet(item);
}

void THbDataSetContainerInternal::Delete(int index)
{
    THbDataSetItem* it = Item(index);
    TDataSet* ds = it->DataSet();
    // Only a data set still owned by the container's owner component is freed; one with another
    // owner just loses its entry. The reference is dropped first so that the item never points at
    // a destroyed object.
    if (ds && FDataSetsOwner && ds->Owner() == FDataSetsOwner) {
        it->SetDataSet(nullptr);
        delete ds;
    }
    FDataSets->Delete(index);
}

// Null means either that the name is unknown or that its entry has no data set, for example after
// it was freed elsewhere. GetByName raises EDataSetNotFound in both cases.
TDataSet* THbDataSetContainerInternal::FindByName(const QString& name)
{
    int i = FDataSets->IndexByName(name);
    return i < 0 ? nullptr : FDataSets->GetItems(i)->DataSet();
}

TDataSet* THbDataSetContainerInternal::GetByName(const QString& name)
{
    TDataSet* ds = FindByName(name);
    if (!ds)
        throw EDataSetNotFound(NotFoundText, {name});
    return ds;
}

void THbDataSetContainerInternal::Remove(const QString& name)
{
    // Searches by index rather than through FindByName, so an entry whose data set is already gone
    // can still be removed.
    int i = FDataSets->IndexByName(name);
    if (i < 0)
        throw EDataSetNotFound(NotFoundText, {name});
    Delete(i);
}

IPtr<IHbDataSetFactory> THbDataSetContainerInternal::AsDataSetFactory(const QString& name, bool allowChangeOwner)
{
    // The name is not checked here; the factory looks it up at each CreateDataSet call, so the
    // data set may be added later.
    return IPtr<IHbDataSetFactory>(new THbContainerDataSetFactory(IPtr<IHbDataSetContainer>(this), name, allowChangeOwner));
}

// ---------------------------------------------------------------- component

THbDataSetContainer::THbDataSetContainer(TComponent* owner)
    : TComponent(owner), FDataSetContainer(new THbDataSetContainerInternal)
{
    // the component holds its container for its whole life
    FDataSetContainerIntf = IPtr<IHbDataSetContainer>(FDataSetContainer);
}

THbDataSetContainer::~THbDataSetContainer()
{
    // the owned data sets go with the component, even while others still
    // hold the container's interface
    FDataSetContainer->FreeDataSetsOwner();
    // This may drop the last reference and destroy the container, so the raw pointer must not be
    // used afterwards. If others still hold it, the entries of the freed data sets remain with
    // null references.
    FDataSetContainerIntf.reset();
}

HRESULT THbDataSetContainer::QueryInterface(const TGUID& iid, void** obj)
{
    if (FDataSetContainerIntf && (iid == IHbDataSetContainer::IID || iid == IHbContainer<TDataSet>::IID))
        return FDataSetContainerIntf->QueryInterface(iid, obj);
    return QueryInterfaceOf(this, iid, obj);
}

TDataSet* THbContainerDataSetFactory::CreateDataSet(TComponent* owner)
{
    // Nothing new is created: repeated calls return the container's current data set. Once
    // ownership has moved to the caller's component, the entry stays but Delete no longer frees
    // the data set.
    TDataSet* ds = FContainer->GetByName(FName);
    if (FAllowChangeOwner && owner && ds->Owner() != owner)
        ds->ChangeOwner(owner);
    return ds;
}

// ---------------------------------------------------------------- builders

QString THbDataSetBuildItem::DisplayName() const
{
    // The builder's own description takes precedence over the item's Description, which shows only
    // when there is no builder or its text is empty.
    if (FBuilder.Object()) {
        QString d = FBuilder.Object()->GetDescription();
        if (!d.isEmpty())
            return d;
    }
    return FDescription.isEmpty() ? TCollectionItem::DisplayName() : FDescription;
}

void THbDataSetBuildItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetBuildItem*>(dest)) {
        d->FActive = FActive;
        d->FDescription = FDescription;
        d->FBuilder.SetObject(FBuilder.Object());
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// Order matters: a later builder finds what earlier ones stored and may replace it under the same
// name. An exception from a builder stops the remaining steps.
void THbDataSetBuildColl::Build(const IPtr<IHbDataSetContainer>& container)
{
    for (int i = 0; i < Count(); ++i) {
        THbDataSetBuildItem* it = GetItems(i);
        if (it->Active() && it->Builder())
            it->Builder()->Build(container);
    }
}

void THbDataSetContainerFactoryBase::CreateContainer(TComponent* owner, IPtr<IHbDataSetContainer>& container)
{
    // The caller's pointer is set only after BuildContainer succeeds, so on failure it stays null
    // and the component is deleted together with the data sets it had gathered.
    container.reset();
    auto* component = new THbDataSetContainer(owner);
    try {
        IPtr<IHbDataSetContainer> made = component->Container();
        BuildContainer(made);
        container = made;
    } catch (...) {
        delete component;
        throw;
    }
}

THbDataSetContainerFactory::THbDataSetContainerFactory() : FBuildColl(new THbDataSetBuildColl(this)) {}

THbDataSetContainerFactory::~THbDataSetContainerFactory() { delete FBuildColl; }

void THbDataSetContainerFactory::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetContainerFactory*>(dest)) {
        // Copies into the target's existing collection, since each factory deletes its own in its
        // destructor.
        d->FBuildColl->Assign(FBuildColl);
        return;
    }
    THbDataSetContainerFactoryBase::AssignTo(dest);
}

void RegisterHbDataSetContainerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbDataSetItem>(false)
        .Property<QString>(QStringLiteral("DataSetName"), &THbDataSetItem::DataSetName, &THbDataSetItem::SetDataSetName);
    ClassRegistrar<THbDataSetBuildItem>(false)
        .Property<bool>(QStringLiteral("Active"), &THbDataSetBuildItem::Active, &THbDataSetBuildItem::SetActive)
        .Default(Variant(true))
        .Property<QString>(QStringLiteral("BuilderClassName"), &THbDataSetBuildItem::BuilderClassName,
                           &THbDataSetBuildItem::SetBuilderClassName)
        .Property<THbCustomDataSetBuilder*>(QStringLiteral("Builder"), &THbDataSetBuildItem::Builder,
                                            &THbDataSetBuildItem::SetBuilder)
        .Property<QString>(QStringLiteral("Description"), &THbDataSetBuildItem::Description,
                           &THbDataSetBuildItem::SetDescription);
    ClassRegistrar<THbDataSetBuildColl>(false);
    ClassRegistrar<THbDataSetContainerFactory>().Property<THbDataSetBuildColl*>(
        QStringLiteral("BuildColl"), &THbDataSetContainerFactory::BuildColl, &THbDataSetContainerFactory::SetBuildColl);
    RegisterClassList(HbDataSetBuilderClassList);
    // The repository is optional, but it must be available at the first call for the factory to be
    // listed there, because later calls return at the check above.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        r->RegisterKindClass(QStringLiteral("Zbiory danych"), THbDataSetContainerFactory::StaticClass(),
                             QStringLiteral("Fabryka kontenerów zbiorów danych"));
}
