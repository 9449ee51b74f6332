/*
 * Defines how a conversion talks to the interpreter library. The owner of a TGSInstance sets the
 * stream listeners, then calls CreateInstance, InitWithArgs and one of the run methods, and ends
 * with ExitInstance and DeleteInstance. While the library runs, it calls the static hooks, which
 * pass the text on to the listener interfaces; TGSStdOutToProgress turns output into progress
 * calls, and the event adapters turn interface calls into std::function calls. IGSWExecutor stands
 * above this as the interface through which a run is started, watched and stopped.
 */
#pragma once
// One interpreter instance and what surrounds it: stream listeners, the
// progress parser over the interpreter's page messages, the event adapters,
// the executor interface and the base of every executor.
//
// Ownership: every class here is reference-counted and held through IPtr;
// a TGSInstance serves one interpreter lifetime and is not used again after
// DeleteInstance.

#include "platform/rtti/Interfaces.h"
#include "printprog/reports/attachments/gsw.api.h"
#include <QByteArray>
#include <exception>
#include <functional>
#include <vector>

// The numeric value is handed to the library as its encoding number, so the order must stay: 0
// local, 1 UTF-8, 2 UTF-16LE.
enum TGSArgEncoding { gsaeLocal, gsaeUTF8, gsaeUTF16LE };
// Says where the completion report of an asynchronous run is made: ckImmediate calls the listener
// directly on the worker thread, ckQueued posts the call to the executor's context object.
enum TGSCallKind { ckQueued, ckImmediate };
// The order matches the table of switch texts filled in RegisterPrintprogReportsAttachmentsTypes,
// which goes by index; a new value needs its text at the same place there.
enum TGSExecuteParam { gsepSafer, gsepBatch, gsepNoPause, gsepTTYPause };
using TGSExecuteParams = TSet<TGSExecuteParam>;

// Receives the text the interpreter writes to its output or error stream. The length left in
// ALength becomes the hook's answer to the library, so a listener that does not care should leave
// it alone.
struct IGSStandardOutputCaller : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSStandardOutputCaller)
    // A piece of output; the listener may change the length it reports back.
    virtual void Call(const QByteArray& AText, int& ALength) = 0;
};

// Supplies the interpreter's input. Throwing from Call is the way to end a run from here: the hook
// keeps the exception and refuses the request.
struct IGSStandardInputCaller : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSStandardInputCaller)
    // Asked for input: answers a text and its length (0 = end of input).
    virtual void Call(QByteArray& AText, int& ALength) = 0;
};

// Receives page positions. ATotal is 0 as long as the interpreter has not announced its page
// range.
struct IGSExecutionProgress : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSExecutionProgress)
    virtual void SetProgress(int APosition, int ATotal) = 0;
};

// Told once a run has ended; ACorrect is false after an error and also after a run that was
// stopped.
struct IGSExecutionCompleted : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSExecutionCompleted)
    virtual void Completed(bool ACorrect) = 0;
};

// The operations on one interpreter instance. Those that return int give 0 for success,
// gsErrorNoEntryPoint when the loaded library lacks the function, and otherwise the library's own
// code.
struct IGSInstance : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSInstance)
    virtual int CreateInstance(TGSArgEncoding AEncoding) = 0;
    virtual void DeleteInstance() = 0;
    // Belongs before DeleteInstance, which drops the handle this call needs.
    virtual int ExitInstance() = 0;
    virtual TGSArgEncoding GetArgEncoding() const = 0;
    virtual IPtr<IGSStandardInputCaller> GetStdInputCall() const = 0;
    virtual IPtr<IGSStandardOutputCaller> GetStdOutputCall() const = 0;
    virtual IPtr<IGSStandardOutputCaller> GetStdErrorCall() const = 0;
    virtual int InitWithArgs(const QStringList& AArgs) = 0;
    // The library's raw handle, null before CreateInstance succeeds and after DeleteInstance.
    virtual void* Instance() const = 0;
    virtual int RunFile(const QString& AFileName, int AUserErrors, int& AExitCode) = 0;
    virtual int RunString(const QByteArray& AText, int AUserErrors, int& AExitCode) = 0;
    // Begin, Continue and End form one sequence: Begin opens it, Continue is called for each piece
    // of text, and End closes it.
    virtual int RunStringBegin(int AUserErrors, int& AExitCode) = 0;
    virtual int RunStringContinue(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode) = 0;
    virtual int RunStringEnd(int AUserErrors, int& AExitCode) = 0;
    virtual int RunStringWithLength(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode) = 0;
    virtual int SetDisplayCallback(TDisplayCallback ACallback) = 0;
    virtual int SetPoll(TPollFunction APoll) = 0;
    virtual void SetStdInputCall(IPtr<IGSStandardInputCaller> ACaller) = 0;
    // Replaces the stream functions directly. CreateInstance uses this to install the class's own
    // hooks, so calling it with other functions cuts off the listeners.
    virtual int SetStdIO(TGSStdInFunc AIn, TGSStdOutFunc AOut, TGSStdOutFunc AErr) = 0;
    virtual void SetStdOutputCall(IPtr<IGSStandardOutputCaller> ACaller) = 0;
    virtual void SetStdErrorCall(IPtr<IGSStandardOutputCaller> ACaller) = 0;
};

class TGSInstance : public TInterfacedObject, public IGSInstance {
    HB_CLASS(TGSInstance, TInterfacedObject)
public:
    // Exits and deletes an instance that is still alive, so an early return in the owner does not
    // leak it.
    ~TGSInstance() override;
    int CreateInstance(TGSArgEncoding AEncoding) override;
    void DeleteInstance() override;
    int ExitInstance() override;
    TGSArgEncoding GetArgEncoding() const override { return FArgEncoding; }
    TGSArgEncoding ArgEncoding() const { return FArgEncoding; }
    IPtr<IGSStandardInputCaller> GetStdInputCall() const override { return FStdInputCall; }
    IPtr<IGSStandardOutputCaller> GetStdOutputCall() const override { return FStdOutputCall; }
    IPtr<IGSStandardOutputCaller> GetStdErrorCall() const override { return FStdErrorCall; }
    // The library receives a program-name placeholder first, then the texts in UTF-8.
    int InitWithArgs(const QStringList& AArgs) override;
    void* Instance() const override { return FInstance; }
    int RunFile(const QString& AFileName, int AUserErrors, int& AExitCode) override;
    int RunString(const QByteArray& AText, int AUserErrors, int& AExitCode) override;
    int RunStringBegin(int AUserErrors, int& AExitCode) override;
    int RunStringContinue(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode) override;
    int RunStringEnd(int AUserErrors, int& AExitCode) override;
    int RunStringWithLength(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode) override;
    int SetDisplayCallback(TDisplayCallback ACallback) override;
    int SetPoll(TPollFunction APoll) override;
    // Set this before CreateInstance, which installs the hooks only when at least one of the three
    // listeners is present.
    void SetStdInputCall(IPtr<IGSStandardInputCaller> ACaller) override { FStdInputCall = std::move(ACaller); }
    int SetStdIO(TGSStdInFunc AIn, TGSStdOutFunc AOut, TGSStdOutFunc AErr) override;
    void SetStdOutputCall(IPtr<IGSStandardOutputCaller> ACaller) override { FStdOutputCall = std::move(ACaller); }
    void SetStdErrorCall(IPtr<IGSStandardOutputCaller> ACaller) override { FStdErrorCall = std::move(ACaller); }

    // The code of the last stored operation. A failing ExitInstance does not show here, only in
    // its own return value.
    int LastErrorCode() const { return FLastErrorCode; }
    // An exception a listener raised inside a hook: it cannot cross the
    // library, so the hook keeps it, and from then on every hook refuses
    // (which is what ends the library's run); the caller takes it afterwards.
    std::exception_ptr TakeListenerException() { return std::exchange(FListenerException, nullptr); }

    // Static, because the library takes plain C function pointers; the caller handle carries the
    // object. A null handle is answered with 0.
    static int StdInHook(void* callerHandle, char* buf, int len);
    static int StdOutHook(void* callerHandle, const char* str, int len);
    static int StdErrHook(void* callerHandle, const char* str, int len);

private:
    // Records a code and hands it back, so that a call, its bookkeeping and the return fit in one
    // statement.
    int Store(int code) { return FLastErrorCode = code; }
    // The shared body of the output and error hooks, which differ only in the listener they pass.
    int OutHook(const IPtr<IGSStandardOutputCaller>& caller, const char* str, int len);

    TGSArgEncoding FArgEncoding = gsaeLocal;
    // Owned by this object; null means that no interpreter instance exists.
    void* FInstance = nullptr;
    int32_t FLastErrorCode = 0;
    IPtr<IGSStandardOutputCaller> FStdErrorCall;
    IPtr<IGSStandardInputCaller> FStdInputCall;
    IPtr<IGSStandardOutputCaller> FStdOutputCall;
    // The first exception a listener raised. While it is set the hooks return -1, and
    // TakeListenerException clears it.
    std::exception_ptr FListenerException;
};

// Hands the same text and length to every member in list order.
class TGSInstanceIOGroup : public TInterfacedObject, public IGSStandardOutputCaller {
    HB_CLASS(TGSInstanceIOGroup, TInterfacedObject)
public:
    explicit TGSInstanceIOGroup(std::vector<IPtr<IGSStandardOutputCaller>> callers = {}) : FCallers(std::move(callers)) {}
    // Listeners are called in the order they were added, and the group shares ownership of them.
    void Add(IPtr<IGSStandardOutputCaller> caller) { FCallers.push_back(std::move(caller)); }
    void Clear() { FCallers.clear(); }
    void Call(const QByteArray& AText, int& ALength) override;

private:
    std::vector<IPtr<IGSStandardOutputCaller>> FCallers;
};

// Turns the interpreter's page messages ("Processing pages 1 through 3.",
// "Page 2") into progress reports.
class TGSStdOutToProgress : public TInterfacedObject, public IGSStandardOutputCaller {
    HB_CLASS(TGSStdOutToProgress, TInterfacedObject)
public:
    explicit TGSStdOutToProgress(IPtr<IGSExecutionProgress> progress) : FProgress(std::move(progress)) {}
    void Call(const QByteArray& AText, int& ALength) override;

private:
    // May be null; the messages are then still parsed but reported to nobody.
    IPtr<IGSExecutionProgress> FProgress;
    // The page count from the last "Processing pages" message, kept between pieces because "Page
    // 2" does not carry it.
    int FLastTotal = 0;
};

// Event adapters: each calls its Event only when one is assigned.
class TGSWExecutionProgressEventAdapter : public TInterfacedObject, public IGSExecutionProgress {
    HB_CLASS(TGSWExecutionProgressEventAdapter, TInterfacedObject)
public:
    // Runs on whichever thread calls SetProgress, which is the worker thread in an asynchronous
    // conversion.
    std::function<void(int APosition, int ATotal)> Event;
    void SetProgress(int APosition, int ATotal) override
    {
        if (Event) Event(APosition, ATotal);
    }
};

class TGSWStdOutputCallEventAdapter : public TInterfacedObject, public IGSStandardOutputCaller {
    HB_CLASS(TGSWStdOutputCallEventAdapter, TInterfacedObject)
public:
    // Gets the length by reference, so the function can change what is reported back to the
    // library.
    std::function<void(const QByteArray& AText, int& ALength)> Event;
    void Call(const QByteArray& AText, int& ALength) override
    {
        if (Event) Event(AText, ALength);
    }
};

class TGSWStdInputCallEventAdapter : public TInterfacedObject, public IGSStandardInputCaller {
    HB_CLASS(TGSWStdInputCallEventAdapter, TInterfacedObject)
public:
    // Without a function the text and length stay as the caller passed them. StdInHook passes an
    // empty text and 0, so an unassigned adapter means end of input.
    std::function<void(QByteArray& AText, int& ALength)> Event;
    void Call(QByteArray& AText, int& ALength) override
    {
        if (Event) Event(AText, ALength);
    }
};

// One conversion run.
struct IGSWExecutor : public virtual IInterface {
    HB_INTERFACE_NAMED(IGSWExecutor)
    virtual bool Execute() = 0;
    // False before the start and after the end of a run. The asynchronous executor also answers
    // false once a stop has been requested, though its thread may still be busy with a page.
    virtual bool Executing() const = 0;
    virtual IPtr<IGSExecutionProgress> GetExecutionProgress() const = 0;
    virtual IPtr<IGSExecutionCompleted> GetExecutionCompleted() const = 0;
    virtual TGSCallKind GetExecutionCompletedCallKind() const = 0;
    virtual IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const = 0;
    // Also 0 while an asynchronous run is still going, so 0 alone does not prove success.
    virtual int LastErrorCode() const = 0;
    virtual QString LastErrorMessage() const = 0;
    virtual void SetExecutionProgress(IPtr<IGSExecutionProgress> AValue) = 0;
    virtual void SetExecutionCompleted(IPtr<IGSExecutionCompleted> AValue) = 0;
    virtual void SetExecutionCompletedCallKind(TGSCallKind AValue) = 0;
    virtual void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) = 0;
    // Only asks for the end and does not wait for it; the run notices at its next request for
    // input, which comes after a page.
    virtual void Stop() = 0;
};

// The base of every executor: its parameters carry the switch template "d%s".
class TGSExecutorBase : public TInterfacedObject {
    HB_CLASS(TGSExecutorBase, TInterfacedObject)
public:
    TGSExecutorBase();
    TGSExecuteParams GetExecuteParams() const { return FExecuteParams; }
    // Replaces the whole set. To change a single flag, read the set, alter it and write it back,
    // as PauseAfterEachPage does.
    void SetExecuteParams(TGSExecuteParams AValue) { FExecuteParams = AValue; }
    IPtr<IGSStandardOutputCaller> GetStdErrorCaller() const { return FStdErrorCaller; }
    void SetStdErrorCaller(IPtr<IGSStandardOutputCaller> AValue) { FStdErrorCaller = std::move(AValue); }
    IPtr<IGSStandardInputCaller> GetStdInputCaller() const { return FStdInputCaller; }
    void SetStdInputCaller(IPtr<IGSStandardInputCaller> AValue) { FStdInputCaller = std::move(AValue); }
    IPtr<IGSStandardOutputCaller> GetStdOutputCaller() const { return FStdOutputCaller; }
    void SetStdOutputCaller(IPtr<IGSStandardOutputCaller> AValue) { FStdOutputCaller = std::move(AValue); }

protected:
    // Published as the property ExecuteParams, from which the switches are built: gsepSafer has
    // the text SAFER, which the template turns into dSAFER.
    TGSExecuteParams FExecuteParams;
    IPtr<IGSStandardOutputCaller> FStdErrorCaller;
    IPtr<IGSStandardInputCaller> FStdInputCaller;
    IPtr<IGSStandardOutputCaller> FStdOutputCaller;
};
