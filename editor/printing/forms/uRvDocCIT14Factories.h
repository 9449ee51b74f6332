#pragma once
// The catalogue unit of the CIT14 label: the notepads and print-file prefixes of its
// rows of the catalogue table (its form windows, if any, are the legacy
// forms'). Registers once per container.

void RegisterRvDocCIT14Factories();
