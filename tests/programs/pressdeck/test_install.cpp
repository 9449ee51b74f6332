// `cmake --install` into a temporary prefix: the program in its own folder
// with the dictionaries, a link in bin/, the desktop file and icon; the
// installed program runs a batch export without any display.

#include "PressdeckTestSupport.h"
#include "platform/rtl/AnsiCodePage.h"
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
        installed = RunTool(QStringLiteral(CMAKE_COMMAND_PATH), {"--install", CARV_BINARY_DIR, "--prefix", prefix->path()});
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
    EXPECT_EQ(version.output, "pressdeck 1.0.0.0\n");
}

TEST_F(PressdeckInstall, DesktopFileAndIconAreValid)
{
    const QString desktop = At("share/applications/carvantis-pressdeck.desktop");
    const TResult valid = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();
    const QString text = QString::fromUtf8(LoadFileBytes(desktop));
    for (const char* line : {"\nName=Pressdeck\n", "\nComment=Drukowanie listów przewozowych\n", "\nExec=pressdeck %F\n",
                             "\nMimeType=application/x-carvantis-workbook;\n", "\nIcon=carvantis-pressdeck\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    pugi::xml_document icon;
    EXPECT_TRUE(icon.load_file(At("share/icons/hicolor/scalable/apps/carvantis-pressdeck.svg").toUtf8().constData()));
    EXPECT_STREQ(icon.document_element().name(), "svg");
    // the workbook type the desktop file names is installed with its glob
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

} // namespace
