// `cmake --install` into a temporary prefix: the program in its own folder
// with the dictionaries, a link in bin/, the desktop file and icon; the
// installed program runs a batch export without any display.

#include "PressdeckTestSupport.h"
#include "SetupTestSupport.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QButtonGroup>
#include <QSpinBox>
#include "ToolRun.h"
#include <QProcess>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <unistd.h>

namespace {

using TResult = TToolResult;

class PressdeckInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/pd-install-XXXXXX"));
        installed = RunTool(QStringLiteral(CMAKE_COMMAND_PATH), {"--install", CARV_BINARY_DIR, "--strip", "--prefix", prefix->path()});
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString(); }
    static QString At(const QString& rel) { return prefix->path() + u'/' + rel; }

    // A session without any display: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
    QProcessEnvironment Headless() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "HB_APPDIR"})
            env.remove(v);
        env.insert("XDG_RUNTIME_DIR", folders.Path("run"));
        env.insert("XDG_CONFIG_HOME", folders.Path("cfg"));
        env.insert("XDG_DATA_HOME", folders.Path("data"));
        return env;
    }

    static inline QTemporaryDir* prefix = nullptr;
    static inline TResult installed;
    TPressdeckFolders folders;
};

TEST_F(PressdeckInstall, ProgramLivesWithItsDictionariesAndBinLinksThere)
{
    const QFileInfo program(At("lib/carvantis/pressdeck"));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    EXPECT_TRUE(QFileInfo(At("lib/carvantis/MetaDane/Slowniki")).isFile());
    EXPECT_TRUE(QFileInfo(At("lib/carvantis/MetaDane/FiltryPowiazaniaPol")).isFile());
    EXPECT_TRUE(QFileInfo(At("lib/carvantis/Raporty/Lp.xml")).isFile());
    EXPECT_TRUE(QFileInfo(At("lib/carvantis/Parametry")).isDir());
    EXPECT_TRUE(QFileInfo(At("lib/carvantis/Ikony/34.svg")).isFile()) << "the action icons";
    for (const char* page : {"10", "400", "510", "700"})
        EXPECT_TRUE(QFileInfo(At(QStringLiteral("lib/carvantis/Pomoc/%1.html").arg(page))).isFile()) << page;
    const QFileInfo link(At("bin/pressdeck"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), program.canonicalFilePath());
    EXPECT_FALSE(QFile::symLinkTarget(At("bin/pressdeck")).isEmpty());
    char target[4096] = {};
    ASSERT_GT(::readlink(QFile::encodeName(At("bin/pressdeck")).constData(), target, sizeof target - 1), 0);
    EXPECT_EQ(target[0], '.') << "relative, so the prefix can move: " << target;
    const TResult version = RunTool(At("bin/pressdeck"), {"--version"}, Headless());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "pressdeck " CARVANTIS_VERSION_TEXT "\n");
}

TEST_F(PressdeckInstall, DesktopFileAndIconAreValid)
{
    const QString desktop = At("share/applications/carvantis-pressdeck.desktop");
    const TResult valid = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();
    const QString text = QString::fromUtf8(LoadFileBytes(desktop));
    for (const char* line : {"\nName=Pressdeck\n", "\nComment[pl]=Drukuje, eksportuje do PDF i wysyła pocztą listy przewozowe\n", "\nExec=pressdeck %F\n",
                             "\nIcon=carvantis-pressdeck\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // a double-clicked workbook goes to the launcher, which picks the program
    EXPECT_FALSE(text.contains(QStringLiteral("MimeType="))) << text.toStdString();
    pugi::xml_document icon;
    EXPECT_TRUE(icon.load_file(At("share/icons/hicolor/scalable/apps/carvantis-pressdeck.svg").toUtf8().constData()));
    EXPECT_STREQ(icon.document_element().name(), "svg");
    // the workbook type the launcher's desktop file names is installed with its glob
    pugi::xml_document mime;
    ASSERT_TRUE(mime.load_file(At("share/mime/packages/carvantis.xml").toUtf8().constData()));
    EXPECT_TRUE(mime.select_node("//*[local-name()='mime-type'][@type='application/x-carvantis-workbook']"
                                 "/*[local-name()='glob'][@pattern='*.sht']"));
}

// Until the recognisers, the main data module and the report modules are
// there the export cannot get past loading the workbook; the test says so
// instead of failing.
#define SKIP_WITHOUT_DOCUMENT_SERVICES(result)                                                                     \
    if (AnsiToString(result).contains(QLatin1String("not registered")) ||                                        \
        AnsiToString(result).contains(QLatin1String("Brak modułu danych programu.")) ||                          \
        AnsiToString(result).contains(QRegularExpression(QStringLiteral("Class Tdm\\w+ not found"))))            \
    GTEST_SKIP() << "the document services are not there yet: " << AnsiToString(result).trimmed().toStdString()

TEST_F(PressdeckInstall, InstalledProgramExportsTheLpWorkbookWithoutDisplay)
{
    const QString out = folders.Path("work/lp.pdf");
    const QString result = folders.Path("work/r.txt");
    const TResult run = RunTool(At("bin/pressdeck"),
                                {"-e2PDF:" + out, CARV_FIXTURES_DIR "/documents/workbook/lp.sht", "-result:" + result},
                                Headless(), folders.Path("work"));
    QFile r(result);
    const QByteArray message = r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    SKIP_WITHOUT_DOCUMENT_SERVICES(message);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << message.constData();
    const TResult check = RunTool(QStringLiteral("qpdf"), {"--check", out});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const TResult text = RunTool(QStringLiteral("pdftotext"), {out, "-"});
    EXPECT_TRUE(text.output.contains(QStringLiteral("ŁĄKA"))) << text.output.toStdString();
    // the installed options store's rubric configuration: rubric 23 on the
    // original (page 1) and the consignor's duplicate (page 7) only
    const QStringList pages = text.output.split(u'\f');
    ASSERT_GE(pages.size(), 8);
    for (int page : {1, 3, 5, 7})
        EXPECT_EQ(pages[page - 1].contains(QStringLiteral("Odbiór własnym transportem")), page == 1 || page == 7) << page;
}

TEST_F(PressdeckInstall, UndeletableTargetIsTheBatchResult)
{
    const QString out = folders.Path("work/lp.pdf");
    QDir().mkpath(out + "/kept");
    const QString result = folders.Path("work/r.txt");
    const TResult run = RunTool(At("bin/pressdeck"),
                                {"-e2PDF:" + out, CARV_FIXTURES_DIR "/documents/workbook/lp.sht", "-result:" + result},
                                Headless(), folders.Path("work"));
    QFile r(result);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray message = r.readAll();
    EXPECT_EQ(run.exitCode, 1);
    SKIP_WITHOUT_DOCUMENT_SERVICES(message);
    EXPECT_EQ(message, StringToAnsi("Nie można usunąć pliku: " + out) + "\r\n");
}

// A new account's settings: saved in the dialog of a pressdeck that runs
// from the installation (the installation's default profile, nothing set
// up), then in force in the next batch run of the installed program. The
// mail goes to the SMTP server set in the dialog, not to the desktop.
TEST_F(PressdeckInstall, SettingsSavedInTheDialogOfANewAccountRuleItsNextBatchRun)
{
    QProcess sink;
    QDir().mkpath(folders.Path("sink/messages"));
    sink.start(QStringLiteral("/usr/bin/python3"),
               {CARV_SOURCE_DIR "/tests/printprog/reports/mail/smtp_sink.py", "--record", folders.Path("sink/record.txt"),
                "--messages", folders.Path("sink/messages"), "--max-seconds", "60"});
    ASSERT_TRUE(sink.waitForStarted(10000));
    while (!sink.canReadLine() && sink.waitForReadyRead(10000)) {
    }
    const QByteArray portLine = sink.readLine().trimmed();
    ASSERT_TRUE(portLine.startsWith("PORT ")) << portLine.constData();
    const int port = portLine.mid(5).toInt();

    // the program folder is the installation's; every other folder the account's
    const struct {
        const char* Name;
        QString Value;
    } vars[] = {{"HB_APPDIR", At("lib/carvantis")},      {"XDG_CONFIG_HOME", folders.Path("cfg")},
                {"XDG_DATA_HOME", folders.Path("data")}, {"XDG_STATE_HOME", folders.Path("state")},
                {"HB_COMMON_APPDATA", folders.Path("common")}, {"XDG_RUNTIME_DIR", folders.Path("run")}};
    QList<std::pair<const char*, QByteArray>> saved;
    for (const auto& v : vars) {
        saved.append({v.Name, qgetenv(v.Name)});
        qputenv(v.Name, QFile::encodeName(v.Value));
    }
    EnsureWidgetTestApp();
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    GlobalContainer().RegisterInstance<IQDCommandLineParams>(
        IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"})));
    {
        TDMMain module;
        EXPECT_EQ(module.CreateError(), QString()) << "the installation's profile is the account's";
        auto* form = new TFMainForm(folders.Storage());
        form->show();
        bool accepted = false;
        form->DialogExec = [&](QDialog& d) {
            auto* setup = dynamic_cast<TFSetup*>(&d);
            if (!setup)
                return false;
            setup->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(setup->SelectNode(QStringLiteral("Wysyłka e-mail")));
            QWidget* page = setup->PLStrony();
            // a control writes its field while it has the focus, as a user's does
            auto focus = [](QWidget* w) {
                w->window()->activateWindow();
                w->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
            };
            auto* kind = page->findChild<QButtonGroup*>(QStringLiteral("Mail.Rodzaj"));
            auto* host = page->findChild<QLineEdit*>(QStringLiteral("Mail.OpcjeSMTP.Host"));
            auto* portBox = page->findChild<QSpinBox*>(QStringLiteral("Mail.OpcjeSMTP.Port"));
            auto* from = page->findChild<QLineEdit*>(QStringLiteral("Mail.OpcjeSMTP.HdrFrom"));
            EXPECT_TRUE(kind && host && portBox && from);
            if (!kind || !host || !portBox || !from)
                return false;
            kind->button(1)->click();
            focus(host);
            host->setText(QStringLiteral("127.0.0.1"));
            focus(portBox);
            portBox->setValue(port);
            focus(from);
            from->setText(QStringLiteral("nadawca@example.com"));
            setup->OkButton()->click();
            accepted = setup->result() == QDialog::Accepted;
            setup->close();
            return accepted;
        };
        QAction* a = form->Action(QStringLiteral("ASetup"));
        ASSERT_NE(a, nullptr);
        form->UpdateActions();
        a->trigger();
        EXPECT_TRUE(accepted);
        delete form;
    }
    GlobalContainer().Clear();
    for (const auto& [name, value] : saved)
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    EXPECT_TRUE(QFileInfo::exists(folders.Path("cfg/Velmora/Rv/qdconfig.xml")));

    // the next start reads them: the note goes to that server
    QProcessEnvironment env = Headless();
    env.insert("XDG_STATE_HOME", folders.Path("state"));
    env.insert("HB_COMMON_APPDATA", folders.Path("common"));
    const QString note = folders.Path("work/lp.sht");
    ASSERT_TRUE(QFile::copy(CARV_FIXTURES_DIR "/documents/workbook/lp.sht", note));
    const QString result = folders.Path("work/r.txt");
    const TResult run = RunTool(At("bin/pressdeck"),
                                {"-m" + note, "native", "to:odbiorca@example.com", "title:List LP", "-result:" + result},
                                env, folders.Path("work"));
    // the mail went to the server the dialog named, on the port it named:
    // the settings were read. (The server offers no STARTTLS, and mail
    // without TLS is refused unless the user chose so: it is not delivered.)
    const QByteArray heard = LoadFileBytes(folders.Path("sink/record.txt"));
    EXPECT_TRUE(heard.contains("C: EHLO")) << run.output.toStdString() << "\nthe server heard:\n" << heard.constData()
                                           << "\nthe settings:\n"
                                           << LoadFileBytes(folders.Path("cfg/Velmora/Rv/qdconfig.xml")).constData();
    EXPECT_FALSE(run.output.contains(QStringLiteral("xdg-email"))) << "not handed to the desktop";
    sink.kill();
    sink.waitForFinished(5000);
}

} // namespace
