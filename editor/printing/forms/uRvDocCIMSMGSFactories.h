#pragma once
// The catalogue unit of the CIM/SMGS note and its lists: the notepads and print-file prefixes of its
// rows of the catalogue table (its form windows, if any, are the legacy
// forms'). Registers once per container.

void RegisterRvDocCIMSMGSFactories();
