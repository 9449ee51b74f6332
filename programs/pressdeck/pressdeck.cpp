// pressdeck: the windowed print program. This file is the program's
// composition root: every service the program looks up is registered here,
// in a fixed order, before the program body runs.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/import/uImportRegister.h"
#include "framework/HbADConnManagerIniFile.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/mail/uMailSender.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"
#include "printprog/shell/uQdFactories.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/services/HbRvUtils.Factory.h"
#include "printprog/shell/services/uCommonMacros.h"
#include "printprog/shell/services/uQDDocumentAttachmentsFactories.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

namespace {

// The loaders get the main data module's instance creator and read its
// options; "Brak modułu danych programu." while no module lives.
void RegisterDocumentLoading()
{
    RegisterImportTypes();
    TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
    RegisterDocumentLoadingTypes(
        [] {
            TDMMain* module = DMMain();
            if (!module)
                throw Exception(QStringLiteral("Brak modułu danych programu."));
            return IPtr<IDocumentInstanceCreator>(module->DokumentyKreator());
        },
        []() -> TObject* { return DMMain() ? DMMain()->Opcje() : nullptr; });
}

// The global macros and utilities both programs have, the attachment
// option views (the attachment processes come with the attachment layer) and
// the weighbridge systems the readers announce themselves in.
void RegisterShellServices()
{
    RegisterGlobalMacros();
    THbRvUtilsPreparator::Prepare();
    RegisterDocumentAttachmentsTypes(TDocumentAttachmentsProcessMakers(), []() -> TQDOptionsAttachments* {
        return DMMain() ? DMMain()->Opcje()->DocumentsAttachments() : nullptr;
    });
    GlobalContainer().RegisterInstance<IWeightDataSystemsRegistry>(
        IPtr<IWeightDataSystemsRegistry>(new TWeightDataSystemsRegistry));
}

void RegisterServices()
{
    // The database of the documents: its login lives in the installation's
    // connection-parameters file, none is built in.
    RegisterHbADConnManagerIniFile();
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareRv, QStringLiteral("LP"), QString(), QString());
    RegisterPrintprogReportsTypes();
    RegisterPrintprogReportsMailTypes();
    THbMailIcsSmtpFactoriesPreparator::Prepare();
    // The senders read the mail options (IQDSendMailOptions) of the main
    // data module at each Produce.
    PrepareMailSenders();
    PreparePreviewTypes();
    PrepareQdFactoriesTypes();
    RegisterMainFormTypes();
    RegisterDocumentLoading();
    RegisterShellServices();
    // Not registered yet, so the steps that need them fail with the
    // container's "not registered" error: the recognisers the file service
    // asks (IQDDocRecognizerService) and the workbook windows of new
    // documents (IDocumentWorkBookFactoriesRepo); the report modules the
    // document classes name are not registered ("Class ... not found").
}

QString MainFormStorage()
{
    return SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/Carvantis/Pressdeck.ini");
}

} // namespace

int main(int argc, char** argv)
{
    TQDProgramSteps steps;
    steps.Register = RegisterServices;
    steps.MainFormStorage = MainFormStorage;
    const int code = QDProgram(argc, argv, steps);
    GlobalContainer().Clear();
    return code;
}
