// rvprn: a transcript composed into a queue, through the installation's
// ESC/P driver into a golden byte stream, and drawn as a page whose text
// stands at its columns and lines.
#include "editor/printing/PrintManagerTestEnv.h"
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct TRun {
    int Code = -1;
    QByteArray Out;
    QString Err;
};

TRun Rvprn(const QStringList& AArgs, const QByteArray& AIn = {})
{
    QProcess p;
    p.start(QStringLiteral(RVPRN_EXE), AArgs);
    p.write(AIn);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// The printer's bytes of a transcript; the golden file is written anew with
// CARV_UPDATE_FIXTURES=1.
QByteArray BytesOf(const QString& AOps, int ADriver)
{
    TRun q = Rvprn({QStringLiteral("compose"), AOps});
    EXPECT_EQ(q.Code, 0) << q.Err.toStdString();
    TRun b = Rvprn({QStringLiteral("bytes"), QStringLiteral("--driver"), QString::number(ADriver)}, q.Out);
    EXPECT_EQ(b.Code, 0) << b.Err.toStdString();
    return b.Out;
}

void CheckGolden(const QString& AOps, const QString& AGolden, int ADriver)
{
    const QByteArray made = BytesOf(TPrintManagerEnvironment::Fixture(AOps), ADriver);
    const QString golden = TPrintManagerEnvironment::Fixture(AGolden);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(made);
    }
    EXPECT_EQ(made, ReadBytes(golden)) << AGolden.toStdString();
}

constexpr int kDpi = 120;

// Dark pixels inside a rectangle.
int Ink(const QImage& AImage, const QRect& ARect)
{
    int n = 0;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(AImage.pixel(x, y)) < 128)
                ++n;
    return n;
}

// The cell of a column of a pitch (characters per inch; condensed pica is
// 120/7) on a line whose top is at AY216 (1/216 inch), a pixel in from its
// edges.
QRect Cell(double ACpi, int AColumn, int AY216)
{
    const double w = kDpi / ACpi;
    const int top = int(AY216 * kDpi / 216.0);
    return QRect(int(AColumn * w) + 1, top + 1, int(w) - 2, int(30 * kDpi / 216.0) - 3);
}

}  // namespace

TEST(Rvprn, DemoGivesTheGoldenBytesOfBothDrivers)
{
    CheckGolden(QStringLiteral("demo.ops"), QStringLiteral("demo.prn"), 1);
    CheckGolden(QStringLiteral("demo.ops"), QStringLiteral("demo-tekst.prn"), 2);
}

TEST(Rvprn, TheTestPageTranscriptGivesTheTestPagesBytes)
{
    // testpage.prn is written by the calibration's own test (test_kalib.cpp)
    EXPECT_EQ(BytesOf(TPrintManagerEnvironment::Fixture(QStringLiteral("testpage.ops")), 1),
              ReadBytes(TPrintManagerEnvironment::Fixture(QStringLiteral("testpage.prn"))));
}

// The transcripts of the printed forms (written from rv's own prints, see
// tests/programs/rv/test_rv_print_transcripts.cpp) give their golden bytes;
// the goldens come from rv and are never written here.
TEST(Rvprn, EachFormsTranscriptGivesItsGoldenBytes)
{
    for (const char* name : {"lpzal-bd-26rows", "lpzal-pkp-26rows", "lpzal-user-26rows", "lpzal-czysty-26rows",
                             "lpzal2002-bd-40rows", "lpzal2002-pkp-40rows", "lpzal2002-user-40rows",
                             "lpzal2002-czysty-40rows", "lpzaluti-bd-3wagons", "ctl-bd", "ctl-czysty",
                             "ctlzal-bd-12rows", "ctlzal-czysty-12rows", "r16-clean", "dysp-rows125",
                             "dyspzest-clean"}) {
        const QString base = QStringLiteral("forms/") + QLatin1String(name);
        const QByteArray golden = ReadBytes(TPrintManagerEnvironment::Fixture(base + QStringLiteral(".prn")));
        ASSERT_FALSE(golden.isEmpty()) << name;
        EXPECT_TRUE(BytesOf(TPrintManagerEnvironment::Fixture(base + QStringLiteral(".ops")), 1) == golden) << name;
    }
}

TEST(Rvprn, TheRenderedDemoShowsItsTextAtItsColumnsAndLines)
{
    QTemporaryDir dir;
    const QString prn = dir.filePath(QStringLiteral("d.prn"));
    {
        QFile f(prn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BytesOf(TPrintManagerEnvironment::Fixture(QStringLiteral("demo.ops")), 1));
    }
    const QString png = dir.filePath(QStringLiteral("d.png"));
    TRun r = Rvprn({QStringLiteral("render"), prn, png, QStringLiteral("--dpi"), QString::number(kDpi)});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    QImage page(png);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.height(), 12 * kDpi);  // the page length of the transcript
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("d-2.png"))));  // one page: the form feed ends it

    const double condensed = 120.0 / 7;
    struct Text {
        QString Text;
        double Cpi;
        int Column, Y216;
    };
    for (const Text& t : {Text{QStringLiteral("LIST PRZEWOZOWY"), 10, 0, 0},
                          Text{QStringLiteral("Nadawca: Zakład Łódź"), condensed, 20, 72},
                          Text{QStringLiteral("Stacja: Poznań Główny"), condensed, 60, 72},
                          Text{QStringLiteral("Masa: 56000 kg"), 12, 10, 108},
                          Text{QStringLiteral("Podpis"), condensed, 0, 144},
                          Text{QStringLiteral("X"), 10, 10, 252}}) {
        for (int i = 0; i < t.Text.size(); ++i) {
            const QRect cell = Cell(t.Cpi, t.Column + i, t.Y216);
            if (t.Text[i] == u' ')
                EXPECT_EQ(Ink(page, cell), 0) << t.Text.toStdString() << " blank " << i;
            else
                EXPECT_GT(Ink(page, cell), 0) << t.Text.toStdString() << " char " << i;
        }
        if (t.Column > 0) {
            EXPECT_EQ(Ink(page, Cell(t.Cpi, t.Column - 1, t.Y216)), 0) << t.Text.toStdString() << " before";
        }
        EXPECT_EQ(Ink(page, Cell(t.Cpi, t.Column + int(t.Text.size()), t.Y216)), 0) << t.Text.toStdString() << " after";
    }
    // the underline runs under "Podpis" only; the bold title is darker than plain pica would be
    const int underline = int((144 + 30) * kDpi / 216.0) - 1;
    EXPECT_GT(Ink(page, QRect(1, underline - 1, int(6 * kDpi / condensed) - 2, 3)), int(5 * kDpi / condensed));
    // nothing between the lines
    EXPECT_EQ(Ink(page, QRect(0, int(36 * kDpi / 216.0) + 1, page.width(), int(36 * kDpi / 216.0) - 2)), 0);
}

TEST(Rvprn, TranscriptErrorsNameTheirLine)
{
    struct Case {
        QByteArray Ops;
        QString Error;
    };
    for (const Case& c : {Case{"InsertPica\nInsertWhat 1\n", QStringLiteral("line 2: unknown operation \"InsertWhat\"")},
                          Case{"Enqueue \"abc\n", QStringLiteral("line 1: text without its closing quote")},
                          Case{"InsertMarginLeft 256\n", QStringLiteral("line 1: \"256\" is not a number of 0-255")},
                          Case{"InsertGotoPosFont 3\n", QStringLiteral("line 1: InsertGotoPosFont takes 2 argument(s)")}}) {
        TRun r = Rvprn({QStringLiteral("compose")}, c.Ops);
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err.trimmed(), QStringLiteral("rvprn: ") + c.Error);
        EXPECT_TRUE(r.Out.isEmpty());
    }
    // texts take escapes; the queue is little-endian 16-bit units
    TRun r = Rvprn({QStringLiteral("compose")}, "Enqueue \"\\e\\u0142\\\"\" # comment\nInsertBack 70000\n");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, QByteArray("\x1b\0\x42\x01\"\0\x1b\0\x0f\0\x70\x11", 12));
}

TEST(Rvprn, TranscribeWritesTheTranscriptComposeReadsBack)
{
    const QByteArray ops = "InsertPageLength 12 ltCale\nInsertGotoPosFont 7 fpElite\nEnqueue \"Łódź \\\"#\\\" \\u0001\\r\\n\"\n";
    TRun q = Rvprn({QStringLiteral("compose")}, ops);
    ASSERT_EQ(q.Code, 0) << q.Err.toStdString();
    TRun t = Rvprn({QStringLiteral("transcribe")}, q.Out);
    ASSERT_EQ(t.Code, 0) << t.Err.toStdString();
    EXPECT_EQ(t.Out, ops);
    // a sequence cut short names its unit
    TRun bad = Rvprn({QStringLiteral("transcribe")}, QByteArray("A\0\x1b\0\x04\0", 6));
    EXPECT_EQ(bad.Code, 1);
    EXPECT_EQ(bad.Err.trimmed(), QStringLiteral("rvprn: unit 1: code 4 cut short"));
    EXPECT_TRUE(bad.Out.isEmpty());
}

TEST(Rvprn, AnUnknownDriverIsRefusedWithTheSystemsText)
{
    TRun r = Rvprn({QStringLiteral("bytes"), QStringLiteral("--driver"), QStringLiteral("9")}, QByteArray("A\0", 2));
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Nie znaleziono sterownika drukarki o identyfikatorze: 9.")))
        << r.Err.toStdString();
}
