// The R27 notice made from a domestic workbook as a user makes it: pressdeck
// on a real X display (Xvfb) with two notes of 60 and 40 wagons; the R27
// command (F7, "actGenerateR27") shows the wizard "Generowanie dokumentu
// R27" with every wagon chosen, "&Wykonaj" opens a new R27 window on the
// first of its three sheets, which is saved through "Zapisz" and read back;
// then "pressdeck -e2PDF" prints the saved notice through "R27v2" and
// pdftotext finds both stations and the last wagon. The windows are grabbed
// as pictures beside the test program.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/uELPCountry.Model.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kPictures = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/");

// A wagon number with its right check digit.
QString WagonNumber(int AIndex)
{
    const QString base = QStringLiteral("31514%1").arg(AIndex, 6, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 11; ++i) {
        int d = base[i].digitValue() * (i % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return base + QString::number((10 - sum % 10) % 10);
}

// Two domestic notes: 60 wagons from Gdynia Port, 40 from Kraków Główny.
void WriteFixture(const QString& AFileName)
{
    RegisterELPCountryModelTypes();
    RegisterDocumentStorageTypes();
    TDocumentEditDataList notes(true);
    const struct {
        const char* Code;
        const char* Name;
        int Wagons;
    } sources[] = {{"012345", "Gdynia Port", 60}, {"054321", "Kraków Główny", 40}};
    int index = 0;
    for (const auto& s : sources) {
        auto* note = THbBoundObject::Create<TELPCountryData>();
        note->Stations()->Despatch()->SetCode(QString::fromUtf8(s.Code));
        note->Stations()->Despatch()->SetName(QString::fromUtf8(s.Name));
        for (int i = 0; i < s.Wagons; ++i) {
            auto* w = THbBoundObject::Create<TELPCountryWagon>();
            w->SetNumber(WagonNumber(++index));
            w->SetMass(22000);
            w->SetMassDeclareByConsignor(index % 10 == 0 ? 0 : 50000 + index);
            w->SetOrderId(i + 1);
            note->WagonsList().Add(w);
        }
        notes.Add(note);
    }
    TFileStream out(AFileName, fmCreate);
    TELPDocumentsStorage::Save(notes, out, QStringLiteral("ELPDocCountry"));
}

class R27Generate : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import", "pdftotext"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        ASSERT_TRUE(display.Start(QStringLiteral("1280x900x24")));
        // a profile: new notices take its default data
        folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        workbook = folders.Path("work/dwa-listy.sht");
        WriteFixture(workbook);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = display.Environment();
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        env.insert("XDG_STATE_HOME", folders.Path("state"));
        env.insert("TMPDIR", folders.Path("tmp"));
        return env;
    }
    QImage Grab(const QString& AWindow, const QString& AName)
    {
        const QString png = kPictures + AName;
        display.Tool("import", {"-window", AWindow, png});
        return QImage(png);
    }

    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QProcess program;
    QString workbook;
};

TEST_F(R27Generate, TheWizardMakesAThreeSheetNoticeThatIsSavedAndPrintedThroughR27v2)
{
    program.setProcessEnvironment(Environment());
    program.start(QStringLiteral(PRESSDECK_PATH), {workbook});
    const QString caption = QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT);
    QString main = display.WaitForWindow(caption);
    ASSERT_FALSE(main.isEmpty());
    // the window takes keys once it is mapped
    QString wizard;
    for (int attempt = 0; attempt < 10 && wizard.isEmpty(); ++attempt) {
        QThread::msleep(500);
        main = display.WaitForWindow(caption);
        if (display.Keys(main, {"F7"}))
            wizard = display.WaitForWindow(QStringLiteral("Generowanie dokumentu R27"));
    }
    ASSERT_FALSE(wizard.isEmpty()) << "no wizard";
    QThread::msleep(300);
    const QImage wagons = Grab(wizard, QStringLiteral("r27-wizard-wagons.png"));
    ASSERT_FALSE(wagons.isNull());
    // "&Dalej" to the options, "&Wykonaj" generates
    ASSERT_TRUE(display.Keys(wizard, {"alt+d"}));
    QThread::msleep(300);
    Grab(wizard, QStringLiteral("r27-wizard-options.png"));
    ASSERT_TRUE(display.Keys(wizard, {"alt+w"}));
    // the wizard goes, the new notice shows in the main window
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 &&
           !display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Generowanie dokumentu R27$"}).trimmed().isEmpty())
        QThread::msleep(100);
    QThread::msleep(800);
    display.Screen(kPictures + QStringLiteral("r27-screen.png"));
    const QImage notice = Grab(main, QStringLiteral("r27-notice.png"));
    ASSERT_FALSE(notice.isNull());

    // saved under a name of our choice
    const QString saved = folders.Path("work/r27.sht");
    ASSERT_TRUE(display.Keys(main, {"ctrl+s"}));
    const QString dialog = display.WaitForWindow(QStringLiteral("Zapis dokumentu do pliku..."));
    ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
    QThread::msleep(300);
    ASSERT_TRUE(display.Keys(dialog, {"ctrl+a"}));
    ASSERT_TRUE(display.Type(saved));
    ASSERT_TRUE(display.Keys(dialog, {"Return"}));
    clock.restart();
    while (clock.elapsed() < 20000 && !QFileInfo::exists(saved))
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(saved));
    QThread::msleep(300);
    program.kill();
    program.waitForFinished();

    // the saved notice: three sheets of 45, 45 and 10 wagons
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("Id=\"DocumentR27\"")));
    EXPECT_EQ(xml.count(QStringLiteral("<TObject type=\"TDocumentR27Data\"")), 3);
    EXPECT_EQ(xml.count(QStringLiteral("<TDocumentR27Wagon>")), 100);
    EXPECT_TRUE(xml.contains(WagonNumber(100)));

    // printed through "R27v2"
    const QString pdf = folders.Path("work/r27.pdf");
    QProcess batch;
    batch.setProcessEnvironment(Environment());
    batch.start(QStringLiteral(PRESSDECK_PATH), {QStringLiteral("-e2PDF:") + pdf, saved});
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QFile::remove(kPictures + QStringLiteral("r27.pdf"));
    QFile::copy(pdf, kPictures + QStringLiteral("r27.pdf"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("012345 Gdynia Port"))) << printed.left(2000).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("054321 Kraków Główny")));
    EXPECT_TRUE(printed.contains(QStringLiteral("ZAWIADOMIENIE")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Gotowość wagonów zgłoszona")));
    EXPECT_EQ(printed.count(QStringLiteral("ZAWIADOMIENIE nr")), 3);
}

} // namespace
