// Conversions through the real interpreter library: the converters, the
// calling-thread and the worker-thread executors.

#include "GswTestSupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for conversions that really render. A test builds a converter with Png(), runs it
// directly or through an executor, then checks the image files on disk and what a TRecorder noted
// about progress, output and completion. The pages of the fixtures differ in width, so the width
// read from a PNG header tells which page landed in which file.
class GswConvert : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGswTestApp();
        TGhostScriptApi::CurrentInstance()->Initialize();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to
        // write to a folder that could not be made.
        ASSERT_TRUE(FTemp.isValid());
    }

    IPtr<TGSWPdfToPngConverter> Png(const QString& folder, int dpi = 20)
    {
        QDir().mkpath(folder);
        IPtr<TGSWPdfToPngConverter> png(new TGSWPdfToPngConverter(bfPng16m));
        png->SetResolutionX(dpi);
        png->SetResolutionY(dpi);
        // The template carries no extension. The converter appends ".png" and the library puts the
        // page number in place of %d, which gives the names 1.png, 2.png that PngWidths looks for.
        png->SetDestFileTempl(folder + QStringLiteral("/%d"));
        return png;
    }

    // Page widths of the PNGs 1.png, 2.png ... in a folder (the fixtures' pages
    // grow wider page by page); every file must be a PNG.
    static QList<int> PngWidths(const QString& folder)
    {
        QList<int> widths;
        const QStringList names = QDir(folder).entryList(QDir::Files);
        // The number of files decides how many names are tried, so a gap shows up: with 1.png and
        // 3.png alone, n = 2 fails to open and the list ends in -2. A folder without files gives
        // an empty list.
        for (int n = 1; n <= names.size(); ++n) {
            QFile f(folder + QStringLiteral("/%1.png").arg(n));
            if (!f.open(QIODevice::ReadOnly))
                return widths << -n;
            const QByteArray head = f.read(24);
            if (!head.startsWith("\x89PNG\r\n\x1a\n"))
                return widths << -n;
            // In a PNG the width is a big-endian 32-bit number at offset 16, after the signature
            // (8 bytes), the chunk length (4) and the chunk type (4). Bytes 0, 0, 0, 165 give 165.
            // The uchar casts keep a byte above 127 from turning negative before it is shifted.
            widths << ((uchar(head[16]) << 24) | (uchar(head[17]) << 16) | (uchar(head[18]) << 8) | uchar(head[19]));
        }
        return widths;
    }

    // Strict growth shows that the pages were numbered in order. The -n marker of PngWidths fails
    // here too: in {165, -2} it is smaller than its neighbour, and in {-1} it is caught by the
    // test of the first width. An empty list is false, and is tested before widths[0] is read.
    static bool Increasing(const QList<int>& widths)
    {
        for (int i = 1; i < widths.size(); ++i)
            if (widths[i] <= widths[i - 1])
                return false;
        return !widths.isEmpty() && widths[0] > 0;
    }

    // Deletes the folder with its contents when the fixture goes. The converters and executors are
    // locals of the test body, so they are released before their output folder disappears.
    QTemporaryDir FTemp;
};

TEST_F(GswConvert, PngAndJpegOnTheCallingThread)
{
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("png")));
    EXPECT_TRUE(png->Execute(GswFixture("three-pages.pdf"))) << qPrintable(png->GetLastErrorMessage());
    EXPECT_EQ(png->GetLastErrorCode(), 0);
    const QList<int> widths = PngWidths(FTemp.filePath(QStringLiteral("png")));
    EXPECT_EQ(widths.size(), 3);
    EXPECT_TRUE(Increasing(widths));

    IPtr<TGSWPdfToJpegConverter> jpeg(new TGSWPdfToJpegConverter);
    jpeg->SetQualityLevel(75);
    jpeg->SetResolutionX(20);
    // This template lies directly in the temporary folder, so 1.jpg to 3.jpg appear beside the
    // "png" subfolder and do not disturb the file count there.
    jpeg->SetDestFileTempl(FTemp.filePath(QStringLiteral("%d")));
    EXPECT_TRUE(jpeg->Execute(GswFixture("three-pages.pdf")));
    QFile first(FTemp.filePath(QStringLiteral("1.jpg")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // A JPEG starts with the marker FF D8, and the FF after it opens the next marker.
    EXPECT_TRUE(first.read(3).startsWith("\xff\xd8\xff"));
    EXPECT_TRUE(QFile::exists(FTemp.filePath(QStringLiteral("3.jpg"))));
}

TEST_F(GswConvert, BadAndDamagedInput)
{
    // A file that is no PDF fails with the library's code and the name.
    const QString notPdf = FTemp.filePath(QStringLiteral("note.pdf"));
    {
        // The inner block closes the file, and so flushes it, before the converter opens it by
        // name. The other hand-written inputs in these tests use the same block.
        QFile f(notPdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("This is a letter, not a PDF.\n");
    }
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("bad")));
    EXPECT_FALSE(png->Execute(notPdf));
    EXPECT_LT(png->GetLastErrorCode(), 0);
    // The expected text is built from the code the converter reported, so the test fixes the
    // wording and the order, code first and path second, but not which negative code the library
    // picks.
    EXPECT_EQ(png->GetLastErrorMessage(),
              QStringLiteral("Error %1 while processing file: %2").arg(png->GetLastErrorCode()).arg(notPdf));

    // A cut-off PDF renders what it can and succeeds.
    QFile whole(GswFixture("three-pages.pdf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = FTemp.filePath(QStringLiteral("cut.pdf"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Cutting at the first "xref" removes the table of object positions and all that follows
        // it, so the library has to find the objects by itself.
        f.write(bytes.left(bytes.indexOf("xref")));
    }
    IPtr<TGSWPdfToPngConverter> again = Png(FTemp.filePath(QStringLiteral("cut")));
    EXPECT_TRUE(again->Execute(cut)) << qPrintable(again->GetLastErrorMessage());
    EXPECT_FALSE(PngWidths(FTemp.filePath(QStringLiteral("cut"))).isEmpty());
}

// The output name is a printf-like pattern, and in "100% done/%d" the "% d" would itself read as a
// number field. The folder's percent sign has to reach the library doubled, as the
// FinalOutputTemplate test shows for "/tmp/100%/%d".
TEST_F(GswConvert, FolderWithPercentSignGetsItsPages)
{
    const QString folder = FTemp.filePath(QStringLiteral("100% done"));
    IPtr<TGSWPdfToPngConverter> png = Png(folder);
    EXPECT_TRUE(png->Execute(GswFixture("three-pages.pdf")));
    EXPECT_EQ(PngWidths(folder).size(), 3);
}

TEST_F(GswConvert, WorkerReportsProgressThenQueuedCompletion)
{
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("w")));
    IPtr<TRecorder> rec(new TRecorder);
    // One recorder listens to progress, output and completion, so its event list also shows the
    // order between progress and completion.
    png->SetExecutionProgress(IPtr<IGSExecutionProgress>(rec.get()));
    png->SetStdOutputCaller(IPtr<IGSStandardOutputCaller>(rec.get()));
    // The second argument picks the thread: true makes an executor with a worker thread, false one
    // that runs inside the caller's Execute.
    IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("three-pages.pdf"), true);
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    // No call kind was set, so this fixes queued delivery as the default.
    EXPECT_EQ(exec->GetExecutionCompletedCallKind(), ckQueued);
    EXPECT_FALSE(exec->Executing());
    EXPECT_EQ(exec->LastErrorCode(), 0);
    exec->Execute();
    // A queued completion reaches this thread through its event queue, so events must be pumped
    // while waiting. The ASSERT also guards the last() and first() calls below, which need a list
    // that is not empty.
    ASSERT_TRUE(PumpUntil([&] { return rec->Done(); }));
    const QStringList events = rec->Events();
    EXPECT_EQ(events.last(), QStringLiteral("done:true"));
    EXPECT_TRUE(events.contains(QStringLiteral("p3/3")));
    EXPECT_EQ(events.first(), QStringLiteral("p1/3"));
    EXPECT_EQ(rec->CompletedOn, QThread::currentThread());
    EXPECT_TRUE(rec->Output.contains("Page 3"));
    EXPECT_FALSE(exec->Executing());
    EXPECT_EQ(exec->LastErrorCode(), 0);
    EXPECT_EQ(PngWidths(FTemp.filePath(QStringLiteral("w"))).size(), 3);
}

TEST_F(GswConvert, ImmediateCompletionRunsOnTheWorker)
{
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("i")));
    IPtr<TRecorder> rec(new TRecorder);
    IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("three-pages.pdf"), true);
    int codeSeen = -1;
    IGSWExecutor* raw = exec.get();  // the reference below is dropped while the worker runs
    // The callback captures a plain pointer. A counted reference would let the executor's own
    // listener keep it alive, and exec.reset() would then no longer be the release that waits for
    // the worker.
    rec->OnCompleted = [&codeSeen, raw] { codeSeen = raw->LastErrorCode(); };
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    exec->SetExecutionCompletedCallKind(ckImmediate);
    exec->Execute();
    exec.reset();  // release waits for the worker
    // No events are pumped here, since an immediate completion does not pass through the queue.
    // The recorder and codeSeen are written on the worker and may be read now because the release
    // has waited for it.
    ASSERT_TRUE(rec->Done());
    EXPECT_NE(rec->CompletedOn, QThread::currentThread());
    EXPECT_EQ(codeSeen, 0);
    EXPECT_EQ(rec->Events(), QStringList{"done:true"});
}

TEST_F(GswConvert, ReleasedExecutorDropsReportsStillQueued)
{
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("r")));
    IPtr<TRecorder> rec(new TRecorder);
    png->SetExecutionProgress(IPtr<IGSExecutionProgress>(rec.get()));
    IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("three-pages.pdf"), true);
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    exec->Execute();
    exec.reset();
    // Gives any report left in the queue its chance to arrive; without this call the empty event
    // list would prove nothing. The three finished files show that the release let the conversion
    // run to its end.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec->Events().isEmpty());
    EXPECT_EQ(PngWidths(FTemp.filePath(QStringLiteral("r"))).size(), 3);
}

TEST_F(GswConvert, ExceptionInTheWorkerGivesMinus100)
{
    const QString notPdf = FTemp.filePath(QStringLiteral("x.pdf"));
    {
        QFile f(notPdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no pdf here\n");
    }
    IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("e")));
    auto* err = new TGSWStdOutputCallEventAdapter;
    // The bad file makes the library write to its error output, which calls this listener on the
    // worker thread. An exception leaving a thread would end the process, so the executor has to
    // turn it into code -100 and a failed completion.
    err->Event = [](const QByteArray&, int&) { throw std::runtime_error("listener failed"); };
    png->SetStdErrorCaller(IPtr<IGSStandardOutputCaller>(err));
    IPtr<TRecorder> rec(new TRecorder);
    IPtr<IGSWExecutor> exec = png->CreateExecutor(notPdf, true);
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    exec->Execute();
    ASSERT_TRUE(PumpUntil([&] { return rec->Done(); }));
    EXPECT_EQ(rec->Events().last(), QStringLiteral("done:false"));
    EXPECT_EQ(exec->LastErrorCode(), -100);
}

TEST_F(GswConvert, StopBeforeTheFirstPage)
{
    const QString folder = FTemp.filePath(QStringLiteral("s"));
    IPtr<TGSWPdfToPngConverter> png = Png(folder);
    IPtr<TRecorder> rec(new TRecorder);
    png->SetExecutionProgress(IPtr<IGSExecutionProgress>(rec.get()));
    IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("forty-pages.pdf"), true);
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    exec->Execute();
    exec->Stop();
    // Executing() is false as soon as the stop is asked, although the library may still be
    // rendering. Completion comes later and has to be awaited separately.
    EXPECT_FALSE(exec->Executing());
    // the library notices the stop only where it next asks for input, which
    // this library build does late in a forty-page file: a loaded machine
    // needs more than the usual minute
    ASSERT_TRUE(PumpUntil([&] { return rec->Done(); }, 240000));
    const QStringList events = rec->Events();
    EXPECT_EQ(events.last(), QStringLiteral("done:false"));
    EXPECT_EQ(events.filter(QStringLiteral("done:")).size(), 1);
    EXPECT_LE(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST_F(GswConvert, CallingThreadExecutorStopsAndReports)
{
    const QString folder = FTemp.filePath(QStringLiteral("sync"));
    IPtr<TGSWPdfToPngConverter> png = Png(folder);
    IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("three-pages.pdf"), false);
    IPtr<TRecorder> rec(new TRecorder);
    exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec.get()));
    // The completion is already recorded when Execute returns, so nothing is pumped before the
    // events are compared.
    EXPECT_TRUE(exec->Execute());
    EXPECT_EQ(rec->Events(), QStringList{"done:true"});
    EXPECT_EQ(PngWidths(folder).size(), 3);

    // A stop asked while the first page is rendered ends the run as failed.
    IPtr<TGSWPdfToPngConverter> again = Png(FTemp.filePath(QStringLiteral("sync2")));
    IPtr<IGSWExecutor> exec2 = again->CreateExecutor(GswFixture("three-pages.pdf"), false);
    auto* progress = new TGSWExecutionProgressEventAdapter;
    // Stop is called from inside Execute, on the same thread. The capture is by reference because
    // a copy of exec2 would make the executor and its listener own each other.
    progress->Event = [&exec2](int, int) { exec2->Stop(); };
    exec2->SetExecutionProgress(IPtr<IGSExecutionProgress>(progress));
    IPtr<TRecorder> rec2(new TRecorder);
    exec2->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(rec2.get()));
    EXPECT_FALSE(exec2->Execute());
    EXPECT_FALSE(exec2->Executing());
    EXPECT_EQ(rec2->Events(), QStringList{"done:false"});
    EXPECT_LE(QDir(FTemp.filePath(QStringLiteral("sync2"))).entryList(QDir::Files).size(), 1);
}

TEST_F(GswConvert, FiveConversionsAtOnceGiveAllTheirPagesInOrder)
{
    std::vector<IPtr<IGSWExecutor>> executors;
    std::vector<IPtr<TRecorder>> recorders;
    for (int i = 0; i < 5; ++i) {
        // The local converter reference ends with each pass, before anything is executed, so the
        // executor has to keep alive what it needs for the run.
        IPtr<TGSWPdfToPngConverter> png = Png(FTemp.filePath(QStringLiteral("many%1").arg(i)));
        recorders.emplace_back(new TRecorder);
        IPtr<IGSWExecutor> exec = png->CreateExecutor(GswFixture("three-pages.pdf"), true);
        exec->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(recorders.back().get()));
        executors.push_back(exec);
    }
    // The runs start in a loop of their own, once all five executors exist, so that they follow
    // each other closely enough to overlap.
    for (auto& e : executors)
        e->Execute();
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& r : recorders)
            if (!r->Done())
                return false;
        return true;
    }));
    for (int i = 0; i < 5; ++i) {
        // Each recorder must hold exactly its own completion: a second entry would mean that a
        // report went to the wrong listener.
        EXPECT_EQ(recorders[size_t(i)]->Events(), QStringList{"done:true"}) << i;
        const QList<int> widths = PngWidths(FTemp.filePath(QStringLiteral("many%1").arg(i)));
        EXPECT_EQ(widths.size(), 3) << i;
        EXPECT_TRUE(Increasing(widths)) << i;
    }
}

} // namespace
