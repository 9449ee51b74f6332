// rvstart: the composition root of the launcher. It starts the print program
// for carrier e-consignment notes and their workbooks, the text-mode editor
// for everything else, and ends (see launcher/uRvStart.App.h).
#include "framework/HbFileUtils.h"
#include "launcher/uRvStart.App.h"
#include "platform/os/KnownFolders.h"
#include <unistd.h>

int main(int argc, char** argv)
{
    THbIniRegistry registry;
    TRvStartEnvironment env;
    env.ProgramFolder = SpecialFolderPath(THbSpecialFolder::AppDir);
    env.OnTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    env.TerminalEnv = qEnvironmentVariable("TERMINAL");
    env.SearchPath = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    env.Registry = &registry;
    env.FileSupport = IPtr<IRvStartFileSupport>(
        new TRvStartFileTxtSupportQD(IPtr<IRvStartFileSupport>(new TRvStartFileSupportQD)));
    const QString logFolder = SpecialFolderPath(THbSpecialFolder::LocalAppData) + QStringLiteral("/Velmora/Carvantis");
    env.Log = [logFolder](const QString& text) { AddToAppLog(text, logFolder); };
    return TRvStartApp(std::move(env)).Run(RvStartArguments(argc, argv));
}
