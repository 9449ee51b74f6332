/*
 * Sets up the sections of the WCIM_2006 wagon list and binds the getters of its sheets. The
 * enclosure base registers section 1399, then the form's constructor adds the rest with AddStruct.
 * NewSheet creates a sheet on the finished table, FStruct, and passes it to AppendSheet. Sections
 * are matched by number: 1399 stands both in the base folder's AddStruct call and in the
 * SHT_CIM2006_ENCLOSURE_BASE list, and the two must agree.
 */
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"

TShtBindingDocumentSheetCIM2006_EnclosureBase::TShtBindingDocumentSheetCIM2006_EnclosureBase(
    const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    SHT_CIM2006_ENCLOSURE_BASE(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderCIM2006EnclosureBase::TShtBindingDocumentFolderCIM2006EnclosureBase(
    const QString& ADocumentId, int ADocumentSize)
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetCIM2006Enclosure>(ADocumentId, ADocumentSize)
{
    // The number is padded to three digits, so row 7 reads WAGON_TOWAR_NHM007 and row 135 reads
    // WAGON_TOWAR_NHM135.
    AddStruct(1399, QStringLiteral("WAGON_TOWAR_NHM%.3d"), 10, 135);
}

TShtBindingDocumentSheetWCIM_2006::TShtBindingDocumentSheetWCIM_2006(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetCIM2006_EnclosureBase(AStruct)
{
    // Runs after the base constructor has bound its own list, so the inherited getter is ready by
    // now.
    SHT_WCIM2006_OWN(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderWCIM_2006::TShtBindingDocumentFolderWCIM_2006()
    : TShtBindingDocumentFolderCIM2006EnclosureBase(QStringLiteral("WCIM_2006"), 25344)
{
    // The underscores are part of the names and must be kept: KRAJ is followed by seven of them,
    // which makes eleven characters, as many as in DOKUMENT_CE.
    AddStruct(1459, QStringLiteral("DOKUMENT_CE"), 55, 2);
    AddStruct(1402, QStringLiteral("DROGI_PRZEW"), 40, 2);
    AddStruct(1484, QStringLiteral("KRAJ_______"), 2, 1);
    AddStruct(1487, QStringLiteral("NR_NADANIA_"), 6, 1);
    AddStruct(1486, QStringLiteral("PRZEDSIEB__"), 4, 1);
    AddStruct(1485, QStringLiteral("STACJA_____"), 6, 1);
    AddStruct(1403, QStringLiteral("NADAWCA____"), 35, 3);
    AddStruct(1404, QStringLiteral("ODBIORCA___"), 35, 3);
    AddStruct(1453, QStringLiteral("DO_OCLENIA_"), 10, 3);
    AddStruct(1489, QStringLiteral("DNIA_______"), 20, 1);
    AddStruct(1488, QStringLiteral("POCIAG_____"), 20, 1);
    AddStruct(1482, QStringLiteral("DATA_PRZ___"), 10, 1);
    AddStruct(1400, QStringLiteral("Z__________"), 40, 2);
    AddStruct(1401, QStringLiteral("DO_________"), 40, 2);
    AddStruct(1467, QStringLiteral("SUMA_OSI___"), 5, 1);
    AddStruct(1493, QStringLiteral("SUMA_OSI_L_"), 5, 1);
    AddStruct(1494, QStringLiteral("SUMA_OSI_P_"), 5, 1);
    AddStruct(1468, QStringLiteral("SUMA_NETTO_"), 13, 1);
    AddStruct(1469, QStringLiteral("SUMA_TARA__"), 11, 1);
    AddStruct(1470, QStringLiteral("SUMA_BRUTTO"), 13, 1);
    AddStruct(1457, QStringLiteral("CECHY_NUMER"), 10, 2);
    // The zero is fixed and one digit follows it, so the two rows read NHM_01_____ and
    // NHM_02_____.
    AddStruct(1456, QStringLiteral("NHM_0%.1d_____"), 10, 2);
    AddStruct(1405, QStringLiteral("OZNACZENIA_"), 40, 2);
    AddStruct(1495, QStringLiteral("UWAGI_OPIS_"), 1, 1);
    AddStruct(1455, QStringLiteral("WAGON______"), 15, 2);
    AddStruct(1483, QStringLiteral("GR_OBC_%D__"), 5, 180);
    AddStruct(1466, QStringLiteral("INFORMACJ%D"), 28, 180);
    AddStruct(1491, QStringLiteral("LIC_PRZ_%D_"), 2, 180);
    AddStruct(1465, QStringLiteral("BRUTTO_UT%D"), 9, 180);
    AddStruct(1463, QStringLiteral("MASA_TOWA%D"), 9, 180);
    AddStruct(1464, QStringLiteral("TARA_UTI_%D"), 7, 180);
    AddStruct(1460, QStringLiteral("WAG_NUMER%D"), 12, 180);
    AddStruct(1461, QStringLiteral("LICZBA_OS%D"), 2, 180);
    AddStruct(1407, QStringLiteral("NAZWA____%D"), 80, 180);
    AddStruct(1462, QStringLiteral("RID______%D"), 1, 180);
    AddStruct(1458, QStringLiteral("WYKAZ_ZDAWC"), 30, 2);
    // One pattern and one width cannot describe this section, so AddStruct gets an empty name and
    // width 0, and SetFieldInfo describes the rows one by one. Row 1 is 10 wide and rows 2 and 3
    // are 30 wide. The row numbers 1 to 3 match the count of 3, so a further row needs both a
    // higher count and its own SetFieldInfo.
    AddStruct(1490, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("MIEJSCE_1__"), 10)
        ->SetFieldInfo(2, QStringLiteral("MIEJSCE_2__"), 30)
        ->SetFieldInfo(3, QStringLiteral("MIEJSCE_3__"), 30);
}

IPtr<IShtBindingDocumentSheetCIM2006Enclosure> TShtBindingDocumentFolderWCIM_2006::NewSheet()
{
    return AppendSheet(
        IPtr<IShtBindingDocumentSheetCIM2006Enclosure>(new TShtBindingDocumentSheetWCIM_2006(FStruct)));
}
