// The stations notepad in rv: edited from the Notatniki menu and saved on
// closing, set as the active station and written into the destination
// station of a domestic note, chosen from with F4 on the page shown last;
// a new note of the kind chosen in the kind chooser takes the entry through
// F4, and the parameter dialogs open from the Opcje menu. Driven in a tmux
// pane.

#include "RvProfileTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RvNotepadWindow : public RvProfileTest {
protected:
    void SetUp() override { PrepareProfile(QString(), true); }
    // Notatniki > Stacje on an empty notepad: a new entry "KAT" filled on
    // its "LP " page, saved on closing.
    void EnterKat(TTmuxSession& t)
    {
        // Notatniki > Stacje: the notepad is empty
        t.Keys({"M-t"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacje..."))) << t.Screen().toStdString();
        t.Keys({"s"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Edycja notatnika stacji"))) << t.Screen().toStdString() << Err().toStdString();
        EXPECT_TRUE(t.Screen().contains(QStringLiteral("  0/  0"))) << t.Screen().toStdString();
        EXPECT_TRUE(t.Screen().contains(QStringLiteral(" LP ▌ CIM ▌ SMGS ▌ WC2 ▌"))) << t.Screen().toStdString();
        EXPECT_FALSE(t.Screen().contains(QStringLiteral("Wybierz")));
        // a new entry on the "LP " page, taken over and saved on closing
        t.Keys({"M-y"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("<Nowa pozycja>"))) << t.Screen().toStdString();
        t.Keys({"-l", "KAT"});
        t.Keys({"Enter"});
        t.Keys({"-l", "Katowice"});
        t.Keys({"Enter", "Enter", "Enter"});
        t.Keys({"-l", "Ekspres"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Ekspres"))) << t.Screen().toStdString();
        t.Keys({"M-k"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Notatnik został zmieniony. Czy zapisać"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Edycja notatnika stacji")); })) << t.Screen().toStdString() << Err().toStdString();
        EXPECT_TRUE(Notes({QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("Not_Stacje"), Db()})
                        .contains(QStringLiteral("\tKAT")));
    }
};

}  // namespace

TEST_F(RvNotepadWindow, TheActiveStationIsWrittenWithoutAWindowAndF4OpensOnThePageShownLast)
{
    Notes({QStringLiteral("init"), Db()});
    TTmuxSession t(QStringLiteral("carv-rvnotwin"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    EnterKat(t);
    // to the destination station of the note (Enter goes field by field)
    for (int i = 0; i < 34; ++i)
        t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Szczecin Port Centralny"))) << t.Screen().toStdString();
    // KAT becomes the active station (Notatniki > Aktywne pozycje > Stacja);
    // Edycja > Aktywna pozycja notatnika then writes it without a window
    t.Keys({"M-t"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Aktywne pozycje"))) << t.Screen().toStdString();
    t.Keys({"a"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja..."))) << t.Screen().toStdString();
    t.Keys({"s"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Ustawienie aktywnej stacji"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Wybierz"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Ustawienie aktywnej stacji")); }));
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Aktywna pozycja notatnika"))) << t.Screen().toStdString();
    t.Keys({"a"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Katowice"))) << t.Screen().toStdString() << Err().toStdString();
    t.Keys({"F4"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór z notatnika stacji"))) << t.Screen().toStdString() << Err().toStdString();
    const QString choose = t.Screen();
    EXPECT_TRUE(choose.contains(QStringLiteral("  1/  1"))) << choose.toStdString();
    EXPECT_TRUE(choose.contains(QStringLiteral("Katowice"))) << choose.toStdString();
    EXPECT_TRUE(choose.contains(QStringLiteral("Wybierz"))) << choose.toStdString();
    EXPECT_FALSE(choose.contains(QStringLiteral("Modyfikuj"))) << choose.toStdString();
    // the "CIM " page shown when choosing is the next choice's first page
    t.Keys({"C-Right"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznacz.:"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór z notatnika stacji")); }));
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Stacja przeznaczenia:  Katowice"))) << t.Screen().toStdString();
    t.Keys({"F4"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór z notatnika stacji"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Stacja przeznacz.:"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Wybór z notatnika stacji")); })) << t.Screen().toStdString();
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    QFile ini(Profile() + QStringLiteral("/rv.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("Not_Stacje_List_przewozowy=1")));
}

TEST_F(RvNotepadWindow, ANewNoteOfTheKindChosenTakesTheStationAndTheParameterDialogsOpen)
{
    Notes({QStringLiteral("init"), Db()});
    TTmuxSession t(QStringLiteral("carv-rvnotwin2"));
    StartRv(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Alt+X Koniec"))) << t.Screen().toStdString() << Err().toStdString();
    EnterKat(t);
    // Plik > Nowy - wybór rodzaju: the domestic note
    t.Keys({"M-p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nowy - wybór rodzaju..."))) << t.Screen().toStdString();
    t.Keys({"b"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór rodzaju dokumentu"))) << t.Screen().toStdString() << Err().toStdString();
    const QString chooser = t.Screen();
    EXPECT_TRUE(chooser.contains(QStringLiteral("Rodzaj dokumentu:"))) << chooser.toStdString();
    EXPECT_TRUE(chooser.contains(QStringLiteral("[ ] Wybór wzoru przy nowym dokumencie"))) << chooser.toStdString();
    t.Keys({"Home", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("< Brak >"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    // a window of its own beside the sample workbook
    ASSERT_TRUE(t.WaitFor(QStringLiteral("List przewozowy 2"))) << t.Screen().toStdString() << Err().toStdString();
    for (int i = 0; i < 34; ++i)
        t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return s.contains(QStringLiteral("Stacja przeznaczenia:")); }));
    t.Keys({"F4"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Wybór z notatnika stacji"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("5. Stacja przezn.:"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Stacja przeznaczenia:  Katowice"))) << t.Screen().toStdString() << Err().toStdString();
    // the siding went to the second field of the station's group
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Ekspres"))) << t.Screen().toStdString();
    // Opcje > Parametry programu, then Parametry edytora, both left with Esc
    t.Keys({"M-c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry programu..."))) << t.Screen().toStdString();
    t.Keys({"p"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Import (waga dodatkowa):"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("SoftProTrain"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    t.Keys({"M-c"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry edytora..."))) << t.Screen().toStdString();
    t.Keys({"e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Sterownik klawiatury:"))) << t.Screen().toStdString() << Err().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Kontrola poprawności:"))) << t.Screen().toStdString();
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("Sterownik klawiatury:")); }));
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    // the kind chosen last is a changed parameter
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
}
