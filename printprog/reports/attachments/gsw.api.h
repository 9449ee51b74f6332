#pragma once
// The process-wide holder of the interpreter library's entry points. One set
// of entry points serves the whole program; the provider registered with
// UseAsCurrent fills it (gsw.dynamic loads the library by name). The entry
// points are written only by Initialize and Finalize, which run on the
// user-interface thread before any conversion starts.

#include <QString>

using TGSStdInFunc = int (*)(void* callerHandle, char* buf, int len);
using TGSStdOutFunc = int (*)(void* callerHandle, const char* str, int len);
using TPollFunction = int (*)(void* callerHandle);
using TDisplayCallback = void*;  // the library's display device table, passed through

// Returned by an instance operation whose entry point the library lacks.
constexpr int gsErrorNoEntryPoint = -1;

struct TGSEntryPoints {
    int (*gsapi_new_instance)(void** pinstance, void* callerHandle) = nullptr;
    void (*gsapi_delete_instance)(void* instance) = nullptr;
    int (*gsapi_exit)(void* instance) = nullptr;
    int (*gsapi_init_with_args)(void* instance, int argc, char** argv) = nullptr;
    int (*gsapi_revision)(void* revision, int len) = nullptr;
    int (*gsapi_run_file)(void* instance, const char* fileName, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_run_string)(void* instance, const char* str, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_run_string_begin)(void* instance, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_run_string_continue)(void* instance, const char* str, unsigned int length, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_run_string_end)(void* instance, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_run_string_with_length)(void* instance, const char* str, unsigned int length, int userErrors, int* exitCode) = nullptr;
    int (*gsapi_set_arg_encoding)(void* instance, int encoding) = nullptr;
    int (*gsapi_set_display_callback)(void* instance, TDisplayCallback callback) = nullptr;
    int (*gsapi_set_poll)(void* instance, TPollFunction poll) = nullptr;
    int (*gsapi_set_stdio)(void* instance, TGSStdInFunc in, TGSStdOutFunc out, TGSStdOutFunc err) = nullptr;
};

// A provider of the entry points. Providers are process-wide singletons.
class TGhostScriptApi {
public:
    virtual ~TGhostScriptApi() = default;
    virtual void Initialize() = 0;
    virtual void Finalize() {}

    // The entry points every instance calls.
    static TGSEntryPoints& EntryPoints();
    // The registered provider, nullptr before one registers.
    static TGhostScriptApi* CurrentInstance();

protected:
    static void SetCurrent(TGhostScriptApi* provider);
};
