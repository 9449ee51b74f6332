// The notepad database scripts of data/db run by Firebird's own isql on the
// embedded engine: the objects the program relies on, the change log written
// by the view's triggers, and what separates version 1 from version 5.
#include "platform/db/FirebirdEmbedded.h"
#include "platform/db/SqlQuery.h"
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A new database made by the script, opened for the checks.
std::unique_ptr<TSqlConnection> MakeDatabase(const QTemporaryDir& ADir, const char* AScript)
{
    // The engine is prepared before the first database call, and the empty database is created
    // before isql starts, because the script is run against an existing file. The file lies in the
    // caller's temporary directory, so that directory must outlive the returned connection; both
    // tests declare it first, which destroys the connection before it.
    FirebirdEmbedded::Prepare();
    const QString db = ADir.filePath(QStringLiteral("lp.fdb"));
    EXPECT_TRUE(FirebirdEmbedded::CreateDatabase(db));
    QProcess isql;
    // With merged channels isql's error messages land in the same text as its normal output, so
    // the checks below can show and search both at once.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // The switch -bail ends isql at the first failing statement, so later statements do not run on
    // a half-built schema and bury the first error.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                                           FirebirdEmbedded::UserName(), QStringLiteral("-i"),
                                           QStringLiteral(CARV_DATA_SOURCES "/db/") + QLatin1String(AScript), db});
    // The checks here are EXPECT and not ASSERT, since gtest's ASSERT macros need a function
    // returning void. After a failure the code therefore goes on to Open, and the tests check
    // Connected themselves.
    EXPECT_TRUE(isql.waitForFinished(60000));
    const QString out = QString::fromUtf8(isql.readAll());
    EXPECT_EQ(isql.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Statement failed"))) << out.toStdString();
    auto c = std::make_unique<TSqlConnection>();
    c->DriverName = QStringLiteral("FB");
    c->Database = db;
    c->UserName = FirebirdEmbedded::UserName();
    c->CharacterSet = QStringLiteral("UTF8");
    c->Open();
    return c;
}

// Gives the first column of the first row. SQL that fails and a query without rows both give an
// invalid QVariant, with no error reported here.
QVariant Value(TSqlConnection& AConnection, const QString& ASql)
{
    QSqlQuery q(AConnection.Db());
    if (!q.exec(ASql) || !q.next())
        return QVariant();
    return q.value(0);
}

// A null, an empty result and a failing query all turn into 0, so an expected value above 0 also
// proves that the query ran.
int Count(TSqlConnection& AConnection, const QString& ASql)
{
    return Value(AConnection, ASql).toInt();
}

}  // namespace

TEST(NotepadDatabaseScripts, VersionFiveHoldsEveryObjectAndLogsChangesThroughTheView)
{
    QTemporaryDir dir;
    auto c = MakeDatabase(dir, "rv-v5.sql");
    ASSERT_TRUE(c->Connected());
    EXPECT_EQ(Count(*c, QStringLiteral("select max(w_wersja) from t_wersja")), 5);
    // Firebird stores unquoted names in upper case and keeps tables and views together in
    // rdb$relations, so one query form serves the view as well as the tables.
    for (const char* relation : {"T_NOTATNIKI", "V_NOTATNIKI", "T_WERSJA", "T_LOG"})
        EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'")
                                .arg(QLatin1String(relation))),
                  1)
            << relation;
    // Besides the name, the query ties the trigger to the view and to position 0, so a trigger of
    // the same name on the table would not count.
    for (const char* trigger : {"TG_VN_BI0_INSERT", "TG_VN_BU0_UPDATE"})
        EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name = '%1' "
                                           "and rdb$relation_name = 'V_NOTATNIKI' and rdb$trigger_sequence = 0")
                                .arg(QLatin1String(trigger))),
                  1)
            << trigger;
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$procedures where rdb$procedure_name = 'P_DATA_CHANGED'")), 1);
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$roles where rdb$role_name = 'R_RAILVANTIS'")), 1);
    // entry data are bytes; the role reads the version and writes through the view
    EXPECT_EQ(Count(*c, QStringLiteral("select f.rdb$field_sub_type from rdb$relation_fields r join rdb$fields f on "
                                       "f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = "
                                       "'T_NOTATNIKI' and r.rdb$field_name = 'N_DANE'")),
              0);
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'R_RAILVANTIS' and "
                                       "rdb$relation_name = 'T_WERSJA' and rdb$privilege = 'S'")),
              1);
    // The system table holds a row for each privilege, so select, insert and update together make
    // three.
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'R_RAILVANTIS' and "
                                       "rdb$relation_name = 'V_NOTATNIKI' and rdb$privilege in ('S', 'I', 'U')")),
              3);

    // an insert and an update through the view: the rows of the log name the
    // writing connection, the table, the entry and the operation
    QSqlQuery q(c->Db());
    ASSERT_TRUE(q.exec(QStringLiteral("insert into v_notatniki (n_nazwa, n_dane, n_doc_id) values ('Stała', 'x', 'LP')")))
        << q.lastError().text().toStdString();
    // The insert names no n_id, so the new id is read back as the highest one. Being above 0 also
    // rules out the 0 that Count gives for an empty table.
    const int id = Count(*c, QStringLiteral("select max(n_id) from t_notatniki"));
    EXPECT_GT(id, 0);
    // The insert did not name n_aktywny either; the 1 has to come from the database.
    EXPECT_EQ(Count(*c, QStringLiteral("select n_aktywny from v_notatniki where n_id = %1").arg(id)), 1);
    ASSERT_TRUE(q.exec(QStringLiteral("update v_notatniki set n_nazwa = 'Inna' where n_id = %1").arg(id)));
    // Read from the table and not from the view, to show that the update reached the stored row.
    EXPECT_EQ(Value(*c, QStringLiteral("select n_nazwa from t_notatniki where n_id = %1").arg(id)).toString(),
              QStringLiteral("Inna"));
    // rdb$database has exactly one row, which makes it the usual source for selecting a single
    // context value.
    const qlonglong connection = Value(*c, QStringLiteral("select current_connection from rdb$database")).toLongLong();
    ASSERT_TRUE(q.exec(QStringLiteral("select l_connection_id, l_tabela, l_tabela_id, l_operacja from t_log order by l_id")));
    // Rows become lines such as "this T_NOTATNIKI 1 I", so one comparison covers content, order
    // and number: a missing or an extra log row fails it.
    QStringList log;
    while (q.next())
        log << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toLongLong() == connection ? QStringLiteral("this") : QStringLiteral("other"))
                   .arg(q.value(1).toString().trimmed())
                   .arg(q.value(2).toLongLong())
                   .arg(q.value(3).toString());
    EXPECT_EQ(log, QStringList({QStringLiteral("this T_NOTATNIKI %1 I").arg(id),
                                QStringLiteral("this T_NOTATNIKI %1 U").arg(id)}));
    // deleted entries are not seen through the view
    ASSERT_TRUE(q.exec(QStringLiteral("update t_notatniki set n_skasowany = 1 where n_id = %1").arg(id)));
    // The row is still in the table with its flag set, and the view must show nothing.
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from v_notatniki")), 0);
}

TEST(NotepadDatabaseScripts, VersionOneKeepsTextDataAndNoGrantOnTheVersion)
{
    QTemporaryDir dir;
    auto c = MakeDatabase(dir, "rv-v1.sql");
    ASSERT_TRUE(c->Connected());
    EXPECT_EQ(Count(*c, QStringLiteral("select max(w_wersja) from t_wersja")), 1);
    // Blob sub-type 1 is text in Firebird and 0 is binary, the value expected of version 5.
    EXPECT_EQ(Count(*c, QStringLiteral("select f.rdb$field_sub_type from rdb$relation_fields r join rdb$fields f on "
                                       "f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = "
                                       "'T_NOTATNIKI' and r.rdb$field_name = 'N_DANE'")),
              1);
    // No privilege is named here, so a grant of any kind on the table would fail the check.
    EXPECT_EQ(Count(*c, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'R_RAILVANTIS' and "
                                       "rdb$relation_name = 'T_WERSJA'")),
              0);
}
