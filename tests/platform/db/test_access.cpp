// Reading Access files through ODBC: the fixture writer's files as another
// reader (mdb-export) sees them, the values and their types as our reader
// hands them over, and the errors, which never show the connection text.

#include "Jet4Writer.h"
#include "platform/db/AccessDb.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rows are shared by the export tests and the reader tests, which spell out the expected
// values by hand, so a change here has to be repeated there. Values are matched to columns by
// position.
jet4::Table Sample()
{
    using jet4::Type;
    jet4::Table t{QStringLiteral("Wazenia"),
                  {{QStringLiteral("id"), Type::Int32},
                   {QStringLiteral("osie"), Type::Int16},
                   {QStringLiteral("masa"), Type::Double},
                   {QStringLiteral("kiedy"), Type::DateTime},
                   {QStringLiteral("nazwa"), Type::Text, 40},
                   {QStringLiteral("uwagi"), Type::Text, 10}},
                  {}};
    t.Rows.push_back({1, 4, 58.5, QDateTime(QDate(2024, 3, 5), QTime(23, 59)), QStringLiteral("Węgiel kamienny"),
                      QStringLiteral("a")});
    // One second past midnight shows whether seconds survive: a reader or writer that dropped them
    // would give 00:00:00. The invalid QVariants stand for NULL in a number and in both text
    // columns.
    t.Rows.push_back({2, QVariant(), -1.25, QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1)), QVariant(), QVariant()});
    // The semicolon and quotes in the name exercise the quoting, and the last column holds an
    // empty text where the row above has NULL.
    t.Rows.push_back({-3, 6, 0.0, QVariant(), QStringLiteral("Żwir; \"płukany\""), QStringLiteral("")});
    return t;
}

// Only standard output is returned. If the tool cannot be started the result is an empty string,
// so the failure shows up in the caller's comparison and not here.
std::string Export(const QString& file, const QString& table)
{
    QProcess p;
    // The explicit date format keeps the expected text independent of the tool's default one.
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

} // namespace

TEST(AccessFixtures, AnotherReaderSeesTheWrittenTablesAndValues)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    jet4::Table other{QStringLiteral("Towary"), {{QStringLiteral("id_towaru"), jet4::Type::Int32}}, {{7}}};
    jet4::Write(file, {Sample(), other});

    QProcess tables;
    tables.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
    tables.waitForFinished(30000);
    EXPECT_EQ(tables.readAllStandardOutput().toStdString(), "Wazenia\nTowary\n");
    // NULL and the empty text both come out as nothing between the commas, so this comparison
    // cannot tell them apart. Quotes inside a text are doubled, and 0.0 is printed as 0.
    EXPECT_EQ(Export(file, QStringLiteral("Wazenia")),
              std::string("id,osie,masa,kiedy,nazwa,uwagi\n"
                             "1,4,58.5,\"2024-03-05 23:59:00\",\"Węgiel kamienny\",\"a\"\n"
                             "2,,-1.25,\"1999-12-31 00:00:01\",,\n"
                             "-3,6,0,,\"Żwir; \"\"płukany\"\"\",\n"));
    EXPECT_EQ(Export(file, QStringLiteral("Towary")), "id_towaru\n7\n");
}

TEST(AccessFixtures, ManyRowsSpreadOverPagesAreAllListed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.mdb"));
    jet4::Table t{QStringLiteral("T"), {{QStringLiteral("n"), jet4::Type::Int32}, {QStringLiteral("s"), jet4::Type::Text}}, {}};
    for (int i = 0; i < 5000; ++i)
        t.Rows.push_back({i, QStringLiteral("wiersz %1").arg(i)});
    jet4::Write(file, {t});
    // The output ends with a newline, which would leave an empty last piece. Skipping it gives one
    // header plus 5000 rows, 5001 lines.
    const QStringList lines = QString::fromStdString(Export(file, QStringLiteral("T"))).split(u'\n', Qt::SkipEmptyParts);
    // Stops the test on a wrong count, because at(1) and last() below are not valid on an empty
    // list.
    ASSERT_EQ(lines.size(), 5001);
    EXPECT_EQ(lines.at(1), QStringLiteral("0,\"wiersz 0\""));
    EXPECT_EQ(lines.last(), QStringLiteral("4999,\"wiersz 4999\""));
}

TEST(AccessDatabase, ReadsTheNamedColumnsWithTheirTypes)
{
    // Declared before the database object, so it is destroyed after it and the directory outlives
    // the connection.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    jet4::Write(file, {Sample()});

    TAccessDatabase db;
    db.Open(file);
    ASSERT_TRUE(db.Connected());
    // The columns are asked for in another order than the table has them, and the values follow
    // the request: nazwa is 0, id 1, masa 2, kiedy 3 and osie 4.
    const TAccessTable t = db.ReadTable(QStringLiteral("Wazenia"),
                                        {QStringLiteral("nazwa"), QStringLiteral("id"), QStringLiteral("masa"),
                                         QStringLiteral("kiedy"), QStringLiteral("osie")});
    ASSERT_EQ(t.Rows.size(), 3);
    // Column lookup ignores case, and an unknown name gives -1 instead of an error.
    EXPECT_EQ(t.IndexOf(QStringLiteral("MASA")), 2);
    EXPECT_EQ(t.IndexOf(QStringLiteral("brak")), -1);

    const QVector<QVariant>& first = t.Rows.at(0);
    EXPECT_EQ(first[0].toString(), QStringLiteral("Węgiel kamienny"));
    // A 32-bit column is handed over as a 64-bit integer.
    EXPECT_EQ(first[1].typeId(), QMetaType::LongLong);
    EXPECT_EQ(first[1].toLongLong(), 1);
    EXPECT_EQ(first[2].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(first[2].toDouble(), 58.5);
    EXPECT_EQ(first[3].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    EXPECT_EQ(first[4].toLongLong(), 4);

    const QVector<QVariant>& second = t.Rows.at(1);
    // NULL arrives as an invalid QVariant, which keeps it distinct from an empty text or a zero.
    EXPECT_FALSE(second[0].isValid()) << "a NULL text";
    EXPECT_FALSE(second[4].isValid()) << "a NULL number";
    EXPECT_EQ(second[3].toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1)));
    EXPECT_DOUBLE_EQ(second[2].toDouble(), -1.25);

    EXPECT_EQ(t.Rows.at(2)[0].toString(), QStringLiteral("Żwir; \"płukany\""));
    EXPECT_EQ(t.Rows.at(2)[1].toLongLong(), -3);
    EXPECT_FALSE(t.Rows.at(2)[3].isValid());
}

TEST(AccessDatabase, ErrorsNameTheProblemButNeverTheConnectionText)
{
    QTemporaryDir dir;
    TAccessDatabase db;
    // Open takes a full connection string as well as a plain path. This one points at a file that
    // was not created, so opening has to fail while a password is in the text.
    const QString secret = QStringLiteral("DRIVER={MDBTools};DBQ=%1;PWD=TajneHaslo;").arg(dir.filePath(QStringLiteral("brak.mdb")));
    try {
        db.Open(secret);
        FAIL() << "a missing file opened";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("TajneHaslo"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można otworzyć bazy danych MS Access"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(db.Connected());

    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    jet4::Write(file, {Sample()});
    // The same object is opened again after its failed attempt.
    db.Open(file);
    EXPECT_THROW(db.ReadTable(QStringLiteral("Brak"), {QStringLiteral("id")}), EDatabaseError);
    // Names carrying extra SQL text must be refused in the table and in the column position. Only
    // the exception type is checked, not which layer raised it.
    EXPECT_THROW(db.ReadTable(QStringLiteral("Wazenia; drop"), {QStringLiteral("id")}), EDatabaseError);
    EXPECT_THROW(db.ReadTable(QStringLiteral("Wazenia"), {QStringLiteral("id from x")}), EDatabaseError);
    // "Węgiel kamienny" has 15 characters, well over the limit of 8 passed here, and the read
    // throws instead of returning a shortened text.
    EXPECT_THROW(db.ReadTable(QStringLiteral("Wazenia"), {QStringLiteral("nazwa")}, 8), EDatabaseError)
        << "a value past the limit";
    // the connection is still usable after a failed read
    EXPECT_EQ(db.ReadTable(QStringLiteral("Wazenia"), {QStringLiteral("id")}).Rows.size(), 3);
}
