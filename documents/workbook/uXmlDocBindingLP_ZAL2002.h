/*
 * Declares the sheet and folder classes of the LP wagon list around one macro list of 23 sections.
 * The sheet expands that list for its getters, for its fields and, in its constructor, for the
 * bindings, so a row added once reaches all three. The folder fills the section table and passes
 * it to the sheets it creates.
 */
#pragma once
// The sheet binding of the LP wagon list "LP_ZAL2002" and its folder.

#include "documents/workbook/uXmlDocBindingLPBase.h"

// The getters the wagon-list sheet binds itself (all but the base's one).
#define SHT_LP_ZAL2002_OWN(X)                                                          \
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
    X(GetWagonOsie, FWagonOsie, 2433, 2433)                                            \
    X(GetWagonPostanowieniaTaryfowe, FWagonPostanowieniaTaryfowe, 2457, 2457)          \
    X(GetWagonPrzyboryCecha, FWagonPrzyboryCecha, 2438, 2438)                          \
    X(GetWagonPrzyboryLiczba, FWagonPrzyboryLiczba, 2441, 2441)                        \
    X(GetWagonPrzyboryMasa, FWagonPrzyboryMasa, 2442, 2442)                            \
    X(GetWagonPrzyboryNazwa, FWagonPrzyboryNazwa, 2437, 2437)                          \
    X(GetWagonPrzyboryNr, FWagonPrzyboryNr, 2439, 2439)                                \
    X(GetWagonPrzyborySymbol, FWagonPrzyborySymbol, 2440, 2440)                        \
    X(GetWagonUwagi, FWagonUwagi, 2443, 2443)

// Adds its own sections to those of the wagon-list base, which receives the same AStruct through
// the constructor.
class TShtBindingDocumentSheetLP_ZAL2002 : public TShtBindingDocumentSheetLP_ZalWagonBase {
    HB_CLASS(TShtBindingDocumentSheetLP_ZAL2002, TShtBindingDocumentSheetLP_ZalWagonBase)
public:
    // AStruct should already hold the sections named in the list, because the constructor binds
    // them straight away. The folder meets this by filling its table in its own constructor.
    explicit TShtBindingDocumentSheetLP_ZAL2002(const TShtSectionStructsPtr& AStruct);
    // The rows of the list have no separators between them, so the macro passed as X must bring
    // whatever punctuation its expansion needs.
    SHT_LP_ZAL2002_OWN(SHT_GETTER_IMPL)

private:
    SHT_LP_ZAL2002_OWN(SHT_GETTER_FIELD)
};

// The interface is a virtual base, so paths that reach it virtually share one subobject instead of
// making calls ambiguous.
class TShtBindingDocumentFolderLP_ZAL2002 : public TShtBindingDocumentFolderZalWagonBase,
                                            public virtual IShtBindingDocumentFolderLPWagonEnclosure {
    HB_CLASS(TShtBindingDocumentFolderLP_ZAL2002, TShtBindingDocumentFolderZalWagonBase)
public:
    TShtBindingDocumentFolderLP_ZAL2002();
    // Returns the new sheet through its interface, so callers need not know the concrete sheet
    // class.
    IPtr<IShtBindingDocumentSheetLPWagonEnclosure> NewSheet() override;
};
