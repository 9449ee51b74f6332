// The LP intermodal-unit enclosure binding: its section table, the field
// names of the numbered lines and the workbook it writes.

#include "enote/sheets/uXmlDocBindingLP_ZalUTI.h"
#include "XmlCheck.h"
#include <gtest/gtest.h>

namespace {

using Section = IPtr<IShtBindingDocumentSection>;

// Writes the folder with the second argument false. For the folder class of the SMGS tests that
// argument is a skip-if-empty flag, and false there yields a document even without sheets.
QByteArray Saved(TShtBindingDocumentFolderLP_ZalUTI& f)
{
    TMemoryStream m;
    f.SaveToStream(m, false);
    return m.Data();
}

// Gets at the struct behind a section so that tests can compare it by address. The section must be
// a TShtBindingDocumentSection, because the inner cast is dereferenced at once; a struct of
// another class gives null. The pointer is borrowed, so the folder or section has to outlive its
// use.
TShtBindingDocumentSectionStruct* StructOf(const Section& s)
{
    return dynamic_cast<TShtBindingDocumentSectionStruct*>(
        dynamic_cast<TShtBindingDocumentSection*>(s.get())->Struct().get());
}

} // namespace

TEST(ShtLPZalUTI, EveryGetterIsBoundToItsOwnSectionOfTheFolder)
{
    // A fresh folder has no current sheet, which shows as index -1. NewSheet both adds a sheet and
    // makes it current, so the index becomes 0.
    TShtBindingDocumentFolderLP_ZalUTI f;
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.GetIndex(), -1);
    EXPECT_EQ(f.GetDocumentId(), QStringLiteral("LP_ZalUTI"));
    IPtr<IShtBindingDocumentSheetLPUTIEnclosure> sheet = f.NewSheet();
    EXPECT_EQ(f.GetIndex(), 0);
    QSet<IShtBindingDocumentSectionStruct*> seen;
// Expanded once for each entry of SHT_LP_ZALUTI_SHEET, so a getter added to that list is tested
// without a change here. Only the getter G and the section id ID are used. The braces give each
// expansion its own variable s, and a failed ASSERT ends the whole test.
#define CHECK_GETTER(G, F, ID, DECL)                                                      \
    {                                                                                     \
        Section s = sheet->G();                                                           \
        ASSERT_TRUE(s) << #G;                                                             \
        ASSERT_TRUE(f.Struct()->contains(ID)) << #G;                                      \
        EXPECT_EQ(StructOf(s), f.Struct()->value(ID).get()) << #G;                        \
        seen.insert(StructOf(s));                                                         \
        s->SetItems(1, QStringLiteral("v"));                                              \
        EXPECT_EQ(sheet->GetSheetData()->Items().size(), 1u) << #G;                       \
        sheet->GetSheetData()->Clear();                                                   \
    }
    SHT_LP_ZALUTI_SHEET(CHECK_GETTER)
#undef CHECK_GETTER
    // 21 sections of the form and the six of the base, each used once
    EXPECT_EQ(seen.size(), f.Struct()->size());
    // The comparison above would still hold if a section vanished from both the getter list and
    // the table. The fixed total, 21 + 6, notices that.
    EXPECT_EQ(f.Struct()->size(), 27);
}

TEST(ShtLPZalUTI, FieldNamesCountsAndWidths)
{
    TShtBindingDocumentFolderLP_ZalUTI f;
    auto s = f.NewSheet();
    // Each case gives a section, a line number counted from 1, and the expected attribute name,
    // line count and width. Numbers are padded to two digits in some names and grow when needed
    // (NUM_KONT_07, NUM_KONT_125), and padded to three in others (WAGON_UTI_TOWARY_MASA005). The
    // counts nest: 40 wagons, four units for each make 160, three goods lines for each unit make
    // 480.
    struct Case {
        Section sec;
        int row;
        const char* field;
        int count;
        int width;
    } cases[] = {
        {s->GetListNadanieNr(), 1, "NR_NADANIA_", 1, 6},
        {s->GetListOdbiorca(), 1, "ODBIORCA___", 1, 80},
        {s->GetListStacjaNadaniaNr(), 1, "NR_ST_NADAN", 1, 6},
        {s->GetListStacjaNadaniaZarzad(), 1, "SYMBOL_ZAL_", 1, 2},
        {s->GetListStacjaPrzeznaczenia(), 1, "STAC_PRZEZN", 1, 40},
        {s->GetWagonGranicaObciazenia(), 3, "GRANICA_O03", 40, 3},
        {s->GetWagonMasa(), 40, "MASA_WLAS40", 40, 6},
        {s->GetWagonMasaRodzaj(), 1, "OZN_MAS_W01", 40, 1},
        {s->GetWagonNr(), 2, "NUM_WAGON02", 40, 12},
        {s->GetWagonOsie(), 9, "LICZBA_OS09", 40, 2},
        {s->GetWagonPlomby(), 5, "PLOMBY_05__", 40, 200},
        {s->GetWagonPostanowieniaTaryfowe(), 1, "POST_TAR_01", 40, 6},
        {s->GetWagonUTIMasa(), 1, "MASA_KON_01", 160, 6},
        {s->GetWagonUTINumerNHM(), 160, "POZ_UTI__160", 160, 6},
        {s->GetWagonUTINumer(), 7, "NUM_KONT_07", 160, 12},
        {s->GetWagonUTINumer(), 125, "NUM_KONT_125", 160, 12},
        {s->GetWagonUTITowarNHMNumer(), 6, "POZ_TAR_T06", 160, 6},
        {s->GetWagonUTITowarNHMNazwa(), 6, "NAZ_TW_KN06", 160, 500},
        {s->GetWagonUTIPlomby(), 6, "PLOMBY_KN06", 160, 200},
        {s->GetWagonUTITowarMasa(), 6, "MASA_NAD_06", 160, 8},
        {s->GetWagonUTIUwagi(), 6, "UWAGI_KON06", 160, 300},
        {s->GetWagonUwagi(), 6, "UWAGI_WAG06", 40, 15},
        {s->GetWagonUTITowaryMasa(), 5, "WAGON_UTI_TOWARY_MASA005", 480, 6},
        {s->GetWagonUTITowaryNHMNumer(), 16, "WAGON_UTI_TOWARY_NHM_NR016", 480, 8},
        {s->GetWagonUTITowaryNHMNazwa(), 480, "WAGON_UTI_TOWARY_NHM_NAZWA480", 480, 500},
        {s->GetWagonTowarMasa(), 1, "WAGON_MASA_NETTO01", 40, 6},
        {s->GetWagonTowarNHMNumer(), 1, "WAGON_NHM_NUMER_01", 40, 8},
        {s->GetWagonTowarNHMNazwa(), 1, "WAGON_NHM_NAZWA_01", 40, 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StructOf(c.sec)->FieldName(c.row), QLatin1String(c.field));
        EXPECT_EQ(c.sec->MaxCount(), c.count) << c.field;
        EXPECT_EQ(c.sec->MaxLength(c.row), c.width) << c.field;
    }
}

// Wagon 2's second unit is unit line 6, which owns goods lines 16-18; its
// first commodity has a section of its own, so its second one is line 16.
TEST(ShtLPZalUTI, WorkbookCarriesIdSizeAndOnlyTheFilledFields)
{
    TShtBindingDocumentFolderLP_ZalUTI f;
    auto s = f.NewSheet();
    s->GetWagonNr()->SetItems(2, QStringLiteral("315112345678"));
    // Four unit lines belong to a wagon, so the second unit of wagon 2 is (2 - 1) * 4 + 2 = 6.
    s->GetWagonUTINumer()->SetItems(6, QStringLiteral("KABCU1234567"));
    // Three goods lines belong to a unit, so those of unit 6 start at (6 - 1) * 3 + 1 = 16.
    s->GetWagonUTITowaryMasa()->SetItems(16, QStringLiteral("1200"));
    // The ampersand and the angle bracket must be escaped in an XML attribute, and the Polish
    // letters and quotes must survive the encoding. XPath returns the unescaped text, so it is
    // compared with the original below.
    s->GetListOdbiorca()->SetText(QStringLiteral("Odbiorca „Ł” & <S-ka>"));
    const QByteArray xml = Saved(f);
    // The XmlLint helper reports failure with a leading '!'. This is an ASSERT because the XPath
    // checks mean nothing on a document that is not well formed.
    ASSERT_FALSE(XmlLint(xml, {QStringLiteral("--noout")}).startsWith('!'));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(/Skoroszyt/@Id)")), QStringLiteral("LP_ZalUTI"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(/Skoroszyt/@Size)")), QStringLiteral("19579"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(/Skoroszyt/@Ilosc)")), QStringLiteral("1"));
    const QString doc = QStringLiteral("/Skoroszyt/Dokumenty/Dokument");
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(%1/@NUM_WAGON02)").arg(doc)), QStringLiteral("315112345678"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(%1/@NUM_KONT_06)").arg(doc)), QStringLiteral("KABCU1234567"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(%1/@WAGON_UTI_TOWARY_MASA016)").arg(doc)),
              QStringLiteral("1200"));
    EXPECT_EQ(XPathOf(xml, QStringLiteral("string(%1/@ODBIORCA___)").arg(doc)),
              QStringLiteral("Odbiorca „Ł” & <S-ka>"));
    // Four values were set, so four attributes are expected: a field that was not filled must not
    // appear, not even as an empty attribute.
    EXPECT_EQ(XPathOf(xml, QStringLiteral("count(%1/@*)").arg(doc)), QStringLiteral("4"));
}
