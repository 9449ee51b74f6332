#pragma once
// The catalogue unit of the R16 label: the notepads and print-file prefixes of its
// rows of the catalogue table (its form windows, if any, are the legacy
// forms'). Registers once per container.

void RegisterRvDocR16Factories();
