#pragma once
// The carrier-dictionary look-ups of the international note: tariff names,
// additional-charge names and border points (by code and the railway the
// route enters). Each loads the items valid today on its first look-up and
// keeps them until the dictionaries are refreshed; made silent, a finder
// whose dictionary cannot be read stays empty and finds nothing.
//
// Ownership: reference counted; each holds the dictionary store it was given.

#include "enote/service/HbELPPKPCargo.Utils.h"

struct IELPBorderPointFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IELPBorderPointFinder)
    // The item under ACode and AAdministrationIn (as decimal text: "51" and
    // "051" differ); false and a cleared item when there is none.
    virtual bool FindData(const QString& ACode, const QString& AAdministrationIn, TELPDictionaryBorderPointItem& AData) = 0;
    virtual bool FindName(const QString& ACode, const QString& AAdministrationIn, QString& AName) = 0;
};

class TTariffDataFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryTariffItem> {
    HB_CLASS_NAMED("TTariffDataFinder", TTariffDataFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;

protected:
    QString ItemKey(const TELPDictionaryTariffItem& item) override { return item.code; }
    QString ItemText(const TELPDictionaryTariffItem& item) override { return item.name; }
    void ValuesLoad() override;
};

class TELPCIMAdditionalChargeFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryAdditionalChargeItem> {
    HB_CLASS_NAMED("TELPCIMAdditionalChargeFinder", TELPCIMAdditionalChargeFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;

protected:
    QString ItemKey(const TELPDictionaryAdditionalChargeItem& item) override { return item.code; }
    QString ItemText(const TELPDictionaryAdditionalChargeItem& item) override { return item.name; }
    void ValuesLoad() override;
};

class TELPBorderPointFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryBorderPointItem>,
                              public virtual IELPBorderPointFinder {
    HB_CLASS_NAMED("TELPBorderPointFinder", TELPBorderPointFinder, THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    static QString Key(const QString& ACode, const QString& AAdministrationIn)
    {
        return ACode + QLatin1Char(':') + AAdministrationIn;
    }
    bool FindData(const QString& ACode, const QString& AAdministrationIn, TELPDictionaryBorderPointItem& AData) override
    {
        return FindItem(Key(ACode, AAdministrationIn), AData);
    }
    bool FindName(const QString& ACode, const QString& AAdministrationIn, QString& AName) override
    {
        return FindNameByCode(Key(ACode, AAdministrationIn), AName);
    }

protected:
    QString ItemKey(const TELPDictionaryBorderPointItem& item) override
    {
        return Key(item.code, QString::number(item.administrationIn));
    }
    QString ItemText(const TELPDictionaryBorderPointItem& item) override { return item.name; }
    void ValuesLoad() override;
};

inline const QString ELPCIMFinderTariffName = QStringLiteral("IID_ELP_CIM_FINDER_TARIFF_NAME");
inline const QString ELPCIMFinderAdditionalChargeName = QStringLiteral("IID_ELP_CIM_FINDER_ADDITIONAL_CHARGE_NAME");
