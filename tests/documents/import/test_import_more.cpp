// The DBF import filters, the master-detail processors, the R7 list, the
// intermodal-unit annex, the expression data sources and the file service.

#include "ImportFixtures.h"

#include "documents/import/HbADXMLExpressionDataSource.h"
#include "documents/import/HbDbfParserSource.h"
#include "documents/import/HbShtFile.h"
#include "documents/import/uImportRegister.h"
#include "documents/import/uLpZalacznikUTIFiltrImportu.h"
#include "documents/import/uWykazR7FiltrImportu.h"
#include "documents/workbook/DbfBuilder.h"
#include "documents/workbook/HbConvUni.h"
#include "platform/di/Container.h"
#include "printprog/reports/uQdDocumentDataSets.h"

#include <gtest/gtest.h>

namespace {

// Fetches a filter by its registered class name and replaces its source of mapping rows with the
// test's own. The name has to be that of a class derived from TImportFilterForFile, since the
// preparator is set through that class.
IPtr<IDocumentImportFilter> NewFilter(const QString& cls, const QList<MapRow>& map)
{
    RegisterImportTypes();
    IPtr<IDocumentImportFilter> f = ServiceLocator::GetService<IDocumentImportFilter>(cls);
    dynamic_cast<TImportFilterForFile*>(f.get())
        ->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(map)));
    return f;
}

// A mapping row for one target table; the fields left alone keep the defaults of MapRow, so the
// row passes the "ltTest" filter of MakeMapping. Expressions need wyrazenie set afterwards.
MapRow Row(const QString& zbior, const QString& pole, const QString& plik, int ilosc = 1)
{
    MapRow r;
    r.zbior = zbior;
    r.pole = pole;
    r.plik = plik;
    r.ilosc = ilosc;
    return r;
}

// Hands over the source and the target before Execute, which needs both. The stream ends with this
// call, so a filter used again has to be given a new one first.
void RunImport(const IPtr<IDocumentImportFilter>& f, const QByteArray& bytes, const IPtr<IHbDataSetContainer>& data)
{
    TMemoryStream stream(bytes);
    f->SetData(&stream);
    f->SetDocumentData(data);
    f->Execute();
}

// Wraps the sheet elements in the root and the Dokumenty element of a workbook. The text goes in
// as it is, so the caller supplies well-formed XML.
QByteArray Workbook(const QString& sheets)
{
    return QStringLiteral("<Skoroszyt Id=\"X\"><Dokumenty>%1</Dokumenty></Skoroszyt>").arg(sheets).toUtf8();
}

// ---------------------------------------------------------------- DBF

TEST(DbfFilter, EveryRecordAlsoADeletedOneIsReadWithTheFilesCodePage)
{
    DbfSpec s;
    s.codePage = PlStandardToCodePage(szLatin2);
    s.fields = {{"NAZWA", 'C', 4}};
    // The first value has 3 bytes for a field of 4, so one blank is added: byte A5, which is "ą"
    // in code page 852, then " a" gives "ą a ". The '*' is the DBF mark of a deleted record.
    s.records = {{QByteArray("\xA5 a", 3)}, {QByteArray("b"), '*'}};
    auto* c = new TQDDocumentDataSetContainer;
    // The interface pointer keeps the container alive, while the raw pointer is needed for members
    // of the class such as GetDataSetOwner.
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("NAZWA")});
    c->Add(QStringLiteral("Dane"), dane);
    RunImport(NewFilter(QStringLiteral("TImportFilterDbfToDataSet"), {Row(QStringLiteral("Dane"), QStringLiteral("NAZWA"), QStringLiteral("NAZWA"))}),
        BuildDbf(s), data);
    // The deleted record is expected as an ordinary second row, and the blanks up to the field
    // width are kept in both.
    EXPECT_EQ(Column(dane, QStringLiteral("NAZWA")), (QStringList{QStringLiteral("ą a "), QStringLiteral("b   ")}));
}

// Checks two things on one record: that its language field decides how the letters are read, and
// that expressions work on the record's fields.
TEST(DbfFilter, RecordLanguagesAndExpressionsOverTheRecord)
{
    // Searches the upper half of the byte range for one byte with a place in the first letter set
    // and one with a place in the second. The test then holds without fixed byte values, and the
    // search ends once both are found.
    int first = -1, second = -1;
    for (int b = 0x80; b < 0x100 && (first < 0 || second < 0); ++b) {
        if (first < 0 && PosInFirstSet(uint8_t(b)) >= 0)
            first = b;
        if (second < 0 && PosInSecondSet(uint8_t(b)) >= 0)
            second = b;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    DbfSpec s;
    s.codePage = PlStandardToCodePage(szMazovia);
    s.fields = {{"LANGS", 'C', 2}, {"TEKST", 'C', 2}, {"A", 'C', 2}, {"B", 'C', 2}};
    // The two bytes of the language field: 3 is expected to select Czech for the first set and 4
    // Slovak for the second. With the two letters and "x y " the record fills the 8 bytes of the
    // four fields.
    QByteArray rec("\x03\x04", 2);
    rec += char(first);
    rec += char(second);
    rec += "x y ";
    s.records = {{rec}};
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("TEKST"), QStringLiteral("AB"), QStringLiteral("BRAK")});
    c->Add(QStringLiteral("Dane"), dane);
    // AB is a field of the target table alone; its value comes from evaluating "A + B". With A as
    // "x " and B as "y " the result is "x y ", blanks included.
    MapRow ab = Row(QStringLiteral("Dane"), QStringLiteral("AB"), QStringLiteral("A + B"));
    ab.wyrazenie = true;
    // NIEMA is no field of the file, so this expression cannot be resolved. The import still has
    // to finish and leave the target field null.
    MapRow brak = Row(QStringLiteral("Dane"), QStringLiteral("BRAK"), QStringLiteral("A + NIEMA"));
    brak.wyrazenie = true;
    // the language field is named "LANGS______" in documents: 11 bytes with the padding
    s.fields[0].name = "LANGS______";
    // The file is built here, after the language field has got its padded name.
    RunImport(NewFilter(QStringLiteral("TImportFilterDbfToDataSet"),
                  {Row(QStringLiteral("Dane"), QStringLiteral("TEKST"), QStringLiteral("TEKST")), ab, brak}),
        BuildDbf(s), data);
    dane->First();
    const QString t = dane->FieldByName(QStringLiteral("TEKST"))->AsString();
    ASSERT_EQ(t.size(), 2);
    // The expected letter is looked up by the byte's position in its set, so each of the two
    // languages is checked on its own character.
    EXPECT_EQ(t[0], WideCharByLangPos(lgCzech, PosInFirstSet(uint8_t(first))));
    EXPECT_EQ(t[1], WideCharByLangPos(lgSlovak, PosInSecondSet(uint8_t(second))));
    EXPECT_EQ(dane->FieldByName(QStringLiteral("AB"))->AsString(), QStringLiteral("x y "));
    EXPECT_TRUE(dane->FieldByName(QStringLiteral("BRAK"))->IsNull());  // unknown name: no value
}

// One filter imports file after file: the fields are looked up again for
// each file (here in another order), and records of different languages in
// one file keep their own letters.
TEST(DbfFilter, AReusedFilterFindsEachFilesFieldsAndEachRecordsLanguages)
{
    // A byte of the first set is enough here, because the two records differ in their first
    // language alone.
    int letter = -1;
    for (int b = 0x80; b < 0x100 && letter < 0; ++b)
        if (PosInFirstSet(uint8_t(b)) >= 0)
            letter = b;
    ASSERT_GE(letter, 0);
    IPtr<IDocumentImportFilter> f =
        NewFilter(QStringLiteral("TImportFilterDbfToDataSet"),
                  {Row(QStringLiteral("Dane"), QStringLiteral("NAZWA"), QStringLiteral("NAZWA")),
                   Row(QStringLiteral("Dane"), QStringLiteral("UWAGI"), QStringLiteral("UWAGI"))});
    DbfSpec a;
    a.codePage = PlStandardToCodePage(szMazovia);
    a.fields = {{"LANGS______", 'C', 2}, {"NAZWA", 'C', 1}, {"UWAGI", 'C', 2}};
    // The first byte changes from 3, Czech, to 5, Hungarian; the second stays 4, so a different
    // letter can come only from the first language.
    QByteArray czech("\x03\x04", 2), hungarian("\x05\x04", 2);
    a.records = {{czech + char(letter) + "u1"}, {hungarian + char(letter) + "u2"}};
    DbfSpec b;
    b.codePage = PlStandardToCodePage(szMazovia);
    b.fields = {{"UWAGI", 'C', 3}, {"X", 'C', 1}, {"NAZWA", 'C', 2}};
    // Cut by the widths 3, 1 and 2 this gives UWAGI "u3 ", X "-" and NAZWA "n3". Offsets
    // remembered from the first file would cut the values elsewhere, and this file has no language
    // field.
    b.records = {{QByteArray("u3 -n3")}};
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("NAZWA"), QStringLiteral("UWAGI")});
    c->Add(QStringLiteral("Dane"), dane);
    // two streams alive at once: a stream is told from the last by its address
    TMemoryStream first(BuildDbf(a)), second(BuildDbf(b));
    // The same filter and the same target serve both files, so the rows of the second are added
    // after those of the first.
    for (TMemoryStream* stream : {&first, &second}) {
        f->SetData(stream);
        f->SetDocumentData(data);
        f->Execute();
    }
    const QString inCzech(WideCharByLangPos(lgCzech, PosInFirstSet(uint8_t(letter))));
    const QString inHungarian(WideCharByLangPos(lgHungarian, PosInFirstSet(uint8_t(letter))));
    // If both languages had the same character at this position, mixing them up would go
    // unnoticed, so the test stops here.
    ASSERT_NE(inCzech, inHungarian);
    EXPECT_EQ(Column(dane, QStringLiteral("NAZWA")), (QStringList{inCzech, inHungarian, QStringLiteral("n3")}));
    EXPECT_EQ(Column(dane, QStringLiteral("UWAGI")),
              (QStringList{QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3 ")}));
}

// A byte the record's languages have no letter for is refused with the
// converter's own error, wherever it stands in the value.
TEST(DbfFilter, AByteWithoutALetterInTheLanguagesIsRefused)
{
    // Finds the first byte from 80 hex upwards that the converter itself refuses for Czech and
    // Slovak. The import is then tested with that byte, so the two are held to the same rule.
    int refused = -1;
    for (int b = 0x80; b < 0x100 && refused < 0; ++b) {
        try {
            StringToUniString(Convert(QByteArray(1, char(b)), szMazovia, szMazovia), lgCzech, lgSlovak);
        } catch (const Exception&) {
            refused = b;
        }
    }
    if (refused < 0)
        GTEST_SKIP() << "every byte has a letter in these languages";
    // a short value, the first, last and a middle byte of whole steps of
    // eight and sixteen, and the last bytes read again with the step before
    const struct { int length, place; } places[] = {{3, 2}, {8, 0}, {8, 7}, {16, 15}, {17, 9}, {17, 16}, {30, 25}};
    // Each case puts the refused byte among plain letters. In the value of 30 bytes, place 25 lies
    // behind the first 24, which are three steps of eight, so it falls among the last bytes.
    for (const auto& at : places) {
        QByteArray value(at.length, 'a');
        value[at.place] = char(refused);
        DbfSpec s;
        s.codePage = PlStandardToCodePage(szMazovia);
        // A DBF header stores the field length in one byte, hence the cast.
        s.fields = {{"LANGS______", 'C', 2}, {"NAZWA", 'C', uint8_t(at.length)}};
        // Bytes 3 and 4 select Czech and Slovak, the pair the byte was searched with; under other
        // languages it might have a letter.
        s.records = {{QByteArray("\x03\x04", 2) + value}};
        auto* c = new TQDDocumentDataSetContainer;
        IPtr<IHbDataSetContainer> data(c);
        TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("NAZWA")});
        c->Add(QStringLiteral("Dane"), dane);
        try {
            RunImport(NewFilter(QStringLiteral("TImportFilterDbfToDataSet"),
                                {Row(QStringLiteral("Dane"), QStringLiteral("NAZWA"), QStringLiteral("NAZWA"))}),
                      BuildDbf(s), data);
            // This records the failure and goes on, so the remaining places are still tried.
            ADD_FAILURE() << "no error for byte " << at.place << " of " << at.length;
        } catch (const Exception& e) {
            // Only the start of the message is compared, which leaves its further text open.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nieprawidłowa pozycja w tablicy znaków Unicode")))
                << e.Message().toStdString();
        }
    }
}

TEST(DbfFilter, AFileWhoseSizeContradictsItsHeaderFails)
{
    DbfSpec s;
    s.fields = {{"A", 'C', 2}};
    s.records = {{QByteArray("ab")}};
    // The header announces 5 records while the file holds one, so the declared length is four
    // records longer than the data.
    s.recordCount = 5;
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    TMemTable* dane = AddTable(c->GetDataSetOwner(), {QStringLiteral("A")});
    c->Add(QStringLiteral("Dane"), dane);
    IPtr<IDocumentImportFilter> f =
        NewFilter(QStringLiteral("TImportFilterDbfToDataSet"), {Row(QStringLiteral("Dane"), QStringLiteral("A"), QStringLiteral("A"))});
    // The filter needs a document here because the expected message begins with its file name.
    auto* doc = new TTestDocument;
    IPtr<IDocument> docIntf(doc);
    doc->fileName = QStringLiteral("/dane/wykaz.dbf");
    f->SetDocument(docIntf);
    try {
        RunImport(f, BuildDbf(s), data);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("/dane/wykaz.dbf: Długość pliku jest niezgodna z zadeklarowaną."));
    }
    // The size has to be checked before the first row is written: the one complete record in the
    // file must not reach the table.
    EXPECT_EQ(dane->RecordCount(), 0);
}

// ---------------------------------------------------------------- master-detail, R7, annex

TEST(MasterDetail, TableGetsTheLargestCountOfRowsAndR7ValuesAreTrimmed)
{
    // The names of the lists follow the levels: the first goes to Master, the second to Detail.
    // Levels adds the key fields that link them.
    IPtr<IHbDataSetContainer> data =
        Levels(QStringLiteral("TdmR7Wykaz"), {{QStringLiteral("NR_POCIAG__")}, {QStringLiteral("NUM_WAGONU_"), QStringLiteral("MASA")}});
    // Detail gets 5 rows, the larger of the counts 5 and 2. Row 1 takes W1 and M1, row 2 takes W2
    // and M2, and so on; a number with no attribute leaves its field empty.
    RunImport(NewFilter(QStringLiteral("TFiltrImportuWykazR7Sht"),
                  {Row(QStringLiteral("Master"), QStringLiteral("NR_POCIAG__"), QStringLiteral("NR")),
                   Row(QStringLiteral("Detail"), QStringLiteral("NUM_WAGONU_"), QStringLiteral("W%d"), 5),
                   Row(QStringLiteral("Detail"), QStringLiteral("MASA"), QStringLiteral("M%d"), 2)}),
        Workbook(QStringLiteral("<Dokument NR=\" 12 \" W1=\"\t31\r\n\" W2=\"32\" M1=\" 7\"/>")), data);
    TDataSet* master = data->GetByName(QStringLiteral("Master"));
    master->First();
    EXPECT_EQ(master->FieldByName(QStringLiteral("NR_POCIAG__"))->AsString(), QStringLiteral("12"));
    TDataSet* detail = data->GetByName(QStringLiteral("Detail"));
    // The tab and the line end around 31 are gone, and the three rows without a value remain
    // visible, unlike in the annex import below.
    EXPECT_EQ(Column(detail, QStringLiteral("NUM_WAGONU_")),
              (QStringList{QStringLiteral("31"), QStringLiteral("32"), QString(), QString(), QString()}));
    EXPECT_EQ(Column(detail, QStringLiteral("MASA")), (QStringList{QStringLiteral("7"), QString(), QString(), QString(), QString()}));
    // The import must leave no filter of its own on the master table.
    EXPECT_EQ(master->Filter(), QString());
}

// The counts multiply from level to level, while the numbers in the field names run on from one
// parent to the next instead of starting again at 1.
TEST(MasterDetail, ThirdLevelIsNumberedAcrossItsParentsAndEmptyRowsAreHidden)
{
    IPtr<IHbDataSetContainer> data = Levels(QStringLiteral("TdmReportMasterDetail3LevelsFR"),
                                            {{QStringLiteral("NR")}, {QStringLiteral("WAGON")}, {QStringLiteral("UTI")},
                                             {QStringLiteral("PLOMBA")}});
    // 2 wagons with 2 units each make 4 rows on the third level: wagon "a" takes UTI1 and UTI2,
    // wagon "b" takes UTI3 and UTI4. One seal for each unit makes PL1 to PL4.
    RunImport(NewFilter(QStringLiteral("TImportFilterShtToLpZalacznikUTI"),
                  {Row(QStringLiteral("Master"), QStringLiteral("NR"), QStringLiteral("NR")),
                   Row(QStringLiteral("Detail"), QStringLiteral("WAGON"), QStringLiteral("WAG%d"), 2),
                   Row(QStringLiteral("DetailL2"), QStringLiteral("UTI"), QStringLiteral("UTI%d"), 2),
                   Row(QStringLiteral("DetailL3"), QStringLiteral("PLOMBA"), QStringLiteral("PL%d"), 1)}),
        Workbook(QStringLiteral("<Dokument NR=\"1\" WAG1=\"a\" WAG2=\"b\" UTI1=\"u1\" UTI3=\"u3\" PL1=\"p1\" PL2=\"p2\" PL3=\"p3\" PL4=\"p4\"/>")),
        data);
    auto* l2 = static_cast<TMemTable*>(data->GetByName(QStringLiteral("DetailL2")));
    auto* l3 = static_cast<TMemTable*>(data->GetByName(QStringLiteral("DetailL3")));
    // walking a level moves the range of the level below: look at each whole
    l2->CancelRange();
    // UTI2 and UTI4 are not in the workbook, so their rows are hidden and u1 and u3 remain, one
    // under each wagon.
    EXPECT_EQ(Column(l2, QStringLiteral("UTI")), (QStringList{QStringLiteral("u1"), QStringLiteral("u3")}));
    l3->CancelRange();
    // All four seals are present, also those numbered for the units that have no value: hiding a
    // row does not shift the numbers below it.
    EXPECT_EQ(Column(l3, QStringLiteral("PLOMBA")),
              (QStringList{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")}));
    EXPECT_EQ(l2->Filter(), QStringLiteral("UTI is not null"));
    l2->SetFiltered(false);
    // With the filter off all 2 x 2 rows are there, so the empty ones were hidden and not deleted.
    EXPECT_EQ(l2->RecordCount(), 4);
}

// The tables are added one by one with AddTable, so they lack the key fields and the links that
// Levels would give them.
TEST(MasterDetail, ADetailTableWithoutAMasterStaysEmpty)
{
    auto* c = new TQDDocumentDataSetContainer;
    IPtr<IHbDataSetContainer> data(c);
    c->Add(QStringLiteral("Master"), AddTable(c->GetDataSetOwner(), {QStringLiteral("NR")}));
    c->Add(QStringLiteral("Detail"), AddTable(c->GetDataSetOwner(), {QStringLiteral("W")}));
    TMemTable* lone = AddTable(c->GetDataSetOwner(), {QStringLiteral("U")});
    c->Add(QStringLiteral("DetailL2"), lone);
    RegisterImportTypes();
    // The processor is used directly, without a filter around it, so the test supplies the data
    // and the mapping that a filter would otherwise pass on.
    IPtr<IReadProcessor> p = ServiceLocator::GetService<IReadProcessor>(QStringLiteral("TReadProcessorMasterDetailL2"));
    std::unique_ptr<TMemTable> meta = MakeMapping({Row(QStringLiteral("DetailL2"), QStringLiteral("U"), QStringLiteral("U%d"), 3)});
    p->SetData(data);
    // The test keeps ownership of the mapping table and reads its filter after the run.
    p->SetMetaData(meta.get());
    p->Execute();
    // The mapping asks for 3 rows of U, but rows of this level belong to a parent row, and without
    // one none may be added.
    EXPECT_EQ(lone->RecordCount(), 0);
    EXPECT_EQ(meta->Filter(), QStringLiteral("Dokument = 'ltTest'"));  // restored
}

// ---------------------------------------------------------------- expression data sources

TEST(XmlNodeSource, DottedNamesPathsAttributesAndEmptyFields)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Dokument A=\"1\"><Wagon Numer=\"77\"><Masa>5</Masa></Wagon></Dokument>"));
    auto* src = new THbADXmlNodeExprDataSource;
    // Holds the reference that keeps the source alive; src is there for the methods of the class.
    // The document is declared earlier and so outlives the source, whose node is just a handle
    // into it.
    IPtr<IADStanExpressionDataSource> intf(src);
    src->SetXmlNode(doc.document_element());
    // The path starts at the current node: a dot steps into a child element, and the last part may
    // be an attribute, as here, or an element whose text is the value, as Masa below.
    const int numer = src->GetVarIndex(QStringLiteral("Wagon.Numer"));
    EXPECT_EQ(src->GetVarData(numer).ToString(), QStringLiteral("77"));
    EXPECT_EQ(src->GetVarData(src->GetVarIndex(QStringLiteral("Wagon.Masa"))).ToString(), QStringLiteral("5"));
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("WAGON.NUMER")), numer);  // resolved once, any case
    EXPECT_EQ(src->GetVarData(src->GetVarIndex(QStringLiteral("A"))).ToString(), QStringLiteral("1"));
    // Until told otherwise, the source raises an error for an unknown name, with the name in the
    // message.
    try {
        src->GetVarIndex(QStringLiteral("Brak"));
        FAIL();
    } catch (const EXMLFieldNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono elementu o nazwie: Brak"));
    }
    // From here on an unknown name counts as an empty field. The names in the list that follows
    // are exempt, so that words of the expression language are not mistaken for missing fields.
    src->SetNoFieldAsEmpty(true);
    src->SetNoFieldExceptions({QStringLiteral("True"), QStringLiteral("CrLf")});
    // An exempt name gives -1 in any letter case, and the scope of -1 is that of a constant.
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("true")), -1);
    EXPECT_EQ(src->GetVarScope(-1), ckConst);
    const int empty = src->GetVarIndex(QStringLiteral("Brak"));
    EXPECT_EQ(empty, HbXmlEmptyFieldIndex);
    EXPECT_EQ(src->GetVarData(empty).ToString(), QString());
    // The empty field can be read but has no node behind it to take a value, so writing raises the
    // error.
    EXPECT_THROW(src->SetVarData(empty, Variant(QStringLiteral("x"))), EXMLFieldNotFound);
    // Writing goes through to the XML document itself, which the next line reads without the
    // source.
    src->SetVarData(numer, Variant(QStringLiteral("78")));
    EXPECT_STREQ(doc.document_element().child("Wagon").attribute("Numer").value(), "78");
    // CrLf is on the exempt list and is therefore evaluated as the line break; as an empty field
    // it would add nothing and the result would be "5x".
    EXPECT_EQ(EvaluateExpression(intf, QStringLiteral("Wagon.Masa + CrLf + 'x'")).ToString(), QStringLiteral("5\r\nx"));
}

// An index is valid for one node only. The two S elements hold B under different indexes, which
// shows whether old results are dropped.
TEST(XmlNodeSource, ANewNodeForgetsResolvedNamesTheSameNodeKeepsThem)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<R><S A=\"1\" B=\"2\"/><S B=\"3\"/></R>"));
    auto* src = new THbADXmlNodeExprDataSource;
    IPtr<IADStanExpressionDataSource> intf(src);
    pugi::xml_node first = doc.document_element().first_child();
    src->SetXmlNode(first);
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("A")), 0);
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("B")), 1);
    // Setting the node that is already current must not disturb the indexes handed out before.
    src->SetXmlNode(first);
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("B")), 1);
    src->SetXmlNode(first.next_sibling());
    // On the first node B had index 1; 0 shows that it was looked up afresh.
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("B")), 0);
    // Index 0 meant A with the value 1 before; now it has to read B of the second element.
    EXPECT_EQ(src->GetVarData(0).ToString(), QStringLiteral("3"));
}

// Compares the two ways of treating a name the file does not have: an empty value or the index -1.
TEST(DbfParserSource, UnknownNamesByAction)
{
    DbfSpec s;
    s.fields = {{"PIERWSZE", 'C', 3}, {"DRUGIE", 'C', 2}};
    // Cut by the widths 3 and 2, the record gives PIERWSZE "abc" and DRUGIE "de".
    s.records = {{QByteArray("abcde")}};
    TMemoryStream stream(BuildDbf(s));
    std::unique_ptr<TDbfStream> dbf = TDbfStream::CreateRead(stream, true);
    // The record is read before any value is asked for, since the sources take their values from
    // the current record. Both use the reader by plain pointer, so it has to outlive them.
    dbf->ReadRec(nullptr, 0);
    IPtr<IADStanExpressionDataSource> empty(new THbDbfParserSource(dbf.get(), nfaEmpty));
    // With nfaEmpty, index 0 stands for the missing field and yields an empty value, while a field
    // that exists gets 1 here, found in any letter case.
    EXPECT_EQ(empty->GetVarIndex(QStringLiteral("BRAK")), 0);
    EXPECT_EQ(empty->GetVarData(0).ToAnsiString(), QByteArray());
    EXPECT_EQ(empty->GetVarIndex(QStringLiteral("pierwsze")), 1);
    EXPECT_EQ(empty->GetVarData(1).ToAnsiString(), QByteArray("abc"));
    EXPECT_EQ(empty->GetVarType(1), dtAnsiString);
    IPtr<IADStanExpressionDataSource> strict(new THbDbfParserSource(dbf.get(), nfaError));
    EXPECT_EQ(strict->GetVarIndex(QStringLiteral("BRAK")), -1);
    // An index belongs to the source that gave it: 1 is PIERWSZE in the source above and DRUGIE in
    // this one.
    EXPECT_EQ(strict->GetVarIndex(QStringLiteral("DRUGIE")), 1);
    EXPECT_EQ(strict->GetRowNum(), 1);
}

// ---------------------------------------------------------------- workbook ids

TEST(ShtFile, ShipmentIdsOfAnElectronicNoteInDocumentOrder)
{
    // The reader and the list are used for both streams, so the second read also shows what
    // happens to earlier results.
    THbSHTDocumentELPId reader;
    QStringList ids;
    TMemoryStream cim(QByteArray("<Skoroszyt Id=\"elpdoccim\"><DocumentsData><Documents><TELPCIMData>"
                                 "<ShipmentInfo><ShipmentId>S1</ShipmentId></ShipmentInfo>"
                                 "<ShipmentInfo><ShipmentId>S2</ShipmentId></ShipmentInfo>"
                                 "</TELPCIMData></Documents></DocumentsData></Skoroszyt>"));
    EXPECT_TRUE(reader.Read(cim, ids));
    EXPECT_EQ(ids, (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    // A workbook with another Id is no electronic note: Read answers false and empties the list,
    // so S1 and S2 from the first stream do not linger.
    TMemoryStream other(QByteArray("<Skoroszyt Id=\"LP\"/>"));
    EXPECT_FALSE(reader.Read(other, ids));
    EXPECT_TRUE(ids.isEmpty());
}

// ---------------------------------------------------------------- file service

struct Calls {
    // What the loaders were given. The service creates its loader through a factory and the test
    // never holds it, so both sides share this record.
    QString type, name, filter, file;
    int executions = 0;
};

// Stands in for a real loader: it notes its inputs in the shared Calls and adds one document
// without reading the stream. The id tells which registration was chosen.
class TFakeLoader : public TInterfacedObject, public virtual IQDDocumentLoader {
    HB_CLASS(TFakeLoader, TInterfacedObject)
public:
    TFakeLoader(std::shared_ptr<Calls> calls, QString id) : FCalls(std::move(calls)), FId(std::move(id)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetDocumentName() override { return FCalls->name; }
    void SetDocumentName(const QString& v) override { FCalls->name = v; }
    QString GetDocumentType() override { return FCalls->type; }
    void SetDocumentType(const QString& v) override { FCalls->type = v; }
    IDocumentListPtr GetDocuments() override { return FList; }
    // The list has to be set before Execute, which appends to it.
    void SetDocuments(const IDocumentListPtr& v) override { FList = v; }
    void Execute(TStream&, const QString& file, const QString& filter, TComponent*) override
    {
        // Filter and loader id are joined into one text, such as "TImportFilterShtToDataSet@r7",
        // so one comparison checks both.
        FCalls->filter = filter + QLatin1Char('@') + FId;
        FCalls->file = file;
        ++FCalls->executions;
        FList->append(IPtr<IDocument>(new TTestDocument));
    }
    // This form fills a document the caller already has, so that same document goes into the list
    // and no file name is noted.
    void Execute(const IPtr<IDocument>& d, TStream&, const QString& filter, TComponent*) override
    {
        FCalls->filter = filter + QLatin1Char('@') + FId;
        FList->append(d);
    }

private:
    std::shared_ptr<Calls> FCalls;
    QString FId;
    IDocumentListPtr FList;
};

// The bytes of the stream decide the outcome, so a test picks success, failure or either kind of
// error by what it writes there.
class TFakeRecognizer : public TInterfacedObject, public virtual IQDDocRecognizerService {
    HB_CLASS(TFakeRecognizer, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const IPtr<IQDDocTypeRecognizer>&) override {}
    void Clear() override {}
    bool Recognize(TStream& s, QString& filter, QString& type) override
    {
        const QByteArray b = s.ToBytes();
        // The message still contains %s: the place for the file name, which is not known here and
        // has to be filled in by the service.
        if (b == "raise")
            throw EFileRecognizerError::ForFile(QStringLiteral("Niewłaściwy identyfikator pliku: %s"));
        // an id from the file, put into a final message
        if (b.startsWith("id:"))
            throw EFileRecognizerError(QStringLiteral("Nie rozpoznano typu pliku: ") + QString::fromLatin1(b.mid(3)));
        // No recognition without an error; the service then has to make a message of its own.
        if (b.isEmpty())
            return false;
        // Any other content is itself the document type, always paired with the same filter name.
        type = QString::fromLatin1(b);
        filter = QStringLiteral("TImportFilterShtToDataSet");
        return true;
    }
};

// Gives fixed answers; the prefix in Nazwa shows that a document name was built from the type by
// this object.
class TFakeInfo : public TInterfacedObject, public virtual IQDDokumentyInfo {
    HB_CLASS(TFakeInfo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Nazwa(const QString& t) override { return QStringLiteral("Nazwa ") + t; }
    int Pozycja(const QString&) override { return 0; }
    bool Typ(const QString&, QString&) override { return false; }
};

// Runs the service with fakes on every side, first for the choice of the loader and then for the
// wording of its errors.
TEST(FileService, LoaderByModeThenTypeThenDefaultAndRecognitionErrors)
{
    auto calls = std::make_shared<Calls>();
    TContainer& c = GlobalContainer();
    // Registered without a name, this is the loader for types that have none of their own.
    c.RegisterFactory<IQDDocumentLoader>([calls] { return IPtr<IQDDocumentLoader>(new TFakeLoader(calls, QStringLiteral("default"))); });
    c.RegisterFactory<IQDDocumentLoader>([calls] { return IPtr<IQDDocumentLoader>(new TFakeLoader(calls, QStringLiteral("r7"))); },
                                         QStringLiteral("ltR7"));
    // The name for edit mode is the document type followed by "_edit".
    c.RegisterFactory<IQDDocumentLoader>([calls] { return IPtr<IQDDocumentLoader>(new TFakeLoader(calls, QStringLiteral("r7edit"))); },
                                         QStringLiteral("ltR7_edit"));
    TRvFileService service(IPtr<IQDDokumentyInfo>(new TFakeInfo), IPtr<IQDDocRecognizerService>(new TFakeRecognizer));
    // The type ltR7 has a loader for each mode, so the mode decides between r7edit and r7. The
    // type ltLp has no named loader and falls back to the default, even in edit mode.
    const struct { const char* data; TQDOpenMode mode; const char* loader; } table[] = {
        {"ltR7", omEdit, "TImportFilterShtToDataSet@r7edit"},
        {"ltR7", omPreview, "TImportFilterShtToDataSet@r7"},
        {"ltLp", omEdit, "TImportFilterShtToDataSet@default"},
    };
    for (const auto& row : table) {
        TMemoryStream s{QByteArray(row.data)};
        IDocumentListPtr list = service.FileLoad(s, row.mode, QStringLiteral("a.sht"), nullptr);
        EXPECT_EQ(calls->filter, QLatin1String(row.loader));
        EXPECT_EQ(calls->type, QLatin1String(row.data));
        EXPECT_EQ(calls->name, QStringLiteral("Nazwa ") + QLatin1String(row.data));
        EXPECT_EQ(list->size(), 1);
    }
    for (const auto& [data, message] : {std::pair{QByteArray(), QStringLiteral("Nie można rozpoznać typu dla pliku: b.sht")},
                                        std::pair{QByteArray("raise"), QStringLiteral("Niewłaściwy identyfikator pliku: b.sht")},
                                        std::pair{QByteArray("id:%s%d%n"), QStringLiteral("Nie rozpoznano typu pliku: %s%d%n")}}) {
        // Empty data gives the service's own message with the file name, and "raise" gets "b.sht"
        // in place of its %s. The third message is final: percent signs that came from the file
        // must pass unchanged and never be treated as a format.
        TMemoryStream s{data};
        try {
            service.FileLoad(s, omPreview, QStringLiteral("b.sht"), nullptr);
            FAIL();
        } catch (const EFileRecognizerError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    // The container is global, so the fake loaders would otherwise stay registered for the tests
    // that run later.
    c.Clear();
}

} // namespace
