// The built program as users and the editor start it: help and version,
// switches it does not know, runs without a display, batch failures with the
// result file, the start-up error, the command server with a second start
// handing its files over, and the end on a signal.

#include "PressdeckTestSupport.h"
#include "printprog/reports/mail/MailTestSupport.h"
#include "framework/HbExcept.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <sys/stat.h>

namespace {

struct TRun {
    int code = -1;
    QString out;
    QString err;
};

class Program : public ::testing::Test {
protected:
    // The environment of a user's session: private folders; the display as
    // given (offscreen unless a test takes it away).
    QProcessEnvironment Env(bool display = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_STATE_HOME", folders.Path("state"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        env.insert("TMPDIR", folders.Path("tmp"));
        env.insert("LANG", "C.UTF-8");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (display)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        else
            env.remove("QT_QPA_PLATFORM");
        return env;
    }

    TRun Run(const QStringList& args, bool display = true) const
    {
        QProcess p;
        p.setProcessEnvironment(Env(display));
        p.setWorkingDirectory(folders.Path("work"));
        p.start(QStringLiteral(PRESSDECK_PATH), args);
        TRun r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("<timed out>");
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString Path(const QString& rel) const { return folders.Path("work/" + rel); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static bool WaitUntil(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QThread::msleep(20);
        return done();
    }

    TPressdeckFolders folders;
};

TEST_F(Program, HelpAndVersionExitWithZero)
{
    const TRun help = Run({"-x", "--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* part : {"-e2PDF:", "-result:", "-n:", "\"/\"", "/media/usb/a.sht", "Kod wyjścia: 0", "1 przy błędzie"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;
    const TRun version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "pressdeck " CARVANTIS_VERSION_TEXT "\n");
}

// An unknown switch is a usage error: every one named, the way to the
// usage, its own exit code, and nothing done.
TEST_F(Program, UnrecognisedSwitchesAreAUsageErrorAndNothingRuns)
{
    const TRun r = Run({"-x", "-e2PDF:" + Path("out.pdf"), "/zz", "missing.sht", "-result:" + Path("r.txt")});
    EXPECT_TRUE(r.err.contains("pressdeck: Nie rozpoznano parametru: -x\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("pressdeck: Nie rozpoznano parametru: /zz\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("pressdeck --help")) << r.err.toStdString();
    EXPECT_EQ(r.code, 64);
    EXPECT_FALSE(QFileInfo::exists(Path("r.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

// Without a result file the batch run's reason reaches the shell.
TEST_F(Program, ABatchFailureWithoutAResultFileIsToldOnStandardError)
{
    const TRun r = Run({"-e2PDF:" + Path("out.pdf"), "MISSING.sht"}, false);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("pressdeck: Nie znaleziono pliku: MISSING.sht")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

TEST_F(Program, WithoutDisplayOnlyHiddenRunsStart)
{
    // a window would show: said on stderr, nothing else happens
    for (const QStringList& args : {QStringList{}, QStringList{Path("a.sht")}, QStringList{"-pa.sht", "-n:ltLp"}}) {
        const TRun r = Run(args, false);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("brak ekranu")) << r.err.toStdString();
        EXPECT_TRUE(QDir(folders.Path("run")).isEmpty()) << "no server started";
    }
    // a hidden run takes the offscreen platform by itself
    const TRun batch = Run({"-e2PDF:" + Path("out.pdf"), "missing.sht", "-result:" + Path("r.txt")}, false);
    EXPECT_FALSE(batch.err.contains("brak ekranu")) << batch.err.toStdString();
    EXPECT_FALSE(batch.err.contains("qt.qpa")) << batch.err.toStdString();
    EXPECT_EQ(batch.code, 1);
    const QByteArray result = Read(Path("r.txt"));
    EXPECT_TRUE(result.endsWith("\r\n"));
    EXPECT_TRUE(result.contains("missing.sht")) << result.constData();
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

TEST_F(Program, AMissingAbsolutePathIsReportedAsAMissingFile)
{
    // an unmounted stick: a missing file, never a switch, named in the program's words
    const TRun r = Run({"-e2PDF:" + Path("out.pdf"), "/nonexistent/dir/a.sht", "-result:" + Path("r.txt")}, false);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.contains("Nie rozpoznano parametru")) << r.err.toStdString();
    EXPECT_EQ(AnsiToString(Read(Path("r.txt"))), QStringLiteral("Nie znaleziono pliku: /nonexistent/dir/a.sht\r\n"));
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

// A received e-document workbook (here one whose list holds an object that
// is no document): the print program has no reader for the kind of its own
// and refuses it in its words, naming the file; no crash and no PDF.
TEST_F(Program, AReceivedEDocumentWorkbookIsRefusedNamingTheFile)
{
    const QString received = Path("odebrany.sht");
    QFile f(received);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Skoroszyt Ilosc=\"1\" Id=\"ELPDocCountry\"><DocumentsData><Documents><TObject/></Documents>"
            "</DocumentsData></Skoroszyt>");
    f.close();
    const TRun r = Run({"-e2PDF:" + Path("out.pdf"), received, "-result:" + Path("r.txt")}, false);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(AnsiToString(Read(Path("r.txt"))),
              "Nie znaleziono interfejsu obsługującego odczyt danych pliku: " + received + "\r\n");
    EXPECT_FALSE(QFileInfo::exists(Path("out.pdf")));
}

// A note and its wagon annex exported together: one PDF, the note's pages
// (its copies, back sides, supplementary sheet and a page for each of its
// two attachments, both missing here) first, then the annex's.
TEST_F(Program, ANoteAndItsAnnexExportIntoOnePdfNoteFirst)
{
    const TRun r = Run({"-e2PDF:" + Path("lp.pdf"), CARV_FIXTURES_DIR "/documents/workbook/lp.sht",
                        CARV_FIXTURES_DIR "/printprog/reports/forms/lpzal2002.sht", "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("lp.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 25);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1. Oryginał listu przewozowego")));
    EXPECT_TRUE(pages[16].contains(QStringLiteral("LIST PRZEWOZOWY – strona odwrotna")));
    EXPECT_TRUE(pages[17].contains(QStringLiteral("Świadectwo jakości (strona 1)")));
    EXPECT_TRUE(pages[17].simplified().contains(QStringLiteral("Nie znaleziono pliku dokumentu załączonego: ")));
    EXPECT_TRUE(pages[18].contains(QStringLiteral("waga-17.jpg (strona 1)")));
    for (int i = 19; i < 25; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO – WYKAZ WAGONÓW"))) << i;
    for (int i = 0; i < 19; ++i)
        EXPECT_FALSE(pages[i].contains(QStringLiteral("ZAŁĄCZNIK DO LISTU"))) << i;
}

// The CIM 2006 note and its wagon list exported together: the note's copy,
// its supplementary sheet and its attachment's page, then the list.
TEST_F(Program, ACimNoteAndItsWagonListExportIntoOnePdfNoteFirst)
{
    const TRun r = Run({"-e2PDF:" + Path("cim.pdf"), CARV_FIXTURES_DIR "/documents/workbook/cim2006.sht",
                        CARV_FIXTURES_DIR "/printprog/reports/forms/wcim2006.sht", "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("cim.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("LIST PRZEWOZOWY CIM")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ARKUSZ UZUPEŁNIAJĄCY DO LISTU PRZEWOZOWEGO CIM")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("WYKAZ WAGONÓW")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("31-51-6650020-0")));
}

// A CIM e-consignment note converted by elp2sht prints through the CIM 2006
// template: the consignor's name and the reference to the wagon list are on
// the letter's page.
TEST_F(Program, ACimNoteConvertedByElp2ShtExportsThroughItsTemplate)
{
    QProcess convert;
    convert.start(QStringLiteral(ELP2SHT_PATH), {QStringLiteral("--kind"), QStringLiteral("cim"),
                                                 QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/cim_2wagons.xml"),
                                                 QStringLiteral("-o"), Path("out")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const TRun r = Run({"-e2PDF:" + Path("cim.pdf"), Path("out/CIM2006.sht"), "-result:" + Path("r.txt")}, false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("cim.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("LIST PRZEWOZOWY CIM"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Huta Stali „Śląsk” Sp. z o.o."))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("wg wykazu wagonowego"))) << pdf.toStdString();
}

// The carrier's CIM XML itself: the program converts it into the letter and
// the wagon list and exports both.
TEST_F(Program, ACarrierCimNoteExportsItsLetterAndWagonList)
{
    // the converters' dictionaries are found through the user's profile
    folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
    const TRun r = Run({"-e2PDF:" + Path("cim.pdf"), QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/cim_2wagons.xml"),
                        "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("cim.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList pages = pdf.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 2) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("LIST PRZEWOZOWY CIM"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Huta Stali „Śląsk” Sp. z o.o."))) << pdf.toStdString();
}

// A CIM arrival document converted by elp2sht: its letter and wagon list
// exported together through the CIM 2006 templates.
TEST_F(Program, ACimArrivalDocumentConvertedByElp2ShtExportsThroughItsTemplates)
{
    QProcess convert;
    convert.start(QStringLiteral(ELP2SHT_PATH),
                  {QStringLiteral("--kind"), QStringLiteral("arrival"),
                   QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/arrival/cim_annex.xml"), QStringLiteral("-o"),
                   Path("out")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const TRun r = Run({"-e2PDF:" + Path("arr.pdf"), Path("out/CIM2006.sht"), Path("out/WCIM_2006.sht"),
                        "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("arr.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_GE(pdf.split(u'\f').size(), 2) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Stahlhandel Brandenburg GmbH"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("31-51-5452078-6"))) << pdf.toStdString();  // the form's mask
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kręgi stalowe"))) << pdf.toStdString();
}

// An SMGS note converted by elp2sht, its letter and annex exported together
// through the SMGS 2015 templates: the letter's wagon box refers to the annex.
TEST_F(Program, AnSmgsNoteAndItsAnnexConvertedByElp2ShtExportThroughTheirTemplates)
{
    QProcess convert;
    convert.start(QStringLiteral(ELP2SHT_PATH), {QStringLiteral("--kind"), QStringLiteral("smgs"),
                                                 QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/smgs_2wagons.xml"),
                                                 QStringLiteral("-o"), Path("out")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const TRun r = Run({"-e2PDF:" + Path("smgs.pdf"), Path("out/SMGS2015.sht"), Path("out/SMGS2015_Zal.sht"),
                        "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("smgs.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList pages = pdf.split(u'\f');
    ASSERT_GE(pages.size(), 2) << pdf.toStdString();
    // the text laid across the wagon box's six fields prints as one run
    EXPECT_TRUE(pages.first().contains(QStringLiteral("wg wykazu wagonowego"))) << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("согласно приложению"))) << pages.first().toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("ZAŁĄCZNIK DO LISTU SMGS"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("33-51-4410567-8"))) << "the annex's second wagon";
}

// A one-wagon SMGS letter keeps the wagon's values in their columns, and an
// owner's text laid across the fields still reads as one.
TEST_F(Program, AnSmgsLetterOfOneWagonPrintsItsValuesInTheirColumns)
{
    QProcess convert;
    convert.start(QStringLiteral(ELP2SHT_PATH), {QStringLiteral("--kind"), QStringLiteral("smgs"),
                                                 QStringLiteral(CARV_FIXTURES_DIR "/enote/sheets/smgs_1wagon.xml"),
                                                 QStringLiteral("-o"), Path("one")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const TRun r = Run({"-e2PDF:" + Path("one.pdf"), Path("one/SMGS2015.sht"), "-result:" + Path("r.txt")}, false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("one.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString letter = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f').first();
    EXPECT_TRUE(letter.contains(QStringLiteral("PKP CARGO S.A./ПКП КАРГО"))) << letter.toStdString();
    EXPECT_TRUE(letter.contains(QRegularExpression(QStringLiteral("P/П +68,0 +4 +21500")))) << letter.toStdString();
}

// A CIM 2006 workbook of an older version keeps the sender's statement in
// one section: the export prints it in the numbered statement rubrics, cut
// at 62 characters.
TEST_F(Program, AnOldCimNoteExportsItsStatementInTheNumberedRubrics)
{
    const TRun r = Run({"-e2PDF:" + Path("stary.pdf"), CARV_FIXTURES_DIR "/documents/workbook/cim2006-stary.sht",
                        "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path("stary.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Przesyłka ładowana przez nadawcę, plomby nadawcy nr 1234 i 123")))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("przez urząd celny."))) << pdf.toStdString();
}

// A SAD declaration with its SAD Bis sheet exported together: the SAD
// sheet with the first item, then the continuation with the others.
TEST_F(Program, ASadAndItsSadBisExportIntoOnePdfSadFirst)
{
    const TRun r = Run({"-e2PDF:" + Path("sad.pdf"), CARV_FIXTURES_DIR "/printprog/reports/forms/sad.sht",
                        CARV_FIXTURES_DIR "/printprog/reports/forms/sadbis.sht", "-result:" + Path("r.txt")},
                       false);
    EXPECT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("sad.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("JEDNOLITY DOKUMENT ADMINISTRACYJNY – SAD")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Węgiel kamienny energetyczny luzem")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("JEDNOLITY DOKUMENT ADMINISTRACYJNY – SAD-BIS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Brykiety z węgla kamiennego")));
}

// A CTL note, six R16 labels, a disposition and an SMGS 2015 annex of
// intermodal units typed in the editor exported together: one PDF with each
// form's pages in the order of the files, every typed value on its page.
TEST_F(Program, NoteLabelsDispositionAndUnitAnnexExportIntoOnePdf)
{
    const QString forms = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/forms/");
    const TRun r = Run({"-e2PDF:" + Path("all.pdf"), forms + "ctl.sht", forms + "r16.sht", forms + "dyspozycja.sht",
                        forms + "smgs2015zaluti.sht", "-result:" + Path("r.txt")},
                       false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("all.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // four copies of the note, a sheet for each label, the disposition, the annex
    ASSERT_EQ(pages.size(), 12);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("LIST PRZEWOZOWY CTL"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Rafineria Żółta Łąka S.A."))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("33-51-7841234-5"))) << i;
    }
    const char* stations[] = {"Gdańsk Port Północny", "Łódź Olechów", "Poznań Franowo", "Wrocław Brochów", "Kraków Nowa Huta",
                              "Zduńska Wola Karsznice"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(pages[4 + i].contains(QStringLiteral("NALEPKA KIERUNKOWA"))) << i;
        EXPECT_TRUE(pages[4 + i].contains(QString::fromUtf8(stations[i]))) << i;
    }
    EXPECT_TRUE(pages[10].contains(QStringLiteral("DYSPOZYCJA WAGONOWA NR")));
    EXPECT_TRUE(pages[10].contains(QStringLiteral("Cementownia Ożarów S.A., Karsy 78")));
    EXPECT_TRUE(pages[11].contains(QStringLiteral("WYKAZ JEDNOSTEK INTERMODALNYCH")));
    EXPECT_TRUE(pages[11].contains(QStringLiteral("PL-Małaszewicze 12")));
}

// A workbook with attached files exported from the command line: after the
// note the scan's three pages, the photo and the error of the missing file,
// each under its head line, the pictures as images of the PDF.
TEST_F(Program, AttachedFilesFollowTheirNoteInTheExportedPdf)
{
    const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/attachments");
    const TRun r = Run({"-e2PDF:" + Path("att.pdf"), fixtures + "/with-attachments.sht", "-result:" + Path("r.txt")}, false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("att.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GT(pages.size(), 5);
    const qsizetype first = pages.size() - 5;
    const QStringList heads{"Świadectwo jakości (strona 1)", "Świadectwo jakości (strona 2)", "Świadectwo jakości (strona 3)",
                            "Zdjęcie wagonu (strona 1)", "Protokół ważenia (strona 1)"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pages[first + i].contains(heads[i])) << i;
    EXPECT_TRUE(pages.last().simplified().contains("Nie znaleziono pliku dokumentu załączonego: " + fixtures + "/brak.pdf"));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Path("att.pdf")});
    ASSERT_TRUE(images.waitForFinished(60000));
    int pictures = 0;
    for (const QString& line : QString::fromUtf8(images.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = line.simplified().split(u' ');
        pictures += f.size() > 2 && f[2] == u"image" && f[0].toInt() > first;
    }
    EXPECT_EQ(pictures, 4);
}

// The options are read at start from the user folder of the profile: an old
// "Pressdeck.ini" there becomes the user's options file once; a broken
// options file is reported and logged, and the run goes on.
TEST_F(Program, OptionsAreReadAtStartFromTheProfilesUserFolder)
{
    folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
    QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/printprog/shell/options/Pressdeck.ini"),
                folders.Path("cfg/Velmora/Rv/Pressdeck.ini"));
    const QStringList batch{"-e2PDF:" + Path("out.pdf"), "missing.sht", "-result:" + Path("r.txt")};
    const TRun converted = Run(batch, false);
    EXPECT_EQ(converted.code, 1) << converted.err.toStdString();
    const QString xml = folders.Path("cfg/Velmora/Rv/qdconfig.xml");
    EXPECT_TRUE(Read(xml).contains("<Dokument>ltR27</Dokument>")) << Read(xml).constData();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(xml).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    folders.Touch("cfg/Velmora/Rv/qdconfig.xml", "<TQDOpcje><DrukIloscKopii");
    const TRun broken = Run(batch, false);
    EXPECT_EQ(broken.code, 1) << "the export still runs and fails on its missing file";
    EXPECT_TRUE(broken.err.contains("pressdeck: ")) << broken.err.toStdString();
    EXPECT_TRUE(Read(Path("r.txt")).contains("missing.sht"));
    const QByteArray log = Read(folders.Path("state/Velmora/Carvantis/Pressdeck.log"));
    EXPECT_FALSE(log.isEmpty()) << "the options error is in the program's log";
    EXPECT_TRUE(QString::fromUtf8(log).contains(broken.err.section("pressdeck: ", 1, 1).section('\n', 0, 0)))
        << log.constData() << "\n" << broken.err.toStdString();
}

// The export of an LP note as the program's options and store make it: the
// user's caption file replaces the captions it names; the shipped rubric
// configuration prints rubric 23 on the original and the duplicate only.
TEST_F(Program, TheExportTakesTheUsersCaptionsAndTheShippedRubricConfiguration)
{
    folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
    folders.Touch("work/opisy.txt", "\xEF\xBB\xBFLIST PRZEWOZOWY=CONSIGNMENT NOTE\r\n");
    folders.Touch("cfg/Velmora/Rv/qdconfig.xml",
                  ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n  <LP>\n    <FormularzOpisyPlik>" +
                   folders.Path("work/opisy.txt") + "</FormularzOpisyPlik>\n  </LP>\n</TQDOpcje>\n")
                      .toUtf8());
    const TRun r = Run({"-e2PDF:" + Path("lp.pdf"), CARV_FIXTURES_DIR "/documents/workbook/lp.sht", "-result:" + Path("r.txt")},
                       false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Path("lp.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    ASSERT_GE(pages.size(), 8);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("CONSIGNMENT NOTE"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("LIST PRZEWOZOWY\n")));
    for (int page : {1, 3, 5, 7})
        EXPECT_EQ(pages[page - 1].contains(QStringLiteral("Odbiór własnym transportem")), page == 1 || page == 7) << page;
}

TEST_F(Program, StartupFaultShowsTheErrorAndExitsWithOne)
{
    // the window's settings file cannot be read
    QDir().mkpath(folders.Storage() + "/not-a-file");
    const TRun r = Run({});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("pressdeck: Podczas uruchamiana programu Pressdeck wystąpił wyjątek:\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("QDParams.ini")) << r.err.toStdString();
    EXPECT_TRUE(QDir(folders.Path("run")).isEmpty()) << "no server left behind";
}

// A kind whose template is missing from the program's folder (every kind
// ships one; here a folder of the program's own without those of the older
// SMGS note and the R16 label): the template is checked before anything
// reads the workbook's data, in the program's words, and nothing is written.
TEST_F(Program, AKindWithoutATemplateSaysWhichTemplateIsMissing)
{
    const QString app = folders.Path("app");
    const QString shipped = QStringLiteral(CARV_BINARY_DIR "/programs/pressdeck");
    QDir().mkpath(app + "/Raporty");
    for (const char* dir : {"MetaDane", "Parametry", "Ikony", "Pomoc"})
        ASSERT_TRUE(QFile::link(shipped + "/" + dir, app + "/" + dir)) << dir;
    const QStringList missing{QStringLiteral("SMGS.xml"), QStringLiteral("R16.xml")};
    for (const QFileInfo& f : QDir(shipped + "/Raporty").entryInfoList(QDir::Files))
        if (!missing.contains(f.fileName()))
            ASSERT_TRUE(QFile::copy(f.filePath(), app + "/Raporty/" + f.fileName()));
    const struct {
        const char* id;
        const char* report;
    } kinds[] = {{"SMGS", "SMGS"}, {"R16", "R16"}};
    for (const auto& k : kinds) {
        const QString id = QString::fromLatin1(k.id);
        const QString sht = folders.Touch("work/" + id + ".sht",
                                          "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><Skoroszyt Ilosc=\"1\" Id=\"" +
                                              id.toUtf8() + "\"><Dokumenty><Dokument NUMER______=\"17/2026\"/></Dokumenty></Skoroszyt>");
        QProcess p;
        QProcessEnvironment env = Env(false);
        env.insert("HB_APPDIR", app);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folders.Path("work"));
        p.start(QStringLiteral(PRESSDECK_PATH), {"-e2PDF:" + Path("out.pdf"), sht, "-result:" + Path("r.txt")});
        ASSERT_TRUE(p.waitForFinished(60000)) << k.id;
        EXPECT_EQ(p.exitCode(), 1) << k.id << p.readAllStandardError().constData();
        const QString result = AnsiToString(Read(Path("r.txt")));
        EXPECT_TRUE(result.startsWith(QStringLiteral("Plik raportu: "))) << k.id << ": " << result.toStdString();
        EXPECT_TRUE(result.endsWith(QStringLiteral("/Raporty/%1.xml nie istnieje.\r\n").arg(QString::fromLatin1(k.report))))
            << k.id << ": " << result.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("out.pdf"))) << k.id;
    }
}

// Bad inputs of a batch export: each result line is the program's own Polish
// text, and nothing is written.
TEST_F(Program, BadInputsOfABatchExportAreToldInPolish)
{
    folders.Touch("work/plik", "not a folder");
    const QString foreign = folders.Touch("work/faktura.sht", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Skoroszyt Ilosc=\"1\" Id=\"FAKTURA\"><Dokumenty/></Skoroszyt>");
    const struct {
        const char* name;
        QString target;
        QString file;
        QString line;
    } cases[] = {
        {"a target that cannot be created", Path("plik/lp.pdf"), CARV_FIXTURES_DIR "/documents/workbook/lp.sht",
         HbExportFileCreateError},
        {"a workbook of an unknown kind", Path("out.pdf"), foreign, QStringLiteral("Nie rozpoznano typu pliku: FAKTURA")},
        {"a carrier note of an unknown kind", Path("out.pdf"), CARV_FIXTURES_DIR "/enote/model/carrier-xml/country-full.xml",
         QStringLiteral("Nie rozpoznano typu pliku: e-list przewoźnika, rodzaj: Kind 2")},
    };
    for (const auto& c : cases) {
        const TRun r = Run({"-e2PDF:" + c.target, c.file, "-result:" + Path("r.txt")}, false);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(AnsiToString(Read(Path("r.txt"))), c.line + QStringLiteral("\r\n")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(c.target)) << c.name;
    }
}

// ---------------------------------------------------------------- mail from the command line

// "pressdeck -mFILE to:... title:..." as the editor runs it to mail a note:
// the profile's settings send over SMTP to the test's sink on 127.0.0.1.
class BatchMail : public Program {
protected:
    void SetUp() override
    {
        ASSERT_GT(sink.Port(), 0);
        folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        WriteOptions(QString());
    }
    // The profile's options: SMTP to the sink, unencrypted and without a
    // login, the given send format (none: the default).
    void WriteOptions(const QString& sendFormat) const
    {
        const QString format = sendFormat.isEmpty()
                                   ? QString()
                                   : "  <FormatDomyslnyWysylka>" + sendFormat + "</FormatDomyslnyWysylka>\n";
        folders.Touch("cfg/Velmora/Rv/qdconfig.xml",
                      ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n" + format +
                       "  <Mail>\n    <Rodzaj>mkSMTP</Rodzaj>\n    <OpcjeSMTP>\n      <AuthType>smtpAuthNone</AuthType>\n"
                       "      <HdrFrom>biuro@example.com</HdrFrom>\n      <Host>127.0.0.1</Host>\n      <Port>" +
                       QString::number(sink.Port()) +
                       "</Port>\n      <Security>smtpSecNone</Security>\n    </OpcjeSMTP>\n  </Mail>\n</TQDOpcje>\n")
                          .toUtf8());
    }
    static QString Text(const QString& pdf)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // The attachments of the sink's message of that number, written out
    // under their names; their names in order.
    QStringList SaveAttachments(int number) const
    {
        const QJsonObject message = mailtest::ParseWithPython(sink.Message(number));
        QStringList names;
        for (const QJsonValue& a : message.value("attachments").toArray()) {
            const QString name = a.toObject().value("filename").toString();
            names << name;
            folders.Touch("work/got/" + name, QByteArray::fromBase64(a.toObject().value("data").toString().toLatin1()));
        }
        return names;
    }

    mailtest::TSmtpSink sink;
};

TEST_F(BatchMail, TheNoteGoesAsAPdfInTheDefaultSendFormat)
{
    const QString cmr = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/forms/cmr.sht");
    const TRun r = Run({"-m" + cmr, "to:odbiorca@example.com", "title:List CMR 1", "-result:" + Path("r.txt")}, false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    ASSERT_EQ(sink.MessageCount(), 1);
    const QJsonObject message = mailtest::ParseWithPython(sink.Message(1));
    EXPECT_EQ(message.value("subject").toString(), QStringLiteral("List CMR 1"));
    EXPECT_EQ(message.value("to").toString(), QStringLiteral("odbiorca@example.com"));
    ASSERT_EQ(SaveAttachments(1), QStringList{"cmr.pdf"});
    QProcess check;
    check.start(QStringLiteral("qpdf"), {"--check", Path("got/cmr.pdf")});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
    EXPECT_TRUE(Text(Path("got/cmr.pdf")).contains(QStringLiteral("Fabryka Mebli „Dąb” Sp. z o.o.")))
        << "the consignor of the note";
}

TEST_F(BatchMail, TheFormatComesFromTheOptionOrTheFileItself)
{
    const QString cmr = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/forms/cmr.sht");
    // "native": the workbook itself, byte for byte
    TRun r = Run({"-m" + cmr, "native", "to:a@b", "title:T", "-result:" + Path("r.txt")}, false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    ASSERT_EQ(sink.MessageCount(), 1);
    ASSERT_EQ(SaveAttachments(1), QStringList{"cmr.sht"});
    EXPECT_EQ(Read(Path("got/cmr.sht")), Read(cmr));

    // the user's send format: the note's page as a picture
    WriteOptions(QStringLiteral("fePNG"));
    r = Run({"-m" + cmr, "to:a@b", "title:T", "-result:" + Path("r.txt")}, false);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << Read(Path("r.txt")).constData();
    ASSERT_EQ(sink.MessageCount(), 2);
    const QStringList names = SaveAttachments(2);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        EXPECT_TRUE(name.endsWith(".png")) << name.toStdString();
        EXPECT_FALSE(QImage(Path("got/" + name)).isNull()) << name.toStdString();
    }
}

// ---------------------------------------------------------------- running instance

QByteArray ReadProc(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sockets the process has open that listen on TCP.
QStringList TcpListeners(qint64 pid)
{
    QSet<QString> inodes;
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::System | QDir::NoDotAndDotDot);
    while (fds.hasNext()) {
        const QString target = QFileInfo(fds.next()).symLinkTarget();
        if (target.contains("socket:["))
            inodes << target.section('[', 1).section(']', 0, 0);
    }
    QStringList found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        const QStringList lines = QString::fromLatin1(ReadProc(QString::fromLatin1(table))).split('\n');
        for (const QString& line : lines) {
            const QStringList cols = line.simplified().split(' ');
            if (cols.size() > 9 && cols[3] == "0A" && inodes.contains(cols[9]))
                found << line;
        }
    }
    return found;
}

class RunningProgram : public Program {
protected:
    void StartServer(const QStringList& args)
    {
        server.setProcessEnvironment(Env());
        server.setWorkingDirectory(folders.Path("work"));
        server.start(QStringLiteral(PRESSDECK_PATH), args);
        ASSERT_TRUE(server.waitForStarted());
        ASSERT_TRUE(WaitUntil([this] { return QFileInfo::exists(Socket()); })) << "the server never started";
    }
    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
    }
    QString Socket() const { return folders.Path("run/PressdeckServerId42"); }
    QString ServerErr()
    {
        err += QString::fromUtf8(server.readAllStandardError());
        return err;
    }

    QProcess server;
    QString err;
};

TEST_F(RunningProgram, ServesOnAnOwnerOnlySocketAndEndsOnSignal)
{
    StartServer({"-HostId:42"});
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Socket()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "srw-------";
    EXPECT_EQ(TcpListeners(server.processId()), QStringList());

    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(20000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(Socket())) << "closing the window stops the server";
}

TEST_F(RunningProgram, SecondStartHandsItsRequestsOverAndExits)
{
    StartServer({"-HostId:42"});
    folders.Touch("work/a.sht");
    // relative names reach the running program as absolute ones
    const TRun handOver = Run({"-HostId:42", "-n:ltELPDocCountry", "a.sht"});
    EXPECT_EQ(handOver.code, 0) << handOver.err.toStdString();
    // the running program got both: its document services show what it tried
    // (the file's own error, for it holds no document; and, while no window
    // factory of that kind is registered, the new document's)
    EXPECT_TRUE(WaitUntil([this] {
        server.waitForReadyRead(100);
        return ServerErr().contains("a.sht") && ServerErr().contains("ltELPDocCountry");
    })) << ServerErr().toStdString();
    EXPECT_TRUE(server.state() == QProcess::Running);

    // what a running program cannot be given, the new one does itself
    const struct {
        QStringList args;
    } own[] = {
        {{"-HostId:42", "a.sht", "as:Tytuł"}},
        {{"-HostId:42", "-view", "a.sht"}},
        {{"-HostId:42", "-t:SZ", "a.sht"}},
        {{"-HostId:7", "a.sht"}},  // nobody serves host 7
        {{"-HostId:42", "Жд.sht"}},  // the channel carries Windows-1250 names only
    };
    for (const auto& c : own) {
        QProcess second;
        second.setProcessEnvironment(Env());
        second.setWorkingDirectory(folders.Path("work"));
        second.start(QStringLiteral(PRESSDECK_PATH), c.args);
        // it shows its own window: still running after the hand-over would have ended it
        EXPECT_FALSE(second.waitForFinished(1500)) << c.args.join(' ').toStdString();
        second.terminate();
        EXPECT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
    }
}

// A new-document request of a kind the program does not know: the running
// program names the kind in Polish and serves the next request.
TEST_F(RunningProgram, AnUnknownDocumentTypeHandedOverIsNamedAndTheNextRequestRuns)
{
    StartServer({"-HostId:42"});
    EXPECT_EQ(Run({"-HostId:42", "-n:XYZ"}).code, 0);
    EXPECT_TRUE(WaitUntil([this] {
        server.waitForReadyRead(100);
        return ServerErr().contains("pressdeck: Nieznany typ dokumentu: XYZ\n");
    })) << ServerErr().toStdString();
    folders.Touch("work/b.sht");
    EXPECT_EQ(Run({"-HostId:42", "b.sht"}).code, 0);
    EXPECT_TRUE(WaitUntil([this] {
        server.waitForReadyRead(100);
        return ServerErr().contains("b.sht");
    })) << ServerErr().toStdString();
    EXPECT_FALSE(ServerErr().contains("Item not found")) << ServerErr().toStdString();
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
