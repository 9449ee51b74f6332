// gsconv: converts a PDF into one image per page on a worker thread, the way
// the print program does with PDF attachments, and prints the progress.
//   gsconv FILE.pdf OUTDIR/ [--png16m|--pnggray|--png256|--jpeg] [--dpi N]
//          [--quality N] [--stop-after-ms N] [--library NAME]
// Prints "1/3 2/3 3/3" as pages are done, then the outcome; exits 0 on success.

#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/gsw.dynamic.h"
#include "printprog/reports/attachments/gsw.pdf.h"
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {
// Receives the end of the run, keeps the result for main and ends the event loop with the exit
// code.
class TCompletion : public TInterfacedObject, public IGSExecutionCompleted {
    HB_CLASS(TCompletion, TInterfacedObject)
public:
    bool Outcome = false;
    void Completed(bool ACorrect) override
    {
        Outcome = ACorrect;
        // Has an effect only while the event loop is running, which is why main asks for a queued
        // call: a run that ends before app.exec() is still reported inside the loop.
        QCoreApplication::exit(ACorrect ? 0 : 1);
    }
};

int Usage()
{
    std::fprintf(stderr, "usage: gsconv FILE.pdf OUTDIR/ [--png16m|--pnggray|--png256|--jpeg] [--dpi N] "
                         "[--quality N] [--stop-after-ms N] [--library NAME]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList files;
    TGSWBitmapFormat format = bfPng16m;
    int dpi = 150, quality = 75, stopAfterMs = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Reads the number after an option and moves the loop index past it, so in "--dpi 300" the
        // 300 is not taken for a file. A missing or non-numeric value returns false.
        auto next = [&](int& v) {
            bool ok = false;
            if (i + 1 < args.size())
                v = args[++i].toInt(&ok);
            return ok;
        };
        // The order of the tests counts: "--library" as the last argument fails its own test and
        // then reaches the general "--" test, which prints the usage.
        if (a == QLatin1String("--png16m")) format = bfPng16m;
        else if (a == QLatin1String("--pnggray")) format = bfPngGray;
        else if (a == QLatin1String("--png256")) format = bfPng256;
        else if (a == QLatin1String("--jpeg")) format = bfJpeg;
        else if (a == QLatin1String("--dpi")) { if (!next(dpi)) return Usage(); }
        else if (a == QLatin1String("--quality")) { if (!next(quality)) return Usage(); }
        else if (a == QLatin1String("--stop-after-ms")) { if (!next(stopAfterMs)) return Usage(); }
        else if (a == QLatin1String("--library") && i + 1 < args.size()) TGhostScriptApiDynamic::SetLibraryFileName(args[++i]);
        else if (a.startsWith(QLatin1String("--"))) return Usage();
        else files << a;
    }
    if (files.size() != 2)
        return Usage();

    // Has to come before a conversion, because switches are built from the attributes registered
    // by then.
    RegisterPrintprogReportsAttachmentsTypes();
    TGhostScriptApiDynamic::UseAsCurrent();
    try {
        TGhostScriptApi::CurrentInstance()->Initialize();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    QDir().mkpath(files[1]);
    IPtr<IGSWPdfToBitmap> converter;
    if (format == bfJpeg) {
        // The quality setter is not part of IGSWPdfToBitmap, so it is called on the concrete type
        // before the pointer is handed over.
        auto* jpeg = new TGSWPdfToJpegConverter;
        jpeg->SetQualityLevel(quality);
        converter = IPtr<IGSWPdfToBitmap>(jpeg);
    } else {
        converter = IPtr<IGSWPdfToBitmap>(new TGSWPdfToPngConverter(format));
    }
    converter->SetResolutionX(dpi);
    converter->SetResolutionY(dpi);
    // "%d" is the page-number field. No extension is given, so the converter settles its default
    // one.
    converter->SetDestFileTempl(QDir(files[1]).filePath(QStringLiteral("%d")));

    auto* progress = new TGSWExecutionProgressEventAdapter;
    int lastShown = 0;
    progress->Event = [&lastShown](int position, int total) {
        if (position == lastShown)
            return;  // the interpreter names the first page twice
        lastShown = position;
        std::printf("%s%d/%d", position > 1 ? " " : "", position, total);
        std::fflush(stdout);
    };
    converter->SetExecutionProgress(IPtr<IGSExecutionProgress>(progress));
    // The progress listener was given to the converter and not to the executor, so it is set
    // before this call.
    IPtr<IGSWExecutor> executor = converter->CreateExecutor(files[0], true);
    IPtr<TCompletion> completion(new TCompletion);
    // A second reference to the same object; main keeps its own to read Outcome after the loop.
    executor->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(completion.get()));
    executor->SetExecutionCompletedCallKind(ckQueued);
    executor->Execute();
    // The default of -1 means no timer, while 0 asks for a stop as soon as the loop runs. The
    // lambda's reference to executor holds, since timers fire only inside app.exec().
    if (stopAfterMs >= 0)
        QTimer::singleShot(stopAfterMs, [&executor] { executor->Stop(); });
    const int rc = app.exec();
    std::printf("%soutcome %s\n", lastShown > 0 ? "\n" : "", completion->Outcome ? "true" : "false");
    if (!completion->Outcome && !executor->LastErrorMessage().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(executor->LastErrorMessage()));
    // Waits for the worker here, while lastShown, the converter and the application object still
    // exist.
    executor.reset();
    return rc;
}
