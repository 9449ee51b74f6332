// The read processors over workbook sheets and the workbook import filters.

#include "ImportFixtures.h"

#include "documents/import/HbShtFile.h"
#include "documents/import/uImportRegister.h"
#include "documents/import/uPlikiImportFilterSht.h"
#include "platform/di/Container.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "documents/contract/udmSlowniki.h"

#include <gtest/gtest.h>

namespace {

// Runs small workbooks built in memory through the import filters and checks the records,
// attachments and errors that come out. Most tests wrap sheet XML with Workbook, describe the
// mapping with Row and let FlatRun carry both into a one-table container, whose current record At
// then reads. The last two tests use the shipped dictionary instead of handmade rows: one inspects
// its contents, the other imports an LP sheet through it. Import types must be registered before a
// filter is requested, which the environment does once for the program and FlatRun repeats on each
// run.
class ImportEnv : public ::testing::Environment {
public:
    void SetUp() override { RegisterImportTypes(); }
};
// The variable exists for its initializer: the environment has to be added before the tests start.
// GoogleTest takes ownership of it, so it must not be deleted here.
const auto* const env = ::testing::AddGlobalTestEnvironment(new ImportEnv);

// The sheets go in as raw XML, so callers escape their own values. Passing both texts to one arg
// call keeps a "%1" inside the sheets from being replaced. Ilosc stays 1 however many sheets are
// given; a test below passes three and expects three records.
QByteArray Workbook(const QString& sheets, const QString& id = QStringLiteral("LP"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><Skoroszyt Ilosc=\"1\" Id=\"%1\"><Dokumenty>%2"
                          "</Dokumenty></Skoroszyt>")
        .arg(id, sheets)
        .toUtf8();
}

// One flat record read from one sheet through the mapping.
struct FlatRun {
    IPtr<IHbDataSetContainer> data;
    // Raw pointers for the checks; the interface pointers beside them hold the container and the
    // document.
    TMemTable* dane = nullptr;
    TTestDocument* doc = nullptr;
    IPtr<IDocument> docIntf;

    // The types run parallel to the field names; a test that needs only plain text fields leaves
    // them out.
    FlatRun(const QStringList& fields, const QList<TFieldType>& types = {})
    {
        auto* c = new TQDDocumentDataSetContainer;
        data = IPtr<IHbDataSetContainer>(c);
        dane = AddTable(c->GetDataSetOwner(), fields, types);
        c->Add(QStringLiteral("Dane"), dane);
        doc = new TTestDocument;
        docIntf = IPtr<IDocument>(doc);
    }
    // Returns void because ASSERT_NE needs it; a failed assertion leaves only this method and the
    // calling test goes on. Exceptions from Execute are not caught, which the error tests rely on.
    void Run(const QByteArray& xml, const QList<MapRow>& map, const QString& filterClass = QStringLiteral("TImportFilterShtToDataSet"))
    {
        RegisterImportTypes();
        // SetData receives just a pointer, so the stream has to live until Execute returns. Being
        // declared before the filter, it is also destroyed after it.
        TMemoryStream stream(xml);
        IPtr<IDocumentImportFilter> f = ServiceLocator::GetService<IDocumentImportFilter>(filterClass);
        auto* forFile = dynamic_cast<TImportFilterForFile*>(f.get());
        ASSERT_NE(forFile, nullptr);
        // The preparator hands over the test's own rows, so these runs do not depend on the
        // shipped mapping.
        forFile->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(map)));
        f->SetData(&stream);
        f->SetDocument(docIntf);
        f->SetDocumentData(data);
        f->Execute();
    }
    // Reads the record the cursor stands on; after an import of several sheets the test has to
    // move the cursor first.
    QString At(const QString& field) { return dane->FieldByName(field)->AsString(); }
};

// Fills only the target, source and version; tests set the remaining members themselves where they
// matter.
MapRow Row(const QString& pole, const QString& plik, int wersja = 1)
{
    MapRow r;
    r.pole = pole;
    r.plik = plik;
    r.wersja = wersja;
    return r;
}

// Both rows fill the same field. With only NAD_V1 in the sheet version 2 finds nothing and version
// 1 supplies "stary"; with both present version 2 wins and gives "nowy".
TEST(ReadProcessorFlat, NewestVersionWinsAndFallsBackWhenItsFieldIsMissing)
{
    const QList<MapRow> map = {Row(QStringLiteral("NADAWCA"), QStringLiteral("NAD_V1"), 1),
                               Row(QStringLiteral("NADAWCA"), QStringLiteral("NAD_V2"), 2)};
    {
        FlatRun run({QStringLiteral("NADAWCA")});
        run.Run(Workbook(QStringLiteral("<Dokument NAD_V1=\"stary\"/>")), map);
        EXPECT_EQ(run.At(QStringLiteral("NADAWCA")), QStringLiteral("stary"));
    }
    {
        FlatRun run({QStringLiteral("NADAWCA")});
        run.Run(Workbook(QStringLiteral("<Dokument NAD_V1=\"stary\" NAD_V2=\"nowy\"/>")), map);
        EXPECT_EQ(run.At(QStringLiteral("NADAWCA")), QStringLiteral("nowy"));
    }
}

TEST(ReadProcessorFlat, NumberedPatternsFillOneFieldPerPosition)
{
    MapRow r = Row(QStringLiteral("Wagon%d"), QStringLiteral("NR%d"));
    // Starting at 2 with a count of 3 covers positions 2, 3 and 4, the number replacing %d in both
    // names. Wagon1 and Wagon5 stay empty although the sheet has NR1 and NR5.
    r.od = Variant(2);
    r.ilosc = 3;
    FlatRun run({QStringLiteral("Wagon1"), QStringLiteral("Wagon2"), QStringLiteral("Wagon3"), QStringLiteral("Wagon4"),
                 QStringLiteral("Wagon5")});
    run.Run(Workbook(QStringLiteral("<Dokument NR1=\"a\" NR2=\"b\" NR3=\"c\" NR4=\"d\" NR5=\"e\"/>")), {r});
    EXPECT_EQ(run.At(QStringLiteral("Wagon1")), QString());
    EXPECT_EQ(run.At(QStringLiteral("Wagon2")), QStringLiteral("b"));
    EXPECT_EQ(run.At(QStringLiteral("Wagon3")), QStringLiteral("c"));
    EXPECT_EQ(run.At(QStringLiteral("Wagon4")), QStringLiteral("d"));
    EXPECT_EQ(run.At(QStringLiteral("Wagon5")), QString());
}

// Only the source name has %d, so positions 1 to 3 all go into one field: "raz " + "" + "trzy"
// gives "raz trzy". The blank comes from UW1 itself, as no separator is added.
TEST(ReadProcessorFlat, PlainReportFieldJoinsThePositionsAsOneExpression)
{
    MapRow r = Row(QStringLiteral("Uwagi"), QStringLiteral("UW%d"));
    r.ilosc = 3;
    FlatRun run({QStringLiteral("Uwagi")});
    // UW2 is missing: with no-field-as-empty it reads as empty text
    run.Run(Workbook(QStringLiteral("<Dokument UW1=\"raz \" UW3=\"trzy\"/>")), {r});
    EXPECT_EQ(run.At(QStringLiteral("Uwagi")), QStringLiteral("raz trzy"));
}

TEST(ReadProcessorFlat, LineWidthAndWideMemo)
{
    const QString fifty = QString(50, u'x');
    MapRow divided = Row(QStringLiteral("OPIS"), QStringLiteral("OPIS"));
    // Breaks the text every 20 characters: 50 become lines of 20, 20 and 10 joined by two CR LF
    // pairs, with none after the last.
    divided.podzial = 20;
    MapRow first = Row(QStringLiteral("UWAGI"), QStringLiteral("U1"));
    MapRow second = Row(QStringLiteral("UWAGI_2"), QStringLiteral("U2"));
    MapRow memo = Row(QStringLiteral("ARKUSZ"), QStringLiteral("ARK"));
    FlatRun run({QStringLiteral("OPIS"), QStringLiteral("UWAGI"), QStringLiteral("UWAGI_2"), QStringLiteral("ARKUSZ")},
                {ftString, ftString, ftString, ftWideMemo});
    run.Run(Workbook(QStringLiteral("<Dokument OPIS=\"%1\" U1=\"jeden\" U2=\"dwa\" ARK=\"zażółć\"/>").arg(fifty)),
            {divided, first, second, memo});
    EXPECT_EQ(run.At(QStringLiteral("OPIS")),
              QString(20, u'x') + QStringLiteral("\r\n") + QString(20, u'x') + QStringLiteral("\r\n") + QString(10, u'x'));
    // A wide memo holds the Base64 of the UTF-8 bytes, not the text itself, so readers have to
    // decode it as the next check does.
    EXPECT_EQ(run.At(QStringLiteral("ARKUSZ")), QString::fromLatin1(QStringLiteral("zażółć").toUtf8().toBase64()));
    EXPECT_EQ(Base64UTF8ToString(run.At(QStringLiteral("ARKUSZ"))), QStringLiteral("zażółć"));
    // UWAGI_2 is a field of its own here; its value is not added to UWAGI.
    EXPECT_EQ(run.At(QStringLiteral("UWAGI")), QStringLiteral("jeden"));
    EXPECT_EQ(run.At(QStringLiteral("UWAGI_2")), QStringLiteral("dwa"));
}

TEST(ReadProcessorFlat, NumberAboveOneAppendsToTheField)
{
    // the same report field under two names of one key cannot be filled
    // twice, so appending is seen through a field the table already holds
    MapRow r = Row(QStringLiteral("UWAGI"), QStringLiteral("U2"));
    // Above 1 the value is added behind what the field already holds instead of replacing it.
    r.numer = 2;
    FlatRun run({QStringLiteral("UWAGI")});
    // Fires when the import adds its record, so "jeden " is in place before the mapping writes
    // "dwa".
    run.dane->OnNewRecord = [](TDataSet* ds) { ds->FieldByName(QStringLiteral("UWAGI"))->SetAsString(QStringLiteral("jeden ")); };
    run.Run(Workbook(QStringLiteral("<Dokument U2=\"dwa\"/>")), {r});
    EXPECT_EQ(run.At(QStringLiteral("UWAGI")), QStringLiteral("jeden dwa"));
}

TEST(ShtFilter, EverySheetIsOneRecordAndAttachmentsKeepTheirSheet)
{
    FlatRun run({QStringLiteral("NR")});
    run.Run(Workbook(QStringLiteral("<Dokument NR=\"1\"/><Dokument NR=\"2\"><DokumentyZalaczone>"
                                    "<DokumentZalaczony NazwaPliku=\"a.pdf\" Nazwa=\"Faktura\"/></DokumentyZalaczone>"
                                    "</Dokument><Dokument/>")),
            {Row(QStringLiteral("NR"), QStringLiteral("NR"))});
    ASSERT_EQ(run.dane->RecordCount(), 3);
    run.dane->First();
    EXPECT_EQ(run.At(QStringLiteral("NR")), QStringLiteral("1"));
    run.dane->Next();
    EXPECT_EQ(run.At(QStringLiteral("NR")), QStringLiteral("2"));
    run.dane->Next();
    // A field absent from the sheet stays null rather than becoming empty text.
    EXPECT_TRUE(run.dane->FieldByName(QStringLiteral("NR"))->IsNull());  // each sheet sees only its own
    ASSERT_EQ(run.doc->att->Count(), 1);
    EXPECT_EQ(run.doc->att->GetItems(0)->GetName(), QStringLiteral("Faktura"));
    EXPECT_EQ(run.doc->att->GetItems(0)->GetFileName(), QStringLiteral("a.pdf"));
    // Sheet indexes count from 0, so the second sheet is 1.
    EXPECT_EQ(run.doc->att->GetItems(0)->GetSheetIndex(), 1);
}

TEST(ShtFilter, ExpressionsOverSectionsAndLanguageWords)
{
    // An unknown name inside an expression counts as empty text: 'x' + '' + 'y' gives "xy".
    MapRow missing = Row(QStringLiteral("A"), QStringLiteral("'x' + BRAK_SEKCJI + 'y'"));
    missing.wyrazenie = true;
    // The part before the dot is an element of the sheet, the part after it an attribute of that
    // element.
    MapRow dotted = Row(QStringLiteral("B"), QStringLiteral("Wagon.Numer"));
    dotted.wyrazenie = true;
    // IIF and True have to be taken as words of the expression language, not looked up as fields
    // of the file.
    MapRow word = Row(QStringLiteral("C"), QStringLiteral("IIF(True, 'tak', 'nie')"));
    word.wyrazenie = true;
    FlatRun run({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    run.Run(Workbook(QStringLiteral("<Dokument><Wagon Numer=\"123\"/></Dokument>")), {missing, dotted, word});
    EXPECT_EQ(run.At(QStringLiteral("A")), QStringLiteral("xy"));
    EXPECT_EQ(run.At(QStringLiteral("B")), QStringLiteral("123"));
    EXPECT_EQ(run.At(QStringLiteral("C")), QStringLiteral("tak"));
}

// The XML ends inside a tag. The parser's error must reach the caller, and no half-filled record
// may remain in the table.
TEST(ShtFilter, BadXmlPropagatesAndLeavesNoRecord)
{
    FlatRun run({QStringLiteral("NR")});
    EXPECT_THROW(run.Run(QByteArray("<Skoroszyt><Dokumenty><Dokument"), {Row(QStringLiteral("NR"), QStringLiteral("NR"))}),
                 Exception);
    EXPECT_EQ(run.dane->RecordCount(), 0);
}

// The reverse of a field missing from the file, which merely stays null: here the mapping names a
// target the table lacks. That is an error, and the record already begun must not stay.
TEST(ShtFilter, AMissingReportFieldCancelsTheRecord)
{
    FlatRun run({QStringLiteral("NR")});
    EXPECT_THROW(run.Run(Workbook(QStringLiteral("<Dokument X=\"1\"/>")), {Row(QStringLiteral("BRAK"), QStringLiteral("X"))}),
                 Exception);
    EXPECT_EQ(run.dane->RecordCount(), 0);
}

TEST(Dictionaries, TheShippedMappingCoversLpCimAndR7)
{
    TdmSlowniki dm(QStringLiteral(CARV_BINARY_DIR));
    TMemTable* t = dm.Przygotuj(QStringLiteral("FiltryPowiazaniaPol"));
    ASSERT_NE(t, nullptr);
    // Names are matched without regard to case, and the second request returns the same table
    // object.
    EXPECT_EQ(dm.Przygotuj(QStringLiteral("filtrypowiazaniapol")), t);  // read once
    QSet<QString> kinds;
    for (t->First(); !t->Eof(); t->Next())
        kinds.insert(t->FieldByName(QStringLiteral("Dokument"))->AsString());
    EXPECT_TRUE(kinds.contains(QStringLiteral("ltLp")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("ltCIM2006")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("ltR7")));
    // Filtering is done on a clone because the table itself is shared by everyone who asks for
    // this dictionary.
    std::unique_ptr<TMemTable> clone = dm.GetClone(QStringLiteral("FiltryPowiazaniaPol"));
    // The %d is literal text here: the dictionary stores the pattern once, and PolaNumIlosc says
    // it covers 4 positions.
    clone->SetFilter(QStringLiteral("Dokument = 'ltLp' and PoleRaportu = 'NUM_WAGONU%d'"));
    clone->SetFiltered(true);
    ASSERT_EQ(clone->RecordCount(), 1);
    EXPECT_EQ(clone->FieldByName(QStringLiteral("PolaNumIlosc"))->AsInteger(), 4);
    EXPECT_EQ(t->Filtered(), false);  // the clone's settings are its own
    // An unknown dictionary raises an exception, so callers do not get a null table to test for.
    EXPECT_THROW(dm.Przygotuj(QStringLiteral("Brak")), Exception);
}

TEST(Dictionaries, AnLpWorkbookReadsThroughTheShippedMapping)
{
    qputenv("HB_APPDIR", CARV_BINARY_DIR);
    RegisterImportTypes();
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("NADAWCA____"), QStringLiteral("NUM_WAGONU1"),
                                                      QStringLiteral("NUM_WAGONU2"), QStringLiteral("LIST_01____")});
    c->Add(QStringLiteral("Dane"), dane);
    TMemoryStream stream(Workbook(QStringLiteral("<Dokument NADAWCA____=\"Firma\" NUM_WAGONU1=\"31516645123\" "
                                                 "NUM_WAGONU2=\"31516645124\" LIST_01____=\"L1\"/>")));
    IPtr<IDocumentImportFilter> f = ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TImportFilterShtToDataSet"));
    // Unlike in FlatRun the preparator comes from the container, and the kind set on it selects
    // the LP rows of the mapping.
    IPtr<IDocumentImportFilterMetaDataPreparator> prep = ServiceLocator::GetService<IDocumentImportFilterMetaDataPreparator>();
    prep->SetKind(QStringLiteral("ltLp"));
    dynamic_cast<TImportFilterForFile*>(f.get())->SetMetaDataPreparator(prep);
    f->SetData(&stream);
    f->SetDocumentData(data);
    f->Execute();
    ASSERT_EQ(dane->RecordCount(), 1);
    EXPECT_EQ(dane->FieldByName(QStringLiteral("NADAWCA____"))->AsString(), QStringLiteral("Firma"));
    // Filled through the numbered NUM_WAGONU%d row; sheet and table have just two of its four
    // positions, and the import still completes.
    EXPECT_EQ(dane->FieldByName(QStringLiteral("NUM_WAGONU2"))->AsString(), QStringLiteral("31516645124"));
    EXPECT_EQ(dane->FieldByName(QStringLiteral("LIST_01____"))->AsString(), QStringLiteral("L1"));
}

} // namespace
