#pragma once
// What the weighbridge readers share: the registry of weighbridge systems
// (each reader announces its system under an id, which is also the name the
// reader is registered under in the container, with a caption the settings
// offer), the interface of the read processes, and their base with its
// progress reporting and the hand-over of the read weighings.
//
// Ownership: the registry and the read processes are reference counted; the
// program keeps one registry, a container singleton filled while the
// registrations run. The base owns its progress group.

#include "framework/HbProcesses.h"
#include "framework/data/HbDataSetPersistent.h"
#include "platform/rtti/ObjectList.h"

#include <utility>

class TWeightImportData;

struct IWeightDataSystemsRegistry : virtual IInterface {
    HB_INTERFACE(IWeightDataSystemsRegistry, "{42C7AF0A-7717-47F7-B217-B85A2C359D14}")
    // Adds the system; an id registered before keeps one entry with this caption.
    virtual void RegisterSystem(const QString& ACaption, const QString& ASystemId) = 0;
    // Id (IdValue) and caption (Name) of every system; its data set lists
    // them by caption.
    virtual IPtr<IHbDbEnumerationNames<QString>> EnumList() = 0;
};

class TWeightDataSystemsRegistry : public TInterfacedObject, public virtual IWeightDataSystemsRegistry {
    HB_CLASS(TWeightDataSystemsRegistry, TInterfacedObject)
public:
    TWeightDataSystemsRegistry();
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void RegisterSystem(const QString& ACaption, const QString& ASystemId) override;
    IPtr<IHbDbEnumerationNames<QString>> EnumList() override { return FList; }

private:
    IPtr<IHbDbEnumerationNames<QString>> FList;
};

// Reads the weighings of the configured system into the import data.
struct IWeightDataReadProcess : virtual IInterface {
    HB_INTERFACE(IWeightDataReadProcess, "{0817283B-0287-4BEE-A215-E1056180420D}")
    virtual void Execute(TWeightImportData* AData) = 0;
    virtual void ProgressAdd(const IPtr<IHbProgress>& AProgress) = 0;
};

// The base of the readers: every progress call a reader makes on Progress()
// reaches each observer added.
class TQDWeightDataReadProcessBase : public TInterfacedObject {
    HB_CLASS(TQDWeightDataReadProcessBase, TInterfacedObject)
public:
    TQDWeightDataReadProcessBase();

    const IPtr<IHbProgressGroup>& Progress() const { return FProgress; }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress);

    // Replaces the weighings of AList (the import data's weighing list) by
    // those of ARead, which owns them and is left empty: observers of AList
    // hear one change, made when the list is complete (nothing read: one
    // reset of the emptied list). Whatever fails on the way, AList reports
    // its changes again afterwards.
    template <class T>
    static void WeightListReplace(TObjectList<T>& ARead, TObjectList<T>& AList);

private:
    IPtr<IHbProgressGroup> FProgress;
};

template <class T>
void TQDWeightDataReadProcessBase::WeightListReplace(TObjectList<T>& ARead, TObjectList<T>& AList)
{
    // the list's change reports back on, also on the way out of an error
    struct TNotifyOn {
        TObjectList<T>& List;
        ~TNotifyOn() { List.OnChanged.SetEnabled(true); }
    };
    if (ARead.IsEmpty()) {
        {
            AList.OnChanged.SetEnabled(false);
            TNotifyOn on{AList};
            AList.Clear();
        }
        AList.OnChanged.Invoke(AList, nullptr, caReseted);
        return;
    }
    const QList<T*> read = ARead.ToArray();
    {
        AList.OnChanged.SetEnabled(false);
        TNotifyOn on{AList};
        AList.Clear();
        // each item changes lists only once it is in its new one
        for (qsizetype i = 0; i + 1 < read.size(); ++i) {
            AList.Add(read.at(i));
            ARead.Extract(read.at(i));
        }
    }
    AList.Add(read.last());
    ARead.Extract(read.last());
}
