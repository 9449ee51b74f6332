#pragma once
// What the whole-program pressdeck tests set up alike: the root's
// application and registrations once per process, the profile the program
// body expects in the account's settings, and the program body's main
// window with its teardown.

#include "framework/HbTestFolders.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDProgram.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

void RegisterServices();
void FinalizeServices();

namespace pressdeck_test {

// The program's QApplication, kept to the process's end as the program
// keeps it: argv stays alive as long.
inline void NewApplication()
{
    static int argc = 1;
    static char name[] = "pressdeck";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The root as the program runs it, once per process (private folders kept
// to its end); AOffscreen picks the offscreen platform first.
inline void StartRootOnce(bool AOffscreen = false)
{
    if (QCoreApplication::instance())
        return;
    if (AOffscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static THbTestFolders folders;
    (void)folders;
    NewApplication();
    RegisterServices();
}

// A profile named in the account's settings, as the program body reads it.
inline bool WriteProfile()
{
    const QString settings = SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/Rv");
    QDir().mkpath(settings);
    QFile ini(settings + QStringLiteral("/Carvantis.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Main]\r\nProfil=Test\r\n") > 0;
}

// The program body's main window after the root's registrations, as its
// main makes it; the window's placement kept in AFolders' QDParams.ini.
inline TFMainForm* CreateMainWindow(std::unique_ptr<TDMMain>& AModule, THbTestFolders* AFolders)
{
    RegisterServices();
    QDRegisterCommandLine({QStringLiteral("pressdeck")});
    TQDProgramSteps steps;
    steps.MainFormStorage = [AFolders] { return AFolders->Path(QStringLiteral("appdata/QDParams.ini")); };
    return QDCreateMainWindow(AModule, steps);
}

// The main window and the root gone, in the order the program ends.
inline void FreeMainWindow(TFMainForm*& AForm, std::unique_ptr<TDMMain>& AModule)
{
    delete AForm;
    AForm = nullptr;
    QDFreeApplicationOptions();
    AModule.reset();
    FinalizeServices();
    GlobalContainer().Clear();
}

} // namespace pressdeck_test
