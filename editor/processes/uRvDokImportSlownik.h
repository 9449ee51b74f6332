#pragma once
// "Import danych ze słownika": fills fields of the current document from a
// dictionary entry the user picks. The process is a skeleton of four object
// repository paths; what lies at each is composed in the repository:
//
//   AdresProcesWybor        "%s" = document kind id. The chooser (any
//                           IHbProcess, may be absent). Its custom data must
//                           offer ITemplateSelectData: it gets the current
//                           document and field, and after the run its
//                           template id holds "<dictionary id>:<name>" (no
//                           ":" = all id, empty name; empty = nothing picked).
//   AdresProcesRepozytorium "%s" = dictionary id, or no "%s" ("%%" = "%").
//                           An IProcesyRepozytorium (may be absent) whose
//                           "Preparuj proces" runs with the run's data.
//   AdresProcesSlowniki     "%s" = dictionary id. A TRvSlownikOpcje whose
//                           creator fills the data set of the run's data
//                           (IHbProcessDataDataSet) and sets IHbProcessResult.
//   AdresProcesWpis         "%s" x3 = kind id, dictionary id, name (a trailing
//                           "\" dropped). The writer (an IHbProcess) gets the
//                           run's data, or, when it keeps its own container,
//                           the data set and the documents-list data added.
//
// The run's data (made on first use) is an interface container holding
// IDocumentsListProcessData, IHbProcessDataDataSet, IHbProcessResult
// (false at start) and IHbDataSetContainer; the caller fills the
// documents-list data (navigator, current field) before Execute.
//
// Ids and names taken from the pick never reach another repository node:
// a value holding "\" and a path with an empty segment are refused.
//
// Ownership: the options object owns its creator; the process owns its run
// data through its interface reference and frees each repository copy it
// takes when the run ends.

#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbProcesses.h"

inline const QString RvImportSlownikPreparujProces = QStringLiteral("Preparuj proces");

// Fills a stored path template: each "%s" takes the next value, "%%" gives
// "%"; any other "%" sequence, or fewer values than "%s", is refused.
// AValues must not hold "\" and the result must have no empty segment (one
// trailing "\" is dropped first when ADropTrailing is set).
QString RvSlownikSciezka(const QString& ATemplate, const QStringList& AValues, bool ADropTrailing = false);

// A dictionary's options: its id and the creator process that fills the
// run's data set with the dictionary's rows.
class TRvSlownikOpcje : public THbPersistent {
    HB_CLASS(TRvSlownikOpcje, THbPersistent)
public:
    TRvSlownikOpcje();
    ~TRvSlownikOpcje() override;
    // Through AssignTo, so the owned creator is copied too.
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    const QString& Id() const { return FId; }
    void SetId(const QString& AValue) { FId = AValue; }
    QString KreatorClassName() const;
    void SetKreatorClassName(const QString& AValue);
    TClass KreatorClass() const { return FKreator ? FKreator->ClassType() : nullptr; }
    void SetKreatorClass(TClass AValue);
    THbPersistentProcess* Kreator() const { return FKreator; }
    // A copy of the given creator (of its class); nil removes it.
    void SetKreator(THbPersistentProcess* AValue);
    // The creator run over ACustomData; without a creator nothing runs.
    void KreatorExecute(const IPtr<IInterface>& ACustomData);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FId;
    THbPersistentProcess* FKreator = nullptr;
};

class TRvDokProcesImportSlownik : public THbPersistentProcess {
    HB_CLASS(TRvDokProcesImportSlownik, THbPersistentProcess)
public:
    const QString& AdresProcesWybor() const { return FAdresProcesWybor; }
    void SetAdresProcesWybor(const QString& AValue) { FAdresProcesWybor = AValue; }
    const QString& AdresProcesRepozytorium() const { return FAdresProcesRepozytorium; }
    void SetAdresProcesRepozytorium(const QString& AValue) { FAdresProcesRepozytorium = AValue; }
    const QString& AdresProcesSlowniki() const { return FAdresProcesSlowniki; }
    void SetAdresProcesSlowniki(const QString& AValue) { FAdresProcesSlowniki = AValue; }
    const QString& AdresProcesWpis() const { return FAdresProcesWpis; }
    void SetAdresProcesWpis(const QString& AValue) { FAdresProcesWpis = AValue; }

    // The values of the last run (kept when there is no chooser).
    const QString& DocumentId() const { return FDocumentId; }
    const QString& DictionaryId() const { return FDictionaryId; }
    const QString& DictionaryName() const { return FDictionaryName; }

    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    void CreateCustomData() override;

private:
    void Wybierz(const IPtr<IInterface>& AData, IDocumentsListProcessData* ALista);
    void Zapisz(const IPtr<IInterface>& AData);

    QString FAdresProcesWybor;
    QString FAdresProcesRepozytorium;
    QString FAdresProcesSlowniki;
    QString FAdresProcesWpis;
    IPtr<IProcesyRepozytorium> FProcesyRepozytorium;
    QString FDocumentId;
    QString FDictionaryId;
    QString FDictionaryName;
};

void RegisterRvDokImportSlownikTypes();
void UnregisterRvDokImportSlownikTypes();
