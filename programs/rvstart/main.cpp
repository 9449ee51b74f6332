// rvstart: the composition root of the launcher. It starts the print program
// for carrier e-consignment notes and their workbooks, the text-mode editor
// for everything else, and ends (see launcher/uRvStart.App.h).
#include "framework/FileVersionReader.h"
#include "framework/HbFileUtils.h"
#include "launcher/uRvStart.App.h"
#include "platform/os/KnownFolders.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    // the launcher's own switches, before anything is started
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(RvStartUsage().toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rvstart %s\n", HbProgramVersion().toUtf8().constData());
            return 0;
        }
    }
    TRvStartEnvironment env;
    env.ProgramFolder = SpecialFolderPath(THbSpecialFolder::AppDir);
    env.OnTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    env.TerminalEnv = qEnvironmentVariable("TERMINAL");
    env.SearchPath = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    env.FileSupport = IPtr<IRvStartFileSupport>(
        new TRvStartFileTxtSupportQD(IPtr<IRvStartFileSupport>(new TRvStartFileSupportQD)));
    env.Log = [](const QString& text) { AddToAppLog(text); };
    return TRvStartApp(std::move(env)).Run(RvStartArguments(argc, argv));
}
