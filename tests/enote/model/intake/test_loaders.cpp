// The two name-keyed repositories and the three e-document loaders, with
// windows, the import, the export and the sheets stood in for.

#include "IntakeFixtures.h"

#include "enote/model/intake/uDocumentUI.Creator.h"
#include "FakeWorkbook.h"

using namespace intaketest;

namespace {

// ---------------------------------------------------------------- repositories

struct TNamedReaderFactory : public TInterfacedObject, public virtual IDocumentReaderFactory {
    // The repository tests compare factories by pointer, so this one never has to produce a
    // reader.
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentReader> Produce() override { return nullptr; }
};

// What it produces is decided by the test through Make; while Make is unset, Produce returns null.
struct TNamedViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_INTERFACED_OBJECT_METHODS
    std::function<IPtr<IDocumentWorkbookView>()> Make;
    IPtr<IDocumentWorkbookView> Produce(QWidget*) override { return Make ? Make() : nullptr; }
};

// The two repositories must behave alike, so the same steps run against both; the template
// parameters name the repository, a factory to fill it with and the interface it stores.
template <class TRepo, class TFactory, class IFactory>
void CheckRepository()
{
    IPtr<TRepo> repo(new TRepo);
    IPtr<IFactory> first(new TFactory), second(new TFactory), found;
    EXPECT_FALSE(repo->FactoryFind(QStringLiteral("ABC"), found));
    repo->FactoryRegister(QStringLiteral("ABC"), first);
    repo->FactoryRegister(QStringLiteral("abc"), second);  // replaces the first
    // The two registrations differ only in letter case and must share one entry, so each spelling
    // has to lead to the second factory. Setting found to the first factory before each search
    // proves that the search really wrote its result.
    for (const char* key : {"ABC", "abc", "aBc"}) {
        found = first;
        EXPECT_TRUE(repo->FactoryFind(QString::fromLatin1(key), found)) << key;
        EXPECT_EQ(found.get(), second.get()) << key;
    }
    // Removing an unknown name must pass quietly. The next line then removes the entry under yet
    // another spelling, "Abc".
    repo->FactoryUnregister(QStringLiteral("nieznany"));
    repo->FactoryUnregister(QStringLiteral("Abc"));
    // Starts from a non-null pointer, so the check for null below shows that an unsuccessful
    // search clears its output.
    found = first;
    EXPECT_FALSE(repo->FactoryFind(QStringLiteral("ABC"), found));
    EXPECT_FALSE(found);
    // A null factory is refused at registration, so the error appears there and not at a later
    // search.
    EXPECT_EQ(MessageOf([&] { repo->FactoryRegister(QStringLiteral("x"), nullptr); }),
              QStringLiteral("Argument \"AFactory\" must not be nil"));
}

TEST(Repositories, KeysIgnoreLetterCaseAndASecondRegistrationReplaces)
{
    CheckRepository<TDocumentReaderFactoriesRepo, TNamedReaderFactory, IDocumentReaderFactory>();
    CheckRepository<TDocumentWorkBookFactoriesRepo, TNamedViewFactory, IDocumentWorkBookViewFactory>();
    IPtr<TDocumentWorkBookFactoriesRepo> windows(new TDocumentWorkBookFactoriesRepo);
    // FactoryFind reports a miss by returning false, whereas FactoryGet throws and puts the
    // requested name in its message.
    EXPECT_EQ(MessageOf([&] { windows->FactoryGet(QStringLiteral("ltDocumentR27")); }),
              QStringLiteral("Nie znaleziono fabryki tworzącej formularz dla dokumentu: ltDocumentR27"));
}

// ---------------------------------------------------------------- workbook window

class Loaders : public ::testing::Test {
protected:
    // Runs before each test, but RegisterProgram does its work only the first time.
    void SetUp() override { RegisterProgram(); }
};

TEST_F(Loaders, AWorkbookOpensInTheWindowOfItsTypeOrFailsNamingFileAndType)
{
    IPtr<TDocumentWorkBookFactoriesRepo> windows(new TDocumentWorkBookFactoriesRepo);
    IPtr<TFakeWorkbook> window(new TFakeWorkbook);
    IPtr<TNamedViewFactory> factory(new TNamedViewFactory);
    // Hands out the one window the test holds, so its log and notes can be inspected after the
    // loader has finished.
    factory->Make = [&] { return IPtr<IDocumentWorkbookView>(window.get()); };
    IPtr<TELPDocumentLoaderSHT> loader(new TELPDocumentLoaderSHT(IPtr<IDocumentWorkBookFactoriesRepo>(windows.get())));
    // The list and the type are set before Execute. The type is the key used to find the window
    // factory, and it is repeated in the error message.
    loader->SetDocuments(std::make_shared<IDocumentList>());
    loader->SetDocumentType(QStringLiteral("ltELPDocCountry"));
    TMemoryStream stream(ReadFile(Fixture("edoc-country.sht")));
    // Nothing is registered in this repository yet, so the loader has to fail, naming both the
    // file and the type, before the window is touched.
    EXPECT_EQ(MessageOf([&] { loader->Execute(stream, QStringLiteral("/dane/listy.sht"), QString(), nullptr); }),
              QStringLiteral("Nie znaleziono fabryki tworzącej okno dla dokumentu: /dane/listy.sht (typ: ltELPDocCountry)"));
    EXPECT_TRUE(window->Log.isEmpty());

    // Registered in capitals while the loader holds "ltELPDocCountry", so the search has to ignore
    // letter case here too.
    windows->FactoryRegister(QStringLiteral("LTELPDOCCOUNTRY"), IPtr<IDocumentWorkBookViewFactory>(factory.get()));
    // The same stream is passed again without being rewound here, so the refused call must leave
    // it in a state from which the workbook can still be loaded.
    loader->Execute(stream, QStringLiteral("/dane/listy.sht"), QString(), nullptr);
    EXPECT_EQ(window->Log, QStringList({"Load /dane/listy.sht", "UpdateView 3"}));
    // The two notes of the file end up in the window's own list; the loader's document list stays
    // empty, as the next line checks.
    EXPECT_EQ(window->Notes.Count(), 2);
    EXPECT_TRUE(loader->GetDocuments()->isEmpty());
}

// The domestic import stood in for: one note whose consignor names the root.
class TFakeImport : public TInterfacedObject, public virtual IELPImportProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(const IPtr<XmlDom::IXMLDocument>& AXmlDoc, TELPDocumentData*& AData) override
    {
        // The note is created here and handed over through AData; this class keeps no pointer to
        // it.
        auto* note = new TELPCountryData;
        FillCountryNote(*note, 1);
        // Must follow the filling, which sets a consignor name of its own. Carrying the root's
        // name in the note lets the test see in the written workbook that the parsed file reached
        // the import.
        note->Consignor()->SetName(QString::fromUtf8(AXmlDoc->DocumentElement().name()));
        AData = note;
        return false;  // not consulted
    }
};

// Records what the workbook loader is given.
class TRecordingLoader : public TELPDocumentLoaderEditBase {
public:
    QString FileName, Filter;
    QByteArray Workbook;
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent*) override
    {
        FileName = AFileName;
        Filter = AFilterClassName;
        // Reads from the current position to the end, not from the start. The recorded bytes
        // therefore also show where the caller left the stream: one left at its end would give an
        // empty array.
        Workbook = AStream.ReadBytes(AStream.Size() - AStream.Position());
    }
};

TEST_F(Loaders, ACarrierNoteOpensAsAWorkbookOfOneImportedNoteUnderTheCarrierFileName)
{
    // The recording loader takes the place of the one that opens workbooks, so the test sees
    // exactly what the carrier loader passes on.
    IPtr<TRecordingLoader> workbook(new TRecordingLoader);
    IPtr<TELPDocumentLoaderELP> loader(new TELPDocumentLoaderELP(IPtr<IQDDocumentLoader>(workbook.get()),
                                                                 IPtr<IELPImportProcess>(new TFakeImport),
                                                                 QStringLiteral("ltELPDocCountry"), QStringLiteral("ELPDocCountry")));
    auto list = std::make_shared<IDocumentList>();
    loader->SetDocuments(list);
    // The name has to reach the workbook loader unchanged. The type set on the next line must not:
    // "ltELPCountry" goes in, and the workbook loader gets the "ltELPDocCountry" given to the
    // constructor.
    loader->SetDocumentName(QStringLiteral("E-list przewozowy krajowy"));
    loader->SetDocumentType(QStringLiteral("ltELPCountry"));
    TMemoryStream stream(ReadFile(Fixture("country-note.xml")));
    loader->Execute(stream, QStringLiteral("/dane/list.xml"), QStringLiteral("filtr"), nullptr);
    EXPECT_EQ(workbook->FileName, QStringLiteral("/dane/list.xml"));
    EXPECT_EQ(workbook->Filter, QStringLiteral("filtr"));
    EXPECT_EQ(workbook->GetDocumentType(), QStringLiteral("ltELPDocCountry"));
    EXPECT_EQ(workbook->GetDocumentName(), QStringLiteral("E-list przewozowy krajowy"));
    // Compares the shared pointers, so both loaders must work on the same list and not on equal
    // copies.
    EXPECT_EQ(workbook->GetDocuments(), list);
    // The text has to begin with the UTF-8 byte order mark and announce one note, so the stream
    // must be handed over at its start.
    EXPECT_TRUE(workbook->Workbook.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                                              "<Skoroszyt Ilosc=\"1\" Id=\"ELPDocCountry\">"));
    // The root name of the carrier file, placed in the consignor by the fake import, shows that
    // the imported note is the one written.
    EXPECT_TRUE(workbook->Workbook.contains("<Name>tns:shipment</Name>"));
}

// Exports a note as a root named after its consignor.
class TFakeExport : public TInterfacedObject, public virtual IELPExportProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Log;
    // Does nothing and logs nothing, so an export made through this overload would be missing from
    // the expected log.
    void Execute(const IPtr<XmlDom::IXMLDocument>&, TELPDocumentData*, TELPShipmentRegistrationMethod, bool) override {}
    void Execute(TStream& AStream, TELPDocumentData* AData, TELPShipmentRegistrationMethod AMethod, bool ACorrect) override
    {
        // A domestic note exported with method 0 and no correction is logged as "TELPCountryData 0
        // 0".
        Log << QStringLiteral("%1 %2 %3").arg(AData->ClassName()).arg(int(AMethod)).arg(ACorrect);
        // The log has already grown by one entry, so the roots are numbered from 1: the first call
        // writes n1 and the fourth n4.
        AStream.WriteBytes("<n" + QByteArray::number(Log.size()) + "/>");
    }
};

// Keeps just the name, the master flag and the link, which are the values the preview sets on its
// sheets. The remaining methods are inert.
class TFakeSheet : public TInterfacedObject, public virtual IDocument, public virtual ILinkedDocument {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Name;
    IPtr<IDocument> Master;
    bool IsMaster = false;
    IPtr<IHbDataSetContainer> GetDataContainer() override { return nullptr; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return nullptr; }
    bool GetDocumentMaster() override { return IsMaster; }
    QString GetDocumentName() override { return Name; }
    QString GetFileName() override { return QString(); }
    QString GetKind() override { return QString(); }
    QWidget* GetPreviewControl() override { return nullptr; }
    QString GetTitle() override { return QString(); }
    void SetDataContainer(const IPtr<IHbDataSetContainer>&) override {}
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>&) override {}
    void SetDocumentMaster(bool AValue) override { IsMaster = AValue; }
    void SetDocumentName(const QString& AValue) override { Name = AValue; }
    void SetFileName(const QString&) override {}
    void SetKind(const QString&) override {}
    void SetTemplateSymbol(const QString&) override {}
    void SetTitle(const QString&) override {}
    void AssignData(const IPtr<IDocument>&) override {}
    bool DocumentAttachmentsOwn() override { return true; }
    void ExportToFile(const QString&, const QString&, const QString&, QStringList&) override {}
    void ExportToPdfFile(const QString&) override {}
    void PrepareData() override {}
    void PrepareReport(bool, bool) override {}
    void Preview(bool) override {}
    void Print(bool, bool, int) override {}
    // Derived from the stored link, so it cannot disagree with Master.
    bool IsLinked() override { return bool(Master); }
    void SetLinkedDocument(const IPtr<IDocument>& ADocument) override { Master = ADocument; }
};

class TFakePreview : public TELPDocumentLoaderSHTPreview {
public:
    using TELPDocumentLoaderSHTPreview::TELPDocumentLoaderSHTPreview;
    QStringList Log;
    // Set by the test and independent of the number of notes, so linking can be tried with one
    // sheet and with several.
    int Sheets = 2;

protected:
    void SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc) override
    {
        Log << QStringLiteral("fill ") + QString::fromUtf8(AXmlDoc->DocumentElement().name());
    }
    void SheetsLoad(TStream& AStream, const QString& AFileName, TComponent*) override
    {
        Log << QStringLiteral("load %1 %2").arg(AFileName).arg(AStream.Size());
        // Adds the sheets to the list given through SetDocuments, where the loader finds them for
        // linking and the test for checking.
        for (int i = 0; i < Sheets; ++i)
            FDocuments->append(IPtr<IDocument>(new TFakeSheet));
    }
};

TEST_F(Loaders, APreviewFillsSheetsPerNoteLoadsThemOnceAndLinksThem)
{
    // Created outside the loop, so its log and its root numbers run on through both rounds.
    IPtr<TFakeExport> exporter(new TFakeExport);
    for (int sheets : {2, 1}) {
        IPtr<TFakePreview> loader(new TFakePreview(IPtr<IELPExportProcess>(exporter.get()), nullptr));
        loader->Sheets = sheets;
        auto list = std::make_shared<IDocumentList>();
        loader->SetDocuments(list);
        TMemoryStream stream(ReadFile(Fixture("edoc-country.sht")));
        loader->Execute(stream, QStringLiteral("a.sht"), QString(), nullptr);
        // Two notes give two fills, followed by a single load.
        EXPECT_EQ(loader->Log.size(), 3);
        // Only the start of the name is compared, because the number depends on the round: the
        // first fill is n1 in the first round and n3 in the second.
        EXPECT_TRUE(loader->Log[0].startsWith(QStringLiteral("fill n")));
        // Loading receives an empty stream, size 0, since the data has already been delivered by
        // the fills.
        EXPECT_EQ(loader->Log[2], QStringLiteral("load a.sht 0"));
        ASSERT_EQ(list->size(), sheets);
        auto* first = dynamic_cast<TFakeSheet*>(list->at(0).get());
        if (sheets == 1) {
            EXPECT_TRUE(first->Name.isEmpty());  // one document: no links
            continue;
        }
        auto* second = dynamic_cast<TFakeSheet*>(list->at(1).get());
        EXPECT_EQ(first->Name, QStringLiteral("List"));
        EXPECT_TRUE(first->IsMaster);
        EXPECT_EQ(second->Name, QStringLiteral("Załącznik do listu"));
        // The link must point to the very object that is first in the list, not to an equal one.
        EXPECT_EQ(second->Master.get(), list->at(0).get());
    }
    // Four entries: two notes in each of two rounds. The number of sheets does not affect how
    // often a note is exported.
    EXPECT_EQ(exporter->Log, QStringList({"TELPCountryData 0 0", "TELPCountryData 0 0", "TELPCountryData 0 0",
                                          "TELPCountryData 0 0"}));
}

} // namespace
