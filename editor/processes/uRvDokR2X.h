#pragma once
// The running R2X document number (a counter object kept in the object
// repository, advanced from the number written in a document, offered to
// macros) and the R27 wagon-list print options as process conditions,
// with the maximum number of wagons on one list.
//
// Ownership: the counter belongs to the object repository (its reference
// counting is off); the maximum-wagons service is the container's singleton.

#include "editor/processes/uRvDocDanePola.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include "framework/HbMacrosUtils.h"

inline const QString RvR2XNumerNastepnyPath = QStringLiteral("\\Instancja\\Opcje\\R2X\\Numer nastepny");

struct IDokR2XNastepnyNumer : virtual IInterface {
    HB_INTERFACE_NAMED(IDokR2XNastepnyNumer)
    virtual int GetNumer() = 0;
    virtual void SetNumer(int AValue) = 0;
};

class TRvDokR2XNastepnyNumer : public THbInterfacedPersistent, public virtual IDokR2XNastepnyNumer {
    HB_CLASS(TRvDokR2XNastepnyNumer, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvDokR2XNastepnyNumer();
    int GetNumer() override { return FNumer; }
    void SetNumer(int AValue) override { FNumer = AValue; }
    int Numer() const { return FNumer; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FNumer = 1;
};

// The trailing digits of a field's text (blanks, NUL and tabs trimmed
// first); empty when the text does not end in a digit.
QString RvR2XKoncoweCyfry(const QString& AText);

// "Dokument R2X - zapis następnego numeru"
class TRvDokR2XZapiszNastepnyNumer : public TRvDokProcesWarunkowy {
    HB_CLASS(TRvDokR2XZapiszNastepnyNumer, TRvDokProcesWarunkowy)
public:
    TRvDokR2XZapiszNastepnyNumer();
    ~TRvDokR2XZapiszNastepnyNumer() override;
    // owned parts are copied by AssignTo, not by the published properties
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDokProcesPole* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPole* AValue);
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FPole;
};

// "Generator numerów dokumentów R2X": the next number, "_NR_" without a counter.
class TRvMacroValueR2XNumer : public THbAbstractMacroValueGenerator {
    HB_CLASS(TRvMacroValueR2XNumer, THbAbstractMacroValueGenerator)
public:
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { FFormat = AValue; }
    QString PrepareValue() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFormat;
};

struct IDokR27WagonyMaksIlosc : virtual IInterface {
    HB_INTERFACE_NAMED(IDokR27WagonyMaksIlosc)
    // -1: no limit.
    virtual int MaksIloscWagonow() = 0;
};

// -1 for the graphical R27 sheet kind, 31 for every other.
class TRvDokR27WagonyMaksIlosc : public TInterfacedObject, public virtual IDokR27WagonyMaksIlosc {
    HB_CLASS(TRvDokR27WagonyMaksIlosc, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int MaksIloscWagonow() override;
};

// The R27 general options of the program parameters: bit 1 compute lengths,
// bit 0 number the lists, bit 3 the carrier's signature.
class TRvDokR27OpcjaWarunek : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokR27OpcjaWarunek, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
    using TRvDokProcesWarunek::Check;

protected:
    // Nothing is stored: a copy of the same class is already equal.
    void AssignTo(TPersistent* ADest) const override;
    virtual int Bit() const = 0;
};

class TRvDokR27WagonyLiczDlugosci : public TRvDokR27OpcjaWarunek {
    HB_CLASS(TRvDokR27WagonyLiczDlugosci, TRvDokR27OpcjaWarunek)
protected:
    int Bit() const override { return 1; }
};

class TRvDokR27OpcjeNumerujWykazy : public TRvDokR27OpcjaWarunek {
    HB_CLASS(TRvDokR27OpcjeNumerujWykazy, TRvDokR27OpcjaWarunek)
protected:
    int Bit() const override { return 0; }
};

class TRvDokR27OpcjeSygnaturaPKP : public TRvDokR27OpcjaWarunek {
    HB_CLASS(TRvDokR27OpcjeSygnaturaPKP, TRvDokR27OpcjaWarunek)
protected:
    int Bit() const override { return 3; }
};

// True for a layout element beyond the last wagon line a list may hold.
class TRvDokR27OpcjeMaksymalnaIloscWagonow : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokR27OpcjeMaksymalnaIloscWagonow, TRvDokProcesWarunek)
public:
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    using TRvDokProcesWarunek::Check;
    void UnPrepare() override { FDane = nullptr; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokDane* FDane = nullptr;
    IPtr<IDokR27WagonyMaksIlosc> FMaks;
};

void RegisterRvDokR2XTypes();
