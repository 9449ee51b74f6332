// The attachment services: the process assembled from the attachment options
// at each resolution, the option views it reads and the preparators by kind.
// The attachment processes are doubles that describe themselves.

#include "platform/di/Container.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <gtest/gtest.h>

namespace {

// A process double: its shape as text, e.g. "shell(.doc .pdf)".
class TFakeProcess : public TInterfacedObject, public virtual IDocumentDataAttachmentsProcess {
    HB_CLASS(TFakeProcess, TInterfacedObject)
public:
    // Read options are null unless a maker has some to pass on: only the file names and shell
    // makers below do so.
    TFakeProcess(QString AShape, IPtr<IQDDocumentAttachmentsReadOptions> AReadOptions = nullptr)
        : Shape(std::move(AShape)), ReadOptions(std::move(AReadOptions))
    {
    }
    // These three forward to TInterfacedObject, so a reference taken through the process interface
    // is counted in the same place as one taken through the object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void CleanUp() override {}
    void Execute(const IPtr<IDocumentDataAttachments>&, const QString&) override {}
    bool Executing() override { return false; }
    void Stop() override {}
    bool WaitForEnd() override { return true; }

    QString Shape;
    IPtr<IQDDocumentAttachmentsReadOptions> ReadOptions;
};

// The process must be a TFakeProcess: the cast gives null for another class and the result is used
// without a test.
QString ShapeOf(const IPtr<IDocumentDataAttachmentsProcess>& AProcess)
{
    return dynamic_cast<TFakeProcess*>(AProcess.get())->Shape;
}

class TFakePreparator : public TInterfacedObject, public virtual IDocumentPreparator {
    HB_CLASS(TFakePreparator, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(const IPtr<IDocument>&) override {}
};

// Each maker writes its own name and arguments into the shape, so comparing one string checks
// which makers were called, with what and how they were nested. PdfReadProcess(7000) gives
// "pdfread(7000)", and a group of the file names process and a shell process for .pdf gives
// "group(filenames, shell(.pdf); 7000)".
TDocumentAttachmentsProcessMakers FakeMakers()
{
    TDocumentAttachmentsProcessMakers m;
    m.NullProcess = [] { return IPtr<IDocumentDataAttachmentsProcess>(new TFakeProcess(QStringLiteral("null"))); };
    m.PdfReadProcess = [](int ATimeOut) {
        return IPtr<IDocumentDataAttachmentsProcess>(new TFakeProcess(QStringLiteral("pdfread(%1)").arg(ATimeOut)));
    };
    m.PrepareFileNamesProcess = [](const IPtr<IQDDocumentAttachmentsReadOptions>& AReadOptions) {
        return IPtr<IDocumentDataAttachmentsProcess>(new TFakeProcess(QStringLiteral("filenames"), AReadOptions));
    };
    m.OpenWithShellProcess = [](const IPtr<IQDDocumentAttachmentsReadOptions>& AReadOptions, const QStringList& AExt) {
        return IPtr<IDocumentDataAttachmentsProcess>(
            new TFakeProcess(QStringLiteral("shell(%1)").arg(AExt.join(u' ')), AReadOptions));
    };
    // Members are joined in the order of the list, so an expected shape also fixes the order in
    // which the group holds them.
    m.ProcessGroup = [](const IDocumentDataAttachmentsProcessList& AMembers, int ATimeOut) {
        QStringList shapes;
        for (const auto& p : AMembers)
            shapes << ShapeOf(p);
        return IPtr<IDocumentDataAttachmentsProcess>(
            new TFakeProcess(QStringLiteral("group(%1; %2)").arg(shapes.join(QStringLiteral(", "))).arg(ATimeOut)));
    };
    m.AttachmentsPreparator = [] { return IPtr<IDocumentPreparator>(new TFakePreparator); };
    return m;
}

// The program's options and the registrations over their attachment object.
class TAttachmentsServices : public ::testing::Test {
protected:
    // The container is global, so it is emptied before the registrations. The lambda captures this
    // and reads FOpcje at each call, which lets a test change an option after SetUp. The execution
    // info is a singleton because the read options must see the very object on which a test sets
    // the task.
    void SetUp() override
    {
        GlobalContainer().Clear();
        GlobalContainer().RegisterType<IQDExecutionInfo, TQDExecutionInfo>().AsSingleton();
        RegisterDocumentAttachmentsTypes(FakeMakers(), [this] { return FOpcje.DocumentsAttachments(); });
    }
    // The registered lambda points to this fixture, so the registrations have to go before the
    // fixture does.
    void TearDown() override { GlobalContainer().Clear(); }

    TQDOptionsAttachments& Options() { return *FOpcje.DocumentsAttachments(); }
    // Every call resolves anew, so the shape is that of the options as they are now.
    QString Resolved() { return ShapeOf(ServiceLocator::GetService<IDocumentDataAttachmentsProcess>()); }

    TQDOpcje FOpcje;
};

// One setting of the options and the process expected from it. With show off the other switches
// count for nothing; showWithShell adds the office extensions and the configured ones;
// pdfWithShell puts the file names process in place of the conversion and .pdf among the opened
// extensions.
struct TAssemblyCase {
    const char* name;
    bool show, showWithShell, pdfWithShell;
    const char* extensions;  // the configured ones
    const char* shape;
};

class AttachmentsAssembly : public TAttachmentsServices, public ::testing::WithParamInterface<TAssemblyCase> {};

TEST_P(AttachmentsAssembly, Shape)
{
    const TAssemblyCase& c = GetParam();
    Options().Show = c.show;
    Options().ShowWithShell = c.showWithShell;
    Options().PdfOptions()->ShowWithShell = c.pdfWithShell;
    Options().ShowWithShellExtensions = QString::fromUtf8(c.extensions);
    // Seconds in the options and milliseconds in the process: 7 is expected as 7000 in the shapes.
    Options().PrepareTimeout = 7;
    EXPECT_EQ(Resolved(), QString::fromUtf8(c.shape));
}

// A lone process is not wrapped in a group, so "pdfread(7000)" stands by itself. The configured
// text is split at semicolons and empty parts are dropped: ".txt;;.odt" adds .txt and .odt after
// the four office extensions. Case does not make a new kind: ".pdf;.PDF" together with the PDF
// switch leaves a single .pdf. The barred kinds are dropped in capitals or after a space as well,
// so of the seven in the last row only .txt is left.
const TAssemblyCase AssemblyCases[] = {
    {"AttachmentsOff", false, true, true, ".txt", "null"},
    {"PdfsConverted", true, false, false, ".txt", "pdfread(7000)"},
    {"PdfsOpenedWithTheirProgram", true, false, true, ".txt", "group(filenames, shell(.pdf); 7000)"},
    {"OfficeFilesAndConfiguredOnesWithTheirPrograms", true, true, false, ".txt;;.odt",
     "group(pdfread(7000), shell(.doc .docx .xls .xlsx .txt .odt); 7000)"},
    {"PdfConfiguredAndOpenedWithItsProgramIsInTheSetOnce", true, true, true, ".pdf;.PDF",
     "group(filenames, shell(.doc .docx .xls .xlsx .pdf); 7000)"},
    // attachments come from anyone: programs and launchers are never opened
    {"LaunchersAndProgramsAreNeverOpened", true, true, false, ".desktop;.SH;.exe;.txt; .bat;.AppImage;.jar",
     "group(pdfread(7000), shell(.doc .docx .xls .xlsx .txt); 7000)"},
};

// The name of the case becomes part of the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(attachments_assembly, AttachmentsAssembly, ::testing::ValuesIn(AssemblyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TAttachmentsServices, attachments_assembly_PdfOptionsAreOneObjectThatOfTheAttachmentOptions)
{
    IPtr<IQDDocumentAttachmentPdfOptions> one = ServiceLocator::GetService<IQDDocumentAttachmentPdfOptions>();
    EXPECT_EQ(one, ServiceLocator::GetService<IQDDocumentAttachmentPdfOptions>());
    EXPECT_EQ(one, ServiceLocator::GetService<IQDDocumentAttachmentsOptions>()->PdfOptions());
    EXPECT_EQ(ServiceLocator::GetService<IQDDocumentAttachmentsOptions>(),
              ServiceLocator::GetService<IQDDocumentAttachmentsOptions>());
    // a view: it reads the option object at each call
    Options().PdfOptions()->Resolution = 150;
    // The view was fetched before the resolution was set, so a view that copied its values when it
    // was made would fail here.
    EXPECT_EQ(one->Resolution(), 150);
}

TEST_F(TAttachmentsServices, EachResolutionAssemblesANewProcessFromTheOptionsOfThatMoment)
{
    Options().Show = true;
    Options().ShowWithShell = false;
    Options().PdfOptions()->ShowWithShell = false;
    IPtr<IDocumentDataAttachmentsProcess> first = ServiceLocator::GetService<IDocumentDataAttachmentsProcess>();
    IPtr<IDocumentDataAttachmentsProcess> second = ServiceLocator::GetService<IDocumentDataAttachmentsProcess>();
    EXPECT_NE(first, second);
    // The fixture leaves the time-out alone, so this is the default of the options: 120 seconds,
    // given in milliseconds.
    EXPECT_EQ(ShapeOf(first), QStringLiteral("pdfread(120000)"));
    Options().Show = false;
    EXPECT_EQ(Resolved(), QStringLiteral("null"));
    // Switching attachments off changes the next resolution only; a process already handed out
    // keeps its shape.
    EXPECT_EQ(ShapeOf(first), QStringLiteral("pdfread(120000)"));

    // the members that open files get the one read options object
    Options().Show = true;
    // With this switch on, the assembly calls the file names maker, which is the one replaced
    // below to catch its argument.
    Options().PdfOptions()->ShowWithShell = true;
    TDocumentAttachmentsProcessMakers m = FakeMakers();
    IPtr<IQDDocumentAttachmentsReadOptions> seen;
    m.PrepareFileNamesProcess = [&seen](const IPtr<IQDDocumentAttachmentsReadOptions>& AReadOptions) {
        seen = AReadOptions;
        return IPtr<IDocumentDataAttachmentsProcess>(new TFakeProcess(QStringLiteral("filenames")));
    };
    IPtr<IQDDocumentAttachmentsOptions> options = ServiceLocator::GetService<IQDDocumentAttachmentsOptions>();
    // The assembly is called directly because the container holds the makers given in SetUp, not
    // this changed set.
    AssembleDocumentAttachmentsProcess(m, *options,
                                       [] { return ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>(); });
    EXPECT_EQ(seen, ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>());
}

TEST_F(TAttachmentsServices, TheReadOptionsFollowTheProgramsTask)
{
    IPtr<IQDExecutionInfo> info = ServiceLocator::GetService<IQDExecutionInfo>();
    IPtr<IQDDocumentAttachmentsReadOptions> read = ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>();
    Options().Show = true;
    Options().ShowWithShell = true;
    // Both options are on, so a false in this table comes from the task alone: exporting and
    // printing from the command line still show attachments but open none, and sending does
    // neither.
    const struct {
        TQDExecutionTask task;
        bool show, withShell;
    } cases[] = {
        {etIdle, true, true},
        {etOpening, true, true},
        {etCmdNewDocument, true, true},
        {etCmdLineExporting, true, false},
        {etCmdLinePrinting, true, false},
        {etCmdLineSending, false, false},
    };
    for (const auto& c : cases) {
        info->SetTask(c.task);
        EXPECT_EQ(read->ShowAttachments(), c.show) << c.task;
        EXPECT_EQ(read->ShowAttachmentsWithShell(), c.withShell) << c.task;
    }
    // what the user switched off stays off in every task
    info->SetTask(etIdle);
    // The task was put back to idle first; under the last task of the table both answers would be
    // false whatever the options say.
    Options().Show = false;
    Options().ShowWithShell = false;
    EXPECT_FALSE(read->ShowAttachments());
    EXPECT_FALSE(read->ShowAttachmentsWithShell());
}

TEST_F(TAttachmentsServices, TheOptionsViewReadsExtensionsAndTimeOutAsTheProcessesNeedThem)
{
    IPtr<IQDDocumentAttachmentsOptions> o = ServiceLocator::GetService<IQDDocumentAttachmentsOptions>();
    Options().ShowWithShellExtensions = QStringLiteral(".pdf;;.txt");
    // The four office extensions come first, then the configured ones in their written order
    // without the empty part.
    EXPECT_EQ(o->ShowAttachmentsWithShellExtensions(),
              (QStringList{".doc", ".docx", ".xls", ".xlsx", ".pdf", ".txt"}));
    Options().ShowWithShellExtensions.clear();
    EXPECT_EQ(o->ShowAttachmentsWithShellExtensions(), (QStringList{".doc", ".docx", ".xls", ".xlsx"}));
    Options().PrepareTimeout = 45;
    EXPECT_EQ(o->TimeOut(), 45000);
    // 3000000 seconds are 3000000000 ms, above the 2147483647 an int holds, so the result is held
    // at the maximum instead of wrapping to a negative time-out.
    Options().PrepareTimeout = 3000000;  // beyond an int in milliseconds
    EXPECT_EQ(o->TimeOut(), std::numeric_limits<int>::max());
}

TEST_F(TAttachmentsServices, ThePreparatorFactoryGivesTheAttachmentsPreparatorForItsKindOnly)
{
    // The unnamed registration is what the factory falls back to for a kind without a preparator
    // of its own; SetUp has already registered the attachments one under its kind.
    GlobalContainer().RegisterType<IDocumentPreparator, TDocumentPreparatorNullIntf>().AsTransient();
    GlobalContainer().RegisterType<IDocumentPreparatorFactory, TDocumentPreparatorSpringFactory>().AsTransient();
    IPtr<IDocumentPreparatorFactory> f = ServiceLocator::GetService<IDocumentPreparatorFactory>();
    EXPECT_NE(dynamic_cast<TFakePreparator*>(f->Produce(QStringLiteral("ltDokumZalacz")).get()), nullptr);
    for (const char* kind : {"ltLp", "ltR7", ""})
        EXPECT_NE(dynamic_cast<TDocumentPreparatorNullIntf*>(f->Produce(QString::fromLatin1(kind)).get()), nullptr)
            << kind;
}

TEST(AttachmentsRegistration, WithoutTheAttachmentLayerOnlyTheOptionViewsAreThere)
{
    GlobalContainer().Clear();
    TQDOptionsAttachments* current = nullptr;  // no main data module yet
    // The makers are empty here, so the process, the preparator and the converter factory are not
    // registered. The lambda holds current by reference, so setting the variable later is enough
    // to change what the registration finds.
    RegisterDocumentAttachmentsTypes({}, [&current] { return current; });
    EXPECT_FALSE(GlobalContainer().HasService<IDocumentDataAttachmentsProcess>());
    EXPECT_FALSE(GlobalContainer().HasServiceId(QStringLiteral("ltDokumZalacz")));
    EXPECT_FALSE(GlobalContainer().HasService<IPdfConverterFactory>());
    // resolved while the program has no options: a clear error, not a crash
    try {
        ServiceLocator::GetService<IQDDocumentAttachmentsOptions>();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak opcji załączników programu."));
    }
    // once the options exist the view is made over them and kept
    TQDOpcje opcje;
    // The failed resolution above left nothing behind: the same registration now succeeds without
    // being made again.
    current = opcje.DocumentsAttachments();
    opcje.DocumentsAttachments()->Show = false;
    EXPECT_FALSE(ServiceLocator::GetService<IQDDocumentAttachmentsOptions>()->ShowAttachments());
    // The lambda refers to a local variable, so the registrations must not outlive this test.
    GlobalContainer().Clear();
}

} // namespace
