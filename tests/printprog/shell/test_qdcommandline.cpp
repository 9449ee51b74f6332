// The print program's command line, the batch result, the credential
// hand-over and the composition root.

#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "programs/pressdeck/uQdFactories.h"
#include "framework/HbStrUtils.h"
#include "platform/report/ReportEngine.h"
#include "printprog/reports/functions/HbFRxIntf.h"
#include "printprog/shell/uQDUtils.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a program path in front, because the class takes the whole argument list with the program's
// own name first. Building the object does not parse yet: the first getter does, so errors in a
// list file come from the getter and not from here.
IPtr<TQDCommandLineParams> Params(QStringList args)
{
    args.prepend(QStringLiteral("/opt/carvantis/pressdeck"));
    return IPtr<TQDCommandLineParams>(new TQDCommandLineParams(args));
}

// Joins each name and alias as "name|alias". A file without an alias keeps the bar at its end, as
// in "b.sht|".
QStringList OpenNames(TQDCommandLineParams& p)
{
    QStringList r;
    for (const auto& f : p.GetFilesToOpen())
        r << f->GetFileName() + "|" + f->GetFileAlias();
    return r;
}

void WriteFile(const QString& name, const QByteArray& data, QFile::Permissions perms = {})
{
    QFile f(name);
    // An ASSERT in a helper leaves just the helper. The calling test is marked as failed but goes
    // on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // Without this check the default empty set would take away all access to the file. The files
    // written without permissions keep what the system gives them.
    if (perms)
        f.setPermissions(perms);
}

} // namespace

TEST(QDCommandLine, SwitchesMatchByPrefixInTheirOrder)
{
    // The text also begins with "-m", the mail switch. The empty list of files to send shows that
    // the longer admin switch is tried first.
    auto admin = Params({"-Mode:Admin"});
    EXPECT_TRUE(admin->GetModeAdmin());
    EXPECT_TRUE(admin->GetFilesToSend().isEmpty());

    // This is not the admin switch, so the word falls through to "-m" and the rest, "ode:user",
    // becomes the name of a file to mail.
    auto mail = Params({"-mode:user"});
    EXPECT_FALSE(mail->GetModeAdmin());
    ASSERT_EQ(mail->GetFilesToSend().size(), 1);
    EXPECT_EQ(mail->GetFilesToSend()[0]->GetFileName(), "ode:user");

    auto exp = Params({"-e2PDF:/tmp/out/a.pdf"});
    EXPECT_EQ(exp->GetExportToFileName(), "/tmp/out/a.pdf");
    EXPECT_TRUE(exp->BatchMode());
    // Without a file name there is nothing to export to, so the switch alone does not turn on
    // batch mode.
    auto bare = Params({"-e2PDF"});
    EXPECT_EQ(bare->GetExportToFileName(), "");
    EXPECT_FALSE(bare->BatchMode());

    // One line mixes both ways to begin a switch, "-" and "/", and capital letters in "-VIEWER"
    // and "/HostId". The unknown "-x" is put into the message and does not stop the parsing:
    // "-pB.sht" after it still counts.
    auto many = Params({"-p/tmp/x.sht", "-VIEWER", "-t:R27", "-result:r.txt", "-dz", "-n:LP", "/HostId:77", "-x",
                        "-pB.sht"});
    EXPECT_EQ(many->GetFilesToPrint(), QStringList({"/tmp/x.sht", "B.sht"})) << "file names keep their case";
    EXPECT_EQ(many->FilesOpenMode(), omPreview);
    EXPECT_EQ(many->GetTemplateName(), "R27");
    EXPECT_EQ(many->GetResultFileName(), "r.txt");
    EXPECT_TRUE(many->SaveAfterPrint());
    EXPECT_EQ(many->DocumentNewId(), "LP");
    EXPECT_EQ(many->HostId(), "77");
    EXPECT_EQ(many->ParamsPrepareMessage(), "Nie rozpoznano parametru: -x");
}

// A word beginning with "/" is a file when it exists or when the text before
// its first ":" holds another "/"; any other such word is a switch.
TEST(QDCommandLine, SlashWordsAreFilesOrSwitchesByTheirText)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("Dokument.sht"));
    WriteFile(existing, "x");
    // The name has one slash and no colon, so by its text it would be a switch. That it exists
    // makes it a file to open; a folder is enough for that.
    const QString existingFolderFile = QStringLiteral("/tmp");
    struct Case {
        QString word;
        QString open;      // the file to open, empty for none
        QString send;      // the file to mail, empty for none
        QString refused;   // the unrecognised-argument message
    };
    // Two rows show the rule at work. In "/result:/tmp/r.txt" the text before the colon is
    // "/result", with no second slash, so it is a switch although slashes follow later. In
    // "/media/usb:a.sht" that text is "/media/usb", so the word is a file even if it does not
    // exist.
    const Case cases[] = {
        {existing, existing, {}, {}},
        {existingFolderFile, existingFolderFile, {}, {}},
        {"/media/usb/a.sht", "/media/usb/a.sht", {}, {}},      // not mounted: a missing file, not "m"
        {"/nonexistent/dir/a.sht", "/nonexistent/dir/a.sht", {}, {}},
        {"/media/usb:a.sht", "/media/usb:a.sht", {}, {}},
        {"/m/tmp/a.sht", "/m/tmp/a.sht", {}, {}},              // "-m/tmp/a.sht" mails it
        {"/mA.sht", {}, "A.sht", {}},
        {"/result:/tmp/r.txt", {}, {}, {}},
        {"/nosuch", {}, {}, "Nie rozpoznano parametru: /nosuch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        auto p = Params({c.word});
        EXPECT_EQ(OpenNames(*p), c.open.isEmpty() ? QStringList() : QStringList{c.open + "|"});
        // An ASSERT, because the next check reads element 0 and needs the list to hold it.
        ASSERT_EQ(p->GetFilesToSend().size(), c.send.isEmpty() ? 0 : 1);
        if (!c.send.isEmpty()) {
            EXPECT_EQ(p->GetFilesToSend()[0]->GetFileName(), c.send);
        }
        EXPECT_EQ(p->ParamsPrepareMessage(), c.refused);
    }
    // In the table this word shows up in no column, so its value is checked here.
    EXPECT_EQ(Params({"/result:/tmp/r.txt"})->GetResultFileName(), "/tmp/r.txt");
}

// A list file is read as the platform reads text: a byte-order mark decides,
// else UTF-8, else Windows-1250.
TEST(QDCommandLine, ListFilesInEveryEncoding)
{
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("Łódź.sht"));
    // The note has to exist. A list line is split at "=" into name and alias when the file named
    // before it exists; otherwise the whole line is taken as a name, as AliasesAndListFiles shows.
    WriteFile(note, "x");
    // The letters outside ASCII have different bytes in each family of encodings, and the line
    // ends in "\r\n", which must not become part of the alias.
    const QString line = note + QStringLiteral("=Notatka żółta\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The UTF-16LE row copies the string's own memory, which has that byte order on a
    // little-endian machine. Its length is passed as two bytes for each unit, since ASCII letters
    // contain a zero byte that would end a plain C string. In the cp1250 row "ż" is the single
    // byte 0xBF, which can't begin a UTF-8 character, so the reader has to fall back to
    // Windows-1250.
    const Case cases[] = {
        {"utf8.txt", line.toUtf8()},
        {"utf8bom.txt", QByteArray("\xEF\xBB\xBF") + line.toUtf8()},
        {"utf16le.txt", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(line.utf16()), line.size() * 2)},
        {"utf16be.txt", [&] {
             QByteArray b("\xFE\xFF");
             for (QChar c : line) {
                 // High byte first: "ż" is U+017C and gives 0x01, then 0x7C.
                 b += char(c.unicode() >> 8);
                 b += char(c.unicode() & 0xFF);
             }
             return b;
         }()},
        {"cp1250.txt", StringToAnsi(line)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(list, c.bytes);
        EXPECT_EQ(OpenNames(*Params({list})), QStringList{note + QStringLiteral("|Notatka żółta")});
    }
}

TEST(QDCommandLine, AliasesAndListFiles)
{
    // The alias belongs to the file right before it, so "b.sht" stays without one.
    auto p = Params({"a.sht", "as:Note 1", "b.sht"});
    EXPECT_EQ(OpenNames(*p), QStringList({"a.sht|Note 1", "b.sht|"}));

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("x.sht"));
    WriteFile(existing, "x");
    // The capital letters are meant: the extension of a list file is recognised in any case.
    const QString list = dir.filePath(QStringLiteral("lista.TXT"));
    // Three kinds of line: an existing file with an alias, which is split; a missing file, whose
    // "=Other" stays in the name; and a plain name. The line ends are mixed, "\r\n" and "\n", and
    // both are accepted.
    WriteFile(list, (existing + "=Note\r\n" + dir.filePath("missing.sht") + "=Other\nplain.sht\n").toUtf8());
    auto l = Params({list, "as:Later"});
    EXPECT_EQ(OpenNames(*l), QStringList({existing + "|Note", dir.filePath("missing.sht") + "=Other|", "plain.sht|",
                                          "as:Later|"}))
        << "an alias after a list file is a file name";

    // A list file that cannot be read fails the first step that asks.
    const QString cwd = QDir::currentPath();
    // The new folder surely holds no "none.txt". The current folder belongs to the whole process,
    // so it is put back below for the other tests; EXPECT_THROW lets the test go on to that line
    // even when the check fails.
    QDir::setCurrent(dir.path());
    auto broken = Params({QStringLiteral("none.txt")});
    EXPECT_THROW(broken->GetFilesToOpen(), EFOpenError);
    QDir::setCurrent(cwd);
    // A missing absolute name is a missing list file, never a switch.
    auto missing = Params({dir.filePath(QStringLiteral("none.txt"))});
    EXPECT_THROW(missing->GetFilesToOpen(), EFOpenError);
}

TEST(QDCommandLine, MailSubSwitches)
{
    // The words after "-m" describe the file to mail until the next switch. Quotes of both kinds
    // around a value are removed, and "graph" and "dbf" add up to a set of formats instead of
    // replacing each other.
    auto p = Params({"-m/tmp/a.sht", "as:'Letter'", "to:\"me\"", "title:Hi", "graph", "dbf", "-p/tmp/b.sht"});
    ASSERT_EQ(p->GetFilesToSend().size(), 1);
    const auto& s = p->GetFilesToSend()[0];
    EXPECT_EQ(s->GetFileName(), "/tmp/a.sht");
    EXPECT_EQ(s->GetFileAlias(), "Letter");
    EXPECT_EQ(s->GetMessageRecipient(), "me");
    EXPECT_EQ(s->GetMessageSubject(), "Hi");
    EXPECT_EQ(s->GetFileFormat(), FileSendFormat(fsfGraphic) | FileSendFormat(fsfNative));
    EXPECT_EQ(p->GetFilesToPrint(), QStringList({"/tmp/b.sht"}));
    auto plain = Params({"-mC.sht"});
    // With no format named, the graphic one is sent.
    EXPECT_EQ(plain->GetFilesToSend()[0]->GetFileFormat(), FileSendFormat(fsfGraphic));
}

TEST(QDCommandLine, CredentialsArriveOnlyPrivately)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cred"));
    // The login is on the first line and the password on the second. "&", "=" and "ł" in the
    // password must arrive unchanged, and the permissions let the owner alone read the file.
    WriteFile(file, "jan.kowalski\nTajne&Hasło=1\n", QFile::ReadOwner | QFile::WriteOwner);
    auto p = Params({"-ELPCredentials:" + file});
    // The getter is called for its side effect: it sets off the parsing, which reads the
    // credentials and deletes the file.
    p->GetModeAdmin(); // parse
    EXPECT_TRUE(p->HasELPCredentials());
    EXPECT_EQ(p->GetELPUserName(), "jan.kowalski");
    EXPECT_EQ(p->GetELPPassword(), "Tajne&Hasło=1");
    EXPECT_FALSE(QFile::exists(file)) << "a credentials file is handed over once";
    p->ELPCredentialsPasswordClear();
    EXPECT_FALSE(p->HasELPCredentials());

    // A file others may read is refused and left alone.
    WriteFile(file, "jan\nx\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    auto open = Params({"-ELPCredentials:" + file});
    open->GetModeAdmin();
    EXPECT_FALSE(open->HasELPCredentials());
    EXPECT_TRUE(open->ParamsPrepareMessage().contains(file));
    EXPECT_TRUE(QFile::exists(file));

    // Through an inherited pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The 11 bytes are "anna", a line end and "secret". They fit into the pipe's buffer, so the
    // write does not wait for a reader; the password needs no line end after it.
    ASSERT_EQ(write(fds[1], "anna\nsecret", 11), 11);
    // A reader sees the end of a pipe when its writing end is closed, so this comes before the
    // parsing.
    close(fds[1]);
    auto piped = Params({QStringLiteral("-ELPCredentials:fd:%1").arg(fds[0])});
    piped->GetModeAdmin();
    EXPECT_EQ(piped->GetELPUserName(), "anna");
    EXPECT_EQ(piped->GetELPPassword(), "secret");
}

TEST(QDAppResult, FailureWritesOneLineAndTheExitCode)
{
    QTemporaryDir dir;
    const QString result = dir.filePath(QStringLiteral("r.txt"));
    // The result file exists beforehand. Comparing its whole content later shows that the result
    // replaces the old text and is not added to it.
    WriteFile(result, "old content that is longer");
    auto params = Params({"-result:" + result, "-pX.sht"});
    TQDAppResult r(IPtr<IQDCommandLineParams>(params.get()));
    // The exit code belongs to the whole process, so it is set to a known value before the check
    // and back to 0 at the end.
    SetQDProcessExitCode(0);
    r.SaveResult(1, QStringLiteral("Nie można wydrukować: Zażółć"));
    EXPECT_EQ(QDProcessExitCode(), 1);
    QFile f(result);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), StringToAnsi(QStringLiteral("Nie można wydrukować: Zażółć")) + "\r\n");

    // The temporary from Params ends with this statement. The object lives on because the new IPtr
    // has taken its own reference to it by then.
    TQDAppResult silent(IPtr<IQDCommandLineParams>(Params({}).get()));
    silent.SaveResult(0, QStringLiteral("x"));
    // The code was 1 from the step above, so the 0 shows that SaveResult sets it even when no
    // result file was named.
    EXPECT_EQ(QDProcessExitCode(), 0);
    SetQDProcessExitCode(0);
}

// The print program's batch run with a file that does not exist ends with
// the file-not-found code and a result line naming the file; outside batch
// mode the message is the caller's to show.
TEST(QDAppResult, AMissingFileIsReportedAsMissing)
{
    QTemporaryDir dir;
    const QString result = dir.filePath(QStringLiteral("wynik.txt"));
    const QString existing = dir.filePath(QStringLiteral("jest.sht"));
    WriteFile(existing, "x");
    SetQDProcessExitCode(0);

    // "-result" is what makes this a batch run. The existing file comes first, so the check must
    // go past it and name the missing one.
    auto batch = Params({existing, "/nonexistent/dir/a.sht", "-result:" + result});
    TQDAppResult r(IPtr<IQDCommandLineParams>(batch.get()));
    EXPECT_EQ(QDReportMissingFiles(*batch, r), QStringLiteral("Nie znaleziono pliku: /nonexistent/dir/a.sht"));
    EXPECT_EQ(QDProcessExitCode(), QDExitFileNotFound);
    QFile f(result);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Nie znaleziono pliku: /nonexistent/dir/a.sht\r\n"));
    SetQDProcessExitCode(0);

    // files to print and to mail are checked too; nothing is written outside batch mode
    auto print = Params({"-p" + dir.filePath(QStringLiteral("brak.sht"))});
    TQDAppResult quiet(IPtr<IQDCommandLineParams>(print.get()));
    EXPECT_EQ(QDReportMissingFiles(*print, quiet), QStringLiteral("Nie znaleziono pliku: ") + dir.filePath(QStringLiteral("brak.sht")));
    EXPECT_EQ(QDProcessExitCode(), 0);

    auto fine = Params({existing, "-m" + existing, "-result:" + dir.filePath(QStringLiteral("inny.txt"))});
    TQDAppResult none(IPtr<IQDCommandLineParams>(fine.get()));
    EXPECT_EQ(QDReportMissingFiles(*fine, none), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("inny.txt"))));
}

TEST(QdFactories, ServicesResolveAsRegistered)
{
    // The container is shared by the whole process, so what earlier tests registered is removed
    // first.
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    auto params = GlobalContainer().Resolve<IQDCommandLineParams>();
    auto base = GlobalContainer().Resolve<IQDParams>();
    // The cast is needed for a fair comparison: the two interfaces of one object may lie at
    // different addresses.
    EXPECT_EQ(static_cast<IQDParams*>(params.get()), base.get()) << "one object serves both";
    auto r1 = GlobalContainer().Resolve<IQDAppResult>();
    auto r2 = GlobalContainer().Resolve<IQDAppResult>();
    EXPECT_NE(r1.get(), r2.get());
    auto files = GlobalContainer().Resolve<IHbLastFilesNames>();
    EXPECT_EQ(files->GetMaxCount(), 20);
    EXPECT_EQ(files->GetJumpListId(), "Velmora.Carvantis");
    auto opts = GlobalContainer().Resolve<IQDDocumentNewOptions>();
    EXPECT_EQ(opts->DocumentTypeId(), "ltELPDocCountry");
    EXPECT_TRUE(opts->DocumentTypeShowSelect());
    EXPECT_FALSE(opts->DocumentTypeLastAsDefault());
    // The enumeration lists are registered under a name, so the same name constant has to be given
    // here.
    auto kinds = GlobalContainer().Resolve<IHbDbEnumerationNames<TQDELPCredentialsKind>>(
        QString::fromLatin1(QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES));
    EXPECT_EQ(kinds->NameOf(ckAskEverytime), "zawsze pytaj użytkowika");
    auto formats = GlobalContainer().Resolve<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>>(
        QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES));
    EXPECT_EQ(formats->ValueByName(QStringLiteral("png")), appfPNG);
    auto png1 = GlobalContainer().Resolve<IHbDbEnumerationNames<TQDAttachmentPNGKind>>(
        QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES));
    auto png2 = GlobalContainer().Resolve<IHbDbEnumerationNames<TQDAttachmentPNGKind>>(
        QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES));
    EXPECT_NE(png1.get(), png2.get()) << "each page factory gets its own list";
    // The data set comes as a raw pointer, and the unique_ptr frees it at the end of the test.
    std::unique_ptr<TDataSet> rows(png1->CreateDataSet(nullptr));
    QStringList names;
    for (rows->First(); !rows->Eof(); rows->Next())
        names << rows->FieldByName(QStringLiteral("Name"))->AsString();
    EXPECT_EQ(names, QStringList({"kolor 16M", "kolor 256", "skala szarości"}));
    // The width counts characters: "skala szarości" has 14, though it takes 15 bytes in UTF-8. It
    // belongs to the field, so it can be read after the loop has run past the last row.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Name"))->Size(), 14) << "as wide as the longest name";
    auto macros =
        GlobalContainer().Resolve<IHbEnumerationNames<QString>>(QString::fromLatin1(QD_SETUP_MACROS_ENUM_NAMES));
    EXPECT_EQ(macros->Count(), 12);
    QString unused;
    // A name that is not in the list gives false and no exception.
    EXPECT_FALSE(macros->FindValueByName(QStringLiteral("Folder domyślny"), unused));
    EXPECT_EQ(GlobalContainer().Resolve<IHbCheckSum32>()->Calc(QByteArray("123456789"), 0), 0xE3069283u);
    GlobalContainer().Clear();
}

TEST(QdFactories, ReportScriptsGetTheSystemsGroupsClassesAndComponents)
{
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    // The engine is built after the registrations, so that its script can offer what they bring.
    TfrxReportEngine engine;
    for (const char* name : {"LineOfText", "AddToLog", "TrimTime", "PrefixNumbersRanges", "ControlsSetFontStyle",
                             "MakeLink", "QVUzytkownikId"})
        EXPECT_TRUE(engine.Script().FindMethod(QLatin1String(name))) << name;
    EXPECT_TRUE(engine.Script().FindClass(QStringLiteral("TfsLanguageResourcesDictionary")));
    EXPECT_TRUE(engine.Script().FindMember(QStringLiteral("TfrxReport"), QStringLiteral("VariableExists")));
    EXPECT_TRUE(engine.Script().FindClass(QStringLiteral("TExportColumnCollection")));
    EXPECT_TRUE(frxIsComponentClass(QStringLiteral("TfrxDataExportMapper")));
    EXPECT_TRUE(frxIsComponentClass(QStringLiteral("TfrxDataExportGroup")));
    // the designer flag is one for the program, the dictionary new at each request
    auto f1 = GlobalContainer().Resolve<IHbInLayoutsmith>();
    EXPECT_EQ(f1.get(), GlobalContainer().Resolve<IHbInLayoutsmith>().get());
    EXPECT_FALSE(f1->GetValue());
    // Both temporaries live until the comparison is done, so two separate objects can't happen to
    // share an address.
    EXPECT_NE(GlobalContainer().Resolve<IHbLanguageResourcesDictionary>().get(),
              GlobalContainer().Resolve<IHbLanguageResourcesDictionary>().get());
    GlobalContainer().Clear();
}
