/*
 * Each update runs the same two steps, a read from the B2B interface into a list and a write of
 * that list to the local store. The base template fixes the order and the error rule, and
 * subclasses supply only the two calls. General dictionaries share one class and differ by a kind
 * value, while the others bind their pair of methods as template arguments. The registry at the
 * end hands out shared process objects, which can be run repeatedly because the fetched list is
 * local to each run.
 */
#pragma once
// The update processes of the carrier's dictionaries: one per dictionary
// code, each fetching the whole dictionary (from 1950-01-01) and replacing
// the local file with the update date unless the carrier refused; their
// registry by code; and a status receiver that ignores everything.
//
// Ownership: reference counted. Every process holds the store it was given;
// the registry holds its processes.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include <QHash>

// Both callbacks have empty bodies, so an update can run with this receiver where nobody follows
// its progress.
class TELPDictionaryUpdateStatusNullIntf : public TInterfacedObject, public virtual IELPDictionaryUpdateStatus {
    HB_CLASS(TELPDictionaryUpdateStatusNullIntf, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const RawUTF8&) override {}
    void Status(const RawUTF8&, TELPCallResultStatus, const QString&) override {}
};

// T is the record type of one dictionary. A subclass implements ReadData and StoreData and leaves
// Execute alone, so the rule on errors stays in one place.
template <class T>
class TELPDictionaryUpdateProcessBase : public TInterfacedObject, public virtual IELPDictionaryUpdateProcess {
public:
    explicit TELPDictionaryUpdateProcessBase(const IPtr<IELPDictionariesDataUpdate>& dictionariesData)
        : FDictionariesData(dictionariesData)
    {
    }
    // These three forward to TInterfacedObject, so a call through the interface and one through
    // the class end in the same reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The from date only served the caller to choose the dictionary: the
    // whole dictionary is asked for. crsError stores nothing; exceptions of
    // the operations pass on.
    TELPCallResultStatus Execute(const IPtr<IELPB2BDictionaries>& dictionaries, TDateTime /*from*/,
                                 TDateTime updateDate) override
    {
        QList<T> items;
        // The read finishes before the store is touched, so an exception here leaves the local
        // dictionary as it was.
        const TELPCallResultStatus status = ReadData(dictionaries, items, ELPDictionaryBaseDate());
        // Every status other than crsError leads to a store, even when the list is empty. The
        // update date is passed along only in this case, so a refused update does not record a new
        // date through this call.
        if (status != crsError)
            StoreData(items, updateDate);
        return status;
    }

protected:
    // Fills items, which arrives empty, and returns the carrier's status. The interface pointer is
    // used without a null test in the implementations below, so the caller must supply one.
    virtual TELPCallResultStatus ReadData(const IPtr<IELPB2BDictionaries>& dictionaries, QList<T>& items,
                                          TDateTime from) = 0;
    // Receives the complete dictionary, not a set of changes, because Execute reads from the base
    // date.
    virtual void StoreData(const QList<T>& items, TDateTime updateDate) = 0;

    // Shared with the other processes of a registry, and dereferenced without a null test when
    // storing.
    IPtr<IELPDictionariesDataUpdate> FDictionariesData;
};

// One class serves all the general dictionaries because they share a record type; the kind chosen
// at construction tells them apart.
class TELPDictionaryGeneralUpdateProcess : public TELPDictionaryUpdateProcessBase<TELPDictionaryGeneralItem> {
    HB_CLASS(TELPDictionaryGeneralUpdateProcess, TInterfacedObject)
public:
    TELPDictionaryGeneralUpdateProcess(const IPtr<IELPDictionariesDataUpdate>& dictionariesData,
                                       TELPDictionaryGeneral kind)
        : TELPDictionaryUpdateProcessBase(dictionariesData), FKind(kind)
    {
    }
    TELPDictionaryGeneral Kind() const { return FKind; }

protected:
    TELPCallResultStatus ReadData(const IPtr<IELPB2BDictionaries>& dictionaries,
                                  QList<TELPDictionaryGeneralItem>& items, TDateTime from) override
    {
        return dictionaries->DictionaryData(from, FKind, items);
    }
    void StoreData(const QList<TELPDictionaryGeneralItem>& items, TDateTime updateDate) override
    {
        FDictionariesData->GeneralUpdate(FKind, items, updateDate);
    }

private:
    // The same value goes to the read and to the store, so a list fetched for one kind cannot be
    // written under another.
    TELPDictionaryGeneral FKind;
};

// A dictionary of its own record: the operation that fetches it and the
// store's update that writes it.
template <class T, TELPCallResultStatus (IELPB2BDictionaries::*Read)(TDateTime, QList<T>&),
          void (IELPDictionariesDataUpdate::*Store)(const QList<T>&, TDateTime)>
class TELPDictionarySpecialUpdateProcess : public TELPDictionaryUpdateProcessBase<T> {
public:
    using TELPDictionaryUpdateProcessBase<T>::TELPDictionaryUpdateProcessBase;

protected:
    TELPCallResultStatus ReadData(const IPtr<IELPB2BDictionaries>& dictionaries, QList<T>& items,
                                  TDateTime from) override
    {
        // The parentheses are needed because a call binds tighter than ->*. When Read names a
        // virtual method, the call still reaches the implementing object's override.
        return (dictionaries.get()->*Read)(from, items);
    }
    // FDictionariesData needs the this-> prefix because the base class depends on T, and an
    // unqualified name would not be looked up there.
    void StoreData(const QList<T>& items, TDateTime updateDate) override
    {
        (this->FDictionariesData.get()->*Store)(items, updateDate);
    }
};

// Defines a named class for one pair of methods. READ and STORE are given without their interface
// names, and both must take a list of ITEM, so a mismatched pair does not compile. The sidings
// process, for instance, calls DictionaryDataSidings with the base date and then SidingsUpdate
// with the list and the update date.
#define ELP_DICTIONARY_UPDATE_PROCESS(NAME, ITEM, READ, STORE)                                                \
    class NAME : public TELPDictionarySpecialUpdateProcess<ITEM, &IELPB2BDictionaries::READ,                  \
                                                           &IELPDictionariesDataUpdate::STORE> {              \
        HB_CLASS(NAME, TInterfacedObject)                                                                     \
    public:                                                                                                   \
        using TELPDictionarySpecialUpdateProcess::TELPDictionarySpecialUpdateProcess;                         \
    };

// The method and record names must follow the interfaces exactly, and these do not always match
// the class name: the Freighters process uses Frighter names, and the SMGS border points are
// stored by BorderPointsSMGSUpdate. A process added here can be found by code only once the
// registry's constructor adds it too.
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryUTILengthCodesUpdateProcess, TELPDictionaryUTILengthCodeItem,
                              DictionaryDataUTILengthCodes, UTILengthCodesUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryRIDCommodityUpdateProcess, TELPDictionaryRIDCommodityItem,
                              DictionaryDataRIDCommodity, RIDCommodityUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionarySidingsUpdateProcess, TELPDictionarySidingItem, DictionaryDataSidings,
                              SidingsUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryBorderPointsUpdateProcess, TELPDictionaryBorderPointItem,
                              DictionaryDataBorderPoints, BorderPointsUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryAdditionalChargesUpdateProcess, TELPDictionaryAdditionalChargeItem,
                              DictionaryDataAdditionalCharges, AdditionalChargesUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryTariffsUpdateProcess, TELPDictionaryTariffItem, DictionaryDataTariffs,
                              TariffsUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryFreightersUpdateProcess, TELPDictionaryFrighterItem,
                              DictionaryDataFrighters, FrightersUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionarySMGSBorderPointsUpdateProcess, TELPDictionarySMGSBorderPointItem,
                              DictionaryDataSMGSBorderPoints, BorderPointsSMGSUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryWagonOwnersUpdateProcess, TELPDictionaryWagonOwnerItem,
                              DictionaryDataWagonOwners, WagonOwnersUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryWagonAdministrationsUpdateProcess,
                              TELPDictionaryWagonAdministrationItem, DictionaryDataWagonAdministrations,
                              WagonAdministrationsUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionarySMGSCommoditiesUpdateProcess, TELPDictionarySMGSCommodityItem,
                              DictionaryDataSMGSCommodities, SMGSCommodityUpdate)
ELP_DICTIONARY_UPDATE_PROCESS(TELPDictionaryCIMSMGSBorderStationsUpdateProcess,
                              TELPDictionaryCIMSMGSBorderStationItem, DictionaryDataCIMSMGSBorderStations,
                              BorderStationsCIMSMGSUpdate)
#undef ELP_DICTIONARY_UPDATE_PROCESS

class TELPDictionaryUpdateProcesses : public TInterfacedObject, public virtual IELPDictionaryUpdateProcesses {
    HB_CLASS(TELPDictionaryUpdateProcesses, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The fourteen general dictionaries in enumeration order, then "24",
    // "100" ... "109", "116"; all over the one store.
    explicit TELPDictionaryUpdateProcesses(const IPtr<IELPDictionariesDataUpdate>& dictionariesData);
    // Exact look-up by code.
    bool TryGetProcess(const RawUTF8& code, IPtr<IELPDictionaryUpdateProcess>& process) override;
    // The codes in the order they were filled.
    const QList<RawUTF8>& Codes() const { return FCodes; }

private:
    // Holds a reference to each process, so a look-up returns the same object every time rather
    // than a new one.
    QHash<RawUTF8, IPtr<IELPDictionaryUpdateProcess>> FProcesses;
    // Kept beside the hash because QHash has no dependable iteration order. Codes returns a
    // reference to this list, which is valid only while the registry lives.
    QList<RawUTF8> FCodes;
};
