/*
 * A caller sets resolution, output template and listeners on a converter, then either calls its
 * Execute or asks CreateExecutor for an object that runs it. The common settings sit in the
 * converter base class, and the PNG and JPEG classes add a format or a quality on top. Both
 * executors answer to IGSWExecutor but keep state differently: the synchronous one forwards
 * progress, output and error calls to the converter, while the worker-thread one holds listeners
 * of its own beside a thread object that has another set. Few members are atomic and no lock is
 * declared here, so settings belong before the start of a run.
 */
#pragma once
// PDF to one image file per page through the interpreter layer: PNG and JPEG
// converters that declare their switches on members, and two executors that
// run a converter on the calling thread or on a worker thread of its own.
//
// Ownership: converters and executors are reference-counted (IPtr). An
// executor keeps its converter; one converter serves one executor. The
// worker-thread executor owns its thread and, when released, waits for it.

#include "printprog/reports/attachments/gsw.common.h"
#include <QPointer>
#include <QThread>
#include <atomic>

// The order matters: IsPngFormat tests a range, so the PNG values must stay next to each other,
// from bfPng16m (12) to bfPngGray (16). Switch texts are looked up by ordinal too, so a value
// inserted in the middle shifts the ones behind it.
enum TGSWBitmapFormat {
    bfBmpMono, bfBmpGray, bfBmp16, bfBmp256, bfBmp16m, bfBmp32b, bfJpeg,
    bfPcxMono, bfPcxGray, bfPcx16, bfPcx256, bfPcx24b,
    bfPng16m, bfPng256, bfPng16, bfPngMono, bfPngGray,
    bfTiffGray, bfTiff12nc, bfTiff24nc, bfTiff32nc
};
// The PNG devices, bfPng16m to bfPngGray.
using TGSPngFormat = TGSWBitmapFormat;
// TGSPngFormat is only another name for the full enumeration, so the compiler accepts bfJpeg where
// a PNG format is wanted. This test catches that at run time: bfJpeg (6) fails, bfPng256 (13)
// passes.
constexpr bool IsPngFormat(TGSWBitmapFormat f) { return f >= bfPng16m && f <= bfPngGray; }
using TGSWJpegQuality = int;  // 0 to 100
// The ordinals run from 0 to 3, so ao4 has the value 3. Casting to int does not give the number in
// the name.
enum TGSAntialiasingOption { aoDefault, ao1, ao2, ao4 };

// The interfaces are inherited virtually so that a PNG or JPEG converter, which reaches this one
// both through its base class and through its own interface, contains it once. The base class's
// overrides then serve both routes.
struct IGSWPdfToBitmap : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSWPdfToBitmap)
    virtual IPtr<IGSWPdfToBitmap> BasicConverter() = 0;
    virtual IPtr<IGSWExecutor> CreateExecutor(const QString& APdfFileName, bool AAsync) = 0;
    virtual bool Execute(const QString& APdfFileName) = 0;
    virtual TGSAntialiasingOption GetAlphaBitsGraphic() const = 0;
    virtual TGSAntialiasingOption GetAlphaBitsText() const = 0;
    virtual QString GetDestFileTempl() const = 0;
    virtual TGSExecuteParams GetExecuteParams() const = 0;
    virtual IPtr<IGSExecutionProgress> GetExecutionProgress() const = 0;
    virtual int GetLastErrorCode() const = 0;
    virtual QString GetLastErrorMessage() const = 0;
    virtual int GetResolutionX() const = 0;
    virtual int GetResolutionY() const = 0;
    virtual IPtr<IGSStandardInputCaller> GetStdInputCaller() const = 0;
    virtual IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const = 0;
    virtual void SetAlphaBitsGraphic(TGSAntialiasingOption AValue) = 0;
    virtual void SetAlphaBitsText(TGSAntialiasingOption AValue) = 0;
    virtual void SetDestFileTempl(const QString& AValue) = 0;
    virtual void SetExecuteParams(TGSExecuteParams AValue) = 0;
    virtual void SetExecutionProgress(IPtr<IGSExecutionProgress> AValue) = 0;
    virtual void SetResolutionX(int AValue) = 0;
    virtual void SetResolutionY(int AValue) = 0;
    virtual void SetStdInputCaller(IPtr<IGSStandardInputCaller> AValue) = 0;
    virtual void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) = 0;
};

// The virtual base is needed here as well. With a plain one the PNG converter would hold a second
// IGSWPdfToBitmap whose methods nobody implements.
struct IGSWPdfToPng : public virtual IGSWPdfToBitmap {
    HB_INTERFACE_NAMED(IGSWPdfToPng)
    virtual TGSPngFormat GetFormat() const = 0;
    virtual void SetFormat(TGSPngFormat AValue) = 0;
};

struct IGSWPdfToJpeg : public virtual IGSWPdfToBitmap {
    HB_INTERFACE_NAMED(IGSWPdfToJpeg)
    virtual TGSWJpegQuality GetQualityLevel() const = 0;
    virtual void SetQualityLevel(TGSWJpegQuality AValue) = 0;
};

class TGSWPdfToBitmapConverter : public TGSExecutorBase, public virtual IGSWPdfToBitmap {
    HB_CLASS(TGSWPdfToBitmapConverter, TGSExecutorBase)
public:
    // Hands out a further counted reference to this same object, not a copy, so changes made
    // through it show up here.
    IPtr<IGSWPdfToBitmap> BasicConverter() override { return IPtr<IGSWPdfToBitmap>(this); }
    IPtr<IGSWExecutor> CreateExecutor(const QString& APdfFileName, bool AAsync) override;
    // The whole conversion on the calling thread; true on success. An
    // exception a listener raised during the run is passed on afterwards.
    bool Execute(const QString& APdfFileName) override;
    TGSAntialiasingOption GetAlphaBitsGraphic() const override { return FAlphaBitsGraphic; }
    TGSAntialiasingOption GetAlphaBitsText() const override { return FAlphaBitsText; }
    QString GetDestFileTempl() const override { return FDestFileTempl; }
    // FExecuteParams and the two standard input and output callers are inherited; the other
    // settings are declared further down in this class.
    TGSExecuteParams GetExecuteParams() const override { return FExecuteParams; }
    IPtr<IGSExecutionProgress> GetExecutionProgress() const override { return FExecuteProgress; }
    int GetLastErrorCode() const override { return FLastErrorCode; }
    QString GetLastErrorMessage() const override { return FLastErrorMessage; }
    int GetResolutionX() const override { return FResolutionX; }
    int GetResolutionY() const override { return FResolutionY; }
    IPtr<IGSStandardInputCaller> GetStdInputCaller() const override { return FStdInputCaller; }
    IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const override { return FStdOutputCaller; }
    void SetAlphaBitsGraphic(TGSAntialiasingOption AValue) override { FAlphaBitsGraphic = AValue; }
    void SetAlphaBitsText(TGSAntialiasingOption AValue) override { FAlphaBitsText = AValue; }
    void SetDestFileTempl(const QString& AValue) override { FDestFileTempl = AValue; }
    void SetExecuteParams(TGSExecuteParams AValue) override { FExecuteParams = AValue; }
    void SetExecutionProgress(IPtr<IGSExecutionProgress> AValue) override { FExecuteProgress = std::move(AValue); }
    void SetResolutionX(int AValue) override { FResolutionX = AValue; }
    void SetResolutionY(int AValue) override { FResolutionY = AValue; }
    void SetStdInputCaller(IPtr<IGSStandardInputCaller> AValue) override { FStdInputCaller = std::move(AValue); }
    void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) override { FStdOutputCaller = std::move(AValue); }

    // "r%s": "150" or "150x150".
    QString ResolutionSwitch() const;
    // The output template with the default extension settled and every "%"
    // but the final page-number field doubled, so the library reads the
    // folder literally.
    QString DestFileTemplFinal() const;
    // Reads the same field that TGSWPdfToPngConverter::SetFormat writes, so it follows a later
    // change of the PNG format.
    TGSWBitmapFormat Format() const { return FFormat; }

protected:
    // Protected, so a converter is made through a subclass, which supplies the format and the
    // default extension that belong together.
    TGSWPdfToBitmapConverter(TGSWBitmapFormat format, QString defaultExt);

    TGSAntialiasingOption FAlphaBitsGraphic = aoDefault;
    TGSAntialiasingOption FAlphaBitsText = aoDefault;
    QString FDestFileTempl;
    IPtr<IGSExecutionProgress> FExecuteProgress;
    int FLastErrorCode = 0;
    QString FLastErrorMessage;
    int FResolutionX = 300;
    // Starts at 0, unlike the horizontal value, so a vertical resolution nobody has set can be
    // told from a real one.
    int FResolutionY = 0;
    QString FDefaultExt;
    TGSWBitmapFormat FFormat;

    // The registration function needs to name protected fields: FieldRegistrar::Field takes a
    // pointer to the member, which cannot be formed from outside without this.
    friend void RegisterPrintprogReportsAttachmentsTypes();
};

class TGSWPdfToPngConverter : public TGSWPdfToBitmapConverter, public IGSWPdfToPng {
    HB_CLASS(TGSWPdfToPngConverter, TGSWPdfToBitmapConverter)
public:
    // A format outside bfPng16m..bfPngGray is taken as bfPng16m.
    explicit TGSWPdfToPngConverter(TGSPngFormat AFormat = bfPng16m);
    TGSPngFormat GetFormat() const override { return FFormat; }
    // An unsuitable value is replaced without an error. Passing bfTiffGray (17) stores bfPng16m,
    // and GetFormat then returns that and not what was passed.
    void SetFormat(TGSPngFormat AValue) override { FFormat = IsPngFormat(AValue) ? AValue : bfPng16m; }
};

class TGSWPdfToJpegConverter : public TGSWPdfToBitmapConverter, public IGSWPdfToJpeg {
    HB_CLASS(TGSWPdfToJpegConverter, TGSWPdfToBitmapConverter)
public:
    TGSWPdfToJpegConverter();
    TGSWJpegQuality GetQualityLevel() const override { return FQualityLevel; }
    // Out-of-range values are moved to the nearer limit: 120 is stored as 100 and -5 as 0.
    void SetQualityLevel(TGSWJpegQuality AValue) override { FQualityLevel = std::clamp(AValue, 0, 100); }

private:
    // The member starts at the lowest quality of the range, so callers that care should set it, as
    // gsconv does.
    TGSWJpegQuality FQualityLevel = 0;
};

// The worker of TGSWPdfConverterAsyncExecutor. Reports reach the thread that
// created the executor as queued calls; a receiver that is gone is skipped.
class TGSWPdfToBitmapThread : public QThread {
public:
    TGSWPdfToBitmapThread(IPtr<IGSWPdfToBitmap> converter, QString pdfFileName, QObject* uiContext);
    // Gives the converter back the listeners it had: it outlives the thread.
    ~TGSWPdfToBitmapThread() override;
    // These public members have no lock. Assign them before start(), since afterwards the worker
    // may read them at the same time.
    IPtr<IGSExecutionProgress> ExecutionProgress;
    IPtr<IGSExecutionCompleted> ExecutionCompleted;
    TGSCallKind ExecutionCompletedCallKind = ckQueued;
    IPtr<IGSStandardOutputCaller> StdOutputCaller;
    QString PdfFileName() const { return FPdfFileName; }
    // True once the converter's run has returned (its code and message are final).
    bool RunReturned() const { return FRunReturned.load(); }
    int ReturnValue() const { return FReturnValue.load(); }

protected:
    // Runs on the new thread, while the QThread object itself keeps belonging to the thread that
    // created it.
    void run() override;

private:
    void DoExecutionProgress(int position, int total);
    void DoStdOutputCall(const QByteArray& text, int& length);
    // Both arguments are references the callee can change: text to hand input back, length to say
    // how much of it there is.
    void DoStdInputCall(QByteArray& text, int& length);
    void DoExecuteCompleted(bool correct);

    // The thread's own reference keeps the converter alive for as long as the thread object
    // exists.
    IPtr<IGSWPdfToBitmap> FConverter;
    // This and the next two fields hold the listeners found on the converter, which the destructor
    // needs in order to put them back.
    IPtr<IGSExecutionProgress> FConverterProgress;
    IPtr<IGSStandardOutputCaller> FConverterOutput;
    IPtr<IGSStandardInputCaller> FConverterInput;
    QString FPdfFileName;
    // A QPointer turns null when its object is destroyed, which is how a missing receiver can be
    // recognised.
    QPointer<QObject> FUiContext;
    std::atomic<bool> FRunReturned{false};
    std::atomic<int> FReturnValue{0};
};

class TGSWPdfConverterAsyncExecutor : public TInterfacedObject, public IGSWExecutor {
    HB_CLASS(TGSWPdfConverterAsyncExecutor, TInterfacedObject)
public:
    TGSWPdfConverterAsyncExecutor(IPtr<IGSWPdfToBitmap> converter, const QString& pdfFileName);
    // Waits for a started worker to finish.
    ~TGSWPdfConverterAsyncExecutor() override;
    bool Execute() override;
    bool Executing() const override;
    IPtr<IGSExecutionProgress> GetExecutionProgress() const override { return FExecutionProgress; }
    IPtr<IGSExecutionCompleted> GetExecutionCompleted() const override { return FExecutionCompleted; }
    TGSCallKind GetExecutionCompletedCallKind() const override { return FExecutionCompletedCallKind; }
    IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const override { return FStdOutputCaller; }
    int LastErrorCode() const override;
    QString LastErrorMessage() const override;
    // Stores the listener in this executor and leaves the converter untouched, unlike the same
    // setter of the synchronous executor.
    void SetExecutionProgress(IPtr<IGSExecutionProgress> AValue) override { FExecutionProgress = std::move(AValue); }
    void SetExecutionCompleted(IPtr<IGSExecutionCompleted> AValue) override { FExecutionCompleted = std::move(AValue); }
    void SetExecutionCompletedCallKind(TGSCallKind AValue) override { FExecutionCompletedCallKind = AValue; }
    void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) override { FStdOutputCaller = std::move(AValue); }
    void Stop() override;

private:
    IPtr<IGSWPdfToBitmap> FConverter;
    IPtr<IGSExecutionProgress> FExecutionProgress;
    IPtr<IGSExecutionCompleted> FExecutionCompleted;
    TGSCallKind FExecutionCompletedCallKind = ckQueued;
    IPtr<IGSStandardOutputCaller> FStdOutputCaller;
    QObject* FUiContext;  // owned; lives in the creating thread, receives the queued reports
    // Qt does not allow a QThread to be destroyed while it is running, so the destructor has to
    // wait before it deletes this.
    TGSWPdfToBitmapThread* FThread;  // owned
    // Remembers that a start took place, which QThread::isRunning() cannot tell, being false both
    // before the start and after the end.
    bool FStarted = false;
};

class TGSWPdfConverterSyncExecutor : public TInterfacedObject, public IGSWExecutor {
    HB_CLASS(TGSWPdfConverterSyncExecutor, TInterfacedObject)
public:
    TGSWPdfConverterSyncExecutor(IPtr<IGSWPdfToBitmap> converter, const QString& pdfFileName);
    // Gives the converter back its input listener: it outlives the executor.
    ~TGSWPdfConverterSyncExecutor() override;
    bool Execute() override;
    // Execute occupies its calling thread, so on that thread true can be seen only from code
    // called during the run, such as a listener.
    bool Executing() const override { return FExecuting; }
    IPtr<IGSExecutionProgress> GetExecutionProgress() const override { return FPdfConverter->GetExecutionProgress(); }
    IPtr<IGSExecutionCompleted> GetExecutionCompleted() const override { return FExecutionCompleted; }
    TGSCallKind GetExecutionCompletedCallKind() const override { return FExecutionCompletedCallKind; }
    IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const override { return FPdfConverter->GetStdOutputCaller(); }
    int LastErrorCode() const override { return FPdfConverter->GetLastErrorCode(); }
    QString LastErrorMessage() const override { return FPdfConverter->GetLastErrorMessage(); }
    // The listener lands on the converter itself, so everyone else using that converter sees it
    // too.
    void SetExecutionProgress(IPtr<IGSExecutionProgress> AValue) override { FPdfConverter->SetExecutionProgress(std::move(AValue)); }
    void SetExecutionCompleted(IPtr<IGSExecutionCompleted> AValue) override { FExecutionCompleted = std::move(AValue); }
    void SetExecutionCompletedCallKind(TGSCallKind AValue) override { FExecutionCompletedCallKind = AValue; }
    void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) override { FPdfConverter->SetStdOutputCaller(std::move(AValue)); }
    // Only raises a flag and returns at once; nothing is interrupted at this point. The flag is
    // atomic, so the call may come from a listener or from another thread.
    void Stop() override { FStopped = true; }
    QString PdfFileName() const { return FPdfFileName; }

private:
    bool FExecuting = false;
    IPtr<IGSExecutionCompleted> FExecutionCompleted;
    TGSCallKind FExecutionCompletedCallKind = ckQueued;
    IPtr<IGSWPdfToBitmap> FPdfConverter;
    // Holds the input listener the converter had, for the destructor to give back.
    IPtr<IGSStandardInputCaller> FConverterInput;
    QString FPdfFileName;
    std::atomic<bool> FStopped{false};
};
