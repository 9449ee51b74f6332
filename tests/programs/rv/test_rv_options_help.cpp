// The application commands of the Opcje, Plik and Pomoc menus as a user
// reaches them in rv (tmux): the folders dialog whose documents folder is
// where "Zapisz jako" starts in the next run, the keyboard languages dialog,
// the help pages and the list of changes; and an old CIM 2006 workbook that
// reads corrected into the current rubrics.

#include "RvProfileTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class RvOpcje : public RvProfileTest {
protected:
    // The options these tests store go to the installation's options
    // repository beside the program: rv runs on a copy of its folder.
    void SetUp() override
    {
        PrepareProfile();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDir program = QFileInfo(QStringLiteral(RV_EXE)).dir();
        const QString app = Dir.filePath(QStringLiteral("app"));
        for (QDirIterator it(program.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString from = it.next();
            const QString rel = program.relativeFilePath(from);
            if (rel == u"rv" || rel.startsWith(QLatin1String("CMakeFiles")) || rel.startsWith(QLatin1String("rv_autogen")))
                continue;
            const QString to = app + u'/' + rel;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
            ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
        }
        SetEnv(QStringLiteral("HB_APPDIR"), app);
    }
    // A new document's "Zapisz jako" lists the documents folder (its file
    // wagony-marzec.sht); the dialog and the window are closed again.
    static void SaveAsListsTheDocumentsFolder(TTmuxSession& t)
    {
        t.Keys({"F2"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
        t.Keys({"M-p"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz jako..."))) << t.Screen().toStdString();
        t.Keys({"j"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz plik"))) << t.Screen().toStdString();
        ASSERT_TRUE(t.WaitFor(QStringLiteral("wagony-marzec.sht"))) << t.Screen().toStdString();
        t.Keys({"Escape"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Zapisz plik")); }))
            << t.Screen().toStdString();
        // the window closed: its first box takes Alt+X as a letter
        t.Keys({"M-F3"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("LIST PRZEWOZOWY")); }))
            << t.Screen().toStdString();
    }
    void Start(TTmuxSession& t)
    {
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    }
};

}  // namespace

// Opcje - Foldery...: the documents folder typed there is kept by the
// options repository; "Zapisz jako" of a new document lists that folder, in
// the same run and in the next.
TEST_F(RvOpcje, TheDocumentsFolderOfTheFoldersDialogIsWhereSaveAsStartsNextTime)
{
    const QString dokumenty = Dir.filePath(QStringLiteral("dokumenty"));
    ASSERT_TRUE(QDir().mkpath(dokumenty));
    QFile znacznik(dokumenty + QStringLiteral("/wagony-marzec.sht"));
    ASSERT_TRUE(znacznik.open(QIODevice::WriteOnly));
    znacznik.close();
    {
        TTmuxSession t(QStringLiteral("carv-rvfoldery"));
        ASSERT_NO_FATAL_FAILURE(Start(t));
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Foldery..."))) << t.Screen().toStdString();
        t.Keys({"f"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Ścieżki dostępu"))) << t.Screen().toStdString() << Err().toStdString();
        EXPECT_TRUE(t.Screen().contains(QStringLiteral("Dla plików danych:"))) << t.Screen().toStdString();
        t.Keys({"-l", dokumenty});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("dokumenty"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Ścieżki dostępu")); }))
            << t.Screen().toStdString();
        // in this run already
        ASSERT_NO_FATAL_FAILURE(SaveAsListsTheDocumentsFolder(t));
        ASSERT_NO_FATAL_FAILURE(Quit(t));
    }
    TTmuxSession t(QStringLiteral("carv-rvfoldery2"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    // reopened, the dialog shows the stored folder
    t.Keys({"M-c", "f"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Ścieżki dostępu"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("dokumenty/"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Ścieżki dostępu")); }))
        << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(SaveAsListsTheDocumentsFolder(t));
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}

// Opcje - Języki klawiatury...: the set chosen there is stored; the dialog
// shows it when opened again.
TEST_F(RvOpcje, TheKeyboardLanguagesDialogKeepsTheChosenSet)
{
    TTmuxSession t(QStringLiteral("carv-rvjezyki"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    t.Keys({"M-c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Języki klawiatury..."))) << t.Screen().toStdString();
    t.Keys({"j"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry domyślne języków"))) << t.Screen().toStdString()
                                                                        << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("(∙) Natywny"))) << t.Screen().toStdString();
    t.Keys({"Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(∙) Zestaw 1"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Parametry domyślne języków")); }))
        << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-c", "j"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry domyślne języków"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("(∙) Zestaw 1"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Parametry domyślne języków")); }))
        << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}

// F1 shows the contents page; the Pomoc menu's "Lista zmian" the list of
// changes; Esc closes each and the program goes on.
TEST_F(RvOpcje, F1ShowsTheContentsAndTheHelpMenuTheListOfChanges)
{
    TTmuxSession t(QStringLiteral("carv-rvpomoc"));
    ASSERT_NO_FATAL_FAILURE(Start(t));
    t.Keys({"F1"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Spis treści"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Rv - edytor dokumentów przewozowych kolei")))
        << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Spis treści")); }))
        << t.Screen().toStdString();
    // Narzędzia, then the menu to its right
    t.Keys({"M-n"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Kalkulator"))) << t.Screen().toStdString();
    t.Keys({"Right"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Lista zmian"))) << t.Screen().toStdString();
    t.Keys({"l"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Lista zmian programu Rv"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Lista zmian programu Rv")); }))
        << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}

// A CIM 2006 workbook of an older version keeps its sender's statement in
// one section: read, it is cut into the numbered statement rubrics, which is
// what saving writes (once a box is typed in).
TEST_F(RvOpcje, AnOldCim2006WorkbookOpensWithItsStatementInTheNumberedRubrics)
{
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/cim2006-stary.sht"),
                                     QStringLiteral("stary.sht")));
    TTmuxSession t(QStringLiteral("carv-rvstary"));
    StartRv(t);
    // the old file's information box is longer than its field: the load says so
    ASSERT_TRUE(t.WaitFor(QStringLiteral("INFORMACJ_0 (dokument 1)"))) << t.Screen().toStdString()
                                                                      << Err().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY CIM"))) << t.Screen().toStdString() << Err().toStdString();
    // a box typed in, so that saving writes the workbook
    t.Keys({"-l", "A"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("ARubryka nr 7"))) << t.Screen().toStdString();
    t.Keys({"C-F2"});
    ASSERT_TRUE(t.WaitUntil([&](const QString&) {
        QFile f(Sht);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("OSW_NAD_01_");
    })) << t.Screen().toStdString()
        << Err().toStdString() << [&] {
               QFile f(Sht);
               return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
           }();
    QFile f(Sht);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(xml.contains(QStringLiteral("OSWIADCZENI="))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("OSW_NAD_01_=\"Przesyłka ładowana przez nadawcę, plomby nadawcy nr 1234 i 123\"")))
        << xml.toStdString();
    // the box keeps no trailing blank
    EXPECT_TRUE(xml.contains(QStringLiteral("OSW_NAD_02_=\"5, ważenie na wadze wagonowej stacji nadania, towar zwolniony\"")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("OSW_NAD_03_=\"przez urząd celny.\""))) << xml.toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}
