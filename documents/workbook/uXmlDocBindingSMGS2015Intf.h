/*
 * Declares what the converters see of the SMGS2015 note and its wagon annex: one sheet interface
 * and one folder interface for each. The sections of a form stand in a macro list, and each sheet
 * interface expands its list twice, into pure getters and into a static table of the same getters.
 * Implementing classes can expand the same list again, which keeps names and section numbers in
 * step. Section numbers count only within a form: 1392 is GetWagonyFormatLinie on the note and
 * GetPodpis on the annex.
 */
#pragma once
// Typed sheet interfaces of the SMGS consignment note, form of 2015
// ("SMGS2015"), and of its wagon annex ("SMGS2015_Zal").

#include "documents/workbook/uXmlDocBindingIntf.h"

// ---------------------------------------------------------------- SMGS2015
// The supplementary sheet (1393) is Base64.
#define SHT_SMGS2015_SHEET(X)                                                         \
    X(GetArkuszDodatkowy, FArkuszDodatkowy, 1393, 1393)                               \
    X(GetDokumentyZalaczone, FDokumentyZalaczone, 1316, 1316)                         \
    X(GetNadawca, FNadawca, 1302, 1302)                                               \
    X(GetNadawcaPodpis, FNadawcaPodpis, 1356, 1356)                                   \
    X(GetNadawcaRegon, FNadawcaRegon, 1335, 1335)                                     \
    X(GetNumerPrzesylki, FNumerPrzesylki, 1359, 1359)                                 \
    X(GetOdbiorca, FOdbiorca, 1303, 1303)                                             \
    X(GetOdbiorcaRegon, FOdbiorcaRegon, 1337, 1337)                                   \
    X(GetOplatyPrzewozowe, FOplatyPrzewozowe, 1314, 1314)                             \
    X(GetOswiadczeniaNadawcy, FOswiadczeniaNadawcy, 1304, 1304)                       \
    X(GetOswiadczeniaNWP, FOswiadczeniaNWP, 1306, 1306)                               \
    X(GetPlombyCechy, FPlombyCechy, 1334, 1334)                                       \
    X(GetPlombyIlosc, FPlombyIlosc, 1333, 1333)                                       \
    X(GetPrzewoznicyNazwa, FPrzewoznicyNazwa, 1384, 1384)                             \
    X(GetPrzewoznicyOdcinki, FPrzewoznicyOdcinki, 1385, 1385)                         \
    X(GetPrzewoznicyStacje, FPrzewoznicyStacje, 1386, 1386)                           \
    X(GetPrzewoznik, FPrzewoznik, 1390, 1390)                                         \
    X(GetPunktyGranStacje, FPunktyGranStacje, 1307, 1307)                             \
    X(GetStacjaNadania, FStacjaNadania, 1301, 1301)                                   \
    X(GetStacjaNadaniaNumer, FStacjaNadaniaNumer, 1387, 1387)                         \
    X(GetStacjaPrzeznaczenia, FStacjaPrzeznaczenia, 1308, 1308)                       \
    X(GetTowar, FTowar, 1345, 1345)                                                   \
    X(GetTowarIloscSztuk, FTowarIloscSztuk, 1346, 1346)                               \
    X(GetTowarMasa, FTowarMasa, 1347, 1347)                                           \
    X(GetTowarRodzajOpak, FTowarRodzajOpak, 1344, 1344)                               \
    X(GetTowarSposobUstalMasy, FTowarSposobUstalMasy, 1320, 1320)                     \
    X(GetTowarSumaIlosc, FTowarSumaIlosc, 1372, 1372)                                 \
    X(GetTowarSumaMasa, FTowarSumaMasa, 1373, 1373)                                   \
    X(GetTowarZaladowanyPrzez, FTowarZaladowanyPrzez, 1315, 1315)                     \
    X(GetUwagiCelneIAdm, FUwagiCelneIAdm, 1305, 1305)                                 \
    X(GetUwagiNaleznosci, FUwagiNaleznosci, 1376, 1376)                               \
    X(GetWagonDostawca, FWagonDostawca, 1378, 1378)                                   \
    X(GetWagonGranicaObciazenia, FWagonGranicaObciazenia, 1322, 1322)                 \
    X(GetWagonNr, FWagonNr, 1321, 1321)                                               \
    X(GetWagonOsie, FWagonOsie, 1323, 1323)                                           \
    X(GetWagonPoPrzeladIlosc, FWagonPoPrzeladIlosc, 1381, 1381)                       \
    X(GetWagonPoPrzeladMasa, FWagonPoPrzeladMasa, 1325, 1325)                         \
    X(GetWagonTara, FWagonTara, 1324, 1324)                                           \
    X(GetWagonTypCysterny, FWagonTypCysterny, 1380, 1380)                             \
    X(GetWagonyFormat, FWagonyFormat, 1391, 1391)                                     \
    X(GetWagonyFormatLinie, FWagonyFormatLinie, 1392, 1392)                           \
    X(GetWagonyLiczbaLiniiPelnych, FWagonyLiczbaLiniiPelnych, 1351, 1351)

// The typed view of one note, with 42 getters that each stand for a section. Adding a row to the
// list adds a pure getter, so a class that does not implement it becomes abstract and can no
// longer be created. The number in the new row also needs a struct in the folder's constructor.
// DocumentId repeats the text that constructor passes to its base; the two are separate literals,
// so a change to one must be made in the other.
struct IShtBindingDocumentSheetSMGS2015 : virtual IShtBindingDocumentSheetBase {
    // The GUID identifies the interface, so an interface copied from this one needs a new value.
    HB_INTERFACE(IShtBindingDocumentSheetSMGS2015, "{834A821E-7292-4963-B5A8-FF75284920B0}")
    SHT_SMGS2015_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "SMGS2015";
    // Built at compile time from the same list as the pure getters, so the table can be read
    // without a sheet object and follows the order of the rows. The size is left to the compiler
    // and grows with the list.
    static constexpr TShtGetterDecl Getters[] = {SHT_SMGS2015_SHEET(SHT_GETTER_DECL)};
};

// Fixes the sheet type of the generic folder, so that NewSheet returns this note's interface
// without a cast. It is declared by name alone, without a GUID, unlike the annex folder below.
struct IShtBindingDocumentFolderSMGS2015 : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015> {
    HB_INTERFACE_NAMED(IShtBindingDocumentFolderSMGS2015)
};

// ---------------------------------------------------------------- SMGS2015_Zal
// The enclosure base binds GetWagonOpisDodatkowy; the six sums declare no
// row count (any row number names a field).
#define SHT_SMGS2015_ZAL_OWN(X)                                                       \
    X(GetPrzesylkaNr, FPrzesylkaNr, 1359, 1359)                                       \
    X(GetPodpis, FPodpis, 1392, 1392)                                                 \
    X(GetSumaNetto2Linia, FSumaNetto2Linia, 2338, 2338)                               \
    X(GetSumaBrutto2Linia, FSumaBrutto2Linia, 2336, 2336)                             \
    X(GetWagonyFormat, FWagonyFormat, 1391, 1391)                                     \
    X(GetWagonNumer, FWagonNumer, 1321, 1321)                                         \
    X(GetWagonDostawca, FWagonDostawca, 1378, 1378)                                   \
    X(GetWagonGranicaObc, FWagonGranicaObc, 1322, 1322)                               \
    X(GetWagonOsie, FWagonOsie, 1323, 1323)                                           \
    X(GetWagonTara, FWagonTara, 1324, 1324)                                           \
    X(GetWagonTypCysterny, FWagonTypCysterny, 1380, 1380)                             \
    X(GetWagonLadunekIlosc, FWagonLadunekIlosc, 1346, 1346)                           \
    X(GetWagonLadunekMasa, FWagonLadunekMasa, 1347, 1347)                             \
    X(GetWagonLadunekParam1, FWagonLadunekParam1, 2325, 2325)                         \
    X(GetWagonLadunekParam2, FWagonLadunekParam2, 2326, 2326)                         \
    X(GetWagonLadunekParam3, FWagonLadunekParam3, 2327, 2327)                         \
    X(GetWagonL1PlombyIlosc, FWagonL1PlombyIlosc, 1333, 1333)                         \
    X(GetWagonL1PlombyCechy, FWagonL1PlombyCechy, 1334, 1334)                         \
    X(GetWagonL1Uwagi, FWagonL1Uwagi, 2317, 2317)                                     \
    X(GetWagonOpis, FWagonOpis, 2328, 2328)                                           \
    X(GetWagonL2LadunekIlosc, FWagonL2LadunekIlosc, 2334, 2334)                       \
    X(GetWagonL2LadunekMasa, FWagonL2LadunekMasa, 2335, 2335)                         \
    X(GetWagonL2PlombyCechy, FWagonL2PlombyCechy, 2330, 2330)                         \
    X(GetWagonL2PlombyIlosc, FWagonL2PlombyIlosc, 2329, 2329)                         \
    X(GetWagonL2Uwagi, FWagonL2Uwagi, 2331, 2331)                                     \
    X(GetSumaOsie, FSumaOsie, 2332, 2332)                                             \
    X(GetSumaTara, FSumaTara, 2333, 2333)                                             \
    X(GetSumaIlosc, FSumaIlosc, 2322, 2322)                                           \
    X(GetSumaMasaNetto, FSumaMasaNetto, 2306, 2306)                                   \
    X(GetSumaMasa2, FSumaMasa2, 2337, 2337)                                           \
    X(GetSumaMasaBrutto, FSumaMasaBrutto, 2307, 2307)
// Kept apart from the list above because the enclosure's base class supplies this getter. A class
// built on that base should expand only its own list; expanding this one as well would declare the
// getter a second time.
#define SHT_SMGS2015_ENCLOSURE_BASE(X) X(GetWagonOpisDodatkowy, FWagonOpisDodatkowy, 2399, 2399)
// Joins both lists for the interface, which must declare the getters whichever class implements
// them. A getter belongs in just one of the two, since a name in both would be declared twice
// here. The lists are simply placed side by side, so the macro passed as X has to end each entry
// itself, as a declaration or as a table element.
#define SHT_SMGS2015_ZAL_SHEET(X) SHT_SMGS2015_ZAL_OWN(X) SHT_SMGS2015_ENCLOSURE_BASE(X)

// The typed view of one annex sheet: 31 getters from the form's own list and one from the
// enclosure base. Some numbers also occur on the note, such as 1321 for the wagon number, but
// under getters that may be named differently: GetWagonNumer here, GetWagonNr there. Code for one
// form therefore does not carry over to the other by name.
struct IShtBindingDocumentSheetSMGS2015Enclosure : virtual IShtBindingDocumentSheetBase {
    HB_INTERFACE(IShtBindingDocumentSheetSMGS2015Enclosure, "{AB715A8D-0443-465C-BA8B-27D8E772A3A4}")
    SHT_SMGS2015_ZAL_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "SMGS2015_Zal";
    // Uses the joined list, so the table has 32 entries and ends with the base's
    // GetWagonOpisDodatkowy, although the form's own list leaves it out.
    static constexpr TShtGetterDecl Getters[] = {SHT_SMGS2015_ZAL_SHEET(SHT_GETTER_DECL)};
};

// Separate from the note's folder interface and not derived from it, so a folder of one form
// cannot be passed where the other is expected.
struct IShtBindingDocumentFolderSMGS2015Enclosure
    : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015Enclosure> {
    HB_INTERFACE(IShtBindingDocumentFolderSMGS2015Enclosure, "{25316901-5CB8-42C0-9BDF-828F52FDD77F}")
};
