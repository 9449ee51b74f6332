// The data-set processes over their process data: rows removed by the tick
// list, data sets read from files, the active data set, the container built
// or cleared, the notepad copy, the expression source, the emptiness
// condition and the list-box ticks.

#include "RvProcessTestEnv.h"

#include "editor/model/uRvDaneIntf.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbBookmarkList.h"
#include "framework/data/HbDataSetBuilders.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/ADExpression.h"
#include "platform/db/MemTable.h"

#include <QTemporaryDir>


namespace {

// The registrations go into places shared by the whole program, so they are made once, however
// many tests ask for them.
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
    RegisterHbDataSetUtilsTypes();
    RegisterHbDBUtilsServices(GlobalContainer());
}

// Builds an open table in memory with one text column and a row for each name. A caller that
// passes an owner must release the returned pointer, or the table would have two owners and be
// deleted twice.
std::unique_ptr<TMemTable> Table(const QStringList& names, TComponent* owner = nullptr)
{
    auto t = std::make_unique<TMemTable>(owner);
    t->FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    t->CreateDataSet();
    for (const QString& n : names)
        t->AppendRecord({Variant(n)});
    // Appending leaves the cursor on the last row, so it goes back to the first and tests start
    // from a known place.
    t->First();
    return t;
}

// Walks the data set itself and leaves its cursor at the end. A test that cares about the current
// row must not call this first.
QStringList Names(TDataSet* ds)
{
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("NAZWA"))->AsString();
    return r;
}

// Custom data holding the given process data objects.
IPtr<IInterface> Data(std::initializer_list<IPtr<IInterface>> members)
{
    // The processes look up what they need by interface, so the order of the members does not
    // matter. An empty list gives a valid container with nothing in it, which the error cases use.
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    for (const auto& m : members)
        c->Add(m);
    return IPtr<IInterface>(static_cast<IInterface*>(c.get()));
}

// Brings pointers to different interfaces to one type, so that they can stand together in the list
// given to Data.
template <class I>
IPtr<IInterface> AsIntf(const IPtr<I>& p)
{
    return IPtr<IInterface>(static_cast<IInterface*>(p.get()));
}

IPtr<IHbDataSetContainer> NewContainer()
{
    return ServiceLocator::GetService<IHbDataSetContainer>();
}

// Registers the types before the process is built, so a test need not do it for what the process
// looks up later.
template <class T>
IPtr<T> Process()
{
    RegisterOnce();
    return IPtr<T>(new T);
}

// The two kinds mirror each other: rskUnselected deletes the rows without a tick and rskSelected
// those with one. With no ticks at all, the first therefore empties the table and the second
// leaves it alone.
TEST(DataSetProcesses, RemoveRowsByTheTickList)
{
    struct {
        const char* Name;
        TRemoveRowsSelectedKind Kind;
        QStringList Ticked;
        QStringList Left;
    } cases[] = {
        {"unselected, nothing ticked: every row goes", rskUnselected, {}, {}},
        {"unselected keeps the ticked rows", rskUnselected, {"b", "d"}, {"b", "d"}},
        {"selected, nothing ticked: nothing goes", rskSelected, {}, {"a", "b", "c", "d"}},
        {"selected removes the ticked rows", rskSelected, {"a", "c"}, {"b", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto table = Table({"a", "b", "c", "d"});
        IPtr<IHbBookmarkList> list(new THbBookmarkList(table.get()));
        for (const QString& n : c.Ticked) {
            // A tick goes to the current row, so the cursor has to be moved first. The ASSERT ends
            // the test if the row is missing, because the tick would then land on another row.
            ASSERT_TRUE(table->Locate(QStringLiteral("NAZWA"), Variant(n)));
            list->SetCurrentRowSelected(true);
        }
        table->Last();  // the current row never counts as ticked
        // Ties the table and its tick list together in one object; the process gets both from
        // there.
        IPtr<IHbProcessDataDataSetRowsList> rows(new THbProcessDataDataSetRowsList);
        rows->SetDataSet(table.get());
        rows->SetDataList(list);
        auto p = Process<TRvAppDataSetRemoveRowsSelected>();
        p->SetRemoveKind(c.Kind);
        p->SetCustomData(Data({AsIntf(rows)}));
        p->Execute();
        EXPECT_EQ(Names(table.get()), c.Left);
    }
    auto p = Process<TRvAppDataSetRemoveRowsSelected>();
    // A missing row list is noticed as soon as the custom data is set, before Execute.
    EXPECT_THROW(p->SetCustomData(Data({})), EIntfNotSupported);
}

TEST(DataSetProcesses, AFileListReloadsHeldDataSetsInPlaceAndAddsTheOthers)
{
    QTemporaryDir dir;
    const QString fa = dir.filePath(QStringLiteral("a.xml")), fb = dir.filePath(QStringLiteral("b.xml"));
    Table({"a1", "a2"})->SaveToFile(fa);
    Table({"b1"})->SaveToFile(fb);
    IPtr<IHbDataSetContainer> container = NewContainer();
    // The table is created under the container's owner, so release() gives up the second claim to
    // it. The plain pointer stays usable for the comparisons below.
    auto held = Table({"old"}, container->GetDataSetOwner()).release();
    container->Add(QStringLiteral("A"), held);
    IPtr<IDataSetFileList> files = ServiceLocator::GetService<IDataSetFileList>();
    // The container knows this data set as "A". The lower-case name must still find it, otherwise
    // a second one would be added.
    files->AddDataSetFileName(QStringLiteral("a"), fa);
    files->AddDataSetFileName(QStringLiteral("B"), fb);

    auto p = Process<TRvAppDataSetReadFromFileList>();
    p->SetCustomData(Data({AsIntf(files), AsIntf(container)}));
    p->Execute();
    EXPECT_EQ(container->GetCount(), 2) << "no second A";
    // The same object has to stay in the container with new rows in it, so that code already
    // holding the pointer sees the new data.
    EXPECT_EQ(container->GetByName(QStringLiteral("A")), held);
    EXPECT_EQ(Names(held), (QStringList{"a1", "a2"}));
    TDataSet* b = container->GetByName(QStringLiteral("B"));
    EXPECT_EQ(Names(b), QStringList{"b1"});
    // A data set the process creates gets the container's owner, as the held one did, so the test
    // does not delete it.
    EXPECT_EQ(b->Owner(), container->GetDataSetOwner());

    // A missing file is the data layer's error; what was read stays.
    files->AddDataSetFileName(QStringLiteral("C"), dir.filePath(QStringLiteral("brak.xml")));
    // The list is worked through again from the start, so A and B are read once more before C
    // fails.
    EXPECT_ANY_THROW(p->Execute());
    EXPECT_EQ(Names(held), (QStringList{"a1", "a2"}));
    // Empty custom data is not checked at once.
    auto empty = Process<TRvAppDataSetReadFromFileList>();
    EXPECT_NO_THROW(empty->SetCustomData(IPtr<IInterface>()));
}

// One container serves the whole test: a data set is picked from it by name, then wrong names and
// missing parts are tried, and at last it is emptied.
TEST(DataSetProcesses, ActivateAndClearWorkOnTheContainer)
{
    IPtr<IHbDataSetContainer> container = NewContainer();
    auto a = Table({"x"}, container->GetDataSetOwner()).release();
    container->Add(QStringLiteral("Wagony"), a);
    IPtr<IHbProcessDataDataSet> data = CreateProcessDataDataSet(nullptr);

    auto activate = Process<TRvAppDataSetActivateProcess>();
    // The case differs from the stored "Wagony" on purpose; the lookup must ignore it.
    activate->SetDataSetName(QStringLiteral("WAGONY"));
    activate->SetCustomData(Data({AsIntf(data), AsIntf(container)}));
    activate->Execute();
    // The process data gets the container's own data set, not a copy.
    EXPECT_EQ(data->GetDataSet(), a);
    activate->SetDataSetName(QStringLiteral("Brak"));
    // An unknown name can be set freely and fails when the process runs.
    EXPECT_THROW(activate->Execute(), EDataSetNotFound);

    // Unlike the missing row list above, a missing container is accepted here and reported by
    // Execute.
    activate->SetCustomData(Data({AsIntf(data)}));
    try {
        activate->Execute();
        FAIL() << "no container";
    } catch (const EIntfNotSupported& e) {
        // The beginning and the end of the message are fixed; what stands between them is left
        // open.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Interfejs nie obsługuje interfejsu: ")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" w trybie MultiData.")));
    }

    auto clear = Process<TRvAppDataSetListClear>();
    clear->SetCustomData(Data({AsIntf(container)}));
    clear->Execute();
    EXPECT_EQ(container->GetCount(), 0);
}

// The process is set up through class names, as stored settings would do it, and then run twice:
// with custom data that has no container and with data that brings one.
TEST(DataSetProcesses, ContainerBuildAddsAContainerWhenThereIsNone)
{
    auto p = Process<TRvAppDataSetContainerBuildProcess>();
    THbDataSetBuildItem* item = p->BuildColl()->Add();
    // The class name decides which object Builder() returns, so it must be set before the cast
    // below. The same goes for the creator's class name and Creator().
    item->SetBuilderClassName(QStringLiteral("THbDataSetCreator"));
    auto* builder = static_cast<THbDataSetCreator*>(item->Builder());
    builder->SetDataSetName(QStringLiteral("Dane"));
    builder->SetCreatorClassName(QStringLiteral("THbADMemTableCreator"));
    auto* creator = static_cast<THbADMemTableCreator*>(builder->Creator());
    creator->FieldsInfo()->Add(QStringLiteral("A"))->SetDataType(ftInteger);
    creator->SetActive(true);

    // Kept in a variable because the process puts its new container into this very object, where
    // the test looks for it afterwards.
    IPtr<IInterface> data = Data({});
    p->SetCustomData(data);
    p->Execute();
    IPtr<IHbDataSetContainer> made;
    ASSERT_TRUE(CustomDataSupports<IHbDataSetContainer>(data, &made));
    // The data set is found by a name in other letter case, and it is open because the creator was
    // set active.
    EXPECT_TRUE(made->GetByName(QStringLiteral("dane"))->Active());

    // A container already there is the one filled.
    IPtr<IHbDataSetContainer> own = NewContainer();
    p->SetCustomData(Data({AsIntf(own)}));
    p->Execute();
    // The process object is used again with its settings unchanged; the result now goes into the
    // container it was given.
    EXPECT_EQ(own->GetCount(), 1);
}

// Stands in for the database. GetDataSetCopy answers with a one-row table holding the name it was
// asked for, so the result itself shows which name arrived.
class TDaneDouble : public TInterfacedObject, public virtual IDane {
    HB_CLASS(TDaneDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void ConnectAsDBA() override {}
    bool ConnectionLocal() override { return true; }
    QString DatabaseFileName() override { return QString(); }
    void Disconnect() override {}
    // Runs the work at once, with no transaction around it; an exception simply passes through.
    void ExecuteInTransaction(const std::function<void()>& execute) override { execute(); }
    void ExecuteSQL(const QString&) override {}
    TDataSet* GetDataSetCopy(const QString& name) override
    {
        Asked << name;
        // The caller gets the table without an owner and has to delete it.
        return Table({name}).release();
    }
    int GetVersion() override { return 5; }
    void LockVersion() override {}
    void OffLine() override {}
    void OnLine() override {}
    TDataSet* QueryData(const QString&) override { return nullptr; }
    void SaveToDataBase(TDataSet*) override {}
    void SetVersion(int) override {}
    static inline QStringList Asked;
};

TEST(DataSetProcesses, PrepareCopiesTheNotepadDataSet)
{
    // The registration is made in the global container, so it outlives this test.
    GlobalContainer().RegisterType<IDane, TDaneDouble>().AsSingleton();
    IPtr<IHbProcessDataDataSet> data = CreateProcessDataDataSet(nullptr);
    auto p = Process<TRvAppDataSetPrepareProcess>();
    p->SetDataSetName(QStringLiteral("Notatniki"));
    p->SetCustomData(Data({AsIntf(data)}));
    p->Execute();
    // The double gave the table away and the process data holds a plain pointer, so the test takes
    // it over for deletion.
    std::unique_ptr<TDataSet> copy(data->GetDataSet());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Names(copy.get()), QStringList{"Notatniki"});

    p->SetCustomData(Data({}));
    try {
        // Custom data without the needed part is accepted when set and reported here, by name of
        // the interface.
        p->Execute();
        FAIL() << "no process data";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych nie obsługuje interfejsu: IHbProcessDataDataSet"));
    }
}

TEST(DataSetProcesses, TheExpressionSourceSeesTheCurrentRecord)
{
    auto table = Table({"Kraków", "Gdańsk"});
    // The second row is made current, so that the answer "Gdańsk" cannot come from a source that
    // reads the first row.
    table->Last();
    IPtr<IHbProcessDataDataSet> data = CreateProcessDataDataSet(table.get());
    IPtr<IInterface> custom = Data({AsIntf(data)});
    auto p = Process<TRvAppDataSetToExpressionDataSource>();
    p->SetCustomData(custom);
    p->Execute();
    IPtr<IDocumentExpressionDataSource> documents;
    // The process leaves its result in the custom data it was given, so the test looks it up there
    // and not on the process.
    ASSERT_TRUE(CustomDataSupports<IDocumentExpressionDataSource>(custom, &documents));
    IPtr<IADStanExpressionDataSource> source;
    // The data source comes back under a general interface and must also support the one the
    // expression evaluator takes.
    ASSERT_TRUE(Supports<IADStanExpressionDataSource>(documents->GetExpressionDataSource(), &source));
    EXPECT_EQ(EvaluateExpression(source, QStringLiteral("NAZWA")).ToString(), QStringLiteral("Gdańsk"));

    try {
        // This object does carry the data set, but it is not a container, so the process would
        // have nowhere to add its result. It is refused when set, before Execute.
        p->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(data.get())));
        FAIL() << "not an interface container";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Struktura danych dla klasy: TRvAppDataSetToExpressionDataSource nie "
                                              "obsługuje interfejsu: IHbInterfaceContainer"));
    }
}

// Check answers true for the table without rows and false for one or two rows; rely on that and
// not on the class name.
TEST(DataSetProcesses, TheEmptinessCondition)
{
    RegisterOnce();
    TRvDokProcesWarunekDataSetNotEmpty condition;
    for (const QStringList& rows : {QStringList{}, QStringList{"a"}, QStringList{"a", "b"}}) {
        auto table = Table(rows);
        // One condition object serves all three tables. Each table is gone at the end of its
        // round, so Prepare has to come before the next Check.
        condition.Prepare(Data({AsIntf(CreateProcessDataDataSet(table.get()))}));
        EXPECT_EQ(condition.Check(0), rows.isEmpty()) << rows.size();
    }
    // Data without a data set fails in Prepare, so Check is not reached.
    EXPECT_THROW(condition.Prepare(Data({})), EIntfNotSupported);
}

// Ticks are kept as bookmarks of the data set, not as a separate row of flags: ticking row 1 gives
// a bookmark list with one entry.
TEST(DataSetProcesses, ListBoxTicksAreSelectedRows)
{
    auto table = Table({"a", "b", "c"});
    IPtr<TListBoxCheckedDataSet> ticks(new TListBoxCheckedDataSet(table.get()));
    ticks->SetChecked(1, true);
    EXPECT_TRUE(ticks->GetChecked(1));
    EXPECT_FALSE(ticks->GetChecked(0));
    EXPECT_EQ(ticks->BookmarkList()->GetCount(), 1);
    try {
        ticks->SetChecked(4, true);
        FAIL() << "no fifth record";
    } catch (const Exception& e) {
        // Indices count from 0 but the message counts from 1, so index 4 is reported as record 5.
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono rekordu o indeksie: 5"));
    }
    // Another data set starts with no ticks.
    auto other = Table({"x"});
    ticks->SetDataSet(other.get());
    // Row 0 of the new table must not take over anything from the old one, whose ticks belong to
    // other records.
    EXPECT_FALSE(ticks->GetChecked(0));
    // With no data set, reading a tick gives false and setting one does not throw, unlike an index
    // past the end of a real table.
    ticks->SetDataSet(nullptr);
    EXPECT_FALSE(ticks->GetChecked(0));
    EXPECT_NO_THROW(ticks->SetChecked(0, true));
}

}  // namespace
