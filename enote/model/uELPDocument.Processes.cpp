/*
 * Writes the active note of a workbook as carrier XML and tries out the carrier login entered in
 * the settings. The export goes from the workbook into memory, then to the file, then to the
 * optional notification. The test takes its options from the object that ConnectionOptions hands
 * out, so a caller fills that object before Execute. Failures of the test leave as HbException,
 * and success is kept in FLastVersion. The registration at the end makes both available through
 * the global container.
 */
#include "enote/model/uELPDocument.Processes.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

void TELPDocumentExporterProcess::Execute(const IPtr<IDocumentELPWorkbookVM>& AWorkbook, const QString& AFileName)
{
    // written whole in memory first: an error of the export leaves the file alone
    TMemoryStream stream;
    AWorkbook->ExportToELP(stream, AWorkbook->ActiveIndex(), srmFile, true);
    SaveFileAtomic(AFileName, stream.Data());
    // Reached when the file has been written, since an exception from the export or the save skips
    // it.
    if (FNotification)
        FNotification->Execute();
}

// ---------------------------------------------------------------- connection test

TELPSystemConnectionTestProcess::TELPSystemConnectionTestProcess(const IPtr<IELPB2BConnectionFactory>& AConnections,
                                                                 const IPtr<IHbMessageViewFactory>& AMessages)
    : FConnections(AConnections), FMessages(AMessages), FOptions(new TELPSystemConnectionOptionsData),
      FProgress(new THbProgressGroup)
{
}

void TELPSystemConnectionTestProcess::ProgressAdd(const IPtr<IHbProgress>& AProgress)
{
    FProgress->Add(AProgress);
}

void TELPSystemConnectionTestProcess::Execute()
{
    // The destructor stops the progress on a normal return and on every throw below.
    struct TStop {
        IHbProgress* P;
        ~TStop() { P->Stop(); }
    } stop{FProgress.get()};
    // Cleared before anything can fail, so a failed run never leaves the version of an earlier
    // one.
    FLastVersion.clear();
    FProgress->Start();
    FProgress->SetInfo(SELPConnectionTestInfo);
    FProgress->SetTotal(3);
    FProgress->NextStep();
    IPtr<IELPB2BConnectionFactory> factory = FConnections;
    // Built anew in each run without a given factory, so a changed ExtraCAFile takes effect at the
    // next test.
    if (!factory)
        factory = IPtr<IELPB2BConnectionFactory>(new TELPB2BConnectionFactory(FOptions->ExtraCAFile()));
    IPtr<IELPB2BConnection> c =
        factory->Produce(FOptions->ServerAddress(), FOptions->UserName(), FOptions->UserPassword(), FOptions->UserDomain(),
                         FOptions->TimeOut(), FOptions->ProxyHost(), FOptions->ProxyPort(), FOptions->ProxyUserName(),
                         FOptions->ProxyPassword());
    // A missing connection and an empty token both count as a failed login; without a connection
    // the message text is empty.
    if (!c || c->CurrentToken().isEmpty())
        throw HbException(SELPConnectionLoginError, {Variant(c ? c->LastCallResult().ErrorMessage() : QString())});
    c->SetBehalfOf(FOptions->BehalfOfCountryCode(), FOptions->BehalfOfRegon(), FOptions->BehalfOfOrganizationalUnit());
    FProgress->NextStep();
    const QString version = QString::fromUtf8(c->Version());
    if (version.isEmpty())
        throw HbException(SELPConnectionNoVersion);
    // Stored before the message is shown, because without FMessages this is the sole result.
    FLastVersion = version;
    if (FMessages)
        if (IPtr<IHbAsceticProcess> show = FMessages->ProduceFmt(SELPConnectionVersion, {Variant(version)}, mtInformation))
            show->Execute();
    FProgress->NextStep();
}

void RegisterELPDocumentProcessTypes()
{
    GlobalContainer().RegisterFactory<IELPDocumentExporter>(
        [] { return IPtr<IELPDocumentExporter>(new TELPDocumentExporterProcess()); });
    // the settings page's connection test, with the program's message boxes
    GlobalContainer().RegisterFactory<IELPSystemConnectionTestProces>([] {
        return IPtr<IELPSystemConnectionTestProces>(new TELPSystemConnectionTestProcess(
            nullptr, GlobalContainer().TryResolve<IHbMessageViewFactory>()));
    });
}
