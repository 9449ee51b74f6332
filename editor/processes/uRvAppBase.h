#pragma once
// What the editor's commands use around the process repository: the data
// objects that the file-open, file-save, folder-choice and rename dialog
// processes fill, the option kinds of the editor's processes and views, a
// named list of repository element descriptions, and the names of the
// program's own files (masks, help, resources). CreateProcess itself is in
// editor/model/uRvAppIntf.h, below the parameters file that uses it.
//
// Ownership: the data objects are reference counted; an element list owns
// its items, its owner the list (the list object is not reference counted).

#include "editor/model/uRvAppIntf.h"
#include "framework/HbClasses.h"
#include "platform/rtti/Classes.h"
#include <QStringList>

inline const QString RvKindProcesy = QStringLiteral("Aplikacja - procesy");
inline const QString RvKindWidoki = QStringLiteral("Aplikacja - widoki");

class TRvAppPlikiOdczytDane : public TInterfacedObject, public virtual IRvAppPlikiOdczytDane {
    HB_CLASS(TRvAppPlikiOdczytDane, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool GetOpcjaWielePlikow() override { return FOpcjaWielePlikow; }
    void SetOpcjaWielePlikow(bool value) override { FOpcjaWielePlikow = value; }
    QStringList& GetPliki() override { return FPliki; }

private:
    bool FOpcjaWielePlikow = true;
    QStringList FPliki;
};

class TRvAppPlikiZapisDane : public TInterfacedObject, public virtual IRvAppPlikiZapisDane {
    HB_CLASS(TRvAppPlikiZapisDane, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetPlik() override { return FPlik; }
    void SetPlik(const QString& value) override { FPlik = value; }

private:
    QString FPlik;
};

class TRvAppPlikiFolder : public TInterfacedObject, public virtual IRvAppPlikiFolder {
    HB_CLASS(TRvAppPlikiFolder, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolder() override { return FFolder; }
    void SetFolder(const QString& value) override { FFolder = value; }

private:
    QString FFolder;
};

class TRvAppZmianaNazwyInfo : public TInterfacedObject, public virtual IRvAppZmianaNazwyInfo {
    HB_CLASS(TRvAppZmianaNazwyInfo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetNazwaStara() override { return FNazwaStara; }
    void SetNazwaStara(const QString& value) override { FNazwaStara = value; }
    QString GetNazwaNowa() override { return FNazwaNowa; }
    void SetNazwaNowa(const QString& value) override { FNazwaNowa = value; }

private:
    QString FNazwaStara, FNazwaNowa;
};

class TElementObjRepoInfoItem : public TCollectionItem {
    HB_CLASS(TElementObjRepoInfoItem, TCollectionItem)
public:
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool value) { FAktywny = value; }
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& value) { FNazwa = value; }
    // The repository structure path of the element.
    QString Struktura() const { return FStruktura; }
    void SetStruktura(const QString& value) { FStruktura = value; }
    QString DisplayName() const override { return FNazwa.isEmpty() ? TCollectionItem::DisplayName() : FNazwa; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FAktywny = true;
    QString FNazwa, FStruktura;
};

class TElementObjRepoInfoColl : public TOwnedCollection {
    HB_CLASS(TElementObjRepoInfoColl, TOwnedCollection)
public:
    explicit TElementObjRepoInfoColl(TPersistent* owner = nullptr)
        : TOwnedCollection(owner, TElementObjRepoInfoItem::StaticClass())
    {
    }
    TElementObjRepoInfoItem* Add() { return static_cast<TElementObjRepoInfoItem*>(TCollection::Add()); }
    TElementObjRepoInfoItem* Items(int i) const { return static_cast<TElementObjRepoInfoItem*>(GetItem(i)); }
    // The first item whose name equals the given one ignoring case; -1 when none.
    int IndexWgNazwy(const QString& nazwa) const;
    // Adds the names of the active items in order.
    void ListaNazw(QStringList& lista) const;
};

class TElementObjRepoInfo : public THbInterfacedPersistent {
    HB_CLASS(TElementObjRepoInfo, THbInterfacedPersistent)
public:
    TElementObjRepoInfo();
    ~TElementObjRepoInfo() override;
    TElementObjRepoInfoColl* Lista() const { return FLista; }
    // Copies the items.
    void SetLista(TElementObjRepoInfoColl* value) { FLista->Assign(value); }
    void ListaNazw(QStringList& lista) const { FLista->ListaNazw(lista); }
    // Struktura of the item of that name (active or not); raises "Nie
    // znaleziono informacji o elemencie o nazwie: %s" when there is none.
    QString OpcjeWgNazwy(const QString& nazwa) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TElementObjRepoInfoColl* FLista;
};

// The program folder with a final delimiter.
QString AppDirPlik();
// The masks folder followed by text 9000 + n.
QString Plik(uint8_t n);
// The help file: Plik(73) for flag 1, else Plik(72).
QString PlikPomocy(uint8_t flag);
QString PlikLNA();
QString PlikNM();
QString PlikZasoby();
IPtr<IRvAppParametryPliki> ResolveParametryPliki();

void RegisterRvAppBaseTypes();
void UnregisterRvAppBaseKinds();
