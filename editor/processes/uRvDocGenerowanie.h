#pragma once
// Document generation: a new document of one kind (the target) made from
// the document being worked on (the source). Four configurable roles: a
// preparation, a read step chosen by the source's kind, a creator that makes
// the target, and a write step chosen by the target's kind. Read and write
// steps are tables keyed by document kind id.
//
// Ownership: the generation object owns its two tables, its creator and its
// preparation; a table item owns its process. The write step made on first
// need is reference counted and kept in the run's generate-process data;
// it points at the Zapis table without owning it, and the generation object
// takes it out of that data when it dies so that it never outlives the
// table (and no reference cycle keeps the data alive).

#include "editor/processes/uRvDocProcesy.h"
#include "framework/data/HbDbIntf.h"

HB_DECLARE_EXCEPTION(EDokumentBrakDefinicjiBase, Exception)

class EDokumentBrakDefinicji : public EDokumentBrakDefinicjiBase {
public:
    EDokumentBrakDefinicji() = default;
    EDokumentBrakDefinicji(const QString& AMessage, const QString& ADocumentId)
        : EDokumentBrakDefinicjiBase(AMessage), FDocumentId(ADocumentId)
    {
    }
    static EDokumentBrakDefinicji CreateFmt(const QString& AFormat, std::initializer_list<Variant> AArgs,
                                           const QString& ADocumentId);
    const char* ClassName() const override { return "EDokumentBrakDefinicji"; }
    bool InheritsFrom(const char* AClassName) const override
    {
        return qstrcmp(AClassName, "EDokumentBrakDefinicji") == 0 || Exception::InheritsFrom(AClassName);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EDokumentBrakDefinicji>(*this); }
    const QString& DocumentId() const { return FDocumentId; }

private:
    QString FDocumentId;
};

class TRvGenerowanieDokumentProcesItem : public TCollectionItem {
    HB_CLASS(TRvGenerowanieDokumentProcesItem, TCollectionItem)
public:
    QString DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& AValue) { FDokumentId = AValue; }
    QString ProcesClassName() const { return FProces.ClassName(); }
    void SetProcesClassName(const QString& AValue) { FProces.SetClassName(AValue, this); }
    TRvProces* Proces() const { return FProces.Get(); }
    // The class of the given process, then its properties; nil frees.
    void SetProces(TRvProces* AValue) { FProces.Assign(AValue, this); }
    QString DisplayName() const override { return FDokumentId; }
    QString GetDocId() const { return FDokumentId; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FDokumentId;
    TRvOwnedPart<TRvProces> FProces;
};

class TRvGenerowanieDokumentProcesColl : public THbCollectionGeneric<TRvGenerowanieDokumentProcesItem> {
    HB_CLASS(TRvGenerowanieDokumentProcesColl, THbCollectionGeneric<TRvGenerowanieDokumentProcesItem>)
public:
    using THbCollectionGeneric<TRvGenerowanieDokumentProcesItem>::THbCollectionGeneric;
    // Runs the first entry whose id equals ADokumentId without regard to
    // ASCII letter case; false when none does. Later matches never run.
    bool Wykonaj(const QString& ADokumentId, const IPtr<IInterface>& ACustomData);
};

class TRvDokProcesGenerowanieDokumentu : public TRvProces {
    HB_CLASS(TRvDokProcesGenerowanieDokumentu, TRvProces)
public:
    TRvDokProcesGenerowanieDokumentu();
    ~TRvDokProcesGenerowanieDokumentu() override;
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvGenerowanieDokumentProcesColl* Odczyt() const { return FOdczyt; }
    void SetOdczyt(TRvGenerowanieDokumentProcesColl* AValue) { FOdczyt->Assign(AValue); }
    TRvGenerowanieDokumentProcesColl* Zapis() const { return FZapis; }
    void SetZapis(TRvGenerowanieDokumentProcesColl* AValue) { FZapis->Assign(AValue); }
    QString KreatorClassName() const { return FKreator.ClassName(); }
    void SetKreatorClassName(const QString& AValue) { FKreator.SetClassName(AValue, this); }
    TRvProces* Kreator() const { return FKreator.Get(); }
    void SetKreator(TRvProces* AValue) { FKreator.Assign(AValue, this); }
    QString PreparacjaClassName() const { return FPreparacja.ClassName(); }
    void SetPreparacjaClassName(const QString& AValue) { FPreparacja.SetClassName(AValue, nullptr); }
    TRvProces* Preparacja() const { return FPreparacja.Get(); }
    void SetPreparacja(TRvProces* AValue) { FPreparacja.Assign(AValue, nullptr); }
    // The rows read from the source (the run's rows-list data set).
    IHbProcessDataDataSetRowsList* DataSet() const { return FDataSet.get(); }

    // Preparation, the read step of the source's kind (none: a silent end),
    // then the creator when there is one.
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // A container with new documents-list, rows-list, generate-options,
    // generate-process, import and template-read data.
    void CreateCustomData() override;

private:
    TRvGenerowanieDokumentProcesColl* FOdczyt;
    TRvGenerowanieDokumentProcesColl* FZapis;
    TRvOwnedPart<TRvProces> FKreator;
    TRvOwnedPart<TRvProces> FPreparacja;
    IPtr<IHbProcessDataDataSetRowsList> FDataSet;
    IPtr<IDocumentGenerateProcessData> FMadeIn;
};

// The write step: the Zapis entry of the target's kind.
class TRvDokGenerujDokument : public TRvProces {
    HB_CLASS(TRvDokGenerujDokument, TRvProces)
public:
    TRvGenerowanieDokumentProcesColl* DokumentyProcesy() const { return FDokumentyProcesy; }
    void SetDokumentyProcesy(TRvGenerowanieDokumentProcesColl* AValue) { FDokumentyProcesy = AValue; }
    void Execute() override;

private:
    TRvGenerowanieDokumentProcesColl* FDokumentyProcesy = nullptr;
};

// A read step for reports: no entry for the source's kind raises
// EDokumentBrakDefinicji.
class TRvDokGenerujRaportOdczyt : public TRvProces {
    HB_CLASS(TRvDokGenerujRaportOdczyt, TRvProces)
public:
    TRvDokGenerujRaportOdczyt();
    ~TRvDokGenerujRaportOdczyt() override;
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    TRvGenerowanieDokumentProcesColl* Odczyt() const { return FOdczyt; }
    void SetOdczyt(TRvGenerowanieDokumentProcesColl* AValue) { FOdczyt->Assign(AValue); }
    IPtr<IRvAppDokumentyInfo> DokumentyInfo();
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvGenerowanieDokumentProcesColl* FOdczyt;
    IPtr<IRvAppDokumentyInfo> FDokumentyInfo;
};

// The source kind of a run: the current field's document id; raises the
// multi-data error without documents-list data.
QString RvGenerowanieZrodloId(const IPtr<IInterface>& ACustomData);

void RegisterRvDocGenerowanieTypes();
void UnregisterRvDocGenerowanieTypes();
