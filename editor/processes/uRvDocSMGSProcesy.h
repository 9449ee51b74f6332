#pragma once
// The SMGS note's processes: the accessory-mass calculator over the marks
// and container fields, and the two conditions of the amounts-in-words
// processes (Polish, Russian), read from the older SMGS form's options.

#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include <array>

class TRvSMGSKalkulatorMasPrzyborow : public TRvDokCustomKalkulatorMasPrzyborow {
    HB_CLASS(TRvSMGSKalkulatorMasPrzyborow, TRvDokCustomKalkulatorMasPrzyborow)
public:
    // After the inherited preparation: the places of (1312, 2), (1312, 3),
    // (1313, 1) and (1313, 2) in the documents' structure.
    void Prepare() override;

protected:
    // The number of the first two fields, whichever first holds 0 or more;
    // else the first number in the text of the third, then of the fourth
    // field; else 0.
    int64_t GetItemValue(IDocumentProcessIteration* AIteracja) override;

private:
    std::array<int, 4> FPola{};
};

class TRvSMGSWarunekWartosciSlowne : public TRvDokProcesWarunek {
    HB_CLASS(TRvSMGSWarunekWartosciSlowne, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

class TRvSMGSWarunekWartosciSlowneRosyjski : public TRvDokProcesWarunek {
    HB_CLASS(TRvSMGSWarunekWartosciSlowneRosyjski, TRvDokProcesWarunek)
public:
    bool Check(int APozycja) override;
};

// The calculator in "RV_PROCESY_LIST_ID", the conditions in
// "RV_DOK_PROCESY_WARUNKI_LIST_ID", with their captions.
void RegisterRvDocSMGSProcesyTypes();
void UnregisterRvDocSMGSProcesyTypes();
