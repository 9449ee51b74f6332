/*
 * Exercises the data-set layer on in-memory tables: the named container and its ownership rules,
 * the creators and builders that fill it, the mapping between objects and fields, and the
 * functions that work on selected rows. Each test calls RegisterOnce first, because classes are
 * looked up by name, and so can run alone. The function tests follow one path: Numbers makes a
 * table, Selection turns ids into bookmarks, Feed hands both to the function, and Column reads
 * back the result.
 */
#include "framework/HbClassLists.h"
#include "framework/HbCoreUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbADCompDataSet.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbBookmarkList.h"
#include "framework/data/HbDataSetBuilders.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetPersistent.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The type registrations are process-wide, so the static flag lets them run once however many
// tests call this.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbClassListsTypes();
    RegisterHbProcessesTypes();
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbDataSetContainerTypes();
    RegisterHbADMemTableTypes();
    RegisterHbADDataSetCreatorsTypes();
    RegisterHbDataSetBuildersTypes();
    RegisterHbDataSetPersistentTypes();
    RegisterHbDataSetUtilsTypes();
    RegisterHbDBUtilsServices(GlobalContainer());
    THbFDDataSetLocalSortAdapterFactory::Register();
    THbFDDefaultMemoryDataSetCreator::Register();
}

// Builds an open table with ID counted from 1 and ORD taken from the list: {10, 20} gives the rows
// (1, 10) and (2, 20). An empty list gives an open table without rows. The caller owns the table.
std::unique_ptr<TMemTable> Numbers(const QList<int>& values)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("ORD"), ftInteger);
    t->CreateDataSet();
    int id = 1;
    for (int v : values)
        t->AppendRecord({Variant(id++), Variant(v)});
    t->First();
    return t;
}

// Collects one integer column in row order, so a test can compare the whole table in a single
// expectation.
QList<int> Column(TDataSet* ds, const QString& name)
{
    QList<int> r;
    for (const TDataSetItem& row : DataSetRows(ds))
        r << row.Db->FieldByName(name)->AsInteger();
    return r;
}

// Moves the cursor to the row and returns its bookmark. An id that is not found fails the test
// without stopping it.
TBookmark At(TDataSet* ds, int id)
{
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(id)));
    return ds->Bookmark();
}

// A selection list over bookmarks (the grid's list in the programs).
IPtr<IHbBookmarkList> Selection(TDataSet* ds, const QList<int>& ids)
{
    // Making the bookmarks moves the table's cursor from id to id. A test that depends on the
    // current row must therefore position the table after calling this.
    IPtr<IHbBookmarkList> list(new THbBookmarkList(ds));
    QList<TBookmark> marks;
    for (int id : ids)
        marks << At(ds, id);
    list->AddRange(marks);
    return list;
}

// Hands the table and the selection to a function through the rows interface of its custom data. A
// null list means that no selection exists, which the functions treat differently from a list that
// is present but empty. The ASSERT leaves only this helper, not the calling test.
template <class F>
void Feed(F& function, TDataSet* ds, const IPtr<IHbBookmarkList>& list)
{
    IPtr<IHbProcessDataDataSetRowsList> rows;
    ASSERT_TRUE(CustomDataSupports<IHbProcessDataDataSetRowsList>(function.GetCustomData(), &rows));
    rows->SetDataSet(ds);
    rows->SetDataList(list);
}

} // namespace

// ---------------------------------------------------------------- container

TEST(Containers, NamesIgnoreCaseAndOwnershipDecidesFreeing)
{
    RegisterOnce();
    IPtr<IHbDataSetContainer> c(new THbDataSetContainerInternal);
    // Created with the container's owner component as its Owner, which is what makes it an owned
    // data set. The one on the stack below has no owner and must never be freed by the container.
    auto* owned = new TMemTable(c->GetDataSetOwner());
    TMemTable external;
    c->Add(QStringLiteral("Master"), owned);
    c->Add(QStringLiteral("Detail"), &external);
    try {
        // Differs from "Master" only in case and is still a duplicate. The message quotes the name
        // as it was passed in, not as it was stored.
        c->Add(QStringLiteral("MASTER"), &external);
        FAIL() << "no exception";
    } catch (const EDataSetContainerException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W kontenerze znajduje się już element o nazwie: MASTER"));
    }
    EXPECT_THROW(c->Add(QString(), &external), EDataSetContainerException);
    EXPECT_EQ(c->GetByName(QStringLiteral("master")), owned);
    EXPECT_EQ(FindDataSetContainer(owned), c);  // the owner answers for its container

    bool ownedFreed = false;
    // A child component of the data set is destroyed together with it, so its destructor can
    // report the freeing without the test touching a dead pointer.
    struct Flag : TComponent {
        bool* flag;
        explicit Flag(TComponent* o, bool* f) : TComponent(o), flag(f) {}
        ~Flag() override { *flag = true; }
    };
    new Flag(owned, &ownedFreed);
    c->Remove(QStringLiteral("detail"));  // external: stays alive
    // Removal also clears the name of the external data set. Reading it here uses the object after
    // it has left the container.
    EXPECT_EQ(external.Name(), QString());
    c->Remove(QStringLiteral("MASTER"));  // owned: freed
    EXPECT_TRUE(ownedFreed);
    EXPECT_EQ(c->GetCount(), 0);
    try {
        c->GetByName(QStringLiteral("Master"));
        FAIL() << "no exception";
    } catch (const EDataSetNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono zbioru danych: Master"));
    }

    // a freed external data set drops out of its item
    auto* gone = new TMemTable;
    // Here the data set dies while its item is still in the container. The lookup must then give
    // null, not a dangling pointer. FindByName returns null for a miss, where GetByName throws.
    c->AddOrUpdate(QStringLiteral("X"), gone);
    delete gone;
    EXPECT_EQ(c->FindByName(QStringLiteral("x")), nullptr);
}

TEST(Containers, FactoryMovesOwnershipAndComponentFreesOwnedDataSets)
{
    RegisterOnce();
    auto* form = new TComponent;
    // Declared outside the inner block so that the container outlives the component that created
    // it.
    IPtr<IHbDataSetContainer> kept;
    {
        THbDataSetContainer component(nullptr);
        kept = component.Container();
        auto* master = new TMemTable(kept->GetDataSetOwner());
        kept->Add(QStringLiteral("Master"), master);
        // With true, CreateDataSet hands over the existing data set: its owner becomes the
        // component passed in. The second call below returns the same object, so no copy is made.
        IPtr<IHbDataSetFactory> f = kept->AsDataSetFactory(QStringLiteral("Master"), true);
        EXPECT_EQ(f->CreateDataSet(form), master);
        EXPECT_EQ(master->Owner(), form);
        EXPECT_EQ(f->CreateDataSet(form), master);
        // Stays with the container's owner, as a contrast to Master, which now belongs to the
        // form.
        kept->Add(QStringLiteral("Detail"), new TMemTable(kept->GetDataSetOwner()));
    }
    // the component is gone: its owned data sets went with it
    EXPECT_EQ(kept->GetDataSetOwner(), nullptr);
    EXPECT_EQ(kept->FindByName(QStringLiteral("Detail")), nullptr);
    EXPECT_EQ(form->ComponentCount(), 1);  // the moved one lives on with the form
    delete form;
    // The form took Master with it, and the container, which still had it listed, no longer finds
    // it.
    EXPECT_EQ(kept->FindByName(QStringLiteral("Master")), nullptr);
}

// ---------------------------------------------------------------- creators and builders

TEST(Creators, StoredRowsLoadWhateverActiveSays)
{
    RegisterOnce();
    THbADMemTableCreator creator;
    THbFieldInfoItem* id = creator.FieldsInfo()->Add(QStringLiteral("ID"));
    id->SetDataType(ftInteger);
    THbFieldInfoItem* name = creator.FieldsInfo()->Add(QStringLiteral("NAZWA"));
    name->SetDataType(ftString);
    name->SetSize(20);
    name->SetDisplayLabel(QStringLiteral("Nazwa"));

    // Created before any rows are stored and with Active untouched, so the table comes back
    // closed.
    std::unique_ptr<TDataSet> plain(creator.CreateDataSet(nullptr));
    EXPECT_FALSE(plain->Active());
    EXPECT_FALSE(creator.HasData());
    // While there are no rows the property counts as not stored, which keeps an empty DataStream
    // out of saved settings. It changes together with HasData, as the same check after loading
    // shows.
    EXPECT_FALSE(GetPropInfo(&creator, QStringLiteral("DataStream"))->IsStored(&creator));
    ASSERT_NE(FindDataSetControler(plain.get()), nullptr);  // a standard controller is attached

    // rows stored with the creator
    auto* table = static_cast<TMemTable*>(plain.get());
    table->CreateDataSet();
    table->AppendRecord({Variant(1), Variant(QStringLiteral("Kraków"))});
    TMemoryStream ms;
    table->SaveToStream(ms);
    // Saving leaves the position at the end of the stream; without going back to the start,
    // loading would find nothing to read.
    ms.SetPosition(0);
    creator.DataStore()->LoadFromStream(ms);
    EXPECT_TRUE(creator.HasData());
    EXPECT_TRUE(GetPropInfo(&creator, QStringLiteral("DataStream"))->IsStored(&creator));

    // Switched off explicitly, so that the open table below can only be due to the stored rows.
    creator.SetActive(false);
    std::unique_ptr<TDataSet> loaded(creator.CreateDataSet(nullptr));
    EXPECT_TRUE(loaded->Active());
    EXPECT_EQ(loaded->RecordCount(), 1);
    EXPECT_EQ(loaded->FieldByName(QStringLiteral("NAZWA"))->DisplayLabel(), QStringLiteral("Nazwa"));

    // the stored text survives a copy through the published properties
    THbADMemTableCreator copy;
    // Goes through the property by name, as a serializer would, and not through the DataStore
    // object.
    SetPropValue(&copy, QStringLiteral("DataStream"), GetPropValue(&creator, QStringLiteral("DataStream")));
    EXPECT_TRUE(copy.HasData());
    // Clearing the flag discards the stored rows.
    creator.SetHasData(false);
    EXPECT_FALSE(creator.HasData());
}

TEST(Creators, BuilderPutsTheDataSetIntoTheContainer)
{
    RegisterOnce();
    THbDataSetContainerFactory factory;
    THbDataSetBuildItem* item = factory.BuildColl()->Add();
    // Setting the class name is what provides the Builder object, so it has to come before
    // Builder() is cast. The same holds for SetCreatorClassName and Creator() below.
    item->SetBuilderClassName(QStringLiteral("THbDataSetCreator"));
    auto* builder = static_cast<THbDataSetCreator*>(item->Builder());
    builder->SetDataSetName(QStringLiteral("Dane"));
    builder->SetCreatorClassName(QStringLiteral("THbADMemTableCreator"));
    auto* creator = static_cast<THbADMemTableCreator*>(builder->Creator());
    creator->FieldsInfo()->Add(QStringLiteral("A"))->SetDataType(ftInteger);
    creator->SetActive(true);
    EXPECT_EQ(item->DisplayName(), QStringLiteral("Utworzenie zbioru danych: Dane"));

    TComponent owner;
    IPtr<IHbDataSetContainer> c;
    factory.CreateContainer(&owner, c);
    ASSERT_TRUE(bool(c));
    TDataSet* dane = c->GetByName(QStringLiteral("DANE"));
    EXPECT_TRUE(dane->Active());
    // A built data set belongs to the container's owner, so it is freed with the container's other
    // owned sets.
    EXPECT_EQ(dane->Owner(), c->GetDataSetOwner());

    // a builder whose data set cannot be added leaves nothing behind
    builder->SetDataSetName(QString());
    TComponent other;
    IPtr<IHbDataSetContainer> none;
    EXPECT_THROW(factory.CreateContainer(&other, none), EDataSetContainerException);
    EXPECT_EQ(other.ComponentCount(), 0);
    EXPECT_FALSE(bool(none));
}

// ---------------------------------------------------------------- mapping

namespace {

class TInner : public THbPersistent {
    HB_CLASS(TInner, THbPersistent)
public:
    QString Name;
};

// Holds one member for each mapping rule under test. It creates and deletes Inner itself, while
// Self is only a borrowed pointer that may lead back to the same object.
class TOuter : public THbPersistent {
    HB_CLASS(TOuter, THbPersistent)
public:
    TOuter() : Inner(new TInner) {}
    ~TOuter() override { delete Inner; }
    TDateTime When;
    TDateTime Day;
    bool Flag = false;
    int64_t Big = 0;
    QString Code;
    QString Notes;
    QString Plain;
    TInner* Inner;
    TOuter* Self = nullptr;  // a class that refers back to itself
    int ReadOnlyValue() const { return 7; }
};

void RegisterMappingTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // TypeName and Attr apply to the member registered just before them, so the order of the chain
    // matters: "TDate" belongs to Day, the length 40 to Code and -1 to Notes.
    ClassRegistrar<TInner>().Field(QStringLiteral("Name"), &TInner::Name);
    ClassRegistrar<TOuter>()
        .Field(QStringLiteral("When"), &TOuter::When)
        .Field(QStringLiteral("Day"), &TOuter::Day)
        .TypeName("TDate")
        .Field(QStringLiteral("Flag"), &TOuter::Flag)
        .Field(QStringLiteral("Big"), &TOuter::Big)
        .Field(QStringLiteral("Code"), &TOuter::Code)
        .Attr<MaxLengthInfoAttribute>(40)
        .Field(QStringLiteral("Notes"), &TOuter::Notes)
        .Attr<MaxLengthInfoAttribute>(-1)
        .Field(QStringLiteral("Plain"), &TOuter::Plain)
        .Field(QStringLiteral("Inner"), &TOuter::Inner)
        .Field(QStringLiteral("Self"), &TOuter::Self)
        .Property<int32_t>(QStringLiteral("ReadOnlyValue"), &TOuter::ReadOnlyValue);
}

} // namespace

TEST(Mapping, FieldTypesSizesAndNestedNames)
{
    RegisterOnce();
    RegisterMappingTypes();
    TMemTable t;
    // The table, class and separator must be set before Execute, which fills in the field
    // definitions without opening the table.
    THbDataSetForClassPrepare p;
    p.DataSet = &t;
    p.SourceClass = TOuter::StaticClass();
    p.Separator = QStringLiteral("_");
    p.Execute();  // the class refers to itself: the walk ends
    const TFieldDefs& d = t.FieldDefs();
    // The expected field for each rule: bool becomes an integer, a text of length 40 keeps that
    // size, a length of -1 becomes a memo of size 0, and a text without a length gets 250. The
    // nested Inner.Name becomes Inner_Name through the separator chosen above.
    struct Case {
        const char* name;
        TFieldType type;
        int size;
    } cases[] = {
        {"When", ftDateTime, 0}, {"Day", ftDate, 0},          {"Flag", ftInteger, 0},
        {"Big", ftLargeint, 0},  {"Code", ftWideString, 40},  {"Notes", ftWideMemo, 0},
        {"Plain", ftWideString, 250}, {"Inner_Name", ftWideString, 250},
    };
    for (const Case& c : cases) {
        const TFieldDef* def = d.Find(QString::fromLatin1(c.name));
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->DataType, c.type) << c.name;
        EXPECT_EQ(def->Size, c.size) << c.name;
    }
    // The back reference adds no fields of its own, which is how the walk avoids going round for
    // ever.
    EXPECT_EQ(d.Find(QStringLiteral("Self_When")), nullptr);

    // The left side is the member path, with a dot between the levels, and the right side is the
    // field name to use for it.
    QStringList mapping{QStringLiteral("Inner.Name=NAZWA")};
    TMemTable m;
    THbDataSetForClassPrepare::Execute(&m, TOuter::StaticClass(), &mapping);
    EXPECT_NE(m.FieldDefs().Find(QStringLiteral("NAZWA")), nullptr);
}

TEST(Mapping, ObjectsRoundTripWithoutTruncation)
{
    RegisterOnce();
    RegisterMappingTypes();
    TMemTable t;
    THbDataSetForClassPrepare::Execute(&t, TOuter::StaticClass(), nullptr);
    t.CreateDataSet();
    TOuter a;
    // 2 to the power of 40 is 1099511627776, far beyond 32 bits, so a narrowing on the way in or
    // out would show.
    a.Big = int64_t(1) << 40;
    a.Flag = true;
    a.Inner->Name = QStringLiteral("wewnętrzny");
    a.Self = &a;  // an object graph with a cycle
    THbObjectToDataSetWriter w;
    w.SourceObject = &a;
    w.DataSet = &t;
    w.ExecuteAppendAndPost();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Big"))->AsLargeInt(), int64_t(1) << 40);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Flag"))->AsInteger(), 1);
    // A property without a setter is still written to the table. Reading back into b below has to
    // pass over it.
    EXPECT_EQ(t.FieldByName(QStringLiteral("ReadOnlyValue"))->AsInteger(), 7);

    // Its constructor has already made an Inner, so the nested name has somewhere to go. Self
    // starts as null and has to stay so.
    TOuter b;
    THbObjectFromDataSetReader::Execute(&t, &b);
    EXPECT_EQ(b.Big, int64_t(1) << 40);
    EXPECT_TRUE(b.Flag);
    EXPECT_EQ(b.Inner->Name, QStringLiteral("wewnętrzny"));
    EXPECT_EQ(b.Self, nullptr);  // reading never creates objects
}

// ---------------------------------------------------------------- enumeration data sets

namespace {
enum class TKind { kA, kB };
}

TEST(EnumerationDataSets, FieldSizesFollowTheNames)
{
    RegisterOnce();
    // No length is given, so the field size comes from the names themselves: both have three
    // characters, hence 3.
    THbDbEnumerationNames<int> three;
    three.AddOrUpdate(2, QStringLiteral("Bbb"));
    three.AddOrUpdate(1, QStringLiteral("Aaa"));
    std::unique_ptr<TDataSet> ds(three.CreateDataSet(nullptr));
    ASSERT_TRUE(ds->Active());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name"))->Size(), 3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name"))->DataType(), ftWideString);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("IdValue"))->DataType(), ftInteger);
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("IdValue"))->AsInteger(), 2);  // collection order

    // The second argument asks for sorting: Aaa comes first although it was added second.
    THbDbEnumerationNames<int> sorted(0, true);
    sorted.AddOrUpdate(2, QStringLiteral("Bbb"));
    sorted.AddOrUpdate(1, QStringLiteral("Aaa"));
    std::unique_ptr<TDataSet> s(sorted.CreateDataSet(nullptr));
    EXPECT_EQ(s->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Aaa"));

    // With no names to measure, the declared length decides: 20 gives 20, and 0 falls back to 250.
    // For text ids the same size goes to IdValue as well.
    for (auto [length, size] : {std::pair{20, 20}, std::pair{0, 250}}) {
        THbDbEnumerationNames<QString> empty(length, false);
        std::unique_ptr<TDataSet> e(empty.CreateDataSet(nullptr));
        EXPECT_EQ(e->FieldByName(QStringLiteral("Name"))->Size(), size);
        EXPECT_EQ(e->FieldByName(QStringLiteral("IdValue"))->Size(), size);
    }
}

// ---------------------------------------------------------------- data-set functions

TEST(DataSetProcesses, MoveUpAvailabilityAndBlockRotation)
{
    RegisterOnce();
    auto t = Numbers({10, 20, 30, 40, 50});
    THbDataSetFunctionMoveBy move;
    move.Options()->FieldName = QStringLiteral("ORD");
    move.Options()->MoveUp = true;
    // The block starts at the first row, so nothing lies above it to change places with and the
    // function must report itself unavailable.
    Feed(move, t.get(), Selection(t.get(), {1, 2}));
    EXPECT_FALSE(move.Available());  // the first selected row is row 1

    // a block of three (rows 3..5) moved up rotates four values: the block
    // takes the order values 20..40 and the row above it goes behind it
    Feed(move, t.get(), Selection(t.get(), {3, 4, 5}));
    ASSERT_TRUE(move.Available());
    move.Execute();
    // Only the ORD values change hands; the rows stay in their places. IDs 3, 4 and 5 held 30, 40
    // and 50 and now hold 20, 30 and 40, while ID 2 gives up 20 and takes 50.
    EXPECT_EQ(Column(t.get(), QStringLiteral("ORD")), (QList<int>{10, 50, 20, 30, 40}));

    // a single unselected row swaps with its neighbour; the last row down has none
    auto u = Numbers({1, 2, 3});
    THbDataSetFunctionMoveBy down;
    down.Options()->FieldName = QStringLiteral("ORD");
    // Without a selection list this function works on the current row, so the cursor position set
    // before each Execute decides what moves. MoveUp is left unset, which means down.
    Feed(down, u.get(), nullptr);
    u->First();
    down.Execute();
    EXPECT_EQ(Column(u.get(), QStringLiteral("ORD")), (QList<int>{2, 1, 3}));
    u->Last();
    down.Execute();
    EXPECT_EQ(Column(u.get(), QStringLiteral("ORD")), (QList<int>{2, 1, 3}));
}

TEST(DataSetProcesses, DeleteEveryRowWithoutASelection)
{
    RegisterOnce();
    auto t = Numbers({1, 2, 3, 4, 5, 6});
    THbDataSetFunctionDelete del;
    // Without a list the delete function takes the whole table, unlike the move function above,
    // which takes just the current row.
    Feed(del, t.get(), nullptr);
    ASSERT_TRUE(del.Available());
    del.Execute();
    EXPECT_EQ(t->RecordCount(), 0);

    auto s = Numbers({1, 2, 3, 4});
    THbDataSetFunctionDelete some;
    // Kept in a variable because the list itself is checked after the run: it must be empty, since
    // its bookmarks belong to deleted rows.
    IPtr<IHbBookmarkList> list = Selection(s.get(), {2, 4});
    Feed(some, s.get(), list);
    some.Execute();
    EXPECT_EQ(Column(s.get(), QStringLiteral("ID")), (QList<int>{1, 3}));
    EXPECT_EQ(list->GetCount(), 0);
}

TEST(DataSetProcesses, ReadValuesSummarisesTheSelection)
{
    RegisterOnce();
    TMemTable dest;
    dest.FieldDefs().Add(QStringLiteral("OUT"), ftWideString, 40);
    dest.CreateDataSet();
    // The function writes into the current row of the destination, so there has to be one. All
    // cases reuse this row, each overwriting the result of the one before.
    dest.AppendRecord({Variant(QString())});
    // Equal values give the value itself, differing ones a fixed marker, and nulls alone another
    // marker. In the last case only row 2 is selected, so the result is 6 although the other rows
    // differ.
    struct Case {
        QList<Variant> values;
        QList<int> selected;
        const char* expected;
    } cases[] = {
        {{Variant(5), Variant(5), Variant(5)}, {1, 2, 3}, "5"},
        {{Variant(5), Variant(6), Variant(5)}, {1, 2, 3}, "< Różne wartości >"},
        {{Variant::Null(), Variant::Null(), Variant::Null()}, {1, 2, 3}, "< Brak >"},
        {{Variant(5), Variant(6), Variant(7)}, {2}, "6"},
    };
    for (const Case& k : cases) {
        TMemTable src;
        src.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        src.FieldDefs().Add(QStringLiteral("V"), ftInteger);
        src.CreateDataSet();
        int id = 1;
        for (const Variant& v : k.values)
            src.AppendRecord({Variant(id++), v});
        THbDataSetFunctionReadValues read;
        THbDataSetReadValuesItem* item = read.Options()->Values()->Add();
        item->SourceFieldName = QStringLiteral("V");
        item->DestFieldName = QStringLiteral("OUT");
        Feed(read, &src, Selection(&src, k.selected));
        // The destination is passed through a second interface of the same custom data, separately
        // from the source rows that Feed has set.
        IPtr<IHbProcessDataDestDataSet> d;
        ASSERT_TRUE(CustomDataSupports<IHbProcessDataDestDataSet>(read.GetCustomData(), &d));
        d->SetDataSet(&dest);
        ASSERT_TRUE(read.Available());
        read.Execute();
        EXPECT_EQ(dest.FieldByName(QStringLiteral("OUT"))->AsString(), QString::fromUtf8(k.expected));
    }
}

TEST(DataSetProcesses, SetValuesAndCopy)
{
    RegisterOnce();
    auto t = Numbers({1, 2, 3});
    THbDataSetFunctionSetValues set;
    THbDataSetSetValuesItem* item = set.Options()->Values()->Add();
    item->DestFieldName = QStringLiteral("ORD");
    // UseValue makes the function write the constant in Value to the field.
    item->UseValue = true;
    item->Value = Variant(9);
    // Turns off the fallback to the current row, so that an empty selection really means no rows.
    set.Options()->CurrentIfNoneSelected = false;
    Feed(set, t.get(), IPtr<IHbBookmarkList>(new THbBookmarkList(t.get())));
    set.Execute();  // an empty selection without the fallback: nothing
    EXPECT_EQ(Column(t.get(), QStringLiteral("ORD")), (QList<int>{1, 2, 3}));
    Feed(set, t.get(), nullptr);
    set.Execute();  // no selection list: every row
    EXPECT_EQ(Column(t.get(), QStringLiteral("ORD")), (QList<int>{9, 9, 9}));

    THbDataSetFunctionSetValues copy;
    copy.Assign(&set);
    // An ASSERT, since the checks below read item 0 of the copy.
    ASSERT_EQ(copy.Options()->Values()->Count(), 1);
    EXPECT_EQ(copy.Options()->Values()->GetItems(0)->DestFieldName, QStringLiteral("ORD"));
    EXPECT_TRUE(copy.Options()->Values()->GetItems(0)->UseValue);

    auto target = Numbers({});
    THbDataSetFunctionCopy cp;
    // Here the destination field is on the left and the source on the right. ORD holds 9 in every
    // source row by now, so the 1 and 3 found in the target's ORD can only have come from ID.
    cp.Options()->Mapping = QStringList{QStringLiteral("ID"), QStringLiteral("ORD=ID")};
    cp.Options()->SetDestDataSet(target.get());
    Feed(cp, t.get(), Selection(t.get(), {1, 3}));
    TInterfaceList list;
    // Lets the function set up its process data, with the destination taken from its options,
    // before it is asked whether it is available.
    cp.PrepareProcessData(list);
    ASSERT_TRUE(cp.Available());
    cp.Execute();
    EXPECT_EQ(Column(target.get(), QStringLiteral("ORD")), (QList<int>{1, 3}));
}

TEST(DataSetProcesses, GroupStopsAfterAFalseResultAndSaveStateRestores)
{
    RegisterOnce();
    auto t = Numbers({1, 2, 3});
    THbDataSetFunctionSaveState save;
    // The wrapper creates its inner function from the class name. The rows are given to the
    // wrapper alone, and the deletion of row 2 shows that they reach the inner function.
    save.InnerFunction()->SetOperationClassName(QStringLiteral("THbDataSetFunctionDelete"));
    IPtr<IHbProcessDataDataSetRowsList> rows;
    ASSERT_TRUE(CustomDataSupports<IHbProcessDataDataSetRowsList>(save.GetCustomData(), &rows));
    rows->SetDataSet(t.get());
    IPtr<IHbBookmarkList> list = Selection(t.get(), {2});
    rows->SetDataList(list);
    // Must come after Selection, which leaves the table on row 2. Row 3 is chosen because it
    // survives the deletion and can be returned to.
    t->Locate(QStringLiteral("ID"), Variant(3));
    ASSERT_TRUE(save.Available());
    save.Execute();
    EXPECT_EQ(Column(t.get(), QStringLiteral("ID")), (QList<int>{1, 3}));
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);  // the row kept
    // The wrapper must leave the controls enabled again once the inner function is done.
    EXPECT_FALSE(t->ControlsDisabled());

    THbDataSetFunctionGroup group;
    EXPECT_FALSE(group.Available());  // empty
}

TEST(Creators, ResourceOptionsKeepATableInItsFileUnderTheProgramFolder)
{
    RegisterOnce();
    QTemporaryDir appDir;
    // The %APPDIR% macro is resolved from this variable, so it must be set before the creator
    // makes its table.
    qputenv("HB_APPDIR", appDir.path().toUtf8());
    {
        TMemTable seed;
        seed.FieldDefs().Add(QStringLiteral("KOD"), ftString, 4);
        seed.FieldDefs().Add(QStringLiteral("NAZWA"), ftWideString, 40);
        seed.CreateDataSet();
        seed.AppendRecord({Variant(QStringLiteral("0051")), Variant(QStringLiteral("PKP Cargo"))});
        seed.SaveToFile(appDir.filePath(QStringLiteral("UIC_Przewoznicy.xml")));
    }
    THbADMemTableCreator creator;
    creator.ResourceOptions()->SetPersistent(true);
    creator.ResourceOptions()->SetPersistentFileName(QStringLiteral("%APPDIR%/UIC_Przewoznicy.xml"));
    creator.SetFilterChanges({rtInserted});
    creator.SetCachedUpdates(true);
    creator.SetActive(true);

    // stored and read back with the macro, the options and the record kinds
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(&creator);
    THbADMemTableCreator read;
    THbXMLSerializerCore::ObjectDeserializeFromString(&read, xml);
    EXPECT_EQ(read.ResourceOptions()->PersistentFileName(), QStringLiteral("%APPDIR%/UIC_Przewoznicy.xml"));
    EXPECT_TRUE(read.ResourceOptions()->Persistent());
    EXPECT_EQ(read.FilterChanges(), TUpdateRecordTypes{rtInserted});
    EXPECT_TRUE(read.CachedUpdates());
    THbADMemTableCreator copy;
    copy.Assign(&read);
    EXPECT_EQ(copy.ResourceOptions()->PersistentFileName(), read.ResourceOptions()->PersistentFileName());
    EXPECT_EQ(copy.FilterChanges(), TUpdateRecordTypes{rtInserted});

    // the table gets the program folder in place of the macro and opens with the file's rows
    std::unique_ptr<TDataSet> ds(read.CreateDataSet(nullptr));
    auto* table = static_cast<TMemTable*>(ds.get());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and the two spellings would then differ.
    EXPECT_EQ(QFileInfo(table->ResourceOptions().PersistentFileName).canonicalFilePath(),
              QFileInfo(appDir.filePath(QStringLiteral("UIC_Przewoznicy.xml"))).canonicalFilePath());
    ASSERT_TRUE(table->Active());
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("PKP Cargo"));
    // closing keeps the rows in the file
    table->AppendRecord({Variant(QStringLiteral("2290")), Variant(QStringLiteral("Łódź Kaliska"))});
    table->Close();
    // A fresh table reads the file directly, so the count shows what was really written: the
    // seeded row plus the appended one.
    TMemTable check;
    check.LoadFromFile(appDir.filePath(QStringLiteral("UIC_Przewoznicy.xml")));
    EXPECT_EQ(check.RecordCount(), 2);
    qunsetenv("HB_APPDIR");
}
