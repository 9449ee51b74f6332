// The carrier file through both tools as a user runs them: elp-transfer
// writes the golden file, which an independent reader accepts, and elp-open
// lists the same note with the same check sum from the carrier file and
// from what was written.

#include "TransferTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace transfertest;

namespace {

struct TRun {
    int Code = -1;
    QString Out, Err;
};

TRun RunTool(const char* program, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(CARV_BINARY_DIR "/") + QString::fromUtf8(program));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HB_APPDIR"));  // the dictionaries beside the program
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(TransferTools, RoundTripWritesTheGoldenFileAndKeepsTheNote)
{
    QTemporaryDir dir;
    const QString source = Fixture("country-uti.xml");
    const QString out = dir.filePath(QStringLiteral("wynik.xml"));
    TRun r = RunTool("elp-transfer", {QStringLiteral("roundtrip"), source, out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(ReadFile(out), ReadFile(Fixture("country-uti.golden.xml")));

    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // the CR of a text came through as a character reference and went back
    EXPECT_TRUE(ReadFile(out).contains("Rozładunek na bocznicy&#13;\nBrama nr 2"));

    const TRun sumIn = RunTool("elp-transfer", {QStringLiteral("sum"), source});
    const TRun sumOut = RunTool("elp-transfer", {QStringLiteral("sum"), out});
    EXPECT_EQ(sumIn.Code, 0) << sumIn.Err.toStdString();
    EXPECT_FALSE(sumIn.Out.trimmed().isEmpty());
    EXPECT_EQ(sumIn.Out, sumOut.Out);

    const TRun loadIn = RunTool("elp-open", {QStringLiteral("--load"), source});
    const TRun loadOut = RunTool("elp-open", {QStringLiteral("--load"), out});
    EXPECT_EQ(loadIn.Code, 0) << loadIn.Err.toStdString();
    EXPECT_TRUE(loadIn.Out.startsWith(QLatin1String("1 TELPCountryData "))) << loadIn.Out.toStdString();
    EXPECT_EQ(loadIn.Out.count(u'\n'), 1);
    EXPECT_EQ(loadIn.Out, loadOut.Out);
}

// Workbooks keep each note's check sum to tell a changed note: the carrier
// files read (wagons with goods, units, seals, technical protection) and the
// stored full CIM note give the sums they always gave.
TEST(TransferTools, TheReadNotesKeepTheirCheckSums)
{
    struct Case {
        const char* File;
        const char* Listed;
    };
    for (const Case& c : {Case{"model/transfer/country-uti.xml", "1 TELPCountryData 2703618165\n"},
                          Case{"sheets/country_2wagons.xml", "1 TELPCountryData 2346693397\n"},
                          Case{"sheets/country_1wagon_uti2.xml", "1 TELPCountryData 3025805402\n"},
                          Case{"sheets/cim_2wagons.xml", "1 TELPCIMData 3683066024 CIM/CUV wagons: 2\n"},
                          Case{"model/intake/cimcuv-note.xml", "1 TELPCIMData 579013146 CIM/CUV wagons: 2\n"},
                          Case{"cim/full.xml", "1 TELPCIMData 3585225300 CIM wagons: 2\n"}}) {
        const TRun r = RunTool(
            "elp-open", {QStringLiteral("--load"), QStringLiteral(CARV_FIXTURES_DIR "/enote/") + QString::fromLatin1(c.File)});
        EXPECT_EQ(r.Code, 0) << c.File << ": " << r.Err.toStdString();
        EXPECT_EQ(r.Out, QString::fromLatin1(c.Listed)) << c.File;
    }
}

TEST(TransferTools, BadInputGetsAMessageAndLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("zly.xml"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<tns:shipment><wagons>");
    f.close();
    const QString out = dir.filePath(QStringLiteral("wynik.xml"));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("poprzedni");
    old.close();
    const TRun r = RunTool("elp-transfer", {QStringLiteral("roundtrip"), broken, out});
    EXPECT_EQ(r.Code, 1);
    EXPECT_FALSE(r.Err.isEmpty());
    EXPECT_EQ(ReadFile(out), QByteArray("poprzedni"));
    EXPECT_EQ(RunTool("elp-transfer", {QStringLiteral("sum")}).Code, 64);
}

} // namespace
