// pressdeck: the windowed print program. This file is the program's
// composition root: every service the program looks up is registered here,
// in a fixed order, before the program body runs.

#include "documents/import/uImportRegister.h"
#include "framework/HbADConnManagerIniFile.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"
#include "printprog/shell/uQdFactories.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <memory>

namespace {

// Owns what the main data module will own once it exists: the document
// instance creator. Freed after the container has let go of its services.
std::unique_ptr<TComponent> gDataModule;

void RegisterDocumentLoading()
{
    RegisterImportTypes();
    TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
    gDataModule = std::make_unique<TComponent>();
    auto* creator = new TdmDokumentyKreator(gDataModule.get());
    // The options object comes with the main data module; until then the
    // loaders and the creator's conditions work with the options' defaults.
    RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); }, nullptr);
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
    PrepareQdFactoriesTypes();
    RegisterMainFormTypes();
    RegisterDocumentLoading();
    // Not registered yet, so the steps that need them fail with the
    // container's "not registered" error: the recognisers the file service
    // asks (IQDDocRecognizerService), the workbook windows of new documents
    // (IDocumentWorkBookFactoriesRepo) and the mail of the send step
    // (IQDSendMailFactory); the report modules the document classes name
    // are not registered either ("Class ... not found").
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
    gDataModule.reset();
    return code;
}
