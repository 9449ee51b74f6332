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
    QString Profile, Suffix;
};

template <class I, class T>
T* RegisterDouble(T* obj)
{
    GlobalContainer().RegisterInstance<I>(IPtr<I>(obj));
    return obj;
}
