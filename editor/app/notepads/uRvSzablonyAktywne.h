#pragma once
// The active notepad entries: one remembered entry id per notepad or
// template id, kept as one object of the options repository (user level)
// and saved with the repository on every change. The service the rest of
// the editor asks is TRvSzablonyAktywneKreator, a new one per request, so
// a caller that moves it to a path of its own keeps its entries apart.
//
// Ownership: the stored TRvSzablonyAktywne belongs to the repository (its
// reference counting is off); the service looks it up on every call rather
// than keeping a pointer the repository may free on a reload.

#include "editor/model/uRvTemplatesActiveIntf.h"
#include "framework/HbBoundObject.h"
#include "framework/HbClasses.h"

class TRvSzablonAktywnyItem : public TCollectionItem {
    HB_CLASS(TRvSzablonAktywnyItem, TCollectionItem)
public:
    int32_t Id() const { return FId; }
    // A different value marks the item changed.
    void SetId(int32_t value);
    QString SzablonId() const { return FSzablonId; }
    void SetSzablonId(const QString& value);
    // "%s: %d", the default name while both are empty.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    int32_t FId = 0;
    QString FSzablonId;
};

class TRvSzablonyAktywneColl : public THbCollectionGeneric<TRvSzablonAktywnyItem> {
    HB_CLASS(TRvSzablonyAktywneColl, THbCollectionGeneric<TRvSzablonAktywnyItem>)
public:
    using THbCollectionGeneric<TRvSzablonAktywnyItem>::THbCollectionGeneric;
    // The first item whose id equals without regard to case; -1 when none.
    int IndexOfSzablonId(const QString& id) const;
};

class TRvSzablonyAktywne : public THbInterfacedPersistent, public virtual ITemplatesActiveIds {
    HB_CLASS(TRvSzablonyAktywne, THbInterfacedPersistent)
public:
    TRvSzablonyAktywne();
    ~TRvSzablonyAktywne() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    TRvSzablonyAktywneColl* Kolekcja() const { return FKolekcja; }
    void SetKolekcja(TRvSzablonyAktywneColl* value)
    {
        if (value != FKolekcja)
            FKolekcja->Assign(value);
    }
    int GetId(const QString& AId) override;
    void SetId(const QString& AId, int AValue) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TRvSzablonyAktywneColl* FKolekcja;
};

class TRvSzablonyAktywneKreator : public TInterfacedObject,
                                  public virtual ITemplatesActiveIdsParams,
                                  public virtual ITemplatesActiveIds {
    HB_CLASS(TRvSzablonyAktywneKreator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // 0 without a stored object (none is made for a reading).
    int GetId(const QString& AId) override;
    // Makes the stored object when there is none, then saves the repository.
    void SetId(const QString& AId, int AValue) override;
    QString GetObjRepoPath() override { return FObjRepoPath; }
    void SetObjRepoPath(const QString& AValue) override;

private:
    // The stored object, made first when `create`; nil without one.
    TRvSzablonyAktywne* Stored(bool create);
    QString FObjRepoPath = RV_SZABLONY_AKTYWNE_PATH;
};

// The persistent classes and the transient ITemplatesActiveIds service.
void RegisterRvSzablonyAktywneTypes();
