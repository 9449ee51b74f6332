#pragma once
// Small building blocks the repository's process configuration combines:
// stopping a process with a message, setting a field to a value, and the
// net mass of a wagon's goods in the UTI annex.
//
// Ownership: each process owns its field reference and its generator; the
// documents are the custom data's.

#include "editor/processes/uRvDocDanePola.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include "editor/processes/uRvDocToDataSet.h"
#include "framework/HbBoundObject.h"

class TRvGeneratorWyjatku : public THbOwnedPersistent {
    HB_CLASS(TRvGeneratorWyjatku, THbOwnedPersistent)
public:
    virtual void SetCustomData(const IPtr<IInterface>& ACustomData) { FCustomData = ACustomData; }
    virtual void Generuj() = 0;

protected:
    IPtr<IInterface> FCustomData;
};

// Raises HbException with Komunikat.
class TRvGeneratorWyjatkuKomunikat : public TRvGeneratorWyjatku {
    HB_CLASS(TRvGeneratorWyjatkuKomunikat, TRvGeneratorWyjatku)
public:
    const QString& Komunikat() const { return FKomunikat; }
    void SetKomunikat(const QString& AValue) { FKomunikat = AValue; }
    void Generuj() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FKomunikat;
};

// "Generuj wyjątek": stops a process group with a reason the user reads.
class TRvProcesGenerujWyjatek : public TRvDokProcesWarunkowy {
    HB_CLASS(TRvProcesGenerujWyjatek, TRvDokProcesWarunkowy)
public:
    TRvProcesGenerujWyjatek();
    ~TRvProcesGenerujWyjatek() override;
    // owned parts are copied by AssignTo, not by the published properties
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvGeneratorWyjatku* Wyjatek() const { return FWyjatek; }
    // A copy of the generator (of its class) replaces the current one.
    void SetWyjatek(TRvGeneratorWyjatku* AValue);
    // The condition is prepared with the new data.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void SetWarunek(TRvDokProcesWarunek* AValue) override;
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvGeneratorWyjatku* FWyjatek;
};

// "Dokument - ustaw dane pola": Wartosc as text into the field Pole names.
class TRvDokUstawDanePola : public TRvDokProcesWarunkowy {
    HB_CLASS(TRvDokUstawDanePola, TRvDokProcesWarunkowy)
public:
    TRvDokUstawDanePola();
    ~TRvDokUstawDanePola() override;
    // owned parts are copied by AssignTo, not by the published properties
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDokProcesPoleWynik* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPoleWynik* AValue);
    const Variant& Wartosc() const { return FWartosc; }
    void SetWartosc(const Variant& AValue) { FWartosc = AValue; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPoleWynik* FPole;
    Variant FWartosc;
};

// "Załącznik UTI - masa netto towaru wagonu": for wagon n (the iteration's
// index) the sum of fields 4n-3 .. 4n of group 1135.
class TRvDokLPZalUTIMasaNettoTowaru : public TRvDokWartosci {
    HB_CLASS(TRvDokLPZalUTIMasaNettoTowaru, TRvDokWartosci)
public:
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;
};

void RegisterRvDocProcesyMaleTypes();
