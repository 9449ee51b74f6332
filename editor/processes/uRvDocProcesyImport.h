#pragma once
// Import of data-set rows into the documents of the current workbook: each
// row becomes a line of a group (going on in new documents when one is
// full), a line of the group of existing documents, or a whole document.
// What is written for a row is a process of its own (Operacja) which finds
// the iteration record in its data; where the row goes is decided by an
// import iterator that moves the workbook's navigator.
//
// Ownership: the import process owns its iterator and its two processes
// (TRvOwnedPart) and the next-document process it makes on first need; an
// iterator owns its new-document condition and the group reference it
// walks. Data sets, workbooks and navigators are never owned.

#include "editor/processes/uRvDocProcesy.h"
#include "framework/data/HbDbIntf.h"
#include <functional>

inline const QString RV_DOK_ITERATORY_IMPORTU_LIST_ID = QStringLiteral("RV_DOK_ITERATORY_IMPORTU_LIST_ID");

// Moves the workbook to the next document (a new one past the end).
class TRvDokProcesDokumentNastepny : public TRvProces {
    HB_CLASS(TRvDokProcesDokumentNastepny, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Dokument->Następny"); }
    // "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s" without
    // documents-list data.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

private:
    IPtr<IDocumentsListProcessData> FData;
    IPtr<IProgress> FProgress;
};

class TRvDokCustomIteratorImportu : public TRvDokCustomIteratorPol {
    HB_CLASS(TRvDokCustomIteratorImportu, TRvDokCustomIteratorPol)
public:
    using TDokumentPoczatekEvent = std::function<void(const IPtr<IInterface>&)>;
    TRvDokCustomIteratorImportu();
    ~TRvDokCustomIteratorImportu() override;

    // The group walked.
    TRvDokumentPoleId Id() const { return FGrupa->Id(); }
    void SetId(TRvDokumentPoleId AValue) { FGrupa->SetId(AValue); }
    QString WarunekNowyDokumentClassName() const { return FWarunekNowyDokument.ClassName(); }
    void SetWarunekNowyDokumentClassName(const QString& AValue) { FWarunekNowyDokument.SetClassName(AValue, this); }
    TRvDokProcesWarunek* WarunekNowyDokument() const { return FWarunekNowyDokument.Get(); }
    void SetWarunekNowyDokument(TRvDokProcesWarunek* AValue) { FWarunekNowyDokument.Assign(AValue, this); }
    const TDokumentPoczatekEvent& OnDokumentPoczatek() const { return FOnDokumentPoczatek; }
    void SetOnDokumentPoczatek(TDokumentPoczatekEvent AValue) { FOnDokumentPoczatek = std::move(AValue); }

    using TRvDokCustomIteratorPol::Prepare;
    // Takes the documents-list data, the import data (optional) and the
    // custom data for the new-document test.
    virtual void Prepare(const IPtr<IInterface>& ACustomData);
    void Reset() override;
    // The walk is over (its end or a failure): what the walk changed for
    // its own sake is put back.
    virtual void KoniecIteracji() {}

protected:
    void AssignTo(TPersistent* ADest) const override;
    // Fires OnDokumentPoczatek with the custom data (without a handler the
    // navigator goes to the next document itself).
    virtual void DokumentPoczatek();
    // Positions the workbook for the first row.
    virtual void PrzygotujDokument() {}
    // The next row of the data; false when there is none.
    virtual bool NextRow() { return false; }
    bool ImportAppend() const { return FImportData && FImportData->GetImportMode() == dimAppend; }
    // Whether the placed row starts a new document.
    bool NowyDokument();
    // Walks the lines of the current document from the last backwards while
    // Warunek accepts them; true when the last line itself was refused.
    bool WalkBackFull();
    TRvDokSkoroszytNawigator* Navigator() const { return FProcessData ? FProcessData->GetNavigator() : nullptr; }
    TRvDokDane* NavigatorDocument() const;

    IPtr<IInterface> FCustomData;
    IPtr<IDocumentImportProcessData> FImportData;

private:
    TRvDokCustomProcesPole* FGrupa;
    TRvOwnedPart<TRvDokProcesWarunek> FWarunekNowyDokument;
    TDokumentPoczatekEvent FOnDokumentPoczatek;
};

// Rows from the data set of the process data, honouring its filter.
class TRvDokCustomDataSetIteratorImportu : public TRvDokCustomIteratorImportu {
    HB_CLASS(TRvDokCustomDataSetIteratorImportu, TRvDokCustomIteratorImportu)
public:
    using TRvDokCustomIteratorImportu::Prepare;
    // "Struktura danych nie obsługuje interfejsu IHbProcessDataDataSet"
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    int GetProgressCurrent() override;
    int GetProgressMax() override;
    void Reset() override;

protected:
    bool NextRow() override;

private:
    IPtr<IHbProcessDataDataSet> FDataSet;
    bool FFirst = true;
};

// Lines of group Id from the last document on, new documents when full.
class TRvDokIteratorImportuPozycjeGrupy : public TRvDokCustomDataSetIteratorImportu {
    HB_CLASS(TRvDokIteratorImportuPozycjeGrupy, TRvDokCustomDataSetIteratorImportu)
public:
    bool DokumentCzysc() const { return FDokumentCzysc; }
    void SetDokumentCzysc(bool AValue) { FDokumentCzysc = AValue; }
    void Reset() override;
    bool MoveNext() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    void DokumentPoczatek() override;
    void PrzygotujDokument() override;
    // Places the next line past a full document: always in a new document
    // after the workbook's last one.
    void NextDocument();
    TRvDokDane* CurrentDoc() const { return DocumentAt(FDocIndex); }

private:
    bool FDokumentCzysc = true;
};

// Lines of group Id of the documents already there, one after another.
class TRvDokIteratorImportuPozycjeGrupyWpisane : public TRvDokCustomDataSetIteratorImportu {
    HB_CLASS(TRvDokIteratorImportuPozycjeGrupyWpisane, TRvDokCustomDataSetIteratorImportu)
public:
    ~TRvDokIteratorImportuPozycjeGrupyWpisane() override;
    bool DokumentCzysc() const { return FDokumentCzysc; }
    void SetDokumentCzysc(bool AValue) { FDokumentCzysc = AValue; }
    uint32_t PominNOstatnich() const { return FPominNOstatnich; }
    void SetPominNOstatnich(uint32_t AValue) { FPominNOstatnich = AValue; }
    void Reset() override;
    bool MoveNext() override;
    // The navigator back at the remembered index, its notifications on.
    void KoniecIteracji() override { Restore(); }

protected:
    void AssignTo(TPersistent* ADest) const override;
    void PrzygotujDokument() override;

private:
    void Restore();
    bool FDokumentCzysc = false;
    uint32_t FPominNOstatnich = 0;
    int FSavedIndex = 0;
    TRvDokSkoroszytNawigator* FBlocked = nullptr;
};

// One document per row; the row's field is the first of group Id.
class TRvDokIteratorImportuPozycjeDokumenty : public TRvDokCustomDataSetIteratorImportu {
    HB_CLASS(TRvDokIteratorImportuPozycjeDokumenty, TRvDokCustomDataSetIteratorImportu)
public:
    void Reset() override;
    bool MoveNext() override;

private:
    bool FFirstRow = true;
};

class TRvDokProcesImport : public TRvProces {
    HB_CLASS(TRvDokProcesImport, TRvProces)
public:
    TRvDokProcesImport();
    ~TRvDokProcesImport() override;
    QString GetDisplayName() const override { return QStringLiteral("Import danych do dokumentu"); }
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }

    QString IteratorClassName() const { return FIterator.ClassName(); }
    void SetIteratorClassName(const QString& AValue);
    TRvDokCustomIteratorImportu* Iterator() const { return FIterator.Get(); }
    void SetIterator(TRvDokCustomIteratorImportu* AValue);
    QString OperacjaClassName() const { return FOperacja.ClassName(); }
    void SetOperacjaClassName(const QString& AValue) { FOperacja.SetClassName(AValue, this); }
    TRvProces* Operacja() const { return FOperacja.Get(); }
    void SetOperacja(TRvProces* AValue) { FOperacja.Assign(AValue, this); }
    QString OperacjaDokumentNowyClassName() const { return FOperacjaDokumentNowy.ClassName(); }
    void SetOperacjaDokumentNowyClassName(const QString& AValue) { FOperacjaDokumentNowy.SetClassName(AValue, this); }
    TRvProces* OperacjaDokumentNowy() const { return FOperacjaDokumentNowy.Get(); }
    void SetOperacjaDokumentNowy(TRvProces* AValue) { FOperacjaDokumentNowy.Assign(AValue, this); }

    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    void HookIterator();
    void Walk(const IPtr<IInterface>& data);
    void DokumentPoczatek(const IPtr<IInterface>& ACustomData);

    TRvOwnedPart<TRvDokCustomIteratorImportu> FIterator;
    TRvOwnedPart<TRvProces> FOperacja;
    TRvOwnedPart<TRvProces> FOperacjaDokumentNowy;
    IPtr<IHbInterfaceContainer> FContainer;
    IPtr<IProgress> FProgress;
    TRvDokProcesDokumentNastepny* FNastepny = nullptr;
    IPtr<IHbProcess> FNastepnyRef;
    bool FPrepared = false;
};

void RegisterRvDocProcesyImportTypes();
void UnregisterRvDocProcesyImportTypes();
