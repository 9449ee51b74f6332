// Old form versions in rv's tmux pane: a profile whose SMGS 2015 option is
// off asks at start whether old SMGS documents are to be converted; Yes
// saves the option and the old note given on the command line opens in the
// SMGS 2015 form with its goods carried over; the next start asks no more.

#include "RvProfileTest.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"

#include <QThread>
#include <span>

namespace {

const QString kPytanie = QStringLiteral("Od 1 lipca 2015 r. obowiązują nowe wzory dokumentów SMGS.");

class RvFormVersions : public RvProfileTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareProfile());
        if (IsSkipped())
            return;
        // a profile of an older installation: the option is off
        QFile f(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        f.close();
        const TBlokOpis& opis = BlokOpis(bdWidokSMGS2015);
        TWidokSMGS_2015(std::span<uint8_t>(reinterpret_cast<uint8_t*>(b.data()) + opis.Off, size_t(opis.Rozmiar)))
            .SetU16(TWidokSMGS_2015::Konwertuj, 0);
        ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
    }

    bool Konwersja()
    {
        TParametryProgramu p;
        EXPECT_TRUE(p.LoadFromFile(Profile() + QStringLiteral("/rv.dsk"), true));
        return p.Widok<TWidokSMGS_2015>(bdWidokSMGS2015).U16(TWidokSMGS_2015::Konwertuj) != 0;
    }
};

TEST_F(RvFormVersions, YesToTheStartUpQuestionOpensTheOldNoteAsSmgs2015)
{
    EXPECT_FALSE(Konwersja());
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/smgs_old_n3.sht"),
                                     QStringLiteral("stary.sht")));
    TTmuxSession t(QStringLiteral("carv-smgsconv"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(kPytanie.left(40))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"Enter"});  // Yes is the default
    // the 2015 form, not the old one's "(DO 2015)"
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Arkusz dodatkowy:"))) << t.Screen().toStdString() << Err().toStdString() << Log();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("(DO 2015)")));
    // down to the goods box
    for (int i = 0; i < 40 && !t.Screen().contains(QStringLiteral("znak01 znak02")); ++i) {
        t.Keys({"Enter", "Enter", "Enter", "Enter", "Enter"});
        QThread::msleep(150);
    }
    const QString s = t.Screen();
    // the goods: NHM and RID first, the description lines 1-10, the lines
    // 11-13 below the three wagon lines, the marks after them
    EXPECT_TRUE(s.contains(QStringLiteral("NHM: 123456 RID: X nazwa01 nazwa02"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("dopisek13"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("znak01 znak02"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("poza-"))) << s.toStdString();
    EXPECT_TRUE(Konwersja());
    Quit(t, TPytanie::DokumentyOdrzuc);
    // the option is on: the next start opens the form without asking
    TTmuxSession t2(QStringLiteral("carv-smgsconv2"));
    StartRv(t2);
    ASSERT_TRUE(t2.WaitFor(QStringLiteral("Arkusz dodatkowy:"))) << t2.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t2.Screen().contains(kPytanie.left(40))) << t2.Screen().toStdString();
    Quit(t2, TPytanie::DokumentyOdrzuc);
}

TEST_F(RvFormVersions, NoKeepsTheOldFormAndAsksAgainAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/smgs_old_n3.sht"),
                                     QStringLiteral("stary.sht")));
    for (int start = 0; start < 2; ++start) {
        TTmuxSession t(QStringLiteral("carv-smgsconv-no%1").arg(start));
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(kPytanie.left(40))) << t.Screen().toStdString() << Err().toStdString();
        t.Keys({"Right", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY SMGS (DO 2015)"))) << t.Screen().toStdString() << Err().toStdString();
        Quit(t, TPytanie::DokumentyOdrzuc);
    }
    EXPECT_FALSE(Konwersja());
}

}  // namespace

namespace {

// The LP annex: with the 2002 annex's import option on, an old "LP_ZAL"
// workbook opens in the 2002 annex window with its wagon rows carried over
// by field name; with it off it stays in the old annex window.
class RvLpAnnex2002 : public RvProfileTest {
protected:
    void Opcja(bool AWlaczona)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareProfile());
        if (IsSkipped())
            return;
        QFile f(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        f.close();
        const TBlokOpis& opis = BlokOpis(bdWidokZal2002);
        TWidokZal2002 w(std::span<uint8_t>(reinterpret_cast<uint8_t*>(b.data()) + opis.Off, size_t(opis.Rozmiar)));
        w.SetU16(TWidokZal2002::Import, AWlaczona ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
        ASSERT_NO_FATAL_FAILURE(UseSheet(kRvSheets + QStringLiteral("/lpzal-3-wagony.sht"), QStringLiteral("zal.sht")));
    }
};

TEST_F(RvLpAnnex2002, AnOldAnnexOpensInThe2002WindowWhileTheOptionIsOn)
{
    ASSERT_NO_FATAL_FAILURE(Opcja(true));
    TTmuxSession t(QStringLiteral("carv-lpzal2002"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(wzór 2002) - wykaz wagonów"))) << t.Screen().toStdString() << Err().toStdString();
    // the destination station, carried over by its field name
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Gdańsk Port Północny"))) << t.Screen().toStdString();
    for (int i = 0; i < 60 && !t.Screen().contains(QStringLiteral("2974")); ++i) {
        t.Keys({"Enter"});
        QThread::msleep(100);
    }
    // the wagon rows too (shown in the number's parts)
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("2974"))) << t.Screen().toStdString();
    Quit(t, TPytanie::DokumentyOdrzuc);
}

TEST_F(RvLpAnnex2002, WithTheOptionOffTheOldAnnexKeepsItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(Opcja(false));
    TTmuxSession t(QStringLiteral("carv-lpzal"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("(wzór 2002)"))) << t.Screen().toStdString();
    Quit(t, TPytanie::DokumentyOdrzuc);
}

}  // namespace

namespace {

// An LP note of an older editor's DBF file of version rPl10, given on rv's
// command line: the note opens in the LP form, its sending station's text
// split as such files keep it (the name in the name's fields, the code
// before the slash in the code's field, the note's number after it in the
// last field); saving it writes a workbook of a name the user gives, never
// over the DBF file.
class RvLpDbf : public RvProfileTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareProfile()); }
};

TEST_F(RvLpDbf, AnRPl10NoteOpensWithItsSendingStationSplit)
{
    ASSERT_NO_FATAL_FAILURE(UseSheet(QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/lp_pl10_stacja.dbf"),
                                     QStringLiteral("stary.dbf")));
    TTmuxSession t(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Nie znaleziono pola"))) << t.Screen().toStdString();
    // Enter goes box by box down to the sending station's code
    for (int i = 0; i < 30; ++i)
        t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja nadania: 123456"))) << t.Screen().toStdString() << Err().toStdString();
    const QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Kraków Płaszów"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Towarowe"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("00042"))) << s.toStdString();
    // Plik > Zapisz asks for a workbook's name: the DBF file stays as it was
    QFile dbf(Sht);
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    const QByteArray before = dbf.readAll();
    dbf.close();
    t.Keys({"M-p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz jako..."))) << t.Screen().toStdString();
    t.Keys({"p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz plik"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"-l", Dir.filePath(QStringLiteral("nowy.sht"))});
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& sc) { return !sc.contains(QStringLiteral("Zapisz plik")); }));
    ASSERT_TRUE(t.WaitUntil([this](const QString&) { return QFile::exists(Dir.filePath(QStringLiteral("nowy.sht"))); }));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    EXPECT_EQ(dbf.readAll(), before);
    QFile sht(Dir.filePath(QStringLiteral("nowy.sht")));
    ASSERT_TRUE(sht.open(QIODevice::ReadOnly));
    const QByteArray xml = sht.readAll();
    EXPECT_TRUE(xml.contains("STACJA_N_01=\"123456\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("STACJA_NADA=\"Kraków Płaszów   Towarowe         00042\"").toUtf8()))
        << xml.toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t, TPytanie::DokumentyOdrzuc));
}

}  // namespace
