// An R7 wagon list written by another program (shapelib, which keeps at most
// 10 characters of a field name) fills its header and wagons through the
// shipped mapping, whose header names have 11.

#include "ImportFixtures.h"

#include "documents/import/uImportRegister.h"
#include "platform/di/Container.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// Writes a one-record DBF with shapelib, imports it through the R7 filter and compares the
// resulting data sets with what was written. The file's header fields are created with
// 11-character names but end up with 10, while the target fields keep all 11, so values arrive
// only if the import bridges that lost character. The numbered wagon columns of the single record
// must come out as separate detail rows. The writer has to close the file before it is read back,
// and the filter needs its preparator, stream and data sets before Execute.
TEST(R7FromOtherWriters, TenCharacterHeaderNamesFillTheHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r7.dbf"));
    const char* header[] = {"NR_POCIAG__", "STACJA_NAD_", "DATA_______", "UWAGI______"};
    {
        DBFHandle h = DBFCreateEx(path.toLocal8Bit().constData(), "LDID/212");  // Latin 2 (852)
        ASSERT_NE(h, nullptr);
        for (const char* name : header)
            ASSERT_GE(DBFAddField(h, name, FTString, 20, 0), 0);
        // Exactly 10 characters, so unlike the header names this one survives shapelib whole.
        ASSERT_GE(DBFAddField(h, "NUM_WAG_01", FTString, 12, 0), 0);
        ASSERT_GE(DBFAddField(h, "NUM_WAG_02", FTString, 12, 0), 0);
        // One byte beyond shapelib's longest name leaves room for the terminating zero.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h, 0, name, nullptr, nullptr);
        ASSERT_STREQ(name, "NR_POCIAG_");  // what other writers make of the name
        // The blanks around the number are deliberate: the import has to deliver a bare 4711.
        DBFWriteStringAttribute(h, 0, 0, "  4711 ");
        // The literal is split because a hex escape takes every hex digit after it, so the "a" of
        // "aw" would otherwise become part of the escape.
        DBFWriteStringAttribute(h, 0, 1, "Wroc\x88" "aw");  // ł in 852
        DBFWriteStringAttribute(h, 0, 2, "2026-12-18");
        DBFWriteStringAttribute(h, 0, 3, "pilne");
        DBFWriteStringAttribute(h, 0, 4, "31516645123");
        DBFWriteStringAttribute(h, 0, 5, "31516645124");
        // Closing writes out the pending record and header; reading the file earlier could find it
        // incomplete.
        DBFClose(h);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMemoryStream stream(file.readAll());

    qputenv("HB_APPDIR", CARV_BINARY_DIR);
    RegisterImportTypes();
    IPtr<IDocumentImportFilter> f =
        ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TFiltrImportuWykazR7"));
    IPtr<IDocumentImportFilterMetaDataPreparator> prep =
        ServiceLocator::GetService<IDocumentImportFilterMetaDataPreparator>();
    // The kind is all this test says about the mapping; it supplies no mapping rows of its own.
    prep->SetKind(QStringLiteral("ltR7"));
    dynamic_cast<TImportFilterForFile*>(f.get())->SetMetaDataPreparator(prep);
    // The first list gives the fields of the header level, the second those of the wagon level;
    // they are fetched below as Master and Detail.
    IPtr<IHbDataSetContainer> data = Levels(
        QStringLiteral("TdmR7Wykaz"),
        {{QStringLiteral("NR_POCIAG__"), QStringLiteral("STACJA_NAD_"), QStringLiteral("STACJA_PRZ_"),
          QStringLiteral("STACJA_ZMI_"), QStringLiteral("DATA_______"), QStringLiteral("GODZINA____"),
          QStringLiteral("LOKOMOTYWA_"), QStringLiteral("UWAGI______")},
         {QStringLiteral("NUM_WAGONU_"), QStringLiteral("LICZBA_OSI_"), QStringLiteral("DLUGOSC____"),
          QStringLiteral("MASA_TARA__"), QStringLiteral("MASA_NETTO_"), QStringLiteral("MASA_BRUTTO"),
          QStringLiteral("MASA_HAMUJ_"), QStringLiteral("UWAGI_WAG__")}});
    f->SetData(&stream);
    f->SetDocumentData(data);
    f->Execute();

    TDataSet* master = data->GetByName(QStringLiteral("Master"));
    ASSERT_EQ(master->RecordCount(), 1);
    master->First();
    EXPECT_EQ(master->FieldByName(QStringLiteral("NR_POCIAG__"))->AsString(), QStringLiteral("4711"));
    EXPECT_EQ(master->FieldByName(QStringLiteral("STACJA_NAD_"))->AsString(), QStringLiteral("Wrocław"));
    EXPECT_EQ(master->FieldByName(QStringLiteral("DATA_______"))->AsString(), QStringLiteral("2026-12-18"));
    EXPECT_EQ(master->FieldByName(QStringLiteral("UWAGI______"))->AsString(), QStringLiteral("pilne"));
    TDataSet* detail = data->GetByName(QStringLiteral("Detail"));
    const QStringList wagons = Column(detail, QStringLiteral("NUM_WAGONU_"));
    // Only a lower bound, so further detail rows are tolerated; the next check fixes the first two
    // and their order.
    ASSERT_GE(wagons.size(), 2);
    EXPECT_EQ(wagons.mid(0, 2), (QStringList{QStringLiteral("31516645123"), QStringLiteral("31516645124")}));
}

} // namespace
