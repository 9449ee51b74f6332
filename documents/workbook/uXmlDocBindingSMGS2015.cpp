/*
 * Defines the section table of the SMGS2015 note, creates its sheets and writes the consignor's
 * statements. The folder's constructor describes every section the sheet's getter list names, and
 * NewSheet passes that table on for the sheet to bind. The helper class works on finished sheets:
 * it groups the wagon sections, and it lays out the statements, writes the lines that fit and
 * reports the remainder.
 */
#include "documents/workbook/uXmlDocBindingSMGS2015.h"

TShtBindingDocumentSheetSMGS2015::TShtBindingDocumentSheetSMGS2015(const TShtSectionStructsPtr& AStruct)
    : TShtBindingDocumentSheetBase(AStruct)
{
    SHT_SMGS2015_SHEET(SHT_GETTER_BIND)
}

TShtBindingDocumentFolderSMGS2015::TShtBindingDocumentFolderSMGS2015()
    : TShtBindingDocumentFolderBase<IShtBindingDocumentSheetSMGS2015>(QStringLiteral("SMGS2015"), 17929)
{
    // The only section with a struct class of its own, since its single field of 10000 characters
    // holds Base64 and not plain text.
    AddStruct(1393, new TShtBindingDocumentSectionBase64Struct(QStringLiteral("ARK_DOD____"), 10000, 1));
    AddStruct(1316, QStringLiteral("DOK_ZAL_0%.1d_"), 61, 7);
    AddStruct(1302, QStringLiteral("NADAWCA_0%.1d_"), 60, 5);
    AddStruct(1356, QStringLiteral("NAD_PODP_01"), 56, 1);
    AddStruct(1335, QStringLiteral("REG_NADAWCY"), 14, 1);
    AddStruct(1359, QStringLiteral("NR_PRZE_0%.1d_"), 28, 2);
    AddStruct(1303, QStringLiteral("ODBIORCA_0%.1d"), 74, 6);
    AddStruct(1337, QStringLiteral("REG_ODBIOR_"), 14, 1);
    AddStruct(1314, QStringLiteral("OPL_PRZ_0%.1d_"), 61, 8);
    AddStruct(1304, QStringLiteral("OSWIADCZ_%.2d"), 60, 13);
    AddStruct(1306, QStringLiteral("UW_NWPRZ_0%.1d"), 68, 7);
    AddStruct(1334, QStringLiteral("PLOMBY_ZN%D"), 35, 7);
    AddStruct(1333, QStringLiteral("PLOMBY_IL%D"), 6, 7);
    AddStruct(1384, QStringLiteral("PWZ_PRZEW%D"), 22, 12);
    AddStruct(1385, QStringLiteral("PWZ_ODCIN%D"), 36, 12);
    AddStruct(1386, QStringLiteral("PWZ_KODST%D"), 10, 12);
    AddStruct(1390, QStringLiteral("PRZEWOZ_01_"), 80, 1);
    AddStruct(1307, QStringLiteral("STAC_GRN_0%.1d"), 45, 8);
    AddStruct(1301, QStringLiteral("STAC_NAD_0%.1d"), 80, 2);
    AddStruct(1387, QStringLiteral("STAC_NAD_NR"), 8, 1);
    // The three rows differ in both name and length, so the entry itself has a null name and
    // length 0, and each row gets its own: 8, 45 and 65 characters.
    AddStruct(1308, QString(), 0, 3)
        ->SetFieldInfo(1, QStringLiteral("STAC_PRZ_NR"), 8)
        ->SetFieldInfo(2, QStringLiteral("STAC_PRZ_01"), 45)
        ->SetFieldInfo(3, QStringLiteral("STAC_PRZ_02"), 65);
    // The goods text has 18 rows, but the pieces, mass and packaging sections below have 15, so a
    // row number valid here can lie past their end.
    AddStruct(1345, QStringLiteral("TOWAR_%.2d___"), 61, 18);
    AddStruct(1346, QStringLiteral("TOW_ILSZT%D"), 8, 15);
    AddStruct(1347, QStringLiteral("TOW_MASA_%D"), 10, 15);
    AddStruct(1344, QStringLiteral("TOW_OPAK_%D"), 17, 15);
    AddStruct(1320, QStringLiteral("SPUSTMASY0%.1d"), 30, 3);
    AddStruct(1372, QStringLiteral("SUMA_ILOSC_"), 1, 1);
    AddStruct(1373, QStringLiteral("SUMA_MASY__"), 1, 1);
    AddStruct(1315, QStringLiteral("ZALADOW_01_"), 30, 1);
    AddStruct(1305, QStringLiteral("UW_CELNE_0%.1d"), 68, 7);
    AddStruct(1376, QStringLiteral("UW_RZPW_0%.1d_"), 40, 8);
    AddStruct(1378, QStringLiteral("WAGON_WAR%D"), 5, 8);
    AddStruct(1322, QStringLiteral("WAGON_LAD%D"), 6, 8);
    AddStruct(1321, QStringLiteral("WAGON_NR_%D"), 13, 8);
    AddStruct(1323, QStringLiteral("WAGON_OSI%D"), 4, 8);
    // This section and the next have 6 rows, while the other per-wagon sections have 8.
    AddStruct(1381, QStringLiteral("WAGON_IPP%D"), 9, 6);
    AddStruct(1325, QStringLiteral("WAGON_MPP%D"), 15, 6);
    AddStruct(1324, QStringLiteral("WAGON_TAR%D"), 8, 8);
    AddStruct(1380, QStringLiteral("WAGON_TC_%D"), 8, 8);
    AddStruct(1391, QStringLiteral("WAG_FORMAT_"), 1, 1);
    TShtBindingDocumentSectionStruct* marks = AddStruct(1392, QString(), 0, 6);
    for (int line = 3; line <= 8; ++line)
        marks->SetFieldInfo(uint16_t(line - 2), QStringLiteral("WAG_FMT_0%1_").arg(line), 1);
    AddStruct(1351, QStringLiteral("WAG_LN_PEL_"), 1, 1);
}

IPtr<IShtBindingDocumentSheetSMGS2015> TShtBindingDocumentFolderSMGS2015::NewSheet()
{
    return AppendSheet(IPtr<IShtBindingDocumentSheetSMGS2015>(new TShtBindingDocumentSheetSMGS2015(FStruct)));
}

QList<IPtr<IShtBindingDocumentSection>>
TShtBindingDocumentSheetSMGS2015Utils::WagonSections(const IPtr<IShtBindingDocumentSheetSMGS2015>& ASheet)
{
    // By the lengths in the folder's constructor these hold 13 + 5 + 6 + 4 + 8 + 8 = 44
    // characters, in this order. A caller that goes by position depends on the order.
    return {ASheet->GetWagonNr(),   ASheet->GetWagonDostawca(), ASheet->GetWagonGranicaObciazenia(),
            ASheet->GetWagonOsie(), ASheet->GetWagonTara(),     ASheet->GetWagonTypCysterny()};
}

void TShtBindingDocumentSheetSMGS2015Utils::WpiszOswiadczenia(const IPtr<IShtBindingDocumentSheetSMGS2015>& ASheet,
                                                              const QStringList& ATextList)
{
    IPtr<IShtBindingDocumentSection> box = ASheet->GetOswiadczeniaNadawcy();
    // Row 1 gives the width for every line, as the rows of this box are equally long: 13 widths of
    // 60 with the folder's table.
    const TWordDynArray widths(box->MaxCount(), box->MaxLength(1));
    const QStringList lines = FShtSectionUtils->TextAdjust(ATextList, widths, {})->ToStringList();
    const bool rest = FShtSectionUtils->HasRestOfText();
    // Copied before SetTextByLine, because the shared utilities describe only their latest layout.
    const QString restText = rest ? FShtSectionUtils->RestOfText() : QString();
    // mid caps the list at the number of rows and returns a shorter list whole.
    FShtSectionUtils->SetTextByLine(box, lines.mid(0, box->MaxCount()), 0, 1);
    if (rest) {
        if (FWarnings)
            FWarnings->append(TELPConverterWarning::Create(kSMGS2015StatementsCut, kSMGS2015StatementsRubric));
        if (FSupplementarySheet)
            FSupplementarySheet->Add(kSMGS2015StatementsRubric, restText, QString());
    }
}
