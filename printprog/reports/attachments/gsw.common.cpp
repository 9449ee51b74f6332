/*
 * Drives one interpreter instance through the shared entry-point table and routes the library's
 * stream callbacks to listener objects. CreateInstance passes the object itself as the caller
 * handle, and the static hooks cast that handle back to find the listeners. Result codes go
 * through Store into FLastErrorCode, apart from that of ExitInstance. A listener's exception is
 * kept in the instance and turned into a refusal, since it must not unwind through the library's C
 * code. The page-message parser is one such output listener.
 */
#include "printprog/reports/attachments/gsw.common.h"

#include <QRegularExpression>
#include <cstring>
#include <vector>

namespace {
TGSEntryPoints& Api() { return TGhostScriptApi::EntryPoints(); }
}

TGSInstance::~TGSInstance()
{
    // A library instance never outlives its object.
    if (FInstance) {
        // this class's own steps: no virtual call from the destructor
        TGSInstance::ExitInstance();
        TGSInstance::DeleteInstance();
    }
}

int TGSInstance::CreateInstance(TGSArgEncoding AEncoding)
{
    // A second call on a live instance succeeds without doing anything, so the encoding of the
    // first call stays.
    if (FInstance)
        return 0;
    if (!Api().gsapi_new_instance)
        return Store(gsErrorNoEntryPoint);
    // The object's address becomes the caller handle that the hooks receive, so the object must
    // stay in place while the instance lives.
    if (Store(Api().gsapi_new_instance(&FInstance, this)) != 0) {
        FInstance = nullptr;
        return FLastErrorCode;
    }
    FArgEncoding = AEncoding;
    // When this step fails the instance already exists, and the caller still has to exit and
    // delete it.
    if (Store(Api().gsapi_set_arg_encoding ? Api().gsapi_set_arg_encoding(FInstance, int(AEncoding)) : gsErrorNoEntryPoint) != 0)
        return FLastErrorCode;
    // The hooks are installed only if some listener is set by now, so listeners belong before
    // CreateInstance. The hooks read the listener fields at each call, so one replaced later still
    // takes effect.
    if (!FStdInputCall && !FStdOutputCall && !FStdErrorCall)
        return 0;
    return SetStdIO(&StdInHook, &StdOutHook, &StdErrHook);
}

void TGSInstance::DeleteInstance()
{
    if (FInstance && Api().gsapi_delete_instance)
        Api().gsapi_delete_instance(FInstance);
    // The handle is dropped even when the library has no delete function, so Instance() is null
    // afterwards.
    FInstance = nullptr;
}

// The result is returned but not stored, so LastErrorCode keeps the code of the step before the
// exit.
int TGSInstance::ExitInstance()
{
    if (!Api().gsapi_exit)
        return gsErrorNoEntryPoint;
    return Api().gsapi_exit(FInstance);
}

int TGSInstance::InitWithArgs(const QStringList& AArgs)
{
    if (!Api().gsapi_init_with_args)
        return Store(gsErrorNoEntryPoint);
    std::vector<QByteArray> texts;
    texts.reserve(AArgs.size() + 1);
    texts.push_back(QByteArrayLiteral("gs"));  // the library skips the program name
    for (const QString& a : AArgs)
        texts.push_back(a.toUtf8());
    // The pointers refer to the bytes held in texts, so argv is built once texts is complete and
    // both live until the call returns. Three arguments give a count of 4 and five pointers, the
    // last one null and not counted.
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    return Store(Api().gsapi_init_with_args(FInstance, int(texts.size()), argv.data()));
}

int TGSInstance::RunFile(const QString& AFileName, int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_file)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_run_file(FInstance, AFileName.toUtf8().constData(), AUserErrors, &AExitCode));
}

int TGSInstance::RunString(const QByteArray& AText, int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_string)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_run_string(FInstance, AText.constData(), AUserErrors, &AExitCode));
}

int TGSInstance::RunStringBegin(int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_string_begin)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_run_string_begin(FInstance, AUserErrors, &AExitCode));
}

int TGSInstance::RunStringContinue(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_string_continue)
        return Store(gsErrorNoEntryPoint);
    // The length is cut to the bytes really present: a text of 10 bytes with ALength 50 is passed
    // as 10.
    ALength = std::min<unsigned>(ALength, unsigned(AText.size()));
    return Store(Api().gsapi_run_string_continue(FInstance, AText.constData(), ALength, AUserErrors, &AExitCode));
}

int TGSInstance::RunStringEnd(int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_string_end)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_run_string_end(FInstance, AUserErrors, &AExitCode));
}

int TGSInstance::RunStringWithLength(const QByteArray& AText, unsigned ALength, int AUserErrors, int& AExitCode)
{
    if (!Api().gsapi_run_string_with_length)
        return Store(gsErrorNoEntryPoint);
    // Same limit as in RunStringContinue, so the library does not read past the end of the text.
    ALength = std::min<unsigned>(ALength, unsigned(AText.size()));
    return Store(Api().gsapi_run_string_with_length(FInstance, AText.constData(), ALength, AUserErrors, &AExitCode));
}

int TGSInstance::SetDisplayCallback(TDisplayCallback ACallback)
{
    if (!Api().gsapi_set_display_callback)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_set_display_callback(FInstance, ACallback));
}

int TGSInstance::SetPoll(TPollFunction APoll)
{
    if (!Api().gsapi_set_poll)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_set_poll(FInstance, APoll));
}

int TGSInstance::SetStdIO(TGSStdInFunc AIn, TGSStdOutFunc AOut, TGSStdOutFunc AErr)
{
    if (!Api().gsapi_set_stdio)
        return Store(gsErrorNoEntryPoint);
    return Store(Api().gsapi_set_stdio(FInstance, AIn, AOut, AErr));
}

int TGSInstance::OutHook(const IPtr<IGSStandardOutputCaller>& caller, const char* str, int len)
{
    // Once a listener has thrown, further output is refused before any listener is called.
    if (FListenerException)
        return -1;
    // Without a listener the piece is reported as fully consumed, so the library carries on.
    if (!caller || len <= 0)
        return len;
    // The listener works on a copy of the length, and what it leaves there is returned to the
    // library.
    int length = len;
    try {
        caller->Call(QByteArray(str, len), length);
    } catch (...) {
        FListenerException = std::current_exception();
        return -1;
    }
    return length;
}

int TGSInstance::StdOutHook(void* callerHandle, const char* str, int len)
{
    if (!callerHandle)
        return 0;
    auto* self = static_cast<TGSInstance*>(callerHandle);
    return self->OutHook(self->FStdOutputCall, str, len);
}

int TGSInstance::StdErrHook(void* callerHandle, const char* str, int len)
{
    if (!callerHandle)
        return 0;
    auto* self = static_cast<TGSInstance*>(callerHandle);
    return self->OutHook(self->FStdErrorCall, str, len);
}

// Lets the listener fill a local text, then copies it into the library's buffer; 0 means end of
// input and -1 refuses.
int TGSInstance::StdInHook(void* callerHandle, char* buf, int len)
{
    if (!callerHandle)
        return 0;
    auto* self = static_cast<TGSInstance*>(callerHandle);
    if (self->FListenerException)
        return -1;
    QByteArray text;
    int length = 0;
    if (self->FStdInputCall) {
        try {
            self->FStdInputCall->Call(text, length);
        } catch (...) {
            self->FListenerException = std::current_exception();
            return -1;
        }
    }
    // The smallest of the claimed length, the buffer size and the real text size wins, and a
    // negative value becomes 0. A claim of 10 with a buffer of 4 and a text of 6 copies 4 bytes;
    // the rest is not kept for the next request.
    const int n = std::max(0, std::min({length, len, int(text.size())}));
    if (n > 0)
        std::memcpy(buf, text.constData(), size_t(n));
    return n;
}

void TGSInstanceIOGroup::Call(const QByteArray& AText, int& ALength)
{
    // The length is passed by reference, so a change made by one member is what the next one sees.
    // Null members are skipped.
    for (const auto& c : FCallers)
        if (c)
            c->Call(AText, ALength);
}

void TGSStdOutToProgress::Call(const QByteArray& AText, int& ALength)
{
    // The full stop is a separator too, so "Processing pages 1 through 3." splits into
    // "Processing", "pages", "1", "through", "3" and an empty part, and the 3 parses as a number.
    static const QRegularExpression separators(QStringLiteral("[ .\\n]"));
    const QString text = QString::fromLocal8Bit(AText.left(std::max(0, ALength)));
    // The library may put a warning before its page message in the same
    // piece, so every line is looked at; a piece reports at most one position.
    int position = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(separators);
        auto word = [&](int i, const char* w) { return parts[i].compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
        auto number = [&](int i, int fallback) {
            bool ok = false;
            const int v = parts[i].toInt(&ok);
            return ok ? v : fallback;
        };
        if (parts.size() >= 5 && word(0, "Processing") && word(1, "pages") && word(3, "through")) {
            // The total is kept for later pieces: this message reports 1 of 3, and a following
            // "Page 2" reports 2 of 3.
            FLastTotal = number(4, 0);
            position = number(2, -1);
        } else if (parts.size() >= 2 && word(0, "Page")) {
            position = number(1, -1);
        }
        if (position >= 0)
            break;
    }
    if (position >= 0 && FProgress)
        FProgress->SetProgress(position, FLastTotal);
}

// The default set lets the library run through all pages unattended; the executors in gsw.pdf take
// two of these flags out again to be able to stop.
TGSExecutorBase::TGSExecutorBase() : FExecuteParams{gsepSafer, gsepBatch, gsepNoPause} {}
