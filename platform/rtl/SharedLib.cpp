#include "platform/rtl/SharedLib.h"

#include "platform/rtl/Exceptions.h"

#include <dlfcn.h>

TSharedLib::TSharedLib(const char* soname) : FName(soname)
{
    // local: the functions are reached through the table only; a library
    // loaded already (e.g. by a plugin that links it) gives the same handle
    FHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw Exception(QStringLiteral("%1: %2").arg(QString::fromLatin1(FName), QString::fromLocal8Bit(dlerror())));
}

void* TSharedLib::Symbol(const char* name) const
{
    void* f = dlsym(FHandle, name);
    if (!f)
        throw Exception(QStringLiteral("%1: no function %2").arg(QString::fromLatin1(FName), QLatin1String(name)));
    return f;
}
