/*
 * Records a call stack as bare return addresses and turns them into names later. Capture just
 * stores addresses; Resolve hands each to ResolveAddress, which asks libbacktrace for debug
 * information first and falls back to the symbol table. The callbacks fill frames through their
 * data pointer, and one mutex lets a single thread resolve at a time.
 */
#include "platform/rtl/StackTrace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <mutex>

namespace {

void IgnoreError(void*, const char*, int) {}

// The reader of the program's symbols and debug information: made once, kept
// for the life of the process (libbacktrace has no way to free it).
backtrace_state* State()
{
    // The 1 tells libbacktrace that several threads may use the state.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, IgnoreError, nullptr);
    return state;
}

QString Demangle(const char* name)
{
    if (!name || !*name)
        return QString();
    int status = 0;
    // The result is allocated with malloc, hence the free below; a name that cannot be demangled,
    // such as a plain C one, is kept as it stands.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString r = QString::fromUtf8(status == 0 && d ? d : name);
    std::free(d);
    return r;
}

struct TPcInfo {
    uintptr_t Address;
    QList<TStackTrace::TFrame> Frames;
};

// Called once per level of inlining, the innermost first.
int OnPcInfo(void* data, uintptr_t, const char* file, int line, const char* function)
{
    auto* info = static_cast<TPcInfo*>(data);
    if (!file && !function)
        return 0;
    TStackTrace::TFrame f;
    f.Address = info->Address;
    f.File = file ? QString::fromUtf8(file) : QString();
    f.Line = file ? line : 0;
    f.Function = Demangle(function);
    info->Frames << f;
    // Zero tells libbacktrace to go on with the next level.
    return 0;
}

void OnSymInfo(void* data, uintptr_t, const char* symname, uintptr_t, uintptr_t)
{
    auto* f = static_cast<TStackTrace::TFrame*>(data);
    if (f->Function.isEmpty() && symname)
        f->Function = Demangle(symname);
}

std::mutex gResolveLock;

} // namespace

std::shared_ptr<const TStackTrace> TStackTrace::Capture(int skip)
{
    // The 8 spare slots make up for the frames dropped at the front: with skip up to 7 a deep
    // stack still gives MaxFrames addresses.
    void* frames[MaxFrames + 8];
    const int n = backtrace(frames, MaxFrames + 8);
    auto t = std::make_shared<TStackTrace>();
    const int first = 1 + (skip > 0 ? skip : 0);  // our own frame is never wanted
    for (int i = first; i < n && int(t->FAddresses.size()) < MaxFrames; ++i)
        t->FAddresses.push_back(reinterpret_cast<uintptr_t>(frames[i]));
    return t;
}

QList<TStackTrace::TFrame> TStackTrace::ResolveAddress(uintptr_t AAddress)
{
    TPcInfo info{AAddress, {}};
    std::lock_guard lock(gResolveLock);
    backtrace_state* s = AAddress ? State() : nullptr;
    // a return address: the call lies one byte before it
    if (s)
        backtrace_pcinfo(s, AAddress - 1, OnPcInfo, IgnoreError, &info);
    if (info.Frames.isEmpty()) {
        TFrame f;
        f.Address = AAddress;
        if (s)
            backtrace_syminfo(s, AAddress - 1, OnSymInfo, IgnoreError, &f);
        info.Frames << f;
    } else if (info.Frames.last().Function.isEmpty()) {
        // The last frame is the outermost, the real function that the symbol table can name; the
        // inlined ones before it have no symbol of their own here.
        backtrace_syminfo(s, AAddress - 1, OnSymInfo, IgnoreError, &info.Frames.last());
    }
    return info.Frames;
}

QList<TStackTrace::TFrame> TStackTrace::Resolve() const
{
    QList<TFrame> r;
    for (uintptr_t a : FAddresses)
        r << ResolveAddress(a);
    return r;
}
