// The CIM 2006 box-filling helper: address blocks with their last row,
// overflow to the supplementary sheet, and the statements box.

#include "ElpRun.h"
#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "enote/sheets/uXmlDocBindingCIM2006Utils.h"
#include <gtest/gtest.h>

namespace {

// Checks a helper that writes text blocks into the named fields of a CIM 2006 sheet and hands what
// does not fit to a supplementary-sheet collector. TUtilsRun builds a new set of objects, so no
// text or warning carries over between runs. A test calls one Wpisz method and then reads back the
// raw fields, the collected text and the warnings. Field cannot tell a missing key from an empty
// value, so tests for untouched rows ask ContainsKey instead.
struct TUtilsRun {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen)};
    TELPConverterWarnings warnings = std::make_shared<QList<TELPConverterWarning>>();
    IPtr<TShtBindingDocumentFolderCIM2006> folder{new TShtBindingDocumentFolderCIM2006()};
    IPtr<IShtBindingDocumentSheetCIM2006> sheet = folder->NewSheet();
    // Members are initialised in declaration order, so cim has to stay below utils, warnings and
    // collector, just as sheet has to stay below folder.
    TShtBindingDocumentSheetCIM2006Utils cim{utils, warnings, collector};

    // The suffix must be set before a test writes text, because the overflow tests look for
    // exactly this ending.
    TUtilsRun() { utils->SetRestOfTextSuffix(kELPCIMRestOfTextSuffix); }
    QString Field(const char* AName) const { return sheet->GetSheetData()->Value(QString::fromLatin1(AName)); }
};

// Two halves of 34 make the 68 characters of the first row. leftJustified pads but does not cut,
// so a longer text would push the second half to the right.
QString Half(const QString& AText) { return AText.leftJustified(34, u' '); }

} // namespace

TEST(CIM2006Utils, AShortAddressFillsRowThreeAndFour)
{
    TUtilsRun r;
    // After name and address come phone, fax, e-mail, VAT number and further information. The
    // empty ones leave no blank rows, so the information moves up to field 2.
    r.cim.WpiszNadawce(r.sheet, "Huta Śląsk", "ul. Hutnicza 12", "", "", "", "", "Oddział 2");
    EXPECT_EQ(r.Field("NADAWCA_1__"), Half("Huta Śląsk") + Half("ul. Hutnicza 12"));
    EXPECT_EQ(r.Field("NADAWCA_2__"), "Oddział 2");
    for (const char* f : {"NADAWCA_3__", "NADAWCA_4__", "NADAWCA_5__", "NADAWCA_6__", "NADAWCA_7__"})
        EXPECT_FALSE(r.sheet->GetSheetData()->ContainsKey(QString::fromLatin1(f))) << f;
    EXPECT_EQ(r.collector->Text(), "");
}

TEST(CIM2006Utils, TheLastRowTakesTheVatNumberAndTheFax)
{
    struct Case {
        const char* vat;
        const char* fax;
        const char* last;
    } cases[] = {
        {"PL6340001122", "32 111 22 44", "PL6340001122  Fax: 32 111 22 44"},
        {"", "32 111 22 44", "  Fax: 32 111 22 44"},
        {"PL6340001122", "", "PL6340001122"},
    };
    for (const Case& c : cases) {
        TUtilsRun r;
        r.cim.WpiszNadawce(r.sheet, "Huta", "Gliwice", "32 111 22 33", c.fax, "a@b.pl", c.vat, "");
        // VAT number and fax are joined by two spaces. Without a VAT number the two spaces still
        // stand before "Fax:", while without a fax nothing is appended.
        EXPECT_EQ(r.Field("NADAWCA_7__"), QString::fromUtf8(c.last)) << c.vat << "|" << c.fax;
        EXPECT_EQ(r.Field("NADAWCA_2__"), "Tel.: 32 111 22 33");
        // The expected label contains U+2212, the minus sign, so an ASCII hyphen in its place
        // would not compare equal.
        EXPECT_EQ(r.Field("NADAWCA_3__"), QStringLiteral("e\u2212mail: a@b.pl"));
    }
    // neither: the last row keeps what the layout put there
    TUtilsRun r;
    r.cim.WpiszNadawce(r.sheet, "a", "b", "", "", "", "", "c d e f g h i j k l m n o p q r s t u v w x y z");
    EXPECT_FALSE(r.sheet->GetSheetData()->ContainsKey("NADAWCA_7__"));
}

TEST(CIM2006Utils, AnAddressOfMoreThanEightLinesEndsWithTheSuffix)
{
    TUtilsRun r;
    // 30 times 17 characters gives 510, more than the 408 that six further rows of 68 would hold.
    const QString info = QString("Linia informacji ").repeated(30);
    r.cim.WpiszNadawce(r.sheet, "Huta", "Gliwice", "", "", "", "", info);
    EXPECT_TRUE(r.Field("NADAWCA_7__").endsWith(kELPCIMRestOfTextSuffix)) << r.Field("NADAWCA_7__").toStdString();
    EXPECT_TRUE(r.collector->Text().startsWith("Rubryka nr 1/Feld nr 1: \r\n")) << r.collector->Text().toStdString();
    // Text moved from the address block to the supplementary sheet raises no warning, unlike the
    // statements box.
    EXPECT_TRUE(r.warnings->isEmpty());
}

// The consignee has a row fewer: its sixth line after row 3 has no field and
// is kept on the supplementary sheet.
TEST(CIM2006Utils, TheConsigneesSixthLineGoesToTheSupplementarySheet)
{
    TUtilsRun r;
    const QString line = QString("x").repeated(50);
    r.cim.WpiszOdbiorce(r.sheet, "Odbiorca", "Adres", "", "", "", "",
                        QStringList{line + "1", line + "2", line + "3", line + "4", line + "5", "szósta"}.join("\r\n"));
    // The last field equals the fifth line exactly: here the overflow adds no suffix.
    EXPECT_EQ(r.Field("ODBIORCA_6_"), line + "5");
    EXPECT_FALSE(r.sheet->GetSheetData()->ContainsKey(QString())) << "no field without a name";
    EXPECT_EQ(r.collector->Text(), "Rubryka nr 4/Feld nr 4: \r\nszósta\r\n");
}

TEST(CIM2006Utils, StatementsNeedingTenLinesKeepNine)
{
    TUtilsRun r;
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts << QStringLiteral("Oświadczenie nr %1").arg(i);
    r.cim.WpiszOswiadczenia(r.sheet, texts);
    EXPECT_EQ(r.Field("OSW_NAD_01_"), "Oświadczenie nr 1");
    EXPECT_TRUE(r.Field("OSW_NAD_09_").endsWith(kELPCIMRestOfTextSuffix)) << r.Field("OSW_NAD_09_").toStdString();
    ASSERT_EQ(r.warnings->size(), 1);
    // The warning carries 7, the same number as in the supplementary heading.
    EXPECT_EQ(r.warnings->at(0), TELPConverterWarning::Create(kCIM2006StatementsCut, 7));
    EXPECT_TRUE(r.collector->Text().startsWith("Rubryka nr 7/Feld nr 7: \r\n")) << r.collector->Text().toStdString();
    EXPECT_EQ(r.collector->Text().count("Rubryka"), 1);
}

TEST(CIM2006Utils, PlaceAndDateSideBySide)
{
    TUtilsRun r;
    r.cim.WpiszWystawienieMiejsceData(r.sheet->GetWystawienieMiejsceData(), "Gliwice", "2026-12-28");
    // One 60-character field holds both values: 7 letters plus 23 blanks, then 10 characters plus
    // 20 blanks.
    EXPECT_EQ(r.Field("MIEJ_DATA__"), QString("Gliwice").leftJustified(30) + QString("2026-12-28").leftJustified(30));
}
