#pragma once
// The automatic edit of a document kind: the repository node that holds the
// tree of processes run after every edit, and the decorator through which
// the form window drives it (with the user's Force flag).
//
// Ownership: the node owns its process list; its custom data (one object
// answering for the documents-list data and the process options) is held by
// an interface reference. The decorator holds the wrapped process by an
// interface reference.

#include "editor/processes/uRvDocProcesy.h"

inline const QString RV_DOK_EDYCJA_AUTO_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%s\\Edycja automatyczna");
inline const QString RV_DOK_KONTROLA_AUTO_PATH =
    QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%s\\Kontrola automatyczna");

class TRvDokEdycjaAuto : public THbPersistentProcess {
    HB_CLASS(TRvDokEdycjaAuto, THbPersistentProcess)
public:
    TRvDokEdycjaAuto();
    ~TRvDokEdycjaAuto() override;
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    QString DokumentId() const { return FDokumentId; }
    void SetDokumentId(const QString& AValue) { FDokumentId = AValue; }
    TRvDokProcesyGrupaColl* Elementy() const { return FElementy; }
    void SetElementy(TRvDokProcesyGrupaColl* AValue) { FElementy->Assign(AValue); }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;
    // An automatic-edit data object with new documents-list data and new
    // process options set into it, all from the service locator.
    void CreateCustomData() override;

private:
    QString FDokumentId;
    TRvDokProcesyGrupaColl* FElementy;
};

class TRvDocEditAutoProcessDecorator : public TInterfacedObject, public virtual IDocumentAutoEditProcess {
    HB_CLASS(TRvDocEditAutoProcessDecorator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocEditAutoProcessDecorator(const IPtr<IHbProcess>& AProcess) : FProcess(AProcess) {}
    void Execute(bool AForce) override;
    void Execute() override { FProcess->Execute(); }
    IPtr<IInterface> GetCustomData() override { return FProcess->GetCustomData(); }
    bool Available() override { return FProcess->Available(); }
    void PrepareProcessData(TInterfaceList& AList) override { FProcess->PrepareProcessData(AList); }
    const IDocumentCurrentField* GetDocCurrField() override;
    void SetDocCurrField(const IDocumentCurrentField* AValue) override;
    const IPtr<IHbProcess>& Process() const { return FProcess; }

private:
    IPtr<IHbProcess> FProcess;
};

// The process at a repository path wrapped for the form window: a copy of
// the node (the caller's), decorated when it answers IHbProcess; nil when
// the path holds nothing or no process.
IPtr<IDocumentAutoEditProcess> RvDocEditAutoProcessFind(const QString& APath);

void RegisterRvDocEdycjaAutoTypes();
void UnregisterRvDocEdycjaAutoTypes();
