#pragma once
// The settings of a weight import ("Ustawienia importu"): the period, the
// scale, the columns to take over and the tare option, kept in one record
// while the program runs; the columns and the tare option are stored per
// document kind in the editor's settings list.
//
// Ownership: the dialog is a view (freed with Free()); the record is the
// program's.

#include "textui/Controls.h"
#include "textui/Dialogs.h"
#include "textui/NumInputLine.h"

#include <QString>
#include <cstdint>

struct TSchenckZakres {
    int32_t OdDzien = 1, OdMiesiac = 1, OdRok = 2000;
    int32_t DoDzien = 1, DoMiesiac = 1, DoRok = 2000;
    uint16_t Waga = 0;        // 0 the main scale, 1 the additional one
    uint16_t Kolumny = 0xFFFF;  // bit n: column n of TWeightFieldType
    uint16_t TaraZBelki = 1;  // bit 0
};

// The record of this run; the first use sets the period from the same day
// of the previous month (cut to its length) to today, and the main scale.
TSchenckZakres& SchenckZakres();
// Bit n of the columns word; bit 0 of the tare word.
bool SchenckImportField(int n);
bool SchenckImportTaraZBelki();

// A value of the editor's settings list: ADefault when absent, 0 when it
// is no number.
int OdczytajUstIni(const QString& AName, int ADefault);
void ZapiszUstIni(const QString& AName, int AValue);
// The names of the stored columns (text 9336) and tare option (text 9337)
// of a document kind: the text and the display name, blanks made "_".
QString SchenckNazwaKolumn(const QString& ADocumentName);
QString SchenckNazwaTary(const QString& ADocumentName);

inline constexpr uint32_t hcUstawieniaImportu = 643;

class TSchenckSettingsDialog : public tv::TDialog {
public:
    TSchenckSettingsDialog();
    void SetZakres(const TSchenckZakres& AZakres);
    TSchenckZakres GetZakres();
    // OK: the input lines' ranges, then both dates must exist (31.02 does
    // not): a message, and the dialog stays open.
    bool Valid(uint32_t command) override;

    tv::TNumInputLine* OdDzien = nullptr;
    tv::TNumInputLine* OdMiesiac = nullptr;
    tv::TNumInputLine* OdRok = nullptr;
    tv::TNumInputLine* DoDzien = nullptr;
    tv::TNumInputLine* DoMiesiac = nullptr;
    tv::TNumInputLine* DoRok = nullptr;
    tv::TRadioButtons* Waga = nullptr;
    tv::TCheckBoxes* Kolumny = nullptr;
    tv::TCheckBoxes* Tara = nullptr;
};
