// rv: the text-mode editor of rail freight documents. This file is the
// program's composition root: every service the editor looks up is
// registered here, in a fixed order, before the program body runs.

#include "editor/app/uRvProgram.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/RvResources.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

void RejestrujUslugi()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<tv::ITvCommandExecutor, tv::TTvCommandExecutor>(QStringLiteral("TV_MAIN_FORM_COMMAND_EXECUTOR"))
        .AsSingleton();
    RegisterRvResourcesFactories();
    RegisterRvTranslations();
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(RvUsage().toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rv %s\n", RvWersja);
            return 0;
        }
    }
    if (!RvMaTerminal()) {
        std::fputs("rv: brak terminala: program działa tylko w oknie terminala\n", stderr);
        return 1;
    }
    RejestrujUslugi();
    TRvProgramKroki kroki;
    kroki.PoZasobach = [](TRvZasoby& z) { TRvResources::Execute(*z.Teksty); };
    const int wynik = RvProgram(kroki);
    GlobalContainer().Clear();
    return wynik;
}
