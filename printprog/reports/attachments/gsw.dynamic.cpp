/*
 * Loads the interpreter library with dlopen, copies its functions into the shared entry-point
 * table, and undoes both in Finalize. The module handle, file name and load count are process-wide
 * and have no lock. UseAsCurrent only registers the provider; loading waits for Initialize.
 */
#include "printprog/reports/attachments/gsw.dynamic.h"

#include <dlfcn.h>

namespace {
QString gLibraryFileName = QStringLiteral("libgs.so.10");
void* gModule = nullptr;
int gLoadCount = 0;

template <class F>
void Bind(void* module, F& slot, const char* name)
{
    // A function the library does not export gives null here. The instance methods test for that
    // before they call.
    slot = reinterpret_cast<F>(dlsym(module, name));
}
} // namespace

void TGhostScriptApiDynamic::Initialize()
{
    if (gModule)
        return;
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a conversion;
    // RTLD_LOCAL keeps the library's symbols away from later loads.
    void* module = dlopen(gLibraryFileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw EGSLibraryError(QStringLiteral("Unable to load library: %1").arg(gLibraryFileName));
    gModule = module;
    ++gLoadCount;
    TGSEntryPoints& e = EntryPoints();
// One name serves as both the table field and the exported symbol, so the two cannot drift apart.
#define HB_BIND(NAME) Bind(module, e.NAME, #NAME)
    HB_BIND(gsapi_new_instance);
    HB_BIND(gsapi_delete_instance);
    HB_BIND(gsapi_exit);
    HB_BIND(gsapi_init_with_args);
    HB_BIND(gsapi_revision);
    HB_BIND(gsapi_run_file);
    HB_BIND(gsapi_run_string);
    HB_BIND(gsapi_run_string_begin);
    HB_BIND(gsapi_run_string_continue);
    HB_BIND(gsapi_run_string_end);
    HB_BIND(gsapi_run_string_with_length);
    HB_BIND(gsapi_set_arg_encoding);
    HB_BIND(gsapi_set_display_callback);
    HB_BIND(gsapi_set_poll);
    HB_BIND(gsapi_set_stdio);
#undef HB_BIND
}

void TGhostScriptApiDynamic::Finalize()
{
    if (!gModule)
        return;
    // Cleared before dlclose, so that no slot is left pointing into unloaded code.
    EntryPoints() = TGSEntryPoints{};
    dlclose(gModule);
    gModule = nullptr;
}

TGhostScriptApiDynamic& TGhostScriptApiDynamic::Provider()
{
    static TGhostScriptApiDynamic provider;
    return provider;
}

void TGhostScriptApiDynamic::UseAsCurrent() { SetCurrent(&Provider()); }
QString TGhostScriptApiDynamic::LibraryFileName() { return gLibraryFileName; }
void TGhostScriptApiDynamic::SetLibraryFileName(const QString& name) { gLibraryFileName = name; }
bool TGhostScriptApiDynamic::Loaded() { return gModule != nullptr; }
int TGhostScriptApiDynamic::LoadCount() { return gLoadCount; }
