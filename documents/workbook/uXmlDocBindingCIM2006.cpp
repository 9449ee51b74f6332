/*
 * Builds the field table of the CIM2006 form and makes the sheets that use it. The folder's
 * constructor registers each section under the number that the getter list in the interface header
 * gives it. NewSheet then hands the finished table to a sheet, which binds its getters as it is
 * constructed. All sheets of a folder share this table, but each has its own data. A new getter
 * needs an entry in both places, under the same number.
 */
#include "documents/workbook/uXmlDocBindingCIM2006.h"

TShtBindingDocumentSheetCIM2006::TShtBindingDocumentSheetCIM2006(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    // Expands the same list that declares the getters and their fields, so one edit reaches all
    // three. By this point the base constructor has created the sheet data and stored the table,
    // which Bind needs.
    SHT_CIM2006_SHEET(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderCIM2006::TShtBindingDocumentFolderCIM2006()
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006>(QStringLiteral("CIM2006"), 15904)
{
    // The one section of this form kept as Base64. 10000 is the length that MaxLength reports;
    // SetText does not cut the text to it.
    AddStruct(3775, new TShtBindingDocumentSectionBase64Struct(QStringLiteral("ARK_DOD____"), 10000, 1));
    AddStruct(3600, QStringLiteral("CIM________"), 1, 1);
    AddStruct(3601, QStringLiteral("CUV________"), 1, 1);
    // With an empty template and length 0, each row brings its own name and length. The 6 is a
    // fixed row count that wins over the rows named below, so a seventh row would need it raised
    // too.
    AddStruct(3646, QString(), 0, 6)
        ->SetFieldInfo(1, QStringLiteral("WART_WALUTA"), 3)
        ->SetFieldInfo(2, QStringLiteral("WART_KWOTA_"), 15)
        ->SetFieldInfo(3, QStringLiteral("ZALICZK_WAL"), 3)
        ->SetFieldInfo(4, QStringLiteral("ZALICZK_KWO"), 15)
        ->SetFieldInfo(5, QStringLiteral("ZALICZE_WAL"), 3)
        ->SetFieldInfo(6, QStringLiteral("ZALICZE_KWO"), 15);
    AddStruct(3612, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("DOKUMENTY__"), 186)
        ->SetFieldInfo(2, QStringLiteral("DOKUMENTY2_"), 186)
        ->SetFieldInfo(3, QStringLiteral("DOKUMENTY3_"), 62);
    // The 0 before the percent sign is literal, so row 2 is DRG_PRZ_02_.
    AddStruct(3666, QStringLiteral("DRG_PRZ_0%.1d_"), 62, 3);
    AddStruct(3651, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("RUBRYK_57_1"), 2)
        ->SetFieldInfo(2, QStringLiteral("RUBRYK_57_2"), 10)
        ->SetFieldInfo(3, QStringLiteral("RUBRYK_57_3"), 8);
    AddStruct(3667, QStringLiteral("R62_KRAJ___"), 2, 1);
    AddStruct(3670, QStringLiteral("R62_NR_NAD_"), 6, 1);
    AddStruct(3669, QStringLiteral("R62_PRZEDS_"), 4, 1);
    AddStruct(3668, QStringLiteral("R62_STACJA_"), 6, 1);
    // The digits in the names trail the row numbers by one: INFORMACJ_0 is row 1 and INF_ODB_1__
    // is row 2.
    AddStruct(3630, QString(), 0, 4)
        ->SetFieldInfo(1, QStringLiteral("INFORMACJ_0"), 36)
        ->SetFieldInfo(2, QStringLiteral("INF_ODB_1__"), 71)
        ->SetFieldInfo(3, QStringLiteral("INF_ODB_2__"), 71)
        ->SetFieldInfo(4, QStringLiteral("INF_ODB_3__"), 71);
    // Lengths vary by row: MaxLengths(3) on this section returns 68, 60, 60, 60, 54, 54, 54.
    AddStruct(3602, QString(), 0, 9)
        ->SetFieldInfo(1, QStringLiteral("REG_NADAWCA"), 14)
        ->SetFieldInfo(2, QStringLiteral("REG_NADAW_2"), 14)
        ->SetFieldInfo(3, QStringLiteral("NADAWCA_1__"), 68)
        ->SetFieldInfo(4, QStringLiteral("NADAWCA_2__"), 60)
        ->SetFieldInfo(5, QStringLiteral("NADAWCA_3__"), 60)
        ->SetFieldInfo(6, QStringLiteral("NADAWCA_4__"), 60)
        ->SetFieldInfo(7, QStringLiteral("NADAWCA_5__"), 54)
        ->SetFieldInfo(8, QStringLiteral("NADAWCA_6__"), 54)
        ->SetFieldInfo(9, QStringLiteral("NADAWCA_7__"), 54);
    AddStruct(3603, QString(), 0, 8)
        ->SetFieldInfo(1, QStringLiteral("REG_ODBIORC"), 14)
        ->SetFieldInfo(2, QStringLiteral("REG_ODBIOR2"), 14)
        ->SetFieldInfo(3, QStringLiteral("ODBIORCA_1_"), 68)
        ->SetFieldInfo(4, QStringLiteral("ODBIORCA_2_"), 60)
        ->SetFieldInfo(5, QStringLiteral("ODBIORCA_3_"), 60)
        ->SetFieldInfo(6, QStringLiteral("ODBIORCA_4_"), 60)
        ->SetFieldInfo(7, QStringLiteral("ODBIORCA_5_"), 54)
        ->SetFieldInfo(8, QStringLiteral("ODBIORCA_6_"), 54);
    // "%D" is normalized to "%.2d", so the rows are RUB_19A01__ to RUB_19A03__.
    AddStruct(3633, QStringLiteral("RUB_19A%D__"), 4, 3);
    AddStruct(3634, QStringLiteral("RUB_19B%D__"), 4, 3);
    AddStruct(3635, QStringLiteral("FRANKO_1___"), 1, 1);
    AddStruct(3636, QStringLiteral("FRANKO_____"), 40, 1);
    AddStruct(3693, QStringLiteral("FR_OP_WLACZ"), 28, 1);
    AddStruct(3637, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("FRANKO_5___"), 1)
        ->SetFieldInfo(2, QStringLiteral("INCOTERMS_1"), 3)
        ->SetFieldInfo(3, QStringLiteral("INCOTERMS_2"), 32);
    // The literal 0 keeps the names at 11 characters for rows 1 to 9; a row 10 would give
    // OSW_NAD_010_, one character longer.
    AddStruct(3605, QStringLiteral("OSW_NAD_0%.1d_"), 72, 9);
    AddStruct(3606, QStringLiteral("POW_NAD____"), 38, 1);
    AddStruct(3641, QStringLiteral("WYJ_FRACH__"), 1, 1);
    AddStruct(3663, QStringLiteral("PRZ_NZW_%D_"), 42, 6);
    AddStruct(3664, QStringLiteral("PRZ_ODC_%D_"), 42, 6);
    AddStruct(3665, QStringLiteral("PRZ_STA_%D_"), 6, 6);
    AddStruct(3661, QStringLiteral("OSW_PRZ_%D_"), 33, 6);
    AddStruct(3672, QStringLiteral("R58_P_UM___"), 36, 2);
    AddStruct(3619, QStringLiteral("PRZ_DZIEN__"), 2, 1);
    AddStruct(3620, QStringLiteral("PRZ_GODZ___"), 2, 1);
    AddStruct(3618, QStringLiteral("PRZ_MIES___"), 2, 1);
    AddStruct(3626, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("PUNKT_1____"), 49)
        ->SetFieldInfo(2, QStringLiteral("PUNKT_2____"), 62);
    AddStruct(3625, QStringLiteral("RUB_16_____"), 62, 1);
    AddStruct(3621, QStringLiteral("PRZYJECIE__"), 24, 1);
    AddStruct(3671, QStringLiteral("RUB_40_____"), 37, 1);
    AddStruct(3614, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("ST_PRZEZNAC"), 68)
        ->SetFieldInfo(2, QStringLiteral("ST_PRZEZN_1"), 68)
        ->SetFieldInfo(3, QStringLiteral("KRAJ_______"), 68);
    AddStruct(3694, QStringLiteral("ST_IDENTYFI"), 8, 1);
    AddStruct(3613, QStringLiteral("RUB_11_____"), 20, 1);
    // The two-digit precision pads low rows and leaves room for high ones: CECHY01____ to
    // CECHY14____.
    AddStruct(3643, QStringLiteral("CECHY%.2d____"), 110, 14);
    AddStruct(3644, QStringLiteral("KOD_NHM____"), 6, 5);
    AddStruct(3645, QStringLiteral("MASA_WART%D"), 7, 5);
    AddStruct(3683, QStringLiteral("MASA_OPIS%D"), 7, 5);
    AddStruct(3642, QStringLiteral("RID________"), 1, 1);
    // The final digits belong to fixed names and are not row numbers: RUB70A_KR01 and RUB70A_KR02
    // are two sections of one row each.
    AddStruct(3675, QStringLiteral("RUB70A_KR01"), 2, 1);
    AddStruct(3679, QStringLiteral("RUB70A_KR02"), 2, 1);
    AddStruct(3677, QStringLiteral("RUB72A_____"), 6, 1);
    AddStruct(3681, QStringLiteral("RUB75A_____"), 14, 1);
    AddStruct(3676, QStringLiteral("RUB70A_ST01"), 6, 1);
    AddStruct(3680, QStringLiteral("RUB70A_ST02"), 6, 1);
    AddStruct(3774, QStringLiteral("AD_U_CEL_0%.1d"), 30, 7);
    AddStruct(3631, QString(), 0, 2)
        ->SetFieldInfo(1, QStringLiteral("WAGONY_____"), 36)
        ->SetFieldInfo(2, QStringLiteral("WAGONY_2___"), 36);
    // The dot is plain text here, since NormalizeFieldName touches a dot only after "%" or "#".
    AddStruct(3657, QStringLiteral("GRAN.OBCIAZ"), 6, 1);
    AddStruct(3655, QStringLiteral("LICZBA_OSI_"), 3, 1);
    AddStruct(3656, QStringLiteral("TARA_______"), 6, 1);
    AddStruct(3654, QStringLiteral("LICZBA_WAG_"), 2, 1);
    AddStruct(3659, QStringLiteral("ZADANE_TAR0"), 23, 1);
    // Here the name runs one ahead of the row: row 1 is WAR_HAND2__. WAR_HAND1__ is a section of
    // its own, 3628.
    AddStruct(3629, QString(), 0, 5)
        ->SetFieldInfo(1, QStringLiteral("WAR_HAND2__"), 49)
        ->SetFieldInfo(2, QStringLiteral("WAR_HAND3__"), 83)
        ->SetFieldInfo(3, QStringLiteral("WAR_HAND4__"), 83)
        ->SetFieldInfo(4, QStringLiteral("WAR_HAND5__"), 83)
        ->SetFieldInfo(5, QStringLiteral("WAR_HAND6__"), 83);
    AddStruct(3628, QStringLiteral("WAR_HAND1__"), 23, 1);
    AddStruct(3650, QStringLiteral("MIEJ_DATA__"), 30, 2);
}

IPtr<IShtBindingDocumentSheetCIM2006> TShtBindingDocumentFolderCIM2006::NewSheet()
{
    // AppendSheet also makes the new sheet current, so GetSheet returns it until the index or the
    // list changes.
    return AppendSheet(IPtr<IShtBindingDocumentSheetCIM2006>(new TShtBindingDocumentSheetCIM2006(FStruct)));
}
