// Whole programs beside the smallest program of their kind, each run as a
// process of its own, the two in turn (the order swapped every iteration),
// with the wall time from the start to the end of each process (x_peer: ours
// / peer; see RefPair.h). Both run in a user's session of their own: private
// XDG folders, no display (Qt's offscreen platform), C.UTF-8.
//   BM_PressdeckBatchExport: pressdeck -e2PDF:out.pdf <workbook> beside a Qt
//   program writing a one-page PDF (bench/peers/qt_one_page_pdf.cpp); a
//   one-page form (CS 27) and a 19-page one (SMGS 2015).
//   BM_RvFirstScreen: rv on a terminal (a pseudo-terminal of 100 x 30) from
//   its start to its first full screen, ended there by CARV_QUIT_AT_FIRST_IDLE
//   (docs/DEVELOPING.md), beside an ncurses program putting up one screen
//   (bench/peers/ncurses_screen.cpp); with no workbook and with the LP sample,
//   to the first screen alone (the goal) and on through rv's end.

#include "RefPair.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A user's session of its own for the programs run.
struct TSession {
    QTemporaryDir dir;
    std::vector<std::string> env;

    TSession()
    {
        for (const char* d : {"run", "cfg/Velmora/Rv", "state", "data", "tmp", "work"})
            QDir().mkpath(dir.path() + u'/' + QLatin1String(d));
        QFile::setPermissions(dir.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(dir.path() + QStringLiteral("/cfg/Velmora/Rv/Carvantis.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Main]\r\nProfil=Bench\r\n");
        const QByteArray base = QFile::encodeName(dir.path());
        const char* dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_", "TMPDIR=", "LANG=", "LC_ALL=", "QT_QPA_PLATFORM="};
        for (char** e = environ; *e; ++e) {
            bool drop = false;
            for (const char* d : dropped)
                drop = drop || std::strncmp(*e, d, std::strlen(d)) == 0;
            if (!drop)
                env.emplace_back(*e);
        }
        env.push_back("XDG_RUNTIME_DIR=" + base.toStdString() + "/run");
        env.push_back("XDG_CONFIG_HOME=" + base.toStdString() + "/cfg");
        env.push_back("XDG_STATE_HOME=" + base.toStdString() + "/state");
        env.push_back("XDG_DATA_HOME=" + base.toStdString() + "/data");
        env.push_back("TMPDIR=" + base.toStdString() + "/tmp");
        env.push_back("LANG=C.UTF-8");
        env.push_back("QT_QPA_PLATFORM=offscreen");
    }

    // Runs the program on a terminal of its own to its end, reading what it
    // writes; its exit code as Run gives it.
    int RunOnTerminal(const QStringList& args, const std::vector<std::string>& extraEnv) const
    {
        std::vector<std::string> a;
        for (const QString& s : args)
            a.push_back(QFile::encodeName(s).toStdString());
        std::vector<char*> argv, envp;
        for (auto& s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (const auto& s : env)
            envp.push_back(const_cast<char*>(s.c_str()));
        for (const auto& s : extraEnv)
            envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);
        struct winsize ws = {};
        ws.ws_row = 30;
        ws.ws_col = 100;
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid < 0)
            return -1;
        if (pid == 0) {
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        char buf[65536];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0)
                break;
            if (read(master, buf, sizeof buf) <= 0)
                break;   // EIO: the program and its terminal are gone
        }
        close(master);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    QString Path(const char* rel) const { return dir.path() + QStringLiteral("/work/") + QLatin1String(rel); }

    // Runs the program to its end: its exit code, -1 when it could not start
    // or ended by a signal.
    int Run(const QStringList& args) const
    {
        std::vector<std::string> a;
        for (const QString& s : args)
            a.push_back(QFile::encodeName(s).toStdString());
        std::vector<char*> argv, envp;
        for (auto& s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (const auto& s : env)
            envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
};

const char* const kExportForms[] = {"cs27.sht", "smgs2015.sht"};

void BM_PressdeckBatchExport(benchmark::State& state)
{
    TSession session;
    const QString form = QStringLiteral(CARV_SOURCE_DIR "/tests/fixtures/printprog/reports/forms/") +
                         QLatin1String(kExportForms[state.range(0)]);
    state.SetLabel(kExportForms[state.range(0)]);
    const QString ours = session.Path("ours.pdf"), peer = session.Path("peer.pdf");
    const QStringList pressdeck{QStringLiteral(PRESSDECK_PATH), QStringLiteral("-e2PDF:") + ours, form};
    const QStringList minimal{QStringLiteral(QT_PDF_PEER_PATH), peer};
    TRefPair pair(state);
    bool oursFirst = true;
    int failures = 0;
    for (auto _ : state) {
        QFile::remove(ours);
        auto a = [&] { pair.Ours([&] { failures += session.Run(pressdeck) != 0; }); };
        auto b = [&] { pair.Reference([&] { failures += session.Run(minimal) != 0; }); };
        if (oursFirst) {
            a();
            b();
        } else {
            b();
            a();
        }
        oursFirst = !oursFirst;
    }
    if (failures || QFileInfo(ours).size() == 0 || QFileInfo(peer).size() == 0) {
        state.SkipWithError("a program failed or wrote no PDF");
        return;
    }
    pair.Report("peer");
}
BENCHMARK(BM_PressdeckBatchExport)->Arg(0)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RvFirstScreen(benchmark::State& state)
{
    TSession session;
    const QString common = session.dir.path() + QStringLiteral("/common");
    const QString profile = common + QStringLiteral("/Velmora/Carvantis/Bench");
    QDir().mkpath(profile);
    QDir().mkpath(session.dir.path() + QStringLiteral("/Dokumenty"));
    QFile ini(common + QStringLiteral("/Velmora/Carvantis/Carvantis.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Main]\nProfil=Bench\n");
    ini.close();
    QFile::copy(QStringLiteral(RV_DSK_DEFAULT), profile + QStringLiteral("/rv.dsk"));
    QFile::setPermissions(profile + QStringLiteral("/rv.dsk"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/db/DbParams.ini"), profile + QStringLiteral("/DbParams.ini"));
    QStringList rv{QStringLiteral(RV_PATH)};
    if (state.range(0) == 1) {
        const QString sht = session.Path("lp.sht");
        QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/samples/lp-przyklad.sht"), sht);
        QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
        rv << sht;
    }
    // to the first screen alone (the goal), or on through rv's end as on a
    // signal (the start-up tasks a screen without a workbook leaves for later,
    // the notepad database's detach, the settings saved)
    const bool wholeRun = state.range(1) == 1;
    state.SetLabel(std::string(state.range(0) == 1 ? "LP sample" : "no workbook") +
                   (wholeRun ? ", whole run" : ", first screen"));
    const std::vector<std::string> env{
        "HB_COMMON_APPDATA=" + QFile::encodeName(common).toStdString(),
        "XDG_DOCUMENTS_DIR=" + QFile::encodeName(session.dir.path() + QStringLiteral("/Dokumenty")).toStdString(),
        "TERM=xterm-256color"};
    std::vector<std::string> firstEnv = env, rvEnv = env;
    firstEnv.push_back("CARV_QUIT_AT_FIRST_IDLE=1");
    rvEnv.push_back(wholeRun ? "CARV_QUIT_AT_FIRST_IDLE=1" : "CARV_QUIT_AT_FIRST_IDLE=2");
    const std::vector<std::string> peerEnv{"TERM=xterm-256color"};
    const QStringList peer{QStringLiteral(NCURSES_PEER_PATH)};
    // the first start makes the notepad database: not a start a user repeats
    // (it ends through the signal path too; only the timed runs decide whether
    // the figure stands)
    const int first = session.RunOnTerminal(rv, firstEnv);
    int failures = 0;
    if (first != 0)
        std::fprintf(stderr, "rv's first start ended with %d\n", first);
    if (!QFileInfo::exists(profile + QStringLiteral("/Notatniki.fdb")))
        ++failures;
    TRefPair pair(state);
    bool oursFirst = true;
    for (auto _ : state) {
        auto a = [&] {
            pair.Ours([&] {
                const int rc = session.RunOnTerminal(rv, rvEnv);
                if (rc != 0)
                    std::fprintf(stderr, "rv ended with %d\n", rc);
                failures += rc != 0;
            });
        };
        auto b = [&] { pair.Reference([&] { failures += session.RunOnTerminal(peer, peerEnv) != 0; }); };
        if (oursFirst) {
            a();
            b();
        } else {
            b();
            a();
        }
        oursFirst = !oursFirst;
    }
    if (failures) {
        state.SkipWithError("a program failed");
        return;
    }
    pair.Report("peer");
}
BENCHMARK(BM_RvFirstScreen)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
