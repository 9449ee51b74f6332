// rptdoc as a user runs it: a domestic note whose rubric "R" prints on
// copies 1 and 3 of three. Printing goes through a private cupsd (a copy of
// the installed one in the foreground, configured in a temporary folder,
// listening on a local socket; as in tests/editor/printing/test_cups_raw.cpp)
// with a queue "test" without a driver whose backend writes each job into a
// file; the job must be one PDF of three page sets. Exporting writes copy 1.

#include "ReportModuleFixtures.h"

#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "printprog/reports/uDrukRubryk.h"
#include "printprog/shell/options/uQDOpcjePliki.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QHash>

namespace {

void WriteText(const QString& file, const QByteArray& text, QFile::Permissions perm = {})
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (perm)
        f.setPermissions(perm);
}

int Client(const QProcessEnvironment& env, const QString& program, const QStringList& args, QString* err = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(30000);
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class TPrivateCupsd {
public:
    // Empty when it runs; otherwise why it could not be started.
    QString Start()
    {
        // the administration programs live in sbin, which a user's PATH often lacks
        for (const char* tool : {"cupsd", "lpadmin", "lpstat"}) {
            const QString name = QString::fromLatin1(tool);
            QString path = QStandardPaths::findExecutable(name);
            if (path.isEmpty())
                path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                             QStringLiteral("/sbin"), QStringLiteral("/bin")});
            if (path.isEmpty())
                return QStringLiteral("%1 is not installed (scripts/install-deps installs cups-daemon and cups-client)")
                    .arg(name);
            Tools.insert(name, path);
        }
        if (!QFileInfo(QStringLiteral("/usr/lib/cups/daemon")).isDir())
            return QStringLiteral("/usr/lib/cups/daemon is missing");
        const QString root = Dir.path();
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend", "out"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // the backend runs as cupsd's own user: the output folder is open to it
        QFile::setPermissions(root + QStringLiteral("/out"), QFile::Permissions(0x7777));
        for (const char* link : {"daemon", "filter", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(link), root + QStringLiteral("/bin/") + QLatin1String(link));
        WriteText(root + QStringLiteral("/bin/backend/testfile"),
                  "#!/bin/sh\n"
                  "[ $# -eq 0 ] && { echo 'direct testfile \"Unknown\" \"Test file\"'; exit 0; }\n"
                  "out=\"${DEVICE_URI#testfile:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                  "mv \"$out.part\" \"$out.$1\"\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // a copy of the daemon runs: a host's AppArmor profile for the installed
        // cupsd lets it start no backend outside its own folders
        const QString daemon = root + QStringLiteral("/bin/cupsd");
        if (!QFile::copy(Tools.value(QStringLiteral("cupsd")), daemon))
            return QStringLiteral("cannot copy %1 into %2").arg(Tools.value(QStringLiteral("cupsd")), daemon);
        QFile::setPermissions(daemon, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Socket = root + QStringLiteral("/cups.sock");
        WriteText(root + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                                 "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n")
                      .arg(root)
                      .toUtf8());
        WriteText(root + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(Socket)
                      .toUtf8());
        Daemon.setProgram(daemon);
        Daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                             QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        Daemon.start();
        if (!Daemon.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: %1").arg(Daemon.errorString());
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("CUPS_SERVER"), Socket);
        Env.insert(QStringLiteral("HOME"), root);  // no lpoptions of the user
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (Daemon.state() != QProcess::Running)
                return QStringLiteral("cupsd ended at once: %1").arg(QString::fromLocal8Bit(Daemon.readAll()));
            if (QFileInfo::exists(Socket) && Client(Env, Tools.value(QStringLiteral("lpstat")), {QStringLiteral("-r")}) == 0)
                return QString();
            QThread::msleep(100);
        }
        return QStringLiteral("cupsd did not answer on %1 within 15 s").arg(Socket);
    }
    ~TPrivateCupsd()
    {
        if (Daemon.state() == QProcess::Running) {
            Daemon.terminate();
            if (!Daemon.waitForFinished(10000)) {
                Daemon.kill();
                Daemon.waitForFinished(5000);
            }
        }
    }
    QString Log() const
    {
        QFile f(Dir.path() + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    QTemporaryDir Dir;
    QHash<QString, QString> Tools;  // program name -> path
    QString Socket;
    QProcess Daemon;
    QProcessEnvironment Env;
};

// The program folder rptdoc runs in: the built dictionaries, the fixture's
// template as the domestic note's, three copies of it in the options, and
// the rubric configuration of form "LP" in the options repository.
class TRubrykiFolder {
public:
    TRubrykiFolder()
    {
        const QString app = Dir.path();
        QDir().mkpath(app + QStringLiteral("/MetaDane"));
        for (const QFileInfo& f : QDir(QStringLiteral(CARV_BINARY_DIR "/MetaDane")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), app + QStringLiteral("/MetaDane/") + f.fileName());
        QDir().mkpath(app + QStringLiteral("/Raporty"));
        QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/rubryki.xml"), app + QStringLiteral("/Raporty/Lp.xml"));

        static const bool once = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)once;
        TQDOpcje opcje;
        opcje.Ogolne()->Ustawienia = utProfil;
        TQDIloscKopiiItem* item = opcje.DrukIloscKopii()->Add();
        item->Dokument = QStringLiteral("ltLp");
        item->Ilosc = 3;
        QDOpcjeZapiszKopie(&opcje, TQDOpcjePliki{app + u'/' + QDConfigFileName, QString(), QString()}, true);

        HbAppOptionsFinalize();
        HbAppOptionsInitialize();
        RegisterDrukRubrykTypes();
        PrepareObjRepoFileOptions(app + QStringLiteral("/Parametry"), QStringLiteral("pressdeck_root_config"));
        {
            IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
            TRubrykaDrukInfo config;
            config.RemoveReferenceCount();
            TRubrykaDrukInfoItem* r = config.DrukInfoColl()->Add();
            r->SetRubrykaId(QStringLiteral("R"));
            r->SetDrukInfoClassName(QStringLiteral("TRubrykaDrukInfoKopie"));
            static_cast<TRubrykaDrukInfoKopie*>(r->DrukInfo())->SetEgzemplarze(QStringLiteral("1 3"));
            repo->PreparePath(QStringLiteral("\\Aplikacja\\Dokumenty\\LP\\Druk"));
            repo->OptionsSet(QDRubrykiDrukPath(QStringLiteral("LP")), HbLevelAplikacja, &config, {osoAllowCreate});
            repo->Save();
        }
        HbAppOptionsFinalize();
        GlobalContainer().Clear();
    }

    // Runs rptdoc on the fixture; its exit code, stderr in AErr.
    int Rptdoc(const QStringList& args, QProcessEnvironment env, QString& err) const
    {
        env.insert(QStringLiteral("HB_APPDIR"), Dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RPTDOC_PATH), QStringList{QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/rubryki.sht")} + args);
        p.waitForFinished(120000);
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir Dir;
};

QStringList Simplified(const QStringList& pages)
{
    QStringList out;
    for (const QString& p : pages)
        out << p.simplified();
    return out;
}

TEST(RptdocCups, ThreeCopiesGoAsOneJobAndTheRubricPrintsOnTheFirstAndThird)
{
    TPrivateCupsd cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString() << " (Qt's PDF output of the same printing is checked by ReportModule tests)";
    const QString out = cups.Dir.path() + QStringLiteral("/out/job");
    QString err;
    ASSERT_EQ(Client(cups.Env, cups.Tools.value(QStringLiteral("lpadmin")),
                     {QStringLiteral("-p"), QStringLiteral("test"), QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("testfile:") + out},
                     &err),
              0)
        << err.toStdString();

    TRubrykiFolder app;
    ASSERT_EQ(app.Rptdoc({QStringLiteral("--print"), QStringLiteral("--printer"), QStringLiteral("test")}, cups.Env, err), 0)
        << err.toStdString();
    const QString job = out + QStringLiteral(".1");
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(job) && t.elapsed() < 60000)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(job)) << cups.Log().toStdString();
    QThread::msleep(500);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".2")));   // one job
    const QStringList pages = Simplified(rptest::PdfPages(job));
    ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("\n---\n")).toStdString();
    const QString party = QStringLiteral("Odbiorca: Odbiorca Stały S.A.");
    const QString rubric = QStringLiteral("Rubryka R: Nadawca Rubrykowy Sp. z o.o.");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Egzemplarz %1 z 3").arg(i + 1))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Drukowanie: tak"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(party)) << pages[i].toStdString();
        EXPECT_EQ(pages[i].contains(rubric), i != 1) << pages[i].toStdString();
    }
    // a page as a picture: the rubric's line is dark on copy 1, blank on copy 2
    QTemporaryDir pictures;
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), job,
                                           pictures.filePath(QStringLiteral("p"))});
    ppm.waitForFinished(60000);
    QStringList pngs = QDir(pictures.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), 3);
    auto darkIn = [&](const QString& png) {
        QImage img(pictures.filePath(png));
        // the rubric's memo: 10 mm margin, 48 px (at 96 dpi) below the band's top
        const QRect box(int(10 / 25.4 * 50), int((10 / 25.4 * 96 + 48) * 50 / 96), 200, int(18 * 50 / 96));
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(pngs[0]), 20);
    EXPECT_EQ(darkIn(pngs[1]), 0);
}

TEST(RptdocCups, AnUnknownQueueIsNamedAndNothingIsPrinted)
{
    TPrivateCupsd cups;
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TRubrykiFolder app;
    QString err;
    EXPECT_EQ(app.Rptdoc({QStringLiteral("--print"), QStringLiteral("--printer"), QStringLiteral("brak")}, cups.Env, err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("brak"))) << err.toStdString();
}

TEST(Rptdoc, ExportingWritesTheFirstCopyNotPrinting)
{
    TRubrykiFolder app;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("lp.pdf"));
    QString err;
    ASSERT_EQ(app.Rptdoc({QStringLiteral("--pdf"), pdf}, QProcessEnvironment::systemEnvironment(), err), 0) << err.toStdString();
    const QStringList pages = Simplified(rptest::PdfPages(pdf));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Egzemplarz 1 z 3"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Drukowanie: nie"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Rubryka R: Nadawca Rubrykowy"))) << pages[0].toStdString();

    // usage
    for (const QStringList& bad : {QStringList{QStringLiteral("--print"), QStringLiteral("--pdf"), pdf},
                                   QStringList{QStringLiteral("--printer"), QStringLiteral("x")}, QStringList{}})
        EXPECT_EQ(app.Rptdoc(bad, QProcessEnvironment::systemEnvironment(), err), 2) << bad.join(u' ').toStdString();
}

} // namespace
