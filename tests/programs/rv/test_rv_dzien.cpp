// A dispatcher's day in rv, in a tmux pane: a new domestic note typed and
// saved under a name of its own comes back whole in the next run; quitting
// with changes saves on "Tak" and stays on "Anuluj"; a second rv that saved
// the same workbook meanwhile is asked about; a signal to end keeps what was
// typed aside and the next start says so; number fields and full lines
// refuse what they cannot hold.

#include "RvProfileTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kZmiany = QStringLiteral("Dokumenty zostały zmienione.");
const QString kKoniec = QStringLiteral("Czy na pewno zakończyć pracę z programem?");

class RvDzien : public RvProfileTest {
protected:
    void SetUp() override { PrepareProfile(QString(), true); }

    // Plik > Nowy - wybór rodzaju: the domestic note without a template, in
    // a window of its own over the sample; the cursor in its first box.
    static void NowyList(TTmuxSession& t)
    {
        t.Keys({"M-p"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Nowy - wybór rodzaju..."))) << t.Screen().toStdString();
        t.Keys({"b"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór rodzaju dokumentu"))) << t.Screen().toStdString();
        t.Keys({"Home", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("< Brak >"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("List przewozowy 2"))) << t.Screen().toStdString();
    }
    // From the first box of a note: the route, then the sender.
    static void Wpisz(TTmuxSession& t, const QString& droga, const QString& nadawca)
    {
        t.Keys({"Enter"});
        t.Keys({"-l", droga});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Droga przewozu:    ") + droga)) << t.Screen().toStdString();
        for (int i = 0; i < 4; ++i)
            t.Keys({"Enter"});
        t.Keys({"-l", nadawca});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Nadawca:     ") + nadawca)) << t.Screen().toStdString();
    }
    // In the open save dialog: the name typed, then Enter.
    static void Nazwa(TTmuxSession& t, const QString& name)
    {
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz plik"))) << t.Screen().toStdString();
        t.Keys({"-l", name});
        t.Keys({"Enter"});
    }
    // Plik > Zapisz jako.
    static void ZapiszJako(TTmuxSession& t, const QString& name)
    {
        t.Keys({"M-p"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisz jako..."))) << t.Screen().toStdString();
        t.Keys({"j"});
        Nazwa(t, name);
    }
    // Alt+X with a changed new note: neither it nor the parameters kept.
    static void NieZapisujIZakoncz(TTmuxSession& t)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(kKoniec)) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitFor(kZmiany)) << t.Screen().toStdString();
        t.Keys({"Right", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
        t.Keys({"Right", "Enter"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    }
    // rv's process id: the pane's shell runs it as its child.
    static qint64 RvPid(TTmuxSession& t)
    {
        const QString pane = t.Run({"display-message", "-p", "-t", "t", "#{pane_pid}"}).trimmed();
        QProcess ps;
        ps.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), pane, QStringLiteral("-x"), QStringLiteral("rv")});
        return ps.waitForFinished(10000) ? ps.readAllStandardOutput().trimmed().toLongLong() : 0;
    }
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QString kDroga = QStringLiteral("Kutno - Łódź Kaliska");
const QString kNadawca = QStringLiteral("Zakład Żółć Gęślą Jaźń");

// The whole day's point: a new note saved under a new name, rv ended and
// started on that file: every typed value is back and the title is the file.
TEST_F(RvDzien, ANewNoteSavedUnderANewNameReopensWithEveryValue)
{
    TTmuxSession t(QStringLiteral("carv-rvdzien"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString() << Err().toStdString();
    ASSERT_NO_FATAL_FAILURE(NowyList(t));
    ASSERT_NO_FATAL_FAILURE(Wpisz(t, kDroga, kNadawca));
    ASSERT_NO_FATAL_FAILURE(ZapiszJako(t, QStringLiteral("dzien")));
    const QString plik = Dir.filePath(QStringLiteral("dzien.sht"));
    ASSERT_TRUE(t.WaitUntil([&](const QString&) { return QFileInfo::exists(plik); }))
        << t.Screen().toStdString() << Err().toStdString();
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Zapisz plik")); }));
    // the window is the file's now, and saved: quitting asks nothing of it
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("dzien.sht"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("List przewozowy 2"))) << t.Screen().toStdString();
    const QString saved = QString::fromUtf8(Read(plik));
    EXPECT_TRUE(saved.contains(kDroga)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(kNadawca)) << saved.toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t, TPytanie::ParametryOdrzuc));

    Sht = plik;
    TTmuxSession again(QStringLiteral("carv-rvdzien2"));
    StartRv(again);
    ASSERT_TRUE(again.WaitFor(QStringLiteral("Nadawca:     ") + kNadawca)) << again.Screen().toStdString()
                                                                        << Err().toStdString();
    EXPECT_TRUE(again.Screen().contains(QStringLiteral("Droga przewozu:    ") + kDroga)) << again.Screen().toStdString();
    EXPECT_TRUE(again.Screen().contains(QStringLiteral("dzien.sht"))) << again.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(again));
}

// A name the system cannot write shows its error text; the note stays
// unsaved and keeps its title, and the next try with a good name saves it.
TEST_F(RvDzien, ASaveThatFailsSaysWhyAndKeepsTheNoteUnsaved)
{
    TTmuxSession t(QStringLiteral("carv-rvdzienerr"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(NowyList(t));
    ASSERT_NO_FATAL_FAILURE(Wpisz(t, kDroga, kNadawca));
    const QString brak = Dir.filePath(QStringLiteral("nie-ma/lp.sht"));
    ASSERT_NO_FATAL_FAILURE(ZapiszJako(t, brak));
    ASSERT_TRUE(t.WaitFor(QStringLiteral("No such file or directory"))) << t.Screen().toStdString();
    EXPECT_FALSE(QFileInfo::exists(brak));
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("No such file")); }));
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("List przewozowy 2"))) << t.Screen().toStdString();
    // still changed: quitting asks, and "Tak" asks for a name
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(kKoniec)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(kZmiany)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Nazwa(t, QStringLiteral("dobry")));
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    EXPECT_TRUE(QString::fromUtf8(Read(Dir.filePath(QStringLiteral("dobry.sht")))).contains(kNadawca));
}

// Quitting with a changed workbook: "Anuluj" keeps rv running with the
// typed text; "Tak" writes it and rv ends with 0.
TEST_F(RvDzien, YesToTheQuitQuestionSavesAndEndsCancelKeepsRunning)
{
    TTmuxSession t(QStringLiteral("carv-rvdzienquit"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    // the sender's two lines in a one-line box: the first, marked as going on
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Nadawca:     Zakłady Chemiczne \"Włókniarz\" S.A.…")))
        << t.Screen().toStdString();
    t.Keys({"Enter"});
    t.Keys({"-l", kDroga});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Droga przewozu:    ") + kDroga)) << t.Screen().toStdString();
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(kKoniec)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(kZmiany)) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kZmiany); })) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("EXITED")));
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Droga przewozu:    ") + kDroga)) << t.Screen().toStdString();
    EXPECT_FALSE(Read(Sht).contains(kDroga.toUtf8()));

    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(kKoniec)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(kZmiany)) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    EXPECT_TRUE(Read(Sht).contains(kDroga.toUtf8()));
}

// Two rv on one workbook: the second to save is asked, No being the answer
// Enter gives, and keeps the first one's file; Yes replaces it.
TEST_F(RvDzien, ASaveOverAFileAnotherRvSavedMeanwhileAsksFirst)
{
    TTmuxSession a(QStringLiteral("carv-rvdzienA"));
    TTmuxSession b(QStringLiteral("carv-rvdzienB"));
    // one after the other: the first makes the profile's notepad database
    for (TTmuxSession* t : {&a, &b}) {
        StartRv(*t);
        ASSERT_TRUE(t->WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t->Screen().toStdString();
        t->Keys({"Enter"});
    }
    a.Keys({"-l", "Kutno A"});
    ASSERT_TRUE(a.WaitFor(QStringLiteral("Droga przewozu:    Kutno A"))) << a.Screen().toStdString();
    a.Keys({"C-F2"});
    ASSERT_TRUE(a.WaitUntil([&](const QString&) { return Read(Sht).contains("Kutno A"); })) << a.Screen().toStdString();

    b.Keys({"-l", "Kutno B"});
    ASSERT_TRUE(b.WaitFor(QStringLiteral("Droga przewozu:    Kutno B"))) << b.Screen().toStdString();
    b.Keys({"C-F2"});
    ASSERT_TRUE(b.WaitFor(QStringLiteral("Plik został zmieniony na dysku"))) << b.Screen().toStdString();
    b.Keys({"Enter"});
    ASSERT_TRUE(b.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("na dysku")); }));
    EXPECT_TRUE(Read(Sht).contains("Kutno A"));
    EXPECT_FALSE(Read(Sht).contains("Kutno B"));
    b.Keys({"C-F2"});
    ASSERT_TRUE(b.WaitFor(QStringLiteral("Plik został zmieniony na dysku"))) << b.Screen().toStdString();
    b.Keys({"Left", "Enter"});
    ASSERT_TRUE(b.WaitUntil([&](const QString&) { return Read(Sht).contains("Kutno B"); })) << b.Screen().toStdString();
    // b's own save is no change on disk for b
    b.Keys({"End"});
    b.Keys({"-l", "2"});
    b.Keys({"C-F2"});
    ASSERT_TRUE(b.WaitUntil([&](const QString&) { return Read(Sht).contains("Kutno B2"); })) << b.Screen().toStdString();
    EXPECT_FALSE(b.Screen().contains(QStringLiteral("na dysku"))) << b.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(b));
    ASSERT_NO_FATAL_FAILURE(Quit(a));
}

// SIGHUP or SIGTERM with typed changes: the workbook's text goes to
// "<name>.save" beside it (the workbook itself untouched), a new note to
// the documents folder as "rv-<date>-<n>.save"; the paths are printed after
// the terminal is restored, and the next start tells of them.
class RvDzienSygnal : public RvDzien, public testing::WithParamInterface<int> {};

TEST_P(RvDzienSygnal, KeepsTheTypedNotesAsideAndTheNextStartSaysSo)
{
    const QString dokumenty = Dokumenty();
    const QByteArray przed = Read(Sht);
    TTmuxSession t(QStringLiteral("carv-rvdziensig"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    t.Keys({"-l", kDroga});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Droga przewozu:    ") + kDroga)) << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(NowyList(t));
    ASSERT_NO_FATAL_FAILURE(Wpisz(t, QStringLiteral("Iława"), kNadawca));
    const qint64 rv = RvPid(t);
    ASSERT_GT(rv, 0);
    ASSERT_EQ(::kill(pid_t(rv), GetParam()), 0);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:"))) << t.Screen().toStdString();
    EXPECT_EQ(t.Flag("alternate_on"), "0");

    const QString obok = Sht + QStringLiteral(".save");
    EXPECT_TRUE(QString::fromUtf8(Read(obok)).contains(kDroga)) << Err().toStdString();
    EXPECT_EQ(Read(Sht), przed) << "the workbook itself is not written";
    const QStringList nowe = QDir(dokumenty).entryList({QStringLiteral("rv-*.save")}, QDir::Files);
    ASSERT_EQ(nowe.size(), 1) << Err().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^rv-\\d{8}-1\\.save$")).match(nowe[0]).hasMatch()) << nowe[0].toStdString();
    const QString nowy = QDir(dokumenty).filePath(nowe[0]);
    EXPECT_TRUE(QString::fromUtf8(Read(nowy)).contains(kNadawca));
    const QString err = Err();
    EXPECT_TRUE(err.contains(obok)) << err.toStdString();
    EXPECT_TRUE(err.contains(nowy)) << err.toStdString();

    TTmuxSession again(QStringLiteral("carv-rvdziensig2"));
    StartRv(again);
    ASSERT_TRUE(again.WaitFor(QStringLiteral("Niezapisane zmiany z przerwanej pracy"))) << again.Screen().toStdString();
    EXPECT_TRUE(again.Screen().contains(QStringLiteral(".save"))) << again.Screen().toStdString();
    again.Keys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Quit(again));
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, RvDzienSygnal, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGHUP"; });

// Nothing typed: a signal leaves no file behind.
TEST_F(RvDzien, ASignalWithoutChangesLeavesNothing)
{
    const QString dokumenty = Dokumenty();
    TTmuxSession t(QStringLiteral("carv-rvdziensig0"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    const qint64 rv = RvPid(t);
    ASSERT_GT(rv, 0);
    ASSERT_EQ(::kill(pid_t(rv), SIGTERM), 0);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:"))) << t.Screen().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Sht + QStringLiteral(".save")));
    EXPECT_TRUE(QDir(dokumenty).entryList({QStringLiteral("*.save")}, QDir::Files).isEmpty());
    EXPECT_FALSE(Err().contains(QStringLiteral(".save"))) << Err().toStdString();
}

// F2 on a profile that never chose a kind opens the domestic note; the
// program parameters confirmed as they were shown are no change, so the
// quit asks nothing about them.
TEST_F(RvDzien, F2OnAFreshProfileOpensTheDomesticNoteAndUnchangedParametersAskNothing)
{
    TTmuxSession t(QStringLiteral("carv-rvdzienf2"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    // the status line tells what F10 does here: the keyboard, not the menu
    EXPECT_TRUE(t.Screen().split(u'\n').value(29).contains(QStringLiteral("F10 Klawiatura"))) << t.Screen().toStdString();
    t.Keys({"F2"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("═ List przewozowy 2 ═"))) << t.Screen().toStdString();
    t.Keys({"M-c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry programu..."))) << t.Screen().toStdString();
    t.Keys({"p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Import (waga dodatkowa):"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Import (waga dodatkowa):")); }))
        << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}

// A value longer than its box (200,000 characters in a box of 200) is cut
// on reading, and the user is told which box of which note, before a save
// could drop the rest unseen.
TEST_F(RvDzien, AValueLongerThanItsBoxIsNamedWhenTheWorkbookOpens)
{
    QFile f(Dir.filePath(QStringLiteral("dlugi.sht")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><Skoroszyt Ilosc=\"2\" Id=\"LP\"><Dokumenty>"
            "<Dokument DROGA_PRZEW=\"Kutno\"/><Dokument DROGA_PRZEW=\"Iława\" NADAWCA____=\"");
    f.write(QString(200000, QChar(0x017B)).toUtf8());
    f.write("\"/></Dokumenty></Skoroszyt>");
    f.close();
    Sht = f.fileName();
    TTmuxSession t(QStringLiteral("carv-rvdziendlugi"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wartości dłuższe niż ich pola"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("NADAWCA____ (dokument 2)"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("DROGA_PRZEW"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(Quit(t));
}

// A mass box of the note takes digits only; a box at its length takes no
// further character. Both refusals leave the text as it was.
TEST_F(RvDzien, NumberBoxesRefuseLettersAndFullBoxesRefuseMoreCharacters)
{
    TTmuxSession t(QStringLiteral("carv-rvdzienpola"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(NowyList(t));
    // Enter goes box by box: the 15-character code of the sending station
    for (int i = 0; i < 30; ++i)
        t.Keys({"Enter"});
    t.Keys({"-l", "Gdańsk Port Północny"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja nadania: Gdańsk Port Pół "))) << t.Screen().toStdString();
    // on to a mass box of the wagons' table
    for (int i = 0; i < 11; ++i)
        t.Keys({"Enter"});
    t.Keys({"-l", "25x00"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("2500"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("25x"))) << t.Screen().toStdString();
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("x00"))) << t.Screen().toStdString();
    ASSERT_NO_FATAL_FAILURE(NieZapisujIZakoncz(t));
}

}  // namespace
