/*
 * Opens libcurl with dlopen and fills a table of its functions, so callers go through pointers
 * instead of linked symbols. CurlLib() guards the static table with a mutex and fills it through
 * Load().
 */
#include "platform/os/CurlLib.h"

#include "platform/rtl/Exceptions.h"

#include <dlfcn.h>
#include <mutex>

namespace {

// F is deduced from the variable passed in, so the cast takes its signature from curl's own
// header.
template <class F>
void Resolve(void* lib, const char* name, F& f)
{
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f)
        throw Exception(QStringLiteral("libcurl: no function %1").arg(QLatin1String(name)));
}

TCurlLib Load()
{
    // the library stays loaded to the end of the run: its handles may live as long
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        throw Exception(QStringLiteral("libcurl: %1").arg(QString::fromLocal8Bit(dlerror())));
    TCurlLib l{};
    decltype(&::curl_global_init) global_init = nullptr;
    Resolve(lib, "curl_global_init", global_init);
    Resolve(lib, "curl_easy_init", l.easy_init);
    Resolve(lib, "curl_easy_setopt", l.easy_setopt);
    Resolve(lib, "curl_easy_perform", l.easy_perform);
    Resolve(lib, "curl_easy_getinfo", l.easy_getinfo);
    Resolve(lib, "curl_easy_cleanup", l.easy_cleanup);
    Resolve(lib, "curl_easy_strerror", l.easy_strerror);
    Resolve(lib, "curl_slist_append", l.slist_append);
    Resolve(lib, "curl_slist_free_all", l.slist_free_all);
    global_init(CURL_GLOBAL_DEFAULT);
    return l;
}

} // namespace

const TCurlLib& CurlLib()
{
    static std::mutex lock;
    static TCurlLib lib{};
    static bool loaded = false;
    // Held during the load too: threads arriving together wait for it and cannot see a half-filled
    // table.
    const std::lock_guard<std::mutex> hold(lock);
    if (!loaded) {
        lib = Load();
        // Reached only when Load() returned; an exception leaves the flag false.
        loaded = true;
    }
    return lib;
}
