#pragma once
// The catalogue unit of the wagon lists R27, R28 and CS-27: their creators
// (the lists print through their sheet engines). Their notepad and prefixes
// are the R2X unit's. Registers once per container.

#include "editor/printing/forms/uRvDocKatalog.h"

TRvAppFormRegisters RegisterRvDocWykazR2xFactories();
