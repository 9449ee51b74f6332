#pragma once
// The disposition set "DyspozycjaZestaw": twenty rows of dispositions
// printed on blank paper from its template (text 9068); its print commands
// run with the active sheet switched to blank paper, and it always uses the
// blank-paper print options. Fonts, attributes and spacing come from the
// disposition section.
//
// Ownership: as TPrnLN.

#include "editor/printing/forms/uListN13.h"

class TListN14 : public TPrnLN {
public:
    // Help context 1650.
    TListN14(bool reList, std::unique_ptr<TRvDokSkoroszyt> workbook, IPtr<IRvDocumentPrintStructures> printStructures);
    void HandleEvent(tv::TEvent& event) override;
    void GetCommands(tv::TCommandSet& commands) override;

    uint16_t AtrybutyGrupy(int32_t grupa) override { return Wyglad().Atrybuty(grupa); }
    int32_t CzcionkaGrupy(int32_t grupa) override { return Wyglad().Czcionka(grupa); }
    int32_t WartoscOdstepu(int32_t) override { return Wyglad().Odstep(); }
    int32_t MarginesPrawy(int32_t) override { return (LewyMargines() + 196) % 256; }
    void DrukujNaFormularzu(TRodzajDruku sposob) override { DrukujNaCzystym(sposob); }
    bool MaDrukNaFormularzu() const override { return true; }
    void DrukujNaCzystym(TRodzajDruku sposob) override;
    bool MaDrukNaCzystym() const override { return true; }
    TOpcjeWydruku OpcjeWydruku() override;

    TDyspozycjaWyglad Wyglad() const { return {Parametry()}; }
};

class TRvAppFormKreatorDyspozycjaZestaw : public TRvAppFormKreator {
    HB_CLASS(TRvAppFormKreatorDyspozycjaZestaw, TRvAppFormKreator)
public:
    TPrnLN* CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook) override;
};
