// The notepad's data options and data interfaces over SQLite through the
// data layer's SQL query.

#include "NotepadTestSupport.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"

namespace {

// Each call makes a new client, so the recorded calls and the settings of one case do not carry
// over into the next.
IPtr<TTestNotepadClient> Client()
{
    return IPtr<TTestNotepadClient>(new TTestNotepadClient());
}

// Runs f and gives back "ClassName: message" for an Exception it throws, or an empty string when
// it throws nothing. Exceptions of other types pass through to the test.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + ": " + e.Message();
    }
    return QString();
}

// A data interface class of our own, for the registry tests.
class TSpecialIntf : public THbNotepadDataSetIntf {
    // Gives the class a ClassType of its own, which is how the registry test tells it from its
    // base. It needs no behaviour beyond that.
    HB_CLASS(TSpecialIntf, THbNotepadDataSetIntf)
};

// Takes off the lock wrapper and returns the data set interface inside. The result is null when
// either layer is of another class, and the raw pointer keeps nothing alive, so the interface must
// outlive its use.
THbNotepadDataSetIntf* Inner(const IPtr<IHbNotepadData>& intf)
{
    auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(intf.get());
    return wrapper ? dynamic_cast<THbNotepadDataSetIntf*>(wrapper->DataIntf().get()) : nullptr;
}

// Makes an active local manager with a user set, which is enough for options using it to be
// writable. It belongs to owner, so the tests do not delete it.
TDBLockManager* LocalManager(TComponent* owner)
{
    auto* m = new TDBLockManager(owner);
    m->Local = true;
    m->SetUser(lockclient::TUser{"anna", "PC1", "Anna", "Nowak"});
    m->SetActive(true);
    return m;
}

} // namespace

using NotepadOptions = StationsDb;

TEST_F(NotepadOptions, WithoutALockManagerTheyAreReadOnlyAndSoIsTheirCopy)
{
    TComponent owner;
    THbNotepadDataOptionsExternalDataSet plain;
    EXPECT_TRUE(plain.ReadOnly()) << "never set, but no lock manager";

    THbNotepadDataOptionsExternalDataSet locked;
    locked.LockProperties()->SetManager(LocalManager(&owner));
    EXPECT_FALSE(locked.ReadOnly()) << "a manager connected for writing";

    THbNotepadDataOptionsExternalDataSet copy;
    TDBLockManager* other = LocalManager(&owner);
    // The copy starts with a working manager, so a read-only result after Assign has to come from
    // the source.
    copy.LockProperties()->SetManager(other);
    plain.LockProperties()->SetTableName("STACJE");
    copy.Assign(&plain);
    EXPECT_TRUE(copy.ReadOnly());
    EXPECT_EQ(copy.LockProperties()->TableName(), "STACJE");
    // Assign took over the result of ReadOnly() and not just a stored flag. The source was
    // read-only merely for want of a manager, yet giving the copy a manager again does not make it
    // writable.
    copy.LockProperties()->SetManager(other);
    EXPECT_TRUE(copy.ReadOnly()) << "the copy keeps the source's effective read-only";

    // ReadOnly follows the manager's present state: the same options were writable a few lines
    // earlier.
    locked.LockProperties()->Manager()->SetActive(false);
    EXPECT_TRUE(locked.ReadOnly()) << "an inactive manager is read-only";
}

TEST_F(NotepadOptions, TheDataInterfaceIsMadeOnceAndOnlyWithADataSet)
{
    THbNotepadDataOptionsExternalDataSet options;
    // Asking too early returns null and does no lasting harm: the call after SetDataSet makes the
    // interface.
    EXPECT_FALSE(options.DataIntf()) << "no data set, no interface";
    TSqlQuery q;
    Point(q);
    options.SetDataSet(&q);
    IPtr<IHbNotepadData> intf = options.DataIntf();
    ASSERT_TRUE(intf);
    EXPECT_TRUE(dynamic_cast<THbNotepadLockManagerDataIntf*>(intf.get())) << "the lock wrapper is outermost";
    ASSERT_TRUE(Inner(intf));
    EXPECT_EQ(Inner(intf)->ClassType(), THbNotepadDataSetIntf::StaticClass());
    EXPECT_EQ(options.DataIntf(), intf);
    EXPECT_EQ(intf->GetDataSet(), &q);
    EXPECT_EQ(intf->GetOptions(), &options);

    // The interface already handed out follows the change, so callers may keep it across
    // SetDataSet. Both queries are destroyed before the options, which therefore have to let go of
    // a data set that is freed first.
    TSqlQuery other;
    options.SetDataSet(&other);
    EXPECT_EQ(intf->GetDataSet(), &other) << "a new data set is bound to the interface made";
}

TEST_F(NotepadOptions, TheRegistryFindsTheLastClassOfTheDataSetOrAnAncestor)
{
    TSqlQuery q;
    Point(q);
    // New options are made on each call because options keep the interface they made. A change in
    // the registry would not show in options that already have one.
    auto intfClassFor = [&] {
        THbNotepadDataOptionsExternalDataSet options;
        options.SetDataSet(&q);
        return Inner(options.DataIntf())->ClassType();
    };
    EXPECT_EQ(intfClassFor(), THbNotepadDataSetIntf::StaticClass()) << "TSqlQuery through TDataSet";

    THbNotepadExternalDataIntfClasses& registry = NotepadExternalDataIntfClasses();
    // TDataSet is still registered at this point, so the entry for the data set's own class wins
    // over the one for its ancestor. Removing it brings the ancestor's back.
    registry.RegisterClass(TSqlQuery::StaticClass(), TSpecialIntf::StaticClass());
    EXPECT_EQ(intfClassFor(), TSpecialIntf::StaticClass());
    registry.UnRegisterClass(TSqlQuery::StaticClass());
    EXPECT_EQ(intfClassFor(), THbNotepadDataSetIntf::StaticClass());

    // Now neither TSqlQuery nor TDataSet has an entry and the search ends empty. The exception
    // leaves DataIntf, so the lambda does not get as far as using the result of Inner.
    registry.UnRegisterClass(TDataSet::StaticClass());
    EXPECT_EQ(Message([&] { intfClassFor(); }),
              "HbException: Nie znaleziono klasy obsługującej zbiory danych klasy: TSqlQuery");
    // The other tests find their interface through this entry, so it has to be put back before the
    // test ends.
    registry.RegisterClass(TDataSet::StaticClass(), THbNotepadDataSetIntf::StaticClass());
}

TEST_F(NotepadOptions, TheDataSetsOwnHandlersRunFirstAndAreGivenBack)
{
    TSqlQuery q;
    Point(q);
    QStringList seen;
    // The handlers are set before the data set is handed over, so that the options find them
    // there, run them and can give them back.
    q.BeforePost = [&](TDataSet*) { seen << "own post"; };
    q.BeforeScroll = [&](TDataSet*) { seen << "own scroll"; };
    {
        // The options and the interface live only in this block, while the query outlives them.
        // That is what lets the end of the test see the handlers given back.
        THbNotepadDataOptionsExternalDataSet options;
        options.SetDataSet(&q);
        IPtr<IHbNotepadData> intf = options.DataIntf();
        q.Open();
        q.Next();
        EXPECT_EQ(seen, QStringList({"own scroll"}));

        // while editing the current record stays current
        intf->SetState(sEdit);
        q.Edit();
        q.FieldByName("KOD")->SetAsString("WWA");
        EXPECT_THROW(q.Next(), EAbort);
        // Open stood on station 1 and the first Next moved to 2. The refused Next leaves it there.
        EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 2);
        q.Edit();
        q.FieldByName("NAZWA")->Clear();
        q.FieldByName("NAZWA")->SetRequired(true);
        EXPECT_EQ(Message([&] { q.Post(); }), "HbException: W kolumnie: nazwa musi być wpisana wartość.");
        // The cleared name is dropped here, so the empty required field does not stand in the way
        // of moving on and posting later.
        q.Cancel();
        intf->SetState(sBrowse);
        // Starts the count again, so the last check sees just the calls made after the options are
        // gone.
        seen.clear();
    }
    // the options are gone: the data set has its own handlers back
    q.Next();
    q.Edit();
    q.Post();
    // One entry for each event, in the order they happened. A handler still wrapped or attached
    // twice would show up as an extra entry or an exception.
    EXPECT_EQ(seen, QStringList({"own scroll", "own post"}));
}

TEST_F(NotepadOptions, AFreedDataSetIsForgotten)
{
    THbNotepadDataOptionsExternalSQLDataSet options;
    // Made on the heap so that it can be deleted while the options still refer to it. Both the
    // options and the interface already handed out must then answer null.
    auto* q = new TMacroQuery();
    Point(*q);
    options.SetDataSet(q);
    IPtr<IHbNotepadData> intf = options.DataIntf();
    delete q;
    EXPECT_EQ(options.DataSet(), nullptr);
    EXPECT_EQ(intf->GetDataSet(), nullptr);
}

TEST_F(NotepadOptions, PrepareOpensWithParametersAndLocatesTheInitialKey)
{
    struct Case {
        const char* name;
        QString keyNames;
        Variant keyValues;
        int expectedId;
    };
    // A blank key name falls back on the client's KeyFields, here ID, so the value 4 finds station
    // 4. With null values or an unknown field the cursor is on station 1, and the error of the
    // failed locate does not reach the caller.
    const Case cases[] = {
        {"named key", "KOD", "BRN", 3},
        {"the data set's key fields when blank", "", 4, 4},
        {"no values: first record", "ID", Variant::Null(), 1},
        {"a failed locate: first record, no error", "NO_SUCH_FIELD", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroQuery q;
        // The parameter shuts out a country no station has, so all four rows are expected. Left
        // unset it would be null, and a comparison with null lets no row through, so the count
        // also proves that the client's value arrived.
        Point(q, "select id, kod, nazwa, kraj from stacje where kraj <> :wykluczony order by id");
        THbNotepadDataOptionsExternalDataSet options;
        IPtr<TTestNotepadClient> client = Client();
        client->KeyFields = {"ID"};
        client->OnReadParams = [](const IPtr<IHbDataSetParameterizable>& p) {
            p->ParamByName("wykluczony")->SetAsString("XX");
        };
        options.SetClient(client);
        options.SetDataSet(&q);
        IPtr<IHbNotepadData> intf = options.DataIntf();
        intf->SetIniKeyFieldNames(c.keyNames);
        intf->SetIniKeyFieldValues(c.keyValues);
        intf->Prepare();
        // The whole list is compared, so each of the two calls must come once, with the parameters
        // read before the field properties are set.
        EXPECT_EQ(client->Calls, QStringList({"ReadParams(intf)", "SetFieldProperties"}));
        EXPECT_EQ(q.RecordCount(), 4);
        EXPECT_EQ(q.FieldByName("ID")->AsInteger(), c.expectedId);
    }
}

TEST_F(NotepadOptions, RowIdAndRequiredFields)
{
    TSqlQuery q;
    Point(q);
    THbNotepadDataOptionsExternalDataSet options;
    IPtr<TTestNotepadClient> client = Client();
    options.SetClient(client);
    options.SetDataSet(&q);
    IPtr<IHbNotepadData> intf = options.DataIntf();

    client->KeyFields = {};
    intf->Open();
    EXPECT_TRUE(intf->RowId().IsNull()) << "no key field";
    // The key fields are changed on the client, and Refresh follows each change before the row id
    // is asked for again.
    client->KeyFields = {"ID"};
    intf->Refresh();
    EXPECT_EQ(intf->RowId(), Variant(1));
    // The client names KRAJ before KOD, but the values come back as KRK, PL: the order of the
    // fields in the data set decides, not that of the client's list.
    client->KeyFields = {"KRAJ", "KOD"};
    intf->Refresh();
    Variant two = intf->RowId();
    ASSERT_TRUE(two.IsArray());
    ASSERT_EQ(two.ToArray().size(), 2);
    EXPECT_EQ(two.ToArray()[0], Variant("KRK")) << "in field order, from 0";
    EXPECT_EQ(two.ToArray()[1], Variant("PL"));

    // two required fields left empty: the later one is reported
    client->RequiredFields = {"KOD", "NAZWA"};
    intf->Refresh();
    // The check works on the record being edited without posting it. Cancel then drops the two
    // cleared fields.
    q.Edit();
    q.FieldByName("KOD")->Clear();
    q.FieldByName("NAZWA")->Clear();
    EXPECT_EQ(Message([&] { intf->CheckRecordData(); }), "HbException: W kolumnie: nazwa musi być wpisana wartość.");
    q.Cancel();
}

TEST_F(NotepadOptions, AddEditSaveAndClosingFollowTheState)
{
    TSqlQuery q;
    Point(q);
    THbNotepadDataOptionsExternalDataSet options;
    IPtr<TTestNotepadClient> client = Client();
    options.SetClient(client);
    options.SetDataSet(&q);
    IPtr<IHbNotepadData> intf = options.DataIntf();
    intf->Open();

    // StartOfAdd and StartOfEdit are called on the inner interface, past the lock wrapper, while
    // saving and cancelling go through the outer one.
    THbNotepadDataSetIntf* inner = Inner(intf);
    inner->StartOfAdd();
    EXPECT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.FieldByName("KRAJ")->AsString(), "PL") << "the client's default values";
    q.FieldByName("ID")->SetAsInteger(5);
    q.FieldByName("KOD")->SetAsString("PRZ");
    q.FieldByName("NAZWA")->SetAsString("Przemyśl Główny");
    intf->EditSave();
    EXPECT_EQ(q.State(), dsBrowse);
    // A second query reads the row from the database, which shows that EditSave stored it and did
    // not just leave it in the first query's buffer.
    TSqlQuery check;
    Point(check, "select nazwa from stacje where id = 5");
    check.Open();
    EXPECT_EQ(check.FieldByName("NAZWA")->AsString(), "Przemyśl Główny");

    // The added station is still the current record, so cancelling the edit must bring back its
    // code, PRZ.
    inner->StartOfEdit();
    q.FieldByName("KOD")->SetAsString("XXX");
    intf->EditCancel();
    EXPECT_EQ(q.FieldByName("KOD")->AsString(), "PRZ");

    options.SetKeepActiveOnClose(true);
    intf->SetState(sInActive);
    EXPECT_TRUE(q.Active()) << "kept open on close";
    options.SetKeepActiveOnClose(false);
    // The state is already inactive from the step before. Going back to browsing makes the next
    // call a real change of state, which then closes the data set.
    intf->SetState(sBrowse);
    intf->SetState(sInActive);
    EXPECT_FALSE(q.Active());
}

// ---------------------------------------------------------------- SQL options

TEST_F(NotepadOptions, LocalWhereClausesReachTheMacros)
{
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> clauses; // id, clause
        THbNotepadStatesInit initState;
        QString where;
        QString andWhere;
        int rows; // of the query "select ... &where_local"
    };
    // Three of the four stations are in PL and one is in CZ. So kraj = 'PL' without KRK leaves 2
    // rows, and id < 3 leaves 2 as well. A blank clause adds neither text nor a stray "and".
    const Case cases[] = {
        {"one clause and a blank one", {{"kraj", "kraj = 'CZ'"}, {"pusty", "  "}}, sBrowse, "where kraj = 'CZ'",
         "and kraj = 'CZ'", 1},
        {"two clauses", {{"kraj", "kraj = 'PL'"}, {"kod", "kod <> 'KRK'"}}, sBrowse,
         "where kraj = 'PL' and kod <> 'KRK'", "and kraj = 'PL' and kod <> 'KRK'", 2},
        {"a later clause under the same id replaces it", {{"kraj", "kraj = 'PL'"}, {"kraj", "id = 4"}}, sBrowse,
         "where id = 4", "and id = 4", 1},
        {"none, chooser: the select condition", {}, sSelect, "where id < 3", "and id < 3", 2},
        {"none, browser: nothing", {}, sBrowse, "", "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroQuery q;
        Point(q);
        // The template uses only where_local. The second macro is declared all the same, so that
        // its text can be checked alongside.
        q.SetTemplate("select id, kod, nazwa, kraj from stacje &where_local order by id", {"where_local", "and_where_local"});
        THbNotepadDataOptionsExternalSQLDataSet options;
        IPtr<TTestNotepadClient> client = Client();
        client->InitState = c.initState;
        IPtr<IHbNotepadSQLSupport> sql;
        ASSERT_TRUE(Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(&options), &sql));
        sql->SetClient(client);
        // Set in each case, but it shows up only in the chooser case, where there are no local
        // clauses. In the browser case without clauses both macros stay empty.
        options.SetSQLWhereSelect("id < 3");
        options.SetDataSet(&q);
        // The clauses are in place before Prepare, which fills the macros and opens the query.
        // They are joined in the order they were given.
        for (const auto& [id, clause] : c.clauses)
            sql->SQLWhereLocalSet(clause, id);
        IPtr<IHbNotepadData> intf = options.DataIntf();
        intf->Prepare();
        EXPECT_EQ(q.Macro("where_local"), c.where);
        EXPECT_EQ(q.Macro("and_where_local"), c.andWhere);
        EXPECT_EQ(q.RecordCount(), c.rows);
        EXPECT_TRUE(client->Calls.contains("ReadParams(ds)"));
        EXPECT_EQ(client->Calls.mid(client->Calls.indexOf("BeforeOpen")), QStringList({"BeforeOpen", "AfterOpen"}));
    }
}

TEST_F(NotepadOptions, ParameterValuesAreBoundNeverPastedIntoTheQuery)
{
    TMacroQuery q;
    Point(q);
    // This query has a where of its own, so it takes the macro that begins with "and". The other
    // form would put a second where into the statement.
    q.SetTemplate("select id, kod from stacje where kraj = :kraj &and_where_local order by id", {"and_where_local"});
    THbNotepadDataOptionsExternalSQLDataSet options;
    IPtr<TTestNotepadClient> client = Client();
    IPtr<IHbNotepadSQLSupport> sql = As<IHbNotepadSQLSupport>(static_cast<TObject*>(&options));
    sql->SetClient(client);
    options.SetDataSet(&q);
    IPtr<IHbNotepadData> intf = options.DataIntf();
    sql->SQLWhereLocalSet("kod <> 'WAW'", "f");

    sql->SQLParamSetValue("kraj", "PL");
    intf->Prepare();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.Macro("and_where_local"), "and kod <> 'WAW'");

    // Closed first, so that the second Prepare opens the query again with the new value.
    q.Close();
    // Pasted between quotes, this text would make the condition true and bring rows back. Bound as
    // a parameter, it is compared with kraj as one whole string and matches no station.
    sql->SQLParamSetValue("kraj", "PL' or '1'='1");
    intf->Prepare();
    EXPECT_EQ(q.RecordCount(), 0) << "a value is a value, not SQL";
    EXPECT_FALSE(q.SQL().contains("1'='1"));
}

TEST_F(NotepadOptions, SQLRefreshKeepsTheCurrentRecord)
{
    struct Case {
        const char* name;
        QStringList keyFields;
        QString idFieldName;
        int expectedId;
    };
    // An expectedId of 0 stands for the first record after the refresh, which is the inserted
    // station 9.
    const Case cases[] = {
        {"a key field", {"ID"}, "", 3},
        {"the client's id field", {}, "ID", 3},
        {"neither: the first record", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroQuery q;
        Point(q);
        q.SetTemplate("select id, kod, nazwa from stacje order by kod", {});
        THbNotepadDataOptionsExternalSQLDataSet options;
        IPtr<TTestNotepadClient> client = Client();
        client->KeyFields = c.keyFields;
        client->IdField = c.idFieldName;
        As<IHbNotepadSQLSupport>(static_cast<TObject*>(&options))->SetClient(client);
        options.SetDataSet(&q);
        IPtr<IHbNotepadData> intf = options.DataIntf();
        intf->Prepare();
        ASSERT_TRUE(q.Locate("ID", 3));
        // Written through the connection, so the open query does not know of it until it is read
        // again. AAA sorts first by kod and moves each station down one place, so keeping the row
        // number instead of the key would land on another station.
        conn.ExecSQL("INSERT INTO stacje VALUES (:id, :kod, :nazwa, :kraj)", {9, "AAA", "Aachen", "DE"});
        const int opens = q.Opens;
        intf->Refresh();
        EXPECT_EQ(q.Opens, opens + 1) << "read again";
        EXPECT_EQ(q.RecordCount(), 5);
        EXPECT_EQ(q.FieldByName("ID")->AsInteger(), c.expectedId ? c.expectedId : 9);
        // A refresh must leave no disabling of the controls behind, or whatever shows the data
        // would stop following it.
        EXPECT_FALSE(q.ControlsDisabled());
        // The cases share one database. Left in place, the row would spoil the count of 5 in the
        // next case.
        conn.ExecSQL("DELETE FROM stacje WHERE id = 9");
    }
}

TEST_F(NotepadOptions, AssignCopiesTheSQLSettingsButNotTheJoin)
{
    THbNotepadDataOptionsExternalSQLDataSet a, b;
    // The field alias is derived from the table alias by adding a dot: "s" gives "s.". A blank
    // alias, set at the end of the test, gives an empty text and not a lone dot.
    a.SetSQLTableAlias("s");
    a.SetSQLWhereSelect("s.kraj = 'PL'");
    a.SetSQLJoin("join kraje k on k.kod = s.kraj");
    a.SetFilter("KRAJ='PL'");
    a.SetFiltered(true);
    a.SetSortLocal(false);
    // Only the join is expected to stay behind. Whoever copies options that need one has to set it
    // again on the copy.
    b.Assign(&a);
    EXPECT_EQ(b.SQLFieldAlias(), "s.");
    EXPECT_EQ(b.SQLWhereSelect(), "s.kraj = 'PL'");
    EXPECT_EQ(b.GetSQLJoin(), "");
    EXPECT_EQ(b.Filter(), "KRAJ='PL'");
    EXPECT_TRUE(b.Filtered());
    EXPECT_FALSE(b.SortLocal());
    b.SetSQLTableAlias(" ");
    EXPECT_EQ(b.SQLFieldAlias(), "");
}

TEST_F(NotepadOptions, TheNotepadOwnsOptionsMadeFromTheirClassName)
{
    TComponent owner;
    auto* notepad = new THbNotepad(&owner);
    notepad->SetDataOptionsClassName("THbNotepadDataOptionsExternalSQLDataSet");
    auto* options = dynamic_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad->DataOptions());
    ASSERT_TRUE(options);
    // The options hang on the notepad and go with it, and the notepad in turn belongs to owner, so
    // the test deletes neither.
    EXPECT_EQ(options->Owner(), notepad);
    TMacroQuery q;
    options->SetDataSet(&q);
    EXPECT_TRUE(notepad->DataIntf());
    THbClassList* list = SelectableClassRegistry().SelectedClass().GetClassList(HB_NOTEPAD_DATA_OPTIONS_ID);
    // The list is compared whole and in order, so registering a further options class under this
    // id means extending this line.
    EXPECT_EQ(list->SelectClassList(), QStringList({"THbNotepadDataOptionsExternalDataSet", "THbNotepadDataOptionsExternalSQLDataSet"}));
}
