/*
 * Describes each form once, as a macro list of getters, and derives everything else from that
 * list. Expanding it with SHT_GETTER_PURE gives the sheet interface its accessors, and with
 * SHT_GETTER_DECL a constant table of getter names and section ids. The LP binding class expands
 * the same list again for its fields, getter bodies and binding, so a row added there reaches all
 * of them together. The folder's AddStruct calls are written by hand and need a matching id. Each
 * form also has a folder interface that ties the generic folder to its sheet type.
 */
#pragma once
// Typed sheet interfaces of the domestic consignment note "LP" and of its
// enclosures: the wagon list "LP_ZAL2002" and the intermodal-unit enclosure
// "LP_ZalUTI" (whose full binding lives with the e-note sheets).

#include "documents/workbook/uXmlDocBindingIntf.h"

// ---------------------------------------------------------------- LP
// Sheet "LP"; unit "Lp11". The supplementary sheet (1055) is Base64, all others plain.
#define SHT_LP_SHEET(X)                                                                \
    X(GetArkuszUzupelniajacy, FArkuszUzupelniajacy, 1055, 1055)                        \
    X(GetDrogaPrzewozu, FDrogaPrzewozu, 1011, 1011)                                    \
    X(GetKodBDO, FKodBDO, 1056, 1056)                                                  \
    X(GetCarvantisInfo, FCarvantisInfo, 1013, 1013)                                    \
    X(GetNadawca, FNadawca, 1003, 1003)                                                \
    X(GetOdbiorca, FOdbiorca, 1004, 1004)                                              \
    X(GetOswiadczeniaNadawcy, FOswiadczeniaNadawcy, 1008, 1008)                        \
    X(GetOswiadczeniaNWK, FOswiadczeniaNWK, 1052, 1052)                                \
    X(GetPlatnosci, FPlatnosci, 1009, 1009)                                            \
    X(GetPrzesylkaRodzaj, FPrzesylkaRodzaj, 1057, 1057)                                \
    X(GetStacjaNadania, FStacjaNadania, 1012, 1012)                                    \
    X(GetStacjaPrzeznaczenia, FStacjaPrzeznaczenia, 1000, 1000)                        \
    X(GetTowarInfo, FTowarInfo, 1005, 1005)                                            \
    X(GetTowarMasaKolei, FTowarMasaKolei, 1021, 1021)                                  \
    X(GetTowarMasaNadawcy, FTowarMasaNadawcy, 1020, 1020)                              \
    X(GetTowarNazwa, FTowarNazwa, 1018, 1018)                                          \
    X(GetTowarOpakowanieNazwa, FTowarOpakowanieNazwa, 1023, 1023)                      \
    X(GetTowarOpakowanieLiczba, FTowarOpakowanieLiczba, 1022, 1022)                    \
    X(GetTowarPozycja, FTowarPozycja, 1019, 1019)                                      \
    X(GetWagonGranicaObciazenia, FWagonGranicaObciazenia, 1016, 1016)                  \
    X(GetWagonMasa, FWagonMasa, 1015, 1015)                                            \
    X(GetWagonNr, FWagonNr, 1014, 1014)                                                \
    X(GetWagonOsie, FWagonOsie, 1017, 1017)                                            \
    X(GetWagonPostanowieniaTaryfowe, FWagonPostanowieniaTaryfowe, 1051, 1051)          \
    X(GetWagonPrzyboryCecha, FWagonPrzyboryCecha, 1025, 1025)                          \
    X(GetWagonPrzyboryLiczba, FWagonPrzyboryLiczba, 1028, 1028)                        \
    X(GetWagonPrzyboryMasa, FWagonPrzyboryMasa, 1029, 1029)                            \
    X(GetWagonPrzyboryMasaSzt, FWagonPrzyboryMasaSzt, 1050, 1050)                      \
    X(GetWagonPrzyboryNazwa, FWagonPrzyboryNazwa, 1024, 1024)                          \
    X(GetWagonPrzyboryNr, FWagonPrzyboryNr, 1026, 1026)                                \
    X(GetWagonPrzyborySymbol, FWagonPrzyborySymbol, 1027, 1027)                        \
    X(GetWagonTaraZBelki, FWagonTaraZBelki, 1053, 1053)                                \
    X(GetWagonTaraSprawdzona, FWagonTaraSprawdzona, 1054, 1054)                        \
    X(GetWagonyLiczbaLiniiPelnych, FWagonyLiczbaLiniiPelnych, 1049, 1049)              \
    X(GetWagonyLiczbaLiniiUTI, FWagonyLiczbaLiniiUTI, 1048, 1048)                      \
    X(GetWagonyStatystyka, FWagonyStatystyka, 1002, 1002)                              \
    X(GetWagonyZaladowano, FWagonyZaladowano, 1010, 1010)

// The order of the list is the order in which the virtual getters are declared, so moving a row
// changes the layout of the interface and everything using it has to be rebuilt together. Deriving
// virtually from the sheet base lets the implementing class take GetSheetData and Attachments from
// its own base class.
struct IShtBindingDocumentSheetLP : virtual IShtBindingDocumentSheetBase {
    // The id also feeds the generic folder: IShtBindingDocumentFolderBase XORs its own id with
    // this one. The first parts B67D3409 and 5E7F127E give E8022677, so changing the sheet id
    // changes the id of its folder instance too.
    HB_INTERFACE(IShtBindingDocumentSheetLP, "{5E7F127E-ADDA-41EF-B1DE-0A353621A440}")
    SHT_LP_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "LP";
    // The first row becomes {"GetArkuszUzupelniajacy", 1055, 1055}. In this form the bound and the
    // declared id agree in every row. The array takes its size from the list, so no count needs
    // updating when a row is added.
    static constexpr TShtGetterDecl Getters[] = {SHT_LP_SHEET(SHT_GETTER_DECL)};
};

// Unit "Lp11".
struct IShtBindingDocumentFolderLP : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP> {
    // Adds no methods, only an id separate from the mixed one of the generic folder. The
    // implementing class therefore meets it with the methods it already has for the generic
    // interface.
    HB_INTERFACE(IShtBindingDocumentFolderLP, "{56C25126-AE68-41F4-BB17-6D8786B3A043}")
};

// ---------------------------------------------------------------- LP_ZAL2002
// Sheet "LP_ZAL2002"; unit "Lp23"; base class "TShtBindingDocumentSheetLP_ZalWagonBase";
// unit "uXmlDocBindingLPBase". The base binds GetWagonOpisDodatkowy.
#define SHT_LP_ZAL2002_SHEET(X)                                                        \
    X(GetFormularzPrzybory2Linia, FFormularzPrzybory2Linia, 2455, 2455)                \
    X(GetListNadanieNr, FListNadanieNr, 2402, 2402)                                    \
    X(GetListOdbiorca, FListOdbiorca, 2445, 2445)                                      \
    X(GetListStacjaNadaniaZarzad, FListStacjaNadaniaZarzad, 2400, 2400)                \
    X(GetListStacjaNadaniaNr, FListStacjaNadaniaNr, 2401, 2401)                        \
    X(GetListStacjaPrzeznaczenia, FListStacjaPrzeznaczenia, 2444, 2444)                \
    X(GetTowarMasaKolei, FTowarMasaKolei, 2436, 2436)                                  \
    X(GetTowarMasaNadawcy, FTowarMasaNadawcy, 2435, 2435)                              \
    X(GetTowarPozycja, FTowarPozycja, 2434, 2434)                                      \
    X(GetWagonGranicaObciazenia, FWagonGranicaObciazenia, 2432, 2432)                  \
    X(GetWagonMasa, FWagonMasa, 2431, 2431)                                            \
    X(GetWagonMasaRodzaj, FWagonMasaRodzaj, 2481, 2481)                                \
    X(GetWagonNr, FWagonNr, 2426, 2426)                                                \
    X(GetWagonOpis, FWagonOpis, 2404, 2404)                                            \
    X(GetWagonOpisDodatkowy, FWagonOpisDodatkowy, 2490, 0)                             \
    X(GetWagonOsie, FWagonOsie, 2433, 2433)                                            \
    X(GetWagonPostanowieniaTaryfowe, FWagonPostanowieniaTaryfowe, 2457, 2457)          \
    X(GetWagonPrzyboryCecha, FWagonPrzyboryCecha, 2438, 2438)                          \
    X(GetWagonPrzyboryLiczba, FWagonPrzyboryLiczba, 2441, 2441)                        \
    X(GetWagonPrzyboryMasa, FWagonPrzyboryMasa, 2442, 2442)                            \
    X(GetWagonPrzyboryNazwa, FWagonPrzyboryNazwa, 2437, 2437)                          \
    X(GetWagonPrzyboryNr, FWagonPrzyboryNr, 2439, 2439)                                \
    X(GetWagonPrzyborySymbol, FWagonPrzyborySymbol, 2440, 2440)                        \
    X(GetWagonUwagi, FWagonUwagi, 2443, 2443)

// The wagon sheet base implements just GetWagonOpisDodatkowy. The other getters stay pure there,
// so that base cannot be created itself, and a form class has to supply all of them. Getter names
// recur between forms with different sections: GetWagonNr is 2426 here but 1014 on the LP sheet,
// so an id must be taken from the list of the right form.
struct IShtBindingDocumentSheetLPWagonEnclosure : virtual IShtBindingDocumentSheetBase {
    // Mixed into the generic folder id in the same way as for LP: B67D3409 XOR 4AC43F92 starts the
    // result with FCB90B9B, which keeps the two folder instances apart.
    HB_INTERFACE(IShtBindingDocumentSheetLPWagonEnclosure, "{4AC43F92-161A-4561-8908-5140DCA0D4DC}")
    SHT_LP_ZAL2002_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "LP_ZAL2002";
    // GetWagonOpisDodatkowy is the one row with a DeclaredId of 0, because the base class binds
    // it. Its section is still 2490, so code that needs the real section has to read SectionId and
    // not DeclaredId.
    static constexpr TShtGetterDecl Getters[] = {SHT_LP_ZAL2002_SHEET(SHT_GETTER_DECL)};
};

// Unit "Lp23"; base class "TShtBindingDocumentFolderZalWagonBase".
struct IShtBindingDocumentFolderLPWagonEnclosure
    : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPWagonEnclosure> {
    // TShtBindingDocumentFolderZalWagonBase derives from the generic folder alone. A concrete
    // folder has to inherit this interface itself in order to be usable through it.
    HB_INTERFACE(IShtBindingDocumentFolderLPWagonEnclosure, "{AA72F3DA-272D-433B-87B1-1892D31E1C9D}")
};

// ---------------------------------------------------------------- LP_ZalUTI
// Sheet "LP_ZalUTI"; unit "Lp21"; base class "TShtBindingDocumentSheetLP_ZalUTIBase";
// unit "uXmlDocBindingLPBase". The six shared getters (declared id 0) are
// bound by the base; the others by the full binding of the enclosure.
// Print lengths: GetWagonPlomby 200, GetWagonUTITowarNHMNazwa 500,
// GetWagonUTIPlomby 200, GetWagonUTIUwagi 300.
#define SHT_LP_ZALUTI_SHEET(X)                                                         \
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
    X(GetWagonTowarMasa, FWagonTowarMasa, 1193, 0)                                     \
    X(GetWagonTowarNHMNazwa, FWagonTowarNHMNazwa, 1195, 0)                             \
    X(GetWagonTowarNHMNumer, FWagonTowarNHMNumer, 1194, 0)                             \
    X(GetWagonUTIMasa, FWagonUTIMasa, 1132, 1132)                                      \
    X(GetWagonUTINumerNHM, FWagonUTINumerNHM, 1133, 1133)                              \
    X(GetWagonUTINumer, FWagonUTINumer, 1131, 1131)                                    \
    X(GetWagonUTITowarNHMNumer, FWagonUTITowarNHMNumer, 1134, 1134)                    \
    X(GetWagonUTITowarNHMNazwa, FWagonUTITowarNHMNazwa, 1137, 1137)                    \
    X(GetWagonUTIPlomby, FWagonUTIPlomby, 1139, 1139)                                  \
    X(GetWagonUTITowarMasa, FWagonUTITowarMasa, 1135, 1135)                            \
    X(GetWagonUTITowaryMasa, FWagonUTITowaryMasa, 1190, 0)                             \
    X(GetWagonUTITowaryNHMNazwa, FWagonUTITowaryNHMNazwa, 1192, 0)                     \
    X(GetWagonUTITowaryNHMNumer, FWagonUTITowaryNHMNumer, 1191, 0)                     \
    X(GetWagonUTIUwagi, FWagonUTIUwagi, 1138, 1138)                                    \
    X(GetWagonUwagi, FWagonUwagi, 1126, 1126)

// The six getters the enclosure base binds, in the order of its fields.
#define SHT_LP_ZALUTI_BASE(X)                                                          \
    X(GetWagonTowarMasa, FWagonTowarMasa, 1193, 0)                                     \
    X(GetWagonTowarNHMNazwa, FWagonTowarNHMNazwa, 1195, 0)                             \
    X(GetWagonTowarNHMNumer, FWagonTowarNHMNumer, 1194, 0)                             \
    X(GetWagonUTITowaryMasa, FWagonUTITowaryMasa, 1190, 0)                             \
    X(GetWagonUTITowaryNHMNazwa, FWagonUTITowaryNHMNazwa, 1192, 0)                     \
    X(GetWagonUTITowaryNHMNumer, FWagonUTITowaryNHMNumer, 1191, 0)

// Six getters appear twice, in this form's full list and in SHT_LP_ZALUTI_BASE, and the two must
// be edited together. A getter name found only in the base list fails to compile, since its
// override has nothing to override. A differing id does compile: the sheet would then bind one
// section while the Getters table reports another.
struct IShtBindingDocumentSheetLPUTIEnclosure : virtual IShtBindingDocumentSheetBase {
    // Here the mix begins with B67D3409 XOR BBF9C52F, which is 0D84F126. A copied id that was left
    // unchanged would give two sheet interfaces, and their generic folders, the same identity.
    HB_INTERFACE(IShtBindingDocumentSheetLPUTIEnclosure, "{BBF9C52F-E688-406A-97DF-74D49FBC8890}")
    SHT_LP_ZALUTI_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "LP_ZalUTI";
    // Rows follow the list and not the numbers: the table opens with 1107, 1109, 1106. A search by
    // section id therefore has to scan it and cannot assume sorted order. The six rows with
    // DeclaredId 0 are those the enclosure base binds, for instance GetWagonTowarMasa with section
    // 1193.
    static constexpr TShtGetterDecl Getters[] = {SHT_LP_ZALUTI_SHEET(SHT_GETTER_DECL)};
};

// Unit "Lp21"; base class "TShtBindingDocumentFolderZalUTIBase".
struct IShtBindingDocumentFolderLPUTIEnclosure
    : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure> {
    // As with the wagon list, the folder base covers only the generic interface and its six shared
    // sections. The form's own folder class adds this interface, the remaining sections and
    // NewSheet.
    HB_INTERFACE(IShtBindingDocumentFolderLPUTIEnclosure, "{5FB8B2FC-3534-4488-A35A-AD06AA7B0376}")
};
