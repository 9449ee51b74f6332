/*
 * Brings old CIM 2006 notes and wagon lists to the section names now in use, editing the sheet
 * node in place. Each corrector looks for its old section and does nothing when it is absent, so
 * running it again on a corrected sheet changes nothing. The two factory functions put the
 * correctors into groups, and the registration call stores one group per document id.
 */
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <limits>

void SheetSectionRename(pugi::xml_node ANode, const QString& AOld, const QString& ANew)
{
    if (!SheetSectionExists(ANode, AOld))
        return;
    // The value is copied out first because the old section is gone before the new one is written.
    const QString value = SheetSectionRead(ANode, AOld);
    SheetSectionRemove(ANode, AOld);
    SheetSectionWrite(ANode, ANew, value);
}

void TXmlDocCorrectorCIM2006Oswiadczenia::Correct(pugi::xml_node ASheetNode)
{
    const QString all = QStringLiteral("OSWIADCZENI");
    if (SheetSectionExists(ASheetNode, all)) {
        // as many pieces as the text needs: nothing of an old text is dropped
        TextSplit(ASheetNode, QStringLiteral("OSW_NAD_%.2d_"), SheetSectionRead(ASheetNode, all), 62,
                  std::numeric_limits<int>::max(), 1);
        SheetSectionRemove(ASheetNode, all);
    }
    // The target number is i + 3: OSWIADCZE_2 becomes OSW_NAD_05_ and OSWIADCZE_4 becomes
    // OSW_NAD_07_.
    for (int i = 2; i <= 4; ++i)
        SheetSectionRename(ASheetNode, Format(QStringLiteral("OSWIADCZE_%d"), {Variant(i)}),
                           Format(QStringLiteral("OSW_NAD_%.2d_"), {Variant(i + 3)}));
}

void TXmlDocCorrectorCIM2006Masa::Correct(pugi::xml_node ASheetNode)
{
    const QString all = QStringLiteral("MASA_______");
    if (!SheetSectionExists(ASheetNode, all))
        return;
    // Pieces of 7 characters: a value of 16 gives MASA_WART01 to MASA_WART03 with 7, 7 and 2.
    TextSplit(ASheetNode, QStringLiteral("MASA_WART%.2d"), SheetSectionRead(ASheetNode, all), 7,
              std::numeric_limits<int>::max(), 1);
    SheetSectionRemove(ASheetNode, all);
}

void TXmlDocCorrectorWCim2006NumerNHM::Correct(pugi::xml_node ASheetNode)
{
    SheetSectionRename(ASheetNode, QStringLiteral("NHM________"), QStringLiteral("NHM_02_____"));
}

IPtr<IXMLSheetCorrector> XmlCim2006Corrector()
{
    auto* g = new TXmlSheetCorrectorGroup;
    // Held by the interface from the start; g only serves to reach Add.
    IPtr<IXMLSheetCorrector> r(g);
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorCIM2006Oswiadczenia));
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorCIM2006Masa));
    return r;
}

IPtr<IXMLSheetCorrector> XmlWCim2006Corrector()
{
    auto* g = new TXmlSheetCorrectorGroup;
    IPtr<IXMLSheetCorrector> r(g);
    g->Add(IPtr<IXMLSheetCorrector>(new TXmlDocCorrectorWCim2006NumerNHM));
    return r;
}

void RegisterXmlCim2006Corrector()
{
    auto reg = ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>();
    reg->CorrectorRegister(QStringLiteral("CIM2006"), XmlCim2006Corrector());
    reg->CorrectorRegister(QStringLiteral("WCIM_2006"), XmlWCim2006Corrector());
}
