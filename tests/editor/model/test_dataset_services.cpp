// Dictionaries shared by name with their life-time policies, and data sets
// made from repository definitions (the factory and its two build items).

#include "RvModelTestEnv.h"

#include "editor/model/HbDataSetsFactory.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbDataSetBuilders.h"
#include "platform/db/MemTable.h"

namespace {

// The registrations are global to the process and several tests need them, so the flag lets them
// run once, whichever test comes first. Helpers that store definitions call it themselves; a test
// that uses the services before storing anything has to call it directly.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbDataSetContainerTypes();
    RegisterHbADMemTableTypes();
    RegisterHbADDataSetCreatorsTypes();
    RegisterHbDataSetBuildersTypes();
    RegisterHbDBUtilsServices(GlobalContainer());
    RegisterHbDataSetDictionariesTypes();
    RegisterHbDataSetsFactoryTypes();
}

// A memory-table creator holding the rows (one text column NAZWA).
void FillCreator(THbADMemTableCreator& creator, const QStringList& names)
{
    // The field is described twice, here for the creator and below for the table that supplies the
    // rows. Name, type and size have to agree, since the saved rows are loaded back through the
    // creator.
    THbFieldInfoItem* f = creator.FieldsInfo()->Add(QStringLiteral("NAZWA"));
    f->SetDataType(ftString);
    f->SetSize(20);
    TMemTable rows;
    rows.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    rows.CreateDataSet();
    for (const QString& n : names)
        rows.AppendRecord({Variant(n)});
    TMemoryStream ms;
    rows.SaveToStream(ms);
    // Saving leaves the stream at its end; without going back to the start, the load would find
    // nothing to read.
    ms.SetPosition(0);
    creator.DataStore()->LoadFromStream(ms);
    creator.SetActive(true);
}

// A shared data set has one position for all its users, so the caller's place is marked and
// restored after the walk. An empty bookmark means there was no place to return to.
QStringList Names(TDataSet* ds)
{
    QStringList r;
    const TBookmark at = ds->Bookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("NAZWA"))->AsString();
    if (!at.isEmpty())
        ds->GotoBookmark(at);
    return r;
}

// The root comes from the options in use, so definitions are stored exactly where the dictionaries
// look for them.
QString DictionaryPath(const QString& name)
{
    return HbDataSetDictionariesOptions()->DefinitionsPath() + u'\\' + name;
}

// A dictionary definition stored in the repository for one test.
std::unique_ptr<TRvRepoPath> StoreDictionary(const QString& name, const QString& policy, const QStringList& rows)
{
    // The classes below are chosen by name, so they must be registered before the first name is
    // set.
    RegisterOnce();
    THbDataSetDictionaryElementDef def;
    def.SetDataSetCreatorClassName(QStringLiteral("THbADMemTableCreator"));
    // Setting the class name above creates the object behind DataSetCreator, and that name is what
    // makes this cast valid.
    FillCreator(*static_cast<THbADMemTableCreator*>(def.DataSetCreator()), rows);
    def.SetDataSetManagerClassName(QStringLiteral("THbDictionaryADDataSetManager"));
    def.SetLifeTimeManagerClassName(policy);
    // The caller must hold the returned object for as long as the test needs the stored
    // definition. The local definition ends with this function.
    return std::make_unique<TRvRepoPath>(DictionaryPath(name), &def);
}

TEST(Dictionaries, OneSharedDataSetPerNameWhateverTheLetterCase)
{
    auto stored = StoreDictionary(QStringLiteral("Stacje"), QStringLiteral("THbDictionaryLTM_Immediate"),
                                  {QStringLiteral("Kraków"), QStringLiteral("Gdańsk")});
    IPtr<THbDataSetDictionaries> d(new THbDataSetDictionaries);
    TDataSet* a = d->GetDataSet(QStringLiteral("Stacje"));
    // The second request differs in letter case and must give the very same pointer; the loaded
    // count of 1 confirms that no second entry was made.
    TDataSet* b = d->GetDataSet(QStringLiteral("STACJE"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(Names(a), (QStringList{"Kraków", "Gdańsk"}));
    EXPECT_EQ(d->LoadedCount(), 1);
}

TEST(Dictionaries, TheImmediatePolicyFreesTheLastUse)
{
    auto stored = StoreDictionary(QStringLiteral("Kraje"), QStringLiteral("THbDictionaryLTM_Immediate"),
                                  {QStringLiteral("PL")});
    IPtr<THbDataSetDictionaries> d(new THbDataSetDictionaries);
    // One use: one release frees it.
    TDataSet* once = d->GetDataSet(QStringLiteral("kraje"));
    // The use count goes from 1 to 0, and under this policy the element is removed at once, not
    // merely closed.
    d->ReleaseDataSet(once);
    EXPECT_EQ(d->FindElement(QStringLiteral("Kraje")), nullptr);

    // Two uses survive the first release.
    TDataSet* shared = d->GetDataSet(QStringLiteral("Kraje"));
    d->GetDataSet(QStringLiteral("Kraje"));
    // A use can be given back by name or by pointer, and the name ignores letter case. The count
    // goes from 2 to 1 here and to 0 with the release by pointer below.
    d->ReleaseDataSet(QStringLiteral("KRAJE"));
    // An assertion, because the next line goes through the pointer.
    ASSERT_NE(d->FindElement(QStringLiteral("Kraje")), nullptr);
    EXPECT_EQ(d->FindElement(QStringLiteral("Kraje"))->DataSetManager()->SharedDataSet(), shared);
    d->ReleaseDataSet(shared);
    EXPECT_EQ(d->FindElement(QStringLiteral("Kraje")), nullptr);

    // Releasing what was never handed out changes nothing.
    d->GetDataSet(QStringLiteral("Kraje"));
    // Declared after the dictionaries, so it is destroyed first: the copy it owns goes while the
    // dictionaries that count it still exist.
    TComponent owner;
    TDataSet* copy = d->GetDataSetCopy(QStringLiteral("Kraje"), &owner);
    // A copy is not given back this way; it is counted apart from the uses and ends when it is
    // destroyed. Neither this call nor the unknown name below raises an error, and the counts stay
    // at 1 use and 1 copy.
    d->ReleaseDataSet(copy);
    d->ReleaseDataSet(QStringLiteral("Nieznany"));
    // The counters belong to the concrete manager class, the one StoreDictionary names in each
    // definition.
    auto* manager = static_cast<THbDictionaryADDataSetManager*>(
        d->FindElement(QStringLiteral("Kraje"))->DataSetManager());
    EXPECT_EQ(manager->UseCount(), 1);
    EXPECT_EQ(manager->CopyCount(), 1);
}

TEST(Dictionaries, ACopyKeepsTheDictionaryLoaded)
{
    auto stored = StoreDictionary(QStringLiteral("Towary"), QStringLiteral("THbDictionaryLTM_Immediate"),
                                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    IPtr<THbDataSetDictionaries> d(new THbDataSetDictionaries);
    TComponent owner;
    TDataSet* shared = d->GetDataSet(QStringLiteral("Towary"));
    shared->First();
    TDataSet* copy = d->GetDataSetCopy(QStringLiteral("Towary"), &owner);
    EXPECT_EQ(copy->Owner(), &owner);
    EXPECT_NE(copy, shared);
    // Moving the copy to C must leave the shared data set on A: they have the same rows but
    // separate positions.
    copy->Last();
    EXPECT_EQ(shared->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("A")) << "own position";
    EXPECT_EQ(copy->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("C"));

    // Uses are now 0 but one copy remains, and either of the two is enough to keep the element.
    d->ReleaseDataSet(shared);
    EXPECT_NE(d->FindElement(QStringLiteral("Towary")), nullptr) << "the copy still lives";
    // Destroying the copy is itself the signal: no release call is made, and the element goes with
    // the last copy.
    delete copy;
    EXPECT_EQ(d->FindElement(QStringLiteral("Towary")), nullptr) << "the last copy went";
    // The next use loads it anew.
    EXPECT_EQ(Names(d->GetDataSet(QStringLiteral("Towary"))).size(), 3);
}

TEST(Dictionaries, TheWithApplicationPolicyKeepsEverything)
{
    auto stored = StoreDictionary(QStringLiteral("Waluty"), QStringLiteral("THbDictionaryLTM_WithApplication"),
                                  {QStringLiteral("PLN")});
    IPtr<THbDataSetDictionaries> d(new THbDataSetDictionaries);
    TDataSet* shared = d->GetDataSet(QStringLiteral("Waluty"));
    d->ReleaseDataSet(shared);
    // On the heap so that it can be deleted in the middle of the test, taking its copy along.
    auto* owner = new TComponent;
    d->GetDataSetCopy(QStringLiteral("Waluty"), owner);
    delete owner;
    // Neither a use nor a copy is left at this point; the immediate policy would have removed the
    // element.
    ASSERT_NE(d->FindElement(QStringLiteral("Waluty")), nullptr);
    EXPECT_EQ(d->GetDataSet(QStringLiteral("Waluty")), shared) << "the same data set again";
}

TEST(Dictionaries, AMissingDefinitionIsTheRepositorysError)
{
    RegisterOnce();
    IPtr<THbDataSetDictionaries> d(new THbDataSetDictionaries);
    EXPECT_THROW(d->GetDataSet(QStringLiteral("Brak")), Exception);
    // A failed load must leave no half-made entry behind, or a later request for the name would
    // find it.
    EXPECT_EQ(d->LoadedCount(), 0);
    // The factory hands out copies.
    auto stored = StoreDictionary(QStringLiteral("Porty"), QStringLiteral("THbDictionaryLTM_Immediate"),
                                  {QStringLiteral("Gdynia")});
    TComponent owner;
    // The factory is bound to one dictionary name and returns a copy that belongs to the given
    // owner, so the caller never holds the shared data set through it.
    TDataSet* copy = d->AsDataSetFactory(QStringLiteral("Porty"))->CreateDataSet(&owner);
    EXPECT_EQ(copy->Owner(), &owner);
    EXPECT_EQ(Names(copy), QStringList{"Gdynia"});
}

// ---------------------------------------------------------------- the data-set factory

std::unique_ptr<TRvRepoPath> StoreDataSet(const QString& name, const QStringList& rows)
{
    RegisterOnce();
    // Here the creator itself is the stored definition, with no manager or life-time policy around
    // it as a dictionary has.
    THbADMemTableCreator creator;
    FillCreator(creator, rows);
    THbDataSetsFactoryOptions options;
    return std::make_unique<TRvRepoPath>(options.DefinitionsPath() + u'\\' + name, &creator);
}

TEST(DataSetsFactory, CreatesTheDefinedDataSetOrNamesTheMissingOne)
{
    auto stored = StoreDataSet(QStringLiteral("Kraje"), {QStringLiteral("PL"), QStringLiteral("DE")});
    IPtr<THbDataSetsFactory> f(new THbDataSetsFactory);
    TComponent owner;
    TDataSet* ds = f->CreateDataSet(QStringLiteral("Kraje"), &owner);
    EXPECT_EQ(ds->Owner(), &owner);
    EXPECT_EQ(Names(ds), (QStringList{"PL", "DE"}));
    // The same data set reached through a factory bound to its name; each call makes a new one,
    // here with its 2 rows.
    EXPECT_EQ(f->AsDataSetFactory(QStringLiteral("Kraje"))->CreateDataSet(&owner)->RecordCount(), 2);
    // The caller gets an error that names the data set, and the repository's own error is kept
    // inside it for the cause.
    try {
        f->CreateDataSet(QStringLiteral("Brak"), &owner);
        FAIL() << "no definition";
    } catch (const EDataSetNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DataSet: Brak not found."));
        EXPECT_NE(e.InnerException(), nullptr) << "the repository's error inside";
    }
}

TEST(DataSetsFactory, BuildItemsFillAContainerAndTheLaterOfOneNameStays)
{
    auto kraje = StoreDataSet(QStringLiteral("Kraje"), {QStringLiteral("PL")});
    auto miasta = StoreDataSet(QStringLiteral("Miasta"), {QStringLiteral("Łódź"), QStringLiteral("Opole")});
    auto slownik = StoreDictionary(QStringLiteral("Stacje"), QStringLiteral("THbDictionaryLTM_Immediate"),
                                   {QStringLiteral("Kutno")});
    // The services the build items take, for this test only.
    IPtr<IHbDataSets> dataSets(new THbDataSetsFactory);
    IPtr<THbDataSetDictionaries> dictionaries(new THbDataSetDictionaries);
    // Puts the test's services behind the global access functions and sets the default ones back
    // in the destructor. That also happens when a failed assertion leaves the test early, so later
    // tests do not see these services.
    struct TServices {
        TServices(IPtr<IHbDataSets> d, IPtr<IHbDictionaries> s)
        {
            // The lambda holds a counted reference, so the service lives as long as the function
            // is installed.
            HbDataSetsIntf = [d] { return d; };
            HbDictionariesIntf = [s] { return s; };
        }
        ~TServices()
        {
            HbDataSetsIntf = HbDataSetsIntfFunc;
            HbDictionariesIntf = HbDictionariesIntfFunc;
        }
    } services(dataSets, IPtr<IHbDictionaries>(dictionaries.get()));

    THbDataSetContainerFactory factory;
    // Setting the class name creates the builder, so it must come before Builder is read. Callers
    // cast the result to the class they have just named.
    auto add = [&](const char* cls) { 
        THbDataSetBuildItem* item = factory.BuildColl()->Add();
        item->SetBuilderClassName(QString::fromLatin1(cls));
        return item->Builder();
    };
    auto* first = static_cast<THbDataSetRepoCreator*>(add("THbDataSetRepoCreator"));
    first->SetDataSetName(QStringLiteral("Dane"));
    first->SetRepoPath(QStringLiteral("Kraje"));
    auto* second = static_cast<THbDataSetRepoCreator*>(add("THbDataSetRepoCreator"));
    // The same name as the first item apart from letter case. The two items clash in the
    // container, and the later one wins.
    second->SetDataSetName(QStringLiteral("DANE"));
    second->SetRepoPath(QStringLiteral("Miasta"));
    second->SetOpenDataSet(true);
    auto* dictionary = static_cast<THbDataSetDictionaryCreator*>(add("THbDataSetDictionaryCreator"));
    dictionary->SetDataSetName(QStringLiteral("Stacje"));
    dictionary->SetRepoPath(QStringLiteral("Stacje"));
    EXPECT_EQ(second->GetDescription(), QStringLiteral("Tworzenie zbioru: DANE: Miasta"));
    EXPECT_EQ(dictionary->GetDescription(), QStringLiteral("Tworzenie słownika: Stacje: Stacje"));

    TComponent owner;
    IPtr<IHbDataSetContainer> c;
    factory.CreateContainer(&owner, c);
    ASSERT_TRUE(bool(c));
    // Three items give two data sets, because Dane and DANE are one name. The rows read below come
    // from Miasta, the path of the later item.
    EXPECT_EQ(c->GetCount(), 2);
    EXPECT_EQ(Names(c->GetByName(QStringLiteral("Dane"))), (QStringList{"Łódź", "Opole"}));
    TDataSet* stacje = c->GetByName(QStringLiteral("Stacje"));
    // The dictionary item puts a copy into the container, owned by the container's data set owner
    // and not by the component passed to CreateContainer.
    EXPECT_EQ(stacje->Owner(), c->GetDataSetOwner());
    EXPECT_EQ(Names(stacje), QStringList{"Kutno"});
    // The copy in the container keeps the dictionary loaded in the service installed above, even
    // under the immediate policy.
    EXPECT_NE(dictionaries->FindElement(QStringLiteral("Stacje")), nullptr);

    // A definition that is a container factory fills a given container.
    TRvRepoPath stored(THbDataSetsFactoryOptions().DefinitionsPath() + QStringLiteral("\\Komplet"), &factory);
    // This container is made by the service locator and filled from outside, where CreateContainer
    // made its own. The stored factory runs the same three items, so the count is 2 again.
    IPtr<IHbDataSetContainer> other = ServiceLocator::GetService<IHbDataSetContainer>();
    HbDataSetsIntf()->BuildDataSetContainer(QStringLiteral("Komplet"), other);
    EXPECT_EQ(other->GetCount(), 2);
}

}  // namespace
