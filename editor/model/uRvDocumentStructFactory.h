#pragma once
// The structure factory (an empty documents list of a kind with the kind's
// layout loaded from its structure file), the field-name map, and the
// look-up of the document kind an object in a settings tree belongs to.
//
// Ownership: CreateStruct hands the new list to the caller; the list owns
// its layout. The catalogue is the application's (the provider keeps it).

#include "editor/model/uRvDocumentsList.h"
#include "platform/rtti/Classes.h"
#include <functional>

HB_DECLARE_EXCEPTION(EPoleNieZnalezione, HbException)

// Where the factory finds the catalogue of document kinds and how it turns a
// structure file name with path macros into a path.
struct TRvDocumentStructSetup {
    std::function<const TRvDokumentyInfo*()> Catalogue;
    std::function<QString(const QString&)> ResolvePath;
};
void SetRvDocumentStructSetup(TRvDocumentStructSetup ASetup);

class TRvDocumentStructFactoryBase {
public:
    virtual ~TRvDocumentStructFactoryBase() = default;
    std::unique_ptr<TAbstractDocumentsList> CreateStruct(const QString& ADocumentId);
    // Raises EItemNotFound for a kind the catalogue lacks and the file
    // system's error for a missing structure file; the list is left without
    // a layout then.
    virtual void PrepareStruct(TAbstractDocumentsList& AList);

protected:
    virtual std::unique_ptr<TAbstractDocumentsList> NewList() const = 0;
};

class TRvDocumentStructFactory : public TRvDocumentStructFactoryBase {
protected:
    std::unique_ptr<TAbstractDocumentsList> NewList() const override { return std::make_unique<TDocumentsList>(); }
};

// ---------------------------------------------------------------- field-name map

class TRvPolaInfoColl;

class TRvPoleInfoItem {
public:
    explicit TRvPoleInfoItem(TRvPolaInfoColl* ACollection) : FCollection(ACollection) {}
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& AValue);
    int PoleId = 0;
    QString DisplayName(const QString& ADefault = QString()) const;
    void Assign(const TRvPoleInfoItem& ASource)
    {
        SetNazwa(ASource.FNazwa);
        PoleId = ASource.PoleId;
    }

private:
    TRvPolaInfoColl* FCollection;
    QString FNazwa;
};

class TRvPolaInfoColl {
public:
    int Count() const { return int(FItems.size()); }
    TRvPoleInfoItem* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    TRvPoleInfoItem* Add();
    void Delete(int AIndex);
    void Clear();
    void Assign(const TRvPolaInfoColl& ASource);
    // Raise EPoleNieZnalezione when absent.
    int IdByName(const QString& AName) const;
    QString NameById(int AId) const;
    void CachePrepare() const;
    void CacheUnPrepare() const { FCache.reset(); }
    // An item's name changed.
    void Changed() { CacheUnPrepare(); }

private:
    std::vector<std::unique_ptr<TRvPoleInfoItem>> FItems;
    mutable std::unique_ptr<QHash<QString, TRvPoleInfoItem*>> FCache;
};

class TRvPolaInfo {
public:
    TRvPolaInfoColl& PolaInfo() { return FPolaInfo; }
    void Assign(const TRvPolaInfo& ASource) { FPolaInfo.Assign(ASource.FPolaInfo); }

private:
    TRvPolaInfoColl FPolaInfo;
};

// ---------------------------------------------------------------- document-id look-up

// An object that knows the document kind it serves.
class IDocumentId {
public:
    virtual ~IDocumentId() = default;
    virtual QString GetDocId() const = 0;
};

// Walks from the object's owner upwards: the first owner that knows a
// non-empty kind, or an options node whose name is a kind with a
// "\Aplikacja\Dokumenty\Ustawienia\<name>\Struktura" entry in the repository.
bool FindDocumentId(const TPersistent* APersistent, QString& ADocId);

class TDocumentIdFromOwnerImplementor : public IDocumentId {
public:
    explicit TDocumentIdFromOwnerImplementor(const TPersistent* AObject) : FObject(AObject) {}
    QString GetDocId() const override
    {
        QString id;
        FindDocumentId(FObject, id);
        return id;
    }

private:
    const TPersistent* FObject;
};

std::unique_ptr<IDocumentId> CreateDocumentIdImplementor(const TPersistent* AObject);
