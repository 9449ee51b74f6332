/*
 * Lays out the boxes of the LP form and hands that layout to its sheets. The folder constructor
 * fills a table of section structures, keyed by section id, with field names, lengths and row
 * counts. NewSheet passes that same table to every sheet it makes, and the sheet constructor binds
 * one accessor per listed id. The ids in the AddStruct calls therefore have to match those in
 * SHT_LP_SHEET.
 */
#include "documents/workbook/uXmlDocBindingLP.h"

TShtBindingDocumentSheetLP::TShtBindingDocumentSheetLP(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    // Expands to one assignment per listed getter, such as FDrogaPrzewozu = Bind(1011). The base
    // constructor has already received AStruct at this point.
    SHT_LP_SHEET(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderLP::TShtBindingDocumentFolderLP()
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetLP>(QStringLiteral("LP"), 12280)
{
    // Passed as a ready-made structure because this section is Base64; the other calls name a
    // plain field. The last two numbers are the length and the row count, here 10000 and 1.
    AddStruct(1055, new TShtBindingDocumentSectionBase64Struct(QStringLiteral("ARK_UZUP___"), 10000, 1));
    AddStruct(1011, QStringLiteral("DROGA_PRZEW"), 60, 1);
    AddStruct(1056, QStringLiteral("KOD_BDO____"), 9, 1);
    // One pattern serves both rows: with the row number put in for %.1d they read LIST_01____ and
    // LIST_02____. Field names of this form are 11 characters long once the digit is in,
    // underscores filling the rest.
    AddStruct(1013, QStringLiteral("LIST_0%.1d____"), 25, 2);
    // The rows differ in name and length, so SetFieldInfo describes each one, numbered from 1 up
    // to the row count of 3.
    AddStruct(1003, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("NADAWCA____"), 200)
        ->SetFieldInfo(2, QStringLiteral("NADAWCA_6__"), 40)
        ->SetFieldInfo(3, QStringLiteral("REG_NADAW__"), 14);
    AddStruct(1004, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("ODBIORCA___"), 200)
        ->SetFieldInfo(2, QStringLiteral("ODBIORCA_6_"), 40);
    // The digits in the names trail the row numbers by one: row 2 is OSW_NAD_01_ and row 9 is
    // OSW_NAD_08_.
    AddStruct(1008, QString(), 0, 9)
        ->SetFieldInfo(1, QStringLiteral("OSWIADCZE0_"), 21)
        ->SetFieldInfo(2, QStringLiteral("OSW_NAD_01_"), 75)
        ->SetFieldInfo(3, QStringLiteral("OSW_NAD_02_"), 75)
        ->SetFieldInfo(4, QStringLiteral("OSW_NAD_03_"), 75)
        ->SetFieldInfo(5, QStringLiteral("OSW_NAD_04_"), 75)
        ->SetFieldInfo(6, QStringLiteral("OSW_NAD_05_"), 75)
        ->SetFieldInfo(7, QStringLiteral("OSW_NAD_06_"), 75)
        ->SetFieldInfo(8, QStringLiteral("OSW_NAD_07_"), 21)
        ->SetFieldInfo(9, QStringLiteral("OSW_NAD_08_"), 21);
    AddStruct(1052, QStringLiteral("OSW_NWK_0%.1d_"), 40, 4);
    AddStruct(1009, QString(), 0, 6)
        ->SetFieldInfo(1, QStringLiteral("UMOWA______"), 17)
        ->SetFieldInfo(2, QStringLiteral("ZN_1_______"), 1)
        ->SetFieldInfo(3, QStringLiteral("ZN_2_______"), 1)
        ->SetFieldInfo(4, QStringLiteral("ODBIORCA_PL"), 17)
        ->SetFieldInfo(5, QStringLiteral("PLATNIK__PL"), 30)
        ->SetFieldInfo(6, QStringLiteral("ZN_3_______"), 1);
    AddStruct(1057, QStringLiteral("RODZAJ_PRZ_"), 2, 1);
    AddStruct(1012, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("STACJA_N_01"), 15)
        ->SetFieldInfo(2, QStringLiteral("STACJA_NADA"), 39);
    AddStruct(1000, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("STACJA_PRZE"), 45)
        ->SetFieldInfo(2, QStringLiteral("BOCZNICA___"), 30);
    AddStruct(1005, QStringLiteral("RID________"), 1, 1);
    AddStruct(1021, QStringLiteral("MASA_KOLEI%"), 7, 4);
    AddStruct(1020, QStringLiteral("MASA_NADAW%"), 7, 4);
    AddStruct(1018, QStringLiteral("NAZWA_TOWA%"), 72, 4);
    AddStruct(1023, QStringLiteral("OPA%_NAZWA_"), 8, 4);
    AddStruct(1022, QStringLiteral("OPA%1_LICZB"), 5, 4);
    AddStruct(1019, QStringLiteral("POZYCJA_TA%"), 8, 4);
    AddStruct(1016, QStringLiteral("GRANICA_OB%"), 3, 4);
    AddStruct(1015, QStringLiteral("MASA_WLASN%"), 6, 4);
    AddStruct(1014, QStringLiteral("NUM_WAGONU%"), 12, 4);
    AddStruct(1017, QStringLiteral("LICZBA_OSI%"), 2, 4);
    AddStruct(1051, QStringLiteral("POST_TAR__%"), 6, 4);
    AddStruct(1025, QStringLiteral("PRZ%_CECHA_"), 5, 4);
    AddStruct(1028, QStringLiteral("PRZ%_LICZBA"), 4, 4);
    AddStruct(1029, QStringLiteral("PRZ%_MASA__"), 6, 4);
    AddStruct(1050, QStringLiteral("PRZ_M_SZ_%.1d_"), 3, 4);
    AddStruct(1024, QStringLiteral("PRZ%_NAZWA_"), 29, 4);
    AddStruct(1026, QStringLiteral("PRZ%_NUMER_"), 7, 4);
    AddStruct(1027, QStringLiteral("PRZ%_SYMBOL"), 2, 4);
    AddStruct(1053, QStringLiteral("Z_BELKI____"), 4, 1);
    AddStruct(1054, QStringLiteral("SPRAW______"), 4, 1);
    AddStruct(1049, QStringLiteral("LIN_PELNY__"), 1, 1);
    AddStruct(1048, QStringLiteral("LIN_KONTEN_"), 1, 1);
    AddStruct(1002, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("WAGON_NADAN"), 2)
        ->SetFieldInfo(2, QStringLiteral("WAGON_NACIS"), 3)
        ->SetFieldInfo(3, QStringLiteral("STATYSTYKA_"), 8);
    AddStruct(1010, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("M_LAD_TORY_"), 1)
        ->SetFieldInfo(2, QStringLiteral("M_LAD_BOCZN"), 1);
}

IPtr<IShtBindingDocumentSheetLP> TShtBindingDocumentFolderLP::NewSheet()
{
    // FStruct is shared, not copied, so all sheets of the folder use one set of structures.
    return AppendSheet(IPtr<IShtBindingDocumentSheetLP>(new TShtBindingDocumentSheetLP(FStruct)));
}
