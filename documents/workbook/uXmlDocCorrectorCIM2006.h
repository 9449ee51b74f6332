#pragma once
// Correctors of old CIM 2006 notes and CIM wagon lists.

#include "documents/workbook/uXmlDocCorrector.h"

// One long statement text, and the old statement sections 2 to 4, become the
// numbered statement lines.
class TXmlDocCorrectorCIM2006Oswiadczenia : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorCIM2006Oswiadczenia, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// The combined mass section becomes the numbered mass sections.
class TXmlDocCorrectorCIM2006Masa : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorCIM2006Masa, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

// The wagon list's NHM number under its old name.
class TXmlDocCorrectorWCim2006NumerNHM : public TInterfacedObject, public virtual IXMLSheetCorrector {
    HB_CLASS(TXmlDocCorrectorWCim2006NumerNHM, TInterfacedObject)
public:
    void Correct(pugi::xml_node ASheetNode) override;
};

IPtr<IXMLSheetCorrector> XmlCim2006Corrector();
IPtr<IXMLSheetCorrector> XmlWCim2006Corrector();
// Registers "CIM2006" and "WCIM_2006" in the registry from the service locator.
void RegisterXmlCim2006Corrector();

// Moves section AOld to ANew (value copied, old section removed) when it exists.
void SheetSectionRename(pugi::xml_node ANode, const QString& AOld, const QString& ANew);
