/*
 * Builds and passes around groups of named data sets, with the container interface as the meeting
 * point between the side that fills a group and the side that reads it. On the filling side, a
 * factory creates a container component and runs a collection of build items over it; an active
 * item with a builder lets that builder put its data sets into the container. On the reading side,
 * callers look data sets up by index or name, or wrap one name as a data set factory. Items and
 * owner component are separate parts of a container, so an entry can be removed without touching
 * who owns the data set.
 */
#pragma once
// Named data sets: a container keeps data sets under names (compared without
// regard to case), so a group of related data sets can be built once and
// handed around as one interface. Data sets created with the container's
// owner component (GetDataSetOwner) belong to the container and die with it;
// other data sets are only referenced and drop out of their item when freed.

#include "framework/HbClasses.h"
#include "framework/data/HbDBUtils.h"

// The not-found error derives from the container error, so a handler for
// EDataSetContainerException catches both. Put a handler for EDataSetNotFound first where the two
// cases differ.
HB_DECLARE_EXCEPTION(EDataSetContainerException, Exception)
HB_DECLARE_EXCEPTION(EDataSetNotFound, EDataSetContainerException)

inline const QString HbDataSetBuilderClassList = QStringLiteral("HbDataSetBuilderClassList");

// One name and data set pair. The data set is a plain pointer without ownership; the nested Watch
// is a friend so that it can reach this pointer when the data set goes away.
class THbDataSetItem : public TCollectionItem {
    HB_CLASS(THbDataSetItem, TCollectionItem)
public:
    THbDataSetItem();
    ~THbDataSetItem() override;
    const QString& DataSetName() const { return FDataSetName; }
    // The name is stored as given, with no check for duplicates; code that needs unique names has
    // to ask IndexByName of the collection first.
    void SetDataSetName(const QString& v) { FDataSetName = v; }
    TDataSet* DataSet() const { return FDataSet; }
    // Not freeing the data set held before.
    void SetDataSet(TDataSet* v);
    QString DisplayName() const override { return FDataSetName.isEmpty() ? TCollectionItem::DisplayName() : FDataSetName; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    class Watch;
    friend class Watch;
    QString FDataSetName;
    // Null until SetDataSet is called, and null again once the data set has been freed, so readers
    // of DataSet() must allow for an item without one.
    TDataSet* FDataSet = nullptr;
    // Has no initial value here, so the constructor must set it before SetDataSet can use it.
    Watch* FWatch;
};

class THbDataSetItemColl : public THbCollectionGeneric<THbDataSetItem> {
    HB_CLASS(THbDataSetItemColl, THbCollectionGeneric<THbDataSetItem>)
public:
    using THbCollectionGeneric<THbDataSetItem>::THbCollectionGeneric;
    // Case-insensitive; -1 when none.
    int IndexByName(const QString& name) const;
};

class THbDataSetContainerInternal : public THbInterfacedPersistent, public virtual IHbDataSetContainer {
    HB_CLASS(THbDataSetContainerInternal, THbInterfacedPersistent)
public:
    // The component that owns the container's data sets and answers for the container.
    class THbDataSetContainerOwner : public TComponent, public virtual IInterface {
        HB_CLASS(THbDataSetContainerOwner, TComponent)
    public:
        // The container may be null, so callers of Container() have to allow for that.
        explicit THbDataSetContainerOwner(THbDataSetContainerInternal* container = nullptr) : FContainer(container) {}
        ~THbDataSetContainerOwner() override;
        HRESULT QueryInterface(const TGUID& iid, void** obj) override;
        // Returning -1 without counting means that interface references neither keep this
        // component alive nor free it; its lifetime is decided by whoever deletes it.
        int32_t _AddRef() override { return -1; }
        int32_t _Release() override { return -1; }
        THbDataSetContainerInternal* Container() const { return FContainer; }

    private:
        friend class THbDataSetContainerInternal;
        THbDataSetContainerInternal* FContainer;
    };

    THbDataSetContainerInternal();
    // Frees the items, then the owner component with the data sets it owns.
    ~THbDataSetContainerInternal() override;
    // Both bases bring the three interface methods. Forwarding them to the persistent base leaves
    // one implementation for the class, so references taken through either base are counted in the
    // same place.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    THbDataSetItemColl* DataSets() const { return FDataSets; }
    // Assigns into the existing collection: the FDataSets pointer stays the same and the caller
    // keeps v.
    void SetDataSets(const THbDataSetItemColl* v) { FDataSets->Assign(v); }
    TComponent* DataSetsOwner() const { return FDataSetsOwner; }
    // Frees the owner component (and the data sets it owns) now.
    void FreeDataSetsOwner();

    // Counts items, not data sets, so an item whose data set is null is included.
    int GetCount() override { return FDataSets->Count(); }
    TDataSet* GetItems(int index) override;
    QString GetNames(int index) override;
    void SetItems(int index, TDataSet* item) override;
    void SetNames(int index, const QString& name) override;
    void Add(const QString& name, TDataSet* item) override;
    void AddOrUpdate(const QString& name, TDataSet* item) override;
    // Empties the item collection and leaves FDataSetsOwner in place, so GetDataSetOwner returns
    // the same component afterwards.
    void Clear() override { FDataSets->Clear(); }
    void Delete(int index) override;
    TDataSet* FindByName(const QString& name) override;
    TDataSet* GetByName(const QString& name) override;
    void Remove(const QString& name) override;
    void Update(const QString& name, TDataSet* item) override;
    TComponent* GetDataSetOwner() override { return FDataSetsOwner; }
    IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name, bool allowChangeOwner) override;

private:
    THbDataSetItem* Item(int index) const;
    // Must be created by the constructor: GetCount, Clear and SetDataSets use it without a null
    // check.
    THbDataSetItemColl* FDataSets;
    THbDataSetContainerOwner* FDataSetsOwner;
};

// A component carrying a container (its owner keeps it alive).
class THbDataSetContainer : public TComponent, public virtual IInterface {
    HB_CLASS(THbDataSetContainer, TComponent)
public:
    explicit THbDataSetContainer(TComponent* owner = nullptr);
    ~THbDataSetContainer() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IHbDataSetContainer> Container() const { return FDataSetContainerIntf; }

private:
    // Direct access to the class behind the interface. This raw pointer holds no reference; the
    // counted one is FDataSetContainerIntf below.
    THbDataSetContainerInternal* FDataSetContainer;
    IPtr<IHbDataSetContainer> FDataSetContainerIntf;
};

// The constructor only stores its arguments, so the name need not be in the container until
// CreateDataSet asks for it.
class THbContainerDataSetFactory : public TInterfacedObject, public virtual IHbDataSetFactory {
    HB_CLASS(THbContainerDataSetFactory, TInterfacedObject)
public:
    THbContainerDataSetFactory(const IPtr<IHbDataSetContainer>& container, const QString& name, bool allowChangeOwner)
        : FAllowChangeOwner(allowChangeOwner), FContainer(container), FName(name)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The container's data set of that name (the same one every time); with
    // AllowChangeOwner the given owner takes it over.
    TDataSet* CreateDataSet(TComponent* owner) override;
    bool AllowChangeOwner() const { return FAllowChangeOwner; }
    const IPtr<IHbDataSetContainer>& Container() const { return FContainer; }
    const QString& Name() const { return FName; }

private:
    bool FAllowChangeOwner;
    IPtr<IHbDataSetContainer> FContainer;
    QString FName;
};

// One step in filling a container. A concrete builder has to implement Build; the description is
// optional and empty by default.
class THbCustomDataSetBuilder : public THbPersistent {
    HB_CLASS(THbCustomDataSetBuilder, THbPersistent)
public:
    const QString& DataSetName() const { return FDataSetName; }
    void SetDataSetName(const QString& v) { FDataSetName = v; }
    virtual QString GetDescription() const { return QString(); }
    virtual void Build(const IPtr<IHbDataSetContainer>& container) = 0;

protected:
    QString FDataSetName;
};
using THbDataSetBuilderClass = TClass;

// Holds a builder with a switch, so a step can be turned off through Active without losing its
// settings. Class name, class and object are read from the one FBuilder part and are not separate
// state here.
class THbDataSetBuildItem : public TCollectionItem {
    HB_CLASS(THbDataSetBuildItem, TCollectionItem)
public:
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    QString BuilderClassName() const { return FBuilder.ClassName(); }
    void SetBuilderClassName(const QString& v) { FBuilder.SetClassName(v); }
    TClass BuilderClass() const { return FBuilder.Class(); }
    void SetBuilderClass(TClass v) { FBuilder.SetClass(v); }
    THbCustomDataSetBuilder* Builder() const { return FBuilder.Object(); }
    void SetBuilder(const THbCustomDataSetBuilder* v) { FBuilder.SetObject(v); }
    void SetBuilderRef(THbCustomDataSetBuilder* v) { FBuilder.SetRef(v); }
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FDescription;
    THbSelectablePart<THbCustomDataSetBuilder> FBuilder;
};

class THbDataSetBuildColl : public THbCollectionGeneric<THbDataSetBuildItem> {
    HB_CLASS(THbDataSetBuildColl, THbCollectionGeneric<THbDataSetBuildItem>)
public:
    using THbCollectionGeneric<THbDataSetBuildItem>::THbCollectionGeneric;
    // Every active item with a builder, in order.
    void Build(const IPtr<IHbDataSetContainer>& container);
};

// Supplies the creation of the container and leaves its filling to BuildContainer, which a derived
// factory has to implement.
class THbDataSetContainerFactoryBase : public THbInterfacedPersistent, public virtual IHbDataSetContainerFactory {
    HB_CLASS(THbDataSetContainerFactoryBase, THbInterfacedPersistent)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }
    // A new THbDataSetContainer component owned by owner, built; freed again
    // when building fails.
    void CreateContainer(TComponent* owner, IPtr<IHbDataSetContainer>& container) override;
};

// A factory whose content is data: what gets built depends on the items in FBuildColl, not on a
// further subclass.
class THbDataSetContainerFactory : public THbDataSetContainerFactoryBase {
    HB_CLASS(THbDataSetContainerFactory, THbDataSetContainerFactoryBase)
public:
    THbDataSetContainerFactory();
    ~THbDataSetContainerFactory() override;
    THbDataSetBuildColl* BuildColl() const { return FBuildColl; }
    void SetBuildColl(const THbDataSetBuildColl* v) { FBuildColl->Assign(v); }
    // Can also be called with an existing container, since it creates no component itself.
    void BuildContainer(const IPtr<IHbDataSetContainer>& container) override { FBuildColl->Build(container); }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetBuildColl* FBuildColl;
};

void RegisterHbDataSetContainerTypes();
