// The attachment processes as the report module runs them: PDFs converted by
// the real interpreter library, other files as their own page, files opened
// with their program (a stand-in xdg-open on PATH records its argument), the
// group's and the PDF process's waiting and stopping, the converter factory
// and the preparator of the companion document's rows.

#include "GswTestSupport.h"

#include "platform/di/Container.h"
#include "printprog/reports/attachments/uDocumentAttachments.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/uQdDocumentDataSets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class TFakeReadOptions : public TInterfacedObject, public IQDDocumentAttachmentsReadOptions {
    HB_CLASS(TFakeReadOptions, TInterfacedObject)
public:
    // Public so that a test can turn a switch after the process was made; the process sees the
    // value at its next Execute.
    bool Show = true, Shell = true;
    bool ShowAttachments() override { return Show; }
    bool ShowAttachmentsWithShell() override { return Shell; }
};

class TFakePdfOptions : public TInterfacedObject, public IQDDocumentAttachmentPdfOptions {
    HB_CLASS(TFakePdfOptions, TInterfacedObject)
public:
    // At 72 dpi one point becomes one pixel, so tests can compare image sizes with page sizes in
    // points directly.
    int Quality = 80, Dpi = 72;
    TQDAttachmentPdfPageFormat Format = appfPNG;
    TQDAttachmentPNGKind Kind = apk16m;
    int JPEGQuality() override { return Quality; }
    bool MultiThreaded() override { return true; }
    TQDAttachmentPdfPageFormat PageFormat() override { return Format; }
    TQDAttachmentPNGKind PNGKind() override { return Kind; }
    int Resolution() override { return Dpi; }
    bool ShowWithShell() override { return false; }
};

// A conversion on a thread of its own that runs until it is stopped or told
// to finish, then completes (false when stopped) as the real worker does.
class TFakeExecutor : public TInterfacedObject, public IGSWExecutor, public virtual IPdfConverter {
    HB_CLASS(TFakeExecutor, TInterfacedObject)
public:
    // Destroying a thread that is still joinable ends the program, and the thread uses this
    // object's fields, so it is joined first.
    ~TFakeExecutor() override
    {
        if (FThread.joinable())
            FThread.join();
    }
    bool Execute() override
    {
        // Execute returns at once and the thread looks at both flags every 5 ms. Without Stop or
        // Finish it never ends, which is what lets the time-out tests be sure that only the
        // time-out ended the wait.
        FThread = std::thread([this] {
            while (!FStop && !Finish)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Cleared before the listener is told, so Executing() can already be false while the
            // completion is still to run. Whoever needs the final state of an attachment must wait
            // for the completion itself.
            FRunning = false;
            if (FCompleted)
                FCompleted->Completed(!FStop);
        });
        return true;
    }
    // False as soon as a stop is asked for, even though the thread may need another few
    // milliseconds to notice it and complete.
    bool Executing() const override { return FRunning && !FStop; }
    IPtr<IGSExecutionProgress> GetExecutionProgress() const override { return nullptr; }
    IPtr<IGSExecutionCompleted> GetExecutionCompleted() const override { return FCompleted; }
    TGSCallKind GetExecutionCompletedCallKind() const override { return FKind; }
    IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const override { return nullptr; }
    // Error code and message exist only after a stop; the time-out test looks for this message on
    // the attachment.
    int LastErrorCode() const override { return FStop ? -100 : 0; }
    QString LastErrorMessage() const override { return FStop ? QStringLiteral("zatrzymano") : QString(); }
    void SetExecutionProgress(IPtr<IGSExecutionProgress>) override {}
    void SetExecutionCompleted(IPtr<IGSExecutionCompleted> AValue) override { FCompleted = std::move(AValue); }
    void SetExecutionCompletedCallKind(TGSCallKind AValue) override { FKind = AValue; }
    void SetStdOutputCaller(IPtr<IGSStandardOutputCaller>) override {}
    // Raises the flag without waiting for the thread. The calls are counted so that tests can tell
    // a conversion that was stopped from one that ended by itself.
    void Stop() override
    {
        ++StopCalls;
        FStop = true;
    }

    // Atomic because the test sets it while the conversion's thread reads it.
    std::atomic<bool> Finish{false};
    std::atomic<int> StopCalls{0};

private:
    std::thread FThread;
    std::atomic<bool> FRunning{true};
    std::atomic<bool> FStop{false};
    IPtr<IGSExecutionCompleted> FCompleted;
    // Kept only to be given back: the completion runs on the conversion's own thread whatever the
    // kind.
    TGSCallKind FKind = ckQueued;
};

class TFakeFactory : public TInterfacedObject, public IPdfConverterFactory {
    HB_CLASS(TFakeFactory, TInterfacedObject)
public:
    // Made keeps a reference of its own, so a test can still steer the conversion and count its
    // stops after the process has taken the converter. Both pointers share the count held in the
    // object, so the order in which they are released does not matter.
    IPtr<IPdfConverter> Produce(const QString&, const QString& ATempl) override
    {
        Templates << ATempl;
        IPtr<TFakeExecutor> e(new TFakeExecutor);
        Made.push_back(e);
        return IPtr<IPdfConverter>(e.get());
    }
    QStringList Templates;
    std::vector<IPtr<TFakeExecutor>> Made;
};

// A member of a group that records what it is asked.
class TFakeProcess : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TFakeProcess, TInterfacedObject)
public:
    // Members write to one shared log, which shows the order of calls across members. The log is
    // not owned and must outlive them.
    TFakeProcess(QStringList* ALog, QString AName) : FLog(ALog), FName(std::move(AName)) {}
    void CleanUp() override { *FLog << FName + QStringLiteral(" cleanup"); }
    void Execute(const IPtr<IDocumentDataAttachments>&, const QString& ATemp) override
    {
        *FLog << FName + QStringLiteral(" execute ") + ATemp;
    }
    // Even the question is logged, so a test can see whether a member was asked at all.
    bool Executing() override
    {
        *FLog << FName + QStringLiteral(" executing");
        return Running;
    }
    void Stop() override
    {
        *FLog << FName + QStringLiteral(" stop");
        // The next Executing() is then false, so a group that looks again after stopping finds the
        // member ended.
        Running = false;
    }
    bool WaitForEnd() override { return true; }
    bool Running = false;

private:
    QStringList* FLog;
    QString FName;
};

QString Fixture(const char* name) { return GswFixture(name); }

// Drops the folders and keeps the order, for tests that check the sequence of pages and not where
// they lie.
QStringList Names(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files)
        out << QFileInfo(f).fileName();
    return out;
}

class DocumentAttachments : public ::testing::Test {
protected:
    // The container is emptied and filled again before the module is made. The module's file name
    // sets the folder in which relative attachment names are looked up, so it points into FDocs
    // although no such document is written. Rendered pages go to FTemp, apart from the sources, so
    // a test can check that nothing was rendered.
    void SetUp() override
    {
        EnsureGswTestApp();
        ASSERT_TRUE(FDocs.isValid());
        ASSERT_TRUE(FTemp.isValid());
        GlobalContainer().Clear();
        RegisterBaseRptFRTypes();
        TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
        FModule = std::make_unique<TdmReportDataSetFR>();
        FModule->SetFileName(FDocs.path() + QStringLiteral("/dokument.sht"));
        FRead = IPtr<TFakeReadOptions>(new TFakeReadOptions);
        FPdf = IPtr<TFakePdfOptions>(new TFakePdfOptions);
    }
    // The module goes before the registrations are cleared. The library name is put back here for
    // the tests that change it, so a failed one does not spoil the next.
    void TearDown() override
    {
        FModule.reset();
        GlobalContainer().Clear();
        TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libgs.so.10"));
    }

    // A file of the fixtures copied beside the document under a name.
    QString Put(const char* fixture, const QString& name)
    {
        const QString to = FDocs.path() + u'/' + name;
        // The name may hold folders, as in "a/x.pdf", and copying does not create them.
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy does not overwrite, so a test that replaces a file must remove the old one
        // first.
        EXPECT_TRUE(QFile::copy(Fixture(fixture), to));
        return to;
    }
    IPtr<IDocumentDataAttachments> Attachments() { return FModule->GetDocumentAttachments(); }
    IPtr<IDocumentDataAttachment> Item(int i) { return Attachments()->GetItems(i); }

    // The process with the real interpreter behind it. The factory is made by a lambda when the
    // process asks for it, and it reads FPdf, so a test sets quality or resolution there before
    // Execute.
    IPtr<TDocumentAttachmentsPdfReadProcess> RealProcess(int ATimeOut = 60000)
    {
        IPtr<IQDDocumentAttachmentPdfOptions> pdf(FPdf.get());
        IPtr<TDocumentAttachmentsPdfReadProcess> p(new TDocumentAttachmentsPdfReadProcess(
            [pdf] { return IPtr<IPdfConverterFactory>(new TQDPdfConverterFactory(pdf)); },
            IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get())));
        p->SetTimeOut(ATimeOut);
        return p;
    }
    // The same process class with conversions the test controls, so its waiting, stopping and
    // error handling can be checked without rendering.
    IPtr<TDocumentAttachmentsPdfReadProcess> FakeProcess(IPtr<TFakeFactory> AFactory, int ATimeOut)
    {
        IPtr<TDocumentAttachmentsPdfReadProcess> p(new TDocumentAttachmentsPdfReadProcess(
            [AFactory] { return IPtr<IPdfConverterFactory>(AFactory.get()); },
            IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get())));
        p->SetTimeOut(ATimeOut);
        return p;
    }

    QTemporaryDir FDocs, FTemp;
    std::unique_ptr<TdmReportDataSetFR> FModule;
    IPtr<TFakeReadOptions> FRead;
    IPtr<TFakePdfOptions> FPdf;
};

// ---------------------------------------------------------------- PDF read process

TEST_F(DocumentAttachments, PdfsAreConvertedOtherFilesArePagesMissingOnesAreErrors)
{
    Put("skan.PDF", QStringLiteral("skan.PDF"));
    Put("foto.jpg", QStringLiteral("foto.jpg"));
    // Four cases in one run: a PDF with its extension in capitals, a picture, a file that is not
    // there and a PDF given by its full path. A failure of one must leave the others prepared.
    Attachments()->Add(QStringLiteral("Świadectwo"), QStringLiteral("skan.PDF"), 0);
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("foto.jpg"), 0);
    Attachments()->Add(QStringLiteral("Protokół"), QStringLiteral("zal\\brak.pdf"), 1);
    const QString absolute = Put("three-pages.pdf", QStringLiteral("inne/absolutny.pdf"));
    Attachments()->Add(QStringLiteral("Absolutny"), absolute, 1);

    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    p->Execute(Attachments(), FTemp.path());
    // True means that no time-out was reached; the missing file is an error of its attachment, not
    // of the wait.
    EXPECT_TRUE(p->WaitForEnd());
    EXPECT_FALSE(p->Executing());

    // the extension test ignores case; pages in the temporary folder under the PDF's base name
    EXPECT_FALSE(Item(0)->GetPrepareError()) << Item(0)->GetPrepareErrorMessage().toStdString();
    // The pages lie in a folder named after the PDF without its extension and are numbered from 1,
    // so page 2 of skan.PDF is skan/2.png.
    const QString skan = QDir(FTemp.path()).absolutePath() + QStringLiteral("/skan/");
    EXPECT_EQ(Item(0)->GetPageFileNames(),
              (QStringList{skan + QStringLiteral("1.png"), skan + QStringLiteral("2.png"), skan + QStringLiteral("3.png")}));
    EXPECT_FALSE(QImage(skan + QStringLiteral("3.png")).isNull());
    // a relative non-PDF: its own single page, resolved in the document's folder
    EXPECT_EQ(Item(1)->GetPageFileNames(), QStringList{FDocs.path() + QStringLiteral("/foto.jpg")});
    EXPECT_FALSE(Item(1)->GetPrepareError());
    // a missing PDF (stored with a Windows separator)
    EXPECT_TRUE(Item(2)->GetPrepareError());
    EXPECT_EQ(Item(2)->GetPrepareErrorMessage(),
              QStringLiteral("Nie znaleziono pliku dokumentu załączonego: ") + FDocs.path() + QStringLiteral("/zal/brak.pdf"));
    EXPECT_TRUE(Item(2)->GetPageFileNames().isEmpty());
    // an absolute name is used as it stands
    EXPECT_EQ(Names(Item(3)->GetPageFileNames()), (QStringList{"1.png", "2.png", "3.png"}));
}

TEST_F(DocumentAttachments, TwelvePagesAreListedInPageOrder)
{
    // Twelve pages are enough to tell numeric from text order, because the page files carry no
    // leading zeros. The fixture's pages differ in width: at 72 dpi page 1 is 110 pixels wide and
    // page 12 is 220, so a wrong order shows in the pictures too.
    Put("twelve-pages.pdf", QStringLiteral("dwanascie.pdf"));
    Attachments()->Add(QStringLiteral("Dwanaście"), QStringLiteral("dwanascie.pdf"), 0);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    p->Execute(Attachments(), FTemp.path());
    ASSERT_TRUE(p->WaitForEnd());
    const QStringList pages = Item(0)->GetPageFileNames();
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("%1.png").arg(n);
    // the directory's own order would give 1, 10, 11, 12, 2, ...
    EXPECT_EQ(Names(pages), expected);
    // and the files are those pages: page n of the fixture is 100 + 10 n points wide
    for (int n = 1; n <= 12 && n <= pages.size(); ++n)
        EXPECT_EQ(QImage(pages[n - 1]).width(), 100 + 10 * n) << n;
}

TEST_F(DocumentAttachments, PdfsOfOneBaseNameGetFoldersOfTheirOwn)
{
    // Both files have the base name x. In one shared folder the page files 1 to 3 would overwrite
    // each other and the lists would mix.
    Put("three-pages.pdf", QStringLiteral("a/x.pdf"));
    Put("twelve-pages.pdf", QStringLiteral("b/x.pdf"));
    Attachments()->Add(QStringLiteral("A"), QStringLiteral("a/x.pdf"), 0);
    Attachments()->Add(QStringLiteral("B"), QStringLiteral("b/x.pdf"), 0);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    p->Execute(Attachments(), FTemp.path());
    ASSERT_TRUE(p->WaitForEnd());
    ASSERT_EQ(Item(0)->GetPageFileNames().size(), 3);
    ASSERT_EQ(Item(1)->GetPageFileNames().size(), 12);
    EXPECT_NE(QFileInfo(Item(0)->GetPageFileNames()[0]).path(), QFileInfo(Item(1)->GetPageFileNames()[0]).path());
}

TEST_F(DocumentAttachments, ARunAgainListsOnlyItsOwnPages)
{
    const QString pdf = Put("twelve-pages.pdf", QStringLiteral("zmienny.pdf"));
    Attachments()->Add(QStringLiteral("Z"), QStringLiteral("zmienny.pdf"), 0);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    p->Execute(Attachments(), FTemp.path());
    ASSERT_TRUE(p->WaitForEnd());
    ASSERT_EQ(Item(0)->GetPageFileNames().size(), 12);
    // the file changed before the report is built again
    QFile::remove(pdf);
    Put("three-pages.pdf", QStringLiteral("zmienny.pdf"));
    // The same process and the same temporary folder as before: pages 4 to 12 of the first run
    // must not appear in the new list.
    p->Execute(Attachments(), FTemp.path());
    ASSERT_TRUE(p->WaitForEnd());
    EXPECT_EQ(Names(Item(0)->GetPageFileNames()), (QStringList{"1.png", "2.png", "3.png"}));
}

TEST_F(DocumentAttachments, AStoppedConversionListsItsRenderedPagesAndTheConvertersMessage)
{
    Put("forty-pages.pdf", QStringLiteral("czterdziesci.pdf"));
    Attachments()->Add(QStringLiteral("Długi"), QStringLiteral("czterdziesci.pdf"), 0);
    FPdf->Dpi = 600;   // slow enough to be stopped half way
    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    p->Execute(Attachments(), FTemp.path());
    const QString folder = FTemp.path() + QStringLiteral("/czterdziesci");
    // Page 2 on disk shows that the conversion is well under way. The second condition ends the
    // wait early if the conversion ends without reaching that page.
    ASSERT_TRUE(PumpUntil([&] { return QFileInfo::exists(folder + QStringLiteral("/2.png")) || !p->Executing(); }));
    // this library build notices a stop late (it renders on without writing pages)
    p->Stop();
    EXPECT_FALSE(p->Executing());
    // Stop returns once the completion ran: the attachment is final
    EXPECT_TRUE(Item(0)->GetPrepareError());
    EXPECT_FALSE(Item(0)->GetPrepareErrorMessage().isEmpty());
    const QStringList pages = Item(0)->GetPageFileNames();
    // The wait above saw page 2, so at least two pages are listed; fewer than forty shows that the
    // stop took effect before the end.
    EXPECT_GE(pages.size(), 2);
    EXPECT_LT(pages.size(), 40);
    // The listed pages run from 1 without a gap.
    for (int n = 1; n <= pages.size(); ++n)
        EXPECT_EQ(QFileInfo(pages[n - 1]).fileName(), QStringLiteral("%1.png").arg(n));
}

TEST_F(DocumentAttachments, TimeOutZeroStopsWithinOneStepNegativeAtTheFirstLook)
{
    struct Case {
        int timeOut;
        qint64 atMostMs;   // a 500 ms step and a margin; none at all for a negative time-out
    };
    for (const Case c : {Case{0, 2000}, Case{-1, 400}}) {
        SCOPED_TRACE(c.timeOut);
        // Adding 5 keeps the minus sign out of the folder's name: time-out 0 uses t5 and -1 uses
        // t4, so the copies of the two cases do not collide.
        Put("three-pages.pdf", QStringLiteral("t%1/a.pdf").arg(c.timeOut + 5));
        Put("three-pages.pdf", QStringLiteral("t%1/b.pdf").arg(c.timeOut + 5));
        // A new module gives each case an empty attachment list and a document folder of its own.
        FModule = std::make_unique<TdmReportDataSetFR>();
        FModule->SetFileName(FDocs.path() + QStringLiteral("/t%1/dokument.sht").arg(c.timeOut + 5));
        Attachments()->Add(QStringLiteral("A"), QStringLiteral("a.pdf"), 0);
        Attachments()->Add(QStringLiteral("B"), QStringLiteral("b.pdf"), 0);
        IPtr<TFakeFactory> factory(new TFakeFactory);
        IPtr<TDocumentAttachmentsPdfReadProcess> p = FakeProcess(factory, c.timeOut);
        p->Execute(Attachments(), FTemp.path());
        // Checked before the elements are used: one conversion for each of the two PDFs, both
        // started by Execute without waiting for one another.
        ASSERT_EQ(factory->Made.size(), 2u);
        EXPECT_TRUE(p->Executing());
        QElapsedTimer t;
        t.start();
        // The conversions never finish by themselves, so the wait has to stop them and report that
        // by giving false.
        EXPECT_FALSE(p->WaitForEnd());
        EXPECT_LE(t.elapsed(), c.atMostMs);
        for (const auto& e : factory->Made)
            EXPECT_GE(e->StopCalls.load(), 1);
        // The wait returns only after the stopped conversions have completed, so the error and the
        // converter's message are already on the attachments.
        EXPECT_TRUE(Item(0)->GetPrepareError());
        EXPECT_EQ(Item(1)->GetPrepareErrorMessage(), QStringLiteral("zatrzymano"));
        // The converter is given a pattern, not a folder: %d stands for the page number in the
        // folder named after a.pdf.
        EXPECT_TRUE(factory->Templates[0].endsWith(QStringLiteral("/a/%d")));
    }
}

TEST_F(DocumentAttachments, ConversionsThatEndInTimeGiveTrue)
{
    Put("three-pages.pdf", QStringLiteral("a.pdf"));
    Attachments()->Add(QStringLiteral("A"), QStringLiteral("a.pdf"), 0);
    IPtr<TFakeFactory> factory(new TFakeFactory);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = FakeProcess(factory, 60000);
    p->Execute(Attachments(), FTemp.path());
    // Ends the conversion from another thread while this one is inside WaitForEnd, after 100 ms
    // and so far below the time-out of a minute.
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        factory->Made[0]->Finish = true;
    });
    EXPECT_TRUE(p->WaitForEnd());
    // The thread refers to the factory of this test, so it must be over before the test returns.
    finisher.join();
    // No stop was asked for: true came from the conversion's own end.
    EXPECT_EQ(factory->Made[0]->StopCalls.load(), 0);
    EXPECT_FALSE(Item(0)->GetPrepareError());
}

TEST_F(DocumentAttachments, ReleasingTheProcessWaitsForItsConversions)
{
    Put("forty-pages.pdf", QStringLiteral("czterdziesci.pdf"));
    Put("three-pages.pdf", QStringLiteral("trzy.pdf"));
    Attachments()->Add(QStringLiteral("Długi"), QStringLiteral("czterdziesci.pdf"), 0);
    Attachments()->Add(QStringLiteral("Krótki"), QStringLiteral("trzy.pdf"), 0);
    {
        // The only reference is dropped at the end of this block while conversions still run.
        // Releasing must wait for them, because their completions write to the attachments.
        IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
        p->Execute(Attachments(), FTemp.path());
        ASSERT_TRUE(p->Executing());
    }
    // both completions ran before the process went
    EXPECT_EQ(Item(0)->GetPageFileNames().size(), 40);
    EXPECT_EQ(Item(1)->GetPageFileNames().size(), 3);
}

TEST_F(DocumentAttachments, AttachmentsNotShownConvertNothing)
{
    Put("three-pages.pdf", QStringLiteral("a.pdf"));
    Attachments()->Add(QStringLiteral("A"), QStringLiteral("a.pdf"), 0);
    // This file does not exist and would be marked with an error if the process looked at it.
    Attachments()->Add(QStringLiteral("B"), QStringLiteral("brak.pdf"), 0);
    FRead->Show = false;
    IPtr<TFakeFactory> factory(new TFakeFactory);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = FakeProcess(factory, 60000);
    p->Execute(Attachments(), FTemp.path());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(p->WaitForEnd());
    // Below one 500 ms step: with nothing started the wait returns without sleeping.
    EXPECT_LT(t.elapsed(), 400);
    EXPECT_TRUE(factory->Made.empty());
    EXPECT_FALSE(Item(1)->GetPrepareError());
    // Not even a folder for the pages was created.
    EXPECT_TRUE(QDir(FTemp.path()).isEmpty());
}

TEST_F(DocumentAttachments, WithoutTheLibraryThePreparationEnds)
{
    // Finalized first, so that the next conversion has to load the library and meets the new name.
    TGhostScriptApiDynamic::Provider().Finalize();
    TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libgs-brak.so.0"));
    Put("three-pages.pdf", QStringLiteral("a.pdf"));
    Attachments()->Add(QStringLiteral("A"), QStringLiteral("a.pdf"), 0);
    IPtr<TDocumentAttachmentsPdfReadProcess> p = RealProcess();
    try {
        p->Execute(Attachments(), FTemp.path());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to load library: libgs-brak.so.0"));
    }
    // The failed Execute leaves nothing running, so the process can still be waited for and
    // released.
    EXPECT_TRUE(p->WaitForEnd());
    TGhostScriptApiDynamic::SetLibraryFileName(QStringLiteral("libgs.so.10"));
}

TEST_F(DocumentAttachments, ADocumentWithoutAFileName)
{
    // Without the document's name there is no folder in which to look for a relative attachment,
    // and both processes refuse to guess one. The process that opens files behaves otherwise and
    // passes the name on as it is.
    FModule->SetFileName(QString());
    Attachments()->Add(QStringLiteral("A"), QStringLiteral("a.pdf"), 0);
    IPtr<IQDDocumentAttachmentsReadOptions> read(FRead.get());
    IPtr<IDocumentDataAttachmentsProcess> pdf = RealProcess();
    IPtr<IDocumentDataAttachmentsProcess> names(new TDocumentAttachmentsPrepareFileNamesProcess(read));
    for (const auto& p : {pdf, names})
        EXPECT_THROW(p->Execute(Attachments(), FTemp.path()), EArgumentException);
}

// ---------------------------------------------------------------- file names

TEST_F(DocumentAttachments, FileNamesProcessTakesEachFileAsItsPage)
{
    Put("skan.PDF", QStringLiteral("skan.PDF"));
    Attachments()->Add(QStringLiteral("S"), QStringLiteral("skan.PDF"), 0);
    Attachments()->Add(QStringLiteral("B"), QStringLiteral("brak.pdf"), 0);
    // No such file exists, so the absence of an error further down shows that an attachment marked
    // done is not examined.
    Attachments()->Add(QStringLiteral("D"), QStringLiteral("gotowy.pdf"), 0);
    Item(2)->SetDone(true);
    TDocumentAttachmentsPrepareFileNamesProcess p{IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get())};
    p.Execute(Attachments(), FTemp.path());
    // Nothing is converted here: even a PDF is its own single page, unlike in the PDF read
    // process.
    EXPECT_EQ(Item(0)->GetPageFileNames(), QStringList{FDocs.path() + QStringLiteral("/skan.PDF")});
    EXPECT_TRUE(Item(1)->GetPrepareError());
    EXPECT_EQ(Item(1)->GetPrepareErrorMessage(),
              QStringLiteral("Nie znaleziono pliku dokumentu załączonego: ") + FDocs.path() + QStringLiteral("/brak.pdf"));
    EXPECT_FALSE(Item(2)->GetPrepareError());   // done: left alone
    EXPECT_FALSE(p.Executing());
    EXPECT_TRUE(p.WaitForEnd());
    FRead->Show = false;
    // Emptied so that a second run that did fill the page list would show.
    Item(0)->SetPageFileNames({});
    p.Execute(Attachments(), FTemp.path());
    EXPECT_TRUE(Item(0)->GetPageFileNames().isEmpty());
}

// ---------------------------------------------------------------- open with the shell

class OpenWithShell : public DocumentAttachments {
protected:
    // Puts a small xdg-open script in front of the PATH, so the process starts that instead of a
    // real program. The old PATH is kept for TearDown because the environment belongs to the whole
    // test program.
    void SetUp() override
    {
        DocumentAttachments::SetUp();
        ASSERT_TRUE(FBin.isValid());
        FRecord = FBin.path() + QStringLiteral("/opened.txt");
        // the stand-in appends each argument on a line of its own
        rptestWrite(FBin.path() + QStringLiteral("/xdg-open"),
                    QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(FRecord).toUtf8());
        // The script must be executable, or the search through PATH passes over it.
        QFile::setPermissions(FBin.path() + QStringLiteral("/xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        FOldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(FBin.path()) + ':' + FOldPath);
    }
    void TearDown() override
    {
        qputenv("PATH", FOldPath);
        DocumentAttachments::TearDown();
    }
    // The file is closed when this returns, so the script is complete before anyone can start it.
    static void rptestWrite(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // What the stand-in was given, once `count` lines are there (it runs detached).
    QStringList Opened(int count, int waitMs = 10000)
    {
        // Line ends are counted, not text, so an argument still being written is not taken for a
        // whole one. When nothing is opened this waits the full waitMs.
        PumpUntil([&] {
            QFile f(FRecord);
            return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') >= count;
        }, waitMs);
        QThread::msleep(100);   // a line too many would show by now
        // No record file means that the script never ran, and the result is then empty.
        QFile f(FRecord);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir FBin;
    QString FRecord;
    QByteArray FOldPath;
};

TEST_F(OpenWithShell, ListedKindsAreOpenedAsOneArgumentAndMarkedDone)
{
    // Spaces, a semicolon and a command substitution in the name: if a shell read it, the record
    // would hold several lines or a changed name. One unchanged line shows that the path went over
    // as a single argument.
    Put("foto.jpg", QStringLiteral("foto wagonu; $(echo x).JPG"));
    Put("skan.PDF", QStringLiteral("skan.PDF"));
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("foto wagonu; $(echo x).JPG"), 0);
    Attachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);
    IPtr<TDocumentAttachmentsOpenWithShellProcess> p(new TDocumentAttachmentsOpenWithShellProcess(
        IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get()), {QStringLiteral(".Jpg"), QStringLiteral(".docx")}));
    // Extensions are kept in lower case, so ".Jpg" in the settings matches the file's ".JPG".
    EXPECT_EQ(p->Extensions(), (QSet<QString>{QStringLiteral(".jpg"), QStringLiteral(".docx")}));
    p->Execute(Attachments(), FTemp.path());
    EXPECT_EQ(Opened(1), QStringList{FDocs.path() + QStringLiteral("/foto wagonu; $(echo x).JPG")});
    EXPECT_TRUE(Item(0)->GetDone());
    // .pdf is not among the extensions, so the scan is left for another process to handle.
    EXPECT_FALSE(Item(1)->GetDone());
    EXPECT_FALSE(p->Executing());
    EXPECT_TRUE(p->WaitForEnd());
}

TEST_F(OpenWithShell, NothingOpensWhileEitherSwitchIsOff)
{
    Put("foto.jpg", QStringLiteral("foto.jpg"));
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("foto.jpg"), 0);
    IPtr<TDocumentAttachmentsOpenWithShellProcess> p(new TDocumentAttachmentsOpenWithShellProcess(
        IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get()), {QStringLiteral(".jpg")}));
    // Each pair turns off one of the two switches, so either alone must keep the file closed.
    for (auto [show, shell] : {std::pair{false, true}, std::pair{true, false}}) {
        FRead->Show = show;
        FRead->Shell = shell;
        p->Execute(Attachments(), FTemp.path());
    }
    // The one line waited for never comes, so this takes the whole second before it gives an empty
    // list.
    EXPECT_TRUE(Opened(1, 1000).isEmpty());
    EXPECT_FALSE(Item(0)->GetDone());
}

TEST_F(OpenWithShell, WithoutTheDocumentsFileNamesStayAsTheyAre)
{
    FModule->SetFileName(QString());
    // The file does not exist and its name cannot be resolved, yet it is handed over and marked
    // done: this process leaves it to the program to complain.
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("zal/foto.jpg"), 0);
    IPtr<TDocumentAttachmentsOpenWithShellProcess> p(new TDocumentAttachmentsOpenWithShellProcess(
        IPtr<IQDDocumentAttachmentsReadOptions>(FRead.get()), {QStringLiteral(".jpg")}));
    p->Execute(Attachments(), FTemp.path());
    EXPECT_EQ(Opened(1), QStringList{QStringLiteral("zal/foto.jpg")});
    EXPECT_TRUE(Item(0)->GetDone());
}

TEST_F(OpenWithShell, AGroupConvertsThenOpensAndThePreparatorLeavesTheOpenedOut)
{
    Put("skan.PDF", QStringLiteral("skan.PDF"));
    Put("foto.jpg", QStringLiteral("foto.jpg"));
    Attachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("foto.jpg"), 0);
    IPtr<IQDDocumentAttachmentsReadOptions> read(FRead.get());
    // The conversion comes first and takes the photo as its own page; the second member then opens
    // the photo and marks it done. Done attachments get no rows from the preparator, so the page
    // set earlier does not show in the companion.
    IPtr<IDocumentDataAttachmentsProcess> group(new TDocumentAttachmentsProcessGroup(
        {RealProcess(), IPtr<IDocumentDataAttachmentsProcess>(new TDocumentAttachmentsOpenWithShellProcess(read, {".jpg"}))},
        60000));
    // The opened file needs no waiting for by the group, as the script runs detached; the record
    // is therefore polled separately below.
    group->Execute(Attachments(), FTemp.path());
    EXPECT_TRUE(group->WaitForEnd());
    EXPECT_EQ(Opened(1), QStringList{FDocs.path() + QStringLiteral("/foto.jpg")});
    EXPECT_TRUE(Item(1)->GetDone());
    EXPECT_EQ(Item(0)->GetPageFileNames().size(), 3);
}

// ---------------------------------------------------------------- group and null process

TEST(DocumentAttachmentsGroup, MembersInOrderAndOneTimeOut)
{
    EnsureGswTestApp();
    QStringList log;
    // Both members share the log, so the expected lists show which was asked first.
    IPtr<TFakeProcess> a(new TFakeProcess(&log, QStringLiteral("a"))), b(new TFakeProcess(&log, QStringLiteral("b")));
    IPtr<TDocumentAttachmentsProcessGroup> g(new TDocumentAttachmentsProcessGroup(
        {IPtr<IDocumentDataAttachmentsProcess>(a.get()), IPtr<IDocumentDataAttachmentsProcess>(b.get())}, -1));
    // The group hands the attachments on without looking into them, so null is enough for members
    // that only log.
    g->Execute(nullptr, QStringLiteral("/tmp/x"));
    EXPECT_EQ(log, (QStringList{"a execute /tmp/x", "b execute /tmp/x"}));

    log.clear();
    a->Running = true;
    EXPECT_TRUE(g->Executing());
    EXPECT_EQ(log, QStringList{"a executing"});   // b is not asked
    log.clear();
    EXPECT_FALSE(g->WaitForEnd());                  // negative: stopped at the first look
    // The first look finds a running and b is not asked. The negative time-out then stops both,
    // including b, which was not running. Both are asked again until they have ended, and the
    // result is still false because the group had to stop them.
    EXPECT_EQ(log, (QStringList{"a executing", "a stop", "b stop", "a executing", "b executing"}));

    log.clear();
    // Nothing runs any more, so every member is asked once and the wait succeeds even with the
    // negative time-out.
    EXPECT_TRUE(g->WaitForEnd());
    g->CleanUp();
    EXPECT_EQ(log, (QStringList{"a executing", "b executing", "a cleanup", "b cleanup"}));

    TDocumentAttachmentsNullIntfProcess null;
    null.Execute(nullptr, QString());
    EXPECT_FALSE(null.Executing());
    EXPECT_TRUE(null.WaitForEnd());
}

TEST(DocumentAttachmentsGroup, TheMakersAssembleTheProcessesOfTheSettings)
{
    const TDocumentAttachmentsProcessMakers m = DocumentAttachmentsProcessMakers();
    EXPECT_NE(dynamic_cast<TDocumentAttachmentsNullIntfProcess*>(m.NullProcess().get()), nullptr);
    // The group keeps the time-out as given, in milliseconds; the change from seconds belongs to
    // the options view.
    IPtr<IDocumentDataAttachmentsProcess> g = m.ProcessGroup({m.NullProcess(), m.NullProcess()}, 1500);
    ASSERT_NE(dynamic_cast<TDocumentAttachmentsProcessGroup*>(g.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TDocumentAttachmentsProcessGroup*>(g.get())->TimeOut(), 1500);
    // Null read options are enough here because the process is only made and never run.
    IPtr<IDocumentDataAttachmentsProcess> shell = m.OpenWithShellProcess(nullptr, {QStringLiteral(".DOCX")});
    ASSERT_NE(dynamic_cast<TDocumentAttachmentsOpenWithShellProcess*>(shell.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TDocumentAttachmentsOpenWithShellProcess*>(shell.get())->Extensions(),
              QSet<QString>{QStringLiteral(".docx")});
    EXPECT_NE(dynamic_cast<TDocumentAtachmentsPreparator*>(m.AttachmentsPreparator().get()), nullptr);
}

// ---------------------------------------------------------------- converter factory

TEST_F(DocumentAttachments, TheFactoryFollowsThePdfSettings)
{
    // One set of PDF options and what the first page must look like. The pixel format tells the
    // PNG kinds apart, since their files all have the same name.
    struct Case {
        TQDAttachmentPdfPageFormat format;
        TQDAttachmentPNGKind kind;
        int quality, dpi;
        const char* file;
        QImage::Format pixels;   // Format_Invalid: not checked
    };
    // Page 1 is 110 x 100 points, so 72 dpi gives 110 x 100 pixels, 144 gives 220 x 200 and 36
    // gives 55 x 50. The JPEG row is recognised by its file name alone.
    const Case cases[] = {
        {appfPNG, apk16m, 80, 72, "1.png", QImage::Format_RGB32},
        {appfPNG, apk256, 80, 144, "1.png", QImage::Format_Indexed8},
        {appfPNG, apkGray, 80, 36, "1.png", QImage::Format_Grayscale8},
        {appfJPEG, apk16m, 30, 72, "1.jpg", QImage::Format_Invalid},
    };
    const QString pdf = Put("three-pages.pdf", QStringLiteral("a.pdf"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        FPdf->Format = c.format;
        FPdf->Kind = c.kind;
        FPdf->Quality = c.quality;
        FPdf->Dpi = c.dpi;
        // Three cases write a file called 1.png, so each gets a folder of its own; otherwise a
        // page left by an earlier case could pass for the new one.
        const QString folder = FTemp.path() + QStringLiteral("/f%1").arg(n++);
        QDir().mkpath(folder);
        TQDPdfConverterFactory factory{IPtr<IQDDocumentAttachmentPdfOptions>(FPdf.get())};
        IPtr<IPdfConverter> converter = factory.Produce(pdf, folder + QStringLiteral("/%d"));
        IPtr<IGSWExecutor> executor;
        // The factory returns a plain converter; starting it and listening to it goes through the
        // executor interface of the same object.
        ASSERT_TRUE(Supports<IGSWExecutor>(converter, &executor));
        EXPECT_FALSE(executor->Executing());   // not started yet
        IPtr<TRecorder> done(new TRecorder);
        // Set before Execute, so even a very quick conversion cannot complete unheard.
        executor->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(done.get()));
        ASSERT_TRUE(executor->Execute());
        // The event loop runs during the wait, so a completion queued to this thread can be
        // delivered.
        ASSERT_TRUE(PumpUntil([&] { return done->Done(); }));
        const QImage page(folder + u'/' + QLatin1String(c.file));
        ASSERT_FALSE(page.isNull());
        // page 1 is 110 x 100 points: the resolution goes both ways
        EXPECT_EQ(page.size(), QSize(110 * c.dpi / 72, 100 * c.dpi / 72));
        if (c.pixels != QImage::Format_Invalid) {
            EXPECT_EQ(page.format(), c.pixels);
        }
    }
}

// ---------------------------------------------------------------- preparator

class AttachmentsPreparator : public DocumentAttachments {
protected:
    // The companion of the module: the shared list, kind "ltDokumZalacz",
    // "Dane" with the fields of the document structure.
    void SetUp() override
    {
        // The base comes first because the companion takes over the attachment list of its module.
        DocumentAttachments::SetUp();
        FCompanion = std::make_unique<TdmReportDataSetFR>();
        FCompanion->SetKind(QStringLiteral("ltDokumZalacz"));
        // The very list of the master, not a copy: what a test sets through Item() is what the
        // preparator reads.
        FCompanion->SetDocumentAttachments(Attachments());
        IPtr<IHbDataSetContainer> data = ServiceLocator::GetService<IHbDataSetContainer>(QStringLiteral("TdmReportDataSetFR"));
        // Item 0 of the container has to be the memory table the preparator fills; the cast is not
        // checked.
        FDane = static_cast<TMemTable*>(data->GetItems(0));
        FDane->FieldDefs().Add(QStringLiteral("ArkuszIndeks"), ftInteger);
        FDane->FieldDefs().Add(QStringLiteral("Nazwa"), ftWideString, 250);
        FDane->FieldDefs().Add(QStringLiteral("PlikNazwa"), ftWideString, 250);
        FDane->FieldDefs().Add(QStringLiteral("PlikStronaNazwa"), ftWideString, 250);
        FDane->FieldDefs().Add(QStringLiteral("Blad"), ftBoolean);
        // Decided by a flag so that a derived fixture can build a table in which a row cannot be
        // filled.
        if (FWithWynik)
            FDane->FieldDefs().Add(QStringLiteral("Wynik"), ftWideString, 250);
        // Creates the table from the definitions above, so the fields have to be added before it.
        FDane->CreateDataSet();
        FCompanion->SetDataContainer(data);
    }
    void TearDown() override
    {
        // The companion goes before the base takes down the module whose list it shares.
        FCompanion.reset();
        DocumentAttachments::TearDown();
    }
    void Prepare(const IPtr<IDocument>& ADocument)
    {
        IPtr<IDocumentPreparator> p(new TDocumentAtachmentsPreparator);
        p->Execute(ADocument);
    }
    // One line of text for each row, in a fixed column order. Booleans become 0 or 1, file names
    // lose their folders and a field the table lacks shows as "-". Page 1 of the scan reads
    // "0|Skan|skan.PDF|0||1.png", the empty part being the error text. The loop leaves the table
    // at its end.
    QStringList Rows()
    {
        QStringList out;
        for (FDane->First(); !FDane->Eof(); FDane->Next()) {
            QStringList r;
            for (const char* f : {"ArkuszIndeks", "Nazwa", "PlikNazwa", "Blad", "Wynik", "PlikStronaNazwa"}) {
                TField* field = FDane->FindField(QString::fromLatin1(f));
                r << (field ? (field->DataType() == ftBoolean ? QString::number(field->AsBoolean() ? 1 : 0)
                                                              : QFileInfo(field->AsString()).fileName())
                            : QStringLiteral("-"));
            }
            out << r.join(u'|');
        }
        return out;
    }
    std::unique_ptr<TdmReportDataSetFR> FCompanion;
    TMemTable* FDane = nullptr;
    bool FWithWynik = true;
};

TEST_F(AttachmentsPreparator, OneRowPerPageDoneOnesLeftOutAndNoRowsTwice)
{
    Attachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);
    Attachments()->Add(QStringLiteral("Zdjęcie"), QStringLiteral("foto.jpg"), 1);
    Attachments()->Add(QStringLiteral("Brak"), QStringLiteral("brak.pdf"), 1);
    Attachments()->Add(QStringLiteral("Otwarty"), QStringLiteral("umowa.docx"), 2);
    // The results of a conversion are written by hand, so the preparator is tested without files
    // or an interpreter.
    Item(0)->SetPageFileNames({QStringLiteral("/t/skan/1.png"), QStringLiteral("/t/skan/2.png"), QStringLiteral("/t/skan/3.png")});
    Item(1)->SetPageFileNamesFromFileName();
    Item(2)->SetPrepareError(true);
    Item(2)->SetPrepareErrorMessage(QStringLiteral("Nie znaleziono"));
    Item(3)->SetPageFileNamesFromFileName();
    Item(3)->SetDone(true);
    // Three pages make three rows, the photo one, and the failed file one with its message and no
    // page. The opened document has a page too but is done, so it gets no row.
    const QStringList expected{
        "0|Skan|skan.PDF|0||1.png", "0|Skan|skan.PDF|0||2.png", "0|Skan|skan.PDF|0||3.png",
        "1|Zdjęcie|foto.jpg|0||foto.jpg", "1|Brak|brak.pdf|1|Nie znaleziono|",
    };
    Prepare(IPtr<IDocument>(static_cast<IDocument*>(FCompanion.get())));
    // Looked at before Rows() moves through the table: the preparator leaves it on the first row.
    EXPECT_EQ(FDane->RecNo(), 1);
    EXPECT_EQ(Rows(), expected);
    // A second run must replace the rows, not add to them: five again and not ten.
    Prepare(IPtr<IDocument>(static_cast<IDocument*>(FCompanion.get())));
    EXPECT_EQ(Rows(), expected);
}

TEST_F(AttachmentsPreparator, OnlyACompanionWithItsMastersListGetsRows)
{
    Attachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);
    // the master itself (its own list) and a companion of another kind
    FModule->SetKind(QStringLiteral("ltDokumZalacz"));
    // The master now has the right kind and the table, so only its list being its own can keep it
    // from getting rows.
    FModule->SetDataContainer(FCompanion->GetDataContainer());
    Prepare(IPtr<IDocument>(static_cast<IDocument*>(FModule.get())));
    // The other half: this one has its master's list but the wrong kind. Each of the two calls
    // thus fails on one condition alone.
    FCompanion->SetKind(QStringLiteral("ltLp"));
    Prepare(IPtr<IDocument>(static_cast<IDocument*>(FCompanion.get())));
    EXPECT_EQ(FDane->RecordCount(), 0);
}

class AttachmentsPreparatorBadData : public AttachmentsPreparator {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which builds the table from it.
        FWithWynik = false;
        AttachmentsPreparator::SetUp();
    }
};

TEST_F(AttachmentsPreparatorBadData, ARowThatFailsIsCancelledAndTheErrorPassedOn)
{
    Attachments()->Add(QStringLiteral("Skan"), QStringLiteral("skan.PDF"), 0);
    // The table has no Wynik field, so filling the new row fails part of the way through.
    EXPECT_ANY_THROW(Prepare(IPtr<IDocument>(static_cast<IDocument*>(FCompanion.get()))));
    // Back in browse state with no records: the half-filled row was cancelled and neither left
    // open nor posted.
    EXPECT_EQ(FDane->State(), dsBrowse);
    EXPECT_EQ(FDane->RecordCount(), 0);
}

} // namespace
