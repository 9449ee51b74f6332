#pragma once
// The provider that loads the interpreter library at run time by its file
// name (a setting, "libgs.so.10" by default) and binds its entry points.

#include "platform/rtl/Exceptions.h"
#include "printprog/reports/attachments/gsw.api.h"

HB_DECLARE_EXCEPTION(EGSLibraryError, Exception)

class TGhostScriptApiDynamic : public TGhostScriptApi {
public:
    // Loads and binds once; later calls do nothing while the library is
    // loaded. Raises EGSLibraryError "Unable to load library: %s" when the
    // library cannot be loaded (nothing is bound; the next call tries again).
    void Initialize() override;
    // Releases the library and unbinds every entry point.
    void Finalize() override;

    static TGhostScriptApiDynamic& Provider();
    static void UseAsCurrent();
    static QString LibraryFileName();
    // Takes effect at the next load.
    static void SetLibraryFileName(const QString& name);
    static bool Loaded();
    // How many times the library was actually loaded (for diagnostics).
    static int LoadCount();
};
