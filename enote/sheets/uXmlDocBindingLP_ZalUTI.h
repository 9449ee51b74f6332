#pragma once
// The sheet binding of the LP intermodal-unit enclosure "LP_ZalUTI" and its
// folder: up to 40 wagons, four unit lines per wagon, three goods lines per
// unit line in the further-commodities sections of the base.
//
// Ownership: the folder owns its sheets and the section table; a sheet holds
// the table through the shared pointer, so it may outlive the folder.

#include "documents/workbook/uXmlDocBindingLPBase.h"

// The getters this sheet binds itself (all but the six of the base).
#define SHT_LP_ZALUTI_OWN(X)                                                           \
    X(GetListNadanieNr, FListNadanieNr, 1107, 1107)                                    \
    X(GetListOdbiorca, FListOdbiorca, 1109, 1109)                                      \
    X(GetListStacjaNadaniaNr, FListStacjaNadaniaNr, 1106, 1106)                        \
    X(GetListStacjaNadaniaZarzad, FListStacjaNadaniaZarzad, 1105, 1105)                \
    X(GetListStacjaPrzeznaczenia, FListStacjaPrzeznaczenia, 1108, 1108)                \
    X(GetWagonGranicaObciazenia, FWagonGranicaObciazenia, 1123, 1123)                  \
    X(GetWagonMasa, FWagonMasa, 1122, 1122)                                            \
    X(GetWagonMasaRodzaj, FWagonMasaRodzaj, 1163, 1163)                                \
    X(GetWagonNr, FWagonNr, 1121, 1121)                                                \
    X(GetWagonOsie, FWagonOsie, 1124, 1124)                                            \
    X(GetWagonPlomby, FWagonPlomby, 1160, 1160)                                        \
    X(GetWagonPostanowieniaTaryfowe, FWagonPostanowieniaTaryfowe, 1125, 1125)          \
    X(GetWagonUTIMasa, FWagonUTIMasa, 1132, 1132)                                      \
    X(GetWagonUTINumerNHM, FWagonUTINumerNHM, 1133, 1133)                              \
    X(GetWagonUTINumer, FWagonUTINumer, 1131, 1131)                                    \
    X(GetWagonUTITowarNHMNumer, FWagonUTITowarNHMNumer, 1134, 1134)                    \
    X(GetWagonUTITowarNHMNazwa, FWagonUTITowarNHMNazwa, 1137, 1137)                    \
    X(GetWagonUTIPlomby, FWagonUTIPlomby, 1139, 1139)                                  \
    X(GetWagonUTITowarMasa, FWagonUTITowarMasa, 1135, 1135)                            \
    X(GetWagonUTIUwagi, FWagonUTIUwagi, 1138, 1138)                                    \
    X(GetWagonUwagi, FWagonUwagi, 1126, 1126)

class TShtBindingDocumentSheetLP_ZalUTI : public TShtBindingDocumentSheetLP_ZalUTIBase {
    HB_CLASS(TShtBindingDocumentSheetLP_ZalUTI, TShtBindingDocumentSheetLP_ZalUTIBase)
public:
    explicit TShtBindingDocumentSheetLP_ZalUTI(const TShtSectionStructsPtr& AStruct);
    SHT_LP_ZALUTI_OWN(SHT_GETTER_IMPL)

private:
    SHT_LP_ZALUTI_OWN(SHT_GETTER_FIELD)
};

class TShtBindingDocumentFolderLP_ZalUTI : public TShtBindingDocumentFolderZalUTIBase,
                                           public virtual IShtBindingDocumentFolderLPUTIEnclosure {
    HB_CLASS(TShtBindingDocumentFolderLP_ZalUTI, TShtBindingDocumentFolderZalUTIBase)
public:
    TShtBindingDocumentFolderLP_ZalUTI();
    IPtr<IShtBindingDocumentSheetLPUTIEnclosure> NewSheet() override;
};

// Rows of the enclosure.
constexpr int kLPZalUTIWagons = 40;
constexpr int kLPZalUTIUnitsPerWagon = 4;
constexpr int kLPZalUTIGoodsPerUnit = 3;
