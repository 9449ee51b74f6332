#pragma once
// The Pivotex weighbridge files as the editor's weighing rows show them:
// the shared walker of the desktop import (files chosen by month and day,
// trains of the period, the two wagon-line layouts) with its columns
// written as row-text parts, masses in tonnes with two decimals.

#include "documents/weighbridge/files/uQDWeightDataFiles.h"

class TRvPivoFile : public TPivoFile {
public:
    using TPivoFile::TPivoFile;

    // "aa-bb-ccccccc-d" of the 12 characters of the wagon number column.
    QString GetNumWagText() const;
    QString GetGrObcText() const { return Tonnes(14, 42); }
    QString GetTaraZBelkiText() const { return Tonnes(20, 48); }
    QString GetTaraSprawdzonaText() const;
    QString GetNettoText() const { return Tonnes(52, 66); }
    QString GetLOsiText() const { return Field(57, 71, 2); }
    QString GetSymbTowText() const { return GetSymbTow().leftJustified(6, u' '); }
    QString GetNrOdbiorcyText() const { return GetNrOdbiorcy(); }
    QString GetSkladText() const { return GetSklad().leftJustified(6, u' ', true); }
    QString GetDataICzasWazText() const { return GetDataWazText() + GetCzasWazText(); }

private:
    // A kilogram column in tonnes, width 6 with 2 decimals.
    QString Tonnes(int AStart155, int AStart78) const;
};
