#pragma once
// The rail-data service of the tests: the SQLite file built from
// data/raildata/dium.sql, and the loopback fake of its JSON interface
// (tests/fixtures/enote/service/fake_rwd.py) over such a file, bounded in
// run time. Usable from any test of the e-note folders.

#include "RailReferenceFixture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <memory>

inline QString BuildDIUMDb(const QString& AFile)
{
    return BuildRailReferenceDb(AFile, QStringLiteral(CARV_SOURCE_DIR "/data/raildata/dium.sql"));
}

// Writes section "DIUM" (and only it) of the profile's dbparams.ini.
inline bool WriteDIUMParams(const QString& AIniFile, const QByteArray& ASection)
{
    QFile f(AIniFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write("[DIUM]\n" + ASection) > 0;
}

class TFakeRailData {
public:
    // AFail "code:text": every answer is that error; ARaw: every answer is
    // that file's bytes.
    TFakeRailData(const QString& ADb, const QString& ALog, const QString& AFail = QString(),
                  const QString& ARaw = QString())
    {
        FProc = std::make_unique<QProcess>();
        QStringList args{QStringLiteral(CARV_FIXTURES_DIR "/enote/service/fake_rwd.py"), QStringLiteral("--db"), ADb,
                         QStringLiteral("--log"), ALog, QStringLiteral("--lifetime"), QStringLiteral("120")};
        if (!AFail.isEmpty())
            args << QStringLiteral("--fail") << AFail;
        if (!ARaw.isEmpty())
            args << QStringLiteral("--raw") << ARaw;
        FProc->start(QStringLiteral("python3"), args);
        QElapsedTimer t;
        t.start();
        QByteArray line;
        while (t.elapsed() < 20000 && !line.contains('\n') && FProc->state() != QProcess::NotRunning) {
            FProc->waitForReadyRead(200);
            line += FProc->readAllStandardOutput();
        }
        if (line.startsWith("PORT "))
            FPort = line.mid(5).trimmed().toInt();
    }
    ~TFakeRailData()
    {
        FProc->kill();
        FProc->waitForFinished(5000);
    }
    int Port() const { return FPort; }

private:
    std::unique_ptr<QProcess> FProc;
    int FPort = 0;
};
