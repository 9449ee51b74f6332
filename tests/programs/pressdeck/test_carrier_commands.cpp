// The carrier commands of the "ELP" menu as a user runs them: pressdeck on a
// real X display (Xvfb) with a three-note domestic workbook and its carrier
// options pointing at the loopback fake carrier (slowed down, so that the
// progress window can be seen): "Wyślij do ELP - wszystkie" registers the
// three notes, "Odczytaj status - wszystkie" reads their statuses back,
// "Podgląd wydruku (projekt)" fetches the active note's print and opens it
// with the desktop's program, "Usuń z ELP - bieżący" removes the active one
// at the carrier; "Grupuj przesyłki" asks for the group's parameters and
// groups the notes, "Podgląd wydruku grupowania przesyłek" opens the group's
// print and "Usuń grupowanie przesyłek" ungroups them; "Aktualizacja
// słowników ELP" shows a row per dictionary. The progress window
// is grabbed at each step.

#include "PressdeckTestSupport.h"
#include "XvfbDisplay.h"
#include "enote/service/FakeCarrier.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class CarrierCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = xvfb_test::TXvfbDisplay::Missing({"Xvfb", "xdotool", "import"});
        if (!missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.toStdString();
        ASSERT_TRUE(fake.Running()) << "the fake carrier did not start";
        ASSERT_TRUE(display.Start(QStringLiteral("1280x900x24")));
        // the carrier at the fake, a login of the fake's users
        folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        folders.Touch("cfg/Velmora/Rv/qdconfig.xml",
                      ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQDOpcje>\n  <ELPConnection>\n"
                       "    <ServerAddress>" + fake.Url(QStringLiteral("/")) + "</ServerAddress>\n"
                       "    <ServerUserName>nadawca</ServerUserName>\n    <ServerPassword>haslo</ServerPassword>\n"
                       "  </ELPConnection>\n</TQDOpcje>\n").toUtf8());
        QFile::setPermissions(folders.Path("cfg/Velmora/Rv/qdconfig.xml"), QFile::ReadOwner | QFile::WriteOwner);
        // the desktop's program for a PDF: keeps a copy of what it was given
        opened = folders.Path("opened");
        QDir().mkpath(opened);
        const QString opener = folders.Touch(
            "bin/xdg-open", ("#!/bin/sh\ncp \"$1\" \"" + opened + "/\" && echo \"$1\" >> \"" + opened + "/list\"\n").toUtf8());
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        workbook = folders.Path("work/three-notes.sht");
        QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/enote/editor/three-notes.sht"), workbook);
    }
    void TearDown() override { StopProgram(program); }

    void Start()
    {
        QProcessEnvironment env = folders.ProgramEnvironment(display.Environment());
        env.insert("PATH", folders.Path("bin") + u':' + env.value("PATH"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PRESSDECK_PATH), {workbook});
    }

    // "ELP", then Down as often as given (disabled items are passed over), Return.
    void Menu(int ADown)
    {
        const QString window = display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT));
        ASSERT_FALSE(window.isEmpty());
        QStringList keys{"alt+o", "Left"};
        for (int i = 0; i < ADown; ++i)
            keys << "Down";
        keys << "Return";
        ASSERT_TRUE(display.Keys(window, keys));
    }

    // Grabs the window captioned ACaption while it shows, a picture each
    // time its look changes; done when it went away after showing.
    QList<QImage> WatchProgress(const QString& ACaption, const QString& APngStem)
    {
        QList<QImage> shots;
        QElapsedTimer clock;
        clock.start();
        bool seen = false;
        while (clock.elapsed() < 60000) {
            const QString id =
                display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + ACaption + "$"}).trimmed().section(u'\n', 0, 0);
            if (id.isEmpty()) {
                if (seen)
                    break;
                QThread::msleep(50);
                continue;
            }
            seen = true;
            const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/") + APngStem +
                                QStringLiteral("-%1.png").arg(shots.size() + 1);
            if (display.Tool("import", {"-window", id, png}).isNull())
                continue;
            const QImage shot(png);
            if (!shot.isNull() && (shots.isEmpty() || shot != shots.last()))
                shots << shot;
            else
                QFile::remove(png);
            QThread::msleep(150);
        }
        return shots;
    }

    QList<QJsonObject> Requests(const QString& AMethod, const QString& APath)
    {
        QList<QJsonObject> found;
        for (const QJsonValue& v : fake.Requests())
            if (v.toObject().value("method").toString() == AMethod && v.toObject().value("path").toString().endsWith(APath))
                found << v.toObject();
        return found;
    }

    // The program's confirmation box (its caption in the program's language).
    QString Question()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            for (const char* caption : {"Potwierdzenie", "Confirm"}) {
                const QString id = display.Tool("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(caption)})
                                       .trimmed()
                                       .section(u'\n', 0, 0);
                if (!id.isEmpty()) {
                    FYes = qstrcmp(caption, "Confirm") == 0 ? QStringLiteral("alt+y") : QStringLiteral("alt+t");
                    return id;
                }
            }
            QThread::msleep(100);
        }
        return QString();
    }
    QString Yes() const { return FYes; }
    QString FYes;

    bool WaitFor(const std::function<bool()>& ADone)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (ADone())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    TFakeCarrier fake;
    xvfb_test::TXvfbDisplay display;
    TPressdeckFolders folders;
    QProcess program;
    QString opened, workbook;
};

} // namespace

TEST_F(CarrierCommands, SendStatusPrintAndDeleteFromTheMenu)
{
    // a slow carrier: every step of the progress shows long enough to be seen
    fake.Config(QJsonObject{{"delays", QJsonObject{{"shipment/upload", 900}, {"shipment/status", 500}}}});
    Start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_FALSE(display.WaitForWindow(QStringLiteral("Pressdeck " CARVANTIS_VERSION_TEXT)).isEmpty());
    QThread::msleep(500);
    const QImage opened0 = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-0-opened.png"));
    ASSERT_FALSE(opened0.isNull());

    // unsent notes: "Wyślij do ELP - bieżący", "- wszystkie" are the first enabled items
    Menu(1);
    const QList<QImage> sending = WatchProgress(QStringLiteral("Rejestrowanie przesyłki ELP"), QStringLiteral("carrier-1-send"));
    EXPECT_GE(sending.size(), 3) << "the window shows each note's step";
    for (const QImage& shot : sending)
        EXPECT_EQ(shot.size(), QSize(381, 83)) << "the progress window's size";
    ASSERT_TRUE(WaitFor([&] { return Requests("POST", "shipment/upload").size() == 3; }));
    for (const QJsonObject& r : Requests("POST", "shipment/upload"))
        EXPECT_FALSE(r.value("query").toString().contains("shipmentId")) << "three new registrations";
    QThread::msleep(500);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-1-sent.png"));
    const int tokensAfterSend = int(Requests("POST", "user/token").size());
    EXPECT_EQ(tokensAfterSend, 1) << "one token for the command";

    // sent notes: every item enabled; "Odczytaj status - wszystkie" is the fourth
    Menu(3);
    const QList<QImage> reading = WatchProgress(QStringLiteral("Odczyt statusu przesyłki ELP"), QStringLiteral("carrier-2-status"));
    EXPECT_GE(reading.size(), 2);
    ASSERT_TRUE(WaitFor([&] { return Requests("GET", "shipment/status").size() == 3; }));
    const QList<QJsonObject> statuses = Requests("GET", "shipment/status");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(statuses[i].value("query").toString().contains(QStringLiteral("shipmentId=%1").arg(1001 + i)));
    EXPECT_EQ(Requests("POST", "user/token").size(), 2) << "a new token per command";
    QThread::msleep(500);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-2-statuses.png"));

    // "Podgląd wydruku (projekt)", the sixth: the print of note 1 opened with the desktop's program
    Menu(5);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(opened + "/list"); })) << "the print was opened";
    QFile list(opened + "/list");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromUtf8(list.readAll()).trimmed();
    EXPECT_TRUE(pdf.startsWith(folders.Path("tmp/"))) << pdf.toStdString();
    const QList<QJsonObject> prints = Requests("GET", "shipment/read/pdf");
    ASSERT_EQ(prints.size(), 1);
    EXPECT_TRUE(prints[0].value("query").toString().contains("shipmentId=1001"));
    EXPECT_TRUE(prints[0].value("query").toString().contains("duplicate=WP")) << "the project of a duplicate";
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), opened + u'/' + QFileInfo(pdf).fileName()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    // "Usuń z ELP - bieżący", the fifth: note 1 leaves the carrier
    Menu(4);
    ASSERT_TRUE(WaitFor([&] { return Requests("DELETE", "shipment/delete").size() == 1; }));
    EXPECT_TRUE(Requests("DELETE", "shipment/delete")[0].value("query").toString().contains("shipmentId=1001"));
    QThread::msleep(700);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-3-deleted.png"));
    // "Grupuj przesyłki", the third enabled item now: the parameters dialog, OK,
    // yes to both questions; the three notes are sent and grouped
    Menu(2);
    const QString params = display.WaitForWindow(QStringLiteral("Parametry grupowania przesyłek"));
    ASSERT_FALSE(params.isEmpty()) << "the parameters dialog";
    QThread::msleep(300);
    display.Tool("import", {"-window", params, QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-4-group-params.png")});
    ASSERT_TRUE(display.Keys(params, {"Return"}));
    for (int question = 0; question < 2; ++question) {
        const QString box = Question();
        ASSERT_FALSE(box.isEmpty()) << "question " << question;
        if (question == 0)
            display.Tool("import", {"-window", box, QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-4-question.png")});
        ASSERT_TRUE(display.Keys(box, {Yes()}));
        QThread::msleep(300);
    }
    ASSERT_TRUE(WaitFor([&] { return Requests("POST", "group/save").size() == 1; }));
    EXPECT_EQ(Requests("POST", "shipment/upload").size(), 6) << "three sent again with their group flag";
    QThread::msleep(700);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-4-grouped.png"));

    // "Podgląd wydruku grupowania przesyłek": the group's PDF opened
    Menu(9);
    ASSERT_TRUE(WaitFor([&] { return Requests("GET", "group/pdf").size() == 1; }));
    ASSERT_TRUE(WaitFor([&] {
        QFile l(opened + "/list");
        return l.open(QIODevice::ReadOnly) && l.readAll().contains(".G1.pdf");
    })) << "the group print was opened";

    // "Usuń grupowanie przesyłek": asked, then the group leaves the carrier
    Menu(10);
    const QString box = Question();
    ASSERT_FALSE(box.isEmpty());
    ASSERT_TRUE(display.Keys(box, {Yes()}));
    ASSERT_TRUE(WaitFor([&] { return Requests("DELETE", "group").size() == 1; }));
    QThread::msleep(500);
    display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-5-ungrouped.png"));

    // "Aktualizacja słowników ELP", the tenth enabled item now: the window,
    // "Aktualizuj" (the default button), a row per dictionary the carrier names
    fake.Answer("GET", "api/b2b/dictionary", 200, R"({"correlationId":"C","errors":[],"warnings":[],"codes":["125","82"]})");
    Menu(9);
    const QString update = display.WaitForWindow(QStringLiteral("Aktualizacja słowników ELP"));
    ASSERT_FALSE(update.isEmpty()) << "the dictionaries window";
    ASSERT_TRUE(display.Keys(update, {"Return"}));
    ASSERT_TRUE(WaitFor([&] { return Requests("GET", "dictionary/82").size() == 1; }));
    QThread::msleep(700);
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-6-dictionaries.png");
    ASSERT_FALSE(display.Tool("import", {"-window", update, png}).isNull());
    const QImage window(png);
    const QImage screen = display.Screen(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/carrier-6-screen.png"));
    EXPECT_GE(window.width(), 1000 * 6 / 10) << "60 % of the main window";
    ASSERT_TRUE(display.Keys(update, {"Escape"}));

    // the print file goes with the window; the notes the carrier changed
    // are not saved: the program asks, and "Nie" lets it end
    program.terminate();
    QString question;
    QElapsedTimer asked;
    asked.start();
    while (question.isEmpty() && asked.elapsed() < 20000 && !program.waitForFinished(100))
        question = display.Tool("xdotool", {"search", "--onlyvisible", "--name", "^Ostrze"}).trimmed().section(u'\n', 0, 0);
    ASSERT_FALSE(question.isEmpty()) << "the save question";
    ASSERT_TRUE(display.Keys(question, {"alt+n"}));
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_FALSE(QFile::exists(pdf)) << "the temporary print is removed at the end";
}
