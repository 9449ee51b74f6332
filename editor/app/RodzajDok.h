#pragma once
// The document-kind chooser of a new document: the kinds of the documents
// list on the left, the saved whole-document templates of the focused kind
// on the right (" < Brak > " first), the kind's active template selected;
// OK makes the template chosen for each kind looked at its active one.
// Its data record: the hash of the focused kind and the new-document
// options word (bit 0: choose a template when a new document starts).
//
// Ownership: a dialog, new and not inserted; its views belong to it and
// it keeps the list sources of its two lists.

#include "textui/Dialogs.h"
#include "textui/DialogsExt.h"

#include <memory>
#include <vector>

class TRvTemplatesData;

// One kind of the chooser.
struct TDaneListow {
    QString Nazwa;
    QString SzablonyId;      // the kind's template id
    bool MaSzablony = false;  // the kind keeps templates
    QString DokumentId;
    int32_t Wybrany = 0;      // the entry chosen (0: none)
    bool Wczytany = false;    // the active entry was read
    uint16_t Hash = 0;
};

struct TRodzajDokumentuRec {
    uint16_t Hash;
    uint16_t Opcje;
};

class TRodzajDokumentuDialog : public tv::TDialog {
public:
    // The kinds of "\Aplikacja\Dokumenty\Lista", sized to the desktop:
    // right edge desktop width - 6 within 75..96, bottom desktop height - 6
    // and at least 22.
    TRodzajDokumentuDialog();
    ~TRodzajDokumentuDialog() override;

    int32_t DataSize() override { return int32_t(sizeof(TRodzajDokumentuRec)); }
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    void HandleEvent(tv::TEvent& event) override;

    const std::vector<TDaneListow>& Rodzaje() const { return FRodzaje; }
    tv::TListBoxIntf* ListaRodzajow() const { return FListaRodzajow; }
    tv::TListBoxIntf* ListaPozycji() const { return FListaPozycji; }
    tv::TCheckBoxes* Opcje() const { return FOpcje; }
    // The chosen entries of the kinds looked at become their active ones.
    void ZapiszAktywne();

    static tv::TRect Granice(tv::TPoint desktop);

private:
    void PokazPozycje();
    void ZapamietajWybor();

    std::vector<TDaneListow> FRodzaje;
    tv::TListBoxIntf* FListaRodzajow = nullptr;
    tv::TListBoxIntf* FListaPozycji = nullptr;
    tv::TCheckBoxes* FOpcje = nullptr;
    std::shared_ptr<TRvTemplatesData> FPozycje;
    int FPokazany = -2;  // the kind whose entries are listed
    uint16_t FHash = 0;  // the record's kind while none is focused
};

// Command 1110: the chooser over the new-document section; OK opens a new
// document of the kind chosen (through `open`, with its document id).
bool NowyZWyboremRodzaju(class TParametryProgramu& parametry, const std::function<void(const QString&)>& open);
