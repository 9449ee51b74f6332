/*
 * Checks how special folders are resolved from environment variables, the user-dirs file and
 * built-in defaults, and how a file is found when its name differs in case or delimiters. The
 * lookups read the real process environment, so the tests change variables through a scope guard
 * that puts the old state back. Files and folders are created in temporary directories, which
 * keeps most results independent of the machine.
 */
#include "platform/os/KnownFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct EnvCase {
    const char* Var;
    THbSpecialFolder Folder;
};

// Overrides one environment variable for the lifetime of the object. Several guards in one scope
// are undone in reverse order.
class ScopedEnv {
public:
    // The old state is read in the initializer list, before the body overwrites it. On Unix an
    // empty value leaves the variable set but empty, and the tests below use that for "not
    // exported".
    ScopedEnv(const char* name, const QByteArray& value) : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    // Needed beside FOld because an unset variable and an empty one both give empty bytes; only
    // this flag tells the destructor whether to set or to unset.
    bool FHad;
    QByteArray FOld;
};

} // namespace

TEST(SpecialFolders, EachFolderFollowsItsVariable)
{
    const EnvCase cases[] = {
        {"HB_APPDIR", THbSpecialFolder::AppDir},
        {"XDG_CONFIG_HOME", THbSpecialFolder::AppData},
        {"XDG_DATA_HOME", THbSpecialFolder::LocalAppData},
        {"HB_COMMON_APPDATA", THbSpecialFolder::CommonAppData},
        {"HB_COMMON_DOCUMENTS", THbSpecialFolder::CommonDocuments},
        {"XDG_DESKTOP_DIR", THbSpecialFolder::Desktop},
        {"XDG_DOCUMENTS_DIR", THbSpecialFolder::Personal},
        {"TMPDIR", THbSpecialFolder::Temp},
        {"XDG_STATE_HOME", THbSpecialFolder::State},
    };
    QTemporaryDir tmp;
    for (const EnvCase& c : cases) {
        // The variable's own name serves as the folder name, so a folder that read the wrong
        // variable would give a different path. HB_APPDIR, for example, is set to <tmp>/HB_APPDIR/
        // and must come back as <tmp>/HB_APPDIR. The folder is not created, so the lookup must not
        // require it to exist.
        QString dir = tmp.path() + QStringLiteral("/") + QString::fromLatin1(c.Var) + QStringLiteral("/");
        // Restored at the end of each pass, so only one variable is overridden at a time.
        ScopedEnv env(c.Var, dir.toUtf8());
        // no final delimiter, absolute
        EXPECT_EQ(SpecialFolderPath(c.Folder), tmp.path() + u'/' + QString::fromLatin1(c.Var)) << c.Var;
    }
}

TEST(SpecialFolders, CommonAppDataDefaultsToVarLib)
{
    ScopedEnv env("HB_COMMON_APPDATA", QByteArray());
    // The expected value goes through CommonAppDataFolder as well, so the test holds whether or
    // not the account running it may write to /var/lib.
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::CommonAppData),
              CommonAppDataFolder(QStringLiteral("/var/lib"), SpecialFolderPath(THbSpecialFolder::LocalAppData)));
}

// Without $HB_COMMON_APPDATA the shared folder is used only where the user
// may write; a new account on a machine nobody set up gets its own folder.
TEST(SpecialFolders, CommonAppDataFallsBackToTheUsersFolderWhenTheSharedOneIsNotWritable)
{
    QTemporaryDir tmp;
    const QString t = tmp.path();
    QDir().mkpath(t + "/shared/Velmora");
    QDir().mkpath(t + "/fresh");
    // A regular file used as a parent folder: nothing can be created below it, whatever rights the
    // account has.
    QFile plain(t + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir().mkpath(t + "/locked");
    QFile locked(t + "/locked/Velmora");  // a file where the vendor folder should be
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    const struct {
        const char* System;
        const char* Expected;
    } cases[] = {
        {"/shared", "/shared"},       // the vendor folder is there and writable
        {"/fresh", "/fresh"},         // no vendor folder yet, the folder is writable
        {"/missing", "/user"},        // no such folder
        {"/plain/sub", "/user"},      // cannot ever be made
        {"/locked", "/user"},         // the vendor name is taken by a file
    };
    // Both columns are suffixes of the temporary path. The test does not create "/user", so the
    // fallback has to be returned even when that folder is missing.
    for (const auto& c : cases)
        EXPECT_EQ(CommonAppDataFolder(t + QString::fromLatin1(c.System), t + "/user"), t + QString::fromLatin1(c.Expected))
            << c.System;
}

TEST(SpecialFolders, UserDirsFileNamesTheDesktopFolders)
{
    const QByteArray text = "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n"
                            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"
                            "XDG_MUSIC_DIR=\"$HOME/\"\n"
                            "XDG_VIDEOS_DIR=\"/srv/Filmy\"\n"
                            "XDG_PICTURES_DIR=\"relative\"\n";
    const struct {
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"XDG_DESKTOP_DIR", "/home/ala/Pulpit"},
        {"XDG_DOCUMENTS_DIR", "/home/ala/Dokumenty"},
        {"XDG_MUSIC_DIR", ""},            // the home folder itself: none
        {"XDG_VIDEOS_DIR", "/srv/Filmy"}, // absolute as it stands
        {"XDG_PICTURES_DIR", ""},         // neither absolute nor under $HOME
        {"XDG_DOWNLOAD_DIR", ""},         // missing
    };
    // The home folder is passed in, so neither the environment nor a real /home/ala matters.
    // "$HOME/Pulpit" becomes /home/ala/Pulpit, while a rejected or missing entry gives an empty
    // string.
    for (const auto& c : cases)
        EXPECT_EQ(UserDirsValue(text, QString::fromLatin1(c.Key), "/home/ala"), QString::fromUtf8(c.Expected)) << c.Key;
}

TEST(SpecialFolders, DocumentsAndDesktopComeFromUserDirsWhenNotExported)
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home";
    QDir().mkpath(home + "/.config");
    QFile dirs(home + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    // Closing flushes the text, so the lookup can read it from disk.
    dirs.close();
    // HOME leads to the prepared file, and the four variables after it are emptied so that values
    // from the developer's own session cannot win. With XDG_CONFIG_HOME empty, the file is looked
    // for in $HOME/.config.
    ScopedEnv h("HOME", home.toUtf8());
    ScopedEnv c("XDG_CONFIG_HOME", QByteArray());
    ScopedEnv d("XDG_DOCUMENTS_DIR", QByteArray());
    ScopedEnv k("XDG_DESKTOP_DIR", QByteArray());
    ScopedEnv s("XDG_STATE_HOME", QByteArray());
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::Personal), home + "/Dokumenty");
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::Desktop), home + "/Pulpit");
    // With the file gone, the same call must give the default name, so an earlier answer must not
    // be kept.
    ASSERT_TRUE(dirs.remove());
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::Personal), home + "/Documents");
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::State), home + "/.local/state");
}

TEST(SpecialFolders, AppDirWithoutOverrideIsTheProgramsFolder)
{
    ScopedEnv env("HB_APPDIR", QByteArray());
    // absolutePath gives the folder without a final delimiter, the same form the other folders
    // have.
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::AppDir), QFileInfo(ProgramFilePath()).absolutePath());
}

TEST(SpecialFolders, FileLookupFallsBackToAnotherCase)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("Profil/sub"));
    QFile f(tmp.path() + QStringLiteral("/Profil/sub/dbparams.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString want = tmp.path() + QStringLiteral("/Profil/sub/dbparams.ini");
    // Folder names differ in case here as well as the file name, so each part of the path has to
    // be matched, and the result carries the spelling found on disk.
    EXPECT_EQ(FindFileCaseInsensitive(tmp.path() + QStringLiteral("/profil/SUB/DbParams.ini")), want);
    // Windows delimiters from settings are converted
    EXPECT_EQ(FindFileCaseInsensitive(tmp.path() + QStringLiteral("\\Profil\\sub\\DBPARAMS.INI")), want);
    // the exact name wins; a missing one comes back unchanged
    EXPECT_EQ(FindFileCaseInsensitive(want), want);
    // The folder exists and only the file does not, so the search fails at the last part.
    const QString missing = tmp.path() + QStringLiteral("/Profil/none.ini");
    EXPECT_EQ(FindFileCaseInsensitive(missing), missing);
}
