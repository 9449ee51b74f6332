#pragma once
// The catalogue unit of the R27 list's notepad and the print files of R27 and R28: the notepads and print-file prefixes of its
// rows of the catalogue table (its form windows, if any, are the legacy
// forms'). Registers once per container.

void RegisterRvDocR2XFactories();
