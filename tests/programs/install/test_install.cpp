// The installed suite as a new user meets it: `cmake --install` into a
// temporary prefix (once for the test program), then each program started
// from that prefix by an account that never ran the suite: a home folder
// of its own, no XDG variable but the runtime folder, no HB_ override.
// The editor opens the sample note in a terminal, the print program exports
// it, the launcher opens it in the editor, and nothing is written under the
// prefix meanwhile. Run as root, the test starts the programs as the
// unprivileged "nobody": the installation is then read-only to them, as it
// is to every user, and the shared profile folder is not theirs to write.

#include "ToolRun.h"
#include "textui/TmuxSession.h"
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyId = 65534;

// As root: the programs run as nobody through setpriv, when it is there.
bool AsNobody()
{
    static const bool yes = ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
    return yes;
}

// A folder and everything below it given to nobody.
void GiveToNobody(const QString& root)
{
    ::chown(QFile::encodeName(root).constData(), NobodyId, NobodyId);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), NobodyId, NobodyId);
}

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

// Every entry under the folder with its kind, size and change time.
QMap<QString, QString> Snapshot(const QString& root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        entries.insert(path.mid(root.size()), QStringLiteral("%1 %2 %3.%4")
                                                  .arg(st.st_mode)
                                                  .arg(st.st_size)
                                                  .arg(st.st_mtim.tv_sec)
                                                  .arg(st.st_mtim.tv_nsec));
    }
    return entries;
}

class InstalledSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // in /tmp itself, so that nobody can reach it (the test's own
        // temporary folder is root's alone)
        prefix = new QTemporaryDir(QStringLiteral("/tmp/carvantis-install-XXXXXX"));
        ::chmod(QFile::encodeName(prefix->path()).constData(), 0755);
        installed = RunTool(QStringLiteral(CMAKE_COMMAND_PATH), {"--install", CARV_BINARY_DIR, "--strip", "--prefix", prefix->path()});
        before = Snapshot(prefix->path());
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
        ASSERT_TRUE(account.isValid());
        for (const char* d : {"home/Dokumenty", "run", "common"})
            QDir().mkpath(account.filePath(QString::fromLatin1(d)));
        ::chmod(QFile::encodeName(account.filePath("run")).constData(), 0700);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), Note()));
        QFile::setPermissions(Note(), QFile::ReadOwner | QFile::WriteOwner);
        if (AsNobody()) {
            ::chmod(QFile::encodeName(account.path()).constData(), 0755);
            GiveToNobody(account.path());
        }
    }
    void TearDown() override
    {
        // nothing under the prefix changed at run time: no log, no settings,
        // no store written beside the programs
        const QMap<QString, QString> now = Snapshot(prefix->path());
        QStringList changed;
        for (auto it = now.begin(); it != now.end(); ++it)
            if (before.value(it.key()) != it.value())
                changed << it.key();
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!now.contains(it.key()))
                changed << it.key() + QStringLiteral(" (removed)");
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    }

    static QString At(const QString& rel) { return prefix->path() + u'/' + rel; }
    QString Home() const { return account.filePath("home"); }
    QString Note() const { return account.filePath("home/Dokumenty/lp.sht"); }

    // A fresh account's environment. Root (without setpriv) could write
    // /var/lib itself: the test keeps the common folder in the account's
    // folder then.
    QStringList Environment() const
    {
        QStringList env{"HOME=" + Home(), "LANG=C.UTF-8", "TERM=xterm-256color",
                        "PATH=" + At("bin") + ":/usr/bin:/bin", "XDG_RUNTIME_DIR=" + account.filePath("run")};
        if (::geteuid() == 0 && !AsNobody())
            env << "HB_COMMON_APPDATA=" + account.filePath("common");
        return env;
    }
    // The command line that starts a program of the installation as the account.
    QStringList AsAccount(const QStringList& AProgramAndArgs) const
    {
        QStringList cmd;
        if (AsNobody())
            cmd << "setpriv" << QStringLiteral("--reuid=%1").arg(NobodyId) << QStringLiteral("--regid=%1").arg(NobodyId)
                << "--clear-groups";
        return cmd + QStringList{"env", "-i"} + Environment() + AProgramAndArgs;
    }
    TToolResult RunAsAccount(const QStringList& AProgramAndArgs) const
    {
        const QStringList cmd = AsAccount(AProgramAndArgs);
        return RunTool(QStandardPaths::findExecutable(cmd.front()), cmd.mid(1), QProcessEnvironment::systemEnvironment(),
                       account.filePath("home/Dokumenty"));
    }
    QProcessEnvironment ProcessEnvironment() const
    {
        QProcessEnvironment env;
        for (const QString& v : Environment())
            env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        return env;
    }
    // The profile folder a new account gets: the common folder's where it
    // may write there, else its own.
    QString ProfileFolder() const
    {
        const QString common = ::geteuid() == 0 && !AsNobody() ? account.filePath("common") : Home() + "/.local/share";
        return common + "/Velmora/Carvantis/Domyslny";
    }
    // A 100x30 terminal running the command with the account's environment.
    void StartInTerminal(TTmuxSession& t, const QStringList& AProgramAndArgs) const
    {
        QString command;
        for (const QString& w : AsAccount(AProgramAndArgs))
            command += Quote(w) + u' ';
        const QString script = QStringLiteral("cd %1 && %2 2>%3; echo EXITED:$?; sleep 30")
                                   .arg(Quote(account.filePath("home/Dokumenty")), command, Quote(account.filePath("err")));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
    }
    QString Errors() const
    {
        QFile f(account.filePath("err"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static inline QTemporaryDir* prefix = nullptr;
    static inline TToolResult installed;
    static inline QMap<QString, QString> before;
    // in /tmp itself too, for nobody to reach
    QTemporaryDir account{QStringLiteral("/tmp/carvantis-account-XXXXXX")};
};

TEST_F(InstalledSuite, ProgramsLieInOneFolderWithTheirDataAndBinHoldsOnlyLinks)
{
    for (const char* program : {"rv", "pressdeck", "rvstart"}) {
        const QFileInfo file(At(QStringLiteral("lib/carvantis/") + program));
        EXPECT_TRUE(file.isFile() && file.isExecutable() && !file.isSymLink()) << program;
        const QFileInfo link(At(QStringLiteral("bin/") + program));
        EXPECT_TRUE(link.isSymLink()) << program;
        EXPECT_EQ(link.canonicalFilePath(), file.canonicalFilePath()) << program;
    }
    EXPECT_EQ(QDir(At("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3)
        << QDir(At("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    // what the programs read beside themselves, and what a new profile starts from
    for (const char* data : {"zasoby.res", "rv.dsk", "Carvantis.ini", "DbParams.ini", "druk.xml", "rv-v5.sql",
                             "Parametry/rv_root_config.xml", "Parametry/qd_root_config.xml", "Struktury", "Maski",
                             "MetaDane", "Raporty/Lp.xml"})
        EXPECT_TRUE(QFileInfo::exists(At(QStringLiteral("lib/carvantis/") + data))) << data;
    for (const char* program : {"pressdeck", "rvstart"}) {
        const TToolResult v = RunAsAccount({At(QStringLiteral("bin/") + program), "--version"});
        EXPECT_EQ(v.exitCode, 0) << program;
        EXPECT_EQ(v.output, QString::fromLatin1(program) + QStringLiteral(" " CARVANTIS_VERSION_TEXT "\n")) << program;
    }
}

TEST_F(InstalledSuite, TheEditorOpensTheNoteOnTheFirstStartOfANewAccount)
{
    TTmuxSession t(QStringLiteral("install-rv"));
    StartInTerminal(t, {At("bin/rv"), "lp.sht"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nadawca:     Zakłady Chemiczne")))
        << t.Screen().toStdString() << Errors().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString();
    EXPECT_FALSE(Errors().contains(QStringLiteral("Błąd"))) << Errors().toStdString();
    // the profile made from the installation's defaults
    EXPECT_EQ(QFileInfo(ProfileFolder() + "/rv.dsk").size(), QFileInfo(At("lib/carvantis/rv.dsk")).size());
    EXPECT_TRUE(QFileInfo::exists(ProfileFolder() + "/dbparams.ini"));
}

TEST_F(InstalledSuite, ThePrintProgramExportsTheNoteOnTheFirstStartOfANewAccount)
{
    const QString pdf = account.filePath("home/Dokumenty/lp.pdf");
    const QString result = account.filePath("r.txt");
    const TToolResult run = RunAsAccount({At("bin/pressdeck"), "-e2PDF:" + pdf, Note(), "-result:" + result});
    QFile r(result);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << (r.open(QIODevice::ReadOnly) ? r.readAll() : "").constData();
    // the installation's profile is the new account's: no complaint about it
    EXPECT_FALSE(run.output.contains(QStringLiteral("profilu"))) << run.output.toStdString();
    const TToolResult check = RunTool(QStringLiteral("qpdf"), {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    // the log in the account's state folder
    EXPECT_TRUE(QFileInfo(Home() + "/.local/state/Velmora/Carvantis").isDir());
}

TEST_F(InstalledSuite, TheLauncherOpensTheNoteInTheEditorOnATerminal)
{
    TTmuxSession t(QStringLiteral("install-rvstart"));
    StartInTerminal(t, {At("bin/rvstart"), "lp.sht"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nadawca:     Zakłady Chemiczne")))
        << t.Screen().toStdString() << Errors().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("EXITED:"))) << "the launcher waits for the editor";
}

// A workbook double-clicked on the desktop goes to the launcher: it is the
// only program of the suite that claims the type, and the type is known.
TEST_F(InstalledSuite, TheDesktopOpensAWorkbookWithTheLauncher)
{
    QTemporaryDir share;
    QDir().mkpath(share.filePath("mime/packages"));
    ASSERT_TRUE(QFile::copy(At("share/mime/packages/carvantis.xml"), share.filePath("mime/packages/carvantis.xml")));
    QDir().mkpath(share.filePath("applications"));
    for (const char* desktop : {"carvantis-rvstart.desktop", "carvantis-pressdeck.desktop"})
        ASSERT_TRUE(QFile::copy(At(QStringLiteral("share/applications/") + desktop),
                                share.filePath(QStringLiteral("applications/") + desktop)));
    ASSERT_EQ(RunTool(QStringLiteral("update-mime-database"), {share.filePath("mime")}).exitCode, 0);
    ASSERT_EQ(RunTool(QStringLiteral("update-desktop-database"), {share.filePath("applications")}).exitCode, 0);
    QProcessEnvironment env = ProcessEnvironment();
    env.insert("XDG_DATA_DIRS", share.path() + ":/usr/share");
    env.insert("XDG_DATA_HOME", account.filePath("home/.local/share"));
    env.insert("XDG_CONFIG_HOME", account.filePath("home/.config"));
    // a desktop session: xdg-mime asks the desktop's MIME database (without
    // one it guesses from `file`, which knows no workbook)
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    const TToolResult type = RunTool(QStringLiteral("xdg-mime"), {"query", "filetype", Note()}, env);
    EXPECT_EQ(type.output.trimmed().toStdString(), "application/x-carvantis-workbook");
    const TToolResult app = RunTool(QStringLiteral("xdg-mime"), {"query", "default", "application/x-carvantis-workbook"}, env);
    EXPECT_EQ(app.output.trimmed().toStdString(), "carvantis-rvstart.desktop");
}

} // namespace
