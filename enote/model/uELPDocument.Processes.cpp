#include "enote/model/uELPDocument.Processes.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"

void TELPDocumentExporterProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName)
{
    // written whole in memory first: an error of the export leaves the file alone
    TMemoryStream stream;
    AWorkbook->ExportToELP(stream, AWorkbook->ActiveIndex(), srmFile, true);
    SaveFileAtomic(AFileName, stream.Data());
    if (FNotification)
        FNotification->Execute();
}

void RegisterELPDocumentProcessTypes()
{
    GlobalContainer().RegisterFactory<IELPDocumentExporter>(
        [] { return IPtr<IELPDocumentExporter>(new TELPDocumentExporterProcess()); });
}
