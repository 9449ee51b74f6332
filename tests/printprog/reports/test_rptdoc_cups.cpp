// rptdoc as a user runs it: a domestic note whose rubric "R" prints on
// copies 1 and 3 of three. Printing goes through a private cupsd (a copy of
// the installed one in the foreground, configured in a temporary folder,
// listening on a local socket; as in tests/editor/printing/test_cups_raw.cpp)
// with a queue "test" without a driver whose backend writes each job into a
// file; the job must be one PDF of three page sets. Exporting writes copy 1.

#include "PrivateCupsd.h"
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

using namespace cups_test;

namespace {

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
        PrepareObjRepoFileOptions(app + QStringLiteral("/Parametry"), QString::fromLatin1(SQDRootConfigId));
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
    TPrivateCupsd cups(true);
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
    TPrivateCupsd cups(true);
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
