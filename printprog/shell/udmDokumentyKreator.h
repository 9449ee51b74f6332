#pragma once
// The document instance creator: the report module class of a document type
// comes from the dictionary "DokumentyKlasy" (Typ, Opcje, NazwaKlasy). The
// rows of the type are read in order; the first whose Opcje is empty, or is
// a condition (the data layer's expression syntax over the published
// properties of the options object) that holds, gives the class.
//
// Stored data never chooses arbitrary code: a class is created only when it
// is registered and descends from the module base (TComponent until the
// program names its report module base).
//
// Ownership: the creator is a component whose owner frees it (the main data
// module); interface references do not count. The modules it creates belong
// to the owner given to Tworz. It keeps its clone of the dictionary for its
// life; the options object is the caller's.

#include "documents/contract/uDocumentIntf.h"

#include <memory>

class TdmSlowniki;

class TdmDokumentyKreator : public TComponent, public virtual IDocumentInstanceCreator {
    HB_CLASS(TdmDokumentyKreator, TComponent)
public:
    // The program's dictionaries module when none is given (not owned).
    explicit TdmDokumentyKreator(TComponent* AOwner = nullptr, TdmSlowniki* ASlowniki = nullptr);
    ~TdmDokumentyKreator() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TObject* Opcje() const { return FOpcje; }
    void SetOpcje(TObject* AValue) { FOpcje = AValue; }
    TClass ModuleBase() const { return FModuleBase; }
    // Raises EInvalidCast for a class that is no component.
    void SetModuleBase(TClass AValue);

    // Raises "Nie znaleziono informacji o klasie obsługującej dokument typu:
    // %s" when the type has no row, "Nie znaleziono klasy obsługującej typ
    // dokumentu: %s." when no row holds or the winner names no class. A
    // condition that cannot be read raises the expression engine's error.
    QString KlasaDokumentu(const QString& ATyp) override;
    // EClassNotFound for a class that is not registered, EInvalidCast for one
    // outside the module base; nothing is created then. The new component has
    // no name.
    TComponent* Tworz(const QString& ATyp, TComponent* AOwner) override;

private:
    bool ConditionHolds(const QString& ACondition) const;

    TdmSlowniki* FSlowniki;
    std::unique_ptr<TMemTable> admDokumentyKlasy;
    TObject* FOpcje = nullptr;
    TClass FModuleBase;
};
