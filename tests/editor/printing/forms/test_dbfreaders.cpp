// The legacy DBF readers of the forms, over DBF fixtures of old versions
// (written by tests/fixtures/editor/printing/forms/mkdbf_readers.py): the
// LP sending station split of rPl10, the LP annex rows of rZalPl5 under both
// row-name forms, and the CIM 2006 fill characters and field splits.

#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/printing/forms/uRvDocCIM2006.h"
#include "editor/printing/forms/uRvDocLPZalacznik2002.h"
#include "editor/printing/forms/uRvDocListPolski.h"
#include "platform/rtl/Streams.h"
#include "tests/editor/model/LayoutBuilder.h"

#include <QFile>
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
