#pragma once
// Building blocks the repository's process configuration combines: putting
// services into a process's data, amounts in words, wagon lengths from the
// wagon number's series, the "SeriaWagonu" expression function and a field
// display hook that scales numbers.
//
// The services these reach belong to the editor application; each is an
// interface below, registered in the container by the program:
// IRvDokJezykKlawiatury (the keyboard's current language), IRvAppWagonyDlugosci
// (the wagon-lengths table), IRvDokWyborTypuWagonu (the wagon-type dialog)
// and IHbTruckSeriesResolver (the wagon-series file).
//
// Ownership: each modifier owns its parts (see the automatic modifiers);
// the preparation's items belong to their collection; a display hook is a
// component owned by its field.

#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"
#include "platform/db/DB.h"

// ---------------------------------------------------------------- data preparation

using TDataStructureId = QString;  // a GUID text

class TPrepareCustomDataItem : public TCollectionItem {
    HB_CLASS(TPrepareCustomDataItem, TCollectionItem)
public:
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    const TDataStructureId& StructureGUID() const { return FStructureGUID; }
    void SetStructureGUID(const TDataStructureId& AValue) { FStructureGUID = AValue; }
    // Description, else the GUID text, else the collection's default.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FActive = true;
    QString FDescription;
    TDataStructureId FStructureGUID;
};

using TPrepareCustomDataColl = THbCollectionGeneric<TPrepareCustomDataItem>;

// "Proces - preparacja danych": the service registered under each active
// item's GUID text is added to the data container.
class TRvDokCustomDataPrepare : public TRvProces {
    HB_CLASS(TRvDokCustomDataPrepare, TRvProces)
public:
    TRvDokCustomDataPrepare();
    ~TRvDokCustomDataPrepare() override;
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TPrepareCustomDataColl* PrepareData() const { return FPrepareData; }
    void SetPrepareData(TPrepareCustomDataColl* AValue) { FPrepareData->Assign(AValue); }
    // Only an interface container (EIntfNotSupported otherwise), or nil.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TPrepareCustomDataColl* FPrepareData;
};

// ---------------------------------------------------------------- amounts in words

// The keyboard's current language as an ISO code ("pol", "ger", "rus").
struct IRvDokJezykKlawiatury : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDokJezykKlawiatury)
    virtual QString GetCurrLangIsoId() = 0;
};

// Stored as an integer: a value read from a stream may be any number.
enum TRvDokWartosciSlowneJezyki : int { wsjAuto, wsjPolski, wsjNiemiecki, wsjRosyjski };

// The document at the current field's document index of the run's list
// (the navigator's current one when the list does not give it).
TRvDokDane* RvCurrentFieldDocument(IDocumentsListProcessData* AData);

class TRvDokCustomWartosciSlowne : public TRvDokModyfikatorWartosci {
    HB_CLASS(TRvDokCustomWartosciSlowne, TRvDokModyfikatorWartosci)
public:
    TRvDokCustomWartosciSlowne();
    ~TRvDokCustomWartosciSlowne() override;
    TRvDokProcesPoleWynik* Wynik() const { return FWynik; }
    void SetWynik(TRvDokProcesPoleWynik* AValue);
    TRvDokWartosciSlowneJezyki Jezyk() const { return FJezyk; }
    void SetJezyk(TRvDokWartosciSlowneJezyki AValue) { FJezyk = AValue; }
    // 0 Polish, 1 German, 2 Russian; "Wartość nie obsługiwana: %d" otherwise.
    int JezykNumer();
    void Prepare() override;
    void UnPrepare() override;
    // Each value's whole units in words into Wynik at its index (blank for
    // 0 or less); the result of a value no longer visited is blanked.
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPoleWynik* FWynik;
    TRvDokWartosciSlowneJezyki FJezyk = wsjAuto;
    int FOstatniIndeks = 0;
    bool FOdwiedzono = false;
};

class TRvDokGenerujWartosciSlowne : public TRvDokCustomWartosciSlowne {
    HB_CLASS(TRvDokGenerujWartosciSlowne, TRvDokCustomWartosciSlowne)
};

// ---------------------------------------------------------------- wagon lengths

struct TRvWagonTypDlugosc {
    QString Typ;
    int Dlugosc = 0;
};

// The wagon-lengths table, by the 7-digit series of a wagon number.
struct IRvAppWagonyDlugosci : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppWagonyDlugosci)
    // Number of length types of the series; AJedenOkres: the series has one
    // number period.
    virtual int TypesCount(const QString& ASeria, bool& AJedenOkres) = 0;
    virtual int FindLength(const QString& ASeria, bool AJedenOkres) = 0;
    // The distinct length types of the series.
    virtual QList<TRvWagonTypDlugosc> TypesClone(const QString& ASeria) = 0;
};

// The wagon-type dialog "Wybierz typ wagonu": cmOK (10) with the chosen
// type's index, cmNo (13) to stop asking for the rest of the run, anything
// else to write nothing for this wagon.
struct IRvDokWyborTypuWagonu : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDokWyborTypuWagonu)
    // APozycja at most 2 characters; AWagon the wagon number as written.
    virtual uint32_t Wybierz(const QString& APozycja, const QString& AWagon, const QList<TRvWagonTypDlugosc>& ATypy,
                             int& AIndeks) = 0;
};

class TRvDokCustomWagonyDlugosci : public TRvDokModyfikatorLiczbowy {
    HB_CLASS(TRvDokCustomWagonyDlugosci, TRvDokModyfikatorLiczbowy)
public:
    void Modify() override;
    // Series remembered per "<document index>:<iteration index>".
    const QHash<QString, QString>& Serie() const { return FSerie; }

private:
    QHash<QString, QString> FSerie;
    bool FNiePytaj = false;
};

class TRvDokWagonyDlugosci : public TRvDokCustomWagonyDlugosci {
    HB_CLASS(TRvDokWagonyDlugosci, TRvDokCustomWagonyDlugosci)
};

// ---------------------------------------------------------------- wagon series

// The series a wagon number belongs to (the editor's wagon-series file).
struct IHbTruckSeriesResolver : virtual IInterface {
    HB_INTERFACE_NAMED(IHbTruckSeriesResolver)
    virtual QString Resolve(const QString& ATruckNumber) = 0;
};

// "SeriaWagonu"(s) in the expression engine: null for null, else the
// resolver's answer; without a resolver the file error of a series file not
// set (EFOpenError).
void RegisterSeriaWagonuFunction();

// ---------------------------------------------------------------- field display

// Installs its handler as the owner field's display text event.
class THbCustomFieldGetTextDelegate : public TComponent {
    HB_CLASS(THbCustomFieldGetTextDelegate, TComponent)
public:
    // An owner that is a field gets the handler.
    explicit THbCustomFieldGetTextDelegate(TComponent* AOwner = nullptr);

protected:
    virtual void GetText(TField* AField, QString& AText, bool ADisplayText) = 0;
};

// Mnoznik 0: the plain text; else the value times Mnoznik in Format
// (general format when empty).
class THbFieldGetTextKorektorLiczb : public THbCustomFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextKorektorLiczb, THbCustomFieldGetTextDelegate)
public:
    using THbCustomFieldGetTextDelegate::THbCustomFieldGetTextDelegate;
    double Mnoznik() const { return FMnoznik; }
    void SetMnoznik(double AValue) { FMnoznik = AValue; }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { FFormat = AValue; }

protected:
    void GetText(TField* AField, QString& AText, bool ADisplayText) override;

private:
    double FMnoznik = 0;
    QString FFormat;
};

void RegisterRvDocProcesyPomocniczeTypes();
