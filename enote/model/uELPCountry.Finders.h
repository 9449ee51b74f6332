#pragma once
// The letter code of a country by its dictionary code: the countries of the
// general dictionary valid on the day of loading whose name ends with a
// bracketed letter code ("Polska (PL)" answers "PL" for its code).
// Reference counted, as every dictionary finder.

#include "enote/service/HbELPPKPCargo.Utils.h"

class THbELPDictionaryCountryLetterCodeFinder : public THbELPDictionaryUtilsFinderBase<TELPDictionaryCountryItem> {
    HB_CLASS_NAMED("THbELPDictionaryCountryLetterCodeFinder", THbELPDictionaryCountryLetterCodeFinder,
                   THbELPDictionaryUtilsBase)
public:
    using THbELPDictionaryUtilsFinderBase::THbELPDictionaryUtilsFinderBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

protected:
    QString ItemKey(const TELPDictionaryCountryItem& item) override { return item.code; }
    QString ItemText(const TELPDictionaryCountryItem& item) override { return item.symbol; }
    void ValuesLoad() override;
};
