// The SMGS 2015 letter and annex sheet bindings: field names, widths, the
// sums without a row count, the supplementary sheet and the saved workbook.

#include "ElpRun.h"
#include "XmlCheck.h"
#include "documents/workbook/uXmlDocBindingSMGS2015.h"
#include "documents/workbook/uXmlDocBindingSMGS2015_Zal.h"
#include <gtest/gtest.h>

namespace {
// A template because the letter folder and the annex folder are separate classes; all it needs
// from F is SaveToStream with these two arguments.
template <class F>
QByteArray Saved(F& AFolder, bool ASkipIfEmpty)
{
    TMemoryStream m;
    AFolder.SaveToStream(m, ASkipIfEmpty);
    return m.Data();
}
} // namespace

TEST(ShtSMGS2015, AnEmptyAnnexFolderIsAWorkbookWithoutDocuments)
{
    IPtr<TShtBindingDocumentFolderSMGS2015_Zal> folder(new TShtBindingDocumentFolderSMGS2015_Zal());
    EXPECT_EQ(folder->GetIndex(), -1);
    // The flag decides what an empty folder becomes: with true no bytes at all, with false a
    // complete root element that states a count of 0.
    EXPECT_TRUE(Saved(*folder, true).isEmpty());
    const QByteArray xml = Saved(*folder, false);
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/@Ilosc)"), "0");
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/@Id)"), "SMGS2015_Zal");
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/@Size)"), "39343");
    EXPECT_EQ(XPathOf(xml, "count(/Skoroszyt/Dokumenty/Dokument)"), "0");
}

TEST(ShtSMGS2015, AnnexFieldNames)
{
    IPtr<TShtBindingDocumentFolderSMGS2015_Zal> folder(new TShtBindingDocumentFolderSMGS2015_Zal());
    IPtr<IShtBindingDocumentSheetSMGS2015Enclosure> sheet = folder->NewSheet();
    EXPECT_EQ(folder->GetIndex(), 0);
    // The row number is not always at the end of the name, and not every number in a name is the
    // row: row 1 gives NR_PRZE_01_, while in PMB_02_CE07 the 02 is fixed and 07 is the row.
    struct Case {
        IPtr<IShtBindingDocumentSection> section;
        int row;
        const char* field;
        int width;
    } cases[] = {
        {sheet->GetWagonNumer(), 1, "WAGON_NR_01", 12},
        {sheet->GetWagonNumer(), 99, "WAGON_NR_99", 12},
        {sheet->GetPrzesylkaNr(), 1, "NR_PRZE_01_", 29},
        {sheet->GetWagonOpisDodatkowy(), 3, "WAGON_OPIS_DOD03", 400},
        {sheet->GetWagonOpis(), 5, "WAGON_OPI05", 180},
        {sheet->GetWagonL2PlombyCechy(), 7, "PMB_02_CE07", 23},
        // the sums declare no rows: any row names a field
        {sheet->GetSumaOsie(), 2, "SUMA_OSI02_", 7},
        {sheet->GetSumaMasaBrutto(), 12, "SUMA_BRT12_", 14},
    };
    for (const Case& c : cases) {
        // Writing through the section and then looking for the key on the sheet checks the name
        // under which the value is really stored.
        c.section->SetItems(c.row, QStringLiteral("v"));
        EXPECT_TRUE(sheet->GetSheetData()->ContainsKey(QString::fromLatin1(c.field))) << c.field;
        EXPECT_EQ(c.section->MaxLength(c.row), c.width) << c.field;
    }
    // Zero means that no row count is declared, not that rows are refused: rows 2 and 12 were
    // accepted above.
    EXPECT_EQ(sheet->GetSumaOsie()->MaxCount(), 0);
    // fields are attributes of "Dokument", as every workbook writes them
    const QByteArray xml = Saved(*folder, false);
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/Dokumenty/Dokument/@SUMA_OSI02_)"), "v");
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/@Ilosc)"), "1");
    folder->Clear();
    EXPECT_EQ(folder->GetCount(), 0);
}

TEST(ShtSMGS2015, LetterFieldNamesAndWagonSections)
{
    IPtr<TShtBindingDocumentFolderSMGS2015> folder(new TShtBindingDocumentFolderSMGS2015());
    IPtr<IShtBindingDocumentSheetSMGS2015> sheet = folder->NewSheet();
    // The row and the number in the name may differ. Row 1 of GetStacjaPrzeznaczenia is
    // STAC_PRZ_NR with width 8, so its row 3 is STAC_PRZ_02 with width 65. GetWagonyFormatLinie
    // starts at 03, so its row 6 is 1 + 5 places further, at 08. MaxLength therefore has to be
    // asked for the row in question.
    struct Case {
        IPtr<IShtBindingDocumentSection> section;
        int row;
        const char* field;
        int width;
    } cases[] = {
        {sheet->GetNadawca(), 5, "NADAWCA_05_", 60},
        {sheet->GetPrzewoznicyNazwa(), 12, "PWZ_PRZEW12", 22},
        {sheet->GetStacjaPrzeznaczenia(), 1, "STAC_PRZ_NR", 8},
        {sheet->GetStacjaPrzeznaczenia(), 3, "STAC_PRZ_02", 65},
        {sheet->GetOswiadczeniaNadawcy(), 13, "OSWIADCZ_13", 60},
        {sheet->GetTowar(), 18, "TOWAR_18___", 61},
        {sheet->GetWagonyFormatLinie(), 1, "WAG_FMT_03_", 1},
        {sheet->GetWagonyFormatLinie(), 6, "WAG_FMT_08_", 1},
        {sheet->GetDokumentyZalaczone(), 7, "DOK_ZAL_07_", 61},
    };
    for (const Case& c : cases) {
        c.section->SetItems(c.row, QStringLiteral("v"));
        EXPECT_TRUE(sheet->GetSheetData()->ContainsKey(QString::fromLatin1(c.field))) << c.field;
        EXPECT_EQ(c.section->MaxLength(c.row), c.width) << c.field;
    }
    // Adds up the widths of the first row over all wagon sections. A changed column width, or a
    // section added to or missing from WagonSections, shifts the total away from 44.
    int width = 0;
    for (const auto& s : TShtBindingDocumentSheetSMGS2015Utils::WagonSections(sheet))
        width += s->MaxLength(1);
    EXPECT_EQ(width, 44);
    // Pins the lengths of both getter lists, so adding or removing a getter has to be matched
    // here.
    EXPECT_EQ(std::size(IShtBindingDocumentSheetSMGS2015::Getters), 42u);
    EXPECT_EQ(std::size(IShtBindingDocumentSheetSMGS2015Enclosure::Getters), 32u);

    // Line breaks, Polish and Cyrillic in one text. An XML parser turns a raw line break in an
    // attribute into a space, whereas the Base64 form holds no such characters, so GetText can
    // return exactly what was set.
    const QString text = QStringLiteral("Rubryka nr 4/Feld nr 4: \r\nŻółć gęślą / Грузополучатель ёж\r\n");
    sheet->GetArkuszDodatkowy()->SetText(text);
    EXPECT_EQ(sheet->GetArkuszDodatkowy()->GetText(), text);
    EXPECT_NE(sheet->GetSheetData()->Value("ARK_DOD____"), text) << "kept as Base64";
    const QByteArray xml = Saved(*folder, false);
    EXPECT_EQ(XPathOf(xml, "string(/Skoroszyt/@Size)"), "17929");
    EXPECT_FALSE(XmlLint(xml, {QStringLiteral("--noout")}).startsWith('!'));
}

TEST(ShtSMGS2015, StatementsOfThirteenLinesFitAndOneMoreWarns)
{
    // Tests both sides of the limit. Everything is created anew for each count, so warnings and
    // overflow text of one run cannot leak into the other.
    for (int count : {13, 14}) {
        IPtr<IShtBindingDocumentSectionUtils> utils(new TShtBindingDocumentSectionStdUtils());
        utils->SetRestOfTextSuffix(kELPSMGSRestOfTextSuffix);
        IPtr<IRvSupplementarySheetData> collector(
            new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen));
        // The list is shared: the utils object gets the same pointer and adds to it, and the test
        // reads the result from here.
        TELPConverterWarnings warnings = std::make_shared<QList<TELPConverterWarning>>();
        IPtr<TShtBindingDocumentFolderSMGS2015> folder(new TShtBindingDocumentFolderSMGS2015());
        IPtr<IShtBindingDocumentSheetSMGS2015> sheet = folder->NewSheet();
        TShtBindingDocumentSheetSMGS2015Utils u(utils, warnings, collector);
        QStringList texts;
        // Each statement is made to fill one line of 60 characters, the width of OSWIADCZ_13
        // above. The template is cut to 60 first and the number put in afterwards: "%1" is two
        // characters, so statements 1 to 9 have 59 and statements 10 to 14 have 60. None wraps,
        // and the number of statements equals the number of lines.
        for (int i = 1; i <= count; ++i)
            texts << QStringLiteral("Zdanie %1 o długości jednej linii i ani znaku więcej niż trzeba").left(60).arg(i);
        u.WpiszOswiadczenia(sheet, texts);
        // The fourteenth line causes a single warning, and the collector receives text only in
        // that case.
        EXPECT_EQ(warnings->size(), count == 13 ? 0 : 1) << count;
        EXPECT_EQ(collector->Text().isEmpty(), count == 13) << count;
        // With 13 statements the list is empty, so at(0) may be read only in the other run.
        if (count == 14) {
            EXPECT_EQ(warnings->at(0).Section, 7);
        }
    }
}
