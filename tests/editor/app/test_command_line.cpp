// The editor's command line: switches without regard to case, values and
// file names with theirs, "/" words that are paths, list files.

#include "editor/app/uRvAppCommandLineParams.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments, then the value expected from each getter. The rows below
// fill it by position, and neighbouring fields share a type, so a swapped pair of strings or bools
// still compiles and checks the wrong getter.
struct TCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // characters gtest accepts in names.
    const char* Name;
    QStringList Args;
    QStringList Files;
    QString List;
    QString PrintFile;
    bool Exclude;
    bool OnlyDsk;
    QString Profile;
    QString Suffix;
    // Not the same as having files: "/x" sets it while Files stays empty, and "/?" leaves it
    // false.
    bool NonSwitch;
    bool SaveOnPrint;
    bool Admin;
};

class CommandLine : public testing::TestWithParam<TCase> {};

TEST_P(CommandLine, Parses)
{
    const TCase& c = GetParam();
    // The constructor gets the whole argument list and there is no separate parse call, so the
    // getters can be read at once.
    IPtr<IRvAppCommandLineParams> p(new TRvAppCommandLineParams(c.Args));
    EXPECT_EQ(p->GetOpenFileNames(), c.Files);
    EXPECT_EQ(p->GetOpenFileNamesList(), c.List);
    EXPECT_EQ(p->GetPrintParamsFile(), c.PrintFile);
    EXPECT_EQ(p->GetPrintParamsFileExclude(), c.Exclude);
    EXPECT_EQ(p->GetPrintParamsOnlyFromDsk(), c.OnlyDsk);
    EXPECT_EQ(p->GetProfileName(), c.Profile);
    EXPECT_EQ(p->GetTempDirSuffix(), c.Suffix);
    EXPECT_EQ(p->HasNonSwitchParams(), c.NonSwitch);
    EXPECT_EQ(p->GetSaveOnPrint(), c.SaveOnPrint);
    EXPECT_EQ(p->GetModeAdmin(), c.Admin);
}

// The expected value for a string the arguments don't set.
const QString S;

// Some rows pin rules that are easy to break. "/PDNX" still counts as PDN and "-dzx" still turns
// on saving on print, so those switches match by their beginning. "ut:Temp1" works without a
// slash, but "/UT:x" is an unknown switch. With "a.TXT", "b.txt" and "c.sht" the first list is
// kept, the second is dropped and doesn't turn into a file to open.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        TCase{"PdeAndFile", {"/pde:druk.ini", "doc.sht"}, {"doc.sht"}, S, "druk.ini", true, false, S, S, true, false, false},
        TCase{"PdaEmptyName", {"/PDA:"}, {}, S, S, false, false, S, S, false, false, false},
        TCase{"PdnAndPde", {"/PDN", "/PDE:x.ini"}, {}, S, "x.ini", true, true, S, S, false, false, false},
        TCase{"SwitchPdnLongerWord", {"/PDNX", "-dzx"}, {}, S, S, false, true, S, S, false, true, false},
        TCase{"SuffixKeepsCase", {"ut:Temp1"}, {}, S, S, false, false, S, "Temp1", false, false, false},
        TCase{"SlashUtIsUnknown", {"/UT:x"}, {}, S, S, false, false, S, S, true, false, false},
        TCase{"TestFirstSkipped", {"TEST", "a.sht"}, {"a.sht"}, S, S, false, false, S, S, true, false, false},
        TCase{"TestLaterIsAFile", {"a.sht", "TEST"}, {"a.sht", "TEST"}, S, S, false, false, S, S, true, false, false},
        TCase{"UnknownSlashAlone", {"/x"}, {}, S, S, false, false, S, S, true, false, false},
        TCase{"UnknownDashIsAFile", {"-x"}, {"-x"}, S, S, false, false, S, S, true, false, false},
        TCase{"QuestionSkipped", {"/?"}, {}, S, S, false, false, S, S, false, false, false},
        TCase{"ProfileKeepsCase", {"/profil:Biuro"}, {}, S, S, false, false, "Biuro", S, false, false, false},
        TCase{"LaterProfileWins", {"-PU:Dom", "/pu:Praca"}, {}, S, S, false, false, "Praca", S, false, false, false},
        TCase{"AdminAnyCase", {"/mode:admin"}, {}, S, S, false, false, S, S, false, false, true},
        TCase{"FirstListWins", {"a.TXT", "b.txt", "c.sht"}, {"c.sht"}, "a.TXT", S, false, false, S, S, true, false, false},
        // A missing absolute path is a file (reported when opened), never a switch.
        TCase{"MissingAbsolutePath", {"/media/usb/a.sht"}, {"/media/usb/a.sht"}, S, S, false, false, S, S, true, false, false},
        TCase{"PathAsSwitchValue", {"/PDE:/etc/Druk.ini"}, {}, S, "/etc/Druk.ini", true, false, S, S, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Covers the static helpers as well as a parse, since the decision between path and switch depends
// on what exists on disk: "/tmp" has to be a real directory where the test runs.
TEST(CommandLineFiles, AnExistingAbsolutePathIsAFileEvenWithoutAnotherSlash)
{
    // "/tmp"-like names: a top-level entry that exists.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(TRvAppCommandLineParams::LooksLikePath(QStringLiteral("/tmp")));
    EXPECT_FALSE(TRvAppCommandLineParams::LooksLikePath(QStringLiteral("/DZ")));
    // The file itself is not created; the name alone must come back as a file, with its capitals
    // unchanged.
    const QString name = dir.filePath(QStringLiteral("Dok.SHT"));
    IPtr<IRvAppCommandLineParams> p(new TRvAppCommandLineParams({name}));
    EXPECT_EQ(p->GetOpenFileNames(), QStringList{name});
    // The extension is compared without regard to case, and the list file doesn't have to exist.
    EXPECT_TRUE(p->ParamIsFileList(QStringLiteral("lista.Txt")));
    EXPECT_FALSE(p->ParamIsFileList(QStringLiteral("lista.sht")));
}

}  // namespace
