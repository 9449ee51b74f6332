#pragma once
// Stand-ins for the application's services that the parameters and the
// program files use: the version, the numbered texts, the print parameters
// and the profile's files. Each test registers the ones it needs.

#include "editor/model/uRvAppIntf.h"
#include "framework/HbBoundObject.h"
#include "platform/di/Container.h"
#include <QMap>

class TTestVersion : public TInterfacedObject, public virtual IRvAppVersion {
    HB_CLASS(TTestVersion, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TTestVersion(uint16_t v = 701) : V(v) {}
    uint16_t VersionVal() override { return V; }
    uint16_t V;
};

class TTestTeksty : public TInterfacedObject, public virtual IRvAppTeksty {
    HB_CLASS(TTestTeksty, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Tekst(int32_t numer) override { return Teksty.value(numer); }
    QMap<int32_t, QString> Teksty;
};

// Sheet variants by document id, drivers by id; CmIToPkt as the print
// parameters compute it.
class TTestParametryDruku : public TInterfacedObject, public virtual IRvParametryDruku {
    HB_CLASS(TTestParametryDruku, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRodzajWydruku ListArkusz(const QString& id, TRodzajWydruku def) override { return Arkusze.value(id, def); }
    QStringList DriverNames() override { return Drivers.values(); }
    QString DriverName(uint16_t id) override { return Drivers.value(id); }
    uint16_t DriverId(const QString& name) override { return Drivers.key(name, 0); }
    uint16_t CmIToPkt(uint16_t mm, uint16_t setne) override
    {
        const uint32_t v = (uint32_t(mm) * 100 + setne) * 216;
        return uint16_t(v / 2540 + (v % 2540 > 1271 ? 1 : 0));
    }
    QMap<QString, TRodzajWydruku> Arkusze;
    QMap<uint16_t, QString> Drivers;
};

class TTestCommandLine : public TInterfacedObject, public virtual IRvAppCommandLineParams {
    HB_CLASS(TTestCommandLine, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetProfileName() override { return Profile; }
    QString GetTempDirSuffix() override { return Suffix; }
    bool GetModeAdmin() override { return false; }
    QStringList GetOpenFileNames() override { return {}; }
    QString GetOpenFileNamesList() override { return {}; }
    QString GetPrintParamsFile() override { return {}; }
    bool GetPrintParamsFileExclude() override { return false; }
    bool GetPrintParamsOnlyFromDsk() override { return false; }
    bool GetSaveOnPrint() override { return false; }
    bool HasNonSwitchParams() override { return false; }
    bool ParamIsFileList(const QString&) override { return false; }
    bool ParamIsFileName(const QString&) override { return true; }
    QString Profile, Suffix;
};

template <class I, class T>
T* RegisterDouble(T* obj)
{
    GlobalContainer().RegisterInstance<I>(IPtr<I>(obj));
    return obj;
}

// ---------------------------------------------------------------- dialog processes

#include "framework/HbAppOptions.h"
#include "framework/HbProcesses.h"
#include <functional>

// The data a dialog process fills: its result and the file or folder chosen.
class TTestDialogDane : public TInterfacedObject,
                        public virtual IHbProcessResult,
                        public virtual IRvAppPlikiZapisDane,
                        public virtual IRvAppPlikiFolder {
    HB_CLASS(TTestDialogDane, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool GetResult() override { return Result; }
    void SetResult(bool v) override { Result = v; }
    QString GetPlik() override { return Plik; }
    void SetPlik(const QString& v) override { Plik = v; }
    QString GetFolder() override { return Folder; }
    void SetFolder(const QString& v) override { Folder = v; }
    bool Result = false;
    QString Plik, Folder;
};

// A dialog process whose run the test scripts: it sees the data before the
// run and answers through it.
class TTestDialogProcess : public TInterfacedObject, public virtual IHbProcess {
    HB_CLASS(TTestDialogProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute() override
    {
        ++Runs;
        if (OnExecute)
            OnExecute(*Dane);
    }
    IPtr<IInterface> GetCustomData() override { return IPtr<IInterface>(static_cast<IHbProcessResult*>(Dane.get())); }
    bool Available() override { return true; }
    void PrepareProcessData(TInterfaceList&) override {}
    IPtr<TTestDialogDane> Dane{new TTestDialogDane};
    std::function<void(TTestDialogDane&)> OnExecute;
    int Runs = 0;
};

// The repository answers the processes the test put at their paths (a new
// reference each time, like a clone); any other path fails as the real one.
class TTestRepository : public THbObjectRepositoryManager {
public:
    void GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override
    {
        auto it = Procesy.find(id);
        if (it == Procesy.end() || iid != IHbProcess::IID)
            throw EAppOptionsException(QStringLiteral("Nie ma elementu: %s"), {id});
        intf = IPtr<IInterface>(static_cast<IHbProcess*>(it->get()));
    }
    void GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf) override
    {
        GetInterfaceClone(id, iid, intf);
    }
    QMap<QString, IPtr<TTestDialogProcess>> Procesy;
};

// Puts a test repository in the service locator for its life, then the
// one that was there before.
class TTestRepositoryScope {
public:
    TTestRepositoryScope() : FOld(ServiceLocator::TryGetService<IHbObjectRepository>()), Repo(new TTestRepository)
    {
        GlobalContainer().RegisterInstance<IHbObjectRepository>(IPtr<IHbObjectRepository>(Repo));
    }
    ~TTestRepositoryScope()
    {
        if (FOld)
            GlobalContainer().RegisterInstance<IHbObjectRepository>(FOld);
    }
    TTestRepositoryScope(const TTestRepositoryScope&) = delete;
    TTestRepositoryScope& operator=(const TTestRepositoryScope&) = delete;
    TTestDialogProcess* Add(const QString& path)
    {
        auto* p = new TTestDialogProcess;
        Repo->Procesy.insert(path, IPtr<TTestDialogProcess>(p));
        return p;
    }

private:
    IPtr<IHbObjectRepository> FOld;

public:
    TTestRepository* Repo;
};
