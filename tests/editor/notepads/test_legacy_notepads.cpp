// Older notepads kept as DBF files: the listing of a folder's notepads, the
// conversion of the list (each notepad's own conversion, its files moved,
// a result per notepad), the conversion of a notepad of sections into the
// notepad database, and the wizard driven in a terminal.
#include "NotepadDbEnv.h"

#include "editor/model/LayoutBuilder.h"
#include "editor/model/uRvDokDane.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvDocSzablonyImport.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "textui/TmuxSession.h"

#include <QDir>
#include <QProcess>
#include <functional>
#include <map>

namespace {

namespace P = RvSzablonyListaPola;

// The column definitions come before the first Insert, so an empty row list still leaves a DBF
// with two columns and no records; the listing shows such a file with a count of 0. The stream is
// local and is gone before the caller opens the file.
void WriteDbf(const QString& path, const QList<QPair<QByteArray, QByteArray>>& rows)
{
    TDbfStream dbf(path, TDbfStream::CreateMode, szLatin2, lgPolish, lgGerman, false);
    dbf.WriteDefRec("SYMBOL", 'C', 20);
    dbf.WriteDefRec("NADAWCA", 'C', 40);
    for (const auto& r : rows) {
        dbf.Insert();
        dbf.FieldByName(QStringLiteral("SYMBOL"))->SetAsString(r.first);
        dbf.FieldByName(QStringLiteral("NADAWCA"))->SetAsString(r.second);
        dbf.Post();
    }
}

// The parent folder has to exist, as QFile does not create it. A failed ASSERT_TRUE leaves just
// this helper: the test is marked as failed, but the caller carries on.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Named processes over the caller's data; a process may be a failure.
class TFakeRepository : public TInterfacedObject, public virtual IProcesyRepozytorium {
public:
    HB_INTERFACED_OBJECT_METHODS
    std::map<QString, std::function<void(const IPtr<IInterface>&)>> Procesy;
    QStringList Run;
    void Execute(const QString& AName, const IPtr<IInterface>& ACustomData, bool ARequired) override
    {
        // Noted before the lookup, so a name with no process shows in Run too, as "Konwertuj CMR"
        // does below.
        Run << AName;
        auto it = Procesy.find(AName);
        if (it == Procesy.end()) {
            // A missing process is an error just when the caller requires it; otherwise the call
            // does nothing. The conversion of the list puts this message into the notepad's result
            // after "Błąd: ".
            if (ARequired)
                throw Exception(QStringLiteral("Nie znaleziono procesu o nazwie: ") + AName);
            return;
        }
        it->second(ACustomData);
    }
};

// Lista is the table the processes share: the listing fills it, the conversions read their
// notepads from it and the results land in it. Data carries Lista and the fake repository to each
// process as its custom data, so SetCustomData has to come before Execute.
class LegacyNotepads : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRvAppSzablonyKonwersjaTypes();
        // The field definitions have to be in place before CreateDataSet, which builds the table
        // from them.
        RvSzablonyListaDefinicja(Lista.FieldDefs());
        Lista.CreateDataSet();
        QDir().mkpath(Folder());
        Repo = IPtr<TFakeRepository>(new TFakeRepository);
        Data = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
        // The wrapper gets a pointer to Lista, not a table of its own, so what a process writes is
        // seen by Column at once. The inner cast picks which interface's IInterface base goes into
        // the container.
        Data->Add(IPtr<IInterface>(
            static_cast<IInterface*>(static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(&Lista)))));
        Data->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProcesyRepozytorium*>(Repo.get()))));
    }
    QString Folder() const { return Dir.filePath(QStringLiteral("Notatniki")); }
    QString InFolder(const QString& name) const { return QDir(Folder()).filePath(name); }
    IPtr<IInterface> Custom() const { return IPtr<IInterface>(static_cast<IInterface*>(Data.get())); }
    // Describes a notepad without looking at the disk. File names are relative to the folder that
    // List sets later, so a test can name files that do not exist.
    void Add(TRvProcesSzablonyOdczytListy& p, const QString& id, const QString& nazwa, const QString& plik,
             const QString& indeks = QString())
    {
        TRvSzablonInfoItem* it = p.SzablonyInfo()->Add();
        it->SzablonId = id;
        it->Nazwa = nazwa;
        it->NazwaPliku = plik;
        it->NazwaPlikuIndeks = indeks;
    }
    // Runs the listing over everything added so far; notepads added afterwards need another run to
    // reach Lista.
    void List(TRvProcesSzablonyOdczytListy& p)
    {
        p.SetFolder(Folder());
        p.SetCustomData(Custom());
        p.Execute();
    }
    // Walks the whole table and leaves the cursor at the end, so a test that needs a certain
    // record has to call First or Last afterwards. Numbers come back as text, such as "-1".
    QStringList Column(const QString& field)
    {
        QStringList r;
        for (Lista.First(); !Lista.Eof(); Lista.Next())
            r << Lista.FieldByName(field)->AsString();
        return r;
    }
    QTemporaryDir Dir;
    // Declared before Data and so destroyed after it, members going in reverse order: the wrapper
    // in the container does not outlive the table it points at.
    TMemTable Lista;
    IPtr<TFakeRepository> Repo;
    IPtr<IHbInterfaceContainer> Data;
};

}  // namespace

// Six notepads are added and four are listed: "Brak pliku" drops out for its data file and "Brak
// indeksu" for its index.
TEST_F(LegacyNotepads, TheListingKeepsNotepadsWhoseFilesExistAndMarksAnUnreadableDataFile)
{
    WriteDbf(InFolder(QStringLiteral("a.dbf")), {{"X", "x"}, {"Y", "y"}});
    WriteDbf(InFolder(QStringLiteral("b.dbf")), {{"X", "x"}});
    WriteFile(InFolder(QStringLiteral("b.idx")), QByteArray(2, '\0'));
    WriteDbf(InFolder(QStringLiteral("c.dbf")), {});
    // The file exists, but two bytes are too short for a DBF header. The notepad stays in the list
    // with the count -1 instead of vanishing like one whose file is missing.
    WriteFile(InFolder(QStringLiteral("zly.dbf")), "xx");
    WriteDbf(InFolder(QStringLiteral("bez.dbf")), {});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("A"), QStringLiteral("a.dbf"));
    Add(p, QStringLiteral("LP"), QStringLiteral("Brak pliku"), QStringLiteral("brak.dbf"));
    Add(p, QStringLiteral("LP"), QStringLiteral("B"), QStringLiteral("b.dbf"), QStringLiteral("b.idx"));
    // the index named is missing: not listed
    Add(p, QStringLiteral("LP"), QStringLiteral("Brak indeksu"), QStringLiteral("bez.dbf"), QStringLiteral("bez.idx"));
    // right after one with an index: its own stays empty
    Add(p, QStringLiteral("CMR"), QStringLiteral("C"), QStringLiteral("c.dbf"));
    Add(p, QStringLiteral("LP"), QStringLiteral("Zły"), QStringLiteral("zly.dbf"));
    List(p);
    EXPECT_EQ(Column(P::Nazwa), (QStringList{"A", "B", "C", "Zły"}));
    // The list holds full paths, though the notepads were added with bare file names.
    EXPECT_EQ(Column(P::NazwaPliku), (QStringList{InFolder("a.dbf"), InFolder("b.dbf"), InFolder("c.dbf"), InFolder("zly.dbf")}));
    // A notepad without an index keeps an empty text here; joining the folder to an empty name
    // would have given the folder's own path.
    EXPECT_EQ(Column(P::NazwaPlikuIndeks), (QStringList{"", InFolder("b.idx"), "", ""}));
    // An empty file counts 0 and an unreadable one -1, so the two can be told apart.
    EXPECT_EQ(Column(P::IloscPozycji), (QStringList{"2", "1", "0", "-1"}));
    EXPECT_EQ(Column(P::SzablonId), (QStringList{"LP", "LP", "CMR", "LP"}));
    EXPECT_EQ(RvSzablonIloscPozycjiText(-1), QStringLiteral("Błąd odczytu"));
    // a copy of the process lists the same notepads
    TRvProcesSzablonyOdczytListy copy;
    copy.Assign(&p);
    // The copy has all six descriptions, including the two that were not listed: Assign takes what
    // was added, not what the listing found. Item 2 is "B", and its index is still the bare name,
    // so the listing did not write full paths back.
    ASSERT_EQ(copy.SzablonyInfo()->Count(), 6);
    EXPECT_EQ(copy.SzablonyInfo()->GetItems(2)->NazwaPlikuIndeks, QStringLiteral("b.idx"));
    EXPECT_EQ(copy.Folder(), Folder());
    EXPECT_EQ(RvSzablonIloscPozycjiText(7), QStringLiteral("7"));
    // the list's display hook shows the read error; editing sees the number
    THbFieldGetTextSzablonIloscPozycji hook;
    // The last record is "Zły", the one with the count -1.
    Lista.Last();
    QString text;
    // The last argument asks for the text to display; with false the hook gives the stored number,
    // so an editor does not get the error words as a value.
    hook.GetText(Lista.FieldByName(P::IloscPozycji), text, true);
    EXPECT_EQ(text, QStringLiteral("Błąd odczytu"));
    hook.GetText(Lista.FieldByName(P::IloscPozycji), text, false);
    EXPECT_EQ(text, QStringLiteral("-1"));
}

// Three notepads take three routes: a process named after the id, a process of the notepad's own,
// and one that is not there.
TEST_F(LegacyNotepads, EachNotepadIsConvertedAndMovedAndAFailureStaysWithItsNotepad)
{
    WriteDbf(InFolder(QStringLiteral("a.dbf")), {{"X", "x"}});
    WriteDbf(InFolder(QStringLiteral("b.dbf")), {{"X", "x"}});
    WriteFile(InFolder(QStringLiteral("b.idx")), QByteArray(2, '\0'));
    WriteDbf(InFolder(QStringLiteral("c.dbf")), {});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("A"), QStringLiteral("a.dbf"));
    Add(p, QStringLiteral("LP"), QStringLiteral("B"), QStringLiteral("b.dbf"), QStringLiteral("b.idx"));
    Add(p, QStringLiteral("CMR"), QStringLiteral("C"), QStringLiteral("c.dbf"));
    // A process named on the notepad wins over the one built from its id: B has the id LP, yet
    // runs "Własny" and not "Konwertuj LP". It is set before List because the conversion never
    // sees p, just the record in Lista.
    p.SzablonyInfo()->GetItems(1)->ProcesKonwersji = QStringLiteral("Własny");
    List(p);
    // An empty process counts as a success, since a conversion fails by throwing.
    Repo->Procesy[QStringLiteral("Konwertuj LP")] = [](const IPtr<IInterface>&) {};
    Repo->Procesy[QStringLiteral("Własny")] = [](const IPtr<IInterface>&) {};
    // "Konwertuj CMR" is missing: that notepad alone fails
    const QString converted = Dir.filePath(QStringLiteral("Skonwertowane/nowe"));
    TRvProcesSzablonyKonwertuj k;
    // Neither "Skonwertowane" nor "nowe" exists yet; the conversion has to make both levels.
    k.SetConvertedFilesFolder(converted);
    k.SetCustomData(Custom());
    k.Execute();
    // The processes run in the order of the list, and the third name is there although its lookup
    // threw.
    EXPECT_EQ(Repo->Run, (QStringList{"Konwertuj LP", "Własny", "Konwertuj CMR"}));
    // The exception of the third notepad ends as text in its own record and does not come out of
    // Execute.
    EXPECT_EQ(Column(P::Wynik),
              (QStringList{"Ok", "Ok", "Błąd: Nie znaleziono procesu o nazwie: Konwertuj CMR"}));
    // The files are moved for the notepads that succeeded, b.idx along with b.dbf. The failed
    // notepad keeps c.dbf in the old folder, so it can be converted again.
    EXPECT_EQ(QDir(converted).entryList(QDir::Files, QDir::Name), (QStringList{"a.dbf", "b.dbf", "b.idx"}));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"c.dbf"});
}

TEST_F(LegacyNotepads, AConvertedFilesFolderThatCannotBeMadeStopsTheConversion)
{
    WriteDbf(InFolder(QStringLiteral("a.dbf")), {});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("A"), QStringLiteral("a.dbf"));
    List(p);
    // "plik" is an ordinary file, so a folder "plik/pod" below it cannot be made.
    WriteFile(Dir.filePath(QStringLiteral("plik")), "x");
    TRvProcesSzablonyKonwertuj k;
    k.SetConvertedFilesFolder(Dir.filePath(QStringLiteral("plik/pod")));
    k.SetCustomData(Custom());
    try {
        k.Execute();
        // FAIL() records the failure and returns from the test without throwing, so the handler
        // below does not swallow it.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas tworzenia folderu: ") + Dir.filePath("plik/pod"));
    }
    // The folder is made before the first process runs: after the error no process was called and
    // a.dbf has not moved.
    EXPECT_TRUE(Repo->Run.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(InFolder(QStringLiteral("a.dbf"))));
}

namespace {

// The factory registered in the global container captures nothing and reads this pointer at each
// call, so it hands out the instance of the running test. Dane in the fixture is the owner; this
// is a plain pointer.
IDane* gDane = nullptr;

// The notepad list of a kind with a two-field layout.
class TTestStructFactory : public TInterfacedObject, public virtual IRvDocumentStructFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    std::unique_ptr<TAbstractDocumentsList> CreateStruct(const QString& ADocumentId) override
    {
        auto l = std::make_unique<TDocumentsListTemplates>();
        // release() passes the layout on to the list, so nothing here deletes it. Field 1 is
        // NADAWCA, the one Stored() reads back, and field 2 is KOD.
        l->SetStructInfo(BuildLayout({{1, 40, 1, "NADAWCA"}, {2, 20, 1, "KOD"}}).release());
        l->SetDocumentId(ADocumentId);
        return l;
    }
};

// Adds a notepad database with the kind LP to the folder and list of the base fixture, and
// registers what the conversion asks the container for. Tests convert through a process and then
// read the entries back from the database with Stored().
class SectionNotepad : public LegacyNotepads {
protected:
    void SetUp() override
    {
        // Has to run first: it prepares the folder, the list and the container that the tests use.
        LegacyNotepads::SetUp();
        Db = MakeNotepadDb(Dir, "rv-v5.sql");
        DefineLP(Db);
        Dane = IPtr<TDaneIntf>(new TDaneIntf());
        // Set before a service is asked for, since the factory below builds its result from this
        // pointer.
        gDane = Dane.get();
        GlobalContainer().RegisterFactory<IDane>([] { return IPtr<IDane>(gDane); });
        RegisterRvDocSzablonyTypes();
        GlobalContainer().RegisterType<IDocumentSave, TDocumentSingleToXmlWriter>();
        // Registered under the name by which notepad layouts are looked up, so a mapping may name
        // just the two fields NADAWCA and KOD besides Symbol.
        GlobalContainer().RegisterType<IRvDocumentStructFactory, TTestStructFactory>(RV_NOTATNIK_STRUCT_FACTORY);
    }
    void TearDown() override
    {
        // Cleared before the owner lets go of the object, so the pointer is not left to a
        // destroyed instance.
        gDane = nullptr;
        Dane = nullptr;
    }
    // Each mapping line is target=source: "Symbol" stands for the entry's name, any other target
    // is a field of the layout, and the source is a column of the DBF file.
    void Convert(const QStringList& mapping)
    {
        TRvProcesSzablonKonwertuj k;
        k.PolaMapowanie()->AddStrings(mapping);
        // The conversion works on the current record of Lista, so the cursor has to stand on the
        // notepad; First() also makes a second call start from the same place.
        Lista.First();
        k.SetCustomData(Custom());
        k.Execute();
    }
    // name -> field 1 of the stored entries
    std::map<QString, QString> Stored()
    {
        // Reads through the load process into a new list, so the result shows what reached the
        // database and not what the conversion had in memory.
        TTestStructFactory f;
        std::unique_ptr<TAbstractDocumentsList> l = f.CreateStruct(QStringLiteral("LP"));
        IPtr<IDocumentLoadProcess> r =
            ServiceLocator::GetService<IDocumentLoadProcess>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES);
        r->SetDocumentData(l.get());
        r->Load();
        // The cast holds because the factory above makes a TDocumentsListTemplates.
        auto* t = static_cast<TDocumentsListTemplates*>(l.get());
        // Keyed by name: two entries of one name would count once in size().
        std::map<QString, QString> m;
        for (int i = 0; i < t->GetCount(); ++i)
            m[t->GetNames(i)] = t->GetItems(i)->GetStr(1);
        return m;
    }
    QString Db;
    IPtr<TDaneIntf> Dane;
};

}  // namespace

TEST_F(SectionNotepad, RecordsBecomeEntriesAndASecondRunOverwritesTheEntriesOfTheSameNames)
{
    // "\x9d" is "Ł" in code page 852
    WriteDbf(InFolder(QStringLiteral("n.dbf")), {{"PKP", "Kolej  "}, {"\x9d" "KA", "Łódź"}, {"", "bez nazwy"}});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("N"), QStringLiteral("n.dbf"));
    List(p);
    // The file has no column BRAK_POLA. A missing source is no error, and all three records still
    // arrive.
    const QStringList mapping{"Symbol=SYMBOL", "NADAWCA=NADAWCA", "KOD=BRAK_POLA"};
    Convert(mapping);
    std::map<QString, QString> first = Stored();
    EXPECT_EQ(first.size(), 3u);
    // The blanks at the end of "Kolej  " are cut when the value is copied.
    EXPECT_EQ(first[QStringLiteral("PKP")], QStringLiteral("Kolej"));
    EXPECT_EQ(first.count(QStringLiteral("ŁKA")), 1u);
    // The record without a SYMBOL is named after its position counted from 0, so the third record
    // becomes "Pozycja 2".
    EXPECT_EQ(first.count(QStringLiteral("Pozycja 2")), 1u);
    // the second run: the named entries are found again, the unnamed one is new
    Convert(mapping);
    std::map<QString, QString> second = Stored();
    EXPECT_EQ(second.count(QStringLiteral("PKP")), 1u);
    EXPECT_EQ(second.count(QStringLiteral("ŁKA")), 1u);
    // 3 entries from the first run plus 1: PKP and ŁKA were overwritten, while the unnamed record
    // got a further name.
    EXPECT_EQ(second.size(), 4u);
}

TEST_F(SectionNotepad, ExpressionsReadTheRecordAndAFieldTheFileLacksIsEmpty)
{
    // The literal is split before "d" because d is a hexadecimal digit: "\xa2d" would be read as
    // one escape. The bytes spell "Łódź" in code page 852.
    WriteDbf(InFolder(QStringLiteral("n.dbf")), {{"PKP", "Kolej"}, {"\x9d" "KA", "\x9d" "\xa2" "d\xab"}});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("N"), QStringLiteral("n.dbf"));
    List(p);
    TRvProcesSzablonKonwertuj k;
    // With this on, the right side of a mapping line is an expression over the record, so "+"
    // joins texts; Convert() leaves it off.
    k.SetWyrazenia(true);
    // DBF texts keep their field's width: SYMBOL is 20 wide
    k.PolaMapowanie()->AddStrings({"Symbol=SYMBOL", "NADAWCA=BRAK_POLA + SYMBOL + NADAWCA", "KOD=BRAK_POLA"});
    Lista.First();
    k.SetCustomData(Custom());
    k.Execute();
    std::map<QString, QString> m = Stored();
    // BRAK_POLA adds nothing in front, SYMBOL gives 3 letters and 17 blanks to fill its 20, then
    // NADAWCA follows. The blanks inside the joined text stay, while the entry's name is found
    // without them.
    EXPECT_EQ(m[QStringLiteral("PKP")], QStringLiteral("PKP") + QString(17, u' ') + QStringLiteral("Kolej"));
    EXPECT_EQ(m[QStringLiteral("ŁKA")], QStringLiteral("ŁKA") + QString(17, u' ') + QStringLiteral("Łódź"));
}

TEST_F(SectionNotepad, AMappingNamingAFieldTheLayoutLacksFailsWithTheFieldsName)
{
    WriteDbf(InFolder(QStringLiteral("n.dbf")), {{"PKP", "Kolej"}});
    TRvProcesSzablonyOdczytListy p;
    Add(p, QStringLiteral("LP"), QStringLiteral("N"), QStringLiteral("n.dbf"));
    List(p);
    try {
        // The wrong name is on the left this time. A column the file lacks gives an empty value,
        // but a target the layout lacks stops the conversion.
        Convert({"Symbol=SYMBOL", "ODBIORCA=NADAWCA"});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W strukturze danych notatnika nie znaleziono pola: ODBIORCA"));
    }
    // The valid Symbol line before the wrong one leaves no trace: no entry was stored.
    EXPECT_TRUE(Stored().empty());
}

namespace {

// Kinds LP and SMGS, whose older notepads were "NLP" and "NSMGS".
class TTestKatalog : public TInterfacedObject, public virtual IRvAppDokumentyInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString DokumentNazwa(const QString& A) override { return A; }
    // Goes from a kind to its older id, so LP gives "NLP"; an older id is matched to its kind
    // through this.
    QString DokumentIdToSzablonId(const QString& A) override { return QStringLiteral("N") + A; }
    int GetCount() override { return 2; }
    // LP stands at index 1, so a notepad "NLP" does not match the first kind, whose older id is
    // "NSMGS".
    QString GetDocumentsId(int AIndex) override { return AIndex == 0 ? QStringLiteral("SMGS") : QStringLiteral("LP"); }
    QString HashToDokumentId(int) override { return QString(); }
    QString IdToDokumentId(const QString& A) override { return A; }
    bool TemplateSupports(const QString&) override { return true; }
};

// The older notepad's entries: name and field 1.
class TTestImport : public TDocumentFileOperation, public virtual IDocumentTemplateLoadProcess {
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString GetFileName() override { return FileName(); }
    void SetFileName(const QString& AValue) override { TDocumentFileOperation::SetFileName(AValue); }
    QString GetIndexFileName() override { return Index; }
    void SetIndexFileName(const QString& AValue) override { Index = AValue; }
    void Load() override
    {
        // Adds the prepared entries to the caller's list and opens no file, which is why lp.dat
        // and lp.idx can hold a mere "x".
        auto* l = static_cast<TDocumentsListTemplates*>(DocumentData());
        for (const auto& e : Entries) {
            int i = 0;
            // AddNew gives the index of the new entry through i. The name is kept by the list
            // under that index, not in the entry itself.
            l->AddNew(&i)->SetStr(1, e.second);
            l->SetNames(i, e.first);
        }
    }
    QString Index;
    // Static because the container creates the importer, so a test has no instance to fill. The
    // value stays until it is assigned again.
    static inline QList<QPair<QString, QString>> Entries;
};

// Converts a notepad as a whole, without a mapping: the importer supplies the entries and the
// catalogue finds the kind. SetUp leaves the one listed notepad as the current record.
class WholeNotepad : public SectionNotepad {
protected:
    void SetUp() override
    {
        SectionNotepad::SetUp();
        GlobalContainer().RegisterType<IRvAppDokumentyInfo, TTestKatalog>();
        GlobalContainer().RegisterType<IDocumentTemplateLoadProcess, TTestImport>();
        TRvProcesSzablonyOdczytListy p;
        WriteFile(InFolder(QStringLiteral("lp.dat")), "x");
        // The index is named below, so it has to exist, or the listing would leave the notepad out
        // and Lista would be empty.
        WriteFile(InFolder(QStringLiteral("lp.idx")), "x");
        Add(p, QStringLiteral("NLP"), QStringLiteral("Listy"), QStringLiteral("lp.dat"), QStringLiteral("lp.idx"));
        List(p);
        Lista.First();
    }
    // Hides the base's Convert with a mapping. It does not move the cursor, so it takes the record
    // that SetUp or the test left current.
    void Convert()
    {
        TRvProcesSzablonListuKonwertuj k;
        k.SetCustomData(Custom());
        k.Execute();
    }
};

}  // namespace

TEST_F(WholeNotepad, EntriesOfTheSameNameAreOverwrittenAndUnnamedOnesTakeTheFirstFreeNames)
{
    TTestImport::Entries = {{"PKP", "Kolej"}, {"", "pierwszy"}, {"", "drugi"}};
    Convert();
    EXPECT_EQ(Stored(), (std::map<QString, QString>{{"PKP", "Kolej"}, {"Notatnik 1", "pierwszy"}, {"Notatnik 2", "drugi"}}));
    // again, with PKP changed: PKP overwritten, the unnamed ones get the next free names
    TTestImport::Entries = {{"PKP", "Kolej Polska"}, {"", "trzeci"}};
    Convert();
    std::map<QString, QString> second = Stored();
    // 3 entries from the first run plus "trzeci". An unnamed entry is not matched with an earlier
    // unnamed one, so each run adds its own.
    EXPECT_EQ(second.size(), 4u);
    EXPECT_EQ(second[QStringLiteral("PKP")], QStringLiteral("Kolej Polska"));
    EXPECT_EQ(second[QStringLiteral("Notatnik 3")], QStringLiteral("trzeci"));
}

TEST_F(WholeNotepad, AKindTheCatalogueDoesNotKnowFailsThatNotepad)
{
    // Changes the listed record itself, as the conversion takes the id from there. The catalogue's
    // older ids are "NSMGS" and "NLP", so "XYZ" has no kind.
    Lista.Edit();
    Lista.FieldByName(QStringLiteral("SzablonId"))->SetAsString(QStringLiteral("XYZ"));
    Lista.Post();
    try {
        Convert();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono dokumentu dla notatnika: XYZ"));
    }
}

TEST(NotepadNames, TheFirstFreeNameSkipsTheTakenOnes)
{
    TDocumentsListTemplates l;
    l.SetStructInfo(BuildLayout({{1, 10, 1, "A"}}).release());
    EXPECT_EQ(RvWolnaNazwaNotatnika(l), QStringLiteral("Notatnik 1"));
    // The lower-case "notatnik 1" still takes the number 1, so letter case does not count. With 1
    // and 3 taken, the gap at 2 is filled before 4 is tried.
    for (const char* n : {"notatnik 1", "Notatnik 3"}) {
        int i = 0;
        l.AddNew(&i);
        l.SetNames(i, QString::fromUtf8(n));
    }
    EXPECT_EQ(RvWolnaNazwaNotatnika(l), QStringLiteral("Notatnik 2"));
}

// The host program in a terminal: the notepad is listed ticked, "Wykonaj"
// converts it, its file lies in the converted-files folder and its entries
// are in the notepad database.
TEST(LegacyNotepadWizard, ATickedNotepadIsConvertedFromTheWizard)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    QDir().mkpath(dir.filePath(QStringLiteral("Notatniki")));
    WriteDbf(dir.filePath(QStringLiteral("Notatniki/nadawcy.dbf")), {{"PKP", "Kolej Polska"}, {"DB", "Deutsche Bahn"}});
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // An item is id|name|data file|index|mapping, with the index left empty here and semicolons
    // between the mapping lines. Standard output goes to a file that can be read after the wizard
    // closes, and the sleep keeps the terminal session open once the program has ended.
    const QString cmd = QStringLiteral("cd '%1' && '%2' --db '%3' --folder Notatniki --converted Skonwertowane "
                                       "--item 'LP|Nadawcy|nadawcy.dbf||Symbol=SYMBOL;NADAWCA____=NADAWCA' > '%4' 2>&1; "
                                       "sleep 60")
                            .arg(dir.path(), QStringLiteral(RVNOTATNIKIKONW_EXE), db, out);
    TTmuxSession t(QStringLiteral("npconv"));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", cmd});
    // Each key press waits for the page it is meant for; sent earlier, it could land on the page
    // before.
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Konwersja notatników..."))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X] Nadawcy"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Konwersja danych notatników"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wynik dla pozycji:  Ok"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    // The file is polled, because the program writes its results some time after the last key. The
    // line reads name, number of records and result: nadawcy.dbf has 2 records.
    ASSERT_TRUE(t.WaitUntil([&](const QString&) {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Nadawcy: 2: Ok");
    }));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Skonwertowane/nadawcy.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Notatniki/nadawcy.dbf"))));
    QProcess list;
    // Another program reads the database, so the entries must have been committed by the wizard.
    list.start(QStringLiteral(RVNOTES_EXE), {"list", "--kind", "LP", db});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString entries = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(entries.contains(QStringLiteral("\tPKP"))) << entries.toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("\tDB"))) << entries.toStdString();
}

// The SMGS carry-over in a terminal: the entries listed ticked, an unticked
// one left out, "Wykonaj" copies the others, a second start finds nothing to
// do unless forced, and a forced second conversion overwrites.
TEST(Smgs2015Wizard, TickedEntriesAreCarriedOverFromTheWizard)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    WriteFile(dir.filePath(QStringLiteral("e.xml")), "<Dokument/>");
    for (const char* name : {"PKP Cargo", "DB Schenker"}) {
        QProcess store;
        store.start(QStringLiteral(RVNOTES_EXE), {"store", "--kind", "SMGS", "--name", name, dir.filePath("e.xml"), db});
        // The entries are stored one after the other, each program ending before the next starts,
        // and a failed store stops the test with its error text.
        ASSERT_TRUE(store.waitForFinished(60000));
        ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();
    }
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // each run's tmux session is named after the test and the run
    const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto run = [&](const char* AExtra, int ARun) {
        const QString cmd = QStringLiteral("cd '%1' && '%2' --db '%3' --smgs2015 %4 > '%5' 2>&1; sleep 60")
                                .arg(dir.path(), QStringLiteral(RVNOTATNIKIKONW_EXE), db, QString::fromUtf8(AExtra), out);
        // Without this, outHas could find the text of the run before and pass too early.
        QFile::remove(out);
        auto t = std::make_unique<TTmuxSession>(QStringLiteral("%1-%2").arg(test).arg(ARun));
        t->Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", cmd});
        return t;
    };
    // A file that is not there yet gives false, so this can be polled while the program is still
    // running.
    auto outHas = [&](const char* AText) {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(AText);
    };
    auto smgs2015 = [&] {
        QProcess list;
        list.start(QStringLiteral(RVNOTES_EXE), {"list", "--kind", "SMGS2015", db});
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
        // text cannot do.
        EXPECT_TRUE(list.waitForFinished(60000));
        return QString::fromUtf8(list.readAllStandardOutput());
    };
    {
        auto t = run("", 1);
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Konwersja notatników dla listów SMGS"))) << t->Screen().toStdString();
        ASSERT_TRUE(t->WaitFor(QStringLiteral("[X] PKP Cargo"))) << t->Screen().toStdString();
        EXPECT_TRUE(t->Screen().contains(QStringLiteral("[X] DB Schenker")));
        // the rows are sorted by name: DB Schenker first, focused
        t->Keys({"Space"});
        // Waits until the tick is gone from the screen, so that Enter confirms the changed choice.
        ASSERT_TRUE(t->WaitFor(QStringLiteral("[ ] DB Schenker"))) << t->Screen().toStdString();
        EXPECT_TRUE(t->Screen().contains(QStringLiteral("[X] PKP Cargo")));
        t->Keys({"Enter"});
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Konwersja danych notatnika listów SMGS"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Zamknij"))) << t->Screen().toStdString();
        // The result page starts on DB Schenker, which was unticked and has no result; PKP Cargo
        // is one row down.
        t->Keys({"Down"});
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Wynik dla pozycji:  Ok"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
        ASSERT_TRUE(t->WaitUntil([&](const QString&) { return outHas("PKP Cargo: Ok"); }));
        EXPECT_TRUE(outHas("DB Schenker: \n")) << "the unticked row has no result";
    }
    QString entries = smgs2015();
    EXPECT_TRUE(entries.contains(QStringLiteral("\tPKP Cargo"))) << entries.toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("\tDB Schenker"))) << entries.toStdString();
    {
        // an SMGS 2015 entry now exists: nothing offered
        auto t = run("", 2);
        // One carried entry is enough to stop an unforced run, even though DB Schenker has not
        // been carried over yet. The message is looked for in the output file, not on the screen.
        ASSERT_TRUE(t->WaitUntil([&](const QString&) { return outHas("Nic do konwersji."); }));
    }
    {
        auto t = run("--force", 3);
        ASSERT_TRUE(t->WaitFor(QStringLiteral("[X] PKP Cargo"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Konwersja danych notatnika listów SMGS"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
        // DB Schenker is new in SMGS 2015, PKP Cargo is overwritten
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Wynik dla pozycji:  Ok"))) << t->Screen().toStdString();
        // The first row shows a plain "Ok" for the new entry. The next one is PKP Cargo, whose
        // result begins with "Nadpisany" because the first run had already stored it.
        t->Keys({"Down"});
        ASSERT_TRUE(t->WaitFor(QStringLiteral("Wynik dla pozycji:  Nadpisany, Ok"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
        ASSERT_TRUE(t->WaitUntil([&](const QString&) { return outHas("PKP Cargo: Nadpisany, Ok"); }));
        EXPECT_TRUE(outHas("DB Schenker: Ok"));
    }
    entries = smgs2015();
    EXPECT_TRUE(entries.contains(QStringLiteral("\tDB Schenker"))) << entries.toStdString();
}
