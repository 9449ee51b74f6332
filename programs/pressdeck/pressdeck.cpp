// pressdeck: the windowed print program. This file is the program's
// composition root: every service the program looks up is registered here,
// in a fixed order, before the program body runs.

#include "framework/HbADConnManagerIniFile.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"
#include "printprog/shell/uQdFactories.h"

namespace {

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
    // Not registered yet, so the steps that need them fail with the
    // container's "not registered" error: the file service with its document
    // loaders (IQDFileService), the workbook windows of new documents
    // (IDocumentWorkBookFactoriesRepo), the names of document kinds
    // (IQDDokumentyInfo: the id stands in) and the mail of the send step
    // (IQDSendMailFactory).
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
