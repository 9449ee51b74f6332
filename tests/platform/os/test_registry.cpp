// The ini-file registry: values keep their kind, names compare without case,
// changes reach the file only when the key is closed.
#include "platform/os/Registry.h"
#include "platform/rtl/Streams.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture and so an empty folder. The "sub" folder is not created here, so
// writing the registry file has to create it.
class IniRegistry : public testing::Test {
protected:
    QTemporaryDir dir;
    // Initialized from dir, so it must stay declared after it.
    QString file = dir.filePath(QStringLiteral("sub/registry.ini"));
};

TEST_F(IniRegistry, WritesStringsAndIntegersAsRegFilesDo)
{
    THbIniRegistry reg(file);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Console\\Carvantis")));
    // With false as the second argument a missing key is not created and the call fails; the next
    // call passes true and creates it.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Console\\Carvantis"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Console\\Carvantis"), true));
    reg.WriteString(QStringLiteral("FaceName"), QStringLiteral("Lucida \"Console\""));
    // Integers are stored as eight hex digits, so 0x120000 is padded to 00120000, and -1 below
    // becomes ffffffff, its 32-bit two's complement form.
    reg.WriteInteger(QStringLiteral("FontSize"), 0x120000);
    reg.WriteInteger(QStringLiteral("Negative"), -1);
    EXPECT_FALSE(QFile::exists(file));  // nothing written before the key is closed
    reg.CloseKey();

    const QString text = QString::fromUtf8(LoadFileBytes(file));
    EXPECT_TRUE(text.contains(QStringLiteral("[Console\\Carvantis]")));
    // Inner quotes are written without escaping, so reading must strip only the outer pair to get
    // the same text back.
    EXPECT_TRUE(text.contains(QStringLiteral("FaceName=\"Lucida \"Console\"\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("FontSize=dword:00120000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Negative=dword:ffffffff")));

    // A second object has to load the file, which shows that the values come from disk and not
    // from the first object's memory.
    THbIniRegistry again(file);
    EXPECT_TRUE(again.KeyExists(QStringLiteral("CONSOLE\\carvantis")));
    ASSERT_TRUE(again.OpenKey(QStringLiteral("console\\CARVANTIS"), false));
    QString face;
    int32_t size = 0, negative = 0;
    EXPECT_TRUE(again.ReadString(QStringLiteral("facename"), face));
    EXPECT_EQ(face, QStringLiteral("Lucida \"Console\""));
    EXPECT_TRUE(again.ReadInteger(QStringLiteral("FontSize"), size));
    EXPECT_EQ(size, 0x120000);
    EXPECT_TRUE(again.ReadInteger(QStringLiteral("Negative"), negative));
    EXPECT_EQ(negative, -1);
    // a value of the other kind reads as none
    EXPECT_FALSE(again.ReadString(QStringLiteral("FontSize"), face));
    // FaceName exists but holds a string, so the result is false just as for a missing value;
    // ValueExists below ignores the kind.
    EXPECT_FALSE(again.ReadInteger(QStringLiteral("FaceName"), size));
    EXPECT_TRUE(again.ValueExists(QStringLiteral("FONTSIZE")));
    EXPECT_FALSE(again.ValueExists(QStringLiteral("QuickEdit")));
    again.CloseKey();
}

TEST_F(IniRegistry, FailsWithItsOwnErrorWhenTheFileCannotBeWritten)
{
    QFile blocker(dir.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    THbIniRegistry reg(file);
    // Opening and writing still succeed because they touch only memory; the blocked folder shows
    // up when the key is closed.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Console\\Rv.exe"), true));
    reg.WriteInteger(QStringLiteral("QuickEdit"), 0);
    EXPECT_THROW(reg.CloseKey(), ERegistryException);
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("QuickEdit"), 0), ERegistryException);  // no key open any more
}

TEST_F(IniRegistry, UserFileLiesInTheRoamingFolder)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString name = UserRegistryFileName();
    qputenv("XDG_CONFIG_HOME", saved);
    // Only the name is compared, so the file itself need not exist.
    EXPECT_EQ(name, dir.path() + QStringLiteral("/Velmora/registry.ini"));
}

} // namespace
