// The report and data export wizards as a user meets them in rv: from an LP
// window with three wagons, through the pages, to the report written as PDF
// into the run's folder (no display here) with its path shown, read back
// with pdftotext; and to the customer export file of the ticked wagons.
// Driven in a tmux pane.

#include "RvProfileTest.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

const QString kTitle = QStringLiteral("Generowanie raportu");

class RvReport : public RvProfileTest {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        PrepareProfile();
        QDir().mkpath(Dir.filePath(QStringLiteral("tmp")));
        UseSheet(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), QStringLiteral("Lp000123.sht"));
        SetEnv(QStringLiteral("TMPDIR"), Dir.filePath(QStringLiteral("tmp")));
    }

    void Start(TTmuxSession& t, const QString& ASwitches = QString())
    {
        StartRv(t, ASwitches);
        ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    }

    // The PDF files written below the run's temporary folder.
    QStringList Pdfs() const
    {
        QStringList r;
        QDirIterator it(Dir.filePath(QStringLiteral("tmp")), {QStringLiteral("*.pdf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }
};

TEST_F(RvReport, TheTickedWagonsOfTheWorkbookBecomeAPdfReport)
{
    TTmuxSession t(QStringLiteral("carv-rv-rap"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie raportu..."))) << t.Screen().toStdString();
    t.Keys({"t"});
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Dostępne raporty"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wykaz wagonów"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    // one row per wagon of the three documents, all ticked
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   3|337845600121"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X]   1|315478120034")));
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X]   2|335569870012")));
    t.Keys({"Down", "Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ]   2|335569870012"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Dalej >")));
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Raport zapisano do pliku:"))) << t.Screen().toStdString();
    const QStringList pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(u' ').toStdString();
    EXPECT_TRUE(pdfs[0].endsWith(QStringLiteral("/Wykaz_wagonów.pdf")));
    // the box shows where the file went
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("/tmp/"))) << t.Screen().toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfs[0], QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    ASSERT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
    const QString s = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(s.contains(QStringLiteral("Wykaz wagonów"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Granica obciążenia (kg)"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("1\\s+315478120034\\s+0\\s+0")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("2\\s+337845600121")))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("335569870012"))) << "the unticked wagon";
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle); })) << t.Screen().toStdString();
    Quit(t);
}

// Without a folder of its own and without database folders set, the
// export goes to the folder rv runs in.
TEST_F(RvReport, TheExportWritesTheTickedWagonsIntoTheCustomerFile)
{
    TTmuxSession t(QStringLiteral("carv-rv-rap"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Eksport danych..."))) << t.Screen().toStdString();
    t.Keys({"s"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie eksportu danych"))) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Vardenka - plik wagonów"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   3|337845600121"))) << t.Screen().toStdString();
    t.Keys({"Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ]   1|315478120034"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Generowanie eksportu danych")); }))
        << t.Screen().toStdString();
    QFile f(Dir.filePath(QStringLiteral("P00123.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QDir(Dir.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(f.readAll(), QByteArray("000123\r\n335569870012 00000 00000\r\n337845600121 00000 00000\r\n"));
    Quit(t);
}

// The object-repository editor, where report templates are edited, is a
// window: without a display the administrator's menu item says so and the
// program goes on.
TEST_F(RvReport, WithoutADisplayTheRepositoryEditorTellsItNeedsOne)
{
    TTmuxSession t(QStringLiteral("carv-rv-rap"));
    Start(t, QStringLiteral("/Mode:Admin"));
    t.Keys({"M-c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Repozytorium obiektów..."))) << t.Screen().toStdString();
    t.Keys({"r"});
    // the message box wraps the sentence
    ASSERT_TRUE(t.WaitUntil([](const QString& s) {
        return s.contains(QStringLiteral("Edytor repozytorium")) && s.contains(QStringLiteral("graficznego."));
    })) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("graficznego.")); }))
        << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
}

}  // namespace
