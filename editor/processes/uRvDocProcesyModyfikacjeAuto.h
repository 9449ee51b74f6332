#pragma once
// Automatic modifiers: the processes the automatic edit runs after every
// keystroke. They recompute sums of wagon masses, per-row sums, accessory
// masses, counts of filled numbers and composed texts into result fields.
// An unforced run recomputes only when the edited field is in one of the
// modifier's active groups.
//
// Ownership: every part (Wartosci, Wynik, Operand, PoleWagonTara,
// PolaSumDodat, Wyrazenie, conditions) is created with the modifier and
// freed with it; assigning one copies into the owned object. The process
// data taken by Prepare is held by interface references until the next
// Prepare or the modifier's end. The last-values maps live as long as the
// modifier, across runs.

#include "editor/processes/uRvDocProcesy.h"
#include <QHash>

// A fixed base type: a stored kind beyond the known ones is a value to report, not undefined.
enum TRvDokPoleTypWartosci : int { ptwString, ptwInteger, ptwCurrency };

class TRvDokProcesAutoModyfikator : public TRvProces {
    HB_CLASS(TRvDokProcesAutoModyfikator, TRvProces)
public:
    TRvDokProcesAutoModyfikator();
    ~TRvDokProcesAutoModyfikator() override;
    // Through AssignTo, so owned parts are copied too.
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDokProcesPolaAktywneColl* PolaAktywne() const { return FPolaAktywne; }
    void SetPolaAktywne(TRvDokProcesPolaAktywneColl* AValue) { FPolaAktywne->Assign(AValue); }
    QString WarunekClassName() const { return FWarunek.ClassName(); }
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }

    // The documents-list data was given and the current field lies in one
    // of the active groups.
    bool Available() override;
    // Prepare; then Modify when forced and the condition passes, or when
    // unforced, available and the condition passes.
    void Execute() override;

    virtual void Modify() = 0;
    virtual void Prepare();
    virtual void UnPrepare();

protected:
    void AssignTo(TPersistent* ADest) const override;
    bool WarunekPasses();
    // The document of the run (nil without documents-list data).
    TRvDokDane* Document() const { return RvCurrentDocument(FProcessData.get()); }
    IPtr<IDocumentsListProcessData> FProcessData;

private:
    TRvDokProcesPolaAktywneColl* FPolaAktywne;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
};

class TRvDokModyfikatorWartosci : public TRvDokProcesAutoModyfikator {
    HB_CLASS(TRvDokModyfikatorWartosci, TRvDokProcesAutoModyfikator)
public:
    TRvDokModyfikatorWartosci();
    ~TRvDokModyfikatorWartosci() override;
    TRvDokProcesPoleIteracja* Wartosci() const { return FWartosci; }
    void SetWartosci(TRvDokProcesPoleIteracja* AValue);
    QString WarunekIteracjiClassName() const { return FWarunekIteracji.ClassName(); }
    void SetWarunekIteracjiClassName(const QString& AValue) { FWarunekIteracji.SetClassName(AValue, this); }
    TRvDokProcesWarunek* WarunekIteracji() const { return FWarunekIteracji.Get(); }
    void SetWarunekIteracji(TRvDokProcesWarunek* AValue) { FWarunekIteracji.Assign(AValue, this); }
    void Prepare() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // Walks Wartosci's iterator, calling AStep for each step.
    template <class F>
    void ForEachStep(F AStep);
    // No iteration condition, or its check at the position is True.
    bool StepAccepted(int APozycja);

private:
    TRvDokProcesPoleIteracja* FWartosci;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunekIteracji;
};

class TRvDokModyfikatorLiczbowy : public TRvDokModyfikatorWartosci {
    HB_CLASS(TRvDokModyfikatorLiczbowy, TRvDokModyfikatorWartosci)
public:
    TRvDokModyfikatorLiczbowy();
    ~TRvDokModyfikatorLiczbowy() override;
    TRvDokProcesPoleWynikLiczba* Wynik() const { return FWynik; }
    void SetWynik(TRvDokProcesPoleWynikLiczba* AValue);
    void Prepare() override;
    void UnPrepare() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPoleWynikLiczba* FWynik;
};

class TRvDokSumator : public TRvDokModyfikatorLiczbowy {
    HB_CLASS(TRvDokSumator, TRvDokModyfikatorLiczbowy)
public:
    void Prepare() override;

protected:
    int64_t FSuma = 0;
    Currency FSumaCurr;
};

class TRvDokSumatorInt : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorInt, TRvDokSumator)
public:
    void Modify() override;
};

class TRvDokSumatorIntMulti : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorIntMulti, TRvDokSumator)
public:
    TRvDokSumatorIntMulti();
    ~TRvDokSumatorIntMulti() override;
    TRvDokProcesColl* PolaSumDodat() const { return FPolaSumDodat; }
    void SetPolaSumDodat(TRvDokProcesColl* AValue) { FPolaSumDodat->Assign(AValue); }
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesColl* FPolaSumDodat;
};

class TRvDokSumatorMasyUTIInt : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorMasyUTIInt, TRvDokSumator)
public:
    TRvDokSumatorMasyUTIInt();
    ~TRvDokSumatorMasyUTIInt() override;
    TRvDokProcesPole* PoleWagonTara() const { return FPoleWagonTara; }
    void SetPoleWagonTara(TRvDokProcesPole* AValue);
    int WagonIloscUTI() const { return FWagonIloscUTI; }
    void SetWagonIloscUTI(int AValue) { FWagonIloscUTI = AValue; }
    // EDivByZero at the first step when WagonIloscUTI is 0.
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FPoleWagonTara;
    int FWagonIloscUTI = 0;
};

class TRvDokSumatorCurrency : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorCurrency, TRvDokSumator)
public:
    void Modify() override;
};

class TRvDokSumatorCurrencyAutoFormat : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorCurrencyAutoFormat, TRvDokSumator)
public:
    void Prepare() override;
    void Modify() override;

private:
    QString FFormatInt;
};

class TRvDokSumatorMinIloscCyfr : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorMinIloscCyfr, TRvDokSumator)
public:
    int IloscCyfr() const { return FIloscCyfr; }
    void SetIloscCyfr(int AValue) { FIloscCyfr = AValue; }
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    int FIloscCyfr = 0;
};

// Per-row bookkeeping of the operand texts last seen, shared by the row
// sum and the accessory-mass calculator.
using TRvDokOstatnieWartosci = QHash<QString, QString>;

class TRvDokSumatorPol : public TRvDokSumator {
    HB_CLASS(TRvDokSumatorPol, TRvDokSumator)
public:
    TRvDokSumatorPol();
    ~TRvDokSumatorPol() override;
    bool ObliczajGdyPuste() const { return FObliczajGdyPuste; }
    void SetObliczajGdyPuste(bool AValue) { FObliczajGdyPuste = AValue; }
    TRvDokProcesPole* Operand() const { return FOperand; }
    void SetOperand(TRvDokProcesPole* AValue);
    bool WartoscZeroLicz() const { return FWartoscZeroLicz; }
    void SetWartoscZeroLicz(bool AValue) { FWartoscZeroLicz = AValue; }
    void Modify() override;
    const TRvDokOstatnieWartosci& OstatnieWartosci() const { return FOstatnie; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FObliczajGdyPuste = false;
    TRvDokProcesPole* FOperand;
    bool FWartoscZeroLicz = false;
    TRvDokOstatnieWartosci FOstatnie;
};

class TRvDokCustomKalkulatorMasPrzyborow : public TRvDokModyfikatorLiczbowy {
    HB_CLASS(TRvDokCustomKalkulatorMasPrzyborow, TRvDokModyfikatorLiczbowy)
public:
    TRvDokCustomKalkulatorMasPrzyborow();
    ~TRvDokCustomKalkulatorMasPrzyborow() override;
    TRvDokProcesPole* Operand() const { return FOperand; }
    void SetOperand(TRvDokProcesPole* AValue);
    void Prepare() override;
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // The unit mass of one step.
    virtual int64_t GetItemValue(IDocumentProcessIteration* AIteracja);
    TRvDokDane* FDokument = nullptr;

private:
    TRvDokProcesPole* FOperand;
    TRvDokOstatnieWartosci FOstatnie;
};

class TRvDokKalkulatorMasPrzyborow : public TRvDokCustomKalkulatorMasPrzyborow {
    HB_CLASS(TRvDokKalkulatorMasPrzyborow, TRvDokCustomKalkulatorMasPrzyborow)
};

// ---------------------------------------------------------------- expressions

class TRvDokProcesPoleWyrazenie : public TRvDokProcesPole {
    HB_CLASS(TRvDokProcesPoleWyrazenie, TRvDokProcesPole)
public:
    QString Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { FFormat = AValue; }
    TRvDokPoleTypWartosci TypWartosci() const { return FTypWartosci; }
    void SetTypWartosci(TRvDokPoleTypWartosci AValue) { FTypWartosci = AValue; }
    // The text, or the number formatted with Format; "Nieobsługiwany typ
    // wartości." for another value kind.
    QString GetAsString(const TRvDocDaneBase& ADane, int APozycja) const override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFormat;
    TRvDokPoleTypWartosci FTypWartosci = ptwString;
};

class TRvDokGeneratorWyrazenItem : public TCollectionItem {
    HB_CLASS(TRvDokGeneratorWyrazenItem, TCollectionItem)
public:
    TRvDokGeneratorWyrazenItem();
    ~TRvDokGeneratorWyrazenItem() override;
    bool Aktywny() const { return FAktywny; }
    void SetAktywny(bool AValue) { FAktywny = AValue; }
    TRvDokProcesPoleWyrazenie* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPoleWyrazenie* AValue);
    QString WarunekClassName() const { return FWarunek.ClassName(); }
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }
    QString Wyrazenie() const { return FWyrazenie; }
    void SetWyrazenie(const QString& AValue) { FWyrazenie = AValue; }
    QString DisplayName() const override { return FWyrazenie.isEmpty() ? TCollectionItem::DisplayName() : FWyrazenie; }
    void Prepare(const IPtr<IInterface>& ACustomData);
    // Empty when the condition fails there; else Wyrazenie with the field's
    // text for its "%s".
    QString GetText(TRvDokDane& ADane, int APozycja);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FAktywny = true;
    TRvDokProcesPoleWyrazenie* FPole;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
    QString FWyrazenie;
};

class TRvDokGeneratorWyrazenColl : public THbCollectionGeneric<TRvDokGeneratorWyrazenItem> {
    HB_CLASS(TRvDokGeneratorWyrazenColl, THbCollectionGeneric<TRvDokGeneratorWyrazenItem>)
public:
    using THbCollectionGeneric<TRvDokGeneratorWyrazenItem>::THbCollectionGeneric;
    QString GetText(TRvDokDane& ADane, int APozycja);
};

class TRvDokGeneratorWyrazen : public TRvDokModyfikatorWartosci {
    HB_CLASS(TRvDokGeneratorWyrazen, TRvDokModyfikatorWartosci)
public:
    TRvDokGeneratorWyrazen();
    ~TRvDokGeneratorWyrazen() override;
    TRvDokProcesPoleWynik* Wynik() const { return FWynik; }
    void SetWynik(TRvDokProcesPoleWynik* AValue);
    TRvDokGeneratorWyrazenColl* Wyrazenie() const { return FWyrazenie; }
    void SetWyrazenie(TRvDokGeneratorWyrazenColl* AValue) { FWyrazenie->Assign(AValue); }
    void Prepare() override;
    void Modify() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPoleWynik* FWynik;
    TRvDokGeneratorWyrazenColl* FWyrazenie;
};

void RegisterRvDocProcesyModyfikacjeAutoTypes();
void UnregisterRvDocProcesyModyfikacjeAutoTypes();
