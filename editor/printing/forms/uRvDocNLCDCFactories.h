#pragma once
// The catalogue unit of the ČD Cargo note and its wagon list: the note's
// creator, then the notepads and prefixes of its rows. Registers once per
// container.

#include "editor/printing/forms/uRvDocKatalog.h"

TRvAppFormRegisters RegisterRvDocNLCDCFactories();
