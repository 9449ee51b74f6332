// The CIM shipment's wagons on the CIM 2006 wagon list: the row algorithm,
// masses and axles, seals and load limits, units, the NHM box, the heading
// boxes, and what happens beyond the list's last row.

#include "CimRun.h"
#include "XmlCheck.h"
#include "enote/sheets/uELPConverterCIMEnclosure.h"
#include <gtest/gtest.h>

namespace {

using TList = TCimRun<TELPConverterCIMEnclosureWagon>;

QString Wagons(const QString& AInner) { return "<wagons>" + AInner + "</wagons>"; }
// Returns the names of the fields written to the sheet, sorted so that a test can compare the
// whole set without depending on the order of Items().
QStringList Names(const TShtSheetDataPtr& AData)
{
    QStringList r;
    for (const auto& [name, value] : AData->Items())
        r << name;
    r.sort();
    return r;
}

} // namespace

// With two cargo lines the wagon keeps row 1 for its totals and the goods go to rows 2 and 3,
// which puts the second wagon in row 4. The wagon's net mass is 1000 + 500 = 1500 and its gross
// mass 20000 + 1500 = 21500.
TEST(ELPCIMWagonList, TwoCargoLinesTakeTheRowsBelowTheWagon)
{
    TList l(Wagons(CimWagon("<number>1</number><mass>20000</mass><axis>4</axis>" + CimCargo("11111111", 1000) +
                            CimCargo("22222222", 500)) +
                   CimWagon("<number>2</number>")));
    EXPECT_EQ(l.Field("WAG_NUMER01"), "1");
    // The total is padded to seven characters and the cargo masses below to nine, so the leading
    // blanks are part of the expected value.
    EXPECT_EQ(l.Field("MASA_TOWA01"), "   1500") << "the wagon's net mass in the width less two";
    EXPECT_EQ(l.Field("BRUTTO_UT01"), "    21500");
    EXPECT_FALSE(l.Has("NAZWA____01"));
    EXPECT_EQ(l.Field("NAZWA____02"), "Towar 11111111");
    EXPECT_EQ(l.Field("WAGON_TOWAR_NHM002"), "11111111");
    EXPECT_EQ(l.Field("MASA_TOWA02"), "     1000");
    EXPECT_EQ(l.Field("NAZWA____03"), "Towar 22222222");
    EXPECT_EQ(l.Field("MASA_TOWA03"), "      500");
    EXPECT_EQ(l.Field("WAG_NUMER04"), "2");
    // The NHM box is numbered on its own, from 01, and does not follow the row numbers: the code
    // of row 2 is its first entry.
    EXPECT_EQ(l.Field("NHM_01_____"), "11111111");
    EXPECT_EQ(l.Field("NHM_02_____"), "22222222");
    EXPECT_EQ(l.Field("UWAGI_OPIS_"), "1");
}

// A single cargo line needs no row of its own. Its mass is written in the nine-character cargo
// format instead of the seven-character total, and the gross mass is 20000 + 1000 = 21000.
TEST(ELPCIMWagonList, OneCargoLineSharesTheWagonsRow)
{
    TList l(Wagons(CimWagon("<number>1</number><mass>20000</mass><axis>4</axis><maxWeight>66,5</maxWeight>" +
                            CimCargo("11111111", 1000))));
    EXPECT_EQ(l.Field("TARA_UTI_01"), "  20000");
    EXPECT_EQ(l.Field("MASA_TOWA01"), "     1000") << "the cargo line's mass over the wagon's";
    EXPECT_EQ(l.Field("BRUTTO_UT01"), "    21000");
    EXPECT_EQ(l.Field("LICZBA_OS01"), "4") << "a loaded wagon's axles unpadded";
    EXPECT_EQ(l.Field("NAZWA____01"), "Towar 11111111");
    EXPECT_EQ(l.Field("INFORMACJ01"), "gr:66,5");
}

// Comparing the complete set of names proves that an empty wagon gets no goods name and no net or
// gross mass, not even a zero. Its axle count is padded to two characters, unlike that of a loaded
// wagon.
TEST(ELPCIMWagonList, AnEmptyWagonWritesItsNumberTareAxlesAndLoadLimit)
{
    TList l(Wagons(CimWagon("<number>315545201234</number><mass>23500</mass><axis>4</axis><maxWeight>66</maxWeight>")));
    EXPECT_EQ(Names(l.sheet->GetSheetData()), QStringList({"INFORMACJ01", "LICZBA_OS01", "TARA_UTI_01", "UWAGI_OPIS_", "WAG_NUMER01"}));
    EXPECT_EQ(l.Field("LICZBA_OS01"), " 4");
    EXPECT_EQ(l.Field("TARA_UTI_01"), "  23500");
    EXPECT_EQ(l.Field("INFORMACJ01"), "gr:66");
}

// Seals come first in the information column and push the load limit down to row 2; without seals
// it stands in row 1. A seal entry without a number counts as one piece. One wagon row and three
// cargo rows put the next wagon in row 5.
TEST(ELPCIMWagonList, SealsThenTheLoadLimit)
{
    TList l(Wagons(CimWagon("<number>1</number><maxWeight>66</maxWeight><seal><number>2</number><signs>HS</signs></seal>"
                            "<seal><signs>AB</signs></seal>" +
                            CimCargo("11111111", 1000) + CimCargo("22222222", 10) + CimCargo("33333333", 10)) +
                   CimWagon("<number>2</number>")));
    EXPECT_EQ(l.Field("INFORMACJ01"), "2szt.HS, 1szt.AB");
    EXPECT_EQ(l.Field("INFORMACJ02"), "gr:66");
    EXPECT_EQ(l.Field("WAG_NUMER05"), "2");
}

// A wagon whose load is a transport unit: the wagon is in row 1 with its protection material, the
// unit in row 2, the unit's goods code in row 4 and the next wagon in row 5.
TEST(ELPCIMWagonList, ProtectionAndUnits)
{
    const QString unit = "<uti><kind>K</kind><number>ABCU1234567</number><code>99210000</code><mass>3800</mass>"
                         "<cargo><commodity><NHM>85171200</NHM><NHMName>Telefony</NHMName><rid_id>1</rid_id>"
                         "<RIDname>Baterie</RIDname></commodity><massDeclaredByConsignor>1200</massDeclaredByConsignor>"
                         "</cargo><seal><signs>U1</signs></seal></uti>";
    TList l(Wagons(CimWagon("<number>1</number><mass>20000</mass><axis>4</axis>"
                            "<technicalProtection><protectionCode>99</protectionCode><amount>2</amount>"
                            "<name>Kliny</name></technicalProtection>" +
                            unit) +
                   CimWagon("<number>2</number>" + CimCargo("44444444", 100))));
    EXPECT_EQ(l.Field("NAZWA____01"), "Kliny, szt./st.2");
    // The dangerous goods mark appears in the wagon's row although the RID entry belongs to goods
    // inside the unit.
    EXPECT_EQ(l.Field("RID______01"), "X");
    // The unpadded axle count shows that a unit alone makes the wagon count as loaded, without any
    // cargo directly on it.
    EXPECT_EQ(l.Field("LICZBA_OS01"), "4");
    EXPECT_EQ(l.Field("NAZWA____02"), "ABCU 123456-7");
    EXPECT_EQ(l.Field("WAGON_TOWAR_NHM002"), "99210000");
    // The unit's row has its own sums: goods of 1200 plus the unit's own mass of 3800 give the
    // gross 5000.
    EXPECT_EQ(l.Field("MASA_TOWA02"), "     1200");
    EXPECT_EQ(l.Field("TARA_UTI_02"), "   3800");
    EXPECT_EQ(l.Field("BRUTTO_UT02"), "     5000");
    EXPECT_EQ(l.Field("INFORMACJ02"), "1szt.U1");
    // For goods with a RID entry, the row that has their NHM code shows the RID name "Baterie",
    // not the NHM name "Telefony".
    EXPECT_EQ(l.Field("NAZWA____04"), "Baterie");
    EXPECT_EQ(l.Field("WAGON_TOWAR_NHM004"), "85171200");
    EXPECT_EQ(l.Field("WAG_NUMER05"), "2");
    // only the goods of wagons without units count in the NHM box
    EXPECT_EQ(l.Field("NHM_01_____"), "44444444");
    EXPECT_FALSE(l.Has("NHM_02_____"));
}

// The station names stand only in XML comments marked #StationName, so the converter depends on
// comments surviving the parsing of the shipment.
TEST(ELPCIMWagonList, StationsPartiesRouteAndIssue)
{
    TList l("<shipmentBaseInfo><consignor><name>Huta Stali „Śląsk” Sp. z o.o.</name><address><street>ul. Hutnicza 12"
            "</street><city>Gliwice</city><postalCode>44-100</postalCode></address></consignor>"
            "<dispatchStation><administration>51</administration><stationCode>137802</stationCode>"
            "<!--#StationName:Gliwice Port--></dispatchStation>"
            "<destinationStation><administration>80</administration><stationCode>165019</stationCode>"
            "<!--#StationName:Eisenhüttenstadt--></destinationStation>"
            "<placeOfIssue>Gliwice</placeOfIssue><dateOfIssue>2026-12-28</dateOfIssue></shipmentBaseInfo>"
            "<route><borderPoints><code>358010</code><administrationIn>51</administrationIn></borderPoints>"
            "<borderPoints><code>999999</code><administrationIn>80</administrationIn></borderPoints></route>");
    EXPECT_EQ(l.Field("KRAJ_______"), "51");
    EXPECT_EQ(l.Field("STACJA_____"), "137802");
    EXPECT_EQ(l.Field("PRZEDSIEB__"), "2151");
    // Multi-line boxes are one string of fixed-width lines, 40 characters here and 35 for the
    // consignor. The padding keeps each part at the start of its line, so trimming a part would
    // shift everything after it.
    EXPECT_EQ(l.Field("Z__________"), QString("51 137802").leftJustified(40) + QString("Gliwice Port").leftJustified(40));
    EXPECT_EQ(l.Field("DO_________"), QString("80 165019").leftJustified(40) + QString("Eisenhüttenstadt").leftJustified(40));
    EXPECT_EQ(l.Field("NADAWCA____"), QString("Huta Stali „Śląsk” Sp. z o.o.").leftJustified(35) +
                                          QString("ul. Hutnicza 12").leftJustified(35) +
                                          QString("44-100 Gliwice").leftJustified(35));
    // A border point found in the dictionary is written as its code in brackets and its name. An
    // unknown one falls back to the entry administration and the bare code, so the route stays
    // complete.
    EXPECT_EQ(l.Field("DROGI_PRZEW"), QString("(358010) Kunowice;").leftJustified(40) + QString("80 999999;").leftJustified(40));
    EXPECT_EQ(l.Field("MIEJSCE_1__"), "2026-12-28");
    EXPECT_EQ(l.Field("MIEJSCE_2__"), "Gliwice");
    EXPECT_FALSE(l.Has("UWAGI_OPIS_")) << "no wagons";
}

// The list has no supplementary sheet: a text is cut without a suffix that
// would refer to one, and rows beyond the last are named in one warning.
TEST(ELPCIMWagonList, NothingIsCutWithASuffixAndNoRowBeyondTheList)
{
    // Seventy wagons with two cargo lines each need at least 70 * 3 = 210 rows, more than the list
    // has. The long description, 200 characters, also tempts the converter to cut a text.
    QString wagons;
    for (int w = 1; w <= 70; ++w)
        wagons += CimWagon(QStringLiteral("<number>%1</number>").arg(w) + CimCargo("11111111", 10) +
                           CimCargo("22222222", 10, "<descriptionNhmRid>" + QString("opis ").repeated(40) +
                                                    "</descriptionNhmRid>"));
    TList l(Wagons(wagons));
    const TShtSheetDataPtr data = l.sheet->GetSheetData();
    for (const auto& [name, value] : data->Items())
        EXPECT_FALSE(value.contains(kELPCIMRestOfTextSuffix)) << name.toStdString();
    // The list is filled almost to its end, since a wagon still starts in row 176, but nothing is
    // written under names from row 181 on.
    EXPECT_TRUE(l.Has("WAG_NUMER176"));
    EXPECT_FALSE(l.Has("WAG_NUMER181"));
    EXPECT_FALSE(l.Has("NAZWA____181"));
    EXPECT_FALSE(l.Has("WAGON_TOWAR_NHM136"));
    // An assertion that stops the test, because first() below must not be called on an empty list.
    // A single warning stands for all the rows that found no place.
    ASSERT_EQ(l.Warnings().size(), 1);
    EXPECT_TRUE(l.Warnings().first().startsWith("0:Treść wykazu wagonów przekracza dostępne miejsce:"))
        << l.Warnings().first().toStdString();
    EXPECT_EQ(l.utils->GetRestOfTextSuffix(), kELPCIMRestOfTextSuffix) << "the suffix is back for the next user";
    // A result beginning with '!' is treated as a failed check, so this asks that the XML is still
    // well-formed after the overflow.
    EXPECT_FALSE(XmlLint(l.xml, {QStringLiteral("--noout")}).startsWith('!'));
    EXPECT_EQ(XPathOf(l.xml, "string(/Skoroszyt/@Id)"), "WCIM_2006");
}
