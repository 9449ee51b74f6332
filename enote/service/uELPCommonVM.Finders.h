#pragma once
// Three look-ups the note editors and the carrier-XML import make over the
// carrier dictionaries: the name of a siding by its code, the RID code of a
// RID goods id, the name of a carrier by its code. Each loads the items
// valid today on first use and drops them when the dictionaries are updated
// (see HbELPPKPCargo.Utils for the locks and the refresh).
//
// Ownership: reference counted; each holds the store it was given.

#include "enote/service/HbELPPKPCargo.Utils.h"

struct ISidingDataFinder : virtual IInterface {
    HB_INTERFACE_NAMED(ISidingDataFinder)
    // True and the name of a valid siding with that code; false and "".
    virtual bool FindNameByCode(const QString& ACode, QString& AName) = 0;
};

struct IRIDDataFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IRIDDataFinder)
    // The ridId of the valid item whose rid is ARID_Id; false and "".
    virtual bool FindCodeById(const QString& ARID_Id, QString& ACode) = 0;
};

struct IFrighterDataFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IFrighterDataFinder)
    // True and the carrier's name; false and "".
    virtual bool FindNameByCode(const QString& ACode, QString& AName) = 0;
};

class TSidingDataFinder : public THbELPDictionaryUtilsBase, public virtual ISidingDataFinder {
    HB_CLASS(TSidingDataFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsBase::THbELPDictionaryUtilsBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindNameByCode(const QString& ACode, QString& AName) override;

protected:
    void DataClear() override { FDictionary.reset(); }

private:
    void Prepare();
    // code -> name of the sidings valid on the day of loading
    std::optional<QHash<QString, QString>> FDictionary;
};

class TRIDDataFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryRIDCommodityItem>,
                       public virtual IRIDDataFinder {
    HB_CLASS_NAMED("TRIDDataFinder", TRIDDataFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindCodeById(const QString& ARID_Id, QString& ACode) override;

protected:
    QString ItemKey(const TELPDictionaryRIDCommodityItem& item) override { return item.rid; }
    QString ItemText(const TELPDictionaryRIDCommodityItem& item) override { return item.nhmName; }
    void ValuesLoad() override;
};

class TFrighterDataFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryFrighterItem>,
                            public virtual IFrighterDataFinder {
    HB_CLASS_NAMED("TFrighterDataFinder", TFrighterDataFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool FindNameByCode(const QString& ACode, QString& AName) override
    {
        return THbELPDictionaryUtilsFinderBase::FindNameByCode(ACode, AName);
    }

protected:
    QString ItemKey(const TELPDictionaryFrighterItem& item) override { return item.code; }
    QString ItemText(const TELPDictionaryFrighterItem& item) override { return item.name; }
    void ValuesLoad() override;
};
