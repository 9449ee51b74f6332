// The launcher's choice of program and the arguments it passes on.
#include "LauncherTestSupport.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "launcher/uRvStart.App.h"
#include "platform/rtl/AnsiCodePage.h"

namespace {

// Pairs each text with its file-name bytes, the two forms in which the launcher holds an argument.
QList<TRvStartArgument> Args(const QStringList& texts)
{
    QList<TRvStartArgument> args;
    for (const QString& t : texts)
        args.append({QFile::encodeName(t), t});
    return args;
}

// Writes the mark FF FE and then each UTF-16 unit with its low byte first: "ż" is U+017C and
// becomes 7C 01.
QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray out("\xFF\xFE");
    for (QChar ch : text)
        out += QByteArray(1, char(ch.unicode() & 0xFF)) + char(ch.unicode() >> 8);
    return out;
}

// ---------------------------------------------------------------- choice

struct TChoiceCase {
    const char* name;
    QStringList args;           // "$DIR" stands for the current folder
    QByteArray ini;             // "RvStart.ini"; empty: none
    TRvStartRunMode expected;
};

// Lets a failing case print its name instead of the raw bytes of the structure.
void PrintTo(const TChoiceCase& c, std::ostream* os) { *os << c.name; }

// InTempFolder already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ProgramChoice : public InTempFolder, public testing::WithParamInterface<TChoiceCase> {
protected:
    void SetUp() override
    {
        // Comes first because the base checks the temporary folder and makes it current, and the
        // cases name their files relative to it.
        InTempFolder::SetUp();
        Put("note.xml", CarrierNote("CIM"));
        Put("note.dbf", CarrierNote("CIM"));  // a .dbf is never opened, whatever it holds
        Put("country.xml", CarrierNote("country"));
        Put("cuv.xml", CarrierNote("CIM/CUV"));
        Put("smgs.xml", CarrierNote("SMGS"));
        Put("lpkind.xml", CarrierNote("LP"));
        Put("lp.sht", "<Skoroszyt Id=\"LP\"/>");
        // Takes the namespace from the current settings, so the document matches whatever the
        // recognition is set to expect.
        Put("arrival.xml", "<arrival xmlns=\"" + HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI1.toUtf8() +
                               "\"><source/><type>CIM</type></arrival>");
        // Equals arrival.xml except for the namespace, so the namespace alone accounts for a
        // different result.
        Put("notarrival.xml", "<arrival xmlns=\"urn:other\"><source/><type>CIM</type></arrival>");
        Put("cim2006.sht", "<Skoroszyt Id=\"CIM2006\"/>");
        Put("elp.sht", "<skoroszyt Id=\"elpdoccim\"/>");
        Put("smgs.sht", "<Skoroszyt Id=\"ELPDocSMGS\"/>");
        Put("text.xml", "Nie jest to XML.");
        // The first two names do not exist, so the note is found only if missing entries are
        // passed over and the third line is reached.
        Put("list.txt", "missing1.xml\r\nmissing2.xml\r\nnote.xml\r\n");
        Put("blank.txt", "  \r\n\t\r\n\r\n");
        // Leads to a note only through a second list. Reading lists inside lists would turn the
        // expected rmRv into rmPressdeck.
        Put("outer.txt", "inner.txt\n");
        Put("inner.txt", "note.xml\n");
        Put(QStringLiteral("żółw.xml"), CarrierNote("CIM"));
        // The name has letters outside ASCII, so a list decoded wrongly yields a name that matches
        // no file. The empty first line also has to be passed over.
        Put("utf16.txt", Utf16LeWithBom(QStringLiteral("\r\nżółw.xml\r\n")));
        Put("utf8.txt", QStringLiteral("żółw.xml\n").toUtf8());
        Put("cp1250.txt", StringToAnsi(QStringLiteral("żółw.xml\n")));
        // The leading blank belongs to the name, and no file is called " note.xml"; trimming would
        // find the note and change the result.
        Put("untrimmed.txt", " note.xml\n");
        // Has the extension of a candidate but is a folder, so a test for mere existence would not
        // be enough.
        QDir(dir.path()).mkdir(QStringLiteral("folder.xml"));
    }
};

TEST_P(ProgramChoice, PicksTheProgram)
{
    const TChoiceCase& c = GetParam();
    // An ini text may begin with a line "file=NAME" that names the file to write. For
    // "file=rvstart.INI\n" the line break is at index 16, so mid(5, 11) gives "rvstart.INI" and
    // the content starts at index 17. Without that line the whole text goes into RvStartIniName.
    if (!c.ini.isEmpty())
        Put(c.ini.startsWith("file=") ? QString::fromUtf8(c.ini.mid(5, c.ini.indexOf('\n') - 5)) : RvStartIniName,
            c.ini.startsWith("file=") ? c.ini.mid(c.ini.indexOf('\n') + 1) : c.ini);
    QStringList args = c.args;
    // The cases are built before the temporary folder exists, so its path can be filled in only
    // here.
    args.replaceInStrings(QStringLiteral("$DIR"), dir.path());
    // The outer support handles text lists and passes the files they name to the inner one, so one
    // call covers both kinds of argument.
    IPtr<IRvStartFileSupport> support(new TRvStartFileTxtSupportQD(IPtr<IRvStartFileSupport>(new TRvStartFileSupportQD)));
    EXPECT_EQ(AppRunMode(Args(args), *support), c.expected);
}

// The rows show which rule wins. A recognised note gives rmPressdeck even with Mode=Console, and
// one found later still beats earlier files that are not notes. Without a note the ini decides:
// "Console" in any letter case under [Main] gives rmRvConsole, any other value, an empty one or a
// missing section gives rmRv. The last row finds the ini although its file name is in another
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramChoice,
    testing::Values(
        TChoiceCase{"ENoteDespiteConsoleIni", {"note.xml", "/DZ"}, "[Main]\r\nMode=Console\r\n", rmPressdeck},
        TChoiceCase{"SwitchIsNoFile", {"/DZ", "-note.xml", "lp.sht"}, {}, rmRv},
        TChoiceCase{"AbsolutePathIsAFile", {"$DIR/note.xml"}, {}, rmPressdeck},
        TChoiceCase{"DomesticNote", {"country.xml"}, {}, rmPressdeck},
        TChoiceCase{"CimCuvNote", {"cuv.xml"}, {}, rmPressdeck},
        TChoiceCase{"SmgsNoteAnyCase", {"smgs.xml"}, {}, rmPressdeck},
        TChoiceCase{"NoteOfAnotherKind", {"lpkind.xml"}, {}, rmRv},
        TChoiceCase{"ArrivalDocument", {"arrival.xml"}, {}, rmPressdeck},
        TChoiceCase{"ArrivalShapeInAnotherNamespace", {"notarrival.xml"}, {}, rmRv},
        TChoiceCase{"LowerCaseWorkbookRoot", {"elp.sht"}, {}, rmPressdeck},
        TChoiceCase{"SmgsWorkbook", {"smgs.sht"}, {}, rmPressdeck},
        TChoiceCase{"LPWorkbook", {"lp.sht"}, {}, rmRv},
        TChoiceCase{"CIM2006Workbook", {"cim2006.sht"}, {}, rmRv},
        TChoiceCase{"DbfIsNeverOpened", {"note.dbf"}, {}, rmRv},
        TChoiceCase{"TextThatIsNoXml", {"text.xml"}, {}, rmRv},
        TChoiceCase{"FolderIsNoCandidate", {"folder.xml"}, {}, rmRv},
        TChoiceCase{"MissingFileThenNote", {"missing.xml", "note.xml"}, {}, rmPressdeck},
        TChoiceCase{"LaterFileDecides", {"lp.sht", "text.xml", "note.xml"}, {}, rmPressdeck},
        TChoiceCase{"ListWithNoteThird", {"list.txt"}, {}, rmPressdeck},
        TChoiceCase{"BlankList", {"blank.txt"}, {}, rmRv},
        TChoiceCase{"ListsDoNotNest", {"outer.txt"}, {}, rmRv},
        TChoiceCase{"ListLinesAreNotTrimmed", {"untrimmed.txt"}, {}, rmRv},
        TChoiceCase{"Utf16List", {"utf16.txt"}, {}, rmPressdeck},
        TChoiceCase{"Utf8List", {"utf8.txt"}, {}, rmPressdeck},
        TChoiceCase{"Windows1250List", {"cp1250.txt"}, {}, rmPressdeck},
        TChoiceCase{"NoIni", {"lp.sht"}, {}, rmRv},
        TChoiceCase{"ModeConsole", {"lp.sht"}, "[Main]\nMode=Console\n", rmRvConsole},
        TChoiceCase{"ModeConsoleLowerCase", {}, "[main]\nmode=console\n", rmRvConsole},
        TChoiceCase{"ModeConsola", {"lp.sht"}, "[Main]\nMode=Consola\n", rmRv},
        TChoiceCase{"ModeEmpty", {"lp.sht"}, "[Main]\nMode=\n", rmRv},
        TChoiceCase{"IniWithoutMain", {"lp.sht"}, "[Other]\nMode=Console\n", rmRv},
        TChoiceCase{"IniNameInAnotherCase", {"lp.sht"}, "file=rvstart.INI\n[Main]\nMode=Console\n", rmRvConsole}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the support cannot read stops the choice with the launcher's message.
class TUnreadable : public TInterfacedObject, public virtual IRvStartFileSupport {
public:
    // These three forward to TInterfacedObject, so references taken through the interface and
    // through this class use one count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Supported(const QString& AFileName) override
    {
        // Recorded before the throw, so the test can see which names were asked about although no
        // answer came back.
        Asked << AFileName;
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". Permission denied").arg(AFileName));
    }
    QStringList Asked;
};

class ProgramChoiceErrors : public InTempFolder {};

TEST_F(ProgramChoiceErrors, UnreadableCandidateIsReportedByName)
{
    Put("locked.xml", CarrierNote("CIM"));
    Put("note.xml", CarrierNote("CIM"));
    // Held by its own type and not by the interface, which keeps Asked within reach after the
    // call.
    IPtr<TUnreadable> support(new TUnreadable);
    try {
        AppRunMode(Args({"locked.xml", "note.xml"}), *support);
        FAIL() << "no error";
    } catch (const ERvStartError& e) {
        // The message is the launcher's own text with the name as it was given, followed by the
        // text of the support's exception.
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można odczytać pliku locked.xml: Cannot open file \"locked.xml\". "
                                              "Permission denied"));
    }
    // The first failure ends the choice: note.xml would have given a program but is not asked
    // about.
    EXPECT_EQ(support->Asked, QStringList{"locked.xml"});
}

TEST_F(ProgramChoiceErrors, ListNamingAnUnreadableFileFailsToo)
{
    // the decorator reads the list itself and hands the listed file on
    Put("list.txt", "note.xml\n");
    // The listed file exists, so the failure comes from the support and not from a missing name.
    Put("note.xml", CarrierNote("CIM"));
    IPtr<TUnreadable> inner(new TUnreadable);
    // The test keeps its own pointer to the inner support, so Asked can be read after the
    // decorator has used it.
    IPtr<IRvStartFileSupport> support(new TRvStartFileTxtSupportQD(IPtr<IRvStartFileSupport>(inner.get())));
    EXPECT_THROW(AppRunMode(Args({"list.txt"}), *support), ERvStartError);
    // Only the listed name reached the inner support; list.txt itself was dealt with by the
    // decorator.
    EXPECT_EQ(inner->Asked, QStringList{"note.xml"});
}

// ---------------------------------------------------------------- arguments

struct TArgsCase {
    const char* name;
    QStringList args;
    QStringList passed;  // "$DIR" stands for the current folder
    // Whether the switch was among the arguments, which the launcher keeps for itself and leaves
    // out of passed.
    bool noWait;
};

void PrintTo(const TArgsCase& c, std::ostream* os) { *os << c.name; }

class ArgumentCollection : public InTempFolder, public testing::WithParamInterface<TArgsCase> {};

TEST_P(ArgumentCollection, PassesOnAllButNoWait)
{
    const TArgsCase& c = GetParam();
    // The content does not matter here: the file merely has to exist for its relative name to be
    // made absolute.
    Put("note.xml", "x");
    const TRvStartCommandLine cmd = CollectArguments(Args(c.args));
    QStringList passed;
    for (const QByteArray& a : cmd.Passed)
        passed << QFile::decodeName(a);
    QStringList expected = c.passed;
    // Uses the current path and not dir.path(), because the two can differ when the temporary
    // folder is reached through a symbolic link.
    expected.replaceInStrings(QStringLiteral("$DIR"), QDir::currentPath());
    EXPECT_EQ(passed, expected);
    EXPECT_EQ(cmd.NoWait, c.noWait);
}

// One dash or slash before "nowait", in any letter case, makes the switch; "--nowait" and the bare
// word are ordinary arguments. Empty arguments keep their places, so {"", "/DZ", ""} still has
// three entries. A relative name becomes absolute if the file exists, while missing.sht stays as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentCollection,
    testing::Values(TArgsCase{"DashNoWait", {"-NoWait"}, {}, true},
                    TArgsCase{"SlashNoWait", {"a.sht", "/nowait"}, {"a.sht"}, true},
                    TArgsCase{"DoubleDashIsPassed", {"--nowait"}, {"--nowait"}, false},
                    TArgsCase{"BareWordIsPassed", {"nowait"}, {"nowait"}, false},
                    TArgsCase{"LoneDashIsPassed", {"-"}, {"-"}, false},
                    TArgsCase{"EmptyStaysEmpty", {"", "/DZ", ""}, {"", "/DZ", ""}, false},
                    TArgsCase{"QuotesAndBlanksStay", {"a \"b\" c"}, {"a \"b\" c"}, false},
                    TArgsCase{"RelativeFileMadeAbsolute", {"note.xml", "/DZ"}, {"$DIR/note.xml", "/DZ"}, false},
                    TArgsCase{"MissingFileAsGiven", {"missing.sht"}, {"missing.sht"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentCollection, RawBytesArePassedOnUnchanged)
{
    // B1 is a UTF-8 continuation byte with no lead byte before it. Decoding it as UTF-8 and
    // encoding it again would not give it back, which is why the bytes travel beside the text.
    const QByteArray latin2("\xB1\xE6.sht");  // not UTF-8
    const TRvStartCommandLine cmd = CollectArguments({{latin2, QFile::decodeName(latin2)}});
    EXPECT_EQ(cmd.Passed, QList<QByteArray>{latin2});
}

// ---------------------------------------------------------------- terminal emulator

class TerminalLookup : public InTempFolder {
protected:
    void SetUp() override
    {
        InTempFolder::SetUp();
        QDir(dir.path()).mkdir("bin");
        for (const char* name : {"myterm", "envterm", "x-terminal-emulator"}) {
            const QString path = dir.filePath(QStringLiteral("bin/") + name);
            WriteFile(path, "#!/bin/sh\n");
            // The scripts are not run by these tests; the execute permission is what makes them
            // count as programs.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Lies in the current folder and lacks the execute permission, unlike the three in bin.
        Put("notexec", "#!/bin/sh\n");
    }
    QString Bin(const char* name) { return dir.filePath(QStringLiteral("bin/") + name); }
    // The folders to search are passed in, so the result does not depend on the PATH of the
    // machine.
    QStringList Path() { return {dir.filePath("bin")}; }
};

TEST_F(TerminalLookup, IniThenEnvironmentThenDebianAlternative)
{
    // The ini's command wins over the environment's. Single quotes group words and are then
    // dropped, so 'Rv Carvantis' arrives as one argument.
    EXPECT_EQ(FindTerminalCommand("myterm --title 'Rv Carvantis'", "envterm", Path()),
              QStringList({Bin("myterm"), "--title", "Rv Carvantis"}));
    EXPECT_EQ(FindTerminalCommand("", "envterm -x", Path()), QStringList({Bin("envterm"), "-x"}));
    // A named program that is not found is no error: the search goes on to the next source.
    EXPECT_EQ(FindTerminalCommand("missingterm", "", Path()), QStringList{Bin("x-terminal-emulator")});
    // With nothing found anywhere the result is an empty list, which the caller has to check
    // before using its first entry.
    EXPECT_EQ(FindTerminalCommand("", "", {dir.filePath("nothing")}), QStringList{});
}

TEST_F(TerminalLookup, PathsAreTakenAsTheyStandAndMustBeExecutable)
{
    // The search list is empty, so a command containing a slash has to be found without it.
    EXPECT_EQ(FindTerminalCommand(Bin("myterm") + " -a", "", {}), QStringList({Bin("myterm"), "-a"}));
    // The ini's file exists but is not executable, so the environment's command is taken. Its
    // relative path comes back as an absolute one.
    EXPECT_EQ(FindTerminalCommand("./notexec", "bin/envterm", {}), QStringList{Bin("envterm")});
    // no shell: its characters are words like any other
    EXPECT_EQ(FindTerminalCommand("myterm '$(touch x)' ; id", "", Path()),
              QStringList({Bin("myterm"), "$(touch x)", ";", "id"}));
}

} // namespace
