/*
 * Supplies the parts that enclosure forms have in common: the folder bases register the shared
 * section structures, and the sheet bases bind accessors to the same ids. Document id and size
 * come from the derived form, which also adds its own sections.
 */
#include "documents/workbook/uXmlDocBindingLPBase.h"

TShtBindingDocumentSheetLP_ZalWagonBase::TShtBindingDocumentSheetLP_ZalWagonBase(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    SHT_LP_ZALWAGON_BASE(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderZalWagonBase::TShtBindingDocumentFolderZalWagonBase(const QString& ADocumentId,
                                                                             int ADocumentSize)
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPWagonEnclosure>(ADocumentId, ADocumentSize)
{
    // Up to 70 rows of length 300; two digits are enough, so row 7 is WAGON_OPIS_DODAT_07.
    AddStruct(2490, QStringLiteral("WAGON_OPIS_DODAT_%.2d"), 300, 70);
}

TShtBindingDocumentSheetLP_ZalUTIBase::TShtBindingDocumentSheetLP_ZalUTIBase(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    SHT_LP_ZALUTI_BASE(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderZalUTIBase::TShtBindingDocumentFolderZalUTIBase(const QString& ADocumentId,
                                                                         int ADocumentSize)
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLPUTIEnclosure>(ADocumentId, ADocumentSize)
{
    // Rows run to 480 here, hence three digits: row 7 ends in MASA007. The 40-row sections below
    // use two.
    AddStruct(1190, QStringLiteral("WAGON_UTI_TOWARY_MASA%.3d"), 6, 480);
    AddStruct(1191, QStringLiteral("WAGON_UTI_TOWARY_NHM_NR%.3d"), 8, 480);
    AddStruct(1192, QStringLiteral("WAGON_UTI_TOWARY_NHM_NAZWA%.3d"), 500, 480);
    AddStruct(1193, QStringLiteral("WAGON_MASA_NETTO%.2d"), 6, 40);
    AddStruct(1194, QStringLiteral("WAGON_NHM_NUMER_%.2d"), 8, 40);
    AddStruct(1195, QStringLiteral("WAGON_NHM_NAZWA_%.2d"), 500, 40);
}
