// rvnotes as a developer uses it: a version-1 database made and converted,
// and a watcher in a second process told of an entry stored meanwhile.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QString RvNotes(const QStringList& args, int* rc = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(RVNOTES_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace

TEST(RvNotes, InitConvertStoreListAndWatch)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("n.fdb"));
    int rc = -1;
    EXPECT_EQ(RvNotes({QStringLiteral("init"), QStringLiteral("--v1"), db}, &rc), QStringLiteral("Wersja bazy danych: 1\n"));
    EXPECT_EQ(rc, 0);
    const QString out = RvNotes({QStringLiteral("convert"), db}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Wersja bazy danych: 5"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(db + QStringLiteral(".1.kopia")));
    EXPECT_EQ(RvNotes({QStringLiteral("convert"), db}), QStringLiteral("Wersja bazy danych: 5\n"));
    EXPECT_FALSE(QFile::exists(db + QStringLiteral(".2.kopia")));

    QProcess watch;
    watch.start(QStringLiteral(RVNOTES_EXE), {QStringLiteral("watch"), db});
    ASSERT_TRUE(watch.waitForStarted());
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (!seen.contains("Nasłuchiwanie") && t.elapsed() < 20000 && watch.waitForReadyRead(200))
        seen += watch.readAllStandardOutput();
    ASSERT_TRUE(QString::fromUtf8(seen).contains(QStringLiteral("Nasłuchiwanie"))) << seen.toStdString();

    QFile sht(dir.filePath(QStringLiteral("a.sht")));
    ASSERT_TRUE(sht.open(QIODevice::WriteOnly));
    sht.write("<d/>");
    sht.close();
    const QString id = RvNotes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("LP"),
                            QStringLiteral("--name"), QStringLiteral("Kowalski"), sht.fileName(), db}, &rc).trimmed();
    EXPECT_EQ(rc, 0);
    EXPECT_GT(id.toInt(), 0);
    const QByteArray expected = QStringLiteral("I T_NOTATNIKI %1").arg(id).toUtf8();
    t.restart();
    while (!seen.contains(expected) && t.elapsed() < 20000) {
        watch.waitForReadyRead(200);
        seen += watch.readAllStandardOutput();
    }
    watch.terminate();
    // a watcher slow to stop still holds the database: the stores below would wait for it
    if (!watch.waitForFinished(5000)) {
        watch.kill();
        watch.waitForFinished(5000);
    }
    EXPECT_TRUE(seen.contains(expected)) << seen.toStdString();

    // a kind id with a quote is a value of the filter, not a part of it
    RvNotes({QStringLiteral("store"), QStringLiteral("--kind"), QStringLiteral("L'P"), QStringLiteral("--name"),
         QStringLiteral("Cudzysłów"), sht.fileName(), db});
    EXPECT_EQ(RvNotes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("L'P"), db}).section(u'\t', 1),
              QStringLiteral("Cudzysłów\n"));
    EXPECT_EQ(RvNotes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("LP"), db}),
              QStringLiteral("%1\tKowalski\n").arg(id));
}

// Programs started together on a fresh temporary folder prepare the embedded
// engine's folder side by side: none of them may find it half made.
TEST(RvNotes, ProgramsStartedTogetherAllPrepareTheEngine)
{
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        env.remove(QStringLiteral("HB_FIREBIRD_ROOT"));
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 12; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(RVNOTES_EXE),
                     {QStringLiteral("init"), QStringLiteral("--v1"), dir.filePath(QStringLiteral("n%1.fdb").arg(i))});
            runs.push_back(std::move(p));
        }
        for (auto& p : runs) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
    }
}
