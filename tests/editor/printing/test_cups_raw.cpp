// Raw printing through a real CUPS: a private cupsd in the foreground,
// configured in a temporary folder, listening on a local socket only, with
// a raw queue whose backend writes the job into a file. cupsd runs as
// whoever runs the test, root or not. The print goes
// through rvprn's raw port (form search, default destination by libcups,
// `lp -o raw`) and the file must hold the golden bytes unchanged.
#include "PrivateCupsd.h"
#include "editor/printing/PrintManagerTestEnv.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace cups_test;

TEST(CupsRawQueue, APrintThroughTheRawPortArrivesByteForByte)
{
    TPrivateCupsd cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString out = cups.Dir.path() + QStringLiteral("/out/printed.prn");
    QDir().mkpath(QFileInfo(out).absolutePath());
    QString err;
    ASSERT_EQ(Client(cups.Env, cups.Tools.value(QStringLiteral("lpadmin")),
                     {QStringLiteral("-p"), QStringLiteral("RV-MATRIX"), QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("testfile:") + out},
                     &err),
              0)
        << err.toStdString();
    ASSERT_EQ(Client(cups.Env, cups.Tools.value(QStringLiteral("lpadmin")), {QStringLiteral("-d"), QStringLiteral("RV-MATRIX")}, &err), 0)
        << err.toStdString();

    // the program's folder holds a forms file that names no form of this file,
    // so the default destination is taken
    QTemporaryDir app;
    WriteText(app.filePath(QStringLiteral("Rawport.dat")), "LP\nLP*.prn\n");
    const QString job = app.filePath(QStringLiteral("ZAL0001.prn"));
    const QByteArray golden = ReadBytes(TPrintManagerEnvironment::Fixture(QStringLiteral("demo.prn")));
    ASSERT_FALSE(golden.isEmpty());
    WriteText(job, golden);
    QProcessEnvironment env = cups.Env;
    env.insert(QStringLiteral("HB_APPDIR"), app.path());
    QProcess send;
    send.setProcessEnvironment(env);
    send.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("send"), QStringLiteral("--port"), QStringLiteral("5"), job});
    ASSERT_TRUE(send.waitForFinished(60000));
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();

    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(out) && t.elapsed() < 30000)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(out)) << cups.Log().toStdString();
    EXPECT_EQ(ReadBytes(out), golden);
    EXPECT_TRUE(cups.Log().contains(QStringLiteral("[Job 1] Queued on \"RV-MATRIX\""))) << cups.Log().toStdString();
}
