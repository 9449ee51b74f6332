#pragma once
// The copy of an SMGS consignment note into the SMGS 2015 form: the sheet
// printing registers its converter; the notepad conversion asks for it.

#include "framework/HbClasses.h"

class TRvDokDane;

struct IRvDocSMGSToSMGS2015Converter : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocSMGSToSMGS2015Converter)
    // ADest's fields from ASource; neither is kept.
    virtual void Convert(const TRvDokDane& ASource, TRvDokDane& ADest) = 0;
};

// The start-up question whether old SMGS documents are to be opened in the
// SMGS 2015 forms; the editor runs it once at every start.
struct IRvAppSMGS2015ConverterConfigCreator : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppSMGS2015ConverterConfigCreator)
    virtual void Execute() = 0;
};
