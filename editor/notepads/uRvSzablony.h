#pragma once
// What a notepad entry holds: the option object at
// "\Aplikacja\Szablony\Dane\<notepad id>" lists the entry's fields (name,
// kind, length) in the order of the notepad window's data-carrying views,
// the name and the page field included; the creator builds an empty entry
// list with that field layout, and the list-box source shows the names.
//
// Ownership: the option object keeps its fields; options read from the
// repository belong to it. The creator's data owns the list it made until
// a caller takes it; the list-box source does not own the list.

#include "editor/model/uRvDocOperations.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "textui/DialogsExt.h"

#include <memory>

inline const QString RV_SZABLONY_DANE_PATH = QStringLiteral("\\Aplikacja\\Szablony\\Dane\\%1");

enum TPoleRodzaj {
    prWirtualne,
    prEdytor,
    prEdytorTabeli,
    prWyborRadio,
    prPoleTekstu,
    prTekstTla,
    prEdytorMaskaDynamiczna,
    prEdytorMaskaPusta,
    prWyborDowolny,
    prEdytorUstawien
};

class TRvSzablonPoleItem : public TCollectionItem {
    HB_CLASS(TRvSzablonPoleItem, TCollectionItem)
public:
    QString Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& v);
    TPoleRodzaj Rodzaj() const { return FRodzaj; }
    void SetRodzaj(TPoleRodzaj v);
    int32_t Rozmiar() const { return FRozmiar; }
    void SetRozmiar(int32_t v);
    // "%s: %d" once named.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FNazwa;
    TPoleRodzaj FRodzaj = prEdytor;
    int32_t FRozmiar = 0;
};

class TRvSzablonPolaColl : public THbCollectionGeneric<TRvSzablonPoleItem> {
    HB_CLASS(TRvSzablonPolaColl, THbCollectionGeneric<TRvSzablonPoleItem>)
public:
    using THbCollectionGeneric<TRvSzablonPoleItem>::THbCollectionGeneric;
};

class TRvSzablonOpcje : public THbPersistent {
    HB_CLASS(TRvSzablonOpcje, THbPersistent)
public:
    TRvSzablonOpcje();
    ~TRvSzablonOpcje() override;
    QString Id() const { return FId; }
    void SetId(const QString& v) { FId = v; }
    TRvSzablonPolaColl* Pola() const { return FPola; }
    void SetPola(TRvSzablonPolaColl* v)
    {
        if (v != FPola)
            FPola->Assign(v);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FId;
    TRvSzablonPolaColl* FPola;
};

// The field layout of the options' fields: each field's characters follow
// its 32-bit length (two UTF-16 positions), so BufPos is the running sum of
// (length + 2) plus 2. Fields with a name longer than a layout record holds
// keep the whole name.
std::unique_ptr<TBufElemList> RvSzablonLayout(const TRvSzablonOpcje& opcje);

struct ITemplateDataCreatorData : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplateDataCreatorData)
    virtual TDocumentsListTemplates* GetData() = 0;
    // The list made last; the caller owns it from now on.
    virtual std::unique_ptr<TDocumentsListTemplates> TakeData() = 0;
    virtual QString GetOptionName() = 0;
    virtual void SetOptionName(const QString& v) = 0;
};

struct ITemplateDataCreator : virtual IHbProcess {
    HB_INTERFACE_NAMED(ITemplateDataCreator)
};

class TRvSzablonyDaneKreatorDane : public TInterfacedObject, public virtual ITemplateDataCreatorData {
    HB_CLASS(TRvSzablonyDaneKreatorDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentsListTemplates* GetData() override { return FData.get(); }
    std::unique_ptr<TDocumentsListTemplates> TakeData() override { return std::move(FData); }
    void SetData(std::unique_ptr<TDocumentsListTemplates> v) { FData = std::move(v); }
    QString GetOptionName() override { return FOptionName; }
    void SetOptionName(const QString& v) override { FOptionName = v; }

private:
    std::unique_ptr<TDocumentsListTemplates> FData;
    QString FOptionName;
};

class TRvSzablonyDaneKreator : public TRvProces, public virtual ITemplateDataCreator {
    HB_CLASS(TRvSzablonyDaneKreator, TRvProces)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvSzablonyDaneKreator();
    // An empty entry list of the notepad named in the data, with the
    // layout of its options; the options' absence is the repository's error.
    void Execute() override;
    TRvSzablonyDaneKreatorDane* Dane() const { return FData; }

protected:
    void CreateCustomData() override;

private:
    TRvSzablonyDaneKreatorDane* FData = nullptr;
    TRvSzablonOpcje* FOptions = nullptr;  // the repository's
};

// The entry names of a notepad list for a list box.
class TRvSzablonyListBoxData : public TInterfacedObject, public virtual tv::IListBoxData {
    HB_CLASS(TRvSzablonyListBoxData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvSzablonyListBoxData(TDocumentsListTemplates* list = nullptr) : FData(list) {}
    int32_t GetCount() override { return FData ? FData->GetCount() : 0; }
    QString GetText(int32_t index, int32_t maxLen) override;
    void SetData(TDocumentsListTemplates* list) { FData = list; }

private:
    TDocumentsListTemplates* FData;
};

void RegisterRvSzablonyTypes();
