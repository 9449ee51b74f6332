#pragma once
// Field edit attributes: the configuration of a document kind marks fields
// read-only in the editor without changing the kind's structure. One
// TRvDocEditAttributes per kind lives in the object repository under
// "%Konfiguracja%\Dokumenty\Atrybuty\<kind id>"; ApplyEditAttributes turns
// it into read-only regions of one field editor.
//
// Ownership: the attributes object belongs to the repository (reference
// counted); its collection is its own.

#include "editor/model/uRvBufElem.h"
#include "editor/processes/fields/uRvFieldEditors.h"
#include "framework/HbClasses.h"
#include "platform/rtti/Classes.h"

enum TRvDocEditFieldAttribute { efaReadOnly };
using TRvDocEditFieldAttributes = TSet<TRvDocEditFieldAttribute>;

class TRvDocEditAttributesItem : public TCollectionItem {
    HB_CLASS(TRvDocEditAttributesItem, TCollectionItem)
public:
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool value) { FAktywny = value; }
    TRvDocEditFieldAttributes Atrybuty() const { return FAtrybuty; }
    void SetAtrybuty(TRvDocEditFieldAttributes value) { FAtrybuty = value; }
    // The field's id: the group number (Numer) of its layout element.
    int32_t PoleId() const { return FPoleId; }
    void SetPoleId(int32_t value) { FPoleId = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TRvDocEditFieldAttributes FAtrybuty;
    int32_t FPoleId = 0;
    bool FAktywny = true;
};

class TRvDocEditAttributesColl : public TOwnedCollection {
    HB_CLASS(TRvDocEditAttributesColl, TOwnedCollection)
public:
    explicit TRvDocEditAttributesColl(TPersistent* owner = nullptr)
        : TOwnedCollection(owner, TRvDocEditAttributesItem::StaticClass())
    {
    }
    TRvDocEditAttributesItem* Add() { return static_cast<TRvDocEditAttributesItem*>(TCollection::Add()); }
    TRvDocEditAttributesItem* Items(int i) const { return static_cast<TRvDocEditAttributesItem*>(GetItem(i)); }
    // The first item with that field id; -1 when none.
    int IndexOfPoleId(int32_t poleId) const;
};

struct IRvAppEditorAttributes : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppEditorAttributes)
    // The first item of the field id is active and read-only (later items
    // of the same id do not count).
    virtual bool PoleReadOnly(int32_t poleId) = 0;
};

class TRvDocEditAttributes : public THbInterfacedPersistent, public virtual IRvAppEditorAttributes {
    HB_CLASS(TRvDocEditAttributes, THbInterfacedPersistent)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }
    TRvDocEditAttributes();
    ~TRvDocEditAttributes() override;

    TRvDocEditAttributesColl* Attributes() const { return FAttributes; }
    void SetAttributes(TRvDocEditAttributesColl* value);
    bool PoleReadOnly(int32_t poleId) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TRvDocEditAttributesColl* FAttributes;
};

// The repository path of a kind's attributes.
QString RvDocEditAttributesPath(const QString& documentId);

// The attributes of the document kind from the object repository; nil when
// the repository holds none for it.
IPtr<IRvAppEditorAttributes> FindEditorAttributes(const QString& documentId);

// Gives the editor its read-only regions (the form view calls it for every
// field editor it made, kind 8 of IsKindOf): the field is found in the
// layout by the editor's group and number in group ("Nie znaleziono pola
// grupa: %d, nr w grupie: %d" when it is not there). A read-only field gets
// one region over its whole length; otherwise each read-only virtual
// sub-field (at any depth) becomes a region at its position in the field.
// Nothing happens without attributes. The editor keeps owning its regions.
void ApplyEditAttributes(TOknoInput* editor, const TBufElemList& layout, IRvAppEditorAttributes* attributes);

// The stream types of the attributes (for the repository); once per process.
void RegisterRvDocEditAttributesTypes();
