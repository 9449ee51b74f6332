#pragma once
// Field references of the document processes: a group of the document's
// layout and a number in it, resolved against a document to a field index,
// read and written with alignment, clearing, number patterns, scaling and
// text flow. Also the holder of an owned part chosen by class name, the
// persistence pair every composite process uses.
//
// Ownership: a reference is owned by the process (or item) that created it
// and freed with it; the custom data a result reference is given is held by
// an interface reference and dropped with UnPrepare or the owner.

#include "editor/model/uRvDokDane.h"
#include "framework/HbClasses.h"
#include "framework/HbPackageManager.h"
#include "platform/db/DB.h"
#include <utility>

class TBufElemList;
class IDocumentCurrentField;

using TRvDokumentPoleId = int32_t;
// A document kind id and a notepad template id: texts the repository's
// inspector offers from the kinds catalogue and the notepad list.
using TRvDokumentId = QString;
using TRvSzablonId = QString;

enum TRvDocumentFieldIndexKind { dfikDirect, dfikOffset };
enum TTextFlow { tfOneLine, tfFlow, tfFlowWithWords };
enum TResultRoundKind { rrkTruncate, rrkRound, rrkNone };
enum TRvDokWartosciRodzaje { dwrString, dwrInteger, dwrCurrency };

// A stored text used as a format with one text argument: every "%s" is
// replaced by the argument; any other "%" sequence stays as it stands, so a
// stored text can never read arguments that are not there.
QString RvFormatS(const QString& AFormat, const QString& AArg);

// An owned part object chosen by class name (the stored pair
// "<Name>ClassName" / "<Name>"). The holder owns the object: it is created
// with the owner given and freed when the class changes or the holder dies;
// an interfaced object has its reference counting switched off.
template <class T>
class TRvOwnedPart {
public:
    TRvOwnedPart() = default;
    ~TRvOwnedPart() { delete FObject; }
    TRvOwnedPart(const TRvOwnedPart&) = delete;
    TRvOwnedPart& operator=(const TRvOwnedPart&) = delete;

    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    QString ClassName() const { return FObject ? FObject->ClassName() : QString(); }
    // Only a registered class of T's line: EClassNotFound for an unknown
    // name, EInvalidCast for another line; nothing changes then.
    void SetClassName(const QString& AName, TPersistent* AOwner)
    {
        SetClass(AName.isEmpty() ? nullptr : THbPackageManager::FindClass(AName, true), AOwner);
    }
    void SetClass(TClass AClass, TPersistent* AOwner)
    {
        if (AClass && (!AClass->InheritsFrom(T::StaticClass()) || !AClass->CanCreate()))
            throw EInvalidCast(
                QStringLiteral("Class %1 is not inherited after: %2").arg(AClass->Name(), T::StaticClass()->Name()));
        if (FObject && FObject->ClassType() == AClass)
            return;
        delete std::exchange(FObject, nullptr);
        if (!AClass)
            return;
        TObject* o = THbPackageManager::CreateObject(AClass, AOwner, false);
        if (auto* ip = dynamic_cast<THbInterfacedPersistent*>(o))
            ip->RemoveReferenceCount();
        FObject = static_cast<T*>(o);
    }
    // The class of the given object, then its properties; nil removes.
    void Assign(const T* AValue, TPersistent* AOwner)
    {
        if (AValue == FObject)
            return;
        SetClass(AValue ? AValue->ClassType() : nullptr, AOwner);
        if (AValue)
            FObject->Assign(AValue);
    }

private:
    T* FObject = nullptr;
};

// ---------------------------------------------------------------- references

class TRvDokCustomProcesPole : public THbOwnedPersistent {
    HB_CLASS(TRvDokCustomProcesPole, THbOwnedPersistent)
public:
    TRvDokumentPoleId Id() const { return FId; }
    void SetId(TRvDokumentPoleId AValue) { FId = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokumentPoleId FId = 0;
};

class TRvDokProcesPole : public TRvDokCustomProcesPole {
    HB_CLASS(TRvDokProcesPole, TRvDokCustomProcesPole)
public:
    int Indeks() const { return FIndeks; }
    void SetIndeks(int AValue) { FIndeks = AValue; }
    TRvDocumentFieldIndexKind IndeksTyp() const { return FIndeksTyp; }
    void SetIndeksTyp(TRvDocumentFieldIndexKind AValue) { FIndeksTyp = AValue; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue) { FAlignment = AValue; }
    bool CzyscPole() const { return FCzyscPole; }
    void SetCzyscPole(bool AValue) { FCzyscPole = AValue; }

    // The field's index in the document's layout, 0 when it has none.
    int GetFieldIndex(const TRvDocDaneBase& ADane, int APozycja) const;
    virtual QString GetAsString(const TRvDocDaneBase& ADane, int APozycja) const;
    virtual void SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue);
    virtual void SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue);
    virtual void SetAsString(TRvDocDaneBase& ADane, const QString& AValue, int APozycja);
    void ValueClear(TRvDocDaneBase& ADane, int APozycja);
    // The field's length (0 for a field the layout lacks).
    int FieldLen(const TRvDocDaneBase& ADane, int AIndex) const;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FIndeks = 0;
    TRvDocumentFieldIndexKind FIndeksTyp = dfikDirect;
    TAlignment FAlignment = taLeftJustify;
    bool FCzyscPole = false;
};

class TRvDokProcesPoleWynik : public TRvDokProcesPole {
    HB_CLASS(TRvDokProcesPoleWynik, TRvDokProcesPole)
public:
    QString Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { FFormat = AValue; }
    TTextFlow TextFlow() const { return FTextFlow; }
    void SetTextFlow(TTextFlow AValue) { FTextFlow = AValue; }
    // The owning process's data, given at every preparation of a run.
    const IPtr<IInterface>& CustomData() const { return FCustomData; }
    void SetCustomData(const IPtr<IInterface>& AValue) { FCustomData = AValue; }

    void SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue) override;
    void SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue) override;
    void SetAsString(TRvDocDaneBase& ADane, const QString& AValue, int APozycja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // The width numbers are padded to: what the printed section holds when
    // the data gives sections print information, else the field's length.
    int ResultWidth(const TRvDocDaneBase& ADane, int AIndex) const;
    void WriteNumberText(TRvDocDaneBase& ADane, int APozycja, QString AText, int AWidth);

private:
    QString FFormat;
    TTextFlow FTextFlow = tfOneLine;
    IPtr<IInterface> FCustomData;
};

class TRvDokProcesPoleWynikLiczba : public TRvDokProcesPoleWynik {
    HB_CLASS(TRvDokProcesPoleWynikLiczba, TRvDokProcesPoleWynik)
public:
    TResultRoundKind RoundKind() const { return FRoundKind; }
    void SetRoundKind(TResultRoundKind AValue) { FRoundKind = AValue; }
    double Wspolczynnik() const { return FWspolczynnik; }
    void SetWspolczynnik(double AValue) { FWspolczynnik = AValue; }

    void SetAsCurrency(TRvDocDaneBase& ADane, int APozycja, const Currency& AValue) override;
    void SetAsInteger(TRvDocDaneBase& ADane, int APozycja, int64_t AValue) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TResultRoundKind FRoundKind = rrkTruncate;
    double FWspolczynnik = 1.0;
};

// ---------------------------------------------------------------- collections

class TRvDokProcesPoleItem : public TCollectionItem {
    HB_CLASS(TRvDokProcesPoleItem, TCollectionItem)
public:
    TRvDokProcesPoleItem();
    ~TRvDokProcesPoleItem() override;
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    TRvDokProcesPole* Pole() const { return FPole; }
    // Copies the given reference into the owned one.
    void SetPole(TRvDokProcesPole* AValue);
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FActive = true;
    QString FDescription;
    TRvDokProcesPole* FPole;
};

class TRvDokProcesColl : public THbCollectionGeneric<TRvDokProcesPoleItem> {
    HB_CLASS(TRvDokProcesColl, THbCollectionGeneric<TRvDokProcesPoleItem>)
public:
    using THbCollectionGeneric<TRvDokProcesPoleItem>::THbCollectionGeneric;
};

class TRvDokProcesPolaAktywneItem : public TCollectionItem {
    HB_CLASS(TRvDokProcesPolaAktywneItem, TCollectionItem)
public:
    TRvDokumentPoleId Id() const { return FId; }
    void SetId(TRvDokumentPoleId AValue) { FId = AValue; }
    QString DisplayName() const override { return QString::number(FId); }
    bool PoleAktywne(const TBufElemList* AStruct, const IDocumentCurrentField* ACurrentField) const;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokumentPoleId FId = 0;
};

class TRvDokProcesPolaAktywneColl : public THbCollectionGeneric<TRvDokProcesPolaAktywneItem> {
    HB_CLASS(TRvDokProcesPolaAktywneColl, THbCollectionGeneric<TRvDokProcesPolaAktywneItem>)
public:
    using THbCollectionGeneric<TRvDokProcesPolaAktywneItem>::THbCollectionGeneric;
    // Any item matches the current field; an empty list matches nothing.
    bool PoleAktywne(const TBufElemList* AStruct, const IDocumentCurrentField* ACurrentField) const;
};

void RegisterRvDocDanePolaTypes();
