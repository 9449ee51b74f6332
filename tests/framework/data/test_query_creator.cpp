/*
 * Runs the query creator and the collection processes against real tables: an SQLite file in a
 * temporary directory for the queries, in-memory tables for the collections. The query tests
 * configure a creator, take a data set from it, attach the connection afterwards and then edit or
 * sort rows through the result. The collection tests move TCountry items between a TCollection and
 * a TMemTable, with mapping lines of the form Property=FIELD. The tests register the framework
 * types first, because some classes are created from their names; TCountry needs RegisterCountry
 * as well.
 */
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbADCompDataSet.h"
#include "framework/data/HbADDataSetCreators.h"
#include "platform/di/Container.h"
#include "framework/data/HbDbProcesses.h"
#include "framework/data/HbDataSetUtils.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests in this group call this one after another, so the registration functions have to bear
// being run repeatedly in one process.
void RegisterQueryTypes()
{
    RegisterHbClassListsTypes();
    RegisterHbProcessesTypes();
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetCreatorTypes();
    RegisterHbADMemTableTypes();
    RegisterHbADDataSetCreatorsTypes();
    RegisterHbDataSetPersistentTypes();
    RegisterHbDataSetUtilsTypes();
    RegisterHbDbProcessesTypes();
}

} // namespace

// Changes go in through the created query and are read back with a second query on the same
// connection, so the checks see the database table and not the first query's own rows.
TEST(QueryCreator, UpdateStatementsWriteRowsBackWithBoundValues)
{
    RegisterQueryTypes();
    // Declared before the connection: locals are destroyed in reverse order, so the connection
    // goes before the directory that holds its database file.
    QTemporaryDir dir;
    TSqlConnection conn;
    conn.DriverName = QStringLiteral("SQLite");
    conn.Database = dir.filePath(QStringLiteral("t.db"));
    conn.ExecSQL(QStringLiteral("CREATE TABLE kraj (id INTEGER PRIMARY KEY, nazwa VARCHAR(40))"));
    conn.ExecSQL(QStringLiteral("INSERT INTO kraj VALUES (:id, :nazwa)"), {Variant(1), Variant(QStringLiteral("Polska"))});

    THbADQueryCreator creator;
    creator.SetSQL({QStringLiteral("select id, nazwa from kraj"), QStringLiteral("order by id")});
    // An unknown class name must raise EClassNotFound and leave the creator without an update
    // object.
    try {
        creator.SetUpdateObjectClassName(QStringLiteral("TNoSuchUpdateObject"));
        FAIL() << "no exception";
    } catch (const EClassNotFound&) {
    }
    EXPECT_EQ(creator.UpdateObject(), nullptr);
    // Setting the name makes the creator hold an instance of that class. The cast below relies on
    // the name, and the statements are set on the instance the creator holds.
    creator.SetUpdateObjectClassName(QStringLiteral("THbADUpdateSQLCreator"));
    auto* upd = static_cast<THbADUpdateSQLCreator*>(creator.UpdateObject());
    // The where clause uses :OLD_ID and not :ID, so the row is looked up by the key it had before
    // the edit.
    upd->SetSQL(THbCustomADUpdateSQLCreator::sqlModify, {QStringLiteral("update kraj set nazwa = :NAZWA where id = :OLD_ID")});
    upd->SetSQL(THbCustomADUpdateSQLCreator::sqlInsert, {QStringLiteral("insert into kraj (id, nazwa) values (:ID, :NAZWA)")});
    upd->SetSQL(THbCustomADUpdateSQLCreator::sqlDelete, {QStringLiteral("delete from kraj where id = :OLD_ID")});

    // The unique_ptr owns the result. It is declared after conn, so the query is destroyed while
    // its connection still exists.
    std::unique_ptr<TDataSet> ds(creator.CreateDataSet(nullptr));
    auto* q = dynamic_cast<TSqlQuery*>(ds.get());
    ASSERT_NE(q, nullptr);
    q->SetConnection(&conn);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    // The value contains a quote and the text of a second statement. It comes back unchanged if it
    // is bound as a parameter; pasted into the SQL text it would end the literal early.
    const QString tricky = QStringLiteral("O'Brien'); DROP TABLE kraj; --");
    // There is no separate step to apply changes: Post has to run the modify statement and
    // AppendRecord the insert, as the check query looks at the table straight afterwards.
    q->Edit();
    q->FieldByName(QStringLiteral("NAZWA"))->SetAsString(tricky);
    q->Post();
    q->AppendRecord({Variant(2), Variant(QStringLiteral("Czechy"))});
    TSqlQuery check;
    check.SetConnection(&conn);
    check.SetSQL(QStringLiteral("select nazwa from kraj order by id"));
    check.Open();
    ASSERT_EQ(check.RecordCount(), 2);
    EXPECT_EQ(check.FieldByName(QStringLiteral("NAZWA"))->AsString(), tricky);  // stored as typed
    // Closed so that the next Open runs the select again and sees the table after the delete.
    check.Close();
    // The order by id puts row 1, with the quoted text, first. Deleting it must leave row 2,
    // Czechy.
    q->First();
    q->Delete();
    check.Open();
    EXPECT_EQ(check.RecordCount(), 1);
    EXPECT_EQ(check.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Czechy"));

    // a query creator without update statements gives a read-only query
    THbADQueryCreator plain;
    plain.SetSQL({QStringLiteral("select id from kraj")});
    std::unique_ptr<TDataSet> ro(plain.CreateDataSet(nullptr));
    static_cast<TSqlQuery*>(ro.get())->SetConnection(&conn);
    ro->Open();
    EXPECT_TRUE(ro->ReadOnly());
}

// The select has no order by, so the order comes from the index field names. It follows the Polish
// alphabet and not code points: Łask stands between Lublin and Zabrze, although Ł (U+0141) has a
// higher code than Z.
TEST(QueryCreator, IndexFieldNamesGiveTheQueryALocalOrder)
{
    RegisterQueryTypes();
    RegisterHbDBUtilsServices(GlobalContainer());
    // Registered before GetDataSetLocalSortAdapter is asked for an adapter to the query further
    // down.
    THbFDDataSetLocalSortAdapterFactory::Register();
    QTemporaryDir dir;
    TSqlConnection conn;
    conn.DriverName = QStringLiteral("SQLite");
    conn.Database = dir.filePath(QStringLiteral("t.db"));
    conn.ExecSQL(QStringLiteral("CREATE TABLE stacja (id INTEGER PRIMARY KEY, nazwa VARCHAR(40))"));
    int id = 0;
    for (const char* n : {"Zabrze", "Łódź Kaliska", "Lublin", "Łask"})
        conn.ExecSQL(QStringLiteral("INSERT INTO stacja VALUES (:id, :nazwa)"), {Variant(++id), Variant(QString::fromUtf8(n))});
    THbADQueryCreator creator;
    creator.SetSQL({QStringLiteral("select id, nazwa from stacja")});
    creator.SetIndexFieldNames(QStringLiteral("NAZWA"));
    std::unique_ptr<TDataSet> ds(creator.CreateDataSet(nullptr));
    static_cast<TSqlQuery*>(ds.get())->SetConnection(&conn);
    ds->Open();
    // Walks the rows from First to Eof at the moment of the call, so it can be used again after
    // the sort has changed. It leaves the cursor at the end.
    auto names = [&] {
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("NAZWA"))->AsString();
        return r;
    };
    EXPECT_EQ(names(), (QStringList{"Lublin", "Łask", "Łódź Kaliska", "Zabrze"}));
    // the grid's local sort reaches a query through the adapter
    IPtr<IHbDataSetLocalSortAdapter> sort = GetDataSetLocalSortAdapter(ds.get());
    // Clear drops earlier sort fields before NAZWA is added. With these flags the names come out
    // in exactly the reverse of the order above, without reopening the query.
    sort->Clear();
    sort->Add(QStringLiteral("NAZWA"), true, false);
    EXPECT_EQ(names(), (QStringList{"Zabrze", "Łódź Kaliska", "Łask", "Lublin"}));
}

namespace {
// A collection item whose members are published by RegisterCountry, so that mappings can reach
// them by name.
class TCountry : public TCollectionItem {
    HB_CLASS(TCountry, TCollectionItem)
public:
    QString Code;
    QString Title;
};

// The static flag lets several tests call this while the class is registered once per process.
void RegisterCountry()
{
    static bool reg = false;
    if (!reg) {
        reg = true;
        ClassRegistrar<TCountry>(false).Field(QStringLiteral("Code"), &TCountry::Code).Field(QStringLiteral("Title"), &TCountry::Title);
    }
}
} // namespace

// The process is handed its table and its collection through two interfaces found in its custom
// data.
TEST(QueryCreator, ReadCollectionProcess)
{
    RegisterQueryTypes();
    RegisterCountry();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("Code"), ftString, 2);
    t.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    t.CreateDataSet();
    t.AppendRecord({Variant(QStringLiteral("PL")), Variant(QStringLiteral("Polska"))});
    t.AppendRecord({Variant(QStringLiteral("CZ")), Variant(QStringLiteral("Czechy"))});
    TCollection coll(TCountry::StaticClass());
    // One item is there beforehand. The final count of 2, not 3, shows that old items are not kept
    // beside the ones read.
    coll.Add();
    THbProcessReadCollectionFromDataSet p;
    // Title alone is mapped, to NAZWA. Code still arrives as PL, so a property without a line is
    // matched to the field of the same name.
    p.SetMapping({QStringLiteral("Title=NAZWA")});
    IPtr<IHbProcessDataDataSet> ds;
    IPtr<IHbProcessDataCollection> c;
    ASSERT_TRUE(CustomDataSupports<IHbProcessDataDataSet>(p.GetCustomData(), &ds));
    ASSERT_TRUE(CustomDataSupports<IHbProcessDataCollection>(p.GetCustomData(), &c));
    ds->SetDataSet(&t);
    c->SetCollection(&coll);
    p.Execute();
    ASSERT_EQ(coll.Count(), 2);
    EXPECT_EQ(static_cast<TCountry*>(coll.GetItem(1))->Title, QStringLiteral("Czechy"));
    EXPECT_EQ(static_cast<TCountry*>(coll.GetItem(0))->Code, QStringLiteral("PL"));
}

TEST(CollectionsAndDataSets, ReaderThroughItsInterfaceAndWriterWithAStoredMapping)
{
    RegisterQueryTypes();
    RegisterCountry();
    TCollection source(TCountry::StaticClass());
    for (auto [code, title] : {std::pair{"PL", "Polska"}, std::pair{"CZ", "Czechy"}, std::pair{"DE", "Niemcy"}}) {
        auto* c = static_cast<TCountry*>(source.Add());
        c->Code = QString::fromLatin1(code);
        c->Title = QString::fromUtf8(title);
    }
    // the writer's mapping is published: stored and read back with its lines
    THbCollectionWriterToDataSet writer;
    // Both table fields are named differently from the properties, so each property needs its own
    // line.
    writer.SetFieldsMapping({QStringLiteral("Title=NAZWA"), QStringLiteral("Code=KOD")});
    writer.SetClearDataSet(true);
    // The copy restored from XML does the writing below, not the original, so a stored mapping is
    // shown to work as well as to compare equal.
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(&writer);
    THbCollectionWriterToDataSet stored;
    THbXMLSerializerCore::ObjectDeserializeFromString(&stored, xml);
    EXPECT_EQ(stored.FieldsMapping(), writer.FieldsMapping());
    EXPECT_TRUE(stored.ClearDataSet());

    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("KOD"), ftString, 2);
    t.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
    t.CreateDataSet();
    // A leftover row: without clearing, three countries would make a count of 4.
    t.AppendRecord({Variant(QStringLiteral("XX")), Variant(QStringLiteral("stary"))});
    stored.Collection = &source;
    stored.DataSet = &t;
    stored.Execute();
    ASSERT_EQ(t.RecordCount(), 3);  // cleared first
    t.Last();
    EXPECT_EQ(t.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Niemcy"));

    // and back through the reader's interface
    TCollection dest(TCountry::StaticClass());
    IPtr<ICollectionReaderFromDataSet> reader(new THbCollectionReaderFromDataSet);
    reader->Execute(true);  // nothing to read from yet: nothing happens
    reader->SetDataSet(&t);
    reader->SetCollection(&dest);
    reader->SetFieldsMapping({QStringLiteral("Title=NAZWA"), QStringLiteral("Code=KOD")});
    reader->Execute(true);
    ASSERT_EQ(dest.Count(), 3);
    EXPECT_EQ(static_cast<TCountry*>(dest.GetItem(1))->Title, QStringLiteral("Czechy"));
    EXPECT_EQ(static_cast<TCountry*>(dest.GetItem(2))->Code, QStringLiteral("DE"));
    // The argument decides whether the collection is emptied first: the run with true gave 3
    // items, and this one adds 3 more to make 6.
    reader->Execute(false);  // appended to what is there
    EXPECT_EQ(dest.Count(), 6);
}
