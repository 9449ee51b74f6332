#pragma once
// The sheet binding of the LP wagon list "LP_ZAL2002" and its folder.

#include "documents/workbook/uXmlDocBindingLPBase.h"

class TShtBindingDocumentSheetLP_ZAL2002 : public TShtBindingDocumentSheetLP_ZalWagonBase {
    HB_CLASS(TShtBindingDocumentSheetLP_ZAL2002, TShtBindingDocumentSheetLP_ZalWagonBase)
public:
    explicit TShtBindingDocumentSheetLP_ZAL2002(const TShtSectionStructsPtr& AStruct);

#define SHT_X(G, F, ID, DECL) SHT_GETTER_IMPL(G, F, ID, DECL)
    SHT_X(GetFormularzPrzybory2Linia, FFormularzPrzybory2Linia, 2455, 2455)
#undef SHT_X
    IPtr<IShtBindingDocumentSection> GetListNadanieNr() override { return FListNadanieNr; }
    IPtr<IShtBindingDocumentSection> GetListOdbiorca() override { return FListOdbiorca; }
    IPtr<IShtBindingDocumentSection> GetListStacjaNadaniaZarzad() override { return FListStacjaNadaniaZarzad; }
    IPtr<IShtBindingDocumentSection> GetListStacjaNadaniaNr() override { return FListStacjaNadaniaNr; }
    IPtr<IShtBindingDocumentSection> GetListStacjaPrzeznaczenia() override { return FListStacjaPrzeznaczenia; }
    IPtr<IShtBindingDocumentSection> GetTowarMasaKolei() override { return FTowarMasaKolei; }
    IPtr<IShtBindingDocumentSection> GetTowarMasaNadawcy() override { return FTowarMasaNadawcy; }
    IPtr<IShtBindingDocumentSection> GetTowarPozycja() override { return FTowarPozycja; }
    IPtr<IShtBindingDocumentSection> GetWagonGranicaObciazenia() override { return FWagonGranicaObciazenia; }
    IPtr<IShtBindingDocumentSection> GetWagonMasa() override { return FWagonMasa; }
    IPtr<IShtBindingDocumentSection> GetWagonMasaRodzaj() override { return FWagonMasaRodzaj; }
    IPtr<IShtBindingDocumentSection> GetWagonNr() override { return FWagonNr; }
    IPtr<IShtBindingDocumentSection> GetWagonOpis() override { return FWagonOpis; }
    IPtr<IShtBindingDocumentSection> GetWagonOsie() override { return FWagonOsie; }
    IPtr<IShtBindingDocumentSection> GetWagonPostanowieniaTaryfowe() override { return FWagonPostanowieniaTaryfowe; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyboryCecha() override { return FWagonPrzyboryCecha; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyboryLiczba() override { return FWagonPrzyboryLiczba; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyboryMasa() override { return FWagonPrzyboryMasa; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyboryNazwa() override { return FWagonPrzyboryNazwa; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyboryNr() override { return FWagonPrzyboryNr; }
    IPtr<IShtBindingDocumentSection> GetWagonPrzyborySymbol() override { return FWagonPrzyborySymbol; }
    IPtr<IShtBindingDocumentSection> GetWagonUwagi() override { return FWagonUwagi; }
};
