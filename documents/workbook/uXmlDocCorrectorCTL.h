#pragma once
// Corrector of old CTL sheets: the NHM number under its old name.

#include "documents/workbook/uXmlDocCorrector.h"

class TXmlDocCorrectorCTLNHMNumer : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorCTLNHMNumer, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

IPtr<IXMLSheetCorrector> XmlCTLCorrector();
// Registers "CTL" in the registry from the service locator.
void RegisterXmlCTLCorrector();
