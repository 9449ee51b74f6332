/*
 * These tests run the SQL layer against a real SQLite file: a small parser turns named parameters
 * into placeholders, a connection runs statements, and a query fetches rows, edits them and orders
 * them locally. Statements sent through the connection change the database directly, while edits
 * posted on a query reach it through the named table and key fields. For this reason the tests
 * check results with a second query or through the row count. The last test gives SQLite the
 * layer's own text comparison, so that both sides can be held to one order.
 */
#include "platform/db/SqlQuery.h"
#include "platform/rtl/TextOrder.h"
#include <QSqlDriver>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The fixture is built anew for each test, so every test starts from the same two rows, whatever
// another one deleted. The folder is declared before the connection and so outlives it: the
// connection goes first, then the file it had open.
struct SqliteFixture : ::testing::Test {
    QTemporaryDir dir;
    TSqlConnection conn;
    void SetUp() override
    {
        conn.DriverName = "SQLite";
        conn.Database = dir.filePath("test.db");
        conn.Open();
        conn.ExecSQL("CREATE TABLE wagon (id INTEGER PRIMARY KEY, nr VARCHAR(12), masa INTEGER, kraj VARCHAR(2), data DATE)");
        conn.ExecSQL("INSERT INTO wagon VALUES (:id, :nr, :masa, :kraj, :data)", {1, "315153551231", 42000, "PL", "2026-12-17"});
        conn.ExecSQL("INSERT INTO wagon VALUES (:id, :nr, :masa, :kraj, :data)", {2, "Łódź ' OR 1=1 --", 38000, "PL", Variant::Null()});
    }
};
} // namespace

TEST(SqlParams, NamesOutsideQuotesAndCommentsBecomePlaceholders)
{
    // Four look-alikes must stay as they are: a colon in single quotes, in double quotes, in
    // either kind of comment, and the double colon of a cast. The names keep their case and come
    // in the order of their placeholders, which is what binding by position needs.
    TParsedSql p = ParseSqlParams("select ':x', a::text, \":y\" from t -- :z\n where a = :A and b = :b_2 /* :c */");
    EXPECT_EQ(p.Names, QStringList({"A", "b_2"}));
    EXPECT_EQ(p.Sql, "select ':x', a::text, \":y\" from t -- :z\n where a = ? and b = ? /* :c */");
}

TEST_F(SqliteFixture, QueryWithBoundParameters)
{
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select id, nr, masa from wagon where kraj = :kraj and masa >= :masa order by id");
    q.ParamByName("kraj").SetAsString("PL");
    q.ParamByName("masa").SetAsInteger(40000);
    q.Open();
    // Both rows are from PL, but 38000 is below the bound 40000, so the first row alone is left.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NR")->AsString(), "315153551231");
    EXPECT_TRUE(q.ReadOnly());
    q.Close();

    // a value that looks like SQL stays a value
    q.SetSQL("select count(*) as n from wagon where nr = :nr");
    // Pasted into the statement, this text would close the quotes and make the condition true for
    // both rows. Bound as a value it is compared whole and matches none.
    q.ParamByName("nr").SetAsString("x' OR '1'='1");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 0);
    q.Close();
    // After a close the same statement takes a new value and opens again without its SQL being set
    // anew. This one equals the second row's number, quote and dashes included.
    q.ParamByName("nr").SetAsString("Łódź ' OR 1=1 --");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 1);
    EXPECT_THROW(q.ParamByName("none"), EDatabaseError);
}

TEST_F(SqliteFixture, EditsAreWrittenBackByKey)
{
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select id, nr, masa from wagon order by id");
    // The table and its key tell the query where a posted row goes. The first test sets neither,
    // and its query reports itself read-only.
    q.UpdateTableName = "wagon";
    q.KeyFieldNames = "id";
    q.Open();
    q.Edit();
    q.FieldByName("masa")->SetAsInteger(1);
    q.Post();
    q.Append();
    q.FieldByName("id")->SetAsInteger(3);
    q.FieldByName("nr")->SetAsString("nowy");
    q.Post();
    q.First();
    q.Next();
    q.Delete();

    // A separate query reads what reached the database, not what the first one holds. Row 1 was
    // edited, row 3 added and row 2 deleted, so ids 1 and 3 remain.
    TSqlQuery check;
    check.SetConnection(&conn);
    check.SetSQL("select id, masa from wagon order by id");
    check.Open();
    ASSERT_EQ(check.RecordCount(), 2);
    EXPECT_EQ(check.FieldByName("masa")->AsInteger(), 1);
    check.Next();
    EXPECT_EQ(check.FieldByName("id")->AsInteger(), 3);
}

TEST_F(SqliteFixture, ErrorsCarryTheDatabaseText)
{
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select nope from wagon");
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("nope")) << e.Message().toStdString();
    }
    EXPECT_FALSE(q.Active());
    TSqlConnection bad;
    bad.DriverName = "NoSuchDriver";
    EXPECT_THROW(bad.Open(), EDatabaseError);
}

TEST_F(SqliteFixture, TransactionsRollBack)
{
    conn.StartTransaction();
    conn.ExecSQL("delete from wagon");
    conn.Rollback();
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select * from wagon");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(SqliteFixture, StatementsReturningRowsGiveOneRow)
{
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("insert into wagon (id, nr) values (:id, :nr) returning id");
    q.ParamByName("id").SetAsInteger(7);
    q.ParamByName("nr").SetAsString("r");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("id")->AsInteger(), 7);
}

namespace {
// SQLite orders texts as the data layer does through a collation of ours, so
// ORDER BY gives the reference order for a query's local index.
int PolishCollation(void* noCase, int na, const void* a, int nb, const void* b)
{
    // SQLite passes lengths in bytes and does not promise a terminating zero, so both texts are
    // built from pointer and length.
    const QString x = QString::fromUtf8(static_cast<const char*>(a), na);
    const QString y = QString::fromUtf8(static_cast<const char*>(b), nb);
    return CompareTextOrder(x, y, noCase != nullptr);
}
} // namespace

TEST_F(SqliteFixture, QueryLocalOrderAgreesWithOrderBy)
{
    sqlite3* handle = *static_cast<sqlite3* const*>(conn.Db().driver()->handle().data());
    // SQLite keeps this pointer as long as the collation is registered, so what it points to must
    // outlive the call. The comparison looks at whether the pointer is null, not at the value
    // behind it.
    static int yes = 1;
    ASSERT_EQ(sqlite3_create_collation(handle, "PL", SQLITE_UTF8, nullptr, PolishCollation), SQLITE_OK);
    ASSERT_EQ(sqlite3_create_collation(handle, "PLNOCASE", SQLITE_UTF8, &yes, PolishCollation), SQLITE_OK);
    conn.ExecSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, txt VARCHAR(20), n INTEGER, d VARCHAR(10))");
    const QStringList words = {"Łódź", "łódź", "ŁÓDŹ", "Lublin", "lublin", "Zabrze", "żary", "Źródła", "ab", "AB", "9", "10", "PL", "pl"};
    uint32_t seed = 4242;
    auto next = [&seed](uint32_t n) {
        // A fixed seed and plain unsigned arithmetic give the same rows on every run, so a failing
        // order can be repeated.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    conn.StartTransaction();
    for (int id = 1; id <= 300; ++id) {
        // There are 14 words and 16 possible draws, so 14 and 15 stand for a null text. Repeated
        // words and nulls make ties, which the later fields of an index have to settle.
        const uint32_t w = next(uint32_t(words.size()) + 2);
        const Variant txt = w >= uint32_t(words.size()) ? Variant::Null() : Variant(words[int(w)]);
        const Variant n = next(8) == 0 ? Variant::Null() : Variant(int(next(9)) - 4);
        const Variant d = next(6) == 0 ? Variant::Null() : Variant(QStringLiteral("2026-0%1-1%2").arg(next(9) + 1).arg(next(9)));
        conn.ExecSQL("INSERT INTO t VALUES (:id, :txt, :n, :d)", {id, txt, n, d});
    }
    conn.Commit();

    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select id, txt, n, d from t");
    q.UpdateTableName = "t";
    q.KeyFieldNames = "id";
    q.Open();
    auto ids = [](TDataSet* ds) {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName("id")->AsInteger();
        return r;
    };
    auto orderBy = [&](const QString& clause) {
        TSqlQuery ref;
        ref.SetConnection(&conn);
        ref.SetSQL("select id from t order by " + clause);
        ref.Open();
        return ids(&ref);
    };
    // In an index, semicolons part the fields, D after the colon means descending and N ignores
    // case. Each case ends with the unique id, so there is one right order and no tie left open.
    struct Case {
        const char *index, *orderBy;
    } cases[] = {
        {"txt;id", "txt collate PL, id"},
        {"txt:D;id:D", "txt collate PL desc, id desc"},
        {"txt:N;n;id", "txt collate PLNOCASE, n, id"},
        {"n:D;d;id", "n desc, d, id"},
        {"d;txt:DN;id", "d, txt collate PLNOCASE desc, id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        q.SetIndexFieldNames(c.index);
        EXPECT_EQ(ids(&q), orderBy(c.orderBy));
    }
    // rows posted through the query take their place among the fetched ones
    q.SetIndexFieldNames("txt;id");
    q.Append();
    q.FieldByName("id")->SetAsInteger(1000);
    q.FieldByName("txt")->SetAsString("łowicz");
    q.Post();
    // The edit changes the text of the row that stands first, the very field the order goes by, so
    // posting has to find that row a new place.
    q.First();
    q.Edit();
    q.FieldByName("txt")->SetAsString("Żyrardów");
    q.Post();
    EXPECT_EQ(ids(&q), orderBy("txt collate PL, id"));
    // a refresh fetches again and keeps the order
    conn.ExecSQL("INSERT INTO t VALUES (:id, :txt, :n, :d)", {1001, "Aleksandrów", 1, Variant::Null()});
    q.Refresh();
    EXPECT_EQ(ids(&q), orderBy("txt collate PL, id"));
    // A refused index must leave the one in force untouched, as the next check shows.
    EXPECT_THROW(q.SetIndexFieldNames("nope"), EDatabaseError);
    EXPECT_EQ(q.IndexFieldNames(), "txt;id");
}
