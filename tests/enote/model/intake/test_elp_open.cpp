// The tool elp-open run as a user runs it: the type and filter of each kind
// of file, a workbook written from a file's notes, and the notes' check sums.

#include "IntakeFixtures.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace intaketest;

namespace {

struct TRun {
    int Code = -1;
    QString Out, Err;
};

TRun ElpOpen(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(CARV_BINARY_DIR "/elp-open"));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HB_APPDIR"));  // the dictionaries beside the program
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ElpOpen, PrintsTheTypeAndFilterOfEachKindOfFile)
{
    const struct {
        const char* file;
        const char* out;
    } cases[] = {
        {"sheet-lp.sht", "id: LP\ntype: ltLp\nfilter: TImportFilterShtToDataSet\n"},
        {"edoc-country.sht", "id: ELPDocCountry\ntype: ltELPDocCountry\nfilter: ELP_DOCUMENT_DESERIALIZATION_READER\n"},
        {"country-note.xml", "id: ELP_country\ntype: ltELPCountry\nfilter: \n"},
        {"cimcuv-note.xml", "id: ELP_CIM/CUV\ntype: ltELPCIM\nfilter: \n"},
        {"lp2002.dbf", "type: ltLp\nfilter: TImportFilterDbfToDataSet\n"},
    };
    for (const auto& c : cases) {
        const TRun r = ElpOpen({Fixture(c.file)});
        EXPECT_EQ(r.Code, 0) << c.file << r.Err.toStdString();
        EXPECT_EQ(r.Out, QString::fromUtf8(c.out)) << c.file;
    }
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("notatka.txt")));
    junk.open(QIODevice::WriteOnly);
    junk.write("Zażółć gęślą jaźń");
    junk.close();
    const TRun r = ElpOpen({junk.fileName()});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, QStringLiteral("Nie można rozpoznać typu dla pliku: ") + junk.fileName() + u'\n');
}

TEST(ElpOpen, WritesTheGoldenWorkbookAndLoadsTheNotesCheckSums)
{
    RegisterProgram();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("wynik.sht"));
    TRun r = ElpOpen({QStringLiteral("--to-workbook"), Fixture("edoc-country.sht"), out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("notes: 2\n"));
    EXPECT_EQ(ReadFile(out), ReadFile(Fixture("edoc-country.sht")));
    // an independent reader takes the file
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
    lint.waitForFinished(30000);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    TELPCountryData first, second;
    FillCountryNote(first, 0);
    FillCountryNote(second, 1);
    r = ElpOpen({QStringLiteral("--load"), out});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("1 TELPCountryData %1\n2 TELPCountryData %2\n").arg(CheckSumOf(first)).arg(CheckSumOf(second)));

    // carrier notes are read through their kind's import: a CIM note with its kind and wagons
    r = ElpOpen({QStringLiteral("--load"), Fixture("cimcuv-note.xml")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QLatin1String("1 TELPCIMData "))) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.endsWith(QLatin1String(" CIM/CUV wagons: 2\n"))) << r.Out.toStdString();
    r = ElpOpen({QStringLiteral("--to-workbook"), Fixture("country-note.xml"), out});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("notes: 1\n"));
    EXPECT_EQ(ElpOpen({QStringLiteral("--load")}).Code, 64);
}

// A received workbook whose list holds an object that is no document: the
// tool says so in the system's words, naming the file, and does not crash.
TEST(ElpOpen, AWorkbookItemThatIsNoDocumentIsRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString received = dir.filePath(QStringLiteral("odebrany.sht"));
    QFile f(received);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Skoroszyt Ilosc=\"1\" Id=\"ELPDocCountry\"><DocumentsData><Documents><TObject/></Documents>"
            "</DocumentsData></Skoroszyt>");
    f.close();
    const TRun r = ElpOpen({QStringLiteral("--load"), received});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "Nie można odczytać pliku " + received +
                         ": skoroszyt zawiera obiekt, który nie jest dokumentem: TObject\n");
}

} // namespace
