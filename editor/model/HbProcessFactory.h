#pragma once
// The process factory: a process id becomes a process object stored in the
// options repository, looked up first in the installation's configuration
// ("Instancja") and then in the application's ("Aplikacja"), so an
// installation overrides any shipped process.
//
// Ownership: a copy (AClone) belongs to the caller's interface reference,
// which frees it; a shared object stays the repository's. The factory owns
// its options; the container holds the factory as a singleton.

#include "framework/HbProcesses.h"
#include "platform/rtl/StringList.h"

struct IHbProcessFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessFactory)
    // Nil when no level holds a process of that id; never raises for that.
    virtual void CreateProcess(const QString& AId, IPtr<IHbProcess>& AProcess, bool AClone) = 0;
    virtual void CreateProcessAbsolute(const QString& AAbsoluteId, IPtr<IHbProcess>& AProcess, bool AClone) = 0;
};

// The process at exactly that repository path: a copy that the reference
// owns (AClone), or the repository's own object; false (AProcess nil) when
// the path holds nothing or no process, and a copy is freed then.
bool HbFindProcess(const QString& APath, IPtr<IHbProcess>& AProcess, bool AClone);

inline const QString HB_PROCESS_FACTORY_KIND = QStringLiteral("Procesy");

class THbProcessFactoryOptions : public THbPersistent {
    HB_CLASS(THbProcessFactoryOptions, THbPersistent)
public:
    THbProcessFactoryOptions();
    TStringList& ConfigList() { return FConfigList; }
    const TStringList& ConfigList() const { return FConfigList; }
    QString FactoryPath() const { return FFactoryPath; }
    void SetFactoryPath(const QString& AValue) { FFactoryPath = AValue; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TStringList FConfigList;
    QString FFactoryPath;
};

class THbProcessFactory : public TInterfacedObject, public virtual IHbProcessFactory {
    HB_CLASS(THbProcessFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void CreateProcess(const QString& AId, IPtr<IHbProcess>& AProcess, bool AClone) override;
    void CreateProcessAbsolute(const QString& AAbsoluteId, IPtr<IHbProcess>& AProcess, bool AClone) override;
    THbProcessFactoryOptions& Options() { return FOptions; }
    // The paths the last CreateProcess tried, in order.
    const QStringList& SearchPaths() const { return FSearchPaths; }

private:
    THbProcessFactoryOptions FOptions;
    QStringList FSearchPaths;
};

// The factory as the container's singleton (not in design mode) and the
// repository kind "Procesy".
void RegisterHbProcessFactoryTypes();
void UnregisterHbProcessFactoryTypes();
