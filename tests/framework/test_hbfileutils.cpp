/*
 * Checks the file helpers: the program's log, verbose switches, shortened names, temporary
 * folders, path macros and the copying of shipped defaults. The tests that touch the disk create a
 * THbTestFolders first, and the paths they expect, such as the program, state and temporary
 * folders, lie under its root. Names and contents are then compared with files read back through
 * ReadAll. The verbose level is shared by the whole program, so its test sets it at the start and
 * puts it back to zero.
 */
#include "framework/HbFileUtils.h"

#include "HbTestFolders.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives empty bytes, which the shipped defaults test relies on for a
// target that was not made.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(AppLog, NamesFollowTheProgramAndTheFolder)
{
    THbTestFolders folders;
    const QString base = QFileInfo(ProgramFilePath()).completeBaseName();
    EXPECT_EQ(AppDir(), folders.Path("app"));
    // never beside the program, which an installation keeps read-only
    EXPECT_EQ(AppLogFileName(), folders.Path("state") + QStringLiteral("/Velmora/Carvantis/") + base + QStringLiteral(".log"));
    // A folder name of blanks counts as no folder given.
    EXPECT_EQ(AppLogFileName(QStringLiteral("  ")), AppLogFileName());
    EXPECT_EQ(AppLogFileName(folders.Path("logs")), folders.Path("logs") + u'/' + base + QStringLiteral(".log"));
}

TEST(AppLog, EntriesOnOneLineOrWithTheTimeStampAlone)
{
    THbTestFolders folders;
    const QString dir = folders.Path("logs/deeper");  // made on first entry
    // The last argument asks for the time stamp and the one before it keeps stamp and text on one
    // line. So the first entry is stamp and text, the second has its stamp on a line of its own,
    // and the third is text alone.
    AddToAppLog(QStringLiteral("jeden"), dir, true, true);
    AddToAppLog(QStringLiteral("dwa"), dir, false, true);
    AddToAppLog(QStringLiteral("żółw"), dir, true, false);
    AddToAppLog(QString(), dir, true, true);  // writes nothing
    const QByteArray bytes = ReadAll(AppLogFileName(dir));
    const QString text = QString::fromUtf8(bytes);
    // The pattern is anchored at both ends, so a stray line from the empty entry would fail it.
    static const QRegularExpression re(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} jeden\\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\ndwa\\n"
        "żółw\\n$"));
    EXPECT_TRUE(re.match(text).hasMatch()) << text.toStdString();
    // UTF-8 and LF as the system's other logs, no byte-order mark
    EXPECT_TRUE(bytes.endsWith(QByteArray("\xC5\xBC\xC3\xB3\xC5\x82w\n")));
}

TEST(AppLog, VerboseLevelGatesEntries)
{
    THbTestFolders folders;
    const QString dir = folders.Path("logs");
    SetVerboseLevel(0);
    // An entry is written when its level does not exceed the program's: 1 is above 0 and is
    // dropped, while 2 at level 2 is written.
    AddToAppLog(QStringLiteral("hidden"), 1, dir, true, false);
    EXPECT_TRUE(QFileInfo(AppLogFileName(dir)).exists() == false || ReadAll(AppLogFileName(dir)).isEmpty());
    // Arguments that are no switch are passed over, and the number found becomes the program's
    // level.
    EXPECT_TRUE(VerboseModeSet({QStringLiteral("plik.txt"), QStringLiteral("/v2")}));
    EXPECT_EQ(VerboseLevel(), 2);
    AddToAppLog(QStringLiteral("shown"), 2, dir, true, false);
    EXPECT_EQ(ReadAll(AppLogFileName(dir)), QByteArray("shown\n"));
    SetVerboseLevel(0);
}

TEST(AppLog, VerboseSwitchForms)
{
    // A switch is a slash or a hyphen, V in either case, and a number. Without the number, or
    // without the leading sign, the answer is -1, which keeps it apart from a level of 0.
    struct Case {
        QStringList Args;
        int Expected;
    } cases[] = {
        {{"/V2"}, 2},
        {{"-v10"}, 10},
        {{"/V"}, -1},
        {{"/Vx"}, -1},
        {{"/X2", "-V3"}, 3},
        {{"V2"}, -1},
        {{}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerboseModeRead(c.Args), c.Expected) << c.Args.join(' ').toStdString();
    // an existing file is never a switch
    THbTestFolders folders;
    folders.WriteFile("V5", "x");
    QDir::setCurrent(folders.Root());
    // An absolute path starts with a slash just as a switch does, hence the look at the disk.
    EXPECT_EQ(VerboseModeRead({folders.Path("V5")}), -1);
}

TEST(AppLog, AddToLogAppendsTextUnchanged)
{
    THbTestFolders folders;
    // The folder x does not exist yet and is made by the first write. No line break is added
    // between the two texts.
    const QString f = folders.Path("x/plain.txt");
    AddToLog(f, QStringLiteral("a"));
    AddToLog(f, QStringLiteral("b"));
    EXPECT_EQ(ReadAll(f), QByteArray("ab"));
}

TEST(FileNames, Minimize)
{
    const QString e = QString(QChar(0x2026));
    struct Case {
        QString Name;
        int Max;
        QString Expected;
    } cases[] = {
        {"C:\\Prog\\example.exe", 50, "C:\\Prog\\example.exe"},
        {"C:\\Prog\\example.exe", 0, ""},
        {"C:\\Prog\\example.exe", -3, ""},
        {"C:\\Prog\\example.exe", 11, "example.exe"},
        {"C:\\Programs\\Folder\\a.txt", 15, "C:\\" + e + "older\\a.txt"},
        {"C:\\Programs\\Folder\\longname.txt", 12, "longname.txt"},
        {"C:\\Programs\\Folder\\longname.txt", 11, e + "ngname.txt"},
        {"/home/user/documents/a.txt", 12, "/" + e + "ents/a.txt"},
        {"C:\\Prog\\verylongname.txt", 10, e + "gname.txt"},
    };
    for (const Case& c : cases) {
        QString r = FileNameMinimize(c.Name, c.Max);
        EXPECT_EQ(r, c.Expected) << c.Name.toStdString() << " " << c.Max;
        // A limit below zero is treated as zero, for which the result is empty.
        EXPECT_LE(r.size(), std::max(c.Max, 0));
    }
}

TEST(FileNames, SizeEmptinessAndRelativePaths)
{
    THbTestFolders folders;
    folders.WriteFile("d/f.bin", "12345");
    EXPECT_EQ(FileSize(folders.Path("d/f.bin")), 5);
    // A folder and a missing file both give -1, so neither can be taken for an empty file of size
    // 0.
    EXPECT_EQ(FileSize(folders.Path("d")), -1);
    EXPECT_EQ(FileSize(folders.Path("d/none")), -1);
    EXPECT_FALSE(FolderIsEmpty(folders.Path("d")));
    QDir().mkpath(folders.Path("empty"));
    EXPECT_TRUE(FolderIsEmpty(folders.Path("empty")));
    EXPECT_EQ(RelativeToAbsolutePath(folders.Path("d"), QStringLiteral("../x/y.txt")), folders.Path("x/y.txt"));
    EXPECT_EQ(RelativeToAbsolutePath(folders.Path("d"), QStringLiteral("/abs/y.txt")), QStringLiteral("/abs/y.txt"));
    // Backslashes separate folders here as well, though the program runs where the slash does.
    EXPECT_EQ(ExtractFileOnlyName(QStringLiteral("C:\\Prog\\example.exe")), QStringLiteral("example"));
}

TEST(TempFolders, UniqueNamesWithThePrefix)
{
    THbTestFolders folders;
    const QString temp = folders.Path("tmp") + u'/';
    // The first argument asks for the full path and the second for making the folder; with both
    // off just a bare name comes back.
    QString name = GetTempSubDir(false, false);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^~Hb[0-9A-F]+\\.tmp$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp + name));
    QString full = GetTempSubDir(true, true);
    EXPECT_TRUE(full.startsWith(temp));
    EXPECT_TRUE(QFileInfo(full).isDir());
    QString other = GetTempSubDir(true, true);
    EXPECT_NE(full, other);
    // The prefix is cut to its first three characters.
    EXPECT_EQ(GetUniqueSubDir(temp, false, QStringLiteral("abcdef")).left(3), QStringLiteral("abc"));
    // The parent folder is missing, so the new folder cannot be made, and this raises instead of
    // returning an unusable name.
    EXPECT_THROW(GetUniqueSubDir(folders.Path("missing/deeper"), true, QStringLiteral("~Hb")), Exception);
}

TEST(PathMacros, ExpandsFoldersAndDefinedMacros)
{
    THbTestFolders folders;
    IPtr<THbFileNameMacroResolver> r(new THbFileNameMacroResolver);
    // Macro names match in either case, and the text around them is kept as it is. The temporary
    // folder already ends in a slash, so a following backslash stands next to it. The default
    // folder is empty until one is defined.
    struct Case {
        QString Text;
        QString Expected;
    } cases[] = {
        {"%appdir%\\x", folders.Path("app") + "\\x"},
        {"%APPDATA%", folders.Path("appdata")},
        {"%LOCAL_APPDATA%", folders.Path("localappdata")},
        {"%COMMON_APPDATA%\\V", folders.Path("common") + "\\V"},
        {"%COMMON_DOCUMENTS%", folders.Path("commondocs")},
        {"%DESKTOP%", folders.Path("desktop")},
        {"%PERSONAL_FOLDER%", folders.Path("documents")},
        {"%TEMP%\\x", folders.Path("tmp") + "/\\x"},
        {"%SystemRoot%", folders.Path("system")},
        {"%DEFAULT_FOLDER%", ""},
        {"no macros", "no macros"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->ExpandFileNameValue(c.Text), c.Expected) << c.Text.toStdString();

    // These values change from run to run, so just their shape is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(r->ExpandNameValue(QStringLiteral("%TIMESTAMP%"))).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}$")).match(r->ExpandNameValue(QStringLiteral("%DATESTAMP%"))).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$")).match(r->ExpandNameValue(QStringLiteral("%DATEYMD%"))).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ \\d+$")).match(r->ExpandNameValue(QStringLiteral("%TICK_COUNT% %THREAD_ID%"))).hasMatch());

    r->DefineMacro(QStringLiteral("%MINE%"), QStringLiteral("%APPDIR%\\m"));
    r->DefineDefaultFolder(QStringLiteral("D"));
    // A macro's value may hold other macros: %mine% gives %APPDIR%\m, which is expanded in turn.
    EXPECT_EQ(r->ExpandNameValue(QStringLiteral("%mine%|%default_folder%")), folders.Path("app") + "\\m|D");
    // The name differs only in case, so this replaces the earlier definition.
    r->DefineMacro(QStringLiteral("%mine%"), QStringLiteral("other"));
    EXPECT_EQ(r->ExpandNameValue(QStringLiteral("%MINE%")), QStringLiteral("other"));
    r->DefineMacro(QStringLiteral("%SELF%"), QStringLiteral("a%self%"));
    // A macro that contains itself makes expansion raise even for text that does not use it. The
    // resolver is of no more use after this, so the check comes last.
    EXPECT_THROW(r->ExpandNameValue(QStringLiteral("x")), Exception);

    EXPECT_EQ(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%DEFAULT_FOLDER%\\f"), QStringLiteral("Q")),
              QStringLiteral("Q\\f"));
}

TEST(PathMacros, EnumNamesSkipTheGivenValues)
{
    auto all = THbFileNameMacroResolver::EnumNames()->ToArray();
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all[0].Id, QStringLiteral("%APPDIR%"));
    EXPECT_EQ(all[5].Name, QStringLiteral("Folder domyślny"));
    EXPECT_EQ(all[12].Id, QStringLiteral("%THREAD_ID%"));
    auto some = THbFileNameMacroResolver::EnumNames({mvDefault, mvThickCount, mvDate})->ToArray();
    // Three values are given but two names drop out, 13 - 2 = 11; mvDate takes nothing from the
    // list.
    ASSERT_EQ(some.size(), 11);
    for (const auto& p : some) {
        EXPECT_NE(p.Id, QStringLiteral("%DEFAULT_FOLDER%"));
        EXPECT_NE(p.Id, QStringLiteral("%TICK_COUNT%"));
    }
}

namespace {
// A text source whose value the test can change after handing it over, to show when the getter
// reads it.
class TFixedText : public TInterfacedObject, public IHbGetText {
    HB_CLASS(TFixedText, TInterfacedObject)
public:
    explicit TFixedText(QString t) : FText(std::move(t)) {}
    QString GetText() override { return FText; }
    QString FText;
};
} // namespace

TEST(HbFileNameGetter, ReadsItsTextAndIgnoresWrites)
{
    // The getter holds the object through its interface; the plain pointer is good for as long as
    // the getter lives.
    auto* text = new TFixedText("/srv/a.sht");
    IPtr<IHbFileNameGetter> g(new THbFileNameGetterFromTextReadOnly(IPtr<IHbGetText>(text)));
    EXPECT_EQ(g->GetFileName(), "/srv/a.sht");
    g->SetFileName("/tmp/b.sht");
    EXPECT_EQ(g->GetFileName(), "/srv/a.sht");
    // The getter must ask its source on each call; a text kept from the first reading would still
    // be the old one.
    text->FText = "/srv/c.sht";
    EXPECT_EQ(g->GetFileName(), "/srv/c.sht");
}

// A first start copies the installation's default into the user's place,
// once: what the user has is never replaced, and the copy is the user's
// to write even when the installed file is read-only.
TEST(ShippedDefaults, AMissingFileStartsFromTheInstallationsCopy)
{
    THbTestFolders folders;
    folders.WriteFile("app/rv.dsk", "shipped");
    // The shipped file is read-only, so a copy that took over its permissions could not be written
    // by the user.
    QFile::setPermissions(folders.Path("app/rv.dsk"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    folders.WriteFile("app/DbParams.ini", "[LP]\n");
    folders.WriteFile("common/mine/rv.dsk", "the user's");
    const struct {
        const char* Target;
        bool Exists;
        const char* Content;
    } cases[] = {
        {"common/new/profile/rv.dsk", true, "shipped"},       // folders made
        {"common/mine/rv.dsk", true, "the user's"},           // kept as it is
        {"common/new/dbparams.ini", true, "[LP]\n"},          // the default in another case
        {"common/new/rv.ini", false, ""},                     // nothing shipped
    };
    for (const auto& c : cases) {
        const QString target = folders.Path(QString::fromLatin1(c.Target));
        // The answer tells whether the target exists afterwards, not whether it was copied: the
        // user's own file gives true and stays untouched.
        EXPECT_EQ(CopyShippedDefault(target), c.Exists) << c.Target;
        EXPECT_EQ(ReadAll(target), QByteArray(c.Content)) << c.Target;
    }
    const QFileInfo copy(folders.Path("common/new/profile/rv.dsk"));
    EXPECT_TRUE(copy.permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(copy.permissions() & QFileDevice::ReadOther);
    // No partly written file may be left beside the finished copy.
    EXPECT_FALSE(QFileInfo::exists(copy.filePath() + ".part"));
}
