#pragma once
// Corrector of old SMGS 2015 notes: the formatting marks of the wagon table
// that older versions did not write.

#include "documents/workbook/uXmlDocCorrector.h"

class TRvDocSMGS2015TabelaWagonyFormatowanieKorektor : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TRvDocSMGS2015TabelaWagonyFormatowanieKorektor, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// Registers "SMGS2015" in the registry from the service locator.
void RegisterSMGS2015XMLCorrector();
