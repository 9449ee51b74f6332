#pragma once
// The catalogue unit of the CTL note and its annex: the notepads and print-file prefixes of its
// rows of the catalogue table (its form windows, if any, are the legacy
// forms'). Registers once per container.

void RegisterRvDocCTLFactories();
