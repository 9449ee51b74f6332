#pragma once
// The notepad entries of a document kind edited from other windows: the
// catalogue's notepad commands run a process that brings the kind's form
// window to the front, or opens the kind's notepad-entries window (a form
// window in notepad mode) titled with the notepad's caption.
//
// Ownership: the factory and the process are counted interfaces; the window
// a process opens belongs to the desktop.

#include "editor/model/uRvAppOknaIntf.h"
#include "framework/HbProcesses.h"

#include <QString>

struct IRvAppDocumentNotepadEditShowProcessFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppDocumentNotepadEditShowProcessFactory)
    // A process that shows the notepad of the id with that title.
    virtual IPtr<IHbAsceticProcess> Produce(const QString& ADocumentId, const QString& ATitle) = 0;
};

class TRvDocumentNotepadEditShowProcess : public TInterfacedObject, public virtual IHbAsceticProcess {
    HB_CLASS(TRvDocumentNotepadEditShowProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDocumentNotepadEditShowProcess(const IPtr<IRvAppFormularzeFabryka>& fabryka, const QString& dokumentId,
                                      const QString& tytul);
    // A form window of the id on the desktop is selected; else the
    // registry's notepad-entries window of the id (form kind 0) gets the
    // title as its text and file name, loads the id's entries and is
    // inserted. A window that was not fully made is dropped silently.
    void Execute() override;

    const QString& DokumentId() const { return FDokumentId; }
    const QString& Tytul() const { return FTytul; }

private:
    IPtr<IRvAppFormularzeFabryka> FFabryka;
    QString FDokumentId;
    QString FTytul;
};

class TRvDocumentNotepadEditShowProcessFactory : public TInterfacedObject,
                                                 public virtual IRvAppDocumentNotepadEditShowProcessFactory {
    HB_CLASS(TRvDocumentNotepadEditShowProcessFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Over the form-creators registry of the service locator.
    IPtr<IHbAsceticProcess> Produce(const QString& ADocumentId, const QString& ATitle) override;
};
