/*
 * Builds the section table of the LP_ZAL2002 wagon list and creates its sheets. The folder's
 * constructor adds one struct per section number, and NewSheet hands that table to a sheet, whose
 * constructor binds its getters by the same numbers. A number in the header's getter list
 * therefore needs its AddStruct here.
 */
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"

TShtBindingDocumentSheetLP_ZAL2002::TShtBindingDocumentSheetLP_ZAL2002(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetLP_ZalWagonBase(AStruct)
{
    SHT_LP_ZAL2002_OWN(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderLP_ZAL2002::TShtBindingDocumentFolderLP_ZAL2002()
    : TShtBindingDocumentFolderZalWagonBase(QStringLiteral("LP_ZAL2002"), 27981)
{
    // The arguments are section number, field name or name pattern, characters per field and
    // number of rows. Six sections have a single row, the other seventeen have 70.
    AddStruct(2455, QStringLiteral("PRZYB_2_LN_"), 1, 1);
    AddStruct(2402, QStringLiteral("NR_NADANIA_"), 6, 1);
    AddStruct(2445, QStringLiteral("ODBIORCA___"), 58, 1);
    AddStruct(2400, QStringLiteral("SYMBOL_ZAL_"), 2, 1);
    AddStruct(2401, QStringLiteral("NR_ST_NAD__"), 6, 1);
    AddStruct(2444, QStringLiteral("STAC_PRZEZN"), 70, 1);
    // the template is written with the digit zero, not the letter O
    AddStruct(2436, QStringLiteral("MASA_K0L_%D"), 6, 70);
    AddStruct(2435, QStringLiteral("MASA_NAD_%D"), 6, 70);
    AddStruct(2434, QStringLiteral("POZYCJA_T%D"), 8, 70);
    AddStruct(2432, QStringLiteral("GRANICA_O%D"), 6, 70);
    AddStruct(2431, QStringLiteral("MASA_WLAS%D"), 6, 70);
    AddStruct(2481, QStringLiteral("OZN_MAS_W%D"), 1, 70);
    AddStruct(2426, QStringLiteral("NUM_WAGON%D"), 12, 70);
    // The precision pads the row number to two digits, so row 7 gives LINIA2_07__, 11 characters
    // like the single-row names.
    AddStruct(2404, QStringLiteral("LINIA2_%.2d__"), 233, 70);
    AddStruct(2433, QStringLiteral("LICZBA_OS%D"), 2, 70);
    AddStruct(2457, QStringLiteral("POST_TAR_%D"), 6, 70);
    AddStruct(2438, QStringLiteral("PRZ_CECHA%D"), 15, 70);
    AddStruct(2441, QStringLiteral("PRZ_LICZB%D"), 3, 70);
    AddStruct(2442, QStringLiteral("PRZ_MASA_%D"), 5, 70);
    AddStruct(2437, QStringLiteral("PRZ_NAZWA%D"), 6, 70);
    AddStruct(2439, QStringLiteral("PRZ_NUMER%D"), 40, 70);
    AddStruct(2440, QStringLiteral("PRZ_SYMBO%D"), 2, 70);
    AddStruct(2443, QStringLiteral("UWAGI_KOL%D"), 40, 70);
}

IPtr<IShtBindingDocumentSheetLPWagonEnclosure> TShtBindingDocumentFolderLP_ZAL2002::NewSheet()
{
    // The sheet receives the folder's own FStruct, which the constructor has already filled by the
    // time NewSheet can be called.
    return AppendSheet(
        IPtr<IShtBindingDocumentSheetLPWagonEnclosure>(new TShtBindingDocumentSheetLP_ZAL2002(FStruct)));
}
