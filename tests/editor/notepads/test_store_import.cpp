// Where a form window's documents come from and go to (files or the notepad
// of its kind, a kind's own notepad loader and saver), and the import of an
// older notepad kept as a data file and an index of names.
#include "editor/model/LayoutBuilder.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvDocSzablonyImport.h"
#include "platform/di/Container.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Documents one per line of the data file, field 1 the line.
class TLineLoader : public TDocumentDataOperation, public virtual IRvDocumentFormatLoader {
public:
    RV_INTERFACED_PERSISTENT_METHODS
    void LoadFromStream(TStream& AStream) override
    {
        // The buffer gets the size of the whole stream first, so one Read fills it and the lines
        // are cut from memory.
        QByteArray all(qsizetype(AStream.Size()), '\0');
        AStream.Read(all.data(), all.size());
        // A closing line break leaves an empty last piece: "pierwszy\ndrugi\ntrzeci\n" splits into
        // four pieces, and skipping the empty one gives three documents.
        for (const QByteArray& line : all.split('\n'))
            if (!line.isEmpty()) {
                // The list itself makes the document, so it has the list's layout; Add then hands
                // the ownership back to the list.
                std::unique_ptr<TRvDokDane> d = DocumentData()->DocumentCreate(true);
                d->SetStr(1, QString::fromLatin1(line));
                DocumentData()->Add(std::move(d));
            }
    }
};

class TLineLoaderFactory : public TInterfacedObject, public virtual IRvDocumentFormatLoaderFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvDocumentFormatLoader> Produce(const QString& ADocumentId) override
    {
        // Kept so that a test can check which kind the import asked a loader for.
        Asked = ADocumentId;
        return IPtr<IRvDocumentFormatLoader>(new TLineLoader());
    }
    QString Asked;
};

// A load or save process that only says who it is.
class TNamedProcess : public TDocumentFileOperation,
                      public virtual IDocumentLoadProcess,
                      public virtual IDocumentSaveProcess {
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TNamedProcess(const QString& AName) : Name(AName) {}
    void Load() override {}
    void Execute() override {}
    QString GetFileName() override { return FileName(); }
    void SetFileName(const QString& AValue) override { TDocumentFileOperation::SetFileName(AValue); }
    QString Name;
};

// Gives an empty text for null and for a process of another class, so a wrong process shows as a
// failed comparison and not as a crash.
QString NameOf(IInterface* p) { return dynamic_cast<TNamedProcess*>(p) ? dynamic_cast<TNamedProcess*>(p)->Name : QString(); }

// Puts a named process into the global container under the service id. The lambda holds its own
// copy of the name because it runs later, at each resolve, when the argument is gone.
void Register(const QString& name, const QString& serviceId, bool load)
{
    if (load)
        GlobalContainer().RegisterFactory<IDocumentLoadProcess>(
            [name] { return IPtr<IDocumentLoadProcess>(new TNamedProcess(name)); }, serviceId);
    else
        GlobalContainer().RegisterFactory<IDocumentSaveProcess>(
            [name] { return IPtr<IDocumentSaveProcess>(new TNamedProcess(name)); }, serviceId);
}

}  // namespace

TEST(NotepadStoreFactories, AKindWithItsOwnNotepadLoaderOrSaverGetsItAndEveryOtherTheDatabaseOnes)
{
    RegisterRvDocStoreTypes();
    Register(QStringLiteral("czytnik notatnika"), IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES, true);
    Register(QStringLiteral("zapis notatnika"), QString(), false);
    Register(QStringLiteral("czytnik SMGS"), RvSzablonyOdczytProcesName(QStringLiteral("SMGS")), true);
    Register(QStringLiteral("zapis SMGS"), RvSzablonyZapisProcesName(QStringLiteral("SMGS")), false);
    Register(QStringLiteral("zapis pliku"), IID_RV_DOKUMENTY_ZAPIS_PROCES, false);
    // LP has no process registered under its own name, so it must fall back to the common notepad
    // pair; SMGS has both and must get them.
    const struct {
        const char* kind;
        const char* loader;
        const char* saver;
    } cases[] = {
        {"LP", "czytnik notatnika", "zapis notatnika"},
        {"SMGS", "czytnik SMGS", "zapis SMGS"},
    };
    for (const auto& c : cases) {
        IPtr<IDocumentStoreOperationFactory> db(new TRvDocumentDbStoreOperationFactory(QString::fromLatin1(c.kind)));
        EXPECT_EQ(NameOf(db->PrepareLoader(nullptr).get()), QString::fromUtf8(c.loader)) << c.kind;
        EXPECT_EQ(NameOf(db->PrepareSaver().get()), QString::fromUtf8(c.saver)) << c.kind;
    }
    // The file factory is made for SMGS on purpose: that kind's own notepad saver must not be
    // taken when the document goes to a file.
    IPtr<IDocumentStoreOperationFactory> files(new TRvDocumentFileOperationFactory(QStringLiteral("SMGS")));
    EXPECT_EQ(NameOf(files->PrepareSaver().get()), QStringLiteral("zapis pliku"));
    TMemoryStream stream(QByteArray("a\nb\n"));
    // The info holds a plain pointer to the stream, so the stream is declared first and outlives
    // it.
    TDocumentRecognizeInfo info(QStringLiteral("LP"), &stream, false, IPtr<IRvDocumentFormatLoader>(new TLineLoader()), true);
    IPtr<IDocumentLoadProcess> reader = files->PrepareLoader(&info);
    // Only the class of the reader is checked; the stream is not loaded here.
    EXPECT_NE(dynamic_cast<TDocumentFromStreamReader*>(reader.get()), nullptr);
}

class NotepadImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list takes the layout as a plain pointer, hence release(): the unique_ptr must not
        // delete it as well.
        List.SetStructInfo(BuildLayout({{1, 10, 1, "A"}}).release());
        List.SetDocumentId(QStringLiteral("LP"));
        // Three lines make three documents, the count that the tests below set their numbers of
        // names against. The index is left to each test, so that one of them can go without it.
        Write(QStringLiteral("n.dat"), "pierwszy\ndrugi\ntrzeci\n");
        // The IPtr made here takes over the counting of the factory. The plain Factory pointer
        // serves just to read Asked and must not be deleted by the fixture.
        Import = IPtr<TRvDokumentSzablonyImport>(new TRvDokumentSzablonyImport(IPtr<IRvDocumentFormatLoaderFactory>(Factory)));
        Import->SetFileName(Dir.filePath(QStringLiteral("n.dat")));
        Import->SetIndexFileName(Dir.filePath(QStringLiteral("n.idx")));
    }
    void Write(const QString& name, const QByteArray& data)
    {
        // The file is flushed and closed when f goes out of scope, so the import finds the data
        // complete.
        QFile f(Dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // An index of version 2 (32-byte records) with the names.
    void WriteIndex(const QList<QByteArray>& names)
    {
        // The length is given because the text holds a NUL: without it the array would end after
        // the first byte.
        QByteArray d("\x02\x00", 2);
        for (const QByteArray& n : names) {
            // Byte 8 of a record holds the length of the name and the name follows from byte 9:
            // "Nowak" puts 5 into byte 8 and its letters into bytes 9 to 13.
            QByteArray r(32, '\0');
            r[8] = char(n.size());
            // The replaced part is as long as the name, so the record stays at 32 bytes. This
            // holds for names of up to 23 bytes (32 - 9); keep test names within that.
            r.replace(9, n.size(), n);
            d += r.left(32);
        }
        Write(QStringLiteral("n.idx"), d);
    }
    // Members are destroyed from the last to the first: Import goes before List, whose address it
    // was given, and the folder goes last.
    QTemporaryDir Dir;
    TDocumentsListTemplates List;
    TLineLoaderFactory* Factory = new TLineLoaderFactory();
    IPtr<TRvDokumentSzablonyImport> Import;
};

TEST_F(NotepadImport, NamesGoToTheEntriesInOrderAndEntriesPastTheNamesKeepNone)
{
    WriteIndex({"Kowalski", "Nowak"});
    Import->SetDocumentData(&List);
    Import->Load();
    // The kind comes from the list's document id, set in SetUp; the import is not told it
    // separately.
    EXPECT_EQ(Factory->Asked, QStringLiteral("LP"));
    ASSERT_EQ(List.GetCount(), 3);
    EXPECT_EQ(List.GetNames(0), QStringLiteral("Kowalski"));
    EXPECT_EQ(List.GetItems(0)->GetStr(1).trimmed(), QStringLiteral("pierwszy"));
    EXPECT_EQ(List.GetNames(1), QStringLiteral("Nowak"));
    EXPECT_EQ(List.GetNames(2), QString());
    // Two names for three documents leave index 2 blank, and that is where the list reports its
    // first unusable entry.
    EXPECT_EQ(List.FirstInvalidIndex(), 2);
}

TEST_F(NotepadImport, NamesBeyondTheDocumentsAreIgnored)
{
    WriteIndex({"a", "b", "c", "d", "e"});
    Import->SetDocumentData(&List);
    Import->Load();
    ASSERT_EQ(List.GetCount(), 3);
    EXPECT_EQ(List.GetNames(2), QStringLiteral("c"));
    EXPECT_EQ(List.FirstInvalidIndex(), -1);
}

TEST_F(NotepadImport, AMissingIndexFailsAfterTheDocumentsWereRead)
{
    // No index was written here. The documents are read before the index is opened, so the failure
    // leaves the three of them in the list without names; the import does not take them back.
    Import->SetDocumentData(&List);
    EXPECT_ANY_THROW(Import->Load());
    EXPECT_EQ(List.GetCount(), 3);
    EXPECT_EQ(List.GetNames(0), QString());
}

TEST_F(NotepadImport, AMissingDataFileFailsAndOnlyANotepadListIsAccepted)
{
    // The index is present, so the failure can come only from the data file, and no entry may have
    // been added by then.
    WriteIndex({"a"});
    Import->SetFileName(Dir.filePath(QStringLiteral("brak.dat")));
    Import->SetDocumentData(&List);
    EXPECT_ANY_THROW(Import->Load());
    EXPECT_EQ(List.GetCount(), 0);
    TDocumentsList plain;
    // The class of the list is checked when it is set, before any loading. A try block is used
    // because the text of the message is checked too.
    try {
        Import->SetDocumentData(&plain);
        FAIL() << "a plain documents list was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListTemplates"));
    }
    Import->SetDocumentData(nullptr);
}
