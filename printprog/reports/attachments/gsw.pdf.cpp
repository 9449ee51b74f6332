/*
 * Converts PDF files to page images by running the interpreter, either on the calling thread or on
 * a worker. A converter turns its published properties into switches and runs one TGSInstance per
 * Execute. An executor wraps a converter and replaces its input listener, so that the pause after
 * each page becomes the point where a stop takes effect. The worker thread also replaces the
 * output and progress listeners and posts their reports to a context object in the thread that
 * made the executor. The replaced listeners capture the thread or executor, so they are put back
 * on destruction.
 */
#include "printprog/reports/attachments/gsw.pdf.h"

#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/gsw.switches.h"
#include <QCoreApplication>
#include <QMetaObject>
#include <QRegularExpression>

namespace {
const char* const kErrCreating = "Error %1 while creating instance.";
const char* const kErrInitializing = "Error %1 while initializing instance.";
const char* const kErrProcessing = "Error %1 while processing file: %2";
const char* const kErrExiting = "Error %1 while exiting instance";
const char* const kErrNotSafe = "The interpreter runs only with -dSAFER";
// The interpreter's code for a requested quit; Execute treats it as a normal end and lets the exit
// code decide.
constexpr int gsErrorQuit = -101;
// Reported when Execute refuses to start because the switches lack -dSAFER.
constexpr int gsErrorInvalidAccess = -7;
// Recorded as the worker's result when the conversion ends in an exception, including the abort
// raised by a stop.
constexpr int kWorkerExceptionCode = -100;

QString Message(const char* text) { return QString::fromUtf8(text); }

// Input listener of an executor: raises the silent abort once a stop is asked,
// else answers end of input so the library goes on with the next page.
IPtr<IGSStandardInputCaller> StopAwareInput(std::function<bool()> stopRequested)
{
    auto* adapter = new TGSWStdInputCallEventAdapter;
    adapter->Event = [stopRequested = std::move(stopRequested)](QByteArray& text, int& length) {
        // The exception does not cross the library: StdInHook keeps it and returns -1, and the
        // converter's Execute throws it again after the instance is gone.
        if (stopRequested())
            throw EAbort(QString());
        text.clear();
        length = 0;
    };
    return IPtr<IGSStandardInputCaller>(adapter);
}

// The library then pauses after every page and asks for input, which is
// where a stop is noticed.
void PauseAfterEachPage(const IPtr<IGSWPdfToBitmap>& converter)
{
    // From the default set this leaves gsepSafer alone, which Execute insists on.
    converter->SetExecuteParams(converter->GetExecuteParams() - TGSExecuteParams{gsepBatch, gsepNoPause});
}
} // namespace

// ---------------------------------------------------------------- converters

TGSWPdfToBitmapConverter::TGSWPdfToBitmapConverter(TGSWBitmapFormat format, QString defaultExt)
    : FDefaultExt(std::move(defaultExt)), FFormat(format)
{
    // The switch texts and templates must be registered before Execute builds its switch list from
    // them.
    RegisterPrintprogReportsAttachmentsTypes();
}

QString TGSWPdfToBitmapConverter::ResolutionSwitch() const
{
    // Without a vertical resolution the horizontal one serves both directions: 300 and 0 give
    // "300", while 300 and 600 give "300x600".
    if (FResolutionY <= 0)
        return QString::number(FResolutionX);
    return QStringLiteral("%1x%2").arg(FResolutionX).arg(FResolutionY);
}

// Completes the file name template in two steps: first the default extension is added where none
// is recognised, then percent signs are doubled so that the library's number formatting leaves
// them alone.
QString TGSWPdfToBitmapConverter::DestFileTemplFinal() const
{
    QString templ = FDestFileTempl;
    if (!FDefaultExt.isEmpty()) {
        // A dot counts only after the last separator, so in "out.d/page" the dot belongs to the
        // folder and the name has no extension.
        const int sep = std::max(templ.lastIndexOf(QLatin1Char('/')), templ.lastIndexOf(QLatin1Char('\\')));
        const int dot = templ.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot > sep ? templ.mid(dot) : QString();
        // The size includes the dot, so an extension has at most three letters: ".png" and ".jpg"
        // are kept, while "scan.page%d" gets the default one appended. A bare final dot is
        // replaced, so "report." becomes "report.png".
        if (ext.isEmpty() || ext.size() > 4)
            templ += FDefaultExt;
        else if (ext == QLatin1String("."))
            templ = templ.left(dot) + FDefaultExt;
    }
    // Every "%" but the last page-number field is literal for the library.
    static const QRegularExpression field(QStringLiteral("%[0-9]*d"));
    // The loop runs over all matches and the last one stays. With no page-number field the
    // position remains -1 and all percent signs are doubled.
    qsizetype fieldAt = -1, fieldLen = 0;
    for (auto it = field.globalMatch(templ); it.hasNext();) {
        auto m = it.next();
        fieldAt = m.capturedStart();
        fieldLen = m.capturedLength();
    }
    QString out;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        // The field is copied whole and skipped, with the loop adding the final step.
        // "50%_p%03d.png" becomes "50%%_p%03d.png", and "%d_%d.png" becomes "%%d_%d.png".
        if (i == fieldAt) {
            out += templ.mid(i, fieldLen);
            i += fieldLen - 1;
        } else if (templ[i] == QLatin1Char('%')) {
            out += QLatin1String("%%");
        } else {
            out += templ[i];
        }
    }
    return out;
}

// Runs create, init, run file, exit and delete on a fresh instance, and returns true only for a
// final code of 0. The first failing step sets the message and skips the later ones, but exit and
// delete still happen whenever a handle exists. May also throw what a listener threw.
bool TGSWPdfToBitmapConverter::Execute(const QString& APdfFileName)
{
    FLastErrorCode = 0;
    FLastErrorMessage.clear();
    const QStringList switches = BuildSwitchList(this);
    // Checked on the finished switch list rather than on the parameter set, and before any
    // instance is created, so a refused run does not touch the library.
    if (!switches.contains(QLatin1String("-dSAFER"))) {
        FLastErrorCode = gsErrorInvalidAccess;
        FLastErrorMessage = Message(kErrNotSafe);
        return false;
    }

    IPtr<TGSInstance> instance(new TGSInstance);
    IPtr<IGSStandardOutputCaller> output;
    if (FExecuteProgress) {
        // With both kinds of listener the parser comes first in the group; it leaves the length
        // unchanged for the caller's own listener.
        IPtr<IGSStandardOutputCaller> parser(new TGSStdOutToProgress(FExecuteProgress));
        output = FStdOutputCaller ? IPtr<IGSStandardOutputCaller>(new TGSInstanceIOGroup({parser, FStdOutputCaller})) : parser;
    } else {
        output = FStdOutputCaller;
    }
    // The listeners are set before CreateInstance, because that call decides whether to install
    // the hooks at all.
    instance->SetStdOutputCall(output);
    instance->SetStdInputCall(FStdInputCaller);
    instance->SetStdErrorCall(FStdErrorCaller);

    int code = instance->CreateInstance(gsaeUTF8);
    if (code != 0) {
        FLastErrorMessage = Message(kErrCreating).arg(code);
    } else if ((code = instance->InitWithArgs(switches)) != 0) {
        FLastErrorMessage = Message(kErrInitializing).arg(code);
    } else {
        int exitCode = 0;
        if ((code = instance->RunFile(APdfFileName, 0, exitCode)) != 0)
            FLastErrorMessage = Message(kErrProcessing).arg(code).arg(APdfFileName);
    }
    // Also reached after a failed initialization, or when only the encoding step failed, since the
    // handle exists in both cases.
    if (instance->Instance()) {
        const int exitCode = instance->ExitInstance();
        // The exit code counts only if nothing failed before. A file that ends in -101 with exit
        // code 0 gives 0, an empty message and success; a file that ends in -100 keeps -100 and
        // its message.
        if (code == 0 || code == gsErrorQuit) {
            code = exitCode;
            FLastErrorMessage = exitCode != 0 ? Message(kErrExiting).arg(exitCode) : QString();
        }
        instance->DeleteInstance();
    }
    FLastErrorCode = code;
    // Thrown last, so the instance is already released and the error code is already set when the
    // exception leaves.
    if (auto e = instance->TakeListenerException())
        std::rethrow_exception(e);
    return code == 0;
}

IPtr<IGSWExecutor> TGSWPdfToBitmapConverter::CreateExecutor(const QString& APdfFileName, bool AAsync)
{
    // The executor shares ownership of the converter, so the caller may drop its own reference.
    // The executor's constructor already changes the converter's listeners and parameters, before
    // any run starts.
    IPtr<IGSWPdfToBitmap> self(this);
    if (AAsync)
        return IPtr<IGSWExecutor>(new TGSWPdfConverterAsyncExecutor(self, APdfFileName));
    return IPtr<IGSWExecutor>(new TGSWPdfConverterSyncExecutor(self, APdfFileName));
}

TGSWPdfToPngConverter::TGSWPdfToPngConverter(TGSPngFormat AFormat)
    : TGSWPdfToBitmapConverter(IsPngFormat(AFormat) ? AFormat : bfPng16m, QStringLiteral(".png"))
{
}

TGSWPdfToJpegConverter::TGSWPdfToJpegConverter() : TGSWPdfToBitmapConverter(bfJpeg, QStringLiteral(".jpg")) {}

// ---------------------------------------------------------------- worker thread

TGSWPdfToBitmapThread::TGSWPdfToBitmapThread(IPtr<IGSWPdfToBitmap> converter, QString pdfFileName, QObject* uiContext)
    : FConverter(std::move(converter)), FPdfFileName(std::move(pdfFileName)), FUiContext(uiContext)
{
    // The converter's own listeners are remembered before they are replaced, for the destructor to
    // restore.
    FConverterProgress = FConverter->GetExecutionProgress();
    FConverterOutput = FConverter->GetStdOutputCaller();
    FConverterInput = FConverter->GetStdInputCaller();
    // The forwarding methods report to these two fields; the asynchronous executor overwrites them
    // with its own listeners just before the start.
    ExecutionProgress = FConverterProgress;
    StdOutputCaller = FConverterOutput;
    auto* progress = new TGSWExecutionProgressEventAdapter;
    // Called on the worker thread; DoExecutionProgress passes the report on to the context object.
    progress->Event = [this](int position, int total) { DoExecutionProgress(position, total); };
    FConverter->SetExecutionProgress(IPtr<IGSExecutionProgress>(progress));
    auto* output = new TGSWStdOutputCallEventAdapter;
    output->Event = [this](const QByteArray& text, int& length) { DoStdOutputCall(text, length); };
    FConverter->SetStdOutputCaller(IPtr<IGSStandardOutputCaller>(output));
    // The interruption flag of the thread is the stop signal, read each time the library asks for
    // input.
    FConverter->SetStdInputCaller(StopAwareInput([this] { return isInterruptionRequested(); }));
    PauseAfterEachPage(FConverter);
}

// The thread must have finished before this runs, because the converter calls these listeners
// during a run.
TGSWPdfToBitmapThread::~TGSWPdfToBitmapThread()
{
    // our listeners capture this thread
    FConverter->SetExecutionProgress(FConverterProgress);
    FConverter->SetStdOutputCaller(FConverterOutput);
    FConverter->SetStdInputCaller(FConverterInput);
}

// Converts on the worker thread and turns any outcome into a number, since an exception leaving
// run() would end the program.
void TGSWPdfToBitmapThread::run()
{
    int result = kWorkerExceptionCode;
    try {
        FConverter->Execute(FPdfFileName);
        result = FConverter->GetLastErrorCode();
    } catch (...) {
        // Ends the run; nothing goes further than the outcome.
        result = kWorkerExceptionCode;
    }
    // The value is set before the flag, because LastErrorCode reads it only once the flag is up.
    // Both are set before the completion report, so a listener called immediately can already ask
    // for the code.
    FReturnValue = result;
    FRunReturned = true;
    // A run that reached its end with code 0 still counts as not correct if a stop was requested
    // meanwhile.
    DoExecuteCompleted(result == 0 && !isInterruptionRequested());
}

void TGSWPdfToBitmapThread::DoExecutionProgress(int position, int total)
{
    if (!ExecutionProgress || !FUiContext)
        return;
    // The lambda holds its own reference to the listener and copies of the numbers, so it does not
    // depend on this thread object when it runs later.
    QMetaObject::invokeMethod(FUiContext.data(), [listener = ExecutionProgress, position, total] {
        listener->SetProgress(position, total);
    }, Qt::QueuedConnection);
}

void TGSWPdfToBitmapThread::DoStdOutputCall(const QByteArray& text, int& length)
{
    if (!StdOutputCaller || !FUiContext)
        return;
    // Text and length are copied into the queued call. A change the listener makes to the length
    // therefore does not reach the library, which sees the piece as fully consumed.
    QMetaObject::invokeMethod(FUiContext.data(), [listener = StdOutputCaller, text, length]() mutable {
        listener->Call(text, length);
    }, Qt::QueuedConnection);
}

void TGSWPdfToBitmapThread::DoExecuteCompleted(bool correct)
{
    if (!ExecutionCompleted)
        return;
    // The immediate kind calls the listener on the worker thread and needs no context object; such
    // a listener must not touch the user interface.
    if (ExecutionCompletedCallKind == ckImmediate) {
        ExecutionCompleted->Completed(correct);
        return;
    }
    if (!FUiContext)
        return;
    QMetaObject::invokeMethod(FUiContext.data(), [listener = ExecutionCompleted, correct] {
        listener->Completed(correct);
    }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- executors

TGSWPdfConverterAsyncExecutor::TGSWPdfConverterAsyncExecutor(IPtr<IGSWPdfToBitmap> converter, const QString& pdfFileName)
    : FConverter(std::move(converter)), FUiContext(new QObject)
{
    // Both listeners are read before the thread object is made, because its constructor replaces
    // them in the converter with its own adapters.
    FExecutionProgress = FConverter->GetExecutionProgress();
    FStdOutputCaller = FConverter->GetStdOutputCaller();
    FThread = new TGSWPdfToBitmapThread(FConverter, pdfFileName, FUiContext);
}

TGSWPdfConverterAsyncExecutor::~TGSWPdfConverterAsyncExecutor()
{
    // Blocks until the run has ended and does not ask it to stop; call Stop first to shorten the
    // wait. The thread is deleted only after that, which also restores the converter's listeners.
    if (FStarted)
        FThread->wait();
    delete FThread;
    delete FUiContext;  // drops reports still queued for it
}

// Starts the single run this executor allows; a second call returns false. True means that the run
// was started, not that it succeeded.
bool TGSWPdfConverterAsyncExecutor::Execute()
{
    if (FStarted)
        return false;
    // The listeners are copied at the start, so ones set on the executor later have no effect on
    // this run.
    FThread->StdOutputCaller = FStdOutputCaller;
    FThread->ExecutionProgress = FExecutionProgress;
    FThread->ExecutionCompleted = FExecutionCompleted;
    FThread->ExecutionCompletedCallKind = FExecutionCompletedCallKind;
    // Set before the thread starts, so a completion listener on the worker thread already finds
    // the error code available.
    FStarted = true;
    FThread->start();
    return true;
}

bool TGSWPdfConverterAsyncExecutor::Executing() const
{
    // A requested stop counts as no longer executing, although the thread goes on until the
    // library next asks for input.
    return FStarted && !FThread->isFinished() && !FThread->isInterruptionRequested();
}

void TGSWPdfConverterAsyncExecutor::Stop()
{
    // Sets a flag only; a request before the start or after the end is ignored.
    if (Executing())
        FThread->requestInterruption();
}

int TGSWPdfConverterAsyncExecutor::LastErrorCode() const
{
    // Gives 0 until the run has returned, so wait for completion before reading 0 as success.
    return FStarted && FThread->RunReturned() ? FThread->ReturnValue() : 0;
}

QString TGSWPdfConverterAsyncExecutor::LastErrorMessage() const
{
    // The converter writes its message on the worker thread, so it is not read before the run has
    // returned.
    return FStarted && FThread->RunReturned() ? FConverter->GetLastErrorMessage() : QString();
}

TGSWPdfConverterSyncExecutor::TGSWPdfConverterSyncExecutor(IPtr<IGSWPdfToBitmap> converter, const QString& pdfFileName)
    : FPdfConverter(std::move(converter)), FConverterInput(FPdfConverter->GetStdInputCaller()), FPdfFileName(pdfFileName)
{
    // Captures this executor, so the destructor has to put back the input listener saved in the
    // initializer list.
    FPdfConverter->SetStdInputCaller(StopAwareInput([this] { return FStopped.load(); }));
    PauseAfterEachPage(FPdfConverter);
}

TGSWPdfConverterSyncExecutor::~TGSWPdfConverterSyncExecutor()
{
    // our input listener captures this executor
    FPdfConverter->SetStdInputCaller(FConverterInput);
}

// Runs the conversion on the calling thread and returns its outcome. A stop gives false without an
// exception, while other exceptions reach the caller.
bool TGSWPdfConverterSyncExecutor::Execute()
{
    FExecuting = true;
    // Cleared at each start, so the executor can run again after a stop, and a stop asked before
    // Execute has no effect.
    FStopped = false;
    bool outcome = false;
    std::exception_ptr pending;
    try {
        FPdfConverter->Execute(FPdfFileName);
        outcome = FPdfConverter->GetLastErrorCode() == 0;
    } catch (const EAbort&) {
        outcome = false;
    } catch (...) {
        // Held back so that the completion listener hears of the failure first; the exception is
        // thrown again afterwards.
        pending = std::current_exception();
    }
    // Reset before the completion report, so a listener that asks no longer finds the executor
    // running.
    FExecuting = false;
    if (FExecutionCompleted)
        FExecutionCompleted->Completed(outcome);
    if (pending)
        std::rethrow_exception(pending);
    return outcome;
}

// ---------------------------------------------------------------- registration

void RegisterPrintprogReportsAttachmentsTypes()
{
    // The converters' constructors call this too, perhaps from several threads; call_once lets one
    // caller register while the others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEnumType<TGSArgEncoding>(QStringLiteral("TGSArgEncoding"), {"gsaeLocal", "gsaeUTF8", "gsaeUTF16LE"});
        RegisterEnumType<TGSCallKind>(QStringLiteral("TGSCallKind"), {"ckQueued", "ckImmediate"});
        const TypeInfo* params = RegisterEnumType<TGSExecuteParam>(
            QStringLiteral("TGSExecuteParam"), {"gsepSafer", "gsepBatch", "gsepNoPause", "gsepTTYPause"},
            QStringLiteral("TGSExecuteParams"));
        // Matched to TGSExecuteParam by index, so index 0 ties gsepSafer to SAFER.
        const char* paramTexts[] = {"SAFER", "BATCH", "NOPAUSE", "TTYPAUSE"};
        for (int i = 0; i < 4; ++i)
            AddEnumTypeAttribute(params, std::make_shared<SwitchIndexValueAttribute>(i, QString::fromLatin1(paramTexts[i])));
        const TypeInfo* formats = RegisterEnumType<TGSWBitmapFormat>(QStringLiteral("TGSWBitmapFormat"), {
            "bfBmpMono", "bfBmpGray", "bfBmp16", "bfBmp256", "bfBmp16m", "bfBmp32b", "bfJpeg",
            "bfPcxMono", "bfPcxGray", "bfPcx16", "bfPcx256", "bfPcx24b",
            "bfPng16m", "bfPng256", "bfPng16", "bfPngMono", "bfPngGray",
            "bfTiffGray", "bfTiff12nc", "bfTiff24nc", "bfTiff32nc"});
        // Matched by index to the format names above: bfJpeg and "jpeg" are both at 6, bfPng16m
        // and "png16m" both at 12. A new format needs an entry at the same place in both lists and
        // a higher loop bound.
        const char* devices[] = {"bmpmono", "bmpgray", "bmp16", "bmp256", "bmp16m", "bmp32b", "jpeg",
                                 "pcxmono", "pcxgray", "pcx16", "pcx256", "pcx24b",
                                 "png16m", "png256", "png16", "pngmono", "pnggray",
                                 "tiffgray", "tiff12nc", "tiff24nc", "tiff32nc"};
        for (int i = 0; i < 21; ++i)
            AddEnumTypeAttribute(formats, std::make_shared<SwitchIndexValueAttribute>(i, QString::fromLatin1(devices[i])));
        // Antialiasing has no switch texts, so its templates never give a switch.
        RegisterEnumType<TGSAntialiasingOption>(QStringLiteral("TGSAntialiasingOption"), {"aoDefault", "ao1", "ao2", "ao4"});

        // Each Attr belongs to the property registered just before it, and its %s is where the
        // property's value goes.
        ClassRegistrar<TGSExecutorBase>(false)
            .Property<TGSExecuteParams>(QStringLiteral("ExecuteParams"), &TGSExecutorBase::GetExecuteParams, &TGSExecutorBase::SetExecuteParams)
            .Attr<SwitchAttribute>(QStringLiteral("d%s"));
        using B = TGSWPdfToBitmapConverter;
        // Properties without a switch template are published but give no switch. DestFileTempl is
        // one of them, since DestFileTemplFinal passes the completed name.
        ClassRegistrar<B>(false)
            .Property<TGSAntialiasingOption>(QStringLiteral("AlphaBitsGraphic"), &B::GetAlphaBitsGraphic, &B::SetAlphaBitsGraphic)
            .Attr<SwitchAttribute>(QStringLiteral("dGraphicsAlphaBits=%s"))
            .Property<TGSAntialiasingOption>(QStringLiteral("AlphaBitsText"), &B::GetAlphaBitsText, &B::SetAlphaBitsText)
            .Attr<SwitchAttribute>(QStringLiteral("dTextAlphaBits=%s"))
            .Property<QString>(QStringLiteral("DestFileTemplFinal"), &B::DestFileTemplFinal)
            .Attr<SwitchAttribute>(QStringLiteral("-sOutputFile=%s"))
            .Property<QString>(QStringLiteral("ResolutionSwitch"), &B::ResolutionSwitch)
            .Attr<SwitchAttribute>(QStringLiteral("r%s"))
            .Property<QString>(QStringLiteral("DestFileTempl"), &B::GetDestFileTempl, &B::SetDestFileTempl)
            .Property<int32_t>(QStringLiteral("ResolutionX"), &B::GetResolutionX, &B::SetResolutionX)
            .Property<int32_t>(QStringLiteral("ResolutionY"), &B::GetResolutionY, &B::SetResolutionY)
            .Property<int32_t>(QStringLiteral("LastErrorCode"), &B::GetLastErrorCode)
            .Property<QString>(QStringLiteral("LastErrorMessage"), &B::GetLastErrorMessage);
        // The format is published as a field rather than a property, and its device name from the
        // table above fills the template: bfPngGray gives sDEVICE=pnggray.
        FieldRegistrar<B>().Field(QStringLiteral("FFormat"), &B::FFormat).Attr<SwitchAttribute>(QStringLiteral("sDEVICE=%s"));
        using J = TGSWPdfToJpegConverter;
        // Adds only the quality switch, which concerns the JPEG converter alone.
        ClassRegistrar<J>(false)
            .Property<int32_t>(QStringLiteral("QualityLevel"), &J::GetQualityLevel, &J::SetQualityLevel)
            .Attr<SwitchAttribute>(QStringLiteral("-dJPEGQ=%s"));
    });
}
