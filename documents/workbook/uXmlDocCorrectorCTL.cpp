/*
 * Moves the NHM number of old CTL sheets to the numbered section, using the rename helper of the
 * CIM 2006 correctors, and registers a group with this single corrector for the document id CTL.
 */
#include "documents/workbook/uXmlDocCorrectorCTL.h"
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "platform/di/Container.h"

void TXmlDocCorrectorCTLNHMNumer::Correct(pugi::xml_node ASheetNode)
{
    SheetSectionRename(ASheetNode, QStringLiteral("NR_NHM_____"), QStringLiteral("NR_NHM_01__"));
}

IPtr<IXMLSheetCorrector> XmlCTLCorrector()
{
    auto* g = new TXmlSheetCorrectorGroup;
    IPtr<IXMLSheetCorrector> r(g);
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorCTLNHMNumer));
    return r;
}

void RegisterXmlCTLCorrector()
{
    ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>()->CorrectorRegister(QStringLiteral("CTL"),
                                                                                      XmlCTLCorrector());
}
