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

class ScopedEnv {
public:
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
    };
    QTemporaryDir tmp;
    for (const EnvCase& c : cases) {
        QString dir = tmp.path() + QStringLiteral("/") + QString::fromLatin1(c.Var) + QStringLiteral("/");
        ScopedEnv env(c.Var, dir.toUtf8());
        // no final delimiter, absolute
        EXPECT_EQ(SpecialFolderPath(c.Folder), tmp.path() + u'/' + QString::fromLatin1(c.Var)) << c.Var;
    }
}

TEST(SpecialFolders, CommonAppDataDefaultsToVarLib)
{
    ScopedEnv env("HB_COMMON_APPDATA", QByteArray());
    EXPECT_EQ(SpecialFolderPath(THbSpecialFolder::CommonAppData), QStringLiteral("/var/lib"));
}

TEST(SpecialFolders, AppDirWithoutOverrideIsTheProgramsFolder)
{
    ScopedEnv env("HB_APPDIR", QByteArray());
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
    EXPECT_EQ(FindFileCaseInsensitive(tmp.path() + QStringLiteral("/profil/SUB/DbParams.ini")), want);
    // Windows delimiters from settings are converted
    EXPECT_EQ(FindFileCaseInsensitive(tmp.path() + QStringLiteral("\\Profil\\sub\\DBPARAMS.INI")), want);
    // the exact name wins; a missing one comes back unchanged
    EXPECT_EQ(FindFileCaseInsensitive(want), want);
    const QString missing = tmp.path() + QStringLiteral("/Profil/none.ini");
    EXPECT_EQ(FindFileCaseInsensitive(missing), missing);
}
