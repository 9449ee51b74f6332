/*
 * Writes "1" into the missing WAG_FMT_ fields of a sheet, choosing rows by its WAG_LN_PEL_ number,
 * and registers this under SMGS2015.
 */
#include "documents/workbook/uRvDocSMGS2015XmlCorrector.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <algorithm>

void TRvDocSMGS2015TabelaWagonyFormatowanieKorektor::Correct(pugi::xml_node ASheetNode)
{
    const QString lines = QStringLiteral("WAG_LN_PEL_");
    if (!SheetSectionExists(ASheetNode, lines))
        return;
    int n = 0;
    if (!TryStrToInt(SheetSectionRead(ASheetNode, lines), n) || n >= 6)
        return;
    // With n = 2 rows 3 to 6 are filled, with n = 5 only row 3.
    const int last = n <= 0 ? 8 : 8 - n;  // at most row 8
    for (int i = 3; i <= last; ++i) {
        const QString name = Format(QStringLiteral("WAG_FMT_%.2d_"), {Variant(i)});
        if (!SheetSectionExists(ASheetNode, name))
            SheetSectionWrite(ASheetNode, name, QStringLiteral("1"));
    }
}

void RegisterSMGS2015XMLCorrector()
{
    // The result is used at once, so the registry must already be in the container.
    ServiceLocator::GetService<IGlobalXMLSheetCorrectorRegistry>()->CorrectorRegister(
        QStringLiteral("SMGS2015"), IPtr<IXMLSheetCorrector>(new TRvDocSMGS2015TabelaWagonyFormatowanieKorektor));
}
