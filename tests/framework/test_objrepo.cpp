/*
 * Exercises a repository that keeps options as a tree of named nodes, addressed by backslash paths
 * and stored as one XML document per node. For each test the ObjRepo fixture rebuilds the global
 * options state over a temporary folder. The usual path is OptionsSet or an import changing the
 * tree in memory, Save writing the changed documents, and Reopen reading them into a new tree.
 * Pointers to nodes and their data belong to the tree and go stale with Reopen or when their
 * branch is deleted. Other tests cover the kinds registry, ownership of the global root,
 * initialisation and finalisation, and the store set-up by PrepareObjRepoOptions, which runs
 * without the fixture.
 */
#include "framework/HbTestRepository.h"
#include "framework/HbADIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDbIntf.h"
#include "framework/HbObjRepoImportExport.h"
#include "framework/HbObjectFactory.h"
#include "framework/uCommonObjRepoParams.h"
#include "framework/uCommonOpcjeObj.h"

#include "HbRepoTestTypes.h"
#include "HbTestFolders.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A fresh repository over file stores in a temporary folder.
class ObjRepo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options state is global, so whatever an earlier user of the process left is dropped
        // first. The stores are configured before the repository is fetched, so that it works on
        // the temporary folder from the start.
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterRepoTestTypes();
        Configure();
        Repo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    void TearDown() override { HbAppOptionsFinalize(); }

    // Has to follow each initialisation, because finalising drops the store set-up with the rest.
    // The id given here names the root's document, rv_root_config.xml.
    void Configure()
    {
        HbTestConfigureFileStores(QStringLiteral("rv_root_config"));
    }
    // Drops the tree and reads it again from the stores.
    void Reopen()
    {
        // Changes that were not saved are lost here, and Repo is replaced. The files stay, as
        // Folders lives as long as the fixture.
        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        Configure();
        Repo = ServiceLocator::GetService<IHbObjectRepository>();
    }
    QString ParamDir() const { return Folders.Path("app/Parametry"); }
    // Sorted by name, so that whole lists can be compared.
    QStringList Files() const { return QDir(ParamDir()).entryList(QDir::Files, QDir::Name); }

    // Declared before Repo and therefore destroyed after it: the folder outlives the repository
    // reference.
    THbTestFolders Folders;
    IPtr<IHbObjectRepository> Repo;
};

// The caller owns the result. OptionsSet takes over the values and not the object, so the tests
// alter and reuse one instance across several calls.
TTestOptions* NewOptions(const QString& text, int count = 0)
{
    auto* o = new TTestOptions;
    o->Text = text;
    o->Count = count;
    return o;
}

void ExpectMessage(const std::function<void()>& f, const QString& message)
{
    try {
        f();
        // Records the failure without leaving the test. An error that does not derive from
        // Exception is not caught here and reaches the test runner.
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

} // namespace

TEST_F(ObjRepo, SetCreatesGroupsAndObjectSavedAndReadBack)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("ą"), 5));
    // A missing path is an error unless osoAllowCreate is given. With it the missing steps become
    // groups and the last name becomes an option object.
    EXPECT_THROW(Repo->OptionsSet(QStringLiteral("\\Aplikacja\\A\\B\\C"), o.get(), {}), EAppOptionsNotFound);
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\A\\B\\C"), o.get(), {osoAllowCreate});
    EXPECT_TRUE(dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\Aplikacja\\A"))));
    EXPECT_TRUE(dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\Aplikacja\\A\\B"))));
    EXPECT_TRUE(dynamic_cast<THbOptionObject*>(Repo->GetContainer(QStringLiteral("\\Aplikacja\\A\\B\\C"))));
    Repo->Save();
    EXPECT_TRUE(Files().contains(QStringLiteral("rv_root_config.xml")));

    Reopen();
    // The path is in lower case and lacks the leading backslash, yet leads to the same node.
    auto* back = dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("aplikacja\\a\\b\\c"), TTestOptions::StaticClass()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Text, QStringLiteral("ą"));
    EXPECT_EQ(back->Count, 5);
    // A clone belongs to the caller, hence the unique_ptr, while GetObject hands out the instance
    // that the tree keeps.
    std::unique_ptr<TObject> clone(Repo->GetObjectClone(QStringLiteral("\\Aplikacja\\A\\B\\C")));
    ASSERT_NE(dynamic_cast<TTestOptions*>(clone.get()), nullptr);
    EXPECT_NE(clone.get(), back);
    // Asking for the wrong class, or for a stream where an object is stored, raises instead of
    // returning null.
    EXPECT_THROW(Repo->GetObject(QStringLiteral("\\Aplikacja\\A\\B\\C"), TOtherOptions::StaticClass()), EAppOptionsException);
    EXPECT_THROW(Repo->GetStream(QStringLiteral("\\Aplikacja\\A\\B\\C")), EObjRepoRequestedDataKindNotFound);
}

TEST_F(ObjRepo, UnchangedObjectsAreNotStoredAgain)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("x")));
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\O"), o.get(), {osoAllowCreate});
    Repo->Save();
    const QStringList written = Files();
    ASSERT_GE(written.size(), 3);  // root, group, object
    // With the files gone, whatever the folder holds later must come from a later Save.
    for (const QString& f : written)
        QFile::remove(ParamDir() + u'/' + f);
    // the same values again: nothing is stored
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\O"), o.get(), {});
    // Even a change notice on the root leads to no write as long as the contents equal what was
    // stored.
    Repo->OptionsChanged(QStringLiteral("\\"));
    Repo->Save();
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
    // a change is
    o->Count = 9;
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\O"), o.get(), {});
    Repo->Save();
    // The object's own document alone: neither its group nor the root holds the changed value, so
    // they are not written.
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(ObjRepo, PathWalkAndLevelLookup)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("app")));
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\Opcje\\Ścieżki"), o.get(), {osoAllowCreate});
    // without a leading delimiter and in another case
    EXPECT_EQ(Repo->GetContainer(QStringLiteral("APLIKACJA\\opcje\\ŚCIEŻKI")),
              Repo->GetContainer(QStringLiteral("\\Aplikacja\\Opcje\\Ścieżki")));
    // found at the general level after the specific one failed
    EXPECT_EQ(Repo->GetContainer(QStringLiteral("%konfiguracja%\\Opcje\\Ścieżki")),
              Repo->GetContainer(QStringLiteral("\\Aplikacja\\Opcje\\Ścieżki")));
    // The %Konfiguracja% step stands for the configuration levels, Instancja before Aplikacja.
    // Nothing exists under Instancja yet, so the answer comes from Aplikacja.
    EXPECT_TRUE(Repo->HasOptions(QStringLiteral("%Konfiguracja%\\Opcje")));
    // When no level has the element, the message shows the path with the last level tried in place
    // of the %Konfiguracja% step.
    ExpectMessage([&] { Repo->GetContainer(QStringLiteral("%Konfiguracja%\\Brak")); },
                  QStringLiteral("Dla ścieżki: Aplikacja\\Brak nie znaleziono elementu drzewa o nazwie: Brak"));
    // A walk cannot go on below an object; the message names the element that stopped it.
    ExpectMessage([&] { Repo->GetContainer(QStringLiteral("\\Aplikacja\\Opcje\\Ścieżki\\X")); },
                  QStringLiteral("Dla ścieżki: \\Aplikacja\\Opcje\\Ścieżki\\X znaleziony element: Ścieżki nie jest grupą."));
    // HasOptions and FindObject answer a missing path with false and null, where GetContainer
    // raises.
    EXPECT_FALSE(Repo->HasOptions(QStringLiteral("\\Nic")));
    EXPECT_EQ(Repo->FindObject(QStringLiteral("\\Nic")), nullptr);

    // writing without a level goes to the most specific one
    std::unique_ptr<TTestOptions> inst(NewOptions(QStringLiteral("inst")));
    Repo->OptionsSet(QStringLiteral("%Konfiguracja%\\Opcje\\Ścieżki"), inst.get(), {osoAllowCreate});
    // The object under Aplikacja still exists, but Instancja is searched first and now has one of
    // its own.
    auto* found = dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("%Konfiguracja%\\Opcje\\Ścieżki")));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Text, QStringLiteral("inst"));
    EXPECT_TRUE(Repo->HasOptions(QStringLiteral("\\Instancja\\Opcje\\Ścieżki")));
}

TEST_F(ObjRepo, DeleteElement)
{
    // The root and an empty path are refused with different messages, while a path that does not
    // exist is passed over.
    ExpectMessage([&] { Repo->DeleteElement(QStringLiteral("\\")); },
                  QStringLiteral("Element root nie może zostać usunięty z repozytorium."));
    ExpectMessage([&] { Repo->DeleteElement(QString()); },
                  QStringLiteral("Podano pusty identyfikator elementu repozytorium."));
    Repo->DeleteElement(QStringLiteral("\\Nie\\Ma"));  // quiet
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("x")));
    Repo->OptionsSet(QStringLiteral("\\G\\Sub\\O"), o.get(), {osoAllowCreate});
    Repo->Save();
    const int before = Files().size();
    // One document each for the root, G, Sub and O.
    ASSERT_EQ(before, 4);
    Repo->DeleteElement(QStringLiteral("\\G"));
    EXPECT_FALSE(Repo->HasOptions(QStringLiteral("\\G")));
    Repo->Save();
    // Deleting G takes the documents of its whole branch along; after Save the root's is the one
    // left.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("rv_root_config.xml")});
}

TEST_F(ObjRepo, ListsChildren)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("x")));
    Repo->OptionsSet(QStringLiteral("\\L\\A"), o.get(), {osoAllowCreate});
    Repo->OptionsSet(QStringLiteral("\\L\\S\\B"), o.get(), {osoAllowCreate});
    TStringList plain, nested, flat;
    // With no flags the direct children are listed, groups included. olpResolveAll replaces a
    // group by the objects below it with their relative paths, so S becomes S\B, and
    // olpResolveAsFlat cuts those paths down to the last name.
    Repo->GetOptionsList(QStringLiteral("\\L"), plain, {});
    EXPECT_EQ(plain.ToStringList(), (QStringList{"A", "S"}));
    Repo->GetOptionsList(QStringLiteral("\\L"), nested, {olpResolveAll});
    EXPECT_EQ(nested.ToStringList(), (QStringList{"A", "S\\B"}));
    Repo->GetOptionsList(QStringLiteral("\\L"), flat, {olpResolveAll, olpResolveAsFlat});
    EXPECT_EQ(flat.ToStringList(), (QStringList{"A", "B"}));
}

TEST_F(ObjRepo, StoreIdsNeverLeaveTheFolder)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("x")));
    Repo->OptionsSet(QStringLiteral("\\Bad"), o.get(), {osoAllowCreate});
    auto* node = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\Bad")));
    for (const char* id : {"../escape", "..\\escape", "a/b", ".."}) {
        // The id becomes the file name. Taken from app/Parametry, ../escape would end up as
        // app/escape.xml, which is the file looked for after the loop.
        node->StoreParams()->SetID(QString::fromLatin1(id));
        // Set anew for each id, so that Save tries to write this node whatever the failed attempt
        // before it left in the flags.
        node->SetXMLParams({oxpLoaded, oxpXMLChanged});
        EXPECT_THROW(Repo->Save(), EObjectStoreError) << id;
    }
    EXPECT_FALSE(QFileInfo::exists(Folders.Path("app/escape.xml")));
}

TEST_F(ObjRepo, ExportAndImport)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("p1"), 1));
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\Procesy\\P1"), o.get(), {osoAllowCreate});
    // P1 has its values already, so changing the shared instance affects P2 alone.
    o->Text = QStringLiteral("p2");
    Repo->OptionsSet(QStringLiteral("\\Aplikacja\\Procesy\\Sub\\P2"), o.get(), {osoAllowCreate});
    Repo->Save();
    const QString file = Folders.Path("export.xml");
    Repo->ObjectTreeSaveToFile(file, QStringLiteral("\\Aplikacja\\Procesy"));

    // under another group: a child named "Procesy" is added
    Repo->PreparePath(QStringLiteral("\\Inna"));
    // ioiClearStoreId gives the imported nodes documents of their own. Without it they would keep
    // the ids from the file and share documents with the branch that was exported.
    Repo->ObjectTreeLoadFromFile(file, QStringLiteral("\\Inna"), {ioiUseParentStoreParams, ioiClearStoreId});
    auto* p2 = dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("\\Inna\\Procesy\\Sub\\P2")));
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->Text, QStringLiteral("p2"));
    Repo->Save();
    Reopen();
    // Looked up again, because the earlier pointer belongs to the tree that Reopen dropped.
    p2 = dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("\\Inna\\Procesy\\Sub\\P2")));
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->Text, QStringLiteral("p2"));
    // the original branch keeps its own documents
    EXPECT_EQ(dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("\\Aplikacja\\Procesy\\P1")))->Text,
              QStringLiteral("p1"));

    // an empty path imports at the file's own path; the empty group there is filled in place
    Repo->DeleteElement(QStringLiteral("\\Aplikacja\\Procesy"));
    // Confirms that the branch is gone, so that P2 found below can come from the file alone.
    EXPECT_FALSE(Repo->HasOptions(QStringLiteral("\\Aplikacja\\Procesy")));
    Repo->PreparePath(QStringLiteral("\\Aplikacja\\Procesy"));
    Repo->ObjectTreeLoadFromFile(file, QString(), {ioiUseParentStoreParams, ioiClearStoreId});
    EXPECT_TRUE(Repo->HasOptions(QStringLiteral("\\Aplikacja\\Procesy\\Sub\\P2")));
}

TEST_F(ObjRepo, FailedImportLeavesTheTreeAsItWas)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("keep")));
    Repo->OptionsSet(QStringLiteral("\\T\\Keep"), o.get(), {osoAllowCreate});
    Repo->Save();
    // Well-formed XML with the wrong root element: refused by name before any node is read.
    TMemoryStream wrongRoot(QByteArray("<Other/>"));
    ExpectMessage([&] { Repo->ObjectTreeLoadFromStream(wrongRoot, QStringLiteral("\\T"), {}); },
                  QStringLiteral("Nieprawidłowa struktura pliku danych (Root.Name = Other)"));
    // a file that breaks half-way: a valid group whose second child names an unknown class
    QByteArray broken =
        "<ObjRepoTree RepoPath=\"\\T\" RepoName=\"New\"><ObjRepoGroup>"
        "<ObjectInfo><THbOptionsGroup type=\"THbOptionsGroup\"><Name>New</Name></THbOptionsGroup></ObjectInfo>"
        "<ObjectData><THbOptionsCollection type=\"THbOptionsCollection\">"
        "<Item type=\"THbOptionsItem\"><OptionClassName>THbOptionObject</OptionClassName>"
        "<Option type=\"THbOptionObject\"><Name>Ok</Name></Option></Item>"
        "<Item type=\"THbOptionsItem\"><OptionClassName>TPlainObject</OptionClassName></Item>"
        "</THbOptionsCollection></ObjectData></ObjRepoGroup></ObjRepoTree>";
    TMemoryStream bs(broken);
    // With an empty path the target comes from the file itself, RepoPath \T and RepoName New. The
    // first child, Ok, is valid, so the error strikes when part of the branch has been read.
    EXPECT_THROW(Repo->ObjectTreeLoadFromStream(bs, QString(), {}), Exception);
    TStringList names;
    Repo->GetOptionsList(QStringLiteral("\\T"), names, {});
    // Neither New nor its valid child may show up next to Keep.
    EXPECT_EQ(names.ToStringList(), QStringList{QStringLiteral("Keep")});
    auto* t = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\T")));
    // The group must not be marked as changed either, or the next Save would have reason to write
    // it.
    EXPECT_FALSE(t->XMLParams().Contains(oxpObjectChanged));
}

TEST_F(ObjRepo, StreamNodes)
{
    Repo->PreparePath(QStringLiteral("\\S"));
    auto* g = dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\S")));
    THbOptionsItem* item = g->Group()->Add();
    // Setting the class creates the node, so this comes before the first use of Option(). The cast
    // below relies on this same class.
    item->SetOptionClass(THbObjRepoStream::StaticClass());
    item->Option()->SetName(QStringLiteral("Bin"));
    auto* s = static_cast<THbCustomObjRepoStream*>(item->Option());
    TMemoryStream data(QByteArray("\x01\x02\x03", 3));
    // Puts the bytes into the node's document, which is what Save stores.
    s->WriteStreamToXMLDocument(&data);
    Repo->Save();
    Reopen();
    // The pointers g, item and s belong to the tree dropped by Reopen and are not used from here
    // on. The clone is the caller's to free.
    std::unique_ptr<TMemoryStream> copy(Repo->GetStreamClone(QStringLiteral("\\S\\Bin")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Data(), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(static_cast<TMemoryStream*>(Repo->GetStream(QStringLiteral("\\S\\Bin")))->Data(), QByteArray("\x01\x02\x03", 3));
    // the object look-ups find the stream as the payload, as for an option object
    TObject* found = Repo->FindObject(QStringLiteral("\\S\\Bin"));
    ASSERT_NE(found, nullptr);
    // The same instance as GetStream returns and not a copy; the cast is there because the look-up
    // returns a TObject.
    EXPECT_EQ(dynamic_cast<TStream*>(found), Repo->GetStream(QStringLiteral("\\S\\Bin")));
    EXPECT_EQ(Repo->GetObject(QStringLiteral("\\S\\Bin")), found);
    EXPECT_EQ(Repo->FindObject(QStringLiteral("\\S\\Brak")), nullptr);
}

TEST_F(ObjRepo, KindsRegistry)
{
    IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::GetService<IHbObjectRepositoryRegistry>();
    EXPECT_GE(OptionsKinds().IndexOfKind(QStringLiteral("procesy")), 0);
    // A class can be added to a registered kind and to no other; the kind is not created on the
    // way.
    ExpectMessage([&] { reg->RegisterKindClass(QStringLiteral("Brak"), QStringLiteral("TTestOptions"), QString()); },
                  QStringLiteral("Nie znaleziono typu o nazwie: Brak"));
    reg->RegisterKind(QStringLiteral("K"), QStringLiteral("1"));
    // Kind names ignore case, so this replaces the description of K and adds no second entry.
    reg->RegisterKind(QStringLiteral("k"), QStringLiteral("2"));
    int i = OptionsKinds().IndexOfKind(QStringLiteral("K"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(OptionsKinds().Items(i)->Description, QStringLiteral("2"));
    reg->RegisterKindClass(QStringLiteral("K"), QStringLiteral("TTestOptions"), QStringLiteral("Opcje"));
    // Registering the class again replaces its description, which leaves a single name=description
    // pair in the list.
    reg->RegisterKindClass(QStringLiteral("K"), QStringLiteral("TTestOptions"), QStringLiteral("Opcje 2"));
    EXPECT_EQ(OptionsKinds().Items(i)->ClassNames.ToStringList(), QStringList{QStringLiteral("TTestOptions=Opcje 2")});
    // an object node lists the classes of its own kind, or of a kind it names
    THbCustomOptionsObject node;
    node.SetKind(QStringLiteral("k"));
    ASSERT_NE(node.OptionDataClassNames(), nullptr);
    EXPECT_EQ(node.OptionDataClassNames()->Count(), 1);
    // The addresses are compared: the node returns the registry's own list and not a copy. A kind
    // that is not registered gives null.
    EXPECT_EQ(node.OptionDataClassNames(QStringLiteral("procesy")), &OptionsKinds().Items(OptionsKinds().IndexOfKind(QStringLiteral("procesy")))->ClassNames);
    EXPECT_EQ(node.OptionDataClassNames(QStringLiteral("nieznany")), nullptr);
    // Goes by class name without naming a kind. K itself stays registered, so the index i remains
    // valid.
    reg->UnRegisterKindClass(QStringLiteral("TTestOptions"));
    EXPECT_EQ(OptionsKinds().Items(i)->ClassNames.Count(), 0);
}

TEST_F(ObjRepo, ImportOntoAnObjectKeepsItsNameAndStoreIdsFollowTheOptions)
{
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("from file"), 7));
    Repo->OptionsSet(QStringLiteral("\\E\\Src"), o.get(), {osoAllowCreate});
    Repo->Save();
    auto* src = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\E\\Src")));
    // Read after Save, when the node has the id that its document was stored under.
    const QString srcId = src->StoreParams()->ID();
    TMemoryStream file;
    Repo->ObjectTreeSaveToStream(file, QStringLiteral("\\E\\Src"));

    // onto an existing object node: replaced in place, its name kept
    o->Text = QStringLiteral("old");
    Repo->OptionsSet(QStringLiteral("\\E\\Dst"), o.get(), {osoAllowCreate});
    // Exporting left the stream at its end, and so does each import; reading has to start from 0
    // again.
    file.SetPosition(0);
    Repo->ObjectTreeLoadFromStream(file, QStringLiteral("\\E\\Dst"), {ioiUseParentStoreParams, ioiClearStoreId});
    auto* dst = dynamic_cast<TTestOptions*>(Repo->GetObject(QStringLiteral("\\E\\Dst")));
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->Text, QStringLiteral("from file"));
    TStringList names;
    Repo->GetOptionsList(QStringLiteral("\\E"), names, {});
    // Dst keeps its place in the order too, and no second Src appears beside it.
    EXPECT_EQ(names.ToStringList(), (QStringList{"Src", "Dst"}));
    Repo->Save();
    auto* dstNode = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\E\\Dst")));
    EXPECT_NE(dstNode->StoreParams()->ID(), srcId);  // a new document, the exported one untouched

    // without clearing the id the file's id is kept: the same document is written
    Repo->PreparePath(QStringLiteral("\\F"));
    file.SetPosition(0);
    Repo->ObjectTreeLoadFromStream(file, QStringLiteral("\\F"), {ioiUseParentStoreParams});
    auto* kept = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\F\\Src")));
    EXPECT_EQ(kept->StoreParams()->ID(), srcId);
}

// Clones and read values come from the node's document as it stands: an edit
// of the live object that was not committed shows in none of them, leaves the
// node unmarked and is not stored by the next Save.
TEST_F(ObjRepo, ClonesReadTheDocumentNotTheLiveObject)
{
    const QString id = QStringLiteral("\\Aplikacja\\Live");
    std::unique_ptr<TTestOptions> o(NewOptions(QStringLiteral("stored"), 1));
    Repo->OptionsSet(id, o.get(), {osoAllowCreate});
    Repo->Save();
    // The folder is emptied so that a write by the later Save would be seen.
    for (const QString& f : Files())
        QFile::remove(ParamDir() + u'/' + f);

    auto* live = dynamic_cast<TTestOptions*>(Repo->GetObject(id));
    ASSERT_NE(live, nullptr);
    // Changes the tree's own instance without telling the repository.
    live->Text = QStringLiteral("edited, not committed");
    std::unique_ptr<TObject> clone(Repo->GetObjectClone(id));
    ASSERT_NE(dynamic_cast<TTestOptions*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<TTestOptions*>(clone.get())->Text, QStringLiteral("stored"));
    TObject* values = nullptr;
    // Given a null pointer and true, the call creates the object and leaves it to the caller,
    // hence the unique_ptr right after.
    Repo->GetOptionsValues(id, values, true);
    std::unique_ptr<TObject> ownedValues(values);
    ASSERT_NE(dynamic_cast<TTestOptions*>(values), nullptr);
    EXPECT_EQ(static_cast<TTestOptions*>(values)->Text, QStringLiteral("stored"));
    auto* node = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(id));
    EXPECT_FALSE(node->XMLParams().Contains(oxpObjectChanged));
    EXPECT_FALSE(node->XMLParams().Contains(oxpXMLChanged));
    // With neither change flag set, Save has no reason to write this node, and the emptied folder
    // stays empty.
    Repo->Save();
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();

    // the same for a stream node
    Repo->PreparePath(QStringLiteral("\\S"));
    auto* g = dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\S")));
    THbOptionsItem* item = g->Group()->Add();
    item->SetOptionClass(THbObjRepoStream::StaticClass());
    item->Option()->SetName(QStringLiteral("Bin"));
    TMemoryStream data(QByteArray("abc"));
    static_cast<THbCustomObjRepoStream*>(item->Option())->WriteStreamToXMLDocument(&data);
    // Writes into the live stream, past WriteStreamToXMLDocument, so the node's document still
    // holds abc.
    static_cast<TMemoryStream*>(Repo->GetStream(QStringLiteral("\\S\\Bin")))->WriteBytes("zmiana");
    std::unique_ptr<TMemoryStream> copy(Repo->GetStreamClone(QStringLiteral("\\S\\Bin")));
    EXPECT_EQ(copy->Data(), QByteArray("abc"));
}

// A new object node in a group takes the group's default data class.
TEST_F(ObjRepo, NewObjectNodeTakesTheGroupsDefaultDataClass)
{
    Repo->PreparePath(QStringLiteral("\\D"));
    auto* g = dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\D")));
    ASSERT_NE(g, nullptr);
    // The defaults are set before the item is added, since a node takes them over when it is
    // created. Setting them afterwards would come too late for it.
    g->SetDefaultDataClassName(QStringLiteral("TTestOptions"));
    g->SetDefaultKind(QStringLiteral("Procesy"));
    THbOptionsItem* item = g->Group()->Add();
    item->SetOptionClass(THbOptionObject::StaticClass());
    auto* node = dynamic_cast<THbOptionObject*>(item->Option());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->OptionDataClassName(), QStringLiteral("TTestOptions"));
    EXPECT_EQ(node->Kind(), QStringLiteral("Procesy"));
    node->Prepare();
    // Once prepared, the node has a data object of the class whose name it took from the group.
    EXPECT_NE(dynamic_cast<TTestOptions*>(node->OptionData()), nullptr);
    // a subgroup keeps the defaults as its own and has no data class of its own
    THbOptionsItem* sub = g->Group()->Add();
    sub->SetOptionClass(THbOptionsGroup::StaticClass());
    auto* subGroup = static_cast<THbOptionsGroup*>(sub->Option());
    EXPECT_EQ(subGroup->DefaultDataClassName(), QStringLiteral("TTestOptions"));
    EXPECT_NE(subGroup->OptionDataClassName(), QStringLiteral("TTestOptions"));
}

// The application-options component owns the root and the parameters once
// it hands them out, gives the ownership back when it goes, and forgets an
// object that is freed before it.
TEST_F(ObjRepo, ApplicationOptionsOwnsWhatItHandsOutAndForgetsFreedObjects)
{
    // Made on the heap so that it can be destroyed while the root and the parameters are still
    // there.
    auto* app = new THbApplicationOptions;
    // Creating the component claims nothing; ownership passes with the calls to Options and Params
    // below.
    EXPECT_EQ(GlobalOptions()->Owner(), nullptr);
    EXPECT_EQ(app->Options(), GlobalOptions());
    EXPECT_EQ(app->Params(), GlobalOptionsParams());
    EXPECT_EQ(GlobalOptions()->Owner(), app);
    EXPECT_EQ(GlobalOptionsParams()->Owner(), app);
    EXPECT_EQ(GlobalOptions()->FullPathName(), QStringLiteral("\\"));
    delete app;
    // The root and the parameters survive their owner: they are handed back and not freed with it.
    EXPECT_EQ(GlobalOptions()->Owner(), nullptr);
    EXPECT_EQ(GlobalOptionsParams()->Owner(), nullptr);

    THbApplicationOptions survivor;
    // Takes ownership of the root, which the finalisation then frees first. The component has to
    // drop its pointers, or its destructor would reach for freed objects.
    survivor.Options();
    HbAppOptionsFinalize();
    EXPECT_EQ(survivor.Options(), nullptr);
    EXPECT_EQ(survivor.Params(), nullptr);
    // Back to the initialised state, which TearDown then finalises.
    HbAppOptionsInitialize();
}

// Finalisation takes back the standard kinds, the class list of node types
// and the node classes' registration by name; initialisation brings them back.
TEST_F(ObjRepo, FinalisationReleasesWhatInitialisationPrepared)
{
    // Shows that the names are registered beforehand; otherwise the null results after
    // finalisation would prove nothing.
    EXPECT_NE(TClassRegistry::Instance().Find(QStringLiteral("THbOptionsStoreParamsDb")), nullptr);
    HbAppOptionsFinalize();
    EXPECT_EQ(OptionsKinds().Count(), 0);
    EXPECT_EQ(TClassRegistry::Instance().Find(QStringLiteral("THbOptionsGroup")), nullptr);
    EXPECT_EQ(TClassRegistry::Instance().Find(QStringLiteral("THbObjRepoStream")), nullptr);
    // Asking for a list that was taken back raises; it does not return an empty one.
    EXPECT_THROW(SelectableClassRegistry().SelectedClass().GetClassList(HbRepositoryObjectTypesListId), Exception);
    HbAppOptionsInitialize();
    EXPECT_GE(OptionsKinds().IndexOfKind(QStringLiteral("Fabryka okien")), 0);
    // The very same class object has to come back under the name.
    EXPECT_EQ(TClassRegistry::Instance().Find(QStringLiteral("THbOptionsGroup")), THbOptionsGroup::StaticClass());
    EXPECT_NO_THROW(SelectableClassRegistry().SelectedClass().GetClassList(HbRepositoryObjectTypesListId));
}

namespace {
class TFakeDataSets : public TInterfacedObject, public virtual IHbDataSets {
    HB_CLASS(TFakeDataSets, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IHbDataSetFactory> AsDataSetFactory(const QString&) override { return nullptr; }
    void BuildDataSetContainer(const QString&, const IPtr<IHbDataSetContainer>&) override {}
    TDataSet* CreateDataSet(const QString&, TComponent*) override { return nullptr; }
};
} // namespace

// The editor's services are reached through accessors over the service locator.
TEST_F(ObjRepo, DataSetsAccessorResolvesTheRegisteredService)
{
    // Registered as a singleton, so two calls of the accessor must give the same instance.
    GlobalContainer().RegisterType<IHbDataSets, TFakeDataSets>().AsSingleton();
    IPtr<IHbDataSets> a = HbDataSetsIntf();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), HbDataSetsIntf().get());
    EXPECT_ANY_THROW(HbDictionariesIntf());  // nothing registered
}

TEST_F(ObjRepo, FactoryManagerHandsOutTheRepository)
{
    // Factory manager, service locator and accessor lead to one shared repository; separate
    // instances would each work apart from the others.
    IPtr<IHbObjectRepository> viaFactory = FMCreateInterface<IHbObjectRepository>();
    EXPECT_EQ(viaFactory.get(), Repo.get());
    EXPECT_EQ(HbObjectRepositoryIntf().get(), Repo.get());
}

TEST(ObjRepoPrepare, StoresLevelsAndRoot)
{
    THbTestFolders folders;
    folders.WriteFile("app/Carvantis.ini", "[Main]\nProfil=P\n");
    // The state is reset by hand, as the fixture is not used: its own store set-up would hide what
    // PrepareObjRepoOptions does.
    HbAppOptionsFinalize();
    HbAppOptionsInitialize();
    RegisterRepoTestTypes();  // ctest runs each test in a process of its own
    GlobalContainer().RegisterType<ICommonParametryPliki, TCommonParametryPliki>().AsSingleton();
    PrepareObjRepoOptions();
    THbOptionsParams* p = GlobalOptionsParams();
    // Ordered from general to specific: Instancja stands last and is the level looked at first.
    EXPECT_EQ(p->ConfigHierarchy().ToStringList(), (QStringList{"Aplikacja", "Instancja"}));
    ASSERT_EQ(p->StoreParams()->Count(), 3);
    EXPECT_EQ(p->StoreParams()->GetItems(0)->Name(), QStringLiteral("Default"));
    EXPECT_EQ(p->StoreParams()->GetItems(1)->Name(), QStringLiteral("Instance"));
    EXPECT_EQ(p->StoreParams()->GetItems(2)->Name(), QStringLiteral("Profile"));
    // The casts to store parameter types rest on the order checked above: index 2 is the file
    // store of the profile, index 1 the database store.
    auto* prof = static_cast<THbStoreObjectToFileParams*>(p->StoreParams()->GetItems(2)->Params());
    // Compared as text, with the backslash that the set-up puts before the last folder; the files
    // are looked for further down with forward slashes.
    EXPECT_EQ(prof->DefaultFolder(), folders.Path("appdata/Velmora/Rv") + QStringLiteral("\\Parametry"));
    auto* ad = static_cast<THbStoreObjectADParams*>(p->StoreParams()->GetItems(1)->Params());
    EXPECT_EQ(ad->ConnectionName(), QStringLiteral("LP"));
    EXPECT_EQ(GlobalOptions()->Name(), QStringLiteral("\\"));
    EXPECT_EQ(GlobalOptions()->FullPathName(), QStringLiteral("\\"));

    // nodes go to the program's folder unless they name the profile store;
    // every save also runs a transaction on the database store
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"),
                                      {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + folders.Path("db/lp.fdb")});
    GlobalOptions()->StoreParams()->SetID(QStringLiteral("rv_root_config"));
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    TTestOptions o;
    repo->OptionsSet(QStringLiteral("\\Aplikacja\\W"), &o, {osoAllowCreate});
    repo->OptionsSet(QStringLiteral("\\Aplikacja\\U"), &o, {osoAllowCreate});
    auto* u = dynamic_cast<THbCustomOptions*>(repo->GetContainer(QStringLiteral("\\Aplikacja\\U")));
    // U names the Profile store and an id of its own, so its document becomes user_options.xml in
    // the profile folder. W is left with the default.
    u->StoreParams()->SetParamsName(QStringLiteral("Profile"));
    u->StoreParams()->SetID(QStringLiteral("user_options"));
    repo->Save();
    EXPECT_TRUE(QFileInfo::exists(folders.Path("app/Parametry/rv_root_config.xml")));
    EXPECT_TRUE(QFileInfo::exists(folders.Path("appdata/Velmora/Rv/Parametry/user_options.xml")));
    // The document must be in one place: a copy in the program's folder would mean that the store
    // name was not followed.
    EXPECT_FALSE(QFileInfo::exists(folders.Path("app/Parametry/user_options.xml")));
    // The connection is let go before its definition is removed and before the temporary folder
    // disappears.
    static_cast<THbStoreObjectADParams*>(p->StoreParams()->GetItems(1)->Params())->ReleaseConnection();
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    // The accessor returns a reference to the global pointer, so it can be cleared on the next
    // line; otherwise it would keep pointing at the deleted component.
    delete GlobalApplicationOptions();
    GlobalApplicationOptions() = nullptr;
    HbAppOptionsFinalize();
}

namespace {
// An export file whose branch is `depth` groups nested one in another.
QByteArray NestedGroupsFile(int depth)
{
    // The opening half of an outer group. It names its child twice, as an item of the collection
    // and as an ObjRepoGroupItem, inside which the child's own element follows.
    const QByteArray group =
        "<ObjRepoGroup><ObjectInfo><THbOptionsGroup type=\"THbOptionsGroup\"><Name>G</Name></THbOptionsGroup></ObjectInfo>"
        "<ObjectData><THbOptionsCollection type=\"THbOptionsCollection\"><Item type=\"THbOptionsItem\">"
        "<OptionClassName>THbOptionsGroup</OptionClassName><Option type=\"THbOptionsGroup\"><Name>G</Name></Option>"
        "</Item></THbOptionsCollection></ObjectData><ObjRepoGroupItems><ObjRepoGroupItem RepoName=\"G\">";
    const QByteArray last =
        "<ObjRepoGroup><ObjectInfo><THbOptionsGroup type=\"THbOptionsGroup\"><Name>G</Name></THbOptionsGroup></ObjectInfo>"
        "</ObjRepoGroup>";
    const QByteArray close = "</ObjRepoGroupItem></ObjRepoGroupItems></ObjRepoGroup>";
    // The innermost group is written apart, hence depth - 1 repeats: depth 3 gives two openings,
    // the last group and two closings. The depth must be at least 1.
    return "<ObjRepoTree RepoPath=\"\\D\" RepoName=\"G\">" + group.repeated(depth - 1) + last + close.repeated(depth - 1)
           + "</ObjRepoTree>";
}
} // namespace

// Import files nest groups up to a limit; past it the import's own error and
// the tree as it was. Deep branches export in text linear in their depth.
TEST_F(ObjRepo, DeepBranchesImportUpToTheLimitAndExportLinearly)
{
    const int limit = THbObjectRepositoryImport::MaxImportDepth;
    Repo->PreparePath(QStringLiteral("\\D"));
    // The first value is the smallest that must fail, 257 groups against a limit of 256. The
    // second shows that a far deeper file ends in the same error.
    for (int depth : {limit + 1, 100000}) {
        SCOPED_TRACE(depth);
        TMemoryStream in(NestedGroupsFile(depth));
        // The expected text carries the number 256 itself, so a change of MaxImportDepth has to be
        // followed here.
        ExpectMessage([&] { Repo->ObjectTreeLoadFromStream(in, QStringLiteral("\\D"), {}); },
                      QStringLiteral("Zbyt głębokie zagnieżdżenie grup w pliku importu (ponad 256 poziomów)."));
        TStringList names;
        Repo->GetOptionsList(QStringLiteral("\\D"), names, {});
        EXPECT_EQ(names.Count(), 0);
    }

    // One export size per depth, the smaller depth first; the ratio at the end relies on that
    // order.
    QList<qint64> sizes;
    // 128 and 256 groups, the second being the deepest branch that is accepted.
    for (int depth : {limit / 2, limit}) {
        SCOPED_TRACE(depth);
        // Each round starts from an empty \D, so the G of the round before cannot satisfy the
        // checks.
        Repo->DeleteElement(QStringLiteral("\\D"));
        Repo->PreparePath(QStringLiteral("\\D"));
        TMemoryStream in(NestedGroupsFile(depth));
        Repo->ObjectTreeLoadFromStream(in, QStringLiteral("\\D"), {});
        // One \G is added per level, so depth 2 would give \D\G\G. Finding that path proves that
        // no level was cut off.
        QString deepest = QStringLiteral("\\D");
        for (int i = 0; i < depth; ++i)
            deepest += QStringLiteral("\\G");
        EXPECT_TRUE(Repo->HasOptions(deepest));
        TMemoryStream out;
        Repo->ObjectTreeSaveToStream(out, QStringLiteral("\\D\\G"));
        sizes << out.Size();
        // what was exported imports again, as deep as before
        Repo->DeleteElement(QStringLiteral("\\D\\G"));
        // The export left the stream at its end, so it is rewound before it is read back.
        out.SetPosition(0);
        Repo->ObjectTreeLoadFromStream(out, QStringLiteral("\\D"), {});
        EXPECT_TRUE(Repo->HasOptions(deepest));
    }
    // twice the depth, twice the text (indenting every line by its depth
    // made it four times)
    EXPECT_LT(double(sizes[1]) / double(sizes[0]), 2.1) << sizes[0] << " " << sizes[1];
}
