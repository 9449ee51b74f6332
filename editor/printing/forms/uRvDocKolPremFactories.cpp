/*
 * Registers the notepads and print-file prefixes of the KolPrem rows once per container; a
 * repeated call does nothing.
 */
#include "editor/printing/forms/uRvDocKolPremFactories.h"

#include "editor/printing/forms/uRvDocKatalog.h"

void RegisterRvDocKolPremFactories()
{
    if (!RvKatalogPierwszyRaz("KolPrem"))
        return;
    RvKatalogNotatniki(TRvDocRodzina::KolPrem);
    RvKatalogPrefiksy(TRvDocRodzina::KolPrem);
}
