// The editor's notepads registry as the program registers it: a pick-list
// opens at 80 % of the main window, never narrower than its columns + 50.
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/uELPCountry.Notepads.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "platform/di/Container.h"
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registers the service and editor types in the global container, resolves the notepads registry
// from it and asks for two pick-lists under a wide main window, then for one of them again under a
// narrow one. The second request expects a new width for a list already handed out, so the size
// has to follow the window at each GetNotatnik call. The container outlives the test, so the
// registry is released and the container cleared at the end.
TEST(NotepadsRegistry, PickListsOpenAtFourFifthsOfTheMainWindowButNoNarrowerThanTheirColumns)
{
    // QApplication keeps referring to argc and argv after its constructor returns, so they are
    // static and live as long as it does.
    static int argc = 1;
    static char name[] = "test_enote_editor";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);  // lives to the end of the test program
    QTemporaryDir dir;
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
    RegisterHbELPPKPCargoTypes();
    RegisterHbELPPKPCargoUITypes();
    IPtr<IHbNotepads> notepads = GlobalContainer().Resolve<IHbNotepads>();
    EXPECT_TRUE(dynamic_cast<TRVNotepadsRepository*>(notepads.get()));
    EXPECT_EQ(GlobalContainer().Resolve<IHbNotepads>().get(), notepads.get()) << "one registry";

    QMainWindow main;
    main.resize(1000, 500);
    const struct {
        const char* notepad;
        int width, height;
    } cases[] = {
        {"nELPKraje", 800, 400},        // 80 % of the main window
        {"nELPCIM_OplatyDodatkowe", 800, 400},
    };
    for (const auto& c : cases) {
        THbNotepad* n = notepads->GetNotatnik(QString::fromLatin1(c.notepad));
        EXPECT_EQ(n->ShowWidth, c.width) << c.notepad;
        EXPECT_EQ(n->ShowHeight, c.height) << c.notepad;
    }
    main.resize(600, 500);
    THbNotepad* kraje = notepads->GetNotatnik(QStringLiteral("nELPKraje"));
    // 80 % of 600 is 480, less than the 580 made by Kod (30), Nazwa (500) and the extra 50, so the
    // columns decide; at 1000 the share was 800 and won.
    EXPECT_EQ(kraje->ShowWidth, 30 + 500 + 50) << "the columns and 50";
    notepads->Release();
    GlobalContainer().Clear();
}

} // namespace
