// pressdeck: the windowed print program. Every service the program looks up
// is registered by the composition root (uQdFactories), in a fixed order,
// before the program body runs.

#include "enote/model/intake/uELPIntakeRegistry.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/shell/uQDProgram.h"
#include "printprog/shell/uQdFactories.h"

namespace {

void RegisterServices()
{
    // Every registration, in its order, is in the composition root's list
    // (QdRegistrations); the e-note intake (recognition chain, e-document
    // workbooks, their loaders and window repositories) lies beside the print
    // program's libraries and joins after them.
    PrepareQdFactoriesTypes();
    RegisterELPIntakeServices();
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
