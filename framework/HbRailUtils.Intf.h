#pragma once
// Correction of wagon masses typed in the wrong unit.

#include "platform/rtl/Currency.h"
#include "platform/rtti/Interfaces.h"

struct IHbWagonMassCorrector : virtual IInterface {
    HB_INTERFACE_NAMED(IHbWagonMassCorrector)
    // Load limit in tonnes typed in tenths of a tonne.
    virtual Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi) = 0;
    virtual Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi, bool& AZmiana) = 0;
    // Net mass in kilograms typed in tonnes, tenths or hundredths of a tonne.
    virtual int KorygujNetto(int AMasa) = 0;
    virtual int KorygujNetto(int AMasa, bool& AZmiana) = 0;
    // Tare in kilograms, as the net mass but only up to 4999.
    virtual int KorygujTare(int AMasa) = 0;
    virtual int KorygujTare(int AMasa, bool& AZmiana) = 0;
};
