// The main window's batch steps over the real file service and loaders: a
// workbook and an R7 list become the documents the loaders make, printed
// and exported in their order. The recognisers and the report modules are
// stood in for (workbooks only; modules that trace what the window asks).

#include "PressdeckTestSupport.h"
#include "printprog/shell/tools/QdLoadStandIns.h"

#include "documents/import/uImportRegister.h"
#include "platform/di/Container.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"
#include "programs/pressdeck/uQdFactories.h"
#include <QElapsedTimer>

namespace {

// Shared by the module instantiations, so calls to different modules land in one list in call
// order. The tests compare the whole list, so an extra, absent or reordered call fails them.
QStringList gTrace;

// The name is a template argument, so one body yields a separate class for each name that SetUp
// registers.
template <const char* ClassName_>
class TTracedModule : public TQdLoadModule {
    HB_CLASS_NAMED(QString::fromLatin1(ClassName_), TTracedModule, TQdLoadModule)
public:
    explicit TTracedModule(TComponent* AOwner = nullptr) : TQdLoadModule(AOwner) {}
    void PrepareReport(bool AClear, bool) override
    {
        // AClear is written as 1 or 0: kind ltLp, name List and true give "prepare ltLp List 1".
        gTrace << QStringLiteral("prepare %1 %2 %3").arg(GetKind(), GetDocumentName()).arg(AClear);
    }
    void Print(bool, bool, int) override { gTrace << QStringLiteral("print %1").arg(GetKind()); }
    void AssignData(const IPtr<IDocument>& ADocument) override
    {
        // Traced before the base class does the real assignment, with the kind of the incoming
        // document rather than the module's own.
        gTrace << QStringLiteral("assign %1").arg(ADocument->GetKind());
        TQdLoadModule::AssignData(ADocument);
    }
    // Only the call is recorded; no PDF is written and the path is ignored.
    void ExportToPdfFile(const QString&) override { gTrace << QStringLiteral("export %1").arg(GetKind()); }
};

class Loading : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        oldAppDir = qgetenv("HB_APPDIR");
        qputenv("HB_APPDIR", CARV_BINARY_DIR);
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        RegisterMainFormTypes();
        RegisterImportTypes();
        TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
        ClassRegistrar<TTracedModule<QdLoadReportDataSetFR>>();
        ClassRegistrar<TTracedModule<QdLoadReportMasterDetailFR>>();
        ClassRegistrar<TTracedModule<QdLoadR7Wykaz>>();
        // creatorOwner is a fixture member, so it outlives the container's Clear() in TearDown.
        // The lambda below hands out this same creator at each call.
        auto* creator = new TdmDokumentyKreator(&creatorOwner);
        creator->SetModuleBase(TQdLoadModule::StaticClass());
        RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); }, nullptr);
        GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
        // The exit code and the trace outlive a single test, so both are reset here.
        SetQDProcessExitCode(0);
        gTrace.clear();
    }
    void TearDown() override
    {
        // form is still null if a test never called Run, which delete accepts.
        delete form;
        GlobalContainer().Clear();
        if (oldAppDir.isEmpty())
            qunsetenv("HB_APPDIR");
        else
            qputenv("HB_APPDIR", oldAppDir);
    }

    // Pumps events until the window closes, reports its parameters processed, or ten seconds pass.
    // A timeout is not reported here; it shows only through the caller's expectations.
    void Run(const QStringList& args)
    {
        GlobalContainer().RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"} + args)));
        form = new TFMainForm(folders.Storage());
        // Connected before StartIdle so that an early close is not missed.
        QObject::connect(form, &TFMainForm::Closed, [this] { closed = true; });
        form->StartIdle();
        QElapsedTimer clock;
        clock.start();
        while (!closed && !form->ParametryPrzetworzone() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TPressdeckFolders folders;
    QByteArray oldAppDir;
    TComponent creatorOwner;
    TFMainForm* form = nullptr;
    bool closed = false;
};

TEST_F(Loading, PrintingAWorkbookPrintsItsDocumentThenItsAttachments)
{
    Run({"-p" CARV_FIXTURES_DIR "/documents/workbook/lp.sht", "-result:" + folders.Path("work/r.txt")});
    EXPECT_EQ(QDProcessExitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folders.Path("work/r.txt")));
    // Each document is printed before the next is prepared, and both are prepared with AClear
    // true.
    EXPECT_EQ(gTrace, (QStringList{"prepare ltLp List 1", "print ltLp", "prepare ltDokumZalacz Dokumenty załączone 1",
                                   "print ltDokumZalacz"}));
}

TEST_F(Loading, ExportingAnR7ListAddsTheBrakeTestCardToTheSamePdf)
{
    Run({CARV_FIXTURES_DIR "/printprog/shell/r7-wykaz.sht", "-e2PDF:" + folders.Path("work/out.pdf")});
    EXPECT_EQ(QDProcessExitCode(), 0);
    // The card is prepared with AClear 0 after the list's 1, and one export follows, made by the
    // card's module.
    EXPECT_EQ(gTrace, (QStringList{"prepare ltR7 Wykaz wagonów R7 1", "assign ltR7KPH",
                                   "prepare ltR7KPH Wykaz wagonów R7 0", "export ltR7KPH"}));
}

} // namespace
