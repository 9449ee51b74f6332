#pragma once
// The catalogue unit of the SMGS family (SMGS, its annex, SMGS 2015, its
// annex and the annex for intermodal units): first the two recognise
// converters that open old SMGS files in the 2015 forms and the family's
// print-file prefixes, then the creators of the 2015 forms, then the
// start-up question's factory and the 2015 windows' store operations, then
// the notepads. Registers once per container.

#include "editor/printing/forms/uRvDocKatalog.h"

class TParametryProgramu;

// The parameters outlive the run: the start-up question changes them.
TRvAppFormRegisters RegisterRvDocSMGSFactories(TParametryProgramu* AParametry);
