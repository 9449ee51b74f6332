// Starting Pressdeck: the parameter text of every request, the tail with the
// host id and the credentials switch, the path check, waiting and skipping,
// all seen by a fake program that records what it got.

#include "FakePressdeck.h"
#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/model/HbProgramRun.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Each row fills a new list in order and compares the whole parameter text. Names are compared
// without regard to case: after "/d/A.sht" with "x", adding "/d/a.SHT" with "y" leaves one entry
// that keeps the first spelling and takes the later title. A later empty title removes the earlier
// one in the same way.
TEST(PressdeckParams, FileListEntriesAndTheirParameterText)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<QString, QString>> Files;
        QString Template;
        QString Expected;
    };
    const std::vector<TCase> cases = {
        {"TitlesQuotedAfterAs", {{"a.sht", ""}, {"b c.sht", "Tytuł"}}, "", R"("a.sht" "b c.sht" "as:Tytuł")"},
        {"SameFileInOtherCaseOnceSecondTitleWins", {{"/d/A.sht", "x"}, {"/d/a.SHT", "y"}}, "", R"("/d/A.sht" "as:y")"},
        {"AbsentTitleClearsTheTitle", {{"a.sht", "x"}, {"A.sht", ""}}, "", R"("a.sht")"},
        {"QuoteInNameDoubled", {{"a\"b.sht", ""}}, "", R"("a""b.sht")"},
        {"BlankTemplateGivesNoT", {{"a.sht", ""}}, "   ", R"("a.sht")"},
        {"TemplateLast", {{"a.sht", ""}}, "LP 2", R"("a.sht" /t:"LP 2")"},
        {"EmptyNameAddsNothing", {{"", "x"}}, "", ""},
    };
    for (const TCase& c : cases) {
        TPressdeckDocListPreviewData list;
        for (const auto& [name, title] : c.Files)
            list.AddFileName(name, title);
        // The template is set in every row. The blank one with three spaces must add no /t: part,
        // just like the empty one.
        list.SetTemplateName(c.Template);
        EXPECT_EQ(list.ParamsList(), c.Expected) << c.Name;
    }
    TPressdeckDocListPreviewData list;
    // AddFileName returns the index of the entry, or -1 when the name is empty and nothing was
    // added. "A" comes back as 0 because it matches "a", which was already at 0.
    EXPECT_EQ(list.AddFileName(QString()), -1);
    EXPECT_EQ(list.AddFileName(QStringLiteral("a")), 0);
    EXPECT_EQ(list.AddFileName(QStringLiteral("b")), 1);
    EXPECT_EQ(list.AddFileName(QStringLiteral("A"), QStringLiteral("t")), 0);
    list.DeleteFile(0);
    // Deleting entry 0 moves "b" down from 1 to 0. One entry is left, so 1 is now past the end and
    // -1 is below the start, and both must throw.
    EXPECT_EQ(list.GetFileNames(0), QStringLiteral("b"));
    EXPECT_THROW(list.DeleteFile(1), EArgumentOutOfRangeException);
    EXPECT_THROW(list.GetTitles(-1), EArgumentOutOfRangeException);
}

TEST(PressdeckParams, ParameterTextSplitsIntoArgumentsAtBlanksOutsideQuotes)
{
    struct TCase {
        QString Text;
        QStringList Args;
    };
    // Quotes group text and are then dropped, even in the middle of a word: /t:"LP 2" becomes the
    // single argument /t:LP 2. A doubled quote inside quotes stands for one quote character. A
    // quoted nothing still counts as one empty argument, while an empty text gives no arguments at
    // all.
    const std::vector<TCase> cases = {
        {R"(-view "a b.sht" "as:Tytuł")", {"-view", "a b.sht", "as:Tytuł"}},
        {R"( "a""b.sht"  /t:"LP 2" )", {"a\"b.sht", "/t:LP 2"}},
        {R"("-P/x y/z.sht")", {"-P/x y/z.sht"}},
        {R"("")", {""}},
        {"", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PressdeckSplitParams(c.Text), c.Args) << c.Text.toStdString();
}

// GoogleTest builds a new fixture for each test, so the numbering of recorded calls starts at 0
// every time. Fake is declared before Pressdeck and is therefore destroyed after it.
class PressdeckStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pressdeck = IPtr<TPressdeck>(new TPressdeck(Fake.Program()));
        Pressdeck->SetHostId(QStringLiteral("4242"));
    }
    TFakePressdeck Fake;
    IPtr<TPressdeck> Pressdeck;
};

// Builds a mail request in which just the two attachment switches and the receiver vary. The file
// name has a blank in it, so a missing quote would show up as an extra argument.
IPtr<IPressdeckDocSendByMailData> Mail(bool graph, bool dbf, const QString& to = QStringLiteral("a@b.pl"))
{
    IPtr<IPressdeckDocSendByMailData> m(new TPressdeckDocSendByMailData);
    m->SetFileName(QStringLiteral("/d/a b.sht"));
    m->SetDocumentName(QStringLiteral("List"));
    m->SetReceiverAddress(to);
    m->SetTitle(QStringLiteral("Temat"));
    m->SetAttachGraphic(graph);
    m->SetAttachData(dbf);
    return m;
}

TEST_F(PressdeckStart, EveryRequestEndsWithTheHostIdAndStartsInThePressdeckFolder)
{
    // The list is used by both the preview and the PDF export case, which must produce the same
    // file, title and template arguments after their own leading switch.
    IPtr<IPressdeckDocListPreviewData> list = Pressdeck->CreateDocListPreviewData();
    list->AddFileName(QStringLiteral("/d/a.sht"), QStringLiteral("A"));
    list->AddFileName(QStringLiteral("/d/b c.sht"));
    list->SetTemplateName(QStringLiteral("Wzór"));
    IPtr<IPressdeckDocPreviewData> single = Pressdeck->CreateDocPreviewData(QStringLiteral("/d/a b.sht"), QStringLiteral("T"));
    // The template is set here on purpose: the expected arguments of the single preview have no
    // /t: part although one was given.
    single->SetTemplateName(QStringLiteral("Wzór"));
    IPtr<IHbProcessDataFileName> print(new THbProcessDataFileName(QStringLiteral("/d/a b.sht")));

    struct TCase {
        const char* Name;
        std::function<void()> Call;
        QStringList Args;
    };
    // The lambdas run later, one by one, in the order of the rows. In the print and mail rows the
    // switch and the file name form one argument, as in "-P/d/a b.sht", so the quotes must enclose
    // both. A receiver made of one blank counts as none, and the to: part is left out.
    const std::vector<TCase> cases = {
        {"EditNew", [&] { Pressdeck->DocumentEditNew(QStringLiteral("ltELPDocCIM"), true); },
         {"-n:ltELPDocCIM", "-HostId:4242"}},
        {"EditNewWithoutIdOnlyTheTail", [&] { Pressdeck->DocumentEditNew(QString(), true); }, {"-HostId:4242"}},
        {"ListPreview", [&] { Pressdeck->DocumentPreviewModal(list); },
         {"-view", "/d/a.sht", "as:A", "/d/b c.sht", "/t:Wzór", "-HostId:4242"}},
        {"SinglePreviewNeverCarriesTheTemplate", [&] { Pressdeck->DocumentPreviewModal(single); },
         {"-view", "/d/a b.sht", "as:T", "-HostId:4242"}},
        {"Print", [&] { Pressdeck->DocumentPrint(print); }, {"-P/d/a b.sht", "-HostId:4242"}},
        {"Edit", [&] { Pressdeck->DocumentsEdit({QStringLiteral("/d/a.sht"), QStringLiteral("/d/ż ó.sht")}, true); },
         {"/d/a.sht", "/d/ż ó.sht", "-HostId:4242"}},
        {"MailWithGraphAndDbf", [&] { Pressdeck->DocumentSendByMail(Mail(true, true)); },
         {"-m/d/a b.sht", "as:List", "to:a@b.pl", "title:Temat", "graph", "dbf", "-HostId:4242"}},
        {"MailWithNeitherEndsWithTheLastQuotedPart", [&] { Pressdeck->DocumentSendByMail(Mail(false, false, " ")); },
         {"-m/d/a b.sht", "as:List", "title:Temat", "-HostId:4242"}},
        {"MailWithOnlyDbf", [&] { Pressdeck->DocumentSendByMail(Mail(false, true)); },
         {"-m/d/a b.sht", "as:List", "to:a@b.pl", "title:Temat", "dbf", "-HostId:4242"}},
        {"ExportToPdf", [&] { Pressdeck->DocumentsExportToPDFModal(list, QStringLiteral("/o/w y.pdf")); },
         {"-e2PDF:/o/w y.pdf", "/d/a.sht", "as:A", "/d/b c.sht", "/t:Wzór", "-HostId:4242"}},
    };
    // Counts the programs started so far and is also the number of the call to look at. Every row
    // must start exactly one program, or all later rows would compare the wrong record.
    int n = 0;
    for (const TCase& c : cases) {
        c.Call();
        ASSERT_TRUE(Fake.HasCall(n)) << c.Name << ": a waiting request returns after the program ended";
        EXPECT_EQ(Fake.Args(n), c.Args) << c.Name;
        // The path is compared as bytes in the file system's encoding, and trimming drops any line
        // end recorded after it.
        EXPECT_EQ(Fake.Read(n, "cwd").trimmed(), QFile::encodeName(Fake.Folder())) << c.Name;
        ++n;
    }
    // The same with no host id: nothing is added.
    Pressdeck->SetHostId(QString());
    // The ten rows used calls 0 to 9, so this is call 10. With neither a document id nor a host id
    // the program gets an empty argument list, not one empty argument.
    Pressdeck->DocumentEditNew(QString(), true);
    EXPECT_EQ(Fake.Args(n), QStringList());
}

TEST_F(PressdeckStart, WaitingGivesTheExitCodeNotWaitingReturnsAtOnce)
{
    // The fake ends with code 7, and the waiting call must hand that same number back.
    Fake.SetFile("exit", "7");
    EXPECT_EQ(Pressdeck->DocumentsEdit({QStringLiteral("a")}, true), 7u);
    Fake.SetFile("sleep", "1");
    QElapsedTimer t;
    t.start();
    // The exit file still says 7, but without waiting the code is not known yet and the answer is
    // 0.
    EXPECT_EQ(Pressdeck->DocumentsEdit({QStringLiteral("a")}, false), 0u);
    EXPECT_LT(t.elapsed(), 900) << "a request that does not wait returns before the program ends";
    // The program starts on its own time, so its record may not be there when the request returns.
    EXPECT_TRUE(Fake.WaitForCall(1));
    // Gives the sleeping program up to 3 seconds to reach its end before the fixture is destroyed.
    for (int i = 0; i < 300 && !QFileInfo::exists(Fake.Folder() + QStringLiteral("/woke1")); ++i)
        QThread::msleep(10);
}

TEST_F(PressdeckStart, ASkippedWaitReturns128AndTheProgramRunsOn)
{
    Fake.SetFile("sleep", "2");
    EXPECT_FALSE(Pressdeck->SendQuitRequest()) << "nothing is waited for";
    // The waiting request blocks this thread, so the skip has to come from another one. It first
    // waits for the call to be recorded, because a skip sent before the wait began would have
    // nothing to act on.
    std::thread skipper([&] {
        Fake.WaitForCall(0);
        Pressdeck->PreviewModalSkipWaiting();
    });
    EXPECT_EQ(Pressdeck->DocumentEditNew(QStringLiteral("x"), true), ProgramRunSkipped);
    skipper.join();
    // The fake sleeps 2 seconds before leaving this mark. Its absence shows that the request
    // returned during the sleep and not because the program had ended.
    EXPECT_FALSE(QFileInfo::exists(Fake.Folder() + QStringLiteral("/woke0")));
    for (int i = 0; i < 500 && !QFileInfo::exists(Fake.Folder() + QStringLiteral("/woke0")); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(Fake.Folder() + QStringLiteral("/woke0"))) << "the program ran on to its end";
}

TEST_F(PressdeckStart, AQuitRequestEndsThePressdeckBeingWaitedFor)
{
    Fake.SetFile("sleep", "30");
    std::atomic<bool> sent{false};
    std::thread quitter([&] {
        Fake.WaitForCall(0);
        // A request sent before the wait is in place returns false, so it is repeated every 10 ms,
        // up to 200 times, until one is accepted.
        for (int i = 0; i < 200 && !sent; ++i) {
            sent = Pressdeck->SendQuitRequest();
            QThread::msleep(10);
        }
    });
    QElapsedTimer t;
    t.start();
    const uint32_t code = Pressdeck->DocumentEditNew(QStringLiteral("x"), true);
    quitter.join();
    EXPECT_TRUE(sent);
    // A program ended by a signal is reported as 128 plus the signal number, here 128 + 15 = 143,
    // as shells do.
    EXPECT_EQ(code, 128u + SIGTERM);
    // Well below the 30 seconds of sleep, so the program was ended early and did not finish by
    // itself.
    EXPECT_LT(t.elapsed(), 20000);
}

TEST_F(PressdeckStart, AProgramThatCannotBeExecutedGivesNotStarted)
{
    // The file stays in place but loses its execute permission. The path check therefore passes
    // and it is the start itself that fails.
    QFile::setPermissions(Fake.Program(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Pressdeck->DocumentEditNew(QStringLiteral("x"), true), ProgramRunNotStarted);
    // Without waiting, the failed start is not reported and the result is the same 0 as after a
    // good start.
    EXPECT_EQ(Pressdeck->DocumentEditNew(QStringLiteral("x"), false), 0u);
}

TEST(PressdeckPath, QuotedPathPassesTheCheckAndMissingProgramStartsNothing)
{
    TFakePressdeck fake(QStringLiteral("z odstępem"));
    // The quotes around the path must be taken off before the file is looked for and before its
    // folder becomes the working directory.
    IPtr<TPressdeck> p(new TPressdeck(u'"' + fake.Program() + u'"'));
    p->DocumentEditNew(QStringLiteral("x"), true);
    ASSERT_TRUE(fake.HasCall(0));
    EXPECT_EQ(fake.Read(0, "cwd").trimmed(), QFile::encodeName(fake.Folder()));

    const QString missing = u'"' + fake.Folder() + QStringLiteral("/brak\"");
    p->SetExecName(missing);
    try {
        // The path check comes before the start, so a missing program throws even when the caller
        // does not wait. The message repeats the path as it was set, quotes included.
        p->DocumentsEdit({QStringLiteral("a")}, false);
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa ścieżka modułu Pressdeck: ") + missing);
    }
    // Leaves time for a program started by mistake to record itself. Call 0 was made above, so a
    // second start would appear as call 1.
    QThread::msleep(100);
    EXPECT_FALSE(fake.HasCall(1));
}

TEST(PressdeckPath, DefaultProgramIsPressdeckInTheEditorsFolderAndOptionsNameAnother)
{
    // The container is shared by the whole process, so it is emptied here and again at the end to
    // keep registrations from leaking between tests.
    GlobalContainer().Clear();
    RegisterHbRvUtilsCmdLineFactories();
    IPtr<IPressdeck> p = ServiceLocator::GetService<IPressdeck>();
    EXPECT_TRUE(p->GetExecName().endsWith(QStringLiteral("/pressdeck")));
    // The first object is still held by p, so the second cannot be given the same address and the
    // comparison is reliable.
    EXPECT_NE(p.get(), ServiceLocator::GetService<IPressdeck>().get()) << "a new object per resolution";

    struct TOptions : TInterfacedObject, IPressdeckOptions {
        HB_INTERFACED_OBJECT_METHODS
        QString GetExecName() override { return QStringLiteral("/opt/pd"); }
    };
    // The options are registered after the factories and are picked up by the next resolution,
    // where their name replaces the default one.
    GlobalContainer().RegisterInstance<IPressdeckOptions>(IPtr<IPressdeckOptions>(new TOptions));
    EXPECT_EQ(ServiceLocator::GetService<IPressdeck>()->GetExecName(), QStringLiteral("/opt/pd"));
    GlobalContainer().Clear();
}

}  // namespace
