// The structure files shipped for every document kind: they load, keep the
// buffer positions the field buffer relies on, hold the groups the document
// processes and converters address, and name the fields of the kinds that
// have a workbook sheet binding exactly as that binding does.
#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocXml.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<TBufElemList> Layout(const QString& AId)
{
    auto l = std::make_unique<TBufElemList>();
    l->LoadFromFile(QDir(QStringLiteral(CARV_STRUCT_DIR)).filePath(AId + QStringLiteral(".wsp")));
    l->FindVirtualBinds();
    return l;
}

QSet<QString> FieldNames(const TBufElemList& L)
{
    QSet<QString> names;
    for (int i = 1; i <= L.Count(); ++i)
        if (QString n = RvFieldAttributeName(L.GetEl(i)->Pole); !n.isEmpty())
            names.insert(n);
    return names;
}

template <class TFolder>
QSet<QString> BindingNames(TFolder& AFolder)
{
    QSet<QString> names;
    for (auto it = AFolder.Struct()->cbegin(); it != AFolder.Struct()->cend(); ++it) {
        auto* s = dynamic_cast<TShtBindingDocumentSectionStruct*>(it.value().get());
        for (int n = 1; s && n <= s->MaxCount(); ++n)
            names.insert(s->FieldName(n));
    }
    return names;
}

}  // namespace

TEST(ShippedStructures, EveryKindLoadsWithItsBufferPositionsAndItsRecognisedFirstField)
{
    // the first field of the kinds read from DBF files is the field the DBF
    // recognition looks at (empty: no DBF form)
    struct Row {
        const char* Id;
        const char* FirstField;
    } rows[] = {{"LP", ""},          {"LP_ZAL", "STAC_PRZEZN"},   {"LP_ZAL2002", ""},
                {"LP_ZalUTI", "STAC_PRZEZN"},  {"CIM2006", ""},  {"WCIM_2006", ""},  {"WCIM_2000", ""},
                {"R27", "NUMER_____"}, {"CS27", "NUMER_____"}, {"R28", "NUMER______"},      {"R16", "NUMER_WAGON"},
                {"R7", "NR_POCIAG__"}, {"Dyspozycja", "DYSPOZYCJA_"}, {"DyspozycjaZestaw", "UZYTKOWNIK"},
                {"SMGS", "NR_PRZEW___"}, {"SMGS_ZAL", "NR_PRZESYL_"}, {"SMGS2015", ""},
                {"SMGS2015_Zal", ""},  {"SMGS2015_ZalUTI", ""},  {"SAD", "KRAT_NAD___"},
                {"SADBis", "KRAT_NAD___"}, {"CMR", "NADAWCA_01_"}, {"CTL", "LIST_NR____"},
                {"CTL_ZAL", "NR_LISTU___"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Id);
        std::unique_ptr<TBufElemList> l;
        ASSERT_NO_THROW(l = Layout(QString::fromLatin1(r.Id)));
        ASSERT_GT(l->Count(), 0);
        int pos = 0;
        for (int i = 1; i <= l->Count(); ++i) {
            const TBuforElemInfo* e = l->GetEl(i);
            if (e->IsVirtual())
                continue;
            pos += 2;
            ASSERT_EQ(e->BufPos, pos) << i;
            pos += e->Len;
        }
        EXPECT_EQ(pos * 2, l->DataBufferSize(false));
        if (*r.FirstField) {
            EXPECT_EQ(l->GetEl(1)->Pole, QString::fromLatin1(r.FirstField));
        }
    }
}

// A kind with a form picture: every field's box lies on blank cells of the
// picture (the picture draws captions and frames, never under a field) and
// no two boxes share a cell, so the form view shows every value where the
// picture leaves room for it.
TEST(ShippedStructures, KindsWithAMaskPlaceEveryFieldOnBlankCellsOfItsPicture)
{
    const QDir sources(QStringLiteral(CARV_SOURCE_DIR "/data/struktury"));
    int masks = 0;
    for (const QString& src : sources.entryList({QStringLiteral("*.wsp.txt")}, QDir::Files)) {
        QFile f(sources.filePath(src));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString mask;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("@Maska ")))
                mask = line.mid(7).trimmed();
        if (mask.isEmpty())
            continue;
        ++masks;
        const QString id = src.left(src.size() - int(qstrlen(".wsp.txt")));
        SCOPED_TRACE(id.toStdString());
        QFile m(QStringLiteral(CARV_SOURCE_DIR "/data/maski/") + mask);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly)) << mask.toStdString();
        const QByteArray bytes = m.readAll();
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a picture is UTF-8 with a byte-order mark";
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        for (const QString& l : lines)
            ASSERT_FALSE(l.startsWith(QStringLiteral("#include "), Qt::CaseInsensitive)) << "expand by hand here";
        std::unique_ptr<TBufElemList> layout = Layout(id);
        QVector<QVector<int>> owner(lines.size());
        for (int i = 1; i <= layout->Count(); ++i) {
            const TBuforElemInfo* e = layout->GetEl(i);
            if (e->IsVirtual())
                continue;
            ASSERT_LT(e->R.Left, e->R.Right) << e->Pole.toStdString();
            ASSERT_LT(e->R.Top, e->R.Bottom) << e->Pole.toStdString();
            ASSERT_LE(e->R.Bottom, lines.size()) << e->Pole.toStdString() << " below the picture";
            for (int y = e->R.Top; y < e->R.Bottom; ++y)
                for (int x = e->R.Left; x < e->R.Right; ++x) {
                    const QString& l = lines[y];
                    ASSERT_TRUE(x >= l.size() || l[x] == u' ')
                        << e->Pole.toStdString() << " covers '" << QString(l[x]).toStdString() << "' at " << x << "," << y;
                    QVector<int>& row = owner[y];
                    if (row.size() <= x)
                        row.resize(x + 1);
                    ASSERT_EQ(row[x], 0) << e->Pole.toStdString() << " overlaps field " << row[x] << " at " << x << "," << y;
                    row[x] = i;
                }
        }
    }
    EXPECT_GT(masks, 0) << "no kind names a picture";
}

TEST(ShippedStructures, HoldTheGroupsTheConvertersAndProcessesAddress)
{
    // (kind, group, fields the group needs at least)
    struct Row {
        const char* Id;
        int Group;
        int Count;
    } rows[] = {
        // old SMGS note as the SMGS 2015 conversion reads it
        {"SMGS", 1300, 1}, {"SMGS", 1302, 2}, {"SMGS", 1303, 2}, {"SMGS", 1307, 1}, {"SMGS", 1310, 13},
        {"SMGS", 1313, 2}, {"SMGS", 1314, 8}, {"SMGS", 1315, 5}, {"SMGS", 1317, 1}, {"SMGS", 1319, 1},
        {"SMGS", 1343, 13}, {"SMGS", 1344, 13}, {"SMGS", 1345, 13}, {"SMGS", 1349, 1}, {"SMGS", 1351, 1},
        {"SMGS", 1356, 1}, {"SMGS", 1358, 1}, {"SMGS", 1362, 1}, {"SMGS", 1367, 1}, {"SMGS", 1371, 1},
        {"SMGS", 1372, 1}, {"SMGS", 1373, 1}, {"SMGS", 1391, 1},
        {"SMGS_ZAL", 2300, 1}, {"SMGS_ZAL", 2301, 1}, {"SMGS_ZAL", 2310, 16}, {"SMGS_ZAL", 2311, 16},
        {"SMGS_ZAL", 2312, 16}, {"SMGS_ZAL", 2313, 16}, {"SMGS_ZAL", 2324, 16},
        // the new SMGS note and its list as the conversion writes them
        {"SMGS2015", 1304, 13}, {"SMGS2015", 1306, 1}, {"SMGS2015", 1314, 8}, {"SMGS2015", 1315, 1},
        {"SMGS2015", 1335, 1}, {"SMGS2015", 1337, 1}, {"SMGS2015", 1344, 13}, {"SMGS2015", 1345, 18},
        {"SMGS2015", 1351, 1}, {"SMGS2015", 1356, 1}, {"SMGS2015", 1359, 2}, {"SMGS2015", 1372, 1},
        {"SMGS2015", 1373, 1}, {"SMGS2015", 1391, 1},
        // the domestic annex's rows, header and sums
        {"LP_ZAL", 1100, 55}, {"LP_ZAL", 1105, 1}, {"LP_ZAL", 1109, 1}, {"LP_ZAL", 1110, 1}, {"LP_ZAL", 1114, 1},
        {"LP_ZAL", 1121, 55}, {"LP_ZAL", 1126, 55}, {"LP_ZAL", 1131, 55}, {"LP_ZAL", 1134, 55},
        {"LP_ZAL", 1140, 55}, {"LP_ZAL", 1143, 55},
        {"SMGS2015_Zal", 1359, 2}, {"SMGS2015_Zal", 1322, 16}, {"SMGS2015_Zal", 1323, 16},
        {"SMGS2015_Zal", 1324, 16}, {"SMGS2015_Zal", 1334, 16}, {"SMGS2015_Zal", 1347, 16},
        // the wagon lists' headers and rows as their forms and imports use them
        {"R7", 2800, 31}, {"R7", 2801, 1}, {"R7", 2802, 1}, {"R7", 2803, 1}, {"R7", 2804, 1}, {"R7", 2818, 1},
        {"R7", 2805, 31}, {"R7", 2811, 31}, {"R7", 2812, 31}, {"R7", 2814, 31}, {"R7", 2815, 31}, {"R7", 2816, 31},
        {"R27", 360, 1}, {"R27", 361, 1}, {"R27", 362, 1}, {"R27", 364, 3}, {"R27", 365, 3}, {"R27", 363, 1},
        {"R27", 369, 1}, {"R27", 370, 1}, {"R27", 431, 1}, {"CS27", 369, 1}, {"R27", 425, 1}, {"R27", 426, 1}, {"R27", 368, 31}, {"R27", 372, 31},
        {"R27", 379, 31}, {"R27", 380, 31}, {"R28", 351, 1},
        // the R28 notice's header, handling, counts and wagon lines where its page reads them
        {"R28", 350, 1}, {"R28", 474, 1}, {"R28", 352, 1}, {"R28", 355, 1}, {"R28", 469, 1}, {"R28", 470, 1},
        {"R28", 472, 1}, {"R28", 450, 20}, {"R28", 458, 20}, {"R28", 461, 20},
        {"R28", 435, 1}, {"R28", 351, 2}, {"R28", 352, 8}, {"R28", 353, 6}, {"R28", 354, 6}, {"R28", 355, 6},
        {"R28", 471, 1}, {"R28", 451, 20}, {"R28", 452, 20}, {"R28", 453, 20}, {"R28", 454, 20},
        {"R28", 455, 20}, {"R28", 456, 20}, {"R28", 457, 20}, {"R28", 462, 20}, {"R28", 473, 20},
        // the R27 list's page: header, handling, the table's columns and the
        // wagon lines' columns on its 31 lines
        {"R27", 434, 1}, {"R27", 435, 1}, {"R27", 362, 8}, {"R27", 363, 6}, {"R27", 364, 6}, {"R27", 365, 6},
        {"R27", 373, 31}, {"R27", 374, 31}, {"R27", 375, 31}, {"R27", 376, 31}, {"R27", 377, 31},
        {"R27", 378, 31}, {"R27", 383, 31}, {"R27", 384, 31}, {"R27", 433, 31},
        // the domestic note's print: destination 4 lines, consignor 6 and its
        // REGON as the seventh, consignee 6
        {"LP", 1000, 4}, {"LP", 1003, 7}, {"LP", 1004, 6},
        // the CS-27 list has the R-27 list's rows
        {"CS27", 360, 1}, {"CS27", 368, 31}, {"CS27", 372, 31}, {"CS27", 379, 31}, {"CS27", 380, 31},
        // the 2002 annex's goods lines, parts of each row's goods line
        {"LP_ZAL2002", 2447, 70}, {"LP_ZAL2002", 2450, 70}, {"LP_ZAL2002", 2454, 70}, {"LP_ZAL2002", 2455, 1},
        // the R16 label's placements and the dispositions' rows and summaries
        {"R16", 1600, 1}, {"R16", 1601, 1}, {"R16", 1602, 1}, {"R16", 1603, 1}, {"R16", 1604, 1},
        {"R16", 1605, 2}, {"R16", 1606, 3}, {"R16", 1607, 1}, {"R16", 1608, 1}, {"R16", 1609, 5},
        {"Dyspozycja", 1903, 10}, {"Dyspozycja", 1904, 10}, {"Dyspozycja", 1905, 10}, {"Dyspozycja", 1906, 10},
        {"Dyspozycja", 1907, 10}, {"Dyspozycja", 1908, 10}, {"Dyspozycja", 1909, 1}, {"Dyspozycja", 1911, 1},
        {"Dyspozycja", 1912, 1}, {"DyspozycjaZestaw", 1903, 20}, {"DyspozycjaZestaw", 1905, 20},
        {"DyspozycjaZestaw", 1907, 20}, {"DyspozycjaZestaw", 1908, 20}, {"DyspozycjaZestaw", 1912, 1},
        {"CTL", 3202, 1}, {"CTL", 3205, 2}, {"CTL", 3211, 2}, {"CTL", 3213, 6}, {"CTL", 3219, 5}, {"CTL", 3224, 3},
        {"CTL", 3227, 1}, {"CTL", 3228, 2}, {"CTL", 3231, 2}, {"CTL", 3236, 1}, {"CTL", 3238, 3}, {"CTL", 3241, 1},
        {"CTL", 3242, 16}, {"CTL", 3258, 10}, {"CTL_ZAL", 3002, 1}, {"CTL_ZAL", 3005, 1}, {"CTL_ZAL", 3006, 12},
        {"CTL_ZAL", 3007, 12}, {"CTL_ZAL", 3011, 12}, {"CTL_ZAL", 3020, 12}, {"CTL_ZAL", 3030, 12},
        {"CTL_ZAL", 3021, 1}, {"CTL_ZAL", 3028, 1},
        // the CIM 2000 wagon list: its print's header, two pages of 45 rows
        // and rows past them, and the groups its weight import writes
        {"WCIM_2000", 1400, 2}, {"WCIM_2000", 1401, 2}, {"WCIM_2000", 1402, 2}, {"WCIM_2000", 1403, 3},
        {"WCIM_2000", 1404, 3}, {"WCIM_2000", 1405, 2}, {"WCIM_2000", 1453, 3}, {"WCIM_2000", 1454, 3},
        {"WCIM_2000", 1455, 2}, {"WCIM_2000", 1456, 1}, {"WCIM_2000", 1457, 2}, {"WCIM_2000", 1458, 2},
        {"WCIM_2000", 1459, 2}, {"WCIM_2000", 1482, 1}, {"WCIM_2000", 1490, 2}, {"WCIM_2000", 1406, 91},
        {"WCIM_2000", 1407, 91}, {"WCIM_2000", 1460, 91}, {"WCIM_2000", 1461, 91}, {"WCIM_2000", 1462, 91},
        {"WCIM_2000", 1463, 91}, {"WCIM_2000", 1464, 91}, {"WCIM_2000", 1465, 91}, {"WCIM_2000", 1466, 91},
        {"WCIM_2000", 1480, 91},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.Id) + " " + std::to_string(r.Group));
        EXPECT_GE(Layout(QString::fromLatin1(r.Id))->GetGroupCount(r.Group), r.Count);
    }
    // the named values keep their place: the REGON, the siding and the
    // consignee's sixth line are where the print and the sheet read them
    auto lp = Layout(QStringLiteral("LP"));
    EXPECT_EQ(lp->GetElem(1003, 7)->Pole, QStringLiteral("REG_NADAW__"));
    EXPECT_EQ(lp->GetElem(1003, 6)->Pole, QStringLiteral("NADAWCA_6__"));
    EXPECT_EQ(lp->GetElem(1000, 4)->Pole, QStringLiteral("BOCZNICA___"));
    EXPECT_EQ(lp->GetElem(1004, 6)->Pole, QStringLiteral("ODBIORCA_6_"));
    // a wagon line's columns have one field on every row of the list
    for (auto [id, row, columns] :
         {std::tuple{"R27", 372, std::vector<int>{373, 374, 375, 376, 377, 378, 379, 380, 383, 384, 433}},
          std::tuple{"R28", 450, std::vector<int>{451, 452, 453, 454, 455, 456, 457, 458, 461, 462, 473}}}) {
        auto l = Layout(QString::fromLatin1(id));
        for (int g : columns)
            EXPECT_EQ(l->GetGroupCount(g), l->GetGroupCount(row)) << id << " " << g;
    }
    // the parts of each annex row's wagon number lie in that row's number
    auto zal = Layout(QStringLiteral("LP_ZAL"));
    for (int n = 1; n <= 55; ++n) {
        const TBuforElemInfo* number = zal->GetElem(1121, n);
        for (int g = 1140; g <= 1143; ++g)
            ASSERT_EQ(zal->GetElem(g, n)->RealField(), number) << g << " " << n;
    }
    EXPECT_EQ(zal->GetElem(1142, 7)->OwnerPhysCharPos(), 5);
    // the items of a list's row are parts of the row's line
    for (auto [id, row, parts] : {std::tuple{"R7", 2800, std::vector<int>{2805, 2811, 2812, 2814, 2815, 2816}},
                                  std::tuple{"CTL_ZAL", 3007, std::vector<int>{3008, 3009, 3010, 3011}},
                                  std::tuple{"R27", 372, std::vector<int>{421, 422, 423, 424}},
                                  std::tuple{"CS27", 372, std::vector<int>{421, 422, 423, 424}},
                                  std::tuple{"R28", 450, std::vector<int>{463, 464, 465, 466}}}) {
        auto l = Layout(QString::fromLatin1(id));
        for (int n = 1; n <= l->GetGroupCount(row); ++n)
            for (int g : parts)
                ASSERT_EQ(l->GetElem(g, n)->RealField(), l->GetElem(row, n)) << id << " " << g << " " << n;
    }
    // the CIM wagon lists: the row's presence and the wagon number's two
    // groupings lie in that row's number
    for (const char* id : {"WCIM_2006", "WCIM_2000"}) {
        SCOPED_TRACE(id);
        auto wykaz = Layout(QString::fromLatin1(id));
        ASSERT_GE(wykaz->GetGroupCount(1460), 45);
        for (int n = 1; n <= wykaz->GetGroupCount(1460); ++n) {
            const TBuforElemInfo* number = wykaz->GetElem(1460, n);
            for (int g : {1406, 1471, 1472, 1473, 1474, 1475, 1477, 1478, 1479})
                ASSERT_EQ(wykaz->GetElem(g, n)->RealField(), number) << g << " " << n;
            for (int g : {1463, 1464, 1465})
                ASSERT_NE(wykaz->GetElem(g, n), nullptr) << g << " " << n;
        }
        EXPECT_EQ(wykaz->GetElem(1473, 3)->BufPos, wykaz->GetElem(1460, 3)->BufPos + 4);
        EXPECT_EQ(wykaz->GetElem(1478, 3)->BufPos, wykaz->GetElem(1460, 3)->BufPos + 7);
    }
    // four goods lines per wagon in the intermodal-unit annex
    auto uti = Layout(QStringLiteral("LP_ZalUTI"));
    EXPECT_GT(uti->GetGroupCount(1121), 0);
    EXPECT_EQ(uti->GetGroupCount(1135), 4 * uti->GetGroupCount(1121));
}

TEST(ShippedStructures, KindsWithASheetBindingNameEveryAttributeOfTheSheet)
{
    auto check = [](auto& folder, const char* id) {
        SCOPED_TRACE(id);
        auto l = Layout(QString::fromLatin1(id));
        EXPECT_EQ(FieldNames(*l), BindingNames(folder));
        return std::pair{l->DataSize(), folder.DocumentSize()};
    };
    // the domestic note keeps the document size its workbooks declare
    TShtBindingDocumentFolderLP lp;
    auto [lpSize, lpDoc] = check(lp, "LP");
    EXPECT_EQ(lpSize, lpDoc);
    TShtBindingDocumentFolderLP_ZAL2002 zal;
    check(zal, "LP_ZAL2002");
    TShtBindingDocumentFolderCIM2006 cim;
    check(cim, "CIM2006");
    TShtBindingDocumentFolderWCIM_2006 wcim;
    check(wcim, "WCIM_2006");
}

TEST(Rvwspgen, RefusesCatalogueLinesItDoesNotKnowAndKindsWithoutAnId)
{
    struct Row {
        const char* Mode;  // "" structure file, else the repository
        const char* Source;
        const char* Error;
    } rows[] = {
        {"", "@Id rjLp\n@Kolor 3\n1 5 1 A\n", "x.wsp.txt:2: unknown or repeated catalogue line: Kolor"},
        {"", "@Id rjLp\n@Id rjCMR\n1 5 1 A\n", "x.wsp.txt:2: unknown or repeated catalogue line: Id"},
        {"repo", "@Nazwa List\n1 5 1 A\n", "x.wsp.txt:0: the kind has no @Id line"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Source);
        QTemporaryDir dir;
        const QString src = dir.filePath(QStringLiteral("x.wsp.txt"));
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.Source);
        f.close();
        QProcess p;
        const QString out = dir.filePath(QStringLiteral("out"));
        p.start(QStringLiteral(RVWSPGEN), *r.Mode ? QStringList{QStringLiteral("--repository"), out, src}
                                                  : QStringList{src, out});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QString::fromLatin1(r.Error)));
        EXPECT_FALSE(QFile::exists(out) && QFileInfo(out).isFile());
    }
}
