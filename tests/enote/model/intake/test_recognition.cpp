// The recognition chain over the shipped document-kind and DBF tables: what
// each kind of file is taken for, the errors that end the chain, the stream
// left where it stood, and the file service that puts the file's name in.

#include "IntakeFixtures.h"

#include "documents/contract/DictionaryFixtures.h"
#include "documents/import/uPlikiObsluga.h"
#include "enote/model/intake/uQDFileRecognizerDbf.h"
#include "enote/model/intake/uQDFileRecognizerRegistry.h"

#include <QtEndian>

using namespace intaketest;

namespace {

// A DBF header with the given fields (character fields), no records.
QByteArray Dbf(const QList<QPair<QByteArray, int>>& fields)
{
    // One 32-byte block opens the header, then come 32 bytes a field and the 0x0D terminator. One
    // field gives 32 + 32 + 1 = 65. The 0x1A that ends the file lies outside this count.
    const int headerSize = 32 + 32 * int(fields.size()) + 1;
    // A DBF record opens with a one-byte deletion flag, so the sum starts at 1: a single field of
    // width 96 makes a record of 97 bytes.
    int recordSize = 1;
    for (const auto& f : fields)
        recordSize += f.second;
    // Zero filling leaves the record count at 0, which suits a file without records.
    QByteArray h(32, '\0');
    h[0] = 0x03;
    // DBF stores header and record size as little-endian 16-bit numbers at offsets 8 and 10. The
    // explicit conversion keeps the bytes right whatever the host's order.
    qToLittleEndian<quint16>(quint16(headerSize), h.data() + 8);
    qToLittleEndian<quint16>(quint16(recordSize), h.data() + 10);
    for (const auto& f : fields) {
        QByteArray d(32, '\0');
        // The replaced range is as long as the name, so the descriptor stays 32 bytes and the
        // zeros behind the name end it. A name has to stay within 10 bytes, because the type
        // letter goes to offset 11.
        d.replace(0, f.first.size(), f.first);
        d[11] = 'C';
        // The width takes one byte. 250 turns negative where char is signed, but the stored byte
        // is the same; a width above 255 would lose its high bits.
        d[16] = char(f.second);
        h += d;
    }
    return h + "\x0d\x1a";
}

// A chain link that counts its calls and accepts nothing.
class TCountingRecognizer : public TInterfacedObject, public virtual IQDDocTypeRecognizer {
    HB_CLASS(TCountingRecognizer, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Recognize(TStream& AStream, QString& AFilter, QString& AType) override
    {
        ++Calls;
        AStream.ReadBytes(3);  // moves the stream: the chain sets it back
        // Both outputs are filled although the answer is false, so a test can tell whether the
        // chain clears what a refusing link left behind.
        AFilter = QStringLiteral("left");
        AType = QStringLiteral("over");
        return false;
    }
    // Tests read this through their own pointer to the link, after the chain has run.
    int Calls = 0;
};

// The arrival documents' id: the text of a root "arrival".
class TArrivalDouble : public TInterfacedObject, public virtual IHbDocTypeRecognizer {
    HB_CLASS(TArrivalDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Recognize(TStream& AStream, QString& ADocId) override
    {
        // Cleared first, so a refusal leaves an empty id rather than the caller's old text.
        ADocId.clear();
        // Reads from the current position to the end, not from the start, so the double also works
        // on a document that begins inside a stream.
        const QByteArray b = AStream.ReadBytes(AStream.Size() - AStream.Position());
        if (!b.startsWith("<arrival>"))
            return false;
        // The opening tag is 9 bytes long. In "<arrival>CIM</arrival>" the next "<" stands at 12,
        // so 12 - 9 = 3 bytes are taken: CIM.
        ADocId = QString::fromLatin1(b.mid(9, b.indexOf('<', 9) - 9));
        return true;
    }
};

// The program's chain with the arrival double in its place.
IPtr<TQDDocRecognizerService> Chain()
{
    IPtr<TQDDocRecognizerService> chain(new TQDDocRecognizerService);
    // One table serves three links. The formats "%s", "ELP_%s" and "ELP_ARR_%s" keep their ids
    // apart in it, so a carrier note and an arrival document of the same kind can get different
    // types.
    IPtr<IQDDocumentIdToTypeAndFilter> table(new TQDDocumentIdToTypeAndFilter(&dmSlowniki()));
    chain->Add(IPtr<IQDDocTypeRecognizer>(new TQDDocRecognizerStd(table, IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerSHT), "%s")));
    chain->Add(IPtr<IQDDocTypeRecognizer>(new TQDDocRecognizerStd(table, IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP), "ELP_%s",
                                                                  QString::fromUtf8(SQDCarrierNoteOfKind))));
    chain->Add(IPtr<IQDDocTypeRecognizer>(new TQDDocRecognizerStd(table, IPtr<IHbDocTypeRecognizer>(new TArrivalDouble), "ELP_ARR_%s",
                                                                  QString::fromUtf8(SQDCarrierArrivalOfKind))));
    // The DBF link comes last. It raises an error for a DBF it can't place, but bytes that are no
    // DBF at all, such as the empty and the "not XML" cases below, get false from it and so from
    // the chain.
    chain->Add(IPtr<IQDDocTypeRecognizer>(new TFileRecognizerDbf));
    return chain;
}

// One file and the answer expected for it. For a file that isn't recognised, type and filter are
// expected empty, not merely ignored.
struct TCase {
    const char* name;
    QByteArray content;
    bool recognized;
    const char* type;
    const char* filter;
};

class Recognition : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgram(); }
};

// A single chain reads the whole list of cases one after another, so something a link kept from
// one file would show up in the answer for the next.
TEST_F(Recognition, EachKindOfFileGetsItsTypeAndFilter)
{
    // The opening of a carrier note up to and including <kind>. Cases append the kind and the
    // closing tags; the one without a kind cuts off the last 6 characters, which are "<kind>".
    const QByteArray carrier = "<tns:shipment xmlns:tns=\"urn:carvantis:carrier:elp:shipment\"><shipmentBaseInfo><kind>";
    const TCase cases[] = {
        {"sheet workbook", ReadFile(Fixture("sheet-lp.sht")), true, "ltLp", "TImportFilterShtToDataSet"},
        {"e-document workbook", "<Skoroszyt Ilosc=\"0\" Id=\"ELPDocCountry\"/>", true, "ltELPDocCountry",
         "ELP_DOCUMENT_DESERIALIZATION_READER"},
        {"workbook id in another case", "<SKOROSZYT Id=\"elpdoccim\"/>", true, "ltELPDocCIM", "ELP_DOCUMENT_DESERIALIZATION_READER"},
        {"domestic note", ReadFile(Fixture("country-note.xml")), true, "ltELPCountry", ""},
        {"CIM/CUV note under another prefix", ReadFile(Fixture("cimcuv-note.xml")), true, "ltELPCIM", ""},
        {"SMGS note", carrier + "SMGS</kind></shipmentBaseInfo></tns:shipment>", true, "ltELPSMGS", ""},
        {"arrival document", "<arrival>CIM</arrival>", true, "ltELPCIMArrival", ""},
        {"DBF by its bare first field name", ReadFile(Fixture("lp2002.dbf")), true, "ltLp", "TImportFilterDbfToDataSet"},
        {"DBF wagon list", Dbf({{"NR_WAGONU", 96}}), true, "ltR7", "TImportFilterDbfToDataSet"},
        {"prefixed workbook root", "<x:Skoroszyt xmlns:x=\"urn:x\" Id=\"LP\"/>", false, "", ""},
        {"workbook without Id", "<Skoroszyt Ilosc=\"1\"/>", false, "", ""},
        {"carrier note without kind", carrier.left(carrier.size() - 6) + "</shipmentBaseInfo></tns:shipment>", false, "", ""},
        {"prefixed shipmentBaseInfo",
         "<tns:shipment xmlns:tns=\"urn:carvantis:carrier:elp:shipment\"><tns:shipmentBaseInfo><kind>country</kind>"
         "</tns:shipmentBaseInfo></tns:shipment>", false, "", ""},
        {"another namespace", "<tns:shipment xmlns:tns=\"urn:other\"><shipmentBaseInfo><kind>country</kind></shipmentBaseInfo></tns:shipment>",
         false, "", ""},
        {"not XML", "Zażółć gęślą jaźń", false, "", ""},
        {"empty", "", false, "", ""},
    };
    IPtr<TQDDocRecognizerService> chain = Chain();
    for (const TCase& c : cases) {
        // the file starts after a few bytes of something else: the chain reads from where the stream stands
        TMemoryStream stream(c.content);
        // The outputs start with junk, so the empty strings expected on a refusal prove that the
        // chain cleared them.
        QString filter = QStringLiteral("x"), type = QStringLiteral("y");
        EXPECT_EQ(chain->Recognize(stream, filter, type), c.recognized) << c.name;
        EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.name;
        EXPECT_EQ(filter, QString::fromUtf8(c.filter)) << c.name;
        // The position is restored after success as well as after a refusal, so the caller can
        // hand the same stream straight to a reader.
        EXPECT_EQ(stream.Position(), 0) << c.name;
    }
}

TEST_F(Recognition, AnErrorEndsTheChainAndTheNextRecognizerIsNotAsked)
{
    const QByteArray carrier = "<tns:shipment xmlns:tns=\"urn:carvantis:carrier:elp:shipment\"><shipmentBaseInfo><kind>";
    // Messages are compared whole. Those of the DBF cases still hold "%s", since the chain knows
    // no file name. NADAWCA is a known field, yet at width 100 it's refused, so the size counts in
    // the lookup as well as the name.
    const struct {
        const char* name;
        QByteArray content;
        QString message;
    } cases[] = {
        {"workbook id missing from the table", "<Skoroszyt Id=\"FAKTURA\"/>", "Nie rozpoznano typu pliku: FAKTURA"},
        // a carrier document is named as such, never by the table's key
        {"carrier kind missing from the table", carrier + "CUV</kind></shipmentBaseInfo></tns:shipment>",
         "Nie rozpoznano typu pliku: e-list przewoźnika, rodzaj: CUV"},
        {"arrival kind missing from the table", "<arrival>XYZ</arrival>",
         "Nie rozpoznano typu pliku: dokument przybycia przewoźnika, rodzaj: XYZ"},
        // an id holding a format's placeholders is put in as it stands
        {"id with placeholders", "<Skoroszyt Id=\"%s%d%n\"/>", "Nie rozpoznano typu pliku: %s%d%n"},
        {"DBF of no known field", Dbf({{"ABC", 10}}), "Nie rozpoznano typu pliku: %s"},
        {"DBF of a known field in another size", Dbf({{"NADAWCA", 100}}), "Nie rozpoznano typu pliku: %s"},
        {"DBF without fields", Dbf({}), "W pliku %s nie znaleziono żadnego pola."},
        {"DBF of an old format", Dbf({{"NADAWCA", 250}, {"UWAGI", 250}, {"X", 250}, {"Y", 250}}),
         "Plik %s został zapisany w formacie, który nie jest już obsługiwany przez moduł Pressdeck.\r"
         "Odczytaj plik w module Railvantis i użyj funkcji: Plik->Podgląd graficzny."},
    };
    for (const auto& c : cases) {
        // A new chain for each case, because the counting link is appended to it and its counter
        // has to start at 0.
        IPtr<TQDDocRecognizerService> chain = Chain();
        IPtr<TCountingRecognizer> after(new TCountingRecognizer);
        // The chain gets the same object through its interface while "after" keeps the class
        // pointer, which is what makes Calls readable later.
        chain->Add(IPtr<IQDDocTypeRecognizer>(after.get()));
        TMemoryStream stream(c.content);
        QString filter, type;
        try {
            chain->Recognize(stream, filter, type);
            // Reached when no error was raised. An exception of another type isn't caught here and
            // fails the test through the framework.
            ADD_FAILURE() << c.name;
        } catch (const EFileRecognizerError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // The counting link stands behind the link that raised the error; one call would mean the
        // chain had carried on after it.
        EXPECT_EQ(after->Calls, 0) << c.name;
    }
}

TEST_F(Recognition, TheFileServicePutsTheFileNameOnlyWhereTheErrorTakesIt)
{
    // The chain returned by Chain() is a temporary that lives to the end of this statement. By
    // then the service's own pointer holds a reference, so the chain survives.
    TRvFileService service(nullptr, IPtr<IQDDocRecognizerService>(Chain().get()));
    // The file name itself contains "%d", so using it as a format would garble the message. In the
    // third case "%s" is the workbook's id and has to stay, since that error takes no file name.
    // The last case is refused by the whole chain and gets the service's own message.
    const struct {
        QByteArray content;
        QString message;
    } cases[] = {
        {Dbf({{"NADAWCA", 250}, {"UWAGI", 250}, {"X", 250}, {"Y", 250}}),
         "Plik stary%d.dbf został zapisany w formacie, który nie jest już obsługiwany przez moduł Pressdeck.\r"
         "Odczytaj plik w module Railvantis i użyj funkcji: Plik->Podgląd graficzny."},
        {Dbf({}), "W pliku stary%d.dbf nie znaleziono żadnego pola."},
        {"<Skoroszyt Id=\"%s\"/>", "Nie rozpoznano typu pliku: %s"},
        {"nic", "Nie można rozpoznać typu dla pliku: stary%d.dbf"},
    };
    for (const auto& c : cases) {
        TMemoryStream stream(c.content);
        EXPECT_EQ(MessageOf([&] { service.FileLoad(stream, omPreview, QStringLiteral("stary%d.dbf"), nullptr); }), c.message);
    }
}

TEST_F(Recognition, AFileTypeWithoutADocumentRowIsAPlainError)
{
    TDictionaryFolder dir;
    // The row's record size 11 is 1 for the deletion flag plus the width 10 of the KOD field built
    // below, so the lookup finds file type ftKody.
    dir.Write(QStringLiteral("DbfTypyPlikow"),
              {QStringLiteral("NazwaPola:ftString:11"), QStringLiteral("RozmiarRekordu:ftInteger"),
               QStringLiteral("TypPliku:ftString:30"), QStringLiteral("FiltrNazwaKlasy:ftString:60")},
              {{Variant("KOD"), Variant(11), Variant("ftKody"), Variant("TImportFilterDbfToDataSet")}});
    // This table knows ftInne alone, so the step from ftKody to a document type comes up empty.
    dir.Write(QStringLiteral("DbfPlikiDokumentow"), {QStringLiteral("TypPliku:ftString:30"), QStringLiteral("TypDokumentu:ftString:30")},
              {{Variant("ftInne"), Variant("ltLp")}});
    TdmSlowniki dm(dir.Path());
    // The recogniser gets a plain pointer to dm. Declaring dm earlier means it's destroyed later
    // and outlives the recogniser.
    IPtr<TFileRecognizerDbf> dbf(new TFileRecognizerDbf(&dm));
    TMemoryStream stream(Dbf({{"KOD", 10}}));
    QString filter, type;
    try {
        dbf->Recognize(stream, filter, type);
        ADD_FAILURE();
    } catch (const EFileRecognizerError&) {
        // This handler stands before the general one, so that a recogniser's error isn't mistaken
        // for the plain one expected there.
        ADD_FAILURE() << "a recogniser's error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono dokumentu dla pliku typu: ftKody"));
    }
    // the tables stay unfiltered and answer the next call
    TMemoryStream other(Dbf({{"ABC", 10}}));
    EXPECT_THROW(dbf->Recognize(other, filter, type), EFileRecognizerError);
    // The lookup above ended in an exception, so this checks that a filter isn't left on the table
    // when a call leaves that way.
    EXPECT_FALSE(dbf->TypyPlikow()->Filtered());
}

TEST_F(Recognition, TheChainRestoresAMidStreamPositionAndAnEmptyChainAnswersFalse)
{
    const QByteArray prefix = "JUNK";
    TMemoryStream stream(prefix + "<Skoroszyt Id=\"ELPDocCIM\"/>");
    stream.SetPosition(prefix.size());
    QString filter, type;
    EXPECT_TRUE(Chain()->Recognize(stream, filter, type));
    EXPECT_EQ(type, QStringLiteral("ltELPDocCIM"));
    // Back to 4, the place the caller had set, and not to the start of the stream.
    EXPECT_EQ(stream.Position(), prefix.size());

    IPtr<TQDDocRecognizerService> empty(new TQDDocRecognizerService);
    IPtr<TCountingRecognizer> counting(new TCountingRecognizer);
    empty->Add(IPtr<IQDDocTypeRecognizer>(counting.get()));
    empty->Add(IPtr<IQDDocTypeRecognizer>(counting.get()));  // duplicates stay
    EXPECT_FALSE(empty->Recognize(stream, filter, type));
    // The same object was added twice and is asked twice: the chain doesn't drop duplicates.
    EXPECT_EQ(counting->Calls, 2);
    // The link wrote "left" and "over", and type still held the previous answer, so empty strings
    // here come from the chain's own clearing.
    EXPECT_TRUE(filter.isEmpty() && type.isEmpty());
    EXPECT_EQ(stream.Position(), prefix.size());
    empty->Clear();
    EXPECT_FALSE(empty->Recognize(stream, filter, type));
    EXPECT_EQ(MessageOf([&] { empty->Add(nullptr); }), QStringLiteral("Argument \"ATypeRecognizer\" must not be nil"));
}

TEST_F(Recognition, TheProgramsChainIsBuiltOnce)
{
    // a dictionaries module that ends clears the chain (its recognisers read the
    // dictionaries); the next registration builds it again
    RegisterRecognizeServices();
    IPtr<IQDDocRecognizerService> service = ServiceLocator::GetService<IQDDocRecognizerService>();
    // The cast reaches Count for the checks below. The raw pointer stays valid as long as
    // "service" holds its reference.
    auto* own = dynamic_cast<TQDDocRecognizerService*>(service.get());
    ASSERT_NE(own, nullptr);
    const int links = own->Count();
    EXPECT_EQ(links, 4);  // workbook, carrier note, arrival document, DBF
    RegisterRecognizeServices();
    // A second registration finds the links in place. Adding them again would give 8 and ask the
    // recognisers twice about an unknown file.
    EXPECT_EQ(own->Count(), links);
}

} // namespace
