#pragma once
// Processes that change the current document from an expression: the
// modifier base (documents-list data from the custom data), the
// expression-to-field process and the condition that holds when an
// expression's value changed since its previous check. Every expression is
// parsed by the data layer's one expression engine over the expression data
// source the process data offers.
//
// Ownership: the result reference, the index calculator and the condition
// are owned by the process (TRvOwnedPart); the expression source and the
// compiled evaluator are interface references dropped with the process.

#include "editor/processes/uRvDocProcesy.h"
#include "platform/db/ADExpression.h"

enum TRvWyrazenieWynikRodzaj { wwrString, wwrInteger, wwrCurrency };

// The expression source of the process data: an IADStanExpressionDataSource
// itself, else the one a documents expression source holds; nil when none.
IPtr<IADStanExpressionDataSource> RvExpressionDataSource(const IPtr<IInterface>& ACustomData);

class TRvDokProcesModyfikator : public TRvProces {
    HB_CLASS(TRvDokProcesModyfikator, TRvProces)
public:
    // Prepare, then Modify when the process is available.
    void Execute() override;
    IDocumentsListProcessData* ProcessData() const { return FProcessData.get(); }

protected:
    virtual void Modify() = 0;
    // "Struktura danych nie obsługuje interfejsu: IDocumentsListProcessData"
    virtual void Prepare();

    IPtr<IDocumentsListProcessData> FProcessData;
};

class TRvDokProcesDaneZWyrazenia : public TRvDokProcesModyfikator {
    HB_CLASS(TRvDokProcesDaneZWyrazenia, TRvDokProcesModyfikator)
public:
    TRvDokProcesDaneZWyrazenia();
    ~TRvDokProcesDaneZWyrazenia() override;
    QString GetDisplayName() const override { return QStringLiteral("Wyrażenie=>Dokument"); }
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }

    QString Wyrazenie() const { return FWyrazenie; }
    void SetWyrazenie(const QString& AValue);
    TRvWyrazenieWynikRodzaj WyrazenieWynikRodzaj() const { return FWyrazenieWynikRodzaj; }
    void SetWyrazenieWynikRodzaj(TRvWyrazenieWynikRodzaj AValue) { FWyrazenieWynikRodzaj = AValue; }
    TRvDokProcesPoleWynik* Wynik() const { return FWynik; }
    void SetWynik(TRvDokProcesPoleWynik* AValue);
    QString IndeksClassName() const { return FIndeks.ClassName(); }
    void SetIndeksClassName(const QString& AValue) { FIndeks.SetClassName(AValue, this); }
    TRvDokCustomIndeksKalkulator* Indeks() const { return FIndeks.Get(); }
    void SetIndeks(TRvDokCustomIndeksKalkulator* AValue) { FIndeks.Assign(AValue, this); }
    QString WarunekClassName() const { return FWarunek.ClassName(); }
    void SetWarunekClassName(const QString& AValue) { FWarunek.SetClassName(AValue, this); }
    TRvDokProcesWarunek* Warunek() const { return FWarunek.Get(); }
    void SetWarunek(TRvDokProcesWarunek* AValue) { FWarunek.Assign(AValue, this); }

protected:
    // Indeks, Wynik, Wyrazenie and its result kind; not the condition.
    void AssignTo(TPersistent* ADest) const override;
    void Prepare() override;
    void Modify() override;

private:
    QString FWyrazenie;
    TRvWyrazenieWynikRodzaj FWyrazenieWynikRodzaj = wwrString;
    TRvDokProcesPoleWynik* FWynik;
    TRvOwnedPart<TRvDokCustomIndeksKalkulator> FIndeks;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunek;
    IPtr<IADStanExpressionDataSource> FSource;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
};

class TRvDokProcesWarunekWyrazenieZmianaWartosci : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekWyrazenieZmianaWartosci, TRvDokProcesWarunek)
public:
    QString Wyrazenie() const { return FWyrazenie; }
    // A different text un-prepares the condition: the next Prepare starts
    // a new first check.
    void SetWyrazenie(const QString& AValue);
    // "Interfejs nie obsługuje interfejsu: %s w trybie MultiData." without an
    // expression source.
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    // False on the first check after Prepare; then whether the value's text
    // differs from the one of the previous check.
    bool Check(int APozycja) override;
    void UnPrepare() override;
    QString LastValue() const { return FLastValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FWyrazenie;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
    QString FLastValue;
    bool FInitValue = false;
};

void RegisterRvDocProcesyModyfikacjeTypes();
void UnregisterRvDocProcesyModyfikacjeTypes();
