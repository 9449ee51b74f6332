// The e-document workbook: the bytes of a saved workbook, what a read gives
// back, and the errors of Load and of the reader.

#include "IntakeFixtures.h"

#include "documents/workbook/uXmlSheetCorrectorIntf.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace intaketest;

namespace {

// Gives the tests a round trip in memory: SaveNotes turns notes into workbook bytes, and Load
// reads such bytes back into a list.
class WorkbookStore : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgram(); }

    // The notes are passed as plain pointers and remain the caller's, which is why tests can hand
    // in notes that live on the stack.
    static QByteArray SaveNotes(const QList<TELPCountryData*>& notes, const QString& id = QStringLiteral("ELPDocCountry"))
    {
        QList<TObject*> items;
        for (TELPCountryData* n : notes)
            items << n;
        TMemoryStream stream;
        TELPDocumentsStorage::Save(items, stream, id);
        return stream.Data();
    }
    // Builds a new stream over the bytes, so each load starts at position 0. An error passes
    // through to the caller, usually into MessageOf.
    static void Load(TDocumentEditDataList& list, const QByteArray& bytes)
    {
        TMemoryStream stream(bytes);
        TELPDocumentsStorage::Load(list, stream);
    }
};

// Python's own XML parser: the workbook read by a reader that is not ours.
QString PythonSummary(const QByteArray& workbook)
{
    // The folder and the workbook in it are removed when the function returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.sht"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(workbook);
    // Closed before Python starts, so that the buffered bytes are on disk when the other process
    // opens the file.
    f.close();
    QProcess p;
    // The script prints three lines: the root with its attributes and the item types, the seal
    // types and first commodity's children in the second note, and whether ShipmentType is absent
    // from either note. It indexes d[1], so the workbook has to hold two notes.
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, xml.etree.ElementTree as E\n"
                 "r = E.parse(sys.argv[1]).getroot()\n"
                 "d = r.find('DocumentsData/Documents')\n"
                 "print(r.tag, list(r.attrib.items()), [(t.tag, t.get('type')) for t in d])\n"
                 "ws = d[1].find('Wagons')\n"
                 "print([[s.get('type') for s in w.find('Seals')] for w in ws], [c.tag for c in ws[0].find('Commodity')[0]])\n"
                 "print([d[i].find('ShipmentInfo/ShipmentType') is None for i in range(2)])\n"),
             file});
    p.waitForFinished(30000);
    // The error output is added to the text, so a Python failure appears in the comparison's
    // message instead of as an unexplained empty string.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST_F(WorkbookStore, TwoDomesticNotesAreWrittenAsTheGoldenFileGivesThem)
{
    TELPCountryData first, second;
    FillCountryNote(first, 0);
    FillCountryNote(second, 1);
    const QByteArray bytes = SaveNotes({&first, &second});
    // A byte comparison, so attribute order, element order and the choice of what is left out are
    // all part of the saved format.
    EXPECT_EQ(bytes, ReadFile(Fixture("edoc-country.sht")));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                                 "<Skoroszyt Ilosc=\"2\" Id=\"ELPDocCountry\"><DocumentsData><Documents>"
                                 "<TObject type=\"TELPCountryData\"><Attachments><TELPCountryAttachment>"));
    // The workbook is one line. In the summary checked next, None stands for a seal without a
    // "type" attribute, and [False, True] says that the first note has a ShipmentType element and
    // the second has none.
    EXPECT_FALSE(bytes.contains('\n'));
    // the second note's shipment type is the default: left out
    EXPECT_EQ(PythonSummary(bytes),
              QStringLiteral("Skoroszyt [('Ilosc', '2'), ('Id', 'ELPDocCountry')] [('TObject', 'TELPCountryData'), "
                             "('TObject', 'TELPCountryData')]\n"
                             "[[None, 'TELPCountrySeal'], [None]] ['DescriptionNHMRID', 'NHM', 'MassDeclareByConsignor', 'NHMName', "
                             "'RIDCode', 'RIDName', 'RID_Id', 'DescriptionNHMRID', 'MassDeclareByConsignor', 'NHM', "
                             "'NHMName', 'Packages', 'RIDCode', 'RIDName', 'RID_Id']\n"
                             "[False, True]"));
}

TEST_F(WorkbookStore, ReadingGivesTheNotesBackInOrderAndSavesTheSameBytes)
{
    TELPCountryData first, second, empty;
    FillCountryNote(first, 0);
    FillCountryNote(second, 1);
    // A note with nothing filled in goes last, to show that it survives the trip as an item of its
    // own.
    const QByteArray bytes = SaveNotes({&first, &second, &empty});
    TDocumentEditDataList list(true);
    Load(list, bytes);
    ASSERT_EQ(list.Count(), 3);
    auto* a = dynamic_cast<TELPCountryData*>(list[0]);
    auto* b = dynamic_cast<TELPCountryData*>(list[1]);
    auto* c = dynamic_cast<TELPCountryData*>(list[2]);
    // Stops the test here if an item is missing or of another class, before the pointers are used.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(CheckSumOf(*a), CheckSumOf(first));
    EXPECT_EQ(CheckSumOf(*b), CheckSumOf(second));
    EXPECT_EQ(CheckSumOf(*c), CheckSumOf(empty));
    // The element was left out of the file as the default, so this value comes from the note
    // itself; the one checked next was written and read.
    EXPECT_EQ(b->ShipmentInfo()->ShipmentType(), stWagon);
    EXPECT_EQ(a->ShipmentInfo()->ShipmentType(), stUTI);
    // The seal is still a TELPCountrySeal after reading, because the saved item names its class in
    // the "type" attribute.
    EXPECT_EQ(b->WagonsList()[0]->Seals()[1]->ClassName(), QStringLiteral("TELPCountrySeal"));
    EXPECT_EQ(c->WagonsList().Count(), 0);
    // Saving what was read has to give the same bytes, which also catches a difference that the
    // checksums don't cover.
    EXPECT_EQ(SaveNotes({a, b, c}), bytes);
    // a note without wagons has an empty Wagons element
    EXPECT_TRUE(SaveNotes({&empty}).contains("<Wagons/>"));
}

TEST_F(WorkbookStore, AnUnregisteredClassFailsNamingItAndLeavesTheListAsItWas)
{
    TELPCountryData note;
    // Note 1 is used because one of its seals is a TELPCountrySeal, the class about to be taken
    // out of the registry.
    FillCountryNote(note, 1);
    const QByteArray bytes = SaveNotes({&note});
    TDocumentEditDataList list(true);
    // An item already in the list makes a partial load visible: the count has to stay 1.
    list.Add(new TELPCountryData);
    IPtr<IDocumentsDataRegistry> classes = ServiceLocator::GetService<IDocumentsDataRegistry>();
    // The registry belongs to the whole program. MessageOf catches the error, so the class is put
    // back on the line after the load and before the checks; otherwise later tests couldn't read
    // such seals.
    classes->Remove(TELPCountrySeal::StaticClass());
    const QString message = MessageOf([&] { Load(list, bytes); });
    classes->Add(TELPCountrySeal::StaticClass());
    EXPECT_TRUE(message.contains(QStringLiteral("TELPCountrySeal"))) << message.toStdString();
    EXPECT_EQ(list.Count(), 1);
    // a class that names no model class at all
    QByteArray other = bytes;
    // Changes the type of the document item itself, so here the failure comes at the note and not
    // at a part deep inside it.
    other.replace("type=\"TELPCountryData\"", "type=\"TQDServer\"");
    EXPECT_TRUE(MessageOf([&] { Load(list, other); }).contains(QStringLiteral("TQDServer")));
    EXPECT_EQ(list.Count(), 1);
}

// A received file whose list holds an object that is no document (no
// "type", or a registered part of a note) is refused with the reader's error,
// which asks the caller for the file's name; nothing the read made is kept.
TEST_F(WorkbookStore, AnItemThatIsNoDocumentRefusesTheFileAndKeepsNothing)
{
    TELPCountryData note;
    FillCountryNote(note, 1);
    QByteArray noteItem = SaveNotes({&note});
    // Cuts the saved workbook down to the bare item: from the first "<TObject" up to the last
    // "</Documents>", without the elements around it. The cases can then place it before or after
    // a bad item.
    noteItem = noteItem.mid(noteItem.indexOf("<TObject"));
    noteItem.truncate(noteItem.lastIndexOf("</Documents>"));
    const struct {
        const char* what;
        QByteArray items;
        const char* className;
    } cases[] = {
        {"an item without type", "<TObject/>", "TObject"},
        {"a note, then an item without type", noteItem + "<TObject/>", "TObject"},
        {"an item without type, then a note", "<TObject/>" + noteItem, "TObject"},
        {"a part of a note", "<TObject type=\"TELPCountrySeal\"/>", "TELPCountrySeal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentEditDataList list(true);
        list.Add(new TELPCountryData);
        try {
            Load(list, "<Skoroszyt Ilosc=\"1\" Id=\"ELPDocCountry\"><DocumentsData><Documents>" + c.items +
                           "</Documents></DocumentsData></Skoroszyt>");
            ADD_FAILURE() << "loaded";
        } catch (EFileRecognizerError& e) {
            // The error is caught by a non-const reference because this call changes it: it puts
            // the file name into the message compared next.
            e.FillFileName(QStringLiteral("/home/ala/Pobrane/list.sht"));
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można odczytać pliku /home/ala/Pobrane/list.sht: skoroszyt "
                                                  "zawiera obiekt, który nie jest dokumentem: ") +
                                       QLatin1String(c.className));
        }
        // In the second case a sound note is read before the bad item. The count of 1 shows that
        // it was dropped too.
        EXPECT_EQ(list.Count(), 1);
    }
}

TEST_F(WorkbookStore, AReadTakesTheFirstOfTwoElementsAndKeepsWhatTheFileLeavesOut)
{
    // The workbook claims 9 notes and holds one, has unknown elements on two levels, and repeats
    // AgreementNumber and Amount, the latter with Signs in between.
    const QByteArray bytes =
        "<Skoroszyt Ilosc=\"9\" Id=\"ELPDocCountry\"><Inne/><DocumentsData><Documents><TObject type=\"TELPCountryData\">"
        "<Paying type=\"TELPCountryPaying\"><AgreementNumber>A</AgreementNumber><AgreementNumber>B</AgreementNumber>"
        "<Nieznany>x</Nieznany></Paying>"
        "<Wagons><TELPCountryWagon><Seals><TELPCountryWagonSeal><Amount>3</Amount><Signs>S</Signs><Amount>7</Amount>"
        "</TELPCountryWagonSeal></Seals><Number>315145678900</Number></TELPCountryWagon></Wagons>"
        "</TObject></Documents></DocumentsData></Skoroszyt>";
    TDocumentEditDataList list(true);
    Load(list, bytes);
    // One note is read: the count comes from the items present, not from the Ilosc attribute, and
    // the unknown elements are passed over.
    ASSERT_EQ(list.Count(), 1);
    auto* note = dynamic_cast<TELPCountryData*>(list[0]);
    EXPECT_EQ(note->Paying()->AgreementNumber(), QStringLiteral("A"));
    EXPECT_EQ(note->Paying()->Code(), 11);  // not in the file: the note's own value
    EXPECT_EQ(note->Consignor()->CountryCode(), QStringLiteral("PL"));
    ASSERT_EQ(note->WagonsList().Count(), 1);
    // The first Amount wins although the second doesn't follow it directly.
    EXPECT_EQ(note->WagonsList()[0]->Seals()[0]->Amount(), 3);
}

class TMarkingCorrector : public TInterfacedObject, public virtual IGlobalXMLSheetCorrector {
    HB_CLASS(TMarkingCorrector, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // stays registered in the program's container: on only in its own test
    static inline bool Active = false;
    void Correct(const QString& ADocId, pugi::xml_node ASheetNode) override
    {
        // With Active off the corrector changes nothing, which matters because the container keeps
        // it for the tests that run later.
        if (!Active || ADocId != QLatin1String("ELPDocCountry"))
            return;
        // In pugixml a missing child gives an empty handle, and setting text through one does
        // nothing, so a sheet without this path is left alone.
        ASheetNode.child("Documents").child("TObject").child("Paying").child("AgreementNumber").text().set("poprawione");
    }
    bool HasCorrector(const QString& ADocId) const override { return ADocId == QLatin1String("ELPDocCountry"); }
};

TEST_F(WorkbookStore, TheCorrectorOfTheWorkbookIdRunsFirst)
{
    TELPCountryData note;
    FillCountryNote(note, 1);
    IPtr<TMarkingCorrector> corrector(new TMarkingCorrector);
    TELPDocumentDeserializationReader reader;
    // the reader fetches its corrector on first use and keeps it
    GlobalContainer().RegisterInstance<IGlobalXMLSheetCorrector>(IPtr<IGlobalXMLSheetCorrector>(corrector.get()));
    TMarkingCorrector::Active = true;
    // The same note is saved under two ids. The first one has a corrector and gets the changed
    // number; the second has to keep UM-2026/1, even though the one reader has already fetched its
    // corrector.
    for (const char* id : {"ELPDocCountry", "ELPDocCIM"}) {
        TDocumentEditDataList list(true);
        TMemoryStream stream(SaveNotes({&note}, QString::fromLatin1(id)));
        reader.Read(list, stream);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(dynamic_cast<TELPCountryData*>(list[0])->Paying()->AgreementNumber(),
                  qstrcmp(id, "ELPDocCountry") == 0 ? QStringLiteral("poprawione") : QStringLiteral("UM-2026/1"));
    }
    TMarkingCorrector::Active = false;
}

TEST_F(WorkbookStore, LoadErrorsAndWorkbooksWithoutNotes)
{
    TDocumentEditDataList list(true);
    // MessageOf gives the text of the error raised, or an empty string when there was none, as the
    // workbook without DocumentsData shows below.
    EXPECT_EQ(MessageOf([&] { Load(list, "Zażółć"); }), QStringLiteral("Nie udało się rozpoznać pliku."));
    // a domestic carrier note is known, but no reader is registered for it here
    EXPECT_EQ(MessageOf([&] { Load(list, ReadFile(Fixture("country-note.xml"))); }),
              QStringLiteral("Nie znaleziono interfejsu obsługującego odczyt danych."));
    EXPECT_EQ(MessageOf([&] { Load(list, "<Skoroszyt Ilosc=\"1\" Id=\"ELPDocCountry\"><Dokumenty/></Skoroszyt>"); }), QString());
    EXPECT_EQ(list.Count(), 0);

    // LoadFirstToDoc: no note leaves the document as it was, else the first note is copied in
    TELPCountryData target;
    // A marker value: if it's still there after the load, the document wasn't touched.
    target.Paying()->SetAgreementNumber("bez zmian");
    TMemoryStream none(QByteArray("<Skoroszyt Ilosc=\"0\" Id=\"ELPDocCountry\"><DocumentsData><Documents/></DocumentsData></Skoroszyt>"));
    TELPDocumentsStorage::LoadFirstToDoc(&target, none);
    EXPECT_EQ(target.Paying()->AgreementNumber(), QStringLiteral("bez zmian"));
    TELPCountryData first, second;
    FillCountryNote(first, 0);
    FillCountryNote(second, 1);
    TMemoryStream two(SaveNotes({&first, &second}));
    TELPDocumentsStorage::LoadFirstToDoc(&target, two);
    // The target is compared with a note filled by Assign, not with "first" itself, so the test
    // asks for what Assign copies and no more.
    TELPCountryData assigned;
    assigned.Assign(&first);
    EXPECT_EQ(CheckSumOf(target), CheckSumOf(assigned));
    // The number ends in 0, so the first note was taken; the second one's is UM-2026/1.
    EXPECT_EQ(target.Paying()->AgreementNumber(), QStringLiteral("UM-2026/0"));
}

} // namespace

TEST_F(WorkbookStore, TheEditorsReachTheStoreThroughTheirInterface)
{
    // Resolved from the container, so this covers the registration as well as the calls that pass
    // through the interface.
    IPtr<IELPDocumentsStorage> store = GlobalContainer().Resolve<IELPDocumentsStorage>();
    ASSERT_TRUE(store);
    TDocumentEditDataList notes(true);
    for (int i = 0; i < 2; ++i) {
        auto* n = new TELPCountryData;
        FillCountryNote(*n, i);
        notes.Add(n);
    }
    TMemoryStream saved;
    store->Save(notes, saved, QStringLiteral("ELPDocCountry"));
    // The same golden file as for a direct save: going through the interface changes nothing in
    // the bytes.
    EXPECT_EQ(saved.Data(), ReadFile(Fixture("edoc-country.sht")));
    TMemoryStream one;
    // Writes a workbook with the second note alone; loading it below brings the count from 2 to 3.
    store->SaveDoc(notes.Items(1), one, QStringLiteral("ELPDocCountry"));
    TDocumentEditDataList read(true);
    TMemoryStream in(saved.Data());
    store->Load(read, in);
    EXPECT_EQ(read.Count(), 2);
    TMemoryStream in1(one.Data());
    store->Load(read, in1);
    EXPECT_EQ(read.Count(), 3) << "a load appends";
}
