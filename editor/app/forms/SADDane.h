#pragma once
// The general-data items the consignment notes give the SAD generation
// dialog: one per document of the SMGS note and of the CIM 2006 note that
// names a wagon, one per used wagon row of the SMGS annex (the CIM wagon
// lists give theirs in their own form windows).

#include "editor/app/SADDial.h"

#include <functional>

class TListN;
class TRvDokDane;

// Appends the items of every document of the window's workbook; the kinds
// without items add none.
void SADDaneSMGS(TListN& okno, TSADDial& dial);
void SADDaneCIM2006(TListN& okno, TSADDial& dial);
void SADDaneZalSMGS(TListN& okno, TSADDial& dial);
// Lines 1..count of the group into the item's goods description, stopping
// before the first line that holds characters of both foreign-language sets
// (by default of the language table 0, the one the program uses).
void AddToTowar(TListN& okno, const TRvDokDane& d, int group, TDaneGenItem& item,
                const std::function<bool(const QString&)>& obaZestawy = {});
bool ObaZestawyJezykowe(const QString& text, int tablica);
// Whether characters from..from+6 (1-based) of the text are seven digits.
bool SADSiedemCyfr(const QString& text, int from);
