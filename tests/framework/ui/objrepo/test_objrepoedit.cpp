// objrepoedit on a real X display, driven as a user drives it: a branch is
// exported with "Eksportuj do pliku...", the file imported under another
// group with "Importuj z pliku...", "Zapisz" pressed, and after the tool is
// started again the repository holds two equal branches.

#include "XvfbDisplay.h"
#include "framework/HbAppOptions.h"
#include "framework/HbObjectFactory.h"
#include "framework/HbTestFolders.h"
#include "framework/uCommonObjRepoParams.h"
#include "framework/ui/UiTestSupport.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The repository in folder as the tool keeps it, opened in this process.
class TToolRepository {
public:
    explicit TToolRepository(const QString& folder)
    {
        FMInitialize();
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        HbAFObjRepoEditorFormInitialize();
        PrepareObjRepoFileOptions(folder, QStringLiteral("qd_root_config"));
        Repo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    ~TToolRepository()
    {
        Repo.reset();
        HbAFObjRepoEditorFormFinalize();
        HbAppOptionsFinalize();
    }
    // The branch's export without its place and store ids (an import gives
    // every node a store of its own).
    QString Branch(const QString& path)
    {
        TMemoryStream s;
        Repo->ObjectTreeSaveToStream(s, path);
        QString xml = QString::fromUtf8(s.ToBytes());
        xml.replace(QRegularExpression(QStringLiteral("<ID>[^<]*</ID>")), QString());
        xml.replace(QRegularExpression(QStringLiteral(" RepoPath=\"[^\"]*\"")), QString());
        return xml;
    }
    IPtr<IHbObjectRepository> Repo;
};

QString WaitForWindow(const xvfb_test::TXvfbDisplay& d, const QString& caption)
{
    return d.WaitForWindow(QRegularExpression::escape(caption));
}

// Position of a window on the screen and its size.
QRect Geometry(const xvfb_test::TXvfbDisplay& d, const QString& window)
{
    const QString out = d.Tool("xdotool", {"getwindowgeometry", "--shell", window});
    QRect r;
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        else if (line.startsWith("Y="))
            y = line.mid(2).toInt();
        else if (line.startsWith("WIDTH="))
            w = line.mid(6).toInt();
        else if (line.startsWith("HEIGHT="))
            h = line.mid(7).toInt();
    }
    return QRect(x, y, w, h);
}

void Click(const xvfb_test::TXvfbDisplay& d, const QPoint& p)
{
    d.Tool("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    QThread::msleep(300);
}

// Opens the tree's popup menu on the focused node and picks the item that
// is `downs` enabled items from the top.
void MenuPick(const xvfb_test::TXvfbDisplay& d, const QString& window, int downs)
{
    QStringList keys{"Menu"};
    for (int i = 0; i < downs; ++i)
        keys << "Down";
    keys << "Return";
    ASSERT_TRUE(d.Keys(window, keys));
}

// Types a file name into the file dialog of that caption and confirms it.
void FileDialog(const xvfb_test::TXvfbDisplay& d, const QString& caption, const QString& file)
{
    const QString dialog = WaitForWindow(d, caption);
    ASSERT_FALSE(dialog.isEmpty()) << caption.toStdString();
    QThread::msleep(300);
    ASSERT_TRUE(d.Keys(dialog, {"ctrl+a"}));
    ASSERT_TRUE(d.Type(file));
    ASSERT_TRUE(d.Keys(dialog, {"Return"}));
    QElapsedTimer clock;
    clock.start();
    while (!d.Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(caption) + "$"})
                .trimmed()
                .isEmpty() &&
           clock.elapsed() < 20000)
        QThread::msleep(100);
    QThread::msleep(300);
}

} // namespace

TEST(ObjRepoEditTool, ExportImportAndSaveGiveTwoEqualBranchesAfterARestart)
{
    const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
    if (!missing.isEmpty())
        GTEST_SKIP() << "missing: " << missing.toStdString();
    EnsureApp();
    THbTestFolders folders;
    const QString repoDir = folders.Path("repo");
    QDir().mkpath(repoDir);
    {
        TToolRepository r(repoDir);
        THbObjectRepositoryDataSourceOptions data;
        data.SetMaxLevelName(QStringLiteral("Instancja"));
        data.SetShowRoot(false);
        r.Repo->OptionsSet(QStringLiteral("\\Zrodlo\\Ustawienia"), &data, {osoAllowCreate});
        THbObjRepoEditorStructOptions view;
        view.SetDescriptionVisible(false);
        r.Repo->OptionsSet(QStringLiteral("\\Zrodlo\\Widok"), &view, {osoAllowCreate});
        r.Repo->PreparePath(QStringLiteral("\\Cel"));
        r.Repo->Save();
    }

    xvfb_test::TXvfbDisplay display;
    ASSERT_TRUE(display.Start(QStringLiteral("1024x768x24")));
    QProcessEnvironment env = display.Environment();
    env.insert("XDG_CONFIG_HOME", folders.Path("appdata"));
    env.insert("XDG_DATA_HOME", folders.Path("localappdata"));
    env.insert("HB_APPDIR", folders.Path("app"));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral(OBJREPOEDIT_PATH), {repoDir});
    ASSERT_TRUE(tool.waitForStarted());
    const QString window = WaitForWindow(display, QStringLiteral("Edytor repozytorium"));
    ASSERT_FALSE(window.isEmpty()) << "the tool shows its window";
    QThread::msleep(1000);  // the tree is docked once the window has its size
    const QRect g = Geometry(display, window);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/framework/ui/objrepo/objrepoedit-start.png"));
    const QString exported = folders.Path("zrodlo.xml");

    // "\" and under it Zrodlo, Cel: the branch first, export it
    ASSERT_TRUE(display.Keys(window, {"Home", "Down"}));
    display.Tool("xdotool", {"key", "Menu"});
    QThread::msleep(400);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/framework/ui/objrepo/objrepoedit-menu.png"));
    display.Tool("xdotool", {"key", "Escape"});
    MenuPick(display, window, 3);  // Kopiuj, Kopiuj ścieżkę, Eksportuj do pliku...
    FileDialog(display, QStringLiteral("Eksportuj do pliku..."), exported);
    ASSERT_TRUE(QFile::exists(exported)) << "the export wrote the file";

    // the other group, import it there
    ASSERT_TRUE(display.Keys(window, {"Home", "Down", "Down"}));
    MenuPick(display, window, 4);  // ... Eksportuj, Importuj z pliku...
    FileDialog(display, QStringLiteral("Importuj z pliku..."), exported);
    ASSERT_TRUE(display.Keys(window, {"Home", "Down", "Down", "asterisk", "Up", "asterisk"}));
    QThread::msleep(300);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/framework/ui/objrepo/objrepoedit-imported.png"));

    Click(display, g.topLeft() + QPoint(g.width() - 149, g.height() - 22));  // Zapisz
    Click(display, g.topLeft() + QPoint(g.width() - 53, g.height() - 22));   // Zamknij
    ASSERT_TRUE(tool.waitForFinished(20000)) << "Zamknij ends the tool";
    EXPECT_EQ(tool.exitCode(), 0);

    {
        TToolRepository r(repoDir);
        ASSERT_TRUE(r.Repo->HasOptions(QStringLiteral("\\Cel\\Zrodlo\\Ustawienia")));
        EXPECT_EQ(r.Branch(QStringLiteral("\\Cel\\Zrodlo")).toStdString(), r.Branch(QStringLiteral("\\Zrodlo")).toStdString());
        auto* copy = dynamic_cast<THbObjectRepositoryDataSourceOptions*>(
            r.Repo->GetObject(QStringLiteral("\\Cel\\Zrodlo\\Ustawienia")));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->MaxLevelName(), QStringLiteral("Instancja"));
    }

    // started again: both branches are there
    tool.start(QStringLiteral(OBJREPOEDIT_PATH), {repoDir});
    ASSERT_TRUE(tool.waitForStarted());
    const QString again = WaitForWindow(display, QStringLiteral("Edytor repozytorium"));
    ASSERT_FALSE(again.isEmpty());
    QThread::msleep(1000);
    ASSERT_TRUE(display.Keys(again, {"Home", "Down", "asterisk", "Down", "Down", "Down", "asterisk"}));
    QThread::msleep(300);
    const QImage shot = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/framework/ui/objrepo/objrepoedit-restarted.png"));
    EXPECT_FALSE(shot.isNull());
    tool.terminate();
    tool.waitForFinished(20000);
}
