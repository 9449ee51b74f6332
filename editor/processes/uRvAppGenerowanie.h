#pragma once
// The two steps of a generation that deal with windows, over the
// application's window services (editor/model/uRvAppOknaIntf.h): the
// creation of the target's window (an open window of the file, the file
// loaded into a new one, or a new empty window of the target's kind), and
// the finish (the window shown on the desktop, or freed).
//
// Ownership: a window made here belongs to the caller's generation until
// the finish inserts it into the desktop (which then owns it) or frees it.
// The processes keep interface references to the run's data only.

#include "editor/processes/uRvDocProcesy.h"

class TRvDokProcesUtworzDokument : public TRvProces {
    HB_CLASS(TRvDokProcesUtworzDokument, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Utworzenie generowanego dokumentu"); }
    // "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s" without
    // IDocumentGenerateOptionsData or IHbInterfaceContainer.
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

private:
    IPtr<IDocumentGenerateOptionsData> FOptions;
    IPtr<IHbInterfaceContainer> FContainer;
};

class TRvDokProcesDokumentPoGenerowaniu : public TRvProces {
    HB_CLASS(TRvDokProcesDokumentPoGenerowaniu, TRvProces)
public:
    QString GetDisplayName() const override { return QStringLiteral("Finalizacja generowania"); }
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;

private:
    IPtr<IDocumentGenerateOptionsData> FOptions;
};

void RegisterRvAppGenerowanieTypes();
void UnregisterRvAppGenerowanieTypes();
