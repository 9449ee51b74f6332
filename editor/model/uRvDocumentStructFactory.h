#pragma once
// The structure factory (an empty documents list of a kind with the kind's
// layout loaded from its structure file), the field-name map, and the
// look-up of the document kind an object in a settings tree belongs to.
//
// Ownership: CreateStruct hands the new list to the caller; the list owns
// its layout. The catalogue is the options repository's.

#include "editor/model/uRvDocumentsList.h"
#include "framework/HbBoundObject.h"
#include "platform/rtti/Classes.h"
#include <functional>

HB_DECLARE_EXCEPTION(EPoleNieZnalezione, HbException)

// Makes the empty documents list of a kind, its layout loaded; the caller
// owns the list.
struct IRvDocumentStructFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentStructFactory)
    virtual std::unique_ptr<TAbstractDocumentsList> CreateStruct(const QString& ADocumentId) = 0;
};

class TRvDocumentStructFactoryBase : public TInterfacedObject, public virtual IRvDocumentStructFactory {
    HB_CLASS(TRvDocumentStructFactoryBase, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    std::unique_ptr<TAbstractDocumentsList> CreateStruct(const QString& ADocumentId) override;
    // The kind's catalogue item from the catalogue the options repository
    // keeps at "\Aplikacja\Dokumenty\Lista", and a new owned layout read from
    // its structure file (path macros resolved). Raises EItemNotFound for a
    // kind the catalogue lacks and the file system's error for a missing
    // structure file; the list is left without a layout then.
    virtual void PrepareStruct(TAbstractDocumentsList& AList);

protected:
    virtual std::unique_ptr<TAbstractDocumentsList> NewList() const = 0;
};

class TRvDocumentStructFactory : public TRvDocumentStructFactoryBase {
    HB_CLASS(TRvDocumentStructFactory, TRvDocumentStructFactoryBase)
protected:
    std::unique_ptr<TAbstractDocumentsList> NewList() const override { return std::make_unique<TDocumentsList>(); }
};

// ---------------------------------------------------------------- field-name map

class TRvPoleInfoItem : public TCollectionItem {
    HB_CLASS(TRvPoleInfoItem, TCollectionItem)
public:
    QString Nazwa() const { return FNazwa; }
    // Marks the item changed (the collection drops its cache).
    void SetNazwa(const QString& AValue);
    int32_t PoleId = 0;
    // "name => id", or the default when the name is empty.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FNazwa;
};

class TRvPolaInfoColl : public THbCollectionGeneric<TRvPoleInfoItem> {
    HB_CLASS(TRvPolaInfoColl, THbCollectionGeneric<TRvPoleInfoItem>)
public:
    using THbCollectionGeneric<TRvPoleInfoItem>::THbCollectionGeneric;
    TRvPoleInfoItem* Items(int AIndex) const { return GetItems(AIndex); }
    // Raise EPoleNieZnalezione when absent.
    int IdByName(const QString& AName) const;
    QString NameById(int AId) const;
    void CachePrepare() const;
    void CacheUnPrepare() const { FCache.reset(); }

protected:
    // Any added, removed or changed item drops the cache.
    void Update(TCollectionItem* AItem) override;
    void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;

private:
    mutable std::unique_ptr<QHash<QString, TRvPoleInfoItem*>> FCache;
};

class TRvPolaInfo : public THbPersistent {
    HB_CLASS(TRvPolaInfo, THbPersistent)
public:
    TRvPolaInfo();
    ~TRvPolaInfo() override;
    TRvPolaInfoColl& PolaInfo() const { return *FPolaInfo; }
    TRvPolaInfoColl* GetPolaInfo() const { return FPolaInfo; }
    void SetPolaInfo(TRvPolaInfoColl* AValue) { FPolaInfo->Assign(AValue); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvPolaInfoColl* FPolaInfo;
};

// ---------------------------------------------------------------- document-id look-up

// An object that knows the document kind it serves.
struct IDocumentId : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentId)
    virtual QString GetDocId() = 0;
};

// Walks from the object's owner upwards (a collection item's owner is its
// collection): the first owner that knows a non-empty kind, or an options
// node whose name is a kind with a
// "\Aplikacja\Dokumenty\Ustawienia\<name>\Struktura" entry in the repository.
// No reference is taken on the owners.
bool FindDocumentId(const TPersistent* APersistent, QString& ADocId);

class TDocumentIdFromOwnerImplementor : public TInterfacedObject, public virtual IDocumentId {
    HB_CLASS(TDocumentIdFromOwnerImplementor, TInterfacedObject)
public:
    explicit TDocumentIdFromOwnerImplementor(const TPersistent* AObject = nullptr) : FObject(AObject) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetDocId() override
    {
        QString id;
        FindDocumentId(FObject, id);
        return id;
    }

private:
    const TPersistent* FObject;
};

IPtr<IDocumentId> CreateDocumentIdImplementor(const TPersistent* AObject);

// Streaming of the field-name map, its class under the repository kind
// "Railvantis", and the documents structure factory as the container's
// IRvDocumentStructFactory.
void RegisterRvDocumentStructFactoryTypes();
void UnregisterRvDocumentStructFactoryTypes();
