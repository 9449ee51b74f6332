// The pick-list tool on a private X display, as a user meets a carrier
// pick-list: "Notatnik: Kraje" over a fixture dictionary lists the countries
// with their codes, typing filters them, "Wybierz" prints the chosen one.

#include "../service/ProfileFolders.h"
#include "XvfbDisplay.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a dictionary entry whose validity spans 2000 to 2999, so the day on which the test runs
// falls inside it.
TELPDictionaryGeneralItem Country(const char* code, const char* name)
{
    TELPDictionaryGeneralItem g;
    g.code = code;
    g.name = name;
    g.validityDateBegin = "2000-01-01";
    g.validityDateEnd = "2999-12-31";
    return g;
}

TEST(ELPNotepadTool, TheCountriesListPolandWithItsCodeAndChoosingPrintsIt)
{
    // Without the programs a private display needs, the test is skipped and names what is missing
    // instead of failing.
    if (const QString missing = xvfb_test::TXvfbDisplay::Missing(); !missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.toStdString();
    // The one link between the two halves of the test: the dictionary is written under this folder
    // here, and the tool gets the same path as its first argument.
    QTemporaryDir dir;
    {
        // the profile's dictionary, written as an update writes it
        TContainer& c = GlobalContainer();
        // The folders must be registered before the update is resolved, since it is through them
        // that the files go to the temporary profile.
        c.RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbELPPKPCargoTypes();
        // Poland is deliberately neither first nor last as given, and it does not come first by
        // code or by name either, so choosing the top row without filtering would print another
        // country.
        c.Resolve<IELPDictionariesDataUpdate>()->GeneralUpdate(
            dgCountries, {Country("DE", "Niemcy (DE)"), Country("PL", "Polska (PL)"), Country("CZ", "Czechy (CZ)")}, Date());
        // Drops the registrations, so later tests in this program do not meet the temporary
        // folder. The tool is a separate process and needs only the files.
        c.Clear();
    }
    xvfb_test::TXvfbDisplay x;
    ASSERT_TRUE(x.Start());
    QProcess p;
    QProcessEnvironment env = x.Environment();
    // Settings go to the temporary folder, so the user's own are neither read nor changed.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
    // An inherited value such as offscreen would keep the window off the private X display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ELP_NOTEPAD_PATH), {dir.path(), QStringLiteral("nELPKraje")});
    ASSERT_TRUE(p.waitForStarted());
    const QString window = x.WaitForWindow(QStringLiteral("Notatnik: Kraje"));
    ASSERT_FALSE(window.isEmpty()) << p.readAllStandardError().toStdString();
    QThread::msleep(300);  // the data are read after the window shows
    const QImage all = x.Screen(dir.filePath(QStringLiteral("kraje.png")));
    // With this variable set to a folder, the screenshots are kept there; otherwise they vanish
    // with the temporary folder.
    if (const char* keep = std::getenv("CARV_KEEP_SCREENS"))
        all.save(QString::fromLocal8Bit(keep) + "/elp-notepad-kraje.png");
    ASSERT_TRUE(x.Keys(window, {}));
    ASSERT_TRUE(x.Type(QStringLiteral("Pol")));
    // Gives the list time to filter before the picture is taken and the choice is made.
    QThread::msleep(300);
    const QImage found = x.Screen(dir.filePath(QStringLiteral("pol.png")));
    if (const char* keep = std::getenv("CARV_KEEP_SCREENS"))
        found.save(QString::fromLocal8Bit(keep) + "/elp-notepad-pol.png");
    ASSERT_TRUE(x.Keys(window, {"alt+w"}));
    ASSERT_TRUE(p.waitForFinished(10000)) << "the window stayed open";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The stored name is "Polska (PL)", but the output has the code, a tab and the name without
    // its bracketed code.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("PL\tPolska\n"));
}

TEST(ELPNotepadTool, ListsTheTwentySevenPickLists)
{
    // The folder is empty: listing the names needs no dictionary, and no X display is started for
    // it.
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(ELP_NOTEPAD_PATH), {dir.path(), QStringLiteral("--list")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output ends with a line break, so without skipping empty parts the split would count one
    // name too many.
    const QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(names.size(), 27);
    EXPECT_TRUE(names.contains(QStringLiteral("nStacjeDIUM")));
}

} // namespace
