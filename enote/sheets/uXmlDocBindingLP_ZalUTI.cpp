/*
 * Sets up the sections of the enclosure sheet and hands out sheets that read them. The folder's
 * constructor fills the shared section table FStruct, and NewSheet passes that table to each new
 * sheet, whose constructor binds its getters by section number. The numbers here and in the
 * header's getter list therefore have to agree.
 */
#include "enote/sheets/uXmlDocBindingLP_ZalUTI.h"

TShtBindingDocumentSheetLP_ZalUTI::TShtBindingDocumentSheetLP_ZalUTI(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetLP_ZalUTIBase(AStruct)
{
    // Expands to one binding per getter in the header's list; a getter added there is bound here
    // without an edit, but its section still needs an AddStruct in the folder.
    SHT_LP_ZALUTI_OWN(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderLP_ZalUTI::TShtBindingDocumentFolderLP_ZalUTI()
    : TShtBindingDocumentFolderZalUTIBase(QStringLiteral("LP_ZalUTI"), 19579)
{
    const uint16_t wagons = kLPZalUTIWagons;
    // 40 wagons with 4 unit lines each give 160, so a unit section repeats under one running index
    // and not per wagon.
    const uint16_t units = kLPZalUTIWagons * kLPZalUTIUnitsPerWagon;
    AddStruct(1107, QStringLiteral("NR_NADANIA_"), 6, 1);
    AddStruct(1109, QStringLiteral("ODBIORCA___"), 80, 1);
    AddStruct(1106, QStringLiteral("NR_ST_NADAN"), 6, 1);
    AddStruct(1105, QStringLiteral("SYMBOL_ZAL_"), 2, 1);
    AddStruct(1108, QStringLiteral("STAC_PRZEZN"), 40, 1);
    AddStruct(1123, QStringLiteral("GRANICA_O%D"), 3, wagons);
    AddStruct(1122, QStringLiteral("MASA_WLAS%D"), 6, wagons);
    AddStruct(1163, QStringLiteral("OZN_MAS_W%D"), 1, wagons);
    AddStruct(1121, QStringLiteral("NUM_WAGON%D"), 12, wagons);
    AddStruct(1124, QStringLiteral("LICZBA_OS%D"), 2, wagons);
    AddStruct(1160, QStringLiteral("PLOMBY_%D__"), 200, wagons);
    AddStruct(1125, QStringLiteral("POST_TAR_%D"), 6, wagons);
    AddStruct(1132, QStringLiteral("MASA_KON_%D"), 6, units);
    AddStruct(1133, QStringLiteral("POZ_UTI__%D"), 6, units);
    AddStruct(1131, QStringLiteral("NUM_KONT_%D"), 12, units);
    AddStruct(1134, QStringLiteral("POZ_TAR_T%D"), 6, units);
    AddStruct(1137, QStringLiteral("NAZ_TW_KN%D"), 500, units);
    AddStruct(1139, QStringLiteral("PLOMBY_KN%D"), 200, units);
    AddStruct(1135, QStringLiteral("MASA_NAD_%D"), 8, units);
    AddStruct(1138, QStringLiteral("UWAGI_KON%D"), 300, units);
    AddStruct(1126, QStringLiteral("UWAGI_WAG%D"), 15, wagons);
}

IPtr<IShtBindingDocumentSheetLPUTIEnclosure> TShtBindingDocumentFolderLP_ZalUTI::NewSheet()
{
    return AppendSheet(
        IPtr<IShtBindingDocumentSheetLPUTIEnclosure>(new TShtBindingDocumentSheetLP_ZalUTI(FStruct)));
}
