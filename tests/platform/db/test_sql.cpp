#include "platform/db/SqlQuery.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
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
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NR")->AsString(), "315153551231");
    EXPECT_TRUE(q.ReadOnly());
    q.Close();

    // a value that looks like SQL stays a value
    q.SetSQL("select count(*) as n from wagon where nr = :nr");
    q.ParamByName("nr").SetAsString("x' OR '1'='1");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 0);
    q.Close();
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
