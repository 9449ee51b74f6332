#pragma once
// The carrier commands' processes that need no connection: writing the
// active note of an e-note workbook as carrier XML into a file.
//
// Ownership: reference counted; holds the notification process it is given.

#include "enote/model/uELPDocument.Intf.h"
#include "framework/HbProcesses.h"

class TELPDocumentExporterProcess : public TInterfacedObject, public virtual IELPDocumentExporter {
    HB_CLASS(TELPDocumentExporterProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TELPDocumentExporterProcess(const IPtr<IHbAsceticProcess>& ANotification = nullptr) : FNotification(ANotification) {}
    // The active note as carrier XML for a file registration, text
    // corrected; the file is replaced whole or left as it was. Then the
    // notification runs.
    void Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName) override;

private:
    IPtr<IHbAsceticProcess> FNotification;
};

void RegisterELPDocumentProcessTypes();
