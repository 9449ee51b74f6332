// `cmake --install` into a temporary prefix: the programs in one folder, a
// desktop file that desktop-file-validate accepts, and file types that
// update-mime-database builds and Qt's MIME database then names.
#include "LauncherTestSupport.h"
#include "platform/rtl/Streams.h"
#include <QFileInfo>
#include "ToolRun.h"
#include <QProcess>
#include <QStandardPaths>
#include <pugixml.hpp>

namespace {

using TResult = TToolResult;

class Install : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        installed = RunTool(QStringLiteral(CMAKE_COMMAND_PATH), {"--install", CARV_BINARY_DIR, "--strip", "--prefix", prefix->path()});
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString(); }
    static QString Share(const QString& rel) { return prefix->path() + QStringLiteral("/share/") + rel; }

    static inline QTemporaryDir* prefix = nullptr;
    static inline TResult installed;
};

TEST_F(Install, ProgramsLieInOneFolder)
{
    const QFileInfo rvstart(prefix->path() + QStringLiteral("/bin/rvstart"));
    EXPECT_TRUE(rvstart.isFile() && rvstart.isExecutable());
    // the editor and the print program join it there once they are built
    for (const char* program : {"rv", "pressdeck"}) {
        if (QFileInfo::exists(QStringLiteral(CARV_BINARY_DIR "/programs/") + program + u'/' + program)) {
            EXPECT_TRUE(QFileInfo::exists(prefix->path() + QStringLiteral("/bin/") + program)) << program;
        }
    }
}

TEST_F(Install, DesktopFileIsValidAndOpensTheSuitesTypes)
{
    const QString desktop = Share(QStringLiteral("applications/carvantis-rvstart.desktop"));
    const TResult valid = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();  // no hints either
    const QString text = QString::fromUtf8(LoadFileBytes(desktop));
    EXPECT_TRUE(text.contains("\nExec=rvstart %F\n"));
    EXPECT_TRUE(text.contains("\nMimeType=application/x-carvantis-workbook;application/x-carvantis-enote;"
                              "application/x-carvantis-arrival;\n"));
}

TEST_F(Install, QtNamesTheTypesOfTheFixtures)
{
    // One database with the system's own types, as /usr/share/mime holds: Qt
    // lets the magic of a later database win over an earlier one's, whatever
    // their priorities, so two databases side by side would not show ours.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                            Share(QStringLiteral("mime/packages/freedesktop.org.xml"))));
    const TResult update = RunTool(QStringLiteral("update-mime-database"), {Share(QStringLiteral("mime"))});
    ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_DIRS", Share(QString()));
    env.insert("XDG_DATA_HOME", home.path());
    // a note saved without an extension is told by its root, like any file
    QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/enote/model/intake/cim_note.xml"), home.filePath("note"));
    const struct {
        QString file;
        const char* byNameAndContent;
        const char* byContent;
    } cases[] = {
        {CARV_FIXTURES_DIR "/documents/workbook/lp.sht", "application/x-carvantis-workbook",
         "application/x-carvantis-workbook"},
        // Qt takes the one glob "*.xml" matches as it stands
        {CARV_FIXTURES_DIR "/launcher/workbook-root.xml", "application/xml", "application/x-carvantis-workbook"},
        {CARV_FIXTURES_DIR "/enote/model/intake/cim_note.xml", "application/xml", "application/x-carvantis-enote"},
        {home.filePath("note"), "application/x-carvantis-enote", "application/x-carvantis-enote"},
        {CARV_FIXTURES_DIR "/launcher/arrival.xml", "application/xml", "application/x-carvantis-arrival"},
        {CARV_SOURCE_DIR "/data/desktop/carvantis.xml", "application/xml", "application/xml"},
    };
    QStringList files, expected;
    for (const auto& c : cases) {
        files << c.file;
        expected << QString::fromLatin1(c.byNameAndContent) + u' ' + QString::fromLatin1(c.byContent);
    }
    const TResult probe = RunTool(QStringLiteral(MIME_PROBE_PATH), files, env);
    ASSERT_EQ(probe.exitCode, 0) << probe.output.toStdString();
    EXPECT_EQ(probe.output.split(u'\n', Qt::SkipEmptyParts), expected);
}

// The types name the carrier's namespaces by their default settings, as
// XML roots and as magic.
TEST(DesktopData, TypesUseTheDefaultCarrierNamespaces)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(CARV_SOURCE_DIR "/data/desktop/carvantis.xml"));
    QStringList roots, magic;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='root-XML']/@namespaceURI"))
        roots << QString::fromUtf8(n.attribute().value());
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='match']/@value"))
        magic << QString::fromUtf8(n.attribute().value());
    const auto d = HbELPPKPCargo::TCarrierXmlSettings::Defaults();
    EXPECT_EQ(roots, QStringList({"", d.ELPNamespaceURI, d.ArrivalNamespaceURI1, d.ArrivalNamespaceURI2}));
    EXPECT_EQ(magic, QStringList({"<Skoroszyt ", "<Skoroszyt>", '"' + d.ELPNamespaceURI + '"',
                                  '"' + d.ArrivalNamespaceURI1 + '"', '"' + d.ArrivalNamespaceURI2 + '"'}));
}

} // namespace
