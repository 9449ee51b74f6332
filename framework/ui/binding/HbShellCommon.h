#pragma once
// Opening a file with the program the desktop associates with it (xdg-open).

#include "framework/HbClasses.h"
#include "platform/rtti/Interfaces.h"
#include <QStringList>
#include <functional>

struct IHbFilePreviewView : virtual IInterface {
    HB_INTERFACE(IHbFilePreviewView, "{6A605A43-3AF9-457E-A6A0-663787A55374}")
    virtual void Show(const QString& fileName) = 0;
};

// Runs a program with arguments and answers its exit code (-1: could not run).
using THbShellRunner = std::function<int(const QString& program, const QStringList& args)>;

class THbShellOpenFileView : public TInterfacedObject, public virtual IHbFilePreviewView {
    HB_CLASS(THbShellOpenFileView, TInterfacedObject)
public:
    THbShellOpenFileView() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Raises the shell result's error (HbException or Exception) on failure.
    void Show(const QString& fileName) override;

    // The shell result of opening: above 32 success, else the code of the
    // failure (2 not found, 3 bad path, 5 access denied, 27 incomplete and
    // 31 missing association, 0 out of resources, other values as they come).
    static int ShellOpen(const QString& fileName);
    // Raises the error of a shell result up to 32.
    static void RaiseShellError(int result, const QString& fileName);
    // The program runner (tests put a recorder here); empty: the real one.
    static void SetShellRunner(THbShellRunner runner);
};
