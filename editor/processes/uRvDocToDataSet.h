#pragma once
// The documents of a workbook read as rows of a data set: a field iterator
// walks fields or documents and every step appends one row, each data-set
// field filled by a value reader (one field, a corrected number, a group
// joined into a text or into lines, the first non-zero number of a group,
// the document's index). A second process edits the rows of a data set
// with expressions of the data layer's expression engine.
//
// Ownership: readers, the correction, field references and collections are
// owned by the object that holds them (members or TRvOwnedPart); the data
// set comes with the process data and is never owned.

#include "editor/processes/uRvDocProcesy.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/ADExpression.h"

inline const QString RV_DOK_WARTOSCI_LIST_ID = QStringLiteral("RV_DOK_WARTOSCI_LIST_ID");

enum TLiczbaKorektorDzialania { lkdBrak, lkdDodaj, lkdOdejmij, lkdMnoz, lkdDziel };

class TRvLiczbaKorektor : public THbPersistent {
    HB_CLASS(TRvLiczbaKorektor, THbPersistent)
public:
    TLiczbaKorektorDzialania Dzialanie() const { return FDzialanie; }
    void SetDzialanie(TLiczbaKorektorDzialania AValue) { FDzialanie = AValue; }
    Currency Wartosc() const { return FWartosc; }
    void SetWartosc(Currency AValue) { FWartosc = AValue; }
    // Kept to four decimals; dividing by a zero Wartosc raises EZeroDivide
    // before any division.
    Currency Koryguj(Currency AValue) const;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TLiczbaKorektorDzialania FDzialanie = lkdBrak;
    Currency FWartosc;
};

class TRvDokWartosci : public THbOwnedPersistent {
    HB_CLASS(TRvDokWartosci, THbOwnedPersistent)
public:
    virtual QString GetDisplayText() const { return QString(); }
    virtual void Prepare(const IPtr<IInterface>& ACustomData) { (void)ACustomData; }
    virtual Variant Odczytaj(IDocumentProcessIteration* AIteracja) = 0;
};

class TRvDokWartoscPola : public TRvDokWartosci {
    HB_CLASS(TRvDokWartoscPola, TRvDokWartosci)
public:
    TRvDokWartoscPola();
    ~TRvDokWartoscPola() override;
    TRvDokProcesPole* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPole* AValue);
    TRvDokWartosciRodzaje Rodzaj() const { return FRodzaj; }
    void SetRodzaj(TRvDokWartosciRodzaje AValue) { FRodzaj = AValue; }
    QString GetDisplayText() const override;
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    TRvDokProcesPole* FPole;

private:
    TRvDokWartosciRodzaje FRodzaj = dwrString;
};

class TRvDokWartoscLiczba : public TRvDokWartosci {
    HB_CLASS(TRvDokWartoscLiczba, TRvDokWartosci)
public:
    TRvDokWartoscLiczba();
    ~TRvDokWartoscLiczba() override;
    TRvDokProcesPole* Pole() const { return FPole; }
    void SetPole(TRvDokProcesPole* AValue);
    TRvLiczbaKorektor* Korektor() const { return FKorektor; }
    void SetKorektor(TRvLiczbaKorektor* AValue) { FKorektor->Assign(AValue); }
    QString GetDisplayText() const override;
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesPole* FPole;
    TRvLiczbaKorektor* FKorektor;
};

class TRvDokWartoscLista : public TRvDokWartosci {
    HB_CLASS(TRvDokWartoscLista, TRvDokWartosci)
public:
    TRvDokWartoscLista();
    ~TRvDokWartoscLista() override;
    TRvDokProcesColl* Pola() const { return FPola; }
    void SetPola(TRvDokProcesColl* AValue) { FPola->Assign(AValue); }
    QString Separator() const { return FSeparator; }
    void SetSeparator(const QString& AValue) { FSeparator = AValue; }
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokProcesColl* FPola;
    QString FSeparator;
};

class TRvDokWartoscGrupy : public TRvDokWartosci {
    HB_CLASS(TRvDokWartoscGrupy, TRvDokWartosci)
public:
    TRvDokWartoscGrupy();
    ~TRvDokWartoscGrupy() override;
    TRvDokProcesPoleIteracja* Grupa() const { return FGrupa; }
    void SetGrupa(TRvDokProcesPoleIteracja* AValue);
    QString GetDisplayText() const override;
    void Prepare(const IPtr<IInterface>& ACustomData) override { FGrupa->Prepare(ACustomData); }
    // The non-empty trimmed texts, one blank between two.
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // The trimmed texts of the fields the group's iterator yields, read from
    // the record's document.
    QStringList Texts(IDocumentProcessIteration* AIteracja);
    // Each step's field index.
    std::vector<int> Steps();

private:
    TRvDokProcesPoleIteracja* FGrupa;
};

class TRvDokWartoscGrupyLista : public TRvDokWartoscGrupy {
    HB_CLASS(TRvDokWartoscGrupyLista, TRvDokWartoscGrupy)
public:
    // Every text followed by CR LF.
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;
};

class TRvDokLiczbaSkrajnaGrupy : public TRvDokWartoscGrupy {
    HB_CLASS(TRvDokLiczbaSkrajnaGrupy, TRvDokWartoscGrupy)
public:
    // The first value of at least 1, else the last value read (0 for none).
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;
};

class TRvDokWartoscDokumentIndeks : public TRvDokWartosci {
    HB_CLASS(TRvDokWartoscDokumentIndeks, TRvDokWartosci)
public:
    QString GetDisplayText() const override { return QStringLiteral("Indeks dokumentu"); }
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    Variant Odczytaj(IDocumentProcessIteration* AIteracja) override;

private:
    IPtr<IDocumentsListProcessData> FData;
};

class TRvDokToDataSetItem : public TCollectionItem {
    HB_CLASS(TRvDokToDataSetItem, TCollectionItem)
public:
    bool CzyscPowtorzone() const { return FCzyscPowtorzone; }
    void SetCzyscPowtorzone(bool AValue) { FCzyscPowtorzone = AValue; }
    QString NazwaPola() const { return FNazwaPola; }
    void SetNazwaPola(const QString& AValue) { FNazwaPola = AValue; }
    QString WartosciClassName() const { return FWartosci.ClassName(); }
    void SetWartosciClassName(const QString& AValue) { FWartosci.SetClassName(AValue, this); }
    TRvDokWartosci* Wartosci() const { return FWartosci.Get(); }
    void SetWartosci(TRvDokWartosci* AValue) { FWartosci.Assign(AValue, this); }
    QString DisplayName() const override;
    // Prepares the reader and forgets the last value.
    void Prepare(const IPtr<IInterface>& ACustomData);
    // The data-set field named NazwaPola from the reader's value.
    void Fill(TDataSet& ADataSet, IDocumentProcessIteration* AIteracja);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FCzyscPowtorzone = false;
    QString FNazwaPola;
    TRvOwnedPart<TRvDokWartosci> FWartosci;
    Variant FLast;
    bool FHasLast = false;
};

class TRvDokToDataSetColl : public THbCollectionGeneric<TRvDokToDataSetItem> {
    HB_CLASS(TRvDokToDataSetColl, THbCollectionGeneric<TRvDokToDataSetItem>)
public:
    using THbCollectionGeneric<TRvDokToDataSetItem>::THbCollectionGeneric;
};

class TRvDokProcesOdczyt : public TRvProces {
    HB_CLASS(TRvDokProcesOdczyt, TRvProces)
public:
    void Execute() override;

protected:
    virtual void Read() {}
    virtual void Prepare();
    IPtr<IDocumentsListProcessData> FProcessData;
};

class TRvDokToDataSet : public TRvDokProcesOdczyt {
    HB_CLASS(TRvDokToDataSet, TRvDokProcesOdczyt)
public:
    TRvDokToDataSet();
    ~TRvDokToDataSet() override;
    QString GetDisplayName() const override { return QStringLiteral("Pola dokumentu => DataSet"); }
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvDokProcesPoleIteracja* Wartosci() const { return FWartosci; }
    void SetWartosci(TRvDokProcesPoleIteracja* AValue);
    TRvDokToDataSetColl* Elementy() const { return FElementy; }
    void SetElementy(TRvDokToDataSetColl* AValue) { FElementy->Assign(AValue); }

protected:
    void AssignTo(TPersistent* ADest) const override;
    // "Struktura danych nie obsługuje interfejsu: %s" without a data set.
    void Prepare() override;
    // One row per step; a row that fails to fill is cancelled.
    void Read() override;

private:
    TRvDokProcesPoleIteracja* FWartosci;
    TRvDokToDataSetColl* FElementy;
    TDataSet* FDataSet = nullptr;
};

class TDataSetRowModifyItem : public TCollectionItem {
    HB_CLASS(TDataSetRowModifyItem, TCollectionItem)
public:
    QString NazwaPola() const { return FNazwaPola; }
    void SetNazwaPola(const QString& AValue) { FNazwaPola = AValue; }
    QString Wyrazenie() const { return FWyrazenie; }
    void SetWyrazenie(const QString& AValue);
    QString DisplayName() const override;
    // A different data set drops the evaluator.
    void SetDataSet(TDataSet* AValue);
    // The expression's value into the field, as text.
    void Apply();

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FNazwaPola;
    QString FWyrazenie;
    TDataSet* FDataSet = nullptr;
    IPtr<IADStanExpressionEvaluator> FEvaluator;
};

class TDataSetRowModifyColl : public THbCollectionGeneric<TDataSetRowModifyItem> {
    HB_CLASS(TDataSetRowModifyColl, THbCollectionGeneric<TDataSetRowModifyItem>)
public:
    using THbCollectionGeneric<TDataSetRowModifyItem>::THbCollectionGeneric;
};

class TProcessDataSetRowsModify : public TRvProces {
    HB_CLASS(TProcessDataSetRowsModify, TRvProces)
public:
    TProcessDataSetRowsModify();
    ~TProcessDataSetRowsModify() override;
    QString GetDisplayName() const override { return QStringLiteral("DataSet - modyfikator"); }
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& AValue) { FFilter = AValue; }
    TDataSetRowModifyColl* Modyfikacje() const { return FModyfikacje; }
    void SetModyfikacje(TDataSetRowModifyColl* AValue) { FModyfikacje->Assign(AValue); }
    // "Interfejs nie obsługuje interfejsu: %s w trybie MultiData."
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFilter;
    TDataSetRowModifyColl* FModyfikacje;
    IPtr<IHbProcessDataDataSet> FData;
};

void RegisterRvDocToDataSetTypes();
void UnregisterRvDocToDataSetTypes();
