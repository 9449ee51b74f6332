// The legacy DBF readers of the forms, over DBF fixtures of old versions
// (written by tests/fixtures/editor/printing/forms/mkdbf_readers.py): the
// LP sending station split of rPl10, the LP annex rows of rZalPl5 under both
// row-name forms, the CIM 2006 fill characters and field splits, and the CIM
// 2000 lines of box 2217.

#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/printing/forms/uRvDocCIM2000.h"
#include "editor/printing/forms/uRvDocCIM2006.h"
#include "editor/printing/forms/uRvDocLPZalacznik2002.h"
#include "editor/printing/forms/uRvDocListPolski.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include "tests/editor/model/LayoutBuilder.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/") + QLatin1String(name);
}

std::unique_ptr<TDocumentsList> Lista(std::unique_ptr<TBufElemList> layout, const QString& kind)
{
    auto list = std::make_unique<TDocumentsList>();
    list->SetStructInfo(layout.release());
    list->SetDocumentId(kind);
    return list;
}

void Load(TRvDocumentDbfDataLoader& loader, TAbstractDocumentsList& list, const char* name)
{
    TFileStream s(Fixture(name), fmOpenRead | fmShareDenyWrite);
    loader.SetDocumentData(&list);
    loader.LoadFromStream(s);
}

QString T(const TAbstractDocumentsList& l, int doc, int g, int n)
{
    return RvTrimRight(l.GetItems(doc)->GetStr(g, n));
}

std::unique_ptr<TBufElemList> LayoutLP()
{
    return BuildLayout({{1001, 60, 1, "DROGA_PRZEW"},
                        {1012, 15, 1, "STACJA_N_01"},
                        {1012, 10, 1, "STACJA_NADA"},
                        {1012, 10, 1, "STACJA_N_03"},
                        {1012, 15, 1, "STACJA_N_04"}});
}

TEST(DbfReaderLP, AnRPl10StationRestGoesAroundItsSlash)
{
    auto list = Lista(LayoutLP(), QStringLiteral("LP"));
    TDocumentDbfReaderLP reader;
    Load(reader, *list, "lp_pl10.dbf");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(T(*list, 0, 1012, 2), QStringLiteral("0123456789"));
    EXPECT_EQ(T(*list, 0, 1012, 3), QStringLiteral("abcdefghij"));
    EXPECT_EQ(T(*list, 0, 1012, 1), QStringLiteral("ABC"));
    EXPECT_EQ(T(*list, 0, 1012, 4), QStringLiteral("DEF"));
    // without a slash the whole rest is number 1's
    EXPECT_EQ(T(*list, 1, 1012, 1), QStringLiteral("XYZ"));
    EXPECT_EQ(T(*list, 1, 1012, 4), QString());
}

TEST(DbfReaderLP, ANewerFileIsPouredAsItStands)
{
    auto list = Lista(LayoutLP(), QStringLiteral("LP"));
    TDocumentDbfReaderLP reader;
    Load(reader, *list, "lp_pl11.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(T(*list, 0, 1012, 1), QString());
    EXPECT_EQ(T(*list, 0, 1012, 2), QStringLiteral("0123456789"));
    EXPECT_EQ(T(*list, 0, 1012, 3), QStringLiteral("abcdefghij"));
    EXPECT_EQ(T(*list, 0, 1012, 4), QStringLiteral("ABC/DEF"));
}

std::unique_ptr<TBufElemList> LayoutZal2002()
{
    auto l = std::make_unique<TBufElemList>();
    l->LoadFromFile(QStringLiteral(RV_BUILD_DATA "/struktury/LP_ZAL2002.wsp"));
    return l;
}

TEST(DbfReaderLPZ2002, RowsOfAnRZalPl5FileAreReadByTheirOldNames)
{
    auto list = Lista(LayoutZal2002(), QStringLiteral("LP_ZAL2002"));
    TDocumentDbfReaderLPZ2002 reader;
    Load(reader, *list, "zal_pl5.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(T(*list, 0, 2444, 1), QStringLiteral("Medyka"));
    EXPECT_EQ(T(*list, 0, 2426, 1), QStringLiteral("315129740017"));
    EXPECT_EQ(T(*list, 0, 2426, 3), QStringLiteral("315129740033"));
    EXPECT_EQ(list->GetItems(0)->GetStr(2432, 3).left(5), QStringLiteral(" 20,5"));
    EXPECT_EQ(T(*list, 0, 2432, 4), QStringLiteral("x1"));  // not a number: as read
    EXPECT_EQ(list->GetItems(0)->GetStr(2435, 12).left(6), QStringLiteral("  1500"));
}

TEST(DbfReaderLPZ2002, WithoutNumWagonBlankOneTheRowNamesAreZeroPadded)
{
    auto list = Lista(LayoutZal2002(), QStringLiteral("LP_ZAL2002"));
    TDocumentDbfReaderLPZ2002 reader;
    Load(reader, *list, "zal_pl5_zera.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(T(*list, 0, 2426, 1), QStringLiteral("315129740017"));
    EXPECT_EQ(T(*list, 0, 2426, 55), QStringLiteral("315129740550"));
    EXPECT_EQ(list->GetItems(0)->GetStr(2432, 3).left(5), QStringLiteral(" 20,5"));
}

std::unique_ptr<TBufElemList> LayoutCIM()
{
    std::vector<TFieldSpec> f{{3600, 1, 1, "CIM________"}, {3605, 72, 1, "OSW_NAD_01_"}};
    for (int i = 2; i <= 7; ++i)
        f.push_back({3605, 72, 1, {}});
    for (int i = 1; i <= 4; ++i)
        f.push_back({3629, 20, 1, {}});
    for (int i = 1; i <= 4; ++i)
        f.push_back({3630, 72, 1, {}});
    return BuildLayout(f);
}

TEST(DbfReaderCIM2006, OldLineWidthsGetFillCharactersAndLongFieldsAreSplit)
{
    auto list = Lista(LayoutCIM(), QStringLiteral("CIM2006"));
    TDocumentDbfReaderCIM2006 reader;
    Load(reader, *list, "cim350.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    const QString osw = list->GetItems(0)->GetStr(3605, 1);
    EXPECT_EQ(osw, QString(60, u'a') + QString(2, QChar(0)) + QString(10, u'b'));
    // "INFORMACJE_" of 210: pieces of 70
    EXPECT_EQ(T(*list, 0, 3630, 2), QString(70, u'i'));
    EXPECT_EQ(T(*list, 0, 3630, 3), QString(70, u'j'));
    EXPECT_EQ(T(*list, 0, 3630, 4), QString(10, u'k'));
    // "ZADANE_TAR1" of 40: pieces of 20 into 3629 1 and 2
    EXPECT_EQ(T(*list, 0, 3629, 1), QString(20, u't'));
    EXPECT_EQ(T(*list, 0, 3629, 2), QString(5, u'u'));
}

TEST(DbfReaderCIM2006, AnRCim380FileGetsNoFillInBox3605)
{
    auto list = Lista(LayoutCIM(), QStringLiteral("CIM2006"));
    TDocumentDbfReaderCIM2006 reader;
    Load(reader, *list, "cim380.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(T(*list, 0, 3605, 1), QString(60, u'a') + QString(10, u'b'));
}

}  // namespace

namespace {

// XML 1.0 holds no U+0000: the fill characters the readers insert leave
// the saved workbook as blanks, which keep the later lines at their columns.
TEST(DbfReaderCIM2006, FillCharactersNeverReachASavedWorkbook)
{
    auto list = Lista(LayoutCIM(), QStringLiteral("CIM2006"));
    TDocumentDbfReaderCIM2006 reader;
    Load(reader, *list, "cim350.dbf");
    ASSERT_TRUE(list->GetItems(0)->GetStr(3605, 1).contains(QChar(0)));
    TDocumentsToXmlWriter w;
    w.SetDocumentData(list.get());
    const QByteArray xml = w.SaveToBytes();
    EXPECT_FALSE(xml.contains('\0'));
    EXPECT_FALSE(xml.contains("&#0;"));
    EXPECT_FALSE(xml.contains("&#x0;"));
    EXPECT_TRUE(xml.contains(QString(60, u'a').toUtf8() + "  " + QByteArray(10, 'b')));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("cim.sht")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), f.fileName()});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace

namespace {

std::unique_ptr<TBufElemList> Shipped(const char* AKind)
{
    auto l = std::make_unique<TBufElemList>();
    l->LoadFromFile(QStringLiteral(RV_BUILD_DATA "/struktury/") + QLatin1String(AKind) + QStringLiteral(".wsp"));
    return l;
}

// The fields of the fixture's first record as a reader of our own knows
// nothing of reads them: the dBase layout alone (header, 32-byte field
// descriptors, records after the header), texts in Windows-1250.
QMap<QString, QString> DbfNiezalezny(const QString& AFile)
{
    QMap<QString, QString> fields;
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return fields;
    const char* script = R"(import struct, sys
b = open(sys.argv[1], 'rb').read()
count, header, size = struct.unpack('<IHH', b[4:12])
pos, at = 32, 1
rec = b[header:header + size]
while b[pos] != 0x0D:
    name = b[pos:pos + 11].split(b'\0')[0].decode('ascii')
    n = b[pos + 16]
    print(name + '\t' + rec[at:at + n].decode('cp1250').rstrip(' '))
    at += n
    pos += 32
)";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), AFile});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return fields;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        fields.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    return fields;
}

// An rCim235 file over the shipped CIM 2000 layout: the box 2217 text in
// 66-character lines, each line from an odd field on into the even one
// after it, its trailing blanks dropped; the tariff codes two characters a
// field; the consignor's 175 characters over its five lines.
TEST(DbfReaderCIM2000, Box2217LinesOfAnRCim235FileFillTheirPairsOfFields)
{
    auto list = Lista(Shipped("CIM2000"), QStringLiteral("CIM2000"));
    TDocumentDbfReaderCIM2000 reader;
    Load(reader, *list, "cim235.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    ASSERT_EQ(list->GetItems(0)->GetStructInfo()->GetGroupCount(2217), 12);
    EXPECT_EQ(T(*list, 0, 2217, 1), QString(35, u'a'));
    EXPECT_EQ(list->GetItems(0)->GetStr(2217, 2).left(26), QString(25, u'a') + u'A');
    EXPECT_EQ(T(*list, 0, 2217, 3), QString(35, u'b'));
    EXPECT_EQ(T(*list, 0, 2217, 4), QString(31, u'b'));
    EXPECT_EQ(T(*list, 0, 2217, 5), QStringLiteral("koniec"));
    for (int n = 6; n <= 12; ++n)
        EXPECT_EQ(T(*list, 0, 2217, n), QString()) << n;
    const QStringList kody{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                           QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(T(*list, 0, 2234, n), kody[n - 1]) << n;
    EXPECT_EQ(T(*list, 0, 2202, 1), QStringLiteral("Łódzkie Zakłady Kolejowe"));
    EXPECT_EQ(T(*list, 0, 2202, 2), QStringLiteral("ul. Kolejowa 1"));
    EXPECT_EQ(T(*list, 0, 2222, 1), QStringLiteral("21500"));

    // the fixture as a reader of its own sees it: the document holds the
    // same texts, box 2217 without the blanks that ended its first line
    const QMap<QString, QString> dbf = DbfNiezalezny(Fixture("cim235.dbf"));
    if (dbf.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(dbf.value(QStringLiteral("CIM________")), QStringLiteral("X"));
    QString box;
    for (int n = 1; n <= 12; ++n)
        box += T(*list, 0, 2217, n);
    QString expected = dbf.value(QStringLiteral("OSWIADCZENI"));
    expected.remove(QStringLiteral("     "));
    EXPECT_EQ(box, expected);
    QString codes;
    for (int n = 1; n <= 6; ++n)
        codes += T(*list, 0, 2234, n);
    EXPECT_EQ(codes, dbf.value(QStringLiteral("KOD_TAR_1__")));
    EXPECT_EQ(T(*list, 0, 2202, 1).leftJustified(35) + T(*list, 0, 2202, 2), dbf.value(QStringLiteral("NADAWCA____")));
}

// An rPl10 note over the shipped LP layout: the sending station's text
// fills the name's fields 2 and 3, the code before the slash goes to field 1
// and the note's number after it to field 4, where numbering reads it; the
// workbook keeps the station name as its one 39-character value.
TEST(DbfReaderLP, AnRPl10NoteOpensOverTheShippedLayout)
{
    auto list = Lista(Shipped("LP"), QStringLiteral("LP"));
    ASSERT_EQ(list->GetStructInfo()->GetGroupCount(1012), 4);
    TDocumentDbfReaderLP reader;
    Load(reader, *list, "lp_pl10_stacja.dbf");
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(T(*list, 0, 1012, 1), QStringLiteral("123456"));
    EXPECT_EQ(T(*list, 0, 1012, 2), QStringLiteral("Kraków Płaszów"));
    EXPECT_EQ(T(*list, 0, 1012, 3), QStringLiteral("Towarowe"));
    EXPECT_EQ(T(*list, 0, 1012, 4), QStringLiteral("00042"));
    EXPECT_EQ(T(*list, 0, 1003, 1), QStringLiteral("Zakłady Chemiczne"));
    TDocumentsToXmlWriter w;
    w.SetDocumentData(list.get());
    const QByteArray xml = w.SaveToBytes();
    EXPECT_TRUE(xml.contains("STACJA_N_01=\"123456\""));
    EXPECT_TRUE(xml.contains(QStringLiteral("STACJA_NADA=\"Kraków Płaszów   Towarowe         00042\"").toUtf8())) << xml.toStdString();
}

// The program opens a CIM 2000 DBF with this reader (its registration by
// the kind's id).
TEST(DbfReaderCIM2000, TheRegisteredReaderOfTheKindIsThisOne)
{
    TParametryProgramu parametry;
    RegisterRvLegacyDbfReaders(&parametry);
    IPtr<IRvDocumentFormatLoader> l =
        GlobalContainer().Resolve<IRvDocumentFormatLoader>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + QStringLiteral("_CIM2000"));
    EXPECT_NE(dynamic_cast<TDocumentDbfReaderCIM2000*>(l.get()), nullptr);
}

}  // namespace
