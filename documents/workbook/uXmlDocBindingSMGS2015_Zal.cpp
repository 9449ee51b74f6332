/*
 * Sets up the sections of the SMGS2015_Zal annex and ties the getters of its sheets to them. The
 * folder constructors register the sections with AddStruct, the enclosure base first and the annex
 * after it. NewSheet then builds a sheet on the resulting table, FStruct, and hands it to
 * AppendSheet. In the sheet constructors the base binds its macro list before the annex binds its
 * own.
 */
#include "documents/workbook/uXmlDocBindingSMGS2015_Zal.h"

TShtBindingDocumentSheetSMGS2015_EnclosureBase::TShtBindingDocumentSheetSMGS2015_EnclosureBase(
    const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    SHT_SMGS2015_ENCLOSURE_BASE(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderSMGS2015EnclosureBase::TShtBindingDocumentFolderSMGS2015EnclosureBase(
    const QString& ADocumentId, int ADocumentSize)
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015Enclosure>(ADocumentId, ADocumentSize)
{
    // The pattern pads the number to two digits, so row 7 reads WAGON_OPIS_DOD07, and 99 is the
    // highest row number that two digits can hold.
    AddStruct(2399, QStringLiteral("WAGON_OPIS_DOD%.2d"), 400, 99);
}

TShtBindingDocumentSheetSMGS2015_Zal::TShtBindingDocumentSheetSMGS2015_Zal(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetSMGS2015_EnclosureBase(AStruct)
{
    SHT_SMGS2015_ZAL_OWN(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderSMGS2015_Zal::TShtBindingDocumentFolderSMGS2015_Zal()
    : TShtBindingDocumentFolderSMGS2015EnclosureBase(QStringLiteral("SMGS2015_Zal"), 39343)
{
    // A fixed zero stands before a one-digit number here: rows 1 and 2 read NR_PRZE_01_ and
    // NR_PRZE_02_. The trailing underscore belongs to the name.
    AddStruct(1359, QStringLiteral("NR_PRZE_0%.1d_"), 29, 2);
    AddStruct(1392, QStringLiteral("PODPIS_01__"), 60, 1);
    AddStruct(2338, QStringLiteral("SUM_NET2LI_"), 1, 1);
    AddStruct(2336, QStringLiteral("SUM_BRT2LI_"), 1, 1);
    AddStruct(1391, QStringLiteral("WAG_FORMAT_"), 1, 1);
    // The ids do not rise down the list (2325 follows 1347, 2317 follows 1334), so look a section
    // up by its id and not by its place. These row columns share the count 99 with WAGON_OPIS_DOD
    // in the base constructor.
    AddStruct(1321, QStringLiteral("WAGON_NR_%D"), 12, 99);
    AddStruct(1378, QStringLiteral("WAGON_DOS%D"), 5, 99);
    AddStruct(1322, QStringLiteral("WAGON_LAD%D"), 6, 99);
    AddStruct(1323, QStringLiteral("WAGON_OSI%D"), 4, 99);
    AddStruct(1324, QStringLiteral("WAGON_TAR%D"), 8, 99);
    AddStruct(1380, QStringLiteral("WAGON_TC_%D"), 8, 99);
    AddStruct(1346, QStringLiteral("TOW_ILSZT%D"), 8, 99);
    AddStruct(1347, QStringLiteral("TOW_MASA_%D"), 8, 99);
    AddStruct(2325, QStringLiteral("TOW_WYSNL%D"), 8, 99);
    AddStruct(2326, QStringLiteral("TOW_TEMP_%D"), 8, 99);
    AddStruct(2327, QStringLiteral("TOW_GEST_%D"), 8, 99);
    AddStruct(1333, QStringLiteral("PMB_01_IL%D"), 6, 99);
    AddStruct(1334, QStringLiteral("PMB_01_CE%D"), 23, 99);
    AddStruct(2317, QStringLiteral("UWAGI_01_%D"), 29, 99);
    AddStruct(2328, QStringLiteral("WAGON_OPI%D"), 180, 99);
    AddStruct(2334, QStringLiteral("TW02_ILSZ%D"), 8, 99);
    AddStruct(2335, QStringLiteral("TW02_MASA%D"), 8, 99);
    AddStruct(2330, QStringLiteral("PMB_02_CE%D"), 23, 99);
    AddStruct(2329, QStringLiteral("PMB_02_IL%D"), 6, 99);
    AddStruct(2331, QStringLiteral("UWAGI_02_%D"), 29, 99);
    AddStruct(2332, QStringLiteral("SUMA_OSI%D_"), 7, 0);
    AddStruct(2333, QStringLiteral("SUMA_TAR%D_"), 12, 0);
    AddStruct(2322, QStringLiteral("SUMA_ILO%D_"), 12, 0);
    AddStruct(2306, QStringLiteral("SUMA_NET%D_"), 12, 0);
    AddStruct(2337, QStringLiteral("SUMA_M2_%D_"), 12, 0);
    AddStruct(2307, QStringLiteral("SUMA_BRT%D_"), 14, 0);
}

IPtr<IShtBindingDocumentSheetSMGS2015Enclosure> TShtBindingDocumentFolderSMGS2015_Zal::NewSheet()
{
    return AppendSheet(
        IPtr<IShtBindingDocumentSheetSMGS2015Enclosure>(new TShtBindingDocumentSheetSMGS2015_Zal(FStruct)));
}
