#pragma once
// The wagon list of the CIM note of 2006 ("WCIM_2006"): the enclosure base
// shared by the CIM wagon-list bindings (the NHM code per line) and the form.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingCIM2006Intf.h"

#define SHT_CIM2006_ENCLOSURE_BASE(X) X(GetWagonyTowarNHM, FWagonTowarNHM, 1399, 0)

class TShtBindingDocumentSheetCIM2006_EnclosureBase : public TShtBindingDocumentSheetBase,
                                                      public virtual IShtBindingDocumentSheetCIM2006Enclosure {
    HB_CLASS(TShtBindingDocumentSheetCIM2006_EnclosureBase, TShtBindingDocumentSheetBase)
public:
    explicit TShtBindingDocumentSheetCIM2006_EnclosureBase(const TShtSectionStructsPtr& AStruct);
    SHT_CIM2006_ENCLOSURE_BASE(SHT_GETTER_IMPL)

protected:
    SHT_CIM2006_ENCLOSURE_BASE(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderCIM2006EnclosureBase
    : public TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure> {
    HB_CLASS(TShtBindingDocumentFolderCIM2006EnclosureBase,
             TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure>)
public:
    TShtBindingDocumentFolderCIM2006EnclosureBase(const QString& ADocumentId, int ADocumentSize);
};

// The getters the wagon-list sheet binds itself (all but the base's one).
#define SHT_WCIM2006_OWN(X)                                                            \
    X(GetDokumentCelny, FDokumentCelny, 1459, 1459)                                    \
    X(GetDrogaPrzewozu, FDrogaPrzewozu, 1402, 1402)                                    \
    X(GetIdentyfikacjaKraj, FIdentyfikacjaKraj, 1484, 1484)                            \
    X(GetIdentyfikacjaNrNadania, FIdentyfikacjaNrNadania, 1487, 1487)                  \
    X(GetIdentyfikacjaPrzewoznik, FIdentyfikacjaPrzewoznik, 1486, 1486)                \
    X(GetIdentyfikacjaStacja, FIdentyfikacjaStacja, 1485, 1485)                        \
    X(GetNadawca, FNadawca, 1403, 1403)                                                \
    X(GetOdbiorca, FOdbiorca, 1404, 1404)                                              \
    X(GetOdprawaCelna, FOdprawaCelna, 1453, 1453)                                      \
    X(GetPrzesylkaDnia, FPrzesylkaDnia, 1489, 1489)                                    \
    X(GetPrzesylkaPociag, FPrzesylkaPociag, 1488, 1488)                                \
    X(GetPrzesylkaPrzyjecieData, FPrzesylkaPrzyjecieData, 1482, 1482)                  \
    X(GetStacjaNadania, FStacjaNadania, 1400, 1400)                                    \
    X(GetStacjaPrzeznaczenia, FStacjaPrzeznaczenia, 1401, 1401)                        \
    X(GetSumaOsi, FSumaOsi, 1467, 1467)                                                \
    X(GetSumaOsiLad, FSumaOsiLad, 1493, 1493)                                          \
    X(GetSumaOsiProz, FSumaOsiProz, 1494, 1494)                                        \
    X(GetSumaMasaNetto, FSumaMasaNetto, 1468, 1468)                                    \
    X(GetSumaMasaTara, FSumaMasaTara, 1469, 1469)                                      \
    X(GetSumaMasaBrutto, FSumaMasaBrutto, 1470, 1470)                                  \
    X(GetTowarCechy, FTowarCechy, 1457, 1457)                                          \
    X(GetTowarNHM, FTowarNHM, 1456, 1456)                                              \
    X(GetTowarOpis, FTowarOpis, 1405, 1405)                                            \
    X(GetUwagiOpis, FUwagiOpis, 1495, 1495)                                            \
    X(GetWagonUTI, FWagonUTI, 1455, 1455)                                              \
    X(GetWagonyGranicaObc, FWagonyGranicaObc, 1483, 1483)                              \
    X(GetWagonyInformacje, FWagonyInformacje, 1466, 1466)                              \
    X(GetWagonyPrzyboryIlosc, FWagonyPrzyboryIlosc, 1491, 1491)                        \
    X(GetWagonyMasaBrutto, FWagonyMasaBrutto, 1465, 1465)                              \
    X(GetWagonyMasaLadunku, FWagonyMasaLadunku, 1463, 1463)                            \
    X(GetWagonyMasaTara, FWagonyMasaTara, 1464, 1464)                                  \
    X(GetWagonyNumer, FWagonyNumer, 1460, 1460)                                        \
    X(GetWagonyOsie, FWagonyOsie, 1461, 1461)                                          \
    X(GetWagonyTowarOpis, FWagonyTowarOpis, 1407, 1407)                                \
    X(GetWagonyTowarRID, FWagonyTowarRID, 1462, 1462)                                  \
    X(GetWykazZdawczy, FWykazZdawczy, 1458, 1458)                                      \
    X(GetWystawienieMiejsceData, FWystawienieMiejsceData, 1490, 1490)

class TShtBindingDocumentSheetWCIM_2006 : public TShtBindingDocumentSheetCIM2006_EnclosureBase {
    HB_CLASS(TShtBindingDocumentSheetWCIM_2006, TShtBindingDocumentSheetCIM2006_EnclosureBase)
public:
    explicit TShtBindingDocumentSheetWCIM_2006(const TShtSectionStructsPtr& AStruct);
    SHT_WCIM2006_OWN(SHT_GETTER_IMPL)

private:
    SHT_WCIM2006_OWN(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderWCIM_2006 : public TShtBindingDocumentFolderCIM2006EnclosureBase,
                                           public virtual IShtBindingDocumentFolderCIM2006Enclosure {
    HB_CLASS(TShtBindingDocumentFolderWCIM_2006, TShtBindingDocumentFolderCIM2006EnclosureBase)
public:
    TShtBindingDocumentFolderWCIM_2006();
    IPtr<IShtBindingDocumentSheetCIM2006Enclosure> NewSheet() override;
};
