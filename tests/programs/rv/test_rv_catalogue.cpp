// The document type catalogue as a user meets it in rv's tmux pane: the
// notepad commands of the Notatniki menu open each kind's notepad under its
// caption, and an old SMGS workbook opens in the SMGS 2015 form while the
// option to convert old SMGS documents is on (a new profile has it on).

#include "RvProfileTest.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"

namespace {

class RvCatalogue : public RvProfileTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareProfile()); }
    // The session of the test's own name.
    static QString Sesja()
    {
        return QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    bool Konwersja()
    {
        TParametryProgramu p;
        EXPECT_TRUE(p.LoadFromFile(Profile() + QStringLiteral("/rv.dsk"), true));
        return p.Widok<TWidokSMGS_2015>(bdWidokSMGS2015).U16(TWidokSMGS_2015::Konwertuj) != 0;
    }
};

// Command 3441 (Notatniki > Formularze międzynarodowe > CIM 2006) opens the
// CIM 2006 notepad titled with its caption; 3401 the LP note's.
TEST_F(RvCatalogue, TheNotepadCommandsOpenTheKindsNotepadsUnderTheirCaptions)
{
    Notes({QStringLiteral("init"), Db()});
    TTmuxSession t(Sesja());
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-t"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularze międzynarodowe"))) << t.Screen().toStdString();
    t.Keys({"m"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("CIM 2006..."))) << t.Screen().toStdString();
    t.Keys({"c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Notatnik CIM 2006"))) << t.Screen().toStdString() << Err().toStdString();
    // the CIM 2006 form in the notepad window, the caption in its frame
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("═ Notatnik CIM 2006 ═"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("LIST PRZEWOZOWY CIM"))) << t.Screen().toStdString();
    t.Keys({"M-F3"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Notatnik CIM 2006")); }))
        << t.Screen().toStdString();
    t.Keys({"M-t"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularze krajowe"))) << t.Screen().toStdString();
    t.Keys({"f"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("List polski..."))) << t.Screen().toStdString();
    t.Keys({"l"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Notatnik listu polskiego"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"M-F3"});
    Quit(t, TPytanie::DokumentyOdrzuc);
}

TEST_F(RvCatalogue, AnOldSmgsWorkbookOpensAsSmgs2015WithTheConversionOn)
{
    EXPECT_TRUE(Konwersja());
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/old_smgs.sht"),
                                     QStringLiteral("old_smgs.sht")));
    TTmuxSession t(Sesja());
    StartRv(t);
    // the 2015 form, not the old one's "(DO 2015)", and no question at start
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Arkusz dodatkowy:"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("(DO 2015)"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Od 1 lipca 2015 r."))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("LIST PRZEWOZOWY SMGS"))) << t.Screen().toStdString();
    Quit(t, TPytanie::DokumentyOdrzuc);
}

}  // namespace
