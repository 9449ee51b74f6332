#pragma once
// The ten most recently opened or saved files, most recent first: kept in
// the options repository at "%Konfiguracja%\Opcje\Ostatnie pliki - lista"
// and handed to the desktop's list of recently used files through the
// jump-list stand-in.
//
// Ownership: the service object is reference counted (one per program); it
// owns its name collection and its jump list. The stored object is a copy
// the repository keeps.

#include "editor/app/AplikIntf.h"
#include "framework/HbClasses.h"
#include "platform/rtti/Classes.h"

#include <memory>

class TJumpList;

inline const QString RvPlikiOstatnieSciezka = QStringLiteral("%Konfiguracja%\\Opcje\\Ostatnie pliki - lista");
inline constexpr int RvPlikiOstatnieIle = 10;

class TPlikOstatniItem : public TCollectionItem {
    HB_CLASS(TPlikOstatniItem, TCollectionItem)
public:
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FFileName;
};

class TPlikiOstatnieColl : public TOwnedCollection {
    HB_CLASS(TPlikiOstatnieColl, TOwnedCollection)
public:
    explicit TPlikiOstatnieColl(TPersistent* owner = nullptr) : TOwnedCollection(owner, TPlikOstatniItem::StaticClass()) {}
    TPlikOstatniItem* Items(int i) const { return static_cast<TPlikOstatniItem*>(GetItem(i)); }
};

class TPlikiOstatnie : public THbInterfacedPersistent, public virtual IRvPlikiOstatnie {
    HB_CLASS(TPlikiOstatnie, THbInterfacedPersistent)
public:
    TPlikiOstatnie();
    ~TPlikiOstatnie() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    // The published list.
    TPlikiOstatnieColl* FileNames() const { return FFileNames; }
    void SetFileNames(TPlikiOstatnieColl* value) { FFileNames->Assign(value); }

    void GetFileList(QStringList& list) override;
    // Moves or puts the name in front (names compared as they stand), keeps
    // ten, stores the object and commits the repository, then adds the file
    // to the desktop's recent files.
    void SaveFileName(const QString& fileName, const QString& oldFileName = QString()) override;

    // The stored list of the repository, when there is one and it holds it.
    static IPtr<IRvPlikiOstatnie> Load();

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TPlikiOstatnieColl* FFileNames;
    std::unique_ptr<TJumpList> FJumpList;
    bool FJumpListPrepared = false;
};

// The streamable classes and the service (one per program, read from the
// repository when first resolved).
void RegisterRvAppPlikiOstatnie();
