/*
 * Describes two forms, a consignment note and its wagon list, as macro lists from which the typed
 * sheet interfaces are generated. An entry names a getter, a field and section numbers; the macro
 * passed as X decides what the list becomes, here pure virtual methods or a constexpr table, and
 * in an implementing class its fields, getters and bindings. Each folder interface ties the folder
 * template to one sheet interface. List order sets the order of the methods and of the table rows.
 * Section numbers belong to a form: GetNadawca is 3602 in the first and 1403 in the second.
 */
#pragma once
// Typed sheet interfaces of the CIM consignment note, form of 2006
// ("CIM2006"), and of its wagon list ("WCIM_2006").

#include "documents/workbook/uXmlDocBindingIntf.h"

// ---------------------------------------------------------------- CIM2006
// Sheet "CIM2006"; unit "Lp33". The supplementary sheet (3775) is Base64;
// GetTowarCechy has a print added-line length of 30.
#define SHT_CIM2006_SHEET(X)                                                           \
    X(GetArkuszUzupelniajacy, FArkuszUzupelniajacy, 3775, 3775)                        \
    X(GetCIM, FCIM, 3600, 3600)                                                        \
    X(GetCUV, FCUV, 3601, 3601)                                                        \
    X(GetDeklaracjeWartosci, FDeklaracjeWartosci, 3646, 3646)                          \
    X(GetDokumentyZalaczone, FDokumentyZalaczone, 3612, 3612)                          \
    X(GetDrogaPrzewozu, FDrogaPrzewozu, 3666, 3666)                                    \
    X(GetFrankowanieKody, FFrankowanieKody, 3651, 3651)                                \
    X(GetIdentyfikacjaKraj, FIdentyfikacjaKraj, 3667, 3667)                            \
    X(GetIdentyfikacjaNrNadania, FIdentyfikacjaNrNadania, 3670, 3670)                  \
    X(GetIdentyfikacjaPrzewoznik, FIdentyfikacjaPrzewoznik, 3669, 3669)                \
    X(GetIdentyfikacjaStacja, FIdentyfikacjaStacja, 3668, 3668)                        \
    X(GetInformacjeDlaOdbiorcy, FInformacjeDlaOdbiorcy, 3630, 3630)                    \
    X(GetNadawca, FNadawca, 3602, 3602)                                                \
    X(GetOdbiorca, FOdbiorca, 3603, 3603)                                              \
    X(GetOdcinek, FOdcinek, 3633, 3633)                                                \
    X(GetOdcinekPrzez, FOdcinekPrzez, 3634, 3634)                                      \
    X(GetOplatyFranko, FOplatyFranko, 3635, 3635)                                      \
    X(GetOplatyFrankoPrzewozne, FOplatyFrankoPrzewozne, 3636, 3636)                    \
    X(GetOplatyFrankoWlacznie, FOplatyFrankoWlacznie, 3693, 3693)                      \
    X(GetOplatyIncoterms, FOplatyIncoterms, 3637, 3637)                                \
    X(GetOswiadczeniaNadawcy, FOswiadczeniaNadawcy, 3605, 3605)                        \
    X(GetOswiadczeniaPowolanieSieNadawcy, FOswiadczeniaPowolanieSieNadawcy, 3606, 3606) \
    X(GetPrzesylkaNadzwyczajna, FPrzesylkaNadzwyczajna, 3641, 3641)                    \
    X(GetPrzewoznicyInniNazwa, FPrzewoznicyInniNazwa, 3663, 3663)                      \
    X(GetPrzewoznicyInniOdcinek, FPrzewoznicyInniOdcinek, 3664, 3664)                  \
    X(GetPrzewoznicyInniStatus, FPrzewoznicyInniStatus, 3665, 3665)                    \
    X(GetPrzewoznikOswiadczenie, FPrzewoznikOswiadczenie, 3661, 3661)                  \
    X(GetPrzewoznikUmowny, FPrzewoznikUmowny, 3672, 3672)                              \
    X(GetPrzyjecieCzasDzien, FPrzyjecieCzasDzien, 3619, 3619)                          \
    X(GetPrzyjecieCzasGodzina, FPrzyjecieCzasGodzina, 3620, 3620)                      \
    X(GetPrzyjecieCzasMiesiac, FPrzyjecieCzasMiesiac, 3618, 3618)                      \
    X(GetPrzyjecieMiejsce, FPrzyjecieMiejsce, 3626, 3626)                              \
    X(GetPrzyjecieOpis, FPrzyjecieOpis, 3625, 3625)                                    \
    X(GetPrzyjecieRub17, FPrzyjecieRub17, 3621, 3621)                                  \
    X(GetRubryka40, FRubryka40, 3671, 3671)                                            \
    X(GetStacjaPrzeznaczeniaNazwa, FStacjaPrzeznaczeniaNazwa, 3614, 3614)              \
    X(GetStacjaPrzeznaczeniaNr, FStacjaPrzeznaczeniaNr, 3694, 3694)                    \
    X(GetStacjaPrzeznaczeniaRubryka11, FStacjaPrzeznaczeniaRubryka11, 3613, 3613)      \
    X(GetTowarCechy, FTowarCechy, 3643, 3643)                                          \
    X(GetTowarKodyNHM, FTowarKodyNHM, 3644, 3644)                                      \
    X(GetTowarMasa, FTowarMasa, 3645, 3645)                                            \
    X(GetTowarMasaOpis, FTowarMasaOpis, 3683, 3683)                                    \
    X(GetTowarRID, FTowarRID, 3642, 3642)                                              \
    X(GetTrasaOdcinekKraj1, FTrasaOdcinekKraj1, 3675, 3675)                            \
    X(GetTrasaOdcinekKraj2, FTrasaOdcinekKraj2, 3679, 3679)                            \
    X(GetTrasaOdcinekRub72, FTrasaOdcinekRub72, 3677, 3677)                            \
    X(GetTrasaOdcinekRub75, FTrasaOdcinekRub75, 3681, 3681)                            \
    X(GetTrasaOdcinekStacja1, FTrasaOdcinekStacja1, 3676, 3676)                        \
    X(GetTrasaOdcinekStacja2, FTrasaOdcinekStacja2, 3680, 3680)                        \
    X(GetUrzadCelnyAdnotacje, FUrzadCelnyAdnotacje, 3774, 3774)                        \
    X(GetWagonDane, FWagonDane, 3631, 3631)                                            \
    X(GetWagonGranicaObciazenia, FWagonGranicaObciazenia, 3657, 3657)                  \
    X(GetWagonOsie, FWagonOsie, 3655, 3655)                                            \
    X(GetWagonTara, FWagonTara, 3656, 3656)                                            \
    X(GetWagonyLiczba, FWagonyLiczba, 3654, 3654)                                      \
    X(GetWarunkiHandloweNumer, FWarunkiHandloweNumer, 3659, 3659)                      \
    X(GetWarunkiHandloweOpis, FWarunkiHandloweOpis, 3629, 3629)                        \
    X(GetWarunkiHandloweSymbol, FWarunkiHandloweSymbol, 3628, 3628)                    \
    X(GetWystawienieMiejsceData, FWystawienieMiejsceData, 3650, 3650)

// Virtual inheritance lets a sheet class derive from this interface and from
// TShtBindingDocumentSheetBase and still contain a single IShtBindingDocumentSheetBase. The
// GetSheetData and Attachments written in the base class then serve this interface as well.
// Without it there would be two copies, and the pure methods inherited here would leave the sheet
// class abstract. The same happens when a class leaves out a getter of the list.
struct IShtBindingDocumentSheetCIM2006 : virtual IShtBindingDocumentSheetBase {
    // The folder template reads InterfaceName from its sheet interface to build its own class
    // name, so a type used as its T must offer that member.
    HB_INTERFACE_NAMED(IShtBindingDocumentSheetCIM2006)
    SHT_CIM2006_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "CIM2006";
    // One row per getter, 59 in all, in list order. The table is a compile-time constant that can
    // be read without a sheet object, and as a static constexpr member it needs no separate
    // definition from C++17 on. A getter added to the list appears here by itself, but its section
    // must still be registered by the folder that creates the sheets, or binding that number
    // raises "Item not found".
    static constexpr TShtGetterDecl Getters[] = {SHT_CIM2006_SHEET(SHT_GETTER_DECL)};
};

// Unit "Lp33".
struct IShtBindingDocumentFolderCIM2006 : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006> {
    // Adds no methods of its own: the template argument already makes GetSheet and NewSheet return
    // the typed CIM2006 sheet. The GUID identifies this one interface, so an interface copied from
    // it for another form needs a new one.
    HB_INTERFACE(IShtBindingDocumentFolderCIM2006, "{61651D27-5D11-4337-98BD-B54535F78562}")
};

// ---------------------------------------------------------------- WCIM_2006
// Sheet "WCIM_2006"; unit "Lp666"; base class
// "TShtBindingDocumentSheetCIM2006_EnclosureBase", which binds
// GetWagonyTowarNHM. GetWagonyInformacje and GetWagonyTowarOpis have a print
// added-line length of 10.
#define SHT_WCIM2006_HEAD(X)                                                           \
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
    X(GetWagonyOsie, FWagonyOsie, 1461, 1461)

// The list is cut where GetWagonyTowarNHM belongs, so that the full list can place it between
// GetWagonyOsie and GetWagonyTowarOpis. Every line except the last must end in a backslash. A //
// comment on a continued line would swallow the entries after it, because the compiler joins lines
// before it removes comments.
#define SHT_WCIM2006_TAIL(X)                                                           \
    X(GetWagonyTowarOpis, FWagonyTowarOpis, 1407, 1407)                                \
    X(GetWagonyTowarRID, FWagonyTowarRID, 1462, 1462)                                  \
    X(GetWykazZdawczy, FWykazZdawczy, 1458, 1458)                                      \
    X(GetWystawienieMiejsceData, FWystawienieMiejsceData, 1490, 1490)

// The whole sheet in slot order; the base binds GetWagonyTowarNHM, the sheet the rest.
#define SHT_WCIM2006_SHEET(X) SHT_WCIM2006_HEAD(X) X(GetWagonyTowarNHM, FWagonyTowarNHM, 1399, 0) SHT_WCIM2006_TAIL(X)
// Has 37 entries against 38 in the full list. The shorter list suits a class whose base has
// already bound GetWagonyTowarNHM, which would otherwise be bound a second time. Both lists are
// built from the same head and tail, so an entry added to either part reaches both.
#define SHT_WCIM2006_OWN(X) SHT_WCIM2006_HEAD(X) SHT_WCIM2006_TAIL(X)

// Uses the full list, so the getter bound by the base class is declared beside the others and
// callers need not know where it is bound. Several getters share their names with the CIM2006
// sheet, such as GetNadawca and GetOdbiorca. The two interfaces have only the common sheet base
// between them, so neither can stand in for the other.
struct IShtBindingDocumentSheetCIM2006Enclosure : virtual IShtBindingDocumentSheetBase {
    HB_INTERFACE_NAMED(IShtBindingDocumentSheetCIM2006Enclosure)
    SHT_WCIM2006_SHEET(SHT_GETTER_PURE)
    static constexpr const char* DocumentId = "WCIM_2006";
    // GetWagonyTowarNHM is the 34th of 38 rows. Its list entry carries 1399 and 0, while each of
    // the others repeats its own number, so a macro passed to this list must not treat the last
    // two arguments as equal.
    static constexpr TShtGetterDecl Getters[] = {SHT_WCIM2006_SHEET(SHT_GETTER_DECL)};
};

// Unit "Lp666"; base class "TShtBindingDocumentFolderCIM2006EnclosureBase".
struct IShtBindingDocumentFolderCIM2006Enclosure
    : virtual IShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure> {
    // Virtual inheritance matters for folders too: a class that joins this interface to
    // TShtBindingDocumentFolderBase gets one common base, and the template's methods, SaveToStream
    // among them, then count as implementations of this interface.
    HB_INTERFACE(IShtBindingDocumentFolderCIM2006Enclosure, "{522FEC32-6462-4A47-8CCB-0EF1AC5DC5E6}")
};
